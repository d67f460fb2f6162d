/*
 * Supplies sample rich text documents and the checks that compare what the HTML writer makes of
 * them. Small helpers build attributes, BookBuffer collects paragraphs over a fixed style sheet,
 * and WriteFragment saves the buffer through a handler configured for one output mode.
 * CheckWellFormed wraps the resulting fragment in a page and parses it with expat.
 * CheckFragmentCase runs the whole chain for one table row: build, Finish, write, compare, parse.
 */
#include "BookXHTMLFixture.h"

#include "build/XHTMLPageHead.h"

#include <expat.h>
#include <gtest/gtest.h>
#include <wx/mstream.h>

namespace quobe::test {

const char* ModeName(BookMode mode)
{
    switch (mode) {
    case BookMode::Epub2:
        return "Epub2";
    case BookMode::Epub3:
        return "Epub3";
    default:
        return "PlainHTML";
    }
}

wxRichTextAttr Bold()
{
    wxRichTextAttr attributes;
    attributes.SetFontWeight(wxFONTWEIGHT_BOLD);
    return attributes;
}

wxRichTextAttr Italic()
{
    wxRichTextAttr attributes;
    attributes.SetFontStyle(wxFONTSTYLE_ITALIC);
    return attributes;
}

wxRichTextAttr BoldItalic()
{
    wxRichTextAttr attributes = Bold();
    attributes.SetFontStyle(wxFONTSTYLE_ITALIC);
    return attributes;
}

// Sets just the style name, with no formatting of its own. The look comes from the definition of
// that name in the sheet BookBuffer attaches.
wxRichTextAttr CharacterStyle(const wxString& name)
{
    wxRichTextAttr attributes;
    attributes.SetCharacterStyleName(name);
    return attributes;
}

wxRichTextAttr ParagraphStyle(const wxString& name)
{
    wxRichTextAttr attributes;
    attributes.SetParagraphStyleName(name);
    return attributes;
}

wxRichTextAttr Link(const wxString& url)
{
    wxRichTextAttr attributes;
    attributes.SetURL(url);
    return attributes;
}

// Describes one item at a zero-based level. Each level moves the left indent by 60 with a constant
// sub-indent of 60, so level 0 gives 60 and level 1 gives 120. The start of the style name picks
// numbers or bullets, and a caller that wants a particular number sets it afterwards.
wxRichTextAttr ListItem(const wxString& listStyle, int level)
{
    wxRichTextAttr attributes;
    attributes.SetListStyleName(listStyle);
    attributes.SetLeftIndent(60 * (level + 1), 60);
    if (listStyle.StartsWith("Numbered"))
        attributes.SetBulletStyle(wxTEXT_ATTR_BULLET_STYLE_ARABIC | wxTEXT_ATTR_BULLET_STYLE_PERIOD);
    else {
        attributes.SetBulletStyle(wxTEXT_ATTR_BULLET_STYLE_STANDARD);
        attributes.SetBulletName("standard/circle");
    }
    attributes.SetOutlineLevel(level);
    return attributes;
}

// Fills the sheet with the style names the attribute helpers refer to, then attaches it to the
// buffer. The sheet takes over the definitions allocated here.
BookBuffer::BookBuffer() : m_sheet(new wxRichTextStyleSheet)
{
    const auto paragraph = [&](const wxString& name, int size, bool bold, const wxString& next) {
        auto* style = new wxRichTextParagraphStyleDefinition(name);
        wxRichTextAttr attributes;
        attributes.SetFontSize(size);
        if (bold)
            attributes.SetFontWeight(wxFONTWEIGHT_BOLD);
        attributes.SetParagraphSpacingAfter(20);
        style->SetStyle(attributes);
        style->SetNextStyle(next);
        m_sheet->AddParagraphStyle(style);
    };
    // The last argument is the style of the following paragraph: headings and quotes fall back to
    // "Normal", while "Body Text" continues itself.
    paragraph("Normal", 12, false, "Normal");
    paragraph("Heading 1", 18, true, "Normal");
    paragraph("Heading 2", 15, true, "Normal");
    paragraph("Heading 3", 13, true, "Normal");
    paragraph("Body Text", 12, false, "Body Text");
    paragraph("Quote", 11, false, "Normal");
    auto* emphasis = new wxRichTextCharacterStyleDefinition("Emphasis");
    emphasis->SetStyle(Italic());
    m_sheet->AddCharacterStyle(emphasis);
    auto* code = new wxRichTextCharacterStyleDefinition("Code Sample");
    wxRichTextAttr codeAttributes;
    codeAttributes.SetFontFaceName("Courier New");
    code->SetStyle(codeAttributes);
    m_sheet->AddCharacterStyle(code);
    for (const wxString& name : {wxString("Bullet List"), wxString("Numbered List")}) {
        auto* list = new wxRichTextListStyleDefinition(name);
        // A wxRichTextListStyleDefinition holds ten levels, 0 to 9. Taking each from ListItem
        // keeps the sheet in step with the paragraphs that tests build with the same helper.
        for (int level = 0; level < 10; ++level) {
            const wxRichTextAttr item = ListItem(name, level);
            list->SetAttributes(level, item.GetLeftIndent(), item.GetLeftSubIndent(), item.GetBulletStyle(),
                                item.GetBulletName());
        }
        m_sheet->AddListStyle(list);
    }
    m_buffer.SetStyleSheet(m_sheet);
}

BookBuffer::~BookBuffer() = default;

// Appends a paragraph to the given cell or box, or to the buffer itself when the container is
// null. The container owns the result, and the returned pointer lets callers set properties or
// append further children.
wxRichTextParagraph* BookBuffer::Add(const wxRichTextAttr& paragraphAttributes, const std::vector<Run>& runs,
                                     wxRichTextParagraphLayoutBox* container)
{
    if (!container)
        container = &m_buffer;
    // The wxWidgets constructors take a non-const pointer and copy the values, so a local copy is
    // enough and the caller's attributes stay untouched.
    wxRichTextAttr attributes(paragraphAttributes);
    auto* paragraph = new wxRichTextParagraph(container, &attributes);
    for (const Run& run : runs) {
        wxRichTextAttr runAttributes(run.attributes);
        paragraph->AppendChild(new wxRichTextPlainText(run.text, paragraph, &runAttributes));
    }
    // A paragraph without runs still gets an empty text child, so code that looks at the first
    // child finds one.
    if (runs.empty())
        paragraph->AppendChild(new wxRichTextPlainText(wxString(), paragraph));
    container->AppendChild(paragraph);
    return paragraph;
}

wxRichTextParagraph* BookBuffer::Add(const wxString& text, const wxRichTextAttr& paragraphAttributes)
{
    return Add(paragraphAttributes, {{text, wxRichTextAttr()}});
}

// Appending children doesn't compute their positions. Call this after the last change to the
// content and before saving, so that the ranges match the finished tree.
void BookBuffer::Finish()
{
    m_buffer.UpdateRanges();
}

// The header and footer are left out because callers wrap the fragment in a page of their own.
// Each mode assigns the level, Epub version and XHTML switch together, so a reused handler keeps
// none of these from an earlier mode. Epub 2 and plain HTML share level 4 and differ in the other
// two.
void SetUpForMode(wxRichTextHTMLAdvHandler& handler, BookMode mode)
{
    handler.SetFlags(wxRICHTEXT_HANDLER_NO_HEADER_FOOTER | wxRICHTEXT_HANDLER_USE_CSS |
                     wxRICHTEXT_HANDLER_HTML_STRICT | wxRICHTEXT_HANDLER_SAVE_IMAGES_TO_BASE64);
    handler.m_lineEnding = 1;
    switch (mode) {
    case BookMode::Epub2:
        handler.SetHTMLLevel(4);
        handler.m_epubVersion = 200;
        handler.m_xhtml = true;
        break;
    case BookMode::Epub3:
        handler.SetHTMLLevel(5);
        handler.m_epubVersion = 300;
        handler.m_xhtml = true;
        break;
    case BookMode::PlainHTML:
        handler.SetHTMLLevel(4);
        handler.m_epubVersion = 0;
        handler.m_xhtml = false;
        break;
    }
}

// A failed save is returned as text, not thrown. That text can't pass as output, because "failed"
// would be an attribute without a value, which is not well-formed XML.
wxString WriteFragment(wxRichTextHTMLAdvHandler& handler, wxRichTextBuffer& buffer)
{
    wxMemoryOutputStream stream;
    if (!handler.SaveFile(&buffer, stream))
        return "<save failed>";
    const size_t size = stream.GetSize();
    std::string bytes(size, '\0');
    stream.CopyTo(bytes.data(), size);
    // The conversion yields an empty string if the bytes are not valid UTF-8.
    return wxString::FromUTF8(bytes.data(), bytes.size());
}

wxString WriteFragment(BookMode mode, wxRichTextBuffer& buffer,
                       const std::function<void(wxRichTextHTMLAdvHandler&)>& adjust)
{
    wxRichTextHTMLAdvHandler handler;
    SetUpForMode(handler, mode);
    // The hook runs after the mode's settings, so a test can override any of them. An empty
    // function is skipped.
    if (adjust)
        adjust(handler);
    return WriteFragment(handler, buffer);
}

std::string CheckWellFormed(const wxString& fragment, BookMode mode)
{
    wxString page;
    if (mode == BookMode::Epub3)
        page << "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<!DOCTYPE html>\n"
             << "<html xmlns=\"http://www.w3.org/1999/xhtml\" xmlns:epub=\"http://www.idpf.org/2007/ops\">";
    else
        page << BuildHTMLProlog(nullptr, "utf-8") << "<html xmlns=\"http://www.w3.org/1999/xhtml\">";
    page << "<head><title>t</title></head><body>\n" << fragment << "</body></html>\n";
    const wxScopedCharBuffer utf8 = page.utf8_str();
    XML_Parser parser = XML_ParserCreate("UTF-8");
    std::string message;
    // The final argument marks the input as complete, so elements left open at the end are
    // reported as errors. The message is put together before the parser is freed, since its
    // position is read from it.
    if (XML_Parse(parser, utf8.data(), static_cast<int>(utf8.length()), 1) == XML_STATUS_ERROR)
        message = std::string(XML_ErrorString(XML_GetErrorCode(parser))) + " at line " +
                  std::to_string(XML_GetCurrentLineNumber(parser)) + " column " +
                  std::to_string(XML_GetCurrentColumnNumber(parser));
    XML_ParserFree(parser);
    return message;
}

void CheckFragmentCase(const FragmentCase& row, BookMode mode)
{
    BookBuffer book;
    row.build(book);
    book.Finish();
    // The Epub 2 text is the fallback and must be present wherever a mode has no text of its own.
    // A row that sets only epub2 expects identical output in all three modes.
    const char* expected = mode == BookMode::Epub3 && row.epub3      ? row.epub3
                           : mode == BookMode::PlainHTML && row.html ? row.html
                                                                     : row.epub2;
    const wxString written = WriteFragment(mode, book.Buffer(), row.adjust);
    EXPECT_EQ(wxString::FromUTF8(expected), written) << row.name << " in " << ModeName(mode);
    // Neither expectation stops the function, so a wrong text and a parse error show up in the
    // same run.
    EXPECT_EQ("", CheckWellFormed(written, mode)) << row.name << " in " << ModeName(mode) << "\n" << written;
}

} // namespace quobe::test
