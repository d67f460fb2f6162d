#pragma once

// The web book ("html") and the help book ("help": HTB and CHM) of a compile, registered with the
// format dispatcher at start-up. Both are made from the pages the Epub builder writes in its HTML
// mode.

#include <wx/string.h>

// The help book's working folder beside the project file: the project path without its extension,
// "_" and the form ("htb" or "chm").
wxString HelpWorkingFolder(const wxString& projectPath, const wxString& form);

void InstallHTMLBookGenerators();
void RemoveHTMLBookGenerators();
