// The project manager's structural edits of document trees: creating, deleting, renaming,
// cutting, copying, pasting, moving and sorting documents, stepping through them, and the
// document clipboard.

#include "framework/tsProjectManager.h"

#include "framework/DocumentSnapshots.h"
#include "framework/tsContainerWindow.h"
#include "framework/tsDocument.h"
#include "framework/tsDocumentTemplate.h"
#include "framework/tsNewDocumentDialog.h"
#include "framework/tsProject.h"
#include "framework/tsProjectCommand.h"
#include "framework/tsProjectStorage.h"
#include "framework/tsProjectTemplate.h"
#include "framework/tsRootDocument.h"

#include <wx/app.h>
#include <wx/intl.h>
#include <wx/textdlg.h>

namespace {

// Walks the tree depth first, the document before its children, so that PrepareTransfer reaches
// every descendant as well as the top document.
void PrepareTreeTransfer(tsDocument* document, tsProject* project)
{
    document->PrepareTransfer(project);
    for (tsDocument* child : document->GetChildren())
        PrepareTreeTransfer(child, project);
}

} // namespace

// The project is remembered beside the document because ForgetClipboardOf later compares against
// it. An explicit project wins over the document's own, and a null document empties both fields. A
// document already held is only replaced here; ClearClipboardDocument is the call that deletes it.
void tsProjectManager::SetClipboardDocument(tsDocument* document, tsProject* project)
{
    m_clipboardDocument = document;
    m_clipboardProject = document ? (project ? project : document->GetProject()) : nullptr;
    // MoveDocuments passes documents through the clipboard within a single project, so while its
    // flag is set the tree is not prepared for a transfer.
    if (document && !m_movingDocuments)
        PrepareTreeTransfer(document, m_clipboardProject);
}

void tsProjectManager::ClearClipboardDocument()
{
    // Both fields are emptied before the delete, so code that runs during DeleteDocument and asks
    // for the clipboard finds it empty rather than holding a dying document.
    tsDocument* document = m_clipboardDocument;
    m_clipboardDocument = nullptr;
    m_clipboardProject = nullptr;
    if (document)
        document->DeleteDocument(0);
}

// Deletes the held document when it was recorded for this project. A null project matches nothing,
// and a clipboard filled from another project stays as it is.
void tsProjectManager::ForgetClipboardOf(tsProject* project)
{
    if (m_clipboardDocument && project && m_clipboardProject == project)
        ClearClipboardDocument();
}

namespace {

bool IsProjectRootNode(const tsDocument* document)
{
    return document && document->IsProjectRootNode();
}

// A document without a project counts as writable, so callers that need a project have to check
// for one themselves.
bool IsWritable(const tsProject* project)
{
    return !project || !project->IsReadOnly();
}

// Does nothing unless commands are being recorded for the project. The document is already in the
// tree when the command is submitted, unlike in MoveDocuments, where the command is submitted with
// the work still to be done.
void RecordNewDocument(tsProject* project, tsDocument* document)
{
    if (tsProjectCommand::IsRecordingFor(project))
        tsProjectCommand::Submit(
            project, new tsProjectCommand(_("New Document"),
                                          new tsProjectCommandState(tsSTATE_ADD, project, document), true));
}

// The navigator item, when there is a container to show the document in.
void ShowNewDocument(tsDocument* document, tsDocument* parent, tsContainerWindow* container, bool show)
{
    // Without a container, or under a parent that has no navigator item, the new document stays
    // out of the navigator and no window opens.
    if (!container || !parent->GetNavigatorData())
        return;
    tsProjectManager* manager = tsProjectManager::Get();
    if (!manager)
        return;
    manager->AddToNavigator(document, parent);
    if (show)
        manager->ShowDocumentInWindow(document, container, true);
}

} // namespace

