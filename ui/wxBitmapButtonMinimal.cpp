/*
 * Creates the button through wxBitmapButton, OR-ing wxNO_BORDER into the caller's style so that
 * its other style bits are kept.
 */
#include "ui/wxBitmapButtonMinimal.h"

wxIMPLEMENT_DYNAMIC_CLASS(wxBitmapButtonMinimal, wxBitmapButton);

bool wxBitmapButtonMinimal::Create(wxWindow* parent, wxWindowID id, const wxBitmap& bitmap, const wxPoint& pos,
                                   const wxSize& size, long style, const wxValidator& validator)
{
    return wxBitmapButton::Create(parent, id, bitmap, pos, size, style | wxNO_BORDER, validator, wxT("button"));
}
