// The palette's navigator panel: made by its class name it has no wheel until created; then its wheel
// has twenty notches and turns, and the panel is the wheel with a small border round it.
#include "mainframe/qbEditorPaletteNavigator.h"
#include "support/GuiTestSupport.h"
#include "ui/wxThumbwheel.h"

#include <gtest/gtest.h>

#include <wx/frame.h>

namespace {

using quobe::test::WaitFor;

TEST(EditorPaletteNavigator, MadeByNameItsWheelTurnsOnceCreated)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Navigator");
    auto* navigator = wxDynamicCast(wxCreateDynamicObject("qbEditorPaletteNavigator"), qbEditorPaletteNavigator);
    ASSERT_NE(nullptr, navigator);
    EXPECT_EQ(nullptr, navigator->GetThumbwheel());
    ASSERT_TRUE(navigator->Create(frame, wxID_ANY));
    wxThumbwheel* wheel = navigator->GetThumbwheel();
    ASSERT_NE(nullptr, wheel);
    EXPECT_EQ(qbEditorPaletteNavigator::ID_THUMBWHEEL, wheel->GetId());
    EXPECT_EQ(20, wheel->GetNotchCount());
    EXPECT_EQ(2, wheel->GetNotchLineWidth());
    EXPECT_EQ(9, wheel->GetFriction());
    EXPECT_TRUE(wheel->IsRunning());
    EXPECT_TRUE(wheel->HasFlag(wxWANTS_CHARS));
    const int border = navigator->ConvertDialogToPixels(wxSize(3, 0)).x;
    const wxSize wheelSize = navigator->ConvertDialogToPixels(wxSize(15, 50));
    EXPECT_EQ(wheelSize, wheel->GetSize());
    EXPECT_EQ(wheelSize + wxSize(2 * border, 2 * border), navigator->GetBestSize());
    // Under its friction the wheel comes to rest by itself.
    EXPECT_TRUE(WaitFor([&] { return !wheel->IsRunning(); }, 10000));
    frame->Destroy();
    WaitFor([] { return wxTopLevelWindows.IsEmpty(); });
}

} // namespace
