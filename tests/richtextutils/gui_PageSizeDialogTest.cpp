// The page size dialog: it lists the manager's definitions, edits go into the manager as the
// selection moves, and Add, Delete and Reset change the list and mark it modified.
#include "richtextutils/wxRichTextPageSizeDialog.h"

#include "richtextutils/wxRichTextPageSizeManager.h"
#include "support/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>

namespace {

using quobe::test::WaitFor;

// Checks the page size dialog against a manager that the fixture owns and fills with the standard
// definitions before each test. Open hands the dialog a pointer to that manager, so the tests
// change fields or call the dialog's methods and then look for the effect in the manager's
// definitions, the list and the modified flag. Edits reach the manager when another definition is
// shown or when TransferDataFromWindow runs. The last test turns to the swatch, which keeps a
// fitted bitmap between repaints.
class PageSizeDialogTest : public testing::Test
{
protected:
    PageSizeDialogTest() { m_manager.AddStandardDefinitions(); }
    // The dialog points to m_manager, which is destroyed after TearDown. Waiting for the scheduled
    // deletion makes sure that the dialog goes first.
    void TearDown() override
    {
        if (m_dialog)
            m_dialog->Destroy();
        WaitFor([] { return wxTopLevelWindows.IsEmpty(); });
    }
    wxRichTextPageSizeDialog& Open()
    {
        m_dialog = new wxRichTextPageSizeDialog(&m_manager, nullptr);
        return *m_dialog;
    }
    // Sends the update event directly and reads the answer from it. The event starts as not
    // enabled, so an id that nothing handles gives false as well.
    bool Enabled(int id)
    {
        wxUpdateUIEvent update(id);
        update.SetEventObject(m_dialog->FindWindow(id));
        m_dialog->GetEventHandler()->ProcessEvent(update);
        return update.GetEnabled();
    }

