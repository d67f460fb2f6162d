#include "build/ODTBookGenerator.h"

#include "build/BookSections.h"
#include "build/GeneratedBookPages.h"
#include "build/HTMLHandlerConfiguration.h"
#include "build/MainPageStyle.h"
#include "build/qbBookGeneration.h"
#include "documents/DocumentOutputServices.h"
#include "documents/qbFixedLayoutDocument.h"
#include "documents/qbODTExportState.h"
#include "documents/qbRichTextScrap.h"
#include "documents/qbSectionProperties.h"
#include "formats/wxRichTextODTHandler.h"
#include "foundation/PathUtils.h"
#include "foundation/TextConversions.h"
#include "foundation/qbTagFilter.h"
#include "framework/tsDocumentLoadGuard.h"
#include "richtextutils/tsRichTextDocument.h"
#include "framework/tsTextNoteDocument.h"
#include "project/MessageLinks.h"
#include "project/ebEpubError.h"
#include "project/ebBasicInfo.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbPageSizeSettings.h"
#include "project/qbProject.h"
#include "richtextutils/AttributeConversions.h"
#include "richtextutils/templates/wxRichTextFootnoteObjectTemplate.h"
#include "richtextutils/templates/wxRichTextIndexObjectTemplate.h"
#include "richtextutils/templates/wxRichTextNoteTemplate.h"
#include "richtextutils/wxRichTextOutlineStyle.h"
#include "richtextutils/wxRichTextSpecialObjectTemplate.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"
#include "ui/wxProgressNotifier.h"

#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/richtext/richtextstyles.h>
#include <wx/txtstrm.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// The documents below the folder in reading order. With a selection, a document it does not name
// is left out together with everything below it: a section inside a folder is written only when
// the folder is chosen too.
void ListDocumentsBelow(tsDocument* document, const wxArrayInt& selection, tsDocumentList& list)
{
    for (tsDocument* child : document->GetChildren()) {
        if (!selection.IsEmpty() && selection.Index(child->GetId()) == wxNOT_FOUND)
            continue;
        list.push_back(child);
        ListDocumentsBelow(child, selection, list);
    }
}

// Tells the writer that a contents page of the book's own would list more than its sections.
void AddContentsAdvice(qbProject& project)
{
    const char* text = wxTRANSLATE("consider creating an advanced table of contents to add a better TOC page.");
    ebEpubError message(ebEpubError::Tip, wxString());
    message.SetSource(ebEpubError::SourceProgram);
    message.SetText(wxGetTranslation(text), text);
    message.FormatPrefix("Quobe");
    message.SetTip(_("Please use the menu command Book | Build Table of contents to create a TOC that can be used "
                     "for ODT, or clear the configuration option 'Generate table of contents'.") +
                   " " + _("See also") + " KB0231.");
    message.AddLink(MakeConfigurationOptionLink("Generate table of contents"));
    message.AddLink(MakeConfigurationOptionLink("Special table of contents formatting"));
    message.AddLink(MakeCommandLink(1260, "Rebuild Table of Contents"));
    message.AddLink(MakeHelpTopicLink(_("Building a table of contents"), 1008));
    message.SetPosition(-1);
    project.AddBuildMessage(message);
}

void FillMetadata(qbProject& project, const qbBuildConfiguration* configuration, wxRichTextDocumentMetadata& metadata)
{
    const ebBasicInfo& info = project.GetProjectData().m_basicInfo;
    metadata.m_title = info.GetTitle();
    metadata.m_initialCreator = info.GetAuthor();
    metadata.m_creator = info.GetAuthor();
    if (!info.GetLanguage().empty())
        metadata.m_language = info.GetLanguage();
    metadata.m_generator = "Quobe";
    if (configuration)
        ApplyConfigurationPageSetup(metadata, *configuration);
}

// A fixed-layout book's styles are sized for its pages in pixels: the printed page is the text
// width of the configuration's paper, and the styles are scaled to it once such a page is written.
void ScaleFixedLayoutStyles(const qbBuildConfiguration& configuration, wxRichTextStyleSheet& sheet)
{
    double pixelScale = 0, printedScale = 0;
    if (!qbFixedLayoutDocument::GetPageScale(&configuration, pixelScale, printedScale))
        return;
    double fontScale = configuration.GetDouble("Font pixel scale");
    if (!(fontScale > 0 && fontScale < 100))
        fontScale = 1.0;
    ScaleStyleSheet(&sheet, pixelScale, printedScale, fontScale);
}

