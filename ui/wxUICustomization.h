#pragma once

// Hooks through which the toolkit's dialogs ask their host application for
// services they cannot provide themselves. The application installs its own
// subclass; the base answers as if there were no host.

#include <wx/object.h>
#include <wx/string.h>

#include <functional>

class wxBoxSizer;
class wxWindow;

class wxUICustomization : public wxObject
{
public:
    wxUICustomization() = default;
    ~wxUICustomization() override = default;

    // Shows the help topic registered under the number for the window; false
    // when nothing was shown.
    virtual bool ShowHelp(int helpId, wxWindow* window);

    virtual bool ShowToolTips();

private:
    wxDECLARE_CLASS(wxUICustomization);
};

// What a dialog's controls are given for their help text: the text as help, and as the tool tip too
// when the customization (or, with none, the default) shows tool tips.
std::function<void(wxWindow*, const wxString&)> MakeHelpTextSetter(wxUICustomization* customization);
// The same for a dialog that decides itself whether it shows tool tips.
std::function<void(wxWindow*, const wxString&)> MakeHelpTextSetter(bool showToolTips);

// The vertical column a dialog lays its controls out in, inside the dialog's own sizer with a border.
wxBoxSizer* MakeDialogColumn(wxWindow* dialog, int border);
