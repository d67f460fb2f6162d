#include "foundation/AppFolders.h"

#include "foundation/PathUtils.h"

#include <wx/intl.h>
#include <wx/log.h>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::function<wxString()>& SettingReader()
{
    static std::function<wxString()> reader;
    return reader;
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
