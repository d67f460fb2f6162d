#pragma once

// HTML read into a buffer the way the importers set the reader up: a style sheet with the default
// styles (headings, "Normal", the two list styles), the object templates the reader makes objects of,
// CSS parsing, anchors and tables on. The helpers take the result apart for the tests.

#include "formats/wxRichTextHTMLAdvHandler.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"

#include <wx/richtext/richtextbuffer.h>
#include <wx/richtext/richtextstyles.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace quobe::test {

// The templates of bookmarks, footnotes, element markers, rules and drawings, installed as the
// current registry while the object lives.
class ReaderTemplates
{
public:
    ReaderTemplates();
    ~ReaderTemplates();
    wxRichTextSpecialObjectTemplates* Registry() { return &m_registry; }

private:
    wxRichTextSpecialObjectTemplates m_registry;
    wxRichTextSpecialObjectTemplates* m_previous;
};

class ReadHTML
{
public:
    // The reader's flags for importing: CSS parsing, anchors, strict markup.
    static const int kImportFlags;

    explicit ReadHTML(const std::string& html, const std::function<void(wxRichTextHTMLAdvHandler&)>& adjust = nullptr,
                      int flags = kImportFlags);
    struct File
    {
        wxString path;
    };
    // Reads a file instead (its folder is where pictures are found).
    explicit ReadHTML(const File& file, const std::function<void(wxRichTextHTMLAdvHandler&)>& adjust = nullptr,
                      int flags = kImportFlags);
    ~ReadHTML();
    ReadHTML(const ReadHTML&) = delete;
    ReadHTML& operator=(const ReadHTML&) = delete;

    bool ok = false;
    wxRichTextBuffer& Buffer() { return m_buffer; }
    wxRichTextStyleSheet& Sheet() { return m_sheet; }
    wxRichTextHTMLAdvHandler& Handler() { return m_handler; }
    const wxString& Messages() const { return m_handler.GetImportMessages(); }

    // The paragraphs in document order, inside tables, boxes and notes too.
    std::vector<wxRichTextParagraph*> Paragraphs();
    // Each paragraph's text (field values and line breaks as the buffer gives them), trimmed.
    std::vector<std::string> Texts();
    // The text of everything, footnote notes included, words separated by single spaces.
    std::string AllText();

private:
    void SetUp(const std::function<void(wxRichTextHTMLAdvHandler&)>& adjust, int flags);

    ReaderTemplates m_templates;
    wxRichTextStyleSheet m_sheet;
    wxRichTextBuffer m_buffer;
    wxRichTextHTMLAdvHandler m_handler;
};

// The effective character attributes of a run: its own over its character style (with bases).
wxRichTextAttr RunAttributes(wxRichTextObject* run, wxRichTextStyleSheet* sheet);
// The plain-text runs of a paragraph with their texts.
std::vector<wxRichTextPlainText*> Runs(wxRichTextParagraph* paragraph);
// The footnote objects below the container, in order, and the text of a footnote's note.
std::vector<wxRichTextObject*> Footnotes(wxRichTextParagraphLayoutBox* container);
std::string FootnoteText(wxRichTextObject* footnote);
// Every paragraph below the container in reading order, those of table cells and boxes included.
std::vector<wxRichTextParagraph*> AllParagraphs(wxRichTextParagraphLayoutBox* container);
// A paragraph's own text: that of its runs, not of a table or box it holds.
wxString ParagraphOwnText(wxRichTextParagraph* paragraph);
// The first paragraph whose own text holds the text, and the first run that does; null for none.
wxRichTextParagraph* ParagraphHolding(wxRichTextParagraphLayoutBox* container, const wxString& text);
wxRichTextPlainText* RunHolding(wxRichTextParagraphLayoutBox* container, const wxString& text);
std::vector<wxRichTextTable*> Tables(wxRichTextParagraphLayoutBox* container);
std::vector<wxRichTextImage*> Images(wxRichTextParagraphLayoutBox* container);
// The words of a text, lower-cased, letters and digits only, counted.
std::map<std::string, int> WordCounts(const std::string& text);
std::string Utf8(const wxString& text);

} // namespace quobe::test
