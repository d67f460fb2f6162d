/*
 * Lets the user edit a project's build configurations: a list chooses one, a property editor shows
 * its options, and a search field finds options by name. SetConfigurations hands over the project
 * and its configurations, which the panel works on in place, so both must outlive their use here.
 * A choice in the list goes through SelectConfiguration to ShowConfiguration, which attaches the
 * configuration to the editor and the search helper. Code that removes or overwrites
 * configurations first detaches the shown one, then brings list and selection back in step,
 * because a list row number is also the configuration's index.
 */
#include "tools/qbConfigurationPanel.h"

#include "foundation/wxStringMatch.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbExportFormats.h"
#include "project/qbModule.h"
#include "project/qbProject.h"
#include "tools/qbProjectPropertiesDialog.h"
#include "richtextutils/wxPropertyEditorCtrl.h"
#include "ui/wxMessageDialogEx.h"
#include "ui/wxMultipleChoiceDialog.h"
#include "ui/wxStdDialogButtonSizerEx.h"

#include <wx/artprov.h>
#include <wx/bmpbuttn.h>
#include <wx/combobox.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/srchctrl.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valgen.h>

wxIMPLEMENT_DYNAMIC_CLASS(qbConfigurationPanel, wxPanel);
wxIMPLEMENT_DYNAMIC_CLASS(qbNewConfigurationDialog, wxDialog);

namespace {

// Shared by every panel in the program. It is the folder in which the import and export file
// dialogs open.
wxString g_templatesFolder;

// wxTRANSLATE just marks the text for the catalogues. The translation is looked up where the text
// is used, since no locale need be set when this constant is initialised.
const char* const kConfigsWildcard = wxTRANSLATE("Quobe Configurations (*.configs)|*.configs");

// Three horizontal dialog units turned into pixels, so that the gaps grow with the window's font.
// The -1 leaves the vertical measure unspecified.
int Border(wxWindow* window)
{
    return window->ConvertDialogToPixels(wxSize(3, -1)).x;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Search helper

void qbConfigurationPanelSearchHelper::FindMatches(wxWindow* target, const wxString& text)
{
    // The target arrives as a plain window, and the cast gives null for any other class. In that
    // case, or when no configuration is shown, the present matches are left alone.
    auto* panel = wxDynamicCast(target, qbConfigurationPanel);
    if (!panel || !panel->GetCurrentConfiguration())
        return;
    SetMatches(panel->FindMatchingOptions(text), true);
}

void qbConfigurationPanelSearchHelper::ShowMatch(wxWindow* target, const wxString& item)
{
    auto* panel = wxDynamicCast(target, qbConfigurationPanel);
    // The false asks for no change of focus, so that the user can go on typing in the search field
    // while the matching rows are chosen.
    if (panel && panel->GetCurrentConfiguration())
        panel->SelectOption(item, false);
}

// ---------------------------------------------------------------------------------------------
// New-configuration dialog

qbNewConfigurationDialog::qbNewConfigurationDialog(const qbNewConfigurationData& data, wxWindow* parent,
                                                   wxWindowID id, const wxString& caption, const wxPoint& pos,
                                                   const wxSize& size, long style)
{
    // The base class is default-constructed and the window made in Create, which can report
    // failure through its result where a constructor cannot.
    Create(data, parent, id, caption, pos, size, style);
}

// Works on a copy of the caller's data, so cancelling leaves the original as it was; the caller
// reads the result from GetData. The copy must be filled before CreateControls, which points the
// validators at its fields and takes the choices from it.
bool qbNewConfigurationDialog::Create(const qbNewConfigurationData& data, wxWindow* parent, wxWindowID id,
                                      const wxString& caption, const wxPoint& pos, const wxSize& size,
                                      long style)
{
    m_data.Copy(data);
    // Command events of the controls stop at this dialog instead of travelling on to the parent
    // window.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    if (!wxDialog::Create(parent, id, caption, pos, size, style, "dialog"))
        return false;
    CreateControls();
    // Fits the dialog to its contents and makes that its smallest size, so it can't be shrunk
    // until controls are cut off.
    GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
    return true;
}

void qbNewConfigurationDialog::CreateControls()
{
    const int border = Border(this);
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    auto* grid = new wxFlexGridSizer(0, 2, 0, 0);
    grid->AddGrowableCol(1);
    top->Add(grid, 1, wxEXPAND | wxALL, border);

    grid->Add(new wxStaticText(this, wxID_STATIC, _("&Name:")), 0,
              wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL, border);
    // The validator holds the address of the m_data field, and the two transfer calls copy between
    // that field and the control. The other validators here work the same way, so m_data must stay
    // in place as long as the controls are used.
    m_nameCtrl = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition,
                                wxSize(ConvertDialogToPixels(wxSize(233, -1)).x, -1), 0,
                                wxGenericValidator(&m_data.m_name));
    grid->Add(m_nameCtrl, 0, wxEXPAND | wxALL, border);
    grid->Add(new wxStaticText(this, wxID_STATIC, _("&Description:")), 0, wxALIGN_RIGHT | wxALL, border);
    grid->Add(new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition,
                             ConvertDialogToPixels(wxSize(233, 49)), wxTE_MULTILINE,
                             wxGenericValidator(&m_data.m_description)),
              0, wxEXPAND | wxALL, border);
    grid->AddSpacer(border);
    grid->AddSpacer(border);

