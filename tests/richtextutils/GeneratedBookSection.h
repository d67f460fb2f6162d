#pragma once

// A generated book section the size of a long chapter, built straight into a
// buffer the way the editor leaves one: paragraphs carrying the style-sheet
// style they were given, headings, bulleted and numbered list items, bold and
// italic runs, character-style runs, note fields and a few small pictures.
// Shared by the binary form's round-trip test and its benchmark, so that what
// is timed is a document known to come back whole.

#include "foundation/FontTextForms.h"

#include <wx/image.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/richtext/richtextstyles.h>

#include <cstdint>

namespace quobe::test {

const int kBookSectionWords = 100000;
const wxString kBookNoteFieldType(wxT("quobe-book-note"));

// Bold as a stored document reads back, so that a round trip gives back the same value.
inline wxFontWeight BookSectionBold()
{
    return wxFONTWEIGHT_BOLD;
}

// The note field type has to be known to the toolkit before note fields are
// laid out or loaded from the toolkit's XML; registering twice is harmless.
inline void RegisterBookNoteFieldType()
{
    if (!wxRichTextBuffer::FindFieldType(kBookNoteFieldType))
        wxRichTextBuffer::AddFieldType(new wxRichTextFieldTypeStandard(kBookNoteFieldType, wxT("note")));
}

// Adds the section's styles to the sheet.
inline void FillBookSectionSheet(wxRichTextStyleSheet& sheet)
{
    sheet.SetName(wxT("Book"));
    auto* normal = new wxRichTextParagraphStyleDefinition(wxT("Normal"));
    normal->GetStyle().SetFontFaceName(wxT("Serif"));
    normal->GetStyle().SetFontSize(11);
    normal->GetStyle().SetParagraphSpacingAfter(40);
    normal->GetStyle().SetLeftIndent(50, -50);
    sheet.AddParagraphStyle(normal);
    for (int level = 1; level <= 2; ++level) {
        auto* heading = new wxRichTextParagraphStyleDefinition(wxString::Format(wxT("Heading %d"), level));
        heading->SetBaseStyle(wxT("Normal"));
        heading->SetNextStyle(wxT("Normal"));
        heading->GetStyle().SetFontSize(level == 1 ? 18 : 14);
        heading->GetStyle().SetFontWeight(BookSectionBold());
        heading->GetStyle().SetLeftIndent(0, 0);
        heading->GetStyle().SetParagraphSpacingBefore(120);
        heading->GetStyle().SetOutlineLevel(level);
        sheet.AddParagraphStyle(heading);
    }
    auto* quote = new wxRichTextParagraphStyleDefinition(wxT("Quote"));
    quote->SetBaseStyle(wxT("Normal"));
    quote->GetStyle().SetLeftIndent(200, 0);
    quote->GetStyle().SetFontStyle(wxFONTSTYLE_ITALIC);
    sheet.AddParagraphStyle(quote);

    auto* emphasis = new wxRichTextCharacterStyleDefinition(wxT("Emphasis"));
    emphasis->GetStyle().SetFontStyle(wxFONTSTYLE_ITALIC);
    sheet.AddCharacterStyle(emphasis);
    auto* term = new wxRichTextCharacterStyleDefinition(wxT("Term"));
    term->GetStyle().SetFontWeight(BookSectionBold());
    term->GetStyle().SetTextColour(wxColour(0x20, 0x40, 0x80));
    sheet.AddCharacterStyle(term);

    auto* bullets = new wxRichTextListStyleDefinition(wxT("Bullets"));
    auto* numbers = new wxRichTextListStyleDefinition(wxT("Numbers"));
    for (int level = 0; level < 3; ++level) {
        bullets->SetAttributes(level, 100 + 100 * level, 60, wxTEXT_ATTR_BULLET_STYLE_STANDARD);
        numbers->SetAttributes(level, 100 + 100 * level, 60,
                               wxTEXT_ATTR_BULLET_STYLE_ARABIC | wxTEXT_ATTR_BULLET_STYLE_PERIOD);
    }
    sheet.AddListStyle(bullets);
    sheet.AddListStyle(numbers);
}

// Builds the section into an emptied buffer from the sheet's styles (the
// sheet is installed in the buffer; it stays the caller's). About `words`
// words; the same words and layout every time. Answers the number of words
// written, notes included.
inline int BuildBookSection(wxRichTextBuffer& buffer, wxRichTextStyleSheet& sheet,
                            int words = kBookSectionWords)
{
    static const char* const kWords[] = {
        "the",    "river",   "quiet",      "morning", "lantern", "harbour", "of",     "and",   "a",
        "window", "letters", "winter",     "through", "garden",  "bright",  "slowly", "house", "in",
        "their",  "crossed", "remembered", "north",   "bridge",  "voice",   "paper",  "salt",  "évening",
        "über",   "long",    "distant",    "ran",     "to",      "under",   "stone",  "was",   "she",
    };
    const size_t kWordCount = sizeof(kWords) / sizeof(kWords[0]);
    uint32_t seed = 12345;
    auto next = [&seed](uint32_t range) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % range;
    };
    auto sentence = [&](int count) {
        wxString text;
        for (int i = 0; i < count; ++i) {
            if (i > 0)
                text += wxT(' ');
            text += wxString::FromUTF8(kWords[next(kWordCount)]);
        }
        return text;
    };

    RegisterBookNoteFieldType();
    buffer.SetStyleSheet(&sheet);
    buffer.DeleteChildren();

