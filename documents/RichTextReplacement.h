#pragma once

// The halves of find and replace that work on one object or one match: the object-level test of a
// paragraph's child against the criteria, and the replacement of one match, in a container without
// undo or in an editor control with undo.

#include <wx/richtext/richtextbuffer.h>

class qbRichTextScrap;
class wxRichTextAdvancedFindPreset;
class wxRichTextCtrl;
class wxRichTextStyleSheet;

bool ObjectMatchesCriteria(wxRichTextObject* object, const wxRichTextAdvancedFindPreset& preset);

// The match range runs from its start up to (not including) its end; an empty range is a position. Answers
// the number of operations done and sets newEnd just after the replaced text. The content's styles are
// copied into targetStyleSheet; styleSheet is the one the named styles are looked up in.
int ReplaceMatch(wxRichTextParagraphLayoutBox* container, const wxRichTextRange& match,
                 const wxRichTextAdvancedFindPreset& preset, long& newEnd,
                 wxRichTextStyleSheet* targetStyleSheet, wxRichTextStyleSheet* styleSheet);

// The editor's current match (its selection, else the caret) replaced with undo, as one undo step. Answers
// the number of operations done, or (unsigned)-1 when the control does not sit in an editor container
// window; marks the document modified when anything was done.
unsigned ReplaceInControl(qbRichTextScrap* document, wxRichTextCtrl* ctrl,
                          const wxRichTextAdvancedFindPreset& preset, long& newPosition);
