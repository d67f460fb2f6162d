/*
 * Decides which window sees a frame command first, and handles deleting a document and undoing or
 * redoing project properties. RouteToTargets offers the event to the selected tool page, or to the
 * frame itself when no page is selected, and falls back on the base handler's routing when neither
 * takes it. Each menu command is paired with an update handler that works from the same lookup, so
 * an item is enabled under the conditions its command checks. No state is kept here: project,
 * document and page are looked up afresh for each event.
 */
#include "mainframe/qbFrameEventHandler.h"

#include "framework/tsContainerWindow.h"
#include "framework/tsDocument.h"
#include "framework/tsProject.h"
#include "framework/tsProjectManager.h"
#include "framework/tsView.h"
#include "mainframe/qbMainFrame.h"
#include "mainframe/qbTopLevelToolBook.h"
#include "project/ProjectAppServices.h"
#include "project/qbCommandProcessor.h"
#include "project/qbProject.h"
#include "richtextutils/wxEditorContainerWindow.h"

#include <wx/cmdproc.h>

wxIMPLEMENT_DYNAMIC_CLASS(qbFrameEventHandler, tsFrameEventHandler);

namespace {

// The command processor of the current project when that is one of the application's projects.
wxCommandProcessor* CurrentProjectProcessor()
{
    tsProjectManager* manager = tsProjectManager::Get();
    tsProject* project = manager ? manager->GetCurrentProject() : nullptr;
    // wxDynamicCast gives null for a null project too, so a missing manager, no current project
    // and a project of another class all end here.
    if (!wxDynamicCast(project, qbProject))
        return nullptr;
    return project->GetCommandProcessor();
}

void UpdateProjectUndoItem(wxUpdateUIEvent& event, bool undo)
{
    wxCommandProcessor* processor = CurrentProjectProcessor();
    if (processor) {
        event.Enable(undo ? processor->CanUndo() : processor->CanRedo());
        // A qbCommandProcessor supplies labels of its own for the project items; with another
        // processor the standard wxWidgets labels serve.
        if (auto* projectProcessor = wxDynamicCast(processor, qbCommandProcessor))
            event.SetText(undo ? projectProcessor->GetProjectUndoMenuLabel()
                               : projectProcessor->GetProjectRedoMenuLabel());
        else
            event.SetText(undo ? processor->GetUndoMenuLabel() : processor->GetRedoMenuLabel());
        return;
    }
    // With no processor to act on, the item is greyed and gets its plain label back, since an
    // earlier update may have left the name of a particular command in it.
    event.Enable(false);
    const int id = undo ? qbID_UNDO_PROJECT_PROPERTIES : qbID_REDO_PROJECT_PROPERTIES;
    wxString text = undo ? _("&Undo Project Properties") : _("&Redo Project Properties");
    const wxString key = qbProjectAppServices::Get().GetCommandKeyText(id);
    // wxWidgets menu text holds the shortcut after a tab; without a key the tab is left out too.
    if (!key.empty())
        text << wxT('\t') << key;
    event.SetText(text);
}

} // namespace

wxWindow* qbFrameEventHandler::GetToolPageTarget() const
{
    auto* frame = wxDynamicCast(GetFrame(), qbMainFrame);
    qbTopLevelToolBook* book = frame ? frame->GetToolBook() : nullptr;
    // The selection is negative (wxNOT_FOUND) while the book has no selected page.
    if (!book || book->GetSelection() < 0)
        return nullptr;
    wxWindow* page = book->GetCurrentPage();
    // A page that hosts an editor hands commands to the editor itself.
    if (auto* container = wxDynamicCast(page, wxEditorContainerWindow)) {
        if (wxWindow* editor = container->GetEditorWindow())
            return editor;
    }
    return page;
}

