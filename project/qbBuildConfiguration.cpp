/*
 * Holds build options as named, typed properties, and keeps the list of such option sets. Each set
 * starts from defaults built out of the option definition table, and a name index pointing into
 * the property list serves the typed getters and setters. The "effective" getters turn "(auto)"
 * into a concrete value by looking at other options. Loading overlays the records of a stream on a
 * copy of the defaults, then applies records no option answers to, and last the Kindle
 * adjustments, which need the format options settled. Saving writes the same sequence of records
 * back.
 */
#include "project/qbBuildConfiguration.h"

#include "foundation/RecordValues.h"
#include "foundation/SVGPictures.h"
#include "foundation/StringHelpers.h"
#include "foundation/TextConversions.h"
#include "foundation/wxVariantHandler.h"
#include "foundation/wxVariantStream.h"
#include "project/qbBuildOptionDefinitions.h"
#include "project/qbExportFormats.h"
#include "project/qbProject.h"
#include "richtextutils/PaperTypes.h"

#include <wx/datstrm.h>
#include <wx/filename.h>
#include <wx/fontmap.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/paper.h>
#include <wx/tokenzr.h>
#include <wx/wfstream.h>

#include <set>

wxIMPLEMENT_CLASS(qbBuildConfiguration, wxObject);

const char* const qbXHTML_NAMESPACE_DECLARATION = "xmlns=\"http://www.w3.org/1999/xhtml\"";
wxIMPLEMENT_CLASS(qbBuildConfigurations, wxObject);

namespace {

const qbExportFormat* FindExportFormat(const wxString& id)
{
    return qbExportFormats::Get().FindFormat(id);
}

const char* const kEpubNamespaceDeclaration = "xmlns:epub=\"http://www.idpf.org/2007/ops\"";
const char* const kStructurePrefixDeclaration =
    "epub:prefix=\"z3998: http://www.daisy.org/z3998/2012/vocab/structure/#\"";
const char* const kSSMLNamespaceDeclaration = "xmlns:ssml=\"http://www.w3.org/2001/10/synthesis\"";
// This and the next prefix have the form "name: address", and GetEffectiveEpubPackagePrefix joins
// them with a blank into one attribute value.
const char* const kRenditionPrefix = "rendition: http://www.idpf.org/vocab/rendition/#";
const char* const kIBooksPrefix =
    "ibooks: http://vocabulary.itunes.apple.com/rdf/ibooks/vocabulary-extensions-1.0/";
const char* const kMetadataNamespaces =
    "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:dcterms=\"http://purl.org/dc/terms/\" "
    "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:opf=\"http://www.idpf.org/2007/opf\"";

// A number written with "." whatever the locale.
wxString FormatDecimal(const char* format, double value)
{
    return DoubleToString(wxString::Format(format, value));
}

// With translatedToo the word is also recognised as the current language writes it; without it
// only the English literal counts as automatic.
bool IsAuto(const wxString& value, bool translatedToo)
{
    return value == wxS("(auto)") || (translatedToo && value == wxGetTranslation("(auto)"));
}

// Inserted between two separately translated pieces of help, so a translation cannot alter the
// keywords.
const char* const kKeywordList = "%FILENAME%, %FOLDER%, %EXT%, %APPDIR%, %DATE%, %TIME%, %TITLE%, %AUTHOR%, "
                                 "%IDENTIFIER%, %SUBJECT%, %PUBLISHER%, %LANGUAGE%, %DESCRIPTION%, "
                                 "%CONTRIBUTORS%, %URL%, %DATEPUBLISHED%, %RIGHTS%, %COVERAGE%, %FORMAT%, "
                                 "%TYPE%, %SOURCE%, %RELATION%, %SERIES%, %SERIESINDEX%";

// Converts the table's default text to the declared type. The type chosen here matters beyond the
// default: SetOptionValue compares the type of each loaded record with the type the option already
// holds. A Bool is true only for the exact text "true".
wxVariant DefaultValue(const qbBuildOptionDefinition& definition)
{
    const wxString text = definition.value;
    switch (definition.type) {
    case qbBuildOptionType::Bool:
        return wxVariant(text == wxS("true"), definition.name);
    case qbBuildOptionType::Long: {
        long number = 0;
        text.ToLong(&number);
        return wxVariant(number, definition.name);
    }
    case qbBuildOptionType::Double:
        return wxVariant(StringToDouble(text), definition.name);
    case qbBuildOptionType::String:
        break;
    }
    return wxVariant(text, definition.name);
}

// Joins the help parts with single blanks, translating only those marked for it, then adds the
// ending the definition asks for. The default value is shown as the raw table text, not
// translated.
wxString AssembleHelp(const qbBuildOptionDefinition& definition, const wxString& keywordNote)
{
    wxString help;
    for (const qbBuildOptionHelpPart& part : definition.help) {
        if (!help.empty())
            help += " ";
        help += part.translated ? wxGetTranslation(part.text) : wxString(part.text);
    }
    if (definition.helpEnding == qbBuildOptionHelpEnding::KeywordNote)
        help += " " + keywordNote;
    else if (definition.helpEnding == qbBuildOptionHelpEnding::DefaultValue)
        help += " " + wxString(_("Default")) + ": " + definition.value;
    return help;
}

// The names of the encodings the toolkit's font mapper knows, in its order. The list is the
// same for the whole run, and every configuration made (one per configuration read) needs it.
wxArrayString FontMapperEncodingNames()
{
    static wxArrayString cached;
    // An empty cache counts as not yet filled, so a call that found no names is followed by
    // another attempt next time.
    if (!cached.empty())
        return cached;
    wxArrayString& names = cached;
    const size_t count = wxFontMapper::GetSupportedEncodingsCount();
    for (size_t i = 0; i < count; ++i) {
        const wxString name = wxFontMapper::GetEncodingName(wxFontMapper::GetEncoding(i));
        if (!name.empty())
            names.Add(name);
    }
    return names;
}

wxArrayString PaperSizeChoices()
{
    // Papers are registered at start-up, before any configuration is made.
    static wxArrayString cached;
    if (!cached.empty())
        return cached;
    wxArrayString& names = cached;
    wxArrayInt ids;
    GetPaperSizeNames(names, ids, true);
    RemoveEnvelopeAndPostcardSizes(names, ids);
    // Sorting moves the names but not the ids, so it has to wait until the removal, which takes
    // both arrays, is done.
    names.Sort();
    return names;
}

// Splits at commas, trims both ends and drops empty pieces: "Note*, , Tip" gives the two patterns
// "Note*" and "Tip". A blank option therefore gives an empty array, which KeepsParagraph tests
// for.
wxArrayString SplitPatterns(const wxString& text)
{
    wxArrayString patterns;
    wxStringTokenizer tokens(text, ",");
    while (tokens.HasMoreTokens()) {
        wxString pattern = tokens.GetNextToken();
        pattern.Trim(true).Trim(false);
        if (!pattern.empty())
            patterns.Add(pattern);
    }
    return patterns;
}

bool AnyMatches(const wxArrayString& patterns, const wxString& name)
{
    for (const wxString& pattern : patterns) {
        // The last argument turns off the special treatment of a leading dot, since these are
        // paragraph names and not file names.
        if (wxMatchWild(pattern, name, false))
            return true;
    }
    return false;
}

} // namespace

