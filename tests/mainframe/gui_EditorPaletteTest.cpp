// The editor palette attached to a book section shown in a real frame: its pages act on the section's
// editor, each action one undo step of the editor; styles are made and edited as one undoable change of
// the project; the styles list follows the view, its options and the document's styles in use.
#include "documents/DocumentTestSupport.h"
#include "documents/StylePropertiesDialogServices.h"
#include "documents/qbObjectPalette.h"
#include "documents/qbStylePropertiesData.h"
#include "framework/tsFrame.h"
#include "framework/tsProjectManager.h"
#include "mainframe/qbAdvancedFindDialog.h"
#include "mainframe/qbEditorPalette.h"
#include "mainframe/qbFavouritesPalette.h"
#include "mainframe/qbPaletteRibbon.h"
#include "mainframe/qbReplaceStyleDialog.h"
#include "mainframe/qbStylePalette.h"
#include "richtextutils/tsRichTextDocument.h"
#include "richtextutils/tsRichTextDocumentView.h"
#include "richtextutils/wxRichTextEditorContainerWindow.h"
#include "richtextutils/wxRichTextStyleListBoxEnh.h"
#include "support/GuiTestSupport.h"
#include "support/ModalDriver.h"
#include "support/PointerOnlyIdle.h"
#include "tools/wxSecondaryShortcutWindow.h"
#include "tools/wxShortcutManager.h"
#include "ui/wxCustomisableToolBar.h"

#include <gtest/gtest.h>
#include <wx/cmdproc.h>
#include <wx/combobox.h>
#include <wx/radiobut.h>
#include <wx/fileconf.h>
#include <wx/menu.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/richtext/richtextformatdlg.h>
#include <wx/richtext/richtextstylepage.h>
#include <wx/sstream.h>
#include <wx/uiaction.h>

#include <ctime>
#include <functional>

namespace quobe::test {
namespace {

// The name dialog of a new style, answered as a writer would answer it.
class NamingServices : public qbStylePropertiesDialogServices
{
public:
    // The data always takes the preset name, but the answer is yes only when that name is not
    // empty. A test that never sets name therefore behaves like a writer who cancels. The other
    // arguments are not looked at.
    bool AskStyleProperties(qbStylePropertiesData& data, const wxString&, wxWindow*) override
    {
        ++asked;
        data.m_name = name;
        return !name.empty();
    }
    wxString name;
    // Lets a test tell a style made after asking for its name from one made without asking.
    int asked = 0;
};

// What a test compares of the text: each paragraph's style, and each run's character style, weight and
// text.
std::string Describe(wxRichTextCtrl* ctrl)
{
    // A paragraph gives its style in brackets, then each run as {character style|b:text}. A Normal
    // paragraph with a plain "Evening " and a bold "fell" styled Strong would read
    // [Normal]{:Evening }{Strong|b:fell}. The whole text becomes one string, so one comparison
    // also catches a change outside the place the action was meant for.
    wxString text;
    for (wxRichTextObject* child : ctrl->GetBuffer().GetChildren()) {
        auto* paragraph = wxDynamicCast(child, wxRichTextParagraph);
        // Children that are no paragraphs are passed over, so nothing in the result stands for
        // them.
        if (!paragraph)
            continue;
        text << wxS("[") << paragraph->GetAttributes().GetParagraphStyleName() << wxS("]");
        for (wxRichTextObject* leaf : paragraph->GetChildren()) {
            auto* run = wxDynamicCast(leaf, wxRichTextPlainText);
            // Leaves that are not plain text, and runs with no characters, are left out. An empty
            // paragraph is then just its bracketed style, and a stray empty run cannot make two
            // equal texts compare as different.
            if (!run || run->GetText().empty())
                continue;
            // These are the run's own attributes, not those combined with its paragraph. Weight
            // that comes from a paragraph style is therefore not marked: text under Heading 1
            // still reads {:text}.
            const wxRichTextAttr& attributes = run->GetAttributes();
            text << wxS("{") << attributes.GetCharacterStyleName()
                 << (attributes.HasFontWeight() && attributes.GetFontWeight() == wxFONTWEIGHT_BOLD ? wxS("|b") : wxS(""))
                 << wxS(":") << run->GetText() << wxS("}");
        }
    }
    return text.ToStdString();
}

// Puts a palette in a frame of its own beside the documents of the base fixture. A test first
// calls OpenSection, which fills m_ctrl and attaches the view; until then the palette has no view,
// and neither UndoCount nor Describe has an editor to work on.
class EditorPaletteTest : public FrameDocumentTest
{
protected:
    void SetUp() override
    {
        // The base comes first because the next lines use its m_manager and m_dir.
        FrameDocumentTest::SetUp();
        // Settings go to a file under m_dir, not to the user's own. This is in place before the
        // palette is made, because the palette looks there for its saved tab.
        m_manager->SetConfig(new wxFileConfig(wxT("QuobeTest"), wxEmptyString, m_dir.File("palette.ini")));
        // The place and size are fixed because ClickRow moves the real pointer to screen
        // coordinates, so the list has to be on the screen and large enough to show a row.
        m_paletteFrame = new wxFrame(nullptr, wxID_ANY, wxT("palette"), wxPoint(830, 20), wxSize(330, 600));
        m_palette = new qbEditorPalette(m_paletteFrame, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                        qbEditorPalette::DefaultNotebookStyle);
        m_paletteFrame->Show();
        WaitFor([this] { return m_palette->IsShownOnScreen(); });
        // A pointer to a fixture member is installed for the whole program, so TearDown must take
        // it out again before the fixture goes.
        qbStylePropertiesDialogServices::Install(&m_naming);
    }

    void TearDown() override
    {
        qbStylePropertiesDialogServices::Install(nullptr);
        // A test may have set a manager that is a local of its own body, so the program-wide
        // pointer must not stay set.
        wxShortcutManager::Set(nullptr);
        // A null argument detaches whatever view is attached, while another view's pointer would
        // be ignored. It runs before the base tear-down, so the palette has let go of the view by
        // then.
        m_palette->DetachView(nullptr);
        FrameDocumentTest::TearDown();
    }

    // A project with one section shown and given to the palette, whose sheet also holds the character
    // style "Whisper"; the section's editor holds the text.
    tsRichTextDocumentView* OpenSection(const wxString& text)
    {
        // The project comes from the base fixture. Checks in this function are EXPECT and not
        // ASSERT, since ASSERT needs a function returning void; a missing view or editor is
        // reported by a null result, which callers must check before using m_ctrl.
        m_project = Create(m_dir.File("Palette.quobe"));
        m_section = Add(*m_project, m_project->GetContentFolder(), "text-section-document", "Chapter");
        EXPECT_TRUE(m_manager->ShowDocumentInMainFrame(m_section, true));
        auto* view = wxDynamicCast(m_section->GetView(), tsRichTextDocumentView);
        if (!view || !view->GetEditorCtrl())
            return nullptr;
        m_ctrl = view->GetEditorCtrl();
        // The style goes into the section's own sheet and into the one the editor's buffer uses.
        // If both are the same object, the second pass finds Whisper already there and skips it.
        for (wxRichTextStyleSheet* sheet : {wxDynamicCast(m_section, tsRichTextDocument)->GetStyleSheet(),
                                            m_ctrl->GetBuffer().GetStyleSheet()}) {
            if (!sheet || sheet->FindCharacterStyle(wxT("Whisper")))
                continue;
            // Each sheet gets a definition of its own, because a style sheet deletes the
            // definitions it holds.
            auto* whisper = new wxRichTextCharacterStyleDefinition(wxT("Whisper"));
            whisper->GetStyle().SetFontStyle(wxFONTSTYLE_ITALIC);
            sheet->AddCharacterStyle(whisper);
        }
        m_ctrl->SetValue(text);
        // Any step left from filling in the text is dropped, so UndoCount starts from zero for the
        // action under test.
        m_ctrl->GetCommandProcessor()->ClearCommands();
        // The view is attached only after Whisper is in the sheets. The palette copies the sheet
        // at this moment and does not follow later additions, so the other order would leave
        // Whisper out of the list.
        m_palette->SetView(view);
        m_palette->SetSelection(1);
        // Lets the page change and its layout take effect before a test asks for row positions.
        wxTheApp->Yield(true);
        return view;
    }

