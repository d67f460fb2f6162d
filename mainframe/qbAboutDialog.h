#pragma once

// Help > About: the program's version, its build date and the libraries it is made with, on a
// page that the resource archive's "Resources/about.htm" may replace.

#include <wx/dialog.h>

class qbAboutDialog : public wxDialog
{
public:
    // The page from the archive, when the host has one; the built-in page otherwise.
    qbAboutDialog(wxWindow* parent, wxWindowID id, const wxString& caption, const wxString& page = wxString(),
                  const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                  long style = wxDEFAULT_DIALOG_STYLE);

    void CreateControls(const wxString& page);

    // "3.0.0": the program's version as the build gave it, whatever the locale.
    static wxString GetVersionText();
    // One line per library: its name and the version linked in.
    static wxString GetLibrariesHtml();
    // The page with "$VERSION$", "$DATE$", "$BGCOLOR$", "$TEXTCOLOR$", "$COPYRIGHTYEAR$" and
    // "$LIBRARIES$" filled in; an empty page gives the built-in one.
    static wxString MakePage(const wxString& page);

private:
    wxDECLARE_DYNAMIC_CLASS_NO_COPY(qbAboutDialog);
    qbAboutDialog() = default;
};
