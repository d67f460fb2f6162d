#pragma once

#include <wx/arrstr.h>
#include <wx/object.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/richtext/richtextstyles.h>

// A user-configured table that redirects references from one style to another of the same kind while a book
// is built: one instance per kind, on the stack for one build. It neither creates nor removes styles; the
// substitutes must exist in the sheet.
class wxRichTextStyleSubstitutor : public wxObject
{
public:
    // Pairs "old:new" separated by ";" or "|", both sides trimmed; pairs with an empty side are ignored.
    // False for an empty text; true otherwise, also when no pair was found.
    bool SetFromString(const wxString& text);

    // Base style names of that kind of style in the sheet. False when there is nothing to substitute.
    bool RenameParagraphBaseStyles(wxRichTextStyleSheet* sheet) const;
    bool RenameCharacterBaseStyles(wxRichTextStyleSheet* sheet) const;
    bool RenameBoxBaseStyles(wxRichTextStyleSheet* sheet) const;

    // References in the content, text boxes and table cells included. False when there is nothing to
    // substitute.
    bool RenameInParagraphs(wxRichTextParagraphLayoutBox* container) const;
    bool RenameInObjects(wxRichTextParagraphLayoutBox* container) const;
    bool RenameBoxStylesInObjects(wxRichTextParagraphLayoutBox* container) const;

    wxArrayString m_oldNames;
    // Entry i replaces old name i.
    wxArrayString m_newNames;

private:
    bool Find(const wxString& name, wxString& newName) const;
    // Kind numbers as GetStyleByKind takes them: 0 paragraph, 1 character, 3 box.
    bool RenameBaseStyles(wxRichTextStyleSheet* sheet, int kind) const;
    template <typename Name>
    bool RenameInEachObject(wxRichTextParagraphLayoutBox* container, Name name) const;
};
