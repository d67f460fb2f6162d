/*
 * Checks how a book's sections are given file names, how sections with a special role are found,
 * and how such sections are made when a book lacks them. Most tests share a small content tree
 * whose guide types, titles and file names are chosen to compete with one another. Several tests
 * change those properties midway, so their later expectations depend on the earlier steps. The
 * last test names the sections of a project saved to disk and opened again.
 */
#include "project/InMemoryProject.h"
#include "documents/DocumentTestSupport.h"

#include "build/BookSections.h"
#include "documents/qbRichTextScrap.h"
#include "documents/qbTextSectionScrap.h"
#include "framework/tsProjectManager.h"
#include "project/qbBuildConfiguration.h"
#include "project/wxTOCInfo.h"

#include <gtest/gtest.h>

namespace {

class BookSectionsTest : public quobe::test::InMemoryProjectTest
{
protected:
    BookSectionsTest() : m_configuration("Book", "")
    {
        m_project.SetFilename("/books/novel.quobe");
        m_configuration.SetString("HTML file extension", "html");
        m_project.EnsureRootFolders();
        tsDocument* content = m_project.GetContentFolder();
        // The children are added in reading order, which both the numbering and the searches
        // depend on. The folder and the loose note are not text sections and must be passed over
        // without using up a number.
        m_title = Section(content, "Title Page", "title-page", "");
        tsDocument* part = Add<tsThumbnailFolderDocument>(content, "Part One");
        m_intro = Section(part, "Introduction", "(none)", "intro");
        // Has the same file name as the introduction on purpose, so that naming by this property
        // has a clash to settle.
        m_chapter = Section(part, "Chapter", "(none)", "intro");
        Add<qbRichTextScrap>(content, "Loose note")->SetLoaded(true);
        // Comes before the two sections with the guide type "index", so finding one of those
        // instead shows that the guide type outranks the title.
        m_indexByTitle = Section(content, "INDEX", "(none)", "");
        m_index = Section(content, "Word list", "index", "");
        m_secondIndex = Section(content, "Second list", "index", "");
    }

    qbTextSectionScrap* Section(tsDocument* parent, const wxString& title, const wxString& guideType,
                                const wxString& fileName)
    {
        auto* section = Add<qbTextSectionScrap>(parent, title);
        section->SetLoaded(true);
        section->GetProperties().m_guideType = guideType;
        section->GetProperties().m_fileName = fileName;
        return section;
    }

