#pragma once

// A bitmap button drawn without a border, for the small image buttons (a tab's close button) that
// sit on surfaces drawn by their owner.

#include <wx/bmpbuttn.h>

class wxBitmapButtonMinimal : public wxBitmapButton
{
public:
    wxBitmapButtonMinimal() = default;
    wxBitmapButtonMinimal(wxWindow* parent, wxWindowID id, const wxBitmap& bitmap,
                          const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                          long style = 0)
    {
        Create(parent, id, bitmap, pos, size, style);
    }

    // The style always carries wxNO_BORDER; the window is named "button".
    bool Create(wxWindow* parent, wxWindowID id, const wxBitmap& bitmap, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = 0,
                const wxValidator& validator = wxDefaultValidator);

private:
    wxDECLARE_DYNAMIC_CLASS(wxBitmapButtonMinimal);
};
