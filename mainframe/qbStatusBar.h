#pragma once

// The frame's status bar: the status text in the first field, then fields for the build
// message, the writer's timer display (main window only) and the stop button of long jobs.

#include <wx/statusbr.h>

class wxBitmapButton;
class wxTimerCtrl;

class qbStatusBar : public wxStatusBar
{
public:
    qbStatusBar(wxWindow* frame, bool mainWindow);
    ~qbStatusBar() override;

    bool IsMainWindowBar() const { return m_mainWindow; }

    // The stop button of a long job (audio and speech generation), placed in its field when shown.
    void ShowStopButton(bool show);
    wxBitmapButton* GetStopButton() const { return m_stopButton; }
    // Null in the status bars of undocked windows.
    wxTimerCtrl* GetTimerDisplay() const { return m_timerDisplay; }
    // Places the controls of the fields.
    void LayoutControls();

private:
    void OnSize(wxSizeEvent& event);
    void OnButton(wxCommandEvent& event);

    bool m_mainWindow = false;
    wxBitmapButton* m_stopButton = nullptr;
    wxTimerCtrl* m_timerDisplay = nullptr;

    wxDECLARE_CLASS(qbStatusBar);
    wxDECLARE_EVENT_TABLE();
};
