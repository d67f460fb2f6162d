/*
 * Walks the references gathered in the registry and adds an error to the project for each one that
 * leads nowhere. Ids are resolved through a map built once from the project tree, and the registry
 * then answers whether the target holds the bookmark. A reference whose source id finds no
 * document is treated as coming from the navigation map, and only such references are tested
 * against the configuration's tags and formats. The registry is only read, so it must be filled
 * before the call.
 */
#include "build/MissingBookmarks.h"

#include "documents/qbRichTextScrap.h"
#include "documents/qbSectionProperties.h"
#include "framework/tsRootDocument.h"
#include "foundation/qbTagFilter.h"
#include "project/MessageLinks.h"
#include "project/qbBookmarkRegistry.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbProject.h"

#include <wx/intl.h>

#include <unordered_map>

namespace {

// The command that rebuilds the table of contents.
const int kRebuildContentsCommand = 1260;
const int kBookmarksHelpTopic = 1031;
const int kContentsHelpTopic = 1008;

// The lookup is case-sensitive and tries the name as given and in lower case: "EPUB" matches the
// entries "EPUB" and "epub", but not "Epub".
bool ExcludesFormat(const wxArrayString& excluded, const wxString& format)
{
    return excluded.Index(format, true) != wxNOT_FOUND || excluded.Index(format.Lower(), true) != wxNOT_FOUND;
}

// Whether a navigation map target is in the book this configuration makes.
bool IsInBook(const qbBuildConfiguration& configuration, qbSectionProperties& properties)
{
    qbTagFilter filter;
    filter.AddIncludeTags(configuration.GetString("Include sections matching tags"));
    filter.AddExcludeTags(configuration.GetString("Exclude sections matching tags"));
    filter.AddItemTags(properties.m_sectionTags);
    bool excluded = false;
    for (const wxString& format : properties.m_excludedFormats)
        excluded = excluded || configuration.IsFormatEnabled(format);
    const bool epubOk = !ExcludesFormat(properties.m_excludedFormats, "EPUB");
    const bool kindleOk = !ExcludesFormat(properties.m_excludedFormats, "MOBI");
    const bool epub = configuration.GetGenerateEpub();
    const bool kindle = configuration.GetGenerateKindle();
    // With both formats on, one that accepts the section is enough: if only "EPUB" is excluded,
    // epubOk is false and kindleOk true, so this test passes. With one on, that one decides; with
    // neither, the test passes.
    const bool formatOk = epub && kindle ? (epubOk || kindleOk) : epub ? epubOk : kindle ? kindleOk : true;
    return filter.Matches() && !excluded && formatOk;
}

// Every document of the project by id, the first in tree order where ids repeat, as the project's own
// lookup answers: a lookup per reference walked the whole tree each time.
void IndexDocuments(tsDocument* document, std::unordered_map<int, tsDocument*>& byId)
{
    if (!document)
        return;
    // emplace leaves an existing entry alone, and a parent is entered before its children, which
    // is what lets the first document in tree order win.
    byId.emplace(document->GetId(), document);
    for (tsDocument* child : document->GetChildren())
        IndexDocuments(child, byId);
}

} // namespace

// A null configuration is allowed and means that no reference is skipped as being outside the
// book.
int ReportMissingBookmarks(const qbBookmarkRegistry& registry, qbProject& project,
                           const qbBuildConfiguration* configuration)
{
    int count = 0;
    std::unordered_map<int, tsDocument*> byId;
    if (!registry.GetReferences().empty())
        IndexDocuments(project.GetProjectRoot(), byId);
    auto find = [&byId](int id) -> tsDocument* {
        // The id -1 stands for no document and is never looked up.
        const auto found = id == -1 ? byId.end() : byId.find(id);
        return found == byId.end() ? nullptr : found->second;
    };
    for (const qbBookmarkReference& reference : registry.GetReferences()) {
        tsDocument* source = find(reference.sourceId);
        // A target that exists but is not a qbRichTextScrap becomes null here, so it is reported
        // like a missing document.
        auto* target = wxDynamicCast(find(reference.targetId), qbRichTextScrap);
        bool included = true;
        if (configuration && target && !source && target->GetSectionProperties())
            included = IsInBook(*configuration, *target->GetSectionProperties());
        // A reference without a bookmark name points at the document itself and is satisfied once
        // the target is found.
        if (target &&
            (reference.bookmark.empty() || registry.HasBookmark(reference.targetId, reference.bookmark)))
            continue;
        if (!included)
            continue;

        // Without a source document the reference's text helps to locate it: bookmark "intro" with
        // text "Start" is shown as "intro (Start)".
        wxString shown = reference.bookmark.empty() ? reference.text
                         : !source                  ? reference.bookmark + " (" + reference.text + ")"
                                                    : reference.bookmark;
        // The space belongs to the name because the patterns say "bookmark%s"; with nothing to
        // show, the sentence still reads "bookmark was not found".
        if (!shown.empty())
            shown = " " + shown;
        // wxTRANSLATE only marks the literal for the catalogue, so the pattern stays untranslated
        // and can be filled in both languages below.
        const char* pattern =
            source && target
                ? wxTRANSLATE("bookmark%s was not found. The source document was %s, and the target "
                              "document was %s.")
            : source ? wxTRANSLATE("bookmark%s was not found. The source document was %s.")
            : target ? wxTRANSLATE("bookmark%s was not found (referenced by the navigation map). The "
                                   "target document was %s.")
                     : wxTRANSLATE("bookmark%s was not found (referenced by the navigation map).");
        // The branches follow the same order as the choice of pattern, so the arguments match its
        // %s places in number and order; change both together.
        auto fill = [&](const wxString& format) {
            if (source && target)
                return wxString::Format(format, shown, source->GetTitle(), target->GetTitle());
            if (source)
                return wxString::Format(format, shown, source->GetTitle());
            if (target)
                return wxString::Format(format, shown, target->GetTitle());
            return wxString::Format(format, shown);
        };
        ebEpubError message(ebEpubError::Error, wxString());
        message.SetText(fill(wxGetTranslation(pattern)), fill(pattern));
        message.SetSource(ebEpubError::SourceProgram);
        message.FormatPrefix("Quobe");
        message.SetDocumentId(reference.sourceId);
        message.SetPosition(reference.location);
        if (!source)
            message.AddLink(MakeProjectPropertiesLink("Indexes"));
        if (target)
            message.AddLink(MakeShowDocumentLink(&project, reference.targetId));
        message.AddLink(MakeCommandLink(kRebuildContentsCommand, _("Rebuild Table of Contents")));
        message.AddLink(MakeHelpTopicLink(_("Working with bookmarks"), kBookmarksHelpTopic));
        message.AddLink(MakeHelpTopicLink(_("Building a table of contents"), kContentsHelpTopic));
        project.AddBuildMessage(message);
        // Repeated references to one missing bookmark each add a message and are each counted.
        ++count;
    }
    return count;
}
