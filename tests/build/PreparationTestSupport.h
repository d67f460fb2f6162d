#pragma once

// Shared pieces of the section-preparation tests: tag objects as the editor places them, the
// untranslated texts of the project's messages, a document's stored text, and the progress
// reports and questions of an update.

#include "project/ebEpubError.h"
#include "richtextutils/tsRichTextDocument.h"
#include "richtextutils/wxRichTextObjectIterator.h"
#include "richtextutils/wxRichTextSpecialObject.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"
#include "richtextutils/templates/wxRichTextMultiPurposeFieldTemplate.h"
#include "ui/wxProgressNotifier.h"

#include <wx/richtext/richtextbuffer.h>

#include <wx/msgdlg.h>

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

// The values the fields of the document's stored text show, in document order.
inline std::vector<wxString> StoredFieldValues(tsRichTextDocument* document)
{
    wxRichTextBuffer buffer;
    document->LoadIntoBuffer(buffer, nullptr);
    std::vector<wxString> shown;
    wxRichTextObjectIterator walk;
    walk.Init(&buffer, wxRichTextObjectIterator::Descend);
    for (bool on = walk.FirstObject(); on; on = walk.NextObject())
        if (auto* field = wxDynamicCast(walk.GetObject(), wxRichTextField))
            shown.push_back(field->GetProperties().GetPropertyString("Field-Value"));
    buffer.SetStyleSheet(nullptr);
    return shown;
}

// A bookmark cross-reference field of the registry's kind, as the editor's insertion makes it,
// appended to the paragraph.
inline void AppendCrossReference(wxRichTextSpecialObjectTemplates& registry, wxRichTextParagraph* paragraph,
                                 const wxString& format, const wxString& link)
{
    auto* kind = wxDynamicCast(registry.FindTemplate("cross-ref"), wxRichTextMultiPurposeFieldTemplate);
    if (!kind)
        return;
    tlProperties properties;
    properties.SetString("Field-Type", "Bookmark");
    properties.SetString("Field-Format", format);
    properties.SetString("Field-Link", link);
    properties.SetBool("Field-Hyperlink", true);
    kind->UpdateObjectName(properties);
    wxRichTextSpecialObject special;
    special.SetTemplateName("cross-ref");
    special.GetProperties() = properties;
    auto* field = new wxRichTextField("cross-ref", paragraph);
    special.WriteToProperties(field->GetProperties());
    paragraph->AppendChild(field);
}

// Records what the update reports and cancels at the step given.
class RecordingNotifier : public wxProgressNotifier
{
public:
    bool DoStart(wxWindow*, int) override { return true; }
    bool End() override { return true; }
    bool DoStartTask(int) override { return true; }
    bool Update(int value, const wxString& message, bool*) override
    {
        values.push_back(value);
        messages.push_back(message);
        tasks.push_back(GetTask(GetCurrentTaskIndex())->GetName());
        return static_cast<int>(messages.size()) != cancelAt;
    }
    bool Pulse(const wxString&, bool*) override { return true; }
    bool UpdateDetail(const wxString&, bool*) override { return true; }

    std::vector<int> values;
    std::vector<wxString> messages;
    std::vector<wxString> tasks;
    // The report (counted from 1) at which the user cancels; 0 never.
    int cancelAt = 0;
};

struct Question
{
    wxString message;
    wxString caption;
};

inline std::vector<Question>& Questions()
{
    static std::vector<Question> questions;
    return questions;
}

inline std::vector<int>& Answers()
{
    static std::vector<int> answers;
    return answers;
}

inline int Answer(const wxString& message, const wxString& caption, long, wxWindow*)
{
    Questions().push_back({message, caption});
    if (Answers().empty())
        return wxOK;
    const int answer = Answers().front();
    Answers().erase(Answers().begin());
    return answer;
}

} // namespace quobe::test
