/*
 * Runs CreateDefaultStyles on empty style sheets and compares the outcome with tables of expected
 * values, by position as well as by content. The paragraph and list tables hold what a style sets
 * itself, so inherited values show up as absent and are looked at only through a merge with the
 * base style. The last test builds a message catalogue in memory and installs it as the
 * process-wide translations just while the styles are made, then removes it so that other tests
 * see none.
 */
#include "richtextutils/DefaultStyleSheet.h"

#include <gtest/gtest.h>
#include <wx/translation.h>

#include <string>

namespace {

// One row for each paragraph style. The sentinel values demand that the attribute's flag is off,
// not that its value is zero: Comment has pointSize 0 because it takes its size from Normal.
struct ExpectedParagraphStyle
{
    const char* name;
    const char* base;
    const char* next;
    const char* description;
    int alignment; // wxTEXT_ALIGNMENT_DEFAULT: absent
    int pointSize; // 0: absent
    bool bold;
    int outlineLevel; // 0: absent
    int spacingAfter; // 0: absent
};

// The row order is part of the expectation, since row i is compared with the sheet's style i.
// Outline levels run one ahead of the heading number: Heading 1 expects 2 and Heading 3 expects 4.
const ExpectedParagraphStyle kParagraphStyles[] = {
    {"Normal", "", "", "Style for normal text.", wxTEXT_ALIGNMENT_DEFAULT, 11, false, 0, 40},
    {"Title", "Normal", "", "Style for titles.", wxTEXT_ALIGNMENT_CENTRE, 16, true, 0, 40},
    {"Heading 1", "Normal", "", "Style for arbitrary document headings, level 1.", wxTEXT_ALIGNMENT_DEFAULT,
     16, true, 2, 40},
    {"Heading 2", "Normal", "", "Style for arbitrary document headings, level 2.", wxTEXT_ALIGNMENT_DEFAULT,
     14, true, 3, 40},
    {"Heading 3", "Normal", "", "Style for arbitrary document headings, level 3.", wxTEXT_ALIGNMENT_DEFAULT,
     12, true, 4, 40},
    {"Comment", "Normal", "Comment", "Style for comment text.", wxTEXT_ALIGNMENT_DEFAULT, 0, false, 0, 40},
    {"Headers", "Normal", "", "Style for headers.", wxTEXT_ALIGNMENT_CENTRE, 0, false, 0, 0},
    {"Footers", "Normal", "", "Style for footers.", wxTEXT_ALIGNMENT_RIGHT, 0, false, 0, 0},
    {"Centre", "Normal", "", "Style for centring text.", wxTEXT_ALIGNMENT_CENTRE, 0, false, 0, 40},
    {"Right", "Normal", "", "Style for right-justifying text.", wxTEXT_ALIGNMENT_RIGHT, 0, false, 0, 40},
};

TEST(DefaultStyleSheetTest, ParagraphStylesInOrderWithTheirAttributes)
{
    wxRichTextStyleSheet sheet;
    CreateDefaultStyles(&sheet, 11);
    // This must stop the test on a mismatch, because the loop below uses the table's index to
    // fetch styles from the sheet.
    ASSERT_EQ(sheet.GetParagraphStyleCount(), std::size(kParagraphStyles));
    EXPECT_EQ(sheet.GetCharacterStyleCount(), 0u);
    EXPECT_EQ(sheet.GetBoxStyleCount(), 0u);
    for (size_t i = 0; i < std::size(kParagraphStyles); ++i) {
        const ExpectedParagraphStyle& expected = kParagraphStyles[i];
        SCOPED_TRACE(expected.name);
        const wxRichTextParagraphStyleDefinition* def = sheet.GetParagraphStyle(i);
        EXPECT_EQ(def->GetName(), expected.name);
        EXPECT_EQ(def->GetBaseStyle(), expected.base);
        EXPECT_EQ(def->GetNextStyle(), expected.next);
        EXPECT_EQ(def->GetDescription(), expected.description);
        const wxRichTextAttr& attr = def->GetStyle();
        EXPECT_EQ(attr.GetParagraphStyleName(), expected.name);
        // Only Normal, at index 0, names a font face; the other styles get theirs through the base
        // style.
        EXPECT_EQ(attr.HasFontFaceName(), i == 0);
        if (i == 0) {
            EXPECT_EQ(attr.GetFontFaceName(), "Times Roman");
        }
        EXPECT_EQ(attr.HasAlignment(), expected.alignment != wxTEXT_ALIGNMENT_DEFAULT);
        if (attr.HasAlignment()) {
            EXPECT_EQ(attr.GetAlignment(), expected.alignment);
        }
        EXPECT_EQ(attr.HasFontPointSize(), expected.pointSize != 0);
        // Point and pixel sizes have separate flags, and GetFontSize does not say which one is
        // meant, so the pixel flag is ruled out first.
        EXPECT_FALSE(attr.HasFontPixelSize());
        if (attr.HasFontPointSize()) {
            EXPECT_EQ(attr.GetFontSize(), expected.pointSize);
        }
        // A style that is not bold sets no weight at all, which leaves the base style's weight in
        // force.
        EXPECT_EQ(attr.HasFontWeight(), expected.bold);
        if (attr.HasFontWeight()) {
            EXPECT_EQ(attr.GetFontWeight(), wxFONTWEIGHT_BOLD);
        }
        EXPECT_EQ(attr.HasOutlineLevel(), expected.outlineLevel != 0);
        if (attr.HasOutlineLevel()) {
            EXPECT_EQ(attr.GetOutlineLevel(), expected.outlineLevel);
        }
        // Headers and Footers have 0 in the table, so they must not set the spacing themselves;
        // the merge after the loop then yields the 40 of Normal.
        EXPECT_EQ(attr.HasParagraphSpacingAfter(), expected.spacingAfter != 0);
        if (attr.HasParagraphSpacingAfter()) {
            EXPECT_EQ(attr.GetParagraphSpacingAfter(), expected.spacingAfter);
        }
        EXPECT_FALSE(attr.HasParagraphSpacingBefore());
        EXPECT_FALSE(attr.HasLeftIndent());
        EXPECT_FALSE(attr.HasTabs());
    }
    // What the headers and footers inherit.
    EXPECT_EQ(sheet.FindParagraphStyle("Footers")->GetStyleMergedWithBase(&sheet).GetParagraphSpacingAfter(),
              40);
}

// A size of -1 affects Normal alone. The headings and the title have fixed sizes, so Heading 2
// stays at 14 and Title at 16.
TEST(DefaultStyleSheetTest, MinusOneLeavesOnlyNormalWithoutASize)
{
    wxRichTextStyleSheet sheet;
    CreateDefaultStyles(&sheet, -1);
    EXPECT_FALSE(sheet.FindParagraphStyle("Normal")->GetStyle().HasFontSize());
    EXPECT_EQ(sheet.FindParagraphStyle("Normal")->GetStyle().GetFontFaceName(), "Times Roman");
    EXPECT_EQ(sheet.FindParagraphStyle("Heading 2")->GetStyle().GetFontSize(), 14);
    EXPECT_EQ(sheet.FindParagraphStyle("Title")->GetStyle().GetFontSize(), 16);
}

TEST(DefaultStyleSheetTest, CallingTwiceAddsEveryStyleAgain)
{
    wxRichTextStyleSheet sheet;
    CreateDefaultStyles(&sheet, 12);
    CreateDefaultStyles(&sheet, 12);
    // Nothing is matched by name, so 10 paragraph styles become 20 and 3 list styles become 6. The
    // second round therefore starts again at paragraph index 10 and list index 3.
    EXPECT_EQ(sheet.GetParagraphStyleCount(), 20u);
    EXPECT_EQ(sheet.GetListStyleCount(), 6u);
    EXPECT_EQ(sheet.GetParagraphStyle(10)->GetName(), "Normal");
    EXPECT_EQ(sheet.GetListStyle(3)->GetName(), "Bullet List 1");
}

// A sample of one list level, counted from zero. The bullet style is a set of flag bits compared
// as a whole, so one extra or missing flag fails the test.
struct ExpectedLevel
{
    int level;
    int leftIndent;
    int subIndent;
    int bulletStyle;
    const char* bulletName;
};

TEST(DefaultStyleSheetTest, ListStylesHaveTenLevels)
{
    wxRichTextStyleSheet sheet;
    CreateDefaultStyles(&sheet, 12);
    ASSERT_EQ(sheet.GetListStyleCount(), 3u);
    // Indents grow by one step per level: 60 * (4 + 1) = 300 for a bullet list and 120 * (9 + 1) =
    // 1200 for the outline. Level 9 is sampled as the last of the ten, and it also shows that the
    // pattern of the first levels does not repeat: an alternating bullet would be a square there,
    // yet a circle is expected.
    const struct
    {
        const char* name;
        std::vector<ExpectedLevel> levels;
    } lists[] = {
        {"Bullet List 1",
         {{0, 60, 60, 0x200, "standard/circle"},
          {1, 120, 60, 0x200, "standard/square"},
          {2, 180, 60, 0x200, "standard/circle"},
          {3, 240, 60, 0x200, "standard/square"},
          {4, 300, 60, 0x200, "standard/circle"},
          {9, 600, 60, 0x200, "standard/circle"}}},
        // Level 1 numbers as (a), level 3 as (I).
        {"Numbered List 1",
         {{0, 60, 60, 0x1101, ""},
          {1, 120, 60, 0x1084, ""},
          {2, 180, 60, 0x1090, ""},
          {3, 240, 60, 0x1088, ""},
          {4, 300, 60, 0x1101, ""},
          {9, 600, 60, 0x1101, ""}}},
        {"Outline List 1",
         {{0, 120, 120, 0x900, ""},
          {3, 480, 120, 0x900, ""},
          {4, 600, 120, 0x101, ""},
          {9, 1200, 120, 0x101, ""}}},
    };
    for (size_t i = 0; i < std::size(lists); ++i) {
        const wxRichTextListStyleDefinition* def = sheet.GetListStyle(i);
        SCOPED_TRACE(lists[i].name);
        EXPECT_EQ(def->GetName(), lists[i].name);
        EXPECT_TRUE(def->GetBaseStyle().empty());
        EXPECT_TRUE(def->GetDescription().empty());
        EXPECT_EQ(def->GetStyle().GetListStyleName(), lists[i].name);
        // The indents belong to the single levels; the list style's own attributes must leave them
        // unset.
        EXPECT_FALSE(def->GetStyle().HasLeftIndent());
        for (const ExpectedLevel& expected : lists[i].levels) {
            SCOPED_TRACE(expected.level);
            const wxRichTextAttr* level = def->GetLevelAttributes(expected.level);
            EXPECT_EQ(level->GetLeftIndent(), expected.leftIndent);
            EXPECT_EQ(level->GetLeftSubIndent(), expected.subIndent);
            EXPECT_EQ(level->GetBulletStyle(), expected.bulletStyle);
            EXPECT_EQ(level->GetBulletName(), expected.bulletName);
            EXPECT_TRUE(level->GetBulletText().empty());
        }
    }
}

} // namespace

