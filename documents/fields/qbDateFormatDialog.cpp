/*
 * Builds a dialog that edits the date, format and mode of a date field and previews the resulting
 * text. Properties are loaded into members, generic validators carry the members to and from the
 * controls, and saving writes the members back. Picking a preset, adding a keyword or character
 * and typing in the format or date box all end in UpdateValue, which formats what the boxes hold.
 * The m_updating flag keeps changes made by the code itself from being handled as typing.
 */
#include "documents/fields/qbDateFormatDialog.h"

#include "documents/fields/qbRichTextFieldTemplates.h"
#include "richtextutils/tlProperties.h"
#include "ui/wxStdDialogButtonSizerEx.h"
#include "ui/wxUICustomization.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/intl.h>
#include <wx/listbox.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valgen.h>

namespace {

const int kHelpTopic = 1260;

// The ids start above wxID_HIGHEST to stay clear of the stock ids. ID_SPACE to ID_COMMA must stay
// consecutive, as CreateControls binds one handler to that whole range.
enum
{
    ID_PRESETS = wxID_HIGHEST + 1,
    ID_KEYWORDS,
    ID_ADD,
    ID_SPACE,
    ID_COLON,
    ID_COMMA,
    ID_FORMAT,
    ID_DATE,
    ID_CLEAR
};

// The shown text is a fixed sample, not output of the formatter; only the specification reaches
// the format box. Picking "2012-02" sets "$year$-$month-number-zero-padded$".
const struct
{
    const char* shown;
    const char* specification;
} kPresets[] = {
    {"2012-02-25", "$year$-$month-number-zero-padded$-$day-zero-padded$"},
    {"2012/02/25", "$year$/$month-number-zero-padded$/$day-zero-padded$"},
    {"2012", "$year$"},
    {"2012-02", "$year$-$month-number-zero-padded$"},
    {"23 March 2012", "$day$ $month-name$ $year$"},
    {"Wed, 23 March 2012", "$weekday$, $day$ $month-name$ $year$"},
    {"2012-02-25 22:10", "$year$-$month-number-zero-padded$-$day-zero-padded$ $hour-zero-padded$:$minute-zero-padded$"},
    {"2012-02-25 10:10 PM",
     "$year$-$month-number-zero-padded$-$day-zero-padded$ $hour-zero-padded$:$minute-zero-padded$ $am-pm$"},
};

} // namespace

wxUICustomization* qbDateFormatDialog::sm_uiCustomization = nullptr;

wxIMPLEMENT_CLASS(qbDateFormatDialog, wxDialog);

// The strings are left untranslated because OnKeywordAdd puts the selected one into the format
// exactly as listed.
wxArrayString qbDateFormatDialog::GetKeywords()
{
    wxArrayString keywords;
    for (const char* keyword :
         {"$weekday$", "$weekday-abbrev$", "$month-name$", "$month-name-abbrev$", "$month-number$",
          "$month-number-zero-padded$", "$month-number-space-padded$", "$year$", "$day$", "$day-zero-padded$",
          "$day-space-padded$", "$hour$", "$hour-zero-padded$", "$hour-space-padded$", "$minute$",
          "$minute-zero-padded$", "$minute-space-padded$", "$second$", "$second-zero-padded$",
          "$second-space-padded$", "$am-pm$"})
        keywords.Add(keyword);
    return keywords;
}

bool qbDateFormatDialog::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                                const wxSize& size, long style)
{
    // Set before the window is created, since the context help style has to be known at creation.
    // Blocking events keeps the dialog's command events from travelling on to the parent window.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS | wxDIALOG_EX_CONTEXTHELP);
    if (!wxDialog::Create(parent, id, caption, pos, size, style))
        return false;
    CreateControls();
    // Fits the dialog to its controls and makes that the minimum size, so it has to follow
    // CreateControls and come before centring, which depends on the final size.
    if (GetSizer())
        GetSizer()->SetSizeHints(this);
    Centre();
    return true;
}

