// The rich-text library's find dialog on its own: what is enabled when, the drop-down histories,
// presets applied and run, the menus, the busy state with its Stop button, and an expression that
// does not compile stopping the hooks.
#include "richtextutils/wxRichTextAdvancedFindDialog.h"

#include "richtextutils/SpecialObjectFixtures.h"
#include "richtextutils/wxRichTextAdvancedFindPresetLists.h"
#include "richtextutils/wxRichTextBufferObjectInfo.h"
#include "richtextutils/wxRichTextCtrlEx.h"
#include "richtextutils/wxRichTextSpecialObject.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"
#include "support/FindPresetTestSource.h"
#include "support/GuiTestSupport.h"
#include "support/ModalDriver.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/richtext/richtextstyles.h>
#include <wx/richtext/richtextsymboldlg.h>
#include <wx/testing.h>

#include <memory>
#include <vector>

namespace {

using Preset = wxRichTextAdvancedFindPreset;

// Records which hook ran with what.
class RecordingFindDialog : public wxRichTextAdvancedFindDialog
{
public:
    // The hooks replace the real searching: the dialog's public calls gather and check the
    // criteria, and a recorded entry proves that they got this far.
    bool DoFind(Preset& criteria) override { return Record("find", criteria); }
    bool DoReplace(Preset& criteria) override { return Record("replace", criteria); }
    bool DoReplaceAll(Preset& criteria) override { return Record("replace all", criteria); }
    bool HasFurtherOptions() const override { return m_furtherOptions; }

    // Adds one entry to each list and reports success, which the dialog's callers then see as the
    // result. The tests clear m_calls alone, so after that the two lists no longer match index by
    // index.
    bool Record(const char* what, const Preset& criteria)
    {
        m_calls.emplace_back(what);
        m_texts.push_back(criteria.GetSearchText());
        return true;
    }

    // Read each time the options menu is built, so changing it affects the next menu and not one
    // already made.
    bool m_furtherOptions = false;
    std::vector<std::string> m_calls;
    std::vector<wxString> m_texts;
};

// Update events normally arrive in idle time; sending them here for the dialog and its children
// brings the enabled states up to date before one is read. An id without a window counts as
// disabled.
bool EnabledAfterUpdate(wxWindow* dialog, int id)
{
    dialog->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    wxWindow* window = dialog->FindWindow(id);
    return window && window->IsEnabled();
}

// Null if the id is missing or belongs to another kind of window; the tests use the result
// directly, so they pass only ids of check boxes.
wxCheckBox* Box(wxWindow* dialog, int id)
{
    return wxDynamicCast(dialog->FindWindow(id), wxCheckBox);
}

// The entries in list order, top first, which is the order the history tests compare.
std::vector<wxString> Entries(wxComboBox* field)
{
    std::vector<wxString> entries;
    for (unsigned int i = 0; i < field->GetCount(); ++i)
        entries.push_back(field->GetString(i));
    return entries;
}

// Reads the top level only, without going into submenus. GetItemLabelText() drops shortcut marks
// and accelerators, so the expected lists hold plain words, with "-" for a separator.
std::vector<wxString> Labels(const wxMenu& menu)
{
    std::vector<wxString> labels;
    for (const wxMenuItem* item : menu.GetMenuItems())
        labels.push_back(item->IsSeparator() ? wxString("-") : item->GetItemLabelText());
    return labels;
}

// Each test gets a new host frame and a new dialog, so criteria and histories start afresh. What
// the dialog class keeps in static members outlives them, and the tests that change it put it back
// themselves.
class AdvancedFindDialogBaseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, "Host");
        m_frame->Show();
        m_dialog = new RecordingFindDialog;
        m_dialog->Create(m_frame, wxID_ANY, "Find and Replace");
        m_dialog->Show();
    }

    void TearDown() override
    {
        m_dialog->Destroy();
        m_frame->Destroy();
        // Both Destroy() calls only schedule the deletion; the yield gives it a chance to run
        // before the next test. The true argument makes a call from within another yield return
        // quietly instead of complaining.
        wxTheApp->Yield(true);
    }

    wxFrame* m_frame = nullptr;
    RecordingFindDialog* m_dialog = nullptr;
};

