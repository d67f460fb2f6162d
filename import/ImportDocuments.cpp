/*
 * Brings a mixed list of outside files into an open project, one reader per kind of file, and can
 * take the whole run back. The command asks for files and options, then hands the paths to the
 * import loop, which works the same with or without a progress notifier. The loop photographs the
 * project first, sends each path to its reader, and counts it as imported or refused. One link
 * context is shared by the files, so references are resolved only after the last of them is in. A
 * cancel puts the photographed state back and empties the run's result.
 */
#include "import/ImportDocuments.h"

#include "build/BookSections.h"
#include "documents/qbTextSectionScrap.h"
#include "framework/tsProjectCommand.h"
#include "framework/tsRootDocument.h"
#include "framework/tsProjectManager.h"
#include "framework/tsProjectSQLStorage.h"
#include "import/DocumentImport.h"
#include "import/HTMLHelpImport.h"
#include "framework/tsImageDocument.h"
#include "import/ImageDocumentImport.h"
#include "import/ImportFileTypes.h"
#include "import/ImportedSections.h"
#include "import/qbImportEpubOptionsDialog.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbLinkResolutionContext.h"
#include "project/qbProject.h"
#include "project/qbQuobeProjectData.h"
#include "richtextutils/StyleSheetUtils.h"
#include "ui/wxProgressNotifier.h"


#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>

#include <set>

namespace {

qbEbookImporter g_ebookImporter = nullptr;

// The document itself goes in as well as everything below it, so starting at the project root
// records the root's id too.
void CollectIds(tsDocument* document, std::set<int>& ids)
{
    ids.insert(document->GetId());
    for (tsDocument* child : document->GetChildren())
        CollectIds(child, ids);
}

// The documents below the folder that are not among the ids, topmost only.
void CollectNew(tsDocument* document, const std::set<int>& ids, tsDocumentList& made)
{
    // A document already known is searched further, because a new one may hang below it; a new one
    // is listed and not entered. The list is complete before anything is deleted, so the tree does
    // not change while it is being walked.
    for (tsDocument* child : document->GetChildren()) {
        if (ids.count(child->GetId()) == 0)
            made.push_back(child);
        else
            CollectNew(child, ids, made);
    }
}

void DeleteImported(tsDocument* document)
{
    if (tsProjectManager* manager = tsProjectManager::Get()) {
        manager->DeleteDocument(document);
        return;
    }
    document->DeleteDocument(3);
}

// What the project was before the command, to put back when the user cancels.
class ProjectBefore
{
public:
    // Must be built before the first file is read: whatever is in the tree at this moment counts
    // as old, and Restore removes the rest.
    explicit ProjectBefore(qbProject& project) : m_project(project), m_modified(project.IsModified())
    {
        CollectIds(project.GetProjectRoot(), m_ids);
        m_sheets = project.GetProjectData().m_styleSheets;
        m_tables = project.GetProjectData().m_tablesOfContents;
        m_bibliography = project.GetProjectData().m_bibInfo;
    }

    void Restore()
    {
        tsDocumentList made;
        CollectNew(m_project.GetProjectRoot(), m_ids, made);
        for (tsDocument* document : made)
            DeleteImported(document);
        m_project.GetProjectData().m_styleSheets = m_sheets;
        m_project.GetProjectData().m_tablesOfContents = m_tables;
        m_project.GetProjectData().m_bibInfo = m_bibliography;
        // Set last, so that the flag ends as it was at the start whatever the steps above did to
        // it.
        m_project.SetModified(m_modified);
    }

private:
    qbProject& m_project;
    bool m_modified;
    std::set<int> m_ids;
    wxStyleSheetDatabase m_sheets;
    // An imported book or help project replaces the navigation map of the first table.
    wxTablesOfContent m_tables;
    // Word documents bring their sources as citation databases.
    wxRichTextBibInfo m_bibliography;
};

// "Sorry, x is too large." from a reader becomes the reason under the command's own sentence.
wxString Reason(const wxString& messages)
{
    // Trimmed first, so that blanks before "Sorry, " do not hide it. "Sorry, the file is empty."
    // loses its first 7 characters and becomes "The file is empty."; any other text comes back
    // only trimmed.
    wxString reason = messages;
    reason.Trim(true).Trim(false);
    if (reason.StartsWith("Sorry, ")) {
        reason = reason.Mid(7);
        if (!reason.empty())
            reason[0] = wxToupper(reason[0]);
    }
    return reason;
}

void Refuse(const wxString& path, const wxString& messages)
{
    wxString text = wxString::Format(_("Sorry, Quobe could not import %s."), path);
    const wxString reason = Reason(messages);
    if (!reason.empty())
        text += "\n" + reason;
    // The text is passed as an argument and not as the format, since a path may contain a percent
    // sign.
    wxLogError("%s", text);
}

// What was left out of a file that came in, in one message for the file.
void WarnLeftOut(const wxString& messages)
{
    wxString text = messages;
    text.Trim(true).Trim(false);
    if (!text.empty())
        wxLogWarning("%s", text);
}

} // namespace

