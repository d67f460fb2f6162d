/*
 * Turns outside files into projects, and reads a project's own source into it again. A conversion
 * works out a project path, settles clashes with open or existing projects, reads the source into
 * a new settings object, fills in blank metadata, creates the project and saves it. Reading
 * decides whether the content is an unpacked book, one document or a help project, and the later
 * steps branch on that choice. For a single document, heading styles, page breaks and chapter-like
 * lines are counted to choose where it is cut. Reimport shares the reading step but passes no
 * quick-conversion settings, so the stored split choices stand and help projects are refused.
 */
#include "import/QuickConvert.h"

#include "import/NewProjectWizardData.h"

#include "build/qbBookGeneration.h"
#include "framework/tsProjectManager.h"
#include "foundation/PathUtils.h"
#include "import/DocumentImport.h"
#include "import/ImportFileTypes.h"
#include "import/NewProjectFromImport.h"
#include "import/qbImportEpubOptionsDialog.h"
#include "project/ProjectAppServices.h"
#include "project/qbImportSettings.h"
#include "project/qbProject.h"

#include <wx/dir.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/stdpaths.h>
#include <wx/tokenzr.h>

// Matching is case-sensitive, so each word is listed in two spellings: "Chapter 3" and "CHAPTER 3"
// match, "chapter 3" does not. The same string serves for counting such lines and as the split
// text handed to the import settings, so both use one list.
const char* const kQuickConvertChapterPattern =
    "Chapter*|CHAPTER*|Part*|PART*|Section*|SECTION*|Introduction*|INTRODUCTION*";

