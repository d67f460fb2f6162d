/*
 * Lets the user name a style or style sheet and edit its description, custom CSS and default
 * formatting. Create copies the caller's record into m_data before it builds the controls, whose
 * validators point at members of that copy, so the base class moves the texts and the tick both
 * ways. The starting point and the default formatting have no validator: the two transfer
 * overrides handle the first, and the buttons beside the second change m_data at once. OK is
 * passed on to wxDialog only with a name entered, and the opener then copies the results back.
 */
#include "tools/qbStylePropertiesDialog.h"
#include "richtextutils/wxRichTextFormattingDialogEx.h"

#include "framework/tsProjectManager.h"
#include "richtextutils/AttributePhrases.h"
#include "richtextutils/RichTextAttributeRecord.h"
#include "ui/wxMessageDialogEx.h"
#include "ui/wxStdDialogButtonSizerEx.h"
#include "ui/wxUICustomization.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/msgdlg.h>
#include <wx/richtext/richtextformatdlg.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valgen.h>

wxIMPLEMENT_DYNAMIC_CLASS(qbStylePropertiesDialog, wxDialog);

namespace {

const int kHelpTopic = 1108;

bool ShowToolTips()
{
    wxUICustomization* customization = wxMessageDialogEx::GetUICustomization();
    return !customization || customization->ShowToolTips();
}

// The help text is set in either case, so context help does not depend on tool tips being turned
// on.
void SetHelp(wxWindow* window, const wxString& help)
{
    window->SetHelpText(help);
    if (ShowToolTips())
        window->SetToolTip(help);
}

} // namespace

bool qbStylePropertiesDialog::Create(const qbStylePropertiesData& data, wxWindow* parent, wxWindowID id,
                                     const wxString& title, const wxPoint& pos, const wxSize& size, long style)
{
    // The copy has to come before CreateControls, which reads labels, choices and flags from
    // m_data and hands the validators the addresses of its members.
    m_data.Copy(data);
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS | wxDIALOG_EX_CONTEXTHELP);
    if (!wxDialog::Create(parent, id, title, pos, size, style, "dialog"))
        return false;
    CreateControls();
    GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
    return true;
}

