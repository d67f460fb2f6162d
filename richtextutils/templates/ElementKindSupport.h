#pragma once

// What the comment, condition, reference-mark and marker templates share beyond the element template
// they build on: the export placement rule, replacing an object as one undoable step, and the escaping
// of text written into OpenDocument annotations.

#include <wx/richtext/richtextbuffer.h>
#include <wx/string.h>

class wxRichTextCtrl;
class wxRichTextSpecialObject;
class wxRichTextSpecialObjectTemplate;

// Written inline (0x19); for a tag described as block-level, before the paragraph for a start object
// (0x99) and after it for any other object (0x219).
int ElementKindExportFlags(const wxRichTextSpecialObject& special);

// A copy of the field object with the special object's properties written over its own, ready to
// replace it.
wxRichTextObject* CopyObjectWithProperties(wxRichTextObject* object, const wxRichTextSpecialObject& special);
// Swaps the object for the replacement (owned from here on, given the object's parent) through the
// control's undo history; undoing and redoing put the caret at the object's start. False, deleting
// the replacement, when either is missing.
bool ReplaceObjectWithUndo(wxRichTextCtrl* control, wxRichTextObject* object, wxRichTextObject* replacement,
                           const wxString& actionName);
// The same, undoing and redoing putting the caret at the position.
bool ReplaceObjectWithUndo(wxRichTextCtrl* control, wxRichTextObject* object, wxRichTextObject* replacement,
                           const wxString& actionName, long caretPosition);

// Acts on how a properties dialog opened on a start object ended: OK (wxID_OK) replaces the object by
// a copy carrying the edited properties and the template's label, as one undoable step; Delete
// (wxID_NO) removes the pair and keeps the content. True when the text changed.
bool ApplyTaggedObjectDialogResult(wxRichTextSpecialObjectTemplate* objectTemplate, wxRichTextCtrl* control,
                                   const wxRichTextSpecialObject& special, wxRichTextObject* object,
                                   int result, const wxRichTextProperties& edited);

// Text for an OpenDocument element: "&", ">", "<" and the double quote as entities, vertical tabs
// dropped, the field separator (code 19) as a space; the line separator (code 29) is kept.
wxString EscapeODTText(const wxString& text);

// "&", "<" and ">" escaped, returned rather than changed in place.
wxString EscapedXml(wxString text);
