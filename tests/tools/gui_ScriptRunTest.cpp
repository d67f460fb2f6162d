// Scripts run from end to end through the project manager: each script makes, opens or changes
// real projects and compiles real books, and the projects and books are read back afterwards.

#include "../import/AnsweringManager.h"
#include "../import/ImportTestFiles.h"
#include "support/TestSupport.h"

#include "build/cleanup/CleanupOptions.h"
#include "build/qbBookBuilder.h"
#include "documents/qbCodeEditorDocument.h"
#include "documents/qbMediaDocument.h"
#include "documents/qbSectionProperties.h"
#include "documents/qbTextSectionScrap.h"
#include "foundation/wxMimeTypeDB.h"
#include "project/ProjectDocumentTypes.h"
#include "project/qbBuildConfiguration.h"
#include "project/cdCoverDesign.h"
#include "project/qbProject.h"
#include "richtextutils/templates/wxRichTextImageInfo.h"
#include "richtextutils/wxRichTextLinkSpec.h"
#include "richtextutils/wxStyleSheetDatabase.h"
#include "project/wxTableOfContents.h"
#include "tools/ScriptRun.h"
#include "ui/wxStringTable.h"

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/richtext/richtextbuffer.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace quobe::test;

namespace {

// The run's log lines, as a batch run writes them.
class LineLog : public wxLog
{
public:
    // Holds the kept records in the order they were logged. One record is one element even when
    // its text spans several lines, so a report of two errors joined by a newline has to be looked
    // up as one string. Run empties the vector before each script.
    std::vector<wxString> lines;

protected:
    // Overriding DoLogRecord instead of DoLogText bypasses the default formatting, so no time
    // stamp or level prefix is put in front of the text. The tests can therefore compare whole
    // messages for equality.
    void DoLogRecord(wxLogLevel level, const wxString& text, const wxLogRecordInfo&) override
    {
        // In wxLog a lower level is more severe, so this keeps errors, warnings and plain messages
        // and drops status, info, debug and trace records.
        if (level <= wxLOG_Message)
            lines.push_back(text);
    }
};

// Hands each book section in book order to the visitor with its stored text, or none when it is
// no text section or its text cannot be read.
void ForEachBookSection(qbProject& project, const std::function<void(tsDocument&, wxRichTextBuffer*)>& visit)
{
    // GetBookSections fills two vectors, but only the documents matter here; the depths are
    // ignored.
    tsDocumentList sections;
    std::vector<int> depths;
    project.GetBookSections(sections, depths);
    for (tsDocument* document : sections) {
        auto* section = wxDynamicCast(document, qbTextSectionScrap);
        // A new buffer is made for each section and dies at the end of the iteration. A visitor
        // may read the pointer during its call but has to copy out what it wants to keep.
        wxRichTextBuffer buffer;
        // The cast gives null for any other kind of document, and the && then skips the load. A
        // failed load takes the same path, so the visitor still gets the document, with a null
        // text.
        visit(*document, section && section->LoadIntoBuffer(buffer, nullptr) ? &buffer : nullptr);
    }
}

// The tests spell out this text: "cat" and "The sun" are what the search commands look for, and
// the two paragraphs come back from Sections as "We left at dawn with the cat. | The sun stood
// high." A change here has to be carried into those expectations.
const char* const kWalk = "<html><head><title>The Long Walk</title></head><body>"
                          "<p>We left at dawn with the cat.</p><p>The sun stood high.</p></body></html>";

// Fixture for running a script against a project manager without a user. A test writes its script
// with Run, checks the captured log, then calls Reopened so that its checks read what was stored
// in the project file and not what was left in memory.
class ScriptRun : public AnsweringManagerTest
{
protected:
    ScriptRun()
    {
        // Paired with RemoveBookBuild in the destructor. It comes before any script runs, since
        // the compile action needs the book build in place.
        InstallBookBuild();
        m_manager.SetBatchMode(true);
        // SetActiveTarget hands back the target that was active, which the destructor puts back.
        // The members are already constructed when this body runs, so m_log can be given out and
        // m_folder can be written to.
        m_previous = wxLog::SetActiveTarget(&m_log);
        WriteText(File("walk.html"), kWalk);
        WriteText(File("epilogue.txt"), "An epilogue line.\nThe last line.\n");
        WriteText(File("notes.html"), "<html><body><p>A note at the end.</p></body></html>");
    }

    ~ScriptRun() override
    {
        // Projects are closed while the log target and the book build are still installed. The old
        // target is then restored before m_log is destroyed as a member; otherwise wxLog would be
        // left pointing at a dead object.
        m_manager.CloseAllProjects(true);
        wxLog::SetActiveTarget(m_previous);
        RemoveBookBuild();
    }

    // Scripts name their files relative to their own folder, and the script is written to this
    // same folder. "project = out/walk" in a script is therefore File("out/walk.quobe") in a
    // check.
    wxString File(const wxString& name) { return m_folder.File(name); }

    // Writes the script over the previous one, empties the log and runs it, so Logged and Log
    // speak of the latest run only. True means the script ran to its end: a configuration that
    // could not be built still gives true unless the script asks to abort on errors, while a
    // script that is malformed or stops midway gives false. The manager's m_messages are not
    // cleared here.
    bool Run(const std::string& script, bool abortAlways = false)
    {
        WriteText(File("book.quobescript"), script);
        m_log.lines.clear();
        return RunScriptFile(File("book.quobescript"), nullptr, nullptr, abortAlways);
    }

    // The kept records joined with newlines, for failure output and for substring searches where a
    // test does not want to match a whole record.
    std::string Log() const
    {
        std::string text;
        for (const wxString& line : m_log.lines)
            text += line.utf8_string() + "\n";
        return text;
    }

    // Matches a whole record exactly, including punctuation and inner newlines. To look for part
    // of a record, search the result of Log instead.
    bool Logged(const wxString& line) const
    {
        return std::find(m_log.lines.begin(), m_log.lines.end(), line) != m_log.lines.end();
    }

    // The project as another opening of its file finds it.
    qbProject* Reopened(const wxString& name)
    {
        // Closing everything first makes OpenProject read the file again instead of meeting a
        // project that is still open. Tests therefore fetch the project, and any reference into
        // its data, anew after each call.
        m_manager.CloseAllProjects(true);
        // The last argument is true here and false in OpenWithSections, whose project is going to
        // be changed and saved. The cast gives null when the project did not open, and callers
        // assert on that before using it.
        auto* project = wxDynamicCast(m_manager.OpenProject(File(name), false, true), qbProject);
        if (project)
            project->EnsureRootFolders();
        return project;
    }

    // The project opened again to be changed here, with its book sections that are text sections.
    qbProject* OpenWithSections(const wxString& name, std::vector<qbTextSectionScrap*>& sections)
    {
        // As in Reopened, the project is closed first so that the changes start from what the file
        // holds. The caller has to save the sections and the project itself before closing them
        // again.
        m_manager.CloseAllProjects(true);
        auto* project = wxDynamicCast(m_manager.OpenProject(File(name), false, false), qbProject);
        if (!project)
            return nullptr;
        project->EnsureRootFolders();
        tsDocumentList all;
        std::vector<int> depths;
        project->GetBookSections(all, depths);
        // Sections are appended to the caller's vector, which is not cleared, and documents of
        // other kinds are left out. Indexes in the vector are thus positions among the text
        // sections, in book order.
        for (tsDocument* document : all)
            if (auto* section = wxDynamicCast(document, qbTextSectionScrap))
                sections.push_back(section);
        return project;
    }

    // Each book section as "title: text".
    std::vector<std::string> Sections(qbProject& project)
    {
        // A section without readable text still gives an entry, just "title: ", so the size of the
        // result is the number of book sections. An empty section named Blank comes out as "Blank:
        // ".
        std::vector<std::string> out;
        ForEachBookSection(project, [&out](tsDocument& document, wxRichTextBuffer* text) {
            wxString plain = text ? text->GetText() : wxString();
            // Paragraphs are separated by newlines in the buffer's plain text; turning each into "
            // | " keeps a section on one line and still shows where its paragraphs end.
            plain.Replace("\n", " | ");
            out.push_back((document.GetTitle() + ": " + plain).utf8_string());
        });
        return out;
    }

