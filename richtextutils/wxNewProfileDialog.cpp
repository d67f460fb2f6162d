/*
 * Works on a private copy of the caller's wxNewProfileData: Create copies it, CreateControls ties
 * the controls to the copy's fields through validators, and GetData hands the copy back. Two radio
 * buttons choose between format defaults and a base profile, and update handlers enable just the
 * combo that goes with the chosen one. OK passes through ConfirmName, which transfers the values
 * and checks the name before wxDialog is allowed to close. The help customization and topic id are
 * static, so all dialogs of the class share them.
 */
#include "richtextutils/wxNewProfileDialog.h"

#include "ui/wxMessageDialogEx.h"
#include "ui/wxStdDialogButtonSizerEx.h"
#include "ui/wxUICustomization.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valgen.h>

wxIMPLEMENT_DYNAMIC_CLASS(wxNewProfileDialog, wxDialog);

wxBEGIN_EVENT_TABLE(wxNewProfileDialog, wxDialog)
    EVT_UPDATE_UI(ID_FORMAT, wxNewProfileDialog::OnFormatUpdate)
    EVT_UPDATE_UI(ID_BASE_PROFILE, wxNewProfileDialog::OnBaseProfileUpdate)
    EVT_BUTTON(wxID_OK, wxNewProfileDialog::OnOKClick)
    EVT_BUTTON(wxID_HELP, wxNewProfileDialog::OnHelpClick)
    EVT_UPDATE_UI(wxID_HELP, wxNewProfileDialog::OnHelpUpdate)
wxEND_EVENT_TABLE()

wxUICustomization* wxNewProfileDialog::sm_uiCustomization = nullptr;
// -1 means no topic is set and keeps the Help button disabled.
int wxNewProfileDialog::sm_helpId = -1;

// Leaves the lists and the chosen format and base profile alone, so calling it on used data resets
// only the texts and the two flags.
void wxNewProfileData::Init()
{
    m_name.clear();
    m_description.clear();
    m_useBaseProfile = false;
    m_useFormatDefaults = true;
}

// The copy constructor and the assignment both come here, so a field added to the class must be
// added here too.
void wxNewProfileData::Copy(const wxNewProfileData& other)
{
    m_name = other.m_name;
    m_description = other.m_description;
    m_profileNames = other.m_profileNames;
    m_formats = other.m_formats;
    m_baseProfile = other.m_baseProfile;
    m_format = other.m_format;
    m_useBaseProfile = other.m_useBaseProfile;
    m_useFormatDefaults = other.m_useFormatDefaults;
}

bool wxNewProfileDialog::Create(const wxNewProfileData& data, wxWindow* parent, wxWindowID id,
                                const wxString& caption, const wxPoint& pos, const wxSize& size, long style)
{
    // Must come first, as CreateControls reads the lists from m_data and binds validators to it.
    m_data = data;
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    if (!wxDialog::Create(parent, id, caption, pos, size, style, wxT("dialog")))
        return false;
    CreateControls();
    GetSizer()->SetSizeHints(this);
    Centre();
    return true;
}

bool wxNewProfileDialog::ShowToolTips()
{
    return !sm_uiCustomization || sm_uiCustomization->ShowToolTips();
}

// The tool tip setting is read while the dialog is being built, so a later change affects only
// dialogs made after it.
void wxNewProfileDialog::SetHelp(wxWindow* control, const wxString& help)
{
    control->SetHelpText(help);
    if (ShowToolTips())
        control->SetToolTip(help);
}

