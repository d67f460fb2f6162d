// The book section properties dialog: it shows the section's record, and OK writes back exactly
// what was changed (the formats left unticked become the excluded ones, the page style chosen
// becomes the section's); Cancel and an unchanged OK leave the section untouched, and a read-only
// project shows everything disabled and takes nothing.
#include "documents/fields/qbRichTextFieldTemplates.h"
#include "documents/qbDocumentlessContainerWindow.h"
#include "documents/qbRichTextEditorCtrl.h"
#include "documents/RegionEditingServices.h"
#include "documents/SectionPropertiesServices.h"
#include "documents/qbFixedLayoutDocument.h"
#include "documents/qbTextSectionPropertiesDialog.h"
#include "documents/wxRichTextLinkStyleDialog.h"
#include "framework/tsDocumentSelectorDialog.h"
#include "framework/tsProjectManager.h"
#include "framework/tsTextNoteDocument.h"
#include "documents/qbTextSectionScrap.h"
#include "project/InMemoryProject.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbProjectCommand.h"
#include "richtextutils/templates/wxRichTextMultiPurposeFieldTemplate.h"
#include "richtextutils/wxRichTextEditorDialog.h"
#include "richtextutils/wxRichTextObjectIterator.h"
#include "richtextutils/wxRichTextOutlineStyleDialog.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"
#include "richtextutils/StyleSheetUtils.h"
#include "richtextutils/wxRichTextPageLayoutDialog.h"
#include "support/GuiTestSupport.h"
#include "support/MessageBoxSteps.h"
#include "support/ModalDriver.h"

#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>

#include <climits>
#include <functional>

namespace {

using quobe::test::AnswerMessage;
using quobe::test::ClickLater;
using quobe::test::FindModalDialog;
using quobe::test::ModalDriver;
using Dialog = qbTextSectionPropertiesDialog;

class SectionPropertiesDialogTest : public quobe::test::InMemoryProjectTest
{
protected:
    SectionPropertiesDialogTest()
    {
        // The root folders have to exist first, since the section is added to the Content folder
        // on the next line.
        m_project.EnsureRootFolders();
        m_section = Add<qbTextSectionScrap>(m_project.GetContentFolder(), "Chapter");
        m_section->SetLoaded(true);
        m_section->GetProperties().m_title = "Chapter";
        m_section->GetProperties().m_guideType = "<none>";
        m_section->GetProperties().m_excludedFormats.Add("MOBI");
        auto style = std::make_unique<wxRichTextMasterPageStyle>();
        style->m_name = "Chapter Opening";
        m_project.GetProjectData().m_pageStyles.push_back(std::move(style));
        // Cleared last, after the record has been filled in, so that a modified flag found later
        // can only come from what the test did.
        m_section->SetModified(false);
    }

    // Shows the dialog, hands it to look once it is up, then presses the button, and returns what
    // the call under test returned. The captures are by reference, which holds because the driver
    // and the modal call both end inside this function. A fatal assertion in look leaves look
    // alone, so the button is still pressed and the dialog does not stay open.
    bool Run(int button, const std::function<void(Dialog&)>& look)
    {
        ModalDriver driver({[&] {
            auto* dialog = FindModalDialog<Dialog>();
            if (!dialog)
                return false;
            look(*dialog);
            ClickLater(dialog, button);
            return true;
        }});
        const bool result = qbShowTextSectionProperties(*m_section, nullptr);
        // A step that never found its dialog shows up here, so checks that did not run cannot pass
        // for checks that succeeded.
        EXPECT_TRUE(driver.Finished());
        return result;
    }
    // The section dialog's Page page with its page properties on and the style of that name chosen,
    // a button pressed; the steps that follow see to the dialogs it opens, and the last presses the
    // section dialog's button.
    bool RunOnPage(const wxString& style, int pageButton, std::vector<ModalDriver::Step> then, int button)
    {
        // This first step copies its captures, as it is kept in a list and run later. It sets the
        // enable box and the style before pressing the page button, so the button acts on the
        // chosen style.
        std::vector<ModalDriver::Step> steps{[style, pageButton] {
            auto* dialog = FindModalDialog<Dialog>();
            if (!dialog)
                return false;
            Control<wxCheckBox>(*dialog, Dialog::ID_PAGE_ENABLED)->SetValue(true);
            wxChoice* list = Control<wxChoice>(*dialog, Dialog::ID_PAGE_STYLE);
            // An empty name stands for row 0, "(none)". Other names are looked up with case
            // respected. SetSelection sends no choice event, so the dialog has to read the list
            // itself when a button is pressed.
            list->SetSelection(style.empty() ? 0 : list->FindString(style, true));
            ClickLater(dialog, pageButton);
            return true;
        }};
        // The caller's steps go between the page button and the closing one, in the order given,
        // because each depends on the dialog the one before it opened.
        steps.insert(steps.end(), then.begin(), then.end());
        // The section dialog can still be found while another dialog is open over it. This step
        // therefore waits until the page layout and message dialogs are gone; pressing earlier
        // would close the section dialog underneath them. Other kinds of dialog are not looked for
        // here, so a test that opens one has to add its own waiting step.
        steps.push_back([button] {
            auto* dialog = FindModalDialog<Dialog>();
            if (!dialog || FindModalDialog<wxRichTextPageLayoutDialog>() || FindModalDialog<wxMessageDialogEx>())
                return false;
            ClickLater(dialog, button);
            return true;
        });
        ModalDriver driver(steps);
        const bool result = qbShowTextSectionProperties(*m_section, nullptr);
        EXPECT_TRUE(driver.Finished());
        return result;
    }
    // The page layout dialog once it is up: the change made, then the button pressed.
    static ModalDriver::Step InLayoutDialog(std::function<void(wxRichTextPageLayoutDialog&)> change, int button)
    {
        // The change and the button are captured by value, since the step runs after this function
        // has returned.
        return [change, button] {
            auto* dialog = FindModalDialog<wxRichTextPageLayoutDialog>();
            if (!dialog)
                return false;
            change(*dialog);
            ClickLater(dialog, button);
            return true;
        };
    }
    // Looks the style up in the project on each call and gives null when there is none of that
    // name. The tests call it again after an undo or redo instead of keeping an earlier pointer.
    const wxRichTextMasterPageStyle* Style(const wxString& name)
    {
        return m_project.GetProjectData().m_pageStyles.Find(name);
    }
    wxCommandProcessor& Processor() { return *m_project.GetCommandProcessor(); }

    // Finds a control by id and checks its class. A missing control or one of another class is
    // recorded as a failure with its id. EXPECT is used because the fatal ASSERT forms work only
    // in functions that return void.
    template <typename T> static T* Control(wxWindow& dialog, int id)
    {
        T* control = wxDynamicCast(dialog.FindWindow(id), T);
        EXPECT_NE(nullptr, control) << id;
        return control;
    }

