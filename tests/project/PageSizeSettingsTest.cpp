/*
 * Checks how page sizes and margins travel between typed text, the qbPageSizeSettings record, the
 * string options of a build configuration and rich text page styles. Text is turned into whole
 * tenths of a millimetre; the record is read from and written to a configuration, and either one
 * can be applied to a style. Several tests write the record back after reading it, because the
 * result of WriteToConfiguration tells whether anything changed. The last test works on the shared
 * default page style and the global paper database, and has to put both back.
 */
#include "project/qbPageSizeSettings.h"

#include "project/qbBuildConfiguration.h"
#include "project/qbQuobeProjectData.h"
#include "richtextutils/PaperTypes.h"
#include "richtextutils/wxRichTextPageLayoutStyle.h"

#include <gtest/gtest.h>

#include <wx/cmndata.h>
#include <wx/paper.h>

namespace {

// The exact flags of a dimension that is set and measured in tenths of a millimetre. Tests compare
// the whole value, so a missing valid bit or another unit fails.
const int kSet = wxTEXT_ATTR_VALUE_VALID | wxTEXT_ATTR_UNITS_TENTHS_MM;

wxTextAttrDimension Tenths(int value)
{
    wxTextAttrDimension dimension;
    dimension.SetValue(value, kSet);
    return dimension;
}

TEST(PageSizeSettingsTest, DimensionsConvertExactlyInEachUnit)
{
    // An inch is 254 tenths and a centimetre 100, so "5.5" in gives 1397 and "15.24" cm gives
    // 1524. A comma is accepted as the decimal sign, but the text shown has a point and two
    // decimals: "8,5" comes back as "8.50".
    const struct
    {
        const char* text;
        const char* units;
        int tenths;
        const char* shown;
    } cases[] = {
        {"1", "in", 254, "1.00"},
        {"6", "in", 1524, "6.00"},
        {"9", "in", 2286, "9.00"},
        {"5.5", "in", 1397, "5.50"},
        {"8,5", "in", 2159, "8.50"},
        {"2.5", "cm", 250, "2.50"},
        {"1,5", "cm", 150, "1.50"},
        {"15.24", "cm", 1524, "15.24"},
        {"0", "cm", 0, "0.00"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.text + std::string(" ") + test.units);
        wxTextAttrDimension dimension;
        StringToDimension(test.text, test.units, dimension);
        EXPECT_EQ(test.tenths, dimension.GetValue());
        // Holds for the "0" row as well: a typed zero is a set dimension, unlike the empty text
        // further down.
        EXPECT_EQ(kSet, dimension.GetFlags());
        wxString shown;
        // A failed conversion leaves the string alone, so there would be nothing to compare after
        // it.
        ASSERT_TRUE(DimensionToString(dimension, test.units, shown));
        EXPECT_EQ(test.shown, shown);
    }
    // Print trim sizes come out in points exactly: 6 x 9 in is 432 x 648 pt.
    wxTextAttrDimension width, height;
    StringToDimension("6", "in", width);
    StringToDimension("9", "in", height);
    // 1524 / 254 is 6 inches, times 72 points is 432, with no rounding error left over from the
    // tenths.
    EXPECT_DOUBLE_EQ(432.0, width.GetValue() / 254.0 * 72.0);
    EXPECT_DOUBLE_EQ(648.0, height.GetValue() / 254.0 * 72.0);

    // Starts from a real value, to show that empty text clears both the number and the flags
    // instead of leaving 77 in place.
    wxTextAttrDimension unset = Tenths(77);
    StringToDimension("", "cm", unset);
    EXPECT_EQ(0, unset.GetValue());
    EXPECT_EQ(0, unset.GetFlags());
    // Both failing conversions below, one unset and one in pixels, must leave this text as it is.
    wxString untouched = "kept";
    EXPECT_FALSE(DimensionToString(unset, "cm", untouched));
    wxTextAttrDimension pixels;
    pixels.SetValue(10, wxTEXT_ATTR_VALUE_VALID | wxTEXT_ATTR_UNITS_PIXELS);
    EXPECT_FALSE(DimensionToString(pixels, "cm", untouched));
    EXPECT_EQ("kept", untouched);
}

TEST(PageSizeSettingsTest, ConfigurationSizesAndMarginsBecomeTheRecord)
{
    qbBuildConfiguration configuration;
    configuration.SetString("Paper size", "(custom)");
    // Zero in both custom fields counts as no size at all, yet the read still returns true.
    configuration.SetString("Custom paper width", "0");
    configuration.SetString("Custom paper height", "0");
    qbPageSizeSettings settings;
    settings.m_paperName = "Earlier";
    settings.m_width = Tenths(1);
    ASSERT_TRUE(settings.ReadFromConfiguration(configuration));
    EXPECT_EQ("Earlier", settings.m_paperName) << "no size given: name and size stay";
    EXPECT_EQ(1, settings.m_width.GetValue());

    // Numbers without a unit are millimetres. 148 becomes 1480 tenths, 12.36 is 123.6 and rounds
    // to 124, and 0.25 is 2.5 and rounds up to 3.
    configuration.SetString("Custom paper width", "148");
    configuration.SetString("Custom paper height", "210");
    configuration.SetString("Left margin", "12.36");
    configuration.SetString("Top margin", "20");
    configuration.SetString("Right margin", "15");
    configuration.SetString("Bottom margin", "0.25");
    configuration.SetBool("Mirror margins", true);
    settings.ReadFromConfiguration(configuration);
    EXPECT_EQ(1480, settings.m_width.GetValue());
    EXPECT_EQ(2100, settings.m_height.GetValue());
    EXPECT_EQ(kSet, settings.m_width.GetFlags());
    EXPECT_EQ("A5 sheet, 148 x 210 mm", settings.m_paperName) << "the paper of exactly that size";
    EXPECT_EQ(124, settings.m_leftMargin.GetValue());
    EXPECT_EQ(200, settings.m_topMargin.GetValue());
    EXPECT_EQ(150, settings.m_rightMargin.GetValue());
    EXPECT_EQ(3, settings.m_bottomMargin.GetValue());
    EXPECT_TRUE(settings.m_mirrorMargins);
    // Reading a size and margins does not switch the record on.
    EXPECT_FALSE(settings.m_enabled);

    // 12.36 mm reads back as the 124 tenths the record holds: the margins stay as typed, and the
    // paper is the change.
    EXPECT_TRUE(settings.WriteToConfiguration(configuration));
    EXPECT_EQ("12.36", configuration.GetString("Left margin"));
    // The size found a named paper, so the name goes out and the custom size is cleared.
    EXPECT_EQ("A5 sheet, 148 x 210 mm", configuration.GetString("Paper size"));
    // A cleared custom size is written as "0.00"; the option is not emptied.
    EXPECT_EQ("0.00", configuration.GetString("Custom paper width"));
}

TEST(PageSizeSettingsTest, ANamedPaperGoesToTheConfigurationAndClearsTheCustomSize)
{
    qbBuildConfiguration configuration;
    // The width holds a real size and is reset to "0.00", while the height is already empty and
    // stays so, since that means no custom size as well.
    configuration.SetString("Custom paper width", "100");
    configuration.SetString("Custom paper height", "");
    qbPageSizeSettings settings;
    settings.m_paperName = "A4 sheet, 210 x 297 mm";
    EXPECT_TRUE(settings.WriteToConfiguration(configuration));
    EXPECT_EQ("A4 sheet, 210 x 297 mm", configuration.GetString("Paper size"));
    EXPECT_EQ("0.00", configuration.GetString("Custom paper width"));
    EXPECT_EQ("", configuration.GetString("Custom paper height"));

    qbPageSizeSettings read;
    // With both custom fields empty the paper name alone supplies the size: 210 x 297 mm reads as
    // 2100 x 2970 tenths.
    configuration.SetString("Custom paper width", "");
    read.ReadFromConfiguration(configuration);
    EXPECT_EQ("A4 sheet, 210 x 297 mm", read.m_paperName);
    EXPECT_EQ(2100, read.m_width.GetValue());
    EXPECT_EQ(2970, read.m_height.GetValue());
}

TEST(PageSizeSettingsTest, ACustomTrimSizeRoundTripsThroughTheConfiguration)
{
    qbPageSizeSettings settings;
    settings.m_paperName = "(custom)";
    // 6 in is 152.4 mm, so the option text has to keep the fraction for 1524 tenths to come back.
    StringToDimension("6", "in", settings.m_width);
    StringToDimension("9", "in", settings.m_height);
    settings.m_leftMargin = Tenths(190);
    settings.m_rightMargin = Tenths(127);
    settings.m_topMargin = Tenths(160);
    settings.m_bottomMargin = Tenths(160);
    settings.m_mirrorMargins = true;
    qbBuildConfiguration configuration;
    EXPECT_TRUE(settings.WriteToConfiguration(configuration));
    EXPECT_EQ(1524, configuration.GetCustomPaperWidthTenths());
    EXPECT_EQ(2286, configuration.GetCustomPaperHeightTenths());
    EXPECT_FALSE(settings.WriteToConfiguration(configuration)) << "a second write changes nothing";

    qbPageSizeSettings read;
    read.ReadFromConfiguration(configuration);
    EXPECT_EQ("", read.m_paperName) << "no paper has that size";
    EXPECT_FALSE(read.WriteToConfiguration(configuration)) << "an empty name is the same custom size";
    // The name is the one difference left after the round trip. Once it is restored, the size,
    // margins and mirroring must compare equal.
    read.m_paperName = "(custom)";
    EXPECT_TRUE(read.IsEqual(settings));
}

TEST(PageSizeSettingsTest, MarginsReadTheSameEverywhereWithTheirUnits)
{
    const struct
    {
        // No unit means millimetres; mm, cm, in and pt are accepted, with a space or capitals
        // allowed. "1.5in" is 1.5 x 254 = 381, and "72pt" is one inch, 254.
        const char* text;
        // Whether ParseMarginTenths accepts the text. Empty text, signs, exponents, unknown units
        // and huge values are refused.
        bool margin;
        // The parsed value, or for refused text the 200 tenths (20 mm) that MarginOptionTenths
        // falls back to.
        int tenths;
    } cases[] = {
        {"19", true, 190},
        {"19.00", true, 190},
        {"19.05", true, 191}, // halves away from zero, not truncated
        {"19.04", true, 190},
        {"19,5", true, 195},
        {" 20 ", true, 200},
        {"12.5mm", true, 125},
        {"1.5in", true, 381},
        {"2 cm", true, 200},
        {"2 CM", true, 200},
        {"72pt", true, 254},
        {"0", true, 0},
        {"", false, 200},
        {"junk", false, 200},
        {"cm", false, 200},
        {"-5", false, 200},
        {"5 furlongs", false, 200},
        {"1e3", false, 200},
        {"20000", false, 200}, // twenty metres
    };
    for (const auto& c : cases) {
        // No row expects -1, so a parser that reports success without storing a value is caught,
        // even in the "0" row.
        int tenths = -1;
        EXPECT_EQ(c.margin, ParseMarginTenths(c.text, tenths)) << '"' << c.text << '"';
        if (c.margin)
            EXPECT_EQ(c.tenths, tenths) << '"' << c.text << '"';
        EXPECT_EQ(c.tenths, MarginOptionTenths(c.text)) << '"' << c.text << '"';

        // The page set-up record and a master page read the option alike.
        qbBuildConfiguration configuration;
        configuration.SetString("Left margin", c.text);
        qbPageSizeSettings record;
        record.ReadFromConfiguration(configuration);
        EXPECT_EQ(c.tenths, record.m_leftMargin.GetValue()) << '"' << c.text << '"';
        // Empty text is left out because the two readers differ there: the record reads 200, while
        // a master page gets no margin at all.
        if (*c.text) {
            wxRichTextMasterPageStyle style;
            ApplyConfigurationPageSetup(style, configuration);
            EXPECT_EQ(c.tenths, style.m_pageLayout.m_sizeAttributes.GetTextBoxAttr().GetMargins().GetLeft().GetValue())
                << '"' << c.text << '"';
        }
    }
}

TEST(PageSizeSettingsTest, AMarginReadBackUnchangedIsNoChange)
{
    // "19.05" reads as 191 tenths; writing the record back used to read it again as 190 and call
    // that a change.
    qbBuildConfiguration configuration;
    configuration.SetString("Left margin", "19.05");
    qbPageSizeSettings record;
    record.ReadFromConfiguration(configuration);
    // The option text and the record must be compared as rounded tenths, 191 against 191. The text
    // then stays "19.05" and is not rewritten from the rounded number.
    EXPECT_FALSE(record.WriteToConfiguration(configuration));
    EXPECT_EQ("19.05", configuration.GetString("Left margin"));
}

TEST(PageSizeSettingsTest, ApplyingSetsSizeAndMirroringButNotMargins)
{
    qbPageSizeSettings settings;
    settings.m_width = Tenths(1524);
    settings.m_height = Tenths(2286);
    settings.m_mirrorMargins = true;
    settings.m_leftMargin = Tenths(500);
    wxRichTextMasterPageStyle style;
    // False reports only the missing name; the size and mirroring are applied all the same, as the
    // next checks show.
    EXPECT_FALSE(settings.ApplyToPageStyle(style)) << "no paper name";
    // A reference into the style, so the checks after the second ApplyToPageStyle see the new size
    // without fetching it again.
    const wxTextAttrSize& size = style.m_pageLayout.m_sizeAttributes.GetTextBoxAttr().GetSize();
    EXPECT_EQ(1524, size.GetWidth().GetValue());
    EXPECT_EQ(2286, size.GetHeight().GetValue());
    EXPECT_EQ(wxRichTextPageLayoutStyle::LayoutMirrored, style.m_pageLayout.m_layoutMode);
    // The record's left margin of 500 tenths must not reach the style.
    EXPECT_FALSE(style.m_pageLayout.m_sizeAttributes.GetTextBoxAttr().GetMargins().GetLeft().IsValid());

    settings.m_paperName = "A5 sheet, 148 x 210 mm";
    settings.m_mirrorMargins = false;
    // A named paper wins over the record's own 1524 x 2286 and brings its size, 1480 x 2100.
    // Mirroring switched off puts the layout back to all pages.
    EXPECT_TRUE(settings.ApplyToPageStyle(style));
    EXPECT_EQ(wxPAPER_A5, style.m_pageLayout.m_paperSize);
    EXPECT_EQ(1480, size.GetWidth().GetValue());
    EXPECT_EQ(wxRichTextPageLayoutStyle::LayoutAllPages, style.m_pageLayout.m_layoutMode);
}

TEST(PageSizeSettingsTest, AMasterPageTakesTheConfigurationPageSetup)
{
    qbBuildConfiguration configuration;
    configuration.SetString("Paper size", "(custom)");
    // Size options may carry a unit, as margins do: "6in" is 1524 tenths. The bare margins are
    // millimetres, so 2.54 is 25.4 and rounds to 25, while 2.56 is 25.6 and rounds to 26.
    configuration.SetString("Custom paper width", "6in");
    configuration.SetString("Custom paper height", "9in");
    configuration.SetString("Left margin", "2.54");
    configuration.SetString("Top margin", "2.56");
    configuration.SetString("Right margin", "");
    configuration.SetString("Bottom margin", "15");
    configuration.SetBool("Mirror margins", true);

    wxRichTextMasterPageStyle fromConfiguration;
    ApplyConfigurationPageSetup(fromConfiguration, configuration);
    wxTextBoxAttr& box = fromConfiguration.m_pageLayout.m_sizeAttributes.GetTextBoxAttr();
    // A paper id of 0 goes with a custom size, which is then found in the box width and height.
    EXPECT_EQ(0, fromConfiguration.m_pageLayout.m_paperSize);
    EXPECT_EQ(1524, box.GetWidth().GetValue());
    EXPECT_EQ(2286, box.GetHeight().GetValue());
    EXPECT_EQ(25, box.GetMargins().GetLeft().GetValue());
    EXPECT_EQ(26, box.GetMargins().GetTop().GetValue());
    EXPECT_FALSE(box.GetMargins().GetRight().IsValid()) << "an empty option sets nothing";
    EXPECT_EQ(150, box.GetMargins().GetBottom().GetValue());
    EXPECT_EQ(wxRichTextPageLayoutStyle::LayoutMirrored, fromConfiguration.m_pageLayout.m_layoutMode);
    float width = 0, height = 0;
    // GetPageSize answers in centimetres, so 1524 tenths come out as 15.24.
    EXPECT_TRUE(fromConfiguration.m_pageLayout.GetPageSize(width, height));
    EXPECT_FLOAT_EQ(15.24f, width);

    // A style with a layout of its own keeps it and takes only the margins it leaves unset.
    wxRichTextMasterPageStyle own;
    // This flag marks the layout as the style's own. The 6 x 9 in size and the mirroring of the
    // configuration are then ignored, and only unset margins are filled: top stays 300, bottom
    // becomes 150.
    own.m_specifyPageSize = true;
    own.m_pageLayout.m_paperSize = wxPAPER_A5;
    wxTextBoxAttr& ownBox = own.m_pageLayout.m_sizeAttributes.GetTextBoxAttr();
    ownBox.GetMargins().GetTop().SetValue(300, kSet);
    ApplyConfigurationPageSetup(own, configuration);
    EXPECT_EQ(wxPAPER_A5, own.m_pageLayout.m_paperSize);
    EXPECT_FALSE(ownBox.GetWidth().IsValid());
    EXPECT_EQ(300, ownBox.GetMargins().GetTop().GetValue());
    EXPECT_EQ(150, ownBox.GetMargins().GetBottom().GetValue());
    EXPECT_EQ(wxRichTextPageLayoutStyle::LayoutAllPages, own.m_pageLayout.m_layoutMode);
}

} // namespace

