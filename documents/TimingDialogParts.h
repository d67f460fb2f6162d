#pragma once

// What the timing set and clip timing dialogs share: how they are made and the row of buttons
// that closes them.

#include <wx/dialog.h>

#include <functional>

class wxStdDialogButtonSizer;

// Creates the dialog with context help and its events kept to itself, has the caller make its
// controls, then fits the dialog to them and centres it.
bool CreateTimingDialog(wxDialog* dialog, wxWindow* parent, wxWindowID id, const wxString& title,
                        const wxPoint& pos, const wxSize& size, long style,
                        const std::function<void()>& createControls);

// OK (the default), Cancel and Help in the platform's order, each with its help text and tip;
// Help opens the dialog's topic. The caller adds the row to the dialog's layout.
wxStdDialogButtonSizer* MakeTimingDialogButtons(wxDialog* dialog, int helpTopic);