    qbTextSectionScrap* m_section = nullptr;
};

// Runs the same edit twice, first with Cancel and then with OK. The order matters: the edit begins
// by checking the starting values, so its second run also proves that the cancelled one left
// nothing behind in what the dialog shows.
TEST_F(SectionPropertiesDialogTest, OkWritesTheEditedRecordAndTheUntickedFormatsAreExcluded)
{
    // A copy, not a reference, as it is compared with the live record after the dialog has closed.
    const qbSectionProperties before = m_section->GetProperties();
    const auto edit = [](Dialog& dialog) {
        EXPECT_EQ("Chapter", Control<wxTextCtrl>(dialog, Dialog::ID_TITLE)->GetValue());
        EXPECT_EQ("(none)", Control<wxComboBox>(dialog, Dialog::ID_GUIDE_TYPE)->GetValue())
            << "<none> shows as (none)";
        wxCheckListBox* formats = dialog.GetFormatsList();
        // The count is fatal because rows are used by index below. It leaves only this lambda, and
        // Run still presses the button.
        ASSERT_EQ(10u, formats->GetCount());
        EXPECT_EQ("EPUB", formats->GetString(0));
        // A tick means that the format is included, the reverse of what the record stores. With
        // "MOBI" as the one excluded format, its row is the one that must be unticked.
        for (unsigned int i = 0; i < formats->GetCount(); ++i)
            EXPECT_EQ(formats->GetString(i) != "MOBI", formats->IsChecked(i)) << formats->GetString(i);
        // Swaps the two states: "EPUB" in row 0 is unticked and "MOBI" is ticked, so the excluded
        // list should go from "MOBI" to "EPUB". This catches both a format that is not added and
        // one that is not taken out.
        formats->Check(0, false);
        formats->Check(static_cast<unsigned int>(formats->FindString("MOBI")), true);
        // ChangeValue sends no text event, so these edits reach the record only if the dialog
        // reads its controls when OK is pressed.
        Control<wxTextCtrl>(dialog, Dialog::ID_TITLE)->ChangeValue("First Chapter");
        Control<wxTextCtrl>(dialog, Dialog::ID_TAGS)->ChangeValue("draft, print");
        Control<wxTextCtrl>(dialog, Dialog::ID_NOTES)->ChangeValue("Check the dates.");
        Control<wxTextCtrl>(dialog, Dialog::ID_CSS)->ChangeValue("p { margin: 0 }");
        wxChoice* style = Control<wxChoice>(dialog, Dialog::ID_PAGE_STYLE);
        EXPECT_EQ(0, style->GetSelection()) << "(none)";
        style->SetSelection(style->FindString("Chapter Opening"));
    };
    EXPECT_FALSE(Run(wxID_CANCEL, edit));
    EXPECT_TRUE(m_section->GetProperties().IsEqual(before)) << "Cancel changes nothing";
    EXPECT_FALSE(m_section->IsModified());

    EXPECT_TRUE(Run(wxID_OK, edit));
    const qbSectionProperties& after = m_section->GetProperties();
    EXPECT_EQ(wxArrayString(1, "EPUB"), after.m_excludedFormats);
    // The format is asked for in lower case while the record holds "EPUB", so the match has to
    // ignore case.
    EXPECT_FALSE(after.IncludesFormat("epub")) << "the Epub build leaves the section out";
    EXPECT_TRUE(after.IncludesFormat("MOBI"));
    EXPECT_EQ("First Chapter", m_section->GetTitle()) << "the title renames the section";
    EXPECT_EQ("draft, print", after.m_sectionTags);
    EXPECT_EQ("Check the dates.", after.m_notes);
    EXPECT_EQ("p { margin: 0 }", after.m_sectionStyles);
    EXPECT_EQ("Chapter Opening", after.m_pageLayout.m_pageStyleName);
    EXPECT_EQ("(none)", after.m_guideType);
    EXPECT_TRUE(m_section->IsModified());
}

// The modified flag must follow a real difference in the record, not the mere fact that OK was
// pressed.
TEST_F(SectionPropertiesDialogTest, AnUnchangedOkLeavesTheSectionUnmodified)
{
    m_section->GetProperties().m_guideType = "(none)";
    EXPECT_TRUE(Run(wxID_OK, [](Dialog&) {}));
    EXPECT_FALSE(m_section->IsModified());
}

// Two dialogs are opened one after the other. The page is remembered outside the dialog object, as
// the first one is gone by the time the second is shown.
TEST_F(SectionPropertiesDialogTest, TheDialogOpensOnThePageItWasLeftOn)
{
    Run(wxID_CANCEL, [](Dialog& dialog) {
        // The page is found by its window id, not by a fixed index, so the test does not depend on
        // the order of the pages.
        for (size_t i = 0; i < dialog.GetNotebook()->GetPageCount(); ++i)
            if (dialog.GetNotebook()->GetPage(i)->GetId() == Dialog::ID_CSS_PAGE)
                dialog.GetNotebook()->SetSelection(i);
    });
    Run(wxID_CANCEL, [](Dialog& dialog) {
        EXPECT_EQ(Dialog::ID_CSS_PAGE, dialog.GetNotebook()->GetCurrentPage()->GetId());
        // Goes back to the first page before closing. The remembered page outlives this dialog,
        // and a later test in the same run would otherwise open on the CSS page.
        dialog.GetNotebook()->SetSelection(0);
    });
}

TEST_F(SectionPropertiesDialogTest, AReadOnlyProjectShowsTheFieldsDisabledAndTakesNothing)
{
    // A copy of the record from before the read-only run, so that the whole record can be
    // compared, not just the title that is typed over.
    const qbSectionProperties before = m_section->GetProperties();
    m_project.SetReadOnly(true);
    Run(wxID_OK, [](Dialog& dialog) {
        // The enabled states are set by update events, which normally arrive in idle time. Sending
        // them now, to the child windows as well, makes the checks below independent of timing.
        dialog.UpdateWindowUI(wxUPDATE_UI_RECURSE);
        for (int id : {Dialog::ID_TITLE, Dialog::ID_TAGS, Dialog::ID_FORMATS, Dialog::ID_NOTES,
                       Dialog::ID_CSS, Dialog::ID_PAGE_ENABLED})
            EXPECT_FALSE(dialog.FindWindow(id)->IsEnabled()) << id;
        // Setting the value from code works even on a disabled control. It puts a changed title in
        // the dialog, so the test shows that OK itself refuses to write and does not merely rely
        // on the disabled field.
        Control<wxTextCtrl>(dialog, Dialog::ID_TITLE)->ChangeValue("Renamed");
    });
    m_project.SetReadOnly(false);
    EXPECT_TRUE(m_section->GetProperties().IsEqual(before));
    EXPECT_EQ("Chapter", m_section->GetTitle());
}

// Follows one edit of a shared page style through Cancel, OK, undo and redo. The style belongs to
// the project while the section stores only its name, so the change has to appear in the project's
// styles and its command history.
TEST_F(SectionPropertiesDialogTest, EditingTheSectionsPageStyleChangesTheProjectsStyleAsOneUndoableStep)
{
    const auto margins = [](wxRichTextPageLayoutDialog& layout) {
        EXPECT_EQ("Chapter Opening", layout.m_nameCtrl->GetValue());
        // The margins are typed in centimetres and stored in tenths of a millimetre: "3.00"
        // becomes 300 and "2.5" becomes 250. The two spellings also show that the number of
        // decimals typed does not matter.
        layout.m_leftMarginCtrl->ChangeValue("3.00");
        layout.m_bottomMarginCtrl->ChangeValue("2.5");
    };
    // Cancel in the page layout dialog leaves the style and the undo history alone.
    EXPECT_TRUE(RunOnPage("Chapter Opening", Dialog::ID_EDIT_PAGE_STYLE, {InLayoutDialog(margins, wxID_CANCEL)},
                          wxID_OK));
    // The style was made without margins, so its left margin is not valid until an edit gives it a
    // value. That tells an unset margin apart from one of 0.
    EXPECT_FALSE(Style("Chapter Opening")->m_pageLayout.m_sizeAttributes.GetTextBoxAttr().GetMargins().GetLeft().IsValid());
    EXPECT_FALSE(Processor().CanUndo());

    EXPECT_TRUE(RunOnPage("Chapter Opening", Dialog::ID_EDIT_PAGE_STYLE, {InLayoutDialog(margins, wxID_OK)}, wxID_OK));
    // This reference is read only before the undo below; after that the style is looked up again
    // by name.
    const wxTextAttrDimensions& edited =
        Style("Chapter Opening")->m_pageLayout.m_sizeAttributes.GetTextBoxAttr().GetMargins();
    EXPECT_EQ(300, edited.GetLeft().GetValue()) << "3 cm in tenths of a millimetre";
    EXPECT_EQ(250, edited.GetBottom().GetValue());
    EXPECT_EQ("Chapter Opening", m_section->GetProperties().m_pageLayout.m_pageStyleName);
    EXPECT_TRUE(m_section->GetProperties().m_pageLayout.m_enabled);
    EXPECT_TRUE(m_project.IsModified());

    // Fatal, because the next line uses the current command, which exists only if the edit was
    // recorded.
    ASSERT_TRUE(Processor().CanUndo());
    EXPECT_EQ("Page Styles", Processor().GetCurrentCommand()->GetName()) << "named after what changed";
    Processor().Undo();
    EXPECT_FALSE(Style("Chapter Opening")->m_pageLayout.m_sizeAttributes.GetTextBoxAttr().GetMargins().GetLeft().IsValid())
        << "one undo takes the whole edit back";
    // Nothing is left to undo after a single undo, which proves that the two margins did not
    // become two commands.
    EXPECT_FALSE(Processor().CanUndo());
    Processor().Redo();
    EXPECT_EQ(300, Style("Chapter Opening")->m_pageLayout.m_sizeAttributes.GetTextBoxAttr().GetMargins().GetLeft().GetValue());
}

// Covers the ways a new style comes to be: added from nothing, cloned from an existing one, and
// refused because of its name. On success the section takes the new style's name as well.
TEST_F(SectionPropertiesDialogTest, AddAndCloneGiveTheSectionTheNewStyleAndRefuseNamesInUse)
{
    const auto named = [](const wxString& name) {
        return [name](wxRichTextPageLayoutDialog& layout) { layout.m_nameCtrl->ChangeValue(name); };
    };
    // Add does not need a chosen style, so the list is left on "(none)" and the name comes from
    // the page layout dialog.
    EXPECT_TRUE(RunOnPage("", Dialog::ID_ADD_PAGE_STYLE, {InLayoutDialog(named("Part Opening"), wxID_OK)}, wxID_OK));
    ASSERT_NE(nullptr, Style("Part Opening"));
    EXPECT_EQ("Part Opening", m_section->GetProperties().m_pageLayout.m_pageStyleName);

    // Cloning offers the name with the first free number; "chapter opening1" in another case is taken.
    m_project.GetProjectData().m_pageStyles.Add(wxRichTextMasterPageStyle());
    m_project.GetProjectData().m_pageStyles.back()->m_name = "chapter opening1";
    // Filled in by the step while the dialog is open and checked after it has closed. The step
    // accepts the offered name unchanged, so the clone must be stored under exactly this text.
    wxString offered;
    EXPECT_TRUE(RunOnPage("Chapter Opening", Dialog::ID_CLONE_PAGE_STYLE,
                          {InLayoutDialog([&offered](wxRichTextPageLayoutDialog& layout) {
                               offered = layout.m_nameCtrl->GetValue();
                           },
                                          wxID_OK)},
                          wxID_OK));
    EXPECT_EQ("Chapter Opening2", offered);
    ASSERT_NE(nullptr, Style("Chapter Opening2"));
    EXPECT_EQ("Chapter Opening2", m_section->GetProperties().m_pageLayout.m_pageStyleName);

    // "(None)" is the first row's text in another case, and an existing name is taken: both are refused.
    for (const char* name : {"(None)", "Part Opening"}) {
        // Counted before the attempt, so that a refused name which still added a style would show,
        // even if the message was right.
        const size_t count = m_project.GetProjectData().m_pageStyles.size();
        wxString said;
        // The message is answered after OK in the page layout dialog. The closing step then waits
        // for both of those to be gone, so a refusal has to end the attempt and not leave the page
        // layout dialog open.
        RunOnPage("", Dialog::ID_ADD_PAGE_STYLE, {InLayoutDialog(named(name), wxID_OK), AnswerMessage(said, wxID_OK)},
                  wxID_CANCEL);
        EXPECT_EQ("This style name is in use; please enter another.", said) << name;
        EXPECT_EQ(count, m_project.GetProjectData().m_pageStyles.size()) << name;
    }
}

// A section can name a style that is no longer among the project's styles. The dialog must still
// show that name, explain why it cannot be edited, and let the user clear it without touching the
// styles that do exist.
TEST_F(SectionPropertiesDialogTest, AStyleTheProjectNoLongerHasStaysVisibleAndDeleteOnlyClearsTheName)
{
    // Written straight into the record, since the dialog offers no way to choose a name that the
    // project does not have.
    m_section->GetProperties().m_pageLayout.m_enabled = true;
    m_section->GetProperties().m_pageLayout.m_pageStyleName = "Gone";
    Run(wxID_CANCEL, [](Dialog& dialog) {
        wxChoice* list = Control<wxChoice>(dialog, Dialog::ID_PAGE_STYLE);
        // Three rows: "(none)", the project's one style, and the missing name added for this
        // section. The count is fatal because the rows are read by index next.
        ASSERT_EQ(3u, list->GetCount());
        EXPECT_EQ("(none)", list->GetString(0));
        EXPECT_EQ("Chapter Opening", list->GetString(1));
        EXPECT_EQ("Gone", list->GetString(list->GetSelection()));
    });
    wxString said;
    RunOnPage("Gone", Dialog::ID_EDIT_PAGE_STYLE, {AnswerMessage(said, wxID_OK)}, wxID_CANCEL);
    EXPECT_EQ("This style does not exist in the project page styles. You can delete the name and then add the style "
              "back.",
              said);

    // The question is the same as for a real style, but here Yes only empties the section's name,
    // as there is nothing in the project to remove.
    EXPECT_TRUE(RunOnPage("Gone", Dialog::ID_DELETE_PAGE_STYLE, {AnswerMessage(said, wxID_YES)}, wxID_OK));
    EXPECT_EQ("Delete this style?", said);
    EXPECT_TRUE(m_section->GetProperties().m_pageLayout.m_pageStyleName.empty());
    EXPECT_NE(nullptr, Style("Chapter Opening")) << "the other styles stay";

    // Deleting a style the project has removes it from the project.
    EXPECT_TRUE(RunOnPage("Chapter Opening", Dialog::ID_DELETE_PAGE_STYLE, {AnswerMessage(said, wxID_YES)}, wxID_OK));
    EXPECT_EQ(nullptr, Style("Chapter Opening"));
}

// Checks the buttons against a table of states. Add needs only the enabled page, Edit and Clone
// also need a chosen style, and read-only blocks the ones that would change the project.
TEST_F(SectionPropertiesDialogTest, ThePageStyleButtonsFollowTheEnableBoxTheChoiceAndReadOnly)
{
    const struct
    {
        bool enabled;
        bool styleChosen;
        bool readOnly;
        // Delete has no column of its own: it follows the same rule as Clone and is checked
        // against that value below. In the last row Edit stays enabled although the project is
        // read-only, while Add, Clone and Delete do not.
        bool add, edit, clone;
    } cases[] = {
        {false, true, false, false, false, false},
        {true, false, false, true, false, false},
        {true, true, false, true, true, true},
        {true, true, true, false, true, false},
    };
    for (const auto& c : cases) {
        // Set before the dialog is opened, so the dialog meets the read-only state from its start.
        m_project.SetReadOnly(c.readOnly);
        Run(wxID_CANCEL, [&c](Dialog& dialog) {
            Control<wxCheckBox>(dialog, Dialog::ID_PAGE_ENABLED)->SetValue(c.enabled);
            // Row 1 is "Chapter Opening", the one style the constructor gave the project; row 0 is
            // "(none)".
            Control<wxChoice>(dialog, Dialog::ID_PAGE_STYLE)->SetSelection(c.styleChosen ? 1 : 0);
            dialog.UpdateWindowUI(wxUPDATE_UI_RECURSE);
            EXPECT_EQ(c.add, dialog.FindWindow(Dialog::ID_ADD_PAGE_STYLE)->IsEnabled());
            EXPECT_EQ(c.edit, dialog.FindWindow(Dialog::ID_EDIT_PAGE_STYLE)->IsEnabled());
            EXPECT_EQ(c.clone, dialog.FindWindow(Dialog::ID_CLONE_PAGE_STYLE)->IsEnabled());
            EXPECT_EQ(c.clone, dialog.FindWindow(Dialog::ID_DELETE_PAGE_STYLE)->IsEnabled());
        });
    }
    m_project.SetReadOnly(false);
}

// Chapter fields in headers and footers take their text from the outline style, which the Page
// page edits too: a renamed default outline becomes the project's, as one undoable step.
TEST_F(SectionPropertiesDialogTest, ThePagePageEditsTheDocumentOutlineStyle)
{
    // The outline button follows the page's enable box in both directions. The update events are
    // sent by hand after each change, since SetValue does not refresh the other controls.
    Run(wxID_CANCEL, [](Dialog& dialog) {
        Control<wxCheckBox>(dialog, Dialog::ID_PAGE_ENABLED)->SetValue(false);
        dialog.UpdateWindowUI(wxUPDATE_UI_RECURSE);
        EXPECT_FALSE(dialog.FindWindow(Dialog::ID_EDIT_OUTLINE_STYLE)->IsEnabled());
        Control<wxCheckBox>(dialog, Dialog::ID_PAGE_ENABLED)->SetValue(true);
        dialog.UpdateWindowUI(wxUPDATE_UI_RECURSE);
        EXPECT_TRUE(dialog.FindWindow(Dialog::ID_EDIT_OUTLINE_STYLE)->IsEnabled());
    });
    // The starting point for the counts below. With no outline style in the project, the dialog
    // has to offer a default one, named "Outline".
    ASSERT_EQ(0u, m_project.GetProjectData().m_outlineStyles.GetCount());
    // Makes a step for a given name and button, so that the cancelled and the accepted run differ
    // in the button alone. The captures are copies, because the step runs later.
    const auto inOutlineDialog = [](const wxString& name, int button) -> ModalDriver::Step {
        return [name, button] {
            auto* outline = FindModalDialog<wxRichTextOutlineStyleDialog>();
            if (!outline)
                return false;
            EXPECT_EQ("Outline", outline->m_nameCtrl->GetValue()) << "the default outline is offered";
            outline->m_nameCtrl->ChangeValue(name);
            ClickLater(outline, button);
            return true;
        };
    };
    // RunOnPage's closing step does not look for the outline dialog. Without this extra wait it
    // could press the section dialog's button while the outline dialog is still open over it.
    const ModalDriver::Step closed = [] { return !FindModalDialog<wxRichTextOutlineStyleDialog>(); };
    EXPECT_TRUE(RunOnPage("", Dialog::ID_EDIT_OUTLINE_STYLE, {inOutlineDialog("Chapters", wxID_CANCEL), closed},
                          wxID_OK));
    EXPECT_EQ(0u, m_project.GetProjectData().m_outlineStyles.GetCount()) << "Cancel adds nothing";

    EXPECT_TRUE(RunOnPage("", Dialog::ID_EDIT_OUTLINE_STYLE, {inOutlineDialog("Chapters", wxID_OK), closed},
                          wxID_OK));
    ASSERT_EQ(1u, m_project.GetProjectData().m_outlineStyles.GetCount());
    EXPECT_EQ("Chapters", m_project.GetProjectData().m_outlineStyles.GetItem(0).m_name);
    ASSERT_TRUE(Processor().CanUndo());
    Processor().Undo();
    EXPECT_EQ(0u, m_project.GetProjectData().m_outlineStyles.GetCount()) << "one undo takes it back";
}

// The field types in the content, in order.
static std::vector<wxString> FieldTypes(wxRichTextParagraphLayoutBox& content)
{
    // Descend makes the iterator enter nested objects, so fields inside paragraphs are found and
    // not just the top-level objects. Content that the iterator cannot start on gives an empty
    // list.
    std::vector<wxString> types;
    wxRichTextObjectIterator it;
    if (!it.Init(&content, wxRichTextObjectIterator::Descend))
        return types;
    for (bool on = it.FirstObject(); on; on = it.NextObject())
        if (auto* field = wxDynamicCast(it.GetObject(), wxRichTextField))
            types.push_back(field->GetFieldType());
    return types;
}

// The footer's editor is the program's editor window, on copies of the configuration's sheet and of
// the project's sheet with it merged in; its Insert Field command puts a page number into the
// footer, which the project's style keeps after OK. The project's own sheets stay as they were.
TEST_F(SectionPropertiesDialogTest, TheFootersEditorIsTheProgramsOwnAndItsFieldCommandNumbersThePages)
{
    // Declared first, so that it outlives the dialogs and the footer buffer of this test that work
    // with the fields registered in it.
    wxRichTextSpecialObjectTemplates registry;
    RegisterFieldTemplates(registry);
    qbQuobeProjectData& data = m_project.GetProjectData();
    // The default sheets, which the current configuration names.
    wxRichTextStyleSheet* configurationSheet = m_project.FindStyleSheet(wxEmptyString);
    ASSERT_NE(nullptr, configurationSheet);
    // Each sheet gets a style that the other lacks: "Footers" for the configuration's sheet and
    // "Running Title" for the project's. Their presence or absence later tells which sheet the
    // editor was given and what was merged into it.
    configurationSheet->AddParagraphStyle(new wxRichTextParagraphStyleDefinition("Footers"));
    data.m_projectStyleSheet.AddParagraphStyle(new wxRichTextParagraphStyleDefinition("Running Title"));
    // Both copies are taken after the marker styles were added and before any dialog opens, so the
    // comparison at the end covers just what the dialogs did.
    const wxRichTextStyleSheet configurationBefore(*configurationSheet);
    const wxRichTextStyleSheet projectSheetBefore(data.m_projectStyleSheet);

    // The five steps walk down through nested dialogs and back up: page layout, footer editor,
    // field dialog, then OK in the editor and OK in the layout.
    const ModalDriver::Step openFooterEditor = [] {
        auto* layout = FindModalDialog<wxRichTextPageLayoutDialog>();
        if (!layout)
            return false;
        layout->m_footerCheck->SetValue(true);
        ClickLater(layout, wxRichTextPageLayoutDialog::ID_EDIT_FOOTER);
        return true;
    };
    const ModalDriver::Step askForField = [] {
        auto* editor = FindModalDialog<wxRichTextEditorDialog>();
        if (!editor)
            return false;
        auto* window = wxDynamicCast(editor->GetEditorWindow(), qbDocumentlessContainerWindow);
        EXPECT_NE(nullptr, window);
        if (!window)
            return true;
        EXPECT_EQ("Text Scrap", window->GetName());
        EXPECT_NE(nullptr, wxDynamicCast(editor->GetEditorCtrl(), qbRichTextEditorCtrl));
        wxRichTextStyleSheet* source = window->GetSourceStyleSheet();
        wxRichTextStyleSheet* own = window->GetDocumentStyleSheet();
        EXPECT_NE(nullptr, source);
        EXPECT_NE(nullptr, own);
        if (source && own) {
            // The source sheet holds the configuration's styles alone, so "Running Title" must be
            // missing there. The window's own sheet must hold both markers.
            EXPECT_NE(nullptr, source->FindParagraphStyle("Footers"));
            EXPECT_EQ(nullptr, source->FindParagraphStyle("Running Title"));
            EXPECT_NE(nullptr, own->FindParagraphStyle("Footers")) << "the configuration's styles merged in";
            EXPECT_NE(nullptr, own->FindParagraphStyle("Running Title")) << "beside the project's";
        }
        EXPECT_NE(nullptr, editor->GetEditorCtrl()->GetStyleSheet()->FindParagraphStyle("Footers"))
            << "the text is shown with the working sheet";
        editor->GetEditorCtrl()->WriteText("Page ");
        // The editor's Insert Field command, as its key or context menu gives it.
        wxRichTextCtrl* ctrl = editor->GetEditorCtrl();
        // The command opens another modal dialog and would not return until that dialog closes.
        // Putting it off with CallAfter lets this step finish first, so the next step can work the
        // field dialog.
        ctrl->CallAfter([ctrl] {
            wxCommandEvent command(wxEVT_MENU, 4691);
            command.SetEventObject(ctrl);
            ctrl->GetEventHandler()->ProcessEvent(command);
        });
        return true;
    };
    const ModalDriver::Step choosePageNumber = [] {
        auto* fields = FindModalDialog<wxRichTextMultiPurposeFieldDialog>();
        if (!fields)
            return false;
        // Takes the first choice control among the direct children; the condition on kinds keeps
        // later ones from replacing it.
        wxChoice* kinds = nullptr;
        for (wxWindow* child : fields->GetChildren())
            if (!kinds)
                kinds = wxDynamicCast(child, wxChoice);
        EXPECT_NE(nullptr, kinds);
        if (kinds) {
            kinds->SetSelection(kinds->FindString("Page number"));
            // SetSelection sends no event, so the choice event is built and sent by hand. That way
            // the field dialog learns of the new kind as if the user had picked it.
            wxCommandEvent chosen(wxEVT_CHOICE, kinds->GetId());
            chosen.SetEventObject(kinds);
            chosen.SetInt(kinds->GetSelection());
            kinds->GetEventHandler()->ProcessEvent(chosen);
        }
        ClickLater(fields, wxID_OK);
        return true;
    };
    // The editor can be found while the field dialog is still over it. The step waits for that
    // dialog to go, as the field is not in the text before then.
    const ModalDriver::Step confirmEditor = [] {
        auto* editor = FindModalDialog<wxRichTextEditorDialog>();
        if (!editor || FindModalDialog<wxRichTextMultiPurposeFieldDialog>())
            return false;
        EXPECT_EQ(std::vector<wxString>{"page-number"}, FieldTypes(editor->GetEditorCtrl()->GetBuffer()));
        ClickLater(editor, wxID_OK);
        return true;
    };
    // Waits in the same way for the editor to close, so that the preview is read after the edited
    // footer has been handed back.
    const ModalDriver::Step confirmLayout = [] {
        auto* layout = FindModalDialog<wxRichTextPageLayoutDialog>();
        if (!layout || FindModalDialog<wxRichTextEditorDialog>())
            return false;
        EXPECT_EQ(std::vector<wxString>{"page-number"}, FieldTypes(layout->m_footerPreview->GetBuffer()))
            << "the preview shows the edited footer";
        ClickLater(layout, wxID_OK);
        return true;
    };
    EXPECT_TRUE(RunOnPage("Chapter Opening", Dialog::ID_EDIT_PAGE_STYLE,
                          {openFooterEditor, askForField, choosePageNumber, confirmEditor, confirmLayout}, wxID_OK));

    const wxRichTextMasterPageStyle* style = Style("Chapter Opening");
    ASSERT_NE(nullptr, style);
    EXPECT_TRUE(style->m_pageLayout.m_footer.m_enabled);
    // A buffer of the test's own, since the style found is const while FieldTypes takes content it
    // may change.
    wxRichTextBuffer footer(style->m_footer);
    EXPECT_EQ(std::vector<wxString>{"page-number"}, FieldTypes(footer));
    EXPECT_TRUE(footer.GetText().StartsWith("Page ")) << footer.GetText();
    EXPECT_TRUE(StyleSheetsEqual(&configurationBefore, configurationSheet))
        << "the editor worked on a copy of the configuration's sheet";
    EXPECT_TRUE(StyleSheetsEqual(&projectSheetBefore, &data.m_projectStyleSheet))
        << "opening the dialog merged nothing into the stored project sheet";
}

// The page is asked for before the dialog exists and applies to the next opening only.
TEST_F(SectionPropertiesDialogTest, ALinkNamingThePagePageOpensTheDialogThere)
{
    Dialog::SetPageToShow("Page");
    Run(wxID_CANCEL, [](Dialog& dialog) {
        EXPECT_EQ(Dialog::ID_PAGE_PAGE, dialog.GetNotebook()->GetCurrentPage()->GetId());
        // Leaves the dialog on the first page, so the remembered page is 0. If the request for the
        // Page page were kept, the second opening would go there instead.
        dialog.GetNotebook()->SetSelection(0);
    });
    Run(wxID_CANCEL, [](Dialog& dialog) {
        EXPECT_EQ(0, dialog.GetNotebook()->GetSelection()) << "the page is shown once";
    });
}

} // namespace

