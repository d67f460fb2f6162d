/*
 * Keeps a project in one SQLite database: a row per stored document, one each for the index, the
 * memo and the project variables, and twin tables for auto-saved copies. Row writes check
 * CanWrite, and a project save, auto-save or recovery runs in one Transaction that is kept whole
 * or not at all; m_inTransaction tells nested steps that an outer one is running. OpenProjectFile
 * checks the file and offers recovery before it reads the index, and SaveProject restores the
 * marks in memory when it fails. The handler at the end brings projects back after a crash,
 * including those edited in a working copy.
 */
#include "framework/tsProjectSQLStorage.h"

#include "framework/FrameworkText.h"
#include "framework/SQLiteBackup.h"
#include "framework/WorkingCopies.h"
#include "framework/tsAutoSaveRegistry.h"
#include "framework/tsCustomObject.h"
#include "framework/tsDocument.h"
#include "framework/tsLockInfo.h"
#include "framework/tsModule.h"
#include "framework/tsObjectStore.h"
#include "framework/tsProject.h"
#include "framework/tsProjectManager.h"
#include "framework/tsProjectTemplate.h"
#include "framework/tsRootDocument.h"
#include "framework/tsThumbnailBundle.h"
#include "framework/tsView.h"

#include "foundation/PathUtils.h"
#include "foundation/SafeSave.h"

#include <wx/app.h>
#include <wx/datetime.h>
#include <wx/ffile.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/statusbr.h>
#include <wx/utils.h>
#include <wx/wxsqlite3.h>

#include <sqlite3.h>

#include <cstring>
#include <functional>
#include <vector>

wxIMPLEMENT_DYNAMIC_CLASS(tsProjectSQLStorage, tsProjectStorage);
wxIMPLEMENT_DYNAMIC_CLASS(tsProjectSQLStorageHandler, tsProjectStorageHandler);

namespace {

const wxString kObjects = wxT("ProjectObjects");
const wxString kObjectsAutoSave = wxT("ProjectObjectsAutoSave");
const wxString kIndex = wxT("ProjectIndex");
const wxString kIndexAutoSave = wxT("ProjectIndexAutoSave");
const wxString kVariables = wxT("ProjectVariables");
const wxString kIndexId = wxT("index");
const wxString kMemoId = wxT("memo");
// JoinList puts this between ids without escaping, so an id that contained it would come back from
// SplitList as two.
const wxChar kListSeparator = wxT('|');

// InitialiseDatabase runs these in turn and then CreateVariablesStatement. The column lists have
// to agree with kProjectTables, since HasProjectSchema refuses a file that differs in a name or in
// the order.
const char* const kCreateObjectTables[] = {
    "CREATE TABLE ProjectObjects (  Id TEXT PRIMARY KEY,  ParentId TEXT,  DataType TEXT,  Title TEXT,  "
    "Data BLOB,  Thumbnail BLOB   );",
    "CREATE TABLE ProjectObjectsAutoSave (  Id TEXT PRIMARY KEY,  ParentId TEXT,  DataType TEXT,  Title "
    "TEXT,  Data BLOB,  Thumbnail BLOB   );",
    "CREATE TABLE ProjectIndex (  Id TEXT PRIMARY KEY,  ParentId TEXT,  DataType TEXT,  Title TEXT,  Data "
    "BLOB   );",
    "CREATE TABLE ProjectIndexAutoSave (  Id TEXT PRIMARY KEY,  ParentId TEXT,  DataType TEXT,  Title "
    "TEXT,  Data BLOB   );",
};

// The five tables of the format with their columns in order; recovery copies rows between a
// table and its auto-save twin by position, so the order matters as much as the names.
struct ProjectTable
{
    const wxChar* name;
    const wxChar* columns;
};

const ProjectTable kProjectTables[] = {
    {wxT("ProjectObjects"), wxT("Id ParentId DataType Title Data Thumbnail")},
    {wxT("ProjectObjectsAutoSave"), wxT("Id ParentId DataType Title Data Thumbnail")},
    {wxT("ProjectIndex"), wxT("Id ParentId DataType Title Data")},
    {wxT("ProjectIndexAutoSave"), wxT("Id ParentId DataType Title Data")},
    {wxT("ProjectVariables"), wxT("Id DbFormatVersion HasAutoSave LastSaveTime LastAutoSaveTime "
                                  "AutoSaveAddedObjects AutoSaveDeletedObjects")},
};

// A rollback journal beside the file that no program holds is the mark of a write that never
// finished: SQLite deletes the journal when a transaction ends. Until SQLite has synced it, its
// header is left blank and the database itself is untouched, so nothing is played back; the save
// was still cut short, and the writer's changes with it. While another program holds the database,
// the journal is that program's save under way.
bool HasUnfinishedJournal(const wxString& database)
{
    return wxFileExists(database + wxT("-journal")) && !tsIsDatabaseInUse(database);
}

// The same statement serves a new file and SaveMetaData, which adds the table when it is missing.
// SaveMetaData inserts by position, so 'Current' and its six values have to follow this column
// order.
wxString CreateVariablesStatement()
{
    static const char* const parts[] = {
        "Id TEXT PRIMARY KEY,",        "DbFormatVersion DOUBLE,",
        "HasAutoSave INTEGER,",        "LastSaveTime TEXT,",
        "LastAutoSaveTime TEXT,",      "AutoSaveAddedObjects TEXT,",
        "AutoSaveDeletedObjects TEXT", ");",
    };
    wxString statement = wxT("CREATE TABLE ProjectVariables (");
    for (const char* part : parts)
        statement << wxString(wxT(' '), 61) << part;
    return statement;
}

void LogStorageError(const wxString& operation, const wxString& message)
{
    // The text is passed as an argument and not as the format, so a percent sign in a path or an
    // SQL message is not taken for a format code.
    wxLogError("%s", wxT("tsProjectSQLStorage::") + operation + wxT(" - ") + message);
}

// The wrapper reports SQLite errors by throwing; they stop here, logged with the operation's name.
bool Guarded(const wxString& operation, const std::function<bool()>& work)
{
    // Only the wrapper's own exception is caught; others pass through. False therefore means
    // either that the work returned false or that SQLite failed, and only the second leaves a line
    // in the log here.
    try {
        return work();
    } catch (const wxSQLite3Exception& e) {
        LogStorageError(operation, e.GetMessage());
        return false;
    }
}

wxWindow* TopWindow()
{
    wxApp* app = wxDynamicCast(wxApp::GetInstance(), wxApp);
    return app ? app->GetTopWindow() : nullptr;
}

// The busy cursor needs a display; batch runs and tests have none.
class OptionalBusyCursor
{
public:
    OptionalBusyCursor()
    {
        if (wxDynamicCast(wxApp::GetInstance(), wxApp))
            m_cursor = std::make_unique<wxBusyCursor>();
    }

private:
    std::unique_ptr<wxBusyCursor> m_cursor;
};

wxString IdText(long id)
{
    return wxString::Format(wxT("%ld"), id);
}

wxString DocumentIdText(const tsDocument* document)
{
    return IdText(document->GetId());
}

wxString ParentIdText(const tsDocument* document)
{
    const tsDocument* parent = document->GetParent();
    return parent ? DocumentIdText(parent) : wxString();
}

wxString NowText()
{
    return wxDateTime::Now().Format(wxT("%c"));
}

// An empty column means no ids; '12|15' gives the two ids 12 and 15, and JoinList builds the same
// text from them.
wxArrayString SplitList(const wxString& text)
{
    wxArrayString items;
    if (text.empty())
        return items;
    // No escape character: the separator is put between ids without escaping.
    return wxSplit(text, kListSeparator, wxT('\0'));
}

wxString JoinList(const wxArrayString& items)
{
    wxString text;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i > 0)
            text << kListSeparator;
        text << items[i];
    }
    return text;
}

// Yes means going on without the item, so the file keeps whatever it held for it before; with
// another answer the caller reports its own write as failed.
int AskSaveProblem(const wxString& what)
{
    const wxString message =
        wxString::Format(
            _("Could not save %s.\nIgnore the error and continue? Pressing Yes may result in data "
              "loss."),
            what) +
        wxT("\n") + _("You may be able to fix the project by compacting it.");
    return tsProjectManager::Prompt(message, _("File Save Problem"), wxYES_NO | wxICON_QUESTION, TopWindow());
}

// Only documents with data of their own are recorded as added or deleted.
bool MarksApply(const tsProject* project, const tsDocument* document)
{
    return project && document && document->OwnsFile() && document->HasStoredContent();
}

wxString AskSavePathWithDialog(const wxString& title, const wxString& path, const wxString& filter)
{
    const wxFileName file(path);
    wxFileDialog dialog(TopWindow(), title, file.GetPath(), file.GetFullName(), filter,
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT, wxDefaultPosition, wxDefaultSize, wxT("filedlg"));
    return dialog.ShowModal() == wxID_OK ? dialog.GetPath() : wxString();
}

// Null means the file dialog; AskSavePath decides at each call. An empty path from either counts
// as a cancel.
tsProjectSQLStorage::SavePathFunction g_savePathFunction = nullptr;

wxString AskSavePath(const wxString& title, const wxString& path, const wxString& filter)
{
    return (g_savePathFunction ? g_savePathFunction : AskSavePathWithDialog)(title, path, filter);
}

// Whether the project's file is still this program's to write: another program may have broken its
// lock meanwhile.
bool MayWriteOver(tsProject* project, bool ask)
{
    tsProjectManager* manager = tsProjectManager::Get();
    return !manager || manager->ConfirmLockBeforeSave(project, ask);
}

wxFrame* StatusFrame()
{
    tsProjectManager* manager = tsProjectManager::Get();
    wxFrame* frame = manager ? manager->GetMainFrame() : nullptr;
    return frame && frame->GetStatusBar() ? frame : nullptr;
}

