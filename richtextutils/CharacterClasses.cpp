/*
 * Sorts single characters into classes by comparing code values and builds two text scans on them:
 * one finds the first character that is not allowed, the other counts words. CountWords skips what
 * can start no word, then reads on to what ends one, using two private tests layered on the public
 * classes. Nothing is kept between calls.
 */
#include "richtextutils/CharacterClasses.h"

#include <cwctype>

namespace {

constexpr wxChar kNonBreakingHyphen = 0x2011;
constexpr wxChar kEnDash = 0x2013;
constexpr wxChar kEmDash = 0x2014;
constexpr wxChar kApostrophe = 0x2019;
constexpr wxChar kMarker = 0x1D;

bool InRange(wxChar c, wxChar first, wxChar last)
{
    return c >= first && c <= last;
}

bool IsAsciiPunctuationChar(wxChar c)
{
    switch (c) {
    case '!':
    case ',':
    case '.':
    case ':':
    case ';':
    case '?':
        return true;
    default:
        return false;
    }
}

bool IsWideSeparator(wxChar c)
{
    return c == 0x3002 || c == 0xFF1A;
}

// Characters that begin no word although they are not all separators.
bool StartsNoWord(wxChar c)
{
    return IsWordSeparator(c) || c == '-' || c == kNonBreakingHyphen || c == kEnDash || c == kEmDash;
}

// Hyphens belong to the word they stand in, although the non-breaking one lies in the separator block.
bool EndsWord(wxChar c)
{
    return (IsWordSeparator(c) && !IsHyphenChar(c)) || IsIdeographicChar(c);
}

} // namespace

// U+2019 is cut out of the block, so "it’s" stays one word. U+00A0 is not in the set either, so
// words it joins are read as one.
bool IsWordSeparator(wxChar c)
{
    return c == '\t' || c == '\n' || c == '\r' || c == ' ' || IsAsciiPunctuationChar(c) ||
           InRange(c, 0x2000, 0x2018) || InRange(c, 0x201A, 0x206F) || IsWideSeparator(c);
}

bool IsPunctuationChar(wxChar c)
{
    return IsAsciiPunctuationChar(c) || c == '"' || c == '\'' || InRange(c, 0x2000, 0x206F) ||
           IsWideSeparator(c);
}

bool IsHyphenChar(wxChar c)
{
    return c == '-' || c == kNonBreakingHyphen;
}

bool IsIdeographicChar(wxChar c)
{
    return InRange(c, 0x4E00, 0x9FFF) || InRange(c, 0x25A0, 0x25FF);
}

bool IsWordChar(wxChar c)
{
    return c == '-' || std::iswalnum(static_cast<wint_t>(c));
}

bool IsSentenceEndChar(wxChar c)
{
    return c == '!' || c == '"' || c == '.' || c == '?' || c == 0x201D;
}

bool IsSpaceChar(wxChar c)
{
    return c == '\t' || c == '\n' || c == ' ' || c == 0xA0 || c == 0x2006 || c == 0x2009 || c == 0x202F;
}

// Past the first test only control characters other than tab are left. The flag treats the two
// line breaks in opposite ways, so exactly one of "\n" and "\r" passes.
bool IsDisallowedTextChar(wxChar c, bool allowMarker, bool lineFeedBreaks)
{
    if (c >= 0x20 || c == '\t')
        return false;
    if (c == '\n')
        return !lineFeedBreaks;
    if (c == '\r')
        return lineFeedBreaks;
    if (c == kMarker)
        return !allowMarker;
    return true;
}

// "found" is written only together with an index; after -1 it still holds the caller's value.
int FindDisallowedTextChar(const wxString& text, wxChar& found, bool allowMarker, bool lineFeedBreaks)
{
    int index = 0;
    for (wxString::const_iterator it = text.begin(); it != text.end(); ++it, ++index) {
        const wxChar c = *it;
        if (IsDisallowedTextChar(c, allowMarker, lineFeedBreaks)) {
            found = c;
            return index;
        }
    }
    return -1;
}

int CountWords(const wxString& text, long& characterTotal)
{
    int words = 0;
    long units = 0;
    const wxString::const_iterator end = text.end();
    for (wxString::const_iterator it = text.begin(); it != end; ++it)
        units += wxUint32(wxChar(*it)) > 0xFFFF ? 2 : 1;

    wxString::const_iterator it = text.begin();
    for (;;) {
        while (it != end && StartsNoWord(*it))
            ++it;
        if (it == end)
            break;
        if (IsIdeographicChar(*it)) {
            ++it;
        } else {
            // The first character has passed StartsNoWord, so at least one is taken and the outer
            // loop moves on. "ab-c – d" gives 2 words: the hyphen stays inside, the dash is
            // skipped.
            while (it != end && !EndsWord(*it))
                ++it;
            // An ideograph right after letters is part of their word.
            if (it != end && IsIdeographicChar(*it))
                ++it;
        }
        ++words;
    }
    characterTotal += units;
    return words;
}