namespace {

// Another project the include browse opens: a second in-memory project whose Content folder holds
// what each test puts there.
class OtherProject : public qbSectionPropertiesServices
{
public:
    // The members are set up in declaration order, so the template exists before the project that
    // is started with it. The project is released first at the end, explicitly in the destructor.
    OtherProject() : m_template(quobe::test::MakeBooksTemplate()), m_project(std::make_shared<qbProject>())
    {
        quobe::test::StartInMemory(*m_project, *m_template);
        m_project->EnsureRootFolders();
        // Installed last, when the project is ready to be handed out. The destructor takes the
        // installation back before it releases the project.
        Install(this);
    }
    ~OtherProject() override
    {
        Install(nullptr);
        m_project.reset();
    }
    // The installed service is this very object, so a copy would be a second one that was not
    // installed, yet its destructor would clear the installation.
    OtherProject(const OtherProject&) = delete;
    OtherProject& operator=(const OtherProject&) = delete;

    // The document gets its project and a fresh id before it joins the tree. The id matters here
    // because a section's include stores the id of the section it refers to.
    template <typename Document> Document* Add(const wxString& title)
    {
        auto* document = new Document(title);
        document->SetProject(m_project.get());
        document->SetId(m_project->TakeNextId());
        m_project->GetContentFolder()->AddChild(document, nullptr);
        return document;
    }
    // Answers for one path with the project held here. Other paths give null, which is how a file
    // that is not a project looks to the dialog. The path is noted before the test, so refused
    // attempts are recorded too.
    std::shared_ptr<qbProject> OpenProjectReadOnly(const wxString& path) override
    {
        m_opened.push_back(path);
        return path == "/books/Harbour Notes.quobe" ? m_project : nullptr;
    }

