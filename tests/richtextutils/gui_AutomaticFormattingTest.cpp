/*
 * Applies formatting through wxAutomaticStylesHelper to a real control and checks that each user
 * action is a single undo step. The helper turns direct formatting into named styles such as
 * "Current + Bold", adds them to the style sheet as needed, and sends the change through the
 * control's command processor. The tests therefore clear the command history after preparing their
 * text, run one action, and look at the number of commands, the style names and the effect of undo
 * and redo. The sheet belongs to the fixture and has to outlive the control's use of it.
 */
#include "richtextutils/wxAutomaticStylesHelper.h"

#include "AutomaticStylesFixtures.h"
#include "ControlFixture.h"

#include <gtest/gtest.h>
#include <wx/cmdproc.h>

namespace {

using quobe::test::AddBodyStyle;
using quobe::test::Bold;
using quobe::test::RichTextControlTest;

// Starts each test with two paragraphs, a sheet holding the body style and an empty undo history.
class AutomaticFormattingControlTest : public RichTextControlTest
{
protected:
    void SetUp() override
    {
        RichTextControlTest::SetUp();
        sheet = new wxRichTextStyleSheet;
        AddBodyStyle(sheet);
        control->SetStyleSheet(sheet);
        control->GetBuffer().SetStyleSheet(sheet);
        // "first paragraph" takes positions 0 to 14 and its end 15, so the second paragraph starts
        // at 16. The positions used in the tests follow from this.
        control->WriteText("first paragraph");
        control->Newline();
        control->WriteText("second paragraph");
        control->GetCommandProcessor()->ClearCommands();
    }
    void TearDown() override
    {
        // The control is detached from the sheet and taken down before the sheet is deleted, so it
        // is never left with a pointer to a deleted sheet.
        control->SetStyleSheet(nullptr);
        RichTextControlTest::TearDown();
        delete sheet;
    }

    size_t CommandCount() { return control->GetCommandProcessor()->GetCommands().GetCount(); }
    // Reads the attributes of the text itself, without those of its paragraph merged in. An empty
    // name therefore means that the text has no character style of its own.
    wxString CharacterStyleAt(long position)
    {
        wxRichTextAttr attr;
        control->GetUncombinedStyle(position, attr);
        return attr.GetCharacterStyleName();
    }