    const int indent = ConvertDialogToPixels(wxSize(10, -1)).x;
    const int comboWidth = ConvertDialogToPixels(wxSize(133, -1)).x;
    auto* choices = new wxBoxSizer(wxVERTICAL);
    // wxRB_GROUP starts a new group and the second radio button, made without it, joins this one,
    // so choosing either clears the other.
    m_useFormatButton = new wxRadioButton(
        this, ID_USE_FORMAT, _("&Initialise with defaults for this format:"), wxDefaultPosition,
        wxDefaultSize, wxRB_GROUP, wxGenericValidator(&m_data.m_useFormatDefaults));
    // A starting state that holds until TransferDataToWindow below, when the validator sets the
    // button from m_data.
    m_useFormatButton->SetValue(true);
    choices->Add(m_useFormatButton, 0, wxALL, border);
    auto* formatRow = new wxBoxSizer(wxHORIZONTAL);
    formatRow->AddSpacer(indent);
    m_formatChoice =
        new wxComboBox(this, ID_FORMAT_CHOICE, wxEmptyString, wxDefaultPosition, wxSize(comboWidth, -1), 0,
                       nullptr, wxCB_READONLY, wxGenericValidator(&m_data.m_formatName));
    formatRow->Add(m_formatChoice, 0, wxALL, border);
    choices->Add(formatRow);
    m_basedOnButton =
        new wxRadioButton(this, ID_BASED_ON, _("&Base on existing configuration:"), wxDefaultPosition,
                          wxDefaultSize, 0, wxGenericValidator(&m_data.m_basedOnExisting));
    m_basedOnButton->SetValue(false);
    choices->Add(m_basedOnButton, 0, wxALL, border);
    auto* baseRow = new wxBoxSizer(wxHORIZONTAL);
    baseRow->AddSpacer(indent);
    m_baseChoice =
        new wxComboBox(this, ID_BASE_CHOICE, wxEmptyString, wxDefaultPosition, wxSize(comboWidth, -1), 0,
                       nullptr, wxCB_READONLY, wxGenericValidator(&m_data.m_baseConfigurationName));
    baseRow->Add(m_baseChoice, 0, wxALL, border);
    choices->Add(baseRow);
    grid->Add(choices, 0, wxEXPAND);

    top->Add(new wxStaticLine(this, wxID_STATIC), 0, wxEXPAND | wxALL, border);
    auto* buttons = new wxStdDialogButtonSizerEx;
    top->Add(buttons, 0, wxEXPAND);
    // Gives a button its help text and tooltip and hands it to the button sizer. The button is
    // returned so that OK can be made the default on the same line.
    auto addButton = [&](wxWindowID id, const wxString& label, const wxString& help) {
        auto* button = new wxButton(this, id, label);
        button->SetHelpText(help);
        button->SetToolTip(help);
        buttons->AddButton(button);
        return button;
    };
    addButton(wxID_OK, _("OK"), _("Confirms your choices."))->SetDefault();
    addButton(wxID_CANCEL, _("Cancel"), _("Cancels this operation."));
    addButton(wxID_HELP, _("&Help"), _("Show help on this dialog."));
    buttons->Realize();

    // Update events come in idle time, so a combo box follows its radio button without a handler
    // for the click. The same is done for the second pair.
    Bind(
        wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) { event.Enable(m_useFormatButton->GetValue()); },
        ID_FORMAT_CHOICE);
    Bind(
        wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) { event.Enable(m_basedOnButton->GetValue()); },
        ID_BASE_CHOICE);
    Bind(wxEVT_BUTTON, &qbNewConfigurationDialog::OnOK, this, wxID_OK);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { qbModule::ShowHelpTopic("1136", this); }, wxID_HELP);

    // The list has to be filled before the transfer below, because a read-only combo box can show
    // just the strings it holds. With no base given, the first name is preselected: for the names
    // "Print" and "Web" the field becomes "Print". It is written to m_data and not to the control,
    // as the transfer would overwrite the control.
    if (!m_data.m_configurationNames.empty()) {
        m_baseChoice->Set(m_data.m_configurationNames);
        if (m_data.m_baseConfigurationName.empty())
            m_data.m_baseConfigurationName = m_data.m_configurationNames[0];
    }
    if (!m_data.m_formatNames.empty()) {
        m_formatChoice->Set(m_data.m_formatNames);
        if (m_data.m_formatName.empty())
            m_data.m_formatName = m_data.m_formatNames[0];
    }
    // Comes after the lists and defaults are in place. The enabling that follows needs the radio
    // buttons as the transfer leaves them, and spares the first display a wait for an update
    // event.
    TransferDataToWindow();
    m_formatChoice->Enable(m_useFormatButton->GetValue());
    m_baseChoice->Enable(m_basedOnButton->GetValue());
}

// Runs ahead of the toolkit's own handling of OK. Returning without Skip keeps the dialog open for
// another try, while Skip passes the event on so that the dialog closes. The controls are read
// first, because the checks look at m_data.
void qbNewConfigurationDialog::OnOK(wxCommandEvent& event)
{
    TransferDataFromWindow();
    if (m_data.m_name.empty()) {
        wxMessageBoxEx(_("Please enter a name."), wxTheApp->GetAppDisplayName(), wxOK | wxICON_INFORMATION,
                       this);
        return;
    }
    // The true makes the comparison case-sensitive, so "Web" and "web" count as two names.
    if (m_data.m_configurationNames.Index(m_data.m_name, true) != wxNOT_FOUND) {
        wxMessageBoxEx(_("Sorry, this name has already been used."), wxTheApp->GetAppDisplayName(),
                       wxOK | wxICON_INFORMATION, this);
        return;
    }
    event.Skip();
}

// ---------------------------------------------------------------------------------------------
// Panel

qbConfigurationPanel::qbConfigurationPanel()
{
    Init();
}

qbConfigurationPanel::qbConfigurationPanel(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                           const wxSize& size, long style)
{
    // Must come before Create, since CreateControls connects the search field to the helper and a
    // later Init would replace that helper with an empty one.
    Init();
    Create(parent, id, pos, size, style);
}

void qbConfigurationPanel::Init()
{
    m_searchHelper = qbConfigurationPanelSearchHelper();
}

