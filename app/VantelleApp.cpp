/*
 * Resolves relative paths against the program folder, appends lines to a log file and opens the
 * settings of an earlier version. SetLogFile stores a fully resolved path that LogToFile opens
 * anew for each line, so SetAppDir has to come first: changing the folder later does not move the
 * log.
 */
#include "app/VantelleApp.h"

#include "app/settings/ConfigFiles.h"
#include "foundation/PathUtils.h"

#include <wx/ffile.h>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/helpbase.h>

#include <memory>

wxIMPLEMENT_ABSTRACT_CLASS(VantelleApp, wxApp);

VantelleApp::VantelleApp() = default;

VantelleApp::~VantelleApp() = default;

wxString VantelleApp::ResolveAppPath(const wxString& path) const
{
    if (IsAbsolutePath(path))
        return path;
    // Stored resource paths may carry either separator.
    wxString relative = path;
    relative.Replace(wxT("\\"), wxT("/"));
    // Before the program folder is known, the current folder stands in rather
    // than the root.
    wxString full = m_appDir;
    // The separator is added only when missing: "/opt/app" and "/opt/app/" both turn "data\a.txt"
    // into "/opt/app/data/a.txt".
    if (!full.empty() && full.Last() != wxT('/'))
        full += wxT('/');
    full += relative;
    wxFileName name(full);
    name.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_TILDE | wxPATH_NORM_ABSOLUTE);
    return name.GetFullPath();
}

bool VantelleApp::SetLogFile(const wxString& path)
{
    // An empty path turns logging off, since LogToFile then returns at once.
    m_logFile = path.empty() ? wxString() : ResolveAppPath(path);
    if (!m_logFile.empty() && wxFileName::FileExists(m_logFile))
        wxRemoveFile(m_logFile);
    return true;
}

bool VantelleApp::LogToFile(const wxString& line)
{
    if (m_logFile.empty())
        return false;
    wxFFile file(m_logFile, wxT("a"));
    if (!file.IsOpened())
        return false;
    const bool written = file.Write(line + wxT("\n"), wxConvUTF8);
    // Close comes first in the condition so that it runs even after a failed write; a failure of
    // either gives false.
    return file.Close() && written;
}

void VantelleApp::DisplayHelpSection(const wxString& section)
{
    if (m_helpController)
        m_helpController->DisplaySection(section);
}

wxString VantelleApp::JoinPath(const wxString& folder, const wxString& name)
{
    if (folder.empty())
        return name;
    return folder + wxT("/") + name;
}

VantelleApp* GetVantelleApp()
{
    return wxDynamicCast(wxTheApp, VantelleApp);
}

wxConfigBase* VantelleApp::OpenEarlierVersionConfig(const wxString& appName)
{
    const wxString path = GetUserConfigFile(appName, wxT("Vantelle Software"));
    if (!wxFileName::FileExists(path))
        return nullptr;
    std::unique_ptr<wxFileConfig> config(OpenSettingsFile(path));
    // A missing entry reads as 0 and is refused too; the smart pointer then deletes the opened
    // configuration.
    if (!config || config->ReadLong(wxT("Misc/LastUsedVersion"), 0) == 0)
        return nullptr;
    return config.release();
}
