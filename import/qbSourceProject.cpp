/*
 * Opens a second project beside the user's own and brings its settings and documents across. Open
 * works on a private read-only copy, which Close gives up again. ImportProperties replaces the
 * chosen parts of the target's record, and CopyFolders clones document trees and hands them to
 * qbDocumentCopies. That class pairs the old ids with the new ones, rewrites links through the
 * pairs, then attaches, saves and records the copies. When the table of contents is wanted too,
 * ImportProperties has to run before CopyFolders, which corrects the ids in the table taken over.
 */
#include "import/qbSourceProject.h"

#include "build/BookSections.h"
#include "foundation/AppFolders.h"
#include "foundation/PathUtils.h"
#include "framework/tsProjectCommand.h"
#include "framework/tsProjectManager.h"
#include "framework/tsProjectStorage.h"
#include "project/qbLinkResolutionContext.h"
#include "project/qbProject.h"
#include "project/qbProjectUndoHelper.h"
#include "project/qbQuobeProjectData.h"
#include "project/wxTableOfContents.h"
#include "richtextutils/tsRichTextDocument.h"

#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/utils.h>

#include <algorithm>
#include <vector>

namespace {

// The ids of a copied tree next to those of its original, in the same order.
void PairIds(tsDocument* original, tsDocument* copy, wxArrayLong& oldIds, wxArrayLong& newIds)
{
    // Both arrays grow in step, parent before children, so an original and its copy share an
    // index. If one child list is shorter, the walk stops at its end and the surplus gets no pair.
    oldIds.Add(original->GetId());
    newIds.Add(copy->GetId());
    const tsDocumentList& from = original->GetChildren();
    const tsDocumentList& to = copy->GetChildren();
    auto a = from.begin();
    auto b = to.begin();
    for (; a != from.end() && b != to.end(); ++a, ++b)
        PairIds(*a, *b, oldIds, newIds);
}

void CollectTree(tsDocument* document, tsDocumentList& documents)
{
    documents.push_back(document);
    for (tsDocument* child : document->GetChildren())
        CollectTree(child, documents);
}

void SaveTree(tsDocument* top)
{
    // The list holds a parent before its children, so the top of the tree is saved first.
    tsDocumentList documents;
    CollectTree(top, documents);
    for (tsDocument* document : documents) {
        document->SetModified(true);
        document->Save(tsSAVE_NO_PROMPT);
    }
}

// The root folders are known by their ids until something looks them up.
tsDocument* ResourcesFolderOf(qbProject& project)
{
    // An id of -1 means the project has no such folder; the result is then null, as it is when the
    // id finds no document.
    tsDocument* folder = project.GetResourcesFolder();
    if (!folder && project.GetResourcesFolderId() != -1)
        folder = project.FindDocumentById(project.GetResourcesFolderId());
    return folder;
}

} // namespace

qbSourceProject::qbSourceProject(qbProject* target, const wxString& path) : m_target(target)
{
    // A failed Open throws nothing here: the source stays unset and m_error holds the reason. An
    // empty path opens nothing and leaves no error.
    if (!path.empty())
        Open(path);
}

qbSourceProject::~qbSourceProject()
{
    Close();
}

bool qbSourceProject::Open(const wxString& path)
{
    // A source opened earlier is given up first, so one object can open several projects in turn.
    // Close does not touch m_error, which is why the failures below can set it before calling
    // Close.
    Close();
    m_error.clear();
    wxBusyCursor busy;
    const wxString refused = wxString::Format(_("Sorry, Quobe could not open the project %s."), path);
    tsProjectManager* manager = tsProjectManager::Get();
    if (!manager || !wxFileName::FileExists(path)) {
        m_error = refused;
        return false;
    }
    // A new private folder for each source, so that two sources open at once never share a copy.
    m_copyFolder = MakeProcessTemporaryFolder("QuobeSourceProject");
    // The copy keeps the file's own name and extension, since the manager makes the project from
    // this path.
    const wxString copy = m_copyFolder.empty() ? wxString() : m_copyFolder + "/" + wxFileName(path).GetFullName();
    if (copy.empty() || !wxCopyFile(path, copy, false)) {
        m_error = refused + "\n" + _("It could not be copied to the temporary folder.");
        Close();
        return false;
    }
    // The new project stays with `made` until the cast shows that it is a qbProject; one of
    // another kind is deleted on return. Release and reset then hand it to m_source, so there is
    // one owner at a time.
    std::unique_ptr<tsProject> made(manager->CreateProjectForFile(copy));
    auto* project = wxDynamicCast(made.get(), qbProject);
    if (!project) {
        m_error = refused;
        Close();
        return false;
    }
    made.release();
    m_source.reset(project);
    project->SetFilename(copy);
    project->SetReadOnly(true);
    int result = 0;
    // A damaged file is told once, by the caller, naming the user's file rather than the copy.
    bool opened = false;
    {
        wxLogNull quiet;
        opened = project->Open(copy, result);
    }
    // m_source is already set here, so Close has both the half-opened project and the copy to
    // clear away.
    if (!opened) {
        m_error = refused;
        Close();
        return false;
    }
    return true;
}

