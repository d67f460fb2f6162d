/*
 * Runs the saving helpers against real message and progress dialogs. A modal hook checks each
 * expected question and answers it, and cancelling is a button event sent straight to the progress
 * dialog. The files live in temporary folders, and errors are sent to stderr before any save or
 * copy that is meant to fail.
 */
#include "foundation/PathUtils.h"
#include "foundation/SafeSave.h"

#include "support/GuiTestSupport.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <wx/ffile.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/progdlg.h>
#include <wx/testing.h>

using namespace quobe::test;

namespace {

// The question box the default prompt shows, checked for its text, caption,
// buttons and icon before it is answered.
class ExpectQuestion : public wxExpectModalBase<wxMessageDialog, ExpectQuestion>
{
public:
    ExpectQuestion(int answer, const wxString& message, const wxString& caption)
        : m_answer(answer), m_message(message), m_caption(caption)
    {
    }

protected:
    // Runs in place of the modal loop: the returned id is what ShowModal() gives its caller. The
    // checks are EXPECT ones because ASSERT cannot be used in a function that returns a value.
    int OnInvoked(wxMessageDialog* dialog) const override
    {
        EXPECT_EQ(dialog->GetMessage(), m_message);
        EXPECT_EQ(dialog->GetTitle(), m_caption);
        long style = dialog->GetMessageDialogStyle();
        EXPECT_TRUE(style & wxYES_NO);
        EXPECT_TRUE(style & wxICON_QUESTION);
        return m_answer;
    }

private:
    int m_answer;
    wxString m_message;
    wxString m_caption;
};

// The failed saves below log errors; they go to stderr, never to a log window
// that would wait for a click when the program ends.
class StderrLog
{
public:
    // m_log is declared before m_previous, so it is already built when it becomes the active
    // target.
    StderrLog() : m_previous(wxLog::SetActiveTarget(&m_log)) {}
    // Must run before m_log is destroyed, or wxLog would keep a pointer to a dead target.
    ~StderrLog() { wxLog::SetActiveTarget(m_previous); }

private:
    wxLogStderr m_log;
    wxLog* m_previous;
};

void Touch(const wxString& path)
{
    wxFFile file(path, wxT("wb"));
    file.Write("x", 1);
}

} // namespace

TEST(RetryPromptWithUserInterface, DefaultPromptShowsAYesNoQuestion)
{
    // An empty prompt selects the default one. The setting outlives the test, so the earlier
    // prompt is put back at the end.
    quobe::RetryPrompt previous = quobe::SetRetryPrompt({});
    const wxString message = wxT("Sorry, could not write to /x.\nTry again?");
    bool answer = false;
    wxTEST_DIALOG(answer = quobe::AskRetry(nullptr, message, wxT("File Saving Problem")),
                  ExpectQuestion(wxID_YES, message, wxT("File Saving Problem")));
    EXPECT_TRUE(answer);
    wxTEST_DIALOG(answer = quobe::AskRetry(nullptr, message, wxT("File Saving")),
                  ExpectQuestion(wxID_NO, message, wxT("File Saving")));
    EXPECT_FALSE(answer);

    TempDir folder;
    StderrLog log;
    // The folder "missing" is never made, so the file cannot be opened for writing.
    wxString path = folder.File(wxT("missing/out.txt"));
    wxTEST_DIALOG(answer = SaveTextFileWithRetry(path, wxT("text")),
                  ExpectQuestion(wxID_NO, wxT("Could not save ") + path + wxT(".\nTry again?"),
                                 wxT("File Save Problem")));
    EXPECT_FALSE(answer);
    quobe::SetRetryPrompt(previous);
}

TEST(CopyFilesRelativeWithProgress, ShowsEachFileAndStopsWhenCancelled)
{
    TempDir source;
    TempDir target;
    wxArrayString files;
    for (const wxChar* name : {wxT("a.txt"), wxT("b.txt"), wxT("c.txt")}) {
        Touch(source.File(name));
        files.Add(source.File(name));
    }
    {
        wxProgressDialog progress(wxT("Copying"), wxT("Starting"), static_cast<int>(files.size()), nullptr,
                                  wxPD_CAN_ABORT);
        ASSERT_TRUE(CopyFilesRelative(source.Path(), files, target.File(wxT("all")), &progress));
        // The value is the file's index counted from 0: the last of three files shows 2, below the
        // maximum of 3.
        EXPECT_EQ(progress.GetValue(), 2);
        EXPECT_EQ(progress.GetMessage(), wxT("Writing c.txt"));
    }
    StderrLog log;
    wxProgressDialog progress(wxT("Copying"), wxT("Starting"), static_cast<int>(files.size()), nullptr,
                              wxPD_CAN_ABORT);
    wxWindow* cancel = progress.FindWindow(wxID_CANCEL);
    ASSERT_NE(cancel, nullptr);
    wxCommandEvent click(wxEVT_BUTTON, wxID_CANCEL);
    click.SetEventObject(cancel);
    // The event is handled before this call returns, so the dialog is already cancelled when
    // copying starts and not even a.txt may appear.
    cancel->GetEventHandler()->ProcessEvent(click);
    EXPECT_FALSE(CopyFilesRelative(source.Path(), files, target.File(wxT("cancelled")), &progress));
    EXPECT_FALSE(wxFileExists(target.File(wxT("cancelled/a.txt"))));
}
