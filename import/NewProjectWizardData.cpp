/*
 * Carries the answers of a new-project or reimport wizard from first defaults to a saved project,
 * all of it kept in one qbNewProjectWizardData that the functions here fill in turn. A seeding
 * function sets the starting answers, the page helpers then read a document, text file or folder
 * and prepare a cover, and CreateProjectFromWizardData checks the lot and makes the project.
 * Document content waits in the settings' rich-text buffer, whose style sheet and page-break
 * pointers must match what it holds at that moment, while folder files are listed first and
 * imported after the project exists. m_contentSource tells whether the buffer is ready, and
 * m_importLog holds the text that explains a failure.
 */
#include "import/NewProjectWizardData.h"

#include "foundation/PathUtils.h"
#include "framework/tsDocument.h"
#include "framework/tsDocumentTemplate.h"
#include "framework/tsProjectManager.h"
#include "import/DocumentImport.h"
#include "import/FixedLayoutPageImport.h"
#include "import/ImportDocuments.h"
#include "import/ImportFileTypes.h"
#include "import/ImportFromProject.h"
#include "build/EpubBookReader.h"
#include "richtextutils/ContainerText.h"
#include "import/MarkdownFiles.h"
#include "foundation/wxStringMatch.h"
#include "project/cdCoverDesign.h"
#include "project/qbBuildConfiguration.h"
#include "project/ProjectAppServices.h"
#include "project/qbExportFormats.h"
#include "project/qbProject.h"

#include <wx/cmdproc.h>
#include <wx/datetime.h>
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/utils.h>
#include <wx/intl.h>
#include <wx/richtext/richtextbuffer.h>

#include <algorithm>

namespace {

// Adds to the end of files and sorts just what this call found, so a caller that runs several
// patterns gets one sorted group after another and must sort again if it wants a single order.
void CollectFiles(const wxString& folder, const wxString& pattern, bool recurse, wxArrayString& files)
{
    // A folder that is not there adds nothing, so callers can pass an unset or deleted folder
    // without testing it first.
    if (!wxDir::Exists(folder))
        return;
    wxArrayString found;
    // wxDIR_DIRS is what makes GetAllFiles go down into sub-folders; with wxDIR_FILES alone it
    // stays in the given one.
    wxDir::GetAllFiles(folder, &found, pattern, recurse ? wxDIR_FILES | wxDIR_DIRS : wxDIR_FILES);
    std::sort(found.begin(), found.end());
    for (const wxString& file : found)
        files.Add(file);
}

// What the user typed wins over what the document says of itself; the document fills the rest.
void KeepTypedDetails(ebBasicInfo& info, const wxString& title, const wxString& author, const wxString& language)
{
    // An empty argument leaves the value in info as it is. ReadWizardDocument passes an empty
    // author and language, so what info holds for those two after the reading stays.
    if (!title.empty())
        info.SetTitle(title);
    if (!author.empty())
        info.SetAuthor(author);
    if (!language.empty())
        info.SetLanguage(language);
}

// The answers that are the user's and not the importer's: metadata, layout and cover.
void ApplyWizardChoices(qbProject& project, const qbNewProjectWizardData& data)
{
    // Runs after the project has been filled, and after a template was taken over, so what is set
    // here replaces what those steps put in.
    qbQuobeProjectData& target = project.GetProjectData();
    const ebBasicInfo& info = data.m_settings.m_data.m_basicInfo;
    // An empty title, author or language is taken as no answer, and the project keeps the value it
    // already has.
    if (!info.GetTitle().empty())
        target.m_basicInfo.SetTitle(info.m_title.GetFirstValue());
    if (!info.m_author.GetFirstValue().empty())
        target.m_basicInfo.SetAuthor(info.m_author.GetFirstValue());
    if (!info.m_language.GetFirstValue().empty())
        target.m_basicInfo.SetLanguage(info.m_language.GetFirstValue());
    // The date is copied without a test for empty, unlike the three values above, so an empty date
    // in the answers empties the project's date too.
    target.m_basicInfo.m_date = info.m_date;

    // The fixed-layout flag is kept in two places, the layout settings and the Epub options, and
    // both are set from the same answer so that they agree.
    const qbFixedLayoutSettings& layout = data.m_settings.m_data.m_fixedLayoutSettings;
    target.m_fixedLayoutSettings = layout;
    target.m_epubOptions.m_fixedLayout = layout.m_fixedLayout;
    // A fixed-layout book is made so by every configuration whose format has fixed pages.
    if (layout.m_fixedLayout) {
        qbBuildConfigurations& configurations = target.m_configurations;
        for (int i = 0; i < configurations.GetCount(); ++i) {
            qbBuildConfiguration* configuration = configurations.GetItem(i);
            // One enabled format from this list is enough, hence the break. A configuration that
            // writes Epub and HTML is switched on at "html", and one that writes none of the five
            // is left alone.
            for (const char* format : {"html", "epub", "mobi", "cbz", "odt"})
                if (configuration->IsFormatEnabled(format)) {
                    configuration->SetBool("Enable fixed layout", true);
                    break;
                }
        }
    }

    // The cover chosen: a picture file, or a design with something to draw.
    cdCoverDesign design;
    // Both branches return early when there is nothing to use, which leaves the project with the
    // covers it was given when it was filled.
    if (data.m_coverFromImageFile) {
        if (data.m_coverImage.empty())
            return;
        if (!design.CreateFromImageFile(data.m_coverImage, "Background")) {
            wxLogWarning(_("Sorry, could not load cover image %s."), data.m_coverImage);
            return;
        }
    } else {
        if (data.m_coverDesign.GetObjectCount() == 0)
            return;
        design.Copy(data.m_coverDesign);
    }
    cdCoverDesigns& designs = target.m_coverDesigns;
    // A design of the same name (a template's "Default Cover", a reimport's own) gives way to the
    // chosen one; otherwise the first design does, so that the configurations' choice stays.
    wxString name = data.m_coverFromImageFile ? wxString() : design.GetName();
    // A picture file brings no design name, so the search is skipped and the first design is
    // replaced. With designs "Front" and "Back", a picture takes over "Front" and its name, while
    // a chosen design called "Back" takes over the second.
    cdCoverDesign* replaced = name.empty() ? nullptr : designs.FindDesign(name);
    if (!replaced && designs.GetCount() > 0)
        replaced = designs.GetItem(0);
    if (replaced)
        name = replaced->GetName();
    else if (name.empty())
        name = _("Cover");
    // The final name is set before the design is stored, because the loop below refers to the
    // design by that name.
    design.SetName(name);
    if (replaced)
        replaced->Copy(design);
    else
        designs.AddDesign(design);
    // Points all configurations at the chosen cover, including one set to "(none)", which
    // FillProjectFromSettings would have passed over.
    qbBuildConfigurations& configurations = target.m_configurations;
    for (int i = 0; i < configurations.GetCount(); ++i)
        configurations.GetItem(i)->SetString("Cover design", name);
}

// A new project takes from the template the components the user chose. The template is only read;
// one that cannot be read leaves no new file behind.
qbProject* CreateFromTemplate(qbNewProjectWizardData& data, qbProject* existing)
{
    // Makes the project first, without the per-format configurations, and then brings in the
    // template's parts. A null result means there is no usable project, and the reason for a
    // failed template is added to the import log.
    qbNewProjectSettings& settings = data.m_settings;
    // The template's own configurations are the ones taken over, not a set per format.
    wxArrayString formats;
    // The list is swapped out just for the next call, which then finds no names and makes no
    // configuration per format. Swapping it back keeps the user's choice in the wizard data, also
    // when the call fails.
    formats.swap(settings.m_initialFormats);
    qbProject* project = CreateProjectFromSettings(settings, existing, nullptr);
    formats.swap(settings.m_initialFormats);
    if (!project)
        return nullptr;
    wxString error;
    if (!ImportFromProject(*project, data.m_projectTemplate, data.m_templateComponents, error)) {
        // A project being filled again keeps its file: its old sections come back by Undo.
        if (!existing) {
            // The path is copied before Close, since the project is not touched again after it and
            // the file can be removed by name alone.
            const wxString path = project->GetFilename();
            project->Close(true);
            if (wxFileName::FileExists(path))
                wxRemoveFile(path);
        }
        // Added to the log rather than assigned, so that messages from reading the document are
        // still there beside the template's error.
        settings.m_data.m_importLog +=
            (error.empty() ? wxString::Format(_("Sorry, could not open the template %s."), data.m_projectTemplate)
                           : error) +
            "\n";
        return nullptr;
    }
    // Taking over the template is part of making the project, nothing to undo.
    if (wxCommandProcessor* history = project->GetCommandProcessor(); history && !existing)
        history->ClearCommands();
    return project;
}

// The file an advanced setting names, while it is there.
wxString ExistingAdvancedSettingFile(const char* setting)
{
    // An unset setting and a file that is gone both give an empty string, so callers can assign
    // the result directly and treat empty as no template.
    const wxString path = qbProjectAppServices::Get().GetAdvancedSettingString(setting, wxString());
    return !path.empty() && wxFileName::FileExists(path) ? path : wxString();
}

// An empty book starts with one empty section to write in.
void AddFirstSection(qbProject& project)
{
    // Does nothing when the Content folder already has children, so it can be called on a project
    // that has sections without adding a stray one.
    tsProjectManager* manager = tsProjectManager::Get();
    tsDocument* content = project.GetContentFolder();
    // A null content folder gives a null template here, which lets the next test cover both and
    // reach content->GetChildren() only when content is set.
    tsDocumentTemplate* sectionTemplate =
        content ? manager->FindDocumentTemplateByTypeName("text-section-document", &project) : nullptr;
    if (!sectionTemplate || !content->GetChildren().empty())
        return;
    // 0x10: shown later, with the project.
    if (tsDocument* section = manager->AddDocument(_("Chapter 1"), sectionTemplate, content, nullptr, nullptr,
                                                   nullptr, 0x10))
        section->Save(tsSAVE_NO_PROMPT);
}

} // namespace

