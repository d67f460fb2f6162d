#include "framework/tsThumbnailBundle.h"

#include "foundation/RecordBytes.h"

#include <gtest/gtest.h>
#include <wx/mstream.h>

using namespace quobe::test;

namespace {

Bytes Saved(const tsThumbnailBundle& bundle)
{
    return Written([&](wxOutputStream& stream, wxDataOutputStream&) { EXPECT_TRUE(bundle.Write(stream)); });
}

bool Load(tsThumbnailBundle& bundle, const Bytes& bytes)
{
    wxMemoryInputStream stream(bytes.data(), bytes.size());
    return bundle.Read(stream);
}

wxImage Picture(int width, int height)
{
    wxImage image(width, height);
    image.SetRGB(wxRect(0, 0, width, height), 10, 200, 30);
    return image;
}

} // namespace

TEST(ThumbnailBundle, EmptyBundleIsACountOfZero)
{
    tsThumbnailBundle bundle;
    EXPECT_EQ(U32(0), Saved(bundle));
    tsThumbnailBundle loaded;
    EXPECT_TRUE(Load(loaded, U32(0)));
    EXPECT_EQ(0u, loaded.GetCount());
    EXPECT_FALSE(loaded.IsOk());
}

TEST(ThumbnailBundle, OnePicturePerSize)
{
    tsThumbnailBundle bundle;
    EXPECT_TRUE(bundle.SetThumbnail(Picture(120, 120), wxT("first"), wxT("t1")));
    EXPECT_TRUE(bundle.SetThumbnail(Picture(120, 120), wxT("second"), wxT("t2")));
    ASSERT_EQ(1u, bundle.GetCount());
    EXPECT_EQ(wxT("second"), bundle.Item(0).GetName());
    EXPECT_TRUE(bundle.SetThumbnail(Picture(64, 64), wxT("small"), wxString()));
    ASSERT_EQ(2u, bundle.GetCount());
    EXPECT_EQ(wxSize(64, 64), bundle.Item(1).GetSize());
    EXPECT_FALSE(bundle.Item(1).GetTime().empty());
    EXPECT_EQ(wxBITMAP_TYPE_JPEG, bundle.Item(0).GetImageBlock().GetImageType());
    EXPECT_TRUE(bundle.IsOk());
}

TEST(ThumbnailBundle, FindExactOrFirst)
{
    tsThumbnailBundle bundle;
    bundle.SetThumbnail(Picture(64, 64), wxT("a"), wxT("t"));
    bundle.SetThumbnail(Picture(120, 120), wxT("b"), wxT("t"));
    wxSize size(100, 100);
    EXPECT_EQ(nullptr, bundle.FindThumbnail(size, true));
    EXPECT_EQ(wxSize(100, 100), size);
    EXPECT_EQ(&bundle.Item(0), bundle.FindThumbnail(size, false));
    EXPECT_EQ(wxSize(64, 64), size);
    size = wxSize(120, 120);
    EXPECT_EQ(&bundle.Item(1), bundle.FindThumbnail(size, true));
    tsThumbnailBundle empty;
    EXPECT_EQ(nullptr, empty.FindThumbnail(size, false));
}

TEST(ThumbnailBundle, RoundTripAndDamagedInput)
{
    tsThumbnailBundle bundle;
    bundle.SetThumbnail(Picture(8, 6), wxT("n"), wxT("when"));
    const Bytes bytes = Saved(bundle);
    tsThumbnailBundle loaded;
    ASSERT_TRUE(Load(loaded, bytes));
    ASSERT_EQ(1u, loaded.GetCount());
    EXPECT_EQ(wxT("n"), loaded.Item(0).GetName());
    EXPECT_EQ(wxT("when"), loaded.Item(0).GetTime());
    EXPECT_EQ(wxSize(8, 6), loaded.Item(0).GetSize());
    EXPECT_EQ(bundle.Item(0).GetImageBlock(), loaded.Item(0).GetImageBlock());
    EXPECT_EQ(bytes, Saved(loaded));

    const struct
    {
        const char* what;
        Bytes bytes;
    } broken[] = {
        {"negative count", U32(0xFFFFFFFF)},
        {"count beyond the items", U32(0x7FFFFFFF) + Bytes(bytes.begin() + 4, bytes.end())},
        {"truncated item", Bytes(bytes.begin(), bytes.end() - 10)},
        {"no count", Bytes{1, 0}},
    };
    for (const auto& c : broken) {
        tsThumbnailBundle damaged;
        EXPECT_FALSE(Load(damaged, c.bytes)) << c.what;
        EXPECT_LE(damaged.GetCount(), 1u) << c.what;
    }
}
