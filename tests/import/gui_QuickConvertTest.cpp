// Quick Convert runs through the project manager: each file a saved project beside it, with the
// questions and refusals the user sees.

#include "HTMLReaderFixture.h"
#include "AnsweringManager.h"
#include "ImportTestFiles.h"
#include "../foundation/ZipBytes.h"

#include "documents/TextDocumentTypes.h"
#include "documents/qbTextSectionScrap.h"
#include "framework/tsModule.h"
#include "framework/tsProjectManager.h"
#include "framework/tsProjectSQLStorage.h"
#include "import/ImportFileTypes.h"
#include "project/ProjectAppServices.h"
#include "import/QuickConvert.h"
#include "project/ProjectDocumentTypes.h"
#include "project/cdCoverDesign.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbImportSettings.h"
#include "project/qbModule.h"
#include "project/qbProject.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <wx/ffile.h>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/sstream.h>

#include <deque>
#include <memory>

using namespace quobe::test;

namespace {

// Fixture that runs QuickConvert on files written into m_folder. A test queues its replies in
// m_manager.m_answers and reads what the user would have been shown from m_manager.m_messages,
// then opens the saved projects again to see what reached the disk.
class QuickConvertRun : public AnsweringManagerTest
{
protected:
    QuickConvertRun()
    {
        GetImportFileFilter(m_filterCount, true, &m_extensions);
        // The list is filled and sorted once, and each Convert of the test passes this same list.
        m_extensions.Sort();
    }

    // Before the folder goes.
    ~QuickConvertRun() override { m_manager.CloseAllProjects(true); }

    wxString File(const wxString& name) { return m_folder.File(name); }

    // Takes bare names, turns them into full paths in m_folder and hands them over in the order
    // given, which matters to the tests where a run stops partway. False means the run was
    // stopped; refused files still give true, so the tests read the converted count to know how
    // many projects were made.
    bool Convert(const std::vector<wxString>& names, int* converted = nullptr)
    {
        wxArrayString paths;
        for (const wxString& name : names)
            paths.Add(File(name));
        return QuickConvert(paths, m_extensions, converted);
    }

    // The book sections of a saved project, as another opening of its file finds them.
    std::vector<wxString> SectionTitles(const wxString& name)
    {
        // Closing first means the titles come from the file and not from a project still in
        // memory. A project pointer obtained before this call must not be used after it, so
        // callers open the project again.
        m_manager.CloseAllProjects(true);
        std::vector<wxString> titles;
        auto* project = wxDynamicCast(m_manager.OpenProject(File(name), false, true), qbProject);
        // EXPECT with a plain return, because the ASSERT macros of GoogleTest only work in
        // functions returning void.
        EXPECT_NE(nullptr, project) << name;
        if (!project)
            return titles;
        project->EnsureRootFolders();
        tsDocumentList sections;
        std::vector<int> depths;
        project->GetBookSections(sections, depths);
        for (tsDocument* section : sections)
            titles.push_back(section->GetTitle());
        return titles;
    }

    // The titles of what is directly under Content, in order.
    static std::vector<wxString> ContentTitles(qbProject& project)
    {
        // Reads the open project in memory, and takes in children that are no book sections, such
        // as a folder of research. SectionTitles is the one that looks at the saved file.
        std::vector<wxString> each;
        for (tsDocument* child : project.GetContentFolder()->GetChildren())
            each.push_back(child->GetTitle());
        return each;
    }

    // Null when the file does not open as a project, so callers assert on the result. Each call
    // closes the projects opened before, leaving only the newest pointer usable. Tests that go on
    // to change or save the project pass false for readOnly.
    qbProject* Reopened(const wxString& name, bool readOnly = true)
    {
        m_manager.CloseAllProjects(true);
        auto* project = wxDynamicCast(m_manager.OpenProject(File(name), false, readOnly), qbProject);
        if (project)
            project->EnsureRootFolders();
        return project;
    }

