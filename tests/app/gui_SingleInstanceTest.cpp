/*
 * Checks how a second start of the program passes its file to the instance already running, or is
 * told that this instance is busy. Process tests launch a separate peer program in a private
 * runtime folder and judge it by the word it prints, its exit status and a log file. A derived
 * fixture makes this test process the running instance, while the last two tests call the server
 * and connection objects directly. The recorded paths, the installed requests object and the
 * application's top window are shared by the whole process, so tests that use them must reset
 * them.
 */
#include "app/SingleInstance.h"

#include "EnvOverride.h"
#include "support/GuiTestSupport.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/process.h>
#include <wx/stdpaths.h>
#include <wx/txtstrm.h>
#include <wx/utils.h>

#include <memory>

#include <csignal>

#include <sys/stat.h>

namespace {

using quobe::test::EnvOverride;
using quobe::test::TempDir;
using quobe::test::WaitFor;

// Must stay above the 1000 ms that the frozen-instance test gives its peer, or the wait would end
// before the peer could answer.
const long kProcessTimeoutMs = 20000;

// One run of the stand-in program (built beside this test program).
class PeerProcess : public wxProcess
{
public:
    // Without redirection GetInputStream() yields nothing and m_output stays empty. It must be set
    // before wxExecute launches the process.
    PeerProcess() { Redirect(); }

    // Replaces the wxProcess version, which may delete the object. Here the fixture's m_peers
    // stays the owner, so results can be read after the process has ended.
    void OnTerminate(int WXUNUSED(pid), int status) override
    {
        // Lines are joined without a separator: "a" and "b" on two lines give "ab".
        if (wxInputStream* stream = GetInputStream()) {
            wxTextInputStream text(*stream);
            while (stream->CanRead() && !stream->Eof())
                m_output += text.ReadLine().Trim();
        }
        m_status = status;
        // Set last, so whoever waits for this flag finds output and status complete.
        m_ended = true;
    }