// The result tells whether automatic filling is switched on, not whether a value was filled.
// SeedNewProjectWizardData relies on this: with the setting off it does not put in the user's name
// either.
bool FillDefaultMetadata(ebBasicInfo& info)
{
    qbProjectAppServices& services = qbProjectAppServices::Get();
    if (!services.GetAdvancedSettingBool("Auto-fill metadata", true))
        return false;
    // Each row holds a reference to an element of info, so writing through the table in the loop
    // below changes info itself although the table is const.
    const struct
    {
        ebMetaDataElement& element;
        const char* setting;
    } defaults[] = {{info.m_author, "Default author"}, {info.m_publisher, "Default publisher"},
                    {info.m_url, "Default web site"},  {info.m_subject, "Default subject"},
                    {info.m_language, "Default language"}};
    for (const auto& each : defaults) {
        const wxString value = services.GetAdvancedSettingString(each.setting, wxString());
        // A default goes in only where the first value is empty, so details already present are
        // kept and a second call changes nothing that the first one filled.
        if (each.element.GetFirstValue().empty() && !value.empty())
            each.element.SetFirstValue(value);
    }
    return true;
}

// Prepares the answers for a new project. Formats, project template and style sheet template are
// set only when still empty, while the folder and the date are overwritten on each call.
void SeedNewProjectWizardData(qbNewProjectWizardData& data, const wxString& documentFolder, const wxString& userName)
{
    ebBasicInfo& info = data.m_settings.m_data.m_basicInfo;
    // The user's name is the author unless the writer asked for empty details.
    if (FillDefaultMetadata(info) && info.m_author.GetFirstValue().empty() && !userName.empty())
        info.SetAuthor(userName);
    // Comes after the defaults so that a "Default language" setting wins over "en". It applies
    // even with automatic filling off, so the language does not stay empty.
    if (info.m_language.GetFirstValue().empty())
        info.SetLanguage("en");
    data.m_settings.m_projectFolder = documentFolder;
    // Only the year is stored, as four digits.
    info.m_date.SetFirstValue(wxDateTime::Now().Format("%Y"));
    // Every kind of book, until the writer narrows the choice in the import options.
    if (data.m_settings.m_initialFormats.empty())
        data.m_settings.m_initialFormats = qbExportFormats::Get().GetNamesWithPresets();
    // The templates the writer starts every project from, while their files are there.
    if (data.m_projectTemplate.empty())
        data.m_projectTemplate = ExistingAdvancedSettingFile("Default project template");
    // A reference into the settings, so the assignment below stores the template there and not in
    // a local copy.
    wxString& styleSheet = data.m_settings.m_data.m_importSettings.m_styleSheetTemplate;
    if (styleSheet.empty())
        styleSheet = ExistingAdvancedSettingFile("Default style sheet template");
}

