#pragma once

// A number of seconds entered as hours, minutes and seconds: two spin controls and a text field for
// the seconds with three decimals, such as 1 : 2 : 05.500 for 3725.5. The seconds may be typed
// with "." or "," as the decimal mark.

#include <wx/panel.h>
#include <wx/validate.h>

class wxSpinCtrl;
class wxTextCtrl;

class wxTimeCtrl : public wxPanel
{
public:
    wxTimeCtrl() = default;
    wxTimeCtrl(wxWindow* parent, wxWindowID id, double seconds = 0.0, const wxPoint& pos = wxDefaultPosition,
               const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL | wxNO_BORDER)
    {
        Create(parent, id, seconds, pos, size, style);
    }
    bool Create(wxWindow* parent, wxWindowID id, double seconds = 0.0, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL | wxNO_BORDER);

    void SetValue(double seconds);
    double GetValue() const;

    wxSpinCtrl* GetHoursCtrl() const { return m_hours; }
    wxSpinCtrl* GetMinutesCtrl() const { return m_minutes; }
    wxTextCtrl* GetSecondsCtrl() const { return m_seconds; }

    // The seconds field's text for the seconds left after whole minutes: "%06.03f".
    static wxString FormatSeconds(double seconds);

private:
    wxSpinCtrl* m_hours = nullptr;
    wxSpinCtrl* m_minutes = nullptr;
    wxTextCtrl* m_seconds = nullptr;

    wxDECLARE_DYNAMIC_CLASS(wxTimeCtrl);
};

// Moves a double number of seconds into a wxTimeCtrl and back. The variable is not owned.
class wxTimeCtrlValidator : public wxValidator
{
public:
    explicit wxTimeCtrlValidator(double* value) : m_value(value) {}
    wxTimeCtrlValidator(const wxTimeCtrlValidator& other) : wxValidator(), m_value(other.m_value)
    {
        Copy(other);
    }
    wxObject* Clone() const override { return new wxTimeCtrlValidator(*this); }
    bool Validate(wxWindow*) override { return true; }
    bool TransferToWindow() override;
    bool TransferFromWindow() override;

private:
    double* m_value = nullptr;
};