    wxRichTextStyleSheet* sheet = nullptr;
};

TEST_F(AutomaticFormattingControlTest, SelectionFormattingIsOneUndoStep)
{
    // The end of the selection is exclusive: 0 to 5 covers the word "first". Position 1 lies
    // inside it and position 6 in the next word, which must stay unformatted.
    control->SetSelection(0, 5);
    wxAutomaticStylesHelper helper(control);
    ASSERT_TRUE(helper.ApplyStyleToSelection(Bold(), wxRICHTEXT_SETSTYLE_WITH_UNDO |
                                                         wxRICHTEXT_SETSTYLE_CHARACTERS_ONLY));
    // Creating the named style and applying it to the text must together count as one command.
    EXPECT_EQ(CommandCount(), 1u);
    EXPECT_EQ(CharacterStyleAt(1), "Current + Bold");
    EXPECT_EQ(CharacterStyleAt(6), "");
    ASSERT_TRUE(sheet->FindCharacterStyle("Current + Bold"));

    control->Undo();
    EXPECT_EQ(CharacterStyleAt(1), "");
    EXPECT_EQ(control->GetValue(), "first paragraph\nsecond paragraph");
    control->Redo();
    EXPECT_EQ(CharacterStyleAt(1), "Current + Bold");
    EXPECT_EQ(CharacterStyleAt(6), "");
}

// Without a selection, paragraph formatting goes to the paragraph that holds the caret, and the
// new style name is built on the style it already has.
TEST_F(AutomaticFormattingControlTest, ParagraphFormattingAtTheCaretIsOneUndoStep)
{
    wxRichTextAttr body;
    body.SetParagraphStyleName("Body");
    // Flags of 0 ask for no undo, so this preparation adds no command and the count below can be
    // 1. The text has only 32 positions, so the range up to 40 covers both paragraphs.
    wxAutomaticStylesHelper(control).ApplyStyleToRange(wxRichTextRange(0, 40), body, 0);
    control->SelectNone();
    // Position 18 lies in the second paragraph, which starts at 16.
    control->SetCaretPosition(18);
    wxRichTextAttr centre;
    centre.SetAlignment(wxTEXT_ALIGNMENT_CENTRE);
    wxAutomaticStylesHelper helper(control);
    ASSERT_TRUE(helper.ApplyStyleToSelection(centre, wxRICHTEXT_SETSTYLE_WITH_UNDO |
                                                         wxRICHTEXT_SETSTYLE_PARAGRAPHS_ONLY));
    EXPECT_EQ(CommandCount(), 1u);
    wxRichTextBuffer& buffer = control->GetBuffer();
    EXPECT_EQ(buffer.GetParagraphAtPosition(0)->GetAttributes().GetParagraphStyleName(), "Body");
    EXPECT_EQ(buffer.GetParagraphAtPosition(18)->GetAttributes().GetParagraphStyleName(),
              "Body + Centre Alignment");
    control->Undo();
    // The paragraph is looked up again after each undo and redo, since these can put other
    // paragraph objects into the buffer and a kept pointer could dangle.
    EXPECT_EQ(control->GetBuffer().GetParagraphAtPosition(18)->GetAttributes().GetParagraphStyleName(),
              "Body");
    control->Redo();
    EXPECT_EQ(control->GetBuffer().GetParagraphAtPosition(18)->GetAttributes().GetParagraphStyleName(),
              "Body + Centre Alignment");
}

// With no selection, character formatting changes only the style for the next typed text. The undo
// flag has no effect then, as no text changes.
TEST_F(AutomaticFormattingControlTest, TheTypingStyleTakesAnAutomaticStyleWithoutUndo)
{
    control->SelectNone();
    control->SetCaretPosition(3);
    wxAutomaticStylesHelper helper(control);
    EXPECT_TRUE(helper.ApplyStyleToSelection(Bold(), wxRICHTEXT_SETSTYLE_WITH_UNDO |
                                                         wxRICHTEXT_SETSTYLE_CHARACTERS_ONLY));
    EXPECT_EQ(CommandCount(), 0u);
    EXPECT_EQ(control->GetDefaultStyleEx().GetCharacterStyleName(), "Current + Bold");
    EXPECT_EQ(control->GetDefaultStyleEx().GetFontWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_EQ(CharacterStyleAt(1), "");
    // Asked again, nothing more is needed.
    EXPECT_TRUE(wxAutomaticStylesHelper(control).ApplyToDefaultStyle(Bold()));
    // The second request finds the default style already bold under its automatic name, so it must
    // not add another style to the sheet.
    EXPECT_EQ(sheet->GetCharacterStyleCount(), 1u);
}

// Formats the first column of a table, which is two separate ranges, and expects one command for
// both.
TEST_F(AutomaticFormattingControlTest, SelectedTableCellsAreFormattedAsOneUndoStep)
{
    control->SetCaretPosition(control->GetLastPosition());
    control->Newline();
    wxRichTextTable* table = control->WriteTable(2, 2);
    ASSERT_TRUE(table);
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 2; ++column)
            table->GetCell(row, column)->AddParagraph("cell");
    control->GetCommandProcessor()->ClearCommands();
    // The cell paragraphs were added directly to the cells, not through the control. Laying out
    // the content brings the ranges up to date before GetRange reads them.
    control->LayoutContent();

    wxRichTextSelection selection;
    for (int row = 0; row < 2; ++row)
        selection.Add(table->GetCell(row, 0)->GetRange());
    selection.SetContainer(table);
    control->SetSelection(selection);
    // HasSelection answers only for the object that has the focus. The container here is the
    // table, which does not have it, so the helper must find the selected cells although this call
    // says false.
    ASSERT_FALSE(control->HasSelection());

    wxAutomaticStylesHelper helper(control);
    ASSERT_TRUE(helper.ApplyStyleToSelection(Bold(), wxRICHTEXT_SETSTYLE_WITH_UNDO |
                                                         wxRICHTEXT_SETSTYLE_CHARACTERS_ONLY));
    EXPECT_EQ(CommandCount(), 1u);
    // A new cell already has an empty paragraph and AddParagraph appends another, so the last
    // paragraph is the one with the text. Its first child is the first run, whose style name is
    // returned.
    const auto firstRunStyle = [](wxRichTextCell* cell) {
        wxRichTextObject* paragraph = cell->GetChildren().GetLast()->GetData();
        return static_cast<wxRichTextParagraph*>(paragraph)
            ->GetChildren()
            .GetFirst()
            ->GetData()
            ->GetAttributes()
            .GetCharacterStyleName();
    };
    EXPECT_EQ(firstRunStyle(table->GetCell(0, 0)), "Current + Bold");
    EXPECT_EQ(firstRunStyle(table->GetCell(1, 0)), "Current + Bold");
    EXPECT_EQ(firstRunStyle(table->GetCell(0, 1)), "");
    control->Undo();
    EXPECT_EQ(firstRunStyle(table->GetCell(0, 0)), "");
    EXPECT_EQ(firstRunStyle(table->GetCell(1, 0)), "");
}

} // namespace

