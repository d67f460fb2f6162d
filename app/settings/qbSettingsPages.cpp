/*
 * Builds the general, project, appearance, MP3, speech and helper pages of the preferences and
 * moves their values to and from the settings. A constructor makes the controls and ties most of
 * them to a setting or a config entry through m_bindings; the base class fills them in
 * TransferDataToWindow and reads them back in TransferDataFromWindow. Pages override these two
 * where a value needs more, such as a range check, a comparison with what was in force, or a
 * working copy. Each constructor ends by setting the page's minimum size from its sizer, which
 * qbSettingsDialog reads when it limits tall pages.
 */
#include "app/settings/qbSettingsPages.h"

#include "app/settings/qbSettings.h"
#include "foundation/FontTextForms.h"
#include "foundation/OutsidePrograms.h"
#include "framework/tsDocumentBehaviourDialog.h"
#include "framework/tsProject.h"
#include "framework/tsProjectMaintenanceDialog.h"
#include "project/qbModule.h"
#include "framework/tsProjectManager.h"
#include "mainframe/qbBookErrorWindow.h"
#include "app/AppEditorCommands.h"
#include "app/MainFrameAccess.h"
#include "mainframe/qbEditorShortcuts.h"
#include "mainframe/qbMainFrame.h"
#include "tools/wxShortcutManager.h"
#include "app/settings/qbAppValues.h"
#include "tools/qbEditorCommandManager.h"
#include "tools/wxCommandEditorDialog.h"
#include "tools/wxCommandEditorPanel.h"
#include "app/qbQuobeApp.h"
#include "app/settings/qbHelperProgramProbe.h"
#include "speech/wxTTSMP3SettingsDialog.h"
#include "speech/wxTTSSpeechSettingsPanel.h"
#include "ui/wxMessageDialogEx.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/clrpicker.h>
#include <wx/cmdline.h>
#include <wx/combobox.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/fontpicker.h>
#include <wx/hyperlink.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>

// Scrolls up and down only, in steps of 10 pixels; the rate 0 turns sideways scrolling off. Being
// a scrolled window is what allows qbSettingsDialog to cut the page's minimum height and leave the
// rest within reach. The bindings point into the settings object, so it must outlive the page.
qbSettingsPageBase::qbSettingsPageBase(wxWindow* parent, qbSettings& settings, wxConfigBase* config)
    : wxScrolledWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER,
                       wxS("panel")),
      m_settings(settings), m_config(config)
{
    SetScrollRate(0, 10);
}

// The bindings run here, so an override that prepares data for one of them has to do so before it
// calls this version.
bool qbSettingsPageBase::TransferDataToWindow()
{
    m_bindings.ToWindow();
    return true;
}

// An override that needs the new values in m_settings calls this version first; until then the
// settings do not hold what the bound controls show.
bool qbSettingsPageBase::TransferDataFromWindow()
{
    m_bindings.FromWindow();
    return true;
}

void qbSettingsPageBase::AddHeading(wxBoxSizer* sizer, const wxString& text)
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto* label = new wxStaticText(this, wxID_ANY, text);
    wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    font.SetWeight(wxFONTWEIGHT_BOLD);
    label->SetFont(font);
    row->Add(label, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    row->Add(new wxStaticLine(this), 1, wxALIGN_CENTER_VERTICAL);
    sizer->Add(row, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 5);
}

wxCheckBox* qbSettingsPageBase::AddCheck(wxWindow* parent, const wxString& label, const wxString& help)
{
    auto* box = new wxCheckBox(parent, wxID_ANY, label);
    SetHelp(box, help);
    return box;
}

// Each item names its store in one of two ways. With a setting pointer the box is bound to that
// member of m_settings, and key and defaultValue are not used; with a null pointer it is bound to
// the config entry under key, together with defaultValue. So "Open the last project" works on
// m_loadLastDocument, and "Show a tip" on General/ShowTipOnStartUp with true. An item with both
// pointers null would have no place to keep its value.
void qbSettingsPageBase::AddChecks(wxSizer* sizer, std::initializer_list<CheckItem> items)
{
    for (const CheckItem& item : items) {
        wxCheckBox* box = AddCheck(this, wxGetTranslation(item.label), wxGetTranslation(item.help));
        if (item.setting)
            m_bindings.Check(box, *item.setting);
        else
            m_bindings.ConfigCheck(box, m_config, item.key, item.defaultValue);
        sizer->Add(box, 0, wxALL, 5);
    }
}

// The help text is set in any case and serves the dialog's context help. The tip depends on
// m_showToolTips at the moment the control is made, so switching that option leaves controls
// already made as they are; a dialog opened later follows the new value.
void qbSettingsPageBase::SetHelp(wxWindow* control, const wxString& help)
{
    control->SetHelpText(help);
    if (m_settings.m_showToolTips)
        control->SetToolTip(help);
}

namespace {

const int Border = 5;

} // namespace

qbGeneralSettingsPage::qbGeneralSettingsPage(wxWindow* parent, qbSettings& settings, wxConfigBase* config)
    : qbSettingsPageBase(parent, settings, config)
{
    CreateControls();
    GetSizer()->SetSizeHints(this);
}

