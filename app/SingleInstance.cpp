#include "app/SingleInstance.h"

#include <wx/dialog.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include <dirent.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

const wxChar qbInstanceService[] = wxT("Quobe");
const wxChar qbInstanceTopic[] = wxT("Quobe");
const long qbInstanceHandOverTimeoutMs = 10000;

namespace {

const wxChar kAcceptedTopic[] = wxT("quobe");
// The socket's name beside the checker's lock in the instance folder.
const wxChar kChannelSuffix[] = wxT(".socket");

// A real folder (not a link to one) of this user that nobody else may enter.
bool IsPrivateFolder(const wxString& path)
{
    struct stat info;
    if (path.empty() || lstat(path.fn_str(), &info) != 0)
        return false;
    return S_ISDIR(info.st_mode) && info.st_uid == geteuid() && (info.st_mode & 077) == 0;
}

wxString FallbackFolder()
{
    wxString temp = wxFileName::GetTempDir();
    if (temp.empty())
        return wxString();
    const wxString folder =
        wxFileName(temp, wxString::Format(wxT("quobe-%lu"), static_cast<unsigned long>(geteuid())))
            .GetFullPath();
    struct stat info;
    if (lstat(folder.fn_str(), &info) != 0) {
        if (mkdir(folder.fn_str(), 0700) != 0)
            return wxString();
    } else if (S_ISDIR(info.st_mode) && info.st_uid == geteuid() && (info.st_mode & 077) != 0) {
        // Ours but opened up to others since: close it again. A folder of
        // another user, or a link, is never used.
        if (chmod(folder.fn_str(), 0700) != 0)
            return wxString();
    }
    return IsPrivateFolder(folder) ? folder : wxString();
}

bool IsModalDialogShown()
{
    for (wxWindow* window : wxTopLevelWindows) {
        auto* dialog = wxDynamicCast(window, wxDialog);
        if (dialog && dialog->IsModal())
            return true;
    }
    return false;
}

// The execute data as text. Only the text forms carry a file name; anything
// else answers false. A missing terminating zero is tolerated.
bool DecodeExecuteText(const void* data, size_t size, wxIPCFormat format, wxString& text)
{
    text.clear();
    if (!data || size == 0)
        return format == wxIPC_TEXT || format == wxIPC_UTF8TEXT || format == wxIPC_UNICODETEXT;
    switch (format) {
    case wxIPC_TEXT:
    case wxIPC_UTF8TEXT: {
        const char* bytes = static_cast<const char*>(data);
        size_t length = 0;
        while (length < size && bytes[length] != '\0')
            ++length;
        text = format == wxIPC_UTF8TEXT ? wxString::FromUTF8(bytes, length) : wxString(bytes, length);
        return true;
    }
    case wxIPC_UNICODETEXT: {
        const wchar_t* chars = static_cast<const wchar_t*>(data);
        const size_t count = size / sizeof(wchar_t);
        size_t length = 0;
        while (length < count && chars[length] != L'\0')
            ++length;
        text = wxString(chars, length);
        return true;
    }
    default:
        return false;
    }
}

// Shuts down every socket of this process that leads to the path, so that a
// read blocked on it fails at once.
void ShutDownSocketsTo(const std::string& path)
{
    DIR* folder = opendir("/proc/self/fd");
    if (!folder)
        return;
    while (dirent* entry = readdir(folder)) {
        if (entry->d_name[0] < '0' || entry->d_name[0] > '9')
            continue;
        const int fd = std::atoi(entry->d_name);
        sockaddr_un peer{};
        socklen_t length = sizeof peer;
        if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) != 0 || peer.sun_family != AF_UNIX)
            continue;
        if (std::strncmp(peer.sun_path, path.c_str(), sizeof peer.sun_path) == 0)
            shutdown(fd, SHUT_RDWR);
    }
    closedir(folder);
}

// The toolkit's client waits for the running instance's answer as long as its
// sockets allow (minutes); a frozen instance must not keep the second start
// waiting without a word. After the time-out this cuts the connection, and the
// hand-over fails as if the instance had refused.
class HandOverWatchdog
{
public:
    HandOverWatchdog(const wxString& channel, long timeoutMs)
    {
        const std::string path(channel.fn_str());
        m_thread = std::thread([this, path, timeoutMs] {
            std::unique_lock<std::mutex> lock(m_mutex);
            if (!m_finished.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return m_done; }))
                ShutDownSocketsTo(path);
        });
    }
    ~HandOverWatchdog()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_done = true;
        }
        m_finished.notify_all();
        m_thread.join();
    }
    HandOverWatchdog(const HandOverWatchdog&) = delete;
    HandOverWatchdog& operator=(const HandOverWatchdog&) = delete;

private:
    std::mutex m_mutex;
    std::condition_variable m_finished;
    bool m_done = false;
    std::thread m_thread;
};

} // namespace

