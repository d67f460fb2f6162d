// The inspector panel over a small document: the lists a handler fills for the document or for all
// documents, the editor moved by a chosen item but not by a search, a selection kept by its key
// across a rebuild, changes collected for the idle rebuild, and the stored three-way scope.
#include "richtextutils/wxRichTextInspectorPalettePanel.h"

#include "ui/wxFixedSearchCtrl.h"

#include <gtest/gtest.h>
#include <wx/evtloop.h>
#include <wx/timer.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/memconf.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/stattext.h>

namespace {

using Panel = wxRichTextInspectorPalettePanel;
using Item = wxRichTextInspectorPaletteItem;

// Lists the paragraphs of the inspected text, each keyed by its text; "all documents" lists two
// fixed titles.
class ParagraphHandler : public wxRichTextInspectorHandler
{
public:
    ParagraphHandler() : wxRichTextInspectorHandler("paragraphs") {}
    bool HandlesView(const wxString& view) const override { return view == "paragraphs"; }
    void GetViews(wxArrayString& names, wxArrayString& titles) const override
    {
        names.push_back("paragraphs");
        titles.push_back("Paragraphs");
    }
    bool AutoSelectFirst(const wxString&) const override { return autoSelect; }
    wxString GetDescription(int documentId) const override { return wxString::Format("document %d", documentId); }
    int GetHelpTopic(const wxString&) const override { return 77; }
    // Appends an item for each top-level paragraph to the list as it is handed in. Unlike
    // FillAllDocuments it does not clear the list first, so a caller must pass an empty one or the
    // rows would pile up. The range stored here is what GoToItem later selects in the editor, and
    // fills counts the calls so that a test can tell a rebuild from a mere change of selection.
    bool FillItems(Panel*, const wxString&, wxRichTextInspectorPaletteList& items, wxRichTextBuffer* buffer, int,
                   int) override
    {
        ++fills;
        for (wxRichTextObjectList::compatibility_iterator node = buffer->GetChildren().GetFirst(); node;
             node = node->GetNext()) {
            auto* paragraph = wxDynamicCast(node->GetData(), wxRichTextParagraph);
            const wxString text = paragraph->GetTextForRange(paragraph->GetRange());
            Item item(text);
            // The key comes from the text and not from the row, so "beta" stays "p.beta" when
            // paragraphs are put in before it. Two paragraphs with the same text would share a
            // key, which is why the texts in these tests differ within a document.
            item.m_key = "p." + text;
            item.m_rangeStart = paragraph->GetRange().GetStart();
            // A paragraph's range takes in its closing position: in "alpha\nbeta\ngamma" the last
            // one covers 11 to 16. SetSelection takes its second argument as an end that is not
            // included, so passing 11 and 16 selects 11 to 15, the word "gamma" alone.
            item.m_rangeEnd = paragraph->GetRange().GetEnd();
            // The markup is made on the item that Add returns, not on the local one it was given.
            MakeItemHtml(*items.Add(item));
        }
        return true;
    }
    bool FillAllDocuments(Panel*, const wxString&, wxRichTextInspectorPaletteList& items, int) override
    {
        ++wholes;
        items.Clear();
        for (const char* title : {"Chapter One", "Chapter Two"})
            MakeItemHtml(*items.Add(Item(title)));
        return true;
    }
    // The edited document is the second title.
    bool RefillDocument(Panel*, const wxString&, wxRichTextInspectorPaletteList& items, int documentId) override
    {
        // The counter is kept apart from wholes, so a test can tell which of the two ways a
        // listing of all documents was brought up to date.
        ++refills;
        wxRichTextInspectorPaletteList fresh;
        MakeItemHtml(*fresh.Add(Item(wxString::Format("Chapter Two, document %d", documentId))));
        // Takes out one item at row 1 and puts the fresh one there, leaving "Chapter One" as it
        // was. This needs the two rows that FillAllDocuments has put in before.
        items.Splice(1, 1, fresh);
        return true;
    }
    // Counts every call, even one without an editor or with an item that has no range. A test can
    // therefore show that a step did not ask for a move at all, rather than that the move had no
    // effect.
    bool GoToItem(const wxString&, wxRichTextInspectorPaletteList&, Item& item, Panel*,
                  wxRichTextCtrl* control) override
    {
        ++moves;
        if (control && item.m_rangeStart >= 0)
            control->SetSelection(item.m_rangeStart, item.m_rangeEnd);
        return true;
    }
    bool ActivateItem(const wxString&, wxRichTextInspectorPaletteList&, Item& item, Panel*, wxRichTextCtrl*) override
    {
        activated = item.m_text;
        return true;
    }
    bool ShowItemMenu(Panel*, const wxString&, int, const wxPoint&) override { return false; }