void qbGeneralSettingsPage::CreateControls()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    const int flags = wxLEFT | wxRIGHT | wxTOP;

    AddHeading(top, _("When Quobe starts up"));
    auto* startup = new wxGridSizer(2, 0, 10);
    AddChecks(startup, {
                           {wxTRANSLATE("Show a s&plash screen"),
                            wxTRANSLATE("Check to show the splash screen on startup."),
                            &m_settings.m_showSplashScreen, nullptr, true},
                           {wxTRANSLATE("Open the last &project"),
                            wxTRANSLATE("If checked, opens the last project on startup."),
                            &m_settings.m_loadLastDocument, nullptr, true},
                           {wxTRANSLATE("Show a &tip"), wxTRANSLATE("Check to show a tip on startup."),
                            nullptr, "General/ShowTipOnStartUp", true},
                           {wxTRANSLATE("Show &welcome window"),
                            wxTRANSLATE("Check to show links and information on the desktop."),
                            &m_settings.m_showWelcomeWindow, nullptr, true},
                       });
    top->Add(startup, 0, wxEXPAND | flags, Border);

    AddHeading(top, _("Customisation"));
    auto* custom = new wxGridSizer(2, 0, 10);
    wxCheckBox* toolTips = AddCheck(
        this, _("Show &tooltips"), _("If checked, shows short help messages when you hover over a control."));
    m_bindings.Check(toolTips, m_settings.m_showToolTips);
    custom->Add(toolTips, 0, wxALL, Border);
    // These items carry a config key in place of a pointer. General/AutoShowErrorWindow is also
    // read by qbSettingsDialog::CommitSettings, which gives it to the message window, so the key
    // must be spelled the same in both places.
    AddChecks(
        custom,
        {
            {wxTRANSLATE("Show an &icon in the taskbar"),
             wxTRANSLATE("If checked, shows an icon in the taskbar."), nullptr, "General/ShowTaskBarIcon",
             true},
            {wxTRANSLATE("Auto-add fi&les to favourites"),
             wxTRANSLATE("Check to always add opened files to favourites."), nullptr,
             "General/AlwaysAddFileToFavourites", true},
            {wxTRANSLATE("Auto-show &log"), wxTRANSLATE("Check to show log window when compiling."), nullptr,
             "General/AutoShowLogWindow", false},
            {wxTRANSLATE("Auto-show &errors"), wxTRANSLATE("Check to show the error window after compiling."),
             nullptr, "General/AutoShowErrorWindow", true},
            {wxTRANSLATE("C&heck Epub after compiling"),
             wxTRANSLATE("Automatically invoke EpubCheck after compiling."), nullptr, "General/AutoCheckEpub",
             false},
            {wxTRANSLATE("Clean up &intermediate files"),
             wxTRANSLATE("Remove intermediate files after book generation."), nullptr,
             "General/CleanUpIntermediateFiles", true},
        });
    top->Add(custom, 0, wxEXPAND | flags, Border);

    auto* customiseRow = new wxBoxSizer(wxHORIZONTAL);
    customiseRow->Add(new wxStaticText(this, wxID_ANY, _("C&ustomise:")), 0, wxALIGN_CENTER_VERTICAL | wxALL,
                      Border);
    auto* toolbars = new wxButton(this, wxID_ANY, _("Toolbars"));
    SetHelp(toolbars, _("Click to change the appearance of toolbars."));
    toolbars->Bind(wxEVT_BUTTON, &qbGeneralSettingsPage::OnCustomiseToolbars, this);
    customiseRow->Add(toolbars, 0, wxALIGN_CENTER_VERTICAL | wxALL, Border);
    auto* shortcuts = new wxButton(this, wxID_ANY, _("Shortcuts"));
    SetHelp(shortcuts, _("Click to customise command, style and symbols shortcuts."));
    shortcuts->Bind(wxEVT_BUTTON, &qbGeneralSettingsPage::OnCustomiseShortcuts, this);
    customiseRow->Add(shortcuts, 0, wxALIGN_CENTER_VERTICAL | wxALL, Border);
    top->Add(customiseRow, 0, flags, Border);

    auto* reportingRow = new wxBoxSizer(wxHORIZONTAL);
    reportingRow->Add(new wxStaticText(this, wxID_ANY, _("&Reporting:")), 0, wxALIGN_CENTER_VERTICAL | wxALL,
                      Border);
    const wxString levels[] = {_("Low"), _("Medium"), _("High")};
    auto* reporting = new wxComboBox(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 3, levels,
                                     wxCB_READONLY);
    SetHelp(reporting, _("Sets the amount of output when converting."));
    // CommitSettings copies this member to the message window's settings, so a new level reaches
    // the running program as well as the store. The box is read-only: a level can be picked but
    // not typed.
    m_bindings.Selection(reporting, m_settings.m_verbosity, 1);
    reportingRow->Add(reporting, 0, wxALIGN_CENTER_VERTICAL | wxALL, Border);
    top->Add(reportingRow, 0, flags, Border);

    AddHeading(top, _("Folders"));
    auto* folderRow = new wxBoxSizer(wxHORIZONTAL);
    folderRow->Add(new wxStaticText(this, wxID_ANY, _("&Documents:")), 0, wxALIGN_CENTER_VERTICAL | wxALL,
                   Border);
    m_documentFolder = new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxSize(300, -1));
    SetHelp(m_documentFolder, _("The default folder for storing your documents.") + wxS(" ") +
                                  _("You can use these keywords:") + wxS(" %DOCUMENTFOLDER%"));
    m_bindings.Text(m_documentFolder, m_settings.m_documentDir);
    folderRow->Add(m_documentFolder, 1, wxALIGN_CENTER_VERTICAL | wxALL, Border);
    auto* browse = new wxButton(this, wxID_ANY, _("&Browse..."));
    SetHelp(browse, _("Click to browse for a default document folder."));
    browse->Bind(wxEVT_BUTTON, &qbGeneralSettingsPage::OnBrowseDocumentFolder, this);
    folderRow->Add(browse, 0, wxALIGN_CENTER_VERTICAL | wxALL, Border);
    top->Add(folderRow, 0, wxEXPAND | flags, Border);
    wxCheckBox* quickConvert =
        AddCheck(this, _("&Use for Quick Convert"),
                 _("If checked, new projects will be created in the document folder instead "
                   "of the original folder for Quick Convert."));
    m_bindings.Check(quickConvert, m_settings.m_useDocumentDirForQuickConvert);
    top->Add(quickConvert, 0, flags, Border * 2);

    AddHeading(top, _("User details"));
    auto* userRow = new wxBoxSizer(wxHORIZONTAL);
    userRow->Add(new wxStaticText(this, wxID_ANY, _("&User name:")), 0, wxALIGN_CENTER_VERTICAL | wxALL,
                 Border);
    auto* userName = new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxSize(200, -1));
    SetHelp(userName, _("Your name."));
    m_bindings.Text(userName, m_settings.m_globalUserName);
    userRow->Add(userName, 1, wxALIGN_CENTER_VERTICAL | wxALL, Border);
    userRow->Add(new wxStaticText(this, wxID_ANY, _("&Initials:")), 0, wxALIGN_CENTER_VERTICAL | wxALL,
                 Border);
    auto* initials = new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxSize(60, -1));
    SetHelp(initials, _("Your initials."));
    m_bindings.Text(initials, m_settings.m_userInitials);
    userRow->Add(initials, 0, wxALIGN_CENTER_VERTICAL | wxALL, Border);
    top->Add(userRow, 0, wxEXPAND | flags | wxBOTTOM, Border);
}

// Both dialogs put what they change in force when they close: cancelling the preferences later
// does not take it back.
void qbGeneralSettingsPage::OnCustomiseToolbars(wxCommandEvent&)
{
    if (qbMainFrame* frame = GetMainFrame())
        frame->CustomiseToolbars(wxString(), wxGetTopLevelParent(this), nullptr);
}

void qbGeneralSettingsPage::OnCustomiseShortcuts(wxCommandEvent&)
{
    if (wxShortcutManager* manager = wxShortcutManager::Get())
        manager->GetShortcuts().Sort();
    ShowShortcutEditor(wxGetTopLevelParent(this), -1);
}

// Starts from what the field holds at the moment, typed text included. The folder picked goes into
// the field alone: m_documentDir changes when the page's data is taken, so Cancel in the
// preferences drops it.
void qbGeneralSettingsPage::OnBrowseDocumentFolder(wxCommandEvent&)
{
    wxDirDialog dialog(wxGetTopLevelParent(this), _("Choose a default folder for documents."),
                       m_documentFolder->GetValue(), wxDD_DEFAULT_STYLE | wxRESIZE_BORDER);
    if (dialog.ShowModal() == wxID_OK)
        m_documentFolder->SetValue(dialog.GetPath());
}

qbScrapbookSettingsPage::qbScrapbookSettingsPage(wxWindow* parent, qbSettings& settings, wxConfigBase* config)
    : qbSettingsPageBase(parent, settings, config)
{
    CreateControls();
    GetSizer()->SetSizeHints(this);
}

