// The DAISY talking book: the book's sections are joined into one text whose sections are marked
// for the DTBook writer, which finds the front, body and rear matter from the marks; each section
// gets its overlay, which the document's elements point back at, and the Epub writer's steps add
// the navigation file and the package and zip the folder. Everything is written into a staging
// folder that takes the place of the previous one only once it is complete, so a failed or
// cancelled build leaves the earlier book as it was.

#include "build/DTBookGenerator.h"

#include "build/BookSections.h"
#include "build/EpubText.h"
#include "build/MediaOverlayAudio.h"
#include "build/SectionBookFile.h"
#include "build/ebEpubGenerator.h"
#include "build/qbBookBuilder.h"
#include "build/qbBookGeneration.h"
#include "documents/qbTextSectionScrap.h"
#include "formats/wxRichTextDTBHandler.h"
#include "foundation/PathUtils.h"
#include "foundation/StagingFiles.h"
#include "foundation/qbTagFilter.h"
#include "project/ebEpubError.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbProject.h"
#include "project/qbQuobeProjectData.h"
#include "project/wxSMILFile.h"
#include "richtextutils/wxImageFileRegistry.h"
#include "ui/wxProgressNotifier.h"
#include "ui/wxStringTable.h"

#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/richtext/richtextstyles.h>
#include <wx/utils.h>
#include <wx/wfstream.h>

#include <memory>
#include <vector>

