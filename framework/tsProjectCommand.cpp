/*
 * Carries out and reverses the structural edits of a project: adding, removing, moving and
 * deleting documents, and swapping their content. A tsProjectCommand runs its states in order for
 * Do and backwards for Undo, and turns back the ones already run when one fails. Each state finds
 * its documents by id at the moment it runs, changes the tree through Insert and Detach, and
 * records the place or snapshot that the opposite call will need. A document taken out is kept
 * either by the state itself or in a snapshot file, and both go when the state is destroyed. A
 * process-wide counter tells callers whether edits are to be recorded at all.
 */
#include "framework/tsProjectCommand.h"

#include "foundation/SafeSave.h"
#include "framework/DocumentSnapshots.h"
#include "framework/tsDocument.h"
#include "framework/tsDocumentLoadGuard.h"
#include "framework/tsProject.h"
#include "framework/tsProjectManager.h"
#include "framework/tsView.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>

wxIMPLEMENT_ABSTRACT_CLASS(tsProjectCommandStateBase, wxObject);
wxIMPLEMENT_ABSTRACT_CLASS(tsProjectCommandState, tsProjectCommandStateBase);

namespace {

// Depth of nested SuspendRecording calls; recording is on again only when it is back at zero, so
// every suspend needs its own resume.
int g_recordingSuspended = 0;

int IdOf(const tsDocument* document)
{
    return document ? document->GetId() : -1;
}

wxString NewUndoDataPath()
{
    // wxWidgets creates the file as well as choosing its name, so the name stays reserved and an
    // empty file exists until it is overwritten or removed. An empty result means that no file
    // could be made.
    return wxFileName::CreateTempFileName(wxFileName::GetTempDir() + wxFILE_SEP_PATH + wxT("undodata"));
}

void RemoveFileQuietly(const wxString& path)
{
    if (!path.empty() && wxFileExists(path)) {
        // Silences wxWidgets' own error message until the end of this block: a leftover temporary
        // file is not worth a message to the user.
        wxLogNull quiet;
        wxRemoveFile(path);
    }
}

void RefreshChildrenOf(tsDocument* parent)
{
    if (parent && parent->GetView())
        parent->GetView()->RefreshChildren(0);
}

void ReportSnapshotFailure(const tsDocument* document)
{
    wxLogError(wxT("tsProjectCommandState - could not keep an undo copy of \"%s\""),
               document ? document->GetTitle() : wxString());
    tsProjectManager::Prompt(
        wxString::Format(_("Sorry, could not keep a copy of %s for undoing, so it was left as it was."),
                         document ? document->GetTitle() : wxString()),
        _("Undo"), wxOK | wxICON_EXCLAMATION, nullptr);
}

// Content must be in memory before a document leaves the project, or it would be lost with it.
void LoadTree(tsDocument* document)
{
    // The whole tree is collected into a list first, so the loading does not run while the tree is
    // being walked.
    std::vector<tsDocument*> documents;
    CollectDocumentTree(document, documents);
    for (tsDocument* each : documents) {
        if (!each->IsLoaded())
            each->LoadContent();
    }
}

bool CloseTreeViews(tsDocument* document)
{
    std::vector<tsDocument*> documents;
    CollectDocumentTree(document, documents);
    for (tsDocument* each : documents) {
        // The first view that refuses to close stops the loop, and callers then give up before
        // they detach anything. Views closed before that stay closed.
        if (!each->CloseView(14))
            return false;
    }
    return true;
}

} // namespace

// Passing neither parent nor next makes the main constructor record the document's current place.
tsProjectCommandState::tsProjectCommandState(int kind, tsProject* project, tsDocument* document)
    : tsProjectCommandState(kind, project, document, nullptr, nullptr)
{
}

