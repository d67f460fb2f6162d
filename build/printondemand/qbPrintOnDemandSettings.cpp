/*
 * Keeps a working copy of page styles, section layouts and page size, which is changed here and
 * reaches the project through separate apply calls. LoadFromProject fills section lists that run
 * in parallel, so one index means the same section in each, and keeps the layouts twice so that
 * changed ones can be told from untouched ones. GuessSectionPageStyles hands out styles by name
 * from the list, so AddDefaultPageStyles or an import has to fill that list first. The free
 * functions fill a header or footer, read page styles out of word processor files and turn a
 * finished book into a PDF.
 */
#include "build/printondemand/qbPrintOnDemandSettings.h"

#include "build/BookSections.h"
#include "documents/fields/qbRichTextFieldTemplates.h"
#include "foundation/OutsidePrograms.h"
#include "formats/wxRichTextDOCXHandler.h"
#include "formats/wxRichTextODTImport.h"
#include "richtextutils/wxRichTextExtraStyles.h"
#include "documents/qbRichTextScrap.h"
#include "framework/tsDocumentLoadGuard.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbProject.h"

#include <wx/filename.h>
#include <wx/wfstream.h>

namespace {

// Marks a dimension as set and as measured in tenths of a millimetre, so 210 mm is held as 2100.
const int kTenthsSet = wxTEXT_ATTR_VALUE_VALID | wxTEXT_ATTR_UNITS_TENTHS_MM;

// Looks the id up afresh each time. An id with no document, a document of another class or one
// without section properties gives null, which the caller skips.
qbRichTextScrap* SectionDocument(qbProject& project, long id)
{
    auto* section = wxDynamicCast(project.FindDocumentById(static_cast<int>(id)), qbRichTextScrap);
    return section && section->GetSectionProperties() ? section : nullptr;
}

} // namespace

// The box attributes go on the buffer itself, the style name and the centring on the paragraph
// inside it.
void SetHeaderFooterContent(wxRichTextBuffer& content, const wxRichTextAttr& boxAttributes, bool pageNumber)
{
    // Old content goes first, so a second call replaces the paragraph instead of adding another.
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
    // The paragraph and its field were put in directly, so the text positions have to be worked
    // out again.
    content.UpdateRanges();
}

// Called by the constructor; the bool members have no initialisers in the class and get their
// first values here.
void qbPrintOnDemandSettings::SetDefaults()
{
    m_pageSize = qbPageSizeSettings();
    m_pageSize.m_paperName = "A4 sheet, 210 x 297 mm";
    // Zero counts as a set value here, not as a missing one. The page size page still refuses a
    // width or height of 0, so real ones must be loaded or typed before the user gets past it.
    for (wxTextAttrDimension* dimension : {&m_pageSize.m_width, &m_pageSize.m_height, &m_pageSize.m_leftMargin,
                                           &m_pageSize.m_topMargin, &m_pageSize.m_rightMargin,
                                           &m_pageSize.m_bottomMargin})
        dimension->SetValue(0, kTenthsSet);
    m_currentLayouts.clear();
    m_initialLayouts.clear();
    m_sectionIds.clear();
    m_sectionTitles.Clear();
    m_configurationName.clear();
    m_configurationNames.Clear();
    m_includeCover = false;
    m_generateURLs = true;
    m_useWord = true;
    m_pageStyles.clear();
    m_importedPageStyles.clear();
    m_useExistingStyles = true;
    m_useImportedStyles = false;
}

// Starts the section lists again from empty. A content document that is no section, or has no
// section properties, gets no entry, so an index here is not a position among all the documents.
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
        // Built before the properties are asked for and kept to the end of this turn of the loop,
        // so all reading below happens under it.
        tsDocumentLoadGuard loaded(section);
        qbSectionProperties* properties = section->GetSectionProperties();
        if (!properties)
            continue;
        m_sectionIds.push_back(section->GetId());
        m_currentLayouts.push_back(properties->m_pageLayout);
        // Pages edit the current layout; this second copy is what ApplySectionLayouts and
        // SectionLayoutsChanged compare it with.
        m_initialLayouts.push_back(properties->m_pageLayout);
        m_sectionTitles.Add(section->GetTitle());
        if (properties->m_pageLayout.m_enabled)
            ++withStyles;
    }
    // One section with an enabled layout is enough to propose keeping the existing styles.
    m_useExistingStyles = withStyles > 0;
    return true;
}

// The current configuration is looked up among the collected names, so one that makes no
// OpenDocument is passed over. With Web (no OpenDocument), Draft and Print, and Web current, the
// answer is Draft.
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

