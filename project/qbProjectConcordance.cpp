// The project-wide concordance: every book section's text and the page styles' headers and footers
// scanned into one record of names and style uses.

#include "framework/tsDocumentLoadGuard.h"
#include "project/qbProject.h"
#include "richtextutils/PageStyleStream.h"
#include "richtextutils/tsRichTextDocument.h"
#include "richtextutils/wxRichTextConcordance.h"
#include "richtextutils/wxRichTextOutlineStyle.h"
#include "richtextutils/wxRichTextPageLayoutStyle.h"

#include <memory>
#include <vector>

bool qbProject::AddDocumentToConcordance(wxRichTextConcordance& concordance, tsDocument* document,
                                         const wxRichTextOutlineStyle* outline, std::vector<int>& counters,
                                         int flags)
{
    auto* text = wxDynamicCast(document, tsRichTextDocument);
    if (!text)
        return false;
    const int id = static_cast<int>(text->GetId());
    // Whatever is read only for the scan is put away again, so a long book is not kept whole.
    tsDocumentLoadGuard loaded(text);
    const int units = text->GetTextUnitCount();
    for (int unit = 0; unit < units; ++unit) {
        // An open editor holds the text as the writer sees it, changes not yet stored included.
        wxRichTextBuffer* editor = units == 1 ? text->GetEditorBuffer() : nullptr;
        wxRichTextBuffer stored;
        if (!editor && !text->GetTextUnit(stored, unit))
            continue;
        const size_t before = concordance.GetCount();
        concordance.AddBuffer(editor ? editor : &stored, id, unit, outline, counters, flags);
        concordance.AppendSectionOrder(id);
        // The copy goes at the end of this unit: its entries keep their names and places, not
        // the objects.
        if (!editor)
            for (size_t i = before; i < concordance.GetCount(); ++i)
                concordance.GetItem(i).m_object = nullptr;
        stored.SetStyleSheet(nullptr);
    }
    return true;
}

bool qbProject::BuildProjectConcordance(wxRichTextConcordance& concordance, wxRichTextStyleSheet* styleSheet,
                                        int flags)
{
    tsDocumentList sections;
    std::vector<int> depths;
    GetBookSections(sections, depths, false, 9999, false, false);

    concordance.Clear();
    wxRichTextOutlineStyleList& outlines = GetProjectData().m_outlineStyles;
    AddDefaultOutlineStyle(outlines);
    const wxRichTextOutlineStyle* outline = &outlines.GetItem(0);
    std::vector<int> counters;
    if (flags & wxRICHTEXT_CONCORDANCE_HEADINGS)
        ResetLevelCounters(counters);

    for (tsDocument* document : sections)
        AddDocumentToConcordance(concordance, document, outline, counters, flags);

    for (const std::unique_ptr<wxRichTextMasterPageStyle>& pageStyle : GetProjectData().m_pageStyles) {
        if (!pageStyle)
            continue;
        for (wxRichTextBuffer* part : {&pageStyle->m_header, &pageStyle->m_headerFirstPage, &pageStyle->m_headerLeftPage,
                                       &pageStyle->m_footer, &pageStyle->m_footerFirstPage, &pageStyle->m_footerLeftPage})
            concordance.AddBuffer(part, -1, -1, outline, counters, flags);
    }

    concordance.AddBaseStyles(styleSheet, flags);
    concordance.Reindex();
    return true;
}
