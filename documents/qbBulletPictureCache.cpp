/*
 * Keeps decoded pictures in a list ordered by use, latest first, and drops entries from the back
 * when either limit would be passed.
 */
#include "documents/qbBulletPictureCache.h"

#include <algorithm>

qbBulletPictureCache::qbBulletPictureCache(size_t maxPictures, size_t maxPixels)
    : m_maxPictures(std::max<size_t>(1, maxPictures)), m_maxPixels(maxPixels)
{
}

// The reference points into the list, so a later Get that evicts the entry, or Clear, leaves it
// dangling.
const wxBitmap& qbBulletPictureCache::Get(const Key& key, const std::function<bool(wxImage&)>& decode)
{
    const auto found =
        std::find_if(m_entries.begin(), m_entries.end(), [&key](const Entry& entry) { return entry.m_key == key; });
    if (found != m_entries.end()) {
        // Splicing relinks the node without copying the bitmap.
        m_entries.splice(m_entries.begin(), m_entries, found);
        return m_entries.front().m_bitmap;
    }

    Entry entry;
    entry.m_key = key;
    wxImage image;
    // On failure the entry keeps an invalid bitmap and zero pixels, yet still takes one of the
    // picture places.
    if (decode && decode(image) && image.IsOk()) {
        entry.m_bitmap = wxBitmap(image);
        entry.m_pixels = static_cast<size_t>(image.GetWidth()) * static_cast<size_t>(image.GetHeight());
    }
    // The newest stays even when it alone is over the pixel limit: it is the one being drawn.
    while (!m_entries.empty() &&
           (m_entries.size() >= m_maxPictures || m_pixels + entry.m_pixels > m_maxPixels)) {
        m_pixels -= m_entries.back().m_pixels;
        m_entries.pop_back();
    }
    m_pixels += entry.m_pixels;
    m_entries.push_front(std::move(entry));
    return m_entries.front().m_bitmap;
}

void qbBulletPictureCache::Clear()
{
    m_entries.clear();
    m_pixels = 0;
}
