#pragma once

// A small panel of the editor palette holding one thumb wheel, set turning as it is made. It is made
// by its class name; the navigator settings belong to the inspector, which shows navigator controls
// of its own.

#include <wx/panel.h>

class wxThumbwheel;

class qbEditorPaletteNavigator : public wxPanel
{
public:
    enum
    {
        ID_THUMBWHEEL = 30801
    };

    qbEditorPaletteNavigator() = default;
    qbEditorPaletteNavigator(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                             const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL)
    {
        Create(parent, id, pos, size, style);
    }

    bool Create(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);

    wxThumbwheel* GetThumbwheel() const { return m_thumbwheel; }

private:
    void CreateControls();

    wxThumbwheel* m_thumbwheel = nullptr;

    wxDECLARE_DYNAMIC_CLASS(qbEditorPaletteNavigator);
};
