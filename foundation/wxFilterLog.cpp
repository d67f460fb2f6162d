/*
 * Sits in front of the previously active log target: each record goes to OnLogMessage first, then
 * is dropped on a pattern match or handed to that target.
 */
#include "foundation/wxFilterLog.h"

wxFilterLog::wxFilterLog(const wxArrayString& filters)
    : m_previousTarget(wxLog::GetActiveTarget()), m_filters(filters)
{
}

wxFilterLog::~wxFilterLog() = default;

void wxFilterLog::Flush()
{
    if (m_previousTarget)
        m_previousTarget->Flush();
}

bool wxFilterLog::MatchesFilter(const wxString& text) const
{
    for (const wxString& pattern : m_filters) {
        if (text.Matches(pattern))
            return true;
    }
    return false;
}

void wxFilterLog::OnLogMessage(const wxString&) {}

void wxFilterLog::DoLogRecord(wxLogLevel level, const wxString& message, const wxLogRecordInfo& info)
{
    OnLogMessage(message);
    if (MatchesFilter(message))
        return;
    // A filter that was its own target would call itself without end.
    if (m_previousTarget && m_previousTarget != this)
        m_previousTarget->LogRecord(level, message, info);
}
