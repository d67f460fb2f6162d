/*
 * Pins the byte layout in which rich text attributes are stored and checks that reading those
 * bytes restores the attributes. For each round trip, one builder makes a wxRichTextAttr and its
 * partner spells out the expected records; the writer's output is compared with those records,
 * which are then fed to the reader, so a mistake shared by writer and reader cannot cancel out.
 * The writers emit no end record, so a test that wants a properly closed run appends RecEnd
 * itself. The parameterised tests run once in the typed form and once in the compact one. The
 * plain tests at the end cover eight-bit strings and font substitution.
 */
#include "richtextutils/AttributeRecords.h"

#include "ui/wxStringTable.h"

#include "RichTextRecordBytes.h"

#include <gtest/gtest.h>
#include <wx/fontenum.h>

using namespace quobe::test;

namespace {

Bytes WrittenMain(const wxRichTextAttr& attributes, bool typed)
{
    return Written([&](wxOutputStream& stream, wxDataOutputStream& dataStream) {
        EXPECT_TRUE(WriteAttributeRecords(attributes, stream, dataStream, typed));
    });
}

// Counterpart of WrittenMain for the box writer, which starts with no flag word: attributes
// without box settings give an empty result.
Bytes WrittenBox(const wxRichTextAttr& attributes, bool typed)
{
    return Written([&](wxOutputStream& stream, wxDataOutputStream& dataStream) {
        EXPECT_TRUE(WriteBoxAttributeRecords(attributes, stream, dataStream, typed));
    });
}

// Reads a run with the fourth reader argument set to true, the setting for strings that are not
// eight-bit. The reader must return true here even for the truncated runs of
// BrokenInputEndsTheRun, so success does not mean that an end record was seen. Without a font
// table, face names are expected back as stored.
wxRichTextAttr ReadBack(const Bytes& bytes, bool typed, const wxStringTable* fontTable = nullptr)
{
    ByteReader reader(bytes);
    wxRichTextAttr attributes;
    EXPECT_TRUE(
        ReadAttributeRecords(attributes, reader.Stream(), reader.DataStream(), true, typed, fontTable));
    return attributes;
}

// Every character attribute group.
wxRichTextAttr CharacterAttributes()
{
    wxRichTextAttr attributes;
    attributes.SetTextColour(wxColour(255, 0, 128));
    attributes.SetBackgroundColour(wxColour(1, 2, 3));
    attributes.SetFontWeight(wxFONTWEIGHT_BOLD);
    attributes.SetFontStyle(wxFONTSTYLE_ITALIC);
    attributes.SetFontUnderlined(true);
    attributes.SetFontFaceName(wxT("Serif"));
    // Point and pixel size share one stored size and exclude each other, so this set uses points
    // and ParagraphAttributes uses pixels.
    attributes.SetFontPointSize(12);
    attributes.SetCharacterStyleName(wxT("Emphasis"));
    attributes.SetTextEffects(wxTEXT_ATTR_EFFECT_SMALL_CAPITALS);
    // The flags say which effects are specified and the effects say which are on. Superscript is
    // in the flags only, so it is specified as off, and a reader that mixed up the two values
    // would be caught.
    attributes.SetTextEffectFlags(wxTEXT_ATTR_EFFECT_SMALL_CAPITALS | wxTEXT_ATTR_EFFECT_SUPERSCRIPT);
    attributes.SetURL(wxT("http://example.com/"));
    return attributes;
}

// The concatenation order is part of the expectation, because the writer's output is compared byte
// for byte. Adding a group to CharacterAttributes means adding both its flag and its record here,
// at the place where the writer emits it.
Bytes CharacterRecords(bool typed)
{
    const long flags = wxTEXT_ATTR_TEXT_COLOUR | wxTEXT_ATTR_BACKGROUND_COLOUR | wxTEXT_ATTR_FONT_WEIGHT |
                       wxTEXT_ATTR_FONT_ITALIC | wxTEXT_ATTR_FONT_UNDERLINE | wxTEXT_ATTR_FONT_FACE |
                       wxTEXT_ATTR_FONT_POINT_SIZE | wxTEXT_ATTR_CHARACTER_STYLE_NAME | wxTEXT_ATTR_EFFECTS |
                       wxTEXT_ATTR_URL;
    // Colours travel as hex text, so 255, 0, 128 becomes #FF0080. Bold is stored as 92 whatever
    // value the toolkit's constant has. The effect flags are 0x2 for small capitals plus 0x100 for
    // superscript, giving 0x102, while the effects value holds only 0x2.
    return RecLong(typed, "attr-flags", flags) + RecString(typed, "attr-text-colour", "#FF0080") +
           RecString(typed, "attr-background-colour", "#010203") + RecLong(typed, "attr-font-weight", 92) +
           RecLong(typed, "attr-font-style", wxFONTSTYLE_ITALIC) +
           RecBool(typed, "attr-font-underlined", true) + RecString(typed, "attr-font-facename", "Serif") +
           RecLong(typed, "attr-font-point-size", 12) +
           RecString(typed, "attr-character-style-name", "Emphasis") +
           RecLong(typed, "attr-text-effect-flags", 0x102) + RecLong(typed, "attr-text-effects", 0x2) +
           RecString(typed, "attr-url", "http://example.com/");
}

// Every paragraph attribute group, tab stops last.
wxRichTextAttr ParagraphAttributes()
{
    wxRichTextAttr attributes;
    attributes.SetFontPixelSize(16);
    attributes.SetParagraphStyleName(wxT("Body"));
    attributes.SetListStyleName(wxT("Bullets"));
    attributes.SetAlignment(wxTEXT_ALIGNMENT_CENTRE);
    // The second argument is the sub-indent. Both values sit under the single left indent flag but
    // are written as two records.
    attributes.SetLeftIndent(100, -50);
    attributes.SetRightIndent(30);
    attributes.SetParagraphSpacingBefore(20);
    attributes.SetParagraphSpacingAfter(40);
    attributes.SetLineSpacing(wxTEXT_ATTR_LINE_SPACING_HALF);
    attributes.SetBulletStyle(wxTEXT_ATTR_BULLET_STYLE_SYMBOL);
    // The bullet font has no flag of its own, so it adds nothing to the flag word in
    // ParagraphRecords although its record is written after the bullet style.
    attributes.SetBulletFont(wxT("Symbol"));
    attributes.SetBulletNumber(3);
    attributes.SetBulletText(wxT("*"));
    attributes.SetBulletName(wxT("standard/circle"));
    attributes.SetOutlineLevel(2);
    // A page break is carried by its flag alone; ParagraphRecords has no record for it.
    attributes.SetPageBreak(true);
    wxArrayInt tabs;
    tabs.Add(100);
    tabs.Add(250);
    attributes.SetTabs(tabs);
    return attributes;
}

Bytes ParagraphRecords(bool typed)
{
    const long flags = wxTEXT_ATTR_FONT_PIXEL_SIZE | wxTEXT_ATTR_PARAGRAPH_STYLE_NAME |
                       wxTEXT_ATTR_LIST_STYLE_NAME | wxTEXT_ATTR_ALIGNMENT | wxTEXT_ATTR_LEFT_INDENT |
                       wxTEXT_ATTR_RIGHT_INDENT | wxTEXT_ATTR_PARA_SPACING_BEFORE |
                       wxTEXT_ATTR_PARA_SPACING_AFTER | wxTEXT_ATTR_LINE_SPACING | wxTEXT_ATTR_BULLET_STYLE |
                       wxTEXT_ATTR_BULLET_NUMBER | wxTEXT_ATTR_BULLET_TEXT | wxTEXT_ATTR_BULLET_NAME |
                       wxTEXT_ATTR_OUTLINE_LEVEL | wxTEXT_ATTR_PAGE_BREAK | wxTEXT_ATTR_TABS;
    // The tab stops are the one value that spills out of its record: attr-tab-count gives 2, then
    // the stops 100 and 250 follow as bare 32-bit numbers without names. A reader has to take
    // exactly that many before it looks for the next record.
    return RecLong(typed, "attr-flags", flags) + RecLong(typed, "attr-font-pixel-size", 16) +
           RecString(typed, "attr-paragraph-style-name", "Body") +
           RecString(typed, "attr-list-style-name", "Bullets") +
           RecLong(typed, "attr-alignment", wxTEXT_ALIGNMENT_CENTRE) +
           RecLong(typed, "attr-left-indent", 100) + RecLong(typed, "attr-left-subindent", -50) +
           RecLong(typed, "attr-right-indent", 30) + RecLong(typed, "attr-para-spacing-before", 20) +
           RecLong(typed, "attr-para-spacing-after", 40) + RecLong(typed, "attr-line-spacing", 15) +
           RecLong(typed, "attr-bullet-style", 0x20) + RecString(typed, "attr-bullet-font", "Symbol") +
           RecLong(typed, "attr-bullet-number", 3) + RecString(typed, "attr-bullet-text", "*") +
           RecString(typed, "attr-bullet-name", "standard/circle") + RecLong(typed, "attr-outline-level", 2) +
           RecLong(typed, "attr-tab-count", 2) + U32(100) + U32(250);
}

// Every box attribute group.
wxRichTextAttr BoxAttributes()
{
    wxRichTextAttr attributes;
    wxTextBoxAttr& box = attributes.GetTextBoxAttr();
    box.SetBoxStyleName(wxT("Frame"));
    // Only some sides are set in each group, so BoxRecords also shows that sides left unset
    // produce no record.
    box.GetMargins().GetLeft().SetValue(10, wxTEXT_ATTR_UNITS_TENTHS_MM);
    box.GetMargins().GetBottom().SetValue(20, wxTEXT_ATTR_UNITS_PIXELS);
    box.GetPadding().GetTop().SetValue(5, wxTEXT_ATTR_UNITS_POINTS);
    box.GetPosition().GetRight().SetValue(7, wxTEXT_ATTR_UNITS_TENTHS_MM);
    // The position mode is kept in the same flag word as the units and the valid bit, so it
    // changes the number written after the comma.
    box.GetPosition().GetRight().SetPosition(wxTEXT_BOX_ATTR_POSITION_ABSOLUTE);
    box.GetBorder().GetLeft().SetStyle(wxTEXT_BOX_ATTR_BORDER_SOLID);
    box.GetBorder().GetLeft().SetColour(wxColour(0x12, 0x34, 0x56));
    box.GetBorder().GetLeft().SetWidth(3, wxTEXT_ATTR_UNITS_PIXELS);
    box.GetBorder().GetBottom().SetStyle(wxTEXT_BOX_ATTR_BORDER_DOTTED);
    box.GetOutline().GetTop().SetColour(wxColour(255, 255, 255));
    box.GetWidth().SetValue(50, wxTEXT_ATTR_UNITS_PERCENTAGE);
    box.GetHeight().SetValue(300, wxTEXT_ATTR_UNITS_TENTHS_MM);
    box.GetMinSize().GetWidth().SetValue(1, wxTEXT_ATTR_UNITS_TENTHS_MM);
    box.GetMinSize().GetHeight().SetValue(2, wxTEXT_ATTR_UNITS_TENTHS_MM);
    box.GetMaxSize().GetWidth().SetValue(3, wxTEXT_ATTR_UNITS_TENTHS_MM);
    box.GetMaxSize().GetHeight().SetValue(4, wxTEXT_ATTR_UNITS_TENTHS_MM);
    box.SetCornerRadius(wxTextAttrDimension(6, wxTEXT_ATTR_UNITS_PIXELS));
    box.SetVerticalAlignment(wxTEXT_BOX_ATTR_VERTICAL_ALIGNMENT_CENTRE);
    box.SetFloatMode(wxTEXT_BOX_ATTR_FLOAT_RIGHT);
    box.SetClearMode(wxTEXT_BOX_ATTR_CLEAR_BOTH);
    box.SetCollapseBorders(wxTEXT_BOX_ATTR_COLLAPSE_FULL);
    box.SetWhitespaceMode(wxTEXT_BOX_ATTR_WHITESPACE_NO_WRAP);
    wxTextAttrShadow& shadow = box.GetShadow();
    // Marks the shadow itself as present, which appears as the has-shadow record ahead of the
    // shadow's dimensions.
    shadow.SetValid(true);
    shadow.GetOffsetX().SetValue(4, wxTEXT_ATTR_UNITS_PIXELS);
    shadow.GetOffsetY().SetValue(-4, wxTEXT_ATTR_UNITS_PIXELS);
    shadow.GetSpread().SetValue(1, wxTEXT_ATTR_UNITS_PIXELS);
    shadow.GetBlurDistance().SetValue(2, wxTEXT_ATTR_UNITS_PIXELS);
    shadow.GetOpacity().SetValue(80, wxTEXT_ATTR_UNITS_PERCENTAGE);
    shadow.SetColour(wxColour(0x10, 0x20, 0x30));
    return attributes;
}

// Dimensions are written as "value,flags" in decimal, where the flags are the valid bit 0x1000
// plus the units: tenths of a millimetre add 1 (4097), pixels 2 (4098), percentage 4 (4100) and
// points 8 (4104). The absolute position adds 0x20, so position-right has 0x1000 + 0x20 + 1 =
// 4129. Alignment, float and clear are words, while border style, collapse and whitespace modes
// are numbers.
Bytes BoxRecords(bool typed)
{
    // The shadow colour is the exception among the colours: it is a number with red in the lowest
    // byte, so 0x10, 0x20, 0x30 becomes 0x302010, where the border and outline colours are hex
    // text.
    return RecString(typed, "boxstyle", "Frame") + RecString(typed, "margin-left", "10,4097") +
           RecString(typed, "margin-bottom", "20,4098") + RecString(typed, "padding-top", "5,4104") +
           RecString(typed, "position-right", "7,4129") + RecLong(typed, "border-left-style", 1) +
           RecString(typed, "border-left-colour", "#123456") +
           RecString(typed, "border-left-width", "3,4098") + RecLong(typed, "border-bottom-style", 2) +
           RecString(typed, "outline-top-colour", "#FFFFFF") + RecString(typed, "width", "50,4100") +
           RecString(typed, "height", "300,4097") + RecString(typed, "minwidth", "1,4097") +
           RecString(typed, "minheight", "2,4097") + RecString(typed, "maxwidth", "3,4097") +
           RecString(typed, "maxheight", "4,4097") + RecString(typed, "corner-radius", "6,4098") +
           RecString(typed, "verticalalignment", "centre") + RecString(typed, "float", "right") +
           RecString(typed, "clear", "both") + RecLong(typed, "collapse-borders", 1) +
           RecLong(typed, "whitespace-mode", 2) + RecLong(typed, "has-shadow", 1) +
           RecString(typed, "shadow-offset-x", "4,4098") + RecString(typed, "shadow-offset-y", "-4,4098") +
           RecString(typed, "shadow-spread", "1,4098") + RecString(typed, "shadow-blur-distance", "2,4098") +
           RecString(typed, "shadow-opacity", "80,4100") + RecLong(typed, "shadow-colour", 0x302010);
}

// The parameter is the typed switch handed to the record builders, the writers and the readers
// alike. All three must get the same value, since the reader is told the form and not left to
// detect it.
class AttributeRecordsTest : public testing::TestWithParam<bool>
{
};

TEST_P(AttributeRecordsTest, CharacterAttributesAreByteExactAndRoundTrip)
{
    const bool typed = GetParam();
    const wxRichTextAttr attributes = CharacterAttributes();
    EXPECT_EQ(CharacterRecords(typed), WrittenMain(attributes, typed));
    // The input is the expected bytes, not the writer's output, so this half still tests the
    // reader when the writer comparison above has failed.
    const wxRichTextAttr read = ReadBack(CharacterRecords(typed) + RecEnd(typed), typed);
    EXPECT_EQ(attributes.GetFlags(), read.GetFlags());
    EXPECT_EQ(attributes.GetTextColour(), read.GetTextColour());
    EXPECT_EQ(attributes.GetBackgroundColour(), read.GetBackgroundColour());
    EXPECT_EQ(wxFONTWEIGHT_BOLD, read.GetFontWeight()) << "stored as 92, read as the toolkit's bold";
    EXPECT_EQ(wxFONTSTYLE_ITALIC, read.GetFontStyle());
    EXPECT_TRUE(read.GetFontUnderlined());
    EXPECT_EQ(wxT("Serif"), read.GetFontFaceName());
    EXPECT_EQ(12, read.GetFontSize());
    EXPECT_EQ(wxT("Emphasis"), read.GetCharacterStyleName());
    EXPECT_EQ(attributes.GetTextEffectFlags(), read.GetTextEffectFlags());
    EXPECT_EQ(attributes.GetTextEffects(), read.GetTextEffects());
    EXPECT_EQ(attributes.GetURL(), read.GetURL());
    // The single expectations give readable failures; this whole-object comparison catches a
    // difference in a field that none of them names.
    EXPECT_TRUE(read == attributes);
}

TEST_P(AttributeRecordsTest, ParagraphAttributesAreByteExactAndRoundTrip)
{
    const bool typed = GetParam();
    const wxRichTextAttr attributes = ParagraphAttributes();
    EXPECT_EQ(ParagraphRecords(typed), WrittenMain(attributes, typed));
    const wxRichTextAttr read = ReadBack(ParagraphRecords(typed) + RecEnd(typed), typed);
    EXPECT_EQ(attributes.GetFlags(), read.GetFlags());
    // GetFontSize returns the number for either unit, so the next check is needed to show that 16
    // was read as pixels.
    EXPECT_EQ(16, read.GetFontSize());
    EXPECT_TRUE(read.HasFontPixelSize());
    EXPECT_EQ(wxT("Body"), read.GetParagraphStyleName());
    EXPECT_EQ(wxT("Bullets"), read.GetListStyleName());
    EXPECT_EQ(wxTEXT_ALIGNMENT_CENTRE, read.GetAlignment());
    EXPECT_EQ(100, read.GetLeftIndent());
    EXPECT_EQ(-50, read.GetLeftSubIndent());
    EXPECT_EQ(30, read.GetRightIndent());
    EXPECT_EQ(20, read.GetParagraphSpacingBefore());
    EXPECT_EQ(40, read.GetParagraphSpacingAfter());
    EXPECT_EQ(15, read.GetLineSpacing());
    EXPECT_EQ(wxTEXT_ATTR_BULLET_STYLE_SYMBOL, read.GetBulletStyle());
    EXPECT_EQ(wxT("Symbol"), read.GetBulletFont());
    EXPECT_EQ(3, read.GetBulletNumber());
    EXPECT_EQ(wxT("*"), read.GetBulletText());
    EXPECT_EQ(wxT("standard/circle"), read.GetBulletName());
    EXPECT_EQ(2, read.GetOutlineLevel());
    EXPECT_TRUE(read.HasPageBreak());
    // An assertion and not an expectation, because the next line indexes the second stop and must
    // not run on a shorter array.
    ASSERT_EQ(2u, read.GetTabs().GetCount());
    EXPECT_EQ(250, read.GetTabs()[1]);
    EXPECT_TRUE(read == attributes);
}

TEST_P(AttributeRecordsTest, BoxAttributesAreByteExactAndRoundTrip)
{
    const bool typed = GetParam();
    const wxRichTextAttr attributes = BoxAttributes();
    // Box settings leave the main flag word at 0, so the main writer gives no hint that box
    // records exist. Both writers have to be called to store the attributes completely.
    EXPECT_EQ(RecLong(typed, "attr-flags", 0), WrittenMain(attributes, typed));
    EXPECT_EQ(BoxRecords(typed), WrittenBox(attributes, typed));

    ByteReader reader(BoxRecords(typed) + RecEnd(typed));
    wxRichTextAttr read;
    EXPECT_TRUE(ReadBoxAttributeRecords(read, reader.Stream(), reader.DataStream(), true, typed));
    const wxTextBoxAttr& expected = attributes.GetTextBoxAttr();
    const wxTextBoxAttr& box = read.GetTextBoxAttr();
    EXPECT_EQ(expected.GetFlags(), box.GetFlags());
    EXPECT_EQ(wxT("Frame"), box.GetBoxStyleName());
    EXPECT_TRUE(expected.GetMargins() == box.GetMargins());
    EXPECT_TRUE(expected.GetPadding() == box.GetPadding());
    EXPECT_TRUE(expected.GetPosition() == box.GetPosition());
    EXPECT_TRUE(expected.GetBorder() == box.GetBorder());
    EXPECT_TRUE(expected.GetOutline() == box.GetOutline());
    EXPECT_TRUE(expected.GetSize() == box.GetSize());
    EXPECT_TRUE(expected.GetMinSize() == box.GetMinSize());
    EXPECT_TRUE(expected.GetMaxSize() == box.GetMaxSize());
    EXPECT_EQ(expected.GetCornerRadius(), box.GetCornerRadius());
    EXPECT_EQ(expected.GetVerticalAlignment(), box.GetVerticalAlignment());
    EXPECT_EQ(expected.GetFloatMode(), box.GetFloatMode());
    EXPECT_EQ(expected.GetClearMode(), box.GetClearMode());
    EXPECT_EQ(expected.GetCollapseBorders(), box.GetCollapseBorders());
    EXPECT_EQ(expected.GetWhitespaceMode(), box.GetWhitespaceMode());
    EXPECT_TRUE(expected.GetShadow() == box.GetShadow());
    EXPECT_TRUE(expected == box);

    // The general reader passes box records on as well.
    EXPECT_TRUE(ReadBack(BoxRecords(typed) + RecEnd(typed), typed).GetTextBoxAttr() == expected);
}

// The main writer emits its flag word even when nothing is set, whereas the box writer emits
// nothing.
TEST_P(AttributeRecordsTest, EmptyAttributesWriteOnlyTheFlagWord)
{
    const bool typed = GetParam();
    EXPECT_EQ(RecLong(typed, "attr-flags", 0), WrittenMain(wxRichTextAttr(), typed));
    EXPECT_TRUE(WrittenBox(wxRichTextAttr(), typed).empty());
}

// The flag decides whether the record is written, not the text: a list style name set to the empty
// string must stay distinct from one that was never set, on writing and on reading.
TEST_P(AttributeRecordsTest, EmptyFlaggedListStyleNameTravels)
{
    const bool typed = GetParam();
    wxRichTextAttr attributes;
    attributes.SetListStyleName(wxEmptyString);
    const Bytes expected = RecLong(typed, "attr-flags", wxTEXT_ATTR_LIST_STYLE_NAME) +
                           RecString(typed, "attr-list-style-name", "");
    EXPECT_EQ(expected, WrittenMain(attributes, typed));
    const wxRichTextAttr read = ReadBack(expected + RecEnd(typed), typed);
    EXPECT_TRUE(read.HasListStyleName());
    EXPECT_TRUE(read.GetListStyleName().empty());
}

TEST_P(AttributeRecordsTest, TabStops)
{
    const bool typed = GetParam();
    wxRichTextAttr none;
    // Setting an empty array still raises the tabs flag, so the run holds a count of 0 with no
    // stops behind it.
    none.SetTabs(wxArrayInt());
    const Bytes noStops =
        RecLong(typed, "attr-flags", wxTEXT_ATTR_TABS) + RecLong(typed, "attr-tab-count", 0);
    EXPECT_EQ(noStops, WrittenMain(none, typed));
    EXPECT_TRUE(ReadBack(noStops + RecEnd(typed), typed).GetTabs().IsEmpty());

    // Stops whose flag is clear are consumed, and what follows still reads.
    const Bytes unflagged = RecLong(typed, "attr-flags", wxTEXT_ATTR_RIGHT_INDENT) +
                            RecLong(typed, "attr-tab-count", 2) + U32(10) + U32(20) +
                            RecLong(typed, "attr-right-indent", 9) + RecEnd(typed);
    // If the stops 10 and 20 were left in the stream, their eight bytes would be taken for the
    // start of the next record and the right indent would be lost. Its value 9 proves that the
    // reader is back in step.
    const wxRichTextAttr read = ReadBack(unflagged, typed);
    EXPECT_TRUE(read.GetTabs().IsEmpty());
    EXPECT_FALSE(read.HasTabs());
    EXPECT_EQ(9, read.GetRightIndent());
}

// Each case is a run that the writer would not produce in this shape, together with what the
// reader makes of it. The flag word comes first because the reader weighs later records against
// it.
TEST_P(AttributeRecordsTest, ReadingCorrectsValues)
{
    const bool typed = GetParam();
    struct Case
    {
        // Shown by SCOPED_TRACE when an expectation fails, including one inside ReadBack.
        const char* what;
        Bytes records;
        std::function<void(const wxRichTextAttr&)> check;
    };
    // Point size 1 is raised to 2, weight 600 maps to bold and 350 to normal. In the strikethrough
    // case the alignment flag survives although no alignment record follows, so only the
    // strikethrough bit is removed.
    const Case cases[] = {
        {"point size below 2",
         RecLong(typed, "attr-flags", wxTEXT_ATTR_FONT_POINT_SIZE) +
             RecLong(typed, "attr-font-point-size", 1),
         [](const wxRichTextAttr& a) { EXPECT_EQ(2, a.GetFontSize()); }},
        {"older size record",
         RecLong(typed, "attr-flags", wxTEXT_ATTR_FONT_PIXEL_SIZE) + RecLong(typed, "attr-font-size", 11),
         [](const wxRichTextAttr& a) {
             // The attr-font-size record counts as points and overrides the flag word, which
             // announced pixels: the pixel flag is gone afterwards and the point flag is set.
             EXPECT_EQ(11, a.GetFontSize());
             EXPECT_TRUE(a.HasFontPointSize());
             EXPECT_FALSE(a.HasFontPixelSize());
         }},
        {"weight 600",
         RecLong(typed, "attr-flags", wxTEXT_ATTR_FONT_WEIGHT) + RecLong(typed, "attr-font-weight", 600),
         [](const wxRichTextAttr& a) { EXPECT_EQ(wxFONTWEIGHT_BOLD, a.GetFontWeight()); }},
        {"weight 350",
         RecLong(typed, "attr-flags", wxTEXT_ATTR_FONT_WEIGHT) + RecLong(typed, "attr-font-weight", 350),
         [](const wxRichTextAttr& a) { EXPECT_EQ(wxFONTWEIGHT_NORMAL, a.GetFontWeight()); }},
        {"strikethrough cleared",
         RecLong(typed, "attr-flags", wxTEXT_ATTR_FONT_STRIKETHROUGH | wxTEXT_ATTR_ALIGNMENT),
         [](const wxRichTextAttr& a) { EXPECT_EQ(wxTEXT_ATTR_ALIGNMENT, a.GetFlags()); }},
        {"record without its flag dropped",
         RecLong(typed, "attr-flags", 0) + RecString(typed, "attr-url", "x") +
             RecLong(typed, "attr-right-indent", 5),
         [](const wxRichTextAttr& a) {
             // Storing a URL or a right indent normally raises its flag, so a flag word of 0 shows
             // that neither record left a trace.
             EXPECT_EQ(0, a.GetFlags());
             EXPECT_TRUE(a.GetURL().empty());
         }},
        {"bad colour leaves colour unset",
         RecLong(typed, "attr-flags", 0) + RecString(typed, "attr-text-colour", "#nonsense"),
         [](const wxRichTextAttr& a) { EXPECT_FALSE(a.GetTextColour().IsOk()); }},
        {"unknown records dropped",
         RecLong(typed, "attr-flags", wxTEXT_ATTR_OUTLINE_LEVEL) + RecString(typed, "attr-whatever", "x") +
             RecString(typed, "something-else", "y") + RecLong(typed, "attr-outline-level", 4),
         [](const wxRichTextAttr& a) { EXPECT_EQ(4, a.GetOutlineLevel()); }},
        {"value of an unexpected type",
         RecString(typed, "attr-flags", "not a number") + RecString(typed, "attr-font-weight", "x"),
         [](const wxRichTextAttr& a) { EXPECT_EQ(0, a.GetFlags()); }},
        {"sub-indent keeps the indent",
         RecLong(typed, "attr-flags", wxTEXT_ATTR_LEFT_INDENT) + RecLong(typed, "attr-left-indent", 7) +
             RecLong(typed, "attr-left-subindent", 3),
         [](const wxRichTextAttr& a) {
             // The toolkit sets indent and sub-indent in one call, so reading the sub-indent
             // record has to pass the indent of 7 along again or it would be overwritten.
             EXPECT_EQ(7, a.GetLeftIndent());
             EXPECT_EQ(3, a.GetLeftSubIndent());
         }},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.what);
        item.check(ReadBack(item.records + RecEnd(typed), typed));
    }
}

