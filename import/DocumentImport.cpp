#include "import/DocumentImport.h"

#include "documents/qbTextSectionScrap.h"
#include "formats/wxRichTextDOCXHandler.h"
#include "formats/wxRichTextODTImport.h"
#include "formats/wxRichTextHTMLAdvHandler.h"
#include "framework/tsProjectManager.h"
#include "import/ImportFileTypes.h"
#include "import/ImportedSections.h"
#include "import/MarkdownFiles.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbLinkResolutionContext.h"
#include "project/qbProject.h"
#include "richtextutils/PageStyleStream.h"
#include "project/qbQuobeProjectData.h"
#include "richtextutils/StyleSheetMerging.h"
#include "richtextutils/bibliography/wxRichTextBibInfo.h"
#include "richtextutils/wxRichTextBookmarkObjectTemplate.h"
#include "richtextutils/wxRichTextFootnote.h"
#include "richtextutils/wxRichTextLinkSpec.h"
#include "richtextutils/wxRichTextSpecialObject.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"
#include "ui/wxStringTable.h"

#include "foundation/TextDecoding.h"

#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/wfstream.h>

#include <memory>
#include <map>
#include <set>

namespace {

bool ReadConfigBool(const wxString& key, bool defaultValue)
{
    const tsProjectManager* manager = tsProjectManager::Get();
    return manager ? manager->ReadConfigBool(key, defaultValue) : defaultValue;
}

// The file's bytes, refused above the import limit. The reason goes into the messages, not also
// into the toolkit's log, which would show it a second time.
bool ReadFileBytes(const wxString& path, std::string& bytes, wxString& messages)
{
    wxLogNull quiet;
    wxFFileInputStream stream(path);
    if (!stream.IsOk()) {
        messages += wxString::Format(_("Sorry, %s could not be opened."), path) + "\n";
        return false;
    }
    if (!ReadStreamBytes(stream, kMaxImportedTextBytes, bytes)) {
        messages += wxString::Format(_("Sorry, %s is larger than %zu MiB, more than a book needs."), path,
                                     kMaxImportedTextBytes / (1024 * 1024)) +
                    "\n";
        return false;
    }
    return true;
}

wxArrayString DecodeTextLines(const std::string& bytes, const wxString& encoding)
{
    const wxString text = DecodeTextBytes(bytes.data(), bytes.size(), encoding);
    wxArrayString lines = wxSplit(text, '\n', '\0');
    for (wxString& line : lines)
        line.Replace("\r", wxString());
    if (!lines.empty() && lines[0].StartsWith(wxUniChar(0xFEFF)))
        lines[0] = lines[0].Mid(1);
    return lines;
}

void AddStandardListStyles(wxRichTextStyleSheet& sheet, wxRichTextStyleSheet* defaults)
{
    if (!defaults)
        return;
    for (const char* name : {"Bullet List 1", "Numbered List 1", "Outline List 1"}) {
        if (sheet.FindListStyle(name))
            continue;
        if (wxRichTextListStyleDefinition* style = defaults->FindListStyle(name)) {
            auto* copy = new wxRichTextListStyleDefinition(name);
            CopyStyleDefinition(copy, style);
            sheet.AddListStyle(copy);
        }
    }
}

// The notes' link targets and the aside notes of an Epub file, for the note conversion.
void CollectNotes(wxRichTextParagraphLayoutBox& buffer, const wxString& fileName, qbImportedNotes& notes)
{
    for (wxRichTextObject* child : buffer.GetChildren()) {
        auto* paragraph = wxDynamicCast(child, wxRichTextParagraph);
        if (!paragraph)
            continue;
        for (wxRichTextObject* object : paragraph->GetChildren()) {
            if (!object->GetAttributes().HasURL())
                continue;
            wxRichTextLinkSpec link;
            link.Parse(object->GetAttributes().GetURL());
            if (link.GetEpubType() != "noteref")
                continue;
            const wxString target = link.GetTarget();
            notes.AddReferencedTarget(target.StartsWith("#") ? fileName + target : target.AfterLast('/'));
        }
    }
}

wxString TitleOfHTML(const std::string& bytes)
{
    const wxString text = DecodeTextBytes(bytes.data(), std::min<size_t>(bytes.size(), 65536),
                                          FindDeclaredCharset(bytes.data(), bytes.size()));
    const auto elementText = [&text](const wxString& name) -> wxString {
        const wxString lower = text.Lower();
        const size_t start = lower.find("<" + name);
        if (start == wxString::npos)
            return wxString();
        const size_t open = lower.find('>', start);
        const size_t close = lower.find("</" + name, open);
        if (open == wxString::npos || close == wxString::npos)
            return wxString();
        wxString inner = text.Mid(open + 1, close - open - 1);
        // Markup inside a heading is not part of the title.
        wxString plain;
        bool inTag = false;
        for (wxUniChar c : inner) {
            if (c == '<')
                inTag = true;
            else if (c == '>')
                inTag = false;
            else if (!inTag)
                plain += c;
        }
        plain.Replace("\n", " ");
        plain.Trim(true).Trim(false);
        return plain.Left(256);
    };
    wxString title = elementText("title");
    if (title.empty() || title == "$title") {
        title.clear();
        for (const char* heading : {"h1", "h2", "h3", "h4"}) {
            title = elementText(heading);
            if (!title.empty())
                break;
        }
    }
    return title;
}

bool IsEmptyTextRun(wxRichTextObject* object)
{
    auto* text = wxDynamicCast(object, wxRichTextPlainText);
    return text && text->GetText().empty();
}

// The first or last inline object of the buffer, an empty text run at that end passed over.
wxRichTextObject* EndObject(wxRichTextParagraphLayoutBox& buffer, bool first, wxRichTextParagraph*& paragraph)
{
    if (buffer.GetChildCount() == 0)
        return nullptr;
    paragraph = wxDynamicCast(buffer.GetChild(first ? 0 : buffer.GetChildCount() - 1), wxRichTextParagraph);
    if (!paragraph || paragraph->GetChildCount() == 0)
        return nullptr;
    const size_t count = paragraph->GetChildCount();
    wxRichTextObject* object = paragraph->GetChild(first ? 0 : count - 1);
    if (IsEmptyTextRun(object) && count > 1)
        object = paragraph->GetChild(first ? 1 : count - 2);
    return object;
}

void RemoveMarker(wxRichTextParagraphLayoutBox& buffer, wxRichTextParagraph* paragraph, wxRichTextObject* marker)
{
    paragraph->RemoveChild(marker, true);
    bool empty = true;
    for (wxRichTextObject* child : paragraph->GetChildren())
        empty = empty && IsEmptyTextRun(child);
    if (empty && buffer.GetChildCount() > 1)
        buffer.RemoveChild(paragraph, true);
    else if (paragraph->GetChildCount() == 0)
        paragraph->AppendChild(new wxRichTextPlainText(wxString(), paragraph));
}

// A section element around the whole file (an Epub page's usual body) is the section itself: its
// markers go, its id becomes a bookmark at the start and its epub:type the section's.
void UnwrapWholeFileSection(wxRichTextParagraphLayoutBox& buffer, qbTextSectionScrap& section)
{
    wxRichTextParagraph* firstParagraph = nullptr;
    wxRichTextParagraph* lastParagraph = nullptr;
    wxRichTextObject* first = EndObject(buffer, true, firstParagraph);
    wxRichTextObject* last = EndObject(buffer, false, lastParagraph);
    if (!first || !last || first == last || !IsSpecialObject(first, "element") || !IsSpecialObject(last, "element"))
        return;
    const wxRichTextProperties& opening = first->GetProperties();
    const wxRichTextProperties& closing = last->GetProperties();
    if (opening.GetPropertyString("ActualTag") != "section" || opening.GetPropertyString("TagId").empty() ||
        opening.GetPropertyString("TagId") != closing.GetPropertyString("TagId"))
        return;
    const wxString id = opening.GetPropertyString("Id");
    const wxString epubType = opening.GetPropertyString("Epub type");
    RemoveMarker(buffer, lastParagraph, last);
    // The first paragraph may have gone with the last marker when they were the same.
    if (buffer.GetChildCount() == 0)
        return;
    auto* start = wxDynamicCast(buffer.GetChild(0), wxRichTextParagraph);
    if (start && start->GetChildren().IndexOf(first) != wxNOT_FOUND)
        RemoveMarker(buffer, start, first);
    if (!id.empty()) {
        if (auto* paragraph = wxDynamicCast(buffer.GetChild(0), wxRichTextParagraph))
            InsertBookmarkObject(wxRichTextSpecialObjectTemplates::GetCurrent(), paragraph, id,
                                 paragraph->GetChildCount() > 0 ? paragraph->GetChild(0) : nullptr);
    }
    if (!epubType.empty())
        section.GetProperties().m_advancedProperties.SetProperty("Epub type", epubType);
}

// UTF-8 when the bytes are UTF-8 (with or without a byte-order mark); otherwise the fallback, with
// the warning that says so. Text that is plain UTF-8 needs no word about encodings.
wxString EncodingOf(const std::string& bytes, const wxString& fallback, const wxString& path, wxString& messages)
{
    if (bytes.empty() || !wxString::FromUTF8(bytes.data(), bytes.size()).empty())
        return "UTF-8";
    messages += wxString::Format(_("Warning: this HTML file did not specify an encoding; using fallback %s.\n\nIf "
                                   "the import is not completely successful, please try an alternate fallback "
                                   "encoding in Import Options."),
                                 fallback) +
                "\n\n" + wxFileName(path).GetFullName() + "\n";
    return fallback;
}

// Made only once the file was read: a refused file leaves the project as it was.
qbTextSectionScrap* CreateSection(const wxString& title, tsDocument* parent, tsDocument* before)
{
    wxRichTextBuffer empty;
    return CreateImportedSection(nullptr, nullptr, empty, nullptr, title, parent, before, false);
}

template <typename Definition, typename Get, typename Has, typename Add>
void CopyAutomaticStyles(size_t count, Get get, Has has, Add add)
{
    for (size_t i = 0; i < count; ++i) {
        Definition* style = get(i);
        if (style->GetName().Contains("+") && !has(style->GetName())) {
            auto* copy = new Definition(style->GetName());
            CopyStyleDefinition(copy, style);
            add(copy);
        }
    }
}

// Automatic styles travel with the section; named ones join the project's sheet, the content
// following any rename the merge makes. The section is saved and its content let go.
void StoreImportedContent(wxRichTextBuffer& work, wxRichTextStyleSheet& workSheet, wxRichTextStyleSheet* projectSheet,
                          qbTextSectionScrap& section)
{
    wxRichTextStyleSheet* own = section.GetOwnStyleSheet();
    CopyAutomaticStyles<wxRichTextParagraphStyleDefinition>(
        workSheet.GetParagraphStyleCount(), [&](size_t i) { return workSheet.GetParagraphStyle(i); },
        [&](const wxString& name) { return own->FindParagraphStyle(name, false) != nullptr; },
        [&](wxRichTextParagraphStyleDefinition* copy) { own->AddParagraphStyle(copy); });
    CopyAutomaticStyles<wxRichTextCharacterStyleDefinition>(
        workSheet.GetCharacterStyleCount(), [&](size_t i) { return workSheet.GetCharacterStyle(i); },
        [&](const wxString& name) { return own->FindCharacterStyle(name, false) != nullptr; },
        [&](wxRichTextCharacterStyleDefinition* copy) { own->AddCharacterStyle(copy); });
    CopyAutomaticStyles<wxRichTextBoxStyleDefinition>(
        workSheet.GetBoxStyleCount(), [&](size_t i) { return workSheet.GetBoxStyle(i); },
        [&](const wxString& name) { return own->FindBoxStyle(name, false) != nullptr; },
        [&](wxRichTextBoxStyleDefinition* copy) { own->AddBoxStyle(copy); });
    if (projectSheet)
        MergeStyleSheetIntoBuffer(&work, projectSheet, &workSheet, false, true);

    section.StoreFromBuffer(work);
    section.SetModified(true);
    section.SaveQuietly();
    section.UnloadContent();
}

// A work buffer for one file, with a sheet of the project's styles and the list styles every import
// may use.
struct ImportWork
{
    explicit ImportWork(qbProject& project) : projectSheet(project.FindStyleSheet("Default Style Sheet"))
    {
        if (projectSheet)
            sheet = *projectSheet;
        AddStandardListStyles(sheet, projectSheet);
        buffer.SetStyleSheet(&sheet);
    }
    ~ImportWork() { buffer.SetStyleSheet(nullptr); }