TEST_F(AdvancedFindDialogBaseTest, FindAndReplaceNeedSomethingToFindAndReplacingNeedsAWritableDialog)
{
    using D = wxRichTextAdvancedFindDialog;
    // The find and replace columns are the expected states of the buttons. Both need something to
    // find, and replace also needs readOnly to be false, as the last row shows: "cat" in a
    // read-only dialog can be found but not replaced.
    struct Case
    {
        const char* typed;
        wxUint32 flags;
        bool readOnly;
        bool find;
        bool replace;
    };
    const Case cases[] = {
        {"", 0, false, false, false},
        {"cat", 0, false, true, true},
        // A style alone is something to find; the typed-text bit alone is not.
        {"", Preset::FindParagraphStyle, false, true, true},
        {"", Preset::FindText, false, false, false},
        {"cat", 0, true, true, false},
    };
    for (const Case& c : cases) {
        m_dialog->SetFindText(c.typed);
        // All three inputs are set anew in each pass, so no row depends on the one before.
        m_dialog->GetCriteria().SetFlags(c.flags);
        m_dialog->SetReadOnly(c.readOnly);
        EXPECT_EQ(c.find, EnabledAfterUpdate(m_dialog, wxID_FIND)) << c.typed << " " << c.flags;
        EXPECT_EQ(c.replace, EnabledAfterUpdate(m_dialog, wxID_REPLACE)) << c.typed << " " << c.flags;
        EXPECT_EQ(c.replace, EnabledAfterUpdate(m_dialog, wxID_REPLACE_ALL)) << c.typed << " " << c.flags;
        // The replacement field and its criteria button follow the read-only state alone; they
        // stay enabled even where there is nothing to find yet.
        EXPECT_EQ(!c.readOnly, EnabledAfterUpdate(m_dialog, D::ID_REPLACE_TEXT));
        EXPECT_EQ(!c.readOnly, EnabledAfterUpdate(m_dialog, D::ID_ADD_REPLACE_CRITERIA));
        EXPECT_TRUE(EnabledAfterUpdate(m_dialog, D::ID_ADD_FIND_CRITERIA));
    }
}

TEST_F(AdvancedFindDialogBaseTest, RegularExpressionsDisableWholeWordsButKeepItsTick)
{
    using D = wxRichTextAdvancedFindDialog;
    Box(m_dialog, D::ID_WHOLE_WORDS)->SetValue(true);
    EXPECT_TRUE(EnabledAfterUpdate(m_dialog, D::ID_WHOLE_WORDS));
    // Whole words is only disabled, not cleared, so the user's choice is still there once regular
    // expressions are switched off again.
    Box(m_dialog, D::ID_REGULAR_EXPRESSIONS)->SetValue(true);
    EXPECT_FALSE(EnabledAfterUpdate(m_dialog, D::ID_WHOLE_WORDS));
    EXPECT_TRUE(Box(m_dialog, D::ID_WHOLE_WORDS)->GetValue());
}

TEST_F(AdvancedFindDialogBaseTest, TheSwitchesAndTextsReachTheHooksAndABadExpressionStopsThem)
{
    using D = wxRichTextAdvancedFindDialog;
    m_dialog->SetFindText("c[a-z]t");
    m_dialog->SetReplaceText("dog");
    // SetValue() on a check box sends no event, so the dialog cannot learn of these ticks from a
    // click handler; it has to read the controls when a run starts.
    Box(m_dialog, D::ID_MATCH_CASE)->SetValue(true);
    Box(m_dialog, D::ID_ACCENTS)->SetValue(true);
    Box(m_dialog, D::ID_REGULAR_EXPRESSIONS)->SetValue(true);
    EXPECT_TRUE(m_dialog->FindNext());
    EXPECT_TRUE(m_dialog->Replace());
    EXPECT_TRUE(m_dialog->ReplaceAll());
    EXPECT_EQ((std::vector<std::string>{"find", "replace", "replace all"}), m_dialog->m_calls);
    const Preset& criteria = m_dialog->GetCriteria();
    EXPECT_EQ("c[a-z]t", criteria.GetSearchText());
    EXPECT_EQ("dog", criteria.GetReplaceText());
    EXPECT_TRUE(criteria.GetMatchCase());
    EXPECT_TRUE(criteria.GetMatchAccents());
    EXPECT_TRUE(criteria.GetMatchRegEx());
    EXPECT_TRUE(criteria.IsReplacingText());

    // Emptied so that the check at the end sees only the calls made with the broken expression.
    m_dialog->m_calls.clear();
    // The group is opened but not closed, so the expression does not compile.
    m_dialog->SetFindText("c(at");
    {
        // wxRegEx logs an error when an expression does not compile, and the default log target
        // could show it in a message box. The block ends the silence right after the three calls.
        wxLogNull quiet;
        EXPECT_FALSE(m_dialog->FindNext());
        EXPECT_FALSE(m_dialog->Replace());
        EXPECT_FALSE(m_dialog->ReplaceAll());
    }
    EXPECT_TRUE(m_dialog->m_calls.empty());
}

