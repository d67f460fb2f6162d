// Fixed-layout books at the project level: whether the book is one, and the record a new page
// starts from.

#include "framework/tsDocumentTemplate.h"
#include "framework/tsProjectManager.h"
#include "framework/tsProjectStorage.h"
#include "project/qbFixedLayoutDocumentData.h"
#include "project/qbProject.h"

#include <wx/intl.h>

// The book counts as fixed-layout as soon as GetBookSections, called with its last argument true,
// lists one section. The depths are collected only because the call needs somewhere to put them.
bool qbProject::IsFixedLayoutProject()
{
    tsDocumentList pages;
    std::vector<int> depths;
    GetBookSections(pages, depths, true);
    return !pages.empty();
}

// Fills the record from the project's fixed-layout settings and works out the page's side from the
// number of sections so far.
bool qbProject::InitFixedLayoutPageData(qbFixedLayoutDocumentData& data)
{
    const qbFixedLayoutSettings& defaults = GetProjectData().m_fixedLayoutSettings;
    long value = 0;
    // The settings hold sizes as text; text that is no whole number, an empty one included, gives
    // 0.
    data.m_pageWidth = defaults.m_pageWidth.ToLong(&value) ? static_cast<int>(value) : 0;
    data.m_pageHeight = defaults.m_pageHeight.ToLong(&value) ? static_cast<int>(value) : 0;
    data.m_margin = defaults.m_pageMargin.ToLong(&value) ? static_cast<int>(value) : 0;
    // Without this option the record keeps whatever background it came with.
    if (defaults.m_useBackgroundImage)
        data.m_backgroundImage = defaults.m_backgroundImage;
    tsDocumentList sections;
    std::vector<int> depths;
    GetBookSections(sections, depths);
    // The new page is counted as the next after all existing sections. With 3 sections it is page
    // 4, even and so a right page; in an empty book it is page 1, a left page.
    const bool even = (sections.size() + 1) % 2 == 0;
    // A double-page spread covers both sides, so the parity plays no part there.
    switch (defaults.m_pageType) {
    case qbFixedLayoutSettings::LandscapeDoublePageSpread:
        data.m_pageType = qbFixedLayoutDocumentData::DoublePageSpread;
        break;
    case qbFixedLayoutSettings::LandscapeTwoPagesPerSpread:
        data.m_pageType =
            even ? qbFixedLayoutDocumentData::SpreadRightPage : qbFixedLayoutDocumentData::SpreadLeftPage;
        break;
    default:
        data.m_pageType =
            even ? qbFixedLayoutDocumentData::SingleRightPage : qbFixedLayoutDocumentData::SingleLeftPage;
        break;
    }
    return true;
}

// Returns null, with nothing added, when there is no manager, parent or page template, or when
// AddDocument gives back no page.
tsDocument* qbProject::AddFixedLayoutPage(tsDocument* parent, tsDocument* before)
{
    tsProjectManager* manager = tsProjectManager::Get();
    if (!manager || !parent)
        return nullptr;
    tsDocumentTemplate* pageTemplate =
        manager->FindDocumentTemplateByTypeName(wxT("fixed-layout-section-document"), this);
    if (!pageTemplate)
        return nullptr;
    const bool prompt = manager->ReadConfigBool("General/PromptForTitle", false);
    qbFixedLayoutDocumentData data;
    // The record has to be filled before AddDocument, which receives it as the new page's starting
    // data.
    InitFixedLayoutPageData(data);
    // Pages have no editor of their own yet: the new page is listed and selected, not opened, so
    // that no empty tab stands for it.
    const bool editable = pageTemplate->GetViewClass() != nullptr;
    const int flags = (prompt ? tsNEW_DOCUMENT_ASK_TITLE : 0) | (editable ? 0 : 0x10);
    tsDocument* page = manager->AddDocument(_("Untitled"), pageTemplate, parent, before,
                                            manager->GetActiveContainer(), &data, flags);
    if (!page)
        return nullptr;
    // An editable page may already have been given a view by AddDocument, so it is shown here only
    // if it has none.
    if (!editable)
        manager->SelectInNavigator(page);
    else if (!page->GetView())
        manager->ShowDocumentInMainFrame(page, true);
    SetChangeTime();
    return page;
}
