// The installation operations: distribution descriptions and information files, unpacking
// archives (hostile ones refused before anything is written), finding the version information of
// archives on disk, and the exact bytes of the start-up and autorun files.

#include "app/EnvOverride.h"
#include "foundation/ZipBytes.h"
#include "support/TestSupport.h"
#include "tools/installation/wxInstallation.h"

#include <gtest/gtest.h>

#include <wx/ffile.h>
#include <wx/filename.h>

#include <fstream>

#include <sys/stat.h>
#include <unistd.h>

using namespace quobe::test;

namespace {

// Makes the folders on the way and writes in binary mode, so archive bytes and line ends reach the
// disk unchanged. The stream is a temporary, so the file is closed before the function returns.
void WriteBytes(const wxString& path, const std::string& bytes)
{
    wxFileName::Mkdir(wxPathOnly(path), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    std::ofstream(path.utf8_string(), std::ios::binary) << bytes;
}

// The charset flag is left out, so descriptions made with these flags do not mention Unicode.
const int kListFlags = wxDISTRIBUTION_NAME | wxDISTRIBUTION_KIND | wxDISTRIBUTION_PLATFORM | wxDISTRIBUTION_BITS |
                       wxDISTRIBUTION_VARIANT;

TEST(DistributionTest, DescriptionsNameThePartsTheFlagsAskFor)
{
    // The kind is taken from the ending of the location and minds case, so .ZIP and a plain folder
    // give none. Bits are named for 32 and 64 but not for 16, and an empty variant leaves no
    // trailing space. The last case shows Unicode although no case here sets it.
    const struct
    {
        const char* location;
        const char* platform;
        int bits;
        const char* variant;
        int flags;
        const char* expected;
    } cases[] = {
        {"quobe-3.14-setup.exe", "Windows", 64, "", kListFlags, "Quobe Setup for Windows 64-bit"},
        // The platform's word stays even without a platform.
        {"quobe-3.14-setup.exe", "", 64, "", kListFlags, "Quobe Setup for  64-bit"},
        {"quobe.zip", "Linux", 32, "Portable", kListFlags, "Quobe Zip for Linux 32-bit Portable"},
        {"quobe.tar.gz", "Linux", 16, "", kListFlags, "Quobe Tarball for Linux"},
        {"quobe.deb", "Linux", 64, "", wxDISTRIBUTION_NAME | wxDISTRIBUTION_KIND, "Quobe Debian Package"},
        {"quobe.ZIP", "Linux", 64, "", wxDISTRIBUTION_NAME | wxDISTRIBUTION_KIND, "Quobe"},
        {"/opt/quobe", "Linux", 64, "", wxDISTRIBUTION_NAME | wxDISTRIBUTION_CHARSET, "Quobe Unicode"},
    };
    for (const auto& c : cases) {
        wxDistribution distribution;
        distribution.SetName(wxS("Quobe"));
        distribution.SetLocation(c.location);
        distribution.SetPlatform(c.platform);
        distribution.SetBits(c.bits);
        distribution.SetVariant(c.variant);
        EXPECT_EQ(distribution.GetDescription(c.flags), c.expected) << c.location;
    }
}

TEST(DistributionTest, AnInformationFileIsReadIntoTheRecord)
{
    TempDir dir;
    const wxString full = dir.File(wxS("full.inf"));
    WriteBytes(full, "[Info]\nName=Quobe 3.14\nProduct=Quobe\nVersion=3.14\nPlatform=Linux\nVariant=Portable\n"
                     "Unicode=1\nBuildDate=May 2024\nDescription=The book maker\nBits=64\nLocation=here.zip\n"
                     "ReleaseNotesUrl=notes.htm\n");
    wxDistribution distribution;
    // Only keys in the named group are read.
    ASSERT_TRUE(wxInstallation::ReadDistributionFile(distribution, full, wxS("Info")));
    EXPECT_EQ(distribution.GetName(), "Quobe 3.14");
    EXPECT_EQ(distribution.GetProduct(), "Quobe");
    EXPECT_EQ(distribution.GetVersion(), "3.14");
    EXPECT_EQ(distribution.GetPlatform(), "Linux");
    EXPECT_EQ(distribution.GetVariant(), "Portable");
    EXPECT_TRUE(distribution.GetUnicode());
    EXPECT_EQ(distribution.GetBuildDate(), "May 2024");
    EXPECT_EQ(distribution.GetDescriptionText(), "The book maker");
    EXPECT_EQ(distribution.GetBits(), 64);
    EXPECT_EQ(distribution.GetLocation(), "here.zip");
    EXPECT_EQ(distribution.GetReleaseNotesUrl(), "notes.htm");

    // Missing keys keep the record's values, except Unicode, which counts as off.
    const wxString sparse = dir.File(wxS("sparse.inf"));
    WriteBytes(sparse, "[Info]\nName=Quobe\n");
    wxDistribution defaults;
    // Set before reading, to show that a file without this key does not clear it.
    defaults.SetPlatform(wxS("Mac"));
    ASSERT_TRUE(wxInstallation::ReadDistributionFile(defaults, sparse, wxS("Info")));
    // The file says nothing about bits, so this is the value a new record starts with.
    EXPECT_EQ(defaults.GetBits(), 32);
    EXPECT_FALSE(defaults.GetUnicode());
    EXPECT_EQ(defaults.GetPlatform(), "Mac");

    // Without a name, in another group, missing or absurdly large: nothing is taken.
    const wxString nameless = dir.File(wxS("nameless.inf"));
    // The platform stands in the right group but the name does not. The file must be refused as a
    // whole, without the platform being taken on the way.
    WriteBytes(nameless, "[Info]\nPlatform=Linux\n[Other]\nName=X\n");
    const wxString huge = dir.File(wxS("huge.inf"));
    // The description alone is 2097152 characters. The file has a name, so its size is the only
    // ground for refusing it.
    WriteBytes(huge, "[Info]\nName=Big\nDescription=" + std::string(2 * 1024 * 1024, 'x') + "\n");
    for (const wxString& path : {nameless, huge, dir.File(wxS("missing.inf"))}) {
        wxDistribution untouched;
        EXPECT_FALSE(wxInstallation::ReadDistributionFile(untouched, path, wxS("Info"))) << path;
        EXPECT_EQ(untouched.GetPlatform(), "") << path;
    }
}

TEST(InstallationTest, AnArchiveIsUnpackedWithItsFolders)
{
    TempDir dir;
    const wxString archive = dir.File(wxS("a.zip"));
    WriteBytes(archive, ZipBytes({{"a/"}, {"a/b.txt", "bee", true}, {"top.txt", "top"}}));
    // The folder entry counts too, so two files and one folder make 3.
    EXPECT_EQ(wxInstallation::CountArchiveEntries(archive), 3u);
    const wxString folder = dir.File(wxS("out"));
    // The target folder does not exist yet; unpacking makes it along with the folders inside.
    ASSERT_TRUE(wxInstallation::UnarchiveZip(archive, folder));
    EXPECT_EQ(ReadFileText(folder + "/a/b.txt"), "bee");
    EXPECT_EQ(ReadFileText(folder + "/top.txt"), "top");

    EXPECT_FALSE(wxInstallation::UnarchiveZip(dir.File(wxS("missing.zip")), folder));
    // A file that cannot be opened counts as 0 entries, not as an error of its own.
    EXPECT_EQ(wxInstallation::CountArchiveEntries(dir.File(wxS("missing.zip"))), 0u);
}

TEST(InstallationTest, UnpackedProgramsKeepTheirExecuteBitsAndNothingMore)
{
    // Makes an entry as a Unix zip program would: the high byte 3 of madeBy stands for Unix, and
    // the mode sits in the upper 16 bits of the external attributes. Mode 0100755 becomes
    // 0x81ED0000.
    const auto unixEntry = [](const char* name, uint32_t mode) {
        ZipBytesEntry entry(name, "#!/bin/sh\n", true);
        entry.madeBy = 0x0314;
        entry.externalAttributes = mode << 16;
        return entry;
    };
    ZipBytesEntry windows("dos.exe", "MZ");
    // Only the low DOS attribute byte is set and the upper half is zero, so there is no Unix mode
    // to take execute bits from.
    windows.externalAttributes = 0x20;
    TempDir dir;
    const wxString archive = dir.File(wxS("programs.zip"));
    WriteBytes(archive, ZipBytes({unixEntry("bin/quobe", 0100755), unixEntry("readme.txt", 0100644),
                                  unixEntry("setuid", 0104777), windows}));
    const wxString folder = dir.File(wxS("out"));
    ASSERT_TRUE(wxInstallation::UnarchiveZip(archive, folder));
    const auto modeOf = [&](const char* name) {
        struct stat status = {};
        EXPECT_EQ(stat((folder + "/" + name).fn_str(), &status), 0) << name;
        // The mask drops the file type but keeps the set-uid, set-gid and sticky bits along with
        // the permissions, since the last check needs them.
        return status.st_mode & 07777;
    };
    // Just the execute bits are compared, as the test makes no promise about the rest of the mode.
    EXPECT_EQ(modeOf("bin/quobe") & 0111, 0111u);
    EXPECT_EQ(modeOf("readme.txt") & 0111, 0u);
    EXPECT_EQ(modeOf("dos.exe") & 0111, 0u);
    // Execute bits only: never set-uid, never writable by others.
    EXPECT_EQ(modeOf("setuid") & 0111, 0111u);
    // The mask 07022 covers the three special bits and writing by group and others. The entry's
    // mode 04777 has set-uid and both write bits, and all of them must be gone.
    EXPECT_EQ(modeOf("setuid") & 07022, 0u);
}

TEST(InstallationTest, AHostileArchiveIsRefusedBeforeAnythingIsWritten)
{
    TempDir dir;
    // Where an archive has a good entry it comes first, so a missing fine.txt proves that the
    // whole archive was checked before the first write. The truncated one keeps 30 bytes, which
    // loses the central directory at the end.
    const struct
    {
        const char* name;
        std::string bytes;
        // Caught in the directory; a size lie only shows when the entry is inflated.
        bool refusedOnOpening = true;
    } cases[] = {
        {"climbing", ZipBytes({{"fine.txt", "ok"}, {"../escaped.txt", "bad"}})},
        {"absolute", ZipBytes({{"fine.txt", "ok"}, {"/tmp/escaped.txt", "bad"}})},
        {"lying size", [] {
             ZipBytesEntry entry("fine.txt", std::string(1000, 'a'), true);
             // The entry holds 1000 bytes but claims 10. The directory looks consistent, so the
             // archive opens, and the refusal comes only while unpacking.
             entry.size = 10;
             return ZipBytes({entry});
         }(),
         false},
        {"truncated", ZipBytes({{"fine.txt", "ok"}}).substr(0, 30)},
        {"not a zip", std::string("plain text, no archive")},
    };
    for (const auto& c : cases) {
        const wxString archive = dir.File(wxString(c.name) + ".zip");
        WriteBytes(archive, c.bytes);
        // The target lies one level down, so an entry that climbs out of it would land beside it,
        // still within the temporary folder, where the test can look for it.
        const wxString folder = dir.File(wxString(c.name) + "/inside");
        EXPECT_FALSE(wxInstallation::UnarchiveZip(archive, folder)) << c.name;
        EXPECT_FALSE(wxFileName::FileExists(folder + "/fine.txt")) << c.name;
        EXPECT_FALSE(wxFileName::FileExists(dir.File(wxString(c.name) + "/escaped.txt"))) << c.name;
        // The lying archive is left out here because its entries can still be counted.
        if (c.refusedOnOpening)
            EXPECT_EQ(wxInstallation::CountArchiveEntries(archive), 0u) << c.name;
    }
}

TEST(InstallationTest, VersionFilesComeFromBesideOrInsideEachArchive)
{
    TempDir dir;
    const wxString temporary = dir.File(wxS("tmp"));
    wxFileName::Mkdir(temporary, wxS_DIR_DEFAULT);
    // Moves the system's temporary folder into the test's own, so the test can prepare it and see
    // what appears there.
    EnvOverride tmp(wxS("TMPDIR"), temporary);
    const wxString folder = dir.File(wxS("archives"));
    WriteBytes(folder + "/x.zip", ZipBytes({{"readme.txt", "x"}}));
    // The information file beside an archive has the archive's full name with .inf added, not .inf
    // in place of .zip.
    WriteBytes(folder + "/x.zip.inf", "[Info]\nName=X beside\n");
    // The root's version file is taken before the one in the product's folder.
    WriteBytes(folder + "/y.zip",
               ZipBytes({{"Quobe/version.inf", "[Info]\nName=Y inner\n"}, {"version.inf", "[Info]\nName=Y root\n"}}));
    WriteBytes(folder + "/z.zip", ZipBytes({{"nothing.txt", "z"}}));
    WriteBytes(folder + "/w.zip", ZipBytes({{"Quobe.app/Contents/MacOS/version.inf", "[Info]\nName=W mac\n"}}));
    WriteBytes(folder + "/notes.txt", "not an archive");
    // The order of these names is the order of preference. In y.zip the entry in the product's
    // folder comes first in the archive, yet the root's file wins because it is first here.
    const wxArrayString candidates = [] {
        wxArrayString names;
        for (const char* name : {"version.inf", "Quobe/version.inf", "Quobe.app/Contents/MacOS/version.inf",
                                 "Contents/MacOS/version.inf"})
            names.Add(name);
        return names;
    }();

    // Another user's links under the fixed names of the shared folder lead nowhere.
    const wxString elsewhere = dir.File(wxS("elsewhere.inf"));
    // These are the names the copies will have. A copy written straight into the shared folder
    // would follow its link and create elsewhere.inf, which is checked for below.
    for (const char* name : {"version_1.inf", "version_2.inf", "version_3.inf"})
        ASSERT_EQ(symlink(elsewhere.fn_str(), (temporary + "/" + name).fn_str()), 0);

    wxArrayString archives;
    wxArrayString versionFiles;
    ASSERT_TRUE(wxInstallation::FindVersionFiles(folder, archives, versionFiles, wxS("*.zip"), candidates));
    ASSERT_FALSE(versionFiles.empty());
    // All version files of one search lie in the same folder, so the first is enough to find it.
    const wxString work = wxPathOnly(versionFiles[0]);
    EXPECT_TRUE(work.StartsWith(temporary + "/quobe-")) << work;
    struct stat workStatus = {};
    // lstat does not follow links, so a link that leads to a folder would not pass for a folder.
    ASSERT_EQ(lstat(work.fn_str(), &workStatus), 0);
    EXPECT_TRUE(S_ISDIR(workStatus.st_mode));
    // Only the owner may enter, so other users can neither read the copies nor put files among
    // them.
    EXPECT_EQ(workStatus.st_mode & 0777, 0700u);
    EXPECT_FALSE(wxFileName::Exists(elsewhere));
    // Sorted by name: w, x, y, z; z has none, so it is left out and its number unused.
    ASSERT_EQ(archives.size(), 3u);
    ASSERT_EQ(versionFiles.size(), 3u);
    const char* expected[][3] = {{"w.zip", "version_1.inf", "W mac"},
                                 {"x.zip", "version_2.inf", "X beside"},
                                 {"y.zip", "version_3.inf", "Y root"}};
    // The two arrays run in parallel: the version file at an index belongs to the archive at the
    // same index. The names read back show which source was used for each.
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(wxFileName(archives[i]).GetFullName(), expected[i][0]);
        EXPECT_EQ(versionFiles[i], work + "/" + expected[i][1]);
        wxDistribution distribution;
        ASSERT_TRUE(wxInstallation::ReadDistributionFile(distribution, versionFiles[i], wxS("Info")));
        EXPECT_EQ(distribution.GetName(), expected[i][2]);
    }
    wxInstallation::RemoveFiles(versionFiles);
    for (const wxString& file : versionFiles)
        EXPECT_FALSE(wxFileName::FileExists(file));
    // Removing the files also removes the work folder they were in, so a search leaves nothing
    // behind.
    EXPECT_FALSE(wxDirExists(work));
    // A second search has a folder of its own, so two instances cannot overwrite each other's.
    wxArrayString first;
    wxArrayString firstFiles;
    wxArrayString second;
    wxArrayString secondFiles;
    ASSERT_TRUE(wxInstallation::FindVersionFiles(folder, first, firstFiles, wxS("*.zip"), candidates));
    ASSERT_TRUE(wxInstallation::FindVersionFiles(folder, second, secondFiles, wxS("*.zip"), candidates));
    // Both searches run before either is cleaned up, so the two folders exist at the same time and
    // the names have to differ.
    EXPECT_NE(wxPathOnly(firstFiles[0]), wxPathOnly(secondFiles[0]));
    wxInstallation::RemoveFiles(firstFiles);
    wxInstallation::RemoveFiles(secondFiles);

    // An information file beside an archive that is absurdly large is not copied.
    WriteBytes(folder + "/x.zip.inf", "[Info]\nName=X\n" + std::string(wxInstallation::kMaxInfoFileBytes, 'x'));
    wxArrayString withoutHuge;
    wxArrayString withoutHugeFiles;
    ASSERT_TRUE(wxInstallation::FindVersionFiles(folder, withoutHuge, withoutHugeFiles, wxS("*.zip"), candidates));
    // The archives w and y remain. The text before the filler already takes x's file over the
    // limit, and x.zip has no version file inside to fall back on.
    EXPECT_EQ(withoutHuge.size(), 2u);
    EXPECT_EQ(withoutHuge.Index(folder + "/x.zip"), wxNOT_FOUND);
    wxInstallation::RemoveFiles(withoutHugeFiles);

    wxArrayString none;
    wxArrayString noFiles;
    // A folder that does not exist is a failure, not a search with an empty result.
    EXPECT_FALSE(wxInstallation::FindVersionFiles(dir.File(wxS("missing")), none, noFiles, wxS("*.zip"), candidates));
}

TEST(InstallationTest, StartupAndAutorunFilesAreWrittenByteForByte)
{
    TempDir dir;
    const wxString startup = dir.File(wxS("startup.cnf"));
    // The flag is written as 1 or 0, and the drive has a line only when it is not empty.
    const struct
    {
        bool running;
        const char* drive;
        const char* expected;
    } startups[] = {
        {true, "", "[Settings]\nConfigLocation=Application Data/Quobe/settings.cnf\nRunningFromExternalDrive=1\n"},
        {false, "/media/anna/STICK",
         "[Settings]\nConfigLocation=Application Data/Quobe/settings.cnf\nRunningFromExternalDrive=0\n"
         "ExternalDrive=/media/anna/STICK\n"},
    };
    // Both rounds write to the same path, so the second also shows that an old file is replaced
    // and not added to.
    for (const auto& c : startups) {
        ASSERT_TRUE(wxInstallation::WriteStartupSettings(startup, wxS("Application Data/Quobe/settings.cnf"), c.running,
                                                         c.drive));
        EXPECT_EQ(ReadFileText(startup), c.expected);
    }
    // The folder of the file has to exist already; it is not created, and the write reports
    // failure.
    EXPECT_FALSE(wxInstallation::WriteStartupSettings(dir.File(wxS("missing/startup.cnf")), wxS("x"), true, wxString()));

    const wxString autorun = dir.File(wxS("autorun.inf"));
    // Each empty value leaves out its whole line, so three empty values leave the header alone.
    ASSERT_TRUE(wxInstallation::WriteAutorunFile(autorun, wxString(), wxString(), wxString()));
    EXPECT_EQ(ReadFileText(autorun), "[autorun]\n");
    ASSERT_TRUE(wxInstallation::WriteAutorunFile(autorun, wxString(), wxS("quobe.ico"), wxS("Quobe 3.13")));
    EXPECT_EQ(ReadFileText(autorun), "[autorun]\nicon=quobe.ico\nlabel=Quobe 3.13\n");
}

TEST(InstallationTest, AValueFromOutsideCannotAddLinesToTheWrittenFiles)
{
    TempDir dir;
    const wxString autorun = dir.File(wxS("autorun.inf"));
    // Control characters and Unicode line separators are dropped, not replaced, so the pieces run
    // together into a single value. The tab and the delete character go from "q\tico\x7f", giving
    // qico. The space and the accented letter stay, the letter as the UTF-8 bytes c3 a9.
    ASSERT_TRUE(wxInstallation::WriteAutorunFile(autorun, wxS("quobe\r\n[autorun]\nopen=evil.exe"), wxS("q\tico\x7f"),
                                                 wxS("X\n[autorun]\nopen=evil.exe\x1b\x85\u2028 \u00e9")));
    EXPECT_EQ(ReadFileText(autorun), "[autorun]\nopen=quobe[autorun]open=evil.exe\nicon=qico\n"
                                  "label=X[autorun]open=evil.exe \xc3\xa9\n");

    const wxString startup = dir.File(wxS("startup.cnf"));
    // The text of the second setting survives, but inside the value of ConfigLocation. A reader of
    // the file therefore still finds RunningFromExternalDrive once as a key, with the value passed
    // in.
    ASSERT_TRUE(wxInstallation::WriteStartupSettings(startup, wxS("a\nRunningFromExternalDrive=0"), true,
                                                     wxS("/media/x\r\n[Settings]")));
    EXPECT_EQ(ReadFileText(startup), "[Settings]\nConfigLocation=aRunningFromExternalDrive=0\nRunningFromExternalDrive=1\n"
                                  "ExternalDrive=/media/x[Settings]\n");
}

TEST(InstallationTest, OnlyLocalSitesAreFetched)
{
    TempDir dir;
    WriteBytes(dir.File(wxS("site/index.inf")), "[Distributions]\n1=a.zip\n");
    const wxString target = dir.File(wxS("fetched.inf"));
    for (const wxString& address : {dir.File(wxS("site/index.inf")), wxS("file://") + dir.File(wxS("site/index.inf"))}) {
        // Removed in each round, so the second form of address cannot pass on the copy the first
        // one left.
        wxRemoveFile(target);
        EXPECT_TRUE(wxInstallation::FetchFile(address, target)) << address;
        EXPECT_EQ(ReadFileText(target), "[Distributions]\n1=a.zip\n");
    }
    EXPECT_FALSE(wxInstallation::FetchFile(wxS("https://example.org/index.inf"), target));
    // A relative path is refused too, so the result does not depend on the current folder.
    EXPECT_FALSE(wxInstallation::FetchFile(wxS("site/index.inf"), target));
    // The last argument limits the size in bytes. The file has 24, so a limit of 4 refuses it.
    EXPECT_FALSE(wxInstallation::FetchFile(dir.File(wxS("site/index.inf")), target, 4));
}

TEST(InstallationTest, AnEmptySiteIsNotTakenAsTheRootOfTheFileSystem)
{
    // Without the scheme and the slashes, none of these has a folder name left. Joined to the file
    // name, such a site would mean /distributions_v2.inf, so it has to be refused and the array
    // left empty.
    for (const char* site : {"", "/", "///", "file://", "file:///"}) {
        wxDistributionArray distributions;
        EXPECT_FALSE(wxInstallation::DownloadDistributions(site, wxS("distributions_v2.inf"), wxS("zip"), distributions))
            << site;
        EXPECT_TRUE(distributions.empty()) << site;
    }
}

} // namespace