TEST_F(AdvancedFindDialogBaseTest, TheDropDownListsFollowTheHistoriesWithoutCaseDoubles)
{
    wxComboBox* field = m_dialog->GetFindTextCtrl();
    // The steps share one dialog and build on each other. After "cat" and "dog" the list is dog,
    // cat; "Cat" then removes "cat" and goes on top, giving Cat, dog.
    const std::vector<std::pair<wxString, std::vector<wxString>>> steps = {
        {"cat", {"cat"}},
        {"dog", {"dog", "cat"}},
        // Another case of an earlier entry takes its place at the top.
        {"Cat", {"Cat", "dog"}},
        // Exactly what the list has already changes nothing.
        {"Cat", {"Cat", "dog"}},
    };
    for (const auto& [typed, expected] : steps) {
        m_dialog->SetFindText(typed);
        m_dialog->FindNext();
        EXPECT_EQ(expected, Entries(field)) << typed;
        // Updating the list must not disturb the text in the field: clearing a combo box empties
        // its text as well, so a rebuild has to put it back.
        EXPECT_EQ(typed, field->GetValue());
    }
    m_dialog->SetReplaceText("mouse");
    // The find text is still "Cat" from the last step, which gives Replace() something to look
    // for.
    m_dialog->Replace();
    EXPECT_EQ((std::vector<wxString>{"mouse"}), Entries(m_dialog->GetReplaceTextCtrl()));
}

TEST_F(AdvancedFindDialogBaseTest, APresetAppliedKeepsTheDialogsOwnQuestionSwitchesAndHistories)
{
    // Both switches are set to the opposite of what the preset carries below, so a preset that
    // overwrote them would show.
    m_dialog->GetCriteria().SetPromptNextDocument(true);
    m_dialog->GetCriteria().SetTakeFindTextFromSelection(false);
    m_dialog->SetFindText("earlier");
    m_dialog->FindNext();

    Preset preset;
    preset.SetName("Doubles");
    preset.SetSearchText("the the");
    preset.SetReplaceText("the");
    preset.SetMatchWholeWord(true);
    preset.SetPromptNextDocument(false);
    preset.SetTakeFindTextFromSelection(true);
    // The search for "earlier" has already recorded a "find", which must not count against the
    // preset.
    m_dialog->m_calls.clear();
    EXPECT_TRUE(m_dialog->ApplyPreset(preset, false));
    EXPECT_TRUE(m_dialog->m_calls.empty()) << "applying alone finds nothing";
    EXPECT_EQ("the the", m_dialog->GetFindText());
    EXPECT_EQ("the", m_dialog->GetReplaceText());
    EXPECT_TRUE(Box(m_dialog, wxRichTextAdvancedFindDialog::ID_WHOLE_WORDS)->GetValue());
    EXPECT_TRUE(m_dialog->GetCriteria().GetPromptNextDocument());
    EXPECT_FALSE(m_dialog->GetCriteria().GetTakeFindTextFromSelection());
    // Applying fills the field but adds nothing to its history; "the the" has not been searched
    // for yet.
    EXPECT_EQ((std::vector<wxString>{"earlier"}), Entries(m_dialog->GetFindTextCtrl()));

    // With true as second argument the preset is applied and then searched for at once.
    EXPECT_TRUE(m_dialog->ApplyPreset(preset, true));
    EXPECT_EQ((std::vector<std::string>{"find"}), m_dialog->m_calls);
    // m_texts still holds "earlier" from the first search, so the last entry is the one to look
    // at.
    EXPECT_EQ("the the", m_dialog->m_texts.back());
}