    // Gives an empty string for null, for another kind of document and for a failed load. A check
    // that some words are absent would pass on that empty string, so it needs a check for present
    // words beside it.
    static wxString Text(tsDocument* document)
    {
        auto* section = wxDynamicCast(document, qbTextSectionScrap);
        wxRichTextBuffer buffer;
        return section && section->LoadIntoBuffer(buffer, nullptr) ? buffer.GetText() : wxString();
    }

    ReaderTemplates m_templates;
    // A member of this class, so it is destroyed before the base part that holds m_manager. That
    // is why the destructor body closes the projects while their files still exist.
    TempDir m_folder;
    wxArrayString m_extensions;
    int m_filterCount = 0;
};

// Three top-level headings, each with one sentence of its own, so a cut in the wrong place shows
// in the text. The page title differs from the headings, so a test can tell which of them became
// the project title.
const char* const kChapters = "<html><head><title>The Long Walk</title></head><body>"
                              "<h1>Morning</h1><p>We left at dawn.</p>"
                              "<h1>Noon</h1><p>The sun stood high.</p>"
                              "<h1>Night</h1><p>Stars came out.</p></body></html>";

} // namespace

// Checks the result at three depths: the file on disk, the section titles, and then the title,
// source path and text inside the project.
TEST_F(QuickConvertRun, AnHTMLBookBecomesASavedProjectCutAtItsHeadings)
{
    WriteText(File("walk.html"), kChapters);
    int converted = 0;
    ASSERT_TRUE(Convert({"walk.html"}, &converted));
    EXPECT_EQ(1, converted);
    // The streamed front() is evaluated only when the check fails, and then there is at least one
    // message.
    EXPECT_TRUE(m_manager.m_messages.empty()) << m_manager.m_messages.front();
    ASSERT_TRUE(wxFileName::FileExists(File("walk.quobe")));
    EXPECT_EQ((std::vector<wxString>{"Morning", "Noon", "Night"}), SectionTitles("walk.quobe"));
    qbProject* project = Reopened("walk.quobe");
    ASSERT_NE(nullptr, project);
    EXPECT_EQ("The Long Walk", project->GetProjectData().m_basicInfo.GetTitle());
    // The project records the full path of its source in its import settings.
    EXPECT_EQ(File("walk.html"), project->GetProjectData().m_importSettings.m_file);
    tsDocumentList sections;
    std::vector<int> depths;
    project->GetBookSections(sections, depths);
    ASSERT_EQ(3u, sections.size());
    // Section 1 is Noon. Its own sentence must be there and the one after the next heading must
    // not, which shows the cut at its end.
    EXPECT_TRUE(Text(sections[1]).Contains("The sun stood high.")) << Text(sections[1]);
    EXPECT_FALSE(Text(sections[1]).Contains("Stars")) << Text(sections[1]);
}

