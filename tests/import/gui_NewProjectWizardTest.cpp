// The New Project wizard's answers become a saved project: from nothing, a template, a Word document
// made by Pandoc, a folder of text files; what cannot be used is said on the error log page and
// leaves nothing behind.

#include "AnsweringManager.h"
#include "HTMLReaderFixture.h"
#include "ImportTestFiles.h"
#include "ProducerRun.h"

#include "documents/TextDocumentTypes.h"
#include "documents/qbTextSectionScrap.h"
#include "documents/qbFixedLayoutDocument.h"
#include "project/qbFixedLayoutDocumentData.h"
#include "richtextutils/wxRichTextPageSizeDialog.h"
#include "richtextutils/wxRichTextPageSizeManager.h"
#include "foundation/PathUtils.h"
#include "framework/tsModule.h"
#include "framework/tsProjectManager.h"
#include "framework/tsProjectSQLStorage.h"
#include "framework/tsProjectTemplate.h"
#include "import/NewProjectWizardData.h"
#include "import/qbNewProjectWizard.h"
#include "import/qbNewProjectImportOptionsDialog.h"
#include "import/qbProjectImportOptionsDialog.h"
#include "import/qbTemplateBrowserDialog.h"
#include "project/ProjectAppServices.h"
#include "project/ProjectDocumentTypes.h"
#include "project/cdCoverDesign.h"
#include "project/cdDesignThumbnailDialog.h"
#include "project/wxKeywordProvider.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbModule.h"
#include "project/qbProject.h"
#include "richtextutils/ContainerText.h"
#include "richtextutils/wxStyleSheetDatabase.h"
#include "richtextutils/wxEncodingEnumeratorModule.h"
#include "support/TestSupport.h"
#include "ui/wxMessageDialogEx.h"
#include "ui/wxUICustomization.h"

#include <gtest/gtest.h>
#include <wx/checklst.h>
#include <wx/choice.h>
#include <wx/cmdproc.h>
#include <wx/combobox.h>
#include <wx/button.h>
#include <wx/datetime.h>
#include <wx/dir.h>
#include <wx/fileconf.h>
#include <wx/fontmap.h>
#include <wx/spinctrl.h>
#include <wx/radiobut.h>
#include <wx/html/htmlwin.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/statbmp.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/radiobox.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/stattext.h>
#include <wx/sstream.h>
#include <wx/textctrl.h>

#include <deque>
#include <map>
#include <memory>

using namespace quobe::test;

namespace {

// Fixture for tests that make projects from a wizard record. It keeps a temporary folder with "in"
// for sources and "books" for projects. A typical test calls Answer, then
// CreateProjectFromWizardData, then Reopened, and reads the result with Texts or SectionTitles, so
// what it checks has been through the project file and not just through memory. The manager, with
// its queued answers and recorded messages, comes from the base class.
class NewProjectWizardTest : public AnsweringManagerTest
{
protected:
    NewProjectWizardTest()
    {
        // Both folders have to exist before a test body runs: sources are written straight into
        // "in", and "books" is the project folder that Answer puts into the record.
        wxFileName::Mkdir(File("in"));
        wxFileName::Mkdir(File("books"));
        // Image handlers are global in wxWidgets, so one is added only when none is there yet;
        // wxImage then owns it and deletes it at its own clean-up.
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
            wxImage::AddHandler(new wxPNGHandler);
    }

    // Before the folder goes.
    ~NewProjectWizardTest() override { m_manager.CloseAllProjects(true); }

    wxString File(const wxString& name) { return m_folder.File(name); }

    // The answers of a user who typed a title, an author and a language and named the file.
    void Answer(qbNewProjectWizardData& data, const wxString& name, const wxString& title, const wxString& author,
                const wxString& language)
    {
        // Seeding comes first because it fills the record with defaults, the folder and the author
        // among them, and the typed answers are then written over those. The other way round, the
        // result would depend on which fields seeding leaves alone.
        SeedNewProjectWizardData(data, File("books"), "Seeded Name");
        data.m_settings.m_quiet = false;
        data.m_settings.m_projectFileName = name;
        ebBasicInfo& info = data.m_settings.m_data.m_basicInfo;
        info.SetTitle(title);
        // An empty author keeps the seeded one. Title and language are treated differently: they
        // are written even when empty, which the tests use to blank them.
        if (!author.empty())
            info.SetAuthor(author);
        info.SetLanguage(language);
    }

    // The saved project as another opening of its file finds it.
    qbProject* Reopened(const wxString& name)
    {
        // Closing first means that OpenProject has to read the file again and cannot hand back the
        // project still in memory. Pointers to projects, sections or styles taken before this call
        // are not to be used after it.
        m_manager.CloseAllProjects(true);
        auto* project = wxDynamicCast(m_manager.OpenProject(File("books/" + name + ".quobe"), false, true), qbProject);
        if (project)
            project->EnsureRootFolders();
        // Null stands both for a file that could not be opened and for a project of another class,
        // since wxDynamicCast passes null through. Callers assert on the result before they use
        // it.
        return project;
    }

    // Returns one text for each book section, in book order. A section that is not a
    // qbTextSectionScrap, or whose content cannot be loaded, gives an empty string and is not
    // skipped, so an index here means the same section as in Sections and SectionTitles.
    static std::vector<wxString> Texts(qbProject& project)
    {
        tsDocumentList sections;
        std::vector<int> depths;
        project.GetBookSections(sections, depths);
        std::vector<wxString> texts;
        for (tsDocument* document : sections) {
            auto* section = wxDynamicCast(document, qbTextSectionScrap);
            // A new buffer for each section keeps the text of one out of the next.
            wxRichTextBuffer buffer;
            texts.push_back(section && section->LoadIntoBuffer(buffer, nullptr) ? buffer.GetText() : wxString());
        }
        return texts;
    }

    // Copies the project's list into a vector that tests can index. Only the pointers are copied:
    // the documents remain the project's and must not be deleted by the caller or used once the
    // project is closed.
    static std::vector<tsDocument*> Sections(qbProject& project)
    {
        tsDocumentList sections;
        std::vector<int> depths;
        project.GetBookSections(sections, depths);
        return std::vector<tsDocument*>(sections.begin(), sections.end());
    }

    // Gives the titles in book order as a plain vector, so that one comparison checks their
    // number, order and wording together.
    static std::vector<wxString> SectionTitles(qbProject& project)
    {
        std::vector<wxString> titles;
        for (tsDocument* section : Sections(project))
            titles.push_back(section->GetTitle());
        return titles;
    }

    // Puts a newline after each text. A phrase searched for in the result therefore cannot be
    // matched by the end of one section running into the start of the next.
    static wxString Joined(const std::vector<wxString>& texts)
    {
        wxString all;
        for (const wxString& text : texts)
            all << text << "\n";
        return all;
    }

    ReaderTemplates m_templates;
    TempDir m_folder;
};

} // namespace

