#include "framework/SQLiteBackup.h"

#include "foundation/SafeSave.h"
#include "framework/tsLockInfo.h"

#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/wxsqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>

#include <fcntl.h>
#include <unistd.h>

namespace {

// As long as the wrapper waits for a locked database by default.
constexpr auto kBusyLimit = std::chrono::seconds(60);

void RemoveJournals(const wxString& target)
{
    wxLogNull noMessages;
    for (const wxString& name : {target + "-journal", target + "-wal", target + "-shm"}) {
        if (wxFileExists(name))
            wxRemoveFile(name);
    }
}

void RemoveTargetFiles(const wxString& target)
{
    wxLogNull noMessages;
    if (wxFileExists(target))
        wxRemoveFile(target);
    RemoveJournals(target);
}

// The wrapper retries a step that finds the source busy for as long as this answers true.
class BusyDeadline : public wxSQLite3BackupProgress
{
public:
    bool Progress(int, int) override { return std::chrono::steady_clock::now() - m_start < kBusyLimit; }

private:
    std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
};

const wxChar kStagingSuffix[] = wxT(".tmp");

// A rename is only durable once the folder that holds the name has been written out.
void SyncFolderOf(const wxString& path)
{
    const wxString folder = wxFileName(path).GetPath();
    const int descriptor = ::open(folder.empty() ? "." : static_cast<const char*>(folder.fn_str()), O_RDONLY);
    if (descriptor < 0)
        return;
    ::fsync(descriptor);
    ::close(descriptor);
}

// Moves a finished, checked staging file over the target in one step.
bool MoveIntoPlace(const wxString& staging, const wxString& target)
{
    if (std::rename(staging.fn_str(), target.fn_str()) != 0)
        return false;
    SyncFolderOf(target);
    return true;
}

// Copies through the writer to a staging name, checks the result and moves it into place; the
// staging file never outlives a failure.
template <typename Writer> bool ReplaceThroughStaging(const wxString& target, bool database, Writer write)
{
    const wxString folder = wxFileName(target).GetPath();
    if (!folder.empty() && !wxDirExists(folder))
        return false;
    tsRemoveAbandonedStagingFiles(target);
    const wxString staging = tsStagingFileName(target);
    RemoveTargetFiles(staging);
    if (write(staging) && (!database || tsIsSoundDatabaseFile(staging))) {
        // A journal left beside the old file would be played back into the new one at its next
        // opening and damage it.
        if (database)
            RemoveJournals(target);
        if (MoveIntoPlace(staging, target))
            return true;
    }
    RemoveTargetFiles(staging);
    return false;
}

} // namespace

bool tsBackupDatabase(wxSQLite3Database& source, const wxString& target)
{
    if (!source.IsOpen())
        return false;
    RemoveTargetFiles(target);
    if (wxFileExists(target))
        return false;
    try {
        // All pages in one step: the source is read under one shared lock, so the copy is the
        // state of a single moment rather than pages from before and after another's write.
        source.SetBackupRestorePageCount(-1);
        BusyDeadline deadline;
        source.Backup(&deadline, target);
        return true;
    } catch (const wxSQLite3Exception& e) {
        wxLogDebug("tsBackupDatabase - %s", e.GetMessage());
    }
    RemoveTargetFiles(target);
    return false;
}

bool tsBackupDatabaseFile(const wxString& source, const wxString& target)
{
    if (!wxFileExists(source))
        return false;
    wxSQLite3Database database;
    try {
        database.Open(source, wxEmptyString, WXSQLITE_OPEN_READONLY);
        database.SetBusyTimeout(static_cast<int>(std::chrono::milliseconds(kBusyLimit).count()));
    } catch (const wxSQLite3Exception& e) {
        wxLogDebug("tsBackupDatabaseFile - %s", e.GetMessage());
        return false;
    }
    const bool done = tsBackupDatabase(database, target);
    try {
        database.Close();
    } catch (const wxSQLite3Exception&) {
    }
    return done;
}

bool tsIsSQLiteFile(const wxString& path)
{
    static const char kMagic[] = "SQLite format 3";
    char header[sizeof kMagic] = {};
    wxLogNull noMessages;
    wxFFile file(path, "rb");
    return file.IsOpened() && file.Read(header, sizeof header) == sizeof header &&
           std::memcmp(header, kMagic, sizeof kMagic) == 0;
}

