#pragma once

// Makes whatever an operation does to a project's settings one undoable command. Made on the
// stack before the operation starts; when it goes out of scope it compares the settings with the
// copy it took and, when they differ, records one command named after the changes (or by the name
// the operation set). Nothing is recorded when nothing changed or the operation was cancelled.

#include "project/qbProjectUndoScope.h"

#include <wx/string.h>

#include <memory>
#include <vector>

class qbProject;
class qbProjectCommandState;
class qbQuobeProjectData;
class tsProjectCommandStateBase;

class qbProjectUndoHelper
{
public:
    // Without a project the helper does nothing. The scope's flags select the parts of the
    // settings watched (all of them when it has none). With a document-property kind other than 0
    // and a prebuilt state, the section properties of the book are recorded as well, into that
    // state, which the helper takes over.
    explicit qbProjectUndoHelper(qbProject* project, const qbProjectUndoScope& scope = qbProjectUndoScope(),
                                 int documentPropertyKind = 0,
                                 qbProjectCommandState* prebuiltState = nullptr);
    virtual ~qbProjectUndoHelper();

    qbProjectUndoHelper(const qbProjectUndoHelper&) = delete;
    qbProjectUndoHelper& operator=(const qbProjectUndoHelper&) = delete;

    // Names the command instead of the change summary.
    void SetCommandName(const wxString& name) { m_commandName = name; }
    const wxString& GetCommandName() const { return m_commandName; }
    // Takes ownership; the states go into the command ahead of the settings state, in order.
    void AddState(tsProjectCommandStateBase* state);
    // The operation was abandoned: nothing is recorded.
    void Cancel();

    qbProject* GetProject() const { return m_project; }
    const qbQuobeProjectData* GetSnapshot() const { return m_snapshot.get(); }
    const qbProjectUndoScope& GetScope() const { return m_scope; }

private:
    void Finish();

    wxString m_commandName;
    qbProject* m_project;
    std::unique_ptr<qbQuobeProjectData> m_snapshot;
    qbProjectUndoScope m_scope;
    std::unique_ptr<qbProjectCommandState> m_prebuiltState;
    std::vector<std::unique_ptr<tsProjectCommandStateBase>> m_extraStates;
    int m_documentPropertyKind;
};
