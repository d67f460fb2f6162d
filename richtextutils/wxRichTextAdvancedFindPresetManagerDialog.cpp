/*
 * Puts the preset manager panel into a dialog with a row of buttons and passes the dialog's
 * settings on to it. Create makes the window, then CreateControls builds the panel and the buttons
 * and hands over the source and the modes; the panel loads the libraries later, when the dialog is
 * initialised for showing. The help id and the customization are static, so all dialogs of this
 * class share them.
 */
#include "richtextutils/wxRichTextAdvancedFindPresetManagerDialog.h"

#include "richtextutils/wxRichTextAdvancedFindPresetManagerPanel.h"
#include "ui/wxStdDialogButtonSizerEx.h"
#include "ui/wxUICustomization.h"

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/statline.h>

wxUICustomization* wxRichTextAdvancedFindPresetManagerDialog::sm_uiCustomization = nullptr;
int wxRichTextAdvancedFindPresetManagerDialog::sm_helpId = -1;

wxIMPLEMENT_DYNAMIC_CLASS(wxRichTextAdvancedFindPresetManagerDialog, wxDialog);

// clang-format off
wxBEGIN_EVENT_TABLE(wxRichTextAdvancedFindPresetManagerDialog, wxDialog)
    EVT_BUTTON(wxID_HELP, wxRichTextAdvancedFindPresetManagerDialog::OnHelp)
    EVT_UPDATE_UI(wxID_HELP, wxRichTextAdvancedFindPresetManagerDialog::OnUpdateHelp)
wxEND_EVENT_TABLE()
// clang-format on

wxRichTextAdvancedFindPresetManagerDialog::wxRichTextAdvancedFindPresetManagerDialog(
    wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos, const wxSize& size, long style)
{
    // This route builds the controls with no source and both modes off; a caller who needs them
    // set uses the default constructor, the setters and then Create.
    Create(parent, id, caption, pos, size, style);
}

bool wxRichTextAdvancedFindPresetManagerDialog::Create(wxWindow* parent, wxWindowID id, const wxString& caption,
                                                       const wxPoint& pos, const wxSize& size, long style)
{
    // The recursive flag carries the dialog's data transfer down to the panel, whose
    // TransferDataToWindow fills the library list; the blocking flag keeps command events from
    // passing on to the parent window.
    SetExtraStyle(GetExtraStyle() | wxWS_EX_VALIDATE_RECURSIVELY | wxWS_EX_BLOCK_EVENTS);
    wxDialog::Create(parent, id, caption, pos, size, style, wxS("dialog"));
    CreateControls();
    // SetSizeHints fits the dialog to its contents and makes that the smallest size, so centring
    // has to come after it.
    if (GetSizer())
        GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
    return true;
}

bool wxRichTextAdvancedFindPresetManagerDialog::ShowToolTips()
{
    return !sm_uiCustomization || sm_uiCustomization->ShowToolTips();
}

// The panel follows a later change at once, but the buttons do not: they are chosen once, in
// CreateControls.
void wxRichTextAdvancedFindPresetManagerDialog::SetSelectMode(bool selectMode)
{
    m_selectMode = selectMode;
    if (m_panel)
        m_panel->SetSelectMode(selectMode);
}

wxRichTextAdvancedFindPreset* wxRichTextAdvancedFindPresetManagerDialog::GetSelectedPreset() const
{
    return m_panel ? m_panel->GetSelectedPreset() : nullptr;
}

void wxRichTextAdvancedFindPresetManagerDialog::CreateControls()
{
    const int border = ConvertDialogToPixels(wxSize(3, 0)).x;
    const auto help = MakeHelpTextSetter(ShowToolTips());
    auto* outer = new wxBoxSizer(wxVERTICAL);
    SetSizer(outer);
    m_panel = new wxRichTextAdvancedFindPresetManagerPanel(this, ID_PRESET_MANAGER_PANEL, wxDefaultPosition,
                                                           ConvertDialogToPixels(wxSize(66, 61)),
                                                           wxNO_BORDER | wxTAB_TRAVERSAL);
    outer->Add(m_panel, 1, wxGROW | wxALL, border);
    outer->Add(new wxStaticLine(this, wxID_STATIC), 0, wxGROW | wxALL, border);

    auto* row = new wxStdDialogButtonSizerEx;
    if (m_selectMode) {
        auto* ok = new wxButton(this, wxID_OK, _("OK"));
        ok->SetDefault();
        help(ok, _("Confirms your choices."));
        row->AddButton(ok);
        auto* cancel = new wxButton(this, wxID_CANCEL, _("Cancel"));
        help(cancel, _("Cancels this operation."));
        row->AddButton(cancel);
    }
    else {
        // The id is wxID_CANCEL although the label says Close, so that Escape and the cancel
        // handling of wxDialog end the dialog.
        auto* close = new wxButton(this, wxID_CANCEL, _("Close"));
        help(close, _("Closes the dialog."));
        row->AddButton(close);
    }
    auto* helpButton = new wxButton(this, wxID_HELP, _("&Help"));
    help(helpButton, _("Shows help for this dialog."));
    row->AddButton(helpButton);
    row->Realize();
    outer->Add(row, 0, wxGROW | wxALL, border);

    // The panel was built without a source; it gets one here, before the dialog is shown and the
    // library list is filled.
    m_panel->SetReadOnly(m_readOnly);
    m_panel->SetSource(m_source);
    m_panel->SetSelectMode(m_selectMode);
    wxRichTextAdvancedFindPresetManagerPanel::SetUICustomization(sm_uiCustomization);
}

void wxRichTextAdvancedFindPresetManagerDialog::OnHelp(wxCommandEvent& WXUNUSED(event))
{
    // An id of -1 stands for no help; OnUpdateHelp greys the button by the same test.
    if (sm_uiCustomization && sm_helpId != -1)
        sm_uiCustomization->ShowHelp(sm_helpId, this);
}

void wxRichTextAdvancedFindPresetManagerDialog::OnUpdateHelp(wxUpdateUIEvent& event)
{
    event.Enable(sm_uiCustomization && sm_helpId != -1);
}
