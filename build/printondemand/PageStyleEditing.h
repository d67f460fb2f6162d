#pragma once

// The editor's Edit Styles > Page command: the project's page styles and its OpenDocument
// configurations' page sizes in the page style management dialog.

class qbPageStyleManagementDialog;
class qbProject;
class wxWindow;

// The dialog's copies, taken from the project.
void LoadProjectPageStyles(qbPageStyleManagementDialog& dialog, qbProject& project);
// After OK: the dialog's page styles and page sizes replace the project's where they differ, as
// one undo step. True when the project changed.
bool StoreProjectPageStyles(const qbPageStyleManagementDialog& dialog, qbProject& project);
// Shows the dialog over the parent; true when OK changed the project.
bool EditProjectPageStyles(qbProject& project, wxWindow* parent);

// Makes the command available to the editor window.
void InstallPageStyleEditing();