// Creates the document from its template, ties it into the project and tree, and only then
// initialises it. Returns null with nothing left in the tree if any step fails; a null parent, or
// one outside a project, is refused at the start.
tsDocument* tsProjectManager::AddDocument(const wxString& title, tsDocumentTemplate* docTemplate,
                                          tsDocument* parent, tsDocument* before,
                                          tsContainerWindow* container, wxObject* creationArgument, int flags,
                                          wxObject*)
{
    if (!docTemplate || !parent || !parent->GetProject())
        return nullptr;
    tsProject* project = parent->GetProject();
    tsDocument* document = docTemplate->CreateDocument();
    if (!document)
        return nullptr;
    if (document->GetTitle() != title)
        document->SetTitle(title);
    // The project, parent and attachment are set before InitialiseNew, so initialisation can
    // already reach them through the document.
    document->SetProject(project);
    document->AddToParent(parent, before);
    document->AttachToProject(project, 0);
    if (!document->InitialiseNew(flags, creationArgument)) {
        // Takes the steps above back: the document leaves its parent and project before it is
        // deleted, so the parent keeps no pointer to it.
        document->RemoveFromParent();
        document->SetProject(nullptr);
        document->DeleteDocument(0);
        return nullptr;
    }
    // Flag 0x10 suppresses only the window; the navigator item is still added. With flags 0x12,
    // for instance, the test gives 0x10 and the document is not shown.
    ShowNewDocument(document, parent, container, !(flags & 0x10));
    // Recorded only after initialisation succeeded, so no command ever refers to a document
    // deleted in the failure branch.
    RecordNewDocument(project, document);
    project->SetModified(true);
    return document;
}

tsDocument* tsProjectManager::AddDocumentOfClass(const wxString& title, wxClassInfo* documentClass,
                                                 tsDocument* parent, tsContainerWindow* container,
                                                 wxObject* creationArgument, int flags, wxObject* extra)
{
    // The template is looked up with the parent's project, or with none when there is no parent.
    // If no template is found, AddDocument turns the null into a null result.
    tsDocumentTemplate* docTemplate =
        FindDocumentTemplate(documentClass, parent ? parent->GetProject() : nullptr);
    return AddDocument(title, docTemplate, parent, nullptr, container, creationArgument, flags, extra);
}

// Works out the place from the current document when no parent is given. CanAddDocument looks at
// the current document even when the caller does pass a parent.
tsDocument* tsProjectManager::NewDocument(tsDocumentTemplate* docTemplate, tsContainerWindow* container,
                                          wxObject* creationArgument, int flags, wxObject* extra,
                                          tsDocument* parent)
{
    if (!CanAddDocument())
        return nullptr;
    tsDocument* before = nullptr;
    if (!parent) {
        tsDocument* current = GetCurrentDocument();
        if (!current)
            return nullptr;
        // A project root or a document that accepts children takes the new one inside. Otherwise
        // it becomes the next sibling: with A, B and C under P and B current, the parent is P and
        // the document goes before C. If C is current, before is null.
        if (IsProjectRootNode(current) || current->AcceptsChildren()) {
            parent = current;
        } else {
            parent = current->GetParent();
            before = current->GetNextSibling();
        }
    }
    return AddDocument(_("Untitled"), docTemplate, parent, before, container, creationArgument, flags, extra);
}

tsDocument* tsProjectManager::NewDocumentOfClass(wxClassInfo* documentClass, tsContainerWindow* container,
                                                 wxObject* creationArgument, int flags, wxObject* extra,
                                                 tsDocument* parent)
{
    // This place serves only the template lookup. NewDocument gets the original parent, because a
    // null there is what makes it choose between child and sibling.
    tsDocument* place = parent ? parent : GetCurrentDocument();
    tsDocumentTemplate* docTemplate =
        FindDocumentTemplate(documentClass, place ? place->GetProject() : nullptr);
    return NewDocument(docTemplate, container, creationArgument, flags, extra, parent);
}

