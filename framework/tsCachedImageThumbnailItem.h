#pragma once

// A thumbnail-control item for one child of a thumbnail folder: its picture comes from the folder's
// image cache, where it is filed under the child's storage key.

#include "framework/wxThumbnailCtrl.h"

class wxImageCache;

class tsCachedImageThumbnailItem : public wxImageThumbnailItem
{
public:
    // The cache is the folder's; the item does not own it.
    tsCachedImageThumbnailItem(wxImageCache* cache, const wxString& key, const wxString& title);

    // Takes the picture from the cache when it is there and decodes; always true, so that the
    // control still shows an item whose picture is missing or damaged.
    bool Load(wxThumbnailCtrl* control, bool force) override;

    const wxString& GetKey() const { return m_key; }

private:
    wxString m_key;
    wxImageCache* m_cache;
};
