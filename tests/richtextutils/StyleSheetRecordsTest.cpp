/*
 * Pins the byte layout of a style sheet block and what reading one back gives. FillSheet builds a
 * sheet through the toolkit and SheetRecords spells out by hand the records it must turn into, so
 * saving and loading are each held against fixed bytes and not just against each other. Save and
 * Load wrap the two calls under test with streams over bytes in memory. Each test runs twice, with
 * typed records and without, and must pass that one flag both to the record helpers and to the
 * code under test. The later tests feed hand-made blocks with odd counts, unknown kinds, nameless
 * properties or cut ends.
 */
#include "richtextutils/StyleSheetRecords.h"

#include "RichTextRecordBytes.h"

#include <gtest/gtest.h>

using namespace quobe::test;

namespace {

// A sheet with one style of every kind.
// Adding a style also names it in its own attributes (the toolkit does that).
void FillSheet(wxRichTextStyleSheet& sheet)
{
    sheet.SetName(wxT("Main"));
    sheet.SetDescription(wxT("Sheet"));
    // One string and one long value. SheetRecords expects a string record and a long record in
    // this order, so both the value types and the order of insertion have to survive.
    sheet.GetProperties().SetProperty(wxT("DefaultParagraphStyle"), wxT("Normal"));
    sheet.GetProperties().SetProperty(wxT("Version"), 2L);

    // The sheet takes ownership of each definition passed to an Add call, so nothing here is
    // deleted.
    auto* character = new wxRichTextCharacterStyleDefinition(wxT("Strong"));
    character->SetDescription(wxT("d"));
    character->GetStyle().SetFontWeight(wxFONTWEIGHT_BOLD);
    sheet.AddCharacterStyle(character);

    auto* paragraph = new wxRichTextParagraphStyleDefinition(wxT("Normal"));
    paragraph->SetNextStyle(wxT("Normal"));
    // No style named Base exists in the sheet. The name is kept as plain text and has to be saved
    // and loaded unresolved.
    paragraph->SetBaseStyle(wxT("Base"));
    // One call and one flag, but two records: the indent 50 and the subindent 0 are written
    // separately.
    paragraph->GetStyle().SetLeftIndent(50, 0);
    // Box attributes of a paragraph style are not part of its block.
    paragraph->GetStyle().GetTextBoxAttr().GetMargins().GetLeft().SetValue(3, wxTEXT_ATTR_UNITS_TENTHS_MM);
    paragraph->GetProperties().SetProperty(wxT("Shortcut"), wxT("Ctrl+1"));
    sheet.AddParagraphStyle(paragraph);

    auto* list = new wxRichTextListStyleDefinition(wxT("Bullets"));
    // Only level 0 of the ten gets attributes. The other nine still have to be written, as empty
    // runs.
    wxRichTextAttr level;
    level.SetBulletStyle(wxTEXT_ATTR_BULLET_STYLE_STANDARD);
    list->SetLevelAttributes(0, level);
    sheet.AddListStyle(list);

    auto* box = new wxRichTextBoxStyleDefinition(wxT("Frame"));
    // The colour belongs to the text attributes, the width and border to the box attributes, so
    // both runs of the box style have something to carry.
    box->GetStyle().SetTextColour(wxColour(0, 0, 255));
    box->GetStyle().GetTextBoxAttr().GetWidth().SetValue(100, wxTEXT_ATTR_UNITS_TENTHS_MM);
    box->GetStyle().GetTextBoxAttr().GetLeftBorder().SetStyle(wxTEXT_BOX_ATTR_BORDER_SOLID);
    sheet.AddBoxStyle(box);
}

// Closes attribute records with an end record. Ends nest: a run has its own, the style around it
// another, and the sheet a last one, which is why several RecEnd calls follow each other in the
// expected bytes.
Bytes AttrRun(bool typed, const Bytes& records)
{
    return records + RecEnd(typed);
}

// A run without attributes is not zero bytes long. It still has a flags record of 0 and its end.
Bytes EmptyRun(bool typed)
{
    return AttrRun(typed, RecLong(typed, "attr-flags", 0));
}

// The bytes that saving FillSheet's sheet must give, and also the input of the load tests. Order
// matters: name, description, properties and style count come first, then the character,
// paragraph, list and box styles. A change in FillSheet needs the matching change here.
Bytes SheetRecords(bool typed)
{
    Bytes levels;
    // Level 0 sets one flag, yet it brings two records: the bullet style and an empty bullet font.
    levels =
        levels + AttrRun(typed, RecLong(typed, "attr-flags", wxTEXT_ATTR_BULLET_STYLE) +
                                    RecLong(typed, "attr-bullet-style", wxTEXT_ATTR_BULLET_STYLE_STANDARD) +
                                    RecString(typed, "attr-bullet-font", ""));
    // Starts at 1 because level 0 is already in place. One filled run and nine empty ones make up
    // the ten that style-level-count announces.
    for (int i = 1; i < 10; ++i)
        levels = levels + EmptyRun(typed);
    // The flags include the bit for the style's own name, which FillSheet never sets itself. For
    // Strong that is the weight bit together with the character style name bit, and each of the
    // two bits has its own record. The empty style-attributes and box-attributes records announce
    // the run that follows them.
    return RecString(typed, "sheet-name", "Main") + RecString(typed, "sheet-description", "Sheet") +
           RecString(typed, "sheet-property-DefaultParagraphStyle", "Normal") +
           RecLong(typed, "sheet-property-Version", 2) + RecLong(typed, "sheet-style-count", 4) +
           // character
           RecString(typed, "style-type", "character") + RecString(typed, "style-name", "Strong") +
           RecString(typed, "style-description", "d") + RecString(typed, "style-based-on", "") +
           RecString(typed, "style-attributes", "") +
           AttrRun(typed,
                   RecLong(typed, "attr-flags", wxTEXT_ATTR_FONT_WEIGHT | wxTEXT_ATTR_CHARACTER_STYLE_NAME) +
                       RecLong(typed, "attr-font-weight", 92) +
                       RecString(typed, "attr-character-style-name", "Strong")) +
           RecEnd(typed) +
           // paragraph
           RecString(typed, "style-type", "paragraph") + RecString(typed, "style-name", "Normal") +
           RecString(typed, "style-description", "") + RecString(typed, "style-based-on", "Base") +
           RecString(typed, "style-next-style", "Normal") + RecString(typed, "style-attributes", "") +
           AttrRun(typed,
                   RecLong(typed, "attr-flags", wxTEXT_ATTR_LEFT_INDENT | wxTEXT_ATTR_PARAGRAPH_STYLE_NAME) +
                       RecString(typed, "attr-paragraph-style-name", "Normal") +
                       RecLong(typed, "attr-left-indent", 50) + RecLong(typed, "attr-left-subindent", 0)) +
           RecString(typed, "property-Shortcut", "Ctrl+1") + RecEnd(typed) +
           // list
           RecString(typed, "style-type", "list") + RecString(typed, "style-name", "Bullets") +
           RecString(typed, "style-description", "") + RecString(typed, "style-based-on", "") +
           RecString(typed, "style-next-style", "") + RecString(typed, "style-attributes", "") +
           AttrRun(typed, RecLong(typed, "attr-flags", wxTEXT_ATTR_LIST_STYLE_NAME) +
                              RecString(typed, "attr-list-style-name", "Bullets")) +
           RecLong(typed, "style-level-count", 10) + levels + RecEnd(typed) +
           // box
           RecString(typed, "style-type", "box") + RecString(typed, "style-name", "Frame") +
           RecString(typed, "style-description", "") + RecString(typed, "style-based-on", "") +
           RecString(typed, "style-attributes", "") +
           AttrRun(typed, RecLong(typed, "attr-flags", wxTEXT_ATTR_TEXT_COLOUR) +
                              RecString(typed, "attr-text-colour", "#0000FF")) +
           RecString(typed, "box-attributes", "") +
           AttrRun(typed, RecString(typed, "boxstyle", "Frame") + RecLong(typed, "border-left-style", 1) +
                              RecString(typed, "width", "100,4097")) +
           RecEnd(typed) +
           // sheet
           RecEnd(typed);
}

// Compares a loaded definition with the one it was built from. Pass false for withBox where the
// block leaves out box attributes; the loaded definition must then have none, whatever the
// expected one holds.
void ExpectSameDefinition(const wxRichTextStyleDefinition* expected, const wxRichTextStyleDefinition* actual,
                          bool withBox)
{
    // A failed ASSERT returns from this helper only; the calling test goes on with its next
    // definition.
    ASSERT_NE(nullptr, actual);
    SCOPED_TRACE(expected->GetName());
    EXPECT_EQ(expected->GetClassInfo(), actual->GetClassInfo());
    EXPECT_EQ(expected->GetName(), actual->GetName());
    EXPECT_EQ(expected->GetDescription(), actual->GetDescription());
    EXPECT_EQ(expected->GetBaseStyle(), actual->GetBaseStyle());
    EXPECT_TRUE(expected->GetProperties() == actual->GetProperties());
    const wxRichTextAttr& a = expected->GetStyle();
    const wxRichTextAttr& b = actual->GetStyle();
    EXPECT_EQ(a.GetFlags(), b.GetFlags());
    // The cast picks the comparison of the base class, which leaves out box attributes. Comparing
    // as wxRichTextAttr would fail for the paragraph style, whose left margin of 3 is not saved.
    EXPECT_TRUE(static_cast<const wxTextAttr&>(a) == static_cast<const wxTextAttr&>(b));
    if (withBox) {
        EXPECT_TRUE(a.GetTextBoxAttr() == b.GetTextBoxAttr());
    } else {
        // Looks at the loaded side only, since the expected paragraph style does have a margin.
        EXPECT_TRUE(b.GetTextBoxAttr().IsDefault());
    }
    // A list style derives from a paragraph style, so this cast succeeds for lists too and their
    // next style is compared as well.
    const auto* paragraph = wxDynamicCast(expected, wxRichTextParagraphStyleDefinition);
    if (paragraph) {
        EXPECT_EQ(paragraph->GetNextStyle(),
                  wxDynamicCast(actual, wxRichTextParagraphStyleDefinition)->GetNextStyle());
    }
    const auto* list = wxDynamicCast(expected, wxRichTextListStyleDefinition);
    if (list) {
        const auto* readList = wxDynamicCast(actual, wxRichTextListStyleDefinition);
        // The levels come as pointers, so they are dereferenced to compare the attributes and not
        // the addresses.
        for (int level = 0; level < 10; ++level)
            EXPECT_TRUE(*list->GetLevelAttributes(level) == *readList->GetLevelAttributes(level)) << level;
    }
}

class StyleSheetRecordsTest : public testing::TestWithParam<bool>
{
protected:
    // A false result from the saver fails the test without ending it, so the caller still gets to
    // compare the bytes.
    static Bytes Save(const wxRichTextStyleSheet& sheet, bool typed)
    {
        return Written([&](wxOutputStream& stream, wxDataOutputStream& dataStream) {
            EXPECT_TRUE(SaveStyleSheetRecords(sheet, stream, dataStream, typed));
        });
    }
    // Expects success for every input, the cut and oversized blocks further down included: running
    // out of data counts as an end, not as an error. The sheet is not emptied first, so a test may
    // pass one that already has styles.
    static void Load(wxRichTextStyleSheet& sheet, const Bytes& bytes, bool typed)
    {
        ByteReader reader(bytes);
        EXPECT_TRUE(LoadStyleSheetRecords(sheet, reader.Stream(), reader.DataStream(), true, typed, nullptr));
    }
};

TEST_P(StyleSheetRecordsTest, SheetWithEveryKindIsByteExact)
{
    const bool typed = GetParam();
    wxRichTextStyleSheet sheet;
    FillSheet(sheet);
    // Held against fixed records, so a renamed or moved record fails here even if the loader were
    // changed to match.
    EXPECT_TRUE(SameBytes(SheetRecords(typed), Save(sheet, typed)));
}

TEST_P(StyleSheetRecordsTest, SheetRoundTripsDefinitionByDefinition)
{
    const bool typed = GetParam();
    wxRichTextStyleSheet sheet;
    FillSheet(sheet);
    wxRichTextStyleSheet read;
    // Loads the hand-written bytes rather than the output of Save, so a fault in the writer cannot
    // hide one in the reader.
    Load(read, SheetRecords(typed), typed);
    EXPECT_EQ(wxT("Main"), read.GetName());
    EXPECT_EQ(wxT("Sheet"), read.GetDescription());
    EXPECT_TRUE(sheet.GetProperties() == read.GetProperties());
    // These counts are ASSERTs because the comparisons below take element 0 of each list.
    ASSERT_EQ(1u, read.GetCharacterStyleCount());
    ASSERT_EQ(1u, read.GetParagraphStyleCount());
    ASSERT_EQ(1u, read.GetListStyleCount());
    ASSERT_EQ(1u, read.GetBoxStyleCount());
    ExpectSameDefinition(sheet.GetCharacterStyle(0), read.GetCharacterStyle(0), true);
    // False for the paragraph style only: FillSheet gave it a margin that the block does not
    // carry.
    ExpectSameDefinition(sheet.GetParagraphStyle(0), read.GetParagraphStyle(0), false);
    ExpectSameDefinition(sheet.GetListStyle(0), read.GetListStyle(0), true);
    ExpectSameDefinition(sheet.GetBoxStyle(0), read.GetBoxStyle(0), true);
    // Written again, the loaded sheet gives the same bytes.
    EXPECT_TRUE(SameBytes(SheetRecords(typed), Save(read, typed)));
}

TEST_P(StyleSheetRecordsTest, EmptySheet)
{
    const bool typed = GetParam();
    wxRichTextStyleSheet sheet;
    sheet.SetName(wxT("S"));
    // A sheet without styles or properties still writes four records: the name, an empty
    // description, a count of 0 and the end.
    EXPECT_EQ(RecString(typed, "sheet-name", "S") + RecString(typed, "sheet-description", "") +
                  RecLong(typed, "sheet-style-count", 0) + RecEnd(typed),
              Save(sheet, typed));
}

TEST_P(StyleSheetRecordsTest, LoadingAddsStylesAndReplacesProperties)
{
    const bool typed = GetParam();
    wxRichTextStyleSheet sheet;
    sheet.AddCharacterStyle(new wxRichTextCharacterStyleDefinition(wxT("Old")));
    sheet.GetProperties().SetProperty(wxT("Stale"), wxT("x"));
    // Styles and properties are treated differently. The loaded character style joins Old, giving
    // two, while the property set is replaced: Stale goes and the two properties of the block
    // remain.
    Load(sheet, SheetRecords(typed), typed);
    EXPECT_EQ(2u, sheet.GetCharacterStyleCount());
    EXPECT_NE(nullptr, sheet.FindCharacterStyle(wxT("Old")));
    EXPECT_FALSE(sheet.GetProperties().HasProperty(wxT("Stale")));
    EXPECT_EQ(2u, sheet.GetProperties().GetCount());
}

TEST_P(StyleSheetRecordsTest, LevelRunsFollowTheCount)
{
    const bool typed = GetParam();
    // The number 4 marks this run, so the level it ends up in can be told from the empty ones.
    const Bytes firstLevel = AttrRun(typed, RecLong(typed, "attr-flags", wxTEXT_ATTR_BULLET_NUMBER) +
                                                RecLong(typed, "attr-bullet-number", 4));
    // The marked run is the last of twelve, at index 11, beyond the ten levels of a list style. It
    // has to be read and dropped; level 0 must still show 0.
    Bytes twelve;
    for (int i = 0; i < 12; ++i)
        twelve = twelve + (i == 11 ? firstLevel : EmptyRun(typed));
    struct Case
    {
        const char* what;
        Bytes levels;
        int numberOfLevelZero;
    };
    const Case cases[] = {
        {"fewer", RecLong(typed, "style-level-count", 2) + firstLevel + EmptyRun(typed), 4},
        {"more", RecLong(typed, "style-level-count", 12) + twelve, 0},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.what);
        // The name comes after the levels to prove that exactly the announced number of runs is
        // consumed. If the reader stopped at ten of the twelve, the end of a leftover run would
        // close the definition before the name was reached.
        const Bytes block = RecString(typed, "style-type", "list") + item.levels +
                            RecString(typed, "style-name", "After") + RecEnd(typed);
        ByteReader reader(block);
        // The definition is returned to the caller, who owns it; the unique_ptr frees it.
        std::unique_ptr<wxRichTextStyleDefinition> definition(
            ReadStyleDefinition(reader.Stream(), reader.DataStream(), true, typed, nullptr));
        auto* list = wxDynamicCast(definition.get(), wxRichTextListStyleDefinition);
        ASSERT_NE(nullptr, list);
        EXPECT_EQ(wxT("After"), list->GetName());
        EXPECT_EQ(item.numberOfLevelZero, list->GetLevelAttributes(0)->GetBulletNumber());
    }
}

