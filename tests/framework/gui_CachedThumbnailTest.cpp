#include "framework/tsCachedImageThumbnailItem.h"
#include "framework/wxImageCache.h"

#include <gtest/gtest.h>
#include <wx/image.h>

namespace {

wxImageCacheItem* Entry(const wxString& name, const wxImage& image)
{
    auto* entry = new wxImageCacheItem;
    entry->SetFilename(name);
    entry->GetImageBlock().MakeImageBlockFromConstImage(image, wxBITMAP_TYPE_JPEG, 80);
    return entry;
}

} // namespace

TEST(CachedImageThumbnailItem, TakesItsPictureFromTheCacheByKey)
{
    wxImageCache cache;
    cache.Add(Entry(wxT("Abc12"), wxImage(30, 20)));
    auto* broken = new wxImageCacheItem;
    broken->SetFilename(wxT("broken"));
    const unsigned char junk[] = {1, 2, 3, 4, 5, 6};
    broken->GetImageBlock().SetData(junk, sizeof junk);
    broken->GetImageBlock().SetImageType(wxBITMAP_TYPE_JPEG);
    cache.Add(broken);

    const struct
    {
        const wxChar* key;
        bool enabled;
        bool picture;
    } cases[] = {
        {wxT("abc12"), true, true},   {wxT("ABC12"), true, true},   {wxT("abc1"), true, false},
        {wxT("broken"), true, false}, {wxT("abc12"), false, false},
    };
    for (const auto& c : cases) {
        cache.Enable(c.enabled);
        tsCachedImageThumbnailItem item(&cache, c.key, wxT("Title"));
        EXPECT_EQ(wxT("Title"), item.GetFilename());
        wxLogNull quiet;
        EXPECT_TRUE(item.Load(nullptr, false)) << c.key;
        EXPECT_EQ(c.picture, item.GetBitmap().IsOk()) << c.key;
        if (c.picture) {
            EXPECT_EQ(wxSize(30, 20), item.GetBitmap().GetSize());
        }
    }
    tsCachedImageThumbnailItem withoutCache(nullptr, wxT("abc12"), wxT("T"));
    EXPECT_TRUE(withoutCache.Load(nullptr, false));
    EXPECT_FALSE(withoutCache.GetBitmap().IsOk());
}
