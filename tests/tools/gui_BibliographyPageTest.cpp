// The bibliography settings on the Indexes page: each control's value reaches the project and its
// saved file through OK only, as one undo step; a project without databases is given its own; the
// controls follow their switches and a read-only project.
#include "framework/tsProjectManager.h"
#include "project/InMemoryProject.h"
#include "project/ProjectAppServices.h"
#include "project/qbBuildConfiguration.h"
#include "richtextutils/bibliography/wxRichTextBibInfo.h"
#include "support/GuiTestSupport.h"
#include "support/MessageBoxSteps.h"
#include "support/ModalDriver.h"
#include "support/TestSupport.h"
#include "tools/qbProjectPropertiesBibliographyPage.h"
#include "tools/PropertiesPageTestSupport.h"
#include "tools/qbProjectPropertiesDialog.h"
#include "tools/qbPropertiesDialogContentsPage.h"

#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/listbox.h>
#include <wx/mstream.h>
#include <wx/notebook.h>
#include <wx/file.h>
#include <wx/textctrl.h>
#include <wx/textdlg.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using quobe::test::AnswerMessage;
using quobe::test::ClickLater;
using quobe::test::FindModalDialog;
using quobe::test::ModalDriver;
using quobe::test::TempDir;
using Page = qbProjectPropertiesBibliographyPage;

// Looks a control up by id and class. A missing control, or one of another class, is reported with
// its id, but the null pointer is still returned, so a caller that uses it at once will crash
// after the report.
template <typename T> T* Control(wxWindow& page, int id)
{
    T* control = wxDynamicCast(page.FindWindow(id), T);
    EXPECT_NE(nullptr, control) << id;
    return control;
}

// Runs the real properties dialog on a project held in memory. A test passes the work to do on the
// page to Open and afterwards looks at the project's m_bibInfo, its undo history or a reopened
// copy.
class BibliographyPageTest : public quobe::test::InMemoryProjectTest
{
protected:
    void SetUp() override
    {
        qbProjectAppServices::Install(&m_services);
        Data().m_configurations.Clear();
        Data().m_configurations.AddConfiguration(qbBuildConfiguration("Epub", "one"));
        m_project.SetCurrentConfigurationIndex(0);
    }
    // Takes the pointer back while m_services still exists.
    void TearDown() override { qbProjectAppServices::Install(nullptr); }
    qbQuobeProjectData& Data() { return m_project.GetProjectData(); }

    // Two steps run while ShowPropertiesDialog blocks: the first finds the page and hands it to
    // look, the second presses the button. Both are therefore prepared before the dialog is shown.
    // The lambdas hold references to local variables, which stay alive because the call does not
    // return before the dialog has closed.
    bool Open(int button, const std::function<void(Page&)>& look)
    {
        ModalDriver driver({[&] {
                                qbProjectPropertiesDialog* dialog = qbProjectPropertiesDialog::GetCurrentDialog();
                                // False means the dialog is not up yet, so look is not called
                                // before the dialog runs as a modal one.
                                if (!dialog || !dialog->IsModal())
                                    return false;
                                qbPropertiesDialogContentsPage* contents = dialog->GetContentsPage();
                                EXPECT_EQ(contents, dialog->GetBookCtrl()->GetCurrentPage());
                                Page* page = contents->GetBibliographyPage();
                                EXPECT_NE(nullptr, page);
                                // The bibliography page is expected as the last tab, so the check
                                // counts back from the number of pages.
                                EXPECT_EQ("Bibliography",
                                          contents->GetNotebook()->GetPageText(contents->GetNotebook()->GetPageCount() - 1));
                                // EXPECT_NE reports a null page but carries on, so the pointer is
                                // tested again before it is used.
                                if (page)
                                    look(*page);
                                return true;
                            },
                            [button] {
                                ClickLater(qbProjectPropertiesDialog::GetCurrentDialog(), button);
                                return true;
                            }});
        const bool result = m_project.ShowPropertiesDialog(nullptr, m_project.GetCurrentConfiguration(), "Indexes",
                                                           wxEmptyString);
        EXPECT_TRUE(driver.Finished());
        return result;
    }

