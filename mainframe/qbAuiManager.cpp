#include "mainframe/qbAuiManager.h"

// Pinning a floating pane that another pane's maximize hid would dock it into a layout that is
// still maximized: the hidden panes come back first.
void qbAuiManager::OnPaneButton(wxAuiManagerEvent& event)
{
    wxAuiPaneInfo* pane = event.GetPane();
    if (event.GetButton() == wxAUI_BUTTON_PIN && pane && pane->IsFloating())
        RestorePane(*pane);
    event.Skip();
}

// clang-format off
wxBEGIN_EVENT_TABLE(qbAuiManager, wxAuiManager)
    EVT_AUI_PANE_BUTTON(qbAuiManager::OnPaneButton)
wxEND_EVENT_TABLE()
    // clang-format on