qbBuildConfiguration::qbBuildConfiguration()
{
    DefineOptions();
}

qbBuildConfiguration::qbBuildConfiguration(const wxString& name, const wxString& description)
{
    DefineOptions();
    m_name = name;
    m_description = description;
}

// Skips DefineOptions because Assign fills the whole property list and its index itself.
qbBuildConfiguration::qbBuildConfiguration(const qbBuildConfiguration& other) : wxObject()
{
    Assign(other);
}

qbBuildConfiguration& qbBuildConfiguration::operator=(const qbBuildConfiguration& other)
{
    Assign(other);
    return *this;
}

void qbBuildConfiguration::Assign(const qbBuildConfiguration& other)
{
    // Without this test, assigning a configuration to itself would clear the very properties that
    // are about to be copied.
    if (&other == this)
        return;
    m_name = other.m_name;
    m_description = other.m_description;
    m_data.GetProperties().Clear();
    m_data.GetProperties().Copy(other.m_data.GetProperties());
    RebuildOptionIndex();
}

// Pairs the options by position, so two sets compare equal only if they list them in the same
// order. Values of different types are compared as text, so the number 3 equals the string "3".
// The description takes no part.
bool qbBuildConfiguration::IsEqual(const qbBuildConfiguration& other) const
{
    if (m_name != other.m_name ||
        m_data.GetProperties().GetCount() != other.m_data.GetProperties().GetCount())
        return false;
    for (size_t i = 0; i < m_data.GetProperties().GetCount(); ++i) {
        const tlProperty* mine = m_data.GetProperties().GetNth(static_cast<int>(i));
        const tlProperty* theirs = other.m_data.GetProperties().GetNth(static_cast<int>(i));
        if (mine->GetValue().GetType() == theirs->GetValue().GetType()) {
            if (mine->GetValue() != theirs->GetValue())
                return false;
        } else if (mine->GetValueAsString() != theirs->GetValueAsString()) {
            return false;
        }
    }
    return true;
}

void qbBuildConfiguration::DefineOptions()
{
    // Every configuration read from a stream starts from the defaults, so the defined set is kept
    // and copied; it is made again when the language of labels and help has changed.
    static tlProperties defined;
    static wxString definedFor;
    const wxString language = wxGetLocale() ? wxGetLocale()->GetCanonicalName() : wxString();
    // With no locale the language is empty text, the same as the initial definedFor, so it is the
    // count test that makes the first call build the set.
    if (defined.GetCount() == 0 || definedFor != language) {
        defined.Clear();
        DefineOptionSet(defined);
        definedFor = language;
    }
    m_data.GetProperties().Clear();
    m_data.GetProperties().Copy(defined);
    RebuildOptionIndex();
}

// Turns the definition table into properties in table order. Neighbouring definitions with the
// same category share one category scope, so the table should keep the options of a category
// together.
void qbBuildConfiguration::DefineOptionSet(tlProperties& options)
{
    const wxString keywordNote =
        wxString(_("Allowed keywords:")) + " " + kKeywordList + " " + _("and names from string tables.");
    std::unique_ptr<tlPropertyCategoryScope> scope;
    wxString category;
    for (const qbBuildOptionDefinition& definition : GetBuildOptionDefinitions()) {
        if (category != definition.category) {
            // The scope restores the previous category, so close one before opening the next.
            scope.reset();
            category = definition.category;
            scope = std::make_unique<tlPropertyCategoryScope>(category);
        }
        // One such table entry stands for a whole family: it yields an option for each export
        // format, with name, help and default taken from the format. Only the entry's category is
        // used, hence the jump past the general case.
        if (definition.choiceSource == qbBuildOptionChoices::ExportFormats) {
            const qbExportFormats& formats = qbExportFormats::Get();
            for (size_t i = 0; i < formats.GetCount(); ++i) {
                const qbExportFormat& format = formats[i];
                tlProperty* option = options.SetProperty(new tlProperty(
                    format.GetDescription(), wxVariant(format.GetDefault(), format.GetOptionName())));
                if (format.GetOptionName() == wxS("Generate Kindle"))
                    option->GetLinkedOptions().Add("Optimize for Kindle");
            }
            continue;
        }
        tlProperty* option = options.SetProperty(new tlProperty(AssembleHelp(definition, keywordNote),
                                                                DefaultValue(definition), definition.editor));
        wxArrayString choices;
        switch (definition.choiceSource) {
        // Here the first choice text holds the entire list, so "a|b|c" becomes three choices. The
        // definition must carry at least one choice, because front() on an empty list is
        // undefined.
        case qbBuildOptionChoices::SplitAtBar:
            choices = TokenizeTrimmed(definition.choices.front(), "|");
            break;
        case qbBuildOptionChoices::Encodings:
            choices = FontMapperEncodingNames();
            break;
        default:
            for (const char* choice : definition.choices)
                choices.Add(choice);
            // The table's own choices come first and the sorted paper names follow them.
            if (definition.choiceSource == qbBuildOptionChoices::PaperSizes)
                WX_APPEND_ARRAY(choices, PaperSizeChoices());
            break;
        }
        option->SetChoices(choices);
        if (definition.linkedOption)
            option->GetLinkedOptions().Add(definition.linkedOption);
    }
    scope.reset();
}

