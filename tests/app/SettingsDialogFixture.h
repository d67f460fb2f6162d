#pragma once

// What the preferences dialog tests share: controls found by their help texts, and a dialog shown
// modally over a settings object and a configuration file of the test's own.

#include "app/settings/qbSettings.h"
#include "app/settings/qbSettingsDialog.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/cshelp.h>
#include <wx/fileconf.h>
#include <wx/filename.h>

#include <functional>
#include <memory>

// Controls are found by their help text, which is unique on a page.
template <class Control> Control* FindByHelp(wxWindow* window, const wxString& help)
{
    for (wxWindow* child : window->GetChildren()) {
        if (auto* control = dynamic_cast<Control*>(child); control && control->GetHelpText() == help)
            return control;
        if (Control* found = FindByHelp<Control>(child, help))
            return found;
    }
    return nullptr;
}

class SettingsDialog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_path = wxFileName::CreateTempFileName(wxS("prefs"));
        m_config = std::make_unique<wxFileConfig>(wxString(), wxString(), m_path, wxString(),
                                                  wxCONFIG_USE_LOCAL_FILE);
        m_settings.InitialiseDefaults();
        // The controls are found by their help texts, which only a provider keeps.
        m_previousHelp = wxHelpProvider::Set(new wxSimpleHelpProvider);
    }
    void TearDown() override
    {
        delete wxHelpProvider::Set(m_previousHelp);
        m_config.reset();
        wxRemoveFile(m_path);
    }

    // Shows the dialog modally through its opener and does the steps while it is up; the steps
    // end it.
    bool ShowWith(const wxString& page, const std::function<void(qbSettingsDialog&)>& steps)
    {
        wxTheApp->CallAfter([&] {
            qbSettingsDialog* dialog = qbSettingsDialog::GetOpenDialog();
            ASSERT_NE(nullptr, dialog);
            steps(*dialog);
            if (dialog->IsModal())
                dialog->EndModal(wxID_CANCEL);
        });
        return qbSettingsDialog::Show(nullptr, m_settings, m_config.get(), page);
    }

    static void Click(wxDialog& dialog, int id)
    {
        wxCommandEvent event(wxEVT_BUTTON, id);
        event.SetEventObject(dialog.FindWindow(id));
        dialog.GetEventHandler()->ProcessEvent(event);
    }

    wxHelpProvider* m_previousHelp = nullptr;
    wxString m_path;
    std::unique_ptr<wxFileConfig> m_config;
    qbSettings m_settings;
};