// The second conversion of the same file, answered No, goes beside the first; Yes replaces it;
// Cancel stops the run before the files after it.
TEST_F(QuickConvertRun, AnExistingProjectIsReplacedKeptBesideOrTheRunStopped)
{
    WriteText(File("story.txt"), "Chapter One\nIt began.\n");
    WriteText(File("later.txt"), "Later words.\n");
    ASSERT_TRUE(Convert({"story.txt"}));
    // A conversion leaves its project open. Without this the next run would be refused because the
    // file is in use, instead of asking whether to overwrite it.
    m_manager.CloseAllProjects(true);
    ASSERT_TRUE(wxFileName::FileExists(File("story.quobe")));

    m_manager.m_answers = {wxNO};
    ASSERT_TRUE(Convert({"story.txt"}));
    ASSERT_FALSE(m_manager.m_messages.empty());
    EXPECT_EQ("Overwrite " + File("story.quobe") + "?", m_manager.m_messages.front());
    // The new name is the old one with a number added: story.quobe is taken, so the project
    // becomes story_1.quobe.
    EXPECT_TRUE(wxFileName::FileExists(File("story_1.quobe")));
    m_manager.CloseAllProjects(true);

    // Cleared so that the count below covers this run alone.
    m_manager.m_messages.clear();
    m_manager.m_answers = {wxCANCEL};
    EXPECT_FALSE(Convert({"story.txt", "later.txt"}));
    // One question, for story.txt; the run ended there, so later.txt was not converted. With
    // story.quobe and story_1.quobe both present, story_2.quobe is the name a further project
    // would have shown up under.
    EXPECT_EQ(1u, m_manager.m_messages.size());
    EXPECT_FALSE(wxFileName::FileExists(File("later.quobe")));
    EXPECT_FALSE(wxFileName::FileExists(File("story_2.quobe")));

    const wxDateTime before = wxFileName(File("story.quobe")).GetModificationTime();
    // The source is changed first, so that the text tells a replaced project from the one saved
    // earlier.
    WriteText(File("story.txt"), "Chapter One\nIt began again.\n");
    m_manager.m_answers = {wxYES};
    ASSERT_TRUE(Convert({"story.txt"}));
    EXPECT_FALSE(wxFileName::FileExists(File("story_2.quobe")));
    qbProject* project = Reopened("story.quobe");
    ASSERT_NE(nullptr, project);
    tsDocumentList sections;
    std::vector<int> depths;
    project->GetBookSections(sections, depths);
    // The source has one chapter line, hence one section.
    ASSERT_EQ(1u, sections.size());
    EXPECT_TRUE(Text(sections[0]).Contains("It began again.")) << Text(sections[0]) << before.FormatISOCombined();
}

// Four files with four outcomes in one run: a kind that is not imported, a file that does not
// exist, a file of a known kind with unusable content, and one that converts. The good one comes
// last, so it is reached only if none of the others stops the run.
TEST_F(QuickConvertRun, FilesOfOtherKindsAndUnreadableFilesAreRefusedAndTheRunGoesOn)
{
    WriteText(File("notes.rtf"), "{\\rtf1 Notes}");
    WriteText(File("broken.docx"), "this is no zip");
    // The extension is one that can be imported, so the failure comes from reading the content and
    // not from the check of the kind.
    WriteText(File("good.md"), "# Good\n\nFine words.\n");
    int converted = 0;
    ASSERT_TRUE(Convert({"notes.rtf", "missing.txt", "broken.docx", "good.md"}, &converted));
    EXPECT_EQ(1, converted);
    // Three files fail but only two messages appear: missing.txt is passed over without one.
    ASSERT_EQ(2u, m_manager.m_messages.size());
    EXPECT_EQ("Sorry, Quobe cannot import RTF files.", m_manager.m_messages[0]);
    // Only the first line is compared; the reason that follows the line break is left open.
    EXPECT_TRUE(m_manager.m_messages[1].StartsWith("Sorry, Quobe could not import " + File("broken.docx") + ".\n"))
        << m_manager.m_messages[1];
    EXPECT_EQ("Quobe", m_manager.m_captions[0]);
    // A failed conversion must not leave an empty or half-made project beside its source.
    EXPECT_FALSE(wxFileName::FileExists(File("notes.quobe")));
    EXPECT_FALSE(wxFileName::FileExists(File("missing.quobe")));
    EXPECT_FALSE(wxFileName::FileExists(File("broken.quobe")));
    // One heading, no page breaks, no chapter lines: the whole document is the one section that
    // splitting at page breaks makes.
    EXPECT_EQ((std::vector<wxString>{"Title Page"}), SectionTitles("good.quobe"));
}