    qbBuildConfiguration m_configuration;
    qbTextSectionScrap* m_title;
    qbTextSectionScrap* m_intro;
    qbTextSectionScrap* m_chapter;
    qbTextSectionScrap* m_indexByTitle;
    qbTextSectionScrap* m_index;
    qbTextSectionScrap* m_secondIndex;
};

TEST_F(BookSectionsTest, SectionsAreNamedInReadingOrder)
{
    wxArrayString used;
    // Passed to the naming calls as the next number to use. It is moved on by one for each section
    // named, from 1 to 7 for six sections.
    int counter = 1;
    wxArrayInt ids;
    EXPECT_TRUE(AssignSectionFileNames(m_project, m_project.GetContentFolder(), &m_configuration, used,
                                       counter, true, &ids, "html"));
    // The default pattern numbers the sections and ignores the "intro" set on two of them. The
    // sections inside the folder take 0002 and 0003, between the title page and the later sections
    // of the top level.
    EXPECT_EQ((std::vector<wxString>{"section-0001.html", "section-0002.html", "section-0003.html",
                                     "section-0004.html", "section-0005.html", "section-0006.html"}),
              std::vector<wxString>(used.begin(), used.end()));
    EXPECT_EQ(7, counter);
    ASSERT_EQ(6u, ids.size());
    // The ids run parallel to the names, so index 1 is the introduction in both lists.
    EXPECT_EQ(m_intro->GetId(), ids[1]);
    EXPECT_EQ("section-0002.html", m_intro->GetOutputFileName());
    EXPECT_EQ(m_chapter, FindContentDocumentByFileName(m_project, "section-0003.html"));
    // The search by file name is case sensitive.
    EXPECT_EQ(nullptr, FindContentDocumentByFileName(m_project, "Section-0003.html"));

    // Names now come from each section's own file name property. The title page has none and falls
    // back to "section".
    m_configuration.SetString("Section file name", "%SECTIONFILENAME%");
    used.clear();
    EXPECT_TRUE(AssignSectionFileNames(m_project, m_project.GetContentFolder(), &m_configuration, used,
                                       counter, false, nullptr, "html"));
    EXPECT_EQ("section.html", used[0]);
    EXPECT_EQ("intro.html", used[1]);
    // The chapter asks for "intro" as well and gets the first free number after an underscore.
    EXPECT_EQ("intro_1.html", used[2]);
    // The last pass was called with false, so it filled the list without storing the names in the
    // sections. The introduction keeps the name from the first pass.
    EXPECT_EQ("section-0002.html", m_intro->GetOutputFileName());

    used.clear();
    used.Add("intro.html");
    EXPECT_TRUE(AssignSectionFileNames(m_project, m_project.GetContentFolder(), &m_configuration, used,
                                       counter, false, nullptr, "html"));
    // The name put in beforehand plus six new ones. Since "intro.html" stays at index 0, the names
    // of this pass start at index 1.
    ASSERT_EQ(7u, used.size());
    EXPECT_EQ("section.html", used[1]);
    EXPECT_EQ("intro_1.html", used[2]) << "a name given before the call is taken";
    EXPECT_EQ("intro_2.html", used[3]);
}

TEST_F(BookSectionsTest, RolesAreFoundByGuideTypeThenByTitle)
{
    EXPECT_EQ(m_title, FindTitlePage(m_project));
    // Two sections have the guide type "index", and the first in reading order is taken.
    EXPECT_EQ(m_index, FindIndexSection(m_project));
    // The guide type must match exactly: "Index" no longer counts as "index". With the second list
    // changed as well, no guide type matches and the title decides.
    m_index->GetProperties().m_guideType = "Index";
    m_secondIndex->GetProperties().m_guideType = "(none)";
    // The title is compared without regard to case, as "INDEX" is found.
    EXPECT_EQ(m_indexByTitle, FindIndexSection(m_project));
    EXPECT_EQ(nullptr, FindSectionByGuideType(m_project, "index", ""));
    // No section of the fixture has this role, by guide type or by title, and the result is null.
    EXPECT_EQ(nullptr, FindEndnotesSection(m_project));
}

TEST_F(BookSectionsTest, TheContentsPageIsItsStoredPageElseFoundByGuideTypeAndTitle)
{
    // These three go at the end of the content, after the sections the fixture made.
    qbTextSectionScrap* contents = Section(m_project.GetContentFolder(), "Contents", "toc", "");
    qbTextSectionScrap* byTitle = Section(m_project.GetContentFolder(), "Table of Contents", "(none)", "");
    qbTextSectionScrap* figures = Section(m_project.GetContentFolder(), "List of Figures", "(none)", "");

    // Without a table the guide type "toc" is looked for first. The last argument says whether the
    // title may be tried after it.
    EXPECT_EQ(contents, FindTableOfContentsDocument(m_project, nullptr, true));
    contents->GetProperties().m_guideType = "(none)";
    // "Table of Contents" is chosen although the section titled "Contents" comes earlier and has
    // just lost its guide type.
    EXPECT_EQ(byTitle, FindTableOfContentsDocument(m_project, nullptr, true));
    EXPECT_EQ(nullptr, FindTableOfContentsDocument(m_project, nullptr, false));

    wxTOCInfo table;
    table.SetTitle("List of Figures");
    table.SetGuideType(wxString());
    // The introduction matches neither the title nor the guide type of the table, so finding it
    // shows that the stored page comes first.
    table.m_contentsPageId = m_intro->GetId();
    EXPECT_EQ(m_intro, FindTableOfContentsDocument(m_project, &table, false));
    // A stored page that no longer exists falls back to the guide type and the title.
    table.m_contentsPageId = 99999;
    // The table has no guide type to search by and titles are not allowed here, so nothing is
    // found. The next call allows titles and finds the page.
    EXPECT_EQ(nullptr, FindTableOfContentsDocument(m_project, &table, false));
    EXPECT_EQ(figures, FindTableOfContentsDocument(m_project, &table, true));
    // The table's own guide type is used in place of "toc", and it works with the title search
    // off.
    table.SetGuideType("index");
    EXPECT_EQ(m_index, FindTableOfContentsDocument(m_project, &table, false));
}

// Kept in a function because CaptureMessage is installed as a plain function pointer and has no
// test object to write to. The list lasts for the whole run, so a test clears it before use.
std::vector<wxString>& ShownMessages()
{
    static std::vector<wxString> messages;
    return messages;
}

// Answers as if OK had been pressed, so no window waits for a user.
int CaptureMessage(const wxString& message, const wxString&, long, wxWindow*)
{
    ShownMessages().push_back(message);
    return wxOK;
}

TEST(ContentDocumentsTest, AMissingContentFolderIsReported)
{
    ShownMessages().clear();
    tsProjectManager::SetMessageFunction(&CaptureMessage);
    // A bare project, on which EnsureRootFolders was not called, has no Content folder.
    qbProject project;
    tsDocumentList list;
    std::vector<int> depths;
    EXPECT_FALSE(GetContentDocuments(project, list, depths));
    tsProjectManager::SetMessageFunction(nullptr);
    EXPECT_EQ((std::vector<wxString>{"The Content folder was missing."}), ShownMessages());
    // The search by file name copes with the missing folder too and returns null.
    EXPECT_EQ(nullptr, FindContentDocumentByFileName(project, "section-0001.html"));
}

} // namespace