// Prepares the answers for filling an existing project again: its own data is copied into the
// settings, and the start choice is worked out from the import it recorded. The project itself is
// only read.
void SeedReimportWizardData(qbNewProjectWizardData& data, const qbProject& project)
{
    const qbQuobeProjectData& source = project.GetProjectData();
    qbNewProjectSettings& settings = data.m_settings;
    settings.m_data.m_basicInfo = source.m_basicInfo;
    settings.m_data.m_epubOptions = source.m_epubOptions;
    settings.m_data.m_importSettings = source.m_importSettings;
    settings.m_data.m_fixedLayoutSettings = source.m_fixedLayoutSettings;
    // The name goes in without its extension, since NewProjectPath adds ".quobe" again; name and
    // folder together lead back to the same file.
    const wxFileName file(project.GetFilename());
    settings.m_projectFileName = file.GetName();
    settings.m_projectFolder = file.GetPath();
    const qbImportSettings& import = source.m_importSettings;
    // Starting from nothing is the fallback. The recorded file or folder is offered only while it
    // still exists on disk, so a source that was moved or deleted does not come up as the choice.
    data.m_startChoice = qbNewProjectWizardData::FromNothing;
    if (import.m_importMethod == qbImportSettings::ImportFromFile && wxFileName::FileExists(import.m_file)) {
        data.m_startChoice = qbNewProjectWizardData::FromDocument;
        data.m_importDocument = import.m_file;
    } else if (import.m_importMethod == qbImportSettings::ImportFromFolder && wxDir::Exists(import.m_folder)) {
        data.m_startChoice = qbNewProjectWizardData::FromFolder;
        data.m_importFolder = import.m_folder;
    }
    // A template that would replace the project with itself is no template.
    if (!import.m_projectTemplate.empty() && wxFileName::FileExists(import.m_projectTemplate) &&
        !wxFileName(import.m_projectTemplate).SameAs(file))
        data.m_projectTemplate = import.m_projectTemplate;
    else if (data.m_projectTemplate.empty())
        data.m_projectTemplate = ExistingAdvancedSettingFile("Default project template");
    // Refers to the copy in the settings, not to the project's own data, so replacing a template
    // that has disappeared leaves the project unchanged.
    wxString& styleSheet = settings.m_data.m_importSettings.m_styleSheetTemplate;
    if (styleSheet.empty() || !wxFileName::FileExists(styleSheet))
        styleSheet = ExistingAdvancedSettingFile("Default style sheet template");
    // The project's cover, which the Cover page offers as the original design: the one its first
    // configuration names, else its first.
    const cdCoverDesign* cover = nullptr;
    // The named design may not be among the project's designs; FindDesign then gives null and the
    // first design is taken instead.
    if (source.m_configurations.GetCount() > 0)
        cover = source.m_coverDesigns.FindDesign(source.m_configurations.GetItem(0)->GetString("Cover design"));
    if (!cover && source.m_coverDesigns.GetCount() > 0)
        cover = source.m_coverDesigns.GetItem(0);
    // With no design at all m_coverDesign keeps what it had. PrepareWizardCoverDesigns later
    // stores this copy as the original before it can be replaced.
    if (cover)
        data.m_coverDesign.Copy(*cover);
    // The format list is rebuilt from the names of the project's configurations. On a reimport
    // AddInitialConfigurations makes nothing from it, so the list describes the project and does
    // not change it.
    settings.m_initialFormats.clear();
    const qbBuildConfigurations& configurations = source.m_configurations;
    for (int i = 0; i < configurations.GetCount(); ++i) {
        const wxString& name = configurations.GetItem(i)->GetName();
        // Two configurations may share a name; the list takes it once. The comparison minds case,
        // so "Epub" and "EPUB" would both be listed.
        if (settings.m_initialFormats.Index(name, true) == wxNOT_FOUND)
            settings.m_initialFormats.Add(name);
    }
}

// Reads the chosen document into the settings' buffer and marks the content as one document. On
// failure it empties the buffer, explains itself in the import log and marks the content as
// absent, so that creating the project tries the reading again.
bool ReadWizardDocument(qbNewProjectWizardData& data)
{
    qbNewProjectSettings& settings = data.m_settings;
    settings.m_data.m_importLog.clear();
    const wxString path = data.m_importDocument;
    // m_bufferSheet owns the sheet and the buffer only points to it. Replacing it destroys the
    // previous sheet, so the buffer must be given the new one before its styles are used.
    settings.m_bufferSheet = std::make_unique<wxRichTextStyleSheet>();
    qbProject::CreateDefaultStyleSheet(settings.m_bufferSheet.get(), 12);
    wxRichTextBuffer& buffer = settings.m_data.m_buffer;
    buffer.SetStyleSheet(settings.m_bufferSheet.get());
    ebBasicInfo& info = settings.m_data.m_basicInfo;
    // Taken before the reading, because the reader is handed the whole of m_data, title included,
    // and could replace what the user typed.
    const wxString typedTitle = info.m_title.GetFirstValue();
    wxString title;
    wxString messages;
    settings.m_data.m_importSettings.m_file = path;
    settings.m_data.m_importSettings.m_importMethod = qbImportSettings::ImportFromFile;
    // The page breaks it fills in are pointers to paragraphs of this buffer and are good only
    // while those paragraphs exist.
    if (!ReadDocumentForNewProject(path, settings.m_data, buffer, settings.m_pageBreaks, title, messages)) {
        settings.m_data.m_importLog = messages.empty() ? wxString::Format(_("Sorry, could not import %s."), path)
                                                       : messages;
        // Whatever was read before the failure is dropped, so that half a document cannot reach
        // the project or the cover search.
        buffer.DeleteChildren();
        settings.m_contentSource = qbNewProjectSettings::NoContent;
        return false;
    }
    // The report gathers the messages of successive readings, while the import log below holds
    // those of the latest one.
    settings.m_reportText << messages;
    // What was left out is worth a look, but does not stop the project.
    settings.m_data.m_importLog = messages;
    // The typed title comes first, then the document's. When both are empty, KeepTypedDetails
    // leaves the title as the reader set it.
    KeepTypedDetails(info, typedTitle.empty() ? title : typedTitle, wxString(), wxString());
    settings.m_contentSource = qbNewProjectSettings::OneDocument;
    return true;
}

// Text files go through ConvertWizardText, where the user says which lines are headings. The
// extension is lowered first, so "NOTES.TXT" counts as well.
bool UsesTextFilePage(const qbNewProjectWizardData& data)
{
    return data.m_startChoice == qbNewProjectWizardData::FromDocument &&
           wxFileName(data.m_importDocument).GetExt().Lower() == "txt";
}

// On failure the reader's messages become the error text and false is returned. On success a
// single empty last entry is dropped: "a", "", "" becomes "a", "", so a blank line the writer left
// at the end is kept.
bool ReadWizardTextFile(const wxString& path, const wxString& encoding, wxArrayString& lines, wxString& error)
{
    wxString messages;
    if (!ReadTextFileLines(path, encoding, lines, messages)) {
        error = messages.Trim();
        return false;
    }
    // A final line break ends the last line; it starts none.
    if (!lines.empty() && lines.Last().empty())
        lines.RemoveAt(lines.size() - 1);
    return true;
}