// Two controls are kept in members because code that runs after this method needs them:
// m_projectFilename is filled by TransferDataToWindow, and m_editInTempFolder is read by
// OnUpdateTempFolderOptions. The others are reached through their bindings or events.
void qbScrapbookSettingsPage::CreateControls()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    const int flags = wxLEFT | wxRIGHT | wxTOP;

    AddHeading(top, _("Current project"));
    top->Add(new wxStaticText(this, wxID_ANY, _("Project &filename:")), 0, flags, Border);
    m_projectFilename =
        new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, wxTE_READONLY);
    SetHelp(m_projectFilename, _("Displays the current filename, if a project is loaded."));
    top->Add(m_projectFilename, 0, wxEXPAND | flags, Border);

    AddHeading(top, _("Settings"));
    auto* columns = new wxBoxSizer(wxHORIZONTAL);
    auto* boxes = new wxBoxSizer(wxVERTICAL);
    columns->Add(boxes, 1, wxEXPAND);
    AddChecks(
        boxes,
        {
            {wxTRANSLATE("View &multiple projects"),
             wxTRANSLATE("Check to view several projects at the same time."), nullptr,
             "General/ViewMultipleProjects", false},
            {wxTRANSLATE("&Open last viewed document"),
             wxTRANSLATE("Check to show the last document when the project is loaded."),
             &m_settings.m_openLastDocument, nullptr, true},
            {wxTRANSLATE("&Restore document position"),
             wxTRANSLATE("Check to restore the last-saved caret position for each text document."),
             &m_settings.m_restoreDocumentPosition, nullptr, true},
            {wxTRANSLATE("&Prompt for document titles"),
             wxTRANSLATE("Check to prompt for titles on creation."), nullptr, "General/PromptForTitle", true},
            {wxTRANSLATE("Prompt for document &deletion"),
             wxTRANSLATE("Clear to remove prompting before document deletion."), nullptr,
             "Prompts/DeleteDocument", true},
            {wxTRANSLATE("&Use file locking"),
             wxTRANSLATE("If checked, Quobe will inform you if a file is already being edited."),
             &m_settings.m_fileLocking, nullptr, false},
        });
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    columns->Add(buttons, 0, wxLEFT, Border * 2);
    auto* maintenance = new wxButton(this, wxID_ANY, _("&Project Maintenance"));
    SetHelp(maintenance, _("Click to perform maintenance operations."));
    maintenance->Bind(wxEVT_BUTTON, &qbScrapbookSettingsPage::OnProjectMaintenance, this);
    // The update event comes in idle time, so the button follows the state of the current project
    // without any code having to tell it.
    maintenance->Bind(wxEVT_UPDATE_UI, &qbScrapbookSettingsPage::OnUpdateProjectMaintenance, this);
    buttons->Add(maintenance, 0, wxEXPAND | wxALL, Border);
    auto* behaviour = new wxButton(this, wxID_ANY, _("&Edit Document Preferences"));
    SetHelp(behaviour, _("Sets new tab and save settings per document type."));
    behaviour->Bind(wxEVT_BUTTON, &qbScrapbookSettingsPage::OnEditDocumentBehaviour, this);
    buttons->Add(behaviour, 0, wxEXPAND | wxALL, Border);
    top->Add(columns, 0, wxEXPAND | flags, Border);
    auto* backup = new wxBoxSizer(wxVERTICAL);
    top->Add(backup, 0, wxEXPAND | wxLEFT | wxRIGHT, Border);
    AddChecks(backup, {{wxTRANSLATE("Create &backup file when project is opened"),
                     wxTRANSLATE("Create a backup before the project is edited."), &m_settings.m_autoBackup,
                     nullptr, true}});

    m_editInTempFolder =
        AddCheck(this, _("Edit in temporary folder to avoid synchronization problems"),
                 _("Check this to avoid synchronization corruption, for example in Google Drive or "
                   "Dropbox folders. When the project is closed, the updated project will be "
                   "copied to the original location."));
    m_bindings.ConfigCheck(m_editInTempFolder, m_config, wxS("General/EditInTempFolder"), true);
    top->Add(m_editInTempFolder, 0, flags, Border * 2);

    auto* patternRow = new wxBoxSizer(wxHORIZONTAL);
    patternRow->Add(new wxStaticText(this, wxID_ANY, _("&Match pattern:")), 0,
                    wxALIGN_CENTER_VERTICAL | wxALL, Border);
    auto* pattern = new wxTextCtrl(this, wxID_ANY);
    SetHelp(pattern, _("Enter patterns separated by the pipe character (|) to detect sync'ing folders."));
    m_bindings.ConfigText(pattern, m_config, wxS("General/EditInTempFolderPattern"),
                          wxS("*Google Drive*|*G:*|*Dropbox*|*OneDrive*|*iCloud*|*Amazon Drive*"));
    pattern->Bind(wxEVT_UPDATE_UI, &qbScrapbookSettingsPage::OnUpdateTempFolderOptions, this);
    patternRow->Add(pattern, 1, wxALIGN_CENTER_VERTICAL | wxALL, Border);
    top->Add(patternRow, 0, wxEXPAND | wxLEFT | wxRIGHT, Border * 5);

    auto* syncRow = new wxBoxSizer(wxHORIZONTAL);
    syncRow->Add(new wxStaticText(this, wxID_ANY, _("Copy project to original location when")), 0,
                 wxALIGN_CENTER_VERTICAL | wxALL, Border);
    wxCheckBox* onSave =
        AddCheck(this, _("&saving"), _("Sync with the original file after saving any changes."));
    m_bindings.ConfigCheck(onSave, m_config, wxS("General/EditInTempFolderSyncOnSaveProject"), true);
    wxCheckBox* onAutoSave =
        AddCheck(this, _("&auto-saving"), _("Sync with the original file after auto-save."));
    m_bindings.ConfigCheck(onAutoSave, m_config, wxS("General/EditInTempFolderSyncOnAutoSave"), true);
    // The two boxes share their handler with the pattern field, so all three are enabled or greyed
    // together.
    for (wxCheckBox* box : {onSave, onAutoSave}) {
        box->Bind(wxEVT_UPDATE_UI, &qbScrapbookSettingsPage::OnUpdateTempFolderOptions, this);
        syncRow->Add(box, 0, wxALIGN_CENTER_VERTICAL | wxALL, Border);
    }
    top->Add(syncRow, 0, wxLEFT | wxRIGHT, Border * 5);

    // Each row ties a switch and a number to two members of m_settings. The pointers lead into the
    // settings object and not into this table, so the bindings made in the loop stay valid when
    // the table goes out of scope.
    const struct
    {
        const char* label;
        const char* help;
        bool* enabled;
        int* number;
        int defaultNumber;
        const char* unit;
        const char* numberHelp;
    } numberRows[] = {
        {wxTRANSLATE("Auto-&save every"), wxTRANSLATE("Check to auto-save projects at regular intervals."),
         &m_settings.m_autoSave, &m_settings.m_autoSaveInterval, 5, wxTRANSLATE("minutes"),
         wxTRANSLATE("The number of minutes between auto-saves.")},
        {wxTRANSLATE("Compact after"), wxTRANSLATE("Check to compact after a specified number of saves."),
         &m_settings.m_autoCompact, &m_settings.m_autoCompactSaves, 50, wxTRANSLATE("saves"),
         wxTRANSLATE("The number of saves after which the project is compacted.")},
    };
    for (const auto& item : numberRows) {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        wxCheckBox* box = AddCheck(this, wxGetTranslation(item.label), wxGetTranslation(item.help));
        m_bindings.Check(box, *item.enabled);
        row->Add(box, 0, wxALIGN_CENTER_VERTICAL | wxALL, Border);
        // The control takes 0 to 100. The first row gives a box for m_autoSave and a number for
        // m_autoSaveInterval that starts at 5 minutes; the second does the same for m_autoCompact
        // and m_autoCompactSaves with 50 saves. The default is passed twice, once as the control's
        // first value and once to the binding. CommitSettings also hands the auto-save pair to the
        // running project manager, so its new timing does not wait for a restart.
        auto* spin = new wxSpinCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                                    wxSP_ARROW_KEYS, 0, 100, item.defaultNumber);
        SetHelp(spin, wxGetTranslation(item.numberHelp));
        m_bindings.Number(spin, *item.number, item.defaultNumber);
        row->Add(spin, 0, wxALIGN_CENTER_VERTICAL | wxALL, Border);
        row->Add(new wxStaticText(this, wxID_ANY, wxGetTranslation(item.unit)), 0,
                 wxALIGN_CENTER_VERTICAL | wxALL, Border);
        top->Add(row, 0, flags, Border);
    }
    top->AddSpacer(Border);
}

// Nothing is assumed to be open: without a manager or a current project the field is emptied and
// greyed. ChangeValue is used since, unlike SetValue, it sends no text event.
bool qbScrapbookSettingsPage::TransferDataToWindow()
{
    tsProjectManager* manager = tsProjectManager::Get();
    tsProject* project = manager ? manager->GetCurrentProject() : nullptr;
    m_projectFilename->ChangeValue(project ? project->GetFilename() : wxString());
    m_projectFilename->Enable(project != nullptr);
    return qbSettingsPageBase::TransferDataToWindow();
}

void qbScrapbookSettingsPage::OnUpdateProjectMaintenance(wxUpdateUIEvent& event)
{
    tsProjectManager* manager = tsProjectManager::Get();
    tsProject* project = manager ? manager->GetCurrentProject() : nullptr;
    event.Enable(project && !project->IsReadOnly());
}

// Asks for the project again instead of relying on the button's state, which was set at an earlier
// idle time. The dialog is given the pointer, so a null one must stop here.
void qbScrapbookSettingsPage::OnProjectMaintenance(wxCommandEvent&)
{
    tsProjectManager* manager = tsProjectManager::Get();
    tsProject* project = manager ? manager->GetCurrentProject() : nullptr;
    if (!project)
        return;
    tsProjectMaintenanceDialog dialog(project, wxGetTopLevelParent(this), 12500, _("Project Maintenance"));
    dialog.ShowModal();
}

// The document settings belong to the project type, which the module holds. FindModule is asked
// for a module by class, hence the cast; when no such module is found, or it has no project type,
// the method ends without a message.
void qbScrapbookSettingsPage::OnEditDocumentBehaviour(wxCommandEvent&)
{
    auto* module = dynamic_cast<qbModule*>(tsModule::FindModule(wxCLASSINFO(qbModule)));
    if (!module || !module->GetProjectType())
        return;
    tsDocumentBehaviourDialog dialog(module->GetProjectType(), wxGetTopLevelParent(this), wxID_ANY,
                                     _("Edit Document Behaviour"));
    dialog.ShowModal();
}

// Reads the box on the page and not the stored entry, so the dependent controls react once it is
// clicked, before anything is saved.
void qbScrapbookSettingsPage::OnUpdateTempFolderOptions(wxUpdateUIEvent& event)
{
    event.Enable(m_editInTempFolder->GetValue());
}

namespace {

const wxColour DefaultBackgroundColour(129, 129, 129);
// The font for text documents is kept directly in the config under this key. ReadTextDocumentFont
// reads it and TransferDataFromWindow writes it, with m_editedFont holding it in between.
const wxChar TextDocumentFontKey[] = wxT("Aesthetics/ScrapsFont");
// These bound the size field; ShowEditedFont turns a size outside them into 12.
const int MinFontSize = 4;
const int MaxFontSize = 96;

// Every value the open editors take from this page but the font, to tell whether they need
// refreshing.
wxString EditorAppearanceOf(const qbSettings& settings)
{
    // Two such strings are compared, so a member left out of this list could change without the
    // editors being refreshed. With a limit of 800 pixels, no custom colours in use, black on
    // white, the grey fill, margin 10 and no centring, the text is "1 800 0 0 #000000 #FFFFFF
    // #818181 Colour 10 0 ", followed by the bitmap path, here empty. A new value needs a
    // placeholder of its type at the same position as its argument.
    return wxString::Format(wxS("%d %d %d %d %s %s %s %s %d %d %s"), settings.m_restrictEditorWidth,
                            settings.m_maxEditorWidth, settings.m_useCustomEditorForegroundColour,
                            settings.m_useCustomEditorBackgroundColour,
                            settings.m_customEditorForegroundColour.GetAsString(wxC2S_HTML_SYNTAX),
                            settings.m_customEditorBackgroundColour.GetAsString(wxC2S_HTML_SYNTAX),
                            settings.m_editorBackgroundColour.GetAsString(wxC2S_HTML_SYNTAX),
                            settings.m_editorBackgroundStyle, settings.m_editorMargin,
                            settings.m_editorCentreCaret, settings.m_editorBackgroundBitmapPath);
}

// The open views take the font and the editor settings again; what was typed stays. Done once the
// dialog has kept the settings, which the views read.
void RefreshOpenEditors()
{
    if (!wxTheApp)
        return;
    // The function runs from the event loop after the present handler has returned. It captures
    // nothing and looks the manager up itself, so it does not depend on the page or the manager
    // still being there by then.
    wxTheApp->CallAfter([] {
        if (tsProjectManager* manager = tsProjectManager::Get())
            manager->UpdateAllViews();
    });
}

} // namespace

