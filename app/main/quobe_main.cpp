#include "app/VantelleApp.h"
#include "app/qbStartWindow.h"

namespace {

// Stands in for the program's application object until that exists: no
// resource archive, settings or command line yet.
class qbStartApp : public VantelleApp
{
public:
    wxString GetResourceArchivePath() override { return wxString(); }
    bool ShowToolTips() override { return true; }
    bool LoadSettings() override { return true; }
    bool SaveSettings() override { return true; }

    bool OnInit() override
    {
        if (!VantelleApp::OnInit())
            return false;
        wxFrame* frame = qbCreateStartWindow();
        frame->Show();
        SetTopWindow(frame);
        return true;
    }
};

} // namespace

wxIMPLEMENT_APP(qbStartApp);
