#pragma once

// Undoable structural changes of a project: a command is an ordered list of elementary steps, each
// remembering a document by id and its place by parent and next-sibling id. A document that is out
// of the project lives only in a temporary "undodata" snapshot file (or, for the in-memory steps, in
// the step itself), so it comes back with the same ids under the same parent.

#include <wx/cmdproc.h>
#include <wx/object.h>
#include <wx/string.h>

#include <vector>

class tsDocument;
class tsProject;

// Kinds of tsProjectCommandState.
enum
{
    // Adds a document held in memory; undo takes it out and holds it again.
    tsSTATE_ADD_IN_MEMORY = 1,
    // Removes a document and holds it in memory.
    tsSTATE_REMOVE_IN_MEMORY = 2,
    // Moves a document; every run swaps the two places.
    tsSTATE_MOVE = 3,
    // Swaps a document's content with the snapshot file's.
    tsSTATE_CONTENT = 4,
    // Adds (or re-adds) a document; undo deletes it into a snapshot file.
    tsSTATE_ADD = 5,
    // Deletes a document into a snapshot file; undo brings it back.
    tsSTATE_DELETE = 6
};

class tsProjectCommandStateBase : public wxObject
{
public:
    explicit tsProjectCommandStateBase(int kind = 0) : m_kind(kind) {}

    virtual bool Do() = 0;
    virtual bool Undo() = 0;

    int GetKind() const { return m_kind; }

protected:
    wxInt32 m_kind;

    wxDECLARE_ABSTRACT_CLASS(tsProjectCommandStateBase);
};

class tsProjectCommandState : public tsProjectCommandStateBase
{
public:
    // The document's id and its current place. A document that has no parent is not in the
    // project yet: the state holds it (and deletes it while it is still outside the project).
    tsProjectCommandState(int kind, tsProject* project, tsDocument* document);
    // Moves: from the document's current place to under destination before destinationNext (null:
    // at the end). Other kinds: the document goes under parent before next.
    tsProjectCommandState(int kind, tsProject* project, tsDocument* document, tsDocument* parent,
                          tsDocument* next);
    ~tsProjectCommandState() override;

    tsProjectCommandState(const tsProjectCommandState&) = delete;
    tsProjectCommandState& operator=(const tsProjectCommandState&) = delete;

    // Answer false only when the step could not be carried out (a snapshot that could not be
    // written or read back); the project is then as it was before the call.
    bool Do() override;
    bool Undo() override;

    bool IsInTree() const { return m_inTree; }
    tsProject* GetProject() const { return m_project; }
    tsDocument* GetHeldDocument() const { return m_document; }
    int GetDocumentId() const { return m_documentId; }
    int GetParentId() const { return m_parentId; }
    int GetNextSiblingId() const { return m_nextSiblingId; }
    int GetNewParentId() const { return m_newParentId; }
    int GetNewNextSiblingId() const { return m_newNextSiblingId; }
    const wxString& GetSnapshotFile() const { return m_snapshotFile; }
    // Content swaps start from a snapshot the caller made before changing the content.
    void SetSnapshotFile(const wxString& path) { m_snapshotFile = path; }

private:
    tsDocument* FindDocument(int id) const;
    tsDocument* TakeDocument();
    void Insert(tsDocument* document, tsDocument* parent, tsDocument* next);
    void Detach(tsDocument* document);
    bool AddInMemory();
    bool RemoveInMemory();
    bool Move();
    bool SwapContent();
    bool ReAdd();
    bool DeleteToSnapshot();
    void DropHeldDocument();

    bool m_inTree;
    tsProject* m_project;
    tsDocument* m_document;
    wxInt32 m_documentId;
    wxInt32 m_parentId;
    wxInt32 m_nextSiblingId;
    wxInt32 m_newParentId;
    wxInt32 m_newNextSiblingId;
    wxString m_snapshotFile;

    wxDECLARE_ABSTRACT_CLASS(tsProjectCommandState);
};

class tsProjectCommand : public wxCommand
{
public:
    // doneAlready: the caller has made the change, so the first Do (the submission) does nothing.
    tsProjectCommand(const wxString& name, bool doneAlready);
    tsProjectCommand(const wxString& name, tsProjectCommandStateBase* state, bool doneAlready);
    ~tsProjectCommand() override;

    tsProjectCommand(const tsProjectCommand&) = delete;
    tsProjectCommand& operator=(const tsProjectCommand&) = delete;

    // Takes ownership.
    void AddState(tsProjectCommandStateBase* state);
    void SetName(const wxString& name) { m_commandName = name; }
    const std::vector<tsProjectCommandStateBase*>& GetStates() const { return m_states; }
    bool IsDoneAlready() const { return m_doneAlready; }

    // Each runs every state; when one fails, those already run are turned back and the answer is
    // false, so that the project is as before and the history does not keep the command.
    bool Do() override;
    bool Undo() override;

    // Process-wide and nestable: while suspended, undoable operations change the project directly.
    static void SuspendRecording();
    static void ResumeRecording();
    static bool IsRecordingSuspended();
    // Whether an undoable operation on the project is to be recorded: the manager's project-undo
    // setting is on, the project has an undo history and recording is not suspended.
    static bool IsRecordingFor(const tsProject* project);
    // Stores the command in the project's history, running its first Do; the command is deleted
    // when the history refuses it. False when the first Do failed or there is no history.
    static bool Submit(tsProject* project, tsProjectCommand* command);

private:
    bool m_doneAlready;
    std::vector<tsProjectCommandStateBase*> m_states;
};
