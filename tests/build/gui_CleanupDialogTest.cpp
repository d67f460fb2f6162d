// The clean-up dialog and its list: ticks that switch the table's operations, the options of the
// selected operation in the property editor, the search over titles, the summary line under a
// switched-on operation, and the checks before the run.
#include "build/cleanup/CleanupOptions.h"
#include "build/cleanup/qbAdvancedDocumentCleanupDialog.h"
#include "build/cleanup/qbDocumentCleanupListBox.h"
#include "foundation/DisplayScaling.h"
#include "framework/tsProjectManager.h"
#include "richtextutils/wxPropertyEditorCtrl.h"

#include <gtest/gtest.h>

#include <wx/filesys.h>
#include <wx/richtext/richtextstyles.h>
#include <wx/textctrl.h>

#include <memory>
#include <vector>

namespace {

// A function-local static, because Record is a plain function with no object to write to. The list
// outlives each test, so the fixture's constructor empties it.
std::vector<wxString>& Messages()
{
    static std::vector<wxString> messages;
    return messages;
}

// What Record answers to every message. The fixture sets it back to wxYES before each test; a test
// that lets the dialog reach its confirm question sets wxNO first.
int g_answer = wxYES;

// Stands in for the message box, which would wait for a click. Caption and text are joined as
// "caption: text", so one string comparison can check both.
int Record(const wxString& message, const wxString& caption, long, wxWindow*)
{
    Messages().push_back(caption + ": " + message);
    return g_answer;
}

// A row's HTML, as the list draws it.
struct Rows : qbDocumentCleanupListBox
{
    static wxString Of(const qbDocumentCleanupListBox* list, size_t n)
    {
        // The member is named through Rows because C++ lets a derived class form a pointer to a
        // protected member only through itself. The pointer's type still belongs to the class that
        // declares the method, so it can be applied to a list that is not a Rows.
        const auto item = &Rows::OnGetItem;
        return (list->*item)(n);
    }
};

bool PictureExists(const wxString& name)
{
    // The lookup goes through wx's virtual file system, as an HTML row's image link does. OpenFile
    // hands over a new object that the caller must delete, or null when nothing is stored under
    // the name.
    wxFileSystem files;
    std::unique_ptr<wxFSFile> file(files.OpenFile("memory:" + name));
    return file != nullptr;
}

// Gives each test a fresh global option table, an empty message list and a small style sheet.
// Ticks and option texts live in the table, not in the dialog, so without the rebuild one test's
// settings would show up in the next.
class CleanupDialogTest : public ::testing::Test
{
protected:
    CleanupDialogTest()
    {
        CleanupOptionTable().clear();
        CreateCleanupOptionDefinitions();
        Messages().clear();
        g_answer = wxYES;
        tsProjectManager::SetMessageFunction(&Record);
        auto* normal = new wxRichTextParagraphStyleDefinition("Normal");
        // The sheet owns the definitions added to it and deletes them with itself, so the fixture
        // never does.
        m_sheet.AddParagraphStyle(normal);
        m_sheet.AddParagraphStyle(new wxRichTextParagraphStyleDefinition("Body Text First Indent"));
        m_sheet.AddCharacterStyle(new wxRichTextCharacterStyleDefinition("Emphasis"));
    }
    ~CleanupDialogTest() override
    {
        // Null unless Open ran. A top-level wx window is ended with Destroy instead of delete, so
        // that events still queued for it do not reach a dead object.
        if (m_dialog)
            m_dialog->Destroy();
        tsProjectManager::SetMessageFunction(nullptr);
        CleanupOptionTable().clear();
    }

    // Must run before Press or any use of m_dialog. The yield lets the events of showing, sizing
    // and focusing be handled, so that the checks see the settled dialog.
    qbAdvancedDocumentCleanupDialog* Open(bool advancedUndo = false)
    {
        // The caption passed here differs from the title the first test expects, "Formatting
        // Cleanup": the dialog is to set its own.
        m_dialog = new qbAdvancedDocumentCleanupDialog(nullptr, 10000, "Document Cleanup", &m_sheet, advancedUndo);
        m_dialog->Show();
        wxYield();
        return m_dialog;
    }

