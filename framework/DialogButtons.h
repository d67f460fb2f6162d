#pragma once

// The button row that the framework's document dialogs share, with the help texts of OK and Cancel.

class wxDialog;
class wxSizer;

// Adds the standard row for the buttons (wxOK, wxCANCEL, wxHELP) to the sizer with the sizer flags;
// OK becomes the default button.
void AddDialogButtonRow(wxDialog* dialog, wxSizer* sizer, int buttons, int proportion, int sizerFlags);
