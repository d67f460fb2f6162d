#pragma once

// Non-breaking hyphens: "nonbreakinghyphen" objects, hyphens at which a line must not break. The
// editor shows the field type's small hyphen icon; the writers get U+2011 (HTML, OpenDocument), a
// hyphen (speech markup) or a space (plain text and Markdown).

#include "richtextutils/wxRichTextSpecialObjectTemplate.h"

class wxRichTextNonBreakingHyphenObjectTemplate : public wxRichTextSpecialObjectTemplate
{
public:
    wxRichTextNonBreakingHyphenObjectTemplate();
    wxRichTextNonBreakingHyphenObjectTemplate(const wxRichTextNonBreakingHyphenObjectTemplate& other)
        : wxRichTextSpecialObjectTemplate(other)
    {
    }

    wxRichTextSpecialObjectTemplate* Clone() const override
    {
        return new wxRichTextNonBreakingHyphenObjectTemplate(*this);
    }
    // Nothing to edit: says what the object is. True for a valid object, false otherwise.
    bool EditProperties(wxRichTextCtrl* control, wxRichTextSpecialObject& special,
                        const wxRichTextRange& range, wxRichTextObject* object) override;
    int GetExportFlags(const wxRichTextSpecialObject& special, wxRichTextObject* object,
                       int formats) const override;
    bool CanExportHTML(const wxRichTextSpecialObject& special, wxRichTextObject* object) const override;
    bool CanExportODT(const wxRichTextSpecialObject& special, wxRichTextObject* object) const override;
    bool CanExportText(const wxRichTextSpecialObject& special, wxRichTextObject* object) const override;
    bool CanExportSSML(const wxRichTextSpecialObject& special, wxRichTextObject* object) const override;
    wxString GetHTMLStart(const wxRichTextSpecialObject& special, wxRichTextObject* object, int context,
                          wxRichTextParagraphLayoutBox* container, wxRichTextHTMLAdvHandler* writer) override;
    wxString GetHTMLEnd(const wxRichTextSpecialObject& special, wxRichTextObject* object,
                        int context) override;
    wxString GetODTStart(const wxRichTextSpecialObject& special, wxRichTextObject* object, int context,
                         wxRichTextParagraphLayoutBox* container, wxRichTextODTHandler* writer) override;
    wxString GetODTEnd(const wxRichTextSpecialObject& special, wxRichTextObject* object,
                       int context) override;
    wxString GetTextStart(const wxRichTextSpecialObject& special, wxRichTextObject* object,
                          int context) override;
    wxString GetSSMLStart(const wxRichTextSpecialObject& special, wxRichTextObject* object, int context,
                          wxRichTextParagraphLayoutBox* container, wxRichTextSSMLHandler* writer) override;
    wxString GetMenuLabel() const override;
    wxColour GetBackgroundColour() const override;

private:
    wxDECLARE_CLASS(wxRichTextNonBreakingHyphenObjectTemplate);
};

// The 11 x 13 editor icon: a hyphen across the middle, closed by short strokes at both ends.
wxBitmap MakeNonBreakingHyphenIcon();
