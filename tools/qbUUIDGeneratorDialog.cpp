/*
 * Shows a dialog with one read-only "urn:uuid:" text that the user can replace or copy.
 * TransferDataToWindow, which wxWidgets calls as the dialog is initialised for showing, and the
 * Generate button both fill the field from NewIdentifier, so the field itself is the one place the
 * current identifier lives. Copy reads it back from there. Help goes to the application's
 * customization object first and falls back to a message box.
 */
#include "tools/qbUUIDGeneratorDialog.h"

#include "foundation/TextConversions.h"
#include "ui/wxMessageDialogEx.h"
#include "ui/wxUICustomization.h"

#include <wx/button.h>
#include <wx/clipbrd.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

const int HelpTopic = 1239;

// Without a customization object, tooltips are on.
bool ShowToolTips()
{
    wxUICustomization* customization = wxMessageDialogEx::GetUICustomization();
    return !customization || customization->ShowToolTips();
}

// The help text is set in either case; the tooltip depends on the setting at the moment the
// control is made, so a dialog already open does not follow a later change.
void SetHelp(wxWindow* window, const wxString& help)
{
    window->SetHelpText(help);
    if (ShowToolTips())
        window->SetToolTip(help);
}

} // namespace

wxIMPLEMENT_DYNAMIC_CLASS(qbUUIDGeneratorDialog, wxDialog);

wxBEGIN_EVENT_TABLE(qbUUIDGeneratorDialog, wxDialog)
    EVT_BUTTON(qbID_UUID_GENERATE, qbUUIDGeneratorDialog::OnGenerate)
        EVT_BUTTON(wxID_COPY, qbUUIDGeneratorDialog::OnCopy)
            EVT_BUTTON(wxID_HELP, qbUUIDGeneratorDialog::OnHelp) wxEND_EVENT_TABLE()

                qbUUIDGeneratorDialog::qbUUIDGeneratorDialog(wxWindow* parent, wxWindowID id,
                                                             const wxString& caption, const wxPoint& pos,
                                                             const wxSize& size, long style)
{
    Create(parent, id, caption, pos, size, style);
}

bool qbUUIDGeneratorDialog::Create(wxWindow* parent, wxWindowID id, const wxString& caption,
                                   const wxPoint& pos, const wxSize& size, long style)
{
    // Keeps command events of the buttons from travelling on to the parent window's handlers. The
    // existing extra styles are kept by the OR.
    SetExtraStyle(GetExtraStyle() | wxWS_EX_BLOCK_EVENTS);
    if (!wxDialog::Create(parent, id, caption, pos, size, style, wxT("dialog")))
        return false;
    CreateControls();
    // Fits the dialog to its controls and makes that its smallest size, so the requested size
    // gives way to the sizer's. Centring comes after, as it needs the final size.
    if (GetSizer())
        GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
    return true;
}

void qbUUIDGeneratorDialog::CreateControls()
{
    auto* outer = new wxBoxSizer(wxVERTICAL);
    SetSizer(outer);
    auto* box = new wxBoxSizer(wxVERTICAL);
    const int border = ConvertDialogToPixels(wxSize(3, 0)).x;
    outer->Add(box, 1, wxEXPAND | wxALL, border);

    auto* intro = new wxStaticText(
        this, wxID_STATIC,
        _("Generate random universally unique identifiers by clicking Generate. You can use these in your "
          "book metadata, under 'Identifier' in Project Properties or in your configurations."));
    intro->Wrap(ConvertDialogToPixels(wxSize(267, 0)).x);
    box->Add(intro, 0, wxALL, border);
    box->Add(new wxStaticText(this, wxID_STATIC, _("&UUID:")), 0, wxLEFT | wxRIGHT | wxTOP, border);
    m_uuidField =
        new wxTextCtrl(this, qbID_UUID_FIELD, wxString(), wxDefaultPosition, wxDefaultSize, wxTE_READONLY);
    SetHelp(m_uuidField, _("Displays the UUID."));
    box->Add(m_uuidField, 0, wxEXPAND | wxALL, border);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    box->Add(buttons, 0, wxALIGN_RIGHT | wxALL, border);
    auto* generate = new wxButton(this, qbID_UUID_GENERATE, _("&Generate"));
    SetHelp(generate, _("Generates a new UUID."));
    buttons->Add(generate, 0, wxALL, border);
    m_copyButton = new wxButton(this, wxID_COPY, _("&Copy"));
    SetHelp(m_copyButton, _("Click to copy the text to the clipboard."));
    buttons->Add(m_copyButton, 0, wxALL, border);
    // Has no entry in the event table: wxDialog itself closes on wxID_CANCEL, which also covers
    // the Escape key.
    auto* close = new wxButton(this, wxID_CANCEL, _("Close"));
    SetHelp(close, _("Closes the dialog."));
    buttons->Add(close, 0, wxALL, border);
    auto* help = new wxButton(this, wxID_HELP, _("&Help"));
    SetHelp(help, _("Shows help for this dialog."));
    buttons->Add(help, 0, wxALL, border);

    m_copyButton->SetFocus();
}

wxString qbUUIDGeneratorDialog::NewIdentifier()
{
    return wxT("urn:uuid:") + GenerateUUID();
}

bool qbUUIDGeneratorDialog::TransferDataToWindow()
{
    // The field is null until CreateControls has run, for instance on a dialog made with the
    // default constructor.
    if (m_uuidField)
        m_uuidField->SetValue(NewIdentifier());
    return wxDialog::TransferDataToWindow();
}

void qbUUIDGeneratorDialog::OnGenerate(wxCommandEvent&)
{
    m_uuidField->SetValue(NewIdentifier());
}

void qbUUIDGeneratorDialog::OnCopy(wxCommandEvent&)
{
    // The range -1, -1 selects the whole text.
    m_uuidField->SetSelection(-1, -1);
    if (wxTheClipboard->Open()) {
        // The clipboard takes ownership of the data object, so it must not be deleted here. When
        // Open fails, the clipboard is left as it was.
        wxTheClipboard->SetData(new wxTextDataObject(m_uuidField->GetValue()));
        wxTheClipboard->Close();
    }
    m_uuidField->SetSelection(-1, -1);
}

// ShowHelp returning true means the topic was handled; with false, or with no customization
// object, the message below appears instead.
void qbUUIDGeneratorDialog::OnHelp(wxCommandEvent&)
{
    wxUICustomization* customization = wxMessageDialogEx::GetUICustomization();
    if (customization && customization->ShowHelp(HelpTopic, this))
        return;
    // The help files are not part of this version: say so rather than do nothing.
    wxMessageBox(_("Help is not available in this version of Quobe yet."), GetTitle(),
                 wxOK | wxICON_INFORMATION, this);
}
