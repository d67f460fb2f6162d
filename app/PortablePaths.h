#pragma once

// Paths of an installation that runs from an external drive. The drive is the folder it is
// mounted on ("/media/anna/QUOBE"); settings that point onto it are stored relative to it, so
// that they still work when the next computer mounts it elsewhere. Paths are joined with "/".

#include <wx/string.h>

class wxConfigBase;
class wxFileHistory;

// When saving: a path under the drive loses the drive and the "/" after it. Every other path,
// an empty or relative one, and any path holding "%DOCUMENTFOLDER%", comes back unchanged, as it
// does when there is no drive.
wxString MakePathRelativeToDrive(const wxString& path, const wxString& drive);
// When loading: a path under the last run's drive moves to the current drive; a relative path
// stored from the drive is joined to the current drive (else to the last one). A bare name
// without "/" is joined only when that file exists on the drive, so that a program found on the
// search path stays a bare name. Always true.
bool ResolveDrivePath(wxString& path, const wxString& currentDrive, const wxString& lastDrive);

// Fills the recent-files history from "file1", "file2", ... of the configuration's current
// group, "file1" on top, keeping files that exist; running from a drive, missing files are
// looked for on the current drive and the found paths written back.
void LoadFileHistory(wxFileHistory& history, wxConfigBase& config, const wxString& currentDrive,
                     const wxString& lastDrive);

// The user's documents folder; with data kept on an external drive, the folder
// "Documents" on that drive.
wxString GetUserDocumentsFolder(bool useExternalDrive, const wxString& currentDrive);
