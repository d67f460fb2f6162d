#pragma once

// What the main frame asks of the application object, which lies above this library: its
// settings flags, its long-running jobs and the windows it fills the frame's panes with. The
// application hands in its answers at start-up; until it does (and in tests) each call answers
// as a program with no such jobs running and no pane contents of its own would.

#include <wx/string.h>

class wxWindow;

namespace qbMainFrameAppLink {

struct Services
{
    // The frame's settings by key ("Windows/ShowOrganizer", ...); without these the project
    // manager's configuration is used.
    bool (*readSettingBool)(const wxString& key, bool defaultValue) = nullptr;
    int (*readSettingInt)(const wxString& key, int defaultValue) = nullptr;
    void (*writeSettingBool)(const wxString& key, bool value) = nullptr;
    void (*writeSettingInt)(const wxString& key, int value) = nullptr;
    // The caption of the frame's question boxes.
    wxString (*getAppTitle)() = nullptr;
    bool (*getAdvancedSettingBool)(const wxString& name) = nullptr;
    double (*getAdvancedSettingDouble)(const wxString& name) = nullptr;
    // The run-time flag telling whether documents may open in frames of their own.
    bool (*usesMultipleWindows)() = nullptr;
    // Clears the desktop flag and "Misc/ShowBrowserAsTab" for the rest of the run.
    void (*disableDesktopForRun)() = nullptr;
    // Stops the countdown timer when it runs, telling its listeners.
    void (*stopCountdownTimer)() = nullptr;
    bool (*isEncodingAudio)() = nullptr;
    void (*abortAudioGeneration)() = nullptr;
    // Stops the speech engine when it is speaking.
    void (*stopSpeech)() = nullptr;
    void (*deleteBookViewerTemporaryFiles)() = nullptr;
    void (*closeUndockedToolWindow)() = nullptr;
    void (*removeTaskBarIcon)() = nullptr;
    // 1 normal, 2 iconized, 3 maximized.
    void (*setWindowState)(int state) = nullptr;
    // Forgets the frame as the application's top window.
    void (*clearTopWindow)(wxWindow* frame) = nullptr;
    // Selects the main frame's tool page with that translated title.
    bool (*showToolPage)(const wxString& title) = nullptr;
    void (*runToolLink)(const wxString& link) = nullptr;
    // The key text of the first entry of the application's shortcut list for the command; empty
    // when that entry has no key.
    wxString (*getCommandKeyText)(int commandId) = nullptr;
    // The window a named pane shows, made as a child of the parent with the window id; null
    // leaves the frame to make its plain stand-in.
    wxWindow* (*createPaneWindow)(const wxString& paneName, wxWindow* parent, int id) = nullptr;
};

// Replaces every answer at once; a default-made Services restores the answers above.
void SetServices(const Services& services);

bool ReadSettingBool(const wxString& key, bool defaultValue);
int ReadSettingInt(const wxString& key, int defaultValue);
void WriteSettingBool(const wxString& key, bool value);
void WriteSettingInt(const wxString& key, int value);
// The program's name without an application.
wxString GetAppTitle();
// False without an application.
bool GetAdvancedSettingBool(const wxString& name);
// 1.0 without an application.
double GetAdvancedSettingDouble(const wxString& name);
bool UsesMultipleWindows();
void DisableDesktopForRun();
void StopCountdownTimer();
bool IsEncodingAudio();
void AbortAudioGeneration();
void StopSpeech();
void DeleteBookViewerTemporaryFiles();
void CloseUndockedToolWindow();
void RemoveTaskBarIcon();
void SetWindowState(int state);
// Without an application the toolkit's own top-window pointer is cleared when it is the frame.
void ClearTopWindow(wxWindow* frame);
// False without an application: the frame then selects the page itself.
bool ShowToolPage(const wxString& title);
void RunToolLink(const wxString& link);
wxWindow* CreatePaneWindow(const wxString& paneName, wxWindow* parent, int id);
// Empty without an application.
wxString GetCommandKeyText(int commandId);

} // namespace qbMainFrameAppLink
