/*
 * Tests the lock record kept beside a project file: its exact bytes on disk, reading it back, and
 * the create-if-absent step that decides who holds the lock. FullRecord is the shared reference
 * value: writing it must give the bytes of the fixture full.lock, and reading that fixture must
 * give an equal record. Write replaces whatever is there, while Create and CreateLockFile refuse
 * an existing file and report it through the existed flag. The calls with LockFile in their names
 * take the project path and an extension and work on the two joined by a dot.
 */
#include "framework/tsLockInfo.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/log.h>
#include <wx/regex.h>

#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

using quobe::test::DataPath;
using quobe::test::ReadBytes;
using quobe::test::TempDir;

namespace {

// The record in tests/data/lock/full.lock.
tsLockInfo FullRecord()
{
    tsLockInfo lock;
    lock.m_sessionId = "0b7e6f6c-2d1a-4c3e-9f4b-8a5d2e1c7b90";
    // The bytes c3 ab are one UTF-8 letter. Together with the ampersand here and the quotes in
    // m_time they exercise both encoding and XML escaping.
    lock.m_userName = wxString::FromUTF8("Zo\xc3\xab & Ann");
    lock.m_systemUserName = "zoe";
    lock.m_hostName = "desk-07";
    lock.m_os = "Linux 6.1.0-18-amd64 x86_64";
    lock.m_time = "Thu 14 Mar 2024 09:26:53 \"CET\"";
    return lock;
}

TEST(LockInfo, WritesTheFixtureByteForByte)
{
    TempDir dir;
    const wxString file = dir.File("Novel.quobe.lock");
    ASSERT_TRUE(FullRecord().Write(file));
    EXPECT_EQ(ReadBytes(file), ReadBytes(DataPath("lock/full.lock")));
}

TEST(LockInfo, EmptyNamesAreLeftOutWhileTheOtherValuesAreAlwaysWritten)
{
    TempDir dir;
    const wxString file = dir.File("x.lock");
    ASSERT_TRUE(tsLockInfo().Write(file));
    EXPECT_EQ(ReadBytes(file), ReadBytes(DataPath("lock/minimal.lock")));

    tsLockInfo lock = FullRecord();
    lock.m_userName.clear();
    lock.m_systemUserName.clear();
    ASSERT_TRUE(lock.Write(file));
    const std::string text = quobe::test::ReadFileText(file);
    EXPECT_EQ(text.find("username"), std::string::npos) << text;

    // The target starts out full, so the empty names afterwards prove that Read clears a field
    // whose attribute is missing instead of keeping the old value.
    tsLockInfo read = FullRecord();
    ASSERT_TRUE(read.Read(file));
    EXPECT_TRUE(read.m_userName.empty());
    EXPECT_TRUE(read.m_systemUserName.empty());
    EXPECT_EQ(read, lock);
}

TEST(LockInfo, ReadsTheFixture)
{
    tsLockInfo lock;
    ASSERT_TRUE(lock.Read(DataPath("lock/full.lock")));
    EXPECT_EQ(lock, FullRecord());
    EXPECT_EQ(lock.GetHostName(), "desk-07");
    EXPECT_EQ(lock.GetOS(), "Linux 6.1.0-18-amd64 x86_64");
}

TEST(LockInfo, RoundTripGivesAnEqualRecord)
{
    TempDir dir;
    tsLockInfo lock = FullRecord();
    // XML parsers turn a literal tab inside an attribute value into a space, so the record
    // compares equal only if the tab is written as a character reference.
    lock.m_hostName = "host <with> 'quotes' & \"marks\"\tand a tab";
    lock.m_os = wxString::FromUTF8("\xe6\x97\xa5\xe6\x9c\xac OS");
    const wxString file = dir.File("x.lock");
    ASSERT_TRUE(lock.Write(file));
    tsLockInfo read;
    ASSERT_TRUE(read.Read(file));
    EXPECT_EQ(read, lock);
}

TEST(LockInfo, MissingAttributesReadAsEmptyAndChildrenAreIgnored)
{
    // Starting from a full record shows that the four fields missing from the file end up empty
    // rather than stale.
    tsLockInfo lock = FullRecord();
    ASSERT_TRUE(lock.Read(DataPath("lock/partial.lock")));
    tsLockInfo expected;
    expected.m_sessionId = "s-1";
    expected.m_hostName = "laptop";
    EXPECT_EQ(lock, expected);
}

TEST(LockInfo, FilesThatAreNotLockRecordsAreRejectedAndLeaveTheRecordAlone)
{
    // Covers a foreign root, text that is not XML, a cut-off file, an empty file and a missing
    // one. Read may change the record only once the file has been accepted.
    const char* const broken[] = {"other-root.lock", "not-xml.lock", "truncated.lock", "empty.lock",
                                  "no-such-file.lock"};
    for (const char* name : broken) {
        SCOPED_TRACE(name);
        tsLockInfo lock = FullRecord();
        EXPECT_FALSE(lock.Read(DataPath(wxString("lock/") + name)));
        EXPECT_EQ(lock, FullRecord());
    }
}

TEST(LockInfo, RootNameMustMatchExactly)
{
    TempDir dir;
    const wxString file = dir.File("x.lock");
    // The text is well-formed XML, so the capital L alone is the cause of the rejection; XML names
    // are case-sensitive.
    ASSERT_TRUE(quobe::test::WriteBytes(file, quobe::test::Ascii("<Lock sessionid=\"a\"/>")));
    tsLockInfo lock;
    EXPECT_FALSE(lock.Read(file));
}

TEST(LockInfo, ADeeplyNestedFileIsRejectedWithoutCrashing)
{
    TempDir dir;
    const wxString file = dir.File("deep.lock");
    std::string text = "<lock sessionid=\"a\">";
    // Adds 200000 open elements of 3 bytes each, about 600 kB, none of them closed. A reader that
    // recurses once per level could exhaust the stack before it notices the missing end tags.
    for (int i = 0; i < 200000; ++i)
        text += "<a>";
    ASSERT_TRUE(quobe::test::WriteBytes(file, quobe::test::Ascii(text)));
    tsLockInfo lock;
    EXPECT_FALSE(lock.Read(file));
}

TEST(LockInfo, WriteReplacesAnExistingFile)
{
    TempDir dir;
    const wxString file = dir.File("x.lock");
    // The old content is longer than the record, so a write that did not truncate the file would
    // leave a tail of z characters.
    ASSERT_TRUE(quobe::test::WriteBytes(file, quobe::test::Ascii(std::string(5000, 'z'))));
    ASSERT_TRUE(FullRecord().Write(file));
    EXPECT_EQ(ReadBytes(file), ReadBytes(DataPath("lock/full.lock")));
}

TEST(LockInfo, WriteIntoAMissingFolderFails)
{
    TempDir dir;
    // Silences the toolkit's message about the expected failure; the return value is what counts.
    wxLogNull quiet;
    EXPECT_FALSE(FullRecord().Write(dir.File("missing/x.lock")));
}

TEST(LockInfo, CreateWritesTheSameDocumentAndLeavesNothingElseBehind)
{
    TempDir dir;
    const wxString file = dir.File("Novel.quobe.lock");
    // Starts as the opposite of the expected answer, so the false below must have been set by
    // Create.
    bool existed = true;
    ASSERT_TRUE(FullRecord().Create(file, &existed));
    EXPECT_FALSE(existed);
    EXPECT_EQ(ReadBytes(file), ReadBytes(DataPath("lock/full.lock")));

    wxArrayString files;
    // Hidden files are listed too, so a leftover temporary file with a leading dot would also be
    // found.
    wxDir::GetAllFiles(dir.Path(), &files, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0], file);
}

