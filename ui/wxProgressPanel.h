#pragma once

// A progress display embedded in another window: a message, a gauge, optional
// elapsed, estimated and remaining times, and optional Skip and Cancel buttons.
// Styles are the toolkit's progress styles (wxPD_CAN_ABORT, wxPD_CAN_SKIP,
// wxPD_ELAPSED_TIME, wxPD_ESTIMATED_TIME, wxPD_REMAINING_TIME, wxPD_SMOOTH,
// wxPD_AUTO_HIDE).

#include <wx/panel.h>
#include <wx/progdlg.h>

class wxButton;
class wxGauge;
class wxStaticText;

enum
{
    wxID_PROGRESS_SKIP = 32000
};

class wxProgressPanel : public wxPanel
{
public:
    enum State
    {
        Uncancelable = -1,
        Canceled = 0,
        Continue = 1,
        Finished = 2
    };

    wxProgressPanel(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                    const wxSize& size = wxDefaultSize, long style = wxPD_CAN_ABORT | wxPD_ELAPSED_TIME);

    // The panel's own repaint stays reachable beside the progress report.
    using wxPanel::Update;

    void SetRange(int maximum);
    int GetRange() const { return m_maximum; }
    // Shown when not empty and different from the current label.
    void UpdateMessage(const wxString& message);
    // False once the user has cancelled. At the maximum the panel is finished:
    // it hides itself with wxPD_AUTO_HIDE, otherwise Cancel becomes Close.
    bool Update(int value, const wxString& message, bool* skip);
    // An indeterminate step: the gauge moves, the estimates become unknown.
    bool Pulse(const wxString& message, bool* skip);
    // Continues after a cancellation the operation chose to ignore.
    void Resume();
    void ResetDisplay();

    void EnableAbort(bool enable = true);
    void EnableSkip(bool enable = true);
    void DisableAbort() { EnableAbort(false); }
    void DisableSkip() { EnableSkip(false); }

    State GetState() const { return m_state; }
    int GetValue() const;
    wxString GetMessage() const;
    wxGauge* GetGauge() const { return m_gauge; }
    wxStaticText* GetElapsedText() const { return m_elapsed; }
    wxStaticText* GetEstimatedText() const { return m_estimated; }
    wxStaticText* GetRemainingText() const { return m_remaining; }
    wxButton* GetSkipButton() const { return m_skipButton; }
    wxButton* GetCancelButton() const { return m_cancelButton; }

    // Hours, minutes and seconds as "%lu:%02lu:%02lu"; all bits set is "Unknown".
    static wxString FormatTime(unsigned long seconds);
    static const unsigned long kUnknownTime = static_cast<unsigned long>(-1);

protected:
    void OnCancel(wxCommandEvent& event);
    void OnSkip(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);

private:
    // A caption and its value in a row of the sizer; answers the value text.
    wxStaticText* AddTimeLine(wxSizer* sizer, const wxString& caption);
    bool HasTimeLines() const { return m_elapsed || m_estimated || m_remaining; }
    void SetTimeLabel(wxStaticText* label, unsigned long seconds);
    void UpdateTimes(int value);
    bool DoAfterUpdate(bool* skip);
    void Repaint();

    State m_state = Uncancelable;
    int m_maximum = 100;
    bool m_skipRequested = false;
    bool m_hasSkip = false;
    bool m_hasAbort = false;
    long m_startTime = 0;
    long m_stopTime = 0;
    long m_pause = 0;
    unsigned long m_lastTimeUpdate = 0;
    unsigned long m_displayEstimated = 0;
    int m_counter = 0;
    int m_delay = 3;
    wxWindow* m_topParent = nullptr;

    wxStaticText* m_message = nullptr;
    wxGauge* m_gauge = nullptr;
    wxStaticText* m_elapsed = nullptr;
    wxStaticText* m_estimated = nullptr;
    wxStaticText* m_remaining = nullptr;
    wxButton* m_skipButton = nullptr;
    wxButton* m_cancelButton = nullptr;

    wxDECLARE_CLASS(wxProgressPanel);
    wxDECLARE_EVENT_TABLE();
};
