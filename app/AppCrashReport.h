#pragma once

// The crash report. A crash only writes the report's files into the user data folder: nothing is
// shown and nothing is sent by a program in that state. The next start offers the report; only when
// the user confirms is it packed into a zip beside it, and only when they ask is that mailed.

#include <wx/debugrpt.h>
#include <wx/string.h>

#include <functional>

class wxWindow;

// A compressed report without the list of loaded libraries, whose paths can name the user's own
// folders; the zip goes into the folder given, as "crashreport.zip".
class qbCrashReport : public wxDebugReportCompress
{
public:
    explicit qbCrashReport(const wxString& zipFolder);

protected:
    bool DoAddLoadedModules(wxXmlNode* modules) override;
};

// "Crash Report" in the user data folder: the files of the last crash, waiting to be offered.
wxString qbPendingCrashReportFolder(const wxString& dataFolder);
// Keeps the report's files (and their descriptions) for the next start, replacing any kept before.
bool qbKeepCrashReport(const wxDebugReport& report, const wxString& dataFolder);
// Takes the kept files into the report, then forgets them: each crash is offered once. False when
// nothing was kept.
bool qbTakeKeptCrashReport(const wxString& dataFolder, wxDebugReport& report);

struct qbCrashReportActions
{
    // Shows the report; true when the user confirmed it.
    std::function<bool(wxDebugReport& report)> preview;
    // Asks whether to mail the finished zip; true for yes.
    std::function<bool(const wxString& zip)> askToSend;
    // Mails the zip; false when that could not be started.
    std::function<bool(const wxString& zip)> send;
};
// The report dialog, the question and "xdg-email --attach" (no shell between).
qbCrashReportActions qbStandardCrashReportActions(wxWindow* parent);
// At start-up: the kept report, if any, offered once. The zip's path when the user confirmed it,
// else empty.
wxString qbOfferKeptCrashReport(const wxString& dataFolder, const qbCrashReportActions& actions);
