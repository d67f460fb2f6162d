/*
 * Runs the prompt for one replacement word from start to result. Create builds the controls from
 * the public word, suggestions and count, so these must be set first; the labels and the list are
 * filled once and do not follow later changes. OnOK keeps the dialog open while ReplacementProblem
 * returns a message, and otherwise ends it with wxID_OK. The caller then reads GetReplacement and
 * GetReplaceAll while the dialog object still exists.
 */
#include "mainframe/qbInspectorSpellingReplacementDialog.h"

#include "ui/wxStdDialogButtonSizerEx.h"
#include "ui/wxUICustomization.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/intl.h>
#include <wx/listbox.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

wxIMPLEMENT_DYNAMIC_CLASS(qbInspectorSpellingReplacementDialog, wxDialog);

// Shared by all instances and never deleted here; while it is null the Help button does nothing.
wxUICustomization* qbInspectorSpellingReplacementDialog::sm_uiCustomization = nullptr;

namespace {

const int kHelpTopic = 1158;

} // namespace

bool qbInspectorSpellingReplacementDialog::Create(wxWindow* parent, wxWindowID id, const wxString& caption,
                                                  const wxPoint& pos, const wxSize& size, long style)
{
    // SetExtraStyle replaces the whole set of extra styles, so both are named together. Blocking
    // events keeps command events of the dialog's controls from travelling on to the parent
    // window.
    SetExtraStyle(wxWS_EX_VALIDATE_RECURSIVELY | wxWS_EX_BLOCK_EVENTS);
    if (!wxDialog::Create(parent, id, caption, pos, size, style, "dialog"))
        return false;
    CreateControls();
    // Fit comes after the labels have their final text, so the dialog is as wide as the word and
    // count need; it overrides the size passed in.
    if (GetSizer())
        GetSizer()->Fit(this);
    CentreOnParent();
    return true;
}

void qbInspectorSpellingReplacementDialog::CreateControls()
{
    const int border = ConvertDialogToPixels(wxSize(3, 0)).x;
    const auto help = MakeHelpTextSetter(sm_uiCustomization);
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    auto* column = new wxBoxSizer(wxVERTICAL);
    top->Add(column, 1, wxEXPAND | wxALL, border);

    m_promptLabel = new wxStaticText(this, wxID_STATIC, wxEmptyString);
    column->Add(m_promptLabel, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, border);
    m_replacementCtrl = new wxTextCtrl(this, ID_REPLACEMENT, wxEmptyString, wxDefaultPosition,
                                       wxSize(ConvertDialogToPixels(wxSize(180, 0)).x, -1));
    help(m_replacementCtrl, _("The replacement word."));
    column->Add(m_replacementCtrl, 0, wxEXPAND | wxALL, border);
    column->AddSpacer(border);
    column->Add(new wxStaticText(this, wxID_STATIC, _("Suggestions:")), 0, wxLEFT | wxRIGHT | wxTOP, border);
    m_suggestionList =
        new wxListBox(this, ID_SUGGESTIONS, wxDefaultPosition,
                      wxSize(-1, ConvertDialogToPixels(wxSize(0, 120)).y), 0, nullptr, wxLB_SINGLE);
    help(m_suggestionList, _("The suggested replacement words."));
    column->Add(m_suggestionList, 1, wxEXPAND | wxALL, border);

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    column->Add(row, 0, wxEXPAND);
    m_replaceAllCtrl = new wxCheckBox(this, ID_REPLACE_ALL, _("Replace &all"));
    help(m_replaceAllCtrl, _("Check to replace all occurrences."));
    row->Add(m_replaceAllCtrl, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
    row->AddSpacer(border);
    auto* buttons = new wxStdDialogButtonSizerEx;
    auto* ok = new wxButton(this, ID_OK, _("OK"));
    ok->SetDefault();
    help(ok, _("Confirms your changes."));
    buttons->SetAffirmativeButton(ok);
    auto* cancel = new wxButton(this, ID_CANCEL, _("Cancel"));
    help(cancel, _("Cancels this operation."));
    buttons->SetCancelButton(cancel);
    auto* helpButton = new wxButton(this, ID_HELP, _("&Help"));
    help(helpButton, _("Shows help for this dialog."));
    buttons->AddButton(helpButton);
    buttons->Realize();
    row->Add(buttons, 1, wxALIGN_CENTER_VERTICAL | wxALL, border);
    // The buttons use their own ids instead of wxID_OK and wxID_CANCEL, so the dialog has to be
    // told which one Escape presses and which one confirms.
    SetEscapeId(ID_CANCEL);
    SetAffirmativeId(ID_OK);

    m_suggestionList->Append(m_suggestions);
    m_promptLabel->SetLabel(wxString::Format(_("&Replace '%s' with:"), m_word));
    m_replaceAllCtrl->SetLabel(wxString::Format("%s (%d)", _("Replace &all"), m_occurrenceCount));
    // For "teh" with the suggestions "the" and "ten" the field starts as "the"; with none it
    // starts as "teh", which OnOK turns down until it is edited. ChangeValue sends no text event.
    m_replacementCtrl->ChangeValue(m_suggestions.empty() ? m_word : m_suggestions[0]);

    Bind(wxEVT_LISTBOX, &qbInspectorSpellingReplacementDialog::OnSuggestion, this, ID_SUGGESTIONS);
    Bind(wxEVT_BUTTON, &qbInspectorSpellingReplacementDialog::OnOK, this, ID_OK);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(wxID_CANCEL); }, ID_CANCEL);
    Bind(wxEVT_BUTTON, &qbInspectorSpellingReplacementDialog::OnHelp, this, ID_HELP);
    Bind(wxEVT_UPDATE_UI, &qbInspectorSpellingReplacementDialog::OnUpdateReplaceAll, this, ID_REPLACE_ALL);
}

