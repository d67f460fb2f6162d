/*
 * Tests how the styles helper applies direct formatting to a buffer by way of named styles in the
 * style sheet. A request such as bold on a range makes or reuses a style whose name joins the
 * starting point and the changes, for example "Current + Bold", and the affected runs or
 * paragraphs then carry that name. The fixture gives each test its own buffer, sheet and helper.
 * Tests apply a style and then read the names and attributes back from the buffer, and the number
 * of styles from the sheet.
 */
#include "richtextutils/wxAutomaticStylesHelper.h"

#include "AutomaticStylesFixtures.h"
#include "StyleFixtures.h"

#include <gtest/gtest.h>
#include <wx/richtext/richtextctrl.h>

namespace {

using namespace quobe::test;
using Names = StyleNames;

// A buffer with its own sheet holding "Body" and "Quote" paragraph styles and an "Emphasis" character style.
class FormattingTest : public testing::Test
{
protected:
    // The sheet is attached before any text is added, since the helper refuses to work on a buffer
    // without one.
    void SetUp() override
    {
        buffer.SetStyleSheet(sheet);
        AddBodyStyle(sheet);
        auto* quote = new wxRichTextParagraphStyleDefinition("Quote");
        // Differs from the list indents used below, so a test can tell which of the two styles
        // decided the indent.
        quote->GetStyle().SetLeftIndent(100);
        sheet->AddParagraphStyle(quote);
        auto* emphasis = new wxRichTextCharacterStyleDefinition("Emphasis");
        emphasis->GetStyle().SetFontStyle(wxFONTSTYLE_ITALIC);
        sheet->AddCharacterStyle(emphasis);
        // Leaves the buffer without paragraphs, so the first one a test adds starts at position 0.
        buffer.Clear();
    }

    // Adds text at the end, with the named style if one is given. The style must already be in the
    // sheet, as the lookup result is used without a check.
    wxRichTextParagraph* AddParagraph(const wxString& text, const wxString& style = wxString())
    {
        buffer.AddParagraph(text);
        auto* paragraph = wxDynamicCast(buffer.GetChildren().GetLast()->GetData(), wxRichTextParagraph);
        if (!style.empty()) {
            // The merged attributes are copied onto the paragraph and the name is set on top, so
            // the paragraph carries both the look and the reference to its style.
            wxRichTextAttr attr = sheet->FindParagraphStyle(style)->GetStyleMergedWithBase(sheet);
            attr.SetParagraphStyleName(style);
            paragraph->SetAttributes(attr);
        }
        // Positions must be up to date before a test uses GetRange or looks up a leaf.
        buffer.UpdateRanges();
        return paragraph;
    }

    wxString CharacterStyleAt(long position)
    {
        wxRichTextObject* leaf = buffer.GetLeafObjectAtPosition(position);
        // The question mark means that there is nothing at the position, which an empty name,
        // meaning a run without a character style, could not show.
        return leaf ? leaf->GetAttributes().GetCharacterStyleName() : wxString("?");
    }

