// A Word style's "w:ind" may give only the left indent or only the first line's and inherit the
// other from its base style; a rich-text style keeps both in one attribute (left indent and
// sub-indent), which it inherits whole or not at all. Once every style is in the sheet, each style
// that gives one of them gets the other from the nearest base that gives it.

#include "formats/SafeXmlDocument.h"
#include "formats/wxRichTextDOCXHandler.h"

#include <wx/richtext/richtextstyles.h>

#include <set>

namespace {

bool TwipsAttribute(const SafeXmlNode* element, const char* name, int& tenths)
{
    long twips = 0;
    if (!element->GetAttribute(name).ToLong(&twips) || twips < -31680 || twips > 31680)
        return false;
    tenths = int(double(twips) * 0.176388889 + (twips < 0 ? -0.5 : 0.5));
    return true;
}

} // namespace

void wxRichTextDOCXHandler::RecordStyleIndents(const wxString& styleName, const SafeXmlNode* indent)
{
    if (!indent || m_styleIndents.count(styleName))
        return;
    std::map<wxString, int>& values = m_styleIndents[styleName];
    int tenths = 0;
    if (TwipsAttribute(indent, "w:left", tenths) || TwipsAttribute(indent, "w:start", tenths))
        values["LeftIndent"] = tenths;
    if (TwipsAttribute(indent, "w:hanging", tenths))
        values["HangingIndent"] = tenths;
    else if (TwipsAttribute(indent, "w:firstLine", tenths))
        values["FirstLineIndent"] = tenths;
}

void wxRichTextDOCXHandler::CompleteInheritedIndents()
{
    wxRichTextStyleSheet* sheet = m_buffer ? m_buffer->GetStyleSheet() : nullptr;
    if (!sheet)
        return;
    for (const auto& [name, own] : m_styleIndents) {
        wxRichTextParagraphStyleDefinition* style = sheet->FindParagraphStyle(name, false);
        if (!style || own.count("HangingIndent") || (own.count("LeftIndent") && own.count("FirstLineIndent")))
            continue;
        const auto left = own.find("LeftIndent");
        const auto first = own.find("FirstLineIndent");
        bool leftKnown = left != own.end();
        bool firstKnown = first != own.end();
        int leftValue = leftKnown ? left->second : 0;
        int firstValue = firstKnown ? first->second : 0;
        std::set<wxString> visited;
        wxString base = style->GetBaseStyle();
        while (!base.empty() && !visited.count(base) && sheet->FindParagraphStyle(base, false)) {
            visited.insert(base);
            const auto found = m_styleIndents.find(base);
            if (found != m_styleIndents.end()) {
                const std::map<wxString, int>& inherited = found->second;
                if (!leftKnown && inherited.count("LeftIndent")) {
                    leftValue = inherited.at("LeftIndent");
                    leftKnown = true;
                }
                if (!firstKnown && inherited.count("FirstLineIndent")) {
                    firstValue = inherited.at("FirstLineIndent");
                    firstKnown = true;
                }
                if (inherited.count("HangingIndent")) {
                    if (leftKnown && !firstKnown) {
                        const int hanging = inherited.at("HangingIndent");
                        wxRichTextAttr attributes = style->GetStyle();
                        attributes.SetLeftIndent(leftValue - hanging, hanging);
                        style->SetStyle(attributes);
                    }
                    break;
                }
                if (leftKnown && firstKnown) {
                    wxRichTextAttr attributes = style->GetStyle();
                    attributes.SetLeftIndent(leftValue + firstValue, -firstValue);
                    style->SetStyle(attributes);
                    break;
                }
            }
            base = sheet->FindParagraphStyle(base, false)->GetBaseStyle();
        }
    }
}
