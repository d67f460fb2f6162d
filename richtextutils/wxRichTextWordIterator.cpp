#include "richtextutils/wxRichTextWordIterator.h"

#include "richtextutils/HunspellInterface.h"

#include <algorithm>

namespace {

// Stands for an object that is not text: it separates words like a space.
const wxUniChar kObjectPlaceholder = wxUniChar(' ');
const wxUniChar kLineBreak = wxUniChar(0x1D);

// The splitting reads every character of a book when its spelling is listed: it works on the
// string's own characters rather than through the string's checked indexing.
bool IsDelimiter(wchar_t character)
{
    return character == static_cast<wchar_t>(kLineBreak.GetValue()) ||
           HunspellInterface::IsWordDelimiter(wxUniChar(character));
}

bool IsSpace(wchar_t character)
{
    return character == L' ' || character == L'\t' || character == L'\r' || character == L'\n' ||
           character == 0xA0 || character == static_cast<wchar_t>(kLineBreak.GetValue());
}

bool IsApostrophe(wchar_t character)
{
    return character == 0x27 || character == 0x2018 || character == 0x2019;
}

// The stretch [from, to) is ASCII and holds a full stop with a character on either side that is not
// white space: an address, a file name or an abbreviation.
bool IsDottedRun(const wchar_t* text, size_t from, size_t to)
{
    bool dotted = false;
    for (size_t i = from; i < to; ++i) {
        if (static_cast<unsigned long>(text[i]) >= 0x80)
            return false;
        if (text[i] == L'.' && i > from && i + 1 < to)
            dotted = true;
    }
    return dotted;
}

// The words of the text as [from, to) spans of its characters.
template <typename Add> void FindWords(const wxString& text, const Add& add)
{
    const size_t length = text.length();
    const wchar_t* chars = text.wc_str();
    size_t runStart = 0;
    while (runStart < length) {
        // A run of text between white space decides whether its words are read at all.
        while (runStart < length && IsSpace(chars[runStart]))
            ++runStart;
        size_t runEnd = runStart;
        while (runEnd < length && !IsSpace(chars[runEnd]))
            ++runEnd;
        if (runStart < runEnd && !IsDottedRun(chars, runStart, runEnd)) {
            size_t i = runStart;
            while (i < runEnd) {
                while (i < runEnd && IsDelimiter(chars[i]))
                    ++i;
                size_t wordEnd = i;
                while (wordEnd < runEnd && !IsDelimiter(chars[wordEnd]))
                    ++wordEnd;
                size_t from = i;
                size_t to = wordEnd;
                while (from < to && IsApostrophe(chars[from]))
                    ++from;
                while (to > from && IsApostrophe(chars[to - 1]))
                    --to;
                // A possessive ending is not part of the word.
                if (to - from > 2 && IsApostrophe(chars[to - 2]) && (chars[to - 1] == L's' || chars[to - 1] == L'S'))
                    to -= 2;
                if (from < to)
                    add(from, to);
                i = wordEnd;
            }
        }
        runStart = runEnd;
    }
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
    FindWords(text, [&](size_t from, size_t to) {
        words.emplace_back(text.Mid(from, to - from),
                           wxRichTextRange(start + static_cast<long>(from), start + static_cast<long>(to) - 1));
    });
}

void wxRichTextWordIterator::Load()
{
    m_words.clear();
    m_texts.clear();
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
        m_texts.push_back(PositionedText(paragraph));
        const size_t text = m_texts.size() - 1;
        const long start = range.GetStart();
        FindWords(m_texts.back(), [&](size_t from, size_t to) {
            m_words.push_back({text, from, to - from, start + static_cast<long>(from)});
        });
    }
}

bool wxRichTextWordIterator::Next(wxString& word, wxRichTextRange& range)
{
    while (m_next < m_words.size() && m_words[m_next].start < m_position)
        ++m_next;
    if (m_next >= m_words.size())
        return false;
    const Word& next = m_words[m_next];
    // Into the caller's string, whose room is used again from word to word.
    word.assign(m_texts[next.text], next.from, next.length);
    range = wxRichTextRange(next.start, next.start + static_cast<long>(next.length) - 1);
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
