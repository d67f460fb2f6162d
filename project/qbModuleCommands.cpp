// The project and document commands of the application module: adding documents of each kind,
// document properties, cutting, copying, pasting and deleting documents, snapshots, compaction and
// examining the compiled book.

#include "project/qbModule.h"

#include "framework/SQLiteBackup.h"
#include "framework/tsFolderDocument.h"
#include "framework/tsMultiDocumentContainerWindow.h"
#include "framework/tsMultipleDocumentSelectionDialog.h"
#include "framework/tsProjectCommand.h"
#include "framework/tsProjectManager.h"
#include "framework/tsProjectStorage.h"
#include "framework/tsRootDocument.h"
#include "framework/tsShortcutDocument.h"
#include "framework/tsThumbnailFolderTemplate.h"
#include "framework/tsView.h"
#include "project/ProjectAppServices.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbProject.h"

#include <wx/app.h>
#include <wx/datetime.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/toolbar.h>
#include <wx/utils.h>

#include <algorithm>
#include <memory>

namespace {

// Replacement for the document selection dialog, set through SetDocumentChooser. While it is null,
// ChooseDocuments falls back to ChooseWithDialog, so both must keep the same signature. It is one
// value for the whole process, not one per module object.
qbModule::DocumentChooser g_documentChooser = nullptr;

// Fetched anew on each call and possibly null, which is why the commands below test it before use.
// Helpers that skip the test rely on a caller that has already made it.
tsProjectManager* Manager()
{
    return tsProjectManager::Get();
}

wxFrame* MainFrame()
{
    tsProjectManager* manager = tsProjectManager::Get();
    return manager ? manager->GetMainFrame() : nullptr;
}

wxWindow* TopWindow()
{
    return wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
}

// The fallback covers both a missing manager and a manager with an empty name, so a message box
// caption built from this is never blank.
wxString AppName()
{
    const wxString name = Manager() ? Manager()->GetAppName() : wxString();
    return name.empty() ? wxString(wxT("Quobe")) : name;
}

// All message boxes of these commands pass through here to the manager's static Prompt, so they
// need no manager object. The return value is compared with wxYES by CutDocumentCommand, so
// callers expect message box answers, not dialog ids such as wxID_YES.
int ShowMessage(const wxString& message, const wxString& caption, long style, wxWindow* parent)
{
    return tsProjectManager::Prompt(message, caption, style, parent);
}

// The document the commands act on. A non-null result also proves that the manager exists, and
// AddBookSectionAsChild relies on that when it calls Manager() without a test.
tsDocument* Selection()
{
    return Manager() ? Manager()->GetCurrentDocument() : nullptr;
}

// Off when there is no manager or the setting was never stored. CreateSectionAt and
// AddDocumentOfClass turn a true result into tsNEW_DOCUMENT_ASK_TITLE.
bool PromptsForTitle()
{
    return Manager() && Manager()->ReadConfigBool(wxT("General/PromptForTitle"), false);
}

bool IsProjectRoot(const tsDocument* document)
{
    return document && document->IsProjectRootNode();
}

// wxDynamicCast gives null for a null pointer, so callers can pass a parent that may not exist and
// simply get false.
bool IsFolder(const tsDocument* document)
{
    return wxDynamicCast(document, tsFolderDocument) != nullptr;
}

bool IsOneOfTheRoots(const qbProject* project, const tsDocument* document)
{
    // The null test has to come first: a project without a scraps folder, say, returns null for
    // it, and a null document would otherwise compare equal and count as a root. The project
    // itself must not be null.
    return document && (document == project->GetContentFolder() || document == project->GetScrapsFolder() ||
                        document == project->GetResourcesFolder() || IsProjectRoot(document));
}

// An empty string means that the user chose nothing. The chooseFile service, when one is set,
// takes the place of the wxWidgets dialog entirely and has to follow the same convention, since
// SaveSnapshot stops on an empty path.
wxString ChooseFile(wxWindow* parent, const wxString& title, const wxString& folder, const wxString& file,
                    const wxString& wildcard, long style)
{
    if (qbModule::GetServices().chooseFile)
        return qbModule::GetServices().chooseFile(parent, title, folder, file, wildcard, style);
    wxFileDialog dialog(parent, title, folder, file, wildcard, style);
    return dialog.ShowModal() == wxID_OK ? dialog.GetPath() : wxString();
}

// The built-in counterpart of g_documentChooser. The list is filled only after OK; on cancel it is
// left as the caller passed it and the result is false.
bool ChooseWithDialog(tsDocument* root, const wxString& title, const wxString& prompt, wxWindow* parent,
                      tsDocumentList& chosen)
{
    tsMultipleDocumentSelectionDialog dialog(root, parent, 25000, title);
    dialog.SetMessage(prompt);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    dialog.GetSelectedDocuments(chosen);
    return true;
}

// The kind's template in the document's project; none when the kind is not registered.
tsDocumentTemplate* TemplateOf(wxClassInfo* documentClass, tsProject* project)
{
    return Manager() ? Manager()->FindDocumentTemplate(documentClass, project) : nullptr;
}

// The last step shared by AddBookSection and AddBookSectionAsChild, which differ only in how they
// find the place. The caller guarantees a project, while a missing manager, template or parent
// gives null with nothing created. The new section goes under parent, in front of before when that
// is set.
tsDocument* CreateSectionAt(qbProject* project, tsDocument* parent, tsDocument* before)
{
    tsProjectManager* manager = Manager();
    tsDocumentTemplate* sectionTemplate =
        manager ? manager->FindDocumentTemplateByTypeName(wxT("text-section-document"), project) : nullptr;
    if (!sectionTemplate || !parent)
        return nullptr;
    const int flags = PromptsForTitle() ? tsNEW_DOCUMENT_ASK_TITLE : 0;
    tsDocument* section = manager->AddDocument(_("Untitled"), sectionTemplate, parent, before,
                                               manager->GetActiveContainer(), nullptr, flags);
    if (!section)
        return nullptr;
    // The manager shows a new document only under a folder the navigator has listed; a section
    // added under a folder whose branch was never opened is shown all the same.
    if (!section->GetView())
        manager->ShowDocumentInMainFrame(section, true);
    // Reached only once the section exists, so a failed or cancelled creation does not mark the
    // project as changed.
    project->SetChangeTime();
    return section;
}

// The placement rule's message, given as if the new document were the selection.
void SayOnlySectionsUnderContent(tsDocument* document)
{
    tsProjectManager* manager = Manager();
    tsDocument* previous = manager->GetDocumentOverride();
    manager->SetDocumentOverride(document);
    qbModule::CanCreateDocumentHere();
    // The earlier override is put back rather than cleared, so that nested use keeps working. It
    // also has to happen before AddDocumentWithDialog deletes the document, or the manager would
    // be left pointing at a deleted one.
    manager->SetDocumentOverride(previous);
}

} // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(qbModule, tsModule)
    EVT_UPDATE_UI(wxID_SELECTALL, qbModule::OnUpdateOff)
    EVT_UPDATE_UI(623, qbModule::OnUpdateProject)
    EVT_MENU(1270, qbModule::OnDesignCover)
    EVT_UPDATE_UI(1270, qbModule::OnUpdateProject)
    EVT_MENU(1267, qbModule::OnEditConfiguration)
    EVT_UPDATE_UI(1267, qbModule::OnUpdateProject)
    EVT_UPDATE_UI_RANGE(14108, 14121, qbModule::OnUpdateWritable)
    EVT_UPDATE_UI(4613, qbModule::OnUpdateExport)
    EVT_MENU(4612, qbModule::OnImportDocuments)
    EVT_UPDATE_UI(4612, qbModule::OnUpdateWritable)
    EVT_MENU(4532, qbModule::OnImportUpdatedImages)
    EVT_UPDATE_UI(4532, qbModule::OnUpdateWritable)
    EVT_MENU(4694, qbModule::OnImportFromProject)
    EVT_UPDATE_UI(4694, qbModule::OnUpdateWritable)
    EVT_MENU(4693, qbModule::OnCopyDocuments)
    EVT_UPDATE_UI(4693, qbModule::OnUpdateWritable)
    EVT_MENU(1263, qbModule::OnReimportProject)
    EVT_MENU(1260, qbModule::OnBuildTableOfContents)
    EVT_UPDATE_UI(1260, qbModule::OnUpdateWritable)
    EVT_UPDATE_UI(1263, qbModule::OnUpdateWritable)

    EVT_MENU(qbID_NEW_DOCUMENT_DIALOG, qbModule::OnNewDocumentDialog)
    EVT_MENU(qbID_ADD_TEXT_DOCUMENT, qbModule::OnAddDocument)
    EVT_UPDATE_UI(qbID_ADD_TEXT_DOCUMENT, qbModule::OnUpdateNew)
    EVT_MENU(qbID_ADD_FOLDER_DOCUMENT, qbModule::OnAddDocument)
    EVT_UPDATE_UI(qbID_ADD_FOLDER_DOCUMENT, qbModule::OnUpdateNew)
    EVT_MENU(qbID_ADD_IMAGE_DOCUMENT, qbModule::OnAddDocument)
    EVT_UPDATE_UI(qbID_ADD_IMAGE_DOCUMENT, qbModule::OnUpdateNew)
    EVT_MENU(qbID_ADD_URL_DOCUMENT, qbModule::OnAddDocument)
    EVT_UPDATE_UI(qbID_ADD_URL_DOCUMENT, qbModule::OnUpdateNew)
    EVT_MENU(qbID_ADD_SHORTCUT_DOCUMENT, qbModule::OnAddDocument)
    EVT_UPDATE_UI(qbID_ADD_SHORTCUT_DOCUMENT, qbModule::OnUpdateNew)
    EVT_MENU(qbID_ADD_BOOK_SECTION, qbModule::OnAddBookSection)
    EVT_UPDATE_UI(qbID_ADD_BOOK_SECTION, qbModule::OnUpdateNew)
    EVT_MENU(qbID_ADD_SECTION_AS_CHILD, qbModule::OnAddBookSectionAsChild)
    EVT_UPDATE_UI(qbID_ADD_SECTION_AS_CHILD, qbModule::OnUpdateNew)
    EVT_MENU(qbID_ADD_FIXED_LAYOUT_PAGE, qbModule::OnAddFixedLayoutPage)
    EVT_UPDATE_UI(qbID_ADD_FIXED_LAYOUT_PAGE, qbModule::OnUpdateNew)
    EVT_MENU(qbID_ADD_STORYBOARD, qbModule::OnAddDocument)
    EVT_UPDATE_UI(qbID_ADD_STORYBOARD, qbModule::OnUpdateNew)
    EVT_MENU(qbID_ADD_FONT_DOCUMENT, qbModule::OnAddResourceDocument)
    EVT_UPDATE_UI(qbID_ADD_FONT_DOCUMENT, qbModule::OnUpdateNew)
    EVT_MENU(qbID_ADD_MEDIA_DOCUMENT, qbModule::OnAddResourceDocument)
    EVT_UPDATE_UI(qbID_ADD_MEDIA_DOCUMENT, qbModule::OnUpdateNew)
    EVT_MENU(qbID_ADD_CODE_DOCUMENT, qbModule::OnAddResourceDocument)
    EVT_UPDATE_UI(qbID_ADD_CODE_DOCUMENT, qbModule::OnUpdateNew)
    EVT_MENU(qbID_ADD_LEXICON_DOCUMENT, qbModule::OnAddResourceDocument)
    EVT_UPDATE_UI(qbID_ADD_LEXICON_DOCUMENT, qbModule::OnUpdateNew)
    EVT_MENU(qbID_DOCUMENT_PROPERTIES, qbModule::OnDocumentProperties)
    EVT_UPDATE_UI(qbID_DOCUMENT_PROPERTIES, qbModule::OnUpdateProperties)
    EVT_UPDATE_UI(4528, qbModule::OnUpdateProject)
    EVT_MENU(qbID_EXAMINE_BOOK, qbModule::OnExamineBook)
    EVT_MENU(qbID_SAVE_SNAPSHOT, qbModule::OnSaveSnapshot)
    EVT_UPDATE_UI(qbID_SAVE_SNAPSHOT, qbModule::OnUpdateProject)
    EVT_MENU(wxID_SAVE, qbModule::OnSaveProjects)
    EVT_MENU_RANGE(wxID_FILE1, wxID_FILE9, qbModule::OnOpenRecentProject)
    EVT_MENU(wxID_COPY, qbModule::OnCopyDocument)
    EVT_UPDATE_UI(wxID_COPY, qbModule::OnUpdateCopy)
    EVT_MENU(wxID_CUT, qbModule::OnCutDocument)
    EVT_UPDATE_UI(wxID_CUT, qbModule::OnUpdateCut)
    EVT_MENU(wxID_PASTE, qbModule::OnPasteDocument)
    EVT_UPDATE_UI(wxID_PASTE, qbModule::OnUpdatePaste)
    EVT_MENU(qbID_ADD_DOCUMENT_MENU, qbModule::OnShowAddDocumentMenu)
    EVT_UPDATE_UI(qbID_ADD_DOCUMENT_MENU, qbModule::OnUpdateNew)
    EVT_MENU(qbID_RESERVED_1280, qbModule::OnReserved)
    EVT_MENU(qbID_RESERVED_1281, qbModule::OnReserved)
    EVT_MENU(qbID_DELETE_DOCUMENTS, qbModule::OnDeleteDocuments)
    EVT_UPDATE_UI(qbID_DELETE_DOCUMENTS, qbModule::OnUpdateWritable)
    EVT_MENU(qbID_COMPACT_PROJECT, qbModule::OnCompactProject)
    EVT_UPDATE_UI(qbID_COMPACT_PROJECT, qbModule::OnUpdateWritable)
