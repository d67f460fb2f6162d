#pragma once

// The enhanced properties of a picture (name, identifier, class, alternative text, title, SVG
// alternative, keep-format flag) while they are read, edited, compared and written. A picture keeps
// them in its own property list and its box attributes; pictures of older documents kept them as text
// in an "image-properties" special object, with their size and float settings as text too.

#include <wx/gdicmn.h>
#include <wx/object.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/string.h>

class tlProperties;
class wxRichTextSpecialObject;

class wxRichTextImageInfo : public wxObject
{
public:
    // What ParseImageDimension found.
    enum DimensionKind
    {
        DimensionNone = 0,
        DimensionTenthsMM = 1,
        DimensionPercent = 2,
        DimensionPixels = 3
    };

    wxRichTextImageInfo();
    explicit wxRichTextImageInfo(const wxRichTextSpecialObject& special);
    // From the picture's property list and the picture itself.
    explicit wxRichTextImageInfo(wxRichTextObject* object);
    wxRichTextImageInfo(const wxRichTextImageInfo& other) : wxObject() { Copy(other); }
    wxRichTextImageInfo& operator=(const wxRichTextImageInfo& other)
    {
        if (this != &other)
            Copy(other);
        return *this;
    }
    ~wxRichTextImageInfo() override = default;

    void Init();
    void Copy(const wxRichTextImageInfo& other);
    bool Equals(const wxRichTextImageInfo& other) const;
    bool operator==(const wxRichTextImageInfo& other) const { return Equals(other); }

    // The legacy form: every keyed text from the special object's properties (missing ones empty).
    void ReadFromObject(const wxRichTextSpecialObject& special);
    void WriteToObject(tlProperties& properties) const;
    void WriteToObject(wxRichTextSpecialObject& special) const;

    // The current form. Missing Name, Class, Alt, Title, SVG and PreserveOriginalFormat keep the
    // record's values; a missing Id empties it. With an object, also its link and its original size.
    bool ReadFromProperties(const wxRichTextProperties& properties, wxRichTextObject* object = nullptr);
    // The record's property list merged in, then the enhanced properties, empty ones included. Sizes,
    // float and link stay with the attributes.
    bool WriteToProperties(wxRichTextProperties& properties, wxRichTextObject* object = nullptr) const;

    // The paddings, sizes, maximum sizes and float into the box attributes; empty texts change nothing.
    bool ApplyLegacySizeFields(wxRichTextAttr& attributes) const;
    bool HasLegacySizeFields() const;
    void ClearLegacySizeFields();
    // Prepares a newly made picture: its enhanced properties, its box attributes and the current form.
    bool ApplyToObject(wxRichTextObject* object) const;

    // "2cm", "10mm", "1in", "50%", "400px", "400": the value in the unit found, and its kind.
    static int ParseImageDimension(const wxString& text, int& value);
    // Empty text leaves the dimension alone.
    static void ParseTextAttrDimension(const wxString& text, wxTextAttrDimension& dimension);

    wxString m_leftPadding;
    wxString m_rightPadding;
    wxString m_topPadding;
    wxString m_bottomPadding;
    wxString m_alt;
    wxString m_title;
    wxString m_url;
    wxString m_alignment;
    wxString m_width;
    wxString m_height;
    wxString m_maxWidth;
    wxString m_maxHeight;
    wxString m_name;
    wxString m_class;
    wxString m_svg;
    wxString m_id;
    bool m_preserveOriginalFormat = false;
    // Whatever else the picture carries (HTML attributes, notes), written back unchanged.
    wxRichTextProperties m_properties;
    // The picture's own size in pixels; never written back.
    wxSize m_imageSize;
    // Set only by the OpenDocument output of formula drawings.
    wxString m_embeddedObjectRef;

private:
    wxDECLARE_DYNAMIC_CLASS(wxRichTextImageInfo);
};
