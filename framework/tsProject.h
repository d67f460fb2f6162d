#pragma once

// One open project: its file, its two document trees (the project tree the user sees in the
// navigator and the data tree that is never shown), its own properties, tags, undo history and
// the storage object through which every read and write of the file goes.

#include "framework/tsDocument.h"
#include "framework/tsLockInfo.h"
#include "framework/wxTagManager.h"

#include <wx/arrstr.h>
#include <wx/cmdproc.h>
#include <wx/datstrm.h>
#include <wx/dynarray.h>
#include <wx/object.h>
#include <wx/stream.h>
#include <wx/string.h>
#include <wx/variant.h>

#include <vector>

class tsDataDocument;
class tsObjectIdFilter;
class tsProjectRootNode;
class tsProjectStorage;
class tsProjectStorageHandler;
class tsProjectTemplate;
class tsStorageContext;
class tsView;
class wxWindow;
class wxXmlNode;

// An object some other part of the program attaches to a project under a key of its own.
class tsProjectClientData : public wxObject
{
public:
    tsProjectClientData(const void* key = nullptr, wxObject* object = nullptr) : m_key(key), m_object(object)
    {
    }
    ~tsProjectClientData() override { delete m_object; }

    const void* GetKey() const { return m_key; }
    wxObject* GetObject() const { return m_object; }
    // Takes ownership; the object held before is deleted unless it is the same one.
    void SetObject(wxObject* object);

private:
    const void* m_key;
    wxObject* m_object;

    wxDECLARE_NO_COPY_CLASS(tsProjectClientData);
};

class tsProjectClientDataStore : public wxObject
{
public:
    tsProjectClientDataStore() = default;
    ~tsProjectClientDataStore() override { Clear(); }

    void Clear();
    // Takes ownership of the object.
    void SetClientData(const void* key, wxObject* object);
    tsProjectClientData* FindEntry(const void* key) const;
    wxObject* GetClientData(const void* key) const;
    void RemoveClientData(const void* key);

private:
    std::vector<tsProjectClientData*> m_entries;

    wxDECLARE_NO_COPY_CLASS(tsProjectClientDataStore);
};

// Answers of the storage's open step, and the code a module's refusal leaves.
enum
{
    tsPROJECT_OPEN_REFUSED = 1
};

class tsProject : public wxObject
{
public:
    tsProject();
    ~tsProject() override;