// Unlike a project that merely exists on disk, one that is open brings no question about
// overwriting: the single message is the refusal, and second.txt is not reached.
TEST_F(QuickConvertRun, AProjectOpenUnderThatNameStopsTheRun)
{
    WriteText(File("first.txt"), "First.\n");
    WriteText(File("second.txt"), "Second.\n");
    ASSERT_TRUE(Convert({"first.txt"}));
    // Makes sure of the condition the test depends on, that the first conversion left its project
    // open.
    ASSERT_NE(nullptr, m_manager.FindOpenProject(File("first.quobe")));
    EXPECT_FALSE(Convert({"first.txt", "second.txt"}));
    ASSERT_EQ(1u, m_manager.m_messages.size());
    EXPECT_EQ("Sorry, " + File("first.quobe") + " is currently in use.", m_manager.m_messages[0]);
    EXPECT_FALSE(wxFileName::FileExists(File("second.quobe")));
}

// The cover image becomes the cover design, so the page that only shows it is no section.
TEST_F(QuickConvertRun, AnEpubsCoverIsTheCoverDesignAndItsCoverPageNoSection)
{
    // A small picture of one colour; the test looks only at whether a cover came of it.
    wxImage picture(30, 40);
    picture.SetRGB(wxRect(0, 0, 30, 40), 200, 40, 40);
    WriteText(File("cover.png"), "");
    ASSERT_TRUE(picture.SaveFile(File("cover.png"), wxBITMAP_TYPE_PNG));
    wxFFile png(File("cover.png"), "rb");
    // The picture's bytes go into the archive as a string of explicit length, since PNG data
    // contains zero bytes.
    std::string coverBytes(size_t(png.Length()), '\0');
    png.Read(&coverBytes[0], coverBytes.size());
    png.Close();
    // The smallest book that names its cover both ways: the cover meta entry points to the image
    // item c, and the guide points to the page cover.xhtml. The spine lists that page before
    // one.xhtml, so a reader that ignored the cover would produce two sections.
    WriteText(File("tale.epub"),
              ZipBytes({{"mimetype", "application/epub+zip"},
                        {"META-INF/container.xml",
                         "<container><rootfiles><rootfile full-path=\"OPS/content.opf\"/></rootfiles></container>"},
                        {"OPS/content.opf",
                         "<package version=\"2.0\"><metadata><dc:title>A Tale</dc:title>"
                         "<meta name=\"cover\" content=\"c\"/></metadata><manifest>"
                         "<item id=\"c\" href=\"cover.png\" media-type=\"image/png\"/>"
                         "<item id=\"page\" href=\"cover.xhtml\" media-type=\"application/xhtml+xml\"/>"
                         "<item id=\"one\" href=\"one.xhtml\" media-type=\"application/xhtml+xml\"/></manifest>"
                         "<spine><itemref idref=\"page\"/><itemref idref=\"one\"/></spine>"
                         "<guide><reference type=\"cover\" href=\"cover.xhtml\" title=\"Cover\"/></guide></package>"},
                        {"OPS/cover.png", coverBytes},
                        {"OPS/cover.xhtml", "<html><head><title>Cover</title></head><body><p>Cover page</p>"
                                            "<img src=\"cover.png\" alt=\"\"/></body></html>"},
                        {"OPS/one.xhtml", "<html><head><title>One</title></head><body><h1>One</h1>"
                                          "<p>The tale begins.</p></body></html>"}}));
    ASSERT_TRUE(Convert({"tale.epub"}));
    qbProject* project = Reopened("tale.quobe");
    ASSERT_NE(nullptr, project);
    const cdCoverDesigns& designs = project->GetProjectData().m_coverDesigns;
    // Asserted before GetItem(0) is used below.
    ASSERT_GT(designs.GetCount(), 0u);
    // A design without objects would be a blank cover, so the design must hold something.
    EXPECT_GT(designs.GetItem(0)->GetObjectCount(), 0u);
    EXPECT_EQ("A Tale", project->GetProjectData().m_basicInfo.GetTitle());
    tsDocumentList sections;
    std::vector<int> depths;
    project->GetBookSections(sections, depths);
    std::vector<wxString> titles;
    for (tsDocument* section : sections)
        titles.push_back(section->GetTitle());
    // Of the two pages in the spine only the second is left.
    EXPECT_EQ(std::vector<wxString>{"One"}, titles);
    // Building the project must not write over the book it came from.
    qbBuildConfiguration* configuration = project->GetProjectData().m_configurations.GetItem(0);
    ASSERT_NE(nullptr, configuration);
    // The project and its source share the base name tale, so the suffix is what keeps the built
    // book's name apart from tale.epub.
    EXPECT_EQ("%FILENAME%_Epub", configuration->GetString("Book file name"));
}

