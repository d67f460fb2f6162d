/*
 * Builds and searches a registry of metadata element templates. An element owns attribute sets, a
 * set owns attributes, and an attribute holds a default value plus choices with labels in a
 * parallel array. ebAddStandardElementTemplates fills a registry passed by the caller, using the
 * relator table and the caller's language lists; ebSetElementTemplates separately publishes a
 * registry through one global pointer. Readers then go from ebElementTemplates::Find to an element
 * and ask it for its sets, default set or choices. Lookups are linear, case-sensitive and return
 * the first match, so names act as keys and stay untranslated, while help texts go through the
 * translation catalog.
 */
#include "project/ebElementTemplates.h"

#include <wx/intl.h>

#include <algorithm>

namespace {

// A bare pointer with no locking: it has to be set before other threads start reading it. It
// starts as a constant null, so reading it during static initialisation is well defined.
ebElementTemplates* g_elementTemplates = nullptr;

// One row feeds both relator lists, which keeps a code and its term at the same index. The rows
// are not in strict alphabetical order ("cng" stands before "cnd", "mfr" before "mdc"), so a
// binary search over them would miss entries.
struct RelatorRow
{
    const char* code;
    const char* term;
};

// The MARC relator codes with their English terms; the terms are the list's own and stay
// untranslated.
const RelatorRow kRelators[] = {{"acp", "Art copyist"},
                                {"act", "Actor"},
                                {"adp", "Adapter"},
                                {"aft", "Author of afterword, colophon, etc."},
                                {"anl", "Analyst"},
                                {"anm", "Animator"},
                                {"ann", "Annotator"},
                                {"ant", "Bibliographic antecedent"},
                                {"app", "Applicant"},
                                {"aqt", "Author in quotations or text abstracts"},
                                {"arc", "Architect"},
                                {"ard", "Artistic director"},
                                {"arr", "Arranger"},
                                {"art", "Artist"},
                                {"asg", "Assignee"},
                                {"asn", "Associated name"},
                                {"att", "Attributed name"},
                                {"auc", "Auctioneer"},
                                {"aud", "Author of dialog"},
                                {"aui", "Author of introduction, etc."},
                                {"aus", "Author of screenplay, etc."},
                                {"aut", "Author"},
                                {"bdd", "Binding designer"},
                                {"bjd", "Bookjacket designer"},
                                {"bkd", "Book designer"},
                                {"bkp", "Book producer"},
                                {"blw", "Blurb writer"},
                                {"bnd", "Binder"},
                                {"bpd", "Bookplate designer"},
                                {"bsl", "Bookseller"},
                                {"ccp", "Conceptor"},
                                {"chr", "Choreographer"},
                                {"clb", "Collaborator"},
                                {"cli", "Client"},
                                {"cll", "Calligrapher"},
                                {"clr", "Colorist"},
                                {"clt", "Collotyper"},
                                {"cmm", "Commentator"},
                                {"cmp", "Composer"},
                                {"cmt", "Compositor"},
                                {"cng", "Cinematographer"},
                                {"cnd", "Conductor"},
                                {"cns", "Censor"},
                                {"coe", "Contestant-appellee"},
                                {"col", "Collector"},
                                {"com", "Compiler"},
                                {"con", "Conservator"},
                                {"cos", "Contestant"},
                                {"cot", "Contestant-appellant"},
                                {"cov", "Cover designer"},
                                {"cpc", "Copyright claimant"},
                                {"cpe", "Complainant-appellee"},
                                {"cph", "Copyright holder"},
                                {"cpl", "Complainant"},
                                {"cpt", "Complainant-appellant"},
                                {"cre", "Creator"},
                                {"crp", "Correspondent"},
                                {"crr", "Corrector"},
                                {"csl", "Consultant"},
                                {"csp", "Consultant to a project"},
                                {"cst", "Costume designer"},
                                {"ctb", "Contributor"},
                                {"cte", "Contestee-appellee"},
                                {"ctg", "Cartographer"},
                                {"ctr", "Contractor"},
                                {"cts", "Contestee"},
                                {"ctt", "Contestee-appellant"},
                                {"cur", "Curator"},
                                {"cwt", "Commentator for written text"},
                                {"dfd", "Defendant"},
                                {"dfe", "Defendant-appellee"},
                                {"dft", "Defendant-appellant"},
                                {"dgg", "Degree grantor"},
                                {"dis", "Dissertant"},
                                {"dln", "Delineator"},
                                {"dnc", "Dancer"},
                                {"dnr", "Donor"},
                                {"dpb", "Distribution place"},
                                {"dpc", "Depicted"},
                                {"dpt", "Depositor"},
                                {"drm", "Draftsman"},
                                {"drt", "Director"},
                                {"dsr", "Designer"},
                                {"dst", "Distributor"},
                                {"dtc", "Data contributor"},
                                {"dte", "Dedicatee"},
                                {"dtm", "Data manager"},
                                {"dto", "Dedicator"},
                                {"dub", "Dubious author"},
                                {"edt", "Editor"},
                                {"egr", "Engraver"},
                                {"elg", "Electrician"},
                                {"elt", "Electrotyper"},
                                {"eng", "Engineer"},
                                {"etr", "Etcher"},
                                {"evp", "Event place"},
                                {"exp", "Expert"},
                                {"fac", "Facsimilist"},
                                {"fld", "Field director"},
                                {"flm", "Film editor"},
                                {"fmo", "Former owner"},
                                {"fpy", "First party"},
                                {"fnd", "Funder"},
                                {"frg", "Forger"},
                                {"gis", "Geographic information specialist"},
                                {"grt", "Graphic technician"},
                                {"hnr", "Honoree"},
                                {"hst", "Host"},
                                {"ill", "Illustrator"},
                                {"ilu", "Illuminator"},
                                {"ins", "Inscriber"},
                                {"inv", "Inventor"},
                                {"itr", "Instrumentalist"},
                                {"ive", "Interviewee"},
                                {"ivr", "Interviewer"},
                                {"lbr", "Laboratory"},
                                {"lbt", "Librettist"},
                                {"ldr", "Laboratory director"},
                                {"led", "Lead"},
                                {"lee", "Libelee-appellee"},
                                {"lel", "Libelee"},
                                {"len", "Lender"},
                                {"let", "Libelee-appellant"},
                                {"lgd", "Lighting designer"},
                                {"lie", "Libelant-appellee"},
                                {"lil", "Libelant"},
                                {"lit", "Libelant-appellant"},
                                {"lsa", "Landscape architect"},
                                {"lse", "Licensee"},
                                {"lso", "Licensor"},
                                {"ltg", "Lithographer"},
                                {"lyr", "Lyricist"},
                                {"mcp", "Music copyist"},
                                {"mfr", "Manufacturer"},
                                {"mdc", "Metadata contact"},
                                {"mod", "Moderator"},
                                {"mon", "Monitor"},
                                {"mrb", "Marbler"},
                                {"mrk", "Markup editor"},
                                {"msd", "Musical director"},
                                {"mte", "Metal-engraver"},
                                {"mus", "Musician"},
                                {"nrt", "Narrator"},
                                {"opn", "Opponent"},
                                {"org", "Originator"},
                                {"orm", "Organizer of meeting"},
                                {"oth", "Other"},
                                {"own", "Owner"},
                                {"pat", "Patron"},
                                {"pbd", "Publishing director"},
                                {"pbl", "Publisher"},
                                {"pdr", "Project director"},
                                {"pfr", "Proofreader"},
                                {"pht", "Photographer"},
                                {"plt", "Platemaker"},
                                {"pma", "Permitting agency"},
                                {"pmn", "Production manager"},
                                {"pop", "Printer of plates"},
                                {"ppm", "Papermaker"},
                                {"ppt", "Puppeteer"},
                                {"prc", "Process contact"},
                                {"prd", "Production personnel"},
                                {"prf", "Performer"},
                                {"prg", "Programmer"},
                                {"prm", "Printmaker"},
                                {"pro", "Producer"},
                                {"prt", "Printer"},
                                {"pta", "Patent applicant"},
                                {"pte", "Plaintiff-appellee"},
                                {"ptf", "Plaintiff"},
                                {"pth", "Patent holder"},
                                {"ptt", "Plaintiff-appellant"},
                                {"pup", "Publication place"},
                                {"rbr", "Rubricator"},
                                {"rce", "Recording engineer"},
                                {"rcp", "Recipient"},
                                {"red", "Redactor"},
                                {"ren", "Renderer"},
                                {"res", "Researcher"},
                                {"rev", "Reviewer"},
                                {"rps", "Repository"},
                                {"rpt", "Reporter"},
                                {"rpy", "Responsible party"},
                                {"rse", "Respondent-appellee"},
                                {"rsg", "Restager"},
                                {"rsp", "Respondent"},
                                {"rst", "Respondent-appellant"},
                                {"rth", "Research team head"},
                                {"rtm", "Research team member"},
                                {"sad", "Scientific advisor"},
                                {"sce", "Scenarist"},
                                {"scl", "Sculptor"},
                                {"scr", "Scribe"},
                                {"sds", "Sound designer"},
                                {"sec", "Secretary"},
                                {"sgn", "Signer"},
                                {"sht", "Supporting host"},
                                {"sng", "Singer"},
                                {"spk", "Speaker"},
                                {"spn", "Sponsor"},
                                {"spy", "Second party"},
                                {"srv", "Surveyor"},
                                {"std", "Set designer"},
                                {"stl", "Storyteller"},
                                {"stm", "Stage manager"},
                                {"stn", "Standards body"},
                                {"str", "Stereotyper"},
                                {"tcd", "Technical director"},
                                {"tch", "Teacher"},
                                {"ths", "Thesis advisor"},
                                {"trc", "Transcriber"},
                                {"trl", "Translator"},
                                {"tyd", "Type designer"},
                                {"tyg", "Typographer"},
                                {"uvp", "University place"},
                                {"vdg", "Videographer"},
                                {"voc", "Vocalist"},
                                {"wam", "Writer of accompanying material"},
                                {"wdc", "Woodcutter"},
                                {"wde", "Wood-engraver"},
                                {"wit", "Witness"}};

// Language names such as "English (United Kingdom)" give "English" for the primary code.
wxString PrimaryLanguageName(const wxString& name)
{
    // BeforeFirst returns the whole string when there is no parenthesis, so "French" stays
    // "French". For "English (United Kingdom)" it leaves "English " with a trailing space, which
    // the trim then removes.
    wxString shortName = name.BeforeFirst('(');
    shortName.Trim(true).Trim(false);
    return shortName;
}

// Gives a set the role attribute shared by creator and contributor, with "aut" as the default in
// both cases. The help text is the one part that differs between the callers.
void AddRoleAttribute(ebAttributeSet& set, const wxString& help)
{
    ebAttributeTemplate role("opf:role", help, "aut");
    role.m_propertyName = "role";
    // Choices and labels must come from these two functions together: both walk the same table, so
    // index 2 is "adp" in one and "Adapter" in the other.
    role.m_choices = ebGetRelatorCodes();
    role.m_choiceLabels = ebGetRelatorTerms();
    set.m_attributes.Add(role);
}

// The scheme string serves three purposes: for "ISBN" it is the name of the set, the default of
// opf:scheme and that attribute's single choice. valueHelp becomes the label of that choice, while
// help describes the set as a whole.
ebAttributeSet IdentifierSet(const wxString& scheme, const wxString& help, const wxString& valueHelp)
{
    ebAttributeSet set(scheme, help);
    ebAttributeTemplate schemeAttribute("opf:scheme", _("The scheme used here"), scheme);
    schemeAttribute.m_choices.Add(scheme);
    schemeAttribute.m_choiceLabels.Add(valueHelp);
    set.m_attributes.Add(schemeAttribute);
    set.m_attributes.Add(ebAttributeTemplate("id", _("Id attribute"), "BookId"));
    return set;
}

} // namespace

