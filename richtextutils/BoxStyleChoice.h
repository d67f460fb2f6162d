#pragma once

// The box-style list of the object pages (picture, drawing, box): "(none)", the style sheet's box
// styles, and the object's own style name when the sheet lacks it. Choosing an entry changes the
// formatting dialog's attributes at once, so that its size, margins, borders and background pages
// show the style chosen.

#include <wx/string.h>

class wxComboBox;
class wxRichTextAttr;
class wxRichTextFormattingDialog;
class wxRichTextStyleSheet;

// "(none)", then the sheet's box styles in its order. The name is chosen (ignoring case), or added
// last and chosen when the sheet lacks it; an empty name chooses "(none)".
void FillBoxStyleList(wxComboBox& list, const wxRichTextStyleSheet* sheet, const wxString& name);

// The list's entry made the dialog's attributes: "(none)" takes the box style name away, the name
// the sheet lacks puts it back, and a sheet style replaces the attributes by its own (merged with its
// bases), which the size, margins, borders and background pages then show. Those pages first give
// the dialog what they hold. False when nothing was chosen.
bool ApplyChosenBoxStyle(wxRichTextFormattingDialog& dialog, const wxComboBox& list, wxRichTextStyleSheet* sheet);
