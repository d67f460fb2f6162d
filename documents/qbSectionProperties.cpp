/*
 * Keeps a book section's settings and moves them between memory, named records and an undoable
 * command. WriteProperties writes values under fixed names and ReadProperty takes such records
 * back one at a time, so the names in the two must agree. IsEqual, Copy and Merge go through the
 * fields by hand; a new field has to be considered in all three as well as in the constructor and
 * the two storage methods. The command and ApplySectionProperties both change the document's own
 * record through Copy, rename the document if the title differs and mark it modified.
 */
#include "documents/qbSectionProperties.h"

#include "documents/qbRichTextScrap.h"
#include "foundation/PathUtils.h"
#include "foundation/StringHelpers.h"
#include "foundation/wxVariantStream.h"
#include "framework/tsProject.h"

#include <wx/filename.h>

#include <cmath>
#include <memory>

wxIMPLEMENT_DYNAMIC_CLASS(qbSectionProperties, wxObject);

namespace {

const wxChar kAdvancedPrefix[] = wxT("properties-advanced-");

wxString AsText(const wxVariant& value)
{
    if (value.IsNull())
        return wxString();
    return value.GetType() == wxT("string") ? value.GetString() : value.MakeString();
}

// A whole number other than 0 counts as true; text does not, so a record holding the string "true"
// reads as false.
bool AsBool(const wxVariant& value)
{
    if (value.GetType() == wxT("bool"))
        return value.GetBool();
    if (value.GetType() == wxT("long"))
        return value.GetLong() != 0;
    return false;
}

// Text and other types give the fallback. A double is cut toward zero, so 3.9 gives 3, and the
// range test keeps out NaN, infinities and numbers that a 32-bit long cannot hold, for which the
// cast is undefined.
long AsLong(const wxVariant& value, long fallback)
{
    if (value.GetType() == wxT("long"))
        return value.GetLong();
    if (value.GetType() == wxT("bool"))
        return value.GetBool() ? 1 : 0;
    if (value.GetType() == wxT("double")) {
        const double number = value.GetDouble();
        if (std::isfinite(number) && std::fabs(number) < 2147483647.0)
            return static_cast<long>(number);
    }
    return fallback;
}

double AsDouble(const wxVariant& value)
{
    if (value.GetType() == wxT("double"))
        return value.GetDouble();
    if (value.GetType() == wxT("long"))
        return static_cast<double>(value.GetLong());
    return 0.0;
}

// NaN equals nothing, itself included, so IsEqual calls two records different when either duration
// is NaN.
bool SameNumber(double a, double b)
{
    return !std::isnan(a) && !std::isnan(b) && a == b;
}

} // namespace

void qbSectionPageLayout::Init()
{
    m_enabled = false;
    m_usePageStartNumber = false;
    m_pageStartNumber = 1;
    m_pageStyleName.clear();
    m_repeatPageStyle = false;
}

bool qbSectionPageLayout::operator==(const qbSectionPageLayout& other) const
{
    return m_enabled == other.m_enabled && m_usePageStartNumber == other.m_usePageStartNumber &&
           m_pageStartNumber == other.m_pageStartNumber && m_pageStyleName == other.m_pageStyleName &&
           m_repeatPageStyle == other.m_repeatPageStyle;
}

// Two defaults have a meaning elsewhere: Merge treats the guide type "(none)" as not set, and
// WriteProperties leaves out an include section id of -1.
qbSectionProperties::qbSectionProperties(const wxString& title)
    : m_title(title), m_guideType(wxT("(none)")), m_javaScriptAtBottom(false), m_showInContents(true),
      m_showInNavigationMap(true), m_includeInSpine(true), m_scripted(false), m_usesMathML(false),
      m_usesSVG(false), m_usesRemoteResources(false), m_overlayDuration(0.0), m_includeSectionId(-1),
      m_established(false)
{
}

// The search is case-sensitive and tries only two spellings, so a stored name has to be wholly
// upper or wholly lower case to match: both "EPUB" and "epub" exclude "ePub".
bool qbSectionProperties::IncludesFormat(const wxString& format) const
{
    return m_excludedFormats.Index(format.Upper()) == wxNOT_FOUND &&
           m_excludedFormats.Index(format.Lower()) == wxNOT_FOUND;
}

