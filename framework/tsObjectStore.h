#pragma once

#include <wx/arrstr.h>
#include <wx/longlong.h>
#include <wx/object.h>
#include <wx/stream.h>
#include <wx/string.h>

class wxSQLite3Database;
struct sqlite3_blob;

// Row-level access to the program's SQLite files. Two row layouts are assumed
// (the callers create the tables):
//   object rows:  Id (text, primary key), ParentId, DataType, Title (text), Data (blob)
//   keyed blobs:  Id (text, primary key), Data (blob)
// The store never opens, closes or frees its database; callers make one on the
// stack around an open database for the calls they need.
//
// Ids, parent ids, titles and payloads are always bound parameters. Table and
// column names are spliced into the statement text, so they must be plain
// identifiers ([A-Za-z_][A-Za-z0-9_]*); any other name is refused with false.
// SQLite failures are logged as "tsObjectStore::<operation> - <message>".
class tsObjectStore : public wxObject
{
public:
    tsObjectStore() = default;
    explicit tsObjectStore(wxSQLite3Database* database) : m_database(database) {}

    void SetDatabase(wxSQLite3Database* database) { m_database = database; }
    wxSQLite3Database* GetDatabase() const { return m_database; }

    bool Vacuum();

    // False without a word for a missing table; other failures are logged.
    bool HasTable(const wxString& table);

    // A payload of no bytes (data may then be null) is stored as a zero-length
    // blob, never as NULL.
    bool InsertRow(const wxString& table, const wxString& id, const wxString& parentId,
                   const wxString& dataType, const wxString& title, const void* data, size_t size);
    bool InsertRow(const wxString& table, const wxString& id, const void* data, size_t size);

    // Sets ParentId, Title and DataType, and Data only when withData is set.
    // True also when no row has the id.
    bool UpdateRow(const wxString& table, const wxString& id, const wxString& parentId,
                   const wxString& dataType, const wxString& title, const void* data, size_t size,
                   bool withData);

    // Sets one blob column of the row with the id. True also when no row has the id.
    bool WriteBlob(const wxString& table, const wxString& id, const wxString& column, const void* data,
                   size_t size);

    // rowId (when given) is set to 0, then to the rowid of the first row found.
    bool RowExists(const wxString& table, const wxString& id, wxLongLong* rowId = nullptr);
    // The row's rowid, 0 when there is none.
    wxLongLong GetRowId(const wxString& table, const wxString& id);

    bool TableContainsData(const wxString& table);

    // Appends the ids of the rows whose ParentId is parentId, in the order the
    // query yields them; the array is not cleared first.
    bool FindChildren(const wxString& table, const wxString& parentId, wxArrayString& ids);

    // False when no row has the id (nothing is run); otherwise true when at
    // least one row was deleted.
    bool DeleteDocumentObject(const wxString& table, const wxString& id);

private:
    wxSQLite3Database* m_database = nullptr;

    wxDECLARE_DYNAMIC_CLASS(tsObjectStore);
};

// A read-only stream over one blob cell, so that a record can be deserialised
// straight from the database. It holds a read open on the database: destroy it
// before the database is closed or vacuumed. Not seekable.
//
// The usual pattern: tsObjectStore::RowExists gives the rowid, then a stream
// over (table, "Data", rowid) is handed to the reader when IsOk().
class wxSQLBlobInputStream : public wxInputStream
{
public:
    // A blob that cannot be opened (no database, no such row, table or column)
    // gives a stream that is not OK; the database's message is logged.
    wxSQLBlobInputStream(wxSQLite3Database* database, const wxString& table, const wxString& column,
                         wxLongLong rowId);
    ~wxSQLBlobInputStream() override;

    wxSQLBlobInputStream(const wxSQLBlobInputStream&) = delete;
    wxSQLBlobInputStream& operator=(const wxSQLBlobInputStream&) = delete;

    wxFileOffset GetLength() const override { return m_length; }
    bool IsSeekable() const override { return false; }

protected:
    size_t OnSysRead(void* buffer, size_t size) override;
    wxFileOffset OnSysSeek(wxFileOffset, wxSeekMode) override { return wxInvalidOffset; }
    wxFileOffset OnSysTell() const override { return m_position; }

private:
    wxSQLite3Database* m_database;
    wxString m_table;
    wxString m_column;
    wxLongLong m_rowId;
    sqlite3_blob* m_blob = nullptr;
    int m_length = 0;
    int m_position = 0;
};
