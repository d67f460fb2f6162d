// The program's formatting dialog: drop capitals travel with a style definition through the dialog
// and back, a failed page transfer leaves the definition alone, pages find their dialog however deep
// they sit, and editing one object changes it through the control or replaces it in one undo step.
#include "richtextutils/wxRichTextFormattingDialogEx.h"

#include "support/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <wx/bookctrl.h>
#include <wx/frame.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/richtext/richtextstyles.h>
#include <wx/textctrl.h>
#include <wx/validate.h>

namespace {

using quobe::test::WaitFor;

// The line count is the one value a test picks, so a record read back can be told apart by it
// alone. The remaining fields are fixed; m_flags carries kDropCaps next to the enabled switch, and
// the tests query the result through HasDropCaps.
RichTextAttributeRecord DropCaps(int lines)
{
    RichTextAttributeRecord record;
    record.m_flags = RichTextAttributeRecord::kDropCaps;
    record.m_dropCapsEnabled = true;
    record.m_dropCapsLineCount = lines;
    record.m_dropCapsCharCount = 1;
    record.m_dropCapsSpaceToText = wxT("1em");
    return record;
}

// Validate and TransferToWindow succeed so that the refusal comes from TransferFromWindow alone,
// the step the failure test needs. Clone is required because SetValidator keeps a clone of what it
// is given; with no state to carry over, a new object will do.
class RefusingValidator : public wxValidator
{
public:
    wxObject* Clone() const override { return new RefusingValidator; }
    bool Validate(wxWindow*) override { return true; }
    bool TransferToWindow() override { return true; }
    bool TransferFromWindow() override { return false; }
};

class FormattingDialogExTest : public ::testing::Test
{
protected:
    // Destroy on a frame only schedules its deletion, so the wait lets pending windows go before
    // the next test starts.
    void TearDown() override { WaitFor([] { return wxTopLevelWindows.IsEmpty(); }); }
};

TEST_F(FormattingDialogExTest, DropCapitalsTravelWithTheStyleDefinition)
{
    wxRichTextParagraphStyleDefinition definition(wxT("Opening"));
    wxRichTextAttr style;
    style.SetLeftIndent(100);
    definition.SetStyle(style);
    WriteStyleAdvancedAttributes(&definition, DropCaps(3));
    // Declared before the dialog and so destroyed after it, which keeps the address passed to
    // SetStyleDefinition valid for the dialog's whole life.
    wxRichTextStyleSheet sheet;

    wxRichTextFormattingDialogEx dialog(wxRICHTEXT_FORMAT_INDENTS_SPACING, nullptr);
    ASSERT_TRUE(dialog.SetStyleDefinition(definition, &sheet, false));
    EXPECT_EQ(3, dialog.GetAdvancedAttributes().m_dropCapsLineCount);
    EXPECT_EQ(100, dialog.GetAttributes().GetLeftIndent());
    // The pages are filled first because TransferDataFromWindow reads them back; the indent of 100
    // has to be in the controls to survive the round trip.
    ASSERT_TRUE(dialog.TransferDataToWindow());
    // The getter returns a reference, so this edits the dialog's working record. It reaches the
    // dialog's definition, going from 3 to 4, during TransferDataFromWindow.
    dialog.GetAdvancedAttributes().m_dropCapsLineCount = 4;
    ASSERT_TRUE(dialog.TransferDataFromWindow());
    const RichTextAttributeRecord kept = ReadStyleAdvancedAttributes(dialog.GetStyleDefinition());
    EXPECT_TRUE(kept.HasDropCaps());
    EXPECT_EQ(4, kept.m_dropCapsLineCount);
    EXPECT_EQ(wxT("1em"), kept.m_dropCapsSpaceToText);
    EXPECT_EQ(100, dialog.GetStyleDefinition()->GetStyle().GetLeftIndent());
    EXPECT_EQ(3, ReadStyleAdvancedAttributes(&definition).m_dropCapsLineCount) << "the caller's own is a copy";
}

// The working record is set to 5 while the definition holds 3; reading 3 afterwards shows that the
// record is written only once the transfer has succeeded.
TEST_F(FormattingDialogExTest, AFailedTransferLeavesTheDefinitionUntouched)
{
    wxRichTextParagraphStyleDefinition definition(wxT("Opening"));
    WriteStyleAdvancedAttributes(&definition, DropCaps(3));
    wxRichTextFormattingDialogEx dialog(wxRICHTEXT_FORMAT_INDENTS_SPACING, nullptr);
    dialog.SetStyleDefinition(definition, nullptr, false);
    // As a child of the dialog, this control has its validator run by the dialog's own transfer,
    // which makes that transfer fail.
    auto* refusing = new wxTextCtrl(&dialog, wxID_ANY);
    refusing->SetValidator(RefusingValidator());
    dialog.GetAdvancedAttributes().m_dropCapsLineCount = 5;
    EXPECT_FALSE(dialog.TransferDataFromWindow());
    EXPECT_EQ(3, ReadStyleAdvancedAttributes(dialog.GetStyleDefinition()).m_dropCapsLineCount);
}

// The lookup climbs the parent chain, here from inner through a panel, the page and the book to
// the dialog. A chain that ends at a frame, or a null window, gives null.
TEST_F(FormattingDialogExTest, PagesFindTheirDialogThroughFurtherPanels)
{
    wxRichTextFormattingDialogEx dialog(wxRICHTEXT_FORMAT_FONT, nullptr);
    dialog.SetReadOnly(true);
    wxWindow* page = dialog.GetBookCtrl()->GetPage(0);
    auto* inner = new wxPanel(new wxPanel(page));
    EXPECT_EQ(&dialog, wxRichTextFormattingDialogEx::GetDialog(page));
    EXPECT_EQ(&dialog, wxRichTextFormattingDialogEx::GetDialog(inner));
    EXPECT_TRUE(wxRichTextFormattingDialogEx::GetDialog(inner)->GetReadOnly());
    // Addresses are compared, not values: a page has to edit the dialog's own record, since
    // changes to a copy would be lost.
    EXPECT_EQ(&dialog.GetAdvancedAttributes(), wxRichTextFormattingDialogEx::GetDialogAdvancedAttributes(inner));

    auto* frame = new wxFrame(nullptr, wxID_ANY, "Elsewhere");
    auto* elsewhere = new wxPanel(new wxPanel(frame));
    EXPECT_EQ(nullptr, wxRichTextFormattingDialogEx::GetDialog(elsewhere));
    EXPECT_EQ(nullptr, wxRichTextFormattingDialogEx::GetDialogAdvancedAttributes(elsewhere));
    EXPECT_EQ(nullptr, wxRichTextFormattingDialogEx::GetDialog(nullptr));
    frame->Destroy();
}

// Holds one paragraph in a live control with an empty undo history, so a test can tell from the
// history how a change was made.
class ObjectFormattingTest : public FormattingDialogExTest
{
protected:
    void SetUp() override
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, "Object", wxDefaultPosition, wxSize(500, 300));
        m_ctrl = new wxRichTextCtrl(m_frame, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(400, 250));
        m_ctrl->WriteText(wxT("Once upon a time."));
        m_ctrl->LayoutContent();
        m_paragraph = wxDynamicCast(m_ctrl->GetBuffer().GetChildren().GetFirst()->GetData(), wxRichTextParagraph);
        // WriteText leaves its own undo step; without clearing it, CanUndo would be true from the
        // start and the count of one command would be off.
        m_ctrl->GetCommandProcessor()->ClearCommands();
    }
    void TearDown() override
    {
        // Destroy has to come before the base TearDown, which waits for the list of top-level
        // windows to empty.
        m_frame->Destroy();
        FormattingDialogExTest::TearDown();
    }
    // Looks the paragraph up afresh on every call, because applying, undoing or redoing a change
    // may put another object in the buffer.
    wxRichTextParagraph* Paragraph() const
    {
        return wxDynamicCast(m_ctrl->GetBuffer().GetChildren().GetFirst()->GetData(), wxRichTextParagraph);
    }

    wxFrame* m_frame = nullptr;
    wxRichTextCtrl* m_ctrl = nullptr;
    // The paragraph as it was at set-up. Compare it with Paragraph() to see whether the object was
    // replaced; after a replacement, read through Paragraph() instead.
    wxRichTextParagraph* m_paragraph = nullptr;
};

