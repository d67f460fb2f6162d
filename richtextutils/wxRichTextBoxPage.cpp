/*
 * Provides a page of the rich text formatting dialog on which a box gets a named style and can be
 * marked as an aside. CreateControls builds the controls and binds their events, UpdateBoxStyles
 * fills the list from a style sheet, and a choice by the user is applied through the formatting
 * dialog that holds the page. The style sheet and the editable state come from the rich text
 * control, so without one a choice is ignored.
 */
#include "richtextutils/wxRichTextBoxPage.h"

#include "richtextutils/BoxStyleChoice.h"
#include "ui/ControlHelp.h"
#include "ui/WindowRoutines.h"

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/intl.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/richtext/richtextformatdlg.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/valgen.h>

wxIMPLEMENT_DYNAMIC_CLASS(wxRichTextBoxPage, wxRichTextDialogPage);
IMPLEMENT_HELP_PROVISION(wxRichTextBoxPage)

wxRichTextBoxPage::wxRichTextBoxPage(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                     long style)
{
    Create(parent, id, pos, size, style);
}

bool wxRichTextBoxPage::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
{
    if (!wxRichTextDialogPage::Create(parent, id, pos, size, style, "panel"))
        return false;
    CreateControls();
    if (GetSizer())
        GetSizer()->SetSizeHints(this);
    Centre();
    return true;
}

void wxRichTextBoxPage::CreateControls()
{
    const int border = ConvertDialogToPixels(wxSize(3, 0)).x;
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    auto* column = new wxBoxSizer(wxVERTICAL);
    top->Add(column, 1, wxEXPAND | wxALL, border);

    AddHeadingRow(this, column, _("Properties"), border);

    auto* grid = new wxFlexGridSizer(0, 2, 0, 0);
    grid->AddGrowableCol(1);
    column->Add(grid, 0, wxEXPAND);
    grid->Add(new wxStaticText(this, wxID_STATIC, _("Box &style:")), 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
    m_boxStyleCtrl = new wxComboBox(this, ID_BOX_STYLE, wxEmptyString, wxDefaultPosition,
                                    wxSize(ConvertDialogToPixels(wxSize(173, 0)).x, -1), 0, nullptr,
                                    wxCB_READONLY);
    SetControlHelpAndTip(m_boxStyleCtrl, _("An optional box style name."));
    grid->Add(m_boxStyleCtrl, 0, wxEXPAND | wxALL, border);
    // Fills the first cell of the second row, so the check box lands in the right-hand column
    // under the list.
    grid->AddSpacer(0);
    auto* aside = new wxCheckBox(this, ID_ASIDE, _("Box is an &Aside"));
    // The validator copies m_aside into the check box and back when the page's data is
    // transferred, so the member holds the value between transfers.
    aside->SetValidator(wxGenericValidator(&m_aside));
    SetControlHelpAndTip(aside, _("Check to generate this box using an aside tag."));
    grid->Add(aside, 0, wxALL, border);

    Bind(wxEVT_COMBOBOX, &wxRichTextBoxPage::OnBoxStyleSelected, this, ID_BOX_STYLE);
    Bind(wxEVT_UPDATE_UI, &wxRichTextBoxPage::OnBoxStyleUpdate, this, ID_BOX_STYLE);
    m_boxStyleCtrl->SetFocus();
}

void wxRichTextBoxPage::UpdateBoxStyles(wxRichTextStyleSheet* styleSheet, const wxString& boxStyleName)
{
    // While the flag is set, OnBoxStyleSelected ignores selection events, so filling the list
    // cannot apply a style as if the user had chosen it.
    m_updatingBoxStyles = true;
    FillBoxStyleList(*m_boxStyleCtrl, styleSheet, boxStyleName);
    m_updatingBoxStyles = false;
}

void wxRichTextBoxPage::OnBoxStyleSelected(wxCommandEvent& WXUNUSED(event))
{
    wxRichTextStyleSheet* sheet = m_richTextCtrl ? m_richTextCtrl->GetBuffer().GetStyleSheet() : nullptr;
    wxRichTextFormattingDialog* dialog = wxRichTextFormattingDialog::GetDialog(this);
    if (m_updatingBoxStyles || !sheet || !dialog)
        return;
    ApplyChosenBoxStyle(*dialog, *m_boxStyleCtrl, sheet);
}

void wxRichTextBoxPage::OnBoxStyleUpdate(wxUpdateUIEvent& event)
{
    // Without a control, or with a read-only one, the list is disabled; the test runs on each UI
    // update, so it follows later changes.
    event.Enable(m_richTextCtrl && m_richTextCtrl->IsEditable());
}
