// Back, Forward and Mark of the Go menu: the frame's side of the project's navigation history.
#include "mainframe/qbMainFrame.h"

#include "framework/tsDocument.h"
#include "framework/tsDocumentLocation.h"
#include "framework/tsProjectManager.h"
#include "mainframe/qbMenuCommandHelper.h"
#include "project/qbNavigationHistory.h"
#include "project/qbProject.h"
#include "richtextutils/tsRichTextDocumentView.h"
#include "richtextutils/wxRichTextLineNumbers.h"

#include <wx/accel.h>
#include <wx/menu.h>

// Takes the snapshot that OnGoBack and OnAddMark hand to the history. It may be partial: without a
// document every field stays reset, and without a rich text editor only the id and title are
// filled in.
void qbMainFrame::FillCurrentLocation(tsDocument* document, tsDocumentLocation& location)
{
    // Both early returns leave the location as it stands here, so text from an earlier use has to
    // be gone before them.
    location.Init();
    location.m_objectPath.clear();
    location.m_label.clear();
    location.m_documentTitle.clear();
    if (!document)
        return;
    location.m_documentId = document->GetId();
    location.m_documentTitle = document->GetTitle();
    auto* view = wxDynamicCast(document->GetView(), tsRichTextDocumentView);
    wxRichTextCtrl* editor = view ? view->GetEditorCtrl() : nullptr;
    if (!editor)
        return;
    // Path and caret belong together: the insertion point counts within the focus object, which
    // may be nested in the buffer, such as a table cell.
    location.m_objectPath = GetObjectPathText(&editor->GetBuffer(), editor->GetFocusObject());
    location.m_caretPosition = editor->GetInsertionPoint();
}

// Looked up afresh on each call, so the handlers follow a change of project. A missing manager or
// a project of another class reaches Of() as null, and callers test the result.
qbNavigationHistory* qbMainFrame::CurrentNavigationHistory()
{
    tsProjectManager* manager = tsProjectManager::Get();
    auto* project = wxDynamicCast(manager ? manager->GetCurrentProject() : nullptr, qbProject);
    return qbNavigationHistory::Of(project);
}

// Any id other than qbID_GO_BACK gets the Forward label.
wxString qbMainFrame::NavigationLabel(const qbNavigationHistory& history, int id)
{
    const wxShortcuts* shortcuts = qbMenuCommandHelper::GetManagerShortcuts();
    for (size_t i = 0; shortcuts && i < shortcuts->GetCount(); ++i) {
        const wxShortcut& record = shortcuts->Item(i);
        // Only a key the user chose replaces the built-in one, which keeps its usual spelling.
        if (record.m_commandId != id || qbMenuCommandHelper::SameKey(record.m_primary, record.m_default))
            continue;
        // A key the user removed gives an empty string. It is still passed on, as leaving the
        // argument out would ask for the label with the built-in key.
        const wxString key =
            qbMenuCommandHelper::HasKey(record.m_primary)
                ? wxAcceleratorEntry(record.m_primary.m_flags, record.m_primary.m_keyCode).ToString()
                : wxString();
        return id == qbID_GO_BACK ? history.GetBackMenuLabel(&key) : history.GetForwardMenuLabel(&key);
    }
    return id == qbID_GO_BACK ? history.GetBackMenuLabel() : history.GetForwardMenuLabel();
}

void qbMainFrame::OnGoBack(wxCommandEvent&)
{
    qbNavigationHistory* history = CurrentNavigationHistory();
    if (!history || !history->CanGoBack())
        return;
    tsProjectManager* manager = tsProjectManager::Get();
    tsDocumentLocation current;
    // The place being left is recorded before GoBack moves away from it.
    FillCurrentLocation(GetFrameDocument(), current);
    history->GoBack(manager ? manager->GetCurrentProject() : nullptr, current);
}

void qbMainFrame::OnGoForward(wxCommandEvent&)
{
    qbNavigationHistory* history = CurrentNavigationHistory();
    tsProjectManager* manager = tsProjectManager::Get();
    if (history && history->CanGoForward())
        history->GoForward(manager ? manager->GetCurrentProject() : nullptr);
}

void qbMainFrame::OnAddMark(wxCommandEvent&)
{
    qbNavigationHistory* history = CurrentNavigationHistory();
    tsDocument* document = GetFrameDocument();
    if (!history || !document)
        return;
    qbNavigationStep step;
    // Only the step's starting point is set; a mark has no destination here.
    FillCurrentLocation(document, step.from);
    history->AddStep(step);
}

void qbMainFrame::OnUpdateGoBack(wxUpdateUIEvent& event)
{
    qbNavigationHistory* history = CurrentNavigationHistory();
    event.Enable(history && history->CanGoBack());
    // Other controls sending this event, such as a toolbar, get the enabled state but not the menu
    // text. Without a history the item is disabled and its text left alone.
    if (history && event.GetEventObject() && event.GetEventObject()->IsKindOf(wxCLASSINFO(wxMenu)))
        event.SetText(NavigationLabel(*history, qbID_GO_BACK));
}

void qbMainFrame::OnUpdateGoForward(wxUpdateUIEvent& event)
{
    qbNavigationHistory* history = CurrentNavigationHistory();
    event.Enable(history && history->CanGoForward());
    // The label is refreshed even while the item is disabled, so it keeps up with the history and
    // the shortcuts.
    if (history && event.GetEventObject() && event.GetEventObject()->IsKindOf(wxCLASSINFO(wxMenu)))
        event.SetText(NavigationLabel(*history, qbID_GO_FORWARD));
}
