/*
 * Lists mounted device file systems by reading the mount table, and finds which listed mount point
 * holds a path. Each table line is split and unescaped, its device resolved to the real device
 * file, and that name is then used both to look up the removable flag and to match the label
 * links. Helpers answer failure with false or an empty string, so a missing system folder costs a
 * label or a removable drive but does not stop the listing. Nothing is cached: every listing reads
 * the system's state again.
 */
#include "foundation/DriveList.h"

#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/tokenzr.h>

#include <unistd.h>

#include <cctype>
#include <climits>
#include <cstdlib>
#include <memory>

namespace {

// The kernel's tables are small; anything larger is not one.
const wxFileOffset MaxTableBytes = 1024 * 1024;
// Bounds the listing, and with it the lookups made for each drive.
const int MaxDrives = 256;

// Leaves the text untouched when it returns false. An empty file is a success with empty text.
bool ReadSmallFile(const wxString& path, wxString& text)
{
    wxFFile file;
    {
        wxLogNull quiet;
        if (!wxFileExists(path) || !file.Open(path, "rb"))
            return false;
    }
    // Files of /proc and /sys say they are empty: read up to the limit.
    std::unique_ptr<char[]> buffer(new char[MaxTableBytes]);
    const size_t count = file.Read(buffer.get(), MaxTableBytes);
    // A full buffer means the file may go on, so it is refused rather than used cut short.
    if (count >= static_cast<size_t>(MaxTableBytes))
        return false;
    text = wxString::FromUTF8(buffer.get(), count);
    // FromUTF8 gives an empty string for invalid bytes; reading them one by one keeps a single odd
    // name from emptying the whole table.
    if (text.empty() && count > 0)
        text = wxString::From8BitData(buffer.get(), count);
    return true;
}

// "\040" and the other three-digit octal escapes of the mount table and the label links.
wxString UnescapeOctal(const wxString& text)
{
    // Bytes are gathered first and decoded at the end, because one character may be spread over
    // several escapes: "\303\244" is a single letter in UTF-8.
    std::string bytes;
    const wxScopedCharBuffer utf8 = text.utf8_str();
    const char* in = utf8.data();
    const size_t length = utf8.length();
    for (size_t i = 0; i < length; ++i) {
        // The first digit stops at 3 so that the value fits a byte ("\377" is 255). "\040" gives 0
        // * 64 + 4 * 8 + 0 = 32, a space. An incomplete escape is copied as it stands.
        if (in[i] == '\\' && i + 3 < length && in[i + 1] >= '0' && in[i + 1] <= '3' && in[i + 2] >= '0' &&
            in[i + 2] <= '7' && in[i + 3] >= '0' && in[i + 3] <= '7') {
            bytes += static_cast<char>((in[i + 1] - '0') * 64 + (in[i + 2] - '0') * 8 + (in[i + 3] - '0'));
            i += 3;
        } else {
            bytes += in[i];
        }
    }
    return wxString::FromUTF8(bytes.data(), bytes.size());
}

// The label links escape as "\x20".
wxString UnescapeHex(const wxString& text)
{
    std::string bytes;
    const wxScopedCharBuffer utf8 = text.utf8_str();
    const char* in = utf8.data();
    const size_t length = utf8.length();
    for (size_t i = 0; i < length; ++i) {
        if (in[i] == '\\' && i + 3 < length && in[i + 1] == 'x' && isxdigit(static_cast<unsigned char>(in[i + 2])) &&
            isxdigit(static_cast<unsigned char>(in[i + 3]))) {
            // "\x20" becomes 32, a space; the closing zero ends the text for strtol.
            const char hex[3] = {in[i + 2], in[i + 3], 0};
            bytes += static_cast<char>(strtol(hex, nullptr, 16));
            i += 3;
        } else {
            bytes += in[i];
        }
    }
    return wxString::FromUTF8(bytes.data(), bytes.size());
}

// The device a link or path finally names; the path itself when it cannot be resolved.
wxString ResolvedDevice(const wxString& path)
{
    char resolved[PATH_MAX];
    if (realpath(path.fn_str(), resolved))
        return wxString(resolved, wxConvFile);
    return path;
}

// Where a link points, a relative target taken from the link's folder; the links need not
// resolve (a device may have gone since the table was read).
wxString LinkTarget(const wxString& link)
{
    char target[PATH_MAX];
    // readlink writes no terminating zero, so one byte is held back for it.
    const ssize_t count = readlink(link.fn_str(), target, sizeof target - 1);
    if (count <= 0)
        return wxString();
    target[count] = 0;
    wxFileName name(wxString(target, wxConvFile));
    if (name.IsRelative())
        name.MakeAbsolute(wxPathOnly(link));
    // Removes the ".." parts: a link in /dev/disk/by-label to "../../sdb1" becomes "/dev/sdb1",
    // the form LabelOf compares with.
    name.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
    return name.GetFullPath();
}

// A partition ("sdb1", "mmcblk0p1") belongs to the disk whose folder holds it.
bool IsRemovableDevice(const wxString& deviceName, const wxString& blockDevices)
{
    wxDir dir;
    {
        wxLogNull quiet;
        if (deviceName.empty() || !wxDirExists(blockDevices) || !dir.Open(blockDevices))
            return false;
    }
    wxString disk;
    for (bool more = dir.GetFirst(&disk, wxString(), wxDIR_DIRS | wxDIR_FILES); more; more = dir.GetNext(&disk)) {
        const wxString folder = blockDevices + wxS("/") + disk;
        // For "sdb1" this passes over other disks until it reaches "sdb", which has a folder
        // "sdb1" inside; a whole disk matches by its own name.
        if (disk != deviceName && !wxDirExists(folder + wxS("/") + deviceName))
            continue;
        wxString flag;
        // The first matching disk decides. The flag is trimmed because the file ends in a line
        // break; one that cannot be read counts as not removable.
        return ReadSmallFile(folder + wxS("/removable"), flag) && flag.Trim().Trim(false) == wxS("1");
    }
    return false;
}

// Expects the device already resolved, since it is compared as text with the link targets. Empty
// when no link names it, and the caller then falls back to the mount point.
wxString LabelOf(const wxString& device, const wxString& diskLabels)
{
    wxDir dir;
    {
        wxLogNull quiet;
        if (!wxDirExists(diskLabels) || !dir.Open(diskLabels))
            return wxString();
    }
    wxString link;
    for (bool more = dir.GetFirst(&link); more; more = dir.GetNext(&link)) {
        if (LinkTarget(diskLabels + wxS("/") + link) == device)
            return UnescapeHex(link);
    }
    return wxString();
}

} // namespace