    std::unique_ptr<qbProject> Reopened() { return quobe::test::ReopenedProject(m_project, *m_template); }

    quobe::test::PropertiesDialogServices m_services;
};

// One row per control: what is set on the page and where it must land.
struct TextCase
{
    int id;
    const char* value;
    // A pointer to member names the field without an object, so one table serves the defaults, the
    // project's settings and the reopened settings alike: settings.*c.field picks that field from
    // whichever is given.
    wxString wxRichTextBibInfo::*field;
};
struct FlagCase
{
    int id;
    bool wxRichTextBibInfo::*field;
};

// Values with leading or trailing spaces, such as " and " and ", ", are here on purpose: they
// would fail if a control or the saved file trimmed them. The comma-separated sort fields and
// sources are likewise expected back as one unchanged string.
const TextCase kTexts[] = {
    {Page::ID_TITLE, "Works Cited", &wxRichTextBibInfo::m_title},
    {Page::ID_TITLE_STYLE, "Heading 2", &wxRichTextBibInfo::m_titleStyle},
    {Page::ID_SORT_FIELDS, "Year,Title", &wxRichTextBibInfo::m_sortFields},
    {Page::ID_ENTRY_STYLE, "Reference", &wxRichTextBibInfo::m_entryStyle},
    {Page::ID_LIST_STYLE, "Bullets", &wxRichTextBibInfo::m_entryListStyle},
    {Page::ID_CITATION_STYLE, "Cite", &wxRichTextBibInfo::m_citationStyle},
    {Page::ID_CITATION_PREFIX, "(", &wxRichTextBibInfo::m_citationPrefix},
    {Page::ID_CITATION_FORMAT, "%AUTHOR.SURNAME%, %YEAR%", &wxRichTextBibInfo::m_citationFormat},
    {Page::ID_CITATION_POSTFIX, ")", &wxRichTextBibInfo::m_citationPostfix},
    {Page::ID_PERSON_SEPARATOR, " and ", &wxRichTextBibInfo::m_citationPersonSeparator},
    {Page::ID_MERGE_SEPARATOR, ", ", &wxRichTextBibInfo::m_citationSeparator},
    {Page::ID_SOURCES, "Internal Database, Library", &wxRichTextBibInfo::m_currentDatabases},
};
// Each flag is turned the other way from its default.
const FlagCase kFlags[] = {
    {Page::ID_SORT, &wxRichTextBibInfo::m_sortItems},
    {Page::ID_AUTO_BUILD, &wxRichTextBibInfo::m_autoBuild},
    {Page::ID_INCLUDE_ALL, &wxRichTextBibInfo::m_includeAllItems},
    {Page::ID_USE_LIST, &wxRichTextBibInfo::m_useList},
    {Page::ID_SHOW_CITATIONS, &wxRichTextBibInfo::m_showCitations},
    {Page::ID_MERGE, &wxRichTextBibInfo::m_mergeCitations},
    {Page::ID_CUSTOM_CITATIONS, &wxRichTextBibInfo::m_useCustomCitations},
};

// The text settings are spread over combo boxes and plain text fields, so the control's class is
// found out at run time. An id that fits neither is recorded as a failure instead of being passed
// over.
void SetText(wxWindow& page, int id, const wxString& value)
{
    if (auto* box = wxDynamicCast(page.FindWindow(id), wxComboBox))
        box->SetValue(value);
    else if (auto* text = wxDynamicCast(page.FindWindow(id), wxTextCtrl))
        text->SetValue(value);
    else
        ADD_FAILURE() << "no text control " << id;
}