// A book without a cover of its own takes the user's "Default Cover" template; a book with one
// keeps it, and a template that is no template is passed over.
TEST_F(QuickConvertRun, ABookWithoutACoverTakesTheUsersDefaultCoverTemplate)
{
    cdCoverDesign design;
    // Deliberately not the name of the template file. The project's design is expected to be
    // called Default Cover, so this name must not come through.
    design.SetName("Shelf");
    cdGraphicObject title("Title", cdOBJECT_TEXT);
    title.m_text = "%TITLE%";
    design.AddObject(title);
    ASSERT_TRUE(wxFileName::Mkdir(File("templates")));
    ASSERT_TRUE(design.SaveTemplate(File("templates/Default Cover.dtempl"), false, nullptr));
    // Points the user's template folder into the test folder. The destructor uninstalls the
    // object, so a failed assertion that leaves the test early does not leave a pointer to a dead
    // local behind.
    struct Templates : qbProjectAppServices
    {
        wxString folder;
        wxString GetUserTemplatesFolder() override { return folder; }
        ~Templates() override { qbProjectAppServices::Install(nullptr); }
    } templates;
    templates.folder = File("templates");
    qbProjectAppServices::Install(&templates);

    WriteText(File("walk.html"), kChapters);
    ASSERT_TRUE(Convert({"walk.html"}));
    qbProject* project = Reopened("walk.quobe");
    ASSERT_NE(nullptr, project);
    const cdCoverDesigns& designs = project->GetProjectData().m_coverDesigns;
    ASSERT_GT(designs.GetCount(), 0u);
    EXPECT_EQ("Default Cover", designs.GetItem(0)->GetName());
    // The one object is the title added above, with its placeholder kept as text and not yet
    // filled in.
    ASSERT_EQ(1u, designs.GetItem(0)->GetObjectCount());
    EXPECT_EQ("%TITLE%", designs.GetItem(0)->GetObject(0)->m_text);
    // The build configuration refers to the cover by name, so the two names have to agree.
    EXPECT_EQ("Default Cover", project->GetProjectData().m_configurations.GetItem(0)->GetString("Cover design"));

    m_manager.CloseAllProjects(true);
    WriteText(File("templates/Default Cover.dtempl"), "not a template");
    // Another file name, so that the second conversion meets no existing project and asks nothing.
    WriteText(File("night.html"), kChapters);
    {
        // Silences wxWidgets log output for this block only, as the broken template may be logged.
        wxLogNull quiet;
        ASSERT_TRUE(Convert({"night.html"}));
    }
    project = Reopened("night.quobe");
    ASSERT_NE(nullptr, project);
    const cdCoverDesigns& none = project->GetProjectData().m_coverDesigns;
    // Either no design or one without objects counts as no cover.
    EXPECT_TRUE(none.GetCount() == 0 || none.GetItem(0)->GetObjectCount() == 0);
}

