#pragma once

// Short readable phrases for the attributes that are set ("Times New Roman", "12pt", "Bold", "Centred",
// "Left indent 5mm"), for descriptions of styles and of the text at the caret.

#include <wx/arrstr.h>
#include <wx/richtext/richtextbuffer.h>

class RichTextAttributeRecord;

wxArrayString GetCharacterAttributePhrases(const wxRichTextAttr& attributes);
wxArrayString GetParagraphAttributePhrases(const wxRichTextAttr& attributes,
                                           const RichTextAttributeRecord& dropCaps);
// The names of the box attributes that are set, joined with ", ".
wxString GetBoxAttributeSummary(const wxRichTextAttr& attributes);
