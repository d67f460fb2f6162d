/*
 * Splits a number of seconds over an hours, a minutes and a seconds field and adds them up again.
 * Create builds the three fields before it calls SetValue, which writes to all of them; GetValue
 * reads them afresh each time, so no separate total is stored. The validator carries the value
 * between the control and a caller's variable through the same two methods.
 */
#include "ui/wxTimeCtrl.h"

#include "foundation/TextConversions.h"

#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cmath>

wxIMPLEMENT_DYNAMIC_CLASS(wxTimeCtrl, wxPanel);

bool wxTimeCtrl::Create(wxWindow* parent, wxWindowID id, double seconds, const wxPoint& pos, const wxSize& size,
                        long style)
{
    if (!wxPanel::Create(parent, id, pos, size, style))
        return false;
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    SetSizer(row);
    m_hours = new wxSpinCtrl(this, wxID_ANY, "0", wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 0, 10000, 0);
    row->Add(m_hours, 0, wxALIGN_CENTER_VERTICAL);
    row->Add(new wxStaticText(this, wxID_STATIC, ":"), 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, FromDIP(3));
    m_minutes = new wxSpinCtrl(this, wxID_ANY, "0", wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 0, 59, 0);
    row->Add(m_minutes, 0, wxALIGN_CENTER_VERTICAL);
    row->Add(new wxStaticText(this, wxID_STATIC, ":"), 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, FromDIP(3));
    // The width is measured from a longer text than the usual six characters, which leaves room
    // for typing.
    m_seconds = new wxTextCtrl(this, wxID_ANY, FormatSeconds(0.0), wxDefaultPosition,
                               wxSize(GetTextExtent("000.0000").x + FromDIP(16), -1));
    row->Add(m_seconds, 0, wxALIGN_CENTER_VERTICAL);
    SetValue(seconds);
    Fit();
    return true;
}

wxString wxTimeCtrl::FormatSeconds(double seconds)
{
    return wxString::Format("%06.03f", seconds);
}

void wxTimeCtrl::SetValue(double seconds)
{
    // Written as a negated test so that NaN, which fails every comparison, also becomes 0.
    if (!(seconds >= 0.0))
        seconds = 0.0;
    // 7384.25 gives 2 hours; the 184.25 left gives 3 minutes, and 4.25 remains, shown as 04.250.
    const int hours = int(seconds / 3600.0);
    const int minutes = int((seconds - hours * 3600.0) / 60.0);
    m_hours->SetValue(hours);
    m_minutes->SetValue(minutes);
    // ChangeValue sends no text event, unlike SetValue of a text control.
    m_seconds->ChangeValue(FormatSeconds(seconds - hours * 3600.0 - minutes * 60.0));
}

// The seconds field is not held below 60: 1 hour, 0 minutes and a typed 90 make 3690.
double wxTimeCtrl::GetValue() const
{
    return m_hours->GetValue() * 3600.0 + m_minutes->GetValue() * 60.0 + StringToDouble(m_seconds->GetValue());
}

bool wxTimeCtrlValidator::TransferToWindow()
{
    // The cast gives null for a window of another class, and the transfer then reports failure. It
    // relies on the class information declared for wxTimeCtrl.
    auto* control = wxDynamicCast(GetWindow(), wxTimeCtrl);
    if (!control || !m_value)
        return false;
    control->SetValue(*m_value);
    return true;
}

bool wxTimeCtrlValidator::TransferFromWindow()
{
    auto* control = wxDynamicCast(GetWindow(), wxTimeCtrl);
    if (!control || !m_value)
        return false;
    *m_value = control->GetValue();
    return true;
}