// Without headings or chapter lines, a document with page breaks is cut at them, and no page break
// is left in the sections.
TEST_F(QuickConvertRun, ADocumentWithPageBreaksIsCutAtThem)
{
    // The breaks belong to the second and third paragraphs, so each of those begins a new section:
    // two breaks, three sections.
    WriteText(File("pages.html"), "<html><body><p>First page words.</p>"
                                  "<p style=\"page-break-before: always\">Second page words.</p>"
                                  "<p style=\"page-break-before: always\">Third page words.</p></body></html>");
    ASSERT_TRUE(Convert({"pages.html"}));
    qbProject* project = Reopened("pages.quobe");
    ASSERT_NE(nullptr, project);
    tsDocumentList sections;
    std::vector<int> depths;
    project->GetBookSections(sections, depths);
    std::vector<wxString> texts;
    for (tsDocument* section : sections) {
        auto* text = wxDynamicCast(section, qbTextSectionScrap);
        wxRichTextBuffer buffer;
        ASSERT_TRUE(text && text->LoadIntoBuffer(buffer, nullptr));
        // Trimmed at the end so the texts can be compared exactly.
        texts.push_back(buffer.GetText().Trim());
        // A break left on a section's first paragraph would give an extra page in the book, so the
        // attribute must be gone as well as the cut made.
        for (wxRichTextObject* child : buffer.GetChildren())
            EXPECT_FALSE(child->GetAttributes().HasPageBreak()) << buffer.GetText();
    }
    EXPECT_EQ((std::vector<wxString>{"First page words.", "Second page words.", "Third page words."}), texts);
}

// Reimport reads the source again with the project's own import settings and replaces the book
// sections; other kinds of document under Content stay. A No, or a source that is gone, changes
// nothing.
TEST_F(QuickConvertRun, ReimportReplacesTheSectionsByTheSourceReadAgain)
{
    WriteText(File("walk.html"), kChapters);
    ASSERT_TRUE(Convert({"walk.html"}));
    qbProject* project = Reopened("walk.quobe", false);
    ASSERT_NE(nullptr, project);
    // Quick Convert saved the splitting method with the project. The reimport below cuts at
    // headings because of it.
    ASSERT_EQ(qbImportSettings::SplitByStyle, project->GetProjectData().m_importSettings.m_splitMethod);
    tsDocument* folder = project->CreateDocumentOfType(wxT("thumbnail-folder-document"));
    ASSERT_NE(nullptr, folder);
    folder->SetTitle("Research");
    // Project first, then parent, then storage: the document has its place in the tree before the
    // storage is told about it.
    folder->SetProject(project);
    project->GetContentFolder()->AddChild(folder, nullptr);
    project->GetStorage()->InitialiseNewDocument(nullptr, project, folder, 0, nullptr);
    project->Save(tsSAVE_NO_PROMPT);
    // Captures the pointer by reference, so after project is assigned again further down the same
    // lambda reads the newly opened project.
    const auto titles = [&project] { return ContentTitles(*project); };
    const std::vector<wxString> before = titles();
    ASSERT_EQ((std::vector<wxString>{"Morning", "Noon", "Night", "Research"}), before);

    // Four headings where there were three, all with new names, so neither the count nor a title
    // can match by chance.
    WriteText(File("walk.html"), "<html><body><h1>Dawn</h1><p>Grey light.</p><h1>Dusk</h1><p>Red sky.</p>"
                                 "<h1>Dark</h1><p>No moon.</p><h1>Day</h1><p>Again.</p></body></html>");
    m_manager.m_messages.clear();
    m_manager.m_answers = {wxNO};
    EXPECT_FALSE(ReimportProject(*project));
    ASSERT_EQ(1u, m_manager.m_messages.size());
    EXPECT_EQ("Reimporting will delete the documents from this project. Continue?", m_manager.m_messages[0]);
    EXPECT_EQ("Reimport Project", m_manager.m_captions[0]);
    EXPECT_EQ(before, titles());

    m_manager.m_answers = {wxYES};
    ASSERT_TRUE(ReimportProject(*project));
    // Research kept its place while the three sections before it went, and the new ones were added
    // at the end.
    EXPECT_EQ((std::vector<wxString>{"Research", "Dawn", "Dusk", "Dark", "Day"}), titles());
    // No Save was called here, so finding the new titles in the file shows that the reimport saved
    // the project. This also closes it, hence the reopening below.
    EXPECT_EQ((std::vector<wxString>{"Dawn", "Dusk", "Dark", "Day"}), SectionTitles("walk.quobe"));

    project = Reopened("walk.quobe", false);
    ASSERT_NE(nullptr, project);
    wxRemoveFile(File("walk.html"));
    m_manager.m_messages.clear();
    m_manager.m_answers = {wxYES};
    EXPECT_FALSE(ReimportProject(*project));
    // First the question, answered Yes, then the failure. The source is found missing before
    // anything is deleted, as the unchanged titles below show.
    ASSERT_EQ(2u, m_manager.m_messages.size());
    EXPECT_TRUE(m_manager.m_messages[1].StartsWith("Sorry, Quobe could not import " + File("walk.html")))
        << m_manager.m_messages[1];
    EXPECT_EQ((std::vector<wxString>{"Research", "Dawn", "Dusk", "Dark", "Day"}), titles());
}

