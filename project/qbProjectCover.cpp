// Turning the project's cover designs into pictures: for the book builds and for saving a cover.

#include "project/cdCoverDesign.h"
#include "project/qbProject.h"
#include "project/wxKeywordProvider.h"

#include "foundation/wxImageBlock.h"
#include "framework/tsProjectManager.h"

#include <wx/filename.h>
#include <wx/image.h>
#include <wx/log.h>

// Goes through a bitmap: the design draws itself with keywords from the project's basic
// information, and the bitmap is then converted. If drawing fails, neither image nor renderedSize
// is touched.
bool qbProject::RenderCoverDesign(wxImage& image, cdCoverDesign& design, const wxSize& size, wxSize* renderedSize)
{
    const ebEpubKeywordProvider keywords(&GetProjectData().m_basicInfo);
    // A book's cover never shows the designer's outlines.
    const bool outlines = design.GetShowOutlines();
    design.SetShowOutlines(false);
    // One given side is enough: (600, -1) counts as given and still passes -1 for the height,
    // while (-1, -1) does not.
    const bool given = size.x != -1 || size.y != -1;
    const wxBitmap bitmap = design.RenderToBitmap(&keywords, size.x, size.y, given, true);
    // Put back before the result is looked at, so that a failed rendering also leaves the design's
    // own setting as it was.
    design.SetShowOutlines(outlines);
    if (!bitmap.IsOk())
        return false;
    if (renderedSize)
        *renderedSize = bitmap.GetSize();
    image = bitmap.ConvertToImage();
    return image.IsOk();
}

bool qbProject::SaveCoverImage(const wxString& path, cdCoverDesign& design, int quality, const wxSize& size,
                               wxSize* renderedSize)
{
    // Settled before rendering, so an extension without an image type is turned down without
    // drawing anything.
    const int type = GetImageTypeFromExtension(path);
    if (type < 0) {
        const wxString extension = wxFileName(path).GetExt();
        tsProjectManager::ShowMessageBox(
            wxString::Format(_("Sorry, cannot save the cover image to %s extension.\nSpecify a PNG, JPEG, or GIF "
                               "file."),
                             extension.empty() ? _("unknown") : extension),
            _("Cover Design Generation"), wxOK | wxICON_EXCLAMATION, nullptr);
        return false;
    }
    wxImage image;
    if (!RenderCoverDesign(image, design, size, renderedSize))
        return false;
    // The option travels with the image, so it has to be set before SaveFile hands the image to
    // the format's handler.
    image.SetOption(wxIMAGE_OPTION_QUALITY, quality);
    bool saved = false;
    {
        // Holds back wxWidgets' own log messages until the block ends; the message box below is
        // then the one report of a failed save.
        wxLogNull quiet;
        saved = image.SaveFile(path, static_cast<wxBitmapType>(type));
    }
    if (!saved) {
        tsProjectManager::ShowMessageBox(wxString::Format(_("Sorry, cannot save the cover image to %s."), path),
                                         _("Cover Design Generation"), wxOK | wxICON_EXCLAMATION, nullptr);
        return false;
    }
    return true;
}
