/*
 * Checks the Box page of the formatting dialog: what it shows for a text box and what OK, Cancel
 * and Undo do to that box. The fixture builds a control with one box and a style sheet with one
 * box style, "Framed". A test calls EditAnswering with a callback; a single driver step finds the
 * page, lets the callback act on it and ends the dialog with the button the callback returns. The
 * results are then read from the box in the buffer, looked up again through Box().
 */
#include "richtextutils/wxRichTextBoxPage.h"
#include "richtextutils/wxRichTextCtrlEx.h"
#include "richtextutils/wxRichTextEnhancedFormattingDialogFactory.h"
#include "support/ModalDriver.h"

#include "ControlFixture.h"
#include "ObjectPageFixtures.h"

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/richtext/richtextformatdlg.h>
#include <wx/richtext/richtextsizepage.h>
#include <wx/richtext/richtextstyles.h>

#include <functional>

namespace {

using quobe::test::FactoryScope;
using quobe::test::FindModalDialog;
using quobe::test::ModalDriver;

// The Box Properties dialog's pages as the program lists them.
class BoxPagesFactory : public wxRichTextEnhancedFormattingDialogFactory
{
public:
    int GetPageId(int i) const override
    {
        // The added page takes the last index. GetPageIdCount already includes it, so with five
        // inherited pages the count is 6, index 5 gives the Box page and 0 to 4 go to the base
        // class.
        if (i == GetPageIdCount() - 1)
            return BoxPageId;
        return wxRichTextEnhancedFormattingDialogFactory::GetPageId(i);
    }
    int GetPageIdCount() const override { return wxRichTextEnhancedFormattingDialogFactory::GetPageIdCount() + 1; }
};

class BoxPageTest : public testing::Test
{
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "Boxes", wxDefaultPosition, wxSize(500, 300));
        control = new wxRichTextCtrlEx(frame, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(480, 280));
        frame->Show();
        auto* framed = new wxRichTextBoxStyleDefinition("Framed");
        // The width gives the style an effect besides its name, so a test can see that its
        // formatting arrived too.
        framed->GetStyle().GetTextBoxAttr().GetWidth().SetValue(70, wxTEXT_ATTR_UNITS_PIXELS);
        sheet.AddBoxStyle(framed);
        control->GetBuffer().SetStyleSheet(&sheet);
        control->WriteText("Before ");
        box = control->WriteTextBox();
        // Forgets the steps made while setting up, so that a later Undo can only meet a dialog
        // edit.
        control->GetCommandProcessor()->ClearCommands();
        ASSERT_NE(nullptr, box);
    }
    void TearDown() override
    {
        // The sheet is a member of the fixture, so the buffer lets go of it before the control is
        // destroyed.
        control->GetBuffer().SetStyleSheet(nullptr);
        frame->Destroy();
        // Destroying a frame is put off until the event loop is idle; waiting here keeps it from
        // reaching into the next test.
        quobe::test::WaitFor([] { return wxTopLevelWindows.IsEmpty(); });
    }

    // Returns the first box found among the children of the buffer's paragraphs. Searching each
    // time avoids a stale pointer, since an edit or an undo may replace the objects.
    wxRichTextBox* Box() const
    {
        for (wxRichTextObjectList::compatibility_iterator p = control->GetBuffer().GetChildren().GetFirst(); p;
             p = p->GetNext())
            for (wxRichTextObjectList::compatibility_iterator c = static_cast<wxRichTextCompositeObject*>(p->GetData())->GetChildren().GetFirst(); c;
                 c = c->GetNext())
                if (auto* found = wxDynamicCast(c->GetData(), wxRichTextBox))
                    return found;
        return nullptr;
    }

    // Opens the dialog on the box; the answer acts on its Box page and says which button ends it.
    bool EditAnswering(const std::function<int(wxRichTextFormattingDialog&, wxRichTextBoxPage&)>& answer)
    {
        bool answered = false;
        ModalDriver driver({[&] {
            auto* dialog = FindModalDialog<wxRichTextFormattingDialog>();
            if (!dialog)
                return false;
            auto* page = FindFormattingDialogPage<wxRichTextBoxPage>(*dialog);
            answered = page != nullptr;
            // Without the page the dialog is still ended, with Cancel, so the test fails on the
            // answered check instead of hanging.
            const int button = page ? answer(*dialog, *page) : wxID_CANCEL;
            // EndModal is called directly rather than by a button click, so the values are taken
            // from the controls first; Cancel leaves them there.
            if (button == wxID_OK)
                dialog->TransferDataFromWindow();
            dialog->EndModal(button);
            return true;
        }});
        const bool edited = control->EditBoxProperties(Box(), frame);
        EXPECT_TRUE(answered);
        return edited;
    }
    static void Choose(wxRichTextBoxPage& page, int entry)
    {
        wxComboBox* list = page.GetBoxStyleCtrl();
        list->SetSelection(entry);
        // SetSelection sends no event of its own, so the one a user's choice would cause is built
        // here. ProcessEvent handles it at once, and the page has reacted when Choose returns.
        wxCommandEvent chosen(wxEVT_COMBOBOX, list->GetId());
        chosen.SetEventObject(list);
        list->GetEventHandler()->ProcessEvent(chosen);
    }

    FactoryScope<BoxPagesFactory> factory;
    wxRichTextStyleSheet sheet;
    wxFrame* frame = nullptr;
    wxRichTextCtrlEx* control = nullptr;
    wxRichTextBox* box = nullptr;
};

