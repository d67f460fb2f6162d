#include "app/settings/qbSettingsPages.h"

#include "app/settings/qbSettings.h"
#include "framework/tsProject.h"
#include "framework/tsProjectManager.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/dirdlg.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

qbSettingsPageBase::qbSettingsPageBase(wxWindow* parent, qbSettings& settings, wxConfigBase* config)
    : wxScrolledWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER,
                       wxS("panel")),
      m_settings(settings), m_config(config)
{
    SetScrollRate(0, 10);
}

bool qbSettingsPageBase::TransferDataToWindow()
{
    m_bindings.ToWindow();
    return true;
}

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

    auto* reportingRow = new wxBoxSizer(wxHORIZONTAL);
    reportingRow->Add(new wxStaticText(this, wxID_ANY, _("&Reporting:")), 0, wxALIGN_CENTER_VERTICAL | wxALL,
                      Border);
    const wxString levels[] = {_("Low"), _("Medium"), _("High")};
    auto* reporting = new wxComboBox(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 3, levels,
                                     wxCB_READONLY);
    SetHelp(reporting, _("Sets the amount of output when converting."));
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
    auto* boxes = new wxGridSizer(2, 0, 10);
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
            {wxTRANSLATE("Create &backup file when project is opened"),
             wxTRANSLATE("Create a backup before the project is edited."), &m_settings.m_autoBackup, nullptr,
             true},
        });
    top->Add(boxes, 0, wxEXPAND | flags, Border);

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
    for (wxCheckBox* box : {onSave, onAutoSave}) {
        box->Bind(wxEVT_UPDATE_UI, &qbScrapbookSettingsPage::OnUpdateTempFolderOptions, this);
        syncRow->Add(box, 0, wxALIGN_CENTER_VERTICAL | wxALL, Border);
    }
    top->Add(syncRow, 0, wxLEFT | wxRIGHT, Border * 5);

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
        auto* spin = new wxSpinCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxSize(120, -1),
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

bool qbScrapbookSettingsPage::TransferDataToWindow()
{
    tsProjectManager* manager = tsProjectManager::Get();
    tsProject* project = manager ? manager->GetCurrentProject() : nullptr;
    m_projectFilename->ChangeValue(project ? project->GetFilename() : wxString());
    m_projectFilename->Enable(project != nullptr);
    return qbSettingsPageBase::TransferDataToWindow();
}

void qbScrapbookSettingsPage::OnUpdateTempFolderOptions(wxUpdateUIEvent& event)
{
    event.Enable(m_editInTempFolder->GetValue());
}
