/*
 * Small helpers for splitting, joining, testing, trimming and converting strings, plus one that
 * scales a size. Most return a new value; those that take a non-const reference change their
 * argument in place. In the trimming functions bit 0 of the flags means the start of the text and
 * bit 1 its end.
 */
#include "foundation/StringHelpers.h"

#include <wx/tokenzr.h>

#include <cerrno>
#include <climits>
#include <cwchar>

namespace {

bool IsTrimmedSpace(wxChar ch)
{
    return ch == '\t' || ch == '\n' || ch == '\r' || ch == ' ' || ch == wxChar(0x00A0);
}

bool IsLineBreak(wxChar ch)
{
    return ch == '\r' || ch == '\n';
}

// An empty text passes every test built on this, so IsAllDigits("") is true; callers that need
// content must check for it.
template <typename Test> bool AllCharactersPass(const wxString& text, Test test)
{
    for (const wxUniChar ch : text) {
        if (!test(ch))
            return false;
    }
    return true;
}

} // namespace

wxArrayString TokenizeTrimmed(const wxString& text, const wxString& delimiters)
{
    // Trimming happens after the split, so an item of blanks stays as an empty string: "a, ,b"
    // split at "," gives "a", "" and "b".
    wxArrayString items = wxStringTokenize(text, delimiters);
    for (wxString& item : items)
        item.Trim(true).Trim(false);
    return items;
}

void AppendUniqueStrings(wxArrayString& target, const wxArrayString& source)
{
    // Index searches a sorted array by halves.
    for (const wxString& item : source) {
        // The target is searched anew for each item, so repeats within the source are dropped too:
        // "a" plus "b", "b", "a" gives "a", "b".
        if (target.Index(item) == wxNOT_FOUND)
            target.Add(item);
    }
}

void AppendStrings(wxArrayString& target, const wxArrayString& source)
{
    target.Alloc(target.size() + source.size());
    for (const wxString& item : source)
        target.Add(item);
}

wxArrayString ReverseStrings(const wxArrayString& source)
{
    wxArrayString reversed;
    reversed.Alloc(source.size());
    for (size_t i = source.size(); i > 0; --i)
        reversed.Add(source[i - 1]);
    return reversed;
}

int IndexNoCase(const wxArrayString& array, const wxString& text)
{
    for (size_t i = 0; i < array.size(); ++i) {
        if (array[i].IsSameAs(text, false))
            return static_cast<int>(i);
    }
    return -1;
}

wxString JoinStrings(const wxArrayString& array, const wxString& separator)
{
    wxString joined;
    for (const wxString& item : array) {
        // The test looks at the text so far, not at the position: "", "a", "b" joins to "a,b",
        // while "a", "", "b" gives "a,,b".
        if (!joined.empty())
            joined += separator;
        joined += item;
    }
    return joined;
}

wxArrayString SplitAtSeparator(const wxString& text, wxChar separator)
{
    // Not the toolkit's tokenizer: it drops every empty part after the last non-separator ("a,," gives
    // only "a"), where only the part after a trailing separator is to be left out.
    wxArrayString parts;
    // For "a,," the loop adds "a" and then "", leaving start at 3, the length, so no third part
    // follows. An empty text gives no parts.
    size_t start = 0;
    for (size_t pos = text.find(separator); pos != wxString::npos; pos = text.find(separator, start)) {
        parts.Add(text.Mid(start, pos - start));
        start = pos + 1;
    }
    if (start < text.length())
        parts.Add(text.Mid(start));
    return parts;
}

wxArrayString IntArrayToStrings(const wxArrayInt& ints)
{
    wxArrayString strings;
    strings.Alloc(ints.size());
    for (const int value : ints)
        strings.Add(wxString::Format("%d", value));
    return strings;
}

wxArrayInt StringsToIntArray(const wxArrayString& strings)
{
    wxArrayInt ints;
    ints.Alloc(strings.size());
    for (const wxString& item : strings) {
        // atoi leaves an out-of-range value undefined: hold it at the nearest end instead.
        const long value = StringToLong(item);
        // Where long is wider than int, "3000000000" becomes INT_MAX; text without a leading
        // number becomes 0.
        ints.Add(value > INT_MAX ? INT_MAX : (value < INT_MIN ? INT_MIN : static_cast<int>(value)));
    }
    return ints;
}

bool IsAllDigits(const wxString& text)
{
    return AllCharactersPass(text, [](wxUniChar ch) { return wxIsdigit(ch); });
}

bool IsAllLetters(const wxString& text)
{
    return AllCharactersPass(text, [](wxUniChar ch) { return wxIsalpha(ch); });
}

bool IsIdentifierText(const wxString& text)
{
    return AllCharactersPass(text, [](wxUniChar ch) { return ch == '-' || wxIsdigit(ch) || wxIsalpha(ch); });
}

bool ParseBool(const wxString& text)
{
    const wxString lower = text.Lower();
    return lower == "true" || lower == "yes" || lower == "1";
}

long StringToLong(const wxString& text)
{
    // Base 10 is fixed, so "010" is 10 and "0x1F" is 0. Leading blanks are skipped, reading stops
    // at the first other character, and values out of range end at LONG_MIN or LONG_MAX.
    return std::wcstol(text.wc_str(), nullptr, 10);
}

int CountChar(const wxString& text, wxChar character)
{
    int count = 0;
    for (const wxUniChar ch : text) {
        if (ch == character)
            ++count;
    }
    return count;
}