    wxRichTextStyleSheet* projectSheet;
    wxRichTextStyleSheet sheet;
    wxRichTextBuffer buffer;
};


// A book built for Apple's reader with neither font names nor embedded fonts uses the reader's
// own faces: the faces of what is imported are not taken.
bool TakesNoFontFaces(qbProject& project)
{
    const qbBuildConfiguration* configuration = project.GetCurrentConfiguration();
    return configuration && configuration->GetBool("Optimize for iBooks") &&
           !configuration->GetBool("Generate font names") && !configuration->GetBool("Embed fonts");
}

// An HTML, XHTML or Markdown file read into the buffer, whose sheet receives its styles; the title
// is the page's own, else the file's name. The paragraphs the reader found a page break before go
// into `pageBreaks` when it is given. False when the file could not be read (the reason is in
// messages).
bool ReadHTMLFile(const wxString& path, const qbImportSettings& settings, const wxString& fallback,
                  wxProgressNotifier* notifier, const wxString& referenceRoot, wxRichTextBuffer& work,
                  wxString& title, wxString& messages,
                  std::vector<wxRichTextParagraph*>* pageBreaks = nullptr, bool withoutFontFaces = false)
{
    const wxFileName fileName(path);
    const bool markdown = IsMarkdownFile(fileName.GetExt());
    std::string bytes;
    if (!ReadFileBytes(path, bytes, messages))
        return false;
    // Markdown is rendered in memory: no intermediate file is left beside the user's.
    std::string html;
    if (markdown) {
        const wxString text = DecodeTextBytes(bytes.data(), bytes.size(), EncodingOf(bytes, fallback, path, messages));
        title = GetMarkdownTitle(text);
        html = RenderMarkdownToHTML(std::string(text.utf8_str()));
    } else {
        html.swap(bytes);
        title = TitleOfHTML(html);
    }
    if (title.empty())
        title = fileName.GetName();

    wxRichTextHTMLAdvHandler handler("HTML", "html", 3);
    if (!settings.m_parseCSS && !qbImportSettings::IsNoStyle(settings.m_firstParagraphStyle) &&
        !qbImportSettings::IsNoStyle(settings.m_subsequentParagraphStyle))
        handler.SetImportParagraphStyles(settings.m_firstParagraphStyle, settings.m_subsequentParagraphStyle);
    handler.SetSpecialObjectTemplates(wxRichTextSpecialObjectTemplates::GetCurrent());
    handler.SetImportImages(ReadConfigBool("Misc/ImportImages", true));
    handler.SetImportTables(true);
    handler.SetProgressNotifier(notifier);
    wxArrayString folders;
    folders.Add(fileName.GetPath());
    handler.SetSearchFolders(folders);
    handler.SetReferenceRoot(referenceRoot);
    handler.SetSourceName(path);
    if (markdown)
        handler.SetEncoding("UTF-8");
    else if (FindDeclaredCharset(html.data(), html.size()).empty())
        handler.SetEncoding(EncodingOf(html, fallback, path, messages));
    handler.SetFlags(0x61000 | (settings.m_parseCSS ? wxRICHTEXT_HANDLER_HTML_PARSE_CSS : 0));
    if (withoutFontFaces) {
        handler.SetParagraphAttributeMask(0x7FFFFFFF & ~wxTEXT_ATTR_FONT_FACE);
        handler.SetCharacterAttributeMask(0x7FFFFFFF & ~wxTEXT_ATTR_FONT_FACE);
    }

    wxMemoryInputStream stream(html.data(), html.size());
    const bool read = handler.LoadFile(&work, stream);
    if (!handler.GetImportMessages().empty())
        messages += handler.GetImportMessages() + (handler.GetImportMessages().EndsWith("\n") ? "" : "\n");
    if (read && pageBreaks)
        *pageBreaks = handler.GetPageBreakParagraphs();
    return read;
}

// A plain text's lines as paragraphs with the import settings' styles, in the options' encoding;
// the title is its first line when the options take it from there, else the fallback.
void FillTextBuffer(const std::string& bytes, const qbImportSettings& settings, const ebEpubOptions& options,
                    const wxString& fallbackTitle, wxRichTextBuffer& work, wxString& title)
{
    title.clear();
    const bool titleFromFirstLine = options.m_takeTitleFromFirstLine;
    wxArrayString lines = DecodeTextLines(bytes, options.m_importEncoding);
    for (wxString& line : lines)
        line.Trim(true).Trim(false);

    if (titleFromFirstLine) {
        for (size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].empty())
                continue;
            // A lone line is the text, not its title.
            if (i + 1 < lines.size())
                title = lines[i].Left(256);
            break;
        }
    }
    if (title.empty())
        title = fallbackTitle;

    const bool discardEmpty = ReadConfigBool("Misc/ImportDiscardEmptyParagraphs", settings.m_discardEmptyParagraphs);
    const auto styleOrNone = [](const wxString& style) {
        return qbImportSettings::IsNoStyle(style) ? wxString() : style;
    };
    int nonEmpty = 0;
    int titleLines = 0;
    for (const wxString& line : lines) {
        bool isTitle = false;
        if (!line.empty()) {
            if (nonEmpty == 0 && titleFromFirstLine && line == title) {
                titleLines = 1;
                isTitle = true;
            }
            ++nonEmpty;
        } else if (discardEmpty) {
            continue;
        }
        wxString style;
        if (isTitle)
            style = styleOrNone(settings.m_chapterHeadingStyle);
        else if (nonEmpty - titleLines == 1)
            style = styleOrNone(settings.m_firstParagraphStyle);
        else
            style = styleOrNone(settings.m_subsequentParagraphStyle);
        auto* paragraph = new wxRichTextParagraph(line, &work);
        wxRichTextAttr attributes;
        if (!style.empty())
            attributes.SetParagraphStyleName(style);
        paragraph->SetAttributes(attributes);
        work.AppendChild(paragraph);
    }
    // A trailing line break gives no paragraph of its own.
    if (work.GetChildCount() > 1 && lines.Last().empty() && !discardEmpty) {
        wxRichTextObject* last = work.GetChild(work.GetChildCount() - 1);
        work.RemoveChild(last, true);
    }
    if (work.GetChildCount() == 0)
        work.AddParagraph(wxString());
}