    auto paragraphStyle = [&sheet](const wxString& name) {
        wxRichTextAttr attributes = sheet.FindParagraphStyle(name)->GetStyleMergedWithBase(&sheet);
        attributes.SetParagraphStyleName(name);
        return attributes;
    };
    auto characterStyle = [&sheet](const wxString& name) {
        wxRichTextAttr attributes = sheet.FindCharacterStyle(name)->GetStyleMergedWithBase(&sheet);
        attributes.SetCharacterStyleName(name);
        return attributes;
    };
    const wxRichTextAttr normal = paragraphStyle(wxT("Normal"));
    const wxRichTextAttr heading1 = paragraphStyle(wxT("Heading 1"));
    const wxRichTextAttr heading2 = paragraphStyle(wxT("Heading 2"));
    const wxRichTextAttr quote = paragraphStyle(wxT("Quote"));
    wxRichTextAttr emphasis = characterStyle(wxT("Emphasis"));
    wxRichTextAttr term = characterStyle(wxT("Term"));
    wxRichTextAttr bold;
    bold.SetFontWeight(BookSectionBold());
    wxRichTextAttr italic;
    italic.SetFontStyle(wxFONTSTYLE_ITALIC);
    wxRichTextAttr underlined;
    underlined.SetFontUnderlined(true);

    auto addParagraph = [&buffer](wxRichTextAttr attributes) {
        auto* paragraph = new wxRichTextParagraph(&buffer, &attributes);
        buffer.AppendChild(paragraph);
        return paragraph;
    };
    auto addText = [](wxRichTextParagraph* paragraph, const wxString& text, wxRichTextAttr* attributes) {
        paragraph->AppendChild(new wxRichTextPlainText(text, paragraph, attributes));
    };

    int written = 0;
    int paragraphs = 0;
    int notes = 0;
    int images = 0;
    while (written < words) {
        if (paragraphs % 40 == 0 || paragraphs % 12 == 0) {
            const bool chapter = paragraphs % 40 == 0;
            const int count = 3 + static_cast<int>(next(5));
            addText(addParagraph(chapter ? heading1 : heading2), sentence(count), nullptr);
            written += count;
            ++paragraphs;
        }
        if (paragraphs % 15 == 7) {
            // A list of a few items, some nested.
            const bool numbered = next(2) == 0;
            const wxString listName = numbered ? wxT("Numbers") : wxT("Bullets");
            const int items = 3 + static_cast<int>(next(4));
            for (int item = 0; item < items; ++item) {
                const int level = item > 0 && next(3) == 0 ? 1 : 0;
                wxRichTextAttr attributes =
                    sheet.FindListStyle(listName)->GetCombinedStyleForLevel(level, &sheet);
                attributes.SetListStyleName(listName);
                attributes.SetBulletNumber(item + 1);
                wxRichTextParagraph* paragraph = addParagraph(attributes);
                const int count = 6 + static_cast<int>(next(10));
                addText(paragraph, sentence(count), nullptr);
                written += count;
            }
            ++paragraphs;
        }
        wxRichTextParagraph* paragraph = addParagraph(paragraphs % 23 == 5 ? quote : normal);
        // Runs of plain text broken by bold, italic, underlined and styled runs.
        const int runs = 4 + static_cast<int>(next(6));
        for (int run = 0; run < runs; ++run) {
            const int count = 5 + static_cast<int>(next(25));
            wxRichTextAttr* style = nullptr;
            switch (next(8)) {
            case 0:
                style = &bold;
                break;
            case 1:
                style = &italic;
                break;
            case 2:
                style = &emphasis;
                break;
            case 3:
                style = &term;
                break;
            case 4:
                style = &underlined;
                break;
            default:
                break;
            }
            addText(paragraph,
                    (run > 0 ? wxT(" ") : wxT("")) + sentence(count) + (run + 1 == runs ? wxT(".") : wxT("")),
                    style);
            written += count;
            if (next(4) == 0) {
                auto* note = new wxRichTextField(kBookNoteFieldType, paragraph);
                note->GetProperties().SetProperty(wxT("NoteNumber"), static_cast<long>(++notes));
                note->GetProperties().SetProperty(wxT("NoteText"), sentence(12));
                paragraph->AppendChild(note);
                written += 12;
            }
        }
        if (paragraphs % 200 == 100 && images < 5) {
            wxImage image(48, 32);
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 48; ++x)
                    image.SetRGB(x, y, static_cast<unsigned char>(x * 5 + images * 40),
                                 static_cast<unsigned char>(y * 8), static_cast<unsigned char>((x ^ y) * 4));
            wxRichTextImageBlock block;
            block.MakeImageBlockDefaultQuality(image, wxBITMAP_TYPE_PNG);
            auto* picture = new wxRichTextImage(block, paragraph);
            picture->SetOriginalImageSize(wxSize(48, 32));
            paragraph->AppendChild(picture);
            ++images;
        }
        ++paragraphs;
    }
    buffer.UpdateRanges();
    buffer.Invalidate(wxRICHTEXT_ALL);
    return written;
}

// The object and its whole subtree.
inline size_t CountRichTextObjects(wxRichTextObject* object)
{
    size_t count = 1;
    if (auto* composite = wxDynamicCast(object, wxRichTextCompositeObject)) {
        for (auto node = composite->GetChildren().GetFirst(); node; node = node->GetNext())
            count += CountRichTextObjects(node->GetData());
    }
    return count;
}

} // namespace quobe::test