namespace {

TEST_F(BookSectionsTest, SpecialSectionsAreMadeWhereTheBookExpectsThem)
{
    tsDocument* content = m_project.GetContentFolder();
    // Without a table the new page gets the guide type "toc" and the same epub type.
    qbTextSectionScrap* contents = CreateContentsSection(m_project, "Contents", nullptr);
    ASSERT_NE(contents, nullptr);
    EXPECT_EQ(contents->GetParent(), content);
    EXPECT_EQ(m_title->GetNextSibling(), contents) << "right after the title page";
    EXPECT_EQ("toc", contents->GetProperties().m_guideType);
    EXPECT_EQ("toc", contents->GetProperties().m_advancedProperties.GetPropertyString("Epub type"));
    EXPECT_TRUE(contents->IsLoaded());

    struct Case
    {
        // A call through this pointer must pass all three arguments, as default arguments do not
        // apply to it.
        qbTextSectionScrap* (*create)(qbProject&, const wxString&, bool);
        const char* guideType;
        const char* epubType;
    };
    const Case cases[] = {
        {&CreateIndexSection, "index", "index"},
        {&CreateEndnotesSection, "notes", "rearnotes"},
        {&CreateBibliographySection, "bibliography", "bibliography"},
    };
    for (const Case& c : cases) {
        qbTextSectionScrap* section = c.create(m_project, c.guideType, true);
        ASSERT_NE(section, nullptr) << c.guideType;
        // Checked inside the loop, because the next section made takes over the last place.
        EXPECT_EQ(content->GetChildren().back(), section) << c.guideType << " goes at the end";
        EXPECT_EQ(c.guideType, section->GetProperties().m_guideType);
        EXPECT_EQ(c.epubType, section->GetProperties().m_advancedProperties.GetPropertyString("Epub type"));
    }
    // The loop passes the guide type as the title as well, which is why the section found is
    // titled "notes".
    EXPECT_EQ(FindEndnotesSection(m_project)->GetTitle(), "notes");
}

TEST_F(BookSectionsTest, AContentsPageOfATableTakesItsGuideTypeAndWithoutTitlePageLeadsTheBook)
{
    // Both the guide type and the title are changed, so that neither marks the section as a title
    // page. The contents page then has nothing to follow and goes to the front.
    m_title->GetProperties().m_guideType = "(none)";
    m_title->SetTitle("Front");
    wxTOCInfo table;
    table.SetGuideType("loi");
    qbTextSectionScrap* contents = CreateContentsSection(m_project, "Illustrations", &table);
    ASSERT_NE(contents, nullptr);
    EXPECT_EQ(m_project.GetContentFolder()->GetChildren().front(), contents);
    EXPECT_EQ("loi", contents->GetProperties().m_guideType);
    // The guide type is taken from the table, but "loi" brings no epub type with it, unlike "toc"
    // in the test above.
    EXPECT_EQ("", contents->GetProperties().m_advancedProperties.GetPropertyString("Epub type"));
}

// Both functions return null when there is no folder to put the section in, so a caller has to
// check the result.
TEST_F(BookSectionsTest, NothingIsMadeWithoutAContentFolder)
{
    qbProject bare;
    EXPECT_EQ(CreateIndexSection(bare, "Index"), nullptr);
    EXPECT_EQ(CreateContentsSection(bare, "Contents", nullptr), nullptr);
}

} // namespace