namespace {

// Null until SetAfterImportNotice installs a function. QuickConvert tests it at the end of a run
// and falls back to the log when it is null.
qbAfterImportNotice afterImportNotice = nullptr;

tsProjectManager* Manager()
{
    return tsProjectManager::Get();
}

// Compares exactly, so the caller must lower the extension first, as LeaveOutCoverPage does.
bool IsImageExtension(const wxString& extension)
{
    for (const char* each : {"jpg", "jpeg", "png", "gif", "svg", "webp", "bmp", "tif", "tiff"})
        if (extension == each)
            return true;
    return false;
}

wxString ParagraphText(wxRichTextParagraph* paragraph)
{
    wxString text = paragraph->GetTextForRange(paragraph->GetRange());
    return text.Trim(true).Trim(false);
}

// The paragraphs whose text one of the "|"-separated wildcard patterns matches.
size_t CountMatchingText(wxRichTextParagraphLayoutBox& buffer, const wxString& patterns)
{
    // The null escape character turns escaping off, so a backslash in a pattern stays an ordinary
    // character and every "|" separates.
    const wxArrayString each = wxSplit(patterns, '|', '\0');
    size_t count = 0;
    // Looks only at the direct children of the box; text nested deeper, such as in a table cell,
    // is not counted.
    for (wxRichTextObject* child : buffer.GetChildren()) {
        auto* paragraph = wxDynamicCast(child, wxRichTextParagraph);
        if (!paragraph)
            continue;
        const wxString text = ParagraphText(paragraph);
        if (text.empty())
            continue;
        // Stops at the first pattern that fits, so a paragraph counts once however many patterns
        // match it. The last argument of wxMatchWild concerns leading dots, not letter case. Empty
        // patterns, as from "A*||B*", are passed over.
        for (const wxString& pattern : each)
            if (!pattern.empty() && wxMatchWild(pattern, text, false)) {
                ++count;
                break;
            }
    }
    return count;
}

void ShowInformation(const wxString& message)
{
    tsProjectManager::Prompt(message, tsProjectManager::AppDisplayName(), wxOK | wxICON_INFORMATION,
                             Manager() ? Manager()->GetMainFrame() : nullptr);
}

// The reason goes on a second line, and only when something is left after trimming, so callers may
// pass an empty string when they have none.
void ShowCouldNotImport(const wxString& path, const wxString& error)
{
    wxString message = wxString::Format(_("Sorry, Quobe could not import %s."), path);
    wxString reason = error;
    reason.Trim(true).Trim(false);
    if (!reason.empty())
        message << "\n" << reason;
    ShowInformation(message);
}

// An advanced setting naming a file, when that file exists.
wxString ExistingFileSetting(const char* name)
{
    // A setting that is blank or names a vanished file gives an empty string, so callers need no
    // check of their own.
    const wxString path = qbBuildHost::Get().GetAdvancedSettingString(name);
    return !path.empty() && wxFileName::FileExists(path) ? path : wxString();
}

// Empty metadata filled as a new project's would be: the title from the file's name, the rest from
// the advanced settings' defaults when they are to fill it.
void FillMetadata(ebBasicInfo& info, const wxString& source)
{
    // Values already read from the source are kept. The author comes last, so the user's name is
    // used only when neither the source nor the defaults gave one.
    if (info.m_title.GetFirstValue().empty())
        info.SetTitle(wxFileName(source).GetName());
    FillDefaultMetadata(info);
    if (info.m_author.GetFirstValue().empty())
        info.SetAuthor(qbProjectAppServices::Get().GetGlobalUserName());
}

// Reads the source into the settings: an e-book unpacked, a document into the record's buffer with
// its split chosen. False, with the reason in `error`, when it could not be read.
// Without quick-conversion settings a document is cut as the record's import settings say.
bool ReadSource(const wxString& path, const qbQuickConvertSettings* quick, qbNewProjectSettings& settings,
                wxString& error)
{
    // Lowered once, because the comparisons below are exact: "BOOK.DOCX" has to count as "docx".
    const wxString extension = wxFileName(path).GetExt().Lower();
    const qbImportKind kind = GetImportKind(path);
    // A help project is read while the new project is filled. A reimport does not take one: its
    // sections go before the new ones are read, and a refused help project would leave none.
    if (kind == qbImportKind::HTMLHelp) {
        // `error` stays empty here, and the callers then show their own general message.
        if (!quick)
            return false;
        // Only the kind of content is recorded; nothing has been read yet, so a true result does
        // not mean that the help project is readable. That shows when CreateProjectFromSettings
        // runs.
        settings.m_contentSource = qbNewProjectSettings::HelpProject;
        return true;
    }
    // A "mobi" file skips this branch even when its kind is Ebook, and the check for document
    // kinds below then refuses it with no reason given.
    if (kind == qbImportKind::Ebook && extension != "mobi") {
        wxArrayString messages;
        const wxString folder = MakeEbookImportFolder(path, messages);
        // When no folder could be made, the book is not read at all, and the messages gathered so
        // far become the reason. After a successful read, the same messages are kept as warnings
        // in the report instead.
        const bool read = !folder.empty() && ReadEbookForImport(path, folder, settings.m_book, messages);
        if (!read) {
            error = wxJoin(messages, '\n', '\0');
            return false;
        }
        for (const wxString& message : messages)
            settings.m_reportText << message << "\n";
        settings.m_contentSource = qbNewProjectSettings::UnpackedBook;
        return true;
    }
    // A "docx" is recognised by its extension, whatever kind GetImportKind gave it.
    if (kind != qbImportKind::HTML && kind != qbImportKind::Text && extension != "docx")
        return false;

    // The settings own the style sheet while the buffer only points to it, so the sheet must stay
    // alive as long as the buffer uses it.
    settings.m_bufferSheet = std::make_unique<wxRichTextStyleSheet>();
    qbProject::CreateDefaultStyleSheet(settings.m_bufferSheet.get(), 12);
    wxRichTextBuffer& buffer = settings.m_data.m_buffer;
    buffer.SetStyleSheet(settings.m_bufferSheet.get());
    wxString title;
    wxString messages;
    if (!ReadDocumentForNewProject(path, settings.m_data, buffer, settings.m_pageBreaks, title, messages)) {
        error = messages;
        return false;
    }
    settings.m_reportText << messages;
    // A title already present wins, which on a reimport is the project's own. A title equal to the
    // bare file name is not taken as one found in the document; FillMetadata supplies that name
    // later in a quick conversion.
    if (settings.m_data.m_basicInfo.m_title.GetFirstValue().empty() && title != wxFileName(path).GetName())
        settings.m_data.m_basicInfo.SetTitle(title);
    // Must follow the reading, since the choice depends on the paragraphs in the buffer and the
    // number of page breaks found.
    if (quick)
        ChooseQuickConvertSplit(*quick, buffer, settings.m_pageBreaks.size(), settings.m_data.m_importSettings);
    settings.m_contentSource = qbNewProjectSettings::OneDocument;
    return true;
}

// The cover image of an unpacked book becomes the cover design, so its cover page is no section.
void LeaveOutCoverPage(qbNewProjectSettings& settings)
{
    // Does nothing unless the existing cover is to be imported, the book is an "epub", and its
    // cover file exists with an image extension. Otherwise the cover page stays among the
    // sections, so the cover is not lost.
    ebFileLocations& locations = settings.m_book.m_fileLocations;
    if (!settings.m_importExistingCoverImage || locations.m_coverImageFilename.empty())
        return;
    const wxString cover = locations.MakeAbsolute(locations.m_coverImageFilename);
    if (!wxFileName::FileExists(cover) || !IsImageExtension(wxFileName(cover).GetExt().Lower()) ||
        wxFileName(settings.m_book.m_path).GetExt().Lower() != "epub")
        return;
    // Only the first entry marked "cover" is taken out of the list, and its file stays on disk.
    // Returning at once also means the loop never goes on with indexes shifted by the removal.
    for (size_t i = 0; i < locations.m_htmlFiles.GetCount(); ++i) {
        if (locations.m_htmlFiles[i].m_guideType == "cover") {
            locations.m_htmlFiles.RemoveAt(i);
            return;
        }
    }
}

} // namespace

