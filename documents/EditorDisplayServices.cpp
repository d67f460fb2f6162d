/*
 * Keeps the display settings in the static state of the drawing classes, and redraws the open
 * editors when the field mode changes.
 */
#include "documents/EditorDisplayServices.h"

#include "richtextutils/wxRichTextEnhancedDrawingHandler.h"
#include "richtextutils/wxRichTextFieldTypeSpecialObject.h"

#include <wx/richtext/richtextctrl.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

#include <vector>

int qbEditorDisplayServices::GetFieldDisplayMode() const
{
    return wxRichTextFieldTypeSpecialObject::GetFieldDisplayMode();
}

void qbEditorDisplayServices::SetFieldDisplayMode(int mode)
{
    wxRichTextFieldTypeSpecialObject::SetFieldDisplayMode(mode);
    qbRedrawAllEditors();
}

bool qbEditorDisplayServices::GetShowEditorHighlighting() const
{
    return wxRichTextEnhancedDrawingHandler::GetShowHighlighting();
}

void qbRedrawAllEditors()
{
    wxBusyCursor busy;
    // An explicit stack replaces recursion, so editors nested at any depth below a top-level
    // window are reached.
    std::vector<wxWindow*> pending(wxTopLevelWindows.begin(), wxTopLevelWindows.end());
    while (!pending.empty()) {
        wxWindow* window = pending.back();
        pending.pop_back();
        if (auto* control = wxDynamicCast(window, wxRichTextCtrl)) {
            // Invalidating marks the whole layout as stale; Refresh alone would repaint the old
            // one.
            control->GetBuffer().Invalidate(wxRICHTEXT_ALL);
            control->Refresh(false);
        }
        for (wxWindow* child : window->GetChildren())
            pending.push_back(child);
    }
}
