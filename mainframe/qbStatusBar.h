#pragma once

// The frame's status bar: the status text in the first field, then fields for the build
// message, the countdown display and the stop button of long jobs.

#include <wx/statusbr.h>

class wxBitmapButton;

class qbStatusBar : public wxStatusBar
{
public:
    qbStatusBar(wxWindow* frame, bool mainWindow);

    bool IsMainWindowBar() const { return m_mainWindow; }

    // The stop button of a long job (audio and speech generation), placed in its field when shown.
    void ShowStopButton(bool show);
    wxBitmapButton* GetStopButton() const { return m_stopButton; }
    // Places the controls of the fields.
    void LayoutControls();

private:
    void OnSize(wxSizeEvent& event);

    bool m_mainWindow = false;
    wxBitmapButton* m_stopButton = nullptr;

    wxDECLARE_EVENT_TABLE();
};
