/*
 * Supplies the pieces that book markup is built from: element attributes, inline CSS, phoneme
 * choices, unique ids and a stack of open elements. Attributes and part of the CSS come from an
 * object's properties, looked up in the current property description registry. The CSS methods
 * each depend on bits of m_cssOutputMask and return an empty string when theirs is off. Open
 * elements, written ids and the count of dropped characters are kept in members, while object
 * handlers and the media switch are shared by the whole program.
 */
#include "formats/wxRichTextHTMLAdvHandler.h"

#include "formats/wxSimpleHtmlStyleSheet.h"

#include "foundation/FontTextForms.h"
#include "richtextutils/MarkupNames.h"
#include "richtextutils/wxRichTextHTMLPropertyDescription.h"

#include <wx/tokenzr.h>

#include <memory>

wxIMPLEMENT_CLASS(wxRichTextHTMLAdvHandler, wxRichTextFileHandler);

namespace {

// Empty fields are kept, so a,,b gives three items and lists that are paired by position stay
// aligned. An empty text gives no items at all.
wxArrayString SplitAtCommas(const wxString& text)
{
    wxArrayString items;
    if (text.empty())
        return items;
    wxStringTokenizer tokens(text, ",", wxTOKEN_RET_EMPTY_ALL);
    while (tokens.HasMoreTokens())
        items.Add(tokens.GetNextToken().Trim(true).Trim(false));
    return items;
}

// An empty list accepts every alphabet. Entries may hold the wildcards * and ?, so x-* accepts
// x-sampa.
bool IsAccepted(const wxString& alphabet, const wxArrayString& accepted)
{
    if (accepted.IsEmpty())
        return true;
    for (const wxString& pattern : accepted) {
        if (alphabet == pattern || alphabet.Matches(pattern))
            return true;
    }
    return false;
}

// Built on first use, so registration works even during static initialisation. The list owns the
// handlers until it is cleared or the program ends.
std::vector<std::unique_ptr<wxRichTextHTMLObjectHandler>>& ObjectHandlers()
{
    static std::vector<std::unique_ptr<wxRichTextHTMLObjectHandler>> handlers;
    return handlers;
}

wxString ColourCSS(const wxColour& colour)
{
    return wxString::Format("#%02X%02X%02X", colour.Red(), colour.Green(), colour.Blue());
}

void AppendDeclaration(wxString& css, const wxString& name, const wxString& value)
{
    if (!css.empty())
        css += " ";
    css += name + ": " + value + ";";
}

// Raw attribute text from the user: only whole name="value" pairs may pass into the page, so that a
// stray quote or "<" cannot end the element.
bool IsAttributeList(const wxString& text)
{
    size_t i = 0;
    const size_t n = text.length();
    bool any = false;
    while (i < n) {
        while (i < n && wxIsspace(text[i]))
            ++i;
        if (i == n)
            break;
        const size_t nameStart = i;
        while (i < n &&
               (wxIsalnum(text[i]) || text[i] == '-' || text[i] == '_' || text[i] == ':' || text[i] == '.'))
            ++i;
        // A name must be followed directly by the equals sign: a bare name or a space before the
        // sign fails the whole text.
        if (i == nameStart || i == n || text[i] != '=')
            return false;
        ++i;
        if (i == n || (text[i] != '"' && text[i] != '\''))
            return false;
        // The value runs to the same kind of quote, so the other kind may appear inside it.
        const wxUniChar quote = text[i++];
        while (i < n && text[i] != quote) {
            if (text[i] == '<')
                return false;
            // An ampersand needs a semicolon at most ten positions further on; in &amp; it is four
            // on.
            if (text[i] == '&') {
                const size_t end = text.find(';', i);
                if (end == wxString::npos || end - i > 10)
                    return false;
            }
            ++i;
        }
        if (i == n)
            return false;
        ++i;
        any = true;
    }
    // Empty or blank text reaches this point without a pair and is refused.
    return any;
}

} // namespace