// What a user is told of a failed save: the cause in plain words, read from the storage's own
// reports (SQLite's code names or its own texts for them), which go to the debug log in full.
wxString SaveFailureCause(const wxArrayString& reports)
{
    const struct
    {
        int code;
        const char* cause;
    } causes[] = {
        {SQLITE_FULL, wxTRANSLATE("The disk is full.")},
        {SQLITE_READONLY, wxTRANSLATE("The project file cannot be written to.")},
        {SQLITE_PERM, wxTRANSLATE("The project file cannot be written to.")},
        {SQLITE_CANTOPEN, wxTRANSLATE("The project file cannot be written to.")},
        {SQLITE_IOERR, wxTRANSLATE("The disk could not be written to.")},
        {SQLITE_BUSY, wxTRANSLATE("Another program is using the project file.")},
        {SQLITE_LOCKED, wxTRANSLATE("Another program is using the project file.")},
        {SQLITE_CORRUPT, wxTRANSLATE("The project file is damaged.")},
        {SQLITE_NOTADB, wxTRANSLATE("The project file is damaged.")},
    };
    // Reports are taken in the order they came, and the first that matches a listed code decides.
    // A wrapper message such as 'SQLITE_FULL[13]: database or disk is full' contains '[13]: ' and
    // gives the disk-full sentence; the text from sqlite3_errstr catches reports that carry no
    // number.
    for (const wxString& report : reports) {
        for (const auto& cause : causes) {
            const wxString name = wxString::Format(wxT("[%d]: "), cause.code);
            if (report.Contains(name) || report.Contains(wxString::FromUTF8(sqlite3_errstr(cause.code))))
                return wxGetTranslation(cause.cause);
        }
    }
    // The database's own words, without the names of the code that passed them on.
    for (const wxString& report : reports) {
        // 'Operation - NAME[1]: no such table' is cut after ']: ' and leaves 'no such table'; a
        // report without a code is cut after ' - '. Both marks are three characters long, hence
        // the 3. If nothing remains, the next report is tried.
        wxString words = report;
        const size_t code = words.find(wxT("]: "));
        const size_t from = words.find(wxT(" - "));
        if (code != wxString::npos)
            words = words.Mid(code + 3);
        else if (from != wxString::npos)
            words = words.Mid(from + 3);
        if (!words.empty())
            return wxString::Format(_("The database reported: %s."), TextForMessage(words));
    }
    return _("The database reported an error.");
}

// Holds back the storage's error reports while a save runs. A save that fails is reported once,
// in words a user can act on; one that succeeds passes them on as they came.
class SaveFailureReport : public wxLog
{
public:
    // SetActiveTarget returns the target it replaces, which is kept to be put back and to receive
    // what passes through. Such objects have to be destroyed in the reverse order of their
    // creation, or an old target would be put back over a newer one.
    SaveFailureReport() { m_previous = wxLog::SetActiveTarget(this); }
    ~SaveFailureReport() override
    {
        // The former target goes back first, so that the lines passed on and the message box below
        // are not caught here again.
        wxLog::SetActiveTarget(m_previous);
        for (const Held& held : m_held) {
            // After a failure the held lines drop to debug level, because the box below tells the
            // user; after a success they are handed on with their own level.
            if (m_failed)
                wxLogDebug("%s", held.text);
            else if (m_previous)
                m_previous->LogTextAtLevel(held.level, held.text);
        }
        // Told in a box of the program's own name, as every other message of a project is.
        if (m_failed) {
            tsProjectManager::Prompt(
                wxString::Format(_("Could not save %s."), m_name) + wxT("\n") + SaveFailureCause(Texts()) +
                    wxT("\n") +
                    _("Nothing of this save was written: the project file is as it was last saved, "
                      "and your changes are still here. Save again once the cause is mended."),
                tsProjectManager::AppDisplayName(), wxOK | wxICON_ERROR, TopWindow());
        }
    }

    SaveFailureReport(const SaveFailureReport&) = delete;
    SaveFailureReport& operator=(const SaveFailureReport&) = delete;

    // Only notes the failure; the destructor tells it. SaveProject creates the report ahead of its
    // transaction, so the box opens after the transaction has ended, and the file is not kept
    // locked while the user reads.
    void Failed(const wxString& name)
    {
        m_failed = true;
        m_name = TextForMessage(name);
    }

protected:
    void DoLogRecord(wxLogLevel level, const wxString& text, const wxLogRecordInfo& info) override
    {
        // wxLog numbers its levels from the gravest up: fatal errors, errors and warnings are
        // held, while messages, information and debug lines go straight to the former target.
        if (level <= wxLOG_Warning) {
            m_held.push_back({level, text});
            return;
        }
        if (m_previous)
            m_previous->LogTextAtLevel(level, text);
        (void)info;
    }

private:
    struct Held
    {
        wxLogLevel level;
        wxString text;
    };

    wxArrayString Texts() const
    {
        wxArrayString texts;
        for (const Held& held : m_held)
            texts.Add(held.text);
        return texts;
    }

    wxLog* m_previous = nullptr;
    std::vector<Held> m_held;
    bool m_failed = false;
    wxString m_name;
};

} // namespace

// One transaction over a whole step. Nested steps (a document saved during a project save) join
// the outer transaction; only the outermost commits. Without Commit the transaction rolls back.
class tsProjectSQLStorage::Transaction
{
public:
    // m_active says that the step may write; m_owns says that this object started the transaction
    // and has to end it. A nested object is active without owning, and one on a closed database is
    // neither.
    Transaction(tsProjectSQLStorage& storage, const wxString& operation)
        : m_storage(storage), m_operation(operation)
    {
        wxSQLite3Database* database = storage.m_database.get();
        if (!database || !database->IsOpen())
            return;
        if (storage.m_inTransaction) {
            m_active = true;
            return;
        }
        m_active = Guarded(operation, [&]() {
            // IMMEDIATE takes the write lock at once, so a database that another program is
            // writing makes the step fail here, before anything was changed, and not half-way
            // through.
            database->Begin(WXSQLITE_TRANSACTION_IMMEDIATE);
            return true;
        });
        m_owns = m_active;
        storage.m_inTransaction = m_owns;
    }
    // Leaving the scope without a commit undoes the work; after a successful Commit this does
    // nothing, because m_owns is false by then.
    ~Transaction() { Rollback(); }

    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    bool IsActive() const { return m_active; }

    // When the commit fails, m_owns stays set, so that a following Rollback or the destructor
    // still ends the transaction.
    bool Commit()
    {
        if (!m_active)
            return false;
        // A nested step has nothing to commit; it succeeds as long as the outer transaction still
        // stands. If SQLite has rolled that back, CanWrite is false and the failure passes up to
        // the outermost step.
        if (!m_owns)
            return m_storage.CanWrite();
        wxSQLite3Database* database = m_storage.m_database.get();
        bool committed = false;
        // Autocommit being on means that SQLite itself has already ended the transaction, as it
        // may after a full disk or an I/O error. A commit would then have nothing to write, so the
        // loss is reported instead.
        if (database->GetAutoCommit()) {
            LogStorageError(m_operation, _("the transaction was ended by the database; nothing was saved"));
        } else {
            committed = Guarded(m_operation, [&]() {
                database->Commit();
                return true;
            });
        }
        if (!committed)
            return false;
        m_owns = false;
        m_storage.m_inTransaction = false;
        return true;
    }

    // Does nothing for a nested object: undoing the work is left to the outermost step, which
    // learns of a nested failure through return values or through CanWrite.
    void Rollback()
    {
        if (!m_owns)
            return;
        wxSQLite3Database* database = m_storage.m_database.get();
        // The database may have been closed, or SQLite may have rolled back on its own. Neither
        // leaves anything to undo, but the flags are still cleared so that the next step can begin
        // a transaction.
        if (database && database->IsOpen() && !database->GetAutoCommit()) {
            Guarded(m_operation, [&]() {
                database->Rollback();
                return true;
            });
        }
        m_owns = false;
        m_storage.m_inTransaction = false;
    }

private:
    tsProjectSQLStorage& m_storage;
    wxString m_operation;
    bool m_active = false;
    bool m_owns = false;
};

// What a save changes in memory besides the file: the documents' and project's modified marks and
// the added and deleted lists. A save that is rolled back puts them back, so that the next save
// writes again everything this one failed to keep.
class tsProjectSQLStorage::ProjectStateSnapshot
{
public:
    // Take the snapshot before the first write of a save: the lists and the modified documents are
    // copied as they stand now, and a later call would miss documents already marked as saved. The
    // document pointers are not owned, so the documents must outlive the snapshot.
    ProjectStateSnapshot(tsProjectSQLStorage& storage, tsProject* project)
        : m_storage(storage), m_project(project), m_variables(storage.m_variables),
          m_indexModified(project->IsIndexModified()), m_documentsModified(project->AreDocumentsModified()),
          m_added(project->GetAddedObjects()), m_deleted(project->GetDeletedObjects())
    {
        project->GetModifiedDocuments(m_modifiedDocuments, false);
    }

    void Restore()
    {
        m_storage.m_variables = m_variables;
        for (tsDocument* document : m_modifiedDocuments)
            document->SetModified(true);
        // Both lists are emptied and refilled from the copies, since the save may have changed
        // them: SaveIndexAndMemo purges the deleted ids and clears the added ones.
        m_project->ClearAddedObjects();
        for (const wxString& id : m_added)
            m_project->AddAddedObject(id);
        m_project->ClearDeletedObjects();
        for (const wxString& id : m_deleted)
            m_project->AddDeletedObject(id);
        // The project's own marks come last, so that they end up as they were, whatever the calls
        // above did to them.
        m_project->SetModified(m_indexModified, false);
        m_project->SetDocumentsModified(m_documentsModified, false);
    }

private:
    tsProjectSQLStorage& m_storage;
    tsProject* m_project;
    tsProjectVariables m_variables;
    bool m_indexModified;
    bool m_documentsModified;
    wxArrayString m_added;
    wxArrayString m_deleted;
    tsDocumentList m_modifiedDocuments;
};

tsProjectSQLStorage::tsProjectSQLStorage() = default;

tsProjectSQLStorage::~tsProjectSQLStorage()
{
    CloseDatabase();
}

void tsProjectSQLStorage::SetSavePathFunction(SavePathFunction function)
{
    g_savePathFunction = function;
}

bool tsProjectSQLStorage::IsOpen() const
{
    return m_database && m_database->IsOpen();
}

// Can be called more than once. The object is dropped even when Close fails, and m_inTransaction
// is cleared because a transaction does not outlive its connection; a Transaction object still
// alive then finds no database and only resets its flags.
void tsProjectSQLStorage::CloseDatabase()
{
    if (!m_database)
        return;
    if (m_database->IsOpen()) {
        Guarded(wxT("CloseProjectFile"), [this]() {
            m_database->Close();
            return true;
        });
    }
    m_database.reset();
    m_inTransaction = false;
}

// Opening creates a file that does not exist, so the callers make sure of it beforehand:
// OpenProjectFile tests for the file, and SaveProjectAs opens a copy it has just made.
bool tsProjectSQLStorage::OpenDatabase(const wxString& path)
{
    if (!m_database)
        m_database = std::make_unique<wxSQLite3Database>();
    return Guarded(wxT("OpenProjectFile"), [&]() {
        m_database->Open(path, wxEmptyString);
        return m_database->IsOpen();
    });
}

// False once SQLite has ended a transaction that this object still counts as open. A statement run
// then would commit by itself and leave a piece of the abandoned save in the file. Outside a
// transaction, single writes are allowed.
bool tsProjectSQLStorage::CanWrite() const
{
    if (!IsOpen())
        return false;
    return !m_inTransaction || !m_database->GetAutoCommit();
}

