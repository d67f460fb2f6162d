#include "framework/WorkingCopies.h"

#include "framework/FrameworkLinks.h"
#include "framework/SQLiteBackup.h"
#include "framework/tsProject.h"

#include <wx/app.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/wxsqlite3.h>

namespace {

wxWindow* TopWindow()
{
    // Programs without windows run on a console application object.
    wxApp* app = wxDynamicCast(wxApp::GetInstance(), wxApp);
    return app ? app->GetTopWindow() : nullptr;
}

// A journal beside a database no connection has open is the sign of a write that never
// finished: opening the database for writing rolls it back, as SQLite does on every opening.
void SettleAbandonedJournal(const wxString& database)
{
    if (!wxFileExists(database + wxT("-journal")))
        return;
    try {
        wxSQLite3Database connection;
        connection.Open(database);
        connection.ExecuteScalar("SELECT count(*) FROM sqlite_master;");
        connection.Close();
    } catch (const wxSQLite3Exception& e) {
        wxLogDebug("SettleAbandonedJournal - %s", e.GetMessage());
    }
}

// The original is replaced only by a finished copy: a failure leaves it as it was, and a kill
// leaves at most a staging file of a process that no longer runs, removed at the next opening.
bool CopyBack(const wxString& workingCopy, const wxString& original)
{
    if (!wxFileExists(workingCopy))
        return false;
    return tsReplaceWithFileCopy(workingCopy, original);
}

} // namespace

bool tsSyncWorkingCopy(tsProject* project, bool deleteWorkingCopy)
{
    if (!project)
        return true;
    const wxString workingCopy = project->GetWorkingCopyPath();
    if (project->IsReadOnly()) {
        if (!workingCopy.empty() && deleteWorkingCopy) {
            wxLogNull noMessages;
            return wxRemoveFile(workingCopy);
        }
        return true;
    }
    if (workingCopy.empty())
        return true;

    const wxString original = project->GetFilename();
    bool copied = false;
    {
        wxLogNull noMessages;
        for (;;) {
            copied = CopyBack(workingCopy, original);
            if (copied)
                break;
            const wxString retry = wxString::Format(_("Could not save %s.\nTry again?"), original);
            if (tsManagerLink::ShowMessage(retry, _("File Save Problem"), wxYES_NO | wxICON_QUESTION,
                                           TopWindow()) != wxYES)
                break;
        }
    }
    if (!copied) {
        tsManagerLink::ShowMessage(
            wxString::Format(_("Could not copy %s to %s.\nPlease manually copy it."), workingCopy, original),
            _("File Save Problem"), wxOK | wxICON_EXCLAMATION, TopWindow());
        return false;
    }
    if (deleteWorkingCopy) {
        wxLogNull noMessages;
        wxRemoveFile(workingCopy);
    }
    return true;
}

bool tsCopyWorkingCopy(const wxString& workingCopy, const wxString& target)
{
    wxLogNull noMessages;
    if (tsIsSQLiteFile(workingCopy))
        SettleAbandonedJournal(workingCopy);
    return CopyBack(workingCopy, target);
}

bool tsDeleteWorkingCopy(const wxString& workingCopy)
{
    wxLogNull noMessages;
    if (!wxRemoveFile(workingCopy))
        return false;
    for (const wxChar* suffix : {wxT("-journal"), wxT("-wal"), wxT("-shm")}) {
        if (wxFileExists(workingCopy + suffix))
            wxRemoveFile(workingCopy + suffix);
    }
    return true;
}
