// The Cover and Styles pages of the project properties: what they show of the dialog's working copy,
// and that the Styles page's options reach the project only through OK.
#include "framework/tsProjectManager.h"
#include "project/InMemoryProject.h"
#include "project/ProjectAppServices.h"
#include "project/cdCoverDesign.h"
#include "project/qbBuildConfiguration.h"
#include "support/GuiTestSupport.h"
#include "support/MessageBoxSteps.h"
#include "support/ModalDriver.h"
#include "tools/qbProjectPropertiesDialog.h"
#include "tools/qbProjectPropertiesStylesPage.h"
#include "tools/qbPropertiesDialogCoverPage.h"
#include "tools/qbStylePropertiesDialog.h"
#include "ui/qbCodeEditorDialog.h"
#include "ui/wxCodeEditorCtrl.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <wx/bookctrl.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/file.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/richtext/richtextformatdlg.h>
#include <wx/richtext/richtextstyles.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/textdlg.h>

#include <functional>
#include <utility>
#include <vector>

#include "richtextutils/wxRichTextFastStyleSheet.h"
#include "richtextutils/wxRichTextStyleListBoxEnh.h"
#include "richtextutils/wxRichTextStyleListCtrlEnh.h"

namespace {

using quobe::test::AnswerMessage;
using quobe::test::ClickLater;
using quobe::test::ModalDriver;

// The tests open the real properties dialog over an in-memory project, act on the Cover or Styles
// page while it is modal, and then look at the project's data to see what the chosen button let
// through. Three fixtures build on one another: the first supplies configurations and style
// sheets, the second adds related styles and catches the questions asked, and the third adds the
// service behind New Style. The page methods are mostly called directly inside the modal loop, and
// nested drivers answer any dialog they open in turn.
class DialogServices : public qbProjectAppServices
{
public:
    // The project asks its installed services for the dialog, so this is where the tests reach the
    // real one; its answer goes back as the result of ShowPropertiesDialog.
    bool ShowProjectPropertiesDialog(qbProjectPropertiesEdit& edit) override
    {
        return qbShowProjectPropertiesDialog(edit);
    }
};

// Builds a sheet whose paragraph styles are all bold and have a description with CSS after a bar.
// For "Caption" that is "Caption description|p { color: red; }", of which the Styles page must
// show only the part before the bar.
wxRichTextStyleSheet Sheet(const wxString& name, const wxString& description,
                           std::initializer_list<const char*> paragraphStyles)
{
    wxRichTextStyleSheet sheet;
    sheet.SetName(name);
    sheet.SetDescription(description);
    for (const char* styleName : paragraphStyles) {
        // Made with new because the sheet takes the definition over and deletes it later.
        auto* style = new wxRichTextParagraphStyleDefinition(styleName);
        wxRichTextAttr attributes;
        attributes.SetFontWeight(wxFONTWEIGHT_BOLD);
        style->SetStyle(attributes);
        style->SetDescription(wxString(styleName) + " description|p { color: red; }");
        sheet.AddParagraphStyle(style);
    }
    return sheet;
}

// Two configurations and three sheets, chosen to differ where the pages have to decide. "Epub"
// names a cover and a sheet, neither of them the first in its list, while "Bare" has no cover.
class ProjectPropertiesPagesTest : public quobe::test::InMemoryProjectTest
{
protected:
    void SetUp() override
    {
        qbProjectAppServices::Install(&m_services);
        // Cleared so that the tests can count on index 0 being "Epub" and index 1 being "Bare".
        Data().m_configurations.Clear();
        qbBuildConfiguration epub("Epub", "one");
        // Sunrise is the second design that AddDesigns makes, so a page that simply opened on the
        // first one would be noticed.
        epub.SetString("Cover design", "Sunrise");
        epub.SetString("Style sheet", "Print");
        Data().m_configurations.AddConfiguration(epub);
        qbBuildConfiguration bare("Bare", "two");
        bare.SetString("Cover design", "(none)");
        Data().m_configurations.AddConfiguration(bare);
        m_project.SetCurrentConfigurationIndex(0);
        Data().m_styleSheets.Clear();
        Data().m_styleSheets.AddSheet(Sheet("Default Style Sheet", "Everyday styles", {"Body", "Heading"}));
        // 120 letters are more than the 100 that the page shows, and the CSS after the bar must
        // not show at all.
        Data().m_styleSheets.AddSheet(Sheet("Print", wxString('x', 120) + "|h1 { }", {"Caption"}));
        Data().m_styleSheets.AddSheet(Sheet("Empty", "", {}));
    }
    void TearDown() override { qbProjectAppServices::Install(nullptr); }
    qbQuobeProjectData& Data() { return m_project.GetProjectData(); }

    // Opens the properties on the page for the configuration, runs the look at the open dialog and
    // ends it with the button; true when it ended with OK.
    bool Open(int configuration, const wxString& page, int button,
              const std::function<void(qbProjectPropertiesDialog&)>& look)
    {
        // Set up before the dialog, because the call below returns only after the dialog has
        // closed. The look and the button press therefore happen from inside it.
        ModalDriver driver({[&] {
            qbProjectPropertiesDialog* dialog = qbProjectPropertiesDialog::GetCurrentDialog();
            if (!dialog || !dialog->IsModal())
                return false;
            look(*dialog);
            ClickLater(dialog, button);
            return true;
        }});
        const bool result = m_project.ShowPropertiesDialog(
            nullptr, Data().m_configurations.GetItem(configuration), page, wxEmptyString);
        // Tells a dialog that was never seen from one that passed its checks; in the first case
        // look would not have run.
        EXPECT_TRUE(driver.Finished());
        return result;
    }

