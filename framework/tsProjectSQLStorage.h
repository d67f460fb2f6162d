#pragma once

// The project file proper: one SQLite database holding a row per document and custom object, a row
// for the project index and one for the memo, a mirror of both for auto-save, and one row of
// project variables. Every value goes to the database as a bound parameter; only the program's own
// table and column names stand in statement texts.
//
// Each whole-project step (save, the in-place part of save as, auto-save, the recovery answer at
// opening) and each single document save runs as one transaction, so that a crash part-way leaves
// the file with either all of the old state or all of the new one.

#include "framework/tsProjectStorage.h"

#include <wx/arrstr.h>
#include <wx/longlong.h>
#include <wx/string.h>

#include <memory>
#include <set>

class wxInputStream;
class wxSQLite3Database;
class tsObjectStore;

// The single "Current" row of the ProjectVariables table, as the storage keeps it.
struct tsProjectVariables
{
    float m_version = 0.0f;
    bool m_hasAutoSave = false;
    bool m_loaded = false;
    wxString m_lastSaveTime;
    wxString m_lastAutoSaveTime;
    wxArrayString m_addedObjects;
    wxArrayString m_deletedObjects;
};

class tsProjectSQLStorage : public tsProjectStorage
{
public:
    // Asks where to save: the chosen path, empty when cancelled. title is the dialog's caption,
    // path the suggested file, filter the file-dialog filter.
    using SavePathFunction = wxString (*)(const wxString& title, const wxString& path,
                                          const wxString& filter);

    tsProjectSQLStorage();
    ~tsProjectSQLStorage() override;

    tsProjectStorage* CreateInstance() const override { return new tsProjectSQLStorage; }
    bool HasDocumentFiles() const override { return false; }

    bool CreateProjectFile(tsProjectManager* manager, tsProject* project, const wxString& path,
                           int flags) override;
    bool OpenProjectFile(tsProjectManager* manager, tsProject* project, const wxString& path,
                         int& result) override;
    bool CloseProjectFile(tsProjectManager* manager, tsProject* project, int flags = 0) override;
    bool SaveProject(tsProjectManager* manager, tsProject* project, int flags) override;
    bool SaveProjectIfModified(tsProjectManager* manager, tsProject* project, bool ask) override;
    bool RevertProject(tsProjectManager* manager, tsProject* project) override;
    bool SaveProjectAs(tsProjectManager* manager, tsProject* project,
                       const wxString& suggestedPath = wxString()) override;
    bool CanAutoSave(tsProjectManager* manager) override;
    bool AutoSave(tsProjectManager* manager, tsProject* project) override;
    wxUIntPtr ReservedValue() const override { return 0; }

    bool LoadDocument(tsProjectManager* manager, tsProject* project, tsDocument* document) override;
    std::unique_ptr<wxInputStream> OpenStoredContent(tsProject* project, const tsDocument* document) override;
    bool SaveDocument(tsProjectManager* manager, tsProject* project, tsDocument* document,
                      int flags) override;
    bool InitialiseNewDocument(tsProjectManager* manager, tsProject* project, tsDocument* document, int flags,
                               wxObject* data) override;

    bool MarkDocumentAdded(tsProjectManager* manager, tsProject* project, tsDocument* document) override;
    bool UnmarkDocumentAdded(tsProjectManager* manager, tsProject* project, tsDocument* document) override;
    bool MarkDocumentDeleted(tsProjectManager* manager, tsProject* project, tsDocument* document) override;
    bool UnmarkDocumentDeleted(tsProjectManager* manager, tsProject* project, tsDocument* document) override;
    bool PurgeDeletedObjects(tsProject* project, const tsObjectIdFilter* filter) override;
    wxString GetDocumentObjectId(tsProjectManager* manager, tsProject* project,
                                 const tsDocument* document) override;

    bool LoadCustomObject(tsProject* project, tsCustomObject* object,
                          const tsStorageContext& context) override;
    bool SaveCustomObject(tsProject* project, tsCustomObject* object,
                          const tsStorageContext& context) override;
    bool DeleteCustomObject(tsProject* project, tsCustomObject* object,
                            const tsStorageContext& context) override;
    bool CustomObjectExists(tsProject* project, tsCustomObject* object,
                            const tsStorageContext& context) override;
    tsStorageContext CreateContext(tsProject* project, int kind) override;
    bool FindChildObjects(tsProject* project, tsDocument* document, wxArrayString& ids) override;

    bool CanStoreThumbnails(tsProjectManager* manager, tsProject* project, int flags = 0) override;
    bool LoadThumbnail(tsProjectManager* manager, tsProject* project, tsDocument* document,
                       tsThumbnailBundle& bundle) override;
    bool SaveThumbnail(tsProjectManager* manager, tsProject* project, tsDocument* document,
                       const tsThumbnailBundle& bundle) override;

    bool Compact(tsProjectManager* manager, tsProject* project) override;
    bool SaveMemo(tsProject* project) override;

    // Object-store operations on the open database; false (or 0) when none is open.
    bool HasTable(const wxString& table);
    bool InsertRow(const wxString& table, const wxString& id, const wxString& parentId,
                   const wxString& dataType, const wxString& title, const void* data, size_t size);
    bool UpdateRow(const wxString& table, const wxString& id, const wxString& parentId,
                   const wxString& dataType, const wxString& title, const void* data, size_t size);
    bool RowExists(const wxString& table, const wxString& id);
    wxLongLong GetRowId(const wxString& table, const wxString& id);
    bool DeleteObject(const wxString& table, const wxString& id);

