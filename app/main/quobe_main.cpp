#include "app/qbStartWindow.h"

#include <wx/app.h>

namespace {

class qbStartApp : public wxApp
{
public:
    bool OnInit() override
    {
        if (!wxApp::OnInit())
            return false;
        wxFrame* frame = qbCreateStartWindow();
        frame->Show();
        SetTopWindow(frame);
        return true;
    }
};

} // namespace

wxIMPLEMENT_APP(qbStartApp);