qbGlobalAppearanceSettingsPage::qbGlobalAppearanceSettingsPage(wxWindow* parent, qbSettings& settings,
                                                               wxConfigBase* config)
    : qbSettingsPageBase(parent, settings, config)
{
    CreateControls();
    GetSizer()->SetSizeHints(this);
}

void qbGlobalAppearanceSettingsPage::CreateControls()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    const int flags = wxLEFT | wxRIGHT | wxTOP;

    AddHeading(top, _("Restrict window size for comfortable viewing"));
    auto* widthRow = new wxBoxSizer(wxHORIZONTAL);
    wxCheckBox* restrict = AddCheck(this, _("&Restrict edit windows to at most"),
                                    _("Check to restrict the width of edit windows."));
    m_bindings.Check(restrict, m_settings.m_restrictEditorWidth);
    widthRow->Add(restrict, 0, wxALIGN_CENTER_VERTICAL | wxALL, Border);
    auto* width = new wxSpinCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                                 wxSP_ARROW_KEYS, 0, 10000, 800);
    SetHelp(width, _("The maximum width of edit windows in pixels."));
    m_bindings.Number(width, m_settings.m_maxEditorWidth, 800);
    widthRow->Add(width, 0, wxALIGN_CENTER_VERTICAL | wxALL, Border);
    widthRow->Add(new wxStaticText(this, wxID_ANY, _("pixels wide")), 0, wxALIGN_CENTER_VERTICAL | wxALL,
                  Border);
    top->Add(widthRow, 0, flags, Border);

    auto* fillRow = new wxBoxSizer(wxHORIZONTAL);
    fillRow->Add(new wxStaticText(this, wxID_ANY, _("Fill remaining &space with:")), 0,
                 wxALIGN_CENTER_VERTICAL | wxALL, Border);
    const wxString kinds[] = {_("Colour"), _("Bitmap")};
    auto* kind = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 2, kinds);
    SetHelp(kind, _("Choose what fills the space beside a width-limited edit window."));
    // The choice shows translated words while the setting holds these fixed ones, so the stored
    // value does not depend on the language. Position joins the two lists: entry 0 is Colour and
    // entry 1 is Bitmap in both, and a new kind must go into both at the same place.
    // OnRestoreOriginalSettings writes the fixed word too.
    wxArrayString stored;
    stored.Add(wxS("Colour"));
    stored.Add(wxS("Bitmap"));
    m_bindings.Choice(kind, m_settings.m_editorBackgroundStyle, stored, 0);
    fillRow->Add(kind, 0, wxALIGN_CENTER_VERTICAL | wxALL, Border);
    auto* fillColour = new wxColourPickerCtrl(this, wxID_ANY);
    SetHelp(fillColour, _("Click to choose the colour beside a width-limited edit window."));
    m_bindings.Colour(fillColour, m_settings.m_editorBackgroundColour, DefaultBackgroundColour);
    fillRow->Add(fillColour, 1, wxALIGN_CENTER_VERTICAL | wxALL, Border);
    top->Add(fillRow, 0, wxEXPAND | flags, Border);
    auto* restore = new wxButton(this, wxID_ANY, _("&Restore Original Settings"));
    SetHelp(restore, _("Click to restore the original colour and size settings."));
    restore->Bind(wxEVT_BUTTON, &qbGlobalAppearanceSettingsPage::OnRestoreOriginalSettings, this);
    top->Add(restore, 0, flags, Border * 2);

    AddHeading(top, _("Fonts"));
    auto* fontRow = new wxBoxSizer(wxHORIZONTAL);
    fontRow->Add(new wxStaticText(this, wxID_ANY, _("Font for &text documents:")), 0,
                 wxALIGN_CENTER_VERTICAL | wxALL, Border);
    m_fontPicker = new wxFontPickerCtrl(this, wxID_ANY, m_editedFont, wxDefaultPosition, wxDefaultSize,
                                        wxFNTP_FONTDESC_AS_LABEL | wxFNTP_USEFONT_FOR_LABEL);
    SetHelp(m_fontPicker, _("Click to change the font for styled text."));
    fontRow->Add(m_fontPicker, 1, wxALIGN_CENTER_VERTICAL | wxALL, Border);
    // The font chooser is hard to reach from the keyboard: the size, the part most often changed,
    // has a field of its own.
    fontRow->Add(new wxStaticText(this, wxID_ANY, _("Si&ze:")), 0, wxALIGN_CENTER_VERTICAL | wxALL, Border);
    m_fontSize = new wxSpinCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                                wxSP_ARROW_KEYS, MinFontSize, MaxFontSize, 12);
    SetHelp(m_fontSize, _("The point size of the font for text documents."));
    fontRow->Add(m_fontSize, 0, wxALIGN_CENTER_VERTICAL | wxALL, Border);
    top->Add(fontRow, 0, wxEXPAND | flags, Border);
    // The size field must follow the font chosen here, because TakeEditedFont lets the field
    // decide the size. Picking a 14-point font while the field still said 12 would otherwise turn
    // it into a 12-point one at the next reading.
    m_fontPicker->Bind(wxEVT_FONTPICKER_CHANGED, [this](wxFontPickerEvent& event) {
        m_editedFont = event.GetFont();
        m_fontSize->SetValue(m_editedFont.GetPointSize());
    });
    // The chooser shows the size typed, so both say the same.
    const auto sizeTyped = [this](wxCommandEvent& event) {
        TakeEditedFont();
        m_fontPicker->SetSelectedFont(m_editedFont);
        event.Skip();
    };
    // A change by the arrows and one by typing come as different events, and both count. One
    // function can serve them because wxSpinEvent, too, is derived from wxCommandEvent.
    m_fontSize->Bind(wxEVT_SPINCTRL, sizeTyped);
    m_fontSize->Bind(wxEVT_TEXT, sizeTyped);
    // One value is spread over two controls here, so the page gives the binding its own pair of
    // functions: one fills the picker and the size field, the other joins them again.
    m_bindings.Add([this] { ShowEditedFont(); }, [this] { TakeEditedFont(); });

    AddHeading(top, _("Colour"));
    auto* colourBlocks = new wxBoxSizer(wxHORIZONTAL);
    auto* custom = new wxFlexGridSizer(2, 0, 10);
    // Each custom colour has a switch and a value of its own. They are bound separately, so a
    // colour stays stored while its box is clear. Black and white are the defaults handed to the
    // colour bindings.
    const struct
    {
        const char* label;
        const char* help;
        const char* swatchHelp;
        bool* use;
        wxColour* colour;
        wxColour defaultColour;
    } colours[] = {
        {wxTRANSLATE("Custom text editor &foreground colour:"),
         wxTRANSLATE("Check to force a custom text editor foreground colour."),
         wxTRANSLATE("Click to choose a new text editor foreground colour."),
         &m_settings.m_useCustomEditorForegroundColour, &m_settings.m_customEditorForegroundColour, *wxBLACK},
        {wxTRANSLATE("Custom text editor &background colour:"),
         wxTRANSLATE("Check to force a custom text editor background colour."),
         wxTRANSLATE("Click to choose a new text editor background colour."),
         &m_settings.m_useCustomEditorBackgroundColour, &m_settings.m_customEditorBackgroundColour, *wxWHITE},
    };
    for (const auto& item : colours) {
        wxCheckBox* box = AddCheck(this, wxGetTranslation(item.label), wxGetTranslation(item.help));
        m_bindings.Check(box, *item.use);
        auto* picker = new wxColourPickerCtrl(this, wxID_ANY);
        SetHelp(picker, wxGetTranslation(item.swatchHelp));
        m_bindings.Colour(picker, *item.colour, item.defaultColour);
        custom->Add(box, 0, wxALIGN_CENTER_VERTICAL | wxALL, Border);
        custom->Add(picker, 0, wxALIGN_CENTER_VERTICAL | wxALL, Border);
    }
    // The panel colour lives behind accessors of its record.
    wxCheckBox* usePanel =
        AddCheck(this, _("Custom &panel colour:"), _("Check to force a custom main window panel colour."));
    auto* panel = new wxColourPickerCtrl(this, wxID_ANY);
    SetHelp(panel, _("Click to choose a new panel background colour."));
    // The two functions below outlive this method, so they hold a reference to the record inside
    // m_settings and copies of the two control pointers. Capturing those pointers by reference
    // would leave the functions with variables that are gone.
    qbPanelColourSettings& panelColour = m_settings.m_panelColourSettings;
    m_bindings.Add(
        [usePanel, panel, &panelColour] {
            // A colour that was not set is not valid, and the picker then shows the default panel
            // colour.
            usePanel->SetValue(panelColour.GetUsePanelColour());
            panel->SetColour(panelColour.GetColour().IsOk() ? panelColour.GetColour()
                                                            : qbSettings::GetDefaultPanelColour());
        },
        [usePanel, panel, &panelColour] {
            panelColour.SetUsePanelColour(usePanel->GetValue());
            panelColour.SetColour(panel->GetColour());
        });
    custom->Add(usePanel, 0, wxALIGN_CENTER_VERTICAL | wxALL, Border);
    custom->Add(panel, 0, wxALIGN_CENTER_VERTICAL | wxALL, Border);
    colourBlocks->Add(custom, 0, wxRIGHT, 10);

    auto* messages = new wxBoxSizer(wxVERTICAL);
    // The reference is to the set in use and not to a copy. It can be replaced while the page
    // exists, by a switch of profile for instance, which is why TransferDataToWindow has the list
    // box refreshed.
    qbErrorColourSet& messageColours = qbBookErrorSettings::Get().colours;
    wxCheckBox* colourMessages =
        AddCheck(this, _("Colour compile &messages:"), _("Check to add colour to compile messages."));
    m_bindings.Add(
        [colourMessages, &messageColours] { colourMessages->SetValue(messageColours.IsEnabled()); },
        [colourMessages, &messageColours] { messageColours.SetEnabled(colourMessages->GetValue()); });
    messages->Add(colourMessages, 0, wxALL, Border);
    m_messageColours = new qbErrorColourHtmlListBox(this, wxID_ANY, wxDefaultPosition, wxSize(200, 90));
    SetHelp(m_messageColours, _("Double-click or right-click to change the colour of a message level."));
    m_messageColours->SetColourSet(&messageColours);
    messages->Add(m_messageColours, 1, wxEXPAND | wxALL, Border);
    colourBlocks->Add(messages, 1, wxEXPAND);
    top->Add(colourBlocks, 0, wxEXPAND | flags, Border);

    AddHeading(top, _("Other"));
    auto* marginRow = new wxBoxSizer(wxHORIZONTAL);
    marginRow->Add(new wxStaticText(this, wxID_ANY, _("Editor &margin:")), 0, wxALIGN_CENTER_VERTICAL | wxALL,
                   Border);
    auto* margin = new wxSpinCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                                  wxSP_ARROW_KEYS, 0, 100, 10);
    SetHelp(margin, _("The editor margin in pixels."));
    m_bindings.Number(margin, m_settings.m_editorMargin, 10);
    marginRow->Add(margin, 0, wxALIGN_CENTER_VERTICAL | wxALL, Border);
    marginRow->Add(new wxStaticText(this, wxID_ANY, _("pixels")), 0, wxALIGN_CENTER_VERTICAL | wxALL, Border);
    wxCheckBox* centre =
        AddCheck(this, _("&Keep edit line centred"), _("Check to keep the edit line centred."));
    m_bindings.Check(centre, m_settings.m_editorCentreCaret);
    marginRow->Add(centre, 0, wxALIGN_CENTER_VERTICAL | wxALL, Border);
    top->Add(marginRow, 0, flags | wxBOTTOM, Border);
}

