#pragma once

// An undoable change of a project's settings. The state holds the version of the settings that is
// not in the project: at first the version from before the change. Each Undo or Redo exchanges
// it with the project's and brings the windows that show the exchanged parts up to date.

#include "framework/tsProjectCommand.h"
#include "project/qbProjectUndoScope.h"
#include "project/qbQuobeProjectData.h"

#include <wx/arrstr.h>
#include <wx/string.h>

#include <memory>
#include <vector>

class qbProject;
class wxCommandProcessor;

// The kind of the project-settings state among the command states.
enum
{
    qbSTATE_PROJECT_PROPERTIES = 1
};

// A book section's properties as they were at one moment. Kind 1 restores the section's page
// layout from them. The properties' class belongs to the text documents, which lie above the
// project model, so they are held as an object and handled through the undo links.
class qbDocumentPropertyChanges
{
public:
    // Takes ownership of the properties (a copy the caller made).
    qbDocumentPropertyChanges(int kind, int documentId, wxObject* properties);
    qbDocumentPropertyChanges(const qbDocumentPropertyChanges&) = delete;
    qbDocumentPropertyChanges& operator=(const qbDocumentPropertyChanges&) = delete;
    virtual ~qbDocumentPropertyChanges();

    int GetKind() const { return m_kind; }
    int GetDocumentId() const { return m_documentId; }
    const wxObject* GetProperties() const { return m_properties; }

private:
    int m_kind;
    int m_documentId;
    wxObject* m_properties;
};

using qbDocumentPropertyChangesList = std::vector<std::unique_ptr<qbDocumentPropertyChanges>>;

class qbProjectCommandState : public tsProjectCommandStateBase
{
public:
    // The record receives a full copy of the given settings.
    qbProjectCommandState(const qbQuobeProjectData& data, const qbProjectUndoScope& scope,
                          qbProject* project);
    ~qbProjectCommandState() override;

    qbProjectCommandState(const qbProjectCommandState&) = delete;
    qbProjectCommandState& operator=(const qbProjectCommandState&) = delete;

    // Exchange the settings; Do restores the section properties as they were after the change,
    // Undo as they were before. True.
    bool Do() override;
    bool Undo() override;

    // Compares the held settings with the project's, in the parts the scope names: one
    // description and one short name per change, and the command name (the first short name, cut
    // to 80 characters, followed by "and more" when there are more changes).
    void DescribeChanges(qbProject* project, wxArrayString& descriptions, wxArrayString& names,
                         wxString& commandName) const;

    // Whether one Apply is running: settings changes made meanwhile belong to the command being
    // applied and are not recorded again.
    static bool IsApplying();

    // The section properties of every book section under the Content folder, replacing the
    // list's entries.
    static void RecordSectionProperties(qbProject* project, qbDocumentPropertyChangesList& list, int kind);
    // Removes the sections whose properties are the same in both lists.
    void PruneUnchangedDocuments();

    qbQuobeProjectData& GetData() { return m_data; }
    const qbQuobeProjectData& GetData() const { return m_data; }
    qbProjectUndoScope& GetScope() { return m_scope; }
    const qbProjectUndoScope& GetScope() const { return m_scope; }
    wxArrayString& GetDescriptions() { return m_descriptions; }
    const wxArrayString& GetDescriptions() const { return m_descriptions; }
    qbProject* GetProject() const { return m_project; }
    qbDocumentPropertyChangesList& GetRedoList() { return m_redoList; }
    qbDocumentPropertyChangesList& GetUndoList() { return m_undoList; }

private:
    void Apply(const qbDocumentPropertyChangesList& restoreList);
    void RestoreSectionProperties(const qbDocumentPropertyChangesList& list);

    qbQuobeProjectData m_data;
    qbProjectUndoScope m_scope;
    wxArrayString m_descriptions;
    qbProject* m_project;
    qbDocumentPropertyChangesList m_redoList;
    qbDocumentPropertyChangesList m_undoList;
};

class qbProjectCommand : public tsProjectCommand
{
public:
    qbProjectCommand(const wxString& name, qbProject* project, bool doneAlready);
    // With one project-settings state made from the record and the scope.
    qbProjectCommand(const wxString& name, const qbQuobeProjectData& data, const qbProjectUndoScope& scope,
                     qbProject* project, bool doneAlready);

    qbProject* GetProject() const { return m_project; }
    // The first project-settings state, or null.
    qbProjectCommandState* GetPropertiesState() const;

    // The change summary of every project-settings state of the command.
    void DescribeChanges(qbProject* project, wxArrayString& descriptions, wxArrayString& names,
                         wxString& commandName) const;

private:
    qbProject* m_project;
};

// An HTML page describing one command of the processor's history: whether it is undone or
// redone next, its name, and for a settings change what changed and when.
wxString GetUndoHistoryEntryHTML(const wxCommand* command, const wxCommandProcessor* processor);
