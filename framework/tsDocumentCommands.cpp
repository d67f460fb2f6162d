// The document's side of the structural edits: whether cutting, copying, pasting and deleting
// are allowed, carrying them out (recorded as project commands while structural undo is on), the
// undoable title change and the context menu every document offers in the navigator.

#include "framework/tsDocument.h"
#include "framework/tsProject.h"
#include "framework/tsProjectCommand.h"
#include "framework/tsProjectManager.h"
#include "framework/tsProjectStorage.h"
#include "framework/tsRootDocument.h"
#include "framework/tsTitleChangeCommand.h"
#include "framework/tsView.h"

#include <wx/intl.h>
#include <wx/menu.h>

namespace {

// Derived classes are ordinary documents: only the exact classes are the tops of the trees.
bool IsTreeTopClass(const tsDocument* document)
{
    const wxClassInfo* info = document->GetClassInfo();
    return info == CLASSINFO(tsRootDocument) || info == CLASSINFO(tsProjectRootNode);
}

// A document without a project, or a project without storage, counts as not bound to the index.
bool SavesOnlyWithIndex(const tsProject* project)
{
    return project && project->GetStorage() && project->GetStorage()->SavesWithIndex();
}

bool UndoableStructureEdits()
{
    tsProjectManager* manager = tsProjectManager::Get();
    return manager && manager->GetUndoableStructureEdits();
}

wxString DocumentWord()
{
    tsProjectManager* manager = tsProjectManager::Get();
    return manager ? manager->GetTypeName(8, true) : wxString(_("Document"));
}

// Clears the project pointer through the whole subtree, so that no node of a clipboard copy still
// refers to the project it was copied from.
void ClearTreeProject(tsDocument* document)
{
    document->SetProject(nullptr);
    for (tsDocument* child : document->GetChildren())
        ClearTreeProject(child);
}

} // namespace

tsTitleChangeCommand::tsTitleChangeCommand(tsDocument* document, const wxString& title)
    : wxCommand(true, _("Title")), m_otherTitle(title), m_document(document)
{
}

bool tsTitleChangeCommand::Do()
{
    return Swap();
}

bool tsTitleChangeCommand::Undo()
{
    return Swap();
}

// Do and Undo are the same exchange. Renaming "A" to "B" starts with "B" in m_otherTitle; Do sets
// the title to "B" and keeps "A", Undo sets "A" and keeps "B", and a redo repeats the first step.
// If the titles are already equal, nothing is touched or marked modified.
bool tsTitleChangeCommand::Swap()
{
    // Reports success because wxCommandProcessor does not step past a command whose Undo fails,
    // which would block the older entries.
    if (!m_document)
        return true;
    // Read before Rename, which may store a filtered form of the title. The next swap reads the
    // title as it was really stored.
    const wxString current = m_document->GetTitle();
    if (current != m_otherTitle) {
        m_document->Rename(m_otherTitle);
        m_otherTitle = current;
        m_document->SetModified(true);
    }
    return true;
}

bool tsDocument::CanCut() const
{
    return CanCopy() && !(m_project && m_project->IsReadOnly());
}

// Refuses the tops of the trees, locked documents and projects that save only with their index.
// CanCut builds on this, so a new condition here restricts cutting as well.
bool tsDocument::CanCopy() const
{
    return !IsTreeTopClass(this) && !m_locked && !SavesOnlyWithIndex(m_project);
}

// Here this is the document to be pasted, parent its new parent and before the sibling it goes in
// front of; a null before names no sibling.
bool tsDocument::CanPaste(tsDocument* parent, tsDocument* before) const
{
    // Pasting a document under itself or one of its descendants would close the tree into a loop.
    if (!parent || parent->IsSelfOrDescendantOf(this))
        return false;
    if (before && IsTreeTopClass(before))
        return false;
    // The parent must belong to a project, which also lets the next check use GetProject() without
    // a null test.
    if (parent->GetClassInfo() == CLASSINFO(tsRootDocument) || !parent->GetProject())
        return false;
    // Nothing may be pasted into a project that cannot be changed.
    if (parent->GetProject()->IsReadOnly())
        return false;
    // These last two checks concern the project the pasted document still belongs to. A copy made
    // by CopyToClipboard has none and passes both.
    if (m_project && SavesOnlyWithIndex(m_project))
        return false;
    return !m_project || !m_project->IsReadOnly();
}

