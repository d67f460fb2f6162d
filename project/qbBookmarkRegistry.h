#pragma once

// What one compile learns about bookmarks: which exist in which document, which the program
// placed itself, which moved with their footnote to another document, and every reference to a
// bookmark from a link or the navigation map. Emptied when a compile starts; read at its end to
// report the references whose bookmark does not exist.

#include <wx/hashmap.h>
#include <wx/string.h>

#include <vector>

struct qbBookmarkReference
{
    // -1: the navigation map refers to it.
    int sourceId = -1;
    int targetId = -1;
    wxString bookmark;
    // Where the reference sits in its source; -1 for none.
    int location = -1;
    // The navigation map entry's text; empty otherwise.
    wxString text;
};

class qbBookmarkRegistry
{
public:
    qbBookmarkRegistry();

    // False when the bookmark was registered before as an ordinary bookmark (a duplicate).
    bool RegisterBookmark(long documentId, const wxString& name, bool generated);
    // False, storing nothing, for an empty name.
    bool RegisterMovedBookmark(long formerId, long newId, const wxString& name);
    // The document now holding the bookmark; -1 when it did not move.
    long FindMovedBookmark(long documentId, const wxString& name) const;
    void AddReference(int sourceId, int targetId, int location, const wxString& bookmark,
                      const wxString& text);

    bool HasBookmark(long documentId, const wxString& name) const;
    const std::vector<qbBookmarkReference>& GetReferences() const { return m_references; }
    void Clear();

    static wxString BookmarkKey(long documentId, const wxString& name);

private:
    wxStringToStringHashMap m_all;
    wxStringToStringHashMap m_generated;
    wxStringToStringHashMap m_moved;
    std::vector<qbBookmarkReference> m_references;
};