TEST_F(AdvancedFindDialogBaseTest, ReplaceAllWithAPresetAsksFirstAndSaysWhenTheReplacementIsEmpty)
{
    Preset empty;
    empty.SetSearchText("very");
    Preset filled;
    filled.SetSearchText("very");
    filled.SetReplaceText("most");
    // The answer is the button given to the question, and replaced tells whether the hook may run
    // after it. The same empty replacement is tried with No and with Yes, so only the answer makes
    // the difference.
    struct Case
    {
        const Preset* preset;
        int answer;
        const char* question;
        bool replaced;
    };
    const wxString asked = "Are you sure you want to Replace All with this preset?";
    const Case cases[] = {
        {&empty, wxNO, " You will be replacing with an empty string.", false},
        {&empty, wxYES, " You will be replacing with an empty string.", true},
        {&filled, wxYES, "", true},
    };
    for (const Case& c : cases) {
        m_dialog->m_calls.clear();
        bool result = false;
        // The macro runs the statement while a modal hook answers the message box, so the test
        // does not block. The result is assigned inside, which is why it is declared outside.
        wxTEST_DIALOG(result = m_dialog->ReplaceAllWithPreset(*c.preset),
                      wxExpectModal<wxMessageDialog>(c.answer).Describe(asked + c.question));
        EXPECT_EQ(c.replaced, result);
        EXPECT_EQ(c.replaced ? std::vector<std::string>{"replace all"} : std::vector<std::string>{}, m_dialog->m_calls);
    }
}

TEST_F(AdvancedFindDialogBaseTest, WhileBusyCloseOnlyAsksTheRunToStop)
{
    auto* close = wxDynamicCast(m_dialog->FindWindow(wxID_CANCEL), wxButton);
    ASSERT_NE(nullptr, close);
    EXPECT_FALSE(m_dialog->EndBusy()) << "not busy yet";
    // Busy does not nest: a second BeginBusy() is refused, and the single EndBusy() below ends the
    // state.
    ASSERT_TRUE(m_dialog->BeginBusy());
    EXPECT_FALSE(m_dialog->BeginBusy());
    EXPECT_EQ("Stop", close->GetLabel());
    EXPECT_FALSE(EnabledAfterUpdate(m_dialog, wxID_FIND));
    // The click is sent straight to the button's handler and is dealt with before ProcessEvent()
    // returns, so the stop request can be checked right after it.
    wxCommandEvent click(wxEVT_BUTTON, wxID_CANCEL);
    click.SetEventObject(close);
    close->GetEventHandler()->ProcessEvent(click);
    EXPECT_TRUE(m_dialog->IsStopRequested());
    EXPECT_TRUE(m_dialog->IsShown());
    // Close() returns false when the window refuses to close, so the dialog stays open for the run
    // that is still using it.
    EXPECT_FALSE(m_dialog->Close()) << "the close box too only asks";
    EXPECT_TRUE(m_dialog->IsShown());
    ASSERT_TRUE(m_dialog->EndBusy());
    EXPECT_EQ("Close", close->GetLabel());
    // Ending the busy state also withdraws the request, or the next run would start out already
    // stopped.
    EXPECT_FALSE(m_dialog->IsStopRequested());
}