    DialogServices m_services;
};

// Two designs: "Night" holds a picture, "Sunrise" (the first configuration's) is empty.
void AddDesigns(qbQuobeProjectData& data)
{
    // Night comes to be index 0 and Sunrise index 1, and the tests select the designs by these
    // numbers.
    data.m_coverDesigns.Clear();
    cdCoverDesign night;
    night.SetName("Night");
    // One filled object gives Night something that a reset can remove and that a new picture has
    // to replace.
    cdGraphicObject sky("Background", cdOBJECT_GRAPHIC);
    sky.m_style.m_backgroundStyle = cdBACKGROUND_COLOUR;
    sky.m_style.m_backgroundColour = *wxBLUE;
    night.AddObject(sky);
    data.m_coverDesigns.AddDesign(night);
    cdCoverDesign sunrise;
    sunrise.SetName("Sunrise");
    data.m_coverDesigns.AddDesign(sunrise);
}

TEST_F(ProjectPropertiesPagesTest, CoverPageListsTheDesignsAndOpensOnTheConfigurationsOne)
{
    AddDesigns(Data());
    Open(0, "Cover", wxID_CANCEL, [](qbProjectPropertiesDialog& dialog) {
        wxBookCtrlBase* book = dialog.GetBookCtrl();
        EXPECT_EQ(dialog.GetCoverPage(), book->GetCurrentPage());
        qbPropertiesDialogCoverPage* page = dialog.GetCoverPage();
        EXPECT_EQ(2u, page->GetDesignList()->GetCount());
        EXPECT_EQ("Sunrise", page->GetSelectedDesignName());
        // Sunrise has no objects, so this shows that an empty design gets a preview too.
        EXPECT_TRUE(page->GetPreview()->GetBitmap().IsOk());
        EXPECT_EQ(1126, dialog.GetSelectedPageHelpTopic());
    });
    // A configuration without a cover page opens on the first design.
    m_project.SetCurrentConfigurationIndex(1);
    Open(1, "Cover", wxID_CANCEL, [](qbProjectPropertiesDialog& dialog) {
        EXPECT_EQ("Night", dialog.GetCoverPage()->GetSelectedDesignName());
    });
    // Changed in the project between two openings, since each opening starts from the project's
    // data as it is then.
    Data().m_coverDesigns.Clear();
    Open(1, "Cover", wxID_CANCEL, [](qbProjectPropertiesDialog& dialog) {
        EXPECT_TRUE(dialog.GetCoverPage()->GetDesignList()->IsEmpty());
        EXPECT_EQ(nullptr, dialog.GetCoverPage()->GetSelectedDesign());
        for (int id : {qbPropertiesDialogCoverPage::ID_DELETE, qbPropertiesDialogCoverPage::ID_RENAME,
                       qbPropertiesDialogCoverPage::ID_CUSTOM_HTML}) {
            // Sends the update events on which the enabled states depend; without them the buttons
            // could still show the state they were created with.
            dialog.GetCoverPage()->UpdateWindowUI(wxUPDATE_UI_RECURSE);
            EXPECT_FALSE(dialog.GetCoverPage()->FindWindow(id)->IsEnabled()) << id;
        }
        // Called past the disabled buttons: with no design selected both have to answer false and
        // do nothing.
        EXPECT_FALSE(dialog.GetCoverPage()->ResetDesign());
        EXPECT_FALSE(dialog.GetCoverPage()->DeleteDesign());
    });
}

TEST_F(ProjectPropertiesPagesTest, CoverDesignsChangeInTheWorkingCopyUntilOk)
{
    AddDesigns(Data());
    qbBuildConfiguration other("Other", "three");
    // Spelled in lower case to test the renaming below: the configuration that says "Sunrise" has
    // to follow the design to its new name, and this one must stay as it is.
    other.SetString("Cover design", "sunrise");
    Data().m_configurations.AddConfiguration(other);
    // The list goes from Night, Sunrise to Night, Sunrise, Dawn; then entry 1 becomes Daybreak,
    // Night loses its object, and Dawn is deleted. What remains is an empty Night and Daybreak,
    // which is what the checks after OK look for.
    const auto edit = [](qbProjectPropertiesDialog& dialog) {
        qbPropertiesDialogCoverPage* page = dialog.GetCoverPage();
        EXPECT_FALSE(page->AddDesign("Night")) << "a name in use";
        EXPECT_FALSE(page->AddDesign(""));
        EXPECT_TRUE(page->AddDesign("Dawn"));
        EXPECT_EQ("Dawn", page->GetSelectedDesignName());
        page->SelectDesign(1);
        EXPECT_FALSE(page->RenameDesign("Night"));
        EXPECT_FALSE(page->RenameDesign("Sunrise")) << "the same name changes nothing";
        EXPECT_TRUE(page->RenameDesign("Daybreak"));
        EXPECT_EQ(1, page->GetDesignList()->GetSelection()) << "the list keeps its place";
        page->SelectDesign(0);
        EXPECT_TRUE(page->ResetDesign());
        // The first reset took away the only object Night had, so the second one finds the design
        // empty and answers false.
        EXPECT_FALSE(page->ResetDesign()) << "nothing left to reset";
        page->SelectDesign(2);
        EXPECT_TRUE(page->DeleteDesign());
        EXPECT_EQ("Night", page->GetSelectedDesignName());
        EXPECT_TRUE(dialog.IsModified());
    };
    // The same edits run twice. The second run can begin from the same names only because Cancel
    // left the project's designs and configurations untouched.
    EXPECT_FALSE(Open(0, "Cover", wxID_CANCEL, edit));
    EXPECT_EQ(2u, Data().m_coverDesigns.GetCount());
    EXPECT_EQ("Sunrise", Data().m_configurations.GetItem(0)->GetString("Cover design"));

    EXPECT_TRUE(Open(0, "Cover", wxID_OK, edit));
    ASSERT_EQ(2u, Data().m_coverDesigns.GetCount());
    EXPECT_EQ("Night", Data().m_coverDesigns.GetItem(0)->GetName());
    EXPECT_EQ(0u, Data().m_coverDesigns.GetItem(0)->GetObjectCount());
    EXPECT_EQ("Daybreak", Data().m_coverDesigns.GetItem(1)->GetName());
    EXPECT_EQ("Daybreak", Data().m_configurations.GetItem(0)->GetString("Cover design"));
    EXPECT_EQ("(none)", Data().m_configurations.GetItem(1)->GetString("Cover design"));
    EXPECT_EQ("sunrise", Data().m_configurations.GetItem(2)->GetString("Cover design"))
        << "another letter case names another design";
    ASSERT_TRUE(m_project.GetCommandProcessor()->CanUndo());
    // One step back is enough for the whole dialog, so its many edits reach the project as a
    // single command.
    m_project.GetCommandProcessor()->Undo();
    EXPECT_EQ("Sunrise", Data().m_coverDesigns.GetItem(1)->GetName());
}

TEST_F(ProjectPropertiesPagesTest, ADesignIsMadeFromAPictureFileOrNotAtAll)
{
    AddDesigns(Data());
    const quobe::test::TempDir temp;
    const wxString folder = temp.Path();
    const wxString picture = folder + "/cover.png";
    wxImage image(30, 45);
    image.SetRGB(wxRect(0, 0, 30, 45), 200, 20, 20);
    ASSERT_TRUE(image.SaveFile(picture, wxBITMAP_TYPE_PNG));
    const wxString notPicture = folder + "/notes.png";
    // The name ends in .png but the content is text, so the refusal has to come from looking into
    // the file. The temporary wxFile closes at the end of the statement, before anything reads the
    // file.
    wxFile(notPicture, wxFile::write).Write("not a picture");
    // Only the header of a poster of 20,000 by 20,000 pixels: measured, never decoded.
    const wxString poster = folder + "/poster.png";
    const unsigned char header[] = {0x89, 'P', 'N',  'G',  '\r', '\n', 0x1A, '\n', 0,    0,
                                    0,    13,  'I',  'H',  'D',  'R',  0,    0,    0x4E, 0x20,
                                    0,    0,   0x4E, 0x20, 8,    6,    0,    0,    0};
    // header is an array here, so sizeof gives the number of its bytes, zeros included.
    wxFile(poster, wxFile::write).Write(header, sizeof header);
    const wxString cut = folder + "/cut.png";
    {
        wxFile whole(picture);
        // Half of a good picture: its start is still recognised as a PNG, but the pixel data break
        // off. That is why it has to fail as "cannot be read" and not as an unknown type.
        std::vector<char> bytes(static_cast<size_t>(whole.Length()) / 2);
        whole.Read(bytes.data(), bytes.size());
        wxFile(cut, wxFile::write).Write(bytes.data(), bytes.size());
    }

    EXPECT_TRUE(Open(0, "Cover", wxID_OK, [&](qbProjectPropertiesDialog& dialog) {
        qbPropertiesDialogCoverPage* page = dialog.GetCoverPage();
        // Each refusal is one message that names the file and says why.
        const std::pair<wxString, wxString> refused[] = {
            {notPicture, "not a recognised picture type"},
            {folder + "/missing.png", "not a recognised picture type"},
            {poster, "is too large to use"},
            {cut, "cannot be read"}};
        // Each file gets a message string and a driver of its own, so a missing or second message
        // cannot be covered by that of another file.
        for (const auto& [file, why] : refused) {
            wxString message;
            {
                // Ready before the call below, because the message box blocks until somebody
                // answers it. This driver works inside the step of the outer one.
                ModalDriver driver({AnswerMessage(message, wxID_OK)});
                EXPECT_FALSE(page->CreateFromImageFile(file));
                EXPECT_TRUE(driver.Finished()) << file;
            }
            EXPECT_TRUE(message.StartsWith("Sorry, ")) << message;
            EXPECT_TRUE(message.Contains(file)) << message;
            EXPECT_TRUE(message.Contains(why)) << message;
        }
        // The selected design is Sunrise, the one "Epub" names. It was empty to begin with, so an
        // object here could only come from one of the refused files.
        EXPECT_EQ(0u, page->GetSelectedDesign()->GetObjectCount()) << "the design is unchanged";
        EXPECT_TRUE(page->CreateFromImageFile(picture));
        // Moves on to Night, so that the image in memory and the picture file end up in different
        // designs.
        page->SelectDesign(0);
        wxImage pasted(20, 10);
        EXPECT_TRUE(page->CreateFromImage(pasted));
    }));
    const cdCoverDesign* sunrise = Data().m_coverDesigns.FindDesign("Sunrise");
    ASSERT_EQ(1u, sunrise->GetObjectCount());
    EXPECT_EQ("Background", sunrise->GetObject(0)->m_name);
    EXPECT_TRUE(sunrise->GetObject(0)->m_locked);
    EXPECT_EQ(wxSize(30, 45), sunrise->GetDesignSize());
    const cdCoverDesign* night = Data().m_coverDesigns.FindDesign("Night");
    // Night had one object before and has one now, so the picture took the place of what was
    // there. The size of the design comes from the image, 20 by 10.
    ASSERT_EQ(1u, night->GetObjectCount());
    EXPECT_EQ(wxSize(20, 10), night->GetDesignSize());
}

TEST_F(ProjectPropertiesPagesTest, ReadOnlyCoverPageOnlyShows)
{
    AddDesigns(Data());
    // Set before opening, so that the page comes up for a read-only project.
    m_project.SetReadOnly(true);
    Open(0, "Cover", wxID_CANCEL, [](qbProjectPropertiesDialog& dialog) {
        qbPropertiesDialogCoverPage* page = dialog.GetCoverPage();
        page->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        for (int id : {qbPropertiesDialogCoverPage::ID_ADD, qbPropertiesDialogCoverPage::ID_DELETE,
                       qbPropertiesDialogCoverPage::ID_RENAME, qbPropertiesDialogCoverPage::ID_FROM_IMAGE,
                       qbPropertiesDialogCoverPage::ID_FROM_CLIPBOARD, qbPropertiesDialogCoverPage::ID_RESET,
                       qbPropertiesDialogCoverPage::ID_CUSTOM_HTML})
            EXPECT_FALSE(page->FindWindow(id)->IsEnabled()) << id;
        // The list stays usable, because choosing another design only changes what is shown.
        EXPECT_TRUE(page->GetDesignList()->IsEnabled());
        EXPECT_TRUE(page->GetPreview()->GetBitmap().IsOk());
    });
    m_project.SetReadOnly(false);
}

// The design's custom HTML in the code editor: taken with line feeds only on OK, and only when it
// changed; Cancel keeps it even after edits.
TEST_F(ProjectPropertiesPagesTest, CustomHtmlIsEditedInTheCodeEditor)
{
    AddDesigns(Data());
    Data().m_coverDesigns.GetItem(1)->SetCustomHTML("<p>old</p>");
    // Makes the look for one run. Both values are captured by copy, because the returned function
    // runs after this one has ended. With nothing typed, the editor's text is left as it was
    // opened.
    const auto editWith = [](const wxString& typed, int button) {
        return [typed, button](qbProjectPropertiesDialog& dialog) {
            qbPropertiesDialogCoverPage* page = dialog.GetCoverPage();
            page->SelectDesign(1);
            // Waits for the editor from inside the look, while the properties dialog is open
            // underneath. It has to exist before the click, which does not return until the editor
            // has closed.
            ModalDriver editor({[&] {
                auto* code = quobe::test::FindModalDialog<qbCodeEditorDialog>();
                if (!code)
                    return false;
                EXPECT_EQ("Code Editor", code->GetTitle());
                EXPECT_EQ("<p>old</p>", code->GetEditor()->GetAllText());
                EXPECT_FALSE(code->GetEditor()->CanUndo()) << "opening leaves nothing to undo";
                if (!typed.empty())
                    code->GetEditor()->SetText(typed);
                ClickLater(code, button);
                return true;
            }});
            wxCommandEvent click(wxEVT_BUTTON, qbPropertiesDialogCoverPage::ID_CUSTOM_HTML);
            // Sent to the button's own handler and handled at once, so the editor has come and
            // gone when the next line checks the driver.
            page->FindWindow(qbPropertiesDialogCoverPage::ID_CUSTOM_HTML)->GetEventHandler()->ProcessEvent(click);
            EXPECT_TRUE(editor.Finished());
            // Two conditions have to hold for the dialog to count as modified: the editor ended
            // with OK, and its text was changed. Each of the three runs below has a different
            // mixture of the two.
            EXPECT_EQ(button == wxID_OK && !typed.empty(), dialog.IsModified());
        };
    };
    Open(0, "Cover", wxID_OK, editWith(wxString(), wxID_OK));
    EXPECT_EQ("<p>old</p>", Data().m_coverDesigns.GetItem(1)->GetCustomHTML());
    Open(0, "Cover", wxID_OK, editWith("<p>a</p>\r\n<p>b</p>", wxID_CANCEL));
    EXPECT_EQ("<p>old</p>", Data().m_coverDesigns.GetItem(1)->GetCustomHTML());
    EXPECT_TRUE(Open(0, "Cover", wxID_OK, editWith("<p>a</p>\r\n<p>b</p>", wxID_OK)));
    // The text was typed with a carriage return and line feed between the paragraphs; only the
    // line feed is stored.
    EXPECT_EQ("<p>a</p>\n<p>b</p>", Data().m_coverDesigns.GetItem(1)->GetCustomHTML());
}

// The Add button asks for the name; a name in use is refused with a message.
TEST_F(ProjectPropertiesPagesTest, AddingADesignAsksForItsName)
{
    AddDesigns(Data());
    // Three steps in order: press Add, answer the question for the name, and finish the
    // properties. Open is not used here, because it would press its button in the very first step.
    ModalDriver driver({
        [] {
            qbProjectPropertiesDialog* dialog = qbProjectPropertiesDialog::GetCurrentDialog();
            if (!dialog || !dialog->IsModal())
                return false;
            // Leaves the name dialog to the next step, which can look for it only after this one
            // has returned.
            ClickLater(dialog->GetCoverPage(), qbPropertiesDialogCoverPage::ID_ADD);
            return true;
        },
        [] {
            auto* ask = quobe::test::FindModalDialog<wxTextEntryDialog>();
            if (!ask)
                return false;
            EXPECT_EQ("New Cover Design", ask->GetTitle());
            ask->SetValue("Dusk");
            ask->EndModal(wxID_OK);
            return true;
        },
        [] {
            qbProjectPropertiesDialog* dialog = qbProjectPropertiesDialog::GetCurrentDialog();
            // The properties dialog is there during the whole exchange, so finding it is not
            // enough. Only the count of 3, the two designs and the new one, shows that the name
            // has been taken.
            if (!dialog || !dialog->IsModal() || dialog->GetCoverPage()->GetDesignList()->GetCount() != 3)
                return false;
            EXPECT_EQ("Dusk", dialog->GetCoverPage()->GetSelectedDesignName());
            ClickLater(dialog, wxID_OK);
            return true;
        },
    });
    EXPECT_TRUE(
        m_project.ShowPropertiesDialog(nullptr, Data().m_configurations.GetItem(0), "Cover", wxEmptyString));
    EXPECT_TRUE(driver.Finished());
    EXPECT_NE(nullptr, Data().m_coverDesigns.FindDesign("Dusk"));
}

TEST_F(ProjectPropertiesPagesTest, StylesPageShowsTheConfigurationsSheetAndItsStyles)
{
    Open(0, "Styles", wxID_CANCEL, [](qbProjectPropertiesDialog& dialog) {
        qbProjectPropertiesStylesPage* page = dialog.GetStylesPage();
        EXPECT_EQ(page, dialog.GetBookCtrl()->GetCurrentPage());
        EXPECT_EQ(1127, dialog.GetSelectedPageHelpTopic());
        // The configuration's sheet comes first; its description loses its CSS and is cut at 100.
        ASSERT_EQ(3u, page->GetSheetChooser()->GetCount());
        // Print is the second sheet added, so its place in the chooser comes from the
        // configuration that names it.
        EXPECT_EQ("Print", page->GetSheetChooser()->GetValue());
        EXPECT_EQ(wxString('x', 100) + "...", page->GetSheetDescription()->GetLabel());
        wxRichTextStyleListBoxEnh* list = page->GetStyleList()->GetStyleListBox();
        // Print has the single style Caption. It is selected without any action by the user, and
        // that is what fills the preview and the description.
        ASSERT_EQ(1u, list->GetItemCount());
        EXPECT_EQ(0, list->GetSelection());
        EXPECT_TRUE(page->GetPreview()->GetValue().Contains("Duis pharetra consequat dui."))
            << page->GetPreview()->GetValue();
        EXPECT_TRUE(page->GetPreview()->GetValue().StartsWith("Lorem ipsum"));
        EXPECT_EQ("Caption description", page->GetStyleDescription()->GetLabel());

        // Another sheet: its styles; a sheet without styles empties the preview.
        page->ShowStyleSheet(dialog.GetProjectData().m_styleSheets.FindSheet("Default Style Sheet"));
        // Body and Heading are the two. The sheet is taken from the dialog's own data, because the
        // page shows the working copy and not the project.
        EXPECT_EQ(2u, list->GetItemCount());
        EXPECT_EQ("Everyday styles", page->GetSheetDescription()->GetLabel());
        page->ShowStyleSheet(dialog.GetProjectData().m_styleSheets.FindSheet("Empty"));
        EXPECT_EQ(0u, list->GetItemCount());
        EXPECT_EQ("", page->GetPreview()->GetValue());
        EXPECT_EQ("", page->GetStyleDescription()->GetLabel());
    });
}

TEST_F(ProjectPropertiesPagesTest, StyleOptionsReachTheProjectOnlyThroughOk)
{
    // Stored in lower case although the sheet is called "Print". The chooser has to find the
    // sheet, and Cancel must leave this spelling alone.
    Data().m_scrapsStyleSheet = "print";
    Data().m_restoreStandardStyles = false;
    Data().m_spellCheckIgnoreStyles = "Code";
    const auto edit = [](qbProjectPropertiesDialog& dialog) {
        qbProjectPropertiesStylesPage* page = dialog.GetStylesPage();
        wxComboBox* scraps = page->GetScrapsChooser();
        // "(default)" and the sheets; the stored name is found in any letter case.
        ASSERT_EQ(4u, scraps->GetCount());
        EXPECT_EQ("(default)", scraps->GetString(0));
        EXPECT_EQ("Print", scraps->GetValue());
        auto* restore = wxDynamicCast(
            page->FindWindow(qbProjectPropertiesStylesPage::ID_RESTORE_STANDARD_STYLES), wxCheckBox);
        auto* ignored =
            wxDynamicCast(page->FindWindow(qbProjectPropertiesStylesPage::ID_IGNORED_STYLES), wxTextCtrl);
        ASSERT_TRUE(restore && ignored);
        EXPECT_FALSE(restore->GetValue());
        EXPECT_EQ("Code", ignored->GetValue());
        restore->SetValue(true);
        ignored->ChangeValue("Code, Verse");
        // Entry 0 is "(default)", so after OK the project must no longer name the sheet Print for
        // its scraps.
        scraps->SetSelection(0);
    };
    EXPECT_FALSE(Open(0, "Styles", wxID_CANCEL, edit));
    EXPECT_EQ("print", Data().m_scrapsStyleSheet);
    EXPECT_FALSE(Data().m_restoreStandardStyles);

    EXPECT_TRUE(Open(0, "Styles", wxID_OK, edit));
    EXPECT_EQ("", Data().m_scrapsStyleSheet);
    EXPECT_TRUE(Data().m_restoreStandardStyles);
    EXPECT_EQ("Code, Verse", Data().m_spellCheckIgnoreStyles);

    // A typed name that is no sheet's leaves the stored name as it was.
    Data().m_scrapsStyleSheet = "Print";
    EXPECT_TRUE(Open(0, "Styles", wxID_OK, [](qbProjectPropertiesDialog& dialog) {
        // The chooser accepts typed text, so a name that belongs to no sheet can be there when OK
        // is pressed.
        dialog.GetStylesPage()->GetScrapsChooser()->SetValue("Nothing like it");
    }));
    EXPECT_EQ("Print", Data().m_scrapsStyleSheet);
}

// What the page's questions were asked, and the answer every one gets.
std::vector<wxString> g_asked;
int g_answer = wxYES;
// Answers in place of a message box, so no question blocks the test. It is a plain function with
// no object behind it, which is why the messages and the answer are kept in globals.
int Answer(const wxString& message, const wxString&, long, wxWindow*)
{
    g_asked.push_back(message);
    return g_answer;
}

// Adds styles to the default sheet that hang together by name: Quote and Emphasis both give "Body"
// as their base, one of the same kind as Body and one of another. Strong stands alone.
class StyleEditingTest : public ProjectPropertiesPagesTest
{
protected:
    void SetUp() override
    {
        // Has to come first, because it makes the sheet that is looked up next.
        ProjectPropertiesPagesTest::SetUp();
        wxRichTextStyleSheet* sheet = Data().m_styleSheets.FindSheet("Default Style Sheet");
        auto* quote = new wxRichTextParagraphStyleDefinition("Quote");
        quote->SetBaseStyle("Body");
        sheet->AddParagraphStyle(quote);
        auto* emphasis = new wxRichTextCharacterStyleDefinition("Emphasis");
        // A character style with the name of a paragraph style as its base; renaming the paragraph
        // style must not reach it.
        emphasis->SetBaseStyle("Body");
        sheet->AddCharacterStyle(emphasis);
        auto* character = new wxRichTextCharacterStyleDefinition("Strong");
        sheet->AddCharacterStyle(character);
        // Makes the Styles page open on the sheet with the added styles, where the base fixture
        // would open it on Print.
        Data().m_configurations.GetItem(0)->SetString("Style sheet", "Default Style Sheet");
        // The globals outlive a test, so questions and an answer left by the one before would
        // otherwise count here.
        g_asked.clear();
        g_answer = wxYES;
        tsProjectManager::SetMessageFunction(&Answer);
    }
    void TearDown() override
    {
        // Taken out in the reverse order of SetUp: this fixture's function first, then the
        // services of the base.
        tsProjectManager::SetMessageFunction(nullptr);
        ProjectPropertiesPagesTest::TearDown();
    }
    // Looks the sheet up anew at each call, so that no pointer from before an OK or an Undo is
    // used afterwards. Inside the class this name hides the free function that builds sheets.
    wxRichTextStyleSheet* Sheet() { return Data().m_styleSheets.FindSheet("Default Style Sheet"); }

