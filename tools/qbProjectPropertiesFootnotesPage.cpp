/*
 * Shows the footnote and endnote settings and writes them back to the properties dialog's working
 * data. Most controls carry a validator holding the address of a settings field, so the base class
 * transfer moves their values; the apply choice and the two number formats need a translation and
 * are moved by hand in the two transfer methods. The marker text, the rule and the endnote build
 * have handlers that act at once, without waiting for the dialog to end. UI update events keep the
 * footnote and endnote options enabled according to the chosen mode.
 */
#include "tools/qbProjectPropertiesFootnotesPage.h"

#include "build/qbBookBuilder.h"
#include "project/qbProject.h"
#include "richtextutils/templates/wxRichTextFootnotesInfo.h"
#include "richtextutils/wxRichTextHRuleDialog.h"
#include "tools/ebElementEditorDialog.h"
#include "tools/qbProjectPropertiesDialog.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/radiobut.h>
#include <wx/richtext/richtextstyles.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/textdlg.h>
#include <wx/utils.h>
#include <wx/valgen.h>

wxIMPLEMENT_DYNAMIC_CLASS(qbProjectPropertiesFootnotesPage, wxPanel);

namespace {

// The numbering formats in the order the choices offer them: arabic, lower and upper roman.
const int kNumberingFormats[] = {1, 16, 8};
// The custom text of a marker stands at this position of its combo.
const int kCustomMarker = 3;

// Collects the names of either the paragraph or the character styles, sorted. Without a style
// sheet the list is empty, and the combos then offer no styles but still accept typed names.
wxArrayString StyleNames(wxRichTextStyleSheet* sheet, bool paragraphs)
{
    wxArrayString names;
    if (!sheet)
        return names;
    const int count = paragraphs ? sheet->GetParagraphStyleCount() : sheet->GetCharacterStyleCount();
    for (int i = 0; i < count; ++i)
        names.Add(paragraphs ? sheet->GetParagraphStyle(static_cast<size_t>(i))->GetName()
                             : sheet->GetCharacterStyle(static_cast<size_t>(i))->GetName());
    names.Sort();
    return names;
}

// Turns one translatable string into the entries of a choice. Spaces around the bars are trimmed,
// so "a | b" gives "a" and "b". Selections are handled by position, so a translation has to keep
// the number and order of the entries.
wxArrayString SplitChoices(const wxString& list)
{
    wxArrayString entries = wxSplit(list, '|');
    for (wxString& entry : entries)
        entry.Trim(true).Trim(false);
    return entries;
}

} // namespace

qbProjectPropertiesFootnotesPage::qbProjectPropertiesFootnotesPage(wxWindow* parent, wxWindowID id,
                                                                   const wxPoint& pos, const wxSize& size,
                                                                   long style)
{
    Create(parent, id, pos, size, style);
}

bool qbProjectPropertiesFootnotesPage::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                              const wxSize& size, long style)
{
    if (!wxPanel::Create(parent, id, pos, size, style, "panel"))
        return false;
    CreateControls();
    if (GetSizer())
        GetSizer()->Fit(this);
    return true;
}

// Needs a current properties dialog, since the reference points into its project data. The
// validators keep addresses inside this same object, so it must stay in place as long as the
// controls can transfer.
wxRichTextFootnotesInfo& qbProjectPropertiesFootnotesPage::Settings() const
{
    return qbProjectPropertiesDialog::GetCurrentDialog()->GetProjectData().m_footnotesInfo;
}

// With no current dialog the page counts as editable.
bool qbProjectPropertiesFootnotesPage::IsReadOnly() const
{
    const qbProjectPropertiesDialog* dialog = qbProjectPropertiesDialog::GetCurrentDialog();
    return dialog && dialog->IsReadOnly();
}

