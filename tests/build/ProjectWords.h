#pragma once

// The words of a project's sections and of a book made from them, for the checks that a format
// loses or doubles nothing of the text.

#include "documents/qbTextSectionScrap.h"
#include "richtextutils/wxRichTextFootnote.h"

#include <wx/richtext/richtextbuffer.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace quobe::test {

// The words of a text: its runs of letters and digits (and of characters beyond ASCII, which
// the books write as they stand or as character references).
inline void AddWords(const wxString& text, std::vector<wxString>& words)
{
    wxString word;
    for (wxUniChar character : text) {
        if (wxIsalnum(character) || character.GetValue() > 127) {
            word << character;
        } else if (!word.empty()) {
            words.push_back(word);
            word.clear();
        }
    }
    if (!word.empty())
        words.push_back(word);
}

// The words of the container in reading order; the notes' words go to notes, as the books put
// them after their section. Each paragraph ends a word, marked by an empty entry that callers
// remove once the section is collected.
inline void CollectWords(wxRichTextCompositeObject& container, std::vector<wxString>& words,
                         std::vector<wxString>& notes)
{
    for (wxRichTextObject* child : container.GetChildren()) {
        if (VisitFootnoteNote(child, [&notes](wxRichTextParagraphLayoutBox& note) {
                std::vector<wxString> inner;
                CollectWords(note, notes, inner);
                notes.insert(notes.end(), inner.begin(), inner.end());
                return false;
            }))
            continue;
        if (auto* text = wxDynamicCast(child, wxRichTextPlainText)) {
            AddWords(text->GetText(), words);
        } else if (auto* composite = wxDynamicCast(child, wxRichTextCompositeObject)) {
            words.push_back(wxString());
            CollectWords(*composite, words, notes);
        }
    }
}

// The words of a section as the books give them: its text, then its notes.
inline std::vector<wxString> SectionWords(qbTextSectionScrap& section)
{
    wxRichTextBuffer text;
    std::vector<wxString> words;
    std::vector<wxString> notes;
    EXPECT_TRUE(section.LoadIntoBuffer(text, nullptr)) << section.GetTitle();
    CollectWords(text, words, notes);
    words.insert(words.end(), notes.begin(), notes.end());
    words.erase(std::remove(words.begin(), words.end(), wxString()), words.end());
    return words;
}

// The words of a written XML or HTML document from its first "from" element on, its markup left
// out and its character references read; what lies between skipOpen and the next skipClose (the
// notes' reference numbers) is left out too.
inline std::vector<wxString> MarkupWords(const std::string& bytes, const char* from, const std::string& skipOpen,
                                         const char* skipClose)
{
    std::string text;
    size_t at = bytes.find(from);
    while (at < bytes.size()) {
        const char c = bytes[at];
        if (c == '<') {
            const size_t end = bytes.compare(at, skipOpen.size(), skipOpen) == 0
                                   ? bytes.find(skipClose, at) + std::char_traits<char>::length(skipClose)
                                   : bytes.find('>', at) + 1;
            text += ' ';
            at = end;
        } else if (c == '&') {
            const size_t end = bytes.find(';', at);
            const std::string name = bytes.substr(at + 1, end - at - 1);
            if (name[0] == '#')
                text += wxString(wxUniChar(static_cast<unsigned>(std::stoul(name.substr(1))))).utf8_string();
            else
                text += name == "amp" ? "&" : name == "lt" ? "<" : name == "gt" ? ">" : " ";
            at = end + 1;
        } else {
            text += c;
            ++at;
        }
    }
    std::vector<wxString> words;
    AddWords(wxString::FromUTF8(text.data(), text.size()), words);
    return words;
}

// Fails with the words around the first difference.
inline void ExpectSameWords(const std::vector<wxString>& expected, const std::vector<wxString>& actual)
{
    EXPECT_EQ(expected.size(), actual.size());
    const auto [left, right] = std::mismatch(expected.begin(), expected.end(), actual.begin(), actual.end());
    if (left == expected.end() && right == actual.end())
        return;
    const size_t at = static_cast<size_t>(left - expected.begin());
    wxString context;
    for (size_t i = at; i < at + 8 && i < expected.size(); ++i)
        context << expected[i] << " ";
    context << " | ";
    for (size_t i = at; i < at + 8 && i < actual.size(); ++i)
        context << actual[i] << " ";
    ADD_FAILURE() << "the words differ from word " << at << ": " << context;
}

} // namespace quobe::test