TEST_P(StyleSheetRecordsTest, DefinitionRecords)
{
    const bool typed = GetParam();
    // An unknown kind yields nothing but is consumed; the next definition reads.
    const Bytes block = RecLong(typed, "sheet-style-count", 2) + RecString(typed, "style-type", "table") +
                        RecString(typed, "style-name", "Lost") + RecString(typed, "style-attributes", "") +
                        EmptyRun(typed) + RecEnd(typed) + RecString(typed, "style-name", "Early") +
                        RecString(typed, "style-type", "character") + RecString(typed, "style-name", "Kept") +
                        RecString(typed, "property-My-Key", "v") + RecLong(typed, "Plain", 3) +
                        RecEnd(typed) + RecString(typed, "sheet-property-a-sheet-property-b", "ab") +
                        RecString(typed, "unknown", "u") + RecEnd(typed);
    wxRichTextStyleSheet sheet;
    Load(sheet, block, typed);
    ASSERT_EQ(1u, sheet.GetCharacterStyleCount());
    EXPECT_EQ(0u, sheet.GetParagraphStyleCount());
    const wxRichTextStyleDefinition* kept = sheet.GetCharacterStyle(0);
    EXPECT_EQ(wxT("Kept"), kept->GetName());
    EXPECT_EQ(wxT("v"), kept->GetProperties().GetPropertyString(wxT("My-Key")));
    // Inside a style, a record with an unrecognised name becomes a property under its full name.
    // With My-Key that makes two.
    EXPECT_EQ(3, kept->GetProperties().GetPropertyLong(wxT("Plain")));
    EXPECT_EQ(2u, kept->GetProperties().GetCount());
    // The prefix is taken out wherever it occurs, not just at the front:
    // sheet-property-a-sheet-property-b leaves a-b.
    EXPECT_EQ(wxT("ab"), sheet.GetProperties().GetPropertyString(wxT("a-b")));
    // At sheet level, unlike inside a style, the record called unknown is not kept as a property.
    EXPECT_EQ(1u, sheet.GetProperties().GetCount());
}

