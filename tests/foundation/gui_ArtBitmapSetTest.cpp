/*
 * Tests how ArtBitmapSet picks an entry for a wanted size, and when it adds a scaled one. Solid
 * squares of known widths fill the sets that need real bitmaps, so an index or a width tells which
 * entry was chosen. The size mode and the preference for smaller bitmaps are set through free
 * functions and outlive a set, so the fixture puts both back after each test.
 */
#include "foundation/ArtBitmapSet.h"
#include "foundation/DisplayScaling.h"

#include <gtest/gtest.h>
#include <wx/image.h>

namespace {

wxBitmap Square(int size)
{
    wxImage image(size, size);
    image.SetRGB(wxRect(0, 0, size, size), 200, 40, 40);
    return wxBitmap(image);
}

// Indices follow the order of adding: 16 is 0, 24 is 1, 32 is 2, up to 128 at 5.
ArtBitmapSet StandardSet()
{
    ArtBitmapSet set;
    for (int size : {16, 24, 32, 48, 64, 128})
        set.AddBitmap(Square(size));
    return set;
}

class ArtBitmapSetTest : public testing::Test
{
protected:
    void TearDown() override
    {
        SetBitmapSizeMode(BITMAP_SIZE_PREFERENCE);
        SetPreferSmallerBitmaps(false);
    }
};

TEST_F(ArtBitmapSetTest, AnExactWidthIsAnsweredWithoutScaling)
{
    ArtBitmapSet set = StandardSet();
    EXPECT_EQ(set.IndexForSize(wxSize(32, 32)), 2);
    EXPECT_EQ(set.GetCount(), 6u);
    EXPECT_EQ(set.GetBitmap(wxSize(32, 32)).GetWidth(), 32);
}

TEST_F(ArtBitmapSetTest, WithExactModeAnUnlistedWidthIsScaledFromTheLargestOnceAndKept)
{
    SetBitmapSizeMode(BITMAP_SIZE_EXACT);
    ArtBitmapSet set = StandardSet();
    const int index = set.IndexForSize(wxSize(40, 40));
    // The six listed entries take 0 to 5, so the new 40-pixel one is appended at 6; asking again
    // finds it there and the count stays at 7.
    EXPECT_EQ(index, 6);
    EXPECT_EQ(set.GetBitmapAt(6).GetWidth(), 40);
    EXPECT_EQ(set.GetBitmapAt(6).GetHeight(), 40);
    EXPECT_EQ(set.IndexForSize(wxSize(40, 40)), 6);
    EXPECT_EQ(set.GetCount(), 7u);
}

TEST_F(ArtBitmapSetTest, ANearbyWidthSnapsToAListedEntry)
{
    ArtBitmapSet set = StandardSet();
    EXPECT_EQ(set.FindBestIndex(wxSize(22, 22)), 1); // the larger neighbour, 24
    EXPECT_EQ(set.IndexForSize(wxSize(22, 22)), 1);
    EXPECT_EQ(set.GetCount(), 6u);
}

TEST_F(ArtBitmapSetTest, SizesOfZeroOrLessMakeNoEntries)
{
    ArtBitmapSet empty(wxT("id"), ArtBitmapEntry::KindArtProvider, 0, -4, 0, 0, 0, 0);
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_EQ(empty.IndexForSize(wxSize(16, 16)), -1);
    EXPECT_FALSE(empty.GetFirstBitmap().IsOk());

    ArtBitmapSet some(wxT("id"), ArtBitmapEntry::KindArtProvider, 16, 0, 32);
    // The zero is skipped without leaving a gap, so 32 gets index 1.
    ASSERT_EQ(some.GetCount(), 2u);
    EXPECT_EQ(some.GetEntry(1).m_size, wxSize(32, 32));
    EXPECT_EQ(some.GetEntry(1).m_name, wxT("id"));
}

TEST_F(ArtBitmapSetTest, EntriesThatCannotLoadGiveEmptyBitmaps)
{
    ArtBitmapSet unknown(wxT("no-such-art-id"), ArtBitmapEntry::KindArtProvider, 16);
    EXPECT_FALSE(unknown.GetBitmap(wxSize(16, 16)).IsOk());

    ArtBitmapEntry png;
    png.m_kind = ArtBitmapEntry::KindPngData;
    static const unsigned char bytes[] = {0x89, 'P', 'N', 'G'};
    png.m_data = bytes;
    // With a length of zero the load must fail, whatever bytes are supplied.
    png.m_dataLength = 0;
    EXPECT_FALSE(png.Load());
}

TEST_F(ArtBitmapSetTest, SortAndLookups)
{
    ArtBitmapSet set;
    for (int size : {48, 16, 128, 24})
        set.AddBitmap(Square(size));
    EXPECT_EQ(set.IndexOfLargest(), 2);
    EXPECT_EQ(set.IndexOfWidth(24), 3);
    EXPECT_EQ(set.IndexOfWidth(20), -1);
    set.SortBySize();
    // Sorted order is 16, 24, 48, 128, so indices taken before the sort no longer hold.
    EXPECT_EQ(set.IndexOfWidth(16), 0);
    EXPECT_EQ(set.IndexOfLargest(), 3);
}

} // namespace