    wxRichTextStyleListBoxEnh* List() const { return m_palette->GetStylesList()->GetStyleListBox(); }

    // A click on the list's row, as the writer's mouse gives it.
    void ClickRow(int row)
    {
        // The row usually comes straight from GetIndexForStyle, which gives wxNOT_FOUND for a
        // style that is not listed. A failure here leaves this method but not the calling test,
        // whose own checks then fail as well.
        ASSERT_NE(wxNOT_FOUND, row);
        wxRichTextStyleListBoxEnh* list = List();
        // The row must be in view before its rectangle is taken, since a row scrolled out of sight
        // has no usable place on the screen.
        list->ScrollToRow(static_cast<size_t>(row));
        wxTheApp->Yield(true);
        const wxRect rect = list->GetItemRect(static_cast<size_t>(row));
        wxUIActionSimulator sim;
        // Aims ten pixels in from the left edge and halfway down the row: with a rectangle at y 40
        // and 20 high, the pointer goes to y 50. The simulator wants screen coordinates, hence the
        // conversion.
        sim.MouseMove(list->ClientToScreen(wxPoint(rect.x + 10, rect.y + rect.height / 2)));
        wxTheApp->Yield(true);
        sim.MouseClick();
        // The click arrives through the event loop, so the selection changes some time later. The
        // outcome of the wait is not checked here; each test judges the click by what happened to
        // the text.
        WaitFor([list, row] { return list->GetSelection() == row; }, 2000);
        wxTheApp->Yield(true);
    }

    // Counts the commands the editor's processor holds. An undone command stays in that list until
    // another is submitted or the list is cleared, so Undo alone does not bring the number down.
    size_t UndoCount() const { return m_ctrl->GetCommandProcessor()->GetCommands().GetCount(); }

    NamingServices m_naming;
    wxFrame* m_paletteFrame = nullptr;
    // A child window of m_paletteFrame, which owns it.
    qbEditorPalette* m_palette = nullptr;
    tsDocument* m_section = nullptr;
    // Null until OpenSection has found the view's editor. The control belongs to its view.
    wxRichTextCtrl* m_ctrl = nullptr;
};

// Runs each action on the same text and from the same start. Every round must change the text as
// expected, add exactly one command, and give the old text back on a single Undo, which the next
// round relies on.
TEST_F(EditorPaletteTest, EachPaletteActionChangesTheEditorAsOneUndoStep)
{
    ASSERT_NE(nullptr, OpenSection(wxT("Evening fell on the harbour")));
    qbRichTextStyleListCtrl* styles = m_palette->GetStylesList();
    // Paragraph and character styles must share one list here, since the cases click a row of each
    // kind.
    styles->SetStyleType(wxRichTextStyleListBoxEnh::TypeAll);
    styles->UpdateStyles();
    const struct
    {
        const char* name;
        long from, to; // the selection the action works on
        // Kept as a function so that the row is looked up when the case runs, not while the table
        // is being built.
        std::function<void()> act;
        const char* after;
    } cases[] = {
        {"a click on a paragraph style", 0, 0, [this] { ClickRow(List()->GetIndexForStyle(wxT("Heading 1"))); },
         "[Heading 1]{:Evening fell on the harbour}"},
        {"a click on a character style", 0, 7, [this] { ClickRow(List()->GetIndexForStyle(wxT("Whisper"))); },
         "[Normal]{Whisper:Evening}{: fell on the harbour}"},
        {"the ribbon's Bold tool", 8, 12, [this] { m_palette->GetToolsPage()->SendCommand(7012, true); },
         "[Normal]{:Evening }{Current + Bold|b:fell}{: on the harbour}"},
    };
    for (const auto& step : cases) {
        SCOPED_TRACE(step.name);
        // The step undone in the round before is still in the list, and without this the count
        // below could include it.
        m_ctrl->GetCommandProcessor()->ClearCommands();
        const std::string before = Describe(m_ctrl);
        ASSERT_EQ("[Normal]{:Evening fell on the harbour}", before);
        // The end is exclusive: "Evening " takes positions 0 to 7, so 8 to 12 covers "fell". Equal
        // ends select nothing, and the paragraph style then goes to the paragraph holding the
        // caret.
        m_ctrl->SetSelection(step.from, step.to);
        // The control counts the caret by the character before it, so 8 puts it just after the f,
        // inside the word the action works on.
        m_ctrl->SetCaretPosition(step.from);
        step.act();
        // The action may take effect through later events. If nothing changes, the wait runs out
        // and the comparison below shows the unchanged text.
        WaitFor([&] { return Describe(m_ctrl) != before; }, 2000);
        EXPECT_EQ(step.after, Describe(m_ctrl));
        EXPECT_EQ(1u, UndoCount());
        m_ctrl->Undo();
        EXPECT_EQ(before, Describe(m_ctrl));
    }
}

// The click is made in earnest, so this covers the path from mouse to editor. Neither the text nor
// the editor's undo list may change, and the menu shrinks to its help item.
TEST_F(EditorPaletteTest, AReadOnlyProjectTakesNoStyleFromAClickAndItsMenuOffersOnlyHelp)
{
    ASSERT_NE(nullptr, OpenSection(wxT("Quiet")));
    // Set only after the section has been made and filled, which needs a project that can be
    // written to.
    m_project->SetReadOnly(true);
    qbRichTextStyleListCtrl* styles = m_palette->GetStylesList();
    ClickRow(List()->GetIndexForStyle(wxT("Heading 1")));
    EXPECT_EQ("[Normal]{:Quiet}", Describe(m_ctrl));
    EXPECT_EQ(0u, UndoCount());
    // BuildStyleMenu hands the menu over to its caller, which must delete it.
    std::unique_ptr<wxMenu> menu(styles->BuildStyleMenu(styles->GetSelectedStyle()));
    ASSERT_EQ(1u, menu->GetMenuItemCount());
    EXPECT_NE(nullptr, menu->FindItem(qbRichTextStyleListCtrl::ID_HELP));
    // The tear-down gets the project back in its ordinary state.
    m_project->SetReadOnly(false);
}

// Compares an ordinary style, one named like a variation of Normal, and no style at all. The
// variation can be edited but is offered no shortcut; without a style both items go, while making
// a style, the options and style management remain.
TEST_F(EditorPaletteTest, TheStyleMenuOffersWhatTheStyleAllows)
{
    ASSERT_NE(nullptr, OpenSection(wxT("Words")));
    qbRichTextStyleListCtrl* styles = m_palette->GetStylesList();
    wxRichTextStyleSheet* sheet = styles->GetStyleSheet();
    auto* managed = new wxRichTextParagraphStyleDefinition(wxT("Normal+1"));
    managed->SetBaseStyle(wxT("Normal"));
    // This sheet is the palette's own copy, so the section's styles are not touched. The sheet
    // takes over the definition.
    sheet->AddParagraphStyle(managed);
    const struct
    {
        const char* style;
        bool edit, shortcut;
    } cases[] = {{"Heading 1", true, true}, {"Normal+1", true, false}, {nullptr, false, false}};
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.style ? entry.style : "no style");
        wxRichTextStyleDefinition* def = entry.style ? sheet->FindParagraphStyle(entry.style) : nullptr;
        std::unique_ptr<wxMenu> menu(styles->BuildStyleMenu(def));
        // FindItem gives null for an item the menu does not have, so presence can be checked
        // without knowing the item's position.
        wxMenuItem* edit = menu->FindItem(qbRichTextStyleListCtrl::ID_EDIT_STYLE);
        EXPECT_EQ(entry.edit, edit != nullptr);
        if (edit)
            EXPECT_EQ(wxString(wxT("&Edit Style '")) + entry.style + wxT("'..."), edit->GetItemLabel());
        EXPECT_EQ(entry.shortcut, menu->FindItem(qbRichTextStyleListCtrl::ID_EDIT_SHORTCUT) != nullptr);
        EXPECT_NE(nullptr, menu->FindItem(qbRichTextStyleListCtrl::ID_NEW_PARAGRAPH_STYLE_FROM_FORMATTING));
        EXPECT_NE(nullptr, menu->FindItem(qbRichTextStyleListCtrl::ID_OPTIONS));
        EXPECT_NE(nullptr, menu->FindItem(qbRichTextStyleListCtrl::ID_MANAGE_STYLES));
        // Hiding is offered only when a customisation manager knows the editor's toolbar, and none
        // has been set here.
        EXPECT_EQ(nullptr, menu->FindItem(qbRichTextStyleListCtrl::ID_HIDE_TOOLBAR)) << "no toolbar registry";
    }
}

