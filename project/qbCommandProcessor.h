#pragma once

// The history of a project's project-level undoable commands: settings changes and commands that
// change many documents at once. Its Undo and Redo menu items name project properties and carry
// the keys the user bound to them, and there is no "Can't Undo" form.

#include <wx/cmdproc.h>

class tsProject;

enum
{
    qbID_UNDO_PROJECT_COMMAND = 713,
    qbID_REDO_PROJECT_COMMAND = 714
};

class qbCommandProcessor : public wxCommandProcessor
{
public:
    // maxCommands -1: unlimited.
    explicit qbCommandProcessor(tsProject* project = nullptr, int maxCommands = -1);
    ~qbCommandProcessor() override;

    tsProject* GetProject() const { return m_project; }
    // 1 keeps only the latest command; -1 keeps all.
    void SetMaxCommands(int maxCommands) { m_maxNoCommands = maxCommands; }

    // The labels of the menu items, each followed by a tab and the bound key when there is one.
    // The toolkit's own label functions are not virtual, so these have names of their own.
    wxString GetProjectUndoMenuLabel() const;
    wxString GetProjectRedoMenuLabel() const;

    // Labels and enables the two items of the edit menu, when there is one.
    void SetMenuStrings() override;

    // The tab and key text bound to the command, or nothing.
    static wxString GetShortcutSuffix(int commandId);

private:
    tsProject* m_project;

    wxDECLARE_DYNAMIC_CLASS(qbCommandProcessor);
    wxDECLARE_NO_COPY_CLASS(qbCommandProcessor);
};
