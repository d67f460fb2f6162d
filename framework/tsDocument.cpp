/*
 * Implements what document kinds have in common as nodes of a project's tree: attributes, parent
 * and children, saving and loading, cloning, and moving between projects. Content is read and
 * written by the storage of the document's project, which is looked up at each use, so a document
 * without a project has nothing to load from or save to. Work particular to a kind goes through
 * hooks whose versions here do nothing or give a fixed answer. A tree leaves a project through
 * Detach and enters one through Attach, which hands out missing ids and lists it in the navigator.
 */
#include "framework/tsDocument.h"

#include "framework/FrameworkFiles.h"
#include "framework/FrameworkText.h"
#include "framework/tsDocumentTemplate.h"
#include "framework/tsProject.h"
#include "framework/tsProjectManager.h"
#include "framework/tsProjectNavigator.h"
#include "framework/tsProjectStorage.h"
#include "framework/tsProjectTemplate.h"
#include "framework/tsRootDocument.h"
#include "framework/tsSaveDocumentDialog.h"
#include "framework/tsView.h"
#include "framework/tsWorkspace.h"
#include "framework/wxNamedImageList.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/tokenzr.h>
#include <wx/toplevel.h>
#include <wx/wfstream.h>

#include <algorithm>

wxIMPLEMENT_DYNAMIC_CLASS(tsDocumentData, wxObject);
wxIMPLEMENT_ABSTRACT_CLASS(tsDocument, wxObject);

namespace {

const wxChar kTitleSeparator = wxChar(0x1D);

// The constructor, FormTitle and SetFilename pass titles through here, which keeps the separator
// character out of them.
wxString WithoutSeparators(wxString title)
{
    title.Replace(wxString(kTitleSeparator), wxString());
    return title;
}

wxInt32 SecondsNow()
{
    return static_cast<wxInt32>(wxDateTime::Now().GetTicks());
}

// The toolkit's own conversion turns any text into a number, 0 for text that is none.
bool VariantToLong(const wxVariant& variant, long& value)
{
    if (variant.IsNull())
        return false;
    // Text has to be a whole number: "12" is accepted, while "" or "abc" answers false, and
    // LoadProperty then leaves its field as it was.
    if (variant.GetType() == wxT("string"))
        return variant.GetString().ToLong(&value);
    return variant.Convert(&value);
}

wxString VariantToString(const wxVariant& variant)
{
    if (variant.IsNull())
        return wxString();
    if (variant.GetType() == wxT("string"))
        return variant.GetString();
    return variant.MakeString();
}

wxString FormatCreated(const wxDateTime& created)
{
    const wxDateTime::Tm tm = created.GetTm(wxDateTime::Local);
    // The toolkit counts months from 0, hence the + 1: the fifth of March 2000 is written as
    // "5/3/2000", the form ParseCreated reads.
    return wxString::Format(wxT("%d/%d/%d"), tm.mday, static_cast<int>(tm.mon) + 1, tm.year);
}

// Day/month/year at midnight local time; invalid for anything that is not such a date.
wxDateTime ParseCreated(const wxString& text)
{
    // Empty parts are kept, so "5//2000" gives three parts of which the middle one is no number,
    // and "5/3/2000/" gives four; both are refused.
    const wxArrayString parts = wxStringTokenize(text, wxT("/"), wxTOKEN_RET_EMPTY_ALL);
    long day = 0, month = 0, year = 0;
    if (parts.GetCount() != 3 || !parts[0].ToLong(&day) || !parts[1].ToLong(&month) ||
        !parts[2].ToLong(&year))
        return wxDefaultDateTime;
    // The month is checked before it is cast to the enumeration and used to find the number of
    // days.
    if (month < 1 || month > 12 || year < 1 || year > 9999)
        return wxDefaultDateTime;
    const auto monthValue = static_cast<wxDateTime::Month>(month - 1);
    // The year matters for February: 29/2/2000 passes, while 29/2/2001 fails because that month
    // has 28 days.
    if (day < 1 || day > wxDateTime::GetNumberOfDays(monthValue, static_cast<int>(year)))
        return wxDefaultDateTime;
    return wxDateTime(static_cast<wxDateTime::wxDateTime_t>(day), monthValue, static_cast<int>(year));
}

// Deletes a tree that was never attached anywhere.
void DestroyUnattachedTree(tsDocument* document)
{
    // The list is copied because each deleted child takes itself out of its parent's list. The
    // children go first, as the destructor does not delete them.
    const tsDocumentList children = document->GetChildren();
    for (tsDocument* child : children)
        DestroyUnattachedTree(child);
    delete document;
}

// The navigator's entry and the search results' row follow the document's title and picture.
void RefreshListingsOf(tsDocument* document, const wxString& title)
{
    tsProjectManager* manager = tsProjectManager::Get();
    if (!manager)
        return;
    if (tsProjectNavigatorTree* navigator = manager->GetNavigator())
        navigator->RefreshDocument(document);
    // The row's picture comes from the report's own images, by the document's icon name.
    tsSearchReportCtrl* list = manager->GetSearchReportCtrl();
    const long row = list ? list->FindDocumentRow(document) : -1;
    if (row < 0)
        return;
    list->SetItemText(row, title);
    list->SetItemImage(row, list->GetNamedImages().GetImageIndex(document->GetIconName()));
}

tsProjectStorage* StorageOf(const tsProject* project)
{
    return project ? project->GetStorage() : nullptr;
}

} // namespace

