// The style sheet of a book as CSS, in the unit modes the builds offer; numbers never follow the
// locale's decimal comma.

#include "BookXHTMLFixture.h"

#include "formats/wxAutomaticStylesHelperHTML.h"
#include "richtextutils/wxRichTextHTMLPropertyDescription.h"

#include "support/DecimalCommaLocale.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>

namespace quobe::test {
namespace {

// One row for the two tests that loop over kCases: the units to give the writer and the exact
// sheet they must produce from the styles of FillSheet.
struct Case
{
    const char* name;
    // In the three unit fields 1 gives em, 2 points and 3 pixels, as the expected texts show. The
    // rows set all three fields alike, so a change that mixes up two of the settings would pass
    // here; the box tests further down set m_dimensionUnits on its own.
    int fontSizeUnits;
    int dimensionUnits;
    int paragraphUnits;
    // The whole sheet byte for byte, blank lines and the default rules at the top included, so a
    // change in the order of declarations fails as surely as a wrong number.
    const char* expected;
};

// "Body Text" 12 pt with 2 mm after and a 5 mm first-line indent, "Heading 1" 18 pt bold, "Big" 18 pt
// red characters, "Sidebar" a box 50% wide with 3 mm padding and a 1 px solid border, and a list.
void FillSheet(BookBuffer& book)
{
    // The sheet belongs to the book buffer; this is a reference, and the changes below stay in
    // that buffer.
    wxRichTextStyleSheet& sheet = book.Sheet();
    // Whatever paragraph, character and list styles the buffer came with must go first, or their
    // rules would turn up in the exact comparison. Removing index 0 until the count is zero avoids
    // skipping entries as the list shrinks, and the true argument deletes the definition as well
    // as unlisting it.
    while (sheet.GetParagraphStyleCount() > 0)
        sheet.RemoveParagraphStyle(sheet.GetParagraphStyle(0), true);
    while (sheet.GetCharacterStyleCount() > 0)
        sheet.RemoveCharacterStyle(sheet.GetCharacterStyle(0), true);
    while (sheet.GetListStyleCount() > 0)
        sheet.RemoveListStyle(sheet.GetListStyle(0), true);
    // The definitions are made with new and handed to the sheet, which owns them from then on;
    // nothing here deletes them.
    auto* body = new wxRichTextParagraphStyleDefinition("Body Text");
    wxRichTextAttr bodyAttributes;
    bodyAttributes.SetFontSize(12);
    // Spacing and indents are in tenths of a millimetre, so 20 is 2 mm.
    bodyAttributes.SetParagraphSpacingAfter(20);
    // The first argument places the first line and the second shifts the later lines relative to
    // it. First line at 0 and the rest at -5 mm becomes a margin-left of -5 mm with a text-indent
    // of +5 mm.
    bodyAttributes.SetLeftIndent(0, -50);
    // Line spacing counts in tenths of a line, so 15 is one and a half lines and is expected as
    // 150.00% in all three unit modes.
    bodyAttributes.SetLineSpacing(15);
    body->SetStyle(bodyAttributes);
    sheet.AddParagraphStyle(body);
    // The name matters: besides the class rule .P_Heading_1, a style called "Heading 1" also
    // yields a rule for the h1 element, which spells out defaults such as font-style and zero
    // margins.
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
    // The family supplies the generic fallback: roman is expected as serif after the quoted face
    // name.
    bigAttributes.SetFontFamily(wxFONTFAMILY_ROMAN);
    big->SetStyle(bigAttributes);
    sheet.AddCharacterStyle(big);
    auto* box = new wxRichTextBoxStyleDefinition("Sidebar");
    wxRichTextAttr boxAttributes;
    // A percentage is independent of the unit mode, so the width reads 50% in each row.
    boxAttributes.GetTextBoxAttr().GetWidth().SetValue(50, wxTEXT_ATTR_UNITS_PERCENTAGE);
    boxAttributes.GetTextBoxAttr().GetPadding().GetLeft().SetValue(30, wxTEXT_ATTR_UNITS_TENTHS_MM);
    boxAttributes.GetTextBoxAttr().GetBorder().GetLeft().SetStyle(wxTEXT_BOX_ATTR_BORDER_SOLID);
    // One pixel shows how small widths convert: 0.05em, 1pt (from 0.75) and 1px.
    boxAttributes.GetTextBoxAttr().GetBorder().GetLeft().SetWidth(1, wxTEXT_ATTR_UNITS_PIXELS);
    boxAttributes.GetTextBoxAttr().GetBorder().GetLeft().SetColour(wxColour(0, 0, 255));
    box->SetStyle(boxAttributes);
    sheet.AddBoxStyle(box);
}

// In em, type is measured against 12 pt (18 / 12 = 1.50em) but lengths against 5 mm: 2 mm is
// 0.40em, 3 mm is 0.60em. Points and pixels are whole numbers: 2 mm is 5.67 pt, written 6pt, or
// 7.56 px at 96 to the inch, written 8px. The 5 mm indent is 14.17 pt; adding a half and cutting
// toward zero gives 14 for the positive text-indent and -13 for the negative margin, and likewise
// 19 and -18 in pixels.
const Case kCases[] = {
    {"Em", 1, 1, 1,
     "ul, ol { margin:0em; padding:0em; }\n"
     "th, td { vertical-align:top; text-align:left; }\n"
     "\n"
     "h1 {\n"
     "font-weight: bold;\n"
     "font-style: normal;\n"
     "font-size: 1.50em;\n"
     "text-align: center;\n"
     "margin-top: 0.00em;\n"
     "margin-bottom: 0.00em;\n"
     "}\n"
     "\n"
     ".P_Body_Text {\n"
     "font-size: 1.00em;\n"
     "margin-bottom: 0.40em;\n"
     "margin-left: -1.00em;\n"
     "text-indent: 1.00em;\n"
     "line-height: 150.00%;\n"
     "}\n"
     "\n"
     ".P_Heading_1 {\n"
     "font-weight: bold;\n"
     "font-size: 1.50em;\n"
     "text-align: center;\n"
     "}\n"
     "\n"
     ".C_Big {\n"
     "font-family: \"Times New Roman\",serif;\n"
     "font-size: 1.50em;\n"
     "color: #C80000;\n"
     "}\n"
     "\n"
     ".B_Sidebar {\n"
     "padding-left: 0.60em;\n"
     "border-left-width: 0.05em;\n"
     "border-left-color: #0000FF;\n"
     "border-left-style: solid;\n"
     "width: 50%;\n"
     "}\n"
     "\n"},
    {"Points", 2, 2, 2,
     "ul, ol { margin:0em; padding:0em; }\n"
     "th, td { vertical-align:top; text-align:left; }\n"
     "\n"
     "h1 {\n"
     "font-weight: bold;\n"
     "font-style: normal;\n"
     "font-size: 18pt;\n"
     "text-align: center;\n"
     "margin-top: 0pt;\n"
     "margin-bottom: 0pt;\n"
     "}\n"
     "\n"
     ".P_Body_Text {\n"
     "font-size: 12pt;\n"
     "margin-bottom: 6pt;\n"
     "margin-left: -13pt;\n"
     "text-indent: 14pt;\n"
     "line-height: 150.00%;\n"
     "}\n"
     "\n"
     ".P_Heading_1 {\n"
     "font-weight: bold;\n"
     "font-size: 18pt;\n"
     "text-align: center;\n"
     "}\n"
     "\n"
     ".C_Big {\n"
     "font-family: \"Times New Roman\",serif;\n"
     "font-size: 18pt;\n"
     "color: #C80000;\n"
     "}\n"
     "\n"
     ".B_Sidebar {\n"
     "padding-left: 9pt;\n"
     "border-left-width: 1pt;\n"
     "border-left-color: #0000FF;\n"
     "border-left-style: solid;\n"
     "width: 50%;\n"
     "}\n"
     "\n"},
    {"Pixels", 3, 3, 3,
     "ul, ol { margin:0em; padding:0em; }\n"
     "th, td { vertical-align:top; text-align:left; }\n"
     "\n"
     "h1 {\n"
     "font-weight: bold;\n"
     "font-style: normal;\n"
     "font-size: 24px;\n"
     "text-align: center;\n"
     "margin-top: 0px;\n"
     "margin-bottom: 0px;\n"
     "}\n"
     "\n"
     ".P_Body_Text {\n"
     "font-size: 16px;\n"
     "margin-bottom: 8px;\n"
     "margin-left: -18px;\n"
     "text-indent: 19px;\n"
     "line-height: 150.00%;\n"
     "}\n"
     "\n"
     ".P_Heading_1 {\n"
     "font-weight: bold;\n"
     "font-size: 24px;\n"
     "text-align: center;\n"
     "}\n"
     "\n"
     ".C_Big {\n"
     "font-family: \"Times New Roman\",serif;\n"
     "font-size: 24px;\n"
     "color: #C80000;\n"
     "}\n"
     "\n"
     ".B_Sidebar {\n"
     "padding-left: 11px;\n"
     "border-left-width: 1px;\n"
     "border-left-color: #0000FF;\n"
     "border-left-style: solid;\n"
     "width: 50%;\n"
     "}\n"
     "\n"},
};

wxString WriteSheet(BookBuffer& book, const Case& c)
{
    wxRichTextHTMLAdvHandler handler;
    // The mode is set up first and the units after it, so that the row's units win over any the
    // mode chooses.
    SetUpForMode(handler, BookMode::Epub3);
    handler.m_fontSizeUnits = c.fontSizeUnits;
    handler.m_dimensionUnits = c.dimensionUnits;
    handler.m_paragraphDimensionUnits = c.paragraphUnits;
    std::string css;
    wxUTF8TextSink text(css);
    handler.WriteStyleSheet(&book.Sheet(), text);
    // The string is read while the sink still exists, so this relies on WriteStyleSheet having
    // passed everything through to it by the time it returns.
    return wxString::FromUTF8(css);
}

TEST(BookCSS, StyleSheetInEachUnitMode)
{
    for (const Case& c : kCases) {
        // A fresh buffer for each row keeps one row's styles, and anything the writer may record
        // in the sheet, out of the next.
        BookBuffer book;
        FillSheet(book);
        EXPECT_EQ(wxString(c.expected), WriteSheet(book, c)) << c.name;
    }
}

// Unlike WriteSheet this leaves the handler as the caller set it up, which lets a test convert a
// book and then write the sheet with the same handler.
wxString SheetText(wxRichTextHTMLAdvHandler& handler, wxRichTextStyleSheet& sheet)
{
    std::string css;
    wxUTF8TextSink text(css);
    handler.WriteStyleSheet(&sheet, text);
    return wxString::FromUTF8(css);
}

// A row of the tests that build their own small sheet. It receives the handler too, because many
// rows are about a writer setting and not about a style.
struct SheetCase
{
    const char* name;
    std::function<void(wxRichTextStyleSheet&, wxRichTextHTMLAdvHandler&)> prepare;
    // What remains after the test has cut off the default rules at the top, so rows need not
    // repeat them.
    const char* expected;
};

// The sheet a row prepares, written by an Epub 3 writer; the writer's flags are as they were after it.
wxString WriteSheetRow(const SheetCase& row, wxRichTextHTMLAdvHandler& handler, wxRichTextStyleSheet& sheet,
                       bool defaultListIndentation)
{
    // The row's own preparation runs last so that it can override both the mode and the list
    // indentation; the "bullet width and default list indentation" row depends on that.
    SetUpForMode(handler, BookMode::Epub3);
    handler.SetUseDefaultListIndentation(defaultListIndentation);
    row.prepare(sheet, handler);
    // Taken after the preparation, since rows may switch on Kindle flags, and compared after
    // writing: a writer that alters its flags for a pass over the sheet must put them back.
    const int flags = handler.GetFlags();
    wxString css = SheetText(handler, sheet);
    EXPECT_EQ(flags, handler.GetFlags());
    return css;
}

// One paragraph style "Quote" and whatever the row adds, written without the list and table defaults.
TEST(BookCSS, RawCSSSelectorsAndDialects)
{
    // Adds the bold style "Quote" with the given description and returns it so that a row can set
    // properties on it; the sheet owns it. What follows the first bar of a description is raw CSS
    // that takes the place of the rule built from the attributes, while an empty description
    // leaves the built rule.
    const auto quote = [](wxRichTextStyleSheet& sheet, const wxString& description) {
        auto* style = new wxRichTextParagraphStyleDefinition("Quote");
        wxRichTextAttr attributes;
        attributes.SetFontWeight(wxFONTWEIGHT_BOLD);
        style->SetStyle(attributes);
        style->SetDescription(description);
        sheet.AddParagraphStyle(style);
        return style;
    };
    const SheetCase rows[] = {
        {"raw rule",
         [&](wxRichTextStyleSheet& s, wxRichTextHTMLAdvHandler&) {
             // The bold attribute is missing from the expected text on purpose: raw CSS replaces
             // the built rule and is not added to it.
             quote(s, "Quote|blockquote.x { margin: 0 }");
         },
         "blockquote.x { margin: 0 }\n"},
        {"a raw rule holding a bar is written whole",
         [&](wxRichTextStyleSheet& s, wxRichTextHTMLAdvHandler&) {
             // Only the first bar separates. The second one belongs to the attribute selector, and
             // splitting there would cut the rule in two.
             quote(s, "Quote|blockquote[lang|=en].x { margin: 0 }");
         },
         "blockquote[lang|=en].x { margin: 0 }\n"},
        {"raw text without a rule",
         [&](wxRichTextStyleSheet& s, wxRichTextHTMLAdvHandler&) { quote(s, "Quote|margin: 0"); },
         "/* ERROR: style Quote has no dot or curly bracket, so not emitting. */\n\n"},
        {"element selectors from the markers",
         [&](wxRichTextStyleSheet& s, wxRichTextHTMLAdvHandler& h) {
             // No raw CSS here, so the rule comes from the attributes and the selectors from the
             // two markers. They are set by hand in place of a conversion, which would mark the
             // styles it uses.
             wxRichTextParagraphStyleDefinition* style = quote(s, "");
             style->GetProperties().SetProperty("UseListSelector", true);
             style->GetProperties().SetProperty("UseParagraphSelector", true);
             // The placeholder stands for the full selector. With two elements marked the extra
             // CSS is written twice, once for li.P_Quote and once for p.P_Quote.
             style->GetProperties().SetProperty("ExtraCSS", wxString("$CLASSNAME$:first-letter { x: y; }\n"));
             // Without this switch the writer would not be asked to use the markers; the other
             // rows leave it alone and get the bare class selector.
             h.m_markSelectorUse = true;
         },
         "li.P_Quote, p.P_Quote {\nfont-weight: bold;\n}\n\n"
         "li.P_Quote:first-letter { x: y; }\np.P_Quote:first-letter { x: y; }\n"},
        {"heading from raw CSS",
         [&](wxRichTextStyleSheet& s, wxRichTextHTMLAdvHandler&) {
             quote(s, "");
             auto* heading = new wxRichTextParagraphStyleDefinition("Heading 2");
             // The raw rule serves twice: its declarations are reused in braces for the h2
             // element, ahead of the class rules, and the text itself is written as it stands at
             // the place of the style.
             heading->SetDescription("Heading 2|.h { color: red; }");
             s.AddParagraphStyle(heading);
         },
         "h2 { color: red; }\n.P_Quote {\nfont-weight: bold;\n}\n\n.h { color: red; }\n"},
        {"body, page and sheet CSS",
         [&](wxRichTextStyleSheet& s, wxRichTextHTMLAdvHandler& h) {
             quote(s, "");
             // A sheet's description follows the same convention as a style's: the part after the
             // bar is CSS, and it comes before everything but the defaults.
             s.SetDescription("Book|p { margin: 0; }");
             h.m_widowControl = 2;
             // Empty strings leave their side out of the @page rule, so only the first argument
             // (left) and the fourth (bottom) appear.
             h.SetMargins("1em", "", "", "2em");
             h.m_bodyCSS = "body { color: black; }";
         },
         "p { margin: 0; }\n\nbody { widows: 2; }\n\n@page { margin-left: 1em; margin-bottom: 2em;  }\n\n"
         "body { color: black; }\n\n.P_Quote {\nfont-weight: bold;\n}\n\n"},
        {"document dialect keeps only the body CSS",
         [&](wxRichTextStyleSheet& s, wxRichTextHTMLAdvHandler& h) {
             quote(s, "");
             // Any level of 1 or more counts as the document dialect in the loop below. The widow
             // setting is made all the same, to show that it is dropped while the body CSS stays.
             h.SetDTBookLevel(300);
             h.m_widowControl = 2;
             h.m_bodyCSS = "body { color: black; }";
         },
         "body { color: black; }\n\n.P_Quote {\nfont-weight: bold;\n}\n\n"},
    };
    for (const SheetCase& row : rows) {
        SCOPED_TRACE(row.name);
        wxRichTextStyleSheet sheet;
        wxRichTextHTMLAdvHandler handler;
        // Passing true asks for the reader's own list indentation, which removes the "ul, ol" line
        // from the top and leaves just the table defaults to cut off.
        wxString css = WriteSheetRow(row, handler, sheet, true);
        // The table defaults stand first outside the document dialect.
        if (handler.GetDTBookLevel() < 1) {
            // StartsWith stores what follows the prefix in its second argument, here css itself,
            // so a successful check also strips the defaults. On a mismatch css is untouched and
            // the message shows all of it. ASSERT stops the test there, because the comparison
            // after it would only repeat the failure.
            ASSERT_TRUE(css.StartsWith("th, td { vertical-align:top; text-align:left; }\n\n", &css)) << css;
        }
        EXPECT_EQ(wxString(row.expected), css);
    }
}

TEST(BookCSS, DecimalCommaLocaleGivesTheSameBytes)
{
    // The locale is in force while this object lives, so it is declared first and outlasts each
    // piece of writing below.
    DecimalCommaLocale locale;
    // A machine without such a locale must fail with a message: running on in the ordinary locale
    // would pass and prove nothing.
    ASSERT_TRUE(locale.IsActive()) << DecimalCommaLocale::MissingMessage();
    // The same rows and expected texts as StyleSheetInEachUnitMode. A number formatted by the
    // locale would come out as 1,50em, which CSS does not accept.
    for (const Case& c : kCases) {
        BookBuffer book;
        FillSheet(book);
        EXPECT_EQ(wxString(c.expected), WriteSheet(book, c)) << c.name;
    }
    // Inline lengths of the paragraph writer too.
    BookBuffer book;
    // With no paragraph style the lengths go into a style attribute in place of a rule, a
    // different route to the same number formatting: 125 tenths are 12.50mm and 15 are 1.50mm.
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
    // The options and the table of names handed out are shared by all handlers and outlive this
    // one, so this test must undo them at its end. With the value 1 names are shortened to the
    // prefix letter and a number.
    SetCSSClassNameOptions(0x1);
    wxRichTextHTMLAdvHandler handler;
    bool isNew = false;
    // Character styles count on their own, the other prefixes together: P1, C1, B2, P3. The B
    // after the first C is 2 because C1 did not use up a number of the common sequence.
    EXPECT_EQ("P1", handler.MakeCSSClassName("Body Text", "P_", &isNew));
    EXPECT_TRUE(isNew);
    EXPECT_EQ("C1", handler.MakeCSSClassName("Emphasis", "C_"));
    EXPECT_EQ("B2", handler.MakeCSSClassName("Sidebar", "B_"));
    EXPECT_EQ("P3", handler.MakeCSSClassName("Heading 1", "P_"));
    // Asking again for a known name returns the class it already has and sets the flag to false; a
    // new number here would part the rule from the elements that carry it.
    EXPECT_EQ("P1", handler.MakeCSSClassName("Body Text", "P_", &isNew));
    EXPECT_FALSE(isNew);
    // Clears the names and puts the options back to 0, which the next two checks confirm.
    // Otherwise later tests in the same process would get short names. The checks before it are
    // EXPECT and not ASSERT, so a failure still reaches this line.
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
    // The fragment itself is ignored; what counts is the side effect of the conversion, which
    // leaves markers as properties on the styles of the book's own sheet.
    WriteFragment(BookMode::Epub3, book.Buffer(),
                  [](wxRichTextHTMLAdvHandler& h) { h.m_markSelectorUse = true; });
    wxRichTextStyleSheet& sheet = book.Sheet();
    // Looks the style up anew each time and uses the result unchecked, so it must be called with
    // names the sheet holds, "Normal" included.
    const auto marked = [&](const char* style, const char* marker) {
        return wxRichTextHTMLAdvHandler::IsPropertyTrue(sheet.FindParagraphStyle(style)->GetProperties(),
                                                        marker);
    };
    EXPECT_TRUE(marked("Heading 1", "UseHeadingSelector"));
    EXPECT_TRUE(marked("Body Text", "UseParagraphSelector"));
    // "Normal" is in the sheet but no paragraph of the book uses it, so it stays unmarked.
    EXPECT_FALSE(marked("Normal", "UseParagraphSelector"));
    // The handler of the conversion is gone by now. The markers live in the sheet, so they can be
    // removed through a static function that needs only the sheet.
    wxRichTextHTMLAdvHandler::RemoveSelectorMarkers(&sheet);
    EXPECT_FALSE(marked("Heading 1", "UseHeadingSelector"));
    EXPECT_FALSE(marked("Body Text", "UseParagraphSelector"));
}

// The paragraph inside a styled list item has a class of its own, whose rule must name the element
// that carries it: a heading item's rule is written for h1 to h6.
TEST(BookCSS, TheParagraphInsideAListItemMarksItsElement)
{
    BookBuffer book;
    // One attribute object serves both items: the list data stays and just the paragraph style
    // name changes between the two calls to Add.
    wxRichTextAttr item = ListItem("Bullet List", 0);
    item.SetParagraphStyleName("Body Text");
    book.Add("Plain item", item);
    item.SetParagraphStyleName("Heading 1");
    book.Add("Heading item", item);
    book.Finish();
    WriteFragment(BookMode::Epub3, book.Buffer(),
                  [](wxRichTextHTMLAdvHandler& h) { h.m_markSelectorUse = true; });
    wxRichTextStyleSheet& sheet = book.Sheet();
    wxArrayString markers;
    // The conversion adds these styles to the sheet itself. They are found by the start of their
    // name, so the test does not depend on the rest of it.
    for (size_t i = 0; i < sheet.GetParagraphStyleCount(); ++i) {
        wxRichTextParagraphStyleDefinition* style = sheet.GetParagraphStyle(i);
        if (!style->GetName().StartsWith("ListParagraph"))
            continue;
        for (const char* marker : {"UseHeadingSelector", "UseParagraphSelector", "UseDivSelector"}) {
            // All three markers are asked for, so a stray div marker, or a style with two markers,
            // would lengthen the list and fail the comparison.
            if (wxRichTextHTMLAdvHandler::IsPropertyTrue(style->GetProperties(), marker))
                markers.Add(marker);
        }
    }
    // Sorting makes the result independent of the order in which the styles were added; the
    // expected pair is in alphabetical order to match.
    markers.Sort();
    EXPECT_EQ(wxArrayString(2, std::array<wxString, 2>{"UseHeadingSelector", "UseParagraphSelector"}.data()),
              markers);
}

} // namespace
} // namespace quobe::test

