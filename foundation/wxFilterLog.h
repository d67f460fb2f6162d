#pragma once

// A log target placed in front of the one that was active when it was made:
// derived classes see every message, messages matching one of the wildcard
// patterns are dropped, everything else goes on unchanged.

#include <wx/arrstr.h>
#include <wx/log.h>

class wxFilterLog : public wxLog
{
public:
    // Remembers the active target (the toolkit makes its default one when
    // there is none). Making the filter the active target is the caller's job.
    explicit wxFilterLog(const wxArrayString& filters);
    // Neither deletes nor reinstates the previous target: whoever installed
    // the filter decides what becomes of it.
    ~wxFilterLog() override;

    void Flush() override;

    // True when the whole text matches any pattern ("*" and "?"), case-sensitively.
    bool MatchesFilter(const wxString& text) const;

    // Called for every message, dropped ones included; the answer changes nothing.
    virtual void OnLogMessage(const wxString& message);

    wxLog* GetPreviousTarget() const { return m_previousTarget; }
    const wxArrayString& GetFilters() const { return m_filters; }

protected:
    // Passes a message on with the level and time stamp it came with. The
    // logging-enabled switch was already checked when the message was made.
    void DoLogRecord(wxLogLevel level, const wxString& message, const wxLogRecordInfo& info) override;

private:
    wxLog* m_previousTarget;
    wxArrayString m_filters;
};
