// The project's Back and Forward history: recording steps, moving through them, and the menu
// labels that name where each step goes.
#include "project/qbNavigationHistory.h"

#include <gtest/gtest.h>

namespace {

tsDocumentLocation At(int id, const wxString& title, int caret = 0, const wxString& label = wxString())
{
    tsDocumentLocation location;
    location.m_documentId = id;
    location.m_documentTitle = title;
    location.m_caretPosition = caret;
    location.m_label = label;
    return location;
}

qbNavigationStep Step(const tsDocumentLocation& from, const tsDocumentLocation& to = tsDocumentLocation())
{
    qbNavigationStep step;
    step.from.Copy(from);
    step.to.Copy(to);
    return step;
}

TEST(NavigationHistory, ANewHistoryOffersNeitherWay)
{
    qbNavigationHistory history;
    EXPECT_FALSE(history.CanGoBack());
    EXPECT_FALSE(history.CanGoForward());
    EXPECT_FALSE(history.GoBack(nullptr, tsDocumentLocation()));
    EXPECT_FALSE(history.GoForward(nullptr));
    EXPECT_EQ(wxT("&Back\tShift+Alt+Left"), history.GetBackMenuLabel());
    EXPECT_EQ(wxT("&Forward\tShift+Alt+Right"), history.GetForwardMenuLabel());
    // The user's key replaces the built-in one; no key leaves the label alone.
    const wxString key = wxT("Ctrl+[");
    const wxString none;
    EXPECT_EQ(wxT("&Back\tCtrl+["), history.GetBackMenuLabel(&key));
    EXPECT_EQ(wxT("&Forward"), history.GetForwardMenuLabel(&none));
}

TEST(NavigationHistory, RecordingAfterGoingBackDropsTheStepsAhead)
{
    qbNavigationHistory history;
    history.AddStep(Step(At(1, wxT("One")), At(2, wxT("Two"))));
    history.AddStep(Step(At(2, wxT("Two")), At(3, wxT("Three"))));
    history.AddStep(Step(At(3, wxT("Three")), At(4, wxT("Four"))));
    EXPECT_EQ(2, history.GetCurrentIndex());
    EXPECT_TRUE(history.CanGoBack());
    EXPECT_FALSE(history.CanGoForward());
    EXPECT_EQ(wxT("&Back to Three\tShift+Alt+Left"), history.GetBackMenuLabel());

    // Without a project the documents cannot be shown: the position stays, as for deleted ones.
    EXPECT_TRUE(history.GoBack(nullptr, At(4, wxT("Four"))));
    EXPECT_EQ(2, history.GetCurrentIndex());
}

TEST(NavigationHistory, BackFillsWhereAMarkLedSoForwardCanReturn)
{
    qbNavigationHistory history;
    history.AddStep(Step(At(1, wxT("One"), 5)));
    EXPECT_EQ(wxT("&Forward\tShift+Alt+Right"), history.GetForwardMenuLabel());
    history.GoBack(nullptr, At(2, wxT("Two & Three"), 9, wxT("end")));
    const qbNavigationStep& step = history.GetStep(0);
    EXPECT_EQ(2, step.to.m_documentId);
    EXPECT_EQ(9, step.to.m_caretPosition);
    // A step whose start is empty is passed over without moving.
    qbNavigationHistory empty;
    empty.AddStep(Step(tsDocumentLocation()));
    EXPECT_TRUE(empty.GoBack(nullptr, At(2, wxT("Two"))));
    EXPECT_EQ(0, empty.GetCurrentIndex());
}

TEST(NavigationHistory, MenuTitlesAreCutAndKeepTheirAmpersands)
{
    const wxString fifty(50, wxT('a'));
    const struct
    {
        wxString title;
        wxString shown;
    } cases[] = {{fifty, fifty},
                 {fifty + wxT("b"), fifty + wxT("...")},
                 {wxT("Tom & Jerry"), wxT("Tom && Jerry")},
                 {wxString(), wxString()}};
    for (const auto& each : cases)
        EXPECT_EQ(each.shown, qbNavigationHistory::MenuTitle(each.title)) << each.title;
}

} // namespace
