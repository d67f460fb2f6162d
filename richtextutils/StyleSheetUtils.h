#pragma once

#include <wx/richtext/richtextstyles.h>

class wxRichTextCtrl;

// Gives every paragraph style a font face and a size, in its own attributes or through its base styles.
// An empty face means the sheet's most common face, failing that "Times New Roman"; a size below 1 means
// 12 points. Root styles are completed first so that derived styles see what their bases just got.
bool EnsureParagraphStyleFonts(wxRichTextStyleSheet* sheet, const wxString& faceName, int pointSize);

// The face that most paragraph styles name (the earlier one on a tie); failing that the face of "Normal";
// empty when there is none.
wxString GetMostCommonFontFace(const wxRichTextStyleSheet* sheet);

// A derived paragraph style that sets only one of the spacings before and after takes the other from the
// nearest base that has it, so that writers never see one spacing explicit and the other inherited.
void CompleteParagraphSpacing(wxRichTextStyleSheet* sheet);

// Names, descriptions, sheet properties and every style, pairwise in list order.
bool StyleSheetsEqual(const wxRichTextStyleSheet* sheet, const wxRichTextStyleSheet* other);

// Tells every handler of the control's buffer that its style sheet changed; editor windows refresh their
// style lists on it.
void SendStyleSheetChangedEvent(wxRichTextCtrl* control);