// This attribute deliberately does not round-trip: the writer puts out the flag without a record,
// and the reader strips the flag again.
TEST_P(AttributeRecordsTest, WrittenStrikethroughIsClearedOnReading)
{
    const bool typed = GetParam();
    wxRichTextAttr attributes;
    attributes.SetFontStrikethrough(true);
    const Bytes bytes = WrittenMain(attributes, typed);
    EXPECT_EQ(RecLong(typed, "attr-flags", wxTEXT_ATTR_FONT_STRIKETHROUGH), bytes);
    EXPECT_EQ(0, ReadBack(bytes + RecEnd(typed), typed).GetFlags());
}

// Mixes usable box records with incomplete, unknown and misspelt ones. The valid border-top-colour
// comes last, to show that the ones before it do not stop the run.
TEST_P(AttributeRecordsTest, BoxRecordsOfKnownFamilies)
{
    const bool typed = GetParam();
    const Bytes records = RecString(typed, "width", "12") + RecString(typed, "height", "12,4097") +
                          RecString(typed, "boxstyle", "") + RecString(typed, "float", "sideways") +
                          RecString(typed, "border-middle-style", "1") +
                          RecString(typed, "xmargin-left", "1") +
                          RecString(typed, "border-top-colour", "#0000FF") + RecEnd(typed);
    ByteReader reader(records);
    wxRichTextAttr read;
    ReadBoxAttributeRecords(read, reader.Stream(), reader.DataStream(), true, typed);
    const wxTextBoxAttr& box = read.GetTextBoxAttr();
    // A dimension without a comma part keeps its number but gets no flags, so its value is 12 and
    // it still does not count as valid. With "12,4097" the flags are 0x1001, which is valid in
    // tenths of a millimetre.
    EXPECT_FALSE(box.GetWidth().IsValid());
    EXPECT_EQ(12, box.GetWidth().GetValue());
    EXPECT_EQ(12, box.GetHeight().GetValue());
    EXPECT_EQ(0x1001, box.GetHeight().GetFlags());
    EXPECT_FALSE(box.HasBoxStyleName());
    EXPECT_FALSE(box.HasFloatMode());
    // The text #0000FF is pure blue, and the numeric form keeps blue in the highest byte, hence
    // 0xFF0000.
    EXPECT_EQ(0xFF0000ul, box.GetTopBorder().GetColourLong());
    EXPECT_TRUE(box.GetTopBorder().HasColour());

    wxRichTextAttr other;
    // The result tells whether the name was claimed as a box record, not whether something was
    // stored. Both "xmargin-left" and "outline-left-thing" are claimed and dropped, as the
    // IsDefault check below confirms; "attr-url" and "depth" are refused. A wxVariant takes the
    // value first and the name second.
    EXPECT_TRUE(ReadBoxAttributeRecord(other, wxVariant(wxT("1"), wxT("xmargin-left"))));
    EXPECT_TRUE(ReadBoxAttributeRecord(other, wxVariant(wxT("1"), wxT("outline-left-thing"))));
    EXPECT_FALSE(ReadBoxAttributeRecord(other, wxVariant(wxT("1"), wxT("attr-url"))));
    EXPECT_FALSE(ReadBoxAttributeRecord(other, wxVariant(wxT("1"), wxT("depth"))));
    EXPECT_TRUE(other.GetTextBoxAttr().IsDefault());
}