tsProjectCommandState::tsProjectCommandState(int kind, tsProject* project, tsDocument* document,
                                             tsDocument* parent, tsDocument* next)
    : tsProjectCommandStateBase(kind), m_inTree(true), m_project(project), m_document(nullptr),
      m_documentId(-1), m_parentId(-1), m_nextSiblingId(-1), m_newParentId(-1), m_newNextSiblingId(-1)
{
    if (!document)
        return;
    m_documentId = document->GetId();
    // A move always needs the current place, as the one to go back to. The other kinds use it only
    // when the caller names no place. For example, moving document 7 from before 8 under 3 to the
    // end of 5 gives parent 3, next 8, new parent 5 and new next -1.
    const bool placedHere = kind == tsSTATE_MOVE || (!parent && !next);
    if (placedHere && document->GetParent()) {
        m_parentId = document->GetParent()->GetId();
        m_nextSiblingId = IdOf(document->GetNextSibling());
    }
    if (kind == tsSTATE_MOVE) {
        if (parent)
            m_newParentId = parent->GetId();
        if (next)
            m_newNextSiblingId = next->GetId();
    } else {
        if (parent)
            m_parentId = parent->GetId();
        if (next)
            m_nextSiblingId = next->GetId();
    }
    // A document in the tree is always found again by its id, so a state never keeps a pointer to
    // a document that something else may delete meanwhile.
    if (!document->GetParent()) {
        m_document = document;
        m_inTree = false;
    }
}

// The snapshot lasts exactly as long as the state, so a command dropped from the history takes its
// undo copy with it.
tsProjectCommandState::~tsProjectCommandState()
{
    RemoveFileQuietly(m_snapshotFile);
    DropHeldDocument();
}

void tsProjectCommandState::DropHeldDocument()
{
    // Only a document still outside the project belongs to the state; one that has a parent
    // belongs to the tree and must survive the command.
    if (m_document && !m_inTree && !m_document->GetParent())
        m_document->DeleteDocument(0);
    m_document = nullptr;
}

tsDocument* tsProjectCommandState::FindDocument(int id) const
{
    // -1 is the "no document" value that IdOf gives for null, so an unset parent or sibling comes
    // back as null here.
    if (id == -1 || !m_project)
        return nullptr;
    return m_project->FindDocumentById(id);
}

tsDocument* tsProjectCommandState::TakeDocument()
{
    // The pointer is cleared as it is handed over; otherwise the destructor could delete a
    // document that the caller now answers for.
    tsDocument* document = m_document;
    m_document = nullptr;
    return document;
}

void tsProjectCommandState::Insert(tsDocument* document, tsDocument* parent, tsDocument* next)
{
    // The remembered sibling may have moved under another parent since it was recorded. It is then
    // no valid position, and the document is added without one.
    if (next && next->GetParent() != parent)
        next = nullptr;
    document->AddToParent(parent, next);
    // Ids are handed out before the storage hears of the documents, so that every mark names one.
    document->AttachToProject(m_project, 0);
    if (m_project)
        m_project->SetAllModified(true, false);
    if (tsProjectManager* manager = tsProjectManager::Get())
        manager->AddToNavigator(document, parent);
}

void tsProjectCommandState::Detach(tsDocument* document)
{
    // The parent is read first because the link is gone after RemoveFromParent, and its view still
    // has to be refreshed at the end.
    tsDocument* parent = document->GetParent();
    if (tsProjectManager* manager = tsProjectManager::Get())
        manager->RemoveFromNavigator(document);
    document->RemoveFromParent();
    if (m_project)
        m_project->SetAllModified(true, true);
    RefreshChildrenOf(parent);
}

bool tsProjectCommandState::Do()
{
    // Do and Undo pair the same helpers the opposite way round. Move and SwapContent appear in
    // both, since each run leaves behind what the next one needs to go back.
    switch (m_kind) {
    case tsSTATE_ADD_IN_MEMORY:
        return AddInMemory();
    case tsSTATE_REMOVE_IN_MEMORY:
        return RemoveInMemory();
    case tsSTATE_MOVE:
        return Move();
    case tsSTATE_CONTENT:
        return SwapContent();
    case tsSTATE_ADD:
        return ReAdd();
    case tsSTATE_DELETE:
        return DeleteToSnapshot();
    default:
        return true;
    }
}

