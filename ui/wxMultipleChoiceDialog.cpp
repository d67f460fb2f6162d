/*
 * Builds and runs two modal-style dialogs whose Create methods work alike: they copy the input
 * into members, create the window, call CreateControls to build and fill the controls, then size
 * and centre the result. They differ in where the answer lives. The check list dialog keeps its
 * ticks in the control itself, so they are set and read there, while the text dialog binds its
 * fields to m_data with validators, which write back when OK is accepted. Border and AddButton
 * serve both.
 */
#include "ui/wxMultipleChoiceDialog.h"

#include "ui/wxStdDialogButtonSizerEx.h"

#include <wx/button.h>
#include <wx/checklst.h>
#include <wx/combobox.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valgen.h>

wxIMPLEMENT_DYNAMIC_CLASS(wxMultipleChoiceDialog, wxDialog);
wxIMPLEMENT_DYNAMIC_CLASS(wxTextAndDescriptionDialog, wxDialog);

namespace {

// Three horizontal dialog units in pixels, so that spacing follows the font: with characters
// averaging 8 pixels wide, 3*8/4 = 6. The window must already be created; the height of -1 means
// unspecified and is not used.
int Border(wxWindow* window)
{
    return window->ConvertDialogToPixels(wxSize(3, -1)).x;
}

// Empty help leaves the button without tooltip and help text. The button is returned so that the
// caller can make it the default. Realize must follow once the row has all its buttons, as it is
// what lays them out.
wxButton* AddButton(wxWindow* parent, wxStdDialogButtonSizer* row, wxWindowID id, const wxString& label,
                    const wxString& help)
{
    auto* button = new wxButton(parent, id, label);
    if (!help.empty()) {
        button->SetToolTip(help);
        button->SetHelpText(help);
    }
    row->AddButton(button);
    return button;
}

} // namespace

bool wxMultipleChoiceDialog::Create(wxWindow* parent, const wxString& message, const wxString& caption,
                                    const wxArrayString& choices, long style, const wxPoint& position)
{
    // Stored before the window is made, because CreateControls takes no arguments and reads both
    // members.
    m_choices = choices;
    m_message = message;
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    if (!wxDialog::Create(parent, wxID_ANY, caption, position, wxDefaultSize, style, "dialog"))
        return false;
    CreateControls();
    // CreateControls is virtual, and an override might set no sizer; in that case the dialog keeps
    // the size it was created with.
    if (GetSizer())
        GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
    return true;
}

void wxMultipleChoiceDialog::CreateControls()
{
    const int border = Border(this);
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    auto* main = new wxBoxSizer(wxVERTICAL);
    top->Add(main, 1, wxEXPAND | wxALL, border);

    m_messageCtrl =
        new wxStaticText(this, wxID_STATIC, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0, "staticText");
    main->Add(m_messageCtrl, 0, wxALL, border);

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    main->Add(row, 0, wxALIGN_CENTER_HORIZONTAL);
    // wxLB_SINGLE limits the highlighted row to one; the ticks are independent of it, so any
    // number of items can be checked.
    m_checkList =
        new wxCheckListBox(this, ID_LIST, wxDefaultPosition, ConvertDialogToPixels(wxSize(200, 135)), 0,
                           nullptr, wxLB_SINGLE | wxHSCROLL);
    row->Add(m_checkList, 1, wxALIGN_CENTER_VERTICAL | wxALL, border);

    m_buttonColumn = new wxBoxSizer(wxVERTICAL);
    row->Add(m_buttonColumn, 0, wxALIGN_CENTER_VERTICAL);
    auto* checkAll = new wxButton(this, ID_CHECK_ALL, _("Check &All"));
    checkAll->SetToolTip(_("Click to check all selections."));
    checkAll->SetHelpText(_("Click to check all selections."));
    m_buttonColumn->Add(checkAll, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, border);
    auto* clearAll = new wxButton(this, ID_CLEAR_ALL, _("C&lear All"));
    clearAll->SetToolTip(_("Click to clear all selections."));
    clearAll->SetHelpText(_("Click to clear all selections."));
    m_buttonColumn->Add(clearAll, 0, wxEXPAND | wxALL, border);
    // The handlers capture the dialog itself, which is sound because the buttons are its children
    // and are destroyed with it.
    checkAll->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { CheckAll(true); });
    clearAll->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { CheckAll(false); });

    auto* buttons = new wxStdDialogButtonSizerEx;
    main->Add(buttons, 0, wxEXPAND);
    AddButton(this, buttons, wxID_OK, _("OK"), _("Click to confirm your selections."))->SetDefault();
    AddButton(this, buttons, wxID_CANCEL, _("Cancel"), _("Click to cancel this operation."));
    buttons->Realize();

    m_checkList->Set(m_choices);
    // Set before Create applies the size hints, so the dialog is made wide enough for the actual
    // message.
    m_messageCtrl->SetLabel(m_message);
}

