#include "framework/WorkingCopies.h"

#include "framework/SQLiteBackup.h"
#include "framework/tsProject.h"
#include "framework/tsProjectManager.h"

#include <wx/app.h>
#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/wxsqlite3.h>

#include <cstring>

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

// Whether the name is what earlier versions gave a copy back of this project: up to three
// letters of its name, then a number from 1 to FFFF in capital hexadecimal digits, then ".tmp".
bool IsEarlierCopyName(const wxString& name, const wxString& prefix)
{
    wxString digits;
    if (!name.StartsWith(prefix, &digits) || !digits.EndsWith(wxT(".tmp"), &digits) || digits.empty() ||
        digits.length() > 4 || digits.find_first_not_of(wxT("0123456789ABCDEF")) != wxString::npos)
        return false;
    unsigned long number = 0;
    return digits.ToULong(&number, 16) && number >= 1 && number <= 0xFFFF;
}

bool StartsWithBytes(const wxString& path, const char* bytes, size_t length)
{
    char header[16] = {};
    wxFFile file(path, "rb");
    return file.IsOpened() && length <= sizeof header && file.Read(header, length) == length &&
           std::memcmp(header, bytes, length) == 0;
}

} // namespace

void tsRemoveAbandonedCopiesOfEarlierVersions(const wxString& project)
{
    static const char kUnmarked[8] = {};
    static const char kJournalMagic[] = {'\xd9', '\xd5', '\x05', '\xf9', '\x20', '\xa1', '\x63', '\xd7'};
    const wxFileName projectName(project);
    const wxString folder = projectName.GetPath().empty() ? wxString(wxT(".")) : projectName.GetPath();
    const wxString prefix = projectName.GetName().Left(3);
    wxLogNull noMessages;
    wxDir dir(folder);
    if (prefix.empty() || !dir.IsOpened())
        return;
    wxArrayString abandoned;
    wxString name;
    for (bool more = dir.GetFirst(&name, prefix + wxT("*.tmp"), wxDIR_FILES | wxDIR_HIDDEN); more;
         more = dir.GetNext(&name)) {
        const wxString copy = wxFileName(folder, name).GetFullPath();
        const wxString journal = copy + wxT("-journal");
        // SQLite writes its journal's header with a zero mark and sets the mark once the journal
        // is synced: either is the start of one of its journals.
        if (!IsEarlierCopyName(name, prefix) || !wxFileExists(journal) ||
            !(StartsWithBytes(journal, kJournalMagic, sizeof kJournalMagic) ||
              StartsWithBytes(journal, kUnmarked, sizeof kUnmarked)))
            continue;
        const wxULongLong size = wxFileName::GetSize(copy);
        if ((size != 0 && !tsIsSQLiteFile(copy)) || !wxFileName::IsFileReadable(copy) ||
            tsIsDatabaseInUse(copy))
            continue;
        abandoned.Add(copy);
        abandoned.Add(journal);
    }
    for (const wxString& path : abandoned)
        wxRemoveFile(path);
}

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
            if (tsProjectManager::Prompt(retry, _("File Save Problem"), wxYES_NO | wxICON_QUESTION,
                                         TopWindow()) != wxYES)
                break;
        }
    }
    if (!copied) {
        tsProjectManager::Prompt(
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