// The formatting dialog of a style edit, answered with a new name typed into its name field.
ModalDriver::Step RenameInFormattingDialog(const wxString& name)
{
    // The step answers false while the dialog is not up yet and true once it has closed it. The
    // name is captured by value, because the step runs long after this function has returned.
    return [name] {
        auto* dialog = FindModalDialog<wxRichTextFormattingDialog>();
        if (!dialog)
            return false;
        if (auto* field = wxDynamicCast(dialog->FindWindow(wxRichTextStylePage::ID_RICHTEXTSTYLEPAGE_STYLE_NAME),
                                        wxTextCtrl)) {
            field->SetValue(name);
            // Setting the value from code leaves the field marked as unmodified; this makes it
            // look typed into, as it would be after a writer's edit.
            field->MarkDirty();
        }
        dialog->EndModal(wxID_OK);
        return true;
    };
}

// Edits twice. The first name is free, so the style is renamed as one step of the project; the
// second belongs to Heading 1, so a message appears and the style keeps its name.
TEST_F(EditorPaletteTest, EditingAStyleRenamesItAsOneProjectUndoStepUnlessTheNameIsTaken)
{
    ASSERT_NE(nullptr, OpenSection(wxT("Harbour lights")));
    qbRichTextStyleListCtrl* styles = m_palette->GetStylesList();
    wxCommandProcessor* projectUndo = m_project->GetCommandProcessor();
    const size_t stepsBefore = projectUndo->GetCommands().GetCount();
    {
        // The driver has to exist before EditStyle is called, because that call does not return
        // until the dialog has been closed.
        ModalDriver driver({RenameInFormattingDialog(wxT("Harbour Title"))});
        // The definition comes from the palette's copy of the sheet, yet the checks below look at
        // the project's sheet: an edit begun in the list has to reach both.
        EXPECT_TRUE(styles->EditStyle(styles->GetStyleSheet()->FindParagraphStyle(wxT("Title"))));
    }
    wxRichTextStyleSheet* projectSheet = styles->GetProjectStyleSheet();
    EXPECT_NE(nullptr, projectSheet->FindParagraphStyle(wxT("Harbour Title")));
    // The old name must be gone, or the edit would have added a second style instead of renaming
    // the first.
    EXPECT_EQ(nullptr, projectSheet->FindParagraphStyle(wxT("Title")));
    EXPECT_NE(wxNOT_FOUND, List()->GetIndexForStyle(wxT("Harbour Title"))) << "the list takes the new name";
    // Compared with the count taken earlier, as setting up the project may already have left steps
    // of its own.
    ASSERT_EQ(stepsBefore + 1, projectUndo->GetCommands().GetCount());
    EXPECT_TRUE(projectUndo->GetCurrentCommand()->GetName().Contains(wxT("Harbour Title")));

    // A name another paragraph style has is refused with a message: the style keeps its own.
    {
        // The steps are in the order the dialogs appear: first the formatting dialog with the
        // taken name, then the message that refuses it.
        ModalDriver driver({RenameInFormattingDialog(wxT("Heading 1")), [] {
                                auto* message = FindModalDialog<wxDialog>();
                                if (!message)
                                    return false;
                                message->EndModal(wxID_OK);
                                return true;
                            }});
        styles->EditStyle(styles->GetStyleSheet()->FindParagraphStyle(wxT("Harbour Title")));
    }
    EXPECT_NE(nullptr, projectSheet->FindParagraphStyle(wxT("Harbour Title")));
    // Counting is needed because FindParagraphStyle stops at the first match and would not show
    // that two styles now share the name.
    EXPECT_EQ(1, [&] {
        int headings = 0;
        for (size_t i = 0; i < projectSheet->GetParagraphStyleCount(); ++i)
            headings += projectSheet->GetParagraphStyle(i)->GetName() == wxT("Heading 1") ? 1 : 0;
        return headings;
    }());
}

// Whisper is put on "fell" alone, positions 8 to 12. From a caret at 10, in the middle of the
// word, the selection must grow to both ends of the run and stop there.
TEST_F(EditorPaletteTest, HighlightingTheSpanSelectsTheWholeRunOfTheCharacterStyleAtTheCaret)
{
    ASSERT_NE(nullptr, OpenSection(wxT("Evening fell on the harbour")));
    m_ctrl->SetSelection(8, 12);
    m_ctrl->ApplyStyle(m_ctrl->GetStyleSheet()->FindCharacterStyle(wxT("Whisper")));
    // With the selection gone, the span can be found only from the caret.
    m_ctrl->SelectNone();
    qbRichTextStyleListCtrl* styles = m_palette->GetStylesList();
    m_ctrl->SetInsertionPoint(10);
    // No style is passed, so the item has to come from the character style at the caret and not
    // from a chosen row.
    std::unique_ptr<wxMenu> menu(styles->BuildStyleMenu(nullptr));
    wxMenuItem* item = menu->FindItem(qbRichTextStyleListCtrl::ID_SELECT_SPAN);
    ASSERT_NE(nullptr, item);
    EXPECT_EQ("&Highlight Whole Span for 'Whisper'", item->GetItemLabel());
    ASSERT_TRUE(styles->SelectCharacterStyleSpan());
    long from = 0, to = 0;
    m_ctrl->GetSelection(&from, &to);
    EXPECT_EQ(8, from);
    EXPECT_EQ(12, to);
    EXPECT_EQ("fell", m_ctrl->GetStringSelection());
    // Outside any character style there is nothing to offer or select.
    m_ctrl->SelectNone();
    m_ctrl->SetInsertionPoint(2);
    // The first menu is deleted here, and item, which pointed into it, must not be used after
    // this.
    menu.reset(styles->BuildStyleMenu(nullptr));
    EXPECT_EQ(nullptr, menu->FindItem(qbRichTextStyleListCtrl::ID_SELECT_SPAN));
    EXPECT_FALSE(styles->SelectCharacterStyleSpan());
}

