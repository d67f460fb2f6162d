/*
 * Lays out the dialog's controls by hand and ties them to the members of the wxTool passed to
 * Create. Create stores the tool before it builds the controls, because the validators are given
 * the addresses of that tool's members. wxDialog fills the fields through those validators when
 * the dialog is shown. On OK, ConfirmFields writes them back and checks them, and only a pass lets
 * the event reach wxDialog, which closes the window. The browse buttons change just the text
 * fields, so a chosen path reaches the tool with the next transfer.
 */
#include "tools/wxToolPropertiesDialog.h"

#include "tools/wxTool.h"
#include "ui/wxImageBrowserSettings.h"
#include "ui/wxMessageDialogEx.h"
#include "ui/wxUICustomization.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valgen.h>

wxIMPLEMENT_CLASS(wxToolPropertiesDialog, wxDialog);

// wxID_CANCEL has no entry, so wxDialog's own handling closes the dialog without a transfer.
wxBEGIN_EVENT_TABLE(wxToolPropertiesDialog, wxDialog)
    EVT_BUTTON(ID_BROWSE_LOCATION, wxToolPropertiesDialog::OnBrowseLocation)
    EVT_BUTTON(ID_BROWSE_ICON, wxToolPropertiesDialog::OnBrowsePicture)
    EVT_BUTTON(wxID_OK, wxToolPropertiesDialog::OnOK)
    EVT_BUTTON(wxID_HELP, wxToolPropertiesDialog::OnHelp)
wxEND_EVENT_TABLE()

int wxToolPropertiesDialog::sm_helpId = -1;
// Shared by all dialogs of this class and not deleted here. Null is allowed: tooltips then stay on
// and Help does nothing.
wxUICustomization* wxToolPropertiesDialog::sm_uiCustomization = nullptr;

// The constructors call this before Create, so that the pointers are null, not undefined, until
// the controls exist.
void wxToolPropertiesDialog::Init()
{
    m_titleCtrl = nullptr;
    m_locationCtrl = nullptr;
    m_descriptionCtrl = nullptr;
    m_iconCtrl = nullptr;
    m_showOnDesktopCtrl = nullptr;
    m_tool = nullptr;
    m_imageBrowserSettings = nullptr;
}

bool wxToolPropertiesDialog::Create(wxTool* tool, wxImageBrowserSettings* settings, wxWindow* parent,
                                    wxWindowID id, const wxString& caption, const wxPoint& pos,
                                    const wxSize& size, long style)
{
    m_tool = tool;
    m_imageBrowserSettings = settings;
    // The context help style only takes effect when it is set before the window is created.
    SetExtraStyle(wxWS_EX_VALIDATE_RECURSIVELY | wxWS_EX_BLOCK_EVENTS | wxDIALOG_EX_CONTEXTHELP);
    if (!wxDialog::Create(parent, id, caption, pos, size, style, wxT("dialog")))
        return false;
    CreateControls();
    // Must follow CreateControls: it fits the window to the finished layout and makes that the
    // smallest size the user can drag it to.
    if (GetSizer())
        GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
    return true;
}

bool wxToolPropertiesDialog::ShowToolTips()
{
    return !sm_uiCustomization || sm_uiCustomization->ShowToolTips();
}

// The tooltip setting is read once, while the controls are built; a later change does not alter a
// dialog that is already open.
void wxToolPropertiesDialog::SetHelp(wxWindow* control, const wxString& help)
{
    control->SetHelpText(help);
    if (ShowToolTips())
        control->SetToolTip(help);
}

