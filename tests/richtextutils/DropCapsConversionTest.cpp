/*
 * Tests the conversion that sets a paragraph's opening letters or words apart for HTML and ODT
 * export. The tests build small paragraphs in a rich text buffer, describe the wanted effect in a
 * record, run the conversion and then read back what it changed: the split and styled text
 * objects, and the character styles added to the sheet. The HTML tests share a fixture whose
 * sheet, buffer and writer serve one test at a time, and where a test loops over cases it has to
 * empty the buffer itself. One test follows a converted paragraph through the writer to the
 * finished page and style sheet text.
 */
#include "richtextutils/DropCapsConversion.h"
#include "formats/wxRichTextHTMLAdvHandler.h"

#include "RichTextFixtures.h"

#include <gtest/gtest.h>

#include <wx/richtext/richtextstyles.h>
#include <wx/sstream.h>

#include <string>
#include <vector>

namespace {

using quobe::test::DropCapsRecord;

// A paragraph of pieces: "#" stands for a picture, anything else is text.
wxRichTextParagraph* AddParagraph(wxRichTextBuffer& buffer, const std::vector<wxString>& pieces)
{
    // The paragraph gets the buffer as its parent here, but belongs to the buffer's children only
    // after AppendChild below.
    auto* paragraph = new wxRichTextParagraph(&buffer);
    for (const wxString& piece : pieces) {
        if (piece == "#")
            paragraph->AppendChild(new wxRichTextImage(paragraph));
        else
            paragraph->AppendChild(new wxRichTextPlainText(piece, paragraph));
    }
    // The ranges must be recomputed after the paragraph is added, because the conversion works
    // with text positions. A picture takes one position, so the pieces "  ", "#", "Once" put the
    // letter O at position 3.
    buffer.AppendChild(paragraph);
    buffer.UpdateRanges();
    return paragraph;
}

// The paragraph's text with the characters that carry a character style in brackets, and "#" for
// a picture.
wxString Marked(wxRichTextParagraph* paragraph)
{
    // Giving a style to part of a text splits its object, so walking the children shows exactly
    // where the styled part ends: "Once upon" with a styled first letter reads "[O]nce upon".
    wxString text;
    for (size_t i = 0; i < paragraph->GetChildCount(); ++i) {
        wxRichTextObject* child = paragraph->GetChild(i);
        auto* plain = wxDynamicCast(child, wxRichTextPlainText);
        if (!plain) {
            text << "#";
            continue;
        }
        // An empty text object would otherwise show up as "[]" and fail a comparison although
        // nothing visible differs.
        if (plain->GetText().empty())
            continue;
        const wxRichTextAttr& attributes = plain->GetAttributes();
        // The HTML conversion is recognised by the style name, the ODT conversion by its direct
        // weight and effects, so one helper serves both.
        const bool styled = attributes.HasCharacterStyleName() || attributes.HasFontWeight() ||
                            attributes.HasTextEffects();
        text << (styled ? "[" + plain->GetText() + "]" : plain->GetText());
    }
    return text;
}

TEST(DropCapsRange, CoversTheFirstLettersOrWordsOfTheText)
{
    // Both ends of the expected range are inclusive. A word count above zero takes precedence over
    // the character count, and a start of -1 means there is nothing to cover.
    struct Case
    {
        const char* name;
        std::vector<wxString> pieces;
        int characters;
        int words;
        long start;
        long end;
    };
    // In "It was" the blank sits at position 2, so three characters shrink to the range 0 to 1.
    // Each blank closes a word, even an empty one: in "It  was" the second word lies between the
    // blanks at 2 and 3, so two words end at position 2.
    const std::vector<Case> cases = {
        {"one letter", {"Once upon"}, 1, 0, 0, 0},
        {"three letters", {"Once upon"}, 3, 0, 0, 2},
        {"never past the first word", {"It was"}, 3, 0, 0, 1},
        {"a count out of range is one letter", {"Once"}, 0, 0, 0, 0},
        {"the paragraph ends first", {"Hi"}, 5, 0, 0, 1},
        {"two words without the blank after them", {"It was the"}, 1, 2, 0, 5},
        {"two blanks in a row are two words", {"It  was"}, 1, 2, 0, 2},
        {"the words run to the end", {"It was"}, 1, 4, 0, 5},
        {"leading blanks and a picture are passed over", {"  ", "#", "Once"}, 1, 0, 3, 3},
        {"a no-break space is blank", {wxString::FromUTF8("\xC2\xA0Once")}, 2, 0, 1, 2},
        {"an opening quote is the first character", {wxString::FromUTF8("\xE2\x80\x9CYes,\xE2\x80\x9D")}, 2, 0, 0, 1},
        {"blanks only", {" \t "}, 1, 0, -1, -1},
        {"a picture only", {"#"}, 1, 0, -1, -1},
        {"empty", {}, 1, 0, -1, -1},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        wxRichTextBuffer buffer;
        // Emptying the buffer makes the new paragraph its only child, so the expected positions
        // count from 0.
        buffer.DeleteChildren();
        wxRichTextParagraph* paragraph = AddParagraph(buffer, test.pieces);
        // The record takes the kind, the height in lines, the number of characters and the number
        // of words, in that order.
        const wxRichTextRange range = GetDropCapsRange(paragraph, DropCapsRecord(0, 3, test.characters, test.words));
        EXPECT_EQ(test.start, range.GetStart());
        // For a paragraph without letters only the start is compared, as it alone carries the
        // answer.
        if (test.start != -1) {
            EXPECT_EQ(test.end, range.GetEnd());
        }
    }
}

TEST(DropCapsCSSCheck, ClassNamesAndBracesAreRefused)
{
    // A full stop is refused even behind spaces, tabs and line breaks, which are skipped before
    // the check. A no-break space is not skipped, so the last text counts as one that does not
    // begin with a class name.
    const struct
    {
        const char* css;
        bool valid;
    } cases[] = {
        {"", true},
        {"color: red;", true},
        {".initial { color: red }", false},
        {" \t\r\n.initial", false},
        {"color: red } p {", false},
        {"\xC2\xA0.initial", true},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.css);
        // A fresh string for each case shows that accepted CSS leaves the message empty.
        wxString error;
        EXPECT_EQ(test.valid, ValidateDropCapsCSS(wxString::FromUTF8(test.css), error));
        EXPECT_EQ(test.valid ? "" : "Custom CSS properties should not include a class name or curly brackets.",
                  error);
    }
}