// A word processor's document (Word or OpenDocument) read into the buffer by its handler, with what
// every such import sets. False, with the reason in messages, when it could not be read.
template <typename Handler>
bool LoadWordProcessorFile(const wxString& path, wxProgressNotifier* notifier, Handler& handler,
                           wxRichTextBuffer& buffer, wxString& messages)
{
    wxFFileInputStream stream(path);
    if (!stream.IsOk()) {
        messages += wxString::Format(_("Sorry, %s could not be opened."), path) + "\n";
        return false;
    }
    handler.SetSpecialObjectTemplates(wxRichTextSpecialObjectTemplates::GetCurrent());
    handler.SetSourcePath(path);
    handler.SetProgressNotifier(notifier);
    handler.SetImportImages(ReadConfigBool("Misc/ImportImages", true));
    const bool read = handler.LoadFile(&buffer, stream);
    if (!handler.GetImportLog().empty())
        messages += handler.GetImportLog() + "\n";
    if (!read)
        messages += (handler.GetError().empty()
                         ? wxString::Format(_("Sorry, %s could not be imported."), wxFileName(path).GetFullName())
                         : handler.GetError()) +
                    "\n";
    return read;
}

// A Word document, set up as every import sets it up.
bool ReadWordFile(const wxString& path, wxProgressNotifier* notifier, wxRichTextDOCXHandler& handler,
                  wxRichTextBuffer& buffer, wxString& messages)
{
    handler.SetImportCrossReferences(ReadConfigBool("Misc/ImportCrossReferences", false));
    handler.SetRemovePageBreaks(ReadConfigBool("Misc/ImportRemovePageBreaks", true));
    // The project's own defaults win unless the writer asked for the document's in its styles; the
    // import fills missing faces and sizes on the project's sheet itself.
    handler.SetKeepDefaultsInStyleSheet(!ReadConfigBool("Misc/ApplyDefaultsToParagraphStyles", false));
    handler.SetEnsureEssentialAttributes(false);
    // The writer's own replacements for faces this machine lacks, from the tables the program keeps.
    const tsProjectManager* manager = tsProjectManager::Get();
    handler.SetFontSubstitutionMethod(
        int(manager ? manager->ReadConfigLong("Misc/ImportFontSubstitutionMethod", 2) : 2));
    const wxString tableName =
        manager ? manager->ReadConfigString("Files/FontSubstitutionTableNameFileImport") : wxString();
    const wxStringTables* tables = qbProject::GetGlobalStringTables();
    handler.SetFontSubstitutions(tables && !tableName.empty() ? tables->FindTable(tableName) : nullptr);
    return LoadWordProcessorFile(path, notifier, handler, buffer, messages);
}

