#pragma once

// A drawing's settings as one value: read from its image field (special-object properties, the field's
// own properties, its picture and its SVG and MathML data), changed, compared and stored back. Every
// editor and writer of drawings goes through this record rather than the field's parts.

#include <wx/object.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/string.h>

class wxRichTextImageInfo;
class wxRichTextSpecialObject;
class wxWindow;

// The first path of the pattern (with %d for a count from 1) not yet taken in the temporary folder.
wxString MakeFreeTemporaryPath(const wxString& pattern);

class wxRichTextImageFieldInfo : public wxObject
{
public:
    wxRichTextImageFieldInfo() { Init(); }

    void Init() { m_showImage = false; }

    bool m_showImage = false;
    // The picture's box attributes (margins, borders, float, size).
    wxRichTextAttr m_attributes;
    // A copy of the field's own property list.
    wxRichTextProperties m_objectProperties;

private:
    wxDECLARE_DYNAMIC_CLASS(wxRichTextImageFieldInfo);
};

class wxRichTextDrawingInfo : public wxRichTextImageFieldInfo
{
public:
    wxRichTextDrawingInfo() { Init(); }
    wxRichTextDrawingInfo(const wxRichTextSpecialObject& special, wxRichTextObject* field);
    wxRichTextDrawingInfo(const wxRichTextDrawingInfo& other) : wxRichTextImageFieldInfo() { Copy(other); }
    wxRichTextDrawingInfo& operator=(const wxRichTextDrawingInfo& other)
    {
        if (this != &other)
            Copy(other);
        return *this;
    }

    // The texts and times emptied, mode 0, both flags off; names, links and the picture stay.
    void Init();
    void Copy(const wxRichTextDrawingInfo& other);
    bool operator==(const wxRichTextDrawingInfo& other) const;
    bool operator!=(const wxRichTextDrawingInfo& other) const { return !(*this == other); }

    // From the special object's properties and, when the field is an image field, its picture, its
    // own properties and its "svg" and "mathml" data (missing entries leave the texts as they are).
    void ReadFromObject(const wxRichTextSpecialObject& special, wxRichTextObject* field);
    // The field's special object, then as above.
    void ReadFromField(wxRichTextObject* field);
    // The property fields into the special object; texts, picture and object properties are not
    // properties.
    void WriteToObject(wxRichTextSpecialObject& special) const;
    // The whole record into the field; the picture and data only when it is an image field, whose
    // cached bitmap is then dropped so the next layout renders the new picture.
    void StoreInField(wxRichTextObject* field) const;

    // The SVG ("svg") or MathML ("mathml") source as an XHTML page: the SVG placed as its mode says
    // (inline, or as an img, object or embed element naming svgFileName), the MathML with the MathJax
    // script when one is given. Empty when the source is.
    wxString MakePreviewPage(const wxString& kind, const wxString& svgFileName, const wxString& mathJaxScript) const;
    // The page in the temporary folder, opened with the HTML preview command (empty, or a helper
    // the library cannot name: the desktop's browser). False when there was nothing to show or
    // nothing could show it.
    bool PreviewInBrowser(const wxString& kind, wxWindow* parent) const;
    // Name, link, id, class, alternative text, title and keep-format flag of a picture record.
    void ToImageInfo(wxRichTextImageInfo& image) const;

    wxString m_alt;
    wxString m_title;
    wxString m_url;
    wxString m_name;
    wxString m_svg;
    wxString m_svgResource;
    wxString m_mathML;
    wxString m_mathMLResource;
    wxString m_tag;
    wxString m_bitmapTime;
    wxString m_svgTime;
    wxString m_mathMLTime;
    int m_svgMode = 0;
    bool m_preserveOriginalFormat = false;
    wxRichTextImageBlock m_imageBlock;

private:
    wxDECLARE_DYNAMIC_CLASS(wxRichTextDrawingInfo);
};
