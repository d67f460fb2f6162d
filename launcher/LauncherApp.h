#pragma once

#include <wx/app.h>

// The launcher program: runs each of its arguments as a program, one after
// another, waiting for each to end before the next starts, except the last,
// which is started and left running. It opens no window and needs no display
// (its programs may well need one: they get our environment unchanged), so it
// is built on the toolkit's base application class.
class LauncherApp : public wxAppConsole
{
public:
    // Does all the work and answers false: there is no event loop to enter.
    bool OnInit() override;

private:
    // Starts the program an argument names and, when wait is set, blocks
    // until it has ended. Always succeeds: a program that cannot be started
    // is logged and skipped.
    bool RunArgument(const wxString& text, bool wait);

    wxDECLARE_DYNAMIC_CLASS(LauncherApp);
    wxDECLARE_EVENT_TABLE();
};
