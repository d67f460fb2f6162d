// E-books made by other programs from sources written here come in through the Import command with
// their words, headings, notes, pictures, tables and metadata; a hostile book is refused with one
// message naming it, the project left as it was and the other files of the run still coming in.

#include "DocumentTestSupport.h"
#include "HTMLReaderFixture.h"
#include "ImportTestFiles.h"
#include "../foundation/ZipBytes.h"

#include "documents/qbFixedLayoutDocument.h"
#include "import/EbookImport.h"
#include "import/FixedLayoutPageImport.h"
#include "import/ImportDocuments.h"
#include "import/NewProjectFromImport.h"
#include "foundation/AppFolders.h"
#include "foundation/OutsidePrograms.h"
#include "project/qbFixedLayoutDocumentData.h"
#include "project/qbQuobeProjectData.h"
#include "richtextutils/wxRichTextFootnote.h"
#include "richtextutils/wxRichTextObjectIterator.h"

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/image.h>
#include <wx/mstream.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <regex>

#include <unistd.h>

using namespace quobe::test;

namespace {

// Makes e-books in two ways, by running pandoc and ebook-convert on one small Markdown source and
// by zipping hand-written parts, then imports them and reads the project back. The fixture sets
// the importer hook, creates a project and writes the source files to an "in" folder, which the
// producers use as their working folder. ReadSections loads the project's text sections, and Walk
// boils them down to words, headings, notes and counts that the tests compare. Other tests call
// the reader, the metadata note or the page builder directly, to check one step without the rest
// of the run.
const char* const kMarkdown = "---\ntitle: Garden Walks\nauthor: Ann Lee\nlang: en-GB\n---\n\n"
                              "# Arrival\n\nThe gate was *open* and the path **wide**.[^1]\n\n"
                              "- Roses\n- Lilies\n\n| Bed | Flowers |\n|-----|---------|\n| North | Daisies |\n\n"
                              "# The Garden\n\n![A green square](green.png)\n\nBeds of roses grew there.\n\n"
                              "[^1]: It had been locked for years.\n";

// The body text of the source without markup. The metadata block and the picture's alternative
// text are left out, because the search through text runs is not expected to meet them. Case
// matters: "Roses" from the list and "roses" from the last paragraph are different words.
const char* const kMarkdownWords = "Arrival The gate was open and the path wide Roses Lilies Bed Flowers North "
                                   "Daisies The Garden Beds of roses grew there It had been locked for years";

// Splits text into words and keeps repeats, so that counts can be compared: "The gate. The path"
// gives "The" twice, "gate" once and "path" once. Punctuation and line breaks fall away, which
// lets text from differently built books be compared.
std::multiset<std::string> Words(const std::string& text)
{
    std::multiset<std::string> words;
    // Letters and digits of ASCII alone make a word, so an accented letter would split one in two.
    // The sources here are plain ASCII.
    const std::regex word("[A-Za-z0-9]+");
    for (std::sregex_iterator it(text.begin(), text.end(), word), end; it != end; ++it)
        words.insert((*it)[0]);
    return words;
}

// What the project's book sections hold, in order.
struct ProjectText
{
    // Each run is added with a space before it, so words of neighbouring runs don't merge. A
    // note's text stands at the place of its mark.
    std::string text;
    std::vector<std::string> headings;
    // The text of each footnote, which is also part of the running text above.
    std::vector<std::string> notes;
    int pictures = 0;
    int tables = 0;
    // Counts paragraphs, not lists: a list of two one-paragraph items adds two.
    int listItems = 0;
    // Set as soon as one run has the style and not cleared again, so this tells that the style
    // occurs, not where.
    bool italic = false;
    bool bold = false;
};

// Adds what one box holds to the result, paragraph by paragraph, and calls itself for table cells,
// which are boxes too. The result is added to and not reset, so one ProjectText can gather several
// sections. The section's own sheet may be null; the project's sheet then resolves every character
// style.
void Walk(wxRichTextParagraphLayoutBox& box, wxRichTextStyleSheet* sheet, wxRichTextStyleSheet* own,
          ProjectText& result)
{
    for (wxRichTextObject* child : box.GetChildren()) {
        auto* paragraph = wxDynamicCast(child, wxRichTextParagraph);
        // Tables and pictures are met further down as objects inside a paragraph, so children of
        // the box that are not paragraphs are passed over.
        if (!paragraph)
            continue;
        const wxString style = paragraph->GetAttributes().GetParagraphStyleName();
        // Matching the start of the style name takes in headings of any level.
        if (style.StartsWith("Heading"))
            result.headings.push_back(std::string(paragraph->GetTextForRange(paragraph->GetRange()).utf8_str()));
        // A list paragraph may carry its bullet directly or through a list style. Either will do,
        // and a paragraph with both still counts once.
        if (paragraph->GetAttributes().HasBulletStyle() || !paragraph->GetAttributes().GetListStyleName().empty())
            ++result.listItems;
        for (wxRichTextObject* object : paragraph->GetChildren()) {
            if (auto* run = wxDynamicCast(object, wxRichTextPlainText)) {
                result.text += " " + std::string(run->GetText().utf8_str());
                const wxString characterStyle = run->GetAttributes().GetCharacterStyleName();
                // A style name can be defined in the section's own sheet or in the project's. The
                // own sheet wins when it has the name, and false keeps that lookup out of sheets
                // linked to it. Resolving against the wrong sheet would lose the italic or bold
                // that the style stands for.
                const bool automatic = own && !characterStyle.empty() && own->FindCharacterStyle(characterStyle, false);
                const wxRichTextAttr attributes = RunAttributes(run, automatic ? own : sheet);
                result.italic = result.italic || attributes.GetFontStyle() == wxFONTSTYLE_ITALIC;
                // The style merge may keep the toolkit's older constant for bold.
                result.bold = result.bold || attributes.GetFontWeight() == wxFONTWEIGHT_BOLD ||
                              int(attributes.GetFontWeight()) == int(wxBOLD);
            } else if (wxDynamicCast(object, wxRichTextImage)) {
                ++result.pictures;
            } else if (auto* table = wxDynamicCast(object, wxRichTextTable)) {
                ++result.tables;
                // Cells are walked row by row, so their words, lists and emphasis count like those
                // of the body text.
                for (int r = 0; r < table->GetRowCount(); ++r)
                    for (int c = 0; c < table->GetColumnCount(); ++c)
                        Walk(*table->GetCell(r, c), sheet, own, result);
            } else if (IsFootnoteObject(object)) {
                // The note is kept twice: by itself, to check that it became a footnote, and in
                // the running text, so that the word count finds its words.
                const std::string note = FootnoteText(object);
                result.notes.push_back(note);
                result.text += " " + note;
            }
        }
    }
}

// Loads each text section of the book into a buffer of its own and lets Walk add it to one result,
// in the order GetBookSections gives. The depths are asked for because the call returns them, but
// they are not used here.
ProjectText ReadSections(qbProject& project)
{
    ProjectText result;
    tsDocumentList sections;
    std::vector<int> depths;
    project.GetBookSections(sections, depths);
    for (tsDocument* document : sections) {
        auto* section = wxDynamicCast(document, qbTextSectionScrap);
        // Other kinds of document hold no rich text section to load and are skipped.
        if (!section)
            continue;
        wxRichTextBuffer buffer;
        section->LoadIntoBuffer(buffer, nullptr);
        Walk(buffer, project.GetCurrentStyleSheet(), section->GetOwnStyleSheet(), result);
    }
    return result;
}

// Runs one program with its arguments in the given folder and tells whether it ended with status
// 0. The arguments are passed as a list, so an argument such as "Ann Lee" stays whole without
// quoting. What the program prints is captured and dropped.
bool RunProducer(const std::vector<std::string>& command, const wxString& folder)
{
    wxArrayString arguments;
    for (const std::string& argument : command)
        arguments.Add(wxString::FromUTF8(argument));
    wxArrayString output;
    wxArrayString errors;
    // The commands name their files without a folder, so the program must start in the one that
    // holds them. The working directory belongs to the whole process, so it is put back before the
    // status is looked at.
    const wxString previous = wxGetCwd();
    wxSetWorkingDirectory(folder);
    const int status = RunArgumentsCaptured(arguments, output, errors);
    wxSetWorkingDirectory(previous);
    return status == 0;
}

// Gives each test a new project in a temporary folder, with the importer hook set and the Markdown
// source and its picture ready in "in".
class EbookImportTest : public DocumentProjectTest
{
protected:
    EbookImportTest() : m_project(Create(m_folder.File("book.quobe")))
    {
        // The hook outlives the fixture, so the destructor clears it again and later tests start
        // without it.
        SetEbookImporter(&ImportEbookWithMessages);
        // The folder must exist before the picture and the Markdown file are written into it.
        wxFileName::Mkdir(m_folder.File("in"));
        wxImage image(12, 8);
        // One plain colour is enough: the tests using this picture check that it arrives, not what
        // it shows.
        image.SetRGB(wxRect(0, 0, 12, 8), 10, 120, 10);
        image.SaveFile(In("green.png"), wxBITMAP_TYPE_PNG);
        WriteText(In("garden.md"), kMarkdown);
    }
    ~EbookImportTest() override { SetEbookImporter(nullptr); }

