// The footnote and endnote settings on the Indexes page: each control's value reaches the
// project and its saved file through OK only, the choices that stand for stored codes map both
// ways, and the endnote controls follow the endnotes switch.
#include "framework/tsProjectManager.h"
#include "project/InMemoryProject.h"
#include "project/ProjectAppServices.h"
#include "project/qbBuildConfiguration.h"
#include "richtextutils/templates/wxRichTextFootnotesInfo.h"
#include "support/GuiTestSupport.h"
#include "support/ModalDriver.h"
#include "tools/qbProjectPropertiesDialog.h"
#include "tools/qbProjectPropertiesFootnotesPage.h"
#include "tools/qbPropertiesDialogContentsPage.h"

#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/mstream.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/textdlg.h>

#include <functional>

namespace {

using quobe::test::ClickLater;
using quobe::test::FindModalDialog;
using quobe::test::ModalDriver;
using Page = qbProjectPropertiesFootnotesPage;

// Once installed, this makes a project's request for its properties run the real dialog and hands
// back that dialog's result, so the tests work the same controls a user would.
class Services : public qbProjectAppServices
{
public:
    bool ShowProjectPropertiesDialog(qbProjectPropertiesEdit& edit) override
    {
        return qbShowProjectPropertiesDialog(edit);
    }
};

class FootnotesPageTest : public quobe::test::InMemoryProjectTest
{
protected:
    // One known configuration replaces whatever the project came with, and it is made current
    // because Open passes the current configuration to the dialog.
    void SetUp() override
    {
        qbProjectAppServices::Install(&m_services);
        Data().m_configurations.Clear();
        Data().m_configurations.AddConfiguration(qbBuildConfiguration("Epub", "one"));
        m_project.SetCurrentConfigurationIndex(0);
    }
    // The services object is a member of the fixture, so the installed pointer has to be cleared
    // before the fixture goes away.
    void TearDown() override { qbProjectAppServices::Install(nullptr); }
    qbQuobeProjectData& Data() { return m_project.GetProjectData(); }

    // Opens the properties at "Indexes" and works them through a list of steps: first the look at
    // the page, then the extra steps, then a click on the given button. A step returns false while
    // the dialog it needs is not ready. The result is that of the properties dialog, which the
    // tests expect to be true for OK and false for Cancel.
    bool Open(int button, const std::function<void(Page&)>& look, std::vector<ModalDriver::Step> more = {})
    {
        std::vector<ModalDriver::Step> steps;
        // Capturing by reference is enough here because the steps run while Open is still waiting
        // in ShowPropertiesDialog, so the caller's look is still alive.
        steps.push_back([&] {
            qbProjectPropertiesDialog* dialog = qbProjectPropertiesDialog::GetCurrentDialog();
            // The dialog object can be found before its modal loop has started, and the controls
            // are not touched until then.
            if (!dialog || !dialog->IsModal())
                return false;
            EXPECT_EQ(dialog->GetContentsPage(), dialog->GetBookCtrl()->GetCurrentPage());
            look(*dialog->GetContentsPage()->GetFootnotesPage());
            return true;
        });
        // These go between the look and the button, so they can answer dialogs that the look
        // caused to open.
        for (auto& step : more)
            steps.push_back(step);
        // The button waits until no text prompt is left, since the properties dialog cannot be
        // closed properly underneath one.
        steps.push_back([button] {
            qbProjectPropertiesDialog* dialog = qbProjectPropertiesDialog::GetCurrentDialog();
            if (!dialog || FindModalDialog<wxTextEntryDialog>())
                return false;
            ClickLater(dialog, button);
            return true;
        });
        // The driver has to exist before the next call, which does not return until the dialog has
        // been closed.
        ModalDriver driver(steps);
        const bool result = m_project.ShowPropertiesDialog(nullptr, m_project.GetCurrentConfiguration(),
                                                           "Indexes", wxEmptyString);
        EXPECT_TRUE(driver.Finished());
        return result;
    }