// Starts a transaction that spans several saves; SaveDocument then joins it as a nested step,
// which spares a commit for each document. Runs do not nest: false is returned when one is open
// already, and the caller then has nothing to end.
bool tsProjectSQLStorage::BeginWriteRun(tsProject* project)
{
    if (!project || m_writeRun || m_inTransaction || !IsOpen())
        return false;
    auto run = std::make_unique<Transaction>(*this, wxT("BeginWriteRun"));
    if (!run->IsActive())
        return false;
    m_writeRun = std::move(run);
    return true;
}

// No open run counts as success, which lets the whole-project steps and CloseProjectFile call this
// first without asking.
bool tsProjectSQLStorage::EndWriteRun(tsProject* project)
{
    if (!m_writeRun)
        return true;
    std::unique_ptr<Transaction> run = std::move(m_writeRun);
    if (run->Commit())
        return true;
    run->Rollback();
    // The saves of the run set their documents unmodified; none of it reached the file.
    if (project) {
        // Which documents the run saved is not recorded, so the whole tree is marked: the next
        // save writes some documents needlessly but leaves none out.
        std::function<void(tsDocument*)> mark = [&](tsDocument* document) {
            document->SetModified(true);
            for (tsDocument* child : document->GetChildren())
                mark(child);
        };
        if (tsDocument* root = project->GetProjectRoot())
            mark(root);
        project->SetModified(true, false);
        project->SetDocumentsModified(true, false);
    }
    return false;
}

// m_storage is set only when this object started the run. An object made while another run is
// open, or for a project with a different storage, stays idle, and its Finish leaves the outer run
// alone.
tsProjectWriteRun::tsProjectWriteRun(tsProject* project) : m_project(project)
{
    auto* storage = project ? wxDynamicCast(project->GetStorage(), tsProjectSQLStorage) : nullptr;
    if (storage && storage->BeginWriteRun(project))
        m_storage = storage;
}

bool tsProjectWriteRun::Finish()
{
    if (!m_storage)
        return true;
    tsProjectSQLStorage* storage = m_storage;
    m_storage = nullptr;
    return storage->EndWriteRun(m_project);
}

bool tsProjectSQLStorage::HasTable(const wxString& table)
{
    if (!IsOpen())
        return false;
    return tsObjectStore(m_database.get()).HasTable(table);
}

bool tsProjectSQLStorage::InsertRow(const wxString& table, const wxString& id, const wxString& parentId,
                                    const wxString& dataType, const wxString& title, const void* data,
                                    size_t size)
{
    if (!CanWrite())
        return false;
    return tsObjectStore(m_database.get()).InsertRow(table, id, parentId, dataType, title, data, size);
}

bool tsProjectSQLStorage::UpdateRow(const wxString& table, const wxString& id, const wxString& parentId,
                                    const wxString& dataType, const wxString& title, const void* data,
                                    size_t size)
{
    if (!CanWrite())
        return false;
    return tsObjectStore(m_database.get()).UpdateRow(table, id, parentId, dataType, title, data, size, true);
}

bool tsProjectSQLStorage::RowExists(const wxString& table, const wxString& id)
{
    if (!IsOpen())
        return false;
    return tsObjectStore(m_database.get()).RowExists(table, id);
}

wxLongLong tsProjectSQLStorage::GetRowId(const wxString& table, const wxString& id)
{
    if (!IsOpen())
        return 0;
    return tsObjectStore(m_database.get()).GetRowId(table, id);
}

bool tsProjectSQLStorage::DeleteObject(const wxString& table, const wxString& id)
{
    return DeleteRow(table, id);
}

bool tsProjectSQLStorage::DeleteRow(const wxString& table, const wxString& id)
{
    if (!CanWrite())
        return false;
    return tsObjectStore(m_database.get()).DeleteDocumentObject(table, id);
}

bool tsProjectSQLStorage::WriteRow(const wxString& table, const wxString& id, const wxString& parentId,
                                   const wxString& dataType, const wxString& title, const void* data,
                                   size_t size)
{
    if (RowExists(table, id))
        return UpdateRow(table, id, parentId, dataType, title, data, size);
    return InsertRow(table, id, parentId, dataType, title, data, size);
}

// Gives a stream that reads straight from the database row, or null when the database is closed,
// the row is missing or the blob cannot be opened. The stream uses the open connection, so it has
// to be destroyed before CloseDatabase.
std::unique_ptr<wxInputStream> tsProjectSQLStorage::OpenBlob(const wxString& table, const wxString& id,
                                                             const wxString& column)
{
    if (!IsOpen())
        return nullptr;
    wxLongLong rowId = 0;
    if (!tsObjectStore(m_database.get()).RowExists(table, id, &rowId))
        return nullptr;
    auto stream = std::make_unique<wxSQLBlobInputStream>(m_database.get(), table, column, rowId);
    if (!stream->IsOk())
        return nullptr;
    return stream;
}

bool tsProjectSQLStorage::InitialiseDatabase(tsProject* project, const wxString& path)
{
    CloseDatabase();
    // An existing file is removed first, as the CREATE TABLE statements fail on tables that are
    // already there. If it cannot be removed, the call ends with no database open.
    if (wxFileExists(path) && !wxRemoveFile(path))
        return false;
    wxString file = path;
    // With a working copy the tables are made there, and the path itself stays empty until the
    // copy is synchronised back.
    if (project && !project->GetWorkingCopyPath().empty()) {
        file = project->GetWorkingCopyPath();
        if (wxFileExists(file) && !wxRemoveFile(file))
            return false;
    }

    m_database = std::make_unique<wxSQLite3Database>();
    OptionalBusyCursor busy;
    const bool created = Guarded(wxT("InitialiseDatabase"), [&]() {
        m_database->Open(file, wxEmptyString);
        // One transaction, so that a file is never left with only some of its tables.
        m_database->Begin(WXSQLITE_TRANSACTION_IMMEDIATE);
        try {
            for (const char* statement : kCreateObjectTables)
                m_database->ExecuteUpdate(statement);
            m_database->ExecuteUpdate(CreateVariablesStatement());
            m_database->Commit();
        } catch (const wxSQLite3Exception&) {
            // The inner handler rolls back and throws on, so that Guarded logs the cause. If
            // SQLite has already rolled back there is no transaction left, and calling Rollback
            // would throw a second error in place of the first.
            if (!m_database->GetAutoCommit())
                m_database->Rollback();
            throw;
        }
        return true;
    });
    return created;
}

bool tsProjectSQLStorage::CreateMetaDataTable(tsProject*)
{
    if (!CanWrite())
        return false;
    return Guarded(wxT("CreateMetaDataTable"), [this]() {
        m_database->ExecuteUpdate(CreateVariablesStatement());
        return true;
    });
}

bool tsProjectSQLStorage::CreateProjectFile(tsProjectManager*, tsProject* project, const wxString& path, int)
{
    if (!project)
        return false;
    project->SetFilename(path);
    project->SetLoaded(true);
    if (!InitialiseDatabase(project, path)) {
        CloseDatabase();
        return false;
    }
    if (IsOpen()) {
        m_opened = true;
        // Everything is marked modified so that the first save writes the index and the metadata;
        // the new tables hold no rows yet, and OpenProjectFile refuses a file without the metadata
        // row.
        project->SetAllModified(true, false);
        return true;
    }
    CloseDatabase();
    return false;
}

bool tsProjectSQLStorage::LoadMetaData(tsProject*, tsProjectVariables& variables)
{
    // The table may be missing in a database that is no project file; the caller then sees
    // m_loaded false, and the other fields keep their earlier values.
    if (!HasTable(kVariables)) {
        variables.m_loaded = false;
        return false;
    }
    const bool loaded = Guarded(wxT("LoadMetaData"), [&]() {
        wxSQLite3ResultSet row = m_database->ExecuteQuery(
            wxT("SELECT DbFormatVersion, HasAutoSave, LastSaveTime, LastAutoSaveTime, AutoSaveAddedObjects, "
                "AutoSaveDeletedObjects FROM '") +
            kVariables + wxT("' WHERE Id = 'Current';"));
        if (!row.NextRow())
            return false;
        variables.m_version = static_cast<float>(row.GetDouble(0, 0.0));
        variables.m_hasAutoSave = row.GetInt(1, 0) != 0;
        variables.m_lastSaveTime = row.GetString(2, wxEmptyString);
        variables.m_lastAutoSaveTime = row.GetString(3, wxEmptyString);
        variables.m_addedObjects = SplitList(row.GetString(4, wxEmptyString));
        variables.m_deletedObjects = SplitList(row.GetString(5, wxEmptyString));
        return true;
    });
    variables.m_loaded = loaded;
    return loaded;
}

bool tsProjectSQLStorage::SaveMetaData(tsProject* project, const tsProjectVariables& variables)
{
    if (!CanWrite())
        return false;
    if (!HasTable(kVariables) && !CreateMetaDataTable(project))
        return false;
    const wxString added = JoinList(variables.m_addedObjects);
    const wxString deleted = JoinList(variables.m_deletedObjects);
    // Asked after the table is sure to exist, so a newly made table takes the INSERT branch. Both
    // statements bind the same six values in the same order; the key is written as a literal,
    // which is why DbFormatVersion is number 1.
    const bool exists = tsObjectStore(m_database.get()).RowExists(kVariables, wxT("Current"));
    return Guarded(wxT("SaveMetaData"), [&]() {
        const wxString sql =
            exists ? wxT("UPDATE ") + kVariables +
                         wxT(" SET DbFormatVersion = ?, HasAutoSave = ?, LastSaveTime = ?, LastAutoSaveTime "
                             "= ?, "
                             "AutoSaveAddedObjects = ?, AutoSaveDeletedObjects = ? WHERE Id = 'Current';")
                   : wxT("INSERT INTO ") + kVariables + wxT(" VALUES ('Current', ?, ?, ?, ?, ?, ?);");
        wxSQLite3Statement statement = m_database->PrepareStatement(sql);
        statement.Bind(1, static_cast<double>(variables.m_version));
        statement.Bind(2, variables.m_hasAutoSave ? 1 : 0);
        statement.Bind(3, variables.m_lastSaveTime);
        statement.Bind(4, variables.m_lastAutoSaveTime);
        statement.Bind(5, added);
        statement.Bind(6, deleted);
        return statement.ExecuteUpdate() == 1;
    });
}