    wxString In(const wxString& name) { return m_folder.File("in/" + name); }

    // How many files came in of the one given.
    int ImportOne(const wxString& name)
    {
        wxArrayString paths;
        paths.Add(In(name));
        qbImportRun run;
        // -1 marks a run that failed as a whole, which differs from 0, a run that went through
        // without bringing in the file.
        return ImportFilesIntoProject(*m_project, paths, nullptr, run) ? run.imported : -1;
    }

    // For tests that need the counts of the run, such as how many files were refused, or that give
    // several files at once.
    bool Import(const wxArrayString& paths, qbImportRun& run)
    {
        return ImportFilesIntoProject(*m_project, paths, nullptr, run);
    }

    ReaderTemplates m_templates;
    // Declared before the project because the constructor makes the project in this folder.
    // Members are destroyed in reverse order, so the project is gone before its folder is.
    TempDir m_folder;
    std::unique_ptr<qbProject> m_project;
};

struct Producer
{
    // Shown in failure messages, to tell the two pandoc books apart.
    const char* name;
    // Looked up in the path before the book is made, and used to choose the expectations that
    // differ between producers.
    const char* program;
    // The whole command, with the program itself as the first entry.
    std::vector<std::string> command;
};

} // namespace

// Each producer's book of the same source: every word, the two headings as headings, emphasis and
// strong, the list, the table, the note as a footnote with its text, the picture, and the title,
// author and language in the project.
TEST_F(EbookImportTest, BooksOfOtherProducersComeInWithEveryWordAndTheirStructure)
{
    const Producer producers[] = {
        {"Pandoc Epub 3", "pandoc", {"pandoc", "garden.md", "-o", "pandoc3.epub"}},
        {"Pandoc Epub 2", "pandoc", {"pandoc", "garden.md", "-t", "epub2", "-o", "pandoc2.epub"}},
        {"calibre", "ebook-convert", {"ebook-convert", "garden.html", "calibre.epub", "--authors", "Ann Lee",
                                      "--title", "Garden Walks", "--language", "en-GB"}},
    };
    // calibre converts the HTML that Pandoc makes of the same source.
    ASSERT_TRUE(FindProgramInPath("pandoc").empty() ||
                RunProducer({"pandoc", "garden.md", "-s", "-o", "garden.html"}, m_folder.File("in")));
    for (const Producer& producer : producers) {
        SCOPED_TRACE(producer.name);
        // A missing program counts as a failure, but the loop goes on, so the books of the other
        // producers are still checked.
        if (FindProgramInPath(producer.program).empty()) {
            ADD_FAILURE() << producer.program << " is not installed";
            continue;
        }
        // The name of the book stands in different places: pandoc has it last, after -o, while
        // ebook-convert takes it as the entry at index 2, right after the source. This gives
        // "pandoc3.epub" and "calibre.epub".
        const std::string book = producer.command[producer.command[0] == "pandoc" ? producer.command.size() - 1 : 2];
        ASSERT_TRUE(RunProducer(producer.command, m_folder.File("in")));
        // Each book goes into a project of its own, for example "pandoc3.epub.quobe", so the
        // counts below are not mixed with those of the book before.
        std::unique_ptr<qbProject> project = Create(m_folder.File(wxString(book) + ".quobe"));
        // Import works on m_project, so the new project takes its place until the swap at the end
        // of the loop.
        std::swap(project, m_project);
        qbImportRun run;
        LogCapture log;
        ASSERT_TRUE(Import(wxArrayString(1, In(book)), run));
        EXPECT_EQ(1, run.imported);
        const ProjectText text = ReadSections(*m_project);
        const std::multiset<std::string> expected = Words(kMarkdownWords);
        const std::multiset<std::string> found = Words(text.text);
        // At least as many as in the source, not exactly as many, since a producer may add a title
        // page or contents. "The" is expected twice, so a book that lost one of the two fails.
        for (const std::string& word : expected)
            EXPECT_GE(found.count(word), expected.count(word)) << word << " in " << text.text;
        EXPECT_NE(text.headings.end(), std::find(text.headings.begin(), text.headings.end(), "Arrival"));
        EXPECT_NE(text.headings.end(), std::find(text.headings.begin(), text.headings.end(), "The Garden"));
        // The sections are named as the book's contents name its chapters, not by their files.
        std::vector<wxString> titles;
        // Collects titles at every depth, since chapters may lie below another document instead of
        // directly in the content folder.
        std::function<void(tsDocument*)> collect = [&](tsDocument* at) {
            for (tsDocument* child : at->GetChildren()) {
                titles.push_back(child->GetTitle());
                collect(child);
            }
        };
        collect(m_project->GetContentFolder());
        for (const char* chapter : {"Arrival", "The Garden"})
            if (producer.program == std::string("pandoc"))
                EXPECT_NE(titles.end(), std::find(titles.begin(), titles.end(), chapter)) << wxJoin(wxArrayString(titles.size(), titles.data()), ',');
        EXPECT_TRUE(text.italic);
        EXPECT_TRUE(text.bold) << text.text;
        EXPECT_GE(text.listItems, 2);
        EXPECT_EQ(1, text.tables);
        // calibre adds a cover page of its own that shows the first picture.
        EXPECT_EQ(producer.program == std::string("ebook-convert") ? 2 : 1, text.pictures);
        // Stops here if the count is wrong, because the next line reads the first note.
        ASSERT_EQ(1u, text.notes.size()) << text.text;
        // The sentence is searched for, so other text around it in the note does no harm.
        EXPECT_NE(std::string::npos, text.notes[0].find("It had been locked for years.")) << text.notes[0];
        // Puts the fixture's project back. The one made for this book is then released at the end
        // of the round.
        std::swap(project, m_project);
    }
}

