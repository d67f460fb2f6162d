#pragma once

// A project wired to a storage and modules that record every call, so that tests can see the
// order in which a project asks them and answer as a test needs.

#include "framework/tsDocument.h"
#include "framework/tsFolderDocument.h"
#include "framework/tsModule.h"
#include "framework/tsProject.h"
#include "framework/tsProjectStorage.h"
#include "framework/tsProjectTemplate.h"

#include <memory>
#include <string>
#include <vector>

namespace quobe::test {

// Every call made to the recording storages and modules, in order; kept outside them so that it
// outlives a project that deletes its storage.
std::vector<std::string>& CallLog();

class NoteDocument : public tsDocument
{
public:
    explicit NoteDocument(const wxString& title = wxString()) : tsDocument(title) {}

    bool WriteHtmlBody(wxTextOutputStream&, wxObject*, int) override { return true; }
    bool SaveProperties(wxVariantArray& properties) override;
    bool LoadProperty(const wxVariant& property) override;

    // Stored as the "words" metadata record.
    long m_words = 0;

private:
    wxDECLARE_DYNAMIC_CLASS(NoteDocument);
};

// Answers true to everything unless told otherwise and records each call by name.
class RecordingStorage : public tsProjectStorage
{
public:
    tsProjectStorage* CreateInstance() const override { return new RecordingStorage; }
    bool HasDocumentFiles() const override { return false; }
    bool SavesWithIndex() const override { return m_savesWithIndex; }
    bool CreateProjectFile(tsProjectManager*, tsProject*, const wxString&, int flags) override;
    bool OpenProjectFile(tsProjectManager*, tsProject*, const wxString&, int& result) override;
    bool CloseProjectFile(tsProjectManager*, tsProject*, int) override;
    bool SaveProject(tsProjectManager*, tsProject*, int) override { return Log("SaveProject", true); }
    bool SaveProjectIfModified(tsProjectManager*, tsProject*, bool) override;
    bool RevertProject(tsProjectManager*, tsProject*) override { return Log("RevertProject", true); }
    bool SaveProjectAs(tsProjectManager*, tsProject*, const wxString&) override { return true; }
    wxUIntPtr ReservedValue() const override { return 0; }
    bool LoadDocument(tsProjectManager*, tsProject*, tsDocument*) override { return true; }
    bool SaveDocument(tsProjectManager*, tsProject*, tsDocument* document, int) override;
    bool InitialiseNewDocument(tsProjectManager*, tsProject*, tsDocument*, int, wxObject*) override
    {
        return true;
    }
    bool MarkDocumentAdded(tsProjectManager*, tsProject*, tsDocument*) override { return true; }
    bool UnmarkDocumentAdded(tsProjectManager*, tsProject*, tsDocument*) override { return true; }
    bool MarkDocumentDeleted(tsProjectManager*, tsProject*, tsDocument*) override { return true; }
    bool UnmarkDocumentDeleted(tsProjectManager*, tsProject*, tsDocument*) override { return true; }
    bool PurgeDeletedObjects(tsProject*, const tsObjectIdFilter*) override { return true; }
    wxString GetDocumentObjectId(tsProjectManager*, tsProject*, const tsDocument*) override
    {
        return wxString();
    }
    bool LoadCustomObject(tsProject*, tsCustomObject*, const tsStorageContext&) override { return false; }
    bool SaveCustomObject(tsProject*, tsCustomObject*, const tsStorageContext&) override { return false; }
    bool DeleteCustomObject(tsProject*, tsCustomObject*, const tsStorageContext&) override { return false; }
    bool CustomObjectExists(tsProject*, tsCustomObject*, const tsStorageContext&) override { return false; }
    tsStorageContext CreateContext(tsProject* project, int) override
    {
        return tsStorageContext(project, "rows");
    }
    bool FindChildObjects(tsProject*, tsDocument*, wxArrayString&) override { return true; }
    bool CanStoreThumbnails(tsProjectManager*, tsProject*, int) override { return false; }
    bool LoadThumbnail(tsProjectManager*, tsProject*, tsDocument*, tsThumbnailBundle&) override
    {
        return false;
    }
    bool SaveThumbnail(tsProjectManager*, tsProject*, tsDocument*, const tsThumbnailBundle&) override
    {
        return false;
    }
    bool Compact(tsProjectManager*, tsProject*) override { return Log("Compact", true); }