wxEND_EVENT_TABLE()
    // clang-format on

    tsDocument* qbModule::AddDocumentOfClass(wxClassInfo* documentClass, tsDocument* parent, bool neverPrompt)
{
    tsProjectManager* manager = Manager();
    if (!manager || !manager->GetFrameWorkspace())
        return nullptr;
    const bool prompt = !neverPrompt && PromptsForTitle();
    if (parent) {
        tsDocumentTemplate* docTemplate = TemplateOf(documentClass, parent->GetProject());
        // The read-only test belongs to this branch because the parent may lie in a project other
        // than the current one. A parent without a project passes the test.
        if (!docTemplate || (parent->GetProject() && parent->GetProject()->IsReadOnly()))
            return nullptr;
        return manager->AddDocument(_("Untitled"), docTemplate, parent, nullptr,
                                    manager->GetActiveContainer(), nullptr,
                                    prompt ? tsNEW_DOCUMENT_ASK_TITLE : 0);
    }
    return manager->NewDocumentOfClass(documentClass, manager->GetActiveContainer(), nullptr,
                                       prompt ? tsNEW_DOCUMENT_ASK_TITLE : 0, nullptr, nullptr);
}

// Finds the folder for imported documents by widening the search: the selection if it is a folder,
// then its parent if that is one, then the project root. For an image selected inside a folder,
// the result is that folder. Null means there is no project or nothing is selected in the
// navigator.
tsDocument* qbModule::GetImportFolder()
{
    tsProjectManager* manager = Manager();
    qbProject* project = qbGetCurrentProject();
    tsDocument* selected = manager ? manager->GetNavigatorSelection(0) : nullptr;
    if (!project || !selected)
        return nullptr;
    if (IsFolder(selected))
        return selected;
    if (IsFolder(selected->GetParent()))
        return selected->GetParent();
    return project->GetProjectRoot();
}