TEST_F(EbookImportTest, TheBooksMetadataCoverAndNoteComeInAsTheOptionsSay)
{
    ASSERT_TRUE(RunProducer({"pandoc", "garden.md", "--epub-cover-image=green.png", "-o", "covered.epub"}, m_folder.File("in")));
    // A copy, so that it keeps the values from before the import for the comparison below.
    ebBasicInfo before = m_project->GetProjectData().m_basicInfo;
    qbQuobeProjectData settings;
    qbLinkResolutionContext context;
    wxString messages;
    // Without the program's settings the options read as off, except where a test sets them.
    ASSERT_TRUE(ImportEbookWithMessages(*m_project, In("covered.epub"), nullptr, settings, context, messages))
        << messages;
    EXPECT_TRUE(m_project->GetProjectData().m_basicInfo == before) << "the metadata is copied only when asked";
    EXPECT_EQ(0u, m_project->GetProjectData().m_coverDesigns.GetCount());

    // Reads the same book directly into a structure. That these values and the cover are found
    // here shows that the options kept them out of the project above, not a failure to read them.
    qbImportedBook book;
    wxArrayString read;
    ASSERT_TRUE(ReadEbookForImport(In("covered.epub"), m_folder.File("work"), book, read));
    EXPECT_EQ("Garden Walks", book.m_basicInfo.GetTitle());
    EXPECT_EQ("Ann Lee", book.m_basicInfo.GetAuthor());
    EXPECT_EQ("en-GB", book.m_basicInfo.GetLanguage());
    EXPECT_FALSE(book.m_fileLocations.m_coverImageFilename.empty());
    // The cover's name is stored relative to the book's locations, so it is made absolute first.
    // The file must really be there for a later step to load it.
    EXPECT_TRUE(wxFileName::FileExists(book.m_fileLocations.MakeAbsolute(book.m_fileLocations.m_coverImageFilename)));
}

