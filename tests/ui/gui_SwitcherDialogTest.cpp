// The window switcher: how its items fall into columns, how the keys and the mouse move through
// them, which item stands for a window, and how the pop-up ends.
#include "ui/wxSwitcherDialog.h"

#include "support/GuiTestSupport.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/html/htmlwin.h>
#include <wx/panel.h>

namespace {

// A list control in a frame, laid out, with the items given.
class SwitcherListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, wxT("Switcher"), wxDefaultPosition, wxSize(900, 700));
        m_list = new wxMultiColumnListCtrl(m_frame, wxID_ANY, wxDefaultPosition, wxSize(880, 680));
    }
    void TearDown() override { m_frame->Destroy(); }

    void Lay()
    {
        m_list->CalculateLayout();
        m_list->SetSize(m_list->GetBestSize());
    }
    int Selection() { return m_list->GetItems().GetSelection(); }
    wxSwitcherItems& Items() { return m_list->GetItems(); }

    wxFrame* m_frame = nullptr;
    wxMultiColumnListCtrl* m_list = nullptr;
};

TEST_F(SwitcherListTest, ItemsFillColumnsOfTheRowCountAndHeadingsStartNewOnes)
{
    // With 10 rows a column of plain items holds 11 before the next begins.
    for (int i = 0; i < 12; ++i)
        Items().AddItem(wxString::Format(wxT("Item %d"), i), wxString::Format(wxT("item%d"), i));
    Lay();
    EXPECT_EQ(2, Items().GetColumnCount());
    EXPECT_EQ(0, Items().GetItem(10).GetColPos());
    EXPECT_EQ(10, Items().GetItem(10).GetRowPos());
    EXPECT_EQ(1, Items().GetItem(11).GetColPos());
    EXPECT_EQ(0, Items().GetItem(11).GetRowPos());

    // A heading that asks for a new column starts it, and is not moved a second time.
    Items().Clear();
    Items().AddGroup(wxT("Tools"), wxT("tools"));
    Items().AddItem(wxT("Log"), wxT("log"));
    Items().AddGroup(wxT("Tabs"), wxT("tabs")).SetBreakColumn(true);
    Items().AddItem(wxT("Chapter One"), wxT("one"));
    Lay();
    EXPECT_EQ(2, Items().GetColumnCount());
    EXPECT_EQ(1, Items().GetItem(2).GetColPos());
    EXPECT_EQ(0, Items().GetItem(2).GetRowPos());
    EXPECT_EQ(1, Items().GetItem(3).GetRowPos());

    // Even a list of one row per column ends.
    Items().SetRowCount(0);
    Lay();
    EXPECT_GE(Items().GetColumnCount(), 2);
}

TEST_F(SwitcherListTest, KeysWalkTheItemsPassingHeadingsAndWrapping)
{
    Items().AddGroup(wxT("Tools"), wxT("tools"));
    Items().AddItem(wxT("Projects"), wxT("Projects"));
    Items().AddItem(wxT("Log"), wxT("log"));
    Items().AddGroup(wxT("Tabs"), wxT("tabs"));
    Items().AddItem(wxT("One"), wxT("one"));
    Lay();
    Items().SetSelection(1);
    int selectionEvents = 0;
    m_list->Bind(wxEVT_LISTBOX, [&](wxCommandEvent& event) {
        EXPECT_EQ(Selection(), event.GetInt());
        ++selectionEvents;
    });

    const struct
    {
        int key;
        bool shift;
        int expected;
    } steps[] = {{WXK_TAB, false, 2},  {WXK_TAB, false, 4}, {WXK_TAB, false, 1},
                 {WXK_TAB, true, 4},   {WXK_UP, false, 2},  {WXK_DOWN, false, 4},
                 {WXK_HOME, false, 1}, {WXK_END, false, 4}, {WXK_NUMPAD_UP, false, 2}};
    for (const auto& step : steps) {
        EXPECT_TRUE(m_list->HandleKey(step.key, step.shift));
        EXPECT_EQ(step.expected, Selection()) << step.key;
    }
    EXPECT_EQ(9, selectionEvents);
    EXPECT_FALSE(m_list->HandleKey('A', false));

    // With only headings, a full turn finds nothing to choose and stops.
    Items().Clear();
    Items().AddGroup(wxT("Tools"), wxT("tools"));
    Items().AddGroup(wxT("Tabs"), wxT("tabs"));
    Lay();
    Items().SetSelection(0);
    EXPECT_TRUE(m_list->HandleKey(WXK_TAB, false));
    EXPECT_TRUE(Items().GetItem(Selection()).GetIsGroup());
}