// Replace Style asks for the two styles of one kind and the scope, then sets the project-wide find
// dialog to those styles alone, where Replace All puts the one in place of the other; the scope and
// the replacement are offered again at the next use.
TEST_F(EditorPaletteTest, ReplaceStyleSetsTheFindDialogToTheTwoStylesAlone)
{
    // The scope and the replacement outlive a dialog, so they are cleared at both ends: here for
    // the defaults checked below, and at the end so that no later test starts from this one's
    // choices.
    qbReplaceStyleDialog::ForgetForTesting();
    ASSERT_NE(nullptr, OpenSection(wxT("Harbour lights\nQuiet water")));
    // The search starts from the current document, the navigator's choice in the program.
    m_manager->SetDocumentOverride(m_section);
    // Part of the first line is enough, because a paragraph style goes to the whole paragraph. The
    // text is then one Heading 1 paragraph followed by one Normal paragraph.
    m_ctrl->SetSelection(0, 3);
    m_ctrl->ApplyStyle(m_ctrl->GetStyleSheet()->FindParagraphStyle(wxT("Heading 1")));
    qbRichTextStyleListCtrl* styles = m_palette->GetStylesList();
    wxRichTextStyleSheet* sheet = styles->GetStyleSheet();
    std::unique_ptr<wxMenu> menu(styles->BuildStyleMenu(sheet->FindParagraphStyle(wxT("Heading 1"))));
    EXPECT_NE(nullptr, menu->FindItem(qbRichTextStyleListCtrl::ID_REPLACE_STYLE));
    EXPECT_NE(nullptr, menu->FindItem(qbRichTextStyleListCtrl::ID_SHOW_OCCURRENCES));

    // OK waits for both names; the names offered are the sheet's paragraph styles, sorted.
    wxArrayString offered;
    // Both flags start at the opposite of what is expected, so the checks fail if the step never
    // runs.
    bool okBeforeReplacement = true;
    bool okAfterReplacement = false;
    // The step runs inside ReplaceStyle while the dialog is open, and it captures the locals by
    // reference; they are declared before the driver and so outlive it.
    ModalDriver driver({[&] {
        auto* dialog = FindModalDialog<qbReplaceStyleDialog>();
        if (!dialog)
            return false;
        EXPECT_EQ("Replace Style", dialog->GetTitle());
        EXPECT_EQ("Heading 1", dialog->GetFindCtrl()->GetValue());
        EXPECT_TRUE(dialog->GetWholeProjectCtrl()->GetValue());
        offered = dialog->GetFindCtrl()->GetStrings();
        // Whether OK is enabled is worked out in update events that normally come when the program
        // is idle. Sending them here makes the state current before it is read.
        dialog->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        okBeforeReplacement = dialog->FindWindow(wxID_OK)->IsEnabled();
        dialog->GetReplaceCtrl()->SetValue(wxT("Normal"));
        // Choosing this scope takes the whole-project choice away, which is what the remembered
        // value shows afterwards.
        dialog->GetFromThisPointCtrl()->SetValue(true);
        dialog->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        okAfterReplacement = dialog->FindWindow(wxID_OK)->IsEnabled();
        // OK is pressed as a button, not forced with EndModal, so the dialog's own handling of OK
        // runs; the remembered scope and replacement are checked after it.
        ClickLater(dialog, wxID_OK);
        return true;
    }});
    ASSERT_TRUE(styles->ReplaceStyle(sheet->FindParagraphStyle(wxT("Heading 1"))));
    EXPECT_TRUE(driver.Finished());
    // The find dialog comes once the replace style dialog has gone.
    wxTheApp->ProcessPendingEvents();
    EXPECT_FALSE(okBeforeReplacement);
    EXPECT_TRUE(okAfterReplacement);
    ASSERT_FALSE(offered.empty());
    EXPECT_NE(wxNOT_FOUND, offered.Index(wxT("Normal")));
    // Whisper is a character style and must not be offered when a paragraph style is being
    // replaced.
    EXPECT_EQ(wxNOT_FOUND, offered.Index(wxT("Whisper")));
    // Sorting a copy and comparing it with the original shows that the names already came in
    // order.
    wxArrayString sorted = offered;
    sorted.Sort();
    EXPECT_EQ(sorted, offered);
    EXPECT_FALSE(qbReplaceStyleDialog::GetRememberedWholeProject());
    EXPECT_EQ("Normal", qbReplaceStyleDialog::GetRememberedReplacement());

    qbAdvancedFindDialog* dialog = qbAdvancedFindDialog::Get();
    ASSERT_NE(nullptr, dialog);
    // A reference to the dialog's own criteria, so the checks after the next StartReplacing see
    // the new values without asking for it again.
    const wxRichTextAdvancedFindPreset& criteria = dialog->GetCriteria();
    EXPECT_EQ("Heading 1", criteria.GetSearchParagraphStyle());
    EXPECT_EQ("Normal", criteria.GetReplaceParagraphStyle());
    // The flags are compared whole, so any criterion left over from elsewhere would show, not just
    // a missing one.
    EXPECT_EQ(wxUint32(wxRichTextAdvancedFindPreset::FindParagraphStyle |
                       wxRichTextAdvancedFindPreset::ReplaceParagraphStyle),
              criteria.GetFlags());
    EXPECT_EQ("", dialog->GetFindTextCtrl()->GetValue());
    EXPECT_TRUE(dialog->ReplaceAll());
    // Only the first paragraph had Heading 1; the second was Normal already and is not counted.
    EXPECT_EQ(1, dialog->GetReplacementCount());
    EXPECT_EQ("[Normal]{:Harbour lights}[Normal]{:Quiet water}", Describe(m_ctrl));

    // A character style: only the character names and their two flags, an earlier text gone.
    dialog->SetFindText(wxT("left from before"));
    // No sheet in this fixture defines Shout, and the search is still set up: the criteria hold
    // style names. An empty name, as in the last call, is refused.
    ASSERT_TRUE(qbReplaceStyleDialog::StartReplacing(wxT("Whisper"), wxT("Shout"), qbReplaceStyleDialog::CharacterStyle,
                                                     true));
    EXPECT_EQ("", dialog->GetFindTextCtrl()->GetValue());
    EXPECT_EQ("", criteria.GetSearchParagraphStyle());
    EXPECT_EQ("Whisper", criteria.GetSearchCharacterStyle());
    EXPECT_EQ("Shout", criteria.GetReplaceCharacterStyle());
    EXPECT_EQ(wxUint32(wxRichTextAdvancedFindPreset::FindCharacterStyle |
                       wxRichTextAdvancedFindPreset::ReplaceCharacterStyle),
              criteria.GetFlags());
    // Without a name nothing is started.
    EXPECT_FALSE(qbReplaceStyleDialog::StartReplacing(wxT("Whisper"), wxString(), qbReplaceStyleDialog::CharacterStyle,
                                                      true));
    dialog->Destroy();
    // Destroying a top-level window is put off until events are handled, so the loop gets a turn
    // before the document override is removed.
    wxTheApp->Yield(true);
    m_manager->SetDocumentOverride(nullptr);
    qbReplaceStyleDialog::ForgetForTesting();
}

