/*
 * Checks how mounted drives are found, named and matched to paths. Most listing tests build a
 * small copy of the system's files in a temporary folder: a mount table, a folder of block devices
 * and a folder of label links. ListDrives receives these places through qbDriveSources and joins
 * them, from the mounted device to its disk's removable flag and on to its label. Parsing a table
 * line, testing a drive's folder and finding the mount point of a path are checked separately.
 */
#include "foundation/DriveList.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <wx/filename.h>

#include <fstream>
#include <string>

using namespace quobe::test;

namespace {

// The parent folders are made first because a file stream does not create them. The stream is a
// temporary that closes at the end of its statement, so the text is in the file before the caller
// goes on.
void Write(const wxString& path, const std::string& text)
{
    wxFileName::Mkdir(wxPathOnly(path), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    std::ofstream(path.fn_str().data(), std::ios::binary) << text;
}

// A system of the test's own: a mount table, the block devices' flags and the label links.
struct FakeSystem
{
    TempDir root;
    qbDriveSources sources;

    // Only the label folder is created, since links are placed straight into it. The mount table
    // stays missing until a test writes it, which one test relies on.
    FakeSystem()
    {
        sources.m_mountTable = root.File(wxS("mounts"));
        sources.m_blockDevices = root.File(wxS("block"));
        sources.m_diskLabels = root.File(wxS("by-label"));
        wxFileName::Mkdir(sources.m_diskLabels, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    }
    // Follows the layout of /sys/block: a folder for each disk with a file "removable" holding 1
    // or 0, and a subfolder for each partition. The nesting is what ties sdb1 to the flag of sdb.
    void Disk(const char* disk, bool removable, std::initializer_list<const char*> partitions)
    {
        const wxString folder = sources.m_blockDevices + wxS("/") + disk;
        Write(folder + wxS("/removable"), removable ? "1\n" : "0\n");
        for (const char* partition : partitions)
            wxFileName::Mkdir(folder + wxS("/") + partition, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    }
    // The link's name is the label and its target the device. symlink() does not ask whether the
    // target exists, so no real device is needed.
    void Label(const char* escapedName, const char* target)
    {
        ASSERT_EQ(0, symlink(target, (sources.m_diskLabels + wxS("/") + escapedName).fn_str()));
    }
};

} // namespace

TEST(MountTable, LinesGiveTheDeviceAndTheMountPointWithEscapesUndone)
{
    // The table writes special characters as a backslash and three octal digits, so \040 is a
    // space (32). In the tab row, the last "\t" is a tab and the file system type after it is
    // ext4. A line is refused when it has fewer than two fields or when its mount point does not
    // start with a slash.
    const struct
    {
        const char* line;
        bool parsed;
        const char* device;
        const char* mountPoint;
    } cases[] = {
        {"/dev/sdb1 /media/anna/STICK vfat rw,nosuid 0 0", true, "/dev/sdb1", "/media/anna/STICK"},
        {"/dev/sdc1 /media/anna/My\\040Book ext4 rw 0 0", true, "/dev/sdc1", "/media/anna/My Book"},
        {"proc /proc proc rw 0 0", true, "proc", "/proc"},
        {"/dev/sdd1\t/mnt/tab\text4 rw 0 0", true, "/dev/sdd1", "/mnt/tab"},
        // An escape cut short stays as it is.
        {"/dev/sde1 /mnt/a\\04 ext4 rw 0 0", true, "/dev/sde1", "/mnt/a\\04"},
        {"", false, "", ""},
        {"onlyonefield", false, "", ""},
        {"/dev/sdb1 relative ext4", false, "", ""},
    };
    for (const auto& item : cases) {
        wxString device;
        wxString mountPoint;
        EXPECT_EQ(item.parsed, ParseMountLine(item.line, device, mountPoint)) << item.line;
        // After a refused line the test makes no demand on the two output strings.
        if (item.parsed) {
            EXPECT_EQ(wxString::FromUTF8(item.device), device) << item.line;
            EXPECT_EQ(wxString::FromUTF8(item.mountPoint), mountPoint) << item.line;
        }
    }
}

TEST(DriveList, RemovableDrivesAreTheMountedPartitionsOfRemovableDisksNamedByTheirLabels)
{
    FakeSystem system;
    system.Disk("sda", false, {"sda1", "sda2"});
    system.Disk("sdb", true, {"sdb1"});
    system.Disk("mmcblk0", true, {"mmcblk0p1"});
    // This disk has no partitions; its file system lies on the whole device, so /dev/sdc itself
    // must be looked up as a disk.
    system.Disk("sdc", true, {});
    // Label links escape a space as \x20 in hexadecimal, unlike the octal \040 of the mount table.
    system.Label("MY\\x20STICK", "/dev/sdb1");
    // A label of a device that is not mounted must not add a drive.
    system.Label("OTHER", "/dev/sdz9");
    Write(system.sources.m_mountTable, "/dev/sda1 / ext4 rw 0 0\n"
                                       "proc /proc proc rw 0 0\n"
                                       "tmpfs /run tmpfs rw 0 0\n"
                                       "/dev/sda2 /home ext4 rw 0 0\n"
                                       "/dev/sdb1 /media/anna/MY\\040STICK vfat rw 0 0\n"
                                       "/dev/mmcblk0p1 /media/anna/CARD vfat rw 0 0\n"
                                       "/dev/sdc /media/anna/WHOLE ext4 rw 0 0\n"
                                       // Mounted twice: listed once.
                                       "/dev/sdb1 /media/anna/MY\\040STICK vfat rw 0 0\n");
    wxArrayString roots;
    wxArrayString names;
    ListDrives(roots, names, true, system.sources);
    // sda1 and sda2 drop out because their disk is not removable, proc and tmpfs because they name
    // no block device. The rest keep the order of the table.
    ASSERT_EQ(3u, roots.size());
    EXPECT_EQ(wxS("/media/anna/MY STICK"), roots[0]);
    EXPECT_EQ(wxS("/media/anna/CARD"), roots[1]);
    EXPECT_EQ(wxS("/media/anna/WHOLE"), roots[2]);
    ASSERT_EQ(3u, names.size());
    EXPECT_EQ(wxS("MY STICK"), names[0]);
    EXPECT_EQ(wxS("CARD"), names[1]) << "no label: the mount point's last part";

    roots.clear();
    names.clear();
    ListDrives(roots, names, false, system.sources);
    // Without the filter the two partitions of sda join the three removable drives. The second
    // sdb1 line still counts once, and proc and tmpfs stay out.
    ASSERT_EQ(5u, roots.size());
    EXPECT_EQ(wxS("/"), roots[0]);
    // The root has no last part to serve as a name, so the name is the slash itself.
    EXPECT_EQ(wxS("/"), names[0]);
    EXPECT_EQ(wxS("/home"), roots[1]);
    EXPECT_EQ(wxS("home"), names[1]);
}

TEST(DriveList, AMissingOrOversizedTableListsNothingAndKeepsWhatTheListsHeld)
{
    FakeSystem system;
    system.Disk("sdb", true, {"sdb1"});
    wxArrayString roots;
    wxArrayString names;
    // These entries show that ListDrives adds to the lists instead of clearing them, which is why
    // the test above clears them between its calls.
    roots.Add(wxS("kept"));
    names.Add(wxS("kept"));
    // No mount table has been written at this point, so this call covers the missing file.
    ListDrives(roots, names, false, system.sources);
    // Far beyond any mount table.
    Write(system.sources.m_mountTable, std::string(2 * 1024 * 1024, 'x'));
    ListDrives(roots, names, false, system.sources);
    EXPECT_EQ(1u, roots.size());
    EXPECT_EQ(1u, names.size());
}

TEST(DriveList, TheSystemsOwnTableListsTheRootFileSystemOrNothing)
{
    wxArrayString roots;
    wxArrayString names;
    ListDrives(roots, names, false);
    // What the running machine has mounted is unknown, so the test asks just that each root has a
    // name and is an existing folder.
    EXPECT_EQ(roots.size(), names.size());
    for (const wxString& root : roots)
        EXPECT_TRUE(DriveExists(root)) << root;
}

TEST(DriveList, ADriveExistsWhenItsFolderDoes)
{
    TempDir root;
    EXPECT_TRUE(DriveExists(root.Path()));
    EXPECT_TRUE(DriveExists(root.Path() + wxS("/")));
    EXPECT_TRUE(DriveExists(wxS("/")));
    EXPECT_FALSE(DriveExists(root.File(wxS("unplugged"))));
    EXPECT_FALSE(DriveExists(wxString()));
}

TEST(DriveList, ThePathsMountPointIsTheLongestWholeFolderMatch)
{
    wxArrayString roots;
    // "/media/usb" is also the beginning of "/media/usb2" and "/media/usbx" as plain text. A match
    // therefore has to end at a slash or at the end of the path, which sends "/media/usbx/Quobe"
    // to "/". The root stands first in the list, so the longest match must win, not the first.
    for (const char* root : {"/", "/media/usb", "/media/usb2", "/home"})
        roots.Add(root);
    const struct
    {
        const char* path;
        const char* mountPoint;
    } cases[] = {
        {"/media/usb2/Quobe", "/media/usb2"},
        {"/media/usb/Quobe", "/media/usb"},
        {"/media/usb", "/media/usb"},
        {"/media/usbx/Quobe", "/"},
        {"/opt/quobe", "/"},
    };
    for (const auto& item : cases)
        EXPECT_EQ(wxString(item.mountPoint), MountPointOf(item.path, roots)) << item.path;
    // With no roots to choose from, the answer is empty.
    EXPECT_EQ(wxString(), MountPointOf(wxS("/x"), wxArrayString()));
}
