#pragma once

// The settings of a horizontal rule as they travel between a rule object's properties, the rule dialog,
// the footnote settings (the separator line) and the importers.

#include <wx/object.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/string.h>

class wxRichTextSpecialObject;

class wxRichTextHRuleInfo : public wxObject
{
public:
    // Border style numbers.
    enum
    {
        StyleSolid = 0,
        StyleShaded = 1,
        StyleDefault = 2,
        StyleNoBorder = 3,
        StyleDotted = 4,
        StyleDashed = 5,
        StyleDouble = 6,
        StyleGroove = 7,
        StyleRidge = 8,
        StyleInset = 9,
        StyleOutset = 10
    };
    enum
    {
        AlignLeft = 0,
        AlignCentre = 1,
        AlignRight = 2
    };

    wxRichTextHRuleInfo() { Init(); }
    // Every field from the object's properties; absent numbers read as 0, not as the defaults.
    explicit wxRichTextHRuleInfo(const wxRichTextSpecialObject& special);
    wxRichTextHRuleInfo(const wxRichTextHRuleInfo& other) : wxObject() { Copy(other); }
    wxRichTextHRuleInfo& operator=(const wxRichTextHRuleInfo& other)
    {
        Copy(other);
        return *this;
    }

    // The defaults; the class name is left as it is.
    void Init();
    void Copy(const wxRichTextHRuleInfo& other);
    bool IsEqual(const wxRichTextHRuleInfo& other) const;
    bool operator==(const wxRichTextHRuleInfo& other) const { return IsEqual(other); }

    void WriteToObject(wxRichTextSpecialObject& special) const;
    // From a paragraph border: thickness, colour and style where the border sets them; always centred
    // and full width.
    void SetFromBorder(const wxTextAttrBorder& border);

    // A CSS word for the border style; empty for the default style, no border and unknown numbers.
    static wxString GetCSSBorderStyle(int style);

    wxString m_width;
    wxString m_height;
    wxString m_boxHeight;
    wxString m_colour;
    wxString m_backgroundColour;
    int m_alignment = AlignLeft;
    int m_style = StyleDefault;
    wxString m_customCSS;
    wxString m_class;

private:
    wxDECLARE_DYNAMIC_CLASS(wxRichTextHRuleInfo);
};
