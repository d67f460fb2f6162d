// The bulk exception dialog: only custom-checking matches are offered, all checked at first; the
// chosen library follows the library box; the options start cleared.
#include "project/wxRichTextAdvancedFindBulkExceptionDialog.h"

#include "richtextutils/wxRichTextAdvancedFindPresetLibrary.h"
#include "support/FindPresetTestSource.h"
#include "support/GuiTestSupport.h"
#include "ui/wxHtmlCheckListBox.h"

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/combobox.h>

namespace {

using quobe::test::WaitFor;
using Dialog = wxRichTextAdvancedFindBulkExceptionDialog;
using Library = wxRichTextAdvancedFindPresetLibrary;

// One collection with two libraries, so "Default Presets" is row 0 of the library box and
// "Typography" row 1.
class OneCollection : public quobe::test::FindPresetTestSource
{
public:
    OneCollection()
    {
        m_global.Add(Library("Default Presets"));
        m_global.Add(Library("Typography"));
    }
};

class FindBulkExceptionDialogTest : public testing::Test
{
protected:
    void TearDown() override
    {
        // A dialog is not gone when Destroy returns: wxWidgets deletes it later, from the event
        // loop. The wait below lets that happen, so the next test starts without a leftover
        // window.
        if (m_dialog)
            m_dialog->Destroy();
        WaitFor([] { return wxTopLevelWindows.IsEmpty(); });
    }
    Dialog& Open(Library* chosen)
    {
        // These four are gone once Open returns, while the tests still read messages afterwards,
        // so they rely on the dialog holding copies.
        const ebEpubError error(ebEpubError::Error, "Missing cover");
        const ebEpubError first(ebEpubError::Custom, "Doubles: the the");
        const ebEpubError tip(ebEpubError::Tip, "Consider a table of contents");
        const ebEpubError second(ebEpubError::Custom, "Doubles: had had");
        m_dialog = new Dialog;
        m_dialog->SetSource(&m_source);
        m_dialog->SetLibrary(chosen);
        // The kinds are mixed on purpose: the custom messages stand at 1 and 3 here, and become 0
        // and 1 once the others are left out.
        m_dialog->SetMessages({&error, &first, &tip, &second});
        // Source, library and messages are set before the controls exist; the transfer then fills
        // the controls. The dialog is never run modally, so the test keeps control.
        m_dialog->Create(nullptr);
        m_dialog->TransferDataToWindow();
        return *m_dialog;
    }
    template <typename T> T* Control(int id) const { return wxDynamicCast(m_dialog->FindWindow(id), T); }
    void Click(int id)
    {
        // The event goes straight to the dialog's handler, which has finished when Click returns.
        wxCommandEvent click(wxEVT_BUTTON, id);
        m_dialog->GetEventHandler()->ProcessEvent(click);
    }

    Dialog* m_dialog = nullptr;
    OneCollection m_source;
};

TEST_F(FindBulkExceptionDialogTest, OnlyCustomMatchesAreOfferedAllCheckedAndPositionsReferToThem)
{
    Dialog& dialog = Open(m_source.m_global[1]);
    EXPECT_EQ("Add Exceptions", dialog.GetTitle());
    ASSERT_EQ(2u, dialog.GetMessageCount());
    // Position 1 of the offered matches is the fourth message passed to the dialog.
    EXPECT_EQ("Doubles: had had", dialog.GetMessage(1).GetText());
    auto* list = Control<wxHtmlCheckListBox>(Dialog::ID_BULK_EXCEPTION_MATCHES);
    ASSERT_EQ(2u, list->GetItemCount());
    EXPECT_EQ("Doubles: had had", list->GetItemLabel(1));
    EXPECT_EQ((std::vector<size_t>{0, 1}), dialog.GetCheckedIndices());
    list->Check(0u, false);
    // Only 1 is left, which is a position among the two offered matches, not among the four
    // messages.
    EXPECT_EQ((std::vector<size_t>{1}), dialog.GetCheckedIndices());
    Click(Dialog::ID_BULK_EXCEPTION_CLEAR_ALL);
    EXPECT_TRUE(dialog.GetCheckedIndices().empty());
    Click(Dialog::ID_BULK_EXCEPTION_CHECK_ALL);
    EXPECT_EQ((std::vector<size_t>{0, 1}), dialog.GetCheckedIndices());

    EXPECT_FALSE(Control<wxCheckBox>(Dialog::ID_BULK_EXCEPTION_MATCH_CASE)->GetValue());
    EXPECT_FALSE(Control<wxCheckBox>(Dialog::ID_BULK_EXCEPTION_WHOLE_PARAGRAPH)->GetValue());
    Control<wxCheckBox>(Dialog::ID_BULK_EXCEPTION_WHOLE_PARAGRAPH)->SetValue(true);
    // The getters below are read after this transfer, which carries the state of the boxes into
    // the dialog.
    dialog.TransferDataFromWindow();
    EXPECT_TRUE(dialog.GetWholeParagraph());
    EXPECT_FALSE(dialog.GetMatchCase());
}

TEST_F(FindBulkExceptionDialogTest, TheChosenLibraryFollowsTheBoxAndFallsBackToTheFirst)
{
    // This library is in no collection of the source, so the dialog has to fall back to row 0.
    Library stranger("Not in the source");
    Dialog& dialog = Open(&stranger);
    auto* box = Control<wxComboBox>(Dialog::ID_BULK_EXCEPTION_LIBRARY);
    EXPECT_EQ("Global/Default Presets", box->GetStringSelection());
    EXPECT_EQ(m_source.m_global[0], dialog.GetLibrary());

    // SetSelection sends no event in wxWidgets, so the one a user's choice would cause is built by
    // hand, with the row as its number.
    box->SetSelection(1);
    wxCommandEvent chosen(wxEVT_COMBOBOX, Dialog::ID_BULK_EXCEPTION_LIBRARY);
    chosen.SetInt(1);
    box->GetEventHandler()->ProcessEvent(chosen);
    EXPECT_EQ(m_source.m_global[1], dialog.GetLibrary());
    // Open overwrites m_dialog, and TearDown destroys only the last dialog. The first would
    // otherwise stay in the window list that TearDown waits to see empty.
    m_dialog->Destroy();

    Open(m_source.m_global[1]);
    EXPECT_EQ("Global/Typography", Control<wxComboBox>(Dialog::ID_BULK_EXCEPTION_LIBRARY)->GetStringSelection());
    // With no library left to fall back to, the next transfer must give null instead of keeping
    // the pointer to Typography.
    m_source.m_global.Clear();
    m_dialog->TransferDataToWindow();
    EXPECT_EQ(nullptr, m_dialog->GetLibrary());
}

} // namespace
