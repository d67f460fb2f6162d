#pragma once

// The citation field, kind "bib-ref": a field whose object carries one bibliographic entry in its
// properties ("Citation", "CitationPrefix", "CitationPostfix", "Bookmark", "Chapter", "URL" and
// "Field-" with each field's name). In HTML it is a link around its citation text.

#include "richtextutils/templates/wxRichTextMultiPurposeFieldTemplate.h"

class wxRichTextBibRefFieldTemplate : public wxRichTextMultiPurposeFieldTemplate
{
public:
    wxRichTextBibRefFieldTemplate();
    wxRichTextBibRefFieldTemplate(const wxRichTextBibRefFieldTemplate& other) = default;

    wxRichTextSpecialObjectTemplate* Clone() const override { return new wxRichTextBibRefFieldTemplate(*this); }

    int GetExportFlags(const wxRichTextSpecialObject& special, wxRichTextObject* object,
                       int formats) const override;
    wxString GetHTMLStart(const wxRichTextSpecialObject& special, wxRichTextObject* object, int context,
                          wxRichTextParagraphLayoutBox* container, wxRichTextHTMLAdvHandler* writer) override;
    wxString GetODTStart(const wxRichTextSpecialObject& special, wxRichTextObject* object, int context,
                         wxRichTextParagraphLayoutBox* container, wxRichTextODTHandler* writer) override;
    bool HasURL(wxRichTextObject* object) const override;
    // Empty while the template's option "NoExpansion" is on.
    wxString GetURL(wxRichTextObject* object) const override;
    void SetURL(wxRichTextObject* object, const wxString& url) override;
    bool DrawsAsText() const override { return true; }
    bool GetFieldNameAndDescription(const wxString& typeName, wxString& displayName,
                                    wxString& description) const override;
    // The thirty fields a bare entry has, "Type" offering the usual reference kinds.
    bool DefineProperties(tlProperties* objectProperties, const wxString& typeName, tlProperties& properties,
                          tlProperties* dialogProperties, int mode) override;

private:
    wxDECLARE_CLASS(wxRichTextBibRefFieldTemplate);
};
