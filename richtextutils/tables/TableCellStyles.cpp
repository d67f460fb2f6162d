#include "richtextutils/tables/TableCellStyles.h"

#include "richtextutils/wxAutomaticStylesHelper.h"

#include <wx/font.h>

#include <algorithm>
#include <vector>

namespace {

const char* const kDefaultCellStyles[] = {"Normal", "Standard", "Body Text", "Table Content"};

// What the paragraph sets beyond its style: the attributes that the style, merged with its bases,
// lacks or holds with another value. The style name itself is not a difference.
wxRichTextAttr Differences(const wxRichTextAttr& own, const wxRichTextAttr& style)
{
    wxRichTextAttr compared(own);
    compared.SetParagraphStyleName(wxString());
    compared.RemoveFlag(wxTEXT_ATTR_PARAGRAPH_STYLE_NAME);
    wxRichTextAttr difference;
    difference.Apply(compared, &style);
    return difference;
}

// The toolkit's search of chained sheets looks in the first sheet's list at every step; this walks
// the chain itself and stops at a sheet seen before.
wxRichTextParagraphStyleDefinition* FindInChain(const wxRichTextStyleSheet* sheet, const wxString& name)
{
    std::vector<const wxRichTextStyleSheet*> seen;
    for (; sheet && std::find(seen.begin(), seen.end(), sheet) == seen.end(); sheet = sheet->GetNextSheet()) {
        seen.push_back(sheet);
        if (wxRichTextParagraphStyleDefinition* style = sheet->FindParagraphStyle(name, false))
            return style;
    }
    return nullptr;
}

bool HasAnyAttribute(const wxRichTextAttr& attributes)
{
    return attributes.GetFlags() != 0 || !attributes.GetTextBoxAttr().IsDefault();
}

} // namespace

wxString FindDefaultTableCellStyle(const wxRichTextStyleSheet* sheet)
{
    if (!sheet)
        return wxString();
    for (const char* name : kDefaultCellStyles)
        if (FindInChain(sheet, name))
            return name;
    return wxString();
}

wxRichTextParagraphStyleDefinition* MakeTableContentStyle()
{
    auto* style = new wxRichTextParagraphStyleDefinition(wxS("Table Content"));
    wxRichTextAttr attributes;
    attributes.SetFontSize(12);
    attributes.RemoveFlag(wxTEXT_ATTR_FONT_PIXEL_SIZE);
    attributes.SetFontFaceName(wxS("Times New Roman"));
    attributes.SetParagraphStyleName(style->GetName());
    style->SetStyle(attributes);
    return style;
}

bool ApplyTableCellStyles(wxRichTextTable* table, wxRichTextStyleSheet* sheet,
                          wxRichTextStyleSheet* automaticSheet, int& automatic, int& added)
{
    if (!table || !sheet)
        return false;
    wxString defaultName = FindDefaultTableCellStyle(sheet);
    if (defaultName.empty()) {
        wxRichTextParagraphStyleDefinition* made = MakeTableContentStyle();
        defaultName = made->GetName();
        sheet->AddParagraphStyle(made);
        ++added;
    }
    if (!automaticSheet || table->GetRowCount() == 0)
        return true;
    wxAutomaticStylesHelper helper(static_cast<wxRichTextBuffer*>(nullptr));
    for (auto cellNode = table->GetChildren().GetFirst(); cellNode; cellNode = cellNode->GetNext()) {
        auto* cell = wxDynamicCast(cellNode->GetData(), wxRichTextCell);
        if (!cell)
            continue;
        for (auto node = cell->GetChildren().GetFirst(); node; node = node->GetNext()) {
            auto* paragraph = wxDynamicCast(node->GetData(), wxRichTextParagraph);
            if (!paragraph)
                continue;
            const wxRichTextAttr& own = paragraph->GetAttributes();
            wxString name = own.HasParagraphStyleName() && !own.GetParagraphStyleName().empty()
                                ? own.GetParagraphStyleName()
                                : defaultName;
            wxRichTextParagraphStyleDefinition* style = FindInChain(sheet, name);
            if (!style) {
                // A name the sheet does not know is a paragraph of the default cell style.
                name = defaultName;
                style = FindInChain(sheet, name);
            }
            if (!style)
                continue;
            wxRichTextAttr merged = style->GetStyleMergedWithBase(sheet);
            merged.SetParagraphStyleName(name);
            const wxRichTextAttr differences = HasAnyAttribute(own) ? Differences(own, merged) : wxRichTextAttr();
            if (!HasAnyAttribute(differences)) {
                paragraph->SetAttributes(merged);
                continue;
            }
            bool created = false;
            wxRichTextParagraphStyleDefinition* automaticStyle =
                helper.FindOrCreateParagraphStyle(automaticSheet, differences, name, created);
            if (!automaticStyle)
                continue;
            if (created)
                ++automatic;
            // The base is looked up where the paragraph's style was, which need not be the sheet the
            // automatic styles live in.
            wxRichTextAttr styled = merged;
            styled.Apply(automaticStyle->GetStyle());
            styled.SetParagraphStyleName(automaticStyle->GetName());
            paragraph->SetAttributes(styled);
        }
    }
    return true;
}