// An id of 0 means that none has been given yet; AttachToProject then takes one from the project.
tsDocument::tsDocument(const wxString& title)
    : m_modified(false), m_loaded(false), m_title(WithoutSeparators(title)), m_view(nullptr),
      m_navigatorData(nullptr), m_parent(nullptr), m_project(nullptr), m_autoSaveTime(0),
      m_modificationTime(0), m_titleMode(0), m_id(0), m_objectCounter(0), m_parentId(0), m_locked(false),
      m_ownsFile(true), m_hasOwnView(true), m_template(nullptr), m_undockedRect(-1, -1, -1, -1),
      m_undockedWindowState(tsUNDOCKED_UNKNOWN)
{
}

// Copies the pointers to view, parent, children, project and navigator entry as they stand. The
// copy is not added to the parent's list, and the children keep naming the original as their
// parent. CopyAttributes is the one to use for a copy that starts without parent, project or id.
tsDocument::tsDocument(const tsDocument& other)
    : wxObject(), m_modified(other.m_modified), m_loaded(other.m_loaded), m_title(other.m_title),
      m_typeName(other.m_typeName), m_iconName(other.m_iconName), m_statusIconName(other.m_statusIconName),
      m_extraString0(other.m_extraString0), m_extraString1(other.m_extraString1),
      m_filename(other.m_filename), m_pendingSourcePath(other.m_pendingSourcePath), m_view(other.m_view),
      m_navigatorData(other.m_navigatorData), m_children(other.m_children), m_parent(other.m_parent),
      m_project(other.m_project), m_created(other.m_created), m_autoSaveTime(other.m_autoSaveTime),
      m_modificationTime(other.m_modificationTime), m_titleMode(other.m_titleMode), m_id(other.m_id),
      m_objectCounter(other.m_objectCounter), m_parentId(other.m_parentId), m_locked(other.m_locked),
      m_ownsFile(other.m_ownsFile), m_hasOwnView(other.m_hasOwnView),
      m_dataFileExtension(other.m_dataFileExtension), m_template(other.m_template),
      m_undockedRect(other.m_undockedRect), m_undockedWindowState(other.m_undockedWindowState),
      m_tags(other.m_tags)
{
}

// Children still listed are not deleted (that is DeleteDocument's work), but they must not keep
// pointing at a parent that is gone, nor the view at its document.
tsDocument::~tsDocument()
{
    if (m_project)
        m_project->OnDocumentDestroyed(this);
    if (m_parent)
        m_parent->RemoveChild(this);
    for (tsDocument* child : m_children) {
        // A document made by the copy constructor lists children whose parent is the original, so
        // the link is cleared only where it points here.
        if (child->m_parent == this)
            child->m_parent = nullptr;
    }
    if (m_view && m_view->GetDocument() == this)
        m_view->SetDocument(nullptr);
    // An entry left in the navigator would point at a document that is gone.
    if (m_navigatorData)
        if (tsProjectManager* manager = tsProjectManager::Get())
            manager->ReleaseNavigatorItem(this);
}

bool tsDocument::InitialiseNew(int flags, wxObject* data)
{
    tsProjectStorage* storage = StorageOf(m_project);
    return storage && storage->InitialiseNewDocument(tsProjectManager::Get(), m_project, this, flags, data);
}

bool tsDocument::OnNewDocument(wxWindow* parent, int flags, wxObject* data)
{
    tsProjectStorage* storage = StorageOf(m_project);
    return storage &&
           storage->PromptDocumentTitle(tsProjectManager::Get(), m_project, this, parent, flags, data);
}

// Deletes the document, its children first. A view that refuses to close stops this with false
// before anything is removed. After true the object is gone, so the caller must not touch the
// pointer again.
bool tsDocument::DeleteDocument(int flags)
{
    if (m_view && !CloseView(14))
        return false;
    if (tsProjectManager* manager = tsProjectManager::Get())
        manager->RemoveSearchResultsFor(this);
    // The storage is reached through the project, so the mark is set while the document still
    // exists and knows its project.
    if (flags & tsDELETE_MARK_STORAGE)
        DetachFromStorage();
    DeleteChildren(flags);
    NotifyParentView(0);
    if (m_navigatorData) {
        if (tsProjectManager* manager = tsProjectManager::Get())
            manager->ReleaseNavigatorItem(this);
        m_navigatorData = nullptr;
    }
    delete this;
    return true;
}

bool tsDocument::DetachFromStorage()
{
    MarkStorageDeleted();
    return true;
}

bool tsDocument::Save(int flags)
{
    if (!m_modified)
        return true;
    // True here means that nothing stands in the caller's way, not that something was written: a
    // document without a project or in a read-only one stays modified.
    if (!m_project || m_project->IsReadOnly())
        return true;
    return DoSave(flags);
}