// Reads with no quick-conversion settings, so the split choices already in `settings` are kept and
// a help project is refused. Each failure adds text to `messages`: the reader's reason, or a
// general sentence when it gave none. Warnings from a successful read go to the report text in
// `settings`, not to `messages`.
bool ImportFileIntoProjectData(const wxString& path, qbNewProjectSettings& settings, wxString& messages)
{
    wxString error;
    if (!ReadSource(path, nullptr, settings, error)) {
        messages << (error.empty() ? wxString::Format(_("Sorry, Quobe cannot import %s."), path) : error);
        return false;
    }
    if (settings.m_contentSource == qbNewProjectSettings::UnpackedBook)
        LeaveOutCoverPage(settings);
    return true;
}

// Starts from the defaults of the type and passes the first three of them as fallbacks, so a key
// that is not stored leaves those values unchanged. Without a project manager the defaults are
// returned as they are.
qbQuickConvertSettings qbQuickConvertSettings::Read()
{
    qbQuickConvertSettings settings;
    const tsProjectManager* manager = Manager();
    if (!manager)
        return settings;
    settings.m_splitMethod = manager->ReadConfigInt("Misc/QuickConvertSplitMethod", settings.m_splitMethod);
    settings.m_splitStyles = manager->ReadConfigString("Misc/QuickConvertSplitStyles", settings.m_splitStyles);
    settings.m_splitPattern = manager->ReadConfigString("Misc/QuickConvertSplitPattern", settings.m_splitPattern);
    settings.m_createHierarchy = manager->ReadConfigBool("Misc/QuickConvertCreateHierarchy", false);
    settings.m_tabsToSpaces = manager->ReadConfigInt("Misc/QuickConvertTabsToSpaces", 0);
    settings.m_useProjectsFolder = manager->ReadConfigBool("Misc/UseDocumentDirForQuickConvert", false);
    wxString folder = manager->ReadConfigString("Misc/DocumentDir");
    // The stored folder may contain a placeholder for the user's documents folder, which is
    // resolved here so that later code gets a usable path.
    folder.Replace("%DOCUMENTFOLDER%", wxStandardPaths::Get().GetDocumentsDir());
    settings.m_projectsFolder = folder;
    return settings;
}