namespace {

void AddError(qbProject& project, const wxString& text, const wxString& untranslated)
{
    ebEpubError message(ebEpubError::Error, wxString());
    message.SetSource(ebEpubError::SourceProgram);
    message.SetText(text, untranslated);
    message.FormatPrefix("Quobe");
    project.AddBuildMessage(message);
}

// The finished folder takes the target's place; on failure the target is as it was.
bool ReplaceFolder(const wxString& staging, const wxString& target, const wxString& retired)
{
    wxLogNull quiet;
    const bool hadTarget = wxFileName::DirExists(target);
    if (hadTarget && !wxRenameFile(target, retired, false))
        return false;
    if (!wxRenameFile(staging, target, false)) {
        if (hadTarget)
            wxRenameFile(retired, target, false);
        return false;
    }
    if (hadTarget)
        DeleteDirectoryTree(retired);
    return true;
}

// The sections the book holds: the text sections under Content whose properties let them into a
// DTBook and whose tags pass the configuration's filter.
std::vector<qbTextSectionScrap*> DTBookSections(qbProject& project, const qbBuildConfiguration& configuration)
{
    std::vector<qbTextSectionScrap*> sections;
    tsDocumentList documents;
    std::vector<int> depths;
    if (!GetContentDocuments(project, documents, depths))
        return sections;
    qbTagFilter filter;
    filter.AddIncludeTags(configuration.GetString("Include sections matching tags"));
    filter.AddExcludeTags(configuration.GetString("Exclude sections matching tags"));
    for (tsDocument* document : documents) {
        auto* section = wxDynamicCast(document, qbTextSectionScrap);
        if (!section)
            continue;
        qbSectionProperties& properties = section->GetProperties();
        filter.AddItemTags(properties.m_sectionTags);
        if (properties.IncludesFormat("DAISY") && properties.IncludesFormat("DTB") && filter.Matches())
            sections.push_back(section);
    }
    return sections;
}

// The first and last paragraphs of a section carry its id; the first also its guide type and tags.
void MarkSection(qbTextSectionScrap& section, wxRichTextBuffer& text)
{
    wxRichTextParagraph* first = nullptr;
    wxRichTextParagraph* last = nullptr;
    for (wxRichTextObject* child : text.GetChildren())
        if (auto* paragraph = wxDynamicCast(child, wxRichTextParagraph)) {
            if (!first)
                first = paragraph;
            last = paragraph;
        }
    if (!first)
        return;
    const long id = section.GetId();
    first->GetProperties().SetProperty(wxRICHTEXT_DTB_START_SECTION_ID, id);
    last->GetProperties().SetProperty(wxRICHTEXT_DTB_END_SECTION_ID, id);
    const qbSectionProperties& properties = section.GetProperties();
    wxString guideType = properties.m_guideType;
    if (guideType == "(none)" || guideType == "<none>")
        guideType.clear();
    first->GetProperties().SetProperty(wxRICHTEXT_DTB_START_SECTION_GUIDE_TYPE, guideType);
    first->GetProperties().SetProperty(wxRICHTEXT_DTB_START_SECTION_TAGS, properties.m_sectionTags);
}

// The display of the talking book's text for readers that show it. DTBook carries no classes or
// style attributes, so the sheet styles the elements themselves; the paragraphs take the book's
// indent and spacing from its Epub options, as the Epub's own generated sheet does.
wxString TalkingBookStyleSheet(const ebEpubOptions& options)
{
    const wxString direction = options.m_rtl ? "direction: rtl; " : "";
    const int spacing = options.m_paragraphSpacing / 2;
    wxString css;
    css << "dtbook, book, frontmatter, bodymatter, rearmatter, level, level1, level2, level3, level4, "
           "level5, "
           "level6, sidebar, note, annotation, prodnote, imggroup, list, dl, blockquote, linegroup, poem, "
           "epigraph, byline, dateline, address, div, table { display: block; }\n"
        << "head, meta { display: none; }\n"
        << "book { " << direction << "margin: 1em; }\n"
        << "doctitle, docauthor { display: block; text-align: center; margin: 0.5em 0; }\n"
        << "doctitle { font-size: 2em; font-weight: bold; }\n"
        << "docauthor { font-size: 1.3em; }\n"
        << "h1, h2, h3, h4, h5, h6, hd, bridgehead { display: block; font-weight: bold; margin: 1em 0 0.5em "
           "0; }\n"
        << "h1 { font-size: 1.8em; } h2 { font-size: 1.5em; } h3 { font-size: 1.3em; }\n"
        << "h4 { font-size: 1.15em; } h5, h6, hd, bridgehead { font-size: 1em; }\n"
        << "p { display: block; text-indent: " << wxString::Format("%d", options.m_firstLineIndent)
        << "mm; margin: " << wxString::Format("%d", spacing) << "pt 0; }\n"
        << "li { display: list-item; margin-left: 2em; }\n"
        << "list[type=\"ol\"] > li { list-style-type: decimal; }\n"
        << "list[type=\"ul\"] > li { list-style-type: disc; }\n"
        << "list[type=\"pl\"] > li { list-style-type: none; }\n"
        << "dt { display: block; font-weight: bold; } dd { display: block; margin-left: 2em; }\n"
        << "blockquote { margin: 0.5em 2em; }\n"
        << "line { display: block; }\n"
        << "sidebar, note, annotation, prodnote { margin: 0.5em 1em; font-size: 0.9em; }\n"
        << "img { display: block; margin: 0.5em auto; max-width: 100%; }\n"
        << "caption { display: block; text-align: center; font-style: italic; }\n"
        << "tr { display: table-row; } td, th { display: table-cell; padding: 0.2em 0.5em; }\n"
        << "th { font-weight: bold; }\n"
        << "em { font-style: italic; } strong { font-weight: bold; }\n"
        << "sub { vertical-align: sub; font-size: smaller; } sup { vertical-align: super; font-size: "
           "smaller; }\n"
        << "code, kbd, samp { font-family: monospace; }\n"
        << "pagenum { display: block; text-align: right; font-size: 0.8em; color: gray; }\n"
        << "a[href] { text-decoration: underline; }\n"
        << "noteref, annoref { vertical-align: super; font-size: smaller; }\n";
    return css;
}

// The Epub writer's record for a DAISY package: the book's metadata, no generated pages or guide,
// the working folder as its own content folder, and the package named after the book.
void SetUpPackage(ebEpubGenerator& generator, qbProject& project, const wxRichTextDTBMetadata& metadata,
                  const wxString& staging, const wxString& name, const wxString& archive)
{
    ebBasicInfo info = project.GetProjectData().m_basicInfo;
    info.SetTitle(metadata.m_title);
    info.SetIdentifier(metadata.m_identifier);
    generator.SetBasicInfo(info);
    ebEpubOptions& options = generator.GetOptions();
    options = project.GetProjectData().m_epubOptions;
    options.m_generateTOC = false;
    options.m_generateGuide = false;
    options.m_generateCSS = false;
    options.m_generateCoverPage = false;
    options.m_generateTitlePage = false;
    options.m_generateEpub = true;
    options.m_generateMobipocket = false;
    options.m_generateEpubForMobipocket = false;
    options.m_kindleFormat = false;
    options.m_dtbVersion = "3";
    options.m_epubVersion = "2";
    ebFileLocations& locations = generator.GetFileLocations();
    locations.m_projectFolder = staging;
    locations.m_workingFolder = staging;
    locations.m_contentFolderName.clear();
    locations.m_opfFilename = name + ".opf";
    locations.m_epubFilename = archive;
    locations.m_cssFilename.clear();
    locations.m_coverImageFilename.clear();
    generator.SetBuildTime(ebEpubGenerator::TakeBuildTime());
}

// The document and its pictures join the overlays in the file list; only the overlays are read in
// order. Then the navigation file, the package and the archive.
bool PackBook(ebEpubGenerator& generator, wxRichTextDTBHandler& writer, const wxString& staging,
              const wxString& documentName, const wxString& title)
{
    ebFileLocations& locations = generator.GetFileLocations();
    for (wxString image : writer.GetImageFiles()) {
        if (image.StartsWith(staging + "/"))
            image = image.Mid(staging.length() + 1);
        ebHtmlFile file(image);
        file.m_showInToc = false;
        file.m_showInNavMap = false;
        locations.AddHtmlFile(file);
    }
    ebHtmlFile document(staging + "/" + documentName);
    document.m_title = title;
    document.m_mediaType = "application/x-dtbook+xml";
    locations.AddHtmlFile(document);
    for (size_t i = 0; i < locations.m_htmlFiles.GetCount(); ++i) {
        ebHtmlFile& file = locations.m_htmlFiles[i];
        file.m_includeInSpine = file.m_mediaType == "application/smil+xml";
    }
    return generator.WriteNCX() && generator.WriteStyleSheet() && generator.CopyContentFiles() &&
           generator.WritePackageDocument() && generator.CreateArchive();
}

bool GenerateDTBook(qbBookGenerationRequest& request)
{
    qbProject& project = *request.project;
    if (!request.configuration)
        return false;
    qbBuildConfiguration& configuration = *request.configuration;
    project.ResetBuildLinkState();
    if (!(request.flags & qbBUILD_GIVEN_PATH) || request.bookPath.empty())
        request.bookPath = project.GetBookFilePath(&configuration, "dtb");

    wxString folder, name;
    SplitFilePath(request.bookPath, &folder, &name, nullptr);
    name = MakeSafeFilename(name, true, true);
    if (name.empty())
        name = "book";
    if (!folder.empty() && !wxFileName::DirExists(folder))
        CreateDirectories(folder);
    const wxString pid = wxString::Format("%lu", wxGetProcessId());
    const wxString target = folder + "/DTB-" + name;
    const wxString staging = folder + "/.DTB-" + name + "-" + pid;
    const wxString retired = folder + "/.DTB-" + name + "-old-" + pid;
    RemoveAbandonedStagingEntries(folder, ".DTB-" + name + "-");
    {
        wxLogNull quiet;
        if (wxFileName::DirExists(staging))
            DeleteDirectoryTree(staging);
    }
    if (!CreateDirectories(staging)) {
        AddError(project, wxString::Format(_("could not create the working folder %s."), staging),
                 "could not create the working folder %s.");
        return false;
    }
    struct StagingGone
    {
        wxString path;
        ~StagingGone()
        {
            wxLogNull quiet;
            if (wxFileName::DirExists(path))
                DeleteDirectoryTree(path);
        }
    } stagingGone{staging};

    const std::vector<qbTextSectionScrap*> sections = DTBookSections(project, configuration);
    wxArrayString usedNames;
    int counter = 1;
    AssignSectionFileNames(project, FindContentFolder(project), &configuration, usedNames, counter, true,
                           nullptr, "html");
    qbBookBuilder builder(project);
    if (request.progress) {
        builder.BeginBuildProgress(request.progress, 1);
        request.progress->StartTask("Create Ebook");
    }

    wxRichTextStyleSheet sheet;
    if (wxRichTextStyleSheet* current = project.GetCurrentStyleSheet())
        sheet = *current;
    const ebBasicInfo& info = project.GetProjectData().m_basicInfo;
    const wxStringTable* table = project.GetStringTableInForce();

    wxRichTextDTBHandler writer;
    wxImageFileRegistry pictures;
    builder.ConfigureHTMLWriter(configuration, writer, &pictures);
    writer.SetDTBookLevel(300);
    // Talking-book readers look for the pictures beside the document, never inside it.
    writer.SetFlags((writer.GetFlags() &
                     ~(wxRICHTEXT_HANDLER_NO_HEADER_FOOTER | wxRICHTEXT_HANDLER_SAVE_IMAGES_TO_BASE64)) |
                    wxRICHTEXT_HANDLER_SAVE_IMAGES_TO_FILES);
    writer.SetTemporaryFolder(staging);
    writer.m_language = info.GetLanguage().empty() ? wxString("en") : info.GetLanguage();
    wxRichTextDTBMetadata& metadata = writer.GetMetadata();
    metadata.m_title =
        table ? qbProject::ExpandStringTableKeys(table, info.GetTitle(), false) : info.GetTitle();
    metadata.m_author = info.GetAuthor();
    metadata.m_subject = info.GetSubject();
    metadata.m_publisher = info.GetPublisher();
    metadata.m_date = info.GetDate();
    metadata.m_identifier = info.GetIdentifier();
    if (metadata.m_identifier.empty()) {
        metadata.m_identifier = configuration.GetString("Identifier");
        if (metadata.m_identifier.StartsWith("urn:uuid:"))
            metadata.m_identifier = metadata.m_identifier.Mid(9);
    }

    const wxString documentName = name + ".xml";
    ebEpubGenerator generator;
    SetUpPackage(generator, project, metadata, staging, name, folder + "/" + name + ".zip");
    // Written now, so that the Epub writer's style sheet step finds it and lists it in the package.
    const wxString styleSheetPath = staging + "/styles.css";
    if (WriteEpubTextFile(styleSheetPath, TalkingBookStyleSheet(generator.GetOptions()), "UTF-8")) {
        generator.GetFileLocations().m_cssFilename = styleSheetPath;
        wxArrayString linked;
        linked.Add("styles.css");
        writer.SetLinkedStyleSheets(linked);
    }

    // Each section's overlay is made from its own text, before the sections join, so that its
    // timing sets meet the labels they were made for.
    const wxString projectFolder = wxFileName(project.GetFilename()).GetPath();
    unsigned textIdCounter = 1;
    int overlayNumber = 0;
    double elapsed = 0.0;
    // References are URIs: the overlays' names need no escaping, the document's spaces get it.
    wxString overlayBase = name;
    overlayBase.Replace(" ", "_");
    wxString documentReference = documentName;
    documentReference.Replace("%", "%25");
    documentReference.Replace(" ", "%20");
    const auto markAndOverlay = [&](qbTextSectionScrap& section, wxRichTextBuffer& text) {
        MarkSection(section, text);
        qbSectionProperties& properties = section.GetProperties();
        if (!properties.m_overlayFileName.empty())
            return;
        const wxString smilPath = wxString::Format("%s_%d_overlay.smil", overlayBase, ++overlayNumber);
        const bool timings = HasTimingSets(properties);
        qbSectionProperties played =
            timings ? WithBookRecordings(properties, projectFolder, generator) : properties;
        wxSMILFile smil;
        smil.m_uid = metadata.m_identifier;
        smil.m_elapsedTime = elapsed;
        builder.GenerateMediaOverlay(smilPath, smil, documentReference, text, section, played, &configuration,
                                     generator, timings, textIdCounter);
        if (smil.m_root.m_type != wxSMILNode::Parallel && smil.m_root.m_children.IsEmpty()) {
            // Nothing to play or to point at: an empty overlay only breaks the book.
            wxLogNull quiet;
            wxRemoveFile(staging + "/" + smilPath);
            ebFileLocations& locations = generator.GetFileLocations();
            const int record = locations.FindHtmlFile(smilPath, true);
            if (record != wxNOT_FOUND)
                locations.m_htmlFiles.RemoveAt(static_cast<size_t>(record));
            return;
        }
        elapsed += smil.m_duration;
        generator.GetNavMap().AddItem(ebNavMapItem(1, section.GetTitle(), smilPath + "#" + smil.m_root.m_id));
    };

    wxRichTextBuffer book;
    if (!JoinBookSections(project, sections, writer, configuration, generator, &sheet, "dtb", documentName,
                          book, markAndOverlay, request.progress)) {
        book.SetStyleSheet(nullptr);
        return false;
    }
    if (request.progress &&
        !request.progress->Update(generator.m_progressValue++,
                                  wxString::Format(_("Generating %s..."), documentName), nullptr)) {
        qbBuildHost::Get().LogMessage(_("*** Cancelled by the user."), false);
        book.SetStyleSheet(nullptr);
        return false;
    }
    bool written = false;
    {
        wxFileOutputStream output(staging + "/" + documentName);
        written = output.IsOk() && writer.SaveFile(&book, output) && output.Close();
    }
    book.SetStyleSheet(nullptr);
    if (written && !PackBook(generator, writer, staging, documentName, metadata.m_title)) {
        for (const wxString& line : wxSplit(generator.GetMessages(), '\n'))
            if (!line.empty())
                AddError(project, line, line);
        return false;
    }
    if (!written || !ReplaceFolder(staging, target, retired)) {
        AddError(project,
                 wxString::Format(_("could not write the DTBook file %s."), target + "/" + documentName),
                 "could not write the DTBook file %s.");
        return false;
    }
    request.bookPath = target + "/" + documentName;
    return true;
}

class DTBookGenerator : public qbBookGenerator
{
public:
    bool Generate(qbBookGenerationRequest& request) override { return GenerateDTBook(request); }
};

} // namespace

void InstallDTBookGenerator()
{
    RegisterBookGenerator("dtb", std::make_unique<DTBookGenerator>());
}

void RemoveDTBookGenerator()
{
    RegisterBookGenerator("dtb", nullptr);
}