    // The position in the table serves as the row number in the list, as the list has one row per
    // operation. A title that is not found gives -1, which SelectOption ignores, so a wrong title
    // would leave the old selection in place without an error.
    static int Row(const char* title)
    {
        for (size_t i = 0; i < CleanupOptionTable().size(); ++i)
            if (CleanupOptionTable()[i].GetTitle() == title)
                return static_cast<int>(i);
        return -1;
    }

    // A press of the left button in the list at x, in the middle of the row.
    void Press(int row, int x)
    {
        qbDocumentCleanupListBox* list = m_dialog->GetList();
        // A row that is scrolled out of view has an empty rectangle, so the caller has to bring
        // the row into view before pressing.
        const wxRect rect = list->GetItemRect(row);
        wxMouseEvent press(wxEVT_LEFT_DOWN);
        press.SetEventObject(list);
        press.SetPosition(wxPoint(x, rect.y + rect.height / 2));
        press.m_x = x;
        press.m_y = rect.y + rect.height / 2;
        // ProcessEvent runs the handlers before it returns, so the tick and the selection can be
        // checked right after Press without a yield.
        list->GetEventHandler()->ProcessEvent(press);
        wxMouseEvent release(wxEVT_LEFT_UP);
        release.SetEventObject(list);
        release.m_x = press.m_x;
        release.m_y = press.m_y;
        list->GetEventHandler()->ProcessEvent(release);
    }

