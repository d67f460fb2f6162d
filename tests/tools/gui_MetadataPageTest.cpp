// The Metadata page of the project properties and the editors it opens: what a writer types
// reaches the project and its saved file only through OK, as one undo step, and the element and
// custom metadata editors change only their own copies until they are confirmed.
#include "framework/tsProjectManager.h"
#include "project/InMemoryProject.h"
#include "project/ProjectAppServices.h"
#include "project/ebBasicInfo.h"
#include "project/ebElementTemplates.h"
#include "project/qbBuildConfiguration.h"
#include "richtextutils/wxPropertyEditorCtrl.h"
#include "support/GuiTestSupport.h"
#include "support/ModalDriver.h"
#include "tools/ebBasicInfoPage.h"
#include "tools/ebCustomMetaDataDialog.h"
#include "tools/ebElementEditorDialog.h"
#include "tools/qbProjectPropertiesDialog.h"
#include "tools/qbPropertiesDialogMetaDataPage2.h"

#include <gtest/gtest.h>

#include <wx/checklst.h>
#include <wx/listbox.h>
#include <wx/mstream.h>
#include <wx/notebook.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/textctrl.h>
#include <wx/textdlg.h>

#include <functional>
#include <vector>

namespace {

using quobe::test::ClickLater;
using quobe::test::FindModalDialog;
using quobe::test::ModalDriver;

// Answers the project's request for its properties dialog with the real dialog, so that the steps
// queued by Open have a live window to work on.
class DialogServices : public qbProjectAppServices
{
public:
    bool ShowProjectPropertiesDialog(qbProjectPropertiesEdit& edit) override
    {
        return qbShowProjectPropertiesDialog(edit);
    }
};

// Messages raised during the current test, oldest first; SetUp empties the list, so tests can rely
// on exact counts and positions.
std::vector<wxString> g_messages;
// One reply serves every message, in contrast to a queue of answers. SetUp puts it back to wxYES.
int g_answer = wxYES;
int RecordMessage(const wxString& message, const wxString&, long, wxWindow*)
{
    g_messages.push_back(message);
    return g_answer;
}

// The registry as the program fills it, over a language table of three entries.
class TemplatesScope
{
public:
    TemplatesScope()
    {
        // The two arrays run in parallel: codes[i] belongs to names[i], so each pass of the loop
        // adds to both.
        wxArrayString codes;
        wxArrayString names;
        for (const auto& [code, name] :
             {std::pair<const char*, const char*>{"en-GB", "English (United Kingdom)"},
              {"en-US", "English (United States)"},
              {"fr", "French"}}) {
            codes.Add(code);
            names.Add(name);
        }
        ebAddStandardElementTemplates(m_templates, codes, names);
        // Remembered so that the destructor can put it back. The registry holds a bare pointer,
        // which must not go on pointing to m_templates once this object is gone.
        m_before = ebGetElementTemplates();
        ebSetElementTemplates(&m_templates);
    }
    ~TemplatesScope() { ebSetElementTemplates(m_before); }
    // The registry points to the templates inside this very object. A copy would have templates of
    // its own that are not registered, and its destructor would restore the old registry too
    // early.
    TemplatesScope(const TemplatesScope&) = delete;
    TemplatesScope& operator=(const TemplatesScope&) = delete;

private:
    ebElementTemplates m_templates;
    ebElementTemplates* m_before = nullptr;
};

// True while the properties dialog is the only modal window: an editor it opened must have
// closed before the dialog itself is ended, or the inner loop would swallow the outer end.
bool OnlyThePropertiesAreModal()
{
    qbProjectPropertiesDialog* properties = qbProjectPropertiesDialog::GetCurrentDialog();
    // With no properties dialog, or one that is not modal yet, the answer is also false, so
    // callers may use the current dialog once this function has returned true.
    if (!properties || !properties->IsModal())
        return false;
    for (wxWindow* window : wxTopLevelWindows) {
        // Frames and other top-level windows that are not dialogs give null here and are passed
        // over.
        auto* dialog = dynamic_cast<wxDialog*>(window);
        if (dialog && dialog != properties && dialog->IsModal())
            return false;
    }
    return true;
}

// Prepares a project with one configuration and the series rows switched on, and records messages
// instead of showing them. Open does the work of driving the dialog.
class MetadataPageTest : public quobe::test::InMemoryProjectTest
{
protected:
    void SetUp() override
    {
        qbProjectAppServices::Install(&m_services);
        // Any configurations already there are dropped, so index 0 below means the one added here.
        Data().m_configurations.Clear();
        Data().m_configurations.AddConfiguration(qbBuildConfiguration("Epub", "one"));
        m_project.SetCurrentConfigurationIndex(0);
        // The switch belongs to the page class and not to one page, so it must be set before a
        // dialog is opened, and TearDown has to turn it off again for later tests.
        ebBasicInfoPage::SetSeriesEnabled(true);
        g_messages.clear();
        g_answer = wxYES;
        tsProjectManager::SetMessageFunction(&RecordMessage);
    }
    void TearDown() override
    {
        // The message function and the services are installed outside the fixture, and m_services
        // ends with it, so both are taken back here.
        tsProjectManager::SetMessageFunction(nullptr);
        qbProjectAppServices::Install(nullptr);
        ebBasicInfoPage::SetSeriesEnabled(false);
    }
    qbQuobeProjectData& Data() { return m_project.GetProjectData(); }

