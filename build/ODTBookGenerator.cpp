#include "build/ODTBookGenerator.h"

#include "build/BookSections.h"
#include "build/qbBookGeneration.h"
#include "documents/DocumentOutputServices.h"
#include "documents/qbFixedLayoutDocument.h"
#include "documents/qbRichTextScrap.h"
#include "documents/qbSectionProperties.h"
#include "formats/wxRichTextODTHandler.h"
#include "foundation/PathUtils.h"
#include "framework/tsDocumentLoadGuard.h"
#include "project/ebBasicInfo.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbProject.h"
#include "ui/wxProgressNotifier.h"

#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/richtext/richtextstyles.h>

namespace {

void ListDocumentsBelow(tsDocument* document, tsDocumentList& list)
{
    for (tsDocument* child : document->GetChildren()) {
        list.push_back(child);
        ListDocumentsBelow(child, list);
    }
}

// A margin option in millimetres; the writer's default when it does not hold a number.
int MarginOption(const qbBuildConfiguration& configuration, const char* name)
{
    long millimetres = 20;
    if (!configuration.GetString(name).ToLong(&millimetres) || millimetres < 0)
        millimetres = 20;
    return static_cast<int>(millimetres);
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
                const wxString bookmark = url.AfterFirst(',');
                attributes.SetURL(bookmark.empty() ? wxString() : "#" + bookmark);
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

    wxRichTextBuffer book;
    book.DeleteChildren();
    book.SetStyleSheet(&sheet);
    int step = 0;
    bool first = true;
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
            !request.progress->Update(step++, wxString::Format(_("Writing %s..."), section->GetTitle()), nullptr))
            return false;
        wxRichTextBuffer unit;
        if (!section->GetTextUnit(unit, 0))
            continue;
        // Conditions, keywords and generated content are resolved as for the other formats.
        if (configuration)
            qbDocumentOutputServices::Get().PrepareBufferForFormat(&project, *configuration, unit, sheet, section,
                                                                   "odt");
        RewriteSectionLinks(unit);
        bool sectionStart = true;
        for (wxRichTextObjectList::compatibility_iterator node = unit.GetChildren().GetFirst(); node;
             node = node->GetNext()) {
            auto* paragraph = wxDynamicCast(node->GetData()->Clone(), wxRichTextParagraph);
            if (!paragraph)
                continue;
            // Every section after the first starts a page of its own.
            if (sectionStart && !first)
                paragraph->GetAttributes().SetPageBreak(true);
            sectionStart = false;
            book.AppendChild(paragraph);
        }
        if (!sectionStart)
            first = false;
    }
    if (book.GetChildren().IsEmpty())
        book.AddParagraph(wxString());
    book.UpdateRanges();

    wxRichTextODTHandler writer;
    FillMetadata(project, configuration, writer.GetMetadata());
    if (configuration) {
        long dpi = configuration->GetLong("Dots per inch");
        writer.SetDotsPerInch(static_cast<int>(dpi));
        if (configuration->GetBool("Use outline levels"))
            writer.SetFlags(writer.GetFlags() | wxRichTextODTHandler::UseOutlineLevels);
        writer.SetPageBreakParagraph(configuration->GetBool("Add blank paragraphs for Word"));
    }
    const bool written = writer.SaveFile(&book, request.bookPath);
    book.SetStyleSheet(nullptr);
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