bool tsDocument::DoSave(int flags)
{
    // With nothing to store, clearing the flag is the whole save.
    if (!HasStoredContent()) {
        SetModified(false);
        return true;
    }

    if (!(flags & (tsSAVE_NO_PROMPT | tsSAVE_UNASKED)) && WantsSavePrompt()) {
        bool alwaysSave = false;
        tsProjectManager* manager = tsProjectManager::Get();
        wxWindow* parent = m_view ? m_view->GetFrame() : manager ? manager->GetMainFrame() : nullptr;
        const int answer = tsSaveDocumentDialog::Ask(parent, this, alwaysSave);
        // Cancelling leaves the document modified and is reported as false, so that the caller can
        // stop what it was doing.
        if (answer == wxID_CANCEL)
            return false;
        // The choice is kept in the template, so it applies to other documents that use the same
        // template too, and it is taken over even when this one is not saved.
        if (alwaysSave && GetDocumentTemplate())
            GetDocumentTemplate()->SetPromptToSave(false);
        // Declining clears the flag without restoring earlier content; the edits stay in memory
        // but no longer count as unsaved.
        if (answer != wxID_SAVE) {
            SetModified(false);
            return true;
        }
    }

    OnBeforeSave();
    // The storage is handed the document, not the view, so edits still held by the view are moved
    // over first unless the caller asks to leave them there.
    if (!(flags & tsSAVE_KEEP_VIEW_EDITS) && m_view)
        m_view->TransferToDocument(this);
    tsProjectStorage* storage = StorageOf(m_project);
    const bool saved = storage && storage->SaveDocument(tsProjectManager::Get(), m_project, this, flags);
    if (saved && (flags & tsSAVE_RECHECK_MODIFIED))
        m_project->RecheckDocumentsModified();
    // Runs after a failed save as well, so it pairs with OnBeforeSave whenever the storage step is
    // reached.
    OnAfterSave();
    if (m_project)
        m_project->OnIndexWritten();
    return saved;
}

// The content hooks here answer false and the trailer hooks true: a kind with content has to
// supply its own reading and writing, while a trailer is optional.
bool tsDocument::WriteContent(wxOutputStream&)
{
    return false;
}

bool tsDocument::WriteTrailer(wxOutputStream&)
{
    return true;
}

bool tsDocument::LoadContent()
{
    // Having nothing to load counts as success, and the hooks before and after loading are then
    // skipped.
    if (!m_project || !HasStoredContent())
        return true;
    OnBeforeLoad();
    tsProjectStorage* storage = StorageOf(m_project);
    const bool loaded = storage && storage->LoadDocument(tsProjectManager::Get(), m_project, this);
    OnAfterLoad();
    return loaded;
}

bool tsDocument::UnloadContent()
{
    return true;
}

std::unique_ptr<wxInputStream> tsDocument::OpenStoredContent() const
{
    tsProjectStorage* storage = StorageOf(m_project);
    return storage && HasStoredContent() ? storage->OpenStoredContent(m_project, this) : nullptr;
}

bool tsDocument::ReadContent(wxInputStream&)
{
    return false;
}

bool tsDocument::ReadTrailer(wxInputStream&)
{
    return true;
}

int tsDocument::GetSavePromptMode() const
{
    if (tsDocumentTemplate* docTemplate = GetDocumentTemplate())
        // The template only reads the document; its hook takes it non-const for kinds that override it.
        return docTemplate->GetSavePromptMode(const_cast<tsDocument*>(this));
    return HasStoredContent() ? 3 : 2;
}

bool tsDocument::WantsSavePrompt() const
{
    if (!HasStoredContent())
        return false;
    // Mode 1 asks regardless of the template's switch, mode 3 asks unless that switch is off, and
    // other values do not ask. A document with content but no template gets mode 3 and, having no
    // switch, is asked about.
    const int mode = GetSavePromptMode();
    if (mode == 1)
        return true;
    if (mode != 3)
        return false;
    tsDocumentTemplate* docTemplate = GetDocumentTemplate();
    return !docTemplate || docTemplate->GetPromptToSave();
}

bool tsDocument::SaveTree(int flags)
{
    if (HasStoredContent())
        Save(flags);
    // Works on a copy of the list, so the walk stays valid even if saving a child changes the
    // children.
    const tsDocumentList children = m_children;
    for (tsDocument* child : children)
        child->SaveTree(flags);
    return true;
}

bool tsDocument::SaveExtraStorage(tsStorageContext&)
{
    return false;
}

tsDocument* tsDocument::Clone(tsProject*)
{
    return nullptr;
}

