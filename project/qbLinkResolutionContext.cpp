/*
 * Finds, rewrites and reports links between documents, whose internal form is "doc:" followed by a
 * document id and perhaps a bookmark. The context's target map serves two jobs, each with a
 * collecting step that must be finished before the next begins. For file-style links, names and
 * bookmarks are registered first and ResolveLinks then looks them up. For cleaning,
 * AddReferencedTargets gathers the "id,bookmark" pairs in use and StripUnusedBookmarks removes
 * anchors not among them. The free functions need no context and work on links already in "doc:"
 * form.
 */
#include "project/qbLinkResolutionContext.h"

#include "project/ebNavMap.h"
#include "richtextutils/BufferWalkers.h"
#include "richtextutils/wxRichTextBufferObjectInfo.h"
#include "richtextutils/wxRichTextLinkSpec.h"
#include "richtextutils/wxRichTextObjectIterator.h"

#include <wx/richtext/richtextbuffer.h>

#include <functional>

namespace {

// Visits the inline objects of the container in document order, going into the content of special
// objects (notes, text boxes); a pass over such content that changed something is stored back.
// Answers the sum of the visitor's counts.
// Collecting walks pass changes false: nested content they only read is not stored again.
int WalkObjects(wxRichTextParagraphLayoutBox& container, const std::function<int(wxRichTextObject*)>& visit,
                const std::function<int(wxRichTextParagraphLayoutBox&)>& recurse, bool changes = true)
{
    int count = 0;
    wxRichTextObjectIterator it;
    if (!it.Init(&container, wxRichTextObjectIterator::Descend))
        return 0;
    for (it.FirstObject(); it.IsInlineObject(); it.NextObject()) {
        wxRichTextObject* object = it.GetObject();
        count += visit(object);
        if (recurse) {
            int inner = 0;
            VisitSpecialObjectContent(object, [&](wxRichTextParagraphLayoutBox& content) {
                inner = recurse(content);
                // The count doubles as the change flag: a visitor that edits nested content but
                // reports 0 loses the edit, because the content is then not stored back.
                return changes && inner > 0;
            });
            count += inner;
        }
    }
    return count;
}

// The scheme may stand anywhere in the target, not just at its start.
bool IsExternalTarget(const wxString& target)
{
    return target.Contains("http://") || target.Contains("https://") || target.Contains("ftp://") ||
           target.Contains("mailto:");
}

// This property tells footnotes, bookmark objects and "ref" markers apart in the walks below.
wxString ObjectName(wxRichTextObject* object)
{
    return object->GetProperties().GetPropertyString("object-name");
}

// Writes the link back; an object whose link text is now empty has no link any more.
void StoreLink(wxRichTextObject* object, const wxRichTextLinkSpec& link)
{
    const wxString text = link.Format();
    SetObjectURL(object, text);
    // Clearing the text alone can leave the URL flag set on an empty string, and HasURL would
    // still answer true. An object with a "URL" property is left as it is.
    if (text.empty() && !object->GetProperties().HasProperty("URL")) {
        wxRichTextAttr attributes = object->GetAttributes();
        if (attributes.HasURL() && attributes.GetURL().empty()) {
            attributes.RemoveFlag(wxTEXT_ATTR_URL);
            object->SetAttributes(attributes);
        }
    }
}

// The last "#" that is not the "#" of a character reference ("&#38;"); wxNOT_FOUND when none.
int FindAnchorSeparator(const wxString& target)
{
    // Searches from the right: "a&#38;b.htm#top" gives 11, while "a&#38;b.htm" gives wxNOT_FOUND
    // because its only "#" follows "&". A "#" at position 0 has nothing before it and counts as a
    // separator.
    for (int i = static_cast<int>(target.length()) - 1; i >= 0; --i)
        if (target[i] == '#' && !(i > 0 && target[i - 1] == '&'))
            return i;
    return wxNOT_FOUND;
}

wxString FileNamePart(const wxString& path)
{
    // Either kind of slash ends the folder part: "text/ch1.htm" has its slash at 4 and gives
    // "ch1.htm". A failed search becomes -1 in the int, which is wxNOT_FOUND.
    const int slash = path.find_last_of("/\\");
    return slash == wxNOT_FOUND ? path : path.Mid(slash + 1);
}

// For "doc:12,intro" the part handed on is "12,intro". The bookmark is cleared first so that a
// caller's old value cannot survive; when the prefix is missing, both outputs stay untouched.
bool ParseDocLink(const wxString& target, long& id, wxString& bookmark)
{
    if (!target.StartsWith("doc:"))
        return false;
    bookmark.clear();
    return ParseDocumentLinkTarget(target.AfterFirst(':'), id, bookmark);
}

} // namespace