// A stored size outside 4 to 96 does not fit the size field; 120, for instance, becomes 12. The
// correction is made in m_editedFont before either control is set, so the picker and the field
// show the same size.
void qbGlobalAppearanceSettingsPage::ShowEditedFont()
{
    if (m_editedFont.GetPointSize() < MinFontSize || m_editedFont.GetPointSize() > MaxFontSize)
        m_editedFont.SetPointSize(12);
    m_fontPicker->SetSelectedFont(m_editedFont);
    m_fontSize->SetValue(m_editedFont.GetPointSize());
}

// The picker gives the face, weight and style, the field gives the size, and the field wins where
// the two differ. A picker without a valid font leaves m_editedFont as it was, apart from the
// size.
void qbGlobalAppearanceSettingsPage::TakeEditedFont()
{
    const wxFont picked = m_fontPicker->GetSelectedFont();
    if (picked.IsOk())
        m_editedFont = picked;
    m_editedFont.SetPointSize(m_fontSize->GetValue());
}

// Gives the fallback in each case where no usable font can be read: no config, no entry or an
// empty one, or text that does not turn into a valid font. The fallback is returned unchecked, so
// the caller must pass one it can use.
wxFont qbGlobalAppearanceSettingsPage::ReadTextDocumentFont(wxConfigBase* config, const wxFont& fallback)
{
    wxString text;
    if (!config || !config->Read(TextDocumentFontKey, &text) || text.empty())
        return fallback;
    const wxFont font = FontFromString(text);
    return font.IsOk() ? font : fallback;
}

// The font must be in m_editedFont before the base class runs the bindings, since ShowEditedFont
// takes it from there. The font held so far serves as the fallback, so an unreadable entry leaves
// it unchanged.
bool qbGlobalAppearanceSettingsPage::TransferDataToWindow()
{
    m_editedFont = ReadTextDocumentFont(m_config, m_editedFont);
    // From here on the values now in force are noted, for TransferDataFromWindow to compare with
    // what the user chose.
    m_appliedFont = m_editedFont;
    m_appliedAppearance = EditorAppearanceOf(m_settings);
    m_appliedUsePanelColour = m_settings.m_panelColourSettings.GetUsePanelColour();
    m_appliedPanelColour = m_settings.m_panelColourSettings.GetColour();
    // The list shows the colours in use, which a switch of profile may have replaced since the
    // page was last filled.
    m_messageColours->RefreshList();
    return qbSettingsPageBase::TransferDataToWindow();
}

// Works by comparison: once the base class has put the edits into m_settings and m_editedFont,
// they are held against the values noted when the page was filled. A changed font or editor
// appearance refreshes the open editors; a changed panel colour brings a message that a restart is
// needed.
bool qbGlobalAppearanceSettingsPage::TransferDataFromWindow()
{
    qbSettingsPageBase::TransferDataFromWindow();
    if (m_config)
        m_config->Write(TextDocumentFontKey, FontToString(m_editedFont));
    // The fonts are compared in the text form in which they are stored, so a difference that the
    // store would not keep does not count.
    const bool fontChanged = FontToString(m_editedFont) != FontToString(m_appliedFont);
    if (fontChanged || EditorAppearanceOf(m_settings) != m_appliedAppearance)
        RefreshOpenEditors();
    // The noted values move on to what has just been taken. Keeping the edits with the dialog open
    // and then pressing OK would otherwise refresh the editors, and show the restart message, a
    // second time for the same change.
    m_appliedFont = m_editedFont;
    m_appliedAppearance = EditorAppearanceOf(m_settings);
    const qbPanelColourSettings& panel = m_settings.m_panelColourSettings;
    if (panel.GetUsePanelColour() != m_appliedUsePanelColour || panel.GetColour() != m_appliedPanelColour)
        wxMessageBox(_("The application will need to be restarted to reflect the new panel colour choice."),
                     _("Quobe"), wxOK | wxICON_INFORMATION, wxGetTopLevelParent(this));
    m_appliedUsePanelColour = panel.GetUsePanelColour();
    m_appliedPanelColour = panel.GetColour();
    return true;
}

// The page is read first, since the last call fills the controls anew from the settings, and an
// unread change to the margin or the font would be lost. Then four values are put back: a limit
// that is switched on, its 800 pixels, the grey and the plain colour fill. The font, the custom
// colours and the margin keep what the user chose.
void qbGlobalAppearanceSettingsPage::OnRestoreOriginalSettings(wxCommandEvent&)
{
    TransferDataFromWindow();
    m_settings.m_restrictEditorWidth = true;
    m_settings.m_maxEditorWidth = 800;
    m_settings.m_editorBackgroundColour = DefaultBackgroundColour;
    m_settings.m_editorBackgroundStyle = wxS("Colour");
    TransferDataToWindow();
}

