/*
 * Edits code editor settings: options of each language, named styles, and search options shared by
 * every language. Styles and global settings are edited in copies held by the panel, while the
 * language controls are bound by validators to the languages inside the settings object itself.
 * One style at a time is shown; CommitCurrentStyle takes the controls back into its working copy
 * and SelectStyle loads another, so a commit has to come before anything that reloads the
 * controls. TransferDataFromWindow finally stores the copies and passes changed styles or
 * languages on to the editors.
 */
#include "tools/wxCodeEditorSettingsPanel.h"
#include "ui/wxCodeEditorCtrl.h"
#include "ui/wxFontSelectorCtrl.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/colordlg.h>
#include <wx/combobox.h>
#include <wx/listbox.h>
#include "ui/wxMessageDialogEx.h"
#include <wx/notebook.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/valgen.h>

wxIMPLEMENT_DYNAMIC_CLASS(wxCodeEditorSettingsPanel, wxPanel);

// Each colour box sends both its list picks and its typing to the same handler. A pick may
// therefore run the handler twice, which does no harm, as it just reads the text and repaints. The
// preview has no entry here: its font is fetched through its validator when the style is
// committed.
wxBEGIN_EVENT_TABLE(wxCodeEditorSettingsPanel, wxPanel)
    EVT_CHOICE(wxCodeEditorSettingsPanel::ID_LANGUAGE, wxCodeEditorSettingsPanel::OnLanguageSelected)
    EVT_LISTBOX(wxCodeEditorSettingsPanel::ID_STYLE_LIST, wxCodeEditorSettingsPanel::OnStyleSelected)
    EVT_COMBOBOX(wxCodeEditorSettingsPanel::ID_FOREGROUND, wxCodeEditorSettingsPanel::OnForegroundColourChanged)
    EVT_TEXT(wxCodeEditorSettingsPanel::ID_FOREGROUND, wxCodeEditorSettingsPanel::OnForegroundColourChanged)
    EVT_BUTTON(wxCodeEditorSettingsPanel::ID_CHOOSE_FOREGROUND, wxCodeEditorSettingsPanel::OnChooseForegroundColour)
    EVT_COMBOBOX(wxCodeEditorSettingsPanel::ID_BACKGROUND, wxCodeEditorSettingsPanel::OnBackgroundColourChanged)
    EVT_TEXT(wxCodeEditorSettingsPanel::ID_BACKGROUND, wxCodeEditorSettingsPanel::OnBackgroundColourChanged)
    EVT_BUTTON(wxCodeEditorSettingsPanel::ID_CHOOSE_BACKGROUND, wxCodeEditorSettingsPanel::OnChooseBackgroundColour)
    EVT_BUTTON(wxCodeEditorSettingsPanel::ID_APPLY_DEFAULT_BACKGROUND,
               wxCodeEditorSettingsPanel::OnApplyDefaultBackground)
    EVT_BUTTON(wxCodeEditorSettingsPanel::ID_APPLY_DEFAULT_FONT, wxCodeEditorSettingsPanel::OnApplyDefaultFont)
    EVT_BUTTON(wxCodeEditorSettingsPanel::ID_RESTORE_DEFAULTS, wxCodeEditorSettingsPanel::OnRestoreDefaults)
    EVT_BUTTON(wxCodeEditorSettingsPanel::ID_RESTORE_STYLE_DEFAULTS,
               wxCodeEditorSettingsPanel::OnRestoreStyleDefaults)
wxEND_EVENT_TABLE()

bool wxCodeEditorSettingsPanel::sm_showToolTips = true;

