// The style sheet of a book as CSS, in the unit modes the builds offer; numbers never follow the
// locale's decimal comma.

#include "BookXHTMLFixture.h"

#include "richtextutils/wxAutomaticStylesHelperHTML.h"

#include "support/DecimalCommaLocale.h"

#include <gtest/gtest.h>
#include <wx/sstream.h>
#include <wx/txtstrm.h>

namespace quobe::test {
namespace {

struct Case
{
    const char* name;
    int fontSizeUnits;
    int dimensionUnits;
    int paragraphUnits;
    const char* expected;
};

// "Body Text" 12 pt with 2 mm after and a 5 mm first-line indent, "Heading 1" 18 pt bold, "Big" 18 pt
// red characters, "Sidebar" a box 50% wide with 3 mm padding and a 1 px solid border, and a list.
void FillSheet(BookBuffer& book)
{
    wxRichTextStyleSheet& sheet = book.Sheet();
    while (sheet.GetParagraphStyleCount() > 0)
        sheet.RemoveParagraphStyle(sheet.GetParagraphStyle(0), true);
    while (sheet.GetCharacterStyleCount() > 0)
        sheet.RemoveCharacterStyle(sheet.GetCharacterStyle(0), true);
    while (sheet.GetListStyleCount() > 0)
        sheet.RemoveListStyle(sheet.GetListStyle(0), true);
    auto* body = new wxRichTextParagraphStyleDefinition("Body Text");
    wxRichTextAttr bodyAttributes;
    bodyAttributes.SetFontSize(12);
    bodyAttributes.SetParagraphSpacingAfter(20);
    bodyAttributes.SetLeftIndent(0, -50);
    bodyAttributes.SetLineSpacing(15);
    body->SetStyle(bodyAttributes);
    sheet.AddParagraphStyle(body);
    auto* heading = new wxRichTextParagraphStyleDefinition("Heading 1");
    wxRichTextAttr headingAttributes;
    headingAttributes.SetFontSize(18);
    headingAttributes.SetFontWeight(wxFONTWEIGHT_BOLD);
    headingAttributes.SetAlignment(wxTEXT_ALIGNMENT_CENTRE);
    heading->SetStyle(headingAttributes);
    sheet.AddParagraphStyle(heading);
    auto* big = new wxRichTextCharacterStyleDefinition("Big");
    wxRichTextAttr bigAttributes;
    bigAttributes.SetFontSize(18);
    bigAttributes.SetTextColour(wxColour(200, 0, 0));
    bigAttributes.SetFontFaceName("Times New Roman");
    bigAttributes.SetFontFamily(wxFONTFAMILY_ROMAN);
    big->SetStyle(bigAttributes);
    sheet.AddCharacterStyle(big);
    auto* box = new wxRichTextBoxStyleDefinition("Sidebar");
    wxRichTextAttr boxAttributes;
    boxAttributes.GetTextBoxAttr().GetWidth().SetValue(50, wxTEXT_ATTR_UNITS_PERCENTAGE);
    boxAttributes.GetTextBoxAttr().GetPadding().GetLeft().SetValue(30, wxTEXT_ATTR_UNITS_TENTHS_MM);
    boxAttributes.GetTextBoxAttr().GetBorder().GetLeft().SetStyle(wxTEXT_BOX_ATTR_BORDER_SOLID);
    boxAttributes.GetTextBoxAttr().GetBorder().GetLeft().SetWidth(1, wxTEXT_ATTR_UNITS_PIXELS);
    boxAttributes.GetTextBoxAttr().GetBorder().GetLeft().SetColour(wxColour(0, 0, 255));
    box->SetStyle(boxAttributes);
    sheet.AddBoxStyle(box);
}

const Case kCases[] = {
    {"Em", 1, 1, 1,
     ".P_Body_Text { font-size: 1.00em; margin-bottom: 0.40em; margin-left: -1.00em; text-indent: 1.00em; "
     "line-height: 150.00%; }\n"
     "h1.P_Heading_1 { font-weight: bold; font-size: 1.50em; text-align: center; }\n"
     ".C_Big { font-family: \"Times New Roman\",serif; font-size: 1.50em; color: #C80000; }\n"
     ".B_Sidebar { padding-left: 0.60em; border-left-width: 0.05em; border-left-color: #0000FF; "
     "border-left-style: solid; width: 50%; }\n"},
    {"Points", 2, 2, 2,
     ".P_Body_Text { font-size: 12pt; margin-bottom: 6pt; margin-left: -13pt; text-indent: 14pt; "
     "line-height: 150.00%; }\n"
     "h1.P_Heading_1 { font-weight: bold; font-size: 18pt; text-align: center; }\n"
     ".C_Big { font-family: \"Times New Roman\",serif; font-size: 18pt; color: #C80000; }\n"
     ".B_Sidebar { padding-left: 9pt; border-left-width: 1pt; border-left-color: #0000FF; border-left-style: "
     "solid; "
     "width: 50%; }\n"},
    {"Pixels", 3, 3, 3,
     ".P_Body_Text { font-size: 16px; margin-bottom: 8px; margin-left: -18px; text-indent: 19px; "
     "line-height: 150.00%; }\n"
     "h1.P_Heading_1 { font-weight: bold; font-size: 24px; text-align: center; }\n"
     ".C_Big { font-family: \"Times New Roman\",serif; font-size: 24px; color: #C80000; }\n"
     ".B_Sidebar { padding-left: 11px; border-left-width: 1px; border-left-color: #0000FF; "
     "border-left-style: solid; width: 50%; }\n"},
};

wxString WriteSheet(BookBuffer& book, const Case& c)
{
    wxRichTextHTMLAdvHandler handler;
    SetUpForMode(handler, BookMode::Epub3);
    handler.m_fontSizeUnits = c.fontSizeUnits;
    handler.m_dimensionUnits = c.dimensionUnits;
    handler.m_paragraphDimensionUnits = c.paragraphUnits;
    wxString css;
    wxStringOutputStream output(&css);
    wxTextOutputStream text(output, wxEOL_UNIX);
    handler.WriteStyleSheet(&book.Sheet(), text);
    text.Flush();
    return css;
}

TEST(BookCSS, StyleSheetInEachUnitMode)
{
    for (const Case& c : kCases) {
        BookBuffer book;
        FillSheet(book);
        EXPECT_EQ(wxString(c.expected), WriteSheet(book, c)) << c.name;
    }
}

TEST(BookCSS, DecimalCommaLocaleGivesTheSameBytes)
{
    DecimalCommaLocale locale;
    ASSERT_TRUE(locale.IsActive()) << DecimalCommaLocale::MissingMessage();
    for (const Case& c : kCases) {
        BookBuffer book;
        FillSheet(book);
        EXPECT_EQ(wxString(c.expected), WriteSheet(book, c)) << c.name;
    }
    // Inline lengths of the paragraph writer too.
    BookBuffer book;
    wxRichTextAttr indented;
    indented.SetLeftIndent(125, 0);
    indented.SetParagraphSpacingBefore(15);
    book.Add("x", indented);
    book.Finish();
    EXPECT_EQ(wxString("<p style=\"margin-top: 1.50mm; margin-left: 12.50mm;\">x</p>\n"),
              WriteFragment(BookMode::Epub3, book.Buffer()));
}

} // namespace
} // namespace quobe::test

