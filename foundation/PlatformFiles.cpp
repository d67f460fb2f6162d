/*
 * Puts files in place so that the target changes in one step, by rename, after the new content is
 * complete. CopyFileAtomically writes to a file from CreateUniqueFile in the target's own folder,
 * then renames it; ReplaceFile tries a plain rename first and falls back on that copy. Failures
 * travel through errno, so the clean-up helpers save and restore it.
 */
#include "foundation/PlatformFiles.h"

#include <wx/filefn.h>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace quobe::platform {

namespace {

// Closes a descriptor on every exit without disturbing errno, so that the
// caller's failure still reports the first error.
class Descriptor
{
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0) {
            int saved = errno;
            ::close(m_fd);
            errno = saved;
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int Get() const { return m_fd; }
    bool Close()
    {
        int fd = m_fd;
        // Forgotten before closing, so the destructor cannot close the same number again. Call
        // this only on an open descriptor; its answer matters because a write error may surface
        // only at close.
        m_fd = -1;
        return ::close(fd) == 0;
    }

private:
    int m_fd;
};

void RemoveKeepingErrno(const wxString& path)
{
    int saved = errno;
    ::unlink(path.fn_str());
    errno = saved;
}

// A write may take only part of the data, so the loop goes on from where it stopped. A write of
// nothing becomes EIO, as it would otherwise repeat for ever with no errno set.
bool WriteAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (written == 0) {
            errno = EIO;
            return false;
        }
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

bool CopyDescriptor(int in, int out)
{
    char buffer[65536];
    for (;;) {
        ssize_t got = ::read(in, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (got == 0)
            return true;
        if (!WriteAll(out, buffer, static_cast<size_t>(got)))
            return false;
    }
}

wxString FolderOf(const wxString& path)
{
    wxString folder = wxPathOnly(path);
    // A bare name such as "a.txt" lies in the current folder, "."; an absolute path with no folder
    // part lies in "/".
    if (folder.empty())
        folder = path.StartsWith(wxT("/")) ? wxString(wxT("/")) : wxString(wxT("."));
    return folder;
}

// A target that is a symbolic link is replaced through the link, as writing
// to it would do, instead of the link itself being swapped for a file.
wxString ResolveLink(const wxString& path)
{
    struct stat st;
    if (::lstat(path.fn_str(), &st) != 0 || !S_ISLNK(st.st_mode))
        return path;
    // With a null buffer realpath allocates the result, which must be freed here.
    char* real = ::realpath(path.fn_str(), nullptr);
    if (!real)
        return path;
    wxString resolved(real, *wxConvFileName);
    std::free(real);
    return resolved.empty() ? path : resolved;
}

} // namespace

mode_t DefaultFileMode()
{
    // The mask can be read only by setting it, so it is put back at once. A mask of 022 gives 0666
    // & ~022 = 0644.
    mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

wxString CreateUniqueFile(const wxString& folder, const wxString& prefix)
{
    wxString base = folder;
    if (!base.empty() && !base.EndsWith(wxT("/")))
        base += wxT("/");
    base += prefix.Left(3);

    std::random_device seed;
    // Starts at a random number from 1 to 0xFFFF and counts up, going from 0xFFFF back to 1, so
    // each number is tried once: "/tmp" and "abcd" may give "/tmp/abc1A2B.tmp".
    unsigned number = seed() % 0xFFFF + 1;
    for (unsigned attempt = 0; attempt < 0xFFFF; ++attempt) {
        wxString candidate = base + wxString::Format(wxT("%X.tmp"), number);
        // O_EXCL makes the test for an existing name and the creation one step, so two processes
        // cannot both get the same file.
        int fd = ::open(candidate.fn_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
            return candidate;
        }
        if (errno != EEXIST)
            return wxString();
        number = number % 0xFFFF + 1;
    }
    errno = EEXIST;
    return wxString();
}

bool CopyFileAtomically(const wxString& source, const wxString& target, bool failIfExists)
{
    Descriptor in(::open(source.fn_str(), O_RDONLY | O_CLOEXEC));
    if (in.Get() < 0)
        return false;
    struct stat sourceInfo;
    if (::fstat(in.Get(), &sourceInfo) != 0)
        return false;
    // Opening a folder for reading succeeds, so it has to be turned down here.
    if (S_ISDIR(sourceInfo.st_mode)) {
        errno = EISDIR;
        return false;
    }

    wxString destination = ResolveLink(target);
    struct stat targetInfo;
    if (::stat(destination.fn_str(), &targetInfo) == 0) {
        if (failIfExists) {
            errno = EEXIST;
            return false;
        }
        if (S_ISDIR(targetInfo.st_mode)) {
            errno = EISDIR;
            return false;
        }
        // Copying a file onto itself must not go through a truncation.
        if (targetInfo.st_dev == sourceInfo.st_dev && targetInfo.st_ino == sourceInfo.st_ino)
            return true;
    }

    // Hidden, so that a copy cut short by a crash does not pass for a document.
    wxString partial = CreateUniqueFile(FolderOf(destination), wxT(".~q"));
    if (partial.empty())
        return false;
    Descriptor out(::open(partial.fn_str(), O_WRONLY | O_TRUNC | O_CLOEXEC));
    // The order matters: the mode is set once the bytes are in, and fsync and close must succeed
    // before the rename, or an incomplete file could take the target's name.
    bool ok = out.Get() >= 0 && CopyDescriptor(in.Get(), out.Get()) &&
              ::fchmod(out.Get(), sourceInfo.st_mode & 07777) == 0 && ::fsync(out.Get()) == 0 && out.Close();
    // Looks again, as the target may have appeared during the copy and rename would replace it.
    if (ok && failIfExists && ::access(destination.fn_str(), F_OK) == 0) {
        errno = EEXIST;
        ok = false;
    }
    if (ok)
        ok = ::rename(partial.fn_str(), destination.fn_str()) == 0;
    if (!ok)
        RemoveKeepingErrno(partial);
    return ok;
}

bool ReplaceFile(const wxString& source, const wxString& target)
{
    struct stat sourceInfo;
    if (::stat(source.fn_str(), &sourceInfo) != 0)
        return false;
    wxString destination = ResolveLink(target);
    struct stat targetInfo;
    mode_t mode =
        ::stat(destination.fn_str(), &targetInfo) == 0 ? (targetInfo.st_mode & 07777) : DefaultFileMode();
    // Set before the move, so the file arrives with its final mode; the fallback copy takes its
    // mode from the source too.
    if ((sourceInfo.st_mode & 07777) != mode)
        ::chmod(source.fn_str(), mode);

    if (::rename(source.fn_str(), destination.fn_str()) == 0)
        return true;
    // Rename cannot cross file systems. The source is removed only after the copy has succeeded.
    if (!CopyFileAtomically(source, destination, false))
        return false;
    ::unlink(source.fn_str());
    return true;
}

} // namespace quobe::platform