void wxToolPropertiesDialog::CreateControls()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    auto* column = new wxBoxSizer(wxVERTICAL);
    top->Add(column, 1, wxEXPAND | wxALL, 5);

    auto* heading = new wxStaticText(this, wxID_STATIC, _("Tool Properties"));
    wxFont bold = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    bold.SetWeight(wxFONTWEIGHT_BOLD);
    heading->SetFont(bold);
    column->Add(heading, 0, wxALL, 5);

    // Three columns: label, field, browse button. The sizer fills cells in the order of the Add
    // calls, so a row without a label or button needs an empty spacer, or the following controls
    // would slip one column. Growable indexes count from 0: column 1 holds the fields, row 2 the
    // description.
    auto* grid = new wxFlexGridSizer(3, 5, 5);
    grid->AddGrowableCol(1);
    grid->AddGrowableRow(2);
    column->Add(grid, 1, wxEXPAND | wxALL, 5);

    grid->Add(new wxStaticText(this, wxID_STATIC, _("&Title:")), 0, wxALIGN_CENTER_VERTICAL);
    m_titleCtrl = new wxTextCtrl(this, ID_TITLE);
    SetHelp(m_titleCtrl, _("Give the tool a helpful, unique title."));
    grid->Add(m_titleCtrl, 1, wxEXPAND);
    grid->AddSpacer(0);

    grid->Add(new wxStaticText(this, wxID_STATIC, _("&Location:")), 0, wxALIGN_CENTER_VERTICAL);
    m_locationCtrl = new wxTextCtrl(this, ID_LOCATION);
    SetHelp(m_locationCtrl, _("The location of the application."));
    grid->Add(m_locationCtrl, 1, wxEXPAND);
    auto* browseLocation = new wxButton(this, ID_BROWSE_LOCATION, _("&Browse..."));
    SetHelp(browseLocation, _("Click to browse for an application."));
    grid->Add(browseLocation);

    grid->Add(new wxStaticText(this, wxID_STATIC, _("&Description:")), 0, wxALIGN_TOP);
    m_descriptionCtrl =
        new wxTextCtrl(this, ID_DESCRIPTION, wxString(), wxDefaultPosition, wxSize(400, 70), wxTE_MULTILINE | wxTE_RICH2);
    SetHelp(m_descriptionCtrl, _("A description, optionally with HTML tags."));
    grid->Add(m_descriptionCtrl, 1, wxEXPAND);
    grid->AddSpacer(0);

    grid->Add(new wxStaticText(this, wxID_STATIC, _("&Icon:")), 0, wxALIGN_CENTER_VERTICAL);
    m_iconCtrl = new wxTextCtrl(this, ID_ICON);
    SetHelp(m_iconCtrl, _("The location of an image about 100 pixels wide."));
    grid->Add(m_iconCtrl, 1, wxEXPAND);
    auto* browseIcon = new wxButton(this, ID_BROWSE_ICON, _("&Browse..."));
    SetHelp(browseIcon, _("Click to browse for a large icon."));
    grid->Add(browseIcon);

    grid->AddSpacer(0);
    m_showOnDesktopCtrl = new wxCheckBox(this, ID_SHOW_ON_DESKTOP, _("&Show on Desktop"));
    SetHelp(m_showOnDesktopCtrl, _("Check to show the tool on the desktop."));
    grid->Add(m_showOnDesktopCtrl);
    grid->AddSpacer(0);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    column->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 5);
    auto* ok = new wxButton(this, wxID_OK, _("OK"));
    ok->SetDefault();
    SetHelp(ok, _("Click to confirm your changes."));
    buttons->Add(ok, 0, wxALL, 5);
    auto* cancel = new wxButton(this, wxID_CANCEL, _("Cancel"));
    SetHelp(cancel, _("Click to cancel your changes."));
    buttons->Add(cancel, 0, wxALL, 5);
    auto* help = new wxButton(this, wxID_HELP, _("&Help"));
    SetHelp(help, _("Click to get more help on this dialog."));
    buttons->Add(help, 0, wxALL, 5);

    // Each validator keeps a pointer into the tool, so the tool must outlive the dialog. Without a
    // tool the fields start empty and the checks of OK still work on the controls.
    if (m_tool) {
        m_titleCtrl->SetValidator(wxGenericValidator(&m_tool->m_title));
        m_locationCtrl->SetValidator(wxGenericValidator(&m_tool->m_location));
        m_descriptionCtrl->SetValidator(wxGenericValidator(&m_tool->m_description));
        m_iconCtrl->SetValidator(wxGenericValidator(&m_tool->m_largeIconLocation));
        m_showOnDesktopCtrl->SetValidator(wxGenericValidator(&m_tool->m_showOnDesktop));
    }
}

