/*
 * Creates the base check list first and then gives it the system's window and window-text colours;
 * if creation fails it returns false before touching a colour.
 */
#include "ui/wxCheckListBoxEx.h"

#include <wx/settings.h>

wxIMPLEMENT_CLASS(wxCheckListBoxEx, wxCheckListBox);

bool wxCheckListBoxEx::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                              const wxArrayString& choices, long style)
{
    if (!wxCheckListBox::Create(parent, id, pos, size, choices, style, wxDefaultValidator, wxS("listBox")))
        return false;
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
    SetForegroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT));
    return true;
}
