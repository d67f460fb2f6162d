/*
 * Supplies the wxInstallation machinery with this program's own values: the download site, the
 * places to look for version information, and a description of the running copy. The functions are
 * static and keep no state; the site is read from the application's settings at each call.
 */
#include "app/qbInstallation.h"

#include "app/qbQuobeApp.h"
#include "app/settings/qbSettings.h"
#include "foundation/PathUtils.h"

#include <wx/filename.h>

wxIMPLEMENT_DYNAMIC_CLASS(qbInstallation, wxInstallation);

wxString qbInstallation::GetDistributionSite()
{
    qbQuobeApp* app = qbGetQuobeApp();
    qbSettings* settings = app ? app->GetSettings() : nullptr;
    return settings ? settings->GetAdvancedSettingString(wxS("Distribution site")) : wxString();
}

// The order matters, as the names are tried from first to last: the top of the archive comes
// before the program folder and the Mac bundle.
wxArrayString qbInstallation::GetVersionFileNames()
{
    wxArrayString names;
    for (const wxChar* name : {wxS("version.inf"), wxS("Quobe/version.inf"), wxS("Quobe.app/Contents/MacOS/version.inf"),
                               wxS("Contents/MacOS/version.inf")})
        names.Add(name);
    return names;
}

bool qbInstallation::FindDistributionArchives(const wxString& folder, wxArrayString& archives,
                                              wxArrayString& versionFiles)
{
    return FindVersionFiles(folder, archives, versionFiles, wxS("*.zip"), GetVersionFileNames());
}

wxDistribution qbInstallation::DescribeRunningInstallation(const wxString& programFolder)
{
    wxDistribution distribution;
    const wxString version = qbSettings::GetVersionNumberText();
    distribution.SetVersion(version);
    distribution.SetName(wxS("Quobe ") + version);
    // The copy is of this program, so it is for the system this program was built for.
#if defined(__LINUX__)
    distribution.SetPlatform(wxS("Linux"));
#elif defined(__WXMAC__)
    distribution.SetPlatform(wxS("Mac"));
#elif defined(__WINDOWS__)
    distribution.SetPlatform(wxS("Windows"));
#else
    distribution.SetPlatform(wxS("Unix"));
#endif
    // A pointer of 8 bytes gives 64, one of 4 bytes gives 32.
    distribution.SetBits(static_cast<int>(sizeof(void*) * 8));
    const wxString info = AppendPathComponent(programFolder, wxS("version.inf"));
    // Read after the built-in values are set, so that the file can refine them; the location is
    // set last and stays the given folder.
    if (wxFileName::FileExists(info))
        ReadDistributionFile(distribution, info, wxS("Info"));
    distribution.SetLocation(programFolder);
    return distribution;
}
