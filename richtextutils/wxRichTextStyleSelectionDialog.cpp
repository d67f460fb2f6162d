/*
 * Runs a modal picker in which the list box only feeds the text field, and the text field alone
 * decides the result. Creation sets up the window and builds its controls, but the names and the
 * starting text reach them only in TransferDataToWindow, so the caller must set both before the
 * dialog is shown. Clicking an entry copies it to the text field, and TransferDataFromWindow
 * copies that field back to m_styleName. Cancelling skips this last step, so m_styleName keeps the
 * name it started with.
 */
#include "richtextutils/wxRichTextStyleSelectionDialog.h"

#include "ui/wxStdDialogButtonSizerEx.h"

#include <wx/intl.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

wxIMPLEMENT_DYNAMIC_CLASS(wxRichTextStyleSelectionDialog, wxDialog);

wxBEGIN_EVENT_TABLE(wxRichTextStyleSelectionDialog, wxDialog)
    EVT_LISTBOX(ID_STYLE_SELECTION_LIST, wxRichTextStyleSelectionDialog::OnListSelected)
    EVT_LISTBOX_DCLICK(ID_STYLE_SELECTION_LIST, wxRichTextStyleSelectionDialog::OnListDoubleClicked)
    EVT_UPDATE_UI(wxID_OK, wxRichTextStyleSelectionDialog::OnUpdateOK)
wxEND_EVENT_TABLE()

wxRichTextStyleSelectionDialog::wxRichTextStyleSelectionDialog(wxWindow* parent, wxWindowID id,
                                                               const wxString& caption, const wxPoint& pos,
                                                               const wxSize& size, long style)
{
    Init();
    Create(parent, id, caption, pos, size, style);
}

// Puts the members in a known state before any control exists, for both constructors. It must not
// run after Create, since it would drop the pointers to the live controls.
void wxRichTextStyleSelectionDialog::Init()
{
    m_listBox = nullptr;
    m_textCtrl = nullptr;
    m_styleNames.Clear();
    m_styleName.clear();
}

bool wxRichTextStyleSelectionDialog::Create(wxWindow* parent, wxWindowID id, const wxString& caption,
                                            const wxPoint& pos, const wxSize& size, long style)
{
    // The extra style has to be set before the window is created, because the context help button
    // is decided at creation. Blocking events keeps command events of the dialog's controls from
    // travelling on to the parent window.
    SetExtraStyle(GetExtraStyle() | wxWS_EX_BLOCK_EVENTS | wxDIALOG_EX_CONTEXTHELP);
    wxDialog::Create(parent, id, caption, pos, size, style, wxS("dialog"));
    CreateControls();
    // Fit needs the finished sizer, so it follows CreateControls; it replaces the requested size
    // with the one the controls need.
    if (GetSizer())
        GetSizer()->Fit(this);
    // Centring comes last because it depends on the fitted size. It also overrides the position
    // passed in.
    Centre(wxBOTH);
    return true;
}