    // The books under the folder, by their file names.
    std::vector<std::string> Books(const wxString& folder, const wxString& pattern)
    {
        wxArrayString files;
        // A folder that was never made gives an empty list instead of a failed attempt to open it.
        // GetAllFiles goes into subfolders by default, which is how a text book in out/walk_text
        // is found under "out".
        if (wxDir::Exists(File(folder)))
            wxDir::GetAllFiles(File(folder), &files, pattern);
        std::vector<std::string> names;
        for (const wxString& file : files)
            names.push_back(wxFileName(file).GetFullName().utf8_string());
        // The order in which a directory lists its files is not defined, so the names are sorted
        // to make the result comparable.
        std::sort(names.begin(), names.end());
        return names;
    }

    // Reads the whole file as UTF-8. A file that cannot be opened gives an empty string, so a test
    // that searches a missing book fails at its own expectation and prints the empty text.
    static std::string ReadFile(const wxString& path)
    {
        wxFFile file(path, "rb");
        wxString text;
        if (file.IsOpened())
            file.ReadAll(&text, wxConvUTF8);
        return text.utf8_string();
    }

    // These members outlive the destructor's body, so the projects under the folder are closed and
    // the log is detached before either object goes away.
    TempDir m_folder;
    LineLog m_log;
    wxLog* m_previous = nullptr;
};

const std::string kImportSection = "[Book]\n"
                                   "project = out/walk\n"
                                   "source = walk.html\n"
                                   "title = The Long Walk\n"
                                   "author = Ann Writer\n"
                                   "description = A walk.\n"
                                   "cover =\n";

} // namespace

// One import section exercises the keys that reach past the import itself: a title for one
// configuration, an entry in a string table, an option of a configuration and a search. The books
// and then the reopened project show where each value ended up.
TEST_F(ScriptRun, AnImportMakesTheProjectAndCompilesEachConfiguration)
{
    // "title:Book" gives the title for the Book configuration alone, "strings.Text
    // Strings.GREETING" names a table and a key in it, and "configs.Book.Epub version" names a
    // configuration and one of its options. The script closes the project, so the checks below
    // depend on what was saved.
    ASSERT_TRUE(Run(kImportSection + "actions = import, compile, close\n"
                                     "configs = Text:txt, Book:epub\n"
                                     "title:Book = The Long Walk (e-book)\n"
                                     "strings.Text Strings.GREETING = Hello\n"
                                     "configs.Book.Epub version = 3\n"
                                     "search = find-text: cat; replace-text: dog\n"))
        << Log();
    EXPECT_TRUE(Logged("Created new project " + File("out/walk.quobe") + ".")) << Log();
    EXPECT_TRUE(Logged("Successfully built walk/Text.")) << Log();
    EXPECT_TRUE(Logged("Successfully built walk/Book.")) << Log();
    EXPECT_TRUE(Logged("Successfully built: 2 (walk/Text, walk/Book)")) << Log();
    EXPECT_TRUE(Logged("Not built: 0")) << Log();
    // The book is looked for under the whole out folder, so this fixes its name and that there is
    // just one, not the folder it is in.
    EXPECT_EQ(std::vector<std::string>{"walk.epub"}, Books("out", "*.epub"));
    const std::vector<std::string> texts = Books("out", "*.txt");
    ASSERT_EQ(1u, texts.size()) << Log();
    // The replacement is made before the books are.
    const std::string book = ReadFile(File("out/walk_text/walk_text.txt"));
    // The source says "cat", so finding "dog" in the finished book shows that the search changed
    // the text before the compile action read it.
    EXPECT_NE(std::string::npos, book.find("with the dog.")) << book;

    qbProject* project = Reopened("out/walk.quobe");
    ASSERT_NE(nullptr, project);
    // A reference into the open project; it may be used only until the project is closed.
    qbQuobeProjectData& data = project->GetProjectData();
    // Per configuration, the title is a keyword that each configuration's strings fill.
    EXPECT_EQ("%TITLE%", data.m_basicInfo.m_title.GetFirstValue());
    EXPECT_EQ("Ann Writer", data.m_basicInfo.m_author.GetFirstValue());
    // The configurations are expected in the order of the configs key, which the next checks rely
    // on when they use indexes 0 and 1.
    ASSERT_EQ(2, data.m_configurations.GetCount());
    EXPECT_EQ("Text", data.m_configurations.GetItem(0)->GetName());
    EXPECT_EQ("Book", data.m_configurations.GetItem(1)->GetName());
    EXPECT_EQ("3", data.m_configurations.GetItem(1)->GetString("Epub version"));
    // Each configuration has a string table called by its own name followed by " Strings". TITLE
    // in the Book table holds the title given for Book, while the Text table keeps the section's
    // general title.
    ASSERT_NE(nullptr, data.m_stringTables.FindTable("Book Strings"));
    EXPECT_EQ("The Long Walk (e-book)", data.m_stringTables.FindTable("Book Strings")->GetString("TITLE"));
    EXPECT_EQ("The Long Walk", data.m_stringTables.FindTable("Text Strings")->GetString("TITLE"));
    EXPECT_EQ("Hello", data.m_stringTables.FindTable("Text Strings")->GetString("GREETING"));
    const std::vector<std::string> sections = Sections(*project);
    ASSERT_FALSE(sections.empty());
    std::string all;
    // The sections are joined before searching, so the check does not depend on how the import
    // divided the text.
    for (const std::string& section : sections)
        all += section + "\n";
    EXPECT_NE(std::string::npos, all.find("We left at dawn with the dog.")) << all;
}