// SetObject is not called, so ApplyStyle has no target: it returns false and leaves neither an
// undo step nor drop capitals, although the dialog holds a two-line record.
TEST_F(ObjectFormattingTest, WithoutAnObjectNothingChanges)
{
    wxRichTextFormattingDialogEx dialog(wxRICHTEXT_FORMAT_INDENTS_SPACING, nullptr);
    dialog.SetAdvancedAttributes(DropCaps(2), false);
    EXPECT_FALSE(dialog.ApplyStyle(m_ctrl));
    EXPECT_FALSE(m_ctrl->GetCommandProcessor()->CanUndo());
    EXPECT_FALSE(ReadObjectAdvancedAttributes(Paragraph()).HasDropCaps());
}

TEST_F(ObjectFormattingTest, UnchangedAdvancedAttributesGoThroughTheControl)
{
    wxRichTextFormattingDialogEx dialog(wxRICHTEXT_FORMAT_INDENTS_SPACING, nullptr);
    dialog.SetObject(m_paragraph);
    wxRichTextAttr attributes = m_paragraph->GetAttributes();
    attributes.SetLeftIndent(200);
    // The record is handed back just as it was read, so only the ordinary attributes differ and
    // the paragraph is styled in place.
    dialog.SetStyle(attributes, ReadObjectAdvancedAttributes(m_paragraph), false);
    ASSERT_TRUE(dialog.ApplyStyle(m_ctrl));
    EXPECT_EQ(m_paragraph, Paragraph()) << "the object itself was styled";
    EXPECT_EQ(200, Paragraph()->GetAttributes().GetLeftIndent());
    ASSERT_TRUE(m_ctrl->GetCommandProcessor()->CanUndo());
    // The command name tells the two routes apart: this one belongs to replacing the whole object,
    // which must not happen here.
    EXPECT_NE(_("Change Object Properties"), m_ctrl->GetCommandProcessor()->GetCurrentCommand()->GetName());
}