// Runs the whole way from answers to saved file once for each row. The rows vary the language, the
// fixed-layout switch, the cover and the missing author, while the checks at the end are the same,
// so a setting that disturbs another one shows up.
TEST_F(NewProjectWizardTest, TheAnswersBecomeTheProjectsDetailsLayoutAndCover)
{
    // A picture of one colour is enough, as the test looks at whether a cover design exists and is
    // named, not at its pixels. The "covered" row is the one that uses it.
    wxImage picture(40, 60);
    picture.SetRGB(wxRect(0, 0, 40, 60), 200, 30, 30);
    ASSERT_TRUE(picture.SaveFile(File("in/cover.png"), wxBITMAP_TYPE_PNG));
    struct Case
    {
        const char* name;
        const char* title;
        const char* author;
        const char* language;
        bool fixedLayout;
        bool cover;
        const char* expectedAuthor;
        const char* expectedLanguage;
    };
    // The last two columns are what the file must hold afterwards. They repeat the typed values
    // except in "unsigned", where author and language are empty and the seeding defaults "Seeded
    // Name" and "en" are expected.
    const Case cases[] = {
        {"plain", "The Quiet Shore", "Ann Reed", "en", false, false, "Ann Reed", "en"},
        {"french", "Le Jardin", "Luc Bas", "fr", false, false, "Luc Bas", "fr"},
        {"fixed", "Picture Days", "Ann Reed", "en", true, false, "Ann Reed", "en"},
        {"covered", "With A Cover", "Ann Reed", "de", false, true, "Ann Reed", "de"},
        {"unsigned", "Nobody Wrote", "", "", false, false, "Seeded Name", "en"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qbNewProjectWizardData data;
        Answer(data, c.name, c.title, c.author, c.language);
        // Answer has just written the empty language over the seeded one, so seeding runs a second
        // time to fill it. The title and the file name that Answer set have to survive this,
        // because the checks below look for them.
        if (wxString(c.language).empty())
            SeedNewProjectWizardData(data, File("books"), "Seeded Name");
        data.m_settings.m_data.m_fixedLayoutSettings.m_fixedLayout = c.fixedLayout;
        if (c.cover)
            data.m_coverImage = File("in/cover.png");
        // A null result has its reason in the import log, so the log is printed with the failure.
        ASSERT_NE(nullptr, CreateProjectFromWizardData(data)) << data.m_settings.m_data.m_importLog;
        qbProject* project = Reopened(c.name);
        ASSERT_NE(nullptr, project);
        const qbQuobeProjectData& made = project->GetProjectData();
        EXPECT_EQ(c.title, made.m_basicInfo.GetTitle());
        EXPECT_EQ(c.expectedAuthor, made.m_basicInfo.GetAuthor());
        EXPECT_EQ(c.expectedLanguage, made.m_basicInfo.GetLanguage());
        // The default date is the year alone, four digits, and not a full date.
        EXPECT_EQ(wxDateTime::Now().Format("%Y"), made.m_basicInfo.GetDate());
        EXPECT_EQ(c.fixedLayout, made.m_fixedLayoutSettings.m_fixedLayout);
        EXPECT_GE(made.m_configurations.GetCount(), 1);
        // Texts has one entry per section whatever its kind, so this count holds for the
        // fixed-layout row too, where the entry may be an empty string.
        EXPECT_EQ(1u, Texts(*project).size()) << "an empty book has one section to write in";
        if (c.cover) {
            ASSERT_GE(made.m_coverDesigns.GetCount(), 1u);
            EXPECT_GT(made.m_coverDesigns.GetItem(0)->GetObjectCount(), 0u);
            // A configuration refers to its cover by name and not by position. If the two names
            // differed, the design would be in the project but no book would be made with it.
            EXPECT_EQ(made.m_coverDesigns.GetItem(0)->GetName(),
                      made.m_configurations.GetItem(0)->GetString("Cover design"));
        }
    }
}

// The template is made by the wizard itself from a text file and then moved to "in", so the test
// needs no prepared project file. The second project is typed with another title and author than
// the template's, which is how the checks tell whose details won.
TEST_F(NewProjectWizardTest, ATemplateGivesItsSectionsAndKeepsTheTypedDetails)
{
    // A template is any project: this one has a section of its own and a configuration.
    qbNewProjectWizardData source;
    Answer(source, "source", "Template Book", "Maker", "en");
    WriteText(File("in/page.txt"), "Words of the template.\n");
    source.m_startChoice = qbNewProjectWizardData::FromDocument;
    source.m_importDocument = File("in/page.txt");
    ASSERT_NE(nullptr, CreateProjectFromWizardData(source)) << source.m_settings.m_data.m_importLog;
    // The project is closed before its file is moved, so that nothing still holds or rewrites the
    // old path.
    m_manager.CloseAllProjects(true);
    ASSERT_TRUE(wxRenameFile(File("books/source.quobe"), File("in/Novel.quobe")));
    // The folder "none" was never made, and "in" also holds page.txt. A single result therefore
    // shows two things: a folder that does not exist adds nothing, and files that are no projects
    // are left out.
    const wxArrayString templates = ListProjectTemplates(File("in"), File("none"));
    ASSERT_EQ(1u, templates.size());
    EXPECT_EQ(File("in/Novel.quobe"), templates[0]);

    qbNewProjectWizardData data;
    Answer(data, "from template", "My Novel", "Ann Reed", "en");
    // The start choice stays as seeded here; naming the template is enough to bring its sections
    // in.
    data.m_projectTemplate = File("in/Novel.quobe");
    ASSERT_NE(nullptr, CreateProjectFromWizardData(data)) << data.m_settings.m_data.m_importLog;
    qbProject* project = Reopened("from template");
    ASSERT_NE(nullptr, project);
    EXPECT_EQ("My Novel", project->GetProjectData().m_basicInfo.GetTitle());
    EXPECT_EQ("Ann Reed", project->GetProjectData().m_basicInfo.GetAuthor());
    // The sentence was in the text file from which the template was made, so finding it means that
    // the content came over and not just the settings.
    EXPECT_TRUE(Joined(Texts(*project)).Contains("Words of the template.")) << Joined(Texts(*project));
    EXPECT_TRUE(wxFileName::FileExists(File("in/Novel.quobe"))) << "the template itself stays";
}

// Word and OpenDocument texts alike, both made by Pandoc from one source.
TEST_F(NewProjectWizardTest, AWordOrOpenDocumentTextMadeByPandocBecomesTheBooksSections)
{
    // Pandoc is an outside program, so where it is absent the test is skipped and does not fail.
    if (FindFileInPath("pandoc").empty())
        GTEST_SKIP() << "pandoc is not installed";
    WriteText(File("in/story.md"), "# Arrival\n\nShe came late.\n\n# Departure\n\nHe left early.\n");
    for (const char* kind : {"docx", "odt"}) {
        SCOPED_TRACE(kind);
        // The kind is part of the name, so the two rounds share neither the document nor the
        // project file: "docx" gives story-docx.docx and a project called story-docx.
        const wxString name = wxString("story-") + kind;
        const wxString document = File("in/" + name + "." + kind);
        std::string said;
        // The arguments are paths relative to the temporary folder, which is passed along for that
        // reason, while the file to be produced is given by its full path. What the program
        // printed is collected in said and shown when the run fails.
        ASSERT_TRUE(Produce(FindFileInPath("pandoc").ToStdString(),
                            {"in/story.md", "-o", ("in/" + name + "." + kind).ToStdString()}, m_folder.Path(),
                            document, said))
            << said;
        qbNewProjectWizardData data;
        // The title is left empty on purpose. The later check still expects one, so it has to be
        // filled in while the document is read or the project is made.
        Answer(data, name, "", "Ann Reed", "en");
        data.m_startChoice = qbNewProjectWizardData::FromDocument;
        data.m_importDocument = document;
        // Reading is asked for as a step of its own, so a document that cannot be read is told
        // apart from a project that cannot be made.
        ASSERT_TRUE(ReadWizardDocument(data)) << data.m_settings.m_data.m_importLog;
        ASSERT_NE(nullptr, CreateProjectFromWizardData(data));
        qbProject* project = Reopened(name);
        ASSERT_NE(nullptr, project);
        EXPECT_EQ("Ann Reed", project->GetProjectData().m_basicInfo.GetAuthor());
        EXPECT_FALSE(project->GetProjectData().m_basicInfo.GetTitle().empty());
        const wxString all = Joined(Texts(*project));
        EXPECT_TRUE(all.Contains("She came late.")) << all;
        EXPECT_TRUE(all.Contains("He left early.")) << all;
    }
}

// Three files go into the folder and two sections come out. The checks on the text of each
// section, and not just on their number, are what prove the order.
TEST_F(NewProjectWizardTest, AFolderOfTextFilesBecomesOneSectionAFileInNameOrder)
{
    wxFileName::Mkdir(File("in/chapters"));
    // The second chapter is written first, so an order taken from the time of creation, instead of
    // from the names, would fail the checks below.
    WriteText(File("in/chapters/02 second.txt"), "The second chapter.\n");
    WriteText(File("in/chapters/01 first.txt"), "The first chapter.\n");
    // This one is there to be passed over: the listing must count two files out of three.
    WriteText(File("in/chapters/notes.doc"), "not a text file");
    qbNewProjectWizardData data;
    Answer(data, "chapters", "Two Chapters", "Ann Reed", "en");
    data.m_startChoice = qbNewProjectWizardData::FromFolder;
    data.m_importFolder = File("in/chapters");
    ASSERT_EQ(2u, ListWizardFolderFiles(data).size());
    ASSERT_NE(nullptr, CreateProjectFromWizardData(data)) << data.m_settings.m_data.m_importLog;
    qbProject* project = Reopened("chapters");
    ASSERT_NE(nullptr, project);
    const std::vector<wxString> texts = Texts(*project);
    ASSERT_EQ(2u, texts.size()) << Joined(texts);
    EXPECT_TRUE(texts[0].Contains("The first chapter.")) << texts[0];
    EXPECT_TRUE(texts[1].Contains("The second chapter.")) << texts[1];
    EXPECT_EQ("Two Chapters", project->GetProjectData().m_basicInfo.GetTitle());
}

// Each bad answer gives one reason and writes no project file.
TEST_F(NewProjectWizardTest, BadAnswersAreRefusedAndLeaveNothingBehind)
{
    WriteText(File("in/broken.docx"), "this is no zip package");
    wxFileName::Mkdir(File("locked"));
    // Read and execute without write lets the folder be entered and listed, but no file can be
    // made in it.
    wxFileName(File("locked")).SetPermissions(wxPOSIX_USER_READ | wxPOSIX_USER_EXECUTE);
    struct Case
    {
        const char* name;
        const char* fileName;
        const char* folder;
        int start;
        const char* source;
        const char* templateFile;
        const char* reason;
    };
    // The start column holds the start choice as a number. Rows with 1 go on to fill the import
    // document, rows with 0 the import folder, and rows with 2 neither. The last column is a
    // fragment that the reason must contain, which leaves the rest of its wording free.
    const Case cases[] = {
        {"a name that is no file name", "a/b", "books", 2, "", "", "cannot be the name of a project file"},
        {"an empty name", "", "books", 2, "", "", "cannot be the name of a project file"},
        {"a folder that cannot be written", "book", "locked", 2, "", "", "cannot be written to"},
        {"a missing template", "book", "books", 2, "", "in/none.quobe", "could not be found"},
        {"a missing document", "book", "books", 1, "in/none.docx", "", "could not be opened"},
        {"a damaged document", "book", "books", 1, "in/broken.docx", "", "broken.docx"},
        {"a missing folder", "book", "books", 0, "in/nowhere", "", "could not be found"},
    };
    // Root can write to the folder whatever its permissions say. The real ability is therefore
    // measured once, and the "locked" row is left out where the failure cannot be brought about.
    const bool rootIgnoresPermissions = wxFileName::IsDirWritable(File("locked"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (wxString(c.folder) == "locked" && rootIgnoresPermissions)
            continue;
        // Each row gets a record of its own, so a reason found in the import log belongs to this
        // row and not to an earlier one.
        qbNewProjectWizardData data;
        Answer(data, c.fileName, "Title", "Ann Reed", "en");
        data.m_settings.m_projectFolder = File(c.folder);
        data.m_startChoice = c.start;
        if (c.start == qbNewProjectWizardData::FromDocument)
            data.m_importDocument = File(c.source);
        if (c.start == qbNewProjectWizardData::FromFolder)
            data.m_importFolder = File(c.source);
        // Tests the first character: an empty string leaves the record without a template, which
        // is different from naming a template that does not exist.
        if (*c.templateFile)
            data.m_projectTemplate = File(c.templateFile);
        EXPECT_EQ(nullptr, CreateProjectFromWizardData(data));
        EXPECT_TRUE(data.m_settings.m_data.m_importLog.Contains(c.reason)) << data.m_settings.m_data.m_importLog;
        EXPECT_TRUE(data.m_settings.m_data.m_importLog.StartsWith("Sorry")) << data.m_settings.m_data.m_importLog;
        EXPECT_FALSE(wxFileName::FileExists(File(wxString(c.folder) + "/book.quobe")));
    }
    // Write permission is given back before the rest of the test and the removal of the temporary
    // folder.
    wxFileName(File("locked")).SetPermissions(wxPOSIX_USER_READ | wxPOSIX_USER_WRITE | wxPOSIX_USER_EXECUTE);

    // An existing project is replaced only when the user says so.
    qbNewProjectWizardData first;
    Answer(first, "twice", "First", "Ann Reed", "en");
    ASSERT_NE(nullptr, CreateProjectFromWizardData(first));
    // With the first project closed, it is the file on disk that stands in the way of the second
    // one, and not an open document.
    m_manager.CloseAllProjects(true);
    qbNewProjectWizardData second;
    Answer(second, "twice", "Second", "Ann Reed", "en");
    // The queued wxNO is the user's reply to the overwrite question. The checks that follow cover
    // the whole chain: the question was asked, no project came back, and the file still has the
    // title "First".
    m_manager.m_answers = {wxNO};
    EXPECT_EQ(nullptr, CreateProjectFromWizardData(second));
    ASSERT_FALSE(m_manager.m_messages.empty());
    EXPECT_TRUE(m_manager.m_messages.back().StartsWith("Overwrite file")) << m_manager.m_messages.back();
    qbProject* kept = Reopened("twice");
    ASSERT_NE(nullptr, kept);
    EXPECT_EQ("First", kept->GetProjectData().m_basicInfo.GetTitle());
}

// The wizard's pages: Next from the locations page with a document that cannot be read shows its
// reason on the error log page, and the log page goes no further.
TEST_F(NewProjectWizardTest, TheErrorLogPageShowsWhyADocumentCouldNotBeImported)
{
    WriteText(File("in/broken.docx"), "this is no zip package");
    // The wizard is a wxWidgets window, so it is made with new and ended with Destroy instead of
    // delete. It is never run modally. The tests therefore do what a running wizard would do: they
    // call the transfer methods of a page and send it the page events themselves.
    auto* wizard = new qbNewProjectWizard;
    SeedNewProjectWizardData(wizard->GetWizardData(), File("books"), "Seeded Name");
    ASSERT_TRUE(wizard->Create(nullptr, 11000, "New Project"));
    EXPECT_EQ(wizard, qbNewProjectWizard::GetCurrent());
    wizard->GetInitialPage()->TransferDataToWindow();
    // ChangeValue sets the text without sending a text event, so nothing reacts until the page is
    // read. Reading it back then derives the project file name from the title, which the check
    // below looks for.
    wizard->GetInitialPage()->GetTitleCtrl()->ChangeValue("Broken Book");
    ASSERT_TRUE(wizard->GetInitialPage()->TransferDataFromWindow());
    EXPECT_EQ("Broken Book", wizard->GetWizardData().m_settings.m_projectFileName);

    qbLocationsWizardPage* locations = wizard->GetLocationsPage();
    locations->TransferDataToWindow();
    EXPECT_EQ(File("books"), locations->GetFolderCtrl()->GetValue());
    // GetNext is worked out from the choices made so far and is not a fixed link. It gives the
    // layout page here and has to give the error log page further down, once the document has
    // failed to be read.
    EXPECT_EQ(wizard->GetLayoutPage(), locations->GetNext()) << "an empty book chooses its layout";
    locations->ChooseImport(File("in/broken.docx"));
    ASSERT_TRUE(locations->TransferDataFromWindow());
    // The true says that the user goes forward. While this event is handled the document is read,
    // so GetNext can be asked for the error log page only afterwards. The move itself stays
    // allowed, since the reason is shown on the next page and not in place.
    wxWizardEvent changing(wxEVT_SCROLLING_WIZARD_BEFORE_CHANGE, wizard->GetId(), true, locations);
    locations->GetEventHandler()->ProcessEvent(changing);
    EXPECT_TRUE(changing.IsAllowed());
    ASSERT_EQ(wizard->GetErrorLogPage(), locations->GetNext());
    wizard->GetErrorLogPage()->TransferDataToWindow();
    const wxString shown = wizard->GetErrorLogPage()->GetLogCtrl()->GetValue();
    EXPECT_TRUE(shown.StartsWith("Sorry")) << shown;
    EXPECT_TRUE(shown.Contains("broken.docx")) << shown;
    // Going forward from the log page must be vetoed, because there is no imported document to go
    // on with.
    wxWizardEvent onwards(wxEVT_WIZARD_PAGE_CHANGING, wizard->GetId(), true, wizard->GetErrorLogPage());
    wizard->GetErrorLogPage()->GetEventHandler()->ProcessEvent(onwards);
    EXPECT_FALSE(onwards.IsAllowed());
    EXPECT_FALSE(m_manager.m_messages.empty());

    wizard->Destroy();
    // The wizard has to stop being the current one as soon as Destroy returns; no event loop has
    // run in between that could have done it later.
    EXPECT_EQ(nullptr, qbNewProjectWizard::GetCurrent());
}

// A folder to start from leads through the page that says which of its files come in: the boxes
// show the record's choices, and what is ticked on leaving is what the folder listing takes.
TEST_F(NewProjectWizardTest, TheFolderPageChoosesWhichFilesOfTheFolderComeIn)
{
    // The full flag makes the parent "mixed" along with "deeper", so the files below can be
    // written at once.
    wxFileName::Mkdir(File("in/mixed/deeper"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    WriteText(File("in/mixed/a.txt"), "Text.\n");
    WriteText(File("in/mixed/b.html"), "<html><body><p>Page.</p></body></html>");
    WriteText(File("in/mixed/c.md"), "# Notes\n");
    WriteText(File("in/mixed/deeper/d.txt"), "Deeper.\n");
    auto* wizard = new qbNewProjectWizard;
    SeedNewProjectWizardData(wizard->GetWizardData(), File("books"), "Seeded Name");
    ASSERT_TRUE(wizard->Create(nullptr, 11000, "New Project"));
    qbLocationsWizardPage* locations = wizard->GetLocationsPage();
    locations->TransferDataToWindow();
    // ChooseImport takes a folder as well as a file. A folder leads to the page for choosing
    // files, where a single document would lead to one of the single-file pages or to the error
    // log.
    locations->ChooseImport(File("in/mixed"));
    ASSERT_TRUE(locations->TransferDataFromWindow());
    qbImportWizardPage* page = wizard->GetImportPage();
    ASSERT_EQ(page, locations->GetNext());
    // Each link is checked in both directions, because Back asks GetPrev, and that has to retrace
    // the route GetNext took for a folder start.
    EXPECT_EQ(locations, page->GetPrev());
    EXPECT_EQ(wizard->GetContentPage(), page->GetNext());
    EXPECT_EQ(page, wizard->GetContentPage()->GetPrev());
    EXPECT_EQ(wizard->GetCoverPage(), wizard->GetContentPage()->GetNext());
    EXPECT_EQ(wizard->GetContentPage(), wizard->GetCoverPage()->GetPrev());

    page->TransferDataToWindow();
    EXPECT_TRUE(page->GetTextFilesCtrl()->GetValue());
    EXPECT_TRUE(page->GetHTMLFilesCtrl()->GetValue());
    EXPECT_TRUE(page->GetMarkdownFilesCtrl()->GetValue());
    EXPECT_FALSE(page->GetSubfoldersCtrl()->GetValue());
    // By default a.txt, b.html and c.md are taken, which makes three. The file d.txt is of a
    // wanted kind, but lies in "deeper", and subfolders are not searched yet.
    EXPECT_EQ(3u, ListWizardFolderFiles(wizard->GetWizardData()).size());

    page->GetHTMLFilesCtrl()->SetValue(false);
    page->GetMarkdownFilesCtrl()->SetValue(false);
    page->GetSubfoldersCtrl()->SetValue(true);
    // The ticks reach the record only when the page is read back, so the folder is listed after
    // this call. Without HTML and Markdown, but with subfolders, a.txt and deeper/d.txt remain.
    ASSERT_TRUE(page->TransferDataFromWindow());
    const wxArrayString files = ListWizardFolderFiles(wizard->GetWizardData());
    ASSERT_EQ(2u, files.size());
    EXPECT_EQ(File("in/mixed/a.txt"), files[0]);
    EXPECT_EQ(File("in/mixed/deeper/d.txt"), files[1]);
    wizard->Destroy();
}

namespace {

// A project to start from, with something of its own in each component the cases look at.
class TemplateComponentsTest : public NewProjectWizardTest
{
protected:
    // Makes a project in "books" and leaves marks in it that the tests can look for: a description
    // and a publisher, the configuration "Print Edition", the paragraph style "Verse" and one
    // sentence of text. Then it saves and closes the project and moves the file to "in". It uses
    // ASSERT, which only leaves this method, so callers wrap the call in ASSERT_NO_FATAL_FAILURE
    // to stop as well.
    void MakeTemplate(const wxString& name, bool withCover)
    {
        qbNewProjectWizardData source;
        Answer(source, name, "Template Book", "Maker", "en");
        WriteText(File("in/page.txt"), "Words of the template.\n");
        source.m_startChoice = qbNewProjectWizardData::FromDocument;
        source.m_importDocument = File("in/page.txt");
        if (withCover) {
            wxImage picture(30, 45);
            picture.SetRGB(wxRect(0, 0, 30, 45), 20, 40, 200);
            ASSERT_TRUE(picture.SaveFile(File("in/cover.png"), wxBITMAP_TYPE_PNG));
            source.m_coverImage = File("in/cover.png");
        }
        // The project returned is still open, so the marks are added to it directly and a second
        // save writes them.
        qbProject* project = CreateProjectFromWizardData(source);
        ASSERT_NE(nullptr, project) << source.m_settings.m_data.m_importLog;
        qbQuobeProjectData& data = project->GetProjectData();
        data.m_basicInfo.SetDescription("A template description.");
        data.m_basicInfo.SetPublisher("Template Press");
        qbBuildConfiguration print;
        print.SetName("Print Edition");
        data.m_configurations.AddConfiguration(print);
        ASSERT_GT(data.m_styleSheets.GetCount(), 0u);
        // The sheet takes over the new definition and deletes it later, so it must not be freed
        // here.
        data.m_styleSheets.GetSheet(0)->AddParagraphStyle(new wxRichTextParagraphStyleDefinition("Verse"));
        // The changes above went straight into the project's data, so the project is marked as
        // modified before Save is called.
        project->SetModified(true);
        ASSERT_TRUE(project->Save(tsSAVE_NO_PROMPT));
        m_manager.CloseAllProjects(true);
        // Moving the file leaves its name free in "books" for the projects that the tests make
        // there.
        ASSERT_TRUE(wxRenameFile(File("books/" + name + ".quobe"), File("in/" + name + ".quobe")));
    }
};

} // namespace

// What a project made from a template or another project takes from it is what the user chose, one
// component at a time: the template's replaces the new project's own, the new project's is kept,
// or, for the book's details, the two are merged with what the user typed winning.
TEST_F(TemplateComponentsTest, EachComponentIsReplacedKeptOrMergedAsChosen)
{
    // The template is made once and used by all the rows. That is sound because making a project
    // from it must not change it, and the last check looks whether the file is still there.
    ASSERT_NO_FATAL_FAILURE(MakeTemplate("Novel", false));
    struct Case
    {
        const char* name;
        int metadata;
        int configurations;
        int styles;
        int content;
        bool description;
        bool printEdition;
        bool verse;
        bool words;
    };
    // The four numbers are the choices for details, configurations, styles and content: 0 takes
    // the template's, 1 keeps the new project's own, 2 merges. The four flags say which of the
    // template's marks must then be found. In "details kept", for example, the first number is 1,
    // so the description is missing while the edition, the style and the words are there.
    const Case cases[] = {
        {"everything replaced", 0, 0, 0, 0, true, true, true, true},
        {"details merged", 2, 0, 0, 0, true, true, true, true},
        {"details kept", 1, 0, 0, 0, false, true, true, true},
        {"configurations kept", 2, 1, 0, 0, true, false, true, true},
        {"styles kept", 2, 0, 1, 0, true, true, false, true},
        {"content kept", 2, 0, 0, 1, true, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qbNewProjectWizardData data;
        Answer(data, c.name, "My Novel", "Ann Reed", "fr");
        data.m_projectTemplate = File("in/Novel.quobe");
        data.m_templateComponents.m_metadata = c.metadata;
        data.m_templateComponents.m_configurations = c.configurations;
        data.m_templateComponents.m_styles = c.styles;
        data.m_templateComponents.m_content = c.content;
        ASSERT_NE(nullptr, CreateProjectFromWizardData(data)) << data.m_settings.m_data.m_importLog;
        qbProject* project = Reopened(c.name);
        ASSERT_NE(nullptr, project);
        const qbQuobeProjectData& made = project->GetProjectData();
        // Title, author and language are compared with the typed values in the rows with 0 as
        // well. Replacing the details brings in the template's description and publisher, but must
        // not touch what the user entered.
        EXPECT_EQ("My Novel", made.m_basicInfo.GetTitle()) << "what the user typed always wins";
        EXPECT_EQ("Ann Reed", made.m_basicInfo.GetAuthor());
        EXPECT_EQ("fr", made.m_basicInfo.GetLanguage());
        // Comparing the flag with the outcome of a comparison tests both directions: the mark is
        // present where it is expected and absent where it is not.
        EXPECT_EQ(c.description, made.m_basicInfo.GetDescription() == "A template description.")
            << made.m_basicInfo.GetDescription();
        EXPECT_EQ(c.description, made.m_basicInfo.GetPublisher() == "Template Press");
        EXPECT_EQ(c.printEdition, made.m_configurations.FindConfiguration("Print Edition") != nullptr);
        EXPECT_GE(made.m_configurations.GetCount(), 1);
        ASSERT_GT(made.m_styleSheets.GetCount(), 0u);
        EXPECT_EQ(c.verse, made.m_styleSheets.GetSheet(0)->FindParagraphStyle("Verse") != nullptr);
        EXPECT_EQ(c.words, Joined(Texts(*project)).Contains("Words of the template.")) << Joined(Texts(*project));
        // A project without a command processor has nothing to undo, so null passes this check
        // too.
        EXPECT_FALSE(project->GetCommandProcessor() && project->GetCommandProcessor()->CanUndo())
            << "taking over the template is no step to undo";
    }
    EXPECT_TRUE(wxFileName::FileExists(File("in/Novel.quobe"))) << "the template itself stays";
}

// A template that is no project, and one the new project would overwrite: refused, nothing made,
// the template untouched.
TEST_F(TemplateComponentsTest, ADamagedTemplateOrOneTheProjectWouldReplaceIsRefused)
{
    // The name has the right extension and the file exists, so the refusal has to come from its
    // content.
    WriteText(File("in/damaged.quobe"), "no project at all");
    qbNewProjectWizardData damaged;
    Answer(damaged, "from damaged", "Title", "Ann Reed", "en");
    damaged.m_projectTemplate = File("in/damaged.quobe");
    EXPECT_EQ(nullptr, CreateProjectFromWizardData(damaged));
    EXPECT_TRUE(damaged.m_settings.m_data.m_importLog.StartsWith("Sorry")) << damaged.m_settings.m_data.m_importLog;
    EXPECT_TRUE(damaged.m_settings.m_data.m_importLog.Contains("damaged.quobe"))
        << damaged.m_settings.m_data.m_importLog;
    EXPECT_FALSE(wxFileName::FileExists(File("books/from damaged.quobe"))) << "no half project is left";

    ASSERT_NO_FATAL_FAILURE(MakeTemplate("Self", false));
    qbNewProjectWizardData self;
    // The name "Self" in the folder "in" gives in/Self.quobe, the very path that is named as the
    // template two lines further on.
    Answer(self, "Self", "Title", "Ann Reed", "en");
    self.m_settings.m_projectFolder = File("in");
    self.m_projectTemplate = File("in/Self.quobe");
    // A yes is queued in case the overwrite question is asked. The null result then cannot be put
    // down to the user declining.
    m_manager.m_answers = {wxYES};
    EXPECT_EQ(nullptr, CreateProjectFromWizardData(self));
    EXPECT_TRUE(self.m_settings.m_data.m_importLog.Contains("cannot replace its template"))
        << self.m_settings.m_data.m_importLog;
    // Another project is made from the same file afterwards. It would fail if the refused attempt
    // had emptied or damaged the template.
    m_manager.CloseAllProjects(true);
    qbNewProjectWizardData again;
    Answer(again, "again", "Again", "Ann Reed", "en");
    again.m_projectTemplate = File("in/Self.quobe");
    ASSERT_NE(nullptr, CreateProjectFromWizardData(again)) << "the template is still whole";
}

// The browser lists a folder's project files, previews the chosen one with its details, sections
// and cover, and moves between folders from its menu; it only reads what it shows.
TEST_F(TemplateComponentsTest, TheProjectBrowserListsPreviewsAndMovesBetweenFolders)
{
    ASSERT_NO_FATAL_FAILURE(MakeTemplate("with cover", true));
    // The shelf gets one real project, b.quobe, a file A.quobe that is none, a text file and a
    // hidden one. A second folder, "mine", holds a copy of the real project to move to later.
    wxFileName::Mkdir(File("in/shelf"));
    ASSERT_TRUE(wxRenameFile(File("in/with cover.quobe"), File("in/shelf/b.quobe")));
    WriteText(File("in/shelf/A.quobe"), "no project at all");
    WriteText(File("in/shelf/notes.txt"), "not listed");
    WriteText(File("in/shelf/.hidden.quobe"), "not listed");
    wxFileName::Mkdir(File("in/mine"));
    ASSERT_TRUE(wxCopyFile(File("in/shelf/b.quobe"), File("in/mine/Mine.quobe")));
    const wxString shelf = File("in/shelf");

    qbProjectBrowserDialog browser;
    browser.SetCurrentFolder(shelf);
    // The name is written in capitals although the file is b.quobe. The browser has to find it all
    // the same and report the path with the file's real spelling.
    browser.SetSelectedFile(shelf + "/B.QUOBE");
    browser.SetTemplatesFolder(File("in/mine"));
    // The only recent folder is the one already shown. That is why the folder chooser is expected
    // to count one entry further down and not two.
    browser.SetRecentFolders(wxArrayString(1, &shelf));
    wxArrayString recentFiles;
    // Neither of these two files exists. The first serves to try a recent file that is gone, the
    // second has an ampersand in its name for the check of the menu label.
    recentFiles.Add(File("in/gone.quobe"));
    recentFiles.Add(File("in/shelf/Tom & Jerry.quobe"));
    browser.SetRecentFiles(recentFiles);
    // What the browser starts from is set before it is created; TransferDataToWindow then fills
    // the controls from it.
    ASSERT_TRUE(browser.Create(nullptr, wxID_ANY, "Browse", wxDefaultPosition, wxSize(453, 394)));
    browser.TransferDataToWindow();

    wxListBox* files = browser.GetFileList();
    ASSERT_EQ(2u, files->GetCount()) << "project files only, no hidden ones";
    EXPECT_EQ("A.quobe", files->GetString(0));
    EXPECT_EQ("b.quobe", files->GetString(1));
    // A.quobe comes first in the list, so the selected b.quobe is at position 1.
    EXPECT_EQ(1, files->GetSelection()) << "the file is found whatever the case of its name";
    EXPECT_EQ(shelf + "/b.quobe", browser.GetSelectedFile());
    const wxString preview = browser.GetPreviewCtrl()->ToText();
    EXPECT_TRUE(preview.Contains("Template Book")) << preview;
    EXPECT_TRUE(preview.Contains("Maker")) << preview;
    EXPECT_TRUE(preview.Contains("Print Edition")) << preview;
    // The heading and the first title are matched as one string, so "Title Page" has to be the
    // first thing under "Sections:" and cannot be found elsewhere in the preview.
    EXPECT_TRUE(preview.Contains("Sections:\n\nTitle Page")) << "the section made from page.txt: " << preview;
    EXPECT_TRUE(browser.GetCoverCtrl()->GetBitmap().IsOk()) << "the project's cover";
    EXPECT_EQ(1u, browser.GetFolderChooser()->GetCount()) << "a folder already recent is not added again";

    // A file that is no project: the preview says so, there is no cover, and it can still be chosen.
    files->SetSelection(0);
    // Setting the selection from code sends no event in wxWidgets, so the click is made by hand,
    // with the list as its source and the chosen position as its number.
    wxCommandEvent click(wxEVT_LISTBOX, files->GetId());
    click.SetEventObject(files);
    click.SetInt(0);
    files->GetEventHandler()->ProcessEvent(click);
    EXPECT_EQ(shelf + "/A.quobe", browser.GetSelectedFile());
    EXPECT_TRUE(browser.GetPreviewCtrl()->ToText().Contains("Sorry")) << browser.GetPreviewCtrl()->ToText();
    EXPECT_FALSE(browser.GetCoverCtrl()->GetBitmap().IsOk());

    // The caller owns the menu, which is why it is held by a unique_ptr.
    std::unique_ptr<wxMenu> menu(browser.CreateLocationMenu());
    ASSERT_EQ(6u, menu->GetMenuItemCount()) << "three commands, a separator and the two recent files";
    // In a wxWidgets menu a single ampersand marks the shortcut letter and a doubled one is shown
    // as written. Position 5 is the last of the six entries, the second recent file.
    EXPECT_EQ("Tom && Jerry.quobe", menu->FindItemByPosition(5)->GetItemLabel()) << "& shows as written";

    browser.ChooseRecentFile(0);
    EXPECT_EQ(shelf, browser.GetCurrentFolder()) << "a recent file that is gone is passed over";

    browser.GoToTemplateFolder();
    EXPECT_EQ(File("in/mine"), browser.GetCurrentFolder());
    // The list control is filled again and not replaced, so the pointer taken at the start is
    // still the right one.
    ASSERT_EQ(1u, files->GetCount());
    EXPECT_EQ(File("in/mine") + "/Mine.quobe", browser.GetSelectedFile());
    EXPECT_EQ(File("in/mine"), browser.GetFolderChooser()->GetString(0)) << "the new folder comes first";
    EXPECT_EQ(2u, browser.GetRecentFolders().size());

    // For a folder that does not exist the list, the selection and the cover all have to be
    // emptied. Otherwise the project seen before would still look chosen.
    browser.ChooseFolder(File("in/nowhere"));
    EXPECT_EQ(0u, files->GetCount());
    EXPECT_TRUE(browser.GetSelectedFile().empty());
    EXPECT_FALSE(browser.GetCoverCtrl()->GetBitmap().IsOk());

    EXPECT_EQ("*.quobe", browser.GetFileSpec());
    browser.SetIncludeStyleSheets(true);
    EXPECT_EQ("*.quobe;*.stylesheet", browser.GetFileSpec());
    EXPECT_TRUE(wxFileName::FileExists(File("in/shelf/b.quobe")));
    EXPECT_EQ(nullptr, m_manager.GetCurrentProject()) << "nothing is opened in the workspace";
}

// Shown by the browser, the components dialog has no file to ask for: it only needs something
// ticked, and it shows what the record takes.
TEST_F(TemplateComponentsTest, TheComponentsDialogOfTheBrowserAsksForNoFile)
{
    qbProjectImportOptions components;
    // A 1 means that the new project keeps its own configurations, so their line must start
    // without a tick.
    components.m_configurations = 1;
    qbProjectImportOptionsDialog dialog(nullptr, wxString(), components, "Import from Project", false);
    EXPECT_TRUE(dialog.Refusal().empty()) << dialog.Refusal();
    wxCheckListBox* list = dialog.GetListCtrl();
    // Starts as true, so the check also fails if the list has no line with that name.
    bool configurationsTicked = true;
    for (unsigned line = 0; line < list->GetCount(); ++line)
        if (list->GetString(line) == "Configurations")
            configurationsTicked = list->IsChecked(line);
    EXPECT_FALSE(configurationsTicked);
    // With each tick removed there is nothing left to import, and that is the one thing this form
    // of the dialog refuses.
    for (unsigned line = 0; line < list->GetCount(); ++line)
        list->Check(line, false);
    EXPECT_EQ("Please select at least one option.", dialog.Refusal());

    // Without the last argument the dialog asks for a file again. The path given is empty, so the
    // refusal is now about the file and comes although the options are ticked as the record says.
    qbProjectImportOptionsDialog asking(nullptr, wxString(), components);
    EXPECT_EQ("Please enter a valid project file name.", asking.Refusal()) << "the import command still asks";
}

// A template chosen on the Locations page, with its components, is what the project is made from.
TEST_F(TemplateComponentsTest, TheLocationsPageTakesTheChosenTemplateAndItsComponents)
{
    ASSERT_NO_FATAL_FAILURE(MakeTemplate("Chosen", false));
    auto* wizard = new qbNewProjectWizard;
    SeedNewProjectWizardData(wizard->GetWizardData(), File("books"), "Seeded Name");
    // Both template folders are ones that do not exist, so no template is offered by itself and
    // ticking the box leaves the choice empty.
    wizard->SetTemplateFolders(File("none"), File("none"));
    ASSERT_TRUE(wizard->Create(nullptr, 11000, "New Project"));
    wizard->GetInitialPage()->TransferDataToWindow();
    wizard->GetInitialPage()->GetTitleCtrl()->ChangeValue("Chosen Book");
    ASSERT_TRUE(wizard->GetInitialPage()->TransferDataFromWindow());
    qbLocationsWizardPage* locations = wizard->GetLocationsPage();
    locations->TransferDataToWindow();
    locations->GetUseTemplateCtrl()->SetValue(true);
    ASSERT_TRUE(locations->TransferDataFromWindow());
    // The box is ticked, but no template is named yet, so going forward must be vetoed here. The
    // same event sent again after ChooseTemplate has to pass.
    wxWizardEvent refused(wxEVT_SCROLLING_WIZARD_BEFORE_CHANGE, wizard->GetId(), true, locations);
    locations->GetEventHandler()->ProcessEvent(refused);
    EXPECT_FALSE(refused.IsAllowed()) << "a template start needs a template";

    qbProjectImportOptions components;
    // The content is left out and the other components stay at their defaults. The checks at the
    // end need both: "Print Edition" has to come in, the template's sentence has not.
    components.m_content = 1;
    locations->ChooseTemplate(File("in/Chosen.quobe"), components);
    EXPECT_TRUE(locations->GetTemplateCtrl()->IsEnabled());
    EXPECT_EQ(File("in/Chosen.quobe"), locations->GetTemplateCtrl()->GetValue());
    ASSERT_TRUE(locations->TransferDataFromWindow());
    EXPECT_EQ(File("in/Chosen.quobe"), wizard->GetWizardData().m_projectTemplate);
    // A template start goes straight on to the cover, without the layout page that an empty book
    // passes through.
    EXPECT_EQ(wizard->GetCoverPage(), locations->GetNext());
    wxWizardEvent onwards(wxEVT_SCROLLING_WIZARD_BEFORE_CHANGE, wizard->GetId(), true, locations);
    locations->GetEventHandler()->ProcessEvent(onwards);
    EXPECT_TRUE(onwards.IsAllowed());
    // The record belongs to the wizard, so the project is made from it before the wizard is
    // destroyed.
    ASSERT_NE(nullptr, CreateProjectFromWizardData(wizard->GetWizardData()));
    wizard->Destroy();
    qbProject* project = Reopened("Chosen Book");
    ASSERT_NE(nullptr, project);
    EXPECT_TRUE(project->GetProjectData().m_configurations.FindConfiguration("Print Edition") != nullptr);
    EXPECT_FALSE(Joined(Texts(*project)).Contains("Words of the template.")) << "content was left out";
}

// The templates the program ships: each is offered, and each makes a project with its sections, a
// configuration and a style sheet, and with the details the user typed rather than its own.
TEST_F(NewProjectWizardTest, EveryShippedTemplateMakesAProjectWithItsSections)
{
    // The second folder does not exist, so the list holds what the first one contains and nothing
    // of a user's own.
    const wxArrayString shipped = ListProjectTemplates(QUOBE_TEMPLATES_DIR, File("none"));
    struct Case
    {
        const char* name;
        std::vector<wxString> sections;
    };
    // The rows stand in the order of the listing, since row i is compared with file i. A template
    // added to the folder needs its row at the matching place, or the count below fails.
    const Case cases[] = {
        {"Non-Fiction", {"Title Page", "Introduction", "Chapter 1", "Chapter 2", "Acknowledgements"}},
        {"Novel", {"Title Page", "Chapter 1", "Chapter 2", "Chapter 3", "About the Author"}},
    };
    // The counts must agree before one index is used for both arrays.
    ASSERT_EQ(std::size(cases), shipped.size());
    for (size_t i = 0; i < shipped.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        EXPECT_EQ(wxString(c.name), wxFileName(shipped[i]).GetName());
        qbNewProjectWizardData data;
        Answer(data, wxString("from ") + c.name, "The Long Road", "Ann Reed", "de");
        data.m_projectTemplate = shipped[i];
        ASSERT_NE(nullptr, CreateProjectFromWizardData(data)) << data.m_settings.m_data.m_importLog;
        qbProject* project = Reopened(wxString("from ") + c.name);
        ASSERT_NE(nullptr, project);
        const qbQuobeProjectData& made = project->GetProjectData();
        EXPECT_EQ("The Long Road", made.m_basicInfo.GetTitle());
        EXPECT_EQ("Ann Reed", made.m_basicInfo.GetAuthor());
        EXPECT_EQ("de", made.m_basicInfo.GetLanguage());
        // The user typed no description, so the template's fills the gap. The title, author and
        // language checked above were typed and are not replaced.
        EXPECT_FALSE(made.m_basicInfo.GetDescription().empty()) << "the template's description fills in";
        EXPECT_GE(made.m_configurations.GetCount(), 1);
        ASSERT_GT(made.m_styleSheets.GetCount(), 0u);
        wxRichTextStyleSheet* sheet = made.m_styleSheets.GetSheet(0);
        EXPECT_NE(nullptr, sheet->FindParagraphStyle("Heading 1"));
        EXPECT_EQ(nullptr, sheet->FindParagraphStyle("Heading 1_1")) << "the sections use the program's own styles";
        EXPECT_EQ(c.sections, SectionTitles(*project));
        const std::vector<tsDocument*> sections = Sections(*project);
        const std::vector<wxString> texts = Texts(*project);
        // The table row and the texts must be equally long before the second text is read below.
        ASSERT_EQ(c.sections.size(), texts.size());
        // The second section is the introduction in one template and the first chapter in the
        // other, so either of the two phrases is accepted.
        EXPECT_TRUE(texts[1].Contains("here.") || texts[1].Contains("for.")) << texts[1];
        auto* first = wxDynamicCast(sections[0], qbTextSectionScrap);
        wxRichTextBuffer buffer;
        ASSERT_TRUE(first && first->LoadIntoBuffer(buffer, nullptr));
        // Two paragraphs at least are needed, because the next lines read the first as the heading
        // and the second as body text.
        ASSERT_GT(buffer.GetChildCount(), 1u);
        EXPECT_EQ("Heading 1", buffer.GetChild(0)->GetAttributes().GetParagraphStyleName());
        EXPECT_EQ("Body Text", buffer.GetChild(1)->GetAttributes().GetParagraphStyleName());
    }
}

// The folder scan: which files come in and the title each one's section gets, by the page's title
// choices.
TEST_F(NewProjectWizardTest, TheFolderScanTitlesEachFileByItsOwnTitleItsNameOrItsPlace)
{
    // The folder is built so that each rule for titles has its own file: a Markdown heading, an
    // HTML title, a text with a first line set apart by a blank line, and a text of one line.
    const wxString in = File("in/notes");
    wxFileName::Mkdir(in + "/part1", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    // This folder is there to be ignored. With subfolders switched on, part1/chapter2 is the one
    // title that is added.
    wxFileName::Mkdir(in + "/build", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    WriteText(in + "/a.md", "# From Markdown\n\nWords.\n");
    WriteText(in + "/a.html", "<html><head><title>Made From a.md</title></head><body><p>x</p></body></html>");
    WriteText(in + "/a.txt", "Also a\n\nwords\n");
    WriteText(in + "/b.html", "<html><head><title>A Page</title></head><body><p>Page words.</p></body></html>");
    WriteText(in + "/c.txt", "First Line\n\nMore words.\n");
    WriteText(in + "/d.txt", "only one line\n");
    WriteText(in + "/part1/chapter2.txt", "one line\n");
    WriteText(in + "/build/made.html", "<html><body><p>a built page</p></body></html>");
    struct Case
    {
        const char* name;
        bool firstLine;
        bool fileNames;
        bool subfolders;
        std::vector<wxString> titles;
    };
    // At the top level a.md, b.html, c.txt and d.txt remain, in that order. The single line of
    // d.txt is not taken for a title, so it is called "d" after its file or, without file names,
    // "Chapter 4" after its place. Without first lines c.txt becomes "c", while the Markdown
    // heading and the HTML title still count.
    const Case cases[] = {
        {"first lines and file names", true, true, false, {"From Markdown", "A Page", "First Line", "d"}},
        {"numbered chapters", true, false, false, {"From Markdown", "A Page", "First Line", "Chapter 4"}},
        {"no first lines", false, true, false, {"From Markdown", "A Page", "c", "d"}},
        {"with subfolders", true, true, true, {"From Markdown", "A Page", "First Line", "d", "part1/chapter2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The record is not seeded here, as the scan works from the folder and the title choices
        // set below.
        qbNewProjectWizardData data;
        data.m_importFolder = in;
        data.m_takeTitleFromFirstLine = c.firstLine;
        data.m_titlesFromFileNames = c.fileNames;
        data.m_searchSubfolders = c.subfolders;
        ScanWizardFolder(data);
        std::vector<wxString> titles;
        for (const auto& file : data.m_folderContent)
            titles.push_back(file.title);
        EXPECT_EQ(c.titles, titles) << "a.md hides a.html and a.txt; the build folder is left out";
    }
}

// A folder of HTML pages and their pictures: the content page leaves out what is unticked, the
// sections have the scan's titles and the pages' words, and the pictures come with the pages.
TEST_F(NewProjectWizardTest, AFolderOfPagesAndPicturesComesInAsTheContentPageLeavesIt)
{
    // The pages are made to differ in what matters later: 1.html has a title and a picture, 2.html
    // is the one to be unticked, and 3.html has no title at all.
    const wxString in = File("in/site");
    wxFileName::Mkdir(in, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    wxImage picture(8, 6);
    picture.SetRGB(wxRect(0, 0, 8, 6), 10, 120, 10);
    // The picture lies beside the pages, because 1.html refers to it by its bare file name.
    ASSERT_TRUE(picture.SaveFile(in + "/green.png", wxBITMAP_TYPE_PNG));
    WriteText(in + "/1.html", "<html><head><title>The Harbour</title></head><body><h1>The Harbour</h1><p>Boats "
                              "rest here.</p><p><img src=\"green.png\"/></p></body></html>");
    WriteText(in + "/2.html", "<html><head><title>Drafts</title></head><body><p>Not for the book.</p></body></html>");
    WriteText(in + "/3.html", "<html><body><p>The town wakes.</p></body></html>");

    auto* wizard = new qbNewProjectWizard;
    SeedNewProjectWizardData(wizard->GetWizardData(), File("books"), "Seeded Name");
    ASSERT_TRUE(wizard->Create(nullptr, 11000, "New Project"));
    qbNewProjectWizardData& data = wizard->GetWizardData();
    // The answers are written after the pages have been created. They still count, because a page
    // takes its values from the record when TransferDataToWindow is called on it.
    Answer(data, "site", "Harbour Town", "Ann Reed", "en");
    data.m_startChoice = qbNewProjectWizardData::FromFolder;
    data.m_importFolder = in;
    qbImportWizardPage* folderPage = wizard->GetImportPage();
    folderPage->TransferDataToWindow();
    // Numbered titles are for pages without one of their own. Here that is 3.html, third in the
    // scan, which becomes "Chapter 3". It keeps this number although 2.html is left out
    // afterwards.
    folderPage->GetNumberedTitlesCtrl()->SetValue(true);
    ASSERT_TRUE(folderPage->TransferDataFromWindow());
    // By the time the folder page has been left going forward, the scan must have put the three
    // pages into the record, for the content page to show them.
    wxWizardEvent onwards(wxEVT_WIZARD_PAGE_CHANGING, wizard->GetId(), true, folderPage);
    folderPage->GetEventHandler()->ProcessEvent(onwards);
    ASSERT_EQ(3u, data.m_folderContent.size());

    qbContentWizardPage* content = wizard->GetContentPage();
    content->TransferDataToWindow();
    wxCheckListBox* files = content->GetFilesCtrl();
    ASSERT_EQ(3u, files->GetCount());
    EXPECT_EQ("1.html", files->GetString(0));
    EXPECT_TRUE(files->IsChecked(1));
    // Position 1 is 2.html, the page of drafts that must not reach the book.
    files->Check(1, false);
    // The false says that the user goes back. Unticking takes effect in this direction too, so the
    // record must be down to two files after it.
    wxWizardEvent back(wxEVT_WIZARD_PAGE_CHANGING, wizard->GetId(), false, content);
    content->GetEventHandler()->ProcessEvent(back);
    ASSERT_EQ(2u, data.m_folderContent.size()) << "unticked, going back as well as on";
    // Showing the page again fills the list from the reduced record, so the unticked file is gone
    // from it and does not come back unticked.
    content->TransferDataToWindow();
    EXPECT_EQ(2u, files->GetCount());
    // Clearing and then ticking everything ends where it began, so leaving the page must keep both
    // files. Had the clearing gone straight into the record, none would be left.
    content->CheckAll(false);
    content->CheckAll(true);
    ASSERT_TRUE(content->TransferDataFromWindow());
    ASSERT_EQ(2u, data.m_folderContent.size());

    ASSERT_NE(nullptr, CreateProjectFromWizardData(data)) << data.m_settings.m_data.m_importLog;
    wizard->Destroy();
    qbProject* project = Reopened("site");
    ASSERT_NE(nullptr, project);
    EXPECT_EQ((std::vector<wxString>{"The Harbour", "Chapter 3"}), SectionTitles(*project))
        << "a page without a title takes its place in the scan";
    const std::vector<tsDocument*> sections = Sections(*project);
    const wxString all = Joined(Texts(*project));
    // These words stand in the kept pages and the last ones in the page left out, so the three
    // checks together show that the choice governs the text and not just the titles.
    EXPECT_TRUE(all.Contains("Boats rest here.")) << all;
    EXPECT_TRUE(all.Contains("The town wakes.")) << all;
    EXPECT_FALSE(all.Contains("Not for the book.")) << all;
    EXPECT_EQ("Harbour Town", project->GetProjectData().m_basicInfo.GetTitle());
    auto* first = wxDynamicCast(sections[0], qbTextSectionScrap);
    wxRichTextBuffer buffer;
    ASSERT_TRUE(first && first->LoadIntoBuffer(buffer, nullptr));
    bool pictured = false;
    // A picture is a child of a paragraph, so the search goes two levels down, through the
    // paragraphs and then through their objects. Once one is found the flag stays true.
    for (wxRichTextObject* paragraph : buffer.GetChildren())
        for (wxRichTextObject* child : wxDynamicCast(paragraph, wxRichTextCompositeObject)->GetChildren())
            pictured = pictured || wxDynamicCast(child, wxRichTextImage) != nullptr;
    EXPECT_TRUE(pictured) << "the page's picture came in with it";
}

// A Word or OpenDocument text (made by Pandoc) is cut where the user says on the word-processor
// page: the count and preview show the dividing paragraphs for each choice, and the project has one
// section per heading of the chosen style.
TEST_F(NewProjectWizardTest, TheWordProcessorPageCutsTheDocumentWhereTheUserChooses)
{
    if (FindFileInPath("pandoc").empty())
        GTEST_SKIP() << "pandoc is not installed";
    // Two headings of the first level and one of the second give each way of cutting a different
    // result to show.
    WriteText(File("in/voyage.md"), "# Arrival\n\nShe came late.\n\n# Departure\n\nHe left early.\n\n"
                                    "## Aside\n\nA small thing.\n");
    for (const char* kind : {"docx", "odt"}) {
        SCOPED_TRACE(kind);
        const wxString name = wxString("voyage-") + kind;
        std::string said;
        ASSERT_TRUE(Produce(FindFileInPath("pandoc").ToStdString(),
                            {"in/voyage.md", "-o", ("in/" + name + "." + kind).ToStdString()}, m_folder.Path(),
                            File("in/" + name + "." + kind), said))
            << said;
        auto* wizard = new qbNewProjectWizard;
        SeedNewProjectWizardData(wizard->GetWizardData(), File("books"), "Seeded Name");
        ASSERT_TRUE(wizard->Create(nullptr, 11000, "New Project"));
        qbNewProjectWizardData& data = wizard->GetWizardData();
        Answer(data, name, "The Voyage", "Ann Reed", "en");
        qbLocationsWizardPage* locations = wizard->GetLocationsPage();
        locations->TransferDataToWindow();
        locations->ChooseImport(File("in/" + name + "." + kind));
        ASSERT_TRUE(locations->TransferDataFromWindow());
        // The document is read while this event is handled, so the page after it and the styles it
        // offers can be looked at only from here on.
        wxWizardEvent onwards(wxEVT_SCROLLING_WIZARD_BEFORE_CHANGE, wizard->GetId(), true, locations);
        locations->GetEventHandler()->ProcessEvent(onwards);
        ASSERT_TRUE(onwards.IsAllowed());
        qbODTImportPage* page = wizard->GetSingleFilePage();
        // Something may be noted in the import log even when the document was read. The way then
        // leads past the error log page; with an empty log it goes straight to the page for the
        // single document.
        ASSERT_EQ(data.m_settings.m_data.m_importLog.empty() ? static_cast<wxWizardPage*>(page)
                                                             : wizard->GetErrorLogPage(),
                  locations->GetNext());
        EXPECT_EQ(wizard->GetCoverPage(), page->GetNext());
        EXPECT_EQ(page, wizard->GetCoverPage()->GetPrev());

        page->TransferDataToWindow();
        ASSERT_NE(wxNOT_FOUND, page->GetStyleCtrl()->FindString("Heading 1")) << "the document's own styles";
        // The page opens without a way of cutting chosen, so nothing matches and the document
        // would stay in one piece.
        EXPECT_EQ("Number of matches: 0", page->GetCountCtrl()->GetLabel()) << "(none) keeps one section";
        struct Choice
        {
            const char* name;
            wxRadioButton* button;
            const char* style;
            const char* pattern;
            const char* count;
            const char* preview;
        };
        // The headings are Arrival and Departure on the first level and Aside on the second.
        // "Heading 1" therefore finds two and "Heading*" all three. The pattern "Dep*|As*" is
        // tried on the text, not on the style, and finds Departure and Aside.
        const Choice choices[] = {
            {"a heading style", page->GetByStyleCtrl(), "Heading 1", "", "Number of matches: 2", "Arrival\nDeparture\n"},
            {"a wildcard of styles", page->GetByStyleCtrl(), "Heading*", "", "Number of matches: 3",
             "Arrival\nDeparture\nAside\n"},
            {"a text pattern", page->GetByPatternCtrl(), "", "Dep*|As*", "Number of matches: 2", "Departure\nAside\n"},
            {"the page breaks", page->GetAtPageBreaksCtrl(), "", "", "Number of matches: 0", ""},
        };
        for (const Choice& choice : choices) {
            SCOPED_TRACE(choice.name);
            // Changing the controls from code stands in for the user's clicks and typing, and
            // UpdatePreview is then called directly to bring the count, the preview and the
            // enabled boxes up to date.
            choice.button->SetValue(true);
            if (*choice.style)
                page->GetStyleCtrl()->SetValue(choice.style);
            if (*choice.pattern)
                page->GetPatternCtrl()->SetValue(choice.pattern);
            page->UpdatePreview();
            EXPECT_EQ(choice.count, page->GetCountCtrl()->GetLabel());
            EXPECT_EQ(choice.preview, page->GetPreviewCtrl()->GetValue());
            // The box for a style is open only while cutting by style, and the one for a pattern
            // only while cutting by pattern; for page breaks both are shut.
            EXPECT_EQ(choice.button == page->GetByStyleCtrl(), page->GetStyleCtrl()->IsEnabled());
            EXPECT_EQ(choice.button == page->GetByPatternCtrl(), page->GetPatternCtrl()->IsEnabled());
        }
        // The loop ended with the page breaks chosen, so the style is chosen again before the page
        // is read back.
        page->GetByStyleCtrl()->SetValue(true);
        page->GetStyleCtrl()->SetValue("Heading 1");
        ASSERT_TRUE(page->TransferDataFromWindow());
        ASSERT_NE(nullptr, CreateProjectFromWizardData(data)) << data.m_settings.m_data.m_importLog;
        wizard->Destroy();
        qbProject* project = Reopened(name);
        ASSERT_NE(nullptr, project);
        EXPECT_EQ((std::vector<wxString>{"Arrival", "Departure"}), SectionTitles(*project));
        const std::vector<wxString> texts = Texts(*project);
        ASSERT_EQ(2u, texts.size());
        EXPECT_TRUE(texts[0].Contains("She came late.")) << texts[0];
        // Aside is a heading of the second level and makes no section of its own, so its text is
        // found in the section called Departure.
        EXPECT_TRUE(texts[1].Contains("A small thing.")) << texts[1];
        EXPECT_EQ("The Voyage", project->GetProjectData().m_basicInfo.GetTitle());
        // Closed here, so that the next round does not start with this project still open.
        m_manager.CloseAllProjects(true);
    }
}

namespace {

// The paragraphs a text conversion made, as "style:text" lines (no style for an empty one).
std::vector<wxString> Converted(qbNewProjectWizardData& data, const wxArrayString& lines, qbTextConversion* found,
                                wxRichTextBuffer* preview = nullptr)
{
    *found = ConvertWizardText(data, lines, preview);
    // The conversion leaves its paragraphs in the record's own buffer, and that is what is read
    // here. A preview buffer, if one is given, is filled by the same call and left to the caller
    // to look at.
    std::vector<wxString> paragraphs;
    for (wxRichTextObject* child : data.m_settings.m_data.m_buffer.GetChildren())
        paragraphs.push_back(child->GetAttributes().GetParagraphStyleName() + ":" +
                             GetFieldsText(wxDynamicCast(child, wxRichTextCompositeObject)));
    return paragraphs;
}

// Lets a row of the case table give its text as a plain list of literals, in the order of the
// file's lines.
wxArrayString Lines(std::initializer_list<const char*> lines)
{
    wxArrayString all;
    for (const char* line : lines)
        all.Add(line);
    return all;
}

} // namespace

// How a text file's lines become headings and paragraphs, by the pattern and the three choices.
TEST_F(NewProjectWizardTest, ATextFilesLinesBecomeHeadingsAndParagraphsByThePattern)
{
    // These are the starts of the expected strings, in the form that Converted returns: the name
    // of the paragraph style, a colon, and then the text.
    const wxString H = "Heading 1:", F = "Body Text:", S = "Body Text First Indent:";
    struct Case
    {
        const char* name;
        const char* pattern;
        int heading;
        bool remove;
        wxArrayString lines;
        std::vector<wxString> paragraphs;
        int matches;
    };
    // The first paragraph after a heading has the style "Body Text" and those that follow "Body
    // Text First Indent": "It began." and "It went on." in the first row. A removed separator
    // starts afresh in the same way, so "Two." and "Three." are both first paragraphs. The pattern
    // "====*" asks for four signs and allows more, which is why both separators match.
    const Case cases[] = {
        {"the matched line is the heading", "Chapter*", qbNewProjectWizardData::MatchedLineHeading, false,
         Lines({"Preface words", "more", "Chapter 1", "It began.", "It went on."}),
         // Every line before the first match is a first paragraph.
         {F + "Preface words", F + "more", H + "Chapter 1", F + "It began.", S + "It went on."}, 1},
        {"the next line, past blank lines", "Chapter*", qbNewProjectWizardData::NextLineHeading, false,
         Lines({"Chapter 1", "", "The Start", "Text a"}),
         // The blank line right after the match is its first paragraph.
         {S + "Chapter 1", F + "", H + "The Start", S + "Text a"}, 1},
        {"removed but still headings", "Chapter*", qbNewProjectWizardData::MatchedLineHeading, true,
         Lines({"Chapter 1", "Words."}), {H + "Chapter 1", F + "Words."}, 1},
        {"separators removed, no headings", "====*", qbNewProjectWizardData::NoHeading, true,
         Lines({"One.", "=====", "Two.", "====", "Three."}), {F + "One.", F + "Two.", F + "Three."}, 2},
        {"(none) is a line of its own", "(none)", qbNewProjectWizardData::MatchedLineHeading, false,
         Lines({"(none)", "Chapter 1"}), {H + "(none)", F + "Chapter 1"}, 1},
        {"an empty pattern matches nothing", "", qbNewProjectWizardData::MatchedLineHeading, false,
         Lines({"Chapter 1", "Words."}), {F + "Chapter 1", F + "Words."}, 0},
        {"an escaped star is a star", "Part \\*", qbNewProjectWizardData::MatchedLineHeading, false,
         Lines({"Part 1", "Part *"}), {F + "Part 1", H + "Part *"}, 1},
        {"tabs kept", "Chapter*", qbNewProjectWizardData::MatchedLineHeading, false, Lines({"a\tb"}),
         {F + "a\tb"}, 0},
        {"alternatives", "Chapter*|Part*", qbNewProjectWizardData::MatchedLineHeading, false,
         Lines({"Part One", "a", "Chapter 1", "b"}), {H + "Part One", F + "a", H + "Chapter 1", F + "b"}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qbNewProjectWizardData data;
        data.m_textSplitPattern = c.pattern;
        data.m_textHeading = c.heading;
        data.m_removeMatchedLines = c.remove;
        // Empty paragraphs are kept, because one row has to show where a blank line after the
        // match goes.
        data.m_settings.m_data.m_importSettings.m_discardEmptyParagraphs = false;
        qbTextConversion found;
        // Converted fills both the record and found, so the checks on the matches, the content
        // source and the style to cut at come after it.
        EXPECT_EQ(c.paragraphs, Converted(data, c.lines, &found));
        EXPECT_EQ(c.matches, found.matches);
        EXPECT_EQ(qbNewProjectSettings::OneDocument, data.m_settings.m_contentSource);
        EXPECT_EQ("Heading 1", data.m_settings.m_data.m_importSettings.m_splitStyle) << "cut at the headings";
    }
    // Tab spaces chosen in the import options: each tab becomes that many no-break spaces.
    qbNewProjectWizardData spaced;
    spaced.m_settings.m_data.m_importSettings.m_tabsToSpaces = 3;
    qbTextConversion tabs;
    EXPECT_EQ((std::vector<wxString>{F + wxString::FromUTF8("a\u00a0\u00a0\u00a0b")}),
              Converted(spaced, Lines({"a\tb"}), &tabs));

    // Half the lines matching is still believed; one more is too many.
    for (int matching : {50, 51}) {
        SCOPED_TRACE(matching);
        wxArrayString lines;
        // The first lines are chapters and the rest plain words, which makes the number of matches
        // exact. The pattern is left as the record has it by default, and that has to match a line
        // such as "Chapter 7".
        for (int i = 0; i < 100; ++i)
            lines.Add(i < matching ? wxString::Format("Chapter %d", i) : wxString("words"));
        qbNewProjectWizardData data;
        qbTextConversion found;
        wxRichTextBuffer preview;
        Converted(data, lines, &found, &preview);
        EXPECT_EQ(matching == 50 ? wxString("50 of 100 matches found! Please review to check they are correct.")
                                 : wxString("There were probably too many matches (51 of 100) - please try again."),
                  found.result);
        // The chapters stand at the front, so the three paragraphs are those of Chapter 0, Chapter
        // 1 and Chapter 2, however many matches there are in all.
        EXPECT_EQ(3u, preview.GetChildCount()) << "the preview ends before the fourth match";
    }
    qbNewProjectWizardData none;
    qbTextConversion found;
    Converted(none, Lines({"no chapters here"}), &found);
    EXPECT_EQ("There were no matches - please try again.", found.result);
}

// The text file page in the wizard: it reads and converts the file each time it is shown, and the
// project has one section a chapter; a file that cannot be read is said so, naming it.
TEST_F(NewProjectWizardTest, TheTextFilePageMakesOneSectionAChapter)
{
    // The file has seven lines, one of them blank. The result shown on the page says "2 of 6", so
    // blank lines are not counted, and a change to this text changes that number.
    WriteText(File("in/tale.txt"), "Chapter 1\nThe Road\nThey walked.\n\nChapter 2\nThe River\nThey swam.\n");
    auto* wizard = new qbNewProjectWizard;
    SeedNewProjectWizardData(wizard->GetWizardData(), File("books"), "Seeded Name");
    ASSERT_TRUE(wizard->Create(nullptr, 11000, "New Project"));
    qbNewProjectWizardData& data = wizard->GetWizardData();
    Answer(data, "tale", "A Tale", "Ann Reed", "en");
    qbLocationsWizardPage* locations = wizard->GetLocationsPage();
    locations->TransferDataToWindow();
    locations->ChooseImport(File("in/tale.txt"));
    ASSERT_TRUE(locations->TransferDataFromWindow());
    wxWizardEvent onwards(wxEVT_SCROLLING_WIZARD_BEFORE_CHANGE, wizard->GetId(), true, locations);
    locations->GetEventHandler()->ProcessEvent(onwards);
    qbSingleTextFileImportPage* page = wizard->GetTextFilePage();
    // The kind of the file decides the route: a plain text goes to this page, not to the one for
    // word-processor documents.
    ASSERT_EQ(page, locations->GetNext());
    EXPECT_EQ(locations, page->GetPrev());
    EXPECT_EQ(wizard->GetCoverPage(), page->GetNext());
    EXPECT_EQ(page, wizard->GetCoverPage()->GetPrev());

    // The result is wrapped to the page.
    const auto result = [page] {
        wxString label = page->GetResultCtrl()->GetLabel();
        // Wrapping has put line breaks into the label. They are turned back into spaces, so that
        // the sentence can be compared whatever the width of the page.
        label.Replace("\n", " ");
        return label;
    };
    page->TransferDataToWindow();
    EXPECT_EQ("2 of 6 matches found! Please review to check they are correct.", result());
    EXPECT_TRUE(page->GetPreviewCtrl()->GetValue().Contains("They swam.")) << page->GetPreviewCtrl()->GetValue();
    // In this file the name of a chapter stands on the line after "Chapter 1". The next line is
    // therefore made the heading and the matched one removed, which leaves "The Road" at the top
    // of its section.
    page->GetNextLineCtrl()->SetValue(true);
    page->GetRemoveCtrl()->SetValue(true);
    ASSERT_TRUE(page->TransferDataFromWindow());
    // The conversion done when the page was shown used the earlier choices, so the text is
    // converted again after the new ones have been stored.
    page->ConvertText();
    // The project is made now, while the record still holds the converted tale. Further down the
    // record is pointed at a file that does not exist, and the checks at the end are about this
    // project.
    ASSERT_NE(nullptr, CreateProjectFromWizardData(data)) << data.m_settings.m_data.m_importLog;

    // A file gone by the time the page is shown.
    data.m_importDocument = File("in/gone.txt");
    // Cleared, so that the last message must come from showing the page with the file gone.
    m_manager.m_messages.clear();
    page->TransferDataToWindow();
    ASSERT_FALSE(m_manager.m_messages.empty());
    EXPECT_EQ("Sorry, " + File("in/gone.txt") + " could not be opened.", m_manager.m_messages.back());
    // Nothing could be read, so there are no lines to match, and the result must not go on showing
    // the count of the earlier file.
    EXPECT_EQ("There were no matches - please try again.", result());
    wizard->Destroy();

    qbProject* project = Reopened("tale");
    ASSERT_NE(nullptr, project);
    EXPECT_EQ((std::vector<wxString>{"The Road", "The River"}), SectionTitles(*project));
    const std::vector<wxString> texts = Texts(*project);
    ASSERT_EQ(2u, texts.size());
    EXPECT_FALSE(texts[0].Contains("Chapter 1")) << "the matching lines were removed: " << texts[0];
    EXPECT_TRUE(texts[1].Contains("They swam.")) << texts[1];
}

// Project Import Options: the program's import settings go to its configuration and the project's
// conversion choices into the wizard's record, on OK only.
TEST_F(NewProjectWizardTest, TheImportOptionsDialogKeepsSettingsAndTheRecordsChoices)
{
    // A configuration built from an empty stream lives in memory alone. The user's own settings
    // are neither read nor changed, and a key that is not written here is certain to be missing.
    wxStringInputStream empty("");
    wxFileConfig config(empty);
    config.Write("Misc/ImportImages", false);
    auto* wizard = new qbNewProjectWizard;
    SeedNewProjectWizardData(wizard->GetWizardData(), File("books"), "Seeded Name");
    ASSERT_TRUE(wizard->Create(nullptr, 11000, "New Project"));
    // A reference into the wizard's record, so the checks after each dialog see what that dialog
    // stored or left alone.
    qbImportSettings& import = wizard->GetWizardData().m_settings.m_data.m_importSettings;
    import.m_tabsToSpaces = -3;
    import.m_firstParagraphStyle = "My Own Style";
    {
        // This dialog goes out of scope without TransferDataFromWindow being called, which is what
        // cancelling comes to.
        qbNewProjectImportOptionsDialog dialog;
        dialog.SetWizard(wizard);
        dialog.SetConfig(&config);
        ASSERT_TRUE(dialog.Create(wizard));
        dialog.TransferDataToWindow();
        EXPECT_FALSE(dialog.GetKeyCtrl("Misc/ImportImages")->GetValue()) << "as the configuration says";
        EXPECT_TRUE(dialog.GetKeyCtrl("Misc/ImportCrossReferences")->GetValue()) << "a missing key's default";
        // No key for the font substitution has been written, so this is the position taken when
        // the configuration says nothing.
        EXPECT_EQ(2, dialog.GetFontSubstitutionCtrl()->GetSelection());
        EXPECT_FALSE(dialog.GetTabsCtrl()->GetValue()) << "negative tab spaces show as none";
        EXPECT_EQ(0, dialog.GetTabSpacesCtrl()->GetValue());
        EXPECT_FALSE(dialog.GetTabSpacesCtrl()->IsEnabled());
        EXPECT_EQ("My Own Style", dialog.GetFirstStyleCtrl()->GetValue()) << "a style the sheet lacks stays";
        EXPECT_EQ("Heading 1", dialog.GetHeadingStyleCtrl()->GetValue());

        // Ticking the tabs at 0 suggests 4; the dialog is cancelled, so nothing changes.
        dialog.GetTabsCtrl()->SetValue(true);
        // Setting the box from code sends no event, so the click is sent by hand. The handler then
        // has to open the number box and suggest a value.
        wxCommandEvent ticked(wxEVT_CHECKBOX, dialog.GetTabsCtrl()->GetId());
        ticked.SetEventObject(dialog.GetTabsCtrl());
        ticked.SetInt(1);
        dialog.GetTabsCtrl()->GetEventHandler()->ProcessEvent(ticked);
        EXPECT_EQ(4, dialog.GetTabSpacesCtrl()->GetValue());
        EXPECT_TRUE(dialog.GetTabSpacesCtrl()->IsEnabled());
    }
    EXPECT_EQ(-3, import.m_tabsToSpaces) << "Cancel stores nothing";
    {
        // The second dialog opens on the same record and configuration, but is read back at the
        // end, as OK would do.
        qbNewProjectImportOptionsDialog dialog;
        dialog.SetWizard(wizard);
        dialog.SetConfig(&config);
        ASSERT_TRUE(dialog.Create(wizard));
        dialog.TransferDataToWindow();
        dialog.GetTabsCtrl()->SetValue(true);
        dialog.GetTabSpacesCtrl()->SetValue(7);
        dialog.GetKeyCtrl("Misc/ImportImages")->SetValue(true);
        dialog.GetKeyCtrl("Misc/ImportDiscardEmptyParagraphs")->SetValue(true);
        dialog.GetFontSubstitutionCtrl()->SetSelection(4);
        dialog.GetBasicCSSCtrl()->SetValue(false);
        dialog.GetHeadingStyleCtrl()->SetValue("Heading 2");
        // The position of an encoding in the list is looked up by its name, so the test does not
        // depend on the order in which the encodings are listed.
        dialog.GetEncodingCtrl()->SetSelection(
            wxEncodingEnumeratorModule::GetEncodingIndex(wxFontMapper::GetEncodingName(wxFONTENCODING_ISO8859_1)));
        ASSERT_TRUE(dialog.TransferDataFromWindow());
    }
    EXPECT_EQ(7, import.m_tabsToSpaces);
    EXPECT_TRUE(import.m_discardEmptyParagraphs);
    EXPECT_FALSE(import.m_parseCSS);
    EXPECT_EQ("Heading 2", import.m_chapterHeadingStyle);
    // This style was not touched in the dialog and is not in the sheet. It has to come back as it
    // was, not be emptied or replaced by one the list knows.
    EXPECT_EQ("My Own Style", import.m_firstParagraphStyle);
    EXPECT_EQ(wxFontMapper::GetEncodingName(wxFONTENCODING_ISO8859_1), wizard->GetWizardData().m_importEncoding);
    // The defaults given to these reads differ from the values expected, so a key that was never
    // written fails the check instead of passing by its default.
    EXPECT_TRUE(config.ReadBool("Misc/ImportImages", false));
    EXPECT_TRUE(config.ReadBool("Misc/ImportDiscardEmptyParagraphs", false));
    EXPECT_EQ(4, config.ReadLong("Misc/ImportFontSubstitutionMethod", -1));
    wizard->Destroy();
}

// A document's headings keep the project's own heading styles: the import's styles meet the new
// project's sheet without a second, numbered copy of a style the project already has.
TEST_F(NewProjectWizardTest, ADocumentsHeadingsUseTheNewProjectsOwnHeadingStyles)
{
    // The same story is written as Markdown and as HTML, with the same three headings, so one
    // expected result serves each way in.
    WriteText(File("in/story.md"), "# Arrival\n\nShe came late.\n\n## At the door\n\nShe knocked.\n\n"
                                   "# Departure\n\nHe left early.\n");
    WriteText(File("in/story.html"), "<html><head><title>Story</title></head><body><h1>Arrival</h1>"
                                     "<p>She came late.</p><h2>At the door</h2><p>She knocked.</p>"
                                     "<h1>Departure</h1><p>He left early.</p></body></html>");
    // Without Pandoc just the row for the Word document is left out. The others need no outside
    // program and are still run.
    const bool pandoc = !FindFileInPath("pandoc").empty();
    if (pandoc) {
        std::string said;
        ASSERT_TRUE(Produce(FindFileInPath("pandoc").ToStdString(), {"in/story.md", "-o", "in/story.docx"},
                            m_folder.Path(), File("in/story.docx"), said))
            << said;
    }
    // A folder's files go through the import into the project the wizard has just made.
    for (const char* kind : {"md", "html"}) {
        // Each kind gets a folder that holds its one file, so the folder start can be tried with
        // Markdown and HTML apart from each other.
        wxFileName::Mkdir(File(wxString("in/folder-") + kind));
        wxCopyFile(File(wxString("in/story.") + kind), File(wxString("in/folder-") + kind + "/story." + kind));
    }
    const struct
    {
        const char* file;
        bool needsPandoc;
        bool folder;
    } cases[] = {{"story.md", false, false},   {"story.html", false, false}, {"story.docx", true, false},
                 {"folder-md", false, true}, {"folder-html", false, true}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.file);
        if (test.needsPandoc && !pandoc)
            continue;
        // BeforeLast gives an empty string when there is no dot, and the folder rows have none. So
        // "story.docx" becomes made-from-storydocx, and "folder-md" becomes made-from-folder-md.
        // The rows thus never share a project file.
        const wxString projectName = wxString("made-from-") + wxString(test.file).Lower().BeforeLast('.') +
                                     (test.folder ? wxString(test.file) : wxString(test.file).AfterLast('.'));
        qbNewProjectWizardData data;
        Answer(data, projectName, "Story", "Ann Reed", "en");
        // A document is read into the record before the project is made. A folder is only named
        // here, and its files are read while the project is being made.
        if (test.folder) {
            data.m_startChoice = qbNewProjectWizardData::FromFolder;
            data.m_importFolder = File(wxString("in/") + test.file);
        } else {
            data.m_startChoice = qbNewProjectWizardData::FromDocument;
            data.m_importDocument = File(wxString("in/") + test.file);
            ASSERT_TRUE(ReadWizardDocument(data)) << data.m_settings.m_data.m_importLog;
        }
        ASSERT_NE(nullptr, CreateProjectFromWizardData(data)) << data.m_settings.m_data.m_importLog;
        const wxString name = projectName;
        qbProject* project = Reopened(name);
        ASSERT_NE(nullptr, project);
        wxRichTextStyleSheet* sheet = project->FindStyleSheet("Default Style Sheet");
        ASSERT_NE(nullptr, sheet);
        // The names are gathered just for the failure messages, to show which styles the sheet has
        // instead.
        wxString names;
        for (size_t i = 0; i < sheet->GetParagraphStyleCount(); ++i)
            names << sheet->GetParagraphStyle(i)->GetName() << "; ";
        // The plain name has to be there and the numbered one must not. Looking for the plain one
        // alone would not notice a second copy beside it.
        for (const char* style : {"Heading 1", "Heading 2", "Normal"}) {
            EXPECT_NE(nullptr, sheet->FindParagraphStyle(style)) << style << " in " << names;
            EXPECT_EQ(nullptr, sheet->FindParagraphStyle(wxString(style) + "_1")) << style << "_1 in " << names;
        }
        // The headings themselves carry the project's styles.
        wxArrayString headingStyles;
        for (tsDocument* document : Sections(*project)) {
            auto* section = wxDynamicCast(document, qbTextSectionScrap);
            wxRichTextBuffer buffer;
            ASSERT_TRUE(section && section->LoadIntoBuffer(buffer, nullptr));
            for (wxRichTextObject* child : buffer.GetChildren()) {
                auto* paragraph = wxDynamicCast(child, wxRichTextParagraph);
                // A child that is no paragraph gives an empty text. That equals none of the three
                // headings, so paragraph cannot be null where its style is read below.
                const wxString text = paragraph ? paragraph->GetTextForRange(paragraph->GetRange()) : wxString();
                if (text == "Arrival" || text == "Departure" || text == "At the door")
                    headingStyles.Add(text + "=" + paragraph->GetAttributes().GetParagraphStyleName());
            }
        }
        // The headings are joined in the order of the book, so one that is missing, doubled or out
        // of place fails the comparison as well as one with the wrong style.
        EXPECT_EQ("Arrival=Heading 1;At the door=Heading 2;Departure=Heading 1", wxJoin(headingStyles, ';'));
    }
}

// The Formats page of Project Import Options: every format and preset, ticked as the record says;
// Check All and Clear All; OK keeps the ticked names in the list's order and drops names the list
// does not show.
TEST_F(NewProjectWizardTest, TheFormatsPageChoosesTheInitialFormats)
{
    wxStringInputStream empty("");
    wxFileConfig config(empty);
    auto* wizard = new qbNewProjectWizard;
    qbNewProjectWizardData& data = wizard->GetWizardData();
    SeedNewProjectWizardData(data, File("books"), "Seeded Name");
    // This is the order in which the dialog lists the formats. It matters below, where a format is
    // ticked by its position.
    const std::vector<wxString> everything = {"Epub", "Lulu Epub", "Epub 3", "Kindle", "OpenDocument",
                                              "Smashwords OpenDocument", "Text", "HTML", "MP3", "HTB",
                                              "CHM", "CBZ", "DAISY"};
    EXPECT_EQ(everything, std::vector<wxString>(data.m_settings.m_initialFormats.begin(),
                                                data.m_settings.m_initialFormats.end()))
        << "a new project starts with every format";
    ASSERT_TRUE(wizard->Create(nullptr, 11000, "New Project"));
    // Kindle stands before Epub, with an unknown name between them. The result can then show both
    // effects of OK: the names are put in the order of the list, and the unknown one is dropped.
    // The null character switches off escaping in wxSplit.
    data.m_settings.m_initialFormats = wxSplit("Kindle,No Such Format,Epub", ',', '\0');
    // Reads the ticked names from the top of the list down, so the result is in the list's order
    // and not in the record's.
    const auto ticked = [](wxCheckListBox* list) {
        std::vector<wxString> names;
        for (unsigned i = 0; i < list->GetCount(); ++i)
            if (list->IsChecked(i))
                names.push_back(list->GetString(i));
        return names;
    };
    {
        qbNewProjectImportOptionsDialog dialog;
        dialog.SetWizard(wizard);
        dialog.SetConfig(&config);
        ASSERT_TRUE(dialog.Create(wizard));
        dialog.TransferDataToWindow();
        wxCheckListBox* list = dialog.GetFormatsCtrl();
        ASSERT_NE(nullptr, list);
        const wxArrayString shown = list->GetStrings();
        EXPECT_EQ(everything, std::vector<wxString>(shown.begin(), shown.end()));
        EXPECT_EQ((std::vector<wxString>{"Epub", "Kindle"}), ticked(list));
        // Ticking and clearing everything changes the boxes alone. As the dialog is not read back,
        // the record must still have its three names afterwards, the unknown one included.
        dialog.TickAllFormats(true);
        EXPECT_EQ(everything, ticked(list));
        dialog.TickAllFormats(false);
        EXPECT_TRUE(ticked(list).empty());
        // Cancelled: the record keeps its list.
    }
    EXPECT_EQ(3u, data.m_settings.m_initialFormats.size());
    {
        qbNewProjectImportOptionsDialog dialog;
        dialog.SetWizard(wizard);
        dialog.SetConfig(&config);
        ASSERT_TRUE(dialog.Create(wizard));
        dialog.TransferDataToWindow();
        // Counted from 0, position 7 is HTML. Epub at 0 and Kindle at 3 are ticked already from
        // the record, which makes the three names expected below.
        dialog.GetFormatsCtrl()->Check(7, true);
        ASSERT_TRUE(dialog.TransferDataFromWindow());
    }
    EXPECT_EQ((std::vector<wxString>{"Epub", "Kindle", "HTML"}),
              std::vector<wxString>(data.m_settings.m_initialFormats.begin(), data.m_settings.m_initialFormats.end()));
    wizard->Destroy();
}

// The initial formats become the new project's configurations, one a name, each set up for its
// kind of book; with none the project has its one default configuration.
TEST_F(NewProjectWizardTest, EachInitialFormatBecomesAConfigurationOfTheNewProject)
{
    // The third column lists the expected configurations by name, the fourth the formats switched
    // on in each of them. A plus joins the formats of one configuration and a semicolon divides
    // configurations, so "epub;epub+mobi" means that the second one makes both.
    const struct
    {
        const char* name;
        const char* formats;
        const char* configurations;
        const char* enabled;
    } cases[] = {
        {"none", "", "Default", "epub"},
        // A Kindle book is made from its Epub.
        {"two", "Epub,Kindle", "Epub;Kindle", "epub;epub+mobi"},
        {"a preset twice and no format", "Epub 3,Epub 3,No Such Format", "Epub 3", "epub"},
        {"text and HTML", "Text,HTML", "Text;HTML", "txt;html"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        const wxString name = wxString("formats ") + test.name;
        qbNewProjectWizardData data;
        Answer(data, name, "Formats", "Ann Reed", "en");
        data.m_settings.m_initialFormats = wxSplit(test.formats, ',', '\0');
        ASSERT_NE(nullptr, CreateProjectFromWizardData(data)) << data.m_settings.m_data.m_importLog;
        qbProject* project = Reopened(name);
        ASSERT_NE(nullptr, project);
        const qbBuildConfigurations& configurations = project->GetProjectData().m_configurations;
        wxArrayString names;
        wxArrayString enabled;
        for (int i = 0; i < configurations.GetCount(); ++i) {
            const qbBuildConfiguration* configuration = configurations.GetItem(i);
            names.Add(configuration->GetName());
            wxArrayString on;
            // The formats are asked for in a fixed order, so the joined string comes out the same
            // whatever order the configuration keeps them in.
            for (const char* id : {"epub", "mobi", "odt", "txt", "html"})
                if (configuration->IsFormatEnabled(id))
                    on.Add(id);
            enabled.Add(wxJoin(on, '+'));
        }
        EXPECT_EQ(test.configurations, wxJoin(names, ';'));
        EXPECT_EQ(test.enabled, wxJoin(enabled, ';'));
        // Found just in the row that asks for the Epub 3 preset. Elsewhere the pointer is null and
        // the check is passed over.
        if (const qbBuildConfiguration* epub3 = configurations.FindConfiguration("Epub 3"))
            EXPECT_EQ("3", epub3->GetString("Epub version"));
    }
}

namespace {

// A style-sheet file of one sheet, "House Style": the default styles with a larger Heading 1 and a
// style of its own, "Fancy Title".
bool WriteHouseStyleSheet(const wxString& path)
{
    wxRichTextStyleSheet house;
    // The default styles go in first. The Heading 1 that is changed further down comes from them,
    // and without them the lookup would give null.
    qbProject::CreateDefaultStyleSheet(&house, 12);
    house.SetName("House Style");
    auto* fancy = new wxRichTextParagraphStyleDefinition("Fancy Title");
    wxRichTextAttr large;
    large.SetFontSize(30);
    fancy->SetStyle(large);
    house.AddParagraphStyle(fancy);
    // A copy of the style's attributes is changed and set back whole, so the attributes of the
    // heading other than its size stay as they were.
    wxRichTextAttr heading = house.FindParagraphStyle("Heading 1")->GetStyle();
    heading.SetFontSize(22);
    house.FindParagraphStyle("Heading 1")->SetStyle(heading);
    wxStyleSheetDatabase file;
    file.AddSheet(house);
    // False means that the file could not be written; the callers assert on it, since their cases
    // need the file.
    return file.SaveFile(path);
}

} // namespace

// A style-sheet template: its sheets replace the new project's (a sheet for text scraps is added
// when the file has none), or with "merge" its styles go into the project's default sheet, a style
// of the same name taking the file's definition. A file that is missing or damaged changes nothing.
TEST_F(NewProjectWizardTest, AStyleSheetTemplateGivesTheNewProjectItsStyles)
{
    ASSERT_TRUE(WriteHouseStyleSheet(File("in/house.stylesheet")));
    WriteText(File("in/damaged.stylesheet"), "not a style sheet at all, only some words");
    // The sheets column gives the names of the project's sheets in order, joined by semicolons,
    // and fancy says whether the first sheet must have the style "Fancy Title". The rows for a
    // missing and a damaged file expect the same sheets as a project made without any template.
    const struct
    {
        const char* name;
        const char* path;
        bool merge;
        const char* sheets;
        bool fancy;
    } cases[] = {
        {"replacing", "in/house.stylesheet", false, "House Style;Scraps Style Sheet", true},
        {"merging", "in/house.stylesheet", true, "Default Style Sheet;Scraps Style Sheet", true},
        {"missing", "in/nowhere.stylesheet", false, "Default Style Sheet;Scraps Style Sheet", false},
        {"damaged", "in/damaged.stylesheet", true, "Default Style Sheet;Scraps Style Sheet", false},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        const wxString name = wxString("styled ") + test.name;
        qbNewProjectWizardData data;
        Answer(data, name, "Styled", "Ann Reed", "en");
        data.m_settings.m_initialFormats.clear();
        qbImportSettings& import = data.m_settings.m_data.m_importSettings;
        import.m_styleSheetTemplate = File(test.path);
        import.m_mergeStyleSheet = test.merge;
        // Silences the log messages of wxWidgets while it lives, to the end of this round. Two
        // rows name a file that cannot be used, and the outcome is judged by the project instead.
        wxLogNull quiet;
        ASSERT_NE(nullptr, CreateProjectFromWizardData(data)) << data.m_settings.m_data.m_importLog;
        qbProject* project = Reopened(name);
        ASSERT_NE(nullptr, project);
        const wxStyleSheetDatabase& sheets = project->GetProjectData().m_styleSheets;
        wxArrayString names;
        for (size_t i = 0; i < sheets.GetCount(); ++i)
            names.Add(sheets.GetSheet(i)->GetName());
        EXPECT_EQ(test.sheets, wxJoin(names, ';'));
        // The first sheet is the house style when the file replaces, and the project's own default
        // sheet when it is merged. The lookups below are therefore the same for each row.
        wxRichTextStyleSheet* first = sheets.GetSheet(0);
        wxRichTextParagraphStyleDefinition* fancy = first->FindParagraphStyle("Fancy Title");
        EXPECT_EQ(test.fancy, fancy != nullptr);
        // The house sheet sets Heading 1 to 22, and the project's own has 16. The style is merged
        // with its base before the size is read, because a style may take its size from the one it
        // is based on.
        EXPECT_EQ(test.fancy ? 22 : 16, first->FindParagraphStyle("Heading 1")->GetStyleMergedWithBase(first).GetFontSize());
        // The project's own styles stay beside the file's.
        EXPECT_NE(nullptr, first->FindParagraphStyle("Body Text"));
        // Every configuration uses a sheet the project has.
        const qbBuildConfigurations& configurations = project->GetProjectData().m_configurations;
        // Configurations name their sheet, and replacing the sheets removes the name they began
        // with. Each must have been given a name that still exists, or its books would be made
        // without their styles.
        for (int i = 0; i < configurations.GetCount(); ++i)
            EXPECT_NE(nullptr, sheets.FindSheet(configurations.GetItem(i)->GetString("Style sheet")));
    }
}

// A style sheet chosen as the Locations page's template: the project starts from nothing with the
// sheet's styles, and the import options offer them.
TEST_F(NewProjectWizardTest, AStyleSheetChosenAsTheTemplateGivesTheProjectItsStyles)
{
    ASSERT_TRUE(WriteHouseStyleSheet(File("in/House.stylesheet")));
    auto* wizard = new qbNewProjectWizard;
    qbNewProjectWizardData& data = wizard->GetWizardData();
    SeedNewProjectWizardData(data, File("books"), "Seeded Name");
    wizard->SetTemplateFolders(File("none"), File("none"));
    ASSERT_TRUE(wizard->Create(nullptr, 11000, "New Project"));
    // The details are set before the template is chosen, because Answer seeds the record again and
    // is meant for the start of the work.
    Answer(data, "house styled", "House Styled", "Ann Reed", "en");
    qbLocationsWizardPage* locations = wizard->GetLocationsPage();
    locations->TransferDataToWindow();
    // The same box takes both kinds of template. A style sheet goes into the import settings and
    // leaves the project template empty, as the next checks show, so only one of the two is in
    // force.
    locations->ChooseTemplate(File("in/House.stylesheet"), data.m_templateComponents);
    ASSERT_TRUE(locations->TransferDataFromWindow());
    EXPECT_TRUE(data.m_projectTemplate.empty());
    EXPECT_EQ(File("in/House.stylesheet"), data.m_settings.m_data.m_importSettings.m_styleSheetTemplate);
    wxWizardEvent onwards(wxEVT_SCROLLING_WIZARD_BEFORE_CHANGE, wizard->GetId(), true, locations);
    locations->GetEventHandler()->ProcessEvent(onwards);
    EXPECT_TRUE(onwards.IsAllowed());
    // Back on the page, the style sheet is still the template shown.
    locations->TransferDataToWindow();
    EXPECT_TRUE(locations->GetUseTemplateCtrl()->GetValue());
    EXPECT_EQ(File("in/House.stylesheet"), locations->GetTemplateCtrl()->GetValue());
    {
        qbNewProjectImportOptionsDialog dialog;
        dialog.SetWizard(wizard);
        ASSERT_TRUE(dialog.Create(wizard));
        // The list of styles has been filled by Create alone, from the template chosen in the
        // wizard's record. Neither a configuration nor TransferDataToWindow is needed to see it.
        EXPECT_NE(wxNOT_FOUND, dialog.GetFirstStyleCtrl()->FindString("Fancy Title"));
    }
    // Made while the wizard still exists, since data is a reference into it.
    ASSERT_NE(nullptr, CreateProjectFromWizardData(data)) << data.m_settings.m_data.m_importLog;
    wizard->Destroy();
    qbProject* project = Reopened("house styled");
    ASSERT_NE(nullptr, project);
    wxRichTextStyleSheet* sheet = project->GetProjectData().m_styleSheets.GetSheet(0);
    EXPECT_EQ("House Style", sheet->GetName());
    EXPECT_NE(nullptr, sheet->FindParagraphStyle("Fancy Title"));
    EXPECT_EQ(1u, Sections(*project).size()) << "an empty book gets its first section";
}

namespace {

// The writer's advanced settings naming their default templates.
class DefaultTemplateSettings : public qbProjectAppServices
{
public:
    // A name that is not in the map gives back the caller's default, so a test sets just the
    // settings it is about.
    wxString GetAdvancedSettingString(const wxString& name, const wxString& defaultValue) override
    {
        const auto found = values.find(name);
        return found != values.end() ? found->second : defaultValue;
    }
    std::map<wxString, wxString> values;
};

} // namespace

// The default project and style-sheet templates of the advanced settings start the wizard's record
// while their files exist; a template the record names already stays.
TEST_F(NewProjectWizardTest, TheDefaultTemplatesOfTheSettingsSeedTheWizard)
{
    ASSERT_TRUE(WriteHouseStyleSheet(File("in/House.stylesheet")));
    WriteText(File("in/Plan.quobe"), "stands for a project file");
    DefaultTemplateSettings settings;
    // The object is local to this test and installed by its address, so it must be taken out again
    // before it goes. The checks up to that point are EXPECTs, which do not leave the test early,
    // so the last line is reached even when one of them fails.
    qbProjectAppServices::Install(&settings);
    // The first two path columns are what the settings name, the last two what the record must
    // hold after seeding. The file in/Other.quobe is never written and still stays: whether a file
    // exists is asked of the defaults, not of a template that the record has already.
    const struct
    {
        const char* name;
        const char* project;
        const char* styleSheet;
        const char* alreadyChosen;
        const char* seededProject;
        const char* seededStyleSheet;
    } cases[] = {
        {"none", "", "", "", "", ""},
        {"both", "in/Plan.quobe", "in/House.stylesheet", "", "in/Plan.quobe", "in/House.stylesheet"},
        {"files gone", "in/Gone.quobe", "in/Gone.stylesheet", "", "", ""},
        {"a template chosen already", "in/Plan.quobe", "", "in/Other.quobe", "in/Other.quobe", ""},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        // Both settings are written in each round, as an empty string where the row gives none,
        // because the map keeps its values from one row to the next.
        settings.values["Default project template"] = *test.project ? File(test.project) : wxString();
        settings.values["Default style sheet template"] = *test.styleSheet ? File(test.styleSheet) : wxString();
        qbNewProjectWizardData data;
        if (*test.alreadyChosen)
            data.m_projectTemplate = File(test.alreadyChosen);
        SeedNewProjectWizardData(data, File("books"), "Seeded Name");
        EXPECT_EQ(*test.seededProject ? File(test.seededProject) : wxString(), data.m_projectTemplate);
        EXPECT_EQ(*test.seededStyleSheet ? File(test.seededStyleSheet) : wxString(),
                  data.m_settings.m_data.m_importSettings.m_styleSheetTemplate);
    }
    qbProjectAppServices::Install(nullptr);
}

namespace {

// Advanced settings as a writer set them: strings and switches, the rest at their defaults.
class WriterSettings : public qbProjectAppServices
{
public:
    // The object installs itself for as long as it lives. A test that is left early by a failed
    // ASSERT still takes it out, through the destructor, and no later test meets a dangling
    // pointer.
    WriterSettings() { qbProjectAppServices::Install(this); }
    ~WriterSettings() override { qbProjectAppServices::Install(nullptr); }
    wxString GetAdvancedSettingString(const wxString& name, const wxString& defaultValue) override
    {
        const auto found = strings.find(name);
        return found != strings.end() ? found->second : defaultValue;
    }
    bool GetAdvancedSettingBool(const wxString& name, bool defaultValue) override
    {
        const auto found = switches.find(name);
        return found != switches.end() ? found->second : defaultValue;
    }
    std::map<wxString, wxString> strings;
    std::map<wxString, bool> switches;
};

// Differs from Reopened in the last argument to OpenProject, which is false here. The reimport
// tests use it, because they fill and save the project they have opened. It closes the other
// projects first and may return null, as Reopened does.
qbProject* OpenForWriting(tsProjectManager& manager, const wxString& path)
{
    manager.CloseAllProjects(true);
    auto* project = wxDynamicCast(manager.OpenProject(path, false, false), qbProject);
    if (project)
        project->EnsureRootFolders();
    return project;
}

// Stands in for the program's help while it lives: each request is noted by its topic number and
// nothing is opened. The constructor and the destructor put it in place and remove it, so it must
// be declared before the windows whose help is tried.
class RecordingHelp : public wxUICustomization
{
public:
    RecordingHelp() { wxMessageDialogEx::SetUICustomization(this); }
    ~RecordingHelp() override { wxMessageDialogEx::SetUICustomization(nullptr); }
    bool ShowHelp(int helpId, wxWindow*) override
    {
        topics.push_back(helpId);
        return true;
    }
    std::vector<int> topics;
};

} // namespace

// The writer's default details fill what the wizard starts with while "Auto-fill metadata" is on;
// the user's name is the author only then. The language and the year are always there.
TEST_F(NewProjectWizardTest, TheWritersDefaultDetailsSeedTheWizardWhileAutoFillIsOn)
{
    WriterSettings settings;
    const wxString year = wxDateTime::Now().Format("%Y");
    // In the last row the defaults for author and language are given but must not be used. With
    // auto-fill off the language is "en" and not the default "fr", and the other details stay
    // empty.
    const struct
    {
        const char* name;
        bool autoFill;
        const char* defaultAuthor;
        const char* defaultLanguage;
        const char* author;
        const char* publisher;
        const char* site;
        const char* subject;
        const char* language;
    } cases[] = {
        {"defaults given", true, "Default Writer", "fr", "Default Writer", "Small Press", "press.example", "Walks",
         "fr"},
        {"no default author: the user's name", true, "", "", "Seeded Name", "Small Press", "press.example", "Walks",
         "en"},
        {"auto-fill off", false, "Default Writer", "fr", "", "", "", "", "en"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        // The settings object outlives the rounds, so the values that vary are written again in
        // each one. Publisher, site and subject are the same throughout, and the table expects
        // them to appear or not by the switch alone.
        settings.switches["Auto-fill metadata"] = test.autoFill;
        settings.strings["Default author"] = test.defaultAuthor;
        settings.strings["Default language"] = test.defaultLanguage;
        settings.strings["Default publisher"] = "Small Press";
        settings.strings["Default web site"] = "press.example";
        settings.strings["Default subject"] = "Walks";
        qbNewProjectWizardData data;
        SeedNewProjectWizardData(data, File("books"), "Seeded Name");
        const ebBasicInfo& info = data.m_settings.m_data.m_basicInfo;
        EXPECT_EQ(test.author, info.m_author.GetFirstValue());
        EXPECT_EQ(test.publisher, info.m_publisher.GetFirstValue());
        EXPECT_EQ(test.site, info.m_url.GetFirstValue());
        EXPECT_EQ(test.subject, info.m_subject.GetFirstValue());
        EXPECT_EQ(test.language, info.m_language.GetFirstValue());
        EXPECT_EQ(year, info.m_date.GetFirstValue());
    }
}

// Help on each page opens that page's topic of the manual.
TEST_F(NewProjectWizardTest, HelpOpensTheTopicOfThePageShown)
{
    RecordingHelp help;
    auto* wizard = new qbNewProjectWizard;
    SeedNewProjectWizardData(wizard->GetWizardData(), File("books"), "Seeded Name");
    ASSERT_TRUE(wizard->Create(nullptr, qbID_NEW_PROJECT_WIZARD, "New Project"));
    // The topics run from 1110 to 1118, and no two pages share one, so a page that answered with
    // its neighbour's topic would be caught.
    const std::pair<wxWizardPage*, int> pages[] = {
        {wizard->GetInitialPage(), 1110}, {wizard->GetLocationsPage(), 1111}, {wizard->GetLayoutPage(), 1112},
        {wizard->GetImportPage(), 1113},  {wizard->GetContentPage(), 1114},   {wizard->GetErrorLogPage(), 1115},
        {wizard->GetSingleFilePage(), 1116}, {wizard->GetTextFilePage(), 1117}, {wizard->GetCoverPage(), 1118}};
    for (const auto& page : pages) {
        SCOPED_TRACE(page.second);
        // Emptied for each page, so the comparison also shows that the help was opened exactly
        // once.
        help.topics.clear();
        wxWizardEvent event(wxEVT_WIZARD_HELP, wizard->GetId(), true, page.first);
        page.first->GetEventHandler()->ProcessEvent(event);
        EXPECT_EQ(std::vector<int>{page.second}, help.topics);
    }
    // Without a page there is no topic, and the answer is 0 instead of a failure.
    EXPECT_EQ(0, wizard->GetHelpTopic(nullptr));
    wizard->Destroy();

    qbProjectBrowserDialog browser;
    browser.CreateForBrowsing(nullptr, wxID_ANY, nullptr);
    auto* button = wxDynamicCast(browser.FindWindow(wxID_HELP), wxButton);
    ASSERT_NE(nullptr, button) << "the browser has a Help button";
    help.topics.clear();
    // The click is sent to the button itself. Being a command event, it travels from there up
    // through the button's parents, as a real one would.
    wxCommandEvent click(wxEVT_BUTTON, wxID_HELP);
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
    EXPECT_EQ(std::vector<int>{1249}, help.topics);
}

// A reimport starts from the open project, with what it was made from, and fills it again: the
// sections are the source's as it is now, the file and the configurations stay.
TEST_F(NewProjectWizardTest, AReimportStartsFromTheProjectAndFillsItAgain)
{
    wxFileName::Mkdir(File("in/pages"));
    const struct
    {
        const char* name;
        int start;
        const char* source;
        const char* before;
        const char* after;
    } cases[] = {
        {"a Markdown document", qbNewProjectWizardData::FromDocument, "in/walk.md",
         "# Morning\n\nOld words.\n", "# Evening\n\nNew words.\n"},
        {"a folder", qbNewProjectWizardData::FromFolder, "in/pages", "Old words.\n", "New words.\n"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        const bool folder = test.start == qbNewProjectWizardData::FromFolder;
        // For a folder the text goes into a page inside it, for a document into the document
        // itself. The same path is written twice, first with the old words and later with the new
        // ones.
        const wxString text = folder ? File(wxString(test.source) + "/01 page.txt") : File(test.source);
        WriteText(text, test.before);
        qbNewProjectWizardData made;
        Answer(made, "walk", "A Walk", "Ann Reed", "en");
        // The seeded list has every format. It is replaced by two, so that the number of
        // configurations is known and small enough to compare after the reimport.
        made.m_settings.m_initialFormats = wxArrayString();
        made.m_settings.m_initialFormats.Add("Epub");
        made.m_settings.m_initialFormats.Add("Kindle");
        made.m_startChoice = test.start;
        (folder ? made.m_importFolder : made.m_importDocument) = File(test.source);
        if (!folder)
            ASSERT_TRUE(ReadWizardDocument(made)) << made.m_settings.m_data.m_importLog;
        ASSERT_NE(nullptr, CreateProjectFromWizardData(made)) << made.m_settings.m_data.m_importLog;
        // Opened for writing, since the reimport saves into this same project instead of making
        // another.
        qbProject* project = OpenForWriting(m_manager, File("books/walk.quobe"));
        ASSERT_NE(nullptr, project);
        // Kept as a number, because the project is closed and opened again before the count is
        // compared.
        const int configurations = project->GetProjectData().m_configurations.GetCount();
        ASSERT_EQ(2, configurations);
        ASSERT_TRUE(Joined(Texts(*project)).Contains("Old words."));

        // The source changes on disk after the project was made. The new words can reach the
        // project only if the reimport reads the file again and does not rely on anything kept
        // from the first time.
        WriteText(text, test.after);
        qbNewProjectWizardData again;
        // Everything the wizard would ask is taken from the open project: the start choice and its
        // source, the file name and folder, the book's details and the formats. The checks below
        // go through them one by one.
        SeedReimportWizardData(again, *project);
        EXPECT_EQ(test.start, again.m_startChoice);
        EXPECT_EQ(File(test.source), folder ? again.m_importFolder : again.m_importDocument);
        EXPECT_EQ("walk", again.m_settings.m_projectFileName);
        // The folders are compared as file names and not as text, so a difference in how the same
        // path is written does not matter.
        EXPECT_TRUE(wxFileName(again.m_settings.m_projectFolder).SameAs(wxFileName(File("books"))));
        EXPECT_EQ("A Walk", again.m_settings.m_data.m_basicInfo.GetTitle());
        EXPECT_EQ((std::vector<wxString>{"Epub", "Kindle"}),
                  std::vector<wxString>(again.m_settings.m_initialFormats.begin(),
                                        again.m_settings.m_initialFormats.end()));
        if (!folder)
            ASSERT_TRUE(ReadWizardDocument(again)) << again.m_settings.m_data.m_importLog;
        // With a project as second argument the call fills that project and gives the same pointer
        // back, where it would otherwise make a new file.
        ASSERT_EQ(project, CreateProjectFromWizardData(again, project)) << again.m_settings.m_data.m_importLog;
        EXPECT_EQ(File("books/walk.quobe"), project->GetFilename());

        project = Reopened("walk");
        ASSERT_NE(nullptr, project);
        const wxString all = Joined(Texts(*project));
        EXPECT_TRUE(all.Contains("New words.")) << all;
        EXPECT_FALSE(all.Contains("Old words.")) << all;
        EXPECT_EQ(configurations, project->GetProjectData().m_configurations.GetCount());
        EXPECT_EQ("A Walk", project->GetProjectData().m_basicInfo.GetTitle());
        m_manager.CloseAllProjects(true);
        // Both rows use the name "walk". With the file removed, the next round starts from a free
        // name and is not asked about overwriting.
        wxRemoveFile(File("books/walk.quobe"));
    }
}

// A reimport from nothing leaves one empty chapter; a read-only project is refused untouched, and
// so is a No to the question before the wizard.
TEST_F(NewProjectWizardTest, AReimportFromNothingLeavesOneChapterAndARefusalChangesNothing)
{
    WriteText(File("in/walk.md"), "# Morning\n\nOld words.\n");
    qbNewProjectWizardData made;
    Answer(made, "walk", "A Walk", "Ann Reed", "en");
    made.m_startChoice = qbNewProjectWizardData::FromDocument;
    made.m_importDocument = File("in/walk.md");
    ASSERT_TRUE(ReadWizardDocument(made));
    ASSERT_NE(nullptr, CreateProjectFromWizardData(made));
    qbProject* project = OpenForWriting(m_manager, File("books/walk.quobe"));
    ASSERT_NE(nullptr, project);

    // The question comes before the wizard is made. With a No queued the call returns at once, so
    // the test never has to deal with a modal window.
    m_manager.m_answers = {wxNO};
    EXPECT_FALSE(RunReimportProjectWizard(nullptr, *project, File("none"), File("none")));
    ASSERT_EQ(1u, m_manager.m_messages.size());
    EXPECT_EQ("Reimporting will delete the documents from this project. Continue?", m_manager.m_messages[0]);
    EXPECT_EQ(nullptr, qbNewProjectWizard::GetCurrent()) << "no wizard after a No";
    // Asked of the open project itself and not of its file, so a document deleted in memory alone
    // would be noticed as well.
    EXPECT_TRUE(Joined(Texts(*project)).Contains("Old words."));

    qbNewProjectWizardData nothing;
    SeedReimportWizardData(nothing, *project);
    // Seeding has set the start to the document the project was made from. It is changed
    // afterwards, so that the sections go and none come in their place but the one empty chapter.
    nothing.m_startChoice = qbNewProjectWizardData::FromNothing;
    ASSERT_EQ(project, CreateProjectFromWizardData(nothing, project)) << nothing.m_settings.m_data.m_importLog;
    project = Reopened("walk");
    ASSERT_NE(nullptr, project);
    EXPECT_EQ((std::vector<wxString>{"Chapter 1"}), SectionTitles(*project));

    m_manager.CloseAllProjects(true);
    // Both flags are true this time, and the check below confirms that the project is then
    // read-only.
    project = wxDynamicCast(m_manager.OpenProject(File("books/walk.quobe"), true, true), qbProject);
    ASSERT_NE(nullptr, project);
    ASSERT_TRUE(project->IsReadOnly());
    qbNewProjectWizardData refused;
    SeedReimportWizardData(refused, *project);
    EXPECT_EQ(nullptr, CreateProjectFromWizardData(refused, project));
    EXPECT_TRUE(refused.m_settings.m_data.m_importLog.StartsWith("Sorry,"));
}

// The book details page: every field writes its part of the metadata, the identifier follows the
// title as it is typed (not as it is shown), and title and author are needed to go on.
TEST_F(NewProjectWizardTest, TheBookDetailsPageWritesTheMetadataAndNeedsTitleAndAuthor)
{
    auto* wizard = new qbNewProjectWizard;
    qbNewProjectWizardData& data = wizard->GetWizardData();
    SeedNewProjectWizardData(data, File("books"), "Seeded Name");
    // Set before the page is shown, to see whether putting the title into its box copies it over
    // the identifier. Only a change made by the user may do that.
    data.m_settings.m_data.m_basicInfo.SetIdentifier("kept-id");
    ASSERT_TRUE(wizard->Create(nullptr, qbID_NEW_PROJECT_WIZARD, "New Project"));
    qbInitialWizardPage* page = wizard->GetInitialPage();
    ASSERT_TRUE(page->TransferDataToWindow());
    EXPECT_EQ("Seeded Name", page->GetAuthorCtrl()->GetValue());
    EXPECT_EQ("en", page->GetLanguageCtrl()->GetValue());
    EXPECT_EQ(wxDateTime::Now().Format("%Y"), page->GetDateCtrl()->GetValue());
    EXPECT_EQ("kept-id", page->GetIdentifierCtrl()->GetValue()) << "showing the title does not copy it";

    // SetValue sends a text event, as typing does, and the page then copies the title to the
    // identifier. ChangeValue sends none, which is why it is used below to fill a box without that
    // effect.
    page->GetTitleCtrl()->SetValue("Harbour: Lights (new).");
    EXPECT_EQ("Harbour: Lights (new).", page->GetIdentifierCtrl()->GetValue());
    page->GetIdentifierCtrl()->ChangeValue("isbn-1");
    // Appending sends a text event too, so the whole title is copied again and the identifier
    // typed a moment ago is lost.
    page->GetTitleCtrl()->AppendText("!");
    EXPECT_EQ("Harbour: Lights (new).!", page->GetIdentifierCtrl()->GetValue()) << "a keystroke copies again";
    // Set after the last change to the title, so nothing copies over it before the page is read
    // back.
    page->GetIdentifierCtrl()->ChangeValue("isbn-2");
    const std::pair<wxTextCtrl*, const char*> typed[] = {
        {page->GetPublisherCtrl(), "Small Press"}, {page->GetContributorsCtrl(), "Ben Cole"},
        {page->GetSubjectCtrl(), "Walks"},         {page->GetSiteCtrl(), "press.example"},
        {page->GetDescriptionCtrl(), "Two lines\nof description."}, {page->GetLanguageCtrl(), "fr"},
        {page->GetDateCtrl(), "2030-01-02"}};
    for (const auto& field : typed)
        field.first->ChangeValue(field.second);
    ASSERT_TRUE(page->TransferDataFromWindow());
    const ebBasicInfo& info = data.m_settings.m_data.m_basicInfo;
    EXPECT_EQ("Harbour: Lights (new).!", info.m_title.GetFirstValue());
    EXPECT_EQ("isbn-2", info.m_identifier.GetFirstValue());
    EXPECT_EQ("Seeded Name", info.m_author.GetFirstValue());
    EXPECT_EQ("Small Press", info.m_publisher.GetFirstValue());
    EXPECT_EQ("Ben Cole", info.m_contributors.GetFirstValue());
    EXPECT_EQ("Walks", info.m_subject.GetFirstValue());
    EXPECT_EQ("press.example", info.m_url.GetFirstValue());
    EXPECT_EQ("Two lines\nof description.", info.m_description.GetFirstValue());
    EXPECT_EQ("fr", info.m_language.GetFirstValue());
    EXPECT_EQ("2030-01-02", info.m_date.GetFirstValue());
    // Spaces kept, colon, parentheses and "!" made underscores, periods gone.
    EXPECT_EQ("Harbour_ Lights _new__", data.m_settings.m_projectFileName);

    // Title or author empty: the user stays, told why.
    const struct
    {
        const char* title;
        const char* author;
        bool allowed;
    } moves[] = {{"", "Ann", false}, {"A Book", "", false}, {"   ", "Ann", true}, {"A Book", "Ann", true}};
    // The third row has a title of three blanks and may go on: the page asks whether the box is
    // empty and does not trim it first.
    for (const auto& move : moves) {
        SCOPED_TRACE(std::string(move.title) + "/" + move.author);
        m_manager.m_messages.clear();
        page->GetTitleCtrl()->ChangeValue(move.title);
        page->GetAuthorCtrl()->ChangeValue(move.author);
        wxWizardEvent event(wxEVT_WIZARD_PAGE_CHANGING, wizard->GetId(), true, page);
        page->GetEventHandler()->ProcessEvent(event);
        EXPECT_EQ(move.allowed, event.IsAllowed());
        // A refused move gives exactly one message and an allowed one gives none, which is why the
        // messages are cleared in each round.
        EXPECT_EQ(move.allowed ? std::vector<wxString>{} : std::vector<wxString>{"Please fill in mandatory fields."},
                  m_manager.m_messages);
    }

    // Metadata replaced while the wizard runs (a template loaded) is what the page shows next.
    ebBasicInfo replaced;
    replaced.SetTitle("Template Title");
    replaced.SetIdentifier("template-id");
    replaced.SetAuthor("Template Author");
    // The whole set of details is replaced, not single fields. The page must therefore take its
    // values from the record each time it is shown and not keep those it read before.
    data.m_settings.m_data.m_basicInfo = replaced;
    ASSERT_TRUE(page->TransferDataToWindow());
    EXPECT_EQ("Template Title", page->GetTitleCtrl()->GetValue());
    EXPECT_EQ("template-id", page->GetIdentifierCtrl()->GetValue());
    EXPECT_EQ("Template Author", page->GetAuthorCtrl()->GetValue());
    wizard->Destroy();
}

// The layout page: a reflowable book by default with the fixed-layout choices shut, opened by the
// fixed-layout choice (the background picture only once asked for); the values are kept whichever
// kind is chosen, and a page size without a background takes away an earlier picture.
TEST_F(NewProjectWizardTest, TheLayoutPageChoosesTheKindOfBookAndItsPages)
{
    auto* wizard = new qbNewProjectWizard;
    qbNewProjectWizardData& data = wizard->GetWizardData();
    SeedNewProjectWizardData(data, File("books"), "Seeded Name");
    ASSERT_TRUE(wizard->Create(nullptr, qbID_NEW_PROJECT_WIZARD, "New Project"));
    qbLayoutChoiceWizardPage* page = wizard->GetLayoutPage();
    ASSERT_TRUE(page->TransferDataToWindow());
    EXPECT_TRUE(page->GetReflowableCtrl()->GetValue());
    EXPECT_EQ(2, page->GetPageCountCtrl()->GetValue());
    EXPECT_EQ("512", page->GetWidthCtrl()->GetValue());
    EXPECT_EQ("Portrait and landscape", page->GetBookStyleCtrl()->GetStringSelection());
    // Gives the state of the controls in a fixed order: book style, width, page templates,
    // background box, swatch and page count. The fifth, the swatch, is the one that stays shut
    // after fixed layout is chosen, until a background is asked for.
    const auto enabled = [page] {
        return std::vector<bool>{page->GetBookStyleCtrl()->IsEnabled(), page->GetWidthCtrl()->IsEnabled(),
                                 page->GetPageTemplatesCtrl()->IsEnabled(), page->GetBackgroundCtrl()->IsEnabled(),
                                 page->GetSwatchCtrl()->IsEnabled(), page->GetPageCountCtrl()->IsEnabled()};
    };
    EXPECT_EQ((std::vector<bool>{false, false, false, false, false, false}), enabled());
    // Sends the event that a click on the control would send. Setting a control from code sends
    // none, and the other controls are opened and shut in answer to it.
    const auto choose = [](wxWindow* control, wxEventType type) {
        wxCommandEvent event(type, control->GetId());
        event.SetEventObject(control);
        control->GetEventHandler()->ProcessEvent(event);
    };
    page->GetFixedCtrl()->SetValue(true);
    choose(page->GetFixedCtrl(), wxEVT_RADIOBUTTON);
    EXPECT_EQ((std::vector<bool>{true, true, true, true, false, true}), enabled());
    page->GetBackgroundCtrl()->SetValue(true);
    choose(page->GetBackgroundCtrl(), wxEVT_CHECKBOX);
    EXPECT_TRUE(page->GetSwatchCtrl()->IsEnabled());

    wxImageBlock picture;
    // These bytes are no real picture, and none is needed: the test looks only at the size of the
    // stored block, which has to fall to 0.
    const unsigned char bytes[] = {1, 2, 3, 4};
    picture.SetData(bytes, sizeof bytes);
    page->GetSwatchCtrl()->SetImageBlock(picture);
    wxRichTextPageSizeDefinition plain("card", "600", "900", "", false);
    plain.m_margin = "12";
    // Taking a page size copies its width, height and margin. As this one has no background, it
    // also has to untick the box and empty the swatch, or the new size would keep a picture made
    // for the old one.
    page->TakePageSize(plain);
    EXPECT_EQ("600", page->GetWidthCtrl()->GetValue());
    EXPECT_EQ("900", page->GetHeightCtrl()->GetValue());
    EXPECT_EQ("12", page->GetMarginCtrl()->GetValue());
    EXPECT_FALSE(page->GetBackgroundCtrl()->GetValue());
    EXPECT_EQ(0u, page->GetSwatchCtrl()->GetImageBlock().GetDataSize()) << "the earlier picture went";

    page->GetBookStyleCtrl()->SetSelection(qbFixedLayoutSettings::LandscapeTwoPagesPerSpread);
    page->GetPageCountCtrl()->SetValue(3);
    // The reflowable book is chosen last, after the fixed-layout values have been changed. The
    // record must hold those values all the same, for a user who changes back.
    page->GetReflowableCtrl()->SetValue(true);
    ASSERT_TRUE(page->TransferDataFromWindow());
    const qbFixedLayoutSettings& layout = data.m_settings.m_data.m_fixedLayoutSettings;
    EXPECT_FALSE(layout.m_fixedLayout);
    EXPECT_EQ("600", layout.m_pageWidth) << "kept although the book reflows";
    EXPECT_EQ(qbFixedLayoutSettings::LandscapeTwoPagesPerSpread, layout.m_pageType);
    EXPECT_EQ(3, layout.m_initialPageCount);
    wizard->Destroy();
}

// A new fixed-layout book starts with its pages, each placed in the spread its book style gives
// and of the size chosen, and every configuration that makes fixed pages is set for them.
TEST_F(NewProjectWizardTest, ANewFixedLayoutBookStartsWithItsPagesInTheirSpreads)
{
    // The program's page documents, as the program registers them at its start.
    InstallFixedLayoutDocumentType();
    tsProjectTemplate* projectType = m_manager.FindProjectTemplateByName("quobe-project");
    ASSERT_NE(nullptr, projectType);
    // Asked first, so the document type is not added a second time when the project type has it
    // already.
    if (!projectType->FindDocumentTemplateByType("fixed-layout-section-document"))
        projectType->AddDocumentTemplate(GetDocumentTemplateFactory("fixed-layout-section-document")());
    // Each row gives a book style, the number of pages to start with and the kind expected for
    // each page. Three pages in spreads of two come out as left, right, left, so the last spread
    // is half filled. A double-page spread is one document and not two.
    const struct
    {
        int style;
        int count;
        std::vector<int> kinds;
    } cases[] = {
        {qbFixedLayoutSettings::PortraitAndLandscape, 2,
         {qbFixedLayoutDocumentData::SingleLeftPage, qbFixedLayoutDocumentData::SingleRightPage}},
        {qbFixedLayoutSettings::LandscapeTwoPagesPerSpread, 3,
         {qbFixedLayoutDocumentData::SpreadLeftPage, qbFixedLayoutDocumentData::SpreadRightPage,
          qbFixedLayoutDocumentData::SpreadLeftPage}},
        {qbFixedLayoutSettings::LandscapeDoublePageSpread, 1, {qbFixedLayoutDocumentData::DoublePageSpread}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.style);
        // The number of the style is part of the name, so each round has a project file of its
        // own.
        const wxString name = wxString::Format("pages%d", test.style);
        qbNewProjectWizardData data;
        Answer(data, name, "Picture Book", "Ann Reed", "en");
        data.m_settings.m_initialFormats = wxArrayString();
        data.m_settings.m_initialFormats.Add("Epub");
        qbFixedLayoutSettings& layout = data.m_settings.m_data.m_fixedLayoutSettings;
        layout.m_fixedLayout = true;
        layout.m_pageType = test.style;
        layout.m_initialPageCount = test.count;
        // The settings keep measures as text and the page documents as numbers, so "600" here has
        // to come back as 600 below.
        layout.m_pageWidth = "600";
        layout.m_pageHeight = "800";
        layout.m_pageMargin = "10";
        ASSERT_NE(nullptr, CreateProjectFromWizardData(data)) << data.m_settings.m_data.m_importLog;
        qbProject* project = Reopened(name);
        ASSERT_NE(nullptr, project);
        std::vector<wxString> titles;
        std::vector<int> kinds;
        for (tsDocument* section : Sections(*project)) {
            titles.push_back(section->GetTitle());
            auto* page = wxDynamicCast(section, qbFixedLayoutDocument);
            ASSERT_NE(nullptr, page) << section->GetTitle();
            // The kind of page and its measures are read from the document's content, so it is
            // loaded before they are asked for.
            ASSERT_TRUE(page->LoadContent());
            kinds.push_back(page->GetPageType());
            EXPECT_EQ(600, page->GetPageWidth());
            EXPECT_EQ(800, page->GetPageHeight());
            EXPECT_EQ(10, page->GetMargin());
        }
        std::vector<wxString> expected;
        for (int i = 1; i <= test.count; ++i)
            expected.push_back(wxString::Format("Page %d", i));
        EXPECT_EQ(expected, titles);
        EXPECT_EQ(test.kinds, kinds);
        const qbBuildConfigurations& configurations = project->GetProjectData().m_configurations;
        ASSERT_GT(configurations.GetCount(), 0);
        EXPECT_TRUE(configurations.GetItem(0)->GetBool("Enable fixed layout"));
        EXPECT_TRUE(project->GetProjectData().m_fixedLayoutSettings.m_fixedLayout);
    }
}

// The Locations page refuses a name it cannot use and asks before it makes a folder; the folder
// used is offered first next time, and twenty are kept.
TEST_F(NewProjectWizardTest, TheLocationsPageChecksTheNameAndTheFolderAndKeepsRecentFolders)
{
    wxArrayString recent;
    // Twenty entries fill the list to its limit, so each folder added must push one out at the
    // end. The folders are never made, as the page only has to offer them.
    for (int i = 0; i < 20; ++i)
        recent.Add(File(wxString::Format("old%d", i)));
    const struct
    {
        const char* name;
        const char* folder;
        std::deque<int> answers;
        bool allowed;
        const char* said;
    } cases[] = {
        {"", "books", {}, false, "Please specify a file name for your e-book."},
        {"My.Book", "books", {}, false, "The project name cannot contain periods."},
        {"My Book.QUOBE", "books", {}, false, "The project name cannot contain periods."},
        {"My Book", "", {}, false, "Please specify a project folder."},
        {"My Book", "new/deeper", {wxNO}, false, "Folder %s does not exist. Should Quobe create it?"},
        {"My Book", "new/deeper", {wxYES}, true, "Folder %s does not exist. Should Quobe create it?"},
        {"My Book.quobe", "books", {}, true, ""},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(std::string(test.name) + " in " + test.folder);
        auto* wizard = new qbNewProjectWizard;
        SeedNewProjectWizardData(wizard->GetWizardData(), File("books"), "Seeded Name");
        wizard->SetTemplateFolders(File("none"), File("none"));
        // The wizard is given the address of the list and changes it when a folder is used. The
        // list is declared outside the loop, so it carries over from one round to the next, and it
        // must outlive each wizard.
        wizard->SetRecentFolders(&recent);
        ASSERT_TRUE(wizard->Create(nullptr, qbID_NEW_PROJECT_WIZARD, "New Project"));
        qbLocationsWizardPage* locations = wizard->GetLocationsPage();
        locations->TransferDataToWindow();
        EXPECT_EQ(recent.size(), locations->GetFolderCtrl()->GetCount()) << "the recent folders are offered";
        locations->GetNameCtrl()->ChangeValue(test.name);
        const wxString folder = *test.folder ? File(test.folder) : wxString();
        locations->GetFolderCtrl()->ChangeValue(folder);
        m_manager.m_messages.clear();
        m_manager.m_answers = test.answers;
        wxWizardEvent event(wxEVT_SCROLLING_WIZARD_BEFORE_CHANGE, wizard->GetId(), true, locations);
        locations->GetEventHandler()->ProcessEvent(event);
        EXPECT_EQ(test.allowed, event.IsAllowed());
        // Where the expected text has a place for it, the folder of this row is filled in; the
        // other texts are used as they stand.
        const wxString said =
            wxString(test.said).Contains("%s") ? wxString::Format(test.said, folder) : wxString(test.said);
        EXPECT_EQ(*test.said ? std::vector<wxString>{said} : std::vector<wxString>{}, m_manager.m_messages);
        // After an allowed move the folder is there, made just now if need be. After a refusal it
        // is there only if it is "books", which the fixture made. The row without a folder counts
        // as not there.
        EXPECT_EQ(test.allowed || std::string(test.folder) == "books", wxDir::Exists(folder) && !folder.empty())
            << "a folder is made only when the user agrees";
        if (test.allowed) {
            // In the last row the name was typed as "My Book.quobe", and the extension is cut off.
            // Written in capitals it is not recognised, and the name is refused for its period, as
            // the third row expects.
            EXPECT_EQ("My Book", wizard->GetWizardData().m_settings.m_projectFileName);
            ASSERT_EQ(20u, recent.size());
            EXPECT_EQ(folder, recent[0]);
        }
        wizard->Destroy();
    }
    // Two rows were allowed, first new/deeper and then books, and each went to the front of the
    // list. Every time one entry fell off the end, first old19 and then old18, which leaves old17
    // as the last.
    EXPECT_EQ(File("books"), recent[0]);
    EXPECT_EQ(File("new/deeper"), recent[1]);
    EXPECT_EQ(File("old17"), recent.Last()) << "the oldest went";
}

// What the Locations page starts from: the import box needs a document of a known kind or a folder
// with something to import in it or under it; each refusal says why and keeps the user on the page.
TEST_F(NewProjectWizardTest, TheLocationsPageRefusesAnImportItCannotUse)
{
    // The three folders lead to three different answers: "letters" has just a word-processor file,
    // "empty" has nothing, and "nested" has a text, though one level further down.
    wxFileName::Mkdir(File("in/letters"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    WriteText(File("in/letters/one.odt"), "not read here");
    wxFileName::Mkdir(File("in/empty"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    wxFileName::Mkdir(File("in/nested/part"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    WriteText(File("in/nested/part/a.txt"), "Deep text.\n");
    WriteText(File("in/notes.xyz"), "what is this");
    WriteText(File("in/story.md"), "# Story\n\nOnce.\n");
    const wxString valid = "Valid file extensions are: txt,html,htm,xml,xhtml,md,markdown,mdown,mkdn,text";
    // Both refusals of a folder begin with this text. The one for word-processor files adds advice
    // to it, so the common part is written once.
    const wxString nothing = "The folder must contain HTML, text, or Markdown files.\n" + valid;
    const struct
    {
        const char* source;
        bool allowed;
        wxString said;
    } cases[] = {
        {"", false, "Please enter a valid import document path."},
        {"in/missing.docx", false, "Please enter a valid import document path."},
        {"in/notes.xyz", false, "Sorry, unrecognised extension xyz."},
        {"in/empty", false, nothing},
        {"in/letters", false,
         nothing + "\nIt is best to combine multiple word processor files into one file before importing. Quobe "
                   "can split them into separate sections during import. Or, you can import individual files "
                   "using the menu command 'File | Import | Import Document' after creating your project."},
        {"in/nested", true, ""},
        {"in/story.md", true, ""},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.source);
        auto* wizard = new qbNewProjectWizard;
        SeedNewProjectWizardData(wizard->GetWizardData(), File("books"), "Seeded Name");
        wizard->SetTemplateFolders(File("none"), File("none"));
        ASSERT_TRUE(wizard->Create(nullptr, qbID_NEW_PROJECT_WIZARD, "New Project"));
        // A usable name is put into the record before the page is shown, so the check of the name
        // passes and the import alone decides.
        wizard->GetWizardData().m_settings.m_projectFileName = "Started";
        qbLocationsWizardPage* locations = wizard->GetLocationsPage();
        locations->TransferDataToWindow();
        EXPECT_FALSE(locations->GetSourceCtrl()->IsEnabled()) << "greyed until the import box is ticked";
        // An empty source still ticks the import box and opens the field beside it, so the first
        // row reaches the refusal for an empty path.
        locations->ChooseImport(*test.source ? File(test.source) : wxString());
        EXPECT_TRUE(locations->GetSourceCtrl()->IsEnabled());
        m_manager.m_messages.clear();
        wxWizardEvent event(wxEVT_SCROLLING_WIZARD_BEFORE_CHANGE, wizard->GetId(), true, locations);
        locations->GetEventHandler()->ProcessEvent(event);
        EXPECT_EQ(test.allowed, event.IsAllowed());
        EXPECT_EQ(test.said.empty() ? std::vector<wxString>{} : std::vector<wxString>{test.said},
                  m_manager.m_messages);
        wizard->Destroy();
    }
    EXPECT_FALSE(wxFileExists(File("books/Started.quobe"))) << "nothing is written before Finish";
}

// Going back from the Locations page keeps what was typed but runs none of the checks.
TEST_F(NewProjectWizardTest, BackFromTheLocationsPageChecksNothing)
{
    auto* wizard = new qbNewProjectWizard;
    SeedNewProjectWizardData(wizard->GetWizardData(), File("books"), "Seeded Name");
    ASSERT_TRUE(wizard->Create(nullptr, qbID_NEW_PROJECT_WIZARD, "New Project"));
    qbLocationsWizardPage* locations = wizard->GetLocationsPage();
    locations->TransferDataToWindow();
    // Going forward, each of these three values would be stopped or asked about: the name has a
    // period, the folder does not exist, and neither does the document.
    locations->GetNameCtrl()->ChangeValue("Bad.Name");
    locations->GetFolderCtrl()->ChangeValue(File("not/yet"));
    locations->ChooseImport(File("in/missing.docx"));
    m_manager.m_messages.clear();
    // The false makes this a move back. Sent with true, the same event would run the checks.
    wxWizardEvent back(wxEVT_SCROLLING_WIZARD_BEFORE_CHANGE, wizard->GetId(), false, locations);
    locations->GetEventHandler()->ProcessEvent(back);
    // Reading the page back must succeed in spite of the values, so that they are there again when
    // the user returns to it.
    ASSERT_TRUE(locations->TransferDataFromWindow());
    EXPECT_TRUE(back.IsAllowed());
    EXPECT_TRUE(m_manager.m_messages.empty());
    EXPECT_FALSE(wxDirExists(File("not/yet")));
    EXPECT_EQ("Bad.Name", wizard->GetWizardData().m_settings.m_projectFileName);
    wizard->Destroy();
}

// The template choice offers the templates used lately, the last one preselected; on leaving, the
// list is kept (twenty at most) and the template ticked becomes the last one. A path that is neither
// a project nor a style sheet leaves the record's templates as they were.
TEST_F(NewProjectWizardTest, TheLocationsPageKeepsTheRecentTemplates)
{
    ASSERT_TRUE(WriteHouseStyleSheet(File("in/House.stylesheet")));
    wxArrayString recent;
    for (int i = 0; i < 20; ++i)
        recent.Add(File(wxString::Format("in/old%d.quobe", i)));
    // This template is not among the twenty, so the page has to put it in front of them, which
    // makes 21 to offer.
    wxString last = File("in/Last.quobe");
    auto* wizard = new qbNewProjectWizard;
    qbNewProjectWizardData& data = wizard->GetWizardData();
    SeedNewProjectWizardData(data, File("books"), "Seeded Name");
    wizard->SetTemplateFolders(File("none"), File("none"));
    // The wizard gets the addresses of both and writes to them when the page is read back, so they
    // have to live at least as long as it does.
    wizard->SetRecentTemplates(&recent, &last);
    ASSERT_TRUE(wizard->Create(nullptr, qbID_NEW_PROJECT_WIZARD, "New Project"));
    qbLocationsWizardPage* locations = wizard->GetLocationsPage();
    locations->TransferDataToWindow();
    ASSERT_EQ(21u, locations->GetTemplateList().size());
    EXPECT_EQ(File("in/Last.quobe"), locations->GetTemplateList()[0]) << "the last template comes first";
    EXPECT_EQ(File("in/Last.quobe"), locations->GetTemplateCtrl()->GetValue());
    EXPECT_FALSE(locations->GetUseTemplateCtrl()->GetValue());
    EXPECT_FALSE(locations->GetTemplateCtrl()->IsEnabled());

    locations->ChooseTemplate(File("in/House.stylesheet"), data.m_templateComponents);
    ASSERT_TRUE(locations->TransferDataFromWindow());
    EXPECT_EQ(File("in/House.stylesheet"), data.m_settings.m_data.m_importSettings.m_styleSheetTemplate);
    // The style sheet and the former last template take the first two places. That leaves room for
    // eighteen of the old ones, old0 to old17, and the other two are dropped.
    ASSERT_EQ(20u, recent.size()) << "twenty are kept";
    EXPECT_EQ(File("in/House.stylesheet"), recent[0]);
    EXPECT_EQ(File("in/Last.quobe"), recent[1]);
    EXPECT_EQ(File("in/old17.quobe"), recent.Last());
    EXPECT_EQ(File("in/House.stylesheet"), last);

    // A path of an unknown kind is ignored. The page still lets itself be read, and the style
    // sheet taken before stays in the record.
    locations->GetTemplateCtrl()->SetValue(File("in/picture.png"));
    ASSERT_TRUE(locations->TransferDataFromWindow());
    EXPECT_EQ(File("in/House.stylesheet"), data.m_settings.m_data.m_importSettings.m_styleSheetTemplate)
        << "an unknown kind of template changes nothing";
    EXPECT_TRUE(data.m_projectTemplate.empty());

    // Unticking the box is a clear answer, unlike a path that cannot be used, so it empties both
    // kinds of template in the record.
    locations->GetUseTemplateCtrl()->SetValue(false);
    ASSERT_TRUE(locations->TransferDataFromWindow());
    EXPECT_TRUE(data.m_settings.m_data.m_importSettings.m_styleSheetTemplate.empty());
    EXPECT_TRUE(data.m_projectTemplate.empty());
    wizard->Destroy();
}

namespace {

// The objects of a design as text: name, kind, text and picture size, enough to tell designs apart.
wxString DesignSummary(const cdCoverDesign& design)
{
    // Each object adds its name, type, text and picture size, parted by colons and ended by a
    // semicolon. A cover that is just a picture of 40 by 60 thus reads "Background:0::40x60;",
    // with nothing where the text would be.
    wxString summary;
    for (size_t i = 0; i < design.GetObjectCount(); ++i) {
        const cdGraphicObject* object = design.GetObject(i);
        summary << object->m_name << ":" << object->m_type << ":" << object->m_text << ":"
                << object->m_style.m_imageSize.x << "x" << object->m_style.m_imageSize.y;
        // The colour is added only for a graphic that is filled with one. It tells apart two
        // designs whose objects are otherwise alike.
        if (object->m_type == cdOBJECT_GRAPHIC && object->m_style.m_backgroundStyle == cdBACKGROUND_COLOUR)
            summary << ":" << object->m_style.m_backgroundColour.GetAsString(wxC2S_HTML_SYNTAX);
        summary << ";";
    }
    return summary;
}

// Loads a shipped design and summarises it. One that cannot be loaded gives the word "unreadable",
// so the failure appears in a comparison instead of passing as an empty design.
wxString ShippedDesignSummary(const wxString& name)
{
    cdCoverDesign design;
    return design.LoadTemplate(wxString(QUOBE_TEMPLATES_DIR) + "/" + name + ".dtempl") ? DesignSummary(design)
                                                                                        : wxString("unreadable");
}

// Uses ASSERT, which needs a function without a result and leaves only this one. Callers wrap it
// in ASSERT_NO_FATAL_FAILURE, so that they do not go on without the picture.
void SavePicture(const wxString& path, int width, int height)
{
    wxImage picture(width, height);
    picture.SetRGB(wxRect(0, 0, width, height), 30, 90, 160);
    ASSERT_TRUE(picture.SaveFile(path, wxBITMAP_TYPE_PNG));
}

} // namespace

// Each way of choosing the cover in the wizard gives the new project that cover, named by every
// configuration, so that the book made from it has it.
TEST_F(NewProjectWizardTest, TheCoverChosenInTheWizardIsTheNewProjectsCover)
{
    // The sizes carry the cases: 320 by 480 is large enough to be taken from a document as its
    // cover, while 120 by 120 counts as an icon and is passed over.
    ASSERT_NO_FATAL_FAILURE(SavePicture(File("in/photo.png"), 40, 60));
    ASSERT_NO_FATAL_FAILURE(SavePicture(File("in/wide.png"), 320, 480));
    ASSERT_NO_FATAL_FAILURE(SavePicture(File("in/icon.png"), 120, 120));
    WriteText(File("in/pictured.html"), "<html><body><h1>One</h1><p><img src=\"wide.png\"/></p><p>Words.</p>"
                                        "</body></html>");
    WriteText(File("in/small.html"), "<html><body><h1>One</h1><p><img src=\"icon.png\"/></p><p>Words.</p>"
                                     "</body></html>");
    // The user's own default cover, which goes before the program's.
    wxFileName::Mkdir(File("user"));
    // The user's file has the name of the default cover but the content of the classic one, so the
    // summary tells which of the two folders the design came from.
    ASSERT_TRUE(wxCopyFile(wxString(QUOBE_TEMPLATES_DIR) + "/Classic Cover.dtempl", File("user/Default Cover.dtempl")));
    const wxString defaultDesign = ShippedDesignSummary("Default Cover");
    const wxString classicDesign = ShippedDesignSummary("Classic Cover");
    // Two designs that both failed to load would both read "unreadable" and be equal, so this also
    // stops the test when the templates cannot be read.
    ASSERT_NE(defaultDesign, classicDesign);
    ASSERT_TRUE(defaultDesign.Contains("%TITLE%") && defaultDesign.Contains("%AUTHOR%")) << defaultDesign;

    enum Choice { DefaultDesign, ChosenTemplate, Picture, NoPicture };
    struct Case
    {
        const char* name;
        const char* document;
        const char* userTemplates;
        Choice choice;
        // The design the project gets, as DesignSummary, and its name; empty for no cover.
        wxString expected;
        const char* designName;
    };
    // A picture, chosen by hand or found in the document, becomes a design called "Cover" with one
    // object the size of the picture. A drawn design is called "Default Cover", whichever template
    // it came from.
    const Case cases[] = {
        {"default design", "", "none", DefaultDesign, defaultDesign, "Default Cover"},
        {"the users default design", "", "user", DefaultDesign, classicDesign, "Default Cover"},
        {"a design template", "", "none", ChosenTemplate, classicDesign, "Default Cover"},
        {"a picture file", "", "none", Picture, "Background:0::40x60;", "Cover"},
        {"no picture", "", "none", NoPicture, "", ""},
        {"the document's picture", "in/pictured.html", "none", DefaultDesign, "Background:0::320x480;", "Cover"},
        {"an icon is no cover", "in/small.html", "none", DefaultDesign, defaultDesign, "Default Cover"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qbNewProjectWizardData data;
        // Twelve characters still tell the rows apart and make plain file names: "the document's
        // picture" becomes "the document".
        const wxString name = wxString(c.name).Mid(0, 12);
        Answer(data, name, "Harbour Lights", "Ann Reed", "en");
        const wxString userTemplates = File(c.userTemplates);
        if (*c.document) {
            data.m_startChoice = qbNewProjectWizardData::FromDocument;
            data.m_importDocument = File(c.document);
            ASSERT_TRUE(ReadWizardDocument(data)) << data.m_settings.m_data.m_importLog;
            // The document has been read by now, so its pictures can be considered for the cover.
            // The call after this block is made for each row and must leave a picture found here
            // in place, as the row for the document's picture expects.
            PrepareWizardCoverDesigns(data, QUOBE_TEMPLATES_DIR, userTemplates, false);
        }
        // What the Cover page does: a design when no picture is offered, else the picture.
        PrepareWizardCoverDesign(data, QUOBE_TEMPLATES_DIR, userTemplates);
        // Both rows about pictures set the flag. One of them then names a file and the other does
        // not, and a picture cover without a picture means no cover.
        data.m_coverFromImageFile = c.choice == Picture || c.choice == NoPicture;
        if (c.choice == Picture)
            data.m_coverImage = File("in/photo.png");
        if (c.choice == ChosenTemplate) {
            ASSERT_TRUE(data.m_coverDesign.LoadTemplate(wxString(QUOBE_TEMPLATES_DIR) + "/Classic Cover.dtempl"));
            // The Cover page gives a template chosen there the name "Default Cover", so the test
            // does the same when it loads one without the page.
            data.m_coverDesign.SetName("Default Cover");
        }
        ASSERT_NE(nullptr, CreateProjectFromWizardData(data)) << data.m_settings.m_data.m_importLog;
        qbProject* project = Reopened(name);
        ASSERT_NE(nullptr, project);
        const qbQuobeProjectData& made = project->GetProjectData();
        const wxString named = made.m_configurations.GetItem(0)->GetString("Cover design");
        const cdCoverDesign* cover = made.m_coverDesigns.FindDesign(named);
        // Without a cover the configuration may name nothing that can be found or a design without
        // objects, and both are accepted. The checks further down need a real design, so this row
        // ends here.
        if (c.expected.empty()) {
            EXPECT_TRUE(!cover || cover->GetObjectCount() == 0) << DesignSummary(*cover);
            continue;
        }
        ASSERT_NE(nullptr, cover) << named;
        EXPECT_EQ(c.designName, cover->GetName());
        EXPECT_EQ(c.expected, DesignSummary(*cover));
        for (int i = 0; i < made.m_configurations.GetCount(); ++i)
            EXPECT_EQ(named, made.m_configurations.GetItem(i)->GetString("Cover design"));
    }
}

// A reimport keeps the project's own design when the document brings no new one, or when the user
// asked for it; otherwise the new one, and the Cover page offers both.
TEST_F(NewProjectWizardTest, AReimportKeepsTheOriginalCoverOrTakesTheNewOne)
{
    // The classic design plays the part of the project's own cover, being easy to tell from a
    // cover made of a picture.
    cdCoverDesign original;
    ASSERT_TRUE(original.LoadTemplate(wxString(QUOBE_TEMPLATES_DIR) + "/Classic Cover.dtempl"));
    ASSERT_NO_FATAL_FAILURE(SavePicture(File("in/wide.png"), 320, 480));
    WriteText(File("in/pictured.html"), "<html><body><p><img src=\"wide.png\"/></p><p>Words.</p></body></html>");
    WriteText(File("in/plain.html"), "<html><body><p>Words.</p></body></html>");
    struct Case
    {
        const char* document;
        bool keepOriginal;
        bool expectOriginal;
    };
    for (const Case& c : {Case{"in/pictured.html", false, false}, Case{"in/pictured.html", true, true},
                          Case{"in/plain.html", false, true}}) {
        SCOPED_TRACE(std::string(c.document) + (c.keepOriginal ? " keeping" : ""));
        qbNewProjectWizardData data;
        Answer(data, "again", "Again", "Ann Reed", "en");
        // The project's design goes in as the current one. During the preparation it is kept as
        // the original design as well, before a new one can take its place, and the first check
        // below looks for it there.
        data.m_coverDesign.Copy(original);
        data.m_useOriginalDesign = c.keepOriginal;
        data.m_startChoice = qbNewProjectWizardData::FromDocument;
        data.m_importDocument = File(c.document);
        ASSERT_TRUE(ReadWizardDocument(data));
        // No default template here: the plain page brings no design at all.
        PrepareWizardCoverDesigns(data, File("none"), File("none"), true);
        EXPECT_EQ(DesignSummary(original), DesignSummary(data.m_originalCoverDesign));
        // For the plain page the flag goes in as false and must come out as true, because there is
        // no new design to use instead. In the other rows it stays as the user set it.
        EXPECT_EQ(c.expectOriginal, data.m_useOriginalDesign);
        EXPECT_EQ(c.expectOriginal ? DesignSummary(original) : wxString("Background:0::320x480;"),
                  DesignSummary(data.m_coverDesign));
    }
}

// The Cover page: the folder's pictures are offered first, else the default design is drawn with
// the book's details; the design buttons follow the choice, and a template chosen replaces the
// design, while one that cannot be read changes nothing.
TEST_F(NewProjectWizardTest, TheCoverPageOffersTheFoldersPicturesOrADesign)
{
    const wxString in = File("in/site");
    wxFileName::Mkdir(in, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    // The names fix the order in which the pictures are offered: a-front.png first and b-map.png
    // second.
    ASSERT_NO_FATAL_FAILURE(SavePicture(in + "/a-front.png", 300, 450));
    ASSERT_NO_FATAL_FAILURE(SavePicture(in + "/b-map.png", 200, 100));
    WriteText(in + "/1.html", "<html><body><h1>One</h1><p>Words.</p></body></html>");
    WriteText(File("in/broken.dtempl"), "not a design");

    auto* wizard = new qbNewProjectWizard;
    qbNewProjectWizardData& data = wizard->GetWizardData();
    SeedNewProjectWizardData(data, File("books"), "Seeded Name");
    wizard->SetTemplateFolders(QUOBE_TEMPLATES_DIR, File("none"));
    ASSERT_TRUE(wizard->Create(nullptr, qbID_NEW_PROJECT_WIZARD, "New Project"));
    // The wizard is never shown, so it and the page are given sizes by hand, and the preview has
    // some room to be drawn for.
    wizard->SetSize(wxSize(700, 600));
    qbCoverWizardPage* page = wizard->GetCoverPage();
    page->SetSize(wxSize(600, 480));
    page->Layout();
    // No pictures: the default design, drawn.
    data.m_coverImage = File("in/typed-before.png");
    ASSERT_TRUE(page->TransferDataToWindow());
    EXPECT_FALSE(page->GetUseNewDesignCtrl()->IsShown()) << "the two designs are a reimport's";
    EXPECT_TRUE(page->GetNewDesignCtrl()->GetValue());
    EXPECT_EQ("", page->GetImageCtrl()->GetValue()) << "a path typed on an earlier visit is cleared";
    EXPECT_FALSE(data.m_coverFromImageFile);
    EXPECT_EQ("Default Cover", data.m_coverDesign.GetName());
    EXPECT_EQ(ShippedDesignSummary("Default Cover"), DesignSummary(data.m_coverDesign));
    EXPECT_TRUE(page->GetPreviewBitmap().IsOk());
    // The four are the picture box, its browse button, the button for templates and the one for
    // the design. With a design chosen, both picture controls have to be shut.
    EXPECT_EQ((std::vector<bool>{false, false, true, false}),
              (std::vector<bool>{page->GetImageCtrl()->IsEnabled(), page->GetBrowseCtrl()->IsEnabled(),
                                 page->GetTemplatesCtrl()->IsEnabled(), page->GetDesignCtrl()->IsEnabled()}));

    // A template that cannot be read: the message, and the design as it was.
    m_manager.m_messages.clear();
    EXPECT_FALSE(page->ApplyDesignTemplate(File("in/broken.dtempl")));
    ASSERT_EQ(1u, m_manager.m_messages.size());
    EXPECT_EQ("Sorry, there was a problem reading this file.", m_manager.m_messages[0]);
    EXPECT_EQ("Open Design Template", m_manager.m_captions[0]);
    EXPECT_EQ(ShippedDesignSummary("Default Cover"), DesignSummary(data.m_coverDesign));
    EXPECT_TRUE(page->ApplyDesignTemplate(wxString(QUOBE_TEMPLATES_DIR) + "/Classic Cover.dtempl"));
    // The content is now that of the classic cover, while the name stays as it was, so whatever
    // refers to the cover by its name still finds it.
    EXPECT_EQ(ShippedDesignSummary("Classic Cover"), DesignSummary(data.m_coverDesign));
    EXPECT_EQ("Default Cover", data.m_coverDesign.GetName());

    // A design claiming an enormous size is previewed at a size a preview can show.
    cdCoverDesign huge;
    cdGraphicObject ground("Background", cdOBJECT_GRAPHIC);
    // Drawn at its full size this design would take 225 million pixels. The preview has to be
    // scaled down before it is drawn, and the check allows at most 1600 across.
    ground.m_width = 15000;
    ground.m_height = 15000;
    huge.AddObject(ground);
    data.m_coverDesign.Copy(huge);
    page->ShowDesignPreview();
    ASSERT_TRUE(page->GetPreviewBitmap().IsOk());
    EXPECT_LE(page->GetPreviewBitmap().GetWidth(), 1600);

    // A folder with pictures: the first is offered and shown, and Finish takes the one chosen.
    data.m_startChoice = qbNewProjectWizardData::FromFolder;
    data.m_importFolder = in;
    // The scan gathers pictures along with the pages, and from here on the Cover page has
    // something to offer other than a design.
    ScanWizardFolder(data);
    ASSERT_EQ(2u, data.m_coverImages.size());
    ASSERT_TRUE(page->TransferDataToWindow());
    EXPECT_TRUE(page->GetUseFileCtrl()->GetValue());
    EXPECT_EQ(in + "/a-front.png", page->GetImageCtrl()->GetValue());
    EXPECT_EQ(in + "/a-front.png", data.m_settings.m_data.m_importSettings.m_coverImageFile);
    ASSERT_TRUE(page->GetPreviewBitmap().IsOk());
    EXPECT_EQ(300, page->GetPreviewBitmap().GetWidth()) << "the picture itself; the preview shrinks it to fit";
    // Position 1 is b-map.png. Choosing other than the first shows that the page stores the user's
    // choice and not the one it offered.
    page->GetImageCtrl()->SetSelection(1);
    ASSERT_TRUE(page->TransferDataFromWindow());
    EXPECT_TRUE(data.m_coverFromImageFile);
    EXPECT_EQ(in + "/b-map.png", data.m_coverImage);
    // Shown again, the picture chosen before stays chosen.
    ASSERT_TRUE(page->TransferDataToWindow());
    EXPECT_EQ(in + "/b-map.png", page->GetImageCtrl()->GetValue());

    // A typed picture that is not there keeps the user on the page.
    page->GetImageCtrl()->SetValue(File("in/missing.png"));
    m_manager.m_messages.clear();
    // The page must refuse to be read, which is what keeps a wizard on it, and the message has to
    // name the file that was not found.
    EXPECT_FALSE(page->TransferDataFromWindow());
    ASSERT_EQ(1u, m_manager.m_messages.size());
    EXPECT_TRUE(m_manager.m_messages[0].Contains("missing.png"));
    wizard->Destroy();
}

// The design template chooser lists the folder's templates in path order, whatever the case of
// their extension, draws the selected one, and the arrow keys move the selection.
TEST_F(NewProjectWizardTest, TheDesignTemplateChooserShowsTheFoldersTemplates)
{
    const wxString folder = File("designs");
    wxFileName::Mkdir(folder);
    // The default design is copied as b and the classic one as a, the latter with its extension in
    // capitals, so neither the order of copying nor the case of the extension can decide the
    // result by luck.
    ASSERT_TRUE(wxCopyFile(wxString(QUOBE_TEMPLATES_DIR) + "/Default Cover.dtempl", folder + "/b.dtempl"));
    ASSERT_TRUE(wxCopyFile(wxString(QUOBE_TEMPLATES_DIR) + "/Classic Cover.dtempl", folder + "/a.DTEMPL"));
    WriteText(folder + "/c.dtempl", "damaged");
    WriteText(folder + "/notes.txt", "not a template");
    ebBasicInfo info;
    info.SetTitle("Harbour Lights");
    // The provider is given the address of the details, and the dialog that of the provider. Both
    // are therefore declared before the dialog and outlive it.
    const ebEpubKeywordProvider keywords(&info);
    cdDesignThumbnailDialog dialog(nullptr, 16500, "Design Templates");
    dialog.m_keywordProvider = &keywords;
    dialog.ShowFolder(File("designs/new"));
    EXPECT_TRUE(wxDirExists(File("designs/new"))) << "a missing folder is made";
    EXPECT_EQ(0, dialog.GetThumbnailCtrl()->GetCount());
    dialog.ShowFolder(folder);
    wxThumbnailCtrl* thumbnails = dialog.GetThumbnailCtrl();
    // The damaged file is counted, since the listing goes by the extension, and notes.txt is not.
    // The order is a, b, c.
    ASSERT_EQ(3, thumbnails->GetCount());
    EXPECT_EQ(folder + "/a.DTEMPL", thumbnails->GetItem(0)->GetFilename());
    EXPECT_EQ(folder + "/c.dtempl", thumbnails->GetItem(2)->GetFilename());
    EXPECT_TRUE(static_cast<cdImageThumbnailItem*>(thumbnails->GetItem(0))->GetBitmap().IsOk());
    EXPECT_FALSE(static_cast<cdImageThumbnailItem*>(thumbnails->GetItem(2))->GetBitmap().IsOk())
        << "a damaged template has no thumbnail";
    // Showing a folder selects nothing, so there is no file name yet.
    EXPECT_EQ("", dialog.GetSelectedFilename());
    dialog.SelectTemplate(0);
    EXPECT_EQ(folder + "/a.DTEMPL", dialog.GetSelectedFilename());
    EXPECT_TRUE(dialog.GetPreviewCtrl()->GetBitmap().IsOk());
    // The key is sent as a character event with its code set by hand, as no real key is pressed.
    // From a, the right arrow must lead to b.
    wxKeyEvent right(wxEVT_CHAR);
    right.m_keyCode = WXK_RIGHT;
    thumbnails->GetEventHandler()->ProcessEvent(right);
    EXPECT_EQ(folder + "/b.dtempl", dialog.GetSelectedFilename());
    wxKeyEvent end(wxEVT_CHAR);
    end.m_keyCode = WXK_END;
    thumbnails->GetEventHandler()->ProcessEvent(end);
    // End has gone to c, the last one. Another step to the right must neither leave the list nor
    // start again at the front.
    thumbnails->GetEventHandler()->ProcessEvent(right);
    EXPECT_EQ(folder + "/c.dtempl", dialog.GetSelectedFilename()) << "the last stays selected";
}