void wxNewProfileDialog::CreateControls()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    auto* inner = new wxBoxSizer(wxVERTICAL);
    top->Add(inner, 1, wxEXPAND | wxALL, 5);

    auto* grid = new wxFlexGridSizer(2, 5, 5);
    grid->AddGrowableCol(1);
    // Rows count from 0, so it is the description that grows with the dialog.
    grid->AddGrowableRow(1);
    inner->Add(grid, 1, wxEXPAND | wxALL, 5);

    grid->Add(new wxStaticText(this, wxID_STATIC, _("&Name:")), 0, wxALIGN_CENTER_VERTICAL);
    m_nameCtrl = new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, ConvertDialogToPixels(wxSize(233, -1)));
    grid->Add(m_nameCtrl, 1, wxEXPAND);

    grid->Add(new wxStaticText(this, wxID_STATIC, _("&Description:")), 0, wxALIGN_TOP);
    m_descriptionCtrl = new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition,
                                       ConvertDialogToPixels(wxSize(233, 49)), wxTE_MULTILINE | wxTE_RICH2);
    grid->Add(m_descriptionCtrl, 1, wxEXPAND);

    // Two spacers fill one whole row as a gap, and the next one puts the choices in the right-hand
    // column.
    grid->AddSpacer(0);
    grid->AddSpacer(0);

    grid->AddSpacer(0);
    auto* choices = new wxBoxSizer(wxVERTICAL);
    grid->Add(choices, 0, wxEXPAND);
    const wxSize comboSize = ConvertDialogToPixels(wxSize(133, -1));
    // wxRB_GROUP starts the group; m_baseChoice is created later without it and joins, so turning
    // one on turns the other off.
    m_formatChoice = new wxRadioButton(this, ID_FORMAT_CHOICE, _("&Initialise with defaults for this format:"),
                                       wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    m_formatChoice->SetValue(true);
    choices->Add(m_formatChoice, 0, wxBOTTOM, 3);
    m_formatCtrl = new wxComboBox(this, ID_FORMAT, wxString(), wxDefaultPosition, comboSize, wxArrayString(),
                                  wxCB_READONLY);
    choices->Add(m_formatCtrl, 0, wxLEFT | wxBOTTOM, 15);
    m_baseChoice = new wxRadioButton(this, ID_BASE_CHOICE, _("&Base on existing profile:"));
    choices->Add(m_baseChoice, 0, wxBOTTOM, 3);
    m_baseProfileCtrl = new wxComboBox(this, ID_BASE_PROFILE, wxString(), wxDefaultPosition, comboSize,
                                       wxArrayString(), wxCB_READONLY);
    choices->Add(m_baseProfileCtrl, 0, wxLEFT, 15);

    inner->Add(new wxStaticLine(this, wxID_STATIC), 0, wxEXPAND | wxALL, 5);

    auto* buttons = new wxStdDialogButtonSizerEx;
    inner->Add(buttons, 0, wxEXPAND | wxALL, 5);
    auto* ok = new wxButton(this, wxID_OK, _("OK"));
    ok->SetDefault();
    SetHelp(ok, _("Confirms your choices."));
    buttons->AddButton(ok);
    auto* cancel = new wxButton(this, wxID_CANCEL, _("Cancel"));
    SetHelp(cancel, _("Cancels this operation."));
    buttons->AddButton(cancel);
    auto* help = new wxButton(this, wxID_HELP, _("&Help"));
    SetHelp(help, _("Show help on this dialog."));
    buttons->AddButton(help);
    buttons->Realize();

    m_nameCtrl->SetValidator(wxGenericValidator(&m_data.m_name));
    m_descriptionCtrl->SetValidator(wxGenericValidator(&m_data.m_description));
    m_formatChoice->SetValidator(wxGenericValidator(&m_data.m_useFormatDefaults));
    m_formatCtrl->SetValidator(wxGenericValidator(&m_data.m_format));
    m_baseChoice->SetValidator(wxGenericValidator(&m_data.m_useBaseProfile));
    m_baseProfileCtrl->SetValidator(wxGenericValidator(&m_data.m_baseProfile));

    // With names "Basic" and "Draft" and no base profile given, "Basic" is preselected; a given
    // one is kept.
    if (!m_data.m_profileNames.empty()) {
        m_baseProfileCtrl->Append(m_data.m_profileNames);
        if (m_data.m_baseProfile.empty())
            m_data.m_baseProfile = m_data.m_profileNames[0];
    }
    if (!m_data.m_formats.empty()) {
        m_formatCtrl->Append(m_data.m_formats);
        if (m_data.m_format.empty())
            m_data.m_format = m_data.m_formats[0];
    } else {
        // With no formats to pick from, the radio button alone stands for the defaults.
        m_formatCtrl->Hide();
        m_formatChoice->SetLabel(_("&Use defaults"));
    }
    // One of the two radio buttons is on: the base profile when the data asks for it.
    m_data.m_useFormatDefaults = !m_data.m_useBaseProfile;
    // Runs after the combos are filled, because a read-only combo can select only text that is in
    // its list.
    TransferDataToWindow();
}

bool wxNewProfileDialog::ConfirmName()
{
    // The checks read m_data, so the typed text has to be fetched first.
    TransferDataFromWindow();
    const wxString caption = wxTheApp ? wxTheApp->GetAppDisplayName() : wxString();
    if (m_data.m_name.empty()) {
        wxMessageBoxEx(_("Please enter a name."), caption, wxOK | wxICON_INFORMATION, this);
        return false;
    }
    // The comparison is case-sensitive: with "Draft" taken, "Draft" is refused and "draft" is
    // accepted.
    if (m_data.m_profileNames.Index(m_data.m_name, true) != wxNOT_FOUND) {
        wxMessageBoxEx(_("Sorry, this name has already been used."), caption, wxOK | wxICON_INFORMATION, this);
        return false;
    }
    return true;
}

void wxNewProfileDialog::OnOKClick(wxCommandEvent& event)
{
    // Skipping passes the click to wxDialog, which closes with wxID_OK; without it the event ends
    // here and the dialog stays open.
    if (ConfirmName())
        event.Skip();
}

void wxNewProfileDialog::OnFormatUpdate(wxUpdateUIEvent& event)
{
    event.Enable(m_formatChoice && m_formatChoice->GetValue());
}

void wxNewProfileDialog::OnBaseProfileUpdate(wxUpdateUIEvent& event)
{
    event.Enable(m_baseChoice && m_baseChoice->GetValue());
}

void wxNewProfileDialog::OnHelpClick(wxCommandEvent&)
{
    if (sm_uiCustomization)
        sm_uiCustomization->ShowHelp(sm_helpId, this);
}

void wxNewProfileDialog::OnHelpUpdate(wxUpdateUIEvent& event)
{
    // Update events repeat, so the button follows a customization or topic set while the dialog is
    // open.
    event.Enable(sm_uiCustomization && sm_helpId != -1);
}
