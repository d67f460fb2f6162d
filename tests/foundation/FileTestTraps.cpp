/*
 * Provokes real failures of the file system and swaps process-wide hooks for the time of a test.
 * Constructors save the old state and destructors put it back, so traps of the same kind must end
 * in the reverse order of their creation. LockedFolder rests on SmallMount when the tests run as
 * root and on permission bits otherwise.
 */
#include "FileTestTraps.h"

#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/utils.h>

#include <algorithm>
#include <csignal>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quobe::test {

bool RunningAsRoot()
{
    return ::geteuid() == 0;
}

SmallMount::SmallMount(const wxString& folder, int kilobytes) : m_folder(folder)
{
    if (!RunningAsRoot())
        return;
    // The mode gives the new root folder ordinary permissions; tmpfs would otherwise make it
    // writable by everyone.
    std::string options = "size=" + std::to_string(kilobytes) + "k,mode=0755";
    m_mounted = ::mount("tmpfs", folder.fn_str(), "tmpfs", 0, options.c_str()) == 0;
}

SmallMount::~SmallMount()
{
    // Detaching lets the mount go even while a file on it is still open.
    if (m_mounted)
        ::umount2(m_folder.fn_str(), MNT_DETACH);
}

bool SmallMount::MakeReadOnly()
{
    // A remount changes the flags of the existing mount, so files already placed there stay and
    // become read-only.
    return m_mounted && ::mount("tmpfs", m_folder.fn_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}

bool SmallMount::Fill()
{
    if (!m_mounted)
        return false;
    wxFFile filler(m_folder + wxT("/filler"), wxT("wb"));
    if (!filler.IsOpened())
        return false;
    // Flushing after each block of 4096 bytes keeps the C library's buffer from hiding the full
    // disk. The filler file is left in place, since it is what occupies the space.
    std::vector<char> block(4096, 'f');
    // tmpfs reports the full disk on write or on flush.
    while (::fwrite(block.data(), 1, block.size(), filler.fp()) == block.size() &&
           ::fflush(filler.fp()) == 0) {
    }
    ::clearerr(filler.fp());
    return true;
}

LockedFolder::LockedFolder(const wxString& folder) : m_folder(folder)
{
    if (RunningAsRoot()) {
        // Mounted here and not in Lock(), because a new mount would hide files that were put into
        // the folder before it.
        m_mount = new SmallMount(folder, 1024);
        m_available = m_mount->Mounted();
    } else {
        m_available = true;
    }
}

LockedFolder::~LockedFolder()
{
    // Gives the owner write permission again so that the folder can be emptied and removed.
    if (m_locked && !m_mount)
        ::chmod(m_folder.fn_str(), 0755);
    delete m_mount;
}

bool LockedFolder::Lock(bool lockFiles)
{
    if (!m_available)
        return false;
    m_locked = true;
    if (m_mount)
        return m_mount->MakeReadOnly();
    if (lockFiles) {
        // The folder's bits stop creating, renaming and deleting entries but not writing into an
        // existing file, so the files need their own read-only bits.
        for (const wxString& name : FolderEntries(m_folder))
            ::chmod((m_folder + wxT("/") + name).fn_str(), 0444);
    }
    return ::chmod(m_folder.fn_str(), 0555) == 0;
}

FileSizeLimit::FileSizeLimit(long bytes)
{
    struct rlimit old;
    ::getrlimit(RLIMIT_FSIZE, &old);
    m_oldSoft = old.rlim_cur;
    m_oldHard = old.rlim_max;
    // Without this the process would be killed instead of the write failing.
    m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit = old;
    // Only the soft limit is lowered. The hard limit stays, because an ordinary process could not
    // raise it again in the destructor.
    limit.rlim_cur = static_cast<rlim_t>(bytes);
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit()
{
    struct rlimit old;
    old.rlim_cur = static_cast<rlim_t>(m_oldSoft);
    old.rlim_max = static_cast<rlim_t>(m_oldHard);
    ::setrlimit(RLIMIT_FSIZE, &old);
    // The signal handler comes back after the limit is lifted, so no write can meet the small
    // limit with the old handler in place.
    std::signal(SIGXFSZ, m_oldHandler);
}

EnvOverride::EnvOverride(const wxString& name, const wxChar* value) : m_name(name)
{
    // Remembers whether the variable existed, since one set to an empty text must come back as
    // empty and not be removed.
    m_hadValue = wxGetEnv(name, &m_old);
    if (value)
        wxSetEnv(name, value);
    else
        wxUnsetEnv(name);
}

EnvOverride::~EnvOverride()
{
    if (m_hadValue)
        wxSetEnv(m_name, m_old);
    else
        wxUnsetEnv(m_name);
}

LogCapture::LogCapture()
{
    m_previous = wxLog::SetActiveTarget(this);
}

LogCapture::~LogCapture()
{
    wxLog::SetActiveTarget(m_previous);
}

bool LogCapture::Contains(const wxString& text) const
{
    return std::any_of(m_messages.begin(), m_messages.end(),
                       [&text](const wxString& message) { return message.Contains(text); });
}

void LogCapture::DoLogTextAtLevel(wxLogLevel, const wxString& msg)
{
    // Messages of every level are kept alike and are not passed on to the previous target.
    m_messages.push_back(msg);
}

ScriptedPrompt::ScriptedPrompt(std::vector<bool> answers, std::function<void()> onAsk)
    : m_answers(std::move(answers)), m_onAsk(std::move(onAsk))
{
    m_previous = quobe::SetRetryPrompt([this](wxWindow*, const wxString& message, const wxString& caption) {
        // The question is recorded before the callback runs, so its number already counts towards
        // the answer chosen below.
        m_questions.push_back({message, caption});
        if (m_onAsk)
            m_onAsk();
        if (m_answers.empty())
            return false;
        // With two answers the third question gives min(3, 2) - 1 = 1, the last one again. The
        // empty script is handled above because 0 - 1 would wrap around.
        size_t index = std::min(m_questions.size(), m_answers.size()) - 1;
        // An element of a vector of bool is a proxy object; the cast makes both returns of the
        // lambda plain bool.
        return static_cast<bool>(m_answers[index]);
    });
}

ScriptedPrompt::~ScriptedPrompt()
{
    quobe::SetRetryPrompt(m_previous);
}

std::vector<wxString> FolderEntries(const wxString& folder)
{
    std::vector<wxString> names;
    wxDir dir(folder);
    if (!dir.IsOpened())
        return names;
    wxString name;
    for (bool found = dir.GetFirst(&name, wxEmptyString, wxDIR_DEFAULT | wxDIR_HIDDEN); found;
         found = dir.GetNext(&name))
        names.push_back(name);
    // A folder gives its entries in no fixed order, so sorting lets tests compare whole lists.
    std::sort(names.begin(), names.end());
    return names;
}

int FileMode(const wxString& path)
{
    struct stat info;
    // The mask keeps the set-user, set-group and sticky bits beside the nine permission bits. A
    // failed stat gives -1, which no real mode can equal.
    return ::stat(path.fn_str(), &info) == 0 ? static_cast<int>(info.st_mode & 07777) : -1;
}

} // namespace quobe::test