// Prepares the variables in memory; SaveMetaData has to write them. An auto-save records the added
// and deleted ids, which CheckAutoSave uses to finish or undo the work after a crash, while a real
// save leaves both lists empty and the auto-save mark off.
void tsProjectSQLStorage::UpdateMetaData(tsProject* project, tsProjectVariables& variables, bool forAutoSave)
{
    variables.m_loaded = true;
    variables.m_version = 1.0f;
    variables.m_addedObjects.Clear();
    variables.m_deletedObjects.Clear();
    if (forAutoSave) {
        if (project) {
            variables.m_addedObjects = project->GetAddedObjects();
            variables.m_deletedObjects = project->GetDeletedObjects();
        }
        variables.m_lastAutoSaveTime = NowText();
        variables.m_hasAutoSave = true;
    } else {
        variables.m_lastSaveTime = NowText();
        variables.m_hasAutoSave = false;
    }
}

bool tsProjectSQLStorage::OpenProjectFile(tsProjectManager*, tsProject* project, const wxString& path,
                                          int& result)
{
    // Set first, so that the early returns below count as a failed opening; refuse replaces it
    // with a more exact code.
    result = tsOPEN_FAILED;
    tsProjectTemplate* projectTemplate = project ? project->GetProjectTemplate() : nullptr;
    if (!projectTemplate)
        return false;
    const wxString description = projectTemplate->GetDescription(0);
    // A file that fails to open is reported by the manager, which names it, once any backup was
    // offered; only a refusal the manager passes over in silence is told here.
    const auto tellRefused = [&]() {
        tsProjectManager::Prompt(wxString::Format(_("Sorry, cannot open the %s file %s."), description,
                                                  TextForMessage(path, 1024)),
                                 tsProjectManager::AppDisplayName(), wxOK | wxICON_EXCLAMATION, TopWindow());
    };

    if (!wxFileExists(path))
        return false;

    // Copies back from a working copy that a killed program left half-done lie beside the file, and
    // so do snapshots of the project that a killed program was writing.
    tsRemoveAbandonedStagingFiles(path);
    tsRemoveAbandonedStagingFilesIn(wxFileName(path).GetPath(), wxFileName(path).GetExt());
    tsRemoveAbandonedCopiesOfEarlierVersions(path);

    wxString file = path;
    const wxString workingCopy = project->GetWorkingCopyPath();
    if (!workingCopy.empty()) {
        // The original's time is noted before the copy is made, in milliseconds as wxDateTime
        // holds it, or -1 when it cannot be read. A change to the original after this point then
        // shows as a different time.
        const wxDateTime modified = wxFileName(path).GetModificationTime();
        project->GetOpenedFileTime() = modified.IsValid() ? modified.GetValue().GetValue() : -1;
        if (!CopyFileChecked(path, workingCopy, true))
            return false;
        file = workingCopy;
    }

    // Read before SQLite opens the file and plays the journal back.
    const bool interruptedSave = HasUnfinishedJournal(file);
    OptionalBusyCursor busy;
    if (!OpenDatabase(file)) {
        CloseDatabase();
        return false;
    }

    // A file that cannot be read is checked as a whole: a damaged database is offered the backup
    // like any file that failed to open, rather than being taken for a newer format.
    const auto refuse = [&](int code) {
        // A refusal keeps its code, since the file was turned down for a reason other than being
        // unreadable. For other codes the quick check has to read the database, which is why
        // closing comes after it.
        if (code != tsOPEN_REFUSED && !PassesQuickCheck())
            code = tsOPEN_FAILED;
        CloseDatabase();
        result = code;
        return false;
    };

    m_variables.m_version = 1.0f;
    if (!LoadMetaData(project, m_variables))
        return refuse(tsOPEN_METADATA_UNREADABLE);
    if (!HasProjectSchema())
        return refuse(tsOPEN_FAILED);

    // The question concerns the original path even when a working copy is open, since that is
    // where changes are finally copied. A read-only folder counts as well, because SQLite has to
    // create its journal beside the database.
    if (!project->IsReadOnly()) {
        const bool fileReadOnly = wxFileExists(path) && !wxFileName::IsFileWritable(path);
        const wxString folder = wxFileName(path).GetPath();
        const bool folderReadOnly = !folder.empty() && wxDirExists(folder) && IsReadOnlyFolder(folder);
        if (fileReadOnly || folderReadOnly) {
            const int answer = tsProjectManager::Prompt(
                wxString::Format(_("This %s file is read-only. Do you still want to open it?"), description),
                tsProjectManager::AppDisplayName(), wxYES_NO | wxICON_QUESTION, TopWindow());
            if (answer != wxYES)
                return refuse(tsOPEN_REFUSED);
            project->SetReadOnly(true);
        }
    }

    // Whatever opening changes in the file (the recovery answer, clearing old auto-save rows) is
    // kept only once the project is known to open: a project that is refused is left as it was.
    std::unique_ptr<Transaction> opening;
    // A read-only project skips the transaction and the recovery question, so its auto-saved rows
    // stay in the file for a later opening.
    if (!project->IsReadOnly()) {
        opening = std::make_unique<Transaction>(*this, wxT("OpenProjectFile"));
        if (!opening->IsActive())
            return refuse(tsOPEN_FAILED);
        if (!CheckAutoSave(project)) {
            // The transaction is dropped before refuse closes the database, so that its rollback
            // still has a connection to run on. The same order holds for the refusals further
            // down.
            opening.reset();
            return refuse(tsOPEN_REFUSED);
        }
    }
    // A missing index row is not an error here, whereas one that is present but cannot be read
    // makes the project refused.
    if (RowExists(kIndex, kIndexId)) {
        std::unique_ptr<wxInputStream> stream = OpenBlob(kIndex, kIndexId, wxT("Data"));
        bool read = stream && project->ReadIndex(*stream);
        if (read && project->HasIndexExtension())
            project->ReadIndexExtension(*stream);
        // The stream holds a blob handle on the connection, which has to be released before the
        // database can be closed.
        stream.reset();
        if (!read) {
            opening.reset();
            return refuse(tsOPEN_INDEX_UNREADABLE);
        }
        if (!project->CheckCompatibility()) {
            opening.reset();
            return refuse(tsOPEN_REFUSED);
        }
    }

    // A memo that is missing or cannot be opened does not stop the opening, unlike the index
    // above.
    if (project->HasMemo() && !SavesWithIndex() && RowExists(kIndex, kMemoId)) {
        if (std::unique_ptr<wxInputStream> stream = OpenBlob(kIndex, kMemoId, wxT("Data")))
            project->ReadMemo(*stream);
    }

    if (opening && !opening->Commit()) {
        opening.reset();
        tellRefused();
        return refuse(tsOPEN_REFUSED);
    }
    opening.reset();

    // From here on, closing the project copies a working copy back to the original; until this is
    // set, CloseProjectFile only deletes the copy.
    m_opened = true;
    // AutoSave compares this time with the last change, so a project just opened does not count
    // its index as due.
    project->SetSavedTime(tsProject::LocalSecondsNow());
    if (interruptedSave) {
        tsProjectManager::Prompt(
            // The journal does not tell whether the user's save or an auto-save was cut short.
            wxString::Format(_("The last save or auto-save of %s did not complete. The project opens as "
                               "it was before that; the changes that were being written are lost."),
                             TextForMessage(path, 1024)),
            tsProjectManager::AppDisplayName(), wxOK | wxICON_INFORMATION, TopWindow());
    }
    return true;
}

bool tsProjectSQLStorage::HasProjectSchema()
{
    if (!IsOpen())
        return false;
    return Guarded(wxT("HasProjectSchema"), [this]() {
        // The format has no triggers: one would run hidden statements on every write of ours.
        if (m_database->ExecuteScalar("SELECT count(*) FROM sqlite_master WHERE type = 'trigger';") != 0)
            return false;
        for (const ProjectTable& table : kProjectTables) {
            // Names are matched without case, as SQLite itself resolves them. There must be
            // exactly one entry and it must be a table, so a view under that name is refused.
            wxSQLite3Statement kind =
                m_database->PrepareStatement("SELECT type FROM sqlite_master WHERE name = ? COLLATE NOCASE;");
            kind.Bind(1, table.name);
            wxSQLite3ResultSet kinds = kind.ExecuteQuery();
            if (!kinds.NextRow() || kinds.GetString(0, wxEmptyString) != wxT("table") || kinds.NextRow())
                return false;
            wxSQLite3Statement columns =
                m_database->PrepareStatement("SELECT name FROM pragma_table_info(?);");
            columns.Bind(1, table.name);
            wxSQLite3ResultSet names = columns.ExecuteQuery();
            // The names are joined with a space after each and the last space is trimmed, giving
            // for example 'Id ParentId DataType Title Data'. A missing, extra or moved column
            // changes the text and the file is refused.
            wxString found;
            while (names.NextRow())
                found << names.GetString(0, wxEmptyString) << wxT(" ");
            if (found.Trim() != table.columns)
                return false;
        }
        return true;
    });
}

bool tsProjectSQLStorage::PassesQuickCheck()
{
    if (!IsOpen())
        return false;
    wxLogNull quiet;
    try {
        wxSQLite3ResultSet check = m_database->ExecuteQuery("PRAGMA quick_check;");
        // A sound database answers with the single row 'ok'; a damaged one lists what it found, in
        // one or more rows. The last test makes sure that nothing follows the first row.
        return check.NextRow() && check.GetAsString(0) == wxT("ok") && !check.NextRow();
    } catch (const wxSQLite3Exception& e) {
        wxLogDebug("tsProjectSQLStorage::PassesQuickCheck - %s", e.GetMessage());
    }
    return false;
}

bool tsProjectSQLStorage::CloseProjectFile(tsProjectManager*, tsProject* project, int)
{
    // The order counts: the run has to be committed and the purge has to write while the database
    // is open, and the working copy is copied back after it is closed.
    EndWriteRun(project);
    if (project)
        PurgeDeletedObjects(project, nullptr);
    CloseDatabase();
    if (project) {
        // A working copy of a project that never opened holds nothing to keep; copying it back
        // would rewrite the refused file.
        if (m_opened)
            SyncToOriginal(project, true);
        else if (!project->GetWorkingCopyPath().empty() && wxFileExists(project->GetWorkingCopyPath()))
            tsDeleteWorkingCopy(project->GetWorkingCopyPath());
        project->SetWorkingCopyPath(wxString());
    }
    m_opened = false;
    return true;
}

bool tsProjectSQLStorage::PurgeDeletedObjects(tsProject* project, const tsObjectIdFilter* filter)
{
    if (!project)
        return true;
    // A copy, because RemoveDeletedObject changes the project's own list during the loop. With a
    // filter, the ids it turns down stay listed for a later purge; without one, the whole list is
    // cleared.
    const wxArrayString deleted = project->GetDeletedObjects();
    if (filter) {
        for (const wxString& id : deleted) {
            if (!filter->Accepts(id))
                continue;
            DeleteRow(kObjects, id);
            project->RemoveDeletedObject(id);
        }
        return true;
    }
    for (const wxString& id : deleted)
        DeleteRow(kObjects, id);
    project->ClearDeletedObjects();
    return true;
}

