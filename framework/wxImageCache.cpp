/*
 * Keeps pictures in memory under names and carries the whole set to and from a binary stream. Add
 * takes ownership, while Find lends a raw pointer that dies with its entry on Delete, Clear or
 * Read. Write and Read must stay in step field by field, since entries are read back by position
 * alone. Add, Delete and a Clear that drops entries set the changed flag, and a completed Read
 * resets it.
 */
#include "framework/wxImageCache.h"

#include "foundation/BoundedRead.h"
#include "foundation/RecordEncoding.h"

#include <wx/datstrm.h>

#include <algorithm>

bool ReadImageBlockRecord(wxInputStream& stream, wxDataInputStream& data, wxImageBlock& block)
{
    wxUint32 type = 0;
    wxUint32 count = 0;
    if (!ReadRecordUInt32(data, type) || !ReadRecordUInt32(data, count))
        return false;
    std::vector<unsigned char> bytes;
    if (count > 0 && !ReadBoundedBytes(stream, count, bytes))
        return false;
    // The block is changed only after all the bytes have arrived, so a failed read leaves its old
    // picture; a count of 0 empties it but still sets the type.
    block.Clear();
    if (count > 0)
        block.SetData(bytes.data(), bytes.size());
    block.SetImageType(static_cast<wxInt32>(type));
    return true;
}

wxImageCacheItem* wxImageCache::Find(const wxString& name) const
{
    for (const auto& item : m_items) {
        if (item->GetFilename().CmpNoCase(name) == 0)
            return item.get();
    }
    return nullptr;
}

bool wxImageCache::Add(wxImageCacheItem* item)
{
    // Ownership is taken before the checks, so a refused entry is deleted on return and the caller
    // must not use it again.
    std::unique_ptr<wxImageCacheItem> owned(item);
    if (!item || !m_enabled)
        return false;
    m_items.push_back(std::move(owned));
    m_changed = true;
    return true;
}

bool wxImageCache::Delete(wxImageCacheItem* item)
{
    // Compares addresses only, so a pointer that is not one of the cache's entries is not
    // dereferenced.
    const auto found =
        std::find_if(m_items.begin(), m_items.end(),
                     [item](const std::unique_ptr<wxImageCacheItem>& each) { return each.get() == item; });
    if (found == m_items.end())
        return false;
    m_items.erase(found);
    m_changed = true;
    return true;
}

void wxImageCache::Clear()
{
    if (!m_items.empty())
        m_changed = true;
    m_items.clear();
}

bool wxImageCache::Write(wxOutputStream& stream) const
{
    wxDataOutputStream data(stream, wxConvUTF8);
    data.Write32(static_cast<wxUint32>(m_items.size()));
    for (const auto& item : m_items) {
        WriteRecordString(data, item->GetFilename(), wxConvUTF8);
        data.Write64(static_cast<wxUint64>(item->GetTime()));
        item->GetImageBlock().WriteBlock(stream, data);
    }
    return stream.IsOk();
}

bool wxImageCache::Read(wxInputStream& stream)
{
    m_items.clear();
    wxDataInputStream data(stream, wxConvUTF8);
    wxInt32 count = 0;
    if (!ReadRecordInt32(data, count) || count < 0)
        return false;
    // One entry at a time: a count larger than the data fails on reading and allocates nothing.
    for (wxInt32 i = 0; i < count; ++i) {
        auto item = std::make_unique<wxImageCacheItem>();
        wxString name;
        wxInt64 time = -1;
        if (!ReadRecordString(data, name, wxConvUTF8) || !ReadRecordInt64(data, time)) {
            m_items.clear();
            return false;
        }
        item->SetFilename(name);
        item->SetTime(time);
        if (!ReadImageBlockRecord(stream, data, item->GetImageBlock())) {
            m_items.clear();
            return false;
        }
        m_items.push_back(std::move(item));
    }
    m_changed = false;
    return true;
}
