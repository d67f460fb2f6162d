/*
 * Lets the user choose a preset library and runs its find and replace presets over the project's
 * content documents. The choice lives in three members, the existing pattern, the specified
 * pattern and which of the two is used; they are copied to the controls when the dialog is
 * initialised and back when it is closed. Applying reads the controls directly, so it follows what
 * is on screen at that moment and leaves the dialog open for another run. The project is needed
 * for applying, and the preset source for listing and managing libraries. The source has to be set
 * before Create if its libraries are to appear in the list.
 */
#include "build/cleanup/qbApplyPresetsDialog.h"

#include "build/BookSections.h"
#include "build/cleanup/ApplyPresets.h"
#include "framework/tsProjectManager.h"
#include "project/qbProject.h"
#include "richtextutils/wxRichTextAdvancedFindPresetLibrary.h"
#include "richtextutils/wxRichTextAdvancedFindPresetManagerDialog.h"
#include "richtextutils/wxRichTextAdvancedFindPresetManagerPanel.h"
#include "ui/wxMessageDialogEx.h"
#include "ui/wxStdDialogButtonSizerEx.h"
#include "ui/wxUICustomization.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/gauge.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <vector>

namespace {

const int kHelpTopic = 1212;

} // namespace

wxIMPLEMENT_CLASS(qbApplyPresetsDialog, wxDialog);

qbApplyPresetsDialog::qbApplyPresetsDialog(wxWindow* parent, wxWindowID id, const wxString& caption,
                                           const wxPoint& pos, const wxSize& size, long style)
{
    Create(parent, id, caption, pos, size, style);
}

// The extra style keeps the dialog's command events from travelling on to handlers of the parent
// window. The controls are built here but receive their values later, in TransferDataToWindow. The
// sizer then sets the smallest size and fits the window to it before it is centred.
bool qbApplyPresetsDialog::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                                  const wxSize& size, long style)
{
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    wxDialog::Create(parent, id, caption, pos, size, style);
    CreateControls();
    if (GetSizer())
        GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
    return true;
}

