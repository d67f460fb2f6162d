#pragma once

// Hooks through which the toolkit's dialogs ask their host application for
// services they cannot provide themselves. The application installs its own
// subclass; the base answers as if there were no host.

#include <wx/object.h>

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