// Builds the copy from the top down, with the member pointers deciding between plain cloning and
// cloning for a paste. Children are cloned through the tree function, which repeats this for their
// own children, and are appended in order. One child that cannot be cloned makes the whole call
// fail.
tsDocument* tsDocument::CloneTreeWith(tsProject* project, CloneFunction cloneOne, CloneFunction cloneTree)
{
    tsDocument* copy = (this->*cloneOne)(project);
    if (!copy)
        return nullptr;
    for (tsDocument* child : m_children) {
        tsDocument* childCopy = (child->*cloneTree)(project);
        if (!childCopy) {
            // The partial copy has no parent yet, so nothing else would free it or the children
            // already added to it.
            DestroyUnattachedTree(copy);
            return nullptr;
        }
        copy->AddChild(childCopy, nullptr);
    }
    return copy;
}

tsDocument* tsDocument::CloneTree(tsProject* project)
{
    return CloneTreeWith(project, &tsDocument::Clone, &tsDocument::CloneTree);
}

tsDocument* tsDocument::CloneTreeForPaste(tsProject* project)
{
    return CloneTreeWith(project, &tsDocument::CloneForPaste, &tsDocument::CloneTreeForPaste);
}

// Applies a step to the document and then to its children, stopping at the first refusal.
// Documents already handled are not taken back, so false can leave the step done for part of the
// tree.
bool tsDocument::TransferTreeWith(tsProject* project, TransferFunction transferOne,
                                  TransferFunction transferTree)
{
    if (!(this->*transferOne)(project))
        return false;
    for (tsDocument* child : m_children) {
        if (!(child->*transferTree)(project))
            return false;
    }
    return true;
}

bool tsDocument::PrepareTransfer(tsProject*)
{
    return true;
}

bool tsDocument::PrepareTransferTree(tsProject* project)
{
    return TransferTreeWith(project, &tsDocument::PrepareTransfer, &tsDocument::PrepareTransferTree);
}

bool tsDocument::CompleteTransfer(tsProject*)
{
    return true;
}

bool tsDocument::CompleteTransferTree(tsProject* project)
{
    return TransferTreeWith(project, &tsDocument::CompleteTransfer, &tsDocument::CompleteTransferTree);
}

// Writes the attributes as named values that LoadProperty understands. The status icon and the
// creation date are left out when they are not set.
bool tsDocument::SaveProperties(wxVariantArray& properties)
{
    properties.Add(wxVariant(GetTitle(), wxT("title")));
    properties.Add(wxVariant(static_cast<long>(m_id), wxT("id")));
    properties.Add(wxVariant(m_typeName, wxT("type")));
    properties.Add(wxVariant(m_filename, wxT("filename")));
    properties.Add(wxVariant(GetIconName(), wxT("icon-name")));
    const wxString statusIcon = GetStatusIconName();
    if (!statusIcon.empty())
        properties.Add(wxVariant(statusIcon, wxT("status-icon-name")));
    properties.Add(wxVariant(m_ownsFile ? 1L : 0L, wxT("owns-file")));
    properties.Add(wxVariant(static_cast<long>(GetTitleMode()), wxT("title-mode")));
    long parentId = 0;
    // The project's root node and its data document are stored with parent 0, like a document that
    // has no parent, whatever node they hang under in memory.
    if (m_parent && !IsProjectRootNode() && !(m_project && m_project->GetDataDocument() == this))
        parentId = m_parent->GetId();
    properties.Add(wxVariant(parentId, wxT("parent")));
    properties.Add(wxVariant(m_locked ? 1L : 0L, wxT("locked")));
    if (m_created.IsValid())
        properties.Add(wxVariant(FormatCreated(m_created), wxT("created")));
    return true;
}

// Takes in one named value. Numbers that cannot be read and empty type or icon names leave the
// present value alone, and false for an unknown name lets the caller try it elsewhere.
bool tsDocument::LoadProperty(const wxVariant& property)
{
    const wxString name = property.GetName();
    long number = 0;
    if (name == wxT("title")) {
        const wxString title = VariantToString(property);
        if (title != m_title)
            SetTitle(title);
    } else if (name == wxT("id")) {
        if (VariantToLong(property, number))
            m_id = static_cast<int>(number);
    } else if (name == wxT("type")) {
        const wxString type = VariantToString(property);
        if (!type.empty())
            m_typeName = type;
    } else if (name == wxT("filename")) {
        const wxString fileName = VariantToString(property);
        // Where titles follow file names, SetFilename also replaces the title. SaveProperties
        // writes the title before the file name, so on reading in that order the file name has the
        // last word.
        if (fileName != m_filename)
            SetFilename(fileName);
    } else if (name == wxT("icon-name")) {
        const wxString icon = VariantToString(property);
        if (!icon.empty())
            m_iconName = icon;
    } else if (name == wxT("status-icon-name")) {
        const wxString icon = VariantToString(property);
        if (!icon.empty())
            m_statusIconName = icon;
    } else if (name == wxT("owns-file")) {
        if (VariantToLong(property, number))
            m_ownsFile = number != 0;
    } else if (name == wxT("title-mode")) {
        if (VariantToLong(property, number))
            SetTitleMode(static_cast<int>(number));
    } else if (name == wxT("parent")) {
        // Just the number is noted; the document is not linked to its parent here.
        if (VariantToLong(property, number))
            m_parentId = static_cast<int>(number);
    } else if (name == wxT("locked")) {
        if (VariantToLong(property, number))
            m_locked = number != 0;
    } else if (name == wxT("created")) {
        // Text that is no proper date leaves the creation date invalid, and SaveProperties then
        // omits it.
        m_created = ParseCreated(VariantToString(property));
    } else {
        return false;
    }
    return true;
}