namespace {

// Answers "Advanced undo" as told, everything else with its default.
struct AdvancedUndoSetting : qbProjectAppServices
{
    // Installs itself for as long as it lives. The destructor installs null and not what was there
    // before, so these objects must not be nested.
    explicit AdvancedUndoSetting(bool on) : m_on(on) { qbProjectAppServices::Install(this); }
    ~AdvancedUndoSetting() override { qbProjectAppServices::Install(nullptr); }
    bool GetAdvancedSettingBool(const wxString& name, bool defaultValue) override
    {
        return name == "Advanced undo" ? m_on : defaultValue;
    }
    bool m_on;
};

} // namespace

// With advanced undo a reimport is one step: undo brings the old sections back with their text and
// takes the new ones out, redo makes the reimport again. Without it the history is emptied, as its
// steps name sections that are gone.
TEST_F(QuickConvertRun, ReimportIsOneUndoStepWithAdvancedUndoAndEmptiesTheHistoryWithout)
{
    // On for both passes, so the advanced setting is the only difference between them.
    m_manager.SetUndoableStructureEdits(true);
    for (const bool advanced : {true, false}) {
        SCOPED_TRACE(advanced ? "advanced undo" : "no advanced undo");
        // Declared inside the loop, so it is uninstalled at the end of each pass, also when the
        // pass ends by continue or a failed assertion.
        AdvancedUndoSetting setting(advanced);
        // A name for each pass keeps the second from finding the first one's project and asking
        // about it.
        const wxString name = advanced ? "walk" : "stroll";
        WriteText(File(name + ".html"), kChapters);
        ASSERT_TRUE(Convert({name + ".html"}));
        qbProject* project = Reopened(name + ".quobe", false);
        ASSERT_NE(nullptr, project);
        wxCommandProcessor* history = project->GetCommandProcessor();
        ASSERT_NE(nullptr, history);
        const auto titles = [&project] { return ContentTitles(*project); };
        const std::vector<wxString> before = titles();
        ASSERT_EQ((std::vector<wxString>{"Morning", "Noon", "Night"}), before);

        WriteText(File(name + ".html"), "<html><body><h1>Dawn</h1><p>Grey light.</p><h1>Dusk</h1><p>Red sky.</p>"
                                     "<h1>Dark</h1><p>No moon.</p></body></html>");
        m_manager.m_answers = {wxYES};
        ASSERT_TRUE(ReimportProject(*project));
        const std::vector<wxString> after{"Dawn", "Dusk", "Dark"};
        ASSERT_EQ(after, titles());
        if (!advanced) {
            EXPECT_FALSE(history->CanUndo());
            // The rest of the loop needs a step to undo. The project stays open, and the fixture's
            // destructor closes it.
            continue;
        }
        ASSERT_TRUE(history->CanUndo());
        // The menu label has the form "&Undo Reimport Project", a tab and the shortcut. Cutting at
        // the tab and after the first space leaves the name of the step.
        EXPECT_EQ("Reimport Project", history->GetUndoMenuLabel().BeforeFirst('\t').AfterFirst(' '));
        ASSERT_TRUE(history->Undo());
        EXPECT_EQ(before, titles());
        // Titles alone could come back with empty sections, so the text of the first one is loaded
        // too.
        auto* first = wxDynamicCast(project->GetContentFolder()->GetChildren()[0], tsRichTextDocument);
        ASSERT_NE(nullptr, first);
        wxRichTextBuffer buffer;
        ASSERT_TRUE(first->LoadIntoBuffer(buffer, nullptr));
        EXPECT_TRUE(buffer.GetText().Contains("We left at dawn.")) << buffer.GetText();
        ASSERT_TRUE(history->Redo());
        EXPECT_EQ(after, titles());
        // Saved after the redo, to show that sections put back by it are written to the file like
        // new ones.
        project->Save(tsSAVE_NO_PROMPT);
        EXPECT_EQ(after, SectionTitles(name + ".quobe"));
        m_manager.CloseAllProjects(true);
    }
}

