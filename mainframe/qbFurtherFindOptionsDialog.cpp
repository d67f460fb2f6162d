/*
 * Shows and stores four find options. Two of them, the next-document prompt and the selection as
 * search text, travel through the preset in m_criteria, which the caller fills and reads back; the
 * editor focus and the extra symbols go straight to the application's advanced settings. wxWidgets
 * calls TransferDataToWindow when the dialog is shown and TransferDataFromWindow when OK is
 * pressed, so cancelling changes neither store.
 */
#include "mainframe/qbFurtherFindOptionsDialog.h"

#include "project/ProjectAppServices.h"
#include "ui/wxMessageDialogEx.h"
#include "ui/wxStdDialogButtonSizerEx.h"
#include "ui/wxUICustomization.h"

#include <wx/checkbox.h>
#include <wx/cshelp.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

// These two strings are the keys of stored settings, not labels, so they stay untranslated; after
// a change, values saved under the old key are no longer found.
const wxString kFocusEditor = wxS("Focus the editor after find");
const wxString kExtraSymbols = wxS("Extra find and replace symbols");
const int kHelpTopic = 1216;

} // namespace

qbFurtherFindOptionsDialog::qbFurtherFindOptionsDialog(wxWindow* parent, wxWindowID id, const wxString& caption,
                                                       const wxPoint& pos, const wxSize& size, long style)
{
    // Set before Create, because the context-help button has to be known when the window is made.
    // wxWS_EX_BLOCK_EVENTS keeps the dialog's command events from going on to the parent's
    // handlers.
    SetExtraStyle(wxWS_EX_VALIDATE_RECURSIVELY | wxWS_EX_BLOCK_EVENTS | wxDIALOG_EX_CONTEXTHELP);
    wxDialog::Create(parent, id, caption, pos, size, style, wxS("dialog"));
    CreateControls();
    // SetSizeHints fits the dialog to its controls and makes that its smallest size, so it must
    // follow CreateControls; centring comes last, when the size is settled.
    if (GetSizer())
        GetSizer()->SetSizeHints(this);
    Centre();
}

void qbFurtherFindOptionsDialog::CreateControls()
{
    const auto describe = MakeHelpTextSetter(wxMessageDialogEx::GetUICustomization());
    // Dialog units scale with the dialog's font, so this border and the 210-unit text box below
    // follow it.
    const int border = ConvertDialogToPixels(wxSize(3, 0)).x;
    wxBoxSizer* column = MakeDialogColumn(this, border);

    m_promptNextDocument = new wxCheckBox(this, ID_PROMPT_NEXT_DOCUMENT, _("&Prompt for next document"));
    describe(m_promptNextDocument, _("Clear to avoid a prompt when a match was not found for the current document."));
    column->Add(m_promptNextDocument, 0, wxALIGN_LEFT | wxALL, border);
    m_textFromSelection = new wxCheckBox(this, ID_TEXT_FROM_SELECTION, _("&Set search text from the selection"));
    describe(m_textFromSelection, _("Check to set the current selection as the text to find when showing the Find "
                                    "and Find All dialogs."));
    column->Add(m_textFromSelection, 0, wxALIGN_LEFT | wxALL, border);
    m_focusEditor = new wxCheckBox(this, ID_FOCUS_EDITOR, _("Focus the editor after find"));
    describe(m_focusEditor, _("Check to set the keyboard focus to the editor after a find operation."));
    column->Add(m_focusEditor, 0, wxALIGN_LEFT | wxALL, border);
    const wxSize spacer = ConvertDialogToPixels(wxSize(5, 5));
    column->Add(spacer.x, spacer.y, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, border);
    column->Add(new wxStaticText(this, wxID_STATIC, _("Extra find and replace symbols:")), 0,
                wxALIGN_LEFT | wxLEFT | wxRIGHT | wxTOP, border);
    m_extraSymbols = new wxTextCtrl(this, ID_EXTRA_SYMBOLS, wxEmptyString, wxDefaultPosition,
                                    wxSize(ConvertDialogToPixels(wxSize(210, 0)).x, -1));
    describe(m_extraSymbols, _("Pipe-separated name:symbol pairs to provide extra choices for the Find and Replace "
                               "dialog. For example, 'Em Dash:~{8212}|Non-breaking Space:~{160}'"));
    column->Add(m_extraSymbols, 0, wxEXPAND | wxALL, border);
    column->Add(new wxStaticLine(this, wxID_STATIC), 0, wxEXPAND | wxALL, border);
    wxStdDialogButtonSizerEx* buttons = wxMakeOkCancelHelpRow(this, _("Closes this dialog."), describe);
    column->Add(buttons, 0, wxEXPAND | wxALL, border);
    // The click propagates from the Help button up to the dialog, which is why the dialog can bind
    // it by id.
    Bind(wxEVT_BUTTON, &qbFurtherFindOptionsDialog::OnHelp, this, wxID_HELP);
}

bool qbFurtherFindOptionsDialog::TransferDataToWindow()
{
    m_promptNextDocument->SetValue(m_criteria.GetPromptNextDocument());
    m_textFromSelection->SetValue(m_criteria.GetTakeFindTextFromSelection());
    qbProjectAppServices& services = qbProjectAppServices::Get();
    m_focusEditor->SetValue(services.GetAdvancedSettingBool(kFocusEditor, false));
    m_extraSymbols->SetValue(services.GetAdvancedSettingString(kExtraSymbols, wxString()));
    return true;
}

bool qbFurtherFindOptionsDialog::TransferDataFromWindow()
{
    m_criteria.SetPromptNextDocument(m_promptNextDocument->GetValue());
    m_criteria.SetTakeFindTextFromSelection(m_textFromSelection->GetValue());
    qbProjectAppServices& services = qbProjectAppServices::Get();
    // These two are written to the settings at once, while the two above wait in m_criteria for
    // the caller to fetch them.
    services.SetAdvancedSettingBool(kFocusEditor, m_focusEditor->GetValue());
    services.SetAdvancedSettingString(kExtraSymbols, m_extraSymbols->GetValue());
    return true;
}

void qbFurtherFindOptionsDialog::OnHelp(wxCommandEvent&)
{
    // Without a customization object the Help button does nothing.
    if (wxUICustomization* customization = wxMessageDialogEx::GetUICustomization())
        customization->ShowHelp(kHelpTopic, this);
}