    // Selects a style by name in the page's list. It returns nothing because it uses ASSERT, which
    // ends only this function: the caller goes on even if the style was not found.
    static void Choose(qbProjectPropertiesStylesPage* page, const wxString& name)
    {
        // Every kind of style in the list.
        page->GetStyleList()->SetStyleType(0);
        // The list is filled again after the change of kind, since the row is looked up in what it
        // currently holds.
        page->GetStyleList()->UpdateStyles();
        wxRichTextStyleListBoxEnh* list = page->GetStyleList()->GetStyleListBox();
        const int row = list->GetIndexForStyle(name);
        ASSERT_NE(row, wxNOT_FOUND) << name;
        list->SetSelection(row);
    }

    // Opens the Styles page, chooses the style and presses Edit; the formatting dialog gets the new
    // name and OK. The page's answer, and the dialog's end.
    bool EditTo(const wxString& style, const wxString& newName, int button)
    {
        bool edited = false;
        ModalDriver driver({
            [&] {
                qbProjectPropertiesDialog* dialog = qbProjectPropertiesDialog::GetCurrentDialog();
                if (!dialog || !dialog->IsModal())
                    return false;
                Choose(dialog->GetStylesPage(), style);
                // EditSelectedStyle does not return until the formatting dialog has closed. Called
                // straight from the step, it would keep the driver from reaching the step that
                // closes that dialog, so it is put off until this step has returned. The dialog
                // pointer is copied because it is a local of the step; the rest lives until EditTo
                // returns.
                dialog->CallAfter([&, dialog] {
                    edited = dialog->GetStylesPage()->EditSelectedStyle();
                    // Pressed only after the edit is over, when the properties dialog is on top
                    // again.
                    ClickLater(dialog, button);
                });
                return true;
            },
            [&] {
                auto* formatting = quobe::test::FindModalDialog<wxRichTextFormattingDialog>();
                if (!formatting)
                    return false;
                EXPECT_EQ("Formatting", formatting->GetTitle());
                formatting->GetStyleDefinition()->SetName(newName);
                // A second change beside the name, so that a test can tell a refused name from an
                // edit that was dropped altogether.
                formatting->GetStyleDefinition()->GetStyle().SetFontUnderlined(true);
                formatting->EndModal(wxID_OK);
                return true;
            },
        });
        // The answer is not needed: what EditTo reports is whether the page took the edit, and the
        // project's data show the rest.
        m_project.ShowPropertiesDialog(nullptr, Data().m_configurations.GetItem(0), "Styles", wxEmptyString);
        EXPECT_TRUE(driver.Finished());
        return edited;
    }
};

TEST_F(StyleEditingTest, EditingRenamesAStyleAndTheStylesBasedOnIt)
{
    EXPECT_TRUE(EditTo("Body", "Text", wxID_OK));
    wxRichTextStyleSheet* sheet = Sheet();
    EXPECT_EQ(nullptr, sheet->FindParagraphStyle("Body"));
    ASSERT_NE(nullptr, sheet->FindParagraphStyle("Text"));
    EXPECT_TRUE(sheet->FindParagraphStyle("Text")->GetStyle().GetFontUnderlined());
    // Quote named Body as its base, so it has to follow the new name or it would be based on a
    // style that is gone.
    EXPECT_EQ("Text", sheet->FindParagraphStyle("Quote")->GetBaseStyle());
    EXPECT_EQ("Body", sheet->FindCharacterStyle("Emphasis")->GetBaseStyle()) << "another kind keeps its base";
    EXPECT_TRUE(g_asked.empty());
}

TEST_F(StyleEditingTest, ANameThatAStyleOfTheSameKindHasIsRefused)
{
    // True although the name is refused: the edit as a whole was accepted, and only the renaming
    // was left out. Heading already exists as a paragraph style, the same kind as Body.
    EXPECT_TRUE(EditTo("Body", "Heading", wxID_OK));
    ASSERT_EQ(1u, g_asked.size());
    EXPECT_EQ("Sorry, that name is taken. Please choose another.", g_asked[0]);
    ASSERT_NE(nullptr, Sheet()->FindParagraphStyle("Body"));
    EXPECT_TRUE(Sheet()->FindParagraphStyle("Body")->GetStyle().GetFontUnderlined())
        << "the other edits stay";

    // A character style may share a paragraph style's name.
    g_asked.clear();
    // Goes on from the project as the first edit left it. Heading is still a paragraph style
    // there, but Strong is a character style, and names need to be unique only within a kind.
    EXPECT_TRUE(EditTo("Strong", "Heading", wxID_OK));
    EXPECT_TRUE(g_asked.empty());
    EXPECT_NE(nullptr, Sheet()->FindCharacterStyle("Heading"));
}

TEST_F(StyleEditingTest, CancellingTheDialogKeepsTheSheet)
{
    // The formatting dialog was confirmed, so the page reports an edit. It was made in the working
    // copy, which the Cancel of the properties throws away.
    EXPECT_TRUE(EditTo("Body", "Text", wxID_CANCEL));
    EXPECT_NE(nullptr, Sheet()->FindParagraphStyle("Body"));
    EXPECT_EQ(nullptr, Sheet()->FindParagraphStyle("Text"));
}

TEST_F(StyleEditingTest, DeletingAsksFirst)
{
    const auto remove = [](qbProjectPropertiesDialog& dialog) {
        Choose(dialog.GetStylesPage(), "Quote");
        dialog.GetStylesPage()->DeleteSelectedStyle();
    };
    g_answer = wxNO;
    // Both runs end with OK, so the answer to the question is the only difference between keeping
    // and losing the style.
    EXPECT_TRUE(Open(0, "Styles", wxID_OK, remove));
    ASSERT_EQ(1u, g_asked.size());
    EXPECT_EQ("Delete style Quote?", g_asked[0]);
    EXPECT_NE(nullptr, Sheet()->FindParagraphStyle("Quote"));

    g_answer = wxYES;
    EXPECT_TRUE(Open(0, "Styles", wxID_OK, remove));
    EXPECT_EQ(nullptr, Sheet()->FindParagraphStyle("Quote"));
    ASSERT_TRUE(m_project.GetCommandProcessor()->CanUndo());
    // The deletion went into the project as a command, so a single step back restores the style.
    m_project.GetCommandProcessor()->Undo();
    EXPECT_NE(nullptr, Sheet()->FindParagraphStyle("Quote")) << "undo brings the style back";
}

// New Style on the Styles page: each entry of its menu asks for a style of its kind, which goes into
// the shown sheet of the working copy and reaches the project, as one undoable change, through OK.
class NewStylePageTest : public StyleEditingTest
{
protected:
    void SetUp() override
    {
        // The base prepares the sheet and the page first; the opener is then installed by address
        // and has to be taken out again before the fixture goes.
        StyleEditingTest::SetUp();
        qbStylePropertiesDialogServices::Install(&m_opener);
    }
    void TearDown() override
    {
        qbStylePropertiesDialogServices::Install(nullptr);
        StyleEditingTest::TearDown();
    }