// The project's page styles become the run's master pages, each with its own page layout; what a
// style leaves to the configuration (size, margins) comes from it. The first page style also
// stands for the book's own "Standard" pages.
void AddProjectPageStyles(qbProject& project, const qbBuildConfiguration& configuration,
                          wxRichTextODTHandler& writer, qbODTExportState& state)
{
    const wxRichTextMasterPageStyleList& styles = project.GetProjectData().m_pageStyles;
    if (styles.empty() || !configuration.GetBool("Use page styles"))
        return;
    int number = 0;
    for (const auto& projectStyle : styles) {
        wxRichTextMasterPageStyle style(*projectStyle);
        ApplyConfigurationPageSetup(style, configuration);
        wxRichTextPageLayoutStyle layout = style.m_pageLayout;
        layout.m_name = wxString::Format("Layout Style %d", ++number);
        style.m_pageLayoutName = layout.m_name;
        writer.AddPageLayoutStyle(layout);
        if (number == 1 && style.m_name != "Standard") {
            // Pages that no section gives a style of its own are "Standard" pages.
            wxRichTextMasterPageStyle standard(style);
            standard.m_name = "Standard";
            standard.m_nextStyleName.clear();
            writer.AddMasterPageStyle(standard);
        }
        writer.AddMasterPageStyle(style);
        state.m_masterPageStyles.push_back(style);
    }
}

// The page styles the run made for its sections (the automatic main page style) join the writer's
// master pages, each with a page layout named after it, once.
void AddSectionPageStyles(wxRichTextODTHandler& writer, const qbODTExportState& state)
{
    for (const wxRichTextMasterPageStyle& sectionStyle : state.m_masterPageStyles) {
        const std::vector<wxRichTextMasterPageStyle>& written = writer.GetMasterPageStyles();
        if (std::any_of(written.begin(), written.end(),
                        [&](const wxRichTextMasterPageStyle& style) { return style.m_name == sectionStyle.m_name; }))
            continue;
        wxRichTextMasterPageStyle style(sectionStyle);
        wxRichTextPageLayoutStyle layout = style.m_pageLayout;
        layout.m_name = style.m_name + "_PageLayout";
        style.m_pageLayoutName = layout.m_name;
        writer.AddPageLayoutStyle(layout);
        writer.AddMasterPageStyle(style);
    }
}

// Links between sections lead to bookmarks of the one document the book becomes.
void RewriteSectionLinks(wxRichTextParagraphLayoutBox& box)
{
    for (wxRichTextObjectList::compatibility_iterator node = box.GetChildren().GetFirst(); node;
         node = node->GetNext()) {
        auto* paragraph = wxDynamicCast(node->GetData(), wxRichTextParagraph);
        if (!paragraph)
            continue;
        for (wxRichTextObjectList::compatibility_iterator child = paragraph->GetChildren().GetFirst(); child;
             child = child->GetNext()) {
            wxRichTextAttr& attributes = child->GetData()->GetAttributes();
            const wxString url = attributes.GetURL();
            if (url.StartsWith("doc:")) {
                // A link to a document without a place in it leads to the bookmark its section starts with.
                const wxString bookmark = url.AfterFirst(',');
                const wxString id = url.Mid(4).BeforeFirst(',');
                attributes.SetURL(!bookmark.empty() ? "#" + bookmark
                                  : id.empty()      ? wxString()
                                                    : "#uniquesectionbmk_" + id);
            }
        }
    }
}

// Plain text as paragraph content: escaped, its line ends as line breaks.
wxString ParagraphText(wxString text)
{
    EscapeXml(text);
    text.Replace("\r\n", "\n");
    text.Replace("\r", "\n");
    text.Replace("\n", "<text:line-break/>");
    return text;
}

// A plain note of the book: its title, then its text, each a paragraph of its own.
void WriteNoteDocument(wxRichTextODTHandler& writer, wxTextOutputStream& text, tsTextNoteDocument& note)
{
    tsDocumentLoadGuard loaded(&note);
    writer.BeginParagraph(text, "Normal");
    text << ParagraphText(note.GetTitle());
    writer.EndParagraph(text);
    if (!note.GetText().empty()) {
        writer.BeginParagraph(text, "Normal");
        text << ParagraphText(note.GetText());
        writer.EndParagraph(text);
    }
    text.Flush();
}

