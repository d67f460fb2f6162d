/*
 * Reads and writes rows by text id in a SQLite database that the caller owns. Reads go through the
 * wxSQLite3 wrapper, whose exceptions are turned into a logged message and false. Inserts and
 * updates instead go to the SQLite C API through RunWriteStatement, which binds the caller's text
 * and bytes without copying them, so those buffers must outlive the call. Table and column names
 * are checked before they are put into statement text. The stream at the end reads one blob cell
 * piece by piece, holding its own blob handle from construction to destruction.
 */
#include "framework/tsObjectStore.h"

#include <wx/log.h>
#include <wx/wxsqlite3.h>

#include <sqlite3.h>

#include <vector>

// The run-time class system creates objects through the default constructor, so a store made by
// class name has a null database until SetDatabase is called.
wxIMPLEMENT_DYNAMIC_CLASS(tsObjectStore, wxObject);

namespace {

// The wrapper keeps its SQLite handle protected. A pointer to the inherited
// member, named through a class that makes it public, reaches it without
// pretending that the database object is of another type.
struct DatabaseHandleAccess : wxSQLite3Database
{
    using wxSQLite3Database::GetDatabaseHandle;
};

// The handle is borrowed: it stays owned by the wrapper, must not be closed here, and is of use
// only while the database is open.
sqlite3* RawHandle(wxSQLite3Database& database)
{
    // The using-declaration adds no new member, so the pointer's type names the base class and it
    // can be applied to a plain wxSQLite3Database.
    void* (wxSQLite3Database::*getHandle)() = &DatabaseHandleAccess::GetDatabaseHandle;
    return static_cast<sqlite3*>((database.*getHandle)());
}

const char* const kNoDatabaseOpen = "No Database opened";

// The message is data, never a format.
void LogFailure(const wxString& prefix, const wxString& message)
{
    wxLogError("%s", prefix + message);
}

// Names are spliced into the statement text; only plain identifiers may be,
// so that a caller's mistake can never change what a statement does.
bool IsPlainIdentifier(const wxString& name)
{
    // An empty name would leave a gap in the statement text, so it is refused like any other bad
    // name.
    if (name.empty())
        return false;
    for (size_t i = 0; i < name.length(); ++i) {
        const wxUniChar c = name[i];
        // The ranges are spelled out in ASCII, so accented letters are refused whatever the locale
        // says about them.
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
        const bool digit = c >= '0' && c <= '9';
        // A digit may not come first: "a1" passes, while "1a" and "a-b" are refused.
        if (!letter && !(digit && i > 0))
            return false;
    }
    return true;
}

// Applied to table names through CanRun, and directly to the column name in WriteBlob. Unlike a
// missing database, a refused name is logged.
bool CheckName(const wxString& prefix, const wxString& name)
{
    if (IsPlainIdentifier(name))
        return true;
    LogFailure(prefix, "refused the table or column name \"" + name + "\"");
    return false;
}

// What every operation checks before it touches the database. Without a
// database nothing is run and nothing is logged.
bool CanRun(const wxSQLite3Database* database, const wxString& prefix, const wxString& table)
{
    // The null test comes first and short-circuits, which is what keeps a store without a database
    // silent even when the name is bad too.
    return database && CheckName(prefix, table);
}

// The wrapper reports SQLite errors by throwing; they stop here.
template <typename Work> bool CatchStorageErrors(const wxString& prefix, Work work)
{
    try {
        return work();
    } catch (const wxSQLite3Exception& e) {
        LogFailure(prefix, e.GetMessage());
        return false;
    }
}

// One statement parameter, bound without a copy: the text or bytes must stay
// alive until the statement is finalised.
struct BoundValue
{
    // Doubles as the discriminator: Bind treats a value with non-null text as text and anything
    // else as a blob.
    const char* text = nullptr; // UTF-8, zero-terminated; null for a blob
    const void* bytes = nullptr;
    size_t size = 0;
    bool missingBytes = false; // a size was given without a buffer