qbLinkResolutionContext::qbLinkResolutionContext() : m_targets(100), m_bookmarkFiles(100) {}

// Since -1 means "no entry", it cannot serve as a document id in the map.
int qbLinkResolutionContext::FindTarget(const wxString& key) const
{
    const auto found = m_targets.find(key);
    return found == m_targets.end() ? -1 : found->second;
}

void qbLinkResolutionContext::Clear()
{
    m_targets.clear();
    m_bookmarkFiles.clear();
}

// The key joins id and bookmark with "+", so 12 and "intro" become "12+intro". A later call for
// the same pair replaces the file name.
void qbLinkResolutionContext::SetBookmarkFileName(long documentId, const wxString& bookmark,
                                                  const wxString& fileName)
{
    m_bookmarkFiles[wxString::Format("%ld+%s", documentId, bookmark)] = fileName;
}

// An empty answer means either no entry or an entry stored with an empty file name.
wxString qbLinkResolutionContext::GetBookmarkFileName(long documentId, const wxString& bookmark) const
{
    const auto found = m_bookmarkFiles.find(wxString::Format("%ld+%s", documentId, bookmark));
    return found == m_bookmarkFiles.end() ? wxString() : found->second;
}

// Registering and resolving both go through this, so that a local "#top" link is looked up under
// the same prefix its bookmark was registered with.
wxString qbLinkResolutionContext::EffectiveName(const wxString& fileName) const
{
    if (!fileName.empty())
        return fileName;
    return m_name.empty() ? wxString("global") : m_name;
}

int qbLinkResolutionContext::AddDocumentTargets(wxRichTextParagraphLayoutBox& container,
                                                const wxString& fileName, long documentId)
{
    // A name registered twice leads to the document added last. With neither a file name nor a
    // context name, the document gets no entry of its own, only those of its bookmarks.
    if (!fileName.empty())
        m_targets[fileName] = static_cast<int>(documentId);
    else if (!m_name.empty())
        m_targets[m_name] = static_cast<int>(documentId);
    return AddBookmarkTargets(container, fileName, documentId);
}

// The result is one for the container plus one for each object found with a bookmark. It has to
// run before ResolveLinks cuts the "Id" properties, while they still carry their file part.
int qbLinkResolutionContext::AddBookmarkTargets(wxRichTextParagraphLayoutBox& container,
                                                const wxString& fileName, long documentId)
{
    const wxString name = EffectiveName(fileName);
    const int id = static_cast<int>(documentId);
    const auto visit = [&](wxRichTextObject* object) {
        const wxString bookmark = GetObjectIdOrBookmark(object);
        if (bookmark.empty())
            return 0;
        // The bare bookmark belongs to whichever document registered it first; the file-qualified
        // key below is overwritten instead, so there the last one wins.
        if (!HasTarget(bookmark))
            m_targets[bookmark] = id;
        // A bookmark that already holds "#", such as "ch1.htm#top", is qualified as it stands and
        // gets no second prefix.
        if (!bookmark.Contains("#"))
            m_targets[name + "#" + bookmark] = id;
        if (name != "global")
            m_targets["global#" + bookmark.AfterFirst('#')] = id;
        // Keeps the file name as passed, possibly empty, and not the substitute from
        // EffectiveName.
        SetBookmarkFileName(documentId, bookmark, fileName);
        return 1;
    };
    return 1 + WalkObjects(
                   container, visit,
                   [&](wxRichTextParagraphLayoutBox& content) {
                       // Takes off the one that the nested call adds for its container, so that
                       // only the outermost container is counted.
                       return AddBookmarkTargets(content, fileName, documentId) - 1;
                   },
                   false);
}

