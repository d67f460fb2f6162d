#pragma once

// The project-wide options of drawing objects: where their SVG and bitmap renderings are kept and
// what bitmaps are made of them.

#include <wx/string.h>

class wxImageFieldProperties
{
public:
    bool operator==(const wxImageFieldProperties& other) const
    {
        return m_folder == other.m_folder && m_imageType == other.m_imageType &&
               m_quality == other.m_quality && m_loadSVGFromExternalFile == other.m_loadSVGFromExternalFile &&
               m_saveSVGToExternalFile == other.m_saveSVGToExternalFile &&
               m_loadBitmapFromExternalFile == other.m_loadBitmapFromExternalFile &&
               m_saveBitmapToExternalFile == other.m_saveBitmapToExternalFile &&
               m_createBitmapsFromSVG == other.m_createBitmapsFromSVG &&
               m_removeBitmapsIfSVGPresent == other.m_removeBitmapsIfSVGPresent;
    }
    bool operator!=(const wxImageFieldProperties& other) const { return !(*this == other); }

    // An optional subfolder for external image files.
    wxString m_folder;
    // The toolkit's bitmap type numbers: 15 PNG, 17 JPEG, 11 TIFF, 1 BMP; -1 keeps the drawing's own.
    int m_imageType = 15;
    // JPEG quality in percent.
    int m_quality = 80;
    bool m_loadSVGFromExternalFile = false;
    bool m_saveSVGToExternalFile = false;
    bool m_loadBitmapFromExternalFile = false;
    bool m_saveBitmapToExternalFile = false;
    bool m_createBitmapsFromSVG = false;
    bool m_removeBitmapsIfSVGPresent = false;
};