    bool m_savesWithIndex = false;
    bool m_openAnswer = true;
    int m_openResult = 0;
    bool m_saveIfModifiedAnswer = true;
    bool m_saveDocumentAnswer = true;

private:
    static bool Log(const std::string& call, bool answer);
};

// Records its hooks; the answers of the deciding hooks can be set.
class RecordingModule : public tsModule
{
public:
    explicit RecordingModule(const std::string& name) : m_name(name) {}

    bool OnInit() override { return true; }
    void OnExit() override {}
    bool SaveProjectProperties(tsProject*, wxVariantArray& properties) override;
    bool ReadProjectProperty(tsProject*, const wxVariant& property) override;
    bool OnPrepareProject(tsProject*) override { return Log("OnProjectOpening", true); }
    bool OnBeforeOpenProject(tsProject*, const wxString&) override
    {
        return Log("CanOpenProject", m_canOpen);
    }
    bool OnProjectOpened(tsProject*, const wxString&) override { return Log("OnProjectOpened", m_opened); }
    bool OnAfterOpenProject(tsProject*, const wxString&) override { return Log("OnProjectShown", true); }
    bool OnBeforeNewProject(tsProject*, const wxString&) override { return Log("OnProjectCreated", true); }
    bool OnAfterNewProject(tsProject*, const wxString&) override
    {
        return Log("OnProjectCreatedShown", true);
    }
    bool OnBeforeCloseProject(tsProject*) override { return Log("CanCloseProject", m_canClose); }
    void OnProjectClosing(tsProject*) override { Log("OnProjectClosing", true); }
    bool OnAfterCloseProject(tsProject*) override { return Log("OnProjectClosed", true); }
    bool OnProjectDeleted(tsProject*) override { return Log("OnProjectDeleted", true); }
    bool OnReadOnlyChanged(tsProject*, bool readOnly) override
    {
        return Log(readOnly ? "OnReadOnlyChanged(true)" : "OnReadOnlyChanged(false)", true);
    }

    bool m_canOpen = true;
    bool m_opened = true;
    bool m_canClose = true;
    // The property this module keeps in the project.
    wxString m_ownProperty;

private:
    bool Log(const std::string& call, bool answer);

    std::string m_name;
};

// Registers two recording modules ("A" then "B") and a project template that knows notes and
// folders; removes them again when destroyed.
class ProjectWorld
{
public:
    ProjectWorld();
    ~ProjectWorld();
    ProjectWorld(const ProjectWorld&) = delete;
    ProjectWorld& operator=(const ProjectWorld&) = delete;

    // A new initialised project with a recording storage; owned by the caller.
    tsProject* MakeProject();
    NoteDocument* AddNote(tsProject* project, tsDocument* parent, const wxString& title);
    tsFolderDocument* AddFolder(tsProject* project, tsDocument* parent, const wxString& title);

    RecordingModule* m_first;
    RecordingModule* m_second;
    std::unique_ptr<tsProjectTemplate> m_template;
};

// A message function for tsProjectManager::SetMessageFunction: notes every message and answers
// with the queued answers in order, then wxNO.
struct ShownMessage
{
    wxString message;
    wxString caption;
    long style;
};
std::vector<ShownMessage>& ShownMessages();
std::vector<int>& QueuedAnswers();
int RecordMessageAndAnswer(const wxString& message, const wxString& caption, long style, wxWindow* parent);

} // namespace quobe::test
