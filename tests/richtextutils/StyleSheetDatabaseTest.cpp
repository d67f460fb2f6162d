/*
 * Tests a collection of style sheets: its byte layout, its copies, broken input, the shortcuts
 * that travel with it and its files on disk. The last test covers the lookup of paper types. Most
 * tests build sheets in memory, write them to a string and read them back into a second
 * collection. Expected bytes are also spelled out by hand, so a mistake made alike by writer and
 * reader still shows.
 */
#include "richtextutils/PaperTypes.h"
#include "richtextutils/wxStyleSheetDatabase.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <wx/mstream.h>
#include <wx/paper.h>

#include <string>

using namespace quobe::test;

namespace {

// A failed write is only recorded, not fatal, because gtest's fatal assertions cannot be used in a
// function that returns a value.
std::string Written(const wxStyleSheetDatabase& database)
{
    wxMemoryOutputStream out;
    EXPECT_TRUE(database.Write(out));
    // The string gets its full size first because CopyTo fills existing storage and does not grow
    // it.
    std::string bytes(out.GetLength(), '\0');
    out.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

bool ReadInto(wxStyleSheetDatabase& database, const std::string& bytes)
{
    // The stream reads straight from the string without copying it, so the bytes must outlive the
    // stream.
    wxMemoryInputStream in(bytes.data(), bytes.size());
    return database.Read(in, nullptr);
}

// Lowest byte first, whatever the machine's byte order: 10001 is 0x2711 and becomes 11 27 00 00.
std::string U32(wxUint32 value)
{
    std::string bytes;
    for (int i = 0; i < 4; ++i)
        bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
    return bytes;
}

// A text is its length as four bytes, then its characters without a terminator: "bool" takes 8
// bytes.
std::string Text(const std::string& text)
{
    return U32(static_cast<wxUint32>(text.size())) + text;
}

wxRichTextStyleSheet Sheet(const wxString& name, int fontSize)
{
    wxRichTextStyleSheet sheet;
    sheet.SetName(name);
    auto* style = new wxRichTextParagraphStyleDefinition("Normal");
    style->GetStyle().SetFontSize(fontSize);
    sheet.AddParagraphStyle(style);
    return sheet;
}

TEST(StyleSheetDatabaseTest, EachSheetIsAnnouncedWithoutShortcutsAndComesBackEqual)
{
    wxStyleSheetDatabase database;
    database.AddSheet(Sheet("Print", 10));
    database.AddSheet(Sheet("Screen", 12));
    const std::string bytes = Written(database);
    // The group written ahead of each sheet. The single zero byte after "have-shortcuts" says that
    // no shortcuts follow.
    const std::string group = Text("string") + Text("dummy") + Text("string") + Text("bool") +
                              Text("have-shortcuts") + std::string(1, '\0') + Text("string") + Text("*END*") +
                              Text("*END*");
    EXPECT_EQ(U32(2) + group, bytes.substr(0, 4 + group.size()));
    // A file of sheets is recognised by "string" at offsets 8 to 13.
    EXPECT_EQ("string", bytes.substr(8, 6));
    // The search starts behind the first group, so a hit proves that the second sheet has a group
    // of its own.
    EXPECT_NE(std::string::npos, bytes.find(group, 4 + group.size()));

    wxStyleSheetDatabase read;
    ASSERT_TRUE(ReadInto(read, bytes));
    EXPECT_TRUE(read.IsEqual(database));
    EXPECT_EQ(12, read.FindSheet("Screen")->FindParagraphStyle("Normal")->GetStyle().GetFontSize());
    // Sheet names are compared with regard to case.
    EXPECT_EQ(nullptr, read.FindSheet("screen"));
    EXPECT_EQ(1, read.FindSheetIndex("Screen"));
    EXPECT_EQ(-1, read.FindSheetIndex("Other"));
}

TEST(StyleSheetDatabaseTest, CopiesBelongToTheCollection)
{
    wxRichTextStyleSheet mine = Sheet("Print", 10);
    wxStyleSheetDatabase database;
    database.AddSheet(mine);
    // Changes the caller's sheet after it was added; the collection must still hold 10.
    mine.FindParagraphStyle("Normal")->GetStyle().SetFontSize(20);
    EXPECT_EQ(10, database.GetSheet(0)->FindParagraphStyle("Normal")->GetStyle().GetFontSize());

    wxStyleSheetDatabase copy(database);
    EXPECT_TRUE(copy.IsEqual(database));
    copy.GetSheet(0)->FindParagraphStyle("Normal")->GetStyle().SetFontSize(11);
    EXPECT_FALSE(copy.IsEqual(database));
    // An index past the end removes nothing and still returns true: the one sheet stays.
    EXPECT_TRUE(copy.RemoveSheet(5));
    EXPECT_EQ(1u, copy.GetCount());
    EXPECT_TRUE(copy.RemoveSheet(0));
    EXPECT_EQ(0u, copy.GetCount());
}

TEST(StyleSheetDatabaseTest, BrokenStreamsFailWithoutInventingSheets)
{
    wxStyleSheetDatabase two;
    two.AddSheet(Sheet("Print", 10));
    two.AddSheet(Sheet("Screen", 12));
    const std::string good = Written(two);
    // The first "dummy" text starts at offset 14, behind the 4 bytes of the count and the 10 of
    // "string". Searching from 20 therefore finds the one of the second sheet, and taking off the
    // 10 bytes of "string" before it cuts exactly where the second group begins.
    const std::string firstSheetEnd = good.substr(0, good.find(Text("dummy"), 20) - Text("string").size());
    struct Case
    {
        const char* name;
        std::string bytes;
        bool result;
        size_t sheets;
    };
    // The count is checked before any sheet is read: 10001 is refused, and 0xFFFFFFF0 is -16 as a
    // signed number. Cutting at 20 bytes ends two letters into "dummy". When the second sheet is
    // missing, reading fails but the first sheet stays in the collection.
    const Case cases[] = {
        {"no sheets", U32(0), true, 0},
        {"empty stream", "", false, 0},
        {"count too large", U32(10001), false, 0},
        {"negative count", U32(0xFFFFFFF0u), false, 0},
        {"second sheet missing", firstSheetEnd, false, 1},
        {"cut inside the first group", good.substr(0, 20), false, 0},
        {"shortcuts announced, nothing after",
         U32(1) + Text("string") + Text("dummy") + Text("string") + Text("bool") + Text("have-shortcuts") +
             std::string(1, '\1') + Text("string") + Text("*END*") + Text("*END*"),
         false, 0},
    };
    for (const Case& c : cases) {
        wxStyleSheetDatabase database;
        // An old sheet is put in first, so a count of 0 shows that reading drops earlier content
        // even when it fails.
        database.AddSheet(Sheet("Old", 9));
        EXPECT_EQ(c.result, ReadInto(database, c.bytes)) << c.name;
        EXPECT_EQ(c.sheets, database.GetCount()) << c.name;
    }
}

wxShortcut StyleShortcut(const char* category, const char* name, int keyCode)
{
    wxShortcut shortcut;
    shortcut.m_category = category;
    shortcut.m_name = name;
    shortcut.m_primary.m_keyCode = keyCode;
    // A key code of 0 stands for a shortcut without a key, which is left disabled.
    shortcut.m_primary.m_enabled = keyCode != 0;
    return shortcut;
}

TEST(StyleSheetDatabaseTest, TheShortcutsOfTheSheetsStylesTravelAfterTheLastSheet)
{
    wxStyleSheetDatabase database;
    wxRichTextStyleSheet print = Sheet("Print", 10);
    print.AddCharacterStyle(new wxRichTextCharacterStyleDefinition("Strong"));
    print.AddCharacterStyle(new wxRichTextCharacterStyleDefinition("Emphasis"));
    print.AddListStyle(new wxRichTextListStyleDefinition("Bullets"));
    database.AddSheet(print);
    database.AddSheet(Sheet("Screen", 12));

    wxShortcuts all;
    all.Add(StyleShortcut("Styles/Paragraph Styles", "Normal", 'N'));
    all.Add(StyleShortcut("Styles/Character Styles", "Emphasis", 0)); // no key
    all.Add(StyleShortcut("Styles/Character Styles", "Strong", 'B'));
    all.Add(StyleShortcut("Styles/Character Styles", "Normal", 'M')); // no character style of that name
    all.Add(StyleShortcut("Styles/List Styles", "Bullets", 'L'));
    all.Add(StyleShortcut("Styles/Paragraph Styles", "Quote", 'Q'));  // in no sheet
    all.Add(StyleShortcut("Edit", "Copy", 'C'));
    // Of the seven shortcuts two are taken. A shortcut needs a key and a paragraph or character
    // style of its name, in the matching category, in one of the sheets. Bullets is left out
    // although the sheet has that list style and the shortcut has a key.
    database.AddShortcutsFrom(all);
    ASSERT_EQ(2u, database.GetShortcuts().GetCount()) << "Normal once although both sheets have it";
    EXPECT_EQ("Normal", database.GetShortcuts().Item(0).m_name);
    EXPECT_EQ("Strong", database.GetShortcuts().Item(1).m_name);

    const std::string bytes = Written(database);
    EXPECT_NE(std::string::npos, bytes.find(Text("have-shortcuts") + std::string(1, '\1')));
    wxStyleSheetDatabase read;
    ASSERT_TRUE(ReadInto(read, bytes));
    EXPECT_TRUE(read.IsEqual(database));
    EXPECT_TRUE(read.GetShortcuts() == database.GetShortcuts());
    EXPECT_EQ('B', read.GetShortcuts().Item(1).m_primary.m_keyCode);

    // Copying and comparing sheets leave shortcuts alone; reading replaces them.
    wxStyleSheetDatabase copy(database);
    EXPECT_EQ(0u, copy.GetShortcuts().GetCount());
    wxStyleSheetDatabase plain;
    plain.AddSheet(Sheet("Print", 10));
    // Filled beforehand, so shortcuts surviving the read would show as a count above 0.
    plain.GetShortcuts() = all;
    ASSERT_TRUE(ReadInto(plain, Written(copy)));
    EXPECT_EQ(0u, plain.GetShortcuts().GetCount());

    // Shortcuts without sheets are not written: nothing could carry the announcement.
    wxStyleSheetDatabase noSheets;
    noSheets.GetShortcuts() = all;
    EXPECT_EQ(U32(0), Written(noSheets));
}

TEST(StyleSheetDatabaseTest, FilesAreCheckedBeforeTheyAreRead)
{
    TempDir dir;
    wxStyleSheetDatabase database;
    database.AddSheet(Sheet("Print", 10));
    ASSERT_TRUE(database.SaveFile(dir.File("book.stylesheet")));
    wxStyleSheetDatabase read;
    EXPECT_TRUE(read.LoadFile(dir.File("book.stylesheet"), nullptr));
    EXPECT_TRUE(read.IsEqual(database));

    // An empty collection can be saved, but LoadFile refuses the result, although Read accepts a
    // count of 0 from a stream.
    ASSERT_TRUE(wxStyleSheetDatabase().SaveFile(dir.File("empty.stylesheet")));
    // The text reaches well past offset 13, so it is refused for its content and not for being too
    // short.
    ASSERT_TRUE(WriteBytes(dir.File("book.css"), Ascii("body { margin: 0 } p { text-indent: 1em }")));
    for (const char* name : {"empty.stylesheet", "book.css", "missing.stylesheet"}) {
        wxStyleSheetDatabase other;
        EXPECT_FALSE(other.LoadFile(dir.File(name), nullptr)) << name;
    }
    // Missing folders are not created on the way; saving fails.
    EXPECT_FALSE(database.SaveFile(dir.File("no/such/folder/x.stylesheet")));
}

TEST(PaperTypesTest, TheApplicationsPapersComeBeforeTheStandardOnes)
{
    const wxPrintPaperType* a4 = LookupNamedEntry("A4 sheet, 210 x 297 mm");
    ASSERT_TRUE(a4);
    EXPECT_EQ(wxPAPER_A4, a4->GetId());
    // Sizes are in tenths of a millimetre, so 210 mm is 2100.
    EXPECT_EQ(2100, a4->GetWidth());
    // With false only the application's own papers are searched, and none are set yet.
    EXPECT_EQ(nullptr, LookupNamedEntry("A4 sheet, 210 x 297 mm", false));
    EXPECT_EQ(nullptr, LookupNamedEntry("Napkin"));

    wxPrintPaperDatabase own;
    // 6 by 9 inches is 152.4 by 228.6 mm, hence 1524 by 2286.
    own.AddPaperType(wxPAPER_NONE, "Trade 6 x 9 in", 1524, 2286);
    // Same name and id as the standard A4 but another size, so a width of 2000 tells which
    // database answered.
    own.AddPaperType(wxPAPER_A4, "A4 sheet, 210 x 297 mm", 2000, 3000);
    SetPaperDatabase(&own);
    const wxPrintPaperType* trade = LookupNamedEntry("Trade 6 x 9 in", false);
    const wxPrintPaperType* ownA4 = LookupNamedEntry("A4 sheet, 210 x 297 mm");
    const wxPrintPaperType* byId = FindPaperTypeById(wxPAPER_A4);
    // Reset before the assertions: a failing ASSERT leaves the test at once and would leave the
    // global pointer on a destroyed local. The papers found stay valid, since the local database
    // lives to the end of the test.
    SetPaperDatabase(nullptr);
    ASSERT_TRUE(trade);
    EXPECT_EQ(1524, trade->GetWidth());
    ASSERT_TRUE(ownA4);
    EXPECT_EQ(2000, ownA4->GetWidth());
    ASSERT_TRUE(byId);
    EXPECT_EQ(2000, byId->GetWidth());
    EXPECT_EQ(nullptr, LookupNamedEntry("Trade 6 x 9 in"));
}

} // namespace
