#include "ui/wxFontSelectorCtrl.h"
#include "foundation/SystemColours.h"

#include <wx/dcclient.h>
#include <wx/dialog.h>
#include <wx/fontdlg.h>
#include <wx/frame.h>
#include "ui/wxMessageDialogEx.h"
#include <wx/settings.h>
#include <wx/spinctrl.h>

#include <algorithm>

wxIMPLEMENT_DYNAMIC_CLASS(wxFontSelectorCtrlEvent, wxNotifyEvent);
wxDEFINE_EVENT(wxEVT_FONT_SELECTOR_CHANGED, wxFontSelectorCtrlEvent);
wxIMPLEMENT_CLASS(wxFontSelectorCtrl, wxControl);
wxIMPLEMENT_DYNAMIC_CLASS(wxFontSelectorValidator, wxValidator);

wxFontSelectorCtrl::wxFontSelectorCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                       long style, const wxValidator& validator)
{
    if ((style & wxBORDER_MASK) == 0)
        style |= GetDefaultBorderStyle();
    Create(parent, id, pos, size, style, validator, wxS("control"));
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
    SetForegroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT));
    m_fontData.SetInitialFont(GetFont());
    m_fontData.SetChosenFont(GetFont());
    m_fontData.SetColour(GetForegroundColour());
    m_sampleText = wxS("abcdeABCDE");
    SetInitialSize(size);

    Bind(wxEVT_PAINT, &wxFontSelectorCtrl::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &wxFontSelectorCtrl::OnMouse, this);
    // Every other mouse event is taken here, so a click never does anything twice.
    for (const wxEventTypeTag<wxMouseEvent>& type : {wxEVT_LEFT_UP, wxEVT_LEFT_DCLICK, wxEVT_RIGHT_DOWN,
                                                     wxEVT_RIGHT_UP, wxEVT_MIDDLE_DOWN, wxEVT_MIDDLE_UP})
        Bind(type, [](wxMouseEvent&) {});
}

wxPoint wxFontSelectorCtrl::SampleOrigin(const wxSize& client, const wxSize& text)
{
    return wxPoint(std::max(2, (client.x - text.x) / 2), std::max(2, (client.y - text.y) / 2));
}

void wxFontSelectorCtrl::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    dc.SetFont(m_fontData.GetChosenFont().IsOk() ? m_fontData.GetChosenFont() : GetFont());
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    wxCoord width = 0;
    wxCoord height = 0;
    dc.GetTextExtent(m_sampleText, &width, &height);
    const wxPoint origin = SampleOrigin(GetClientSize(), wxSize(width, height));
    if (m_highlightColour.IsOk()) {
        dc.SetPen(wxPen(m_highlightColour, 1, wxPENSTYLE_SOLID));
        dc.SetBrush(wxBrush(m_highlightColour, wxBRUSHSTYLE_SOLID));
        dc.DrawRectangle(origin.x, origin.y, width, height);
    }
    dc.SetTextForeground(m_fontData.GetColour().IsOk() ? m_fontData.GetColour() : GetForegroundColour());
    dc.DrawText(m_sampleText, origin);
    dc.SetFont(wxNullFont);
}

void wxFontSelectorCtrl::OnMouse(wxMouseEvent&)
{
    wxWindow* parent = GetParent();
    while (parent && !wxDynamicCast(parent, wxDialog) && !wxDynamicCast(parent, wxFrame))
        parent = parent->GetParent();
    {
        wxFontDialog dialog(parent, m_fontData);
        dialog.SetTitle(_("Please choose a font"));
        if (dialog.ShowModal() == wxID_OK) {
            m_fontData = dialog.GetFontData();
            m_fontData.SetInitialFont(m_fontData.GetChosenFont());
        }
    }
    Refresh();
    wxFontSelectorCtrlEvent event(wxEVT_FONT_SELECTOR_CHANGED, GetId());
    GetEventHandler()->ProcessEvent(event);
}

wxFontSelectorValidator::wxFontSelectorValidator(wxFontData* fontData) : m_fontData(fontData) {}

