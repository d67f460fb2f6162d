#pragma once

// Links between the documents of a project are kept as "doc:" + document id, optionally "," and a
// bookmark name. The context is the lookup that turns the file-relative links of imported pages
// (file, file#anchor, #anchor) into that form, and records which generated file holds each
// bookmark of a build. The walks below change the links of one container at a time and answer how
// many changes (or, for the collecting ones, new entries) they made; the caller stores a changed
// container back into its document.

#include <wx/arrstr.h>
#include <wx/dynarray.h>
#include <wx/hashmap.h>
#include <wx/string.h>

#include <functional>

class wxRichTextLinkSpec;
class wxRichTextObject;
class wxRichTextParagraphLayoutBox;

WX_DECLARE_STRING_HASH_MAP(int, qbLinkTargetMap);
WX_DECLARE_STRING_HASH_MAP(wxString, qbBookmarkFileMap);

class qbLinkResolutionContext
{
public:
    qbLinkResolutionContext();

    // The document id the key resolves to; -1 when the key is unknown.
    int FindTarget(const wxString& key) const;
    // Empties both maps; the name stays.
    void Clear();

    void SetBookmarkFileName(long documentId, const wxString& bookmark, const wxString& fileName);
    // Empty when no file was recorded for the bookmark.
    wxString GetBookmarkFileName(long documentId, const wxString& bookmark) const;

    // Registers the document under its file name (or the context's name) and then its bookmarks.
    int AddDocumentTargets(wxRichTextParagraphLayoutBox& container, const wxString& fileName,
                           long documentId);
    int AddBookmarkTargets(wxRichTextParagraphLayoutBox& container, const wxString& fileName,
                           long documentId);
    // Rewrites file-relative links that resolve into "doc:" links; external and "doc:" links are
    // left alone. Identifiers and bookmarks that carry a file part ("ch1.html#p3") lose it.
    // Answers the identifiers and internal links met, resolved or not; rewritten, when given, is
    // raised by the objects whose identifier or link now differs from what it was.
    int ResolveLinks(wxRichTextParagraphLayoutBox& container, const wxString& fileName,
                     int* rewritten = nullptr);
    // Records the "id,bookmark" targets the container's links and note references point at, each
    // with the value; the number of keys added.
    int AddReferencedTargets(wxRichTextParagraphLayoutBox& container, long documentId, int value);
    // Removes the paragraph identifiers and link bookmarks of the document that no recorded target
    // names; bookmark objects stay. The number removed.
    int StripUnusedBookmarks(wxRichTextParagraphLayoutBox& container, long documentId);

    const qbLinkTargetMap& GetTargets() const { return m_targets; }
    const qbBookmarkFileMap& GetBookmarkFiles() const { return m_bookmarkFiles; }
    void SetTarget(const wxString& key, int documentId) { m_targets[key] = documentId; }
    bool HasTarget(const wxString& key) const { return m_targets.find(key) != m_targets.end(); }

    // Used for documents without a file name.
    const wxString& GetName() const { return m_name; }
    void SetName(const wxString& name) { m_name = name; }

    // An import registers targets and resolves links only while this is on (on at construction).
    bool IsCollecting() const { return m_collecting; }
    void SetCollecting(bool collecting) { m_collecting = collecting; }

private:
    wxString EffectiveName(const wxString& fileName) const;

    qbLinkTargetMap m_targets;
    qbBookmarkFileMap m_bookmarkFiles;
    wxString m_name;
    bool m_collecting = true;
};

// A copied or imported set of documents got new ids: links to an old id of the list now name the
// new id at the same position. The number of links rewritten.
int RemapDocumentLinks(wxRichTextParagraphLayoutBox& container, const wxArrayLong& oldIds,
                       const wxArrayLong& newIds);
// Bookmarks moved from one document to another (split or join): links to the moved bookmarks now
// name the new one, and so do links to the old document as a whole unless its start stayed where it
// was (a split); links to its other bookmarks stay.
int RetargetDocumentLinks(wxRichTextParagraphLayoutBox& container, const wxArrayString& movedBookmarks,
                          long oldDocumentId, long newDocumentId, bool startMoved = true);

// Calls the visit for every link of the container to a document of the project: an object whose
// own link's target is "doc:" and a document target. parsed is false when the target names no
// document id; the visit may change the link and store it on the object.
using qbDocumentLinkVisit = std::function<void(wxRichTextObject* object, wxRichTextLinkSpec& link,
                                               const wxString& target, bool parsed, long id, wxString& bookmark)>;
void VisitDocumentLinks(wxRichTextParagraphLayoutBox* container, const qbDocumentLinkVisit& visit);
