#include "richtextutils/wxRichTextWordIterator.h"

#include "richtextutils/HunspellInterface.h"

#include <algorithm>

namespace {

// Stands for an object that is not text: it separates words like a space.
const wxUniChar kObjectPlaceholder = wxUniChar(' ');
const wxUniChar kLineBreak = wxUniChar(0x1D);

bool IsDelimiter(wxUniChar character)
{
    return character == kLineBreak || HunspellInterface::IsWordDelimiter(character);
}

bool IsSpace(wxUniChar character)
{
    return character == wxUniChar(' ') || character == wxUniChar('\t') || character == wxUniChar('\r') ||
           character == wxUniChar('\n') || character == wxUniChar(0xA0) || character == kLineBreak;
}

// The stretch [from, to) is ASCII and holds a full stop with a character on either side that is not
// white space: an address, a file name or an abbreviation.
bool IsDottedRun(const wxString& text, size_t from, size_t to)
{
    bool dotted = false;
    for (size_t i = from; i < to; ++i) {
        if (!text[i].IsAscii())
            return false;
        if (text[i] == wxUniChar('.') && i > from && i + 1 < to)
            dotted = true;
    }
    return dotted;
}

// The paragraph's text with one character for each position, objects as placeholders.
wxString PositionedText(wxRichTextParagraph* paragraph)
{
    const wxRichTextRange range = paragraph->GetRange();
    wxString text;
    text.reserve(static_cast<size_t>(range.GetLength()));
    for (wxRichTextObjectList::compatibility_iterator node = paragraph->GetChildren().GetFirst(); node;
         node = node->GetNext()) {
        wxRichTextObject* child = node->GetData();
        const long length = child->GetRange().GetLength();
        if (auto* plain = wxDynamicCast(child, wxRichTextPlainText)) {
            wxString part = plain->GetText();
            if (static_cast<long>(part.length()) != length)
                part = part.Left(static_cast<size_t>(std::max(0L, length)))
                           .Pad(static_cast<size_t>(std::max(0L, length - static_cast<long>(part.length()))),
                                kObjectPlaceholder);
            text += part;
        } else {
            text.Append(kObjectPlaceholder, static_cast<size_t>(std::max(0L, length)));
        }
    }
    return text;
}

} // namespace

wxRichTextWordIterator::wxRichTextWordIterator(wxRichTextParagraphLayoutBox* box,
                                               const wxRichTextRange& limit)
    : m_box(box), m_limit(limit)
{
    Load();
}

void wxRichTextWordIterator::SplitWords(const wxString& text, long start,
                                        std::vector<std::pair<wxString, wxRichTextRange>>& words)
{
    const size_t length = text.length();
    size_t runStart = 0;
    while (runStart < length) {
        // A run of text between white space decides whether its words are read at all.
        while (runStart < length && IsSpace(text[runStart]))
            ++runStart;
        size_t runEnd = runStart;
        while (runEnd < length && !IsSpace(text[runEnd]))
            ++runEnd;
        if (runStart < runEnd && !IsDottedRun(text, runStart, runEnd)) {
            size_t i = runStart;
            while (i < runEnd) {
                while (i < runEnd && IsDelimiter(text[i]))
                    ++i;
                size_t wordEnd = i;
                while (wordEnd < runEnd && !IsDelimiter(text[wordEnd]))
                    ++wordEnd;
                size_t from = i;
                size_t to = wordEnd;
                while (from < to && HunspellInterface::IsApostrophe(text[from]))
                    ++from;
                while (to > from && HunspellInterface::IsApostrophe(text[to - 1]))
                    --to;
                // A possessive ending is not part of the word.
                if (to - from > 2 && HunspellInterface::IsApostrophe(text[to - 2]) &&
                    (text[to - 1] == wxUniChar('s') || text[to - 1] == wxUniChar('S')))
                    to -= 2;
                if (from < to)
                    words.emplace_back(
                        text.Mid(from, to - from),
                        wxRichTextRange(start + static_cast<long>(from), start + static_cast<long>(to) - 1));
                i = wordEnd;
            }
        }
        runStart = runEnd;
    }
}

void wxRichTextWordIterator::Load()
{
    m_words.clear();
    m_next = 0;
    if (!m_box)
        return;
    const bool limited = m_limit != wxRICHTEXT_ALL;
    for (wxRichTextObjectList::compatibility_iterator node = m_box->GetChildren().GetFirst(); node;
         node = node->GetNext()) {
        auto* paragraph = wxDynamicCast(node->GetData(), wxRichTextParagraph);
        if (!paragraph)
            continue;
        const wxRichTextRange range = paragraph->GetRange();
        if (limited && (range.GetEnd() < m_limit.GetStart() || range.GetStart() > m_limit.GetEnd()))
            continue;
        SplitWords(PositionedText(paragraph), range.GetStart(), m_words);
    }
}

bool wxRichTextWordIterator::Next(wxString& word, wxRichTextRange& range)
{
    while (m_next < m_words.size() && m_words[m_next].second.GetStart() < m_position)
        ++m_next;
    if (m_next >= m_words.size())
        return false;
    word = m_words[m_next].first;
    range = m_words[m_next].second;
    m_position = range.GetEnd() + 1;
    ++m_next;
    return true;
}

void wxRichTextWordIterator::Refresh()
{
    const long position = m_position;
    Load();
    m_position = position;
}

void wxRichTextWordIterator::SetPosition(long position)
{
    m_position = position;
    m_next = 0;
}
