#pragma once

#include <wx/string.h>

// Character classes shared by word and character statistics, speech output and the text checks. Each
// character is taken on its own; nothing combines surrogate pairs or marks.

// Blanks, line breaks, ".,:;!?" and the general punctuation block except the apostrophe U+2019, which
// belongs to the word around it.
bool IsWordSeparator(wxChar c);
// ".,:;!?", quotes, the apostrophe and the whole general punctuation block.
bool IsPunctuationChar(wxChar c);
// "-" and the non-breaking hyphen.
bool IsHyphenChar(wxChar c);
// CJK unified ideographs and geometric shapes: each counts as a word of its own.
bool IsIdeographicChar(wxChar c);
// A letter or digit by the C library's wide-character classes, or "-".
bool IsWordChar(wxChar c);
bool IsSentenceEndChar(wxChar c);
// Blank, tab, line feed and the narrow and no-break spaces.
bool IsSpaceChar(wxChar c);

// Text taken in from outside may hold no control characters except tab and the chosen line break; U+001D
// marks special positions in the program's own texts and is allowed only where the caller says so.
bool IsDisallowedTextChar(wxChar c, bool allowMarker, bool lineFeedBreaks);
// The index of the first character that is not allowed, with that character; -1 when all are allowed.
int FindDisallowedTextChar(const wxString& text, wxChar& found, bool allowMarker, bool lineFeedBreaks);

// The number of words in the text; its length in UTF-16 units is added to the running character total.
// Hyphenated words and words with an apostrophe count once, every ideograph counts as a word.
int CountWords(const wxString& text, long& characterTotal);