// Replaces the project's whole list, so a style deleted in the wizard goes from the project too.
// Marking the project as modified is left to the caller.
bool qbPrintOnDemandSettings::ApplyPageStyles(qbProject& project) const
{
    project.GetProjectData().m_pageStyles = m_pageStyles;
    return true;
}

// Writes just the sections whose layout differs from the initial one, then takes the new layout as
// the initial one, so a second call without edits does nothing. A section that cannot be found is
// skipped and goes on counting as changed.
bool qbPrintOnDemandSettings::ApplySectionLayouts(qbProject& project)
{
    for (size_t i = 0; i < m_currentLayouts.size() && i < m_sectionIds.size(); ++i) {
        if (m_currentLayouts[i] == m_initialLayouts[i])
            continue;
        qbRichTextScrap* section = SectionDocument(project, m_sectionIds[i]);
        if (!section)
            continue;
        tsDocumentLoadGuard loaded(section);
        // A copy with the layout alone replaced, so the section's other properties are handed on
        // as they were.
        qbSectionProperties properties(*section->GetSectionProperties());
        properties.m_pageLayout = m_currentLayouts[i];
        ApplySectionProperties(section, properties);
        m_initialLayouts[i] = m_currentLayouts[i];
    }
    return true;
}

// Ask before ApplyPageStyles, which makes the two lists the same.
bool qbPrintOnDemandSettings::PageStylesDiffer(const qbProject& project) const
{
    return m_pageStyles != project.GetProjectData().m_pageStyles;
}

bool qbPrintOnDemandSettings::SectionLayoutsChanged() const
{
    return m_currentLayouts != m_initialLayouts;
}

// Compares each option before setting it, so that the answer tells whether the project needs
// marking as modified. An unknown configuration name changes nothing and gives false.
bool qbPrintOnDemandSettings::ApplyToConfiguration(qbProject& project) const
{
    qbBuildConfiguration* configuration = project.GetProjectData().m_configurations.FindConfiguration(m_configurationName);
    if (!configuration)
        return false;
    // A cover counts when the option is on and a design is chosen. An option that is on with the
    // design "(none)" is therefore left alone while the wizard wants no cover.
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
    // Switched on whatever the wizard's options say; nothing here switches it off.
    if (!configuration->GetBool("Use page styles")) {
        configuration->SetBool("Use page styles", true);
        changed = true;
    }
    return changed;
}