wxRichTextHTMLAdvHandler::wxRichTextHTMLAdvHandler(const wxString& name, const wxString& extension, int type)
    : wxRichTextFileHandler(name, extension, type)
{
    for (int size : {8, 10, 12, 14, 18, 24, 36})
        m_fontSizeMapping.Add(size);
}

wxRichTextHTMLAdvHandler::~wxRichTextHTMLAdvHandler()
{
    DeleteTemporaryImages();
}

namespace {

// One value for all handlers, on until SetGenerateMediaObjects changes it.
bool& MediaObjectSwitch()
{
    static bool generate = true;
    return generate;
}

} // namespace

bool wxRichTextHTMLAdvHandler::GetGenerateMediaObjects()
{
    return MediaObjectSwitch();
}

void wxRichTextHTMLAdvHandler::SetGenerateMediaObjects(bool generate)
{
    MediaObjectSwitch() = generate;
}

// Returns true only the first time an id is offered, and records it at once. A caller that gets
// false must leave the id out to keep ids unique.
bool wxRichTextHTMLAdvHandler::AddWrittenId(const wxString& id)
{
    if (HasWrittenId(id))
        return false;
    m_writtenIds.Add(id);
    return true;
}

// Pairs phonemes with alphabets by position and keeps the accepted pairs. With phonemes "p1, p2",
// alphabets "ipa, x-sampa" and only ipa accepted, p1 is chosen. The output lists are cleared
// first, so they are empty when the result is false.
bool wxRichTextHTMLAdvHandler::ChoosePhonemes(const wxString& phonemes, const wxString& alphabets,
                                              wxArrayString& chosenPhonemes,
                                              wxArrayString& chosenAlphabets) const
{
    chosenPhonemes.Clear();
    chosenAlphabets.Clear();
    const wxArrayString phonemeList = SplitAtCommas(phonemes);
    const wxArrayString alphabetList = SplitAtCommas(alphabets);
    if (phonemeList.IsEmpty())
        return false;
    // A single phoneme without an alphabet is taken whatever the accepted list says, with an empty
    // alphabet beside it.
    if (phonemeList.GetCount() == 1 && alphabetList.IsEmpty()) {
        chosenPhonemes.Add(phonemeList[0]);
        chosenAlphabets.Add(wxString());
        return true;
    }
    // Pairing by position would run past the shorter list; surplus alphabets are simply ignored.
    if (alphabetList.GetCount() < phonemeList.GetCount())
        return false;
    const wxArrayString accepted = SplitAtCommas(m_phonemeAlphabets);
    for (size_t i = 0; i < phonemeList.GetCount(); ++i) {
        if (IsAccepted(alphabetList[i], accepted)) {
            chosenPhonemes.Add(phonemeList[i]);
            chosenAlphabets.Add(alphabetList[i]);
        }
    }
    return !chosenPhonemes.IsEmpty();
}

// Names and closing texts are parallel arrays, so they must grow and shrink together.
void wxRichTextHTMLAdvHandler::PushOpenElement(const wxString& name, const wxString& closingText)
{
    m_openElements.Add(name);
    m_closingTexts.Add(closingText);
}

// Returns only the name, empty when nothing is open. The closing text is discarded, so it has to
// be read before the call.
wxString wxRichTextHTMLAdvHandler::PopOpenElement()
{
    if (m_openElements.IsEmpty())
        return wxString();
    const wxString name = m_openElements.Last();
    m_openElements.RemoveAt(m_openElements.GetCount() - 1);
    m_closingTexts.RemoveAt(m_closingTexts.GetCount() - 1);
    return name;
}