TEST_F(AdvancedFindDialogBaseTest, TheMenusOfferWhatTheDialogAllows)
{
    EXPECT_FALSE(m_dialog->FindWindow(wxRichTextAdvancedFindDialog::ID_OPTIONS)->IsShown())
        << "the options button waits to be asked for";
    m_dialog->ShowOptionsButton(true);
    EXPECT_TRUE(m_dialog->FindWindow(wxRichTextAdvancedFindDialog::ID_OPTIONS)->IsShown());

    // The caller owns the menu that is returned, as it is not attached to any window.
    std::unique_ptr<wxMenu> options(m_dialog->MakeOptionsMenu());
    EXPECT_EQ((std::vector<wxString>{"Go to Start", "-", "Show Presets", "Manage Presets", "Save to Preset"}),
              Labels(*options));
    // The menu reflects the state at the time it is made, so both changes need a new one: the
    // presets entry turns from "Show" to "Hide", and the further options come last behind a
    // separator of their own.
    m_dialog->m_furtherOptions = true;
    m_dialog->ShowPresets(true);
    options.reset(m_dialog->MakeOptionsMenu());
    EXPECT_EQ((std::vector<wxString>{"Go to Start", "-", "Hide Presets", "Manage Presets", "Save to Preset", "-",
                                     "Further Options..."}),
              Labels(*options));

    EXPECT_EQ(nullptr, m_dialog->MakePresetContextMenu()) << "no source, no menu";
    auto* source = new quobe::test::FindPresetTestSource;
    m_dialog->SetPresetCollectionSource(source);
    std::unique_ptr<wxMenu> context(m_dialog->MakePresetContextMenu());
    ASSERT_TRUE(context);
    EXPECT_EQ((std::vector<wxString>{"Apply", "-", "Find", "Find from Start", "-", "Replace All",
                                     "Replace All from Start", "-", "Show Details", "-", "Manage Presets",
                                     "Save to Preset", "-", "Edit"}),
              Labels(*context));
    EXPECT_FALSE(context->IsEnabled(wxRichTextAdvancedFindDialog::ID_PRESET_APPLY)) << "nothing selected";
    // Read-only takes out the two Replace All entries together with one separator, so that no two
    // separators end up next to each other.
    m_dialog->SetReadOnly(true);
    context.reset(m_dialog->MakePresetContextMenu());
    EXPECT_EQ((std::vector<wxString>{"Apply", "-", "Find", "Find from Start", "-", "Show Details", "-",
                                     "Manage Presets", "Save to Preset", "-", "Edit"}),
              Labels(*context));
}

TEST_F(AdvancedFindDialogBaseTest, MoreShowsTheOptionsAndTheObjectPaneKeepsTheWidthItWasGiven)
{
    auto* more = wxDynamicCast(m_dialog->FindWindow(wxRichTextAdvancedFindDialog::ID_MORE), wxButton);
    ASSERT_NE(nullptr, more);
    EXPECT_FALSE(m_dialog->FindWindow(wxRichTextAdvancedFindDialog::ID_MATCH_CASE)->IsShownOnScreen());
    // Taken while the options are hidden, as the height that the opened dialog must exceed.
    const int closedHeight = m_dialog->GetSize().y;
    m_dialog->Expand(true);
    EXPECT_EQ("Less <<", more->GetLabel());
    EXPECT_TRUE(m_dialog->FindWindow(wxRichTextAdvancedFindDialog::ID_MATCH_CASE)->IsShown());
    EXPECT_GT(m_dialog->GetSize().y, closedHeight);
    m_dialog->Expand(false);
    EXPECT_EQ("More >>", more->GetLabel());

    ASSERT_NE(nullptr, m_dialog->GetObjectEditorCtrl());
    const wxSize before = m_dialog->GetSize();
    m_dialog->ShowObjectEditor(true);
    EXPECT_TRUE(m_dialog->IsObjectEditorShown());
    // Resized while the pane is open, as a user would do, by amounts that make the kept width and
    // the restored height distinguishable from the dialog's own layout.
    m_dialog->SetSize(wxSize(before.x + 120, m_dialog->GetSize().y + 40));
    // Read back instead of using the requested size, since a minimum size or the window manager
    // may have changed it.
    const wxSize opened = m_dialog->GetSize();
    m_dialog->ShowObjectEditor(false);
    EXPECT_FALSE(m_dialog->IsObjectEditorShown());
    EXPECT_EQ(opened.x, m_dialog->GetSize().x) << "the width stays";
    EXPECT_LT(m_dialog->GetSize().y, opened.y) << "the height shrinks to fit";
    // Hiding the pane stores the size the dialog had while it was open; showing it again restores
    // that size.
    EXPECT_EQ(opened, wxRichTextAdvancedFindDialog::GetRememberedSize());
    m_dialog->ShowObjectEditor(true);
    EXPECT_EQ(opened, m_dialog->GetSize()) << "the size it had open comes back";
    m_dialog->ShowObjectEditor(false);
    // The remembered size is static and would otherwise give dialogs in later tests the size set
    // here.
    wxRichTextAdvancedFindDialog::SetRememberedSize(wxSize(-1, -1));
}

} // namespace

