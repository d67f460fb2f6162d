// Book section properties set by a script's "documents" keys.

#include "tools/ScriptRun.h"

#include "documents/qbRichTextScrap.h"
#include "documents/qbSectionProperties.h"
#include "framework/tsDocument.h"
#include "framework/tsRootDocument.h"
#include "project/qbProject.h"
#include "tools/qbQuobeScript.h"
#include "ui/wxStringTable.h"

#include <wx/filename.h>
#include <wx/intl.h>

#include <cwchar>
#include <functional>
#include <map>

namespace {

// Searches the tree depth first, a document before its children, and returns the first match.
// Title and kind must both fit: a document of another kind with the same title doesn't end the
// search, and its children are still looked at.
qbRichTextScrap* FindRichText(tsDocument* document, const wxString& title)
{
    if (!document)
        return nullptr;
    if (document->GetTitle() == title)
        if (auto* text = wxDynamicCast(document, qbRichTextScrap))
            return text;
    for (tsDocument* child : document->GetChildren())
        if (qbRichTextScrap* found = FindRichText(child, title))
            return found;
    return nullptr;
}

using Setter = std::function<void(qbSectionProperties&, const wxString&)>;

// Maps each property name to the code that stores its text. The map is built on the first call and
// shared afterwards, so iterators from separate calls can be compared with each other.
const std::map<wxString, Setter>& Setters()
{
    static const std::map<wxString, Setter> setters = {
        {"tags", [](qbSectionProperties& p, const wxString& v) { p.m_sectionTags = v; }},
        {"guide", [](qbSectionProperties& p, const wxString& v) { p.m_guideType = v; }},
        {"filename", [](qbSectionProperties& p, const wxString& v) { p.m_fileName = v; }},
        {"notes", [](qbSectionProperties& p, const wxString& v) { p.m_notes = v; }},
        {"css", [](qbSectionProperties& p, const wxString& v) { p.m_sectionStyles = v; }},
        {"css-filename", [](qbSectionProperties& p, const wxString& v) { p.m_sectionCSSFileName = v; }},
        {"javascript",
         [](qbSectionProperties& p, const wxString& v) {
             p.m_sectionJavaScript = v;
             // Giving a script marks the section as scripted, but empty text doesn't clear a mark
             // that is already there. Only the "scripted" key can turn it off.
             p.m_scripted = p.m_scripted || !v.empty();
         }},
        {"javascript-filename",
         [](qbSectionProperties& p, const wxString& v) {
             p.m_javaScriptFileName = v;
             p.m_scripted = p.m_scripted || !v.empty();
         }},
        {"javascript-at-bottom", [](qbSectionProperties& p, const wxString& v) { p.m_javaScriptAtBottom = IsScriptTrue(v); }},
        {"scripted", [](qbSectionProperties& p, const wxString& v) { p.m_scripted = IsScriptTrue(v); }},
        {"uses-svg", [](qbSectionProperties& p, const wxString& v) { p.m_usesSVG = IsScriptTrue(v); }},
        {"uses-mathml", [](qbSectionProperties& p, const wxString& v) { p.m_usesMathML = IsScriptTrue(v); }},
        {"uses-remote-resources",
         [](qbSectionProperties& p, const wxString& v) { p.m_usesRemoteResources = IsScriptTrue(v); }},
        {"showintoc", [](qbSectionProperties& p, const wxString& v) { p.m_showInContents = IsScriptTrue(v); }},
        {"showinnavmap", [](qbSectionProperties& p, const wxString& v) { p.m_showInNavigationMap = IsScriptTrue(v); }},
        {"showinspine", [](qbSectionProperties& p, const wxString& v) { p.m_includeInSpine = IsScriptTrue(v); }},
        {"epub-type", [](qbSectionProperties& p, const wxString& v) { p.m_advancedProperties.SetProperty("Epub type", v); }},
        {"page-style-enabled", [](qbSectionProperties& p, const wxString& v) { p.m_pageLayout.m_enabled = IsScriptTrue(v); }},
        {"page-style-name",
         [](qbSectionProperties& p, const wxString& v) {
             p.m_pageLayout.m_pageStyleName = v;
             // Naming a page style also enables it. An empty name leaves the enabled state as it
             // was.
             p.m_pageLayout.m_enabled = p.m_pageLayout.m_enabled || !v.empty();
         }},
        {"page-style-start-number",
         [](qbSectionProperties& p, const wxString& v) {
             // Empty text or "-1" goes back to running page numbers and leaves the stored number
             // alone. Text such as "7" stores 7 and switches the start number on.
             if (v.empty() || v == "-1") {
                 p.m_pageLayout.m_usePageStartNumber = false;
                 return;
             }
             p.m_pageLayout.m_pageStartNumber = int(std::wcstol(v.wc_str(), nullptr, 10));
             p.m_pageLayout.m_usePageStartNumber = true;
         }},
        {"page-style-repeat", [](qbSectionProperties& p, const wxString& v) { p.m_pageLayout.m_repeatPageStyle = IsScriptTrue(v); }},
    };
    return setters;
}

} // namespace