// Setting null uninstalls the importer; books are then refused with the "didn't know how to
// handle" message.
void SetEbookImporter(qbEbookImporter importer)
{
    g_ebookImporter = importer;
}

qbEbookImporter GetEbookImporter()
{
    return g_ebookImporter;
}

void MakeFileImportSettings(qbProject& project, qbQuobeProjectData& data)
{
    const tsProjectManager* manager = tsProjectManager::Get();
    // Without a program around it there is no setting to read, and CSS is parsed. Without a
    // current configuration the three style names below keep what the data was constructed with.
    data.m_importSettings.m_parseCSS = manager ? manager->ReadConfigBool("Misc/ParseCSS", true) : true;
    if (const qbBuildConfiguration* configuration = project.GetCurrentConfiguration()) {
        data.m_importSettings.m_firstParagraphStyle = configuration->GetFirstParagraphStyle();
        data.m_importSettings.m_subsequentParagraphStyle = configuration->GetNormalParagraphStyle();
        data.m_importSettings.m_chapterHeadingStyle = configuration->GetChapterHeadingParagraphStyle();
    }
}

bool ImportFilesIntoProject(qbProject& project, const wxArrayString& paths, wxProgressNotifier* notifier,
                            qbImportRun& run)
{
    // This return leaves `run.cancelled` false, which is how a caller tells a project with no
    // Content folder from a cancelled run.
    tsDocument* content = FindContentFolder(project);
    if (!content)
        return false;
    ProjectBefore before(project);
    // Its sections are written to the project file in one transaction, synced once at the end.
    tsProjectWriteRun writes(&project);
    // The run is undone as a whole on cancel, so its documents are not undo steps of their own.
    tsProjectCommand::SuspendRecording();
    // A local object does the resuming, so each way out of the function, the two cancel returns
    // included, turns recording on again exactly once.
    struct Resume
    {
        ~Resume() { tsProjectCommand::ResumeRecording(); }
    } resume;

    // Collecting starts off and is turned on by what comes in. If it is still off after the loop,
    // there is nothing to resolve and that pass is skipped.
    qbLinkResolutionContext context;
    context.SetCollecting(false);
    qbImportedNotes notes;
    for (size_t i = 0; i < paths.size(); ++i) {
        const wxString& path = paths[i];
        // Grown before the file is tried, so `made[i]` belongs to `paths[i]` even when the file is
        // refused and the loop moves on.
        run.made.resize(i + 1, nullptr);
        if (notifier) {
            notifier->StartTask("Import files");
            if (!notifier->Update(static_cast<int>(i),
                                  wxString::Format(_("Importing %s..."), wxFileName(path).GetName()), nullptr)) {
                // The result is reset along with the project, because its pointers would lead to
                // documents that Restore has just deleted.
                before.Restore();
                run = qbImportRun();
                run.cancelled = true;
                return false;
            }
        }
        // Fresh for each file, so nothing one reader leaves in the buffer or the settings reaches
        // the next file.
        qbQuobeProjectData data;
        MakeFileImportSettings(project, data);
        wxString messages;
        tsDocument* made = nullptr;
        bool refused = false;
        switch (GetImportKind(path)) {
        case qbImportKind::Text:
            made = ImportTextDocument(path, content, data, messages);
            refused = !made;
            break;
        case qbImportKind::HTML:
            made = ImportHTMLDocument(path, content, data, &notes, &context, notifier, nullptr, false, messages);
            refused = !made;
            if (made) {
                context.SetCollecting(true);
                context.SetName(wxString());
            }
            break;
        case qbImportKind::HTMLHelp: {
            bool cancelled = false;
            tsDocument* first = nullptr;
            refused = !ImportHTMLHelpProject(project, path, context, notifier, messages, &cancelled, &first);
            // Looked at before `refused`: a cancel undoes the whole run, while a refusal only
            // skips this one file.
            if (cancelled) {
                before.Restore();
                run = qbImportRun();
                run.cancelled = true;
                return false;
            }
            made = first;
            break;
        }
        case qbImportKind::WordProcessor:
            if (wxFileName(path).GetExt().Lower() == "docx" || wxFileName(path).GetExt().Lower() == "odt") {
                made = ImportWordDocument(path, content, data, notifier, nullptr, false, messages);
                refused = !made;
                break;
            }
            wxLogError(_("Sorry, Quobe didn't know how to handle %s."), path);
            ++run.refused;
            continue;
        case qbImportKind::Ebook:
            if (g_ebookImporter) {
                refused = !g_ebookImporter(project, path, notifier, data, context, messages);
                break;
            }
            wxLogError(_("Sorry, Quobe didn't know how to handle %s."), path);
            ++run.refused;
            continue;
        case qbImportKind::Image:
            // A picture is placed under the project root, not under the Content folder the text
            // readers are given.
            made = ImportImageDocument(path, project.GetProjectRoot(), messages);
            refused = !made;
            break;
        default:
            wxLogError(_("Sorry, Quobe didn't know how to handle %s."), path);
            ++run.refused;
            continue;
        }
        if (refused) {
            Refuse(path, messages);
            ++run.refused;
            continue;
        }
        // Reached only by files that came in; for a refused file the same messages have already
        // served as the reason in the error.
        WarnLeftOut(messages);
        ++run.imported;
        run.made[i] = made;
        if (made)
            run.lastDocument = made;
        if (wxRichTextStyleSheet* sheet = project.GetCurrentStyleSheet())
            EnsureParagraphStyleFonts(sheet, wxString(), -1);
    }
    // Done once after all files, so a link in the first file to a page of the last one finds its
    // target. The list is the project's book sections, those from before the run among them.
    if (context.IsCollecting()) {
        tsDocumentList sections;
        std::vector<int> depths;
        project.GetBookSections(sections, depths);
        ResolveImportedReferences(context, sections, notifier);
    }
    // True also when every file was refused; the counts in `run` tell what happened.
    return true;
}