    // The dialog receives this sheet's address, so it lives in the fixture and not in Open.
    wxRichTextStyleSheet m_sheet;
    qbAdvancedDocumentCleanupDialog* m_dialog = nullptr;
};

TEST_F(CleanupDialogTest, TheDialogIsCalledAfterWhatItDoesAndListsEveryOperation)
{
    Open();
    EXPECT_EQ("Formatting Cleanup", m_dialog->GetTitle());
    EXPECT_EQ(CleanupOptionTable().size(), m_dialog->GetList()->GetItemCount());
    // Same address, not equal content: the list reads the global table itself. That is why other
    // tests can switch an operation through the table and find the change in the row's HTML.
    EXPECT_EQ(&CleanupOptionTable(), m_dialog->GetList()->GetOptionTable());
    EXPECT_EQ("htmlListBox", m_dialog->GetList()->GetName());
    EXPECT_FALSE(m_dialog->GetPropertyEditor()->IsShown()) << "nothing is selected yet";
    EXPECT_EQ(m_dialog->GetSearchCtrl(), wxWindow::FindFocus());
    // The style sheet's names fill the choices, and an empty tab style takes the indented one.
    EXPECT_EQ("Body Text First Indent", GetCleanupOptionString(qbCleanup::ReplaceTabs, qbCleanup::ParagraphStyle));
    const tlProperty* find = FindCleanupOptionProperty(qbCleanup::ReplaceCharacterStyle, qbCleanup::FindStyle);
    ASSERT_NE(nullptr, find);
    // Exactly one entry, so the sheet's two paragraph styles must not turn up among the character
    // styles.
    EXPECT_EQ(wxArrayString(1, "Emphasis"), find->GetChoices());
}

TEST_F(CleanupDialogTest, OnlyAPressInTheTickColumnSwitchesAnOperationAndEveryPressSelects)
{
    Open();
    const int row = Row(qbCleanup::RemoveEmptyParagraphs);
    ASSERT_GE(row, 0);
    // Press takes its position from the row's rectangle, so the row is selected and the events are
    // let through first.
    m_dialog->SelectOption(row);
    wxYield();
    struct Case
    {
        int x;
        // The state after the press. The cases build on each other and cannot be reordered: off
        // stays off at 30, goes on at 10, off again at 10, and on at the column's last pixel,
        // which is 24 at a scale of 1.
        bool enabled;
    };
    // 30 lies past the column at any scale up to 1.2; 10 inside it.
    for (const Case& c : {Case{30, false}, Case{10, true}, Case{10, false}, Case{ScaleForDPI(25) - 1, true}}) {
        Press(row, c.x);
        EXPECT_EQ(c.enabled, CleanupOptionTable()[row].IsEnabled()) << c.x;
        // Also holds for the press at 30, which selects the row without touching its tick.
        EXPECT_EQ(row, m_dialog->GetList()->GetSelection()) << c.x;
        EXPECT_EQ(c.enabled, Rows::Of(m_dialog->GetList(), row).Contains("memory:cleanupsymbols_checked.png"))
            << c.x;
    }
}

TEST_F(CleanupDialogTest, TheOptionsEditorShowsOnlyForOperationsWithOptions)
{
    Open();
    const wxPropertyEditorCtrl* editor = m_dialog->GetPropertyEditor();
    m_dialog->SelectOption(Row(qbCleanup::SplitLargeTables));
    EXPECT_TRUE(editor->IsShown());
    // The editor holds the address of the operation's own data, so what is edited there is the
    // table's data and not a copy.
    EXPECT_EQ(&FindCleanupOption(qbCleanup::SplitLargeTables)->GetData(), editor->GetData());
    EXPECT_EQ(FindCleanupOption(qbCleanup::SplitLargeTables)->GetHelpText(), m_dialog->GetDescription()->GetValue());
    m_dialog->SelectOption(Row(qbCleanup::RemoveEmptyParagraphs));
    EXPECT_FALSE(editor->IsShown());
    EXPECT_EQ(nullptr, editor->GetData());
    // Measured when the editor is already hidden. Going from one operation without options to
    // another must not lay the dialog out again.
    const wxSize size = m_dialog->GetList()->GetSize();
    m_dialog->SelectOption(Row(qbCleanup::RemoveAllComments));
    EXPECT_FALSE(editor->IsShown());
    EXPECT_EQ(size, m_dialog->GetList()->GetSize()) << "a second operation without options changes nothing";
    m_dialog->SelectOption(Row(qbCleanup::ApplyTableTemplate));
    EXPECT_TRUE(editor->IsShown());
    // Rows outside the table are ignored.
    m_dialog->SelectOption(-1);
    // The table's size is the first row past the end. Together with -1 this covers both sides of
    // the valid range, and the selection must stay where it was.
    m_dialog->SelectOption(static_cast<int>(CleanupOptionTable().size()));
    EXPECT_EQ(Row(qbCleanup::ApplyTableTemplate), m_dialog->GetList()->GetSelection());
}

TEST_F(CleanupDialogTest, ASwitchedOnOperationShowsItsOptionsInGreyUnderItsTitle)
{
    Open();
    const int row = Row(qbCleanup::ReplaceCharacterStyle);
    // The ampersand shows whether the text is escaped for HTML: "A&B" has to reach the row as
    // "A&amp;B". The option is filled before the operation is switched on, so the missing summary
    // in the next check can only come from the tick.
    SetCleanupOptionString(qbCleanup::ReplaceCharacterStyle, qbCleanup::FindStyle, "A&B");
    EXPECT_FALSE(Rows::Of(m_dialog->GetList(), row).Contains("Find style")) << "switched off: no summary";
    EnableCleanupOperation(qbCleanup::ReplaceCharacterStyle, true);
    const wxString html = Rows::Of(m_dialog->GetList(), row);
    EXPECT_TRUE(html.Contains("<font size=-1 color=\"#606060\">Find style: A&amp;B</font>")) << html;

    // Yes/no and text options appear, whole numbers never; empty texts are left out.
    struct Case
    {
        const char* title;
        const char* summary;
    };
    // RemoveFontNames shows how several options are joined, with "; " between them.
    // SplitLargeTables has options and still gives nothing, and ReplaceParagraphStyle has only
    // empty texts. The style of ReplaceTabs was filled in from the sheet when the dialog opened.
    const Case cases[] = {
        {qbCleanup::RemoveFontNames,
         "Also for non-automatic styles: no; Only remove if the appearance will not be affected: yes"},
        {qbCleanup::SplitLargeTables, ""},
        {qbCleanup::ReplaceParagraphStyle, ""},
        {qbCleanup::ReplaceTabs, "Paragraph style: Body Text First Indent"},
    };
    // None of these operations is switched on here, yet GetSummary returns its text. The tick
    // counts only when the list builds the row.
    for (const Case& c : cases)
        EXPECT_EQ(wxString(c.summary), FindCleanupOption(c.title)->GetSummary()) << c.title;
}

TEST_F(CleanupDialogTest, TypingStepsThroughTheTitlesThatHoldTheText)
{
    Open();
    // ChangeValue sends no text event, so the search does not start by itself and is called by
    // hand.
    m_dialog->GetSearchCtrl()->ChangeValue("table");
    m_dialog->GetSearchHelper().Search();
    const std::vector<int> expected = {Row(qbCleanup::CleanUpTables), Row(qbCleanup::SplitLargeTables),
                                       Row(qbCleanup::ApplyTableTemplate)};
    EXPECT_EQ(expected[0], m_dialog->GetList()->GetSelection());
    EXPECT_FALSE(m_dialog->GetSearchHelper().CanGoBack());
    // The search has already selected match 0. Three wrapping steps then lead to matches 1 and 2
    // and back to 0, from where the two plain steps below end on the last match.
    for (int step : {1, 2, 0}) {
        m_dialog->GetSearchHelper().NextWrapping();
        EXPECT_EQ(expected[step], m_dialog->GetList()->GetSelection()) << step;
    }
    m_dialog->GetSearchHelper().Next();
    m_dialog->GetSearchHelper().Next();
    EXPECT_FALSE(m_dialog->GetSearchHelper().CanGoForward()) << "on the last match";
    // An empty text matches nothing rather than every title, so there is no step in either
    // direction.
    m_dialog->GetSearchCtrl()->ChangeValue("");
    m_dialog->GetSearchHelper().Search();
    EXPECT_FALSE(m_dialog->GetSearchHelper().CanGoBack());
    EXPECT_FALSE(m_dialog->GetSearchHelper().CanGoForward());
}

TEST_F(CleanupDialogTest, OKAsksOnlyWhenSomethingRunsAndRefusesMissingOptions)
{
    Open();
    wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
    ok.SetEventObject(m_dialog);
    // Nothing switched on: no question.
    m_dialog->GetEventHandler()->ProcessEvent(ok);
    EXPECT_TRUE(Messages().empty());

    // Both styles of this operation are still empty. The single message that follows is the
    // refusal, which shows that the confirm question is not asked after it.
    EnableCleanupOperation(qbCleanup::ReplaceParagraphStyle, true);
    m_dialog->GetEventHandler()->ProcessEvent(ok);
    ASSERT_EQ(1u, Messages().size());
    EXPECT_TRUE(Messages()[0].EndsWith("Please complete the fields for the option 'Replace paragraph style'."))
        << Messages()[0];
    SetCleanupOptionString(qbCleanup::ReplaceParagraphStyle, qbCleanup::FindStyle, "Normal");
    SetCleanupOptionString(qbCleanup::ReplaceParagraphStyle, qbCleanup::ReplaceStyle, "Body Text First Indent");
    g_answer = wxNO;
    m_dialog->GetEventHandler()->ProcessEvent(ok);
    // The list was not emptied in between: one entry is the earlier refusal, the other the
    // question.
    ASSERT_EQ(2u, Messages().size());
    EXPECT_EQ("Confirm Cleanup: Are you sure you want to clean up the book?\nYou cannot undo this operation.",
              Messages()[1]);
}

TEST_F(CleanupDialogTest, WithAdvancedUndoTheNoteIsHiddenAndTheQuestionHasOneLine)
{
    Open(true);
    // The note is found by the start of its label among the dialog's direct children.
    bool noteShown = false;
    for (wxWindow* child : m_dialog->GetChildren())
        if (child->GetLabel().StartsWith("Note that this operation cannot be undone"))
            noteShown = child->IsShown();
    EXPECT_FALSE(noteShown);
    EnableCleanupOperation(qbCleanup::RemoveEmptyParagraphs, true);
    g_answer = wxNO;
    wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
    m_dialog->GetEventHandler()->ProcessEvent(ok);
    ASSERT_EQ(1u, Messages().size());
    EXPECT_EQ("Confirm Cleanup: Are you sure you want to clean up the book?", Messages()[0]);
}

// Checks the validation alone, on a dialog object that gets no parent, sheet or table passed in.
// There is no fixture here, so the test builds the global table itself and empties it at the end.
TEST(CleanupOptionValidation, TheLastOperationMissingAnOptionIsNamed)
{
    CleanupOptionTable().clear();
    CreateCleanupOptionDefinitions();
    struct Case
    {
        std::vector<const char*> enabled;
        std::vector<std::pair<const char*, const char*>> filled; // operation, option
        // Null means the options are complete: validation succeeds and the message stays empty.
        const char* named;
    };
    // With no style sheet to supply a default, ReplaceTabs lacks its paragraph style here, unlike
    // in the dialog. Where ReplaceTabs and RemoveParagraphsByStyle both lack an option, only the
    // second is named.
    const Case cases[] = {
        {{}, {}, nullptr},
        {{qbCleanup::RemoveEmptyParagraphs}, {}, nullptr},
        {{qbCleanup::ReplaceTabs}, {}, qbCleanup::ReplaceTabs},
        {{qbCleanup::ReplaceTabs}, {{qbCleanup::ReplaceTabs, qbCleanup::ParagraphStyle}}, nullptr},
        // One substitution list is enough.
        {{qbCleanup::SubstituteMissingStyles}, {}, qbCleanup::SubstituteMissingStyles},
        {{qbCleanup::SubstituteMissingStyles}, {{qbCleanup::SubstituteMissingStyles, qbCleanup::CharacterStyles}}, nullptr},
        // Both styles are needed to replace one.
        {{qbCleanup::ReplaceBoxStyle}, {{qbCleanup::ReplaceBoxStyle, qbCleanup::FindStyle}}, qbCleanup::ReplaceBoxStyle},
        {{qbCleanup::ReplaceTabs, qbCleanup::RemoveParagraphsByStyle}, {}, qbCleanup::RemoveParagraphsByStyle},
        {{qbCleanup::ApplyTableTemplate}, {}, qbCleanup::ApplyTableTemplate},
    };
    for (const Case& c : cases) {
        // Clears the ticks and texts of the case before, which would otherwise count in this one.
        ResetCleanupOptions();
        for (const char* title : c.enabled)
            EnableCleanupOperation(title, true);
        // The value "x" names no real style. Validation asks only whether an option is filled, not
        // whether the style exists.
        for (const auto& [title, option] : c.filled)
            SetCleanupOptionString(title, option, "x");
        wxString message;
        EXPECT_EQ(c.named == nullptr, qbDocumentCleanupDialog().ValidateOptions(message)) << c.enabled.size();
        EXPECT_EQ(c.named ? wxString::Format("Please complete the fields for the option '%s'.", c.named)
                          : wxString(),
                  message);
    }
    CleanupOptionTable().clear();
}

// The two pictures are shared by all lists through the memory file system, so they must last as
// long as any list does.
TEST(CleanupListPictures, TheFirstListMakesThemAndTheLastRemovesThem)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Lists");
    auto* first = new qbDocumentCleanupListBox(frame, wxID_ANY);
    EXPECT_TRUE(PictureExists("cleanupsymbols_checked.png"));
    EXPECT_TRUE(PictureExists("cleanupsymbols_unchecked.png"));
    auto* second = new qbDocumentCleanupListBox(frame, wxID_ANY);
    // Without a table a list has no rows and ignores presses.
    EXPECT_EQ(nullptr, second->GetOption(0));
    second->RefreshOptions();
    EXPECT_EQ(0u, second->GetItemCount());
    // Destroying a child window deletes it at once, unlike a top-level window, so the next line
    // already sees the effect.
    first->Destroy();
    EXPECT_TRUE(PictureExists("cleanupsymbols_checked.png")) << "still used by the second";
    second->Destroy();
    EXPECT_FALSE(PictureExists("cleanupsymbols_checked.png"));
    EXPECT_FALSE(PictureExists("cleanupsymbols_unchecked.png"));
    frame->Destroy();
}

} // namespace
