/*
 * Runs a small modal dialog that edits one name and ends with OK, Cancel or the remove button's
 * own id as its result. Construction goes through Init, which nulls the control pointers, and then
 * Create, which builds the window and its controls. OK passes a check that can hold the dialog
 * open, so a caller that gets wxID_OK can read a checked name with GetBookmarkText. The pointer to
 * the prompt settings is shared by all instances.
 */
#include "richtextutils/wxRichTextBookmarkDialog.h"

#include "foundation/PromptSettings.h"
#include "richtextutils/MarkupNames.h"
#include "ui/wxMessageDialogEx.h"
#include "ui/wxStdDialogButtonSizerEx.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

wxIMPLEMENT_DYNAMIC_CLASS(wxRichTextBookmarkDialog, wxDialog);

wxBEGIN_EVENT_TABLE(wxRichTextBookmarkDialog, wxDialog)
    EVT_BUTTON(wxRichTextBookmarkDialog::ID_REMOVE_BOOKMARK, wxRichTextBookmarkDialog::OnRemove)
        EVT_BUTTON(wxID_OK, wxRichTextBookmarkDialog::OnOK) wxEND_EVENT_TABLE()

            PromptSettings* wxRichTextBookmarkDialog::sm_promptSettings = nullptr;

namespace {

const wxString kInvalidCharacterPrompt = "InvalidCharacterWarning";

} // namespace

wxRichTextBookmarkDialog::wxRichTextBookmarkDialog()
{
    Init();
}

wxRichTextBookmarkDialog::wxRichTextBookmarkDialog(wxWindow* parent, wxWindowID id, const wxString& caption,
                                                   const wxPoint& pos, const wxSize& size, long style)
{
    Init();
    Create(parent, id, caption, pos, size, style);
}

// Must run before Create: CreateControls fills these pointers, and until then null is what
// SetBookmarkText, GetBookmarkText and ShowRemoveButton test for.
void wxRichTextBookmarkDialog::Init()
{
    m_nameCtrl = nullptr;
    m_buttonSizer = nullptr;
    m_removeButton = nullptr;
}

bool wxRichTextBookmarkDialog::Create(wxWindow* parent, wxWindowID id, const wxString& caption,
                                      const wxPoint& pos, const wxSize& size, long style)
{
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS | wxDIALOG_EX_CONTEXTHELP);
    wxDialog::Create(parent, id, caption, pos, size, style, "dialog");
    CreateControls();
    if (GetSizer())
        GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
    return true;
}