// Creating is the test for an existing lock: whoever created it first keeps it, byte for byte.
TEST(LockInfo, CreateNeverReplacesAnExistingLock)
{
    TempDir dir;
    const wxString project = dir.File("Novel.quobe");
    // A valid, an empty and a damaged file must all block creation: the decision rests on the file
    // being there, not on whether it can be read as a lock.
    const std::vector<std::pair<const char*, std::vector<unsigned char>>> existing = {
        {"another run's lock", ReadBytes(DataPath("lock/full.lock"))},
        {"an empty file", {}},
        {"a damaged file", quobe::test::Ascii("<lock sessionid=")},
    };
    for (const auto& [name, bytes] : existing) {
        SCOPED_TRACE(name);
        const wxString file = tsLockInfo::GetLockFilePath(project, "lock");
        ASSERT_TRUE(quobe::test::WriteBytes(file, bytes));
        tsLockInfo mine;
        // With an id of its own the refused record differs from the existing bytes, so an
        // overwrite would show in the comparison.
        mine.m_sessionId = tsLockInfo::NewSessionId();
        bool existed = false;
        EXPECT_FALSE(mine.CreateLockFile(project, "lock", &existed));
        EXPECT_TRUE(existed);
        EXPECT_EQ(ReadBytes(file), bytes);
        wxArrayString files;
        wxDir::GetAllFiles(dir.Path(), &files, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN);
        EXPECT_EQ(files.size(), 1u);
    }
}

TEST(LockInfo, CreateInAMissingOrReadOnlyFolderFailsWithoutClaimingALock)
{
    TempDir dir;
    bool existed = true;
    EXPECT_FALSE(FullRecord().Create(dir.File("missing/x.lock"), &existed));
    // A caller must be able to tell "could not create" from "someone else holds it", so a missing
    // folder leaves the flag false.
    EXPECT_FALSE(existed);

    const wxString folder = dir.File("sealed");
    ASSERT_TRUE(wxMkdir(folder));
    ASSERT_EQ(::chmod(folder.fn_str(), 0555), 0);
    // A privileged user can still write to a folder with mode 0555. The case is then skipped,
    // since creation would succeed.
    if (::access(folder.fn_str(), W_OK) != 0) {
        existed = true;
        EXPECT_FALSE(FullRecord().Create(folder + "/x.lock", &existed));
        EXPECT_FALSE(existed);
    }
    ::chmod(folder.fn_str(), 0755);
}

