/*
 * Lays out a dialog with two radio buttons, each governing one text box, and answers the caller
 * from the live controls, so the answers must be read while the window still exists. Create makes
 * the window first and then calls CreateControls, which fills it and binds the handlers. Update-UI
 * events grey the side that is not chosen, and OnOK asks CanConfirm before it lets a press go on
 * to wxDialog. Since m_showLocalFile is read while the controls are built, changing it takes the
 * default constructor followed by a call to Create.
 */
#include "documents/qbMediaDocumentCreationDialog.h"

#include "ui/wxStdDialogButtonSizerEx.h"

#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

wxIMPLEMENT_DYNAMIC_CLASS(qbMediaDocumentCreationDialog, wxDialog);

namespace {

void SetHelp(wxWindow* window, const wxString& help)
{
    window->SetHelpText(help);
    window->SetToolTip(help);
}

} // namespace

qbMediaDocumentCreationDialog::qbMediaDocumentCreationDialog(wxWindow* parent, wxWindowID id,
                                                             const wxString& caption, const wxPoint& pos,
                                                             const wxSize& size, long style)
{
    Create(parent, id, caption, pos, size, style);
}

bool qbMediaDocumentCreationDialog::Create(wxWindow* parent, wxWindowID id, const wxString& caption,
                                           const wxPoint& pos, const wxSize& size, long style)
{
    // Set before the window exists, because the context-help style is read at creation. Blocking
    // events keeps the dialog's command events from travelling on to the parent window.
    SetExtraStyle(wxWS_EX_VALIDATE_RECURSIVELY | wxWS_EX_BLOCK_EVENTS | wxDIALOG_EX_CONTEXTHELP);
    if (!wxDialog::Create(parent, id, caption, pos, size, style, "dialog"))
        return false;
    CreateControls();
    // Fits the window to its controls and makes that the smallest size, so the size passed in does
    // not last. It has to follow CreateControls, and centring has to follow it.
    if (GetSizer())
        GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
    return true;
}