void qbSourceProject::Close()
{
    // The storage closes the file before the project is deleted and the folder removed, because
    // some platforms refuse to delete a file that is still open. A second call finds both members
    // empty and does nothing.
    if (m_source) {
        // The project's own closing would also tell the manager that no project is current any
        // more, which is not so: the user's project stays open.
        if (tsProjectStorage* storage = m_source->GetStorage())
            storage->CloseProjectFile(tsProjectManager::Get(), m_source.get());
        m_source.reset();
    }
    if (!m_copyFolder.empty()) {
        DeleteDirectoryTree(m_copyFolder);
        m_copyFolder.clear();
    }
}

// Each part taken replaces the target's whole part; metadata in mode 2 is the one that merges.
// Nothing here marks a project as modified or records an undo step, so that is left to the caller.
bool qbSourceProject::ImportProperties(qbQuobeProjectData& target, const qbProjectImportOptions& options)
{
    if (!m_source)
        return false;
    const qbQuobeProjectData& source = m_source->GetProjectData();
    const auto taken = [&](int mode) { return mode != 1; };
    if (taken(options.m_metadata)) {
        // The target's details are saved before the source's overwrite them. In mode 2 every
        // element whose first value was filled in goes back: a target with a title but no
        // publisher keeps its title and gains the source's publisher. Elements are matched by
        // position, and the smaller count keeps the index within both. The two property lists are
        // replaced in either mode.
        ebBasicInfo kept(target.m_basicInfo);
        target.m_basicInfo = source.m_basicInfo;
        target.m_metadataProperties = source.m_metadataProperties;
        target.m_customMetadataProperties = source.m_customMetadataProperties;
        if (options.m_metadata == 2) {
            ebBasicInfo& merged = target.m_basicInfo;
            const size_t count = std::min(kept.GetElementCount(), merged.GetElementCount());
            for (size_t i = 0; i < count; ++i)
                if (!kept.GetElement(i).GetFirstValue().empty())
                    merged.GetElement(i) = kept.GetElement(i);
        }
    }
    if (taken(options.m_options))
        target.m_epubOptions = source.m_epubOptions;
    if (taken(options.m_configurations))
        target.m_configurations = source.m_configurations;
    if (taken(options.m_covers))
        target.m_coverDesigns = source.m_coverDesigns;
    if (taken(options.m_stringtables))
        target.m_stringTables = source.m_stringTables;
    if (taken(options.m_styles))
        target.m_styleSheets = source.m_styleSheets;
    // The navigation maps arrive with the source's document ids in them; CopyFolders exchanges the
    // ids for those of the copies.
    if (taken(options.m_toc))
        target.m_tablesOfContents = source.m_tablesOfContents;
    if (taken(options.m_footnotes))
        target.m_footnotesInfo = source.m_footnotesInfo;
    if (taken(options.m_index)) {
        target.m_indexInfo = source.m_indexInfo;
        target.m_indexEntries = source.m_indexEntries;
    }
    if (taken(options.m_shortcuts))
        target.m_shortcuts = source.m_shortcuts;
    if (taken(options.m_bullets))
        target.m_bulletInfo = source.m_bulletInfo;
    if (taken(options.m_assets))
        target.m_htmlAssets = source.m_htmlAssets;
    if (taken(options.m_fixedlayout))
        target.m_fixedLayoutSettings = source.m_fixedLayoutSettings;
    if (taken(options.m_regions))
        target.m_regionSettings = source.m_regionSettings;
    if (taken(options.m_accessibility))
        target.m_accessibilitySettings = source.m_accessibilitySettings;
    if (taken(options.m_htmlhelp))
        target.m_htmlHelpSettings = source.m_htmlHelpSettings;
    if (taken(options.m_projectoptions)) {
        target.m_restoreStandardStyles = source.m_restoreStandardStyles;
        target.m_resolveClashingStylesOnImport = source.m_resolveClashingStylesOnImport;
        target.m_compressProject = source.m_compressProject;
        target.m_snapToGrid = source.m_snapToGrid;
        target.m_showGrid = source.m_showGrid;
        target.m_gridSize = source.m_gridSize;
    }
    if (taken(options.m_pagelayout))
        target.m_pageLayoutSettings = source.m_pageLayoutSettings;
    if (taken(options.m_outlinestyles))
        target.m_outlineStyles = source.m_outlineStyles;
    if (taken(options.m_linkstyles))
        target.m_linkStyles = source.m_linkStyles;
    if (taken(options.m_sequencedefinitions))
        target.m_sequenceDefinitions = source.m_sequenceDefinitions;
    if (taken(options.m_bibliography))
        target.m_bibInfo = source.m_bibInfo;
    if (taken(options.m_findpresets))
        target.m_findPresetCollection = source.m_findPresetCollection;
    return true;
}

