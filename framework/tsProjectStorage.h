#pragma once

// How a project is kept on disk. A project never reads or writes its file itself: it owns one
// storage object and hands it every persistence step. Storage handlers are the process-wide
// factories that recognise a project file by its extension and make the matching storage.

#include <wx/arrstr.h>
#include <wx/list.h>
#include <wx/object.h>
#include <wx/stream.h>
#include <wx/string.h>

#include <memory>

class tsAutoSaveItem;
class tsAutoSaveRegistry;
class tsCustomObject;
class tsDocument;
class tsProject;
class tsProjectManager;
class tsProjectStorageHandler;
class tsThumbnailBundle;
class tsView;
class wxWindow;

// Flag of InitialiseNewDocument and PromptDocumentTitle: ask the user for the new document's title.
enum
{
    tsNEW_DOCUMENT_ASK_TITLE = 0x04
};

// Kinds of CreateContext: the ordinary tables, or those written while auto-saving.
enum
{
    tsSTORAGE_CONTEXT_SAVE = 1,
    tsSTORAGE_CONTEXT_AUTOSAVE = 2
};

// Why OpenProjectFile failed.
enum
{
    tsOPEN_FAILED = 0,
    tsOPEN_REFUSED = 1,
    tsOPEN_INDEX_UNREADABLE = 2,
    tsOPEN_METADATA_UNREADABLE = 3
};

// What documents and custom objects are stored through: the project the operation belongs to and
// the table its objects go to. Storages without tables hand out an empty one.
class tsStorageContext : public wxObject
{
public:
    tsStorageContext() = default;
    tsStorageContext(tsProject* project, const wxString& tableName)
        : m_project(project), m_tableName(tableName)
    {
    }

    const wxString& GetTableName() const { return m_tableName; }
    void SetTableName(const wxString& tableName) { m_tableName = tableName; }
    tsProject* GetProject() const { return m_project; }

private:
    tsProject* m_project = nullptr;
    wxString m_tableName;

    wxDECLARE_DYNAMIC_CLASS(tsStorageContext);
};

// Chooses which of the objects recorded as deleted a purge removes.
class tsObjectIdFilter
{
public:
    virtual ~tsObjectIdFilter() = default;
    virtual bool Accepts(const wxString& objectId) const = 0;
};

// The storage of one project, owned by it and deleted with it after its close step. Every
// operation answers a success flag unless it says otherwise.
//
// Some operations are also known by a second name (CreateNew, QuerySave, OnNewDocument, ...);
// those are plain forwarders: override the virtual operation they call, never the forwarder.
class tsProjectStorage : public wxObject
{
public:
    // Asks for a title: answers the text entered, empty when the user cancelled.
    using TitlePromptFunction = wxString (*)(const wxString& message, const wxString& caption,
                                             const wxString& defaultText, wxWindow* parent);

    tsProjectStorage() = default;
    ~tsProjectStorage() override = default;

    // A new, empty storage of the same class, owned by the caller.
    virtual tsProjectStorage* CreateInstance() const = 0;
    // Whether documents live in data files of their own beside the project file.
    virtual bool HasDocumentFiles() const = 0;
    // True would mean documents are only ever saved together with the project index.
    virtual bool SavesWithIndex() const;

    // Makes a new, empty project file at the path (replacing one there), gives the project the
    // path and marks it wholly modified.
    virtual bool CreateProjectFile(tsProjectManager* manager, tsProject* project, const wxString& path,
                                   int flags) = 0;
    // Reads the project from the file. Implementations set result to tsOPEN_FAILED first and to
    // one of the other tsOPEN_ reasons when they know why they failed.
    virtual bool OpenProjectFile(tsProjectManager* manager, tsProject* project, const wxString& path,
                                 int& result) = 0;
    // The last step of closing. Also called from the project's destructor when it still has a
    // storage, so a second call on a closed storage must do no harm.
    virtual bool CloseProjectFile(tsProjectManager* manager, tsProject* project, int flags = 0) = 0;
    // Asks for a file name first when the project has none; flags go on to document saving.
    virtual bool SaveProject(tsProjectManager* manager, tsProject* project, int flags) = 0;
    // Before closing: true at once when nothing changed; without ask saves unasked; otherwise asks
    // and saves, discards or cancels. False means cancelled.
    virtual bool SaveProjectIfModified(tsProjectManager* manager, tsProject* project, bool ask) = 0;
    // Forgets unsaved changes and removes what was stored only for them.
    virtual bool RevertProject(tsProjectManager* manager, tsProject* project) = 0;
    virtual bool SaveProjectAs(tsProjectManager* manager, tsProject* project,
                               const wxString& suggestedPath = wxString()) = 0;
    virtual bool CanAutoSave(tsProjectManager* manager);
    virtual bool AutoSave(tsProjectManager* manager, tsProject* project);
    // Nothing uses it; every storage answers 0.
    virtual wxUIntPtr ReservedValue() const = 0;

