/*
 * Turns the project's navigation map, whose items name documents by id, into the book's map, whose
 * items name output files and anchors. Web addresses and sources that do not begin with a plain
 * number pass through unchanged, while items without a usable section, or whose section the
 * configuration leaves out, are dropped. The remaining items keep their order. Items that share a
 * target are reported as warnings among the project's build messages but stay in the map.
 */
#include "build/BookNavigationMap.h"

#include "build/BookSections.h"

#include "documents/qbRichTextScrap.h"
#include "documents/qbSectionProperties.h"
#include "foundation/qbTagFilter.h"
#include "project/MessageLinks.h"
#include "project/ebEpubError.h"
#include "project/ebNavMap.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbLinkResolutionContext.h"
#include "project/qbProject.h"
#include "richtextutils/MarkupNames.h"

#include <wx/intl.h>

namespace {

const int kBuildContentsCommand = 1260;
const int kContentsHelpTopic = 1008;

// Accepts only the digits 0 to 9, so the later conversion to a number meets no sign or stray text:
// "12" passes, while "-5", "12a" and an empty text do not.
bool IsDecimalNumber(const wxString& text)
{
    if (text.empty())
        return false;
    for (wxUniChar c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

void ReportDuplicate(qbProject& project, const wxString& title, const wxString& firstTitle)
{
    // Only marked for translation here, because the message takes both the translated text and the
    // untranslated one, filled in with the same titles.
    const char* pattern = wxTRANSLATE("navigation map item '%s' points to the same target as '%s'.");
    ebEpubError message(ebEpubError::Warning, wxString());
    message.SetText(wxString::Format(wxGetTranslation(pattern), title, firstTitle),
                    wxString::Format(pattern, title, firstTitle));
    message.SetSource(ebEpubError::SourceProgram);
    message.FormatPrefix("Quobe");
    message.SetTip(_("Each item in the navigation map must point a unique document (and optional bookmark). "
                     "Otherwise, EpubCheck will fail and your book may be rejected. Either manually edit "
                     "the items in Project Properties/Indexes/Contents, or use the Build Table of Contents "
                     "command to rebuild the navigation map.") +
                   " " + _("See also") + " KB0358.");
    message.SetPosition(-1);
    message.AddLink(MakeProjectPropertiesLink("Indexes"));
    message.AddLink(MakeCommandLink(kBuildContentsCommand, _("Build Table of Contents")));
    message.AddLink(MakeHelpTopicLink(_("Building a table of contents"), kContentsHelpTopic));
    project.AddBuildMessage(message);
}

} // namespace

// A section without properties is always included. Otherwise its tags must pass the filter first,
// and then none of its excluded formats may be enabled. One is enough: a section that excludes
// "epub" is left out of a configuration that has both "epub" and "mobi" enabled.
bool IsSectionIncludedInBuild(const qbBuildConfiguration& configuration, qbRichTextScrap& section)
{
    qbSectionProperties* properties = section.GetSectionProperties();
    if (!properties)
        return true;
    qbTagFilter filter;
    filter.AddIncludeTags(configuration.GetString("Include sections matching tags"));
    filter.AddExcludeTags(configuration.GetString("Exclude sections matching tags"));
    filter.AddItemTags(properties->m_sectionTags);
    if (!filter.Matches())
        return false;
    for (const wxString& format : properties->m_excludedFormats)
        if (configuration.IsFormatEnabled(format))
            return false;
    return true;
}

bool BuildBookNavigationMap(bool checkDuplicates, qbProject& project,
                            const qbBuildConfiguration& configuration, const ebNavMap& projectMap,
                            ebNavMap& bookMap, bool anchorSuffix, const wxStringToStringHashMap* fileMap)
{
    // Emptied before projectMap is read, so the two maps must not be the same object.
    bookMap.m_items.Clear();
    wxStringToStringHashMap firstTitles;
    for (size_t i = 0; i < projectMap.GetCount(); ++i) {
        const ebNavMapItem& entry = projectMap.GetItem(i);
        ebNavMapItem item(entry);
        const wxString& source = entry.m_source;
        if (source.StartsWith("http://") || source.StartsWith("https://")) {
            bookMap.AddItem(item);
            continue;
        }
        // A source such as "12,intro" splits into id "12" and bookmark "intro"; a plain "12" has
        // no bookmark.
        const wxString idText = source.BeforeFirst(',');
        const wxString projectBookmark = source.Contains(",") ? source.AfterFirst(',') : wxString();
        wxString bookmark = projectBookmark;
        if (!bookmark.empty())
            MakeXMLSafeName(bookmark);
        // Three forms are kept: the bookmark as the project has it for the file lookup, this
        // XML-safe one for the warning, and the one that may get a suffix for the link.
        const wxString safeBookmark = bookmark;
        if (!IsDecimalNumber(idText)) {
            bookMap.AddItem(item);
            continue;
        }
        long id = 0;
        idText.ToLong(&id);
        tsDocument* document = project.FindDocumentById(static_cast<int>(id));
        // For id 12, "intro" becomes "intro_12". An empty bookmark becomes "_12", so with suffixes
        // on each link to a section carries an anchor.
        if (anchorSuffix)
            bookmark += wxString::Format("_%ld", id);
        // A document that was not found or is of another kind gives null here, and the item is
        // dropped.
        auto* section = wxDynamicCast(document, qbRichTextScrap);
        if (!section || section->GetOutputFileName().empty())
            continue;
        // Stays in scope to the end of the pass, covering both the file name and the section
        // properties read below.
        LoadedForAMoment loaded(section);
        wxString fileName = section->GetSafeFileName();
        // The file name is settled in three steps, the later ones winning: the section's own name,
        // its replacement in fileMap, then the file the bookmark is known to be in.
        if (fileMap) {
            const auto mapped = fileMap->find(fileName);
            if (mapped != fileMap->end())
                fileName = mapped->second;
        }
        const wxString bookmarkFile =
            project.GetLinkResolutionContext().GetBookmarkFileName(id, projectBookmark);
        if (!bookmarkFile.empty())
            fileName = bookmarkFile;
        if (!IsSectionIncludedInBuild(configuration, *section))
            continue;
        item.m_source = bookmark.empty() ? fileName : fileName + "#" + bookmark;
        if (checkDuplicates) {
            // Keyed by document and bookmark, not by file name, so two sections that share a file
            // are not duplicates. The first title is never overwritten: a third "12,intro" is
            // reported against the first item, not the second.
            const wxString key = idText + "#" + bookmark;
            const auto seen = firstTitles.find(key);
            if (seen == firstTitles.end()) {
                firstTitles[key] = entry.m_title;
            } else {
                const wxString suffix = safeBookmark.empty() ? wxString() : "#" + safeBookmark;
                ReportDuplicate(project, entry.m_title + suffix, seen->second + suffix);
            }
        }
        bookMap.AddItem(item);
    }
    return true;
}