    bool m_ended = false;
    // Stays -1 until the process ends, so an unfinished run can't pass for exit code 0.
    int m_status = -1;
    wxString m_output;
    long m_pid = 0;
};

wxString PeerPath()
{
    // Goes by the folder of the running executable, not the current directory, so the tests can be
    // started from anywhere.
    return wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath() + wxT("/quobe_instance_peer");
}

class SingleInstanceProcesses : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Each test has its own channel, away from any real instance of the user.
        ASSERT_EQ(0, chmod(m_runtime.Path().fn_str(), 0700));
        m_log = m_work.File(wxT("peer.log"));
    }

    void TearDown() override
    {
        // SIGKILL also ends a process stopped by SIGSTOP, so a frozen peer left by a failed test
        // is removed too. The wait lets OnTerminate arrive while its object still exists.
        for (auto& peer : m_peers) {
            if (!peer->m_ended) {
                wxProcess::Kill(peer->m_pid, wxSIGKILL);
                WaitFor([&] { return peer->m_ended; }, kProcessTimeoutMs);
            }
        }
        // Still running processes would call into deleted objects.
        for (auto& peer : m_peers)
            if (!peer->m_ended)
                peer.release()->Detach();
    }

    // Launches a peer without waiting for it. The returned pointer is borrowed: m_peers owns the
    // object, and growth of the vector doesn't move it.
    PeerProcess* Start(const wxArrayString& parameters)
    {
        wxExecuteEnv env;
        // A filled map replaces the child's whole environment, so the current one is copied first
        // and then changed.
        wxGetEnvMap(&env.env);
        env.env[wxT("XDG_RUNTIME_DIR")] = m_runtime.Path();
        env.env[wxT("QUOBE_PEER_LOG")] = m_log;
        if (!m_timeoutMs.empty())
            env.env[wxT("QUOBE_PEER_TIMEOUT_MS")] = m_timeoutMs;
        // Relative file names given to the peer resolve against this folder.
        env.cwd = m_work.Path();
        const wxString program = PeerPath();
        std::vector<const wchar_t*> argv;
        // The array borrows its text from program and parameters, which both outlive the wxExecute
        // call.
        argv.push_back(program.wc_str());
        for (const wxString& parameter : parameters)
            argv.push_back(parameter.wc_str());
        // wxExecute finds the end of the arguments by this null pointer.
        argv.push_back(nullptr);

        m_peers.push_back(std::make_unique<PeerProcess>());
        PeerProcess* peer = m_peers.back().get();
        // Returns at once. The end is reported later through OnTerminate, which needs events to be
        // processed.
        peer->m_pid = wxExecute(argv.data(), wxEXEC_ASYNC, peer, &env);
        EXPECT_GT(peer->m_pid, 0) << program;
        return peer;
    }

    // Runs a later instance to its end; answers what it printed.
    wxString Run(const wxArrayString& parameters)
    {
        PeerProcess* peer = Start(parameters);
        // After a time-out the output is still empty, because OnTerminate fills it, so the
        // caller's comparison fails as well.
        EXPECT_TRUE(WaitFor([&] { return peer->m_ended; }, kProcessTimeoutMs));
        return peer->m_output;
    }

    wxString Log() const
    {
        // A log that doesn't exist yet reads as empty text, so callers can poll before the peer
        // has written anything.
        wxString text;
        wxFFile file(m_log);
        if (file.IsOpened())
            file.ReadAll(&text, wxConvUTF8);
        return text;
    }

    bool StartFirst()
    {
        m_first = Start(wxArrayString());
        // A peer that ends early stops the wait at once and counts as a failure. An old "ready" in
        // the log would satisfy this too soon, so the log must be fresh.
        return WaitFor([&] { return Log().Contains(wxT("ready")) || m_first->m_ended; }, kProcessTimeoutMs) &&
               !m_first->m_ended;
    }

    static wxArrayString Params(const wxString& a)
    {
        wxArrayString list;
        list.Add(a);
        return list;
    }

    TempDir m_runtime;
    TempDir m_work;
    wxString m_log;
    // Read by Start at launch, so a change affects later peers only. When empty, the variable is
    // left as inherited.
    wxString m_timeoutMs;
    PeerProcess* m_first = nullptr;
    // Declared last and so destroyed first, before the folders the peers work in.
    std::vector<std::unique_ptr<PeerProcess>> m_peers;
};

TEST_F(SingleInstanceProcesses, SecondStartHandsItsFileToTheFirst)
{
    ASSERT_TRUE(StartFirst()) << Log();

    // Relative to the second instance's own folder, not the first's.
    EXPECT_EQ(wxT("sent"), Run(Params(wxT("books/novel.quobe"))));
    const wxString expected = wxT("open:") + m_work.Path() + wxT("/books/novel.quobe\n");
    EXPECT_TRUE(WaitFor([&] { return Log().Contains(expected); })) << Log();

    // No file: the first instance comes forward and opens nothing.
    const wxString before = Log();
    EXPECT_EQ(wxT("sent"), Run(wxArrayString()));
    // Handed over like a file name; the first instance logs it and then ends.
    EXPECT_EQ(wxT("sent"), Run(Params(wxT("quit-peer"))));
    ASSERT_TRUE(WaitFor([&] { return m_first->m_ended; }, kProcessTimeoutMs));
    EXPECT_EQ(0, m_first->m_status);
    // An exact match: exactly one line was added since the snapshot, so the start without a file
    // logged nothing.
    EXPECT_EQ(before + wxT("open:") + m_work.Path() + wxT("/quit-peer\n"), Log());

    // A clean end leaves neither lock nor socket behind.
    EXPECT_FALSE(wxFileName::Exists(m_runtime.File(wxT("Quobe.socket"))));
    EXPECT_FALSE(wxFileName::Exists(m_runtime.File(wxT("Quobe 3"))));
}

