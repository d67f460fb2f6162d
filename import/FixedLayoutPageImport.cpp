/*
 * Turns single pages of a fixed-layout e-book into page documents of a project, and gives a book
 * without sections its first numbered pages. Both imports check or read the source before MakePage
 * creates the document, then BuildFixedLayoutPage fills it, and it is saved and unloaded. The
 * project's fixed-layout settings are shared state: BuildFixedLayoutPage falls back on the page
 * size kept there and may also overwrite it, so a page without a size of its own takes the one
 * left by pages imported before it.
 */
#include "import/FixedLayoutPageImport.h"

#include "build/ebEpubGenerator.h"
#include "documents/qbFixedLayoutDocument.h"
#include "foundation/PictureHeaders.h"
#include "foundation/wxImageBlock.h"
#include "framework/tsDocumentTemplate.h"
#include "framework/tsProjectManager.h"
#include "import/DocumentImport.h"
#include "project/qbFixedLayoutDocumentData.h"
#include "project/qbProject.h"
#include "project/qbQuobeProjectData.h"

#include <wx/file.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/richtext/richtextstyles.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

namespace {

// The order matters: a list naming both a left and a right page is a left page.
int SpreadKindOf(const wxString& properties, int current)
{
    const bool noSpread = properties.Contains("rendition:spread-none");
    // Contains looks for substrings, so a prefixed entry such as "rendition:page-spread-left"
    // matches as well.
    if (properties.Contains("page-spread-left") || properties.Contains("facing-page-left"))
        return noSpread ? qbFixedLayoutDocumentData::SpreadLeftPage : qbFixedLayoutDocumentData::SingleLeftPage;
    if (properties.Contains("page-spread-right") || properties.Contains("facing-page-right"))
        return noSpread ? qbFixedLayoutDocumentData::SpreadRightPage : qbFixedLayoutDocumentData::SingleRightPage;
    if (properties.Contains("page-spread-center"))
        return qbFixedLayoutDocumentData::DoublePageSpread;
    if (properties.Contains("page-blank"))
        return qbFixedLayoutDocumentData::BlankPage;
    // Properties that say nothing about the spread leave the page with the type it already had.
    return current;
}

// The leading decimal number after the first "=" that follows the key; 0 without one.
int ViewportNumber(const wxString& content, const wxString& key)
{
    const int at = content.Find(key);
    if (at == wxNOT_FOUND)
        return 0;
    const wxString rest = content.Mid(size_t(at) + key.length());
    const int equals = rest.Find('=');
    if (equals == wxNOT_FOUND)
        return 0;
    const wxString value = rest.Mid(size_t(equals) + 1).Trim(false);
    long number = 0;
    size_t digits = 0;
    // For "width=1200, height=1600" and the key "width" this reads 1200 and stops at the comma.
    // "device-width" has no leading digit and gives 0, which the caller takes as no size given.
    // The test against kLongestPictureSide ends the loop once the number has reached that bound,
    // so a long run of digits cannot grow it without end; the last digit taken may still carry it
    // past the bound.
    while (digits < value.length() && value[digits] >= '0' && value[digits] <= '9' && number < kLongestPictureSide)
        number = number * 10 + (value[digits++] - '0');
    return static_cast<int>(number);
}

// A page side from the settings, which hold it as text. ToLong accepts only a text that is a
// number as a whole, so "800" gives 800, while "800px", an empty text and a negative number give
// 0, meaning no usable size.
int ProjectPageSide(const wxString& value)
{
    long number = 0;
    return value.ToLong(&number) && number > 0 ? static_cast<int>(number) : 0;
}

// Null when there is a manager but no page template, when there is neither manager nor parent, or
// when the document added is not a fixed-layout page. Callers must test for it before filling the
// page.
qbFixedLayoutDocument* MakePage(qbProject& project, const wxString& title, tsDocument* parent,
                                qbFixedLayoutDocumentData& data)
{
    tsProjectManager* manager = tsProjectManager::Get();
    tsDocumentTemplate* pageTemplate =
        manager ? manager->FindDocumentTemplateByTypeName(wxT("fixed-layout-section-document"), &project) : nullptr;
    if (pageTemplate) {
        // 18: not shown, and made for an import.
        return wxDynamicCast(manager->AddDocument(title, pageTemplate, parent, nullptr, manager->GetActiveContainer(),
                                                  &data, 18),
                             qbFixedLayoutDocument);
    }
    if (manager || !parent)
        return nullptr;
    // No program around it (a batch tool or a test): the page is placed directly.
    auto* page = new qbFixedLayoutDocument(title);
    page->SetProject(&project);
    page->SetId(project.TakeNextId());
    parent->AddChild(page, nullptr);
    page->InitialiseNew(0, &data);
    return page;
}

// Depth first, so the pictures come in the order of the flow, including those nested in boxes or
// tables. The pointers still belong to the buffer and hold only as long as its content is left
// alone.
void CollectImages(wxRichTextCompositeObject& box, std::vector<wxRichTextImage*>& images)
{
    for (wxRichTextObject* child : box.GetChildren()) {
        if (auto* image = wxDynamicCast(child, wxRichTextImage))
            images.push_back(image);
        else if (auto* composite = wxDynamicCast(child, wxRichTextCompositeObject))
            CollectImages(*composite, images);
    }
}

// Hands over the picture's stored bytes and type; the decoded picture serves only to check them
// and to give the size. On false no background has been set from a picture that is empty or cannot
// be decoded.
bool TakeImageAsBackground(qbFixedLayoutDocument& page, wxRichTextImage& image)
{
    const wxRichTextImageBlock& source = image.GetImageBlock();
    if (!source.IsOk() || source.GetDataSize() == 0)
        return false;
    wxImageBlock block;
    block.SetData(source.GetData(), source.GetDataSize());
    block.SetImageType(static_cast<int>(source.GetImageType()));
    wxImage picture;
    if (!DecodeMeasuredBlock(block, picture))
        return false;
    return page.SetBackgroundImageBlock(block, picture.GetSize());
}

// The head's viewport, from the first bytes of the page only: a head lies within them.
wxString ReadViewportContent(const wxString& path)
{
    wxFile file;
    // The existence test comes first because wxFile::Open logs an error of its own for a missing
    // file.
    if (!wxFileName::FileExists(path) || !file.Open(path))
        return wxString();
    std::string head(64 * 1024, '\0');
    const ssize_t read = file.Read(head.data(), head.size());
    // A failed read returns a negative count, which must not reach resize as a huge unsigned size;
    // it leaves an empty head and so no viewport.
    head.resize(read > 0 ? size_t(read) : 0);
    static const std::regex meta("<meta\\s[^>]*name\\s*=\\s*[\"']viewport[\"'][^>]*>", std::regex::icase);
    static const std::regex content("content\\s*=\\s*[\"']([^\"']*)[\"']", std::regex::icase);
    std::smatch found;
    if (!std::regex_search(head, found, meta))
        return wxString();
    // The content attribute is searched for inside the matched element only, so it may stand
    // before or after the name and cannot come from another meta element. <meta name="viewport"
    // content="width=1200, height=1600"> gives "width=1200, height=1600".
    const std::string element = found[0];
    std::smatch value;
    return std::regex_search(element, value, content) ? wxString::FromUTF8(value[1].str()) : wxString();
}

bool IsImagePage(const ebHtmlFile& file)
{
    return file.IsImage() && file.m_fixedLayoutPage;
}

} // namespace

