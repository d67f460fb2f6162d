#pragma once

// Pointing at the navigator's entries with the real mouse, for the GUI tests of the navigator.

#include "framework/tsFrame.h"
#include "framework/tsProjectNavigator.h"
#include "framework/tsTreeCtrl.h"
#include "support/GuiTestSupport.h"

#include <wx/uiaction.h>

namespace quobe::test {

inline wxTreeItemId EntryOf(const tsDocument* document)
{
    tsNavigatorItemTree* item = GetDocumentNavigatorItem(document);
    return item ? item->GetTreeItemId() : wxTreeItemId();
}

// The middle of the document's label on the screen, once the tree has placed its entries.
inline wxPoint ScreenPointOfEntry(wxTreeCtrl* tree, const tsDocument* document)
{
    wxRect rect;
    WaitFor([&] {
        wxTheApp->ProcessIdle();
        return tree->GetBoundingRect(EntryOf(document), rect, true) && rect.width > 0;
    });
    return tree->ClientToScreen(wxPoint(rect.x + rect.width / 2, rect.y + rect.height / 2));
}

// Presses the left button at one point, moves in steps to the other and lets go there. GTK's tree
// starts and ends its drag itself from these events under Xvfb.
inline void DragWithMouse(const wxPoint& from, const wxPoint& to)
{
    wxUIActionSimulator sim;
    sim.MouseMove(from);
    WaitFor([] { return false; }, 100);
    sim.MouseDown();
    WaitFor([] { return false; }, 50);
    for (int step = 1; step <= 10; ++step) {
        sim.MouseMove(from + (to - from) * step / 10);
        WaitFor([] { return false; }, 30);
    }
    sim.MouseUp();
}

// Sends the command into the frame as a menu would, through the frame's routing.
inline void SendCommand(tsFrame* frame, int id)
{
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(frame);
    frame->ProcessEvent(event);
}

// Whether the frame's routing leaves the command's menu item enabled; its text and check mark when
// something set them.
inline bool MenuItemEnabled(tsFrame* frame, int id, wxString* text = nullptr, bool* checked = nullptr)
{
    wxUpdateUIEvent event(id);
    event.SetEventObject(frame);
    frame->ProcessEvent(event);
    if (text)
        *text = event.GetSetText() ? event.GetText() : wxString();
    if (checked)
        *checked = event.GetSetChecked() && event.GetChecked();
    return !event.GetSetEnabled() || event.GetEnabled();
}

} // namespace quobe::test