// The metadata note is written to a file of a fixed name: a second program importing at the same
// time, with the same temporary folder, must find its own note there, and neither may delete the
// other's.
TEST_F(EbookImportTest, TheMetadataNoteLeavesAnotherProgramsNoteAlone)
{
    const wxString temporary = m_folder.File("tmp");
    // Points the temporary folder at one this test owns, so that every file found in it later can
    // be accounted for.
    SetTemporaryFolderSetting([temporary] { return temporary; });
    ASSERT_TRUE(wxFileName::Mkdir(temporary));
    const wxString others = temporary + "/importmetadata.txt";
    // The other program's note is already there under the fixed name when this program writes its
    // own.
    WriteText(others, "Harbour metadata\nTitle: Harbour Lights\n");
    qbImportedBook book;
    // No such file is written by this test. The path gives the note its title: "garden.epub"
    // becomes "garden metadata".
    book.m_path = In("garden.epub");
    book.m_basicInfo.SetTitle("Garden Walks");
    qbQuobeProjectData data;
    AddEbookMetadataNote(*m_project, book, data);
    // Reset before the checks, because a failed ASSERT leaves the test at once and the setting
    // would stay in force for later tests.
    SetTemporaryFolderSetting(nullptr);

    EXPECT_EQ("Harbour metadata\nTitle: Harbour Lights\n", ReadFileText(others));
    ASSERT_NE(nullptr, m_project->GetScrapsFolder());
    const tsDocumentList& notes = m_project->GetScrapsFolder()->GetChildren();
    // The checks that follow take the front of the list, which must not be empty.
    ASSERT_EQ(1u, notes.size());
    EXPECT_EQ("garden metadata", notes.front()->GetTitle());
    auto* note = wxDynamicCast(notes.front(), qbRichTextScrap);
    ASSERT_NE(nullptr, note);
    wxRichTextBuffer buffer;
    ASSERT_TRUE(note->LoadIntoBuffer(buffer, nullptr));
    // The content must come from this program's note. Had the file of the fixed name been read,
    // the text would begin with "Harbour metadata".
    EXPECT_TRUE(buffer.GetText().StartsWith("garden metadata\nTitle: Garden Walks")) << buffer.GetText();
    // Nothing of this program's note is left behind.
    wxArrayString left;
    // Lists files in subfolders and hidden ones too. The one file expected is the other program's
    // note.
    wxDir::GetAllFiles(temporary, &left, wxEmptyString, wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);
    EXPECT_EQ(1u, left.size()) << wxJoin(left, ',');
}

