#include "foundation/AppFolders.h"

#include "foundation/PathUtils.h"

#include <wx/intl.h>
#include <wx/log.h>

#include <wx/filename.h>
#include <wx/utils.h>

#include <cerrno>
#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::function<wxString()>& SettingReader()
{
    static std::function<wxString()> reader;
    return reader;
}

// The process folders handed out, removed when the program ends. The toolkit may be gone by then,
// so the removal uses the standard library, which never follows a link out of the tree.
class ProcessFolders
{
public:
    void Add(const wxString& folder)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_folders.emplace(::getpid(), std::string(folder.fn_str()));
    }
    ~ProcessFolders()
    {
        // A child forked from this process ends with the list too: it removes its own folders only.
        const pid_t self = ::getpid();
        for (const auto& [owner, folder] : m_folders) {
            if (owner != self)
                continue;
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        }
    }

private:
    std::mutex m_mutex;
    std::set<std::pair<pid_t, std::string>> m_folders;
};

ProcessFolders& HandedOutFolders()
{
    static ProcessFolders folders;
    return folders;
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

wxString GetProcessTemporaryFolder(const wxString& name, int number)
{
    const wxString temporary = GetTemporaryFolder();
    if (temporary.empty())
        return wxString();
    wxString leaf = wxString::Format("%s-%lu", name, wxGetProcessId());
    if (number > 0)
        leaf << "-" << number;
    const wxString folder = AppendPathComponent(temporary, leaf, "/");
    HandedOutFolders().Add(folder);
    return folder;
}

wxString MakeProcessTemporaryFolder(const wxString& name, int number)
{
    const wxString folder = GetProcessTemporaryFolder(name, number);
    if (folder.empty())
        return folder;
    if (wxFileName::Exists(folder, wxFILE_EXISTS_ANY | wxFILE_EXISTS_NO_FOLLOW))
        DeleteDirectoryTree(folder);
    return wxFileName::Mkdir(folder, 0700, wxPATH_MKDIR_FULL) ? folder : wxString();
}