// Compares content only. m_established, which ReadProperty sets and Copy carries over, is left
// out, so two equal records can still differ in it. ApplySectionProperties relies on the answer to
// leave an unchanged document unmodified.
bool qbSectionProperties::IsEqual(const qbSectionProperties& other) const
{
    return m_title == other.m_title && m_notes == other.m_notes && m_guideType == other.m_guideType &&
           m_fileName == other.m_fileName && m_sectionStyles == other.m_sectionStyles &&
           m_sectionCSSFileName == other.m_sectionCSSFileName &&
           m_sectionJavaScript == other.m_sectionJavaScript &&
           m_javaScriptFileName == other.m_javaScriptFileName &&
           m_javaScriptAtBottom == other.m_javaScriptAtBottom && m_showInContents == other.m_showInContents &&
           m_showInNavigationMap == other.m_showInNavigationMap &&
           m_includeInSpine == other.m_includeInSpine && m_scripted == other.m_scripted &&
           m_usesMathML == other.m_usesMathML && m_usesSVG == other.m_usesSVG &&
           m_usesRemoteResources == other.m_usesRemoteResources &&
           m_overlayFileName == other.m_overlayFileName &&
           SameNumber(m_overlayDuration, other.m_overlayDuration) && m_timings == other.m_timings &&
           m_advancedProperties == other.m_advancedProperties &&
           m_excludedFormats == other.m_excludedFormats && m_sectionTags == other.m_sectionTags &&
           m_pageLayout == other.m_pageLayout && m_defaultLinkStyle == other.m_defaultLinkStyle &&
           m_includeFileName == other.m_includeFileName &&
           m_includeFileNameRelative == other.m_includeFileNameRelative &&
           m_includeSectionId == other.m_includeSectionId &&
           m_includeSectionTitle == other.m_includeSectionTitle && m_pageRegions == other.m_pageRegions;
}

// Carries over each field that IsEqual compares, and m_established. The command depends on that
// completeness: a field missing here would not be switched by it.
void qbSectionProperties::Copy(const qbSectionProperties& other)
{
    if (&other == this)
        return;
    m_title = other.m_title;
    m_notes = other.m_notes;
    m_guideType = other.m_guideType;
    m_fileName = other.m_fileName;
    m_sectionStyles = other.m_sectionStyles;
    m_sectionCSSFileName = other.m_sectionCSSFileName;
    m_sectionJavaScript = other.m_sectionJavaScript;
    m_javaScriptFileName = other.m_javaScriptFileName;
    m_javaScriptAtBottom = other.m_javaScriptAtBottom;
    m_showInContents = other.m_showInContents;
    m_showInNavigationMap = other.m_showInNavigationMap;
    m_includeInSpine = other.m_includeInSpine;
    m_scripted = other.m_scripted;
    m_usesMathML = other.m_usesMathML;
    m_usesSVG = other.m_usesSVG;
    m_usesRemoteResources = other.m_usesRemoteResources;
    m_overlayFileName = other.m_overlayFileName;
    m_overlayDuration = other.m_overlayDuration;
    m_timings = other.m_timings;
    m_advancedProperties = other.m_advancedProperties;
    m_excludedFormats = other.m_excludedFormats;
    m_sectionTags = other.m_sectionTags;
    m_pageLayout = other.m_pageLayout;
    m_pageRegions = other.m_pageRegions;
    m_defaultLinkStyle = other.m_defaultLinkStyle;
    m_includeFileName = other.m_includeFileName;
    m_includeFileNameRelative = other.m_includeFileNameRelative;
    m_includeSectionId = other.m_includeSectionId;
    m_includeSectionTitle = other.m_includeSectionTitle;
    m_established = other.m_established;
}

