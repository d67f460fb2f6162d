// The entries panel edits a navigation map in place: what the fields show of each entry's target
// and level, what they write back, and how removing and moving keep a sensible selection.
#include "documents/qbTextSectionScrap.h"
#include "project/InMemoryProject.h"
#include "project/ebNavMap.h"
#include "support/GuiTestSupport.h"
#include "tools/qbTableOfContentsEntriesPanel.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>

#include <memory>

namespace {

using Panel = qbTableOfContentsEntriesPanel;

// The fixture holds the map and hands the panel a pointer to it, so a test changes controls or
// calls panel methods and then reads m_map to see what was stored. The frame is not shown and no
// event loop runs, which is why the tests send or force the events they depend on.
class EntriesPanelTest : public quobe::test::InMemoryProjectTest
{
protected:
    EntriesPanelTest()
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, "entries");
        m_panel = new Panel(m_frame);
        m_panel->SetProject(&m_project);
        m_panel->SetNavMap(&m_map);
    }
    // The panel is a child window of the frame and goes with it, so m_panel is not deleted here.
    ~EntriesPanelTest() override { m_frame->Destroy(); }

    // Items are appended to what the map already holds; a test that wants a fresh map clears it
    // first. Filling the controls also selects an entry: the tests below read the fields of entry
    // 0 straight after this call.
    void Fill(std::initializer_list<ebNavMapItem> items)
    {
        for (const ebNavMapItem& item : items)
            m_map.AddItem(item);
        m_panel->TransferDataToWindow();
    }
    // Enabled states come from update events, which normally arrive in idle time. UpdateWindowUI
    // sends one now; without it IsEnabled would report the state from before the last change.
    bool Enabled(int id)
    {
        wxWindow* control = m_panel->FindWindow(id);
        control->UpdateWindowUI();
        return control->IsEnabled();
    }
    wxString Titles() const
    {
        wxString titles;
        for (size_t i = 0; i < m_map.GetCount(); ++i)
            titles << (i ? "," : "") << m_map.GetItem(i).m_title;
        return titles;
    }

    ebNavMap m_map;
    wxFrame* m_frame = nullptr;
    Panel* m_panel = nullptr;
};

struct TargetCase
{
    const char* target;
    const char* documentId;
    const char* bookmark;
};

TEST_F(EntriesPanelTest, TheTargetSplitsAtItsFirstCommaAndJoinsBackTheSameWay)
{
    // In "12,a,b" just the first comma separates, giving "12" and "a,b"; joined with one comma
    // they make "12,a,b" again. A target without a comma goes whole into the document field.
    const TargetCase cases[] = {
        {"12", "12", ""},
        {"12,chapter", "12", "chapter"},
        {"12,a,b", "12", "a,b"},
        {"http://example.com/x", "http://example.com/x", ""},
    };
    for (const TargetCase& c : cases) {
        // Without this the entry of the first case would stay at index 0 and be checked again.
        m_map.m_items.Clear();
        Fill({ebNavMapItem(1, "Entry", c.target)});
        EXPECT_EQ(c.documentId, m_panel->GetDocumentIdCtrl()->GetValue()) << c.target;
        EXPECT_EQ(c.bookmark, m_panel->GetBookmarkCtrl()->GetValue()) << c.target;
        m_panel->TransferDataFromWindow();
        EXPECT_EQ(c.target, m_map.GetItem(0).m_source) << "unchanged fields give the same target";
    }
    m_panel->GetDocumentIdCtrl()->ChangeValue("7");
    // ChangeValue sends no text event, so the new values reach the map through
    // TransferDataFromWindow.
    m_panel->GetBookmarkCtrl()->ChangeValue(wxString());
    m_panel->TransferDataFromWindow();
    EXPECT_EQ("7", m_map.GetItem(0).m_source) << "no comma without a bookmark";
    // The bookmark field is still empty from the step above, so the whole target is this text.
    m_panel->GetDocumentIdCtrl()->ChangeValue("not a number");
    m_panel->TransferDataFromWindow();
    EXPECT_EQ("not a number", m_map.GetItem(0).m_source) << "stored as typed";
}

TEST_F(EntriesPanelTest, AnEntryOfLevelZeroIsShownAndStoredAsLevelOne)
{
    // The indent is four spaces for each level above 1. Level 0 counts as 1 and gets none, level 2
    // gets four.
    Fill({ebNavMapItem(0, "Zero", "1"), ebNavMapItem(2, "Two", "1")});
    EXPECT_EQ("Zero", m_panel->GetList()->GetString(0));
    EXPECT_EQ("    Two", m_panel->GetList()->GetString(1));
    EXPECT_EQ(1, m_panel->GetLevelCtrl()->GetValue());
    // No transfer back was called: selecting the entry during Fill is enough to change its stored
    // 0 to 1.
    EXPECT_EQ(1, m_map.GetItem(0).m_level) << "written back once selected";
}

