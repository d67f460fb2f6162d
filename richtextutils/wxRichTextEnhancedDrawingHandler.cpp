#include "richtextutils/wxRichTextEnhancedDrawingHandler.h"

#include "richtextutils/wxRichTextCtrlEx.h"
#include "richtextutils/wxRichTextLinkSpec.h"
#include "richtextutils/wxRichTextSpecialObjectTemplate.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"
#include "richtextutils/wxRichTextSymbolHighlightManager.h"

#include <wx/dc.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/richtext/richtextstyles.h>

bool wxRichTextEnhancedDrawingHandler::sm_showHighlighting = false;
bool wxRichTextEnhancedDrawingHandler::sm_markDirectFormatting = true;

namespace {

const wxChar kHandlerName[] = wxS("enhanceddrawing");

wxRichTextSymbolHighlightDefinition* Enabled(const wxString& name)
{
    wxRichTextSymbolHighlightManager* manager = wxRichTextSymbolHighlightManager::GetCurrent();
    return manager ? manager->FindEnabledByName(name) : nullptr;
}

wxRichTextSymbolHighlightDefinition* EnabledSymbol(const wxString& symbol)
{
    wxRichTextSymbolHighlightManager* manager = wxRichTextSymbolHighlightManager::GetCurrent();
    return manager ? manager->FindEnabledBySymbol(symbol) : nullptr;
}

// The definition's highlight style when it sets something, else null.
const wxRichTextAttr* StyleOf(wxRichTextSymbolHighlightDefinition* definition)
{
    return definition && HighlightStyleIsSet(definition->GetAttributes()) ? &definition->GetAttributes()
                                                                          : nullptr;
}

wxString Property(wxRichTextObject* object, const wxString& name)
{
    return object->GetProperties().HasProperty(name) ? object->GetProperties().GetPropertyString(name)
                                                     : wxString();
}

// The definition for an automatic character style (its name holds "+").
const wxRichTextAttr* DirectFormatting(wxRichTextObject* object, bool markDirect)
{
    const wxRichTextAttr& attr = object->GetAttributes();
    if (!markDirect || !attr.HasCharacterStyleName() || !attr.GetCharacterStyleName().Contains(wxS("+")))
        return nullptr;
    return StyleOf(Enabled(wxS("Direct character formatting")));
}

// The definition for a link, or for a link to a bookmark.
const wxRichTextAttr* LinkStyle(wxRichTextObject* object)
{
    const wxString url = GetObjectURL(object);
    if (url.empty())
        return nullptr;
    return url.Contains(wxS("bookmark:")) ? StyleOf(Enabled(wxS("Bookmark")))
                                          : StyleOf(EnabledSymbol(wxS("link")));
}

// The highlight colours of the object's character style (of its base, for an automatic style).
bool StyleHighlightColours(wxRichTextObject* object, wxString& text, wxString& background)
{
    const wxRichTextAttr& attr = object->GetAttributes();
    if (!attr.HasCharacterStyleName() || attr.GetCharacterStyleName().empty())
        return false;
    wxRichTextBuffer* buffer = object->GetBuffer();
    wxRichTextStyleSheet* sheet = buffer ? buffer->GetStyleSheet() : nullptr;
    if (!sheet)
        return false;
    wxRichTextCharacterStyleDefinition* def = sheet->FindCharacterStyle(attr.GetCharacterStyleName());
    if (def && def->GetName().Contains(wxS("+")) && !def->GetBaseStyle().empty())
        def = sheet->FindCharacterStyle(def->GetBaseStyle());
    if (!def)
        return false;
    const wxRichTextProperties& properties = def->GetProperties();
    text = properties.HasProperty(wxS("Text highlight colour"))
               ? properties.GetPropertyString(wxS("Text highlight colour"))
               : wxString();
    background = properties.HasProperty(wxS("Background highlight colour"))
                     ? properties.GetPropertyString(wxS("Background highlight colour"))
                     : wxString();
    return !text.empty() || !background.empty();
}

// The template of a special object, when registered.
wxRichTextSpecialObjectTemplate* TemplateOf(wxRichTextObject* object)
{
    const wxString name = Property(object, wxS("object-name"));
    wxRichTextSpecialObjectTemplates* registry = wxRichTextSpecialObjectTemplates::GetCurrent();
    return name.empty() || !registry ? nullptr : registry->FindTemplate(name);
}

const wxRichTextAttr* SpecialObjectStyle(wxRichTextObject* object)
{
    wxRichTextSpecialObjectTemplate* kind = TemplateOf(object);
    return kind ? StyleOf(Enabled(kind->GetName())) : nullptr;
}

// Text the spell checker found misspelt, shown only while it checks this control.
bool IsMarkedMisspelt(wxRichTextObject* object)
{
    const wxRichTextCtrlExServices& services = wxRichTextCtrlEx::GetServices();
    if (!services.spellCheckerEnabled || !services.spellCheckerEnabled() ||
        !object->GetProperties().HasProperty(wxS("_spell-markup")))
        return false;
    wxRichTextBuffer* buffer = object->GetBuffer();
    auto* ctrl = buffer ? wxDynamicCast(buffer->GetRichTextCtrl(), wxRichTextCtrlEx) : nullptr;
    return ctrl && ctrl->IsSpellingActive();
}

bool IsSmallCapitals(const wxRichTextAttr& attr)
{
    return attr.HasTextEffects() && (attr.GetTextEffectFlags() & wxTEXT_ATTR_EFFECT_SMALL_CAPITALS) &&
           (attr.GetTextEffects() & wxTEXT_ATTR_EFFECT_SMALL_CAPITALS);
}

} // namespace