namespace {

using StoredBookSectionsTest = quobe::test::DocumentProjectTest;

// The naming pass on a project just opened, whose sections are all stored and none in memory,
// compressed or not: each name comes from the section's stored properties, and no section is
// loaded for it, or left loaded. Nothing stored after a section's text (its caret) is read.
TEST_F(StoredBookSectionsTest, SectionsAreNamedFromTheirStoredPropertiesWithoutBeingLoaded)
{
    for (bool compress : {false, true}) {
        SCOPED_TRACE(compress);
        // The two passes use different files, so the compressed one does not open what the other
        // saved.
        const wxString path = m_dir.File(compress ? "Named-z.quobe" : "Named.quobe");
        std::unique_ptr<qbProject> project = Create(path);
        project->GetProjectData().m_compressProject = compress;
        const std::vector<std::pair<wxString, wxString>> sections = {
            {"Opening", "opening"}, {"Middle", ""}, {"Close", "close"}};
        for (const auto& [title, fileName] : sections) {
            auto* section = wxDynamicCast(Add(*project, project->GetContentFolder(), "text-section-document", title),
                                          qbTextSectionScrap);
            ASSERT_NE(nullptr, section);
            wxRichTextBuffer buffer;
            buffer.AddParagraphs(title + " begins here.");
            section->StoreFromBuffer(buffer);
            section->SetLoaded(true);
            // Differs from the 0 expected after reopening, so a caret read from the file would be
            // noticed.
            section->SetCaretPosition(5);
            section->GetProperties().m_fileName = fileName;
            section->SetModified(true);
        }
        project->SetModified(true);
        ASSERT_TRUE(project->Save(0));
        // The first project is closed before the file is opened again, so the sections checked
        // below come from the file.
        Close(project);

        std::unique_ptr<qbProject> reopened = Open(path);
        ASSERT_NE(nullptr, reopened);
        qbBuildConfiguration configuration("Book", "");
        configuration.SetString("HTML file extension", "html");
        configuration.SetString("Section file name", "%SECTIONFILENAME%");
        wxArrayString used;
        int counter = 1;
        tsDocument* opening = Find(reopened->GetProjectRoot(), "Opening");
        ASSERT_NE(nullptr, opening);
        // The parent of "Opening" is the content folder the sections were added to. Passing true
        // also stores the names in the sections, and even that must not load them.
        EXPECT_TRUE(AssignSectionFileNames(*reopened, opening->GetParent(), &configuration, used, counter,
                                           true, nullptr, "html"));
        EXPECT_EQ((std::vector<wxString>{"opening.html", "section.html", "close.html"}),
                  std::vector<wxString>(used.begin(), used.end()));
        for (const auto& [title, fileName] : sections) {
            auto* section = wxDynamicCast(Find(reopened->GetProjectRoot(), title), qbTextSectionScrap);
            ASSERT_NE(nullptr, section);
            // Looked up again after the naming pass, to catch a section that was loaded for its
            // name and not released.
            EXPECT_FALSE(section->IsLoaded()) << title;
            // The properties can be read while the section still counts as not loaded.
            EXPECT_EQ(fileName, section->GetProperties().m_fileName) << title;
            EXPECT_EQ(0, section->GetCaretPosition()) << title;
        }
        Close(reopened);
    }
}

} // namespace
