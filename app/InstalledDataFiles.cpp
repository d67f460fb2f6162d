/*
 * Copies editable data from the program's folders, and from the previous version's data folder,
 * into the user's own, and works out where the sample project lies. The free functions get their
 * folders as arguments and use no application object; the qbQuobeApp methods gather those folders
 * and call them. What is already on disk, with the first-run flag, decides what is copied. The
 * find presets can come from either source and neither replaces an existing file, so
 * MigrateDataFolder has to run before InstallUserDataFiles for the writer's earlier presets to
 * win.
 */
#include "app/InstalledDataFiles.h"

#include "app/PortablePaths.h"
#include "app/qbQuobeApp.h"
#include "app/settings/qbAppValues.h"
#include "app/settings/qbSettings.h"
#include "foundation/PathUtils.h"
#include "foundation/SafeSave.h"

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
    // Taken before the folder is created, since afterwards the answer would no longer tell a new
    // folder from an old one.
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
        // On a later start a deleted "Templates" folder is filled again, but a single file deleted
        // from an existing one stays away until the next version's first run.
        if (!firstRunOfThisVersion && userDataExisted && wxDirExists(target))
            continue;
        // CopyFolder's flag means keeping what exists, the reverse of the table's: "Templates" has
        // replaceExisting false and so passes true.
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
        // Also noted before the folder is made, so that a new one is filled even when this is not
        // a version's first run.
        const bool samplesExisted = wxDirExists(folders.m_documentsSamplesFolder);
        if (!samplesExisted) {
            wxLogNull quiet;
            CreateDirectories(folders.m_documentsSamplesFolder);
        }
        // The folder is tested again because creating it may have failed, with the log silenced
        // above; then no copy is tried.
        if ((firstRunOfThisVersion || !samplesExisted) && wxDirExists(folders.m_documentsSamplesFolder))
            CopyFolder(samples, folders.m_documentsSamplesFolder);
    }
}

bool qbQuobeApp::InstallUserDataFiles(bool firstRunOfThisVersion)
{
    qbInstalledDataFolders folders;
    folders.m_programFolder = GetAppDir();
    folders.m_userDataFolder = qbGetUserDataFolder();
    // Without settings the samples folder stays empty, and InstallDataFiles then leaves the
    // writer's documents alone.
    if (m_settings)
        folders.m_documentsSamplesFolder =
            wxFileName(GetUserDocumentsFolder(m_settings->m_useExternalDriveForData, qbGetAppValues().m_externalDrive),
                       wxT("Quobe 3 Samples"))
                .GetFullPath();
    InstallDataFiles(folders, firstRunOfThisVersion);
    return true;
}

wxString PreviousVersionDataFolder(const wxString& dataFolder)
{
    wxString previous = dataFolder;
    previous.Replace(wxT("Quobe 3"), wxT("Quobe 2"));
    previous.Replace(wxT("quobe3"), wxT("quobe2"));
    // "/data/Quobe 3" becomes "/data/Quobe 2". A path that comes through unchanged gives an empty
    // string, which MigrateDataFiles takes as nothing to migrate.
    return previous == dataFolder ? wxString() : previous;
}

void MigrateDataFiles(const wxString& previousFolder, const wxString& currentFolder)
{
    if (previousFolder.empty() || previousFolder == currentFolder)
        return;
    // Mkdir makes only the last folder of the path here, so its parent must exist. This comes
    // before the check of the old folder, so the new one is made even when there is nothing to
    // carry over.
    if (!wxDirExists(currentFolder))
        wxFileName::Mkdir(currentFolder, wxS_DIR_DEFAULT);
    if (!wxDirExists(previousFolder))
        return;
    static const wchar_t* const kCarriedOver[] = {
        L"autoreplace.db",        L"commands.dat",         L"Default Gallery.tablegallery",
        L"CereVoiceConfig.dat",   L"deviceprofiles.dat",   L"FileSets.cnf",
        L"Global Clips.qcc",      L"globalfindpresets.qfpresets", L"highlighting.dat",
        L"quobe.strings",         L"mimetypes.dat",        L"personaldictionary.dic",
        L"pronunciation.txt",     L"search.dat",
    };
    for (const wchar_t* name : kCarriedOver) {
        const wxString source = Inside(previousFolder, name);
        const wxString target = Inside(currentFolder, name);
        // The checked copy logs a failure by name; the other files still come.
        if (wxFileExists(source) && !wxFileExists(target))
            CopyFileChecked(source, target, false);
    }
}

wxString SampleProjectPath(int which, const wxString& programFolder, const wxString& documentsFolder,
                           const wxString& dataFolder)
{
    const wxString installed = wxFileName(Inside(programFolder, wxT("Samples")), wxT("Formatting Sample.quobe")).GetFullPath();
    const wxString documents =
        wxFileName(Inside(documentsFolder, wxT("Quobe 3 Samples")), wxT("Formatting Sample.quobe")).GetFullPath();
    const wxString data = wxFileName(Inside(dataFolder, wxT("Samples")), wxT("Formatting Sample.quobe")).GetFullPath();
    switch (which) {
    case 1:
        return documents;
    case 2:
        return data;
    case 3:
        // With copies in both places the one among the documents wins. The program's copy is
        // returned without checking that it exists, so the caller may get a path to no file.
        if (wxFileExists(documents))
            return documents;
        if (wxFileExists(data))
            return data;
        return installed;
    default:
        return installed;
    }
}

void qbQuobeApp::MigrateDataFolder()
{
    const wxString current = qbGetUserDataFolder();
    MigrateDataFiles(PreviousVersionDataFolder(current), current);
}

wxString qbQuobeApp::GetSampleProjectPath(int which) const
{
    // Without settings the ordinary documents folder is used, as if no external drive were chosen.
    const bool external = m_settings && m_settings->m_useExternalDriveForData;
    return SampleProjectPath(which, GetAppDir(), GetUserDocumentsFolder(external, qbGetAppValues().m_externalDrive),
                             qbGetUserDataFolder());
}