TEST(DropCapsCSSCheck, PlaceholdersLeftUnresolvedEmptyTheirValue)
{
    // Only values are substituted, so the property named "$FLOAT$" keeps its name while its value
    // becomes "left". One unknown placeholder empties the whole value: "$UNKNOWN$ solid" turns
    // into an empty string and not into " solid".
    DropCapsNamedValues properties = {
        {"font-size", "$FONT-SIZE$"}, {"color", "red"}, {"border", "$UNKNOWN$ solid"}, {"$FLOAT$", "$FLOAT$"}};
    DropCapsNamedValues values;
    // Twelve lines is outside the heights that have a size of their own, so the font size is 280%,
    // the same as for two lines.
    MakeDropCapsPlaceholderValues(DropCapsRecord(0, 12, 1), nullptr, values);
    SubstituteDropCapsPlaceholders(properties, values);
    const DropCapsNamedValues expected = {
        {"font-size", "280%"}, {"color", "red"}, {"border", ""}, {"$FLOAT$", "left"}};
    EXPECT_EQ(expected, properties);

    // A record of kind 2 yields no placeholder values at all, unlike kind 0 above.
    DropCapsNamedValues none;
    MakeDropCapsPlaceholderValues(DropCapsRecord(2, 3, 1), nullptr, none);
    EXPECT_TRUE(none.empty());
}

// Holds the sheet, buffer and writer that the HTML tests pass to the conversion. The buffer uses
// the very sheet that receives the generated styles, so the writer can later find them by the
// names set on the letters.
class DropCapsForHTML : public testing::Test
{
protected:
    DropCapsForHTML()
    {
        buffer.DeleteChildren();
        buffer.SetStyleSheet(sheet);
    }

    // The custom CSS of the one automatic style the conversion made, with its name as X.
    wxString MadeRule()
    {
        // Returning the count as text makes a failed comparison show how many styles there were,
        // and keeps GetCharacterStyle(0) from being called on an empty sheet.
        if (sheet->GetCharacterStyleCount() != 1)
            return wxString::Format("%d styles", static_cast<int>(sheet->GetCharacterStyleCount()));
        wxRichTextCharacterStyleDefinition* style = sheet->GetCharacterStyle(0);
        wxString rule = style->GetDescription();
        // The generated name is not fixed by the tests, so the class made from it is replaced by
        // X. Replace changes every occurrence, which the Kindle rules need because they name the
        // class twice.
        rule.Replace(writer.MakeCSSClassName(style->GetName(), "C_"), "X");
        return rule;
    }

