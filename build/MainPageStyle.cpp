/*
 * Builds the automatic master page style for an OpenDocument export and attaches it to the section
 * where page numbering begins. The start section is looked up first, because without one no style
 * is made. The results go into the export state: the styles themselves, the document whose
 * numbering restarts, and two parallel lists that pair documents with style names.
 */
#include "build/MainPageStyle.h"

#include "build/BookSections.h"
#include "documents/qbODTExportState.h"
#include "documents/qbRichTextScrap.h"
#include "project/ProjectBuildServices.h"
#include "project/qbPageSizeSettings.h"
#include "project/qbProject.h"

namespace {

const char* const kMainPageStyle = "Main Page Style";

// The rich-text document after the section of that guide type in the same folder; none.
tsDocument* DocumentAfter(qbProject& project, const wxString& guideType)
{
    // Looks only at the direct next sibling: if that is not a rich-text document, or the section
    // is last in its folder, the result is null and the search goes no further.
    qbRichTextScrap* section = FindSectionByGuideType(project, guideType, wxString());
    tsDocument* folder = section ? section->GetParent() : nullptr;
    if (!folder)
        return nullptr;
    const tsDocumentList& children = folder->GetChildren();
    for (size_t i = 0; i + 1 < children.size(); ++i)
        if (children[i] == section)
            return wxDynamicCast(children[i + 1], qbRichTextScrap);
    return nullptr;
}

// The two lists are matched by position, so an id and its name must be added together.
void AttachPageStyle(qbODTExportState& state, long documentId, const wxString& name)
{
    state.m_pageStyleDocumentIds.push_back(documentId);
    state.m_pageStyleNames.Add(name);
}

} // namespace

tsDocument* FindFirstNumberedDocument(qbProject& project)
{
    const qbPageLayoutSettings& settings = project.GetProjectData().m_pageLayoutSettings;
    tsDocument* first = nullptr;
    if (settings.m_numberingStartMode == 1) {
        // A start section chosen by id has no fallback: if the id is not found, the result is null
        // and the guide types are not tried.
        first = project.FindDocumentById(static_cast<int>(settings.m_numberingStartId));
    } else {
        first = FindSectionByGuideType(project, "text", wxString());
        if (!first)
            first = DocumentAfter(project, "toc");
        if (!first)
            // Title pages carry the guide type "title-page"; no section can be given a bare "title".
            first = DocumentAfter(project, "title-page");
        if (!first)
            if (tsDocument* content = FindContentFolder(project))
                if (!content->GetChildren().empty())
                    first = content->GetChildren().front();
    }
    // The first child of Content, or the document chosen by id, may be of another kind; the cast
    // turns that into null and passes null through.
    return wxDynamicCast(first, qbRichTextScrap);
}

bool CreateMainPageStyle(qbODTExportState& state, qbProject& project, const qbBuildConfiguration& configuration)
{
    const qbPageLayoutSettings& settings = project.GetProjectData().m_pageLayoutSettings;
    // In other layout modes the state is left untouched, and the result is still true.
    if (settings.m_layoutMode != 2)
        return true;
    tsDocument* first = FindFirstNumberedDocument(project);
    if (!first)
        return true;

    wxRichTextMasterPageStyle style;
    style.m_name = kMainPageStyle;
    ApplyConfigurationPageSetup(style, configuration);
    // Set for both outcomes below, with or without a separate opening style.
    state.m_restartNumberingId = first->GetId();
    if (settings.m_autoHeaderStyle != 0) {
        MakeHeaderFooterContent(&project, settings.m_autoHeaderStyle, true, style.m_header);
        style.m_pageLayout.m_header.m_enabled = true;
    }
    if (settings.m_autoFooterStyle != 0) {
        MakeHeaderFooterContent(&project, settings.m_autoFooterStyle, false, style.m_footer);
        style.m_pageLayout.m_footer.m_enabled = true;
    }
    state.m_masterPageStyles.push_back(style);

    // Without a running header the opening page would look like the others, so one style is
    // enough.
    if (settings.m_autoHeaderStyle == 0) {
        AttachPageStyle(state, first->GetId(), style.m_name);
        return true;
    }
    // A chapter's opening page carries no running header; the pages after it do.
    wxRichTextMasterPageStyle opening(style);
    // The copy keeps the page setup and the footer and loses only the header. Its next style must
    // name the main style exactly, so that the pages after the first pick the header up.
    opening.m_name = wxString(kMainPageStyle) + " First Page";
    opening.m_header.DeleteChildren();
    opening.m_pageLayout.m_header.m_enabled = false;
    opening.m_nextStyleName = kMainPageStyle;
    state.m_masterPageStyles.push_back(opening);
    AttachPageStyle(state, first->GetId(), opening.m_name);
    return true;
}