wxString qbGetInstanceFolder()
{
    wxString runtime;
    if (wxGetEnv(wxT("XDG_RUNTIME_DIR"), &runtime) && wxIsAbsolutePath(runtime) && IsPrivateFolder(runtime))
        return runtime;
    return FallbackFolder();
}

wxString qbGetInstanceChannel(const wxString& service)
{
    const wxString folder = qbGetInstanceFolder();
    if (folder.empty() || service.empty())
        return wxString();
    return wxFileName(folder, service + kChannelSuffix).GetFullPath();
}

wxSingleInstanceChecker* qbCreateInstanceChecker(const wxString& appName)
{
    const wxString folder = qbGetInstanceFolder();
    if (folder.empty())
        return nullptr;
    auto checker = std::make_unique<wxSingleInstanceChecker>();
    if (!checker->Create(appName, folder))
        return nullptr;
    return checker.release();
}

namespace {
qbInstanceRequests* g_instanceRequests = nullptr;
}

void qbSetInstanceRequests(qbInstanceRequests* requests)
{
    g_instanceRequests = requests;
}

bool qbConnection::OnExecute(const wxString& WXUNUSED(topic), const void* data, size_t size,
                             wxIPCFormat format)
{
    wxFrame* mainFrame = g_instanceRequests ? g_instanceRequests->GetMainFrame() : nullptr;
    if (!wxTheApp || !mainFrame || wxTheApp->GetTopWindow() != mainFrame)
        return false;
    wxString path;
    if (!DecodeExecuteText(data, size, format, path))
        return false;
    if (path.empty()) {
        // Brought back from the task bar too: raising alone leaves it there.
        if (mainFrame->IsIconized())
            mainFrame->Iconize(false);
        mainFrame->Raise();
    } else {
        g_instanceRequests->OpenFile(path);
    }
    return true;
}

const void* qbConnection::OnRequest(const wxString& WXUNUSED(topic), const wxString& WXUNUSED(item),
                                    size_t* size, wxIPCFormat WXUNUSED(format))
{
    if (size)
        *size = 0;
    return nullptr;
}

bool qbConnection::OnPoke(const wxString& WXUNUSED(topic), const wxString& WXUNUSED(item),
                          const void* WXUNUSED(data), size_t WXUNUSED(size), wxIPCFormat WXUNUSED(format))
{
    return true;
}

bool qbConnection::OnStartAdvise(const wxString& WXUNUSED(topic), const wxString& WXUNUSED(item))
{
    return true;
}

wxConnectionBase* qbServer::OnAcceptConnection(const wxString& topic)
{
    if (topic.Lower() != kAcceptedTopic)
        return nullptr;
    if (IsModalDialogShown())
        return nullptr;
    return new qbConnection;
}

wxConnectionBase* qbClient::OnMakeConnection()
{
    return new qbConnection;
}

qbServer* qbStartInstanceServer(const wxString& service)
{
    const wxString channel = qbGetInstanceChannel(service);
    if (channel.empty())
        return nullptr;
    // Whatever is left at the channel's path (the socket of an instance that
    // was killed) is replaced: the checker has already found no instance alive.
    auto server = std::make_unique<qbServer>();
    if (!server->Create(channel))
        return nullptr;
    return server.release();
}

wxString qbGetHandOverArgument(const wxArrayString& parameters)
{
    if (parameters.empty() || parameters[0].empty())
        return wxString();
    wxFileName name(parameters[0]);
    name.Normalize(wxPATH_NORM_LONG | wxPATH_NORM_ABSOLUTE | wxPATH_NORM_TILDE | wxPATH_NORM_DOTS);
    return name.GetFullPath();
}

bool qbSendToRunningInstance(const wxString& argument, const wxString& service, long timeoutMs)
{
    const wxString channel = qbGetInstanceChannel(service);
    if (channel.empty())
        return false;
    // Nothing about the attempt reaches the log: this instance is about to end.
    wxLogNull quiet;
    HandOverWatchdog watchdog(channel, timeoutMs);
    qbClient client;
    std::unique_ptr<wxConnectionBase> connection(
        client.MakeConnection(wxT("localhost"), channel, qbInstanceTopic));
    if (!connection)
        return false;
    // What the running instance makes of it is its own affair.
    connection->Execute(argument);
    connection->Disconnect();
    return true;
}

void qbShowInstanceBusyMessage()
{
    wxMessageBox(wxT("Sorry, the existing instance of Quobe may be too busy to respond.\n"
                     "Please close any open Quobe dialogs and retry."),
                 _("Quobe"), wxOK | wxICON_INFORMATION, nullptr);
}

bool qbHandOverToRunningInstance(const wxString& argument)
{
    if (qbSendToRunningInstance(argument))
        return true;
    qbShowInstanceBusyMessage();
    return false;
}