bool BuildFixedLayoutPage(qbProject& project, wxRichTextBuffer& buffer, const ebHtmlFile& file, const wxString& path,
                          qbFixedLayoutDocument& page, qbQuobeProjectData& /*importData*/,
                          const wxString& viewportContent)
{
    qbFixedLayoutSettings& settings = project.GetProjectData().m_fixedLayoutSettings;
    // A book gives a page's spread on its reading-order entry; the manifest's properties are the
    // older place.
    page.SetPageType(SpreadKindOf(file.m_spineProperties.empty() ? file.m_properties : file.m_spineProperties,
                                  page.GetPageType()));

    if (IsImagePage(file)) {
        wxImageBlock block;
        wxImage picture;
        // The refusal test runs before the file is loaded into a block. If any step of this chain
        // fails, the page keeps the size it had and the project's settings stay untouched.
        if (PictureFileRefusal(path, GetImageTypeFromExtension(path)).empty() &&
            block.MakeImageBlock(path, GetImageTypeFromExtension(path), picture, false) && block.Load(picture) &&
            page.SetBackgroundImageBlock(block, picture.GetSize())) {
            page.SetPageSize(picture.GetSize());
            // Each image page that loads sets the project's page size anew, so the last one
            // imported decides it.
            settings.m_pageWidth = wxString::Format("%d", picture.GetWidth());
            settings.m_pageHeight = wxString::Format("%d", picture.GetHeight());
        }
        return true;
    }

    int width = ViewportNumber(viewportContent, "width");
    int height = ViewportNumber(viewportContent, "height");
    const bool fromViewport = !viewportContent.empty();
    // Each side falls back separately. With project settings of 1024 by 768, the viewport
    // "width=device-width, height=600" gives a page of 1024 by 600; without a usable project
    // setting the missing width would be 200.
    if (width == 0)
        width = ProjectPageSide(settings.m_pageWidth) > 0 ? ProjectPageSide(settings.m_pageWidth) : 200;
    if (height == 0)
        height = ProjectPageSide(settings.m_pageHeight) > 0 ? ProjectPageSide(settings.m_pageHeight) : 200;
    page.SetPageSize(wxSize(width, height));
    // Only a page that brought a viewport may change the project's size, and then both sides are
    // written, including one that was itself a fallback.
    if (fromViewport) {
        settings.m_pageWidth = wxString::Format("%d", width);
        settings.m_pageHeight = wxString::Format("%d", height);
    }

    std::vector<wxRichTextImage*> images;
    CollectImages(buffer, images);
    wxString text = buffer.GetText();
    // Trimming makes a page of one picture among blank lines count as having no text, so that its
    // picture can become the background.
    text.Trim(true).Trim(false);
    // Several pictures without text would each become a picture shape, which pages do not have
    // yet: they stay in a text box covering the page, in their places in the flow, so that none is
    // lost.
    if (!text.empty() || images.size() > 1) {
        // The text keeps its pictures in their places in the flow.
        qbFixedLayoutRichTextShape* shape = page.AddTextShape("Text", wxRect(0, 0, width, height));
        shape->m_buffer.Copy(buffer);
        // Copy also takes over the style sheet pointer, which the buffer does not own. Clearing it
        // keeps the shape from pointing at a sheet that may be gone before the page is.
        shape->m_buffer.SetStyleSheet(nullptr);
        shape->m_buffer.UpdateRanges();
    } else if (images.size() == 1) {
        TakeImageAsBackground(page, *images[0]);
    }
    return true;
}