    Services m_services;
};

// Finds a control by its id and checks its class; a missing id and a wrong class both give null
// and a failure naming the id. It uses EXPECT because the ASSERT macros only work in functions
// that return void.
template <typename T> T* Control(wxWindow& page, int id)
{
    T* control = wxDynamicCast(page.FindWindow(id), T);
    EXPECT_NE(nullptr, control) << id;
    return control;
}

// The same edits are made twice, first ended with Cancel and then with OK. The two checks at the
// top of the edit run both times, so they also show that the cancelled values do not come back
// when the page is opened again.
TEST_F(FootnotesPageTest, EverySettingReachesTheProjectAndItsSavedFileThroughOkOnly)
{
    // This is a copy, not a reference, because it is compared with the live settings after Cancel
    // and again after Undo.
    const wxRichTextFootnotesInfo before = Data().m_footnotesInfo;
    const auto edit = [](Page& page) {
        EXPECT_EQ(1, Control<wxChoice>(page, Page::ID_APPLY_STYLE)->GetSelection())
            << "always apply by default";
        EXPECT_TRUE(Control<wxRadioButton>(page, Page::ID_FOOTNOTES_MODE)->GetValue());
        Control<wxComboBox>(page, Page::ID_FOOTNOTE_STYLE)->SetValue("Note Text");
        // The three rows stand for two stored flags: row 0 is never, row 1 always and row 2 merge.
        // Merge sets both m_alwaysApplyFootnoteStyle and m_onlyApplyFootnoteAttributes.
        Control<wxChoice>(page, Page::ID_APPLY_STYLE)->SetSelection(2);
        Control<wxComboBox>(page, Page::ID_CITATION_STYLE)->SetValue("Note Anchor");
        // The marker choices are stored as their row numbers. The two boxes get different rows, 1
        // and 2, so that swapped fields would fail the check.
        Control<wxComboBox>(page, Page::ID_CITATION_MARKER)->SetSelection(1);
        Control<wxComboBox>(page, Page::ID_NOTE_MARKER)->SetSelection(2);
        // Formats are stored as codes, not rows: row 1 is saved as 16 and row 2 as 8. Giving
        // footnotes and endnotes different rows also tells the two fields apart.
        Control<wxChoice>(page, Page::ID_FOOTNOTE_FORMAT)->SetSelection(1);
        Control<wxChoice>(page, Page::ID_ENDNOTE_FORMAT)->SetSelection(2);
        Control<wxChoice>(page, Page::ID_FOOTNOTE_NUMBERING)->SetSelection(0);
        Control<wxRadioButton>(page, Page::ID_ENDNOTES_MODE)->SetValue(true);
        // ChangeValue sends no text event, so the title can reach the project only if the page
        // reads the control when OK is pressed.
        Control<wxTextCtrl>(page, Page::ID_ENDNOTES_TITLE)->ChangeValue("Notes");
        Control<wxComboBox>(page, Page::ID_ENDNOTES_TITLE_STYLE)->SetValue("Notes Heading");
        Control<wxComboBox>(page, Page::ID_ENDNOTES_GROUP_STYLE)->SetValue("Notes Group");
        Control<wxChoice>(page, Page::ID_ENDNOTE_NUMBERING)->SetSelection(1);
        Control<wxCheckBox>(page, Page::ID_AUTO_BUILD)->SetValue(true);
        Control<wxCheckBox>(page, Page::ID_EPUB_MARKUP)->SetValue(true);
    };
    EXPECT_FALSE(Open(wxID_CANCEL, edit));
    EXPECT_TRUE(Data().m_footnotesInfo == before) << "Cancel changes nothing";

    EXPECT_TRUE(Open(wxID_OK, edit));
    // Shared by the live project and the reopened one, so both are held to the same values.
    const auto check = [](const wxRichTextFootnotesInfo& settings) {
        EXPECT_EQ("Note Text", settings.m_footnoteStyle);
        EXPECT_TRUE(settings.m_alwaysApplyFootnoteStyle) << "Merge";
        EXPECT_TRUE(settings.m_onlyApplyFootnoteAttributes);
        EXPECT_EQ("Note Anchor", settings.m_footnoteCitationStyle);
        EXPECT_EQ(1, settings.m_referenceStyleCitation);
        EXPECT_EQ(2, settings.m_referenceStyleReference);
        EXPECT_EQ(16, settings.m_footnotesNumberingFormat) << "i,ii,iii";
        EXPECT_EQ(8, settings.m_endnotesNumberingFormat) << "I,II,III";
        EXPECT_EQ(0, settings.m_footnotesNumberingStyle);
        EXPECT_TRUE(settings.m_endnotesMode);
        EXPECT_EQ("Notes", settings.m_footnoteTitle);
        EXPECT_EQ("Notes Heading", settings.m_footnoteTitleStyle);
        EXPECT_EQ("Notes Group", settings.m_endnotesGroupStyle);
        EXPECT_EQ(1, settings.m_endnotesNumberingStyle);
        EXPECT_TRUE(settings.m_autoBuildFootnotes);
        EXPECT_TRUE(settings.m_epubMarkupForEndnotes);
    };
    check(Data().m_footnotesInfo);
    wxMemoryOutputStream out;
    ASSERT_TRUE(m_project.WriteProperties(out));
    // The input stream reads the output stream's buffer in place without copying it, so the output
    // stream must stay alive and unchanged until reading is done.
    wxMemoryInputStream in(out.GetOutputStreamBuffer()->GetBufferStart(),
                           out.GetOutputStreamBuffer()->GetBufferSize());
    // A separate project is filled from the written bytes alone, so a setting that was not saved
    // cannot pass by still being in memory.
    qbProject reopened;
    quobe::test::StartInMemory(reopened, *m_template);
    ASSERT_TRUE(reopened.ReadProperties(in));
    check(reopened.GetProjectData().m_footnotesInfo);

    // A single Undo has to take back all the settings, so OK must put them into the project as one
    // command.
    m_project.GetCommandProcessor()->Undo();
    EXPECT_TRUE(Data().m_footnotesInfo == before);
}

TEST_F(FootnotesPageTest, StoredCodesShowAsTheirChoicesAndACustomMarkerAsksForItsText)
{
    // These codes run the mapping the other way from the test above, with the formats exchanged: 8
    // must show as row 2 for footnotes and 16 as row 1 for endnotes.
    Data().m_footnotesInfo.m_alwaysApplyFootnoteStyle = false;
    Data().m_footnotesInfo.m_footnotesNumberingFormat = 8;
    Data().m_footnotesInfo.m_endnotesNumberingFormat = 16;
    Data().m_footnotesInfo.m_endnotesCustomTextReference = "Note:";
    EXPECT_TRUE(
        Open(wxID_OK,
             [](Page& page) {
                 EXPECT_EQ(0, Control<wxChoice>(page, Page::ID_APPLY_STYLE)->GetSelection()) << "never apply";
                 EXPECT_EQ(2, Control<wxChoice>(page, Page::ID_FOOTNOTE_FORMAT)->GetSelection());
                 EXPECT_EQ(1, Control<wxChoice>(page, Page::ID_ENDNOTE_FORMAT)->GetSelection());
                 // Row 3 is the custom marker. It shows the stored text where there is one, here
                 // for the note marker, and the word "Custom" for the citation marker, which has
                 // no text yet.
                 EXPECT_EQ("Note:", Control<wxComboBox>(page, Page::ID_NOTE_MARKER)->GetString(3));
                 EXPECT_EQ("Custom", Control<wxComboBox>(page, Page::ID_CITATION_MARKER)->GetString(3));
                 // With footnotes chosen, the endnote controls wait.
                 page.UpdateWindowUI(wxUPDATE_UI_RECURSE);
                 EXPECT_FALSE(page.FindWindow(Page::ID_ENDNOTES_TITLE)->IsEnabled());
                 // The rule button does not depend on the endnotes switch, so it stays enabled
                 // while the endnotes title is disabled.
                 EXPECT_TRUE(page.FindWindow(Page::ID_EDIT_RULE)->IsEnabled());
                 wxComboBox* citation = Control<wxComboBox>(page, Page::ID_CITATION_MARKER);
                 // Setting the selection from code sends no event, so the event a user's choice
                 // would cause is built by hand below.
                 citation->SetSelection(3);
                 wxCommandEvent chosen(wxEVT_COMBOBOX, Page::ID_CITATION_MARKER);
                 chosen.SetEventObject(citation);
                 chosen.SetInt(3);
                 // The handler opens a modal prompt and would not return until it closed. Posting
                 // the event lets this step finish first, so that the next one can answer the
                 // prompt. The lambda is mutable because ProcessEvent needs a non-const event.
                 citation->CallAfter(
                     [citation, chosen]() mutable { citation->GetEventHandler()->ProcessEvent(chosen); });
             },
             {[] {
                  auto* ask = FindModalDialog<wxTextEntryDialog>();
                  if (!ask)
                      return false;
                  EXPECT_EQ("Footnotes", ask->GetTitle());
                  ask->SetValue("See");
                  ask->EndModal(wxID_OK);
                  return true;
              },
              [] {
                  qbProjectPropertiesDialog* dialog = qbProjectPropertiesDialog::GetCurrentDialog();
                  // The page is examined only after the prompt has gone, when its answer has been
                  // put into the list.
                  if (FindModalDialog<wxTextEntryDialog>())
                      return false;
                  Page& page = *dialog->GetContentsPage()->GetFootnotesPage();
                  // The typed text replaces "Custom" in row 3, and that row stays the chosen one.
                  EXPECT_EQ("See", Control<wxComboBox>(page, Page::ID_CITATION_MARKER)->GetString(3));
                  EXPECT_EQ(3, Control<wxComboBox>(page, Page::ID_CITATION_MARKER)->GetSelection());
                  return true;
              }}));
    const wxRichTextFootnotesInfo& settings = Data().m_footnotesInfo;
    // A custom marker is stored in two parts, the text itself and the number 3 that says to use
    // it.
    EXPECT_EQ("See", settings.m_endnotesCustomTextCitation);
    EXPECT_EQ(3, settings.m_referenceStyleCitation);
    // The codes that were only shown must come back unchanged from OK: 8 to row 2 and back to 8,
    // 16 to row 1 and back to 16.
    EXPECT_FALSE(settings.m_alwaysApplyFootnoteStyle);
    EXPECT_EQ(8, settings.m_footnotesNumberingFormat);
    EXPECT_EQ(16, settings.m_endnotesNumberingFormat);
}

TEST_F(FootnotesPageTest, AReadOnlyProjectShowsTheSettingsDisabled)
{
    const wxRichTextFootnotesInfo before = Data().m_footnotesInfo;
    m_project.SetReadOnly(true);
    // The page is closed with OK on purpose, so the comparison at the end covers the path that
    // would normally write the settings.
    Open(wxID_OK, [](Page& page) {
        page.UpdateWindowUI(wxUPDATE_UI_RECURSE);
        for (const int id : {Page::ID_FOOTNOTE_STYLE, Page::ID_APPLY_STYLE, Page::ID_CITATION_MARKER,
                             Page::ID_FOOTNOTE_FORMAT, Page::ID_ENDNOTES_MODE, Page::ID_EDIT_RULE,
                             Page::ID_ENDNOTES_TITLE, Page::ID_GENERATE_ENDNOTES})
            EXPECT_FALSE(page.FindWindow(id)->IsEnabled()) << id;
    });
    m_project.SetReadOnly(false);
    EXPECT_TRUE(Data().m_footnotesInfo == before);
}

} // namespace
