#pragma once

// The base of every document of a project: its place in the document tree, its identity, title,
// flags, tags and metadata record, and the operations document kinds override to store, show,
// copy and export their content.

#include "foundation/wxVariantProperties.h"

#include <wx/arrstr.h>
#include <wx/datetime.h>
#include <wx/gdicmn.h>
#include <wx/object.h>
#include <wx/stream.h>
#include <wx/string.h>
#include <wx/treebase.h>
#include <wx/txtstrm.h>
#include <wx/variant.h>

#include <memory>

#include <vector>

class tsDocumentTemplate;
class tsProject;
class tsStorageContext;
class tsThumbnailBundle;
class tsView;
class wxCommandProcessor;
class wxMenu;
class wxWindow;

class tsDocument;
using tsDocumentList = std::vector<tsDocument*>;

// Data that document kinds keep beside their content.
class tsDocumentData : public wxObject
{
public:
    tsDocumentData() = default;

private:
    wxDECLARE_DYNAMIC_CLASS(tsDocumentData);
};

// Flags of tsDocument::Save.
enum
{
    tsSAVE_NO_PROMPT = 0x01,
    tsSAVE_UNASKED = 0x02,
    tsSAVE_RECHECK_MODIFIED = 0x04,
    tsSAVE_KEEP_VIEW_EDITS = 0x08
};

// Flags of tsDocument::DeleteDocument.
enum
{
    tsDELETE_MARK_STORAGE = 0x02
};

// Flag of tsDocument::MatchTags (as of MatchStringList): every wanted tag must be there.
enum
{
    tsTAGS_MATCH_ALL = 0x10
};

// Window states of an undocked frame.
enum
{
    tsUNDOCKED_NORMAL = 0,
    tsUNDOCKED_MINIMISED = 1,
    tsUNDOCKED_MAXIMISED = 2,
    tsUNDOCKED_UNKNOWN = 3
};

class tsDocument : public wxObject
{
public:
    explicit tsDocument(const wxString& title = wxString());
    // Copies every field; the copy's child list holds the same children, which it does not own.
    tsDocument(const tsDocument& other);
    ~tsDocument() override;

    tsDocument& operator=(const tsDocument&) = delete;

