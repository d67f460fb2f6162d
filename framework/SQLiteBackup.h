#pragma once

// Copies of SQLite databases taken through SQLite's own backup interface. A copy of the bytes of
// a database file is not a database: taken while another connection writes it can miss the
// journal that makes it whole, and copying from inside a process that has the database open
// closes a descriptor of that file and so drops the locks SQLite holds through it. The backup
// interface reads a consistent state under SQLite's locks and writes it as a new database.

#include <wx/string.h>

class wxSQLite3Database;

// Writes the open database's main schema as a new database at the target, replacing a file of
// that name. While another connection writes, the copy waits for it (up to a minute) and holds
// the state of one moment. On failure no file is left at the target.
bool tsBackupDatabase(wxSQLite3Database& source, const wxString& target);
// The same for a database file, read through a connection of its own.
bool tsBackupDatabaseFile(const wxString& source, const wxString& target);
// Whether the file starts as an SQLite 3 database does.
bool tsIsSQLiteFile(const wxString& path);

// A copy that replaces the target only once it is whole: the database is written under a staging
// name beside the target, checked, and moved over the target in one rename. A process killed at
// any moment leaves the target either as it was or as the complete new copy; what it leaves
// under the staging name is removed later by tsRemoveAbandonedStagingFiles.
bool tsReplaceWithDatabaseFileCopy(const wxString& source, const wxString& target);
// The same for a file of any kind: an SQLite file through SQLite, anything else byte by byte.
bool tsReplaceWithFileCopy(const wxString& source, const wxString& target);
// Whether the database file opens, passes SQLite's quick check and has no journal beside it
// (the sign of a write that never finished).
bool tsIsSoundDatabaseFile(const wxString& path);

// Whether another process holds one of SQLite's locks on the database file: it reads or writes
// it now, and a journal beside it belongs to a write under way. The system drops such locks when
// their process ends.
bool tsIsDatabaseInUse(const wxString& path);

// The name under which this process writes a file that is to replace the target: the target's
// name, a full stop, the process id and ".tmp", in the target's folder.
wxString tsStagingFileName(const wxString& target);
// Removes the staging files of the target (and the journals SQLite keeps beside them) that were
// left by processes that no longer run. Files of a running process are left alone.
void tsRemoveAbandonedStagingFiles(const wxString& target);
// The same for the staging files of every target in the folder whose name ends in a full stop and
// the extension: copies a killed process was making of files that never existed (a new snapshot of
// a project) have no target to be found by.
void tsRemoveAbandonedStagingFilesIn(const wxString& folder, const wxString& extension);
