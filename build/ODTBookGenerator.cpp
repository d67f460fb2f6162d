#include "build/ODTBookGenerator.h"

#include "build/BookSections.h"
#include "build/qbBookGeneration.h"
#include "documents/DocumentOutputServices.h"
#include "documents/qbFixedLayoutDocument.h"
#include "documents/qbODTExportState.h"
#include "documents/qbRichTextScrap.h"
#include "documents/qbSectionProperties.h"
#include "formats/wxRichTextODTHandler.h"
#include "foundation/PathUtils.h"
#include "foundation/TextConversions.h"
#include "framework/tsDocumentLoadGuard.h"
#include "project/ebBasicInfo.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbPageSizeSettings.h"
#include "project/qbProject.h"
#include "ui/wxProgressNotifier.h"

#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/richtext/richtextstyles.h>
#include <wx/txtstrm.h>

namespace {

void ListDocumentsBelow(tsDocument* document, tsDocumentList& list)
{
    for (tsDocument* child : document->GetChildren()) {
        list.push_back(child);
        ListDocumentsBelow(child, list);
    }
}

// A margin option in whole millimetres, rounded; the writer's default when it is no margin. The
// options are written with decimals ("19.05"), which a whole-number reading turned into the
// default.
int MarginOption(const qbBuildConfiguration& configuration, const char* name)
{
    return RoundToInt(MarginOptionTenths(configuration.GetString(name)) / 10.0);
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
    if (!configuration)
        return;
    metadata.m_marginsGiven = true;
    metadata.m_leftMargin = MarginOption(*configuration, "Left margin");
    metadata.m_rightMargin = MarginOption(*configuration, "Right margin");
    metadata.m_topMargin = MarginOption(*configuration, "Top margin");
    metadata.m_bottomMargin = MarginOption(*configuration, "Bottom margin");
    metadata.m_mirrorMargins = configuration->GetBool("Mirror margins");
    // The paper the configuration names, or its custom size: the page is the book's trim size.
    const int paperId = configuration->GetPaperId();
    if (paperId != 0)
        metadata.m_paperSize = paperId;
    const int width = configuration->GetCustomPaperWidthTenths();
    const int height = configuration->GetCustomPaperHeightTenths();
    if (width > 0 && height > 0) {
        metadata.m_paperWidth = width;
        metadata.m_paperHeight = height;
    }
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
    wxRichTextStyleSheet sheet;
    if (wxRichTextStyleSheet* chosen =
            project.FindStyleSheet(configuration ? configuration->GetString("Style sheet") : wxString()))
        sheet = *chosen;

    tsDocumentList documents;
    if (request.scraps) {
        if (tsDocument* scraps = project.GetScrapsFolder())
            ListDocumentsBelow(scraps, documents);
    } else {
        std::vector<int> depths;
        if (!GetContentDocuments(project, documents, depths))
            return false;
    }

    wxRichTextODTHandler writer;
    FillMetadata(project, configuration, writer.GetMetadata());
    if (configuration) {
        long dpi = configuration->GetLong("Dots per inch");
        writer.SetDotsPerInch(static_cast<int>(dpi));
        if (configuration->GetBool("Use outline levels"))
            writer.SetFlags(writer.GetFlags() | wxRichTextODTHandler::UseOutlineLevels);
        writer.SetPageBreakParagraph(configuration->GetBool("Add blank paragraphs for Word"));
    }

    qbODTExportState state;
    state.m_restartNumberingId = project.GetProjectData().m_pageLayoutSettings.m_numberingStartId;
    if (configuration)
        AddProjectPageStyles(project, *configuration, writer, state);
    state.m_finishBuffer = RewriteSectionLinks;
    // The documents write with the configuration being built.
    qbBuildConfiguration* previousConfiguration = project.GetBuildConfiguration();
    if (configuration)
        project.SetBuildConfiguration(configuration);
    bool cancelled = false;
    const bool written = writer.SavePackage(request.bookPath, &sheet, [&](wxOutputStream& body) {
        writer.BeginBody(body);
        wxTextOutputStream text(body, wxEOL_UNIX, wxConvUTF8);
        int step = 0;
        bool wroteAny = false;
        for (tsDocument* document : documents) {
            auto* section = wxDynamicCast(document, qbRichTextScrap);
            if (!section || wxDynamicCast(section, qbFixedLayoutDocument))
                continue;
            if (!request.selection.IsEmpty() && request.selection.Index(section->GetId()) == wxNOT_FOUND)
                continue;
            tsDocumentLoadGuard loaded(section);
            if (!request.scraps) {
                qbSectionProperties* properties = section->GetSectionProperties();
                if (!properties || !properties->IncludesFormat("ODT"))
                    continue;
            }
            if (request.progress &&
                !request.progress->Update(step++, wxString::Format(_("Writing %s..."), section->GetTitle()),
                                          nullptr)) {
                cancelled = true;
                return false;
            }
            if (section->WriteODTContent(writer, body, text, sheet, state))
                wroteAny = true;
        }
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