bool RunImportDocumentsCommand()
{
    tsProjectManager* manager = tsProjectManager::Get();
    auto* project = manager ? wxDynamicCast(manager->GetCurrentProject(), qbProject) : nullptr;
    if (!project || !FindContentFolder(*project) || project->IsReadOnly())
        return false;
    int count = 0;
    const wxString filter = GetImportFileFilter(count, false);
    // The remembered index may not fit the present list. With images there are 13 entries, so 0 to
    // 12 are accepted and anything else falls back to the first.
    int filterIndex = manager->ReadConfigInt("Misc/ImportFilterIndex", 0);
    if (filterIndex < 0 || filterIndex >= count)
        filterIndex = 0;
    wxWindow* top = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
    wxFileDialog dialog(top, _("Import Files"), wxString(), wxString(), filter,
                        wxFD_OPEN | wxFD_MULTIPLE | wxFD_FILE_MUST_EXIST, wxDefaultPosition, wxDefaultSize,
                        "filedlg");
    dialog.SetFilterIndex(filterIndex);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    manager->WriteConfigInt("Misc/ImportFilterIndex", dialog.GetFilterIndex());
    wxArrayString paths;
    dialog.GetPaths(paths);
    if (paths.empty())
        return false;
    // One question for all the Epub books of the selection; cancelling it imports nothing.
    if (!AskEpubImportOptions(paths, top))
        return false;

    wxStandardProgressNotifier notifier(_("Importing files"), _("Import Files"),
                                        wxPN_CAN_ABORT | wxPN_ELAPSED_TIME | wxPN_ESTIMATED_TIME, top);
    // The task names are keys: the import loop and the reference pass start their tasks by exactly
    // these strings.
    notifier.AddTask(wxProgressNotifierTask("Import files", static_cast<int>(paths.size()), _("Importing files")));
    notifier.AddTask(wxProgressNotifierTask("Resolve references", 1, _("Resolving references")));
    notifier.Start(top, 0);
    qbImportRun run;
    const bool finished = ImportFilesIntoProject(*project, paths, &notifier, run);
    // Ended before the result is looked at, so the progress display closes after a cancel too.
    notifier.End();
    if (!finished)
        return false;
    if (run.lastDocument)
        manager->ShowDocumentInMainFrame(run.lastDocument, true);
    return true;
}
