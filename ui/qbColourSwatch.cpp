/*
 * Lets the user pick a picture file in a dialog and remembers the folder for the next time.
 */
#include "ui/qbColourSwatch.h"

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/stdpaths.h>
#include <wx/toplevel.h>

wxIMPLEMENT_CLASS(qbColourSwatch, wxColourSwatch);

qbColourSwatch::qbColourSwatch(wxWindow* parent, wxWindowID id, const wxColour& colour, const wxPoint& pos,
                               const wxSize& size, long style, const wxValidator& validator)
    : wxColourSwatch(parent, id, pos, size, style, validator)
{
    // The default wxNullColour is not valid, so the swatch then keeps the colour its base class
    // gave it.
    if (colour.IsOk())
        SetColour(colour);
}

wxString qbColourSwatch::BrowseForImage(wxWindow* parent)
{
    // A current picture "pics/a.png" opens the dialog in "pics" with "a.png" filled in; a bare
    // file name has no path and falls through to the remembered folder.
    const wxFileName current(GetFilename());
    wxString folder = current.GetPath();
    if (folder.empty())
        folder = GetImageFolder();
    if (folder.empty())
        folder = wxStandardPaths::Get().GetDocumentsDir();
    wxWindow* owner = parent ? wxGetTopLevelParent(parent) : wxGetTopLevelParent(this);
    wxFileDialog dialog(owner, _("Browse for Image"), folder, current.GetFullName(),
                        _("Image Files|*.png;*.gif;*.jpeg;*.jpg;*.tif;*.tiff;*.bmp;*.xpm|All Files|*.*"), wxFD_OPEN,
                        wxDefaultPosition, wxDefaultSize, "filedlg");
    if (dialog.ShowModal() != wxID_OK)
        return wxString();
    // Reached only after OK, so cancelling keeps the remembered folder.
    SetImageFolder(wxFileName(dialog.GetPath()).GetPath());
    return dialog.GetPath();
}
