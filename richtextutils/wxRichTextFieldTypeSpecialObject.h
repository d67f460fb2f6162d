#pragma once

// The field type that draws, lays out and measures the special objects of one template and hands
// property editing to it. Objects show as the template's icon, as a labelled box (shaped as an opening
// or closing tag for element objects), or, for kinds that ask for it, as text like the text around them.

#include <wx/object.h>
#include <wx/richtext/richtextbuffer.h>

class wxRichTextSpecialObjectTemplate;

// Lets the application give single objects their own look and label.
class wxRichTextFieldAttributeProvider : public wxObject
{
public:
    // The character attributes the field is shown with; empty attributes (no flags, default box)
    // mean the field type's own apply. The buffer is the one being drawn, for finding its project.
    virtual bool GetFieldAttributes(wxRichTextAttr& attributes, wxRichTextField* field,
                                    const wxRichTextProperties& properties, wxRichTextBuffer* buffer) = 0;
    // The text the field shows; empty means the standard label.
    virtual wxString GetFieldDisplayText(wxRichTextField* field, const wxRichTextProperties& properties) = 0;
};

// The library owns the provider; setting another deletes the previous one.
void SetFieldAttributeProvider(wxRichTextFieldAttributeProvider* provider);
wxRichTextFieldAttributeProvider* GetFieldAttributeProvider();

// Tag descriptions belong to the object templates, which build on this library: they install how to ask
// whether a tag is described as drawn without the tag shape. Without it every tag keeps its shape.
using PlainTagQuery = bool (*)(const wxString& tagName);
void SetPlainTagQuery(PlainTagQuery query);

class wxRichTextFieldTypeSpecialObject : public wxRichTextFieldTypeStandard
{
public:
    // How objects show: icons, name and value, name only, value only.
    enum
    {
        DisplayIcons = 0,
        DisplayNameAndValue = 1,
        DisplayName = 2,
        DisplayValue = 3
    };

    wxRichTextFieldTypeSpecialObject(const wxString& name, const wxString& label,
                                     int displayStyle = wxRICHTEXT_FIELD_STYLE_RECTANGLE);
    wxRichTextFieldTypeSpecialObject(const wxString& name, const wxBitmap& bitmap,
                                     int displayStyle = wxRICHTEXT_FIELD_STYLE_NO_BORDER);

    bool Draw(wxRichTextField* object, wxDC& dc, wxRichTextDrawingContext& context,
              const wxRichTextRange& range, const wxRichTextSelection& selection, const wxRect& rect,
              int descent, int style) override;
    bool Layout(wxRichTextField* object, wxDC& dc, wxRichTextDrawingContext& context, const wxRect& rect,
                const wxRect& parentRect, int style) override;
    bool GetRangeSize(wxRichTextField* object, const wxRichTextRange& range, wxSize& size, int& descent,
                      wxDC& dc, wxRichTextDrawingContext& context, int flags,
                      const wxPoint& position = wxPoint(0, 0), const wxSize& parentSize = wxDefaultSize,
                      wxArrayInt* partialExtents = nullptr) const override;
    bool CanEditProperties(wxRichTextField* object) const override;
    bool EditProperties(wxRichTextField* object, wxWindow* parent, wxRichTextBuffer* buffer) override;
    wxString GetPropertiesMenuLabel(wxRichTextField* object) const override;

    // For kinds whose template draws them as text.
    virtual bool DrawAsText(wxRichTextField* object, wxDC& dc, wxRichTextDrawingContext& context,
                            const wxRichTextRange& range, const wxRichTextSelection& selection,
                            const wxRect& rect, int descent);
    virtual bool LayoutAsText(wxRichTextField* object, wxDC& dc, wxRichTextDrawingContext& context,
                              const wxRect& rect, const wxRect& parentRect, int style);
    virtual bool GetTextRangeSize(wxRichTextField* object, const wxRichTextRange& range, wxSize& size,
                                  int& descent, wxDC& dc, wxRichTextDrawingContext& context, int flags,
                                  const wxPoint& position, const wxSize& parentSize,
                                  wxArrayInt* partialExtents) const;
    // The provider's look when it has one for the object, else the field type's own.
    virtual wxRichTextAttr GetAttributes(wxRichTextField* object, wxRichTextDrawingContext& context) const;

    wxString GetLabelText(wxRichTextField* object, wxRichTextDrawingContext& context) const;
    wxSize ComputeSize(wxRichTextField* object, wxDC& dc, wxRichTextDrawingContext& context, int style) const;
    // The current registry's template of this field type's name.
    wxRichTextSpecialObjectTemplate* GetTemplate() const;

    const wxString& GetLabelOverride() const { return m_labelOverride; }
    void SetLabelOverride(const wxString& label) { m_labelOverride = label; }
    const wxRichTextAttr& GetOwnAttributes() const { return m_attributes; }
    void SetAttributes(const wxRichTextAttr& attributes) { m_attributes = attributes; }

    // The user's display mode (one of the Display values) for every special object.
    static int GetFieldDisplayMode();
    static void SetFieldDisplayMode(int mode);

private:
    void InitLook();
    // The display mode, with icons falling back to name and value when there is no icon.
    int GetEffectiveDisplayMode() const;
    // The label text as text-like objects show it and the attributes it is drawn in; sets the font.
    bool PrepareTextLook(wxRichTextField* object, wxDC& dc, wxRichTextDrawingContext& context, wxString& text,
                         wxRichTextAttr& attributes) const;

    wxString m_labelOverride;
    wxRichTextAttr m_attributes;

    wxDECLARE_CLASS(wxRichTextFieldTypeSpecialObject);
};

// Registers a field type named after the template, with the label and the template's icon, as the
// template's field type; the toolkit's table of field types owns it.
wxRichTextFieldTypeSpecialObject*
RegisterSpecialObjectFieldType(wxRichTextSpecialObjectTemplate* objectTemplate, const wxString& name,
                               const wxString& label, const wxBitmap& bitmap);
// The same for a field type made elsewhere.
void RegisterSpecialObjectFieldType(wxRichTextSpecialObjectTemplate* objectTemplate,
                                    wxRichTextFieldTypeSpecialObject* fieldType);
