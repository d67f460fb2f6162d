/*
 * Shows and edits how the program uses an external drive: whether data goes there, whether the
 * drive is remembered, and whether the settings themselves are kept on it. The drive and its two
 * options pass through validators straight into the caller's string and settings. The portable
 * settings box is different: OnOK compares it with the state the dialog was opened with, then
 * writes or removes a startup file in the program folder and asks for a restart.
 * ShowMobilePreferencesDialog collects that state and opens the dialog on the program's live
 * values.
 */
#include "app/settings/qbMobilePreferencesDialog.h"

#include "app/qbInstallerWizard.h"
#include "app/qbQuobeApp.h"
#include "app/settings/ConfigFiles.h"
#include "app/settings/qbAppValues.h"
#include "app/settings/qbSettings.h"
#include "foundation/DriveList.h"
#include "ui/wxMessageDialogEx.h"
#include "ui/wxStdDialogButtonSizerEx.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/display.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valgen.h>

namespace {

const int Border = 5;
const int Indent = 15;
const int ID_INSTALL = 20301;
const int ID_DRIVE = 20302;
const int ID_USE_FOR_DATA = 20303;
const int ID_REMEMBER = 20304;

wxString StartupFilePath(const wxString& programFolder)
{
    return wxFileName(programFolder, qbMobilePreferencesDialog::GetStartupFileName()).GetFullPath();
}

} // namespace

wxIMPLEMENT_CLASS(qbMobilePreferencesDialog, wxScrollingDialog);

// Keeps references to the settings and the drive text, which the validators write to, so both must
// outlive the dialog.
qbMobilePreferencesDialog::qbMobilePreferencesDialog(wxWindow* parent, qbSettings& settings,
                                                     wxString& externalDrive, const qbPortableUse& use,
                                                     wxWindowID id, const wxString& caption, const wxPoint& pos,
                                                     const wxSize& size, long style)
    : m_settings(settings), m_externalDrive(externalDrive), m_use(use)
{
    // The context help style has to be set before the window is created, hence the two steps.
    // Recursive validation lets the transfers reach controls in nested windows, and blocking
    // events keeps command events from travelling on to the parent window.
    SetExtraStyle(wxWS_EX_VALIDATE_RECURSIVELY | wxWS_EX_BLOCK_EVENTS | wxDIALOG_EX_CONTEXTHELP);
    wxScrollingDialog::Create(parent, id, caption, pos, size, style);
    CreateControls();
    GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
    Bind(wxEVT_BUTTON, &qbMobilePreferencesDialog::OnOK, this, wxID_OK);
    Bind(wxEVT_BUTTON, &qbMobilePreferencesDialog::OnHelp, this, wxID_HELP);
    Bind(wxEVT_BUTTON, &qbMobilePreferencesDialog::OnInstallOnExternalDrive, this, ID_INSTALL);
    for (const int control : {ID_DRIVE, ID_USE_FOR_DATA, ID_REMEMBER, ID_INSTALL})
        Bind(wxEVT_UPDATE_UI, &qbMobilePreferencesDialog::OnUpdateExternalDriveControls, this, control);
}

void qbMobilePreferencesDialog::SetHelp(wxWindow* control, const wxString& help)
{
    control->SetHelpText(help);
    if (m_settings.m_showToolTips)
        control->SetToolTip(help);
}

void qbMobilePreferencesDialog::AddHeading(wxSizer* sizer, const wxString& text)
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto* heading = new wxStaticText(this, wxID_ANY, text);
    wxFont bold = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    bold.SetWeight(wxFONTWEIGHT_BOLD);
    heading->SetFont(bold);
    row->Add(heading, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, Border);
    row->Add(new wxStaticLine(this), 1, wxALIGN_CENTER_VERTICAL);
    sizer->Add(row, 0, wxEXPAND | wxALL, Border);
}