TEST_F(BibliographyPageTest, EverySettingReachesTheProjectAndItsSavedFileThroughOkOnlyAsOneUndoStep)
{
    // A default-constructed object stands for the untouched project. It is the reference for
    // Cancel and Undo, and the flags are set to its opposite, so each flag really changes whatever
    // its default is.
    const wxRichTextBibInfo defaults;
    const auto edit = [&](Page& page) {
        for (const TextCase& c : kTexts) {
            SCOPED_TRACE(c.id);
            SetText(page, c.id, c.value);
        }
        for (const FlagCase& c : kFlags)
            Control<wxCheckBox>(page, c.id)->SetValue(!(defaults.*c.field));
    };
    // Cancel is tried first, while the project still has its defaults. After an OK, a leak through
    // Cancel could not be told from the stored values.
    EXPECT_FALSE(Open(wxID_CANCEL, edit));
    for (const TextCase& c : kTexts)
        EXPECT_EQ(defaults.*c.field, Data().m_bibInfo.*c.field) << "Cancel changes nothing: " << c.id;

    EXPECT_TRUE(Open(wxID_OK, edit));
    const auto check = [&](const wxRichTextBibInfo& settings) {
        for (const TextCase& c : kTexts)
            EXPECT_EQ(c.value, settings.*c.field) << c.id;
        for (const FlagCase& c : kFlags)
            EXPECT_EQ(!(defaults.*c.field), settings.*c.field) << c.id;
        // What has no control passes through.
        EXPECT_EQ(defaults.m_groupStyle, settings.m_groupStyle);
        EXPECT_EQ(defaults.m_entryIdFormat, settings.m_entryIdFormat);
    };
    check(Data().m_bibInfo);
    // The same check runs on a project saved and read back, so a field that reaches the memory but
    // not the file fails here.
    check(Reopened()->GetProjectData().m_bibInfo);
    EXPECT_EQ("(none)", Data().m_bibInfo.m_currentFormattingTemplate) << "a name the choice does not list is kept";

    // One Undo has to bring back the text fields and the flags together, which shows that they
    // were stored as a single command.
    m_project.GetCommandProcessor()->Undo();
    for (const TextCase& c : kTexts)
        EXPECT_EQ(defaults.*c.field, Data().m_bibInfo.*c.field) << "undone: " << c.id;
    for (const FlagCase& c : kFlags)
        EXPECT_EQ(defaults.*c.field, Data().m_bibInfo.*c.field) << "undone: " << c.id;
    m_project.GetCommandProcessor()->Redo();
    check(Data().m_bibInfo);
}

TEST_F(BibliographyPageTest, AProjectWithoutDatabasesIsShownItsOwnAndKeepsItOnceTheSettingsChange)
{
    // Sets the starting point: the database shown by the page below exists on the page alone until
    // a real change is confirmed.
    ASSERT_EQ(0u, Data().m_bibInfo.GetDatabaseCount());
    const auto look = [](Page& page) {
        ASSERT_EQ(1u, page.GetDatabaseList()->GetCount());
        EXPECT_EQ("Internal Database (0 items)", page.GetDatabaseList()->GetString(0));
        EXPECT_EQ("Internal Database", Control<wxComboBox>(page, Page::ID_SOURCES)->GetValue());
    };
    // Looked at and confirmed: no change, so nothing to undo.
    EXPECT_TRUE(Open(wxID_OK, look));
    EXPECT_EQ(0u, Data().m_bibInfo.GetDatabaseCount());
    EXPECT_FALSE(m_project.GetCommandProcessor()->CanUndo());

    EXPECT_TRUE(Open(wxID_OK, [&](Page& page) {
        look(page);
        // One changed title is enough to make OK store the settings, and the database shown on the
        // page is then stored with them.
        Control<wxTextCtrl>(page, Page::ID_TITLE)->SetValue("Sources");
    }));
    ASSERT_EQ(1u, Data().m_bibInfo.GetDatabaseCount());
    EXPECT_EQ("Internal Database", Data().m_bibInfo.GetDatabase(0)->GetName());
    EXPECT_EQ("Sources", Data().m_bibInfo.m_title);
}

