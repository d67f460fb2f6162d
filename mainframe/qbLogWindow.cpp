#include "mainframe/qbLogWindow.h"

#include <wx/settings.h>

wxIMPLEMENT_DYNAMIC_CLASS(qbLogWindow, wxRichTextCtrlEx);

void qbLogWindow::AppendLine(const wxString& text)
{
    SelectNone();
    MoveEnd();
    // A colour left from an earlier line must not carry on into this one.
    BeginTextColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT));
    WriteText(text);
    Newline();
    EndTextColour();
    ShowPosition(GetLastPosition());
}
