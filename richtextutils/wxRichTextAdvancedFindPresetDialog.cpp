/*
 * Lets the user edit one find preset, with a find-only variant for modal use. TransferDataToWindow
 * copies the preset into the controls and TransferDataFromWindow copies it back, while the
 * additional criteria take another path: the helper changes them directly in the dialog's preset
 * and then rewrites the two read-only summary boxes. The menus, the interface customization and
 * the help ids are static, so they are shared by all dialogs and are set apart from any one of
 * them. The find-only and advanced settings have to be in place before Create, because the
 * controls are built and hidden there.
 */
#include "richtextutils/wxRichTextAdvancedFindPresetDialog.h"

#include "richtextutils/wxRichTextAdvancedFindDialogHelper.h"

#include "ui/wxStdDialogButtonSizerEx.h"
#include "ui/wxUICustomization.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/intl.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

// While this is null the menu handlers do nothing and the summaries stay blank, but clearing
// criteria still works.
wxRichTextAdvancedFindCriteriaMenus* wxRichTextAdvancedFindPresetDialogHelper::sm_menus = nullptr;

// Hands out the address of the dialog's own preset, so whatever a menu or a clear handler changes
// through it takes effect at once. The result is null until SetDialog has been called.
wxRichTextAdvancedFindPreset* wxRichTextAdvancedFindPresetDialogHelper::GetCriteria() const
{
    return m_dialog ? &m_dialog->GetPreset() : nullptr;
}

wxComboBox* wxRichTextAdvancedFindPresetDialogHelper::GetFindCtrl() const
{
    return m_dialog ? m_dialog->GetFindCtrl() : nullptr;
}

wxComboBox* wxRichTextAdvancedFindPresetDialogHelper::GetReplaceCtrl() const
{
    return m_dialog ? m_dialog->GetReplaceCtrl() : nullptr;
}

wxTextCtrl* wxRichTextAdvancedFindPresetDialogHelper::GetSearchCriteriaCtrl() const
{
    return m_dialog ? m_dialog->GetSearchCriteriaCtrl() : nullptr;
}

wxTextCtrl* wxRichTextAdvancedFindPresetDialogHelper::GetReplaceOptionsCtrl() const
{
    return m_dialog ? m_dialog->GetReplaceOptionsCtrl() : nullptr;
}

// Both boxes are rewritten whichever side changed, so callers need not say what they touched.
// ChangeValue is used because, unlike SetValue, it sends no text event.
void wxRichTextAdvancedFindPresetDialogHelper::UpdateSummaries()
{
    const wxRichTextAdvancedFindPreset* criteria = GetCriteria();
    if (!criteria)
        return;
    if (wxTextCtrl* box = GetSearchCriteriaCtrl())
        box->ChangeValue(sm_menus ? sm_menus->GetSearchCriteriaSummary(*criteria) : wxString());
    if (wxTextCtrl* box = GetReplaceOptionsCtrl())
        box->ChangeValue(sm_menus ? sm_menus->GetReplaceOptionsSummary(*criteria) : wxString());
}

// The helper passes itself to the menus, which gives them access to the preset and the controls
// through its getters.
void wxRichTextAdvancedFindPresetDialogHelper::ShowSearchCriteriaMenu(wxCommandEvent& WXUNUSED(event))
{
    if (sm_menus && GetCriteria())
        sm_menus->ShowSearchCriteriaMenu(*this);
}

void wxRichTextAdvancedFindPresetDialogHelper::ShowReplaceOptionsMenu(wxCommandEvent& WXUNUSED(event))
{
    if (sm_menus && GetCriteria())
        sm_menus->ShowReplaceOptionsMenu(*this);
}

void wxRichTextAdvancedFindPresetDialogHelper::ClearSearchCriteria(wxCommandEvent& WXUNUSED(event))
{
    if (wxRichTextAdvancedFindPreset* criteria = GetCriteria()) {
        // The preset has to be cleared first, since the summaries are worked out from it.
        ClearFindSideCriteria(*criteria);
        UpdateSummaries();
    }
}

void wxRichTextAdvancedFindPresetDialogHelper::ClearReplaceOptions(wxCommandEvent& WXUNUSED(event))
{
    if (wxRichTextAdvancedFindPreset* criteria = GetCriteria()) {
        ClearReplaceSideCriteria(*criteria);
        UpdateSummaries();
    }
}

