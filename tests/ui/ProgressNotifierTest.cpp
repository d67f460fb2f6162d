/*
 * Checks the progress notifier's arithmetic and bookkeeping: how a task scales its value, how the
 * notifier stores, finds and starts tasks, and how it pads messages and turns flags into dialog
 * styles. Tasks are added first, by name or as a copy, and later calls refer to them by index,
 * name or pointer. Each test builds its own notifier, so no state passes between tests.
 */
#include "ui/wxProgressNotifier.h"

#include <gtest/gtest.h>
#include <wx/progdlg.h>

namespace {

// A value is scaled as value * share / range, rounded to the nearest whole number. For share 30
// and range 100, value 1 gives 0.3 + 0.5, which truncates to 0.
TEST(ProgressNotifierTaskTest, ScaledValues)
{
    const struct
    {
        // A share or range of -1 means not set. Without a usable range only the share limits the
        // value, so {5, -1, 7} gives 5, and {-1, 0, 7} passes 7 through because a range of 0
        // clamps nothing.
        int share, range, value, scaled;
    } cases[] = {
        {30, 3, 0, 0},      {30, 3, 1, 10},    {30, 3, 2, 20},
        {30, 3, 3, 30},     {30, 100, 99, 29}, // reaches the share before the last step: held one short
        {30, 100, 100, 30}, {30, 100, 1, 0},   {30, 100, 2, 1}, // 0.6 + 0.5 truncates to 1
        {30, 3, 5, 30},                                         // beyond the range: the share
        {-1, 10, 15, 10},                                       // added after the start: clamped to the range
        {-1, 10, 4, 4},     {10, 10, 12, 10},                   // share equal to range: clamped to the share
        {5, -1, 7, 5},      {-1, -1, 7, 7},    {-1, 0, 7, 7},
    };
    for (const auto& c : cases) {
        wxProgressNotifierTask task("t", c.range);
        task.SetShare(c.share);
        EXPECT_EQ(task.GetScaledValue(c.value), c.scaled)
            << "share " << c.share << " range " << c.range << " value " << c.value;
    }
}

TEST(ProgressNotifierTaskTest, CopiesCarryAllFourFields)
{
    wxProgressNotifierTask task("Create Ebook", 30, "Creating the book");
    task.SetShare(12);
    wxProgressNotifierTask copy(task);
    wxProgressNotifierTask assigned;
    assigned = task;
    for (const wxProgressNotifierTask* t : {&copy, &assigned}) {
        EXPECT_EQ(t->GetName(), "Create Ebook");
        EXPECT_EQ(t->GetMessage(), "Creating the book");
        EXPECT_EQ(t->GetRange(), 30);
        EXPECT_EQ(t->GetShare(), 12);
    }
    // Init puts range and share back to -1 but leaves the name alone.
    copy.Init();
    EXPECT_EQ(copy.GetRange(), -1);
    EXPECT_EQ(copy.GetShare(), -1);
    EXPECT_EQ(copy.GetName(), "Create Ebook");
}

// A notifier without a display: the task bookkeeping is all there is.
TEST(ProgressNotifierTest, TasksByNameAndByCopy)
{
    wxPanelProgressNotifier notifier;
    wxProgressNotifierTask* update = notifier.AddTask("Update Document");
    EXPECT_EQ(update->GetRange(), -1);
    EXPECT_EQ(update->GetShare(), -1);
    EXPECT_EQ(update->GetMessage(), "");
    update->SetRange(4);
    // Adding a name that is already there hands back the stored task and does not grow the list.
    EXPECT_EQ(notifier.AddTask("Update Document"), update);
    // This line also adds a second task, which is why the next one gets index 2.
    EXPECT_EQ(notifier.AddTask("update document") == update, false); // names compare case-sensitively

    const wxProgressNotifierTask check("Check Ebook", 2);
    EXPECT_EQ(notifier.AddTask(check), 2);
    // The notifier keeps its own copy, so later changes to the caller's object would not reach it.
    EXPECT_NE(notifier.GetTask(2), &check);
    EXPECT_EQ(notifier.FindTask("Check Ebook"), notifier.GetTask(2));
    EXPECT_EQ(notifier.FindTask("Missing"), nullptr);
    EXPECT_EQ(notifier.GetTask(3), nullptr);
    EXPECT_EQ(notifier.GetTask(-1), nullptr);
    EXPECT_EQ(notifier.GetTaskCount(), 3u);
    EXPECT_EQ(notifier.GetTotalRange(), 6); // the range -1 of the second task counts nothing
}

TEST(ProgressNotifierTest, OverallValueAddsEarlierTasksInFull)
{
    wxPanelProgressNotifier notifier;
    notifier.AddTask("A")->SetRange(10);
    notifier.AddTask("Nothing")->SetRange(0);
    notifier.AddTask("B")->SetRange(30);
    EXPECT_EQ(notifier.GetOverallValue(0, 5), 5);
    // The tasks before index 2 count with their whole ranges: 10 + 0, then the value itself, so 15
    // below gives 25.
    EXPECT_EQ(notifier.GetOverallValue(2, 0), 10);
    EXPECT_EQ(notifier.GetOverallValue(2, 15), 25);
}

TEST(ProgressNotifierTest, MessagesArePaddedToEightyCharacters)
{
    wxStandardProgressNotifier shortMessage("Checking", "Check", wxPN_CAN_ABORT, nullptr);
    // "Checking" has 8 characters, so 72 blanks bring it to 80. Longer text is not cut, and an
    // empty default message stays empty.
    EXPECT_EQ(shortMessage.GetMessage(), wxString("Checking") + wxString(' ', 72));
    const wxString longText(wxString('x', 85));
    wxPanelProgressNotifier longMessage(nullptr, longText, "Title", 0, nullptr);
    EXPECT_EQ(longMessage.GetMessage(), longText);
    EXPECT_EQ(wxPanelProgressNotifier().GetMessage(), "");
}

TEST(ProgressNotifierTest, WithoutADisplayReportsFail)
{
    wxPanelProgressNotifier notifier(nullptr, "Working", "Title", 29, nullptr);
    notifier.AddTask("A")->SetRange(10);
    notifier.AddTask("B")->SetRange(10);
    EXPECT_TRUE(notifier.Start(nullptr, 0));
    EXPECT_TRUE(notifier.IsStarted());
    // StartTask reports failure without a display, yet it still moves the current index to 1.
    EXPECT_FALSE(notifier.StartTask(1));
    EXPECT_EQ(notifier.GetCurrentTaskIndex(), 1);
    // Set to true beforehand, so the false below can only come from Update.
    bool skip = true;
    EXPECT_FALSE(notifier.Update(3, "step", &skip));
    EXPECT_FALSE(skip);
    EXPECT_FALSE(notifier.Pulse("step", nullptr));
    EXPECT_FALSE(notifier.UpdateDetail("detail", nullptr));
    EXPECT_FALSE(notifier.NextTask()); // already at the last task
    EXPECT_TRUE(notifier.End());
    EXPECT_FALSE(notifier.IsStarted());
}

TEST(ProgressNotifierTest, StartingUnknownTasksFails)
{
    wxPanelProgressNotifier notifier;
    notifier.AddTask("A")->SetRange(10);
    const wxProgressNotifierTask copy(*notifier.GetTask(0));
    EXPECT_FALSE(notifier.StartTask("Missing"));
    // A task pointer is matched by identity: a copy with the same name and range is still unknown.
    EXPECT_FALSE(notifier.StartTask(const_cast<wxProgressNotifierTask*>(&copy)));
    EXPECT_FALSE(notifier.StartTask(5));
    EXPECT_FALSE(notifier.StartTask(-1));
}

TEST(ProgressNotifierTest, ResetForgetsTasksAndFlagsButNotTheMessage)
{
    wxPanelProgressNotifier notifier(nullptr, "Working", "Title", 29, nullptr);
    notifier.AddTask("A")->SetRange(10);
    notifier.Start(nullptr, -1);
    notifier.Reset();
    EXPECT_EQ(notifier.GetTaskCount(), 0u);
    EXPECT_EQ(notifier.GetFlags(), 0);
    EXPECT_EQ(notifier.GetCurrentTaskIndex(), 0);
    EXPECT_TRUE(notifier.IsStarted());
    // Strip takes off the trailing padding before the comparison.
    EXPECT_EQ(notifier.GetMessage().Strip(), "Working");
}

TEST(ProgressNotifierTest, FlagsBecomeProgressStyles)
{
    const struct
    {
        // The comparison is exact, so a style that no flag asked for would fail, as the row {0, 0}
        // shows.
        int flags, style;
    } cases[] = {
        {wxPN_CAN_ABORT, wxPD_CAN_ABORT},
        {wxPN_CAN_SKIP, wxPD_CAN_SKIP},
        {wxPN_ELAPSED_TIME, wxPD_ELAPSED_TIME},
        {wxPN_ESTIMATED_TIME, wxPD_ESTIMATED_TIME},
        {wxPN_REMAINING_TIME, wxPD_REMAINING_TIME},
        {29, wxPD_CAN_ABORT | wxPD_ELAPSED_TIME | wxPD_ESTIMATED_TIME | wxPD_REMAINING_TIME},
        {28, wxPD_ELAPSED_TIME | wxPD_ESTIMATED_TIME | wxPD_REMAINING_TIME},
        {0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProgressStyleFromNotifierFlags(c.flags), c.style) << c.flags;
}

} // namespace
