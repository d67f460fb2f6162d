#pragma once

#include "richtextutils/bibliography/wxRichTextBibRef.h"
#include "richtextutils/wxRichTextSpecialObject.h"

#include <wx/richtext/richtextbuffer.h>

namespace quobe::test {

// A citation field carrying the entry, at the end of the paragraph.
inline wxRichTextField* AddCitation(wxRichTextParagraph* paragraph, const wxRichTextBibRef& entry)
{
    wxRichTextSpecialObject special;
    special.SetTemplateName("bib-ref");
    entry.WriteToSpecialObject(special);
    auto* field = new wxRichTextField("bib-ref", paragraph);
    special.StoreInObject(field, true);
    paragraph->AppendChild(field);
    return field;
}

inline wxRichTextParagraph* AddParagraph(wxRichTextParagraphLayoutBox& box, const wxString& text)
{
    auto* paragraph = new wxRichTextParagraph(text, &box);
    box.AppendChild(paragraph);
    return paragraph;
}

// The entry a citation object carries now.
inline wxRichTextBibRef CitationOf(const wxRichTextObject* object)
{
    wxRichTextSpecialObject special;
    special.ReadFromObject(object);
    wxRichTextBibRef entry;
    entry.ReadFromSpecialObject(special);
    return entry;
}

} // namespace quobe::test