void wxRichTextBookmarkDialog::CreateControls()
{
    auto* topSizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(topSizer);

    auto* innerSizer = new wxBoxSizer(wxVERTICAL);
    topSizer->Add(innerSizer, 1, wxALIGN_CENTER_HORIZONTAL | wxALL, FromDIP(3));

    // The label is created just before the text field so that its mnemonic moves the focus to that
    // field.
    auto* label = new wxStaticText(this, wxID_STATIC, _("&Bookmark:"));
    innerSizer->Add(label, 0, wxLEFT | wxRIGHT | wxTOP, FromDIP(3));

    m_nameCtrl = new wxTextCtrl(this, ID_BOOKMARK_NAME, wxEmptyString, wxDefaultPosition,
                                wxSize(ConvertDialogToPixels(wxSize(200, -1)).x, -1));
    m_nameCtrl->SetHelpText(_("The bookmark name."));
    if (ShowToolTips())
        m_nameCtrl->SetToolTip(_("The bookmark name."));
    innerSizer->Add(m_nameCtrl, 0, wxEXPAND | wxALL, FromDIP(3));

    m_buttonSizer = new wxBoxSizer(wxHORIZONTAL);
    innerSizer->Add(m_buttonSizer, 0, wxEXPAND);

    m_removeButton = new wxButton(this, ID_REMOVE_BOOKMARK, _("&Remove Bookmark"));
    m_removeButton->SetHelpText(_("Removes the bookmark."));
    if (ShowToolTips())
        m_removeButton->SetToolTip(_("Removes the bookmark."));
    m_buttonSizer->Add(m_removeButton, 0, wxALIGN_CENTER_VERTICAL | wxALL, FromDIP(3));
    // This stretching spacer takes the spare width, which keeps the remove button at the left and
    // OK and Cancel at the right.
    m_buttonSizer->Add(FromDIP(3), FromDIP(3), 1, wxALIGN_CENTER_VERTICAL | wxLEFT, FromDIP(3));

    auto* standardButtons = new wxStdDialogButtonSizerEx;
    m_buttonSizer->Add(standardButtons, 0, wxALIGN_CENTER_VERTICAL);
    auto* ok = new wxButton(this, wxID_OK, _("OK"));
    ok->SetDefault();
    ok->SetHelpText(_("Confirms your changes."));
    if (ShowToolTips())
        ok->SetToolTip(_("Confirms your changes."));
    standardButtons->AddButton(ok);
    auto* cancel = new wxButton(this, wxID_CANCEL, _("Cancel"));
    cancel->SetHelpText(_("Cancels your changes."));
    if (ShowToolTips())
        cancel->SetToolTip(_("Cancels your changes."));
    standardButtons->AddButton(cancel);
    standardButtons->Realize();

    m_nameCtrl->SetFocus();
}

void wxRichTextBookmarkDialog::SetBookmarkText(const wxString& name)
{
    if (m_nameCtrl)
        m_nameCtrl->SetValue(name);
}

wxString wxRichTextBookmarkDialog::GetBookmarkText() const
{
    return m_nameCtrl ? m_nameCtrl->GetValue() : wxString();
}

void wxRichTextBookmarkDialog::ShowRemoveButton(bool show)
{
    if (!m_buttonSizer || !m_removeButton)
        return;
    // Hiding through the sizer also gives up the button's space, and Layout then places the rest
    // anew.
    m_buttonSizer->Show(m_removeButton, show);
    Layout();
}

// The id doubles as the modal result, so the caller can tell removal from OK and Cancel; the
// removal itself is left to the caller.
void wxRichTextBookmarkDialog::OnRemove(wxCommandEvent&)
{
    EndModal(ID_REMOVE_BOOKMARK);
}

// The dialog closes only when the event is skipped, which hands it on to wxDialog's own OK
// handling; the other paths return with the dialog still open.
void wxRichTextBookmarkDialog::OnOK(wxCommandEvent& event)
{
    wxString name = GetBookmarkText();
    if (name.empty()) {
        wxMessageBoxEx(_("Sorry, the bookmark cannot be empty."), _("Invalid Bookmark"),
                       wxOK | wxICON_WARNING, this);
        return;
    }
    wxString message;
    if (CheckXMLSafeName(name, message)) {
        event.Skip();
        return;
    }
    // With settings present the user can switch the warning off; an invalid name is then still
    // replaced, but silently.
    if (sm_promptSettings) {
        if (sm_promptSettings->ShouldPrompt(kInvalidCharacterPrompt)) {
            wxMessageDialogEx warning(
                this, message + _("\n\nOnly alphanumeric characters, plus - and _ are allowed."),
                _("Invalid Bookmark"), wxOK | wxICON_WARNING | wxMSGDLG_DISPLAY_NEXT_TIME);
            warning.ShowModal();
            sm_promptSettings->SetPrompt(kInvalidCharacterPrompt, warning.GetDisplayNextTime());
        }
    } else {
        wxMessageBoxEx(message, _("Invalid Bookmark"), wxOK | wxICON_WARNING, this);
    }
    // For "my mark" the space fails the check, so the field gets the safe form and the user has to
    // press OK again, having had a chance to see the changed name.
    MakeXMLSafeName(name);
    m_nameCtrl->SetValue(name);
}