    // Keeps only the pointer, so the buffer must be a named local of the caller. A temporary made
    // in the argument would be gone before the statement is stepped.
    static BoundValue Text(const wxScopedCharBuffer& utf8)
    {
        BoundValue value;
        value.text = utf8.data();
        return value;
    }
    // Null data with size 0 becomes a zero-length blob at zeroByte. Null data with size 5 also
    // gets size 0, but sets missingBytes, and RunWriteStatement then refuses it before compiling
    // anything.
    static BoundValue Blob(const void* data, size_t size)
    {
        // SQLite binds a null pointer as NULL; an empty payload must stay a blob.
        static const char zeroByte = 0;
        BoundValue value;
        value.bytes = data ? data : &zeroByte;
        value.size = data ? size : 0;
        value.missingBytes = !data && size > 0;
        return value;
    }
};

// SQLITE_STATIC tells SQLite not to copy, which is why the bound memory must last until
// sqlite3_finalize. The length of -1 makes SQLite read text up to its terminating zero.
int Bind(sqlite3_stmt* statement, int index, const BoundValue& value)
{
    if (value.text)
        return sqlite3_bind_text(statement, index, value.text, -1, SQLITE_STATIC);
    return sqlite3_bind_blob64(statement, index, value.bytes, value.size, SQLITE_STATIC);
}

// A statement that keeps failing with a schema change is not retried forever.
const int kMaxCompilations = 10;

// Compiles, binds, steps once and finalises a writing statement, compiling
// again when the schema changed under it.
bool RunWriteStatement(wxSQLite3Database& database, const wxString& prefix, const wxString& sql,
                       const std::vector<BoundValue>& values)
{
    // Raw API calls bypass the wrapper's own checks, so the open state has to be tested before the
    // handle is taken.
    if (!database.IsOpen()) {
        LogFailure(prefix, kNoDatabaseOpen);
        return false;
    }
    for (const BoundValue& value : values) {
        if (value.missingBytes) {
            LogFailure(prefix, "a payload size was given without its data");
            return false;
        }
    }
    sqlite3* db = RawHandle(database);
    // Converted once outside the loop, because the same text is compiled again on every attempt.
    const wxScopedCharBuffer sqlText = sql.utf8_str();
    for (int attempt = 0; attempt < kMaxCompilations; ++attempt) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sqlText.data(), -1, &statement, nullptr) != SQLITE_OK) {
            LogFailure(prefix, wxString::FromUTF8(sqlite3_errmsg(db)));
            // Finalising a null statement does nothing, so this is correct whether or not the
            // failed compile set the pointer.
            sqlite3_finalize(statement);
            return false;
        }
        // A parameter that fails to bind (a payload beyond SQLite's limit)
        // would otherwise be stored as NULL and reported as success.
        for (size_t i = 0; i < values.size(); ++i) {
            // SQLite numbers parameters from 1, so values[0] goes to the first question mark. The
            // order of the vector must match the order of the marks in the text.
            if (Bind(statement, static_cast<int>(i + 1), values[i]) != SQLITE_OK) {
                // The message is copied out before the statement is finalised, because later calls
                // on the connection may replace it.
                const wxString message = wxString::FromUTF8(sqlite3_errmsg(db));
                sqlite3_finalize(statement);
                LogFailure(prefix, message);
                return false;
            }
        }
        // One step completes an INSERT or UPDATE. SQLITE_ROW is let through as well, since it is
        // not an error.
        const int stepResult = sqlite3_step(statement);
        wxString stepMessage;
        if (stepResult != SQLITE_DONE && stepResult != SQLITE_ROW)
            stepMessage = wxString::FromUTF8(sqlite3_errmsg(db));
        // Finalising returns the error of the last step, if there was one, so this single result
        // decides between retry, success and failure.
        const int finalResult = sqlite3_finalize(statement);
        // The low byte is the primary result code, so extended variants of the schema error are
        // retried as well. The statement is already finalised, and the next attempt compiles and
        // binds afresh.
        if ((finalResult & 0xff) == SQLITE_SCHEMA)
            continue;
        if (finalResult == SQLITE_OK)
            return true;
        LogFailure(prefix,
                   stepMessage.empty() ? wxString::FromUTF8(sqlite3_errstr(finalResult)) : stepMessage);
        return false;
    }
    // Reached when all ten attempts ended in a schema change. The text comes from the code itself,
    // not from the connection's last message.
    LogFailure(prefix, wxString::FromUTF8(sqlite3_errstr(SQLITE_SCHEMA)));
    return false;
}

} // namespace

bool tsObjectStore::Vacuum()
{
    // VACUUM takes no table name, so this needs just the null test and not CanRun.
    return m_database && CatchStorageErrors("tsObjectStore::Vacuum - ", [&] {
               m_database->ExecuteUpdate("VACUUM;");
               return true;
           });
}

bool tsObjectStore::HasTable(const wxString& table)
{
    const wxString prefix = "tsObjectStore::HasTable - ";
    if (!CanRun(m_database, prefix, table))
        return false;
    try {
        // Running the query is the test: SQLite compiles it first and reports an unknown table as
        // an error. An existing but empty table therefore counts as present.
        m_database->ExecuteQuery("SELECT RowId FROM '" + table + "';");
        return true;
    } catch (const wxSQLite3Exception& e) {
        const int code = e.GetErrorCode();
        // SQLITE_ERROR is the general code that a missing table produces, so it is taken as a
        // plain no. Codes such as busy or corrupt are logged.
        if (code != SQLITE_ERROR && code != SQLITE_NOTFOUND)
            LogFailure(prefix, e.GetMessage());
        return false;
    }
}