TEST_F(EbookImportTest, AHostileBookIsRefusedWithOneMessageAndTheOtherFilesStillComeIn)
{
    WriteText(In("one.html"), "<html><head><title>One</title></head><body><h1>One</h1><p>Words.</p></body></html>");
    // The last entry has a path that climbs out: "OPS/.." is back at the unpacking folder, and the
    // two ".." after it lead two levels above.
    const std::string slip =
        ZipBytes({{"mimetype", "application/epub+zip"},
                  {"META-INF/container.xml",
                   "<container><rootfiles><rootfile full-path=\"OPS/content.opf\"/></rootfiles></container>"},
                  {"OPS/content.opf", "<package version=\"3.0\"><manifest/><spine/></package>"},
                  {"OPS/../../../escaped.xhtml", "x"}});
    WriteText(In("slip.epub"), slip);
    // A ZIP file keeps its directory at the end, so half the bytes leave an archive without one.
    WriteText(In("truncated.epub"), slip.substr(0, slip.size() / 2));
    // The entity b stands for four times a, which is "hahahaha", eight characters. The text is
    // tiny even when expanded, so the refusal can't come from its size.
    WriteText(In("laughs.epub"),
              ZipBytes({{"mimetype", "application/epub+zip"},
                        {"META-INF/container.xml",
                         "<container><rootfiles><rootfile full-path=\"content.opf\"/></rootfiles></container>"},
                        {"content.opf", "<?xml version=\"1.0\"?><!DOCTYPE p [<!ENTITY a \"ha\"><!ENTITY b "
                                        "\"&a;&a;&a;&a;\">]><package version=\"3.0\"><metadata>&b;</metadata></package>"}}));
    wxArrayString paths;
    // The good file stands second, so it must come in after one refusal and must not stop the
    // refusals after it.
    for (const char* name : {"slip.epub", "one.html", "truncated.epub", "laughs.epub"})
        paths.Add(In(name));
    LogCapture log;
    qbImportRun run;
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(Import(paths, run));
    // The bound is generous for such small files; a run that hangs on one of the books or expands
    // without end would go over it.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_EQ(1, run.imported);
    EXPECT_EQ(3, run.refused);
    std::vector<wxString> titles;
    for (tsDocument* child : m_project->GetContentFolder()->GetChildren())
        titles.push_back(child->GetTitle());
    // The content folder holds the good file's document and nothing else, so no refused book left
    // a part of itself.
    EXPECT_EQ((std::vector<wxString>{"One"}), titles);
    // The loop below reads three warnings by index, in the order the files were given.
    ASSERT_EQ(3u, log.m_warnings.size());
    const char* names[] = {"slip.epub", "truncated.epub", "laughs.epub"};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(log.m_warnings[i].Contains("Sorry,")) << log.m_warnings[i];
        EXPECT_TRUE(log.m_warnings[i].Contains(names[i])) << log.m_warnings[i];
    }
    EXPECT_FALSE(wxFileName::FileExists(m_folder.File("escaped.xhtml")));
    // The pattern contains this process's number, so folders of other programs running at the same
    // time don't count.
    wxString left;
    EXPECT_FALSE(wxDir(GetTemporaryFolder())
                     .GetFirst(&left, wxString::Format("QuobeImportFolder-%lu-*", wxGetProcessId()), wxDIR_DIRS))
        << "nothing is left of the refused books: " << left;
}

// With the private temporary folder refused there is nowhere to unpack a book: the shared folder
// never stands in for it, and the one message says so, naming the book and the folder refused.
TEST_F(EbookImportTest, ABookIsRefusedNamingTheCauseWhenThereIsNoPrivateTemporaryFolder)
{
    // A complete, well-formed little book, so the temporary folder is the reason left for refusing
    // it.
    WriteText(In("one.epub"),
              ZipBytes({{"mimetype", "application/epub+zip"},
                        {"META-INF/container.xml",
                         "<container><rootfiles><rootfile full-path=\"content.opf\"/></rootfiles></container>"},
                        {"content.opf", "<package version=\"3.0\"><manifest/><spine/></package>"}}));
    const wxString root = m_folder.File("tmp");
    const wxString elsewhere = m_folder.File("elsewhere");
    ASSERT_TRUE(wxFileName::Mkdir(root) && wxFileName::Mkdir(elsewhere));
    const wxString refused = root + wxString::Format("/quobe-%lu", static_cast<unsigned long>(::getuid()));
    // A link stands where the user's private folder would be made, leading to another folder.
    // Following it would unpack the book there.
    ASSERT_EQ(0, ::symlink(elsewhere.fn_str(), refused.fn_str()));
    wxString before;
    // Remembers whether the variable was set at all, since an unset one must be unset again and
    // not left empty.
    const bool had = wxGetEnv("TMPDIR", &before);
    wxSetEnv("TMPDIR", root);
    LogCapture log;
    qbImportRun run;
    wxArrayString paths;
    paths.Add(In("one.epub"));
    // This result and the next are stored and checked later, so that the environment is restored
    // before a failed ASSERT can leave the test.
    const bool imported = Import(paths, run);
    wxArrayString direct;
    qbImportedBook book;
    // Calls the reader directly with an empty folder name, to see the message it gives to such a
    // caller.
    const bool read = ReadEbookForImport(In("one.epub"), wxString(), book, direct);
    if (had)
        wxSetEnv("TMPDIR", before);
    else
        wxUnsetEnv("TMPDIR");
    // The run as a whole succeeds; the refusal shows in its count and in the one warning.
    ASSERT_TRUE(imported);
    EXPECT_EQ(1, run.refused);
    ASSERT_EQ(1u, log.m_warnings.size());
    for (const char* part : {"Sorry,", "one.epub"})
        EXPECT_TRUE(log.m_warnings[0].Contains(part)) << log.m_warnings[0];
    EXPECT_TRUE(log.m_warnings[0].Contains(refused)) << log.m_warnings[0];
    // Nothing was unpacked through the link.
    EXPECT_FALSE(wxDir(elsewhere).HasSubDirs());
    EXPECT_FALSE(wxDir(root).HasSubDirs()) << "nothing in the shared folder";

    // A caller that gives no folder is told so rather than about a folder with no name.
    EXPECT_FALSE(read);
    ASSERT_EQ(1u, direct.size());
    EXPECT_TRUE(direct[0].Contains("one.epub") && direct[0].Contains("no temporary folder")) << direct[0];
}