wxFontSelectorValidator::wxFontSelectorValidator(wxFont* font, wxColour* colour) : m_font(font), m_colour(colour) {}

wxFontSelectorValidator::wxFontSelectorValidator(int* pointSize, int* family, int* weight, int* style,
                                                 bool* underlined, wxString* faceName)
    : m_pointSize(pointSize), m_family(family), m_weight(weight), m_style(style), m_underlined(underlined),
      m_faceName(faceName)
{
}

bool wxFontSelectorValidator::Validate(wxWindow* parent)
{
    wxWindow* window = GetWindow();
    if (!HasFontVariable())
        return false;
    if (wxDynamicCast(window, wxSpinCtrl))
        return true;
    if (!wxDynamicCast(window, wxFontSelectorCtrl))
        return false;
    if (!window->IsEnabled())
        return true;
    wxString problem;
    if (m_fontData ? !m_fontData->GetChosenFont().IsOk() : (m_font && !m_font->IsOk()))
        problem = _("The font is invalid.");
    else if (m_colour && !m_colour->IsOk())
        problem = _("The colour is invalid.");
    if (problem.empty())
        return true;
    wxMessageBoxEx(problem, _("Validation conflict"), wxOK | wxICON_EXCLAMATION, parent);
    return false;
}

bool wxFontSelectorValidator::TransferToWindow()
{
    wxWindow* window = GetWindow();
    if (!HasFontVariable())
        return false;
    if (auto* spin = wxDynamicCast(window, wxSpinCtrl)) {
        if (m_font && m_font->IsOk())
            spin->SetValue(m_font->GetPointSize());
        return true;
    }
    auto* control = wxDynamicCast(window, wxFontSelectorCtrl);
    if (!control)
        return false;
    wxFontData& data = control->GetFontData();
    if (m_fontData)
        data = *m_fontData;
    if (m_font) {
        data.SetInitialFont(*m_font);
        data.SetChosenFont(*m_font);
    }
    if (HasAttributes()) {
        const wxFont font(m_pointSize ? *m_pointSize : 12,
                          m_family ? static_cast<wxFontFamily>(*m_family) : wxFONTFAMILY_DEFAULT,
                          m_style ? static_cast<wxFontStyle>(*m_style) : wxFONTSTYLE_NORMAL,
                          m_weight ? static_cast<wxFontWeight>(*m_weight) : wxFONTWEIGHT_NORMAL,
                          m_underlined ? *m_underlined : false, m_faceName ? *m_faceName : wxString());
        data.SetInitialFont(font);
        data.SetChosenFont(font);
        m_shownFont = font;
    }
    if (m_colour)
        data.SetColour(*m_colour);
    control->Refresh();
    return true;
}

bool wxFontSelectorValidator::TransferFromWindow()
{
    wxWindow* window = GetWindow();
    if (!HasFontVariable())
        return false;
    if (auto* spin = wxDynamicCast(window, wxSpinCtrl)) {
        if (m_font && m_font->IsOk())
            m_font->SetPointSize(spin->GetValue());
        return true;
    }
    auto* control = wxDynamicCast(window, wxFontSelectorCtrl);
    if (!control)
        return false;
    const wxFontData& data = control->GetFontData();
    const wxFont font = data.GetChosenFont();
    if (m_fontData)
        *m_fontData = data;
    if (m_font)
        *m_font = font;
    if (font.IsOk() && !(m_shownFont.IsOk() && font == m_shownFont)) {
        if (m_pointSize)
            *m_pointSize = font.GetPointSize();
        if (m_family)
            *m_family = font.GetFamily();
        if (m_style)
            *m_style = font.GetStyle();
        if (m_weight)
            *m_weight = font.GetWeight();
        if (m_underlined)
            *m_underlined = font.GetUnderlined();
        if (m_faceName)
            *m_faceName = font.GetFaceName();
    }
    if (m_colour)
        *m_colour = data.GetColour();
    return true;
}