namespace quobe::test {
namespace {

// A list style of two levels: 6 mm indent with a 6 mm hanging bullet, then 12 mm; the first level
// may show a picture as its bullet.
wxRichTextListStyleDefinition* AddTwoLevelList(wxRichTextStyleSheet& sheet, const wxString& name,
                                               const wxString& bulletPicture = "-")
{
    // Levels count from 0. In each SetAttributes call the first length places the bullet and the
    // second the text relative to it, in tenths of a millimetre: level 0 has its text at 60 + 60 =
    // 12 mm, level 1 at 120 + 60 = 18 mm.
    auto* list = new wxRichTextListStyleDefinition(name);
    list->SetAttributes(0, 60, 60, wxTEXT_ATTR_BULLET_STYLE_STANDARD);
    list->SetAttributes(1, 120, 60, wxTEXT_ATTR_BULLET_STYLE_STANDARD);
    // The dash means no picture at all. An empty string could not serve for that, as it is a case
    // of its own: a picture bullet without a name, expected as list-style-image: none. This call
    // replaces the level 0 set above.
    if (bulletPicture != "-")
        list->SetAttributes(0, 60, 60, wxTEXT_ATTR_BULLET_STYLE_BITMAP, bulletPicture);
    sheet.AddListStyle(list);
    return list;
}

// For styles that need nothing but attributes; the sheet takes over the definition.
void AddParagraphStyle(wxRichTextStyleSheet& sheet, const wxString& name, const wxRichTextAttr& attributes)
{
    auto* style = new wxRichTextParagraphStyleDefinition(name);
    style->SetStyle(attributes);
    sheet.AddParagraphStyle(style);
}

// The attributes tie a paragraph style to one level of a named list. The zero-based level is
// carried by the outline level and no indents are set here, so any indentation in the output comes
// from the list style.
wxRichTextAttr ListLevel(const wxString& list, int level)
{
    wxRichTextAttr attributes;
    attributes.SetListStyleName(list);
    attributes.SetOutlineLevel(level);
    return attributes;
}

wxRichTextAttr Indented(int left, int subIndent)
{
    wxRichTextAttr attributes;
    attributes.SetLeftIndent(left, subIndent);
    return attributes;
}

// Expected ahead of the class rules when the Kindle flag is set and the compatibility list is
// empty; the loop below strips it under exactly that condition.
const char kKindleMedia[] =
    "@media amzn-mobi {\n.kf8only { display: none; }\n.kf7only { display: inline; }\n}\n\n"
    "@media not amzn-mobi {\n.kf8only { display: inline; }\n.kf7only { display: none; }\n}\n\n";

// List items hang their bullet in a padding worked out from the list's levels; a picture bullet is a
// list-style-image; older Kindle readers get a first-line indent instead of a margin, and the newer
// format the rule again where it differs.
TEST(BookCSS, ListItemsBulletPicturesAndTheKindlePasses)
{
    const SheetCase rows[] = {
        {"list items of two levels",
         [](wxRichTextStyleSheet& s, wxRichTextHTMLAdvHandler&) {
             // Padding and margin together give the distance of the text from its container. For
             // level 0 that is 1 + 11 = 12 mm; level 1 sits inside level 0, so only 18 - 12 = 6 mm
             // remain, written as 1 + 5.
             AddTwoLevelList(s, "Bullets");
             AddParagraphStyle(s, "ListItem One", ListLevel("Bullets", 0));
             AddParagraphStyle(s, "ListItem Two", ListLevel("Bullets", 1));
         },
         ".P_ListItem_One {\npadding-left: 1.00mm;\nmargin-left: 11.00mm;\n}\n\n"
         ".P_ListItem_Two {\npadding-left: 1.00mm;\nmargin-left: 5.00mm;\n}\n\n"},
        {"bullet width and default list indentation",
         [](wxRichTextStyleSheet& s, wxRichTextHTMLAdvHandler& h) {
             AddTwoLevelList(s, "Bullets");
             AddParagraphStyle(s, "ListItem One", ListLevel("Bullets", 0));
             // With a bullet width of 0 and the reader's own indentation neither padding nor
             // margin is left to write, and the rule stays empty but is still written.
             h.SetBulletWidth(0);
             h.SetUseDefaultListIndentation(true);
         },
         ".P_ListItem_One {\n}\n\n"},
        {"a list paragraph that is not an item",
         [](wxRichTextStyleSheet& s, wxRichTextHTMLAdvHandler& h) {
             AddTwoLevelList(s, "Bullets");
             // The same kind of list attributes as "ListItem Two", but the name does not begin
             // with ListItem, so the rule has no bullet padding and a zero margin. The bullet
             // width set below must make no difference to it.
             AddParagraphStyle(s, "Plain Item", ListLevel("Bullets", 1));
             h.SetBulletWidth(40);
         },
         ".P_Plain_Item {\nmargin-left: 0.00mm;\n}\n\n"},
        {"picture bullets",
         [](wxRichTextStyleSheet& s, wxRichTextHTMLAdvHandler&) {
             // Three cases: a named picture gives a url, a picture bullet with an empty name gives
             // none, and level 1 of "Stars", which keeps its standard bullet, gets no declaration
             // at all.
             AddTwoLevelList(s, "Stars", "star.png");
             AddTwoLevelList(s, "Blank", "");
             AddParagraphStyle(s, "Starred", ListLevel("Stars", 0));
             AddParagraphStyle(s, "Unstarred", ListLevel("Blank", 0));
             AddParagraphStyle(s, "Second", ListLevel("Stars", 1));
         },
         ".P_Starred {\nlist-style-image: url(star.png);\nmargin-left: 0.00mm;\n}\n\n"
         ".P_Unstarred {\nlist-style-image: none;\nmargin-left: 0.00mm;\n}\n\n"
         ".P_Second {\nmargin-left: 0.00mm;\n}\n\n"},
        {"older Kindle readers only",
         [](wxRichTextStyleSheet& s, wxRichTextHTMLAdvHandler& h) {
             AddTwoLevelList(s, "Bullets");
             AddParagraphStyle(s, "Body Text", Indented(100, 0));
             AddParagraphStyle(s, "Hanging", Indented(100, 50));
             AddParagraphStyle(s, "Other", Indented(100, 0));
             AddParagraphStyle(s, "ListItem One", ListLevel("Bullets", 0));
             // Added to the flags with an or, so whatever the Epub 3 mode has set is kept.
             h.SetFlags(h.GetFlags() | wxRICHTEXT_HANDLER_HTML_KINDLE);
             // Patterns separated by bars. "Body Text" matches, so its 10 mm moves from the margin
             // to the first-line indent; "Other" has the same indents but no match and keeps its
             // margin. "Hanging" matches too and keeps just its -5 mm first line.
             h.m_indentFixStyles = "Body*|Hang*";
         },
         ".P_Body_Text {\nmargin-left: 0.00mm;\ntext-indent: 10.00mm;\n}\n\n"
         ".P_Hanging {\ntext-indent: -5.00mm;\n}\n\n"
         ".P_Other {\nmargin-left: 10.00mm;\ntext-indent: 0.00mm;\n}\n\n"
         ".P_ListItem_One {\nmargin-left: 0.00mm;\n}\n\n"},
        {"both Kindle formats",
         [](wxRichTextStyleSheet& s, wxRichTextHTMLAdvHandler& h) {
             AddTwoLevelList(s, "Bullets");
             AddParagraphStyle(s, "Body Text", Indented(100, 0));
             // The bold heading has no indent to treat differently, so it shows a rule that is the
             // same for both formats and is written once, with no second block.
             wxRichTextAttr bold;
             bold.SetFontWeight(wxFONTWEIGHT_BOLD);
             AddParagraphStyle(s, "Heading 1", bold);
             AddParagraphStyle(s, "ListItem One", ListLevel("Bullets", 0));
             // With both flags a rule is written first in its older form, then in full inside an
             // amzn-kf8 block if the newer form differs. The order matters: for equal selectors
             // the later rule wins, so the newer format ends up with its own values.
             h.SetFlags(h.GetFlags() | wxRICHTEXT_HANDLER_HTML_KINDLE | wxRICHTEXT_HANDLER_HTML_KF8_FEATURES);
             h.m_indentFixStyles = "Body*";
         },
         "h1 {\nfont-weight: bold;\nfont-style: normal;\ntext-align: left;\nmargin-top: 0.00mm;\n"
         "margin-bottom: 0.00mm;\n}\n\n"
         ".P_Body_Text {\nmargin-left: 0.00mm;\ntext-indent: 10.00mm;\n}\n\n"
         "@media amzn-kf8\n{\n.P_Body_Text {\nmargin-left: 10.00mm;\ntext-indent: 0.00mm;\n}\n\n}\n\n"
         ".P_Heading_1 {\nfont-weight: bold;\n}\n\n"
         ".P_ListItem_One {\nmargin-left: 0.00mm;\n}\n\n"
         "@media amzn-kf8\n{\n.P_ListItem_One {\npadding-left: 1.00mm;\nmargin-left: 11.00mm;\n}\n\n}\n\n"},
        {"the Kindle compatibility list turned off",
         [](wxRichTextStyleSheet& s, wxRichTextHTMLAdvHandler& h) {
             AddParagraphStyle(s, "Body Text", Indented(100, 0));
             h.SetFlags(h.GetFlags() | wxRICHTEXT_HANDLER_HTML_KINDLE | wxRICHTEXT_HANDLER_HTML_KF8_FEATURES);
             h.m_indentFixStyles = "Body*";
             // A non-empty list is enough to stop the media block and the older form: "Body Text"
             // matches the pattern and still gets its plain 10 mm margin, once.
             h.m_kf7CompatibilityElements.Add("none");
         },
         ".P_Body_Text {\nmargin-left: 10.00mm;\ntext-indent: 0.00mm;\n}\n\n"},
    };
    for (const SheetCase& row : rows) {
        SCOPED_TRACE(row.name);
        wxRichTextStyleSheet sheet;
        wxRichTextHTMLAdvHandler handler;
        // Passing false makes the writer state its own zero list margins, so up to three default
        // blocks precede the rules. They are stripped in the order in which they are written.
        wxString css = WriteSheetRow(row, handler, sheet, false);
        const int flags = handler.GetFlags();
        // The handler is asked instead of assuming false, because one of the rows turns the
        // default indentation on during its preparation.
        if (!handler.GetUseDefaultListIndentation()) {
            ASSERT_TRUE(css.StartsWith("ul, ol { margin:0em; padding:0em; }\n", &css)) << css;
        }
        ASSERT_TRUE(css.StartsWith("th, td { vertical-align:top; text-align:left; }\n\n", &css)) << css;
        if ((flags & wxRICHTEXT_HANDLER_HTML_KINDLE) && handler.m_kf7CompatibilityElements.IsEmpty()) {
            ASSERT_TRUE(css.StartsWith(kKindleMedia, &css)) << css;
        }
        EXPECT_EQ(wxString(row.expected), css);
    }
}

} // namespace
} // namespace quobe::test

