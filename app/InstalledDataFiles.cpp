#include "app/InstalledDataFiles.h"

#include "app/PortablePaths.h"
#include "app/qbQuobeApp.h"
#include "app/settings/qbAppValues.h"
#include "app/settings/qbSettings.h"
#include "foundation/PathUtils.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

namespace {

wxString Inside(const wxString& folder, const wxString& name)
{
    return wxFileName(folder, name).GetFullPath();
}

} // namespace

void InstallDataFiles(const qbInstalledDataFolders& folders, bool firstRunOfThisVersion)
{
    const bool userDataExisted = wxDirExists(folders.m_userDataFolder);
    if (!userDataExisted)
        CreateDirectories(folders.m_userDataFolder);

    struct Installed {
        const wchar_t* name;
        bool recursive;
        bool replaceExisting;
    };
    static const Installed kFolders[] = {
        {L"Backgrounds", false, true},
        {L"Templates", false, false},
        {L"Alphabets", false, false},
        {L"Samples", true, true},
    };
    for (const Installed& folder : kFolders) {
        const wxString target = Inside(folders.m_userDataFolder, folder.name);
        if (!firstRunOfThisVersion && userDataExisted && wxDirExists(target))
            continue;
        CopyFolder(Inside(folders.m_programFolder, folder.name), target, !folder.replaceExisting, wxT("*"),
                   folder.recursive ? wxDIR_FILES | wxDIR_DIRS : wxDIR_FILES);
    }

    const wxString presets = Inside(folders.m_userDataFolder, wxT("globalfindpresets.qfpresets"));
    const wxString standardPresets = Inside(Inside(folders.m_programFolder, wxT("Samples")),
                                            wxT("Standard Find and Replace Presets.qfpresets"));
    if (!wxFileExists(presets) && wxFileExists(standardPresets))
        wxCopyFile(standardPresets, presets, false);

    // Nothing is made among the writer's documents when the program ships no samples.
    const wxString samples = Inside(folders.m_programFolder, wxT("Samples"));
    if (!folders.m_documentsSamplesFolder.empty() && wxDirExists(samples)) {
        const bool samplesExisted = wxDirExists(folders.m_documentsSamplesFolder);
        if (!samplesExisted) {
            wxLogNull quiet;
            CreateDirectories(folders.m_documentsSamplesFolder);
        }
        if ((firstRunOfThisVersion || !samplesExisted) && wxDirExists(folders.m_documentsSamplesFolder))
            CopyFolder(samples, folders.m_documentsSamplesFolder);
    }
}

bool qbQuobeApp::InstallUserDataFiles(bool firstRunOfThisVersion)
{
    qbInstalledDataFolders folders;
    folders.m_programFolder = GetAppDir();
    folders.m_userDataFolder = qbGetUserDataFolder();
    if (m_settings)
        folders.m_documentsSamplesFolder =
            wxFileName(GetUserDocumentsFolder(m_settings->m_useExternalDriveForData, qbGetAppValues().m_externalDrive),
                       wxT("Quobe 3 Samples"))
                .GetFullPath();
    InstallDataFiles(folders, firstRunOfThisVersion);
    return true;
}