// Adds fonts, media, code and lexicons, which go under the Resources folder whatever is selected.
// It passes true for neverPrompt, so these documents never ask for a title even when the user's
// setting is on.
tsDocument* qbModule::AddResourceDocument(wxClassInfo* documentClass)
{
    qbProject* project = qbGetCurrentProject();
    if (!project)
        return nullptr;
    // Comes before the Resources folder is fetched, so that the folder is in place in the
    // navigator when the new document is added under it.
    EnsureRootFoldersListed(project, true);
    tsDocument* resources = project->GetResourcesFolder();
    tsDocument* document = resources ? AddDocumentOfClass(documentClass, resources, true) : nullptr;
    // As for sections: a document added under a branch the navigator never opened is shown too,
    // when its kind has a view.
    if (document && !document->GetView() && document->GetDocumentTemplate() &&
        document->GetDocumentTemplate()->GetViewClass())
        Manager()->ShowDocumentInMainFrame(document, true);
    return document;
}

// Adds a section where FindNewDocumentLocation puts it in relation to the selection. Unlike
// OnAddFixedLayoutPage, which falls back to the Content folder, this adds nothing when the search
// succeeds but yields no parent.
tsDocument* qbModule::AddBookSection()
{
    qbProject* project = qbGetCurrentProject();
    if (!project)
        return nullptr;
    tsDocument* parent = nullptr;
    tsDocument* before = nullptr;
    if (!FindNewDocumentLocation(parent, before, true, false) || !parent)
        return nullptr;
    return CreateSectionAt(project, parent, before);
}

// Adds a section inside the selection when that can hold one, otherwise right after it. The
// project comes from the selection, not from the current project, so the section lands in the book
// that the user selected in.
tsDocument* qbModule::AddBookSectionAsChild()
{
    tsDocument* selected = Selection();
    auto* project = selected ? wxDynamicCast(selected->GetProject(), qbProject) : nullptr;
    if (!project)
        return nullptr;
    EnsureRootFoldersListed(project);
    tsDocument* parent = selected;
    tsDocument* before = nullptr;
    // Needed only for its type name, which tells whether the selection is itself a section.
    // Without a registered template isSection is false, and CreateSectionAt later gives up for the
    // same reason.
    tsDocumentTemplate* sectionTemplate =
        Manager()->FindDocumentTemplateByTypeName(wxT("text-section-document"), project);
    const bool isSection = sectionTemplate && selected->GetTypeName() == sectionTemplate->GetTypeName();
    // The project root, a section and a folder stay as the parent. Anything else is treated as a
    // leaf: the section becomes its sibling, placed before the leaf's next sibling and so directly
    // after the leaf. With A, B, C under one folder and leaf B selected, parent is the folder and
    // before is C.
    if (!IsProjectRoot(selected) && !isSection && !IsFolder(selected)) {
        parent = selected->GetParent();
        before = selected->GetNextSibling();
    }
    tsDocument* content = project->GetContentFolder();
    // Sections may live only under Content. The project root, kept as parent above, is replaced
    // here, as is a place under Resources or Scraps. The sibling must be dropped together with the
    // parent, because it belongs to the old parent's children and not to Content's.
    if (!parent || !content || !parent->IsSelfOrDescendantOf(content)) {
        parent = content;
        before = nullptr;
    }
    return CreateSectionAt(project, parent, before);
}