    // Opens the Styles page, gives the New Style menu's command, names the style and confirms both
    // dialogs; the properties end with the button. The row selected on the page afterwards.
    wxString NewFromMenu(int command, const wxString& name, int button)
    {
        wxString selected;
        // Three dialogs follow one another: the properties, the one that asks for the name of the
        // style, and the formatting dialog. Each step waits for its own dialog, so their order is
        // checked along the way.
        ModalDriver driver({
            [&] {
                qbProjectPropertiesDialog* dialog = qbProjectPropertiesDialog::GetCurrentDialog();
                if (!dialog || !dialog->IsModal())
                    return false;
                // Put off for the same reason as in EditTo: handling the menu command opens two
                // modal dialogs, which the next two steps can answer only after this one has
                // returned.
                dialog->CallAfter([&, dialog, command] {
                    qbProjectPropertiesStylesPage* page = dialog->GetStylesPage();
                    // Shows every kind, so that the new style has a row to be selected in
                    // whichever kind it is.
                    page->GetStyleList()->SetStyleType(0);
                    wxCommandEvent event(wxEVT_MENU, command);
                    // The command goes straight to the button's handler, without opening the menu.
                    // The call returns only when both dialogs have closed, so the selection can be
                    // read on the next lines.
                    page->FindWindow(qbProjectPropertiesStylesPage::ID_NEW_STYLE)->GetEventHandler()->ProcessEvent(event);
                    wxRichTextStyleListBoxEnh* list = page->GetStyleList()->GetStyleListBox();
                    // With no row selected the name stays empty, and the caller's comparison with
                    // the new name fails instead of reading outside the list.
                    if (list->GetSelection() != wxNOT_FOUND)
                        selected = list->GetStyle(static_cast<size_t>(list->GetSelection()))->GetName();
                    ClickLater(dialog, button);
                });
                return true;
            },
            [&] {
                auto* properties = quobe::test::FindModalDialog<qbStylePropertiesDialog>();
                if (!properties)
                    return false;
                properties->GetNameCtrl()->SetValue(name);
                ClickLater(properties, wxID_OK);
                return true;
            },
            [&] {
                auto* formatting = quobe::test::FindModalDialog<wxRichTextFormattingDialog>();
                if (!formatting)
                    return false;
                formatting->EndModal(wxID_OK);
                return true;
            },
        });
        m_project.ShowPropertiesDialog(nullptr, Data().m_configurations.GetItem(0), "Styles", wxEmptyString);
        EXPECT_TRUE(driver.Finished());
        return selected;
    }