    // Makes the command processor and both roots; answers the data root.
    virtual tsDocument* Initialise();
    virtual void AddView(tsView* view);
    virtual void RemoveView(tsView* view);
    virtual void DeleteProjectDocuments();
    virtual void DeleteDataDocuments();
    virtual void CloseAllViews();
    // The index stream: the project's properties, then every document's metadata, data tree
    // first. Write errors are for the caller to find on the stream.
    virtual bool WriteDocumentTree(tsDocument* document, wxDataOutputStream& stream);
    virtual bool WriteIndex(wxDataOutputStream& stream);
    virtual bool Open(const wxString& path, int& result);
    virtual bool Compact(wxUint64& sizeBefore, wxUint64& sizeAfter);
    // Reads an index stream into a project whose roots have no children yet. A damaged or
    // truncated stream answers false and leaves both trees as they were.
    virtual bool ReadIndex(wxInputStream& stream);
    // The XML project file: the properties and every document's metadata, nested as the trees
    // are. Writing always answers true; a text the project's encoding cannot hold is left out and
    // logged.
    virtual bool WriteXml(wxOutputStream& stream);
    // Into a project whose roots have no children yet. A stream that is no well-formed XML, holds
    // another root element, nests too deeply or is too large answers false and changes nothing;
    // past that, what cannot be used is passed over.
    virtual bool ReadXml(wxInputStream& stream);
    virtual bool GetProperties(wxVariantArray& properties);
    // False for a name neither the project nor any module knows.
    virtual bool SetProperty(const wxVariant& property);
    virtual bool SaveIfModified(bool ask);
    virtual bool Save(int flags);
    virtual bool SaveAs();
    virtual bool HasIndexExtension() const { return false; }
    virtual bool WriteIndexExtension(wxOutputStream&) { return false; }
    virtual bool ReadIndexExtension(wxInputStream&) { return false; }
    virtual bool HasMemo() const { return false; }
    virtual bool IsMemoModified() const { return false; }
    virtual bool WriteMemo(wxOutputStream&) { return false; }
    virtual bool ReadMemo(wxInputStream&) { return false; }
    virtual bool SaveMemo();
    // False when the user cancelled.
    virtual bool QuerySaveDocuments();
    // False leaves the project open. True means the project object has been deleted.
    virtual bool Close(bool force);
    virtual bool RevertChanges();
    virtual bool SaveModifiedInTree(tsDocument* document, int flags);
    virtual bool SaveDocuments(int flags);
    // Null: the project root.
    virtual bool ResaveTree(tsDocument* document = nullptr);
    virtual bool ResaveAll();
    virtual bool ShowProjectInfo(wxWindow* parent);
    virtual bool CanShowProjectInfo() const { return true; }
    virtual void OnNewProject() {}
    virtual bool CreateNew(const wxString& path, int flags);
    virtual bool ShowInWorkspace();
    virtual void OnDocumentDestroyed(tsDocument*) {}
    virtual void OnDocumentsChanged() {}
    virtual tsDocument* FindDocumentByFilename(tsDocument* document, const wxString& fileName) const;
    virtual tsDocument* FindDocumentByFilename(const wxString& fileName) const;
    virtual tsDocument* FindDocumentByTitle(int depth, tsDocument* document, const wxString& title,
                                            bool recursive) const;
    virtual tsDocument* FindDocumentByTitle(const wxString& title, bool recursive) const;
    virtual tsDocument* FindDocumentById(int id) const;
    virtual bool GetModifiedDocuments(tsDocumentList& documents, bool promptingOnly) const;
    virtual void AddAddedObject(const wxString& text);
    virtual void RemoveAddedObject(const wxString& text);
    virtual void AddDeletedObject(const wxString& text);
    virtual void RemoveDeletedObject(const wxString& text);
    virtual bool PurgeDeletedObjects(const tsObjectIdFilter* filter);
    virtual void ClearAddedObjects() { m_addedObjects.Clear(); }
    virtual void ClearDeletedObjects() { m_deletedObjects.Clear(); }
    // Only files inside the data folder are deleted: entries naming anything else are passed over.
    virtual void DeleteAddedFiles();
    virtual void DeleteDeletedFiles();
    // Files in the data folder that no document uses, offered for deleting or recovering; true.
    virtual bool CleanUp(wxWindow* parent);
    // Extensions in lower case.
    virtual bool CleanUpOrphanFiles(const wxArrayString& excludedExtensions, wxWindow* parent);
    // Files of the data folder, sorted by name, that no document, deleted document or clipboard
    // document uses; symbolic links are never listed. False without a readable data folder.
    virtual bool FindOrphanFiles(const wxArrayString& excludedExtensions, wxArrayString& orphans) const;
    virtual bool IsDeletedFile(const wxString& fileName) const;
    // Into the "Recovered Files" folder under the project root, made when missing.
    virtual bool RecoverFiles(const wxArrayString& names);
    // Names that are no plain file of the data folder, or whose extension no template takes, are
    // passed over.
    virtual bool RecoverFilesInto(tsDocument* folder, const wxArrayString& names);
    // The path of a data-folder file named by a list entry (a name, or a path inside the folder);
    // empty for anything that would lead elsewhere.
    wxString GetDataFilePath(const wxString& entry) const;

    // Asks which of the choices to act on; false when cancelled. Replaces the multiple-choice
    // dialog of the clean-up (tests, embedding); null restores it.
    using FileChoiceFunction = bool (*)(const wxString& title, const wxString& question,
                                        const wxArrayString& choices, wxWindow* parent, wxArrayInt& chosen);
    static void SetFileChoiceFunction(FileChoiceFunction function);
    virtual bool OnNewProjectReady() { return true; }
    virtual void RefreshProjectDisplay();
    virtual bool CheckCompatibility() { return true; }
    virtual void GetDocumentIds(wxArrayInt& ids) const;

