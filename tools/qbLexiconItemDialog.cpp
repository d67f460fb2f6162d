/*
 * Edits one lexicon reference held by value in m_lexicon, which the caller sets before showing the
 * dialog and reads afterwards. The names offered in the combo boxes must be set by then too,
 * because TransferDataToWindow copies them into the controls. Validators carry the text fields in
 * both directions, while the radio pair is translated by hand to and from m_type, where 0 means a
 * PLS resource. Update handlers enable only the fields that belong to the chosen kind.
 */
#include "tools/qbLexiconItemDialog.h"

#include "project/ebBasicInfo.h"
#include "project/qbModule.h"
#include "tools/ebElementEditorDialog.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/valgen.h>

wxIMPLEMENT_DYNAMIC_CLASS(qbLexiconItemDialog, wxDialog);

namespace {

const int kLexiconHelpTopic = 1149;

} // namespace

qbLexiconItemDialog::qbLexiconItemDialog(wxWindow* parent, wxWindowID id, const wxString& caption,
                                         const wxPoint& pos, const wxSize& size, long style)
{
    Create(parent, id, caption, pos, size, style);
}

bool qbLexiconItemDialog::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                                 const wxSize& size, long style)
{
    // Keeps command events of the dialog's controls from travelling on to the parent window.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    if (!wxDialog::Create(parent, id, caption, pos, size, style))
        return false;
    CreateControls();
    // Fits the dialog to its contents and makes that its minimum size, so the size passed in is
    // only a starting value. Centring comes after it because it depends on the final size.
    GetSizer()->SetSizeHints(this);
    Centre();
    return true;
}

bool qbLexiconItemDialog::ShowToolTips()
{
    return ebShowToolTips();
}

void qbLexiconItemDialog::CreateControls()
{
    const int gap = FromDIP(5);
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    auto* introduction = new wxStaticText(
        this, wxID_STATIC,
        _("A lexicon can refer to a PLS lexicon resource already added to your project, or to Quobe string tables."));
    // The width is given in dialog units, which follow the font, so the line breaks scale with the
    // text.
    introduction->Wrap(ConvertDialogToPixels(wxSize(233, 0)).x);
    top->Add(introduction, 0, wxALL, gap);

    auto* grid = new wxFlexGridSizer(2, gap, gap);
    grid->AddGrowableCol(1);
    top->Add(grid, 1, wxEXPAND | wxLEFT | wxRIGHT, gap);
    // The boxes are not read-only, so a value missing from the list can still be shown and typed.
    // The validator writes straight into the m_lexicon field given here.
    const auto row = [&](const wxString& label, int id, wxString* value, const wxString& help) {
        grid->Add(new wxStaticText(this, wxID_STATIC, label), 0, wxALIGN_CENTER_VERTICAL | wxLEFT, FromDIP(16));
        auto* box = new wxComboBox(this, id, wxString(), wxDefaultPosition, FromDIP(wxSize(200, -1)), 0, nullptr,
                                   wxCB_DROPDOWN, wxGenericValidator(value));
        ebSetControlHelp(box, help);
        grid->Add(box, 1, wxEXPAND);
    };
    // wxRB_GROUP starts the group and the second radio button, created without it, joins. The two
    // exclude each other although a combo box is created between them.
    m_plsButton = new wxRadioButton(this, ID_PLS_RESOURCE, _("&PLS resource"), wxDefaultPosition, wxDefaultSize,
                                    wxRB_GROUP);
    m_plsButton->SetValue(true);
    ebSetControlHelp(m_plsButton, _("Choose a lexicon resource in your project."));
    grid->Add(m_plsButton, 0);
    // Fills the second column beside the radio button, so that the next label starts a new row of
    // the grid.
    grid->AddSpacer(0);
    row(_("&Resource:"), ID_RESOURCE, &m_lexicon.m_fileName, _("A lexicon resource in your project."));
    m_tablesButton = new wxRadioButton(this, ID_STRING_TABLES, _("String &tables"));
    ebSetControlHelp(m_tablesButton, _("Choose the string tables to use to generate lexicon files."));
    grid->Add(m_tablesButton, 0);
    grid->AddSpacer(0);
    row(_("&Global table:"), ID_GLOBAL_TABLE, &m_lexicon.m_globalStringTable,
        _("A global string table containing lexicon entries."));
    row(_("&Project table:"), ID_PROJECT_TABLE, &m_lexicon.m_projectStringTable,
        _("A project string table containing lexicon entries."));
    row(_("&Alphabet:"), ID_ALPHABET, &m_lexicon.m_alphabet, _("The phonetic alphabet that the lexicon uses."));
    row(_("&Language:"), ID_LANGUAGE, &m_lexicon.m_language, _("The language associated with this lexicon."));

    top->Add(new wxStaticLine(this, wxID_STATIC), 0, wxEXPAND | wxALL, gap);
    auto* buttons = new wxStdDialogButtonSizer;
    auto* ok = new wxButton(this, wxID_OK, _("OK"));
    ebSetControlHelp(ok, _("Confirms your choices."));
    buttons->AddButton(ok);
    auto* cancel = new wxButton(this, wxID_CANCEL, _("Cancel"));
    ebSetControlHelp(cancel, _("Cancels this operation."));
    buttons->AddButton(cancel);
    auto* help = new wxButton(this, wxID_HELP, _("&Help"));
    ebSetControlHelp(help, _("Shows help on this dialog."));
    buttons->AddButton(help);
    // Lays out the buttons in the platform's order, so it has to follow the last AddButton.
    buttons->Realize();
    ok->SetDefault();
    top->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, gap);

    // Alphabet and language have no update handler, as they apply to both kinds and stay enabled.
    Bind(wxEVT_UPDATE_UI, &qbLexiconItemDialog::OnUpdateResource, this, ID_RESOURCE);
    Bind(wxEVT_UPDATE_UI, &qbLexiconItemDialog::OnUpdateTables, this, ID_GLOBAL_TABLE);
    Bind(wxEVT_UPDATE_UI, &qbLexiconItemDialog::OnUpdateTables, this, ID_PROJECT_TABLE);
    Bind(wxEVT_BUTTON, &qbLexiconItemDialog::OnHelp, this, wxID_HELP);
}

