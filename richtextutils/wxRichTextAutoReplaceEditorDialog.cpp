/*
 * Builds the auto-replace dialog around controls that sit directly in it, and answers its Help
 * button. Creation runs in a fixed order: the database goes to the controls, the window is made,
 * the controls are built in it, then the sizer settles the size. Both Help handlers test the same
 * two statics, which all instances share.
 */
#include "richtextutils/wxRichTextAutoReplaceEditorDialog.h"

#include "ui/wxUICustomization.h"

#include <wx/intl.h>
#include <wx/sizer.h>

wxUICustomization* wxRichTextAutoReplaceEditorDialog::sm_uiCustomization = nullptr;
int wxRichTextAutoReplaceEditorDialog::sm_helpId = -1;

wxIMPLEMENT_DYNAMIC_CLASS(wxRichTextAutoReplaceEditorDialog, wxDialog);

wxRichTextAutoReplaceEditorDialog::wxRichTextAutoReplaceEditorDialog(wxRichTextAutoReplaceDatabase* database,
                                                                     wxWindow* parent, wxWindowID id,
                                                                     const wxString& caption,
                                                                     const wxPoint& pos, const wxSize& size,
                                                                     long style)
{
    Create(database, parent, id, caption, pos, size, style);
}

bool wxRichTextAutoReplaceEditorDialog::Create(wxRichTextAutoReplaceDatabase* database, wxWindow* parent,
                                               wxWindowID id, const wxString& caption, const wxPoint& pos,
                                               const wxSize& size, long style)
{
    m_controls.SetDatabase(database);
    // Set before the window is created, because wxDIALOG_EX_CONTEXTHELP has to be in place by then
    // to take effect.
    SetExtraStyle(wxWS_EX_VALIDATE_RECURSIVELY | wxWS_EX_BLOCK_EVENTS | wxDIALOG_EX_CONTEXTHELP);
    if (!wxDialog::Create(parent, id, caption, pos, size, style, wxS("dialog")))
        return false;
    CreateControls();
    // Fit replaces the size passed in with the one the controls need, and SetSizeHints makes that
    // the minimum.
    GetSizer()->Fit(this);
    GetSizer()->SetSizeHints(this);
    Centre();
    return true;
}

void wxRichTextAutoReplaceEditorDialog::CreateControls()
{
    const int border = ConvertDialogToPixels(wxSize(3, 0)).x;
    auto* main = new wxBoxSizer(wxVERTICAL);
    SetSizer(main);
    m_controls.Build(this, main);
    main->Add(MakeAutoReplaceCloseHelpRow(this, sm_uiCustomization), 0, wxGROW | wxALL, border);
    Bind(wxEVT_BUTTON, &wxRichTextAutoReplaceEditorDialog::OnHelp, this, wxID_HELP);
    Bind(wxEVT_UPDATE_UI, &wxRichTextAutoReplaceEditorDialog::OnHelpUpdate, this, wxID_HELP);
}

bool wxRichTextAutoReplaceEditorDialog::TransferDataFromWindow()
{
    // The base call's result is dropped, so the quotes are transferred and true is returned
    // whatever it reports.
    wxDialog::TransferDataFromWindow();
    m_controls.TransferQuotesFromWindow();
    return true;
}

void wxRichTextAutoReplaceEditorDialog::OnHelp(wxCommandEvent& WXUNUSED(event))
{
    if (sm_uiCustomization && sm_helpId != -1)
        sm_uiCustomization->ShowHelp(sm_helpId, this);
}

void wxRichTextAutoReplaceEditorDialog::OnHelpUpdate(wxUpdateUIEvent& event)
{
    // Disables the button under the same condition that makes OnHelp do nothing; -1 means no help
    // topic is set.
    event.Enable(sm_uiCustomization && sm_helpId != -1);
}