void qbMediaDocumentCreationDialog::CreateControls()
{
    // Dialog units grow with the font, so the spacing and the box widths keep their proportions to
    // the text.
    const int border = ConvertDialogToPixels(wxSize(3, 0)).x;
    const int indent = ConvertDialogToPixels(wxSize(5, 0)).x;
    const int boxWidth = ConvertDialogToPixels(wxSize(220, 0)).x;
    m_mainSizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(m_mainSizer);
    auto* column = new wxBoxSizer(wxVERTICAL);
    m_mainSizer->Add(column, 1, wxEXPAND | wxALL, border);

    // wxRB_GROUP opens the group, and the remote button, made later without the flag, joins it. A
    // radio button created between the two would join as well.
    m_localButton =
        new wxRadioButton(this, ID_LOCAL, _("&Local resource"), wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    m_localButton->SetValue(true);
    SetHelp(m_localButton, _("Create a media document from a local file."));
    column->Add(m_localButton, 0, wxALL, border);
    m_fileRow = new wxBoxSizer(wxHORIZONTAL);
    column->Add(m_fileRow, 0, wxEXPAND);
    m_fileRow->AddSpacer(indent);
    m_fileRow->Add(new wxStaticText(this, wxID_STATIC, _("&File:")), 0, wxALIGN_CENTER_VERTICAL | wxALL,
                   border);
    m_fileCtrl = new wxTextCtrl(this, ID_FILE, wxEmptyString, wxDefaultPosition, wxSize(boxWidth, -1));
    m_fileRow->Add(m_fileCtrl, 1, wxALIGN_CENTER_VERTICAL | wxALL, border);
    auto* browse = new wxButton(this, ID_BROWSE, _("&Browse"));
    SetHelp(browse, _("Click to browse for a file name."));
    m_fileRow->Add(browse, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
    column->AddSpacer(ConvertDialogToPixels(wxSize(0, 5)).y);

    m_remoteButton = new wxRadioButton(this, ID_REMOTE, _("&Remote resource"));
    SetHelp(m_remoteButton, _("Create a media document that refers to a remote resource."));
    column->Add(m_remoteButton, 0, wxALL, border);
    auto* urlRow = new wxBoxSizer(wxHORIZONTAL);
    column->Add(urlRow, 0, wxEXPAND);
    urlRow->AddSpacer(indent);
    urlRow->Add(new wxStaticText(this, wxID_STATIC, _("&URL:")), 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
    m_urlCtrl = new wxTextCtrl(this, ID_URL, wxEmptyString, wxDefaultPosition, wxSize(boxWidth, -1));
    SetHelp(m_urlCtrl, _("The remote resource."));
    urlRow->Add(m_urlCtrl, 1, wxALIGN_CENTER_VERTICAL | wxALL, border);

    column->Add(new wxStaticLine(this, wxID_STATIC), 0, wxEXPAND | wxALL, border);
    auto* buttons = new wxStdDialogButtonSizerEx;
    auto* ok = new wxButton(this, wxID_OK, _("OK"));
    ok->SetDefault();
    SetHelp(ok, _("Confirms your choices."));
    buttons->AddButton(ok);
    auto* cancel = new wxButton(this, wxID_CANCEL, _("Cancel"));
    SetHelp(cancel, _("Cancels this operation."));
    buttons->AddButton(cancel);
    buttons->Realize();
    column->Add(buttons, 0, wxEXPAND | wxALL, border);

    // Only the row goes; the local button stays and can then be confirmed without a file name.
    // Hiding it here, before Create measures the sizer, keeps the row's space out of the dialog's
    // size.
    if (!m_showLocalFile)
        column->Show(m_fileRow, false, true);

    // Handlers bound at run time are tried before wxDialog's own, which is how OnOK can hold a
    // press back.
    Bind(wxEVT_BUTTON, &qbMediaDocumentCreationDialog::OnOK, this, wxID_OK);
    Bind(wxEVT_BUTTON, &qbMediaDocumentCreationDialog::OnBrowse, this, ID_BROWSE);
    Bind(wxEVT_UPDATE_UI, &qbMediaDocumentCreationDialog::OnUpdateLocal, this, ID_FILE);
    Bind(wxEVT_UPDATE_UI, &qbMediaDocumentCreationDialog::OnUpdateLocal, this, ID_BROWSE);
    Bind(wxEVT_UPDATE_UI, &qbMediaDocumentCreationDialog::OnUpdateRemote, this, ID_URL);
}

bool qbMediaDocumentCreationDialog::IsRemote() const
{
    // The pointer is null until CreateControls has run, and the answer is then local.
    return m_remoteButton && m_remoteButton->GetValue();
}

wxString qbMediaDocumentCreationDialog::GetFileName() const
{
    return m_fileCtrl ? m_fileCtrl->GetValue() : wxString();
}

wxString qbMediaDocumentCreationDialog::GetURL() const
{
    return m_urlCtrl ? m_urlCtrl->GetValue() : wxString();
}

bool qbMediaDocumentCreationDialog::CanConfirm() const
{
    // Only the chosen side counts: a filled File box does not make up for an empty URL.
    if (IsRemote())
        return !GetURL().empty();
    return !m_showLocalFile || !GetFileName().empty();
}

void qbMediaDocumentCreationDialog::GetBrowseStart(wxString& folder, wxString& name) const
{
    // Text of "/media/a.mp3" gives the folder "/media" and the name "a.mp3"; an empty box gives
    // two empty strings.
    const wxFileName given(GetFileName());
    folder = given.GetPath();
    name = given.GetFullName();
}

// A press that cannot close the dialog is ignored without a word: the empty box says what is missing.
void qbMediaDocumentCreationDialog::OnOK(wxCommandEvent& event)
{
    // Skip passes the press on to wxDialog, which validates and closes with wxID_OK.
    if (CanConfirm())
        event.Skip();
}

void qbMediaDocumentCreationDialog::OnBrowse(wxCommandEvent& WXUNUSED(event))
{
    wxString folder, name;
    GetBrowseStart(folder, name);
    wxFileDialog dialog(this, _("Choose an existing media file"), folder, name, m_wildcard,
                        wxFD_OPEN | wxFD_FILE_MUST_EXIST, wxDefaultPosition, wxDefaultSize, "filedlg");
    // Cancelling keeps what was in the box. The must-exist rule binds only files picked here, not
    // a path typed by hand.
    if (dialog.ShowModal() == wxID_OK)
        m_fileCtrl->SetValue(dialog.GetPath());
}

void qbMediaDocumentCreationDialog::OnUpdateLocal(wxUpdateUIEvent& event)
{
    // The boxes are only disabled, so their text is still there if the user switches back.
    event.Enable(m_localButton && m_localButton->GetValue());
}

void qbMediaDocumentCreationDialog::OnUpdateRemote(wxUpdateUIEvent& event)
{
    event.Enable(IsRemote());
}
