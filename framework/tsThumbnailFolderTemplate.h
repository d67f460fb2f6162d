#pragma once

// The document template of thumbnail folders, with the settings of their page: its size limits,
// margin, background and alignment, an HTML template for the page, and whether thumbnails show.

#include "framework/tsDocumentTemplate.h"

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/gdicmn.h>

class tsThumbnailFolderTemplate : public tsDocumentTemplate
{
public:
    // flags 1 offers the kind in the New Document dialog.
    tsThumbnailFolderTemplate(wxClassInfo* documentClass, wxClassInfo* viewClass, const wxString& description,
                              const wxString& typeName, const wxString& defaultExtension, int flags);

    // -1 on either axis means no limit.
    const wxSize& GetMaxPageSize() const { return m_maxPageSize; }
    void SetMaxPageSize(const wxSize& size) { m_maxPageSize = size; }
    // Only the height is used: a fixed height for the page, -1 for automatic.
    const wxSize& GetPageSize() const { return m_pageSize; }
    void SetPageSize(const wxSize& size) { m_pageSize = size; }
    int GetMargin() const { return m_margin; }
    void SetMargin(int margin) { m_margin = margin; }
    const wxBitmap& GetBackgroundBitmap() const { return m_backgroundBitmap; }
    void SetBackgroundBitmap(const wxBitmap& bitmap) { m_backgroundBitmap = bitmap; }
    const wxColour& GetBackgroundColour() const { return m_backgroundColour; }
    void SetBackgroundColour(const wxColour& colour) { m_backgroundColour = colour; }
    bool GetUseBackgroundBitmap() const { return m_useBackgroundBitmap; }
    void SetUseBackgroundBitmap(bool use) { m_useBackgroundBitmap = use; }
    int GetVerticalAlignment() const { return m_verticalAlignment; }
    void SetVerticalAlignment(int alignment) { m_verticalAlignment = alignment; }
    // "$DOCNAME$" stands for the folder's title and "$CHILDREN$" for the list of its children.
    const wxString& GetHTMLTemplate() const { return m_htmlTemplate; }
    void SetHTMLTemplate(const wxString& html) { m_htmlTemplate = html; }
    bool GetShowThumbnails() const { return m_showThumbnails; }
    void SetShowThumbnails(bool show) { m_showThumbnails = show; }

private:
    wxSize m_maxPageSize{100000, 100000};
    wxSize m_pageSize{-1, -1};
    int m_margin = 0;
    wxBitmap m_backgroundBitmap;
    wxColour m_backgroundColour;
    bool m_useBackgroundBitmap = false;
    int m_verticalAlignment = 1;
    wxString m_htmlTemplate;
    bool m_showThumbnails = true;
};
