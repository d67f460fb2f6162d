// Text boxes made and restyled in the editor: the placeholder a writer types over, the selection moved
// into a new box, the plain frame or a box style, and a box's style changed in place; each is one undo
// step that undo and redo give back exactly.
#include "RichTextCtrlExFixtures.h"
#include "RichTextDocumentFixtures.h"
#include "richtextutils/RichTextBoxEditing.h"

#include <wx/cmdproc.h>

namespace {

using quobe::test::BinaryOf;
using quobe::test::RichTextCtrlExTest;

// Each check runs in a fixed order: Write fills the control and records its state in m_before, the
// test makes one edit, and ExpectOneStepUndoneAndRedoneExactly compares undo with m_before and
// redo with the state after the edit. A test that makes further edits first must clear the
// commands and record m_before again.
class TextBoxEditingTest : public RichTextCtrlExTest
{
protected:
    // Searches depth first from the given object, or from the whole buffer when it is null, and
    // returns the first box in document order. A box is itself a composite, so it is tested for
    // before its contents are searched, and an outer box is found ahead of one nested in it.
    wxRichTextBox* FindBox(wxRichTextCompositeObject* in = nullptr)
    {
        if (!in)
            in = &control->GetBuffer();
        for (auto node = in->GetChildren().GetFirst(); node; node = node->GetNext()) {
            if (auto* box = wxDynamicCast(node->GetData(), wxRichTextBox))
                return box;
            if (auto* composite = wxDynamicCast(node->GetData(), wxRichTextCompositeObject))
                if (wxRichTextBox* box = FindBox(composite))
                    return box;
        }
        return nullptr;
    }
    void Write(const wxString& styleName, const wxString& text)
    {
        control->WriteText(text);
        // The style is merged with its base because a definition may leave values such as the font
        // size to the base. The name is then set on the result so the paragraphs still refer to
        // the style itself.
        wxRichTextAttr named = sheet->FindParagraphStyle(styleName)->GetStyleMergedWithBase(sheet);
        named.SetParagraphStyleName(styleName);
        control->SetStyleEx(wxRichTextRange(0, control->GetLastPosition()), named,
                            wxRICHTEXT_SETSTYLE_PARAGRAPHS_ONLY);
        // Writing and styling leave their own commands in the history. They are dropped so that
        // the edit under test is the only one counted, and the snapshot is taken after that.
        control->GetCommandProcessor()->ClearCommands();
        m_before = BinaryOf(control->GetBuffer());
    }
    // Takes the untranslated command name and needs a history that holds just the command under
    // test.
    void ExpectOneStepUndoneAndRedoneExactly(const wxString& name)
    {
        wxCommandProcessor* commands = control->GetCommandProcessor();
        ASSERT_EQ(commands->GetCommands().GetCount(), 1u);
        EXPECT_EQ(commands->GetCurrentCommand()->GetName(), wxGetTranslation(name));
        const std::vector<unsigned char> after = BinaryOf(control->GetBuffer());
        // After an insertion the focus is in the new box, which undo takes out of the document, so
        // the focus goes back to the buffer first.
        control->SetFocusObject(&control->GetBuffer());
        ASSERT_TRUE(commands->Undo());
        EXPECT_TRUE(m_before == BinaryOf(control->GetBuffer()));
        ASSERT_TRUE(commands->Redo());
        EXPECT_TRUE(after == BinaryOf(control->GetBuffer()));
    }
    // The plain frame is 2 mm of padding (20 tenths) and a solid black border of 1 point (100
    // hundredths) on all four sides. No left margin may be set.
    static bool HasPlainFrame(const wxRichTextBox* box)
    {
        const wxTextBoxAttr& attributes = box->GetAttributes().GetTextBoxAttr();
        const wxTextAttrDimensions& padding = attributes.GetPadding();
        for (const wxTextAttrDimension* side :
             {&padding.GetLeft(), &padding.GetRight(), &padding.GetTop(), &padding.GetBottom()})
            if (!side->IsValid() || side->GetValue() != 20 || side->GetUnits() != wxTEXT_ATTR_UNITS_TENTHS_MM)
                return false;
        const wxTextAttrBorders& borders = attributes.GetBorder();
        for (const wxTextAttrBorder* side :
             {&borders.GetLeft(), &borders.GetRight(), &borders.GetTop(), &borders.GetBottom()})
            if (side->GetColour() != *wxBLACK || side->GetWidth().GetValue() != 100 ||
                side->GetWidth().GetUnits() != wxTEXT_ATTR_UNITS_HUNDREDTHS_POINT ||
                side->GetStyle() != wxTEXT_BOX_ATTR_BORDER_SOLID)
                return false;
        return !attributes.GetMargins().GetLeft().IsValid();
    }

    std::vector<unsigned char> m_before;
};

TEST_F(TextBoxEditingTest, WithoutSelectionOrStyleTheBoxHoldsASelectedPlaceholderInTheCaretsStyleAndAPlainFrame)
{
    Write("Heading", "Title");
    ASSERT_TRUE(InsertTextBox(control, wxString()));
    wxRichTextBox* box = FindBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->GetTextForRange(box->GetOwnRange()), wxGetTranslation("Text box"));
    const wxRichTextAttr& paragraph = box->GetChild(0)->GetAttributes();
    EXPECT_EQ(paragraph.GetParagraphStyleName(), "Heading");
    // The size is part of what the new paragraph takes over from the text at the caret, so the
    // box's text looks like its surroundings.
    EXPECT_EQ(paragraph.GetFontSize(), 20) << "the style is merged with its base";
    EXPECT_TRUE(HasPlainFrame(box));
    EXPECT_EQ(control->GetFocusObject(), box);
    EXPECT_EQ(control->GetStringSelection(), wxGetTranslation("Text box"));
    ExpectOneStepUndoneAndRedoneExactly("Insert Text Box");
}