// Looks for a paragraph style and then for a character style in the same dialog. The second search
// must replace the first completely, or it would look for text that has both.
TEST_F(EditorPaletteTest, FindStyleLooksForTheStyleAloneInTheProjectWideFindDialog)
{
    ASSERT_NE(nullptr, OpenSection(wxT("Words")));
    qbRichTextStyleListCtrl* styles = m_palette->GetStylesList();
    wxRichTextStyleSheet* sheet = styles->GetStyleSheet();
    qbAdvancedFindDialog* dialog = styles->FindTextInStyle(sheet->FindParagraphStyle(wxT("Heading 1")));
    ASSERT_NE(nullptr, dialog);
    dialog->SetFindText(wxT("left from before"));
    // The second search forgets the first: the text and the paragraph style go.
    ASSERT_EQ(dialog, styles->FindTextInStyle(sheet->FindCharacterStyle(wxT("Whisper"))));
    const wxRichTextAdvancedFindPreset& criteria = dialog->GetCriteria();
    EXPECT_EQ("", dialog->GetFindTextCtrl()->GetValue());
    EXPECT_EQ("Whisper", criteria.GetSearchCharacterStyle());
    EXPECT_EQ("", criteria.GetSearchParagraphStyle());
    // Only the bits that say what to look for are compared; other flags of the dialog do not
    // matter here.
    EXPECT_EQ(wxUint32(wxRichTextAdvancedFindPreset::FindCharacterStyle),
              criteria.GetFlags() & wxRichTextAdvancedFindPreset::FindCriteriaMask);
    EXPECT_TRUE(dialog->GetFindDescriptionCtrl()->GetValue().Contains(wxT("Whisper")))
        << dialog->GetFindDescriptionCtrl()->GetValue();
    // Without a style there is nothing to look for, and no dialog is returned.
    EXPECT_EQ(nullptr, styles->FindTextInStyle(nullptr));
    dialog->Destroy();
    wxTheApp->Yield(true);
}

// Sets up a registry for the editor's toolbar, which makes the menu offer to hide it. Hiding turns
// the registry's entry off, and then both the menu item and a second attempt must be refused.
TEST_F(EditorPaletteTest, HidingTheHorizontalToolbarFromTheMenuPutsItAwayInTheEditor)
{
    ASSERT_NE(nullptr, OpenSection(wxT("Words")));
    auto* container = wxDynamicCast(m_ctrl->GetParent(), wxRichTextEditorContainerWindow);
    // The container need not be the direct parent, so the search climbs until it meets one or runs
    // out of windows.
    for (wxWindow* each = m_ctrl; each && !container; each = each->GetParent())
        container = wxDynamicCast(each, wxRichTextEditorContainerWindow);
    ASSERT_NE(nullptr, container);
    ASSERT_FALSE(container->GetFormatBarName().empty());
    wxToolBarCustomisationManager bars;
    // The registry must carry the very name of the editor's toolbar, since the name is what links
    // the two.
    auto* registry = new wxToolBarCustomisationInfo(container->GetFormatBarName());
    registry->AddTool(7012, wxT("Bold"), wxT("Bold"), ArtBitmapSet(wxT("wxART_NEW"), ArtBitmapEntry::KindArtProvider, 16));
    bars.AddInfo(registry);
    // The manager is shared by all containers, and bars is a local. The earlier one is kept and
    // put back before bars goes out of scope.
    wxToolBarCustomisationManager* before = wxRichTextEditorContainerWindow::GetCustomisationManager();
    wxRichTextEditorContainerWindow::SetCustomisationManager(&bars);
    qbRichTextStyleListCtrl* styles = m_palette->GetStylesList();
    std::unique_ptr<wxMenu> menu(styles->BuildStyleMenu(nullptr));
    EXPECT_NE(nullptr, menu->FindItem(qbRichTextStyleListCtrl::ID_HIDE_TOOLBAR));
    EXPECT_TRUE(styles->HideViewToolBar());
    // The hiding is recorded in the registry, which is where the menu's next answer comes from.
    EXPECT_FALSE(registry->GetEnabled());
    // Hidden, it is offered no more.
    menu.reset(styles->BuildStyleMenu(nullptr));
    EXPECT_EQ(nullptr, menu->FindItem(qbRichTextStyleListCtrl::ID_HIDE_TOOLBAR));
    EXPECT_FALSE(styles->HideViewToolBar());
    wxRichTextEditorContainerWindow::SetCustomisationManager(before);
}

// Makes a style, tries a taken name, then undoes the first change. The name is answered by
// m_naming and the formatting dialog by the driver, so both must be prepared before NewStyle is
// called.
TEST_F(EditorPaletteTest, ANewStyleGoesIntoTheProjectSheetAndTheListAsOneProjectUndoStep)
{
    ASSERT_NE(nullptr, OpenSection(wxT("Harbour lights")));
    qbRichTextStyleListCtrl* styles = m_palette->GetStylesList();
    wxRichTextStyleSheet* projectSheet = styles->GetProjectStyleSheet();
    ASSERT_NE(nullptr, projectSheet);
    wxCommandProcessor* projectUndo = m_project->GetCommandProcessor();
    ASSERT_NE(nullptr, projectUndo);
    const size_t projectStepsBefore = projectUndo->GetCommands().GetCount();
    m_naming.name = wxT("Harbour Verse");
    ModalDriver driver({[] {
        auto* dialog = FindModalDialog<wxRichTextFormattingDialog>();
        if (!dialog)
            return false;
        dialog->EndModal(wxID_OK);
        return true;
    }});
    // The style that comes of this call is looked for among the paragraph styles below.
    wxRichTextStyleDefinition* made = styles->NewStyle(2, false);
    ASSERT_NE(nullptr, made);
    EXPECT_EQ(1, m_naming.asked);
    EXPECT_NE(nullptr, projectSheet->FindParagraphStyle(wxT("Harbour Verse")));
    // The list shows the palette's copy, which took the new style too.
    EXPECT_NE(nullptr, styles->GetStyleSheet()->FindParagraphStyle(wxT("Harbour Verse")));
    EXPECT_NE(wxNOT_FOUND, List()->GetIndexForStyle(wxT("Harbour Verse")));
    EXPECT_EQ(projectStepsBefore + 1, projectUndo->GetCommands().GetCount());
    EXPECT_TRUE(m_project->IsModified());
    // Nothing was applied: the text keeps its style, and the editor has no step to undo.
    EXPECT_EQ("[Normal]{:Harbour lights}", Describe(m_ctrl));

    // A name a style of the kind already has is refused, and nothing is recorded.
    m_naming.name = wxT("Heading 1");
    // Any dialog will do for this step, as the refusal comes as a message and not as the
    // formatting dialog.
    ModalDriver refusal({[] {
        auto* dialog = FindModalDialog<wxDialog>();
        if (!dialog)
            return false;
        dialog->EndModal(wxID_OK);
        return true;
    }});
    EXPECT_EQ(nullptr, styles->NewStyle(2, false));
    // Still one step above the start: the refused name must not leave an empty command behind.
    EXPECT_EQ(projectStepsBefore + 1, projectUndo->GetCommands().GetCount());

    projectUndo->Undo();
    // The project is asked for its sheet again, so the check does not depend on the earlier
    // pointer still being the current one.
    EXPECT_EQ(nullptr, m_project->GetCurrentStyleSheet()->FindParagraphStyle(wxT("Harbour Verse")));
}