// Turns plain lines into styled paragraphs in the settings' buffer, starting afresh on each call
// so the user can try another pattern. A preview box, when given, receives copies of the
// beginning; it is not emptied here, so a caller that reuses one has to clear it.
qbTextConversion ConvertWizardText(qbNewProjectWizardData& data, const wxArrayString& lines,
                                   wxRichTextParagraphLayoutBox* preview)
{
    qbNewProjectSettings& settings = data.m_settings;
    // The split style is set to the chapter heading style, so the paragraphs made into headings
    // below are the ones where FindSplitParagraphs sees a new section begin.
    qbImportSettings& import = settings.m_data.m_importSettings;
    import.m_file = data.m_importDocument;
    import.m_importMethod = qbImportSettings::ImportFromFile;
    import.m_splitMethod = qbImportSettings::SplitByStyle;
    import.m_splitStyle = import.m_chapterHeadingStyle;
    settings.m_bufferSheet = std::make_unique<wxRichTextStyleSheet>();
    qbProject::CreateDefaultStyleSheet(settings.m_bufferSheet.get(), 12);
    wxRichTextBuffer& buffer = settings.m_data.m_buffer;
    // The paragraphs of an earlier try go before new ones are added; otherwise each new pattern
    // would append the whole text again.
    buffer.DeleteChildren();
    buffer.SetStyleSheet(settings.m_bufferSheet.get());
    // These pointers referred to paragraphs that were just deleted, so they must be cleared along
    // with them.
    settings.m_pageBreaks.clear();
    // Marks the buffer as ready, which keeps CreateProjectFromWizardData from reading the file
    // again and losing the headings chosen here.
    settings.m_contentSource = qbNewProjectSettings::OneDocument;

    wxStringMatch matcher;
    matcher.SetPatterns(data.m_textSplitPattern, false);
    const bool matchedHeading = data.m_textHeading == qbNewProjectWizardData::MatchedLineHeading;
    const bool nextHeading = data.m_textHeading == qbNewProjectWizardData::NextLineHeading;
    qbTextConversion found;
    // Counts the non-blank lines since the last match, the matched line included. For "Chapter 1",
    // a blank line, "It began" and "Then", the match resets it to 0 and ends at 1, the blank line
    // leaves it at 1, "It began" sees 1 and "Then" sees 2.
    int sinceMatch = 0;
    // No-break spaces, because ordinary ones in a row would be shown as one in HTML. With a
    // setting of 4, "a", tab, "b" becomes "a", four no-break spaces, "b".
    const wxString tabSpaces(wxUniChar(0xA0), import.m_tabsToSpaces > 0 ? size_t(import.m_tabsToSpaces) : 0);
    for (wxString line : lines) {
        // Trimming comes before the tabs are replaced, so indenting tabs disappear and only those
        // inside the line turn into spaces.
        line.Trim(true).Trim(false);
        if (import.m_tabsToSpaces > 0)
            line.Replace("\t", tabSpaces);
        // A line of nothing but white space is empty by now and counts as blank here.
        if (line.empty() && import.m_discardEmptyParagraphs)
            continue;
        bool matched = false;
        bool heading = false;
        if (!line.empty() && matcher.Matches(line)) {
            matched = true;
            ++found.matches;
            sinceMatch = 0;
            heading = matchedHeading;
        }
        if (!line.empty() && sinceMatch == 1 && nextHeading)
            heading = true;
        // A matched line can be left out only when it is not the heading itself. It is still
        // counted below, so the line after it is treated as the first one following a match.
        if (!(data.m_removeMatchedLines && matched && !matchedHeading)) {
            wxString style;
            if (heading)
                style = import.m_chapterHeadingStyle;
            else if (found.matches == 0 || sinceMatch == 1)
                style = import.m_firstParagraphStyle;
            else
                style = import.m_subsequentParagraphStyle;
            wxRichTextAttr attributes;
            // With the "no style" choice the paragraph carries no style name at all, and splitting
            // by style will pass over it.
            if (!qbImportSettings::IsNoStyle(style))
                attributes.SetParagraphStyleName(style);
            // The buffer owns the paragraph once it is appended. The preview needs an object of
            // its own, since a paragraph belongs to one parent and is deleted with it.
            auto* paragraph = new wxRichTextParagraph(line, &buffer);
            paragraph->SetAttributes(attributes);
            buffer.AppendChild(paragraph);
            // The preview stops at the fourth match: it shows what comes before the first match
            // and the text of the first three, and the fourth matched line is already left out.
            if (preview && found.matches < 4) {
                auto* copy = new wxRichTextParagraph(line, preview);
                copy->SetAttributes(attributes);
                preview->AppendChild(copy);
            }
        }
        // Outside the test above on purpose, so that removed lines still count towards the total
        // and the distance from the match.
        if (!line.empty()) {
            ++found.lines;
            ++sinceMatch;
        }
    }
    // Blank or fully removed input still leaves one empty paragraph, so the buffer is never
    // without content to work on.
    if (buffer.GetChildCount() == 0)
        buffer.AddParagraph(wxString());
    if (found.matches == 0)
        found.result = _("There were no matches - please try again.");
    else if (found.lines / 2 < found.matches)
        found.result = wxString::Format(_("There were probably too many matches (%d of %d) - please try again."),
                                        found.matches, found.lines);
    else
        found.result = wxString::Format(_("%d of %d matches found! Please review to check they are correct."),
                                        found.matches, found.lines);
    return found;
}

// True only once the document has been read, because the choices on that page are tried out on the
// buffer's content. Plain text is not in the list, having a page of its own.
bool UsesSingleFilePage(const qbNewProjectWizardData& data)
{
    if (data.m_startChoice != qbNewProjectWizardData::FromDocument ||
        data.m_settings.m_contentSource != qbNewProjectSettings::OneDocument)
        return false;
    const wxString extension = wxFileName(data.m_importDocument).GetExt().Lower();
    return IsMarkdownFile(extension) ||
           wxSplit("odt;docx;htm;html;xhtml;xml;shtml", ';', '\0').Index(extension) != wxNOT_FOUND;
}