bool ReadWordFile(const wxString& path, wxProgressNotifier* notifier, wxRichTextODTImportHandler& handler,
                  wxRichTextBuffer& buffer, wxString& messages)
{
    // Tabs become no-break spaces when the writer asked for that in the import settings.
    const tsProjectManager* manager = tsProjectManager::Get();
    handler.SetTabReplacementSpaces(manager ? manager->ReadConfigInt("Misc/QuickConvertTabsToSpaces", 0) : 0);
    return LoadWordProcessorFile(path, notifier, handler, buffer, messages);
}

// The record's outline styles and caption sequences go to the reader before it reads (into), and
// what it rebuilt comes back after.
template <typename Handler>
void TakeNumbering(Handler& handler, qbQuobeProjectData& data, bool into)
{
    if (into) {
        CopySequenceDefinitions(handler.GetSequenceDefinitions(), data.m_sequenceDefinitions);
        CopyOutlineStyleList(handler.GetOutlineStyles(), data.m_outlineStyles);
    } else {
        data.m_sequenceDefinitions = handler.GetSequenceDefinitions();
        CopyOutlineStyleList(data.m_outlineStyles, handler.GetOutlineStyles());
    }
}

// A document's own sources become a citation database of the project, named after the document
// and in use at once, so that its citations find their entries when the bibliography is built.
void AddDocumentSources(qbProject& project, std::unique_ptr<wxRichTextBibRefDB> sources, const wxString& path)
{
    if (!sources || sources->GetCount() == 0)
        return;
    wxRichTextBibInfo& bibliography = project.GetProjectData().m_bibInfo;
    bibliography.EnsureInternalDatabase();
    const wxString base = wxFileName(path).GetName().Left(200);
    wxString name = base;
    for (int number = 2; bibliography.FindDatabase(name) >= 0; ++number)
        name = wxString::Format("%s %d", base, number);
    sources->SetName(name);
    bibliography.AddDatabase(*sources);
    wxString& inUse = bibliography.m_currentDatabases;
    inUse += (inUse.Trim().Trim(false).empty() ? "" : ",") + name;
    project.SetModified(true);
}

} // namespace