namespace {

// Entries offered in both colour boxes, in this order. The boxes also accept typed text, so a
// stored colour need not be one of these names.
const char* const kColourNames[] = {
    "AQUAMARINE", "BLACK", "BLUE", "BLUE VIOLET", "BROWN", "CADET BLUE", "CORAL", "CORNFLOWER BLUE", "CYAN",
    "DARK GREY", "DARK GREEN", "DARK OLIVE GREEN", "DARK ORCHID", "DARK SLATE BLUE", "DARK SLATE GREY",
    "DARK TURQUOISE", "DIM GREY", "FIREBRICK", "FOREST GREEN", "GOLD", "GOLDENROD", "GREY", "GREEN",
    "GREEN YELLOW", "INDIAN RED", "KHAKI", "LIGHT BLUE", "LIGHT GREY", "LIGHT STEEL BLUE", "LIME GREEN",
    "LIGHT MAGENTA", "MAGENTA", "MAROON", "MEDIUM AQUAMARINE", "MEDIUM GREY", "MEDIUM BLUE",
    "MEDIUM FOREST GREEN", "MEDIUM GOLDENROD", "MEDIUM ORCHID", "MEDIUM SEA GREEN", "MEDIUM SLATE BLUE",
    "MEDIUM SPRING GREEN", "MEDIUM TURQUOISE", "MEDIUM VIOLET RED", "MIDNIGHT BLUE", "NAVY", "ORANGE",
    "ORANGE RED", "ORCHID", "PALE GREEN", "PINK", "PLUM", "PURPLE", "RED", "SALMON", "SEA GREEN", "SIENNA",
    "SKY BLUE", "SLATE BLUE", "SPRING GREEN", "STEEL BLUE", "TAN", "THISTLE", "TURQUOISE", "VIOLET",
    "VIOLET RED", "WHEAT", "WHITE", "YELLOW", "YELLOW GREEN", "MEDIUM GOLDENROD", "MEDIUM FOREST GREEN",
    "LIGHT MAGENTA", "MEDIUM GREY"};

// A bold heading followed by a line across the rest of the row.
wxSizer* MakeHeading(wxWindow* parent, const wxString& text)
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto* label = new wxStaticText(parent, wxID_STATIC, text);
    wxFont bold = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    bold.SetWeight(wxFONTWEIGHT_BOLD);
    label->SetFont(bold);
    row->Add(label, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    row->Add(new wxStaticLine(parent, wxID_STATIC), 1, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    return row;
}

} // namespace

// The value -1 in m_currentStyle means that no style is shown; the methods that read or write the
// shown style test for it. It has to be set before Create, since building the controls already
// selects a style and would otherwise commit one that was never loaded.
void wxCodeEditorSettingsPanel::Init()
{
    m_settings = nullptr;
    m_currentStyle = -1;
    m_languageFontFamily = wxFONTFAMILY_TELETYPE;
    m_updating = false;
}

// The settings pointer is kept and used until the panel's last transfer, so the object must
// outlive the panel's use. With null the language and style lists stay empty, the search options
// change the panel's own copy and nothing is stored. The copies are taken before CreateControls,
// which binds controls to them and fills the lists from them.
bool wxCodeEditorSettingsPanel::Create(wxCodeEditorSettings* settings, wxWindow* parent, wxWindowID id,
                                       const wxPoint& pos, const wxSize& size, long style)
{
    m_settings = settings;
    if (settings) {
        m_workingStyles = settings->m_styles;
        m_globalSettings = settings->m_global;
        m_languageSnapshot = settings->m_languages;
    }
    // The preview's font is checked on OK even while no style is shown.
    m_workingFont = wxCodeEditorStyle().GetFont(m_globalSettings);
    m_languageChoice = nullptr;
    m_languageFontCtrl = nullptr;
    // Stops command events from the panel's controls from going up to the window that contains it.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    wxPanel::Create(parent, id, pos, size, style, wxS("panel"));
    CreateControls();
    return true;
}

void wxCodeEditorSettingsPanel::SetHelp(wxWindow* control, const wxString& help)
{
    control->SetHelpText(help);
    if (ShowToolTips())
        control->SetToolTip(help);
}

// Builds the controls first and fills them last: the validators and m_languageControls must be in
// place before FillLanguageChoice binds a language and FillStyleList shows a style, since both
// move values through them.
void wxCodeEditorSettingsPanel::CreateControls()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    top->Add(MakeHeading(this, _("Code editor language")), 0, wxEXPAND);
    top->Add(new wxStaticText(this, wxID_STATIC, _("&Language:")), 0, wxLEFT | wxRIGHT | wxTOP, 3);
    m_languageChoice = new wxChoice(this, ID_LANGUAGE);
    SetHelp(m_languageChoice, _("Select a language."));
    top->Add(m_languageChoice, 0, wxEXPAND | wxALL, 3);

    auto* notebook = new wxNotebook(this, ID_NOTEBOOK);
    top->Add(notebook, 1, wxEXPAND | wxALL, 3);

    // The language's own options.
    auto* preferences = new wxPanel(notebook, ID_PREFERENCES_PAGE, wxDefaultPosition, wxDefaultSize,
                                    wxTAB_TRAVERSAL | wxNO_BORDER);
    auto* preferencesSizer = new wxBoxSizer(wxVERTICAL);
    preferences->SetSizer(preferencesSizer);
    preferencesSizer->Add(new wxStaticText(preferences, wxID_STATIC, _("&Font (click to change):")), 0,
                          wxLEFT | wxRIGHT | wxTOP, 3);
    m_languageFontCtrl = new wxFontSelectorCtrl(preferences, ID_LANGUAGE_FONT, wxDefaultPosition,
                                                preferences->ConvertDialogToPixels(wxSize(67, 25)));
    SetHelp(m_languageFontCtrl, _("Click to change the language font face and size."));
    preferencesSizer->Add(m_languageFontCtrl, 0, wxEXPAND | wxALL, 3);