// The text uses Heading 2 for "One" and Normal for "Two", and the favourites are Title and Heading
// 2. Each mode is checked by the names listed, then by when typing asks for the list to be
// refreshed.
TEST_F(EditorPaletteTest, TheUsedStylesModesListWhatTheDocumentUsesAndTheFavourites)
{
    ASSERT_NE(nullptr, OpenSection(wxT("One\nTwo")));
    m_ctrl->SetSelection(0, 3);
    m_ctrl->ApplyStyle(m_ctrl->GetStyleSheet()->FindParagraphStyle(wxT("Heading 2")));
    qbRichTextStyleListCtrl* styles = m_palette->GetStylesList();
    styles->SetStyleType(wxRichTextStyleListBoxEnh::TypeParagraph);
    // "Title" is a favourite of the project's shortcuts.
    wxShortcut favourite;
    // The category says which kind of style the name belongs to; the favourite is matched to the
    // paragraph style Title through both.
    favourite.m_category = wxT("Styles/Paragraph Styles");
    favourite.m_name = wxT("Title");
    favourite.m_favourite = true;
    m_project->GetProjectData().m_shortcuts.Add(favourite);
    wxShortcut used = favourite;
    // Heading 2 is in use and a favourite as well, so the expected lists, which name it once, also
    // show that no style appears twice.
    used.m_name = wxT("Heading 2");
    m_project->GetProjectData().m_shortcuts.Add(used);

    // Joins the rows in the order shown, so order and repeats are compared along with the names. A
    // row without a style appears as a question mark instead of being dropped.
    auto names = [this] {
        wxArrayString shown;
        for (size_t i = 0; i < List()->GetItemCount(); ++i)
            shown.Add(List()->GetStyle(i) ? List()->GetStyle(i)->GetName() : wxString(wxT("?")));
        return wxJoin(shown, wxT(','));
    };
    const struct
    {
        int mode;
        bool favourites;
        const char* listed;
    } cases[] = {
        {qbStylePaletteOptions::DocumentStyles, false, "Heading 2,Normal"},
        {qbStylePaletteOptions::DocumentStyles, true, "Heading 2,Normal,Title"},
        {qbStylePaletteOptions::ProjectStyles, true, "Heading 2,Normal,Title"},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.listed);
        styles->GetOptions().m_styleMode = entry.mode;
        styles->GetOptions().m_showFavourites = entry.favourites;
        // The options were changed directly in the list's own structure, so the list has to be
        // told to rebuild.
        styles->UpdateStyles();
        EXPECT_EQ(entry.listed, names());
    }
    // Every style of the sheet in the first mode, favourites or not.
    styles->GetOptions().m_styleMode = qbStylePaletteOptions::AllStyles;
    styles->UpdateStyles();
    // The list is still limited to paragraph styles, so its length is compared with their number
    // in the palette's sheet.
    EXPECT_EQ(m_palette->GetStyleSheet()->GetParagraphStyleCount(), List()->GetItemCount());

    // Typing asks for a refresh a few seconds later, and only in the modes that list styles in use.
    styles->GetOptions().m_styleMode = qbStylePaletteOptions::DocumentStyles;
    styles->UpdateStyles();
    m_palette->NotifyContentChanged();
    EXPECT_TRUE(styles->IsRefreshPending());
    // A request dated at zero lies long in the past, so it is due at once and the test need not
    // sit out the real delay.
    styles->SetRefreshRequestTime(0);
    WaitFor([styles] { return !styles->IsRefreshPending(); }, 2000);
    EXPECT_FALSE(styles->IsRefreshPending());
    styles->GetOptions().m_styleMode = qbStylePaletteOptions::AllStyles;
    // A list of all styles does not depend on the text, so typing must not ask for a refresh.
    m_palette->NotifyContentChanged();
    EXPECT_FALSE(styles->IsRefreshPending());
}

// The pointer alone crossing the window wakes no idle pass: the refresh typing asked for still
// comes once it is due.
TEST_F(EditorPaletteTest, ARefreshAskedForComesWhenDueWhileOnlyThePointerMoves)
{
    ASSERT_NE(nullptr, OpenSection(wxT("One\nTwo")));
    qbRichTextStyleListCtrl* styles = m_palette->GetStylesList();
    styles->GetOptions().m_styleMode = qbStylePaletteOptions::DocumentStyles;
    styles->UpdateStyles();
    m_palette->NotifyContentChanged();
    ASSERT_TRUE(styles->IsRefreshPending());
    // Due in a second or two, not at the first pass.
    styles->SetRefreshRequestTime(static_cast<long>(std::time(nullptr)) - 1);
    EXPECT_TRUE(quobe::test::WaitWithPointerOnlyInput(styles, [styles] { return !styles->IsRefreshPending(); },
                                                      5000));
}

// The project's styles in use come from every section: one not open is read from its stored text and
// put away again, and once its stored text changes it is read anew, not answered from the last look.
TEST_F(EditorPaletteTest, TheProjectsStylesInUseFollowEachStoredSectionAndLeaveItPutAway)
{
    ASSERT_NE(nullptr, OpenSection(wxT("One")));
    auto* other = wxDynamicCast(Add(*m_project, m_project->GetContentFolder(), "text-section-document", "Other"),
                                tsRichTextDocument);
    ASSERT_NE(nullptr, other);
    // Writes one paragraph of the given style into the section, saves it and unloads it.
    // Afterwards the style can be learned only from the stored text, because the section has no
    // editor open.
    const auto store = [other](const wxString& style) {
        wxRichTextBuffer buffer;
        buffer.SetStyleSheet(other->GetStyleSheet());
        buffer.AddParagraph(wxT("Elsewhere"));
        buffer.GetParagraphAtPosition(0)->GetAttributes().SetParagraphStyleName(style);
        // The section is marked as loaded first, so that it counts as having content to store and
        // save.
        other->SetLoaded(true);
        other->StoreFromBuffer(buffer);
        other->SetModified(true);
        // Saving must come before unloading, or the new text would be gone before it was stored.
        // As this is a lambda, a failure here leaves the lambda and not the test.
        ASSERT_TRUE(other->Save(tsSAVE_NO_PROMPT));
        other->UnloadContent();
        // The sheet belongs to the section and was only lent to the buffer, which lets go of it
        // before it is destroyed.
        buffer.SetStyleSheet(nullptr);
    };
    qbRichTextStyleListCtrl* styles = m_palette->GetStylesList();
    styles->SetStyleType(wxRichTextStyleListBoxEnh::TypeParagraph);
    styles->GetOptions().m_styleMode = qbStylePaletteOptions::ProjectStyles;
    styles->GetOptions().m_showFavourites = false;
    // Rebuilds the list at every call, so each answer is worked out for the sections as they are
    // now.
    const auto listed = [this, styles] {
        styles->UpdateStyles();
        wxArrayString shown;
        for (size_t i = 0; i < List()->GetItemCount(); ++i)
            shown.Add(List()->GetStyle(i) ? List()->GetStyle(i)->GetName() : wxString(wxT("?")));
        return wxJoin(shown, wxT(','));
    };

    store(wxT("Title"));
    ASSERT_FALSE(other->IsLoaded());
    // Normal comes from the open section "One" and Title from the stored one.
    EXPECT_EQ("Normal,Title", listed());
    EXPECT_FALSE(other->IsLoaded()) << "read for its styles, then put away";
    EXPECT_EQ("Normal,Title", listed()) << "the same answer from what was read before";

    store(wxT("Heading 3"));
    // Title has to disappear as well: adding Heading 3 to the earlier answer would list three
    // names.
    EXPECT_EQ("Heading 3,Normal", listed()) << "the changed section is read again";
    EXPECT_FALSE(other->IsLoaded());
}