bool qbConfigurationPanel::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                  long style)
{
    // Validation and data transfer reach into nested child windows, and the panel's command events
    // don't go up to the dialog that holds it.
    SetExtraStyle(wxWS_EX_VALIDATE_RECURSIVELY | wxWS_EX_BLOCK_EVENTS);
    if (!wxPanel::Create(parent, id, pos, size, style | wxTAB_TRAVERSAL, "panel"))
        return false;
    CreateControls();
    GetSizer()->Fit(this);
    // Blocking the commands of the panel's controls from the dialog that holds it stops the keys on
    // their way up too: the dialog gets them here first, so that Escape cancels it from any control.
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        // ProcessEvent is called on the top window directly, and its result tells whether the key
        // was used. If so the event ends here, otherwise Skip lets it go on to the focused
        // control. The test against this keeps the handler from calling itself.
        wxWindow* top = wxGetTopLevelParent(this);
        if (top && top != this && top->GetEventHandler()->ProcessEvent(event))
            return;
        event.Skip();
    });
    return true;
}

// Makes an icon button and ties its enabled state to OnUpdateButton, which decides by window id. A
// new button made here therefore needs a case there, or its state is left as it is.
wxBitmapButton* qbConfigurationPanel::MakeButton(wxWindowID id, const wxString& artId, const wxString& help)
{
    wxBitmapBundle bitmap = wxArtProvider::GetBitmapBundle(artId, wxART_BUTTON, wxSize(16, 16));
    auto* button = new wxBitmapButton(this, id, bitmap);
    if (!help.empty()) {
        button->SetHelpText(help);
        button->SetToolTip(help);
    }
    Bind(wxEVT_UPDATE_UI, &qbConfigurationPanel::OnUpdateButton, this, id);
    return button;
}

void qbConfigurationPanel::CreateControls()
{
    const int border = Border(this);
    auto* column = new wxBoxSizer(wxVERTICAL);
    SetSizer(column);
    column->Add(new wxStaticText(this, wxID_STATIC, _("C&onfigurations:")), 0, wxLEFT | wxRIGHT | wxTOP,
                border);

    auto* listRow = new wxBoxSizer(wxHORIZONTAL);
    column->Add(listRow, 0, wxEXPAND);
    // Single selection keeps one row number at most, which the other methods use directly as an
    // index into the configurations.
    m_listBox = new wxListBox(this, ID_LIST, wxDefaultPosition, ConvertDialogToPixels(wxSize(173, 55)), 0,
                              nullptr, wxLB_SINGLE);
    m_listBox->SetHelpText(_("The available configurations."));
    m_listBox->SetToolTip(_("The available configurations."));
    listRow->Add(m_listBox, 1, wxEXPAND | wxALL, border);

    auto* buttonColumn = new wxBoxSizer(wxVERTICAL);
    listRow->Add(buttonColumn, 0, wxEXPAND);
    auto* buttonRow = new wxBoxSizer(wxHORIZONTAL);
    buttonColumn->Add(buttonRow, 0, wxALIGN_CENTER_HORIZONTAL);
    buttonRow->Add(MakeButton(ID_ADD, wxART_PLUS, _("Add a configuration.")), 0, wxTOP | wxBOTTOM, border);
    buttonRow->Add(MakeButton(ID_DELETE, wxART_DELETE, _("Delete a configuration.")), 0, wxTOP | wxBOTTOM,
                   border);
    buttonRow->AddSpacer(border);
    buttonRow->Add(MakeButton(ID_RENAME, wxART_EDIT, _("Rename a configuration.")), 0, wxTOP | wxBOTTOM,
                   border);
    buttonRow->AddSpacer(border);
    buttonRow->Add(MakeButton(ID_IMPORT, wxART_FILE_OPEN, _("Import configuration(s) from a file.")), 0,
                   wxTOP | wxBOTTOM, border);
    buttonRow->Add(MakeButton(ID_EXPORT, wxART_FILE_SAVE, _("Save configuration(s) to a file.")), 0,
                   wxTOP | wxBOTTOM | wxRIGHT, border);
    // Takes up the spare height, so that the two move buttons sit at the bottom beside the list.
    buttonColumn->AddStretchSpacer();
    buttonColumn->Add(MakeButton(ID_UP, wxART_GO_UP, _("Moves the selected configuration up.")), 0, wxLEFT,
                      border);
    buttonColumn->Add(MakeButton(ID_DOWN, wxART_GO_DOWN, _("Moves the selected configuration down.")), 0,
                      wxLEFT | wxBOTTOM, border);

    m_descriptionLabel = new wxStaticText(this, wxID_STATIC, " ");
    column->Add(m_descriptionLabel, 0, wxEXPAND | wxLEFT | wxRIGHT, border);

    m_propertyEditor = new wxPropertyEditorCtrl(this, ID_PROPERTIES, wxDefaultPosition,
                                                ConvertDialogToPixels(wxSize(167, 114)),
                                                wxTAB_TRAVERSAL | wxPROPERTY_EDITOR_CATEGORISED);
    // The proportion of 1, against 0 for the other parts of the column, gives the editor all extra
    // height when the panel grows.
    column->Add(m_propertyEditor, 1, wxEXPAND | wxALL, border);

    m_helpCtrl =
        new wxTextCtrl(this, ID_HELP_TEXT, wxEmptyString, wxDefaultPosition,
                       ConvertDialogToPixels(wxSize(133, 31)), wxTE_READONLY | wxTE_MULTILINE | wxTE_RICH);
    m_helpCtrl->SetToolTip(_("Shows a description for the selected property."));
    column->Add(m_helpCtrl, 0, wxEXPAND | wxLEFT | wxRIGHT, border);

    auto* searchRow = new wxBoxSizer(wxHORIZONTAL);
    column->Add(searchRow, 0, wxEXPAND);
    // Without wxTE_PROCESS_ENTER the field would send no wxEVT_TEXT_ENTER, and OnSearchEnter would
    // not run for the Enter key.
    m_searchCtrl = new wxSearchCtrl(this, ID_SEARCH, wxEmptyString, wxDefaultPosition,
                                    wxSize(ConvertDialogToPixels(wxSize(133, -1)).x, -1), wxTE_PROCESS_ENTER);
    m_searchCtrl->SetHelpText(_("Searches for a property."));
    m_searchCtrl->SetToolTip(_("Searches for a property."));
    searchRow->Add(m_searchCtrl, 1, wxALIGN_CENTER_VERTICAL | wxALL, border);
    searchRow->Add(MakeButton(ID_PREVIOUS_RESULT, wxART_GO_BACK, _("Shows the previous search result.")), 0,
                   wxALIGN_CENTER_VERTICAL | wxTOP | wxBOTTOM, border);
    searchRow->Add(MakeButton(ID_NEXT_RESULT, wxART_GO_FORWARD, _("Shows the next search result.")), 0,
                   wxALIGN_CENTER_VERTICAL | wxALL, border);

    m_searchHelper.SetSearchCtrl(m_searchCtrl);

    m_listBox->Bind(wxEVT_LISTBOX, &qbConfigurationPanel::OnListSelected, this);
    m_searchCtrl->Bind(wxEVT_TEXT, &qbConfigurationPanel::OnSearchText, this);
    // SetOwner comes first because it gives the timer the id that the Bind on the next line reads.
    // When the typing pause is over, the event reaches the panel and starts the search.
    m_searchTimer.SetOwner(this);
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { m_searchHelper.Search(); }, m_searchTimer.GetId());
    m_searchCtrl->Bind(wxEVT_TEXT_ENTER, &qbConfigurationPanel::OnSearchEnter, this);
    m_searchCtrl->Bind(wxEVT_SEARCHCTRL_SEARCH_BTN, &qbConfigurationPanel::OnSearchEnter, this);
    // Bound on the panel, not on the editor: the grid's event is a command event and travels up
    // from the child window that raises it.
    Bind(wxEVT_PG_SELECTED, &qbConfigurationPanel::OnGridSelected, this);
    Bind(wxEVT_COMMAND_PROPERTY_EDITOR_CHANGED, &qbConfigurationPanel::OnPropertyChanged, this);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { AddConfiguration(); }, ID_ADD);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { DeleteConfiguration(); }, ID_DELETE);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { RenameConfiguration(); }, ID_RENAME);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { ImportConfigurations(); }, ID_IMPORT);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { ExportConfigurations(); }, ID_EXPORT);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { MoveConfiguration(-1); }, ID_UP);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { MoveConfiguration(1); }, ID_DOWN);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { m_searchHelper.Previous(); }, ID_PREVIOUS_RESULT);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { m_searchHelper.Next(); }, ID_NEXT_RESULT);
}