    wxRichTextPageSizeManager m_manager;
    wxRichTextPageSizeDialog* m_dialog = nullptr;
};

TEST_F(PageSizeDialogTest, TheListShowsEachSizeAndTheFirstIsShownInTheFields)
{
    wxRichTextPageSizeDialog& dialog = Open();
    EXPECT_EQ("Page Sizes", dialog.GetTitle());
    ASSERT_EQ(5u, dialog.m_listCtrl->GetCount());
    EXPECT_EQ("iPad Lo Res (768 x 1024)", dialog.m_listCtrl->GetString(0));
    EXPECT_EQ(0, dialog.GetSelection());
    EXPECT_EQ("768", dialog.m_widthCtrl->GetValue());
    EXPECT_EQ("20", dialog.m_marginCtrl->GetValue());
    EXPECT_EQ("A suitable single page size for an iPad.", dialog.m_descriptionCtrl->GetValue());
    EXPECT_TRUE(Enabled(wxRichTextPageSizeDialog::ID_DELETE));
    EXPECT_FALSE(Enabled(wxRichTextPageSizeDialog::ID_BACKGROUND)) << "no background asked for";
    EXPECT_FALSE(Enabled(wxID_HELP));
    // Neither adding the standard definitions nor opening the dialog and filling its fields counts
    // as a change.
    EXPECT_FALSE(m_manager.IsModified());
}

TEST_F(PageSizeDialogTest, EditsAreStoredWhenAnotherSizeIsShownOrOnOk)
{
    wxRichTextPageSizeDialog& dialog = Open();
    dialog.m_widthCtrl->ChangeValue("800");
    // Moving from entry 0 to entry 2 has to store the fields before it refills them. In the other
    // order the 800 would be overwritten by 1536 and lost.
    dialog.ShowDefinition(2);
    EXPECT_EQ("800", m_manager.GetDefinition(0)->m_width);
    EXPECT_TRUE(m_manager.IsModified());
    EXPECT_EQ("1536", dialog.m_widthCtrl->GetValue());
    dialog.m_descriptionCtrl->ChangeValue("Large");
    dialog.m_backgroundCheck->SetValue(true);
    // The background button follows the check box itself; nothing has been transferred to the
    // definition at this point.
    EXPECT_TRUE(Enabled(wxRichTextPageSizeDialog::ID_BACKGROUND));
    // No other entry is shown after these edits, so this transfer, which OK also makes, is what
    // stores them in entry 2.
    dialog.TransferDataFromWindow();
    EXPECT_EQ("Large", m_manager.GetDefinition(2)->m_description);
    EXPECT_TRUE(m_manager.GetDefinition(2)->m_useBackgroundImage);
    EXPECT_FALSE(m_manager.GetDefinition(2)->m_backgroundImage.IsOk()) << "the flag alone brings no image";
}

TEST_F(PageSizeDialogTest, AddRefusesANameInUseAndAppendsANewSize)
{
    wxRichTextPageSizeDialog& dialog = Open();
    wxString refusal;
    // The refusal text comes back through the optional second argument, and a refused name leaves
    // the manager unmodified.
    EXPECT_FALSE(dialog.AddDefinition("Kindle Fire Lo Res", &refusal));
    EXPECT_EQ("Sorry, this name has already been used.", refusal);
    EXPECT_FALSE(m_manager.IsModified());
    EXPECT_TRUE(dialog.AddDefinition("kindle fire lo res")) << "another letter case is another name";
    ASSERT_EQ(6u, m_manager.GetCount());
    // The new definition goes to the end, index 5 of six, and is selected at once. It starts at
    // 1000 by 1000 with an empty margin.
    EXPECT_EQ(5, dialog.GetSelection());
    EXPECT_EQ("kindle fire lo res (1000 x 1000)", dialog.m_listCtrl->GetString(5));
    EXPECT_EQ("", m_manager.GetDefinition(5)->m_margin);
    EXPECT_TRUE(m_manager.IsModified());
}

TEST_F(PageSizeDialogTest, DeletingTheLastSizeClearsTheFieldsAndResetBringsTheStandardOnesBack)
{
    wxRichTextPageSizeDialog& dialog = Open();
    // Each deletion must leave another entry selected, or the next call would return false. The
    // assertion then ends the test, so the loop cannot run for ever.
    while (m_manager.GetCount() > 0)
        ASSERT_TRUE(dialog.DeleteSelected());
    EXPECT_EQ(-1, dialog.GetSelection());
    EXPECT_EQ("", dialog.m_widthCtrl->GetValue());
    EXPECT_FALSE(Enabled(wxRichTextPageSizeDialog::ID_WIDTH));
    EXPECT_FALSE(Enabled(wxRichTextPageSizeDialog::ID_DELETE));
    EXPECT_FALSE(dialog.DeleteSelected());

    dialog.ResetDefinitions();
    ASSERT_EQ(5u, dialog.m_listCtrl->GetCount());
    EXPECT_EQ("iPad Lo Res (768 x 1024)", dialog.m_listCtrl->GetString(0)) << "standard order, not sorted";
    EXPECT_EQ("768", dialog.m_widthCtrl->GetValue());
    EXPECT_TRUE(Enabled(wxRichTextPageSizeDialog::ID_DELETE));
    EXPECT_TRUE(m_manager.IsModified());
}

// The background image is made to fit the swatch once for each size of the swatch, not at every
// repaint; one that fits already is drawn as it is.
TEST_F(PageSizeDialogTest, TheBackgroundIsFittedToTheSwatchOncePerSize)
{
    wxRichTextPageSizeDialog& dialog = Open();
    // A hidden window is not painted, so the repaints forced below would do nothing without this.
    dialog.Show();
    wxPageSizeColourSwatch* swatch = dialog.m_swatch;
    const auto blockOf = [](const wxSize& size) {
        wxImage image(size);
        image.SetRGB(wxRect(size), 200, 30, 30);
        wxImageBlock block;
        // The lambda returns a value, which rules out the ASSERT macros; EXPECT records the
        // failure and carries on.
        EXPECT_TRUE(block.MakeImageBlockFromConstImage(image, wxBITMAP_TYPE_PNG, 100));
        return block;
    };
    swatch->SetClientSize(wxSize(100, 60));
    swatch->SetImageBlock(blockOf(wxSize(400, 200)));
    const wxBitmap fitted = swatch->GetShownBitmap();
    ASSERT_TRUE(fitted.IsOk());
    // The image keeps its proportions: 400 by 200 in a 100 by 60 area gives the factors 0.25 and
    // 0.3, and the smaller one makes it 100 by 50.
    EXPECT_EQ(wxSize(100, 50), fitted.GetSize());
    for (int repaint = 0; repaint < 3; ++repaint) {
        swatch->Refresh();
        // Update paints at once instead of at the next turn of the event loop, so each pass really
        // repaints before the check.
        swatch->Update();
        // IsSameAs compares the shared data, not the pixels, so a bitmap scaled again to the same
        // look would fail here.
        EXPECT_TRUE(swatch->GetShownBitmap().IsSameAs(fitted)) << repaint;
    }

    swatch->SetClientSize(wxSize(50, 60));
    // The width now limits the fit: 50 / 400 is 0.125, which turns 400 by 200 into 50 by 25.
    EXPECT_EQ(wxSize(50, 25), swatch->GetShownBitmap().GetSize()) << "a new size, a new fit";

    swatch->SetImageBlock(blockOf(wxSize(20, 10)));
    EXPECT_EQ(wxSize(20, 10), swatch->GetShownBitmap().GetSize()) << "a small one is not enlarged";
    // An empty block must also drop the bitmap that was kept for the previous image.
    swatch->SetImageBlock(wxImageBlock());
    EXPECT_FALSE(swatch->GetShownBitmap().IsOk());
}

} // namespace