    virtual bool LoadDocument(tsProjectManager* manager, tsProject* project, tsDocument* document) = 0;
    // The document's stored content, read from its start as LoadDocument reads it; null when this
    // storage cannot hand it out (it has none here).
    virtual std::unique_ptr<wxInputStream> OpenStoredContent(tsProject* project, const tsDocument* document);
    virtual bool SaveDocument(tsProjectManager* manager, tsProject* project, tsDocument* document,
                              int flags) = 0;
    // Gives a new document its creation time and id, lets it ask for its title (which may cancel
    // it) and stores it for the first time.
    virtual bool InitialiseNewDocument(tsProjectManager* manager, tsProject* project, tsDocument* document,
                                       int flags, wxObject* data) = 0;
    // With tsNEW_DOCUMENT_ASK_TITLE asks the user for the document's title: false when the answer
    // is empty or the prompt was cancelled, a changed answer becomes the title. True otherwise.
    virtual bool PromptDocumentTitle(tsProjectManager* manager, tsProject* project, tsDocument* document,
                                     wxWindow* parent, int flags, wxObject* data);

    // The records of documents added and deleted since the last save, which make both reversible.
    virtual bool MarkDocumentAdded(tsProjectManager* manager, tsProject* project, tsDocument* document) = 0;
    virtual bool UnmarkDocumentAdded(tsProjectManager* manager, tsProject* project, tsDocument* document) = 0;
    virtual bool MarkDocumentDeleted(tsProjectManager* manager, tsProject* project, tsDocument* document) = 0;
    virtual bool UnmarkDocumentDeleted(tsProjectManager* manager, tsProject* project,
                                       tsDocument* document) = 0;
    // Removes the stored objects recorded as deleted and takes them off the record: all of them, or
    // only those the filter accepts.
    virtual bool PurgeDeletedObjects(tsProject* project, const tsObjectIdFilter* filter) = 0;
    // The key the document is stored under.
    virtual wxString GetDocumentObjectId(tsProjectManager* manager, tsProject* project,
                                         const tsDocument* document) = 0;

    virtual bool LoadCustomObject(tsProject* project, tsCustomObject* object,
                                  const tsStorageContext& context) = 0;
    virtual bool SaveCustomObject(tsProject* project, tsCustomObject* object,
                                  const tsStorageContext& context) = 0;
    virtual bool DeleteCustomObject(tsProject* project, tsCustomObject* object,
                                    const tsStorageContext& context) = 0;
    virtual bool CustomObjectExists(tsProject* project, tsCustomObject* object,
                                    const tsStorageContext& context) = 0;
    // kind is one of the tsSTORAGE_CONTEXT_ values.
    virtual tsStorageContext CreateContext(tsProject* project, int kind) = 0;
    // Appends the keys of the stored objects filed under the document.
    virtual bool FindChildObjects(tsProject* project, tsDocument* document, wxArrayString& ids) = 0;

    virtual bool CanStoreThumbnails(tsProjectManager* manager, tsProject* project, int flags = 0) = 0;
    virtual bool LoadThumbnail(tsProjectManager* manager, tsProject* project, tsDocument* document,
                               tsThumbnailBundle& bundle) = 0;
    virtual bool SaveThumbnail(tsProjectManager* manager, tsProject* project, tsDocument* document,
                               const tsThumbnailBundle& bundle) = 0;

    // Gives the data file of the view's document the new name after a title change.
    virtual bool RenameDocumentFile(tsView* view, const wxString& newName);
    virtual bool Compact(tsProjectManager* manager, tsProject* project);
    virtual bool SaveMemo(tsProject* project);