// Static, so one call serves every panel, whether it exists already or is made later.
void qbConfigurationPanel::SetTemplatesFolder(const wxString& folder)
{
    g_templatesFolder = folder;
}

wxString qbConfigurationPanel::GetTemplatesFolder()
{
    return g_templatesFolder;
}

// Without a project the answer is false, so the panel counts as editable.
bool qbConfigurationPanel::IsProjectReadOnly() const
{
    return m_project && m_project->IsReadOnly();
}

// An open project properties dialog decides for the property editor; the project's own state
// counts when there is none. The buttons beside the list go by IsProjectReadOnly instead.
bool qbConfigurationPanel::IsEditorReadOnly() const
{
    if (qbProjectPropertiesDialog* dialog = qbProjectPropertiesDialog::GetCurrentDialog())
        return dialog->IsReadOnly();
    return IsProjectReadOnly();
}

// The data of an open properties dialog takes precedence over the project's, so that option
// choices follow what that dialog holds. The result is null when there is neither a dialog nor a
// project, which callers must allow for.
const qbQuobeProjectData* qbConfigurationPanel::GetWorkingData() const
{
    if (qbProjectPropertiesDialog* dialog = qbProjectPropertiesDialog::GetCurrentDialog())
        return &dialog->GetProjectData();
    return m_project ? &m_project->GetProjectData() : nullptr;
}

int qbConfigurationPanel::GetSelectedIndex() const
{
    return m_listBox->GetSelection();
}

// The const_cast is there because wxGetTopLevelParent takes a non-const window; the panel itself
// isn't changed.
void qbConfigurationPanel::Message(const wxString& text, const wxString& caption) const
{
    wxMessageBoxEx(text, caption, wxOK | wxICON_EXCLAMATION,
                   wxGetTopLevelParent(const_cast<qbConfigurationPanel*>(this)));
}

// Keeps the pointers without taking ownership. The configuration to show is looked up by name in
// RefreshList; with none given, the first one is shown. The option name is put aside until
// TransferDataToWindow, which chooses its row.
void qbConfigurationPanel::SetConfigurations(qbProject* project, qbBuildConfigurations* configurations,
                                             qbBuildConfiguration* select, const wxString& optionName)
{
    m_project = project;
    m_configurations = configurations;
    RefreshList(select);
    if (!select && m_configurations && m_configurations->GetCount() > 0) {
        // Setting the selection from code raises no wxEVT_LISTBOX, so the configuration has to be
        // shown by a call of its own. The same pair of calls appears wherever the selection is set
        // below.
        m_listBox->SetSelection(0);
        SelectConfiguration(0, false);
    }
    m_pendingOptionName = optionName;
}

