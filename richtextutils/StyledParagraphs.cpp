#include "richtextutils/StyledParagraphs.h"

#include <wx/richtext/richtextstyles.h>

wxRichTextAttr GetParagraphStyleAttributes(wxRichTextParagraphLayoutBox& container, const wxString& styleName)
{
    wxRichTextAttr attributes;
    if (wxRichTextStyleSheet* sheet = container.GetStyleSheet()) {
        if (wxRichTextParagraphStyleDefinition* style = sheet->FindParagraphStyle(styleName))
            attributes = style->GetStyleMergedWithBase(sheet);
    }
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
    wxRichTextAttr attributes(textAttributes);
    paragraph->AppendChild(new wxRichTextPlainText(text, paragraph, &attributes));
}
