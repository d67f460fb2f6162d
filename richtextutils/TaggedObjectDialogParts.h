#pragma once

// The parts the comment and conditional-content dialogs share: help texts that become tool tips when
// the user wants them, and the bottom row of "&Delete", OK, Cancel and "&Help".

#include <wx/dialog.h>

#include <functional>

class wxSizer;
class wxUICustomization;

// The application's help and tool-tip choices for these dialogs; not owned. Without them tool tips are
// shown and Help is disabled.
void SetTaggedObjectDialogCustomization(wxUICustomization* customization);

// Sets the help text, and the tool tip too when tool tips are wanted.
void SetTaggedObjectHelp(wxWindow* window, const wxString& text);

// Creates the dialog window (named "dialog", blocking events, with context help), lets the controls be
// made, then fits the dialog to them and centres it.
bool CreateTaggedObjectDialog(wxDialog* dialog, wxWindow* parent, wxWindowID id, const wxString& caption,
                              const wxPoint& pos, const wxSize& size, long style,
                              const std::function<void()>& createControls);

// Adds the button row to the sizer. "&Delete" ends the dialog with wxID_NO at once; Help shows the topic.
void AddTaggedObjectButtons(wxDialog* dialog, wxSizer* sizer, int border, int helpTopic);