tsDocument* tsProjectManager::NewDocumentWithDialog(wxWindow* parent, wxWindow* containerWindow,
                                                    tsProject* project, bool show)
{
    tsNewDocumentDialog dialog(parent, project);
    if (dialog.ShowModal() != wxID_OK)
        return nullptr;
    return dialog.CreateDocument(containerWindow, show);
}

// Needs an open project and a current document other than the root document, in a project that is
// not read-only.
bool tsProjectManager::CanAddDocument() const
{
    if (m_projects.empty())
        return false;
    tsDocument* current = GetCurrentDocument();
    if (!current || current == m_rootDocument)
        return false;
    tsProject* project = current->GetProject();
    return IsWritable(project);
}

// Goes by the navigator selection: a project root or a document that accepts children is its own
// target, any other gives its parent. The root document gives null unless it accepts children
// itself.
tsDocument* tsProjectManager::GetNewDocumentTarget() const
{
    if (m_projects.empty())
        return nullptr;
    tsDocument* selected = GetNavigatorSelection(0);
    if (!selected)
        return nullptr;
    if (selected->AcceptsChildren() || IsProjectRootNode(selected))
        return selected;
    return selected != m_rootDocument ? selected->GetParent() : nullptr;
}

bool tsProjectManager::CanAddTemplateDocument() const
{
    tsDocument* current = GetCurrentDocument();
    tsProject* project = current ? current->GetProject() : nullptr;
    // The project is tested for null before its read-only state and template are asked for, so the
    // order of these conditions matters.
    if (m_projects.empty() || !project || project->IsReadOnly() || !project->GetProjectTemplate())
        return false;
    tsDocument* target = GetNewDocumentTarget();
    // One template willing to use the clipboard for this target is enough.
    for (tsDocumentTemplate* docTemplate : project->GetProjectTemplate()->GetDocumentTemplates()) {
        if (docTemplate->CanCreateFromClipboard(target))
            return true;
    }
    return false;
}

tsDocument* tsProjectManager::AddTemplateDocument(wxWindow* container)
{
    tsDocument* target = GetNewDocumentTarget();
    if (!target || !target->GetProject()) {
        ShowMessage(_("Please select a document that will be the parent or sibling of the new document."),
                    GetAppName(), wxOK | wxCENTRE);
        return nullptr;
    }
    tsProject* project = target->GetProject();
    if (!project->GetProjectTemplate())
        return nullptr;
    tsDocument* document = nullptr;
    for (tsDocumentTemplate* docTemplate : project->GetProjectTemplate()->GetDocumentTemplates()) {
        // A template may accept the clipboard and still produce nothing; the loop then tries the
        // next one and stops at the first real document.
        if (docTemplate->CanCreateFromClipboard(target) &&
            (document = docTemplate->CreateDocumentFromClipboard(target)) != nullptr)
            break;
    }
    if (!document)
        return nullptr;
    // Same order as in AddDocument, with the same way back if initialisation fails.
    document->SetProject(project);
    document->AddToParent(target, nullptr);
    document->AttachToProject(project, 0);
    if (!document->InitialiseNew(10, nullptr)) {
        document->RemoveFromParent();
        document->SetProject(nullptr);
        document->DeleteDocument(0);
        return nullptr;
    }
    AddToNavigator(document, target);
    if (container)
        ShowDocumentInWindow(document, container, true);
    project->SetModified(true);
    // Saved straight away, before the command is recorded; AddDocument leaves saving to others.
    document->Save(tsSAVE_NO_PROMPT);
    RecordNewDocument(project, document);
    return document;
}

// The class and message arguments are not used. Without includeSelf the parent of the current
// document is returned, except that a project root stands for itself. When that leaves nothing,
// the current project's root is the fallback.
tsDocument* tsProjectManager::GetInsertionParent(wxClassInfo*, bool includeSelf, wxString*)
{
    tsDocument* document = GetCurrentDocument();
    if (document && !includeSelf && !IsProjectRootNode(document))
        document = document->GetParent();
    if (document)
        return document;
    tsProject* project = GetCurrentProject();
    return project ? project->GetProjectRoot() : nullptr;
}