// A help project becomes a project of its topics, titled and ordered as its contents list them; one
// that is refused leaves no project file behind, and the run goes on.
TEST_F(QuickConvertRun, AHelpProjectBecomesAProjectOfItsTopicsAndARefusedOneLeavesNone)
{
    // The project file names its contents file and lists two topics; the contents file written
    // below gives them their titles and order.
    WriteText(File("guide.hhp"), "[OPTIONS]\r\nContents file=guide.hhc\r\nTitle=Guide\r\n\r\n[FILES]\r\n"
                                 "intro.htm\r\nmore.htm\r\n");
    // Builds one contents entry, a sitemap object with the title to show and the page it leads to.
    const auto entry = [](const std::string& name, const std::string& local) {
        return "<LI> <OBJECT type=\"text/sitemap\">\n\t<param name=\"Name\" value=\"" + name +
               "\">\n\t<param name=\"Local\" value=\"" + local + "\">\n\t</OBJECT>\n";
    };
    WriteText(File("guide.hhc"), "<HTML><BODY>\n<UL>\n" + entry("Welcome", "intro.htm") +
                                     entry("Going Further", "more.htm") + "</UL>\n</BODY></HTML>\n");
    // The page's own title differs from the entry's, so the section titles show which of the two
    // was used.
    WriteText(File("intro.htm"), "<html><head><title>intro</title></head><body><p>Start here.</p></body></html>");
    WriteText(File("more.htm"), "<html><head><title>more</title></head><body><p>Then go on.</p></body></html>");
    // Has no [FILES] section and comes first in the run, so the two good files are reached only if
    // its refusal does not stop the run.
    WriteText(File("nofiles.hhp"), "[OPTIONS]\nContents file=c.hhc\n");
    WriteText(File("walk.html"), kChapters);

    int converted = 0;
    ASSERT_TRUE(Convert({"nofiles.hhp", "guide.hhp", "walk.html"}, &converted));
    EXPECT_EQ(2, converted);
    ASSERT_EQ(1u, m_manager.m_messages.size()) << m_manager.m_messages.front();
    EXPECT_TRUE(m_manager.m_messages[0].StartsWith("Sorry, Quobe could not import " + File("nofiles.hhp")))
        << m_manager.m_messages[0];
    EXPECT_TRUE(m_manager.m_messages[0].Contains("could not find the [FILES] section.")) << m_manager.m_messages[0];
    EXPECT_FALSE(wxFileName::FileExists(File("nofiles.quobe")));
    EXPECT_EQ((std::vector<wxString>{"Welcome", "Going Further"}), SectionTitles("guide.quobe"));
    EXPECT_EQ((std::vector<wxString>{"Morning", "Noon", "Night"}), SectionTitles("walk.quobe"));
}
