/*
 * Finds the output files of a book and hands them to viewers, and builds a single section or an
 * export of notes on demand to show it. Opening a finished book only gathers paths that exist on
 * disk; the preview and browser routes first write a page, then open it through the build host.
 * While the project works for one command, a scoped object puts the configuration in force and
 * takes it out again, so it has to outlive the build or export call. Rules for the file to open
 * are shared: the collector asks the page and text helpers for multi-file books and drops whatever
 * they name that is absent.
 */
#include "build/qbBookLauncher.h"

#include "build/BookSections.h"
#include "build/qbBookBuilder.h"
#include "build/qbBookGeneration.h"
#include "build/ebEpubGenerator.h"
#include "build/qbHTMLPageContext.h"
#include "documents/qbFixedLayoutDocument.h"
#include "documents/qbRichTextScrap.h"
#include "documents/qbTextSectionScrap.h"
#include "foundation/AppFolders.h"
#include "foundation/OutsidePrograms.h"
#include "foundation/PathUtils.h"
#include "framework/tsDocumentLoadGuard.h"
#include "framework/tsProjectManager.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbExportFormats.h"
#include "project/qbProject.h"
#include "richtextutils/MarkupNames.h"
#include "ui/wxStringTable.h"

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/filename.h>
#include <wx/toolbar.h>
#include <wx/txtstrm.h>
#include <wx/utils.h>
#include <wx/wfstream.h>

#include <memory>
#include <vector>

namespace {

// The configuration, and for a preview its string table with the book's keywords, in force for
// one command; both cleared on every way out.
class ConfigurationInUse
{
public:
    // With stringTable false only the configuration is set, and the project's string table is left
    // alone both here and in the destructor.
    ConfigurationInUse(qbProject& project, qbBuildConfiguration* configuration, bool stringTable)
        : m_project(project), m_stringTable(stringTable)
    {
        m_project.SetBuildConfiguration(configuration);
        if (m_stringTable) {
            const wxStringTable* table = &m_table;
            m_project.GetConfigurationStringTable(m_table, table, configuration, true);
            // The project is given a bare pointer, which may point into this object, so it must be
            // withdrawn before m_table goes away.
            m_project.SetStringTableInForce(const_cast<wxStringTable*>(table));
        }
    }
    // Resets to null rather than to an earlier value, so two of these must not be nested on one
    // project: the inner one would end the outer one's configuration too.
    ~ConfigurationInUse()
    {
        m_project.SetBuildConfiguration(nullptr);
        if (m_stringTable)
            m_project.SetStringTableInForce(nullptr);
    }
    // A copy would clear the project's configuration when it died, while the first object was
    // still in use.
    ConfigurationInUse(const ConfigurationInUse&) = delete;
    ConfigurationInUse& operator=(const ConfigurationInUse&) = delete;

private:
    qbProject& m_project;
    bool m_stringTable;
    wxStringTable m_table;
};

// Null when no project manager exists, so callers must accept a missing frame.
wxFrame* MainFrame()
{
    tsProjectManager* manager = tsProjectManager::Get();
    return manager ? manager->GetMainFrame() : nullptr;
}

// Where a menu of viewers opens: the parent's top-level window, or the main frame's tool bar when
// that window is the main frame and shows one.
wxWindow* LaunchAnchor(wxWindow* parent)
{
    wxWindow* top = parent ? wxGetTopLevelParent(parent) : nullptr;
    if (!top)
        return MainFrame();
    if (top == MainFrame())
        if (wxToolBar* bar = MainFrame()->GetToolBar(); bar && bar->IsShown())
            return bar;
    return top;
}

// The busy cursor, where there is a display to show it on.
class BusyWhileWorking
{
public:
    BusyWhileWorking()
    {
        // Without a GUI application m_cursor stays empty and the object does nothing, which lets
        // the same commands run unattended.
        if (wxTheApp && wxTheApp->IsGUI())
            m_cursor = std::make_unique<wxBusyCursor>();
    }

private:
    std::unique_ptr<wxBusyCursor> m_cursor;
};

bool IsPreviewable(const qbRichTextScrap& document)
{
    return wxDynamicCast(&document, qbTextSectionScrap) || wxDynamicCast(&document, qbFixedLayoutDocument);
}

// Climbs from the document through its parents, so the Content folder itself counts as inside. A
// null document or a project without that folder gives false.
bool LiesInContent(qbProject& project, const tsDocument* document)
{
    const tsDocument* content = FindContentFolder(project);
    for (const tsDocument* level = document; level && content; level = level->GetParent())
        if (level == content)
            return true;
    return false;
}

} // namespace