wxString wxRichTextHTMLAdvHandler::WriteAttributeText(const wxRichTextProperties& properties)
{
    wxString text;
    wxString language = properties.GetPropertyString(wxS("Language"));
    m_droppedCharacters += RemoveXMLForbiddenCharacters(language);
    language = EscapeHTMLAttribute(language);
    if (!language.empty() && m_htmlLevel >= 4)
        text += " xml:lang=\"" + language + "\" lang=\"" + language + "\"";

    if (wxRichTextHTMLPropertyDescriptionRegistry* registry =
            wxRichTextHTMLPropertyDescriptionRegistry::GetCurrent()) {
        const wxArrayString required = registry->GetRequiredProperties(properties);
        const wxRichTextVariantArray& values = properties.GetProperties();
        for (size_t i = 0; i < values.GetCount(); ++i) {
            const wxString propertyName = values[i].GetName();
            // Already written above; a second language attribute would make the element malformed.
            if (propertyName == "Language")
                continue;
            const wxRichTextHTMLPropertyDescription* description = registry->FindDescription(propertyName);
            if (!description ||
                !(description->GetKind() & wxRichTextHTMLPropertyDescription::KindAttribute) ||
                description->GetHTMLName().empty())
                continue;
            if (m_dtbookLevel <= 0 && m_htmlLevel < description->GetMinHTMLLevel())
                continue;
            wxString name;
            wxString value;
            if (!wxRichTextHTMLPropertyDescriptionRegistry::GetAttributeNameAndValue(
                    *description, this, properties, values[i], name, value))
                continue;
            // An empty value is left out unless the property is required, while "(none)"
            // suppresses even a required one.
            if ((value.empty() && required.Index(propertyName) == wxNOT_FOUND) || value == "(none)")
                continue;
            // In DTBook output only epub:type survives from the described properties, renamed: a
            // value of footnote gives class="footnote".
            if (m_dtbookLevel > 0) {
                if (name != "epub:type")
                    continue;
                name = "class";
            }
            m_droppedCharacters += RemoveXMLForbiddenCharacters(value);
            text += " " + name + "=\"" + EscapeHTMLAttribute(value) + "\"";
        }
    }
    wxString custom = properties.GetPropertyString(wxS("Custom attributes"));
    m_droppedCharacters += RemoveXMLForbiddenCharacters(custom);
    // Accepted or dropped as a whole, and written unescaped, which is why the check comes first.
    if (!custom.empty() && IsAttributeList(custom))
        text += " " + custom;
    return text;
}

// Only reshapes a copy of the text; uniqueness is left to AddWrittenId.
wxString wxRichTextHTMLAdvHandler::MakeValidHTMLId(const wxString& text) const
{
    wxString id = text;
    MakeXMLSafeName(id);
    return id;
}

wxString wxRichTextHTMLAdvHandler::PropertiesCSS(const wxRichTextProperties& properties)
{
    wxString css;
    wxRichTextHTMLPropertyDescriptionRegistry* registry =
        wxRichTextHTMLPropertyDescriptionRegistry::GetCurrent();
    if (!registry || !(m_cssOutputMask & CSSProperties))
        return css;
    const wxRichTextVariantArray& values = properties.GetProperties();
    for (size_t i = 0; i < values.GetCount(); ++i) {
        const wxRichTextHTMLPropertyDescription* description = registry->FindDescription(values[i].GetName());
        if (!description)
            continue;
        const int kind = description->GetKind();
        if (kind & wxRichTextHTMLPropertyDescription::KindFreeCSS) {
            // The author's own declarations: they have no property name of their own to write, and
            // pass as typed.
            css += values[i].GetString();
        } else if ((kind & wxRichTextHTMLPropertyDescription::KindCSS) &&
                   m_htmlLevel >= description->GetMinHTMLLevel()) {
            wxString name;
            wxString value;
            if (wxRichTextHTMLPropertyDescriptionRegistry::GetAttributeNameAndValue(
                    *description, this, properties, values[i], name, value) &&
                !name.empty() && !value.empty() && value != "(none)")
                css << " " << name << ": " << value << ";";
        }
    }
    // Each generated declaration starts with a space, so the leading one is trimmed here.
    return css.Trim(true).Trim(false);
}

