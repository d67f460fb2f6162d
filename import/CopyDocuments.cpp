/*
 * Copies documents picked in a dialog into the current project. The command takes the project and
 * the navigator selection from the project manager, turns the selection into a destination, then
 * clones each picked document and hands the clones over for placing in one batch. The destination
 * applies only to text sections and fixed-layout documents; other kinds go to the project's own
 * resources or scraps folder. The number placed decides whether the views are refreshed.
 */
#include "import/CopyDocuments.h"

#include "build/BookSections.h"
#include "documents/qbFixedLayoutDocument.h"
#include "documents/qbTextSectionScrap.h"
#include "framework/tsFileDocument.h"
#include "framework/tsFolderDocument.h"
#include "framework/tsMultipleDocumentSelectionDialog.h"
#include "framework/tsProjectManager.h"
#include "framework/tsShortcutDocument.h"
#include "import/qbSourceProject.h"
#include "project/qbProject.h"

#include <wx/app.h>
#include <wx/intl.h>

namespace {

bool IsFolder(const tsDocument* document)
{
    return wxDynamicCast(document, tsFolderDocument) != nullptr;
}

} // namespace

// Falls back to the content folder when nothing is selected or the selection lies outside it, so
// the result is null only when the project has no content folder.
tsDocument* CopyDocumentsDestination(qbProject& project, tsDocument* selected, bool asChildren)
{
    tsDocument* content = FindContentFolder(project);
    if (!selected || !content)
        return content;
    tsDocument* folder = IsFolder(selected) ? selected : selected->GetParent();
    if (!folder || !folder->IsSelfOrDescendantOf(content))
        return content;
    // Matters only for a selected non-folder: the copies go beneath it instead of into its parent.
    // A selected folder receives them either way.
    if (asChildren && !IsFolder(selected) && selected->GetProject() == &project)
        return selected;
    return folder;
}

int CopyDocumentsIntoProject(qbProject& project, const tsDocumentList& documents, tsDocument* destination)
{
    if (project.IsReadOnly() || !destination)
        return 0;
    qbDocumentCopies copies;
    std::vector<std::pair<qbRichTextScrap*, qbRichTextScrap*>> styled;
    for (tsDocument* document : documents) {
        // Folders are skipped without looking inside, so a document is copied only if it is in the
        // list itself.
        if (!document || IsFolder(document))
            continue;
        // Stays null for a kind no branch handles, or when the target folder is missing; the
        // document is then passed over before anything is cloned.
        tsDocument* parent = nullptr;
        if (wxDynamicCast(document, qbTextSectionScrap) || wxDynamicCast(document, qbFixedLayoutDocument)) {
            parent = destination;
        } else if (wxDynamicCast(document, tsMediaObjectDocument)) {
            project.EnsureResourcesFolder(true);
            parent = project.GetResourcesFolder();
        } else if (wxDynamicCast(document, tsRichTextDocument) || wxDynamicCast(document, tsShortcutDocument)) {
            parent = project.GetScrapsFolder();
        }
        if (!parent)
            continue;
        // A document opened only for the copy is let go again afterwards.
        const bool wasLoaded = document->IsLoaded();
        tsDocument* copy = document->Clone(&project);
        // Runs before the null check, so a failed clone releases the content too. A document with
        // a view keeps its content.
        if (!wasLoaded && !document->GetView())
            document->UnloadContent();
        if (!copy)
            continue;
        copies.Add(document, copy, parent);
        auto* original = wxDynamicCast(document, qbRichTextScrap);
        // Copies made within the same project need no style import.
        if (original && original->GetProject() != &project)
            styled.emplace_back(original, wxDynamicCast(copy, qbRichTextScrap));
    }
    const int placed = copies.Place(project, _("Copy Documents"), nullptr);
    // Styles the copies use that only their own project had come with them.
    for (const auto& [original, copy] : styled) {
        wxRichTextStyleSheet* sheet = copy ? copy->GetOwnStyleSheet() : nullptr;
        if (sheet && (sheet->GetParagraphStyleCount() > 0 || sheet->GetCharacterStyleCount() > 0))
            copy->ImportStylesIntoProject(sheet);
    }
    return placed;
}

// False means the command could not start or was cancelled. After OK it returns true even if
// nothing was placed, as when only folders were picked.
bool RunCopyDocumentsCommand()
{
    tsProjectManager* manager = tsProjectManager::Get();
    auto* project = manager ? wxDynamicCast(manager->GetCurrentProject(), qbProject) : nullptr;
    tsDocument* selected = manager ? manager->GetNavigatorSelection(0) : nullptr;
    if (!project || project->IsReadOnly() || !selected)
        return false;
    wxWindow* top = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
    tsMultipleDocumentSelectionDialog dialog(manager->GetRootDocument(), top, 25000, _("Document Selection"));
    dialog.SetMessage(_("Select the documents you wish to copy."));
    dialog.ShowCreateAsChildren(true);
    // The keyboard starts in the list, where the choice is made.
    if (wxWindow* list = dialog.GetDocumentList())
        list->SetFocus();
    if (dialog.ShowModal() != wxID_OK)
        return false;
    tsDocumentList documents;
    dialog.GetSelectedDocuments(documents);
    tsDocument* destination = CopyDocumentsDestination(*project, selected, dialog.GetCreateAsChildren());
    if (CopyDocumentsIntoProject(*project, documents, destination) > 0)
        manager->RefreshViewsAndTitle();
    return true;
}