namespace quobe::test {
namespace {

TEST(BookCSS, AbbreviatedClassNamesShareOneSequenceOutsideCharacterStyles)
{
    SetCSSClassNameOptions(0x1);
    wxRichTextHTMLAdvHandler handler;
    bool isNew = false;
    EXPECT_EQ("P1", handler.MakeCSSClassName("Body Text", "P_", &isNew));
    EXPECT_TRUE(isNew);
    EXPECT_EQ("C1", handler.MakeCSSClassName("Emphasis", "C_"));
    EXPECT_EQ("B2", handler.MakeCSSClassName("Sidebar", "B_"));
    EXPECT_EQ("P3", handler.MakeCSSClassName("Heading 1", "P_"));
    EXPECT_EQ("P1", handler.MakeCSSClassName("Body Text", "P_", &isNew));
    EXPECT_FALSE(isNew);
    ReleaseCSSClassNames();
    EXPECT_EQ("P_Body_Text", handler.MakeCSSClassName("Body Text", "P_"));
    EXPECT_EQ(0, GetCSSClassNameOptions());
}

} // namespace
} // namespace quobe::test

namespace quobe::test {
namespace {

TEST(BookCSS, SelectorMarkersDescribeTheLastConversionOnly)
{
    BookBuffer book;
    book.Add("Title", ParagraphStyle("Heading 1"));
    book.Add("Text", ParagraphStyle("Body Text"));
    book.Finish();
    WriteFragment(BookMode::Epub3, book.Buffer(),
                  [](wxRichTextHTMLAdvHandler& h) { h.m_markSelectorUse = true; });
    wxRichTextStyleSheet& sheet = book.Sheet();
    const auto marked = [&](const char* style, const char* marker) {
        return wxRichTextHTMLAdvHandler::IsPropertyTrue(sheet.FindParagraphStyle(style)->GetProperties(),
                                                        marker);
    };
    EXPECT_TRUE(marked("Heading 1", "UseHeadingSelector"));
    EXPECT_TRUE(marked("Body Text", "UseParagraphSelector"));
    EXPECT_FALSE(marked("Normal", "UseParagraphSelector"));
    wxRichTextHTMLAdvHandler::RemoveSelectorMarkers(&sheet);
    EXPECT_FALSE(marked("Heading 1", "UseHeadingSelector"));
    EXPECT_FALSE(marked("Body Text", "UseParagraphSelector"));
}

} // namespace
} // namespace quobe::test