// Counts the paragraphs at which the current choices would begin a new section, without changing
// the buffer. When texts is given it receives the trimmed text of each, in document order; null
// asks for the count alone.
int FindSplitParagraphs(const qbNewProjectWizardData& data, wxArrayString* texts)
{
    const qbImportSettings& import = data.m_settings.m_data.m_importSettings;
    const wxRichTextBuffer& buffer = data.m_settings.m_data.m_buffer;
    const std::vector<wxRichTextParagraph*>& breaks = data.m_settings.m_pageBreaks;
    wxStringMatch matcher;
    if (import.m_splitMethod == qbImportSettings::SplitByText)
        matcher.SetPatterns(import.m_splitText, false);
    else if (import.m_splitMethod == qbImportSettings::SplitByStyle && !qbImportSettings::IsNoStyle(import.m_splitStyle))
        matcher.SetPatterns(import.m_splitStyle, false);
    int count = 0;
    for (wxRichTextObject* child : buffer.GetChildren()) {
        // Looks at the buffer's direct children only, and passes over those that are not
        // paragraphs.
        auto* paragraph = wxDynamicCast(child, wxRichTextParagraph);
        if (!paragraph)
            continue;
        wxString text = GetFieldsText(paragraph);
        text.Trim(true).Trim(false);
        bool matched = false;
        // A paragraph in the split style counts even when it has no text, so texts can hold empty
        // entries. Splitting by text needs a line that is not blank.
        if (import.m_splitMethod == qbImportSettings::SplitByStyle) {
            const wxString style = paragraph->GetAttributes().GetParagraphStyleName();
            matched = !style.empty() && !qbImportSettings::IsNoStyle(import.m_splitStyle) && matcher.Matches(style);
        } else if (import.m_splitMethod == qbImportSettings::SplitByText) {
            matched = !text.empty() && matcher.Matches(text);
        } else {
            // Page breaks are compared by address, so the list must come from the same reading as
            // the buffer.
            matched = std::find(breaks.begin(), breaks.end(), paragraph) != breaks.end();
        }
        if (!matched)
            continue;
        ++count;
        if (texts)
            texts->Add(text);
    }
    return count;
}

// Lists the folder's files of the kinds the user ticked, sorted by path, with one file for each
// stem across the kinds. ScanWizardFolder takes its chapters from this list in this order.
wxArrayString ListWizardFolderFiles(const qbNewProjectWizardData& data)
{
    const wxString& folder = data.m_importFolder;
    // The separator at the end matters: "/book/build/" leaves out what lies in that folder but
    // keeps "/book/buildings/a.md". DirName gives the same result whether or not the folder was
    // typed with a final separator.
    const wxString excluded = wxFileName::DirName(folder).GetFullPath() + "build" + wxFILE_SEP_PATH;
    const auto collect = [&](const wxArrayString& extensions) {
        wxArrayString found;
        for (const wxString& extension : extensions)
            CollectFiles(folder, "*." + extension, data.m_searchSubfolders, found);
        // A path that two patterns both find is kept once, at its first place.
        wxArrayString kept;
        for (const wxString& path : found)
            if (!path.StartsWith(excluded) && kept.Index(path, true) == wxNOT_FOUND)
                kept.Add(path);
        return kept;
    };
    // The stem keeps its folder, so "one/intro.md" claims "one/intro.html" but not
    // "two/intro.html".
    const auto stem = [](const wxString& path) {
        wxFileName name(path);
        name.ClearExt();
        return name.GetFullPath();
    };
    wxArrayString all;
    // Of one stem the Markdown source wins over the HTML made from it, and either over text.
    wxArrayString claimed;
    if (data.m_addMarkdownFiles)
        for (const wxString& path : collect(GetMarkdownExtensions())) {
            all.Add(path);
            claimed.Add(stem(path));
        }
    if (data.m_addHTMLFiles)
        for (const wxString& path : collect(wxSplit("htm;html;xhtml", ';', '\0')))
            if (claimed.Index(stem(path), true) == wxNOT_FOUND) {
                // A page claims its stem as soon as it is added, so among the HTML kinds the
                // earlier extension wins: with "a.htm" and "a.html" side by side, only "a.htm" is
                // listed.
                all.Add(path);
                claimed.Add(stem(path));
            }
    // Text comes last and has nothing after it to keep out, so it only checks the claimed stems
    // and adds none.
    if (data.m_addTextFiles)
        for (const wxString& path : collect(wxArrayString(1, "txt")))
            if (claimed.Index(stem(path), true) == wxNOT_FOUND)
                all.Add(path);
    // Mixes the kinds into one order by path. The comparison goes character by character, so
    // "10.md" comes before "2.md".
    std::sort(all.begin(), all.end());
    return all;
}

namespace {

// The first line that is not blank, when another line follows it; the file read as the import will
// read it.
wxString FirstLineTitle(const wxString& path)
{
    wxArrayString lines;
    wxString messages;
    // A file above 1 MiB is not read just for a title. It gets an empty one, and ScanWizardFolder
    // then falls back on the file name or a chapter number.
    if (wxFileName::GetSize(path) > 1024 * 1024 || !ReadTextFileLines(path, wxString(), lines, messages))
        return wxString();
    for (size_t i = 0; i < lines.size(); ++i) {
        wxString line = lines[i];
        line.Trim(true).Trim(false);
        if (line.empty())
            continue;
        // A later line with text is required, because a file of a single line would otherwise give
        // its whole content as the title. The copy is there because Trim changes the string it
        // works on.
        for (size_t j = i + 1; j < lines.size(); ++j)
            if (!wxString(lines[j]).Trim(true).Trim(false).empty())
                return line;
        return wxString();
    }
    return wxString();
}

// Files above 4 MiB, and those that cannot be opened or read, give an empty title and leave the
// choice to the scan.
wxString MarkdownFileTitle(const wxString& path)
{
    wxString text;
    wxFFile file(path, "rb");
    if (wxFileName::GetSize(path) > 4 * 1024 * 1024 || !file.IsOpened() || !file.ReadAll(&text, wxConvUTF8))
        return wxString();
    return GetMarkdownTitle(text);
}

} // namespace

