#pragma once

// What the project model asks of the application: settings it reads and services it calls. The
// application lies above this library, so it installs its implementation at start-up; until it
// does (and in tests that install nothing) each call answers as a program without settings would.

#include "foundation/InstalledServices.h"

#include <wx/arrstr.h>
#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/string.h>

class wxRichTextPageSizeManager;
class qbBuildConfiguration;
class qbProject;
class qbProjectUndoScope;
class qbQuobeProjectData;
class tsProject;
class wxTableOfContents;
class wxWindow;

// One opening of the project properties dialog: what the project hands it and what it hands back.
struct qbProjectPropertiesEdit
{
    qbProject* project = nullptr;
    wxWindow* parent = nullptr;
    // The record the pages edit: a working copy of the project's, which the project installs when
    // the dialog ends with OK.
    qbQuobeProjectData* data = nullptr;
    bool readOnly = false;
    // The configuration to show, or null; then the page title (or empty for the page shown last)
    // and the label of a configuration option to show (or empty).
    qbBuildConfiguration* configuration = nullptr;
    wxString page;
    wxString option;
    // Filled on OK: the configuration chosen on the Configurations page (empty when none), and
    // the changes the pages noted that comparing the records cannot tell.
    wxString chosenConfiguration;
    qbProjectUndoScope* scope = nullptr;
};

// How the editing windows are laid out: at most so wide, with the space beside them filled by a
// colour or a tiled picture.
struct qbEditorWindowLook
{
    bool m_restrictWidth = true;
    int m_maxWidth = 800;
    bool m_fillWithBitmap = false;
    wxColour m_fillColour;
    wxString m_fillBitmapPath;
};

class qbProjectAppServices : public qbInstalledServices<qbProjectAppServices>
{
public:
    virtual ~qbProjectAppServices() = default;

    // Each global string table's name followed by the names listed with that table; none without
    // an application.
    virtual void GetGlobalStringTableNames(wxArrayString&) {}
    // The advanced setting "Compress projects"; on without an application.
    virtual bool CompressProjects() { return true; }
    // The setting "Misc/GlobalUserName"; empty without an application.
    virtual wxString GetGlobalUserName();
    // Brings the project's derived data and editor customisation (styles, shortcuts) up to date.
    virtual void UpdateProjectCustomisations(tsProject*) {}
    // The settings "Misc/AutoCompact" and "Misc/AutoCompactSaves"; off and 50 without an
    // application.
    virtual bool AutoCompact() { return false; }
    virtual int AutoCompactSaves() { return 50; }
    // Whether a project is being opened only as the source of an import; false without an
    // application.
    virtual bool IsOpeningForImport() { return false; }
    // The setting "Misc/Verbosity": 0 errors only, 1 also warnings, 2 everything; 1 without an
    // application.
    virtual int Verbosity() { return 1; }
    // The setting "Misc/KindleGenerationMode"; 2 makes Kindle books as Kindle-optimised Epub. 0
    // without an application.
    virtual int KindleGenerationMode() { return 0; }
    // The code of the user-interface language, such as "en_GB"; empty without an application.
    virtual wxString InterfaceLanguageCode();
    // Shows the project properties dialog modally; true when it ended with OK. Without an
    // application there is no dialog: false, nothing edited.
    virtual bool ShowProjectPropertiesDialog(qbProjectPropertiesEdit&) { return false; }
    // Runs the table of contents wizard on the table of the data (see
    // qbProject::RunTableOfContentsWizard); without an application there is none: false.
    virtual bool RunTableOfContentsWizard(qbProject&, wxWindow*, wxTableOfContents*, qbQuobeProjectData*)
    {
        return false;
    }
    // The setting "Misc/UserInitials"; empty without an application.
    virtual wxString GetUserInitials() { return wxString(); }
    // The help text of a menu command, as the menus show it; empty without an application.
    virtual wxString GetCommandHelp(int) { return wxString(); }
    // The display text of the key the user's shortcuts bind to a command ("Shift+Ctrl+Z"); empty
    // when none does, or without an application.
    virtual wxString GetCommandKeyText(int) { return wxString(); }
    // The folder of the user's own templates (projects, cover designs); empty without an
    // application.
    virtual wxString GetUserTemplatesFolder() { return wxString(); }
    // A PNG picture of the program's resources ("Resources/..."), scaled up for a display whose
    // scale factor exceeds the threshold; invalid without an application or the picture.
    virtual wxBitmap LoadResourceBitmap(const wxString&, double) { return wxBitmap(); }
    // The folders the user keeps for projects, which the project browsers show and change; null
    // without an application.
    virtual wxArrayString* GetSavedProjectFolders() { return nullptr; }
    // The templates new projects started from lately, most recent first, and the last one; null
    // without an application.
    virtual wxArrayString* GetRecentProjectTemplates() { return nullptr; }
    virtual wxString* GetLastProjectTemplate() { return nullptr; }
    // The program's page sizes, which fixed-layout books choose from; null without an application.
    // Saving writes them to their file and clears their changed mark.
    virtual wxRichTextPageSizeManager* GetPageSizeManager() { return nullptr; }
    virtual bool SavePageSizes() { return false; }
    // An advanced setting by its name ("Advanced undo", "Import styles on copy"); the value given
    // without an application or before its settings exist.
    virtual bool GetAdvancedSettingBool(const wxString&, bool defaultValue) { return defaultValue; }
    virtual long GetAdvancedSettingLong(const wxString&, long defaultValue) { return defaultValue; }
    virtual double GetAdvancedSettingDouble(const wxString&, double defaultValue) { return defaultValue; }
    virtual wxString GetAdvancedSettingString(const wxString&, const wxString& defaultValue) { return defaultValue; }
    // Changes an advanced setting at once; "Extra find and replace symbols" also renews the symbols
    // the find dialogs offer. Nothing without an application.
    virtual void SetAdvancedSettingBool(const wxString&, bool) {}
    virtual void SetAdvancedSettingString(const wxString&, const wxString&) {}
    // The find dialog's kept switch "AdvancedFind/PromptForNextDocument"; on without an application.
    virtual bool GetFindPromptForNextDocument() { return true; }
    virtual void SetFindPromptForNextDocument(bool) {}
    // The file the find dialog keeps its search and replace histories in; none without an
    // application.
    virtual wxString GetSearchHistoryFile() { return wxString(); }
    // The setting "Misc/CustomCheckingLibraries", which takes the place of the configurations'
    // "Custom checking" when not empty; empty and unchangeable without an application.
    virtual wxString GetCustomCheckingLibraries() { return wxString(); }
    // The user's look of the editing windows; false where no settings are kept.
    virtual bool GetEditorWindowLook(qbEditorWindowLook&) { return false; }
    virtual void SetCustomCheckingLibraries(const wxString&) {}
};