bool tsDocument::CopyToClipboard()
{
    tsProjectManager* manager = tsProjectManager::Get();
    if (!manager)
        return false;
    // The old clipboard document goes before cloning starts, so a failed clone does not bring it
    // back.
    manager->ClearClipboardDocument();
    tsDocument* copy = CloneTreeForPaste(m_project);
    if (!copy)
        return false;
    ClearTreeProject(copy);
    // The source project is passed separately because the copy's own pointers to it have just been
    // cleared.
    manager->SetClipboardDocument(copy, m_project);
    return true;
}

bool tsDocument::Cut()
{
    tsProjectManager* manager = tsProjectManager::Get();
    if (!manager)
        return false;
    // Unless documents are being moved, a cut is a copy followed by a delete, and the delete runs
    // only if the copy succeeded. When moving, the document itself goes to the clipboard, without
    // a clone.
    if (!manager->IsMovingDocuments())
        return CopyToClipboard() && DeleteWithUndo();

    // The old place is noted before Detach, since the fallback below needs it. Cutting B from A,
    // B, C notes C as next, so B can be put back in front of C.
    tsProject* project = m_project;
    tsDocument* parent = m_parent;
    tsDocument* next = GetNextSibling();
    if (project)
        project->SetModified(true, false);
    manager->ClearClipboardDocument();
    manager->SetClipboardDocument(this);
    if (Detach(1))
        return true;
    // A view that refused to close keeps the document where it was.
    manager->SetClipboardDocument(nullptr);
    // Reattaches only if Detach had already taken the document from its parent; otherwise it is
    // still in place.
    if (parent && !m_parent)
        Attach(parent, next, project, 0);
    return false;
}

// While recording is on for the project, the deletion is wrapped in a command that can be undone.
// Otherwise the project is marked modified and the document deleted directly.
bool tsDocument::DeleteWithUndo()
{
    tsProject* project = m_project;
    if (tsProjectCommand::IsRecordingFor(project)) {
        auto* state = new tsProjectCommandState(tsSTATE_DELETE, project, this);
        return tsProjectCommand::Submit(project, new tsProjectCommand(_("Delete Document"), state, false));
    }
    if (project)
        project->SetModified(true, false);
    return DeleteDocument(3);
}

bool tsDocument::Paste(tsDocument* parent, tsDocument* before)
{
    tsProject* project = parent ? parent->GetProject() : nullptr;
    // Without recording, this document itself is attached under the parent and selected in the
    // navigator. With recording, the command gets the parent and sibling in its state instead, and
    // the document is opened only once the command was accepted.
    if (!tsProjectCommand::IsRecordingFor(project)) {
        if (project)
            project->SetAllModified(true, false);
        Attach(parent, before, project, 0);
        if (tsProjectManager* manager = tsProjectManager::Get())
            manager->SelectInNavigator(this);
        return true;
    }
    auto* state = new tsProjectCommandState(tsSTATE_ADD, project, this, parent, before);
    if (!tsProjectCommand::Submit(project, new tsProjectCommand(_("Paste Document"), state, false)))
        return false;
    if (tsProjectManager* manager = tsProjectManager::Get())
        manager->OpenDocument(this, true, nullptr);
    return true;
}

