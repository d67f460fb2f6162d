#pragma once

#include <string>

#include <sys/types.h>

namespace quobe::test {

// What one window test process owns for its length, so that window tests can run side by side:
// its own virtual X server (simulated keys, focus, the clipboard and screenshots are the display's,
// never another test's) and its own home, settings, data, cache and runtime folders (the program's
// single-instance socket, settings and lock files never meet another test's). Everything is taken
// down when the object goes; the server also ends should the test process die first.
class PrivateTestSession
{
public:
    PrivateTestSession() = default;
    ~PrivateTestSession();
    PrivateTestSession(const PrivateTestSession&) = delete;
    PrivateTestSession& operator=(const PrivateTestSession&) = delete;

    // Starts the server and sets DISPLAY and the folder variables for this process and the programs
    // it starts. Answers false, with the reason in `error`, when the server did not start.
    bool Start(std::string& error);

    const std::string& Display() const { return m_display; }
    const std::string& Folder() const { return m_folder; }

private:
    bool StartServer(std::string& error);
    void StopServer();

    pid_t m_server = 0;
    std::string m_display;
    std::string m_folder;
};

// The screenshot of the whole display into the file; false when it could not be taken.
bool CaptureDisplay(const std::string& file);

} // namespace quobe::test