TEST_F(BibliographyPageTest, TwoSourcesShowUnchangedAndStoredStylesShowWithoutTheSheet)
{
    // Gives the project its own database beforehand, so the two source names below are stored data
    // and not something the page filled in.
    Data().m_bibInfo.EnsureInternalDatabase();
    Data().m_bibInfo.m_currentDatabases = "Internal Database, Library";
    Data().m_bibInfo.m_entryStyle = "Not In Any Sheet";
    EXPECT_FALSE(Open(wxID_CANCEL, [](Page& page) {
        EXPECT_EQ("Internal Database, Library", Control<wxComboBox>(page, Page::ID_SOURCES)->GetValue());
        EXPECT_EQ("Not In Any Sheet", Control<wxComboBox>(page, Page::ID_ENTRY_STYLE)->GetValue());
        wxComboBox* format = Control<wxComboBox>(page, Page::ID_CITATION_FORMAT);
        // The format "%AUTHOR.SURNAME%, %YEAR%" holds a comma and is expected back as one row of
        // three, so the list of formats must not be cut at commas.
        ASSERT_EQ(3u, format->GetCount());
        EXPECT_EQ("%SHORT NAME%", format->GetString(0)) << "the space is kept";
        EXPECT_EQ("%AUTHOR.SURNAME%, %YEAR%", format->GetString(2));
        wxComboBox* persons = Control<wxComboBox>(page, Page::ID_PERSON_SEPARATOR);
        ASSERT_EQ(3u, persons->GetCount());
        EXPECT_EQ(" and ", persons->GetString(0));
    }));
}

TEST_F(BibliographyPageTest, ControlsFollowTheirSwitchesAtOnce)
{
    EXPECT_FALSE(Open(wxID_CANCEL, [](Page& page) {
        const auto enabled = [&](int id) {
            // wxWidgets normally refreshes the enabled states when idle. Forcing the update here
            // makes the answer reflect the check box set just before, without waiting for the
            // event loop.
            page.UpdateWindowUI(wxUPDATE_UI_RECURSE);
            return page.FindWindow(id)->IsEnabled();
        };
        EXPECT_FALSE(enabled(Page::ID_SORT_FIELDS)) << "sorting is off by default";
        Control<wxCheckBox>(page, Page::ID_SORT)->SetValue(true);
        EXPECT_TRUE(enabled(Page::ID_SORT_FIELDS));
        EXPECT_FALSE(enabled(Page::ID_LIST_STYLE));
        Control<wxCheckBox>(page, Page::ID_USE_LIST)->SetValue(true);
        EXPECT_TRUE(enabled(Page::ID_LIST_STYLE));
        // Switched back off to show that the link works in both directions and is not just a
        // one-time enabling.
        Control<wxCheckBox>(page, Page::ID_SORT)->SetValue(false);
        EXPECT_FALSE(enabled(Page::ID_SORT_FIELDS));
    }));
}

TEST_F(BibliographyPageTest, AReadOnlyProjectLeavesOnlyShowCitationsAndTheListsEnabled)
{
    m_project.SetReadOnly(true);
    Open(wxID_CANCEL, [](Page& page) {
        page.UpdateWindowUI(wxUPDATE_UI_RECURSE);
        // Walks the ids as a range, so it relies on those from ID_TITLE to ID_TEMPLATES being
        // consecutive and each belonging to a control on the page. An id without a window would
        // give a null pointer here.
        for (int id = Page::ID_TITLE; id <= Page::ID_TEMPLATES; ++id) {
            const bool stays = id == Page::ID_SHOW_CITATIONS || id == Page::ID_DATABASES || id == Page::ID_TEMPLATES;
            EXPECT_EQ(stays, page.FindWindow(id)->IsEnabled()) << id;
        }
    });
    m_project.SetReadOnly(false);
}

// Presses a page button while the dialog is up; the steps answer what it opens.
void Press(Page& page, int id, std::vector<ModalDriver::Step> steps = {})
{
    // The driver is set up before the event, because the button's handler may open a modal dialog
    // and return only after it is closed. With no steps, the button is expected to finish without
    // asking anything.
    ModalDriver driver(std::move(steps));
    wxCommandEvent event(wxEVT_BUTTON, id);
    event.SetEventObject(page.FindWindow(id));
    page.GetEventHandler()->ProcessEvent(event);
    EXPECT_TRUE(driver.Finished()) << id;
}

// Like AnswerName in form, it waits for a text prompt and confirms it, but it has no way to
// cancel. The answer is captured by value, so the caller's string need not outlive the call.
ModalDriver::Step AnswerText(const wxString& answer)
{
    return [answer] {
        auto* ask = FindModalDialog<wxTextEntryDialog>();
        if (!ask)
            return false;
        ask->SetValue(answer);
        ask->EndModal(wxID_OK);
        return true;
    };
}