// Rebuilds the chapter list and the cover pictures from the folder. Running it again throws away
// titles changed since the last scan, so it should follow a change of folder or file kinds and not
// happen in between.
void ScanWizardFolder(qbNewProjectWizardData& data)
{
    wxBusyCursor busy;
    data.m_folderContent.clear();
    // Set even when no file is found, since it records that the scan took place;
    // CreateProjectFromWizardData then uses the list as it stands, with the user's changes.
    data.m_folderScanned = true;
    const wxArrayString files = ListWizardFolderFiles(data);
    for (size_t i = 0; i < files.size(); ++i) {
        const wxString& path = files[i];
        const wxString extension = wxFileName(path).GetExt().Lower();
        wxString title;
        if (extension == "html" || extension == "htm" || extension == "xhtml")
            title = GetHtmlFileTitle(path, false);
        else if (extension == "txt")
            title = data.m_takeTitleFromFirstLine ? FirstLineTitle(path) : wxString();
        else
            title = MarkdownFileTitle(path);
        title.Trim(true).Trim(false);
        // The title is the path below the import folder without its extension: "part1/intro.txt"
        // gives "part1/intro", which tells apart files of the same name in different sub-folders.
        if (title.empty() && data.m_titlesFromFileNames) {
            wxFileName relative(path);
            relative.ClearExt();
            // A path that cannot be made relative to the folder is cut down to the bare file name.
            if (!relative.MakeRelativeTo(data.m_importFolder))
                relative = wxFileName(wxFileName(path).GetName());
            // The Unix form gives forward slashes on all platforms, so the same folder yields the
            // same titles everywhere.
            title = relative.GetFullPath(wxPATH_UNIX);
        } else if (title.empty()) {
            // The number is the file's place in the whole list, not a count of untitled files: if
            // only the third file lacks a title, it becomes "Chapter 3".
            title = wxString::Format(_("Chapter %d"), int(i + 1));
        }
        data.m_folderContent.push_back({path, title});
    }
    // The folder's pictures, any of which may be the cover; the books made in "build" are not.
    data.m_coverImages.clear();
    wxArrayString pictures;
    // Some patterns are given in capitals too, for file systems that mind case. Where case does
    // not matter both forms find the same file, and the check for duplicates below keeps it once.
    for (const char* pattern : {"*.png", "*.jpg", "*.jpeg", "*.gif", "*.bmp", "*.tif", "*.tiff", "*.PNG", "*.JPG",
                                "*.JPEG", "*.GIF"})
        CollectFiles(data.m_importFolder, pattern, data.m_searchSubfolders, pictures);
    // Each pattern added its own sorted group, so the whole list is sorted here to mix the picture
    // types by path.
    pictures.Sort();
    const wxString buildFolder = wxFileName(data.m_importFolder, "build").GetFullPath() + wxFILE_SEP_PATH;
    for (const wxString& picture : pictures)
        if (!picture.StartsWith(buildFolder) && data.m_coverImages.Index(picture, true) == wxNOT_FOUND)
            data.m_coverImages.Add(picture);
}

// Copies into design the first picture near the start of the content that is wide enough to be a
// cover. When none qualifies it returns false and leaves design as it was.
bool MakeCoverDesignFromContent(const wxRichTextParagraphLayoutBox& content, cdCoverDesign& design)
{
    // A picture narrower than this is an ornament or an icon, not a cover.
    constexpr int kSmallestCoverWidth = 200;
    // Limits the search to the beginning, where a cover would be, and keeps a long book from
    // having all its pictures decoded. Children that are not paragraphs count towards the 40 as
    // well.
    constexpr size_t kParagraphsSearched = 40;
    size_t paragraphs = 0;
    for (wxRichTextObjectList::compatibility_iterator node = content.GetChildren().GetFirst();
         node && paragraphs < kParagraphsSearched; node = node->GetNext(), ++paragraphs) {
        const auto* paragraph = wxDynamicCast(node->GetData(), wxRichTextParagraph);
        if (!paragraph)
            continue;
        for (wxRichTextObjectList::compatibility_iterator child = paragraph->GetChildren().GetFirst(); child;
             child = child->GetNext()) {
            auto* picture = wxDynamicCast(child->GetData(), wxRichTextImage);
            if (!picture)
                continue;
            wxRichTextImageBlock& block = picture->GetImageBlock();
            if (!block.IsOk() || block.GetDataSize() == 0)
                continue;
            wxImage image;
            {
                // A damaged picture is passed over without a message. The silence ends with this
                // block, so anything logged while the design is made is still shown.
                wxLogNull quiet;
                // The picture is decoded only to check it and measure its width: 199 pixels are
                // passed over, 200 are accepted. The design is made from the block's stored data,
                // not from this image.
                if (!block.Load(image) || !image.IsOk() || image.GetWidth() < kSmallestCoverWidth)
                    continue;
            }
            cdCoverDesign made;
            if (made.CreateFromImageData(block.GetData(), block.GetDataSize(), block.GetImageType(), _("Cover"))) {
                design.Copy(made);
                return true;
            }
        }
    }
    return false;
}

// The user's folder is searched first, so an edited template there stands in for the program's
// file of the same name. The result is empty when neither folder has it.
wxString FindCoverDesignTemplate(const wxString& fileName, const wxString& programTemplates,
                                 const wxString& userTemplates)
{
    for (const wxString& folder : {userTemplates, programTemplates}) {
        if (folder.empty())
            continue;
        const wxString path = wxFileName(folder, fileName).GetFullPath();
        if (wxFileName::FileExists(path))
            return path;
    }
    return wxString();
}

// Loads into a local design first, so a template that is missing or does not load leaves the
// caller's design alone.
bool LoadDefaultCoverDesign(cdCoverDesign& design, const wxString& programTemplates, const wxString& userTemplates)
{
    const wxString path = FindCoverDesignTemplate("Default Cover.dtempl", programTemplates, userTemplates);
    cdCoverDesign loaded;
    if (path.empty() || !loaded.LoadTemplate(path))
        return false;
    // The fixed name is the one FillProjectFromSettings gives to the user's default cover, so
    // ApplyWizardChoices finds that design by name and replaces it instead of adding a second.
    loaded.SetName("Default Cover");
    design.Copy(loaded);
    return true;
}

// Sets up the original and the new design and picks the one that counts as chosen. The buffer must
// have been filled before this if a picture from the document is to be found.
void PrepareWizardCoverDesigns(qbNewProjectWizardData& data, const wxString& programTemplates,
                               const wxString& userTemplates, bool reimport)
{
    // The original is saved once, before m_coverDesign can be replaced below. On a later call it
    // already has objects and is kept, even if the chosen design is by then a new one.
    if (data.m_originalCoverDesign.GetObjectCount() == 0)
        data.m_originalCoverDesign.Copy(data.m_coverDesign);
    cdCoverDesign made;
    // A picture from the document is preferred, and the default template is tried only when there
    // is none.
    const bool found = MakeCoverDesignFromContent(data.m_settings.m_data.m_buffer, made) ||
                       LoadDefaultCoverDesign(made, programTemplates, userTemplates);
    if (found)
        data.m_newCoverDesign.Copy(made);
    // A reimport falls back on the project's own cover when nothing new was found, and the flag is
    // set to match. For a new project without a find, the chosen design stays as it was.
    if (reimport && (data.m_useOriginalDesign || !found)) {
        data.m_useOriginalDesign = true;
        data.m_coverDesign.Copy(data.m_originalCoverDesign);
    } else if (found) {
        data.m_coverDesign.Copy(data.m_newCoverDesign);
    }
}

