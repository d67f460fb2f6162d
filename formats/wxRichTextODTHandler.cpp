#include "formats/wxRichTextODTHandler.h"

#include "richtextutils/templates/ElementKindSupport.h"

#include <algorithm>

wxIMPLEMENT_CLASS(wxRichTextODTHandler, wxRichTextFileHandler);

wxRichTextODTHandler::wxRichTextODTHandler(const wxString& name, const wxString& extension, int type)
    : wxRichTextFileHandler(name, extension, type)
{
}

int wxRichTextODTHandler::AddSectionStyle(const wxRichTextSectionStyle& style)
{
    m_sectionStyles.push_back(style);
    return static_cast<int>(m_sectionStyles.size()) - 1;
}

wxString wxRichTextODTHandler::MakeSectionStyleName(const wxString& prefix) const
{
    for (int number = 1;; ++number) {
        const wxString name = prefix + wxString::Format("%d", number);
        if (std::none_of(m_sectionStyles.begin(), m_sectionStyles.end(),
                         [&](const wxRichTextSectionStyle& style) { return style.m_name == name; }))
            return name;
    }
}

wxString wxRichTextODTHandler::EscapeStyleName(const wxString& name)
{
    wxString encoded(name);
    encoded.Replace(" ", "_20_");
    encoded.Replace("(", "_28_");
    encoded.Replace(")", "_29_");
    return EscapeODTText(encoded);
}

// Reading: the import reader does the work; this handler only answers for the format.
bool wxRichTextODTHandler::DoLoadFile(wxRichTextBuffer* buffer, wxInputStream& stream)
{
    return buffer && LoadODTDocument(buffer, stream);
}
