#pragma once

// An in-memory cache of small encoded pictures, each filed under a name (a file name, or any key the
// owner chooses), so that pictures are not made again while the owner lives.

#include "foundation/wxImageBlock.h"

#include <wx/longlong.h>
#include <wx/object.h>
#include <wx/stream.h>
#include <wx/string.h>

#include <memory>
#include <vector>

// Reads an image block record into the block. Unlike the block's own reader it tells an empty
// picture (a count of 0, which is sound) from a count the data does not hold (false).
bool ReadImageBlockRecord(wxInputStream& stream, wxDataInputStream& data, wxImageBlock& block);

class wxImageCacheItem : public wxObject
{
public:
    wxImageCacheItem() = default;

    wxImageBlock& GetImageBlock() { return m_image; }
    const wxImageBlock& GetImageBlock() const { return m_image; }
    void SetImageBlock(const wxImageBlock& block) { m_image = block; }
    const wxString& GetFilename() const { return m_filename; }
    void SetFilename(const wxString& filename) { m_filename = filename; }
    // Seconds since 1970; -1 when unknown.
    wxInt64 GetTime() const { return m_time; }
    void SetTime(wxInt64 time) { m_time = time; }

private:
    wxImageBlock m_image;
    wxString m_filename;
    wxInt64 m_time = -1;
};

class wxImageCache : public wxObject
{
public:
    wxImageCache() = default;
    wxImageCache(const wxImageCache&) = delete;
    wxImageCache& operator=(const wxImageCache&) = delete;

    // The entry whose name equals the name, letter case ignored; null for none.
    wxImageCacheItem* Find(const wxString& name) const;
    // Takes the entry and appends it; false, deleting it, while the cache is switched off.
    bool Add(wxImageCacheItem* item);
    // Deletes the entry; false when it is not one of the cache's.
    bool Delete(wxImageCacheItem* item);
    void Clear();

    size_t GetCount() const { return m_items.size(); }
    wxImageCacheItem* GetItem(size_t index) const
    {
        return index < m_items.size() ? m_items[index].get() : nullptr;
    }

    bool IsEnabled() const { return m_enabled; }
    void Enable(bool enable) { m_enabled = enable; }
    bool IsChanged() const { return m_changed; }
    void SetChanged(bool changed) { m_changed = changed; }

    // int32 count, then per entry the name (counted UTF-8), the time (int64) and the image block.
    bool Write(wxOutputStream& stream) const;
    // Replaces the entries. A damaged or truncated stream leaves the cache empty and answers false.
    bool Read(wxInputStream& stream);

private:
    std::vector<std::unique_ptr<wxImageCacheItem>> m_items;
    bool m_enabled = true;
    bool m_changed = false;
};