// Builds the controls from top to bottom and binds their validators to the settings. Values reach
// the bound controls later, in TransferDataToWindow; here the controls are only created, given
// their choices and connected to the handlers.
void qbProjectPropertiesFootnotesPage::CreateControls()
{
    wxRichTextFootnotesInfo& settings = Settings();
    wxRichTextStyleSheet* sheet = qbProjectPropertiesDialog::GetCurrentStyleSheet();
    const wxArrayString paragraphStyles = StyleNames(sheet, true);
    wxArrayString characterStyles = StyleNames(sheet, false);
    // Inserted after the sort, so that it stays on top instead of being filed among the style
    // names.
    characterStyles.Insert("(none)", 0);
    const wxArrayString formats = SplitChoices(_("1,2,3|i,ii,iii|I,II,III"));
    const wxArrayString numbering = SplitChoices(_("Global|By chapter"));

    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    const auto label = [this](const wxString& text) { return new wxStaticText(this, wxID_STATIC, text); };
    // An editable combo bound to a string. A style name that is not in the list, for example one
    // from another style sheet, can therefore still be shown and kept.
    const auto combo = [this](wxWindowID id, const wxArrayString& choices, wxString* value,
                              const wxString& help) {
        auto* box = new wxComboBox(this, id, wxEmptyString, wxDefaultPosition, FromDIP(wxSize(150, -1)),
                                   choices, wxCB_DROPDOWN, wxGenericValidator(value));
        ebSetControlHelp(box, help);
        return box;
    };
    // A null value means that the choice gets no validator, and the two transfer methods then have
    // to move its selection themselves.
    const auto choice = [this](wxWindowID id, const wxArrayString& choices, int* value,
                               const wxString& help) {
        auto* box = new wxChoice(this, id, wxDefaultPosition, wxDefaultSize, choices);
        if (value)
            box->SetValidator(wxGenericValidator(value));
        ebSetControlHelp(box, help);
        return box;
    };

    qbAddPropertiesHeading(this, top, _("Footnotes and Endnotes"));
    auto* general = new wxFlexGridSizer(2, 5, 5);
    general->AddGrowableCol(1);
    top->Add(general, 0, wxEXPAND | wxALL, 5);
    general->Add(label(_("&Footnote style:")), 0, wxALIGN_CENTER_VERTICAL);
    auto* styleRow = new wxBoxSizer(wxHORIZONTAL);
    styleRow->Add(combo(ID_FOOTNOTE_STYLE, paragraphStyles, &settings.m_footnoteStyle,
                        _("The style for each footnote.")),
                  0, wxRIGHT, 5);
    m_applyChoice = choice(ID_APPLY_STYLE, SplitChoices(_("Never apply|Always apply|Merge")), nullptr,
                           _("Specify if and how the footnote style will be applied."));
    m_applyChoice->SetSelection(0);
    styleRow->Add(m_applyChoice, 0);
    general->Add(styleRow);
    general->Add(label(_("&Base reference style:")), 0, wxALIGN_CENTER_VERTICAL);
    general->Add(
        combo(ID_CITATION_STYLE, characterStyles, &settings.m_footnoteCitationStyle,
              _("Basic style for citation links. Individual reference styles such as superscript will be "
                "added to this style.")));
    general->Add(label(_("&Reference styles:")), 0, wxALIGN_CENTER_VERTICAL);
    auto* markers = new wxBoxSizer(wxHORIZONTAL);
    // Created empty and read-only. UpdateCitationMarkerChoices fills in the rows, which have to
    // exist before the validator can select one.
    m_citationMarker =
        new wxComboBox(this, ID_CITATION_MARKER, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0, nullptr,
                       wxCB_READONLY, wxGenericValidator(&settings.m_referenceStyleCitation));
    ebSetControlHelp(m_citationMarker, _("Choose a formatting style."));
    markers->Add(m_citationMarker, 0, wxRIGHT, 5);
    markers->Add(label(_("at citation, and")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    m_noteMarker =
        new wxComboBox(this, ID_NOTE_MARKER, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0, nullptr,
                       wxCB_READONLY, wxGenericValidator(&settings.m_referenceStyleReference));
    ebSetControlHelp(m_noteMarker, _("Choose a formatting style."));
    markers->Add(m_noteMarker, 0, wxRIGHT, 5);
    markers->Add(label(_("before each note.")), 0, wxALIGN_CENTER_VERTICAL);
    general->Add(markers);
    general->Add(label(_("F&ootnote numbers:")), 0, wxALIGN_CENTER_VERTICAL);
    auto* formatRow = new wxBoxSizer(wxHORIZONTAL);
    m_footnoteFormat = choice(ID_FOOTNOTE_FORMAT, formats, nullptr, _("The numbering style."));
    formatRow->Add(m_footnoteFormat, 0, wxRIGHT, 10);
    formatRow->Add(label(_("Endnote n&umbers:")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    m_endnoteFormat = choice(ID_ENDNOTE_FORMAT, formats, nullptr, _("The numbering style."));
    formatRow->Add(m_endnoteFormat, 0);
    general->Add(formatRow);

    qbAddPropertiesHeading(this, top, _("Footnotes"));
    // A validator can bind only to a stored bool, and the settings hold just the endnotes side of
    // the pair. This member gives the footnotes button the opposite value: when m_endnotesMode is
    // false, the flag is true and the footnotes button is checked.
    m_footnotesFlag = !settings.m_endnotesMode;
    m_footnotesMode =
        new wxRadioButton(this, ID_FOOTNOTES_MODE, _("Generate &footnotes at the end of each section"),
                          wxDefaultPosition, wxDefaultSize, wxRB_GROUP, wxGenericValidator(&m_footnotesFlag));
    ebSetControlHelp(m_footnotesMode, _("Check to generate footnotes."));
    top->Add(m_footnotesMode, 0, wxALL, 5);
    auto* footnoteRow = new wxBoxSizer(wxHORIZONTAL);
    footnoteRow->Add(label(_("&Numbering:")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    footnoteRow->Add(choice(ID_FOOTNOTE_NUMBERING, numbering, &settings.m_footnotesNumberingStyle,
                            _("Choose whether to number regardless of chapter, or per chapter.")),
                     0, wxRIGHT, 10);
    auto* rule = new wxButton(this, ID_EDIT_RULE, _("Edit Footnotes &Rule Properties"));
    ebSetControlHelp(rule, _("Click to edit the properties of the rule preceding the footnotes."));
    footnoteRow->Add(rule);
    top->Add(footnoteRow, 0, wxLEFT | wxRIGHT, 20);
    auto* note =
        label(_("Unlike endnotes, footnotes are automatically added to the end of book chapters, so you "
                "don't have to remember to update them."));
    note->Wrap(FromDIP(480));
    top->Add(note, 0, wxALL, 5);

    qbAddPropertiesHeading(this, top, _("Endnotes"));
    m_endnotesMode =
        new wxRadioButton(this, ID_ENDNOTES_MODE, _("Generate &endnotes in a separate section"),
                          wxDefaultPosition, wxDefaultSize, 0, wxGenericValidator(&settings.m_endnotesMode));
    ebSetControlHelp(m_endnotesMode, _("Check to generate endnotes instead of footnotes."));
    top->Add(m_endnotesMode, 0, wxALL, 5);
    auto* endnotes = new wxFlexGridSizer(4, 5, 5);
    top->Add(endnotes, 0, wxLEFT | wxRIGHT, 20);
    endnotes->Add(label(_("Section &title:")), 0, wxALIGN_CENTER_VERTICAL);
    auto* title = new wxTextCtrl(this, ID_ENDNOTES_TITLE, wxEmptyString, wxDefaultPosition,
                                 FromDIP(wxSize(150, -1)), 0, wxGenericValidator(&settings.m_footnoteTitle));
    ebSetControlHelp(title, _("The endnotes section title."));
    endnotes->Add(title);
    endnotes->Add(label(_("T&itle style:")), 0, wxALIGN_CENTER_VERTICAL);
    endnotes->Add(combo(ID_ENDNOTES_TITLE_STYLE, paragraphStyles, &settings.m_footnoteTitleStyle,
                        _("The endnotes title style.")));
    endnotes->Add(label(_("&Group style:")), 0, wxALIGN_CENTER_VERTICAL);
    endnotes->Add(combo(ID_ENDNOTES_GROUP_STYLE, paragraphStyles, &settings.m_endnotesGroupStyle,
                        _("The style for chapter headings that divide endnotes.")));
    endnotes->Add(label(_("&Numbering:")), 0, wxALIGN_CENTER_VERTICAL);
    endnotes->Add(choice(ID_ENDNOTE_NUMBERING, numbering, &settings.m_endnotesNumberingStyle,
                         _("Choose whether to number regardless of chapter, or per chapter.")));
    auto* checks = new wxBoxSizer(wxHORIZONTAL);
    auto* autoBuild =
        new wxCheckBox(this, ID_AUTO_BUILD, _("&Automatically build endnotes"), wxDefaultPosition,
                       wxDefaultSize, 0, wxGenericValidator(&settings.m_autoBuildFootnotes));
    ebSetControlHelp(autoBuild, _("Check to build endnotes when the book is compiled."));
    checks->Add(autoBuild, 0, wxRIGHT, 10);
    auto* epub = new wxCheckBox(this, ID_EPUB_MARKUP, _("Add tags for &Epub 3"), wxDefaultPosition,
                                wxDefaultSize, 0, wxGenericValidator(&settings.m_epubMarkupForEndnotes));
    ebSetControlHelp(epub, _("Check to add semantic markup. Formats other than Epub 3 will be unaffected."));
    checks->Add(epub);
    top->Add(checks, 0, wxLEFT | wxRIGHT | wxTOP, 20);
    auto* generate = new wxButton(this, ID_GENERATE_ENDNOTES, _("Generate Endnotes &Now"));
    ebSetControlHelp(generate, _("Click to generate endnotes now."));
    top->Add(generate, 0, wxALL, 20);

    Bind(wxEVT_COMBOBOX, &qbProjectPropertiesFootnotesPage::OnMarkerSelected, this, ID_CITATION_MARKER);
    Bind(wxEVT_COMBOBOX, &qbProjectPropertiesFootnotesPage::OnMarkerSelected, this, ID_NOTE_MARKER);
    Bind(wxEVT_BUTTON, &qbProjectPropertiesFootnotesPage::OnEditRuleProperties, this, ID_EDIT_RULE);
    Bind(wxEVT_BUTTON, &qbProjectPropertiesFootnotesPage::OnGenerateEndnotes, this, ID_GENERATE_ENDNOTES);
    // The footnote options and the endnote options are enabled by opposite conditions, so
    // switching the mode swaps which set can be used without any click handler on the radio
    // buttons.
    Bind(wxEVT_UPDATE_UI, &qbProjectPropertiesFootnotesPage::OnUpdateFootnoteOption, this,
         ID_FOOTNOTE_NUMBERING);
    Bind(wxEVT_UPDATE_UI, &qbProjectPropertiesFootnotesPage::OnUpdateFootnoteOption, this, ID_EDIT_RULE);
    // Covers a whole range of ids, from ID_ENDNOTES_TITLE to ID_GENERATE_ENDNOTES, so it depends
    // on the order of the enum. ID_ENDNOTES_MODE stands just before the range and must stay
    // outside it, or the button that switches to endnotes would be disabled while footnotes are
    // chosen.
    Bind(wxEVT_UPDATE_UI, &qbProjectPropertiesFootnotesPage::OnUpdateEndnoteOption, this, ID_ENDNOTES_TITLE,
         ID_GENERATE_ENDNOTES);

    // Fills the rows now so that both combos have their entries even before the first transfer.
    UpdateCitationMarkerChoices();
    UpdateNoteMarkerChoices();
    // The rows and labels are placed by sizers, which are not windows, so every control is a
    // direct child and this loop reaches it. The two buttons are left out because their update
    // handlers already disable them when the dialog is read-only.
    if (IsReadOnly())
        for (wxWindow* child : GetChildren())
            if (child->GetId() != ID_EDIT_RULE && child->GetId() != ID_GENERATE_ENDNOTES)
                child->Disable();
}

// Rebuilds the four rows while keeping the selected position. The last row shows the custom text
// itself, or "Custom" when there is none. With "*" as the custom text, the rows are Superscript,
// [1], (none) and *.
void qbProjectPropertiesFootnotesPage::UpdateMarkerChoices(wxComboBox* combo, const wxString& customText)
{
    // Read before Clear, which drops the selection. On the first call nothing is selected yet, and
    // the combo stays that way until the transfer.
    const int selection = combo->GetSelection();
    combo->Clear();
    combo->Append(_("Superscript"));
    combo->Append(_("[1]"));
    combo->Append(_("(none)"));
    combo->Append(customText.empty() ? _("Custom") : customText);
    if (selection != wxNOT_FOUND)
        combo->SetSelection(selection);
}

void qbProjectPropertiesFootnotesPage::UpdateCitationMarkerChoices()
{
    UpdateMarkerChoices(m_citationMarker, Settings().m_endnotesCustomTextCitation);
}

void qbProjectPropertiesFootnotesPage::UpdateNoteMarkerChoices()
{
    UpdateMarkerChoices(m_noteMarker, Settings().m_endnotesCustomTextReference);
}

// Loads the controls from the working data. The marker rows are rebuilt before the base class
// runs, because the validators can select only rows that already exist, and the last row depends
// on the current custom text.
bool qbProjectPropertiesFootnotesPage::TransferDataToWindow()
{
    // While this is set, OnMarkerSelected ignores selection events, so filling the combos cannot
    // open the custom text prompt.
    m_updating = true;
    UpdateCitationMarkerChoices();
    UpdateNoteMarkerChoices();
    wxPanel::TransferDataToWindow();
    const wxRichTextFootnotesInfo& settings = Settings();
    // Two flags are folded into three rows. If the style is not applied, row 0 is chosen whatever
    // the second flag says; if it is applied, the second flag decides between Merge (row 2) and
    // Always apply (row 1).
    m_applyChoice->SetSelection(!settings.m_alwaysApplyFootnoteStyle     ? 0
                                : settings.m_onlyApplyFootnoteAttributes ? 2
                                                                         : 1);
    const std::pair<wxChoice*, int> formats[] = {{m_footnoteFormat, settings.m_footnotesNumberingFormat},
                                                 {m_endnoteFormat, settings.m_endnotesNumberingFormat}};
    // A stored format outside the table matches no row, and the control keeps the selection it
    // had.
    for (const auto& [control, value] : formats)
        for (int i = 0; i < 3; ++i)
            if (kNumberingFormats[i] == value)
                control->SetSelection(i);
    m_updating = false;
    return true;
}

// Stores the controls in the working data. The hand-translated choices go first and the validators
// of the base class follow; the two groups write different fields.
bool qbProjectPropertiesFootnotesPage::TransferDataFromWindow()
{
    wxRichTextFootnotesInfo& settings = Settings();
    // The reverse of the folding in TransferDataToWindow. Row 2 sets both flags, and row 0 clears
    // both, even if the second had been set before. With no selection the stored flags stay as
    // they are.
    switch (m_applyChoice->GetSelection()) {
    case 0:
        settings.m_alwaysApplyFootnoteStyle = false;
        settings.m_onlyApplyFootnoteAttributes = false;
        break;
    case 1:
        settings.m_alwaysApplyFootnoteStyle = true;
        settings.m_onlyApplyFootnoteAttributes = false;
        break;
    case 2:
        settings.m_alwaysApplyFootnoteStyle = true;
        settings.m_onlyApplyFootnoteAttributes = true;
        break;
    default:
        break;
    }
    // A choice with no selection returns a negative index, which must not reach the table.
    // Skipping it also preserves a stored format that the page could not show.
    if (m_footnoteFormat->GetSelection() >= 0)
        settings.m_footnotesNumberingFormat = kNumberingFormats[m_footnoteFormat->GetSelection()];
    if (m_endnoteFormat->GetSelection() >= 0)
        settings.m_endnotesNumberingFormat = kNumberingFormats[m_endnoteFormat->GetSelection()];
    wxPanel::TransferDataFromWindow();
    return true;
}

// Serves both marker combos and asks for a text when the custom row is picked. Picking that row
// again is the way to change the text, provided the platform reports the repeated choice.
void qbProjectPropertiesFootnotesPage::OnMarkerSelected(wxCommandEvent& event)
{
    auto* combo = wxDynamicCast(event.GetEventObject(), wxComboBox);
    if (m_updating || !combo || combo->GetSelection() != kCustomMarker)
        return;
    wxRichTextFootnotesInfo& settings = Settings();
    // A reference, so the assignment below changes the working data directly. The combo that sent
    // the event decides which of the two texts is meant.
    wxString& custom = combo == m_citationMarker ? settings.m_endnotesCustomTextCitation
                                                 : settings.m_endnotesCustomTextReference;
    const wxString answer =
        wxGetTextFromUser(_("Custom text:"), _("Footnotes"), custom, wxGetTopLevelParent(this));
    // wxGetTextFromUser returns an empty string on Cancel, so an empty answer cannot be told from
    // a cancelled prompt and keeps the old text. The custom row stays selected in either case.
    if (answer.empty() || answer == custom)
        return;
    custom = answer;
    m_updating = true;
    // Puts the new text on the last row; the helper restores the selection, so the custom row
    // stays chosen.
    UpdateMarkerChoices(combo, custom);
    m_updating = false;
}

// Edits the rule through a separate dialog. The working data is assigned only after OK, and this
// happens at once, not during TransferDataFromWindow.
void qbProjectPropertiesFootnotesPage::OnEditRuleProperties(wxCommandEvent&)
{
    wxRichTextHRuleDialog dialog;
    dialog.SetRuleInfo(Settings().m_rule);
    dialog.Create(wxGetTopLevelParent(this), wxRichTextHRuleDialog::ID_HRULE_DIALOG,
                  _("Horizontal Rule Properties"));
    if (dialog.ShowModal() == wxID_OK)
        Settings().m_rule = dialog.GetRuleInfo();
}

// Builds the endnotes with the settings as they stand on the page, before the properties dialog
// has been accepted.
void qbProjectPropertiesFootnotesPage::OnGenerateEndnotes(wxCommandEvent&)
{
    // Brings the working data up to date first, because that data is what the builder is given
    // below. Without this the build would miss changes still held only by the controls.
    TransferDataFromWindow();
    qbProjectPropertiesDialog* dialog = qbProjectPropertiesDialog::GetCurrentDialog();
    if (!dialog || !dialog->GetProject())
        return;
    wxBusyCursor busy;
    qbBookBuilder(*dialog->GetProject())
        .BuildEndnotesPage(wxGetTopLevelParent(this), true, nullptr, &dialog->GetProjectData());
}

// Asks the radio button rather than the settings, since the stored mode changes only on a transfer
// and would lag behind the user's click.
void qbProjectPropertiesFootnotesPage::OnUpdateFootnoteOption(wxUpdateUIEvent& event)
{
    event.Enable(!IsReadOnly() && !m_endnotesMode->GetValue());
}

// Handles the whole id range bound in CreateControls, including the button that generates the
// endnotes.
void qbProjectPropertiesFootnotesPage::OnUpdateEndnoteOption(wxUpdateUIEvent& event)
{
    event.Enable(!IsReadOnly() && m_endnotesMode->GetValue());
}