// Lets the user pick the kind in the manager's dialog and checks the placement afterwards, since
// the document already exists by then. Sections, fixed layout pages and folders are accepted
// wherever they are; another kind found under Content is explained, deleted and reported as null.
tsDocument* qbModule::AddDocumentWithDialog()
{
    tsProjectManager* manager = Manager();
    qbProject* project = qbGetCurrentProject();
    if (!manager || !project || !manager->GetFrameWorkspace())
        return nullptr;
    tsDocument* document =
        manager->NewDocumentWithDialog(MainFrame(), manager->GetActiveContainer(), project, true);
    if (!document)
        return nullptr;
    const wxString type = document->GetTypeName();
    if (type == wxT("text-section-document") || type == wxT("fixed-layout-section-document") ||
        IsFolder(document)) {
        project->SetChangeTime();
        return document;
    }
    // The dialog places documents by its own rule; only book sections may stay under Content.
    tsDocument* content = project->GetContentFolder();
    if (content && document->IsSelfOrDescendantOf(content)) {
        SayOnlySectionsUnderContent(document);
        manager->DeleteDocument(document);
        return nullptr;
    }
    return document;
}

// Shows the properties of the selection, or the project's information when the selected document
// has no dialog of its own. OnUpdateProperties enables the command on the same two grounds.
void qbModule::ShowDocumentProperties()
{
    tsProjectManager* manager = Manager();
    tsDocument* selected = Selection();
    auto* project = selected ? wxDynamicCast(selected->GetProject(), qbProject) : nullptr;
    if (!manager || !project)
        return;
    if (!selected->HasPropertiesDialog()) {
        project->ShowProjectInfo(MainFrame());
        return;
    }
    // The dialog belongs to the view, so a document that is not open has to be opened first.
    // Opening may still leave it without a view, hence the second look before ShowProperties.
    if (!selected->GetView())
        manager->OpenDocument(selected, true);
    if (tsView* view = selected->GetView())
        view->ShowProperties(MainFrame());
}

bool qbModule::CopyDocumentCommand()
{
    tsProjectManager* manager = Manager();
    tsDocument* selected = Selection();
    return manager && selected && manager->CanCopyDocument(selected) && manager->CopyDocument(selected);
}

// Cuts the selection after asking the user, and returns true only if the cut took place. An answer
// other than yes leaves both the document and the project's change time alone.
bool qbModule::CutDocumentCommand()
{
    tsProjectManager* manager = Manager();
    tsDocument* selected = Selection();
    if (!manager || !selected || !manager->CanCutDocument(selected))
        return false;
    const int answer =
        ShowMessage(wxString::Format(_("Are you sure you wish to delete %s?"), selected->GetTitle()),
                    _("Delete Document"), wxYES_NO | wxICON_QUESTION, MainFrame());
    if (answer != wxYES)
        return false;
    // Read while the document is still in its tree; after CutDocument nothing more is asked of the
    // selection.
    auto* project = wxDynamicCast(selected->GetProject(), qbProject);
    if (!manager->CutDocument(selected))
        return false;
    if (project)
        project->SetChangeTime();
    return true;
}

// Tries the selection as the container first and, if it cannot take the document, pastes beside
// it: under its parent and before its next sibling, so directly after the selection. OnUpdatePaste
// repeats these two tests in order to enable the command, so a change to one has to be made in the
// other.
tsDocument* qbModule::PasteDocumentCommand()
{
    tsProjectManager* manager = Manager();
    tsDocument* selected = Selection();
    if (!manager || !selected || !manager->GetClipboardDocument())
        return nullptr;
    tsDocument* pasted = nullptr;
    if (manager->CanPasteDocument(selected, nullptr))
        pasted = manager->PasteDocument(selected, nullptr);
    else if (selected->GetParent() &&
             manager->CanPasteDocument(selected->GetParent(), selected->GetNextSibling()))
        pasted = manager->PasteDocument(selected->GetParent(), selected->GetNextSibling());
    if (qbProject* project = qbGetCurrentProject())
        project->SetChangeTime();
    return pasted;
}

// Passing null brings back the built-in dialog.
void qbModule::SetDocumentChooser(DocumentChooser chooser)
{
    g_documentChooser = chooser;
}

bool qbModule::ChooseDocuments(tsDocument* root, const wxString& title, const wxString& prompt,
                               wxWindow* parent, tsDocumentList& chosen)
{
    return (g_documentChooser ? g_documentChooser : ChooseWithDialog)(root, title, prompt, parent, chosen);
}

// The caller gives up the command whatever the result: it is deleted here when there is no project
// or command processor, and otherwise handed on to Submit. It must not be used or deleted after
// this call.
bool qbModule::SubmitProjectCommand(tsProject* project, tsProjectCommand* command)
{
    if (!command)
        return false;
    if (!project || !project->GetCommandProcessor()) {
        delete command;
        return false;
    }
    return tsProjectCommand::Submit(project, command);
}

// Deletes the documents the user picks. With advanced undo on, the walk only collects delete
// states in one command, which is submitted at the end, so that the whole selection forms a single
// step. With it off, command stays null and DeleteDocumentTree deletes as it goes.
bool qbModule::DeleteDocumentsCommand()
{
    qbProject* project = qbGetCurrentProject();
    if (!project || !project->GetProjectRoot())
        return false;
    tsDocumentList chosen;
    if (!ChooseDocuments(project->GetProjectRoot(), _("Document Selection"),
                         _("Select the documents you wish to delete."), MainFrame(), chosen) ||
        chosen.empty())
        return false;
    EnsureRootFoldersListed(project);
    const bool advancedUndo = qbProjectAppServices::Get().GetAdvancedSettingBool(wxS("Advanced undo"), true);
    tsProjectCommand* command = advancedUndo ? new tsProjectCommand(_("Delete Documents"), false) : nullptr;
    // Each pass must shorten the list or the loop would not end: a root folder is erased here, and
    // DeleteDocumentTree erases every document it visits. With folder F and its child A chosen,
    // the first pass visits A and then F, takes both off, and the loop stops without a second
    // pass.
    while (!chosen.empty()) {
        tsDocument* document = chosen.front();
        if (!document)
            break;
        // Only the root folder's own entry is dropped. Documents inside it that were also chosen
        // are still in the list and get their turn.
        if (IsFolder(document) && IsOneOfTheRoots(project, document)) {
            chosen.erase(chosen.begin());
            continue;
        }
        // The entry stays listed while its tree is walked, so that it counts as chosen there; the
        // walk takes it off the list.
        DeleteDocumentTree(document, chosen, command);
    }
    // A command that collected nothing is deleted rather than submitted, which keeps an empty step
    // out of the undo history. After SubmitProjectCommand the pointer is no longer ours.
    if (command && !command->GetStates().empty())
        SubmitProjectCommand(project, command);
    else
        delete command;
    project->SetModified(true, true);
    return true;
}

