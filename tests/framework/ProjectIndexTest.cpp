/*
 * Checks how a project's index is written to a byte stream and read back, by building streams by
 * hand and comparing trees, titles, counters and log text. A stream is a magic string, one group
 * of project properties and then one group per document, and a group closes with an END record.
 * The builders stack up: Int32 and Counted give Str, Str gives the records, and the records give
 * Properties, Group and Roots. The fixture holds a project and a capturing log; Read feeds bytes
 * into that project and Written turns a project back into bytes, so a round trip can compare whole
 * streams.
 */
#include "ProjectTestSupport.h"

#include "framework/tsRootDocument.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include <memory>

using namespace quobe::test;

namespace {

using Bytes = std::vector<unsigned char>;

// Lowest byte first: 1000 is 0x3E8 and gives E8 03 00 00. The cast to unsigned comes before the
// shift so that negative values shift in a defined way; -1 gives four FF bytes.
Bytes Int32(wxInt32 value)
{
    Bytes bytes(4);
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<unsigned char>((static_cast<wxUint32>(value) >> (8 * i)) & 0xFF);
    return bytes;
}

// The length counts bytes, not characters, and no terminator follows: "abc" gives 03 00 00 00 and
// then three letters.
Bytes Counted(const Bytes& bytes)
{
    return Int32(static_cast<wxInt32>(bytes.size())) + bytes;
}

Bytes Str(const std::string& text)
{
    return Counted(Ascii(text));
}

// Name, type tag 1, value. LongRecord("id", 3) takes 4 + 2 + 4 + 4 = 14 bytes.
Bytes LongRecord(const std::string& name, wxInt32 value)
{
    return Str(name) + Int32(1) + Int32(value);
}

// Type tag 3 marks a counted string. This overload takes raw bytes so that a test can store text
// that is not UTF-8.
Bytes StringRecord(const std::string& name, const Bytes& value)
{
    return Str(name) + Int32(3) + Counted(value);
}

Bytes StringRecord(const std::string& name, const std::string& value)
{
    return StringRecord(name, Ascii(value));
}

const Bytes kEnd = StringRecord("END", "END");

// The documents argument is the count the stream claims, which a test may set apart from the
// number of groups it appends. The name counter of 20 lies above the ids the tests give their
// groups.
Bytes Properties(wxInt32 documents, const Bytes& title = Ascii("Book"))
{
    return LongRecord("name_counter", 20) + StringRecord("title", title) +
           LongRecord("doc_count", documents) + kEnd;
}

Bytes Group(const std::string& title, wxInt32 id, const std::string& type, wxInt32 parent)
{
    return StringRecord("title", title) + LongRecord("id", id) + StringRecord("type", type) +
           LongRecord("parent", parent) + kEnd;
}

// The data root comes first although its id is the higher one, the same order in which WriteIndex
// puts the two roots. Both have parent 0, and they count as two towards doc_count.
Bytes Roots()
{
    return Group("", 3, "data-document", 0) + Group("Book", 2, "root-document", 0);
}

Bytes Written(tsProject& project)
{
    wxMemoryOutputStream out;
    wxDataOutputStream data(out);
    // An ASSERT cannot be used here, because it returns without a value and this function must
    // return bytes.
    EXPECT_TRUE(project.WriteIndex(data));
    Bytes bytes(out.GetLength());
    out.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

class ProjectIndexTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // m_previousLog was filled when the fixture was constructed, before this switch, so it
        // holds the target that TearDown has to put back.
        m_project.reset(m_world.MakeProject());
        wxLog::SetActiveTarget(&m_log);
    }
    void TearDown() override
    {
        // wxLog keeps a plain pointer to its target, and m_log dies with the fixture, so the old
        // target must be back before then.
        wxLog::SetActiveTarget(m_previousLog);
        m_project.reset();
    }

    bool Read(const Bytes& bytes)
    {
        // Clearing first means the text checked after a read comes from that read alone, also when
        // a test reads many streams in a loop.
        m_log.m_text.clear();
        wxMemoryInputStream in(bytes.data(), bytes.size());
        return m_project->ReadIndex(in);
    }

