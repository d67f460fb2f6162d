// The book files the control panel lists: one row per file on disk and configuration that made
// it, found where each format writes its book, and sorted by any column.
#include "build/panel/qbBookFileList.h"
#include "build/BookSections.h"
#include "project/InMemoryProject.h"
#include "support/TestSupport.h"

#include "documents/qbTextSectionScrap.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbProject.h"

#include <gtest/gtest.h>
#include <wx/ffile.h>
#include <wx/filefn.h>

#include <string>
#include <vector>

namespace {

using namespace quobe::test;

// Checks which rows CollectBookFiles yields for small placeholder files in a temporary folder, and
// how CompareBookFileRows orders two rows. A fixture test adds configurations, writes files under
// the names a build would give them, and compares the rows, flattened to strings by Rows, with the
// expected list in order. No book is built: a row depends on the enabled formats, the settings
// that shape the file name, and what is on disk when Rows is called.
class BookFileListTest : public InMemoryProjectTest
{
public:
    BookFileListTest()
    {
        m_project.EnsureRootFolders();
        m_project.SetFilename(m_folder.File("Roses.quobe"));
        // Starts from an empty list, so that rows can come only from the configurations a test
        // adds.
        m_project.GetProjectData().m_configurations.Clear();
    }

    // Returns the project's own item, not the local one, which dies on return; settings a test
    // changes through the reference therefore reach CollectBookFiles.
    qbBuildConfiguration& AddConfiguration(const wxString& name, std::initializer_list<const char*> formats)
    {
        qbBuildConfiguration configuration(name, "");
        configuration.SetAllFormatsEnabled(false);
        for (const char* format : formats)
            configuration.SetFormatEnabled(format, true);
        // With the project file Roses.quobe this pattern gives the base name Roses, so an EPUB is
        // expected at Roses.epub.
        configuration.SetString("Book file name", "%FILENAME%");
        qbBuildConfigurations& all = m_project.GetProjectData().m_configurations;
        all.AddConfiguration(configuration);
        return *all.GetItem(all.GetCount() - 1);
    }
    void Write(const wxString& name)
    {
        // Creates missing parent folders, which names such as "Roses/" plus a page need; an
        // existing folder is fine.
        wxFileName::Mkdir(wxFileName(m_folder.File(name)).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        // The temporary wxFFile closes at the end of the statement, so the file is complete before
        // Rows looks for it.
        wxFFile(m_folder.File(name), "w").Write("book");
    }

    // "file type configuration" for every row, in order.
    std::vector<std::string> Rows(int kindleMode = 0, const wxString& subfolder = wxString())
    {
        qbBookFileListDataArray rows;
        CollectBookFiles(m_project, kindleMode, rows);
        std::vector<std::string> shown;
        for (size_t i = 0; i < rows.GetCount(); ++i) {
            // Folder and time are checked here because the returned strings leave them out; one
            // call expects all its rows in the same folder.
            EXPECT_EQ(subfolder.empty() ? m_folder.Path() : m_folder.File(subfolder), rows[i].m_folder);
            EXPECT_TRUE(rows[i].m_time.IsValid());
            shown.push_back((rows[i].m_fileName + " " + rows[i].m_type + " " + rows[i].m_configuration).ToStdString());
        }
        return shown;
    }

    TempDir m_folder;
};

} // namespace

TEST_F(BookFileListTest, ListsOnlyTheBooksThatExist)
{
    AddConfiguration("Shop", {"epub", "odt"});
    Write("Roses.epub");
    EXPECT_EQ((std::vector<std::string>{"Roses.epub EPUB Shop"}), Rows());
    Write("Roses.odt");
    // The second call finds the new file without any change to the project, so the disk is read
    // afresh each time.
    EXPECT_EQ((std::vector<std::string>{"Roses.epub EPUB Shop", "Roses.odt ODT Shop"}), Rows());
}

TEST_F(BookFileListTest, TwoConfigurationsWritingOneFileGiveARowEach)
{
    AddConfiguration("Shop", {"epub"});
    AddConfiguration("Library", {"epub"});
    Write("Roses.epub");
    // The shared file is not merged into one row, and rows follow the order in which
    // configurations were added, not the alphabet.
    EXPECT_EQ((std::vector<std::string>{"Roses.epub EPUB Shop", "Roses.epub EPUB Library"}), Rows());
}

TEST_F(BookFileListTest, AKindleBuildWithoutTheConverterLeavesAnEpub)
{
    AddConfiguration("Kindle", {"mobi"});
    Write("Roses.epub");
    EXPECT_EQ(std::vector<std::string>{}, Rows(0));
    // Only the Kindle mode differs from the call above: mode 2 accepts the EPUB as the book, and
    // the row's type is EPUB although the enabled format is mobi.
    EXPECT_EQ((std::vector<std::string>{"Roses.epub EPUB Kindle"}), Rows(2));
}

// Each format's book is looked for under its own extension.
TEST_F(BookFileListTest, EachFormatIsLookedForWhereItIsWritten)
{
    const struct
    {
        const char* format;
        const char* packaging;
        const char* written;
        const char* type;
    } cases[] = {
        {"dtb", "", "Roses.zip", "DTB"},
        {"txt", "Single file", "Roses.md", "TXT"},
        {"txt", "Zip", "Roses.zip", "TXT"},
        {"txt", "TextPack", "Roses.textpack", "TXT"},
        {"cbz", "", "Roses.cbz", "CBZ"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        // Without this, the dtb configuration of the first case would also claim Roses.zip in the
        // third and add a second row.
        m_project.GetProjectData().m_configurations.Clear();
        qbBuildConfiguration& configuration = AddConfiguration("Book", {c.format});
        if (*c.packaging)
            configuration.SetString("Text packaging", c.packaging);
        // Set for every case, but it shapes only the single-file name, Roses.md; the Zip and
        // TextPack cases keep their own extensions.
        configuration.SetString("Text file extension", "md");
        Write(c.written);
        EXPECT_EQ((std::vector<std::string>{std::string(c.written) + " " + c.type + " Book"}), Rows());
        wxRemoveFile(m_folder.File(c.written));
    }
}

TEST_F(BookFileListTest, AnAudioBookListsItsPartsAndItsSpeechArchive)
{
    AddConfiguration("Audio", {"mp3"});
    // The last two mp3 names are decoys: one has another base name, the other differs from Roses
    // only in letter case. Neither may be listed.
    for (const char* name : {"Roses.mp3", "Roses-1.mp3", "Roses-2.mp3", "other-1.mp3", "roses-3.mp3", "Roses.sparch"})
        Write(name);
    EXPECT_EQ((std::vector<std::string>{"Roses.mp3 MP3 Audio", "Roses-1.mp3 MP3 Audio", "Roses-2.mp3 MP3 Audio",
                                        "Roses.sparch SPARCH Audio"}),
              Rows());
}

TEST_F(BookFileListTest, AnHTMLBookOfPagesListsEachPage)
{
    AddConfiguration("Web", {"html"});
    Add<qbTextSectionScrap>(m_project.GetContentFolder(), "Spring");
    Add<qbTextSectionScrap>(m_project.GetContentFolder(), "Summer");
    const std::vector<std::string> none = Rows();
    EXPECT_EQ(std::vector<std::string>{}, none);
    // The names the build gives the two sections' pages.
    wxArrayString names;
    int counter = 1;
    // Names come from the build's own naming function instead of literals, so the test keeps
    // matching if the naming scheme changes.
    AssignSectionFileNames(m_project, m_project.GetContentFolder(), m_project.GetProjectData().m_configurations.GetItem(0),
                           names, counter, false, nullptr, "html");
    ASSERT_EQ(2u, names.GetCount());
    // Pages beside the book's path are not the book's: the build writes them into its own folder.
    Write(names[0]);
    EXPECT_EQ(std::vector<std::string>{}, Rows());
    for (const wxString& name : names)
        Write("Roses/" + name);
    EXPECT_EQ((std::vector<std::string>{(names[0] + " HTML Web").ToStdString(), (names[1] + " HTML Web").ToStdString()}),
              Rows(0, "Roses"));
}

// A text book of several files lists the generated title page with the sections, in the build's order.
TEST_F(BookFileListTest, ATextBookOfSeveralFilesListsItsPagesAndSections)
{
    qbBuildConfiguration& configuration = AddConfiguration("Text", {"txt"});
    configuration.SetString("Text packaging", "Multiple files");
    configuration.SetString("Text file extension", "txt");
    configuration.SetString("Section file name", "%SECTIONNUMBER%-%SECTIONNAME%");
    configuration.SetBool("Generate title page", true);
    Add<qbTextSectionScrap>(m_project.GetContentFolder(), "Spring");
    // Either spelling of the title page is accepted, so both are written; the list must pick just
    // one, giving two rows from three files. The title page takes number 0001, which makes Spring
    // 0002.
    for (const char* name : {"0001-Title Page.txt", "0001-Title_Page.txt", "0002-Spring.txt"})
        Write(name);
    const std::vector<std::string> rows = Rows();
    ASSERT_EQ(2u, rows.size()) << ::testing::PrintToString(rows);
    EXPECT_EQ("0002-Spring.txt TXT Text", rows[1]);
    EXPECT_EQ(0u, rows[0].find("0001-Title")) << rows[0];
}

TEST(BookFileRows, SortByEachColumnWithUnknownTimesFirst)
{
    qbBookFileListData early, late, unknown;
    early.m_fileName = "b.epub";
    early.m_type = "EPUB";
    early.m_configuration = "shop";
    early.m_time = wxDateTime(1, wxDateTime::Jan, 2024, 10, 0);
    late.m_fileName = "A.odt";
    late.m_type = "ODT";
    late.m_configuration = "Library";
    late.m_time = wxDateTime(2, wxDateTime::Jan, 2024, 10, 0);
    EXPECT_GT(CompareBookFileRows(early, late, 0), 0) << "letter case is ignored";
    EXPECT_LT(CompareBookFileRows(early, late, 1), 0);
    // Column 2 compares times, 1 January before 2 January; column 3 compares configurations, where
    // "shop" follows "Library".
    EXPECT_LT(CompareBookFileRows(early, late, 2), 0);
    EXPECT_GT(CompareBookFileRows(early, late, 3), 0);
    // A column number with no field behind it makes rows equal.
    EXPECT_EQ(0, CompareBookFileRows(early, late, 7));
    // A default wxDateTime is invalid, so this row has no known time. It is tested on both sides
    // and against itself, since a sort needs consistent answers.
    EXPECT_LT(CompareBookFileRows(unknown, early, 2), 0);
    EXPECT_GT(CompareBookFileRows(early, unknown, 2), 0);
    EXPECT_EQ(0, CompareBookFileRows(unknown, unknown, 2));
}