// A cover whose header states a picture too large is never decoded: the project gets no cover
// design and a warning naming the picture, and the book's text still comes in.
TEST_F(EbookImportTest, APixelBombCoverIsLeftOutWithAWarning)
{
    // The length is given because the bytes contain zeros, and a string made from the literal
    // alone would end at the first of them.
    const std::string bomb("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR\0\0\xEA\x60\0\0\xEA\x60\x08\x02\0\0\0\0\0\0\0", 33);
    WriteText(In("bomb.epub"),
              ZipBytes({{"mimetype", "application/epub+zip"},
                        {"META-INF/container.xml",
                         "<container><rootfiles><rootfile full-path=\"OPS/content.opf\"/></rootfiles></container>"},
                        {"OPS/content.opf",
                         "<package version=\"3.0\"><metadata><dc:title>Bomb</dc:title></metadata><manifest>"
                         "<item id=\"c\" href=\"cover.png\" properties=\"cover-image\" media-type=\"image/png\"/>"
                         "<item id=\"one\" href=\"one.xhtml\" media-type=\"application/xhtml+xml\"/></manifest>"
                         "<spine><itemref idref=\"one\"/></spine></package>"},
                        {"OPS/cover.png", bomb},
                        {"OPS/one.xhtml", "<html><body><h1>One</h1><p>Safe words.</p></body></html>"}}));
    qbNewProjectSettings settings;
    // The new project is filled from the book that ReadEbookForImport unpacks into "work" below,
    // so reading comes first and the folder must stay until the filling is done.
    settings.m_contentSource = qbNewProjectSettings::UnpackedBook;
    settings.m_importExistingCoverImage = true;
    wxArrayString messages;
    ASSERT_TRUE(ReadEbookForImport(In("bomb.epub"), m_folder.File("work"), settings.m_book, messages));
    // Counted before the filling, so the check holds whatever number of designs the project starts
    // with.
    const size_t designs = m_project->GetProjectData().m_coverDesigns.GetCount();
    LogCapture log;
    ASSERT_TRUE(FillProjectFromSettings(*m_project, settings, nullptr));
    EXPECT_EQ(designs, m_project->GetProjectData().m_coverDesigns.GetCount());
    // Looks for one warning that names the picture and lets others pass, since their number is not
    // what is tested here.
    bool warned = false;
    for (const wxString& warning : log.m_warnings)
        warned = warned || (warning.Contains("Sorry,") && warning.Contains("cover.png"));
    EXPECT_TRUE(warned) << ::testing::PrintToString(log.m_warnings);
    EXPECT_NE(std::string::npos, ReadSections(*m_project).text.find("Safe words."));
}

namespace {

// Encodes a picture of one colour as PNG in memory. The red value lets a test tell pictures apart
// after import: PNG is lossless, so the value read back is the one given.
std::string PngBytes(const wxSize& size, unsigned char red)
{
    wxImage image(size);
    image.SetRGB(wxRect(size), red, 80, 160);
    wxMemoryOutputStream out;
    image.SaveFile(out, wxBITMAP_TYPE_PNG);
    std::string bytes(out.GetSize(), '\0');
    out.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

} // namespace

// Every picture of a comic archive becomes a fixed-layout page in the reader's order, with the
// picture itself behind it and its size as the page's and the project's page size; the pages stay
// so in the project file. A picture too large to decode or no picture at all is left out with one
// warning naming it, and the other pictures still come in.
TEST_F(EbookImportTest, AComicArchiveBecomesOnePagePerPictureBehindItsPage)
{
    struct Picture
    {
        const char* name;
        wxSize size;
    };
    // Listed in the expected page order. Sorted as plain text, p10 would come before p2; sorted by
    // number it comes last.
    const Picture pictures[] = {{"p1.png", wxSize(30, 40)}, {"p2.png", wxSize(50, 20)}, {"p10.png", wxSize(16, 24)}};
    const std::string bomb("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR\0\0\xEA\x60\0\0\xEA\x60\x08\x02\0\0\0\0\0\0\0", 33);
    std::map<std::string, std::string> bytes;
    // Red is 0, 60 and 120 for the three pictures, so a page with the wrong picture behind it is
    // noticed.
    for (size_t i = 0; i < 3; ++i)
        bytes[pictures[i].name] = PngBytes(pictures[i].size, static_cast<unsigned char>(60 * i));
    // Stored out of order and in folders: the pages follow the numbers, not the archive.
    WriteText(In("comic.cbz"), ZipBytes({{"b/p10.png", bytes["p10.png"], true},
                                         {"p3.png", bomb},
                                         {"a/p2.png", bytes["p2.png"]},
                                         {"p4.png", "this is no picture"},
                                         {"p1.png", bytes["p1.png"], true}}));
    LogCapture log;
    // The archive counts as one imported file, though it gives three pages.
    ASSERT_EQ(1, ImportOne("comic.cbz"));

    // The warnings are expected in the order of the picture numbers too.
    const char* refused[] = {"p3.png", "p4.png"};
    ASSERT_EQ(2u, log.m_warnings.size()) << ::testing::PrintToString(log.m_warnings);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_TRUE(log.m_warnings[i].Contains("Sorry,")) << log.m_warnings[i];
        EXPECT_TRUE(log.m_warnings[i].Contains(refused[i])) << log.m_warnings[i];
    }