// When a name occurs twice the earlier attribute wins and the later one can't be reached by name.
// Callers have to test for a negative result before casting it to size_t, because -1 would turn
// into a huge index.
int ebAttributeSet::FindAttribute(const wxString& name) const
{
    for (size_t i = 0; i < m_attributes.GetCount(); ++i)
        if (m_attributes[i].m_name == name)
            return static_cast<int>(i);
    return -1;
}

// Names are appended in set order and the array is not cleared first. If it starts empty, a
// position in it is also the index into m_attributeSets. The result is true even for an element
// without sets.
bool ebElementTemplate::GetAttributeSetNames(wxArrayString& names) const
{
    for (size_t i = 0; i < m_attributeSets.GetCount(); ++i)
        names.Add(m_attributeSets[i].m_name);
    return true;
}

// Exact-case search in which the first set of that name wins. GetDefaultSet depends on it to turn
// the stored default name into a set.
int ebElementTemplate::FindAttributeSet(const wxString& name) const
{
    for (size_t i = 0; i < m_attributeSets.GetCount(); ++i)
        if (m_attributeSets[i].m_name == name)
            return static_cast<int>(i);
    return -1;
}

// Merges the choices across sets. For dc:identifier and "opf:scheme", the ISBN, EAN and UUID sets
// contribute one value each and "Ad hoc" contributes none, giving three values. The arrays are not
// cleared, so values and labels must have equal lengths on entry to stay paired. True is returned
// even if nothing was added; HasAttributeChoices is the way to ask whether there are choices.
bool ebElementTemplate::GetAttributeChoices(const wxString& attributeName, wxArrayString& values,
                                            wxArrayString& labels) const
{
    for (size_t i = 0; i < m_attributeSets.GetCount(); ++i) {
        const ebAttributeSet& set = m_attributeSets[i];
        const int index = set.FindAttribute(attributeName);
        if (index < 0)
            continue;
        const ebAttributeTemplate& attribute = set.m_attributes[static_cast<size_t>(index)];
        for (size_t c = 0; c < attribute.m_choices.GetCount(); ++c) {
            // The check covers values the caller passed in as well as those from earlier sets. The
            // first occurrence keeps its label, and a later label for the same value is dropped.
            // Case counts, so "en" and "EN" would both be listed.
            if (values.Index(attribute.m_choices[c], true) != wxNOT_FOUND)
                continue;
            values.Add(attribute.m_choices[c]);
            // A choice without a label gets an empty one; skipping it would shift every later
            // label against its value.
            labels.Add(c < attribute.m_choiceLabels.GetCount() ? attribute.m_choiceLabels[c] : wxString());
        }
    }
    return true;
}

