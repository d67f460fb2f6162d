#include "foundation/AppFolders.h"

#include "foundation/PathUtils.h"

#include <wx/intl.h>
#include <wx/log.h>

#include <wx/filename.h>
#include <wx/utils.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <utility>
#include <vector>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::function<wxString()>& SettingReader()
{
    static std::function<wxString()> reader;
    return reader;
}

// The folders this process made, removed when the program ends. The toolkit may be gone by then,
// so the removal uses the standard library, which never follows a link out of the tree. Each is
// held open so that its inode cannot go to a folder made at the same place after this one was
// removed: that one is not ours to remove.
class ProcessFolders
{
public:
    void Add(const std::string& folder)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Those already removed are let go, so that the list is only as long as what still stands.
        m_folders.erase(std::remove_if(m_folders.begin(), m_folders.end(),
                                       [](const Made& made) {
                                           if (StillStands(made))
                                               return false;
                                           ::close(made.handle);
                                           return true;
                                       }),
                        m_folders.end());
        const int handle = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (handle >= 0)
            m_folders.push_back({::getpid(), folder, handle});
    }
    ~ProcessFolders()
    {
        // A child forked from this process ends with the list too: it removes its own folders only.
        const pid_t self = ::getpid();
        for (const Made& made : m_folders) {
            if (made.owner == self && StillStands(made)) {
                std::error_code ignored;
                std::filesystem::remove_all(made.folder, ignored);
            }
            ::close(made.handle);
        }
    }

private:
    struct Made
    {
        pid_t owner;
        std::string folder;
        int handle;
    };
    static bool StillStands(const Made& made)
    {
        struct stat held;
        struct stat there;
        return ::fstat(made.handle, &held) == 0 && ::lstat(made.folder.c_str(), &there) == 0 &&
               S_ISDIR(there.st_mode) && held.st_dev == there.st_dev && held.st_ino == there.st_ino;
    }
    std::mutex m_mutex;
    std::vector<Made> m_folders;
};

ProcessFolders& MadeFolders()
{
    static ProcessFolders folders;
    return folders;
}

wxString NoFolderMessage()
{
    return _("Sorry, there is no temporary folder to work in.");
}

} // namespace

wxString GetPrivateTemporaryFolder(wxString* error)
{
    const wxString folder =
        AppendPathComponent(GetTempFolder(), wxString::Format("quobe-%lu", (unsigned long)getuid()), "/");
    const wxCharBuffer path = folder.fn_str();
    if (::mkdir(path, 0700) != 0 && errno != EEXIST) {
        if (error)
            *error = wxString::Format(_("Sorry, the temporary folder %s could not be made."), folder);
        return wxString();
    }
    struct stat info;
    if (::lstat(path, &info) != 0 || S_ISLNK(info.st_mode) || !S_ISDIR(info.st_mode) ||
        info.st_uid != getuid()) {
        if (error)
            *error =
                wxString::Format(_("Sorry, the temporary folder %s is not used: it is a symbolic link, not a "
                                   "folder, or belongs to another user."),
                                 folder);
        return wxString();
    }
    // Made by an earlier run with a looser mask: nobody else may look in.
    if ((info.st_mode & 077) != 0)
        ::chmod(path, 0700);
    return folder;
}

void SetTemporaryFolderSetting(std::function<wxString()> reader)
{
    SettingReader() = std::move(reader);
}

wxString GetTemporaryFolder()
{
    wxString error;
    const wxString system = GetPrivateTemporaryFolder(&error);
    if (system.empty()) {
        wxLogError("%s", error);
        return system;
    }
    wxString custom = SettingReader() ? SettingReader()() : wxString();
    if (custom.empty())
        return system;
    custom.Replace("%DOCUMENTFOLDER%", GetDocumentsFolder());
    custom.Replace("%TEMPFOLDER%", system);
    if (!wxDirExists(custom)) {
        wxLogNull noLog;
        CreateDirectories(custom);
    }
    if (wxDirExists(custom))
        return custom;
    wxLogWarning(_("Custom temporary folder %s does not exist, using system temporary folder."), custom);
    return system;
}

wxString MakeProcessTemporaryFolder(const wxString& name, wxString* error)
{
    // The caller reports the cause where the work was asked for, rather than a log of its own here.
    wxString cause;
    const wxString temporary = GetPrivateTemporaryFolder(&cause).empty() ? wxString() : GetTemporaryFolder();
    if (temporary.empty()) {
        if (error)
            *error = cause.empty() ? NoFolderMessage() : cause;
        return wxString();
    }
    // The random end makes the name one nobody can have made ready beforehand, not even a program of
    // the same id in another PID namespace sharing a custom folder; the folder is made 0700 and a link
    // at its place makes it fail.
    const wxString pattern =
        AppendPathComponent(temporary, wxString::Format("%s-%lu-XXXXXX", name, wxGetProcessId()), "/");
    const wxCharBuffer encoded = pattern.fn_str();
    std::vector<char> path(encoded.data(), encoded.data() + encoded.length() + 1);
    if (!::mkdtemp(path.data())) {
        if (error)
            *error = wxString::Format(_("Sorry, unable to create a temporary folder in %s."), temporary);
        return wxString();
    }
    MadeFolders().Add(path.data());
    return wxString(path.data(), wxConvFile);
}

bool MakeEmptyFolder(const wxString& folder, wxString* error)
{
    if (folder.empty()) {
        if (error)
            *error = NoFolderMessage();
        return false;
    }
    const wxCharBuffer path = folder.fn_str();
    struct stat info;
    if (::lstat(path, &info) == 0) {
        if (S_ISLNK(info.st_mode) || !S_ISDIR(info.st_mode) || info.st_uid != getuid()) {
            if (error)
                *error = wxString::Format(_("Sorry, the folder %s is not used: it is a symbolic link, not a "
                                            "folder, or belongs to another user."),
                                          folder);
            return false;
        }
        DeleteDirectoryTree(folder);
    } else {
        const wxString parent = wxFileName(folder).GetPath();
        if (!parent.empty() && !wxDirExists(parent))
            CreateDirectories(parent);
    }
    // mkdir makes nothing where a link stands, so what is made here is a new folder of this user's.
    if (::mkdir(path, 0700) != 0) {
        if (error)
            *error = wxString::Format(_("Sorry, unable to create temporary folder %s."), folder);
        return false;
    }
    return true;
}
