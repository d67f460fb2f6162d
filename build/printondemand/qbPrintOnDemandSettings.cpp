#include "build/printondemand/qbPrintOnDemandSettings.h"

#include "build/BookSections.h"
#include "documents/fields/qbRichTextFieldTemplates.h"
#include "documents/qbRichTextScrap.h"
#include "framework/tsDocumentLoadGuard.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbProject.h"

namespace {

const int kTenthsSet = wxTEXT_ATTR_VALUE_VALID | wxTEXT_ATTR_UNITS_TENTHS_MM;

qbRichTextScrap* SectionDocument(qbProject& project, long id)
{
    auto* section = wxDynamicCast(project.FindDocumentById(static_cast<int>(id)), qbRichTextScrap);
    return section && section->GetSectionProperties() ? section : nullptr;
}

} // namespace

void SetHeaderFooterContent(wxRichTextBuffer& content, const wxRichTextAttr& boxAttributes, bool pageNumber)
{
    content.DeleteChildren();
    content.SetAttributes(boxAttributes);
    auto* paragraph = new wxRichTextParagraph(&content);
    wxRichTextAttr attributes;
    attributes.SetParagraphStyleName(pageNumber ? "Footers" : "Headers");
    attributes.SetAlignment(wxTEXT_ALIGNMENT_CENTRE);
    paragraph->SetAttributes(attributes);
    content.AppendChild(paragraph);
    if (pageNumber)
        AppendFieldOfKind(paragraph, "page-number");
    else
        AppendFieldOfKind(paragraph, "chapter", {{"Field-Display type", "name"}, {"Field-Outline level", "1"}});
    content.UpdateRanges();
}

void qbPrintOnDemandSettings::SetDefaults()
{
    m_pageSize = qbPageSizeSettings();
    m_pageSize.m_paperName = "A4 sheet, 210 x 297 mm";
    for (wxTextAttrDimension* dimension : {&m_pageSize.m_width, &m_pageSize.m_height, &m_pageSize.m_leftMargin,
                                           &m_pageSize.m_topMargin, &m_pageSize.m_rightMargin,
                                           &m_pageSize.m_bottomMargin})
        dimension->SetValue(0, kTenthsSet);
    m_currentLayouts.clear();
    m_initialLayouts.clear();
    m_sectionIds.clear();
    m_sectionTitles.Clear();
    m_configurationName.clear();
    m_includeCover = false;
    m_generateURLs = true;
    m_useWord = true;
    m_pageStyles.clear();
    m_importedPageStyles.clear();
    m_useExistingStyles = true;
    m_useImportedStyles = false;
}

bool qbPrintOnDemandSettings::LoadFromProject(qbProject& project)
{
    m_pageStyles = project.GetProjectData().m_pageStyles;
    tsDocumentList documents;
    std::vector<int> depths;
    GetContentDocuments(project, documents, depths);
    m_currentLayouts.clear();
    m_initialLayouts.clear();
    m_sectionIds.clear();
    m_sectionTitles.Clear();
    int withStyles = 0;
    for (tsDocument* document : documents) {
        auto* section = wxDynamicCast(document, qbRichTextScrap);
        if (!section)
            continue;
        tsDocumentLoadGuard loaded(section);
        qbSectionProperties* properties = section->GetSectionProperties();
        if (!properties)
            continue;
        m_sectionIds.push_back(section->GetId());
        m_currentLayouts.push_back(properties->m_pageLayout);
        m_initialLayouts.push_back(properties->m_pageLayout);
        m_sectionTitles.Add(section->GetTitle());
        if (properties->m_pageLayout.m_enabled)
            ++withStyles;
    }
    m_useExistingStyles = withStyles > 0;
    return true;
}

wxString qbPrintOnDemandSettings::CollectOdtConfigurations(qbProject& project, wxArrayString& names) const
{
    names.Clear();
    const qbBuildConfigurations& configurations = project.GetProjectData().m_configurations;
    for (int i = 0; i < configurations.GetCount(); ++i)
        if (configurations.GetItem(i)->GetGenerateODT())
            names.Add(configurations.GetItem(i)->GetName());
    const qbBuildConfiguration* current = project.GetCurrentConfiguration();
    if (current && names.Index(current->GetName()) != wxNOT_FOUND)
        return current->GetName();
    return names.IsEmpty() ? wxString() : names[0];
}

bool qbPrintOnDemandSettings::ApplyPageStyles(qbProject& project) const
{
    project.GetProjectData().m_pageStyles = m_pageStyles;
    return true;
}

bool qbPrintOnDemandSettings::ApplySectionLayouts(qbProject& project)
{
    for (size_t i = 0; i < m_currentLayouts.size() && i < m_sectionIds.size(); ++i) {
        if (m_currentLayouts[i] == m_initialLayouts[i])
            continue;
        qbRichTextScrap* section = SectionDocument(project, m_sectionIds[i]);
        if (!section)
            continue;
        tsDocumentLoadGuard loaded(section);
        qbSectionProperties properties(*section->GetSectionProperties());
        properties.m_pageLayout = m_currentLayouts[i];
        ApplySectionProperties(section, properties);
        m_initialLayouts[i] = m_currentLayouts[i];
    }
    return true;
}

