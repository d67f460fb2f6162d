// Two steps after the body is read. Word numbers headings through a list attached to their styles:
// the headings leave the list and the outline style numbers them, as the book's updates go on
// doing. And the document's defaults (Word's docDefaults) go where the caller wants them: into the
// sheet's default attributes, or into the styles, which then all get a face and a size.

#include "formats/HeadingNumbering.h"
#include "formats/wxRichTextDOCXHandler.h"
#include "richtextutils/StyleSheetUtils.h"
#include "richtextutils/wxRichTextBinaryStorage.h"
#include "richtextutils/wxRichTextOutlineStyle.h"

#include <wx/richtext/richtextstyles.h>

#include <map>
#include <vector>

void wxRichTextDOCXHandler::ConvertHeadingNumbering()
{
    wxRichTextOutlineStyleList& outlines = m_extraStyles.GetOutlineStyles();
    if (!m_listedHeadings) {
        AddDefaultOutlineStyle(outlines);
        return;
    }
    // The document's own levels, counted from 1 as this reader gives them: a style of the same name
    // in the sheet the document joins may count otherwise.
    std::map<wxString, int> levels;
    for (const auto& [id, record] : m_styles)
        if (record.m_type == "paragraph" && record.m_outlineLevel >= 1)
            levels.emplace(record.m_name, record.m_outlineLevel);
    wxRichTextStyleSheet* sheet = m_buffer->GetStyleSheet();
    const auto levelOf = [&levels, sheet](const wxRichTextAttr& paragraph) {
        if (paragraph.HasOutlineLevel())
            return paragraph.GetOutlineLevel() - 1;
        wxString name = paragraph.GetParagraphStyleName();
        // Past an automatic style to the named one.
        wxRichTextParagraphStyleDefinition* style = sheet ? sheet->FindParagraphStyle(name) : nullptr;
        for (int guard = 0; style && name.Contains("+") && guard < 100; ++guard) {
            name = style->GetBaseStyle();
            style = sheet->FindParagraphStyle(name);
        }
        const auto found = levels.find(name);
        return found == levels.end() ? -1 : found->second - 1;
    };
    if (!::ConvertHeadingNumbering(sheet, *m_buffer, m_extraStyles, levelOf))
        return;
    AddDefaultOutlineStyle(outlines);
    std::vector<int> counters;
    ResetLevelCounters(counters);
    outlines.GetItem(0).NumberParagraphs(m_buffer, counters, true, nullptr);
}

void wxRichTextDOCXHandler::ApplyDocumentDefaults()
{
    wxRichTextStyleSheet* sheet = m_buffer->GetStyleSheet();
    if (m_keepDefaultsInStyleSheet) {
        if (!m_defaultAttributes.HasFontFaceName())
            m_defaultAttributes.SetFontFaceName(m_defaultFontName);
        if (!m_defaultAttributes.HasFontPointSize() && !m_defaultAttributes.HasFontPixelSize())
            m_defaultAttributes.SetFontPointSize(12);
        SetDefaultAttributesOnSheet(sheet, m_defaultAttributes);
        return;
    }
    // The styles without a base took the defaults as they were added.
    if (m_ensureEssentialAttributes && sheet)
        EnsureParagraphStyleFonts(
            sheet, m_defaultAttributes.HasFontFaceName() ? m_defaultAttributes.GetFontFaceName() : wxString(), 12);
}
