#pragma once

// What the project model asks of the application: settings it reads and services it calls. The
// application lies above this library, so it hands in its answers at start-up; until it does
// (and in tests) each call answers as a program without settings would.

#include <wx/arrstr.h>
#include <wx/string.h>

class tsProject;

namespace qbProjectAppLink {

struct Services
{
    // Each global string table's name followed by the names listed with that table.
    void (*getGlobalStringTableNames)(wxArrayString& names) = nullptr;
    // The advanced setting "Compress projects".
    bool (*compressProjects)() = nullptr;
    // The setting "Misc/GlobalUserName".
    wxString (*getGlobalUserName)() = nullptr;
    // The settings "Misc/AutoCompact" and "Misc/AutoCompactSaves".
    bool (*autoCompact)() = nullptr;
    int (*autoCompactSaves)() = nullptr;
    // Whether a project is being opened only as the source of an import.
    bool (*isOpeningForImport)() = nullptr;
    // Brings the project's derived data and editor customisation (styles, shortcuts) up to date.
    void (*updateProjectCustomisations)(tsProject* project) = nullptr;
    // The setting "Misc/Verbosity": 0 errors only, 1 also warnings, 2 everything.
    int (*verbosity)() = nullptr;
    // The setting "Misc/KindleGenerationMode"; 2 makes Kindle books as Kindle-optimised Epub.
    int (*kindleGenerationMode)() = nullptr;
    // The advanced setting "Kindle bookmark warning".
    bool (*kindleBookmarkWarning)() = nullptr;
    // The code of the user-interface language, such as "en_GB".
    wxString (*interfaceLanguageCode)() = nullptr;
};

// Replaces every answer at once; a default-made Services restores the answers without settings.
void SetServices(const Services& services);

// Empty without an application.
void GetGlobalStringTableNames(wxArrayString& names);
// On without an application.
bool CompressProjects();
// Empty without an application.
wxString GetGlobalUserName();
void UpdateProjectCustomisations(tsProject* project);
// Off and 50 without an application.
bool AutoCompact();
int AutoCompactSaves();
// False without an application.
bool IsOpeningForImport();
// 1, 0 and off without an application.
int Verbosity();
int KindleGenerationMode();
bool KindleBookmarkWarning();
// Empty without an application.
wxString InterfaceLanguageCode();

} // namespace qbProjectAppLink