void qbStylePropertiesDialog::CreateControls()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    auto* column = new wxBoxSizer(wxVERTICAL);
    top->Add(column, 1, wxEXPAND | wxALL, 5);

    auto* grid = new wxFlexGridSizer(0, 2, 0, 0);
    grid->AddGrowableCol(1);
    // Rows count from 0, so 1 and 2 are the description and the custom CSS: these two multi-line
    // fields take up extra height while the name row keeps its own.
    grid->AddGrowableRow(1);
    grid->AddGrowableRow(2);
    column->Add(grid, 1, wxEXPAND);

    grid->Add(new wxStaticText(this, wxID_STATIC, m_data.m_nameLabel), 0,
              wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // The text starts empty and is filled from m_data through the validator when
    // TransferDataToWindow runs.
    m_nameText = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition,
                                wxSize(ConvertDialogToPixels(wxSize(200, -1)).x, -1), 0,
                                wxGenericValidator(&m_data.m_name));
    SetHelp(m_nameText, _("The style name."));
    grid->Add(m_nameText, 0, wxEXPAND | wxALL, 5);

    grid->Add(new wxStaticText(this, wxID_STATIC, m_data.m_descriptionLabel), 0, wxALIGN_RIGHT | wxALL, 5);
    m_descriptionText = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition,
                                       ConvertDialogToPixels(wxSize(200, 40)), wxTE_MULTILINE | wxTE_RICH2,
                                       wxGenericValidator(&m_data.m_description));
    SetHelp(m_descriptionText, _("About this style."));
    grid->Add(m_descriptionText, 1, wxEXPAND | wxALL, 5);

    m_useCustomCss = new wxCheckBox(this, ID_USE_CUSTOM_CSS, _("Use c&ustom CSS:"), wxDefaultPosition,
                                    wxDefaultSize, 0, wxGenericValidator(&m_data.m_useCustomCss));
    SetHelp(m_useCustomCss, _("Check to use a custom style definition."));
    grid->Add(m_useCustomCss, 0, wxALIGN_RIGHT | wxALL, 5);
    m_customCssText =
        new wxTextCtrl(this, ID_CUSTOM_CSS, wxEmptyString, wxDefaultPosition, ConvertDialogToPixels(wxSize(200, 60)),
                       wxTE_MULTILINE, wxGenericValidator(&m_data.m_customCss));
    SetHelp(m_customCssText, _("A custom style definition."));
    grid->Add(m_customCssText, 1, wxEXPAND | wxALL, 5);

    // Fills the label column of the fourth row, so that the explanation lands under the text
    // fields.
    grid->AddSpacer(0);
    wxStaticText* explanation;
    if (m_data.m_styleSheetMode) {
        explanation = new wxStaticText(this, wxID_STATIC,
                                       _("Any custom CSS definitions entered above will be written to the CSS file."));
        explanation->Wrap(FromDIP(330));
    } else {
        explanation = new wxStaticText(this, wxID_STATIC,
                                       _("You can supply a CSS style definition above that will be used in "
                                         "XHTML-based formats such as epub, overriding the usual settings."));
        explanation->Wrap(ConvertDialogToPixels(wxSize(220, -1)).x);
    }
    grid->Add(explanation, 0, wxALL, 5);

    // Without this flag neither the row nor its handlers exist and m_defaultFormattingText stays
    // null, which RefreshDefaultFormatting allows for.
    if (m_data.m_showDefaultFormatting) {
        auto* formattingRow = new wxBoxSizer(wxHORIZONTAL);
        column->Add(formattingRow, 0, wxEXPAND);
        formattingRow->Add(new wxStaticText(this, wxID_STATIC, _("Default &formatting:")), 0, wxALL, 5);
        // Read-only, since the text just describes m_defaultFormatting and is not parsed back.
        m_defaultFormattingText =
            new wxTextCtrl(this, ID_DEFAULT_FORMATTING, wxEmptyString, wxDefaultPosition,
                           ConvertDialogToPixels(wxSize(150, 30)), wxTE_MULTILINE | wxTE_READONLY | wxTE_RICH2);
        SetHelp(m_defaultFormattingText,
                _("The default formatting will be used as a fallback for attributes that are not set by styles."));
        formattingRow->Add(m_defaultFormattingText, 1, wxEXPAND | wxALL, 5);
        auto* set = new wxButton(this, ID_SET_FORMATTING, _("&Set"), wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
        SetHelp(set, _("Set the default formatting."));
        formattingRow->Add(set, 0, wxALIGN_TOP | wxALL, 5);
        auto* clear =
            new wxButton(this, ID_CLEAR_FORMATTING, _("C&lear"), wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
        SetHelp(clear, _("Clear the default formatting."));
        formattingRow->Add(clear, 0, wxALIGN_TOP | wxALL, 5);
        Bind(wxEVT_BUTTON, &qbStylePropertiesDialog::OnSetFormatting, this, ID_SET_FORMATTING);
        Bind(wxEVT_BUTTON, &qbStylePropertiesDialog::OnClearFormatting, this, ID_CLEAR_FORMATTING);
    }

    if (!m_data.m_copyFromChoices.empty()) {
        auto* copyRow = new wxBoxSizer(wxHORIZONTAL);
        column->Add(copyRow, 0, wxALIGN_RIGHT);
        copyRow->Add(new wxStaticText(this, wxID_STATIC, m_data.m_copyFromLabel), 0,
                     wxALIGN_CENTER_VERTICAL | wxALL, 5);
        // No validator here: the two transfer methods map between the selected row and m_copyFrom,
        // taking row 0 to mean no starting point.
        m_copyFromCombo = new wxComboBox(this, wxID_ANY, wxEmptyString, wxDefaultPosition,
                                         wxSize(ConvertDialogToPixels(wxSize(150, -1)).x, -1),
                                         m_data.m_copyFromChoices, wxCB_READONLY);
        SetHelp(m_copyFromCombo, m_data.m_styleSheetMode ? _("Select a style sheet to use as a starting point.")
                                                         : _("Select a style to use as a starting point."));
        copyRow->Add(m_copyFromCombo, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    }

    column->Add(new wxStaticLine(this, wxID_STATIC), 0, wxEXPAND | wxALL, 5);
    auto* buttons = new wxStdDialogButtonSizerEx;
    column->Add(buttons, 0, wxEXPAND | wxALL, 5);
    auto* ok = new wxButton(this, wxID_OK, _("OK"));
    ok->SetDefault();
    SetHelp(ok, _("Confirm edits."));
    buttons->AddButton(ok);
    auto* cancel = new wxButton(this, wxID_CANCEL, _("Cancel"));
    SetHelp(cancel, _("Cancel edits."));
    buttons->AddButton(cancel);
    auto* help = new wxButton(this, wxID_HELP, _("&Help"));
    SetHelp(help, _("Get help on this dialog."));
    buttons->AddButton(help);
    buttons->Realize();

    // Handlers bound at run time are tried before wxDialog's own event table, so OnOK can hold a
    // press of OK back. Cancel needs no handler, as wxDialog closes on it by itself.
    Bind(wxEVT_BUTTON, &qbStylePropertiesDialog::OnOK, this, wxID_OK);
    Bind(wxEVT_BUTTON, &qbStylePropertiesDialog::OnHelp, this, wxID_HELP);
    Bind(wxEVT_UPDATE_UI, &qbStylePropertiesDialog::OnUpdateCustomCss, this, ID_CUSTOM_CSS);

    TransferDataToWindow();
    m_nameText->SetFocus();
}

// The base class runs the validators; the combo box and the formatting text are then set by hand.
// A starting point that is empty or not among the choices selects row 0.
bool qbStylePropertiesDialog::TransferDataToWindow()
{
    if (!wxDialog::TransferDataToWindow())
        return false;
    if (m_copyFromCombo) {
        int row = 0;
        if (!m_data.m_copyFrom.empty()) {
            // The search ignores case: "heading" finds the choice "Heading" at row 2, while an
            // unlisted name gives wxNOT_FOUND and leaves row 0.
            const int found = m_copyFromCombo->FindString(m_data.m_copyFrom, false);
            if (found != wxNOT_FOUND)
                row = found;
        }
        m_copyFromCombo->SetSelection(row);
    }
    if (m_data.m_showDefaultFormatting)
        RefreshDefaultFormatting();
    return true;
}

bool qbStylePropertiesDialog::TransferDataFromWindow()
{
    if (!wxDialog::TransferDataFromWindow())
        return false;
    if (m_copyFromCombo) {
        const int row = m_copyFromCombo->GetSelection();
        // Row 0 and wxNOT_FOUND, which is -1, both give an empty name; row 2 gives the text of the
        // third choice.
        m_data.m_copyFrom = row <= 0 ? wxString() : m_copyFromCombo->GetString(static_cast<unsigned>(row));
    }
    return true;
}

wxString qbStylePropertiesDialog::DescribeDefaultFormatting(const wxRichTextAttr& attributes)
{
    wxArrayString phrases = GetParagraphAttributePhrases(attributes, RichTextAttributeRecord());
    for (const wxString& phrase : GetCharacterAttributePhrases(attributes))
        phrases.Add(phrase);
    // The null escape character turns escaping off, so a comma inside a phrase looks just like a
    // separator: the result is for display, not for splitting again.
    return wxJoin(phrases, ',', '\0');
}

void qbStylePropertiesDialog::RefreshDefaultFormatting()
{
    if (m_defaultFormattingText)
        m_defaultFormattingText->SetValue(DescribeDefaultFormatting(m_data.m_defaultFormatting));
}

// Tests the control and not m_data, which still holds the old name until the transfer that follows
// a skipped event. Returning without Skip keeps the dialog open.
void qbStylePropertiesDialog::OnOK(wxCommandEvent& event)
{
    if (m_nameText->GetValue().empty()) {
        tsProjectManager::Prompt(_("Please enter a name."), tsProjectManager::AppDisplayName(),
                                 wxOK | wxICON_INFORMATION, this);
        return;
    }
    // Lets wxDialog go on with its own OK handling: validate, transfer from the window, then close
    // with wxID_OK.
    event.Skip();
}

// Edits the attributes in a second dialog and, on its OK, puts them in m_data straight away.
// Cancelling the outer dialog later still leaves the caller's record alone, since m_data is a
// copy.
void qbStylePropertiesDialog::OnSetFormatting(wxCommandEvent&)
{
    wxRichTextFormattingDialogEx dialog(wxRICHTEXT_FORMAT_FONT | wxRICHTEXT_FORMAT_INDENTS_SPACING, this,
                                      _("Formatting"), wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                      wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX);
    dialog.SetAttributes(m_data.m_defaultFormatting);
    if (dialog.ShowModal() != wxID_OK)
        return;
    m_data.m_defaultFormatting = dialog.GetAttributes();
    RefreshDefaultFormatting();
}

void qbStylePropertiesDialog::OnClearFormatting(wxCommandEvent&)
{
    m_data.m_defaultFormatting = wxRichTextAttr();
    RefreshDefaultFormatting();
}

// The message box appears both without a customization object and when its ShowHelp returns false.
void qbStylePropertiesDialog::OnHelp(wxCommandEvent&)
{
    wxUICustomization* customization = wxMessageDialogEx::GetUICustomization();
    if (customization && customization->ShowHelp(kHelpTopic, this))
        return;
    wxMessageBox(_("Help is not available in this version of Quobe yet."), GetTitle(), wxOK | wxICON_INFORMATION,
                 this);
}

// wxWidgets calls this repeatedly in idle time, so the text follows the box without a click
// handler. Unticking greys the text but does not clear it.
void qbStylePropertiesDialog::OnUpdateCustomCss(wxUpdateUIEvent& event)
{
    event.Enable(m_useCustomCss && m_useCustomCss->GetValue());
}

// Returns false with the caller's record untouched when the dialog is cancelled. The parent is
// widened to its top-level window, or left null if none was given.
bool qbStylePropertiesDialogOpener::AskStyleProperties(qbStylePropertiesData& data, const wxString& title,
                                                       wxWindow* parent)
{
    qbStylePropertiesDialog dialog(data, parent ? wxGetTopLevelParent(parent) : nullptr, wxID_ANY, title,
                                   wxDefaultPosition, wxDefaultSize,
                                   wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    data.Copy(dialog.GetData());
    // The starting point is assigned separately, so the caller gets it whatever Copy carries over.
    data.m_copyFrom = dialog.GetData().m_copyFrom;
    return true;
}