bool tsObjectStore::InsertRow(const wxString& table, const wxString& id, const wxString& parentId,
                              const wxString& dataType, const wxString& title, const void* data, size_t size)
{
    const wxString prefix = "tsObjectStore::InsertRow - ";
    if (!CanRun(m_database, prefix, table))
        return false;
    // These locals hold the UTF-8 text that the bound values point to, and they live until after
    // RunWriteStatement returns.
    const wxScopedCharBuffer idText = id.utf8_str();
    const wxScopedCharBuffer parentText = parentId.utf8_str();
    const wxScopedCharBuffer typeText = dataType.utf8_str();
    const wxScopedCharBuffer titleText = title.utf8_str();
    return RunWriteStatement(
        *m_database, prefix,
        "INSERT INTO " + table + "(Id, ParentId, DataType, Title, Data) VALUES(?, ?, ?, ?, ?);",
        {BoundValue::Text(idText), BoundValue::Text(parentText), BoundValue::Text(typeText),
         BoundValue::Text(titleText), BoundValue::Blob(data, size)});
}

bool tsObjectStore::InsertRow(const wxString& table, const wxString& id, const void* data, size_t size)
{
    const wxString prefix = "tsObjectStore::InsertRow - ";
    if (!CanRun(m_database, prefix, table))
        return false;
    const wxScopedCharBuffer idText = id.utf8_str();
    return RunWriteStatement(*m_database, prefix, "INSERT INTO " + table + "(Id, Data) VALUES(?, ?);",
                             {BoundValue::Text(idText), BoundValue::Blob(data, size)});
}

bool tsObjectStore::UpdateRow(const wxString& table, const wxString& id, const wxString& parentId,
                              const wxString& dataType, const wxString& title, const void* data, size_t size,
                              bool withData)
{
    const wxString prefix = "tsObjectStore::UpdateRow - ";
    if (!CanRun(m_database, prefix, table))
        return false;
    const wxScopedCharBuffer idText = id.utf8_str();
    const wxScopedCharBuffer parentText = parentId.utf8_str();
    const wxScopedCharBuffer typeText = dataType.utf8_str();
    const wxScopedCharBuffer titleText = title.utf8_str();

    wxString sql = "UPDATE " + table + " SET ParentId = ?, Title = ?, DataType = ?";
    // The order follows the SET list, with Title before DataType, and not the order of the
    // function's parameters.
    std::vector<BoundValue> values{BoundValue::Text(parentText), BoundValue::Text(titleText),
                                   BoundValue::Text(typeText)};
    // The mark and its value are added together so that positions stay aligned: Id is the fourth
    // parameter without data and the fifth with it.
    if (withData) {
        sql += ", Data = ?";
        values.push_back(BoundValue::Blob(data, size));
    }
    sql += " WHERE Id = ?;";
    values.push_back(BoundValue::Text(idText));
    return RunWriteStatement(*m_database, prefix, sql, values);
}

bool tsObjectStore::WriteBlob(const wxString& table, const wxString& id, const wxString& column,
                              const void* data, size_t size)
{
    const wxString prefix = "tsObjectStore::WriteBlob - ";
    if (!CanRun(m_database, prefix, table) || !CheckName(prefix, column))
        return false;
    const wxScopedCharBuffer idText = id.utf8_str();
    return RunWriteStatement(*m_database, prefix, "UPDATE " + table + " SET " + column + " = ? WHERE Id = ?;",
                             {BoundValue::Blob(data, size), BoundValue::Text(idText)});
}

bool tsObjectStore::RowExists(const wxString& table, const wxString& id, wxLongLong* rowId)
{
    // Cleared before any check, so the caller sees 0 on a refused name or a database error too.
    if (rowId)
        *rowId = 0;
    const wxString prefix = "tsObjectStore::RowExists - ";
    return CanRun(m_database, prefix, table) && CatchStorageErrors(prefix, [&] {
               wxSQLite3Statement statement =
                   m_database->PrepareStatement("SELECT rowid FROM " + table + " WHERE Id = ?;");
               statement.Bind(1, id);
               wxSQLite3ResultSet rows = statement.ExecuteQuery();
               // The wrapper has already stepped to the first row when ExecuteQuery returns, so
               // Eof means no match and column 0 can be read without NextRow.
               if (rows.Eof())
                   return false;
               if (rowId)
                   *rowId = rows.GetInt64(0);
               return true;
           });
}