// The index stores plain pointers to properties owned by m_data. Clearing or refilling that list
// leaves them dangling, so both DefineOptions and Assign end with this call.
void qbBuildConfiguration::RebuildOptionIndex()
{
    m_index.clear();
    for (size_t i = 0; i < m_data.GetProperties().GetCount(); ++i) {
        tlProperty* option = m_data.GetProperties().GetNth(static_cast<int>(i));
        m_index.emplace(option->GetName(), option);
    }
}

tlProperty* qbBuildConfiguration::FindOption(const wxString& name) const
{
    const auto found = m_index.find(name);
    return found == m_index.end() ? nullptr : found->second;
}

// Gives the text form of the value whatever its type. An unknown name gives empty text, which
// callers cannot tell from an option that is set to nothing.
wxString qbBuildConfiguration::GetString(const wxString& name) const
{
    const tlProperty* option = FindOption(name);
    return option ? option->GetValueAsString() : wxString();
}

// Asks the index first, so an unknown name gives 0 here and never reaches the property list's own
// lookup. GetDouble and GetBool work the same way.
long qbBuildConfiguration::GetLong(const wxString& name) const
{
    return FindOption(name) ? m_data.GetProperties().GetLong(name) : 0;
}

double qbBuildConfiguration::GetDouble(const wxString& name) const
{
    return FindOption(name) ? m_data.GetProperties().GetDouble(name) : 0.0;
}

bool qbBuildConfiguration::GetBool(const wxString& name) const
{
    return FindOption(name) ? m_data.GetProperties().GetBool(name) : false;
}

// An unknown name is ignored without notice. The variant is given the option's name because Save
// writes the variant itself and Load matches records to options by name. The other setters follow
// the same rule.
void qbBuildConfiguration::SetString(const wxString& name, const wxString& value)
{
    if (tlProperty* option = FindOption(name))
        option->SetValue(wxVariant(value, name));
}

void qbBuildConfiguration::SetLong(const wxString& name, long value)
{
    if (tlProperty* option = FindOption(name))
        option->SetValue(wxVariant(value, name));
}

void qbBuildConfiguration::SetDouble(const wxString& name, double value)
{
    if (tlProperty* option = FindOption(name))
        option->SetValue(wxVariant(value, name));
}

void qbBuildConfiguration::SetBool(const wxString& name, bool value)
{
    if (tlProperty* option = FindOption(name))
        option->SetValue(wxVariant(value, name));
}

// Format ids such as "epub" are not option names; the export format table translates one to the
// other. An unknown id counts as disabled, and SetFormatEnabled ignores it.
bool qbBuildConfiguration::IsFormatEnabled(const wxString& formatId) const
{
    const qbExportFormat* format = FindExportFormat(formatId);
    return format && GetBool(format->GetOptionName());
}

void qbBuildConfiguration::SetFormatEnabled(const wxString& formatId, bool enabled)
{
    if (const qbExportFormat* format = FindExportFormat(formatId))
        SetBool(format->GetOptionName(), enabled);
}

// An Epub build counts as a Kindle target too when it is optimized for Kindle. The load fix-ups,
// the package prefix and ProducesEpubFile all depend on this answer.
bool qbBuildConfiguration::IsKindleTarget() const
{
    return IsFormatEnabled("mobi") || (IsFormatEnabled("epub") && GetBool("Optimize for Kindle"));
}

// With only "mobi" enabled the result is true for mode 2 and false for any other mode.
// UsesKindleGen tests the same mode the other way round.
bool qbBuildConfiguration::ProducesEpubFile(int kindleGenerationMode) const
{
    return IsFormatEnabled("epub") || (IsKindleTarget() && kindleGenerationMode == 2);
}