TEST_F(SingleInstanceProcesses, KilledInstanceDoesNotBlockANewFirstInstance)
{
    ASSERT_TRUE(StartFirst()) << Log();
    wxProcess::Kill(m_first->m_pid, wxSIGKILL);
    ASSERT_TRUE(WaitFor([&] { return m_first->m_ended; }, kProcessTimeoutMs));
    // SIGKILL allows no clean-up. Both leftovers must be present, or the restart below would prove
    // nothing.
    ASSERT_TRUE(wxFileName::Exists(m_runtime.File(wxT("Quobe.socket"))));
    ASSERT_TRUE(wxFileName::Exists(m_runtime.File(wxT("Quobe 3"))));

    // Otherwise StartFirst would find the killed instance's "ready".
    wxRemoveFile(m_log);
    ASSERT_TRUE(StartFirst()) << Log();
    EXPECT_EQ(wxT("sent"), Run(Params(wxT("after.quobe"))));
    EXPECT_TRUE(WaitFor([&] { return Log().Contains(wxT("open:") + m_work.Path() + wxT("/after.quobe")); }))
        << Log();
    EXPECT_EQ(wxT("sent"), Run(Params(wxT("quit-peer"))));
    EXPECT_TRUE(WaitFor([&] { return m_first->m_ended; }, kProcessTimeoutMs));
}

TEST_F(SingleInstanceProcesses, RunningInstanceWithoutAServerCannotTakeTheFile)
{
    // This program holds the lock but serves no channel.
    EnvOverride runtime(wxT("XDG_RUNTIME_DIR"), m_runtime.Path());
    // Destroyed before the environment override, as locals go in reverse order. Until then the
    // lock is held while the peer runs.
    std::unique_ptr<wxSingleInstanceChecker> checker(qbCreateInstanceChecker(wxT("Quobe 3")));
    ASSERT_TRUE(checker);
    EXPECT_EQ(wxT("busy"), Run(Params(wxT("book.quobe"))));
}

TEST_F(SingleInstanceProcesses, FrozenInstanceIsReportedBusyAfterTheTimeOut)
{
    ASSERT_TRUE(StartFirst()) << Log();
    // A stopped process still exists and keeps its lock and socket, but answers nothing.
    ASSERT_EQ(0, kill(static_cast<pid_t>(m_first->m_pid), SIGSTOP));
    m_timeoutMs = wxT("1000");
    // Well before the toolkit's own socket time-out of minutes.
    EXPECT_EQ(wxT("busy"), Run(Params(wxT("book.quobe"))));
    m_timeoutMs.clear();

    // Once it runs again it takes files as before.
    ASSERT_EQ(0, kill(static_cast<pid_t>(m_first->m_pid), SIGCONT));
    EXPECT_EQ(wxT("sent"), Run(Params(wxT("quit-peer"))));
    EXPECT_TRUE(WaitFor([&] { return m_first->m_ended; }, kProcessTimeoutMs));
    // The start that was turned away must not take effect late. The check comes after the instance
    // has ended, when its log is complete.
    EXPECT_FALSE(Log().Contains(wxT("book.quobe")));
}

// Shared by the tests in this process, so each one that uses it starts by clearing it or through a
// fixture that does.
wxArrayString s_opened;

// The application's side of a hand-over: a frame set as the main frame, and files only recorded.
class RecordingRequests : public qbInstanceRequests
{
public:
    wxFrame* GetMainFrame() const override { return m_frame; }
    bool OpenFile(const wxString& path) override
    {
        s_opened.Add(path);
        // Reports failure on purpose: the hand-over must count as delivered even so.
        return false;
    }

    wxFrame* m_frame = nullptr;
};

// This program as the running instance, with a frame registered as its main frame.
class RunningInstance : public SingleInstanceProcesses
{
protected:
    void SetUp() override
    {
        SingleInstanceProcesses::SetUp();
        // Set before the lock and server are created, so they use the same folder as the peers
        // that Start launches.
        m_env = std::make_unique<EnvOverride>(wxT("XDG_RUNTIME_DIR"), m_runtime.Path());
        m_checker.reset(qbCreateInstanceChecker(wxT("Quobe 3")));
        ASSERT_TRUE(m_checker);
        // This process must hold the lock itself, or the peers would be talking to some other
        // instance.
        ASSERT_FALSE(m_checker->IsAnotherRunning());
        m_server.reset(qbStartInstanceServer());
        ASSERT_TRUE(m_server);
        m_frame = new wxFrame(nullptr, wxID_ANY, wxT("Quobe"));
        m_frame->Show();
        wxTheApp->SetTopWindow(m_frame);
        m_requests.m_frame = m_frame;
        qbSetInstanceRequests(&m_requests);
        s_opened.clear();
    }

