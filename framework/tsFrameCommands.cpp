// The framework's own commands, reached last in a frame's routing: whatever a view, a tool page or a
// module handles first replaces what is done here. Each command hands over to the project manager,
// the active container window or the current project.

#include "framework/tsFrame.h"

#include "framework/tsContainerWindow.h"
#include "framework/tsDocument.h"
#include "framework/tsMultiDocumentContainerWindow.h"
#include "framework/tsProject.h"
#include "framework/tsProjectManager.h"
#include "framework/tsRootDocument.h"
#include "framework/tsTreeCtrl.h"
#include "framework/tsView.h"

#include <wx/app.h>
#include <wx/aui/auibook.h>
#include <wx/cmdproc.h>
#include <wx/menu.h>

#include <memory>

namespace {

// A null manager gives a null project, so callers test a single pointer for both.
tsProject* CurrentProject(tsProjectManager* manager)
{
    return manager ? manager->GetCurrentProject() : nullptr;
}

// Null when any link of the chain from manager to project to processor is missing. The undo and
// redo commands for project properties and the updates of their menu items all come here, so a
// missing link makes the command do nothing and greys the item.
wxCommandProcessor* CurrentProcessor(tsProjectManager* manager)
{
    tsProject* project = CurrentProject(manager);
    return project ? project->GetCommandProcessor() : nullptr;
}

// Framework commands whose menu items stay as they are: the command works whatever the state.
bool IsAlwaysEnabled(int id)
{
    // OnUpdateFrameworkCommand returns as soon as this function says true, so a case for one of
    // these ids in its switch would never be reached.
    switch (id) {
    case wxID_OPEN:
    case tsID_OPEN_ADDITIONAL_PROJECT:
    case wxID_NEW:
    case tsID_CLOSE_FRAME:
    case wxID_EXIT:
    case wxID_PRINT_SETUP:
        return true;
    default:
        return false;
    }
}

} // namespace

// Goes through the handler's own GetActiveContainer, which falls back to the main container when
// no tab is selected, so the view found may belong to a container that is not shown.
tsView* tsFrameEventHandler::GetActiveView() const
{
    tsContainerWindow* container = GetActiveContainer();
    return container ? container->GetView() : nullptr;
}

// The manager's override wins over the active view. DeleteWithConfirmation and the update of
// tsID_DELETE_DOCUMENT both ask here and so judge the same document.
tsDocument* tsFrameEventHandler::GetContextOrViewDocument() const
{
    tsProjectManager* manager = tsProjectManager::Get();
    if (tsDocument* context = manager ? manager->GetDocumentOverride() : nullptr)
        return context;
    tsView* view = GetActiveView();
    return view ? view->GetDocument() : nullptr;
}

// The permission is checked before the question is put, so nobody is asked to confirm a removal
// that is not allowed. It is checked here as well as in the menu update, so the command does not
// rely on the state of its item.
void tsFrameEventHandler::DeleteWithConfirmation()
{
    tsProjectManager* manager = tsProjectManager::Get();
    tsDocument* document = GetContextOrViewDocument();
    if (!manager || !document || !manager->CanDeleteDocument(document))
        return;
    if (manager->ConfirmDocumentRemoval(document))
        manager->DeleteDocument(document);
}

// Takes the active view's document and disregards the manager's override, unlike
// DeleteWithConfirmation. The order is the same: permission, question, action.
void tsFrameEventHandler::CutWithConfirmation()
{
    tsProjectManager* manager = tsProjectManager::Get();
    tsView* view = GetActiveView();
    tsDocument* document = view ? view->GetDocument() : nullptr;
    if (!manager || !document || !manager->CanCutDocument(document))
        return;
    if (manager->ConfirmDocumentRemoval(document))
        manager->CutDocument(document);
}