bool qbFrameEventHandler::RouteToTargets(wxEvent& event)
{
    auto* frame = wxDynamicCast(GetFrame(), qbMainFrame);
    if (frame) {
        qbTopLevelToolBook* book = frame->GetToolBook();
        if (book && book->GetSelection() >= 0) {
            if (wxWindow* target = GetToolPageTarget()) {
                // The page must not pass the command up to its parents: they lead back to the
                // frame, which is routing it now.
                const int level = event.StopPropagation();
                // The event enters through the window's handler chain, so a handler pushed onto
                // the page sees it before the page does. The propagation level is restored
                // whatever the result, because an unhandled event goes on to the base routing
                // below.
                const bool handled = target->GetEventHandler()->ProcessEvent(event);
                event.ResumePropagation(level);
                if (handled)
                    return true;
            }
        } else if (GetMainFrameFlag()) {
            // The frame as a plain handler: not its pushed docking handler, nor the routing its
            // ProcessEvent would start again.
            if (frame->ProcessFrameEvent(event))
                return true;
        }
    }
    return tsFrameEventHandler::RouteToTargets(event);
}

tsDocument* qbFrameEventHandler::GetDocumentToDelete() const
{
    tsProjectManager* manager = tsProjectManager::Get();
    if (!manager)
        return nullptr;
    // A designated document outranks the active container's. OnDeleteDocument tests the same
    // override when it picks its argument, so the two must stay in step, or the document checked
    // is not the one deleted.
    if (tsDocument* designated = manager->GetDocumentOverride())
        return designated;
    tsContainerWindow* container = GetActiveContainer();
    tsView* view = container ? container->GetView() : nullptr;
    return view ? view->GetDocument() : nullptr;
}

void qbFrameEventHandler::OnDeleteDocument(wxCommandEvent&)
{
    tsProjectManager* manager = tsProjectManager::Get();
    tsDocument* document = GetDocumentToDelete();
    if (!manager || !document || !manager->CanDeleteDocument(document))
        return;
    // The manager deletes the container's document, or its designated one without a container.
    manager->DeleteDocumentWithPrompt(manager->GetDocumentOverride() ? nullptr : GetActiveContainer());
}

void qbFrameEventHandler::OnUpdateDeleteDocument(wxUpdateUIEvent& event)
{
    tsProjectManager* manager = tsProjectManager::Get();
    tsDocument* document = GetDocumentToDelete();
    event.Enable(manager && document && manager->CanDeleteDocument(document));
}

void qbFrameEventHandler::OnUndoProjectProperties(wxCommandEvent&)
{
    wxCommandProcessor* processor = CurrentProjectProcessor();
    // Asked again here, as the menu item's state dates from its last update event.
    if (processor && processor->CanUndo())
        processor->Undo();
}

void qbFrameEventHandler::OnUpdateUndoProjectProperties(wxUpdateUIEvent& event)
{
    UpdateProjectUndoItem(event, true);
}

void qbFrameEventHandler::OnRedoProjectProperties(wxCommandEvent&)
{
    wxCommandProcessor* processor = CurrentProjectProcessor();
    if (processor && processor->CanRedo())
        processor->Redo();
}

void qbFrameEventHandler::OnUpdateRedoProjectProperties(wxUpdateUIEvent& event)
{
    UpdateProjectUndoItem(event, false);
}

// clang-format off
wxBEGIN_EVENT_TABLE(qbFrameEventHandler, tsFrameEventHandler)
    EVT_MENU(qbID_DELETE_DOCUMENT, qbFrameEventHandler::OnDeleteDocument)
    EVT_UPDATE_UI(qbID_DELETE_DOCUMENT, qbFrameEventHandler::OnUpdateDeleteDocument)
    EVT_MENU(qbID_UNDO_PROJECT_PROPERTIES, qbFrameEventHandler::OnUndoProjectProperties)
    EVT_UPDATE_UI(qbID_UNDO_PROJECT_PROPERTIES, qbFrameEventHandler::OnUpdateUndoProjectProperties)
    EVT_MENU(qbID_REDO_PROJECT_PROPERTIES, qbFrameEventHandler::OnRedoProjectProperties)
    EVT_UPDATE_UI(qbID_REDO_PROJECT_PROPERTIES, qbFrameEventHandler::OnUpdateRedoProjectProperties)
wxEND_EVENT_TABLE()
    // clang-format on
