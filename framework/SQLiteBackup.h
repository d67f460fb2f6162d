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