bool tsProjectCommandState::Undo()
{
    switch (m_kind) {
    case tsSTATE_ADD_IN_MEMORY:
        return RemoveInMemory();
    case tsSTATE_REMOVE_IN_MEMORY:
        return AddInMemory();
    case tsSTATE_MOVE:
        return Move();
    case tsSTATE_CONTENT:
        return SwapContent();
    case tsSTATE_ADD:
        return DeleteToSnapshot();
    case tsSTATE_DELETE:
        return ReAdd();
    default:
        return true;
    }
}

bool tsProjectCommandState::AddInMemory()
{
    // A held document is used first; once it has gone into the tree, only the id is left to find
    // it by.
    tsDocument* document = m_document ? m_document : FindDocument(m_documentId);
    if (!document || document->GetParent())
        return true;
    tsDocument* parent = FindDocument(m_parentId);
    if (!parent)
        return true;
    // Ownership passes to the tree here, so the state must stop holding the document before it is
    // inserted.
    m_document = nullptr;
    Insert(document, parent, FindDocument(m_nextSiblingId));
    // Read again because attaching to the project may have given the document its id; a stale one
    // would make the next Undo miss it.
    m_documentId = document->GetId();
    m_inTree = true;
    AttachDocumentTree(m_project, document);
    RefreshChildrenOf(parent);
    if (m_project)
        m_project->OnDocumentsChanged();
    return true;
}

bool tsProjectCommandState::RemoveInMemory()
{
    tsDocument* document = m_document ? m_document : FindDocument(m_documentId);
    if (!document || !document->GetParent())
        return true;
    LoadTree(document);
    if (!CloseTreeViews(document))
        return false;
    tsDocument* parent = document->GetParent();
    // The place is taken afresh on every removal, before detaching, so that the document returns
    // to where it last was and not to where it stood when the state was made.
    m_parentId = parent->GetId();
    m_nextSiblingId = IdOf(document->GetNextSibling());
    Detach(document);
    DetachDocumentTree(m_project, document);
    // From here the state owns the document and deletes it if the command is dropped while it is
    // still out of the tree.
    m_document = document;
    m_inTree = false;
    if (m_project)
        m_project->OnDocumentsChanged();
    return true;
}

bool tsProjectCommandState::Move()
{
    tsDocument* document = m_document ? m_document : FindDocument(m_documentId);
    tsDocument* destination = FindDocument(m_newParentId);
    tsDocument* destinationNext = FindDocument(m_newNextSiblingId);
    // A document never goes under itself or its own descendants: it would leave the tree.
    if (document && destination && !destination->IsSelfOrDescendantOf(document)) {
        // The navigator is told that the removal and insertion belong to one move. The flag must
        // be cleared again after both, before the document is opened.
        if (tsProjectManager* manager = tsProjectManager::Get())
            manager->SetNavigatorMoving(true);
        Detach(document);
        Insert(document, destination, destinationNext);
        if (tsProjectManager* manager = tsProjectManager::Get())
            manager->SetNavigatorMoving(false);
        if (tsProjectManager* manager = tsProjectManager::Get())
            manager->OpenDocument(document, false, nullptr);
        m_document = nullptr;
        m_inTree = true;
    }
    // Swapping the places turns the next run into the way back. After a move from parent 3 to
    // parent 5, m_parentId is 5 and m_newParentId is 3, so the same function returns the document
    // to 3.
    std::swap(m_parentId, m_newParentId);
    std::swap(m_nextSiblingId, m_newNextSiblingId);
    if (document) {
        RefreshChildrenOf(document->GetParent());
        if (m_project)
            m_project->OnDocumentsChanged();
    }
    return true;
}

