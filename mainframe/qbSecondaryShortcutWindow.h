#pragma once

// The frame's shortcut window: always lists the favourites, and a double-click on one chooses it
// as the command to run.

#include "tools/wxSecondaryShortcutWindow.h"

class qbSecondaryShortcutWindow : public wxSecondaryShortcutWindow
{
public:
    qbSecondaryShortcutWindow() = default;

    bool Create(wxWindow* parent, wxWindowID id, const wxString& title,
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                long style = wxDEFAULT_DIALOG_STYLE) override;

private:
    void OnFavouriteActivated(wxCommandEvent& event);

    wxDECLARE_DYNAMIC_CLASS(qbSecondaryShortcutWindow);
    wxDECLARE_EVENT_TABLE();
};

class wxWindow;

// Shows the window modally over the program's shortcut manager at its remembered place, keeps
// the place, and runs the chosen command in the window that has the keyboard (else the parent).
void ShowSecondaryShortcutWindow(wxWindow* parent);
