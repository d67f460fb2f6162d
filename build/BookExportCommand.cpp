// The Export menu's commands: a book of one format made from chosen parts of the project, into a
// file the user names, or the chosen scraps written as one OpenDocument file.

#include "build/qbBookBuilder.h"

#include "build/BookSections.h"
#include "build/qbBookGeneration.h"
#include "framework/tsDocumentSelectionPanel.h"
#include "framework/tsProjectManager.h"
#include "framework/tsShortcutDocument.h"
#include "project/ProjectBuildServices.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbExportFormats.h"
#include "project/qbProject.h"

#include <wx/app.h>
#include <wx/choicdlg.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/intl.h>

namespace {

// Null when there is no manager, no open project, or the open project is of another class.
qbProject* CurrentProject()
{
    tsProjectManager* manager = tsProjectManager::Get();
    return manager ? wxDynamicCast(manager->GetCurrentProject(), qbProject) : nullptr;
}

tsDocument* CurrentDocument()
{
    tsProjectManager* manager = tsProjectManager::Get();
    return manager ? manager->GetCurrentDocument() : nullptr;
}

// A project read from its file knows its root folders by id until they are looked up.
tsDocument* ScrapsFolderOf(qbProject& project)
{
    // An id of -1 means there is no folder to look up. The answer can still be null, so callers
    // must check it.
    tsDocument* scraps = project.GetScrapsFolder();
    if (!scraps && project.GetScrapsFolderId() != -1)
        scraps = project.FindDocumentById(project.GetScrapsFolderId());
    return scraps;
}

// Climbs from the document through its parents, so the Scraps folder itself counts as inside. A
// null document or a project without the folder gives false.
bool IsInScraps(qbProject& project, const tsDocument* document)
{
    const tsDocument* scraps = ScrapsFolderOf(project);
    for (const tsDocument* at = document; at && scraps; at = at->GetParent()) {
        if (at == scraps)
            return true;
    }
    return false;
}

const qbExportFormat* FormatOfCommand(int commandId)
{
    return qbExportFormats::Get().FindFormatByCommand(commandId);
}

// Falls back to the static prompt, so a message can be shown even before a project manager exists.
int ShowMessage(const wxString& message, const wxString& caption, long style, wxWindow* parent)
{
    tsProjectManager* manager = tsProjectManager::Get();
    return manager ? manager->ShowMessage(message, caption, style, parent)
                   : tsProjectManager::Prompt(message, caption, style, parent);
}

// The configuration to export with: the only one that makes the format, or the one the user
// picks among several; null when there is none or the user cancelled.
qbBuildConfiguration* ChooseConfiguration(qbProject& project, const qbExportFormat& format, wxWindow* parent)
{
    const qbBuildConfigurations& configurations = project.GetProjectData().m_configurations;
    wxArrayString names;
    for (int i = 0; i < configurations.GetCount(); ++i) {
        qbBuildConfiguration* configuration = configurations.GetItem(i);
        if (configuration && configuration->IsFormatEnabled(format.GetId()))
            names.Add(configuration->GetName());
    }
    // Nothing to choose from: the user is told why, and the null makes the export end there.
    if (names.IsEmpty()) {
        ShowMessage(_("No configurations were found for this format. Please add a suitable configuration."),
                    _("Quobe Export"), wxOK, parent);
        return nullptr;
    }
    // With a single match the dialog is skipped and this name stands.
    wxString chosen = names[0];
    if (names.GetCount() > 1) {
        wxSingleChoiceDialog dialog(parent, _("Please choose a configuration to use."), _("Quobe Export"), names);
        // Larger than the 200 by 150 of other platforms: here a list that small is squeezed
        // under its own scroll bar.
        dialog.SetSize(dialog.FromDIP(wxSize(320, 260)));
        dialog.Centre();
        if (dialog.ShowModal() != wxID_OK || dialog.GetSelection() < 0 ||
            dialog.GetSelection() >= static_cast<int>(names.GetCount()))
            return nullptr;
        chosen = names[static_cast<size_t>(dialog.GetSelection())];
    }
    // The dialog's selection counts only the configurations that make the format, so the name is
    // looked up again for its place in the full list. With A lacking the format and B and C having
    // it, picking C gives selection 1 but index 2.
    const int index = configurations.FindIndex(chosen);
    if (index < 0)
        return nullptr;
    // The choice becomes the project's current configuration and nothing here sets it back, even
    // if the user cancels a later dialog. It is set only when it differs.
    if (project.GetCurrentConfigurationIndex() != index)
        project.SetCurrentConfigurationIndex(index);
    return project.GetCurrentConfiguration();
}

// Uses the title, or the project's file name when the title is empty. GetName drops the folder and
// the extension, so "books/novel.abc" gives "novel".
wxString ProjectDisplayName(const qbProject& project)
{
    const wxString title = project.GetTitle();
    return wxFileName(title.empty() ? project.GetFilename() : title).GetName();
}

} // namespace

