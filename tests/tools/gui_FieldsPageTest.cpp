// The Fields & Numbering page of the project properties: what it shows of the settings, what it
// writes back through OK (to the project, its saved file and one undo step) and not through Cancel,
// "(none)" as no style, read-only, and the sequence and outline editors it opens, which change the
// working copy only when they end with OK and something differs.
#include "project/InMemoryProject.h"
#include "project/qbBuildConfiguration.h"
#include "richtextutils/wxRichTextOutlineStyle.h"
#include "richtextutils/wxRichTextOutlineStyleDialog.h"
#include "richtextutils/wxRichTextSequencesEditorDialog.h"
#include "support/GuiTestSupport.h"
#include "support/ModalDriver.h"
#include "tools/PropertiesPageTestSupport.h"
#include "tools/qbProjectPropertiesDialog.h"
#include "tools/qbProjectPropertiesFieldsPage.h"

#include <gtest/gtest.h>

#include <wx/bookctrl.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/richtext/richtextstyles.h>
#include <wx/textctrl.h>

#include <functional>
#include <vector>

namespace {

using quobe::test::ClickLater;
using quobe::test::FindModalDialog;
using quobe::test::ModalDriver;
using quobe::test::PropertiesAlone;
using Page = qbProjectPropertiesFieldsPage;

// A missing id and a control of another class both give null here, and the failure names the id.
// EXPECT does not end the test and callers use the pointer at once, so the id has to belong to a
// control of class T or one derived from it.
template <typename T> T* Control(wxWindow& window, int id)
{
    T* control = wxDynamicCast(window.FindWindow(id), T);
    EXPECT_NE(nullptr, control) << id;
    return control;
}

// Starts each test with one style sheet, "Book", holding three paragraph styles, two box styles
// and one character style, and with one configuration naming that sheet, so the page's style lists
// have known contents. Data() refers to the live project, so a state kept for comparison has to be
// a copy.
class FieldsPageTest : public quobe::test::InMemoryProjectTest
{
protected:
    void SetUp() override
    {
        // Only a pointer to the member is handed over, so TearDown has to withdraw it before the
        // fixture and m_services are destroyed.
        qbProjectAppServices::Install(&m_services);
        wxRichTextStyleSheet sheet;
        sheet.SetName("Book");
        // The names are added out of alphabetical order on purpose of the list test: "Normal",
        // "Page Number", "Caption" must come back as "Caption", "Normal", "Page Number". The sheet
        // owns the definitions given to it, so nothing is deleted here.
        for (const char* name : {"Normal", "Page Number", "Caption"})
            sheet.AddParagraphStyle(new wxRichTextParagraphStyleDefinition(name));
        for (const char* name : {"Sidebar", "Frame"})
            sheet.AddBoxStyle(new wxRichTextBoxStyleDefinition(name));
        // Neither list on the page may offer this one, as it is of a third kind.
        sheet.AddCharacterStyle(new wxRichTextCharacterStyleDefinition("Strong"));
        Data().m_styleSheets.Clear();
        Data().m_styleSheets.AddSheet(sheet);
        Data().m_configurations.Clear();
        qbBuildConfiguration epub("Epub", "one");
        // The same name as given to the sheet above; the configuration refers to the sheet by
        // name.
        epub.SetString("Style sheet", "Book");
        Data().m_configurations.AddConfiguration(epub);
        // Index 0 is the configuration just added, since the list was cleared first. Open passes
        // the current configuration on, so one has to be chosen.
        m_project.SetCurrentConfigurationIndex(0);
    }
    void TearDown() override { qbProjectAppServices::Install(nullptr); }
    qbQuobeProjectData& Data() { return m_project.GetProjectData(); }

    // The properties opened on this page: the first step is given the page, the steps after it see
    // to the editors it opens, and the last presses the properties dialog's button.
    bool Open(const std::function<void(Page&)>& look, std::vector<ModalDriver::Step> then, int button)
    {
        // Tests read the result as true after OK and false after Cancel. An OK that changes
        // nothing still gives true.
        return quobe::test::OpenPropertiesPage<Page>(m_project, "Fields & Numbering", look, std::move(then), button,
                                                     m_project.GetCurrentConfiguration());
    }
    // For tests that open no editor: the list of further steps is empty.
    bool Open(const std::function<void(Page&)>& look, int button = wxID_OK) { return Open(look, {}, button); }