wxString tsProjectSQLStorage::GetDocumentObjectId(tsProjectManager*, tsProject*, const tsDocument* document)
{
    return document ? DocumentIdText(document) : wxString();
}

bool tsProjectSQLStorage::InitialiseNewDocument(tsProjectManager*, tsProject* project, tsDocument* document,
                                                int flags, wxObject* data)
{
    if (!project || !document)
        return false;
    document->SetCreated(wxDateTime::Now());
    document->SetModified(true);
    document->SetLoaded(true);
    // Attaching the document to the project has usually given it its id already; taking a second
    // one would leave a gap for every new document.
    if (document->GetId() <= 0)
        document->SetId(project->TakeNextId());
    // A document may decline to be created; its id is then on neither list and no row is written,
    // though the id itself is used up.
    if (!document->OnNewDocument(TopWindow(), flags, data))
        return false;
    project->SetModified(true, false);
    if (!document->HasStoredContent())
        return true;
    // The save below puts the row into the main table at once, although the project itself is not
    // saved yet. RevertProject relies on the added list to take such a row out again.
    const wxString id = DocumentIdText(document);
    project->AddAddedObject(id);
    project->RemoveDeletedObject(id);
    return document->Save(tsSAVE_NO_PROMPT);
}

// Adding an id also takes it off the deleted list; left there, the next purge would delete the row
// of a document that is in use again. A document to which the marks do not apply still gives true.
bool tsProjectSQLStorage::MarkDocumentAdded(tsProjectManager*, tsProject* project, tsDocument* document)
{
    if (!MarksApply(project, document))
        return true;
    const wxString id = DocumentIdText(document);
    project->AddAddedObject(id);
    project->RemoveDeletedObject(id);
    return true;
}

bool tsProjectSQLStorage::UnmarkDocumentAdded(tsProjectManager*, tsProject* project, tsDocument* document)
{
    if (!MarksApply(project, document))
        return true;
    project->RemoveAddedObject(DocumentIdText(document));
    return true;
}

// Only the list changes; the row is removed later by PurgeDeletedObjects. The added list is left
// as it is, so a document both added and deleted since the last save still has its row removed by
// a revert.
bool tsProjectSQLStorage::MarkDocumentDeleted(tsProjectManager*, tsProject* project, tsDocument* document)
{
    if (!MarksApply(project, document))
        return true;
    project->AddDeletedObject(DocumentIdText(document).Lower());
    return true;
}

bool tsProjectSQLStorage::UnmarkDocumentDeleted(tsProjectManager*, tsProject* project, tsDocument* document)
{
    if (!MarksApply(project, document))
        return true;
    project->RemoveDeletedObject(DocumentIdText(document));
    return true;
}

// True means that the save may go on, which is not the same as written: when the user chooses to
// ignore the error, the document is marked unmodified, no new row content is kept, and the result
// is still true.
bool tsProjectSQLStorage::WriteDocumentRow(tsProjectManager*, tsProject*, tsDocument* document,
                                           const wxString& table, int)
{
    // The content is built in memory first, so a document that fails to write itself leaves the
    // stored row untouched.
    wxMemoryOutputStream content;
    bool written = document->WriteContent(content);
    if (written) {
        const size_t size = content.GetLength();
        std::vector<char> bytes(size);
        if (size > 0)
            content.CopyTo(bytes.data(), size);
        written =
            WriteRow(table, DocumentIdText(document), ParentIdText(document),
                     document->GetClassInfo()->GetClassName(), document->GetTitle(), bytes.data(), size);
    }
    if (written)
        return true;

    // Once the database itself has ended the save's transaction, nothing more may be written: it
    // would be kept piecemeal, beside an index that does not describe it.
    if (!CanWrite()) {
        LogStorageError(wxT("WriteDocumentRow"), _("the save was abandoned after a database failure"));
        return false;
    }
    if (AskSaveProblem(TextForMessage(document->GetTitle())) != wxYES)
        return false;
    document->SetModified(false);
    return true;
}

bool tsProjectSQLStorage::SaveDocument(tsProjectManager* manager, tsProject* project, tsDocument* document,
                                       int flags)
{
    if (!project || !document)
        return false;
    if (!document->HasStoredContent())
        return true;
    if (!MayWriteOver(project, true))
        return false;
    Transaction transaction(*this, wxT("SaveDocument"));
    if (!transaction.IsActive())
        return false;
    if (!WriteDocumentRow(manager, project, document, kObjects, flags))
        return false;
    if (document->HasExtraStorage()) {
        tsStorageContext context;
        project->CreateStorageContext(context, tsSTORAGE_CONTEXT_SAVE);
        document->SaveExtraStorage(context);
    }
    // The auto-saved copy is older than what was just written; left behind, a later recovery would
    // put it over this row.
    if (m_variables.m_hasAutoSave)
        DeleteRow(kObjectsAutoSave, DocumentIdText(document));
    if (!transaction.Commit())
        return false;
    // Cleared only after Commit succeeded. Inside a project save or a write run the real commit is
    // still to come, and ProjectStateSnapshot or EndWriteRun sets the mark again if that one
    // fails.
    document->SetModified(false);
    return true;
}

std::unique_ptr<wxInputStream> tsProjectSQLStorage::OpenStoredContent(tsProject*, const tsDocument* document)
{
    return document ? OpenBlob(kObjects, DocumentIdText(document), wxT("Data")) : nullptr;
}

bool tsProjectSQLStorage::LoadDocument(tsProjectManager*, tsProject*, tsDocument* document)
{
    if (!document)
        return false;
    const wxString id = DocumentIdText(document);
    // Whether a row exists decides what a failure means: with a row, the content is unreadable and
    // is kept; without one, the document has nothing in the file and is stored anew.
    const bool hasRow = RowExists(kObjects, id);
    bool read = false;
    if (std::unique_ptr<wxInputStream> stream = hasRow ? OpenBlob(kObjects, id, wxT("Data")) : nullptr)
        read = document->ReadContent(*stream);
    if (read) {
        document->SetModified(false);
        document->SetLoaded(true);
        return true;
    }
    if (hasRow) {
        // Stored content that cannot be read is never written over on loading: the document shows
        // empty, the row stays as it is, and the user is told once which document it is.
        document->SetModified(false);
        document->SetLoaded(true);
        // insert answers true only for an id that was not in the set, so loading the same document
        // again does not repeat the message.
        if (m_reportedUnreadable.insert(id).second) {
            tsProjectManager::Prompt(
                wxString::Format(
                    _("Sorry, the content of %s could not be read. It is shown empty; what is stored "
                      "is left as it was."),
                    TextForMessage(document->GetTitle())),
                tsProjectManager::AppDisplayName(), wxOK | wxICON_EXCLAMATION, TopWindow());
        }
        return false;
    }
    // Without a row there is nothing to lose: the document is stored afresh.
    document->SetModifiedQuietly(true);
    if (!document->SaveQuietly()) {
        wxLogError(_("Could not load %s."), TextForMessage(document->GetTitle()));
        return false;
    }
    document->SetModified(false);
    document->SetLoaded(true);
    wxLogError(_("Could not load %s; the document was reset."), TextForMessage(document->GetTitle()));
    return true;
}

bool tsProjectSQLStorage::SaveIndex(tsProject* project, const wxString& table, bool skipModuleHooks)
{
    tsModuleList& modules = tsModule::GetModules();
    // An auto-save passes true, so the modules hear only of real saves. A module that answers
    // false stops the save before the index is written.
    if (!skipModuleHooks) {
        for (tsModule* module : modules) {
            if (!module->OnProjectSaving(project, project->GetFilename()))
                return false;
        }
    }

    wxMemoryOutputStream out;
    {
        // The block ends the data stream before the extension is written straight to the same
        // memory stream. The index comes first and the extension follows it, the order in which
        // OpenProjectFile reads them.
        wxDataOutputStream data(out);
        if (!project->WriteIndex(data) || !out.IsOk())
            return false;
    }
    if (project->HasIndexExtension())
        project->WriteIndexExtension(out);
    const size_t size = out.GetLength();
    std::vector<char> bytes(size);
    if (size > 0)
        out.CopyTo(bytes.data(), size);
    const bool written =
        WriteRow(table, kIndexId, wxString(), wxT("Index"), project->GetName(), bytes.data(), size);

    if (!skipModuleHooks) {
        for (tsModule* module : modules) {
            if (!module->OnProjectSaved(project, project->GetFilename()))
                return false;
        }
    }
    if (written)
        return true;
    if (!CanWrite()) {
        LogStorageError(wxT("SaveIndex"), _("the save was abandoned after a database failure"));
        return false;
    }
    return AskSaveProblem(_("this project")) == wxYES;
}

bool tsProjectSQLStorage::SaveIndexAndMemo(tsProject* project)
{
    OptionalBusyCursor busy;
    const bool saved = SaveIndex(project, kIndex, false);
    PurgeDeletedObjects(project, nullptr);
    project->ClearAddedObjects();
    if (saved)
        project->SetModified(false, false);
    if (tsProjectManager* manager = tsProjectManager::Get()) {
        manager->RefreshViewsAndTitle();
        manager->GetFileHistory().AddFileToHistory(project->GetFilename());
    }
    if (saved)
        SaveMemo(project);
    return saved;
}

// Every path returns true, whether the memo was written, was unchanged or had nowhere to go, so a
// project save does not fail on account of the memo.
bool tsProjectSQLStorage::SaveMemo(tsProject* project)
{
    if (!project || project->IsReadOnly() || !project->HasMemo() || !project->IsMemoModified())
        return true;
    const wxString file = project->GetFilename();
    if (wxFileExists(file) && !wxFileName::IsFileWritable(file))
        return true;
    wxMemoryOutputStream out;
    project->WriteMemo(out);
    const size_t size = out.GetLength();
    std::vector<char> bytes(size);
    if (size > 0)
        out.CopyTo(bytes.data(), size);
    WriteRow(kIndex, kMemoId, wxString(), wxT("Memo"), project->GetName(), bytes.data(), size);
    return true;
}

bool tsProjectSQLStorage::LoadCustomObject(tsProject*, tsCustomObject* object,
                                           const tsStorageContext& context)
{
    if (!object || !RowExists(context.GetTableName(), object->GetObjectId()))
        return false;
    std::unique_ptr<wxInputStream> stream =
        OpenBlob(context.GetTableName(), object->GetObjectId(), wxT("Data"));
    if (!stream || !object->ReadData(*stream)) {
        wxLogError(_("Could not load custom object %s."), object->GetTitle());
        return false;
    }
    object->SetModified(false);
    object->SetLoaded(true);
    return true;
}