wxString qbInspectorSpellingReplacementDialog::GetReplacement() const
{
    return m_replacementCtrl ? m_replacementCtrl->GetValue() : wxString();
}

// The count is tested again here, so a ticked box means nothing for a word listed once.
bool qbInspectorSpellingReplacementDialog::GetReplaceAll() const
{
    return m_replaceAllCtrl && m_replaceAllCtrl->GetValue() && m_occurrenceCount > 1;
}

wxString qbInspectorSpellingReplacementDialog::ReplacementProblem() const
{
    const wxString replacement = GetReplacement();
    // The comparison is case-sensitive: "Paris" is accepted for "paris".
    if (replacement == m_word)
        return _("The replacement word cannot be the same as the original word.");
    if (replacement.empty())
        return _("Please supply a replacement word.");
    return wxString();
}

void qbInspectorSpellingReplacementDialog::ShowMessage(const wxString& message)
{
    wxMessageBox(message, wxTheApp ? wxTheApp->GetAppDisplayName() : wxString(), wxOK | wxICON_INFORMATION,
                 this);
}

void qbInspectorSpellingReplacementDialog::OnSuggestion(wxCommandEvent& WXUNUSED(event))
{
    const int selection = m_suggestionList->GetSelection();
    // The list box is unsorted, so a row's position is also the index into m_suggestions; the
    // bound check covers an array that was shortened after Create.
    if (selection != wxNOT_FOUND && selection < static_cast<int>(m_suggestions.GetCount()))
        m_replacementCtrl->SetValue(m_suggestions[static_cast<size_t>(selection)]);
}

void qbInspectorSpellingReplacementDialog::OnOK(wxCommandEvent& WXUNUSED(event))
{
    TransferDataFromWindow();
    const wxString problem = ReplacementProblem();
    if (!problem.empty()) {
        ShowMessage(problem);
        return;
    }
    // Ends with the stock id, not ID_OK, so callers compare ShowModal's result with wxID_OK.
    EndModal(wxID_OK);
}

void qbInspectorSpellingReplacementDialog::OnHelp(wxCommandEvent& WXUNUSED(event))
{
    if (sm_uiCustomization)
        sm_uiCustomization->ShowHelp(kHelpTopic, this);
}

void qbInspectorSpellingReplacementDialog::OnUpdateReplaceAll(wxUpdateUIEvent& event)
{
    event.Enable(m_occurrenceCount > 1);
}
