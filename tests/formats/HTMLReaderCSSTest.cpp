// The reader's CSS: declarations into attributes, lengths, colours, borders and class names, and the
// small operations the token loop leans on.

#include "HTMLReaderFixture.h"

#include "formats/wxRichTextHTMLImport.h"
#include "formats/wxSimpleHtmlStyleSheet.h"
#include "richtextutils/DefaultStyleSheet.h"

#include <gmock/gmock.h>

using namespace quobe::test;
using testing::HasSubstr;

namespace {

// Runs a declaration list through the handler as a rule and returns the attributes. The caption
// side and the properties are separate outputs, because they have no place in the attributes;
// callers that do not want them leave the pointers null. Messages stay in the handler and add up
// over calls.
wxRichTextAttr Apply(wxRichTextHTMLAdvHandler& handler, const char* declarations, int* side = nullptr,
                     wxRichTextProperties* properties = nullptr)
{
    wxSimpleHtmlStyleRule rule("", declarations);
    wxRichTextAttr attributes;
    int captionSide = 0;
    wxRichTextProperties own;
    handler.ApplyCSSDeclarations(rule, attributes, captionSide, properties ? *properties : own);
    if (side)
        *side = captionSide;
    return attributes;
}

TEST(HTMLReaderCSSTest, DeclarationsBecomeAttributes)
{
    wxRichTextHTMLAdvHandler handler;
    EXPECT_TRUE(Apply(handler, "text-decoration: underline, line-through").GetFontUnderlined());
    EXPECT_TRUE(Apply(handler, "text-decoration: underline, line-through").GetTextEffects() & wxTEXT_ATTR_EFFECT_STRIKETHROUGH);
    EXPECT_FALSE(Apply(handler, "text-decoration: underline line-through").HasFontUnderlined());
    // An em counts as 12 points here, so 1.5em gives 18. The next line shows that a size below the
    // smallest allowed, such as 0.5pt, is raised to 2.
    EXPECT_EQ(Apply(handler, "font-size: 1.5em").GetFontSize(), 18);
    EXPECT_EQ(Apply(handler, "font-size: 0.5pt").GetFontSize(), 2);
    EXPECT_FALSE(Apply(handler, "font-size: 150%").HasFontSize());
    // The declaration is ignored but not silently: the size stays unset and a message says why.
    EXPECT_THAT(handler.GetImportMessages().ToStdString(), HasSubstr("Ignoring font size in percent: 150%"));
    // Line spacing is in tenths of a line, so 150% is 15. The 50% below would be 5 and is held at
    // 10, single spacing.
    EXPECT_EQ(Apply(handler, "line-height: 150%").GetLineSpacing(), 15);
    EXPECT_EQ(Apply(handler, "line-height: 50%").GetLineSpacing(), 10);
    EXPECT_FALSE(Apply(handler, "line-height: 1.5").HasLineSpacing());
    wxRichTextProperties properties;
    const wxRichTextAttr centred = Apply(handler, "margin-left: auto; margin-right: auto", nullptr, &properties);
    // Two auto margins have no counterpart among the indents, so the wish to centre is passed on
    // as a property and the right indent stays 0.
    EXPECT_TRUE(properties.GetProperty("CentreElement").GetBool());
    EXPECT_EQ(centred.GetRightIndent(), 0);
    const wxRichTextAttr spaced = Apply(handler, "margin-top: 12pt");
    // 12pt is 12 / 72 inch, or 4.23 mm, stored as 42 tenths of a millimetre. The margin turns into
    // paragraph spacing and must not be set on the text box too, as the next line checks.
    EXPECT_EQ(spaced.GetParagraphSpacingBefore(), 42);
    EXPECT_FALSE(spaced.GetTextBoxAttr().GetMargins().GetTop().IsValid());
    const wxRichTextAttr bordered = Apply(handler, "border: 1px solid #FF0000");
    for (const wxTextAttrBorder* border : {&bordered.GetTextBoxAttr().GetBorder().GetLeft(),
                                           &bordered.GetTextBoxAttr().GetBorder().GetBottom()}) {
        EXPECT_EQ(border->GetWidth().GetValue(), 1);
        EXPECT_EQ(border->GetWidth().GetUnits(), wxTEXT_ATTR_UNITS_PIXELS);
        // 1 is wxTEXT_BOX_ATTR_BORDER_SOLID.
        EXPECT_EQ(border->GetStyle(), 1);
        EXPECT_EQ(wxColour(border->GetColour()), *wxRED);
    }
    // Percentages scale to 255 and are cut, not rounded: 50% is 127.5 and gives 127.
    EXPECT_EQ(Apply(handler, "color: rgb(100%, 0%, 50%)").GetTextColour(), wxColour(255, 0, 127));
    int side = 0;
    Apply(handler, "caption-side: bottom", &side);
    EXPECT_EQ(side, 2);
    // wxWidgets gives the first line the left indent and the later lines the left indent plus the
    // sub-indent. A margin of 100 tenths with the first line pulled back by 50 therefore gives 50
    // and 50: the first line at 50, the rest at 100.
    const wxRichTextAttr indented = Apply(handler, "margin-left: 10mm; text-indent: -5mm");
    EXPECT_EQ(indented.GetLeftIndent(), 50);
    EXPECT_EQ(indented.GetLeftSubIndent(), 50);
    EXPECT_EQ(Apply(handler, "font-weight: bolder; font-style: oblique").GetFontStyle(), wxFONTSTYLE_SLANT);
    EXPECT_EQ(Apply(handler, "list-style-type: upper-roman").GetBulletStyle(), wxTEXT_ATTR_BULLET_STYLE_ROMAN_UPPER);
    EXPECT_TRUE(Apply(handler, "page-break-before: always").HasPageBreak());
    EXPECT_EQ(Apply(handler, "float: right").GetTextBoxAttr().GetFloatMode(), wxTEXT_BOX_ATTR_FLOAT_RIGHT);
    // Earlier declarations on this handler have left messages, and the comparison below is exact.
    handler.ClearImportMessages();
    Apply(handler, "display: block; frobnicate: 1");
    // The display declaration is passed over without a message; the unknown name alone is
    // reported.
    EXPECT_EQ(handler.GetImportMessages(), "Unrecognised CSS attribute frobnicate.");
}

TEST(HTMLReaderCSSTest, LengthsColoursAndClassNames)
{
    wxRichTextHTMLAdvHandler handler;
    struct Length
    {
        const char* text;
        int value;
        int units;
    };
    // Absolute units become tenths of a millimetre, so 72pt and 1in both give 254, and 1em counts
    // as 5 mm. Pixels and percentages keep their own units, and a bare number is taken as pixels.
    // A number too large for an int is held at the largest one, 2147483647, instead of wrapping
    // round.
    for (const Length& length : {Length{"2mm", 20, wxTEXT_ATTR_UNITS_TENTHS_MM}, Length{"1.5cm", 150, wxTEXT_ATTR_UNITS_TENTHS_MM},
                                 Length{"1in", 254, wxTEXT_ATTR_UNITS_TENTHS_MM}, Length{"1em", 50, wxTEXT_ATTR_UNITS_TENTHS_MM},
                                 Length{"40%", 40, wxTEXT_ATTR_UNITS_PERCENTAGE}, Length{"72pt", 254, wxTEXT_ATTR_UNITS_TENTHS_MM},
                                 Length{"12px", 12, wxTEXT_ATTR_UNITS_PIXELS}, Length{"7", 7, wxTEXT_ATTR_UNITS_PIXELS},
                                 Length{"99999999999px", 2147483647, wxTEXT_ATTR_UNITS_PIXELS}}) {
        const wxTextAttrDimension dimension = handler.CSSLengthToDimension(length.text);
        EXPECT_EQ(dimension.GetValue(), length.value) << length.text;
        EXPECT_EQ(dimension.GetUnits(), length.units) << length.text;
    }
    // With the second argument true a length in points is kept in hundredths of a point: 2pt gives
    // 200, where tenths of a millimetre would give 7.
    EXPECT_EQ(handler.CSSLengthToDimension("2pt", true).GetValue(), 200);
    // An invalid dimension, not zero, so a caller can tell "auto" from a length of nothing.
    EXPECT_FALSE(handler.CSSLengthToDimension("auto").IsValid());
    handler.ClearImportMessages();
    // An unknown unit costs a message but not the number.
    EXPECT_EQ(handler.CSSLengthToDimension("3q").GetValue(), 3);
    EXPECT_THAT(handler.GetImportMessages().ToStdString(), HasSubstr("did not recognize units q"));
    EXPECT_DOUBLE_EQ(handler.CSSLengthToMillimetres("2cm"), 20);
    // A keyword, a list that is too short and an unknown name each give an invalid colour, which
    // callers can test with IsOk().
    EXPECT_FALSE(wxRichTextHTMLAdvHandler::CSSColourFromString("inherit").IsOk());
    EXPECT_FALSE(wxRichTextHTMLAdvHandler::CSSColourFromString("rgb(1,2)").IsOk());
    EXPECT_FALSE(wxRichTextHTMLAdvHandler::CSSColourFromString("no-such-colour").IsOk());
    EXPECT_EQ(wxRichTextHTMLAdvHandler::CSSColourFromString("#00FF00"), wxColour(0, 255, 0));
    EXPECT_EQ(wxRichTextHTMLAdvHandler::GetCSSClassPrefix(".P_Heading_1"), "P_");
    EXPECT_EQ(wxRichTextHTMLAdvHandler::StyleNameFromClass(".P_Heading_1"), "Heading 1");
    // The code words are replaced together with their underscores before the remaining underscores
    // turn into spaces; the other order would leave "a And b CLOSECURLY ".
    EXPECT_EQ(wxRichTextHTMLAdvHandler::StyleNameFromClass(".C_a_And_b_CLOSECURLY_"), "a+b}");
}

TEST(HTMLReaderCSSTest, ReferencesAnchorsAndIdentifiers)
{
    struct Reference
    {
        const char* body;
        int character;
    };
    // The body comes without the ampersand and the semicolon. 150 and its hexadecimal form 96 are
    // read as Windows-1252, where they are the en dash; 129 has no character there and gives 0.
    // The surrogate D800 and 1114112, one past the last Unicode code point, give the replacement
    // character U+FFFD. A body without the number sign is no numeric reference and gives 0.
    for (const Reference& reference : {Reference{"#150", 0x2013}, Reference{"#x96", 0x2013}, Reference{"#129", 0},
                                       Reference{"#0", 0}, Reference{"#8364", 0x20AC}, Reference{"#xD800", 0xFFFD},
                                       Reference{"#1114112", 0xFFFD}, Reference{"x", 0}})
        EXPECT_EQ(wxRichTextHTMLAdvHandler::ParseNumericCharacterReference(reference.body), reference.character)
            << reference.body;
    const wxString id = wxRichTextHTMLAdvHandler::MakeRandomId();
    EXPECT_EQ(id.length(), 12u);
    // Equal to its own upper-case form, so the id has no lower-case letters.
    EXPECT_TRUE(id.IsSameAs(id.Upper()));
    EXPECT_TRUE(wxRichTextHTMLAdvHandler::IsHeadingTag("H3"));
    EXPECT_FALSE(wxRichTextHTMLAdvHandler::IsHeadingTag("h7"));

    wxRichTextHTMLAdvHandler handler;
    wxSimpleHtmlTag both("a", wxSimpleHtmlTag_Open);
    both.AddAttribute("id", "by-id");
    both.AddAttribute("name", "by name");
    // Without the import flag an anchor gives no name, even when the tag has both attributes.
    EXPECT_EQ(handler.GetAnchorName(&both), "");
    handler.SetFlags(wxRICHTEXT_HANDLER_HTML_IMPORT_ANCHORS);
    // The name attribute wins over the id, and its space becomes an underscore.
    EXPECT_EQ(handler.GetAnchorName(&both), "by_name");

    handler.ClearImportMessages();
    handler.AddMessage("first");
    handler.AddMessage("second");
    // Messages are joined by line breaks, with none after the last.
    EXPECT_EQ(handler.GetImportMessages(), "first\nsecond");
}

// The left indents differ so that no two sets of attributes match by accident. A name is reused
// when its style has the attributes asked for, and numbered when it has others: Quote, then
// Quote_1 and Quote_2.
TEST(HTMLReaderCSSTest, FindOrAddReusesOrNumbersStyles)
{
    wxRichTextHTMLAdvHandler handler;
    wxRichTextStyleSheet sheet;
    wxRichTextAttr indented;
    indented.SetLeftIndent(100);
    wxRichTextAttr other;
    other.SetLeftIndent(200);
    wxRichTextAttr third;
    third.SetLeftIndent(300);
    EXPECT_EQ(handler.FindOrAddParagraphStyle(&sheet, indented, "Quote")->GetName(), "Quote");
    EXPECT_EQ(handler.FindOrAddParagraphStyle(&sheet, indented, "Quote")->GetName(), "Quote");
    EXPECT_EQ(handler.FindOrAddParagraphStyle(&sheet, other, "Quote")->GetName(), "Quote_1");
    EXPECT_EQ(handler.FindOrAddParagraphStyle(&sheet, third, "Quote")->GetName(), "Quote_2");
    // A user style with the attributes asked for is found under its own name; an automatic one never is.
    wxRichTextAttr fourth;
    fourth.SetLeftIndent(400);
    auto* user = new wxRichTextParagraphStyleDefinition("Indented");
    user->SetStyle(fourth);
    // The sheet owns the definition from here on and deletes it, so the test does not.
    sheet.AddParagraphStyle(user);
    EXPECT_EQ(handler.FindOrAddParagraphStyle(&sheet, fourth, "Quote")->GetName(), "Indented");
    wxRichTextAttr fifth;
    fifth.SetLeftIndent(500);
    // The plus sign marks an automatic name. Its attributes match exactly, yet a new style is
    // made, numbered 3 because Quote, Quote_1 and Quote_2 are taken.
    auto* automatic = new wxRichTextParagraphStyleDefinition("P+3");
    automatic->SetStyle(fifth);
    sheet.AddParagraphStyle(automatic);
    EXPECT_EQ(handler.FindOrAddParagraphStyle(&sheet, fifth, "Quote")->GetName(), "Quote_3");
    wxRichTextProperties properties;
    properties.SetProperty("Letter spacing", "2px");
    EXPECT_EQ(handler.FindOrAddCharacterStyle(&sheet, indented, "Spaced", properties)->GetName(), "Spaced");
    // Character styles are compared with their properties as well: the indent is the same, but
    // without the letter spacing the existing style does not fit.
    EXPECT_EQ(handler.FindOrAddCharacterStyle(&sheet, indented, "Spaced", wxRichTextProperties())->GetName(),
              "Spaced_1");

    wxRichTextAttr cell;
    wxRichTextHTMLAdvHandler::SetDefaultPadding(cell);
    // 10 tenths of a millimetre, which is 1 mm.
    EXPECT_EQ(cell.GetTextBoxAttr().GetPadding().GetTop().GetValue(), 10);
    EXPECT_EQ(cell.GetTextBoxAttr().GetPadding().GetTop().GetUnits(), wxTEXT_ATTR_UNITS_TENTHS_MM);
}

TEST(HTMLReaderCSSTest, ClassesAndRulesResolveToStyles)
{
    const char* const css = "<style>body { color: black; background-color: white; font-size: 11pt }"
                            ".x { font-weight: bold } p.y { font-style: italic } .a { color: red } .b { font-size: 20pt }"
                            "h1.z { color: blue }</style>";
    ReadHTML read(std::string(css) +
                  "<p class=\"x\">one</p><p class=\"y\">two</p><p class=\"a b\">three</p>"
                  "<p style=\"color: green\">four</p><h1 class=\"z\">five</h1><h1>six</h1><ul><li>seven</li></ul>");
    ASSERT_TRUE(read.ok);
    std::vector<std::string> styles;
    for (wxRichTextParagraph* paragraph : read.Paragraphs())
        styles.push_back(Utf8(paragraph->GetAttributes().GetParagraphStyleName()));
    // The fixed indexes below, up to 6, depend on this count.
    ASSERT_EQ(styles.size(), 7u);
    EXPECT_EQ(styles[0], "x");
    // A rule tied to an element takes the element's name into the style name; the rule for class x
    // above has none to add.
    EXPECT_EQ(styles[1], "p_y");
    // The combined class's rule is named a_b, which as a style name reads "a b".
    EXPECT_EQ(styles[2], "a b");
    // A style attribute leads to an automatic name, recognisable by its plus sign.
    EXPECT_THAT(styles[3], HasSubstr("+"));
    // The heading keeps its place in the sheet's naming, with the rule's name added after it, so
    // code that looks for "Heading 1" at the start still finds it.
    EXPECT_EQ(styles[4], "Heading 1 h1_z");
    EXPECT_EQ(styles[5], "Heading 1");
    EXPECT_EQ(Utf8(read.Paragraphs()[6]->GetAttributes().GetListStyleName()), "Bullet List 1");
    wxRichTextParagraphStyleDefinition* combined = read.Sheet().FindParagraphStyle("a b");
    ASSERT_TRUE(combined);
    // The colour comes from class a and the size from class b. Merging with the base finds them
    // wherever along the chain of styles they are set.
    EXPECT_EQ(combined->GetStyleMergedWithBase(&read.Sheet()).GetTextColour(), *wxRED);
    EXPECT_EQ(combined->GetStyleMergedWithBase(&read.Sheet()).GetFontSize(), 20);
    // The element rules became styles of their names, carrying the body's look but not its colours.
    wxRichTextParagraphStyleDefinition* p = read.Sheet().FindParagraphStyle("p");
    ASSERT_TRUE(p);
    EXPECT_FALSE(p->GetStyle().HasTextColour());
    // The CSS names no font, so the face comes from the reader's own defaults.
    EXPECT_EQ(p->GetStyle().GetFontFaceName(), "Times New Roman");
}

} // namespace

