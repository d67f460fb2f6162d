// The Page Layout page of the project properties and the line numbering style dialog it opens:
// what they show of the settings, what they write back (and what they leave as they found it),
// which controls follow which choices, and that their dialogs change the working copy only on OK.
#include "build/printondemand/qbPageStyleManagementDialog.h"
#include "documents/qbTextSectionScrap.h"
#include "framework/tsDocumentSelectorDialog.h"
#include "project/InMemoryProject.h"
#include "project/ProjectAppServices.h"
#include "project/qbBuildConfiguration.h"
#include "support/GuiTestSupport.h"
#include "support/MessageBoxSteps.h"
#include "support/ModalDriver.h"
#include "tools/PropertiesPageTestSupport.h"
#include "tools/qbConfigurationPanel.h"
#include "tools/qbLineNumberingStyleDialog.h"
#include "tools/qbProjectPropertiesDialog.h"
#include "tools/qbProjectPropertiesPageLayoutPage.h"

#include <gtest/gtest.h>

#include <wx/bookctrl.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/radiobut.h>
#include <wx/richtext/richtextstyles.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>

#include <functional>
#include <vector>

namespace {

using quobe::test::AnswerMessage;
using quobe::test::ClickLater;
using quobe::test::FindModalDialog;
using quobe::test::ModalDriver;
using quobe::test::PropertiesAlone;
using Page = qbProjectPropertiesPageLayoutPage;
using LineDialog = qbLineNumberingStyleDialog;

// Two fixtures drive real dialogs modally. The page fixture opens the project properties, reads or
// sets controls in a callback while they are open, lets further driver steps answer the dialogs
// that the page opens, and compares the project's data once everything has closed. The services
// class connects the project's request for its properties to the real dialog, so it has to be
// installed before the first opening. The second fixture needs no project: it hands settings to
// the line numbering dialog and compares what comes back.
class DialogServices : public qbProjectAppServices
{
public:
    // Hands the edit to the real dialog and the answer back to the project; this is the true for
    // OK and false for Cancel that the tests check on Open.
    bool ShowProjectPropertiesDialog(qbProjectPropertiesEdit& edit) override
    {
        return qbShowProjectPropertiesDialog(edit);
    }
};

// Finds a child control by id as the class the caller expects. wxDynamicCast gives null both for a
// missing window and for one of another class, and the id in the message tells which control it
// was. This is an EXPECT because a function that returns a value cannot use ASSERT.
template <typename T> T* Control(wxWindow& window, int id)
{
    T* control = wxDynamicCast(window.FindWindow(id), T);
    EXPECT_NE(nullptr, control) << id;
    return control;
}

// Every test starts with one book section, "Chapter One", and one configuration, "Print", that
// builds the odt format alone. Item 0 in the tests is that configuration.
class PageLayoutPageTest : public quobe::test::InMemoryProjectTest
{
protected:
    void SetUp() override
    {
        // Installed by address from a member of the fixture, so TearDown takes it out again before
        // the member is destroyed.
        qbProjectAppServices::Install(&m_services);
        m_project.EnsureRootFolders();
        m_chapter = Add<qbTextSectionScrap>(m_project.GetContentFolder(), "Chapter One");
        Data().m_configurations.Clear();
        qbBuildConfiguration odt("Print", "one");
        // All formats go off before odt goes on, which leaves exactly one. The page styles test
        // depends on this: it expects a single page size record.
        odt.SetAllFormatsEnabled(false);
        odt.SetFormatEnabled("odt", true);
        // A starting margin that differs from the 25 written later, so that the margin test can
        // tell kept from changed.
        odt.SetString("Left margin", "19");
        Data().m_configurations.AddConfiguration(odt);
        m_project.SetCurrentConfigurationIndex(0);
    }
    void TearDown() override { qbProjectAppServices::Install(nullptr); }
    // Gives a reference into the project, so an assignment through it changes what the next dialog
    // opens with, and a value needed for a later comparison has to be copied out first.
    qbQuobeProjectData& Data() { return m_project.GetProjectData(); }