void qbDateFormatDialog::CreateControls()
{
    const int border = ConvertDialogToPixels(wxSize(3, 0)).x;
    const auto help = MakeHelpTextSetter(sm_uiCustomization);
    wxBoxSizer* column = MakeDialogColumn(this, border);

    auto* notebook = new wxNotebook(this, wxID_ANY);
    column->Add(notebook, 1, wxGROW | wxALL, border);
    m_presets = new wxListBox(notebook, ID_PRESETS, wxDefaultPosition, wxDefaultSize, 0, nullptr, wxLB_SINGLE);
    m_presets->SetName("DatePresets");
    // Row n of the list and entry n of m_presetSpecifications belong together. Sorting the list
    // would make OnPreset pick the wrong format.
    for (const auto& preset : kPresets) {
        m_presets->Append(preset.shown);
        m_presetSpecifications.Add(preset.specification);
    }
    notebook->AddPage(m_presets, _("Presets"));

    auto* keywordPage = new wxPanel(notebook);
    auto* keywordRow = new wxBoxSizer(wxHORIZONTAL);
    keywordPage->SetSizer(keywordRow);
    m_keywords = new wxListBox(keywordPage, ID_KEYWORDS, wxDefaultPosition, ConvertDialogToPixels(wxSize(173, 98)),
                               GetKeywords(), wxLB_SINGLE);
    m_keywords->SetName("DateKeywords");
    keywordRow->Add(m_keywords, 1, wxGROW | wxALL, border);
    auto* keywordButtons = new wxBoxSizer(wxVERTICAL);
    keywordRow->Add(keywordButtons, 0, wxALL, border);
    const struct
    {
        int id;
        wxString label;
        wxString help;
    } buttons[] = {{ID_ADD, _("Add"), _("Appends the selected keyword to the format specification.")},
                   {ID_SPACE, _("Space"), _("Appends the character to the format specification.")},
                   {ID_COLON, _("Colon"), _("Appends the character to the format specification.")},
                   {ID_COMMA, _("Comma"), _("Appends the character to the format specification.")}};
    for (const auto& button : buttons) {
        auto* made = new wxButton(keywordPage, button.id, button.label);
        help(made, button.help);
        keywordButtons->Add(made, 0, wxGROW | wxBOTTOM, border);
    }
    notebook->AddPage(keywordPage, _("Keywords"));

    column->Add(new wxStaticText(this, wxID_STATIC, _("&Format:")), 0, wxLEFT | wxRIGHT | wxTOP, border);
    auto* formatRow = new wxBoxSizer(wxHORIZONTAL);
    column->Add(formatRow, 0, wxGROW);
    // The validator keeps the address of m_dateFormat, so data transfer moves text between the box
    // and that member. The date, dynamic and value controls below work the same way.
    m_formatBox = new wxTextCtrl(this, ID_FORMAT, wxString(), wxDefaultPosition, wxDefaultSize, 0,
                                 wxGenericValidator(&m_dateFormat));
    m_formatBox->SetName("DateFormat");
    help(m_formatBox, _("A specification for date formats."));
    formatRow->Add(m_formatBox, 1, wxALIGN_CENTER_VERTICAL | wxALL, border);
    formatRow->Add(new wxButton(this, ID_CLEAR, _("Clear"), wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT), 0,
                   wxALIGN_CENTER_VERTICAL | wxALL, border);

    column->Add(new wxStaticText(this, wxID_STATIC, _("&Date:")), 0, wxLEFT | wxRIGHT | wxTOP, border);
    auto* dateRow = new wxBoxSizer(wxHORIZONTAL);
    column->Add(dateRow, 0, wxGROW);
    m_dateBox = new wxTextCtrl(this, ID_DATE, wxString(), wxDefaultPosition, wxDefaultSize, 0,
                               wxGenericValidator(&m_date));
    m_dateBox->SetName("DateDate");
    help(m_dateBox, _("The full date in ISO form, for example 2012-02-25T22:10:30. The formatted date is "
                      "specified in the 'Value' property."));
    dateRow->Add(m_dateBox, 1, wxALIGN_CENTER_VERTICAL | wxALL, border);
    m_dynamicBox = new wxCheckBox(this, wxID_ANY, _("&Dynamic"), wxDefaultPosition, wxDefaultSize, 0,
                                  wxGenericValidator(&m_dynamic));
    m_dynamicBox->SetName("DateDynamic");
    help(m_dynamicBox, _("The specified date ('Static') or date at printing or export time ('Dynamic')."));
    dateRow->Add(m_dynamicBox, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);

    column->Add(new wxStaticText(this, wxID_STATIC, _("Val&ue:")), 0, wxLEFT | wxRIGHT | wxTOP, border);
    m_valueBox = new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0,
                                wxGenericValidator(&m_value));
    m_valueBox->SetName("DateValue");
    help(m_valueBox, _("The date after formatting the 'Date' property with the 'Date format' property. This is "
                       "the value that will be shown."));
    column->Add(m_valueBox, 0, wxGROW | wxALL, border);

    column->Add(wxMakeOkCancelHelpRow(this, _("Cancels this operation."),
                                      [&](wxWindow* button, const wxString& text) {
                                          help(button,
                                               button->GetId() == wxID_OK ? _("Confirms your choices.") : text);
                                      }),
                0, wxGROW | wxALL, border);

    // The handlers are bound once the controls exist, so that none of them can run while a box
    // that UpdateValue reads or writes is still null.
    Bind(wxEVT_LISTBOX, &qbDateFormatDialog::OnPreset, this, ID_PRESETS);
    Bind(wxEVT_LISTBOX_DCLICK, &qbDateFormatDialog::OnPreset, this, ID_PRESETS);
    Bind(wxEVT_LISTBOX_DCLICK, &qbDateFormatDialog::OnKeywordAdd, this, ID_KEYWORDS);
    Bind(wxEVT_BUTTON, &qbDateFormatDialog::OnKeywordAdd, this, ID_ADD);
    Bind(wxEVT_BUTTON, &qbDateFormatDialog::OnCharacter, this, ID_SPACE, ID_COMMA);
    Bind(wxEVT_TEXT, &qbDateFormatDialog::OnBoxChanged, this, ID_FORMAT);
    Bind(wxEVT_TEXT, &qbDateFormatDialog::OnBoxChanged, this, ID_DATE);
    Bind(wxEVT_BUTTON, &qbDateFormatDialog::OnClear, this, ID_CLEAR);
    Bind(wxEVT_BUTTON, &qbDateFormatDialog::OnHelp, this, wxID_HELP);
    Bind(wxEVT_UPDATE_UI, &qbDateFormatDialog::OnUpdateAdd, this, ID_ADD);
    m_formatBox->SetFocus();
}