wxString wxRichTextHTMLAdvHandler::CharacterCSS(const wxRichTextAttr& attributes)
{
    wxString css;
    if (!(m_cssOutputMask & CSSCharacter))
        return css;
    if (attributes.HasTextColour() && attributes.GetTextColour().IsOk())
        AppendDeclaration(css, "color", ColourCSS(attributes.GetTextColour()));
    if (attributes.HasBackgroundColour() && attributes.GetBackgroundColour().IsOk())
        AppendDeclaration(css, "background-color", ColourCSS(attributes.GetBackgroundColour()));
    // Only bold, italic and underline produce declarations; a normal weight or upright style
    // writes nothing.
    if (attributes.HasFontWeight() && IsBoldFontWeight(attributes.GetFontWeight()))
        AppendDeclaration(css, "font-weight", "bold");
    if (attributes.HasFontItalic() && attributes.GetFontStyle() == wxFONTSTYLE_ITALIC)
        AppendDeclaration(css, "font-style", "italic");
    if (attributes.HasFontUnderlined() && attributes.GetFontUnderlined())
        AppendDeclaration(css, "text-decoration", "underline");
    return css;
}

wxString wxRichTextHTMLAdvHandler::ParagraphCSS(const wxRichTextAttr& attributes)
{
    wxString css;
    if (!(m_cssOutputMask & CSSParagraph))
        return css;
    // Alignment needs both its own mask bit and the paragraph bit tested above.
    if ((m_cssOutputMask & CSSAlignment) && attributes.HasAlignment()) {
        switch (attributes.GetAlignment()) {
        case wxTEXT_ALIGNMENT_CENTRE:
            AppendDeclaration(css, "text-align", "center");
            break;
        case wxTEXT_ALIGNMENT_RIGHT:
            AppendDeclaration(css, "text-align", "right");
            break;
        case wxTEXT_ALIGNMENT_JUSTIFIED:
            AppendDeclaration(css, "text-align", "justify");
            break;
        default:
            AppendDeclaration(css, "text-align", "left");
            break;
        }
    }
    return css;
}

wxString wxRichTextHTMLAdvHandler::BoxCSS(const wxRichTextAttr& attributes)
{
    wxString css;
    if (!(m_cssOutputMask & CSSBox))
        return css;
    const wxTextAttrDimension& width = attributes.GetTextBoxAttr().GetWidth();
    // Widths in pixels or percent are written, such as "width: 50%;"; other units produce no
    // declaration.
    if (width.IsValid() && width.GetUnits() == wxTEXT_ATTR_UNITS_PIXELS)
        AppendDeclaration(css, "width", wxString::Format("%dpx", width.GetValue()));
    else if (width.IsValid() && width.GetUnits() == wxTEXT_ATTR_UNITS_PERCENTAGE)
        AppendDeclaration(css, "width", wxString::Format("%d%%", width.GetValue()));
    return css;
}

// Takes ownership, so the handler must come from new and the caller must not delete it. Null is
// ignored.
void wxRichTextHTMLAdvHandler::AddObjectHandler(wxRichTextHTMLObjectHandler* handler)
{
    if (handler)
        ObjectHandlers().emplace_back(handler);
}

// Destroys the handlers, so pointers obtained from FindHTMLObjectHandler are invalid afterwards.
void wxRichTextHTMLAdvHandler::ClearObjectHandlers()
{
    ObjectHandlers().clear();
}

// The earliest registered handler that accepts the tag wins. The result stays owned by the list
// and is null when none accepts.
wxRichTextHTMLObjectHandler* wxRichTextHTMLAdvHandler::FindHTMLObjectHandler(const wxString& tag)
{
    for (const auto& handler : ObjectHandlers()) {
        if (handler->CanHandle(tag))
            return handler.get();
    }
    return nullptr;
}