bool tsProjectSQLStorage::SaveCustomObject(tsProject* project, tsCustomObject* object,
                                           const tsStorageContext& context)
{
    if (!object)
        return false;
    wxMemoryOutputStream out;
    if (!object->WriteData(out))
        return false;
    const size_t size = out.GetLength();
    std::vector<char> bytes(size);
    if (size > 0)
        out.CopyTo(bytes.data(), size);
    const tsDocument* owner = object->GetDocument();
    const wxString parentId = owner ? DocumentIdText(owner) : wxString();
    const wxString table = context.GetTableName();
    const wxString id = object->GetObjectId();
    bool written;
    if (RowExists(table, id)) {
        written =
            UpdateRow(table, id, parentId, object->GetDataType(), object->GetTitle(), bytes.data(), size);
    } else {
        // A new object of a document that is itself newly added is recorded as added too, so that
        // a revert removes both rows. If document 12 is on the list, its object joins it; if 12
        // was saved earlier, the object does not.
        if (project && owner) {
            const wxArrayString& added = project->GetAddedObjects();
            if (added.Index(parentId, true) != wxNOT_FOUND && added.Index(id, true) == wxNOT_FOUND)
                project->AddAddedObject(id);
        }
        written =
            InsertRow(table, id, parentId, object->GetDataType(), object->GetTitle(), bytes.data(), size);
    }
    if (!written)
        wxLogError(_("Could not save custom object %s."), object->GetTitle());
    return written;
}

bool tsProjectSQLStorage::DeleteCustomObject(tsProject*, tsCustomObject* object,
                                             const tsStorageContext& context)
{
    return object && DeleteRow(context.GetTableName(), object->GetObjectId());
}

bool tsProjectSQLStorage::CustomObjectExists(tsProject*, tsCustomObject* object,
                                             const tsStorageContext& context)
{
    return object && RowExists(context.GetTableName(), object->GetObjectId());
}

// The table name is what separates the two kinds: through it the same custom-object methods write
// to the main table or to the auto-save table.
tsStorageContext tsProjectSQLStorage::CreateContext(tsProject* project, int kind)
{
    return tsStorageContext(project, kind == tsSTORAGE_CONTEXT_AUTOSAVE ? kObjectsAutoSave : kObjects);
}

bool tsProjectSQLStorage::FindChildObjects(tsProject*, tsDocument* document, wxArrayString& ids)
{
    if (!IsOpen() || !document)
        return false;
    return tsObjectStore(m_database.get()).FindChildren(kObjects, DocumentIdText(document), ids);
}

bool tsProjectSQLStorage::CanStoreThumbnails(tsProjectManager*, tsProject*, int)
{
    return true;
}

bool tsProjectSQLStorage::LoadThumbnail(tsProjectManager*, tsProject*, tsDocument* document,
                                        tsThumbnailBundle& bundle)
{
    if (!document)
        return false;
    // A document without a stored thumbnail has NULL there; that is not worth a log line.
    wxLogNull quiet;
    std::unique_ptr<wxInputStream> stream = OpenBlob(kObjects, DocumentIdText(document), wxT("Thumbnail"));
    return stream && bundle.Read(*stream) && bundle.GetCount() > 0;
}

bool tsProjectSQLStorage::SaveThumbnail(tsProjectManager*, tsProject*, tsDocument* document,
                                        const tsThumbnailBundle& bundle)
{
    if (!document)
        return false;
    wxMemoryOutputStream out;
    if (!bundle.Write(out))
        return false;
    const wxString id = DocumentIdText(document);
    // A thumbnail is a column of the document's row, so the document has to be stored first;
    // without a row nothing is written.
    if (!RowExists(kObjects, id) || !CanWrite())
        return false;
    const size_t size = out.GetLength();
    std::vector<char> bytes(size);
    if (size > 0)
        out.CopyTo(bytes.data(), size);
    return tsObjectStore(m_database.get()).WriteBlob(kObjects, id, wxT("Thumbnail"), bytes.data(), size);
}

bool tsProjectSQLStorage::SyncToOriginal(tsProject* project, bool deleteWorkingCopy)
{
    // The working copy may be this storage's open database: copy it through SQLite.
    return tsSyncWorkingCopy(project, deleteWorkingCopy);
}

bool tsProjectSQLStorage::Compact(tsProjectManager*, tsProject* project)
{
    // SQLite runs VACUUM only outside a transaction, so no write run may be open here. A working
    // copy is then copied back only where the manager keeps it in step with the original on saves.
    if (!IsOpen() || !tsObjectStore(m_database.get()).Vacuum())
        return false;
    tsProjectManager* manager = tsProjectManager::Get();
    if (project && !project->GetWorkingCopyPath().empty() && manager && manager->SyncTempEditOnSave())
        SyncToOriginal(project, false);
    return true;
}

bool tsProjectSQLStorage::SaveProject(tsProjectManager*, tsProject* project, int flags)
{
    // A whole-project step finds the writes before it in the file, as separate saves would have.
    EndWriteRun(project);
    if (!IsOpen() || !project)
        return false;
    if (!MayWriteOver(project, true))
        return false;
    const bool wasModified = project->IsModified();
    const bool loaded = project->IsLoaded();

    // A project that is not loaded asks for its path first, and a cancel ends the save before a
    // transaction is begun. Further down it also writes its index ahead of its documents, where a
    // loaded project does the reverse.
    if (!loaded) {
        tsProjectTemplate* projectTemplate = project->GetProjectTemplate();
        if (!projectTemplate)
            return false;
        wxString description = projectTemplate->GetDescription(0);
        if (!description.empty())
            description[0] = wxToupper(description[0]);
        const wxString path =
            AskSavePath(_("Save ") + description, project->GetFilename(), projectTemplate->GetFileFilter());
        if (path.empty())
            return false;
        project->SetFilename(path);
    }

    SaveFailureReport report;
    Transaction transaction(*this, wxT("SaveProject"));
    if (!transaction.IsActive()) {
        report.Failed(project->GetName());
        return false;
    }
    ProjectStateSnapshot snapshot(*this, project);
    // A failure after this point goes through here: the file is rolled back first, then the marks
    // in memory are restored, so that the two agree again.
    const auto fail = [&]() {
        transaction.Rollback();
        snapshot.Restore();
        report.Failed(project->GetName());
        return false;
    };

    if (loaded) {
        if (project->AreDocumentsModified() && !project->SaveDocuments(flags))
            return fail();
        if (project->IsIndexModified() && !SaveIndexAndMemo(project))
            return fail();
    } else {
        if (project->IsIndexModified() && !SaveIndexAndMemo(project))
            return fail();
        if (project->AreDocumentsModified() && !project->SaveDocuments(0))
            return fail();
    }

    // Switches the auto-save mark off and stamps the save time. It shares the transaction, so the
    // file cannot claim a save that was not kept.
    if (wasModified) {
        UpdateMetaData(project, m_variables, false);
        if (!SaveMetaData(project, m_variables))
            return fail();
    }
    if (!SavesWithIndex())
        SaveMemo(project);
    if (!transaction.Commit())
        return fail();

    // What follows tells others that the save is done, so it waits for the commit. The registry
    // entry that would offer a recovery, for instance, is dropped only now.
    project->SetSavedTime(tsProject::LocalSecondsNow());
    tsProjectManager* manager = tsProjectManager::Get();
    if (wasModified) {
        project->OnSaved();
        if (manager && manager->GetAutoSaveRegistry().RemoveAutoSaved(project->GetFilename(), false))
            manager->GetAutoSaveRegistry().Save(manager->GetConfig());
    }
    if (!project->GetWorkingCopyPath().empty() && manager && manager->SyncTempEditOnSave())
        SyncToOriginal(project, false);
    return true;
}

bool tsProjectSQLStorage::ClearStaleAutoSave(tsProject* project)
{
    // The metadata is read afresh into a local copy, and m_variables takes it over only after the
    // commit, so memory does not run ahead of the file.
    tsProjectVariables variables;
    if (!LoadMetaData(project, variables) || !variables.m_hasAutoSave)
        return true;
    Transaction transaction(*this, wxT("ClearAutoSaveData"));
    if (!transaction.IsActive())
        return false;
    ClearAutoSaveData();
    variables.m_hasAutoSave = false;
    variables.m_addedObjects.Clear();
    variables.m_deletedObjects.Clear();
    if (!SaveMetaData(project, variables) || !transaction.Commit())
        return false;
    m_variables = variables;
    return true;
}

bool tsProjectSQLStorage::SaveProjectIfModified(tsProjectManager* manager, tsProject* project, bool ask)
{
    if (!IsOpen() || !project)
        return false;
    if (project->IsModified()) {
        if (!ask)
            return SaveProject(manager, project, tsSAVE_NO_PROMPT);
        const int answer = tsProjectManager::Prompt(
            wxString::Format(_("Do you want to save changes to %s?"), project->GetFilename()),
            tsProjectManager::AppDisplayName(), wxYES_NO | wxCANCEL | wxICON_QUESTION, TopWindow());
        // Yes and No both go on, by saving or by giving the changes up through RevertProject;
        // Cancel returns false, which tells the caller to stop.
        if (answer == wxYES)
            return SaveProject(manager, project, 0);
        if (answer == wxNO)
            return RevertProject(manager, project);
        return false;
    }
    // An unmodified project may still carry the mark and rows of an earlier auto-save, which would
    // raise the recovery question at the next opening.
    if (!project->IsReadOnly())
        ClearStaleAutoSave(project);
    if (!SavesWithIndex())
        SaveMemo(project);
    return true;
}

bool tsProjectSQLStorage::RevertProject(tsProjectManager*, tsProject* project)
{
    EndWriteRun(project);
    if (!project)
        return false;
    project->SetAllModified(false, false);
    {
        Transaction transaction(*this, wxT("RevertProject"));
        // Documents added since the last save already have rows in the main table, and these have
        // to go. Clearing the deleted list further down, in turn, keeps the rows of deleted
        // documents, because the purge in CloseProjectFile would otherwise remove them.
        for (const wxString& id : project->GetAddedObjects())
            DeleteRow(kObjects, id);
        transaction.Commit();
    }
    project->ClearAddedObjects();
    project->ClearDeletedObjects();
    if (IsOpen())
        ClearStaleAutoSave(project);
    return true;
}

