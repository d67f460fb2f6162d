/*
 * Checks how a project names the section files of a generated book and how it lists the sections
 * that go into it. The naming tests pass each returned name back in with the names already used,
 * together with one running counter, so a result depends on the calls before it in the same test.
 * The listing tests build a small content tree and flatten each answer to a string of titles and
 * depths, so one comparison covers members, order and nesting. A last test asks a bare project
 * that has no content folder.
 */
#include "InMemoryProject.h"

#include "documents/qbRichTextScrap.h"
#include "documents/qbTextSectionScrap.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbProject.h"

#include <gtest/gtest.h>

namespace {

class SectionFileNamesTest : public quobe::test::InMemoryProjectTest
{
protected:
    // The path has a folder, a space and an extension on purpose: %PROJECTFILENAME% has to come
    // out as My_Novel in an HTML name, without folder or extension.
    SectionFileNamesTest() : m_configuration("Book", "") { m_project.SetFilename("/books/My Novel.quobe"); }

    // Stores the name before returning it, as a build writing several files would. Without that
    // step a repeated request would not meet its earlier self and no suffix could appear.
    wxString Name(const wxString& format, const wxString& fileName, const wxString& title)
    {
        const wxString name =
            m_project.MakeSectionFileName(&m_configuration, m_used, m_counter, format, fileName, title);
        m_used.Add(name);
        return name;
    }

    qbBuildConfiguration m_configuration;
    wxArrayString m_used;
    // Passed to the project and changed by it. It moves on just when the name uses the section
    // number: 7 becomes 8 after My_Novel-0007.html, but stays 1 after intro.html.
    int m_counter = 1;
};

TEST_F(SectionFileNamesTest, TheTemplateAndItsKeywordsMakeTheName)
{
    m_project.GetProjectData().m_basicInfo.SetTitle("The Book");
    m_configuration.SetString("HTML file extension", "html");
    m_configuration.SetString("Text file extension", "txt");
    // An empty template falls back to section-NNNN, where four digits are a minimum width, so
    // 10000 keeps its five. A missing file name becomes "section", and "part.one" loses what
    // follows its dot. The format matters too: txt keeps the space in "My Chapter" where html puts
    // an underscore, and odt yields an html name without the accent.
    const struct
    {
        const char* templateText;
        const char* format;
        const char* fileName;
        const char* title;
        int counterBefore;
        const char* name;
        int counterAfter;
    } cases[] = {
        {"", "html", "", "One", 1, "section-0001.html", 2},
        {"", "html", "", "Two", 2, "section-0002.html", 3},
        {"", "html", "", "Big", 10000, "section-10000.html", 10001},
        {"%SECTIONFILENAME%", "html", "intro", "Intro", 1, "intro.html", 1},
        {"%SECTIONFILENAME%", "html", "", "Untitled", 1, "section.html", 1},
        {"%SECTIONFILENAME%", "html", "part.one", "P", 1, "part.html", 1},
        {"%SECTIONNAME%", "html", "", "My Chapter", 1, "My_Chapter.html", 1},
        {"%SECTIONNAME%", "txt", "", "My Chapter", 1, "My Chapter.txt", 1},
        {"%SECTIONNAME%", "odt", "", "Café", 1, "Cafe.html", 1},
        {"%PROJECTFILENAME%-%SECTIONNUMBER%", "html", "", "x", 7, "My_Novel-0007.html", 8},
        {"%PROJECTTITLE%", "html", "", "x", 1, "The_Book.html", 1},
    };
    for (const auto& c : cases) {
        m_configuration.SetString("Section file name", c.templateText);
        // Each row starts with no names taken, so a suffix can't come from an earlier row.
        m_used.clear();
        m_counter = c.counterBefore;
        EXPECT_EQ(wxString::FromUTF8(c.name), Name(c.format, c.fileName, wxString::FromUTF8(c.title)))
            << c.templateText << " " << c.title;
        EXPECT_EQ(c.counterAfter, m_counter) << c.templateText << " " << c.title;
    }
}

TEST_F(SectionFileNamesTest, RepeatedNamesTakeNumberedSuffixesCaseSensitively)
{
    m_configuration.SetString("HTML file extension", "html");
    m_configuration.SetString("Section file name", "%SECTIONFILENAME%");
    EXPECT_EQ("intro.html", Name("html", "intro", ""));
    // The suffix goes before the extension and starts at 1 for the second use. "Intro" differs
    // from "intro" by case, so it needs none, and suffixes leave the section counter alone.
    EXPECT_EQ("intro_1.html", Name("html", "intro", ""));
    EXPECT_EQ("intro_2.html", Name("html", "intro", ""));
    EXPECT_EQ("Intro.html", Name("html", "Intro", ""));
    EXPECT_EQ(1, m_counter);
}

// Titles are the user's own text: whatever they hold, the names stay single, safe file names
// inside the book's folder, within the 255 bytes a Linux file system allows, and unique.
TEST_F(SectionFileNamesTest, HostileTitlesGiveSafeUniqueNamesThatFitTheFileSystem)
{
    m_configuration.SetString("HTML file extension", "xhtml");
    m_configuration.SetString("Section file name", "%SECTIONNAME%");
    // The first three titles share their first 299 characters, so they collide once cut to length.
    // The shortened name must therefore still have room for a suffix as well as for ".xhtml".
    const wxString titles[] = {
        wxString(300, 'a'),
        wxString(300, 'a'),
        wxString(299, 'a') + "b",
        "../../etc/passwd",
        "..",
        "...",
        "/",
        "a/b\\c",
        wxString("tab\there\x01\x1f", 12),
        wxString::FromUTF8("日本語のタイトル"),
        wxString::FromUTF8("日本語のタイトル"),
        wxString::FromUTF8("Ελληνικά"),
        wxString(".hidden"),
        "",
    };
    std::set<wxString> seen;
    for (const wxString& title : titles) {
        const wxString name = Name("html", "", title);
        SCOPED_TRACE(title.utf8_string());
        // Measures UTF-8 bytes rather than characters, as the limit is in bytes.
        EXPECT_LE(name.utf8_str().length(), 255u);
        EXPECT_TRUE(name.EndsWith(".xhtml")) << name;
        // Also catches a title of which nothing usable is left: an empty stem would give just
        // ".xhtml".
        EXPECT_FALSE(name.StartsWith(".")) << name;
        EXPECT_EQ(wxString::npos, name.find_first_of("/\\")) << name;
        for (wxUniChar c : name)
            EXPECT_TRUE(c.GetValue() > 31 && c.GetValue() < 128) << name;
        EXPECT_TRUE(seen.insert(name).second) << "repeated: " << name;
    }
    // A hostile extension cannot carry a separator into the name either.
    m_configuration.SetString("Text file extension", "../../x");
    const wxString text = Name("txt", "", "Chapter");
    EXPECT_EQ(wxString::npos, text.find_first_of("/\\")) << text;
}

class BookSectionsTest : public quobe::test::InMemoryProjectTest
{
protected:
    BookSectionsTest()
    {
        // Creates the root folders first so that there is a content folder to fill. The order of
        // the calls below is the reading order that the tests expect.
        m_project.EnsureRootFolders();
        tsDocument* content = m_project.GetContentFolder();
        Add<qbTextSectionScrap>(content, "Title");
        tsDocument* part = Add<tsThumbnailFolderDocument>(content, "Part One");
        Add<qbTextSectionScrap>(part, "Chapter 1");
        Add<qbTextSectionScrap>(part, "Chapter 2");
        Add<qbRichTextScrap>(content, "Loose note");
        Add<qbTextSectionScrap>(content, "Epilogue");
    }