    virtual void SetFilename(const wxString& path) { m_filename = path; }
    virtual wxString GetFilename() const { return m_filename; }
    virtual void SetTitle(const wxString& title) { m_title = title; }
    virtual wxString GetTitle() const { return m_title; }
    virtual void SetAuthor(const wxString& author) { m_author = author; }
    virtual wxString GetAuthor() const { return m_author; }
    virtual void SetDescription(const wxString& description) { m_description = description; }
    virtual wxString GetDescription() const { return m_description; }
    // The title, or else the file name without folder and extension.
    virtual wxString GetName() const;
    virtual tsProjectRootNode* GetProjectRoot() const { return m_projectRoot; }
    virtual void SetProjectRoot(tsProjectRootNode* root) { m_projectRoot = root; }
    virtual tsDataDocument* GetDataDocument() const { return m_dataRoot; }
    virtual void SetDataDocument(tsDataDocument* root) { m_dataRoot = root; }
    virtual bool IsLoaded() const { return m_loaded; }
    virtual void SetLoaded(bool loaded) { m_loaded = loaded; }
    virtual bool IsModified() const { return IsIndexModified() || AreDocumentsModified(); }
    virtual bool IsIndexModified() const;
    virtual bool AreDocumentsModified() const { return m_documentsModified; }
    virtual void SetModified(bool modified, bool refresh = true);
    virtual void SetDocumentsModified(bool modified, bool refresh = true);
    virtual void SetAllModified(bool modified, bool refresh = true);
    virtual bool RecheckDocumentsModified();
    virtual bool StorageSavesWithIndex() const;
    virtual bool IsClosing() const { return m_closing; }
    virtual void SetClosing(bool closing) { m_closing = closing; }
    virtual wxString GetHtmlPagePath() const { return m_htmlPagePath; }
    virtual void SetHtmlPagePath(const wxString& path) { m_htmlPagePath = path; }
    virtual int GetFileFormat() const { return m_fileFormat; }
    virtual void SetFileFormat(int format) { m_fileFormat = format; }
    virtual wxString GetEncoding() const { return m_encoding; }
    virtual void SetEncoding(const wxString& encoding) { m_encoding = encoding; }
    virtual tsStorageContext& CreateStorageContext(tsStorageContext& context, int kind);
    virtual tsProjectTemplate* GetProjectTemplate() const { return m_projectTemplate; }
    // The manager's template for documents of the class; without a manager, the project
    // template's own.
    tsDocumentTemplate* FindTemplateOfClass(wxClassInfo* documentClass);
    virtual void SetProjectTemplate(tsProjectTemplate* projectTemplate)
    {
        m_projectTemplate = projectTemplate;
    }
    virtual void SetReadOnly(bool readOnly);
    virtual tsDocument* CreateProjectRootNode();
    virtual tsDocument* CreateDataDocument();
    virtual wxString GetDataFolder() const;
    virtual wxString GetAbsolutePath(const wxString& path) const;
    virtual wxString GetHtmlPath() const { return m_htmlPath; }
    virtual void SetHtmlPath(const wxString& path) { m_htmlPath = path; }
    virtual wxString MakeUniqueFilename(const wxString& prefix, const wxString& extension);
    virtual wxString MakeHtmlFilename(const wxString& prefix, const wxString& extension);
    // Takes the next id: at least four digits, padded with "0".
    virtual wxString NextIdString();
    virtual wxString NextHtmlNumberString();
    virtual void ResetHtmlCounter() { m_htmlPageNumber = 0; }
    // The project tree as a small web site in a folder the user chooses, opened afterwards.
    virtual bool ExportHtml();
    // The site's pages written into the folder, created when missing; what ExportHtml does once the
    // folder is chosen, short of opening the result.
    virtual bool WriteHtmlExport(const wxString& folder);
    virtual bool WriteHtmlFrameset(const wxString& path);
    virtual bool WriteHtmlFrontPage(const wxString& path);
    virtual bool WriteHtmlIndexHeader(wxTextOutputStream& stream);
    virtual bool WriteHtmlIndexFooter(wxTextOutputStream& stream);
    virtual void WriteHtmlIndexEntries(tsDocument* document, wxTextOutputStream& stream, const wxString& folder);
    virtual int CountDocuments() const;
    virtual void CountDocumentTree(const tsDocument* document, int& count) const;
    // Sorts a folder's children by title; without all, folders keep their places.
    virtual bool SortChildren(tsDocument* folder, bool all, bool ascending);
    // A new document of the kind with that type name, with no id; null when no template knows it.
    virtual tsDocument* CreateDocumentOfType(const wxString& typeName);
    virtual wxCommandProcessor* CreateCommandProcessor();
    virtual void OnIndexWritten();
    virtual void OnSaved() {}

