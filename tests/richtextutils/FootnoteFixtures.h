#pragma once

#include "richtextutils/wxRichTextFootnote.h"
#include "richtextutils/wxRichTextSpecialObject.h"

#include <wx/richtext/richtextbuffer.h>

namespace quobe::test {

// A footnote field at the end of the paragraph whose note is a copy of the given content.
inline wxRichTextField* AddFootnote(wxRichTextParagraph* paragraph, wxRichTextParagraphLayoutBox& note,
                                    const wxString& fieldValue = wxString())
{
    wxRichTextFootnote footnote;
    footnote.CopyFrom(&note);
    footnote.m_citation = "1";
    wxRichTextSpecialObject special;
    special.SetTemplateName("footnote");
    if (!fieldValue.empty())
        special.SetProperty("Field-Value", fieldValue);
    footnote.WriteToObject(special);
    auto* field = new wxRichTextField("footnote", paragraph);
    special.StoreInObject(field, true);
    paragraph->AppendChild(field);
    return field;
}

// The note as the object holds it now.
inline wxRichTextFootnote ReadFootnote(const wxRichTextObject* object)
{
    wxRichTextSpecialObject special;
    special.ReadFromObject(object);
    return wxRichTextFootnote(special);
}

} // namespace quobe::test
