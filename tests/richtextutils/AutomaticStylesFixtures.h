#pragma once

#include <wx/richtext/richtextbuffer.h>
#include <wx/richtext/richtextstyles.h>

namespace quobe::test {

inline wxRichTextAttr Bold()
{
    wxRichTextAttr attr;
    attr.SetFontWeight(wxFONTWEIGHT_BOLD);
    return attr;
}

// A "Body" paragraph style of 12 points, the usual base of the automatic styles under test.
inline void AddBodyStyle(wxRichTextStyleSheet* sheet)
{
    auto* body = new wxRichTextParagraphStyleDefinition("Body");
    body->GetStyle().SetFontPointSize(12);
    sheet->AddParagraphStyle(body);
}

} // namespace quobe::test