bool tsProjectManager::DeleteDocumentWithPrompt(tsContainerWindow* container)
{
    tsView* view = container ? container->GetView() : nullptr;
    // A container without a view yields no document and so no deletion. It does not fall back to
    // the current document, which could be a different one from what the user sees in that
    // container.
    tsDocument* document = container ? (view ? view->GetDocument() : nullptr) : GetCurrentDocument();
    if (!document || document->IsLocked() || document == m_rootDocument || IsProjectRootNode(document))
        return false;
    return ConfirmDocumentRemoval(document) && DeleteDocument(document);
}

bool tsProjectManager::ConfirmDocumentRemoval(tsDocument* document)
{
    if (!document)
        return false;
    // The question is skipped only when the setting exists and is false. A missing entry would
    // also read as false, so its presence is tested first and a fresh configuration still asks.
    if (HasConfigEntry(wxT("Prompts/DeleteDocument")) && !ReadConfigBool(wxT("Prompts/DeleteDocument"), false))
        return true;
    const int answer =
        ShowMessage(wxString::Format(_("Are you sure you wish to delete %s?"), document->GetTitle()),
                    _("Delete Document"), wxYES_NO | wxICON_QUESTION, nullptr);
    return answer == wxYES;
}

bool tsProjectManager::DeleteDocument(tsDocument* document)
{
    if (!document)
        return false;
    // The view is closed first, and a view that refuses to close stops the deletion before
    // anything has changed.
    if (document->GetView() && !CloseDocumentView(document, nullptr, 6))
        return false;
    // The project is fetched while the document still exists, as it cannot be asked for it after
    // the deletion.
    if (tsProject* project = document->GetProject())
        project->SetModified(true);
    if (!document->DeleteDocument(3))
        return false;
    return true;
}

// A document without a parent cannot be renamed, nor can a locked one or one in a read-only
// project.
bool tsProjectManager::CanRenameDocument(tsDocument* document) const
{
    return document && IsWritable(document->GetProject()) && document->GetParent() && !document->IsLocked();
}

// Writes to title only when the dialog is confirmed; on cancel the caller's string stays as it
// was.
bool tsProjectManager::AskForTitle(const wxString& current, wxString& title)
{
    wxTextEntryDialog dialog(nullptr, _("Please enter a new title."), _("Rename document"), current);
    dialog.Centre();
    if (dialog.ShowModal() != wxID_OK)
        return false;
    title = dialog.GetValue();
    return true;
}

bool tsProjectManager::RenameDocument(tsDocument* document)
{
    if (!CanRenameDocument(document))
        return false;
    wxString title;
    // An empty or unchanged title is ignored, so no undo step arises from it. The result says that
    // renaming was permitted, not that the title changed.
    if (AskForTitle(document->GetTitle(), title) && !title.empty() && title != document->GetTitle())
        document->RenameWithUndo(title);
    return true;
}

// This and the similar checks and commands below leave the decision to the document and answer
// false for a null one.
bool tsProjectManager::CanCutDocument(tsDocument* document) const
{
    return document && document->CanCut();
}

bool tsProjectManager::CanCopyDocument(tsDocument* document) const
{
    return document && document->CanCopy();
}

bool tsProjectManager::CanDeleteDocument(tsDocument* document) const
{
    return document && document->CanDelete();
}

bool tsProjectManager::CutDocument(tsDocument* document)
{
    return document && document->Cut();
}

bool tsProjectManager::CopyDocument(tsDocument* document)
{
    return document && document->CopyToClipboard();
}

// Deletes through DeleteWithUndo, whereas DeleteDocument above closes the view and deletes
// directly.
bool tsProjectManager::DeleteDocumentCommand(tsDocument* document)
{
    return document && document->DeleteWithUndo();
}