// Lays the other record over this one, with a rule per kind of field: text wins only when it is
// not empty; flags, duration, timings and excluded formats are replaced outright; tags are added;
// the page layout and the include settings are taken as groups.
bool qbSectionProperties::Merge(const qbSectionProperties& other)
{
    if (&other == this)
        return true;
    // Empty text counts as not given, so a merge cannot clear a text of this record.
    const auto takeText = [](wxString& mine, const wxString& theirs) {
        if (!theirs.empty())
            mine = theirs;
    };
    takeText(m_title, other.m_title);
    takeText(m_notes, other.m_notes);
    takeText(m_fileName, other.m_fileName);
    takeText(m_sectionStyles, other.m_sectionStyles);
    takeText(m_sectionCSSFileName, other.m_sectionCSSFileName);
    takeText(m_sectionJavaScript, other.m_sectionJavaScript);
    takeText(m_javaScriptFileName, other.m_javaScriptFileName);
    if (!other.m_guideType.empty() && other.m_guideType != wxT("(none)"))
        m_guideType = other.m_guideType;
    // A flag has no unset state, so the other record's default also wins: true here and false
    // there gives false.
    m_javaScriptAtBottom = other.m_javaScriptAtBottom;
    m_showInContents = other.m_showInContents;
    m_showInNavigationMap = other.m_showInNavigationMap;
    m_includeInSpine = other.m_includeInSpine;
    m_scripted = other.m_scripted;
    m_usesMathML = other.m_usesMathML;
    m_usesSVG = other.m_usesSVG;
    m_usesRemoteResources = other.m_usesRemoteResources;
    takeText(m_overlayFileName, other.m_overlayFileName);
    m_overlayDuration = other.m_overlayDuration;
    m_timings = other.m_timings;
    for (size_t i = 0; i < other.m_advancedProperties.GetCount(); ++i) {
        const wxVariant& property = other.m_advancedProperties[i];
        if (!property.MakeString().empty())
            m_advancedProperties.SetProperty(property);
    }
    m_excludedFormats = other.m_excludedFormats;
    // Appended without a check for repeats: "a,b" and "b,c" give "a,b,b,c".
    if (!other.m_sectionTags.empty())
        m_sectionTags = m_sectionTags.empty() ? other.m_sectionTags : m_sectionTags + wxT(",") + other.m_sectionTags;
    if (other.m_pageLayout.m_enabled)
        m_pageLayout = other.m_pageLayout;
    takeText(m_defaultLinkStyle, other.m_defaultLinkStyle);
    // The four fields describe one included file, so they move together; mixing them could pair a
    // path with another file's section id.
    if (!other.m_includeFileName.empty()) {
        m_includeFileName = other.m_includeFileName;
        m_includeFileNameRelative = other.m_includeFileNameRelative;
        m_includeSectionId = other.m_includeSectionId;
        m_includeSectionTitle = other.m_includeSectionTitle;
    }
    return true;
}

bool qbSectionProperties::WriteProperties(wxOutputStream& stream, wxDataOutputStream& dataStream)
{
    wxVariantStream records(&stream, &dataStream);
    records.WriteString(m_notes, wxT("properties-notes"));
    records.WriteString(m_guideType, wxT("properties-guide-type"));
    records.WriteBool(m_showInContents, wxT("properties-show-in-toc"));
    records.WriteBool(m_showInNavigationMap, wxT("properties-show-in-navmap"));
    records.WriteBool(m_includeInSpine, wxT("properties-include-in-spine"));
    records.WriteBool(m_scripted, wxT("properties-scripted"));
    records.WriteBool(m_usesSVG, wxT("properties-uses-svg"));
    records.WriteBool(m_usesMathML, wxT("properties-uses-mathml"));
    records.WriteBool(m_usesRemoteResources, wxT("properties-uses-remote-resources"));
    records.WriteString(m_fileName, wxT("properties-filename"));
    records.WriteString(m_sectionStyles, wxT("properties-section-styles"));
    records.WriteString(m_sectionCSSFileName, wxT("properties-section-css-filename"));
    records.WriteStringIfNotEmpty(m_defaultLinkStyle, wxT("properties-default-link-style"));
    records.WriteString(m_sectionJavaScript, wxT("properties-section-javascript"));
    records.WriteString(m_javaScriptFileName, wxT("properties-section-javascript-filename"));
    records.WriteBool(m_javaScriptAtBottom, wxT("properties-javascript-at-bottom"));
    // The null escape character turns escaping off in wxJoin: "epub" and "pdf" give "epub|pdf".
    // ReadProperty splits at each bar, so a name holding a bar would come back as two.
    records.WriteString(wxJoin(m_excludedFormats, wxT('|'), wxT('\0')), wxT("properties-exclude-formats"));
    records.WriteString(m_sectionTags, wxT("properties-section-tags"));
    records.WriteString(m_overlayFileName, wxT("properties-overlay-filename"));
    records.WriteDouble(m_overlayDuration, wxT("properties-overlay-duration"));
    // Written even for a disabled layout, so its settings survive until it is switched on again.
    records.WriteBool(m_pageLayout.m_enabled, wxT("properties-page-layout-enabled"));
    records.WriteBool(m_pageLayout.m_usePageStartNumber, wxT("properties-page-use-page-start-number"));
    records.WriteLong(m_pageLayout.m_pageStartNumber, wxT("properties-page-start-number"));
    records.WriteString(m_pageLayout.m_pageStyleName, wxT("properties-page-style-name"));
    records.WriteBool(m_pageLayout.m_repeatPageStyle, wxT("properties-repeat-page-style"));
    records.WriteStringIfNotEmpty(m_includeFileName, wxT("properties-include-filename"));
    records.WriteStringIfNotEmpty(m_includeFileNameRelative, wxT("properties-include-filename-relative"));
    if (m_includeSectionId != -1)
        records.WriteLong(m_includeSectionId, wxT("properties-include-section-id"));
    records.WriteStringIfNotEmpty(m_includeSectionTitle, wxT("properties-include-section-title"));
    for (size_t i = 0; i < m_advancedProperties.GetCount(); ++i) {
        const wxVariant& property = m_advancedProperties[i];
        // A property named "x" goes out as "properties-advanced-x"; one with empty text is not
        // written.
        records.WriteStringIfNotEmpty(AsText(property), kAdvancedPrefix + property.GetName());
    }
    return true;
}