bool HighlightStyleIsSet(const wxRichTextAttr& attributes)
{
    return attributes.GetFlags() != 0 || !attributes.GetTextBoxAttr().IsDefault();
}

wxRichTextEnhancedDrawingHandler::wxRichTextEnhancedDrawingHandler() : wxRichTextDrawingHandler(kHandlerName)
{
}

void wxRichTextEnhancedDrawingHandler::Register()
{
    if (!wxRichTextBuffer::FindDrawingHandler(kHandlerName))
        wxRichTextBuffer::AddDrawingHandler(new wxRichTextEnhancedDrawingHandler);
}

bool wxRichTextEnhancedDrawingHandler::HasVirtualAttributes(wxRichTextObject* obj) const
{
    if (!sm_showHighlighting || !obj)
        return false;
    if (DirectFormatting(obj, sm_markDirectFormatting) || LinkStyle(obj))
        return true;
    if (Property(obj, wxS("HighlightWithinTags")) == wxS("1") || GetVirtualSubobjectAttributesCount(obj) >= 1)
        return true;
    wxString text, background;
    if (StyleHighlightColours(obj, text, background))
        return true;
    if (SpecialObjectStyle(obj))
        return true;
    return IsMarkedMisspelt(obj);
}

bool wxRichTextEnhancedDrawingHandler::GetVirtualAttributes(wxRichTextAttr& attr, wxRichTextObject* obj) const
{
    if (!sm_showHighlighting || !obj)
        return false;
    bool merged = false;
    auto merge = [&attr, &merged](const wxRichTextAttr& style) {
        attr.Apply(style);
        merged = true;
    };
    if (const wxRichTextAttr* style = DirectFormatting(obj, sm_markDirectFormatting))
        merge(*style);
    if (const wxRichTextAttr* style = LinkStyle(obj))
        merge(*style);
    if (auto* text = wxDynamicCast(obj, wxRichTextPlainText)) {
        wxString textColour, background;
        if (StyleHighlightColours(obj, textColour, background)) {
            wxRichTextAttr colours;
            if (!textColour.empty())
                colours.SetTextColour(wxColour(textColour));
            if (!background.empty())
                colours.SetBackgroundColour(wxColour(background));
            merge(colours);
        }
        wxArrayInt positions;
        wxRichTextAttrArray attributes;
        if (GetVirtualSubobjectAttributes(text, positions, attributes) > 0)
            merge(attributes[0]);
    }
    if (wxRichTextSpecialObjectTemplate* kind = TemplateOf(obj)) {
        if (const wxRichTextAttr* style = StyleOf(Enabled(kind->GetName())))
            merge(*style);
    }
    if (IsMarkedMisspelt(obj)) {
        if (const wxRichTextAttr* style = StyleOf(Enabled(wxS("Automatic spell checking"))))
            merge(*style);
        // The toolkit draws nothing for this bit: the definition's look above is what shows. The bit
        // tells the misspelt text apart for whatever draws or exports the marks.
        attr.SetFlags(attr.GetFlags() | wxTEXT_ATTR_EFFECTS);
        attr.SetTextEffects(attr.GetTextEffects() | kMisspeltEffect);
        attr.SetTextEffectFlags(attr.GetTextEffectFlags() | kMisspeltEffect);
        merged = true;
    }
    return merged;
}

int wxRichTextEnhancedDrawingHandler::GetVirtualSubobjectAttributesCount(wxRichTextObject* obj) const
{
    if (!sm_showHighlighting || !wxDynamicCast(obj, wxRichTextPlainText))
        return 0;
    wxArrayInt positions;
    wxRichTextAttrArray attributes;
    return GetVirtualSubobjectAttributes(obj, positions, attributes);
}