bool tsProjectManager::OnCut()
{
    return CanCutCurrent() && CutDocument(GetCurrentDocument());
}

bool tsProjectManager::OnCopy()
{
    return CanCopyCurrent() && CopyDocument(GetCurrentDocument());
}

bool tsProjectManager::OnDeleteDocument()
{
    return CanDeleteCurrent() && DeleteDocumentCommand(GetCurrentDocument());
}

bool tsProjectManager::OnRename()
{
    return CanRenameCurrent() && RenameDocument(GetCurrentDocument());
}

bool tsProjectManager::CanPasteDocument(tsDocument* parent, tsDocument* before) const
{
    return m_clipboardDocument && m_clipboardDocument->CanPaste(parent, before);
}

// Pastes a clone in the ordinary case, so the clipboard can be pasted again, but the clipboard
// document itself while documents are being moved.
tsDocument* tsProjectManager::PasteDocument(tsDocument* parent, tsDocument* before)
{
    if (!CanPasteDocument(parent, before))
        return nullptr;
    tsProject* project = parent->GetProject();
    tsDocument* document = m_clipboardDocument;
    if (!m_movingDocuments) {
        document = m_clipboardDocument->CloneTreeForPaste(project);
        if (!document)
            return nullptr;
        // Only the top of the cloned tree gets a new creation time here.
        document->SetCreated(wxDateTime::Now());
    }
    // Asked before Paste runs, so the choice below rests on the state in which the paste began.
    const bool recorded = tsProjectCommand::IsRecordingFor(project);
    if (!document->Paste(parent, before)) {
        // A failed recorded paste has been deleted with its command.
        return nullptr;
    }
    // The moved document now belongs to the tree. Left in the clipboard, it would be deleted by
    // the next ClearClipboardDocument.
    if (m_movingDocuments) {
        m_clipboardDocument = nullptr;
        m_clipboardProject = nullptr;
    }
    // Without a recorded command, the saving and the notice to the storage are done here, for the
    // pasted document and each of its descendants.
    if (!recorded) {
        document->SaveTree(tsSAVE_NO_PROMPT);
        std::vector<tsDocument*> documents;
        CollectDocumentTree(document, documents);
        for (tsDocument* each : documents)
            if (tsProjectStorage* storage = project->GetStorage())
                storage->MarkDocumentAdded(this, each->GetProject(), each);
    }
    OpenDocument(document, true, nullptr);
    return document;
}

bool tsProjectManager::CanPasteBefore() const
{
    tsDocument* current = GetCurrentDocument();
    return current && current->GetParent() && CanPasteDocument(current->GetParent(), current);
}

bool tsProjectManager::CanPasteAfter() const
{
    tsDocument* current = GetCurrentDocument();
    // After the last sibling GetNextSibling is null, which is the same position PasteDocumentInto
    // asks for.
    return current && current->GetParent() &&
           CanPasteDocument(current->GetParent(), current->GetNextSibling());
}

bool tsProjectManager::CanPasteInto() const
{
    tsDocument* current = GetCurrentDocument();
    return current && CanPasteDocument(current, nullptr);
}

tsDocument* tsProjectManager::PasteDocumentBefore()
{
    // The check also guarantees a current document with a parent, which the lines below use
    // without testing.
    if (!CanPasteBefore())
        return nullptr;
    tsDocument* current = GetCurrentDocument();
    return PasteDocument(current->GetParent(), current);
}

tsDocument* tsProjectManager::PasteDocumentAfter()
{
    if (!CanPasteAfter())
        return nullptr;
    tsDocument* current = GetCurrentDocument();
    return PasteDocument(current->GetParent(), current->GetNextSibling());
}

tsDocument* tsProjectManager::PasteDocumentInto()
{
    if (!CanPasteInto())
        return nullptr;
    return PasteDocument(GetCurrentDocument(), nullptr);
}

