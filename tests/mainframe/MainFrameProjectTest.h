#pragma once

// The program's main window shown over a project manager in batch mode, for tests that open a
// project's documents in it; the views, the project and the window go at the end.

#include "documents/DocumentTestSupport.h"
#include "framework/TestConfig.h"
#include "framework/tsModule.h"
#include "framework/tsProjectManager.h"
#include "mainframe/qbMainFrame.h"
#include "project/qbModule.h"
#include "richtextutils/tsRichTextDocumentView.h"
#include "support/GuiTestSupport.h"

#include <wx/richtext/richtextctrl.h>

#include <memory>

namespace quobe::test {

class MainFrameProjectTest : public DocumentProjectTest
{
protected:
    void SetUp() override
    {
        DocumentProjectTest::SetUp();
        m_manager = std::make_unique<tsProjectManager>();
        m_manager->SetBatchMode(true);
        m_manager->SetConfig(OpenConfigFile(m_dir.File(wxT("settings.ini"))).release());
        tsModule::AddModule(&m_module);
        m_frame = new qbMainFrame(nullptr, true, nullptr, qbID_MAIN_FRAME, wxT("Quobe"), wxPoint(20, 20),
                                  wxSize(900, 700));
        m_frame->Show();
        WaitFor([this] { return m_frame->IsShownOnScreen(); });
    }

    void TearDown() override
    {
        m_manager->CloseAllViews();
        if (m_project) {
            m_manager->RemoveProject(m_project.get());
            Close(m_project);
        }
        m_frame->Destroy();
        wxTheApp->Yield(true);
        tsModule::RemoveModule(&m_module);
        m_manager.reset();
        DocumentProjectTest::TearDown();
    }

    // The project made at the path, known to the manager as its current project.
    void CreateCurrentProject(const wxString& name)
    {
        m_project = Create(m_dir.File(name));
        m_manager->AddProject(m_project.get());
        m_manager->SetCurrentProject(m_project.get());
    }

    static wxRichTextCtrl* Editor(tsDocument* document)
    {
        auto* view = wxDynamicCast(document->GetView(), tsRichTextDocumentView);
        return view ? view->GetEditorCtrl() : nullptr;
    }

    std::unique_ptr<tsProjectManager> m_manager;
    qbModule m_module;
    std::unique_ptr<qbProject> m_project;
    qbMainFrame* m_frame = nullptr;
};

} // namespace quobe::test