// Walks a document and its descendants, children before parents, and takes each visited one off
// the chosen list. With a command it records a delete state for each document below the roots,
// chosen or not; without one it deletes directly. True means only that the document belongs to a
// book project, not that it was deleted.
bool qbModule::DeleteDocumentTree(tsDocument* document, tsDocumentList& chosen, tsProjectCommand* command)
{
    auto* project = document ? wxDynamicCast(document->GetProject(), qbProject) : nullptr;
    if (!project) {
        // Even a document that cannot be handled has to leave the list, since the loop in
        // DeleteDocumentsCommand runs until the list is empty.
        chosen.erase(std::remove(chosen.begin(), chosen.end(), document), chosen.end());
        return false;
    }
    // Children go first; the next one is taken before a child may be deleted.
    tsDocument* child = document->GetChildren().empty() ? nullptr : document->GetChildren().front();
    while (child) {
        // Deleting the child would take its sibling link with it, so the link is read beforehand.
        tsDocument* next = child->GetNextSibling();
        DeleteDocumentTree(child, chosen, command);
        child = next;
    }
    // Must be read before the next line erases the entry. That erase removes duplicates of the
    // pointer as well, so no entry for a deleted document stays behind to be followed later.
    const bool isChosen = std::find(chosen.begin(), chosen.end(), document) != chosen.end();
    chosen.erase(std::remove(chosen.begin(), chosen.end(), document), chosen.end());
    // The project root and its three main folders are never deleted, though their children have
    // already been walked at this point.
    if (IsOneOfTheRoots(project, document) || !document->GetParent())
        return true;
    if (command)
        command->AddState(new tsProjectCommandState(tsSTATE_DELETE, project, document));
    else if (isChosen && (!IsFolder(document) || document->GetChildren().empty()))
        Manager()->DeleteDocument(document);
    return true;
}

// Suggests a free name next to the project by adding the date and a three-digit number before the
// extension. For /books/novel.quobe and a date D it tries "/books/novel D 001.quobe", then 002 and
// so on until the name is unused. It only looks at the disk and creates nothing.
wxString qbModule::MakeSnapshotPath(const wxString& projectPath, const wxString& date)
{
    wxString stem = projectPath;
    wxString extension;
    const int dot = stem.Find(wxT('.'), true);
    const int separator = std::max(stem.Find(wxT('/'), true), stem.Find(wxT('\\'), true));
    // A dot counts as the start of the extension only after the last separator, of either style.
    // In /books.v2/novel the dot is at 6 and the separator at 9, so the dot belongs to the folder
    // and the name has no extension. A missing separator gives -1, which lets a plain file name
    // pass.
    if (dot != wxNOT_FOUND && dot > separator) {
        extension = stem.Mid(dot + 1);
        stem.Truncate(dot);
    }
    for (int number = 1;; ++number) {
        const wxString path = wxString::Format(wxT("%s %s %03d.%s"), stem, date, number, extension);
        // Exists is true for folders as well as files, so a folder of that name also moves the
        // number on.
        if (!wxFileName::Exists(path))
            return path;
    }
}

