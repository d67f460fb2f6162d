#pragma once

// The base of every computed field (dates, page numbers, cross-references ...): a field keeps each
// setting as an object property "Field-" + the setting's name and shows "Field-Value", which is also
// what plain text and speech markup get. Field kinds derive from it and say what they are called; the
// book writers wrap a field's output in its character formatting.

#include "richtextutils/wxRichTextSpecialObjectTemplate.h"

#include <wx/arrstr.h>

class wxRichTextMultiPurposeFieldTemplate : public wxRichTextSpecialObjectTemplate
{
public:
    wxRichTextMultiPurposeFieldTemplate() = default;
    wxRichTextMultiPurposeFieldTemplate(const wxRichTextMultiPurposeFieldTemplate& other)
        : wxRichTextSpecialObjectTemplate(other)
    {
    }

    wxRichTextSpecialObjectTemplate* Clone() const override
    {
        return new wxRichTextMultiPurposeFieldTemplate(*this);
    }
    // A field needs no icon of its own.
    wxRichTextObject* CreateObject(const wxRichTextSpecialObject& special,
                                   const wxRichTextAttr& attributes) override;
    // Fields are edited in the field dialog of their kind; the base offers none, so nothing is edited.
    bool EditProperties(wxRichTextCtrl* control, wxRichTextSpecialObject& special,
                        const wxRichTextRange& range, wxRichTextObject* object) override;
    bool CanEditProperties(wxRichTextObject* object) const override;
    bool UsesCharacterStyle(wxRichTextObject* object) const override;
    int GetExportFlags(const wxRichTextSpecialObject& special, wxRichTextObject* object,
                       int formats) const override;
    bool CanExportHTML(const wxRichTextSpecialObject& special, wxRichTextObject* object) const override;
    bool CanExportODT(const wxRichTextSpecialObject& special, wxRichTextObject* object) const override;
    bool CanExportText(const wxRichTextSpecialObject& special, wxRichTextObject* object) const override;
    bool CanExportSSML(const wxRichTextSpecialObject& special, wxRichTextObject* object) const override;
    // "Field-Value" of the object.
    wxString GetTextStart(const wxRichTextSpecialObject& special, wxRichTextObject* object,
                          int context) override;
    // "Field-Value" with "&", "<" and ">" escaped.
    wxString GetSSMLStart(const wxRichTextSpecialObject& special, wxRichTextObject* object, int context,
                          wxRichTextParagraphLayoutBox* container, wxRichTextSSMLHandler* writer) override;
    // The object's "Bookmark", when it has one.
    bool GetBookmarks(const wxRichTextSpecialObject& special, wxArrayString& bookmarks) const override;
    // "&" and the label with its first letter in upper case; "&Field" without a label.
    wxString GetMenuLabel() const override;
    wxColour GetBackgroundColour() const override;

    // The display name and a one-sentence description of the field kind of that type name, for lists of
    // fields. False, leaving both alone, when the kind gives none.
    virtual bool GetFieldNameAndDescription(const wxString& fieldType, wxString& displayName,
                                            wxString& description) const;

    // Appends the names of the registered field kinds, in registration order. Always true.
    static bool GetFieldTypeNames(wxArrayString& names);

private:
    wxDECLARE_CLASS(wxRichTextMultiPurposeFieldTemplate);
};