    std::unique_ptr<tsProjectTemplate> m_template;
    std::shared_ptr<qbProject> m_project;
    std::vector<wxString> m_opened;
};

} // namespace

// The text is worked out from the record alone, so the dialog does not even have to be created. A
// title without a file gives an empty text, a file without a title gives the path, and both
// together give the quoted title followed by the path.
TEST_F(SectionPropertiesDialogTest, TheIncludeTextNamesTheSectionAndItsFile)
{
    Dialog dialog;
    const struct
    {
        const char* file;
        const char* title;
        const char* shown;
    } cases[] = {
        {"", "Borrowed", ""},
        {"/books/Harbour Notes.quobe", "", "/books/Harbour Notes.quobe"},
        {"/books/Harbour Notes.quobe", "Borrowed", "\"Borrowed\": /books/Harbour Notes.quobe"},
    };
    for (const auto& test : cases) {
        dialog.GetProperties().m_includeFileName = test.file;
        dialog.GetProperties().m_includeSectionTitle = test.title;
        EXPECT_EQ(test.shown, dialog.GetIncludeText()) << test.file << " " << test.title;
    }
}

// Loading a section with an include must check the box without asking for a file or opening the
// other project. Unchecking the box must then clear the stored include completely.
TEST_F(SectionPropertiesDialogTest, AnIncludedSectionIsShownAndUncheckingTheBoxForgetsIt)
{
    // Installed although nothing should be opened: it notes each path asked for, which is what
    // lets the test prove that none was.
    OtherProject other;
    m_section->GetProperties().m_includeFileName = "/books/Harbour Notes.quobe";
    m_section->GetProperties().m_includeFileNameRelative = "Harbour Notes.quobe";
    m_section->GetProperties().m_includeSectionId = 7;
    m_section->GetProperties().m_includeSectionTitle = "Borrowed";
    m_section->SetModified(false);
    EXPECT_TRUE(Run(wxID_OK, [](Dialog& dialog) {
        auto* include = Control<wxCheckBox>(dialog, Dialog::ID_INCLUDE);
        EXPECT_TRUE(include->GetValue()) << "checked while loading, without asking for a file";
        EXPECT_EQ("\"Borrowed\": /books/Harbour Notes.quobe",
                  Control<wxTextCtrl>(dialog, Dialog::ID_INCLUDE_TEXT)->GetValue());
        // SetValue changes the box without telling the dialog, so the event that a user's click
        // would cause is sent by hand right after it.
        include->SetValue(false);
        wxCommandEvent unchecked(wxEVT_CHECKBOX, Dialog::ID_INCLUDE);
        unchecked.SetEventObject(include);
        unchecked.SetInt(0);
        include->GetEventHandler()->ProcessEvent(unchecked);
        EXPECT_EQ("", Control<wxTextCtrl>(dialog, Dialog::ID_INCLUDE_TEXT)->GetValue());
    }));
    EXPECT_TRUE(other.m_opened.empty()) << "loading the values opens no project";
    const qbSectionProperties& after = m_section->GetProperties();
    EXPECT_EQ("", after.m_includeFileName);
    EXPECT_EQ("", after.m_includeSectionTitle);
    // An id of -1 stands for no section; the file name and title are emptied along with it.
    EXPECT_EQ(-1, after.m_includeSectionId);
    EXPECT_TRUE(m_section->IsModified());
    EXPECT_TRUE(Processor().GetCommands().IsEmpty()) << "no project settings step for a section's include";
}

