#pragma once

// The pictures of list bullets as the editor draws them, decoded once for each state of their
// media document's bytes rather than at every repaint. A picture that cannot be decoded is
// remembered too, so a damaged one is not read again on every repaint, under the same key: once the
// bytes change (stored at last, or replaced) it is read again. The cache holds at most a
// number of pictures and of pixels (the least recently drawn go first), so a project of many or
// large bullet pictures cannot make it grow without end.

#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/string.h>

#include <cstddef>
#include <functional>
#include <list>

class qbBulletPictureCache
{
public:
    // One state of a media document's bytes: its data revision changes whenever it stores bytes;
    // the data id and size change when its record is given other bytes.
    struct Key
    {
        wxUint64 m_revision = 0;
        wxString m_dataId;
        wxInt64 m_dataSize = 0;

        bool operator==(const Key& other) const
        {
            return m_revision == other.m_revision && m_dataSize == other.m_dataSize &&
                   m_dataId == other.m_dataId;
        }
    };

    explicit qbBulletPictureCache(size_t maxPictures = 32, size_t maxPixels = 4 * 1024 * 1024);

    // The picture held for the key; otherwise the one `decode` gives, kept for next time. An
    // invalid bitmap when it could not be decoded.
    const wxBitmap& Get(const Key& key, const std::function<bool(wxImage&)>& decode);

    size_t GetCount() const { return m_entries.size(); }
    size_t GetPixelCount() const { return m_pixels; }
    void Clear();

private:
    struct Entry
    {
        Key m_key;
        wxBitmap m_bitmap;
        size_t m_pixels = 0;
    };

    size_t m_maxPictures;
    size_t m_maxPixels;
    size_t m_pixels = 0;
    // The most recently drawn first.
    std::list<Entry> m_entries;
};