    void TearDown() override
    {
        // Peers are ended first, while the server and requests object they may be using still
        // exist.
        SingleInstanceProcesses::TearDown();
        qbSetInstanceRequests(nullptr);
        m_server.reset();
        m_checker.reset();
        wxTheApp->SetTopWindow(nullptr);
        m_frame->Destroy();
        // Destroy() only schedules the deletion of a frame. Waiting for the list to empty keeps
        // this window out of the next test.
        WaitFor([] { return wxTopLevelWindows.IsEmpty(); });
    }

    RecordingRequests m_requests;

    std::unique_ptr<EnvOverride> m_env;
    std::unique_ptr<wxSingleInstanceChecker> m_checker;
    std::unique_ptr<qbServer> m_server;
    wxFrame* m_frame = nullptr;
};

TEST_F(RunningInstance, OpensTheHandedOverFileEvenWhenOpeningFails)
{
    EXPECT_EQ(wxT("sent"), Run(Params(wxT("book.quobe"))));
    ASSERT_TRUE(WaitFor([] { return s_opened.size() == 1; }));
    EXPECT_EQ(m_work.Path() + wxT("/book.quobe"), s_opened[0]);
}

TEST_F(RunningInstance, ModalDialogTurnsTheSecondStartAway)
{
    wxDialog dialog(m_frame, wxID_ANY, wxT("Busy"));
    PeerProcess* peer = nullptr;
    // The second instance runs while the dialog is modal; the dialog closes
    // once it has ended (or after the time-out, so a fault cannot hang the run).
    dialog.CallAfter([&] {
        // Queued by CallAfter, this runs inside the loop of ShowModal, so the peer starts when the
        // dialog is already modal.
        peer = Start(Params(wxT("book.quobe")));
        WaitFor([&] { return peer->m_ended; }, kProcessTimeoutMs);
        dialog.EndModal(wxID_CANCEL);
    });
    dialog.ShowModal();
    // Stops the test before the pointer is used if the queued call never ran.
    ASSERT_TRUE(peer);
    EXPECT_TRUE(peer->m_ended);
    EXPECT_EQ(wxT("busy"), peer->m_output);
    EXPECT_TRUE(s_opened.empty());

    // Once it is closed the same start goes through.
    EXPECT_EQ(wxT("sent"), Run(Params(wxT("book.quobe"))));
    EXPECT_TRUE(WaitFor([] { return s_opened.size() == 1; }));
}

// A connection made outside the toolkit's socket code has no socket to close.
struct UnconnectedDeleter
{
    void operator()(wxConnectionBase* connection) const
    {
        connection->SetConnected(false);
        // The wx base class has a virtual destructor, so this one deleter serves both the base and
        // the derived pointer type.
        delete connection;
    }
};

TEST(InstanceServer, AcceptsItsTopicInAnyCaseOnly)
{
    struct Case
    {
        const wxChar* topic;
        bool accepted;
    };
    // "Quobe " with its trailing space is refused: case is ignored, but the text isn't trimmed.
    const Case cases[] = {
        {wxT("Quobe"), true}, {wxT("quobe"), true},   {wxT("QUOBE"), true},
        {wxT(""), false},     {wxT("Quobe "), false}, {wxT("other"), false},
    };
    qbServer server;
    for (const Case& c : cases) {
        // An accepted connection belongs to the caller. For a refused topic the pointer is null
        // and the deleter isn't called.
        std::unique_ptr<wxConnectionBase, UnconnectedDeleter> connection(server.OnAcceptConnection(c.topic));
        EXPECT_EQ(c.accepted, connection != nullptr) << c.topic;
    }
}