namespace {

// A picker that answers at once with a symbol of its own and says what it was given.
class AnsweringCustomizations : public wxRichTextAdvancedFindDialogCustomizations
{
public:
    explicit AnsweringCustomizations(bool hasPicker) : m_hasPicker(hasPicker) {}
    bool HasSymbolPicker() const override { return m_hasPicker; }
    // The symbol parameter carries a value both ways: what the dialog passes in is recorded before
    // it is overwritten with the choice. Returning true means that a symbol was chosen.
    bool ShowSymbolPicker(wxWindow* parent, wxString& symbol, wxString& fontName, const wxString&) override
    {
        m_parents.push_back(parent);
        m_initial.push_back(symbol);
        // Spelled as UTF-8 bytes so that the result does not depend on the encoding of the source
        // file.
        symbol = wxString::FromUTF8("\xC2\xA7");
        fontName = "DejaVu Sans";
        return true;
    }

    bool m_hasPicker;
    std::vector<wxWindow*> m_parents;
    std::vector<wxString> m_initial;
};

} // namespace

TEST_F(AdvancedFindDialogBaseTest, TheSymbolEntriesUseTheProgramsPickerWhenItHasOne)
{
    auto* customizations = new AnsweringCustomizations(true);
    // The customizations are static and apply to the whole class, not just to this dialog, so the
    // test ends by setting them to null.
    wxRichTextAdvancedFindDialog::SetCustomizations(customizations);
    EXPECT_EQ(customizations, wxRichTextAdvancedFindDialog::GetCustomizations());
    // Setting the same object again keeps it.
    wxRichTextAdvancedFindDialog::SetCustomizations(customizations);
    ASSERT_EQ(customizations, wxRichTextAdvancedFindDialog::GetCustomizations());

    // The picker's font is asked about: kept on the search side, refused on the replace side, and
    // a cancelled question takes back the symbol too.
    std::vector<wxString> questions;
    // One answer for each of the three commands below, taken from the front. Adding a command that
    // asks about a font needs another answer here, because front() must not be called on an empty
    // vector.
    std::vector<int> answers = {wxYES, wxNO, wxCANCEL};
    wxRichTextAdvancedFindDialogHelperBase::Answers hooks;
    hooks.askFont = [&](const wxString& question) {
        questions.push_back(question);
        const int answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    };
    // Only the address of the local hooks is passed, so it is taken back with null before they go
    // out of scope.
    wxRichTextAdvancedFindDialogHelperBase::SetAnswers(&hooks);
    m_dialog->SetFindText("a");
    m_dialog->SetReplaceText("b");
    wxRichTextAdvancedFindDialogHelper& helper = m_dialog->GetCriteriaHelper();
    EXPECT_TRUE(helper.DoCommand(wxRichTextAdvancedFindDialogHelperBase::ID_FIND_SYMBOL));
    EXPECT_TRUE(helper.DoCommand(wxRichTextAdvancedFindDialogHelperBase::ID_REPLACE_SYMBOL));
    // The cancelled third command still returns true, as it was handled. The find text ends with
    // one symbol and not two, because the second one was taken back.
    EXPECT_TRUE(helper.DoCommand(wxRichTextAdvancedFindDialogHelperBase::ID_FIND_SYMBOL));
    wxRichTextAdvancedFindDialogHelperBase::SetAnswers(nullptr);
    EXPECT_EQ(wxString::FromUTF8("a\xC2\xA7"), m_dialog->GetFindText());
    EXPECT_EQ(wxString::FromUTF8("b\xC2\xA7"), m_dialog->GetReplaceText());
    ASSERT_EQ(3u, questions.size());
    EXPECT_EQ("Also search for font 'DejaVu Sans'?", questions[0]);
    EXPECT_EQ("Also apply font 'DejaVu Sans'?", questions[1]);
    const Preset& criteria = m_dialog->GetCriteria();
    EXPECT_EQ("DejaVu Sans", criteria.GetSearchCharacterAttributes().GetFontFaceName());
    EXPECT_TRUE(criteria.GetSearchCharacterAttributes().HasFontFaceName());
    // Yes sets both the font and the flag that makes the search use it; on the replace side No
    // must leave both alone, so that only the symbol is inserted.
    EXPECT_NE(0u, criteria.GetFlags() & Preset::FindAllCharacterAttributes);
    EXPECT_FALSE(criteria.GetReplaceCharacterAttributes().HasFontFaceName());
    EXPECT_EQ(0u, criteria.GetFlags() & Preset::ReplaceCharacterAttributes);
    ASSERT_EQ(3u, customizations->m_parents.size());
    EXPECT_EQ(m_dialog, customizations->m_parents[0]);
    // The first command had no earlier symbol to offer, and the picker was opened with an
    // asterisk.
    EXPECT_EQ("*", customizations->m_initial[0]);

    // A customisation without a picker leaves the toolkit's, which is cancelled here.
    auto* without = new AnsweringCustomizations(false);
    wxRichTextAdvancedFindDialog::SetCustomizations(without);
    {
        // The driver has to be in place before DoCommand(), which does not return until the picker
        // is closed. Its step reports false as long as no picker is found and true once it has
        // cancelled one.
        quobe::test::ModalDriver driver({[] {
            auto* picker = quobe::test::FindModalDialog<wxSymbolPickerDialog>();
            if (!picker)
                return false;
            picker->EndModal(wxID_CANCEL);
            return true;
        }});
        helper.DoCommand(wxRichTextAdvancedFindDialogHelperBase::ID_FIND_SYMBOL);
        EXPECT_TRUE(driver.Finished());
    }
    // HasSymbolPicker() returned false, so ShowSymbolPicker() was not called; after the cancel the
    // text is as before.
    EXPECT_TRUE(without->m_parents.empty());
    EXPECT_EQ(wxString::FromUTF8("a\xC2\xA7"), m_dialog->GetFindText());
    wxRichTextAdvancedFindDialog::SetCustomizations(nullptr);
    EXPECT_EQ(nullptr, wxRichTextAdvancedFindDialog::GetCustomizations());
}