    virtual bool InitialiseNew(int flags, wxObject* data);
    virtual bool OnNewDocument(wxWindow* parent, int flags, wxObject* data);
    // Closes the view, deletes the children and then this document; false, with nothing deleted,
    // when the view refuses to close.
    virtual bool DeleteDocument(int flags);
    virtual bool DetachFromStorage();
    virtual bool Save(int flags);
    virtual bool WriteContent(wxOutputStream& stream);
    virtual bool WriteTrailer(wxOutputStream& stream);
    virtual bool LoadContent();
    virtual bool UnloadContent();
    virtual void OnBeforeLoad() {}
    virtual void OnAfterLoad() {}
    virtual void OnBeforeSave() {}
    virtual void OnAfterSave() {}
    virtual bool ReadContent(wxInputStream& stream);
    virtual bool ReadTrailer(wxInputStream& stream);
    virtual bool HasStoredContent() const { return true; }
    // The stored content as its storage holds it, for reading its start without loading the
    // document; null when there is none or the storage cannot give it.
    std::unique_ptr<wxInputStream> OpenStoredContent() const;
    virtual int GetSavePromptMode() const;
    virtual bool WantsSavePrompt() const;
    virtual bool SaveTree(int flags);
    virtual bool HasExtraStorage() const { return false; }
    virtual bool SaveExtraStorage(tsStorageContext& context);
    virtual tsDocument* Clone(tsProject* project);
    virtual tsDocument* CloneForPaste(tsProject* project) { return Clone(project); }
    // Null, with nothing left over, when any copy fails.
    virtual tsDocument* CloneTree(tsProject* project);
    virtual tsDocument* CloneTreeForPaste(tsProject* project);
    virtual bool PrepareTransfer(tsProject* project);
    virtual bool PrepareTransferTree(tsProject* project);
    virtual bool CompleteTransfer(tsProject* project);
    virtual bool CompleteTransferTree(tsProject* project);
    // Appends the metadata record; kinds append their own values after these.
    virtual bool SaveProperties(wxVariantArray& properties);
    // Applies one metadata value; false, changing nothing, for a name the base doesn't know.
    virtual bool LoadProperty(const wxVariant& property);
    virtual bool ExportHtmlFile(const wxString& path, wxObject* data);
    virtual int FindText(const wxString& text, int start, int flags);
    virtual wxMenu* CreateContextMenu();
    virtual bool CanCut() const;
    virtual bool CanCopy() const;
    virtual bool CanDelete() const { return CanCut(); }
    virtual bool ReservedCommandQuery() const { return true; }
    virtual bool CanPaste(tsDocument* parent, tsDocument* before) const;
    virtual int GetChildDropMode() const { return AcceptsChildren() ? 2 : 0; }
    virtual bool Cut();
    virtual bool CopyToClipboard();
    virtual bool DeleteWithUndo();
    virtual bool Paste(tsDocument* parent, tsDocument* before);
    virtual bool HandleItemDrop(const wxTreeItemId& dragged, const wxTreeItemId& target);
    virtual bool IsImageDocument() const { return false; }
    virtual wxString GetAuxiliaryText() const { return wxString(); }
    virtual bool RenameWithUndo(const wxString& title);
    virtual bool Rename(const wxString& title);
    virtual void RefreshListings();
    virtual bool OpensPropertiesOnActivate() const { return false; }
    // Kinds whose views show a properties dialog say so.
    virtual bool HasPropertiesDialog() const { return false; }
    virtual bool CanMakeThumbnail() const { return false; }
    virtual bool MakeThumbnail(tsThumbnailBundle& bundle);
    virtual bool ReservedContentQuery() const { return true; }
    virtual bool SaveThumbnail(tsThumbnailBundle& bundle);
    virtual bool LoadThumbnail(tsThumbnailBundle& bundle);
    virtual void OnChildThumbnailChanged(tsDocument* child);
    virtual void RefreshThumbnails(int flags);
    virtual void NotifyParentView(int flags);
    virtual wxCommandProcessor* GetCommandProcessor() const { return nullptr; }
    virtual bool SupportsTags() const { return false; }
    virtual bool CanEditTags() const { return SupportsTags(); }
    virtual void GetTags(wxArrayString& tags) const;
    virtual bool MatchTags(const wxArrayString& wanted, int flags);
    virtual void SetTags(const wxArrayString& tags);
    virtual bool AddToParent(tsDocument* parent, tsDocument* before);
    virtual bool RemoveFromParent();
    virtual bool Detach(int flags);
    virtual bool PrepareDetach(int flags);
    virtual bool Attach(tsDocument* parent, tsDocument* before, tsProject* project, int flags);
    virtual bool AttachToProject(tsProject* project, int flags);
    virtual bool ImportSourceFile();
    // Inserts before the given sibling, or appends when there is none (or it is no child).
    virtual void AddChild(tsDocument* child, tsDocument* before);
    virtual bool RemoveChild(tsDocument* child);
    virtual bool IsSelfOrDescendantOf(const tsDocument* document) const;
    virtual tsDocument* FindViewableAncestor();
    virtual tsDocument* FindViewableAncestorForOpen();
    virtual void DeleteChildren(int flags);
    virtual tsDocument* FindChildByObjectId(const wxString& objectId) const;
    // Appends the ids of the stored objects filed under this document; false without a project.
    bool FindChildObjects(wxArrayString& ids);
    virtual tsView* CreateView();
    virtual bool WriteHtmlHeader(wxTextOutputStream& stream);
    virtual bool WriteHtmlFooter(wxTextOutputStream& stream);
    virtual bool WriteHtmlHeading(wxTextOutputStream& stream);
    virtual bool WriteHtmlBody(wxTextOutputStream& stream, wxObject* styleSheet, int flags) = 0;
    // Ascending by title (plain character comparison); equal titles keep their order.
    virtual bool SortChildren();
    virtual int NextObjectNumber();
    virtual void SetModified(bool modified);
    virtual bool SaveQuietly() { return Save(tsSAVE_NO_PROMPT | tsSAVE_RECHECK_MODIFIED); }
    virtual bool HasView() const { return m_view != nullptr; }
    virtual bool AcceptsChildren() const { return false; }
    virtual bool IsKeptOutOfTabs() const;
    virtual bool UsesUniqueTab() const;
    virtual void SetHasOwnView(bool hasOwnView) { m_hasOwnView = hasOwnView; }
    virtual bool HasOwnView() const { return m_hasOwnView; }
    virtual void SetTitleMode(int mode) { m_titleMode = mode; }
    virtual int GetTitleMode() const { return m_titleMode; }
    virtual wxString GetIconName() const { return m_iconName; }
    virtual wxString GetStatusIconName() const { return m_statusIconName; }
    virtual wxString GetTitle() const { return m_title; }
    virtual bool RenameByCommand(const wxString& title) { return RenameWithUndo(title); }
    virtual wxString GetArtFileName() const;
    // The titles of the ancestors from the top down, joined with "/".
    virtual wxString GetPath() const;
    virtual void SetTitleFollowsFilename(bool follows);
    virtual bool TitleFollowsFilename() const;
    virtual void MarkStorageDeleted();
    virtual tsProject* UnmarkStorageDeleted();
    virtual tsDocumentTemplate* GetDocumentTemplate() const;

    // With derived false and a title that follows the file name, the file name's name part wins.
    // The character 0x1D never stays in a title.
    void SetTitle(const wxString& title, bool derived = false);
    void SetFilename(const wxString& fileName);
    const wxString& GetFilename() const { return m_filename; }
    // Empty without a project.
    wxString GetFilePath() const;
    wxString GetDisplayTitle() const;
    // Copies what a copy of the document shares with it; the copy gets no place, id or file of
    // its own, but will take the original's file when saved.
    void CopyAttributes(const tsDocument& other);
    tsDocument* GetPreviousSibling() const;
    tsDocument* GetNextSibling() const;
    // The document's position among its parent's children (0 without a parent).
    size_t GetPlaceInParent() const;
    void SetStatusIconName(const wxString& name) { m_statusIconName = name; }
    void SetOwnsFile(bool ownsFile) { m_ownsFile = ownsFile; }
    bool CloseView(int flags);
    // Sets the flag without time stamp and without telling the view how to show it.
    void SetModifiedQuietly(bool modified);