TEST_F(SwitcherListTest, LeftAndRightGoToTheNeighbouringColumnAndWrap)
{
    for (int i = 0; i < 11; ++i)
        Items().AddItem(wxString::Format(wxT("A%d"), i), wxString::Format(wxT("a%d"), i));
    for (int i = 0; i < 3; ++i)
        Items().AddItem(wxString::Format(wxT("B%d"), i), wxString::Format(wxT("b%d"), i));
    Lay();
    ASSERT_EQ(2, Items().GetColumnCount());
    // From row 8 of the first column: the second column is shorter, so its last item.
    Items().SetSelection(8);
    m_list->HandleKey(WXK_RIGHT, false);
    EXPECT_EQ(13, Selection());
    // Right from the last column goes to the first, at the same row.
    m_list->HandleKey(WXK_RIGHT, false);
    EXPECT_EQ(2, Selection());
    // Left from the first column goes to the last.
    Items().SetSelection(1);
    m_list->HandleKey(WXK_LEFT, false);
    EXPECT_EQ(12, Selection());
}

TEST_F(SwitcherListTest, AScrollingGroupScrollsOneItemAtATime)
{
    wxSwitcherItem& group = Items().AddGroup(wxT("Tabs"), wxT("tabs"));
    group.SetScrollingGroup(true);
    for (int i = 0; i < 30; ++i)
        Items().AddItem(wxString::Format(wxT("Tab %d"), i), wxString::Format(wxT("tab%d"), i));
    Items().SetRowCount(5);
    m_list->CalculateLayout();
    // Too short for all of them: the group keeps its items in one column.
    m_list->SetClientSize(wxSize(400, Items().GetItem(6).GetRect().GetBottom()));
    EXPECT_EQ(1, Items().GetColumnCount());
    Items().SetSelection(5);
    m_list->HandleKey(WXK_DOWN, false);
    EXPECT_EQ(6, Selection());
    m_list->HandleKey(WXK_DOWN, false);
    EXPECT_EQ(7, Selection());
    EXPECT_EQ(1, Items().GetItem(0).GetScrollOffset());
    EXPECT_FALSE(Items().GetItem(1).GetShown());
    EXPECT_EQ(-1, Items().GetItem(1).GetRowPos());
    // Back up past the top brings the first items back.
    for (int i = 0; i < 6; ++i)
        m_list->HandleKey(WXK_UP, false);
    EXPECT_EQ(1, Selection());
    EXPECT_EQ(0, Items().GetItem(0).GetScrollOffset());
    EXPECT_TRUE(Items().GetItem(1).GetShown());
}

TEST_F(SwitcherListTest, ALargePictureIsShrunkOnceAndKept)
{
    wxImage big(64, 64);
    big.SetRGB(wxRect(0, 0, 64, 64), 200, 30, 30);
    Items().AddItem(wxT("Frame"), wxT("frame0"), 0, wxBitmap(big));
    Lay();
    m_frame->Show();
    m_list->Refresh();
    m_list->Update();
    ASSERT_TRUE(quobe::test::WaitFor([&] { return Items().GetItem(0).GetBitmap().GetWidth() < 64; }));
    EXPECT_LE(Items().GetItem(0).GetBitmap().GetWidth(), 32);
}

