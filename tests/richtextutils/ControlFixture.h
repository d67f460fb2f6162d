/*
 * A gtest fixture that gives each test a live wxRichTextCtrl: SetUp waits until the control is
 * really on screen, and TearDown waits for the top-level window list to empty, because Destroy on
 * a frame only schedules its deletion.
 */
#pragma once

#include "support/GuiTestSupport.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/richtext/richtextctrl.h>

namespace quobe::test {

// A shown frame holding one rich-text control, destroyed after each test.
class RichTextControlTest : public testing::Test
{
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "Rich text", wxDefaultPosition, wxSize(500, 300));
        control = new wxRichTextCtrl(frame, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(480, 280));
        frame->Show();
        ASSERT_TRUE(WaitFor([&] { return control->IsShownOnScreen(); }));
    }
    void TearDown() override
    {
        frame->Destroy();
        WaitFor([] { return wxTopLevelWindows.IsEmpty(); });
    }

    wxFrame* frame = nullptr;
    wxRichTextCtrl* control = nullptr;
};

} // namespace quobe::test
