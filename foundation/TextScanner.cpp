/*
 * Consumes a text from the front, one character, argument or word at a time. The reading methods
 * remove what they take from m_text, so each call continues where the last one stopped and their
 * order matters. ReadArgument and ReadWord differ only in their preparation and in the flags they
 * give ReadUntil, which does the scanning.
 */
#include "foundation/TextScanner.h"

wxChar TextScanner::PeekChar() const
{
    return m_text.empty() ? wxChar(0) : wxChar(m_text[0]);
}

wxChar TextScanner::TakeChar()
{
    if (m_text.empty())
        return 0;
    const wxChar first = m_text[0];
    m_text.Remove(0, 1);
    return first;
}

void TextScanner::SkipSpaces()
{
    const size_t first = m_text.find_first_not_of(' ');
    m_text.Remove(0, first == wxString::npos ? m_text.length() : first);
}

bool TextScanner::ReadArgument(const wxString& stop, wxString& argument)
{
    const bool quoted = !m_text.empty() && m_text[0] == '"';
    if (quoted)
        m_text.Remove(0, 1);
    // A closing quote is consumed; a space ending a bare argument is left for the caller.
    ReadUntil(stop, argument, true, !quoted, false);
    return true;
}

bool TextScanner::ReadWord(const wxString& stop, wxString& word)
{
    SkipSpaces();
    ReadUntil(stop, word, false, true, true);
    return true;
}

void TextScanner::ReadUntil(const wxString& stop, wxString& result, bool quoteEnds, bool spaceEnds,
                            bool takeSpace)
{
    result.clear();
    size_t pos = 0;
    const size_t length = m_text.length();
    while (pos < length) {
        // The stop text is tested first at each position and stays in m_text; when it stands at
        // the front, the result is empty.
        if (!stop.empty() && m_text.compare(pos, stop.length(), stop) == 0)
            break;
        const wxUniChar ch = m_text[pos];
        if (quoteEnds && ch == '"') {
            ++pos;
            break;
        }
        if (spaceEnds && ch == ' ') {
            if (takeSpace)
                ++pos;
            break;
        }
        // Both characters are skipped together, so the quote test above never sees an escaped
        // quote: "a\"b" c read as an argument gives a"b and leaves the space and c.
        if (ch == '\\' && pos + 1 < length && m_text[pos + 1] == '"') {
            result += '"';
            pos += 2;
            continue;
        }
        result += ch;
        ++pos;
    }
    m_text.Remove(0, pos);
}
