#pragma once

// Computes the attribute name and value of an HTML property description itself, instead of the fixed rule
// (the description's HTML name and the stored value).

#include <wx/object.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/variant.h>

class wxRichTextHTMLAdvHandler;
class wxRichTextHTMLPropertyDescription;

class wxRichTextHTMLPropertyCodeGenerator : public wxObject
{
public:
    virtual wxRichTextHTMLPropertyCodeGenerator* Clone() const = 0;
    // True when an attribute is to be written.
    virtual bool GenerateAttribute(const wxRichTextHTMLPropertyDescription& description,
                                   wxRichTextHTMLAdvHandler* writer,
                                   const wxRichTextProperties& objectProperties, const wxVariant& value,
                                   wxString& name, wxString& valueText) = 0;
};

// For "Phoneme" and "Alphabet": among the transcriptions an element holds (comma-separated, one per
// alphabet), the first whose alphabet the writer accepts; "ssml:ph" writes the transcription, any other
// HTML name its alphabet.
class wxRichTextPhonemePropertyCodeGenerator : public wxRichTextHTMLPropertyCodeGenerator
{
public:
    wxRichTextHTMLPropertyCodeGenerator* Clone() const override
    {
        return new wxRichTextPhonemePropertyCodeGenerator;
    }
    bool GenerateAttribute(const wxRichTextHTMLPropertyDescription& description,
                           wxRichTextHTMLAdvHandler* writer, const wxRichTextProperties& objectProperties,
                           const wxVariant& value, wxString& name, wxString& valueText) override;
};
