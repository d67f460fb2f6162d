// The application's paper database of book trim sizes before the toolkit's standard papers: what
// the lists offer, what the lookups find, and which papers the lists leave out.
#include "richtextutils/PaperTypes.h"

#include <gtest/gtest.h>

#include <wx/cmndata.h>
#include <wx/paper.h>

#include <set>

namespace {

// Installs the trim sizes as the paper database for the length of one test. The lookups under test
// are free functions, which reach it through SetPaperDatabase and not through an argument.
class BookTrimSizesTest : public ::testing::Test
{
protected:
    BookTrimSizesTest()
    {
        AddBookTrimSizes(m_trimSizes);
        SetPaperDatabase(&m_trimSizes);
    }
    // Takes the database out again while it still exists: members are destroyed after this body,
    // and the application would otherwise keep a pointer to a dead object.
    ~BookTrimSizesTest() override { SetPaperDatabase(nullptr); }

    wxPrintPaperDatabase m_trimSizes;
};

TEST_F(BookTrimSizesTest, TrimSizesHaveTheirExactSizesAndIdsOfTheirOwn)
{
    // Sizes are in tenths of a millimetre, rounded: 6 x 9 in is 152.4 x 228.6 mm, so 1524 and
    // 2286; 6.14 in is 155.956 mm, so 1560.
    const struct
    {
        const char* name;
        int width;
        int height;
    } sizes[] = {{"US Trade, 6 x 9 in", 1524, 2286},
                 {"Digest, 5.5 x 8.5 in", 1397, 2159},
                 {"Novella, 5 x 8 in", 1270, 2032},
                 {"Royal, 6.14 x 9.21 in", 1560, 2339},
                 {"Demy, 138 x 216 mm", 1380, 2160}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(size.name);
        const wxPrintPaperType* paper = LookupNamedEntry(size.name, false);
        ASSERT_TRUE(paper);
        EXPECT_EQ(size.width, paper->GetWidth());
        EXPECT_EQ(size.height, paper->GetHeight());
        EXPECT_EQ(paper, FindPaperTypeBySize(size.width, size.height));
        EXPECT_EQ(paper, FindPaperTypeById(static_cast<int>(paper->GetId()), false));
        EXPECT_GE(static_cast<int>(paper->GetId()), kFirstBookTrimSizeId);
        EXPECT_FALSE(FindStandardPaperTypeById(static_cast<int>(paper->GetId()))) << "no standard paper has it";
    }
    // Inserting into the set fails for a value already there, so a repeated id is caught.
    std::set<int> ids;
    for (size_t i = 0; i < m_trimSizes.GetCount(); ++i)
        EXPECT_TRUE(ids.insert(static_cast<int>(m_trimSizes.Item(i)->GetId())).second);
    EXPECT_FALSE(FindPaperTypeBySize(1524, 2287)) << "a size is found exactly";
    EXPECT_TRUE(LookupNamedEntry("A4 sheet, 210 x 297 mm")) << "the standard papers come after";
    EXPECT_FALSE(LookupNamedEntry("A4 sheet, 210 x 297 mm", false));
}

TEST_F(BookTrimSizesTest, ListsOfferTrimSizesFirstAndLeaveOutEnvelopesAndPostcards)
{
    wxArrayString names;
    wxArrayInt ids;
    GetPaperSizeNames(names, ids, false);
    ASSERT_EQ(m_trimSizes.GetCount(), names.size());
    EXPECT_EQ("US Trade, 6 x 9 in", names[7]);
    EXPECT_EQ(kFirstBookTrimSizeId + 7, ids[7]);

    GetPaperSizeNames(names, ids, true);
    ASSERT_EQ(names.size(), ids.size());
    EXPECT_NE(wxNOT_FOUND, names.Index("DL Envelope, 110 x 220 mm"));
    const size_t before = names.size();
    // Drops entries from both lists together. The loop below looks each remaining id up and
    // compares names, which would catch a name removed without its id.
    RemoveEnvelopeAndPostcardSizes(names, ids);
    EXPECT_LT(names.size(), before);
    ASSERT_EQ(names.size(), ids.size()) << "the two lists stay parallel";
    for (size_t i = 0; i < names.size(); ++i) {
        const wxString name = names[i].Lower();
        EXPECT_FALSE(name.Contains("envelope") || name.Contains("postcard")) << names[i];
        const wxPrintPaperType* paper = FindPaperTypeById(ids[i]);
        ASSERT_TRUE(paper) << names[i];
        EXPECT_EQ(names[i], paper->GetName()) << "each name keeps its own id";
    }
    // Still at index 7, so nothing listed ahead of it was dropped.
    EXPECT_EQ("US Trade, 6 x 9 in", names[7]);
}

} // namespace