TEST(InstanceConnection, ExecuteNeedsTheMainFrameOnTopAndText)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, wxT("Quobe"));
    auto* other = new wxFrame(nullptr, wxID_ANY, wxT("Other"));
    RecordingRequests requests;
    qbSetInstanceRequests(&requests);
    s_opened.clear();
    std::unique_ptr<qbConnection, UnconnectedDeleter> owner(new qbConnection);
    qbConnection& connection = *owner;
    const char utf8[] = "/b\xC3\xA9/book.quobe";
    const wchar_t wide[] = L"/w/book.quobe";
    // No terminating null: the size of 4 alone marks the end of the text.
    const char unterminated[] = {'/', 'u', '.', 'q'};

    // No main frame yet, or another window on top: nothing happens.
    wxTheApp->SetTopWindow(frame);
    // The frame is on top, but the requests object still returns null as its main frame.
    EXPECT_FALSE(connection.OnExecute(wxT("Quobe"), utf8, sizeof utf8, wxIPC_UTF8TEXT));
    requests.m_frame = frame;
    wxTheApp->SetTopWindow(other);
    EXPECT_FALSE(connection.OnExecute(wxT("Quobe"), utf8, sizeof utf8, wxIPC_UTF8TEXT));
    EXPECT_TRUE(s_opened.empty());

    wxTheApp->SetTopWindow(frame);
    EXPECT_TRUE(connection.OnExecute(wxT("Quobe"), utf8, sizeof utf8, wxIPC_UTF8TEXT));
    // The size counts bytes, not characters, and includes the terminator, which must not end up in
    // the path.
    EXPECT_TRUE(connection.OnExecute(wxT("Quobe"), wide, sizeof wide, wxIPC_UNICODETEXT));
    EXPECT_TRUE(connection.OnExecute(wxT("Quobe"), unterminated, sizeof unterminated, wxIPC_TEXT));
    // Empty text or no data: raised only.
    EXPECT_TRUE(connection.OnExecute(wxT("Quobe"), "", 1, wxIPC_UTF8TEXT));
    EXPECT_TRUE(connection.OnExecute(wxT("Quobe"), nullptr, 0, wxIPC_UTF8TEXT));
    // Binary data names no file.
    EXPECT_FALSE(connection.OnExecute(wxT("Quobe"), "\x01\x02", 2, wxIPC_PRIVATE));
    // Three paths from eight calls: the two without text succeeded but added nothing, and the
    // refused ones left no trace.
    ASSERT_EQ(3u, s_opened.size());
    EXPECT_EQ(wxString::FromUTF8("/b\xC3\xA9/book.quobe"), s_opened[0]);
    EXPECT_EQ(wxT("/w/book.quobe"), s_opened[1]);
    EXPECT_EQ(wxT("/u.q"), s_opened[2]);

    // Starts at a value other than 0, so the check below proves that OnRequest wrote to it.
    size_t size = 99;
    EXPECT_EQ(nullptr, connection.OnRequest(wxT("Quobe"), wxT("item"), &size, wxIPC_TEXT));
    EXPECT_EQ(0u, size);
    EXPECT_TRUE(connection.OnPoke(wxT("Quobe"), wxT("item"), "x", 2, wxIPC_TEXT));
    EXPECT_TRUE(connection.OnStartAdvise(wxT("Quobe"), wxT("item")));

    // Must happen before the local requests object goes out of scope. The main frame is still on
    // top, so the refusal below comes from the missing object alone.
    qbSetInstanceRequests(nullptr);
    EXPECT_FALSE(connection.OnExecute(wxT("Quobe"), utf8, sizeof utf8, wxIPC_UTF8TEXT))
        << "nothing installed";
    EXPECT_EQ(3u, s_opened.size());
    wxTheApp->SetTopWindow(nullptr);
    frame->Destroy();
    other->Destroy();
    WaitFor([] { return wxTopLevelWindows.IsEmpty(); });
}

} // namespace
