#include "framework/tsLockInfo.h"

#include "foundation/StagingFiles.h"
#include "foundation/TextConversions.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/utils.h>
#include <wx/xml/xml.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

// A lock file holds six short values. Anything much larger is not one, and
// a deeply nested document would exhaust the stack when the toolkit frees it.
const wxULongLong kMaxLockFileSize = 64 * 1024;

bool WriteAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

// Writes a new file, failing with EEXIST when the name is taken.
bool WriteExclusive(const wxString& fileName, const wxMemoryOutputStream& content)
{
    const int fd = ::open(fileName.fn_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    const wxStreamBuffer* buffer = content.GetOutputStreamBuffer();
    const bool written =
        WriteAll(fd, static_cast<const char*>(buffer->GetBufferStart()), buffer->GetIntPosition());
    const int savedErrno = errno;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        ::unlink(fileName.fn_str());
        errno = written ? EIO : savedErrno;
        return false;
    }
    return true;
}

} // namespace

void tsLockInfo::Clear()
{
    *this = tsLockInfo();
}

bool tsLockInfo::Write(const wxString& fileName) const
{
    if (wxFileExists(fileName))
        wxRemoveFile(fileName);
    return Create(fileName);
}

// The document is written completely under a name of its own and then linked to the lock's
// name: link() fails when that name exists, so testing for the lock and taking it are a single
// step. Where the file system has no hard links, an exclusive create does the test instead.
bool tsLockInfo::Create(const wxString& fileName, bool* existed) const
{
    if (existed)
        *existed = false;

    auto* root = new wxXmlNode(wxXML_ELEMENT_NODE, "lock");
    root->AddAttribute("sessionid", m_sessionId);
    if (!m_userName.empty())
        root->AddAttribute("username", m_userName);
    if (!m_systemUserName.empty())
        root->AddAttribute("systemusername", m_systemUserName);
    root->AddAttribute("hostname", m_hostName);
    root->AddAttribute("os", m_os);
    root->AddAttribute("time", m_time);
    if (m_processId > 0)
        root->AddAttribute("processid", wxString::Format("%ld", m_processId));

    wxXmlDocument document;
    document.SetRoot(root);
    wxMemoryOutputStream content;
    if (!document.Save(content, 1))
        return false;

    // The process id keeps two programs started together apart even when their random numbers
    // agree; the random part keeps apart two hosts sharing the folder.
    const wxString staging =
        wxString::Format("%s.%ld-%s.tmp", fileName, static_cast<long>(::getpid()), RandomHex(2));
    if (WriteExclusive(staging, content)) {
        const int linked = ::link(staging.fn_str(), fileName.fn_str());
        const int linkErrno = errno;
        ::unlink(staging.fn_str());
        if (linked == 0)
            return true;
        if (linkErrno == EEXIST) {
            if (existed)
                *existed = true;
            return false;
        }
        if (linkErrno != EPERM && linkErrno != ENOTSUP && linkErrno != ENOSYS && linkErrno != EMLINK)
            return false;
    } else if (errno != EEXIST) {
        // Without a folder or the right to write in it the direct attempt fails just the same.
        return false;
    }

    if (WriteExclusive(fileName, content))
        return true;
    if (errno == EEXIST && existed)
        *existed = true;
    return false;
}

bool tsLockInfo::Read(const wxString& fileName)
{
    wxFileName file(fileName);
    if (!file.FileExists())
        return false;
    const wxULongLong size = file.GetSize();
    if (size == wxInvalidSize || size > kMaxLockFileSize)
        return false;

    wxXmlDocument document;
    {
        // A damaged lock file is the caller's to report, in its own words.
        wxLogNull noParserMessages;
        if (!document.Load(fileName, "UTF-8"))
            return false;
    }
    const wxXmlNode* root = document.GetRoot();
    if (!root || root->GetName() != "lock")
        return false;

    m_sessionId = root->GetAttribute("sessionid");
    m_userName = root->GetAttribute("username");
    m_systemUserName = root->GetAttribute("systemusername");
    m_hostName = root->GetAttribute("hostname");
    m_os = root->GetAttribute("os");
    m_time = root->GetAttribute("time");
    const wxString processId = root->GetAttribute("processid");
    long pid = 0;
    m_processId = processId.length() <= 10 && processId.find_first_not_of("0123456789") == wxString::npos &&
                          processId.ToLong(&pid) && pid > 0
                      ? pid
                      : 0;
    return true;
}

wxString tsLockInfo::GetLockFilePath(const wxString& path, const wxString& extension)
{
    return path + "." + extension;
}

bool tsLockInfo::WriteLockFile(const wxString& path, const wxString& extension) const
{
    return Write(GetLockFilePath(path, extension));
}

bool tsLockInfo::CreateLockFile(const wxString& path, const wxString& extension, bool* existed) const
{
    return Create(GetLockFilePath(path, extension), existed);
}

bool tsLockInfo::WriteNewLockFile(const wxString& path, const wxString& extension)
{
    m_sessionId = NewSessionId();
    return WriteLockFile(path, extension);
}

bool tsLockInfo::ReadLockFile(const wxString& path, const wxString& extension)
{
    return Read(GetLockFilePath(path, extension));
}

bool tsLockInfo::LockFileExists(const wxString& path, const wxString& extension)
{
    return wxFileName::FileExists(GetLockFilePath(path, extension));
}

bool tsLockInfo::RemoveLockFile(const wxString& path, const wxString& extension)
{
    const wxString lockFile = GetLockFilePath(path, extension);
    // The callers report a failure in their own words; the toolkit's raw message would repeat it.
    wxLogNull quiet;
    return wxFileName::FileExists(lockFile) && wxRemoveFile(lockFile);
}

wxString tsLockInfo::NewSessionId()
{
    return GenerateUUID();
}

bool tsLockInfo::IsAbandoned() const
{
    return m_processId > 0 && m_processId != static_cast<long>(::getpid()) && !m_systemUserName.empty() &&
           m_systemUserName == wxGetUserId() && !m_hostName.empty() && m_hostName == wxGetHostName() &&
           !tsIsProcessRunning(m_processId);
}

// The lock file is first moved to a name of this program's own, which only one program can do;
// what was moved is then read again. When it was no longer the abandoned lock but a fresh one
// that another program had written meanwhile, it is put back, unless yet another lock took its
// place.
bool tsLockInfo::RemoveAbandonedLockFile(const wxString& path, const wxString& extension,
                                         const tsLockInfo& abandoned)
{
    const wxString lockFile = GetLockFilePath(path, extension);
    const wxString moved =
        wxString::Format("%s.%ld-%s.stale", lockFile, static_cast<long>(::getpid()), RandomHex(2));
    if (::rename(lockFile.fn_str(), moved.fn_str()) != 0)
        return false;
    tsLockInfo found;
    if (found.Read(moved) && found.m_sessionId == abandoned.m_sessionId) {
        ::unlink(moved.fn_str());
        return true;
    }
    ::link(moved.fn_str(), lockFile.fn_str());
    ::unlink(moved.fn_str());
    return false;
}

bool tsIsProcessRunning(long pid)
{
    return IsProcessRunning(pid);
}

bool tsLockInfo::operator==(const tsLockInfo& other) const
{
    return m_sessionId == other.m_sessionId && m_userName == other.m_userName &&
           m_systemUserName == other.m_systemUserName && m_hostName == other.m_hostName &&
           m_os == other.m_os && m_time == other.m_time && m_processId == other.m_processId;
}
