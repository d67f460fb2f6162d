// The XML project file: its exact bytes, reading it back, encodings, and damaged or hostile files.
#include "ProjectTestSupport.h"

#include "framework/tsDocumentTemplate.h"
#include "framework/tsRootDocument.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include <memory>
#include <string>

using namespace quobe::test;

namespace {

std::string Written(tsProject& project)
{
    wxMemoryOutputStream out;
    EXPECT_TRUE(project.WriteXml(out));
    std::string bytes(out.GetLength(), '\0');
    out.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

std::string Fixture(const char* name)
{
    const auto bytes = ReadBytes(DataPath(wxString(wxT("projectxml/")) + name));
    return std::string(bytes.begin(), bytes.end());
}

// Collects what the write logs instead of showing it.
class LogCatcher : public wxLog
{
public:
    LogCatcher() : m_previous(wxLog::SetActiveTarget(this)) {}
    ~LogCatcher() override { wxLog::SetActiveTarget(m_previous); }
    LogCatcher(const LogCatcher&) = delete;
    LogCatcher& operator=(const LogCatcher&) = delete;

    wxString m_errors;

protected:
    void DoLogTextAtLevel(wxLogLevel level, const wxString& text) override
    {
        if (level == wxLOG_Error)
            m_errors << text << wxT("\n");
    }

private:
    wxLog* m_previous;
};

class ProjectXmlTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_world.m_template->AddDocumentTemplate(
            new tsDocumentTemplate(CLASSINFO(tsTextFolderDocument), nullptr, wxT("Text folder"),
                                   wxT("text-folder-document"), wxT("txtfolder"), true));
        m_project.reset(m_world.MakeProject());
    }

    void TearDown() override
    {
        m_world.m_first->m_ownProperty.clear();
        m_world.m_second->m_ownProperty.clear();
    }

    // The project the fixture "book.xml" holds, made in code.
    void BuildBook(tsProject& project)
    {
        project.SetTitle(wxT("My book"));
        project.SetAuthor(wxT("Ann & Bob"));
        project.SetDescription(wxT("Line one\nLine two"));
        m_world.m_first->m_ownProperty = wxT("\"quoted\"");
        tsDocument* part = m_world.AddFolder(&project, project.GetProjectRoot(), wxT("Part"));
        part->SetId(10);
        NoteDocument* note = m_world.AddNote(&project, part, wxT("He said \"hi\" & <left>"));
        note->SetId(11);
        note->SetFilename(wxT("doc-11.note"));
        note->m_words = 7;
        project.SetNextId(12);
    }

    bool Read(tsProject& project, const std::string& bytes)
    {
        wxMemoryInputStream in(bytes.data(), bytes.size());
        return project.ReadXml(in);
    }

    ProjectWorld m_world;
    std::unique_ptr<tsProject> m_project;
};

TEST_F(ProjectXmlTest, WritesTheHandMadeFileByteForByte)
{
    BuildBook(*m_project);
    const std::string written = Written(*m_project);
    EXPECT_EQ(Fixture("book.xml"), written);
    EXPECT_EQ(std::string::npos, written.find("doc_count"));
    EXPECT_EQ(std::string::npos, written.find("\"parent\""));
}