// Rebuilds the rows from the configurations, which also drops the selection. With a null argument
// it stops there, and the caller has to select a row and show its configuration.
void qbConfigurationPanel::RefreshList(qbBuildConfiguration* select)
{
    m_listBox->Clear();
    if (!m_configurations)
        return;
    for (int i = 0; i < m_configurations->GetCount(); ++i)
        m_listBox->Append(m_configurations->GetItem(i)->GetName());
    if (!select)
        return;
    // Compares names and not addresses, so a copy of a configuration will do as the argument. The
    // loop runs to the end, so the last match counts: for the names A, B, A and a wanted A, row 2
    // is chosen.
    int found = wxNOT_FOUND;
    for (int i = 0; i < m_configurations->GetCount(); ++i) {
        if (m_configurations->GetItem(i)->GetName() == select->GetName())
            found = i;
    }
    if (found != wxNOT_FOUND) {
        m_listBox->SetSelection(found);
        SelectConfiguration(found, false);
    }
}

// Leaves the current configuration and shows the one at the index. An index of -1 shows nothing
// and detaches the editor and the search helper, which is how callers prepare for deleting or
// overwriting configurations.
void qbConfigurationPanel::SelectConfiguration(int index, bool focusSearch)
{
    m_searchHelper.Reset();
    // Must come before the editor gets other data, so that a value still being typed goes to the
    // configuration it was typed for.
    m_propertyEditor->CommitPendingEdit();
    m_helpCtrl->Clear();
    if (index == -1) {
        m_propertyEditor->SetData(nullptr);
        m_currentConfiguration = nullptr;
        m_searchHelper.SetTarget(nullptr);
        return;
    }
    ShowConfiguration(m_configurations ? m_configurations->GetItem(index) : nullptr, focusSearch);
}

// Also called directly, by RefreshConfiguration and ImportConfigurations, so it does the
// committing, clearing and resetting itself even though SelectConfiguration has done it already. A
// null configuration empties the panel.
void qbConfigurationPanel::ShowConfiguration(qbBuildConfiguration* configuration, bool focusSearch)
{
    m_propertyEditor->CommitPendingEdit();
    m_helpCtrl->Clear();
    // Asked afresh at each showing, so a change of the read-only state takes effect in the editor
    // the next time a configuration is shown.
    m_propertyEditor->SetReadOnly(IsEditorReadOnly());
    m_searchHelper.Reset();
    if (!configuration) {
        m_currentConfiguration = nullptr;
        m_searchHelper.SetTarget(nullptr);
        m_propertyEditor->SetData(nullptr);
        m_descriptionLabel->SetLabel(wxEmptyString);
        return;
    }
    if (!m_configurations)
        return;
    m_currentConfiguration = configuration;
    m_searchHelper.SetTarget(this);
    // The choices are brought up to date before SetData, so that the editor is given options that
    // fit the present project data.
    if (const qbQuobeProjectData* data = GetWorkingData())
        configuration->UpdateOptionChoices(m_project, *data);
    // The editor is given the address of the configuration's own data. It must be detached with
    // SetData(nullptr) before that configuration goes away.
    m_propertyEditor->SetData(&configuration->GetConfigurationData());
    m_descriptionLabel->SetLabel(configuration->GetDescription());
    // The configuration's notes fill the help box until a property is chosen, when ShowOptionHelp
    // puts the property's help there or clears the box.
    m_helpCtrl->SetValue(configuration->GetString("Notes"));
    if (focusSearch)
        m_searchCtrl->SetFocus();
}

// Shows the same configuration once more, which renews its option choices, description, notes and
// read-only state. Pending edits are taken over first so that the new display includes them.
void qbConfigurationPanel::RefreshConfiguration()
{
    if (!m_currentConfiguration)
        return;
    TransferDataFromWindow();
    ShowConfiguration(m_currentConfiguration, false);
}

// The label is the option's display name, the form that FindMatchingOptions returns and the grid
// shows.
void qbConfigurationPanel::SelectOption(const wxString& label, bool focus)
{
    m_propertyEditor->SelectProperty(label, focus);
    // Choosing a row from here raises no grid event: its help is shown here.
    ShowOptionHelp(label);
}

void qbConfigurationPanel::ShowOptionHelp(const wxString& label)
{
    const tlProperty* option =
        m_currentConfiguration ? m_currentConfiguration->GetOptions().FindByDisplayName(label) : nullptr;
    // The help is stored untranslated and translated as it is shown. An unknown option, or one
    // without help, clears the box so that no text of an earlier row stays behind.
    if (option && !option->GetHelp().empty())
        m_helpCtrl->SetValue(wxGetTranslation(option->GetHelp()));
    else
        m_helpCtrl->Clear();
}

// Both sides are lowered, so case plays no part. The query may be a piece of the label or a
// wildcard pattern: for a label "Page width", "WID" is found as a piece, while "page*" isn't
// contained in it and is left to the pattern test. The labels are returned in their own spelling
// and in option order, as SelectOption needs them. An empty query finds nothing.
wxArrayString qbConfigurationPanel::FindMatchingOptions(const wxString& query) const
{
    wxArrayString results;
    const wxString lowered = query.Lower();
    if (lowered.empty() || !m_currentConfiguration)
        return results;
    const tlProperties& options = m_currentConfiguration->GetOptions();
    for (size_t i = 0; i < options.GetCount(); ++i) {
        const tlProperty* option = options.GetNth(static_cast<int>(i));
        const wxString label = option->GetDisplayName();
        const wxString lowerLabel = label.Lower();
        if (lowerLabel.Contains(lowered) || MatchesWildcard(lowered, lowerLabel))
            results.Add(label);
    }
    return results;
}

// Chooses the option that SetConfigurations put aside, after the base class has filled the
// controls. The name is then cleared, so that a later transfer doesn't move the user back to that
// row.
bool qbConfigurationPanel::TransferDataToWindow()
{
    const bool result = wxPanel::TransferDataToWindow();
    if (!m_pendingOptionName.empty()) {
        SelectOption(m_pendingOptionName, false);
        m_pendingOptionName.clear();
    }
    return result;
}