// The toolkit asserts on a property without a name; such records are dropped.
TEST_P(StyleSheetRecordsTest, PropertiesWithoutANameAreDropped)
{
    const bool typed = GetParam();
    // Covers both ways to end up without a name, inside the style and at sheet level: a bare
    // prefix with nothing after it, and a record whose own name is empty.
    const Bytes block = RecLong(typed, "sheet-style-count", 1) + RecString(typed, "style-type", "character") +
                        RecString(typed, "style-name", "C") + RecString(typed, "property-", "v") +
                        RecString(typed, "", "w") + RecEnd(typed) + RecString(typed, "sheet-property-", "x") +
                        RecString(typed, "", "y") + RecEnd(typed);
    wxRichTextStyleSheet sheet;
    Load(sheet, block, typed);
    ASSERT_EQ(1u, sheet.GetCharacterStyleCount());
    EXPECT_EQ(0u, sheet.GetCharacterStyle(0)->GetProperties().GetCount());
    EXPECT_EQ(0u, sheet.GetProperties().GetCount());
}

TEST_P(StyleSheetRecordsTest, BoxStyleKeepsBothRuns)
{
    const bool typed = GetParam();
    // The first run sets the alignment and a height of 5, the second a width of 7 with flags of 0.
    // The second has to add to the first: if it started afresh, or let its 0 clear the flags, the
    // alignment or the height would be lost.
    const Bytes block =
        RecString(typed, "style-type", "box") + RecString(typed, "style-attributes", "") +
        AttrRun(typed, RecLong(typed, "attr-flags", wxTEXT_ATTR_ALIGNMENT) +
                           RecLong(typed, "attr-alignment", wxTEXT_ALIGNMENT_RIGHT) +
                           RecString(typed, "height", "5,4097")) +
        RecString(typed, "box-attributes", "") +
        AttrRun(typed, RecString(typed, "width", "7,4097") + RecLong(typed, "attr-flags", 0)) + RecEnd(typed);
    ByteReader reader(block);
    std::unique_ptr<wxRichTextStyleDefinition> definition(
        ReadStyleDefinition(reader.Stream(), reader.DataStream(), true, typed, nullptr));
    ASSERT_NE(nullptr, wxDynamicCast(definition.get(), wxRichTextBoxStyleDefinition));
    const wxRichTextAttr& style = definition->GetStyle();
    EXPECT_EQ(wxTEXT_ALIGNMENT_RIGHT, style.GetAlignment());
    EXPECT_EQ(5, style.GetTextBoxAttr().GetHeight().GetValue());
    EXPECT_EQ(7, style.GetTextBoxAttr().GetWidth().GetValue());
}