qbMP3SettingsPage::qbMP3SettingsPage(wxWindow* parent, qbSettings& settings, wxConfigBase* config)
    : qbSettingsPageBase(parent, settings, config)
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    AddHeading(top, _("MP3 preferences"));
    auto* notice = new wxStaticText(
        this, wxID_ANY,
        _("Configure MP3 creation settings here, for converting WAV files into MP3 files using the LAME "
          "converter.\n\nPlease note that MP3 encoding is patented and you should be aware of licensing "
          "issues before using LAME."));
    notice->Wrap(ConvertDialogToPixels(wxSize(267, -1)).x);
    top->Add(notice, 0, wxLEFT | wxRIGHT | wxTOP, Border);
    wxTTSMP3SettingsPanel::SetShowToolTips(m_settings.m_showToolTips);
    m_panel = new wxTTSMP3SettingsPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                        wxTAB_TRAVERSAL | wxNO_BORDER);
    top->Add(m_panel, 0, wxEXPAND | wxALL, Border);
    GetSizer()->SetSizeHints(this);
}

// The panel works on a wxMP3EncoderSettings of its own, so the three values are copied into one,
// corrected where needed and handed over before the panel fills its controls. A correction stays
// in this copy; m_settings changes when the page is read.
bool qbMP3SettingsPage::TransferDataToWindow()
{
    wxMP3EncoderSettings shown;
    shown.m_useMP3 = m_settings.m_useMP3Encoding;
    shown.m_lamePath = m_settings.m_lamePath;
    shown.m_bitRate = m_settings.m_mp3BitRate;
    // A rate the encoder does not offer shows as the usual one.
    auto* rates = wxDynamicCast(m_panel->FindWindow(wxTTSMP3SettingsPanel::ID_BIT_RATE), wxChoice);
    // The rate is looked up as text, the way the choice lists it: a stored 100, if it has no
    // entry, gives wxNOT_FOUND and shows as 128. If the choice itself is not found in the panel,
    // the rate goes on unchecked.
    if (rates && rates->FindString(wxString::Format(wxS("%d"), shown.m_bitRate)) == wxNOT_FOUND)
        shown.m_bitRate = 128;
    m_panel->SetSettings(shown);
    m_panel->TransferDataToWindow();
    return qbSettingsPageBase::TransferDataToWindow();
}

bool qbMP3SettingsPage::TransferDataFromWindow()
{
    m_panel->TransferDataFromWindow();
    const wxMP3EncoderSettings& chosen = m_panel->GetSettings();
    m_settings.m_useMP3Encoding = chosen.m_useMP3;
    m_settings.m_lamePath = chosen.m_lamePath;
    // A rate that is not above zero is not taken over, so the stored one stays.
    if (chosen.m_bitRate > 0)
        m_settings.m_mp3BitRate = chosen.m_bitRate;
    return qbSettingsPageBase::TransferDataFromWindow();
}

qbSpeechSettingsPage::qbSpeechSettingsPage(wxWindow* parent, qbSettings& settings, wxConfigBase* config)
    : qbSettingsPageBase(parent, settings, config)
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    AddHeading(top, _("Speech preferences"));
    wxTTSSpeechSettingsPanel::SetShowToolTips(m_settings.m_showToolTips);
    m_panel = new wxTTSSpeechSettingsPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                           wxTAB_TRAVERSAL | wxNO_BORDER);
    top->Add(m_panel, 1, wxEXPAND | wxALL, Border);
    GetSizer()->SetSizeHints(this);
}

bool qbSpeechSettingsPage::TransferDataToWindow()
{
    // A stored percentage out of range is damage: the default is shown, and written back on OK.
    wxTTSSpeechSettings shown = m_settings.m_speechSettings;
    // One check serves three numbers: a speed of 150 becomes 50, while 0 and 100 themselves are
    // valid. It works on the copy, so the damaged value stays in m_settings until the page is read
    // back.
    for (int* percent : {&shown.m_speed, &shown.m_volume, &shown.m_pitch})
        if (*percent < 0 || *percent > 100)
            *percent = 50;
    m_panel->SetSettings(shown);
    m_panel->UpdateEngineList();
    m_panel->TransferDataToWindow();
    return qbSettingsPageBase::TransferDataToWindow();
}

bool qbSpeechSettingsPage::TransferDataFromWindow()
{
    // Without a speech engine the panel still hands back the numbers and the test text it edits.
    m_panel->TransferDataFromWindow();
    m_settings.m_speechSettings = m_panel->GetSettings();
    // The pronunciations are saved through the application object, apart from m_speechSettings.
    // Without such an object the step is left out.
    if (qbQuobeApp* app = qbGetQuobeApp())
        app->SavePronunciations();
    return qbSettingsPageBase::TransferDataFromWindow();
}

// Returns an empty string when nothing is wrong, else the sentence to show. An empty field is no
// problem either: ProbeVersion, for one, then falls back on a standard program. A folder is judged
// by its whole text; a command line is cut down to its program, which is tested as a file if it
// has a slash and looked for on the search path if not. Callers test the result with empty(), so
// each failure needs a text.
wxString qbHelperCommandsPage::ProgramProblem(const wxString& text, bool folder)
{
    wxString program = qbSettings::ExpandAppDir(text);
    program.Trim(true).Trim(false);
    // A program in a Java archive runs only when the archive is there.
    const wxArrayString words = wxCmdLineParser::ConvertStringToArgs(program, wxCMD_LINE_SPLIT_UNIX);
    // "java -jar /opt/tool.jar" gives three words with -jar at index 1, so word 2 is the archive
    // tested. The name is compared without its folder, so /usr/bin/java counts too. With -jar as
    // the last word there is no archive to test, and the method goes on to check java itself, as
    // it does when the archive exists.
    if (!folder && !words.empty() && wxFileName(words[0]).GetFullName() == wxS("java")) {
        const int jar = words.Index(wxS("-jar"));
        if (jar != wxNOT_FOUND && static_cast<size_t>(jar) + 1 < words.size() &&
            !wxFileName::FileExists(words[jar + 1]))
            return _("This Java program does not exist.");
    }
    if (program.empty())
        return wxString();
    if (folder)
        return wxFileName::DirExists(program) ? wxString() : _("This folder does not exist.");
    // A command line: its program is the first word, or the quoted text at its start.
    if (program.StartsWith("\"")) {
        program = program.Mid(1).BeforeFirst('"');
    } else {
        // Cut at the first space: "convert -quality 90" gives convert. A path with a space in it
        // is therefore taken whole only when it is quoted.
        program = program.BeforeFirst(' ');
    }
    // A slash means a path, tested as it stands; a bare name is left to the search path, as a
    // shell would do.
    if (program.Contains("/")) {
        if (!wxFileName::FileExists(program))
            return _("This program does not exist.");
        if (!wxFileName::IsFileExecutable(program))
            return _("This program cannot be run.");
        return wxString();
    }
    return FindProgramInPath(program).empty() ? _("This program is not on the search path.") : wxString();
}