namespace {

// The default master page style, which new page styles take their paper from, follows the last
// configuration that makes OpenDocument (no project being current).
TEST(PageSizeSettingsTest, TheDefaultPageStyleTakesThePaperOfThePrintConfiguration)
{
    // The global setting points at this local object, so it has to be cleared before the function
    // ends.
    wxPrintPaperDatabase trimSizes;
    AddBookTrimSizes(trimSizes);
    SetPaperDatabase(&trimSizes);
    // A reference to the style shared by the whole program; the copy below serves to compare with
    // and to restore from.
    wxRichTextPageLayoutStyle& defaults = wxRichTextMasterPageStyle::GetDefaultMasterPageStyle().m_pageLayout;
    const wxRichTextPageLayoutStyle before = defaults;

    qbQuobeProjectData data;
    // Clears the list so that only the configurations added here can decide the outcome.
    data.m_configurations.Clear();
    qbBuildConfiguration ebook("Ebook", wxString());
    ebook.SetAllFormatsEnabled(false);
    ebook.SetFormatEnabled("epub", true);
    // This paper must never reach the default style, because the configuration makes epub and no
    // OpenDocument.
    ebook.SetString("Paper size", "Digest, 5.5 x 8.5 in");
    data.m_configurations.AddConfiguration(ebook);
    EXPECT_FALSE(data.UpdateDefaultPageStyle()) << "no configuration makes OpenDocument";
    EXPECT_EQ(before, defaults);

    const struct
    {
        const char* paper;
        const char* width;
        const char* height;
        int paperId;
        int widthTenths;
        int heightTenths;
        bool mirror;
    } cases[] = {
        {"US Trade, 6 x 9 in", "", "", kFirstBookTrimSizeId + 7, 1524, 2286, true},
        {"(custom)", "130", "200", 0, 1300, 2000, false},
        {"A5 sheet, 148 x 210 mm", "", "", wxPAPER_A5, 1480, 2100, true},
    };
    // The rows share one default style, so each must replace what the row before left: the custom
    // row has to reset the paper id to 0 and switch mirroring off again.
    for (const auto& test : cases) {
        SCOPED_TRACE(test.paper);
        qbQuobeProjectData print;
        print.m_configurations.Clear();
        print.m_configurations.AddConfiguration(ebook);
        qbBuildConfiguration odt("Print", wxString());
        odt.SetAllFormatsEnabled(false);
        odt.SetFormatEnabled("odt", true);
        odt.SetString("Paper size", test.paper);
        odt.SetString("Custom paper width", test.width);
        odt.SetString("Custom paper height", test.height);
        odt.SetBool("Mirror margins", test.mirror);
        print.m_configurations.AddConfiguration(odt);
        ASSERT_TRUE(print.UpdateDefaultPageStyle());
        EXPECT_EQ(test.paperId, defaults.m_paperSize);
        const wxTextAttrSize& size = defaults.m_sizeAttributes.GetTextBoxAttr().GetSize();
        EXPECT_EQ(test.widthTenths, size.GetWidth().GetValue());
        EXPECT_EQ(test.heightTenths, size.GetHeight().GetValue());
        EXPECT_EQ(test.mirror ? wxRichTextPageLayoutStyle::LayoutMirrored : wxRichTextPageLayoutStyle::LayoutAllPages,
                  defaults.m_layoutMode);
    }
    defaults = before;
    // Drops the pointer to trimSizes before that object is destroyed.
    SetPaperDatabase(nullptr);
}

} // namespace