// Fills only designs that are still empty, so a cover the user has picked or edited survives
// repeated calls. If no template loads, both may stay empty and ApplyWizardChoices then leaves the
// project's covers alone.
void PrepareWizardCoverDesign(qbNewProjectWizardData& data, const wxString& programTemplates,
                              const wxString& userTemplates)
{
    if (data.m_newCoverDesign.GetObjectCount() == 0)
        LoadDefaultCoverDesign(data.m_newCoverDesign, programTemplates, userTemplates);
    if (data.m_coverDesign.GetObjectCount() == 0 && data.m_newCoverDesign.GetObjectCount() > 0)
        data.m_coverDesign.Copy(data.m_newCoverDesign);
}

// CheckWizardDocumentExtension asks this same table, so adding a type here also changes which
// documents the wizard accepts.
wxWildcardHelper MakeWizardImportFileTypes()
{
    wxWildcardHelper types;
    types.Add(_("Epub Files"), "*.epub");
    types.Add(_("Text Files"), "*.txt");
    types.Add(_("Markdown Files"), GetMarkdownWildcard() + ";*.textpack");
    types.Add(_("Microsoft Reader Files"), "*.lit");
    types.Add(_("Kindle Files"), "*.prc;*.mobi");
    types.Add(_("OpenDocument Files"), "*.odt");
    types.Add(_("RTF Files"), "*.rtf");
    types.Add(_("HTML Files"), "*.htm;*.html;*.xhtml;*.shtml;*.xml");
    types.Add(_("HHP Files"), "*.hhp");
    types.Add(_("Microsoft OpenXML Word Files"), "*.docx");
    types.Add(_("PDF Files"), "*.pdf");
    types.Add(_("CBZ Files"), "*.cbz");
    types.Add(_("All Files"), "*.*");
    return types;
}

// An empty result means the extension is accepted; anything else is the message for the user. Only
// the name is looked at, not whether the file exists.
wxString CheckWizardDocumentExtension(const wxString& path)
{
    const wxString extension = wxFileName(path).GetExt().Lower();
    if (MakeWizardImportFileTypes().IsKnownExtension(extension))
        return wxString();
    return wxString::Format(_("Sorry, unrecognised extension %s."), extension);
}

namespace {

// Counts the files a folder import takes until the first, and the word-processor files seen.
class ImportableFileFinder : public wxDirTraverser
{
public:
    wxDirTraverseResult OnFile(const wxString& path) override
    {
        const wxString extension = wxFileName(path).GetExt().Lower();
        if (wxSplit("txt,html,htm,xml,xhtml", ',').Index(extension) != wxNOT_FOUND || IsMarkdownFile(extension)) {
            found = true;
            // One usable file answers the question, so the walk ends here and a large folder is
            // not read to its end. wordProcessorFiles is therefore a full answer only when found
            // stays false.
            return wxDIR_STOP;
        }
        if (extension == "odt" || extension == "docx")
            wordProcessorFiles = true;
        return wxDIR_CONTINUE;
    }
    wxDirTraverseResult OnDir(const wxString&) override { return wxDIR_CONTINUE; }
    // Skips a folder that cannot be opened and goes on with the rest, instead of giving up the
    // whole walk.
    wxDirTraverseResult OnOpenError(const wxString&) override { return wxDIR_IGNORE; }

    bool found = false;
    bool wordProcessorFiles = false;
};

} // namespace

// Empty when the folder holds at least one file of a usable kind, otherwise the message to show.
// Sub-folders are searched as well.
wxString CheckWizardImportFolder(const wxString& folder)
{
    wxDir dir;
    if (folder.empty() || !wxDir::Exists(folder))
        return _("Please enter a valid folder.");
    ImportableFileFinder finder;
    {
        // An unreadable sub-folder is passed over, not reported.
        wxLogNull quiet;
        // Links are not followed, so a link that points back to a parent folder cannot send the
        // walk round in circles.
        if (dir.Open(folder))
            dir.Traverse(finder, wxString(), wxDIR_FILES | wxDIR_DIRS | wxDIR_NO_FOLLOW);
    }
    if (finder.found)
        return wxString();
    wxString extensions = "txt,html,htm,xml,xhtml";
    for (const wxString& markdown : GetMarkdownExtensions())
        extensions << "," << markdown;
    wxString message = _("The folder must contain HTML, text, or Markdown files.") + "\n" +
                       _("Valid file extensions are:") + " " + extensions;
    // The advice on joining documents appears only when such files were seen, since for other
    // folders it would explain nothing.
    if (finder.wordProcessorFiles)
        message << "\n"
                << _("It is best to combine multiple word processor files into one file before importing. Quobe "
                     "can split them into separate sections during import. Or, you can import individual files "
                     "using the menu command 'File | Import | Import Document' after creating your project.");
    return message;
}

// Returns the first problem found, or an empty string. It is more than a test: a project folder
// that does not exist is made here, and it stays even if a later check fails.
wxString CheckNewProjectWizardData(const qbNewProjectWizardData& data)
{
    const qbNewProjectSettings& settings = data.m_settings;
    wxString name = settings.m_projectFileName;
    // The ending is six characters long, so "Novel.quobe" and "Novel.QUOBE" both become "Novel"
    // before the name is judged. A name of nothing but the ending becomes empty and is refused.
    if (name.Lower().EndsWith(".quobe"))
        name.RemoveLast(6);
    // The name must come through MakeSafeFilename unchanged. This way the user is told about a bad
    // character instead of finding the project under another name than the one typed.
    if (name.empty() || MakeSafeFilename(name, true, true) != name || name.Contains("/") || name.Contains("\\"))
        return wxString::Format(_("Sorry, \"%s\" cannot be the name of a project file."), settings.m_projectFileName);
    // Missing parent folders are made as well. This must come before the test for writing, which
    // needs a folder that exists.
    if (!wxDir::Exists(settings.m_projectFolder) && !wxFileName::Mkdir(settings.m_projectFolder, wxS_DIR_DEFAULT,
                                                                       wxPATH_MKDIR_FULL))
        return wxString::Format(_("Sorry, could not make the folder %s."), settings.m_projectFolder);
    if (!wxFileName::IsDirWritable(settings.m_projectFolder))
        return wxString::Format(_("Sorry, the folder %s cannot be written to."), settings.m_projectFolder);
    if (!data.m_projectTemplate.empty() && !wxFileName::FileExists(data.m_projectTemplate))
        return wxString::Format(_("Sorry, the template %s could not be found."), data.m_projectTemplate);
    // Replacing the template with the new project would lose the template before it is read.
    if (!data.m_projectTemplate.empty() && wxFileName(data.m_projectTemplate).SameAs(wxFileName(NewProjectPath(settings))))
        return wxString::Format(_("Sorry, the new project cannot replace its template %s."), data.m_projectTemplate);
    if (data.m_startChoice == qbNewProjectWizardData::FromDocument && !wxFileName::FileExists(data.m_importDocument))
        return wxString::Format(_("Sorry, %s could not be opened."), data.m_importDocument);
    if (data.m_startChoice == qbNewProjectWizardData::FromFolder && !wxDir::Exists(data.m_importFolder))
        return wxString::Format(_("Sorry, the folder %s could not be found."), data.m_importFolder);
    return wxString();
}