// Picks the scaling rule with the smallest threshold above the declared width. With
// "<200:*3;<500:*2", a picture of 300 by 100 uses the second rule and becomes 600 by 200, while
// one 150 wide fits both and takes the factor 3. The new size is set only when the result is true;
// width and height are filled as soon as the file's size is known to be in pixels.
bool qbBuildConfiguration::GetSVGConversionSize(const wxString& svgFile, int& width, int& height,
                                                int& newWidth, int& newHeight) const
{
    width = height = 0;
    double declaredWidth = 0, declaredHeight = 0;
    wxString widthUnits, heightUnits;
    if (!ReadSVGSize(svgFile, declaredWidth, declaredHeight, widthUnits, heightUnits))
        return false;
    // Thresholds are compared with the bare number, so a size in any unit other than pixels cannot
    // be judged and is refused.
    const auto isPixels = [](const wxString& units) { return units.empty() || units == wxS("px"); };
    if (!isPixels(widthUnits) || !isPixels(heightUnits))
        return false;
    width = int(declaredWidth);
    height = int(declaredHeight);
    const wxString rules = wxString(GetString("SVG conversion scaling")).Trim(true).Trim(false);
    if (rules.empty() || rules == wxS("(none)"))
        return false;

    bool found = false;
    long bestThreshold = 0;
    double bestFactor = 1;
    wxStringTokenizer items(rules, ";");
    while (items.HasMoreTokens()) {
        const wxString item = items.GetNextToken().Trim(true).Trim(false);
        if (!item.Contains(":"))
            continue;
        wxString threshold = item.BeforeFirst(':').Trim(true).Trim(false);
        wxString factor = item.AfterFirst(':').Trim(true).Trim(false);
        // The "<" and "*" are optional decoration: "<200:*3" and "200:3" mean the same.
        if (threshold.StartsWith("<"))
            threshold.Remove(0, 1);
        if (factor.StartsWith("*"))
            factor.Remove(0, 1);
        long limit = 0;
        double scale = 0;
        // Only the number at the start of the threshold counts.
        wxString digits;
        for (wxUniChar c : threshold.Trim(false)) {
            // A minus sign is accepted only before the first digit, and reading stops at anything
            // else, so "200px" gives 200. A threshold without digits stays 0 and fits no picture
            // of positive width.
            if (!wxIsdigit(c) && !(digits.empty() && c == '-'))
                break;
            digits += c;
        }
        digits.ToLong(&limit);
        // ToCDouble expects "." as the decimal point in every locale, so the rule text means the
        // same on each system.
        factor.Trim(true).Trim(false).ToCDouble(&scale);
        // The comparison is strict: a width of exactly 200 does not fit "<200". Of two rules with
        // the same threshold the first one stays.
        if (limit > declaredWidth && (!found || limit < bestThreshold)) {
            found = true;
            bestThreshold = limit;
            bestFactor = scale;
        }
    }
    if (!found)
        return false;
    // Scales the declared size and not the truncated one: 10.5 times 2 gives 21, where the whole
    // number 10 would give 20.
    const int scaledWidth = int(declaredWidth * bestFactor);
    const int scaledHeight = int(declaredHeight * bestFactor);
    // A factor of 1, or a change lost when the fraction is cut off, leaves nothing to convert.
    if (scaledWidth == width && scaledHeight == height)
        return false;
    newWidth = scaledWidth;
    newHeight = scaledHeight;
    return true;
}

// Reads only the leading digits, so "3.2" gives 3. Text without leading digits, such as "(auto)",
// gives 0 and is raised to the minimum of 2, so callers need not handle a missing version.
int qbBuildConfiguration::GetEpubVersionNumber() const
{
    long version = 0;
    wxString text = GetString("Epub version");
    text.Trim(false);
    wxString digits;
    for (wxUniChar c : text) {
        if (c < '0' || c > '9')
            break;
        digits += c;
    }
    // A number beyond any version is no version.
    if (digits.length() > 9 || !digits.ToLong(&version))
        version = 0;
    return version < 2 ? 2 : static_cast<int>(version);
}

wxProfileDocument* qbBuildConfiguration::FindSpeechProfile(const qbProject& project) const
{
    return project.GetProjectData().m_speechProfiles.GetProfileForBuild(GetSpeechProfile());
}

// An explicit value is returned as it stands. For "(auto)" a single one of HTB, CHM or MP3 is
// enough to give "no", even if Epub output is enabled as well.
wxString qbBuildConfiguration::GetEffectiveUseXHTML() const
{
    const wxString value = GetString("Use XHTML");
    if (!IsAuto(value, false))
        return value;
    return (GetGenerateHTB() || GetGenerateCHM() || GetGenerateMP3()) ? "no" : "yes";
}

wxString qbBuildConfiguration::GetEffectiveHTMLVersion() const
{
    const wxString value = GetString("HTML version");
    if (!IsAuto(value, false))
        return value;
    // HTB is tested before the Epub version and wins over it: with HTB on, version 3 still gives
    // "Simple".
    if (GetGenerateHTB())
        return "Simple";
    return GetEpubVersionNumber() < 3 ? "4" : "5";
}

// For "(auto)", version 2 gets the XHTML declaration alone, while version 3 and above also get the
// epub, structure prefix and speech declarations.
wxString qbBuildConfiguration::GetEffectiveNamespaces() const
{
    const wxString value = GetNamespaces();
    const bool epub3 = GetEpubVersionNumber() >= 3;
    if (IsAuto(value, true)) {
        if (!epub3)
            return qbXHTML_NAMESPACE_DECLARATION;
        return wxString(qbXHTML_NAMESPACE_DECLARATION) + " " + kEpubNamespaceDeclaration + " " +
               kStructurePrefixDeclaration + " " + kSSMLNamespaceDeclaration;
    }
    // An explicit value gains the epub namespace only if it is exactly the plain XHTML
    // declaration. Any other text is returned unchanged, so it must declare all the namespaces it
    // needs.
    if (epub3 && value == qbXHTML_NAMESPACE_DECLARATION)
        return value + " " + kEpubNamespaceDeclaration;
    return value;
}

// Joins folder and file name, fills in the placeholders and appends the project file's own
// extension. On a system using "/", the folder "%FOLDER%/out" and the name "%FILENAME%" for the
// project "/work/guide.abc" give "/work/out/guide.abc".
wxString qbBuildConfiguration::GetBookPathForProject(const wxString& projectFilePath) const
{
    const wxFileName projectFile(projectFilePath);
    const wxString folder = GetString("Book folder");
    const wxString name = GetString("Book file name");
    wxString path = folder;
    if (!path.empty() && !path.EndsWith("\\") && !path.EndsWith("/") && !name.empty())
        path += wxFILE_SEP_PATH;
    path += name;
    // Replacing after the join lets either option contain any of the three placeholders.
    path.Replace("%FOLDER%", projectFile.GetPath());
    path.Replace("%FILENAME%", projectFile.GetName());
    path.Replace("%EXT%", projectFile.GetExt());
    path += "." + projectFile.GetExt();
    // Configurations written on either kind of system use either separator.
    path.Replace(wxFILE_SEP_PATH == '/' ? "\\" : "/", wxString(wxFILE_SEP_PATH));
    return path;
}