    bool autoSelect = false;
    int fills = 0;
    int wholes = 0;
    int refills = 0;
    int moves = 0;
    wxString activated;
};

// Builds a frame with an editor on the left and the panel on the right. The panel is not yet tied
// to the editor, so each test calls SetControl itself and then SelectView to fill the list.
class InspectorPanelTest : public testing::Test
{
protected:
    void SetUp() override
    {
        handler = new ParagraphHandler;
        // The handler has to be registered before FillViewChoice below, which takes the views it
        // offers from the registered handlers. The test keeps a plain pointer to read the counters
        // and does not delete it.
        wxRichTextInspectorHandler::AddHandler(handler);
        frame = new wxFrame(nullptr, wxID_ANY, "inspector", wxDefaultPosition, wxSize(600, 500));
        editor = new wxRichTextCtrl(frame, wxID_ANY, wxString(), wxDefaultPosition, wxSize(300, 400));
        editor->SetValue("alpha\nbeta\ngamma");
        panel = new Panel(frame);
        panel->SetSize(300, 0, 300, 500);
        panel->FillViewChoice();
        frame->Show();
    }
    void TearDown() override
    {
        // Destroy only schedules a top-level window for deletion. ProcessPendingEvents below
        // carries the deletion out, so that the frame, with its editor and panel, does not live on
        // into the next test.
        frame->Destroy();
        wxRichTextInspectorHandler::ClearHandlers();
        wxTheApp->ProcessPendingEvents();
    }
    std::vector<wxString> Texts() const
    {
        std::vector<wxString> texts;
        for (const auto& item : panel->GetItems())
            texts.push_back(item->m_text);
        return texts;
    }