// Null means that there is no customization: tooltips are then shown and help is disabled.
wxUICustomization* wxRichTextAdvancedFindPresetDialog::sm_uiCustomization = nullptr;
// For both help ids -1 means that no topic is set, which disables the Help button. The modal
// dialog has an id of its own so that it can open a different topic.
int wxRichTextAdvancedFindPresetDialog::sm_helpId = -1;
int wxRichTextAdvancedFindModalDialog::sm_modalHelpId = -1;

// Creating objects by class name needs a default constructor, which is why the window itself is
// made separately in Create.
wxIMPLEMENT_DYNAMIC_CLASS(wxRichTextAdvancedFindPresetDialog, wxDialog);
wxIMPLEMENT_DYNAMIC_CLASS(wxRichTextAdvancedFindModalDialog, wxRichTextAdvancedFindPresetDialog);

// clang-format off
wxBEGIN_EVENT_TABLE(wxRichTextAdvancedFindPresetDialog, wxDialog)
    EVT_BUTTON(ID_FIND_PRESET_ADD_CRITERIA, wxRichTextAdvancedFindPresetDialog::OnAddCriteria)
    EVT_BUTTON(ID_FIND_PRESET_CLEAR_CRITERIA, wxRichTextAdvancedFindPresetDialog::OnClearCriteria)
    EVT_BUTTON(ID_FIND_PRESET_ADD_OPTIONS, wxRichTextAdvancedFindPresetDialog::OnAddOptions)
    EVT_BUTTON(ID_FIND_PRESET_CLEAR_OPTIONS, wxRichTextAdvancedFindPresetDialog::OnClearOptions)
    EVT_UPDATE_UI(ID_FIND_PRESET_WHOLE_WORD, wxRichTextAdvancedFindPresetDialog::OnUpdateWholeWord)
    EVT_BUTTON(wxID_HELP, wxRichTextAdvancedFindPresetDialog::OnHelp)
    EVT_UPDATE_UI(wxID_HELP, wxRichTextAdvancedFindPresetDialog::OnUpdateHelp)
wxEND_EVENT_TABLE()

wxBEGIN_EVENT_TABLE(wxRichTextAdvancedFindModalDialog, wxRichTextAdvancedFindPresetDialog)
    EVT_BUTTON(wxID_HELP, wxRichTextAdvancedFindModalDialog::OnHelp)
    EVT_UPDATE_UI(wxID_HELP, wxRichTextAdvancedFindModalDialog::OnUpdateHelp)
wxEND_EVENT_TABLE()
// clang-format on

wxRichTextAdvancedFindPresetDialog::wxRichTextAdvancedFindPresetDialog()
{
    // The helper must know its dialog before it is pushed, because from then on it sees the
    // dialog's events ahead of the dialog's own table.
    m_helper.SetDialog(this);
    PushEventHandler(&m_helper);
}

wxRichTextAdvancedFindPresetDialog::wxRichTextAdvancedFindPresetDialog(wxWindow* parent, wxWindowID id,
                                                                       const wxString& caption, const wxPoint& pos,
                                                                       const wxSize& size, long style)
    : wxRichTextAdvancedFindPresetDialog()
{
    Create(parent, id, caption, pos, size, style);
}

wxRichTextAdvancedFindPresetDialog::~wxRichTextAdvancedFindPresetDialog()
{
    // The helper is a member, so it is popped without being deleted. The test keeps a different
    // handler on top of the stack from being removed in its place.
    if (GetEventHandler() == &m_helper)
        PopEventHandler(false);
}

bool wxRichTextAdvancedFindPresetDialog::Create(wxWindow* parent, wxWindowID id, const wxString& caption,
                                                const wxPoint& pos, const wxSize& size, long style)
{
    // Extra styles go in before the window is created, because the context help button depends on
    // it. Blocking events keeps command events of the controls from travelling on to the parent
    // window.
    SetExtraStyle(GetExtraStyle() | wxWS_EX_VALIDATE_RECURSIVELY | wxWS_EX_BLOCK_EVENTS | wxDIALOG_EX_CONTEXTHELP);
    wxDialog::Create(parent, id, caption, pos, size, style, wxS("dialog"));
    // The order matters: the size hints are computed from the finished sizer, with hidden parts
    // already left out, and centring needs the final size.
    CreateControls();
    if (GetSizer())
        GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
    return true;
}

