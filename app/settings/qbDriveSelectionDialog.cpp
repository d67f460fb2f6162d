/*
 * Lets the user pick or type a drive and closes with OK only once that drive is found to exist.
 * The text travels between the combo box and m_drive through a validator, so the box is current
 * after TransferDataToWindow and m_drive after TransferDataFromWindow. Callers set the drive and
 * the options before showing the dialog, then go by its modal result, because m_drive can hold a
 * rejected path after Cancel.
 */
#include "app/settings/qbDriveSelectionDialog.h"

#include "foundation/DriveList.h"
#include "ui/wxMessageDialogEx.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/dirdlg.h>
#include <wx/msgdlg.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/valgen.h>

namespace {

const int Border = 5;

void Describe(wxWindow* control, const wxString& help)
{
    // Asked before any settings are read: the tips are always shown.
    control->SetHelpText(help);
    control->SetToolTip(help);
}

} // namespace

wxIMPLEMENT_CLASS(qbDriveSelectionDialog, wxDialog);

qbDriveSelectionDialog::qbDriveSelectionDialog(wxWindow* parent, wxWindowID id, const wxString& title,
                                               const wxPoint& pos, const wxSize& size, long style)
{
    // Set before Create because the context help style has no effect on a window that already
    // exists. The recursive validation style lets the transfer calls reach validators in nested
    // windows.
    SetExtraStyle(wxWS_EX_VALIDATE_RECURSIVELY | wxWS_EX_BLOCK_EVENTS | wxDIALOG_EX_CONTEXTHELP);
    wxDialog::Create(parent, id, title, pos, size, style, wxS("dialog"));
    CreateControls();
    // Needs the sizer that CreateControls installs; centring follows because it depends on the
    // final size.
    GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
}

void qbDriveSelectionDialog::CreateControls()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    auto* heading = new wxStaticText(this, wxID_ANY, _("Drive Selection"));
    wxFont bold = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    bold.SetWeight(wxFONTWEIGHT_BOLD);
    heading->SetFont(bold);
    top->Add(heading, 0, wxALL, Border);
    auto* text = new wxStaticText(
        this, wxID_ANY,
        _("Quobe needs to know what drive to use for your work and settings.\n\nIf you no longer wish to use an "
          "external drive for these, press Not Required and Quobe won't prompt you again. You can restore the "
          "behaviour later from Mobile Preferences, on the View menu."));
    text->Wrap(ConvertDialogToPixels(wxSize(267, -1)).x);
    top->Add(text, 0, wxALL, Border);

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(this, wxID_ANY, _("&Drive:")), 0, wxALIGN_CENTER_VERTICAL | wxALL, Border);
    // The validator keeps the address of m_drive, a member, so the target lives as long as the
    // box. The style leaves the text editable, which allows a folder that is not in the list.
    m_driveBox = new wxComboBox(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0, nullptr,
                                wxCB_DROPDOWN, wxGenericValidator(&m_drive));
    Describe(m_driveBox, _("The drive to use for settings and work."));
    row->Add(m_driveBox, 1, wxALIGN_CENTER_VERTICAL | wxALL, Border);
    auto* browse = new wxButton(this, wxID_ANY, _("&Browse..."));
    Describe(browse, _("Click to browse for a drive."));
    browse->Bind(wxEVT_BUTTON, &qbDriveSelectionDialog::OnBrowse, this);
    row->Add(browse, 0, wxALIGN_CENTER_VERTICAL | wxALL, Border);
    top->Add(row, 0, wxEXPAND | wxALL, Border);
    top->Add(new wxStaticLine(this), 0, wxEXPAND | wxLEFT | wxRIGHT, Border);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    auto* notRequired = new wxButton(this, ID_NOT_REQUIRED, _("Not Required"));
    Describe(notRequired, _("Click to restore normal working without an external drive."));
    buttons->Add(notRequired, 0, wxALL, Border);
    auto* cancel = new wxButton(this, wxID_CANCEL, _("Cancel"));
    Describe(cancel, _("Click to quit the program."));
    buttons->Add(cancel, 0, wxALL, Border);
    auto* ok = new wxButton(this, wxID_OK, _("OK"));
    Describe(ok, _("Click to confirm your selection."));
    ok->SetDefault();
    buttons->Add(ok, 0, wxALL, Border);
    top->Add(buttons, 0, wxEXPAND | wxALL, Border);

    // Button events travel up from the buttons to the dialog, so binding here by id is enough.
    // Cancel has no handler of its own and gets the standard dialog treatment, ending with
    // wxID_CANCEL.
    Bind(wxEVT_BUTTON, &qbDriveSelectionDialog::OnNotRequired, this, ID_NOT_REQUIRED);
    Bind(wxEVT_UPDATE_UI, &qbDriveSelectionDialog::OnUpdateNotRequired, this, ID_NOT_REQUIRED);
    Bind(wxEVT_BUTTON, &qbDriveSelectionDialog::OnOK, this, wxID_OK);
}

bool qbDriveSelectionDialog::TransferDataToWindow()
{
    wxDialog::TransferDataToWindow();
    // Read after the validator has filled the box and before the list is replaced, since selecting
    // the first entry overwrites the text.
    const wxString typed = m_driveBox->GetValue();
    wxArrayString roots;
    wxArrayString names;
    ListDrives(roots, names, true);
    m_driveBox->Set(roots);
    if (!roots.empty())
        m_driveBox->SetSelection(0);
    // A drive already in m_drive wins, then the known external drive, then the first one listed.
    // With /media/a and /media/b mounted and neither string set, the box shows /media/a; with
    // m_drive at /media/c it shows /media/c although that is not listed.
    if (!typed.empty())
        m_driveBox->SetValue(typed);
    else if (!m_currentExternalDrive.empty())
        m_driveBox->SetValue(m_currentExternalDrive);
    return true;
}

// Changes just the text in the box; m_drive follows when OK is pressed.
void qbDriveSelectionDialog::OnBrowse(wxCommandEvent&)
{
    wxDirDialog dialog(this, _("Drive Path"), m_driveBox->GetValue(), wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
    if (dialog.ShowModal() == wxID_OK)
        m_driveBox->SetValue(dialog.GetPath());
}

// Leaves without transferring the text, so m_drive stays as it was and the result alone carries
// the answer.
void qbDriveSelectionDialog::OnNotRequired(wxCommandEvent&)
{
    EndModal(ID_NOT_REQUIRED);
}

// Asked again whenever the window updates its controls, so SetAllowNotRequired also works after
// the button has been made.
void qbDriveSelectionDialog::OnUpdateNotRequired(wxUpdateUIEvent& event)
{
    event.Enable(m_allowNotRequired);
}

// The text must be moved into m_drive before the check, which looks at the member and not at the
// box.
void qbDriveSelectionDialog::OnOK(wxCommandEvent&)
{
    TransferDataFromWindow();
    if (DriveExists(m_drive)) {
        EndModal(wxID_OK);
        return;
    }
    wxMessageBoxEx(_("Sorry, this drive does not exist. Perhaps you forgot to plug it in."), _("Drive Selection"),
                 wxOK | wxICON_INFORMATION, this);
    // Lists the drives again, so one plugged in while the message was up is offered. The rejected
    // text comes back from m_drive and can be corrected; if it was empty, a default is proposed
    // instead.
    TransferDataToWindow();
}