// Tallies the style prefixes in one pass, then takes the first name in the list with at least
// three matches, not the one with the most. With two "Heading 1" and four "Heading 2" paragraphs
// the result is "Heading 2*"; with two of each, neither reaches three, but "Heading" has four and
// gives "Heading*". The fallback text is translated, so callers should test `count` and not
// compare the string.
wxString DetectHeadingStyle(wxRichTextParagraphLayoutBox& buffer, int& count)
{
    static const char* const names[] = {"Chapter",   "chapter",   "Heading 1", "heading 1", "Heading 2",
                                        "heading 2", "Heading",   "heading",   "Section",   "section"};
    constexpr size_t kNames = sizeof(names) / sizeof(names[0]);
    int matches[kNames] = {};
    // One look at each paragraph: a pattern "name*" is the name as a prefix of the style's.
    for (wxRichTextObject* child : buffer.GetChildren()) {
        auto* paragraph = wxDynamicCast(child, wxRichTextParagraph);
        if (!paragraph || !paragraph->GetAttributes().HasParagraphStyleName())
            continue;
        const wxString& style = paragraph->GetAttributes().GetParagraphStyleName();
        // There is no break, because one style can count for several names: "Heading 1" adds to
        // both "Heading 1" and "Heading".
        for (size_t i = 0; i < kNames; ++i)
            if (style.StartsWith(names[i]))
                ++matches[i];
    }
    for (size_t i = 0; i < kNames; ++i) {
        if (matches[i] > 2) {
            count = matches[i];
            return wxString(names[i]) + "*";
        }
    }
    count = 0;
    return _("(none)");
}

// An explicit method in the settings is followed first; automatic choice, or a style method with
// nothing to go on, falls through to comparing the three counts. Each path sets the split method,
// so the one already in `import` does not survive.
void ChooseQuickConvertSplit(const qbQuickConvertSettings& quick, wxRichTextParagraphLayoutBox& buffer,
                             size_t pageBreaks, qbImportSettings& import)
{
    import.m_preserveDocumentHierarchy = quick.m_createHierarchy;
    import.m_tabsToSpaces = quick.m_tabsToSpaces;
    int styled = 0;
    const wxString detected = DetectHeadingStyle(buffer, styled);
    const size_t chapters = CountMatchingText(buffer, kQuickConvertChapterPattern);
    // Each of these helpers sets the method together with the field that belongs to it. Fields of
    // other methods may keep older values, so m_splitMethod has to be read first.
    const auto byStyle = [&import](const wxString& styles) {
        import.m_splitMethod = qbImportSettings::SplitByStyle;
        import.m_splitStyle = styles;
    };
    const auto byText = [&import](const wxString& pattern) {
        import.m_splitMethod = qbImportSettings::SplitByText;
        import.m_splitText = pattern;
    };
    const auto atPageBreaks = [&import] {
        import.m_splitMethod = qbImportSettings::SplitAtPageBreaks;
        import.m_splitStyle.clear();
    };
    switch (quick.m_splitMethod) {
    case qbQuickConvertSettings::ByStyle:
        if (!quick.m_splitStyles.empty())
            return byStyle(quick.m_splitStyles);
        if (styled > 0)
            return byStyle(detected);
        // No styles were configured and none were detected, so the comparison below decides
        // between page breaks and chapter lines.
        break;
    case qbQuickConvertSettings::ByText:
        return byText(quick.m_splitPattern.empty() ? wxString(kQuickConvertChapterPattern) : quick.m_splitPattern);
    case qbQuickConvertSettings::AtPageBreaks:
        return atPageBreaks();
    default:
        break;
    }
    const size_t styledCount = static_cast<size_t>(styled);
    // Styles must beat both other counts outright. With 12 styled paragraphs, 11 page breaks and
    // 12 chapter lines, styles tie with the lines and fail, page breaks are fewer than the lines,
    // and the split is made by text. With 13 styled paragraphs, styles would win.
    if (styled > 0 && styledCount > pageBreaks && styledCount > chapters)
        return byStyle(detected);
    // A single page break is not enough evidence; at least two are needed, and more than there are
    // chapter lines.
    if (pageBreaks > 1 && pageBreaks > chapters)
        return atPageBreaks();
    if (chapters > 1)
        return byText(kQuickConvertChapterPattern);
    // The last resort when no count is convincing, for example one chapter line and no page
    // breaks.
    atPageBreaks();
}

// Only the folder and extension change: "Tale.docx" and "Tale.html" in one folder both give
// "Tale.quobe". QuickConvert therefore has to check for a clash on each path. An empty projects
// folder leaves the project beside its source even when the option is on.
wxString QuickConvertProjectPath(const wxString& source, const qbQuickConvertSettings& quick)
{
    wxFileName name(source);
    if (quick.m_useProjectsFolder && !quick.m_projectsFolder.empty())
        name.SetPath(quick.m_projectsFolder);
    name.SetExt("quobe");
    return name.GetFullPath();
}

