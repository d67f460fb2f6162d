#pragma once

#include <wx/string.h>

// Replaces accented and otherwise decorated Latin letters by plain ASCII letters, for safe file and XML
// names, identifiers, sort keys and accent-insensitive searching. Characters the folding table does not
// know (ASCII, combining marks, Greek, Cyrillic, eth, thorn...) are kept as they are.
//
// With singleLetterOnly, letters whose replacement has two letters (ß, Æ, ĳ...) are kept too, so the
// result has exactly as many characters as the text and positions found in it are positions in the text.
wxString StripAccents(const wxString& text, bool singleLetterOnly = false);

// Fills the process-wide folding table. StripAccents calls it on first use; calling it again does nothing.
void BuildAccentTable();