// A value still open in the grid's cell has not been committed yet, so that is done before the
// base class collects the rest.
bool qbConfigurationPanel::TransferDataFromWindow()
{
    m_propertyEditor->CommitPendingEdit();
    return wxPanel::TransferDataFromWindow();
}

// Skip lets other handlers see the event too. The row is tested because the grid can also report
// that nothing is selected.
void qbConfigurationPanel::OnGridSelected(wxPropertyGridEvent& event)
{
    event.Skip();
    wxPGProperty* row = event.GetProperty();
    if (row && m_currentConfiguration)
        ShowOptionHelp(row->GetLabel());
}

// The property name is compared in its translated form. An open properties dialog is told which
// configuration has a changed style sheet; without such a dialog nothing is noted.
void qbConfigurationPanel::OnPropertyChanged(wxPropertyEditorCtrlEvent& event)
{
    if (event.GetPropertyName() == _("Style sheet") && m_currentConfiguration) {
        if (qbProjectPropertiesDialog* dialog = qbProjectPropertiesDialog::GetCurrentDialog())
            dialog->NoteConfigurationStyleSheetChanged(m_currentConfiguration->GetName());
    }
    event.Skip();
}

// Showing a configuration resets the search helper, so the search is run again for the text still
// in the field, now over the new configuration's options.
void qbConfigurationPanel::OnListSelected(wxCommandEvent&)
{
    SelectConfiguration(m_listBox->GetSelection(), true);
    if (m_currentConfiguration)
        m_searchHelper.Search();
}

// Starting a running timer begins its wait anew. Keys typed at 0, 100 and 200 ms thus lead to a
// single search at about 350 ms.
void qbConfigurationPanel::OnSearchText(wxCommandEvent&)
{
    // The first letter typed gives the native search field its clear icon, which the toolkit
    // places at its next layout. Choosing a row repaints the whole dialog at once (the grid
    // insists on it), and done from here it would draw the new icon before it has a place. Choosing
    // it once the typing pauses also spares a row change for every key.
    m_searchTimer.StartOnce(150);
}

// Enter may come before the pause is over. The waiting search is then run at once, so that the
// step to the next match uses the text as it stands, and the timer is stopped so that the same
// search doesn't run again afterwards.
void qbConfigurationPanel::OnSearchEnter(wxCommandEvent&)
{
    if (m_searchTimer.IsRunning()) {
        m_searchTimer.Stop();
        m_searchHelper.Search();
    }
    m_searchHelper.NextWrapping();
}

// Answers for all buttons made by MakeButton. It is called often in idle time, so it should stay
// cheap and change nothing.
void qbConfigurationPanel::OnUpdateButton(wxUpdateUIEvent& event)
{
    const bool editable = !IsProjectReadOnly();
    const int selection = m_listBox->GetSelection();
    const int count = m_configurations ? m_configurations->GetCount() : 0;
    switch (event.GetId()) {
    case ID_ADD:
    case ID_IMPORT:
        event.Enable(editable);
        break;
    // At least two are required, so that the button can't remove the last configuration.
    case ID_DELETE:
        event.Enable(editable && selection != wxNOT_FOUND && count >= 2);
        break;
    case ID_RENAME:
        event.Enable(editable && selection != wxNOT_FOUND);
        break;
    // Saving to a file doesn't alter the project, so this stays available for a read-only one.
    case ID_EXPORT:
        event.Enable(true);
        break;
    case ID_UP:
        event.Enable(editable && selection != wxNOT_FOUND && selection > 0);
        break;
    case ID_DOWN:
        // The count is unsigned and is made an int before 1 is taken off, so an empty list gives
        // -1 and not a huge number. With three rows the button works for rows 0 and 1 and is off
        // for row 2.
        event.Enable(editable && selection != wxNOT_FOUND &&
                     selection < static_cast<int>(m_listBox->GetCount()) - 1);
        break;
    case ID_PREVIOUS_RESULT:
        m_searchHelper.UpdatePreviousUI(event);
        break;
    case ID_NEXT_RESULT:
        m_searchHelper.UpdateNextUI(event);
        break;
    default:
        break;
    }
}

// Called after configurations have been removed or replaced. If the current index is 2 and two
// configurations are left, 2 >= 2 holds and the index goes back to 0; an index still within the
// list is kept.
void qbConfigurationPanel::ClampProjectConfigurationIndex()
{
    if (m_project && m_configurations &&
        m_project->GetCurrentConfigurationIndex() >= m_configurations->GetCount())
        m_project->SetCurrentConfigurationIndex(0);
}

void qbConfigurationPanel::AddConfiguration()
{
    if (!m_configurations)
        return;
    qbNewConfigurationData data;
    // The existing names let the dialog refuse a duplicate while the user can still correct it.
    data.m_configurationNames = m_configurations->GetNames();
    const qbExportFormats& formats = qbExportFormats::Get();
    // The presets of a format follow directly after its name in one flat list. AddNewConfiguration
    // turns the chosen entry back into a format with ResolvePreset.
    for (size_t i = 0; i < formats.GetCount(); ++i) {
        data.m_formatNames.Add(formats[i].GetName());
        for (const wxString& preset : formats.GetPresetsFor(formats[i].GetName()))
            data.m_formatNames.Add(preset);
    }
    qbNewConfigurationDialog dialog(data, wxGetTopLevelParent(this), wxID_ANY, _("New Configuration"),
                                    wxDefaultPosition, wxDefaultSize,
                                    wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER);
    if (dialog.ShowModal() != wxID_OK)
        return;
    AddNewConfiguration(dialog.GetData());
}

