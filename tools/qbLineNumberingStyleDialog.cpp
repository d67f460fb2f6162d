/*
 * Builds a dialog that edits a private copy of the line numbering settings. CreateControls ties
 * the fields to members of m_settings through validators, so the base class moves those values in
 * and out. The numbering style alone is translated by hand, between a list row and a stored
 * number, in the two Transfer methods. The opener sets the settings and the style sheet first,
 * then calls Create, shows the dialog and reads the settings back. The style sheet is read just
 * once, while the controls are made.
 */
#include "tools/qbLineNumberingStyleDialog.h"

#include "project/qbModule.h"
#include "tools/ebElementEditorDialog.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/richtext/richtextstyles.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tokenzr.h>
#include <wx/valgen.h>

wxIMPLEMENT_DYNAMIC_CLASS(qbLineNumberingStyleDialog, wxDialog);

// Init runs first, so the style sheet is still null when Create makes the controls, and the
// character style list stays empty. An opener that wants the list filled uses the default
// constructor, then SetStyleSheet, then Create.
qbLineNumberingStyleDialog::qbLineNumberingStyleDialog(wxWindow* parent, wxWindowID id, const wxString& caption,
                                                       const wxPoint& pos, const wxSize& size, long style)
{
    Init();
    Create(parent, id, caption, pos, size, style);
}

void qbLineNumberingStyleDialog::Init()
{
    m_styleSheet = nullptr;
    m_characterStyleCtrl = nullptr;
    m_numberingStyleCtrl = nullptr;
    m_separatorCtrl = nullptr;
}

bool qbLineNumberingStyleDialog::Create(wxWindow* parent, wxWindowID id, const wxString& caption,
                                        const wxPoint& pos, const wxSize& size, long style)
{
    // The extra styles go in before the window exists, since the context help button has to be
    // asked for at creation. Recursive validation lets the transfer reach nested child windows.
    SetExtraStyle(wxWS_EX_VALIDATE_RECURSIVELY | wxWS_EX_BLOCK_EVENTS | wxDIALOG_EX_CONTEXTHELP);
    if (!wxDialog::Create(parent, id, caption, pos, size, style, "dialog"))
        return false;
    // The order matters: CreateControls installs the sizer that GetSizer returns, SetSizeHints
    // fits the window to it, and Centre then works with the final size.
    CreateControls();
    GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
    return true;
}