// Looks at the same first match per set as GetAttributeChoices. A set that has the attribute but
// no choices doesn't end the search, since a later set may still offer some. For dc:creator,
// "opf:role" gives true and "Value" gives false.
bool ebElementTemplate::HasAttributeChoices(const wxString& attributeName) const
{
    for (size_t i = 0; i < m_attributeSets.GetCount(); ++i) {
        const int index = m_attributeSets[i].FindAttribute(attributeName);
        if (index >= 0 && !m_attributeSets[i].m_attributes[static_cast<size_t>(index)].m_choices.IsEmpty())
            return true;
    }
    return false;
}

// The result points into this element's own sets, so it must not be used after the element is
// gone. A default name that matches no set gives null, which means that renaming a set requires
// the same change in the element's default set name.
const ebAttributeSet* ebElementTemplate::GetDefaultSet() const
{
    // Returning early keeps an element with no default from matching a set whose own name happens
    // to be empty.
    if (m_defaultSet.empty())
        return nullptr;
    const int index = FindAttributeSet(m_defaultSet);
    return index < 0 ? nullptr : &m_attributeSets[static_cast<size_t>(index)];
}

// The full prefixed name is compared, so "dc:creator" is found and "creator" is not. If an element
// was added twice, the first one is returned.
int ebElementTemplates::FindElement(const wxString& name) const
{
    for (size_t i = 0; i < m_elements.GetCount(); ++i)
        if (m_elements[i].m_name == name)
            return static_cast<int>(i);
    return -1;
}

