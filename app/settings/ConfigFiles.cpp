#include "app/settings/ConfigFiles.h"

#include "tools/installation/wxInstallation.h"

#include "foundation/PathUtils.h"

#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/file.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/utils.h>

wxString GetUserConfigFolder()
{
    wxString folder;
    if (wxGetEnv(wxS("XDG_CONFIG_HOME"), &folder) && wxFileName(folder).IsAbsolute())
        return folder;
    return wxFileName(wxGetHomeDir(), wxString()).GetPathWithSep() + wxS(".config");
}

wxString GetUserConfigFile(const wxString& appName, const wxString& vendorName)
{
    wxFileName file(GetUserConfigFolder(), appName + wxS(".conf"));
    if (!vendorName.empty())
        file.AppendDir(vendorName);
    return file.GetFullPath();
}

wxFileConfig* OpenSettingsFile(const wxString& path)
{
    const long style = wxCONFIG_USE_LOCAL_FILE;
    wxFileConfig* config = nullptr;
    if (wxFileName::Exists(path, wxFILE_EXISTS_ANY) &&
        (!wxFileName::FileExists(path) || !wxFileName::IsFileReadable(path))) {
        wxLogWarning(_("Sorry, the settings file %s could not be read; the default settings are used."),
                     path);
        // Made from a stream, the object has no file to save to: what stands
        // in the settings file's place is left alone.
        wxMemoryInputStream empty("", 0);
        config = new wxFileConfig(empty);
    } else {
        // Lines the parser cannot use are dropped one message each; a damaged
        // file would bury the user in them.
        wxLogNull quiet;
        config = new wxFileConfig(wxString(), wxString(), path, wxString(), style);
    }
    config->SetExpandEnvVars(false);
    return config;
}

wxFileConfig* OpenUserConfig(const wxString& appName, const wxString& vendorName)
{
    const wxString path = GetUserConfigFile(appName, vendorName);
    const wxString folder = wxFileName(path).GetPath();
    if (!wxDirExists(folder))
        CreateDirectories(folder);
    return OpenSettingsFile(path);
}

bool WriteStartupConfig(const wxString& path, const wxString& configLocation, bool runningFromExternalDrive,
                        const wxString& drive)
{
    return wxInstallation::WriteStartupSettings(path, configLocation, runningFromExternalDrive, drive);
}