TEST_F(ProjectXmlTest, ReadsTheHandMadeFileAndWritesItBackUnchanged)
{
    ASSERT_TRUE(Read(*m_project, Fixture("book.xml")));
    EXPECT_EQ(wxT("My book"), m_project->GetTitle());
    EXPECT_EQ(wxT("Ann & Bob"), m_project->GetAuthor());
    EXPECT_EQ(wxT("Line one\nLine two"), m_project->GetDescription()) << "the parser gives back a line feed";
    EXPECT_EQ(wxT("\"quoted\""), m_world.m_first->m_ownProperty) << "its own quotation marks survive";
    EXPECT_EQ(12, m_project->GetNextId());

    tsDocument* root = m_project->GetProjectRoot();
    ASSERT_EQ(1u, root->GetChildren().size());
    tsDocument* part = root->GetChildren()[0];
    EXPECT_EQ(wxT("Part"), part->GetTitle());
    EXPECT_EQ(10, part->GetId());
    EXPECT_EQ(root, part->GetParent());
    EXPECT_EQ(m_project.get(), part->GetProject());
    ASSERT_EQ(1u, part->GetChildren().size());
    auto* note = wxDynamicCast(part->GetChildren()[0], NoteDocument);
    ASSERT_TRUE(note);
    EXPECT_EQ(wxT("He said \"hi\" & <left>"), note->GetTitle());
    EXPECT_EQ(11, note->GetId());
    EXPECT_EQ(7, note->m_words);
    EXPECT_EQ(wxT("doc-11.note"), note->GetFilename());
    EXPECT_TRUE(m_project->GetDataDocument()->GetChildren().empty());

    EXPECT_EQ(Fixture("book.xml"), Written(*m_project));
}

TEST_F(ProjectXmlTest, ValuesRoundTripWhateverTheirText)
{
    const wxString titles[] = {wxT(""),       wxT("\"both ends\""),    wxT("\""),         wxT("a\nb\n"),
                               wxT("<&>\"'"), wxT("caf\u00e9 \u4e2d"), wxT("  spaced  "), wxT("]]>")};
    for (const wxString& title : titles) {
        ProjectWorld world;
        std::unique_ptr<tsProject> written(world.MakeProject());
        world.AddNote(written.get(), written->GetProjectRoot(), title);
        written->SetDescription(title);
        std::unique_ptr<tsProject> read(world.MakeProject());
        ASSERT_TRUE(Read(*read, Written(*written))) << title;
        ASSERT_EQ(1u, read->GetProjectRoot()->GetChildren().size());
        EXPECT_EQ(title, read->GetProjectRoot()->GetChildren()[0]->GetTitle());
        EXPECT_EQ(title, read->GetDescription());
    }
}

TEST_F(ProjectXmlTest, EncodingsDecideTheDeclarationAndTheBytes)
{
    struct Case
    {
        const char* encoding;
        const char* declared;
        std::string titleBytes;
    } cases[] = {
        {"", "UTF-8", "caf\xc3\xa9"},
        {"utf-8", "UTF-8", "caf\xc3\xa9"},
        {"<System>", "UTF-8", "caf\xc3\xa9"},
        {"ISO-8859-1", "ISO-8859-1", "caf\xe9"},
    };
    for (const Case& c : cases) {
        ProjectWorld world;
        std::unique_ptr<tsProject> project(world.MakeProject());
        project->SetEncoding(wxString::FromUTF8(c.encoding));
        project->SetTitle(wxT("caf\u00e9"));
        const std::string bytes = Written(*project);
        EXPECT_EQ(0u, bytes.find(std::string("<?xml version=\"1.0\" encoding=\"") + c.declared + "\"?>\r\n"))
            << c.encoding;
        EXPECT_NE(std::string::npos, bytes.find("<string name=\"title\">\"" + c.titleBytes + "\"</string>"))
            << c.encoding;
        std::unique_ptr<tsProject> read(world.MakeProject());
        ASSERT_TRUE(Read(*read, bytes)) << c.encoding;
        EXPECT_EQ(wxT("caf\u00e9"), read->GetTitle()) << c.encoding;
    }
}

TEST_F(ProjectXmlTest, TextTheEncodingCannotHoldIsLeftOutAndLogged)
{
    m_project->SetEncoding(wxT("ISO-8859-1"));
    m_project->SetTitle(wxT("\u4e2d"));
    m_project->SetAuthor(wxT("Ann"));
    LogCatcher log;
    const std::string bytes = Written(*m_project);
    EXPECT_NE(wxString::npos,
              log.m_errors.find(wxT("Problem converting string, please check encoding settings.")));
    const size_t headerEnd = bytes.find("</header>");
    EXPECT_EQ(std::string::npos, bytes.substr(0, headerEnd).find("name=\"title\""));
    EXPECT_NE(std::string::npos, bytes.find("<string name=\"author\">\"Ann\"</string>"));
    std::unique_ptr<tsProject> read(m_world.MakeProject());
    EXPECT_TRUE(Read(*read, bytes)) << "the rest is still a sound file";
}

