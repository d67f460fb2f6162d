#pragma once

#include <wx/arrstr.h>
#include <wx/dynarray.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

// Small helpers on strings and string arrays. Every character test works on single characters of the
// toolkit string; none of them is aware of the locale beyond the C library's own character classes.

// Lists of strings

// The items of the text split at any delimiter character, each trimmed of white space at both ends.
// Empty items between two delimiters are kept unless every delimiter is white space (then runs of them
// count as one); nothing follows the last non-delimiter.
wxArrayString TokenizeTrimmed(const wxString& text, const wxString& delimiters);
// Appends, in source order, each item the target does not yet hold (exact comparison).
void AppendUniqueStrings(wxArrayString& target, const wxArrayString& source);
void AppendStrings(wxArrayString& target, const wxArrayString& source);
wxArrayString ReverseStrings(const wxArrayString& source);
// Index of the first item equal to the text ignoring case, or -1.
int IndexNoCase(const wxArrayString& array, const wxString& text);
// The separator goes before an item only once the text built so far is not empty: leading empty items
// leave no separator behind, later ones do.
wxString JoinStrings(const wxArrayString& array, const wxString& separator);
// The parts between separators; empty parts inside and before a leading separator are kept, a trailing
// separator adds none and the empty text gives none.
wxArrayString SplitAtSeparator(const wxString& text, wxChar separator);
wxArrayString IntArrayToStrings(const wxArrayInt& ints);
// Each item read like the C library's atoi (0 for text without digits), held within the range of int.
wxArrayInt StringsToIntArray(const wxArrayString& strings);

// Tests and parsers; the empty text passes the three "all" tests.

bool IsAllDigits(const wxString& text);
bool IsAllLetters(const wxString& text);
// Letters, digits and "-" only.
bool IsIdentifierText(const wxString& text);
// "true", "yes" or "1" in any case.
bool ParseBool(const wxString& text);
// Base 10, like the C library's strtol.
long StringToLong(const wxString& text);
int CountChar(const wxString& text, wxChar character);
// Tab, line feed, space and the no-break, six-per-em, thin and narrow no-break spaces; not carriage
// return.
bool IsSpaceCharacter(wxChar character);

// Trimming and cleaning. Flags: 1 the start, 2 the end, 3 both.

// Without lineBreaksOnly, tab, line feed, carriage return, space and no-break space are trimmed;
// with it only carriage returns and line feeds.
wxString TrimWhitespace(const wxString& text, int flags = 3, bool lineBreaksOnly = false);
// Trims tab, line feed, carriage return, space and no-break space from the text itself and returns what
// was removed, in text order.
wxString TrimWhitespaceReturning(wxString& text, int flags);
// Tab, line feed, carriage return, paragraph line break (U+001D) and no-break space become spaces.
wxString WhitespaceToSpaces(const wxString& text);
// Drops the line breaks (U+001D) the rich-text buffer keeps inside paragraphs.
void RemoveGroupSeparators(wxString& text);
// "000" becomes empty.
void StripLeadingZeros(wxString& text);
// Without commas, semicolons, straight and typographic quotes: the form sort keys are made from.
wxString RemoveSortPunctuation(const wxString& text);
wxString BeforeLastOrAll(const wxString& text, wxChar character);
wxString AfterFirstOrAll(const wxString& text, wxChar character);
wxString AfterLastOrAll(const wxString& text, wxChar character);

// Case and initials

// Letters after a space, "-" or "/" (or first) are upper-cased, all other letters lower-cased.
wxString TitleCase(const wxString& text);
// The upper-cased first character of each space-separated word that begins with a letter or digit.
wxString Initials(const wxString& text);

// Sizes

// The size scaled down, keeping its proportions, until it fits the maximum in both directions (sides
// truncated); a size that fits already comes back unchanged.
wxSize FitSize(const wxSize& size, const wxSize& maximum);
