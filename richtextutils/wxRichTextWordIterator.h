#pragma once

// The words of a rich-text box, paragraph by paragraph, with their buffer positions. Words split where a
// plain text splits for spelling, and also at the line-break character and at every object that is not
// text; a possessive "'s" is cut off, and runs of ASCII text with a full stop inside them (web and e-mail
// addresses, file names, abbreviations such as e.g.) are passed over whole. Nested boxes are not entered.

#include <wx/richtext/richtextbuffer.h>

#include <vector>

class wxRichTextWordIterator
{
public:
    // Only paragraphs that meet `limit` are read; wxRICHTEXT_ALL reads the whole box.
    explicit wxRichTextWordIterator(wxRichTextParagraphLayoutBox* box,
                                    const wxRichTextRange& limit = wxRICHTEXT_ALL);

    // The next word and its range (both ends inside the word); false after the last.
    bool Next(wxString& word, wxRichTextRange& range);
    // The position just past the last word returned.
    long GetPosition() const { return m_position; }
    // Reads the box again (after its text changed) and goes on from the position.
    void Refresh();
    void SetPosition(long position);

    // The words of one text whose first character stands at `start`, as (word, range) pairs.
    static void SplitWords(const wxString& text, long start,
                           std::vector<std::pair<wxString, wxRichTextRange>>& words);

private:
    void Load();

    wxRichTextParagraphLayoutBox* m_box;
    wxRichTextRange m_limit;
    // A word is a stretch of its paragraph's text, read out only when asked for.
    struct Word
    {
        size_t text;
        size_t from;
        size_t length;
        long start;
    };
    std::vector<wxString> m_texts;
    std::vector<Word> m_words;
    size_t m_next = 0;
    long m_position = 0;
};