void qbBookLauncher::CollectLaunchFiles(qbBuildConfiguration& configuration, wxArrayString& paths,
                                        wxArrayString& labels)
{
    // The mode matters for one case: an epub is offered even with its format switched off, when
    // the configuration produces such a file on the way to another format.
    const int kindleMode = qbBuildHost::Get().GetKindleGenerationMode();
    const qbExportFormats& formats = qbExportFormats::Get();
    const wxString packaging = configuration.GetString("Text packaging");
    for (size_t i = 0; i < formats.GetCount(); ++i) {
        const wxString id = formats[i].GetId();
        if (!configuration.IsFormatEnabled(id) && !(id == "epub" && configuration.ProducesEpubFile(kindleMode)))
            continue;
        wxString label = formats[i].GetFileTypeName();
        const wxString extension = id == "html" ? m_project.GetHTMLFileExtension(&configuration) : id;
        wxString path = m_project.GetBookFilePath(&configuration, extension);
        // A single-page web book keeps the plain book path. Otherwise the page helper may return
        // an empty path, which the existence test at the end of the loop filters out.
        if (id == "html" && !configuration.GetBool("Single HTML page")) {
            path = GetPreviewPagePath(path, configuration);
        } else if (id == "txt") {
            if (packaging == "Multiple files") {
                path = GetFirstTextFilePath(path, configuration);
            } else if (packaging == "Zip") {
                label = "Zip files";
                path = m_project.GetBookFilePath(&configuration, "zip");
            } else if (packaging == "TextPack") {
                label = "TextPack files";
                path = m_project.GetBookFilePath(&configuration, "textpack");
            }
            // Only loose text files take the Markdown label; a zip of Markdown files remains "Zip
            // files", because the viewer is chosen for the archive.
            if (configuration.GetString("Text syntax") == "Markdown" &&
                (packaging == "Single file" || packaging == "Multiple files"))
                label = "Markdown files";
        } else if (id == "dtb") {
            // The talking book is handed over packed, as the build leaves it.
            path = m_project.GetBookFilePath(&configuration, "zip");
        }
        // Path and label are added together or not at all, which keeps the two arrays parallel.
        if (!path.empty() && wxFileName::FileExists(path)) {
            paths.Add(path);
            labels.Add(label);
        }
    }
}

bool qbBookLauncher::LaunchBook(wxWindow* parent, qbBuildConfiguration* configuration)
{
    wxArrayString paths;
    wxArrayString labels;
    // A null configuration collects nothing and so ends in the same message as a book that was
    // never built.
    if (configuration)
        CollectLaunchFiles(*configuration, paths, labels);
    if (paths.IsEmpty()) {
        tsProjectManager::ShowMessageBox(_("Please generate the ebook first."), _("Launch Book"),
                                         wxOK | wxICON_EXCLAMATION, MainFrame());
        return false;
    }
    // Stays in force until the host call returns, so the configuration is still set on the project
    // while the viewers are being started.
    ConfigurationInUse inUse(m_project, configuration, false);
    qbBuildHost::Get().OpenFilesWith(LaunchAnchor(parent), paths, labels);
    return true;
}