bool tsProjectSQLStorage::SaveProjectAs(tsProjectManager*, tsProject* project, const wxString& suggestedPath)
{
    EndWriteRun(project);
    if (!project)
        return false;
    tsProjectTemplate* projectTemplate = project->GetProjectTemplate();
    if (!projectTemplate)
        return false;
    const wxString description = projectTemplate->GetDescription(0);
    const auto tell = [&](const wxString& format) {
        tsProjectManager::Prompt(wxString::Format(format, description), tsProjectManager::AppDisplayName(),
                                 wxOK | wxICON_EXCLAMATION, TopWindow());
    };

    const wxString oldPath = project->GetFilename();
    const wxString newPath = AskSavePath(_("Save As"), suggestedPath.empty() ? oldPath : suggestedPath,
                                         projectTemplate->GetFileFilter());
    if (newPath.empty())
        return false;
    const wxString oldWorkingCopy = project->GetWorkingCopyPath();
    // The live database is the working copy where there is one, so that is what gets copied to the
    // new place.
    const wxString source = oldWorkingCopy.empty() ? oldPath : oldWorkingCopy;

    // The backup keeps the old file's last saved state while the save in place brings the file up to
    // date for the copy; afterwards it goes back to the old name.
    wxString backup;
    const auto dropBackup = [&backup]() {
        if (!backup.empty() && wxFileExists(backup))
            wxRemoveFile(backup);
    };
    // When another program broke the lock, the old file is its work: nothing is saved into it, and
    // the changes held here go into the new file once it is this project's.
    tsProjectManager* lockManager = tsProjectManager::Get();
    const bool lockBroken = lockManager && !lockManager->ConfirmLockBeforeSave(project, false);
    if (project->IsModified() && !project->IsReadOnly() && !lockBroken) {
        // For a source 'plan.abc' the backup is 'plan.abc.tmp' in the temporary folder. If that
        // copy fails, backup stays empty and the step further down that puts the old state back is
        // skipped.
        const wxString candidate =
            wxFileName(GetTempFolder(), wxFileName(source).GetFullName() + wxT(".tmp")).GetFullPath();
        if (CopyFileChecked(source, candidate, true))
            backup = candidate;
        if (!project->Save(tsSAVE_NO_PROMPT)) {
            dropBackup();
            return false;
        }
    } else if (!project->IsReadOnly() && !oldWorkingCopy.empty()) {
        // Nothing is saved on this path, but the original may lag behind the working copy, so it
        // is brought level before the project moves to its new name.
        CopyFileChecked(oldWorkingCopy, oldPath, true);
        if (tsProjectManager* manager = tsProjectManager::Get()) {
            manager->GetAutoSaveRegistry().RemoveRelocated(oldPath, false);
            manager->GetAutoSaveRegistry().Save(manager->GetConfig());
        }
    }

    // Compared without case, so 'Plan.abc' and 'plan.abc' count as one place even on a file system
    // that tells them apart.
    if (oldPath.Lower() == newPath.Lower()) {
        tell(_("Sorry, cannot save to the same location."));
        dropBackup();
        return false;
    }

    wxString target = newPath;
    wxString temporary;
    tsProjectManager* manager = tsProjectManager::Get();
    // The manager may direct editing of the new path to a temporary place; the copy then goes
    // there, while newPath remains the name the project carries.
    if (manager && manager->GetTempEditLocation(newPath, temporary) && !temporary.empty() &&
        temporary != newPath)
        target = temporary;

    if (!CopyFileChecked(source, target, true)) {
        tell(_("Sorry, cannot open this %s file."));
        dropBackup();
        return false;
    }

    // With a broken lock, the lock beside the old file is left alone and the new file gets one of
    // its own. Otherwise this project's lock is copied to the new path, and the old one is removed
    // only when that copy succeeded.
    if (lockBroken) {
        lockManager->CreateLock(project, newPath);
    } else if (!project->GetLockRecord().m_sessionId.empty() &&
               tsLockInfo::LockFileExists(oldPath, wxT("lock"))) {
        if (CopyFileChecked(tsLockInfo::GetLockFilePath(oldPath, wxT("lock")),
                            tsLockInfo::GetLockFilePath(newPath, wxT("lock")), true))
            tsLockInfo::RemoveLockFile(oldPath, wxT("lock"));
    }

    // The connection still points at the old file, so it is closed before the old working copy is
    // removed and before the new file is opened.
    CloseDatabase();
    if (target == newPath) {
        if (!oldWorkingCopy.empty())
            wxRemoveFile(oldWorkingCopy);
        project->SetWorkingCopyPath(wxString());
    } else {
        project->SetWorkingCopyPath(target);
    }
    const bool opened = OpenDatabase(project->GetWorkingCopyPath().empty() ? newPath : target);
    project->SetFilename(newPath);

    // The old file is replaced in one step, so that it is never missing nor half-written.
    if (!backup.empty() && wxFileExists(backup)) {
        if (!MoveFileReplacing(backup, oldPath)) {
            // When the move fails a copy is tried, and the backup is deleted only if that worked;
            // otherwise it remains as the record of the old state.
            if (CopyFileChecked(backup, oldPath, true))
                wxRemoveFile(backup);
        }
    }

    if (!opened) {
        CloseDatabase();
        tell(_("Sorry, cannot open this %s file."));
        return false;
    }

    // The registry records which working copy belongs to which project; RecoverRelocatedProject
    // works from such an entry after a crash.
    if (!project->GetWorkingCopyPath().empty() && manager) {
        manager->GetAutoSaveRegistry().AddRelocated(newPath, project->GetWorkingCopyPath());
        manager->GetAutoSaveRegistry().Save(manager->GetConfig());
    }
    if (lockBroken && project->IsModified() && !project->Save(tsSAVE_NO_PROMPT))
        return false;

    project->RefreshProjectDisplay();
    if (manager)
        manager->GetFileHistory().AddFileToHistory(newPath);
    for (tsModule* module : tsModule::GetModules()) {
        if (!module->OnProjectSavedAs(project, newPath))
            return false;
    }
    return true;
}

bool tsProjectSQLStorage::CanAutoSave(tsProjectManager*)
{
    return true;
}

bool tsProjectSQLStorage::AutoSave(tsProjectManager* manager, tsProject* project)
{
    EndWriteRun(project);
    if (!project || !project->IsModified() || !IsOpen())
        return true;
    // The index is due when the project changed after the time last noted for it: with a saved
    // time of 1000, a change at 1005 is due and one at 990 is not. Documents carry their own times
    // and are judged one by one in the same way.
    const bool indexDue = project->GetSavedTime() < project->GetChangeTime();
    tsDocumentList modified;
    project->GetModifiedDocuments(modified, false);
    tsDocumentList due;
    for (tsDocument* document : modified) {
        if (document->GetAutoSaveTime() < document->GetModificationTime())
            due.push_back(document);
    }
    if (!indexDue && due.empty())
        return true;
    // The user is asked at the next save, not in the middle of their typing.
    if (!MayWriteOver(project, false))
        return true;

    OptionalBusyCursor busy;
    wxFrame* frame = StatusFrame();
    if (frame)
        frame->PushStatusText(_("Auto-saving..."), 0);
    // The returns below go through this, since each PushStatusText needs its PopStatusText or the
    // message would stay in the status bar.
    const auto finish = [frame](bool result) {
        if (frame)
            frame->PopStatusText(0);
        return result;
    };

    Transaction transaction(*this, wxT("AutoSave"));
    if (!transaction.IsActive())
        return finish(false);
    const tsProjectVariables oldVariables = m_variables;
    tsStorageContext context = CreateContext(project, tsSTORAGE_CONTEXT_AUTOSAVE);
    if (indexDue && !SaveIndex(project, kIndexAutoSave, true))
        return finish(false);

    // Remembers how each document was marked. WriteDocumentRow clears the mark when the user
    // chooses to ignore an error, and a rolled-back auto-save has to set it again. Documents that
    // were written stay modified, since the real save is still to come.
    std::vector<std::pair<tsDocument*, bool>> changedMarks;
    const wxInt32 now = static_cast<wxInt32>(tsProject::LocalSecondsNow());
    for (tsDocument* document : due) {
        // The view may hold edits it has not handed over yet; without this the auto-saved row
        // would miss them.
        if (tsView* view = document->GetView())
            view->TransferToDocument(document);
        const bool wasModified = document->IsModified();
        // One document that could not be written does not stop the others; only a transaction
        // ended by SQLite breaks off the loop, and the check below then gives the whole auto-save
        // up.
        if (!WriteDocumentRow(manager, project, document, kObjectsAutoSave, 0) && !CanWrite())
            break;
        if (document->HasExtraStorage())
            document->SaveExtraStorage(context);
        changedMarks.emplace_back(document, wasModified);
    }

    UpdateMetaData(project, m_variables, true);
    if (!CanWrite() || !SaveMetaData(project, m_variables) || !transaction.Commit()) {
        transaction.Rollback();
        // The rollback concerns only the file, so the variables and the marks held in memory are
        // put back by hand.
        m_variables = oldVariables;
        for (const auto& mark : changedMarks) {
            if (mark.second && !mark.first->IsModified())
                mark.first->SetModified(true);
        }
        return finish(false);
    }

    // The times move on only after the commit, so a failed auto-save leaves the same documents due
    // for the next one.
    for (const auto& mark : changedMarks)
        mark.first->SetAutoSaveTime(now);
    if (indexDue) {
        project->SetSavedTime(tsProject::LocalSecondsNow());
        if (manager)
            manager->GetAutoSaveRegistry().AddAutoSaved(project->GetFilename(), project->GetFilename());
    }
    if (!project->GetWorkingCopyPath().empty() && manager && manager->SyncTempEditOnAutoSave())
        SyncToOriginal(project, false);
    return finish(true);
}