    bool IsOpen() const;
    wxSQLite3Database* GetDatabase() const { return m_database.get(); }
    const tsProjectVariables& GetVariables() const { return m_variables; }

    bool LoadMetaData(tsProject* project, tsProjectVariables& variables);
    bool SaveMetaData(tsProject* project, const tsProjectVariables& variables);
    void UpdateMetaData(tsProject* project, tsProjectVariables& variables, bool forAutoSave);

    // One transaction over a long run of writes (an import's sections): the saves in between join
    // it, so the file is synced once at the end instead of at every save. The run's writes are
    // always committed at the end, as separate saves would have been. When that commit fails,
    // every document and the index are marked modified, so that the next save writes again what
    // the run's saves had counted as written. False from Begin when no run could start; the
    // saves then go on one by one. A whole-project step (save, save as, auto-save, revert, close)
    // ends an open run first. End answers true when there was none left to end.
    bool BeginWriteRun(tsProject* project);
    bool EndWriteRun(tsProject* project);

    // Replaces the file-save dialog (tests, batch runs); null restores the dialog.
    static void SetSavePathFunction(SavePathFunction function);

protected:
    bool InitialiseDatabase(tsProject* project, const wxString& path);
    bool CreateMetaDataTable(tsProject* project);
    bool SaveIndex(tsProject* project, const wxString& table, bool skipModuleHooks);
    bool SaveIndexAndMemo(tsProject* project);
    bool WriteDocumentRow(tsProjectManager* manager, tsProject* project, tsDocument* document,
                          const wxString& table, int flags);
    bool CheckAutoSave(tsProject* project);
    bool ClearAutoSaveData();
    bool RestoreAutoSaveIndex();
    bool RestoreAutoSaveDocuments();
    bool SyncToOriginal(tsProject* project, bool deleteWorkingCopy);

private:
    class Transaction;
    class ProjectStateSnapshot;

    void CloseDatabase();
    bool OpenDatabase(const wxString& path);
    // Whether the five tables of the format are there as tables, with its columns, and nothing
    // runs behind them.
    bool HasProjectSchema();
    // SQLite's own quick check of the open file.
    bool PassesQuickCheck();
    // Whether a statement may run: false when a transaction this storage began was ended by
    // SQLite itself after a failure, since what followed would be committed piecemeal.
    bool CanWrite() const;
    bool DeleteRow(const wxString& table, const wxString& id);
    // The open database's row as a blob stream; null when the row or column cannot be read.
    std::unique_ptr<wxInputStream> OpenBlob(const wxString& table, const wxString& id,
                                            const wxString& column);
    bool WriteRow(const wxString& table, const wxString& id, const wxString& parentId,
                  const wxString& dataType, const wxString& title, const void* data, size_t size);
    bool ClearStaleAutoSave(tsProject* project);

    std::unique_ptr<wxSQLite3Database> m_database;
    tsProjectVariables m_variables;
    // Set while a transaction this storage began is open.
    bool m_inTransaction = false;
    // The transaction of a run of writes, while one is open.
    std::unique_ptr<Transaction> m_writeRun;
    // Set once the file was created or opened in full; only such a project's working copy is
    // copied back at closing.
    bool m_opened = false;
    // Documents whose stored content could not be read and the user was told about.
    std::set<wxString> m_reportedUnreadable;

    wxDECLARE_DYNAMIC_CLASS(tsProjectSQLStorage);
    wxDECLARE_NO_COPY_CLASS(tsProjectSQLStorage);
};

// Holds a run of writes open on the project's file for its lifetime, when the project is stored
// in one; Finish ends it early and answers whether its writes were kept.
class tsProjectWriteRun
{
public:
    explicit tsProjectWriteRun(tsProject* project);
    ~tsProjectWriteRun() { Finish(); }
    tsProjectWriteRun(const tsProjectWriteRun&) = delete;
    tsProjectWriteRun& operator=(const tsProjectWriteRun&) = delete;

    bool Finish();

private:
    tsProject* m_project;
    tsProjectSQLStorage* m_storage = nullptr;
};

class tsProjectSQLStorageHandler : public tsProjectStorageHandler
{
public:
    tsProjectSQLStorageHandler() = default;
    explicit tsProjectSQLStorageHandler(const wxString& extension) : tsProjectStorageHandler(extension) {}
    explicit tsProjectSQLStorageHandler(const wxArrayString& extensions) : tsProjectStorageHandler(extensions)
    {
    }

    tsProjectStorage* CreateStorage(const wxString& path = wxString(), tsProject* project = nullptr) override;
    bool CanRecover(const wxString& originalPath) const override { return CanHandle(originalPath); }
    bool RecoverAutoSavedProject(tsProjectManager* manager, const tsAutoSaveItem& item,
                                 tsAutoSaveRegistry& registry) override;
    bool RecoverRelocatedProject(tsProjectManager* manager, const tsAutoSaveItem& item,
                                 tsAutoSaveRegistry& registry) override;

private:
    wxDECLARE_DYNAMIC_CLASS(tsProjectSQLStorageHandler);
};