// Takes one record and returns whether its name was recognised. The helpers above convert the
// value, so an unexpected type ends in a fallback rather than an error.
bool qbSectionProperties::ReadProperty(const wxVariant& property)
{
    // Set before the name is looked at, so even a record that is then turned down marks the
    // section.
    m_established = true;
    const wxString name = property.GetName();
    if (!name.StartsWith(wxT("properties-")))
        return false;

    if (name.StartsWith(kAdvancedPrefix)) {
        wxString key = name;
        key.Replace(kAdvancedPrefix, wxString());
        m_advancedProperties.SetProperty(key, AsText(property));
        return true;
    }

    struct TextField
    {
        const wxChar* name;
        // A pointer to member names a field without an object, which lets one static table serve
        // each record.
        wxString qbSectionProperties::*field;
    };
    // These names must match those in WriteProperties letter for letter; a changed name makes the
    // values in stored documents unreadable.
    static const TextField textFields[] = {
        {wxT("properties-notes"), &qbSectionProperties::m_notes},
        {wxT("properties-guide-type"), &qbSectionProperties::m_guideType},
        {wxT("properties-filename"), &qbSectionProperties::m_fileName},
        {wxT("properties-section-styles"), &qbSectionProperties::m_sectionStyles},
        {wxT("properties-section-css-filename"), &qbSectionProperties::m_sectionCSSFileName},
        {wxT("properties-default-link-style"), &qbSectionProperties::m_defaultLinkStyle},
        {wxT("properties-section-javascript"), &qbSectionProperties::m_sectionJavaScript},
        {wxT("properties-section-javascript-filename"), &qbSectionProperties::m_javaScriptFileName},
        {wxT("properties-section-tags"), &qbSectionProperties::m_sectionTags},
        {wxT("properties-overlay-filename"), &qbSectionProperties::m_overlayFileName},
        {wxT("properties-include-filename"), &qbSectionProperties::m_includeFileName},
        {wxT("properties-include-filename-relative"), &qbSectionProperties::m_includeFileNameRelative},
        {wxT("properties-include-section-title"), &qbSectionProperties::m_includeSectionTitle},
    };
    for (const TextField& text : textFields) {
        if (name == text.name) {
            this->*text.field = AsText(property);
            return true;
        }
    }

    struct BoolField
    {
        const wxChar* name;
        bool* field;
    };
    // Holds addresses inside this object, some of them in m_pageLayout, which a plain pointer to a
    // bool member of the class cannot reach. It must therefore be built anew on each call; if it
    // were static it would keep writing to the first object.
    const BoolField boolFields[] = {
        {wxT("properties-show-in-toc"), &m_showInContents},
        {wxT("properties-show-in-navmap"), &m_showInNavigationMap},
        {wxT("properties-include-in-spine"), &m_includeInSpine},
        {wxT("properties-scripted"), &m_scripted},
        {wxT("properties-uses-svg"), &m_usesSVG},
        {wxT("properties-uses-mathml"), &m_usesMathML},
        {wxT("properties-uses-remote-resources"), &m_usesRemoteResources},
        {wxT("properties-javascript-at-bottom"), &m_javaScriptAtBottom},
        {wxT("properties-page-layout-enabled"), &m_pageLayout.m_enabled},
        {wxT("properties-page-use-page-start-number"), &m_pageLayout.m_usePageStartNumber},
        {wxT("properties-repeat-page-style"), &m_pageLayout.m_repeatPageStyle},
    };
    for (const BoolField& flag : boolFields) {
        if (name == flag.name) {
            *flag.field = AsBool(property);
            return true;
        }
    }

    if (name == wxT("properties-exclude-formats")) {
        m_excludedFormats = TokenizeTrimmed(AsText(property), wxT("|"));
        return true;
    }
    if (name == wxT("properties-overlay-duration")) {
        m_overlayDuration = AsDouble(property);
        return true;
    }
    if (name == wxT("properties-page-start-number")) {
        // The fallback of 1 matches Init: a record holding the text "5" gives 1, as AsLong does
        // not parse text.
        m_pageLayout.m_pageStartNumber = static_cast<int>(AsLong(property, 1));
        return true;
    }
    if (name == wxT("properties-page-style-name")) {
        m_pageLayout.m_pageStyleName = AsText(property);
        return true;
    }
    if (name == wxT("properties-include-section-id")) {
        m_includeSectionId = static_cast<int>(AsLong(property, -1));
        return true;
    }
    return false;
}

