#pragma once

// Pages for print-oriented output: a page layout style holds the geometry and numbering of a page,
// a master page style the header and footer content and the page layout it uses. Readers of
// documents with pages (OpenDocument, Word) make them; writers of such documents turn them back into
// pages. Sizes are the toolkit's dimensions, tenths of a millimetre where a reader sets them.

#include <wx/object.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/string.h>

// The area of a header or footer and its switches.
class wxRichTextHeaderFooterSettings
{
public:
    bool operator==(const wxRichTextHeaderFooterSettings& other) const;
    bool operator!=(const wxRichTextHeaderFooterSettings& other) const { return !(*this == other); }

    // Height (the box height), margins, padding, borders and background of the area.
    wxRichTextAttr m_attributes;
    bool m_autoFitHeight = true;
    bool m_enabled = false;
    bool m_sameOnFirstPage = true;
    bool m_sameOnLeftAndRight = true;
};

class wxRichTextPageLayoutStyle : public wxObject
{
public:
    enum
    {
        LayoutAllPages = 0,
        LayoutMirrored = 1,
        LayoutRightPagesOnly = 2,
        LayoutLeftPagesOnly = 3
    };

    wxRichTextPageLayoutStyle() = default;
    wxRichTextPageLayoutStyle(const wxRichTextPageLayoutStyle& other) : wxObject() { Copy(other); }
    wxRichTextPageLayoutStyle& operator=(const wxRichTextPageLayoutStyle& other)
    {
        Copy(other);
        return *this;
    }
    ~wxRichTextPageLayoutStyle() override = default;

    void Copy(const wxRichTextPageLayoutStyle& other);
    // Every field but the name; a style made on the fly is found again by its content.
    bool EqualsIgnoringName(const wxRichTextPageLayoutStyle& other) const;
    bool operator==(const wxRichTextPageLayoutStyle& other) const;
    bool operator!=(const wxRichTextPageLayoutStyle& other) const { return !(*this == other); }

    // In centimetres: the explicit size when both are set in tenths of a millimetre, else the paper's
    // (by id, then by name, the application's papers before the toolkit's), else A4. True only for
    // an explicit size.
    bool GetPageSize(float& width, float& height) const;
    // The page less those margins that are set in tenths of a millimetre.
    bool GetTextAreaSize(float& width, float& height) const;

    // The toolkit's paper id (wxPaperSize); 0 for none.
    int m_paperSize = 3;
    // Looked up when the id finds nothing.
    wxString m_paperSizeName;
    // Page width and height as the box width and height, the page margins as the box margins.
    wxRichTextAttr m_sizeAttributes;
    wxString m_name;
    int m_layoutMode = LayoutAllPages;
    // The page number's format as the toolkit's bullet style flags.
    int m_numberingStyle = wxTEXT_ATTR_BULLET_STYLE_ARABIC;
    bool m_registerTrue = false;
    wxString m_registerTrueParagraphStyle;
    int m_startNumber = 1;
    bool m_specifyStartNumber = false;
    wxRichTextHeaderFooterSettings m_header;
    wxRichTextHeaderFooterSettings m_footer;

private:
    wxDECLARE_DYNAMIC_CLASS(wxRichTextPageLayoutStyle);
};

class wxRichTextMasterPageStyle : public wxObject
{
public:
    wxRichTextMasterPageStyle() = default;
    wxRichTextMasterPageStyle(const wxRichTextMasterPageStyle& other) : wxObject() { Copy(other); }
    wxRichTextMasterPageStyle& operator=(const wxRichTextMasterPageStyle& other)
    {
        Copy(other);
        return *this;
    }
    ~wxRichTextMasterPageStyle() override = default;

    void Copy(const wxRichTextMasterPageStyle& other);
    // The names and the content of all six buffers.
    bool operator==(const wxRichTextMasterPageStyle& other) const;
    bool operator!=(const wxRichTextMasterPageStyle& other) const { return !(*this == other); }

    wxRichTextBuffer m_header;
    wxRichTextBuffer m_headerFirstPage;
    wxRichTextBuffer m_headerLeftPage;
    wxRichTextBuffer m_footer;
    wxRichTextBuffer m_footerFirstPage;
    wxRichTextBuffer m_footerLeftPage;
    wxString m_name;
    // The master page of the pages that follow this one.
    wxString m_nextStyleName;
    wxString m_pageLayoutName;

    // A page style as the user edits it and the project keeps it: its own page geometry, the
    // header and footer switches, and whether it sets a page size at all (else the configuration's
    // page set-up holds). Readers of documents use m_pageLayoutName instead.
    wxRichTextPageLayoutStyle m_pageLayout;
    bool m_specifyPageSize = false;
    bool m_alternatePageStyles = false;
    wxString m_masterPageName;

    // The program-wide style whose paper a page style takes when the writer asks for a page size of
    // its own: the print configuration's paper once the page style tools have set it.
    static wxRichTextMasterPageStyle& GetDefaultMasterPageStyle();

    // Clears the two page-set-up flags, as reading a stored style starts with.
    void ResetFlags()
    {
        m_specifyPageSize = false;
        m_alternatePageStyles = false;
    }

private:
    wxDECLARE_DYNAMIC_CLASS(wxRichTextMasterPageStyle);
};