// Each row: the sections after the import section's (which made out/walk and closed it), what
// the project then holds and what the log says.
TEST_F(ScriptRun, CommandsChangeTheOpenedProject)
{
    // The expected text follows from kWalk. In the first row "cat" becomes "dog" and "The sun" is
    // replaced by nothing, leaving " stood high." with its leading blank, hence the two blanks
    // after the bar. Both replacements are counted in one message. In the fourth row "Title*" does
    // not match the new section Blank, so that section alone is left.
    const struct
    {
        const char* name;
        // Besides being run, the script's text decides which extra checks a row gets: the words
        // "compile" and "publisher" are looked for in it below.
        std::string script;
        // Compared as a whole vector, so the number of sections and their order are checked along
        // with their text.
        std::vector<std::string> expectedSections;
        // Messages expected from the row's own script, not from the import before it. An empty
        // list claims nothing about the log.
        std::vector<wxString> logged;
    } cases[] = {
        {"search and replace in every section, and the book made afterwards has it",
         "[Book]\nproject = out/walk\nconfigs = Text:txt\nactions = open, compile, close\n"
         "search = find-text: cat; replace-text: dog\n"
         "search:2 = find-text: The sun; replace-text: $EMPTY$\n",
         {"Title Page: We left at dawn with the dog. |  stood high."},
         {"There were 2 replacements in document Title Page."}},
        {"a search limited to other sections changes nothing",
         "[Book]\nproject = out/walk\nconfigs = Text:txt\nactions = open, close\n"
         "search = find-text: cat; replace-text: dog; in-section: Chapter*\n",
         {"Title Page: We left at dawn with the cat. | The sun stood high."},
         {}},
        {"a text file as a new last section, an HTML page appended to a section",
         "[Book]\nproject = out/walk\nconfigs = Text:txt\nactions = open, close\n"
         "insertfile = file: epilogue.txt; new-section: Epilogue; after-section: last-section\n"
         "insertfile:2 = file: notes.html; in-section: Title Page; at-end: yes\n",
         {"Title Page: We left at dawn with the cat. | The sun stood high. | A note at the end.",
          "Epilogue: An epilogue line. | The last line."},
         {"Added document Epilogue using epilogue.txt.", "Inserted text from notes.html into Title Page."}},
        {"an empty section first, then the others deleted by pattern",
         "[Book]\nproject = out/walk\nconfigs = Text:txt\nactions = open, close\n"
         "insertfile = file: none; new-section: Blank; before-section: first-section\n"
         "deletesection = title: Title*\n",
         {"Blank: "},
         {"Added document Blank.", "Deleted section Title Page."}},
        {"properties: metadata and options of an opened project",
         "[Book]\nproject = out/walk\nconfigs = Text:txt\nactions = open, setproperties, close\n"
         "publisher = House\nconfigs.Text.Epub version = 3\n",
         {"Title Page: We left at dawn with the cat. | The sun stood high."},
         {"Setting properties for walk"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row imports the walk again over the project the last row changed, so rows do not
        // build on each other. The second row shows it: it expects "cat" although the first row
        // turned it into "dog".
        ASSERT_TRUE(Run(kImportSection + "actions = import, close\nconfigs = Text:txt\n")) << Log();
        ASSERT_TRUE(Run(c.script)) << Log();
        for (const wxString& line : c.logged)
            EXPECT_TRUE(Logged(line)) << line << "\n" << Log();
        qbProject* project = Reopened("out/walk.quobe");
        ASSERT_NE(nullptr, project);
        EXPECT_EQ(c.expectedSections, Sections(*project)) << Log();
        // A new row with "compile" in its script has to produce "with the dog." in its book, as
        // this check takes no expectation from the row.
        if (c.script.find("compile") != std::string::npos) {
            const std::string book = ReadFile(File("out/walk_text/walk_text.txt"));
            EXPECT_NE(std::string::npos, book.find("with the dog.")) << book;
        }
        // Likewise, a new row that mentions "publisher" is held to the values "House" and "3" that
        // are fixed here.
        if (c.script.find("publisher") != std::string::npos) {
            EXPECT_EQ("House", project->GetProjectData().m_basicInfo.m_publisher.GetFirstValue());
            EXPECT_EQ("3", project->GetProjectData().m_configurations.FindConfiguration("Text")->GetString(
                               "Epub version"));
        }
        // Leaves no project open when the next row imports over the same file.
        m_manager.CloseAllProjects(true);
    }
}

TEST_F(ScriptRun, SectionsRunInNameOrderAndOpenOrImportDoesWhatTheFileSays)
{
    // The keys common to both sections; each use puts a heading and a project key in front of it,
    // so the two projects differ only in their names.
    const std::string body = "source = walk.html\ntitle = T\nauthor = A\ndescription = D\ncover =\n"
                             "actions = openorimport, compile, close\nconfigs = Text:txt\n";
    // Zeta is written first and Alpha second, but the summary below lists alpha/Text before
    // zeta/Text, which shows that sections run by name and not by their place in the file.
    ASSERT_TRUE(Run("[Zeta]\nproject = zeta\n" + body + "[Alpha]\nproject = alpha\n" + body)) << Log();
    EXPECT_TRUE(Logged("Successfully built: 2 (alpha/Text, zeta/Text)")) << Log();
    EXPECT_TRUE(Logged("Created new project " + File("zeta.quobe") + ".")) << Log();
    // The second time the projects are there and are opened.
    ASSERT_TRUE(Run("[Zeta]\nproject = zeta\n" + body)) << Log();
    // The same action takes the other route this time: the log has the opening of the project file
    // and no import of the source, though the section still names the source.
    EXPECT_TRUE(Logged("Opening " + File("zeta.quobe"))) << Log();
    EXPECT_FALSE(Logged("Importing " + File("walk.html"))) << Log();
}

// Two projects of two configurations each give four books; a configuration that cannot write its
// book is reported and the others still build.
TEST_F(ScriptRun, TwoProjectsOfTwoConfigurationsGiveFourBooksAndAFailureStopsNoOther)
{
    const std::string body = "source = walk.html\ntitle = T\nauthor = A\ndescription = D\ncover =\n"
                             "actions = import, compile, close\nconfigs = Text:txt, Book:epub\n";
    // Sections run in order and configurations run in the order of the configs key within each, so
    // the summary lists first/Text, first/Book, second/Text, second/Book.
    ASSERT_TRUE(Run("[First]\nproject = one/first\n" + body + "[Second]\nproject = two/second\n" + body)) << Log();
    EXPECT_TRUE(Logged("Successfully built: 4 (first/Text, first/Book, second/Text, second/Book)")) << Log();
    for (const char* folder : {"one", "two"}) {
        EXPECT_EQ(1u, Books(folder, "*.epub").size()) << folder;
        EXPECT_EQ(1u, Books(folder, "*.txt").size()) << folder;
    }

    // A file where the first project's text book needs its folder.
    ASSERT_TRUE(wxFileName::Rmdir(File("one/first_text"), wxPATH_RMDIR_RECURSIVE));
    // The text book goes into a folder named after the project and the configuration, here
    // first_text. With a plain file in that place the folder cannot be made, so first/Text alone
    // fails and the other three can still be built.
    WriteText(File("one/first_text"), "a file where a folder should be");
    ASSERT_TRUE(Run("[First]\nproject = one/first\n" + body + "[Second]\nproject = two/second\n" + body))
        << Log();
    // The run above returned true although a book failed. Without abortonerror the failure is to
    // be found in the log: in a message of its own, in the "Not built" count and in the closing
    // error line.
    EXPECT_TRUE(Logged("Error: could not build first/Text.")) << Log();
    EXPECT_TRUE(Logged("Successfully built: 3 (first/Book, second/Text, second/Book)")) << Log();
    EXPECT_TRUE(Logged("Not built: 1 (first/Text)")) << Log();
    EXPECT_TRUE(Logged("*** Error: not all configurations compiled successfully.")) << Log();

    // With abortonerror the run ends at the failure, without a summary.
    EXPECT_FALSE(Run("[First]\nproject = one/first\nabortonerror = yes\n" + body +
                     "[Second]\nproject = two/second\n" + body));
    // The failing configuration is the first one of the first section, so the run ends before the
    // second section starts. The line number in the next message is that of the [First] heading,
    // not of the key or action that failed.
    EXPECT_FALSE(Logged("Successfully built second/Text.")) << Log();
    EXPECT_TRUE(Logged("The script stopped in section First (line 1) of " + File("book.quobescript") + "."))
        << Log();
}

TEST_F(ScriptRun, AConfigurationThatFailsOrIsMissingIsReportedAndTheOthersBuild)
{
    ASSERT_TRUE(Run(kImportSection + "actions = import, close\nconfigs = Text:txt\n")) << Log();
    // The second configuration is no configuration of the project.
    ASSERT_TRUE(Run("[Book]\nproject = out/walk\nconfigs = Nowhere:txt, Text:txt\nactions = open, compile\n")) << Log();
    // An unknown configuration name is reported and skipped. It counts neither as built nor as
    // failed, so the summary has one book built and "Not built: 0".
    EXPECT_TRUE(Logged("Failed to find configuration Nowhere.")) << Log();
    EXPECT_TRUE(Logged("Successfully built: 1 (walk/Text)")) << Log();
    EXPECT_TRUE(Logged("Not built: 0")) << Log();

    // A section without the compile action builds nothing; nothing built gives the short summary.
    ASSERT_TRUE(Run("[Book]\nproject = out/walk\nconfigs = Text:txt\nactions = compile\n")) << Log();
    // In this script compile is the only action: with no open or import beside it, no book is
    // built. The closing line is compared whole, so its dashes and spacing have to stay exactly as
    // they are.
    EXPECT_TRUE(Logged("--------------------- Finished---------------------")) << Log();
    EXPECT_FALSE(Logged("Successfully built walk/Text.")) << Log();
}

// A reimport reads the source again into the same project file, which keeps its configurations;
// an import over an existing closed project replaces it when asked to delete it first.
TEST_F(ScriptRun, AReimportRebuildsTheProjectFromItsSourceAndAnImportReplacesOne)
{
    ASSERT_TRUE(Run(kImportSection + "actions = import, close\nconfigs = Text:txt\n")) << Log();
    // Replaces the source on disk after the first import. The reimport script has no source key,
    // so the new text can reach the project only if the run goes back to the source it was
    // imported from.
    WriteText(File("walk.html"), "<html><body><p>A second walk, at dusk.</p></body></html>");
    ASSERT_TRUE(Run("[Book]\nproject = out/walk\nconfigs = Text:txt\nactions = reimport, compile, close\n")) << Log();
    EXPECT_TRUE(Logged("Importing " + File("walk.html"))) << Log();
    EXPECT_TRUE(Logged("Reimported into project " + File("out/walk.quobe") + ".")) << Log();
    EXPECT_TRUE(Logged("Successfully built walk/Text.")) << Log();
    qbProject* project = Reopened("out/walk.quobe");
    ASSERT_NE(nullptr, project);
    // The whole section list is compared, so this also shows that none of the old text is left
    // beside the new.
    EXPECT_EQ((std::vector<std::string>{"Title Page: A second walk, at dusk."}), Sections(*project));
    EXPECT_NE(nullptr, project->GetProjectData().m_configurations.FindConfiguration("Text"));
    m_manager.CloseAllProjects(true);

    WriteText(File("other.html"), "<html><body><p>Another book.</p></body></html>");
    // The script gives a new source, title and configuration for the same project path. The checks
    // that follow want the new values and the absence of the Text configuration, since a project
    // merely updated would still have it.
    ASSERT_TRUE(Run("[Book]\nproject = out/walk\nsource = other.html\ntitle = Other\nauthor = B\n"
                    "description = D\ncover =\ndeleteexistingproject = yes\nactions = import, close\n"
                    "configs = Book:epub\n"))
        << Log();
    project = Reopened("out/walk.quobe");
    ASSERT_NE(nullptr, project);
    EXPECT_EQ((std::vector<std::string>{"Title Page: Another book."}), Sections(*project));
    // With no title given for a single configuration, the title is stored as it stands. In the
    // first test a title for one configuration turned this same field into the keyword %TITLE%.
    EXPECT_EQ("Other", project->GetProjectData().m_basicInfo.m_title.GetFirstValue());
    EXPECT_EQ(nullptr, project->GetProjectData().m_configurations.FindConfiguration("Text"));
}

TEST_F(ScriptRun, DocumentKeysRenameSectionsFirstAndSetTheirProperties)
{
    ASSERT_TRUE(Run(kImportSection + "actions = import, close\nconfigs = Text:txt\n")) << Log();
    // The order of the keys is the point here: showintoc addresses Opening before the line that
    // gives the section that name, and still takes effect because renaming is done first. The
    // guide and colour keys are there to be refused, and the run succeeds regardless.
    ASSERT_TRUE(Run("[Book]\nproject = out/walk\nconfigs = Text:txt\nactions = open, setproperties, close\n"
                    "documents.Opening.showintoc = no\n"
                    "documents.Title Page.name = Opening\n"
                    "documents.Opening.page-style-start-number = 12\n"
                    "documents.Opening.javascript-filename = walk.js\n"
                    "documents.Title Page.guide = text\n"
                    "documents.Opening.colour = red\n"))
        << Log();
    const std::string log = Log();
    // The warnings are searched for in the joined log, and each names the property and the
    // document as its key wrote them, so the guide warning still says Title Page after the rename.
    EXPECT_NE(std::string::npos,
              log.find("Warning: failed to set document property guide for project walk, document Title Page."))
        << log;
    EXPECT_NE(std::string::npos,
              log.find("Warning: failed to set document property colour for project walk, document Opening."))
        << log;
    qbProject* project = Reopened("out/walk.quobe");
    ASSERT_NE(nullptr, project);
    tsDocumentList sections;
    std::vector<int> depths;
    project->GetBookSections(sections, depths);
    // Asserted before sections[0] is used. A count of one also shows that the rename made no
    // second section.
    ASSERT_EQ(1u, sections.size());
    EXPECT_EQ("Opening", sections[0]->GetTitle());
    auto* section = wxDynamicCast(sections[0], qbTextSectionScrap);
    ASSERT_NE(nullptr, section);
    // The content is loaded before the properties are read from the reopened section.
    section->LoadContent();
    const qbSectionProperties& properties = section->GetProperties();
    EXPECT_FALSE(properties.m_showInContents);
    // One key sets two members: the number 12 and the flag that makes it count. In the same way
    // the script file name below also marks the section as scripted.
    EXPECT_TRUE(properties.m_pageLayout.m_usePageStartNumber);
    EXPECT_EQ(12, properties.m_pageLayout.m_pageStartNumber);
    EXPECT_EQ("walk.js", properties.m_javaScriptFileName);
    EXPECT_TRUE(properties.m_scripted);
    // The value that the warning spoke of was not stored.
    EXPECT_NE("text", properties.m_guideType);
}

TEST_F(ScriptRun, SplitFootnoteAndBuildingKeysShapeTheProject)
{
    // Two headings with a paragraph each, to be split at "Heading 1*". Each heading gives its
    // section the title and also stays in its text, so the first section reads "Morning: Morning |
    // Dawn."
    WriteText(File("chapters.html"), "<html><body><h1>Morning</h1><p>Dawn.</p><h1>Noon</h1><p>Sun.</p>"
                                     "</body></html>");
    ASSERT_TRUE(Run("[Book]\nproject = out/chapters\nsource = chapters.html\ntitle = T\nauthor = A\n"
                    "description = D\ncover =\nactions = import, close\nconfigs = Text:txt\n"
                    "splitmethod = style\nsplitstyle = Heading 1*\n"
                    "footnotes.endnotes = yes\nfootnotes.title = Notes at the End\n"
                    "footnotes.citationappearance = [*]\n"
                    "bibliography.autobuild = yes\nindex.autobuild = yes\nfields.autonumber = yes\n"
                    "fields.autobuild = no\n"))
        << Log();
    qbProject* project = Reopened("out/chapters.quobe");
    ASSERT_NE(nullptr, project);
    EXPECT_EQ((std::vector<std::string>{"Morning: Morning | Dawn.", "Noon: Noon | Sun."}), Sections(*project));
    // The footnote keys land together in this structure. The single citationappearance value "[*]"
    // shows up in two members, the chosen style and the custom text, which is why both are
    // checked.
    const wxRichTextFootnotesInfo& notes = project->GetProjectData().m_footnotesInfo;
    EXPECT_TRUE(notes.m_endnotesMode);
    EXPECT_EQ("Notes at the End", notes.m_footnoteTitle);
    EXPECT_EQ(3, notes.m_referenceStyleCitation);
    EXPECT_EQ("[*]", notes.m_endnotesCustomTextCitation);
    EXPECT_TRUE(project->GetProjectData().m_bibInfo.m_autoBuild);
    EXPECT_TRUE(project->GetProjectData().m_indexInfo.m_autoBuild);
    // The two "fields" keys are stored with the outline styles. They are given opposite values, so
    // a mix-up between them would show.
    EXPECT_TRUE(project->GetProjectData().m_outlineStyles.m_autoNumbering);
    EXPECT_FALSE(project->GetProjectData().m_outlineStyles.m_autoUpdate);
}

TEST_F(ScriptRun, ContentsKeysSetTheTableOfContentsAndEveryConfiguration)
{
    // Starts from a project without a contents table, so that the later script has to switch
    // generation on itself and the checks cannot pass on an earlier state.
    ASSERT_TRUE(Run(kImportSection + "actions = import, close\nconfigs = Text:txt, Book:epub\ntoc = none\n")) << Log();
    qbProject* project = Reopened("out/walk.quobe");
    ASSERT_NE(nullptr, project);
    EXPECT_FALSE(project->GetProjectData().m_epubOptions.m_generateTOC);
    m_manager.CloseAllProjects(true);

    ASSERT_TRUE(Run("[Book]\nproject = out/walk\nconfigs = Text:txt\nactions = open, setproperties, close\n"
                    "toc = fromheadings\ntocmaxlevel = 2\nremovefromtoc = Contents | Index\ntoctitle = Inside\n"
                    "tocstyle1 = TOC 1\n"))
        << Log();
    project = Reopened("out/walk.quobe");
    ASSERT_NE(nullptr, project);
    qbQuobeProjectData& data = project->GetProjectData();
    // Asserted first, because the next line takes item 0; the level count is guarded in the same
    // way further down.
    ASSERT_GT(data.m_tablesOfContents.GetCount(), 0u);
    const wxTOCInfo& toc = data.m_tablesOfContents.GetItem(0).GetTOCInfo();
    EXPECT_TRUE(data.m_epubOptions.m_generateTOC);
    EXPECT_TRUE(toc.m_autoGenerateTable);
    EXPECT_EQ(2, toc.GetMaxLevels());
    // The script writes "Contents | Index" with blanks around the bar; joining the stored headings
    // gives "Contents|Index", so the list was split at the bar and the blanks were removed.
    EXPECT_EQ("Contents|Index", wxJoin(toc.m_headingsToRemove, '|'));
    EXPECT_EQ("Inside", toc.GetTitle());
    ASSERT_GT(toc.GetLevelCount(), 0u);
    // The key counts levels from one and the table from zero, so tocstyle1 is level 0.
    EXPECT_EQ("TOC 1", toc.GetLevel(0).m_styleName);
    // The script's configs key names Text alone, yet the contents setting is expected in Book too:
    // it applies to each configuration of the project, not just to those the section lists.
    for (const char* name : {"Text", "Book"})
        EXPECT_TRUE(data.m_configurations.FindConfiguration(name)->GetBool("Generate table of contents")) << name;
    m_manager.CloseAllProjects(true);

    // A section that sets other properties leaves the contents as they were.
    ASSERT_TRUE(Run("[Book]\nproject = out/walk\nconfigs = Text:txt\nactions = open, setproperties, close\n"
                    "title = Another Walk\n"))
        << Log();
    project = Reopened("out/walk.quobe");
    ASSERT_NE(nullptr, project);
    // Reads both configurations again after a script that sets only a title, to show that an
    // absent toc key is not taken as a wish to switch the contents off.
    for (const char* name : {"Text", "Book"})
        EXPECT_TRUE(project->GetProjectData().m_configurations.FindConfiguration(name)->GetBool(
            "Generate table of contents"))
            << name;
}

TEST_F(ScriptRun, AStyleSheetFileReplacesOrJoinsTheProjectsSheets)
{
    // Builds the style sheet file that the scripts read: one sheet with one paragraph style, whose
    // names appear in no other test here, so finding them later shows where they came from.
    wxStyleSheetDatabase file;
    wxRichTextStyleSheet house;
    house.SetName("House Style");
    // The sheet takes ownership of the definition, so it is not deleted here.
    house.AddParagraphStyle(new wxRichTextParagraphStyleDefinition("Fancy"));
    file.AddSheet(house);
    ASSERT_TRUE(file.SaveFile(File("house.stylesheet")));
    ASSERT_TRUE(Run(kImportSection + "actions = import, close\nconfigs = Text:txt\n")) << Log();

    ASSERT_TRUE(Run("[Book]\nproject = out/walk\nconfigs = Text:txt\nactions = open, close\n"
                    "mergestylesheet = house.stylesheet\n"))
        << Log();
    qbProject* project = Reopened("out/walk.quobe");
    ASSERT_NE(nullptr, project);
    const size_t sheets = project->GetProjectData().m_styleSheets.GetCount();
    ASSERT_NE(nullptr, project->FindStyleSheet("Default Style Sheet"));
    // Merging puts the file's style into the project's own default sheet and adds no sheet under
    // the file's name, which is the difference from importing below.
    EXPECT_NE(nullptr, project->FindStyleSheet("Default Style Sheet")->FindParagraphStyle("Fancy"));
    EXPECT_EQ(nullptr, project->GetProjectData().m_styleSheets.FindSheet("House Style"));
    m_manager.CloseAllProjects(true);

    ASSERT_TRUE(Run("[Book]\nproject = out/walk\nconfigs = Text:txt\nactions = open, close\n"
                    "importstylesheet = house.stylesheet\n"))
        << Log();
    project = Reopened("out/walk.quobe");
    ASSERT_NE(nullptr, project);
    const wxStyleSheetDatabase& after = project->GetProjectData().m_styleSheets;
    // Importing replaces the sheets instead: only the file's sheet and the scraps sheet remain,
    // with the file's sheet first. The count is asserted because the next lines take sheets 0 and
    // 1.
    ASSERT_EQ(2u, after.GetCount()) << sheets;
    EXPECT_EQ("House Style", after.GetSheet(0)->GetName());
    EXPECT_EQ("Scraps Style Sheet", after.GetSheet(1)->GetName());
    m_manager.CloseAllProjects(true);

    // A file that is not there is said and changes nothing.
    EXPECT_TRUE(Run("[Book]\nproject = out/walk\nconfigs = Text:txt\nactions = open, close\n"
                    "importstylesheet = gone.stylesheet\n"));
    // The manager receives this as a message to the user and records it, so it is read there and
    // not from the log. Run does not clear the messages, so the last one is the one compared. The
    // script itself still runs to its end.
    ASSERT_FALSE(m_manager.m_messages.empty());
    EXPECT_EQ("Sorry, " + File("gone.stylesheet") + " does not exist.", m_manager.m_messages.back());
}

TEST_F(ScriptRun, ACoverPictureBecomesTheDesignOfEveryConfigurationOrOfOne)
{
    // A plain one-coloured picture is enough, since the test follows which design a configuration
    // uses and not what the design looks like.
    wxImage picture(60, 90);
    picture.SetRGB(wxRect(0, 0, 60, 90), 20, 90, 160);
    ASSERT_TRUE(picture.SaveFile(File("front.png"), wxBITMAP_TYPE_PNG));
    ASSERT_TRUE(picture.SaveFile(File("kindle.png"), wxBITMAP_TYPE_PNG));
    ASSERT_TRUE(Run("[Book]\nproject = out/walk\nsource = walk.html\ntitle = T\nauthor = A\ndescription = D\n"
                    "cover = front.png\nactions = import, close\nconfigs = Text:txt, Book:epub\n"))
        << Log();
    qbProject* project = Reopened("out/walk.quobe");
    ASSERT_NE(nullptr, project);
    qbQuobeProjectData& data = project->GetProjectData();
    ASSERT_EQ(1u, data.m_coverDesigns.GetCount());
    // Copied out as a string because it is compared again at the end of the test, after this
    // project has been closed and opened anew.
    const wxString design = data.m_coverDesigns.GetItem(0)->GetName();
    for (const char* name : {"Text", "Book"})
        EXPECT_EQ(design, data.m_configurations.FindConfiguration(name)->GetString("Cover design")) << name;
    m_manager.CloseAllProjects(true);

    // Given for one configuration, the picture is that configuration's own design.
    ASSERT_TRUE(Run("[Book]\nproject = out/walk\nconfigs = Text:txt, Book:epub\nactions = open, close\n"
                    "cover:Book = kindle.png\n"))
        << Log();
    project = Reopened("out/walk.quobe");
    ASSERT_NE(nullptr, project);
    qbQuobeProjectData& after = project->GetProjectData();
    // The design for one configuration is named after it with " Cover" added. Text still has the
    // design of the first script, so the new picture did not replace the shared one.
    EXPECT_NE(nullptr, after.m_coverDesigns.FindDesign("Book Cover"));
    EXPECT_EQ("Book Cover", after.m_configurations.FindConfiguration("Book")->GetString("Cover design"));
    EXPECT_EQ(design, after.m_configurations.FindConfiguration("Text")->GetString("Cover design"));
}

// A design template named by the key is read as a design, whatever the case of its extension, and
// takes the name the key gives it; a file that only claims to be one adds no design.
TEST_F(ScriptRun, ACoverDesignTemplateIsReadAsADesign)
{
    ASSERT_TRUE(Run(kImportSection + "actions = import, close\nconfigs = Text:txt, Book:epub\n")) << Log();
    // The template carries its own name, Spring, while the project is expected to list the design
    // as Book Cover. The custom HTML is the mark by which the content is recognised after the name
    // has changed.
    cdCoverDesign kept;
    kept.SetName("Spring");
    kept.SetCustomHTML("<p>from the template</p>");
    ASSERT_TRUE(kept.SaveTemplate(File("kindle.DTEMPL"), false, nullptr));
    // The right extension with content that is no template. The file exists, so it has to be
    // refused on reading and not for being missing.
    WriteText(File("fake.dtempl"), "\x89PNG not a template");

    ASSERT_TRUE(Run("[Book]\nproject = out/walk\nconfigs = Text:txt, Book:epub\nactions = open, close\n"
                    "cover:Book = kindle.DTEMPL\ncover:Text = fake.dtempl\n"))
        << Log();
    qbProject* project = Reopened("out/walk.quobe");
    ASSERT_NE(nullptr, project);
    qbQuobeProjectData& data = project->GetProjectData();
    const cdCoverDesign* design = data.m_coverDesigns.FindDesign("Book Cover");
    // Fatal, as the next line dereferences the design.
    ASSERT_NE(nullptr, design);
    EXPECT_EQ("<p>from the template</p>", design->GetCustomHTML());
    EXPECT_EQ("Book Cover", data.m_configurations.FindConfiguration("Book")->GetString("Cover design"));
    // The refused template leaves no trace in the project: there is no design under the name it
    // would have been given and no reference to one. The script still ran through, with only a
    // message in the log.
    EXPECT_EQ(nullptr, data.m_coverDesigns.FindDesign("Text Cover"));
    EXPECT_NE("Text Cover", data.m_configurations.FindConfiguration("Text")->GetString("Cover design"));
    EXPECT_TRUE(Logged("Sorry, this is not a valid cover design template.")) << Log();
}

TEST_F(ScriptRun, ABrokenScriptChangesNothing)
{
    ASSERT_TRUE(Run(kImportSection + "actions = import, close\nconfigs = Text:txt\n")) << Log();
    // Taken after the import has been written, as the time the file should still have once the
    // broken script has been refused.
    const wxDateTime before = wxFileName(File("out/walk.quobe")).GetModificationTime();
    // The first section would change the project; the second has a fault found before the run.
    EXPECT_FALSE(Run("[A]\nproject = out/walk\nconfigs = Text:txt\nactions = open, setproperties, compile\n"
                     "publisher = Changed\n"
                     "[B]\nproject = out/other\nconfigs = Text:txt\nactions = open, publish\n"));
    EXPECT_TRUE(Logged("Error in section B: unrecognised action publish (line 9)")) << Log();
    EXPECT_FALSE(Logged("Opening " + File("out/walk.quobe"))) << Log();
    EXPECT_EQ(before, wxFileName(File("out/walk.quobe")).GetModificationTime());
    qbProject* project = Reopened("out/walk.quobe");
    ASSERT_NE(nullptr, project);
    EXPECT_NE("Changed", project->GetProjectData().m_basicInfo.m_publisher.GetFirstValue());

    EXPECT_FALSE(Run("[A]\nproject = p\nconfigs = Text:txt\nactions = open\nsearch = find-text: \"open\n"));
    EXPECT_TRUE(Logged("Malformed search specification: find-text: \"open (line 5)")) << Log();
    // A key without a section heading gives nothing to run, and that counts as a failure. These
    // two cases call RunScriptFile directly because Run would write its own script file first.
    WriteText(File("empty.quobescript"), "title = nothing\n");
    EXPECT_FALSE(RunScriptFile(File("empty.quobescript"), nullptr, nullptr, false));
    EXPECT_FALSE(RunScriptFile(File("missing.quobescript"), nullptr, nullptr, false));
    ASSERT_FALSE(m_manager.m_messages.empty());
    EXPECT_EQ("Error: could not load script file " + File("missing.quobescript") + ".", m_manager.m_messages.back());
}

// A damaged Word file is found only when the second section reads it: the first section's project
// and book stay whole, and the log says where the run stopped.
TEST_F(ScriptRun, AScriptThatFailsMidwayLeavesItsProjectsWholeAndSaysWhere)
{
    // The first four bytes are those that begin a ZIP file, which is what a .docx is, but no
    // archive follows them.
    WriteText(File("damaged.docx"), "PK\x03\x04 not really a package");
    // The line number expected below is that of the [Later] heading: seven lines in the import
    // section, then actions and configs at 8 and 9, then the heading at 10.
    EXPECT_FALSE(Run(kImportSection + "actions = import, compile, close\nconfigs = Text:txt\n"
                                      "[Later]\nproject = out/walk\nconfigs = Text:txt\n"
                                      "actions = open, compile\n"
                                      "insertfile = file: damaged.docx; new-section: Broken\n"));
    EXPECT_TRUE(Logged("Successfully built walk/Text.")) << Log();
    EXPECT_TRUE(Logged("The script stopped in section Later (line 10) of " + File("book.quobescript") + "."))
        << Log();
    // No summary after a run that ended early.
    EXPECT_FALSE(Logged("Successfully built: 1 (walk/Text)")) << Log();
    // The book from the first section is still there, and the checks after it show that the
    // project, which the failing section had opened, holds neither a Broken section nor changed
    // text.
    EXPECT_EQ(1u, Books("out", "*.txt").size());
    qbProject* project = Reopened("out/walk.quobe");
    ASSERT_NE(nullptr, project);
    EXPECT_EQ((std::vector<std::string>{"Title Page: We left at dawn with the cat. | The sun stood high."}),
              Sections(*project));
}

namespace {

// The first picture among the paragraphs of the text.
wxRichTextImage* FirstPicture(wxRichTextBuffer& buffer)
{
    // Looks only at the direct children of the top-level paragraphs, so a picture inside a table
    // or a text box is not found. The result belongs to the buffer and is usable only while the
    // buffer lives.
    for (wxRichTextObject* paragraph : buffer.GetChildren())
        if (auto* each = wxDynamicCast(paragraph, wxRichTextParagraph))
            for (wxRichTextObject* child : each->GetChildren())
                if (auto* image = wxDynamicCast(child, wxRichTextImage))
                    return image;
    return nullptr;
}

// Adds pictures of these names at the end of the section's text and stores it.
void AddNamedPictures(qbTextSectionScrap& section, const std::vector<wxString>& names)
{
    ASSERT_TRUE(section.LoadContent());
    wxRichTextBuffer buffer;
    ASSERT_TRUE(section.LoadIntoBuffer(buffer, nullptr));
    for (const wxString& name : names) {
        // The name is also written as a paragraph of text before its picture. AddImage then puts
        // the picture into a new paragraph of its own, which is why the last paragraph of the
        // buffer is searched below.
        buffer.AddParagraph(name);
        buffer.AddImage(wxImage(40, 20));
        // Adding content leaves the ranges of the buffer's objects out of date, so they are worked
        // out again before the new paragraph is used.
        buffer.UpdateRanges();
        auto* paragraph = wxDynamicCast(buffer.GetChildren().GetLast()->GetData(), wxRichTextParagraph);
        ASSERT_NE(nullptr, paragraph);
        wxRichTextImage* image = nullptr;
        for (wxRichTextObject* child : paragraph->GetChildren())
            if (auto* each = wxDynamicCast(child, wxRichTextImage))
                image = each;
        ASSERT_NE(nullptr, image);
        // The info object is a copy of the picture's properties. Changing its name does nothing to
        // the picture until ApplyToObject writes the values back.
        wxRichTextImageInfo info(image);
        info.m_name = name;
        info.ApplyToObject(image);
    }
    // The changed text goes back into the section first, and only then is the section marked as
    // changed and saved. Callers save the project as well before they close it.
    ASSERT_TRUE(section.StoreFromBuffer(buffer));
    section.ReleaseBuffer();
    section.SetModified(true);
    ASSERT_TRUE(section.Save(tsSAVE_NO_PROMPT));
}

// Every picture of the book sections as "section: name, alternative text".
std::vector<std::string> PictureProperties(qbProject& project)
{
    // Collects plain strings, so the result stays usable after the project it was read from has
    // been closed.
    std::vector<std::string> out;
    ForEachBookSection(project, [&out](tsDocument& section, wxRichTextBuffer* text) {
        // Sections without readable text have no pictures to list and are passed over.
        if (!text)
            return;
        for (wxRichTextObject* paragraph : text->GetChildren())
            if (auto* each = wxDynamicCast(paragraph, wxRichTextParagraph))
                for (wxRichTextObject* child : each->GetChildren())
                    if (auto* image = wxDynamicCast(child, wxRichTextImage)) {
                        const wxRichTextImageInfo info(image);
                        out.push_back((section.GetTitle() + ": " + info.m_name + ", " + info.m_alt).utf8_string());
                    }
    });
    return out;
}

} // namespace

// Object commands set a named picture's properties wherever it is; a property that is none and a
// picture missing from the document a command names are reported, and nothing else changes.
TEST_F(ScriptRun, ObjectCommandsSetANamedPicturesProperties)
{
    ASSERT_TRUE(Run(kImportSection + "actions = import, close\nconfigs = Text:txt\n")) << Log();
    // The id is what carries over from this opening to the next one. The section pointer belongs
    // to the project that is closed at the end of the block, so it is confined to that block.
    long pageId = -1;
    {
        std::vector<qbTextSectionScrap*> sections;
        qbProject* project = OpenWithSections("out/walk.quobe", sections);
        ASSERT_NE(nullptr, project);
        ASSERT_FALSE(sections.empty());
        qbTextSectionScrap* section = sections.front();
        pageId = section->GetId();
        AddNamedPictures(*section, {"map"});
        ASSERT_TRUE(project->Save(tsSAVE_NO_PROMPT));
        m_manager.CloseAllProjects(true);
    }

    // Three commands are valid; colour is no property, and "gone" and "lost" name pictures that do
    // not exist. Of those two only "gone" names a document to look in, and only it is reported as
    // not found.
    ASSERT_TRUE(Run("[Book]\nproject = out/walk\nconfigs = Text:txt\nactions = open, close\n"
                    "objects.map.alt = value: A map of the walk\n"
                    "objects.map.pagelink = value: Title Page#start\n"
                    "objects.map.width = value: 50%\n"
                    "objects.map.colour = value: red\n"
                    "objects.gone.alt = value: nothing; document: Title Page\n"
                    "objects.lost.alt = value: nothing\n"))
        << Log();
    const std::string log = Log();
    EXPECT_NE(std::string::npos,
              log.find("colour was not a valid property name. Valid properties are: leftpadding, rightpadding, "
                       "toppadding, bottompadding, alt, width, height, maxwidth, maxheight, preserveoriginalformat, "
                       "svg, alignment, name, id, url, pagelink"))
        << log;
    EXPECT_NE(std::string::npos, log.find("Could not find object gone")) << log;
    EXPECT_EQ(std::string::npos, log.find("Could not find object lost")) << log;

    qbProject* project = Reopened("out/walk.quobe");
    ASSERT_NE(nullptr, project);
    // The reopened project has new document objects, so the section is looked up by the id kept
    // from before.
    auto* section = wxDynamicCast(project->FindDocumentById(static_cast<int>(pageId)), qbTextSectionScrap);
    ASSERT_NE(nullptr, section);
    wxRichTextBuffer buffer;
    ASSERT_TRUE(section->LoadIntoBuffer(buffer, nullptr));
    wxRichTextImage* image = FirstPicture(buffer);
    ASSERT_NE(nullptr, image);
    const wxRichTextImageInfo info(image);
    EXPECT_EQ("map", info.m_name);
    EXPECT_EQ("A map of the walk", info.m_alt);
    // "Title Page#start" was given by title; what is stored is the document's id and the anchor,
    // as in "doc:7,start" for id 7.
    EXPECT_EQ(wxString::Format("doc:%ld,start", pageId), GetObjectURL(image));
    const wxTextAttrDimension& width = image->GetAttributes().GetTextBoxAttr().GetWidth();
    EXPECT_TRUE(width.IsValid());
    // "50%" is split into the number 50 and the percentage unit. Without the check of the unit, a
    // width of 50 pixels would pass as well.
    EXPECT_EQ(50, width.GetValue());
    EXPECT_EQ(wxTEXT_ATTR_UNITS_PERCENTAGE, width.GetUnits());
}


// The object commands of one section read and store each document once between them; what they do
// is what the same commands do run one at a time: a picture renamed by one command is found by its
// new name by the next, and the errors come in the order of the commands.
TEST_F(ScriptRun, ObjectCommandsTogetherDoWhatTheyDoOneAtATime)
{
    // The import and the insertion are done by one section, which gives a project of two text
    // sections to spread the pictures over.
    ASSERT_TRUE(Run(kImportSection + "actions = import, close\nconfigs = Text:txt\n"
                                     "insertfile = file: epilogue.txt; new-section: Epilogue; "
                                     "after-section: last-section\n"))
        << Log();
    {
        std::vector<qbTextSectionScrap*> sections;
        qbProject* project = OpenWithSections("out/walk.quobe", sections);
        ASSERT_NE(nullptr, project);
        ASSERT_EQ(2u, sections.size());
        // The pictures are added by index below, so the order of the sections is settled first.
        ASSERT_EQ("Epilogue", sections[1]->GetTitle());
        // "sketch" is in both sections, so a command without a document has to change two
        // pictures, while "map" and "plan" each occur once.
        AddNamedPictures(*sections[0], {"sketch", "map"});
        AddNamedPictures(*sections[1], {"sketch", "plan"});
        ASSERT_TRUE(project->Save(tsSAVE_NO_PROMPT));
        m_manager.CloseAllProjects(true);
    }
    // Copied once the project is saved and closed, so both ways of running the commands start from
    // the same file.
    ASSERT_TRUE(wxCopyFile(File("out/walk.quobe"), File("out/apart.quobe")));

    // The order matters. The first command renames plan to chart, so the second has to find the
    // new name and the sixth must no longer find the old one. The third sets both sketches and the
    // fourth then overrides the one in Epilogue, which leaves "First sketch" in Title Page and
    // "Second sketch" in Epilogue.
    const std::vector<std::string> commands = {
        "objects.plan.name = value: chart\n",
        "objects.chart.alt = value: A chart\n",
        "objects.sketch.alt = value: First sketch\n",
        "objects.sketch.alt = value: Second sketch; document: Epilogue\n",
        "objects.map.colour = value: red\n",
        "objects.plan.alt = value: gone; document: Epilogue\n",
        "objects.map.alt = value: A map\n",
    };
    const std::string invalid = "colour was not a valid property name. Valid properties are: leftpadding, "
                                "rightpadding, toppadding, bottompadding, alt, width, height, maxwidth, "
                                "maxheight, preserveoriginalformat, svg, alignment, name, id, url, pagelink";
    std::string together = "[Book]\nproject = out/walk\nconfigs = Text:txt\nactions = open, close\n";
    for (const std::string& command : commands)
        together += command;
    ASSERT_TRUE(Run(together)) << Log();
    // The errors of a whole section arrive as one record with a newline between them, the invalid
    // property first because its command comes before the one that misses plan.
    EXPECT_TRUE(Logged(invalid + "\nCould not find object plan")) << Log();

    std::string apartLog;
    for (const std::string& command : commands) {
        ASSERT_TRUE(Run("[Book]\nproject = out/apart\nconfigs = Text:txt\nactions = open, close\n" + command))
            << Log();
        // Run empties the log each time, so the output of the single runs is gathered here; the
        // two errors come from different runs.
        apartLog += Log();
    }
    EXPECT_NE(std::string::npos, apartLog.find(invalid)) << apartLog;
    EXPECT_NE(std::string::npos, apartLog.find("Could not find object plan")) << apartLog;

    qbProject* project = Reopened("out/walk.quobe");
    ASSERT_NE(nullptr, project);
    // These are copies, so they can still be compared after Reopened closes this project to open
    // the other one.
    const std::vector<std::string> pictures = PictureProperties(*project);
    const std::vector<std::string> expected = {
        "Title Page: sketch, First sketch",
        "Title Page: map, A map",
        "Epilogue: sketch, Second sketch",
        "Epilogue: chart, A chart",
    };
    // Checked against the written-out list first and against the other project afterwards; two
    // projects that were wrong in the same way would satisfy the second comparison alone.
    EXPECT_EQ(expected, pictures);
    project = Reopened("out/apart.quobe");
    ASSERT_NE(nullptr, project);
    EXPECT_EQ(pictures, PictureProperties(*project));
}

// The resource kinds a project holds, registered as the program registers them at start-up.
class ScriptResourcesRun : public ScriptRun
{
protected:
    ScriptResourcesRun()
    {
        // The document types are registered before any script runs, so that the projects the tests
        // make and reopen can hold media and code documents.
        InstallMediaDocumentType();
        InstallCodeEditorDocumentType();
        RegisterMissingDocumentTypes(&m_manager);
        m_mimeTypes.SetDefaults();
        // Only the address is handed over. The database remains a member of the fixture, so the
        // destructor has to take it back before the member is destroyed.
        wxMimeTypeDB::Set(&m_mimeTypes);
    }
    ~ScriptResourcesRun() override { wxMimeTypeDB::Set(nullptr); }

    wxMimeTypeDB m_mimeTypes;
};

TEST_F(ScriptResourcesRun, AddResourceAndAddCodeMakeDocumentsThatAReopenedProjectHolds)
{
    ASSERT_TRUE(Run(kImportSection + "actions = import, close\nconfigs = Text:txt\n")) << Log();
    ASSERT_TRUE(wxFileName::Mkdir(File("media"), wxS_DIR_DEFAULT));
    std::string sound;
    // Multiplying by 13 and keeping the low eight bits runs through all 256 byte values before
    // repeating, starting 0, 13, 26. The data thus contains zero bytes, line ends and bytes that
    // are not valid UTF-8, and would be damaged by any treatment as text.
    for (int i = 0; i < 2000; ++i)
        sound.push_back(static_cast<char>((i * 13) & 0xFF));
    WriteText(File("media/rain.ogg"), sound);
    WriteText(File("media/bell.mp3"), sound.substr(0, 500));
    WriteText(File("names.pls"), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<lexicon/>");
    // The byte E9 is an accented e in ISO-8859-1 but no valid UTF-8 when it stands alone, so the
    // file can be read properly only with the encoding its entry names.
    WriteText(File("latin.css"), "p { content: \"caf\xe9\"; }");

    // Paths are the script folder's; a missing file, or none, makes nothing.
    ASSERT_TRUE(Run("[Book]\nproject = out/walk\nconfigs = Text:txt\nactions = open, close\n"
                    "addresource = file: media/rain.ogg; resource-location: audio/rain.ogg; mimetype: audio/ogg\n"
                    "addresource:2 = media/../media/bell.mp3\n"
                    "addresource:3 = file: media/absent.wav\n"
                    "addresource:4 = file: none\n"
                    "addcode = file: names.pls\n"
                    "addcode:2 = file: latin.css; resource-location: css/latin.css; encoding: ISO-8859-1\n"
                    "addcode:3 = file: absent.js\n"))
        << Log();
    EXPECT_TRUE(Logged("Inserted resource " + File("media/rain.ogg") + ".")) << Log();
    EXPECT_TRUE(Logged("Inserted resource " + File("media/bell.mp3") + ".")) << Log();
    EXPECT_TRUE(Logged("Inserted code file " + File("names.pls") + ".")) << Log();
    EXPECT_TRUE(Logged("Inserted code file " + File("latin.css") + ".")) << Log();
    // The missing files leave no message containing their names, and the run above still
    // succeeded.
    EXPECT_EQ(std::string::npos, Log().find("absent")) << Log();

    qbProject* project = Reopened("out/walk.quobe");
    ASSERT_NE(nullptr, project);
    tsDocument* resources = project->GetResourcesFolder();
    ASSERT_NE(nullptr, resources);
    std::vector<std::string> titles;
    for (tsDocument* child : resources->GetChildren())
        titles.push_back(child->GetTitle().utf8_string());
    // The order is that of the entries in the script. Media documents take their title without the
    // extension, code documents with it. The indexes 0 to 3 used below rely on this list.
    EXPECT_EQ((std::vector<std::string>{"rain", "bell", "names.pls", "latin.css"}), titles);

    // The first row has its location and type from the script. The second gave neither, so its
    // values are what the program worked out from the file: the path relative to the script's
    // folder and the type for mp3.
    const struct
    {
        const char* title;
        const char* fileName;
        const char* mimeType;
        size_t size;
    } media[] = {{"rain", "audio/rain.ogg", "audio/ogg", 2000}, {"bell", "media/bell.mp3", "audio/mpeg", 500}};
    for (const auto& row : media) {
        // The row's position in the array doubles as the index of the child. This works only
        // because the loop takes its rows by reference.
        auto* document = wxDynamicCast(resources->GetChildren()[&row - media], qbMediaDocument);
        ASSERT_NE(nullptr, document) << row.title;
        ASSERT_TRUE(document->LoadContent());
        EXPECT_EQ(row.fileName, document->GetProperties().GetDataFileName());
        EXPECT_EQ(row.mimeType, document->GetProperties().GetMimeType());
        EXPECT_TRUE(document->HoldsEmbeddedFile());
        // Exporting and comparing the bytes shows that the file's content went into the project
        // and came back unchanged. The same output file is written again for each row.
        ASSERT_TRUE(document->ExportFile(File("exported.bin")));
        const std::vector<unsigned char> exported = ReadBytes(File("exported.bin"));
        EXPECT_EQ(sound.substr(0, row.size), std::string(exported.begin(), exported.end())) << row.title;
    }

    auto* lexicon = wxDynamicCast(resources->GetChildren()[2], qbCodeEditorDocument);
    ASSERT_NE(nullptr, lexicon);
    // The stored text ends with a newline that the source file did not have; the style sheet below
    // gains one too.
    EXPECT_EQ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<lexicon/>\n", lexicon->GetText());
    EXPECT_EQ("PLS", lexicon->GetType());
    EXPECT_EQ("names.pls", lexicon->GetFileName());
    // No encoding was given for this file, and the project holds it as "utf-8" in lower case. The
    // style sheet further down keeps the spelling its entry used.
    EXPECT_EQ("utf-8", lexicon->GetEncoding());
    auto* sheet = wxDynamicCast(resources->GetChildren()[3], qbCodeEditorDocument);
    ASSERT_NE(nullptr, sheet);
    // The single byte E9 was decoded to the character, written here as its two UTF-8 bytes.
    EXPECT_EQ(wxString::FromUTF8("p { content: \"caf\xc3\xa9\"; }\n"), sheet->GetText());
    EXPECT_EQ("CSS", sheet->GetType());
    EXPECT_EQ("css/latin.css", sheet->GetFileName());
    EXPECT_EQ("ISO-8859-1", sheet->GetEncoding());
    EXPECT_EQ("text/css", sheet->GetMimeType());
}

TEST_F(ScriptRun, ACleanupEntrySwitchesOperationsOnSetsTheirOptionsAndCleansTheBook)
{
    WriteText(File("spaced.txt"), "   An indented line.   \n");
    ASSERT_TRUE(Run(kImportSection + "actions = import, close\nconfigs = Text:txt\n")) << Log();
    // The option table is reached through a global function and outlives the fixture, so it is
    // emptied before use and again at the end to keep options from leaking between tests.
    CleanupOptionTable().clear();
    ASSERT_TRUE(Run("[Book]\nproject = out/walk\nconfigs = Text:txt\nactions = open, close\n"
                    "insertfile = file: spaced.txt; new-section: Spaced; after-section: last-section\n"
                    "cleanup = options: remove-trailing-spaces, no-such-option; max-table-rows: 12; bogus: 1\n"))
        << Log();
    // Both unknown names are gathered into one record: one from the list of operations, the other
    // a parameter. They do not stop the valid part of the entry, which the following checks show
    // to have run.
    EXPECT_TRUE(Logged("Invalid cleanup option no-such-option\nInvalid cleanup option bogus")) << Log();
    EXPECT_TRUE(Logged("Cleaning walk")) << Log();
    EXPECT_TRUE(IsCleanupOperationEnabled(qbCleanup::RemoveEdgeSpaces));
    // The max-table-rows parameter is kept as an option of the table-splitting operation, even
    // though the entry does not list that operation.
    EXPECT_EQ(12, GetCleanupOptionLong(qbCleanup::SplitLargeTables, "Maximum number of table rows"));
    qbProject* project = Reopened("out/walk.quobe");
    ASSERT_NE(nullptr, project);
    const std::vector<std::string> sections = Sections(*project);
    ASSERT_EQ(2u, sections.size());
    // The file's line had blanks at both ends; none are left on either side after the cleanup.
    EXPECT_EQ("Spaced: An indented line.", sections[1]);
    m_manager.CloseAllProjects(true);

    // A malformed entry is reported and nothing is cleaned.
    DisableCleanupOperations();
    ASSERT_TRUE(Run("[Book]\nproject = out/walk\nconfigs = Text:txt\nactions = open, close\ncleanup = options:\n"))
        << Log();
    EXPECT_TRUE(Logged("Incorrect parameter syntax in cleanup.")) << Log();
    EXPECT_FALSE(Logged("Cleaning walk")) << Log();
    CleanupOptionTable().clear();
}

TEST_F(ScriptRun, ACleanupEntryLeavingARequiredFieldEmptyIsRefusedAsTheDialogRefusesIt)
{
    WriteText(File("spaced.txt"), "   An indented line.   \n");
    ASSERT_TRUE(Run(kImportSection + "actions = import, close\nconfigs = Text:txt\n")) << Log();
    ASSERT_TRUE(Run("[Book]\nproject = out/walk\nconfigs = Text:txt\nactions = open, close\n"
                    "insertfile = file: spaced.txt; new-section: Spaced; after-section: last-section\n"))
        << Log();
    qbProject* project = Reopened("out/walk.quobe");
    ASSERT_NE(nullptr, project);
    // Remembers the inserted section as it is before any cleanup, to compare with after the
    // refused entry. The checked at() throws if the section is missing, which fails the test
    // instead of reading past the end.
    const std::string uncleaned = Sections(*project).at(1);
    m_manager.CloseAllProjects(true);

    // Removing paragraphs by style with no style named: the dialog's message, and no operation runs,
    // not even the one whose fields are complete.
    CleanupOptionTable().clear();
    ASSERT_TRUE(Run("[Book]\nproject = out/walk\nconfigs = Text:txt\nactions = open, close\n"
                    "cleanup = options: remove-trailing-spaces, remove-paragraphs-by-style\n"))
        << Log();
    EXPECT_TRUE(Logged("Please complete the fields for the option 'Remove paragraphs by style'.")) << Log();
    EXPECT_FALSE(Logged("Cleaning walk")) << Log();
    project = Reopened("out/walk.quobe");
    ASSERT_NE(nullptr, project);
    // The text is just as it was, blanks included, though removing them was asked for in the same
    // entry and needed no further field.
    EXPECT_EQ(uncleaned, Sections(*project).at(1));
    m_manager.CloseAllProjects(true);

    // With the field filled in by its parameter the same entry runs.
    CleanupOptionTable().clear();
    // The style named here belongs to no paragraph of the book, so the operation is complete but
    // removes nothing. The only visible change is that the blanks are gone.
    ASSERT_TRUE(Run("[Book]\nproject = out/walk\nconfigs = Text:txt\nactions = open, close\n"
                    "cleanup = options: remove-trailing-spaces, remove-paragraphs-by-style; "
                    "remove-paragraphs-style: No Such Style\n"))
        << Log();
    EXPECT_FALSE(Logged("Please complete the fields for the option 'Remove paragraphs by style'.")) << Log();
    EXPECT_TRUE(Logged("Cleaning walk")) << Log();
    project = Reopened("out/walk.quobe");
    ASSERT_NE(nullptr, project);
    EXPECT_EQ("Spaced: An indented line.", Sections(*project).at(1));
    // Leaves the shared option table empty for whatever test runs next.
    CleanupOptionTable().clear();
}