    // The titles of the project tree in pre-order, children in brackets.
    static wxString Shape(const tsDocument* document)
    {
        // Builds the text by recursion: a root "Book" with a child f holding c1 and c2, and a
        // second child n, gives "Book[f[c1 c2] n]". A document without children gets no brackets.
        wxString text = document->GetTitle();
        if (!document->GetChildren().empty()) {
            text += wxT("[");
            for (size_t i = 0; i < document->GetChildren().size(); ++i)
                text += (i ? wxT(" ") : wxT("")) + Shape(document->GetChildren()[i]);
            text += wxT("]");
        }
        return text;
    }

    struct CapturingLog : wxLog
    {
        void DoLogTextAtLevel(wxLogLevel, const wxString& text) override { m_text += text + wxT("\n"); }
        wxString m_text;
    };

    ProjectWorld m_world;
    std::unique_ptr<tsProject> m_project;
    CapturingLog m_log;
    wxLog* m_previousLog = wxLog::GetActiveTarget();
};

} // namespace

TEST_F(ProjectIndexTest, WritesTheHandMadeStreamByteForByte)
{
    m_project->SetTitle(wxT("Small"));
    m_project->GetProjectRoot()->SetTitle(wxT("Small Book"));
    NoteDocument* note = m_world.AddNote(m_project.get(), m_project->GetProjectRoot(), wxT("Chapter 1"));
    note->SetFilename(wxT("doc-0004.dat"));
    note->m_words = 120;

    // The fixture file pins the format itself. A round trip alone would still pass if writer and
    // reader changed together.
    EXPECT_EQ(ReadBytes(DataPath(wxT("project/small-index.bin"))), Written(*m_project));
    EXPECT_TRUE(m_project->WasIndexWritten());
    EXPECT_NE(-1, m_project->GetIndexWriteTime());
}

TEST_F(ProjectIndexTest, ReadsTheHandMadeStreamAndWritesItBackUnchanged)
{
    const Bytes fixture = ReadBytes(DataPath(wxT("project/small-index.bin")));
    ASSERT_TRUE(Read(fixture)) << m_log.m_text;
    EXPECT_EQ(wxT("Small"), m_project->GetTitle());
    // The counter holds the last id handed out. It reads 4 here, the id of the note, so the
    // TakeNextId at the end of the test gives 5.
    EXPECT_EQ(4, m_project->GetNextId());
    EXPECT_EQ(wxT("Small Book[Chapter 1]"), Shape(m_project->GetProjectRoot()));

    auto* note = wxDynamicCast(m_project->GetProjectRoot()->GetChildren()[0], NoteDocument);
    ASSERT_TRUE(note);
    EXPECT_EQ(4, note->GetId());
    EXPECT_EQ(120, note->m_words);
    EXPECT_EQ(wxT("doc-0004.dat"), note->GetFilename());
    EXPECT_EQ(m_project.get(), note->GetProject());
    EXPECT_FALSE(note->IsLoaded()) << "content comes on demand";
    EXPECT_EQ(m_project->GetProjectRoot(), note->GetParent());

    EXPECT_EQ(fixture, Written(*m_project));
    EXPECT_EQ(5, m_project->TakeNextId()) << "stored ids are not handed out again";
}

TEST_F(ProjectIndexTest, TheProjectRootKeepsItsFolderAlignment)
{
    auto* root = wxDynamicCast(m_project->GetProjectRoot(), tsThumbnailFolderDocument);
    ASSERT_TRUE(root);
    root->SetVerticalAlignment(2);
    const Bytes written = Written(*m_project);

    std::unique_ptr<tsProject> read(m_world.MakeProject());
    wxMemoryInputStream in(written.data(), written.size());
    // Read works on m_project only, so the second project is given its stream directly. The
    // written bytes must outlive the stream, which does not copy them.
    ASSERT_TRUE(read->ReadIndex(in));
    auto* readRoot = wxDynamicCast(read->GetProjectRoot(), tsThumbnailFolderDocument);
    ASSERT_TRUE(readRoot);
    EXPECT_EQ(2, readRoot->GetVerticalAlignment());
}