namespace {

// Where the clipboard's document goes: into the navigator selection when it may, else in front of it.
bool FindPasteTarget(tsProjectManager* manager, tsDocument*& parent, tsDocument*& before)
{
    tsDocument* document = manager ? manager->GetNavigatorSelection(2) : nullptr;
    // A null manager has already made document null, so this test covers both and the calls on
    // manager below need none of their own.
    if (!document || !manager->GetClipboardDocument())
        return false;
    // With B selected under P, the pair (B, null) is tried first and puts the clipboard's document
    // into B; if that is refused, (P, B) is tried and puts it under P in front of B. Where both
    // are allowed, the place inside the selection wins. The two output pointers are written only
    // on success.
    if (manager->CanPasteDocument(document, nullptr)) {
        parent = document;
        before = nullptr;
        return true;
    }
    // A selection without a parent has no place in front of it, so the second try is left out and
    // the search fails.
    if (document->GetParent() && manager->CanPasteDocument(document->GetParent(), document)) {
        parent = document->GetParent();
        before = document;
        return true;
    }
    return false;
}

} // namespace

void tsFrameEventHandler::PasteIntoSelection()
{
    tsProjectManager* manager = tsProjectManager::Get();
    tsDocument* parent = nullptr;
    tsDocument* before = nullptr;
    // Success also means that manager is not null, since the search fails without one.
    if (FindPasteTarget(manager, parent, before))
        manager->PasteDocument(parent, before);
}

// Runs the same search as PasteIntoSelection and drops the target it finds, so the Paste item is
// enabled just when the command would find a place.
bool tsFrameEventHandler::CanPasteIntoSelection() const
{
    tsDocument* parent = nullptr;
    tsDocument* before = nullptr;
    return FindPasteTarget(tsProjectManager::Get(), parent, before);
}

// CanUndockView is asked for both directions, docking as well as undocking, and UpdateToggleDock
// asks it too. The state is read from the view, but the manager is told the document.
void tsFrameEventHandler::ToggleDock()
{
    tsProjectManager* manager = tsProjectManager::Get();
    tsView* view = GetActiveView();
    tsDocument* document = view ? view->GetDocument() : nullptr;
    if (!manager || !document || !manager->CanUndockView(view))
        return;
    if (view->IsDocked())
        manager->UndockDocument(document);
    else
        manager->DockDocument(document);
}

void tsFrameEventHandler::UpdateToggleDock(wxUpdateUIEvent& event) const
{
    tsProjectManager* manager = tsProjectManager::Get();
    tsView* view = GetActiveView();
    event.Enable(manager && view && manager->CanUndockView(view));
    // The label names what the command would do next, so a docked view reads Undock. Both labels
    // carry the same key after the tab character, which wxWidgets takes as the accelerator, so the
    // key survives the change of label. Without a view the label stays as it was last set.
    if (view)
        event.SetText(view->IsDocked() ? _("Undoc&k\tShift+Ctrl+Enter") : _("Doc&k\tShift+Ctrl+Enter"));
}

void tsFrameEventHandler::ShowDocumentProperties()
{
    tsProjectManager* manager = tsProjectManager::Get();
    // The manager's current document is used and not the active view's, so it may have no view
    // yet.
    tsDocument* document = manager ? manager->GetCurrentDocument() : nullptr;
    if (!document || !document->HasPropertiesDialog())
        return;
    // The dialog is shown by the view, so a document without one is opened first.
    if (!document->GetView())
        manager->OpenDocument(document, true, nullptr);
    // Fetched again because opening may have created the view, and tested because the document may
    // still have none.
    if (tsView* view = document->GetView())
        view->ShowProperties(m_frame);
}

void tsFrameEventHandler::ShowSortMenu()
{
    if (!m_frame)
        return;
    // PopupMenu does not take the menu over and returns once the menu has closed, so the menu can
    // be owned here and freed on leaving.
    auto menu = std::make_unique<wxMenu>();
    menu->Append(tsID_SORT_NORMAL, _("Normal"));
    menu->Append(tsID_SORT_REVERSE, _("Reverse"));
    // The choice comes back to the frame as a command of its own, tsID_SORT_NORMAL or
    // tsID_SORT_REVERSE, and takes the whole route through view and modules before
    // OnFrameworkCommand sorts. Its id differs from tsID_SORT, so the guard against routing the
    // same pair twice does not stop it.
    m_frame->PopupMenu(menu.get());
}

