/*
 * Keeps the state that the parts of an OpenDocument write share: the section styles added so far,
 * and one static set of the style names that content refers to. SetStyleTracking starts that set
 * empty, EscapeStyleName fills it while names are written, AddBaseStylesToUsedSet widens it along
 * the base styles, and IsStyleUsed answers from it. Tracking must therefore be on before content
 * is written, and the bases added before anyone asks.
 */
#include "formats/wxRichTextODTHandler.h"

#include <wx/richtext/richtextstyles.h>

#include "richtextutils/templates/ElementKindSupport.h"

#include <algorithm>

wxIMPLEMENT_CLASS(wxRichTextODTHandler, wxRichTextFileHandler);

wxRichTextODTHandler::wxRichTextODTHandler(const wxString& name, const wxString& extension, int type)
    : wxRichTextFileHandler(name, extension, type)
{
    m_bulletInfo.AddStandardSymbols();
}

int wxRichTextODTHandler::AddSectionStyle(const wxRichTextSectionStyle& style)
{
    m_sectionStyles.push_back(style);
    return static_cast<int>(m_sectionStyles.size()) - 1;
}

wxString wxRichTextODTHandler::MakeSectionStyleName(const wxString& prefix) const
{
    // Takes the first gap: with "Sect1" and "Sect3" present, "Sect" gives "Sect2". Nothing is
    // reserved, so the same name comes back until AddSectionStyle stores it.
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
    // The name goes in unencoded, because AddBaseStylesToUsedSet looks it up in the style sheet.
    if ((ms_styleTracking & 2) && ms_usedStyleNames && !name.Contains("+"))
        ms_usedStyleNames->insert(name);
    return EscapeODTText(encoded);
}

int wxRichTextODTHandler::ms_styleTracking = 0;
std::unique_ptr<std::set<wxString>> wxRichTextODTHandler::ms_usedStyleNames;

void wxRichTextODTHandler::SetStyleTracking(int mode)
{
    ms_styleTracking = mode;
    if (mode != 0)
        ms_usedStyleNames = std::make_unique<std::set<wxString>>();
    else
        ms_usedStyleNames.reset();
}

bool wxRichTextODTHandler::IsStyleUsed(const wxString& name)
{
    // Without a set every name counts as used, so nothing is held back.
    return !ms_usedStyleNames || ms_usedStyleNames->count(name) > 0;
}

void wxRichTextODTHandler::AddBaseStylesToUsedSet(wxRichTextStyleSheet* styleSheet)
{
    if (!ms_usedStyleNames || !styleSheet)
        return;
    // A copy is walked because follow inserts into the live set.
    const std::set<wxString> recorded = *ms_usedStyleNames;
    const auto follow = [](const wxString& start, const auto& find) {
        std::set<wxString> met{start};
        for (const wxRichTextStyleDefinition* style = find(start); style && !style->GetBaseStyle().empty();) {
            const wxString base = style->GetBaseStyle();
            // A name met twice means the styles are based on each other in a circle; the walk ends
            // there.
            if (!met.insert(base).second)
                break;
            style = find(base);
            if (style)
                ms_usedStyleNames->insert(base);
        }
    };
    for (const wxString& name : recorded) {
        follow(name, [styleSheet](const wxString& n) -> const wxRichTextStyleDefinition* {
            return styleSheet->FindParagraphStyle(n, false);
        });
        follow(name, [styleSheet](const wxString& n) -> const wxRichTextStyleDefinition* {
            return styleSheet->FindCharacterStyle(n, false);
        });
        follow(name, [styleSheet](const wxString& n) -> const wxRichTextStyleDefinition* {
            return styleSheet->FindListStyle(n, false);
        });
    }
}

// Reading: the import reader does the work; this handler only answers for the format.
bool wxRichTextODTHandler::DoLoadFile(wxRichTextBuffer* buffer, wxInputStream& stream)
{
    return buffer && LoadODTDocument(buffer, stream);
}
