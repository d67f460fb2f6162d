/*
 * Checks the memo that WriteMemo puts out and ReadMemo takes in, and two things that happen with
 * whole files: the question asked when a file has another format version, and the counting of
 * saves up to a compaction. The memo tests stay in memory and compare the bytes with typed records
 * built by hand. The file tests save a real project, patch or reopen it, and look at the project
 * that results. ServicesScope supplies the application's answers, two of them from globals that
 * outlive a test, so a test that changes one puts it back at its end.
 */
#include "ProjectFileSupport.h"

#include "project/ProjectAppServices.h"

#include <wx/mstream.h>

using namespace quobe::test;

namespace {

Bytes WrittenMemo(qbProject& project)
{
    return WrittenBy([&project](wxOutputStream& out) { return project.WriteMemo(out); });
}

bool ReadMemo(qbProject& project, const Bytes& bytes)
{
    return ReadBy(bytes, [&project](wxInputStream& in) { return project.ReadMemo(in); });
}

// Application answers for one test; the answers without an application come back afterwards.
bool g_importing = false;
// Read again on each call of AutoCompactSaves, so a new limit takes effect while a scope is
// already in place.
int g_compactSaves = 10;

// Registers itself for its own lifetime. The destructor installs null and not the object that was
// there before, so the end of a scope ends the application's answers altogether. A copy would do
// that too early when it goes away, which is why copying is ruled out.
class ServicesScope : public qbProjectAppServices
{
public:
    explicit ServicesScope(bool autoCompact = true) : m_autoCompact(autoCompact)
    {
        qbProjectAppServices::Install(this);
    }
    ~ServicesScope() override { qbProjectAppServices::Install(nullptr); }
    ServicesScope(const ServicesScope&) = delete;
    ServicesScope& operator=(const ServicesScope&) = delete;