namespace {

// Turns typed numbers into a real list, then renumbers it, with one command for each.
TEST_F(AutomaticFormattingControlTest, ListifyAndListStylesAreSingleUndoSteps)
{
    control->Clear();
    control->WriteText("1. Apples");
    control->Newline();
    control->WriteText("2. Pears");
    control->GetCommandProcessor()->ClearCommands();
    const wxRichTextRange all(0, control->GetLastPosition());

    // The typed "1. " and "2. " must leave the text and come back as bullet numbers, while a list
    // style is applied. Undo has to restore the text and the formatting together.
    ASSERT_TRUE(wxAutomaticStylesHelper(control).Listify(all, "", "", wxRICHTEXT_SETSTYLE_WITH_UNDO, true));
    EXPECT_EQ(CommandCount(), 1u);
    EXPECT_EQ(control->GetValue(), "Apples\nPears");
    // "Apples" and its paragraph end take positions 0 to 6, so position 8 lies in "Pears".
    wxRichTextParagraph* second = control->GetBuffer().GetParagraphAtPosition(8);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->GetAttributes().GetListStyleName(), "Numbered List 1");
    EXPECT_EQ(second->GetAttributes().GetBulletNumber(), 2);
    control->Undo();
    EXPECT_EQ(control->GetValue(), "1. Apples\n2. Pears");
    EXPECT_TRUE(control->GetBuffer().GetParagraphAtPosition(0)->GetAttributes().GetListStyleName().empty());
    control->Redo();
    EXPECT_EQ(control->GetValue(), "Apples\nPears");

    // Numbering starts at 5, so the second paragraph gets 6. Undo must bring back the 2 from the
    // first step and not remove the list.
    ASSERT_TRUE(wxAutomaticStylesHelper(control).NumberList(
        wxRichTextRange(0, control->GetLastPosition()), "Numbered List 1",
        wxRICHTEXT_SETSTYLE_WITH_UNDO | wxRICHTEXT_SETSTYLE_RENUMBER, 5));
    EXPECT_EQ(CommandCount(), 2u);
    EXPECT_EQ(control->GetBuffer().GetParagraphAtPosition(8)->GetAttributes().GetBulletNumber(), 6);
    control->Undo();
    EXPECT_EQ(control->GetBuffer().GetParagraphAtPosition(8)->GetAttributes().GetBulletNumber(), 2);
}

} // namespace

