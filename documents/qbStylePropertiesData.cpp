#include "documents/qbStylePropertiesData.h"

#include "formats/wxRichTextHTMLAdvHandler.h"

#include <wx/intl.h>
#include <wx/richtext/richtextstyles.h>

wxIMPLEMENT_DYNAMIC_CLASS(qbStylePropertiesData, wxObject);

void qbStylePropertiesData::Init()
{
    m_nameLabel = _("&Name:");
    m_name.clear();
    m_descriptionLabel = _("&Description:");
    m_description.clear();
    m_copyFromLabel = _("Copy &from:");
    m_useCustomCss = false;
    m_styleSheetMode = false;
    m_showDefaultFormatting = false;
}

void qbStylePropertiesData::Copy(const qbStylePropertiesData& other)
{
    m_nameLabel = other.m_nameLabel;
    m_name = other.m_name;
    m_descriptionLabel = other.m_descriptionLabel;
    m_description = other.m_description;
    m_copyFromLabel = other.m_copyFromLabel;
    m_copyFromChoices = other.m_copyFromChoices;
    m_customCss = other.m_customCss;
    m_useCustomCss = other.m_useCustomCss;
    m_styleSheetMode = other.m_styleSheetMode;
    m_showDefaultFormatting = other.m_showDefaultFormatting;
    m_defaultFormatting = other.m_defaultFormatting;
}

namespace {

// The class prefix the HTML writer gives a style of the definition's kind; empty for list styles,
// which it writes no rule for.
wxString WriterClassPrefix(const wxRichTextStyleDefinition& definition)
{
    if (wxDynamicCast(&definition, wxRichTextListStyleDefinition))
        return wxString();
    if (wxDynamicCast(&definition, wxRichTextParagraphStyleDefinition))
        return "P_";
    if (wxDynamicCast(&definition, wxRichTextCharacterStyleDefinition))
        return "C_";
    if (wxDynamicCast(&definition, wxRichTextBoxStyleDefinition))
        return "B_";
    return wxString();
}

// The rule the writer makes of the style, taken from the CSS it writes for the whole sheet, so that
// what the writer shows here is what a book gets.
wxString GeneratedStyleCSS(const wxRichTextStyleDefinition& definition, wxRichTextStyleSheet* sheet)
{
    const wxString prefix = WriterClassPrefix(definition);
    if (!sheet || prefix.empty() || definition.GetName().empty())
        return wxString();
    wxRichTextHTMLAdvHandler handler;
    std::string cssBytes;
    wxUTF8TextSink text(cssBytes);
    handler.WriteStyleSheet(sheet, text);
    const wxString css = wxString::FromUTF8(cssBytes);
    const wxString selector = "." + handler.MakeCSSClassName(definition.GetName(), prefix) + " {";
    size_t start = 0;
    // The rule starts a line: a longer class name that ends in the same letters is another style's.
    while ((start = css.find(selector, start)) != wxString::npos && start > 0 && css[start - 1] != '\n')
        ++start;
    if (start == wxString::npos)
        return wxString();
    const size_t end = css.find("\n}", start);
    if (end == wxString::npos)
        return wxString();
    return css.Mid(start, end + 2 - start);
}

} // namespace

bool qbStylePropertiesData::LoadFromStyle(const wxRichTextStyleDefinition& definition,
                                          wxRichTextStyleSheet* sheet)
{
    m_name = definition.GetName();
    if (!SplitDescription(definition.GetDescription()))
        m_customCss = GeneratedStyleCSS(definition, sheet);
    return true;
}

bool qbStylePropertiesData::SplitDescription(const wxString& stored)
{
    m_useCustomCss = stored.Find('|') != wxNOT_FOUND;
    m_description = stored.BeforeFirst('|');
    m_customCss = m_useCustomCss ? stored.AfterFirst('|') : wxString();
    return m_useCustomCss;
}