// The reader's built-in rules give an element the look a browser would; they must not replace or
// shadow a style the sheet already has. Only a rule or a style attribute of the document itself
// gives a heading a look of its own.
TEST(HTMLReaderCSSTest, OnlyTheDocumentsOwnCSSChangesTheLookOfAStyleTheSheetHas)
{
    const struct
    {
        const char* name;
        const char* html;
        // False where the first heading must end up with the sheet's own style, unchanged.
        bool ownLook;
        // In upper case, as GetAsString writes it, whatever the case in the CSS. Empty means that
        // there is no colour to check.
        const char* colour;
        const char* face;
    } cases[] = {
        {"no CSS at all", "<h1>One</h1><h2>Two</h2>", false, "", ""},
        {"CSS for another element", "<style>p { color: #0000ff }</style><h1>One</h1><h2>Two</h2>", false, "", ""},
        {"a rule for the heading", "<style>h1 { color: #c00000 }</style><h1>One</h1><h2>Two</h2>", true,
         "#C00000", ""},
        {"a rule for the body", "<style>body { font-family: Georgia }</style><h1>One</h1><h2>Two</h2>", true, "",
         "Georgia"},
        {"a style attribute", "<h1 style=\"color: #00c000\">One</h1><h2>Two</h2>", true, "#00C000", ""},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        ReadHTML read(test.html);
        ASSERT_TRUE(read.ok) << read.Messages();
        wxRichTextStyleSheet& sheet = read.Sheet();
        const std::vector<wxRichTextParagraph*> paragraphs = read.Paragraphs();
        ASSERT_EQ(2u, paragraphs.size());
        // Numbered names are what FindOrAddParagraphStyle gives to a variant of a style that
        // exists. None may appear here, not even where the heading does get a look of its own.
        for (const char* numbered : {"Heading 1_1", "Heading 2_1"})
            EXPECT_EQ(nullptr, sheet.FindParagraphStyle(numbered)) << numbered;
        // A second sheet filled in the same way serves as the reference, since the reader has
        // worked on the first.
        wxRichTextStyleSheet untouched;
        CreateDefaultStyles(&untouched, -1);
        // Unless the body's rule speaks for every element, the second heading keeps the sheet's
        // style as it was.
        if (!*test.face) {
            EXPECT_EQ("Heading 2", paragraphs[1]->GetAttributes().GetParagraphStyleName());
            EXPECT_TRUE(sheet.FindParagraphStyle("Heading 2")->GetStyleMergedWithBase(&sheet) ==
                        untouched.FindParagraphStyle("Heading 2")->GetStyleMergedWithBase(&untouched));
        }

        wxRichTextParagraph* first = paragraphs[0];
        const wxString styleName = first->GetAttributes().GetParagraphStyleName();
        wxRichTextParagraphStyleDefinition* style = sheet.FindParagraphStyle(styleName);
        ASSERT_NE(nullptr, style) << styleName;
        wxRichTextAttr effect = style->GetStyleMergedWithBase(&sheet);
        // The paragraph's own attributes go over those of its style, so the check holds whether
        // the reader put the look into a style or on the paragraph.
        effect.Apply(first->GetAttributes());
        const wxRichTextAttr original = untouched.FindParagraphStyle("Heading 1")->GetStyleMergedWithBase(&untouched);
        if (!test.ownLook) {
            EXPECT_EQ("Heading 1", styleName);
            // Compares the whole look and not just the name, since a style can be altered under
            // its old name.
            EXPECT_TRUE(style->GetStyleMergedWithBase(&sheet) == original);
            continue;
        }
        if (*test.colour) {
            ASSERT_TRUE(effect.HasTextColour());
            EXPECT_EQ(test.colour, effect.GetTextColour().GetAsString(wxC2S_HTML_SYNTAX));
        }
        if (*test.face)
            EXPECT_EQ(test.face, effect.GetFontFaceName());
    }
}
