#pragma once

// Paths of an installation that keeps its data on an external drive. The drive
// is a designation such as "E:"; paths on it are stored without it so that they
// still work when the drive gets another letter. On a system without drive
// letters no stored path carries one, and these leave such paths alone.

#include <wx/string.h>

// The path without the drive when it starts with that drive (any case); every
// other path, and any path holding "%DOCUMENTFOLDER%", comes back unchanged.
wxString MakeDriveRelativePath(const wxString& path, const wxString& currentDrive);
// Gives a rooted path without a drive the current drive (else the last one),
// replaces the last drive by the current one, and writes the separators of a
// path with a drive as backslashes. Always true.
bool RestoreDrivePath(wxString& path, const wxString& currentDrive, const wxString& lastDrive);

// The user's documents folder; with data kept on an external drive, the folder
// "Documents" on that drive.
wxString GetUserDocumentsFolder(bool useExternalDrive, const wxString& currentDrive);