// Follows the sheet through attaching, a later change, attaching again and detaching. The list
// works on a copy, so a change in the section shows only after another SetView, even with the same
// view.
TEST_F(EditorPaletteTest, TheListFollowsTheAttachedViewAndKeepsItsOwnCopyOfTheSheet)
{
    tsRichTextDocumentView* view = OpenSection(wxT("Text"));
    ASSERT_NE(nullptr, view);
    qbRichTextStyleListCtrl* styles = m_palette->GetStylesList();
    wxRichTextStyleSheet* documentSheet = m_ctrl->GetBuffer().GetStyleSheet();
    EXPECT_EQ(m_palette->GetStyleSheet(), styles->GetStyleSheet());
    EXPECT_NE(documentSheet, styles->GetStyleSheet());
    EXPECT_EQ(documentSheet->GetParagraphStyleCount(), m_palette->GetStyleSheet()->GetParagraphStyleCount());
    // The section's styles changed afterwards do not reach the copy until the view is attached again.
    documentSheet->AddParagraphStyle(new wxRichTextParagraphStyleDefinition(wxT("Later")));
    EXPECT_EQ(nullptr, m_palette->GetStyleSheet()->FindParagraphStyle(wxT("Later")));
    m_palette->SetView(view);
    EXPECT_NE(nullptr, m_palette->GetStyleSheet()->FindParagraphStyle(wxT("Later")));

    // Another view is not detached; the attached one is, and the list is emptied.
    int dummy = 0;
    // The address of a local serves as a view that is not null and not attached. It points to no
    // real view, so DetachView may compare it but must not follow it.
    m_palette->DetachView(reinterpret_cast<tsView*>(&dummy));
    EXPECT_EQ(view, m_palette->GetView());
    EXPECT_EQ(m_ctrl, styles->GetRichTextCtrl());
    m_palette->DetachView(view);
    EXPECT_EQ(nullptr, m_palette->GetView());
    EXPECT_EQ(nullptr, styles->GetRichTextCtrl());
    EXPECT_EQ(0u, List()->GetItemCount());
    // Without a view the command has no editor to go to, and the false result says so.
    EXPECT_FALSE(m_palette->GetToolsPage()->SendCommand(7012, true));
}

// Goes the whole way from a shortcut marked as favourite, through its row in the list and the
// Return key, to bold text in the editor, and checks that it counts as one step.
TEST_F(EditorPaletteTest, AFavouriteRunsInTheAttachedEditorFromTheKeyboard)
{
    ASSERT_NE(nullptr, OpenSection(wxT("Bright morning")));
    wxShortcutManager shortcuts;
    wxShortcut bold;
    bold.m_category = wxT("Format");
    bold.m_name = wxT("Bold");
    bold.m_commandId = 7012;
    bold.m_favourite = true;
    shortcuts.GetShortcuts().Add(bold);
    // The manager is a local whose pointer TearDown clears. It is set before the favourites are
    // refreshed, since the panel's rows are built from it.
    wxShortcutManager::Set(&shortcuts);
    qbFavouritesPalettePanel* favourites = m_palette->GetFavouritesPanel();
    m_palette->RefreshFavourites();
    wxShortcutFavouritesListBox* list = favourites->GetList();
    ASSERT_EQ(1u, list->GetRowCount());
    EXPECT_EQ(7012, list->GetRowCommand(0));

    m_ctrl->SetSelection(0, 6);
    // The page has to be in front, because a list on a hidden page cannot take the focus.
    m_palette->SetSelection(static_cast<size_t>(m_palette->GetPageIndex(favourites)));
    list->SetFocus();
    list->SetSelection(0);
    // A simulated key goes to whichever window has the focus, so Return is sent only after the
    // wait for the list to have it.
    WaitFor([list] { return wxWindow::FindFocus() == list; }, 2000);
    wxUIActionSimulator sim;
    sim.Char(WXK_RETURN);
    WaitFor([this] { return Describe(m_ctrl) != "[Normal]{:Bright morning}"; }, 2000);
    EXPECT_EQ("[Normal]{Current + Bold|b:Bright}{: morning}", Describe(m_ctrl));
    EXPECT_EQ(1u, UndoCount());
    // No row, or no view: nothing runs.
    EXPECT_FALSE(favourites->ApplyFavourite(5));
    m_palette->DetachView(nullptr);
    EXPECT_FALSE(favourites->ApplyFavourite(0));
}

// Makes a new palette for each saved value: 1 is a page and is chosen, while 9 and -1 are not
// pages and leave the first one selected. The second half asks the palette whether a tab may be
// dragged out of another notebook.
TEST_F(EditorPaletteTest, TheSavedTabIsChosenOnceWhenInRangeAndALastTabIsNeverDraggedAway)
{
    WaitFor([this] { return m_palette->IsTabIndexApplied(); }, 2000);
    EXPECT_TRUE(m_palette->IsTabIndexApplied()) << "shown in set-up, with no saved tab";
    EXPECT_EQ(0, m_palette->GetSelection());
    const struct
    {
        int saved, selected;
    } cases[] = {{1, 1}, {9, 0}, {-1, 0}};
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.saved);
        // Written before the palette is made, since the saved tab is applied just once, when the
        // palette is first shown.
        m_manager->WriteConfigInt(wxT("Windows/EditorPaletteTabIndex"), entry.saved);
        auto* frame = new wxFrame(nullptr, wxID_ANY, wxT("another palette"));
        auto* palette = new qbEditorPalette(frame, wxID_ANY);
        frame->Show();
        WaitFor([palette] { return palette->IsTabIndexApplied(); }, 2000);
        // This must become true for the values out of range too; otherwise the palette would go on
        // trying to apply them.
        EXPECT_TRUE(palette->IsTabIndexApplied());
        EXPECT_EQ(entry.selected, palette->GetSelection());
        frame->Destroy();
        wxTheApp->Yield(true);
    }

    auto dropFrom = [this](size_t pages) {
        auto* source = new wxAuiNotebook(m_paletteFrame);
        for (size_t i = 0; i < pages; ++i)
            source->AddPage(new wxPanel(source), wxT("page"));
        // The event is built by hand and sent to the palette, with the notebook the tab comes from
        // as its object. Such an event starts out allowed, so a false answer means the palette
        // vetoed it.
        wxAuiNotebookEvent event(wxEVT_AUINOTEBOOK_ALLOW_DND, m_palette->GetId());
        event.SetEventObject(source);
        m_palette->GetEventHandler()->ProcessEvent(event);
        // The answer is read from the local event, so the source notebook can go first.
        source->Destroy();
        return event.IsAllowed();
    };
    // Taking the single page would leave the source empty, so it is refused; with two pages one
    // stays behind and the drag is allowed.
    EXPECT_FALSE(dropFrom(1));
    EXPECT_TRUE(dropFrom(2));
}

