#pragma once

// Transient messages in one field of a frame's status bar: a message stays for
// a timeout, then the frame's idle text comes back.

#include <wx/event.h>
#include <wx/frame.h>
#include <wx/timer.h>

class wxStatusBarHelper : public wxEvtHandler
{
public:
    wxStatusBarHelper();
    ~wxStatusBarHelper() override;

    wxStatusBarHelper(const wxStatusBarHelper&) = delete;
    wxStatusBarHelper& operator=(const wxStatusBarHelper&) = delete;

    // A non-empty text is shown and, when there is an idle text, replaced by it
    // after the timeout; an empty text brings the idle text back at once.
    void ShowMessage(const wxString& text);
    // Shown at once unless a message is still waiting for its timeout.
    void SetIdleText(const wxString& text);
    const wxString& GetIdleText() const { return m_idleText; }

    void StartTimer();
    void StopTimer();
    bool IsTimerRunning() const { return m_timer && m_timer->IsRunning(); }

    void OnTimer(wxTimerEvent& event);

    // Set by the owner directly.
    wxFrame* m_frame = nullptr;
    int m_field = 0;
    int m_timeout = 10; // seconds

private:
    // The frame's status bar when there is one and it is shown.
    wxStatusBar* GetShownStatusBar() const;
    void WriteField(wxStatusBar* statusBar, const wxString& text);

    wxTimer* m_timer = nullptr;
    wxWindowID m_timerId = wxID_NONE;
    wxString m_idleText;

    wxDECLARE_EVENT_TABLE();
};
