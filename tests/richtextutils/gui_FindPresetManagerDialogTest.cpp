// The preset manager dialog: its buttons in either use, a double click that chooses a preset in select
// mode, and a preset edited through the panel that reaches the library and marks it modified.
#include "richtextutils/wxRichTextAdvancedFindPresetManagerDialog.h"

#include "richtextutils/wxRichTextAdvancedFindPresetDialog.h"
#include "richtextutils/wxRichTextAdvancedFindPresetManagerPanel.h"
#include "support/FindPresetTestSource.h"
#include "support/GuiTestSupport.h"
#include "support/ModalDriver.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/listbox.h>

namespace {

using quobe::test::ClickLater;
using quobe::test::FindModalDialog;
using quobe::test::ModalDriver;
using quobe::test::WaitFor;
using Dialog = wxRichTextAdvancedFindPresetManagerDialog;
using Panel = wxRichTextAdvancedFindPresetManagerPanel;

// Runs the preset manager dialog over a source held in memory: one global library, Basic, with the
// presets Doubles and Spaces. The source and the select mode are set before Create, and the button
// checks need no more than the created window. The other tests call ShowModal, which blocks, so a
// ModalDriver with its steps is built first. A step returns false while the state it waits for is
// not there yet, and true once it has done its work. What the dialog left behind is read after
// ShowModal returns, from the dialog and from the source.
class FindPresetManagerDialogTest : public testing::Test
{
protected:
    FindPresetManagerDialogTest()
    {
        wxRichTextAdvancedFindPresetLibrary basic("Basic");
        for (const char* name : {"Doubles", "Spaces"}) {
            wxRichTextAdvancedFindPreset preset;
            preset.SetName(name);
            basic.GetPresets().Add(preset);
        }
        m_source.m_global.Add(basic);
    }
    // Destroy on a top-level window is carried out later by the event loop, so the wait lets that
    // finish before the source goes and the next test looks through the open windows.
    void TearDown() override { WaitFor([] { return wxTopLevelWindows.IsEmpty(); }); }

    quobe::test::FindPresetTestSource m_source;
};

TEST_F(FindPresetManagerDialogTest, ManagingShowsCloseAndChoosingShowsOkAndCancel)
{
    auto* managing = new Dialog;
    managing->SetSource(&m_source);
    managing->Create(nullptr);
    EXPECT_EQ("Find and Replace Presets", managing->GetTitle());
    EXPECT_EQ("Close", wxDynamicCast(managing->FindWindow(wxID_CANCEL), wxButton)->GetLabel());
    EXPECT_EQ(nullptr, managing->FindWindow(wxID_OK));
    EXPECT_NE(nullptr, managing->FindWindow(wxID_HELP));
    managing->Destroy();

    auto* choosing = new Dialog;
    choosing->SetSource(&m_source);
    // The mode has to be set before Create, which makes the buttons: wxID_CANCEL exists in both
    // uses and differs in its label, while wxID_OK exists in select mode alone.
    choosing->SetSelectMode(true);
    choosing->Create(nullptr);
    EXPECT_NE(nullptr, choosing->FindWindow(wxID_OK));
    EXPECT_EQ("Cancel", wxDynamicCast(choosing->FindWindow(wxID_CANCEL), wxButton)->GetLabel());
    EXPECT_TRUE(choosing->GetPanel()->GetSelectMode());
    choosing->Destroy();
}

TEST_F(FindPresetManagerDialogTest, ADoubleClickInSelectModeChoosesThePreset)
{
    Dialog dialog;
    dialog.SetSource(&m_source);
    dialog.SetSelectMode(true);
    dialog.Create(nullptr);
    ModalDriver driver({[&dialog] {
        if (!dialog.IsModal())
            return false;
        wxRichTextAdvancedFindPresetListBox* list = dialog.GetPanel()->GetPresetList();
        if (list->GetItemCount() != 2)
            return false;
        list->SetSelection(1);
        // SetSelection sends no event, so the double click is built by hand with the list as its
        // object and row 1 as its number.
        wxCommandEvent click(wxEVT_LISTBOX_DCLICK, Panel::ID_PRESET_MANAGER_PRESETS);
        click.SetInt(1);
        click.SetEventObject(list);
        list->GetEventHandler()->ProcessEvent(click);
        return true;
    }});
    EXPECT_EQ(wxID_OK, dialog.ShowModal());
    ASSERT_NE(nullptr, dialog.GetSelectedPreset());
    // Compares pointers: the dialog hands out the library's own preset, here Spaces at index 1,
    // and not a copy.
    EXPECT_EQ(m_source.m_global[0]->GetPresets()[1], dialog.GetSelectedPreset());
    EXPECT_FALSE(dialog.GetPanel()->IsModified());
}

TEST_F(FindPresetManagerDialogTest, AnEditedPresetReachesTheLibraryAndMarksThePanel)
{
    Dialog dialog;
    dialog.SetSource(&m_source);
    dialog.Create(nullptr);
    ModalDriver driver({
        [&dialog] {
            if (!dialog.IsModal() || dialog.GetPanel()->GetPresetList()->GetItemCount() != 2)
                return false;
            dialog.GetPanel()->GetPresetList()->SetSelection(0);
            // Editing opens a second modal dialog. Handled inside this step, the click would not
            // return until that dialog closed, and the next step could not reach it.
            ClickLater(dialog.GetPanel(), Panel::ID_PRESET_MANAGER_EDIT_PRESET);
            return true;
        },
        [] {
            auto* editor = FindModalDialog<wxRichTextAdvancedFindPresetDialog>();
            if (!editor)
                return false;
            editor->GetFindCtrl()->SetValue("the the");
            ClickLater(editor, wxID_OK);
            return true;
        },
        [&dialog] {
            // Both conditions are needed: the editor must have closed and its change must have
            // been taken over before the manager is dismissed.
            if (FindModalDialog<wxRichTextAdvancedFindPresetDialog>() || !dialog.GetPanel()->IsModified())
                return false;
            ClickLater(&dialog, wxID_CANCEL);
            return true;
        },
    });
    // Leaving with wxID_CANCEL does not take the edit back; the library already holds it.
    EXPECT_EQ(wxID_CANCEL, dialog.ShowModal());
    EXPECT_TRUE(driver.Finished());
    EXPECT_EQ("the the", m_source.m_global[0]->GetPresets()[0]->GetSearchText());
    EXPECT_EQ("Doubles: the the", m_source.m_global[0]->GetPresets()[0]->GetDisplayName());
    EXPECT_TRUE(dialog.GetPanel()->GetPresetList()->OnGetItem(0).Contains("Doubles"));
}

} // namespace
