/*
 * Edits the settings of one wxTOCInfo on two notebook pages. Table-wide fields are bound to the
 * structure itself by the validators that SetTOCInfo installs, while the settings of a single
 * level pass through buffer members, since one set of controls serves all levels in turn.
 * TransferDataToWindow loads and TransferDataFromWindow stores; changing the level or the table
 * type stores first and loads again afterwards. The section and range buttons write to the
 * structure at once. The structure belongs to the caller and must stay valid as long as it is
 * attached.
 */
#include "tools/qbTableOfContentsPreferencesPanel.h"

#include "documents/qbRichTextScrap.h"
#include "framework/tsDocumentSelectorDialog.h"
#include "framework/tsProject.h"
#include "framework/tsProjectManager.h"
#include "framework/tsRootDocument.h"
#include "project/wxTOCInfo.h"
#include "tools/ebElementEditorDialog.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/richtext/richtextstyles.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valgen.h>

wxIMPLEMENT_DYNAMIC_CLASS(qbTableOfContentsPreferencesPanel, wxPanel);

namespace {

// These are suggestions: the combo box is editable, so another guide type can be typed.
// ApplyTableKind writes "toc", "loi", "lot" or an empty string into the same setting.
const char* const kGuideTypes[] = {"toc",
                                   "loi",
                                   "lot",
                                   "acknowledgements",
                                   "bibliography",
                                   "colophon",
                                   "copyright-page",
                                   "cover",
                                   "dedication",
                                   "epigraph",
                                   "epilogue",
                                   "foreword",
                                   "glossary",
                                   "index",
                                   "notes",
                                   "other.back-cover",
                                   "other.intro",
                                   "other.ms-firstpage",
                                   "other.reader-start-page",
                                   "preface",
                                   "text",
                                   "title-page"};

// Fills a style list once. A combo box that already has entries is left alone, so repeated
// transfers do not add the names twice, and a style sheet set after the first fill does not change
// them. Without a sheet the list stays empty and a style name can still be typed.
void FillStyles(wxComboBox* combo, wxRichTextStyleSheet* sheet, bool paragraphs)
{
    if (!sheet || !combo || combo->GetCount() > 0)
        return;
    wxArrayString names;
    const int count = paragraphs ? sheet->GetParagraphStyleCount() : sheet->GetCharacterStyleCount();
    for (int i = 0; i < count; ++i)
        names.Add(paragraphs ? sheet->GetParagraphStyle(static_cast<size_t>(i))->GetName()
                             : sheet->GetCharacterStyle(static_cast<size_t>(i))->GetName());
    names.Sort();
    // The validator puts the value back after the list is filled.
    const wxString value = combo->GetValue();
    combo->Append(names);
    // ChangeValue sends no text event, unlike SetValue, so restoring the text is not taken for
    // typing.
    combo->ChangeValue(value);
}

} // namespace

qbTableOfContentsPreferencesPanel::qbTableOfContentsPreferencesPanel(wxWindow* parent, wxWindowID id,
                                                                     const wxPoint& pos, const wxSize& size,
                                                                     long style)
{
    // Init has to run before Create: it sets the control pointers to null, and Create fills them.
    Init();
    Create(parent, id, pos, size, style);
}

void qbTableOfContentsPreferencesPanel::Init()
{
    m_tocInfo = nullptr;
    m_styleSheet = nullptr;
    // A zero-based index into the levels of the table, whereas the spin control counts from 1. The
    // value -1 means that no level is being edited.
    m_currentLevel = 0;
    // True while values move between the controls and the data. OnEditingLevelText and OnTableType
    // return at once while it is set.
    m_transferring = false;
    m_readOnly = false;
    // Like the level strings, these two are buffers for the current level. Validators hold their
    // addresses, so they are set to a known value before the first transfer can read them.
    m_levelGroupHeadings = false;
    m_levelMatchSecondary = false;
    m_nameCtrl = nullptr;
    m_typeChoice = nullptr;
    m_sectionIdCtrl = nullptr;
    m_guideTypeCtrl = nullptr;
    m_titleCtrl = nullptr;
    m_titleStyleCtrl = nullptr;
    m_linkStyleCtrl = nullptr;
    m_alwaysAddCtrl = nullptr;
    m_overwriteCtrl = nullptr;
    m_sectionDepthCtrl = nullptr;
    m_autoBuildCtrl = nullptr;
    m_sortCtrl = nullptr;
    m_optimiseCtrl = nullptr;
    m_wholeProjectCtrl = nullptr;
    m_rangeCtrl = nullptr;
    m_rangeStartText = nullptr;
    m_rangeEndText = nullptr;
    m_editingLevelCtrl = nullptr;
    m_maxLevelsCtrl = nullptr;
    m_levelStyleCtrl = nullptr;
    m_matchStyleCtrl = nullptr;
    m_secondaryStyleCtrl = nullptr;
    m_matchSecondaryCtrl = nullptr;
    m_groupHeadingsCtrl = nullptr;
}