// The pane answers before the frame holding it; an item also stands for the windows inside it.
TEST(SwitcherItems, FindsItemsByWindowNameAndId)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, wxT("Frame"));
    auto* pane = new wxPanel(frame);
    auto* inner = new wxPanel(pane);
    wxSwitcherItems items;
    items.AddItem(wxT("Main Quobe Window"), wxT("frame0"), 7).SetWindow(frame);
    items.AddItem(wxT("Log"), wxT("log"), 8).SetWindow(pane);
    EXPECT_EQ(1, items.FindItemByWindow(inner));
    EXPECT_EQ(1, items.FindItemByWindow(pane));
    EXPECT_EQ(0, items.FindItemByWindow(frame));
    EXPECT_EQ(-1, items.FindItemByName(wxT("log"), frame));
    EXPECT_EQ(1, items.FindItemByName(wxT("log"), pane));
    EXPECT_EQ(1, items.FindItemByName(wxT("log")));
    EXPECT_EQ(-1, items.FindItemByName(wxT("Log")));
    EXPECT_EQ(0, items.FindItemById(7));
    EXPECT_EQ(-1, items.FindItemById(9));
    items.SelectByName(wxT("log"));
    EXPECT_EQ(1, items.GetSelection());
    items.SelectByName(wxT("missing"));
    EXPECT_EQ(1, items.GetSelection());

    // Copies are deep: changing the copy leaves the original.
    wxSwitcherItems copy(items);
    copy.GetItem(0).SetTitle(wxT("Changed"));
    EXPECT_EQ(wxT("Main Quobe Window"), items.GetItem(0).GetTitle());
    EXPECT_TRUE(copy.GetItem(1) == items.GetItem(1));
    EXPECT_FALSE(copy.GetItem(0) == items.GetItem(0));
    frame->Destroy();
}

TEST(SwitcherDialog, DescriptionShowsTheTitleInBoldAndTheDescriptionAsMarkup)
{
    wxSwitcherItem item;
    item.SetTitle(wxT("<i>Log</i>")).SetDescription(wxT("The messages of <b>builds</b>"));
    EXPECT_EQ(wxT("<body bgcolor=\"#0A0B0C\"><b><i>Log</i></b><p>The messages of <b>builds</b></body>"),
              wxSwitcherDialog::DescriptionPage(item, wxColour(10, 11, 12)));
    item.SetDescription(wxString());
    EXPECT_EQ(wxT("<body bgcolor=\"#FFFFFF\"><b><i>Log</i></b></body>"),
              wxSwitcherDialog::DescriptionPage(item, *wxWHITE));
}

// Run modally, as the frame runs it: Return accepts the item the keys reached, Escape cancels,
// releasing the modifier accepts.
TEST(SwitcherDialog, EndsWithTheChosenItemOrCancelled)
{
    wxSwitcherItems items;
    items.AddGroup(wxT("Tools"), wxT("tools"));
    items.AddItem(wxT("Projects"), wxT("Projects"));
    items.AddItem(wxT("Log"), wxT("log"));
    const struct
    {
        std::vector<int> keys;
        int result;
        int selection;
    } cases[] = {
        {{WXK_TAB, WXK_RETURN}, wxID_OK, 2}, {{WXK_ESCAPE}, wxID_CANCEL, -1}, {{WXK_RETURN}, wxID_OK, 1}};
    for (const auto& each : cases) {
        wxSwitcherDialog dialog(items, nullptr);
        // The heading is passed over at once: the first item is chosen when the pop-up opens.
        EXPECT_EQ(1, dialog.GetSelection());
        EXPECT_NE(nullptr, dialog.GetDescriptionCtrl());
        dialog.CallAfter([&dialog, &each] {
            for (int key : each.keys)
                dialog.GetListCtrl()->HandleKey(key, false);
        });
        EXPECT_EQ(each.result, dialog.ShowModal());
        EXPECT_EQ(each.selection, dialog.GetSelection());
    }

    wxSwitcherDialog dialog(items, nullptr);
    dialog.SetModifierKey(WXK_ALT);
    EXPECT_EQ(WXK_ALT, dialog.GetListCtrl()->GetModifierKey());
    dialog.CallAfter([&dialog] {
        wxKeyEvent shiftUp(wxEVT_KEY_UP);
        shiftUp.m_keyCode = WXK_SHIFT;
        dialog.GetListCtrl()->GetEventHandler()->ProcessEvent(shiftUp);
        EXPECT_TRUE(dialog.IsModal());
        wxKeyEvent altUp(wxEVT_KEY_UP);
        altUp.m_keyCode = WXK_ALT;
        dialog.GetListCtrl()->GetEventHandler()->ProcessEvent(altUp);
    });
    EXPECT_EQ(wxID_OK, dialog.ShowModal());
}

} // namespace