    // Takes ownership; the storage held before is deleted unless it is the same one.
    void SetStorage(tsProjectStorage* storage);
    tsProjectStorage* GetStorage() const { return m_storage; }
    wxCommandProcessor* GetCommandProcessor() const { return m_commandProcessor; }
    wxTagManager& GetTagManager() { return m_tagManager; }
    const wxTagManager& GetTagManager() const { return m_tagManager; }
    tsProjectClientDataStore& GetClientDataStore() { return m_clientData; }
    tsLockRecord& GetLockRecord() { return m_lock; }
    bool IsReadOnly() const { return m_readOnly; }

    // The next id handed out is one more than this.
    int GetNextId() const { return m_nextId; }
    void SetNextId(int id) { m_nextId = id; }
    // The counter plus one, kept.
    int TakeNextId() { return ++m_nextId; }

    const wxString& GetWorkingCopyPath() const { return m_workingCopyPath; }
    void SetWorkingCopyPath(const wxString& path) { m_workingCopyPath = path; }
    const wxArrayString& GetAddedObjects() const { return m_addedObjects; }
    const wxArrayString& GetDeletedObjects() const { return m_deletedObjects; }

    wxUint32 GetSavedTime() const { return m_savedTime; }
    void SetSavedTime(wxUint32 time) { m_savedTime = time; }
    wxUint32 GetChangeTime() const { return m_changeTime; }
    wxInt64 GetIndexWriteTime() const { return m_indexWriteTime; }
    bool WasIndexWritten() const { return m_indexWritten; }
    // For the storage to set when it opens the file.
    wxInt64& GetOpenedFileTime() { return m_openedFileTime; }

    static void AddStorageHandler(tsProjectStorageHandler* handler);

    void AddIndexMagic(const wxString& magic) { m_indexMagics.Add(magic); }
    const wxArrayString& GetIndexMagics() const { return m_indexMagics; }

    // Seconds since 1970 counted in the local time zone.
    static wxUint32 LocalSecondsNow();

private:
    void DeleteListedFiles(wxArrayString& files);
    void DeleteRoots();
    void ReadXmlDocument(const wxXmlNode* element, tsDocument* parent, bool dataTree);
    bool ReadIndexGroup(wxDataInputStream& stream, bool utf8, wxVariantArray& records);
    bool ConflictAllowsClose();

    wxString m_filename;
    wxString m_workingCopyPath;
    wxString m_title;
    wxString m_author;
    int m_fileFormat;
    wxArrayString m_indexMagics;
    wxString m_encoding;
    wxString m_description;
    wxString m_htmlPath;
    tsProjectRootNode* m_projectRoot;
    tsDataDocument* m_dataRoot;
    bool m_indexModified;
    bool m_documentsModified;
    bool m_loaded;
    wxArrayString m_addedObjects;
    wxArrayString m_deletedObjects;
    bool m_closing;
    int m_nextId;
    int m_htmlPageNumber;
    wxString m_htmlPagePath;
    tsProjectClientDataStore m_clientData;
    wxUint32 m_savedTime;
    wxUint32 m_changeTime;
    wxInt64 m_indexWriteTime;
    bool m_indexWritten;
    tsProjectStorage* m_storage;
    tsProjectTemplate* m_projectTemplate;
    wxTagManager m_tagManager;
    bool m_readOnly;
    wxInt64 m_openedFileTime;
    tsLockRecord m_lock;
    wxCommandProcessor* m_commandProcessor;

    wxDECLARE_DYNAMIC_CLASS(tsProject);
    wxDECLARE_NO_COPY_CLASS(tsProject);
};