    // wxTRANSLATE just marks the strings for extraction and leaves them as they are;
    // wxGetTranslation looks them up in the loop below. The rows must stay in the order of the
    // flags array in BindLanguage, which pairs them by position.
    const struct
    {
        int id;
        const char* label;
        const char* help;
    } checks[] = {
        {ID_SYNTAX_HIGHLIGHTING, wxTRANSLATE("Enable &syntax highlighting"), wxTRANSLATE("Check to enable highlighting.")},
        {ID_AUTO_INDENT, wxTRANSLATE("Enable auto-&indent"), wxTRANSLATE("Check to indent automatically.")},
        {ID_WORD_WRAP, wxTRANSLATE("&Word wrap"), wxTRANSLATE("Check to switch on word wrapping.")},
        {ID_SHOW_LINE_ENDINGS, wxTRANSLATE("Show &line endings"),
         wxTRANSLATE("Check to show line endings using special symbols.")},
        {ID_SHOW_WHITE_SPACE, wxTRANSLATE("Show &white space"),
         wxTRANSLATE("Check to show white space using special symbols.")},
        {ID_SHOW_LINE_NUMBERS, wxTRANSLATE("Show line &numbers"),
         wxTRANSLATE("Check to show line numbers in the margin.")},
        {ID_USE_TABS, wxTRANSLATE("Use &tabs"), wxTRANSLATE("Check to insert real tabs instead of spaces.")},
    };
    auto* checkGrid = new wxFlexGridSizer(2, 0, 0);
    preferencesSizer->Add(checkGrid, 0, wxALL, 3);
    // The position in this list decides which setting a control edits: the font control is 0, the
    // seven check boxes are 1 to 7 and the two spin controls are 8 and 9. A control added here
    // needs a matching change in BindLanguage.
    m_languageControls.clear();
    m_languageControls.push_back(m_languageFontCtrl);
    for (const auto& check : checks) {
        auto* box = new wxCheckBox(preferences, check.id, wxGetTranslation(check.label));
        SetHelp(box, wxGetTranslation(check.help));
        checkGrid->Add(box, 0, wxALL, 3);
        m_languageControls.push_back(box);
    }
    auto* sizeGrid = new wxFlexGridSizer(2, 0, 0);
    preferencesSizer->Add(sizeGrid, 0, wxALL, 3);
    const struct
    {
        int id;
        const char* label;
        const char* help;
    } spins[] = {
        {ID_TAB_SIZE, wxTRANSLATE("&Tab size:"), wxTRANSLATE("Choose the number of spaces inserted when tab is pressed.")},
        {ID_INDENT_SIZE, wxTRANSLATE("&Indent size:"), wxTRANSLATE("Choose the number of spaces for an indent.")},
    };
    for (const auto& spin : spins) {
        auto* cell = new wxBoxSizer(wxHORIZONTAL);
        cell->Add(new wxStaticText(preferences, wxID_STATIC, wxGetTranslation(spin.label)), 0,
                  wxALIGN_CENTER_VERTICAL | wxALL, 3);
        // Limits the tab and indent sizes to 1 to 100, so zero cannot be entered.
        auto* control = new wxSpinCtrl(preferences, spin.id, wxS("1"), wxDefaultPosition, wxDefaultSize,
                                       wxSP_ARROW_KEYS, 1, 100, 1);
        SetHelp(control, wxGetTranslation(spin.help));
        cell->Add(control, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
        sizeGrid->Add(cell, 0, wxALL, 3);
        m_languageControls.push_back(control);
    }
    notebook->AddPage(preferences, _("Preferences"));

    // The named styles.
    auto* styles = new wxPanel(notebook, ID_STYLES_PAGE, wxDefaultPosition, wxDefaultSize,
                               wxTAB_TRAVERSAL | wxNO_BORDER);
    auto* stylesSizer = new wxBoxSizer(wxVERTICAL);
    styles->SetSizer(stylesSizer);
    // Smaller, GTK gives the list's scroll bars less room than they need and complains.
    m_styleList = new wxListBox(styles, ID_STYLE_LIST, wxDefaultPosition,
                                styles->ConvertDialogToPixels(wxSize(120, 50)), 0, nullptr,
                                wxLB_SINGLE);
    SetHelp(m_styleList, _("Select a style to preview or edit."));
    stylesSizer->Add(m_styleList, 1, wxEXPAND | wxALL, 3);
    stylesSizer->Add(new wxStaticText(styles, ID_PREVIEW_LABEL, _("&Preview (click to change size, face and style):")),
                     0, wxLEFT | wxRIGHT | wxTOP, 3);
    m_preview = new wxFontSelectorCtrl(styles, ID_PREVIEW, wxDefaultPosition,
                                       styles->ConvertDialogToPixels(wxSize(67, 17)));
    SetHelp(m_preview, _("Click to change the font face and size."));
    stylesSizer->Add(m_preview, 0, wxEXPAND | wxALL, 3);

    auto* colours = new wxGridSizer(1, 2, 0, 0);
    stylesSizer->Add(colours, 0, wxEXPAND);
    const wxSize boxSize(styles->ConvertDialogToPixels(wxSize(87, 0)).x, -1);
    // Builds one label, box and More button column and returns the box, so that foreground and
    // background differ just in their ids and texts.
    auto addColour = [&](int labelId, const wxString& label, int boxId, const wxString& boxHelp, int buttonId) {
        auto* column = new wxBoxSizer(wxVERTICAL);
        column->Add(new wxStaticText(styles, labelId, label), 0, wxLEFT | wxRIGHT | wxTOP, 3);
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        auto* box = new wxComboBox(styles, boxId, wxString(), wxDefaultPosition, boxSize, 0, nullptr, wxCB_DROPDOWN);
        SetHelp(box, boxHelp);
        row->Add(box, 1, wxALIGN_CENTER_VERTICAL | wxALL, 3);
        auto* more = new wxButton(styles, buttonId, _("More..."), wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
        SetHelp(more, _("Click to choose an arbitrary colour."));
        row->Add(more, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
        column->Add(row, 0, wxEXPAND);
        colours->Add(column, 1, wxEXPAND);
        return box;
    };
    m_foreground = addColour(ID_FOREGROUND_LABEL, _("&Foreground colour:"), ID_FOREGROUND,
                             _("Choose or type a text foreground colour."), ID_CHOOSE_FOREGROUND);
    m_background = addColour(ID_BACKGROUND_LABEL, _("&Background colour:"), ID_BACKGROUND,
                             _("Choose or type a background colour."), ID_CHOOSE_BACKGROUND);

    auto* applyRow = new wxBoxSizer(wxHORIZONTAL);
    applyRow->Add(new wxStaticText(styles, wxID_STATIC, _("Apply Default style to all:")), 0,
                  wxALIGN_CENTER_VERTICAL | wxALL, 3);
    auto* applyBackground = new wxButton(styles, ID_APPLY_DEFAULT_BACKGROUND, _("Background"));
    SetHelp(applyBackground, _("Click to use Default's background for all styles."));
    applyRow->Add(applyBackground, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    auto* applyFont = new wxButton(styles, ID_APPLY_DEFAULT_FONT, _("Font"));
    SetHelp(applyFont, _("Click to use Default's font for all styles."));
    applyRow->Add(applyFont, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    stylesSizer->Add(applyRow, 0, wxALIGN_RIGHT);

    auto* restoreRow = new wxBoxSizer(wxHORIZONTAL);
    auto* restore = new wxButton(styles, ID_RESTORE_DEFAULTS, _("Restore &Defaults"));
    SetHelp(restore, _("Click to restore all styles to their defaults."));
    restoreRow->Add(restore, 0, wxALL, 3);
    restoreRow->AddStretchSpacer();
    auto* restoreStyle = new wxButton(styles, ID_RESTORE_STYLE_DEFAULTS, _("Restore &Style Defaults"));
    SetHelp(restoreStyle, _("Click to restore just the selected style to its defaults."));
    restoreRow->Add(restoreStyle, 0, wxALL, 3);
    stylesSizer->Add(restoreRow, 0, wxEXPAND);
    notebook->AddPage(styles, _("Styles"));

    // The search options, shared by every language.
    top->Add(MakeHeading(this, _("Code editor search")), 0, wxEXPAND);
    auto* searchRow = new wxBoxSizer(wxHORIZONTAL);
    top->Add(searchRow, 0, wxALL, 3);
    // The member pointer names the flag each box edits, so the loop can bind all three boxes
    // without a separate case for each.
    const struct
    {
        int id;
        const char* label;
        const char* help;
        bool wxCodeEditorGlobalEditorSettings::*member;
    } searches[] = {
        {ID_MATCH_CASE, wxTRANSLATE("&Match case"), wxTRANSLATE("Check to do case-sensitive searching."),
         &wxCodeEditorGlobalEditorSettings::m_matchCase},
        {ID_MATCH_WHOLE_WORDS, wxTRANSLATE("Match &whole words"), wxTRANSLATE("Check to match only whole words."),
         &wxCodeEditorGlobalEditorSettings::m_matchWholeWords},
        {ID_MATCH_REGEX, wxTRANSLATE("&Regular expressions"),
         wxTRANSLATE("Check to allow regular expressions in the search pattern."),
         &wxCodeEditorGlobalEditorSettings::m_matchRegex},
    };
    for (const auto& search : searches) {
        auto* box = new wxCheckBox(this, search.id, wxGetTranslation(search.label));
        SetHelp(box, wxGetTranslation(search.help));
        // Bound to the panel's copy of the global settings, not to m_settings, so a ticked box
        // does not reach the settings object before TransferDataFromWindow stores the copy.
        box->SetValidator(wxGenericValidator(&(m_globalSettings.*search.member)));
        searchRow->Add(box, 0, wxALL, 3);
    }

    // Ties the preview to m_workingFont, the exchange point between control and style: SelectStyle
    // puts the style's font there before moving it to the window, and CommitCurrentStyle reads it
    // after moving it back.
    m_preview->SetValidator(wxFontSelectorValidator(&m_workingFont, nullptr));
    FillLanguageChoice();
    // Keeps the colour handlers quiet should filling the boxes raise events.
    m_updating = true;
    AddColourNames(m_foreground);
    AddColourNames(m_background);
    m_updating = false;
    if (!m_workingStyles.empty() || m_settings)
        FillStyleList();
}

wxArrayString wxCodeEditorSettingsPanel::ColourNames()
{
    wxArrayString names;
    for (const char* name : kColourNames)
        names.Add(name);
    return names;
}

void wxCodeEditorSettingsPanel::AddColourNames(wxComboBox* box)
{
    box->Freeze();
    box->Append(ColourNames());
    box->Thaw();
}

// Runs once the language controls exist, because binding the first language gives them their
// validators and values. Setting the selection from code sends no event, so BindLanguage is called
// directly.
void wxCodeEditorSettingsPanel::FillLanguageChoice()
{
    m_updating = true;
    if (m_settings)
        for (const wxCodeEditorLanguage& language : m_settings->m_languages)
            m_languageChoice->Append(language.m_name);
    if (m_languageChoice->GetCount() > 0) {
        m_languageChoice->SetSelection(0);
        BindLanguage(m_languageChoice->GetString(0));
    }
    m_updating = false;
}

// Points the language controls at the named language. The validators hold addresses of members
// inside m_settings->m_languages, so that list must not be rebuilt or resized while they are in
// use. Values go into the language itself when a control is rebound or the panel transfers its
// data, which is why changes are later found by comparing with m_languageSnapshot. A name that is
// not found leaves the controls bound as they were.
void wxCodeEditorSettingsPanel::BindLanguage(const wxString& name)
{
    if (!m_settings)
        return;
    const bool wasUpdating = m_updating;
    m_updating = true;
    wxCodeEditorLanguage* language = nullptr;
    for (wxCodeEditorLanguage& candidate : m_settings->m_languages)
        if (candidate.m_name == name) {
            language = &candidate;
            break;
        }
    // The family is bound to this member of the panel and not to the language, so it is put back
    // to the fixed-pitch family at each binding.
    m_languageFontFamily = wxFONTFAMILY_TELETYPE;
    if (language) {
        // Both arrays follow the order in which CreateControls filled m_languageControls. Control
        // 3, the word wrap box, takes flags[2], m_wordWrap; control 9, the indent size, takes
        // sizes[1], m_indentSize.
        bool* flags[] = {&language->m_syntaxHighlighting, &language->m_autoIndent, &language->m_wordWrap,
                         &language->m_showLineEndings, &language->m_showWhiteSpace, &language->m_showLineNumbers,
                         &language->m_useTabs};
        int* sizes[] = {&language->m_tabSize, &language->m_indentSize};
        for (size_t i = 0; i < m_languageControls.size(); ++i) {
            wxWindow* control = m_languageControls[i];
            // What the control holds belongs to the language bound before.
            if (wxValidator* old = control->GetValidator())
                old->TransferFromWindow();
            if (i == 0)
                control->SetValidator(wxFontSelectorValidator(&language->m_fontSize, &m_languageFontFamily, nullptr,
                                                              nullptr, nullptr, &language->m_fontName));
            else if (i <= 7)
                control->SetValidator(wxGenericValidator(flags[i - 1]));
            else
                control->SetValidator(wxGenericValidator(sizes[i - 8]));
            // SetValidator stores a clone of the validator it is given, so the transfer goes
            // through the control's own one. It shows the new language's value at once.
            control->GetValidator()->TransferToWindow();
        }
    }
    m_updating = wasUpdating;
}

// Compares names exactly, case included, and gives the first match or -1.
int wxCodeEditorSettingsPanel::FindWorkingStyle(const wxString& name) const
{
    for (size_t i = 0; i < m_workingStyles.size(); ++i)
        if (m_workingStyles[i].m_name == name)
            return static_cast<int>(i);
    return -1;
}

// Writes what the controls show into the working copy of the current style; without a current
// style it does nothing. The transfer moves the other bound controls too, so search and language
// values are also taken here.
void wxCodeEditorSettingsPanel::CommitCurrentStyle()
{
    if (m_currentStyle < 0)
        return;
    // Named with its class on purpose: the panel's own TransferDataFromWindow calls this method,
    // so an unqualified call would recurse without end. It must come before SetFromFont, as it is
    // what brings the preview's font into m_workingFont.
    wxPanel::TransferDataFromWindow();
    ReadBackgroundColour();
    ReadForegroundColour();
    // Uses the same choice of global settings as SelectStyle, so the font is turned back into a
    // style on the basis it was made from.
    m_workingStyles[static_cast<size_t>(m_currentStyle)].SetFromFont(m_workingFont, m_settings ? m_settings->m_global
                                                                                           : m_globalSettings);
}

// Shows the style at the index after saving the one shown before. Callers that have changed the
// working styles themselves set m_currentStyle to -1 first, so that the old contents of the
// controls are not committed over their changes.
void wxCodeEditorSettingsPanel::SelectStyle(int index)
{
    if (m_currentStyle >= 0)
        CommitCurrentStyle();
    // An index outside the list means no style: with 12 styles, 11 is accepted, while 12 and -1
    // both give -1.
    m_currentStyle = index >= 0 && static_cast<size_t>(index) < m_workingStyles.size() ? index : -1;
    if (m_currentStyle < 0)
        return;
    m_workingFont = m_workingStyles[static_cast<size_t>(m_currentStyle)].GetFont(m_settings ? m_settings->m_global
                                                                                          : m_globalSettings);
    ShowBackgroundColour();
    ShowForegroundColour();
    // The earlier value is put back rather than false, because FillStyleList calls this with the
    // flag already set and still needs it afterwards.
    const bool wasUpdating = m_updating;
    m_updating = true;
    wxPanel::TransferDataToWindow();
    m_updating = wasUpdating;
    UpdatePreview(true);
}

// An unknown name leaves the current style shown and uncommitted.
void wxCodeEditorSettingsPanel::SelectStyleByName(const wxString& name)
{
    const int index = FindWorkingStyle(name);
    if (index >= 0)
        SelectStyle(index);
}

namespace {

// Text without a list entry, such as a typed colour value, stays in the box as it is. The search
// ignores case, so "navy" selects the entry NAVY. ChangeValue sends no text event; the callers set
// m_updating to cover the selection as well.
void ShowColour(wxComboBox* box, const wxString& text)
{
    box->ChangeValue(text);
    const int entry = box->FindString(text, false);
    if (entry != wxNOT_FOUND)
        box->SetSelection(entry);
}

} // namespace

void wxCodeEditorSettingsPanel::ShowForegroundColour()
{
    if (m_currentStyle < 0)
        return;
    const bool wasUpdating = m_updating;
    m_updating = true;
    ShowColour(m_foreground, m_workingStyles[static_cast<size_t>(m_currentStyle)].m_foregroundColour);
    m_updating = wasUpdating;
}

void wxCodeEditorSettingsPanel::ShowBackgroundColour()
{
    if (m_currentStyle < 0)
        return;
    const bool wasUpdating = m_updating;
    m_updating = true;
    ShowColour(m_background, m_workingStyles[static_cast<size_t>(m_currentStyle)].m_backgroundColour);
    m_updating = wasUpdating;
}

// Stores the text unchecked, so half-typed colour names pass through the working style while the
// user types. The preview copes by falling back to a default colour.
void wxCodeEditorSettingsPanel::ReadForegroundColour()
{
    if (m_currentStyle >= 0)
        m_workingStyles[static_cast<size_t>(m_currentStyle)].m_foregroundColour = m_foreground->GetValue();
}

void wxCodeEditorSettingsPanel::ReadBackgroundColour()
{
    if (m_currentStyle >= 0)
        m_workingStyles[static_cast<size_t>(m_currentStyle)].m_backgroundColour = m_background->GetValue();
}

// Text that does not parse as a colour is previewed on white; with no style shown the result is an
// invalid colour. The stored text is not altered.
wxColour wxCodeEditorSettingsPanel::GetPreviewBackground() const
{
    if (m_currentStyle < 0)
        return wxColour();
    const wxColour colour =
        wxCodeEditorStyle::ParseColour(m_workingStyles[static_cast<size_t>(m_currentStyle)].m_backgroundColour);
    return colour.IsOk() ? colour : wxColour(255, 255, 255);
}

// Works like GetPreviewBackground, but falls back to black.
wxColour wxCodeEditorSettingsPanel::GetPreviewForeground() const
{
    if (m_currentStyle < 0)
        return wxColour();
    const wxColour colour =
        wxCodeEditorStyle::ParseColour(m_workingStyles[static_cast<size_t>(m_currentStyle)].m_foregroundColour);
    return colour.IsOk() ? colour : wxColour(0, 0, 0);
}

// Takes the colours from the working style, not from the boxes, so a changed box must be read into
// the style before this is called. The text colour goes into the control's font data, the
// background to the window itself.
void wxCodeEditorSettingsPanel::UpdatePreview(bool repaint)
{
    if (m_currentStyle < 0)
        return;
    m_preview->SetBackgroundColour(GetPreviewBackground());
    m_preview->GetFontData().SetColour(GetPreviewForeground());
    if (repaint)
        m_preview->Refresh(true);
}

void wxCodeEditorSettingsPanel::OnForegroundColourChanged(wxCommandEvent&)
{
    // Set while the panel itself fills the boxes. Without this test such a change would be read
    // back into the current style as if the user had made it.
    if (m_updating)
        return;
    ReadForegroundColour();
    UpdatePreview(true);
}

void wxCodeEditorSettingsPanel::OnBackgroundColourChanged(wxCommandEvent&)
{
    if (m_updating)
        return;
    ReadBackgroundColour();
    UpdatePreview(true);
}

// Serves both colours. A cancelled dialog leaves style, box and preview untouched.
void wxCodeEditorSettingsPanel::ChooseColour(bool foreground)
{
    if (m_currentStyle < 0)
        return;
    wxCodeEditorStyle& style = m_workingStyles[static_cast<size_t>(m_currentStyle)];
    // A reference into the working styles, so the assignment after the dialog changes the style
    // directly. The list must keep its elements in place while the dialog is open.
    wxString& stored = foreground ? style.m_foregroundColour : style.m_backgroundColour;
    wxColourData data;
    data.SetChooseFull(true);
    // The dialog is given a starting colour just when the stored text parses.
    const wxColour initial = wxCodeEditorStyle::ParseColour(stored);
    if (initial.IsOk())
        data.SetColour(initial);
    wxColourDialog dialog(wxGetTopLevelParent(this), &data);
    dialog.SetTitle(foreground ? _("Please choose a foreground colour") : _("Please choose a background colour"));
    if (dialog.ShowModal() != wxID_OK)
        return;
    stored = wxCodeEditorStyle::ColourToString(dialog.GetColourData().GetColour());
    wxComboBox* box = foreground ? m_foreground : m_background;
    // The box is changed under the guard, so the style is updated by the explicit read below and
    // not through the event handlers.
    const bool wasUpdating = m_updating;
    m_updating = true;
    box->ChangeValue(stored);
    m_updating = wasUpdating;
    if (foreground)
        ReadForegroundColour();
    else
        ReadBackgroundColour();
    UpdatePreview(true);
}

void wxCodeEditorSettingsPanel::OnChooseForegroundColour(wxCommandEvent&)
{
    ChooseColour(true);
}

void wxCodeEditorSettingsPanel::OnChooseBackgroundColour(wxCommandEvent&)
{
    ChooseColour(false);
}

// Lists the styles of the chosen language and shows the first. Callers that replace or leave the
// shown style commit it and set m_currentStyle to -1 beforehand; when the list ends up empty, no
// style is then current.
void wxCodeEditorSettingsPanel::FillStyleList()
{
    const bool wasUpdating = m_updating;
    m_updating = true;
    m_styleList->Clear();
    const int selection = m_languageChoice->GetSelection();
    if (selection != wxNOT_FOUND && m_settings)
        if (const wxCodeEditorLanguage* language = m_settings->FindLanguage(m_languageChoice->GetString(selection)))
            for (const wxCodeEditorStyleInfo& info : language->m_styleInfos) {
                // A style the language names but the working styles lack is left out, since there
                // would be nothing to edit.
                const int index = FindWorkingStyle(info.m_name);
                if (index < 0)
                    continue;
                const wxString& name = m_workingStyles[static_cast<size_t>(index)].m_name;
                // Ignores case, so a name the language lists twice, or in two spellings that
                // differ in case, gets one row.
                if (m_styleList->FindString(name, false) == wxNOT_FOUND)
                    m_styleList->Append(name);
            }
    if (m_styleList->GetCount() > 0) {
        m_styleList->SetSelection(0);
        // Selecting a row from code sends no event, so the style is loaded by this call.
        SelectStyleByName(m_styleList->GetString(0));
    }
    m_updating = wasUpdating;
}

void wxCodeEditorSettingsPanel::OnStyleSelected(wxCommandEvent& event)
{
    if (m_updating)
        return;
    SelectStyleByName(event.GetString());
}

// Rebinding comes first: BindLanguage saves the old language's values through the old validators
// and shows the new ones, so the transfer inside CommitCurrentStyle then writes to the new
// language just what it already holds. The style must be committed before FillStyleList loads
// another into the same controls.
void wxCodeEditorSettingsPanel::OnLanguageSelected(wxCommandEvent& event)
{
    if (m_updating)
        return;
    BindLanguage(event.GetString());
    CommitCurrentStyle();
    m_currentStyle = -1;
    FillStyleList();
}

// Copies the background of the style named "Default" to the other working styles, whichever
// language they belong to. It does nothing when no such style exists or none is shown.
void wxCodeEditorSettingsPanel::OnApplyDefaultBackground(wxCommandEvent&)
{
    const int defaultStyle = FindWorkingStyle(wxS("Default"));
    if (m_currentStyle < 0 || defaultStyle < 0)
        return;
    // Takes unsaved edits first. If Default is the style on show, a background just typed for it
    // is the one that is copied.
    CommitCurrentStyle();
    const int remembered = m_currentStyle;
    // Makes SelectStyle skip its commit. Otherwise, with style 3 shown, SelectStyle(3) would write
    // the old text of the background box over the colour just copied into style 3.
    m_currentStyle = -1;
    const wxString background = m_workingStyles[static_cast<size_t>(defaultStyle)].m_backgroundColour;
    for (size_t i = 0; i < m_workingStyles.size(); ++i)
        if (static_cast<int>(i) != defaultStyle)
            m_workingStyles[i].m_backgroundColour = background;
    SelectStyle(remembered);
}

// Copies face name and size alone; the other attributes and the colours of each style stay its
// own. The steps around the copy follow OnApplyDefaultBackground.
void wxCodeEditorSettingsPanel::OnApplyDefaultFont(wxCommandEvent&)
{
    const int defaultStyle = FindWorkingStyle(wxS("Default"));
    if (m_currentStyle < 0 || defaultStyle < 0)
        return;
    CommitCurrentStyle();
    const int remembered = m_currentStyle;
    m_currentStyle = -1;
    const wxCodeEditorStyle source = m_workingStyles[static_cast<size_t>(defaultStyle)];
    for (size_t i = 0; i < m_workingStyles.size(); ++i)
        if (static_cast<int>(i) != defaultStyle) {
            m_workingStyles[i].m_faceName = source.m_faceName;
            m_workingStyles[i].m_fontSize = source.m_fontSize;
        }
    SelectStyle(remembered);
}

// Finds the built-in style of the same name in a fresh settings object and puts it in place of the
// working one. A style without a built-in counterpart is left as it is.
void wxCodeEditorSettingsPanel::OnRestoreStyleDefaults(wxCommandEvent&)
{
    if (m_currentStyle < 0)
        return;
    wxCodeEditorSettings defaults;
    defaults.AddDefaultStyles();
    const wxCodeEditorStyle* found = defaults.FindStyle(m_workingStyles[static_cast<size_t>(m_currentStyle)].m_name);
    if (!found)
        return;
    // Although the shown style is about to be replaced, the commit is needed: it also takes the
    // search and language controls, which the reload in SelectStyle would otherwise set back to
    // their last stored values.
    CommitCurrentStyle();
    const int remembered = m_currentStyle;
    m_currentStyle = -1;
    // Copies the style while the local defaults object, which found points into, still exists.
    m_workingStyles[static_cast<size_t>(remembered)] = *found;
    SelectStyle(remembered);
}

void wxCodeEditorSettingsPanel::OnRestoreDefaults(wxCommandEvent&)
{
    if (wxMessageBoxEx(_("Restore all styles to default settings?"), _("Restore default styles"),
                     wxYES_NO | wxICON_QUESTION, wxGetTopLevelParent(this)) != wxYES)
        return;
    // Saves the search and language values before FillStyleList reloads the controls. The index is
    // then dropped because it belongs to the list being replaced.
    CommitCurrentStyle();
    m_currentStyle = -1;
    wxCodeEditorSettings defaults;
    defaults.AddDefaultStyles();
    // Replaces the styles of every language, not just the rows listed. The settings object keeps
    // its old styles until TransferDataFromWindow runs.
    m_workingStyles = defaults.m_styles;
    FillStyleList();
}

bool wxCodeEditorSettingsPanel::TransferDataFromWindow()
{
    // Committing the style shown takes the controls' values, the style's among them.
    if (m_currentStyle < 0)
        wxPanel::TransferDataFromWindow();
    // Has to come before the comparisons below, or the last edits to the shown style would be
    // missed.
    CommitCurrentStyle();
    m_currentStyle = -1;
    if (!m_settings)
        return true;
    // Changed search options are stored here but do not by themselves cause the editors to be
    // updated; that depends on the two tests below.
    if (!(m_globalSettings == m_settings->m_global))
        m_settings->m_global = m_globalSettings;
    // Must be worked out before the styles are stored, after which the two lists would be equal.
    // Languages are compared with the snapshot instead, because their controls have already
    // written into m_settings.
    const bool stylesDiffer = m_workingStyles != m_settings->m_styles;
    const bool languagesDiffer = !(m_settings->m_languages == m_languageSnapshot);
    if (stylesDiffer)
        m_settings->m_styles = m_workingStyles;
    if (stylesDiffer || languagesDiffer)
        wxCodeEditorCtrl::ApplySettingsToAll(*m_settings);
    // A later OK applies again only what changed after this one.
    m_languageSnapshot = m_settings->m_languages;
    return true;
}