TEST_P(AttributeRecordsTest, BrokenInputEndsTheRun)
{
    const bool typed = GetParam();
    // The tabs flag is set so that the tab count cases below go through the path for stops that
    // are wanted, not the one that discards them.
    const Bytes good = RecLong(typed, "attr-flags", wxTEXT_ATTR_TABS | wxTEXT_ATTR_RIGHT_INDENT) +
                       RecLong(typed, "attr-right-indent", 4);
    Bytes cutRecord = RecLong(typed, "attr-outline-level", 1);
    // Ten bytes cannot even hold the 18-character record name, so the cut falls inside the record.
    cutRecord.resize(10);
    struct Case
    {
        const char* what;
        Bytes bytes;
    };
    // Every run begins with the same good records and breaks afterwards. The count 0x7FFFFFFF is
    // followed by only two stops and the length 0xFFFFFFF0 by only three characters, so the reader
    // cannot rely on either number when it sizes or loops.
    const Case cases[] = {
        {"no end record", good},
        {"cut inside a record", good + cutRecord},
        {"tab count past the end", good + RecLong(typed, "attr-tab-count", 0x7FFFFFFF) + U32(1) + U32(2)},
        {"negative tab count", good + RecLong(typed, "attr-tab-count", -5) + RecEnd(typed)},
        {"string length past the end", good + U32(0xFFFFFFF0) + Ascii("abc")},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.what);
        const wxRichTextAttr read = ReadBack(item.bytes, typed);
        // What was read before the break is kept: a broken tail ends the run without discarding
        // the attributes gathered so far.
        EXPECT_EQ(4, read.GetRightIndent());
    }
}