bool tsDocument::ExportHtmlFile(const wxString& path, wxObject* data)
{
    if (wxFileExists(path) && !wxFileName::IsFileWritable(path) && !AskModulesToMakeWritable(m_project, path))
        return false;
    // Checked again because a positive answer from the modules does not prove that the file has
    // become writable.
    if (wxFileExists(path) && !wxFileName::IsFileWritable(path))
        return false;

    wxFileOutputStream file(path);
    if (!file.IsOk())
        return false;
    wxTextOutputStream stream(file, wxEOL_NATIVE, wxConvUTF8);
    const bool written = WriteHtmlHeader(stream) && WriteHtmlBody(stream, data, 0) && WriteHtmlFooter(stream);
    // The text stream sits on top of the file, so it is flushed before the file is closed. A
    // failing close makes the export fail too.
    stream.Flush();
    return written && file.Close();
}

int tsDocument::FindText(const wxString&, int, int)
{
    return -1;
}

bool tsDocument::HandleItemDrop(const wxTreeItemId&, const wxTreeItemId&)
{
    return false;
}

void tsDocument::RefreshListings()
{
    RefreshListingsOf(this, GetDisplayTitle());
}

bool tsDocument::MakeThumbnail(tsThumbnailBundle&)
{
    return false;
}

bool tsDocument::SaveThumbnail(tsThumbnailBundle& bundle)
{
    tsProjectStorage* storage = StorageOf(m_project);
    return storage && storage->CanStoreThumbnails(tsProjectManager::Get(), m_project) &&
           storage->SaveThumbnail(tsProjectManager::Get(), m_project, this, bundle);
}

bool tsDocument::LoadThumbnail(tsThumbnailBundle& bundle)
{
    tsProjectStorage* storage = StorageOf(m_project);
    return storage && storage->CanStoreThumbnails(tsProjectManager::Get(), m_project) &&
           storage->LoadThumbnail(tsProjectManager::Get(), m_project, this, bundle);
}

void tsDocument::OnChildThumbnailChanged(tsDocument*) {}

void tsDocument::RefreshThumbnails(int) {}

void tsDocument::NotifyParentView(int flags)
{
    if (m_parent && m_parent->GetView())
        m_parent->GetView()->RefreshChildren(flags);
}

void tsDocument::GetTags(wxArrayString& tags) const
{
    tags.Clear();
    for (const wxString& tag : m_tags)
        tags.Add(tag);
}

// Kinds without tags match any request. Otherwise the content is loaded first if necessary, so
// that GetTags has it available.
bool tsDocument::MatchTags(const wxArrayString& wanted, int flags)
{
    if (!SupportsTags())
        return true;
    const bool loadedHere = !m_loaded;
    if (loadedHere)
        LoadContent();
    wxArrayString tags;
    GetTags(tags);
    const bool match = MatchStringList(wanted, tags, flags);
    // Content loaded just for this test is released again when the tags do not match. A match
    // stays loaded, and so does whatever was loaded before the call.
    if (loadedHere && !match)
        UnloadContent();
    return match;
}

void tsDocument::SetTags(const wxArrayString& tags)
{
    m_tags.Clear();
    for (const wxString& tag : tags)
        m_tags.Add(tag);
    SetModified(true);
}

bool tsDocument::AddToParent(tsDocument* parent, tsDocument* before)
{
    if (parent)
        parent->AddChild(this, before);
    return true;
}

bool tsDocument::RemoveFromParent()
{
    return m_parent && m_parent->RemoveChild(this);
}

bool tsDocument::Detach(int flags)
{
    RemoveFromParent();
    // This has to come before PrepareDetach, which sets m_project to null.
    if (m_project)
        m_project->SetAllModified(true, true);
    return PrepareDetach(flags);
}

bool tsDocument::PrepareDetach(int flags)
{
    // Unsaved work is written without asking, and a failed save stops the detaching while the
    // document still knows its project.
    if (m_modified && !Save(tsSAVE_NO_PROMPT))
        return false;
    // The content is brought into memory now, because without a project there is no storage to
    // load it from later.
    if (!m_loaded)
        LoadContent();
    MarkStorageDeleted();
    for (tsDocument* child : m_children) {
        if (!child->PrepareDetach(flags))
            return false;
    }
    if (tsProjectManager* manager = tsProjectManager::Get())
        manager->RemoveSearchResultsFor(this);
    if (!CloseView((flags & 1) ? 22 : 6))
        return false;
    // From here on StorageOf finds nothing for this document, so the steps that need the storage
    // are done above.
    m_project = nullptr;
    if (m_navigatorData) {
        if (tsProjectManager* manager = tsProjectManager::Get())
            manager->ReleaseNavigatorItem(this);
        m_navigatorData = nullptr;
    }
    return true;
}