    // The properties opened on the Page Layout page: the first step is given the page, the steps
    // after it see to the dialogs it opens, and the last presses the properties dialog's button.
    bool Open(const std::function<void(Page&)>& look, std::vector<ModalDriver::Step> then, int button)
    {
        // The steps run in the order given, after the look at the page. With an empty list the
        // properties dialog is the only one expected.
        return quobe::test::OpenPropertiesPage<Page>(m_project, "Page Layout", look, std::move(then), button,
                                                     Data().m_configurations.GetItem(0));
    }
    // For tests in which the page opens no further dialog.
    bool Open(const std::function<void(Page&)>& look, int button = wxID_OK) { return Open(look, {}, button); }

    // Presses a button of the page and leaves the dialog it opens to the next step.
    static void Press(Page& page, int id) { ClickLater(&page, id); }

    DialogServices m_services;
    qbTextSectionScrap* m_chapter = nullptr;
};

TEST_F(PageLayoutPageTest, DefaultSettingsShowAutomaticLayoutWithAPageNumberFooter)
{
    // Copied by value: OK writes into the project's own settings, and a reference would then
    // compare them with themselves.
    const qbPageLayoutSettings before = Data().m_pageLayoutSettings;
    EXPECT_TRUE(Open([](Page& page) {
        EXPECT_FALSE(Control<wxRadioButton>(page, Page::ID_BASIC)->GetValue());
        EXPECT_FALSE(Control<wxRadioButton>(page, Page::ID_MANUAL)->GetValue());
        EXPECT_TRUE(Control<wxRadioButton>(page, Page::ID_AUTOMATIC)->GetValue());
        EXPECT_TRUE(Control<wxRadioButton>(page, Page::ID_NUMBER_AFTER_CONTENTS)->GetValue());
        EXPECT_EQ("(none)", Control<wxChoice>(page, Page::ID_HEADER)->GetStringSelection());
        EXPECT_EQ("Page number", Control<wxChoice>(page, Page::ID_FOOTER)->GetStringSelection());
        EXPECT_EQ("", Control<wxTextCtrl>(page, Page::ID_SECTION)->GetValue());
    }));
    EXPECT_EQ(before, Data().m_pageLayoutSettings) << "an untouched page writes back what it showed";
}

// Each row is stored in the project, shown, and confirmed with OK without touching a control. The
// second row, for instance, stores mode 1, start mode 1 and the chapter's id, expects the manual
// and at-section buttons on and the chapter described, and then expects the same settings back.
TEST_F(PageLayoutPageTest, StoredSettingsShowAndComeBackUnchanged)
{
    const struct
    {
        // Layout modes 0, 1 and 2 are basic, manual and automatic; start modes 0 and 1 are after
        // the contents and at a section. Header and footer numbers are the positions in their
        // choice lists.
        int mode, startMode, header, footer;
        long sectionId; // -2: the chapter's
        // The expected states of the five radio buttons: the three for the layout first, then the
        // two for the numbering.
        bool basic, manual, automatic, afterContents, atSection;
        const char* description;
    } cases[] = {
        {0, 0, 1, 0, -1, true, false, false, true, false, ""},
        {1, 1, 0, 0, -2, false, true, false, false, true, "chapter"},
        {2, 1, 1, 1, -2, false, false, true, false, true, "chapter"},
        // A mode this version does not know stays stored (the toolkit shows a button of the group on
        // whatever the page says).
        {7, 0, 0, 1, -1, false, false, false, true, false, ""},
        // A section that no longer exists shows nothing, and its id stays.
        {2, 1, 0, 1, 4242, false, false, true, false, true, ""},
    };
    for (const auto& c : cases) {
        // A reference on purpose: filling it in prepares the project for the opening below.
        qbPageLayoutSettings& stored = Data().m_pageLayoutSettings;
        stored.m_layoutMode = c.mode;
        stored.m_numberingStartMode = c.startMode;
        stored.m_autoHeaderStyle = c.header;
        stored.m_autoFooterStyle = c.footer;
        // -2 turns into the id of Chapter One, while -1 and 4242 are stored as they are.
        stored.m_numberingStartId = c.sectionId == -2 ? m_chapter->GetId() : c.sectionId;
        // Taken after the row has been filled in, so the comparison at the end is with the stored
        // row and not with the row before it.
        const qbPageLayoutSettings before = stored;
        // Only whether the row has a description counts; the word itself is never shown. The
        // expected text is put together from the id and title of the chapter.
        const wxString description =
            *c.description ? wxString::Format("[%ld] Chapter One", long(m_chapter->GetId())) : wxString();
        EXPECT_TRUE(Open([&](Page& page) {
            // For mode 7 the layout buttons are not checked, because one of them may be on
            // regardless. That the 7 survives is left to the comparison after OK.
            if (c.mode >= 0 && c.mode <= 2) {
                EXPECT_EQ(c.basic, Control<wxRadioButton>(page, Page::ID_BASIC)->GetValue());
                EXPECT_EQ(c.manual, Control<wxRadioButton>(page, Page::ID_MANUAL)->GetValue());
                EXPECT_EQ(c.automatic, Control<wxRadioButton>(page, Page::ID_AUTOMATIC)->GetValue());
            }
            EXPECT_EQ(c.afterContents, Control<wxRadioButton>(page, Page::ID_NUMBER_AFTER_CONTENTS)->GetValue());
            EXPECT_EQ(c.atSection, Control<wxRadioButton>(page, Page::ID_NUMBER_AT_SECTION)->GetValue());
            EXPECT_EQ(c.header, Control<wxChoice>(page, Page::ID_HEADER)->GetSelection());
            EXPECT_EQ(c.footer, Control<wxChoice>(page, Page::ID_FOOTER)->GetSelection());
            EXPECT_EQ(description, Control<wxTextCtrl>(page, Page::ID_SECTION)->GetValue());
        })) << c.mode;
        EXPECT_EQ(before, Data().m_pageLayoutSettings) << "mode " << c.mode << ", section " << c.sectionId;
    }
}

TEST_F(PageLayoutPageTest, ChoicesReachTheProjectOnOkOnly)
{
    // In wxWidgets, setting these controls from code sends no event. The choices can therefore
    // reach the settings only if the page reads its controls when the dialog is confirmed.
    const auto choose = [](Page& page) {
        Control<wxRadioButton>(page, Page::ID_MANUAL)->SetValue(true);
        Control<wxRadioButton>(page, Page::ID_NUMBER_AT_SECTION)->SetValue(true);
        Control<wxChoice>(page, Page::ID_HEADER)->SetSelection(1);
        Control<wxChoice>(page, Page::ID_FOOTER)->SetSelection(0);
    };
    const qbPageLayoutSettings before = Data().m_pageLayoutSettings;
    // The same choices are made twice and only the button differs, so a change after this first
    // run could come only from a Cancel that writes.
    EXPECT_FALSE(Open(choose, wxID_CANCEL));
    EXPECT_EQ(before, Data().m_pageLayoutSettings);

    EXPECT_TRUE(Open(choose));
    const qbPageLayoutSettings& after = Data().m_pageLayoutSettings;
    EXPECT_EQ(1, after.m_layoutMode);
    EXPECT_EQ(1, after.m_numberingStartMode);
    EXPECT_EQ(1, after.m_autoHeaderStyle) << "kept although the choices are off outside automatic layout";
    EXPECT_EQ(0, after.m_autoFooterStyle);
}

TEST_F(PageLayoutPageTest, AnUnknownModeGivesWayToTheOneTheUserClicks)
{
    // 9 is none of the three modes the page has buttons for, so it would stay stored if the user
    // left the buttons alone.
    Data().m_pageLayoutSettings.m_layoutMode = 9;
    EXPECT_TRUE(Open([](Page& page) {
        wxRadioButton* manual = Control<wxRadioButton>(page, Page::ID_MANUAL);
        manual->SetValue(true);
        // SetValue sends no event, so the click is made by hand. The page needs it to tell a real
        // choice from a button that merely happens to be on, since an unknown mode without a click
        // is kept.
        wxCommandEvent click(wxEVT_RADIOBUTTON, Page::ID_MANUAL);
        click.SetEventObject(manual);
        // Command events travel up from the button to its parents, so the page gets this one as it
        // would a real click.
        manual->GetEventHandler()->ProcessEvent(click);
    }));
    EXPECT_EQ(1, Data().m_pageLayoutSettings.m_layoutMode);
}

// Each row sets two radio buttons and checks four groups of controls. The section controls need
// three things at once: automatic layout, numbering at a section, and a project that can be
// written. The second row has at-section on under manual layout and so expects them off.
TEST_F(PageLayoutPageTest, ControlsFollowTheLayoutAndNumberingChoicesAndReadOnly)
{
    const struct
    {
        bool readOnly;
        int layout;    // radio button id
        int numbering; // radio button id
        // In order: the three layout buttons; the numbering buttons with the header and footer
        // lists; the section text with its button; the line numbering button.
        bool layoutChoices, automaticOptions, section, lineNumbering;
    } cases[] = {
        {false, Page::ID_BASIC, Page::ID_NUMBER_AT_SECTION, true, false, false, true},
        {false, Page::ID_MANUAL, Page::ID_NUMBER_AT_SECTION, true, false, false, true},
        {false, Page::ID_AUTOMATIC, Page::ID_NUMBER_AFTER_CONTENTS, true, true, false, true},
        {false, Page::ID_AUTOMATIC, Page::ID_NUMBER_AT_SECTION, true, true, true, true},
        {true, Page::ID_AUTOMATIC, Page::ID_NUMBER_AT_SECTION, false, false, false, false},
    };
    for (const auto& c : cases) {
        m_project.SetReadOnly(c.readOnly);
        // Ended with Cancel, so that the buttons set for one row do not become the stored settings
        // of the next.
        Open(
            [&c](Page& page) {
                // Setting the value from code works on a disabled button too, so the read-only row
                // can have the same choices as the row before it and differ only in the flag.
                Control<wxRadioButton>(page, c.layout)->SetValue(true);
                Control<wxRadioButton>(page, c.numbering)->SetValue(true);
                // The enabled states follow from update events, so they are stale until these have
                // been sent; without this line the checks would see the states from before the two
                // buttons changed.
                page.UpdateWindowUI(wxUPDATE_UI_RECURSE);
                const auto enabled = [&page](int id) { return page.FindWindow(id)->IsEnabled(); };
                for (int id : {Page::ID_BASIC, Page::ID_MANUAL, Page::ID_AUTOMATIC})
                    EXPECT_EQ(c.layoutChoices, enabled(id)) << id;
                for (int id : {Page::ID_NUMBER_AFTER_CONTENTS, Page::ID_NUMBER_AT_SECTION, Page::ID_HEADER,
                               Page::ID_FOOTER})
                    EXPECT_EQ(c.automaticOptions, enabled(id)) << id;
                EXPECT_EQ(c.section, enabled(Page::ID_SECTION));
                EXPECT_EQ(c.section, enabled(Page::ID_SET_SECTION));
                EXPECT_EQ(c.lineNumbering, enabled(Page::ID_LINE_NUMBERING));
                EXPECT_TRUE(enabled(Page::ID_GO_TO_CONFIGURATION)) << "always";
                EXPECT_TRUE(enabled(Page::ID_MANAGE_PAGE_STYLES)) << "always";
            },
            wxID_CANCEL);
    }
    m_project.SetReadOnly(false);
}

TEST_F(PageLayoutPageTest, TheFirstNumberedSectionMustBeABookSection)
{
    // Choosing a folder says so and keeps the section there was.
    Data().m_pageLayoutSettings.m_numberingStartId = m_chapter->GetId();
    wxString said;
    // Makes the driver step that picks a document in the selector. The inner lambda holds the
    // pointer by value, because it runs long after this one has returned.
    const auto choose = [](tsDocument* document) {
        return [document] {
            auto* selector = FindModalDialog<tsDocumentSelectorDialog>();
            if (!selector)
                return false;
            selector->SetSelection(document);
            selector->EndModal(wxID_OK);
            return true;
        };
    };
    // Three dialogs in a row: the button opens the selector, the folder picked there brings up the
    // message, and once that is answered the properties end with OK. Even so the stored id has to
    // stay the chapter's.
    EXPECT_TRUE(Open([](Page& page) { Press(page, Page::ID_SET_SECTION); },
                     {choose(m_project.GetContentFolder()), AnswerMessage(said, wxID_OK)}, wxID_OK));
    EXPECT_EQ("Sorry, you need to select a book section document.", said);
    EXPECT_EQ(m_chapter->GetId(), Data().m_pageLayoutSettings.m_numberingStartId);

    // A book section becomes the first numbered one and is described by its id and title.
    auto* second = Add<qbTextSectionScrap>(m_project.GetContentFolder(), "Chapter Two");
    // Filled while the properties are still open, because the text control goes away with its
    // dialog.
    wxString shown;
    EXPECT_TRUE(Open([](Page& page) { Press(page, Page::ID_SET_SECTION); },
                     {choose(second), [&shown] {
                          qbProjectPropertiesDialog* dialog = PropertiesAlone();
                          if (!dialog)
                              return false;
                          shown = Control<wxTextCtrl>(*dialog, Page::ID_SECTION)->GetValue();
                          return true;
                      }},
                     wxID_OK));
    // The id is cast to long to match %ld; wxString::Format checks its arguments against the
    // format.
    EXPECT_EQ(wxString::Format("[%ld] Chapter Two", long(second->GetId())), shown);
    EXPECT_EQ(second->GetId(), Data().m_pageLayoutSettings.m_numberingStartId);
}

TEST_F(PageLayoutPageTest, GoToConfigurationSettingsShowsThePaperSizeOption)
{
    Open([](Page& page) {
        // Called directly and not through its button; the dialog is still open here, so the page
        // shown afterwards can be compared at once.
        page.GoToConfigurationSettings();
        qbProjectPropertiesDialog* dialog = qbProjectPropertiesDialog::GetCurrentDialog();
        EXPECT_EQ(dialog->GetConfigurationsPage(), dialog->GetBookCtrl()->GetCurrentPage());
    }, wxID_CANCEL);
}

// The same edits are made three times with different buttons: Cancel inside and OK outside, OK
// inside and Cancel outside, then OK in both. Only the last may change the project, because the
// management dialog hands its result to the working copy and the properties hand that to the
// project.
TEST_F(PageLayoutPageTest, PageStylesAndPageSizesFromTheManagementDialogReachTheProjectThroughOk)
{
    const auto manage = [](int button) {
        return [button] {
            auto* dialog = FindModalDialog<qbPageStyleManagementDialog>();
            if (!dialog)
                return false;
            EXPECT_EQ(1u, dialog->m_pageSizes.size()) << "one record for the OpenDocument configuration";
            EXPECT_EQ("Print", dialog->m_configurationNames[0]);
            // Takes the place of editing by hand: it names the new style and answers true, as a
            // confirmed editor would.
            dialog->SetStyleEditor([](wxRichTextMasterPageStyle& style) {
                style.m_name = "Chapter Opening";
                return true;
            });
            // AddStyle answers with a text, and an empty one means that the style was added.
            EXPECT_TRUE(dialog->AddStyle().empty());
            // 250 tenths of a millimetre are 25 mm, which is the number "Left margin" has to read
            // after both dialogs were confirmed.
            dialog->m_pageSizes[0].m_leftMargin.SetValue(250, wxTEXT_ATTR_UNITS_TENTHS_MM);
            dialog->EndModal(button);
            return true;
        };
    };
    const auto press = [](Page& page) { Press(page, Page::ID_MANAGE_PAGE_STYLES); };
    // A copy of the margin from before, to show that a cancelled management dialog leaves the
    // configuration alone as well as the styles.
    const wxString margin = Data().m_configurations.GetItem(0)->GetString("Left margin");
    EXPECT_TRUE(Open(press, {manage(wxID_CANCEL)}, wxID_OK));
    EXPECT_TRUE(Data().m_pageStyles.empty()) << "Cancel in the management dialog keeps the styles";
    EXPECT_EQ(margin, Data().m_configurations.GetItem(0)->GetString("Left margin"));

    EXPECT_FALSE(Open(press, {manage(wxID_OK)}, wxID_CANCEL));
    EXPECT_TRUE(Data().m_pageStyles.empty()) << "the working copy goes with the properties' Cancel";

    EXPECT_TRUE(Open(press, {manage(wxID_OK)}, wxID_OK));
    ASSERT_EQ(1u, Data().m_pageStyles.size());
    EXPECT_EQ("Chapter Opening", Data().m_pageStyles[0]->m_name);
    EXPECT_EQ(25.0, Data().m_configurations.GetItem(0)->GetDouble("Left margin"));
}

// Two levels again: the line numbering dialog changes the working copy on its OK, and the
// properties' OK brings that to the project. In the first run only the inner dialog is cancelled,
// so the interval has to stay at its default of 5.
TEST_F(PageLayoutPageTest, LineNumberingIsEditedOnTheWorkingCopy)
{
    const auto edit = [](int button) {
        return [button] {
            auto* dialog = FindModalDialog<LineDialog>();
            if (!dialog)
                return false;
            Control<wxSpinCtrl>(*dialog, LineDialog::ID_INTERVAL)->SetValue(10);
            // ChangeValue sets the text without the change event that SetValue on a text control
            // would send.
            Control<wxTextCtrl>(*dialog, LineDialog::ID_SEPARATOR)->ChangeValue("-");
            // The button is pressed instead of ending the dialog with EndModal: in wxWidgets it is
            // the handling of OK that transfers the data out of the controls before the dialog
            // closes.
            ClickLater(dialog, button);
            return true;
        };
    };
    const auto press = [](Page& page) { Press(page, Page::ID_LINE_NUMBERING); };
    EXPECT_TRUE(Open(press, {edit(wxID_CANCEL)}, wxID_OK));
    EXPECT_EQ(5, Data().m_lineNumberingSettings.m_interval);
    EXPECT_TRUE(Open(press, {edit(wxID_OK)}, wxID_OK));
    EXPECT_EQ(10, Data().m_lineNumberingSettings.m_interval);
    EXPECT_EQ("-", Data().m_lineNumberingSettings.m_separator);
}

// The line numbering style dialog on its own, as its opener shows it.
class LineNumberingDialogTest : public ::testing::Test
{
protected:
    // Shows the dialog on the settings, runs the look and ends it with the button; answers the
    // dialog's settings afterwards.
    wxRichTextLineNumberingSettings Run(const wxRichTextLineNumberingSettings& settings,
                                        const std::function<void(LineDialog&)>& look, int button = wxID_OK,
                                        wxRichTextStyleSheet* sheet = nullptr)
    {
        // The settings and the style sheet are handed over before Create, so that both are there
        // when the controls are made and filled.
        LineDialog dialog;
        dialog.SetSettings(settings);
        dialog.SetStyleSheet(sheet);
        dialog.Create(nullptr, 10000, "Line Numbering");
        ModalDriver driver({[&] {
            // The dialog is a local object here, so nothing has to be searched for; the step only
            // waits until its modal loop runs.
            if (!dialog.IsModal())
                return false;
            dialog.UpdateWindowUI(wxUPDATE_UI_RECURSE);
            look(dialog);
            ClickLater(&dialog, button);
            return true;
        }});
        // ShowModal answers with the id of the button that ended the dialog, so this also shows
        // that the intended button did it.
        EXPECT_EQ(button, dialog.ShowModal());
        EXPECT_TRUE(driver.Finished());
        // Read after either button, while the local dialog still exists; the result is a copy that
        // the caller can keep.
        return dialog.GetSettings();
    }
};

// The look walks through the link between the two controls: no separator, interval off; "*" typed,
// interval on; text cleared, interval off again. The 7 is set in the middle, while the control is
// on.
TEST_F(LineNumberingDialogTest, DefaultsShowAndTheSeparatorIntervalFollowsTheSeparator)
{
    const wxRichTextLineNumberingSettings after = Run(wxRichTextLineNumberingSettings(), [](LineDialog& dialog) {
        EXPECT_EQ("", Control<wxComboBox>(dialog, LineDialog::ID_CHARACTER_STYLE)->GetValue());
        EXPECT_EQ("1,2,3", Control<wxChoice>(dialog, LineDialog::ID_NUMBERING_STYLE)->GetStringSelection());
        EXPECT_EQ("Left", Control<wxChoice>(dialog, LineDialog::ID_POSITION)->GetStringSelection());
        EXPECT_EQ("0.5cm", Control<wxTextCtrl>(dialog, LineDialog::ID_SPACING)->GetValue());
        EXPECT_EQ(5, Control<wxSpinCtrl>(dialog, LineDialog::ID_INTERVAL)->GetValue());
        EXPECT_EQ(3, Control<wxSpinCtrl>(dialog, LineDialog::ID_SEPARATOR_INTERVAL)->GetValue());
        EXPECT_TRUE(Control<wxCheckBox>(dialog, LineDialog::ID_COUNT_BLANK_LINES)->GetValue());
        EXPECT_FALSE(Control<wxCheckBox>(dialog, LineDialog::ID_COUNT_TEXT_BOXES)->GetValue());
        EXPECT_FALSE(Control<wxCheckBox>(dialog, LineDialog::ID_RESTART_EVERY_PAGE)->GetValue());
        EXPECT_FALSE(dialog.FindWindow(LineDialog::ID_SEPARATOR_INTERVAL)->IsEnabled()) << "no separator";
        Control<wxTextCtrl>(dialog, LineDialog::ID_SEPARATOR)->ChangeValue("*");
        // ChangeValue alone leaves the interval control as it was; its state is worked out anew
        // only when the update events are sent.
        dialog.UpdateWindowUI(wxUPDATE_UI_RECURSE);
        EXPECT_TRUE(dialog.FindWindow(LineDialog::ID_SEPARATOR_INTERVAL)->IsEnabled());
        Control<wxSpinCtrl>(dialog, LineDialog::ID_SEPARATOR_INTERVAL)->SetValue(7);
        Control<wxTextCtrl>(dialog, LineDialog::ID_SEPARATOR)->ChangeValue("");
        dialog.UpdateWindowUI(wxUPDATE_UI_RECURSE);
        EXPECT_FALSE(dialog.FindWindow(LineDialog::ID_SEPARATOR_INTERVAL)->IsEnabled());
    });
    EXPECT_EQ(7, after.m_separatorInterval) << "a disabled control's value is still taken";
    EXPECT_TRUE(after.m_separator.empty());
}

TEST_F(LineNumberingDialogTest, NumberingStylesMapToTheirStoredNumbers)
{
    const struct
    {
        // The stored numbers are not list positions: "i,ii,iii" is 16 and "I,II,III" is 8. The
        // dialog has to translate in both directions, and each direction gets its own run.
        int stored;
        const char* shown;
    } cases[] = {{0, "(none)"}, {1, "1,2,3"}, {16, "i,ii,iii"}, {8, "I,II,III"}, {4, "a,b,c"}, {2, "A,B,C"}};
    for (const auto& c : cases) {
        // Shown for the stored number...
        wxRichTextLineNumberingSettings settings;
        settings.m_numberingStyle = c.stored;
        Run(settings, [&c](LineDialog& dialog) {
            EXPECT_EQ(c.shown, Control<wxChoice>(dialog, LineDialog::ID_NUMBERING_STYLE)->GetStringSelection());
        });
        // ...and stored for the one chosen, from another start.
        settings.m_numberingStyle = c.stored == 1 ? 2 : 1;
        // The start is 1, or 2 for the row that stores 1, so the number expected at the end can
        // only come from the choice made here.
        const wxRichTextLineNumberingSettings after = Run(settings, [&c](LineDialog& dialog) {
            wxChoice* choice = Control<wxChoice>(dialog, LineDialog::ID_NUMBERING_STYLE);
            // The true asks for a match in the same letter case. Without it "I,II,III" could find
            // "i,ii,iii", and "A,B,C" could find "a,b,c", since those entries differ in nothing
            // else.
            choice->SetSelection(choice->FindString(c.shown, true));
        });
        EXPECT_EQ(c.stored, after.m_numberingStyle) << c.shown;
    }
    // A number the list does not hold shows no choice and is kept.
    wxRichTextLineNumberingSettings odd;
    // 32 is not among the numbers in the table above, so no entry can be selected. Confirming
    // without a selection must not overwrite it.
    odd.m_numberingStyle = 32;
    const wxRichTextLineNumberingSettings after = Run(odd, [](LineDialog& dialog) {
        EXPECT_EQ(wxNOT_FOUND, Control<wxChoice>(dialog, LineDialog::ID_NUMBERING_STYLE)->GetSelection());
    });
    EXPECT_EQ(32, after.m_numberingStyle);
}

TEST_F(LineNumberingDialogTest, EveryFieldComesBackAndTheFieldsNotShownPassThrough)
{
    wxRichTextLineNumberingSettings settings;
    // Nothing in the look below touches these two. They can be true at the end only if the dialog
    // starts from the settings it was given and replaces just the fields it has controls for.
    settings.m_enabled = true;
    settings.m_includeHeaderAndFooter = true;
    const wxRichTextLineNumberingSettings after = Run(settings, [](LineDialog& dialog) {
        Control<wxComboBox>(dialog, LineDialog::ID_CHARACTER_STYLE)->SetValue("Line Number");
        // Unlike the numbering style, the position is stored as its place in the list: selecting
        // entry 3 stores 3.
        Control<wxChoice>(dialog, LineDialog::ID_POSITION)->SetSelection(3);
        Control<wxTextCtrl>(dialog, LineDialog::ID_SPACING)->ChangeValue("0.8cm");
        Control<wxSpinCtrl>(dialog, LineDialog::ID_INTERVAL)->SetValue(10);
        Control<wxTextCtrl>(dialog, LineDialog::ID_SEPARATOR)->ChangeValue("~");
        Control<wxSpinCtrl>(dialog, LineDialog::ID_SEPARATOR_INTERVAL)->SetValue(4);
        Control<wxCheckBox>(dialog, LineDialog::ID_COUNT_BLANK_LINES)->SetValue(false);
        Control<wxCheckBox>(dialog, LineDialog::ID_COUNT_TEXT_BOXES)->SetValue(true);
        Control<wxCheckBox>(dialog, LineDialog::ID_RESTART_EVERY_PAGE)->SetValue(true);
        Control<wxTextCtrl>(dialog, LineDialog::ID_STYLES_TO_EXCLUDE)->ChangeValue("Heading*, Caption");
        Control<wxTextCtrl>(dialog, LineDialog::ID_RESTART_STYLES)->ChangeValue("Verse*");
        // Outside one to a hundred the spin controls keep to their ends.
        wxSpinCtrl* interval = Control<wxSpinCtrl>(dialog, LineDialog::ID_INTERVAL);
        EXPECT_EQ(1, interval->GetMin());
        EXPECT_EQ(100, interval->GetMax());
    });
    EXPECT_TRUE(after.m_enabled);
    EXPECT_TRUE(after.m_includeHeaderAndFooter);
    EXPECT_EQ("Line Number", after.m_characterStyle);
    EXPECT_EQ(3, after.m_position);
    EXPECT_EQ("0.8cm", after.m_spacing);
    EXPECT_EQ(10, after.m_interval);
    EXPECT_EQ("~", after.m_separator);
    EXPECT_EQ(4, after.m_separatorInterval);
    EXPECT_FALSE(after.m_countBlankLines);
    EXPECT_TRUE(after.m_countLinesInTextFrames);
    EXPECT_TRUE(after.m_restartEveryPage);
    EXPECT_EQ("Heading*, Caption", after.m_stylesToExclude);
    EXPECT_EQ("Verse*", after.m_stylesThatRestartNumbering);
}

TEST_F(LineNumberingDialogTest, CharacterStylesComeSortedAfterNone)
{
    wxRichTextStyleSheet sheet;
    // Strong is added before Emphasis, so the expected order can only come from sorting. The sheet
    // takes over the definitions made with new and deletes them with itself.
    sheet.AddCharacterStyle(new wxRichTextCharacterStyleDefinition("Strong"));
    sheet.AddCharacterStyle(new wxRichTextCharacterStyleDefinition("Emphasis"));
    sheet.AddParagraphStyle(new wxRichTextParagraphStyleDefinition("Body"));
    Run(
        wxRichTextLineNumberingSettings(),
        [](LineDialog& dialog) {
            wxComboBox* list = Control<wxComboBox>(dialog, LineDialog::ID_CHARACTER_STYLE);
            // Three entries are "(none)" and the two character styles; the paragraph style Body is
            // left out. The ASSERT also keeps the reads below within the list.
            ASSERT_EQ(3u, list->GetCount());
            EXPECT_EQ("(none)", list->GetString(0));
            EXPECT_EQ("Emphasis", list->GetString(1));
            EXPECT_EQ("Strong", list->GetString(2));
        },
        wxID_CANCEL, &sheet);
    // A sheet without character styles leaves "(none)" as the only entry, although it does hold a
    // paragraph style.
    wxRichTextStyleSheet paragraphsOnly;
    paragraphsOnly.AddParagraphStyle(new wxRichTextParagraphStyleDefinition("Body"));
    Run(
        wxRichTextLineNumberingSettings(),
        [](LineDialog& dialog) {
            EXPECT_EQ(1u, Control<wxComboBox>(dialog, LineDialog::ID_CHARACTER_STYLE)->GetCount());
        },
        wxID_CANCEL, &paragraphsOnly);
}

} // namespace
