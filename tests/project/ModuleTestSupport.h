/*
 * Builds a complete application around each test and takes it apart afterwards. SetUp installs the
 * static hooks for messages and files before it creates the manager, then adds navigator, frame
 * and layout; TearDown closes the projects first and resets the hooks and handlers towards the
 * end. Tests drive the module through RunCommand and IsEnabled, queue replies in Answers, and read
 * the results from Messages, Tree and the manager's launched list.
 */
#pragma once

// A project manager with the application module, the document kinds the program registers, a main
// frame with its navigator, and real project files.

#include "documents/TextDocumentTypes.h"
#include "framework/tsFrame.h"
#include "framework/tsProject.h"
#include "framework/tsProjectManager.h"
#include "framework/tsProjectNavigator.h"
#include "framework/tsProjectSQLStorage.h"
#include "framework/tsProjectStorage.h"
#include "framework/tsShortcutDocument.h"
#include "framework/tsWorkspace.h"
#include "project/ProjectUndoServices.h"
#include "project/qbModule.h"
#include "project/qbProject.h"

#include "support/GuiTestSupport.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <wx/app.h>

#include <memory>
#include <string>
#include <vector>

namespace quobe::test {

// The launcher records instead of starting anything.
class ModuleTestManager : public tsProjectManager
{
public:
    bool LaunchDocument(const wxString& location, wxWindow*) override
    {
        // The true result lets the caller go on as after a successful launch.
        launched.push_back(location);
        return true;
    }

    std::vector<wxString> launched;
};

class ModuleWorld : public testing::Test
{
protected:
    void SetUp() override
    {
        m_temp = std::make_unique<TempDir>();
        // These lists are function statics that outlive the fixture, so leftovers from an earlier
        // test would answer the wrong question.
        Messages().clear();
        Answers().clear();
        tsProjectManager::SetMessageFunction(&RecordMessage);
        InstallTextDocumentTypes();
        ChosenFile() = wxString();
        tsShortcutDocument::SetFileChooser(&ChooseFile);
        tsProject::AddStorageHandler(new tsProjectSQLStorageHandler(wxT("quobe")));
        m_manager = std::make_unique<ModuleTestManager>();
        m_manager->SetAppName(wxT("Quobe"));
        m_manager->Init(m_temp->Path());
        // A borrowed pointer, looked up only after Init; it is null if no qbModule is found, and
        // RunCommand and IsEnabled use it unchecked.
        m_module = wxDynamicCast(tsModule::FindModule(wxCLASSINFO(qbModule)), qbModule);
        m_navigator = new tsProjectNavigatorTree;
        m_manager->SetNavigator(m_navigator);
        m_manager->SetMainWindowRect(wxRect(20, 20, 800, 600));
        m_frame = m_manager->CreateMainFrame(wxID_ANY, wxT("Quobe"), wxNullIcon, wxDEFAULT_FRAME_STYLE);
        m_manager->SetMainFrame(m_frame);
        m_manager->CreateFrameLayout(m_frame, tsWORKSPACE_PROJECTS);
        m_manager->AddToNavigator(m_manager->GetRootDocument(), nullptr);
        m_frame->Show();
        WaitFor([this] { return m_frame->IsShownOnScreen(); });
    }

    void TearDown() override
    {
        // Loops over a copy, because closing a project can change the manager's own list during
        // the walk.
        for (tsProject* project : std::vector<tsProject*>(m_manager->GetProjects())) {
            // Clearing the modified flags first leaves Close no unsaved changes to ask about.
            project->SetAllModified(false, false);
            project->Close(true);
        }
        m_manager->SetDocumentOverride(nullptr);
        m_manager->ClearClipboardDocument();
        m_manager->GetDockingManager().UnInit();
        m_manager->SetMainFrame(nullptr);
        // wxWidgets deletes a destroyed frame later, from the event loop, so the Yield gives it
        // that chance while the manager still exists.
        m_frame->Destroy();
        wxTheApp->Yield(true);
        m_manager->Shutdown();
        m_manager.reset();
        tsProjectStorageHandler::CleanUpHandlers();
        // The services, undo services and choosers are static too, and would otherwise carry over
        // into the next test.
        qbModule::SetServices(qbModule::Services());
        qbProjectUndoServices::Install(nullptr);
        qbModule::SetDocumentChooser(nullptr);
        tsShortcutDocument::SetFileChooser(nullptr);
        tsProjectManager::SetMessageFunction(nullptr);
        m_temp.reset();
    }

    // A new project with its Content and Scraps folders, saved.
    qbProject* NewProject(const wxString& name = wxT("Book"))
    {
        tsProject* made = m_manager->CreateNewProject(m_temp->File(name + wxT(".quobe")), false);
        auto* project = wxDynamicCast(made, qbProject);
        // Null when creation failed or made another project class, so callers should check the
        // result.
        if (!project)
            return nullptr;
        qbModule::EnsureRootFoldersListed(project);
        project->Save(0);
        return project;
    }

    // Drops unsaved changes and loads the file afresh. The pointer passed in must not be used
    // afterwards; the result is null if opening fails.
    qbProject* Reopen(qbProject* project)
    {
        const wxString path = project->GetFilename();
        project->SetAllModified(false, false);
        project->Close(true);
        return wxDynamicCast(m_manager->OpenProject(path, false, false), qbProject);
    }

    void Select(tsDocument* document) { m_manager->SetDocumentOverride(document); }

    // The titles under a document, each with its type name, nested in brackets.
    static std::string Tree(const tsDocument* document)
    {
        std::string text;
        for (const tsDocument* child : document->GetChildren()) {
            if (!text.empty())
                text += ", ";
            // A child A of type t that holds B of type u, followed by C of type t, gives "A:t
            // [B:u], C:t". The starting document itself is not named.
            text += std::string(child->GetTitle().utf8_str()) + ":" +
                    std::string(child->GetTypeName().utf8_str());
            if (!child->GetChildren().empty())
                text += " [" + Tree(child) + "]";
        }
        return text;
    }

    bool RunCommand(int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        // Asks the module alone, without passing the event on to parent windows or the
        // application, so false means that the module did not handle it.
        return m_module->ProcessEventLocally(event);
    }

    bool IsEnabled(int id)
    {
        wxUpdateUIEvent event(id);
        m_module->ProcessEventLocally(event);
        // GetEnabled means something only once a handler has called Enable. A command without an
        // update handler therefore counts as disabled.
        return event.GetSetEnabled() && event.GetEnabled();
    }

    // What the shortcut's file chooser answers; empty cancels.
    static wxString& ChosenFile()
    {
        static wxString file;
        return file;
    }
    static wxString ChooseFile(wxWindow*, const wxString&, const wxString&, const wxString&, const wxString&,
                               long)
    {
        return ChosenFile();
    }

    static std::vector<wxString>& Messages()
    {
        static std::vector<wxString> messages;
        return messages;
    }
    // Answered in order; wxYES when none is left.
    static std::vector<int>& Answers()
    {
        static std::vector<int> answers;
        return answers;
    }
    static int RecordMessage(const wxString& message, const wxString& caption, long, wxWindow*)
    {
        Messages().push_back(caption + wxT(": ") + message);
        if (Answers().empty())
            return wxYES;
        const int answer = Answers().front();
        Answers().erase(Answers().begin());
        return answer;
    }

    std::unique_ptr<TempDir> m_temp;
    std::unique_ptr<ModuleTestManager> m_manager;
    qbModule* m_module = nullptr;
    tsProjectNavigatorTree* m_navigator = nullptr;
    tsFrame* m_frame = nullptr;
};

} // namespace quobe::test