// Calls the choosing code directly on a created dialog that is not shown, and follows one record
// through success, an unreadable file, a choice between two sections, a wrong choice and Cancel.
// Each part relies on the values left by the one before, so their order matters.
TEST_F(SectionPropertiesDialogTest, ChoosingTheIncludedSectionOfAnotherProject)
{
    OtherProject other;
    // The project needs a place of its own for a relative name to be worked out. Both files are in
    // "/books", so "/books/Harbour Notes.quobe" becomes "Harbour Notes.quobe".
    m_project.SetFilename("/books/Harbour.quobe");
    qbTextSectionScrap* borrowed = other.Add<qbTextSectionScrap>("Borrowed");
    Dialog dialog;
    // The document and project are set before Create, because the controls that are made depend on
    // whether there is a document.
    dialog.SetDocument(m_section);
    dialog.SetProject(&m_project);
    dialog.Create(nullptr);
    // A reference to the dialog's working record, so the checks below see each change at once
    // without OK being pressed.
    qbSectionProperties& p = dialog.GetProperties();

    // One book section is taken without asking.
    EXPECT_TRUE(dialog.ChooseIncludedSectionIn("/books/Harbour Notes.quobe"));
    EXPECT_EQ("/books/Harbour Notes.quobe", p.m_includeFileName);
    EXPECT_EQ("Harbour Notes.quobe", p.m_includeFileNameRelative);
    EXPECT_EQ(borrowed->GetId(), p.m_includeSectionId);
    EXPECT_EQ("Borrowed", p.m_includeSectionTitle);

    // A file that is not a project: said once, the fields as they were.
    wxString said;
    {
        // The driver has its own block because the call opens the message and returns only after
        // it has been answered.
        ModalDriver driver({AnswerMessage(said, wxID_OK)});
        EXPECT_FALSE(dialog.ChooseIncludedSectionIn("/books/Broken.quobe"));
        EXPECT_TRUE(driver.Finished());
    }
    EXPECT_EQ("Sorry, could not open file /books/Broken.quobe.", said);
    EXPECT_EQ("/books/Harbour Notes.quobe", p.m_includeFileName);
    EXPECT_EQ(borrowed->GetId(), p.m_includeSectionId);

    // With two, the tree is shown with the stored section chosen; the choice is taken.
    qbTextSectionScrap* second = other.Add<qbTextSectionScrap>("Second");
    // Noted by the step before it changes the selection, and compared once the selector has
    // closed.
    tsDocument* shownSelection = nullptr;
    {
        ModalDriver driver({[&] {
            auto* selector = FindModalDialog<tsDocumentSelectorDialog>();
            if (!selector)
                return false;
            shownSelection = selector->GetSelectedDocument();
            selector->SetSelection(second);
            ClickLater(selector, wxID_OK);
            return true;
        }});
        EXPECT_TRUE(dialog.ChooseIncludedSectionIn("/books/Harbour Notes.quobe"));
        EXPECT_TRUE(driver.Finished());
    }
    EXPECT_EQ(borrowed, shownSelection) << "the stored section preselected";
    EXPECT_EQ(second->GetId(), p.m_includeSectionId);
    EXPECT_EQ("Second", p.m_includeSectionTitle);

    // A folder is not a book section; Cancel keeps what was chosen.
    {
        ModalDriver driver({[&] {
                                auto* selector = FindModalDialog<tsDocumentSelectorDialog>();
                                if (!selector)
                                    return false;
                                // The folder is accepted by the selector itself; the refusal comes
                                // afterwards as a message, which is why a second step answers it.
                                selector->SetSelection(other.m_project->GetContentFolder());
                                ClickLater(selector, wxID_OK);
                                return true;
                            },
                            AnswerMessage(said, wxID_OK)});
        EXPECT_FALSE(dialog.ChooseIncludedSectionIn("/books/Harbour Notes.quobe"));
        EXPECT_TRUE(driver.Finished());
    }
    EXPECT_EQ("Sorry, you need to select a book section document.", said);
    {
        ModalDriver driver({[&] {
            auto* selector = FindModalDialog<tsDocumentSelectorDialog>();
            if (!selector)
                return false;
            ClickLater(selector, wxID_CANCEL);
            return true;
        }});
        EXPECT_FALSE(dialog.ChooseIncludedSectionIn("/books/Harbour Notes.quobe"));
        EXPECT_TRUE(driver.Finished());
    }
    // Checked after both the wrong choice and the Cancel, so neither may have cleared or replaced
    // the stored section.
    EXPECT_EQ(second->GetId(), p.m_includeSectionId);
    EXPECT_EQ("Second", p.m_includeSectionTitle);
}