bool wxRichTextAdvancedFindPresetDialog::ShowToolTips()
{
    return !sm_uiCustomization || sm_uiCustomization->ShowToolTips();
}

// Before Create there is no sizer yet, so only the flag is kept and CreateControls acts on it.
// Afterwards the section is switched at once, but wxSizer::Show does not lay the window out again.
void wxRichTextAdvancedFindPresetDialog::SetShowAdvanced(bool show)
{
    m_showAdvanced = show;
    if (m_topSizer && m_advancedSection)
        m_topSizer->Show(m_advancedSection, show, true);
}

void wxRichTextAdvancedFindPresetDialog::CreateControls()
{
    // Dialog units follow the font of the dialog, so spacing and box sizes scale with it. A
    // component of -1 stays -1, which lets callers convert just a width or a height.
    const int border = ConvertDialogToPixels(wxSize(3, 0)).x;
    auto dialogUnits = [this](int x, int y) { return ConvertDialogToPixels(wxSize(x, y)); };
    const auto help = MakeHelpTextSetter(ShowToolTips());
    wxFont bold = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    bold.SetWeight(wxFONTWEIGHT_BOLD);

    m_topSizer = MakeDialogColumn(this, border);

    // The target sizer is a parameter because the advanced heading must land inside the section
    // that is hidden as a whole. The label is returned so that the find-only dialog can change its
    // wording.
    auto heading = [&](wxSizer* into, const wxString& text) {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        into->Add(row, 0, wxGROW | wxALL, border);
        auto* label = new wxStaticText(this, wxID_STATIC, text);
        label->SetFont(bold);
        row->Add(label, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
        row->Add(new wxStaticLine(this, wxID_STATIC), 1, wxALIGN_CENTER_VERTICAL | wxALL, border);
        return label;
    };
    // Zero rows means as many as the items need. Items fill the two columns in turn, so each label
    // must be followed by exactly one item, and only the second column takes up spare width.
    auto grid = [&](wxSizer* into) {
        auto* sizer = new wxFlexGridSizer(0, 2, 0, 0);
        sizer->AddGrowableCol(1);
        into->Add(sizer, 0, wxGROW | wxALL, border);
        return sizer;
    };
    auto label = [&](wxSizer* into, wxWindowID id, const wxString& text) {
        auto* control = new wxStaticText(this, id, text);
        into->Add(control, 0, wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL | wxALL, border);
        return control;
    };
    auto button = [&](wxSizer* into, wxWindowID id, const wxString& text, const wxString& helpText) {
        auto* control = new wxButton(this, id, text, wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
        help(control, helpText);
        into->Add(control, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
    };

    m_firstHeading = heading(m_topSizer, _("Find and replace text"));
    m_textGrid = grid(m_topSizer);
    // On Windows the underlined letter of a label moves the focus to the next control created, so
    // a label has to be created just before its field. Creation order is also the tab order.
    label(m_textGrid, wxID_STATIC, _("Fi&nd:"));
    m_findCtrl = new wxComboBox(this, ID_FIND_PRESET_FIND, wxString(), wxDefaultPosition,
                                wxSize(dialogUnits(133, -1).x, -1), 0, nullptr, wxCB_DROPDOWN);
    help(m_findCtrl, _("The text to find."));
    m_textGrid->Add(m_findCtrl, 1, wxGROW | wxALIGN_CENTER_VERTICAL | wxALL, border);
    m_replaceLabel = label(m_textGrid, wxID_STATIC, _("Replace &with:"));
    m_replaceCtrl = new wxComboBox(this, ID_FIND_PRESET_REPLACE, wxString(), wxDefaultPosition,
                                   wxSize(dialogUnits(125, -1).x, -1), 0, nullptr, wxCB_DROPDOWN);
    help(m_replaceCtrl, _("The replacement text."));
    m_textGrid->Add(m_replaceCtrl, 1, wxGROW | wxALIGN_CENTER_VERTICAL | wxALL, border);

    heading(m_topSizer, _("Options"));
    auto* matchRow = new wxBoxSizer(wxHORIZONTAL);
    m_topSizer->Add(matchRow, 0, wxGROW | wxALL, border);
    label(matchRow, wxID_STATIC, _("Match:"));
    auto check = [&](wxSizer* into, wxWindowID id, const wxString& text, const wxString& helpText) {
        auto* control = new wxCheckBox(this, id, text);
        help(control, helpText);
        into->Add(control, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
        return control;
    };
    m_caseCtrl = check(matchRow, ID_FIND_PRESET_CASE, _("&Case"), _("Check to match case."));
    m_wholeWordCtrl =
        check(matchRow, ID_FIND_PRESET_WHOLE_WORD, _("&Whole words only"), _("Check to match whole words only."));
    m_accentsCtrl =
        check(matchRow, ID_FIND_PRESET_ACCENTS, _("&Accents"), _("Clear to ignore accents when searching."));
    m_regExCtrl =
        check(matchRow, ID_FIND_PRESET_REGEX, _("&Regular expressions"), _("Match using regular expressions."));

    heading(m_topSizer, _("Additional criteria"));
    m_criteriaGrid = grid(m_topSizer);
    m_criteriaLabel = label(m_criteriaGrid, ID_FIND_PRESET_CRITERIA_LABEL, _("Fin&d:"));
    // The box and its two buttons share one grid cell, so they need a sizer of their own; added
    // singly they would spill into the next cells.
    auto* criteriaRow = new wxBoxSizer(wxHORIZONTAL);
    m_criteriaGrid->Add(criteriaRow, 1, wxGROW, 0);
    // Read-only, because the text is derived from the preset by UpdateSummaries and typing here
    // could not be turned back into criteria.
    m_criteriaCtrl = new wxTextCtrl(this, ID_FIND_PRESET_CRITERIA, wxString(), wxDefaultPosition, wxDefaultSize,
                                    wxTE_READONLY);
    help(m_criteriaCtrl, _("Shows any additional search criteria that you have set."));
    criteriaRow->Add(m_criteriaCtrl, 1, wxALIGN_CENTER_VERTICAL | wxALL, border);
    button(criteriaRow, ID_FIND_PRESET_ADD_CRITERIA, _("&Add"), _("Adds additional search criteria."));
    button(criteriaRow, ID_FIND_PRESET_CLEAR_CRITERIA, _("C&lear"), _("Clears additional search criteria."));
    m_optionsLabel = label(m_criteriaGrid, ID_FIND_PRESET_OPTIONS_LABEL, _("Replace wi&th:"));
    // Kept as a member so that the find-only dialog can hide the box and both buttons in one call.
    m_optionsRow = new wxBoxSizer(wxHORIZONTAL);
    m_criteriaGrid->Add(m_optionsRow, 1, wxGROW, 0);
    m_optionsCtrl = new wxTextCtrl(this, ID_FIND_PRESET_OPTIONS, wxString(), wxDefaultPosition, wxDefaultSize,
                                   wxTE_READONLY);
    help(m_optionsCtrl, _("Shows any additional replacement options that you have set."));
    m_optionsRow->Add(m_optionsCtrl, 1, wxALIGN_CENTER_VERTICAL | wxALL, border);
    button(m_optionsRow, ID_FIND_PRESET_ADD_OPTIONS, _("A&dd"), _("Adds additional replacement options."));
    button(m_optionsRow, ID_FIND_PRESET_CLEAR_OPTIONS, _("Cl&ear"), _("Clears additional replacement options."));

    // A separate sizer lets SetShowAdvanced show or hide the heading and all fields of this
    // section together.
    m_advancedSection = new wxBoxSizer(wxVERTICAL);
    m_topSizer->Add(m_advancedSection, 0, wxGROW, 0);
    heading(m_advancedSection, _("Advanced properties"));
    auto* advanced = grid(m_advancedSection);
    label(advanced, wxID_STATIC, _("&Name:"));
    m_nameCtrl = new wxTextCtrl(this, ID_FIND_PRESET_NAME);
    help(m_nameCtrl, _("An optional name."));
    advanced->Add(m_nameCtrl, 1, wxGROW | wxALIGN_CENTER_VERTICAL | wxALL, border);
    auto multiLine = [&](wxWindowID id, const wxString& helpText) {
        auto* control = new wxTextCtrl(this, id, wxString(), wxDefaultPosition, wxSize(-1, dialogUnits(-1, 25).y),
                                       wxTE_MULTILINE | wxTE_RICH2);
        help(control, helpText);
        advanced->Add(control, 1, wxGROW | wxALL, border);
        return control;
    };
    label(advanced, wxID_STATIC, _("&Message:"));
    m_messageCtrl = multiLine(ID_FIND_PRESET_MESSAGE, _("An optional message to show."));
    label(advanced, wxID_STATIC, _("&Details:"));
    m_detailsCtrl = multiLine(ID_FIND_PRESET_DETAILS, _("Optional details to present."));
    label(advanced, wxID_STATIC, _("&Level:"));
    // The position in this list is the stored error level: Error is 0, Warning 1 and Notice 2.
    // Reordering the entries would change the meaning of existing presets, and adding one means
    // raising the count passed below.
    const wxString levels[] = {_("Error"), _("Warning"), _("Notice")};
    m_levelCtrl = new wxChoice(this, ID_FIND_PRESET_LEVEL, wxDefaultPosition, wxDefaultSize, 3, levels);
    help(m_levelCtrl, _("The error level."));
    advanced->Add(m_levelCtrl, 0, wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL | wxALL, border);
    // Fills the label column, so that the check box lines up with the fields above it.
    advanced->AddSpacer(0);
    m_enabledCtrl = new wxCheckBox(this, ID_FIND_PRESET_ENABLED, _("&Enabled"));
    help(m_enabledCtrl, _("Enables or disables this preset for proofing."));
    advanced->Add(m_enabledCtrl, 0, wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL | wxALL, border);

    m_topSizer->Add(new wxStaticLine(this, wxID_STATIC), 0, wxGROW | wxALL, border);
    wxStdDialogButtonSizerEx* row = wxCreateStdDialogButtonSizerEx(this, wxOK | wxCANCEL | wxHELP);
    if (wxButton* ok = row->GetAffirmativeButton())
        help(ok, _("Confirms your changes."));
    if (wxButton* cancel = row->GetCancelButton())
        help(cancel, _("Cancels this operation."));
    if (wxButton* helpButton = row->GetHelpButton())
        help(helpButton, _("Shows help for this dialog."));
    m_topSizer->Add(row, 0, wxGROW | wxALL, border);

    // Hidden last, so that the size hints fit only what shows; the hidden replace box still carries
    // the replacement text through.
    if (m_findOnly) {
        // The labels are hidden separately because they occupy grid cells of their own. A grid row
        // with nothing visible takes up no height.
        m_replaceLabel->Hide();
        m_replaceCtrl->Hide();
        m_optionsLabel->Hide();
        m_criteriaGrid->Show(m_optionsRow, false, true);
        m_firstHeading->SetLabel(_("Find text"));
    }
    // This comes after the section has been filled, because hiding a sizer affects only the items
    // it holds at that moment.
    if (!m_showAdvanced)
        m_topSizer->Show(m_advancedSection, false, true);
}

bool wxRichTextAdvancedFindPresetDialog::TransferDataToWindow()
{
    // The level serves directly as list position. With three entries, 2 selects Notice, while 3 or
    // -1 selects nothing.
    const int level = m_preset.GetErrorLevel();
    m_levelCtrl->SetSelection(level >= 0 && level < static_cast<int>(m_levelCtrl->GetCount()) ? level : wxNOT_FOUND);

    // Clearing a combo box empties its text as well as its list, so the text is set last. Clearing
    // first also keeps the history from being listed twice when the dialog is filled again.
    auto fill = [](wxComboBox* box, const wxArrayString& history, const wxString& text) {
        box->Freeze();
        box->Clear();
        box->Append(history);
        box->Thaw();
        box->SetValue(text);
    };
    fill(m_findCtrl, m_preset.GetSearchHistory(), m_preset.GetSearchText());
    fill(m_replaceCtrl, m_preset.GetReplaceHistory(), m_preset.GetReplaceText());
    m_caseCtrl->SetValue(m_preset.GetMatchCase());
    m_wholeWordCtrl->SetValue(m_preset.GetMatchWholeWord());
    m_accentsCtrl->SetValue(m_preset.GetMatchAccents());
    m_regExCtrl->SetValue(m_preset.GetMatchRegEx());
    m_nameCtrl->ChangeValue(m_preset.GetName());
    m_messageCtrl->ChangeValue(m_preset.GetMessage());
    m_detailsCtrl->ChangeValue(m_preset.GetDetails());
    m_enabledCtrl->SetValue(m_preset.GetEnabled());

    // The additional criteria have no controls of their own to fill; the two summary boxes are all
    // that shows them.
    m_helper.UpdateSummaries();
    m_findCtrl->SetFocus();
    return wxDialog::TransferDataToWindow();
}

// Copies only what the controls hold. The additional criteria are not among them, since the helper
// has already changed them in the preset.
bool wxRichTextAdvancedFindPresetDialog::TransferDataFromWindow()
{
    wxDialog::TransferDataFromWindow();
    m_preset.SetSearchText(m_findCtrl->GetValue());
    m_preset.SetReplaceText(m_replaceCtrl->GetValue());
    m_preset.SetMatchCase(m_caseCtrl->GetValue());
    m_preset.SetMatchWholeWord(m_wholeWordCtrl->GetValue());
    m_preset.SetMatchAccents(m_accentsCtrl->GetValue());
    m_preset.SetMatchRegEx(m_regExCtrl->GetValue());
    m_preset.SetName(m_nameCtrl->GetValue());
    m_preset.SetMessage(m_messageCtrl->GetValue());
    m_preset.SetDetails(m_detailsCtrl->GetValue());
    m_preset.SetEnabled(m_enabledCtrl->GetValue());
    // A level outside the three the choice offers stays as it was unless the user picks one.
    const int selection = m_levelCtrl->GetSelection();
    if (selection != wxNOT_FOUND)
        m_preset.SetErrorLevel(selection);
    return true;
}

// Runs whenever wxWidgets refreshes the interface state, so the regular expression box needs no
// handler of its own. Disabling leaves the tick as it is, and TransferDataFromWindow still stores
// it.
void wxRichTextAdvancedFindPresetDialog::OnUpdateWholeWord(wxUpdateUIEvent& event)
{
    event.Enable(!m_regExCtrl->GetValue());
}

void wxRichTextAdvancedFindPresetDialog::OnHelp(wxCommandEvent& WXUNUSED(event))
{
    if (sm_uiCustomization && sm_helpId != -1)
        sm_uiCustomization->ShowHelp(sm_helpId, this);
}

// Uses the same condition as OnHelp, so the button is enabled only when pressing it would do
// something; the two must change together.
void wxRichTextAdvancedFindPresetDialog::OnUpdateHelp(wxUpdateUIEvent& event)
{
    event.Enable(sm_uiCustomization && sm_helpId != -1);
}

wxRichTextAdvancedFindModalDialog::wxRichTextAdvancedFindModalDialog(wxWindow* parent, wxWindowID id,
                                                                     const wxString& caption, const wxPoint& pos,
                                                                     const wxSize& size, long style)
{
    // The base is built with its default constructor, which creates no window. The window is thus
    // made once, by the Create of this class, after the find-only settings have been made.
    Create(parent, id, caption, pos, size, style);
}

bool wxRichTextAdvancedFindModalDialog::Create(wxWindow* parent, wxWindowID id, const wxString& caption,
                                               const wxPoint& pos, const wxSize& size, long style)
{
    // Both settings must precede the base Create, which builds the controls and reads them while
    // doing so.
    SetShowAdvanced(false);
    SetFindOnly(true);
    return wxRichTextAdvancedFindPresetDialog::Create(parent, id, caption, pos, size, style);
}

// The event table of this class is searched before that of its base, so the Help button arrives
// here and uses the modal topic, while the other buttons still reach the base handlers.
void wxRichTextAdvancedFindModalDialog::OnHelp(wxCommandEvent& WXUNUSED(event))
{
    if (GetUICustomization() && sm_modalHelpId != -1)
        GetUICustomization()->ShowHelp(sm_modalHelpId, this);
}

void wxRichTextAdvancedFindModalDialog::OnUpdateHelp(wxUpdateUIEvent& event)
{
    event.Enable(GetUICustomization() && sm_modalHelpId != -1);
}