// An inclusion only rescues a name from an exclusion; it is not a list of everything allowed.
// Excluding "Note*" and including "Note Important" keeps "Note Important" and drops "Note Small".
bool qbBuildConfiguration::KeepsParagraph(const wxString& name) const
{
    const wxArrayString exclusions = SplitPatterns(GetString("Paragraphs to exclude"));
    if (exclusions.empty())
        return true;
    const wxArrayString inclusions = SplitPatterns(GetString("Paragraphs to include"));
    if (AnyMatches(exclusions, name) && !AnyMatches(inclusions, name))
        return false;
    if (name == wxS("HTML") && (GetGenerateText() || GetGenerateODT()))
        return false;
    return true;
}

// Makes its own copy of each configuration. Pointers obtained earlier from this list become
// invalid, since the old items are destroyed.
void qbBuildConfigurations::Assign(const qbBuildConfigurations& other)
{
    if (&other == this)
        return;
    m_items.clear();
    for (const auto& item : other.m_items)
        m_items.push_back(std::make_unique<qbBuildConfiguration>(*item));
}

// Order counts: the same configurations in a different sequence are not equal.
bool qbBuildConfigurations::IsEqual(const qbBuildConfigurations& other) const
{
    if (m_items.size() != other.m_items.size())
        return false;
    for (size_t i = 0; i < m_items.size(); ++i) {
        if (!m_items[i]->IsEqual(*other.m_items[i]))
            return false;
    }
    return true;
}

// The list keeps ownership of the item returned. An index out of range gives null, and
// FindConfiguration relies on this when FindIndex reports -1.
qbBuildConfiguration* qbBuildConfigurations::GetItem(int index) const
{
    return index >= 0 && index < GetCount() ? m_items[index].get() : nullptr;
}

// Stores a copy, so later changes must go through the returned pointer and not the argument. That
// pointer stays valid as the list grows, because the vector moves only the owning pointers, but it
// ends with RemoveAt, Assign or a load.
qbBuildConfiguration* qbBuildConfigurations::AddConfiguration(const qbBuildConfiguration& configuration)
{
    m_items.push_back(std::make_unique<qbBuildConfiguration>(configuration));
    return m_items.back().get();
}

qbBuildConfiguration* qbBuildConfigurations::FindConfiguration(const wxString& name) const
{
    return GetItem(FindIndex(name));
}

// Names are compared exactly, including case. They are not forced to be unique, and of several
// equal ones the first is found.
int qbBuildConfigurations::FindIndex(const wxString& name) const
{
    for (size_t i = 0; i < m_items.size(); ++i) {
        if (m_items[i]->GetName() == name)
            return static_cast<int>(i);
    }
    return -1;
}

wxArrayString qbBuildConfigurations::GetNames() const
{
    wxArrayString names;
    for (const auto& item : m_items)
        names.Add(item->GetName());
    return names;
}

bool qbBuildConfigurations::RemoveAt(int index)
{
    if (index < 0 || index >= GetCount())
        return false;
    m_items.erase(m_items.begin() + index);
    return true;
}

