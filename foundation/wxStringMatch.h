#pragma once

#include <wx/arrstr.h>
#include <wx/object.h>
#include <wx/string.h>

// A list of wildcard patterns held in one text ("*.jpg|*.png"), tested against names, file names, tags and
// style names. "*" matches any run of characters, "?" exactly one; "\*" and "\?" stand for the characters
// themselves. A text matches when one pattern covers all of it, case-sensitively.
class wxStringMatch : public wxObject
{
public:
    enum
    {
        Trim = 1,         // trim white space around each pattern
        AllowNegation = 2 // a leading "!" negates the whole list
    };

    // An empty list, to be filled later with SetPatterns.
    wxStringMatch() { Init(); }
    // Never treats a leading "!" as negation.
    explicit wxStringMatch(const wxString& patterns, const wxString& separators = "|", bool trim = false);
    wxStringMatch(const wxString& patterns, int flags, const wxString& separators = "|");
    // Literal separators would otherwise make the two constructors above equally good: the toolkit
    // string converts from an int and a pointer converts to bool.
    wxStringMatch(const wxString& patterns, int flags, const char* separators)
        : wxStringMatch(patterns, flags, wxString(separators))
    {
    }
    wxStringMatch(const wxString& patterns, int flags, const wchar_t* separators)
        : wxStringMatch(patterns, flags, wxString(separators))
    {
    }

    // Resets flags, negation and separators ("|") for an object set up later; the patterns stay.
    void Init();

    // Replaces the pattern list by the items of the text split at any separator character. Empty items
    // between two separators are kept (unless every separator is white space): an empty pattern matches
    // only the empty text. Always true.
    bool SetPatterns(const wxString& text, bool trim);

    bool Matches(const wxString& text) const;

    const wxArrayString& GetPatterns() const { return m_patterns; }
    bool IsNegated() const { return m_negated; }

private:
    wxArrayString m_patterns;
    wxString m_separators;
    int m_flags;
    bool m_negated;

    // The patterns with their escapes turned into the placeholders the matcher compares, made once.
    wxArrayString m_prepared;
};

// One pattern of wxStringMatch against one text, with the same escapes. The pattern comes first.
bool MatchesWildcard(const wxString& pattern, const wxString& text);

// Whether the term occurs in the text; with wholeWord only where neither neighbour is a letter or digit.
// Without matchCase both are lower-cased first.
bool ContainsText(const wxString& text, const wxString& term, bool wholeWord, bool matchCase);

// Ordering of numbered names ("Chapter 9" before "Chapter 10"). Two process-wide settings drive it and
// keep their values until set again, so a caller that needs a particular order sets them before sorting.
// Sort mode: 0 do not sort (SortNumberedNames only), 1 plain text, 2 leading numbers, 3 trailing numbers,
// anything else automatic (leading numbers when both names have them, else trailing numbers when both
// have them, else plain text).
void SetNumberedNameSortMode(int mode);
int GetNumberedNameSortMode();
// When set, names are reduced to their file name (last path component with extension) before their
// numbers are taken.
void SetNumberedNameFileNamesOnly(bool fileNamesOnly);
bool GetNumberedNameFileNamesOnly();

// The decimal digits that begin the name, or an empty text.
wxString LeadingNumber(const wxString& name);
// The decimal digits that end the name once its extension (from the last ".") is dropped, or an empty
// text.
wxString TrailingNumber(const wxString& name);
// -1, 0 or 1. Equal numbers compare equal even when the names differ elsewhere.
int CompareNumberedNames(const wxString& a, const wxString& b);
// Sorts in place with CompareNumberedNames; does nothing while the sort mode is 0. Names with equal
// numbers keep no particular order.
void SortNumberedNames(wxArrayString& names);