wxString NextFreeProjectPath(const wxString& projectPath)
{
    const wxFileName name(projectPath);
    const wxString stem = wxFileName(name.GetPath(), name.GetName()).GetFullPath();
    // If "Tale_1.quobe" exists, "Tale_2.quobe" is tried next. The test also counts a folder of
    // that name as taken. Nothing is created here, so the name is free only at the moment of the
    // check.
    for (int i = 1;; ++i) {
        const wxString candidate = wxString::Format("%s_%d.quobe", stem, i);
        if (!wxFileName::Exists(candidate))
            return candidate;
    }
}

wxString QuickConvertReportHTML(const wxString& report)
{
    if (report.empty())
        return wxString();
    wxString html = "<p><b><font size=+1>";
    html << _("Warnings") << "</font></b><p>"
         << _("Quobe found some issues. They are not critical but you may wish to look into them. If in doubt, "
              "try typing keywords into Search Help in the toolbar.")
         << "<p>";
    bool first = true;
    wxStringTokenizer lines(report, "\n");
    while (lines.HasMoreTokens()) {
        wxString line = lines.GetNextToken();
        line.Trim(true).Trim(false);
        if (line.empty())
            continue;
        // The ampersand has to be replaced first; done later, it would escape again the ampersands
        // that the other two replacements bring in.
        line.Replace("&", "&amp;");
        line.Replace("<", "&lt;");
        line.Replace(">", "&gt;");
        // The separator goes between warnings only, since the heading text already ends with a
        // paragraph break.
        if (!first)
            html << "<p>";
        first = false;
        html << "<font color=\"blue\">" << line << "</font>";
    }
    return html;
}

// Replaces whatever was installed before; passing null brings back the logging of warnings.
void SetAfterImportNotice(qbAfterImportNotice notice)
{
    afterImportNotice = notice;
}

