#pragma once

// The drives a user can keep portable work on. Here a drive is a mounted file system, named by
// its mount point ("/media/anna/STICK"); the mount table says which are mounted, the block
// devices' "removable" flags which of them can be unplugged, and the disk labels give them the
// names the user knows.

#include <wx/arrstr.h>
#include <wx/string.h>

// Where the system tells about its drives; tests point these at files of their own.
struct qbDriveSources
{
    wxString m_mountTable = wxS("/proc/self/mounts");
    wxString m_blockDevices = wxS("/sys/block");
    wxString m_diskLabels = wxS("/dev/disk/by-label");
};

// One line of the mount table: the device and where it is mounted, with the table's octal
// escapes ("\040" for a space) undone. False for a line that is not a mount.
bool ParseMountLine(const wxString& line, wxString& device, wxString& mountPoint);

// Appends the mount point and a display name (the disk's label, else the mount point's last
// part) of every mounted device file system, in the table's order, each mount point once; with
// removableOnly, only those whose disk the system reports as removable. A missing or unreadable
// table lists nothing.
void ListDrives(wxArrayString& roots, wxArrayString& names, bool removableOnly,
                const qbDriveSources& sources = qbDriveSources());

// Whether the drive (a mount point or any folder on one) is a folder that exists now.
bool DriveExists(const wxString& drive);

// The mount point of the listed drives that holds the path: the longest one, matched on whole
// folder names; empty when none does.
wxString MountPointOf(const wxString& path, const wxArrayString& roots);