// Options of the field templates for the time of one build: how citations and cross-references are
// written depends on the configuration being built. Removed again at the end.
class BuildTemplateOptions
{
public:
    explicit BuildTemplateOptions(const qbBuildConfiguration* configuration)
        : m_registry(wxRichTextSpecialObjectTemplates::GetCurrent())
    {
        Set("bib-ref", "NoExpansion",
            configuration ? configuration->GetBool("Special bibliography formatting") : true);
        Set("cross-ref", "NoSpecialFormatting",
            configuration ? !configuration->GetBool("Special cross-reference formatting") : false);
        Set("cross-ref", "NoURLs", configuration ? !configuration->GetBool("Generate URLs") : true);
    }
    ~BuildTemplateOptions()
    {
        for (const auto& [templateName, option] : m_set)
            if (wxRichTextSpecialObjectTemplate* found = m_registry ? m_registry->FindTemplate(templateName) : nullptr)
                found->GetOptions().Remove(option);
    }
    BuildTemplateOptions(const BuildTemplateOptions&) = delete;
    BuildTemplateOptions& operator=(const BuildTemplateOptions&) = delete;

private:
    void Set(const char* templateName, const char* option, bool value)
    {
        if (wxRichTextSpecialObjectTemplate* found = m_registry ? m_registry->FindTemplate(templateName) : nullptr) {
            found->GetOptions().SetBool(option, value);
            m_set.emplace_back(templateName, option);
        }
    }

    wxRichTextSpecialObjectTemplates* m_registry;
    std::vector<std::pair<wxString, wxString>> m_set;
};

// Notes, index entries and comments are written the OpenDocument way (native notes, index marks,
// annotations) unless the configuration asks for them as text; each build starts from the native
// forms and leaves them on, whatever became of it.
class NativeObjectForms
{
public:
    NativeObjectForms(qbProject& project, const qbBuildConfiguration* configuration)
    {
        const wxRichTextFootnotesInfo& notes = project.GetProjectData().m_footnotesInfo;
        Set(!configuration || configuration->GetBool("Special footnote formatting"),
            !configuration || configuration->GetBool("Special index formatting"),
            !configuration || configuration->GetBool("Special comment formatting"),
            notes.m_alwaysApplyFootnoteStyle ? notes.m_footnoteStyle : wxString());
    }
    ~NativeObjectForms() { Set(true, true, true, wxString()); }
    NativeObjectForms(const NativeObjectForms&) = delete;
    NativeObjectForms& operator=(const NativeObjectForms&) = delete;

private:
    static void Set(bool notes, bool index, bool comments, const wxString& noteStyle)
    {
        wxRichTextFootnoteObjectTemplate::SetNativeODTNotes(notes);
        wxRichTextFootnoteObjectTemplate::SetNoteParagraphStyle(noteStyle);
        wxRichTextIndexObjectTemplate::SetSpecialIndexFormatting(index);
        wxRichTextNoteTemplate::SetSpecialCommentFormatting(comments);
    }
};