    wxRichTextBuffer buffer;
    wxRichTextStyleSheet* sheet = new wxRichTextStyleSheet;
    // Built before SetUp attaches the sheet, so the helper has to get the sheet from the buffer
    // when it is used.
    wxAutomaticStylesHelper helper{&buffer};
};

TEST_F(FormattingTest, BoldWordsOfPlainTextShareOneAutomaticCharacterStyle)
{
    wxRichTextParagraph* paragraph = AddParagraph("one two three");
    // Ranges include their last position: "one" is 0 to 2, "two" is 4 to 6 and "three" is 8 to 12.
    ASSERT_TRUE(helper.ApplyStyleToRange(wxRichTextRange(0, 2), Bold(), wxRICHTEXT_SETSTYLE_CHARACTERS_ONLY));
    EXPECT_EQ(CharacterStyleNames(*sheet), (Names{"Emphasis", "Current + Bold"}));
    EXPECT_EQ(CharacterStyleAt(0), "Current + Bold");
    EXPECT_EQ(CharacterStyleAt(4), "");
    const wxRichTextCharacterStyleDefinition* bold = sheet->FindCharacterStyle("Current + Bold");
    // The text had no style to build on, so the new style has no base; "Current" is just part of
    // the name.
    EXPECT_EQ(bold->GetBaseStyle(), "");

    ASSERT_TRUE(
        helper.ApplyStyleToRange(wxRichTextRange(8, 12), Bold(), wxRICHTEXT_SETSTYLE_CHARACTERS_ONLY));
    // Still "Emphasis" and "Current + Bold": the second word found the style made for the first.
    EXPECT_EQ(sheet->GetCharacterStyleCount(), 2u);
    EXPECT_EQ(CharacterStyleAt(9), "Current + Bold");
    wxRichTextObject* run = buffer.GetLeafObjectAtPosition(9);
    EXPECT_EQ(run->GetAttributes().GetFontWeight(), wxFONTWEIGHT_BOLD);
    // The paragraph itself is left without a style: only characters were asked for.
    EXPECT_EQ(paragraph->GetAttributes().GetParagraphStyleName(), "");

    // Bold again on bold text: nothing new.
    ASSERT_TRUE(helper.ApplyStyleToRange(wxRichTextRange(0, 2), Bold(), wxRICHTEXT_SETSTYLE_CHARACTERS_ONLY));
    EXPECT_EQ(sheet->GetCharacterStyleCount(), 2u);
    EXPECT_EQ(CharacterStyleAt(0), "Current + Bold");
}

TEST_F(FormattingTest, ItalicOnTopOfAnAutomaticStyleMakesTheCombination)
{
    AddParagraph("one two");
    helper.ApplyStyleToRange(wxRichTextRange(0, 6), Bold(), wxRICHTEXT_SETSTYLE_CHARACTERS_ONLY);
    wxRichTextAttr italic;
    italic.SetFontStyle(wxFONTSTYLE_ITALIC);
    // The italic request covers "one" alone, so "two" keeps the plain bold style.
    helper.ApplyStyleToRange(wxRichTextRange(0, 2), italic, wxRICHTEXT_SETSTYLE_CHARACTERS_ONLY);
    EXPECT_EQ(CharacterStyleAt(0), "Current + Bold + Italic");
    EXPECT_EQ(CharacterStyleAt(5), "Current + Bold");

    // Removing bold from the combination leaves an italic style.
    helper.ApplyStyleToRange(wxRichTextRange(0, 2), Bold(),
                             wxRICHTEXT_SETSTYLE_CHARACTERS_ONLY | wxRICHTEXT_SETSTYLE_REMOVE);
    wxRichTextObject* run = buffer.GetLeafObjectAtPosition(0);
    EXPECT_FALSE(run->GetAttributes().HasFontWeight());
    EXPECT_EQ(run->GetAttributes().GetFontStyle(), wxFONTSTYLE_ITALIC);
    EXPECT_TRUE(IsAutomaticStyleName(CharacterStyleAt(0)));
}

TEST_F(FormattingTest, ParagraphFormattingOnAUserStyleAndClearingIt)
{
    wxRichTextParagraph* paragraph = AddParagraph("text", "Body");
    wxRichTextAttr centre;
    centre.SetAlignment(wxTEXT_ALIGNMENT_CENTRE);
    // The new style is derived from the paragraph's own style, so its name starts with "Body" and
    // its base is "Body".
    ASSERT_TRUE(helper.ApplyStyleToRange(paragraph->GetRange(), centre, wxRICHTEXT_SETSTYLE_PARAGRAPHS_ONLY));
    EXPECT_EQ(paragraph->GetAttributes().GetParagraphStyleName(), "Body + Centre Alignment");
    EXPECT_EQ(paragraph->GetAttributes().GetAlignment(), wxTEXT_ALIGNMENT_CENTRE);
    // What the request did not mention stays as it was.
    EXPECT_EQ(paragraph->GetAttributes().GetFontSize(), 12);
    EXPECT_EQ(sheet->FindParagraphStyle("Body + Centre Alignment")->GetBaseStyle(), "Body");

    // The same request again needs nothing new.
    helper.ApplyStyleToRange(paragraph->GetRange(), centre, wxRICHTEXT_SETSTYLE_PARAGRAPHS_ONLY);
    // "Body", "Quote" and the one automatic style; a repeated request must not add a fourth.
    EXPECT_EQ(sheet->GetParagraphStyleCount(), 3u);

    // Clearing formatting takes the paragraph back to the base style.
    ASSERT_TRUE(helper.ApplyStyleToRange(paragraph->GetRange(), wxRichTextAttr(), wxRICHTEXT_SETSTYLE_RESET));
    EXPECT_EQ(paragraph->GetAttributes().GetParagraphStyleName(), "Body");
    EXPECT_FALSE(paragraph->GetAttributes().HasAlignment());
}

TEST_F(FormattingTest, AUserParagraphStyleKeepsTheListOfAListParagraph)
{
    auto* list = new wxRichTextListStyleDefinition("Numbers");
    for (int level = 0; level < 10; ++level)
        list->SetAttributes(level, 60 * (level + 1), 60, wxTEXT_ATTR_BULLET_STYLE_ARABIC);
    sheet->AddListStyle(list);
    wxRichTextParagraph* paragraph = AddParagraph("item", "Body");
    wxRichTextAttr& attr = paragraph->GetAttributes();
    attr.SetListStyleName("Numbers");
    attr.SetBulletStyle(wxTEXT_ATTR_BULLET_STYLE_ARABIC);
    attr.SetBulletNumber(4);
    // Level 1 is the second level, whose indent in the list style is 60 * 2 = 120.
    attr.SetOutlineLevel(1);

    wxRichTextAttr quote;
    quote.SetParagraphStyleName("Quote");
    ASSERT_TRUE(helper.ApplyStyleToRange(paragraph->GetRange(), quote, wxRICHTEXT_SETSTYLE_PARAGRAPHS_ONLY));
    const wxRichTextAttr& after = paragraph->GetAttributes();
    EXPECT_EQ(after.GetParagraphStyleName(), "Quote");
    EXPECT_EQ(after.GetListStyleName(), "Numbers");
    EXPECT_EQ(after.GetOutlineLevel(), 1);
    EXPECT_EQ(after.GetBulletNumber(), 4);
    // The list level decides the indent, not the 100 that "Quote" sets.
    EXPECT_EQ(after.GetLeftIndent(), 120);
}

TEST_F(FormattingTest, ANamedCharacterStyleAndBoxAttributesOfRuns)
{
    AddParagraph("one two");
    wxRichTextObject* run = buffer.GetLeafObjectAtPosition(0);
    // Set on the run directly and not part of any style, so it would be lost if the style's
    // attributes simply replaced those of the run.
    run->GetAttributes().GetTextBoxAttr().GetWidth().SetValue(42);
    wxRichTextAttr emphasis;
    // The request holds just a name; the italic checked below has to come from the definition in
    // the sheet.
    emphasis.SetCharacterStyleName("Emphasis");
    ASSERT_TRUE(
        helper.ApplyStyleToRange(wxRichTextRange(0, 6), emphasis, wxRICHTEXT_SETSTYLE_CHARACTERS_ONLY));
    run = buffer.GetLeafObjectAtPosition(0);
    EXPECT_EQ(run->GetAttributes().GetCharacterStyleName(), "Emphasis");
    EXPECT_EQ(run->GetAttributes().GetFontStyle(), wxFONTSTYLE_ITALIC);
    EXPECT_EQ(run->GetAttributes().GetTextBoxAttr().GetWidth().GetValue(), 42);
}

TEST_F(FormattingTest, LinksSurviveFormattingAndAreRemovedByParts)
{
    AddParagraph("link text");
    wxRichTextObject* run = buffer.GetLeafObjectAtPosition(0);
    // One URL value with two parts, the link target and a bookmark, separated by a semicolon.
    run->GetAttributes().SetURL("page.html;bookmark:here");
    helper.ApplyStyleToRange(wxRichTextRange(0, 8), Bold(), wxRICHTEXT_SETSTYLE_CHARACTERS_ONLY);
    run = buffer.GetLeafObjectAtPosition(0);
    EXPECT_EQ(run->GetAttributes().GetURL(), "page.html;bookmark:here");
    EXPECT_EQ(run->GetAttributes().GetCharacterStyleName(), "Current + Bold");
    // The link belongs to this run. If it went into the shared style, other bold text would become
    // a link too.
    EXPECT_FALSE(sheet->FindCharacterStyle("Current + Bold")->GetStyle().HasURL());

    wxRichTextAttr link;
    // The value does not matter for removal: "x" matches neither part, and its presence alone says
    // that the URL is meant.
    link.SetURL("x");
    helper.ApplyStyleToRange(wxRichTextRange(0, 8), link,
                             wxRICHTEXT_SETSTYLE_CHARACTERS_ONLY | wxRICHTEXT_SETSTYLE_REMOVE |
                                 wxRICHTEXT_SETSTYLE_KEEP_BOOKMARK);
    // With the keep-bookmark flag the page part goes and the bookmark stays; the next call,
    // without the flag, removes the rest.
    EXPECT_EQ(buffer.GetLeafObjectAtPosition(0)->GetAttributes().GetURL(), "bookmark:here");
    helper.ApplyStyleToRange(wxRichTextRange(0, 8), link,
                             wxRICHTEXT_SETSTYLE_CHARACTERS_ONLY | wxRICHTEXT_SETSTYLE_REMOVE);
    EXPECT_FALSE(buffer.GetLeafObjectAtPosition(0)->GetAttributes().HasURL());
}

TEST_F(FormattingTest, MakingStylesTellsTheBuffersHandlers)
{
    AddParagraph("one two");
    int notified = 0;
    wxEvtHandler handler;
    handler.Bind(wxEVT_RICHTEXT_STYLESHEET_CHANGED, [&](wxRichTextEvent& event) {
        // Old and new are the same object, because the sheet was changed in place and not
        // exchanged.
        EXPECT_EQ(event.GetNewStyleSheet(), sheet);
        EXPECT_EQ(event.GetOldStyleSheet(), sheet);
        ++notified;
    });
    buffer.AddEventHandler(&handler);
    helper.ApplyStyleToRange(wxRichTextRange(0, 2), Bold(), wxRICHTEXT_SETSTYLE_CHARACTERS_ONLY);
    EXPECT_EQ(notified, 1);
    // Reusing the style made the first time is no change to the sheet.
    helper.ApplyStyleToRange(wxRichTextRange(4, 6), Bold(), wxRICHTEXT_SETSTYLE_CHARACTERS_ONLY);
    EXPECT_EQ(notified, 1);
    // The handler is local and the buffer is a fixture member that lives longer, so it must be
    // detached before the test ends.
    buffer.RemoveEventHandler(&handler);
}

TEST_F(FormattingTest, NothingWithoutASheet)
{
    wxRichTextBuffer bare;
    bare.AddParagraph("x");
    // A buffer without a sheet has nowhere to keep styles, and all three ways of applying one
    // report failure.
    wxAutomaticStylesHelper noSheet(&bare);
    EXPECT_FALSE(noSheet.ApplyStyleToRange(wxRichTextRange(0, 1), Bold(), 0));
    EXPECT_FALSE(noSheet.ApplyStyleToSelection(Bold(), 0));
    EXPECT_FALSE(noSheet.ApplyToDefaultStyle(Bold()));
}

} // namespace