    // Opens the properties on the Metadata page, runs the steps (the first one gets the open dialog)
    // and ends the dialog with the button; true when it ended with OK.
    bool Open(int button, const std::function<void(qbPropertiesDialogMetaDataPage2&)>& look,
              std::vector<ModalDriver::Step> more = {})
    {
        // The order is fixed: look runs first, then the caller's extra steps, and the closing step
        // comes last.
        std::vector<ModalDriver::Step> steps;
        steps.push_back([&] {
            qbProjectPropertiesDialog* dialog = qbProjectPropertiesDialog::GetCurrentDialog();
            if (!dialog || !dialog->IsModal())
                return false;
            // Confirms that the page name passed on, or an empty name, really led to the Metadata
            // page.
            EXPECT_EQ(dialog->GetMetadataPage(), dialog->GetBookCtrl()->GetCurrentPage());
            look(*dialog->GetMetadataPage());
            return true;
        });
        for (auto& step : more)
            steps.push_back(step);
        // Waits for any editor to close before it presses the button. The dialog pointer needs no
        // null test of its own, because OnlyThePropertiesAreModal returns false when there is no
        // current dialog.
        steps.push_back([button] {
            qbProjectPropertiesDialog* dialog = qbProjectPropertiesDialog::GetCurrentDialog();
            if (!OnlyThePropertiesAreModal())
                return false;
            ClickLater(dialog, button);
            return true;
        });
        // Set up before the dialog is shown, since ShowPropertiesDialog comes back only after the
        // steps have ended it.
        ModalDriver driver(steps);
        const bool result = m_project.ShowPropertiesDialog(nullptr, m_project.GetCurrentConfiguration(),
                                                           m_page, wxEmptyString);
        // Catches steps that never got their turn, whose checks would otherwise be missed without
        // a failure.
        EXPECT_TRUE(driver.Finished());
        return result;
    }