void tsFrameEventHandler::OnFileHistory(wxCommandEvent& event)
{
    tsProjectManager* manager = tsProjectManager::Get();
    if (!manager)
        return;
    wxFileHistory& history = manager->GetFileHistory();
    // The position in the list is the distance of the command's id from the history's base id:
    // with wxID_FILE1 as the base, wxID_FILE3 gives 2, the third entry.
    const int index = event.GetId() - history.GetBaseId();
    // The event table lets nine ids through whatever the length of the history. With two entries,
    // index 2 is not below the count and the command is dropped; an id below the base gives a
    // negative index and is dropped too. The cast keeps the comparison signed.
    if (index < 0 || index >= static_cast<int>(history.GetCount()))
        return;
    manager->OpenProject(history.GetHistoryFile(static_cast<size_t>(index)), true, false);
}

// The id alone selects the action. In wxWidgets an event counts as handled unless Skip is called,
// so a case whose conditions fail still ends the routing here, and the frame's own table does not
// see the command. A new command needs an entry in the event table and a case here; its menu item
// needs an update entry and either a case in OnUpdateFrameworkCommand or a place in
// IsAlwaysEnabled.
void tsFrameEventHandler::OnFrameworkCommand(wxCommandEvent& event)
{
    tsProjectManager* manager = tsProjectManager::Get();
    if (!manager) {
        // Skipping lets the command travel on: ProcessOwnAndFrameEvent then offers it to the
        // frame's own table.
        event.Skip();
        return;
    }
    // May be null. Most cases hand it to the manager as it is; tsID_CLOSE_DOCUMENT, which calls it
    // directly, tests it first.
    tsMultiDocumentContainerWindow* containerWindow = GetActiveContainerWindow();
    switch (event.GetId()) {
    case wxID_OPEN:
        manager->OpenProjectWithDialog(true);
        break;
    case tsID_OPEN_ADDITIONAL_PROJECT:
        manager->OpenProjectWithDialog(false);
        break;
    case wxID_NEW:
        manager->NewProjectWithDialog(false);
        break;
    case wxID_SAVEAS:
        manager->SaveCurrentProjectAs();
        break;
    case wxID_CLOSE:
        // In a frame that is not the main one this closes the frame; in the main frame, or when
        // the handler has no frame, it closes the current project. Close(false) sends a close
        // event that can be vetoed, so tsFrame::OnCloseWindow and CloseFrame still decide.
        if (m_frame && !m_frame->IsMainFrame())
            m_frame->Close(false);
        else
            manager->CloseCurrentProject();
        break;
    case tsID_CLOSE_ALL_PROJECTS:
        manager->CloseAllProjects();
        break;
    case tsID_CLOSE_FRAME:
        // In the main frame this leads to the long path of CloseFrame, where the modules are asked
        // and all projects are closed before the frame goes.
        if (m_frame)
            m_frame->Close(false);
        break;
    case wxID_EXIT:
        // Leaving goes through the top window's close event and not straight out of the main loop,
        // so whatever vetoes the close also stops the exit. The top window is taken whichever
        // frame the command came from.
        if (wxWindow* top = wxTheApp ? wxTheApp->GetTopWindow() : nullptr)
            top->Close(false);
        break;
    case wxID_PRINT:
        manager->Print();
        break;
    case wxID_PREVIEW:
        manager->PrintPreview();
        break;
    case wxID_PRINT_SETUP:
        manager->PageSetup();
        break;
    case tsID_UNDO_PROJECT_PROPERTIES:
        // CanUndo is asked here too, so a command that arrives with nothing to undo has no effect.
        // The steps undone are those of the current project's processor; wxID_UNDO is a different
        // command, which this handler only greys.
        if (wxCommandProcessor* processor = CurrentProcessor(manager); processor && processor->CanUndo())
            processor->Undo();
        break;
    case tsID_REDO_PROJECT_PROPERTIES:
        if (wxCommandProcessor* processor = CurrentProcessor(manager); processor && processor->CanRedo())
            processor->Redo();
        break;
    case tsID_PROJECT_PROPERTIES:
        manager->ShowProjectInfo();
        break;
    case tsID_EXPLORE_PROJECT_FOLDER:
        manager->ShowProjectFolder();
        break;
    case tsID_PROJECT_CLEANUP:
        if (tsProject* project = CurrentProject(manager))
            project->CleanUp(m_frame);
        break;
    case tsID_FIRST_FOUND:
        manager->ShowFirstSearchResult();
        break;
    case tsID_LAST_FOUND:
        manager->ShowLastSearchResult();
        break;
    case tsID_PREVIOUS_FOUND:
        manager->ShowPreviousSearchResult();
        break;
    case tsID_NEXT_FOUND:
        manager->ShowNextSearchResult();
        break;
    case tsID_NEW_DOCUMENT: {
        // The new document goes into the project of the selection, which need not be the current
        // project. Without a selection that belongs to a project nothing happens.
        tsDocument* selection = manager->GetNavigatorSelection(2);
        if (selection && selection->GetProject())
            manager->NewDocumentWithDialog(m_frame, containerWindow, selection->GetProject(), true);
        break;
    }
    case tsID_PREVIOUS_DOCUMENT:
        manager->ShowPreviousDocument(containerWindow);
        break;
    // The result is ignored here; tsFrame::ContinueFind makes the same call and uses it to tell
    // whether the search can go on.
    case tsID_NEXT_DOCUMENT:
        manager->ShowNextDocument(containerWindow);
        break;
    case tsID_DELETE_DOCUMENT:
        DeleteWithConfirmation();
        break;
    case tsID_EDIT_TITLE:
        if (tsView* view = GetActiveView())
            view->BeginTitleEdit();
        break;
    case tsID_PASTE_NEW_DOCUMENT:
        manager->AddTemplateDocument(containerWindow);
        break;
    case tsID_TOGGLE_DOCK:
        ToggleDock();
        break;
    case tsID_VIEW_PROPERTIES:
        if (manager->CanShowViewProperties())
            manager->ShowViewProperties(m_frame);
        break;
    case tsID_CLOSE_DOCUMENT: {
        // The window is asked directly, without the fallback to the main container that
        // GetActiveView has: when the window names no active container, nothing is closed. The
        // view can also refuse through CanClose.
        tsContainerWindow* container = containerWindow ? containerWindow->GetActiveContainer() : nullptr;
        tsView* view = container ? container->GetView() : nullptr;
        if (view && view->CanClose() && view->GetDocument())
            manager->CloseDocumentView(view->GetDocument(), containerWindow, 6);
        break;
    }
    case tsID_TOGGLE_UNDOCKING:
        manager->SetMultiDocumentMode(!manager->GetMultiDocumentMode());
        break;
    case tsID_PASTE_BEFORE:
        manager->PasteDocumentBefore();
        break;
    case tsID_PASTE_AFTER:
        manager->PasteDocumentAfter();
        break;
    case tsID_PASTE_AS_CHILD:
        manager->PasteDocumentInto();
        break;
    case tsID_MOVE_UNDER:
        manager->MoveDocumentsUnder();
        break;
    case tsID_DOCUMENT_RESERVED1:
        manager->OnReservedCommandA();
        break;
    case tsID_DOCUMENT_RESERVED2:
        manager->OnReservedCommandB();
        break;
    case tsID_CUT_DOCUMENT:
        manager->OnCut();
        break;
    case tsID_COPY_DOCUMENT:
        manager->OnCopy();
        break;
    // This id is not in the enum of tsFrame.h but comes with the navigator's tree. It must stay
    // between tsID_PASTE_BEFORE and tsID_CLOSE_SELECTED_PROJECT, because the event table delivers
    // it by that range alone.
    case tsID_DELETE_SELECTED_DOCUMENT:
        manager->OnDeleteDocument();
        break;
    case tsID_RENAME_DOCUMENT:
        manager->OnRename();
        break;
    case tsID_CLOSE_SELECTED_PROJECT:
        manager->CloseProjectOfCurrentDocument();
        break;
    case tsID_DOCUMENT_PROPERTIES:
        ShowDocumentProperties();
        break;
    case tsID_SORT:
        ShowSortMenu();
        break;
    case tsID_SORT_NORMAL:
        manager->SortDocuments(true);
        break;
    case tsID_SORT_REVERSE:
        manager->SortDocuments(false);
        break;
    // The routing offers the standard clipboard commands to the focused window, the view and the
    // modules first, so a text control with the focus can work on its text. What they leave is
    // applied to whole documents here.
    case wxID_CUT:
        CutWithConfirmation();
        break;
    case wxID_COPY: {
        tsView* view = GetActiveView();
        tsDocument* document = view ? view->GetDocument() : nullptr;
        // Copying removes nothing, so unlike cutting it asks for no confirmation.
        if (document && manager->CanCopyDocument(document))
            manager->CopyDocument(document);
        break;
    }
    case wxID_PASTE:
        PasteIntoSelection();
        break;
    default:
        // Reached when an id has an entry in the event table, perhaps through a range, but no case
        // above; the command then travels on as unhandled.
        event.Skip();
        break;
    }
}