    ParagraphHandler* handler = nullptr;
    wxFrame* frame = nullptr;
    wxRichTextCtrl* editor = nullptr;
    Panel* panel = nullptr;
};

TEST_F(InspectorPanelTest, ListsTheDocumentAndAChosenItemMovesTheEditorThere)
{
    EXPECT_EQ("paragraphs", panel->GetCurrentView());
    EXPECT_EQ("Paragraphs", panel->GetViewChoice()->GetStringSelection());
    EXPECT_EQ("Paragraphs", panel->GetViewTitle("paragraphs"));
    // A name that no handler knows comes back as its own title, while SelectView refuses it and
    // returns false.
    EXPECT_EQ("unknown", panel->GetViewTitle("unknown"));
    EXPECT_FALSE(panel->SelectView("unknown"));

    // Without an inspected editor the list stays empty and the handler is not asked.
    ASSERT_TRUE(panel->SelectView("paragraphs"));
    EXPECT_EQ(0, handler->fills);
    EXPECT_TRUE(panel->GetItems().IsEmpty());
    EXPECT_EQ("", panel->GetCountLabel()->GetLabel());

    // The number 12 is the document id, which comes back through the handler's description below.
    // The view is chosen a second time although it is already the current one, and the list is
    // then expected to be filled from the editor.
    panel->SetControl(editor, 12);
    ASSERT_TRUE(panel->SelectView("paragraphs"));
    EXPECT_EQ((std::vector<wxString>{"alpha", "beta", "gamma"}), Texts());
    EXPECT_EQ("3", panel->GetCountLabel()->GetLabel());
    EXPECT_EQ(3u, panel->GetListBox()->GetItemCount());
    EXPECT_EQ("document 12", panel->GetDescription());
    EXPECT_EQ(77, panel->GetHelpTopic());
    // Nothing is selected after filling because autoSelect is false here.
    EXPECT_EQ(nullptr, panel->GetSelectedItem());

    // With true as second argument the handler is asked to go to the item, so moves becomes 1 and
    // the editor selects "gamma".
    panel->SelectItem(2, true);
    EXPECT_EQ(1, handler->moves);
    EXPECT_EQ("gamma", editor->GetStringSelection());
    ASSERT_NE(nullptr, panel->GetSelectedItem());
    panel->ActivateItem();
    EXPECT_EQ("gamma", handler->activated);
    panel->SetActivationEnabled(false);
    // Cleared first, since the text left by the earlier activation would look just like a call
    // that got through.
    handler->activated.clear();
    panel->ActivateItem();
    EXPECT_EQ("", handler->activated);
    // Rows beyond the list are ignored.
    panel->SelectItem(3, false);
    // Three items fill rows 0 to 2, so row 3 is the first one beyond the end.
    EXPECT_EQ(1, handler->moves);

    panel->DetachControl();
    EXPECT_TRUE(panel->GetItems().IsEmpty());
    EXPECT_EQ(nullptr, panel->GetControl());
    EXPECT_EQ("", panel->GetDescription());
}

TEST_F(InspectorPanelTest, ASearchSelectsItsFirstMatchWithoutMovingTheEditorAndStepsThroughTheRest)
{
    panel->SetControl(editor, 1);
    editor->SetValue("alpha\nbeta\ngamma\ndelta");
    ASSERT_TRUE(panel->SelectView("paragraphs"));
    // Case aside, as the items store it.
    panel->GetSearchCtrl()->SetValue("TA");
    panel->ApplySearch();
    // The results are rows of the list: "beta" is row 1 and "delta" row 3. GetCurrentResult is a
    // place within these results and not a row, so 0 stands for row 1 and 1 for row 3.
    EXPECT_EQ((std::vector<int>{1, 3}), panel->GetSearchResults());
    EXPECT_EQ(0, panel->GetCurrentResult());
    EXPECT_EQ(1, panel->GetListBox()->GetSelection());
    EXPECT_EQ(0, handler->moves);

    // Stepping stops at both ends and does not wrap round. At the first result this call does
    // nothing, not even a move of the editor, which is why moves is 1 and not 2 after the
    // NextResult that follows.
    panel->PreviousResult();
    EXPECT_EQ(0, panel->GetCurrentResult());
    panel->NextResult();
    EXPECT_EQ(1, panel->GetCurrentResult());
    EXPECT_EQ(3, panel->GetListBox()->GetSelection());
    EXPECT_EQ(1, handler->moves);
    EXPECT_EQ("delta", editor->GetStringSelection());
    panel->NextResult();
    EXPECT_EQ(1, panel->GetCurrentResult());
    panel->PreviousResult();
    EXPECT_EQ(0, panel->GetCurrentResult());
    EXPECT_EQ("beta", editor->GetStringSelection());

    // Every refresh searches again.
    editor->SetValue("beta\nzeta");
    // The field still holds "TA", which both new paragraphs contain, so the results become rows 0
    // and 1 although rows 1 and 3 matched before.
    panel->RefreshItems(true);
    EXPECT_EQ((std::vector<int>{0, 1}), panel->GetSearchResults());
    panel->GetSearchCtrl()->SetValue("");
    panel->ApplySearch();
    EXPECT_TRUE(panel->GetSearchResults().empty());
    // An empty field means no search: there are no results, and -1 stands for no current one.
    EXPECT_EQ(-1, panel->GetCurrentResult());
}

TEST_F(InspectorPanelTest, KeysInTheListStartASearchAndArrowsInTheSearchFieldMoveTheListAlone)
{
    panel->SetControl(editor, 1);
    ASSERT_TRUE(panel->SelectView("paragraphs"));
    // The event is built by hand and given straight to the list's event handler, so the test does
    // not depend on which window has the keyboard focus.
    wxKeyEvent letter(wxEVT_CHAR);
    letter.m_keyCode = 'g';
    letter.SetEventObject(panel->GetListBox());
    panel->GetListBox()->GetEventHandler()->ProcessEvent(letter);
    EXPECT_EQ("g", panel->GetSearchCtrl()->GetValue());
    // Of the three texts just "gamma" holds a g.
    EXPECT_EQ((std::vector<int>{2}), panel->GetSearchResults());
    EXPECT_EQ(2, panel->GetListBox()->GetSelection());

    // Taken after the letter has been handled, so that the check at the end speaks of the arrows
    // alone.
    const int moves = handler->moves;
    // The rows follow on from one another, starting at row 2 where the search left the list. Up
    // gives 1, then 0, then stays at 0; down gives 1, then 2, then stays at 2, the last of three
    // rows.
    const struct
    {
        int key;
        int row;
    } steps[] = {{WXK_UP, 1}, {WXK_UP, 0}, {WXK_UP, 0}, {WXK_DOWN, 1}, {WXK_DOWN, 2}, {WXK_DOWN, 2}};
    for (const auto& step : steps) {
        wxKeyEvent arrow(wxEVT_KEY_DOWN);
        arrow.m_keyCode = step.key;
        arrow.SetEventObject(panel->GetSearchCtrl());
        panel->GetSearchCtrl()->GetEventHandler()->ProcessEvent(arrow);
        EXPECT_EQ(step.row, panel->GetListBox()->GetSelection());
    }
    EXPECT_EQ(moves, handler->moves);
}

TEST_F(InspectorPanelTest, ARebuildKeepsTheSelectedItemByItsKeyOrElseItsRow)
{
    panel->SetControl(editor, 1);
    ASSERT_TRUE(panel->SelectView("paragraphs"));
    panel->SelectItem(1, false);
    ASSERT_EQ("beta", panel->GetSelectedItem()->m_text);

    // Two paragraphs before it: the same item, two rows further down.
    editor->SetValue("one\ntwo\nalpha\nbeta\ngamma");
    // With false the selection is carried over. The key "p.beta" is looked for in the new list and
    // found at row 3, where it had been at row 1.
    panel->RefreshItems(false);
    ASSERT_NE(nullptr, panel->GetSelectedItem());
    EXPECT_EQ("beta", panel->GetSelectedItem()->m_text);
    EXPECT_EQ(3, panel->GetListBox()->GetSelection());

    // Gone: the same row, lowered to the new last row.
    editor->SetValue("one\ntwo");
    panel->RefreshItems(false);
    // The key is gone and the old row 3 lies beyond a list of two, so the last row, 1, is taken.
    EXPECT_EQ(1, panel->GetListBox()->GetSelection());

    // A full refresh forgets the selection; a view that asks for it selects its first item and
    // moves the editor there.
    handler->autoSelect = true;
    const int moves = handler->moves;
    panel->RefreshItems(true);
    EXPECT_EQ(0, panel->GetListBox()->GetSelection());
    // Exactly one move: unlike a search, the automatic choice of the first item takes the editor
    // along.
    EXPECT_EQ(moves + 1, handler->moves);
    EXPECT_EQ("one", editor->GetStringSelection());
}

TEST_F(InspectorPanelTest, ChangesAreCollectedForTheIdleRebuildUntilTheWholeDocumentIsMarked)
{
    panel->SetControl(editor, 1);
    ASSERT_TRUE(panel->SelectView("paragraphs"));
    // The state is 0 when nothing waits, 2 when single units are waiting in a list and 1 when the
    // whole document has to be gathered again.
    EXPECT_EQ(0, panel->GetRefreshState());
    panel->MarkDirty(3);
    panel->MarkDirty(1);
    panel->MarkDirty(3);
    EXPECT_EQ(2, panel->GetRefreshState());
    // Units stay in the order in which they were first marked, and a repeated one is not added: 3,
    // 1, 3 leaves 3, 1.
    EXPECT_EQ((std::vector<int>{3, 1}), panel->GetPendingUnits());
    // A mark of -1 stands for the whole document. It takes the place of the units collected so
    // far, and a unit marked after it, such as 4 below, adds nothing.
    panel->MarkDirty(-1);
    EXPECT_EQ(1, panel->GetRefreshState());
    EXPECT_TRUE(panel->GetPendingUnits().empty());
    panel->MarkDirty(4);
    EXPECT_EQ(1, panel->GetRefreshState());
    EXPECT_TRUE(panel->GetPendingUnits().empty());

    // While suspended, changes are not recorded.
    panel->RefreshItems(true);
    panel->RefreshItems(false);
    // The part that follows needs a clean start, since a state left over from above would hide
    // whether the suspended mark was recorded.
    ASSERT_EQ(0, panel->GetRefreshState());
    panel->SuspendChanges();
    panel->MarkDirty(-1);
    EXPECT_EQ(0, panel->GetRefreshState());
    panel->ResumeChanges();

    // Asked to refresh now, the shown panel rebuilds at the next idle time.
    editor->SetValue("fresh");
    panel->MarkDirty(-1);
    // Without this the change would be held off for a pause and the single idle event below would
    // not rebuild the list.
    panel->SetRefreshNow(true);
    const int fills = handler->fills;
    wxIdleEvent idle;
    panel->GetEventHandler()->ProcessEvent(idle);
    EXPECT_EQ(fills + 1, handler->fills);
    EXPECT_EQ(0, panel->GetRefreshState());
    EXPECT_EQ((std::vector<wxString>{"fresh"}), Texts());

    // A hidden panel waits.
    panel->Hide();
    panel->MarkDirty(-1);
    panel->SetRefreshNow(true);
    panel->GetEventHandler()->ProcessEvent(idle);
    EXPECT_EQ(fills + 1, handler->fills);
    // The state is still 1, so the change is kept for later and not dropped while the panel is
    // hidden.
    EXPECT_EQ(1, panel->GetRefreshState());
}

// A resting program goes idle only when something wakes it: a change held off for its pause is
// listed when the pause is over, with no input after it.
TEST_F(InspectorPanelTest, AChangeHeldOffIsListedAfterItsPauseWithoutAnyInput)
{
    panel->SetControl(editor, 1);
    ASSERT_TRUE(panel->SelectView("paragraphs"));
    panel->RefreshItems(true);
    editor->SetValue("later");
    panel->MarkDirty(-1);
    const int fills = handler->fills;
    wxIdleEvent idle;
    panel->GetEventHandler()->ProcessEvent(idle);
    // One idle event right after the change must not rebuild yet; otherwise the wait below would
    // prove nothing.
    ASSERT_EQ(fills, handler->fills) << "held off for the pause";

    wxGUIEventLoop loop;
    wxTimer end;
    // The lambda holds the loop by reference, so the loop is declared before the timer and
    // outlives it.
    end.Bind(wxEVT_TIMER, [&loop](wxTimerEvent&) { loop.Exit(); });
    // Bounds the wait: the loop ends after 4.5 seconds whether or not the list was rebuilt. The
    // panel's pause has to be shorter than this for the test to pass.
    end.StartOnce(4500);
    loop.Run();
    // One more fill and no further ones, so the pause ends in a single rebuild.
    EXPECT_EQ(fills + 1, handler->fills);
    EXPECT_EQ(0, panel->GetRefreshState());
    EXPECT_EQ((std::vector<wxString>{"later"}), Texts());
}

TEST_F(InspectorPanelTest, TheThreeWayScopeIsStoredAndAllDocumentsListsThem)
{
    wxMemoryConfig config;
    config.Write("Inspector/AllDocuments", false);
    panel->SetThreeWayScope(true);
    panel->SetConfig(&config);
    panel->SetControl(editor, 1);
    ASSERT_TRUE(panel->SelectView("paragraphs"));

    // Each case starts from the scope the one before it left. Choosing all projects turns on all
    // documents as well, choosing the current document turns both off, and unchecking the current
    // document gives all documents without all projects.
    const struct
    {
        int command;
        bool checked;
        bool allDocuments;
        bool allProjects;
        std::vector<wxString> listed;
    } cases[] = {
        {Panel::ID_SCOPE_ALL_PROJECTS, true, true, true, {"Chapter One", "Chapter Two"}},
        {Panel::ID_SCOPE_CURRENT_DOCUMENT, true, false, false, {"alpha", "beta", "gamma"}},
        {Panel::ID_SCOPE_ALL_DOCUMENTS, true, true, false, {"Chapter One", "Chapter Two"}},
        {Panel::ID_SCOPE_CURRENT_DOCUMENT, false, true, false, {"Chapter One", "Chapter Two"}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.command);
        panel->ApplyScopeCommand(each.command, each.checked);
        // Starts as the opposite of what is expected. Read leaves the variable alone when the key
        // is missing, so a value that was not written fails the check.
        bool stored = !each.allDocuments;
        config.Read("Inspector/AllDocuments", &stored);
        EXPECT_EQ(each.allDocuments, stored);
        stored = !each.allProjects;
        config.Read("Inspector/AllProjects", &stored);
        EXPECT_EQ(each.allProjects, stored);
        EXPECT_EQ(each.listed, Texts());
        EXPECT_EQ(each.allDocuments, panel->IsListingAllDocuments());
    }

    // The stored scope comes back with the configuration.
    Panel second(frame);
    // The last case left all documents on and all projects off, and this panel has been told
    // neither, so both answers come from the configuration.
    second.SetConfig(&config);
    EXPECT_TRUE(second.GetAllDocuments());
    EXPECT_FALSE(second.GetAllProjects());
}

// Typing in the inspected document gathers that document again, not every document; a change marked
// for the whole document, a full refresh or another view gathers everything.
TEST_F(InspectorPanelTest, AfterTypingAListingOfEveryDocumentGathersOnlyTheEditedOne)
{
    panel->SetAllDocuments(true);
    panel->SetControl(editor, 7);
    ASSERT_TRUE(panel->SelectView("paragraphs"));
    ASSERT_EQ(1, handler->wholes);
    // The two counts are running totals, not calls per step. Unit 3 refills the one document (1
    // whole, 1 refill), -1 gathers everything (2, 1), a full refresh does so even for unit 2 (3,
    // 1), and unit 0 refills again (3, 2), since 0 is a unit like any other.
    const struct
    {
        int marked;
        bool full;
        int wholes;
        int refills;
        std::vector<wxString> listed;
    } steps[] = {
        {3, false, 1, 1, {"Chapter One", "Chapter Two, document 7"}},
        {-1, false, 2, 1, {"Chapter One", "Chapter Two"}},
        {2, true, 3, 1, {"Chapter One", "Chapter Two"}},
        {0, false, 3, 2, {"Chapter One", "Chapter Two, document 7"}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.marked);
        panel->MarkDirty(step.marked);
        panel->RefreshItems(step.full);
        EXPECT_EQ(step.wholes, handler->wholes);
        EXPECT_EQ(step.refills, handler->refills);
        EXPECT_EQ(step.listed, Texts());
    }
}

} // namespace