// The file type commands are edited in m_commands, a copy made here. The program goes on with its
// own set until TransferDataFromWindow copies the edits back, so Cancel has nothing to undo for
// them. Without a command manager in the program the copy stays as it was constructed and is not
// taken back later.
qbHelperCommandsPage::qbHelperCommandsPage(wxWindow* parent, qbSettings& settings, wxConfigBase* config)
    : qbSettingsPageBase(parent, settings, config), m_applicationCommands(wxEditorCommandManager::Get()),
      m_commands(std::make_unique<qbEditorCommandManager>())
{
    if (m_applicationCommands)
        m_commands->Copy(*m_applicationCommands);
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    AddHeading(top, _("Viewer applications"));
    wxCommandEditorPanel::SetShowToolTips(m_settings.m_showToolTips);
    wxCommandEditorDialog::SetShowToolTips(m_settings.m_showToolTips);
    wxCommandEditorDialog::SetHelpId(1072);
    m_commandEditor = new wxCommandEditorPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                               wxTAB_TRAVERSAL | wxNO_BORDER);
    m_commandEditor->SetCommandManager(m_commands.get());
    m_commandEditor->PopulateFileTypes(-1);
    top->Add(m_commandEditor, 0, wxEXPAND | wxLEFT | wxRIGHT, Border);

    AddHeading(top, _("Conversion and checking applications"));
    auto* grid = new wxFlexGridSizer(2, 3, 5);
    grid->AddGrowableCol(1);

    grid->Add(new wxStaticText(this, wxID_ANY, _("Kindle file &generation method:")), 0,
              wxALIGN_CENTER_VERTICAL);
    // The order is fixed: HelpInstallKindlegen selects entry 1 and means Calibre by it. Entries
    // moved about here would make that button choose another method.
    const wxString methods[] = {_("Kindlegen"), _("Calibre"), _("None (Kindle-optimized Epub only)")};
    auto* kindle = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 3, methods);
    SetHelp(kindle, _("The method for creating a Kindle file."));
    m_bindings.Selection(kindle, m_settings.m_kindleGenerationMode, 0);
    grid->Add(kindle, 0);

    enum Browse
    {
        NoBrowse,
        BrowseFile,
        BrowseFolder
    };
    // Each row describes one field. Where program is false, as for the web search and the custom
    // SVG command, the field gets no status line. folder makes ProgramProblem test for a folder,
    // and ProbeVersion add the program's name to it. info describes the program usually expected;
    // with an empty version argument, as for kindlegen, ProbeVersion asks nothing.
    const struct
    {
        const char* label;
        const char* help;
        wxString* setting;
        bool program;
        bool folder;
        Browse browse;
        qbHelperProgram info;
    } fields[] = {
        {wxTRANSLATE("&Kindlegen location:"), wxTRANSLATE("Specify the location of the kindlegen compiler."),
         &m_settings.m_mobiGenCommand, true, false, BrowseFile, {"kindlegen", "", ""}},
        {wxTRANSLATE("Calibre &folder:"), wxTRANSLATE("Specify the optional folder for Calibre."),
         &m_settings.m_calibreDir, true, true, BrowseFolder, {"ebook-convert", "calibre", "--version"}},
        {wxTRANSLATE("&Epub checker command:"), wxTRANSLATE("The command that checks Epub files."),
         &m_settings.m_epubCheckCommand, true, false, NoBrowse,
         {"/usr/share/java/epubcheck.jar", "epubcheck", "--version"}},
        {wxTRANSLATE("&HTML Help Compiler:"), wxTRANSLATE("Shows the location of the MS HTML Help compiler."),
         &m_settings.m_htmlHelpAppCommand, true, false, BrowseFile, {"chmcmd", "fp-utils", ""}},
        {wxTRANSLATE("We&b search command:"),
         wxTRANSLATE(
             "The URL used by the Web Search command on the Tools menu. The URL must contain a $TEXT$ "
             "keyword which will be replaced by the selected text."),
         &m_settings.m_webSearchCommand, false, false, NoBrowse, {"", "", ""}},
        {wxTRANSLATE("&WMF To SVG Converter:"),
         wxTRANSLATE("Shows the location of the WMF to SVG converter."), &m_settings.m_wmf2svgCommand, true,
         false, NoBrowse, {"wmf2svg", "libwmf-bin", "--version"}},
        {wxTRANSLATE("&ImageMagick location:"),
         wxTRANSLATE("The full path of the ImageMagick executable, without options."),
         &m_settings.m_imageMagickCommand, true, false, BrowseFile, {"convert", "imagemagick", "-version"}},
        {wxTRANSLATE("In&kscape location:"),
         wxTRANSLATE("The full path of the Inkscape executable, without options."),
         &m_settings.m_inkscapeCommand, true, false, BrowseFile, {"inkscape", "inkscape", "--version"}},
        {wxTRANSLATE("C&ustom SVG conversion command:"),
         wxTRANSLATE(
             "A custom command, including options and the variables %INPUTFILENAME%, %OUTPUTFILENAME%, "
             "%WIDTH%, %HEIGHT% and %CUSTOMOPTIONS%."),
         &m_settings.m_customSVGConversionCommand, false, false, NoBrowse, {"", "", ""}},
    };
    // Fills the two-column grid cell by cell: label and field, then for a program an empty cell
    // and the status line below its field. Each pass has to add an even number of cells, or the
    // rows after it would shift by one column.
    for (const auto& item : fields) {
        grid->Add(new wxStaticText(this, wxID_ANY, wxGetTranslation(item.label)), 0, wxALIGN_CENTER_VERTICAL);
        auto* fieldRow = new wxBoxSizer(wxHORIZONTAL);
        // A field with a Browse button leaves it room within the same width.
        auto* text = new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition,
                                    wxSize(item.browse == NoBrowse ? 320 : 240, -1));
        SetHelp(text, wxGetTranslation(item.help));
        m_bindings.Text(text, *item.setting);
        fieldRow->Add(text, 1, wxALIGN_CENTER_VERTICAL);
        grid->Add(fieldRow, 1, wxEXPAND);
        if (!item.program)
            continue;
        grid->AddSpacer(0);
        auto* statusRow = new wxBoxSizer(wxHORIZONTAL);
        // Made right after its field: what the program lacks, in red, then where it was found.
        auto* status = new wxStaticText(this, wxID_ANY, wxString());
        status->SetForegroundColour(wxColour(192, 0, 0));
        statusRow->Add(status, 0, wxRIGHT, Border);
        // Cut short rather than widen the page; the whole text is in its tip.
        auto* found = new wxStaticText(this, wxID_ANY, wxString(), wxDefaultPosition, wxSize(100, -1),
                                       wxST_ELLIPSIZE_END | wxST_NO_AUTORESIZE);
        found->SetForegroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT));
        statusRow->Add(found, 1);
        grid->Add(statusRow, 0, wxEXPAND);
        if (item.browse != NoBrowse) {
            auto* browse = new wxButton(this, wxID_ANY, _("Browse..."), wxDefaultPosition, wxDefaultSize,
                                        wxBU_EXACTFIT);
            SetHelp(browse, item.browse == BrowseFolder ? _("Click to browse for the Calibre location.")
                                                        : _("Click to choose the location of this tool."));
            fieldRow->Add(browse, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, Border);
            const bool chooseFolder = item.browse == BrowseFolder;
            // SetValue sends a text event, so a choice made here brings the status line up to date
            // through the same handler as typing does.
            browse->Bind(wxEVT_BUTTON, [this, text, chooseFolder](wxCommandEvent&) {
                if (chooseFolder) {
                    wxDirDialog dialog(this, _("Choose a folder"), text->GetValue());
                    if (dialog.ShowModal() == wxID_OK)
                        text->SetValue(dialog.GetPath());
                } else {
                    wxFileDialog dialog(this, _("Choose a program"), wxPathOnly(ProgramOfCommand(text->GetValue())),
                                        wxString(), _("All Files") + wxS(" (*)|*"), wxFD_OPEN | wxFD_FILE_MUST_EXIST);
                    if (dialog.ShowModal() == wxID_OK)
                        text->SetValue(dialog.GetPath());
                }
            });
        }
        // Copied out of the table, which is local to the constructor, because the functions below
        // run long after it has ended.
        const bool folder = item.folder;
        const qbHelperProgram info = item.info;
        // Puts the problem in red and, beside it, either a description of the program found or a
        // hint on its package. The text is written without a version each time, so typing removes
        // one shown before. With probe set the version is asked for as well, and ProbeVersion adds
        // it when an answer comes.
        const auto describe = [this, text, status, found, folder, info](bool probe) {
            const wxString problem = ProgramProblem(text->GetValue(), folder);
            status->SetLabel(problem);
            found->SetLabel(problem.empty() ? DescribeHelperProgram(text->GetValue(), folder, info)
                                            : HelperProgramPackageHint(info));
            found->SetToolTip(found->GetLabel());
            if (probe)
                ProbeVersion(text, found, folder, info);
        };
        // Shown as the field is filled and as the user types; the version is asked for when the
        // field is filled and when the user leaves it, not at every key.
        m_bindings.Add([describe] { describe(true); }, [] {});
        text->Bind(wxEVT_TEXT, [describe](wxCommandEvent& event) {
            describe(false);
            event.Skip();
        });
        // The focus event has to be skipped, since the text control needs it for its own handling.
        text->Bind(wxEVT_KILL_FOCUS, [describe](wxFocusEvent& event) {
            describe(true);
            event.Skip();
        });
    }

    auto* installRow = new wxBoxSizer(wxHORIZONTAL);
    auto* kindlegenHelp = new wxButton(this, wxID_ANY, _("Help Me Install Kindlegen"));
    SetHelp(kindlegenHelp, _("Shows a dialog to help with installing Kindlegen."));
    kindlegenHelp->Bind(wxEVT_BUTTON, [this, kindle](wxCommandEvent&) { HelpInstallKindlegen(kindle); });
    installRow->Add(kindlegenHelp, 0, wxRIGHT, Border);
    auto* previewerHelp = new wxButton(this, wxID_ANY, _("Help Me Install Kindle Previewer"));
    SetHelp(previewerHelp, _("Helps install Kindle Previewer, an important tool for checking your Kindle books."));
    previewerHelp->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { HelpInstallBookViewer(); });
    installRow->Add(previewerHelp, 0, wxRIGHT, Border);
    grid->AddSpacer(0);
    grid->Add(installRow, 0);
    auto* linksRow = new wxBoxSizer(wxHORIZONTAL);
    auto* getCalibre = new wxHyperlinkCtrl(this, wxID_ANY, _("Get Calibre"), wxS("https://calibre-ebook.com/download_linux"));
    SetHelp(getCalibre, _("Opens the web site of Calibre in your browser."));
    linksRow->Add(getCalibre, 0, wxRIGHT, Border * 2);
    auto* getEpubCheck = new wxHyperlinkCtrl(this, wxID_ANY, _("Get Epub Checker"),
                                             wxS("https://github.com/w3c/epubcheck/releases"));
    SetHelp(getEpubCheck, _("Opens the page of the Epub checker in your browser."));
    linksRow->Add(getEpubCheck, 0);
    grid->AddSpacer(0);
    grid->Add(linksRow, 0, wxALIGN_RIGHT);

    grid->Add(new wxStaticText(this, wxID_ANY, _("&SVG to PNG conversion method:")), 0,
              wxALIGN_CENTER_VERTICAL);
    const wxString svgMethods[] = {_("ImageMagick"), _("Inkscape"), _("Custom")};
    auto* svg = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 3, svgMethods);
    SetHelp(svg, _("The SVG to PNG conversion method."));
    wxArrayString svgStored;
    for (const char* name : {"ImageMagick", "Inkscape", "Custom"})
        svgStored.Add(name);
    m_bindings.Choice(svg, m_settings.m_svgConversionMethod, svgStored, 0);
    grid->Add(svg, 0);
    top->Add(grid, 0, wxEXPAND | wxALL, Border * 2);
    GetSizer()->SetSizeHints(this);
}