// Does not promise that the result exists: only the configured preview name is tested on disk,
// while a contents or section page is worked out from names. Callers test the file themselves.
wxString qbBookLauncher::GetPreviewPagePath(const wxString& bookPath, const qbBuildConfiguration& configuration)
{
    // The pages of a web book lie in its own folder: the book path without its extension.
    wxString folder = bookPath;
    // For example, "/out/Book.html" becomes "/out/Book", and the pages are looked for in that
    // folder.
    RemoveFileExtension(folder);
    if (folder.empty() || !wxFileName::DirExists(folder))
        return wxString();
    const wxString previewName = configuration.GetString("Preview file name");
    if (!previewName.empty()) {
        // An absolute preview name is taken as it stands; a relative one is joined to the book's
        // folder.
        const wxString candidate = wxFileName(previewName).IsAbsolute() ? previewName : folder + "/" + previewName;
        if (wxFileName::FileExists(candidate))
            return candidate;
    }
    wxArrayString names;
    wxArrayInt ids;
    bool collected = false;
    // Naming the sections walks the book, so it is put off until a name is needed and done at most
    // once, even when the contents lookup fails and the first section is wanted after all.
    auto collect = [&]() {
        if (collected)
            return;
        collected = true;
        int counter = 1;
        AssignSectionFileNames(m_project, FindContentFolder(m_project), &configuration, names, counter, false, &ids,
                               "html");
    };
    wxString candidate;
    if (qbRichTextScrap* contents = FindTableOfContentsDocument(m_project, nullptr, false)) {
        collect();
        // The position of the contents document among the ids picks its file name, so names and
        // ids must run in step. A document absent from the ids leaves the candidate empty, and the
        // first section is used instead.
        const int at = ids.Index(contents->GetId());
        if (at != wxNOT_FOUND && static_cast<size_t>(at) < names.GetCount())
            candidate = folder + "/" + names[at];
    } else if (configuration.GetBool("Generate table of contents")) {
        candidate = folder + "/TableOfContents." + m_project.GetHTMLFileExtension(&configuration);
    }
    if (candidate.empty()) {
        collect();
        if (!names.IsEmpty())
            candidate = folder + "/" + names[0];
    }
    return candidate;
}

// Only works out names, without looking at the disk. The cover, title page and sections share one
// list and one counter, so the order of the calls here sets the order of the files and must match
// the text build.
wxArrayString qbBookLauncher::GetTextOutputFiles(const qbBuildConfiguration& configuration)
{
    wxArrayString names;
    if (configuration.GetString("Text packaging") != "Multiple files")
        return names;
    int counter = 1;
    // The generated pages as the text build makes them: a cover only with a design to draw, a
    // title page only where the book has none of its own.
    const bool coverPage = configuration.GetGenerateCoverPage() && configuration.HasCoverDesign() &&
                           m_project.GetProjectData().m_coverDesigns.FindDesign(configuration.GetString("Cover design"));
    const bool titlePage = configuration.GetBool("Generate title page") && !FindTitlePage(m_project);
    if (coverPage)
        names.Add(m_project.MakeSectionFileName(&configuration, names, counter, "txt", "CoverPage", "Cover Page"));
    if (titlePage)
        names.Add(m_project.MakeSectionFileName(&configuration, names, counter, "txt", "TitlePage", "Title Page"));
    AssignSectionFileNames(m_project, FindContentFolder(m_project), &configuration, names, counter, false, nullptr,
                           "txt");
    return names;
}

wxString qbBookLauncher::GetFirstTextFilePath(const wxString& bookPath, const qbBuildConfiguration& configuration)
{
    const wxArrayString names = GetTextOutputFiles(configuration);
    if (names.IsEmpty())
        return bookPath;
    // The text files lie beside the book path, not in a folder named after it: "/out/Book.txt"
    // with a first name of "a.txt" gives "/out/a.txt".
    return wxFileName(bookPath).GetPath() + "/" + names[0];
}