TEST_F(ProjectIndexTest, RoundTripOfADeeperTree)
{
    tsDocument* root = m_project->GetProjectRoot();
    tsFolderDocument* part = m_world.AddFolder(m_project.get(), root, wxT("Part \u00e9"));
    m_world.AddNote(m_project.get(), part, wxT("One"));
    // A negative word count shows that the sign survives. Shape does not print it, so the
    // comparison of the two written streams at the end is what checks it.
    m_world.AddNote(m_project.get(), part, wxT("Two"))->m_words = -7;
    m_world.AddNote(m_project.get(), root, wxT("Three"));
    m_world.AddNote(m_project.get(), m_project->GetDataDocument(), wxT("Settings"));
    m_project->SetDescription(wxT("line\nbreak"));
    const Bytes written = Written(*m_project);

    m_project.reset(m_world.MakeProject());
    ASSERT_TRUE(Read(written)) << m_log.m_text;
    EXPECT_EQ(wxT("Projects[Part \u00e9[One Two] Three]"), Shape(m_project->GetProjectRoot()));
    // The data root has an empty title, which leaves just the brackets around its child.
    EXPECT_EQ(wxT("[Settings]"), Shape(m_project->GetDataDocument()));
    EXPECT_EQ(wxT("line\nbreak"), m_project->GetDescription());
    EXPECT_EQ(written, Written(*m_project));
}

TEST_F(ProjectIndexTest, EmptyProjectWritesBothRootsDataRootFirst)
{
    const Bytes written = Written(*m_project);
    // The expected start of the stream, up to the END of the properties. The counter is 3 because
    // the two roots already use ids 2 and 3.
    const Bytes expected =
        Str("tessel-utf8") + LongRecord("name_counter", 3) + StringRecord("html_path", "") +
        StringRecord("title", "") + StringRecord("author", "") + StringRecord("description", "") +
        LongRecord("doc_count", 2) + StringRecord("A_setting", "") + StringRecord("B_setting", "") + kEnd;
    // The slice taken below would run past the end of a shorter stream, so the test has to stop
    // here in that case.
    ASSERT_GT(written.size(), expected.size());
    EXPECT_EQ(expected, Bytes(written.begin(), written.begin() + expected.size()));
    const Bytes dataRootStart = StringRecord("title", "") + LongRecord("id", 3);
    EXPECT_EQ(dataRootStart, Bytes(written.begin() + expected.size(),
                                   written.begin() + expected.size() + dataRootStart.size()));
}

TEST_F(ProjectIndexTest, OldMagicMeansLatin1Strings)
{
    // The single byte E9 is é in Latin-1 but is not valid UTF-8 on its own, so the title comes out
    // right only if the magic decides the encoding.
    const Bytes stream = Str("tessel") + Properties(2, Bytes{0xE9}) + Roots();
    ASSERT_TRUE(Read(stream)) << m_log.m_text;
    EXPECT_EQ(wxString(wxT("\u00e9")), m_project->GetTitle());
}

TEST_F(ProjectIndexTest, OldFolderTypeBecomesTheHtmlFolder)
{
    const Bytes stream = Str("tessel-utf8") + Properties(3) + Roots() + Group("Old", 7, "folder-document", 2);
    ASSERT_TRUE(Read(stream)) << m_log.m_text;
    ASSERT_EQ(1u, m_project->GetProjectRoot()->GetChildren().size());
    tsDocument* folder = m_project->GetProjectRoot()->GetChildren()[0];
    EXPECT_EQ(wxT("html-folder-document"), folder->GetTypeName());
    wxVariantArray records;
    folder->SaveProperties(records);
    // Record 2 is the type, after title and id as in Group. The new name must also be what gets
    // saved, not just what the document reports.
    EXPECT_EQ(wxT("html-folder-document"), records[2].GetString());
}

TEST_F(ProjectIndexTest, ChildrenKeepStreamOrderEvenBeforeTheirParent)
{
    // Six groups: c1, two roots, f, c2 and n. c1 arrives before its parent 8 and even before the
    // roots, so parents can be looked up only once the groups have been read.
    const Bytes stream = Str("tessel-utf8") + Properties(6) + Group("c1", 9, "note-document", 8) + Roots() +
                         Group("f", 8, "html-folder-document", 2) + Group("c2", 10, "note-document", 8) +
                         Group("n", 11, "note-document", 2);
    ASSERT_TRUE(Read(stream)) << m_log.m_text;
    EXPECT_EQ(wxT("Book[f[c1 c2] n]"), Shape(m_project->GetProjectRoot()));
}