void wxRichTextStyleSelectionDialog::CreateControls()
{
    // Dialog units follow the dialog font, so the border and the list height below grow with it.
    const int border = ConvertDialogToPixels(wxSize(3, 0)).x;
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    auto* inner = new wxBoxSizer(wxVERTICAL);
    top->Add(inner, 1, wxGROW | wxALL, border);

    inner->Add(new wxStaticText(this, wxID_STATIC,
                                _("Select or type a style name. You can use wildcards such as '*'."),
                                wxDefaultPosition, wxDefaultSize, 0, wxS("staticText")),
               0, wxLEFT | wxRIGHT | wxTOP, border);

    // The list has a minimum height of 123 dialog units and is the one item with proportion 1 in
    // the inner sizer, so it takes all extra height when the user enlarges the dialog.
    m_listBox = new wxListBox(this, ID_STYLE_SELECTION_LIST, wxDefaultPosition,
                              wxSize(-1, ConvertDialogToPixels(wxSize(0, 123)).y), 0, nullptr, wxLB_SINGLE,
                              wxDefaultValidator, wxS("listBox"));
    inner->Add(m_listBox, 1, wxGROW | wxALL, border);

    m_textCtrl = new wxTextCtrl(this, ID_STYLE_SELECTION_TEXT, wxString(), wxDefaultPosition, wxDefaultSize, 0,
                                wxDefaultValidator, wxS("text"));
    const wxString textHelp = _("Enter a style name, optionally including wildcards such as '*'.");
    m_textCtrl->SetHelpText(textHelp);
    if (ShowToolTips())
        m_textCtrl->SetToolTip(textHelp);
    inner->Add(m_textCtrl, 0, wxGROW | wxLEFT | wxRIGHT | wxBOTTOM, border);

    inner->Add(new wxStaticLine(this, wxID_STATIC, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL,
                                wxS("staticLine")),
               0, wxGROW | wxALL, border);

    auto* buttons = new wxStdDialogButtonSizerEx;
    auto* ok = new wxButton(this, wxID_OK, _("OK"), wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                            wxS("button"));
    ok->SetHelpText(_("Confirms your choices."));
    auto* cancel = new wxButton(this, wxID_CANCEL, _("Cancel"), wxDefaultPosition, wxDefaultSize, 0,
                                wxDefaultValidator, wxS("button"));
    cancel->SetHelpText(_("Cancels this operation."));
    if (ShowToolTips()) {
        ok->SetToolTip(_("Confirms your choices."));
        cancel->SetToolTip(_("Cancels this operation."));
    }
    buttons->AddButton(ok);
    buttons->AddButton(cancel);
    // Realize arranges the buttons added so far, so it must follow both AddButton calls.
    buttons->Realize();
    inner->Add(buttons, 0, wxGROW | wxALL, border);
}

// Runs when the dialog is initialised for showing. It refills the list from scratch, so showing
// the dialog again leaves no duplicates.
bool wxRichTextStyleSelectionDialog::TransferDataToWindow()
{
    m_listBox->Freeze();
    m_listBox->Clear();
    if (!m_styleNames.IsEmpty())
        m_listBox->Append(m_styleNames);
    m_listBox->Thaw();
    m_textCtrl->ChangeValue(m_styleName);
    // The search ignores case but takes wildcards literally: "heading 1" selects "Heading 1",
    // while "Head*" normally selects nothing. The text field keeps the caller's spelling either
    // way.
    const int found = m_listBox->FindString(m_styleName, false);
    if (found != wxNOT_FOUND)
        m_listBox->SetSelection(found);
    return wxDialog::TransferDataToWindow();
}

bool wxRichTextStyleSelectionDialog::TransferDataFromWindow()
{
    m_styleName = m_textCtrl->GetValue();
    return wxDialog::TransferDataFromWindow();
}

void wxRichTextStyleSelectionDialog::OnListSelected(wxCommandEvent&)
{
    const int selection = m_listBox->GetSelection();
    if (selection != wxNOT_FOUND)
        m_textCtrl->ChangeValue(m_listBox->GetString(static_cast<unsigned int>(selection)));
}

// Acts as a click followed by OK. EndModal by itself does not collect the data, so the transfer
// has to come first or the caller would read the old name.
void wxRichTextStyleSelectionDialog::OnListDoubleClicked(wxCommandEvent&)
{
    const int selection = m_listBox->GetSelection();
    if (selection == wxNOT_FOUND)
        return;
    m_textCtrl->ChangeValue(m_listBox->GetString(static_cast<unsigned int>(selection)));
    if (m_textCtrl->GetValue().empty())
        return;
    TransferDataFromWindow();
    EndModal(wxID_OK);
}

// Polled by the toolkit's UI updates, so the button follows typing, clicks and ChangeValue, which
// sends no text event. The text is not trimmed: a single space enables OK.
void wxRichTextStyleSelectionDialog::OnUpdateOK(wxUpdateUIEvent& event)
{
    event.Enable(!m_textCtrl->GetValue().empty());
}