qbImportedNotes::qbImportedNotes() = default;
qbImportedNotes::~qbImportedNotes() = default;

void qbImportedNotes::AddReferencedTarget(const wxString& target)
{
    if (m_referencedTargets.Index(target) == wxNOT_FOUND)
        m_referencedTargets.Add(target);
}

void qbImportedNotes::AddNote(wxRichTextFootnote* note)
{
    m_notes.emplace_back(note);
}

void qbImportedNotes::Clear()
{
    m_notes.clear();
    m_referencedTargets.clear();
}

tsDocument* ChooseImportPosition(tsDocument* parent, tsDocument* before, bool useGivenPosition)
{
    if (useGivenPosition)
        return before;
    const tsProjectManager* manager = tsProjectManager::Get();
    tsDocument* selected = manager ? manager->GetCurrentDocument() : nullptr;
    if (selected && selected->GetParent() == parent)
        return selected->GetNextSibling();
    return nullptr;
}

qbTextSectionScrap* ImportHTMLDocument(const wxString& path, tsDocument* parent, const qbQuobeProjectData& importData,
                                       qbImportedNotes* notes, qbLinkResolutionContext* context,
                                       wxProgressNotifier* notifier, tsDocument* before, bool useGivenPosition,
                                       wxString& messages, const wxString& referenceRoot,
                                       const wxString& idString)
{
    auto* project = parent ? wxDynamicCast(parent->GetProject(), qbProject) : nullptr;
    if (!project || !wxFileName::FileExists(path))
        return nullptr;
    const wxFileName fileName(path);
    ImportWork importWork(*project);
    wxRichTextBuffer& work = importWork.buffer;
    wxString title;
    if (!ReadHTMLFile(path, importData.m_importSettings, project->GetProjectData().m_epubOptions.m_importEncoding,
                      notifier, referenceRoot, work, title, messages, nullptr, TakesNoFontFaces(*project)))
        return nullptr;

    // Pages written by hand often link to their anchors in another case than the anchors have.
    FixLinkCase(&work);
    qbTextSectionScrap* section =
        CreateSection(title, parent, ChooseImportPosition(parent, before, useGivenPosition));
    if (!section)
        return nullptr;
    UnwrapWholeFileSection(work, *section);
    if (!idString.empty())
        section->GetProperties().m_advancedProperties.SetProperty("Id", idString);
    if (notes)
        CollectNotes(work, fileName.GetFullName(), *notes);
    if (context && context->IsCollecting())
        context->AddDocumentTargets(work, fileName.GetFullName(), section->GetId());
    section->GetProperties().m_fileName = fileName.GetFullName();

    StoreImportedContent(work, importWork.sheet, importWork.projectSheet, *section);
    return section;
}

