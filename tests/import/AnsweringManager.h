/*
 * Runs project code without a user: messages land in lists, and answers come from a queue in the
 * order in which they are asked for. The fixture builds a manager for each test and takes down the
 * global registrations afterwards.
 */
#pragma once

// The project manager as the program has it, with the project document kinds and the project file
// storage installed, the user's answers given in advance and every message kept.

#include "documents/TextDocumentTypes.h"
#include "framework/tsModule.h"
#include "framework/tsProject.h"
#include "framework/tsProjectManager.h"
#include "framework/tsProjectSQLStorage.h"
#include "project/ProjectDocumentTypes.h"
#include "project/qbModule.h"

#include <gtest/gtest.h>
#include <wx/fileconf.h>
#include <wx/sstream.h>

#include <deque>
#include <memory>
#include <vector>

namespace quobe::test {

class AnsweringManager : public tsProjectManager
{
public:
    int ShowMessage(const wxString& message, const wxString& caption, long style, wxWindow*, int, int) override
    {
        m_messages.push_back(message);
        m_captions.push_back(caption);
        // Without a queued answer, a message that offers OK gets wxOK and another gets wxCANCEL.
        if (m_answers.empty())
            return (style & wxOK) ? wxOK : wxCANCEL;
        const int answer = m_answers.front();
        m_answers.pop_front();
        return answer;
    }

    std::deque<int> m_answers;
    std::vector<wxString> m_messages;
    std::vector<wxString> m_captions;
};

class AnsweringManagerTest : public testing::Test
{
protected:
    AnsweringManagerTest()
    {
        // Registered only when no such module exists; otherwise m_module stays empty and the
        // destructor leaves the existing one alone.
        if (!tsModule::FindModule(wxCLASSINFO(qbModule))) {
            m_module = std::make_unique<qbModule>();
            tsModule::AddModule(m_module.get());
        }
        m_manager.SetAppName("Quobe");
        m_manager.SetBatchMode(false);
        wxStringInputStream empty("");
        m_manager.SetConfig(new wxFileConfig(empty), true);
        RegisterProjectDocumentTypes(&m_manager);
        RegisterTextDocumentTypes(&m_manager);
        tsProject::AddStorageHandler(new tsProjectSQLStorageHandler(wxT("quobe")));
    }

    ~AnsweringManagerTest() override
    {
        // Projects are closed while their storage handlers still exist.
        m_manager.CloseAllProjects(true);
        tsProjectStorageHandler::CleanUpHandlers();
        if (m_module)
            tsModule::RemoveModule(m_module.get());
    }

    std::unique_ptr<qbModule> m_module;
    AnsweringManager m_manager;
};

} // namespace quobe::test