TEST_F(ProjectXmlTest, UnusableElementsArePassedOverWithWhatTheyHold)
{
    ASSERT_TRUE(Read(*m_project, Fixture("mixed.xml")));
    tsDocument* root = m_project->GetProjectRoot();
    EXPECT_EQ(wxT("Renamed root"), root->GetTitle());
    EXPECT_EQ(2, root->GetId()) << "a root keeps its own id";
    ASSERT_EQ(2u, root->GetChildren().size());

    tsDocument* folder = root->GetChildren()[0];
    EXPECT_TRUE(wxDynamicCast(folder, tsTextFolderDocument)) << "folder-document becomes a text folder";
    EXPECT_EQ(wxT("text-folder-document"), folder->GetTypeName());
    EXPECT_EQ(wxT("Old folder"), folder->GetTitle());
    ASSERT_EQ(1u, folder->GetChildren().size());
    EXPECT_EQ(wxT("Kept"), folder->GetChildren()[0]->GetTitle());

    auto* note = wxDynamicCast(root->GetChildren()[1], NoteDocument);
    ASSERT_TRUE(note);
    EXPECT_EQ(wxT("Last"), note->GetTitle());
    EXPECT_EQ(-5, note->m_words);
    EXPECT_EQ(2147483647L, static_cast<long>(note->GetId())) << "integers are 32 bits wide";
    EXPECT_EQ(wxT("Mixed"), m_project->GetTitle());
}

TEST_F(ProjectXmlTest, DamagedFilesAnswerFalseAndChangeNothing)
{
    const std::string book = Fixture("book.xml");
    std::string deep = "<?xml version=\"1.0\"?><vantelle-project>";
    for (int i = 0; i < 100000; ++i)
        deep += "<a>";
    std::string deepUnclosed = deep;
    for (int i = 0; i < 100000; ++i)
        deep += "</a>";
    deep += "</vantelle-project>";
    std::string tricky = "<?xml version=\"1.0\"?><vantelle-project>";
    for (int i = 0; i < 5000; ++i)
        tricky += "<a x=\"/>\" y='</a>'>";

    struct Case
    {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"not XML", "just some text"},
        {"truncated", book.substr(0, book.size() / 2)},
        {"other root", Fixture("other-root.xml")},
        {"two roots", "<vantelle-project/><vantelle-project/>"},
        {"bad entity", "<vantelle-project><header><string name=\"title\">&bogus;</string></header>"
                       "</vantelle-project>"},
        {"deep nesting", deep},
        {"deep and unclosed", deepUnclosed},
        {"quoted tag ends", tricky},
    };
    for (const Case& c : cases) {
        ProjectWorld world;
        std::unique_ptr<tsProject> project(world.MakeProject());
        project->SetTitle(wxT("Before"));
        EXPECT_FALSE(Read(*project, c.bytes)) << c.name;
        EXPECT_EQ(wxT("Before"), project->GetTitle()) << c.name;
        EXPECT_TRUE(project->GetProjectRoot()->GetChildren().empty()) << c.name;
    }
}

TEST_F(ProjectXmlTest, ModeratelyNestedFilesStillLoad)
{
    std::string nested = "<?xml version=\"1.0\"?><vantelle-project><documents><document>"
                         "<string name=\"type\">\"root-document\"</string>";
    const int levels = 500;
    for (int i = 0; i < levels; ++i)
        nested += "<document><string name=\"type\">\"note-document\"</string>";
    for (int i = 0; i <= levels; ++i)
        nested += "</document>";
    nested += "</documents></vantelle-project>";
    ASSERT_TRUE(Read(*m_project, nested));
    int depth = 0;
    for (tsDocument* document = m_project->GetProjectRoot(); !document->GetChildren().empty();
         document = document->GetChildren()[0])
        ++depth;
    EXPECT_EQ(levels, depth);
}

} // namespace