namespace {

// Gives two text boxes a box style and takes it away again, each for both boxes in one command.
TEST_F(AutomaticFormattingControlTest, BoxStylesOfSeveralBoxesAreOneUndoStep)
{
    auto* boxStyle = new wxRichTextBoxStyleDefinition("Frame");
    boxStyle->GetStyle().GetTextBoxAttr().GetPadding().GetLeft().SetValue(5, wxTEXT_ATTR_UNITS_PIXELS);
    sheet->AddBoxStyle(boxStyle);
    control->SetCaretPosition(control->GetLastPosition());
    // Inserts and caret positions refer to the object with the focus. Giving the focus back to the
    // buffer before the second box makes it land beside the first and not inside it.
    control->SetFocusObject(&control->GetBuffer());
    ASSERT_TRUE(control->WriteTextBox());
    control->SetFocusObject(&control->GetBuffer());
    control->SetCaretPosition(control->GetLastPosition());
    ASSERT_TRUE(control->WriteTextBox());
    control->SetFocusObject(&control->GetBuffer());
    control->GetCommandProcessor()->ClearCommands();

    // Writes one pair of brackets for each box found directly in a top-level paragraph, with the
    // style name inside. "[][]" thus means two boxes without a style, which also proves that they
    // are not nested.
    const auto boxStyles = [this]() {
        wxString names;
        for (auto paragraphs = control->GetBuffer().GetChildren().GetFirst(); paragraphs;
             paragraphs = paragraphs->GetNext()) {
            auto* paragraph = wxDynamicCast(paragraphs->GetData(), wxRichTextParagraph);
            for (auto node = paragraph->GetChildren().GetFirst(); node; node = node->GetNext())
                if (wxDynamicCast(node->GetData(), wxRichTextBox))
                    names << "[" << node->GetData()->GetAttributes().GetTextBoxAttr().GetBoxStyleName()
                          << "]";
        }
        return names;
    };
    ASSERT_EQ(boxStyles(), "[][]");
    wxAutomaticStylesHelper helper(control);
    ASSERT_TRUE(
        helper.SetBoxStyle(control->GetBuffer().GetOwnRange(), boxStyle, wxRICHTEXT_SETSTYLE_WITH_UNDO));
    EXPECT_EQ(CommandCount(), 1u);
    EXPECT_EQ(boxStyles(), "[Frame][Frame]");
    // A null definition removes the box style. This is a second command, so the two undos below
    // first bring "Frame" back and then clear it again.
    ASSERT_TRUE(wxAutomaticStylesHelper(control).SetBoxStyle(control->GetBuffer().GetOwnRange(), nullptr,
                                                             wxRICHTEXT_SETSTYLE_WITH_UNDO));
    EXPECT_EQ(CommandCount(), 2u);
    EXPECT_EQ(boxStyles(), "[][]");
    control->Undo();
    EXPECT_EQ(boxStyles(), "[Frame][Frame]");
    control->Undo();
    EXPECT_EQ(boxStyles(), "[][]");
}

} // namespace

namespace {

// Checks that the helper finds the window hosting the control through a replaceable link and takes
// its font size offset into account.
TEST_F(AutomaticFormattingControlTest, TheHostingEditorWindowGivesTheFontSizeOffset)
{
    EXPECT_EQ(wxAutomaticStylesHelper(control).GetContainerWindow(), nullptr);
    AutomaticStylesContainerWindowLink link;
    // Accepts only a top-level window, which here is the fixture's frame, and reports an offset of
    // 2 points through the reference.
    link.isContainerWindow = [](wxWindow* window, int& offset) {
        offset = 2;
        return window->IsTopLevel();
    };
    SetAutomaticStylesContainerWindowLink(link);
    wxAutomaticStylesHelper helper(control);
    // The link is shared by the whole program, so it is reset before the first check on the
    // helper. The helper still answers afterwards, which shows that it looked up the window and
    // the offset when it was constructed.
    SetAutomaticStylesContainerWindowLink(AutomaticStylesContainerWindowLink());
    EXPECT_EQ(helper.GetContainerWindow(), frame);
    EXPECT_EQ(helper.GetFontSizeOffset(), 2);
    wxRichTextAttr size;
    size.SetFontPointSize(14);
    wxString text;
    // The description gives the size without the window's offset: 14 less 2 is 12pt.
    EXPECT_EQ(helper.DescribeStyle(text, size, "Body"), "Body + 12pt");
}

} // namespace
