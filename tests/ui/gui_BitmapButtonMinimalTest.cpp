// The borderless bitmap button: whatever style it is given, it has no border and the name "button",
// also when made by its class name.
#include "ui/wxBitmapButtonMinimal.h"
#include "support/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <wx/artprov.h>
#include <wx/frame.h>

namespace {

using quobe::test::WaitFor;

TEST(BitmapButtonMinimal, CarriesNoBorderWhateverItsStyleAndIsNamedButton)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Buttons");
    const wxBitmap close = wxArtProvider::GetBitmap(wxART_CLOSE, wxART_BUTTON, wxSize(16, 16));
    for (long style : {0L, long(wxNO_BORDER), long(wxBU_EXACTFIT)}) {
        SCOPED_TRACE(style);
        auto* button = new wxBitmapButtonMinimal(frame, wxID_ANY, close, wxDefaultPosition, wxDefaultSize, style);
        EXPECT_TRUE(button->HasFlag(wxNO_BORDER));
        EXPECT_EQ(wxString("button"), button->GetName());
        EXPECT_EQ(style | wxNO_BORDER, button->GetWindowStyleFlag() & (style | wxNO_BORDER));
    }
    // Made by its class name, as a tabbed book makes its close button.
    auto* made = wxDynamicCast(wxCreateDynamicObject("wxBitmapButtonMinimal"), wxBitmapButtonMinimal);
    ASSERT_NE(nullptr, made);
    ASSERT_TRUE(made->Create(frame, wxID_ANY, close));
    EXPECT_TRUE(made->HasFlag(wxNO_BORDER));
    EXPECT_EQ(wxString("button"), made->GetName());
    frame->Destroy();
    WaitFor([] { return wxTopLevelWindows.IsEmpty(); });
}

} // namespace