TEST_P(StyleSheetRecordsTest, DamagedBlocksEndWithoutHarm)
{
    const bool typed = GetParam();
    // Its lengths from 0 to one byte short of the whole are tried, so the cut falls inside names,
    // values and counts as well as between records.
    const Bytes good = SheetRecords(typed);
    // Cut at every length: whatever was read stays, nothing else happens.
    for (size_t length = 0; length < good.size(); ++length) {
        wxRichTextStyleSheet sheet;
        Load(sheet, Bytes(good.begin(), good.begin() + length), typed);
        // The full block has four styles, so no cut may yield more, for instance by reading a
        // style twice.
        EXPECT_LE(sheet.GetCharacterStyleCount() + sheet.GetParagraphStyleCount() +
                      sheet.GetListStyleCount() + sheet.GetBoxStyleCount(),
                  4u);
    }
    // Counts far beyond the data.
    const Bytes hugeStyles = RecLong(typed, "sheet-style-count", 0x7FFFFFFF) +
                             RecString(typed, "style-type", "character") + RecEnd(typed);
    // One style follows a count of over two thousand million. The loop has to stop when the data
    // ends, and the style that was read is kept.
    wxRichTextStyleSheet sheet;
    Load(sheet, hugeStyles, typed);
    EXPECT_EQ(1u, sheet.GetCharacterStyleCount());
    // Here the data ends inside the list style, after one level run and without the ends of style
    // and sheet. The list still has to reach the sheet.
    const Bytes hugeLevels = RecLong(typed, "sheet-style-count", 1) + RecString(typed, "style-type", "list") +
                             RecLong(typed, "style-level-count", 0x7FFFFFFF) + EmptyRun(typed);
    wxRichTextStyleSheet lists;
    Load(lists, hugeLevels, typed);
    EXPECT_EQ(1u, lists.GetListStyleCount());
}

INSTANTIATE_TEST_SUITE_P(Forms, StyleSheetRecordsTest, testing::Values(true, false), FormName);

} // namespace
