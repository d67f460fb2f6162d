#pragma once

// Markers: invisible "marker" element pairs that delimit spans of text for the program's own use (the
// speech panel's spans, for one). They take no room in the editor, offer nothing to edit and write
// nothing into HTML, OpenDocument or plain text.

#include "richtextutils/wxRichTextHTMLElementTemplate.h"

class wxRichTextMarkerTemplate : public wxRichTextHTMLElementTemplate
{
public:
    wxRichTextMarkerTemplate();
    wxRichTextMarkerTemplate(const wxRichTextMarkerTemplate& other) : wxRichTextHTMLElementTemplate(other) {}

    wxRichTextSpecialObjectTemplate* Clone() const override { return new wxRichTextMarkerTemplate(*this); }

    bool EditProperties(wxRichTextCtrl* control, wxRichTextSpecialObject& special,
                        const wxRichTextRange& range, wxRichTextObject* object) override;
    bool CanEditProperties(wxRichTextObject* object) const override;
    bool EditOnInsert(wxRichTextObject* object) const override;
    bool HasTooltip(wxRichTextObject* object) const override;
    bool HighlightsContent(wxRichTextObject* object) const override;
    // The character attributes of the nearest marker start before the object in its paragraph; empty
    // when there is none.
    wxRichTextAttr GetContentAttributes(wxRichTextObject* object) const override;
    bool IsVisible(wxRichTextObject* object) const override;
    int GetExportFlags(const wxRichTextSpecialObject& special, wxRichTextObject* object,
                       int formats) const override;
    bool CanExportHTML(const wxRichTextSpecialObject& special, wxRichTextObject* object) const override;
    bool CanExportODT(const wxRichTextSpecialObject& special, wxRichTextObject* object) const override;
    bool CanExportText(const wxRichTextSpecialObject& special, wxRichTextObject* object) const override;
    wxColour GetBackgroundColour() const override;

    // The look a "marker" tag description would have.
    static wxRichTextAttr GetTagDescriptionAttributes();

private:
    void Init();

    wxDECLARE_CLASS(wxRichTextMarkerTemplate);
};