// Without this line the TEST_P bodies would not run at all. FormName supplies the suffix that
// tells the two runs apart in the test output.
INSTANTIATE_TEST_SUITE_P(Forms, AttributeRecordsTest, testing::Values(true, false), FormName);

TEST(AttributeRecords, CompactLegacyStringsAreEightBit)
{
    // The value is put together by hand so that it holds the single byte E9. With the fourth
    // reader argument false, that byte becomes the character U+00E9, which is C3 A9 in the UTF-8
    // text compared below.
    const Bytes bytes = CompactLong("attr-flags", wxTEXT_ATTR_FONT_FACE) + Str("attr-font-facename") +
                        U32(3) + Str("Caf\xE9") + CompactEnd();
    ByteReader reader(bytes);
    wxRichTextAttr read;
    ReadAttributeRecords(read, reader.Stream(), reader.DataStream(), false, false, nullptr);
    EXPECT_EQ(wxString::FromUTF8("Caf\xC3\xA9"), read.GetFontFaceName());
}

TEST(FontSubstitution, ByMethodAndTable)
{
    // A fixed list stands in for the machine's fonts, so the outcomes do not depend on what is
    // installed.
    wxArrayString installed;
    installed.Add(wxT("Liberation Serif"));
    installed.Add(wxT("DejaVu Sans"));
    wxStringTable exact;
    // The uneven spaces around the names are intended: candidates have to be trimmed before they
    // are compared with the installed faces.
    exact.SetString(wxT("Times New Roman"), wxT(" Missing Font , Liberation Serif"));
    exact.SetString(wxT("Gone"), wxT("Missing One, Missing Two"));
    wxStringTable partial;
    // Keys in this table match as part of a face name, so "Arial" also serves "Arial Narrow".
    partial.SetString(wxT("Arial"), wxT("Nothing,DejaVu Sans"));

    struct Case
    {
        const wxChar* face;
        int method;
        const wxChar* fallback;
        const wxChar* expected;
    };
    // The first-candidate method takes "Missing One" from the exact table without asking whether
    // it is installed, yet for "Arial Narrow" it passes over "Nothing", so partial matches need an
    // installed face under both methods. Exact keys are case-sensitive, which leaves "times new
    // roman" alone. When no candidate is installed the fallback is used, itself not checked
    // against the list, and without a fallback the original name stays.
    const Case cases[] = {
        {wxT("Times New Roman"), kFontSubstituteNone, wxT(""), wxT("Times New Roman")},
        {wxT("DejaVu Sans"), kFontSubstituteInstalled, wxT(""), wxT("DejaVu Sans")},
        {wxT("Times New Roman"), kFontSubstituteInstalled, wxT(""), wxT("Liberation Serif")},
        {wxT("times new roman"), kFontSubstituteInstalled, wxT(""), wxT("times new roman")},
        {wxT("Gone"), kFontSubstituteFirst, wxT(""), wxT("Missing One")},
        {wxT("Gone"), kFontSubstituteInstalled, wxT(""), wxT("Gone")},
        {wxT("Gone"), kFontSubstituteInstalled, wxT("Fallback"), wxT("Fallback")},
        {wxT("Arial Narrow"), kFontSubstituteInstalled, wxT(""), wxT("DejaVu Sans")},
        {wxT("Arial Narrow"), kFontSubstituteFirst, wxT(""), wxT("DejaVu Sans")},
    };
    for (const Case& item : cases) {
        EXPECT_EQ(wxString(item.expected),
                  SubstituteFontName(item.face, installed, item.method, item.fallback, &exact, &partial))
            << item.face << " " << item.method;
    }
}

TEST(FontSubstitution, FaceNamesReadThroughTheTable)
{
    const wxArrayString installed = wxFontEnumerator::GetFacenames();
    // The table below needs one real face name, so the test stops here on a system that reports no
    // fonts.
    ASSERT_FALSE(installed.IsEmpty());
    wxStringTable table;
    // An absent face is listed first, so the result can only be right if the reader checks the
    // candidates against the fonts of this machine.
    table.SetString(wxT("No Such Face"), wxT("Not Installed Either, ") + installed[0]);
    const Bytes bytes = CompactLong("attr-flags", wxTEXT_ATTR_FONT_FACE) +
                        CompactString("attr-font-facename", "No Such Face") + CompactEnd();
    ByteReader reader(bytes);
    wxRichTextAttr read;
    ReadAttributeRecords(read, reader.Stream(), reader.DataStream(), true, false, &table);
    EXPECT_EQ(installed[0], read.GetFontFaceName());
}

} // namespace
