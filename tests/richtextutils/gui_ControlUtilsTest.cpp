#include "richtextutils/wxRichTextObjectIterator.h"
#include "support/GuiTestSupport.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/richtext/richtextctrl.h>

namespace {

class ControlTest : public testing::Test
{
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "Rich text", wxDefaultPosition, wxSize(500, 300));
        control = new wxRichTextCtrl(frame, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(480, 280));
        frame->Show();
        ASSERT_TRUE(quobe::test::WaitFor([&] { return control->IsShownOnScreen(); }));
    }
    void TearDown() override
    {
        frame->Destroy();
        quobe::test::WaitFor([] { return wxTopLevelWindows.IsEmpty(); });
    }

    wxFrame* frame = nullptr;
    wxRichTextCtrl* control = nullptr;
};

TEST_F(ControlTest, ParagraphAtPositionInTheFocusContainer)
{
    control->WriteText("first");
    control->Newline();
    control->WriteText("second");
    wxRichTextParagraphLayoutBox& buffer = control->GetBuffer();
    ASSERT_EQ(buffer.GetChildCount(), 2u);
    wxRichTextObject* first = buffer.GetChild(0);
    wxRichTextObject* second = buffer.GetChild(1);

    const struct {
        long position;
        bool caret;
        wxRichTextObject* expected;
    } cases[] = {
        {0, false, first},
        {5, false, first},     // the paragraph's own line end
        {5, true, second},     // a caret after "first" stands before the second paragraph's start
        {6, false, second},
        {12, false, second},   // the buffer's last position
        {500, false, second},  // beyond everything: the last paragraph
        {-1, true, first},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetControlParagraphAtPosition(control, c.position, c.caret), c.expected)
            << c.position << (c.caret ? " caret" : "");
    EXPECT_EQ(GetControlParagraphAtPosition(nullptr, 0), nullptr);
}

} // namespace
