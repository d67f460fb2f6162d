/*
 * Turns style collections of wx into plain vectors that assertions can compare, and builds
 * paragraphs and text runs that refer to styles by name. Names come out in the order of the sheet
 * or array, so a comparison also checks order.
 */
#pragma once

#include <wx/arrstr.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/richtext/richtextstyles.h>

#include <vector>

namespace quobe::test {

using StyleNames = std::vector<wxString>;

inline StyleNames ToNames(const wxArrayString& array)
{
    return StyleNames(array.begin(), array.end());
}

inline StyleNames ParagraphStyleNames(const wxRichTextStyleSheet& sheet)
{
    StyleNames names;
    for (size_t i = 0; i < sheet.GetParagraphStyleCount(); ++i)
        names.push_back(sheet.GetParagraphStyle(i)->GetName());
    return names;
}

inline StyleNames CharacterStyleNames(const wxRichTextStyleSheet& sheet)
{
    StyleNames names;
    for (size_t i = 0; i < sheet.GetCharacterStyleCount(); ++i)
        names.push_back(sheet.GetCharacterStyle(i)->GetName());
    return names;
}

// A paragraph referring to the style (none when empty), appended to the box.
inline wxRichTextParagraph* AddStyledParagraph(wxRichTextParagraphLayoutBox& box, const wxString& style)
{
    auto* paragraph = new wxRichTextParagraph(&box);
    // An empty name leaves the attribute unset, so the paragraph carries no reference instead of
    // one to an empty name.
    if (!style.empty())
        paragraph->GetAttributes().SetParagraphStyleName(style);
    // The box owns the paragraph from here on; the caller only borrows the returned pointer.
    box.AppendChild(paragraph);
    return paragraph;
}

inline wxRichTextPlainText* AddStyledText(wxRichTextParagraph* paragraph, const wxString& characterStyle)
{
    auto* text = new wxRichTextPlainText("text", paragraph);
    if (!characterStyle.empty())
        text->GetAttributes().SetCharacterStyleName(characterStyle);
    paragraph->AppendChild(text);
    return text;
}

} // namespace quobe::test
