#pragma once

// The program's own facts for the installation machinery: where the index of its distributions
// is kept, and which file of an archive carries its version information.

#include "tools/installation/wxInstallation.h"

class qbInstallation : public wxInstallation
{
public:
    // The index of the archives a portable installation can be made from.
    static wxString GetMobileIndexName() { return wxS("distributions_v2.inf"); }
    // The site the user set in the advanced settings ("Distribution site"); empty when none.
    static wxString GetDistributionSite();
    // The version files inside an archive, in the order they are tried.
    static wxArrayString GetVersionFileNames();

    // The "*.zip" archives of the folder that carry version information, with temporary copies
    // of that information in step; true when any was found. The caller removes the copies.
    static bool FindDistributionArchives(const wxString& folder, wxArrayString& archives,
                                         wxArrayString& versionFiles);

    // The running program as a distribution: its name and version, the system it runs on, its
    // folder as the location; a "version.inf" in that folder says more.
    static wxDistribution DescribeRunningInstallation(const wxString& programFolder);

    wxDECLARE_DYNAMIC_CLASS(qbInstallation);
};
