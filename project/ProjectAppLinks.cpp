#include "project/ProjectAppLinks.h"

namespace qbProjectAppLink {

namespace {

Services& CurrentServices()
{
    static Services services;
    return services;
}

} // namespace

void SetServices(const Services& services)
{
    CurrentServices() = services;
}

void GetGlobalStringTableNames(wxArrayString& names)
{
    if (CurrentServices().getGlobalStringTableNames)
        CurrentServices().getGlobalStringTableNames(names);
}

bool GetAdvancedSettingBool(const wxString& name)
{
    return CurrentServices().getAdvancedSettingBool && CurrentServices().getAdvancedSettingBool(name);
}

bool CompressProjects()
{
    return CurrentServices().compressProjects ? CurrentServices().compressProjects() : true;
}

wxString GetGlobalUserName()
{
    return CurrentServices().getGlobalUserName ? CurrentServices().getGlobalUserName() : wxString();
}

void UpdateProjectCustomisations(tsProject* project)
{
    if (project && CurrentServices().updateProjectCustomisations)
        CurrentServices().updateProjectCustomisations(project);
}

bool AutoCompact()
{
    return CurrentServices().autoCompact && CurrentServices().autoCompact();
}

int AutoCompactSaves()
{
    return CurrentServices().autoCompactSaves ? CurrentServices().autoCompactSaves() : 50;
}

bool IsOpeningForImport()
{
    return CurrentServices().isOpeningForImport && CurrentServices().isOpeningForImport();
}

} // namespace qbProjectAppLink