TEST(StylePaletteOptions, AreReadKeyByKeyAndWrittenWhole)
{
    wxStringInputStream text(wxT("[FormattingPalette]\nStyleMode=2\n"));
    wxFileConfig config(text);
    qbStylePaletteOptions options;
    // Set before loading and missing from the text, so a load that wrote a default for every
    // missing key could be told apart from one that leaves fields alone.
    options.m_showShortcuts = false;
    EXPECT_TRUE(options.Load(config));
    EXPECT_EQ(2, options.m_styleMode);
    EXPECT_FALSE(options.m_showFavourites);
    EXPECT_FALSE(options.m_showShortcuts) << "a missing key leaves the field as it was";

    options.m_showFavourites = true;
    wxFileConfig written(wxT("QuobeTest"), wxEmptyString, wxEmptyString, wxEmptyString, wxCONFIG_USE_LOCAL_FILE);
    EXPECT_TRUE(options.Save(written));
    qbStylePaletteOptions read;
    read.Load(written);
    EXPECT_EQ(options, read);
    // Guards the comparison above: it would also hold if loading did nothing and every set of
    // options counted as equal.
    EXPECT_NE(qbStylePaletteOptions(), read);
}

TEST(StylePaletteOptions, TheDialogKeepsAHiddenFavouritesChoiceAndCancelChangesNothing)
{
    qbStylePaletteOptionsDialog dialog(nullptr, 10000, wxT("Styles"));
    qbStylePaletteOptions options;
    options.m_styleMode = qbStylePaletteOptions::ProjectStyles;
    options.m_showFavourites = true;
    options.m_showShortcuts = false;
    dialog.SetOptions(options);
    // The dialog is not shown in this part, so the transfers that opening it and pressing OK would
    // make are called by hand.
    dialog.TransferDataToWindow();
    EXPECT_TRUE(dialog.GetModeButton(2)->GetValue());
    // All styles chosen: the favourites box is greyed but keeps its value, which OK returns.
    dialog.GetModeButton(0)->SetValue(true);
    // The favourites box is greyed by an update event, which is sent here instead of waiting for
    // the program to be idle.
    dialog.UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_FALSE(dialog.GetFavouritesBox()->IsEnabled());
    dialog.TransferDataFromWindow();
    EXPECT_EQ(qbStylePaletteOptions::AllStyles, dialog.GetOptions().m_styleMode);
    EXPECT_TRUE(dialog.GetOptions().m_showFavourites);
    EXPECT_FALSE(dialog.GetOptions().m_showShortcuts);
    dialog.GetModeButton(1)->SetValue(true);
    dialog.UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_TRUE(dialog.GetFavouritesBox()->IsEnabled());

    // Cancel leaves the caller's copy as it was.
    qbStylePaletteOptionsDialog cancelled(nullptr, 10000, wxT("Styles"));
    cancelled.SetOptions(options);
    // The step waits until ShowModal has begun, then changes the mode before cancelling. Without
    // that change the options would be equal anyway and the test would show nothing.
    ModalDriver driver({[&cancelled] {
        if (!cancelled.IsModal())
            return false;
        cancelled.GetModeButton(0)->SetValue(true);
        ClickLater(&cancelled, wxID_CANCEL);
        return true;
    }});
    EXPECT_EQ(wxID_CANCEL, cancelled.ShowModal());
    EXPECT_EQ(options, cancelled.GetOptions());
}

// The numbers returned are tool ids in registry order, with 0 for a break between groups. A
// separator counts only after enough tools: the one after tools 1 and 2 gives no break, the one
// after 5 does.
TEST(PaletteRibbon, PanelsTakeTheirToolsInRegistryOrderAndGroupOnlyLongRuns)
{
    ArtBitmapSet bitmaps(wxT("wxART_NEW"), ArtBitmapEntry::KindArtProvider, 16, 24);
    wxToolBarCustomisationInfo registry(wxT("Text Section"));
    // A separator before the first tool must not put a break at the start of the panel.
    registry.AddSeparator();
    for (int id : {1, 2})
        registry.AddTool(id, wxString::Format(wxT("t%d"), id), wxT("tool"), bitmaps);
    registry.AddSeparator(); // after two tools: no break
    // Here 99 is in the registry but not among the admitted ids, so it is passed over without
    // disturbing its neighbours.
    for (int id : {3, 4, 99, 5})
        registry.AddTool(id, wxString::Format(wxT("t%d"), id), wxT("tool"), bitmaps);
    registry.AddSeparator(); // after five tools: a break before the next admitted tool
    registry.AddTool(6, wxT("t6"), wxT("tool"), ArtBitmapSet());
    registry.AddTool(7, wxT("t7"), wxT("tool"), bitmaps);
    const std::vector<int> shown = RibbonPanelTools(registry, {1, 2, 3, 4, 5, 6, 7}, wxSize(16, 16));
    // 99 is not admitted; 6 has no picture of the size and is left out, though it ends the group.
    EXPECT_EQ((std::vector<int>{1, 2, 3, 4, 5, 0, 7}), shown);

    // A run longer than a palette's width is broken after its eighth tool.
    wxToolBarCustomisationInfo longRun(wxT("Text Section"));
    std::vector<int> ids;
    for (int id = 1; id <= 10; ++id) {
        longRun.AddTool(id, wxString::Format(wxT("t%d"), id), wxT("tool"), bitmaps);
        ids.push_back(id);
    }
    // Ten tools without a separator give 1 to 8, then a 0, then 9 and 10.
    EXPECT_EQ((std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 0, 9, 10}), RibbonPanelTools(longRun, ids, wxSize(16, 16)));
}

// Checks the colours once on the provider and again on its clone, because a colour held outside
// the base class would be lost if the clone did not copy it.
TEST(PaletteRibbon, TheDarkLookGivesToolGroupsALightBackgroundThatACloneKeeps)
{
    QuobeRibbonArtProvider art;
    // Set before the dark look is applied, since the page background is taken from the tab bar's
    // background at that moment.
    art.SetColour(wxRIBBON_ART_TAB_CTRL_BACKGROUND_COLOUR, wxColour(30, 30, 30));
    art.SetDarkColours();
    EXPECT_EQ(wxColour(0xEB, 0xEB, 0xEB), art.GetToolGroupColour());
    EXPECT_EQ(wxColour(30, 30, 30), art.GetColour(wxRIBBON_ART_PAGE_BACKGROUND_COLOUR));
    EXPECT_EQ(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT), art.GetColour(wxRIBBON_ART_TAB_LABEL_COLOUR));
    std::unique_ptr<wxRibbonArtProvider> clone(art.Clone());
    // The clone comes back as the base type; the cast succeeds only if it is still the derived
    // provider, the one that has a tool group colour.
    auto* copy = dynamic_cast<QuobeRibbonArtProvider*>(clone.get());
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ(wxColour(0xEB, 0xEB, 0xEB), copy->GetToolGroupColour());
    EXPECT_EQ(wxColour(30, 30, 30), copy->GetColour(wxRIBBON_ART_PAGE_BACKGROUND_COLOUR));
}

} // namespace
} // namespace quobe::test