// Not the set the trimming functions use: this one takes three narrow Unicode spaces but not the
// carriage return.
bool IsSpaceCharacter(wxChar character)
{
    switch (character) {
    case 0x0009:
    case 0x000A:
    case 0x0020:
    case 0x00A0:
    case 0x2006:
    case 0x2009:
    case 0x202F:
        return true;
    default:
        return false;
    }
}

wxString TrimWhitespace(const wxString& text, int flags, bool lineBreaksOnly)
{
    auto trimmed = lineBreaksOnly ? IsLineBreak : IsTrimmedSpace;
    // The range shrinks from both sides and start never passes end, so a text of blanks alone
    // gives an empty result.
    size_t start = 0, end = text.length();
    if (flags & 1) {
        while (start < end && trimmed(text[start]))
            ++start;
    }
    if (flags & 2) {
        while (end > start && trimmed(text[end - 1]))
            --end;
    }
    return text.Mid(start, end - start);
}

// With flags 3, " a\t" leaves "a" and returns " \t". The start is cut before the end is examined,
// so in a text of blanks alone no character is returned twice.
wxString TrimWhitespaceReturning(wxString& text, int flags)
{
    wxString leading, trailing;
    if (flags & 1) {
        size_t start = 0;
        while (start < text.length() && IsTrimmedSpace(text[start]))
            ++start;
        leading = text.Left(start);
        text.Remove(0, start);
    }
    if (flags & 2) {
        size_t end = text.length();
        while (end > 0 && IsTrimmedSpace(text[end - 1]))
            --end;
        trailing = text.Mid(end);
        text.Truncate(end);
    }
    return leading + trailing;
}

wxString WhitespaceToSpaces(const wxString& text)
{
    // Characters are replaced one for one, so the length stays the same and CR LF becomes two
    // spaces.
    wxString result = text;
    for (wxString::iterator it = result.begin(); it != result.end(); ++it) {
        const wxUniChar ch = *it;
        if (ch == '\t' || ch == '\n' || ch == '\r' || ch == wxUniChar(0x001D) || ch == wxUniChar(0x00A0))
            *it = ' ';
    }
    return result;
}

void RemoveGroupSeparators(wxString& text)
{
    text.Replace(wxString(wxUniChar(0x001D)), wxEmptyString);
}

void StripLeadingZeros(wxString& text)
{
    const size_t first = text.find_first_not_of('0');
    // A text of zeros alone, such as "000", ends up empty; "007" becomes "7".
    text.Remove(0, first == wxString::npos ? text.length() : first);
}

wxString RemoveSortPunctuation(const wxString& text)
{
    static const wxString punctuation = wxString::FromUTF8(",;'\"\u00BB\u00AB\u2018\u2019\u201C\u201D");
    wxString result;
    result.reserve(text.length());
    for (const wxUniChar ch : text) {
        if (punctuation.find(ch) == wxString::npos)
            result += ch;
    }
    return result;
}

wxString BeforeLastOrAll(const wxString& text, wxChar character)
{
    // wxString::BeforeLast would give an empty string when the character is missing; here the
    // whole text comes back. "a.b.c" gives "a.b".
    const size_t pos = text.rfind(character);
    return pos == wxString::npos ? text : text.Left(pos);
}

wxString AfterFirstOrAll(const wxString& text, wxChar character)
{
    const size_t pos = text.find(character);
    return pos == wxString::npos ? text : text.Mid(pos + 1);
}

wxString AfterLastOrAll(const wxString& text, wxChar character)
{
    const size_t pos = text.rfind(character);
    return pos == wxString::npos ? text : text.Mid(pos + 1);
}

wxString TitleCase(const wxString& text)
{
    wxString result = text;
    // Starting with a space makes the first letter a word start. An apostrophe starts no word:
    // "jean-luc o'neil" becomes "Jean-Luc O'neil".
    wxUniChar previous = ' ';
    for (wxString::iterator it = result.begin(); it != result.end(); ++it) {
        const wxUniChar ch = *it;
        if (wxIsalpha(ch)) {
            const bool startsWord = previous == ' ' || previous == '-' || previous == '/';
            *it = startsWord ? wxToupper(ch) : wxTolower(ch);
        }
        previous = ch;
    }
    return result;
}

wxString Initials(const wxString& text)
{
    wxString initials;
    for (const wxString& word : TokenizeTrimmed(text, " ")) {
        // Trimming can empty a word made of a no-break space, and word[0] needs a character.
        if (word.empty())
            continue;
        const wxUniChar first = wxToupper(word[0]);
        if (wxIsalnum(first))
            initials += first;
    }
    return initials;
}

wxSize FitSize(const wxSize& size, const wxSize& maximum)
{
    if (size.x <= maximum.x && size.y <= maximum.y)
        return size;
    // Nothing fits a negative box, and a negative side (the toolkit's "default") is no size to scale.
    if (maximum.x < 0 || maximum.y < 0 || size.x < 0 || size.y < 0)
        return size;
    // The tighter of the two directions sets the scale, so both sides end up within the maximum. Integer
    // arithmetic keeps exact quotients exact (300 x 100 into 100 x 100 gives 100 x 33, not 99 x 33).
    const long long width = size.x, height = size.y;
    // Comparing cross products avoids fractions, and long long keeps them from overflowing. For
    // 100 x 300 into 100 x 100, 30000 exceeds 10000, so the height decides and the result is 33 x
    // 100. The width test guards the division.
    if (width > 0 && maximum.x * height <= maximum.y * width)
        return wxSize(maximum.x, static_cast<int>(height * maximum.x / width));
    // Here the height exceeds its maximum, so it is not zero.
    return wxSize(static_cast<int>(width * maximum.y / height), maximum.y);
}