wxArrayString Rows(wxListBox* list)
{
    return list->GetStrings();
}

// Turns the rows into a vector, which can be compared with a braced list in a single check.
std::vector<wxString> V(const wxArrayString& strings)
{
    return std::vector<wxString>(strings.begin(), strings.end());
}

void WriteFile(const wxString& path, const std::string& bytes)
{
    ASSERT_TRUE(quobe::test::WriteFileText(path, bytes));
}

// Makes a file of 104,857,601 bytes by seeking 100 MiB ahead and writing one byte, so a very large
// file can be offered without writing out its contents.
void MakeSparse(const wxString& path)
{
    wxFile big(path, wxFile::write);
    ASSERT_TRUE(big.IsOpened());
    ASSERT_NE(wxInvalidOffset, big.Seek(100 * 1024 * 1024));
    ASSERT_EQ(1u, big.Write("x", 1));
}

TEST_F(BibliographyPageTest, DatabasesAreAddedClonedDeletedAndTravelThroughTheirFiles)
{
    wxRichTextBibRef book;
    book.SetFieldString("Short name", "Lee2020");
    book.SetFieldString("Title", "Rivers");
    // The database is created before the item is appended, since a new project has none to append
    // to.
    Data().m_bibInfo.EnsureInternalDatabase();
    Data().m_bibInfo.GetDatabase(0)->Append(book);
    TempDir dir;
    EXPECT_TRUE(Open(wxID_OK, [&](Page& page) {
        wxListBox* list = page.GetDatabaseList();
        wxString message;
        Press(page, Page::ID_ADD_DATABASE, {AnswerText("Books")});
        Press(page, Page::ID_ADD_DATABASE, {AnswerText("Books"), AnswerMessage(message, wxID_OK)});
        EXPECT_EQ("Sorry, that name is taken. Please choose another.", message);
        EXPECT_EQ((std::vector<wxString>{"Internal Database (1 items)", "Books (0 items)"}), V(Rows(list)));
        EXPECT_EQ(1, list->GetSelection()) << "the new row";

        // The first clone of "Internal Database" is named with " 1" and becomes the selected row.
        // The second press therefore copies that clone, which is why its name ends in " 1 1" and
        // not in " 2".
        list->SetSelection(0);
        Press(page, Page::ID_CLONE_DATABASE);
        Press(page, Page::ID_CLONE_DATABASE);
        EXPECT_EQ("Internal Database 1 (1 items)", list->GetString(2));
        EXPECT_EQ("Internal Database 1 1 (1 items)", list->GetString(3)) << "a clone starts from the copied name";

        // Exported, imported again under a free name, and read back into another database.
        list->SetSelection(0);
        const wxString file = dir.File("internal.quobebib");
        EXPECT_TRUE(page.ExportDatabaseTo(file));
        // The file carries the name "Internal Database", which is taken, and so is the one with "
        // 1" from the first clone. The import goes on counting and settles on " 2", in row 4.
        EXPECT_TRUE(page.ImportDatabaseFrom(file));
        EXPECT_EQ("Internal Database 2 (1 items)", list->GetString(4));
        EXPECT_EQ(4, list->GetSelection());
        // Reimporting replaces the contents of the selected row, not its name: "Books" goes from 0
        // items to the 1 item in the file.
        list->SetSelection(1);
        EXPECT_TRUE(page.ReimportDatabaseFrom(file));
        EXPECT_EQ("Books (1 items)", list->GetString(1)) << "the selected name stays";
        EXPECT_FALSE(page.ImportDatabaseFrom(dir.File("internal.txt"))) << "another extension, silently";

        list->SetSelection(0);
        page.UpdateWindowUI(wxUPDATE_UI_RECURSE);
        EXPECT_FALSE(page.FindWindow(Page::ID_DELETE_DATABASE)->IsEnabled()) << "the project's own stays";
        // Row 3 is the second clone. After it is gone the last row moves up, so "Internal Database
        // 2" is found at index 3 once OK has stored the list.
        list->SetSelection(3);
        Press(page, Page::ID_DELETE_DATABASE, {AnswerMessage(message, wxID_YES)});
        EXPECT_EQ("Delete Internal Database 1 1?", message);
        EXPECT_EQ(4u, list->GetCount());
    }));
    const wxRichTextBibInfo& settings = Data().m_bibInfo;
    ASSERT_EQ(4u, settings.GetDatabaseCount());
    EXPECT_EQ("Books", settings.GetDatabase(1)->GetName());
    EXPECT_EQ("Lee2020", settings.GetDatabase(1)->GetItem(0)->GetFieldString("Short name"));
    EXPECT_EQ("Internal Database 2", settings.GetDatabase(3)->GetName());
    // Both databases hold the same single item, so the inequality rests on the name being part of
    // the comparison.
    EXPECT_TRUE(*settings.GetDatabase(0) != *settings.GetDatabase(3)) << "names differ";
    EXPECT_EQ(4u, Reopened()->GetProjectData().m_bibInfo.GetDatabaseCount());
}

