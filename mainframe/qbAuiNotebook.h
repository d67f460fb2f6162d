#pragma once

// The frame's tabbed notebooks (organizer, palettes). Of the pages dragged in from another
// notebook they take only the movable tool windows: home, project, web, and the help bookshelf.

#include "ui/svDropTargetNotebook.h"

class qbAuiNotebook : public svDropTargetNotebook
{
public:
    qbAuiNotebook() { SetAcceptedIds(MovableWindowIds()); }
    qbAuiNotebook(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                  const wxSize& size = wxDefaultSize, long style = wxAUI_NB_DEFAULT_STYLE)
    {
        SetAcceptedIds(MovableWindowIds());
        Create(parent, id, pos, size, style);
    }

    static std::vector<int> MovableWindowIds() { return {3500, 3502, 3507, 3508, 3509}; }

private:
    wxDECLARE_DYNAMIC_CLASS(qbAuiNotebook);
};

// The pane notebooks' tabs follow the advanced setting "Small text size adjustment": the GUI font
// that many points larger (smaller when negative); left alone at 0.
void ApplySmallTextSizeAdjustment(wxWindow* notebook);
