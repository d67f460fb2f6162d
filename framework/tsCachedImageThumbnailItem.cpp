/*
 * Fills a thumbnail item with the picture an image cache holds under its key, and leaves the
 * bitmap alone when there is none to use.
 */
#include "framework/tsCachedImageThumbnailItem.h"

#include "framework/wxImageCache.h"

#include <wx/image.h>
#include <wx/log.h>

tsCachedImageThumbnailItem::tsCachedImageThumbnailItem(wxImageCache* cache, const wxString& key,
                                                       const wxString& title)
    : wxImageThumbnailItem(title), m_key(key), m_cache(cache)
{
}

bool tsCachedImageThumbnailItem::Load(wxThumbnailCtrl*, bool)
{
    if (!m_cache || !m_cache->IsEnabled())
        return true;
    const wxImageCacheItem* entry = m_cache->Find(m_key);
    if (!entry)
        return true;
    wxImage image;
    {
        // Suppresses wxWidgets' log messages until the block ends, so a damaged picture raises no
        // message.
        wxLogNull quiet;
        if (!entry->GetImageBlock().Load(image) || !image.IsOk())
            return true;
    }
    SetBitmap(wxBitmap(image));
    return true;
}