    wxString GetGlobalUserName() override { return "Ann Author"; }
    bool IsOpeningForImport() override { return g_importing; }
    bool AutoCompact() override { return m_autoCompact; }
    int AutoCompactSaves() override { return g_compactSaves; }

private:
    bool m_autoCompact;
};

wxString Metadata(const qbProject& project, const char* label)
{
    return project.GetProjectData().m_metadataProperties.GetPropertyString(label);
}

// 2024-03-05 14:30:09 counted as local seconds.
const wxUint32 kSavedTime = 1709649009u;

TEST(ProjectMemoTest, MemoHoldsEveryRecordInOrder)
{
    ServicesScope services;
    qbProject project;
    project.SetLastOpenedDocumentId(42);
    // The seconds are turned into text without a zone shift: midnight of 2024-03-05 is 1709596800,
    // and 52209 seconds more give 14:30:09, whatever the machine's time zone.
    project.SetSavedTime(kSavedTime);
    project.SetSavesSinceCompaction(7);

    // The order of the records is part of the expectation, as the bytes are compared as a whole.
    // The document id and the save count are 8-byte longs, the rest are strings, and the *END*
    // pair closes the memo.
    const Bytes expected =
        LongRecord("project-memo-last-opened-document", 42) +
        StringRecord("project-memo-last-modified", "2024-03-05 14:30:09") +
        StringRecord("project-memo-quobe-version", "3.13.5") +
        StringRecord("project-memo-platform", Utf8(qbProject::GetPlatformDescription())) +
        StringRecord("project-memo-platform-extra", Utf8(qbProject::GetPlatformExtraDescription())) +
        StringRecord("project-memo-last-user", "Ann Author") +
        LongRecord("project-memo-saves-since-compact", 7) + kEnd;
    EXPECT_EQ(expected, WrittenMemo(project));
    // After the write the project itself answers with the written values, and the metadata entries
    // for date and user agree with them.
    EXPECT_EQ("2024-03-05 14:30:09", project.GetLastModified());
    EXPECT_EQ("2024-03-05 14:30:09", Metadata(project, "Modification date"));
    EXPECT_EQ("Ann Author", project.GetLastUser());
    EXPECT_EQ("Ann Author", Metadata(project, "Last modified by"));
    EXPECT_EQ("3.13.5", project.GetMemoVersion());

    // Read into a new project, the memo gives back the same values.
    qbProject read;
    ASSERT_TRUE(ReadMemo(read, expected));
    EXPECT_EQ(42, read.GetLastOpenedDocumentId());
    EXPECT_EQ(kSavedTime, read.GetSavedTime());
    EXPECT_EQ(7, read.GetSavesSinceCompaction());
    EXPECT_EQ("Ann Author", read.GetLastUser());
    EXPECT_EQ("Ann Author", Metadata(read, "Last modified by"));
    EXPECT_EQ(qbProject::GetPlatformDescription(), read.GetMemoPlatform());
}

TEST(ProjectMemoTest, ReadingAcceptsAnIsoTimeWithTAndPassesOverWhatItDoesNotKnow)
{
    struct Case
    {
        const char* name;
        Bytes bytes;
        wxUint32 savedTime;
        const char* modified;
    };
    // Each of these must still read with a true result. The T form comes back with a blank, and
    // "yesterday" is kept as text although it sets no time. The cut record stops after 20 bytes,
    // within its name: 8 bytes for the type, 4 for the name's length and 8 of its letters. The
    // last one announces a string of nearly 2 GB that the stream does not hold.
    const Case cases[] = {
        {"joined by T",
         StringRecord("project-memo-last-modified", "2024-03-05T14:30:09") + StringRecord("later-key", "x") +
             kEnd,
         kSavedTime, "2024-03-05 14:30:09"},
        {"not a date", StringRecord("project-memo-last-modified", "yesterday") + kEnd, 5u, "yesterday"},
        {"empty stream", Bytes(), 5u, ""},
        {"cut short", LongRecord("project-memo-saves-since-compact", 3).substr(0, 20), 5u, ""},
        {"string longer than the data", Text("string") + Text("project-memo-last-user") + U32(0x7FFFFFF0u),
         5u, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qbProject project;
        // A saved time of 5 afterwards means that no record has touched it.
        project.SetSavedTime(5);
        EXPECT_TRUE(ReadMemo(project, c.bytes));
        EXPECT_EQ(c.savedTime, project.GetSavedTime());
        EXPECT_EQ(c.modified, project.GetLastModified());
        EXPECT_EQ(c.modified, Metadata(project, "Modification date"));
        // The cut record was built with a count of 3, so 0 shows that a partial record is not
        // taken.
        EXPECT_EQ(0, project.GetSavesSinceCompaction());
    }
}

TEST(ProjectMemoTest, CompactionReportGivesTheSizesOnOneLine)
{
    // A megabyte is 1024 * 1024 bytes here, so 2097152 gives 2.00 MB. With either size at 0 the
    // figures are dropped from the report.
    EXPECT_EQ("Project compacted. Before: 2.00 MB After: 1.00 MB Saved: 1.00 MB",
              qbProject::GetCompactionReport(2097152, 1048576));
    EXPECT_EQ("Project compacted.", qbProject::GetCompactionReport(0, 1048576));
    EXPECT_EQ("Project compacted.", qbProject::GetCompactionReport(2097152, 0));
}

// Adds files of other format versions to the real-file fixture: a project is saved normally, then
// the index row is patched in its database, so that opening meets the version as stored bytes.
class ProjectMemoFileTest : public ProjectFileTest
{
protected:
    // A saved project whose properties record carries the given format version; -1 leaves the key
    // out.
    wxString SaveWithFormatVersion(int version)
    {
        const wxString path = SaveNew([](qbProject&) {});
        Bytes row = IndexRow(path);
        const Bytes written = LongRecord("project-file-version", 2);
        const size_t at = row.find(written);
        // ASSERT needs a function returning void, so a failed search is only recorded here; the
        // replace below then throws std::out_of_range for npos.
        EXPECT_NE(Bytes::npos, at);
        // Same length either way, so the rest of the record stays in place.
        const Bytes replacement =
            version < 0 ? LongRecord("project-file-versioX", 2) : LongRecord("project-file-version", version);
        // Both records take 40 bytes: 8 for the type, 24 for the name with its length and 8 for
        // the value. The changed key has 20 letters like the real one.
        row.replace(at, written.size(), replacement);
        SetIndexRow(path, row);
        return path;
    }
};

TEST_F(ProjectMemoFileTest, FilesOfAnotherFormatOpenOnlyWhenTheUserAgrees)
{
    const wxString newer =
        "This project was saved using a version of the application with a newer file format. "
        "Correct operation cannot be guaranteed if you continue, and you may lose data.\n\n"
        "Open anyway?";
    const wxString older =
        "This project was saved using a version of the application with an older file format. "
        "Once the project is written, you may not be able to open it again using the older "
        "version of the application.\n\nOpen anyway?";
    struct Case
    {
        const char* name;
        int version;
        bool importing;
        bool readOnly;
        int answer;
        const wxString* message;
        bool opens;
        bool modified;
    };
    // A null message means that no question may be asked, and wxNO in those rows proves that the
    // answer plays no part. Version 1 and a missing version lead to the same question. Accepting
    // an older format marks the project modified unless it is read-only, while accepting a newer
    // one leaves it unmodified.
    const Case cases[] = {
        {"current format", 2, false, false, wxNO, nullptr, true, false},
        {"newer, refused", 3, false, false, wxNO, &newer, false, false},
        {"newer, accepted", 3, false, false, wxYES, &newer, true, false},
        {"newer, opened for an import", 3, true, false, wxNO, nullptr, true, false},
        {"older, refused", 1, false, false, wxNO, &older, false, false},
        {"older, accepted", 1, false, false, wxYES, &older, true, true},
        {"older, accepted read-only", 1, false, true, wxYES, &older, true, false},
        {"without a version", -1, false, false, wxYES, &older, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const wxString path = SaveWithFormatVersion(c.version);
        g_importing = c.importing;
        ServicesScope services;
        // Emptied after the save, so that only messages from the opening are counted.
        Messages().clear();
        Answer() = c.answer;

        std::unique_ptr<qbProject> project = MakeProject();
        // Has to be set before opening, which is where the project may become modified.
        project->SetReadOnly(c.readOnly);
        int result = 0;
        const bool opened = project->GetStorage()->OpenProjectFile(nullptr, project.get(), path, result);
        EXPECT_EQ(c.opens, opened);
        if (c.message) {
            ASSERT_EQ(1u, Messages().size());
            EXPECT_EQ(*c.message, Messages()[0]);
        } else {
            EXPECT_TRUE(Messages().empty());
        }
        if (opened) {
            EXPECT_EQ(c.modified, project->IsModified());
            project->GetStorage()->CloseProjectFile(nullptr, project.get());
        } else {
            // The result code tells a refusal by the user apart from other failures to open.
            EXPECT_EQ(tsOPEN_REFUSED, result);
        }
        project.reset();
        g_importing = false;
        // SaveNew uses the same file name in the same folder each time, so the old file has to go
        // before the next row.
        wxRemoveFile(path);
    }
}

TEST_F(ProjectMemoFileTest, SavesAreCountedInTheMemoAndCompactedAfterEnough)
{
    // With a limit of 3, the save inside SaveNew counts as the first, and the two saves below make
    // it 2 and then 3.
    g_compactSaves = 3;
    ServicesScope services;
    const wxString path = SaveNew([](qbProject&) {});
    int result = 0;
    std::unique_ptr<qbProject> project = Open(path, result);
    ASSERT_TRUE(project) << result;
    // The first save, when the file was made, is in the memo.
    EXPECT_EQ(1, project->GetSavesSinceCompaction());
    EXPECT_EQ("Ann Author", project->GetLastUser());

    project->SetModified(true);
    ASSERT_TRUE(project->Save(0));
    EXPECT_EQ(2, project->GetSavesSinceCompaction());
    project->SetModified(true);
    ASSERT_TRUE(project->Save(0));
    // The third save reached the setting and compacted the file.
    EXPECT_EQ(0, project->GetSavesSinceCompaction());
    Close(project);

    project = Open(path, result);
    ASSERT_TRUE(project) << result;
    // After reopening, only an upper bound is asked of the count, not an exact value.
    EXPECT_LE(project->GetSavesSinceCompaction(), 3);
    Close(project);

    // Without the setting the count only grows.
    ServicesScope withoutCompaction(false);
    project = Open(path, result);
    ASSERT_TRUE(project);
    // 100 is far beyond the limit of 3 still in force, so only the false answer from AutoCompact
    // can keep the count from being reset.
    project->SetSavesSinceCompaction(100);
    project->AutoCompact();
    EXPECT_EQ(100, project->GetSavesSinceCompaction());
    Close(project);
    // The limit is a global and would otherwise carry over into later tests.
    g_compactSaves = 10;
}

} // namespace