namespace quobe::test {
namespace {

// Box declarations beyond margins, padding and borders, in the order of the rule: position and offsets,
// outlines after the borders, vertical alignment, clearing, white space and corner radius.
TEST(BookCSS, BoxPositionsOutlinesAlignmentClearingWhiteSpaceAndRadius)
{
    wxRichTextAttr attributes;
    wxTextBoxAttr& box = attributes.GetTextBoxAttr();
    box.GetPosition().GetLeft().SetValue(10, wxTEXT_ATTR_UNITS_PIXELS);
    // The position mode is stored with the individual sides. Here just the left one has it, and
    // that is enough for the whole box, including the top offset.
    box.GetPosition().GetLeft().SetPosition(wxTEXT_BOX_ATTR_POSITION_RELATIVE);
    box.GetPosition().GetTop().SetValue(5, wxTEXT_ATTR_UNITS_PIXELS);
    box.GetOutline().GetTop().SetStyle(wxTEXT_BOX_ATTR_BORDER_DOTTED);
    box.GetOutline().GetTop().SetWidth(2, wxTEXT_ATTR_UNITS_PIXELS);
    box.GetOutline().GetTop().SetColour(wxColour(0, 128, 0));
    box.SetVerticalAlignment(wxTEXT_BOX_ATTR_VERTICAL_ALIGNMENT_CENTRE);
    box.SetClearMode(wxTEXT_BOX_ATTR_CLEAR_BOTH);
    box.SetWhitespaceMode(wxTEXT_BOX_ATTR_WHITESPACE_PREFORMATTED_WRAP);
    box.GetCornerRadius().SetValue(4, wxTEXT_ATTR_UNITS_PIXELS);
    // Writing the value through the reference from GetCornerRadius does not set the flag that
    // marks the radius as present, so it is added by hand.
    box.AddFlag(wxTEXT_BOX_ATTR_CORNER_RADIUS);

    wxRichTextHTMLAdvHandler handler;
    SetUpForMode(handler, BookMode::Epub3);
    // 3 is pixels, as in kCases.
    handler.m_dimensionUnits = 3;
    // The second argument is put in front of each declaration, hence the leading space and none at
    // the end. The colour 0, 128, 0 becomes #008000, and the centred alignment becomes middle.
    EXPECT_EQ(
        " position: relative; left: 10px; top: 5px; outline-top-width: 2px; outline-top-color: #008000; "
        "outline-top-style: dotted; vertical-align: middle; clear: both; white-space: pre-wrap; "
        "border-radius: 4px;",
        handler.GetBoxCSS(attributes, " "));
    // Without relative positions neither the mode nor the offsets are written; absolute always is.
    handler.m_generateRelativePositions = false;
    // The text starting at the outline proves that position, left and top have all gone.
    EXPECT_TRUE(handler.GetBoxCSS(attributes, " ").StartsWith(" outline-top-width: 2px;"));
    // The left side, looked at on its own, would now mean no positioning; the absolute mode on the
    // top side must be found as well. Relative positions are still switched off at this point.
    box.GetPosition().GetLeft().SetPosition(wxTEXT_BOX_ATTR_POSITION_STATIC);
    box.GetPosition().GetTop().SetPosition(wxTEXT_BOX_ATTR_POSITION_ABSOLUTE);
    EXPECT_TRUE(handler.GetBoxCSS(attributes, " ").StartsWith(" position: absolute; left: 10px; top: 5px;"));
}

} // namespace
} // namespace quobe::test

