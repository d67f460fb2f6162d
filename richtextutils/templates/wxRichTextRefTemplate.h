#pragma once

// Reference marks: named targets of cross-references that span content, held by a "ref" element pair
// whose start object carries the name ("Id"). HTML gets an empty anchor, OpenDocument a reference-mark
// start and end; a mark is never listed as a bookmark.

#include "richtextutils/wxRichTextHTMLElementTemplate.h"

class wxRichTextRefTemplate : public wxRichTextHTMLElementTemplate
{
public:
    wxRichTextRefTemplate();
    wxRichTextRefTemplate(const wxRichTextRefTemplate& other) : wxRichTextHTMLElementTemplate(other) {}

    wxRichTextSpecialObjectTemplate* Clone() const override { return new wxRichTextRefTemplate(*this); }

    // The name dialog, through the start object when given the end one. A new name changes both objects'
    // labels in one undoable step; Remove deletes the pair and answers false, as does Cancel.
    bool EditProperties(wxRichTextCtrl* control, wxRichTextSpecialObject& special,
                        const wxRichTextRange& range, wxRichTextObject* object) override;
    bool CanEditProperties(wxRichTextObject* object) const override;
    bool EditOnInsert(wxRichTextObject* object) const override;
    bool HasTooltip(wxRichTextObject* object) const override;
    wxString GetTooltipHTML(wxRichTextObject* object, const wxColour& background,
                            const wxColour& text) const override;
    wxRichTextAttr GetContentAttributes(wxRichTextObject* object) const override;
    int GetExportFlags(const wxRichTextSpecialObject& special, wxRichTextObject* object,
                       int formats) const override;
    // An empty anchor named by the mark; "" without a name.
    wxString GetHTMLStart(const wxRichTextSpecialObject& special, wxRichTextObject* object, int context,
                          wxRichTextParagraphLayoutBox* container, wxRichTextHTMLAdvHandler* writer) override;
    wxString GetHTMLEnd(const wxRichTextSpecialObject& special, wxRichTextObject* object,
                        int context) override;
    wxString GetODTStart(const wxRichTextSpecialObject& special, wxRichTextObject* object, int context,
                         wxRichTextParagraphLayoutBox* container, wxRichTextODTHandler* writer) override;
    wxString GetODTEnd(const wxRichTextSpecialObject& special, wxRichTextObject* object,
                       int context) override;
    bool GetBookmarks(const wxRichTextSpecialObject& special, wxArrayString& bookmarks) const override;
    wxString GetMenuLabel() const override;
    // Shows a non-empty "Id" as the label; always true.
    bool UpdateValue(const wxString& fieldKind, tlProperties& properties) override;
    wxColour GetBackgroundColour() const override;
    void UpdateLabel(wxRichTextSpecialObject& special) override;

    bool UpdateValue(tlProperties& properties) { return UpdateValue(GetName(), properties); }

    // The look of the "ref" tag description.
    static wxRichTextAttr GetTagDescriptionAttributes();

private:
    void Init();

    wxDECLARE_CLASS(wxRichTextRefTemplate);
};