TEST_F(ObjectFormattingTest, AChangedDropCapitalIsOneStepThatUndoesTheWholeObject)
{
    wxRichTextFormattingDialogEx dialog(wxRICHTEXT_FORMAT_INDENTS_SPACING, nullptr);
    dialog.SetObject(m_paragraph);
    // The paragraph had no drop capitals, so a two-line record counts as a change and takes the
    // replacing route, even with the ordinary attributes unchanged.
    dialog.SetStyle(m_paragraph->GetAttributes(), DropCaps(2), false);
    ASSERT_TRUE(dialog.ApplyStyle(m_ctrl));
    EXPECT_EQ(2, ReadObjectAdvancedAttributes(Paragraph()).m_dropCapsLineCount);
    EXPECT_EQ(wxT("Once upon a time."), m_ctrl->GetValue());
    wxCommandProcessor* commands = m_ctrl->GetCommandProcessor();
    // Exactly one command means that a single Undo brings back the whole former paragraph, text
    // included, and a single Redo returns the two-line capital.
    ASSERT_EQ(1u, commands->GetCommands().GetCount());
    EXPECT_EQ(_("Change Object Properties"), commands->GetCurrentCommand()->GetName());
    commands->Undo();
    EXPECT_FALSE(ReadObjectAdvancedAttributes(Paragraph()).HasDropCaps());
    EXPECT_EQ(wxT("Once upon a time."), m_ctrl->GetValue());
    commands->Redo();
    EXPECT_EQ(2, ReadObjectAdvancedAttributes(Paragraph()).m_dropCapsLineCount);
}

} // namespace