void tsDocument::SetProjectOfTree(tsProject* project)
{
    m_project = project;
    for (tsDocument* child : m_children)
        child->SetProjectOfTree(project);
}

bool tsDocument::Attach(tsDocument* parent, tsDocument* before, tsProject* project, int flags)
{
    m_project = project;
    AddToParent(parent, before);
    // Gives the descendants the project as well, before ids are handed out and the navigator is
    // told of the tree.
    SetProjectOfTree(project);
    if (project)
        project->SetAllModified(true, false);
    AttachToProject(project, flags);
    if (tsProjectManager* manager = tsProjectManager::Get())
        manager->AddToNavigator(this, parent);
    return true;
}

bool tsDocument::AttachToProject(tsProject* project, int flags)
{
    m_project = project;
    // A document that already has an id keeps it, while a copy made through CopyAttributes arrives
    // with 0 and gets a new one. Parents are numbered before their children.
    if (m_id == 0)
        m_id = project ? project->TakeNextId() : 0;
    // Takes back a deletion mark this storage may hold from an earlier detaching, as the document
    // belongs to the project again.
    UnmarkStorageDeleted();
    for (tsDocument* child : m_children)
        child->AttachToProject(project, flags);
    return true;
}

bool tsDocument::ImportSourceFile()
{
    // The pending path comes from CopyAttributes, and the copy needs a file name of its own before
    // there is a target to write to.
    if (m_pendingSourcePath.empty() || m_filename.empty() || !wxFileExists(m_pendingSourcePath))
        return false;
    const wxString source = m_pendingSourcePath;
    // Cleared before copying, so the import is tried once; a second call answers false.
    m_pendingSourcePath.clear();
    const wxString target = GetFilePath();
    // A file already at the target is overwritten.
    const bool copied = !target.empty() && wxCopyFile(source, target, true);
    // What is in memory was not read from the new file, so the document is marked as not loaded
    // and read again.
    if (m_loaded) {
        m_loaded = false;
        LoadContent();
    }
    return copied;
}

void tsDocument::AddChild(tsDocument* child, tsDocument* before)
{
    if (!child)
        return;
    // With children A and B, adding before B gives A, new, B. A null or unknown "before" appends
    // at the end. The child is not taken out of an earlier parent's list, so the caller removes it
    // there first.
    const auto position = std::find(m_children.begin(), m_children.end(), before);
    m_children.insert(before ? position : m_children.end(), child);
    child->m_parent = this;
}

bool tsDocument::RemoveChild(tsDocument* child)
{
    const auto position = std::find(m_children.begin(), m_children.end(), child);
    if (position == m_children.end())
        return false;
    // The child is unlinked, not deleted; whoever removes it takes care of it from then on.
    m_children.erase(position);
    if (child->m_parent == this)
        child->m_parent = nullptr;
    return true;
}

bool tsDocument::IsSelfOrDescendantOf(const tsDocument* document) const
{
    // The document counts as part of its own tree, and null answers false because the walk ends
    // before comparing it.
    for (const tsDocument* walk = this; walk; walk = walk->m_parent) {
        if (walk == document)
            return true;
    }
    return false;
}

tsDocument* tsDocument::FindViewableAncestor()
{
    // Starts with the document itself, so one that has its own view is its own answer.
    for (tsDocument* walk = this; walk; walk = walk->m_parent) {
        if (walk->HasOwnView())
            return walk;
    }
    return nullptr;
}

tsDocument* tsDocument::FindViewableAncestorForOpen()
{
    return FindViewableAncestor();
}

void tsDocument::DeleteChildren(int flags)
{
    // Each deleted child removes itself from m_children, so the loop runs over a copy.
    const tsDocumentList children = m_children;
    for (tsDocument* child : children)
        child->DeleteDocument(flags);
}

tsDocument* tsDocument::FindChildByObjectId(const wxString& objectId) const
{
    tsProjectStorage* storage = StorageOf(m_project);
    if (!storage)
        return nullptr;
    for (tsDocument* child : m_children) {
        if (storage->GetDocumentObjectId(tsProjectManager::Get(), m_project, child) == objectId)
            return child;
    }
    return nullptr;
}

bool tsDocument::FindChildObjects(wxArrayString& ids)
{
    tsProjectStorage* storage = StorageOf(m_project);
    return storage && storage->FindChildObjects(m_project, this, ids);
}

tsView* tsDocument::CreateView()
{
    tsDocumentTemplate* docTemplate = GetDocumentTemplate();
    return docTemplate ? docTemplate->CreateView() : nullptr;
}

// The title is escaped: a title with "<" or "&" in it would otherwise break the page.
bool tsDocument::WriteHtmlHeader(wxTextOutputStream& stream)
{
    stream << wxT("<html><head>") << wxT("\n");
    stream << wxT("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=") << wxT("utf-8")
           << wxT("\">") << wxT("\n");
    stream << wxT("<title>") << EscapeHTML(GetTitle()) << wxT("</title></head>") << wxT("\n");
    stream << wxT("<body>") << wxT("\n");
    stream << wxT("<font face=\"Arial, Lucida Sans, Helvetica\">") << wxT("\n");
    return true;
}