// The transfer comes first, so the tool already holds the entered values when a later check fails.
bool wxToolPropertiesDialog::ConfirmFields()
{
    if (!TransferDataFromWindow())
        return false;
    if (m_titleCtrl->GetValue().empty()) {
        const wxString location = m_locationCtrl->GetValue();
        if (location.empty()) {
            wxMessageBoxEx(_("Please enter a title."), _("Tool Properties"), wxICON_INFORMATION | wxOK, this);
            return false;
        }
        // "/usr/bin/gedit" gives the title "gedit" where the separator is "/". A location without
        // a separator is taken whole.
        wxString title = location.AfterLast(wxFileName::GetPathSeparator());
        // A location that ends in a separator leaves nothing after it, so the whole location
        // becomes the title.
        if (title.empty())
            title = location;
        // The control needs the title as well as the tool: wxDialog's OK handling transfers the
        // fields once more, and an empty control would wipe the title just set.
        m_titleCtrl->SetValue(title);
        if (m_tool)
            m_tool->m_title = title;
    }
    if (m_locationCtrl->GetValue().empty()) {
        wxMessageBoxEx(_("Please enter a location."), _("Tool Properties"), wxICON_INFORMATION | wxOK, this);
        return false;
    }
    // A new tool takes the entered location as its identity. A tool that already has an identity
    // keeps it, even when its location was edited.
    if (m_tool && m_tool->m_untranslatedLocation.empty())
        m_tool->m_untranslatedLocation = m_tool->m_location;
    return true;
}

void wxToolPropertiesDialog::OnOK(wxCommandEvent& event)
{
    // Skipping passes the event on to wxDialog, which ends the dialog with wxID_OK. Without the
    // skip the dialog stays open.
    if (ConfirmFields())
        event.Skip();
}

void wxToolPropertiesDialog::OnBrowseLocation(wxCommandEvent&)
{
    // Split so that the file dialog opens in the folder of the present location with its file name
    // filled in.
    const wxFileName current(m_locationCtrl->GetValue());
    wxFileDialog dialog(this, _("Choose an application or document"), current.GetPath(), current.GetFullName(),
                        _("Program files (*.exe)|*.exe|All files (*.*)|*.*"), wxFD_OPEN, wxDefaultPosition,
                        wxDefaultSize, wxT("filedlg"));
    // Programs here seldom end in ".exe": start on the filter that shows them.
    dialog.SetFilterIndex(1);
    if (dialog.ShowModal() == wxID_OK)
        m_locationCtrl->SetValue(dialog.GetPath());
}

// The picture is chosen in the file dialog, which starts where the last picture was taken from.
void wxToolPropertiesDialog::OnBrowsePicture(wxCommandEvent&)
{
    const wxFileName current(m_iconCtrl->GetValue());
    wxString folder = current.GetPath();
    // The remembered folder counts only while the field is empty; otherwise the folder of the
    // entered picture is used.
    if (m_iconCtrl->GetValue().empty() && m_imageBrowserSettings)
        folder = m_imageBrowserSettings->GetFolder();
    wxFileDialog dialog(this, _("Select Picture"), folder, current.GetFullName(),
                        _("Pictures (*.png;*.jpg;*.jpeg;*.gif;*.bmp;*.xpm)|*.png;*.PNG;*.jpg;*.JPG;*.jpeg;*.JPEG;*.gif;"
                          "*.GIF;*.bmp;*.BMP;*.xpm;*.XPM|All files (*.*)|*.*"),
                        wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    const bool chosen = dialog.ShowModal() == wxID_OK;
    if (chosen)
        m_iconCtrl->SetValue(dialog.GetPath());
    // Stored as soon as a picture is chosen, so the folder is remembered even if this dialog is
    // then cancelled.
    if (m_imageBrowserSettings && chosen)
        m_imageBrowserSettings->SetFolder(wxFileName(dialog.GetPath()).GetPath());
}

void wxToolPropertiesDialog::OnHelp(wxCommandEvent&)
{
    // -1 stands for no help topic. Without a topic or a customization the button does nothing.
    if (sm_helpId != -1 && sm_uiCustomization)
        sm_uiCustomization->ShowHelp(sm_helpId, this);
}