void qbMobilePreferencesDialog::CreateControls()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    auto* column = new wxBoxSizer(wxVERTICAL);
    top->Add(column, 1, wxEXPAND | wxALL, Border);
    // The 313 is in dialog units, which follow the font, so the wrapped texts keep their
    // proportions when the font is larger.
    const int wrap = ConvertDialogToPixels(wxSize(313, -1)).x;
    const auto addText = [&](const wxString& text, int indent) {
        auto* label = new wxStaticText(this, wxID_ANY, text);
        label->Wrap(wrap);
        column->Add(label, 0, wxLEFT | wxRIGHT | wxBOTTOM, Border + indent);
        return label;
    };

    AddHeading(column, _("Mobile Preferences"));
    wxStaticText* introduction =
        addText(_("Quobe can access data from an external drive, and it can also run from the external drive so "
                  "all settings and files are portable."),
                0);
    auto* driveRow = new wxBoxSizer(wxHORIZONTAL);
    driveRow->Add(new wxStaticText(this, wxID_ANY, _("Current mobile drive:")), 0,
                  wxALIGN_CENTER_VERTICAL | wxRIGHT, Border);
    // The validator fills the field from the caller's drive text when the dialog opens, and
    // TransferDataFromWindow writes it back. The two boxes below work the same way on fields of
    // the settings.
    auto* drive = new wxTextCtrl(this, ID_DRIVE, wxString(), wxDefaultPosition,
                                 wxSize(ConvertDialogToPixels(wxSize(100, -1)).x, -1), 0,
                                 wxGenericValidator(&m_externalDrive));
    SetHelp(drive, _("The current mobile drive."));
    driveRow->Add(drive, 1, wxALIGN_CENTER_VERTICAL);
    column->Add(driveRow, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, Border + Indent);
    auto* boxes = new wxBoxSizer(wxHORIZONTAL);
    auto* useForData = new wxCheckBox(this, ID_USE_FOR_DATA, _("Store your &data on the external drive"),
                                      wxDefaultPosition, wxDefaultSize, 0,
                                      wxGenericValidator(&m_settings.m_useExternalDriveForData));
    SetHelp(useForData, _("Check to store data on an external drive even if settings are not."));
    boxes->Add(useForData, 0, wxRIGHT, Border * 2);
    auto* remember = new wxCheckBox(this, ID_REMEMBER, _("&Remember between sessions"), wxDefaultPosition,
                                    wxDefaultSize, 0,
                                    wxGenericValidator(&m_settings.m_persistExternalDriveBetweenSessions));
    SetHelp(remember, _("Check to remember this drive between sessions."));
    boxes->Add(remember, 0);
    column->Add(boxes, 0, wxLEFT | wxRIGHT | wxBOTTOM, Border + Indent);
    addText(_("Only check the option to remember the drive location between sessions if you are sure it won't "
              "change. Otherwise, you will be prompted for the drive if necessary.\n\nThe drive field will be "
              "disabled if Quobe is already running from an external drive."),
            Indent);

    AddHeading(column, _("Running From External Drive"));
    // The status rests on m_use and on the drive as they are while the dialog is built, so the
    // text does not follow later changes of the field.
    if (m_use.m_usingPortableSettings) {
        const wxString shownDrive = m_externalDrive.empty() ? _("unknown") : m_externalDrive;
        m_statusText = m_use.m_runningFromExternalDrive
                           ? wxString::Format(_("Quobe is currently running from an external drive (%s)."), shownDrive)
                           : wxString::Format(_("Quobe is using settings on an external drive (%s)."), shownDrive);
    } else {
        // Drives here are mount points: the one that holds the program stands for its drive.
        wxArrayString roots;
        wxArrayString names;
        ListDrives(roots, names, false);
        const wxString mountPoint = MountPointOf(m_use.m_programFolder, roots);
        // A mount point of / gives "Quobe is currently running conventionally, from drive /.";
        // when none is found the ending is left off and the sentence still reads whole.
        const wxString from =
            mountPoint.empty() ? wxString() : wxString::Format(_(", from drive %s"), mountPoint);
        m_statusText = wxString::Format(_("Quobe is currently running conventionally%s."), from);
    }
    addText(m_statusText, Indent);
    auto* install = new wxButton(this, ID_INSTALL, _("&Install Quobe on External Drive"));
    SetHelp(install, _("Installs the application on an external drive."));
    column->Add(install, 0, wxLEFT | wxRIGHT | wxBOTTOM, Border + Indent);
    addText(_("Note: You can only install on an external drive when running Quobe conventionally from your "
              "computer's main drive."),
            Indent);

    AddHeading(column, _("Portable Settings"));
    addText(_("Check this option so that all Quobe settings are stored on a mobile drive, even when running "
              "conventionally from your computer's main drive. You will be asked to restart Quobe if you change "
              "this option. Don't check this if already installing on external drive (above)."),
            Indent);
    // No validator here: the box starts from the state in use, and OnOK needs both the old and the
    // new value to see whether it changed.
    m_portableSettings = new wxCheckBox(this, wxID_ANY, _("Store all settings on an e&xternal drive"));
    SetHelp(m_portableSettings, _("Check to store settings on a mobile drive."));
    m_portableSettings->SetValue(m_use.m_usingPortableSettings);
    column->Add(m_portableSettings, 0, wxLEFT | wxRIGHT | wxBOTTOM, Border + Indent);

    top->Add(wxMakeOkCancelHelpRow(this, _("Cancels this operation."),
                                   [this](wxWindow* button, const wxString& help) { SetHelp(button, help); }),
             0, wxEXPAND | wxALL, Border);

    // A small screen has no room for the introduction.
    const int display = wxDisplay::GetFromWindow(this);
    const int displayHeight = wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display))
                                  .GetGeometry()
                                  .GetHeight();
    // At 600 pixels or less the introduction is hidden; a screen 768 high keeps it. This runs
    // before the constructor's SetSizeHints, so the hidden text takes no room in the dialog's
    // size.
    if (displayHeight > 0 && displayHeight <= 600)
        introduction->Hide();
}

