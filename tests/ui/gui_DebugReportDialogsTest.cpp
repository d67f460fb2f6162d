// The crash report dialog: the files of the report listed and ticked, unticked ones left out on
// OK only, notes added as a file of their own, and the commands that open a file.
#include "ui/help/DebugReportDialogs.h"

#include "support/ModalDriver.h"

#include <gtest/gtest.h>
#include <wx/checklst.h>
#include <wx/textctrl.h>

#include <vector>

using quobe::test::ClickLater;
using quobe::test::FindModalDialog;
using quobe::test::ModalDriver;

namespace {

// Flattens the report into "name: description" lines in report order, so that a whole report can
// be compared with one list.
std::vector<wxString> Files(const wxDebugReport& report)
{
    std::vector<wxString> files;
    for (size_t i = 0; i < report.GetFilesCount(); ++i) {
        wxString name;
        wxString description;
        report.GetFile(i, &name, &description);
        files.push_back(name + wxS(": ") + description);
    }
    return files;
}

// The order matters: crash.xml becomes row 0 and log.txt row 1 of the dialog's list. A failing
// ASSERT leaves only this helper, and the calling test goes on.
void FillReport(wxDebugReport& report)
{
    ASSERT_TRUE(report.AddText(wxS("crash.xml"), wxS("<report/>"), wxS("crash context")));
    ASSERT_TRUE(report.AddText(wxS("log.txt"), wxS("the log"), wxS("program log")));
}

TEST(DebugReportDialog, ListsEveryFileTickedWithItsDescription)
{
    wxDebugReport report;
    FillReport(report);
    VantelleDebugReportDialog dialog(report);
    EXPECT_EQ(dialog.GetName(), wxS("dialog"));
    EXPECT_EQ(dialog.GetTitle(), wxString::Format(wxS("Debug report \"%s\""), report.GetReportName()));
    // A dialog that is shown gets this call from the toolkit. This one never is, so the test fills
    // the list by hand.
    dialog.TransferDataToWindow();
    wxCheckListBox* list = dialog.GetFileList();
    ASSERT_EQ(list->GetCount(), 2u);
    EXPECT_EQ(list->GetString(0), wxS("crash.xml (crash context)"));
    EXPECT_EQ(list->GetString(1), wxS("log.txt (program log)"));
    EXPECT_TRUE(list->IsChecked(0));
    EXPECT_TRUE(list->IsChecked(1));
    EXPECT_EQ(dialog.GetNotes()->GetName(), wxS("text"));
}

// Row 0 is unticked in each case, so crash.xml has to go while log.txt stays. The notes are not
// trimmed before the check for emptiness: "" adds no file, but a single blank already gives a
// notes.txt.
TEST(DebugReportDialog, UntickedFilesLeaveAndNotesOfAnyTextStay)
{
    const struct
    {
        const char* notes;
        std::vector<wxString> expected;
    } rows[] = {
        {"", {wxS("log.txt: program log")}},
        {" ", {wxS("log.txt: program log"), wxS("notes.txt: user notes")}},
        {"I was saving.", {wxS("log.txt: program log"), wxS("notes.txt: user notes")}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.notes);
        // Made anew for each row, because the transfer at the end removes files from the report
        // and adds to it.
        wxDebugReport report;
        FillReport(report);
        VantelleDebugReportDialog dialog(report);
        dialog.TransferDataToWindow();
        // Must come after TransferDataToWindow, which fills the list and ticks its rows.
        dialog.GetFileList()->Check(0, false);
        dialog.GetNotes()->SetValue(wxString::FromUTF8(row.notes));
        dialog.TransferDataFromWindow();
        EXPECT_EQ(Files(report), row.expected);
    }
}

// The second argument is the screen height, and the limit lies just above 600: 600 leaves the
// sentence about Cancel out, 601 brings it in. The start and end are compared word for word, so a
// change of wording has to be made here too.
TEST(DebugReportDialog, TheMessageMentionsCancelOnlyOnATallScreen)
{
    const wxString short_ = VantelleDebugReportDialog::MakeMessage(wxS("/tmp/report"), 600);
    const wxString tall = VantelleDebugReportDialog::MakeMessage(wxS("/tmp/report"), 601);
    EXPECT_FALSE(short_.Contains(wxS("\"Cancel\"")));
    EXPECT_TRUE(tall.Contains(wxS("To suppress this debug report completely, click \"Cancel\"")));
    EXPECT_TRUE(short_.StartsWith(wxS("Apologies - a problem has occured, and a debug report has been generated in "
                                     "the directory\n\n             \"/tmp/report\"\n\nThe report contains")));
    EXPECT_TRUE(short_.EndsWith(wxS("wish be sent.\n\nThank you and we're sorry for the inconvenience!")));
}

// Without a placeholder the path goes to the end in double quotes, which keeps "my report"
// together as one argument. With %s the path replaces it in the middle, without quotes. An empty
// command gives an empty result, so there is nothing to run.
TEST(DebugReportDialog, ATypedCommandGetsThePathQuotedOrInItsPlaceholder)
{
    EXPECT_EQ(VantelleDebugReportDialog::MakeOpenCommand(wxS("gedit"), wxS("/tmp/my report/log.txt")),
              wxS("gedit \"/tmp/my report/log.txt\""));
    EXPECT_EQ(VantelleDebugReportDialog::MakeOpenCommand(wxS("less %s --quiet"), wxS("/tmp/log.txt")),
              wxS("less /tmp/log.txt --quiet"));
    EXPECT_TRUE(VantelleDebugReportDialog::MakeOpenCommand(wxString(), wxS("/tmp/log.txt")).empty());
}

TEST(DebugReportPreview, AnEmptyReportShowsNothing)
{
    wxDebugReport report;
    bool shown = false;
    // Set up before Show(), which would otherwise hold the test inside a modal dialog. The step
    // looks for the dialog and writes down whether it was ever there.
    ModalDriver driver({[&] {
                           shown = FindModalDialog<VantelleDebugReportDialog>() != nullptr;
                           return shown;
                       }},
                       300);
    EXPECT_FALSE(VantelleDebugReportPreview().Show(report));
    EXPECT_FALSE(shown);
}

// Show() tells whether the report should be processed. OK with both files unticked empties the
// report and gives false; Cancel gives false as well but keeps both files, so only the file count
// tells these two apart.
TEST(DebugReportPreview, OKGoesOnOnlyWhileSomeFileIsLeft)
{
    const struct
    {
        bool untickAll;
        int button;
        bool expected;
        size_t filesLeft;
    } rows[] = {
        {false, wxID_OK, true, 2},
        {true, wxID_OK, false, 0},
        // Cancel leaves the report as it was, whatever was unticked.
        {true, wxID_CANCEL, false, 2},
    };
    for (const auto& row : rows) {
        wxDebugReport report;
        FillReport(report);
        ModalDriver driver({[&] {
            auto* dialog = FindModalDialog<VantelleDebugReportDialog>();
            if (!dialog)
                return false;
            // The flag sits in the loop condition, so a row that unticks nothing skips the loop
            // altogether.
            for (unsigned i = 0; row.untickAll && i < dialog->GetFileList()->GetCount(); ++i)
                dialog->GetFileList()->Check(i, false);
            // The click comes last, since OK acts on the ticks as they stand at that moment.
            ClickLater(dialog, row.button);
            return true;
        }});
        EXPECT_EQ(VantelleDebugReportPreview().Show(report), row.expected);
        EXPECT_EQ(report.GetFilesCount(), row.filesLeft);
    }
}

// The dialog is handed the text itself, so no file called log.txt has to exist. The name only
// serves as the title.
TEST(DumpPreviewDlg, ShowsTheFileReadOnlyInAFixedFont)
{
    VantelleDumpPreviewDlg dialog(nullptr, wxS("log.txt"), wxS("line one\nline two"));
    EXPECT_EQ(dialog.GetTitle(), wxS("log.txt"));
    EXPECT_EQ(dialog.GetText()->GetValue(), wxS("line one\nline two"));
    EXPECT_FALSE(dialog.GetText()->IsEditable());
    EXPECT_EQ(dialog.GetText()->GetFont().GetFamily(), wxFONTFAMILY_TELETYPE);
}

} // namespace
