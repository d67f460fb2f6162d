/*
 * Forwards each question of the project model to a function pointer the application has set, or
 * gives a fixed answer where the pointer is null. Every call looks the pointer up afresh, so
 * SetServices takes effect from the next call, and a partly filled Services is fine.
 */
#include "project/ProjectAppLinks.h"

namespace qbProjectAppLink {

namespace {

// Being local to the function, the table is made on first use, so even code running during static
// initialisation finds it ready.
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

bool CompressProjects()
{
    return CurrentServices().compressProjects ? CurrentServices().compressProjects() : true;
}

wxString GetGlobalUserName()
{
    return CurrentServices().getGlobalUserName ? CurrentServices().getGlobalUserName() : wxString();
}

// A null project is dropped here and never reaches the application.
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

int Verbosity()
{
    return CurrentServices().verbosity ? CurrentServices().verbosity() : 1;
}

int KindleGenerationMode()
{
    return CurrentServices().kindleGenerationMode ? CurrentServices().kindleGenerationMode() : 0;
}

bool KindleBookmarkWarning()
{
    return CurrentServices().kindleBookmarkWarning ? CurrentServices().kindleBookmarkWarning() : false;
}

wxString InterfaceLanguageCode()
{
    return CurrentServices().interfaceLanguageCode ? CurrentServices().interfaceLanguageCode() : wxString();
}

} // namespace qbProjectAppLink
