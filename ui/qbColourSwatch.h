#pragma once

// The program's colour swatch: as the toolkit's, with the program's own way of asking for a
// picture.

#include "ui/wxColourSwatch.h"

class qbColourSwatch : public wxColourSwatch
{
public:
    qbColourSwatch(wxWindow* parent, wxWindowID id, const wxColour& colour = wxNullColour,
                   const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0,
                   const wxValidator& validator = wxDefaultValidator);

    // The picture file chosen over the swatch's top-level window, starting at the current picture,
    // else the last folder browsed, else the documents folder; empty when cancelled.
    wxString BrowseForImage(wxWindow* parent);
    wxString ChooseImageFile(wxWindow* parent) override { return BrowseForImage(parent); }

private:
    wxDECLARE_CLASS(qbColourSwatch);
};