qbTextSectionScrap* ImportTextDocument(const wxString& path, tsDocument* parent, const qbQuobeProjectData& importData,
                                       wxString& messages)
{
    auto* project = parent ? wxDynamicCast(parent->GetProject(), qbProject) : nullptr;
    if (!project || !wxFileName::FileExists(path))
        return nullptr;
    std::string bytes;
    if (!ReadFileBytes(path, bytes, messages))
        return nullptr;
    wxRichTextBuffer work;
    wxString title;
    FillTextBuffer(bytes, importData.m_importSettings, project->GetProjectData().m_epubOptions,
                   wxFileName(path).GetName(), work, title);

    qbTextSectionScrap* section =
        CreateSection(title, parent, ChooseImportPosition(parent, nullptr, false));
    if (!section)
        return nullptr;
    section->GetProperties().m_fileName = wxFileName(path).GetFullName();
    section->StoreFromBuffer(work);
    section->SetModified(true);
    section->SaveQuietly();
    section->UnloadContent();
    return section;
}

namespace {

std::unique_ptr<wxRichTextBibRefDB> TakeDocumentSources(wxRichTextDOCXHandler& handler)
{
    return handler.TakeCitationDatabase();
}

std::unique_ptr<wxRichTextBibRefDB> TakeDocumentSources(wxRichTextODTImportHandler&)
{
    return nullptr;
}

// Word documents and OpenDocument texts come in alike: split into sections where the writer
// started a new page style.
template <typename Handler>
qbTextSectionScrap* ImportWordProcessorDocument(const wxString& path, tsDocument* parent,
                                                wxProgressNotifier* notifier, tsDocument* before,
                                                bool useGivenPosition, wxString& messages)
{
    auto* project = parent ? wxDynamicCast(parent->GetProject(), qbProject) : nullptr;
    if (!project || !wxFileName::FileExists(path))
        return nullptr;
    ImportWork importWork(*project);
    wxRichTextBuffer& work = importWork.buffer;
    wxRichTextStyleSheet& workSheet = importWork.sheet;
    wxRichTextStyleSheet* projectSheet = importWork.projectSheet;
    Handler handler;
    // Sequence fields number the project's captions: the reader adds the categories it meets.
    CopySequenceDefinitions(handler.GetSequenceDefinitions(), project->GetProjectData().m_sequenceDefinitions);
    // Headings Word numbered come numbered by the project's outline style, rebuilt from Word's
    // numbering; the project takes the list back.
    CopyOutlineStyleList(handler.GetOutlineStyles(), project->GetProjectData().m_outlineStyles);
    if (!ReadWordFile(path, notifier, handler, work, messages))
        return nullptr;
    wxRichTextSequenceDefinitionList& projectSequences = project->GetProjectData().m_sequenceDefinitions;
    if (handler.GetSequenceDefinitions() != projectSequences) {
        projectSequences = handler.GetSequenceDefinitions();
        project->SetModified(true);
    }
    wxRichTextOutlineStyleList& projectOutlines = project->GetProjectData().m_outlineStyles;
    if (handler.GetOutlineStyles() != projectOutlines) {
        CopyOutlineStyleList(projectOutlines, handler.GetOutlineStyles());
        project->SetModified(true);
    }
    // What the document says about itself fills what the project leaves empty; the book's date is
    // the book's, not that of one document brought into it.
    qbQuobeProjectData& projectData = project->GetProjectData();
    const ebBasicInfo bookBefore = projectData.m_basicInfo;
    const wxRichTextProperties metadataBefore = projectData.m_metadataProperties;
    const wxRichTextProperties customBefore = projectData.m_customMetadataProperties;
    projectData.ImportBookMetadata(handler.GetMetadata(), false);
    if (!bookBefore.m_date.GetFirstValue().empty())
        projectData.m_basicInfo.SetDate(bookBefore.m_date.GetFirstValue());
    if (!(projectData.m_basicInfo == bookBefore) || !(projectData.m_metadataProperties == metadataBefore) ||
        !(projectData.m_customMetadataProperties == customBefore))
        project->SetModified(true);

    // Word's sections start where the writer asked for a new section; each becomes a book section.
    // The page styles the paragraphs start join the project's (headers, footers, page layout), and
    // the book section made from each part names the one it starts with and keeps its own first
    // page number. The children are a linked list: looked up by index, a long book would be
    // quadratic.
    const wxRichTextExtraStyles& pages = handler.GetExtraStyles();
    if (UpdatePageStylesFromMasterPages(project->GetProjectData().m_pageStyles, work, pages))
        project->SetModified(true);
    const auto startNumberOf = [&pages](const wxString& masterPageName) -> long {
        const wxRichTextMasterPageStyle* masterPage = pages.FindMasterPageStyle(masterPageName);
        const wxRichTextPageLayoutStyle* layout =
            masterPage ? pages.FindPageLayoutStyle(masterPage->m_pageLayoutName) : nullptr;
        return layout && layout->m_specifyStartNumber ? layout->m_startNumber : -1;
    };
    const std::vector<wxRichTextObject*> children(work.GetChildren().begin(), work.GetChildren().end());
    std::vector<size_t> starts{0};
    std::vector<long> startNumbers{-1};
    std::vector<wxString> startPageStyles{wxString()};
    for (size_t i = 0; i < children.size(); ++i) {
        auto* paragraph = wxDynamicCast(children[i], wxRichTextParagraph);
        if (!paragraph)
            continue;
        wxRichTextProperties& own = paragraph->GetProperties();
        const bool startsSection = own.HasProperty("MasterPageStyle");
        // An OpenDocument paragraph says its own first page number; Word's page layout does.
        const long startNumber = !startsSection                     ? -1
                                 : own.HasProperty("PageStartNumber") ? own.GetPropertyLong("PageStartNumber")
                                                                     : startNumberOf(own.GetPropertyString("MasterPageStyle"));
        // "Standard" pages are every page without a style of its own: no section needs to name them.
        wxString pageStyle = startsSection ? own.GetPropertyString("MasterPageStyle") : wxString();
        if (pageStyle == "Standard" || !pages.FindMasterPageStyle(pageStyle))
            pageStyle.clear();
        for (const char* name : {"MasterPageStyle", "PageStartNumber", "SectionProperties"})
            own.Remove(name);
        if (startsSection && i > 0) {
            starts.push_back(i);
            startNumbers.push_back(startNumber);
            startPageStyles.push_back(pageStyle);
        } else if (startsSection) {
            startNumbers.front() = startNumber;
            startPageStyles.front() = pageStyle;
        }
    }

    // The document's own title for its first section, else each section's first top-level heading,
    // else the file's name.
    const auto headingOf = [&workSheet](wxRichTextParagraphLayoutBox& content) {
        for (wxRichTextObject* child : content.GetChildren()) {
            auto* paragraph = wxDynamicCast(child, wxRichTextParagraph);
            if (!paragraph)
                continue;
            // Past the automatic styles made for direct formatting to the named one.
            wxString name = paragraph->GetAttributes().GetParagraphStyleName();
            wxRichTextParagraphStyleDefinition* style = workSheet.FindParagraphStyle(name);
            for (int guard = 0; style && name.Contains("+") && guard < 100; ++guard) {
                name = style->GetBaseStyle();
                style = workSheet.FindParagraphStyle(name);
            }
            const wxRichTextAttr attributes = style ? style->GetStyleMergedWithBase(&workSheet) : wxRichTextAttr();
            if (name == "Heading 1" || (attributes.HasOutlineLevel() && attributes.GetOutlineLevel() == 1))
                return paragraph->GetTextForRange(paragraph->GetRange()).Trim().Trim(false).Left(256);
        }
        return wxString();
    };

    tsDocument* position = ChooseImportPosition(parent, before, useGivenPosition);
    const wxString fileName = wxFileName(path).GetFullName();
    std::vector<std::unique_ptr<wxRichTextBuffer>> pieces;
    std::vector<qbTextSectionScrap*> sections;
    for (size_t part = 0; part < starts.size(); ++part) {
        wxRichTextBuffer* content = &work;
        if (starts.size() > 1) {
            const size_t end = part + 1 < starts.size() ? starts[part + 1] : children.size();
            pieces.push_back(std::make_unique<wxRichTextBuffer>());
            content = pieces.back().get();
            content->SetStyleSheet(&workSheet);
            for (size_t i = starts[part]; i < end; ++i)
                content->AppendChild(children[i]->Clone());
            content->UpdateRanges();
        }
        wxString title = part == 0 ? handler.GetMetadata().m_title.Left(256) : wxString();
        if (title.empty())
            title = headingOf(*content);
        if (title.empty())
            title = starts.size() > 1 ? wxString::Format("%s (%d)", wxFileName(path).GetName(), int(part + 1))
                                      : wxFileName(path).GetName();
        qbTextSectionScrap* section = CreateSection(title, parent, position);
        if (!section)
            break;
        section->GetProperties().m_fileName = fileName;
        if (startNumbers[part] >= 0) {
            section->GetProperties().m_pageLayout.m_usePageStartNumber = true;
            section->GetProperties().m_pageLayout.m_pageStartNumber = int(startNumbers[part]);
        }
        if (!startPageStyles[part].empty()) {
            section->GetProperties().m_pageLayout.m_enabled = true;
            section->GetProperties().m_pageLayout.m_pageStyleName = startPageStyles[part];
        }
        sections.push_back(section);
    }
    // A link to a bookmark of the document now may lead into another section.
    qbLinkResolutionContext links;
    if (!pieces.empty()) {
        for (size_t part = 0; part < sections.size(); ++part)
            links.AddDocumentTargets(*pieces[part], fileName, sections[part]->GetId());
        for (size_t part = 0; part < sections.size(); ++part)
            links.ResolveLinks(*pieces[part], fileName);
    }
    for (size_t part = 0; part < sections.size(); ++part) {
        wxRichTextBuffer& content = pieces.empty() ? work : *pieces[part];
        StoreImportedContent(content, workSheet, projectSheet, *sections[part]);
        if (!pieces.empty())
            content.SetStyleSheet(nullptr);
    }
    if (!sections.empty())
        AddDocumentSources(*project, TakeDocumentSources(handler), path);
    return sections.empty() ? nullptr : sections.front();
}

} // namespace