    // Run once on the project just imported and once after saving and reopening, so both must meet
    // the same expectations.
    auto expectPages = [&](qbProject& project, const char* when) {
        SCOPED_TRACE(when);
        // The pages are found through p1 and its parent, without relying on where in the project
        // they were put.
        tsDocument* first = Find(project.GetProjectRoot(), "p1");
        ASSERT_NE(nullptr, first);
        ASSERT_NE(nullptr, first->GetParent());
        const auto& children = first->GetParent()->GetChildren();
        // Exactly three: the two refused pictures leave no empty page, and the index into the list
        // of pictures stays in range.
        ASSERT_EQ(3u, children.size());
        size_t i = 0;
        for (tsDocument* child : children) {
            auto* page = wxDynamicCast(child, qbFixedLayoutDocument);
            ASSERT_NE(nullptr, page) << i;
            EXPECT_EQ(wxFileName(pictures[i].name).GetName(), page->GetTitle());
            // The content is loaded before the page is asked for its size and background, and
            // unloaded at the end of the round.
            ASSERT_TRUE(page->LoadContent());
            EXPECT_EQ(pictures[i].size, wxSize(page->GetPageWidth(), page->GetPageHeight()));
            EXPECT_EQ("Bitmap", page->GetBackgroundKind());
            EXPECT_EQ(pictures[i].size, page->GetBackgroundSize());
            const wxImageBlock& block = page->GetBackgroundImage();
            // Compares byte for byte, so a picture that was decoded and encoded again would fail
            // even if it looked the same.
            EXPECT_EQ(bytes[pictures[i].name], std::string(reinterpret_cast<const char*>(block.GetData()),
                                                           block.GetDataSize()))
                << "kept as the picture's own file";
            const wxImage shown = page->GetBackgroundPicture();
            ASSERT_TRUE(shown.IsOk());
            EXPECT_EQ(60 * i, shown.GetRed(1, 1));
            EXPECT_EQ(0u, page->GetShapeCount());
            page->UnloadContent();
            ++i;
        }
        const qbFixedLayoutSettings& settings = project.GetProjectData().m_fixedLayoutSettings;
        // The last page, p10, is 16 by 24, and the project has that size.
        EXPECT_EQ("16", settings.m_pageWidth);
        EXPECT_EQ("24", settings.m_pageHeight);
    };
    expectPages(*m_project, "imported");
    EXPECT_TRUE(m_project->IsFixedLayoutProject());

    m_project->SetModified(true);
    ASSERT_TRUE(m_project->Save(0));
    // The path is copied first because the project is released before it is opened again. That way
    // the second check reads the saved file and not what is still in memory.
    const wxString path = m_project->GetFilename();
    m_project.reset();
    m_project = Open(path);
    ASSERT_NE(nullptr, m_project);
    expectPages(*m_project, "reopened");
}