bool ParseMountLine(const wxString& line, wxString& device, wxString& mountPoint)
{
    // Split before unescaping: a space inside a name is still "\040" here and cannot break the
    // field. Both outputs are set only on success.
    wxStringTokenizer fields(line, wxS(" \t"), wxTOKEN_STRTOK);
    if (!fields.HasMoreTokens())
        return false;
    const wxString first = fields.GetNextToken();
    if (!fields.HasMoreTokens())
        return false;
    const wxString second = fields.GetNextToken();
    if (!second.StartsWith(wxS("/")))
        return false;
    device = UnescapeOctal(first);
    mountPoint = UnescapeOctal(second);
    return true;
}

void ListDrives(wxArrayString& roots, wxArrayString& names, bool removableOnly, const qbDriveSources& sources)
{
    wxString table;
    if (!ReadSmallFile(sources.m_mountTable, table))
        return;
    wxArrayString seen;
    wxStringTokenizer lines(table, wxS("\n"), wxTOKEN_STRTOK);
    while (lines.HasMoreTokens() && static_cast<int>(seen.size()) < MaxDrives) {
        wxString device;
        wxString mountPoint;
        // Only file systems on a device file are drives: not /proc, tmpfs and the like.
        if (!ParseMountLine(lines.GetNextToken(), device, mountPoint) || !device.StartsWith(wxS("/dev/")) ||
            seen.Index(mountPoint) != wxNOT_FOUND)
            continue;
        // A device given as a link would match neither the block device folders nor the label
        // targets.
        const wxString resolved = ResolvedDevice(device);
        if (removableOnly && !IsRemovableDevice(resolved.AfterLast('/'), sources.m_blockDevices))
            continue;
        seen.Add(mountPoint);
        wxString name = LabelOf(resolved, sources.m_diskLabels);
        // The root folder has no last part to serve as a name, so it is shown as "/".
        if (name.empty())
            name = mountPoint == wxS("/") ? mountPoint : mountPoint.AfterLast('/');
        roots.Add(mountPoint);
        names.Add(name);
    }
}

bool DriveExists(const wxString& drive)
{
    return !drive.empty() && wxDirExists(drive);
}

wxString MountPointOf(const wxString& path, const wxArrayString& roots)
{
    wxString best;
    for (const wxString& root : roots) {
        // The closing slash keeps "/media/ab" from matching the root "/media/a". "/" already ends
        // in one and therefore holds every absolute path.
        const wxString folder = root.EndsWith(wxS("/")) ? root : root + wxS("/");
        if ((path == root || path.StartsWith(folder)) && root.length() > best.length())
            best = root;
    }
    return best;
}
