/*
 * Builds paragraphs and attributes from the paragraph styles of a container's sheet. A style is
 * resolved by merging it with its bases, and the flattened result is stored in the paragraph along
 * with the style's name. New objects are handed to their parent by AppendChild, so the returned
 * pointers are for further editing and must not be deleted by the caller.
 */
#include "richtextutils/StyledParagraphs.h"

#include "richtextutils/wxAutomaticStylesHelper.h"

#include <wx/richtext/richtextstyles.h>

wxRichTextAttr GetParagraphStyleAttributes(wxRichTextParagraphLayoutBox& container, const wxString& styleName)
{
    wxRichTextAttr attributes;
    if (wxRichTextStyleSheet* sheet = container.GetStyleSheet()) {
        if (wxRichTextParagraphStyleDefinition* style = sheet->FindParagraphStyle(styleName))
            attributes = style->GetStyleMergedWithBase(sheet);
    }
    // The name is set last because the assignment above replaces the whole attribute set.
    if (!styleName.empty())
        attributes.SetParagraphStyleName(styleName);
    return attributes;
}

wxRichTextParagraph* AppendStyledParagraph(wxRichTextParagraphLayoutBox& container, const wxString& styleName,
                                           const wxString& text, const wxRichTextAttr& textAttributes)
{
    wxRichTextAttr attributes = GetParagraphStyleAttributes(container, styleName);
    auto* paragraph = new wxRichTextParagraph(&container, &attributes);
    container.AppendChild(paragraph);
    AppendTextRun(paragraph, text, textAttributes);
    return paragraph;
}

void AppendTextRun(wxRichTextParagraph* paragraph, const wxString& text, const wxRichTextAttr& textAttributes)
{
    // The text object's constructor takes a non-const pointer, hence the local copy of the
    // caller's attributes.
    wxRichTextAttr attributes(textAttributes);
    paragraph->AppendChild(new wxRichTextPlainText(text, paragraph, &attributes));
}

wxRichTextParagraph* AppendParagraphWithStyle(wxRichTextParagraphLayoutBox& container, const wxString& text,
                                              const wxString& styleName)
{
    wxRichTextAttr attributes;
    attributes.SetParagraphStyleName(styleName);
    if (wxRichTextStyleSheet* sheet = container.GetStyleSheet()) {
        wxRichTextParagraphStyleDefinition* style = sheet->FindParagraphStyle(styleName);
        if (!style) {
            attributes.SetParagraphStyleName("Normal");
            style = sheet->FindParagraphStyle("Normal");
        }
        if (style) {
            // The name found so far, requested or fallback, is saved because the merge result
            // overwrites it. If "Heading 9" is missing but "Normal" exists, the paragraph gets the
            // formatting and the name of "Normal".
            const wxString name = attributes.GetParagraphStyleName();
            attributes = style->GetStyleMergedWithBase(sheet);
            attributes.SetParagraphStyleName(name);
        }
    }
    auto* paragraph = new wxRichTextParagraph(&container, &attributes);
    container.AppendChild(paragraph);
    // The run has no attributes of its own, so the text shows the paragraph's formatting.
    AppendTextRun(paragraph, text, wxRichTextAttr());
    return paragraph;
}

bool ApplyParagraphStyleAndCharacterStyle(wxRichTextParagraphLayoutBox& container,
                                          wxRichTextStyleSheet* sheet, wxRichTextAttr& attributes,
                                          const wxString& styleName)
{
    if (!sheet)
        return false;
    // Recorded before the style is applied, since afterwards the flags would also include what the
    // style brought in.
    const bool carriedSomething = attributes.GetFlags() != 0;
    if (!styleName.empty()) {
        if (wxRichTextParagraphStyleDefinition* style = sheet->FindParagraphStyle(styleName)) {
            wxRichTextAttr styleAttributes = style->GetStyleMergedWithBase(sheet);
            // Dropping the size flag keeps the style from overwriting an explicit size: 9 points
            // combined with a bold 12 point style gives bold at 9 points. Other attributes that
            // the style sets do replace the caller's.
            if (attributes.HasFontPointSize() || attributes.HasFontPixelSize())
                styleAttributes.RemoveFlag(wxTEXT_ATTR_FONT_SIZE);
            attributes.Apply(styleAttributes);
        }
    }
    if (carriedSomething && attributes.GetFlags() != 0) {
        wxAutomaticStylesHelper helper(&container);
        bool created = false;
        // When no automatic style comes back, the attributes keep the combined formatting from
        // above.
        if (wxRichTextCharacterStyleDefinition* automatic =
                helper.FindOrCreateCharacterStyle(sheet, attributes, wxString(), created))
            attributes = automatic->GetStyleMergedWithBase(sheet);
    }
    return true;
}