TEST(LockInfo, LockFileOperationsWorkBesideTheLockedFile)
{
    TempDir dir;
    const wxString project = dir.File("Novel.quobe");
    // The extension is appended to the full name and does not replace the project's own:
    // Novel.quobe becomes Novel.quobe.lock.
    EXPECT_EQ(tsLockInfo::GetLockFilePath(project, "lock"), project + ".lock");

    EXPECT_FALSE(tsLockInfo::LockFileExists(project, "lock"));
    ASSERT_TRUE(FullRecord().WriteLockFile(project, "lock"));
    EXPECT_TRUE(wxFileExists(dir.File("Novel.quobe.lock")));
    EXPECT_TRUE(tsLockInfo::LockFileExists(project, "lock"));
    EXPECT_FALSE(tsLockInfo::LockFileExists(project, "lck"));

    tsLockInfo read;
    ASSERT_TRUE(read.ReadLockFile(project, "lock"));
    EXPECT_EQ(read, FullRecord());

    EXPECT_TRUE(tsLockInfo::RemoveLockFile(project, "lock"));
    EXPECT_FALSE(tsLockInfo::LockFileExists(project, "lock"));
    // Removing a lock that is already gone answers false, so true means that a file was really
    // deleted.
    EXPECT_FALSE(tsLockInfo::RemoveLockFile(project, "lock"));
    EXPECT_FALSE(read.ReadLockFile(project, "lock"));
}

TEST(LockInfo, NewLockFileTakesAFreshSessionId)
{
    TempDir dir;
    const wxString project = dir.File("Novel.quobe");
    // Matches a version 4 UUID: the third group starts with the version digit 4, the fourth with
    // 8, 9, a or b for the variant.
    const wxRegEx uuid("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$",
                       wxRE_ADVANCED);
    ASSERT_TRUE(uuid.IsValid());

    tsLockInfo lock = FullRecord();
    // The new id is stored in the record itself, so the caller can later compare it with what the
    // lock file holds.
    ASSERT_TRUE(lock.WriteNewLockFile(project, "lock"));
    EXPECT_TRUE(uuid.Matches(lock.m_sessionId)) << lock.m_sessionId;
    EXPECT_NE(lock.m_sessionId, FullRecord().m_sessionId);
    tsLockInfo read;
    ASSERT_TRUE(read.ReadLockFile(project, "lock"));
    EXPECT_EQ(read, lock);

    const wxString first = lock.m_sessionId;
    // Unlike CreateLockFile, this call replaces the lock that is already there, and it draws
    // another id.
    ASSERT_TRUE(lock.WriteNewLockFile(project, "lock"));
    EXPECT_NE(lock.m_sessionId, first);
    EXPECT_TRUE(uuid.Matches(tsLockInfo::NewSessionId()));
}

TEST(LockInfo, AFolderWithTheLockFilesNameIsNotALock)
{
    TempDir dir;
    const wxString project = dir.File("Novel.quobe");
    // A folder occupies the lock path. Existence, reading and removal must apply to files only,
    // and the folder must survive the attempt to remove it.
    ASSERT_TRUE(wxMkdir(project + ".lock"));
    EXPECT_FALSE(tsLockInfo::LockFileExists(project, "lock"));
    tsLockInfo lock;
    EXPECT_FALSE(lock.ReadLockFile(project, "lock"));
    EXPECT_FALSE(tsLockInfo::RemoveLockFile(project, "lock"));
    EXPECT_TRUE(wxDirExists(project + ".lock"));
}

TEST(LockInfo, ClearCopyAndEquality)
{
    tsLockInfo lock = FullRecord();
    tsLockInfo copy;
    copy = lock;
    EXPECT_EQ(copy, lock);

    // Pointers to the members let one loop alter a single field at a time. A field left out of the
    // comparison or of Clear would be caught, provided that it is listed here.
    wxString tsLockInfo::*const fields[] = {
        &tsLockInfo::m_sessionId, &tsLockInfo::m_userName, &tsLockInfo::m_systemUserName,
        &tsLockInfo::m_hostName,  &tsLockInfo::m_os,       &tsLockInfo::m_time};
    for (auto field : fields) {
        tsLockInfo changed = lock;
        changed.*field += "x";
        EXPECT_NE(changed, lock);
    }

    lock.Clear();
    EXPECT_EQ(lock, tsLockInfo());
    for (auto field : fields)
        EXPECT_TRUE((lock.*field).empty());

    // Code that knows the record by its other name uses the same class.
    tsLockRecord record = FullRecord();
    EXPECT_EQ(record, FullRecord());
}

} // namespace
