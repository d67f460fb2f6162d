#pragma once

// Small rich-text buffers for the book XHTML writer's tables, the three output modes the builds use,
// and the well-formedness check every written fragment goes through.

#include "formats/wxRichTextHTMLAdvHandler.h"

#include <wx/richtext/richtextbuffer.h>
#include <wx/richtext/richtextstyles.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace quobe::test {

enum class BookMode
{
    Epub2,
    Epub3,
    PlainHTML
};

const char* ModeName(BookMode mode);

// One run of a paragraph: its text and its own attributes.
struct Run
{
    wxString text;
    wxRichTextAttr attributes;
};

wxRichTextAttr Bold();
wxRichTextAttr Italic();
wxRichTextAttr BoldItalic();
wxRichTextAttr CharacterStyle(const wxString& name);
wxRichTextAttr ParagraphStyle(const wxString& name);
wxRichTextAttr Link(const wxString& url);
// A bulleted (standard disc) or numbered paragraph of a list style at a level (0 outermost).
wxRichTextAttr ListItem(const wxString& listStyle, int level);

// A buffer with a style sheet of the usual book styles: "Normal", "Heading 1" to "Heading 3",
// "Body Text", "Quote", "Emphasis" and "Code Sample" (character), "Bullet List" and "Numbered List".
class BookBuffer
{
public:
    BookBuffer();
    ~BookBuffer();
    BookBuffer(const BookBuffer&) = delete;
    BookBuffer& operator=(const BookBuffer&) = delete;

    wxRichTextBuffer& Buffer() { return m_buffer; }
    wxRichTextStyleSheet& Sheet() { return *m_sheet; }
    // Appends a paragraph to the container (the buffer when null); returns it.
    wxRichTextParagraph* Add(const wxRichTextAttr& paragraphAttributes, const std::vector<Run>& runs,
                             wxRichTextParagraphLayoutBox* container = nullptr);
    wxRichTextParagraph* Add(const wxString& text,
                             const wxRichTextAttr& paragraphAttributes = wxRichTextAttr());
    void Finish();

private:
    wxRichTextBuffer m_buffer;
    wxRichTextStyleSheet* m_sheet;
};

// The writer as the book build sets it up for a mode: no frame, CSS, strict markup.
void SetUpForMode(wxRichTextHTMLAdvHandler& handler, BookMode mode);
// The fragment written for the buffer, as UTF-8 decoded text.
wxString WriteFragment(wxRichTextHTMLAdvHandler& handler, wxRichTextBuffer& buffer);
wxString WriteFragment(BookMode mode, wxRichTextBuffer& buffer,
                       const std::function<void(wxRichTextHTMLAdvHandler&)>& adjust = nullptr);
// The fragment inside the page frame of the mode (prolog, html element with the namespaces, head and
// body), parsed with expat; an empty text when it is well-formed, else the parser's message and line.
std::string CheckWellFormed(const wxString& fragment, BookMode mode);

// One row of a writer table: a small buffer and the fragment expected in each mode.
struct FragmentCase
{
    const char* name;
    std::function<void(BookBuffer&)> build;
    const char* epub2;
    // nullptr: the same as Epub 2.
    const char* epub3;
    const char* html;
    std::function<void(wxRichTextHTMLAdvHandler&)> adjust = nullptr;
};

// Writes the row's buffer in the mode and checks the bytes and the well-formedness.
void CheckFragmentCase(const FragmentCase& row, BookMode mode);

// A parameterised test over every row of a FragmentCase table and the three modes.
#define QUOBE_FRAGMENT_TABLE(Suite, cases)                                                                    \
    class Suite : public ::testing::TestWithParam<std::tuple<int, BookMode>>                                 \
    {                                                                                                         \
    };                                                                                                        \
    TEST_P(Suite, WritesTheFragmentOfTheTable)                                                                \
    {                                                                                                         \
        CheckFragmentCase(cases[std::get<0>(GetParam())], std::get<1>(GetParam()));                           \
    }                                                                                                         \
    INSTANTIATE_TEST_SUITE_P(                                                                                 \
        Table, Suite,                                                                                         \
        ::testing::Combine(::testing::Range(0, static_cast<int>(std::size(cases))),                           \
                           ::testing::Values(BookMode::Epub2, BookMode::Epub3, BookMode::PlainHTML)),         \
        [](const ::testing::TestParamInfo<std::tuple<int, BookMode>>& row) {                                  \
            return std::string(cases[std::get<0>(row.param)].name) + "_" + ModeName(std::get<1>(row.param)); \
        })

} // namespace quobe::test

// Failures show the text, not the toolkit string's bytes.
inline void PrintTo(const wxString& text, std::ostream* os)
{
    *os << '"' << text.utf8_string() << '"';
}