bool tsProjectSQLStorage::CheckAutoSave(tsProject* project)
{
    // Without the mark there is no question to ask. Rows still lying in the auto-save tables are
    // cleared, so that a later recovery does not mix them in.
    if (!m_variables.m_hasAutoSave) {
        if (!project->IsReadOnly())
            ClearAutoSaveData();
        return true;
    }

    const wxString message =
        _("The application may have terminated abnormally and\nauto-save data is available.\n\n") +
        _("Would you like to recover the auto-saved data?\nIf you click on No, auto-saved data "
          "will be permanently deleted.\n\n") +
        _("If you click on Cancel, the project will not be opened\nand you will be prompted "
          "again next time.\n\n") +
        _("The project was last manually saved at ") + TextForMessage(m_variables.m_lastSaveTime) +
        wxT(".\n") + _("The project was auto-saved at ") + TextForMessage(m_variables.m_lastAutoSaveTime) +
        wxT(".");
    const int answer = tsProjectManager::Prompt(message, _("Project File Recovery"),
                                                wxYES_NO | wxCANCEL | wxICON_QUESTION, nullptr);
    if (answer == wxCANCEL)
        return false;

    // Recovery or discarding is one step: a crash part-way leaves the question for next time.
    Transaction transaction(*this, wxT("CheckAutoSave"));
    if (!transaction.IsActive())
        return false;
    if (answer == wxYES) {
        // Recovery carries the auto-saved state over: documents deleted by then lose their rows in
        // both tables, or the copying below would bring them back, and after that the auto-saved
        // index and documents replace the saved ones.
        for (const wxString& id : m_variables.m_deletedObjects) {
            DeleteRow(kObjects, id);
            DeleteRow(kObjectsAutoSave, id);
        }
        RestoreAutoSaveIndex();
        RestoreAutoSaveDocuments();
    } else {
        // Discarding undoes the additions: documents created after the last save may already have
        // rows in the main table, which the saved index knows nothing of.
        for (const wxString& id : m_variables.m_addedObjects) {
            DeleteRow(kObjects, id);
            DeleteRow(kObjectsAutoSave, id);
        }
    }
    ClearAutoSaveData();
    // The two lists are used up by now. Within OpenProjectFile this is a nested step, so the
    // changes reach the file only when the opening itself commits.
    tsProjectVariables variables = m_variables;
    variables.m_hasAutoSave = false;
    variables.m_addedObjects.Clear();
    variables.m_deletedObjects.Clear();
    if (!SaveMetaData(project, variables) || !transaction.Commit()) {
        transaction.Rollback();
        return false;
    }
    m_variables = variables;
    return true;
}

bool tsProjectSQLStorage::ClearAutoSaveData()
{
    if (!IsOpen())
        return false;
    for (const wxString& table : {kObjectsAutoSave, kIndexAutoSave}) {
        tsObjectStore store(m_database.get());
        // A table that is missing or already empty is passed over, so that opening an ordinary
        // project deletes nothing and has no need of CanWrite.
        if (!store.HasTable(table) || !store.TableContainsData(table))
            continue;
        if (!CanWrite())
            return false;
        const bool cleared = Guarded(wxT("ClearAutoSaveData"), [&]() {
            m_database->ExecuteUpdate(wxT("DELETE FROM ") + table + wxT(" ;"));
            return true;
        });
        if (!cleared)
            return false;
    }
    return true;
}

bool tsProjectSQLStorage::RestoreAutoSaveIndex()
{
    if (!CanWrite())
        return false;
    return Guarded(wxT("RestoreAutoSaveIndex"), [this]() {
        // SELECT * copies by position, which works only while both tables have the same columns in
        // the same order. OR REPLACE puts the row in place of the saved one with the same Id.
        // Without an auto-saved index no row changes and the result is false.
        return m_database->ExecuteUpdate("INSERT OR REPLACE INTO ProjectIndex SELECT * FROM "
                                         "ProjectIndexAutoSave WHERE Id='index';") == 1;
    });
}

bool tsProjectSQLStorage::RestoreAutoSaveDocuments()
{
    if (!CanWrite())
        return false;
    return Guarded(wxT("RestoreAutoSaveDocuments"), [this]() {
        // The ids are collected and the query is finished before the first insert, so no read is
        // open on the auto-save table during the copying.
        wxArrayString ids;
        {
            wxSQLite3ResultSet rows = m_database->ExecuteQuery("SELECT Id FROM ProjectObjectsAutoSave;");
            while (rows.NextRow())
                ids.Add(rows.GetString(0, wxEmptyString));
        }
        // One prepared statement serves all the ids; SQLite needs it reset after each run before
        // the next id can be bound.
        wxSQLite3Statement statement = m_database->PrepareStatement(
            "INSERT OR REPLACE INTO ProjectObjects SELECT * FROM ProjectObjectsAutoSave WHERE Id = ?;");
        for (const wxString& id : ids) {
            statement.Bind(1, id);
            statement.ExecuteUpdate();
            statement.Reset();
        }
        return true;
    });
}

// Each call makes a new storage, because one object holds the connection, variables and
// transaction state of a single project.
tsProjectStorage* tsProjectSQLStorageHandler::CreateStorage(const wxString&, tsProject*)
{
    return new tsProjectSQLStorage;
}

namespace {

// A lock this user's ended session left behind would keep the user from their own project.
void RemoveOwnLeftoverLock(const wxString& original)
{
    // Only a lock under the current user's name is removed; one that carries another name stays
    // where it is.
    tsLockInfo lock;
    if (lock.ReadLockFile(original, wxT("lock")) && lock.m_systemUserName == wxGetUserId())
        tsLockInfo::RemoveLockFile(original, wxT("lock"));
}

int AskAtRecovery(tsProjectManager* manager, const wxString& message, const wxString& caption, long style,
                  wxWindow* parent)
{
    return manager ? manager->ShowMessage(message, caption, style, parent)
                   : tsProjectManager::Prompt(message, caption, style, parent);
}

bool OpenRecovered(tsProjectManager* manager, const wxString& path)
{
    if (!manager)
        manager = tsProjectManager::Get();
    return manager && manager->OpenProject(path, false, false) != nullptr;
}

void ReportRecoveryCopyFailure(tsProjectManager* manager, const wxString& from, const wxString& to)
{
    AskAtRecovery(manager, wxString::Format(_("Sorry, could not copy %s to %s."), from, to), _("Message"),
                  wxOK | wxCENTRE, nullptr);
}

// The project's kind for the save dialog's title, and the dialog's filter.
void DescribeProjectFile(tsProjectManager* manager, const wxString& path, wxString& description,
                         wxString& filter)
{
    // The kind is found from the extension alone, since the project is not open at this point. An
    // unknown extension gives the word 'Project' and an empty filter.
    const tsProjectTemplate* projectTemplate =
        manager ? manager->FindProjectTemplateForExtension(GetFileExtension(path)) : nullptr;
    description = projectTemplate ? projectTemplate->GetDescription(0) : wxString(_("Project"));
    filter = projectTemplate ? projectTemplate->GetFileFilter() : wxString();
    if (!description.empty())
        description[0] = wxToupper(description[0]);
}

} // namespace

bool tsProjectSQLStorageHandler::RecoverAutoSavedProject(tsProjectManager*, const tsAutoSaveItem& item,
                                                         tsAutoSaveRegistry& registry)
{
    // Copied first: removing the registry's entry may destroy the item.
    const wxString original = item.GetOriginalFilename();
    RemoveOwnLeftoverLock(original);
    // The entry goes before the opening. The recovery question itself does not depend on it:
    // CheckAutoSave asks when it finds the auto-save mark in the file.
    registry.RemoveAutoSaved(original, false);
    tsProjectManager* manager = tsProjectManager::Get();
    if (manager && manager->FindOpenProject(original))
        return true;
    return manager && manager->OpenProject(original, false, false) != nullptr;
}

bool tsProjectSQLStorageHandler::RecoverRelocatedProject(tsProjectManager* manager,
                                                         const tsAutoSaveItem& item,
                                                         tsAutoSaveRegistry& registry)
{
    // Copied first: removing the registry's entry may destroy the item.
    const wxString original = item.GetOriginalFilename();
    const wxString workingCopy = item.GetSecondFilename();
    if (!original.empty())
        RemoveOwnLeftoverLock(original);
    // Without a working copy there is nothing to recover, and a read-only original could not take
    // it; the registry then forgets the pair and nothing is copied.
    if (original.empty() || workingCopy.empty() || !wxFileExists(workingCopy) || IsReadOnlyFile(original)) {
        registry.RemoveRelocated(original, false);
        return false;
    }

    // The question is needed only where copying would overwrite something. When the original is
    // gone, the working copy is put in its place without asking.
    if (wxFileExists(original)) {
        wxString message =
            _("For compatibility with the file syncing service you are using, your project was being edited "
              "in a temporary location when the application terminated abnormally.") +
            wxT("\n\n") + _("The original location was:") + wxT("\n") + original + wxT("\n\n") +
            _("The temporary location was:") + wxT("\n") + workingCopy + wxT("\n\n");
        // The times only choose the advice in the message: a newer original suggests No and a
        // newer working copy suggests Yes. The answer decides what is done.
        const wxDateTime originalTime = wxFileName(original).GetModificationTime();
        const wxDateTime copyTime = wxFileName(workingCopy).GetModificationTime();
        if (originalTime.IsValid() && copyTime.IsValid() && originalTime > copyTime)
            message << _(
                "The original file was modified more recently than the temporary editing file. It may "
                "have been synchronised from another computer, so you may wish to click 'No' to save "
                "the file in another location while you resolve the two modified files.");
        else if (originalTime.IsValid() && copyTime.IsValid() && originalTime < copyTime)
            message << _(
                "The temporary file was modified more recently than the original file. Clicking 'Yes' "
                "is recommended, to restore the temporary file as the application would have done "
                "before it crashed.");
        else
            message << _("The temporary file and original file have identical last-modified times.");
        message
            << wxT("\n\n")
            << _("Do you want to copy the file from the temporary location to the original location (Yes), "
                 "or save the temporary file to a new location (No), or do nothing (Cancel)?");

        tsProjectManager* frameManager = manager ? manager : tsProjectManager::Get();
        const wxString caption = manager ? manager->GetAppName() : tsProjectManager::AppDisplayName();
        wxFrame* frame = frameManager ? frameManager->GetMainFrame() : nullptr;
        const int answer = AskAtRecovery(manager, message, caption, wxYES_NO | wxCANCEL, frame);
        // Cancel drops the registry entry but touches neither of the two files.
        if (answer == wxCANCEL) {
            registry.RemoveRelocated(original, false);
            return false;
        }
        if (answer != wxYES) {
            registry.RemoveRelocated(original, false);
            wxString description, filter;
            DescribeProjectFile(manager, original, description, filter);
            const wxString chosen = AskSavePath(_("Save ") + description, original, filter);
            if (chosen.empty())
                return false;
            if (!tsCopyWorkingCopy(workingCopy, chosen)) {
                ReportRecoveryCopyFailure(manager, workingCopy, chosen);
                return false;
            }
            // The user may have chosen the working copy's own path; deleting it then would destroy
            // the file that is about to be opened.
            if (!wxFileName(chosen).SameAs(wxFileName(workingCopy)))
                tsDeleteWorkingCopy(workingCopy);
            return OpenRecovered(manager, chosen);
        }
    }

    if (!tsCopyWorkingCopy(workingCopy, original)) {
        ReportRecoveryCopyFailure(manager, workingCopy, original);
        registry.RemoveRelocated(original, false);
        return false;
    }
    // The working copy goes only after its content has arrived at the original; when the copy
    // above fails it stays, since it may hold edits found nowhere else.
    tsDeleteWorkingCopy(workingCopy);
    return OpenRecovered(manager, original);
}
