/*
 * Asks a notebook whether a tab dragged from another notebook may be dropped on it, without any
 * real dragging. The fixture puts a plain source notebook and the target under one frame, and
 * AskDrop sends the target the question the toolkit would send. The answer depends on the target's
 * accepted ids, the id of the dragged page's window and the number of pages in the source.
 */
#include "ui/svDropTargetNotebook.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/panel.h>

#include <vector>

namespace {

class DropTargetNotebookTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, wxT("Notebooks"), wxDefaultPosition, wxSize(500, 300));
        m_source = new wxAuiNotebook(m_frame, wxID_ANY);
        m_target = new svDropTargetNotebook(m_frame, wxID_ANY);
        // Tests that do not set their own list rely on these two ids.
        m_target->SetAcceptedIds({3500, 3502});
    }
    void TearDown() override { m_frame->Destroy(); }

    // The page window gets the id itself, as it is the window's id that is held against the
    // accepted ones.
    void AddSourcePages(const std::vector<int>& ids)
    {
        for (int id : ids)
            m_source->AddPage(new wxPanel(m_source, id), wxString::Format(wxT("Page %d"), id));
    }

    // What the toolkit asks the notebook under the mouse when a tab of another notebook is
    // dropped on it: the question comes vetoed, and only an allowing answer lets the page move.
    bool AskDrop(int pageIndex)
    {
        wxAuiNotebookEvent event(wxEVT_AUINOTEBOOK_ALLOW_DND, m_source->GetId());
        event.SetSelection(pageIndex);
        // The dragged page's index in the source goes into both selection fields.
        event.SetOldSelection(pageIndex);
        event.SetEventObject(m_source);
        event.SetDragSource(m_source);
        event.Veto();
        // The answer is read from the event, not from the return value, which only says whether a
        // handler took it.
        m_target->GetEventHandler()->ProcessEvent(event);
        return event.IsAllowed();
    }

    wxFrame* m_frame = nullptr;
    wxAuiNotebook* m_source = nullptr;
    svDropTargetNotebook* m_target = nullptr;
};

TEST_F(DropTargetNotebookTest, InnerManagerFloatsAndHintsLikeTheFrames)
{
    // The constant and the flags really in use are checked apart, so a constant that is changed
    // but never applied shows up too.
    EXPECT_EQ(457u, svDropTargetNotebook::InnerManagerFlags);
    EXPECT_EQ(457u, m_target->GetAuiManager().GetFlags());
}

// In the case {42, 3502} with index 1 the dragged window is 3502, which is accepted, and 42 stays
// behind. A lone 3500 is refused although its id is accepted. With two pages, indexes 0 and 1 are
// valid, so 2 and -1 must be refused without touching a page.
TEST_F(DropTargetNotebookTest, DropIsAllowedOnlyForAnAcceptedPageThatIsNotAlone)
{
    struct Case
    {
        std::vector<int> sourcePages;
        int draggedIndex;
        bool allowed;
        const char* why;
    };
    const Case cases[] = {
        {{3500, 42}, 0, true, "accepted window, other page stays behind"},
        {{42, 3502}, 1, true, "second accepted id"},
        {{3500, 42}, 1, false, "window not accepted"},
        {{3500}, 0, false, "only page of its notebook, though accepted"},
        {{3500, 42}, 2, false, "index past the pages"},
        {{3500, 42}, -1, false, "no page"},
        {{}, 0, false, "empty source"},
    };
    for (const Case& c : cases) {
        m_source->DeleteAllPages();
        AddSourcePages(c.sourcePages);
        EXPECT_EQ(c.allowed, AskDrop(c.draggedIndex)) << c.why;
    }
}

// Both pages are accepted at first and neither is alone, so a refusal here can only come from the
// new list. An empty list accepts nothing.
TEST_F(DropTargetNotebookTest, AcceptedIdsAreReplacedNotAdded)
{
    AddSourcePages({3500, 3502});
    m_target->SetAcceptedIds({3502});
    EXPECT_FALSE(AskDrop(0));
    EXPECT_TRUE(AskDrop(1));
    m_target->SetAcceptedIds({});
    EXPECT_FALSE(AskDrop(1));
}

// Index 0 would be accepted from a notebook with these pages. Here the event names the frame as
// its origin, so the veto must stay.
TEST_F(DropTargetNotebookTest, ADropFromAWindowThatIsNoNotebookStaysVetoed)
{
    AddSourcePages({3500, 3502});
    wxAuiNotebookEvent event(wxEVT_AUINOTEBOOK_ALLOW_DND, wxID_ANY);
    event.SetOldSelection(0);
    event.SetEventObject(m_frame);
    event.Veto();
    m_target->GetEventHandler()->ProcessEvent(event);
    EXPECT_FALSE(event.IsAllowed());
}

} // namespace
