/*
 * Puts a code editor above an OK and a Cancel button and copies the text between m_text and the
 * editor. Create builds the controls, so it has to succeed before the transfer methods run, as
 * both use m_editor. The standard dialog handling calls TransferDataToWindow when the dialog opens
 * and TransferDataFromWindow on OK; Cancel skips the latter and leaves m_text as it was.
 */
#include "ui/qbCodeEditorDialog.h"

#include "ui/wxCodeEditorCtrl.h"
#include "ui/wxStdDialogButtonSizerEx.h"
#include "ui/wxUICustomization.h"

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/sizer.h>

wxIMPLEMENT_DYNAMIC_CLASS(qbCodeEditorDialog, wxDialog);

qbCodeEditorDialog::qbCodeEditorDialog(wxWindow* parent, wxWindowID id, const wxString& caption,
                                       const wxPoint& pos, const wxSize& size, long style)
{
    Create(parent, id, caption, pos, size, style);
}

bool qbCodeEditorDialog::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                                const wxSize& size, long style)
{
    // Keeps command events of the controls from travelling on to the parent window.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    if (!wxDialog::Create(parent, id, caption, pos, size, style, wxS("dialog")))
        return false;
    CreateControls();
    // Fit needs the sizer that CreateControls sets; the fitted size replaces the one passed in and
    // then becomes the minimum.
    GetSizer()->Fit(this);
    GetSizer()->SetSizeHints(this);
    Centre();
    return true;
}

void qbCodeEditorDialog::CreateControls()
{
    // Dialog units follow the dialog's font, so border and editor grow with it.
    const int border = ConvertDialogToPixels(wxSize(3, 0)).x;
    const auto help = MakeHelpTextSetter(nullptr);
    auto* main = new wxBoxSizer(wxVERTICAL);
    SetSizer(main);
    m_editor =
        new wxCodeEditorCtrl(this, wxID_ANY, wxDefaultPosition, ConvertDialogToPixels(wxSize(333, 246)));
    main->Add(m_editor, 1, wxGROW | wxALL, border);
    auto* buttons = new wxStdDialogButtonSizerEx;
    auto* ok = new wxButton(this, wxID_OK, _("OK"));
    ok->SetDefault();
    help(ok, _("Confirms your edits."));
    buttons->AddButton(ok);
    auto* cancel = new wxButton(this, wxID_CANCEL, _("Cancel"));
    help(cancel, _("Cancels your edits."));
    buttons->AddButton(cancel);
    buttons->Realize();
    main->Add(buttons, 0, wxGROW | wxALL, border);
    m_editor->SetFocus();
}

bool qbCodeEditorDialog::TransferDataToWindow()
{
    m_editor->SetFileName(m_language, true);
    m_editor->LoadText(m_text);
    m_editor->UpdateScrollWidth(800);
    return wxDialog::TransferDataToWindow();
}

bool qbCodeEditorDialog::TransferDataFromWindow()
{
    m_text = m_editor->GetAllText();
    return wxDialog::TransferDataFromWindow();
}
