#pragma once

#include <wx/richtext/richtextbuffer.h>

// Removes from the character attributes every property whose value equals the one the second set
// gives it (face, size, weight, style, underline, colours, text effects), so that formatting a
// style sheet lends a run can be taken off again. True when anything was removed.
bool RemoveMatchingAttributes(wxRichTextAttr& attributes, const wxRichTextAttr& matching);