// Only the exact text "Dynamic" selects dynamic mode; a missing or different mode gives static,
// whatever the member's default. Only members are filled here, so the controls show the data after
// the next TransferDataToWindow.
void qbDateFormatDialog::LoadFromProperties(const tlProperties& properties)
{
    m_value = properties.GetString("Field-Value");
    m_dynamic = properties.GetString("Field-Date mode") == "Dynamic";
    m_dateFormat = properties.GetString("Field-Date format");
    m_date = properties.GetString("Field-Date");
}

// Writes the members, not the controls, so edits must have been brought in by
// TransferDataFromWindow first.
void qbDateFormatDialog::SaveToProperties(tlProperties& properties) const
{
    properties.SetString("Field-Value", m_value);
    properties.SetString("Field-Date mode", m_dynamic ? "Dynamic" : "Static");
    properties.SetString("Field-Date format", m_dateFormat);
    properties.SetString("Field-Date", m_date);
}

bool qbDateFormatDialog::TransferDataToWindow()
{
    // Filling a text box through its validator sends a text event. Without the flag, OnBoxChanged
    // would run after the format box is filled and copy the still empty date box over m_date
    // before that had been shown.
    m_updating = true;
    const bool done = wxDialog::TransferDataToWindow();
    // Replaces the value loaded from the properties with one computed from the date and format
    // just shown.
    UpdateValue();
    m_updating = false;
    return done;
}

// Reads the boxes rather than the members, so the result matches what the user sees even when the
// members lag behind. ChangeValue sends no text event, so showing the value starts no further
// round of updates.
void qbDateFormatDialog::UpdateValue()
{
    m_value = qbRichTextDateFieldTemplate::FormatDateText(m_dateBox->GetValue(), m_formatBox->GetValue());
    m_valueBox->ChangeValue(m_value);
}

void qbDateFormatDialog::AppendToFormat(const wxString& text)
{
    // Brings typed text into m_dateFormat first; otherwise the append would work on an older
    // format and discard the typing. With "$year$" in the box, the Colon button gives "$year$:".
    // The text goes at the end, not at the caret.
    TransferDataFromWindow();
    m_updating = true;
    m_dateFormat += text;
    m_formatBox->ChangeValue(m_dateFormat);
    UpdateValue();
    m_updating = false;
}

void qbDateFormatDialog::OnPreset(wxCommandEvent& WXUNUSED(event))
{
    const int row = m_presets->GetSelection();
    if (row == wxNOT_FOUND || row >= static_cast<int>(m_presetSpecifications.GetCount()))
        return;
    m_updating = true;
    // A preset replaces the whole format, unlike the keyword buttons, which add to it.
    m_dateFormat = m_presetSpecifications[row];
    m_formatBox->ChangeValue(m_dateFormat);
    UpdateValue();
    m_updating = false;
}

// Serves both the Add button and a double click on the list. With no keyword selected it appends
// nothing.
void qbDateFormatDialog::OnKeywordAdd(wxCommandEvent& WXUNUSED(event))
{
    AppendToFormat(m_keywords->GetSelection() == wxNOT_FOUND ? wxString() : m_keywords->GetStringSelection());
}

void qbDateFormatDialog::OnCharacter(wxCommandEvent& event)
{
    // Any id other than space or colon yields a comma, which relies on the binding covering just
    // those three buttons.
    AppendToFormat(event.GetId() == ID_SPACE ? " " : event.GetId() == ID_COLON ? ":" : ",");
}

void qbDateFormatDialog::OnBoxChanged(wxCommandEvent& WXUNUSED(event))
{
    if (m_updating)
        return;
    TransferDataFromWindow();
    UpdateValue();
}

void qbDateFormatDialog::OnClear(wxCommandEvent& WXUNUSED(event))
{
    m_updating = true;
    m_dateFormat.clear();
    m_formatBox->ChangeValue(wxString());
    m_updating = false;
}

void qbDateFormatDialog::OnHelp(wxCommandEvent& WXUNUSED(event))
{
    // Without a customization object the Help button does nothing.
    if (sm_uiCustomization)
        sm_uiCustomization->ShowHelp(kHelpTopic, this);
}

void qbDateFormatDialog::OnUpdateAdd(wxUpdateUIEvent& event)
{
    event.Enable(m_keywords->GetSelection() != wxNOT_FOUND);
}
