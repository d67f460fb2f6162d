// What a window at rest receives leaves the status bar's counts as they were; what may change a text
// or the outline makes the next idle pass count again.
#include "mainframe/qbCountChangeWatch.h"

#include <gtest/gtest.h>
#include <wx/event.h>
#include <wx/timer.h>

namespace {

TEST(CountChangeWatchTest, OnlyEventsThatMayChangeATextMakeARecountPending)
{
    wxTimer recount;
    wxTimer other;
    wxTimerEvent recountTick(recount);
    wxTimerEvent otherTick(other);
    wxIdleEvent idle;
    // The toolkit makes its paint events itself: one of the same type stands for them.
    wxCommandEvent paint(wxEVT_PAINT);
    wxEraseEvent erase;
    wxUpdateUIEvent update(wxID_SAVE);
    wxMouseEvent motion(wxEVT_MOTION);
    wxMouseEvent drag(wxEVT_MOTION);
    drag.SetLeftDown(true);
    wxCommandEvent toolHelp(wxEVT_TOOL_ENTER);
    wxMouseEvent enter(wxEVT_ENTER_WINDOW);
    wxMouseEvent leave(wxEVT_LEAVE_WINDOW);
    wxSetCursorEvent cursor;
    wxKeyEvent key(wxEVT_CHAR);
    wxCommandEvent command(wxEVT_MENU, wxID_PASTE);
    wxMouseEvent click(wxEVT_LEFT_UP);
    struct Case
    {
        const char* what;
        wxEvent* event;
        bool changes;
    } cases[] = {
        {"idle", &idle, false},
        {"paint", &paint, false},
        {"erase", &erase, false},
        {"menus brought up to date", &update, false},
        {"the pointer moving", &motion, false},
        {"a drag under way", &drag, false},
        {"a tool's help in the status bar", &toolHelp, false},
        {"the pointer entering", &enter, false},
        {"the pointer leaving", &leave, false},
        {"the cursor asked for", &cursor, false},
        {"the recount's own timer", &recountTick, false},
        {"another timer", &otherTick, true},
        {"a key typed", &key, true},
        {"a command", &command, true},
        {"a click ending a drag", &click, true},
    };

    qbCountChangeWatch watch(&recount);
    EXPECT_TRUE(watch.IsPending()) << "nothing was counted yet";
    wxEvtHandler handler;
    for (const Case& c : cases) {
        EXPECT_EQ(c.changes, qbCountChangeWatch::MayChangeCounts(*c.event, &recount)) << c.what;
        watch.Clear();
        handler.ProcessEvent(*c.event);
        EXPECT_EQ(c.changes, watch.IsPending()) << c.what << ", processed";
    }
}

} // namespace