// Works object by object: shortens a qualified "Id", then points a file-style link at its
// document, then shortens the link's own bookmark. The result counts internal links even when no
// target was found, while rewritten, which may be null, counts actual changes.
int qbLinkResolutionContext::ResolveLinks(wxRichTextParagraphLayoutBox& container, const wxString& fileName,
                                          int* rewritten)
{
    const wxString name = EffectiveName(fileName);
    const auto visit = [&](wxRichTextObject* object) {
        int count = 0;
        const wxString id = object->GetProperties().GetPropertyString("Id");
        if (id.Contains("#")) {
            // "ch1.htm#top" becomes "top"; the file part is no longer needed once links name
            // documents by id.
            object->GetProperties().SetProperty("Id", id.AfterLast('#'));
            ++count;
            if (rewritten)
                ++*rewritten;
        }
        // The links inside such an object are reached by the recursion below, so its own link is
        // not looked at here.
        if (SpecialObjectHasContent(object))
            return count;
        const wxString url = GetObjectURL(object);
        if (url.empty())
            return count;
        wxRichTextLinkSpec link(url);
        const wxString target = link.GetTarget();
        // External addresses and links already in "doc:" form keep their target, so a second run
        // does not resolve a link again.
        if (!target.empty() && !IsExternalTarget(target) && !target.Contains("doc:")) {
            ++count;
            const int separator = FindAnchorSeparator(target);
            wxString filePart = separator == wxNOT_FOUND ? target : target.Left(separator);
            const wxString anchor = separator == wxNOT_FOUND ? wxString() : target.Mid(separator + 1);
            wxString key;
            // A link within the same file takes the current name: "#top" in "ch1.htm" looks up
            // "ch1.htm#top". Otherwise the folders are dropped, and "../text/ch1.htm#top" gives
            // that same key.
            if (target.StartsWith("#")) {
                key = name + target;
                filePart = name;
            } else {
                filePart = FileNamePart(filePart);
                key = separator == wxNOT_FOUND ? filePart : filePart + "#" + anchor;
            }
            int documentId = FindTarget(key);
            // An anchored link falls back to the anchor under "global#" and then to the file
            // alone. Without an anchor the key was already the file, so there is nothing further
            // to try.
            if (documentId == -1 && separator != wxNOT_FOUND) {
                documentId = FindTarget("global#" + anchor);
                if (documentId == -1)
                    documentId = FindTarget(filePart);
            }
            if (documentId != -1) {
                // The anchor is kept even when only the file was found, so the link still names
                // the place it was meant for.
                link.SetTarget("doc:" + FormatDocumentLinkTarget(documentId, anchor));
                StoreLink(object, link);
            }
        }
        // Runs for links with any kind of target, external ones included: the bookmark
        // "ch1.htm#top" becomes "top".
        if (link.GetBookmark().Contains("#")) {
            link.SetBookmark(link.GetBookmark().AfterFirst('#'));
            StoreLink(object, link);
            ++count;
        }
        // The count includes internal links left as they were; what was rewritten is told by
        // comparing the object's link with the one it had.
        if (rewritten && count > 0 && GetObjectURL(object) != url)
            ++*rewritten;
        return count;
    };
    return WalkObjects(container, visit, [&](wxRichTextParagraphLayoutBox& content) {
        const int inner = ResolveLinks(content, fileName, rewritten);
        // Content with anything counted is stored back into its object, changed or not.
        if (rewritten && inner > 0)
            ++*rewritten;
        return inner;
    });
}

// Records what links and footnotes point to, as keys like "12,intro", the form
// StripUnusedBookmarks asks for. Links without a bookmark add nothing, since they refer to no
// anchor.
int qbLinkResolutionContext::AddReferencedTargets(wxRichTextParagraphLayoutBox& container, long documentId,
                                                  int value)
{
    const auto visit = [&](wxRichTextObject* object) {
        int count = 0;
        const wxRichTextLinkSpec link(GetObjectURL(object));
        long id = 0;
        wxString bookmark;
        if (ParseDocLink(link.GetTarget(), id, bookmark) && !bookmark.empty()) {
            const wxString key = link.GetTarget().AfterFirst(':');
            if (!HasTarget(key)) {
                m_targets[key] = value;
                ++count;
            }
        }
        // A footnote names its other end in properties instead of a link, so without this step
        // that anchor would look unused and be stripped.
        if (ObjectName(object) == "footnote") {
            const wxString noteDocument = object->GetProperties().GetPropertyString("DocId2");
            if (!noteDocument.empty()) {
                m_targets[noteDocument + "," + object->GetProperties().GetPropertyString("Bookmark2")] =
                    value;
                ++count;
            }
        }
        return count;
    };
    return WalkObjects(
        container, visit,
        [&](wxRichTextParagraphLayoutBox& content) {
            return AddReferencedTargets(content, documentId, value);
        },
        false);
}

