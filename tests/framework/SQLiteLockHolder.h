#pragma once

#include <wx/string.h>

#include <csignal>
#include <cstdio>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quobe::test {

// Another program in the middle of a write to an SQLite database: a child process that holds
// SQLite's reserved lock on the file for the given time, or until the holder is ended.
class SQLiteLockHolder
{
public:
    SQLiteLockHolder(const wxString& path, unsigned seconds)
    {
        int ready[2];
        if (::pipe(ready) != 0)
            return;
        fflush(nullptr);
        m_child = ::fork();
        if (m_child == 0) {
            const int descriptor = ::open(path.fn_str(), O_RDWR);
            struct flock lock = {};
            lock.l_type = F_WRLCK;
            lock.l_whence = SEEK_SET;
            lock.l_start = 0x40000001;
            lock.l_len = 1;
            if (descriptor >= 0 && ::fcntl(descriptor, F_SETLK, &lock) == 0)
                (void)!::write(ready[1], "l", 1);
            ::sleep(seconds);
            _exit(0);
        }
        ::close(ready[1]);
        char answer = 0;
        m_holds = m_child > 0 && ::read(ready[0], &answer, 1) == 1;
        ::close(ready[0]);
    }
    ~SQLiteLockHolder() { End(); }
    SQLiteLockHolder(const SQLiteLockHolder&) = delete;
    SQLiteLockHolder& operator=(const SQLiteLockHolder&) = delete;

    // Whether the lock was taken.
    bool Holds() const { return m_holds; }
    // Ends the holder at once; with wait, lets its time run out first.
    void End(bool wait = false)
    {
        if (m_child <= 0)
            return;
        if (!wait)
            ::kill(m_child, SIGKILL);
        ::waitpid(m_child, nullptr, 0);
        m_child = -1;
    }

private:
    pid_t m_child = -1;
    bool m_holds = false;
};

} // namespace quobe::test