// The aside flag goes onto the box only when it was changed, and comes off with the undo step.
TEST_F(BoxPageTest, AsideFlagIsWrittenOnlyWhenChangedAndIsUndone)
{
    ASSERT_TRUE(EditAnswering([](wxRichTextFormattingDialog&, wxRichTextBoxPage& page) {
        EXPECT_FALSE(wxDynamicCast(page.FindWindow(wxRichTextBoxPage::ID_ASIDE), wxCheckBox)->GetValue());
        return wxID_OK;
    }));
    EXPECT_FALSE(Box()->GetProperties().HasProperty("Aside")) << "left clear, not added";

    ASSERT_TRUE(EditAnswering([](wxRichTextFormattingDialog&, wxRichTextBoxPage& page) {
        wxDynamicCast(page.FindWindow(wxRichTextBoxPage::ID_ASIDE), wxCheckBox)->SetValue(true);
        return wxID_OK;
    }));
    ASSERT_TRUE(Box()->GetProperties().HasProperty("Aside"));
    EXPECT_TRUE(Box()->GetProperties().GetPropertyBool("Aside"));
    EXPECT_NE(wxNOT_FOUND, control->GetCommandProcessor()->GetUndoMenuLabel().Find("Change Box Properties"));

    // Reopened, the box shows its flag.
    EditAnswering([](wxRichTextFormattingDialog&, wxRichTextBoxPage& page) {
        EXPECT_TRUE(wxDynamicCast(page.FindWindow(wxRichTextBoxPage::ID_ASIDE), wxCheckBox)->GetValue());
        return wxID_CANCEL;
    });
    // The Cancel just before added no step, so this undoes the ticking, and the property goes away
    // altogether rather than turning false.
    control->Undo();
    EXPECT_FALSE(Box()->GetProperties().HasProperty("Aside"));
}

// The list's entries for a box's style name, and what choosing one does to the dialog.
TEST_F(BoxPageTest, StyleChosenReplacesTheDialogsFormattingAndReachesTheBox)
{
    struct Case
    {
        const char* boxStyle;
        unsigned int entries;
        int selected;
    };
    // The list holds "(none)" and "Framed". An empty name selects entry 0, "FRAMED" finds entry 1
    // whatever its case, and "Lost", which the sheet lacks, is added as a third entry and
    // selected.
    for (const Case& item : {Case{"", 2, 0}, Case{"FRAMED", 2, 1}, Case{"Lost", 3, 2}}) {
        SCOPED_TRACE(item.boxStyle);
        Box()->GetAttributes().GetTextBoxAttr().SetBoxStyleName(item.boxStyle);
        EditAnswering([&](wxRichTextFormattingDialog&, wxRichTextBoxPage& page) {
            EXPECT_EQ(item.entries, page.GetBoxStyleCtrl()->GetCount());
            EXPECT_EQ(item.selected, page.GetBoxStyleCtrl()->GetSelection());
            if (item.entries == 3)
                EXPECT_EQ("Lost", page.GetBoxStyleCtrl()->GetString(2));
            return wxID_CANCEL;
        });
    }
    Box()->GetAttributes().GetTextBoxAttr().SetBoxStyleName(wxEmptyString);
    // Setting a name, even an empty one, raises this flag, so it is cleared afterwards; the box
    // then has no style name at all.
    Box()->GetAttributes().GetTextBoxAttr().RemoveFlag(wxTEXT_BOX_ATTR_BOX_STYLE_NAME);

    ASSERT_TRUE(EditAnswering([](wxRichTextFormattingDialog& dialog, wxRichTextBoxPage& page) {
        // The name and the 70 pixel width are in the dialog's attributes right after the choice,
        // before OK carries them to the box.
        Choose(page, 1);
        EXPECT_EQ("Framed", dialog.GetAttributes().GetTextBoxAttr().GetBoxStyleName());
        EXPECT_EQ(wxTextAttrDimension(70, wxTEXT_ATTR_UNITS_PIXELS), dialog.GetAttributes().GetTextBoxAttr().GetWidth());
        return wxID_OK;
    }));
    EXPECT_EQ("Framed", Box()->GetAttributes().GetTextBoxAttr().GetBoxStyleName());

    // "(none)" takes the name away and leaves the rest of the formatting.
    ASSERT_TRUE(EditAnswering([](wxRichTextFormattingDialog& dialog, wxRichTextBoxPage& page) {
        Choose(page, 0);
        EXPECT_FALSE(dialog.GetAttributes().GetTextBoxAttr().HasBoxStyleName());
        return wxID_OK;
    }));
    EXPECT_TRUE(Box()->GetAttributes().GetTextBoxAttr().GetBoxStyleName().empty());
    EXPECT_EQ(wxTextAttrDimension(70, wxTEXT_ATTR_UNITS_PIXELS), Box()->GetAttributes().GetTextBoxAttr().GetWidth());
}

TEST_F(BoxPageTest, ReadOnlyTextLocksTheStyleButNotTheAsideFlag)
{
    control->SetEditable(false);
    EditAnswering([](wxRichTextFormattingDialog&, wxRichTextBoxPage& page) {
        // Controls are normally enabled or disabled in idle time; asking for the update here makes
        // the states ready to check.
        page.UpdateWindowUI(wxUPDATE_UI_RECURSE);
        EXPECT_FALSE(page.GetBoxStyleCtrl()->IsEnabled());
        EXPECT_TRUE(page.FindWindow(wxRichTextBoxPage::ID_ASIDE)->IsEnabled());
        return wxID_CANCEL;
    });
}

} // namespace