// Run AddReferencedTargets over all documents that may link here first: an anchor whose
// "id,bookmark" key is absent from the map is removed, so an empty map keeps only bookmark objects
// and "ref" markers.
int qbLinkResolutionContext::StripUnusedBookmarks(wxRichTextParagraphLayoutBox& container, long documentId)
{
    const auto referenced = [&](const wxString& name) {
        return HasTarget(wxString::Format("%ld,%s", documentId, name));
    };
    int count = 0;
    // Paragraph identifiers first, so that each paragraph is looked at once.
    wxRichTextObjectIterator paragraphs;
    if (paragraphs.Init(&container, wxRichTextObjectIterator::Descend)) {
        for (paragraphs.FirstParagraph(); paragraphs.IsParagraph(); paragraphs.NextParagraph()) {
            wxRichTextParagraph* paragraph = paragraphs.GetParagraph();
            const wxString id = paragraph->GetProperties().GetPropertyString("Id");
            if (!id.empty() && !referenced(id)) {
                paragraph->GetProperties().Remove("Id");
                ++count;
            }
        }
    }
    const auto visit = [&](wxRichTextObject* object) {
        const wxString objectName = ObjectName(object);
        // Bookmark objects and element markers are the author's anchors: they stay.
        if (objectName == "bookmark" || objectName == "ref")
            return 0;
        wxRichTextLinkSpec link(GetObjectURL(object));
        if (link.GetBookmark().empty() || referenced(link.GetBookmark()))
            return 0;
        // Only the bookmark goes; a target in the same link stays. If nothing is left, StoreLink
        // takes the link off the object.
        link.SetBookmark(wxString());
        StoreLink(object, link);
        return 1;
    };
    // Paragraph removals are part of the result, so nested content where only an "Id" was removed
    // is still stored back.
    return count + WalkObjects(container, visit, [&](wxRichTextParagraphLayoutBox& content) {
               return StripUnusedBookmarks(content, documentId);
           });
}

// The arrays run in parallel: oldIds[i] becomes newIds[i], and the first match wins for a repeated
// id. With old {3, 5} and new {5, 9}, a link to 3 becomes 5 and not 9, because the new id is not
// looked up again. Ids without a partner in newIds are left alone.
int RemapDocumentLinks(wxRichTextParagraphLayoutBox& container, const wxArrayLong& oldIds,
                       const wxArrayLong& newIds)
{
    const auto visit = [&](wxRichTextObject* object) {
        wxRichTextLinkSpec link(GetObjectURL(object));
        long id = 0;
        wxString bookmark;
        if (!ParseDocLink(link.GetTarget(), id, bookmark))
            return 0;
        const int index = oldIds.Index(id);
        if (index == wxNOT_FOUND || static_cast<size_t>(index) >= newIds.GetCount())
            return 0;
        link.SetTarget("doc:" + FormatDocumentLinkTarget(newIds[index], bookmark));
        StoreLink(object, link);
        return 1;
    };
    return WalkObjects(container, visit, [&](wxRichTextParagraphLayoutBox& content) {
        return RemapDocumentLinks(content, oldIds, newIds);
    });
}

int RetargetDocumentLinks(wxRichTextParagraphLayoutBox& container, const wxArrayString& movedBookmarks,
                          long oldDocumentId, long newDocumentId, bool startMoved)
{
    const auto visit = [&](wxRichTextObject* object) {
        wxRichTextLinkSpec link(GetObjectURL(object));
        long id = 0;
        wxString bookmark;
        if (!ParseDocLink(link.GetTarget(), id, bookmark) || id != oldDocumentId)
            return 0;
        // Decides what to skip. With "b" moved from document 4 to 9, "doc:4,b" is changed and
        // "doc:4,a" is not; plain "doc:4" means the document's start and follows only when
        // startMoved is true.
        if (bookmark.empty() ? !startMoved : movedBookmarks.Index(bookmark) == wxNOT_FOUND)
            return 0;
        link.SetTarget("doc:" + FormatDocumentLinkTarget(newDocumentId, bookmark));
        StoreLink(object, link);
        return 1;
    };
    return WalkObjects(container, visit, [&](wxRichTextParagraphLayoutBox& content) {
        return RetargetDocumentLinks(content, movedBookmarks, oldDocumentId, newDocumentId, startMoved);
    });
}

// Collects first and visits afterwards, so the visitor must not delete objects still waiting in
// the list. Nothing is stored here after the call: a visitor that changes the link has to write it
// back itself.
void VisitDocumentLinks(wxRichTextParagraphLayoutBox* container, const qbDocumentLinkVisit& visit)
{
    wxArrayString targets;
    wxArrayString texts;
    wxRichTextObjectPtrArray objects;
    CollectLinkTargets(container, targets, texts, false, &objects);
    for (size_t i = 0; i < targets.GetCount() && i < objects.GetCount(); ++i) {
        if (!targets[i].StartsWith("doc:") || !objects[i])
            continue;
        wxRichTextLinkSpec link(GetObjectURL(objects[i]));
        // The link is read afresh from the object; if its target no longer matches the collected
        // one, for instance because an earlier visit changed it, the entry is passed over.
        if (link.GetTarget() != targets[i])
            continue;
        long id = 0;
        wxString bookmark;
        // A "doc:" target that cannot be parsed is still reported, with parsed false, so the
        // visitor must check that before using the id or bookmark.
        const bool parsed = ParseDocumentLinkTarget(targets[i].AfterFirst(':'), id, bookmark);
        visit(objects[i], link, targets[i], parsed, id, bookmark);
    }
}
