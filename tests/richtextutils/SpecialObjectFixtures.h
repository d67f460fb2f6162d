#pragma once

#include "richtextutils/wxRichTextBufferObjectInfo.h"
#include "richtextutils/wxRichTextSpecialObject.h"
#include "richtextutils/wxRichTextSpecialObjectTemplate.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"

#include <wx/bitmap.h>
#include <wx/image.h>

namespace quobe::test {

// A kind with two declared properties that records what it was asked to edit.
class TestObjectTemplate : public wxRichTextSpecialObjectTemplate
{
public:
    explicit TestObjectTemplate(const wxString& name = "test-kind", bool withBitmap = true)
    {
        SetName(name);
        SetDisplayName("Test kind");
        SetDescription("A kind for tests.");
        AddProperty("Entry", "", "The entry");
        AddProperty("ShowImage", "false", "Shows the image");
        if (withBitmap)
            SetBitmap(wxBitmap(wxImage(16, 12)));
    }
    TestObjectTemplate(const TestObjectTemplate& other) : wxRichTextSpecialObjectTemplate(other) {}

    wxRichTextSpecialObjectTemplate* Clone() const override { return new TestObjectTemplate(*this); }
    bool EditProperties(wxRichTextCtrl*, wxRichTextSpecialObject& special, const wxRichTextRange& range,
                        wxRichTextObject* object) override
    {
        ++m_editCount;
        m_edited = special;
        m_editedRange = range;
        m_editedObject = object;
        return m_acceptEdits;
    }
    wxString GetMenuLabel() const override { return "&Test"; }
    void UpdateLabel(wxRichTextSpecialObject& special) override
    {
        special.SetProperty("FieldValueLabel", special.GetProperty("Entry"));
    }

    int m_editCount = 0;
    wxRichTextSpecialObject m_edited;
    wxRichTextRange m_editedRange;
    wxRichTextObject* m_editedObject = nullptr;
    bool m_acceptEdits = true;
};

// A kind whose objects carry nested content, as notes do.
class NoteTemplate : public TestObjectTemplate
{
public:
    explicit NoteTemplate(const wxString& name = "footnote") : TestObjectTemplate(name) {}
    bool HasContent(wxRichTextObject*) const override { return true; }
    wxRichTextSpecialObjectTemplate* Clone() const override { return new NoteTemplate(*this); }
};

// Stored content of the older form: two hexadecimal digits per character.
inline wxString TwoDigits(const wxString& xml)
{
    wxString digits;
    for (wxUniChar c : xml)
        digits += wxString::Format("%02X", static_cast<unsigned>(c.GetValue()));
    return digits;
}

// Stored content of the current form: four hexadecimal digits per UTF-16 code unit.
inline wxString FourDigits(const wxString& xml)
{
    wxString digits;
    for (wxUniChar c : xml) {
        const wxUint32 code = c.GetValue();
        if (code > 0xFFFF)
            digits += wxString::Format("%04X%04X", 0xD800 + ((code - 0x10000) >> 10),
                                       0xDC00 + ((code - 0x10000) & 0x3FF));
        else
            digits += wxString::Format("%04X", code);
    }
    return digits;
}

// A note at the end of the paragraph as a stored section holds it: a field of a kind no template
// claims, carrying the footnote template's name and its one paragraph of text as stored content.
inline void AppendStoredNote(wxRichTextParagraph* paragraph, const wxString& text)
{
    auto* note = new wxRichTextField(wxS("quobe-test-unregistered"), paragraph);
    paragraph->AppendChild(note);
    wxRichTextSpecialObject special;
    special.SetTemplateName(wxS("footnote"));
    wxRichTextBufferObjectInfo info;
    info.GetContent().AddParagraph(text);
    info.GetContent().UpdateRanges();
    StoreSpecialObjectContent(info, special);
    special.StoreInObject(note, true);
}

} // namespace quobe::test
