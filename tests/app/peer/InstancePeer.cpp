// A stand-in for the program in the single-instance tests, started as a real
// process. As the first instance it serves the channel, writes "ready" to the
// file named by QUOBE_PEER_LOG and then one "open:" line per file handed to it;
// a file named "quit-peer" ends it. As a later instance it hands its first
// parameter over and prints "sent", or "busy" when nobody took it (within
// QUOBE_PEER_TIMEOUT_MS when that is set).
#include "app/SingleInstance.h"

#include <wx/app.h>
#include <wx/ffile.h>
#include <wx/frame.h>
#include <wx/timer.h>

#include <cstdio>
#include <memory>

namespace {

wxString s_logPath;

void AppendToLog(const wxString& line)
{
    wxFFile file(s_logPath, wxT("a"));
    if (file.IsOpened())
        file.Write(line + wxT("\n"), wxConvUTF8);
}

// Files handed over are written to the log; "quit-peer" ends the program.
class LoggingRequests : public qbInstanceRequests
{
public:
    wxFrame* GetMainFrame() const override { return m_frame; }
    bool OpenFile(const wxString& path) override;

    wxFrame* m_frame = nullptr;
};

bool LoggingRequests::OpenFile(const wxString& path)
{
    AppendToLog(wxT("open:") + path);
    if (path.EndsWith(wxT("quit-peer")))
        wxTheApp->CallAfter([] { wxTheApp->ExitMainLoop(); });
    return true;
}

class PeerApp : public wxApp
{
public:
    bool OnInit() override
    {
        wxGetEnv(wxT("QUOBE_PEER_LOG"), &s_logPath);
        m_checker.reset(qbCreateInstanceChecker(wxT("Quobe 3")));
        if (!m_checker) {
            std::puts("no-checker");
            return false;
        }
        if (m_checker->IsAnotherRunning()) {
            wxArrayString parameters;
            for (int i = 1; i < argc; ++i)
                parameters.Add(argv[i]);
            long timeoutMs = qbInstanceHandOverTimeoutMs;
            wxString timeout;
            if (wxGetEnv(wxT("QUOBE_PEER_TIMEOUT_MS"), &timeout))
                timeout.ToLong(&timeoutMs);
            const bool sent =
                qbSendToRunningInstance(qbGetHandOverArgument(parameters), qbInstanceService, timeoutMs);
            std::puts(sent ? "sent" : "busy");
            std::fflush(stdout);
            return false;
        }
        m_server.reset(qbStartInstanceServer());
        auto* frame = new wxFrame(nullptr, wxID_ANY, wxT("peer"));
        frame->Show();
        SetTopWindow(frame);
        m_requests.m_frame = frame;
        qbSetInstanceRequests(&m_requests);
        // Never outlives a test that forgot it.
        m_safety.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { ExitMainLoop(); });
        m_safety.StartOnce(60000);
        AppendToLog(m_server ? wxT("ready") : wxT("no-server"));
        return true;
    }

    int OnExit() override
    {
        qbSetInstanceRequests(nullptr);
        m_server.reset();
        m_checker.reset();
        return wxApp::OnExit();
    }

private:
    std::unique_ptr<wxSingleInstanceChecker> m_checker;
    std::unique_ptr<qbServer> m_server;
    LoggingRequests m_requests;
    wxTimer m_safety;
};

} // namespace

wxIMPLEMENT_APP(PeerApp);