TEST_F(EntriesPanelTest, EditingTheTitleOrLevelRewritesTheListLineAtOnce)
{
    Fill({ebNavMapItem(1, "One", "1")});
    // SetValue on a text control sends a text event, unlike ChangeValue, and the panel reacts to
    // it.
    m_panel->GetTitleCtrl()->SetValue("Renamed");
    EXPECT_EQ("Renamed", m_panel->GetList()->GetString(0));
    EXPECT_EQ("Renamed", m_map.GetItem(0).m_title);
    m_panel->GetLevelCtrl()->SetValue(3);
    // Setting a spin control from code sends no event, so the one a user's click would cause is
    // built and sent by hand.
    wxSpinEvent event(wxEVT_SPINCTRL, Panel::ID_LEVEL);
    event.SetEventObject(m_panel->GetLevelCtrl());
    m_panel->GetLevelCtrl()->GetEventHandler()->ProcessEvent(event);
    EXPECT_EQ("        Renamed", m_panel->GetList()->GetString(0));
    EXPECT_EQ(3, m_map.GetItem(0).m_level);
}

TEST_F(EntriesPanelTest, RemovingKeepsTheListPositionOrFallsBackToTheFirst)
{
    Fill({ebNavMapItem(1, "A", "1"), ebNavMapItem(1, "B", "2"), ebNavMapItem(1, "C", "3")});
    // Selecting in a list box from code sends no event either; SelectEntry makes the panel follow.
    m_panel->GetList()->SetSelection(1);
    m_panel->SelectEntry(1);
    // Removing index 1 of A, B, C moves C to index 1. Removing that leaves no index 1, so the
    // selection drops to 0.
    m_panel->RemoveSelected();
    EXPECT_EQ("A,C", Titles());
    EXPECT_EQ(1, m_panel->GetSelection()) << "the entry that took its place";
    EXPECT_EQ("C", m_panel->GetTitleCtrl()->GetValue());
    m_panel->RemoveSelected();
    EXPECT_EQ("A", Titles());
    EXPECT_EQ(0, m_panel->GetSelection()) << "the last gone, the first is selected";
    m_panel->RemoveSelected();
    EXPECT_EQ(0u, m_map.GetCount());
    EXPECT_TRUE(m_panel->GetTitleCtrl()->GetValue().empty());
    EXPECT_FALSE(Enabled(Panel::ID_CLEAR_ALL));
}

TEST_F(EntriesPanelTest, AMoveExchangesEveryValueAndKeepsTheMovedEntrySelected)
{
    // Title, level, target and flag all differ from those of A, so a value left behind by the
    // exchange can be noticed.
    ebNavMapItem hidden(2, "B", "2,b");
    hidden.m_showInToc = false;
    Fill({ebNavMapItem(1, "A", "1"), hidden});
    EXPECT_FALSE(Enabled(Panel::ID_MOVE_UP)) << "the first cannot go up";
    EXPECT_TRUE(Enabled(Panel::ID_MOVE_DOWN));
    m_panel->MoveSelected(false);
    EXPECT_EQ("B,A", Titles());
    EXPECT_FALSE(m_map.GetItem(0).m_showInToc) << "the flags move with the entry";
    EXPECT_EQ("2,b", m_map.GetItem(0).m_source);
    EXPECT_EQ(1, m_panel->GetSelection());
    EXPECT_EQ("A", m_panel->GetTitleCtrl()->GetValue());
    EXPECT_FALSE(Enabled(Panel::ID_MOVE_DOWN)) << "the last cannot go down";
    // The method is called directly, past the disabled button, and has to leave the order alone at
    // the end of the list.
    m_panel->MoveSelected(false);
    EXPECT_EQ("B,A", Titles());
}

TEST_F(EntriesPanelTest, ClearAllEmptiesTheMapAndAReadOnlyProjectLeavesOnlyTheList)
{
    Fill({ebNavMapItem(1, "A", "1"), ebNavMapItem(1, "B", "2")});
    EXPECT_TRUE(Enabled(Panel::ID_TITLE));
    m_panel->ClearAll();
    EXPECT_EQ(0u, m_map.GetCount());
    EXPECT_EQ(0u, m_panel->GetList()->GetCount());

    Fill({ebNavMapItem(1, "A", "1")});
    // The controls are not filled again: the next update event picks up the project's new state.
    m_project.SetReadOnly(true);
    for (int id : {Panel::ID_ADD, Panel::ID_REMOVE, Panel::ID_CLEAR_ALL, Panel::ID_TITLE, Panel::ID_LEVEL,
                   Panel::ID_DOCUMENT_ID, Panel::ID_BOOKMARK, Panel::ID_CHANGE_TARGET})
        EXPECT_FALSE(Enabled(id)) << id;
    EXPECT_TRUE(Enabled(Panel::ID_ENTRIES_LIST));
    m_project.SetReadOnly(false);
}

TEST_F(EntriesPanelTest, WithoutAMapTheListIsEmptyAndTheFieldsCleared)
{
    Fill({ebNavMapItem(1, "A", "1")});
    m_panel->SetNavMap(nullptr);
    m_panel->TransferDataToWindow();
    EXPECT_EQ(0u, m_panel->GetList()->GetCount());
    EXPECT_TRUE(m_panel->GetTitleCtrl()->GetValue().empty());
    // With no entry to show, the level field falls back to 1, the lowest level the panel shows.
    EXPECT_EQ(1, m_panel->GetLevelCtrl()->GetValue());
}

} // namespace