// Works directly on the control, so it needs a dialog that has been created. With no items the
// loop does nothing.
void wxMultipleChoiceDialog::CheckAll(bool check)
{
    for (unsigned int i = 0; i < m_checkList->GetCount(); ++i)
        m_checkList->Check(i, check);
}

// Reads the ticks as they are now, whether or not OK was pressed, so the caller must check the
// result of ShowModal and ask before the dialog is destroyed. Ticking item 3 and then item 1 gives
// {1, 3}.
wxArrayInt wxMultipleChoiceDialog::GetSelections() const
{
    wxArrayInt selections;
    for (unsigned int i = 0; i < m_checkList->GetCount(); ++i) {
        if (m_checkList->IsChecked(i))
            selections.Add(static_cast<int>(i));
    }
    return selections;
}

void wxMultipleChoiceDialog::SetSelections(const wxArrayInt& selections)
{
    // The given set replaces the present ticks instead of adding to them, and an empty array
    // clears the list.
    CheckAll(false);
    for (int index : selections) {
        // Indices outside the list are skipped: with four items, {1, 3, 7} ticks 1 and 3. A
        // repeated index just ticks the same item again.
        if (index >= 0 && index < static_cast<int>(m_checkList->GetCount()))
            m_checkList->Check(static_cast<unsigned int>(index), true);
    }
}

wxTextAndDescriptionData::wxTextAndDescriptionData()
    : m_nameLabel(_("&Name:")), m_descriptionLabel(_("&Description:")), m_basedOnLabel(_("&Base on:"))
{
}

// Both the copy constructor and the assignment operator rely on this, so a new field is copied
// only if it is added here. m_basedOn is left as it was: empty in a newly constructed copy, the
// old value after an assignment.
void wxTextAndDescriptionData::Copy(const wxTextAndDescriptionData& other)
{
    m_nameLabel = other.m_nameLabel;
    m_name = other.m_name;
    m_descriptionLabel = other.m_descriptionLabel;
    m_description = other.m_description;
    m_basedOnLabel = other.m_basedOnLabel;
    m_basedOnChoices = other.m_basedOnChoices;
}

bool wxTextAndDescriptionDialog::Create(const wxTextAndDescriptionData& data, wxWindow* parent, wxWindowID id,
                                        const wxString& caption, const wxPoint& pos, const wxSize& size,
                                        long style)
{
    m_data.Copy(data);
    // Copy does not touch m_basedOn, so a value from an earlier use would survive; clearing it
    // makes CreateControls start from the first choice.
    m_data.m_basedOn.clear();
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    // The bit shares its value with the toolkit's "no parent" dialog style: it is ours, not the window's.
    m_noDescription = (style & wxTDD_NO_DESCRIPTION) != 0;
    if (!wxDialog::Create(parent, id, caption, pos, size, style & ~wxTDD_NO_DESCRIPTION, "dialog"))
        return false;
    CreateControls();
    GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
    return true;
}

