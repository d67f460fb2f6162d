// Stepping through the matches of a list search: without a target nothing is shown, stepping stops
// at both ends, and only the wrapping step goes from the last match back to the first.
#include "ui/wxListSearchHelper.h"

#include "support/GuiTestSupport.h"

#include <gtest/gtest.h>
#include <wx/frame.h>

#include <vector>

namespace {

TEST(ListSearchHelperTest, StepsThroughMatchesWithAndWithoutWrapping)
{
    struct Recorder : wxListSearchHelper
    {
        void FindMatches(wxWindow*, const wxString&) override {}
        void ShowMatch(wxWindow*, const wxString& item) override { shown.push_back(item); }
        std::vector<wxString> shown;
    } helper;
    wxArrayString three;
    three.Add("a");
    three.Add("b");
    three.Add("c");
    helper.SetMatches(three, true);
    EXPECT_TRUE(helper.shown.empty()) << "nothing is shown without a target";
    EXPECT_EQ(0, helper.GetCurrent());
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "t");
    helper.SetTarget(frame);
    helper.Next();
    helper.Next();
    helper.Next();
    EXPECT_TRUE(helper.IsAtLast());
    EXPECT_FALSE(helper.CanGoForward());
    helper.NextWrapping();
    helper.Previous();
    EXPECT_EQ((std::vector<wxString>{"b", "c", "a"}), helper.shown);
    EXPECT_FALSE(helper.CanGoBack());
    helper.SetMatches(wxArrayString(), true);
    EXPECT_EQ(-1, helper.GetCurrent());
    EXPECT_FALSE(helper.IsAtLast());
    frame->Destroy();
}

} // namespace