// Does the adding without any dialog, so it tests the name again instead of relying on the caller.
// An existing configuration is used as the base if one is asked for and found; otherwise the
// format defaults apply if asked for. With neither, the new configuration has just its name and
// description.
bool qbConfigurationPanel::AddNewConfiguration(const qbNewConfigurationData& data)
{
    if (!m_configurations)
        return false;
    if (m_configurations->FindConfiguration(data.m_name)) {
        Message(_("Sorry, this name has already been used."), _("New Configuration"));
        return false;
    }
    qbBuildConfiguration configuration(data.m_name, data.m_description);
    const qbBuildConfiguration* base = data.m_basedOnExisting && !data.m_baseConfigurationName.empty()
                                           ? m_configurations->FindConfiguration(data.m_baseConfigurationName)
                                           : nullptr;
    if (base) {
        // The new name is set after the copying, so that it replaces whatever Assign brought
        // along. The description is replaced just when one was entered; an empty one leaves the
        // base's in place.
        configuration.Assign(*base);
        configuration.SetName(data.m_name);
        if (!data.m_description.empty())
            configuration.SetDescription(data.m_description);
    } else if (data.m_useFormatDefaults && !data.m_formatName.empty()) {
        const qbExportFormats& formats = qbExportFormats::Get();
        const qbExportFormat* format = formats.FindFormatByName(formats.ResolvePreset(data.m_formatName));
        // The format object comes from the resolved name, but the entry as chosen is passed on
        // too, so a preset isn't reduced to its plain format. If this fails, the configuration is
        // still added, without the defaults.
        if (format &&
            configuration.InitialiseForFormat(GetWorkingData(), m_project, data.m_formatName, format)) {
            configuration.SetName(data.m_name);
            if (!data.m_description.empty())
                configuration.SetDescription(data.m_description);
        }
    }
    // The configuration and its row are added together, to keep row numbers and configuration
    // indices the same. The new one is then selected.
    m_configurations->AddConfiguration(configuration);
    m_listBox->Append(configuration.GetName());
    const int last = static_cast<int>(m_listBox->GetCount()) - 1;
    m_listBox->SetSelection(last);
    SelectConfiguration(last, true);
    return true;
}

void qbConfigurationPanel::DeleteConfiguration()
{
    const int selection = m_listBox->GetSelection();
    if (selection == wxNOT_FOUND || !m_configurations)
        return;
    const wxString question = wxString::Format(_("Are you sure you want to delete configuration \"%s\"?"),
                                               m_listBox->GetString(selection));
    if (wxMessageBoxEx(question, _("Delete Configuration"), wxYES_NO | wxICON_QUESTION,
                       wxGetTopLevelParent(this)) != wxYES)
        return;
    // Detaches the editor and search helper before the configuration they refer to is removed.
    SelectConfiguration(-1, false);
    m_listBox->Delete(static_cast<unsigned int>(selection));
    // Uses the index taken at the start, since deleting the row has already dropped the list's
    // selection.
    m_configurations->RemoveAt(selection);
    if (m_configurations->GetCount() > 0) {
        m_listBox->SetSelection(0);
        SelectConfiguration(0, true);
    }
    // Has to follow the removal, because it compares the project's index with the new count.
    ClampProjectConfigurationIndex();
}