// Runs the whole creation or reimport in a fixed order: check, read, make or fill the project,
// apply the answers, add sections, save, show. Returns null when it stops early; for the failures
// found here the reason is in the import log.
qbProject* CreateProjectFromWizardData(qbNewProjectWizardData& data, qbProject* existing)
{
    qbNewProjectSettings& settings = data.m_settings;
    if (existing && existing->IsReadOnly()) {
        settings.m_data.m_importLog =
            wxString::Format(_("Sorry, %s is read-only."), existing->GetFilename()) + "\n";
        return nullptr;
    }
    const wxString problem = CheckNewProjectWizardData(data);
    if (!problem.empty()) {
        settings.m_data.m_importLog = problem + "\n";
        return nullptr;
    }
    // Reads the document only if no page has done so yet. A text file converted by
    // ConvertWizardText is already marked as read, and reading it again would replace its styled
    // paragraphs.
    if (data.m_startChoice == qbNewProjectWizardData::FromDocument &&
        settings.m_contentSource != qbNewProjectSettings::OneDocument && !ReadWizardDocument(data))
        return nullptr;
    // The user may have read a document and then gone back to another start choice; without this
    // the old buffer would still be cut into sections.
    if (data.m_startChoice != qbNewProjectWizardData::FromDocument)
        settings.m_contentSource = qbNewProjectSettings::NoContent;
    // What the project was made from, so that it can be reimported from there.
    qbImportSettings& import = settings.m_data.m_importSettings;
    // The document choice has no branch here because ReadWizardDocument and ConvertWizardText have
    // already recorded the file and the method.
    if (data.m_startChoice == qbNewProjectWizardData::FromFolder) {
        import.m_importMethod = qbImportSettings::ImportFromFolder;
        import.m_folder = data.m_importFolder;
    } else if (data.m_startChoice == qbNewProjectWizardData::FromNothing) {
        import.m_importMethod = qbImportSettings::ImportNothing;
    }
    import.m_projectTemplate = data.m_projectTemplate;
    qbProject* project = nullptr;
    if (!data.m_projectTemplate.empty()) {
        project = CreateFromTemplate(data, existing);
    } else {
        project = CreateProjectFromSettings(settings, existing, nullptr);
    }
    if (!project)
        return nullptr;
    // Has to follow the creation, because the filling step and the template bring metadata,
    // configurations and covers of their own that the user's answers must override.
    ApplyWizardChoices(*project, data);
    // A template counts as content, so a project made from one gets no extra page or section.
    const bool empty = data.m_startChoice == qbNewProjectWizardData::FromNothing && data.m_projectTemplate.empty();
    const qbFixedLayoutSettings& layout = settings.m_data.m_fixedLayoutSettings;
    // A fixed-layout book starts with its pages; without the page kind it still gets a section.
    const bool pages = empty && layout.m_fixedLayout && AddInitialFixedLayoutPages(*project, layout) > 0;
    if (empty && !pages)
        AddFirstSection(*project);
    if (data.m_startChoice == qbNewProjectWizardData::FromFolder) {
        // Covers a caller that never showed the folder page; otherwise the list with the user's
        // own titles is used as it is.
        if (!data.m_folderScanned)
            ScanWizardFolder(data);
        wxArrayString paths;
        for (const qbNewProjectWizardData::FolderFile& file : data.m_folderContent)
            paths.Add(file.path);
        qbImportRun run;
        // The paths are passed in the order of m_folderContent, which is what lets the loop below
        // match results to titles by position.
        ImportFilesIntoProject(*project, paths, nullptr, run);
        // Stops at the shorter of the two lists, in case the import gives back fewer entries than
        // it was given, and an entry that made no document is passed over without shifting the
        // others.
        for (size_t i = 0; i < run.made.size() && i < data.m_folderContent.size(); ++i)
            if (run.made[i])
                // The title lives in the project's index; the section itself was saved and let go
                // by the import, and saving it again now would write it empty.
                run.made[i]->SetTitle(data.m_folderContent[i].title);
    }
    // CreateProjectFromSettings saved the project before the answers, sections and titles were put
    // in, so it has to be saved once more.
    project->SetModified(true);
    project->Save(tsSAVE_NO_PROMPT);
    if (pages) {
        // Pages have no editor of their own: the first is selected in the navigator, not opened.
        project->ShowInWorkspace();
        tsDocument* content = project->GetContentFolder();
        if (tsProjectManager* manager = tsProjectManager::Get(); manager && content && !content->GetChildren().empty())
            manager->SelectInNavigator(content->GetChildren().front());
    } else if (empty || !data.m_projectTemplate.empty() ||
               data.m_startChoice == qbNewProjectWizardData::FromFolder) {
        // The project was first shown before these sections existed, so it is shown again with
        // them. A document imported without a template was complete at that point and needs no
        // second round.
        project->ShowInWorkspace();
        project->ShowBookDocument(true);
    }
    return project;
}

// Lists the program's templates in sorted order, with the user's file put in place of one of the
// same name, and the user's other templates after them.
wxArrayString ListProjectTemplates(const wxString& programTemplates, const wxString& userTemplates)
{
    wxArrayString templates;
    CollectFiles(programTemplates, "*.quobe", false, templates);
    // When both folders are the same, a second pass would only find the same files again.
    if (userTemplates == programTemplates)
        return templates;
    // Each start copies the program's templates into the user's folder, where the writer may edit
    // them: the user's file of a name stands in the program's place rather than beside it.
    wxArrayString own;
    CollectFiles(userTemplates, "*.quobe", false, own);
    for (const wxString& path : own) {
        const wxString name = wxFileName(path).GetFullName();
        bool replaced = false;
        for (wxString& listed : templates) {
            if (wxFileName(listed).GetFullName() == name) {
                // Replaced where it stands, so an edited "Novel.quobe" keeps its place in the list
                // and only its path changes. The reference in the loop is what makes the
                // assignment reach the array.
                listed = path;
                replaced = true;
                break;
            }
        }
        if (!replaced)
            templates.Add(path);
    }
    return templates;
}
