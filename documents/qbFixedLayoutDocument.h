#pragma once

// One page of a fixed-layout book: text boxes placed on a page of fixed size, with the page's
// position in a spread (left, right, both halves, blank). The book builders write it as one XHTML
// page whose boxes are positioned absolutely. Everything the page holds is kept in the stored
// form of the rich-text document, as records of its own after the section properties.

#include "documents/qbRichTextScrap.h"
#include "documents/qbSectionProperties.h"
#include "foundation/PictureHeaders.h"
#include "foundation/wxImageBlock.h"

#include <wx/gdicmn.h>
#include <wx/richtext/richtextbuffer.h>

#include <memory>
#include <vector>

class ebEpubGenerator;
class ebHtmlFile;
class qbBuildConfiguration;
class qbHTMLPageContext;
class qbProject;
class qbWrittenImages;
class wxProgressNotifier;

// A text box of the page: its name, its place and size in page pixels, and its text.
class qbFixedLayoutRichTextShape
{
public:
    qbFixedLayoutRichTextShape();

    wxString m_name;
    wxRect m_rect;
    wxRichTextBuffer m_buffer;
};

class qbFixedLayoutDocument : public qbRichTextScrap
{
public:
    explicit qbFixedLayoutDocument(const wxString& title = wxString());
    ~qbFixedLayoutDocument() override;

    // Takes the page record the creator passes (size, margin, page position); without one, the
    // project's defaults for new pages.
    bool InitialiseNew(int flags, wxObject* data) override;
    qbSectionProperties* GetSectionProperties() override { return &m_properties; }
    bool IsFixedLayout() const override { return true; }
    // Two while the current configuration splits double-page spreads into two pages and this page
    // is one; otherwise one.
    int GetPagesPerSpread() override;
    // The text boxes of the page (with a split spread, of its left or right half) in reading order,
    // each as a box of its page-pixel size in a paragraph of its own.
    bool LoadAllUnits(wxRichTextParagraphLayoutBox* box, int page) override;

    // How the configuration prints a page: tenths of a millimetre of the printed text width per page
    // pixel ("Page width" pixels, 1000 when unset), and the printed width against the page's own at
    // the configuration's dots per inch. False without a configuration.
    static bool GetPageScale(const qbBuildConfiguration* configuration, double& scale, double& printedScale);

    int GetPageType() const { return m_pageType; }
    void SetPageType(int type) { m_pageType = type; }
    int GetPageWidth() const { return m_pageSize.x; }
    int GetPageHeight() const { return m_pageSize.y; }
    void SetPageSize(const wxSize& size) { m_pageSize = size; }
    int GetMargin() const { return m_margin; }
    void SetMargin(int margin) { m_margin = margin; }

    // The picture behind the page, kept in its file's own format; "Bitmap" as the kind once a
    // picture is set, empty while the page has none.
    const wxImageBlock& GetBackgroundImage() const { return m_backgroundImage; }
    const wxString& GetBackgroundKind() const { return m_backgroundKind; }
    bool HasBackgroundImage() const { return m_backgroundKind == wxT("Bitmap") && m_backgroundImage.IsOk(); }
    wxSize GetBackgroundSize() const { return m_backgroundSize; }
    const wxString& GetBackgroundFileName() const { return m_backgroundFileName; }
    // The file (when it exists) or else the image, as PNG, becomes the background; false when
    // neither gives a picture. The background takes the page size.
    bool SetBackgroundImage(const wxImage& image, const wxString& fileName);
    // The block becomes the background as it is, with the picture's pixel size; false when the
    // block holds no picture that decodes.
    bool SetBackgroundImageBlock(const wxImageBlock& block, const wxSize& size);
    // The background as a picture; an invalid image without one.
    wxImage GetBackgroundPicture() const;

    size_t GetShapeCount() const { return m_shapes.size(); }
    qbFixedLayoutRichTextShape* GetTextShape(size_t index) const
    {
        return index < m_shapes.size() ? m_shapes[index].get() : nullptr;
    }
    // A new text box on top of the others; the page counts as changed.
    qbFixedLayoutRichTextShape* AddTextShape(const wxString& name, const wxRect& rect);

protected:
    void WriteRecordsBeforeContent(wxVariantStream& records) override;
    void BeginReadingRecords() override;
    bool ReadOwnRecord(const wxVariant& record) override;

private:
    qbSectionProperties m_properties;
    int m_pageType = 0;
    wxSize m_pageSize{-1, -1};
    int m_margin = 0;
    wxImageBlock m_backgroundImage;
    wxString m_backgroundKind;
    wxSize m_backgroundSize{-1, -1};
    wxString m_backgroundFileName;
    std::vector<std::unique_ptr<qbFixedLayoutRichTextShape>> m_shapes;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(qbFixedLayoutDocument);
};

// The template of the page kind "fixed-layout-section-document"; pages are not edited in a view of
// their own yet.
class qbFixedLayoutDocumentTemplate : public tsRichTextDocumentTemplate
{
public:
    qbFixedLayoutDocumentTemplate();

private:
    wxDECLARE_CLASS(qbFixedLayoutDocumentTemplate);
};

// Installs the factory of the page kind, so that the project type's registration makes it.
void InstallFixedLayoutDocumentType();