bool qbTableOfContentsPreferencesPanel::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                               const wxSize& size, long style)
{
    if (!wxPanel::Create(parent, id, pos, size, style, "panel"))
        return false;
    // The validated controls sit on notebook pages, not directly on this panel, so the transfers
    // have to descend through the child windows.
    SetExtraStyle(GetExtraStyle() | wxWS_EX_VALIDATE_RECURSIVELY);
    // The sizer that is fitted below is installed by CreateControls, so the order matters.
    CreateControls();
    if (GetSizer())
        GetSizer()->Fit(this);
    Centre();
    return true;
}

// Compares the parent's wxWidgets class name as text, which spares this file the wizard's header.
// The name has to match exactly: after renaming the page class, or for a derived page with class
// information of its own, the result is false and the full set of controls appears. It needs the
// parent, so it works only after wxPanel::Create.
bool qbTableOfContentsPreferencesPanel::IsInWizard() const
{
    // The wizard's page decides kind, name, page and range itself.
    const wxWindow* parent = GetParent();
    return parent && parent->GetClassInfo() &&
           wxString(parent->GetClassInfo()->GetClassName()) == "qbTableOfContentsWizardPreferencesPage";
}

// Builds both pages and then binds the events to the panel. The table-wide controls get their
// validators later, from SetTOCInfo, because no structure is known yet; the controls for a level
// get theirs here, because they point at members of the panel. In the wizard the same controls are
// created and then hidden, so the transfer methods can use the pointers without asking where the
// panel sits.
void qbTableOfContentsPreferencesPanel::CreateControls()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    auto* notebook = new wxNotebook(this, wxID_ANY);
    top->Add(notebook, 1, wxEXPAND | wxALL, 5);
    const bool inWizard = IsInWizard();

    auto* general = new wxPanel(notebook, ID_GENERAL_PAGE);
    // Extra styles belong to one window, so the page sets the recursive style for its own children
    // as well.
    general->SetExtraStyle(general->GetExtraStyle() | wxWS_EX_VALIDATE_RECURSIVELY);
    notebook->AddPage(general, _("General"));
    auto* generalSizer = new wxBoxSizer(wxVERTICAL);
    general->SetSizer(generalSizer);
    auto* grid = new wxFlexGridSizer(2, 4, 5);
    grid->AddGrowableCol(1);
    generalSizer->Add(grid, 1, wxEXPAND | wxALL, 5);
    // The grid has two columns, filled in order. Each call takes the left cell and must be
    // followed by exactly one Add for the right cell, or the rows after it shift by one. A hidden
    // label is still added for that reason.
    const auto label = [general, grid](const wxString& text, bool shown = true) {
        auto* control = new wxStaticText(general, wxID_STATIC, text);
        grid->Add(control, 0, wxALIGN_CENTER_VERTICAL);
        control->Show(shown);
        return control;
    };
    const auto check = [general](wxWindowID id, const wxString& text, const wxString& help) {
        auto* box = new wxCheckBox(general, id, text);
        ebSetControlHelp(box, help);
        return box;
    };

    label(_("&Table name:"), !inWizard);
    m_nameCtrl = new wxTextCtrl(general, ID_TABLE_NAME);
    ebSetControlHelp(m_nameCtrl, _("A name uniquely identifying this table of contents."));
    grid->Add(m_nameCtrl, 0, wxEXPAND);

    label(_("T&able type:"), !inWizard);
    wxArrayString kinds;
    wxArrayString kindLabels;
    // The two arrays run in parallel: kinds holds the stored identifiers and kindLabels the text
    // shown. The selected index of the choice control therefore leads back to the identifier.
    GetTableKinds(kinds, kindLabels);
    m_typeChoice = new wxChoice(general, ID_TABLE_TYPE, wxDefaultPosition, wxDefaultSize, kindLabels);
    ebSetControlHelp(m_typeChoice, _("The kind of table to create."));
    grid->Add(m_typeChoice);

    label(_("Table &section ID:"), !inWizard);
    auto* idRow = new wxBoxSizer(wxHORIZONTAL);
    // The id cannot be typed; it changes through the Set and Reset buttons. FromDIP scales the
    // width to the display and leaves the -1 for the default height as it is.
    m_sectionIdCtrl = new wxTextCtrl(general, ID_SECTION_ID, wxEmptyString, wxDefaultPosition,
                                     FromDIP(wxSize(80, -1)), wxTE_READONLY);
    ebSetControlHelp(m_sectionIdCtrl, _("Optional identifier for this TOC section."));
    idRow->Add(m_sectionIdCtrl, 0, wxRIGHT, 5);
    auto* setButton =
        new wxButton(general, ID_SET_SECTION, _("&Set"), wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    ebSetControlHelp(setButton, _("Prompts for a document to use for the TOC."));
    idRow->Add(setButton, 0, wxRIGHT, 5);
    auto* resetButton =
        new wxButton(general, ID_RESET_SECTION, _("&Reset"), wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    ebSetControlHelp(resetButton, _("Clears the current TOC document selection."));
    idRow->Add(resetButton);
    grid->Add(idRow);

    label(_("&Guide type:"), !inWizard);
    wxArrayString guideTypes;
    for (const char* type : kGuideTypes)
        guideTypes.Add(type);
    m_guideTypeCtrl = new wxComboBox(general, ID_GUIDE_TYPE, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                     guideTypes, wxCB_DROPDOWN);
    ebSetControlHelp(m_guideTypeCtrl, _("An optional guide type identifier for the TOC section."));
    grid->Add(m_guideTypeCtrl, 0, wxEXPAND);

    label(_("Table titl&e:"));
    m_titleCtrl = new wxTextCtrl(general, ID_TITLE);
    ebSetControlHelp(m_titleCtrl, _("The title for the ToC page."));
    grid->Add(m_titleCtrl, 0, wxEXPAND);

    label(_("Table title &style:"));
    // Created without entries, because the style sheet may not be known yet. FillStyles adds the
    // names during a transfer.
    m_titleStyleCtrl = new wxComboBox(general, ID_TITLE_STYLE, wxEmptyString, wxDefaultPosition,
                                      wxDefaultSize, 0, nullptr, wxCB_DROPDOWN);
    ebSetControlHelp(m_titleStyleCtrl, _("The style for the ToC title."));
    grid->Add(m_titleStyleCtrl, 0, wxEXPAND);

    label(_("&Link style:"));
    m_linkStyleCtrl = new wxComboBox(general, ID_LINK_STYLE, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                     0, nullptr, wxCB_DROPDOWN);
    ebSetControlHelp(m_linkStyleCtrl, _("The style used for links in the TOC."));
    grid->Add(m_linkStyleCtrl, 0, wxEXPAND);

    label(_("&Build options:"));
    auto* options = new wxBoxSizer(wxVERTICAL);
    m_alwaysAddCtrl = check(ID_ALWAYS_ADD, _("&Add at least one entry per section"),
                            _("Check if all sections should be added regardless of headings."));
    options->Add(m_alwaysAddCtrl, 0, wxBOTTOM, 2);
    m_overwriteCtrl = check(ID_OVERWRITE, _("&Overwrite existing text"),
                            _("Delete ToC contents before writing new entries."));
    options->Add(m_overwriteCtrl, 0, wxBOTTOM, 2);
    m_sectionDepthCtrl = check(ID_SECTION_DEPTH, _("Use document &depth, not heading level"),
                               _("Check to use the document depth in the project."));
    options->Add(m_sectionDepthCtrl, 0, wxBOTTOM, 2);
    m_autoBuildCtrl = check(ID_AUTO_BUILD, _("&Automatically build table"),
                            _("Automatically build the ToC when generating files."));
    options->Add(m_autoBuildCtrl, 0, wxBOTTOM, 2);
    m_autoBuildCtrl->Show(!inWizard);
    auto* sortRow = new wxBoxSizer(wxHORIZONTAL);
    m_sortCtrl =
        check(ID_SORT, _("&Sort entries"), _("Sort the entries alphabetically after collecting them."));
    sortRow->Add(m_sortCtrl, 0, wxRIGHT, 10);
    m_optimiseCtrl = check(ID_OPTIMISE_LINKS, _("&Optimize links"),
                           _("Change link targets if necessary, for example for Kindle compatibility."));
    m_optimiseCtrl->Show(!inWizard);
    sortRow->Add(m_optimiseCtrl);
    options->Add(sortRow);
    grid->Add(options);

    label(_("&Scanning options:"), !inWizard);
    auto* scanning = new wxBoxSizer(wxVERTICAL);
    auto* radios = new wxBoxSizer(wxHORIZONTAL);
    // wxRB_GROUP starts a group that the next radio button joins, so selecting one of the two
    // clears the other.
    m_wholeProjectCtrl = new wxRadioButton(general, ID_WHOLE_PROJECT, _("&Scan whole project"),
                                           wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    ebSetControlHelp(m_wholeProjectCtrl, _("Scan the whole project for entries."));
    radios->Add(m_wholeProjectCtrl, 0, wxRIGHT, 10);
    m_rangeCtrl = new wxRadioButton(general, ID_RANGE, _("Scan a &range of sections"));
    ebSetControlHelp(m_rangeCtrl, _("Scan only the specified section range for entries."));
    radios->Add(m_rangeCtrl);
    scanning->Add(radios, 0, wxBOTTOM, 3);
    // Builds one row with a button and a read-only title field. Only the field is returned,
    // because the transfers and handlers write to it later, while the button is reached through
    // its id in the event bindings.
    const auto rangeRow = [&](wxWindowID buttonId, const wxString& text, const wxString& buttonHelp,
                              wxWindowID textId, const wxString& textHelp) {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        auto* button = new wxButton(general, buttonId, text);
        ebSetControlHelp(button, buttonHelp);
        row->Add(button, 0, wxRIGHT, 5);
        auto* field = new wxTextCtrl(general, textId, wxEmptyString, wxDefaultPosition,
                                     FromDIP(wxSize(160, -1)), wxTE_READONLY);
        ebSetControlHelp(field, textHelp);
        row->Add(field, 1, wxALIGN_CENTER_VERTICAL);
        scanning->Add(row, 0, wxEXPAND | wxBOTTOM, 3);
        return field;
    };
    m_rangeStartText =
        rangeRow(ID_RANGE_START, _("&Start section:"), _("Click to set the first section to scan."),
                 ID_RANGE_START_TEXT, _("The first section that will be scanned."));
    m_rangeEndText = rangeRow(ID_RANGE_END, _("&End section:"), _("Click to set the last section to scan."),
                              ID_RANGE_END_TEXT, _("The last section that will be scanned."));
    grid->Add(scanning, 0, wxEXPAND);
    if (inWizard) {
        // Hidden rows keep their place in the grid; their controls go out of sight with them.
        for (wxWindow* control :
             {static_cast<wxWindow*>(m_nameCtrl), static_cast<wxWindow*>(m_typeChoice),
              static_cast<wxWindow*>(m_sectionIdCtrl), static_cast<wxWindow*>(setButton),
              static_cast<wxWindow*>(resetButton), static_cast<wxWindow*>(m_guideTypeCtrl)})
            control->Hide();
        for (wxSizerItem* item : scanning->GetChildren())
            item->Show(false);
        scanning->ShowItems(false);
    }

    auto* levels = new wxPanel(notebook, ID_LEVELS_PAGE);
    levels->SetExtraStyle(levels->GetExtraStyle() | wxWS_EX_VALIDATE_RECURSIVELY);
    notebook->AddPage(levels, _("Levels"));
    auto* levelsSizer = new wxBoxSizer(wxVERTICAL);
    levels->SetSizer(levelsSizer);
    auto* levelGrid = new wxFlexGridSizer(2, 4, 5);
    levelGrid->AddGrowableCol(1);
    levelsSizer->Add(levelGrid, 1, wxEXPAND | wxALL, 5);
    const auto levelLabel = [levels, levelGrid](const wxString& text) {
        levelGrid->Add(new wxStaticText(levels, wxID_STATIC, text), 0, wxALIGN_CENTER_VERTICAL);
    };
    // The pointer must lead to something that lives as long as the control, here a member of the
    // panel: the validator keeps the address and reads or writes through it at each transfer.
    const auto styleCombo = [levels](wxWindowID id, wxString* value, const wxString& help) {
        auto* combo = new wxComboBox(levels, id, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0, nullptr,
                                     wxCB_DROPDOWN, wxGenericValidator(value));
        ebSetControlHelp(combo, help);
        return combo;
    };
    levelLabel(_("Editing &level:"));
    // This control has no validator because it selects which level is shown and is not a setting
    // itself. Its range is fixed at 1 to 6, so the handlers compare the value with the number of
    // levels the table really has.
    m_editingLevelCtrl = new wxSpinCtrl(levels, ID_EDITING_LEVEL, "1", wxDefaultPosition, wxDefaultSize,
                                        wxSP_ARROW_KEYS, 1, 6, 1);
    ebSetControlHelp(m_editingLevelCtrl, _("The current level to be edited."));
    levelGrid->Add(m_editingLevelCtrl);
    levelLabel(_("&Max heading level (1-6):"));
    m_maxLevelsCtrl = new wxSpinCtrl(levels, ID_MAX_LEVELS, "3", wxDefaultPosition, wxDefaultSize,
                                     wxSP_ARROW_KEYS, 1, 6, 3);
    ebSetControlHelp(m_maxLevelsCtrl, _("The deepest heading level that will appear."));
    levelGrid->Add(m_maxLevelsCtrl);
    levelLabel(_("Style for formatting &this level:"));
    m_levelStyleCtrl =
        styleCombo(ID_LEVEL_STYLE, &m_levelStyleName, _("The style used to format the entry in the ToC."));
    levelGrid->Add(m_levelStyleCtrl, 0, wxEXPAND);
    const wxString patterns = _("Use * to match multiple letters and separate alternatives with |.");
    levelLabel(_("&Matching style for this level:"));
    m_matchStyleCtrl = styleCombo(ID_MATCH_STYLE, &m_levelMatchStyle,
                                  _("Enter the matching heading style for this level.") + " " + patterns);
    levelGrid->Add(m_matchStyleCtrl, 0, wxEXPAND);

    auto* secondaryRow = new wxBoxSizer(wxHORIZONTAL);
    auto* matchSecondary =
        new wxCheckBox(levels, ID_MATCH_SECONDARY, _("Match &secondary heading"), wxDefaultPosition,
                       wxDefaultSize, 0, wxGenericValidator(&m_levelMatchSecondary));
    ebSetControlHelp(matchSecondary, _("Check to match the secondary part of a heading."));
    m_matchSecondaryCtrl = matchSecondary;
    secondaryRow->Add(matchSecondary, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 10);
    secondaryRow->Add(new wxStaticText(levels, wxID_STATIC, _("&Heading separator:")), 0,
                      wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    auto* headingSeparator =
        new wxTextCtrl(levels, ID_HEADING_SEPARATOR, wxEmptyString, wxDefaultPosition,
                       FromDIP(wxSize(60, -1)), 0, wxGenericValidator(&m_levelHeadingSeparator));
    ebSetControlHelp(headingSeparator, _("A separator between primary and secondary headings."));
    secondaryRow->Add(headingSeparator);
    // An empty left cell keeps the checkbox row in the second column, in line with the fields
    // above it.
    levelGrid->AddSpacer(0);
    levelGrid->Add(secondaryRow);
    levelLabel(_("Matching style for 2nd heading:"));
    m_secondaryStyleCtrl = styleCombo(
        ID_SECONDARY_STYLE, &m_levelSecondaryMatchStyle,
        _("If the heading may be split into two consecutive lines, enter a secondary matching heading "
          "style for this level.") +
            " " + patterns);
    levelGrid->Add(m_secondaryStyleCtrl, 0, wxEXPAND);

    auto* groupRow = new wxBoxSizer(wxHORIZONTAL);
    auto* group = new wxCheckBox(levels, ID_GROUP_HEADINGS, _("&Group headings together"), wxDefaultPosition,
                                 wxDefaultSize, 0, wxGenericValidator(&m_levelGroupHeadings));
    ebSetControlHelp(group, _("Check to group all headings for a level into a single paragraph."));
    m_groupHeadingsCtrl = group;
    groupRow->Add(group, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 10);
    groupRow->Add(new wxStaticText(levels, wxID_STATIC, _("G&roup separator:")), 0,
                  wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    auto* groupSeparator =
        new wxTextCtrl(levels, ID_GROUP_SEPARATOR, wxEmptyString, wxDefaultPosition, FromDIP(wxSize(60, -1)),
                       0, wxGenericValidator(&m_levelGroupSeparator));
    ebSetControlHelp(groupSeparator, _("A separator between grouped headings."));
    groupRow->Add(groupSeparator);
    levelGrid->AddSpacer(0);
    levelGrid->Add(groupRow);

    Bind(wxEVT_SPINCTRL, &qbTableOfContentsPreferencesPanel::OnEditingLevel, this, ID_EDITING_LEVEL);
    // Typing a number is reported as a text event, so the level can also change without the
    // arrows. If one change raises both events, the second finds the level already current and
    // does nothing.
    Bind(wxEVT_TEXT, &qbTableOfContentsPreferencesPanel::OnEditingLevelText, this, ID_EDITING_LEVEL);
    Bind(wxEVT_CHOICE, &qbTableOfContentsPreferencesPanel::OnTableType, this, ID_TABLE_TYPE);
    Bind(wxEVT_RADIOBUTTON, &qbTableOfContentsPreferencesPanel::OnWholeProject, this, ID_WHOLE_PROJECT);
    Bind(wxEVT_BUTTON, &qbTableOfContentsPreferencesPanel::OnChooseSection, this, ID_SET_SECTION);
    Bind(wxEVT_BUTTON, &qbTableOfContentsPreferencesPanel::OnChooseSection, this, ID_RANGE_START);
    Bind(wxEVT_BUTTON, &qbTableOfContentsPreferencesPanel::OnChooseSection, this, ID_RANGE_END);
    Bind(wxEVT_BUTTON, &qbTableOfContentsPreferencesPanel::OnResetSection, this, ID_RESET_SECTION);
    // A range binding covers each id between its two ends. Moving an id in the enum, or inserting
    // one, can therefore change which controls follow the read-only flag.
    Bind(wxEVT_UPDATE_UI, &qbTableOfContentsPreferencesPanel::OnUpdateEditable, this, ID_TABLE_NAME,
         ID_OPTIMISE_LINKS - 1);
    Bind(wxEVT_UPDATE_UI, &qbTableOfContentsPreferencesPanel::OnUpdateEditable, this, ID_WHOLE_PROJECT,
         ID_RANGE);
    Bind(wxEVT_UPDATE_UI, &qbTableOfContentsPreferencesPanel::OnUpdateEditable, this, ID_EDITING_LEVEL,
         ID_MATCH_SECONDARY);
    Bind(wxEVT_UPDATE_UI, &qbTableOfContentsPreferencesPanel::OnUpdateEditable, this, ID_GROUP_HEADINGS);
    Bind(wxEVT_UPDATE_UI, &qbTableOfContentsPreferencesPanel::OnUpdateRangeStart, this, ID_RANGE_START);
    Bind(wxEVT_UPDATE_UI, &qbTableOfContentsPreferencesPanel::OnUpdateRangeEnd, this, ID_RANGE_END);
    Bind(wxEVT_UPDATE_UI, &qbTableOfContentsPreferencesPanel::OnUpdateSecondary, this, ID_SECONDARY_STYLE,
         ID_HEADING_SEPARATOR);
    Bind(wxEVT_UPDATE_UI, &qbTableOfContentsPreferencesPanel::OnUpdateGroupSeparator, this,
         ID_GROUP_SEPARATOR);
}

// Attaches the structure by pointing validators at its fields, so later transfers read and write
// the caller's object directly. No values move here; TransferDataToWindow has to follow before the
// controls show them. The controls must already exist. If the panel outlives the structure, call
// this with null first.
void qbTableOfContentsPreferencesPanel::SetTOCInfo(wxTOCInfo* info)
{
    m_tocInfo = info;
    if (!info) {
        // The old validators still hold addresses inside the previous structure, and the base
        // class transfer would go on using them. Each control bound below is therefore given the
        // empty default validator.
        for (wxWindow* control :
             {static_cast<wxWindow*>(m_nameCtrl), static_cast<wxWindow*>(m_guideTypeCtrl),
              static_cast<wxWindow*>(m_titleCtrl), static_cast<wxWindow*>(m_titleStyleCtrl),
              static_cast<wxWindow*>(m_linkStyleCtrl), m_alwaysAddCtrl, m_overwriteCtrl, m_sectionDepthCtrl,
              m_autoBuildCtrl, m_sortCtrl, m_optimiseCtrl, static_cast<wxWindow*>(m_maxLevelsCtrl)})
            control->SetValidator(wxDefaultValidator);
        return;
    }
    // SetValidator stores a clone, so a temporary is enough here. The clone keeps the same pointer
    // to the field.
    m_nameCtrl->SetValidator(wxGenericValidator(&info->m_name));
    m_guideTypeCtrl->SetValidator(wxGenericValidator(&info->m_guideType));
    m_titleCtrl->SetValidator(wxGenericValidator(&info->m_title));
    m_titleStyleCtrl->SetValidator(wxGenericValidator(&info->m_titleStyle));
    m_linkStyleCtrl->SetValidator(wxGenericValidator(&info->m_linkStyle));
    m_alwaysAddCtrl->SetValidator(wxGenericValidator(&info->m_alwaysAddEntryForSection));
    m_overwriteCtrl->SetValidator(wxGenericValidator(&info->m_overwriteExistingText));
    m_sectionDepthCtrl->SetValidator(wxGenericValidator(&info->m_useSectionDepth));
    m_autoBuildCtrl->SetValidator(wxGenericValidator(&info->m_autoGenerateTable));
    m_sortCtrl->SetValidator(wxGenericValidator(&info->m_sort));
    m_optimiseCtrl->SetValidator(wxGenericValidator(&info->m_optimiseLinks));
    m_maxLevelsCtrl->SetValidator(wxGenericValidator(&info->m_maxLevels));
}

// Loads in a fixed order: style lists, level buffers, the controls set by hand, and last the base
// class, whose validators copy the buffers and the bound fields into their controls. If the base
// class ran first, the level page would show the buffers as they were before this load.
bool qbTableOfContentsPreferencesPanel::TransferDataToWindow()
{
    // The previous value is put back at the end instead of false, because SetCurrentLevel sets the
    // flag around its own calls and it must stay set until that method is done.
    const bool transferring = m_transferring;
    m_transferring = true;
    FillStyles(m_titleStyleCtrl, m_styleSheet, true);
    FillStyles(m_levelStyleCtrl, m_styleSheet, true);
    FillStyles(m_matchStyleCtrl, m_styleSheet, true);
    FillStyles(m_secondaryStyleCtrl, m_styleSheet, true);
    FillStyles(m_linkStyleCtrl, m_styleSheet, false);
    if (m_tocInfo) {
        // An index outside the table leaves the buffers as they are. With three levels, the
        // indices 0 to 2 are loaded, while 3 and -1 are not.
        if (m_currentLevel >= 0 && m_currentLevel < static_cast<int>(m_tocInfo->GetLevelCount())) {
            const wxTOCLevelInfo& level = m_tocInfo->GetLevel(static_cast<size_t>(m_currentLevel));
            m_levelStyleName = level.m_styleName;
            m_levelMatchStyle = level.m_matchStyle;
            m_levelSecondaryMatchStyle = level.m_secondaryMatchStyle;
            m_levelHeadingSeparator = level.m_headingSeparator;
            m_levelGroupSeparator = level.m_groupHeadingSeparator;
            m_levelGroupHeadings = level.m_groupHeadings;
            m_levelMatchSecondary = level.m_matchSecondaryHeadings;
        }
        // An id of -1 means that no section is set, and both must be -1 to mean the whole project.
        // With a start of 12 and an end of -1, the range button is selected, the start title is
        // shown and the end field stays empty.
        const bool whole = m_tocInfo->m_rangeStartId == -1 && m_tocInfo->m_rangeEndId == -1;
        m_wholeProjectCtrl->SetValue(whole);
        m_rangeCtrl->SetValue(!whole);
        m_rangeStartText->ChangeValue(
            whole || m_tocInfo->m_rangeStartId == -1 ? wxString() : m_tocInfo->m_rangeStartTitle);
        m_rangeEndText->ChangeValue(whole || m_tocInfo->m_rangeEndId == -1 ? wxString()
                                                                           : m_tocInfo->m_rangeEndTitle);
        // The format expects a long and the id is an int, hence the cast. An unset id appears as
        // -1.
        m_sectionIdCtrl->ChangeValue(wxString::Format("%ld", long(m_tocInfo->m_contentsPageId)));
        wxArrayString kinds;
        wxArrayString labels;
        GetTableKinds(kinds, labels);
        const int kind = kinds.Index(m_tocInfo->m_indexType);
        // A type that is not in the list is shown as the first kind. The structure keeps its own
        // value until the next TransferDataFromWindow, which stores the kind shown.
        m_typeChoice->SetSelection(kind == wxNOT_FOUND ? 0 : kind);
    }
    wxPanel::TransferDataToWindow();
    m_transferring = transferring;
    return true;
}

// The base class goes first, because its validators fill the level buffers that are then copied
// into the current level. Without a structure only the buffers are updated, and the result is
// still true. The ids of chosen sections are not read from the controls, since OnChooseSection and
// OnResetSection have already stored them.
bool qbTableOfContentsPreferencesPanel::TransferDataFromWindow()
{
    wxPanel::TransferDataFromWindow();
    if (!m_tocInfo)
        return true;
    if (m_currentLevel >= 0 && m_currentLevel < static_cast<int>(m_tocInfo->GetLevelCount())) {
        // Taken by reference, so that the assignments below reach the table and not a copy.
        wxTOCLevelInfo& level = m_tocInfo->GetLevel(static_cast<size_t>(m_currentLevel));
        level.m_styleName = m_levelStyleName;
        level.m_matchStyle = m_levelMatchStyle;
        level.m_secondaryMatchStyle = m_levelSecondaryMatchStyle;
        level.m_headingSeparator = m_levelHeadingSeparator;
        level.m_groupHeadingSeparator = m_levelGroupSeparator;
        level.m_groupHeadings = m_levelGroupHeadings;
        level.m_matchSecondaryHeadings = m_levelMatchSecondary;
        if (!m_rangeCtrl->GetValue()) {
            m_tocInfo->m_rangeStartId = -1;
            m_tocInfo->m_rangeEndId = -1;
            m_tocInfo->m_rangeStartTitle.clear();
            m_tocInfo->m_rangeEndTitle.clear();
        }
    }
    wxArrayString kinds;
    wxArrayString labels;
    GetTableKinds(kinds, labels);
    const int selection = m_typeChoice->GetSelection();
    // Without a selection the control returns -1, which is turned into index 0, matching the
    // fallback used for display. The list of kinds must hold at least one entry.
    m_tocInfo->m_indexType = kinds[selection < 0 ? 0 : static_cast<size_t>(selection)];
    return true;
}

// Takes a level counted from 1, or -1 for none. The controls are stored while the old index still
// applies; changing the index first would write the old level's values into the new level. Going
// from level 1 to level 3 stores into GetLevel(0), sets the index to 2 and loads GetLevel(2). The
// spin control itself is not moved.
void qbTableOfContentsPreferencesPanel::SetCurrentLevel(int level)
{
    const bool transferring = m_transferring;
    m_transferring = true;
    TransferDataFromWindow();
    // The value -1 is passed on unchanged, as the subtraction would turn it into -2.
    m_currentLevel = level == -1 ? -1 : level - 1;
    TransferDataToWindow();
    m_transferring = transferring;
}

void qbTableOfContentsPreferencesPanel::OnEditingLevel(wxSpinEvent& event)
{
    const int level = event.GetPosition();
    // A number above the table's level count is ignored: with three levels, choosing 5 leaves the
    // current level's settings on the page. The last test avoids storing and loading again for the
    // level already shown.
    if (m_tocInfo && level >= 1 && level <= static_cast<int>(m_tocInfo->GetLevelCount()) &&
        level - 1 != m_currentLevel)
        SetCurrentLevel(level);
}

void qbTableOfContentsPreferencesPanel::OnEditingLevelText(wxCommandEvent&)
{
    // A change of level during a transfer would start a second one inside it, with the buffers
    // half filled.
    if (m_transferring || !m_tocInfo)
        return;
    // Read from the control, because a text event carries a string and not the number. An entry
    // outside the valid levels has no effect until it becomes a valid one.
    const int level = m_editingLevelCtrl->GetValue();
    if (level >= 1 && level <= static_cast<int>(m_tocInfo->GetLevelCount()) && level - 1 != m_currentLevel)
        SetCurrentLevel(level);
}

// Writes the presets of a table kind into the structure and leaves the controls alone, so the
// caller has to transfer to the window afterwards. Title and name receive the same text and lose
// whatever they held. For "table-index" the result is one level, guide type "lot" and the matching
// style "Table Caption*".
void qbTableOfContentsPreferencesPanel::ApplyTableKind(const wxString& kind)
{
    if (!m_tocInfo)
        return;
    wxTOCInfo& info = *m_tocInfo;
    info.m_title = GetTableKindTitle(kind);
    info.m_name = info.m_title;
    info.m_indexType = kind;
    wxString match = "Heading 1*";
    if (kind == "table-of-contents") {
        info.m_maxLevels = 3;
        info.m_guideType = "toc";
        info.m_optimiseLinks = true;
    } else {
        info.m_maxLevels = 1;
        // A kind that is neither of these two gets an empty guide type and keeps "Heading 1*" as
        // its matching style.
        info.m_guideType = kind == "illustration-index" ? "loi" : kind == "table-index" ? "lot" : "";
        if (kind == "illustration-index")
            match = "Picture Caption*";
        else if (kind == "table-index")
            match = "Table Caption*";
        // The branch for "table-of-contents" does not touch this option or the next one, so
        // switching to another kind and back leaves both turned off.
        info.m_useSectionDepth = false;
        info.m_alwaysAddEntryForSection = false;
        info.m_optimiseLinks = false;
    }
    // The preset applies to the first level alone, and deeper levels keep their matching styles.
    // The test covers a table that has no levels.
    if (info.GetLevelCount() > 0)
        info.GetLevel(0).m_matchStyle = match;
}

void qbTableOfContentsPreferencesPanel::OnTableType(wxCommandEvent&)
{
    if (m_readOnly || m_transferring || !m_tocInfo)
        return;
    // Stores the current entries before the presets are applied. The transfer at the end reloads
    // the bound controls from the structure, so without this step a link style typed just before
    // would be lost.
    TransferDataFromWindow();
    wxArrayString kinds;
    wxArrayString labels;
    GetTableKinds(kinds, labels);
    const int selection = m_typeChoice->GetSelection();
    ApplyTableKind(kinds[selection < 0 ? 0 : static_cast<size_t>(selection)]);
    TransferDataToWindow();
}

// Clears the range in the structure and in both fields as soon as the button is chosen. Going back
// to the range button afterwards does not bring the old sections back; they have to be chosen
// again.
void qbTableOfContentsPreferencesPanel::OnWholeProject(wxCommandEvent&)
{
    if (!m_tocInfo)
        return;
    m_tocInfo->m_rangeStartId = -1;
    m_tocInfo->m_rangeEndId = -1;
    m_tocInfo->m_rangeStartTitle.clear();
    m_tocInfo->m_rangeEndTitle.clear();
    m_rangeStartText->ChangeValue(wxString());
    m_rangeEndText->ChangeValue(wxString());
}

// Serves three buttons, told apart by the event id. Nothing is written until the dialog has ended
// with OK and the selected document is a qbRichTextScrap, so cancelling keeps the earlier choice.
// Without a current project or an attached structure the click has no effect.
void qbTableOfContentsPreferencesPanel::OnChooseSection(wxCommandEvent& event)
{
    tsProjectManager* manager = tsProjectManager::Get();
    tsProject* project = manager ? manager->GetCurrentProject() : nullptr;
    if (!project || !m_tocInfo)
        return;
    // A reference to the field that belongs to the button, so the assignment further down changes
    // the structure itself. An id that is neither of the first two counts as the end of the range,
    // which matters if another button is bound to this handler.
    int& id = event.GetId() == ID_SET_SECTION   ? m_tocInfo->m_contentsPageId
              : event.GetId() == ID_RANGE_START ? m_tocInfo->m_rangeStartId
                                                : m_tocInfo->m_rangeEndId;
    tsDocumentSelectorDialog dialog(project->GetProjectRoot(), wxGetTopLevelParent(this), 12000,
                                    _("Document Selection"), wxDefaultPosition, wxSize(267, 185),
                                    wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER);
    // If a section was chosen before and the project still finds it, the dialog starts on it. A
    // stale id simply sets no selection.
    if (id != -1)
        if (tsDocument* current = project->FindDocumentById(id))
            dialog.SetSelection(current);
    if (dialog.ShowModal() != wxID_OK)
        return;
    // The cast gives null for a missing selection as well as for another class of document, so one
    // message covers both.
    auto* section = wxDynamicCast(dialog.GetSelectedDocument(), qbRichTextScrap);
    if (!section) {
        wxMessageBox(_("Sorry, you need to select a book section document."),
                     tsProjectManager::AppDisplayName(), wxOK | wxICON_INFORMATION,
                     wxGetTopLevelParent(this));
        return;
    }
    id = section->GetId();
    if (event.GetId() == ID_SET_SECTION) {
        m_sectionIdCtrl->ChangeValue(wxString::Format("%ld", long(id)));
    } else if (event.GetId() == ID_RANGE_START) {
        // The title is stored beside the id so that TransferDataToWindow can show it without
        // searching the project. It is the title as it was when the section was chosen.
        m_tocInfo->m_rangeStartTitle = section->GetTitle();
        m_rangeStartText->ChangeValue(section->GetTitle());
    } else {
        m_tocInfo->m_rangeEndTitle = section->GetTitle();
        m_rangeEndText->ChangeValue(section->GetTitle());
    }
}

void qbTableOfContentsPreferencesPanel::OnResetSection(wxCommandEvent&)
{
    if (!m_tocInfo)
        return;
    m_tocInfo->m_contentsPageId = -1;
    // The same text that TransferDataToWindow produces for an unset id.
    m_sectionIdCtrl->ChangeValue("-1");
}

void qbTableOfContentsPreferencesPanel::OnUpdateEditable(wxUpdateUIEvent& event)
{
    // wxWidgets sends these events again and again while the program is idle, so the controls
    // follow the flag without an explicit refresh.
    event.Enable(!m_readOnly);
}

void qbTableOfContentsPreferencesPanel::OnUpdateRangeStart(wxUpdateUIEvent& event)
{
    // Asks the radio button and not the stored ids, because both ids are still -1 when the user
    // has just switched to a range and needs this button to set the first section.
    event.Enable(m_rangeCtrl->GetValue() && !m_readOnly);
}

void qbTableOfContentsPreferencesPanel::OnUpdateRangeEnd(wxUpdateUIEvent& event)
{
    event.Enable(m_rangeCtrl->GetValue());
}

void qbTableOfContentsPreferencesPanel::OnUpdateSecondary(wxUpdateUIEvent& event)
{
    auto* check = wxDynamicCast(m_matchSecondaryCtrl, wxCheckBox);
    event.Enable(check && check->GetValue());
}

void qbTableOfContentsPreferencesPanel::OnUpdateGroupSeparator(wxUpdateUIEvent& event)
{
    // The cast gives null if the control is missing or is not a checkbox, and the separator field
    // is then disabled.
    auto* check = wxDynamicCast(m_groupHeadingsCtrl, wxCheckBox);
    event.Enable(check && check->GetValue() && !m_readOnly);
}