bool tsIsSoundDatabaseFile(const wxString& path)
{
    if (!tsIsSQLiteFile(path) || wxFileExists(path + wxT("-journal")))
        return false;
    wxLogNull noMessages;
    try {
        wxSQLite3Database database;
        database.Open(path, wxEmptyString, WXSQLITE_OPEN_READONLY);
        wxSQLite3ResultSet check = database.ExecuteQuery("PRAGMA quick_check;");
        bool sound = check.NextRow() && check.GetAsString(0) == wxT("ok") && !check.NextRow();
        check.Finalize();
        // A database that was created but never received its first write holds no table at all.
        sound = sound && database.ExecuteScalar("SELECT count(*) FROM sqlite_master;") > 0;
        database.Close();
        return sound;
    } catch (const wxSQLite3Exception& e) {
        wxLogDebug("tsIsSoundDatabaseFile - %s", e.GetMessage());
    }
    return false;
}

bool tsReplaceWithDatabaseFileCopy(const wxString& source, const wxString& target)
{
    return ReplaceThroughStaging(
        target, true, [&source](const wxString& staging) { return tsBackupDatabaseFile(source, staging); });
}

bool tsReplaceWithFileCopy(const wxString& source, const wxString& target)
{
    if (tsIsSQLiteFile(source))
        return tsReplaceWithDatabaseFileCopy(source, target);
    return ReplaceThroughStaging(target, false, [&source](const wxString& staging) {
        wxLogNull noMessages;
        return CopyFileChecked(source, staging, true);
    });
}

bool tsIsDatabaseInUse(const wxString& path)
{
    const int descriptor = ::open(path.fn_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    // SQLite's lock bytes: the pending and reserved bytes and the range of shared locks.
    struct flock lock = {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0x40000000;
    lock.l_len = 512;
    const bool used = ::fcntl(descriptor, F_GETLK, &lock) != 0 || lock.l_type != F_UNLCK;
    ::close(descriptor);
    return used;
}

wxString tsStagingFileName(const wxString& target)
{
    return wxString::Format(wxT("%s.%ld%s"), target, static_cast<long>(::getpid()), kStagingSuffix);
}

namespace {

// Removes the staging files in the folder (and the journals SQLite keeps beside them) whose target's
// name passes the test and whose process no longer runs.
void RemoveAbandonedStagingFilesWhere(const wxString& folderPath,
                                      const std::function<bool(const wxString&)>& isTarget)
{
    const wxString folder = folderPath.empty() ? wxString(wxT(".")) : folderPath;
    wxLogNull noMessages;
    wxDir dir(folder);
    if (!dir.IsOpened())
        return;
    wxArrayString abandoned;
    wxString name;
    for (bool more = dir.GetFirst(&name, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN); more;
         more = dir.GetNext(&name)) {
        wxString rest = name;
        for (const wxChar* sqliteSuffix : {wxT("-journal"), wxT("-wal"), wxT("-shm")}) {
            if (rest.EndsWith(sqliteSuffix, &rest))
                break;
        }
        wxString stem;
        if (!rest.EndsWith(kStagingSuffix, &stem))
            continue;
        const size_t dot = stem.rfind(wxT('.'));
        if (dot == wxString::npos || dot == 0)
            continue;
        const wxString digits = stem.Mid(dot + 1);
        long pid = 0;
        if (digits.empty() || digits.find_first_not_of(wxT("0123456789")) != wxString::npos ||
            !digits.ToLong(&pid) || pid <= 0 || !isTarget(stem.Left(dot)))
            continue;
        if (!tsIsProcessRunning(pid))
            abandoned.Add(wxFileName(folder, name).GetFullPath());
    }
    for (const wxString& path : abandoned)
        wxRemoveFile(path);
}

} // namespace

void tsRemoveAbandonedStagingFiles(const wxString& target)
{
    const wxFileName targetName(target);
    const wxString fullName = targetName.GetFullName();
    RemoveAbandonedStagingFilesWhere(targetName.GetPath(),
                                     [&fullName](const wxString& name) { return name == fullName; });
}

void tsRemoveAbandonedStagingFilesIn(const wxString& folder, const wxString& extension)
{
    const wxString ending = wxT(".") + extension;
    RemoveAbandonedStagingFilesWhere(folder, [&ending](const wxString& name) {
        return name.length() > ending.length() && name.EndsWith(ending);
    });
}