// Saves the project, asks where the snapshot should go and copies the project file there. False
// covers a missing project, a cancelled dialog and a failed copy; only the last is logged.
bool qbModule::SaveSnapshot()
{
    qbProject* project = qbGetCurrentProject();
    if (!project)
        return false;
    // Saving comes first so that edits still in memory are part of what is copied. It has already
    // happened if the user then cancels the file dialog.
    project->Save(0);
    const wxString suggested =
        MakeSnapshotPath(project->GetFilename(), wxDateTime::Now().Format(wxT("%Y-%m-%d")));
    wxString folder;
    wxString name;
    wxString extension;
    // The dialog takes folder and file name separately, so the suggestion is split again. The dot
    // is added back only with an extension, because MakeSnapshotPath ends the name in a bare dot
    // when the project has none.
    wxFileName::SplitPath(suggested, &folder, &name, &extension);
    const wxString chosen = ChooseFile(TopWindow(), _("Save Project Snapshot"), folder,
                                       extension.empty() ? name : name + wxT(".") + extension,
                                       _("Quobe Files (*.quobe)|*.quobe"), wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (chosen.empty())
        return false;
    // A project with a working copy is copied from there, and the project file itself serves only
    // when no such path is set.
    const wxString source =
        project->GetWorkingCopyPath().empty() ? project->GetFilename() : project->GetWorkingCopyPath();
    // The busy cursor lasts as long as this object, so the pointer keeps it up to the end of the
    // function, on failure too. Without a main frame none is shown.
    std::unique_ptr<wxBusyCursor> busy;
    if (MainFrame())
        busy = std::make_unique<wxBusyCursor>();
    // Written aside, checked and moved into place: a snapshot is either whole or not there.
    if (!tsReplaceWithFileCopy(source, chosen)) {
        wxLogError(_("Failed to copy the file '%s' to '%s'"), source, chosen);
        return false;
    }
    return true;
}

// Builds the text shown after compaction. If either size is zero, it counts as unknown and the
// sizes are left out. For 3145728 bytes before and 1048576 after, the lines read 3.00, 1.00 and
// 2.00 MB.
wxString qbModule::GetCompactionMessage(wxUint64 before, wxUint64 after)
{
    wxString message = _("Project compacted.");
    if (before == 0 || after == 0)
        return message;
    // Sizes with a "." whatever the locale.
    const auto megabytes = [](double bytes) { return wxString::FromCDouble(bytes / 1048576.0, 2); };
    wxString sizes = _("Before: %.2f MB\nAfter: %.2f MB\nSaved: %.2f MB");
    // The order must match the placeholders in the message. The difference is taken in double
    // because the sizes are unsigned: if the file grew, subtracting them directly would wrap to a
    // huge number, while this gives a small negative one.
    const wxString values[] = {megabytes(static_cast<double>(before)), megabytes(static_cast<double>(after)),
                               megabytes(static_cast<double>(before) - static_cast<double>(after))};
    for (const wxString& value : values)
        sizes.Replace(wxT("%.2f"), value, false);
    return message + wxT("\n\n") + sizes;
}

// Compacts the current project and tells the user the outcome either way. A missing or read-only
// project returns false without a message.
bool qbModule::CompactProjectCommand()
{
    qbProject* project = qbGetCurrentProject();
    if (!project || project->IsReadOnly())
        return false;
    wxUint64 before = 0;
    wxUint64 after = 0;
    if (!project->Compact(before, after)) {
        ShowMessage(_("Sorry, the project could not be compacted."), _("Compact Project"),
                    wxOK | wxICON_INFORMATION, MainFrame());
        return false;
    }
    // The count restarts only after a successful compaction, so a failed attempt leaves it
    // standing.
    project->SetSavesSinceCompaction(0);
    ShowMessage(GetCompactionMessage(before, after), _("Compact Project"), wxOK | wxICON_INFORMATION,
                MainFrame());
    return true;
}

// Picks the extension of the one file to examine; when several kinds are enabled, the order of the
// tests decides. An Epub that is only a step towards the Kindle converter does not count: with
// producesEpub, usesKindleConverter and odt set but epubGeneration clear, the result is odt. An
// empty result means that no kind here fits. Talking books are settled by ExamineBook before this
// is called.
wxString qbModule::ChooseBookExtension(const BookKinds& kinds)
{
    if (kinds.epubGeneration || (kinds.producesEpub && !kinds.usesKindleConverter))
        return wxT("epub");
    if (kinds.odt)
        return wxT("odt");
    if (kinds.htb)
        return wxT("htb");
    if (kinds.comicArchive)
        return wxT("cbz");
    if (kinds.text && (kinds.textFormat == wxT("Zip") || kinds.textFormat == wxT("TextPack")))
        return wxT("txt");
    return wxString();
}

// Gathers what ChooseBookExtension needs, so that the choice itself depends on plain values and
// not on a configuration. The Kindle mode is read once, which keeps producesEpub and
// usesKindleConverter based on the same setting.
qbModule::BookKinds qbModule::GetBookKinds(const qbBuildConfiguration& configuration)
{
    const int kindleMode = qbProjectAppServices::Get().KindleGenerationMode();
    BookKinds kinds;
    kinds.talkingBook = configuration.IsFormatEnabled(wxT("dtb"));
    kinds.epubGeneration = configuration.GetGenerateEpub();
    kinds.producesEpub = configuration.ProducesEpubFile(kindleMode);
    // Kindle books go through the outside converter unless they are made as Kindle-ready Epub.
    kinds.usesKindleConverter = configuration.IsKindleTarget() && kindleMode != 2;
    kinds.odt = configuration.GetGenerateODT();
    kinds.htb = configuration.GetGenerateHTB();
    kinds.comicArchive = configuration.IsFormatEnabled(wxT("cbz"));
    kinds.text = configuration.GetGenerateText();
    kinds.textFormat = configuration.GetString(wxT("Text packaging"));
    return kinds;
}

bool qbModule::ExamineBook()
{
    qbProject* project = qbGetCurrentProject();
    if (!project)
        return false;
    qbBuildConfiguration* configuration = project->GetCurrentConfiguration();
    wxString path;
    if (configuration) {
        const BookKinds kinds = GetBookKinds(*configuration);
        // A talking book wins over every other enabled kind and is looked for as its zip archive.
        const wxString extension = kinds.talkingBook ? wxString(wxT("zip")) : ChooseBookExtension(kinds);
        if (!extension.empty())
            path = project->GetBookFilePath(configuration, extension);
    }
    if (!path.empty() && wxFileName::FileExists(path))
        return OpenInBookViewer(path);
    // No configuration, a talking book's missing archive or a book not built yet: the user hears
    // why nothing is shown.
    ShowMessage(wxString::Format(_("Sorry, %s does not exist yet."),
                                 path.empty() ? _("a suitable ebook file") : path),
                _("Examine Book"), wxOK | wxICON_INFORMATION, MainFrame());
    return false;
}

// Opens an entry of the recent files, counted from zero. An index outside the history returns
// false silently, while an entry whose file is gone gets a message.
bool qbModule::OpenRecentProject(int index)
{
    tsProjectManager* manager = Manager();
    if (!manager || index < 0 || static_cast<size_t>(index) >= manager->GetFileHistory().GetCount())
        return false;
    const bool multiple = manager->ReadConfigBool(wxT("General/ViewMultipleProjects"), false);
    const wxString path = manager->GetFileHistory().GetHistoryFile(index);
    // The project of this very window is brought forward rather than refused as one in use.
    if (manager->IsProjectOpen(path)) {
        if (GetServices().showProjectPage)
            GetServices().showProjectPage();
        return true;
    }
    if (wxFileName::FileExists(path))
        return manager->OpenProject(path, !multiple, false) != nullptr;
    ShowMessage(wxString::Format(_("Sorry, cannot open this %s file."), manager->GetTypeName(6)), AppName(),
                wxOK | wxICON_EXCLAMATION, TopWindow());
    return false;
}

namespace {

// The document class of the kind that the command adds, when the kind is registered.
wxClassInfo* ClassForCommand(int id)
{
    const wxChar* typeName = nullptr;
    switch (id) {
    case qbID_ADD_TEXT_DOCUMENT:
        typeName = wxT("text-document");
        break;
    case qbID_ADD_IMAGE_DOCUMENT:
        typeName = wxT("image-document");
        break;
    case qbID_ADD_URL_DOCUMENT:
        typeName = wxT("url-document");
        break;
    case qbID_ADD_SHORTCUT_DOCUMENT:
        // Shortcuts and folders return their class directly, so they depend neither on a
        // registered template nor on the view test below. ReportMissingKind therefore has no text
        // for them.
        return wxCLASSINFO(tsShortcutDocument);
    case qbID_ADD_FOLDER_DOCUMENT:
        return wxCLASSINFO(tsThumbnailFolderDocument);
    case qbID_ADD_FONT_DOCUMENT:
        typeName = wxT("font-document");
        break;
    case qbID_ADD_CODE_DOCUMENT:
        typeName = wxT("codeeditor-document");
        break;
    case qbID_ADD_LEXICON_DOCUMENT:
        typeName = wxT("lexicon-document");
        break;
    case qbID_ADD_MEDIA_DOCUMENT:
        typeName = wxT("media-document");
        break;
    case qbID_ADD_FIXED_LAYOUT_PAGE:
        typeName = wxT("fixed-layout-section-document");
        break;
    case qbID_ADD_STORYBOARD:
        typeName = wxT("storyboard-section-document");
        break;
    default:
        return nullptr;
    }
    // typeName is set by now, since each case either assigned it or returned. The lookup goes
    // through the current project.
    tsDocumentTemplate* docTemplate =
        Manager() ? Manager()->FindDocumentTemplateByTypeName(typeName, qbGetCurrentProject()) : nullptr;
    // Pictures come in through the import commands until image documents have their view: a new,
    // empty one would have nothing to show it or fill it. The same holds for lexicons, whose
    // documents are read with their projects before their view exists, and for source code, whose
    // documents scripts make.
    if (docTemplate &&
        (id == qbID_ADD_IMAGE_DOCUMENT || id == qbID_ADD_LEXICON_DOCUMENT || id == qbID_ADD_CODE_DOCUMENT) &&
        !docTemplate->GetViewClass())
        return nullptr;
    return docTemplate ? docTemplate->GetDocumentClass() : nullptr;
}

// Said when the kind of document the command adds has no classes in this version yet, so that the
// command never does nothing at all.
void ReportMissingKind(int id)
{
    wxString what;
    switch (id) {
    case qbID_ADD_TEXT_DOCUMENT:
        what = _("Adding text documents");
        break;
    case qbID_ADD_IMAGE_DOCUMENT:
        what = _("Adding images");
        break;
    case qbID_ADD_URL_DOCUMENT:
        what = _("Adding web links");
        break;
    case qbID_ADD_FONT_DOCUMENT:
        what = _("Adding fonts");
        break;
    case qbID_ADD_MEDIA_DOCUMENT:
        what = _("Adding media");
        break;
    case qbID_ADD_CODE_DOCUMENT:
        what = _("Adding source code documents");
        break;
    case qbID_ADD_LEXICON_DOCUMENT:
        what = _("Adding lexicons");
        break;
    case qbID_ADD_FIXED_LAYOUT_PAGE:
        what = _("Adding fixed layout pages");
        break;
    case qbID_ADD_STORYBOARD:
        what = _("Adding storyboards");
        break;
    default:
        what = _("Adding this kind of document");
    }
    if (Manager())
        qbModule::ShowUnavailable(what, TopWindow());
}

} // namespace

void qbModule::OnNewDocumentDialog(wxCommandEvent&)
{
    AddDocumentWithDialog();
}

// Turns the command id into a document class and adds it in relation to the selection. The class
// is checked first, so a kind that is not available is reported as such rather than as misplaced.
void qbModule::OnAddDocument(wxCommandEvent& event)
{
    wxClassInfo* documentClass = ClassForCommand(event.GetId());
    if (!documentClass) {
        ReportMissingKind(event.GetId());
        return;
    }
    // Folders skip the placement rule, as they are allowed under Content, where
    // AddDocumentWithDialog accepts them too. For the other kinds CanCreateDocumentHere has the
    // last word.
    if (event.GetId() != qbID_ADD_FOLDER_DOCUMENT && !CanCreateDocumentHere())
        return;
    AddDocumentOfClass(documentClass, nullptr, false);
}

void qbModule::OnAddBookSection(wxCommandEvent&)
{
    AddBookSection();
}

// The class is looked up only to learn whether the kind is registered; the project itself creates
// the page. A location search that fails adds nothing, whereas one that succeeds without a parent
// falls back to Content.
void qbModule::OnAddFixedLayoutPage(wxCommandEvent& event)
{
    qbProject* project = qbGetCurrentProject();
    tsDocument* parent = nullptr;
    tsDocument* before = nullptr;
    if (!ClassForCommand(event.GetId())) {
        ReportMissingKind(event.GetId());
        return;
    }
    if (!project || !FindNewDocumentLocation(parent, before, true, false))
        return;
    // Without a selection the page goes to the end of the book.
    if (!parent)
        parent = project->GetContentFolder();
    if (parent)
        project->AddFixedLayoutPage(parent, before);
}

void qbModule::OnAddBookSectionAsChild(wxCommandEvent&)
{
    AddBookSectionAsChild();
}

// Skips the CanCreateDocumentHere test that OnAddDocument makes, because AddResourceDocument
// ignores the selection and puts the document under Resources.
void qbModule::OnAddResourceDocument(wxCommandEvent& event)
{
    if (wxClassInfo* documentClass = ClassForCommand(event.GetId()))
        AddResourceDocument(documentClass);
    else
        ReportMissingKind(event.GetId());
}

void qbModule::OnDocumentProperties(wxCommandEvent&)
{
    ShowDocumentProperties();
}

void qbModule::OnSaveSnapshot(wxCommandEvent&)
{
    SaveSnapshot();
}

void qbModule::OnExamineBook(wxCommandEvent&)
{
    ExamineBook();
}

// Save is the module's alone: the File menu, the toolbar and Ctrl+S in any window (the editors
// carry the key for frames without a File menu) all end here, so a save asks nothing and is
// confirmed the same way whichever of them the user took.
void qbModule::OnSaveProjects(wxCommandEvent&)
{
    tsProjectManager* manager = Manager();
    // A save of edited documents alone leaves the project's index as it was, which is where the
    // project tells of its saves: the user who asked hears of this one too.
    tsProject* project = manager ? manager->GetCurrentProject() : nullptr;
    // The project was taken before the save, so it is looked up in the manager's list again before
    // its file name is read. Nothing is announced when the save fails.
    if (manager && manager->SaveAllProjects(false) && project && manager->IsProjectListed(project))
        NoteProjectSaved(project, project->GetFilename());
}

void qbModule::OnOpenRecentProject(wxCommandEvent& event)
{
    // The menu ids follow one another and the history counts from zero, so wxID_FILE1 becomes 0
    // and wxID_FILE3 becomes 2.
    OpenRecentProject(event.GetId() - wxID_FILE1);
}

void qbModule::OnCopyDocument(wxCommandEvent&)
{
    CopyDocumentCommand();
}

void qbModule::OnCutDocument(wxCommandEvent&)
{
    CutDocumentCommand();
}

void qbModule::OnPasteDocument(wxCommandEvent&)
{
    PasteDocumentCommand();
}

void qbModule::OnShowAddDocumentMenu(wxCommandEvent&)
{
    wxFrame* frame = MainFrame();
    wxToolBar* toolBar = frame ? frame->GetToolBar() : nullptr;
    if (!toolBar)
        return;
    // Built on first use and kept in the module for later clicks.
    if (!m_addDocumentMenu)
        BuildAddDocumentMenu();
    // PopupMenu expects coordinates relative to the toolbar, while the mouse position is given for
    // the screen, hence the conversion.
    toolBar->PopupMenu(m_addDocumentMenu, toolBar->ScreenToClient(wxGetMousePosition()));
}

// Does nothing, but still counts as handling the two reserved commands: the event is not skipped,
// so it goes no further.
void qbModule::OnReserved(wxCommandEvent&) {}

void qbModule::OnDeleteDocuments(wxCommandEvent&)
{
    DeleteDocumentsCommand();
}

void qbModule::OnCompactProject(wxCommandEvent&)
{
    CompactProjectCommand();
}

// Bound to Select All, which keeps that command disabled as far as this module answers for it.
void qbModule::OnUpdateOff(wxUpdateUIEvent& event)
{
    event.Enable(false);
}

void qbModule::OnDesignCover(wxCommandEvent&)
{
    qbProject::ShowCoverProperties();
}

// Like the handlers that follow, this relies on a service function that may not be set; without it
// the user is told that the feature is unavailable. It is a method apart from its handler so that
// other code can call it and learn whether the import succeeded.
bool qbModule::ImportDocuments()
{
    if (!GetServices().importDocuments) {
        ShowUnavailable(_("Importing documents"));
        return false;
    }
    return GetServices().importDocuments();
}

void qbModule::OnImportDocuments(wxCommandEvent&)
{
    ImportDocuments();
}

void qbModule::OnImportUpdatedImages(wxCommandEvent&)
{
    if (!GetServices().importUpdatedImages) {
        ShowUnavailable(_("Importing updated images"));
        return;
    }
    GetServices().importUpdatedImages();
}

void qbModule::OnImportFromProject(wxCommandEvent&)
{
    if (!GetServices().importFromProject) {
        ShowUnavailable(_("Importing from another project"));
        return;
    }
    GetServices().importFromProject();
}

// Not to be confused with OnCopyDocument, which answers wxID_COPY and puts the selection on the
// clipboard. This one runs the copyDocuments service.
void qbModule::OnCopyDocuments(wxCommandEvent&)
{
    if (!GetServices().copyDocuments) {
        ShowUnavailable(_("Copying documents"));
        return;
    }
    GetServices().copyDocuments();
}

void qbModule::OnReimportProject(wxCommandEvent&)
{
    if (!GetServices().reimportProject) {
        ShowUnavailable(_("Reimporting the project"));
        return;
    }
    GetServices().reimportProject();
}

void qbModule::OnBuildTableOfContents(wxCommandEvent&)
{
    qbProject* project = qbGetCurrentProject();
    // Tested here as well as in OnUpdateWritable, so the wizard does not depend on the menu item
    // having been disabled in time.
    if (!project || project->IsReadOnly())
        return;
    tsProjectManager* manager = Manager();
    project->RunTableOfContentsWizard(manager ? manager->GetMainFrame() : nullptr);
}

void qbModule::OnEditConfiguration(wxCommandEvent&)
{
    qbProject::ShowConfigurationProperties();
}

void qbModule::OnUpdateProject(wxUpdateUIEvent& event)
{
    event.Enable(Manager() && Manager()->GetCurrentProject());
}

// Shared by the commands that change the project, such as importing, deleting and compacting. It
// looks at the current project, whereas OnUpdateNew looks at the project of the selected document.
void qbModule::OnUpdateWritable(wxUpdateUIEvent& event)
{
    tsProject* project = Manager() ? Manager()->GetCurrentProject() : nullptr;
    event.Enable(project && !project->IsReadOnly());
}

void qbModule::OnUpdateNew(wxUpdateUIEvent& event)
{
    tsProjectManager* manager = Manager();
    tsDocument* selected = Selection();
    tsProject* project = selected ? selected->GetProject() : nullptr;
    // Adding needs a selection inside a writable project. The manager's root document is ruled out
    // because it stands above the projects and is no place for a new document.
    event.Enable(manager && manager->CanAddDocument() && project && !project->IsReadOnly() &&
                 selected != manager->GetRootDocument());
}

void qbModule::OnUpdateProperties(wxUpdateUIEvent& event)
{
    tsDocument* selected = Selection();
    event.Enable((selected && selected->HasPropertiesDialog()) ||
                 (Manager() && Manager()->GetCurrentProject()));
}

void qbModule::OnUpdateCopy(wxUpdateUIEvent& event)
{
    event.Enable(Manager() && Manager()->CanCopyDocument(Selection()));
}

void qbModule::OnUpdateCut(wxUpdateUIEvent& event)
{
    event.Enable(Manager() && Manager()->CanCutDocument(Selection()));
}

// Makes the same two tests as PasteDocumentCommand, first into the selection and then after it, so
// the command is offered exactly when one of the two pastes would be tried.
void qbModule::OnUpdatePaste(wxUpdateUIEvent& event)
{
    tsProjectManager* manager = Manager();
    tsDocument* selected = Selection();
    bool can = false;
    if (manager && selected && manager->GetClipboardDocument()) {
        can = manager->CanPasteDocument(selected, nullptr) ||
              (selected->GetParent() &&
               manager->CanPasteDocument(selected->GetParent(), selected->GetNextSibling()));
    }
    event.Enable(can);
}

void qbModule::OnUpdateExport(wxUpdateUIEvent& event)
{
    tsProjectManager* manager = Manager();
    // Export needs an active document as well as a current project, so it stays disabled while
    // nothing is open.
    event.Enable(manager && manager->GetCurrentProject() && manager->GetActiveDocument());
}
