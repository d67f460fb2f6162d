/*
 * Exercises a list of page sizes through memory streams and files: the standard entries, sorting
 * and lookup by name, deletion, copying, and the records it writes and reads. Small helpers turn a
 * manager into bytes and bytes into a manager, build the records of one definition by hand, and
 * collect the names in list order so that a whole list can be compared at once. The format test
 * sets hand-built bytes against what a manager writes, then feeds those bytes to a second manager.
 * Each test makes its own managers, so the tests share no state and can run in any order.
 */
#include "richtextutils/wxRichTextPageSizeManager.h"

#include "RichTextRecordBytes.h"

#include <gtest/gtest.h>

#include <wx/mstream.h>

using namespace quobe::test;

namespace {

// The expectation on Write does not stop the helper, so after a failed write it still returns
// whatever reached the stream. The empty check keeps CopyTo from being given the null pointer that
// an empty vector may return.
Bytes Saved(wxRichTextPageSizeManager& manager)
{
    wxMemoryOutputStream stream;
    EXPECT_TRUE(manager.Write(stream));
    Bytes bytes(stream.GetSize());
    if (!bytes.empty())
        stream.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

// The stream reads straight from the caller's vector without copying it, which is fine as it ends
// with this call. Read must answer true even for the damaged input passed here; a cut file is not
// an error to this manager.
void Load(wxRichTextPageSizeManager& manager, const Bytes& bytes)
{
    wxMemoryInputStream stream(bytes.data(), bytes.size());
    EXPECT_TRUE(manager.Read(stream));
}

// Leaves out the closing TypedEnd, so a caller can add more records to the same block before
// ending it, as the "unknown record skipped" case does.
Bytes DefinitionBlock(const std::string& name, const std::string& width, const std::string& height,
                      const std::string& margin, const std::string& description, bool useImage)
{
    return TypedString("def-type-name", name) + TypedString("def-type-width", width) +
           TypedString("def-type-height", height) + TypedString("def-type-margin", margin) +
           TypedString("def-type-description", description) + TypedBool("def-type-locked", false) +
           TypedBool("def-type-enabled", true) + TypedBool("def-use-background-image", useImage);
}

std::vector<wxString> Names(const wxRichTextPageSizeManager& manager)
{
    std::vector<wxString> names;
    for (size_t i = 0; i < manager.GetCount(); ++i)
        names.push_back(manager.GetDefinition(static_cast<int>(i))->m_name);
    return names;
}

TEST(PageSizeManagerTest, StandardSizesComeInTableOrderAndSortIgnoringCase)
{
    wxRichTextPageSizeManager manager;
    manager.AddStandardDefinitions();
    const struct
    {
        const char* name;
        const char* width;
        const char* height;
        const char* margin;
    } expected[] = {
        {"iPad Lo Res", "768", "1024", "20"},
        {"iPad Lo Res No Chrome", "738", "985", "20"},
        {"iPad Hi Res", "1536", "2048", "40"},
        {"iPad Hi Res No Chrome", "1476", "1970", "20"},
        {"Kindle Fire Lo Res", "600", "1024", "20"},
    };
    ASSERT_EQ(5u, manager.GetCount());
    for (int i = 0; i < 5; ++i) {
        const wxRichTextPageSizeDefinition* definition = manager.GetDefinition(i);
        EXPECT_EQ(expected[i].name, definition->m_name);
        EXPECT_EQ(expected[i].width, definition->m_width);
        EXPECT_EQ(expected[i].height, definition->m_height);
        EXPECT_EQ(expected[i].margin, definition->m_margin);
        EXPECT_FALSE(definition->m_locked);
        EXPECT_TRUE(definition->m_enabled);
        EXPECT_FALSE(definition->m_backgroundImage.IsOk());
    }
    EXPECT_EQ("A suitable single page size for a Kindle Fire.", manager.GetDefinition(4)->m_description);

    // The order ignores case: with case counted, 'K' (75) would sort before 'i' (105) and the
    // Kindle entry would come first. A name that begins another one, such as "iPad Hi Res", goes
    // before the longer one.
    manager.SortByName();
    EXPECT_EQ((std::vector<wxString>{"iPad Hi Res", "iPad Hi Res No Chrome", "iPad Lo Res", "iPad Lo Res No Chrome",
                                     "Kindle Fire Lo Res"}),
              Names(manager));
    // Finding is exact where sorting is not.
    EXPECT_EQ(-1, manager.FindDefinition("ipad hi res"));
    EXPECT_EQ(0, manager.FindDefinition("iPad Hi Res"));
    // A second check on case: by character code "B size" (66) would come before "a size" (97), so
    // only a sort that ignores case puts "a size" first.
    manager.AddDefinition(wxRichTextPageSizeDefinition("B size", "1", "2", "", false));
    manager.AddDefinition(wxRichTextPageSizeDefinition("a size", "1", "2", "", false));
    manager.SortByName();
    EXPECT_EQ("a size", manager.GetDefinition(0)->m_name);
    EXPECT_EQ("B size", manager.GetDefinition(1)->m_name);
}

TEST(PageSizeManagerTest, AddDeleteAndCopyKeepTheListOwned)
{
    wxRichTextPageSizeManager manager;
    manager.AddStandardDefinitions();
    // Indexes past either end and an unknown name are accepted quietly and must leave all five
    // entries in place.
    manager.DeleteDefinition(99);
    manager.DeleteDefinition(-1);
    manager.DeleteDefinition("No such size");
    EXPECT_EQ(5u, manager.GetCount());
    manager.DeleteDefinition("iPad Hi Res");
    EXPECT_EQ(-1, manager.FindDefinition("iPad Hi Res"));
    // Four entries are left once "iPad Hi Res" is gone. Removing index 0 drops "iPad Lo Res" and
    // leaves three, so index 3 is one past the end and gives null.
    manager.DeleteDefinition(0);
    EXPECT_EQ("iPad Lo Res No Chrome", manager.GetDefinition(0)->m_name);
    EXPECT_EQ(nullptr, manager.GetDefinition(3));

    wxRichTextPageSizeManager copy;
    // The target starts with its flag set and an entry of its own. Copy must replace that entry,
    // or the counts would differ, and must leave the flag set. Different addresses with equal
    // contents show that the definitions themselves are duplicated and not shared between the two
    // lists.
    copy.SetModified(true);
    copy.AddDefinition(wxRichTextPageSizeDefinition("Gone", "1", "1", "", true));
    copy.Copy(manager);
    EXPECT_TRUE(copy.IsModified());
    ASSERT_EQ(manager.GetCount(), copy.GetCount());
    EXPECT_NE(manager.GetDefinition(0), copy.GetDefinition(0));
    EXPECT_EQ(*manager.GetDefinition(0), *copy.GetDefinition(0));
}

TEST(PageSizeManagerTest, FileBytesMatchTheFormatAndReadBackEqual)
{
    wxRichTextPageSizeManager manager;
    wxRichTextPageSizeDefinition plain("Square", "1000", "1000", "Tests", true);
    // The constructor takes name, width, height, description and locked; the margin has to be set
    // afterwards.
    plain.m_margin = "5";
    // The flag alone writes no image record.
    plain.m_useBackgroundImage = true;
    wxRichTextPageSizeDefinition pictured("Pictured", "600", "800", "", false);
    pictured.m_enabled = false;
    pictured.m_useBackgroundImage = true;
    // Only the opening bytes resemble a PNG, so this is no picture that could be decoded. The data
    // has to pass through as seven plain bytes with a type beside them.
    const unsigned char png[] = {0x89, 'P', 'N', 'G', 1, 2, 3};
    pictured.m_backgroundImage.SetData(png, sizeof png);
    pictured.m_backgroundImage.SetImageType(wxBITMAP_TYPE_PNG);
    manager.AddDefinition(plain);
    manager.AddDefinition(pictured);

    // The count has a block of its own, and each definition is a block closed by its own end
    // record. Empty margins and descriptions are still written. The image comes last in its block:
    // an empty string record announces it, then type, length (7 here) and the raw bytes follow.
    const Bytes expected =
        TypedLong("def-types-count", 2) + TypedEnd() + TypedString("def-type-name", "Square") +
        TypedString("def-type-width", "1000") + TypedString("def-type-height", "1000") +
        TypedString("def-type-margin", "5") + TypedString("def-type-description", "Tests") +
        TypedBool("def-type-locked", true) + TypedBool("def-type-enabled", true) +
        TypedBool("def-use-background-image", true) + TypedEnd() + TypedString("def-type-name", "Pictured") +
        TypedString("def-type-width", "600") + TypedString("def-type-height", "800") +
        TypedString("def-type-margin", "") + TypedString("def-type-description", "") +
        TypedBool("def-type-locked", false) + TypedBool("def-type-enabled", false) +
        TypedBool("def-use-background-image", true) + TypedString("def-background-image", "") +
        U32(wxBITMAP_TYPE_PNG) + U32(sizeof png) + Bytes(png, png + sizeof png) + TypedEnd();
    const Bytes written = Saved(manager);
    EXPECT_EQ(expected, written);

    wxRichTextPageSizeManager read;
    Load(read, written);
    ASSERT_EQ(2u, read.GetCount());
    EXPECT_EQ(plain, *read.GetDefinition(0));
    EXPECT_EQ(pictured, *read.GetDefinition(1));
    EXPECT_EQ(wxBITMAP_TYPE_PNG, read.GetDefinition(1)->m_backgroundImage.GetImageType());
    EXPECT_FALSE(read.GetDefinition(0)->m_backgroundImage.IsOk());
    // Writing the list that was read must give the same bytes again, which also catches a field
    // that is read wrongly but left out of the equality check.
    EXPECT_EQ(written, Saved(read));
}

TEST(PageSizeManagerTest, DamagedOrForeignFilesReadWhatTheyHold)
{
    const struct
    {
        const char* what;
        Bytes bytes;
        // One name for each definition expected after the read, with "" for those the count
        // promises but the data lacks: a count of 3 with one block gives "One", "", "".
        std::vector<wxString> names;
    } cases[] = {
        {"empty stream", Bytes(), {}},
        {"count of zero", TypedLong("def-types-count", 0) + TypedEnd(), {}},
        {"negative count", TypedLong("def-types-count", -3) + TypedEnd(), {}},
        {"no count", TypedString("other", "x") + TypedEnd(), {}},
        {"unknown record skipped",
         TypedLong("def-types-count", 1) + TypedString("later-header", "x") + TypedEnd() +
             DefinitionBlock("One", "1", "2", "", "", false) + TypedLong("def-type-later", 7) + TypedEnd(),
         {"One"}},
        {"count beyond the blocks",
         TypedLong("def-types-count", 3) + TypedEnd() + DefinitionBlock("One", "1", "2", "", "", false) + TypedEnd(),
         {"One", "", ""}},
        {"cut inside a block",
         TypedLong("def-types-count", 2) + TypedEnd() + TypedString("def-type-name", "Half") + Str("str"), {"Half", ""}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        wxRichTextPageSizeManager manager;
        // Filled beforehand so that each case also shows that Read replaces the list: an empty
        // stream must leave no names, not the five standard ones.
        manager.AddStandardDefinitions();
        Load(manager, test.bytes);
        EXPECT_EQ(test.names, Names(manager));
        // Missing definitions hold the defaults.
        for (size_t i = 0; i < manager.GetCount(); ++i) {
            const wxRichTextPageSizeDefinition* definition = manager.GetDefinition(static_cast<int>(i));
            // Only unnamed entries are compared with a default definition; "One" and "Half" carry
            // values from the stream.
            if (definition->m_name.empty()) {
                EXPECT_EQ(wxRichTextPageSizeDefinition(), *definition);
            }
        }
    }
}

TEST(PageSizeManagerTest, AHugeCountInADamagedHeaderStaysBounded)
{
    wxRichTextPageSizeManager manager;
    // This is 2147483647, the largest signed 32-bit value, with no blocks behind it. Making that
    // many default definitions would exhaust memory, so the reader has to limit the count while
    // still answering true.
    Load(manager, TypedLong("def-types-count", 0x7FFFFFFF) + TypedEnd());
    EXPECT_LE(manager.GetCount(), 10000u);
}

TEST(PageSizeManagerTest, FilesThatCannotBeOpenedOrCreatedAnswerFalse)
{
    TempDir folder;
    wxRichTextPageSizeManager manager;
    manager.AddStandardDefinitions();
    EXPECT_FALSE(manager.LoadFile(folder.File("missing.dat")));
    // A load that cannot open its file must not clear the list first.
    EXPECT_EQ(5u, manager.GetCount());
    // Saving does not create missing folders.
    EXPECT_FALSE(manager.SaveFile(folder.File("no/such/folder/pagesizes.dat")));
    const wxString path = folder.File("pagesizes.dat");
    ASSERT_TRUE(manager.SaveFile(path));
    wxRichTextPageSizeManager read;
    ASSERT_TRUE(read.LoadFile(path));
    EXPECT_EQ(Names(manager), Names(read));
}

} // namespace
