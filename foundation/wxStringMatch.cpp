/*
 * Matches texts against wildcard pattern lists, searches for terms and orders names by the numbers
 * in them. SetPatterns splits a list and prepares its escapes once; Matches prepares each text to
 * suit and tries the patterns until one fits. The numbered-name functions stand apart from the
 * class and share two process-wide settings, which CompareNumberedNames reads on each call, so
 * neither may change while a sort is running.
 */
#include "foundation/wxStringMatch.h"

#include "foundation/StringHelpers.h"

#include <wx/filename.h>
#include <wx/tokenzr.h>

#include <algorithm>

namespace {

// Escaped wildcards in a pattern and real "*" and "?" in a text become these, so that they only ever
// match each other.
const wxChar literalStar = wxChar(1);
const wxChar literalQuestion = wxChar(2);

wxString PreparePattern(const wxString& pattern)
{
    // Without a backslash there is no escape to replace. A backslash in front of any other
    // character stays an ordinary character, and the remaining "*" and "?" stay wildcards: in
    // "a\*b*" only the first star becomes a placeholder.
    if (pattern.find('\\') == wxString::npos)
        return pattern;
    wxString prepared = pattern;
    prepared.Replace("\\*", wxString(literalStar));
    prepared.Replace("\\?", wxString(literalQuestion));
    return prepared;
}

wxString PrepareText(const wxString& text)
{
    if (text.find_first_of(wxS("*?")) == wxString::npos)
        return text;
    wxString prepared = text;
    // Replaces one character by one, so the length stays the same and "?" still counts such a
    // character as exactly one. The text "a*b" therefore fits both "a\*b" and "a?b".
    for (wxString::iterator it = prepared.begin(); it != prepared.end(); ++it) {
        if (*it == '*')
            *it = literalStar;
        else if (*it == '?')
            *it = literalQuestion;
    }
    return prepared;
}

// Whole-text wildcard match. Backtracks to the last "*" only, which is enough for "*" and "?" and keeps
// the cost at most length of pattern times length of text.
bool WildcardMatch(const wxString& pattern, const wxString& text)
{
    const size_t patternLength = pattern.length();
    const size_t textLength = text.length();
    size_t p = 0, t = 0;
    // star is the index of the last "*" met in the pattern, and starText is where in the text the
    // part after that star is currently being tried.
    size_t star = wxString::npos, starText = 0;
    while (t < textLength) {
        if (p < patternLength && pattern[p] == '*') {
            star = p++;
            starText = t;
        } else if (p < patternLength && (pattern[p] == '?' || pattern[p] == text[t])) {
            ++p;
            ++t;
        } else if (star != wxString::npos) {
            // On a mismatch the last star takes in one more character and the rest of the pattern
            // starts again. With "*ab" on "aab", the first try fails at index 1, starText moves
            // from 0 to 1, and "ab" then fits to the end.
            p = star + 1;
            t = ++starText;
        } else {
            return false;
        }
    }
    // Stars left over match an empty run, so "ab*" fits "ab"; anything else left in the pattern
    // means the text was too short.
    while (p < patternLength && pattern[p] == '*')
        ++p;
    return p == patternLength;
}

// At the initial 0 SortNumberedNames does nothing, yet CompareNumberedNames called directly still
// uses the automatic order.
int g_numberedNameSortMode = 0;
bool g_numberedNameFileNamesOnly = false;

wxString ReduceToFileName(const wxString& name)
{
    return wxFileName(name).GetFullName();
}

wxString LeadingDigits(const wxString& name)
{
    size_t end = 0;
    while (end < name.length() && name[end] >= '0' && name[end] <= '9')
        ++end;
    return name.Left(end);
}

wxString TrailingDigits(wxString name)
{
    // Searches from the right, so only the last extension goes: "page12.jpg" gives "12", and
    // "v1.25" gives "1" because ".25" counts as an extension.
    const int dot = name.Find('.', true);
    if (dot != wxNOT_FOUND)
        name.Truncate(dot);
    size_t start = name.length();
    while (start > 0 && name[start - 1] >= '0' && name[start - 1] <= '9')
        --start;
    return name.Mid(start);
}

int Sign(int value)
{
    return value < 0 ? -1 : (value > 0 ? 1 : 0);
}

// Compares two runs of decimal digits by value, however long they are; an empty run reads as 0.
int CompareDigitRuns(const wxString& a, const wxString& b)
{
    // Leading zeros are skipped, so "007" equals "7". For an empty or all-zero run the search
    // returns npos, which min cuts down to the length, leaving no digits.
    const size_t aStart = std::min(a.find_first_not_of('0'), a.length());
    const size_t bStart = std::min(b.find_first_not_of('0'), b.length());
    const size_t aDigits = a.length() - aStart;
    const size_t bDigits = b.length() - bStart;
    // Without leading zeros the longer run is the larger number: "10" beats "9" by two digits to
    // one. Runs of equal length order the same way as text and as numbers, so nothing is parsed
    // and nothing can overflow.
    if (aDigits != bDigits)
        return aDigits < bDigits ? -1 : 1;
    return Sign(a.compare(aStart, aDigits, b, bStart, bDigits));
}

} // namespace

wxStringMatch::wxStringMatch(const wxString& patterns, const wxString& separators, bool trim)
    : m_separators(separators), m_flags(trim ? Trim : 0), m_negated(false)
{
    SetPatterns(patterns, trim);
}