    tsProjectStorage* CreateNew() const { return CreateInstance(); }
    bool UsesSeparateFiles() const { return HasDocumentFiles(); }
    bool IsMonolithic() const { return SavesWithIndex(); }
    bool CreateProject(tsProjectManager* manager, tsProject* project, const wxString& path, int flags)
    {
        return CreateProjectFile(manager, project, path, flags);
    }
    bool OpenProject(tsProjectManager* manager, tsProject* project, const wxString& path, int& result)
    {
        return OpenProjectFile(manager, project, path, result);
    }
    bool CloseProject(tsProjectManager* manager, tsProject* project, int flags)
    {
        return CloseProjectFile(manager, project, flags);
    }
    bool QuerySave(tsProjectManager* manager, tsProject* project, bool ask)
    {
        return SaveProjectIfModified(manager, project, ask);
    }
    bool DiscardChanges(tsProjectManager* manager, tsProject* project)
    {
        return RevertProject(manager, project);
    }
    bool OnNewDocument(tsProjectManager* manager, tsProject* project, tsDocument* document, wxWindow* parent,
                       int flags)
    {
        return PromptDocumentTitle(manager, project, document, parent, flags, nullptr);
    }
    bool OnDocumentAdded(tsProjectManager* manager, tsProject* project, tsDocument* document)
    {
        return MarkDocumentAdded(manager, project, document);
    }
    bool OnDocumentAddUndone(tsProjectManager* manager, tsProject* project, tsDocument* document)
    {
        return UnmarkDocumentAdded(manager, project, document);
    }
    bool OnDocumentDeleted(tsProjectManager* manager, tsProject* project, tsDocument* document)
    {
        return MarkDocumentDeleted(manager, project, document);
    }
    bool OnDocumentDeleteUndone(tsProjectManager* manager, tsProject* project, tsDocument* document)
    {
        return UnmarkDocumentDeleted(manager, project, document);
    }
    bool PurgeDeletedDocuments(tsProjectManager*, tsProject* project, const tsObjectIdFilter* filter, int)
    {
        return PurgeDeletedObjects(project, filter);
    }
    wxString GetDocumentKey(tsProjectManager* manager, tsProject* project, const tsDocument* document)
    {
        return GetDocumentObjectId(manager, project, document);
    }
    bool ListCustomObjects(tsProjectManager*, tsProject* project, tsDocument* document, wxArrayString& ids)
    {
        return FindChildObjects(project, document, ids);
    }
    bool SupportsThumbnails(tsProjectManager* manager, tsProject* project)
    {
        return CanStoreThumbnails(manager, project);
    }
    bool CompactProject(tsProjectManager* manager, tsProject* project) { return Compact(manager, project); }

    // Replaces the title prompt's dialog (batch runs, tests); null restores the dialog.
    static void SetTitlePromptFunction(TitlePromptFunction function);

private:
    wxDECLARE_ABSTRACT_CLASS(tsProjectStorage);
    wxDECLARE_NO_COPY_CLASS(tsProjectStorage);
};

// The process-wide list of storage handlers, in registration order; it owns its handlers.
WX_DECLARE_LIST(tsProjectStorageHandler, tsProjectStorageHandlerList);

// Recognises project files by their extension and makes the storage for them.
class tsProjectStorageHandler : public wxObject
{
public:
    tsProjectStorageHandler() = default;
    // Extensions are given without the dot; they are kept in lower case.
    explicit tsProjectStorageHandler(const wxString& extension);
    explicit tsProjectStorageHandler(const wxArrayString& extensions);
    ~tsProjectStorageHandler() override = default;

    // The path's extension, lower-cased, is one of the handler's: a path without an extension
    // matches only an empty entry.
    virtual bool CanHandle(const wxString& path) const;
    // A new storage for such a file, owned by the caller.
    virtual tsProjectStorage* CreateStorage(const wxString& path = wxString(),
                                            tsProject* project = nullptr) = 0;
    // Whether the handler brings back auto-saved or relocated copies of the file.
    virtual bool CanRecover(const wxString& originalPath) const = 0;
    // The item may be a copy; handlers may change the registry while they recover.
    virtual bool RecoverAutoSavedProject(tsProjectManager* manager, const tsAutoSaveItem& item,
                                         tsAutoSaveRegistry& registry) = 0;
    virtual bool RecoverRelocatedProject(tsProjectManager* manager, const tsAutoSaveItem& item,
                                         tsAutoSaveRegistry& registry) = 0;

    bool RecoverAutoSave(tsProjectManager* manager, const tsAutoSaveItem& item, tsAutoSaveRegistry& registry)
    {
        return RecoverAutoSavedProject(manager, item, registry);
    }
    bool RestoreRelocated(tsProjectManager* manager, const tsAutoSaveItem& item, tsAutoSaveRegistry& registry)
    {
        return RecoverRelocatedProject(manager, item, registry);
    }

    const wxArrayString& GetExtensions() const { return m_extensions; }

    static tsProjectStorageHandlerList& GetHandlers();
    // Both take ownership; a null or already listed handler is ignored.
    static void AddHandler(tsProjectStorageHandler* handler);
    static void InsertHandler(tsProjectStorageHandler* handler);
    // Unlinks and deletes a listed handler; false (and nothing deleted) when it was not listed.
    static bool RemoveHandler(tsProjectStorageHandler* handler);
    // Deletes every handler.
    static void CleanUpHandlers();
    // The first handler that takes the path; null for none.
    static tsProjectStorageHandler* FindHandler(const wxString& path);
    // The first handler that recovers copies of the original file; null for none.
    static tsProjectStorageHandler* FindRecoveryHandler(const wxString& originalPath);
    // The storage the first handler taking the path makes for it. Null for an empty path or when
    // no handler takes it: the caller then uses the project file storage.
    static tsProjectStorage* CreateStorageForFile(const wxString& path, tsProject* project);

private:
    wxArrayString m_extensions;

    wxDECLARE_ABSTRACT_CLASS(tsProjectStorageHandler);
    wxDECLARE_NO_COPY_CLASS(tsProjectStorageHandler);
};
