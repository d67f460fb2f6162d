#pragma once

// Conditional content: a "condition" element pair around text that a book keeps only for build
// configurations accepting the start object's tags. The objects themselves write nothing into HTML or
// OpenDocument; the editor shows them as "?" and highlights the text between them.

#include "richtextutils/wxRichTextConditionalContentInfo.h"
#include "richtextutils/wxRichTextHTMLElementTemplate.h"

class wxRichTextConditionalContentTemplate : public wxRichTextHTMLElementTemplate
{
public:
    wxRichTextConditionalContentTemplate();
    wxRichTextConditionalContentTemplate(const wxRichTextConditionalContentTemplate& other)
        : wxRichTextHTMLElementTemplate(other)
    {
    }

    wxRichTextSpecialObjectTemplate* Clone() const override
    {
        return new wxRichTextConditionalContentTemplate(*this);
    }

    // The tags-and-notes dialog on a start object of an editable control: OK replaces the object by an
    // edited copy as one undoable step, Delete removes both objects and keeps the content. False for an
    // end object or a read-only control, true otherwise.
    bool EditProperties(wxRichTextCtrl* control, wxRichTextSpecialObject& special,
                        const wxRichTextRange& range, wxRichTextObject* object) override;
    bool CanEditProperties(wxRichTextObject* object) const override;
    bool EditOnInsert(wxRichTextObject* object) const override;
    bool HasTooltip(wxRichTextObject* object) const override;
    // The tags in bold ("(no tags)" when there are none), then the notes.
    wxString GetTooltipHTML(wxRichTextObject* object, const wxColour& background,
                            const wxColour& text) const override;
    bool HighlightsContent(wxRichTextObject* object) const override;
    wxRichTextAttr GetContentAttributes(wxRichTextObject* object) const override;
    wxRichTextAttr GetDefaultContentAttributes() const override;
    int GetExportFlags(const wxRichTextSpecialObject& special, wxRichTextObject* object,
                       int formats) const override;
    wxString GetHTMLStart(const wxRichTextSpecialObject& special, wxRichTextObject* object, int context,
                          wxRichTextParagraphLayoutBox* container, wxRichTextHTMLAdvHandler* writer) override;
    wxString GetHTMLEnd(const wxRichTextSpecialObject& special, wxRichTextObject* object,
                        int context) override;
    wxString GetODTStart(const wxRichTextSpecialObject& special, wxRichTextObject* object, int context,
                         wxRichTextParagraphLayoutBox* container, wxRichTextODTHandler* writer) override;
    wxString GetODTEnd(const wxRichTextSpecialObject& special, wxRichTextObject* object,
                       int context) override;
    wxString GetMenuLabel() const override;
    wxColour GetBackgroundColour() const override;

    // The look of the "condition" tag description.
    static wxRichTextAttr GetTagDescriptionAttributes();

private:
    void Init();

    wxDECLARE_CLASS(wxRichTextConditionalContentTemplate);
};
