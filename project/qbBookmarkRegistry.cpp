/*
 * Records bookmarks in string maps keyed by document id and name joined into one text, and
 * references in a plain list. Registering and looking up must build the key through the same
 * function, or an entry is never found again.
 */
#include "project/qbBookmarkRegistry.h"

namespace {

const size_t kBuckets = 100;

wxString MovedKey(long documentId, const wxString& name)
{
    return wxString::Format("%ld+%s", documentId, name);
}

} // namespace

qbBookmarkRegistry::qbBookmarkRegistry() : m_all(kBuckets), m_generated(kBuckets), m_moved(kBuckets) {}

wxString qbBookmarkRegistry::BookmarkKey(long documentId, const wxString& name)
{
    return wxString::Format("%ld|%s", documentId, name);
}

// The first registration decides the outcome of later ones: a repeat returns true if the name was
// first registered as generated, otherwise false. A repeat changes neither map, whatever its own
// generated flag says.
bool qbBookmarkRegistry::RegisterBookmark(long documentId, const wxString& name, bool generated)
{
    const wxString key = BookmarkKey(documentId, name);
    if (m_all.count(key))
        return m_generated.count(key) > 0;
    m_all[key] = name;
    if (generated)
        m_generated[key] = name;
    return true;
}

bool qbBookmarkRegistry::RegisterMovedBookmark(long formerId, long newId, const wxString& name)
{
    if (name.empty())
        return false;
    m_moved[MovedKey(formerId, name)] = wxString::Format("%ld", newId);
    return true;
}

long qbBookmarkRegistry::FindMovedBookmark(long documentId, const wxString& name) const
{
    if (name.empty())
        return -1;
    // The new id is stored as decimal text because the map holds only strings, so it is parsed
    // back here.
    auto found = m_moved.find(MovedKey(documentId, name));
    long id = -1;
    if (found == m_moved.end() || !found->second.ToLong(&id))
        return -1;
    return id;
}

void qbBookmarkRegistry::AddReference(int sourceId, int targetId, int location, const wxString& bookmark,
                                      const wxString& text)
{
    m_references.push_back({sourceId, targetId, bookmark, location, text});
}

bool qbBookmarkRegistry::HasBookmark(long documentId, const wxString& name) const
{
    return m_all.find(BookmarkKey(documentId, name)) != m_all.end();
}

void qbBookmarkRegistry::Clear()
{
    m_all.clear();
    m_generated.clear();
    m_moved.clear();
    m_references.clear();
}
