/*
 * Words the two project items of the edit menu from the history that wxCommandProcessor keeps.
 * SetMenuStrings fetches both labels, which join the name of the command at the history position
 * with the bound key, and enables each item by CanUndo or CanRedo.
 */
#include "project/qbCommandProcessor.h"

#include "project/ProjectAppServices.h"

#include <wx/intl.h>
#include <wx/menu.h>

wxIMPLEMENT_DYNAMIC_CLASS(qbCommandProcessor, wxCommandProcessor);

namespace {

wxString CommandName(const wxCommand* command)
{
    const wxString name = command->GetName();
    return name.empty() ? wxString(_("Unnamed command")) : name;
}

} // namespace

qbCommandProcessor::qbCommandProcessor(tsProject* project, int maxCommands)
    : wxCommandProcessor(maxCommands), m_project(project)
{
}

qbCommandProcessor::~qbCommandProcessor() = default;

wxString qbCommandProcessor::GetShortcutSuffix(int commandId)
{
    // wxWidgets reads the part of a menu label after a tab as its accelerator, so no tab is added
    // without a key.
    const wxString key = qbProjectAppServices::Get().GetCommandKeyText(commandId);
    return key.empty() ? wxString() : wxT("\t") + key;
}

wxString qbCommandProcessor::GetProjectUndoMenuLabel() const
{
    const wxString suffix = GetShortcutSuffix(qbID_UNDO_PROJECT_COMMAND);
    if (const wxCommand* current = GetCurrentCommand())
        return _("&Undo") + wxT(" ") + CommandName(current) + suffix;
    return _("&Undo Project Properties") + suffix;
}

wxString qbCommandProcessor::GetProjectRedoMenuLabel() const
{
    const wxString suffix = GetShortcutSuffix(qbID_REDO_PROJECT_COMMAND);
    // The command to redo follows the current one. With A, B, C and B current it is C; with all
    // undone there is no current node, so it is A; at the end of the list it is null.
    wxList::compatibility_iterator next;
    if (m_currentCommand)
        next = m_currentCommand->GetNext();
    else
        next = m_commands.GetFirst();
    if (next)
        return _("&Redo") + wxT(" ") + CommandName(static_cast<wxCommand*>(next->GetData())) + suffix;
    return _("&Redo Project Properties") + suffix;
}

void qbCommandProcessor::SetMenuStrings()
{
    wxMenu* menu = GetEditMenu();
    if (!menu)
        return;
    if (menu->FindItem(qbID_UNDO_PROJECT_COMMAND)) {
        menu->SetLabel(qbID_UNDO_PROJECT_COMMAND, GetProjectUndoMenuLabel());
        menu->Enable(qbID_UNDO_PROJECT_COMMAND, CanUndo());
    }
    if (menu->FindItem(qbID_REDO_PROJECT_COMMAND)) {
        menu->SetLabel(qbID_REDO_PROJECT_COMMAND, GetProjectRedoMenuLabel());
        menu->Enable(qbID_REDO_PROJECT_COMMAND, CanRedo());
    }
}