// Hands out a pointer into the registry instead of an index. It is valid no longer than the
// registry itself, so callers should not keep it beyond that.
const ebElementTemplate* ebElementTemplates::Find(const wxString& name) const
{
    const int index = FindElement(name);
    return index < 0 ? nullptr : &m_elements[static_cast<size_t>(index)];
}

ebElementTemplates* ebGetElementTemplates()
{
    return g_elementTemplates;
}

// Swaps the pointer without deleting the previous registry. The owner has to pass null, or another
// registry, before destroying the one that is set, otherwise ebGetElementTemplates would return a
// dangling pointer.
void ebSetElementTemplates(ebElementTemplates* templates)
{
    g_elementTemplates = templates;
}

const wxArrayString& ebGetRelatorCodes()
{
    // The list is built on the first call, and C++ guarantees that this initialisation runs once
    // even with several threads. The lambda lets the array be filled in a loop and still be const.
    // The returned reference stays valid until static objects are destroyed at exit.
    static const wxArrayString codes = [] {
        wxArrayString list;
        for (const RelatorRow& row : kRelators)
            list.Add(row.code);
        return list;
    }();
    return codes;
}

const wxArrayString& ebGetRelatorTerms()
{
    // Built from the same rows in the same order as the codes, so ebGetRelatorTerms()[i] describes
    // ebGetRelatorCodes()[i]. Filtering or sorting one list without the other would mislabel the
    // role choices.
    static const wxArrayString terms = [] {
        wxArrayString list;
        for (const RelatorRow& row : kRelators)
            list.Add(row.term);
        return list;
    }();
    return terms;
}