    wxRichTextStyleSheet* sheet = new wxRichTextStyleSheet;
    wxRichTextBuffer buffer;
    wxRichTextHTMLAdvHandler writer;
};

TEST_F(DropCapsForHTML, TheLettersGetAnAutomaticStyleWithTheGeneratedRule)
{
    struct Case
    {
        const char* name;
        RichTextAttributeRecord record;
        bool kindle;
        const char* space;
        const char* customCSS;
        const char* configurationCSS;
        const char* marked;
        const char* rule;
    };
    // Each rule starts with "|" in the style's description. Configured CSS is taken apart and
    // joined again: " font-size: $FONT-SIZE$; color: red; " at four lines comes out as "font-size:
    // 600%; color: red", without the outer blanks and the last semicolon. The order of choice is
    // custom CSS, then the configuration's, then the built-in template, and a text of blanks only
    // counts as absent.
    const std::vector<Case> cases = {
        {"three lines", DropCapsRecord(0, 3, 1), false, "", "", "", "[O]nce upon",
         "|.X { font-size: 460%; float: left; margin-right: 0.1em; line-height: 90%; height: 0.75em }\n"},
        {"two lines and two letters", DropCapsRecord(0, 2, 2), false, "", "", "", "[On]ce upon",
         "|.X { font-size: 280%; float: left; margin-right: 0.1em; line-height: 90%; height: 0.75em }\n"},
        {"one line takes the two-line values and a space", DropCapsRecord(0, 1, 1), false, "6pt", "", "",
         "[O]nce upon",
         "|.X { font-size: 280%; float: left; margin-right: 6pt; line-height: 90%; height: 0.75em }\n"},
        {"two lines for Kindle", DropCapsRecord(0, 2, 1), true, "", "", "", "[O]nce upon",
         "|@media amzn-mobi\n{\n.X { font-size: 3em; font-weight: bold; }\n}\n\n@media amzn-kf8\n{\n"
         ".X { font-size: 320%; font-weight: normal; float: left; margin-top: -0.3225em; "
         "margin-bottom: -0.3245em; margin-right: 0.1em;  }\n}\n"},
        {"small capitals of two words for Kindle", DropCapsRecord(1, 2, 1, 2), true, "", "", "", "[Once upon]",
         "|@media amzn-mobi\n{\n.X { font-size: 90%; font-weight: bold; text-transform: uppercase; }\n}\n\n"
         "@media amzn-kf8\n{\n.X { font-size: 90%; font-variant: small-caps;  }\n}\n"},
        {"the configuration's CSS", DropCapsRecord(0, 4, 1), false, "", "", " font-size: $FONT-SIZE$; color: red; ",
         "[O]nce upon", "|.X { font-size: 600%; color: red }\n"},
        {"custom CSS wins over the configuration's", DropCapsRecord(0, 4, 1), false, "", "\tcolor: blue\n",
         "color: red", "[O]nce upon", "|.X { color: blue }\n"},
        {"blank custom and configuration CSS fall back to the template", DropCapsRecord(0, 5, 1), false, "",
         " \n\t", " \r\n", "[O]nce upon",
         "|.X { font-size: 760%; float: left; margin-right: 0.1em; line-height: 90%; height: 0.75em }\n"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Styles left from the previous case would make MadeRule return a count instead of a rule.
        sheet->DeleteStyles();
        buffer.DeleteChildren();
        wxRichTextParagraph* paragraph = AddParagraph(buffer, {"Once upon"});
        // The cases are constant, so the spacing and custom CSS go into a copy of the record.
        RichTextAttributeRecord record = test.record;
        record.m_dropCapsSpaceToText = test.space;
        record.m_dropCapsCustomCSS = test.customCSS;
        // The flags are set for each case, since the writer is shared and a Kindle case would
        // otherwise affect the next one. The Kindle flag selects the pair of media blocks in place
        // of the plain rule.
        writer.SetFlags(test.kindle ? wxRICHTEXT_HANDLER_HTML_KINDLE : 0);
        EXPECT_TRUE(PrepareDropCapsForHTML(buffer, paragraph, sheet, record, test.configurationCSS, writer));
        // The conversion changes the paragraph in place and adds the rule to the sheet, so both
        // results are checked after the one call.
        EXPECT_EQ(test.marked, Marked(paragraph));
        EXPECT_EQ(test.rule, MadeRule());
    }
}

TEST_F(DropCapsForHTML, NothingIsMadeForAParagraphWithoutLetters)
{
    // No text at all, blanks only and a picture only all lack a first letter.
    for (const std::vector<wxString>& pieces : {std::vector<wxString>{}, {"   "}, {"#"}}) {
        buffer.DeleteChildren();
        wxRichTextParagraph* paragraph = AddParagraph(buffer, pieces);
        EXPECT_FALSE(PrepareDropCapsForHTML(buffer, paragraph, sheet, DropCapsRecord(0, 3, 1), "", writer));
        // A refused paragraph must not leave an unused style behind, so the sheet is checked as
        // well as the result.
        EXPECT_EQ(0u, sheet->GetCharacterStyleCount());
    }
    // Without the drop-caps bit the record counts as absent.
    RichTextAttributeRecord absent = DropCapsRecord(0, 3, 1);
    absent.m_flags = 0;
    EXPECT_FALSE(PrepareDropCapsForHTML(buffer, AddParagraph(buffer, {"Once"}), sheet, absent, "", writer));
    EXPECT_EQ(0u, sheet->GetCharacterStyleCount());
}

TEST_F(DropCapsForHTML, LikeParagraphsShareOneStyle)
{
    // The letters themselves differ, O and T, but the rule depends on the record: both paragraphs
    // ask for three lines and get the same style.
    wxRichTextParagraph* first = AddParagraph(buffer, {"Once upon"});
    wxRichTextParagraph* second = AddParagraph(buffer, {"Twice"});
    EXPECT_TRUE(PrepareDropCapsForHTML(buffer, first, sheet, DropCapsRecord(0, 3, 1), "", writer));
    EXPECT_TRUE(PrepareDropCapsForHTML(buffer, second, sheet, DropCapsRecord(0, 3, 1), "", writer));
    EXPECT_EQ(1u, sheet->GetCharacterStyleCount());
    EXPECT_TRUE(sheet->GetCharacterStyle(0)->GetName().StartsWith("Char Drop Caps"));
    // Four lines need a font size of 600% instead of 460%, so the existing style does not fit and
    // a second one is added.
    EXPECT_TRUE(PrepareDropCapsForHTML(buffer, AddParagraph(buffer, {"Thrice"}), sheet, DropCapsRecord(0, 4, 1), "",
                                       writer));
    EXPECT_EQ(2u, sheet->GetCharacterStyleCount());
}

TEST_F(DropCapsForHTML, ANamedCharacterStyleLendsItsFormattingOrItsOwnCSS)
{
    // Both styles are red, but only the second has CSS of its own, in a description that starts
    // with "|" just like the generated rules. That difference decides which path the conversion
    // takes.
    auto* initial = new wxRichTextCharacterStyleDefinition("Initial");
    wxRichTextAttr red;
    red.SetTextColour(*wxRED);
    initial->SetStyle(red);
    sheet->AddCharacterStyle(initial);
    auto* fancy = new wxRichTextCharacterStyleDefinition("Fancy");
    fancy->SetStyle(red);
    fancy->SetDescription("|.C_Fancy { color: green }");
    sheet->AddCharacterStyle(fancy);

    RichTextAttributeRecord record = DropCapsRecord(0, 2, 1);
    record.m_dropCapsCharStyle = "Fancy";
    wxRichTextParagraph* paragraph = AddParagraph(buffer, {"Once"});
    EXPECT_TRUE(PrepareDropCapsForHTML(buffer, paragraph, sheet, record, "", writer));
    // The count stays at the two styles added above, because the letters take the named style
    // directly.
    EXPECT_EQ(2u, sheet->GetCharacterStyleCount()) << "no rule is generated";
    EXPECT_EQ("Fancy", paragraph->GetChild(0)->GetAttributes().GetCharacterStyleName());

    record.m_dropCapsCharStyle = "Initial";
    paragraph = AddParagraph(buffer, {"Twice"});
    EXPECT_TRUE(PrepareDropCapsForHTML(buffer, paragraph, sheet, record, "float: $FLOAT$", writer));
    // This has to stop the test on failure, since the next line reads the third style.
    ASSERT_EQ(3u, sheet->GetCharacterStyleCount());
    wxRichTextCharacterStyleDefinition* made = sheet->GetCharacterStyle(2);
    EXPECT_EQ(made->GetName(), paragraph->GetChild(0)->GetAttributes().GetCharacterStyleName());
    // The configuration's declaration comes first with its placeholder resolved, followed by the
    // colour lent by the named style. The notation of the colour value is left open.
    EXPECT_TRUE(made->GetDescription().Contains("{ float: left; color: ")) << made->GetDescription();

    // A style the sheet lacks is ignored: the letters still get the generated rule.
    record.m_dropCapsCharStyle = "Missing";
    paragraph = AddParagraph(buffer, {"Thrice"});
    EXPECT_TRUE(PrepareDropCapsForHTML(buffer, paragraph, sheet, record, "float: $FLOAT$", writer));
    // Without the lent colour the rule differs from the one made for "Initial", so it cannot be
    // shared and a fourth style appears.
    EXPECT_EQ(4u, sheet->GetCharacterStyleCount());
}

TEST_F(DropCapsForHTML, TheWriterWritesTheLettersWithTheClassAndTheRuleInTheStyleSheet)
{
    wxRichTextParagraph* paragraph = AddParagraph(buffer, {"Once upon a time"});
    ASSERT_TRUE(PrepareDropCapsForHTML(buffer, paragraph, sheet, DropCapsRecord(0, 3, 1), "", writer));
    // The class name is taken from the writer itself, so the page and the style sheet are checked
    // against the same name.
    const wxString className = writer.MakeCSSClassName(sheet->GetCharacterStyle(0)->GetName(), "C_");

    // The writer as a book build sets it up.
    writer.SetFlags(wxRICHTEXT_HANDLER_NO_HEADER_FOOTER | wxRICHTEXT_HANDLER_USE_CSS |
                    wxRICHTEXT_HANDLER_HTML_STRICT);
    writer.SetHTMLLevel(5);
    writer.m_xhtml = true;
    writer.m_lineEnding = 1;
    wxStringOutputStream page;
    ASSERT_TRUE(writer.SaveFile(&buffer, page));
    // The page carries only the class; the rule is written separately by WriteStyleSheet below.
    EXPECT_EQ("<p><span class=\"" + className + "\">O</span>nce upon a time</p>\n", page.GetString());

    std::string cssBytes;
    // The sink collects the text in cssBytes, so the bytes are decoded only after the style sheet
    // has been written.
    wxUTF8TextSink text(cssBytes);
    writer.WriteStyleSheet(sheet, text);
    const wxString css = wxString::FromUTF8(cssBytes);
    EXPECT_TRUE(css.Contains("." + className +
                             " { font-size: 460%; float: left; margin-right: 0.1em; "
                             "line-height: 90%; height: 0.75em }\n"))
        << css;
}

TEST(DropCapsForODT, SmallCapitalsAreBoldSmallCapitalsAndDropCapitalsAreLeftToTheWriter)
{
    struct Case
    {
        const char* name;
        RichTextAttributeRecord record;
        std::vector<wxString> pieces;
        bool result;
        const char* marked;
    };
    // Drop capitals report success yet leave the text unmarked. Small capitals skip a leading
    // picture, so one word of "#", "Once upon" gives "#[Once] upon", while blanks alone report
    // failure and stay as they are.
    const std::vector<Case> cases = {
        {"drop capitals stay", DropCapsRecord(0, 3, 1), {"Once upon"}, true, "Once upon"},
        {"small capitals of two letters", DropCapsRecord(1, 2, 2), {"Once upon"}, true, "[On]ce upon"},
        {"small capitals of one word after a picture", DropCapsRecord(1, 2, 1, 1), {"#", "Once upon"}, true,
         "#[Once] upon"},
        {"small capitals of blanks", DropCapsRecord(1, 2, 1), {"  "}, false, "  "},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        wxRichTextBuffer buffer;
        buffer.DeleteChildren();
        wxRichTextParagraph* paragraph = AddParagraph(buffer, test.pieces);
        // No style sheet is passed: small capitals are set as direct formatting on the text.
        EXPECT_EQ(test.result, PrepareDropCapsForODT(buffer, paragraph, nullptr, test.record));
        EXPECT_EQ(test.marked, Marked(paragraph));
    }
    // Marked does not tell which attribute it found, so one more paragraph is converted to check
    // the weight and the effect separately.
    wxRichTextBuffer buffer;
    buffer.DeleteChildren();
    wxRichTextParagraph* paragraph = AddParagraph(buffer, {"Once"});
    PrepareDropCapsForODT(buffer, paragraph, nullptr, DropCapsRecord(1, 2, 1));
    const wxRichTextAttr& letter = paragraph->GetChild(0)->GetAttributes();
    EXPECT_EQ(wxFONTWEIGHT_BOLD, letter.GetFontWeight());
    // The text effects are a set of bits, so the small capitals bit is masked out and not compared
    // with the whole value.
    EXPECT_TRUE(letter.GetTextEffects() & wxTEXT_ATTR_EFFECT_SMALL_CAPITALS);
}

} // namespace