// In a fixed-layout book a page holding only a picture takes it as its background, and a page with
// text becomes one text box covering the page; the viewport gives the page size, a device-width
// falling back to the size the project has so far.
TEST_F(EbookImportTest, FixedLayoutBookPagesBecomePagesWithTheirPictureOrTextBox)
{
    const std::string picture = PngBytes(wxSize(60, 80), 120);
    // Leaves the head element open, so that each page can add its own viewport, or none, before
    // closing it.
    const char* head = "<html xmlns=\"http://www.w3.org/1999/xhtml\"><head><title>T</title>";
    WriteText(In("fixed.epub"),
              ZipBytes({{"mimetype", "application/epub+zip"},
                        {"META-INF/container.xml",
                         "<container><rootfiles><rootfile full-path=\"OPS/content.opf\"/></rootfiles></container>"},
                        {"OPS/content.opf",
                         "<package version=\"3.0\"><metadata><dc:title>Fixed</dc:title>"
                         "<meta property=\"rendition:layout\">pre-paginated</meta></metadata><manifest>"
                         "<item id=\"a\" href=\"a.xhtml\" media-type=\"application/xhtml+xml\"/>"
                         "<item id=\"b\" href=\"b.xhtml\" media-type=\"application/xhtml+xml\"/>"
                         "<item id=\"c\" href=\"c.xhtml\" media-type=\"application/xhtml+xml\"/>"
                         "<item id=\"i\" href=\"full.png\" media-type=\"image/png\"/></manifest>"
                         "<spine><itemref idref=\"a\" properties=\"page-spread-left rendition:spread-none\"/>"
                         "<itemref idref=\"b\"/><itemref idref=\"c\"/></spine></package>"},
                        {"OPS/full.png", picture},
                        {"OPS/a.xhtml", std::string(head) +
                                            "<meta name=\"viewport\" content=\"width=60, height=80\"/></head>"
                                            "<body><img src=\"full.png\" alt=\"\"/></body></html>"},
                        {"OPS/b.xhtml", std::string(head) +
                                            "<meta name=\"viewport\" content=\"width=device-width, height=90\"/>"
                                            "</head><body><p>Hello fixed words.</p></body></html>"},
                        // Two pictures and no text: both are kept, in a text box, for want of
                        // picture shapes.
                        {"OPS/c.xhtml", std::string(head) + "</head><body><p><img src=\"full.png\" alt=\"\"/>"
                                                            "<img src=\"full.png\" alt=\"\"/></p></body></html>"}}));
    LogCapture log;
    ASSERT_EQ(1, ImportOne("fixed.epub"));
    std::vector<qbFixedLayoutDocument*> pages;
    // The content folder may hold other kinds of document, so pages are picked out by type, in
    // their order there.
    for (tsDocument* child : m_project->GetContentFolder()->GetChildren())
        if (auto* page = wxDynamicCast(child, qbFixedLayoutDocument))
            pages.push_back(page);
    ASSERT_EQ(3u, pages.size());
    for (qbFixedLayoutDocument* page : pages)
        ASSERT_TRUE(page->LoadContent());

    EXPECT_EQ(wxSize(60, 80), wxSize(pages[0]->GetPageWidth(), pages[0]->GetPageHeight()));
    // The record for this page names both page-spread-left and rendition:spread-none, and the two
    // together give the left page of a spread.
    EXPECT_EQ(qbFixedLayoutDocumentData::SpreadLeftPage, pages[0]->GetPageType()) << "from the reading order";
    EXPECT_TRUE(pages[0]->HasBackgroundImage());
    EXPECT_EQ(wxSize(60, 80), pages[0]->GetBackgroundSize());
    EXPECT_EQ(0u, pages[0]->GetShapeCount());

    // The width is device-width, so it falls back to 60, the project's width after the first page;
    // the height of 90 is the page's own.
    EXPECT_EQ(wxSize(60, 90), wxSize(pages[1]->GetPageWidth(), pages[1]->GetPageHeight()));
    EXPECT_FALSE(pages[1]->HasBackgroundImage());
    ASSERT_EQ(1u, pages[1]->GetShapeCount());
    // The text box starts at the corner and is as large as the page.
    EXPECT_EQ(wxRect(0, 0, 60, 90), pages[1]->GetTextShape(0)->m_rect);
    // Compared as words, so line ends and spacing in the buffer don't matter.
    EXPECT_EQ(Words("Hello fixed words"), Words(std::string(pages[1]->GetTextShape(0)->m_buffer.GetText().utf8_str())));
    // The third page states no viewport, so the project ends with the size the second page gave,
    // 60 by 90.
    EXPECT_EQ("60", m_project->GetProjectData().m_fixedLayoutSettings.m_pageWidth);
    EXPECT_EQ("90", m_project->GetProjectData().m_fixedLayoutSettings.m_pageHeight);

    EXPECT_FALSE(pages[2]->HasBackgroundImage());
    ASSERT_EQ(1u, pages[2]->GetShapeCount());
    int pictures = 0;
    // Pictures sit inside paragraphs, so the count goes one level below the buffer's children.
    for (wxRichTextObject* paragraph : pages[2]->GetTextShape(0)->m_buffer.GetChildren())
        for (wxRichTextObject* child : wxDynamicCast(paragraph, wxRichTextCompositeObject)->GetChildren())
            pictures += wxDynamicCast(child, wxRichTextImage) != nullptr;
    EXPECT_EQ(2, pictures) << "both pictures are kept";
}

// The page's position comes from the first spread property the record names, left before right
// before centre before blank; a record naming none keeps the position the page had.
TEST_F(EbookImportTest, SpreadPropertiesGiveThePagePosition)
{
    // Left or right alone gives a single page; together with rendition:spread-none it gives that
    // side of a spread, whichever of the two is named first. Where page-blank and
    // page-spread-right meet, right wins although blank comes first in the text. The last entry
    // names no position.
    const struct
    {
        const char* properties;
        int kind;
    } cases[] = {{"page-spread-left", qbFixedLayoutDocumentData::SingleLeftPage},
                 {"facing-page-right", qbFixedLayoutDocumentData::SingleRightPage},
                 {"rendition:spread-none page-spread-left", qbFixedLayoutDocumentData::SpreadLeftPage},
                 {"page-spread-right rendition:spread-none", qbFixedLayoutDocumentData::SpreadRightPage},
                 {"page-spread-center", qbFixedLayoutDocumentData::DoublePageSpread},
                 {"page-blank page-spread-right", qbFixedLayoutDocumentData::SingleRightPage},
                 {"page-blank", qbFixedLayoutDocumentData::BlankPage},
                 {"rendition:layout-pre-paginated", qbFixedLayoutDocumentData::Unspecified}};
    qbQuobeProjectData data;
    for (const auto& c : cases) {
        // A new page for each case, so that no position carries over. In the last case it keeps
        // Unspecified, the value it started with.
        qbFixedLayoutDocument page("Page");
        ebHtmlFile record("page.xhtml");
        record.m_properties = c.properties;
        // With no text and no picture to place, the record's properties are what can change the
        // position.
        wxRichTextBuffer empty;
        ASSERT_TRUE(BuildFixedLayoutPage(*m_project, empty, record, In("page.xhtml"), page, data));
        EXPECT_EQ(c.kind, page.GetPageType()) << c.properties;
    }
}
