#pragma once

#include <wx/string.h>

// Reads the arguments of a field instruction (a hyperlink's target, its switches...) from the front of
// a text: bare words, or arguments in double quotes where \" stands for a double quote.
class TextScanner
{
public:
    TextScanner() = default;
    explicit TextScanner(const wxString& text) : m_text(text) {}

    // The text not yet consumed.
    const wxString& GetText() const { return m_text; }
    void SetText(const wxString& text) { m_text = text; }

    // The first character, or 0 when nothing is left.
    wxChar PeekChar() const;
    wxChar TakeChar();
    // Removes leading spaces (U+0020 only).
    void SkipSpaces();

    // Reads a quoted argument, up to and including its closing quote, or a bare one, up to but not
    // including the next space. Stops before stop when it is not empty. Always true.
    bool ReadArgument(const wxString& stop, wxString& argument);
    // Skips spaces, then reads up to and including the next space, or up to stop. Double quotes are
    // ordinary characters here. Always true.
    bool ReadWord(const wxString& stop, wxString& word);

private:
    // Moves characters to the result until the text ends, stop begins or a space or double quote ends
    // it (as asked); \" always reads as a double quote.
    void ReadUntil(const wxString& stop, wxString& result, bool quoteEnds, bool spaceEnds, bool takeSpace);

    wxString m_text;
};
