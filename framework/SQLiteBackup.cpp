#include "framework/SQLiteBackup.h"

#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/log.h>
#include <wx/wxsqlite3.h>

#include <chrono>
#include <cstring>

namespace {

// As long as the wrapper waits for a locked database by default.
constexpr auto kBusyLimit = std::chrono::seconds(60);

void RemoveTargetFiles(const wxString& target)
{
    wxLogNull noMessages;
    for (const wxString& name : {target, target + "-journal", target + "-wal", target + "-shm"}) {
        if (wxFileExists(name))
            wxRemoveFile(name);
    }
}

// The wrapper retries a step that finds the source busy for as long as this answers true.
class BusyDeadline : public wxSQLite3BackupProgress
{
public:
    bool Progress(int, int) override { return std::chrono::steady_clock::now() - m_start < kBusyLimit; }

private:
    std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
};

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
