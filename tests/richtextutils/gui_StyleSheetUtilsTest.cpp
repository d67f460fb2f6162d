/*
 * Checks that one call to SendStyleSheetChangedEvent() reaches two handlers attached to the same
 * rich text buffer, and that a null control sends nothing. Each listener stores what its last
 * event carried, and the test compares the stored values with the control and its sheet.
 */
#include "richtextutils/StyleSheetUtils.h"
#include "support/GuiTestSupport.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/richtext/richtextctrl.h>

namespace {

// Stands in for an editor window that listens on the buffer.
class StyleSheetListener : public wxEvtHandler
{
public:
    StyleSheetListener() { Bind(wxEVT_RICHTEXT_STYLESHEET_CHANGED, &StyleSheetListener::OnChanged, this); }

    void OnChanged(wxRichTextEvent& event)
    {
        ++m_count;
        m_id = event.GetId();
        m_object = event.GetEventObject();
        m_oldSheet = event.GetOldStyleSheet();
        m_newSheet = event.GetNewStyleSheet();
        // Skipping leaves the event unconsumed by this listener.
        event.Skip();
    }

    int m_count = 0;
    int m_id = 0;
    wxObject* m_object = nullptr;
    wxRichTextStyleSheet* m_oldSheet = nullptr;
    wxRichTextStyleSheet* m_newSheet = nullptr;
};

TEST(StyleSheetChangedEventTest, ReachesEveryHandlerOfTheBuffer)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Styles");
    auto* control = new wxRichTextCtrl(frame, 4711);
    auto* sheet = new wxRichTextStyleSheet;
    // The sheet is in place before the listeners are attached, so they can count only what is sent
    // afterwards.
    control->SetStyleSheet(sheet);
    StyleSheetListener first, second;
    control->GetBuffer().AddEventHandler(&first);
    control->GetBuffer().AddEventHandler(&second);

    SendStyleSheetChangedEvent(control);
    SendStyleSheetChangedEvent(nullptr);

    for (const StyleSheetListener* listener : {&first, &second}) {
        EXPECT_EQ(listener->m_count, 1);
        EXPECT_EQ(listener->m_id, 4711);
        EXPECT_EQ(listener->m_object, control);
        // No sheet is swapped here, so old and new are the same one.
        EXPECT_EQ(listener->m_oldSheet, sheet);
        EXPECT_EQ(listener->m_newSheet, sheet);
    }
    // The listeners live on the stack and must leave the buffer before they go out of scope.
    control->GetBuffer().RemoveEventHandler(&first);
    control->GetBuffer().RemoveEventHandler(&second);
    // The control lets go of the sheet before the test, which owns it, deletes it.
    control->SetStyleSheet(nullptr);
    delete sheet;
    frame->Destroy();
    quobe::test::WaitFor([] { return wxTopLevelWindows.IsEmpty(); });
}

} // namespace
