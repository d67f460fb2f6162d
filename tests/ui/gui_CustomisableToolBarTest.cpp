/*
 * Fills a registry of tools, separators and controls, walks it into a real toolbar and compares
 * the bar that comes out with the registry. Fill turns a short string into registry entries, Build
 * moves them to the bar with Next() and the two add calls, and Built reads the bar back in the
 * same notation, so a layout can be checked as text. The registry needs its toolbar before a tool
 * can be added, and the bar's bitmap size is set before the walk. The later tests use the same
 * helpers for sizes, help texts, and the menu event that carries a bar's name up to its frame.
 */
#include "ui/wxCustomisableToolBar.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/textctrl.h>

#include <memory>

namespace {

wxBitmap Square(int size)
{
    wxImage image(size, size);
    image.SetRGB(wxRect(0, 0, size, size), 40, 40, 200);
    return wxBitmap(image);
}

// Two sizes are held so that a test can tell which one was picked for a bar.
ArtBitmapSet Icons()
{
    ArtBitmapSet set;
    set.AddBitmap(Square(16));
    set.AddBitmap(Square(24));
    return set;
}

struct FrameDestroyer
{
    // Top-level windows are ended with Destroy() rather than delete, because events may still be
    // pending for them. The frame takes its child bars with it.
    void operator()(wxFrame* frame) const { frame->Destroy(); }
};

// A registry written as a string: a letter is a tool (id 'a' = 97...), "-x" a hidden tool, "|" a
// separator, "#" a control.
void Fill(wxToolBarCustomisationInfo& info, const std::string& layout)
{
    for (size_t i = 0; i < layout.size(); ++i) {
        const char c = layout[i];
        if (c == '|') {
            info.AddSeparator();
        } else if (c == '#') {
            info.AddControl(500, wxT("Control"));
        } else if (c == '-') {
            // The dash takes the next letter with it, so a layout must not end in a dash. In
            // "a|-x|b" the dash at index 2 moves i to 3, and the loop then goes on with the
            // separator at 4.
            const char name = layout[++i];
            info.AddTool(name, wxString(name), wxString(name), Icons())->SetEnabled(false);
        } else {
            info.AddTool(c, wxString(c), wxString(c), Icons());
        }
    }
}

// The built bar in the same notation.
std::string Built(wxToolBar* bar)
{
    std::string built;
    for (size_t i = 0; i < bar->GetToolsCount(); ++i) {
        const wxToolBarToolBase* tool = bar->GetToolByPos(static_cast<int>(i));
        // The cast back to a letter works because Fill used the character code as the id: 97
        // becomes 'a' again. A control has id 500, which is no letter, so it is recognised by its
        // kind before the id is looked at.
        built += tool->IsSeparator() ? '|' : tool->IsControl() ? '#' : static_cast<char>(tool->GetId());
    }
    return built;
}

// Only tools and controls are added here by hand. The loop adds no separator, so each '|' found in
// the bar was put there by the registry during the walk.
void Build(wxToolBarCustomisationInfo& info, wxToolBar* bar)
{
    info.SetToolBar(bar);
    while (info.Next()) {
        if (info.IsCurrentTool())
            info.AddCurrentToolToToolBar();
        else if (info.IsCurrentControl())
            info.AddControlToToolBar(new wxTextCtrl(bar, info.GetCurrentItem()->GetId(), wxString(),
                                                    wxDefaultPosition, wxSize(60, -1)));
    }
    // The toolkit needs Realize() after tools were added, or the bar is not laid out with them.
    bar->Realize();
}

// A separator survives only between two visible items. In "a|-x|b" the hidden x leaves two
// separators side by side, which become one; in "a|-b-c" nothing visible follows the separator, so
// just "a" remains.
TEST(CustomisableToolBarTest, SeparatorsCollapseAroundHiddenToolsAndAtTheEnds)
{
    const struct
    {
        const char* registry;
        const char* built;
    } cases[] = {
        {"ab|c", "ab|c"}, {"||ab", "ab"},   {"a||b", "a|b"},    {"ab|", "ab"},   {"a|-x|b", "a|b"},
        {"-x|ab", "ab"},  {"-xa|b", "a|b"}, {"a|#|b", "a|#|b"}, {"a|-b-c", "a"}, {"|||", ""},
    };
    std::unique_ptr<wxFrame, FrameDestroyer> frame(new wxFrame(nullptr, wxID_ANY, wxT("Bars")));
    for (const auto& c : cases) {
        wxToolBarCustomisationInfo info(wxT("Bar"));
        Fill(info, c.registry);
        auto* bar = new wxCustomisableToolBar(frame.get(), wxID_ANY);
        // Set before Build, as tools take their bitmap in the bar's size when they are added.
        bar->SetToolBitmapSize(wxSize(16, 16));
        Build(info, bar);
        EXPECT_EQ(Built(bar), c.built) << c.registry;
        bar->Destroy();
    }
}

// The bar asks for 24, so the 24 pixel bitmap has to win over the 16 pixel one. The short help
// must be the separate help text "Bold text", not the label "Bold".
TEST(CustomisableToolBarTest, ToolsTakeTheBarsBitmapSizeAndTheirKindAndHelp)
{
    std::unique_ptr<wxFrame, FrameDestroyer> frame(new wxFrame(nullptr, wxID_ANY, wxT("Bars")));
    wxToolBarCustomisationInfo info(wxT("Bar"));
    info.AddCheckTool(7012, wxT("Bold"), wxT("Bold"), Icons(), wxT("Bold text"));
    info.AddTool(7013, wxT("No picture"), wxT("None"), ArtBitmapSet());
    auto* bar = new wxCustomisableToolBar(frame.get(), wxID_ANY);
    bar->SetToolBitmapSize(wxSize(24, 24));
    info.SetToolBar(bar);
    ASSERT_TRUE(info.Next());
    EXPECT_TRUE(info.AddCurrentToolToToolBar());
    // Next() does stop at the tool without a picture; it is the add call that refuses it, which
    // leaves one tool in the bar.
    ASSERT_TRUE(info.Next());
    EXPECT_FALSE(info.AddCurrentToolToToolBar()); // no bitmap: left out
    EXPECT_FALSE(info.Next());
    bar->Realize();
    ASSERT_EQ(bar->GetToolsCount(), 1u);
    const wxToolBarToolBase* tool = bar->GetToolByPos(0);
    EXPECT_EQ(tool->GetKind(), wxITEM_CHECK);
    EXPECT_EQ(tool->GetShortHelp(), wxT("Bold text"));
    EXPECT_EQ(tool->GetNormalBitmap().GetWidth(), 24);

    // The walk itself works without a toolbar; only adding fails.
    wxToolBarCustomisationInfo unset(wxT("Bar"));
    unset.AddTool(1, wxT("a"), wxT("a"), Icons());
    ASSERT_TRUE(unset.Next());
    EXPECT_FALSE(unset.AddCurrentToolToToolBar()); // no toolbar given
}

// No toolbar is set here, so the size comes from the entries and the wish alone. With a separator
// in first place, a wish for 23 is answered with 24.
TEST(CustomisableToolBarTest, BestBitmapSizeComesFromTheFirstItemElseTheStandardSizes)
{
    wxToolBarCustomisationInfo tools(wxT("Bar"));
    tools.AddTool(1, wxT("a"), wxT("a"), Icons());
    EXPECT_EQ(tools.GetBestBitmapSize(wxSize(16, 16)), wxSize(16, 16));

    wxToolBarCustomisationInfo separatorFirst(wxT("Bar"));
    separatorFirst.AddSeparator();
    separatorFirst.AddTool(1, wxT("a"), wxT("a"), Icons());
    EXPECT_EQ(separatorFirst.GetBestBitmapSize(wxSize(23, 23)), wxSize(24, 24));
}

TEST(CustomisableToolBarTest, FullSizeCountsButtonsSeparatorsAndControls)
{
    std::unique_ptr<wxFrame, FrameDestroyer> frame(new wxFrame(nullptr, wxID_ANY, wxT("Bars")));
    wxToolBarCustomisationInfo info(wxT("Bar"));
    Fill(info, "ab|#");
    auto* bar = new wxCustomisableToolBar(frame.get(), wxID_ANY);
    bar->SetToolBitmapSize(wxSize(16, 16));
    Build(info, bar);
    // Layout "ab|#" puts the control at position 3. Its width is read from the window because the
    // platform may not give it exactly the 60 pixels asked for.
    const int controlWidth = bar->GetToolByPos(3)->GetControl()->GetSize().x;
    // The two tools count 16 + 7 each, so the sum is 60 plus the width of the control.
    EXPECT_EQ(bar->GetFullSize().x, 4 + 2 * (16 + 7) + 8 + controlWidth + 2);
    EXPECT_EQ(bar->GetFullSize().y, bar->GetSize().y);
}

// Choosing the context menu entry makes the bar send a second menu event with the registry name as
// its string. Command events climb to the parent windows, so a handler on the frame is enough to
// catch it.
TEST(CustomisableToolBarTest, CustomiseSendsTheRegistryNameUpTheWindowChain)
{
    std::unique_ptr<wxFrame, FrameDestroyer> frame(new wxFrame(nullptr, wxID_ANY, wxT("Bars")));
    wxString requested;
    frame->Bind(
        wxEVT_MENU, [&](wxCommandEvent& event) { requested = event.GetString(); },
        wxID_CUSTOMISE_TOOLBAR_REQUEST);
    auto* bar = new wxCustomisableToolBar(frame.get(), wxID_ANY);
    bar->SetCustomisationName(wxT("Text Section"));
    EXPECT_EQ(wxCustomisableToolBar::GetContextMenuId(), 30501);
    wxCommandEvent choose(wxEVT_MENU, wxCustomisableToolBar::GetContextMenuId());
    // ProcessEvent runs the handlers before it returns, so the name can be checked at once.
    bar->GetEventHandler()->ProcessEvent(choose);
    EXPECT_EQ(requested, wxT("Text Section"));

    auto* aui = new wxCustomisableAuiToolBar(frame.get(), wxID_ANY);
    aui->SetCustomisationName(wxT("Player Toolbar"));
    wxCommandEvent chooseAui(wxEVT_MENU, wxCustomisableAuiToolBar::GetContextMenuId());
    aui->GetEventHandler()->ProcessEvent(chooseAui);
    EXPECT_EQ(requested, wxT("Player Toolbar"));
}

TEST(CustomisableToolBarTest, AWidthSetOnABarThatFitsItsParentIsTheParentsWidth)
{
    std::unique_ptr<wxFrame, FrameDestroyer> frame(
        new wxFrame(nullptr, wxID_ANY, wxT("Bars"), wxDefaultPosition, wxSize(400, 300)));
    auto* bar = new wxCustomisableToolBar(frame.get(), wxID_ANY);
    bar->SetFitToParentWidth(true);
    bar->SetSize(0, 0, 120, 30);
    // The 120 asked for is overruled. The comparison uses the client width, as borders can make it
    // smaller than the frame's 400.
    EXPECT_EQ(bar->GetSize().x, frame->GetClientSize().x);
}

} // namespace