// Reads the leading number and ignores the rest: "  7 pages" gives 7, and "abc" or an empty text
// gives 0. A negative number is kept, and "99999999999", which does not fit an int, ends at
// INT_MAX.
TEST_F(SectionPropertiesDialogTest, TheStartNumberIsReadLenientlyAndEnabledByItsBox)
{
    const struct
    {
        const char* typed;
        int stored;
    } cases[] = {{"12", 12}, {"  7 pages", 7}, {"abc", 0}, {"", 0}, {"-3", -3}, {"99999999999", INT_MAX}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.typed);
        // Set to 1 before each case, a value that none of the cases expects, so a number that was
        // not written back cannot pass.
        m_section->GetProperties().m_pageLayout.m_pageStartNumber = 1;
        EXPECT_TRUE(Run(wxID_OK, [&](Dialog& dialog) {
            auto* enable = Control<wxCheckBox>(dialog, Dialog::ID_PAGE_ENABLED);
            auto* use = Control<wxCheckBox>(dialog, Dialog::ID_USE_START_NUMBER);
            auto* number = Control<wxTextCtrl>(dialog, Dialog::ID_START_NUMBER);
            enable->SetValue(true);
            // The enable box is already on here, so the disabled number field is due to its own
            // box being off.
            use->SetValue(false);
            dialog.UpdateWindowUI(wxUPDATE_UI_RECURSE);
            EXPECT_FALSE(number->IsEnabled()) << "only with its box checked";
            use->SetValue(true);
            dialog.UpdateWindowUI(wxUPDATE_UI_RECURSE);
            EXPECT_TRUE(number->IsEnabled());
            number->ChangeValue(test.typed);
        }));
        EXPECT_EQ(test.stored, m_section->GetProperties().m_pageLayout.m_pageStartNumber);
    }
}