// The codes "en-GB", "en-US" and "fr" give "en", "en-GB", "en-US" and "fr". Only the part before
// the first hyphen is added, so "zh-Hans-CN" yields "zh" but not "zh-Hans".
wxArrayString qbLexiconItemDialog::LanguageChoices(const wxArrayString& codes)
{
    wxArrayString choices;
    for (const wxString& code : codes) {
        if (code.empty())
            continue;
        // A code without a hyphen gives the same string twice, and the search drops the second.
        // The comparison respects case, so spellings that differ in case are both kept.
        for (const wxString& choice : {code.BeforeFirst('-'), code})
            if (choices.Index(choice, true) == wxNOT_FOUND)
                choices.Add(choice);
    }
    choices.Sort();
    return choices;
}

bool qbLexiconItemDialog::TransferDataToWindow()
{
    // The controls are found by identifier and used without a null test, so Create must have
    // succeeded before this runs.
    auto* resource = wxDynamicCast(FindWindow(ID_RESOURCE), wxComboBox);
    resource->Set(m_resourceNames);
    // Any type other than 0 selects the string tables, and comes back as 1 after OK.
    m_tablesButton->SetValue(m_lexicon.m_type != 0);
    m_plsButton->SetValue(m_lexicon.m_type == 0);
    wxDynamicCast(FindWindow(ID_GLOBAL_TABLE), wxComboBox)->Set(m_globalTableNames);
    wxDynamicCast(FindWindow(ID_PROJECT_TABLE), wxComboBox)->Set(m_projectTableNames);
    wxArrayString alphabets;
    alphabets.Add("ipa");
    alphabets.Add("x-sampa");
    wxDynamicCast(FindWindow(ID_ALPHABET), wxComboBox)->Set(alphabets);
    wxDynamicCast(FindWindow(ID_LANGUAGE), wxComboBox)->Set(LanguageChoices(GetMetadataLanguageCodes()));
    // Must come last: filling a combo box with Set clears its text, so values transferred earlier
    // would be lost.
    return wxDialog::TransferDataToWindow();
}

bool qbLexiconItemDialog::TransferDataFromWindow()
{
    // Copies the combo boxes into m_lexicon first; if that fails, m_type keeps its old value.
    if (!wxDialog::TransferDataFromWindow())
        return false;
    m_lexicon.m_type = m_plsButton->GetValue() ? 0 : 1;
    return true;
}

void qbLexiconItemDialog::OnUpdateResource(wxUpdateUIEvent& event)
{
    event.Enable(m_plsButton->GetValue());
}

void qbLexiconItemDialog::OnUpdateTables(wxUpdateUIEvent& event)
{
    // Tests the same button as OnUpdateResource, negated, so the resource field and the table
    // fields are never enabled together.
    event.Enable(!m_plsButton->GetValue());
}

void qbLexiconItemDialog::OnHelp(wxCommandEvent&)
{
    // The help topic is passed as text, so the number is formatted first.
    qbModule::ShowHelpTopic(wxString::Format("%d", kLexiconHelpTopic), this);
}