// Copies what lies inside the source's content and resources folders, not the folders themselves.
// Returns the number of top-level copies, so a folder with three documents in it counts as one.
// Without a source, or with a target that is missing or read-only, it does nothing and returns 0.
int qbSourceProject::CopyFolders(bool content, bool resources, tsProjectCommand* command,
                                 qbProjectUndoHelper* settingsStep)
{
    if (!m_source || !m_target || m_target->IsReadOnly())
        return 0;
    std::vector<std::pair<tsDocument*, tsDocument*>> folders;
    tsDocument* sourceContent = FindContentFolder(*m_source);
    tsDocument* targetContent = FindContentFolder(*m_target);
    if (content && sourceContent && targetContent)
        folders.emplace_back(sourceContent, targetContent);
    if (tsDocument* sourceResources = resources ? ResourcesFolderOf(*m_source) : nullptr) {
        // The target's folder is asked for only when the source has one to copy from.
        m_target->EnsureResourcesFolder(true);
        if (tsDocument* targetResources = ResourcesFolderOf(*m_target))
            folders.emplace_back(sourceResources, targetResources);
    }

    qbDocumentCopies copies;
    for (const auto& [from, to] : folders) {
        for (tsDocument* child : from->GetChildren())
            if (tsDocument* copy = child->CloneTree(m_target))
                copies.Add(child, copy, to);
    }
    wxTablesOfContent& targetTables = m_target->GetProjectData().m_tablesOfContents;
    const wxTablesOfContent& sourceTables = m_source->GetProjectData().m_tablesOfContents;
    // Equal maps in the two first tables show that the table came from the source and still names
    // its ids. A target with a different table of its own is left alone.
    if (targetTables.GetCount() > 0 && sourceTables.GetCount() > 0 &&
        targetTables.GetItem(0).GetNavMap() == sourceTables.GetItem(0).GetNavMap() &&
        copies.RemapNavigationMap(targetTables.GetItem(0).GetNavMap()) > 0)
        m_target->SetModified(true);
    return copies.Place(*m_target, _("Copy Documents"), command, settingsStep);
}

// The copy is not attached yet; Place does that under the parent remembered here.
void qbDocumentCopies::Add(tsDocument* original, tsDocument* copy, tsDocument* parent)
{
    PairIds(original, copy, m_oldIds, m_newIds);
    m_placed.emplace_back(copy, parent);
}

int qbDocumentCopies::RemapNavigationMap(ebNavMap& map) const
{
    return map.RemapDocumentIds(m_oldIds, m_newIds);
}

int qbDocumentCopies::Place(qbProject& target, const wxString& commandName, tsProjectCommand* command,
                            qbProjectUndoHelper* settingsStep)
{
    // Every copy is made before any link is rewritten, so that the ids of all of them are known.
    for (const auto& each : m_placed) {
        // Documents that are not rich text, or do not load, are passed over, and a buffer is
        // stored again only when a link in it changed.
        tsDocumentList documents;
        CollectTree(each.first, documents);
        for (tsDocument* document : documents) {
            auto* text = wxDynamicCast(document, tsRichTextDocument);
            wxRichTextBuffer buffer;
            if (text && text->LoadIntoBuffer(buffer, nullptr) && RemapDocumentLinks(buffer, m_oldIds, m_newIds) > 0)
                text->StoreFromBuffer(buffer);
        }
    }
    // A step of its own is made only when the caller gave neither kind and recording is on for the
    // target. If the caller gives both, settingsStep receives the states and the command gets
    // none.
    std::unique_ptr<tsProjectCommand> own;
    if (!command && !settingsStep && tsProjectCommand::IsRecordingFor(&target))
        own = std::make_unique<tsProjectCommand>(commandName, true);
    tsProjectCommand* into = command ? command : own.get();
    for (const auto& [copy, parent] : m_placed) {
        // The copy joins its parent before it is saved. One added state for the top of each tree
        // is recorded, not one for each document below it.
        copy->Attach(parent, nullptr, &target, 0);
        SaveTree(copy);
        if (settingsStep)
            settingsStep->AddState(new tsProjectCommandState(tsSTATE_ADD, &target, copy, parent, nullptr));
        else if (into)
            into->AddState(new tsProjectCommandState(tsSTATE_ADD, &target, copy, parent, nullptr));
    }
    // Submit is given the command through release, so it is no longer owned here. With nothing
    // placed, the unused command is simply deleted.
    if (own && !m_placed.empty())
        tsProjectCommand::Submit(&target, own.release());
    if (!m_placed.empty())
        target.SetModified(true);
    // The count is taken before the list is emptied, and a second call would place nothing twice.
    // The id pairs stay, so RemapNavigationMap still works afterwards.
    const int placed = static_cast<int>(m_placed.size());
    m_placed.clear();
    return placed;
}
