/*
 * Keeps an ordered list of extension, media type and category rows, and a pointer to the table
 * that is current. Lookups walk the list from the front, so the order of rows decides between
 * duplicates. SetDefaults refills the list from the built-in rows; Load does the same and then
 * lays the groups of a wxFileConfig file over them, while Save writes one group per extension.
 */
#include "foundation/wxMimeTypeDB.h"

#include <wx/fileconf.h>
#include <wx/filename.h>

namespace {

// Returns a reference so that Set and the destructor change the same pointer that Get reads. The
// table is not owned: whoever made it deletes it.
wxMimeTypeDB*& Current()
{
    static wxMimeTypeDB* table = nullptr;
    return table;
}

struct DefaultItem
{
    const char* extension;
    const char* mimeType;
    const char* category;
};

// Kept as they have always been, including the odd ones ("image/jpg", the audio type under Video):
// stored tables and books made with them rely on these values.
const DefaultItem kDefaults[] = {
    {"mp3", "audio/mpeg", "Audio"},
    {"wma", "audio/x-ms-wma", "Audio"},
    {"ogg", "audio/ogg", "Audio"},
    {"wav", "audio/vnd.wave", "Audio"},
    {"aiff", "audio/x-aiff", "Audio"},
    {"aac", "audio/aac", "Audio"},
    {"m4a", "audio/m4a", "Audio"},
    {"mp4", "audio/mp4", "Video"},
    {"webm", "video/webm", "Video"},
    {"ttf", "application/vnd.ms-opentype", "Font"},
    {"otf", "application/vnd.ms-opentype", "Font"},
    {"woff", "application/font-woff", "Font"},
    {"woff2", "application/font-woff2", "Font"},
    {"ttf", "font/ttf", "Font"},
    {"otf", "font/otf", "Font"},
    {"woff", "font/woff", "Font"},
    {"woff2", "font/woff2", "Font"},
    {"txt", "text/plain", "Book"},
    {"text", "text/plain", "Book"},
    {"markdown", "text/markdown", "Book"},
    {"md", "text/markdown", "Book"},
    {"mdown", "text/markdown", "Book"},
    {"mkdn", "text/markdown", "Book"},
    {"mdtext", "text/markdown", "Book"},
    {"pdf", "application/pdf", "Book"},
    {"zip", "application/zip", "Other"},
    {"textpack", "application/zip", "Other"},
    {"htm", "text/html", "Source"},
    {"html", "text/html", "Source"},
    {"xhtml", "application/xhtml+xml", "Source"},
    {"xml", "text/xml", "Source"},
    {"js", "application/x-javascript", "Source"},
    {"javascript", "application/x-javascript", "Source"},
    {"css", "text/css", "Source"},
    {"smil", "application/smil+xml", "Source"},
    {"pls", "application/pls+xml", "Source"},
    {"ssml", "application/ssml+xml", "Source"},
    {"sapi", "application/sapi+xml", "Source"},
    {"vtt", "text/vtt", "Source"},
    {"jpg", "image/jpeg", "Image"},
    {"jpeg", "image/jpg", "Image"},
    {"png", "image/png", "Image"},
    {"gif", "image/gif", "Image"},
    {"svg", "image/svg+xml", "Image"},
    {"tiff", "image/tiff", "Image"},
    {"tif", "image/tiff", "Image"},
    {"bmp", "image/bmp", "Image"},
    {"xpm", "image/x-xpixmap", "Image"},
    {"mpg", "video/mpeg", "Video"},
    {"mpeg", "video/mpeg", "Video"},
    {"mp4", "video/mp4", "Video"},
    {"m4v", "video/mpeg4", "Video"},
    {"mov", "video/quicktime", "Video"},
    {"wmv", "video/x-ms-wmv", "Video"},
    {"avi", "video/x-msvideo", "Video"},
};

// A group name must not be taken for a path: its separators would make nested groups, and ".."
// would climb out of the group.
bool UsableAsGroup(const wxString& extension)
{
    return !extension.empty() && !extension.Contains("/") && extension != "." && extension != "..";
}

} // namespace

wxMimeTypeDB::~wxMimeTypeDB()
{
    // Another table may have become current in the meantime, and that one must stay.
    if (Current() == this)
        Current() = nullptr;
}

wxMimeTypeDB* wxMimeTypeDB::Get()
{
    return Current();
}

void wxMimeTypeDB::Set(wxMimeTypeDB* table)
{
    Current() = table;
}