// An empty or already used name ends the method before anything is changed, so a new description
// entered along with it is dropped as well.
void qbConfigurationPanel::RenameConfiguration()
{
    const int selection = m_listBox->GetSelection();
    qbBuildConfiguration* configuration =
        m_configurations && selection != wxNOT_FOUND ? m_configurations->GetItem(selection) : nullptr;
    if (!configuration)
        return;
    wxTextAndDescriptionData data;
    data.m_nameLabel = _("Configuration name:");
    data.m_name = configuration->GetName();
    data.m_description = configuration->GetDescription();
    wxTextAndDescriptionDialog dialog(
        data, wxGetTopLevelParent(this), wxID_ANY, _("Configuration Properties"), wxDefaultPosition,
        wxDefaultSize, wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
    if (dialog.ShowModal() != wxID_OK)
        return;
    const wxString name = dialog.GetData().m_name;
    const wxString description = dialog.GetData().m_description;
    if (name.empty())
        return;
    // An unchanged name skips the search for duplicates, which would otherwise find this very
    // configuration and refuse a mere change of description.
    if (name != configuration->GetName()) {
        if (m_configurations->FindConfiguration(name)) {
            Message(_("Sorry, this name has already been used."), _("Configuration Properties"));
            return;
        }
        m_listBox->SetString(static_cast<unsigned int>(selection), name);
        configuration->SetName(name);
    }
    if (description != configuration->GetDescription()) {
        configuration->SetDescription(description);
        m_descriptionLabel->SetLabel(description);
    }
}

// Swaps the selected configuration with its neighbour; just the sign of the direction counts.
// Moving row 2 up gives neighbour 1, and a neighbour outside the list ends the call.
void qbConfigurationPanel::MoveConfiguration(int direction)
{
    const int selection = m_listBox->GetSelection();
    if (selection == wxNOT_FOUND || !m_configurations)
        return;
    const int neighbour = selection + (direction < 0 ? -1 : 1);
    if (neighbour < 0 || neighbour >= m_configurations->GetCount())
        return;
    // Commits a pending edit into the right configuration and detaches the editor before the
    // contents change places beneath it.
    SelectConfiguration(-1, false);
    qbBuildConfiguration* first = m_configurations->GetItem(selection);
    qbBuildConfiguration* second = m_configurations->GetItem(neighbour);
    // The objects keep their places, so the project's current index keeps naming a position.
    const qbBuildConfiguration kept(*first);
    // The copy of the first has to exist before this line overwrites it; without it both would end
    // up with the contents of the second.
    first->Assign(*second);
    second->Assign(kept);
    // The rows are rebuilt because the names have moved with the contents. The selection then
    // follows the moved configuration to its new place.
    RefreshList(nullptr);
    SelectConfiguration(neighbour, true);
    m_listBox->SetSelection(neighbour);
}

void qbConfigurationPanel::ExportConfigurations()
{
    if (!m_configurations)
        return;
    // Brings a value still being typed into the configuration, so that the saved file contains it.
    m_propertyEditor->CommitPendingEdit();
    wxMultipleChoiceDialog choose(wxGetTopLevelParent(this), _("Configurations you wish to save:"),
                                  _("Save Configurations"), m_configurations->GetNames());
    choose.CheckAll(true);
    if (choose.ShowModal() != wxID_OK)
        return;
    const wxArrayInt chosen = choose.GetSelections();
    if (chosen.empty())
        return;
    wxFileDialog files(wxGetTopLevelParent(this), _("Choose a configurations file"), GetTemplatesFolder(),
                       wxEmptyString, wxGetTranslation(kConfigsWildcard), wxFD_SAVE | wxFD_OVERWRITE_PROMPT,
                       wxDefaultPosition, wxDefaultSize, "filedlg");
    if (files.ShowModal() != wxID_OK)
        return;
    wxString path = files.GetPath();
    // A name without an extension gets the usual one: "print" becomes "print.configs", while
    // "print.txt" is kept as it is.
    if (wxFileName(path).GetExt().empty())
        path += ".configs";
    ExportConfigurations(chosen, path);
}

// Writes the configurations at the given indices without asking anything. Indices that yield no
// configuration are passed over, and a failure to write is reported to the user before false is
// returned.
bool qbConfigurationPanel::ExportConfigurations(const wxArrayInt& indices, const wxString& path)
{
    if (!m_configurations)
        return false;
    // Sorted in a copy, so that the file keeps the order of the project's list whatever order the
    // indices come in: 2, 0 is written as 0, 2.
    wxArrayInt ordered = indices;
    ordered.Sort([](int* a, int* b) { return *a - *b; });
    qbBuildConfigurations chosen;
    for (int index : ordered) {
        if (const qbBuildConfiguration* configuration = m_configurations->GetItem(index))
            chosen.AddConfiguration(*configuration);
    }
    if (!chosen.SaveFile(path)) {
        Message(wxString::Format(_("Sorry, there was a problem saving the file %s."), path),
                _("Save Configurations"));
        return false;
    }
    return true;
}

void qbConfigurationPanel::ImportConfigurations()
{
    wxFileDialog files(wxGetTopLevelParent(this), _("Choose a Quobe configurations file"),
                       GetTemplatesFolder(), wxEmptyString, wxGetTranslation(kConfigsWildcard),
                       wxFD_OPEN | wxFD_FILE_MUST_EXIST, wxDefaultPosition, wxDefaultSize, "filedlg");
    if (files.ShowModal() != wxID_OK)
        return;
    ImportConfigurations(files.GetPath());
}

// Reads the file into a separate object, so a failed load or a cancelled question leaves the
// project's configurations as they were. False is returned in both cases.
bool qbConfigurationPanel::ImportConfigurations(const wxString& path)
{
    if (!m_configurations)
        return false;
    qbBuildConfigurations imported;
    bool loaded = false;
    {
        // The reader reports its own findings; the user gets one message from us.
        wxLogNull quiet;
        loaded = imported.LoadFile(path);
    }
    if (!loaded) {
        Message(wxString::Format(_("Sorry, there was a problem loading the configurations in %s: it is "
                                   "damaged or not a configurations file."),
                                 path),
                _("Import Configurations"));
        return false;
    }
    // The user is asked just if some existing configuration has no namesake in the file, as
    // merging and replacing differ in whether it survives. With A and B in the project and A, B, C
    // in the file there is no question; with A and D against A, B, C the D brings it up. One such
    // name is enough, hence the break.
    const wxArrayString importedNames = imported.GetNames();
    bool merge = false;
    for (int i = 0; i < m_configurations->GetCount(); ++i) {
        if (importedNames.Index(m_configurations->GetItem(i)->GetName(), true) != wxNOT_FOUND)
            continue;
        const int answer =
            wxMessageBoxEx(_("Merge with the existing configurations?"), _("Import Configurations"),
                           wxYES_NO | wxCANCEL | wxICON_QUESTION, wxGetTopLevelParent(this));
        if (answer == wxCANCEL)
            return false;
        merge = answer == wxYES;
        break;
    }

    // Noted now, because rebuilding the list loses the selection.
    const int noted = m_listBox->GetSelection();
    // Commits and detaches the shown configuration before Clear or Assign touches it.
    ShowConfiguration(nullptr, false);
    if (!merge)
        m_configurations->Clear();
    for (int i = 0; i < imported.GetCount(); ++i) {
        const qbBuildConfiguration* configuration = imported.GetItem(i);
        // A configuration with a known name is overwritten where it stands and keeps its position;
        // others are added. If a name occurs twice in the file, the later contents win.
        if (qbBuildConfiguration* existing = m_configurations->FindConfiguration(configuration->GetName())) {
            existing->Assign(*configuration);
        } else {
            m_configurations->AddConfiguration(*configuration);
        }
    }
    RefreshList(nullptr);
    // Replacing may leave fewer configurations than before, so the project's index is checked
    // against the new count.
    ClampProjectConfigurationIndex();
    if (m_configurations->GetCount() > 0) {
        // Returns to the row selected before if it still exists: row 4 with three configurations
        // left becomes row 0, as does having had no selection.
        const int select = noted == wxNOT_FOUND || noted >= m_configurations->GetCount() ? 0 : noted;
        m_listBox->SetSelection(select);
        SelectConfiguration(select, true);
    }
    return true;
}
