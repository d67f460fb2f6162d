#pragma once

// The frame's status bar: the status text in the first field, then fields for the build
// message and the writer's timer display (main window only), and a last field that is kept empty.

#include <wx/statusbr.h>

class wxTimerCtrl;

class qbStatusBar : public wxStatusBar
{
public:
    qbStatusBar(wxWindow* frame, bool mainWindow);
    ~qbStatusBar() override;

    bool IsMainWindowBar() const { return m_mainWindow; }

    // Null in the status bars of undocked windows.
    wxTimerCtrl* GetTimerDisplay() const { return m_timerDisplay; }
    // Places the controls of the fields.
    void LayoutControls();

private:
    void OnSize(wxSizeEvent& event);
    void OnButton(wxCommandEvent& event);

    bool m_mainWindow = false;
    wxTimerCtrl* m_timerDisplay = nullptr;

    wxDECLARE_CLASS(qbStatusBar);
    wxDECLARE_EVENT_TABLE();
};