    qbStylePropertiesDialogOpener m_opener;
};

TEST_F(NewStylePageTest, EachEntryOfTheMenuMakesItsKindInTheShownSheet)
{
    const struct
    {
        int command;
        // The numbers that FindStyleDefinition takes: 1 for character, 2 for paragraph, 3 for list
        // and 4 for box styles.
        int kind;
        const char* name;
    } entries[] = {
        {qbProjectPropertiesStylesPage::ID_NEW_PARAGRAPH_STYLE, 2, "Verse"},
        {qbProjectPropertiesStylesPage::ID_NEW_CHARACTER_STYLE, 1, "Whisper"},
        {qbProjectPropertiesStylesPage::ID_NEW_LIST_STYLE, 3, "Steps"},
        {qbProjectPropertiesStylesPage::ID_NEW_BOX_STYLE, 4, "Panel"},
    };
    // The rounds share one project, so the styles pile up in the sheet; each entry has a name of
    // its own to keep them apart.
    for (const auto& entry : entries) {
        SCOPED_TRACE(entry.name);
        EXPECT_EQ(entry.name, NewFromMenu(entry.command, entry.name, wxID_OK)) << "the new style is selected";
        wxRichTextStyleDefinition* created = FindStyleDefinition(entry.kind, Sheet(), entry.name);
        ASSERT_NE(nullptr, created);
        // Looks through the other three kinds, so that a style filed under the wrong kind, or
        // under two, is noticed. For Verse, kind 2, these are 1, 3 and 4.
        for (int other = 1; other <= 4; ++other) {
            if (other != entry.kind) {
                EXPECT_EQ(nullptr, FindStyleDefinition(other, Sheet(), entry.name)) << other;
            }
        }
    }
}

TEST_F(NewStylePageTest, TheNewStyleReachesTheProjectOnlyThroughOkAsOneUndoStep)
{
    // Both inner dialogs are confirmed here and only the properties are cancelled, so the style
    // did exist in the working copy for a while.
    NewFromMenu(qbProjectPropertiesStylesPage::ID_NEW_PARAGRAPH_STYLE, "Verse", wxID_CANCEL);
    EXPECT_EQ(nullptr, Sheet()->FindParagraphStyle("Verse"));

    NewFromMenu(qbProjectPropertiesStylesPage::ID_NEW_PARAGRAPH_STYLE, "Verse", wxID_OK);
    ASSERT_NE(nullptr, Sheet()->FindParagraphStyle("Verse"));
    ASSERT_TRUE(m_project.GetCommandProcessor()->CanUndo());
    // One Undo takes the style away and leaves Body where it was, so the command covers this
    // change and nothing from the fixture's setup. The Redo below has to bring the style back.
    m_project.GetCommandProcessor()->Undo();
    EXPECT_EQ(nullptr, Sheet()->FindParagraphStyle("Verse"));
    EXPECT_NE(nullptr, Sheet()->FindParagraphStyle("Body")) << "nothing else went";
    m_project.GetCommandProcessor()->Redo();
    EXPECT_NE(nullptr, Sheet()->FindParagraphStyle("Verse"));
}

TEST_F(NewStylePageTest, NewStyleIsOffOnlyForAReadOnlyProject)
{
    for (const bool readOnly : {false, true}) {
        SCOPED_TRACE(readOnly);
        Open(0, "Styles", wxID_CANCEL, [readOnly](qbProjectPropertiesDialog& dialog) {
            // The flag is set on the open dialog and not on the project, so the project needs no
            // resetting between the rounds.
            dialog.SetReadOnly(readOnly);
            // The button learns of the flag only through its update event, so this has to come
            // between setting the flag and the check.
            dialog.UpdateWindowUI(wxUPDATE_UI_RECURSE);
            EXPECT_EQ(!readOnly,
                      dialog.GetStylesPage()->FindWindow(qbProjectPropertiesStylesPage::ID_NEW_STYLE)->IsEnabled());
        });
    }
}

} // namespace