wxStringMatch::wxStringMatch(const wxString& patterns, int flags, const wxString& separators)
    : m_separators(separators), m_flags(flags), m_negated(false)
{
    // SetPatterns reads the separators and the negation flag from the members, so both must be set
    // before this call.
    SetPatterns(patterns, (flags & Trim) != 0);
}

void wxStringMatch::Init()
{
    m_flags = 0;
    m_negated = false;
    m_separators = "|";
}

bool wxStringMatch::SetPatterns(const wxString& text, bool trim)
{
    m_patterns.Clear();
    m_prepared.Clear();
    // Cleared on each call so that a new list does not inherit the negation of the previous one.
    m_negated = false;

    // Tested before any trimming: a blank in front of the "!" makes it part of the first pattern.
    wxString rest = text;
    if ((m_flags & AllowNegation) && !rest.empty() && rest[0] == '!') {
        m_negated = true;
        rest.Remove(0, 1);
    }

    m_patterns = trim ? TokenizeTrimmed(rest, m_separators) : wxStringTokenize(rest, m_separators);
    // m_prepared runs parallel to m_patterns, which keeps the patterns as written for GetPatterns.
    // Both must be rebuilt together.
    m_prepared.Alloc(m_patterns.size());
    for (const wxString& pattern : m_patterns)
        m_prepared.Add(PreparePattern(pattern));
    return true;
}

bool wxStringMatch::Matches(const wxString& text) const
{
    // A list without patterns matches nothing, or everything when it is negated.
    if (m_prepared.empty())
        return m_negated;
    const wxString prepared = PrepareText(text);
    for (const wxString& pattern : m_prepared) {
        if (WildcardMatch(pattern, prepared))
            return !m_negated;
    }
    return m_negated;
}

bool MatchesWildcard(const wxString& pattern, const wxString& text)
{
    return WildcardMatch(PreparePattern(pattern), PrepareText(text));
}

bool ContainsText(const wxString& text, const wxString& term, bool wholeWord, bool matchCase)
{
    const wxString haystack = matchCase ? text : text.Lower();
    const wxString needle = matchCase ? term : term.Lower();
    if (!wholeWord)
        return haystack.find(needle) != wxString::npos;

    size_t start = 0;
    // An empty needle is found at every position, the end included; the loop stops once start
    // passes the length.
    while (start <= haystack.length()) {
        const size_t found = haystack.find(needle, start);
        if (found == wxString::npos)
            return false;
        const size_t after = found + needle.length();
        const bool startsWord = found == 0 || !wxIsalnum(haystack[found - 1]);
        const bool endsWord = after >= haystack.length() || !wxIsalnum(haystack[after]);
        if (startsWord && endsWord)
            return true;
        // Moves on by one character, not by the needle's length, so overlapping occurrences are
        // tried too. For "cat" in "concat cat", the hit at 3 fails because "n" precedes it, and
        // the hit at 7 succeeds.
        start = found + 1;
    }
    return false;
}

void SetNumberedNameSortMode(int mode)
{
    g_numberedNameSortMode = mode;
}

int GetNumberedNameSortMode()
{
    return g_numberedNameSortMode;
}

void SetNumberedNameFileNamesOnly(bool fileNamesOnly)
{
    g_numberedNameFileNamesOnly = fileNamesOnly;
}

bool GetNumberedNameFileNamesOnly()
{
    return g_numberedNameFileNamesOnly;
}

wxString LeadingNumber(const wxString& name)
{
    return LeadingDigits(g_numberedNameFileNamesOnly ? ReduceToFileName(name) : name);
}

wxString TrailingNumber(const wxString& name)
{
    return TrailingDigits(g_numberedNameFileNamesOnly ? ReduceToFileName(name) : name);
}

int CompareNumberedNames(const wxString& a, const wxString& b)
{
    // Plain text order compares the names as given, before any reduction to file names.
    if (g_numberedNameSortMode == 1)
        return Sign(a.compare(b));

    const wxString aName = g_numberedNameFileNamesOnly ? ReduceToFileName(a) : a;
    const wxString bName = g_numberedNameFileNamesOnly ? ReduceToFileName(b) : b;
    const wxString aLeading = LeadingDigits(aName), bLeading = LeadingDigits(bName);
    const wxString aTrailing = TrailingDigits(aName), bTrailing = TrailingDigits(bName);

    switch (g_numberedNameSortMode) {
    case 2:
        // A name without leading digits counts as 0 here, so "intro" sorts before "1 start" and
        // equals "0 start".
        return CompareDigitRuns(aLeading, bLeading);
    case 3:
        return CompareDigitRuns(aTrailing, bTrailing);
    default:
        // Numbers decide only when both names have them at the same end: "3b" and "12a" compare as
        // 3 and 12, while "3" and "a2" fall through to their trailing 3 and 2.
        if (!aLeading.empty() && !bLeading.empty())
            return CompareDigitRuns(aLeading, bLeading);
        if (!aTrailing.empty() && !bTrailing.empty())
            return CompareDigitRuns(aTrailing, bTrailing);
        return Sign(aName.compare(bName));
    }
}

void SortNumberedNames(wxArrayString& names)
{
    if (g_numberedNameSortMode == 0)
        return;
    // The automatic order is not transitive ("3" < "5b" < "a2" < "3"). A merge sort stays within the
    // array whatever the comparison says, where a quicksort may run off its end.
    std::stable_sort(names.begin(), names.end(),
                     [](const wxString& a, const wxString& b) { return CompareNumberedNames(a, b) < 0; });
}