int wxRichTextEnhancedDrawingHandler::GetVirtualSubobjectAttributes(wxRichTextObject* obj,
                                                                    wxArrayInt& positions,
                                                                    wxRichTextAttrArray& attributes) const
{
    auto* plain = wxDynamicCast(obj, wxRichTextPlainText);
    if (!sm_showHighlighting || !plain)
        return 0;
    const wxString& text = plain->GetText();
    const size_t before = positions.GetCount();
    auto* paragraph = wxDynamicCast(obj->GetParent(), wxRichTextParagraph);

    // Drop capital: the paragraph's first letter, large and bold.
    bool dropCapital = false;
    if (!text.empty() && paragraph && paragraph->GetChildren().GetFirst() &&
        paragraph->GetChildren().GetFirst()->GetData() == obj &&
        paragraph->GetProperties().HasProperty(wxS("DropCapsEnabled")) &&
        paragraph->GetProperties().GetPropertyBool(wxS("DropCapsEnabled"))) {
        wxRichTextAttr big;
        big.SetFontWeight(wxFONTWEIGHT_BOLD);
        big.SetFontPointSize(22);
        positions.Add(0);
        attributes.Add(big);
        dropCapital = true;
    }

    // Special characters marked by their definitions.
    for (size_t i = dropCapital ? 1 : 0; i < text.length(); ++i) {
        wxRichTextSymbolHighlightDefinition* definition = EnabledSymbol(wxString(text[i]));
        if (definition && definition->GetCanModifyVirtualAttributes() &&
            HighlightStyleIsSet(definition->GetAttributes())) {
            positions.Add(static_cast<int>(i));
            attributes.Add(definition->GetAttributes());
        }
    }

    // Small capitals: capitals and punctuation drawn at a third more than the small letters.
    if (paragraph && (IsSmallCapitals(obj->GetAttributes()) || IsSmallCapitals(paragraph->GetAttributes()))) {
        const wxRichTextAttr combined = paragraph->GetCombinedAttributes(obj->GetAttributes());
        if (combined.HasFontPointSize()) {
            const int size = static_cast<int>(combined.GetFontSize() * 1.33333 + 0.5);
            for (size_t i = 0; i < text.length(); ++i) {
                const wxUniChar c = text[i];
                if (wxIsalnum(c) && !wxIsupper(c))
                    continue;
                wxRichTextAttr capital = obj->GetAttributes();
                capital.SetFontPointSize(size);
                positions.Add(static_cast<int>(i));
                attributes.Add(capital);
            }
        }
    }
    return static_cast<int>(positions.GetCount() - before);
}

bool wxRichTextEnhancedDrawingHandler::HasVirtualText(const wxRichTextPlainText* obj) const
{
    if (!sm_showHighlighting || !obj)
        return false;
    for (const wxUniChar c : obj->GetText()) {
        wxRichTextSymbolHighlightDefinition* definition = EnabledSymbol(wxString(c));
        if (definition && !definition->GetReplacementSymbol().empty())
            return true;
    }
    return false;
}

bool wxRichTextEnhancedDrawingHandler::GetVirtualText(const wxRichTextPlainText* obj, wxString& text) const
{
    if (!sm_showHighlighting || !obj)
        return false;
    if (text.length() != obj->GetText().length())
        text = obj->GetText();
    for (size_t i = 0; i < text.length(); ++i) {
        wxRichTextSymbolHighlightDefinition* definition = EnabledSymbol(wxString(text[i]));
        if (definition && !definition->GetReplacementSymbol().empty())
            text[i] = definition->GetReplacementSymbol()[0];
    }
    return true;
}

namespace {

void DrawDottedLine(wxDC& dc, const wxColour& colour, int left, int right, int y)
{
    dc.SetPen(wxPen(colour, 1, wxPENSTYLE_DOT));
    dc.DrawLine(left, y, right, y);
}

} // namespace

void PaintEditorBreakLines(wxRichTextCtrl* ctrl, wxDC& dc)
{
    // The drawing context is in the buffer's (unscrolled) coordinates, as the paragraphs are; its
    // clipping box is the part being repainted, the whole view when it has none.
    wxCoord clipX = 0, clipY = 0, clipWidth = 0, clipHeight = 0;
    dc.GetClippingBox(&clipX, &clipY, &clipWidth, &clipHeight);
    wxRect area(clipX, clipY, clipWidth, clipHeight);
    if (area.IsEmpty())
        area = wxRect(ctrl->CalcUnscrolledPosition(wxPoint(0, 0)), ctrl->GetClientSize());
    const int left = ctrl->CalcUnscrolledPosition(wxPoint(0, 0)).x;
    const int right = left + ctrl->GetClientSize().x;
    wxColour paragraphEnd;
    if (wxRichTextEnhancedDrawingHandler::GetShowHighlighting()) {
        wxRichTextSymbolHighlightDefinition* definition = Enabled(wxS("Paragraph break"));
        if (definition && definition->GetAttributes().HasBackgroundColour())
            paragraphEnd = definition->GetAttributes().GetBackgroundColour();
    }
    for (auto node = ctrl->GetBuffer().GetChildren().GetFirst(); node; node = node->GetNext()) {
        auto* paragraph = wxDynamicCast(node->GetData(), wxRichTextParagraph);
        if (!paragraph)
            continue;
        const wxRect rect = paragraph->GetRect();
        if (rect.y > area.GetBottom())
            break;
        if (rect.GetBottom() < area.y)
            continue;
        if (paragraph->GetAttributes().HasPageBreak())
            DrawDottedLine(dc, *wxLIGHT_GREY, left, right, rect.y - 2);
        if (paragraphEnd.IsOk())
            DrawDottedLine(dc, paragraphEnd, left, right, rect.GetBottom());
    }
}