namespace quobe::test {
namespace {

// The shadow is the last box declaration: missing offsets as 0px, blur and spread filled in only as far
// as a later part needs them, the colour blended toward white by the opacity.
TEST(BookCSS, BoxShadow)
{
    struct ShadowCase
    {
        const char* what;
        std::function<void(wxTextAttrShadow&)> set;
        const char* expected;
    };
    // Lengths in box-shadow are told apart by their place: x, y, blur, spread. A later part
    // therefore forces zeros for the ones before it, while missing trailing parts are left out. A
    // colour counts as later than all four lengths.
    const ShadowCase cases[] = {
        {"offsets and a colour",
         [](wxTextAttrShadow& s) {
             s.GetOffsetX().SetValue(2, wxTEXT_ATTR_UNITS_PIXELS);
             s.GetOffsetY().SetValue(3, wxTEXT_ATTR_UNITS_PIXELS);
             s.SetColour(wxColour(255, 0, 0));
         },
         " box-shadow: 2px 3px 0px 0px #FF0000;"},
        {"one offset only", [](wxTextAttrShadow& s) { s.GetOffsetY().SetValue(3, wxTEXT_ATTR_UNITS_PIXELS); },
         " box-shadow: 0px 3px;"},
        {"a spread without blur",
         [](wxTextAttrShadow& s) {
             // The spread is the fourth length, so both the y offset and the blur must be filled
             // in; with a shorter list, 4px would be read as something else.
             s.GetOffsetX().SetValue(1, wxTEXT_ATTR_UNITS_PIXELS);
             s.GetSpread().SetValue(4, wxTEXT_ATTR_UNITS_PIXELS);
         },
         " box-shadow: 1px 0px 0px 4px;"},
        {"a blur alone",
         [](wxTextAttrShadow& s) { s.GetBlurDistance().SetValue(5, wxTEXT_ATTR_UNITS_PIXELS); },
         " box-shadow: 0px 0px 5px;"},
        {"a colour at 50% opacity",
         [](wxTextAttrShadow& s) {
             s.GetOffsetX().SetValue(2, wxTEXT_ATTR_UNITS_PIXELS);
             s.SetColour(wxColour(0, 100, 255));
             // Half opacity moves each channel halfway to 255: 0 gives 127.5, cut to 7F; 100 gives
             // 177.5, cut to B1; 255 stays FF.
             s.GetOpacity().SetValue(50, wxTEXT_ATTR_UNITS_PERCENTAGE);
         },
         " box-shadow: 2px 0px 0px 0px #7FB1FF;"},
    };
    wxRichTextHTMLAdvHandler handler;
    SetUpForMode(handler, BookMode::Epub3);
    handler.m_dimensionUnits = 3;
    for (const ShadowCase& c : cases) {
        wxRichTextAttr attributes;
        wxTextAttrShadow& shadow = attributes.GetTextBoxAttr().GetShadow();
        c.set(shadow);
        // Set after the row has filled in the values, and separately from them: the values alone
        // do not switch the shadow on, as the last part of this test shows.
        shadow.SetValid(true);
        EXPECT_EQ(wxString(c.expected), handler.GetBoxCSS(attributes, " ")) << c.what;
    }
    // A shadow that is not switched on writes nothing.
    wxRichTextAttr attributes;
    attributes.GetTextBoxAttr().GetShadow().GetOffsetX().SetValue(2, wxTEXT_ATTR_UNITS_PIXELS);
    attributes.GetTextBoxAttr().GetShadow().SetValid(false);
    EXPECT_EQ(wxString(), handler.GetBoxCSS(attributes, " "));
}

} // namespace
} // namespace quobe::test