bool qbBookLauncher::StartCommandOnFile(const wxString& commandLine, const wxString& file)
{
    // The command is split before the file is added, so spaces or quotes in the file's path cannot
    // break it into several arguments.
    wxArrayString arguments = SplitCommandLine(commandLine);
    if (arguments.IsEmpty())
        return false;
    // A page name that starts with "-" must not pass for an option.
    wxString path = file;
    if (path.StartsWith("-")) {
        // Made absolute against the current directory, "-a.html" in "/work" becomes
        // "/work/-a.html", which begins with a slash.
        wxFileName absolute(path);
        absolute.MakeAbsolute();
        path = absolute.GetFullPath();
    }
    arguments.Add(path);
    if (!CanStartProgram(arguments))
        return false;
    // The pointers refer to text held by the strings in arguments, so that array must not change
    // or go away before wxExecute has been called. The closing null marks the end of the list.
    std::vector<const wchar_t*> argv;
    for (const wxString& argument : arguments)
        argv.push_back(argument.wc_str());
    argv.push_back(nullptr);
    // Keeps wxWidgets from showing its own error when the start fails; the caller learns of it
    // from the result, since an asynchronous wxExecute returns 0 on failure and a process id on
    // success.
    wxLogNull quiet;
    return wxExecute(argv.data(), wxEXEC_ASYNC) > 0;
}

bool qbBookLauncher::PreviewSection(qbRichTextScrap& document, qbBuildConfiguration* configuration, wxWindow* parent)
{
    // Cleared before any test, so a refused or failed preview cannot leave the page of an earlier
    // one behind.
    m_previewPage.clear();
    if (!IsPreviewable(document))
        return false;
    const BusyWhileWorking busy;
    if (!m_project.IsReadOnly())
        m_project.Save(0);
    // Declared outside the build block so that it still holds when the document's output file name
    // is read afterwards.
    tsDocumentLoadGuard loaded(&document);
    bool built = false;
    wxString sourceFolder;
    {
        // The inner block ends the configuration's use before any viewer is opened; only built and
        // sourceFolder are carried out of it.
        ConfigurationInUse inUse(m_project, configuration, true);
        ebEpubGenerator generator(m_project.GetProjectData().m_basicInfo, ebFileLocations(),
                                  m_project.GetProjectData().m_epubOptions);
        qbHTMLPageContext pageContext;
        wxString bookPath;
        wxString sizeSummary;
        wxString buildFolder;
        built = qbBookBuilder(m_project).GenerateEbook(wxArrayInt(), generator, configuration, pageContext, nullptr,
                                                       bookPath, sizeSummary, parent, 0, nullptr, sourceFolder,
                                                       buildFolder, false, wxString(), &document, "html");
    }
    if (!built)
        return false;
    const wxString page = document.GetOutputFileName().empty() ? wxString() : sourceFolder + "/" + document.GetOutputFileName();
    // A build that succeeded without leaving a page still answers true, but nothing is opened and
    // the preview page stays empty.
    if (page.empty() || !wxFileName::FileExists(page))
        return built;
    m_previewPage = page;
    qbBuildHost& host = qbBuildHost::Get();
    const wxString command = host.GetAdvancedSettingString("HTML preview command");
    if (command.empty() || command == "(default)") {
        host.OpenHtmlFile(page, parent);
        return built;
    }
    if (command.StartsWith("viewer:")) {
        // "viewer:html/A/B" gives the type "html" and the title "A/B", as only the first slash
        // divides them.
        const wxString named = command.AfterFirst(':');
        if (named.Contains("/")) {
            bool found = false;
            const bool ran = host.RunFileTypeViewer(named.BeforeFirst('/'), named.AfterFirst('/'), page, found);
            // A viewer that was found decides the result, even if it failed to run. A name without
            // a slash, or one that matches no viewer, falls through to the default.
            if (found)
                return ran;
        }
        host.OpenHtmlFile(page, parent);
        return built;
    }
    return StartCommandOnFile(command, page);
}

wxString qbBookLauncher::GetBrowserExportPath(const qbBuildConfiguration* configuration) const
{
    // The same project and extension give the same path each time, so a later export replaces the
    // earlier one. "/books/Novel.abc" yields "Novel.html" in the temporary folder.
    wxFileName path(GetTemporaryFolder(), wxFileName(m_project.GetFilename()).GetName());
    if (!path.HasName())
        path.SetName("Project");
    path.SetExt(configuration && configuration->GetString("Use XHTML") == "yes" ? "xhtml" : "html");
    return path.GetFullPath();
}