qbTextSectionScrap* ImportWordDocument(const wxString& path, tsDocument* parent, const qbQuobeProjectData&,
                                       wxProgressNotifier* notifier, tsDocument* before, bool useGivenPosition,
                                       wxString& messages)
{
    if (wxFileName(path).GetExt().Lower() == "odt")
        return ImportWordProcessorDocument<wxRichTextODTImportHandler>(path, parent, notifier, before,
                                                                       useGivenPosition, messages);
    return ImportWordProcessorDocument<wxRichTextDOCXHandler>(path, parent, notifier, before, useGivenPosition,
                                                              messages);
}

bool ReadTextFileLines(const wxString& path, const wxString& encoding, wxArrayString& lines, wxString& messages)
{
    lines.clear();
    std::string bytes;
    if (!ReadFileBytes(path, bytes, messages))
        return false;
    lines = DecodeTextLines(bytes, encoding);
    return true;
}

bool ReadDocumentForNewProject(const wxString& path, qbQuobeProjectData& importData, wxRichTextBuffer& buffer,
                               std::vector<wxRichTextParagraph*>& pageBreaks, wxString& title, wxString& messages)
{
    pageBreaks.clear();
    title.clear();
    if (!wxFileName::FileExists(path)) {
        messages += wxString::Format(_("Sorry, %s could not be opened."), path) + "\n";
        return false;
    }
    const wxString extension = wxFileName(path).GetExt().Lower();
    bool read = false;
    if (extension == "txt") {
        std::string bytes;
        if (ReadFileBytes(path, bytes, messages)) {
            buffer.DeleteChildren();
            FillTextBuffer(bytes, importData.m_importSettings, importData.m_epubOptions, wxFileName(path).GetName(),
                           buffer, title);
            read = true;
        }
    } else if (extension == "docx") {
        wxRichTextDOCXHandler handler;
        TakeNumbering(handler, importData, true);
        read = ReadWordFile(path, nullptr, handler, buffer, messages);
        if (read) {
            TakeNumbering(handler, importData, false);
            importData.ImportBookMetadata(handler.GetMetadata(), false);
        }
        title = handler.GetMetadata().m_title.Left(256);
        if (title.empty())
            title = wxFileName(path).GetName();
        // The page styles Word's sections name are not the new project's.
        for (wxRichTextObject* child : buffer.GetChildren())
            for (const char* name : {"MasterPageStyle", "PageStartNumber", "SectionProperties"})
                child->GetProperties().Remove(name);
    } else if (extension == "odt") {
        wxRichTextODTImportHandler handler;
        TakeNumbering(handler, importData, true);
        read = ReadWordFile(path, nullptr, handler, buffer, messages);
        if (read) {
            TakeNumbering(handler, importData, false);
            importData.ImportBookMetadata(handler.GetMetadata(), false);
        }
        title = handler.GetMetadata().m_title.Left(256);
        if (title.empty())
            title = wxFileName(path).GetName();
        for (wxRichTextObject* child : buffer.GetChildren())
            child->GetProperties().Remove("MasterPageStyle");
    } else if (GetImportKind(path) == qbImportKind::HTML) {
        read = ReadHTMLFile(path, importData.m_importSettings, importData.m_epubOptions.m_importEncoding, nullptr,
                            wxString(), buffer, title, messages, &pageBreaks);
    } else {
        messages += wxString::Format(_("Sorry, Quobe cannot import %s files."), extension.Upper()) + "\n";
        return false;
    }
    if (!read)
        return false;
    // The page breaks become the places the splitter may cut at, in the document's order, and
    // leave the paragraphs.
    // A break given in CSS comes as the automatic paragraph style the reader made for it.
    const std::set<wxRichTextParagraph*> found(pageBreaks.begin(), pageBreaks.end());
    pageBreaks.clear();
    wxRichTextStyleSheet* sheet = buffer.GetStyleSheet();
    std::map<wxString, bool> styleBreaks;
    const auto styleBreaksPage = [&](const wxString& name) {
        if (!sheet || name.empty())
            return false;
        const auto known = styleBreaks.find(name);
        if (known != styleBreaks.end())
            return known->second;
        wxRichTextParagraphStyleDefinition* style = sheet->FindParagraphStyle(name);
        const bool breaks = style && style->GetStyleMergedWithBase(sheet).HasPageBreak();
        styleBreaks[name] = breaks;
        return breaks;
    };
    for (wxRichTextObject* child : buffer.GetChildren()) {
        auto* paragraph = wxDynamicCast(child, wxRichTextParagraph);
        if (!paragraph)
            continue;
        const wxRichTextAttr& own = paragraph->GetAttributes();
        if (!own.HasPageBreak() && found.count(paragraph) == 0 && !styleBreaksPage(own.GetParagraphStyleName()))
            continue;
        pageBreaks.push_back(paragraph);
        wxRichTextAttr attributes = paragraph->GetAttributes();
        attributes.SetFlags(attributes.GetFlags() & ~wxTEXT_ATTR_PAGE_BREAK);
        paragraph->SetAttributes(attributes);
    }
    buffer.UpdateRanges();
    return true;
}