namespace quobe::test {
namespace {

// Table mode spaces the cells with the padding; content sizes take what surrounds the content (margins,
// padding, border widths, not outlines) off the sizes, in the size's own unit where the units differ.
TEST(BookCSS, BoxTableModeAndContentSizes)
{
    struct BoxCase
    {
        const char* what;
        // A bit mask for GetBoxCSS; 0 asks for neither table spacing nor content sizes.
        int modes;
        std::function<void(wxTextBoxAttr&)> set;
        const char* expected;
    };
    const int table = wxRichTextHTMLAdvHandler::BoxTableMode;
    const int content = wxRichTextHTMLAdvHandler::BoxContentSizes;
    // Leaves the colour unset, which is why the expected texts have a width and a style but no
    // colour.
    const auto solid = [](wxTextAttrBorder& border, int width, wxTextAttrUnits units) {
        border.SetStyle(wxTEXT_BOX_ATTR_BORDER_SOLID);
        border.SetWidth(width, units);
    };
    const BoxCase cases[] = {
        {"table padding on two sides", table,
         [](wxTextBoxAttr& b) {
             // CSS has one horizontal and one vertical value for the spacing. The horizontal one
             // comes from the left padding, so the right padding of 3 mm does not show.
             b.GetPadding().GetLeft().SetValue(20, wxTEXT_ATTR_UNITS_TENTHS_MM);
             b.GetPadding().GetTop().SetValue(10, wxTEXT_ATTR_UNITS_TENTHS_MM);
             b.GetPadding().GetRight().SetValue(30, wxTEXT_ATTR_UNITS_TENTHS_MM);
         },
         " border-spacing: 2.00mm 1.00mm;"},
        {"table padding on top only", table,
         [](wxTextBoxAttr& b) { b.GetPadding().GetTop().SetValue(10, wxTEXT_ATTR_UNITS_TENTHS_MM); },
         " border-spacing: 1.00mm;"},
        {"a box 100 mm wide with margins and borders", content,
         [&](wxTextBoxAttr& b) {
             // 1000 - 50 - 50 - 10 - 10 = 880 tenths, written 88.00mm.
             b.GetWidth().SetValue(1000, wxTEXT_ATTR_UNITS_TENTHS_MM);
             b.GetMargins().GetLeft().SetValue(50, wxTEXT_ATTR_UNITS_TENTHS_MM);
             b.GetMargins().GetRight().SetValue(50, wxTEXT_ATTR_UNITS_TENTHS_MM);
             solid(b.GetBorder().GetLeft(), 10, wxTEXT_ATTR_UNITS_TENTHS_MM);
             solid(b.GetBorder().GetRight(), 10, wxTEXT_ATTR_UNITS_TENTHS_MM);
         },
         " margin-left: 5.00mm; margin-right: 5.00mm; border-left-width: 1.00mm; border-left-style: solid; "
         "border-right-width: 1.00mm; border-right-style: solid; width: 88.00mm;"},
        {"the same box keeping its sizes", 0,
         [&](wxTextBoxAttr& b) {
             // The counterpart with no mode: the margin is written but not taken off, so the width
             // stays 100.00mm.
             b.GetWidth().SetValue(1000, wxTEXT_ATTR_UNITS_TENTHS_MM);
             b.GetMargins().GetLeft().SetValue(50, wxTEXT_ATTR_UNITS_TENTHS_MM);
         },
         " margin-left: 5.00mm; width: 100.00mm;"},
        {"pixels, padding and an outline that takes no room", content,
         [&](wxTextBoxAttr& b) {
             // Width and height are reduced by their own sides only: 300 - 10 = 290 and 100 - 15 =
             // 85. The 5 px outline is on the right and must not change the width. The minimum
             // size is treated like the size.
             b.GetWidth().SetValue(300, wxTEXT_ATTR_UNITS_PIXELS);
             b.GetMinSize().GetHeight().SetValue(100, wxTEXT_ATTR_UNITS_PIXELS);
             b.GetPadding().GetLeft().SetValue(10, wxTEXT_ATTR_UNITS_PIXELS);
             b.GetPadding().GetBottom().SetValue(15, wxTEXT_ATTR_UNITS_PIXELS);
             solid(b.GetOutline().GetRight(), 5, wxTEXT_ATTR_UNITS_PIXELS);
         },
         " padding-left: 10px; padding-bottom: 15px; outline-right-width: 5px; outline-right-style: solid; "
         "width: 290px; min-height: 85px;"},
        {"a margin in millimetres off a width in pixels", content,
         [](wxTextBoxAttr& b) {
             // 1 mm is about 3.78 px at 96 to the inch, so 400 becomes 396. The margin itself is
             // still written in millimetres.
             b.GetWidth().SetValue(400, wxTEXT_ATTR_UNITS_PIXELS);
             b.GetMargins().GetLeft().SetValue(10, wxTEXT_ATTR_UNITS_TENTHS_MM);
         },
         " margin-left: 1.00mm; width: 396px;"},
        {"a percentage stays", content,
         [](wxTextBoxAttr& b) {
             // The size of the container is not known here, so pixels cannot be taken off a
             // percentage and it is written unchanged.
             b.GetWidth().SetValue(50, wxTEXT_ATTR_UNITS_PERCENTAGE);
             b.GetPadding().GetLeft().SetValue(10, wxTEXT_ATTR_UNITS_PIXELS);
         },
         " padding-left: 10px; width: 50%;"},
    };
    wxRichTextHTMLAdvHandler handler;
    // No unit is forced here, unlike in the shadow test: the rows need lengths to keep their own
    // units so that millimetres and pixels can meet in one box.
    SetUpForMode(handler, BookMode::Epub3);
    for (const BoxCase& c : cases) {
        wxRichTextAttr attributes;
        c.set(attributes.GetTextBoxAttr());
        EXPECT_EQ(wxString(c.expected), handler.GetBoxCSS(attributes, " ", c.modes)) << c.what;
    }
}

// In the style sheet a table's style spaces its cells with its padding and a box's sizes are those of its
// content; a style pictures use keeps the picture's sizes.
TEST(BookCSS, BoxStyleRulesTakeTheirModeFromTheStyle)
{
    wxRichTextStyleSheet sheet;
    // Gives each style the same measures, 100 mm wide with a 5 mm left margin and 2 mm left
    // padding, so that the three rules differ only through the property the callback sets.
    const auto addBox = [&](const wxString& name, const std::function<void(wxRichTextProperties&)>& mark) {
        auto* style = new wxRichTextBoxStyleDefinition(name);
        wxRichTextAttr attributes;
        wxTextBoxAttr& box = attributes.GetTextBoxAttr();
        box.GetWidth().SetValue(1000, wxTEXT_ATTR_UNITS_TENTHS_MM);
        box.GetMargins().GetLeft().SetValue(50, wxTEXT_ATTR_UNITS_TENTHS_MM);
        box.GetPadding().GetLeft().SetValue(20, wxTEXT_ATTR_UNITS_TENTHS_MM);
        style->SetStyle(attributes);
        mark(style->GetProperties());
        sheet.AddBoxStyle(style);
    };
    // No property, so the width is reduced to that of the content: 100 - 5 - 2 = 93 mm.
    addBox("Frame", [](wxRichTextProperties&) {});
    // A count above zero marks a style in use by pictures, and its 100 mm stay.
    addBox("Picture", [](wxRichTextProperties& p) { p.SetProperty("ImageUseCount", 2L); });
    // The padding turns into border-spacing and then no longer surrounds the content, so just the
    // margin comes off: 100 - 5 = 95 mm.
    addBox("Grid", [](wxRichTextProperties& p) { p.SetProperty("InterpretPaddingAsBorderSpacing", true); });
    wxRichTextHTMLAdvHandler handler;
    SetUpForMode(handler, BookMode::Epub3);
    const wxString css = SheetText(handler, sheet);
    // Searching for each rule leaves the default rules and the order of the styles out of this
    // test.
    EXPECT_NE(wxNOT_FOUND,
              css.Find(".B_Frame {\nmargin-left: 5.00mm;\npadding-left: 2.00mm;\nwidth: 93.00mm;\n}"))
        << css;
    EXPECT_NE(wxNOT_FOUND,
              css.Find(".B_Picture {\nmargin-left: 5.00mm;\npadding-left: 2.00mm;\nwidth: 100.00mm;\n}"))
        << css;
    EXPECT_NE(wxNOT_FOUND,
              css.Find(".B_Grid {\nmargin-left: 5.00mm;\nborder-spacing: 2.00mm;\nwidth: 95.00mm;\n}"))
        << css;
}

// A box style's own CSS-valued properties close its rule, after the box declarations; properties
// without a CSS description, and every property when the mask leaves them out, add nothing.
TEST(BookCSS, BoxStyleRulesEndWithTheStylesOwnProperties)
{
    using Description = wxRichTextHTMLPropertyDescription;
    wxRichTextHTMLPropertyDescriptionRegistry registry;
    // The name in the variant is the key: a style property called "Column count" is matched to
    // this description and written under the CSS name column-count.
    registry.AddDescription(
        Description(tlProperty("Columns.", wxVariant(wxString(), "Column count"), "", "cssproperties"),
                    Description::KindCSS, "column-count"));
    registry.AddDescription(
        Description(tlProperty("Gap.", wxVariant(wxString(), "Column gap"), "", "cssproperties"),
                    Description::KindCSS, "column-gap"));
    registry.AddDescription(
        Description(tlProperty("The id.", wxVariant(wxString(), "Id"), "", "importantattributes"),
                    Description::KindAttribute, "id"));
    // Free CSS has no name of its own to write: its description carries none.
    registry.AddDescription(
        Description(tlProperty("Free CSS.", wxVariant(wxString(), "Custom properties"), "", "cssproperties"),
                    Description::KindFreeCSS, ""));
    Description speech(tlProperty("Pause.", wxVariant(wxString(), "Pause"), "", "speechproperties"),
                       Description::KindCSS, "pause");
    // A minimum far above the level of the build, so that this otherwise ordinary CSS property
    // must be held back.
    speech.SetMinHTMLLevel(999);
    registry.AddDescription(speech);
    struct OwnCase
    {
        const char* what;
        std::vector<std::pair<const char*, const char*>> properties;
        // A bit mask of what may be written: ~0 allows everything, and the last row clears the
        // single bit for CSS properties.
        int mask;
        const char* expected;
    };
    // Column gap comes before column count in the first row although it was registered second, so
    // the order must come from the style. Ordinary properties are joined by a space; free CSS is
    // appended straight after the last semicolon with just its outer white space removed.
    const OwnCase cases[] = {
        {"two CSS properties, in the style's order",
         {{"Column gap", "1em"}, {"Column count", "2"}},
         ~0,
         ".B_Columns {\nwidth: 100.00mm;\ncolumn-gap: 1em; column-count: 2;\n}\n\n"},
        {"an attribute property is no CSS", {{"Id", "cols"}}, ~0, ".B_Columns {\nwidth: 100.00mm;\n}\n\n"},
        {"free CSS passes as typed, after the declarations before it",
         {{"Column count", "2"}, {"Custom properties", "break-inside: avoid; orphans: 3;"}},
         ~0,
         ".B_Columns {\nwidth: 100.00mm;\ncolumn-count: 2;break-inside: avoid; orphans: 3;\n}\n\n"},
        {"free CSS alone, trimmed at both ends",
         {{"Custom properties", "  orphans: 3;\n"}},
         ~0,
         ".B_Columns {\nwidth: 100.00mm;\norphans: 3;\n}\n\n"},
        {"a CSS property above the build's HTML level is left out",
         {{"Pause", "2s"}, {"Column count", "2"}},
         ~0,
         ".B_Columns {\nwidth: 100.00mm;\ncolumn-count: 2;\n}\n\n"},
        {"none", {}, ~0, ".B_Columns {\nwidth: 100.00mm;\n}\n\n"},
        {"the mask leaves properties out",
         {{"Column count", "2"}},
         ~wxRichTextHTMLAdvHandler::CSSProperties,
         ".B_Columns {\nwidth: 100.00mm;\n}\n\n"},
    };
    for (const OwnCase& c : cases) {
        wxRichTextStyleSheet sheet;
        auto* style = new wxRichTextBoxStyleDefinition("Columns");
        wxRichTextAttr attributes;
        attributes.GetTextBoxAttr().GetWidth().SetValue(1000, wxTEXT_ATTR_UNITS_TENTHS_MM);
        style->SetStyle(attributes);
        // Added in the row's order, which is the order the rule is expected to keep.
        for (const auto& [name, value] : c.properties)
            style->GetProperties().SetProperty(name, wxString(value));
        sheet.AddBoxStyle(style);
        wxRichTextHTMLAdvHandler handler;
        SetUpForMode(handler, BookMode::Epub3);
        handler.SetCSSOutputMask(c.mask);
        const wxString css = SheetText(handler, sheet);
        const int rule = css.Find(".B_Columns {");
        // Must stop the test on failure: -1 converted to size_t in the Mid call below would be a
        // huge position, and the comparison would fail without saying why.
        ASSERT_NE(wxNOT_FOUND, rule) << c.what << "\n" << css;
        // Takes everything from the rule to the end of the sheet, so the expected text also proves
        // that nothing follows the rule.
        EXPECT_EQ(wxString(c.expected), css.Mid(static_cast<size_t>(rule))) << c.what;
    }
}

// Em sizes are relative to the enclosing element, so the class of a list item divides out the size of
// the list it sits in: each row gives its items (paragraph style and level) and the font size the rule of
// each item's class writes.
TEST(BookCSS, ListItemStylesMakeUpForTheSizeOfTheListAround)
{
    struct Item
    {
        const char* style; // empty: an item without a paragraph style, which gets no class
        int level;
    };
    // The list of sizes can be shorter than the list of items, because an item without a style has
    // no class and so no rule to look up.
    struct ScaleCase
    {
        const char* what;
        int fontSizeUnits;
        std::vector<Item> items;
        std::vector<const char*> sizes; // the font-size of each classed item's rule, in order
    };
    // Sizes are relative to 12 pt at the outside. 18 pt gives 1.50em; 12 pt inside that gives 12 /
    // 18 = 0.67em; 18 pt inside 18 pt gives 1.00em. Returning to level 0 drops the larger list
    // from the reckoning, and an item without a style adds no factor. Points are absolute, so they
    // repeat the style's own size at any depth.
    const ScaleCase cases[] = {
        {"a smaller item inside a larger one", 1,
         {{"Body Text", 0}, {"Large Text", 1}, {"Body Text", 2}},
         {"1.00em", "1.50em", "0.67em"}},
        {"back out to the outer level", 1,
         {{"Large Text", 0}, {"Large Text", 1}, {"Body Text", 0}},
         {"1.50em", "1.00em", "1.00em"}},
        {"inside a list whose items carry no style", 1, {{"", 0}, {"Large Text", 1}}, {"1.50em"}},
        {"points are not relative", 2,
         {{"Body Text", 0}, {"Large Text", 1}, {"Body Text", 2}},
         {"12pt", "18pt", "12pt"}},
    };
    for (const ScaleCase& c : cases) {
        BookBuffer book;
        wxRichTextAttr large;
        large.SetFontSize(18);
        AddParagraphStyle(book.Sheet(), "Large Text", large);
        for (const Item& item : c.items) {
            wxRichTextAttr attributes = ListItem("Bullet List", item.level);
            // Tests the first character, since the empty string and not a null pointer stands for
            // no style.
            if (*item.style)
                attributes.SetParagraphStyleName(item.style);
            book.Add("text", attributes);
        }
        book.Finish();
        wxRichTextHTMLAdvHandler handler;
        SetUpForMode(handler, BookMode::Epub3);
        handler.m_fontSizeUnits = c.fontSizeUnits;
        // The page must be written before the sheet and with the same handler: the classes the
        // items carry arise during the conversion, and the sheet is searched for them afterwards.
        const wxString page = WriteFragment(handler, book.Buffer());
        const wxString css = SheetText(handler, book.Sheet());
        std::vector<wxString> sizes;
        // Items without a class start differently and are passed over. The 11 below is the length
        // of the searched text, so start is the first character of the class name.
        for (size_t at = page.find("<li class=\""); at != wxString::npos; at = page.find("<li class=\"", at + 1)) {
            const size_t start = at + 11;
            const wxString cls = page.substr(start, page.find('"', start) - start);
            // The trailing space and brace make the match exact; otherwise a class name could
            // match a longer one that begins with it.
            const size_t rule = css.find("." + cls + " {");
            ASSERT_NE(wxString::npos, rule) << c.what << ": " << cls << "\n" << css;
            const size_t size = css.find("font-size: ", rule);
            // The size must lie before the closing brace, or it would belong to a later rule. If
            // there is no font-size at all, npos is the largest value and fails this check too.
            ASSERT_LT(size, css.find('}', rule)) << c.what << ": " << cls << "\n" << css;
            // The value runs from after "font-size: ", also 11 characters, to the semicolon.
            sizes.push_back(css.substr(size + 11, css.find(';', size) - size - 11));
        }
        // Comparing whole vectors also catches a missing or surplus class, which comparing them
        // one by one could miss.
        EXPECT_EQ(std::vector<wxString>(c.sizes.begin(), c.sizes.end()), sizes) << c.what << "\n" << page;
    }
}

} // namespace
} // namespace quobe::test