// Handles the paths one by one: a failure skips to the next path, while an open project or Cancel
// ends the run. `converted` is written, and the notice given, only when the run gets to its end,
// so a caller should set its counter beforehand. True means the run was completed, not that a
// project was made.
bool QuickConvert(const wxArrayString& paths, const wxArrayString& extensions, int* converted)
{
    tsProjectManager* manager = Manager();
    if (!manager)
        return false;
    wxWindow* frame = manager->GetMainFrame();
    const qbQuickConvertSettings quick = qbQuickConvertSettings::Read();
    int count = 0;
    wxString report;
    for (const wxString& path : paths) {
        const wxString extension = wxFileName(path).GetExt().Lower();
        if (extensions.Index(extension, false) == wxNOT_FOUND) {
            ShowInformation(wxString::Format(_("Sorry, Quobe cannot import %s files."), extension.Upper()));
            continue;
        }
        if (!wxFileName::FileExists(path))
            continue;

        wxString projectPath = QuickConvertProjectPath(path, quick);
        // Asked before the check on disk, so that the file of an open project is never offered for
        // overwriting.
        if (manager->FindOpenProject(projectPath)) {
            ShowInformation(wxString::Format(_("Sorry, %s is currently in use."), projectPath));
            return false;
        }
        if (wxFileName::FileExists(projectPath)) {
            // Yes deletes the old file, and if that fails this source is skipped. No keeps it and
            // moves the new project to the next free numbered name. Cancel ends the whole run.
            const int answer = tsProjectManager::Prompt(wxString::Format(_("Overwrite %s?"), projectPath),
                                                        tsProjectManager::AppDisplayName(),
                                                        wxYES_NO | wxCANCEL | wxICON_QUESTION, frame);
            if (answer == wxCANCEL)
                return false;
            if (answer == wxYES) {
                if (!wxRemoveFile(projectPath)) {
                    ShowCouldNotImport(path, wxString());
                    continue;
                }
            } else {
                projectPath = NextFreeProjectPath(projectPath);
            }
        }

        // Made afresh for each path, so that no content, report text or metadata passes from one
        // source to the next.
        qbNewProjectSettings settings;
        settings.m_quiet = true;
        settings.m_projectFileName = wxFileName(projectPath).GetName();
        settings.m_projectFolder = wxFileName(projectPath).GetPath();
        qbImportSettings& import = settings.m_data.m_importSettings;
        import.m_file = path;
        import.m_importMethod = qbImportSettings::ImportFromFile;
        import.m_projectTemplate = ExistingFileSetting("Default project template");
        import.m_styleSheetTemplate = ExistingFileSetting("Default style sheet template");
        import.m_parseCSS = manager->ReadConfigBool("Misc/ParseCSS", true);
        // Either option is enough to turn this on, and LeaveOutCoverPage depends on it.
        settings.m_importExistingCoverImage =
            manager->ReadConfigBool(qbImportEpubOptionsDialog::kImportCover, true) ||
            manager->ReadConfigBool(qbImportEpubOptionsDialog::kMakeCoverDefault, false);

        manager->WriteConfigBool("Misc/ImportRemovePageBreaks", true);
        wxString error;
        if (!ReadSource(path, &quick, settings, error)) {
            ShowCouldNotImport(path, error);
            continue;
        }
        if (settings.m_contentSource == qbNewProjectSettings::UnpackedBook)
            LeaveOutCoverPage(settings);
        // Comes after the reading so that the source's own title and author take precedence. An
        // unpacked book keeps its metadata apart from that of documents and help projects, so the
        // right record has to be picked.
        FillMetadata(settings.m_contentSource == qbNewProjectSettings::UnpackedBook ? settings.m_book.m_basicInfo
                                                                                     : settings.m_data.m_basicInfo,
                     path);

        const bool fromBook = settings.m_contentSource == qbNewProjectSettings::UnpackedBook;
        qbProject* project = CreateProjectFromSettings(settings, nullptr, nullptr);
        // The unpacked files are deleted only when no project came of them; after a success the
        // folder is left in place.
        if (fromBook && !project && wxDir::Exists(settings.m_book.m_fileLocations.m_projectFolder))
            DeleteDirectoryTree(settings.m_book.m_fileLocations.m_projectFolder);
        // A source refused while the project was filled says why in its own message.
        if (!project) {
            ShowCouldNotImport(path, settings.m_contentSource == qbNewProjectSettings::HelpProject
                                         ? settings.m_reportText
                                         : wxString());
            // A help project's text was just shown in the message, so it is kept out of the
            // closing report. For other sources the message gave no reason, and the report carries
            // it.
            if (settings.m_contentSource != qbNewProjectSettings::HelpProject)
                report << settings.m_reportText;
            continue;
        }
        report << settings.m_reportText;
        // The note is added before saving, so that it is part of the saved project.
        if (fromBook && manager->ReadConfigBool(qbImportEpubOptionsDialog::kNoteMetadata, true))
            AddEbookMetadataNote(*project, settings.m_book, settings.m_data);
        project->Save(tsSAVE_NO_PROMPT);
        ++count;
    }
    if (converted)
        *converted = count;
    // The report is shown only when at least one project was made.
    if (count > 0) {
        const wxString html = QuickConvertReportHTML(report);
        // An installed notice is called even with empty HTML, so it also hears of a run without
        // warnings. The fallback logs the plain report, not the HTML, because the log needs no
        // escaping.
        if (afterImportNotice)
            afterImportNotice(frame, html);
        else if (!html.empty()) {
            wxStringTokenizer lines(report, "\n");
            while (lines.HasMoreTokens()) {
                const wxString line = lines.GetNextToken().Trim(true).Trim(false);
                // The line is passed as an argument and not as the format, so a percent sign in a
                // warning is printed as it is.
                if (!line.empty())
                    wxLogWarning("%s", line);
            }
        }
    }
    return true;
}