TEST_F(ProjectIndexTest, DocumentsWithoutAParentInEitherTreeAreLeftOut)
{
    // Five groups besides the roots, none of which leads up to a root: parent 99 does not exist,
    // "below lost" hangs from a lost document, 12 is its own parent, and 13 and 14 point at each
    // other. Following parents without a check would never end on the last three.
    const Bytes stream = Str("tessel-utf8") + Properties(7) + Roots() +
                         Group("lost", 5, "note-document", 99) + Group("below lost", 6, "note-document", 5) +
                         Group("self", 12, "note-document", 12) + Group("loop a", 13, "note-document", 14) +
                         Group("loop b", 14, "note-document", 13);
    ASSERT_TRUE(Read(stream)) << m_log.m_text;
    EXPECT_EQ(wxT("Book"), Shape(m_project->GetProjectRoot())) << "the rest of the project loads";
    EXPECT_TRUE(m_log.m_text.Contains(wxT("\"lost\"")));
    EXPECT_EQ(2, m_project->CountDocuments());
}

TEST_F(ProjectIndexTest, DamagedStreamsFailWithoutHalfBuiltTrees)
{
    const Bytes fixture = ReadBytes(DataPath(wxT("project/small-index.bin")));
    // The count of 3 promises one group after the roots; the cases that use this start supply it
    // in a broken form.
    const Bytes goodStart = Str("tessel-utf8") + Properties(3) + Roots();
    const struct
    {
        const char* name;
        Bytes stream;
        const wxChar* logged;
    } cases[] = {
        {"empty", Bytes{}, wxT("magic")},
        {"magic claims 4 GB", Int32(-1) + Ascii("tessel"), wxT("magic")},
        {"property of type 7", Str("tessel-utf8") + Str("title") + Int32(7) + Int32(0) + kEnd,
         wxT("properties")},
        {"negative document count", Str("tessel-utf8") + LongRecord("doc_count", -1) + kEnd, wxT("count")},
        {"document count beyond the groups", Str("tessel-utf8") + Properties(1000000) + Roots(),
         wxT("document 3 ")},
        {"unknown document type", goodStart + Group("x", 9, "no-such-document", 2), wxT("no-such-document")},
        {"string longer than the stream", goodStart + Str("title") + Int32(3) + Int32(1000) + Ascii("abc"),
         wxT("document 3 ")},
    };
    for (const auto& c : cases) {
        m_project.reset(m_world.MakeProject());
        EXPECT_FALSE(Read(c.stream)) << c.name;
        EXPECT_TRUE(m_log.m_text.Contains(c.logged)) << c.name << ": " << m_log.m_text;
        EXPECT_TRUE(m_project->GetProjectRoot()->GetChildren().empty()) << c.name;
        EXPECT_TRUE(m_project->GetDataDocument()->GetChildren().empty()) << c.name;
    }

    // Every cut of the fixture short of its end.
    for (size_t length = 0; length < fixture.size(); ++length) {
        // A fresh project per cut, so that an empty tree cannot be left over from an earlier
        // round.
        m_project.reset(m_world.MakeProject());
        EXPECT_FALSE(Read(Bytes(fixture.begin(), fixture.begin() + length))) << "cut at " << length;
        EXPECT_TRUE(m_project->GetProjectRoot()->GetChildren().empty()) << "cut at " << length;
    }
}

TEST_F(ProjectIndexTest, APropertyGroupThatFailsAppliesNothing)
{
    m_project->SetTitle(wxT("Before"));
    // The title and the counter are valid and come before the record of type 7. The old values can
    // survive only if properties are applied after the whole group has been read.
    const Bytes stream = Str("tessel-utf8") + StringRecord("title", "After") +
                         LongRecord("name_counter", 500) + Str("odd") + Int32(7) + Int32(0) + kEnd;
    EXPECT_FALSE(Read(stream));
    EXPECT_EQ(wxT("Before"), m_project->GetTitle());
    EXPECT_EQ(3, m_project->GetNextId());
}

TEST_F(ProjectIndexTest, TrailingBytesAfterTheIndexAreLeftForTheCaller)
{
    const Bytes stream = Str("tessel-utf8") + Properties(2) + Roots() + Ascii("EXTENSION");
    // The stream is made here rather than through Read, because its position after ReadIndex is
    // what the test examines.
    wxMemoryInputStream in(stream.data(), stream.size());
    ASSERT_TRUE(m_project->ReadIndex(in));
    char rest[9] = {};
    in.Read(rest, sizeof rest);
    EXPECT_EQ(std::string("EXTENSION"), std::string(rest, sizeof rest));
}
