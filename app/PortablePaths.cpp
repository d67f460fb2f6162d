/*
 * Turns absolute paths into ones relative to an external drive's mount point and back, so that
 * files are still found when the drive is mounted elsewhere. Both directions rest on the
 * whole-folder test in SplitUnderDrive, and both leave paths with the document folder placeholder
 * alone.
 */
#include "app/PortablePaths.h"

#include "foundation/PathUtils.h"

#include <wx/config.h>
#include <wx/filehistory.h>
#include <wx/filename.h>

namespace {

const wxString kDocumentFolderPlaceholder = wxS("%DOCUMENTFOLDER%");

wxString WithoutTrailingSeparator(const wxString& folder)
{
    wxString trimmed = folder;
    // "/media/usb//" becomes "/media/usb", while a lone "/" is kept so that callers can recognise
    // the root by its length.
    while (trimmed.length() > 1 && trimmed.Last() == wxS('/'))
        trimmed.RemoveLast();
    return trimmed;
}

// The part of the path below the mount point, or false when the path is not under it. A
// mount point is a whole folder: "/media/usb" does not hold "/media/usb2/x".
bool SplitUnderDrive(const wxString& path, const wxString& drive, wxString& rest)
{
    const wxString root = WithoutTrailingSeparator(drive);
    // The file system's root holds everything, so it cannot stand for a drive.
    if (root.length() <= 1 || !path.StartsWith(root))
        return false;
    const wxString after = path.Mid(root.length());
    if (!after.empty() && after[0] != wxS('/'))
        return false;
    // "/media/usb/a.txt" on "/media/usb" gives "a.txt"; the drive's own folder gives an empty
    // rest.
    rest = after.empty() ? after : after.Mid(1);
    return true;
}

wxString JoinToDrive(const wxString& drive, const wxString& relative)
{
    return WithoutTrailingSeparator(drive) + wxS("/") + relative;
}

} // namespace

wxString MakePathRelativeToDrive(const wxString& path, const wxString& drive)
{
    if (path.empty() || path.Contains(kDocumentFolderPlaceholder) || !IsAbsolutePath(path))
        return path;
    wxString rest;
    return SplitUnderDrive(path, drive, rest) ? rest : path;
}

bool ResolveDrivePath(wxString& path, const wxString& currentDrive, const wxString& lastDrive)
{
    if (path.Contains(kDocumentFolderPlaceholder))
        return true;
    if (path.empty() || IsAbsolutePath(path)) {
        wxString rest;
        // With the drive moved from "/media/usb" to "/mnt/key", "/media/usb/a/b.txt" becomes
        // "/mnt/key/a/b.txt". Absolute paths outside the last drive stay as they are.
        if (!currentDrive.empty() && SplitUnderDrive(path, lastDrive, rest))
            path = rest.empty() ? WithoutTrailingSeparator(currentDrive) : JoinToDrive(currentDrive, rest);
        return true;
    }
    const wxString drive = !currentDrive.empty() ? currentDrive : lastDrive;
    if (WithoutTrailingSeparator(drive).length() <= 1)
        return true;
    const wxString joined = JoinToDrive(drive, path);
    // A bare name such as "notes.txt" may not belong to the drive, so it is joined only when it
    // exists there; a path with a separator is joined unchecked.
    if (path.Contains(wxS("/")) || wxFileExists(joined) || wxDirExists(joined))
        path = joined;
    return true;
}

void LoadFileHistory(wxFileHistory& history, wxConfigBase& config, const wxString& currentDrive,
                     const wxString& lastDrive)
{
    wxArrayString paths;
    for (int n = 1; n <= history.GetMaxFiles(); ++n) {
        const wxString key = wxString::Format(wxS("file%d"), n);
        wxString path;
        // The first missing or empty key ends the list, whereas a file that is not found is only
        // skipped and its key left stored.
        if (!config.Read(key, &path) || path.empty())
            break;
        if (!wxFileExists(path) && !currentDrive.empty()) {
            wxString moved = path;
            ResolveDrivePath(moved, currentDrive, lastDrive);
            if (moved == path || !wxFileExists(moved))
                continue;
            // Stored again so that the next load finds the file at once.
            config.Write(key, moved);
            path = moved;
        } else if (!wxFileExists(path)) {
            continue;
        }
        paths.Add(path);
    }
    // Each addition goes on top: the last one read is added first, so "file1" ends on top.
    for (size_t i = paths.size(); i-- > 0;)
        history.AddFileToHistory(paths[i]);
}

wxString GetUserDocumentsFolder(bool useExternalDrive, const wxString& currentDrive)
{
    // An empty drive or "/" falls back to the ordinary documents folder.
    if (useExternalDrive && WithoutTrailingSeparator(currentDrive).length() > 1)
        return JoinToDrive(currentDrive, wxS("Documents"));
    return GetDocumentsFolder();
}