    bool IsModified() const { return m_modified; }
    bool IsLoaded() const { return m_loaded; }
    void SetLoaded(bool loaded) { m_loaded = loaded; }
    const wxString& GetTypeName() const { return m_typeName; }
    void SetTypeName(const wxString& typeName) { m_typeName = typeName; }
    void SetIconName(const wxString& name) { m_iconName = name; }
    const wxString& GetExtraString(int index) const { return index == 0 ? m_extraString0 : m_extraString1; }
    void SetExtraString(int index, const wxString& text)
    {
        (index == 0 ? m_extraString0 : m_extraString1) = text;
    }
    const wxString& GetPendingSourcePath() const { return m_pendingSourcePath; }
    void SetPendingSourcePath(const wxString& path) { m_pendingSourcePath = path; }
    tsView* GetView() const { return m_view; }
    void SetView(tsView* view) { m_view = view; }
    wxObject* GetNavigatorData() const { return m_navigatorData; }
    void SetNavigatorData(wxObject* data) { m_navigatorData = data; }
    const tsDocumentList& GetChildren() const { return m_children; }
    tsDocument* GetParent() const { return m_parent; }
    void SetParent(tsDocument* parent) { m_parent = parent; }
    tsProject* GetProject() const { return m_project; }
    void SetProject(tsProject* project) { m_project = project; }
    // Whether this is the node that stands for its project in the tree.
    bool IsProjectRootNode() const;
    const wxDateTime& GetCreated() const { return m_created; }
    void SetCreated(const wxDateTime& created) { m_created = created; }
    wxInt32 GetAutoSaveTime() const { return m_autoSaveTime; }
    void SetAutoSaveTime(wxInt32 time) { m_autoSaveTime = time; }
    wxInt32 GetModificationTime() const { return m_modificationTime; }
    int GetId() const { return m_id; }
    void SetId(int id) { m_id = id; }
    int GetObjectCounter() const { return m_objectCounter; }
    int GetParentId() const { return m_parentId; }
    void SetParentId(int id) { m_parentId = id; }
    bool IsLocked() const { return m_locked; }
    void SetLocked(bool locked) { m_locked = locked; }
    bool OwnsFile() const { return m_ownsFile; }
    const wxString& GetDataFileExtension() const { return m_dataFileExtension; }
    void SetDataFileExtension(const wxString& extension) { m_dataFileExtension = extension; }
    void SetDocumentTemplate(tsDocumentTemplate* docTemplate) { m_template = docTemplate; }
    wxRect GetUndockedRect() const { return m_undockedRect; }
    void SetUndockedRect(const wxRect& rect) { m_undockedRect = rect; }
    int GetUndockedWindowState() const { return m_undockedWindowState; }
    void SetUndockedWindowState(int state) { m_undockedWindowState = state; }
    const wxSortedArrayString& GetTagArray() const { return m_tags; }

private:
    using CloneFunction = tsDocument* (tsDocument::*)(tsProject*);
    using TransferFunction = bool (tsDocument::*)(tsProject*);
    tsDocument* CloneTreeWith(tsProject* project, CloneFunction cloneOne, CloneFunction cloneTree);
    bool TransferTreeWith(tsProject* project, TransferFunction transferOne, TransferFunction transferTree);
    wxString FormTitle(const wxString& title, bool derived) const;
    bool DoSave(int flags);
    void SetProjectOfTree(tsProject* project);

    bool m_modified;
    bool m_loaded;
    wxString m_title;
    wxString m_typeName;
    wxString m_iconName;
    wxString m_statusIconName;
    wxString m_extraString0;
    wxString m_extraString1;
    wxString m_filename;
    wxString m_pendingSourcePath;
    tsView* m_view;
    wxObject* m_navigatorData;
    tsDocumentList m_children;
    tsDocument* m_parent;
    // Where the document last stood among its parent's children, checked before each use: a walk
    // from sibling to sibling would otherwise search the folder once per step.
    mutable size_t m_placeHint = 0;
    tsProject* m_project;
    wxDateTime m_created;
    wxInt32 m_autoSaveTime;
    wxInt32 m_modificationTime;
    int m_titleMode;
    int m_id;
    int m_objectCounter;
    int m_parentId;
    bool m_locked;
    bool m_ownsFile;
    bool m_hasOwnView;
    wxString m_dataFileExtension;
    tsDocumentTemplate* m_template;
    wxRect m_undockedRect;
    int m_undockedWindowState;
    wxSortedArrayString m_tags;

    wxDECLARE_ABSTRACT_CLASS(tsDocument);
};