// Files a writer may be sent: one message naming the file, nothing added or replaced.
TEST_F(BibliographyPageTest, DamagedOrHostileDatabaseAndTemplateFilesAreRefused)
{
    TempDir dir;
    // The length 11 counts 4 raw bytes and the 7 letters of "garbage". It has to be given, because
    // the first byte is a null and the string would otherwise be empty.
    WriteFile(dir.File("noise.quobebib"), std::string("\x00\xff\x13\x37garbage", 11));
    WriteFile(dir.File("empty.quobebib"), "");
    MakeSparse(dir.File("big.quobebib"));
    MakeSparse(dir.File("big.xml"));
    Data().m_bibInfo.EnsureInternalDatabase();
    // A full copy taken before the dialog opens, for the comparison after it closes.
    const wxRichTextBibInfo before = Data().m_bibInfo;
    EXPECT_FALSE(Open(wxID_CANCEL, [&](Page& page) {
        const struct
        {
            const char* file;
            bool database;
        } cases[] = {{"noise.quobebib", true}, {"empty.quobebib", true}, {"big.quobebib", true},
                     {"missing.quobebib", true}, {"big.xml", false}, {"missing.xml", false}};
        for (const auto& c : cases) {
            SCOPED_TRACE(c.file);
            const wxString path = dir.File(c.file);
            wxString message;
            // Set up anew for each file, so Finished() shows that this very file brought up its
            // message. A message missing for one file cannot be made up for by another.
            ModalDriver driver({AnswerMessage(message, wxID_OK)});
            if (c.database) {
                EXPECT_FALSE(page.ImportDatabaseFrom(path));
                page.GetDatabaseList()->SetSelection(0);
                EXPECT_TRUE(message.StartsWith("Sorry, could not load this bibliography database.")) << message;
            } else {
                EXPECT_FALSE(page.ImportTemplateFrom(path));
                EXPECT_TRUE(message.StartsWith("Sorry, could not load this formatting template.")) << message;
            }
            EXPECT_TRUE(message.Contains(path)) << message;
            EXPECT_TRUE(driver.Finished());
            // Checked after each refusal, so the row that wrongly added something is named by the
            // trace.
            EXPECT_EQ(1u, page.GetDatabaseList()->GetCount());
            EXPECT_EQ(0u, page.GetTemplateList()->GetCount());
        }
        // Reimporting a refused file leaves the selected database as it was.
        page.GetDatabaseList()->SetSelection(0);
        wxString message;
        ModalDriver driver({AnswerMessage(message, wxID_OK)});
        EXPECT_FALSE(page.ReimportDatabaseFrom(dir.File("noise.quobebib")));
        EXPECT_EQ("Internal Database (0 items)", page.GetDatabaseList()->GetString(0));
    }));
    EXPECT_TRUE(Data().m_bibInfo == before);
}