    // Entry i of the depths belongs to entry i of the list, and each pair becomes "title:depth;".
    wxString List(bool withFolders, bool withScraps, int maxDepth)
    {
        tsDocumentList list;
        std::vector<int> depths;
        EXPECT_TRUE(m_project.GetBookSections(list, depths, false, maxDepth, withFolders, withScraps));
        wxString text;
        for (size_t i = 0; i < list.size(); ++i)
            text << list[i]->GetTitle() << ":" << depths[i] << ";";
        return text;
    }
};

TEST_F(BookSectionsTest, SectionsComeInReadingOrderWithTheirDepths)
{
    // Chapters have depth 2 even when their folder is not listed, so a limit of 1 drops them.
    // Folders and loose notes appear just when asked for, each at its place in the tree.
    EXPECT_EQ("Title:1;Chapter 1:2;Chapter 2:2;Epilogue:1;", List(false, false, 9999));
    EXPECT_EQ("Title:1;Epilogue:1;", List(false, false, 1));
    EXPECT_EQ("Title:1;Part One:1;Chapter 1:2;Chapter 2:2;Epilogue:1;", List(true, false, 9999));
    EXPECT_EQ("Title:1;Chapter 1:2;Chapter 2:2;Loose note:1;Epilogue:1;", List(false, true, 9999));
}

// A project read from its file knows its Content folder by id until something looks it up: the
// folder is still the book itself, never one of its picture folders.
TEST_F(BookSectionsTest, AContentFolderKnownOnlyByItsIdIsNotListedAsAPictureFolder)
{
    qbProject& project = m_project;
    auto* content = Add<tsThumbnailFolderDocument>(project.GetScrapsFolder(), "Old Content");
    Add<qbTextSectionScrap>(content, "Chapter");
    tsDocument* known = project.GetContentFolder();
    // Takes away the content folder the project already knows. The assertion below makes sure that
    // the id set afterwards is the one way left to find the book.
    known->RemoveFromParent();
    known->DeleteDocument(0);
    ASSERT_EQ(nullptr, project.GetContentFolder());
    project.SetContentFolderId(content->GetId());
    // Folders are asked for, so a book folder taken for a picture folder would show up as "Old
    // Content". The chapter directly inside it has depth 1.
    EXPECT_EQ("Chapter:1;", List(true, false, 9999));
}

// A missing content folder is not a failure: the call succeeds and leaves the list empty.
TEST(BookSectionsWithoutContentTest, AProjectWithoutAContentFolderHasNoSections)
{
    qbProject project;
    tsDocumentList list;
    std::vector<int> depths;
    EXPECT_TRUE(project.GetBookSections(list, depths));
    EXPECT_TRUE(list.empty());
}

} // namespace
