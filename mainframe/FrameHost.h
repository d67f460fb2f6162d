#pragma once

// What the main frame asks of its host, the application object, which lies above this library:
// its settings and the windows it fills the frame's panes with. The application installs its
// implementation at start-up; until it does (and in tests that install nothing) each call answers
// as a program with no settings file and no pane contents of its own would.

#include "foundation/InstalledServices.h"

#include <wx/string.h>

class qbToolsDB;
class wxWindow;

class qbFrameHost : public qbInstalledServices<qbFrameHost>
{
public:
    virtual ~qbFrameHost() = default;

    // The frame's settings by key ("Windows/ShowOrganizer", ...); without an application the
    // project manager's configuration is used.
    virtual bool ReadSettingBool(const wxString& key, bool defaultValue);
    virtual int ReadSettingInt(const wxString& key, int defaultValue);
    virtual void WriteSettingBool(const wxString& key, bool value);
    virtual void WriteSettingInt(const wxString& key, int value);
    // The caption of the frame's question boxes; the program's name without an application.
    virtual wxString GetAppTitle();
    // The run-time flag telling whether documents may open in frames of their own.
    virtual bool UsesMultipleWindows() { return false; }
    // 1 normal, 2 iconized, 3 maximized.
    virtual void SetWindowState(int) {}
    // Forgets the frame as the application's top window (the toolkit's own top-window pointer
    // without an application).
    virtual void ClearTopWindow(wxWindow* frame);
    // Selects the main frame's tool page with that translated title; false without an
    // application: the frame then selects the page itself.
    virtual bool ShowToolPage(const wxString&) { return false; }
    virtual void RunToolLink(const wxString&) {}
    // The run's tools, which the Tools menu lists; null without an application.
    virtual qbToolsDB* GetToolsDB() { return nullptr; }
    // The wizard that takes the user through the first settings, run again from the menu.
    virtual void RunSetupWizard(wxWindow*) {}
    // A tip of the day over the window; at start-up only when the user keeps them on.
    virtual void ShowTips(wxWindow*, bool /*atStartup*/) {}
    // Stores shortcuts the user changed and applies them to the menus, the keys and the current
    // project; nothing without an application.
    virtual void ApplyShortcutChanges() {}
    // Opens the preferences at the page with that tab label (the last page shown when empty or
    // unknown); false without an application, which has the preferences.
    virtual bool ShowPreferences(wxWindow*, const wxString&) { return false; }
    // Writes the custom pronunciations back to their file when they were changed; nothing
    // without an application.
    virtual void SavePronunciations() {}
    // The portable-use preferences over the window; false without an application.
    virtual bool ShowMobilePreferences(wxWindow*) { return false; }
    // Shows the name generator over the window; false without an application, which holds the
    // name lists.
    virtual bool ShowNameGenerator(wxWindow*) { return false; }
    // The file the application keeps its auto-replace list in; empty without an application.
    virtual wxString GetAutoReplaceFileName() { return wxString(); }
    // Opens the preferences at the advanced settings with the named one selected (none when
    // empty); false without an application.
    virtual bool ShowAdvancedPreferences(wxWindow*, const wxString&) { return false; }
    // Opens a help book in the frame's book reader and reads its first page aloud; false without
    // an application, which has the reader.
    virtual bool OpenBookForReading(wxWindow*, const wxString&) { return false; }
    // The window a named pane shows, made as a child of the parent with the window id; null
    // leaves the frame to make its plain stand-in.
    virtual wxWindow* CreatePaneWindow(const wxString& paneName, wxWindow* parent, int id);
    // The text of a file of the program's resource archive; empty without an application or
    // without that file.
    virtual wxString LoadResourceText(const wxString&) { return wxString(); }
    // The application's own data folder; empty without an application.
    virtual wxString GetUserDataFolder() { return wxString(); }
    // Opens a project file as the application opens one and shows the project page; without an
    // application the project manager opens it.
    virtual bool OpenProjectFile(const wxString& path, bool readOnly);
};
