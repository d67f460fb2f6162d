#include "app/PortablePaths.h"

#include "foundation/PathUtils.h"

#include <wx/filename.h>

namespace {

const wxString kDocumentFolderPlaceholder = wxS("%DOCUMENTFOLDER%");

bool HasDriveLetter(const wxString& path)
{
    return path.length() >= 2 && path[1] == wxS(':') && wxIsalpha(path[0]);
}

bool StartsWithNoCase(const wxString& text, const wxString& prefix)
{
    return !prefix.empty() && text.length() >= prefix.length() &&
           text.Left(prefix.length()).CmpNoCase(prefix) == 0;
}

} // namespace

wxString MakeDriveRelativePath(const wxString& path, const wxString& currentDrive)
{
    if (path.Contains(kDocumentFolderPlaceholder) || !StartsWithNoCase(path, currentDrive))
        return path;
    return path.Mid(currentDrive.length());
}

bool RestoreDrivePath(wxString& path, const wxString& currentDrive, const wxString& lastDrive)
{
    if (path.Contains(kDocumentFolderPlaceholder))
        return true;
    const bool rootedWithoutDrive = !path.empty() && (path[0] == wxS('\\') || path[0] == wxS('/'));
    const wxString drive = currentDrive.empty() ? lastDrive : currentDrive;
    // Only a drive designation makes a rooted path drive-relative: on a system
    // without drives every absolute path is rooted and must stay as it is.
    if (rootedWithoutDrive && HasDriveLetter(drive)) {
        path = drive + path;
    } else if (!currentDrive.empty() && !lastDrive.empty() && StartsWithNoCase(path, lastDrive)) {
        path = currentDrive + path.Mid(lastDrive.length());
    }
    if (HasDriveLetter(path))
        path.Replace(wxS("/"), wxS("\\"));
    return true;
}

wxString GetUserDocumentsFolder(bool useExternalDrive, const wxString& currentDrive)
{
    if (useExternalDrive && !currentDrive.empty()) {
        const wxString separator = HasDriveLetter(currentDrive) ? wxS("\\") : wxString(wxFILE_SEP_PATH);
        return currentDrive + separator + wxS("Documents");
    }
    return GetDocumentsFolder();
}
