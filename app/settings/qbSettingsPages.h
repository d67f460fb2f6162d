#pragma once

// The pages of the preferences dialog. Each edits the live settings and the configuration store
// it is given; nothing reaches either until the dialog is confirmed.

#include "app/settings/qbSettingBindings.h"

#include <wx/font.h>
#include <wx/scrolwin.h>

#include <initializer_list>
#include <memory>
#include <vector>

class qbSettings;
class wxBoxSizer;
class wxSizer;
class wxCheckBox;
class wxConfigBase;
class wxTextCtrl;
class wxStaticText;
class wxChoice;
class qbHelperProgramProbe;
struct qbHelperProgram;
class wxColourPickerCtrl;
class wxFontPickerCtrl;
class wxSpinCtrl;
class qbErrorColourHtmlListBox;
class qbEditorCommandManager;
class wxCommandEditorPanel;
class wxTTSMP3SettingsPanel;
class wxTTSSpeechSettingsPanel;
class wxEditorCommandManager;

// The common frame of a page: a scrolled panel whose controls carry their help texts as
// context help and, when tooltips are on, as tooltips.
class qbSettingsPageBase : public wxScrolledWindow
{
public:
    qbSettingsPageBase(wxWindow* parent, qbSettings& settings, wxConfigBase* config);

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

protected:
    // A bold heading followed by a line across the rest of the row.
    void AddHeading(wxBoxSizer* sizer, const wxString& text);
    wxCheckBox* AddCheck(wxWindow* parent, const wxString& label, const wxString& help);
    // A check box editing a settings field, or a configuration entry when there is no field.
    struct CheckItem
    {
        const char* label;
        const char* help;
        bool* setting;
        const char* key;
        bool defaultValue;
    };
    void AddChecks(wxSizer* sizer, std::initializer_list<CheckItem> items);
    void SetHelp(wxWindow* control, const wxString& help);

    qbSettings& m_settings;
    wxConfigBase* m_config;
    qbSettingBindings m_bindings;
};

class qbGeneralSettingsPage : public qbSettingsPageBase
{
public:
    qbGeneralSettingsPage(wxWindow* parent, qbSettings& settings, wxConfigBase* config);

private:
    void CreateControls();
    void OnBrowseDocumentFolder(wxCommandEvent& event);
    void OnCustomiseToolbars(wxCommandEvent& event);
    void OnCustomiseShortcuts(wxCommandEvent& event);

    wxTextCtrl* m_documentFolder = nullptr;
};

class qbScrapbookSettingsPage : public qbSettingsPageBase
{
public:
    qbScrapbookSettingsPage(wxWindow* parent, qbSettings& settings, wxConfigBase* config);

    bool TransferDataToWindow() override;

private:
    void CreateControls();
    void OnUpdateTempFolderOptions(wxUpdateUIEvent& event);
    void OnUpdateProjectMaintenance(wxUpdateUIEvent& event);
    void OnProjectMaintenance(wxCommandEvent& event);
    void OnEditDocumentBehaviour(wxCommandEvent& event);

    wxTextCtrl* m_projectFilename = nullptr;
    wxCheckBox* m_editInTempFolder = nullptr;
};

class qbGlobalAppearanceSettingsPage : public qbSettingsPageBase
{
public:
    qbGlobalAppearanceSettingsPage(wxWindow* parent, qbSettings& settings, wxConfigBase* config);

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

private:
    void CreateControls();
    void OnRestoreOriginalSettings(wxCommandEvent& event);
    void ShowEditedFont();
    void TakeEditedFont();

public:
    // The font of text documents as stored, or the fallback when none (or no font) is stored.
    static wxFont ReadTextDocumentFont(wxConfigBase* config, const wxFont& fallback);

private:
    // The font is kept in the configuration, not in the settings.
    wxFont m_editedFont = *wxNORMAL_FONT;
    wxFont m_appliedFont;
    wxString m_appliedAppearance;
    wxFontPickerCtrl* m_fontPicker = nullptr;
    wxSpinCtrl* m_fontSize = nullptr;
    // What was applied last, to tell a changed panel colour.
    bool m_appliedUsePanelColour = false;
    wxColour m_appliedPanelColour;
    qbErrorColourHtmlListBox* m_messageColours = nullptr;
};

// Encoding spoken audio to MP3 with the outside LAME program.
class qbMP3SettingsPage : public qbSettingsPageBase
{
public:
    qbMP3SettingsPage(wxWindow* parent, qbSettings& settings, wxConfigBase* config);

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

private:
    wxTTSMP3SettingsPanel* m_panel = nullptr;
};

// The application-wide speech settings, edited in the speech library's settings panel: engine,
// voice, speed, volume, pitch, the test text and the custom pronunciations.
class qbSpeechSettingsPage : public qbSettingsPageBase
{
public:
    qbSpeechSettingsPage(wxWindow* parent, qbSettings& settings, wxConfigBase* config);

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

private:
    wxTTSSpeechSettingsPanel* m_panel = nullptr;
};

// Where the outside programs are: the Kindle and converter tools, the checker, the help compiler,
// the picture converters and the web search. A program field that names nothing runnable says so
// under itself.
class qbHelperCommandsPage : public qbSettingsPageBase
{
public:
    qbHelperCommandsPage(wxWindow* parent, qbSettings& settings, wxConfigBase* config);
    ~qbHelperCommandsPage() override;

    bool TransferDataToWindow() override;
    // Also hands the edited file types to the program's manager, which keeps them in its store
    // at once when they changed.
    bool TransferDataFromWindow() override;
    qbEditorCommandManager& GetWorkingCommands() { return *m_commands; }
    wxCommandEditorPanel* GetCommandEditor() const { return m_commandEditor; }

    // What the status line under a program field says for its text: empty when the program runs
    // (a file that may be executed, or a name found on PATH); a folder field needs a folder.
    static wxString ProgramProblem(const wxString& text, bool folder);
    // The book viewer of the converter suite added (or enabled) as a viewer of Kindle and Epub
    // books in the working copy; the number of file types given it.
    int AddBookViewer(const wxString& viewer);

private:
    // Asks the program for its version without waiting; the line under the field shows it.
    void ProbeVersion(wxTextCtrl* text, wxStaticText* found, bool folder, const qbHelperProgram& info);
    // Kindlegen and the previewer are not made for this system: what to use instead, and the
    // Debian package it comes with.
    void HelpInstallKindlegen(wxChoice* method);
    void HelpInstallBookViewer();

    std::vector<qbHelperProgramProbe*> m_probes;
    // The program's manager, taken before the working copy is made (the first manager made is
    // the program's); null in tools and tests that have none.
    wxEditorCommandManager* m_applicationCommands = nullptr;
    std::unique_ptr<qbEditorCommandManager> m_commands;
    wxCommandEditorPanel* m_commandEditor = nullptr;
};