void qbApplyPresetsDialog::CreateControls()
{
    const auto describe = MakeHelpTextSetter(wxMessageDialogEx::GetUICustomization());
    wxBoxSizer* column = MakeDialogColumn(this, ConvertDialogToPixels(wxSize(3, 0)).x);
    const int border = ConvertDialogToPixels(wxSize(3, 0)).x;

    auto* intro = new wxStaticText(this, wxID_STATIC,
                                   _("Apply Find and Replace presets to your project. You will be able to undo the "
                                     "operation after you close the dialog."));
    intro->Wrap(ConvertDialogToPixels(wxSize(280, 0)).x);
    column->Add(intro, 0, wxALIGN_LEFT | wxALL, border);
    column->Add(ConvertDialogToPixels(wxSize(3, 3)).x, ConvertDialogToPixels(wxSize(3, 3)).y, 0, wxALL, border);

    // Two columns, radio button and field; the second column takes any extra width, so long
    // library paths get the room.
    auto* grid = new wxFlexGridSizer(0, 2, 0, 0);
    grid->AddGrowableCol(1);
    // wxRB_GROUP starts a group and the next radio button, made without it, joins the same group,
    // so choosing one clears the other.
    m_existingButton = new wxRadioButton(this, ID_USE_EXISTING, _("Use &existing preset library settings:"),
                                         wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    m_existingButton->SetValue(false);
    grid->Add(m_existingButton, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
    m_existingText = new wxTextCtrl(this, ID_EXISTING_PATTERN, wxEmptyString, wxDefaultPosition,
                                    wxSize(ConvertDialogToPixels(wxSize(150, 0)).x, -1), wxTE_READONLY);
    grid->Add(m_existingText, 1, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL, border);
    m_specifiedButton = new wxRadioButton(this, ID_USE_SPECIFIED, _("Use &specified preset library settings:"));
    m_specifiedButton->SetValue(false);
    grid->Add(m_specifiedButton, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
    m_specifiedCombo = new wxComboBox(this, ID_SPECIFIED_PATTERN, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                      0, nullptr, wxCB_DROPDOWN);
    grid->Add(m_specifiedCombo, 1, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL, border);
    column->Add(grid, 0, wxEXPAND | wxALL, border);
    column->Add(ConvertDialogToPixels(wxSize(3, 3)).x, ConvertDialogToPixels(wxSize(3, 3)).y, 0, wxALL, border);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* apply = new wxButton(this, ID_APPLY, _("Apply &Presets"));
    // As the default button, this one is pressed by Enter, so Enter starts a run rather than
    // closing the dialog.
    apply->SetDefault();
    describe(apply, _("Applies the presets to the whole project."));
    buttons->Add(apply, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
    auto* manage = new wxButton(this, ID_MANAGE, _("&Manage Presets"));
    describe(manage, _("Shows the preset management dialog."));
    buttons->Add(manage, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
    column->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, border);

    column->Add(ConvertDialogToPixels(wxSize(3, 3)).x, ConvertDialogToPixels(wxSize(3, 3)).y, 0, wxALL, border);
    column->Add(new wxStaticLine(this, wxID_STATIC), 0, wxEXPAND | wxALL, border);

    auto* bottom = new wxBoxSizer(wxHORIZONTAL);
    // The range of 100 lasts only until TransferDataToWindow sets its own.
    m_progress = new wxGauge(this, ID_PROGRESS, 100, wxDefaultPosition,
                             wxSize(-1, ConvertDialogToPixels(wxSize(0, 12)).y), wxGA_HORIZONTAL);
    bottom->Add(m_progress, 1, wxALIGN_CENTER_VERTICAL | wxALL, border);
    auto* row = new wxStdDialogButtonSizerEx;
    // With the id wxID_CANCEL, Escape is handled as a press of this button, so both ways out pass
    // through OnClose and keep the choice.
    auto* close = new wxButton(this, wxID_CANCEL, _("Close"));
    describe(close, _("Closes this dialog."));
    row->AddButton(close);
    auto* help = new wxButton(this, wxID_HELP, _("&Help"));
    describe(help, _("Shows help on this dialog."));
    row->AddButton(help);
    // Realize puts the buttons in the platform's order, so it has to follow the last AddButton.
    row->Realize();
    bottom->Add(row, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
    column->Add(bottom, 0, wxEXPAND | wxALL, border);

    if (m_useSpecified)
        m_specifiedButton->SetValue(true);
    // Read once, while the controls are built; without a source the combo box starts with no
    // entries and a path can still be typed.
    if (m_source)
        m_specifiedCombo->Append(m_source->GetLibraryPaths());

    // The field beside the unselected radio button is disabled. The state is worked out again with
    // each update event, so no handler for the radio buttons is needed.
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) { event.Enable(m_existingButton->GetValue()); },
         ID_EXISTING_PATTERN);
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) { event.Enable(m_specifiedButton->GetValue()); },
         ID_SPECIFIED_PATTERN);
    Bind(wxEVT_BUTTON, &qbApplyPresetsDialog::OnApplyPresets, this, ID_APPLY);
    Bind(wxEVT_BUTTON, &qbApplyPresetsDialog::OnManagePresets, this, ID_MANAGE);
    Bind(wxEVT_BUTTON, &qbApplyPresetsDialog::OnClose, this, wxID_CANCEL);
    Bind(wxEVT_BUTTON, &qbApplyPresetsDialog::OnHelp, this, wxID_HELP);
}

// An empty specified pattern falls back to the first listed library: with "a.xml" and "b.xml" in
// the list, the box shows "a.xml", and closing the dialog then stores that as the specified
// pattern. With an empty list the box stays empty.
bool qbApplyPresetsDialog::TransferDataToWindow()
{
    m_existingText->SetValue(m_existingPattern);
    if (m_specifiedPattern.empty() && m_specifiedCombo->GetCount() > 0)
        m_specifiedCombo->SetValue(m_specifiedCombo->GetString(0));
    else
        m_specifiedCombo->SetValue(m_specifiedPattern);
    // The focus goes to the chosen radio button, so the keyboard starts on the active choice.
    if (m_useSpecified) {
        m_specifiedButton->SetValue(true);
        m_specifiedButton->SetFocus();
    } else {
        m_existingButton->SetValue(true);
        m_existingButton->SetFocus();
    }
    m_progress->SetRange(10);
    m_progress->SetValue(0);
    return true;
}

// Copies the choice back without checking it; an empty pattern is accepted here and turned away in
// ApplyPresets.
bool qbApplyPresetsDialog::TransferDataFromWindow()
{
    m_existingPattern = m_existingText->GetValue();
    m_specifiedPattern = m_specifiedCombo->GetValue();
    m_useSpecified = m_specifiedButton->GetValue();
    return true;
}

// Returns the number of replacements, or -1 when nothing was run because the pattern is empty or
// there is no project. A result of 0 therefore means that the presets ran and replaced nothing.
int qbApplyPresetsDialog::ApplyPresets()
{
    // Taken from the controls, since the members are not brought up to date until the dialog is
    // closed.
    const wxString pattern = m_specifiedButton->GetValue() ? m_specifiedCombo->GetValue() : m_existingText->GetValue();
    if (pattern.empty() || !m_project)
        return -1;
    wxBusyCursor busy;
    m_progress->SetValue(0);
    // The run does not go back to the event loop first, so the reset gauge is painted now instead
    // of waiting for the next paint event.
    Update();
    tsDocumentList documents;
    std::vector<int> depths;
    GetContentDocuments(*m_project, documents, depths);
    // The gauge is handed over so that progress can be shown during the run; it is set back to
    // zero once the user has closed the count message.
    const int replaced = ApplyFindReplacePresets(*m_project, documents, pattern, m_progress, true);
    tsProjectManager::Prompt(wxString::Format(_("There were %d replacements."), replaced),
                             tsProjectManager::AppDisplayName(), wxOK | wxICON_INFORMATION, this);
    m_progress->SetValue(0);
    Update();
    return replaced;
}

void qbApplyPresetsDialog::OnApplyPresets(wxCommandEvent&)
{
    ApplyPresets();
}

// The source is given to the manager before Create, in the same order this dialog needs for its
// own. Without a source the button does nothing.
void qbApplyPresetsDialog::OnManagePresets(wxCommandEvent&)
{
    if (!m_source)
        return;
    wxRichTextAdvancedFindPresetManagerDialog manager;
    manager.SetSource(m_source);
    manager.Create(this, wxRichTextAdvancedFindPresetManagerDialog::ID_PRESET_MANAGER_DIALOG,
                   _("Find and Replace Presets"));
    manager.ShowModal();
    // Saving depends on whether the panel reports changes and not on how the manager was closed,
    // as the result of ShowModal is not looked at.
    if (manager.GetPanel() && manager.GetPanel()->IsModified())
        m_source->SaveAll();
}

// The default handling of a Cancel button closes the dialog without copying the controls back, so
// that is done here first; skipping the event then lets the closing go ahead.
void qbApplyPresetsDialog::OnClose(wxCommandEvent& event)
{
    TransferDataFromWindow();
    event.Skip();
}

// Help goes through the customization object; without one, the button has no effect.
void qbApplyPresetsDialog::OnHelp(wxCommandEvent&)
{
    if (wxUICustomization* customization = wxMessageDialogEx::GetUICustomization())
        customization->ShowHelp(kHelpTopic, this);
}