// The file must satisfy IsImagePage. Otherwise BuildFixedLayoutPage takes its other branch with
// the empty buffer passed here, and the page gets no picture.
tsDocument* ImportFixedLayoutImagePage(qbProject& project, const ebHtmlFile& file, const wxString& path,
                                       tsDocument* parent, qbQuobeProjectData& importData)
{
    // The picture is measured and decoded before any page is made, so that a refused one leaves
    // nothing behind.
    const int type = GetImageTypeFromExtension(path);
    const wxString refusal = PictureFileRefusal(path, type);
    if (!refusal.empty()) {
        wxLogWarning("%s", refusal);
        return nullptr;
    }
    // The inner block ends the life of wxLogNull before the warning below; while it lives, that
    // warning would be swallowed too.
    bool decoded = false;
    {
        // The toolkit's own complaint would be a second message for the same file.
        wxLogNull quiet;
        wxImage picture;
        decoded = picture.LoadFile(path, static_cast<wxBitmapType>(type)) && picture.IsOk();
    }
    if (!decoded) {
        wxLogWarning("%s", UnreadablePictureMessage(path));
        return nullptr;
    }
    qbFixedLayoutDocumentData data;
    project.InitFixedLayoutPageData(data);
    const wxString title = file.m_title.empty() ? wxFileName(path).GetName() : file.m_title;
    qbFixedLayoutDocument* page = MakePage(project, title, parent, data);
    if (!page)
        return nullptr;
    page->SetLoaded(true);
    wxRichTextBuffer empty;
    BuildFixedLayoutPage(project, empty, file, path, *page, importData);
    // The page is saved while its content is still in memory and only then unloaded, so the caller
    // receives a page whose content is no longer held.
    page->SetModified(true);
    page->SaveQuietly();
    page->UnloadContent();
    return page;
}

