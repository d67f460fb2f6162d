/*
 * Gives the stock docking manager a pane-button handler of its own, connected through a static
 * event table.
 */
#pragma once

// The main frame's docking manager.

#include <wx/aui/framemanager.h>

class qbAuiManager : public wxAuiManager
{
public:
    explicit qbAuiManager(wxWindow* managedWindow = nullptr, unsigned int flags = wxAUI_MGR_DEFAULT)
        : wxAuiManager(managedWindow, flags)
    {
    }

private:
    void OnPaneButton(wxAuiManagerEvent& event);

    wxDECLARE_EVENT_TABLE();
};
