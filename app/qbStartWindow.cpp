/*
 * Builds a plain top-level frame holding one panel and a status bar, returned unshown.
 */
#include "app/qbStartWindow.h"

#include <wx/panel.h>

wxFrame* qbCreateStartWindow()
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, wxT("Quobe"), wxDefaultPosition, wxSize(1000, 700));
    new wxPanel(frame);
    frame->CreateStatusBar();
    return frame;
}
