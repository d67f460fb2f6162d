#pragma once

// Making and restyling text boxes in the editor. A new box holds the selection, or a placeholder the
// writer types over; it takes a box style of the sheet, or a plain thin frame when none is named.

#include <wx/richtext/richtextbuffer.h>
#include <wx/richtext/richtextstyles.h>

class wxRichTextCtrl;

// Inserts a text box at the insertion point as one undo step "Insert Text Box": the given box (its
// content replaced) or a new one. With a selection the box takes the selected content, which leaves the
// text; otherwise it holds the placeholder "Text box" in the caret paragraph's style, selected so that
// typing replaces it. Unless `withoutFrame`, the box takes the named box style of the control's sheet,
// or with no name a 2 mm padding and a 1-point solid black border (a name the sheet lacks gives no
// frame). The caret ends inside the box. True.
bool InsertTextBox(wxRichTextCtrl* control, const wxString& boxStyleName, wxRichTextBox* box = nullptr,
                   bool withoutFrame = false);

// Applies a box style: to a new box with `asNewBox`; to the text box holding the
// caret when nothing is selected (one undo step "Change Box Style"); around the selection or at the
// caret as a new box when the caret is not in a text box and the selection holds no picture or box;
// otherwise to the pictures and boxes of the selection. False when there was nothing to apply it to.
bool ChangeBoxStyle(wxRichTextCtrl* control, wxRichTextBoxStyleDefinition* definition, bool asNewBox = false);
