#include "launcher/LauncherApp.h"

#include "launcher/LauncherCommand.h"

wxIMPLEMENT_DYNAMIC_CLASS(LauncherApp, wxAppConsole);

wxBEGIN_EVENT_TABLE(LauncherApp, wxAppConsole) wxEND_EVENT_TABLE();

bool LauncherApp::OnInit()
{
    // The base class would parse options here; our arguments are programs,
    // so "--help" or "-v" must not be taken as options of our own.
    const int count = argc;
    for (int i = 1; i < count; ++i)
        RunArgument(argv[i], i < count - 1);
    return false;
}

bool LauncherApp::RunArgument(const wxString& text, bool wait)
{
    qbStartLauncherCommand(qbParseLauncherArgument(text), wait);
    return true;
}
