/*
 * Turns one operation on a project's settings into at most one command. The constructor copies the
 * watched parts; the destructor compares that copy with the live settings and submits a command if
 * they, or the recorded section properties, differ. The section lists are filled in two halves,
 * undo before the operation and redo after it. Cancel clears the project pointer, which leaves the
 * destructor nothing to do.
 */
#include "project/qbProjectUndoHelper.h"

#include "project/qbProject.h"
#include "project/qbProjectCommand.h"

qbProjectUndoHelper::qbProjectUndoHelper(qbProject* project, const qbProjectUndoScope& scope,
                                         int documentPropertyKind, qbProjectCommandState* prebuiltState)
    : m_project(project), m_scope(scope), m_prebuiltState(prebuiltState),
      m_documentPropertyKind(documentPropertyKind)
{
    // Finish gives up when there is no snapshot; the prebuilt state is owned already and goes with
    // the helper.
    if (!m_project)
        return;
    m_snapshot = std::make_unique<qbQuobeProjectData>();
    m_snapshot->CopyFrom(m_project->GetProjectData(), m_scope.GetFlags());
    if (m_documentPropertyKind != 0 && m_prebuiltState)
        qbProjectCommandState::RecordSectionProperties(m_project, m_prebuiltState->GetUndoList(),
                                                       m_documentPropertyKind);
}

qbProjectUndoHelper::~qbProjectUndoHelper()
{
    Finish();
}

void qbProjectUndoHelper::AddState(tsProjectCommandStateBase* state)
{
    if (state)
        m_extraStates.emplace_back(state);
}

void qbProjectUndoHelper::Cancel()
{
    m_project = nullptr;
    m_snapshot.reset();
    m_prebuiltState.reset();
    m_extraStates.clear();
}

void qbProjectUndoHelper::Finish()
{
    if (!m_project || !m_snapshot)
        return;
    const qbQuobeProjectData& settings = m_project->GetProjectData();
    bool needed = false;

    std::unique_ptr<qbQuobeProjectData> selected;
    const qbQuobeProjectData* comparison = &settings;
    if (!m_scope.HasFlag(qbPROJECT_CHANGE_ALL)) {
        // Outside its flagged parts the snapshot holds defaults, so the live settings need the
        // same filter first.
        selected = std::make_unique<qbQuobeProjectData>();
        selected->CopyFrom(settings, m_scope.GetFlags());
        comparison = selected.get();
    }
    if (*m_snapshot != *comparison) {
        // The watched flags are dropped so that only changed parts get flagged.
        m_scope = qbProjectUndoScope();
        m_scope.DetectChanges(*m_snapshot, *comparison);
        needed = true;
    }

    if (m_documentPropertyKind != 0 && m_prebuiltState) {
        qbProjectCommandState::RecordSectionProperties(m_project, m_prebuiltState->GetRedoList(),
                                                       m_documentPropertyKind);
        // Pruning comes before the test, or unchanged sections alone would make a command.
        m_prebuiltState->PruneUnchangedDocuments();
        if (!m_prebuiltState->GetRedoList().empty() || !m_prebuiltState->GetUndoList().empty())
            needed = true;
    }

    // Extra states alone make no command; unsubmitted ones are deleted with the helper.
    if (needed) {
        std::vector<tsProjectCommandStateBase*> extras;
        for (auto& state : m_extraStates)
            extras.push_back(state.release());
        m_extraStates.clear();
        m_project->SubmitPropertiesCommand(*m_snapshot, m_scope, m_commandName, true,
                                           m_prebuiltState.release(), &extras);
    }
}
