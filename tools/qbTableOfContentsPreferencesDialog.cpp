/*
 * Hosts the preferences panel in a dialog, with a line and a button row beneath it. Create builds
 * the controls first, because the table data and the style sheet are then handed to the panel. The
 * panel does the copying itself: the dialog's recursive validation style carries the transfers
 * down to it when the dialog opens and when OK is pressed.
 */
#include "tools/qbTableOfContentsPreferencesDialog.h"

#include "project/qbModule.h"
#include "tools/ebElementEditorDialog.h"
#include "tools/qbTableOfContentsPreferencesPanel.h"

#include <wx/sizer.h>
#include <wx/statline.h>

wxIMPLEMENT_DYNAMIC_CLASS(qbTableOfContentsPreferencesDialog, wxDialog);

qbTableOfContentsPreferencesDialog::qbTableOfContentsPreferencesDialog(
    wxTOCInfo* info, wxRichTextStyleSheet* sheet, wxWindow* parent, wxWindowID id, const wxString& caption,
    const wxPoint& pos, const wxSize& size, long style, bool readOnly)
    : m_readOnly(readOnly)
{
    Create(info, sheet, parent, id, caption, pos, size, style);
}

bool qbTableOfContentsPreferencesDialog::Create(wxTOCInfo* info, wxRichTextStyleSheet* sheet,
                                                wxWindow* parent, wxWindowID id, const wxString& caption,
                                                const wxPoint& pos, const wxSize& size, long style)
{
    // Set before wxDialog::Create, because the context help style has to be known during creation.
    // The call replaces the whole extra style, so the event blocking that wxDialog has by default
    // is listed again.
    SetExtraStyle(wxWS_EX_VALIDATE_RECURSIVELY | wxWS_EX_BLOCK_EVENTS | wxDIALOG_EX_CONTEXTHELP);
    if (!wxDialog::Create(parent, id, caption, pos, size, style, "dialog"))
        return false;
    CreateControls();
    m_panel->SetTOCInfo(info);
    m_panel->SetStyleSheet(sheet);
    ebFitDialog(this, size);
    return true;
}

void qbTableOfContentsPreferencesDialog::CreateControls()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    m_panel = new qbTableOfContentsPreferencesPanel(this, ID_PANEL, wxDefaultPosition, wxDefaultSize,
                                                    wxTAB_TRAVERSAL | wxNO_BORDER);
    top->Add(m_panel, 1, wxEXPAND);
    top->Add(new wxStaticLine(this, wxID_STATIC), 0, wxEXPAND | wxLEFT | wxRIGHT, 5);
    top->Add(ebMakeDialogButtons(this, _("Confirms your changes."), _("Cancels this operation."),
                                 _("Shows help on this dialog.")),
             0, wxEXPAND | wxALL, 5);
    // The flag is copied here, so it must have its final value before the controls are built.
    m_panel->SetReadOnly(m_readOnly);
    Bind(wxEVT_BUTTON, &qbTableOfContentsPreferencesDialog::OnHelp, this, wxID_HELP);
}

void qbTableOfContentsPreferencesDialog::OnHelp(wxCommandEvent&)
{
    qbModule::ShowHelpTopic("1130", this);
}
