#pragma once

// A field that also carries a picture and named text data: how drawings live in the text. The field's
// special object sits in its properties, the rendered picture in its image block and the MathML and SVG
// sources in the data entries "mathml" and "svg". Whether the text shows the picture or the labelled box
// of the special object is decided per object by its "ShowImage" property (the optional-image field
// type below).

#include "richtextutils/wxRichTextFieldTypeSpecialObject.h"

#include <wx/bitmap.h>
#include <wx/richtext/richtextbuffer.h>

#include <utility>
#include <vector>

class wxRichTextImageField : public wxRichTextField
{
public:
    enum CacheState
    {
        CacheUnloaded = 0,
        CacheLoaded = 1,
        CacheBad = 2
    };

    wxRichTextImageField(const wxString& fieldType = wxEmptyString, wxRichTextObject* parent = nullptr);
    wxRichTextImageField(const wxRichTextImageField& other) : wxRichTextField() { Copy(other); }

    void Copy(const wxRichTextImageField& other);
    wxRichTextObject* Clone() const override { return new wxRichTextImageField(*this); }

    bool Draw(wxDC& dc, wxRichTextDrawingContext& context, const wxRichTextRange& range,
              const wxRichTextSelection& selection, const wxRect& rect, int descent, int style) override;
    bool Layout(wxDC& dc, wxRichTextDrawingContext& context, const wxRect& rect, const wxRect& parentRect,
                int style) override;
    bool IsEmpty() const override { return false; }
    bool IsFloatable() const override;
    bool IsFloating() const override;
    int GetFloatDirection() const override;
    wxTextAttrSize GetNaturalSize() const override;
    wxString GetXMLNodeName() const override { return "image-field"; }
    bool ImportFromXML(wxRichTextBuffer* buffer, wxXmlNode* node, wxRichTextXMLHandler* handler,
                       bool* recurse) override;
#if wxRICHTEXT_HAVE_DIRECT_OUTPUT
    bool ExportXML(wxOutputStream& stream, int indent, wxRichTextXMLHandler* handler) override;
#endif
#if wxRICHTEXT_HAVE_XMLDOCUMENT_OUTPUT
    bool ExportXML(wxXmlNode* parent, wxRichTextXMLHandler* handler) override;
#endif

    // The picture itself, drawn in place of the special object's box.
    virtual bool DrawImage(wxDC& dc, wxRichTextDrawingContext& context, const wxRichTextRange& range,
                           const wxRichTextSelection& selection, const wxRect& rect, int descent, int style);
    // Makes the display-size bitmap when it is missing, asked for (reset) or laid out at another size;
    // `size` gets the picture's size without box extras. False when there is no usable picture.
    virtual bool LoadImageCache(wxDC& dc, wxRichTextDrawingContext& context, wxSize& size, bool reset = false,
                                const wxSize& parentSize = wxDefaultSize);
    // The cache at exactly (width, height) from the picture (decoded from the block when empty); under
    // delayed loading only emptied. `changed` tells whether a new bitmap was needed.
    bool CacheBitmap(wxImage picture, const wxSize& size, bool delayed, bool& changed);
    bool LayoutImage(wxDC& dc, wxRichTextDrawingContext& context, const wxRect& rect, const wxRect& parentRect,
                     int style);
    bool GetImageRangeSize(const wxRichTextRange& range, wxSize& size, int& descent, wxDC& dc,
                           wxRichTextDrawingContext& context, int flags, const wxPoint& position,
                           const wxSize& parentSize, wxArrayInt* partialExtents) const;

    // Named text data; "" for a name that is not there.
    wxString GetData(const wxString& name) const;
    // Replaces the value of that name, else appends the pair.
    void SetData(const wxString& value, const wxString& name);
    const std::vector<std::pair<wxString, wxString>>& GetDataEntries() const { return m_data; }

    // The picture's box attributes, kept in the "Attributes" property.
    static wxRichTextAttr GetAttributes(const wxRichTextObject* object);
    static void StoreAttributes(wxRichTextObject* object, const wxRichTextAttr& attributes);
    using wxRichTextField::GetAttributes;
    // The object's own attributes from the property; without a picture its box settings go.
    void UpdateAttributes();
    // "ShowImage" is exactly "true" and there is picture data.
    bool ShowsImage() const;
    bool HasImageData() const { return m_imageBlock.IsOk() && m_imageBlock.GetDataSize() > 0; }

    wxRichTextImageBlock& GetImageBlock() { return m_imageBlock; }
    const wxRichTextImageBlock& GetImageBlock() const { return m_imageBlock; }
    const wxBitmap& GetImageCache() const { return m_imageCache; }
    // The size of the decoded picture; (-1, -1) until it is known.
    const wxSize& GetOriginalSize() const { return m_originalSize; }
    void SetOriginalSize(const wxSize& size) { m_originalSize = size; }
    int GetCacheState() const { return m_cacheState; }
    // Forgets the bitmap and the picture's size, so that the next layout decodes the picture again.
    void ResetImageCache();

    // The 24 x 24 checkerboard shown for a picture that cannot be decoded or while images are off.
    static wxBitmap MakePlaceholderBitmap();

private:
    // The box attributes the picture is laid out and drawn with.
    wxRichTextAttr GetBoxAttributes() const { return GetAttributes(this); }
    void SetPlaceholder(int state);

    wxRichTextImageBlock m_imageBlock;
    wxBitmap m_imageCache;
    wxSize m_originalSize{-1, -1};
    int m_cacheState = CacheUnloaded;
    std::vector<std::pair<wxString, wxString>> m_data;

    wxDECLARE_DYNAMIC_CLASS(wxRichTextImageField);
};

// Draws a drawing object as its picture when the object asks to show it and has one, otherwise as the
// special object's labelled box.
class wxRichTextFieldTypeOptionalImage : public wxRichTextFieldTypeSpecialObject
{
public:
    wxRichTextFieldTypeOptionalImage(const wxString& name, const wxString& label,
                                     int displayStyle = wxRICHTEXT_FIELD_STYLE_RECTANGLE)
        : wxRichTextFieldTypeSpecialObject(name, label, displayStyle)
    {
    }

    static bool ShowsImage(const wxRichTextObject* object);

    bool Draw(wxRichTextField* object, wxDC& dc, wxRichTextDrawingContext& context,
              const wxRichTextRange& range, const wxRichTextSelection& selection, const wxRect& rect,
              int descent, int style) override;
    bool Layout(wxRichTextField* object, wxDC& dc, wxRichTextDrawingContext& context, const wxRect& rect,
                const wxRect& parentRect, int style) override;
    bool GetRangeSize(wxRichTextField* object, const wxRichTextRange& range, wxSize& size, int& descent,
                      wxDC& dc, wxRichTextDrawingContext& context, int flags,
                      const wxPoint& position = wxPoint(0, 0), const wxSize& parentSize = wxDefaultSize,
                      wxArrayInt* partialExtents = nullptr) const override;

private:
    wxDECLARE_CLASS(wxRichTextFieldTypeOptionalImage);
};