// The answer function given to a probe holds pointers to the page and two of its controls. An
// answer arriving after this point would use destroyed objects, so each probe still listed is
// cancelled.
qbHelperCommandsPage::~qbHelperCommandsPage()
{
    // A program still answering ends on its own; nothing is told.
    for (qbHelperProgramProbe* probe : m_probes)
        probe->Cancel();
}

// There are two outcomes, by whether ebook-convert is on the search path. If it is missing, the
// message explains the installation and the method stays as it is. If it is there, Yes selects
// entry 1, Calibre, in the choice; the setting itself follows when the page is read, so Cancel
// still drops it.
void qbHelperCommandsPage::HelpInstallKindlegen(wxChoice* method)
{
    wxWindow* top = wxGetTopLevelParent(this);
    const wxString converter = FindProgramInPath(wxS("ebook-convert"));
    wxString message = _("Kindlegen is not made for this system, and Debian has no package of it. Quobe can "
                         "make Kindle files with Calibre instead.");
    if (converter.empty()) {
        message << wxS("\n\n")
                << _("Install the Debian package calibre (for example with \"sudo apt install calibre\"), then "
                     "choose Calibre as the Kindle file generation method.");
        wxMessageBoxEx(message, _("Kindle File Creation"), wxOK | wxICON_INFORMATION, top);
        return;
    }
    message << wxS("\n\n")
            << wxString::Format(_("Calibre was found on this computer (%s). Make Kindle files with it?"),
                                converter);
    if (wxMessageBoxEx(message, _("Kindle File Creation"), wxYES_NO | wxICON_QUESTION, top) == wxYES)
        method->SetSelection(1);
}

// Nothing is remembered between presses: the search path is looked through each time, so the
// button finds a viewer installed in the meantime. An accepted viewer goes into the page's working
// copy of the commands.
void qbHelperCommandsPage::HelpInstallBookViewer()
{
    wxWindow* top = wxGetTopLevelParent(this);
    const wxString viewer = FindProgramInPath(wxS("ebook-viewer"));
    if (viewer.empty()) {
        wxMessageBoxEx(_("Kindle Previewer is not made for this system. Calibre's book viewer can show Kindle and "
                         "Epub books: install the Debian package calibre (for example with \"sudo apt install "
                         "calibre\"), then press this button again."),
                       _("Kindle Previewer"), wxOK | wxICON_INFORMATION, top);
        return;
    }
    if (wxMessageBoxEx(wxString::Format(_("Kindle Previewer is not made for this system, but Calibre's book viewer "
                                          "was found (%s). Add it as a viewer of Kindle and Epub books?"),
                                        viewer),
                       _("Kindle Previewer"), wxYES_NO | wxICON_QUESTION, top) != wxYES)
        return;
    AddBookViewer(viewer);
}

// Returns the number of file types handled, 0 to 2. A type that m_commands does not know is passed
// over and not created. Accepting twice does not add a second entry: a viewer with this title is
// found and switched on again, with the command it already has.
int qbHelperCommandsPage::AddBookViewer(const wxString& viewer)
{
    const wxString title = _("Calibre viewer");
    int changed = 0;
    for (const char* extension : {"mobi", "epub"}) {
        wxEditorCommands* type = m_commands->FindFileType(extension, wxEDITOR_FIND_BY_EXTENSION);
        if (!type)
            continue;
        if (wxEditorCommand* existing = type->FindViewer(title)) {
            existing->SetEnabled(true);
        } else {
            // The path is quoted so that a space in a folder name does not split the command:
            // "/opt/My Books/ebook-viewer" stays one word.
            type->AddViewer(wxEditorCommand(title, wxS("\"") + viewer + wxS("\""), true,
                                            wxEDITOR_COMMAND_TYPE_PROGRAM));
        }
        ++changed;
    }
    // The types were changed without the panel taking part, so it has to list them anew.
    m_commandEditor->PopulateFileTypes(-1);
    return changed;
}

// Runs the program to ask for its version and adds the answer to found when it comes. The command
// depends on the field: an empty one means the standard program, a folder such as /opt/calibre
// gives "/opt/calibre/ebook-convert", quoted against spaces, and any other text is used as it is
// after expansion. A program without a version argument, or with a problem, is not started.
void qbHelperCommandsPage::ProbeVersion(wxTextCtrl* text, wxStaticText* found, bool folder,
                                        const qbHelperProgram& info)
{
    if (!*info.versionArgument || !ProgramProblem(text->GetValue(), folder).empty())
        return;
    wxString command = qbSettings::ExpandAppDir(text->GetValue());
    command.Trim(true).Trim(false);
    if (command.empty()) {
        command = info.standardProgram;
        // A program kept in a Java archive runs through Java.
        if (command.EndsWith(wxS(".jar")))
            command = DefaultEpubCheckCommand();
    } else if (folder) {
        command = wxS("\"") + wxFileName(command, info.standardProgram).GetFullPath() + wxS("\"");
    }
    // Kept as typed, before expansion and trimming, since the answer function compares it with the
    // raw text of the field.
    const wxString asked = text->GetValue();
    auto* started = qbHelperProgramProbe::Start(
        command, info.versionArgument,
        [this, text, found, asked, folder, info](qbHelperProgramProbe* probe, const wxString& version) {
            // The probe is taken off the list first, whether or not its answer is used, so the
            // destructor does not cancel one that has finished.
            m_probes.erase(std::remove(m_probes.begin(), m_probes.end(), probe), m_probes.end());
            // The answer is for what the field held when it was asked.
            if (!version.empty() && text->GetValue() == asked)
            {
                // The label is built anew and not added to, so two answers for the same text do
                // not leave two versions in it.
                found->SetLabel(DescribeHelperProgram(asked, folder, info) + wxS(" (") + version + wxS(")"));
                found->SetToolTip(found->GetLabel());
            }
        });
    if (started)
        m_probes.push_back(started);
}


// Fills the fields, which also asks for the versions through their bindings, then lists the file
// types from m_commands. That copy is not taken again here, so edits already made in it survive a
// refill.
bool qbHelperCommandsPage::TransferDataToWindow()
{
    qbSettingsPageBase::TransferDataToWindow();
    m_commandEditor->PopulateFileTypes(-1);
    return true;
}

// The commands go back to the program only if something differs, which saves a needless copy and a
// write of their file.
bool qbHelperCommandsPage::TransferDataFromWindow()
{
    qbSettingsPageBase::TransferDataFromWindow();
    if (!m_applicationCommands || m_applicationCommands == m_commands.get())
        return true;
    const auto& edited = m_commands->GetFileTypes();
    const auto& current = m_applicationCommands->GetFileTypes();
    // Compares what the entries point to and not the pointers themselves. With both ends given,
    // std::equal also notices a different number of types, and a changed order counts as a
    // difference too.
    const bool same = std::equal(edited.begin(), edited.end(), current.begin(), current.end(),
                                 [](const auto& a, const auto& b) { return *a == *b; });
    if (!same) {
        // Copied into the existing manager, not put in its place, so the program goes on with the
        // same object. The edits are in force even if the save below fails; the user then gets a
        // warning and the dialog can still close.
        m_applicationCommands->Copy(*m_commands);
        // Kept at once, so that a program that ends abnormally does not lose the edits.
        if (!SaveEditorCommands(*m_applicationCommands, qbGetUserDataFolder()))
            wxLogWarning(_("Sorry, the file type commands could not be saved."));
    }
    return true;
}