tsDocument* ImportFixedLayoutHtmlPage(qbProject& project, const ebHtmlFile& file, const wxString& path,
                                      tsDocument* parent, qbQuobeProjectData& importData, wxString& messages)
{
    wxRichTextBuffer buffer;
    wxRichTextStyleSheet sheet;
    buffer.SetStyleSheet(&sheet);
    std::vector<wxRichTextParagraph*> breaks;
    wxString title;
    const bool read = ReadDocumentForNewProject(path, importData, buffer, breaks, title, messages);
    // Detached at once, whether or not the reading worked: the sheet is declared after the buffer
    // and so destroyed before it, and the buffer is copied into the page further down.
    buffer.SetStyleSheet(nullptr);
    if (!read)
        return nullptr;
    qbFixedLayoutDocumentData data;
    project.InitFixedLayoutPageData(data);
    if (!file.m_title.empty())
        title = file.m_title;
    // The title is the book's own for this file, else the one found while reading, else the bare
    // file name: "page003" for page003.xhtml.
    qbFixedLayoutDocument* page = MakePage(project, title.empty() ? wxFileName(path).GetName() : title, parent, data);
    if (!page)
        return nullptr;
    page->SetLoaded(true);
    BuildFixedLayoutPage(project, buffer, file, path, *page, importData, ReadViewportContent(path));
    page->SetModified(true);
    page->SaveQuietly();
    page->UnloadContent();
    return page;
}

// Returns the number of pages made. It is 0, with the project's settings unchanged, when the
// content folder, the manager or the page template is lacking or the book already has sections.
int AddInitialFixedLayoutPages(qbProject& project, const qbFixedLayoutSettings& settings)
{
    tsProjectManager* manager = tsProjectManager::Get();
    tsDocument* content = project.GetContentFolder();
    tsDocumentTemplate* pageTemplate =
        manager ? manager->FindDocumentTemplateByTypeName(wxT("fixed-layout-section-document"), &project) : nullptr;
    if (!content || !pageTemplate)
        return 0;
    tsDocumentList sections;
    std::vector<int> depths;
    project.GetBookSections(sections, depths);
    if (!sections.empty())
        return 0;
    // The pages take size, spread and background from the project's own defaults.
    project.GetProjectData().m_fixedLayoutSettings = settings;
    // A count typed beyond the page's range still makes a book, not thousands of pages.
    const int count = std::clamp(settings.m_initialPageCount, 1, 1000);
    int made = 0;
    // After the clamp a count of 0 or -3 makes one page and 5000 makes 1000.
    for (int number = 1; number <= count; ++number) {
        qbFixedLayoutDocumentData data;
        project.InitFixedLayoutPageData(data);
        // 0x10: shown later, with the project.
        tsDocument* page = manager->AddDocument(wxString::Format(_("Page %d"), number), pageTemplate, content,
                                                nullptr, nullptr, &data, 0x10);
        // The first failure ends the run; pages already made stay in the project and are counted.
        if (!page)
            break;
        page->Save(tsSAVE_NO_PROMPT);
        ++made;
    }
    return made;
}
