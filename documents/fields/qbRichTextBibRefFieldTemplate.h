#pragma once

// The program's citation field: the library's "bib-ref" kind bound to the open project. The editor
// shows the citation text made with the project's citation format; a book gets the citation as
// ordinary text (prefix, citation, postfix, a link to the bibliography entry, neighbouring
// citations merged when the project asks for it).

#include "richtextutils/bibliography/wxRichTextBibRefFieldTemplate.h"

class qbProject;

class qbRichTextBibRefFieldTemplate : public wxRichTextBibRefFieldTemplate
{
public:
    qbRichTextBibRefFieldTemplate() = default;
    qbRichTextBibRefFieldTemplate(const qbRichTextBibRefFieldTemplate& other) = default;

    wxRichTextSpecialObjectTemplate* Clone() const override { return new qbRichTextBibRefFieldTemplate(*this); }

    // The citation is expanded into text before a book is written: nothing of its own in HTML.
    wxString GetHTMLStart(const wxRichTextSpecialObject& special, wxRichTextObject* object, int context,
                          wxRichTextParagraphLayoutBox* container, wxRichTextHTMLAdvHandler* writer) override;
    // Inserts the citation's texts before the field; true in every case, so that it is expanded
    // once.
    bool ExpandObject(wxRichTextSpecialObject& special, wxRichTextObject* object, int formats) override;
    bool UpdateValue(const wxString& fieldKind, tlProperties& properties) override;
    wxColour GetBackgroundColour() const override { return wxColour(228, 228, 228); }
    // Recomputes the citation text with the project's format and shows it.
    bool UpdateObjectName(tlProperties& objectProperties) override;
    // The fields of the database entry of the same short name, when there is one.
    bool PrepareEditing(tlProperties& objectProperties) override;
    // With citation databases the "Insert Citation" dialog chooses the entry; without, the field
    // dialog asks for its fields.
    bool InsertFieldInteractively(wxRichTextCtrl* control, const wxString& caption) override;
    bool UsesShowAllProperties() const override { return true; }
    bool PropertyAffectsOthers(const tlProperties& objectProperties, const wxString& property) const override;

    // The text a citation shows: its custom citation where the project uses it or the citation is
    // empty, else the citation. Without a project the citation, else the custom citation.
    static wxString GetCitationText(const tlProperties& objectProperties, const qbProject* project);
};