namespace {

// A message catalogue in the .mo layout with a single entry, built in memory.
std::string MakeCatalogue(const std::string& original, const std::string& translation)
{
    std::string data;
    // Writes the lowest byte first whatever the host's byte order is, so 28 becomes 1C 00 00 00.
    const auto put = [&data](uint32_t value) {
        for (int i = 0; i < 4; ++i)
            data.push_back(char((value >> (8 * i)) & 0xFF));
    };
    // The header is seven 32-bit words, 28 bytes. The tables are two descriptors of two words
    // each, 16 bytes, so the first string starts at byte 44.
    const uint32_t headerSize = 28, tables = 16;
    const uint32_t originalOffset = headerSize + tables;
    // The extra 1 is the terminating NUL of the original. With the 23 characters of "Style for
    // comment text." the translation starts at 44 + 23 + 1 = 68.
    const uint32_t translationOffset = originalOffset + uint32_t(original.size()) + 1;
    // The header words come in fixed order: magic number, revision, number of entries, offset of
    // the originals' table, offset of the translations' table, then size and offset of a hash
    // table, both zero as there is none.
    put(0x950412de);
    put(0);
    put(1);
    put(headerSize);
    put(headerSize + 8);
    put(0);
    put(0);
    // A descriptor is a length without the NUL, followed by the string's offset from the start of
    // the data.
    put(uint32_t(original.size()));
    put(originalOffset);
    put(uint32_t(translation.size()));
    put(translationOffset);
    data += original;
    data.push_back('\0');
    data += translation;
    data.push_back('\0');
    return data;
}

// Serves the same one-entry catalogue for whatever domain and language it is asked for.
class OneEntryLoader : public wxTranslationsLoader
{
public:
    wxMsgCatalog* LoadCatalog(const wxString& domain, const wxString&) override
    {
        const std::string data = MakeCatalogue("Style for comment text.", "Kommentartext");
        // The buffer only borrows the bytes of data, so data has to stay alive until the catalogue
        // has been built from them.
        return wxMsgCatalog::CreateFromData(wxCharBuffer::CreateNonOwned(data.data(), data.size()), domain);
    }
    wxArrayString GetAvailableTranslations(const wxString&) const override
    {
        wxArrayString languages;
        // This has to agree with the language the test sets, since a catalogue is chosen from the
        // languages listed here.
        languages.Add("de");
        return languages;
    }
};

TEST(DefaultStyleSheetTest, DescriptionsAreTranslatedNamesAreNot)
{
    auto* translations = new wxTranslations;
    // The loader and the language must be in place before AddCatalog, which uses both to find the
    // catalogue.
    translations->SetLoader(new OneEntryLoader);
    translations->SetLanguage("de");
    translations->AddCatalog("quobe-test");
    // The program installs its translations at start-up; the test program has none.
    ASSERT_EQ(wxTranslations::Get(), nullptr);
    // Set takes ownership of the object, and of the loader with it, so the test deletes neither.
    wxTranslations::Set(translations);

    wxRichTextStyleSheet sheet;
    CreateDefaultStyles(&sheet, 12);

    // Removing the translations before the checks shows that a description is translated when the
    // style is created, not when it is read. It also deletes the object and restores the state
    // asserted above.
    wxTranslations::Set(nullptr);
    const wxRichTextParagraphStyleDefinition* comment = sheet.FindParagraphStyle("Comment");
    ASSERT_TRUE(comment);
    EXPECT_EQ(comment->GetDescription(), "Kommentartext");
    // A text without an entry in the catalogue comes through unchanged.
    EXPECT_EQ(sheet.FindParagraphStyle("Normal")->GetDescription(), "Style for normal text.");
}

} // namespace