// Drops the result of RowExists, so 0 stands for a missing row, a refused name and a database
// error alike.
wxLongLong tsObjectStore::GetRowId(const wxString& table, const wxString& id)
{
    wxLongLong rowId = 0;
    RowExists(table, id, &rowId);
    return rowId;
}

bool tsObjectStore::TableContainsData(const wxString& table)
{
    const wxString prefix = "tsObjectStore::TableContainsData - ";
    return CanRun(m_database, prefix, table) && CatchStorageErrors(prefix, [&] {
               wxSQLite3ResultSet rows = m_database->ExecuteQuery("SELECT rowid FROM '" + table + "' ;");
               // Being at the end right after the query means that the table has no rows; no row
               // has to be read.
               return !rows.Eof();
           });
}

bool tsObjectStore::FindChildren(const wxString& table, const wxString& parentId, wxArrayString& ids)
{
    const wxString prefix = "tsObjectStore::FindChildren - ";
    return CanRun(m_database, prefix, table) && CatchStorageErrors(prefix, [&] {
               wxSQLite3Statement statement =
                   m_database->PrepareStatement("SELECT Id FROM " + table + " WHERE ParentId = ?;");
               statement.Bind(1, parentId);
               wxSQLite3ResultSet rows = statement.ExecuteQuery();
               // The first NextRow yields the row the query already stands on, so none is skipped.
               // If an error is thrown midway, ids found before it remain in the array.
               while (rows.NextRow())
                   ids.Add(rows.GetString(0));
               return true;
           });
}

bool tsObjectStore::DeleteDocumentObject(const wxString& table, const wxString& id)
{
    // RowExists also checks the table name, which is what permits splicing it into the DELETE
    // below.
    return m_database && RowExists(table, id) &&
           CatchStorageErrors("tsObjectStore::DeleteDocumentObject - ", [&] {
               wxSQLite3Statement statement =
                   m_database->PrepareStatement("DELETE FROM " + table + " WHERE Id = ?;");
               statement.Bind(1, id);
               return statement.ExecuteUpdate() > 0;
           });
}

wxSQLBlobInputStream::wxSQLBlobInputStream(wxSQLite3Database* database, const wxString& table,
                                           const wxString& column, wxLongLong rowId)
    : m_database(database), m_table(table), m_column(column), m_rowId(rowId)
{
    // Nothing to read until the blob is open.
    m_lasterror = wxSTREAM_EOF;
    if (!m_database)
        return;
    if (!m_database->IsOpen()) {
        LogFailure(wxString(), kNoDatabaseOpen);
        return;
    }
    sqlite3* db = RawHandle(*m_database);
    // The names are passed to SQLite as values, not spliced into SQL.
    const sqlite3_int64 row = rowId.GetValue();
    // The 0 asks for read-only access. The handle is bound to the row as it is now: if that row is
    // changed later, SQLite expires the handle and reads fail.
    if (sqlite3_blob_open(db, "main", m_table.utf8_str(), m_column.utf8_str(), row, 0, &m_blob) !=
        SQLITE_OK) {
        LogFailure(wxString(), wxString::FromUTF8(sqlite3_errmsg(db)));
        // Closing comes after the message is fetched, and the pointer is then cleared so that the
        // destructor and OnSysRead see no blob.
        sqlite3_blob_close(m_blob);
        m_blob = nullptr;
        return;
    }
    m_length = sqlite3_blob_bytes(m_blob);
    m_position = 0;
    m_lasterror = wxSTREAM_NO_ERROR;
}

wxSQLBlobInputStream::~wxSQLBlobInputStream()
{
    if (m_blob)
        sqlite3_blob_close(m_blob);
}

size_t wxSQLBlobInputStream::OnSysRead(void* buffer, size_t size)
{
    if (!m_blob) {
        m_lasterror = wxSTREAM_EOF;
        return 0;
    }
    const int remaining = m_length - m_position;
    if (remaining <= 0) {
        m_lasterror = wxSTREAM_EOF;
        return 0;
    }
    // SQLite refuses a read past the end of a blob, so the count is cut to what is left. With
    // length 10 and position 8, a request for 4 bytes reads 2, and the next call reports the end.
    const int count = size >= static_cast<size_t>(remaining) ? remaining : static_cast<int>(size);
    if (sqlite3_blob_read(m_blob, buffer, count, m_position) != SQLITE_OK) {
        m_lasterror = wxSTREAM_EOF;
        return 0;
    }
    m_position += count;
    return count;
}