namespace {

const char* const kKindleBodyCss = "body { margin: 0 1pt }";

// The integer at the start of a text: blanks and a sign allowed, digits up to the first other
// character; 0 when there is none.
long LeadingInteger(const wxString& text)
{
    size_t i = 0;
    while (i < text.length() && wxIsspace(text[i]))
        ++i;
    bool negative = false;
    if (i < text.length() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    long value = 0;
    for (; i < text.length() && text[i] >= '0' && text[i] <= '9'; ++i) {
        // Stops once nine significant digits are taken, which keeps the value within a 32-bit
        // long: "1234567890" gives 123456789. The remaining digits are dropped and not reported.
        if (value > 99999999)
            break;
        value = value * 10 + (text[i].GetValue() - '0');
    }
    return negative ? -value : value;
}

} // namespace

// Keeps the option's existing type and fits the loaded value to it. A text option takes a number
// as decimal text, and a number option takes the leading integer of a text. For any other mismatch
// the option keeps the value it had, which during a load is its default.
void qbBuildConfiguration::SetOptionValue(tlProperty* option, const wxVariant& value)
{
    if (!option)
        return;
    const wxString name = option->GetName();
    const wxString type = option->GetValue().GetType();
    if (value.GetType() == type) {
        wxVariant named = value;
        named.SetName(name);
        // The record is constant, so a copy is renamed before being stored; the name inside the
        // variant must remain the option's own.
        option->SetValue(named);
    } else if (name == wxS("Flatten images") && value.GetType() == wxS("bool")) {
        option->SetValue(wxVariant(wxString(value.GetBool() ? "White" : "(none)"), name));
    } else if (type == wxS("string") && value.GetType() == wxS("long")) {
        option->SetValue(wxVariant(wxString::Format("%ld", value.GetLong()), name));
    } else if (type == wxS("long") && value.GetType() == wxS("string")) {
        option->SetValue(wxVariant(LeadingInteger(value.GetString()), name));
    }
}

// Carries a record whose name matches no option over to the option that now holds its meaning.
// Names not listed here are ignored.
void qbBuildConfiguration::ApplyLegacyOption(const wxVariant& record)
{
    const wxString name = record.GetName();
    // A record that is not a bool counts as off, which makes the format and optimization cases
    // below switch their option off.
    const bool on = record.GetType() == wxS("bool") && record.GetBool();
    if (name == wxS("Use relative dimensions")) {
        if (on)
            SetString("Paragraph dimension units", "Em");
        // Reads an option that may come later in the stream than this record, which is why Load
        // sets such records aside until the group is read. A unit other than "Default" replaces
        // the "Em" set just above.
        if (GetString("Dimension units") != wxS("Default"))
            SetString("Paragraph dimension units", GetString("Dimension units"));
    } else if (name == wxS("Custom compile messages")) {
        SetString("Custom checking", record.GetType() == wxS("string") ? record.GetString() : record.MakeString());
    } else if (name == wxS("Generate Mobipocket")) {
        SetFormatEnabled("mobi", on);
    } else if (name == wxS("Optimize for Mobipocket")) {
        SetBool("Optimize for Kindle", on);
    } else if (name == wxS("Mobipocket anchor optimization")) {
        SetBool("Kindle anchor optimization", on);
    }
}

// Meant for options the stream did not mention: a Kindle target then gets its own value for two of
// them instead of the general default. Calling it for an option that was read would overwrite the
// user's choice.
void qbBuildConfiguration::FixUpAbsentOption(tlProperty* option)
{
    if (!option || !IsKindleTarget())
        return;
    if (option->GetName() == wxS("Body CSS"))
        option->SetValue(wxVariant(wxString(kKindleBodyCss), "Body CSS"));
    else if (option->GetName() == wxS("Use default list indentation"))
        option->SetValue(wxVariant(true, "Use default list indentation"));
}

// Replaces one particular margin rule with the Kindle one. Any other Body CSS is left alone, and
// so are builds that are not for Kindle.
void qbBuildConfiguration::FixUpLoadedOption(tlProperty* option)
{
    if (option && option->GetName() == wxS("Body CSS") && IsKindleTarget() &&
        option->GetValueAsString() == wxS("body { margin: 0 0.1pt }"))
        option->SetValue(wxVariant(wxString(kKindleBodyCss), "Body CSS"));
}

// Returns true only if an identifier was made, which tells the caller that the configuration has
// changed. An existing identifier is never replaced, so a book keeps it from build to build.
bool qbBuildConfiguration::EnsureIdentifier()
{
    if (!GetString("Identifier").empty())
        return false;
    SetString("Identifier", "urn:uuid:" + GenerateUUID());
    return true;
}

// The name stays untranslated so that it is the same in every language; only the description is
// translated.
qbBuildConfiguration* qbBuildConfigurations::AddDefaultConfiguration()
{
    return AddConfiguration(qbBuildConfiguration("Default", _("The default build configuration.")));
}

// Writes a 32-bit count, then for each configuration its name, its description, every option and
// an end mark. Load depends on this layout.
bool qbBuildConfigurations::Save(wxOutputStream& stream) const
{
    wxDataOutputStream data(stream, wxConvUTF8);
    wxVariantStream records(&stream, &data);
    data.Write32(static_cast<wxUint32>(m_items.size()));
    bool written = stream.IsOk();
    for (const auto& configuration : m_items) {
        // The write stands before "&& written" on purpose: the other way round, one failure would
        // skip the remaining writes, while here it is only remembered.
        written = records.WriteString(configuration->GetName(), "name") && written;
        written = records.WriteString(configuration->GetDescription(), "description") && written;
        const tlProperties& options = configuration->GetOptions();
        for (size_t i = 0; i < options.GetCount(); ++i)
            written = records.WriteVariant(options.GetNth(static_cast<int>(i))->GetValue()) && written;
        written = records.WriteEnd() && written;
    }
    return written && stream.IsOk();
}

bool qbBuildConfigurations::SaveFile(const wxString& path) const
{
    // The new file replaces the old one only once it is complete, so a failure leaves any
    // existing file as it was.
    wxLogNull noToolkitMessages;
    wxTempFileOutputStream file(path);
    if (!file.IsOk()) {
        wxLogWarning(_("Sorry, could not write to %s."), path);
        return false;
    }
    // Commit is reached only after every record was written; it is the step that puts the
    // temporary file in place of the target.
    if (!Save(file) || !file.Commit()) {
        file.Discard();
        wxLogWarning(_("Sorry, could not write to %s."), path);
        return false;
    }
    return true;
}

// Replaces the whole list, so earlier pointers to its items become invalid. False means the data
// ended early or could not be read, not that the list is empty: configurations read up to that
// point are kept, and the last may be partly defaults.
bool qbBuildConfigurations::Load(wxInputStream& stream)
{
    m_items.clear();
    wxDataInputStream data(stream, wxConvUTF8);
    const wxUint32 count = data.Read32();
    // Fewer than four bytes for the count mean a cut-off stream, and then the loop below does not
    // run at all.
    bool whole = stream.IsOk() && stream.LastRead() == 4;
    // Every configuration starts as a copy of one made with the defaults, which is cheaper than
    // defining the options again for each.
    std::unique_ptr<qbBuildConfiguration> defaults;
    // A configuration is made only once its records have begun to arrive, so a count beyond the
    // data ends at the first one missing instead of filling the list with defaults.
    for (wxUint32 n = 0; whole && n < count; ++n) {
        if (!stream.IsOk() || !stream.CanRead()) {
            whole = false;
            break;
        }
        if (!defaults)
            defaults = std::make_unique<qbBuildConfiguration>();
        qbBuildConfiguration* configuration = AddConfiguration(*defaults);
        // Remembers which options the stream supplied, so that only the others are given to
        // FixUpAbsentOption.
        std::set<wxString> read;
        std::vector<wxVariant> setAside;
        whole = ReadRecordGroup(stream, data, [&](const wxVariant& record) {
            const wxString name = record.GetName();
            if (name == wxS("name")) {
                configuration->SetName(record.MakeString());
            } else if (name == wxS("description")) {
                configuration->SetDescription(record.MakeString());
            } else if (tlProperty* option = configuration->FindOption(name)) {
                configuration->SetOptionValue(option, record);
                read.insert(name);
            } else {
                // Cannot be applied at once, because its meaning may depend on options that are
                // still to come in this group.
                setAside.push_back(record);
            }
        });
        // A configuration cut short keeps what was read and is finished like a whole one.
        for (const wxVariant& record : setAside)
            configuration->ApplyLegacyOption(record);
        const tlProperties& options = configuration->GetOptions();
        // Runs after the records set aside, since one of them may enable the mobi format and so
        // turn this into a Kindle target.
        for (size_t i = 0; i < options.GetCount(); ++i) {
            tlProperty* option = options.GetNth(static_cast<int>(i));
            if (read.count(option->GetName()) == 0)
                configuration->FixUpAbsentOption(option);
        }
        for (size_t i = 0; i < options.GetCount(); ++i)
            configuration->FixUpLoadedOption(options.GetNth(static_cast<int>(i)));
    }
    // Guarantees at least one configuration after a load, whether the stream was empty, damaged or
    // had a count of 0.
    if (m_items.empty())
        AddDefaultConfiguration();
    return whole;
}

bool qbBuildConfigurations::LoadFile(const wxString& path)
{
    wxLogNull noToolkitMessages;
    wxFFileInputStream file(path);
    if (!file.IsOk()) {
        m_items.clear();
        AddDefaultConfiguration();
        return false;
    }
    // The records are read in many small pieces, which the buffer gathers into larger file reads.
    // It refers to the file stream and so must be declared after it.
    wxBufferedInputStream buffered(file);
    return Load(buffered);
}

// Goes through the format table, so formats added there are covered without a change here. The
// result is true in every case.
bool qbBuildConfiguration::SetAllFormatsEnabled(bool enabled)
{
    const qbExportFormats& formats = qbExportFormats::Get();
    for (size_t i = 0; i < formats.GetCount(); ++i)
        SetFormatEnabled(formats[i].GetId(), enabled);
    return true;
}

bool qbBuildConfiguration::IsAnyFormatEnabled(const wxArrayString& formatIds) const
{
    for (const wxString& id : formatIds) {
        if (IsFormatEnabled(id))
            return true;
    }
    return false;
}

bool qbBuildConfiguration::UsesKindleGen(int kindleGenerationMode) const
{
    return IsFormatEnabled("mobi") && kindleGenerationMode != 2;
}

// For "(auto)" the prefix is empty unless fixed layout is on and the Epub version is at least 3.
// The iBooks prefix is added only when the build is not a Kindle target.
wxString qbBuildConfiguration::GetEffectiveEpubPackagePrefix() const
{
    const wxString value = GetString("Epub package prefix");
    if (!IsAuto(value, true))
        return value;
    wxString prefix;
    if (GetBool("Enable fixed layout") && GetEpubVersionNumber() > 2) {
        prefix = kRenditionPrefix;
        if (!IsKindleTarget() && GetBool("Optimize for iBooks"))
            prefix += wxString(" ") + kIBooksPrefix;
    }
    return prefix;
}

wxString qbBuildConfiguration::GetEffectiveEpubMetadataNamespaces() const
{
    const wxString value = GetString("Epub metadata namespaces");
    return IsAuto(value, true) ? wxString(kMetadataNamespaces) : value;
}

// Falls back in three steps: this configuration's own extension, then the project's, then "html".
// The project may be null, which skips the middle step, and a project that itself answers "(auto)"
// also ends at "html".
wxString qbBuildConfiguration::GetEffectiveHTMLFileExtension(const qbProject* project) const
{
    wxString extension = GetString("HTML file extension");
    if ((extension.empty() || extension == wxS("(auto)")) && project)
        extension = project->GetEpubHTMLFileExtension();
    return extension.empty() || extension == wxS("(auto)") ? wxString("html") : extension;
}

// "(none)" is recognised both in English and in the current language, since the stored text may be
// either.
bool qbBuildConfiguration::HasCoverDesign() const
{
    const wxString design = GetString("Cover design");
    return !design.empty() && design != wxS("(none)") && design != wxGetTranslation("(none)");
}

bool qbBuildConfiguration::GetGenerateCoverPage() const
{
    return HasCoverDesign() && GetBool("Generate cover page");
}

wxArrayString qbBuildConfiguration::GetParagraphsToExcludeList() const
{
    return TokenizeTrimmed(GetString("Paragraphs to exclude"), ",");
}

float qbBuildConfiguration::GetLeftMarginValue() const
{
    return static_cast<float>(StringToDouble(GetString("Left margin")));
}

// Margins are kept as text with two decimals and a "." in every locale, so 12.5 is stored as
// "12.50".
void qbBuildConfiguration::SetMargins(float left, float right, float top, float bottom)
{
    SetString("Left margin", FormatDecimal("%.2f", left));
    SetString("Right margin", FormatDecimal("%.2f", right));
    SetString("Top margin", FormatDecimal("%.2f", top));
    SetString("Bottom margin", FormatDecimal("%.2f", bottom));
}

// Gives 0, the toolkit's wxPAPER_NONE, when the lookup finds no paper of that name.
int qbBuildConfiguration::GetPaperId() const
{
    const wxPrintPaperType* paper = LookupNamedEntry(GetString("Paper size"), true);
    return paper ? static_cast<int>(paper->GetId()) : 0;
}

// Standard papers are searched before the program's own, so a standard one wins if both have the
// id. An id found in neither is stored as "(custom)".
void qbBuildConfiguration::SetPaperId(int id)
{
    wxString name = "(custom)";
    if (const wxPrintPaperType* standard = FindStandardPaperTypeById(id))
        name = standard->GetName();
    else if (const wxPrintPaperType* own = FindPaperTypeById(id, false))
        name = own->GetName();
    SetString("Paper size", name);
}

namespace {

// Converts to tenths of a millimetre, cutting off any fraction. The number 8.5 with "in" gives
// 2159, 21 with "cm" gives 2100, and 210 without either unit is taken as millimetres and also
// gives 2100.
int PaperTenths(const wxString& text)
{
    if (text.empty())
        return 0;
    const double number = StringToDouble(text);
    const double factor = text.Contains("in") ? 254.0 : text.Contains("cm") ? 100.0 : 10.0;
    return static_cast<int>(number * factor);
}

// -1 leaves the matter to the default and 0 turns control off. Other values count by their leading
// number, so text without one has the same effect as "None".
int ControlLines(const wxString& value)
{
    if (value == wxS("Default"))
        return -1;
    if (value == wxS("None"))
        return 0;
    return static_cast<int>(LeadingInteger(value));
}

} // namespace

int qbBuildConfiguration::GetCustomPaperWidthTenths() const
{
    return PaperTenths(GetString("Custom paper width"));
}

int qbBuildConfiguration::GetCustomPaperHeightTenths() const
{
    return PaperTenths(GetString("Custom paper height"));
}

void qbBuildConfiguration::SetCustomPaperWidthTenths(int tenths)
{
    // Stored in millimetres with no unit, the form PaperTenths reads with its factor of 10: 2100
    // becomes "210.00" and is read back as 2100.
    SetString("Custom paper width", FormatDecimal("%.2f", tenths / 10.0));
}

void qbBuildConfiguration::SetCustomPaperHeightTenths(int tenths)
{
    SetString("Custom paper height", FormatDecimal("%.2f", tenths / 10.0));
}

int qbBuildConfiguration::GetBulletWidthValue() const
{
    const long width = LeadingInteger(GetString("Bullet width"));
    // Zero, a negative number or text without a leading number all give the width 50.
    return width <= 0 ? 50 : static_cast<int>(width);
}

// Line breaks are removed with nothing put in their place, so words separated only by a break run
// together.
wxString qbBuildConfiguration::GetPreRenderImageCaptions() const
{
    wxString text = GetString("Pre-render image captions");
    text.Replace("\r", wxEmptyString);
    text.Replace("\n", wxEmptyString);
    return text;
}

// Any text other than "none" or "no", in upper or lower case, switches the feature on, because the
// option also carries the caption setting itself.
bool qbBuildConfiguration::IsPreRenderImageCaptions() const
{
    const wxString text = GetPreRenderImageCaptions().Lower();
    return !text.empty() && text != wxS("none") && text != wxS("no");
}

// Reads pairs of decimal character codes separated by ";" or "|": "8211:45;8212:45" replaces the
// en dash and the em dash with a hyphen. The arrays are appended to and not cleared, and entries
// at the same index belong together.
bool qbBuildConfiguration::GetCharacterSubstitutionPairs(wxArrayString& from, wxArrayString& to) const
{
    bool found = false;
    wxStringTokenizer tokens(GetString("Character substitutions"), ";|");
    while (tokens.HasMoreTokens()) {
        const wxString token = tokens.GetNextToken();
        if (!token.Contains(":"))
            continue;
        // Together with the next line this ignores extra fields: "1:2:3" splits into "1:2" and
        // "2:3", whose leading integers are 1 and 2.
        wxString before = token.BeforeLast(':');
        wxString after = token.AfterFirst(':');
        before.Trim(true).Trim(false);
        after.Trim(true).Trim(false);
        const long first = LeadingInteger(before);
        const long second = LeadingInteger(after);
        // Codes outside Unicode name no character.
        if (first <= 0 || first > 0x10FFFF || second <= 0 || second > 0x10FFFF)
            continue;
        from.Add(wxString(wxUniChar(static_cast<wxUint32>(first))));
        to.Add(wxString(wxUniChar(static_cast<wxUint32>(second))));
        found = true;
    }
    return found;
}

bool qbBuildConfiguration::IsSuppressSectionBreaks() const
{
    const wxString value = GetString("Suppress section breaks");
    return !value.empty() && value != wxS("(none)") && value != wxGetTranslation("(none)");
}

// The option holds text, so "1.5" gives 15; the setter writes 15 back as "1.5".
int qbBuildConfiguration::GetFontSizeAdjustmentTenths() const
{
    return static_cast<int>(StringToDouble(GetString("Font size adjustment")) * 10.0);
}

void qbBuildConfiguration::SetFontSizeAdjustmentTenths(int tenths)
{
    SetString("Font size adjustment", FormatDecimal("%.1f", tenths / 10.0));
}

int qbBuildConfiguration::GetWidowControlLines() const
{
    return ControlLines(GetString("Widow control"));
}

int qbBuildConfiguration::GetOrphanControlLines() const
{
    return ControlLines(GetString("Orphan control"));
}

// Merges extra "key:value" items into the option, with extra winning for a key present in both.
// "A:B;C:D" merged with "A:X;E:F" gives "A:X;C:D;E:F": existing keys keep their place and new ones
// go to the end.
void qbBuildConfiguration::MergeFontSubstitutions(const wxString& extra)
{
    wxArrayString keys;
    wxArrayString values;
    auto split = [](const wxString& item, wxString& key, wxString& value) {
        // An item without a colon is skipped, and as the option is rewritten from the pairs, such
        // an item disappears from it. Splitting at the first colon lets a value contain further
        // ones.
        if (!item.Contains(":"))
            return false;
        key = item.BeforeFirst(':');
        value = item.AfterFirst(':');
        key.Trim(true).Trim(false);
        value.Trim(true).Trim(false);
        return true;
    };
    wxString key;
    wxString value;
    for (const wxString& item : TokenizeTrimmed(GetString("Font substitutions"), ";")) {
        if (split(item, key, value)) {
            keys.Add(key);
            values.Add(value);
        }
    }
    for (const wxString& item : TokenizeTrimmed(extra, ";")) {
        if (!split(item, key, value))
            continue;
        // Keys are compared with case, so two spellings of one font name remain separate entries.
        const int index = keys.Index(key, true);
        if (index == wxNOT_FOUND) {
            keys.Add(key);
            values.Add(value);
        } else {
            values[index] = value;
        }
    }
    wxString merged;
    for (size_t i = 0; i < keys.size(); ++i)
        merged += (i ? ";" : "") + keys[i] + ":" + values[i];
    SetString("Font substitutions", merged);
}
