#pragma once

// An editor container window in a shown frame, hosting its control with a style sheet of its own, as
// a document window has it; the commands the container binds are reached through its menu events.

#include "richtextutils/DefaultStyleSheet.h"
#include "richtextutils/wxRichTextCtrlEx.h"
#include "richtextutils/wxRichTextEditorContainerWindow.h"
#include "support/GuiTestSupport.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/richtext/richtextstyles.h>

namespace quobe::test {

template <class Container = wxRichTextEditorContainerWindow> class EditorContainerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        wxRichTextCtrlEx::SetServices(wxRichTextCtrlExServices());
        m_frame = new wxFrame(nullptr, wxID_ANY, "Editor");
        m_frame->SetClientSize(600, 400);
        m_container = new Container(wxS("Format Bar"), nullptr, m_frame);
        m_ctrl = new wxRichTextCtrlEx(m_container, wxID_ANY, wxEmptyString, wxDefaultPosition,
                                      wxSize(100, 100), wxRE_MULTILINE | wxBORDER_NONE);
        m_sheet = new wxRichTextStyleSheet;
        FillSheet(m_sheet);
        m_ctrl->SetStyleSheet(m_sheet);
        m_container->SetRichTextCtrl(m_ctrl);
        m_frame->Show();
        ASSERT_TRUE(WaitFor([&] { return m_ctrl->IsShownOnScreen(); }));
    }
    void TearDown() override
    {
        m_ctrl->SetStyleSheet(nullptr);
        m_frame->Destroy();
        WaitFor([] { return wxTopLevelWindows.IsEmpty(); });
        delete m_sheet;
    }
    // The sheet's styles before the control takes it: the standard ones unless a test wants others.
    virtual void FillSheet(wxRichTextStyleSheet* sheet) { CreateDefaultStyles(sheet, 12); }

    wxFrame* m_frame = nullptr;
    Container* m_container = nullptr;
    wxRichTextCtrlEx* m_ctrl = nullptr;
    wxRichTextStyleSheet* m_sheet = nullptr;
};

} // namespace quobe::test