bool tsDocument::WriteHtmlFooter(wxTextOutputStream& stream)
{
    stream << wxT("</font></body></html>") << wxT("\n");
    return true;
}

bool tsDocument::WriteHtmlHeading(wxTextOutputStream& stream)
{
    stream << wxT("<h3>");
    WriteTextAsHTML(stream, GetTitle());
    stream << wxT("</h3>") << wxT("\n");
    return true;
}

bool tsDocument::SortChildren()
{
    // Compares by character code, so "Zebra" comes before "apple", and children with equal titles
    // keep their order. Remembered places may be outdated afterwards, which GetPlaceInParent
    // notices by itself.
    std::stable_sort(m_children.begin(), m_children.end(), [](const tsDocument* a, const tsDocument* b) {
        return a->GetTitle().compare(b->GetTitle()) < 0;
    });
    return true;
}

int tsDocument::NextObjectNumber()
{
    SetModified(true);
    // Counted up before it is returned, so a new document's first number is 1.
    return ++m_objectCounter;
}

void tsDocument::SetModified(bool modified)
{
    // Set on each call, not just when the flag changes, so further edits move the time forward and
    // a save resets it to 0.
    m_modificationTime = modified ? SecondsNow() : 0;
    if (modified != m_modified) {
        m_modified = modified;
        // The project hears about documents becoming modified, not about their becoming clean,
        // since others in it may still have changes.
        if (modified && m_project)
            m_project->SetDocumentsModified(true);
        if (m_view)
            m_view->UpdateFrameTitles();
    }
    if (m_view)
        m_view->ShowModified(m_modified);
}

// Unlike SetModified, leaves the modification time as it is and does not call the view's
// ShowModified.
void tsDocument::SetModifiedQuietly(bool modified)
{
    m_modified = modified;
    if (modified && m_project)
        m_project->SetDocumentsModified(true);
    if (m_view)
        m_view->UpdateFrameTitles();
}

bool tsDocument::IsKeptOutOfTabs() const
{
    tsDocumentTemplate* docTemplate = GetDocumentTemplate();
    return docTemplate && docTemplate->GetKeepOutOfTabs();
}

bool tsDocument::UsesUniqueTab() const
{
    tsDocumentTemplate* docTemplate = GetDocumentTemplate();
    // Without a template a document gets a unique tab, and IsKeptOutOfTabs does not keep it out of
    // the tabs.
    return !docTemplate || docTemplate->GetUniqueTabs();
}

wxString tsDocument::GetArtFileName() const
{
    tsProjectManager* manager = tsProjectManager::Get();
    return manager ? manager->GetArtFileName(wxT("ArtNone")) : wxString();
}

wxString tsDocument::GetPath() const
{
    tsProjectManager* manager = tsProjectManager::Get();
    const tsDocument* root = manager ? manager->GetRootDocument() : nullptr;
    wxString path;
    // Walks from the parent outwards and puts each name in front, leaving out the document's own
    // title. A document under "Notes" in the project "Demo" gives "Notes" first and then
    // "Demo/Notes". The manager's root document is not part of the path.
    for (const tsDocument* walk = m_parent; walk && walk != root; walk = walk->m_parent) {
        const wxString title = walk->IsProjectRootNode() ? walk->m_project->GetName() : walk->GetTitle();
        path = path.empty() ? title : title + wxT("/") + path;
    }
    return path;
}

void tsDocument::SetTitleFollowsFilename(bool follows)
{
    // The setting lives in the template, so it changes the titles of other documents sharing that
    // template too.
    if (tsDocumentTemplate* docTemplate = GetDocumentTemplate())
        docTemplate->SetTitleFollowsFilename(follows);
}

bool tsDocument::TitleFollowsFilename() const
{
    tsDocumentTemplate* docTemplate = GetDocumentTemplate();
    return docTemplate && docTemplate->TitleFollowsFilename();
}

void tsDocument::MarkStorageDeleted()
{
    if (tsProjectStorage* storage = StorageOf(m_project))
        storage->MarkDocumentDeleted(tsProjectManager::Get(), m_project, this);
}

tsProject* tsDocument::UnmarkStorageDeleted()
{
    if (!m_project)
        return nullptr;
    tsProjectStorage* storage = StorageOf(m_project);
    if (!storage)
        return m_project;
    storage->UnmarkDocumentDeleted(tsProjectManager::Get(), m_project, this);
    return nullptr;
}

tsDocumentTemplate* tsDocument::GetDocumentTemplate() const
{
    // A template set on the document wins. Otherwise the type name is looked up on each call, so a
    // type read by LoadProperty takes effect without further steps.
    if (m_template)
        return m_template;
    if (tsProjectManager* manager = tsProjectManager::Get())
        return manager->FindDocumentTemplateByTypeName(m_typeName, m_project);
    // Without a manager only the project's own template can be asked.
    tsProjectTemplate* projectTemplate = m_project ? m_project->GetProjectTemplate() : nullptr;
    return projectTemplate ? projectTemplate->FindDocumentTemplateByType(m_typeName) : nullptr;
}

