#pragma once

// Book content as the editor stores it, for the tests that compile books and read them back.

#include "FootnoteFixtures.h"

#include "richtextutils/templates/wxRichTextDrawingInfo.h"
#include "richtextutils/templates/wxRichTextDrawingObjectTemplate.h"
#include "richtextutils/templates/wxRichTextImageField.h"
#include "richtextutils/wxRichTextSpecialObject.h"

#include <wx/image.h>
#include <wx/richtext/richtextbuffer.h>

#include <initializer_list>
#include <utility>

namespace quobe::test {

// The editor gives every paragraph a style; paragraphs a test made bare get the named one, in boxes
// and table cells too, so that the build's style checks see text as the editor stores it.
inline void StyleBareParagraphs(wxRichTextCompositeObject& container, const wxString& style = "Normal")
{
    for (size_t i = 0; i < container.GetChildCount(); ++i) {
        wxRichTextObject* child = container.GetChild(i);
        if (auto* paragraph = wxDynamicCast(child, wxRichTextParagraph)) {
            if (paragraph->GetAttributes().GetParagraphStyleName().empty())
                paragraph->GetAttributes().SetParagraphStyleName(style);
            StyleBareParagraphs(*paragraph, style);
        } else if (auto* composite = wxDynamicCast(child, wxRichTextCompositeObject)) {
            StyleBareParagraphs(*composite, style);
        }
    }
}

// A paragraph of text at the end of the buffer, of the named paragraph style when one is given.
inline wxRichTextParagraph* Append(wxRichTextBuffer& buffer, const wxString& text,
                                   const wxString& style = wxString())
{
    auto* paragraph = new wxRichTextParagraph(text, &buffer);
    if (!style.empty()) {
        wxRichTextAttr attributes;
        attributes.SetParagraphStyleName(style);
        paragraph->SetAttributes(attributes);
    }
    buffer.AppendChild(paragraph);
    return paragraph;
}

enum class RunStyle { plain, italic, bold };

// A paragraph at the end of the buffer made of runs of text, each plain, in italics or bold.
inline wxRichTextParagraph* AppendRuns(wxRichTextBuffer& buffer,
                                       std::initializer_list<std::pair<RunStyle, const char*>> runs)
{
    auto* paragraph = new wxRichTextParagraph(&buffer);
    for (const auto& [style, text] : runs) {
        wxRichTextAttr attributes;
        if (style == RunStyle::italic)
            attributes.SetFontStyle(wxFONTSTYLE_ITALIC);
        else if (style == RunStyle::bold)
            attributes.SetFontWeight(wxFONTWEIGHT_BOLD);
        paragraph->AppendChild(
            new wxRichTextPlainText(text, paragraph, style == RunStyle::plain ? nullptr : &attributes));
    }
    buffer.AppendChild(paragraph);
    return paragraph;
}

// A footnote whose note is one paragraph of text, at the end of the paragraph.
inline void AppendNote(wxRichTextParagraph* paragraph, const wxString& text)
{
    wxRichTextBuffer note;
    note.DeleteChildren();
    note.AddParagraph(text);
    note.UpdateRanges();
    AddFootnote(paragraph, note);
}

// A small picture of one colour, as the editor stores an inserted PNG.
inline wxRichTextImage* AppendPicture(wxRichTextParagraph* paragraph, const wxString& alt)
{
    wxImage picture(24, 16);
    picture.SetRGB(wxRect(0, 0, 24, 16), 40, 120, 60);
    wxRichTextImageBlock block;
    block.MakeImageBlock(picture, wxBITMAP_TYPE_PNG, 80);
    auto* image = new wxRichTextImage(block, paragraph);
    image->GetProperties().SetProperty("Alt", alt);
    paragraph->AppendChild(image);
    return image;
}

// A drawing of the forms given (MathML text, SVG text, a 96 x 48 bitmap), made by the template as
// Insert Drawing makes it, at the end of the paragraph.
inline wxRichTextImageField* AppendDrawing(wxRichTextParagraph* paragraph, wxRichTextDrawingObjectTemplate& kind,
                                           const wxString& mathML, const wxString& svg, bool bitmap,
                                           const wxString& alt = "A figure", const wxString& url = wxString())
{
    wxRichTextSpecialObject special(&kind);
    auto* field = wxDynamicCast(kind.CreateObject(special, wxRichTextAttr()), wxRichTextImageField);
    if (!field)
        return nullptr;
    wxRichTextDrawingInfo info;
    info.ReadFromField(field);
    info.m_mathML = mathML;
    info.m_svg = svg;
    info.m_alt = alt;
    info.m_url = url;
    if (bitmap) {
        wxImage picture(96, 48);
        picture.SetRGB(wxRect(0, 0, 96, 48), 200, 20, 20);
        info.m_imageBlock.MakeImageBlock(picture, wxBITMAP_TYPE_PNG, 80);
    }
    info.StoreInField(field);
    field->SetParent(paragraph);
    paragraph->AppendChild(field);
    return field;
}

// Items of the "Bullet List" list style, one paragraph each.
inline void AppendBullets(wxRichTextBuffer& buffer, std::initializer_list<const char*> items)
{
    for (const char* item : items) {
        wxRichTextAttr bullet;
        bullet.SetBulletStyle(wxTEXT_ATTR_BULLET_STYLE_STANDARD);
        bullet.SetLeftIndent(60, 60);
        bullet.SetListStyleName("Bullet List");
        buffer.AddParagraph(item, &bullet);
    }
}

// A table of one paragraph per cell, given row by row, in a paragraph of its own.
inline wxRichTextTable* AppendTable(wxRichTextBuffer& buffer, int rows, int columns,
                                    std::initializer_list<const char*> cells)
{
    wxRichTextParagraph* holder = Append(buffer, wxString());
    auto* table = new wxRichTextTable(holder);
    table->CreateTable(rows, columns);
    holder->AppendChild(table);
    const char* const* text = cells.begin();
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns && text != cells.end(); ++c, ++text) {
            wxRichTextCell* cell = table->GetCell(r, c);
            cell->DeleteChildren();
            cell->AddParagraph(*text);
        }
    return table;
}

} // namespace quobe::test