void wxTextAndDescriptionDialog::CreateControls()
{
    const int border = Border(this);
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    m_mainSizer = new wxBoxSizer(wxVERTICAL);
    top->Add(m_mainSizer, 1, wxEXPAND | wxALL, border);

    // Zero rows means as many as needed: two labels and two fields in two columns make two rows.
    auto* grid = new wxFlexGridSizer(0, 2, 0, 0);
    grid->AddGrowableCol(1);
    m_mainSizer->Add(grid, 0, wxALIGN_CENTER_HORIZONTAL);
    m_nameLabel = new wxStaticText(this, wxID_STATIC, m_data.m_nameLabel, wxDefaultPosition, wxDefaultSize, 0,
                                   "staticText");
    grid->Add(m_nameLabel, 0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL, border);
    // The validator holds a pointer into m_data, so that string must live as long as the control;
    // as a member of the dialog it does. A height of -1 leaves the text control its natural
    // height.
    m_nameText = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition,
                                wxSize(ConvertDialogToPixels(wxSize(233, -1)).x, -1), 0,
                                wxGenericValidator(&m_data.m_name), "text");
    grid->Add(m_nameText, 0, wxEXPAND | wxALL, border);
    m_descriptionLabel = new wxStaticText(this, wxID_STATIC, m_data.m_descriptionLabel, wxDefaultPosition,
                                          wxDefaultSize, 0, "staticText");
    grid->Add(m_descriptionLabel, 0, wxALIGN_RIGHT | wxALL, border);
    m_descriptionText = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition,
                                       ConvertDialogToPixels(wxSize(233, 49)), wxTE_MULTILINE | wxTE_RICH,
                                       wxGenericValidator(&m_data.m_description), "text");
    grid->Add(m_descriptionText, 0, wxEXPAND | wxALL, border);

    m_basedOnRow = new wxBoxSizer(wxHORIZONTAL);
    m_mainSizer->Add(m_basedOnRow, 0, wxALIGN_RIGHT);
    m_basedOnLabel = new wxStaticText(this, wxID_STATIC, m_data.m_basedOnLabel, wxDefaultPosition,
                                      wxDefaultSize, 0, "staticText");
    m_basedOnRow->Add(m_basedOnLabel, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
    m_basedOnCombo = new wxComboBox(this, wxID_ANY, wxEmptyString, wxDefaultPosition,
                                    wxSize(ConvertDialogToPixels(wxSize(233, -1)).x, -1), 0, nullptr,
                                    wxCB_READONLY, wxDefaultValidator, "comboBox");
    m_basedOnRow->Add(m_basedOnCombo, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);

    m_mainSizer->Add(
        new wxStaticLine(this, wxID_STATIC, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL, "staticLine"),
        0, wxEXPAND | wxALL, border);
    auto* buttons = new wxStdDialogButtonSizerEx;
    m_mainSizer->Add(buttons, 0, wxEXPAND);
    AddButton(this, buttons, wxID_OK, _("OK"), wxEmptyString)->SetDefault();
    AddButton(this, buttons, wxID_CANCEL, _("Cancel"), wxEmptyString);
    buttons->Realize();

    // The validator is attached only when there is something to choose, so without choices
    // m_basedOn stays empty. With choices "A" and "B" it becomes "A", and the transfer at the end
    // selects that entry. The list has to be filled before that transfer, as a read-only combo box
    // can show only entries it contains.
    if (!m_data.m_basedOnChoices.empty()) {
        m_basedOnCombo->Set(m_data.m_basedOnChoices);
        if (m_data.m_basedOn.empty())
            m_data.m_basedOn = m_data.m_basedOnChoices[0];
        m_basedOnCombo->SetValidator(wxGenericValidator(&m_data.m_basedOn));
    } else {
        // Hiding the sizer hides the label and the combo box in it and takes their space out of
        // the layout.
        m_mainSizer->Hide(m_basedOnRow);
    }
    if (m_noDescription) {
        // The controls are built and then hidden, so GetDescriptionCtrl returns a window in this
        // mode too. This happens before Create applies the size hints, which therefore leave out
        // the hidden row.
        m_descriptionLabel->Hide();
        m_descriptionText->Hide();
    }
    // Copies m_data into the controls through their validators, which all have to be attached by
    // now.
    TransferDataToWindow();
}