// Builds the same settings object as a quick conversion, but from copies of the project's data,
// and hands over the existing project to be filled. A read-only project, or no project manager,
// gives false without a message.
bool ReimportProject(qbProject& project)
{
    tsProjectManager* manager = Manager();
    if (!manager || project.IsReadOnly())
        return false;
    wxWindow* frame = manager->GetMainFrame();
    if (tsProjectManager::Prompt(_("Reimporting will delete the documents from this project. Continue?"),
                                 _("Reimport Project"), wxYES_NO | wxICON_QUESTION, frame) != wxYES)
        return false;

    // What the wizard would show, filled from the project: its file, its import settings, its cover.
    const qbQuobeProjectData& data = project.GetProjectData();
    qbNewProjectSettings settings;
    settings.m_projectFileName = wxFileName(project.GetFilename()).GetName();
    settings.m_projectFolder = wxFileName(project.GetFilename()).GetPath();
    settings.m_data.m_importSettings = data.m_importSettings;
    settings.m_data.m_epubOptions = data.m_epubOptions;
    settings.m_data.m_basicInfo = data.m_basicInfo;
    qbImportSettings& import = settings.m_data.m_importSettings;
    // A template stored with the project takes precedence; the program-wide default only fills a
    // gap.
    if (import.m_projectTemplate.empty())
        import.m_projectTemplate = ExistingFileSetting("Default project template");
    if (import.m_styleSheetTemplate.empty())
        import.m_styleSheetTemplate = ExistingFileSetting("Default style sheet template");

    // The content goes only once its replacement has been read.
    const wxString source = import.m_file;
    wxString error;
    // The tests run in this order so that reading is tried only for a named, existing file. If no
    // source is recorded, the message names the project file and gives no reason; a missing file
    // is reported as not opened; otherwise the reader's reason is shown.
    if (source.empty() || !wxFileName::FileExists(source) || !ReadSource(source, nullptr, settings, error)) {
        ShowCouldNotImport(source.empty() ? project.GetFilename() : source,
                           source.empty() || wxFileName::FileExists(source)
                               ? error
                               : wxString::Format(_("Sorry, %s could not be opened."), source));
        return false;
    }
    if (settings.m_contentSource == qbNewProjectSettings::UnpackedBook)
        LeaveOutCoverPage(settings);
    // Passing the project makes this call fill it instead of creating a new one. Everything that
    // can refuse the source by reading it has to come before this point.
    const bool reimported = CreateProjectFromSettings(settings, &project, nullptr) != nullptr;
    // Unlike in QuickConvert, the unpacked folder is removed after success as well as after
    // failure.
    if (settings.m_contentSource == qbNewProjectSettings::UnpackedBook &&
        wxDir::Exists(settings.m_book.m_fileLocations.m_projectFolder))
        DeleteDirectoryTree(settings.m_book.m_fileLocations.m_projectFolder);
    return reimported;
}

bool RunReimportProjectCommand()
{
    tsProjectManager* manager = Manager();
    // The cast gives null when there is no current project or it is of another type, and the
    // command then does nothing.
    auto* project = manager ? wxDynamicCast(manager->GetCurrentProject(), qbProject) : nullptr;
    return project && !project->IsReadOnly() && ReimportProject(*project);
}

bool QuickConvertFiles(wxWindow* parent)
{
    tsProjectManager* manager = Manager();
    int filterCount = 0;
    wxArrayString extensions;
    const wxString filter = GetImportFileFilter(filterCount, true, &extensions);
    extensions.Sort();
    int filterIndex = manager ? manager->ReadConfigInt("Misc/QuickImportFilterIndex", 0) : 0;
    // The stored index may not fit the present list of filters, so an out-of-range value goes back
    // to the first one.
    if (filterIndex < 0 || filterIndex >= filterCount)
        filterIndex = 0;
    wxFileDialog chooser(parent, _("Quick Convert Files"), wxString(), wxString(), filter,
                         wxFD_OPEN | wxFD_MULTIPLE, wxDefaultPosition, wxDefaultSize, "filedlg");
    chooser.SetFilterIndex(filterIndex);
    if (chooser.ShowModal() != wxID_OK)
        return false;
    // Remembered as soon as files are chosen, even if the Epub questions that follow are
    // cancelled.
    if (manager)
        manager->WriteConfigLong("Misc/QuickImportFilterIndex", chooser.GetFilterIndex());
    wxArrayString paths;
    chooser.GetPaths(paths);
    // Until the new-project wizard asks them on its pages, the Epub import options are asked here,
    // once for every Epub chosen.
    if (!AskEpubImportOptions(paths, parent))
        return false;
    return QuickConvert(paths, extensions);
}
