#pragma once

// A document that holds one picture: its encoded bytes exactly as they came in (never re-encoded on
// the way through the project file), the decoded picture for display, the zoom of its view, the
// presentation texts used when it is placed in output, and its tags.
//
// The decoded picture is kept as an image rather than a display bitmap: it is made whenever the
// content is read, also where no display exists (batch runs, tests), and a view makes its bitmap
// from it. Stored bytes are outside input as much as a file is: their header is measured before
// they are decoded.

#include "foundation/wxImageBlock.h"
#include "framework/tsDocument.h"
#include "framework/tsDocumentTemplate.h"

#include <wx/image.h>
#include <wx/string.h>

class tsImageDocument : public tsDocument
{
public:
    explicit tsImageDocument(const wxString& title = wxString());

    // The records from "scale-to-fit" to "document-tags" and "image-block", followed directly by
    // the block itself, then the end record.
    bool WriteContent(wxOutputStream& stream) override;
    // Records it does not know are passed over. A block that does not decode keeps its bytes and
    // leaves the bitmap as it was.
    bool ReadContent(wxInputStream& stream) override;
    // Empties the picture unless it has changes not yet stored.
    bool UnloadContent() override;
    bool HasStoredContent() const override { return true; }
    tsDocument* Clone(tsProject* project) override;
    bool IsImageDocument() const override { return true; }
    bool CanMakeThumbnail() const override { return true; }
    // The picture scaled into the manager's thumbnail size, stored with the document.
    bool MakeThumbnail(tsThumbnailBundle& bundle) override;
    bool SupportsTags() const override { return true; }
    // The picture centred, at most 500 pixels on its longer side; flag 4 leaves out the heading,
    // flag 2 writes the picture into the page itself.
    bool WriteHtmlBody(wxTextOutputStream& stream, wxObject* styleSheet, int flags) override;
    wxString GetArtFileName() const override;

    // Everything but the HTML copy's file name.
    void CopyFrom(const tsImageDocument& other);
    bool MakeThumbnailFromImage(const wxImage& image, tsThumbnailBundle& bundle);
    // The temporary copy written for HTML output, kept while its extension stays the same.
    wxString GetHTMLImageFileName(const wxString& extension);
    // JPEG, GIF, TIFF, BMP, PNG, PNM, PCX, ICO or XPM by the file name's extension; -1 otherwise.
    static int GetImageTypeFromFileName(const wxString& path);

    const wxImageBlock& GetImageBlock() const { return m_imageBlock; }
    // Takes the bytes and decodes them for display; false (bytes kept) when they do not decode.
    bool SetImageBlock(const wxImageBlock& block);
    // Invalid when the bytes did not decode or were too large to.
    const wxImage& GetImage() const { return m_image; }
    bool GetScaleToFit() const { return m_scaleToFit; }
    void SetScaleToFit(bool scale) { m_scaleToFit = scale; }
    int GetZoomLevel() const { return m_zoomLevel; }
    void SetZoomLevel(int zoom) { m_zoomLevel = zoom; }
    const wxString& GetImageFilename() const { return m_imageFilename; }
    void SetImageFilename(const wxString& name) { m_imageFilename = name; }
    const wxString& GetAltText() const { return m_altText; }
    void SetAltText(const wxString& text) { m_altText = text; }

private:
    bool m_scaleToFit = false;
    int m_zoomLevel = 100;
    wxImage m_image;
    wxImageBlock m_imageBlock;
    wxString m_imageFilename;
    wxString m_alignment;
    wxString m_leftPadding;
    wxString m_rightPadding;
    wxString m_topPadding;
    wxString m_bottomPadding;
    wxString m_finalWidth;
    wxString m_finalHeight;
    wxString m_altText;
    bool m_enableImage = true;
    bool m_showPanel = true;
    wxString m_htmlImageFileName;

    wxDECLARE_DYNAMIC_CLASS(tsImageDocument);
};

class tsImageTemplate : public tsDocumentTemplate
{
public:
    tsImageTemplate(wxClassInfo* documentClass, wxClassInfo* viewClass, const wxString& description,
                    const wxString& typeName, const wxString& defaultExtension);

    // A new, empty image document for "BMP", "JPG", "PNG", "GIF", "ICO" and "TIF", in any case.
    tsDocument* CreateDocumentForExtension(const wxString& extension) override;

    wxDECLARE_CLASS(tsImageTemplate);
};