// Splits at the first and the last dot, so that the title may contain dots itself: "documents.Ch.
// 1.tags" gives the title "Ch. 1" and the property "tags". The two results are left untouched when
// false is returned.
bool SplitDocumentKey(const wxString& key, wxString& title, wxString& property)
{
    const int first = key.Find('.');
    if (first == wxNOT_FOUND || key.Left(first) != "documents")
        return false;
    const wxString rest = key.Mid(first + 1);
    const int last = rest.Find('.', true);
    if (last == wxNOT_FOUND)
        return false;
    title = rest.Left(last);
    property = rest.Mid(last + 1);
    return true;
}

// Returns false for an unknown property, a title that isn't found, or a document whose section
// properties can't be had. Nothing is set in those cases.
bool SetScriptDocumentProperty(qbProject& project, const wxString& property, const wxString& title,
                               const wxString& value)
{
    const auto setter = Setters().find(property);
    // "name" has no setter because it changes the document's title and not its section properties.
    // It is handled further down, before the setter is used.
    if (property != "name" && setter == Setters().end())
        return false;
    qbRichTextScrap* document = FindRichText(project.GetProjectRoot(), title);
    const wxStringTables& tables = project.GetProjectData().m_stringTables;
    // When no document has the title, it is tried as the name of a string table entry: if a table
    // holds "Chapter One" under CH1, the title CH1 finds that document. The first table that leads
    // to a document ends the loop.
    for (size_t i = 0; !document && i < tables.GetCount(); ++i) {
        const wxString translated = tables.GetTable(i)->GetString(title, false);
        if (!translated.empty() && translated != title)
            document = FindRichText(project.GetProjectRoot(), translated);
    }
    if (!document)
        return false;
    // The section properties are read from loaded content, so the document is loaded on demand.
    // Loading can fail, hence the second test of IsLoaded.
    if (!document->IsLoaded())
        document->LoadContent();
    qbSectionProperties* properties = document->IsLoaded() ? document->GetSectionProperties() : nullptr;
    if (!properties)
        return false;
    if (property == "name") {
        document->SetTitle(value);
        // A new title marks the project as modified, while the other properties mark the document.
        project.SetModified(true);
        return true;
    }
    setter->second(*properties, value);
    document->SetModified(true);
    return true;
}

// Applies all the section's "documents" keys. A key that fails adds a warning and the rest still
// run, so the result is true either way.
bool ApplyDocumentProperties(const qbQuobeScriptSection& section, qbProject& project, wxString& warnings)
{
    const wxString projectName = wxFileName(project.GetFilename()).GetName();
    // Renames go first, so the other keys must use the new titles: with "documents.Old.name" set
    // to New, the tags are given as "documents.New.tags" wherever the two keys stand in the
    // section.
    for (const bool renames : {true, false}) {
        for (const auto& key : section.GetKeys()) {
            wxString title, property;
            if (!SplitDocumentKey(key.first, title, property) || (property == "name") != renames)
                continue;
            if (!SetScriptDocumentProperty(project, property, title, section.GetString(key.first)))
                warnings << wxString::Format(_("Warning: failed to set document property %s for project %s, "
                                               "document %s.\n"),
                                             property, projectName, title);
        }
    }
    return true;
}