// Moves the documents under the target, either as one recorded command or directly by cutting and
// attaching. Unsuitable documents are skipped without making the call fail.
bool tsProjectManager::MoveDocuments(tsDocument* target, const std::vector<tsDocument*>& documents)
{
    tsProject* project = target ? target->GetProject() : nullptr;
    if (!project)
        return false;
    std::vector<tsDocument*> moving;
    // With target C inside B inside A, both A and B are dropped from the list, while a sibling D
    // of A in the same project stays. Documents of other projects are dropped too.
    for (tsDocument* document : documents) {
        // A document cannot go under itself or its own descendants.
        if (document && document != target && !target->IsSelfOrDescendantOf(document) &&
            document->GetProject() == project)
            moving.push_back(document);
    }
    if (tsProjectCommand::IsRecordingFor(project)) {
        // All moves go into one command, so they are undone together rather than one by one.
        auto* command = new tsProjectCommand(_("Move Documents"), false);
        for (tsDocument* document : moving) {
            if (document->IsModified())
                document->SaveTree(tsSAVE_NO_PROMPT);
            command->AddState(new tsProjectCommandState(tsSTATE_MOVE, project, document, target, nullptr));
        }
        return tsProjectCommand::Submit(project, command);
    }

    // While set, SetClipboardDocument skips the transfer preparation. Every way out below has to
    // reset it, or later copies would be treated as moves.
    m_movingDocuments = true;
    for (tsDocument* document : moving) {
        // A failed save ends the move at once; documents handled earlier in the loop stay under
        // the target.
        if (document->IsModified() && !document->SaveTree(tsSAVE_NO_PROMPT)) {
            m_movingDocuments = false;
            return false;
        }
        // Cut hands the document over through the clipboard, from where it is attached to the
        // target. The clipboard is then emptied so that it does not hold a document that is back
        // in the tree.
        document->Cut();
        if (m_clipboardDocument) {
            m_clipboardDocument->Attach(target, nullptr, project, 0);
            m_clipboardDocument = nullptr;
            m_clipboardProject = nullptr;
        }
    }
    m_movingDocuments = false;
    return true;
}

// Tests the current document as the target of a move, which is why MoveDocumentsUnder calls it
// before asking what to move.
bool tsProjectManager::CanMoveDocuments() const
{
    tsDocument* current = GetCurrentDocument();
    return current && current != m_rootDocument && !IsProjectRootNode(current) &&
           IsWritable(current->GetProject());
}

bool tsProjectManager::CanSortDocuments() const
{
    tsDocument* current = GetCurrentDocument();
    return current && current->AcceptsChildren() && GetCurrentProject();
}

bool tsProjectManager::SortDocuments(bool ascending)
{
    if (!CanSortDocuments())
        return false;
    tsDocument* current = GetCurrentDocument();
    // The current document may differ from the navigator's selection; it is opened first so that
    // the sorted children belong to the document in view.
    if (current != GetNavigatorSelection(0))
        OpenDocument(current, true, nullptr);
    return GetCurrentProject()->SortChildren(current, true, ascending);
}

// At the start of the tree, or with no current document, the container keeps what it shows and the
// result is false. ShowNextDocument does the same at the end.
bool tsProjectManager::ShowPreviousDocument(wxWindow* container)
{
    tsDocument* current = GetCurrentDocument();
    tsDocument* previous = current ? PreviousInTree(current, nullptr) : nullptr;
    if (!previous)
        return false;
    ShowDocumentInWindow(previous, container, true);
    return true;
}

bool tsProjectManager::ShowNextDocument(wxWindow* container)
{
    tsDocument* current = GetCurrentDocument();
    tsDocument* next = current ? NextInTree(current, nullptr) : nullptr;
    if (!next)
        return false;
    ShowDocumentInWindow(next, container, true);
    return true;
}