// Goes through Submit, tsTitleChangeCommand::Do and Swap to reach Rename; the processor owns the
// command from then on. With no command processor the title changes directly and cannot be undone.
bool tsDocument::RenameWithUndo(const wxString& title)
{
    wxCommandProcessor* processor = GetCommandProcessor();
    if (!processor)
        return Rename(title);
    processor->Submit(new tsTitleChangeCommand(this, title), true);
    return true;
}

bool tsDocument::Rename(const wxString& title)
{
    if (title == GetTitle())
        return true;
    tsProjectManager* manager = tsProjectManager::Get();
    const wxString filtered = manager ? manager->FilterTitle(title) : title;
    // The file is renamed while the document still has its old title, and only if the title
    // follows the file name and a view exists.
    if (TitleFollowsFilename() && m_view && m_project && m_project->GetStorage())
        m_project->GetStorage()->RenameDocumentFile(m_view, filtered);
    // The first test compared the raw title. Filtering can turn a different input back into the
    // current title, and then there is nothing to set.
    if (filtered != GetTitle())
        SetTitle(filtered, true);
    if (m_project)
        m_project->SetAllModified(true, false);
    RefreshListings();
    if (m_view) {
        m_view->UpdateHeader();
        m_view->UpdateFrameTitles();
    } else if (manager) {
        // A document without a view cannot refresh the frame titles itself, so the view of the
        // navigator's selected document does it.
        tsDocument* selected = manager->GetNavigatorSelection(0);
        if (selected && selected->GetView())
            selected->GetView()->UpdateFrameTitles();
    }
    return true;
}

// Builds a new menu on each call and keeps no pointer to it, so the caller has to dispose of it.
// No entry is enabled or disabled here.
wxMenu* tsDocument::CreateContextMenu()
{
    auto* menu = new wxMenu;
    const wxString word = DocumentWord();
    // Documents saved only with their index get this short menu, without cutting, pasting,
    // deleting or moving.
    if (SavesOnlyWithIndex(m_project)) {
        menu->Append(806, _("C&opy"));
        menu->AppendSeparator();
        menu->Append(808, _("&Rename..."));
        menu->AppendSeparator();
        menu->Append(625, _("&Properties..."));
        return menu;
    }

    const bool closable = IsProjectRootNode();
    // These lambdas keep labels and ids the same in both layouts below, which differ in order, in
    // separators and in Undo and Redo. An entry added to one layout directly will be missing from
    // the other.
    auto appendPastes = [&]() {
        menu->Append(800, _("Paste &Before This ") + word);
        menu->Append(801, _("Paste &After This ") + word);
        menu->Append(802, _("Paste As &Child of This ") + word);
    };
    auto appendEdits = [&]() {
        menu->Append(806, _("C&opy"));
        menu->Append(805, _("Cu&t"));
        menu->Append(807, _("&Delete"));
    };
    auto appendSortAndClose = [&]() {
        menu->Append(816, _("&Sort"));
        if (closable)
            menu->Append(809, _("&Close"));
    };
    const wxString moveLabel = _("&Move Under This") + wxT(" ") + word + wxT("...");

    menu->Append(700, _("&New") + wxT(" ") + word + wxT("..."));
    menu->AppendSeparator();
    if (UndoableStructureEdits()) {
        menu->Append(713, _("&Undo"));
        menu->Append(714, _("&Redo"));
        menu->AppendSeparator();
        appendEdits();
        menu->AppendSeparator();
        appendPastes();
        menu->AppendSeparator();
        menu->Append(820, moveLabel);
        menu->AppendSeparator();
        appendSortAndClose();
        menu->AppendSeparator();
        menu->Append(808, _("&Rename..."));
        menu->Append(625, _("&Properties..."));
    } else {
        appendPastes();
        menu->Append(820, moveLabel);
        menu->AppendSeparator();
        appendEdits();
        menu->AppendSeparator();
        appendSortAndClose();
        menu->AppendSeparator();
        menu->Append(808, _("&Rename..."));
        menu->AppendSeparator();
        menu->Append(625, _("&Properties..."));
    }
    return menu;
}