bool qbPrintOnDemandSettings::PageStylesDiffer(const qbProject& project) const
{
    return m_pageStyles != project.GetProjectData().m_pageStyles;
}

bool qbPrintOnDemandSettings::SectionLayoutsChanged() const
{
    return m_currentLayouts != m_initialLayouts;
}

bool qbPrintOnDemandSettings::ApplyToConfiguration(qbProject& project) const
{
    qbBuildConfiguration* configuration = project.GetProjectData().m_configurations.FindConfiguration(m_configurationName);
    if (!configuration)
        return false;
    const bool cover = configuration->GetGenerateCoverPage() && configuration->GetString("Cover design") != "(none)";
    const bool word = configuration->GetBool("Add blank paragraphs for Word");
    const bool urls = configuration->GetBool("Generate URLs");
    bool changed = m_pageSize.WriteToConfiguration(*configuration);
    if (cover != m_includeCover) {
        configuration->SetBool("Generate cover page", m_includeCover);
        changed = true;
    }
    if (word != m_useWord) {
        configuration->SetBool("Add blank paragraphs for Word", m_useWord);
        changed = true;
    }
    if (urls != m_generateURLs) {
        configuration->SetBool("Generate URLs", m_generateURLs);
        changed = true;
    }
    if (!configuration->GetBool("Use page styles")) {
        configuration->SetBool("Use page styles", true);
        changed = true;
    }
    return changed;
}

void qbPrintOnDemandSettings::AddDefaultPageStyles(bool deleteExisting)
{
    if (deleteExisting)
        m_pageStyles.clear();
    const struct
    {
        const char* name;
        int layoutMode;
        int numbering;
        bool header;
        bool footer;
        const char* next;
    } defaults[] = {
        {"Title Page", 1, wxTEXT_ATTR_BULLET_STYLE_ARABIC, false, false, ""},
        {"Front Matter", 1, wxTEXT_ATTR_BULLET_STYLE_ARABIC, false, false, ""},
        {"Back Matter", 1, wxTEXT_ATTR_BULLET_STYLE_ARABIC, false, false, ""},
        {"Table of Contents", 1, wxTEXT_ATTR_BULLET_STYLE_ROMAN_LOWER, false, true, ""},
        {"Chapter First Page", 2, wxTEXT_ATTR_BULLET_STYLE_ARABIC, false, true, "Chapter"},
        {"Chapter", 1, wxTEXT_ATTR_BULLET_STYLE_ARABIC, true, true, ""},
    };
    for (const auto& entry : defaults) {
        if (m_pageStyles.Find(entry.name))
            continue;
        wxRichTextMasterPageStyle style;
        style.m_name = entry.name;
        style.m_pageLayout.m_name = entry.name;
        style.m_pageLayout.m_layoutMode = entry.layoutMode;
        style.m_pageLayout.m_numberingStyle = entry.numbering;
        style.m_nextStyleName = entry.next;
        style.m_pageLayout.m_header.m_enabled = entry.header;
        style.m_pageLayout.m_footer.m_enabled = entry.footer;
        if (entry.header)
            SetHeaderFooterContent(style.m_header, style.m_pageLayout.m_header.m_attributes, false);
        if (entry.footer)
            SetHeaderFooterContent(style.m_footer, style.m_pageLayout.m_footer.m_attributes, true);
        m_pageStyles.Add(style);
    }
}

void qbPrintOnDemandSettings::GuessSectionPageStyles(qbProject& project)
{
    for (qbSectionPageLayout& layout : m_currentLayouts)
        layout.Init();
    if (m_currentLayouts.empty())
        return;
    const auto assign = [&](size_t index, const wxString& name, bool restart, bool repeat) {
        if (index >= m_currentLayouts.size() || !m_pageStyles.Find(name))
            return;
        qbSectionPageLayout& layout = m_currentLayouts[index];
        layout.m_enabled = true;
        layout.m_pageStyleName = name;
        layout.m_usePageStartNumber = restart;
        layout.m_pageStartNumber = 1;
        layout.m_repeatPageStyle = repeat;
    };
    // A book of one section is all chapter; a longer one opens with its title page.
    size_t firstChapter = 0;
    if (m_currentLayouts.size() > 1) {
        assign(0, "Title Page", false, false);
        firstChapter = 1;
    }
    const long firstNumbered = project.GetProjectData().m_pageLayoutSettings.m_numberingStartId;
    for (size_t i = 0; i < m_sectionIds.size(); ++i) {
        if (m_sectionIds[i] == firstNumbered)
            firstChapter = i;
        if (m_sectionTitles[i] == "Table of Contents")
            assign(i, "Table of Contents", true, false);
    }
    assign(firstChapter, "Chapter First Page", true, true);
}
