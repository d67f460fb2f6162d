#include "ui/wxFixedSearchCtrl.h"

#include <wx/textctrl.h>

#include <algorithm>

wxFixedSearchCtrl::wxFixedSearchCtrl(wxWindow* parent, wxWindowID id, const wxString& value,
                                     const wxPoint& pos, const wxSize& size, long style,
                                     const wxValidator& validator, const wxString& name)
    : wxSearchCtrl(parent, id, value, pos, size, style, validator, name)
{
    m_text = FindChildTextCtrl(this);
    if (m_text)
        m_text->Bind(wxEVT_KEY_DOWN, &wxFixedSearchCtrl::OnTextKeyDown, this, m_text->GetId());
    SetMinSize(wxSize(std::max(size.x, NarrowestWidth()), size.y));
}

wxFixedSearchCtrl::~wxFixedSearchCtrl()
{
    if (m_text)
        m_text->Unbind(wxEVT_KEY_DOWN, &wxFixedSearchCtrl::OnTextKeyDown, this, m_text->GetId());
}

wxSize wxFixedSearchCtrl::DoGetBestSize() const
{
    wxSize best = wxSearchCtrl::DoGetBestSize();
    if (m_fixedHeight != -1)
        best.y = m_fixedHeight;
    return best;
}

int wxFixedSearchCtrl::NarrowestWidth() const
{
    // The search and clear icons with their padding, and a few characters between them.
    return FromDIP(64);
}

void wxFixedSearchCtrl::DoSetSize(int x, int y, int width, int height, int sizeFlags)
{
    if (width != wxDefaultCoord)
        width = std::max(width, NarrowestWidth());
    wxSearchCtrl::DoSetSize(x, y, width, height, sizeFlags);
}

void wxFixedSearchCtrl::OnTextKeyDown(wxKeyEvent& event)
{
    if (event.GetKeyCode() != WXK_TAB || !GetParent()) {
        event.Skip();
        return;
    }
    wxNavigationKeyEvent navigation;
    navigation.SetFromTab(true);
    navigation.SetDirection(!event.ShiftDown());
    navigation.SetEventObject(this);
    navigation.SetCurrentFocus(this);
    GetParent()->GetEventHandler()->ProcessEvent(navigation);
}

wxTextCtrl* FindChildTextCtrl(wxWindow* window)
{
    if (!window)
        return nullptr;
    for (wxWindow* child : window->GetChildren()) {
        if (auto* text = wxDynamicCast(child, wxTextCtrl))
            return text;
    }
    return nullptr;
}