// Needs an open project and a current document. Inside Scraps only the "odt" format can run; a
// command that belongs to no format is not held back by that rule.
bool CanRunExportCommand(int commandId)
{
    qbProject* project = CurrentProject();
    tsDocument* document = CurrentDocument();
    if (!project || !document)
        return false;
    const qbExportFormat* format = FormatOfCommand(commandId);
    if (format && IsInScraps(*project, document))
        return format->GetId() == "odt";
    return true;
}

// Settles the configuration, then the parts, then the path, and only then builds. Each cancelled
// dialog or missing piece ends it with false before a builder is made.
bool RunExportCommand(int commandId, wxWindow* parent)
{
    qbProject* project = CurrentProject();
    if (!project)
        return false;
    if (!parent && wxTheApp)
        parent = wxTheApp->GetTopWindow();
    if (!RequireConfiguration())
        return false;
    const qbExportFormat* format = FormatOfCommand(commandId);
    if (!format)
        return false;
    // The current document decides this once, up front; it then sets the dialog's title, its root
    // folder and which builder call is used, so the three agree.
    const bool scraps = format->GetId() == "odt" && IsInScraps(*project, CurrentDocument());

    qbBuildConfiguration* configuration = ChooseConfiguration(*project, *format, parent);
    if (!configuration)
        return false;

    tsPrintProjectSelectionsDialog parts;
    parts.SetCustomTitle(scraps ? _("Export Scraps") : _("Export"));
    parts.SetCustomDescription(_("Choose the parts of the project you wish to export."));
    parts.SetHelpTopic(_("Export"));
    tsDocument* root = scraps ? ScrapsFolderOf(*project) : FindContentFolder(*project);
    // The dialog lists only what lies under this root, so without the folder there is nothing to
    // show.
    if (!root || !parts.Create(false, root, parent, wxID_ANY, _("Export") + " " + ProjectDisplayName(*project)))
        return false;
    // Pressing OK with nothing checked counts as cancelling, so the builder never gets an empty
    // selection.
    if (parts.ShowModal() != wxID_OK || parts.GetPanel()->GetCheckedIds().IsEmpty())
        return false;
    const wxArrayInt selection = parts.GetPanel()->GetCheckedIds();

    wxString id = format->GetId();
    wxString filter = format->GetFileFilter();
    // Only the suggested name and the filter change to Epub; format still points to the "mobi"
    // entry, and that is what Compile receives.
    if (id == "mobi" && qbBuildHost::Get().GetKindleGenerationMode() == 2) {
        // No Kindle file is made in this mode: the Kindle-optimised Epub is.
        id = "epub";
        filter = _("Epub Files (*.epub)|*.epub");
    }
    const wxFileName suggested(project->GetBookFilePath(configuration, id));
    const wxString path = tsShortcutDocument::ChooseFile(parent, _("Choose an export file"), suggested.GetPath(),
                                                         suggested.GetFullName(), filter,
                                                         wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (path.empty())
        return false;
    // Repaints the area the closed dialogs covered now, since the build that follows may keep the
    // window from painting for a while.
    if (parent)
        parent->Update();

    // Scraps take their own path, which needs no format; other selections are compiled as a book.
    qbBookBuilder builder(*project);
    if (scraps)
        return builder.ExportScraps(configuration, path, selection, parent);
    return builder.Compile(selection, configuration, format, path, false, parent, nullptr);
}