TEST_F(AdvancedFindDialogBaseTest, TheObjectEditorIsLoadedFromANoteAndCopiedOut)
{
    wxRichTextSpecialObjectTemplates registry;
    registry.Add(new quobe::test::NoteTemplate(wxT("footnote")));
    wxRichTextBuffer text;
    text.AddParagraph(wxT("Text with a note "));
    auto* paragraph = wxDynamicCast(text.GetChild(0), wxRichTextParagraph);
    ASSERT_NE(nullptr, paragraph);
    // The field is only a carrier here: the note is recognised by the data stored in it, with the
    // template name "footnote", and not by the field's own type name.
    auto* field = new wxRichTextField(wxT("quobe-test-unregistered"), paragraph);
    paragraph->AppendChild(field);
    wxRichTextBufferObjectInfo note;
    note.GetContent().AddParagraph(wxT("the note"));
    wxRichTextSpecialObject special;
    special.SetTemplateName(wxT("footnote"));
    // The content goes through two steps: first from the note into the special object, then with
    // the template name into the field. StoreInObject() therefore has to come last.
    StoreSpecialObjectContent(note, special);
    special.StoreInObject(field, true);

    wxRichTextParagraphLayoutBox out;
    m_dialog->ShowObjectEditor(true);
    ASSERT_NE(nullptr, m_dialog->GetObjectEditorCtrl());
    // Without an object there is nothing to load, and the call reports this even though the pane
    // is open.
    EXPECT_FALSE(m_dialog->LoadObjectEditor(nullptr, nullptr));
    wxRichTextStyleSheet sheet;
    ASSERT_TRUE(m_dialog->LoadObjectEditor(field, &sheet));
    EXPECT_EQ(wxT("the note"), m_dialog->GetObjectEditorCtrl()->GetBuffer().GetText());
    EXPECT_EQ(&sheet, m_dialog->GetObjectEditorCtrl()->GetBuffer().GetStyleSheet());
    ASSERT_TRUE(m_dialog->StoreObjectEditor(out));
    EXPECT_EQ(wxT("the note"), out.GetText());
    // The buffer only points to the style sheet, which is a local of this test and is gone before
    // TearDown() destroys the dialog, so the editor has to let go of it first.
    m_dialog->GetObjectEditorCtrl()->GetBuffer().SetStyleSheet(nullptr);
    m_dialog->ShowObjectEditor(false);
}