wxString tsDocument::FormTitle(const wxString& title, bool derived) const
{
    // A derived title is kept as given. Otherwise, where titles follow file names,
    // "docs/report.txt" gives "report" and the title passed in is ignored.
    if (derived || !TitleFollowsFilename() || m_filename.empty())
        return WithoutSeparators(title);
    return WithoutSeparators(wxFileName(m_filename).GetName());
}

void tsDocument::SetTitle(const wxString& title, bool derived)
{
    m_title = FormTitle(title, derived);
}

void tsDocument::SetFilename(const wxString& fileName)
{
    // Returning early for an unchanged name keeps a title that was set separately from being
    // replaced by the file's name.
    if (fileName == m_filename)
        return;
    m_filename = fileName;
    if (TitleFollowsFilename() && !fileName.empty())
        m_title = WithoutSeparators(wxFileName(fileName).GetName());
}

wxString tsDocument::GetFilePath() const
{
    if (!m_project)
        return wxString();
    return m_project->GetAbsolutePath(m_filename);
}

bool tsDocument::IsProjectRootNode() const
{
    return m_project && m_project->GetProjectRoot() == this;
}

wxString tsDocument::GetDisplayTitle() const
{
    if (IsProjectRootNode())
        return m_project->GetName();
    tsProjectManager* manager = tsProjectManager::Get();
    if (manager && this == manager->GetRootDocument())
        return manager->GetAppName();
    return GetTitle();
}

void tsDocument::CopyAttributes(const tsDocument& other)
{
    m_title = other.m_title;
    // The loaded state is taken over with the attributes; ImportSourceFile relies on it to decide
    // whether the content must be read again.
    m_loaded = other.m_loaded;
    m_undockedRect = other.m_undockedRect;
    m_undockedWindowState = other.m_undockedWindowState;
    m_locked = other.m_locked;
    m_hasOwnView = other.m_hasOwnView;
    m_typeName = other.m_typeName;
    m_iconName = other.m_iconName;
    m_statusIconName = other.m_statusIconName;
    m_extraString0 = other.m_extraString0;
    m_extraString1 = other.m_extraString1;
    m_ownsFile = other.m_ownsFile;
    m_titleMode = other.m_titleMode;
    m_dataFileExtension = other.m_dataFileExtension;
    m_template = other.m_template;
    m_tags = other.m_tags;
    m_created = other.m_created;

    // What ties a document to its place is reset here, so the copy belongs nowhere until Attach
    // gives it a project, a parent and an id. Its view, navigator entry and children are not
    // touched.
    m_modified = false;
    m_parent = nullptr;
    m_project = nullptr;
    m_id = 0;
    m_objectCounter = 0;
    m_parentId = 0;
    m_autoSaveTime = 0;
    m_modificationTime = 0;
    m_filename.clear();

    // The copy has no file name yet, so it remembers where the content lies for ImportSourceFile.
    // If the source is itself still waiting for its import, its pending path is passed on;
    // otherwise the source's full path is used.
    if (!other.m_pendingSourcePath.empty())
        m_pendingSourcePath = other.m_pendingSourcePath;
    else if (other.m_project && !other.m_filename.empty())
        m_pendingSourcePath = other.GetFilePath();
}

size_t tsDocument::GetPlaceInParent() const
{
    if (!m_parent)
        return 0;
    const tsDocumentList& siblings = m_parent->m_children;
    // The remembered place is trusted only if this document really stands there, so inserting,
    // removing or sorting siblings need not reset it.
    if (m_placeHint < siblings.size() && siblings[m_placeHint] == this)
        return m_placeHint;
    const size_t place = size_t(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
    if (place < siblings.size())
        m_placeHint = place;
    // Equals the number of siblings when the parent does not list this document; the sibling
    // functions treat that as having no neighbour.
    return place;
}

tsDocument* tsDocument::GetPreviousSibling() const
{
    if (!m_parent)
        return nullptr;
    const tsDocumentList& siblings = m_parent->m_children;
    const size_t place = GetPlaceInParent();
    if (place == 0 || place >= siblings.size())
        return nullptr;
    // Passing the place on spares the neighbour a search: from place 5 the previous sibling gets
    // 4, so a walk along many siblings does not scan the list at each step.
    siblings[place - 1]->m_placeHint = place - 1;
    return siblings[place - 1];
}

tsDocument* tsDocument::GetNextSibling() const
{
    if (!m_parent)
        return nullptr;
    const tsDocumentList& siblings = m_parent->m_children;
    const size_t place = GetPlaceInParent();
    // Covers both the last child and a document its parent does not list.
    if (place + 1 >= siblings.size())
        return nullptr;
    siblings[place + 1]->m_placeHint = place + 1;
    return siblings[place + 1];
}

bool tsDocument::CloseView(int flags)
{
    if (!m_view)
        return true;
    tsProjectManager* manager = tsProjectManager::Get();
    // The manager alone can refuse; without a view or a manager the answer is true.
    return !manager || manager->CloseDocumentView(this, nullptr, flags);
}