// Saves the present content to a new file, loads the old snapshot, then puts the new file in the
// snapshot's place. With A in the snapshot and B in the document, one run leaves A in the document
// and B in the snapshot, and the next run reverses that.
bool tsProjectCommandState::SwapContent()
{
    tsDocument* document = m_document ? m_document : FindDocument(m_documentId);
    if (!document)
        return true;
    const wxString newFile = NewUndoDataPath();
    if (newFile.empty()) {
        ReportSnapshotFailure(document);
        return false;
    }
    tsDocumentLoadGuard guard(document);
    if (document->IsModified())
        document->Save(tsSAVE_NO_PROMPT);
    if (!WriteDocumentSnapshot(m_project, document, newFile)) {
        RemoveFileQuietly(newFile);
        ReportSnapshotFailure(document);
        return false;
    }

    // With no earlier snapshot there is nothing to swap in, so this run only records the present
    // content for the next one.
    if (m_snapshotFile.empty() || !wxFileExists(m_snapshotFile)) {
        m_snapshotFile = newFile;
    } else {
        tsView* view = document->GetView();
        if (view)
            view->ResetContent();
        if (!LoadDocumentSnapshot(m_project, document, m_snapshotFile)) {
            // The content the document had a moment ago is in the new file: put it back.
            LoadDocumentSnapshot(m_project, document, newFile);
            RemoveFileQuietly(newFile);
            if (view)
                view->UpdateFromDocument(document);
            ReportSnapshotFailure(document);
            return false;
        }
        document->SetLoaded(true);
        document->SetModified(true);
        document->Save(tsSAVE_NO_PROMPT | tsSAVE_KEEP_VIEW_EDITS);
        if (view)
            view->UpdateFromDocument(document);
        if (!MoveFileReplacing(newFile, m_snapshotFile))
            RemoveFileQuietly(newFile);
    }
    m_document = nullptr;
    RefreshChildrenOf(document->GetParent());
    return true;
}

bool tsProjectCommandState::ReAdd()
{
    tsDocument* document = nullptr;
    bool fromSnapshot = false;
    // The document comes from the snapshot after a deletion, from the state when it has not been
    // in the project yet, and otherwise from the project by id.
    if (!m_snapshotFile.empty() && wxFileExists(m_snapshotFile)) {
        document = LoadDocumentTree(m_project, m_snapshotFile);
        if (!document) {
            ReportSnapshotFailure(nullptr);
            return false;
        }
        fromSnapshot = true;
    } else if (m_document) {
        document = TakeDocument();
    } else {
        document = FindDocument(m_documentId);
    }
    if (!document)
        return true;
    tsDocument* parent = FindDocument(m_parentId);
    // Without its parent the document has nowhere to go. A copy just loaded is dropped while its
    // file stays, and a held document goes back to the state, so a later run can still use either.
    if (!parent) {
        if (fromSnapshot)
            document->DeleteDocument(0);
        else if (!document->GetParent())
            m_document = document;
        return true;
    }
    // The file is given up only once the copy is loaded and its parent is known; until then it is
    // the only lasting form of the document.
    if (fromSnapshot) {
        RemoveFileQuietly(m_snapshotFile);
        m_snapshotFile.clear();
    }
    if (document->GetParent())
        return true;
    Insert(document, parent, FindDocument(m_nextSiblingId));
    m_documentId = document->GetId();
    m_inTree = true;
    AttachDocumentTree(m_project, document);
    RefreshChildrenOf(parent);
    if (m_project)
        m_project->OnDocumentsChanged();
    return true;
}