// With a project but no document the dialog edits a bare record. Pages and controls that need a
// real section are left out or hidden, and moving the data in and out must still work without one.
TEST_F(SectionPropertiesDialogTest, WithoutADocumentOnlyTheRecordsOwnFieldsRemain)
{
    Dialog dialog;
    dialog.SetProject(&m_project);
    dialog.Create(nullptr);
    wxNotebook* book = dialog.GetNotebook();
    for (size_t i = 0; i < book->GetPageCount(); ++i)
        EXPECT_NE("Notes", book->GetPageText(i));
    // These controls are not created at all, whereas the id and Apply below exist but are hidden.
    // Code that looks one of these up has to expect null.
    for (int id : {Dialog::ID_FILE_NAME, Dialog::ID_TAGS, Dialog::ID_FORMATS, Dialog::ID_WORD_COUNT,
                   Dialog::ID_COMPUTE_WORDS, Dialog::ID_PREVIOUS_SECTION, Dialog::ID_NEXT_SECTION})
        EXPECT_EQ(nullptr, dialog.FindWindow(id)) << id;
    EXPECT_FALSE(dialog.FindWindow(Dialog::ID_ID)->IsShown());
    EXPECT_FALSE(dialog.FindWindow(wxID_APPLY)->IsShown()) << "no Preview";
    // The dialog is not shown here, and showing it is what normally fills the controls, so the
    // transfer is called by hand.
    dialog.TransferDataToWindow();
    dialog.UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_FALSE(dialog.FindWindow(Dialog::ID_INCLUDE)->IsEnabled());
    EXPECT_FALSE(dialog.FindWindow(Dialog::ID_INCLUDE_BROWSE)->IsEnabled());
    EXPECT_TRUE(dialog.TransferDataFromWindow());
}

// Moving to a neighbour works like an OK on the current section followed by opening the next one
// in the same dialog. A later Cancel therefore drops only what was changed on the section then
// shown.
TEST_F(SectionPropertiesDialogTest, TheArrowsApplyTheChangeAndMoveToTheNextSectionOfTheSameKind)
{
    // Placed between the two sections so that a search for the next document of whatever kind
    // would stop at it.
    Add<tsTextNoteDocument>(m_project.GetContentFolder(), "Note between");
    qbTextSectionScrap* next = Add<qbTextSectionScrap>(m_project.GetContentFolder(), "Second");
    next->SetLoaded(true);
    next->SetModified(false);
    tsProjectManager manager;
    manager.SetBatchMode(true);
    EXPECT_TRUE(Run(wxID_CANCEL, [&](Dialog& dialog) {
        EXPECT_EQ(nullptr, dialog.GetPreviousSection());
        EXPECT_EQ(next, dialog.GetNextSection()) << "the note between is of another kind";
        Control<wxTextCtrl>(dialog, Dialog::ID_TAGS)->ChangeValue("draft");
        // True asks for the next section. The change to the tags is still only in its control
        // here, so the move itself has to apply it.
        EXPECT_TRUE(dialog.GoToNeighbour(true));
        EXPECT_EQ("Second", Control<wxTextCtrl>(dialog, Dialog::ID_TITLE)->GetValue());
        EXPECT_EQ(m_section, dialog.GetPreviousSection());
        EXPECT_EQ(nullptr, dialog.GetNextSection());
    }) == false);
    // The run ended with Cancel and returned false, yet the first section keeps its new tags, as
    // they were stored at the move.
    EXPECT_EQ("draft", m_section->GetProperties().m_sectionTags) << "applied before moving";
    EXPECT_TRUE(m_section->IsModified());
    EXPECT_FALSE(next->IsModified()) << "Cancel on the second leaves it";
}

namespace {

// Records what the section holds while it is previewed.
class RecordingPreview : public qbSectionPropertiesServices
{
public:
    RecordingPreview() { Install(this); }
    ~RecordingPreview() override { Install(nullptr); }
    RecordingPreview(const RecordingPreview&) = delete;
    RecordingPreview& operator=(const RecordingPreview&) = delete;

    // Notes the section's tags at the moment of the call, when the dialog has the unsaved values
    // in place, and the name of the configuration it was given. A document that is not a book
    // section is noted as "(none)".
    bool PreviewDocument(qbProject&, tsDocument* document, qbBuildConfiguration* configuration, wxWindow*) override
    {
        auto* section = wxDynamicCast(document, qbTextSectionScrap);
        m_shownTags = section ? section->GetProperties().m_sectionTags : wxString("(none)");
        m_configuration = configuration ? configuration->GetName() : wxString();
        // The build writes the section's counts, which marks it modified and saves it.
        if (section)
            section->SetModified(false);
        return true;
    }

    // Emptied by the test before each case, so that a preview that did not happen cannot pass on
    // the value of the case before.
    wxString m_shownTags;
    wxString m_configuration;
};

} // namespace

// The preview must see the edits that are still in the controls, while the section afterwards has
// its stored values and its modified flag back. It also checks which configuration is used: the
// marked preview configuration if the project has one, else the current one.
TEST_F(SectionPropertiesDialogTest, PreviewShowsTheEditedRecordAndLeavesTheSectionAsItWas)
{
    RecordingPreview preview;
    qbBuildConfiguration print("Print", "");
    qbBuildConfiguration web("Web", "");
    web.SetBool("Use as preview configuration", true);
    m_project.GetProjectData().m_configurations.AddConfiguration(print);
    const struct
    {
        const char* what;
        bool withPreviewConfiguration;
        bool modifiedBefore;
        const char* previewedWith;
    } cases[] = {{"the current configuration", false, false, "Print"},
                 {"the preview configuration, a modified section", true, true, "Web"}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        // The marked configuration joins in the second case and stays in the project, so the case
        // without it has to come first. "Print" remains current in both, which shows that the mark
        // wins over the current configuration.
        if (test.withPreviewConfiguration)
            m_project.GetProjectData().m_configurations.AddConfiguration(web);
        m_project.SetCurrentConfiguration("Print");
        m_section->GetProperties().m_sectionTags = "stored";
        // The service above clears the flag during the preview. The case that starts modified
        // therefore passes only if the dialog puts the flag back, and the other only if the
        // temporary change leaves no mark.
        m_section->SetModified(test.modifiedBefore);
        preview.m_shownTags.clear();
        EXPECT_FALSE(Run(wxID_CANCEL, [&](Dialog& dialog) {
            Control<wxTextCtrl>(dialog, Dialog::ID_TAGS)->ChangeValue("unsaved");
            EXPECT_TRUE(dialog.Preview());
        }));
        EXPECT_EQ("unsaved", preview.m_shownTags) << "the change not yet applied is what is previewed";
        EXPECT_EQ(test.previewedWith, preview.m_configuration);
        EXPECT_EQ("stored", m_section->GetProperties().m_sectionTags);
        EXPECT_EQ(test.modifiedBefore, m_section->IsModified());
    }
}