TEST_F(BibliographyPageTest, TemplatesAreAddedClonedImportedAndExportedAsTheirText)
{
    TempDir dir;
    // Written with \r\n and no final line end. The template is expected back with \n alone and
    // with a line end after the last line, both in the exported file and in the project.
    WriteFile(dir.File("Harvard.xml"), "<template>\r\n  <entry/>\r\n</template>");
    EXPECT_TRUE(Open(wxID_OK, [&](Page& page) {
        wxListBox* list = page.GetTemplateList();
        wxString message;
        Press(page, Page::ID_ADD_TEMPLATE, {AnswerText("Plain")});
        Press(page, Page::ID_ADD_TEMPLATE, {AnswerText("Plain"), AnswerMessage(message, wxID_OK)});
        EXPECT_EQ("Sorry, that name is taken. Please choose another.", message);
        EXPECT_TRUE(page.ImportTemplateFrom(dir.File("Harvard.xml")));
        // Importing the same file twice tests the naming: "Harvard" is free the first time, and
        // the second import becomes "Harvard 1" without asking. Adding by hand refuses a taken
        // name instead.
        EXPECT_TRUE(page.ImportTemplateFrom(dir.File("Harvard.xml")));
        EXPECT_EQ((std::vector<wxString>{"Plain", "Harvard", "Harvard 1"}), V(Rows(list)));
        EXPECT_EQ(2, list->GetSelection());
        Press(page, Page::ID_CLONE_TEMPLATE);
        EXPECT_EQ("Harvard 1 1", list->GetString(3));
        // The four templates on the list must also be offered as the current template, without
        // reopening the page.
        EXPECT_EQ(4u, Control<wxComboBox>(page, Page::ID_CURRENT_TEMPLATE)->GetCount()) << "the choice follows";

        list->SetSelection(1);
        const wxString out = dir.File("out.xml");
        EXPECT_TRUE(page.ExportTemplateTo(out));
        // Compared as raw bytes, so a line end converted on the way to the disk would not go
        // unnoticed.
        const auto bytes = quobe::test::ReadBytes(out);
        EXPECT_EQ("<template>\n  <entry/>\n</template>\n", std::string(bytes.begin(), bytes.end()));

        // Row 3 is the clone made above. Removing it leaves three templates, with the first
        // Harvard still at index 1 for the checks below.
        list->SetSelection(3);
        Press(page, Page::ID_DELETE_TEMPLATE, {AnswerMessage(message, wxID_YES)});
        EXPECT_EQ("Delete Harvard 1 1?", message);
    }));
    const wxRichTextBibFormattingTemplates& templates = Data().m_bibInfo.GetFormattingTemplates();
    ASSERT_EQ(3u, templates.GetCount());
    EXPECT_EQ("<template>\n  <entry/>\n</template>\n", templates.GetItem(1)->GetProgram());
    EXPECT_EQ(3u, Reopened()->GetProjectData().m_bibInfo.GetFormattingTemplates().GetCount());
}

TEST_F(BibliographyPageTest, AReadOnlyProjectStillExportsASelectedTemplate)
{
    wxRichTextBibFormattingTemplate plain;
    plain.SetName("Plain");
    Data().m_bibInfo.GetFormattingTemplates().Append(plain);
    m_project.SetReadOnly(true);
    Open(wxID_CANCEL, [](Page& page) {
        // Something is selected in both lists, so a disabled button is due to the read-only
        // project and not to a missing selection.
        page.GetTemplateList()->SetSelection(0);
        page.GetDatabaseList()->SetSelection(0);
        page.UpdateWindowUI(wxUPDATE_UI_RECURSE);
        // The ids from ID_ADD_DATABASE to ID_EXPORT_TEMPLATE are taken as a consecutive range.
        // Exporting a template is the one button expected to stay enabled, since it writes a file
        // and leaves the project alone.
        for (int id = Page::ID_ADD_DATABASE; id <= Page::ID_EXPORT_TEMPLATE; ++id)
            EXPECT_EQ(id == Page::ID_EXPORT_TEMPLATE, page.FindWindow(id)->IsEnabled()) << id;
        EXPECT_FALSE(page.ImportTemplateFrom("/nonexistent.xml")) << "refused before any file is read";
    });
    m_project.SetReadOnly(false);
}

} // namespace