wxMimeTypeItem* wxMimeTypeDB::FindByMimeType(const wxString& mimeType) const
{
    if (mimeType.empty())
        return nullptr;
    for (const auto& item : m_items)
        if (item->GetMimeType().IsSameAs(mimeType, false))
            return item.get();
    return nullptr;
}

wxMimeTypeItem* wxMimeTypeDB::FindByExtension(const wxString& extension) const
{
    if (extension.empty())
        return nullptr;
    // The first match wins: among the built-in rows "mp4" gives audio/mp4, because that row stands
    // before the video/mp4 one. The item stays owned by the table, and since each is allocated
    // separately, adding rows doesn't move it.
    for (const auto& item : m_items)
        if (item->GetExtension().IsSameAs(extension, false))
            return item.get();
    return nullptr;
}

void wxMimeTypeDB::Add(const wxString& extension, const wxString& mimeType, const wxString& category)
{
    // Duplicates are accepted on purpose of the built-in list, which has two rows each for
    // extensions such as "ttf" and "mp4".
    m_items.push_back(std::make_unique<wxMimeTypeItem>(extension, mimeType, category));
}

void wxMimeTypeDB::AddItem(const wxMimeTypeItem& item)
{
    m_items.push_back(std::make_unique<wxMimeTypeItem>(item));
}

bool wxMimeTypeDB::Delete(size_t index)
{
    // Later rows move down by one, so indexes held for them have to be adjusted.
    if (index < m_items.size())
        m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(index));
    return true;
}

void wxMimeTypeDB::Clear()
{
    m_items.clear();
}

void wxMimeTypeDB::SetDefaults()
{
    Clear();
    for (const DefaultItem& item : kDefaults)
        Add(item.extension, item.mimeType, item.category);
}

bool wxMimeTypeDB::Save(const wxString& path)
{
    // wxFileConfig reads an existing file and keeps its entries, so groups of rows deleted from
    // the table would otherwise come back.
    if (wxFileName::FileExists(path))
        wxRemoveFile(path);
    wxFileConfig config(wxEmptyString, wxEmptyString, path, wxEmptyString, wxCONFIG_USE_LOCAL_FILE);
    for (const auto& item : m_items) {
        if (!UsableAsGroup(item->GetExtension()))
            continue;
        // The leading slash makes the path absolute. Both built-in "mp4" rows write to the group
        // "/mp4", where video/mp4 remains as the later value.
        config.Write("/" + item->GetExtension() + "/MimeType", item->GetMimeType());
        config.Write("/" + item->GetExtension() + "/Category", item->GetCategory());
    }
    config.Flush();
    return true;
}

bool wxMimeTypeDB::Load(const wxString& path)
{
    if (!wxFileName::FileExists(path))
        return false;
    SetDefaults();
    wxFileConfig config(wxEmptyString, wxEmptyString, path, wxEmptyString, wxCONFIG_USE_LOCAL_FILE);
    wxArrayString groups;
    wxString group;
    long cookie = 0;
    // The names are gathered before any value is read, so the enumeration isn't mixed with lookups
    // by path.
    for (bool more = config.GetFirstGroup(group, cookie); more; more = config.GetNextGroup(group, cookie))
        groups.Add(group);
    for (const wxString& extension : groups) {
        // A missing entry reads as empty text, which also replaces a built-in value.
        const wxString mimeType = config.Read("/" + extension + "/MimeType", wxString());
        const wxString category = config.Read("/" + extension + "/Category", wxString());
        if (wxMimeTypeItem* item = FindByExtension(extension)) {
            // The lookup ignores case, so this takes over the file's spelling: a group "MP3"
            // renames the "mp3" row.
            item->SetExtension(extension);
            item->SetMimeType(mimeType);
            item->SetCategory(category);
        } else {
            Add(extension, mimeType, category);
        }
    }
    return true;
}

void wxMimeTypeDB::GetMimeTypes(wxArrayString& types) const
{
    for (const auto& item : m_items)
        if (types.Index(item->GetMimeType(), true) == wxNOT_FOUND)
            types.Add(item->GetMimeType());
}

void wxMimeTypeDB::Copy(const wxMimeTypeDB& other)
{
    // Without this test Clear would empty the source before it is read. Otherwise the old items
    // are destroyed, so pointers to them end here, and the new ones are separate copies.
    if (&other == this)
        return;
    Clear();
    for (const auto& item : other.m_items)
        AddItem(*item);
    m_fileName = other.m_fileName;
}