// wxWidgets sends update events over and over, in idle time or when a menu opens, so a case here
// should be cheap and have no side effects.
void tsFrameEventHandler::OnUpdateFrameworkCommand(wxUpdateUIEvent& event)
{
    const int id = event.GetId();
    // Answered before the manager is looked for, so these items stay enabled even without one.
    if (IsAlwaysEnabled(id)) {
        event.Enable(true);
        return;
    }
    tsProjectManager* manager = tsProjectManager::Get();
    if (!manager) {
        event.Enable(false);
        return;
    }
    tsProject* project = CurrentProject(manager);
    tsView* view = GetActiveView();
    tsDocument* viewDocument = view ? view->GetDocument() : nullptr;
    // The document picked in the navigator; it need not be the one in the active view, which is
    // viewDocument. The cases below differ in which of the two they judge.
    tsDocument* selection = manager->GetNavigatorSelection(2);
    tsMultiDocumentContainerWindow* containerWindow = GetActiveContainerWindow();
    switch (id) {
    // The application's module carries Save out; whichever road leads there, the item is greyed
    // while the current project has nothing to save.
    case wxID_SAVE:
        event.Enable(project && project->IsModified());
        break;
    case wxID_SAVEAS:
    case tsID_EXPLORE_PROJECT_FOLDER:
    case tsID_PROJECT_CLEANUP:
        event.Enable(project != nullptr);
        break;
    case wxID_CLOSE:
    case tsID_CLOSE_ALL_PROJECTS:
        // The list of open projects counts here, not whether one of them is current.
        event.Enable(!manager->GetProjects().empty());
        break;
    case wxID_PRINT:
    case wxID_PREVIEW:
        event.Enable(manager->CanPrint());
        break;
    // A view or module that handles these first decides.
    case wxID_UNDO:
    // Undo and Redo have update entries in the event table but no command entries, so they are
    // greyed whenever the update gets this far.
    case wxID_REDO:
    case tsID_DOCUMENT_RESERVED1:
    case tsID_DOCUMENT_RESERVED2:
        event.Enable(false);
        break;
    case tsID_UNDO_PROJECT_PROPERTIES: {
        wxCommandProcessor* processor = CurrentProcessor(manager);
        event.Enable(processor && processor->CanUndo());
        break;
    }
    case tsID_REDO_PROJECT_PROPERTIES: {
        wxCommandProcessor* processor = CurrentProcessor(manager);
        event.Enable(processor && processor->CanRedo());
        break;
    }
    case tsID_PROJECT_PROPERTIES:
        // Here and in the search cases below the manager receives the event itself; nothing is
        // returned to this switch, so no Enable call follows.
        manager->CanShowProjectInfo(event);
        break;
    case tsID_SEARCH:
        manager->CanSearch(event);
        break;
    case tsID_FIRST_FOUND:
        manager->CanShowFirstSearchResult(event);
        break;
    case tsID_LAST_FOUND:
        manager->CanShowLastSearchResult(event);
        break;
    case tsID_PREVIOUS_FOUND:
        manager->HasPreviousSearchResult(event);
        break;
    case tsID_NEXT_FOUND:
        manager->HasNextSearchResult(event);
        break;
    case tsID_NEW_DOCUMENT:
        event.Enable(manager->CanAddDocument());
        break;
    case tsID_PREVIOUS_DOCUMENT:
    case tsID_NEXT_DOCUMENT: {
        // A handler without a frame counts as the main one. In any other frame neighbour stays
        // null and both items are greyed, whatever the tree holds.
        const bool mainFrame = !m_frame || m_frame->IsMainFrame();
        tsDocument* neighbour = nullptr;
        if (mainFrame && viewDocument)
            neighbour = id == tsID_PREVIOUS_DOCUMENT ? manager->PreviousInTree(viewDocument, nullptr)
                                                     : manager->NextInTree(viewDocument, nullptr);
        event.Enable(neighbour != nullptr);
        break;
    }
    case tsID_DELETE_DOCUMENT: {
        // The same target and the same permission as in DeleteWithConfirmation, including the
        // context menu's document.
        tsDocument* target = GetContextOrViewDocument();
        event.Enable(target && manager->CanDeleteDocument(target));
        break;
    }
    case tsID_EDIT_TITLE:
        // A document without a project passes the read-only test, since there is no project to
        // forbid the change. The last test looks at the lowest bit of the title mode alone: modes
        // 0 and 2 allow editing, 1 and 3 do not.
        event.Enable(viewDocument &&
                     !(viewDocument->GetProject() && viewDocument->GetProject()->IsReadOnly()) &&
                     !viewDocument->IsKindOf(CLASSINFO(tsRootDocument)) && !viewDocument->IsLocked() &&
                     !(viewDocument->GetTitleMode() & 1));
        break;
    case tsID_PASTE_NEW_DOCUMENT:
        event.Enable(manager->CanAddTemplateDocument());
        break;
    case tsID_TOGGLE_DOCK:
        // Sets the item's label as well as its enabled state.
        UpdateToggleDock(event);
        break;
    case tsID_VIEW_PROPERTIES:
        event.Enable(manager->CanShowViewProperties());
        break;
    case tsID_CLOSE_DOCUMENT: {
        tsContainerWindow* container = containerWindow ? containerWindow->GetActiveContainer() : nullptr;
        // A container with a view is not enough: the window must also be in its tabbed form and
        // the navigator must have a selection.
        event.Enable(container && container->GetView() && containerWindow->IsTabbed() && selection);
        break;
    }
    case tsID_TOGGLE_UNDOCKING:
        event.Enable(true);
        // The check mark shows the mode that the command would flip.
        event.Check(manager->GetMultiDocumentMode());
        break;
    case tsID_PASTE_BEFORE:
        event.Enable(manager->CanPasteBefore());
        break;
    case tsID_PASTE_AFTER:
        event.Enable(manager->CanPasteAfter());
        break;
    case tsID_PASTE_AS_CHILD:
        event.Enable(manager->CanPasteInto());
        break;
    case tsID_MOVE_UNDER:
        event.Enable(manager->CanMoveDocuments());
        break;
    case tsID_CUT_DOCUMENT:
        event.Enable(manager->CanCutCurrent());
        break;
    case tsID_COPY_DOCUMENT:
        event.Enable(manager->CanCopyCurrent());
        break;
    case tsID_DELETE_SELECTED_DOCUMENT:
        event.Enable(manager->CanDeleteCurrent());
        break;
    case tsID_RENAME_DOCUMENT:
        event.Enable(manager->CanRenameCurrent());
        break;
    case tsID_DOCUMENT_PROPERTIES: {
        // The same document and the same test as in ShowDocumentProperties, so the item is greyed
        // where the command would return at once.
        tsDocument* document = manager->GetCurrentDocument();
        event.Enable(document && document->HasPropertiesDialog());
        break;
    }
    case tsID_SORT:
    case tsID_SORT_NORMAL:
    case tsID_SORT_REVERSE:
        // The command that opens the sort menu and the two choices in it share one condition, so
        // they are enabled and greyed together.
        event.Enable(manager->CanSortDocuments());
        break;
    case wxID_CUT:
        event.Enable(manager->CanCutDocument(selection));
        break;
    case wxID_COPY:
        event.Enable(manager->CanCopyDocument(selection));
        break;
    case wxID_PASTE:
        event.Enable(CanPasteIntoSelection());
        break;
    default:
        // Without Skip the event would count as answered here, and handlers further along could no
        // longer set the item's state.
        event.Skip();
        break;
    }
}