bool GenerateODTBook(qbBookGenerationRequest& request)
{
    if (!request.project)
        return false;
    qbProject& project = *request.project;
    qbBuildConfiguration* configuration = request.configuration;
    project.ResetBuildLinkState();
    if (!(request.flags & qbBUILD_GIVEN_PATH) || request.bookPath.empty())
        request.bookPath = project.GetBookFilePath(configuration, "odt");
    const wxString folder = wxFileName(request.bookPath).GetPath();
    if (request.bookPath.empty() || folder.empty())
        return false;
    if (!wxFileName::DirExists(folder))
        CreateDirectories(folder);

    // The writer merges the styles it uses into the sheet: a copy, so that the project's stays as it was.
    // Scraps are written in the sheet they are edited in, the book in its configuration's.
    wxRichTextStyleSheet sheet;
    if (wxRichTextStyleSheet* chosen =
            request.scraps ? project.GetCurrentDocumentStyleSheet()
                           : project.FindStyleSheet(configuration ? configuration->GetString("Style sheet") : wxString()))
        sheet = *chosen;

    tsDocumentList documents;
    if (tsDocument* top = request.scraps ? project.GetScrapsFolder() : FindContentFolder(project))
        ListDocumentsBelow(top, request.selection, documents);
    else if (!request.scraps)
        return false;

    wxRichTextODTHandler writer;
    FillMetadata(project, configuration, writer.GetMetadata());
    // The headings are numbered as the project numbers them; a project without an outline style
    // has the plain one.
    wxRichTextOutlineStyleList outlines(project.GetProjectData().m_outlineStyles);
    AddDefaultOutlineStyle(outlines);
    writer.SetOutlineStyles(outlines);
    writer.SetBulletInfo(project.GetProjectData().m_bulletInfo);
    if (configuration) {
        // The page layout's line numbering is printed only in configurations that ask for it.
        if (configuration->GetBool("Line numbering")) {
            wxRichTextLineNumberingSettings numbering;
            CopyLineNumberingSettings(numbering, project.GetProjectData().m_lineNumberingSettings);
            numbering.m_enabled = true;
            writer.SetLineNumbering(numbering);
        }
        long dpi = configuration->GetLong("Dots per inch");
        writer.SetDotsPerInch(static_cast<int>(dpi));
        if (configuration->GetBool("Use outline levels"))
            writer.SetFlags(writer.GetFlags() | wxRichTextODTHandler::UseOutlineLevels);
        writer.SetPageBreakParagraph(configuration->GetBool("Add blank paragraphs for Word"));
        writer.SetFontSizeAdjustment(configuration->GetFontSizeAdjustmentTenths());
        writer.SetWidows(configuration->GetWidowControlLines());
        writer.SetOrphans(configuration->GetOrphanControlLines());
        writer.SetKeepTablesTogether(configuration->GetBool("Avoid breaks in tables"));
        writer.SetKeepWithNextStyles(configuration->GetString("Styles suppressing page break after"));
        writer.SetNoHyphenationStyles(configuration->GetString("Styles suppressing hyphenation"));
        const wxString flatten = configuration->GetString("Flatten images");
        writer.SetFlattenImages(!flatten.empty() && flatten != "(none)", flatten);
        writer.SetUseSourceFileNames(configuration->GetBool("Use specified image file names"));
        // An option the configuration does not hold yet keeps its default.
        const auto isOff = [configuration](const char* option) {
            return configuration->FindOption(option) && !configuration->GetBool(option);
        };
        writer.SetColumnWidthsAsProperties(!isOff("Estimate table column widths"));
        int mask = writer.GetAttributeMask();
        if (isOff("Generate colour"))
            mask &= ~(wxTEXT_ATTR_TEXT_COLOUR | wxTEXT_ATTR_BACKGROUND_COLOUR);
        if (isOff("Generate line spacing"))
            mask &= ~wxTEXT_ATTR_LINE_SPACING;
        writer.SetAttributeMask(mask);
        const wxString convert = configuration->GetString("Convert images to JPEG");
        if (!convert.empty() && convert != "None")
            writer.SetFlags(writer.GetFlags() | wxRichTextODTHandler::ConvertImagesToJPEG);
        writer.SetJPEGQuality(static_cast<int>(configuration->GetLong("Image quality")));
        writer.SetReencodeJPEG(convert == "All except GIF, recompressing JPEG");
        writer.SetGIFToPNG(convert == "All, converting GIF to PNG");
        writer.SetMaxImageSize(static_cast<int>(configuration->GetLong("Maximum image width")),
                               static_cast<int>(configuration->GetLong("Maximum image height")),
                               configuration->GetString("Maximum image width units") == "Percentage");
        writer.SetShrinkThreshold(static_cast<int>(configuration->GetLong("Maximum image optimization width")));
        SetDrawingTemplateOptions(*configuration);
    } else {
        writer.SetColumnWidthsAsProperties(true);
    }

    // The styles document declares only what the book uses when the configuration asks.
    struct StyleTracking
    {
        explicit StyleTracking(bool on)
        {
            if (on)
                wxRichTextODTHandler::SetStyleTracking(2);
        }
        ~StyleTracking() { wxRichTextODTHandler::SetStyleTracking(0); }
    } tracking(configuration && configuration->GetBool("Optimize style sheet"));

    qbODTExportState state;
    state.m_restartNumberingId = project.GetProjectData().m_pageLayoutSettings.m_numberingStartId;
    const bool pageStyles = configuration && configuration->GetBool("Use page styles");
    if (configuration) {
        AddProjectPageStyles(project, *configuration, writer, state);
        if (pageStyles && !request.scraps) {
            CreateMainPageStyle(state, project, *configuration);
            AddSectionPageStyles(writer, state);
        }
    }
    state.m_finishBuffer = RewriteSectionLinks;

    qbTagFilter tagFilter;
    if (configuration) {
        tagFilter.AddIncludeTags(configuration->GetString("Include sections matching tags"));
        tagFilter.AddExcludeTags(configuration->GetString("Exclude sections matching tags"));
    }

    const BuildTemplateOptions templateOptions(configuration);
    const NativeObjectForms objectForms(project, configuration);
    // The documents write with the configuration being built.
    qbBuildConfiguration* previousConfiguration = project.GetBuildConfiguration();
    if (configuration)
        project.SetBuildConfiguration(configuration);
    bool cancelled = false;
    const bool written = writer.SavePackage(request.bookPath, &sheet, [&](wxOutputStream& body) {
        writer.BeginBody(body);
        wxTextOutputStream text(body, wxEOL_UNIX, wxConvUTF8);
        bool wroteAny = false;

        // The pages the book makes for itself, each on a page of its own; the sections follow on
        // a new page.
        auto writeSpecialPage = [&](wxRichTextBuffer& page) {
            if (page.GetChildCount() == 0)
                return;
            page.SetStyleSheet(&sheet);
            if (state.m_pageCount > 0)
                if (auto* first = wxDynamicCast(page.GetChild(0), wxRichTextParagraph))
                    first->GetAttributes().SetPageBreak(true);
            writer.ClearWrittenFiles();
            if (writer.WriteBufferBody(&page, body))
                for (const wxString& file : writer.GetWrittenFiles())
                    state.m_files.Add(file);
            ++state.m_pageCount;
            wroteAny = true;
        };
        if (configuration && !request.scraps) {
            wxRichTextBuffer cover;
            if (FillCoverPage(project, *configuration, cover)) {
                const std::vector<wxRichTextMasterPageStyle>& masters = writer.GetMasterPageStyles();
                if (pageStyles && std::any_of(masters.begin(), masters.end(), [](const wxRichTextMasterPageStyle& m) {
                        return m.m_name == "Cover";
                    }))
                    if (auto* first = wxDynamicCast(cover.GetChild(0), wxRichTextParagraph))
                        first->GetProperties().SetProperty("MasterPageStyle", wxString("Cover"));
                writeSpecialPage(cover);
            }
            // A title page or contents page of the book's own takes the place of the generated one.
            if (configuration->GetBool("Generate title page") && !FindTitlePage(project)) {
                wxRichTextBuffer title;
                FillTitlePage(project, title);
                writeSpecialPage(title);
            }
            if (configuration->GetBool("Generate table of contents") &&
                configuration->GetBool("Special table of contents formatting") &&
                !FindTableOfContentsDocument(project, nullptr, false)) {
                AddContentsAdvice(project);
                wxRichTextBuffer contents;
                if (BuildUniqueSectionContents(project, contents, &sheet))
                    writeSpecialPage(contents);
            }
        }

        int step = 0;
        bool wroteFixedLayout = false;
        for (tsDocument* document : documents) {
            if (auto* note = wxDynamicCast(document, tsTextNoteDocument))
                if (!wxDynamicCast(document, tsRichTextDocument)) {
                    WriteNoteDocument(writer, text, *note);
                    wroteAny = true;
                    continue;
                }
            auto* section = wxDynamicCast(document, qbRichTextScrap);
            if (!section)
                continue;
            tsDocumentLoadGuard loaded(section);
            if (!request.scraps) {
                qbSectionProperties* properties = section->GetSectionProperties();
                if (!properties || !properties->IncludesFormat("ODT"))
                    continue;
                tagFilter.AddItemTags(properties->m_sectionTags);
                if (!tagFilter.Matches())
                    continue;
            }
            if (request.progress &&
                !request.progress->Update(step++, wxString::Format(_("Writing ODT for %s..."), section->GetTitle()),
                                          nullptr)) {
                cancelled = true;
                return false;
            }
            if (section->WriteODTContent(writer, body, text, sheet, state)) {
                wroteAny = true;
                // A fixed-layout page the configuration leaves out does not rescale the book.
                wroteFixedLayout = wroteFixedLayout || wxDynamicCast(section, qbFixedLayoutDocument);
            }
        }
        if (configuration && !request.scraps && wroteFixedLayout)
            ScaleFixedLayoutStyles(*configuration, sheet);
        // The word processor's own names for the look of note marks, for the writer to restyle.
        for (const char* name : {"Footnote Characters", "Endnote Characters"})
            if (!sheet.FindCharacterStyle(name))
                sheet.AddCharacterStyle(new wxRichTextCharacterStyleDefinition(name));
        // A document of no sections still holds a paragraph.
        if (!wroteAny) {
            writer.BeginParagraph(text, "Normal");
            writer.EndParagraph(text);
            text.Flush();
        }
        return body.IsOk();
    });
    project.SetBuildConfiguration(previousConfiguration);
    if (cancelled)
        return false;
    if (!written)
        qbBuildHost::Get().LogMessage(wxString::Format(_("Sorry, could not write the file %s."), request.bookPath),
                                      true);
    return written;
}

class ODTBookGenerator : public qbBookGenerator
{
public:
    bool Generate(qbBookGenerationRequest& request) override { return GenerateODTBook(request); }
};

} // namespace

void InstallODTBookGenerator()
{
    RegisterBookGenerator("odt", std::make_unique<ODTBookGenerator>());
}

void RemoveODTBookGenerator()
{
    RegisterBookGenerator("odt", nullptr);
}