void qbLineNumberingStyleDialog::CreateControls()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    auto* explanation = new wxStaticText(this, wxID_STATIC,
                                         _("These properties will affect line numbering in OpenDocument files. "
                                           "Enable line numbering using the 'Line numbering' configuration option."));
    explanation->Wrap(ConvertDialogToPixels(wxSize(220, 0)).x);
    top->Add(explanation, 0, wxALL, 5);

    auto* grid = new wxFlexGridSizer(2, 5, 5);
    grid->AddGrowableCol(1);
    top->Add(grid, 1, wxEXPAND | wxALL, 5);
    // One call fills one grid line, label in column 0 and control in column 1, so the order of the
    // calls is the order on screen.
    const auto row = [&](const wxString& label, wxWindow* control, const wxString& help) {
        grid->Add(new wxStaticText(this, wxID_STATIC, label), 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(control, 0, wxALIGN_CENTER_VERTICAL);
        ebSetControlHelp(control, help);
    };
    const auto width = [this](int dialogUnits) { return wxSize(ConvertDialogToPixels(wxSize(dialogUnits, 0)).x, -1); };

    // No read-only style is given, so a name that is missing from the list can still be typed or
    // shown.
    m_characterStyleCtrl = new wxComboBox(this, ID_CHARACTER_STYLE, wxString(), wxDefaultPosition, width(120),
                                          wxArrayString(), wxCB_DROPDOWN, wxGenericValidator(&m_settings.m_characterStyle));
    row(_("Character style:"), m_characterStyleCtrl, _("A character style for formatting each line number."));
    m_numberingStyleCtrl = new wxChoice(this, ID_NUMBERING_STYLE);
    row(_("Numbering style:"), m_numberingStyleCtrl, _("The numbering style."));
    const wxString positions[] = {_("Left"), _("Right"), _("Inner"), _("Outer")};
    auto* position = new wxChoice(this, ID_POSITION, wxDefaultPosition, wxDefaultSize, WXSIZEOF(positions), positions,
                                  0, wxGenericValidator(&m_settings.m_position));
    position->SetSelection(0);
    row(_("Position:"), position, _("The margin to use."));
    row(_("Spacing:"),
        new wxTextCtrl(this, ID_SPACING, wxString(), wxDefaultPosition, width(60), 0,
                       wxGenericValidator(&m_settings.m_spacing)),
        _("Spacing from the margin with units, e.g. 0.5 cm."));
    // The toolkit's own width: a spin control squeezed below it makes the toolkit complain.
    auto* interval =
        new wxSpinCtrl(this, ID_INTERVAL, "5", wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 1, 100, 5);
    // The wxSpinCtrl constructor takes no validator, so it is attached afterwards. The range 1 to
    // 100 keeps zero from being chosen as an interval.
    interval->SetValidator(wxGenericValidator(&m_settings.m_interval));
    row(_("Interval:"), interval, _("The number of lines between numbers."));
    m_separatorCtrl = new wxTextCtrl(this, ID_SEPARATOR, wxString(), wxDefaultPosition, width(30), 0,
                                     wxGenericValidator(&m_settings.m_separator));
    row(_("Separator:"), m_separatorCtrl, _("Optional text to place below each number."));
    auto* separatorInterval =
        new wxSpinCtrl(this, ID_SEPARATOR_INTERVAL, "3", wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 1, 100, 3);
    separatorInterval->SetValidator(wxGenericValidator(&m_settings.m_separatorInterval));
    row(_("Separator interval:"), separatorInterval, _("The number of lines between separators."));
    // Each box gets the address of a bool inside m_settings. SetSettings assigns into that same
    // object, so the addresses stay good when new settings are set.
    const struct
    {
        int id;
        wxString label;
        bool* value;
    } checks[] = {{ID_COUNT_BLANK_LINES, _("Count blank lines"), &m_settings.m_countBlankLines},
                  {ID_COUNT_TEXT_BOXES, _("Count lines in text boxes"), &m_settings.m_countLinesInTextFrames},
                  {ID_RESTART_EVERY_PAGE, _("Restart every new page"), &m_settings.m_restartEveryPage}};
    for (const auto& check : checks) {
        // An empty cell stands in for the label; without it the box would land in column 0 and
        // shift the later rows.
        grid->AddSpacer(0);
        auto* box = new wxCheckBox(this, check.id, check.label, wxDefaultPosition, wxDefaultSize, 0,
                                   wxGenericValidator(check.value));
        ebSetControlHelp(box, check.label);
        grid->Add(box, 0, wxALIGN_CENTER_VERTICAL);
    }
    row(_("Paragraph styles to exclude:"),
        new wxTextCtrl(this, ID_STYLES_TO_EXCLUDE, wxString(), wxDefaultPosition, width(180), 0,
                       wxGenericValidator(&m_settings.m_stylesToExclude)),
        _("A comma-separated list of paragraph styles to exclude from line numbering, with wildcards."));
    row(_("Paragraph styles that restart numbering:"),
        new wxTextCtrl(this, ID_RESTART_STYLES, wxString(), wxDefaultPosition, width(180), 0,
                       wxGenericValidator(&m_settings.m_stylesThatRestartNumbering)),
        _("A comma-separated list of paragraph styles that restart numbering, with wildcards."));

    top->Add(new wxStaticLine(this, wxID_STATIC), 0, wxEXPAND | wxLEFT | wxRIGHT, 5);
    wxSizer* buttons = ebMakeDialogButtons(this, _("Confirms your choices."), _("Cancels this operation."),
                                           _("Shows help on this dialog."));
    top->Add(buttons, 0, wxEXPAND | wxALL, 5);

    if (m_styleSheet) {
        wxArrayString names;
        for (size_t i = 0; i < m_styleSheet->GetCharacterStyleCount(); ++i)
            names.Add(m_styleSheet->GetCharacterStyle(i)->GetName());
        names.Sort();
        m_characterStyleCtrl->Append(_("(none)"));
        m_characterStyleCtrl->Append(names);
    }
    // The two arrays are parallel: row 2, i,ii,iii, stands for 16 and row 5, A,B,C, for 2. A
    // translation has to keep six parts in this order, split by the same bar, or the rows would
    // store the wrong numbers.
    m_numberingNames = wxStringTokenize(_("(none)|1,2,3|i,ii,iii|I,II,III|a,b,c|A,B,C"), "|");
    for (int value : {0, 1, 16, 8, 4, 2})
        m_numberingValues.Add(value);
    m_numberingStyleCtrl->Append(m_numberingNames);

    Bind(wxEVT_BUTTON, &qbLineNumberingStyleDialog::OnHelp, this, wxID_HELP);
    // The separator interval means nothing without a separator, so its field is greyed while the
    // separator text is empty.
    Bind(
        wxEVT_UPDATE_UI,
        [this](wxUpdateUIEvent& event) { event.Enable(m_separatorCtrl && !m_separatorCtrl->GetValue().empty()); },
        ID_SEPARATOR_INTERVAL);
}

bool qbLineNumberingStyleDialog::TransferDataToWindow()
{
    // A stored number this list does not know keeps the choice as it is, and comes back unchanged.
    const int row = m_numberingValues.Index(m_settings.m_numberingStyle);
    if (row != wxNOT_FOUND)
        m_numberingStyleCtrl->SetSelection(row);
    return wxDialog::TransferDataToWindow();
}

bool qbLineNumberingStyleDialog::TransferDataFromWindow()
{
    wxDialog::TransferDataFromWindow();
    // With no row selected, as after an unknown stored number, the setting keeps its old value.
    // Otherwise the row is looked up: row 3 stores 8.
    const int row = m_numberingStyleCtrl->GetSelection();
    if (row != wxNOT_FOUND && row < static_cast<int>(m_numberingValues.GetCount()))
        m_settings.m_numberingStyle = m_numberingValues[row];
    return true;
}

void qbLineNumberingStyleDialog::OnHelp(wxCommandEvent&)
{
    // The print page of the manual tells how line numbers are switched on and set up.
    qbModule::ShowHelpTopic("1143", this);
}