// One dialog changes two things that are stored apart: the list of link styles goes to the project
// as a command, and the chosen default goes to the section's record with OK.
TEST_F(SectionPropertiesDialogTest, LinkStylesChangeTheProjectAsOneStepAndTheSectionsOwnStyleWithTheSection)
{
    const size_t stylesBefore = m_project.GetProjectData().m_linkStyles.GetCount();
    EXPECT_TRUE(Run(wxID_OK, [&](Dialog& dialog) {
        // A second driver inside the running step, because EditLinkStyles opens its own dialog and
        // does not return until that one closes.
        ModalDriver links({[] {
            auto* shown = FindModalDialog<wxRichTextLinkStyleDialog>();
            if (!shown)
                return false;
            EXPECT_EQ("Chapter", shown->m_documentName);
            // An empty result means that the style was added; the call answers with text, not with
            // a flag.
            EXPECT_EQ("", shown->AddLinkStyle("Quiet"));
            shown->m_documentLinkStyle = "Quiet";
            ClickLater(shown, wxID_OK);
            return true;
        }});
        EXPECT_TRUE(dialog.EditLinkStyles());
        EXPECT_TRUE(links.Finished());
    }));
    EXPECT_EQ("Quiet", m_section->GetProperties().m_defaultLinkStyle);
    const wxRichTextLinkStyles& styles = m_project.GetProjectData().m_linkStyles;
    EXPECT_EQ(stylesBefore + 1, styles.GetCount());
    EXPECT_NE(-1, styles.FindLinkStyle("Quiet"));
    // The section's own style is not among the commands. The undo below therefore concerns the
    // list of styles alone.
    ASSERT_EQ(1u, Processor().GetCommands().GetCount()) << "one step of the project's settings";
    Processor().Undo();
    EXPECT_EQ(-1, m_project.GetProjectData().m_linkStyles.FindLinkStyle("Quiet"));
}

namespace {

// The region dialog as the properties pages would show it: it records what it was asked and
// answers with the change given.
class RegionEditing : public qbRegionEditingServices
{
public:
    // Notes what it was shown first and then changes the region, even when it is about to answer
    // false. This way a refused edit really does leave altered values behind, and the caller has
    // to discard them.
    bool EditRegionProperties(qbFixedLayoutRegionProperties& region, const wxString& title, bool readOnly,
                              wxWindow*) override
    {
        m_titles.push_back(title);
        m_readOnly = readOnly;
        m_shownZoom = region.m_zoomFactor;
        region.m_inherit = false;
        region.m_zoomFactor = m_zoom;
        return m_answer;
    }
    std::vector<wxString> m_titles;
    bool m_readOnly = false;
    int m_shownZoom = 0;
    int m_zoom = 300;
    // What the dialog answers: true stands for OK and false for Cancel.
    bool m_answer = true;
};

// Follows a fixed layout page's two regions through Cancel, a refused edit, repeated edits, OK and
// read-only. Edits gather in the open dialog and reach the page only with its OK.
TEST_F(SectionPropertiesDialogTest, AFixedLayoutPageEditsItsOwnRegionsOnTheRegionsPage)
{
    auto* page = Add<qbFixedLayoutDocument>(m_project.GetContentFolder(), "Page");
    page->SetLoaded(true);
    page->SetModified(false);
    RegionEditing regions;
    qbRegionEditingServices::Install(&regions);
    const qbFixedLayoutRegionOverallProperties defaults;
    // Presses the region buttons in turn, then the dialog's own button.
    const auto run = [&](std::vector<int> buttons, int button) {
        std::vector<ModalDriver::Step> steps;
        steps.push_back([] {
            auto* dialog = FindModalDialog<Dialog>();
            if (!dialog)
                return false;
            EXPECT_NE(nullptr, dialog->FindWindow(Dialog::ID_REGIONS_PAGE));
            EXPECT_EQ(nullptr, dialog->FindWindow(Dialog::ID_PAGE_PAGE)) << "a page has no Page page";
            return true;
        });
        // One step for each press, so the same button can be listed twice. No waiting step is
        // needed between them, as the region service answers at once without opening a window.
        for (int id : buttons)
            steps.push_back([id] {
                auto* dialog = FindModalDialog<Dialog>();
                if (!dialog)
                    return false;
                ClickLater(dialog, id);
                return true;
            });
        steps.push_back([button] {
            auto* dialog = FindModalDialog<Dialog>();
            if (!dialog)
                return false;
            ClickLater(dialog, button);
            return true;
        });
        ModalDriver driver(steps);
        const bool result = qbShowTextSectionProperties(*page, nullptr);
        EXPECT_TRUE(driver.Finished());
        return result;
    };
    // A reference to the page's live record, so the checks after each run read what is stored at
    // that time.
    const qbFixedLayoutRegionOverallProperties& stored = page->GetSectionProperties()->m_pageRegions;

    // Cancel keeps the page as it was; the dialog answering Cancel changes nothing either.
    EXPECT_FALSE(run({Dialog::ID_TEXT_REGION}, wxID_CANCEL));
    EXPECT_TRUE(stored == defaults);
    regions.m_answer = false;
    EXPECT_TRUE(run({Dialog::ID_IMAGE_REGION}, wxID_OK));
    EXPECT_TRUE(stored == defaults);
    EXPECT_FALSE(page->IsModified());
    regions.m_answer = true;

    // A second edit starts from the first one's values; OK takes both regions.
    regions.m_titles.clear();
    // Differs from the 300 that the service gave in the runs before, so a value of 250 can only
    // come from this run.
    regions.m_zoom = 250;
    EXPECT_TRUE(run({Dialog::ID_TEXT_REGION, Dialog::ID_TEXT_REGION, Dialog::ID_IMAGE_REGION}, wxID_OK));
    EXPECT_EQ((std::vector<wxString>{"Text Region Properties", "Text Region Properties", "Image Region Properties"}),
              regions.m_titles);
    EXPECT_FALSE(regions.m_readOnly);
    EXPECT_FALSE(stored.GetTextRegion().m_inherit);
    EXPECT_EQ(250, stored.GetTextRegion().m_zoomFactor);
    EXPECT_FALSE(stored.GetImageRegion().m_inherit);
    EXPECT_EQ(250, stored.GetImageRegion().m_zoomFactor);
    EXPECT_TRUE(page->IsModified());
    regions.m_titles.clear();
    // Opened once more and cancelled just to see which zoom the region dialog is given; the 250
    // must come from the page's record, not from the earlier dialog.
    EXPECT_FALSE(run({Dialog::ID_TEXT_REGION}, wxID_CANCEL));
    EXPECT_EQ(250, regions.m_shownZoom) << "the dialog shows the page's own region";

    // Read-only: the dialog is shown read-only and nothing is taken.
    m_project.SetReadOnly(true);
    // A new value again, so that the 250 still stored afterwards proves that the read-only run
    // wrote nothing, although the service changed the region and answered true.
    regions.m_zoom = 400;
    EXPECT_TRUE(run({Dialog::ID_TEXT_REGION}, wxID_OK));
    EXPECT_TRUE(regions.m_readOnly);
    EXPECT_EQ(250, stored.GetTextRegion().m_zoomFactor);
    m_project.SetReadOnly(false);

    // A book section has no Regions page.
    EXPECT_FALSE(Run(wxID_CANCEL, [](Dialog& dialog) {
        EXPECT_EQ(nullptr, dialog.FindWindow(Dialog::ID_REGIONS_PAGE));
        EXPECT_NE(nullptr, dialog.FindWindow(Dialog::ID_PAGE_PAGE));
    }));
    // The service is a local object, so it has to be taken out before this function ends and the
    // object is gone.
    qbRegionEditingServices::Install(nullptr);
}

} // namespace