TEST_F(TextBoxEditingTest, TheSelectionMovesIntoABoxOfTheNamedStyleAndANameTheSheetLacksGivesNoFrame)
{
    Write("Body", "one middle two");
    // The end position is not included: in this text m is at 4 and the last e at 9, so 4 to 10
    // selects exactly the word middle.
    control->SetSelection(4, 10);
    ASSERT_TRUE(InsertTextBox(control, "Framed"));
    wxRichTextBox* box = FindBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->GetTextForRange(box->GetOwnRange()), "middle");
    const wxTextBoxAttr& attributes = box->GetAttributes().GetTextBoxAttr();
    EXPECT_EQ(attributes.GetBoxStyleName(), "Framed");
    EXPECT_EQ(attributes.GetBorder().GetLeft().GetWidth().GetValue(), 2);
    // The named style sets a border but no padding, so missing padding shows that the plain frame
    // was not mixed in.
    EXPECT_FALSE(attributes.GetPadding().GetLeft().IsValid());
    EXPECT_FALSE(control->HasSelection()) << "moved content is not selected again";
    // The text shows the box's content in its place, once: the selection left the text.
    wxString all = control->GetBuffer().GetTextForRange(control->GetBuffer().GetOwnRange());
    // Replace returns the number of replacements, so 1 means the word occurs once. It also removes
    // the word from the string, but the start checked next comes before it.
    EXPECT_EQ(all.Replace("middle", ""), 1u) << all;
    EXPECT_TRUE(all.StartsWith("one ")) << all;
    ExpectOneStepUndoneAndRedoneExactly("Insert Text Box");

    // The focus is still in the first box. Without going back to the buffer, the caret would move
    // to the end of that box and the second one would be nested in it.
    control->SetFocusObject(&control->GetBuffer());
    control->MoveEnd();
    control->GetCommandProcessor()->ClearCommands();
    ASSERT_TRUE(InsertTextBox(control, "Unknown"));
    control->SetFocusObject(&control->GetBuffer());
    int boxes = 0;
    bool framed = false;
    // FindBox stops at the first box, so this loop visits the children of each paragraph instead.
    // The two boxes are told apart by their text: the first holds middle, the new one the
    // placeholder.
    for (auto node = control->GetBuffer().GetChildren().GetFirst(); node; node = node->GetNext())
        for (auto child = static_cast<wxRichTextCompositeObject*>(node->GetData())->GetChildren().GetFirst();
             child; child = child->GetNext())
            if (auto* found = wxDynamicCast(child->GetData(), wxRichTextBox)) {
                ++boxes;
                if (found->GetTextForRange(found->GetOwnRange()) == wxGetTranslation("Text box"))
                    framed = found->GetAttributes().GetTextBoxAttr().GetBorder().GetLeft().GetWidth().IsValid();
            }
    EXPECT_EQ(boxes, 2);
    EXPECT_FALSE(framed);
}

TEST_F(TextBoxEditingTest, ABoxStyleRestylesTheCaretsBoxInOneStepOrMakesANewBoxOutsideOne)
{
    Write("Body", "before");
    ASSERT_TRUE(InsertTextBox(control, wxString()));
    // The placeholder is selected after the insertion. Dropping the selection leaves just a caret
    // inside the box, which is the case to be tested.
    control->SelectNone();
    control->GetCommandProcessor()->ClearCommands();
    // Recorded again with the plain box in place, so that undo must bring back that box and not
    // the text before it was inserted.
    m_before = BinaryOf(control->GetBuffer());
    wxRichTextBoxStyleDefinition* framed = sheet->FindBoxStyle("Framed");
    ASSERT_TRUE(ChangeBoxStyle(control, framed));
    // The box is looked up only after the change, so the checks hold whether it was altered in
    // place or exchanged for another object.
    wxRichTextBox* box = FindBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->GetAttributes().GetTextBoxAttr().GetBoxStyleName(), "Framed");
    EXPECT_EQ(box->GetAttributes().GetTextBoxAttr().GetBorder().GetLeft().GetWidth().GetValue(), 2);
    // The plain frame had padding and the style has none, so the style replaces the old frame and
    // is not laid over it.
    EXPECT_FALSE(box->GetAttributes().GetTextBoxAttr().GetPadding().GetLeft().IsValid());
    EXPECT_EQ(box->GetTextForRange(box->GetOwnRange()), wxGetTranslation("Text box"));
    EXPECT_EQ(control->GetFocusObject(), box) << "the caret stays in the restyled box";
    ExpectOneStepUndoneAndRedoneExactly("Change Box Style");

    // Outside a box, with nothing selected, the style makes a new box at the caret.
    control->SetFocusObject(&control->GetBuffer());
    control->MoveEnd();
    control->GetCommandProcessor()->ClearCommands();
    ASSERT_TRUE(ChangeBoxStyle(control, framed));
    auto* made = wxDynamicCast(control->GetFocusObject(), wxRichTextBox);
    ASSERT_TRUE(made);
    // The focus is in a box of its own, so the style was not applied to the earlier box again.
    EXPECT_NE(made, box);
    EXPECT_EQ(made->GetAttributes().GetTextBoxAttr().GetBoxStyleName(), "Framed");
    EXPECT_EQ(control->GetCommandProcessor()->GetCommands().GetCount(), 1u);
    // A null style is refused, and the result says that nothing was done.
    EXPECT_FALSE(ChangeBoxStyle(control, nullptr));
}

} // namespace
