/*
 * Finds the style in force at the caret, and holds the kind and name of the style the Styles page
 * should show first. The held pair is static, so one request exists at a time and a later one
 * replaces it.
 */
#include "documents/StylesPageSelection.h"

#include "richtextutils/StyleReferences.h"

#include <wx/richtext/richtextctrl.h>

int qbStylesPageSelection::sm_kind = qbStylesPageSelection::None;
wxString qbStylesPageSelection::sm_name;

wxString StyleNameAtCaret(wxRichTextCtrl* control, int kind)
{
    if (!control || !control->GetFocusObject())
        return wxString();
    // The control's caret position is one less than the insertion point, so at the start of a
    // paragraph it still falls in the one before: for a paragraph starting at 10 it is 9, which is
    // adjusted to 10.
    const long caret = control->GetAdjustedCaretPosition(control->GetCaretPosition());
    wxRichTextParagraph* paragraph = control->GetFocusObject()->GetParagraphAtPosition(caret);
    wxString name;
    switch (kind) {
    case qbStylesPageSelection::Paragraph:
        if (paragraph && paragraph->GetAttributes().HasParagraphStyleName())
            name = paragraph->GetAttributes().GetParagraphStyleName();
        break;
    case qbStylesPageSelection::Character: {
        wxRichTextAttr attributes;
        if (control->GetStyle(control->GetInsertionPoint(), attributes) && attributes.HasCharacterStyleName())
            name = attributes.GetCharacterStyleName();
        break;
    }
    case qbStylesPageSelection::List:
        if (paragraph && (paragraph->GetAttributes().HasListStyleName() ||
                          !paragraph->GetAttributes().GetListStyleName().empty()))
            name = paragraph->GetAttributes().GetListStyleName();
        break;
    case qbStylesPageSelection::Box:
        if (auto* box = paragraph ? wxDynamicCast(paragraph->GetParent(), wxRichTextBox) : nullptr)
            name = box->GetAttributes().GetTextBoxAttr().GetBoxStyleName();
        break;
    default:
        break;
    }
    return IsAutomaticStyleName(name) ? wxString() : name;
}
