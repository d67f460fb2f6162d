/*
 * Passes the main frame's requests to function pointers held in one shared Services record. Each
 * pointer is tested on its own, so a partly filled record works: whatever it leaves null keeps its
 * fallback. Settings fall back to the project manager's configuration and ClearTopWindow to the
 * toolkit, while the others give a fixed answer or do nothing. Calls made before SetServices
 * therefore get the fallbacks.
 */
#include "mainframe/MainFrameLinks.h"

#include "framework/tsProjectManager.h"

#include <wx/app.h>
#include <wx/window.h>

namespace qbMainFrameAppLink {

namespace {

// A local static is built on first use, so even a call made while other globals are being
// initialized finds a complete record with null pointers.
Services& Current()
{
    static Services services;
    return services;
}

} // namespace

void SetServices(const Services& services)
{
    // Nothing is merged: a record that sets only getAppTitle also drops a stopSpeech installed
    // earlier.
    Current() = services;
}

bool ReadSettingBool(const wxString& key, bool defaultValue)
{
    // An installed reader has the last word; the project manager is not asked even when the reader
    // returns the default.
    if (Current().readSettingBool)
        return Current().readSettingBool(key, defaultValue);
    tsProjectManager* manager = tsProjectManager::Get();
    return manager ? manager->ReadConfigBool(key, defaultValue) : defaultValue;
}

int ReadSettingInt(const wxString& key, int defaultValue)
{
    if (Current().readSettingInt)
        return Current().readSettingInt(key, defaultValue);
    tsProjectManager* manager = tsProjectManager::Get();
    return manager ? manager->ReadConfigInt(key, defaultValue) : defaultValue;
}

void WriteSettingBool(const wxString& key, bool value)
{
    // A value is written to one place only. Reader and writer are chosen separately, so install
    // them as a pair, or values would be written to one store and read from another.
    if (Current().writeSettingBool) {
        Current().writeSettingBool(key, value);
        return;
    }
    if (tsProjectManager* manager = tsProjectManager::Get())
        manager->WriteConfigBool(key, value);
}

void WriteSettingInt(const wxString& key, int value)
{
    if (Current().writeSettingInt) {
        Current().writeSettingInt(key, value);
        return;
    }
    if (tsProjectManager* manager = tsProjectManager::Get())
        manager->WriteConfigInt(key, value);
}

wxString GetAppTitle()
{
    return Current().getAppTitle ? Current().getAppTitle() : wxString(wxT("Quobe"));
}

bool GetAdvancedSettingBool(const wxString& name)
{
    // The null test comes first and ends the expression, so a missing function gives false without
    // being called.
    return Current().getAdvancedSettingBool && Current().getAdvancedSettingBool(name);
}

double GetAdvancedSettingDouble(const wxString& name)
{
    return Current().getAdvancedSettingDouble ? Current().getAdvancedSettingDouble(name) : 1.0;
}

bool UsesMultipleWindows()
{
    return Current().usesMultipleWindows && Current().usesMultipleWindows();
}

void DisableDesktopForRun()
{
    if (Current().disableDesktopForRun)
        Current().disableDesktopForRun();
}

void StopCountdownTimer()
{
    if (Current().stopCountdownTimer)
        Current().stopCountdownTimer();
}

bool IsEncodingAudio()
{
    return Current().isEncodingAudio && Current().isEncodingAudio();
}

void AbortAudioGeneration()
{
    if (Current().abortAudioGeneration)
        Current().abortAudioGeneration();
}

void StopSpeech()
{
    if (Current().stopSpeech)
        Current().stopSpeech();
}

void DeleteBookViewerTemporaryFiles()
{
    if (Current().deleteBookViewerTemporaryFiles)
        Current().deleteBookViewerTemporaryFiles();
}

void CloseUndockedToolWindow()
{
    if (Current().closeUndockedToolWindow)
        Current().closeUndockedToolWindow();
}

void RemoveTaskBarIcon()
{
    if (Current().removeTaskBarIcon)
        Current().removeTaskBarIcon();
}

void SetWindowState(int state)
{
    if (Current().setWindowState)
        Current().setWindowState(state);
}

void ClearTopWindow(wxWindow* frame)
{
    // The return keeps the toolkit's pointer out of it when the application has its own way of
    // forgetting the frame.
    if (Current().clearTopWindow) {
        Current().clearTopWindow(frame);
        return;
    }
    if (wxTheApp && frame && wxTheApp->GetTopWindow() == frame)
        wxTheApp->SetTopWindow(nullptr);
}

bool ShowToolPage(const wxString& title)
{
    return Current().showToolPage && Current().showToolPage(title);
}

void RunToolLink(const wxString& link)
{
    if (Current().runToolLink)
        Current().runToolLink(link);
}

wxWindow* CreatePaneWindow(const wxString& paneName, wxWindow* parent, int id)
{
    // Null can also be the installed function's own answer, so the caller cannot tell a missing
    // function from a pane it does not provide.
    return Current().createPaneWindow ? Current().createPaneWindow(paneName, parent, id) : nullptr;
}

wxString GetCommandKeyText(int commandId)
{
    return Current().getCommandKeyText ? Current().getCommandKeyText(commandId) : wxString();
}

} // namespace qbMainFrameAppLink
