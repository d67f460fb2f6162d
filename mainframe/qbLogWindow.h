#pragma once

// The "Log" page of the output pane: read-only rich text that builds and checks append lines to.

#include "richtextutils/wxRichTextCtrlEx.h"

class qbLogWindow : public wxRichTextCtrlEx
{
public:
    qbLogWindow() = default;
    qbLogWindow(wxWindow* parent, wxWindowID id)
        : wxRichTextCtrlEx(parent, id, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                           wxRE_MULTILINE | wxRE_READONLY, wxDefaultValidator, wxT("text"))
    {
        // Lines are never undone; keeping each one as an undo step would only grow.
        BeginSuppressUndo();
    }

    // One line at the end, in the default text colour, scrolled into view; the reader's caret
    // and selection do not decide where it goes.
    void AppendLine(const wxString& text);

private:
    wxDECLARE_DYNAMIC_CLASS_NO_COPY(qbLogWindow);
};
