/*
 * Runs the tip dialog on small zip archives written to a temporary folder, so that its browsing
 * history, check boxes and width can be compared with known tips. Each test scans its archives
 * into collections, copies them into a provider and opens the dialog on that provider, which is
 * declared first so that it outlives the dialog. The dialog is driven by direct calls rather than
 * by a modal loop, and the results are read from its history and its child windows.
 */
#include "support/TestSupport.h"
#include "ui/wxHtmlTipDialog.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/filesys.h>
#include <wx/fs_arc.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

namespace {

wxString WriteTips(const wxString& path, int count)
{
    wxFFileOutputStream file(path);
    wxZipOutputStream zip(file);
    for (int i = 0; i < count; ++i) {
        zip.PutNextEntry(wxString::Format(wxT("tip%d.htm"), i));
        const std::string text = "<p>tip number " + std::to_string(i) + "</p>";
        zip.Write(text.data(), text.size());
    }
    // Writes the zip directory that a reader needs to find the entries, so it has to follow the
    // last Write.
    zip.Close();
    return path;
}

int CheckBoxes(wxWindow* dialog)
{
    int count = 0;
    for (wxWindow* child : dialog->GetChildren())
        count += wxDynamicCast(child, wxCheckBox) ? 1 : 0;
    return count;
}

class HtmlTipDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Handlers are registered for the whole process while SetUp runs before each test, so the
        // flag keeps it to one registration.
        static bool added = false;
        if (!added) {
            wxFileSystem::AddHandler(new wxArchiveFSHandler);
            added = true;
        }
    }

    wxHtmlTipFile Collection(int id, int count, const wxString& label = wxString())
    {
        // The archive is named after the id, so two collections in one test need different ids or
        // the second overwrites the first.
        wxHtmlTipFile file(id, WriteTips(m_folder.File(wxString::Format(wxT("tips%d.htb"), id)), count));
        file.ScanArchive();
        file.m_label = label;
        return file;
    }

    quobe::test::TempDir m_folder;
};

TEST_F(HtmlTipDialogTest, PreviousAndNextWalkTheTipsSeenBeforeDrawingNewOnes)
{
    wxHtmlTipProvider provider;
    provider.AddFile(Collection(1, 5, wxT("Technical tips")));
    wxHtmlTipDialog dialog(&provider, nullptr, qbID_TIP_DIALOG, wxT("Tip"));
    // It opens with a tip; a single collection gets no check box of its own.
    ASSERT_EQ(1u, dialog.GetHistory().size());
    EXPECT_EQ(1, CheckBoxes(&dialog));
    dialog.NextTip();
    dialog.NextTip();
    ASSERT_EQ(3u, dialog.GetHistory().size());
    const wxArrayString seen = dialog.GetHistory();
    // Goes from position 2 to 1 and back to 2; the history must stay at three entries, since the
    // step forward only revisits one.
    dialog.PreviousTip();
    EXPECT_EQ(1, dialog.GetHistoryPosition());
    dialog.NextTip();
    EXPECT_EQ(2, dialog.GetHistoryPosition());
    EXPECT_EQ(3u, dialog.GetHistory().size());
    EXPECT_EQ(seen, dialog.GetHistory());
    const wxString shown = dialog.GetHtmlWindow()->ToText();
    EXPECT_NE(wxNOT_FOUND, shown.Find(wxT("tip number"))) << shown;
    dialog.NextTip();
    EXPECT_EQ(4u, dialog.GetHistory().size());
    // Three steps lead from position 3 to 0, and the two extra ones must stay there.
    dialog.PreviousTip();
    dialog.PreviousTip();
    dialog.PreviousTip();
    dialog.PreviousTip();
    dialog.PreviousTip();
    EXPECT_EQ(0, dialog.GetHistoryPosition());
}

TEST_F(HtmlTipDialogTest, CollectionsGetCheckBoxesAndNoneEnabledShowsNothingNew)
{
    wxHtmlTipProvider provider;
    provider.AddFile(Collection(1, 2, wxT("Technical tips")));
    provider.AddFile(Collection(2, 2, wxT("Writing recipes")));
    provider.AddFile(Collection(3, 2));
    wxHtmlTipDialog dialog(&provider, nullptr, qbID_TIP_DIALOG, wxT("Tip"));
    // One box belongs to the dialog itself and two to the labelled collections; the collection
    // without a label adds none.
    EXPECT_EQ(3, CheckBoxes(&dialog));
    EXPECT_EQ(1u, dialog.GetHistory().size());
    for (size_t i = 0; i < provider.GetCount(); ++i)
        provider.GetFile(i).m_enabled = false;
    dialog.NextTip();
    EXPECT_EQ(1u, dialog.GetHistory().size());
}

TEST_F(HtmlTipDialogTest, ARowOfManyCollectionsWidensTheDialogRatherThanSqueezeItsButtons)
{
    wxHtmlTipProvider provider;
    provider.AddFile(Collection(3, 2, wxT("Technical tips")));
    provider.AddFile(Collection(1, 2, wxT("Writing recipes")));
    provider.AddFile(Collection(2, 2, wxT("Wit and wisdom")));
    // 300 pixels are too narrow for this row, so the dialog has to grow past the size asked for.
    wxHtmlTipDialog dialog(&provider, nullptr, qbID_TIP_DIALOG, wxT("Tip"), wxDefaultPosition, wxSize(300, 300));
    EXPECT_EQ(4, CheckBoxes(&dialog));
    for (wxWindow* child : dialog.GetChildren()) {
        if (auto* button = wxDynamicCast(child, wxButton)) {
            EXPECT_GE(button->GetSize().x, button->GetBestSize().x) << button->GetLabel();
            EXPECT_LE(button->GetRect().GetRight(), dialog.GetClientSize().x) << button->GetLabel();
        }
    }
    EXPECT_GE(dialog.GetClientSize().x, dialog.GetSizer()->GetMinSize().x);
}

} // namespace
