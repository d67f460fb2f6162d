#include "foundation/wxStatusBarHelper.h"

#include <wx/statusbr.h>
#include <wx/window.h>

// clang-format off
wxBEGIN_EVENT_TABLE(wxStatusBarHelper, wxEvtHandler)
    EVT_TIMER(wxID_ANY, wxStatusBarHelper::OnTimer)
wxEND_EVENT_TABLE()
// clang-format on

wxStatusBarHelper::wxStatusBarHelper()
{
    m_timerId = wxWindow::NewControlId();
    m_timer = new wxTimer(this, m_timerId);
}

wxStatusBarHelper::~wxStatusBarHelper()
{
    delete m_timer;
    wxWindow::UnreserveControlId(m_timerId);
}

wxStatusBar* wxStatusBarHelper::GetShownStatusBar() const
{
    if (!m_frame)
        return nullptr;
    wxStatusBar* statusBar = m_frame->GetStatusBar();
    if (!statusBar || !statusBar->IsShown())
        return nullptr;
    return statusBar;
}

void wxStatusBarHelper::WriteField(wxStatusBar* statusBar, const wxString& text)
{
    // A field the owner's status bar does not have is passed over, not asserted on.
    if (m_field < 0 || m_field >= statusBar->GetFieldsCount())
        return;
    statusBar->SetStatusText(text, m_field);
    // Long operations report without returning to the event loop: paint now.
    statusBar->Refresh();
    statusBar->Update();
}

void wxStatusBarHelper::ShowMessage(const wxString& text)
{
    wxStatusBar* statusBar = GetShownStatusBar();
    if (!statusBar)
        return;
    StopTimer();
    if (text.empty()) {
        SetIdleText(m_idleText);
        return;
    }
    WriteField(statusBar, text);
    if (!m_idleText.empty())
        StartTimer();
}

void wxStatusBarHelper::SetIdleText(const wxString& text)
{
    m_idleText = text;
    if (IsTimerRunning())
        return;
    if (wxStatusBar* statusBar = GetShownStatusBar())
        WriteField(statusBar, m_idleText);
}

void wxStatusBarHelper::StartTimer()
{
    // The toolkit reads an interval of -1 as "the previous one": keep it positive.
    if (m_timer)
        m_timer->Start(m_timeout > 0 ? m_timeout * 1000 : 1, wxTIMER_ONE_SHOT);
}

void wxStatusBarHelper::StopTimer()
{
    if (IsTimerRunning())
        m_timer->Stop();
}

void wxStatusBarHelper::OnTimer(wxTimerEvent&)
{
    if (m_idleText.empty())
        return;
    if (wxStatusBar* statusBar = GetShownStatusBar())
        WriteField(statusBar, m_idleText);
}
