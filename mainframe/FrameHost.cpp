/*
 * Gives the answers used when no application overrides them. Settings go through the project
 * manager; without one, reads return the caller's default and writes are dropped. Other calls use
 * the toolkit, the project manager or a fixed value.
 */
#include "mainframe/FrameHost.h"

#include "framework/tsProjectManager.h"

#include <wx/app.h>
#include <wx/window.h>

bool qbFrameHost::ReadSettingBool(const wxString& key, bool defaultValue)
{
    tsProjectManager* manager = tsProjectManager::Get();
    return manager ? manager->ReadConfigBool(key, defaultValue) : defaultValue;
}

int qbFrameHost::ReadSettingInt(const wxString& key, int defaultValue)
{
    tsProjectManager* manager = tsProjectManager::Get();
    return manager ? manager->ReadConfigInt(key, defaultValue) : defaultValue;
}

void qbFrameHost::WriteSettingBool(const wxString& key, bool value)
{
    if (tsProjectManager* manager = tsProjectManager::Get())
        manager->WriteConfigBool(key, value);
}

void qbFrameHost::WriteSettingInt(const wxString& key, int value)
{
    if (tsProjectManager* manager = tsProjectManager::Get())
        manager->WriteConfigInt(key, value);
}

wxString qbFrameHost::GetAppTitle()
{
    return wxT("Quobe");
}

void qbFrameHost::ClearTopWindow(wxWindow* frame)
{
    // Another window may be the top one by now, and it must stay so; a null frame changes nothing.
    if (wxTheApp && frame && wxTheApp->GetTopWindow() == frame)
        wxTheApp->SetTopWindow(nullptr);
}

bool qbFrameHost::OpenProjectFile(const wxString& path, bool readOnly)
{
    // The opened project is reduced to a yes or no; a missing manager counts as a failure to open.
    tsProjectManager* manager = tsProjectManager::Get();
    return manager && manager->OpenProject(path, false, readOnly) != nullptr;
}

wxWindow* qbFrameHost::CreatePaneWindow(const wxString&, wxWindow*, int)
{
    return nullptr;
}