// clang-format off
wxBEGIN_EVENT_TABLE(tsFrameEventHandler, wxEvtHandler)
    EVT_MENU(wxID_OPEN, tsFrameEventHandler::OnFrameworkCommand)
    EVT_UPDATE_UI(wxID_OPEN, tsFrameEventHandler::OnUpdateFrameworkCommand)
    EVT_MENU(tsID_OPEN_ADDITIONAL_PROJECT, tsFrameEventHandler::OnFrameworkCommand)
    EVT_UPDATE_UI(tsID_OPEN_ADDITIONAL_PROJECT, tsFrameEventHandler::OnUpdateFrameworkCommand)
    EVT_MENU_RANGE(wxID_FILE1, wxID_FILE9, tsFrameEventHandler::OnFileHistory)
    EVT_MENU(wxID_NEW, tsFrameEventHandler::OnFrameworkCommand)
    EVT_UPDATE_UI(wxID_NEW, tsFrameEventHandler::OnUpdateFrameworkCommand)
    EVT_UPDATE_UI(wxID_SAVE, tsFrameEventHandler::OnUpdateFrameworkCommand)
    EVT_MENU(wxID_SAVEAS, tsFrameEventHandler::OnFrameworkCommand)
    EVT_UPDATE_UI(wxID_SAVEAS, tsFrameEventHandler::OnUpdateFrameworkCommand)
    EVT_MENU(wxID_CLOSE, tsFrameEventHandler::OnFrameworkCommand)
    EVT_UPDATE_UI(wxID_CLOSE, tsFrameEventHandler::OnUpdateFrameworkCommand)
    EVT_MENU(tsID_CLOSE_ALL_PROJECTS, tsFrameEventHandler::OnFrameworkCommand)
    EVT_UPDATE_UI(tsID_CLOSE_ALL_PROJECTS, tsFrameEventHandler::OnUpdateFrameworkCommand)
    EVT_MENU(tsID_CLOSE_FRAME, tsFrameEventHandler::OnFrameworkCommand)
    EVT_UPDATE_UI(tsID_CLOSE_FRAME, tsFrameEventHandler::OnUpdateFrameworkCommand)
    EVT_MENU(wxID_EXIT, tsFrameEventHandler::OnFrameworkCommand)
    EVT_UPDATE_UI(wxID_EXIT, tsFrameEventHandler::OnUpdateFrameworkCommand)
    EVT_MENU(wxID_PRINT, tsFrameEventHandler::OnFrameworkCommand)
    EVT_UPDATE_UI(wxID_PRINT, tsFrameEventHandler::OnUpdateFrameworkCommand)
    EVT_MENU(wxID_PREVIEW, tsFrameEventHandler::OnFrameworkCommand)
    EVT_UPDATE_UI(wxID_PREVIEW, tsFrameEventHandler::OnUpdateFrameworkCommand)
    EVT_MENU(wxID_PRINT_SETUP, tsFrameEventHandler::OnFrameworkCommand)
    EVT_UPDATE_UI(wxID_PRINT_SETUP, tsFrameEventHandler::OnUpdateFrameworkCommand)
    EVT_UPDATE_UI(wxID_UNDO, tsFrameEventHandler::OnUpdateFrameworkCommand)
    EVT_UPDATE_UI(wxID_REDO, tsFrameEventHandler::OnUpdateFrameworkCommand)
    EVT_MENU(tsID_UNDO_PROJECT_PROPERTIES, tsFrameEventHandler::OnFrameworkCommand)
    EVT_UPDATE_UI(tsID_UNDO_PROJECT_PROPERTIES, tsFrameEventHandler::OnUpdateFrameworkCommand)
    EVT_MENU(tsID_REDO_PROJECT_PROPERTIES, tsFrameEventHandler::OnFrameworkCommand)
    EVT_UPDATE_UI(tsID_REDO_PROJECT_PROPERTIES, tsFrameEventHandler::OnUpdateFrameworkCommand)
    EVT_MENU(tsID_PROJECT_PROPERTIES, tsFrameEventHandler::OnFrameworkCommand)
    EVT_UPDATE_UI(tsID_PROJECT_PROPERTIES, tsFrameEventHandler::OnUpdateFrameworkCommand)
    EVT_MENU(tsID_EXPLORE_PROJECT_FOLDER, tsFrameEventHandler::OnFrameworkCommand)
    EVT_UPDATE_UI(tsID_EXPLORE_PROJECT_FOLDER, tsFrameEventHandler::OnUpdateFrameworkCommand)
    EVT_MENU(tsID_PROJECT_CLEANUP, tsFrameEventHandler::OnFrameworkCommand)
    EVT_UPDATE_UI(tsID_PROJECT_CLEANUP, tsFrameEventHandler::OnUpdateFrameworkCommand)
    EVT_UPDATE_UI(tsID_SEARCH, tsFrameEventHandler::OnUpdateFrameworkCommand)
    EVT_MENU_RANGE(tsID_FIRST_FOUND, tsID_NEXT_FOUND, tsFrameEventHandler::OnFrameworkCommand)
    EVT_UPDATE_UI_RANGE(tsID_FIRST_FOUND, tsID_NEXT_FOUND, tsFrameEventHandler::OnUpdateFrameworkCommand)
    EVT_MENU_RANGE(tsID_NEW_DOCUMENT, tsID_TOGGLE_DOCK, tsFrameEventHandler::OnFrameworkCommand)
    EVT_UPDATE_UI_RANGE(tsID_NEW_DOCUMENT, tsID_TOGGLE_DOCK, tsFrameEventHandler::OnUpdateFrameworkCommand)
    EVT_MENU(tsID_VIEW_PROPERTIES, tsFrameEventHandler::OnFrameworkCommand)
    EVT_UPDATE_UI(tsID_VIEW_PROPERTIES, tsFrameEventHandler::OnUpdateFrameworkCommand)
    EVT_MENU_RANGE(tsID_CLOSE_DOCUMENT, tsID_TOGGLE_UNDOCKING, tsFrameEventHandler::OnFrameworkCommand)
    EVT_UPDATE_UI_RANGE(tsID_CLOSE_DOCUMENT, tsID_TOGGLE_UNDOCKING, tsFrameEventHandler::OnUpdateFrameworkCommand)
    EVT_MENU_RANGE(tsID_NEW_TAB, tsID_STICKY_TAB, tsFrameEventHandler::OnTabCommand)
    EVT_UPDATE_UI_RANGE(tsID_NEW_TAB, tsID_STICKY_TAB, tsFrameEventHandler::OnUpdateTabCommand)
    EVT_MENU_RANGE(tsID_PASTE_BEFORE, tsID_CLOSE_SELECTED_PROJECT, tsFrameEventHandler::OnFrameworkCommand)
    EVT_UPDATE_UI_RANGE(tsID_PASTE_BEFORE, tsID_CLOSE_SELECTED_PROJECT, tsFrameEventHandler::OnUpdateFrameworkCommand)
    EVT_MENU(tsID_DOCUMENT_PROPERTIES, tsFrameEventHandler::OnFrameworkCommand)
    EVT_UPDATE_UI(tsID_DOCUMENT_PROPERTIES, tsFrameEventHandler::OnUpdateFrameworkCommand)
    EVT_MENU(tsID_SORT, tsFrameEventHandler::OnFrameworkCommand)
    EVT_UPDATE_UI(tsID_SORT, tsFrameEventHandler::OnUpdateFrameworkCommand)
    EVT_MENU_RANGE(tsID_MOVE_UNDER, tsID_SORT_REVERSE, tsFrameEventHandler::OnFrameworkCommand)
    EVT_UPDATE_UI_RANGE(tsID_MOVE_UNDER, tsID_SORT_REVERSE, tsFrameEventHandler::OnUpdateFrameworkCommand)
    EVT_MENU(wxID_CUT, tsFrameEventHandler::OnFrameworkCommand)
    EVT_UPDATE_UI(wxID_CUT, tsFrameEventHandler::OnUpdateFrameworkCommand)
    EVT_MENU(wxID_COPY, tsFrameEventHandler::OnFrameworkCommand)
    EVT_UPDATE_UI(wxID_COPY, tsFrameEventHandler::OnUpdateFrameworkCommand)
    EVT_MENU(wxID_PASTE, tsFrameEventHandler::OnFrameworkCommand)
    EVT_UPDATE_UI(wxID_PASTE, tsFrameEventHandler::OnUpdateFrameworkCommand)
    EVT_AUINOTEBOOK_ALLOW_DND(wxID_ANY, tsFrameEventHandler::OnNotebookAllowDrop)
    EVT_AUINOTEBOOK_PAGE_CLOSE(wxID_ANY, tsFrameEventHandler::OnNotebookPageClose)
wxEND_EVENT_TABLE()
    // clang-format on