// Expects a non-null document; the caller checks this. The stream is closed on return, so the page
// is complete on disk before the browser is asked to open it.
bool qbBookLauncher::ExportNotesToHtml(tsDocument* selected, qbBuildConfiguration* configuration,
                                       const wxString& path)
{
    wxFileOutputStream file(path);
    if (!file.IsOk())
        return false;
    m_project.SetHtmlPath(path);
    wxTextOutputStream text(file, wxEOL_UNIX, wxConvUTF8);
    text << "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\"/><title>"
         << EscapeXmlAttribute(m_project.GetName()) << "</title></head>\r\n<body>\r\n";
    // The writers get a local copy of the style sheet, or an empty one when the name matches none,
    // so the project's own sheet is not passed to them.
    wxRichTextStyleSheet sheet;
    const wxString sheetName = configuration ? configuration->GetString("Style sheet") : wxString();
    if (wxRichTextStyleSheet* chosen = m_project.FindStyleSheet(sheetName))
        sheet = *chosen;
    ConfigurationInUse inUse(m_project, configuration, false);
    tsProjectManager* manager = tsProjectManager::Get();
    // The flags belong to the shared manager, so the old value is kept and put back after the
    // loop, ahead of the failure return.
    const int flags = manager ? manager->GetHtmlOutputFlags() : 0;
    if (manager)
        manager->SetHtmlOutputFlags(2);
    // The selected document, then every document below it, in the navigator's order.
    bool written = true;
    std::vector<tsDocument*> pending{selected};
    while (!pending.empty() && written) {
        tsDocument* document = pending.front();
        // Taking from the front and putting children back at the front gives depth-first order.
        // With A holding B and C, and B holding D, the list goes A; B, C; D, C; C.
        pending.erase(pending.begin());
        {
            LoadedForAMoment loaded(document);
            written = document->WriteHtmlHeading(text) && document->WriteHtmlBody(text, &sheet, 2);
        }
        text << "<P>";
        pending.insert(pending.begin(), document->GetChildren().begin(), document->GetChildren().end());
    }
    if (manager)
        manager->SetHtmlOutputFlags(flags);
    if (!written) {
        tsProjectManager::ShowMessageBox(_("Sorry, could not export these scraps to HTML."),
                                         (wxTheApp ? wxTheApp->GetAppDisplayName() : wxString("Quobe")) + " " +
                                             _("HTML export problem"),
                                         wxOK | wxICON_EXCLAMATION, MainFrame());
        return false;
    }
    text << "</body></html>\n";
    // Pushes the remaining text into the file stream first, so that the state returned below
    // covers it.
    text.Flush();
    return file.IsOk();
}

bool qbBookLauncher::ShowDocumentsInBrowser(tsDocument* selected, qbBuildConfiguration* configuration, wxWindow* parent)
{
    if (!selected)
        return false;
    const wxString path = GetBrowserExportPath(configuration);
    const BusyWhileWorking busy;
    bool written = false;
    if (LiesInContent(m_project, selected)) {
        // One page holding the section, or the whole book for anything else in the Content folder.
        wxArrayInt selection;
        // A fixed-layout page is left out of the selection although it is a rich text scrap, so
        // choosing one shows the whole book.
        if (wxDynamicCast(selected, qbRichTextScrap) && !wxDynamicCast(selected, qbFixedLayoutDocument))
            selection.Add(selected->GetId());
        // A copy is changed, so forcing a single page does not alter the user's configuration. It
        // is declared before inUse and therefore outlives the project's pointer to it.
        qbBuildConfiguration page(configuration ? *configuration : qbBuildConfiguration("Browser", ""));
        page.SetBool("Single HTML page", true);
        ConfigurationInUse inUse(m_project, &page, true);
        wxString bookPath = path;
        // The builder gets its own copy of the path; the file tested and opened is the one first
        // asked for.
        written = qbBookBuilder(m_project).GenerateHTMLBook(selection, &page, nullptr, bookPath, parent,
                                                            qbBUILD_GIVEN_PATH) &&
                  wxFileName::FileExists(path);
        if (written)
            m_project.SetHtmlPath(path);
    } else {
        written = ExportNotesToHtml(selected, configuration, path);
    }
    if (!written)
        return false;
    return qbBuildHost::Get().OpenHtmlFile(path, parent);
}