// Nothing checks for elements already present, so a second call on the same registry appends
// duplicates that name lookup never reaches. Help texts are translated at the moment of the call
// and stored as strings; the catalog must be loaded beforehand, and a later change of interface
// language doesn't alter them.
void ebAddStandardElementTemplates(ebElementTemplates& templates, const wxArrayString& languageCodes,
                                   const wxArrayString& languageNames)
{
    // The third argument names the default set and has to equal the name given to the adHoc set
    // below, letter for letter. It may refer to a set that is added later, because GetDefaultSet
    // resolves it only when asked.
    ebElementTemplate identifier("dc:identifier", _("The book identifier"), "Ad hoc");
    identifier.m_attributeSets.Add(
        IdentifierSet("ISBN", _("The ISBN identification scheme"), _("The ISBN identification scheme")));
    identifier.m_attributeSets.Add(
        IdentifierSet("EAN", _("The EAN identification scheme"), _("The EAN identification scheme")));
    identifier.m_attributeSets.Add(
        IdentifierSet("UUID", _("The UUID identification scheme"), _("A unique 16 or 32-digit identifier")));
    // Built by hand because IdentifierSet would add an opf:scheme attribute. This set carries just
    // the id attribute, so it adds nothing to the scheme choices.
    ebAttributeSet adHoc("Ad hoc", _("User-defined identification scheme"));
    adHoc.m_attributes.Add(ebAttributeTemplate("id", _("Id attribute"), "BookId"));
    identifier.m_attributeSets.Add(adHoc);
    templates.m_elements.Add(identifier);

    ebElementTemplate language("dc:language", _("The language the book is written in"), "Language");
    ebAttributeSet languageSet("Language", _("The language the book is written in"));
    ebAttributeTemplate value("Value", _("The language code in the form xx or xx.yy"), "en");
    // Pairs the lists up to the shorter length: with 5 codes and 3 names, 3 rows are used and the
    // last 2 codes are ignored, so neither list is read past its end.
    const size_t count = std::min(languageCodes.GetCount(), languageNames.GetCount());
    wxArrayString primaries;
    // First pass: one entry per primary code. The codes en-GB, en-US and fr, named "English
    // (United Kingdom)", "English (United States)" and "French", give en/English and fr/French
    // here. The second pass then adds all three codes with their full names.
    for (size_t i = 0; i < count; ++i) {
        const wxString& code = languageCodes[i];
        if (code.empty())
            continue;
        // Without a hyphen the whole code is kept, so "fr" is its own primary. Only the hyphen
        // separates: "en_GB" would be taken as a primary code as it stands.
        const wxString primary = code.BeforeFirst('-');
        // The first row with a given primary supplies the label. Later rows such as en-US are
        // skipped here but still appear in the second pass.
        if (primaries.Index(primary, true) != wxNOT_FOUND)
            continue;
        primaries.Add(primary);
        value.m_choices.Add(primary);
        value.m_choiceLabels.Add(PrimaryLanguageName(languageNames[i]));
    }
    // Runs as a separate loop so that the short codes precede all the full ones. A code without a
    // hyphen ends up in m_choices twice, once from each pass; GetAttributeChoices drops the second
    // and keeps the label from the first.
    for (size_t i = 0; i < count; ++i) {
        // Rows with an empty code are left out of both passes, otherwise the user would be offered
        // an empty value.
        if (languageCodes[i].empty())
            continue;
        value.m_choices.Add(languageCodes[i]);
        value.m_choiceLabels.Add(languageNames[i]);
    }
    languageSet.m_attributes.Add(value);
    language.m_attributeSets.Add(languageSet);
    templates.m_elements.Add(language);

    ebElementTemplate creator("dc:creator", _("The author of the book"), "Author");
    ebAttributeSet author("Author", _("The author of the book"));
    // An empty default and no choices make this a free-text attribute, in contrast to the role
    // added next, which brings the whole relator list.
    author.m_attributes.Add(ebAttributeTemplate("Value", _("The author name in the form Joe Bloggs"), ""));
    AddRoleAttribute(author, _("The role, such as aut for author"));
    creator.m_attributeSets.Add(author);
    templates.m_elements.Add(creator);

    // Has the same structure as the creator element. The role default is "aut" here too, since
    // AddRoleAttribute sets it without regard to the element.
    ebElementTemplate contributor("dc:contributor", _("A book contributor"), "Contributor");
    ebAttributeSet contributorSet("Contributor", _("A book contributor"));
    contributorSet.m_attributes.Add(
        ebAttributeTemplate("Value", _("The contributor name in the form Joe Bloggs"), ""));
    AddRoleAttribute(contributorSet, _("The role, such as author for additional author"));
    contributor.m_attributeSets.Add(contributorSet);
    templates.m_elements.Add(contributor);
}
