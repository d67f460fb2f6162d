/*
 * Checks how attributes become named records in a stream and are read back, how colours and
 * dimensions turn into text, and how sizes are scaled. The record tests run once for each of two
 * record forms, chosen by the flag they pass on to every write and read, and compare the bytes
 * exactly. The scaling tests work upwards from text attributes and a single dimension to a whole
 * style sheet. Scaling changes the objects in place, so the tests read the results from the same
 * objects.
 */
#include "richtextutils/AttributeConversions.h"

#include "RichTextRecordBytes.h"

#include <gtest/gtest.h>
#include <wx/richtext/richtextstyles.h>

using namespace quobe::test;

namespace {

// The parameter is the typed flag. Writer and reader must be given the same value, as must the
// helpers that make the expected bytes.
class AttributeConversionsTest : public testing::TestWithParam<bool>
{
};

// Each channel takes two hex digits: 255, 0, 128 gives "FF", "00", "80".
TEST_P(AttributeConversionsTest, ColourIsWrittenAsHashAndUpperCaseHex)
{
    const bool typed = GetParam();
    const Bytes bytes = Written([&](wxOutputStream& stream, wxDataOutputStream& dataStream) {
        WriteNamedColour(stream, dataStream, wxT("colour"), wxColour(255, 0, 128), typed);
    });
    EXPECT_EQ(RecString(typed, "colour", "#FF0080"), bytes);
}

TEST_P(AttributeConversionsTest, OnlyValidDimensionsAreWritten)
{
    const bool typed = GetParam();
    // Has no valid flag. Writing it succeeds but leaves no bytes, so a reader cannot tell it from
    // a dimension that was never there.
    wxTextAttrDimension invalid;
    EXPECT_TRUE(Written([&](wxOutputStream& stream, wxDataOutputStream& dataStream) {
                    EXPECT_TRUE(WriteNamedDimension(stream, dataStream, wxT("width"), invalid, typed));
                }).empty());

    wxTextAttrDimensions onlyTop;
    // The text is the value and the flags in decimal: 4097 is the valid bit 4096 plus 1 for tenths
    // of a millimetre. The three sides left unset produce no record.
    onlyTop.GetTop().SetValue(10, wxTEXT_ATTR_UNITS_TENTHS_MM);
    EXPECT_EQ(RecString(typed, "margin-top", "10,4097"),
              Written([&](wxOutputStream& stream, wxDataOutputStream& dataStream) {
                  WriteNamedDimensions(stream, dataStream, wxT("margin"), onlyTop, typed);
              }));
}

TEST_P(AttributeConversionsTest, DimensionSidesAreWrittenLeftRightTopBottom)
{
    const bool typed = GetParam();
    wxTextAttrDimensions sides;
    // Set in another order than the records are expected in, with a different unit on each side,
    // so a mixed-up side shows. The bottom one is negative and its sign is kept.
    sides.GetLeft().SetValue(1, wxTEXT_ATTR_UNITS_PIXELS);
    sides.GetTop().SetValue(2, wxTEXT_ATTR_UNITS_POINTS);
    sides.GetRight().SetValue(3, wxTEXT_ATTR_UNITS_PERCENTAGE);
    sides.GetBottom().SetValue(-4, wxTEXT_ATTR_UNITS_HUNDREDTHS_POINT);
    EXPECT_EQ(RecString(typed, "padding-left", "1,4098") + RecString(typed, "padding-right", "3,4100") +
                  RecString(typed, "padding-top", "2,4104") + RecString(typed, "padding-bottom", "-4,4352"),
              Written([&](wxOutputStream& stream, wxDataOutputStream& dataStream) {
                  WriteNamedDimensions(stream, dataStream, wxT("padding"), sides, typed);
              }));
}

TEST_P(AttributeConversionsTest, NamedValuesReadBackUntilTheEndRecord)
{
    const bool typed = GetParam();
    const Bytes bytes = Written([&](wxOutputStream& stream, wxDataOutputStream& dataStream) {
        WriteNamedInteger(stream, dataStream, wxT("count"), -7, typed);
        WriteNamedText(stream, dataStream, wxT("name"), wxString::FromUTF8("Gr\xC3\xBC\xC3\x9F"), typed);
        // The variant brings its own name, which becomes the name of the record.
        WriteNamedVariant(stream, dataStream, wxVariant(true, wxT("flag")), typed);
        WriteNamedEnd(stream, dataStream, typed);
    });
    EXPECT_EQ(RecLong(typed, "count", -7) + RecString(typed, "name", "Gr\xC3\xBC\xC3\x9F") +
                  RecBool(typed, "flag", true) + RecEnd(typed),
              bytes);

    // One variant serves for all the reads; each successful read replaces its name and value, so
    // it has to be checked before the next.
    ByteReader reader(bytes);
    wxVariant variant;
    ASSERT_TRUE(ReadNamedVariant(variant, reader.Stream(), reader.DataStream(), true, typed));
    EXPECT_EQ(wxT("count"), variant.GetName());
    EXPECT_EQ(-7, variant.GetLong());
    ASSERT_TRUE(ReadNamedVariant(variant, reader.Stream(), reader.DataStream(), true, typed));
    EXPECT_EQ(wxString::FromUTF8("Gr\xC3\xBC\xC3\x9F"), variant.GetString());
    ASSERT_TRUE(ReadNamedVariant(variant, reader.Stream(), reader.DataStream(), true, typed));
    EXPECT_TRUE(variant.GetBool());
    // The end record yields false, and so does a further call, so a loop that reads while the
    // result is true stops there.
    EXPECT_FALSE(ReadNamedVariant(variant, reader.Stream(), reader.DataStream(), true, typed));
    EXPECT_FALSE(ReadNamedVariant(variant, reader.Stream(), reader.DataStream(), true, typed));
}

INSTANTIATE_TEST_SUITE_P(Forms, AttributeConversionsTest, testing::Values(true, false), FormName);

TEST(ColourText, ParsesToPackedValue)
{
    // Red is in the lowest byte of the packed value and blue in the highest, so the pairs appear
    // reversed against the text.
    EXPECT_EQ(0x8000FFu, ColourFromText(wxT("#FF0080")));
    EXPECT_EQ(0x8000FFu, ColourFromText(wxT("#ff0080")));
    // Empty or malformed text gives 0, the same value as black, so the result does not tell a
    // failure apart.
    EXPECT_EQ(0u, ColourFromText(wxEmptyString));
    EXPECT_EQ(0u, ColourFromText(wxT("#GG0000")));
    EXPECT_EQ(0u, ColourFromText(wxT("not a colour")));
    // Values below 16 keep their leading zero.
    EXPECT_EQ(wxT("#0A0B0C"), ColourToText(wxColour(10, 11, 12)));
}

TEST(DimensionText, ParsesValueAndFlags)
{
    struct Case
    {
        const wxChar* text;
        int value;
        int flags;
        // Follows from the flags alone: valid only when the bit 0x1000 is set.
        bool valid;
    };
    // A text without a comma has flags 0, and "5,2" names a unit but lacks the valid bit; both
    // keep their value and are still not valid. 4354 is 0x1102, taken over bit for bit.
    const Case cases[] = {
        {wxT("12"), 12, 0, false},
        {wxT("12,4097"), 12, 0x1001, true},
        {wxT("-30,4354"), -30, 0x1102, true},
        {wxT("5,2"), 5, 2, false},
        {wxT(""), 0, 0, false},
    };
    for (const Case& item : cases) {
        const wxTextAttrDimension dimension = DimensionFromText(item.text);
        EXPECT_EQ(item.value, dimension.GetValue()) << item.text;
        EXPECT_EQ(item.flags, dimension.GetFlags()) << item.text;
        EXPECT_EQ(item.valid, dimension.IsValid()) << item.text;
    }
    // 4129 is 0x1021: valid, absolute position 0x20 and tenths of a millimetre. The position
    // travels in the flags, so it survives the way to text and back.
    wxTextAttrDimension positioned(250, wxTEXT_ATTR_UNITS_TENTHS_MM);
    positioned.SetPosition(wxTEXT_BOX_ATTR_POSITION_ABSOLUTE);
    EXPECT_EQ(wxT("250,4129"), DimensionToText(positioned));
    EXPECT_EQ(positioned, DimensionFromText(DimensionToText(positioned)));
}

TEST(ScaleTextAttributes, FontSizes)
{
    wxRichTextAttr tiny;
    tiny.SetFontPointSize(1);
    // 1 times 0.1 would round to 0; a font size is held at 1 or more.
    EXPECT_EQ(1, ScaleTextAttributes(tiny, 1.0, 0.1, 1.0));
    EXPECT_EQ(1, tiny.GetFontSize());

    wxRichTextAttr pixels;
    pixels.SetFontPixelSize(12);
    // 12 pixels at 2.6458 tenths of a millimetre are about 3.175 mm, which is 9 points. The size
    // changes its unit too, so the pixel flag has to give way to the point flag.
    EXPECT_EQ(1, ScaleTextAttributes(pixels, 2.6458, 1.0, 1.0));
    EXPECT_EQ(9, pixels.GetFontSize());
    EXPECT_TRUE(pixels.HasFlag(wxTEXT_ATTR_FONT_POINT_SIZE));
    EXPECT_FALSE(pixels.HasFlag(wxTEXT_ATTR_FONT_PIXEL_SIZE));

    wxRichTextAttr points;
    points.SetFontPointSize(10);
    // Fonts take both the scale and the font factor: 10 * 1.5 * 2 = 30.
    ScaleTextAttributes(points, 1.0, 1.5, 2.0);
    EXPECT_EQ(30, points.GetFontSize());
}

TEST(ScaleTextAttributes, SpacingAndIndentsCountOneChangeEach)
{
    wxRichTextAttr attributes;
    attributes.SetParagraphSpacingAfter(10);
    attributes.SetParagraphSpacingBefore(0);
    attributes.SetLeftIndent(100, -50);
    attributes.SetRightIndent(7);
    // Four attributes are set, so four are counted: the left indent and its sub-indent are one,
    // and the spacing of 0 counts although it stays 0.
    EXPECT_EQ(4, ScaleTextAttributes(attributes, 1.0, 2.5, 1.0));
    EXPECT_EQ(25, attributes.GetParagraphSpacingAfter());
    EXPECT_EQ(0, attributes.GetParagraphSpacingBefore());
    EXPECT_EQ(250, attributes.GetLeftIndent());
    // Truncation toward zero after adding a half.
    EXPECT_EQ(-124, attributes.GetLeftSubIndent());
    // 7 * 2.5 is 17.5; with the half added it becomes 18.
    EXPECT_EQ(18, attributes.GetRightIndent());

    wxRichTextAttr nothing;
    EXPECT_EQ(0, ScaleTextAttributes(nothing, 2.0, 2.0, 2.0));
}

TEST(ScaleDimension, ByUnit)
{
    struct Case
    {
        int value;
        int flags;
        int expectedValue;
        int expectedFlags;
    };
    // Pixels use the pixel factor alone: 100 * 2.6458 gives 265, without the scale of 2. In the
    // last row the bit 0x2000 is dropped from the flags, while the position bits in the other rows
    // stay.
    const Case cases[] = {
        // Percentages, unit-less and invalid dimensions stay.
        {50, 0x1004, 50, 0x1004},
        {50, 0x1000, 50, 0x1000},
        {50, 0x0001, 50, 0x0001},
        // Pixels become tenths of a millimetre through the pixel factor, position kept.
        {100, 0x1002, 265, 0x1001},
        {100, 0x1022, 265, 0x1021},
        // Absolute units scale by the scale factor; positive values never reach 0.
        {10, 0x1001, 20, 0x1001},
        {10, 0x1048, 20, 0x1048},
        {1, 0x1100, 2, 0x1100},
        {10, 0x3001, 20, 0x1001},
    };
    for (const Case& item : cases) {
        wxTextAttrDimension dimension;
        // The fields are set directly, so that flags without the valid bit or without a unit go in
        // exactly as listed.
        dimension.m_value = item.value;
        dimension.m_flags = static_cast<wxTextAttrDimensionFlags>(item.flags);
        // Succeeds for the dimensions it leaves alone as well.
        EXPECT_TRUE(ScaleDimension(dimension, 2.6458, 2.0));
        EXPECT_EQ(item.expectedValue, dimension.GetValue()) << item.value << "/" << item.flags;
        EXPECT_EQ(item.expectedFlags, dimension.GetFlags()) << item.value << "/" << item.flags;
    }
    wxTextAttrDimension small(3, wxTEXT_ATTR_UNITS_TENTHS_MM);
    // 3 * 0.01 rounds to 0 and is raised to 1, so that a small size does not vanish.
    ScaleDimension(small, 1.0, 0.01);
    EXPECT_EQ(1, small.GetValue());
}

TEST(ScaleStyleSheet, EveryKindOfStyle)
{
    // Owns the definitions added below; the pointers to them stay usable for the checks as long as
    // the sheet lives.
    wxRichTextStyleSheet sheet;
    auto* character = new wxRichTextCharacterStyleDefinition(wxT("c"));
    character->GetStyle().SetFontPointSize(10);
    sheet.AddCharacterStyle(character);
    auto* paragraph = new wxRichTextParagraphStyleDefinition(wxT("p"));
    paragraph->GetStyle().SetParagraphSpacingAfter(40);
    sheet.AddParagraphStyle(paragraph);
    auto* list = new wxRichTextListStyleDefinition(wxT("l"));
    list->GetStyle().SetRightIndent(10);
    // A list style has attributes of its own and others for each level, and both must be scaled.
    wxRichTextAttr level;
    level.SetLeftIndent(60, 30);
    list->SetLevelAttributes(3, level);
    sheet.AddListStyle(list);
    auto* box = new wxRichTextBoxStyleDefinition(wxT("b"));
    box->GetStyle().SetFontPointSize(8);
    // A reference into the style, so the checks after the scaling read the changed values through
    // it.
    wxTextBoxAttr& boxAttr = box->GetStyle().GetTextBoxAttr();
    boxAttr.GetWidth().SetValue(100, wxTEXT_ATTR_UNITS_PIXELS);
    boxAttr.GetHeight().SetValue(50, wxTEXT_ATTR_UNITS_PERCENTAGE);
    boxAttr.GetMargins().GetLeft().SetValue(5, wxTEXT_ATTR_UNITS_TENTHS_MM);
    boxAttr.GetPadding().GetBottom().SetValue(6, wxTEXT_ATTR_UNITS_POINTS);
    boxAttr.GetPosition().GetTop().SetValue(7, wxTEXT_ATTR_UNITS_TENTHS_MM);
    boxAttr.GetMinSize().GetWidth().SetValue(8, wxTEXT_ATTR_UNITS_TENTHS_MM);
    boxAttr.GetMaxSize().GetHeight().SetValue(9, wxTEXT_ATTR_UNITS_TENTHS_MM);
    boxAttr.GetBorder().GetLeft().GetWidth().SetValue(4, wxTEXT_ATTR_UNITS_TENTHS_MM);
    sheet.AddBoxStyle(box);

    // With a font factor of 1 the fonts follow the scale alone, 10 to 20 and 8 to 16. The pixel
    // width becomes 265 through the pixel factor, and the height in percent stays 50.
    EXPECT_TRUE(ScaleStyleSheet(&sheet, 2.6458, 2.0, 1.0));
    EXPECT_EQ(20, character->GetStyle().GetFontSize());
    EXPECT_EQ(80, paragraph->GetStyle().GetParagraphSpacingAfter());
    EXPECT_EQ(20, list->GetStyle().GetRightIndent());
    EXPECT_EQ(120, list->GetLevelAttributes(3)->GetLeftIndent());
    EXPECT_EQ(60, list->GetLevelAttributes(3)->GetLeftSubIndent());
    EXPECT_EQ(16, box->GetStyle().GetFontSize());
    EXPECT_EQ(265, boxAttr.GetWidth().GetValue());
    EXPECT_EQ(50, boxAttr.GetHeight().GetValue());
    EXPECT_EQ(10, boxAttr.GetMargins().GetLeft().GetValue());
    EXPECT_EQ(12, boxAttr.GetPadding().GetBottom().GetValue());
    EXPECT_EQ(14, boxAttr.GetPosition().GetTop().GetValue());
    EXPECT_EQ(16, boxAttr.GetMinSize().GetWidth().GetValue());
    EXPECT_EQ(18, boxAttr.GetMaxSize().GetHeight().GetValue());
    // Border widths are left as they are.
    EXPECT_EQ(4, boxAttr.GetBorder().GetLeft().GetWidth().GetValue());
}

} // namespace