// Prefers the stored path while that file exists. Otherwise, given a project with a file name and
// a relative path, it resolves that path against the project file's folder, which helps after the
// project and its files have moved together. The resolved path is returned without a test that it
// exists. An empty stored path comes back empty, whatever the relative one says.
wxString qbSectionProperties::GetIncludeFilePath(const tsProject* project) const
{
    if (!m_includeFileName.empty() && !wxFileName::FileExists(m_includeFileName) &&
        !m_includeFileNameRelative.empty() && project && !project->GetFilename().empty()) {
        const wxString folder = wxFileName(project->GetFilename()).GetPath();
        wxFileName resolved(MakeAbsolutePath(m_includeFileNameRelative, folder));
        resolved.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
        const wxString path = resolved.GetFullPath();
        if (!path.empty())
            return path;
    }
    return m_includeFileName;
}

// Works on its own clone, so later changes to the caller's record do not reach it. skipFirst suits
// a change already made when the command is submitted, because wxCommandProcessor calls Do at that
// point.
qbTextSectionPropertiesCommand::qbTextSectionPropertiesCommand(const wxString& name, int kind,
                                                               qbRichTextScrap* document,
                                                               const qbSectionProperties& properties,
                                                               bool skipFirst)
    : wxRichTextCommand(name), m_document(document), m_kind(kind), m_properties(properties.Clone()),
      m_skipFirst(skipFirst)
{
}

qbTextSectionPropertiesCommand::~qbTextSectionPropertiesCommand()
{
    delete m_properties;
}

// Swaps the document's record with the command's, so each further run reverses the one before.
// With title "A" in the document and "B" in the command, the first run leaves "B" and "A", the
// next "A" and "B" again. With m_skipFirst the first call changes nothing, so the clone then has
// to hold the state the following run should install.
bool qbTextSectionPropertiesCommand::Do()
{
    if (m_skipFirst) {
        m_skipFirst = false;
        return true;
    }
    qbSectionProperties* current = m_document ? m_document->GetSectionProperties() : nullptr;
    // Another kind, or a document without a record, changes nothing but still counts as done; a
    // command processor does not keep a command whose Do returns false.
    if (m_kind != 0 || !current)
        return true;
    std::unique_ptr<qbSectionProperties> previous(current->Clone());
    // Saved now because the swap below puts the old title into m_properties.
    const wxString title = m_properties->m_title;
    current->Copy(*m_properties);
    m_properties->Copy(*previous);
    // Renamed rather than given the title, so that the navigator and the frames follow.
    if (title != m_document->GetTitle())
        m_document->Rename(title);
    m_document->SetModified(true);
    return true;
}

// Makes the same change directly, with no command to take it back. False means no document, no
// record or no difference, and the document is then not marked modified.
bool ApplySectionProperties(qbRichTextScrap* document, const qbSectionProperties& properties)
{
    qbSectionProperties* current = document ? document->GetSectionProperties() : nullptr;
    if (!current || current->IsEqual(properties))
        return false;
    const wxString oldTitle = current->m_title;
    current->Copy(properties);
    if (properties.m_title != oldTitle)
        document->Rename(properties.m_title);
    document->SetModified(true);
    return true;
}