// Goes through a fixed table and skips names already in the list, so a "Chapter" the user has
// edited survives and a second call adds nothing.
void qbPrintOnDemandSettings::AddDefaultPageStyles(bool deleteExisting)
{
    if (deleteExisting)
        m_pageStyles.clear();
    // "Chapter First Page" names "Chapter" as the style to follow it: a chapter opens with a
    // footer alone, and its later pages have a header as well.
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
        // Style and layout carry the same name; ReadTemplatePageStyles keeps to this too.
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

// The index fits each of the section lists. If an id came twice, the first would be found.
int qbPrintOnDemandSettings::FindSection(long id) const
{
    for (size_t i = 0; i < m_sectionIds.size(); ++i)
        if (m_sectionIds[i] == id)
            return static_cast<int>(i);
    return -1;
}

// Clears the working layouts of all sections, then gives a style to at most three of them. With
// Title, Contents, One and Two, where One is found as the first chapter, the first three get a
// style and Two stays disabled, covered by the repeat set on One.
void qbPrintOnDemandSettings::GuessSectionPageStyles(qbProject& project)
{
    for (qbSectionPageLayout& layout : m_currentLayouts)
        layout.Init();
    // An index out of range is ignored, which takes care of the -1 from FindSection, and so is a
    // style the list lacks. When two calls hit the same section, the later one wins.
    const auto assign = [&](int index, const wxString& name, bool restart, bool repeat) {
        if (index < 0 || index >= static_cast<int>(m_currentLayouts.size()) || !m_pageStyles.Find(name))
            return;
        qbSectionPageLayout& layout = m_currentLayouts[static_cast<size_t>(index)];
        layout.m_enabled = true;
        layout.m_pageStyleName = name;
        layout.m_usePageStartNumber = restart;
        layout.m_pageStartNumber = 1;
        layout.m_repeatPageStyle = repeat;
    };
    assign(0, "Title Page", false, false);
    if (const qbRichTextScrap* contents = FindTableOfContentsDocument(project, nullptr, true))
        assign(FindSection(contents->GetId()), "Table of Contents", true, false);

    // The first chapter: where the writer starts numbering, else the main text, else what follows
    // the contents or the title page in its folder.
    long firstChapter = project.GetProjectData().m_pageLayoutSettings.m_numberingStartId;
    if (firstChapter == -1) {
        // Looks at the next sibling alone: a contents page that comes last in its folder, or is
        // followed by another kind of document, gives -1 and the search moves on.
        const auto following = [&](const char* guideType) -> long {
            const qbRichTextScrap* section = FindSectionByGuideType(project, guideType, wxString());
            const tsDocument* next = section ? section->GetNextSibling() : nullptr;
            return wxDynamicCast(next, qbRichTextScrap) ? next->GetId() : -1;
        };
        if (const qbRichTextScrap* text = FindSectionByGuideType(project, "text", wxString()))
            firstChapter = text->GetId();
        else if ((firstChapter = following("toc")) == -1)
            firstChapter = following("title");
    }
    if (firstChapter != -1)
        assign(FindSection(firstChapter), "Chapter First Page", true, true);
}

// Chooses the import handler by the extension in lower case, so BOOK.DOCX works as well. The list
// is emptied at the start and filled after a successful load, so a failure leaves it empty.
bool ReadTemplatePageStyles(const wxString& path, wxRichTextMasterPageStyleList& styles, wxString& messages)
{
    styles.clear();
    wxFFileInputStream stream(path);
    if (!stream.IsOk()) {
        messages = wxString::Format(_("Sorry, %s could not be opened."), path);
        return false;
    }
    const wxString extension = wxFileName(path).GetExt().Lower();
    // Only the pages matter: the text is read into a scratch buffer and dropped.
    wxRichTextBuffer scratch;
    // The part both formats share. The caller gets the extra styles before LoadFile runs, so this
    // relies on a reference into the handler that shows what the load put there.
    const auto take = [&](wxRichTextFileHandler& handler, const wxRichTextExtraStyles& pages) {
        const bool read = handler.LoadFile(&scratch, stream);
        if (!read) {
            messages = wxString::Format(_("Sorry, %s could not be imported."), wxFileName(path).GetFullName());
            return false;
        }
        for (size_t i = 0; i < pages.GetMasterPageStyleCount(); ++i) {
            wxRichTextMasterPageStyle style(*pages.GetMasterPageStyle(i));
            // Page styles point to their layouts by name. Each style gets its own copy, even when
            // two share a layout, and the copy brings the layout's name along, so the name is set
            // after it.
            if (const wxRichTextPageLayoutStyle* layout = pages.FindPageLayoutStyle(style.m_pageLayoutName))
                style.m_pageLayout = *layout;
            style.m_pageLayout.m_name = style.m_name;
            styles.Add(style);
        }
        return true;
    };
    if (extension == "docx") {
        wxRichTextDOCXHandler handler;
        handler.SetImportImages(false);
        return take(handler, handler.GetExtraStyles());
    }
    if (extension == "odt") {
        wxRichTextODTImportHandler handler;
        return take(handler, handler.GetExtraStyles());
    }
    messages = _("Please select a DOCX, ODT or QUOBEPAGESTYLES file.");
    return false;
}

// Counts as done when soffice ends with status 0 and the PDF is there; a zero status without the
// file is a failure.
bool ConvertBookToPDF(const wxString& odtPath, wxString& pdfPath, wxString& message)
{
    const wxString soffice = FindProgramInPath("soffice");
    if (soffice.empty()) {
        message = _("To make a PDF of the book, install LibreOffice (the program soffice, Debian package "
                    "libreoffice-writer-nogui) and compile again, or open the OpenDocument file in a word "
                    "processor and export it as PDF.");
        return false;
    }
    const wxFileName odt(odtPath);
    // Follows soffice's own naming, the source's name with the new extension in the output folder:
    // /books/Novel.odt gives /books/Novel.pdf.
    pdfPath = wxFileName(odt.GetPath(), odt.GetName(), "pdf").GetFullPath();
    // A PDF left from an earlier run must not pass for this one's.
    if (wxFileExists(pdfPath))
        wxRemoveFile(pdfPath);
    wxArrayString arguments;
    for (const wxString& argument :
         {soffice, wxString("--headless"), wxString("--norestore"), wxString("--convert-to"), wxString("pdf"),
          wxString("--outdir"), odt.GetPath(), odtPath})
        arguments.Add(argument);
    wxArrayString output, errors;
    const int status = RunArgumentsCaptured(arguments, output, errors);
    if (status != 0 || !wxFileExists(pdfPath)) {
        message = wxString::Format(_("Sorry, LibreOffice could not make a PDF of %s."), odtPath);
        return false;
    }
    return true;
}
