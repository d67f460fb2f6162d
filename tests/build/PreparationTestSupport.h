#pragma once

// Shared pieces of the section-preparation tests: tag objects as the editor places them, the
// untranslated texts of the project's messages, and a document's stored text.

#include "project/ebEpubError.h"
#include "richtextutils/tsRichTextDocument.h"

#include <wx/richtext/richtextbuffer.h>

#include <vector>

namespace quobe::test {

// A "ref", "comment" or "condition" tag object: a start object, or an end object.
inline wxRichTextField* MakeTagObject(const wxString& kind, bool start,
                                      const wxString& extraName = wxString(),
                                      const wxString& extraValue = wxString())
{
    auto* field = new wxRichTextField(kind);
    wxRichTextProperties& properties = field->GetProperties();
    properties.SetProperty("object-name", kind);
    properties.SetProperty("FieldType", kind);
    properties.SetProperty("ActualTag", kind);
    properties.SetProperty(start ? "StartTag" : "EndTag", wxString("yes"));
    if (!extraName.empty())
        properties.SetProperty(extraName, extraValue);
    return field;
}

inline std::vector<wxString> MessageTexts(const ebEpubErrors& messages)
{
    std::vector<wxString> texts;
    for (size_t i = 0; i < messages.GetCount(); ++i)
        texts.push_back(messages.Item(i).GetUntranslatedText());
    return texts;
}

// The document's stored text, read back into a buffer of its own.
inline wxString StoredText(tsRichTextDocument* document)
{
    wxRichTextBuffer buffer;
    document->LoadIntoBuffer(buffer, nullptr);
    wxString text = buffer.GetText();
    buffer.SetStyleSheet(nullptr);
    return text;
}

} // namespace quobe::test