    quobe::test::PropertiesDialogServices m_services;
};

TEST_F(FieldsPageTest, ANewProjectShowsItsDefaultsAndAnUntouchedPageChangesNothing)
{
    // Copied by value; a reference would follow the live data and compare equal to itself.
    const qbQuobeProjectData before = Data();
    const size_t steps = m_project.GetCommandProcessor()->GetCommands().GetCount();
    EXPECT_TRUE(Open([](Page& page) {
        EXPECT_EQ("%PAGE%", Control<wxTextCtrl>(page, Page::ID_FORMAT_STRING)->GetValue());
        EXPECT_EQ("Normal", Control<wxComboBox>(page, Page::ID_PARAGRAPH_STYLE)->GetValue());
        // The combo box puts "(none)" in place of an empty stored name, while the paragraph style
        // has a real default.
        EXPECT_EQ("(none)", Control<wxComboBox>(page, Page::ID_BOX_STYLE)->GetValue())
            << "an empty box style";
        EXPECT_FALSE(Control<wxCheckBox>(page, Page::ID_NUMBER_HEADINGS)->GetValue());
        EXPECT_TRUE(Control<wxCheckBox>(page, Page::ID_AUTO_UPDATE)->GetValue());
        // The topic is asked for inside the step, while the properties dialog is open and is the
        // current one.
        EXPECT_EQ(1144, qbProjectPropertiesDialog::GetCurrentDialog()->GetSelectedPageHelpTopic());
    }));
    EXPECT_TRUE(Data() == before);
    EXPECT_EQ(steps, m_project.GetCommandProcessor()->GetCommands().GetCount()) << "no undo step for nothing";
}

TEST_F(FieldsPageTest, TheStyleListsOfferNoneThenTheSheetsStylesOfTheirKindSorted)
{
    Open(
        [](Page& page) {
            // Collects the entries in the order shown, so the comparisons check the sorting too,
            // and that "(none)" stays first instead of being sorted in.
            const auto entries = [&page](int id) {
                std::vector<wxString> all;
                for (const wxString& entry : Control<wxComboBox>(page, id)->GetStrings())
                    all.push_back(entry);
                return all;
            };
            EXPECT_EQ((std::vector<wxString>{"(none)", "Caption", "Normal", "Page Number"}),
                      entries(Page::ID_PARAGRAPH_STYLE));
            EXPECT_EQ((std::vector<wxString>{"(none)", "Frame", "Sidebar"}), entries(Page::ID_BOX_STYLE));
        },
        wxID_CANCEL);

    // Without a style sheet the lists stay empty and a typed name is stored as typed.
    Data().m_styleSheets.Clear();
    EXPECT_TRUE(Open([](Page& page) {
        // Not even "(none)" is offered when there is no sheet to take styles from.
        EXPECT_EQ(0u, Control<wxComboBox>(page, Page::ID_PARAGRAPH_STYLE)->GetCount());
        EXPECT_EQ(0u, Control<wxComboBox>(page, Page::ID_BOX_STYLE)->GetCount());
        Control<wxComboBox>(page, Page::ID_BOX_STYLE)->SetValue("No Such Box");
    }));
    EXPECT_EQ("No Such Box", Data().m_visiblePageNumberSettings.m_boxStyle);
}

TEST_F(FieldsPageTest, EachValueReachesTheProjectAndItsSavedFileThroughOkAndUndoGivesItBack)
{
    // The chosen and the stored names are separate columns because "(none)" is stored as an empty
    // string. "Typed Style" is not in the sheet and must be kept as typed, and the last row stores
    // an empty format.
    const struct
    {
        const char* format;
        const char* paragraph; // as chosen or typed on the page
        const char* box;
        bool numberHeadings, autoUpdate;
        const char* storedParagraph;
        const char* storedBox;
    } cases[] = {
        {"Page %PAGE%", "Page Number", "Frame", true, false, "Page Number", "Frame"},
        {"[%PAGE%]", "(none)", "(none)", false, true, "", ""},
        {"%PAGE%", "Typed Style", "Sidebar", true, true, "Typed Style", "Sidebar"},
        {"", "Caption", "(none)", false, false, "Caption", ""},
    };
    for (const auto& c : cases) {
        // Taken anew in each round, because the rounds build on one another: the Redo at the end
        // leaves this case's values in place as the next case's starting point.
        const qbQuobeProjectData before = Data();
        const auto edit = [&c](Page& page) {
            // ChangeValue sends no text event, so the page has to read the control itself when OK
            // is pressed.
            Control<wxTextCtrl>(page, Page::ID_FORMAT_STRING)->ChangeValue(c.format);
            Control<wxComboBox>(page, Page::ID_PARAGRAPH_STYLE)->SetValue(c.paragraph);
            Control<wxComboBox>(page, Page::ID_BOX_STYLE)->SetValue(c.box);
            Control<wxCheckBox>(page, Page::ID_NUMBER_HEADINGS)->SetValue(c.numberHeadings);
            Control<wxCheckBox>(page, Page::ID_AUTO_UPDATE)->SetValue(c.autoUpdate);
        };
        // The same edit goes first through Cancel and then through OK, so the two outcomes differ
        // by the button alone.
        EXPECT_FALSE(Open(edit, wxID_CANCEL));
        EXPECT_TRUE(Data() == before) << "Cancel changes nothing: " << c.format;

        EXPECT_TRUE(Open(edit));
        // Used three times: on the project after OK, on the reopened project and on the project
        // after Redo.
        const auto check = [&c](const qbQuobeProjectData& data) {
            EXPECT_EQ(c.format, data.m_visiblePageNumberSettings.m_formatString);
            EXPECT_EQ(c.storedParagraph, data.m_visiblePageNumberSettings.m_paragraphStyle);
            EXPECT_EQ(c.storedBox, data.m_visiblePageNumberSettings.m_boxStyle);
            // Both check boxes are stored with the outline styles, not with the page number
            // settings, which is why the undo check below compares two members.
            EXPECT_EQ(c.numberHeadings, data.m_outlineStyles.m_autoNumbering);
            EXPECT_EQ(c.autoUpdate, data.m_outlineStyles.m_autoUpdate);
        };
        check(Data());
        auto reopened = quobe::test::ReopenedProject(m_project, *m_template);
        check(reopened->GetProjectData());

        // Shown again as stored.
        Open(
            [&c](Page& page) {
                EXPECT_EQ(c.format, Control<wxTextCtrl>(page, Page::ID_FORMAT_STRING)->GetValue());
                // Compared with the name chosen, not the one stored: an empty stored name has to
                // show as "(none)" again.
                EXPECT_EQ(c.paragraph, Control<wxComboBox>(page, Page::ID_PARAGRAPH_STYLE)->GetValue());
                EXPECT_EQ(c.box, Control<wxComboBox>(page, Page::ID_BOX_STYLE)->GetValue());
                EXPECT_EQ(c.numberHeadings, Control<wxCheckBox>(page, Page::ID_NUMBER_HEADINGS)->GetValue());
                EXPECT_EQ(c.autoUpdate, Control<wxCheckBox>(page, Page::ID_AUTO_UPDATE)->GetValue());
            },
            wxID_CANCEL);

        // A single Undo has to restore both groups of settings, so OK must have put them in one
        // step. The cancelled opening just before must not have added a step, or this would undo
        // the wrong one.
        m_project.GetCommandProcessor()->Undo();
        EXPECT_TRUE(Data().m_visiblePageNumberSettings == before.m_visiblePageNumberSettings) << c.format;
        EXPECT_TRUE(Data().m_outlineStyles == before.m_outlineStyles) << c.format;
        m_project.GetCommandProcessor()->Redo();
        check(Data());
    }
}

TEST_F(FieldsPageTest, AReadOnlyProjectShowsTheValuesWithOnlyTheSequencesOpen)
{
    Data().m_visiblePageNumberSettings.m_formatString = "p. %PAGE%";
    m_project.SetReadOnly(true);
    bool editorReadOnly = false;
    // Copied after the format string was set, so that direct change does not count as a difference
    // at the end.
    const qbQuobeProjectData before = Data();
    Open(
        [](Page& page) {
            // Enabled states set by update handlers normally settle in idle time; this runs the
            // handlers now, for the child controls too, before the states are read.
            page.UpdateWindowUI(wxUPDATE_UI_RECURSE);
            EXPECT_EQ("p. %PAGE%", Control<wxTextCtrl>(page, Page::ID_FORMAT_STRING)->GetValue());
            for (const int id : {Page::ID_EDIT_OUTLINE_STYLE, Page::ID_NUMBER_HEADINGS, Page::ID_AUTO_UPDATE,
                                 Page::ID_FORMAT_STRING, Page::ID_PARAGRAPH_STYLE, Page::ID_BOX_STYLE})
                EXPECT_FALSE(page.FindWindow(id)->IsEnabled()) << id;
            EXPECT_TRUE(page.FindWindow(Page::ID_EDIT_SEQUENCES)->IsEnabled());
            // The editor is modal, so the click has to wait until this step has returned; the next
            // step then finds the editor open.
            ClickLater(&page, Page::ID_EDIT_SEQUENCES);
        },
        {[&editorReadOnly] {
            // A null result means the editor is not up yet, and the step reports false; it reports
            // true once it has pressed the button.
            auto* editor = FindModalDialog<wxRichTextSequencesEditorDialog>();
            if (!editor)
                return false;
            // Copied into a local of the test, because the editor is gone by the time the flag is
            // checked.
            editorReadOnly = editor->m_readOnly;
            ClickLater(editor, wxID_OK);
            return true;
        }},
        wxID_OK);
    m_project.SetReadOnly(false);
    EXPECT_TRUE(editorReadOnly) << "the editor is told";
    EXPECT_TRUE(Data() == before);
}

// The outline editor as the page opens it: the step edits the shown style (or not) and ends it.
ModalDriver::Step EditOutline(const wxString& name, int button, wxString* shownName = nullptr)
{
    // Captures by value because the step runs after EditOutline has returned and its arguments are
    // gone. The string behind shownName is still written through the pointer, so it has to outlive
    // the dialog.
    return [=] {
        auto* editor = FindModalDialog<wxRichTextOutlineStyleDialog>();
        if (!editor)
            return false;
        // Read before the name is changed, so it holds what the page passed to the editor.
        if (shownName)
            *shownName = editor->m_nameCtrl->GetValue();
        // An empty name means "leave the style alone", which gives the case of OK without a
        // change.
        if (!name.empty())
            editor->m_nameCtrl->ChangeValue(name);
        ClickLater(editor, button);
        return true;
    };
}

TEST_F(FieldsPageTest, TheOutlineEditorChangesTheFirstStyleOnlyAfterAChangeAndOk)
{
    const auto press = [](Page& page) { ClickLater(&page, Page::ID_EDIT_OUTLINE_STYLE); };
    ASSERT_EQ(0u, Data().m_outlineStyles.GetCount());
    // Set directly in the data so the check below can show that OK on this page leaves the flag as
    // it was.
    Data().m_outlineStyles.m_openDocument = true;

    // The default style confirmed unchanged, or a changed one cancelled, leaves the list empty.
    wxString shown;
    EXPECT_TRUE(Open(press, {EditOutline("", wxID_OK, &shown)}, wxID_OK));
    // With an empty list the editor still gets a style to show, named "Outline"; it joins the list
    // only once it was changed and both dialogs ended with OK.
    EXPECT_EQ("Outline", shown);
    EXPECT_EQ(0u, Data().m_outlineStyles.GetCount());
    EXPECT_TRUE(Open(press, {EditOutline("Chapters", wxID_CANCEL)}, wxID_OK));
    EXPECT_EQ(0u, Data().m_outlineStyles.GetCount());
    // Changed and confirmed, but the properties cancelled.
    EXPECT_FALSE(Open(press, {EditOutline("Chapters", wxID_OK)}, wxID_CANCEL));
    EXPECT_EQ(0u, Data().m_outlineStyles.GetCount());

    EXPECT_TRUE(Open(press, {EditOutline("Chapters", wxID_OK)}, wxID_OK));
    ASSERT_EQ(1u, Data().m_outlineStyles.GetCount());
    EXPECT_EQ("Chapters", Data().m_outlineStyles.GetItem(0).m_name);
    EXPECT_TRUE(Data().m_outlineStyles.m_openDocument) << "the OpenDocument flag is not the page's";

    // With several styles only the first is edited.
    wxRichTextOutlineStyle second;
    second.m_name = "Appendix";
    Data().m_outlineStyles.AddOutlineStyle(second);
    EXPECT_TRUE(Open(press, {EditOutline("Parts", wxID_OK, &shown)}, wxID_OK));
    // The first style's name shows that the editor was given item 0, not the one added last.
    EXPECT_EQ("Chapters", shown);
    ASSERT_EQ(2u, Data().m_outlineStyles.GetCount());
    EXPECT_EQ("Parts", Data().m_outlineStyles.GetItem(0).m_name);
    EXPECT_EQ("Appendix", Data().m_outlineStyles.GetItem(1).m_name);
    auto reopened = quobe::test::ReopenedProject(m_project, *m_template);
    ASSERT_EQ(2u, reopened->GetProjectData().m_outlineStyles.GetCount());
    EXPECT_EQ("Parts", reopened->GetProjectData().m_outlineStyles.GetItem(0).m_name);
}

TEST_F(FieldsPageTest, TheSequenceEditorWorksOnACopyThatReplacesTheDefinitionsOnlyAfterOk)
{
    const auto press = [](Page& page) { ClickLater(&page, Page::ID_EDIT_SEQUENCES); };
    std::vector<wxString> paragraphStyles;
    std::vector<wxString> boxStyles;
    // Builds a step for either button. The button is captured by value, being a parameter of a
    // call that has returned when the step runs; the two vectors are locals of the test and can be
    // captured by reference.
    const auto add = [&](int button) {
        return [&, button] {
            auto* editor = FindModalDialog<wxRichTextSequencesEditorDialog>();
            if (!editor)
                return false;
            // The names are copied out while the editor exists, and assign replaces those left by
            // an earlier opening.
            paragraphStyles.assign(editor->m_paragraphStyleNames.begin(),
                                   editor->m_paragraphStyleNames.end());
            boxStyles.assign(editor->m_boxStyleNames.begin(), editor->m_boxStyleNames.end());
            EXPECT_EQ("", editor->AddSequence("Map"));
            ClickLater(editor, button);
            return true;
        };
    };
    const wxRichTextSequenceDefinitionList before = Data().m_sequenceDefinitions;
    EXPECT_TRUE(Open(press, {add(wxID_CANCEL)}, wxID_OK));
    EXPECT_TRUE(Data().m_sequenceDefinitions == before) << "the editor was cancelled";
    // Unlike the page's own combo boxes, the editor's name lists carry no "(none)" entry.
    EXPECT_EQ((std::vector<wxString>{"Caption", "Normal", "Page Number"}), paragraphStyles);
    EXPECT_EQ((std::vector<wxString>{"Frame", "Sidebar"}), boxStyles);

    EXPECT_FALSE(Open(press, {add(wxID_OK)}, wxID_CANCEL));
    EXPECT_TRUE(Data().m_sequenceDefinitions == before) << "the properties were cancelled";

    EXPECT_TRUE(Open(press, {add(wxID_OK)}, wxID_OK));
    // "Map" is the one definition added, since the two earlier attempts left the list as it was.
    EXPECT_EQ(before.GetCount() + 1, Data().m_sequenceDefinitions.GetCount());
    auto reopened = quobe::test::ReopenedProject(m_project, *m_template);
    EXPECT_TRUE(reopened->GetProjectData().m_sequenceDefinitions == Data().m_sequenceDefinitions);
    m_project.GetCommandProcessor()->Undo();
    EXPECT_TRUE(Data().m_sequenceDefinitions == before);
}

TEST(ListBoxNoBestSizeTest, ManyLongEntriesStillAskForTenByTen)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, wxS("list host"));
    wxArrayString entries;
    // Each entry is 150 letters wide and there are 200 of them, so a size worked out from the
    // contents would be far beyond ten by ten.
    for (int i = 0; i < 200; ++i)
        entries.Add(wxString('w', 150) + wxString::Format(" %d", i));
    auto* list = new wxListBoxNoBestSize(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, entries);
    EXPECT_EQ(wxSize(10, 10), list->GetBestSize());
    EXPECT_EQ(200u, list->GetCount());
    // Top-level windows are ended with Destroy, not delete; the list is a child and goes with the
    // frame.
    frame->Destroy();
}

} // namespace
