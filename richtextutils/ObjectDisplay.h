#pragma once

// The box look of an object whatever its kind keeps it in (a picture field's stored attributes, a media
// object's record, else the object's own), the count of a paragraph's visual objects, and the editor's
// entry point for inserting a special object of a kind.

#include <wx/richtext/richtextbuffer.h>

class wxRichTextCtrl;
class wxRichTextSpecialObjectTemplates;

wxRichTextAttr GetObjectDisplayAttributes(wxRichTextObject* object);
// The box part of the attributes replaces the object's, with their background colour when it is set and
// valid, else none; stored back where it was read from.
bool SetObjectDisplayAttributes(wxRichTextObject* object, const wxRichTextAttr& attributes);
// Media and drawing objects, pictures and picture fields that are not decoration, and tables among the
// object's children.
int CountVisualObjects(wxRichTextObject* object);
// The kind's properties dialog for a new object at the caret or over the selection (an older object's
// text at the caret filling it in). False when the registry has no such kind or the dialog did nothing.
bool EditSpecialObjectAtCaret(wxRichTextSpecialObjectTemplates* registry, wxRichTextCtrl* control,
                              const wxString& templateName);