bool tsProjectCommandState::DeleteToSnapshot()
{
    tsDocument* document = m_document ? m_document : FindDocument(m_documentId);
    if (!document)
        return true;
    if (!document->GetParent()) {
        // Never in the tree: nothing to take out, and the held copy stays where it is.
        return true;
    }
    LoadTree(document);
    if (!CloseTreeViews(document))
        return false;

    // The copy is written while the document is still in place, so that a failure leaves the
    // project exactly as it was.
    if (!m_snapshotFile.empty() && wxFileExists(m_snapshotFile))
        RemoveFileQuietly(m_snapshotFile);
    else
        m_snapshotFile = NewUndoDataPath();
    // A failed write also clears the path, so that a later ReAdd does not take an incomplete file
    // for a snapshot.
    if (m_snapshotFile.empty() || !SaveDocumentTree(m_project, document, m_snapshotFile)) {
        RemoveFileQuietly(m_snapshotFile);
        m_snapshotFile.clear();
        ReportSnapshotFailure(document);
        return false;
    }

    tsDocument* parent = document->GetParent();
    m_parentId = parent->GetId();
    m_nextSiblingId = IdOf(document->GetNextSibling());
    m_documentId = document->GetId();
    Detach(document);
    m_document = nullptr;
    m_inTree = false;
    // The storage is told while the document objects still exist; after the deletion only the ids
    // and the snapshot file are left.
    DetachDocumentTree(m_project, document);
    document->DeleteDocument(1);
    if (m_project)
        m_project->OnDocumentsChanged();
    return true;
}

tsProjectCommand::tsProjectCommand(const wxString& name, bool doneAlready)
    : wxCommand(true, name), m_doneAlready(doneAlready)
{
}

tsProjectCommand::tsProjectCommand(const wxString& name, tsProjectCommandStateBase* state, bool doneAlready)
    : wxCommand(true, name), m_doneAlready(doneAlready)
{
    AddState(state);
}

tsProjectCommand::~tsProjectCommand()
{
    // States are deleted last to first, the order in which they would be undone.
    for (auto it = m_states.rbegin(); it != m_states.rend(); ++it)
        delete *it;
}

void tsProjectCommand::AddState(tsProjectCommandStateBase* state)
{
    if (state)
        m_states.push_back(state);
}

bool tsProjectCommand::Do()
{
    if (m_doneAlready) {
        // Only the first call is skipped: with the flag cleared, a redo after an undo runs the
        // states.
        m_doneAlready = false;
        return true;
    }
    for (size_t i = 0; i < m_states.size(); ++i) {
        if (!m_states[i]->Do()) {
            // Turns back the states before the failed one, latest first: if the state at index 2
            // fails, 1 and then 0 are undone. The failed state is left out because it changed
            // nothing.
            while (i-- > 0)
                m_states[i]->Undo();
            return false;
        }
    }
    return true;
}

bool tsProjectCommand::Undo()
{
    for (size_t i = m_states.size(); i-- > 0;) {
        if (!m_states[i]->Undo()) {
            // Runs again the states that were already undone, in forward order: with three states
            // and a failure at index 1, only index 2 is redone.
            for (++i; i < m_states.size(); ++i)
                m_states[i]->Do();
            return false;
        }
    }
    return true;
}

void tsProjectCommand::SuspendRecording()
{
    ++g_recordingSuspended;
}

void tsProjectCommand::ResumeRecording()
{
    --g_recordingSuspended;
}

bool tsProjectCommand::IsRecordingSuspended()
{
    return g_recordingSuspended > 0;
}

bool tsProjectCommand::IsRecordingFor(const tsProject* project)
{
    tsProjectManager* manager = tsProjectManager::Get();
    return manager && manager->GetUndoableStructureEdits() && project && project->GetCommandProcessor() &&
           !IsRecordingSuspended();
}

bool tsProjectCommand::Submit(tsProject* project, tsProjectCommand* command)
{
    wxCommandProcessor* processor = project ? project->GetCommandProcessor() : nullptr;
    if (!processor) {
        // The command is consumed even without a history, so the caller must not use it after a
        // false answer. Its states go too, along with their held documents and snapshot files.
        delete command;
        return false;
    }
    return processor->Submit(command, true);
}