// Runs for the drive field, its two boxes and the install button, and greys all four while the
// program runs from an external drive.
void qbMobilePreferencesDialog::OnUpdateExternalDriveControls(wxUpdateUIEvent& event)
{
    event.Enable(!m_use.m_runningFromExternalDrive);
}

void qbMobilePreferencesDialog::OnInstallOnExternalDrive(wxCommandEvent&)
{
    // Puts what was typed into the caller's drive text and settings first, so that they are up to
    // date while the wizard runs.
    TransferDataFromWindow();
    qbInstallerWizard wizard(this, qbID_INSTALLER_WIZARD, wxDefaultPosition);
    if (wizard.Run()) {
        // Reached only when the wizard reports success, and its drive goes only into an empty
        // field: a drive already entered stays.
        auto* drive = wxDynamicCast(FindWindow(ID_DRIVE), wxTextCtrl);
        if (drive && drive->GetValue().empty())
            drive->SetValue(wizard.GetDestinationPage()->GetDrivePath());
    }
    // The keyboard comes back to the button, so that the dialog's keys work again.
    if (wxWindow* install = FindWindow(ID_INSTALL))
        install->SetFocus();
}

// The startup file changes only when the box differs from the state in use and the program does
// not run from an external drive. With the box ticked the file is written with the portable
// location; with it cleared the file is removed. The dialog closes in either case, also when
// writing failed, but then without the request to restart.
void qbMobilePreferencesDialog::OnOK(wxCommandEvent&)
{
    // This has to come first: the code below reads the drive and the remember option, which the
    // validators bring up to date only now.
    TransferDataFromWindow();
    const bool wanted = m_portableSettings->GetValue();
    bool restart = false;
    if (!m_use.m_runningFromExternalDrive && wanted != m_use.m_usingPortableSettings) {
        const wxString path = StartupFilePath(m_use.m_programFolder);
        if (wanted) {
            // Unless the drive is to be remembered, an empty text is passed on in its place.
            const wxString drive =
                m_settings.m_persistExternalDriveBetweenSessions ? m_externalDrive : wxString();
            if (WriteStartupConfig(path, GetPortableConfigLocation(), false, drive)) {
                restart = true;
            } else {
                wxMessageBoxEx(wxString::Format(_("Sorry, could not write settings to %s.\n\nThis may be a permissions "
                                                "error - on Linux/Unix, try running the program as superuser or "
                                                "via sudo.\nOr, install the program on your external drive.\n\n"
                                                "Your settings location has not been changed."),
                                              path),
                             _("Message"), wxOK | wxCENTRE);
            }
        } else {
            if (wxFileExists(path)) {
                // Keeps wxWidgets from showing its own message if the file cannot be removed, for
                // as long as quiet is in scope.
                wxLogNull quiet;
                wxRemoveFile(path);
            }
            restart = true;
        }
    }
    if (restart)
        wxMessageBoxEx(_("Settings changed: please restart Quobe."), _("Quobe"), wxOK, this);
    // This handler takes the place of the standard OK handling, so it has to end the dialog
    // itself.
    EndModal(wxID_OK);
}

void qbMobilePreferencesDialog::OnHelp(wxCommandEvent&)
{
    if (qbQuobeApp* app = qbGetQuobeApp())
        app->ShowHelp(wxString::Format(wxS("%d"), HelpId), this);
}

// Returns false only when there is no application object or it has no settings. Cancel gives true
// as well, so the result tells that the dialog was shown, not that something changed.
bool ShowMobilePreferencesDialog(wxWindow* parent)
{
    qbQuobeApp* app = qbGetQuobeApp();
    if (!app || !app->GetSettings())
        return false;
    qbPortableUse use;
    use.m_runningFromExternalDrive = app->GetRunningFromExternalDrive();
    use.m_usingPortableSettings = app->GetLocalSettings();
    use.m_programFolder = app->GetAppDir();
    qbMobilePreferencesDialog dialog(parent, *app->GetSettings(), qbGetAppValues().m_externalDrive, use);
    dialog.ShowModal();
    return true;
}
