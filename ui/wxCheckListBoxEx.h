#pragma once

// The check list of the application's dialogs: it takes the colours of an ordinary list, so that a
// list with check boxes does not show the dialog's background behind its lines.

#include <wx/checklst.h>

class wxCheckListBoxEx : public wxCheckListBox
{
public:
    wxCheckListBoxEx() = default;
    wxCheckListBoxEx(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                     const wxSize& size = wxDefaultSize, const wxArrayString& choices = wxArrayString(),
                     long style = 0)
    {
        Create(parent, id, pos, size, choices, style);
    }

    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, const wxArrayString& choices = wxArrayString(), long style = 0);

    wxDECLARE_CLASS(wxCheckListBoxEx);
};
