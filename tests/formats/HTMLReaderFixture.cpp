/*
 * Loads HTML into a rich text buffer for a test and takes the result apart into paragraphs, runs,
 * notes, tables, images and words. ReadHTML does the whole load in its constructor: the template
 * registry is installed first, then sheet, flags and handler are set up, and the outcome lands in
 * ok, which a test checks before it looks at the content. The free functions walk the loaded
 * buffer or a container inside it. Objects they return still belong to that buffer, so the
 * pointers last no longer than the ReadHTML object.
 */
#include "HTMLReaderFixture.h"

#include "richtextutils/DefaultStyleSheet.h"
#include "richtextutils/templates/wxRichTextDrawingObjectTemplate.h"
#include "richtextutils/templates/wxRichTextFootnoteObjectTemplate.h"
#include "richtextutils/templates/wxRichTextHRuleObjectTemplate.h"
#include "richtextutils/wxRichTextBookmarkObjectTemplate.h"
#include "richtextutils/wxRichTextFootnote.h"
#include "richtextutils/wxRichTextHTMLElementTemplate.h"
#include "richtextutils/wxRichTextObjectIterator.h"
#include "richtextutils/wxRichTextSpecialObject.h"

#include <wx/mstream.h>

#include <cctype>

namespace quobe::test {

ReaderTemplates::ReaderTemplates()
{
    m_registry.Add(new wxRichTextBookmarkObjectTemplate);
    m_registry.Add(new wxRichTextFootnoteObjectTemplate);
    m_registry.Add(new wxRichTextHTMLElementTemplate);
    m_registry.Add(new wxRichTextHRuleObjectTemplate);
    m_registry.Add(new wxRichTextDrawingObjectTemplate);
    m_registry.BuildIndex();
    // The registry in force is remembered before it is replaced, so instances may nest: an inner
    // one puts the outer one's registry back, provided they are destroyed in reverse order of
    // creation.
    m_previous = wxRichTextSpecialObjectTemplates::GetCurrent();
    wxRichTextSpecialObjectTemplates::SetCurrent(&m_registry);
}

ReaderTemplates::~ReaderTemplates()
{
    wxRichTextSpecialObjectTemplates::SetCurrent(m_previous);
}

const int ReadHTML::kImportFlags =
    wxRICHTEXT_HANDLER_HTML_PARSE_CSS | wxRICHTEXT_HANDLER_HTML_IMPORT_ANCHORS | wxRICHTEXT_HANDLER_HTML_STRICT;

void ReadHTML::SetUp(const std::function<void(wxRichTextHTMLAdvHandler&)>& adjust, int flags)
{
    CreateDefaultStyles(&m_sheet, -1);
    m_buffer.SetStyleSheet(&m_sheet);
    m_handler.SetFlags(flags);
    m_handler.SetImportTables(true);
    m_handler.SetSpecialObjectTemplates(m_templates.Registry());
    // The hook runs last, so a test can still change the flags, tables or templates set above
    // before the load starts. An empty function, the default, has to be skipped because calling it
    // would throw.
    if (adjust)
        adjust(m_handler);
}

ReadHTML::ReadHTML(const std::string& html, const std::function<void(wxRichTextHTMLAdvHandler&)>& adjust, int flags)
{
    SetUp(adjust, flags);
    // The stream reads the caller's bytes in place, which works because the load ends within this
    // constructor. The explicit size lets NUL bytes in the markup through.
    wxMemoryInputStream stream(html.data(), html.size());
    ok = m_handler.LoadFile(&m_buffer, stream);
}

ReadHTML::ReadHTML(const File& file, const std::function<void(wxRichTextHTMLAdvHandler&)>& adjust, int flags)
{
    SetUp(adjust, flags);
    ok = m_handler.LoadFile(&m_buffer, file.path);
}

ReadHTML::~ReadHTML()
{
    // The buffer holds a bare pointer to the sheet, so it is cleared before the members go. They
    // are destroyed in reverse order of declaration (handler, buffer, sheet, templates), which
    // keeps the registry current until the buffer's objects are gone.
    m_buffer.SetStyleSheet(nullptr);
}

std::vector<wxRichTextParagraph*> ReadHTML::Paragraphs()
{
    std::vector<wxRichTextParagraph*> paragraphs;
    wxRichTextObjectIterator walk;
    walk.Init(&m_buffer, wxRichTextObjectIterator::Descend);
    for (walk.FirstParagraph(); walk.IsParagraph(); walk.NextParagraph())
        paragraphs.push_back(walk.GetParagraph());
    return paragraphs;
}

std::string Utf8(const wxString& text)
{
    return std::string(text.utf8_str());
}

// Gives one entry per paragraph in the order of Paragraphs(), so an index in one fits the other.
// Objects that are not plain text add nothing: a paragraph with just a picture yields an empty
// entry rather than none.
std::vector<std::string> ReadHTML::Texts()
{
    std::vector<std::string> texts;
    for (wxRichTextParagraph* paragraph : Paragraphs()) {
        wxString text;
        for (wxRichTextObject* child : paragraph->GetChildren())
            if (auto* run = wxDynamicCast(child, wxRichTextPlainText))
                text += run->GetText();
        texts.push_back(Utf8(text.Trim(true).Trim(false)));
    }
    return texts;
}

namespace {

// Appends to text. A note goes through FootnoteText, which calls back here for the note's content,
// so a note inside a note is followed too.
void CollectText(wxRichTextParagraphLayoutBox* container, wxString& text)
{
    wxRichTextObjectIterator walk;
    walk.Init(container, wxRichTextObjectIterator::Descend);
    for (walk.FirstParagraph(); walk.IsParagraph(); walk.NextParagraph()) {
        for (wxRichTextObject* child : walk.GetParagraph()->GetChildren()) {
            if (auto* run = wxDynamicCast(child, wxRichTextPlainText))
                text += run->GetText();
            else if (IsFootnoteObject(child))
                text += " " + wxString::FromUTF8(FootnoteText(child)) + " ";
        }
        // Keeps neighbouring paragraphs apart: "one" and "two" give "one two ", the last space
        // being left for the caller to trim.
        text += " ";
    }
}

} // namespace

std::string ReadHTML::AllText()
{
    wxString text;
    CollectText(&m_buffer, text);
    return Utf8(text);
}

// Starts from the character style and lays the run's own attributes on top, where Apply changes
// just what they set: a bold red style under a run that sets blue gives bold blue. With no sheet,
// style name or matching definition, the own attributes stand alone. Paragraph styles are not
// consulted.
wxRichTextAttr RunAttributes(wxRichTextObject* run, wxRichTextStyleSheet* sheet)
{
    wxRichTextAttr attributes;
    const wxRichTextAttr& own = run->GetAttributes();
    if (sheet && own.HasCharacterStyleName())
        if (wxRichTextCharacterStyleDefinition* def = sheet->FindCharacterStyle(own.GetCharacterStyleName(), true))
            attributes = def->GetStyleMergedWithBase(sheet);
    attributes.Apply(own);
    return attributes;
}

// Empty runs are dropped, so a paragraph without text gives an empty vector; check that before
// taking element 0.
std::vector<wxRichTextPlainText*> Runs(wxRichTextParagraph* paragraph)
{
    std::vector<wxRichTextPlainText*> runs;
    for (wxRichTextObject* child : paragraph->GetChildren())
        if (auto* run = wxDynamicCast(child, wxRichTextPlainText); run && !run->GetText().empty())
            runs.push_back(run);
    return runs;
}

// Walks the tree with its own stack instead of calling itself, so deep nesting costs heap and not
// call stack. Children are pushed last to first: of paragraphs A and B, B goes on before A, so A
// and all below it come off before B.
std::vector<wxRichTextParagraph*> AllParagraphs(wxRichTextParagraphLayoutBox* container)
{
    std::vector<wxRichTextParagraph*> result;
    std::vector<wxRichTextObject*> pending{container};
    while (!pending.empty()) {
        wxRichTextObject* object = pending.back();
        pending.pop_back();
        if (auto* paragraph = wxDynamicCast(object, wxRichTextParagraph))
            result.push_back(paragraph);
        // There is no else because a paragraph is a composite too: it is listed first, then
        // searched for tables and boxes.
        if (auto* composite = wxDynamicCast(object, wxRichTextCompositeObject))
            for (auto node = composite->GetChildren().GetLast(); node; node = node->GetPrevious())
                if (wxDynamicCast(node->GetData(), wxRichTextCompositeObject))
                    pending.push_back(node->GetData());
    }
    return result;
}

wxString ParagraphOwnText(wxRichTextParagraph* paragraph)
{
    wxString text;
    for (wxRichTextObject* child : paragraph->GetChildren())
        if (auto* run = wxDynamicCast(child, wxRichTextPlainText))
            text += run->GetText();
    return text;
}

// Joins the runs before searching, so a match may span a change of look: runs "ab" and "cd" are
// found for "bc" here, while RunHolding tests one run at a time and misses it.
wxRichTextParagraph* ParagraphHolding(wxRichTextParagraphLayoutBox* container, const wxString& text)
{
    for (wxRichTextParagraph* paragraph : AllParagraphs(container))
        if (ParagraphOwnText(paragraph).Contains(text))
            return paragraph;
    return nullptr;
}

wxRichTextPlainText* RunHolding(wxRichTextParagraphLayoutBox* container, const wxString& text)
{
    for (wxRichTextParagraph* paragraph : AllParagraphs(container))
        for (wxRichTextObject* child : paragraph->GetChildren())
            if (auto* run = wxDynamicCast(child, wxRichTextPlainText); run && run->GetText().Contains(text))
                return run;
    return nullptr;
}

std::vector<wxRichTextObject*> Footnotes(wxRichTextParagraphLayoutBox* container)
{
    std::vector<wxRichTextObject*> notes;
    wxRichTextObjectIterator walk;
    walk.Init(container, wxRichTextObjectIterator::Descend);
    for (walk.FirstParagraph(); walk.IsParagraph(); walk.NextParagraph())
        for (wxRichTextObject* child : walk.GetParagraph()->GetChildren())
            if (IsFootnoteObject(child))
                notes.push_back(child);
    return notes;
}

// Rebuilds the footnote record from the object's stored data. The record is local, so its text is
// copied out before it goes, and trimming removes the space CollectText puts after the last
// paragraph.
std::string FootnoteText(wxRichTextObject* footnote)
{
    wxRichTextSpecialObject special;
    special.ReadFromObject(footnote);
    wxRichTextFootnote record(special);
    wxString text;
    CollectText(&record.GetContent(), text);
    return Utf8(text.Trim(true).Trim(false));
}

std::vector<wxRichTextTable*> Tables(wxRichTextParagraphLayoutBox* container)
{
    std::vector<wxRichTextTable*> tables;
    wxRichTextObjectIterator walk;
    walk.Init(container, wxRichTextObjectIterator::Descend | wxRichTextObjectIterator::AllObjects);
    // Steps from object to object, where Images() and Footnotes() step by paragraph and look at
    // its direct children.
    for (walk.FirstObject(); walk.IsInlineObject(); walk.NextObject())
        if (auto* table = wxDynamicCast(walk.GetObject(), wxRichTextTable))
            tables.push_back(table);
    return tables;
}

std::vector<wxRichTextImage*> Images(wxRichTextParagraphLayoutBox* container)
{
    std::vector<wxRichTextImage*> images;
    wxRichTextObjectIterator walk;
    walk.Init(container, wxRichTextObjectIterator::Descend);
    for (walk.FirstParagraph(); walk.IsParagraph(); walk.NextParagraph())
        for (wxRichTextObject* child : walk.GetParagraph()->GetChildren())
            if (auto* image = wxDynamicCast(child, wxRichTextImage))
                images.push_back(image);
    return images;
}

// Splits at each character that is not alphanumeric, so "Don't, don't" counts "don" twice and "t"
// twice.
std::map<std::string, int> WordCounts(const std::string& text)
{
    std::map<std::string, int> counts;
    const wxString wide = wxString::FromUTF8(text);
    wxString word;
    auto flush = [&]() {
        // Separators in a row, such as a comma and a space, flush an empty word, which must not be
        // counted.
        if (!word.empty())
            ++counts[Utf8(word.Lower())];
        word.clear();
    };
    for (wxUniChar c : wide) {
        if (wxIsalnum(c))
            word += c;
        else
            flush();
    }
    // Counts a word that runs up to the end of the text, with no separator after it.
    flush();
    return counts;
}

} // namespace quobe::test