    DialogServices m_services;
    // The page that Open asks for. A test may clear it to see which page comes up by default.
    wxString m_page = "Metadata";
};

using Member = ebMetaDataElement ebBasicInfo::*;
struct FieldCase
{
    // A pointer to member, so one row can reach the same field in the page's record, in the
    // project's record and in a reopened one.
    Member member;
    const char* text;
};
// No two texts are alike, so a value that lands in the wrong field is noticed. The description
// holds an ampersand and a line break, which must survive being saved and read back. The series
// rows need the series switch on, or FindField gives null for them.
const FieldCase kFieldCases[] = {
    {&ebBasicInfo::m_title, "Garden Walks"},
    {&ebBasicInfo::m_language, "en-GB"},
    {&ebBasicInfo::m_identifier, "9780306406157"},
    {&ebBasicInfo::m_author, "Ann Lee"},
    {&ebBasicInfo::m_date, "2026-03-14"},
    {&ebBasicInfo::m_contributors, "Cy Dorn"},
    {&ebBasicInfo::m_publisher, "Hedge Press"},
    {&ebBasicInfo::m_url, "https://example.org/hedge"},
    {&ebBasicInfo::m_subject, "Gardening"},
    {&ebBasicInfo::m_description, "Walks & talks\nin a walled garden."},
    {&ebBasicInfo::m_series, "Walled Gardens"},
    {&ebBasicInfo::m_seriesIndex, "2"},
    {&ebBasicInfo::m_rights, "Copyright 2026 Ann Lee"},
    {&ebBasicInfo::m_coverage, "Worldwide"},
    {&ebBasicInfo::m_type, "Book"},
    {&ebBasicInfo::m_format, "application/epub+zip"},
    {&ebBasicInfo::m_source, "urn:isbn:9780306406164"},
    {&ebBasicInfo::m_relation, "Second of three"},
};

// The project as a later session reads it back from the saved properties.
ebBasicInfo SavedAndReopened(qbProject& project, tsProjectTemplate& projectTemplate)
{
    // Writes the properties to memory and reads them into a fresh project, so what comes back can
    // only have passed through the saved form.
    wxMemoryOutputStream out;
    // EXPECT and not ASSERT, because ASSERT needs a function that returns void.
    EXPECT_TRUE(project.WriteProperties(out));
    const wxStreamBuffer* buffer = out.GetOutputStreamBuffer();
    // Reads the bytes where they lie in the output stream, so out has to stay alive until reading
    // is done.
    wxMemoryInputStream in(buffer->GetBufferStart(), buffer->GetBufferSize());
    qbProject reopened;
    quobe::test::StartInMemory(reopened, projectTemplate);
    EXPECT_TRUE(reopened.ReadProperties(in));
    // Returned as a copy, since the reopened project ends with this function.
    return reopened.GetProjectData().m_basicInfo;
}

// Fills every row of the table twice. The run ended by Cancel must leave neither a change nor a
// command, while the run ended by OK must leave exactly one command, which is then undone and
// redone.
TEST_F(MetadataPageTest, EveryBookFieldReachesTheRecordAndTheSavedFileAsOneUndoStep)
{
    const ebBasicInfo before = Data().m_basicInfo;
    const auto fill = [](qbPropertiesDialogMetaDataPage2& page) {
        ebBasicInfoPage* book = page.GetBookPage();
        for (const FieldCase& row : kFieldCases) {
            // The field is looked up by the element inside the page's own record, not by the
            // project's element, because the page works on a copy.
            wxTextCtrl* field = book->FindField(book->GetRecord()->*row.member);
            // Ends only this lambda on failure, which is enough to keep the null pointer from
            // being used below.
            ASSERT_NE(nullptr, field) << row.text;
            field->ChangeValue(row.text);
        }
    };
    EXPECT_FALSE(Open(wxID_CANCEL, fill));
    EXPECT_TRUE(Data().m_basicInfo == before) << "Cancel changes nothing";
    // Cancel must not leave an empty command in the undo history either.
    EXPECT_FALSE(m_project.GetCommandProcessor()->CanUndo());

    EXPECT_TRUE(Open(wxID_OK, fill));
    const ebBasicInfo reopened = SavedAndReopened(m_project, *m_template);
    for (const FieldCase& row : kFieldCases) {
        EXPECT_EQ(row.text, (Data().m_basicInfo.*row.member).GetFirstValue());
        EXPECT_EQ(row.text, (reopened.*row.member).GetFirstValue()) << "saved and reopened";
    }

    wxCommandProcessor* commands = m_project.GetCommandProcessor();
    ASSERT_TRUE(commands->CanUndo());
    // The command is named after what it changed.
    EXPECT_EQ("Metadata", commands->GetCurrentCommand()->GetName());
    // All eighteen fields go back with this one call, and CanUndo is false afterwards, so there
    // was no second command behind it.
    commands->Undo();
    EXPECT_TRUE(Data().m_basicInfo == before) << "one step takes every field back";
    EXPECT_FALSE(commands->CanUndo());
    // Redo has to bring back the full set of values, not just the last field.
    commands->Redo();
    for (const FieldCase& row : kFieldCases)
        EXPECT_EQ(row.text, (Data().m_basicInfo.*row.member).GetFirstValue());
}

TEST_F(MetadataPageTest, TheFieldsShowTheRecordAndTheWebSiteHasNoDetailsButton)
{
    // Opened with no page named and none remembered, the first page shows.
    m_page.clear();
    // The remembered page is kept by the class, so a dialog from an earlier test could otherwise
    // decide which page opens.
    qbProjectPropertiesDialog::SetRememberedPage(-1);
    Data().m_basicInfo.SetTitle("Shown Title");
    Data().m_basicInfo.SetPublisher("Shown Press");
    Open(wxID_CANCEL, [](qbPropertiesDialogMetaDataPage2& page) {
        // IsShownOnScreen is true only when all parents are shown as well, so this proves that the
        // page is the selected one and not merely created.
        EXPECT_TRUE(page.IsShownOnScreen());
        ebBasicInfoPage* book = page.GetBookPage();
        EXPECT_TRUE(book->IsShownOnScreen());
        EXPECT_EQ("Shown Title", book->FindField(book->GetRecord()->m_title)->GetValue());
        EXPECT_EQ("Shown Press", book->FindField(book->GetRecord()->m_publisher)->GetValue());
        // wxID_NONE is the answer for a field without a details button; the relation field is
        // checked as the opposite case.
        EXPECT_EQ(wxID_NONE, book->FindEditButtonId(book->GetRecord()->m_url));
        EXPECT_NE(wxID_NONE, book->FindEditButtonId(book->GetRecord()->m_relation));
    });
}

TEST_F(MetadataPageTest, WithoutTheSeriesSwitchTheSeriesRowsAreAbsentAndUntouched)
{
    // SetUp turned the switch on. It has to be off before Open creates the page, since the rows
    // are expected to be absent from the start.
    ebBasicInfoPage::SetSeriesEnabled(false);
    // Emptied so that the count of 0 after OK shows that the page added nothing for rows it does
    // not have.
    Data().m_basicInfo.m_series.m_instances.Clear();
    Open(wxID_OK, [](qbPropertiesDialogMetaDataPage2& page) {
        ebBasicInfoPage* book = page.GetBookPage();
        EXPECT_EQ(nullptr, book->FindField(book->GetRecord()->m_series));
        EXPECT_EQ(nullptr, book->FindField(book->GetRecord()->m_seriesIndex));
        // A real change makes OK store the record. Without one, an untouched series would prove
        // little.
        book->FindField(book->GetRecord()->m_title)->ChangeValue("Changed");
    });
    EXPECT_EQ("Changed", Data().m_basicInfo.m_title.GetFirstValue());
    EXPECT_EQ(0u, Data().m_basicInfo.m_series.m_instances.GetCount()) << "no instance was made for the page";
}

// Checks the disabled fields first, then opens an editor from the page, alters its element and
// confirms it, and expects the project's record to be the same as before.
TEST_F(MetadataPageTest, AReadOnlyProjectShowsTheFieldsDisabledAndKeepsTheRecord)
{
    Data().m_basicInfo.SetTitle("Kept");
    const ebBasicInfo before = Data().m_basicInfo;
    m_project.SetReadOnly(true);
    Open(wxID_OK,
         [](qbPropertiesDialogMetaDataPage2& page) {
             ebBasicInfoPage* book = page.GetBookPage();
             EXPECT_TRUE(book->IsReadOnly());
             // Applies the enabled states to the page and its children now, without waiting for
             // idle time.
             page.UpdateWindowUI(wxUPDATE_UI_RECURSE);
             for (const FieldCase& row : kFieldCases)
                 EXPECT_FALSE(book->FindField(book->GetRecord()->*row.member)->IsEnabled()) << row.text;
             EXPECT_FALSE(page.FindWindow(qbPropertiesDialogMetaDataPage2::ID_CUSTOM_GRID)->IsEnabled());
             // The editor still opens, but what it returns is dropped.
             ClickLater(book, book->FindEditButtonId(book->GetRecord()->m_title));
         },
         {[] {
             auto* editor = FindModalDialog<ebElementEditorDialog>();
             if (!editor)
                 return false;
             EXPECT_TRUE(editor->IsReadOnly());
             // Changes the element directly, past the editor's controls, and ends with wxID_OK, so
             // it is up to the page to refuse what comes back.
             editor->GetElement().SetFirstValue("Sneaked in");
             editor->EndModal(wxID_OK);
             return true;
         }});
    m_project.SetReadOnly(false);
    EXPECT_TRUE(Data().m_basicInfo == before);
}

// The editor starts from the typed text, a second author comes back with the element, and the
// field keeps showing the first.
TEST_F(MetadataPageTest, TheDetailsButtonEditsTheWholeElementFromWhatWasTyped)
{
    // Must be in place before the editor opens, because the role expected below comes from the
    // author template. Its destructor restores the old registry at the end of the test.
    const TemplatesScope templates;
    // Leaves exactly one blank author, so the two instances expected at the end are the typed one
    // and the copy.
    Data().m_basicInfo.m_author.m_instances.Clear();
    Data().m_basicInfo.m_author.AddInstance();
    EXPECT_TRUE(Open(
        wxID_OK,
        [](qbPropertiesDialogMetaDataPage2& page) {
            ebBasicInfoPage* book = page.GetBookPage();
            // The text exists only in the control at this point, so the editor can show it only if
            // the page passes on what was typed.
            book->FindField(book->GetRecord()->m_author)->ChangeValue("Ann Lee");
            ClickLater(book, book->FindEditButtonId(book->GetRecord()->m_author));
        },
        {[] {
             // The click from the step before opens the editor in a modal loop of its own, so this
             // step reports false until that window is found.
             auto* editor = FindModalDialog<ebElementEditorDialog>();
             if (!editor)
                 return false;
             EXPECT_EQ("Ann Lee", editor->GetElement().GetFirstValue());
             // The author template's default set gives the shown author its role.
             EXPECT_EQ("aut", editor->GetElement().m_instances[0].GetString("opf:role"));
             // The copy becomes instance 1 and is selected, so the changes that follow apply to
             // it, and instance 0 stays "Ann Lee" with the role "aut".
             editor->AddCopyOfInstance();
             EXPECT_EQ(1, editor->GetSelection());
             // The properties shown belong to the selected instance: "Value" is the text of the
             // element, and the others, such as opf:role, are its attributes.
             tlProperty* name = editor->GetAttributeData().GetProperties().FindProperty("Value");
             name->SetValue(wxVariant("Bo Chen", "Value"));
             tlProperty* role = editor->GetAttributeData().GetProperties().FindProperty("opf:role");
             role->SetValue(wxVariant("ill", "opf:role"));
             editor->UpdatePreview();
             // The searched text runs from the attribute across to the name, so a match proves
             // that both stand on the same element.
             EXPECT_NE(wxString::npos, editor->GetPreviewCtrl()->GetValue().find("opf:role=\"ill\">Bo Chen<"))
                 << editor->GetPreviewCtrl()->GetValue();
             ClickLater(editor, wxID_OK);
             return true;
         },
         [] {
             // Runs once the editor has closed and the properties dialog is still open, which is
             // the moment to see what the page took over.
             qbProjectPropertiesDialog* dialog = qbProjectPropertiesDialog::GetCurrentDialog();
             if (!OnlyThePropertiesAreModal())
                 return false;
             ebBasicInfoPage* book = dialog->GetMetadataPage()->GetBookPage();
             EXPECT_EQ("Ann Lee", book->FindField(book->GetRecord()->m_author)->GetValue());
             return true;
         }}));
    // The first author must be unchanged and the second must follow it, each with its own role.
    const ebMetaDataElement& authors = Data().m_basicInfo.m_author;
    ASSERT_EQ(2u, authors.m_instances.GetCount());
    EXPECT_EQ("Ann Lee", authors.m_instances[0].GetString("Value"));
    EXPECT_EQ("aut", authors.m_instances[0].GetString("opf:role"));
    EXPECT_EQ("Bo Chen", authors.m_instances[1].GetString("Value"));
    EXPECT_EQ("ill", authors.m_instances[1].GetString("opf:role"));
}

// Adds a tag in the custom editor twice, while the properties end with OK both times. First the
// editor is cancelled and the project stays without a command, then it is confirmed and the list
// grows from one to two.
TEST_F(MetadataPageTest, CustomMetadataReplacesTheListOnlyWhenItChanged)
{
    ebMetaDataElement kept("dc:source", "Source");
    kept.AddInstance();
    kept.SetFirstValue("urn:isbn:9780306406164");
    Data().m_basicInfo.m_customMetaData.Add(kept);

    // Only requests the click. The custom metadata dialog is modal, so the work on it has to be a
    // later step.
    const auto openCustom = [](qbPropertiesDialogMetaDataPage2& page) {
        ClickLater(&page, qbPropertiesDialogMetaDataPage2::ID_EDIT_CUSTOM_METADATA);
    };
    // Makes a step that adds a tag and leaves the editor with the given button. The button is
    // captured by value because the step is run long after this call has returned.
    const auto addTag = [](int button) {
        return [button] {
            auto* custom = FindModalDialog<ebCustomMetaDataDialog>();
            if (!custom)
                return false;
            EXPECT_EQ("Custom Meta Data", custom->GetTitle());
            EXPECT_EQ(0, custom->GetSelection()) << "the first element is shown";
            EXPECT_EQ("dc:source", custom->GetTagNameCtrl()->GetValue());
            // The typed name gives two texts: the tag becomes "my-custom-tag", in lower case with
            // hyphens for the spaces, while the list shows the name as typed.
            custom->AddElement("My Custom Tag");
            EXPECT_EQ("my-custom-tag", custom->GetTagNameCtrl()->GetValue());
            EXPECT_EQ("My Custom Tag", custom->GetList()->GetString(1));
            EXPECT_TRUE(custom->GetList()->IsChecked(1));
            // The new element is the selected one, so the value goes to it and not to dc:source.
            custom->GetValueCtrl()->SetValue("seven");
            ClickLater(custom, button);
            return true;
        };
    };
    // Here the editor ends with Cancel and the properties with OK.
    EXPECT_TRUE(Open(wxID_OK, openCustom, {addTag(wxID_CANCEL)}));
    EXPECT_EQ(1u, Data().m_basicInfo.m_customMetaData.GetCount());
    EXPECT_FALSE(m_project.GetCommandProcessor()->CanUndo()) << "nothing changed, so nothing to undo";

    EXPECT_TRUE(Open(wxID_OK, openCustom, {addTag(wxID_OK)}));
    ebMetaDataElements& list = Data().m_basicInfo.m_customMetaData;
    ASSERT_EQ(2u, list.GetCount());
    EXPECT_EQ("my-custom-tag", list[1].m_elementName);
    EXPECT_EQ("seven", list[1].GetFirstValue());
    EXPECT_TRUE(list[1].m_enabled);
    // The confirmed list is one step as well, so a single Undo leaves just the first element.
    m_project.GetCommandProcessor()->Undo();
    EXPECT_EQ(1u, Data().m_basicInfo.m_customMetaData.GetCount());
}

// Works on dialogs that are created but never shown modally, so their methods can be called
// directly. It covers toggling a check, emptying the list and the read-only state.
TEST_F(MetadataPageTest, TheCustomMetadataDialogEditsItsOwnCopy)
{
    ebMetaDataElements elements;
    for (const char* name : {"first", "second"}) {
        ebMetaDataElement element(name, name);
        element.AddInstance();
        element.SetFirstValue(wxString(name) + " value");
        elements.Add(element);
    }
    wxWindow* parent = wxTheApp->GetTopWindow();
    ebCustomMetaDataDialog dialog(nullptr, elements, parent);
    EXPECT_EQ(0, dialog.GetSelection());
    EXPECT_EQ("first value", dialog.GetValueCtrl()->GetValue());

    // A toggled check belongs to the line toggled, not to the selected line.
    dialog.GetList()->Check(1, false);
    // Check changes the box without sending an event, so the event a click would cause is built by
    // hand, with the line number as its integer.
    wxCommandEvent toggled(wxEVT_CHECKLISTBOX, ebCustomMetaDataDialog::ID_LIST);
    toggled.SetInt(1);
    dialog.GetList()->GetEventHandler()->ProcessEvent(toggled);
    EXPECT_FALSE(dialog.GetCustomMetadata()[1].m_enabled);
    EXPECT_TRUE(dialog.GetCustomMetadata()[0].m_enabled);
    EXPECT_TRUE(elements[1].m_enabled) << "the given list is not touched";

    // Two calls empty a list of two, so the first removal has to leave the other line selected for
    // the second.
    dialog.RemoveSelected();
    dialog.RemoveSelected();
    EXPECT_EQ(0u, dialog.GetCustomMetadata().GetCount());
    // With no element left the selection is -1 and both fields are blank, so nothing of the last
    // element stays visible.
    EXPECT_EQ(-1, dialog.GetSelection());
    EXPECT_EQ("", dialog.GetTagNameCtrl()->GetValue());
    EXPECT_EQ("", dialog.GetValueCtrl()->GetValue());

    // Built in two steps, so that the read-only flag is set before Create makes the controls.
    ebCustomMetaDataDialog readOnly;
    readOnly.SetReadOnly(true);
    readOnly.Create(nullptr, elements, parent);
    // The box is cleared first, as a click would do, and the handler for the event must then tick
    // it again.
    readOnly.GetList()->Check(0, false);
    toggled.SetInt(0);
    readOnly.GetList()->GetEventHandler()->ProcessEvent(toggled);
    EXPECT_TRUE(readOnly.GetList()->IsChecked(0)) << "the check springs back";
    EXPECT_TRUE(readOnly.GetCustomMetadata()[0].m_enabled);
    readOnly.UpdateWindowUI(wxUPDATE_UI_RECURSE);
    for (int id : {ebCustomMetaDataDialog::ID_ADD, ebCustomMetaDataDialog::ID_REMOVE,
                   ebCustomMetaDataDialog::ID_EDIT, ebCustomMetaDataDialog::ID_VALUE})
        EXPECT_FALSE(readOnly.FindWindow(id)->IsEnabled()) << id;
    // Compares the whole lists, so a change to a field not checked above would show as well.
    EXPECT_TRUE(ebCustomMetaDataDialog::SameElements(elements, readOnly.GetCustomMetadata()));
}

// Opens three editors without showing them: one with three authors for order and attributes, one
// with a single title for the limits on deleting, and one without an element name for the preview.
TEST_F(MetadataPageTest, TheElementEditorKeepsItsInstancesAndAttributesInOrder)
{
    const TemplatesScope templates;
    ebMetaDataElement author("dc:creator", "Author");
    for (const char* name : {"Ann Lee", "Bo Chen", "Cy Dorn"}) {
        EpProperties instance;
        // Only the text is set, so a role found later must have been added by the editor.
        instance.SetValue("Value", name);
        author.m_instances.Add(instance);
    }
    ebElementEditorDialog editor(nullptr, author, wxTheApp->GetTopWindow());
    wxListBox* list = editor.GetInstanceList();
    ASSERT_EQ(3u, list->GetCount());
    EXPECT_EQ("Author 1", list->GetString(0));
    EXPECT_EQ("Author 3", list->GetString(2));
    EXPECT_EQ("Editing Author", editor.GetTitle());
    // Defaults from the template are filled in when an instance is shown. Opening shows instance
    // 0, so that one has its role while instance 1 still holds nothing but its text.
    EXPECT_EQ("aut", editor.GetElement().m_instances[0].GetString("opf:role")) << "shown, so completed";
    EXPECT_EQ("", editor.GetElement().m_instances[1].GetString("opf:role")) << "not shown yet";

    // The role is picked from the relator list.
    tlProperty* role = editor.GetAttributeData().GetProperties().FindProperty("opf:role");
    ASSERT_NE(nullptr, role);
    EXPECT_EQ("editablechoice", role->GetEditorKind());
    EXPECT_EQ(221u, role->GetChoices().GetCount());
    EXPECT_TRUE(editor.GetAttributeData().HasValueEditor(role));

    // The role was filled in on opening, so the name is already in use: the call is refused and
    // leaves one message.
    EXPECT_FALSE(editor.AddAttribute("opf:role"));
    ASSERT_EQ(1u, g_messages.size());
    EXPECT_EQ("Sorry, this attribute name has already been used.", g_messages[0]);
    EXPECT_TRUE(editor.AddAttribute("opf:file-as"));
    // With another instance selected, the new attribute must be found in instance 0 itself and not
    // only among the properties on display.
    editor.SelectInstance(2);
    // Positions count from 0: "Value" is 0, "opf:role" is 1, and the attribute just added comes
    // last at 2.
    EXPECT_EQ("opf:file-as", editor.GetElement().m_instances[0].GetNth(2)->GetName());

    editor.UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_TRUE(editor.FindWindow(ebElementEditorDialog::ID_DELETE_INSTANCE)->IsEnabled());
    // The one instance of an element cannot be deleted, unlike those of the author above.
    ebMetaDataElement single("dc:title", "Title");
    single.AddInstance();
    ebElementEditorDialog alone(nullptr, single, wxTheApp->GetTopWindow());
    alone.UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_FALSE(alone.FindWindow(ebElementEditorDialog::ID_DELETE_INSTANCE)->IsEnabled())
        << "the last stays";
    // The standard templates are registered here, yet none is found for dc:title, so the editor
    // has to work without one.
    EXPECT_EQ(nullptr, alone.FindTemplate());

    // With no element name there is no tag to write, so the preview stays empty although the
    // instance has text.
    ebMetaDataElement nameless;
    nameless.AddInstance();
    nameless.SetFirstValue("text");
    ebElementEditorDialog empty(nullptr, nameless, wxTheApp->GetTopWindow());
    EXPECT_EQ("", empty.GetPreviewCtrl()->GetValue());
}

// Covers the standard fields, a date that is shown but not edited, and the rules for naming custom
// items, then checks what OK stored.
TEST_F(MetadataPageTest, TheProjectTabKeepsStandardAndCustomValuesApart)
{
    Data().m_metadataProperties.SetProperty("Title", wxString("Working title"));
    Data().m_metadataProperties.SetProperty("Creation date", wxString("2021-12-12T10:20:30"));
    // Emptied so that "Agent" is at index 0 and an added item at index 1.
    Data().m_customMetadataProperties.Clear();
    Data().m_customMetadataProperties.SetProperty("Agent", wxString("Dee"));
    EXPECT_TRUE(Open(wxID_OK, [](qbPropertiesDialogMetaDataPage2& page) {
        EXPECT_EQ("Working title", page.FindStandardField("Title")->GetValue());
        wxTextCtrl* created = page.FindStandardField("Creation date");
        EXPECT_FALSE(created->IsEditable());
        EXPECT_NE("2021-12-12T10:20:30", created->GetValue()) << "shown in the locale's form";
        // ChangeValue works on a field the user cannot edit. This puts a wrong text there, and the
        // stored date must still be the original after OK.
        created->ChangeValue("never stored");
        page.FindStandardField("Notes")->ChangeValue("Check the roses.");
        // Refused because a standard field has the name; the next call is refused because a custom
        // item has it. Each leaves a message, which makes the two counted below.
        EXPECT_FALSE(page.AddCustomItem("Title")) << "a standard name";
        EXPECT_FALSE(page.AddCustomItem("Agent"));
        EXPECT_TRUE(page.AddCustomItem("Editor"));
        // Returns false without a message, so the count of messages stays at two.
        EXPECT_FALSE(page.RenameCustomItem("Agent", "Agent")) << "its own name does nothing";
        EXPECT_TRUE(page.RenameCustomItem("Agent", "Literary agent"));
    }));
    ASSERT_EQ(2u, g_messages.size());
    EXPECT_EQ("Sorry, that name is taken. Please choose another.", g_messages[0]);
    EXPECT_EQ("Check the roses.", Data().m_metadataProperties.GetProperty("Notes").GetString());
    // The original text is kept to the letter, neither the display form nor the text forced into
    // the field.
    EXPECT_EQ("2021-12-12T10:20:30", Data().m_metadataProperties.GetProperty("Creation date").GetString());
    const wxRichTextProperties& custom = Data().m_customMetadataProperties;
    ASSERT_EQ(2u, custom.GetCount());
    EXPECT_EQ("Literary agent", custom[0].GetName()) << "a renamed item keeps its place";
    EXPECT_EQ("Dee", custom[0].GetString()) << custom[0].GetType() << " " << custom[0].MakeString();
    EXPECT_EQ("Editor", custom[1].GetName());
}

// These helpers are static and need neither a project nor a dialog, hence a plain TEST without the
// fixture.
TEST(MetadataPageHelpersTest, PlatformAndDateTexts)
{
    // The "NT", the ".0" and the build number are dropped, while the Linux text below is returned
    // as it is.
    EXPECT_EQ("Windows 10",
              qbPropertiesDialogMetaDataPage2::MakeFriendlyOSDescription("Windows NT 10.0 (build 19041)"));
    EXPECT_EQ("Linux 6.1", qbPropertiesDialogMetaDataPage2::MakeFriendlyOSDescription("Linux 6.1"));
    // Text that cannot be read as a date comes back unchanged, and an empty text stays empty.
    EXPECT_EQ("not a date", qbPropertiesDialogMetaDataPage2::GetDateDisplayValue("not a date"));
    EXPECT_EQ("", qbPropertiesDialogMetaDataPage2::GetDateDisplayValue(""));
    // The two ways of writing one moment, with a space and with a T, are compared with each other
    // and not with a fixed text, because the result depends on the locale.
    EXPECT_EQ(qbPropertiesDialogMetaDataPage2::GetDateDisplayValue("2021-12-12 10:20:30"),
              qbPropertiesDialogMetaDataPage2::GetDateDisplayValue("2021-12-12T10:20:30"));
}

} // namespace
