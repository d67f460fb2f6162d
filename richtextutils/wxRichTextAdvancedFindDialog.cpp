/*
 * Builds and runs a find-and-replace dialog over rich text: two text fields, an expandable options
 * section, a pane that shows a special object such as a footnote, and a pane of saved presets. The
 * control values and m_criteria are two copies of the same search: UpdateCriteriaFromControls
 * pulls the controls into the criteria before DoFind, DoReplace or DoReplaceAll, and
 * UpdateControlsFromCriteria pushes them back after a preset is applied. CreateControls makes
 * everything once, and later calls only show, hide and resize. Between BeginBusy and EndBusy
 * m_busy disables much of the dialog and turns Close into Stop.
 */
#include "richtextutils/wxRichTextAdvancedFindDialog.h"

#include "richtextutils/wxRichTextAdvancedFindPresetLibrary.h"
#include "richtextutils/wxRichTextAdvancedFindPresetLists.h"
#include "richtextutils/wxRichTextAdvancedFindPresetManagerDialog.h"
#include "richtextutils/wxRichTextAdvancedFindPresetManagerPanel.h"
#include "richtextutils/wxRichTextBufferObjectInfo.h"
#include "richtextutils/wxRichTextCtrlEx.h"
#include "richtextutils/wxRichTextEditorContainerWindow.h"
#include "ui/wxUICustomization.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/display.h>
#include <wx/evtloop.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/richtext/richtextstyles.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <memory>

namespace {

using Preset = wxRichTextAdvancedFindPreset;

// Every find criterion but the typed text itself.
const wxUint32 kFindCriteriaBeyondText = 0x1C36ACD4;

// The label and a line to its right, heading a group of the options section.
wxSizer* Heading(wxWindow* parent, const wxString& label)
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(parent, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    row->Add(new wxStaticLine(parent, wxID_STATIC), 1, wxALIGN_CENTER_VERTICAL);
    return row;
}

// The drop-down list follows the history: an entry differing only in case goes, and the text
// comes to the top unless the list has it already.
void FollowHistory(wxComboBox* field, const wxString& text)
{
    if (!field)
        return;
    const wxString lower = text.Lower();
    // With "Cat" and "dog" in the list and "cat" as the text, this loop removes "Cat" and the code
    // below puts "cat" on top. With "dog" as the text neither loop changes anything, so "dog"
    // keeps its place.
    for (unsigned int i = 0; i < field->GetCount(); ++i) {
        const wxString entry = field->GetString(i);
        if (entry != text && entry.Lower() == lower) {
            field->Delete(i);
            break;
        }
    }
    for (unsigned int i = 0; i < field->GetCount(); ++i) {
        if (field->GetString(i).Lower() == lower)
            return;
    }
    // Changing the list must not disturb what the user sees in the field, so the shown text is put
    // back afterwards. ChangeValue does this without sending a text event.
    const wxString shown = field->GetValue();
    field->Insert(text, 0);
    field->ChangeValue(shown);
}

void FillFromHistory(wxComboBox* field, const wxArrayString& history)
{
    // Clear empties the text field along with the list, hence the value is saved before it and
    // restored after it. Freezing hides the moment in between.
    field->Freeze();
    const wxString shown = field->GetValue();
    field->Clear();
    if (!history.empty())
        field->Append(history);
    field->ChangeValue(shown);
    field->Thaw();
}

} // namespace

// Shared by all dialogs of the program. A width of -1 means that no size has been remembered yet;
// ShowObjectEditor stores one when it hides the object pane.
wxSize wxRichTextAdvancedFindDialog::sm_rememberedSize(-1, -1);
int wxRichTextAdvancedFindDialog::sm_helpId = -1;
wxUICustomization* wxRichTextAdvancedFindDialog::sm_uiCustomization = nullptr;

namespace {

// The static is local to the function, so it is built on first use and does not depend on the
// order in which global objects are initialised. It owns the customizations until they are
// replaced or the program ends.
std::unique_ptr<wxRichTextAdvancedFindDialogCustomizations>& CustomizationsSlot()
{
    static std::unique_ptr<wxRichTextAdvancedFindDialogCustomizations> slot;
    return slot;
}

} // namespace

// The default shows no picker and leaves both strings alone; false tells the caller that nothing
// was picked.
bool wxRichTextAdvancedFindDialogCustomizations::ShowSymbolPicker(wxWindow*, wxString&, wxString&, const wxString&)
{
    return false;
}

// Takes ownership, so the object must come from new. Passing nullptr removes the current one. The
// comparison matters: resetting the slot with the pointer it already holds would delete the object
// and keep a dangling pointer.
void wxRichTextAdvancedFindDialog::SetCustomizations(wxRichTextAdvancedFindDialogCustomizations* customizations)
{
    if (CustomizationsSlot().get() != customizations)
        CustomizationsSlot().reset(customizations);
}

wxRichTextAdvancedFindDialogCustomizations* wxRichTextAdvancedFindDialog::GetCustomizations()
{
    return CustomizationsSlot().get();
}

wxIMPLEMENT_DYNAMIC_CLASS(wxRichTextAdvancedFindDialog, wxDialog);

// The window and the dialog are set together, so that the helper never works with one of them
// alone. With nullptr the getters below return nullptr instead of reaching into a dialog that is
// going away.
void wxRichTextAdvancedFindDialogHelper::SetDialog(wxRichTextAdvancedFindDialog* dialog)
{
    m_dialog = dialog;
    SetWindow(dialog);
}

// Hands out the address of the dialog's criteria and not a copy, so whatever is changed through it
// takes effect in the next search.
wxRichTextAdvancedFindPreset* wxRichTextAdvancedFindDialogHelper::GetCriteria()
{
    return m_dialog ? &m_dialog->GetCriteria() : nullptr;
}

wxTextEntry* wxRichTextAdvancedFindDialogHelper::GetFindTextCtrl()
{
    return m_dialog ? m_dialog->GetFindTextCtrl() : nullptr;
}

wxTextEntry* wxRichTextAdvancedFindDialogHelper::GetReplaceTextCtrl()
{
    return m_dialog ? m_dialog->GetReplaceTextCtrl() : nullptr;
}

wxTextCtrl* wxRichTextAdvancedFindDialogHelper::GetFindDescriptionCtrl()
{
    return m_dialog ? m_dialog->GetFindDescriptionCtrl() : nullptr;
}

wxTextCtrl* wxRichTextAdvancedFindDialogHelper::GetReplaceDescriptionCtrl()
{
    return m_dialog ? m_dialog->GetReplaceDescriptionCtrl() : nullptr;
}

// Creation is run from the constructor, where C++ does not yet call overrides of a derived class.
// A class that overrides a step of Create has to be default-constructed first and then have Create
// called on it.
wxRichTextAdvancedFindDialog::wxRichTextAdvancedFindDialog(wxWindow* parent, wxWindowID id, const wxString& title,
                                                           const wxPoint& pos, const wxSize& size, long style)
{
    Init();
    Create(parent, id, title, pos, size, style);
}

wxRichTextAdvancedFindDialog::~wxRichTextAdvancedFindDialog()
{
    // The helper is detached first, so that nothing it is asked during destruction leads back to
    // this dialog.
    m_helper.SetDialog(nullptr);
    // The list is drawn until the children go, after this body: it must not reach the source then.
    if (m_presetList)
        m_presetList->SetSource(nullptr);
    // The dialog owns the source. It may go only now, after the list has let go of it.
    delete m_source;
}

void wxRichTextAdvancedFindDialog::Init()
{
    // Only the pointer is stored here. The helper asks the dialog for its controls each time it
    // needs them, so this may run before they exist.
    m_helper.SetDialog(this);
}

// Without a customization object tooltips are on.
bool wxRichTextAdvancedFindDialog::ShowToolTips()
{
    return !sm_uiCustomization || sm_uiCustomization->ShowToolTips();
}

bool wxRichTextAdvancedFindDialog::Create(wxWindow* parent, wxWindowID id, const wxString& title,
                                          const wxPoint& pos, const wxSize& size, long style)
{
    // Extra styles such as the context help button have to be set before the window is created,
    // otherwise they have no effect on its frame.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS | wxDIALOG_EX_CONTEXTHELP);
    if (!wxDialog::Create(parent, id, title, pos, size, style, wxS("dialog")))
        return false;
    CreateControls();
    // The smallest window size is the sizer's minimum for the client area plus the frame around
    // it. A minimum of 420x180 with a frame of 16x39 gives 436x219.
    const wxSize fitting = GetSizer()->GetMinSize() + (GetSize() - GetClientSize());
    if (sm_rememberedSize.x == -1) {
        GetSizer()->SetSizeHints(this);
    } else {
        SetMinSize(fitting);
        // Only the width is taken from the remembered size, because the object pane, which made
        // use of the height, is hidden at this point. With a fitting size of 436x219 a remembered
        // width of 600 gives 600x219, and one of 300 gives 436x219.
        SetSize(wxSize(std::max(sm_rememberedSize.x, fitting.x), fitting.y));
    }
    Centre();
    return true;
}

// The top sizer has two columns, the main one and the presets pane. The hidden parts are created
// here too, so the other methods can toggle them without building anything. The order of creation
// is also the tab order within a parent.
void wxRichTextAdvancedFindDialog::CreateControls()
{
    const auto help = MakeHelpTextSetter(sm_uiCustomization);
    // Dialog units scale with the font: at an average character width of 8 pixels, 3 units are 3 *
    // 8 / 4 = 6 pixels.
    const int border = ConvertDialogToPixels(wxSize(3, 0)).x;
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    SetSizer(top);
    m_mainColumn = new wxBoxSizer(wxVERTICAL);
    top->Add(m_mainColumn, 1, wxEXPAND | wxALL, border);

    auto* texts = new wxFlexGridSizer(2, border, border);
    texts->AddGrowableCol(1);
    texts->Add(new wxStaticText(this, wxID_STATIC, _("Fi&nd:")), 0, wxALIGN_CENTER_VERTICAL);
    auto* findRow = new wxBoxSizer(wxHORIZONTAL);
    m_findText = new wxComboBox(this, ID_FIND_TEXT, wxEmptyString, wxDefaultPosition,
                                wxSize(ConvertDialogToPixels(wxSize(200, 0)).x, -1), 0, nullptr, wxCB_DROPDOWN);
    help(m_findText, _("The text to find."));
    findRow->Add(m_findText, 1, wxALIGN_CENTER_VERTICAL);
    m_optionsButton = new wxButton(this, ID_OPTIONS, wxS("..."), wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    findRow->Add(m_optionsButton, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, border);
    // The flag may have been set before the controls existed, since ShowOptionsButton records it
    // either way.
    m_optionsButton->Show(m_optionsButtonShown);
    texts->Add(findRow, 1, wxEXPAND);
    texts->Add(new wxStaticText(this, wxID_STATIC, _("Replace &with:")), 0, wxALIGN_CENTER_VERTICAL);
    m_replaceText = new wxComboBox(this, ID_REPLACE_TEXT, wxEmptyString, wxDefaultPosition,
                                   wxSize(ConvertDialogToPixels(wxSize(187, 0)).x, -1), 0, nullptr, wxCB_DROPDOWN);
    help(m_replaceText, _("The replacement text."));
    texts->Add(m_replaceText, 1, wxEXPAND);
    m_mainColumn->Add(texts, 0, wxEXPAND | wxALL, border);

    // Both lines keep their room, so that a message never changes the dialog's size.
    m_statusLine = new wxStaticText(this, wxID_STATIC, wxS(" "));
    m_mainColumn->Add(m_statusLine, 0, wxEXPAND | wxLEFT | wxRIGHT, border);
    m_secondStatusLine = new wxStaticText(this, wxID_STATIC, wxS(" "));
    m_mainColumn->Add(m_secondStatusLine, 0, wxEXPAND | wxLEFT | wxRIGHT, border);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    m_moreButton = new wxButton(this, ID_MORE, _("More >>"));
    help(m_moreButton, _("Shows options and further search criteria."));
    buttons->Add(m_moreButton, 0, wxALL, border);
    auto* find = new wxButton(this, wxID_FIND, _("&Find"));
    help(find, _("Finds the next match."));
    // As the default button it also answers the Enter key.
    find->SetDefault();
    buttons->Add(find, 0, wxALL, border);
    auto* replace = new wxButton(this, wxID_REPLACE, _("Rep&lace"));
    help(replace, _("Replaces the text and/or formatting."));
    buttons->Add(replace, 0, wxALL, border);
    auto* replaceAll = new wxButton(this, wxID_REPLACE_ALL, _("Replace &All"));
    help(replaceAll, _("Replaces all text and/or formatting until the end of the document."));
    buttons->Add(replaceAll, 0, wxALL, border);
    // The id makes the Escape key act like this button. During a run the button is relabelled and
    // asks for a stop instead, see BeginBusy and OnCloseButton.
    m_closeButton = new wxButton(this, wxID_CANCEL, _("Close"));
    help(m_closeButton, _("Closes the dialog."));
    buttons->Add(m_closeButton, 0, wxALL, border);
    auto* helpButton = new wxButton(this, wxID_HELP, wxS("?"), wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    help(helpButton, _("Shows help on this dialog."));
    buttons->Add(helpButton, 0, wxALL, border);
    // This is decided once, so the customization and the help id have to be set before the dialog
    // is created for the button to appear.
    helpButton->Show(sm_uiCustomization && sm_helpId != -1);
    m_mainColumn->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL);

    // Called at this point so that what it adds to the column comes between the buttons and the
    // options section.
    CreateExtraControls(m_mainColumn);

    auto* options = new wxPanel(this, wxID_ANY);
    m_optionsSection = options;
    auto* optionsSizer = new wxBoxSizer(wxVERTICAL);
    options->SetSizer(optionsSizer);
    optionsSizer->Add(Heading(options, _("Options")), 0, wxEXPAND | wxALL, border);
    auto* switches = new wxBoxSizer(wxHORIZONTAL);
    switches->Add(new wxStaticText(options, wxID_STATIC, _("Match:")), 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
    m_matchCase = new wxCheckBox(options, ID_MATCH_CASE, _("&Case"));
    help(m_matchCase, _("Check to match case."));
    m_wholeWords = new wxCheckBox(options, ID_WHOLE_WORDS, _("&Whole words only"));
    help(m_wholeWords, _("Check to match whole words only."));
    m_accents = new wxCheckBox(options, ID_ACCENTS, _("&Accents"));
    help(m_accents, _("Clear to ignore accents when searching."));
    m_regEx = new wxCheckBox(options, ID_REGULAR_EXPRESSIONS, _("&Regular expressions"));
    help(m_regEx, _("Match using regular expressions."));
    for (wxCheckBox* box : {m_matchCase, m_wholeWords, m_accents, m_regEx})
        switches->Add(box, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
    optionsSizer->Add(switches, 0, wxEXPAND);
    optionsSizer->Add(Heading(options, _("Additional criteria")), 0, wxEXPAND | wxALL, border);
    auto* criteria = new wxFlexGridSizer(2, border, border);
    criteria->AddGrowableCol(1);
    // Adds one row, a label followed by a read-only description with its add and clear buttons,
    // and returns the description so that it can be kept as a member. It captures local variables
    // by reference and must not outlive this function.
    const auto criteriaRow = [&](const wxString& label, int descriptionId, const wxString& descriptionHelp,
                                 int addId, const wxString& addLabel, const wxString& addHelp, int clearId,
                                 const wxString& clearLabel, const wxString& clearHelp) {
        criteria->Add(new wxStaticText(options, wxID_STATIC, label), 0, wxALIGN_CENTER_VERTICAL);
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        auto* description = new wxTextCtrl(options, descriptionId, wxEmptyString, wxDefaultPosition,
                                           wxDefaultSize, wxTE_READONLY);
        help(description, descriptionHelp);
        row->Add(description, 1, wxALIGN_CENTER_VERTICAL);
        auto* add = new wxButton(options, addId, addLabel, wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
        help(add, addHelp);
        row->Add(add, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, border);
        auto* clear = new wxButton(options, clearId, clearLabel, wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
        help(clear, clearHelp);
        row->Add(clear, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, border);
        criteria->Add(row, 1, wxEXPAND);
        return description;
    };
    m_findDescription = criteriaRow(_("Fin&d:"), ID_FIND_DESCRIPTION,
                                    _("Shows any additional search criteria that you have set."),
                                    ID_ADD_FIND_CRITERIA, _("&Add"), _("Adds additional search criteria."),
                                    ID_CLEAR_FIND_CRITERIA, _("C&lear"), _("Clears additional search criteria."));
    m_replaceDescription = criteriaRow(_("Replace wi&th:"), ID_REPLACE_DESCRIPTION,
                                       _("Shows any additional replacement options that you have set."),
                                       ID_ADD_REPLACE_CRITERIA, _("A&dd"), _("Adds additional replacement options."),
                                       ID_CLEAR_REPLACE_CRITERIA, _("Cl&ear"),
                                       _("Clears additional replacement options."));
    optionsSizer->Add(criteria, 0, wxEXPAND | wxALL, border);
    // The section starts hidden whatever m_expanded says; TransferDataToWindow applies the flag
    // through Expand.
    options->Hide();
    m_mainColumn->Add(options, 0, wxEXPAND);

    auto* pane = new wxPanel(this, wxID_ANY);
    m_objectPane = pane;
    auto* paneSizer = new wxBoxSizer(wxVERTICAL);
    pane->SetSizer(paneSizer);
    m_objectLabel = new wxStaticText(pane, wxID_STATIC, _("Footnote"));
    paneSizer->Add(m_objectLabel, 0, wxEXPAND | wxALL, 5);
    m_objectEditor = CreateObjectEditor();
    // The editor may come with another parent, as CreateObjectEditor makes it a child of the
    // dialog. It has to be moved into the pane, or it would not be hidden and laid out with it. If
    // there is no editor, the pane holds just its label.
    if (m_objectEditor) {
        if (m_objectEditor->GetParent() != pane)
            m_objectEditor->Reparent(pane);
        paneSizer->Add(m_objectEditor, 1, wxEXPAND | wxALL, 5);
    }
    pane->Hide();
    // The pane has a proportion of 1, while the parts added above it in this function have 0, so
    // extra height goes to the object editor.
    m_mainColumn->Add(pane, 1, wxEXPAND);

    auto* presets = new wxPanel(this, wxID_ANY);
    m_presetsPane = presets;
    auto* presetsSizer = new wxBoxSizer(wxVERTICAL);
    presets->SetSizer(presetsSizer);
    m_libraryChoice = new wxRichTextAdvancedFindPresetLibraryChoice(presets, ID_LIBRARY_CHOICE);
    presetsSizer->Add(m_libraryChoice, 0, wxEXPAND | wxBOTTOM, border);
    m_presetList = new wxRichTextAdvancedFindPresetListBox(presets, ID_PRESET_LIST, wxDefaultPosition,
                                                           wxSize(ConvertDialogToPixels(wxSize(120, 0)).x, 110),
                                                           wxBORDER_SUNKEN);
    // A source set before creation was only stored by SetPresetCollectionSource; this is where it
    // reaches the list.
    m_presetList->SetSource(m_source);
    m_libraryChoice->SetPresetList(m_presetList);
    presetsSizer->Add(m_presetList, 1, wxEXPAND);
    presets->Show(m_presetsShown);
    top->Add(presets, 0, wxEXPAND | wxALL, border);

    // The temporary unique_ptr lives until the end of the whole expression, so the menu exists as
    // long as PopupMenu runs and is deleted right after it.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { PopupMenu(std::unique_ptr<wxMenu>(MakeOptionsMenu()).get()); },
         ID_OPTIONS);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Expand(!m_expanded); }, ID_MORE);
    Bind(wxEVT_BUTTON,
         [this](wxCommandEvent&) {
             // The button's state is refreshed by update events and can lag behind, so the handler
             // tests the same conditions again before it searches.
             if (m_busy || !CanFind())
                 return;
             // Holding Shift while clicking starts the search from the beginning.
             if (wxGetKeyState(WXK_SHIFT))
                 GoToStart();
             FindNext();
         },
         wxID_FIND);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Replace(); }, wxID_REPLACE);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ReplaceAll(); }, wxID_REPLACE_ALL);
    Bind(wxEVT_BUTTON, &wxRichTextAdvancedFindDialog::OnCloseButton, this, wxID_CANCEL);
    Bind(wxEVT_BUTTON,
         [this](wxCommandEvent&) {
             if (sm_uiCustomization)
                 sm_uiCustomization->ShowHelp(sm_helpId, this);
         },
         wxID_HELP);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { m_helper.ShowFindCriteriaMenu(); }, ID_ADD_FIND_CRITERIA);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { m_helper.ClearFindCriteria(); }, ID_CLEAR_FIND_CRITERIA);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { m_helper.ShowReplaceCriteriaMenu(); }, ID_ADD_REPLACE_CRITERIA);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { m_helper.ClearReplaceCriteria(); }, ID_CLEAR_REPLACE_CRITERIA);
    Bind(wxEVT_CLOSE_WINDOW, &wxRichTextAdvancedFindDialog::OnCloseWindow, this);
    // The flag keeps a choice event that arrives while a library is being switched, or while the
    // controls are being filled from the criteria, from switching the library again.
    m_libraryChoice->Bind(wxEVT_CHOICE, [this](wxCommandEvent& event) {
        if (m_updating)
            return;
        m_updating = true;
        m_libraryChoice->SelectLibrary(event.GetSelection());
        m_updating = false;
    });
    // A single click only loads the preset into the controls; the double click below also searches
    // with it.
    m_presetList->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) {
        if (wxRichTextAdvancedFindPreset* preset = SelectedPreset())
            ApplyPreset(*preset, false);
    });
    m_presetList->Bind(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent&) {
        wxRichTextAdvancedFindPreset* preset = SelectedPreset();
        if (!preset)
            return;
        if (wxGetKeyState(WXK_SHIFT))
            GoToStart();
        ApplyPreset(*preset, true);
    });
    m_presetList->Bind(wxEVT_CONTEXT_MENU, &wxRichTextAdvancedFindDialog::OnPresetContextMenu, this);
    // These two calls bind ranges of ids. A new menu command reaches OnPresetCommand only if its
    // id lies within one of them, so the order of the ids matters.
    Bind(wxEVT_MENU, &wxRichTextAdvancedFindDialog::OnPresetCommand, this, ID_SHOW_PRESETS, ID_FURTHER_OPTIONS);
    Bind(wxEVT_MENU, &wxRichTextAdvancedFindDialog::OnPresetCommand, this, ID_PRESET_DETAILS,
         ID_PRESET_REPLACE_ALL_FROM_START);

    // What may be done when.
    const auto hasFindCriteria = [this] {
        return !m_findText->GetValue().empty() || (m_criteria.GetFlags() & kFindCriteriaBeyondText) != 0;
    };
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) { event.Enable(!m_busy); }, ID_FIND_TEXT);
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) { event.Enable(!m_readOnly && !m_busy); },
         ID_REPLACE_TEXT);
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) { event.Enable(!m_busy); }, ID_MORE);
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) { event.Enable(!m_busy && CanFind()); }, wxID_FIND);
    for (int id : {wxID_REPLACE, wxID_REPLACE_ALL}) {
        // The test is captured by value, because the handler lives on after this function has
        // returned and its local variables are gone.
        Bind(wxEVT_UPDATE_UI,
             [this, hasFindCriteria](wxUpdateUIEvent& event) {
                 event.Enable(!m_busy && !m_readOnly && hasFindCriteria());
             },
             id);
    }
    // Whole words cannot be changed while regular expressions are on. The box keeps its tick
    // meanwhile, and its value is still copied to the criteria.
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) { event.Enable(!m_regEx->GetValue()); }, ID_WHOLE_WORDS);
    for (int id : {ID_ADD_FIND_CRITERIA, ID_CLEAR_FIND_CRITERIA})
        Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) { event.Enable(!m_busy); }, id);
    for (int id : {ID_ADD_REPLACE_CRITERIA, ID_CLEAR_REPLACE_CRITERIA})
        Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) { event.Enable(!m_readOnly && !m_busy); }, id);
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) { event.Enable(HasFurtherOptions()); }, ID_FURTHER_OPTIONS);
    // Applies to the whole range of preset commands: without a selected preset there is nothing
    // for them to act on.
    Bind(wxEVT_UPDATE_UI,
         [this](wxUpdateUIEvent& event) { event.Enable(SelectedPreset() != nullptr); }, ID_PRESET_DETAILS,
         ID_PRESET_REPLACE_ALL_FROM_START);
}

// The text is read live from the field, while the other criteria come from the flags in
// m_criteria. A search for formatting alone, with an empty text field, is therefore allowed.
bool wxRichTextAdvancedFindDialog::CanFind() const
{
    return !m_findText->GetValue().empty() || (m_criteria.GetFlags() & kFindCriteriaBeyondText) != 0;
}

// The search runs only if the criteria taken from the controls are usable; otherwise the result is
// false and DoFind is not called. Replace and ReplaceAll follow the same pattern, but have the
// replacement side prepared as well.
bool wxRichTextAdvancedFindDialog::FindNext()
{
    return UpdateCriteriaFromControls(false) && DoFind(m_criteria);
}

bool wxRichTextAdvancedFindDialog::Replace()
{
    return UpdateCriteriaFromControls(true) && DoReplace(m_criteria);
}

bool wxRichTextAdvancedFindDialog::ReplaceAll()
{
    return UpdateCriteriaFromControls(true) && DoReplaceAll(m_criteria);
}

bool wxRichTextAdvancedFindDialog::UpdateCriteriaFromControls(bool forReplacing)
{
    m_criteria.SetMatchCase(m_matchCase->GetValue());
    m_criteria.SetMatchWholeWord(m_wholeWords->GetValue());
    m_criteria.SetMatchRegEx(m_regEx->GetValue());
    m_criteria.SetMatchAccents(m_accents->GetValue());
    // Both texts are copied before the histories are touched, because updating a drop-down list
    // also rewrites its field.
    const wxString find = m_findText->GetValue();
    const wxString replace = m_replaceText->GetValue();
    // An empty text is kept out of the history but still goes to the criteria below, where it
    // replaces the previous one. The histories are updated before UpdateFlags gives its verdict,
    // so a text that turns out to be unusable is in them too.
    if (!find.empty())
        AddToFindList(find);
    if (!replace.empty())
        AddToReplaceList(replace);
    m_criteria.SetSearchText(find);
    m_criteria.SetReplaceText(replace);
    // Comes last, since it works from the values set above. Its result decides whether the caller
    // goes on.
    return m_criteria.UpdateFlags(forReplacing);
}

// The drop-down list is touched only when the criteria report that their history took the text,
// which keeps the two in step.
void wxRichTextAdvancedFindDialog::AddToFindList(const wxString& text)
{
    if (m_criteria.AddToSearchHistory(text))
        FollowHistory(m_findText, text);
}

void wxRichTextAdvancedFindDialog::AddToReplaceList(const wxString& text)
{
    if (m_criteria.AddToReplaceHistory(text))
        FollowHistory(m_replaceText, text);
}

// The opposite of UpdateCriteriaFromControls. m_updating is set meanwhile, so that handlers can
// tell these changes from the user's.
void wxRichTextAdvancedFindDialog::UpdateControlsFromCriteria()
{
    m_updating = true;
    FillFromHistory(m_findText, m_criteria.GetSearchHistory());
    FillFromHistory(m_replaceText, m_criteria.GetReplaceHistory());
    // FillFromHistory has left the old text in the fields, so the texts of the criteria are set
    // after it.
    m_findText->ChangeValue(m_criteria.GetSearchText());
    m_replaceText->ChangeValue(m_criteria.GetReplaceText());
    m_matchCase->SetValue(m_criteria.GetMatchCase());
    m_wholeWords->SetValue(m_criteria.GetMatchWholeWord());
    m_accents->SetValue(m_criteria.GetMatchAccents());
    m_regEx->SetValue(m_criteria.GetMatchRegEx());
    UpdateCriteriaDescriptions();
    m_updating = false;
}

void wxRichTextAdvancedFindDialog::UpdateCriteriaDescriptions()
{
    m_helper.UpdateCriteriaDescriptions();
}

bool wxRichTextAdvancedFindDialog::TransferDataToWindow()
{
    UpdateControlsFromCriteria();
    // Only when the dialog comes up: a preset chosen in the list leaves the keyboard with the list.
    m_findText->SetFocus();
    // These calls pass the stored states back in, so that what was chosen before the dialog came
    // up takes effect on the finished controls. ShowPresets also fills the preset list if the pane
    // is visible.
    ShowOptionsButton(m_optionsButtonShown);
    Expand(m_expanded);
    ShowPresets(m_presetsShown);
    return true;
}

// Only copies the values. Unlike UpdateCriteriaFromControls it leaves the histories alone and does
// not call UpdateFlags, so it is no preparation for a search.
bool wxRichTextAdvancedFindDialog::TransferDataFromWindow()
{
    m_criteria.SetSearchText(m_findText->GetValue());
    m_criteria.SetReplaceText(m_replaceText->GetValue());
    m_criteria.SetMatchCase(m_matchCase->GetValue());
    m_criteria.SetMatchWholeWord(m_wholeWords->GetValue());
    m_criteria.SetMatchAccents(m_accents->GetValue());
    m_criteria.SetMatchRegEx(m_regEx->GetValue());
    return true;
}

void wxRichTextAdvancedFindDialog::ShowOptionsButton(bool show)
{
    // Recorded before the button is tested, so that a call made before creation is not lost.
    m_optionsButtonShown = show;
    if (m_optionsButton && m_optionsButton->IsShown() != show) {
        m_optionsButton->Show(show);
        Layout();
    }
}

// Changes the field only; the criteria take the text over at the next search or when the dialog is
// closed. The controls must exist by then, as the field is not tested. The same goes for
// SetReplaceText and the two getters.
void wxRichTextAdvancedFindDialog::SetFindText(const wxString& text)
{
    m_findText->SetValue(text);
}

wxString wxRichTextAdvancedFindDialog::GetFindText() const
{
    return m_findText->GetValue();
}

void wxRichTextAdvancedFindDialog::SetReplaceText(const wxString& text)
{
    m_replaceText->SetValue(text);
}

wxString wxRichTextAdvancedFindDialog::GetReplaceText() const
{
    return m_replaceText->GetValue();
}

// Before the controls exist this returns at once and does not record the wish either.
void wxRichTextAdvancedFindDialog::Expand(bool expand)
{
    if (!m_optionsSection)
        return;
    // The width the user has chosen is kept, while the height always follows the content. At 500
    // pixels wide with a fitting size of 430x380 the window becomes 500x380.
    const wxSize current = GetSize();
    Freeze();
    m_optionsSection->Show(expand);
    m_moreButton->SetLabel(expand ? _("Less <<") : _("More >>"));
    Layout();
    // Measured after the section was shown or hidden, because a sizer leaves hidden parts out of
    // its minimum.
    const wxSize fitting = GetSizer()->GetMinSize() + (GetSize() - GetClientSize());
    // The minimum has to change before the size: when collapsing, the old and larger minimum could
    // hold the window at its former height.
    SetMinSize(fitting);
    SetSize(wxSize(std::max(current.x, fitting.x), fitting.y));
    Layout();
    Thaw();
    m_expanded = expand;
}

void wxRichTextAdvancedFindDialog::ShowPresets(bool show)
{
    if (!m_presetsPane)
        return;
    // With the presets visible the main column stays at its minimum width; without them it takes
    // the whole width.
    if (wxSizerItem* item = GetSizer()->GetItem(m_mainColumn))
        item->SetProportion(show ? 0 : 1);
    if (m_presetsPane->IsShown() != show) {
        Freeze();
        m_presetsPane->Show(show);
        // Makes the window fit its content again and sets the new minimum size, so a width chosen
        // by the user is not kept here.
        GetSizer()->SetSizeHints(this);
        Layout();
        Thaw();
    }
    // Has to be set before the refresh, which does nothing while the flag is false.
    m_presetsShown = show;
    if (show)
        RefreshPresetList();
}

// Does nothing while the pane is hidden. Changes to the libraries made in the meantime show up
// when ShowPresets brings it back.
void wxRichTextAdvancedFindDialog::RefreshPresetList()
{
    if (!m_presetsShown || !m_libraryChoice)
        return;
    // The libraries come first, as the list shows the presets of the library chosen there.
    m_libraryChoice->RefreshLibraries();
    m_presetList->RefreshList();
}

wxRichTextAdvancedFindPresetLibrary* wxRichTextAdvancedFindDialog::GetCurrentLibrary() const
{
    return m_presetList ? m_presetList->GetLibrary() : nullptr;
}

// The dialog takes ownership of the source. Setting the same one again must do nothing, since it
// would otherwise be deleted while still in use.
void wxRichTextAdvancedFindDialog::SetPresetCollectionSource(wxRichTextAdvancedFindPresetCollectionSource* source)
{
    if (source == m_source)
        return;
    // The list is switched to the new source before the old one is deleted, so that it never holds
    // a dangling pointer.
    if (m_presetList)
        m_presetList->SetSource(source);
    delete m_source;
    m_source = source;
}

// Returns the entry of the library itself, not a copy, or nullptr if there is no usable selection.
// The upper bound covers a library that has become shorter than the list: with 3 presets, index 3
// gives nullptr.
wxRichTextAdvancedFindPreset* wxRichTextAdvancedFindDialog::SelectedPreset() const
{
    wxRichTextAdvancedFindPresetLibrary* library = GetCurrentLibrary();
    const int selected = m_presetList ? m_presetList->GetSelection() : wxNOT_FOUND;
    if (!library || selected < 0 || selected >= static_cast<int>(library->GetPresets().GetCount()))
        return nullptr;
    return library->GetPresets()[static_cast<size_t>(selected)];
}

bool wxRichTextAdvancedFindDialog::ApplyPreset(const wxRichTextAdvancedFindPreset& preset, bool findNow)
{
    // These two settings belong to the way the user works and not to the preset, so they are
    // carried over the copy.
    const bool prompt = m_criteria.GetPromptNextDocument();
    const bool fromSelection = m_criteria.GetTakeFindTextFromSelection();
    m_criteria.CopyCriteria(preset);
    m_criteria.SetPromptNextDocument(prompt);
    m_criteria.SetTakeFindTextFromSelection(fromSelection);
    UpdateControlsFromCriteria();
    // The outcome of the search is not passed on: the result is true whether or not anything was
    // found.
    if (findNow)
        FindNext();
    return true;
}

bool wxRichTextAdvancedFindDialog::ReplaceAllWithPreset(const wxRichTextAdvancedFindPreset& preset)
{
    // The preset goes into the controls before the question is asked, and it stays there if the
    // user answers no.
    ApplyPreset(preset, false);
    bool prepared = false;
    {
        // Keeps wxWidgets from logging its own message about a bad expression, as the status line
        // reports it below. The inner block ends the silence before anything else runs.
        wxLogNull quiet;
        prepared = UpdateCriteriaFromControls(true);
    }
    if (!prepared) {
        SetStatusLine(_("Sorry, this is not a regular expression that can be used: please correct it."));
        return false;
    }
    wxString extra;
    // The flags are up to date here, because UpdateCriteriaFromControls has just run. An empty
    // replacement deletes every match, which deserves an extra sentence in the question.
    if ((m_criteria.GetFlags() & Preset::ReplaceText) && m_criteria.GetReplaceText().empty())
        extra = wxS(" ") + wxString(_("You will be replacing with an empty string."));
    const wxString appName = wxTheApp ? wxTheApp->GetAppDisplayName() : wxString();
    if (wxMessageBox(wxString::Format(_("Are you sure you want to Replace All with this preset?%s"), extra), appName,
                     wxYES_NO | wxICON_QUESTION, this) != wxYES)
        return false;
    // The result of the run is dropped. True means that the user agreed and the run was made, not
    // that something was replaced.
    ReplaceAll();
    return true;
}

// False means only that there is no source to manage.
bool wxRichTextAdvancedFindDialog::ManagePresets()
{
    if (!m_source)
        return false;
    wxRichTextAdvancedFindPresetManagerDialog manager;
    // The source is set before Create, so that it is there when the manager's controls are made.
    manager.SetSource(m_source);
    manager.Create(this, wxRichTextAdvancedFindPresetManagerDialog::ID_PRESET_MANAGER_DIALOG,
                   _("Find and Replace Presets"), wxDefaultPosition, wxSize(267, 185),
                   wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
    manager.ShowModal();
    // Saves only if the panel reports changes. The list is refreshed in either case.
    if (manager.GetPanel() && manager.GetPanel()->IsModified())
        m_source->SaveAll();
    RefreshPresetList();
    return true;
}

// The caller owns the menu. Its first group depends on m_presetsShown, so it is built anew for
// each popup.
wxMenu* wxRichTextAdvancedFindDialog::MakeOptionsMenu() const
{
    auto* menu = new wxMenu;
    menu->Append(ID_GO_TO_START, _("Go to Start"));
    menu->AppendSeparator();
    menu->Append(ID_SHOW_PRESETS, m_presetsShown ? _("Hide Presets") : _("Show Presets"));
    menu->Append(ID_MANAGE_PRESETS, _("Manage Presets"));
    menu->Append(ID_SAVE_TO_PRESET, _("Save to Preset"));
    if (HasFurtherOptions()) {
        menu->AppendSeparator();
        menu->Append(ID_FURTHER_OPTIONS, _("Further Options..."));
    }
    return menu;
}

wxMenu* wxRichTextAdvancedFindDialog::MakePresetContextMenu() const
{
    if (!m_source)
        return nullptr;
    // A library that cannot be found counts as writable. Only one found in a read-only collection
    // loses the commands to save and edit.
    bool writable = true;
    int collection = -1;
    int library = -1;
    if (m_presetList &&
        m_source->FindLibraryIndexes(m_presetList->GetCollectionName(), m_presetList->GetLibraryName(), collection,
                                     library))
        writable = !m_source->IsReadOnly(collection);
    const bool selected = SelectedPreset() != nullptr;
    auto* menu = new wxMenu;
    menu->Append(ID_PRESET_APPLY, _("Apply"));
    menu->AppendSeparator();
    menu->Append(ID_PRESET_FIND, _("Find"));
    menu->Append(ID_PRESET_FIND_FROM_START, _("Find from Start"));
    if (!m_readOnly) {
        menu->AppendSeparator();
        menu->Append(ID_PRESET_REPLACE_ALL, _("Replace All"));
        menu->Append(ID_PRESET_REPLACE_ALL_FROM_START, _("Replace All from Start"));
    }
    menu->AppendSeparator();
    menu->AppendCheckItem(ID_PRESET_DETAILS, _("Show Details"));
    menu->Check(ID_PRESET_DETAILS, m_presetList && m_presetList->GetShowDetails());
    menu->AppendSeparator();
    menu->Append(ID_MANAGE_PRESETS, _("Manage Presets"));
    if (writable) {
        menu->Append(ID_SAVE_TO_PRESET, _("Save to Preset"));
        menu->AppendSeparator();
        menu->Append(ID_PRESET_EDIT, _("Edit"));
    }
    // Some of these commands may have been left out above, so each one is looked up before it is
    // enabled or disabled.
    for (int id : {ID_PRESET_APPLY, ID_PRESET_FIND, ID_PRESET_FIND_FROM_START, ID_PRESET_EDIT, ID_PRESET_REPLACE_ALL,
                   ID_PRESET_REPLACE_ALL_FROM_START, ID_PRESET_DETAILS}) {
        if (menu->FindItem(id))
            menu->Enable(id, selected);
    }
    return menu;
}

void wxRichTextAdvancedFindDialog::OnPresetContextMenu(wxContextMenuEvent& event)
{
    // A menu opened with the keyboard has no mouse position and arrives as wxDefaultPosition; the
    // selection is then left as it is.
    wxPoint where = event.GetPosition();
    if (m_presetList && m_presetList->GetLibrary() && where != wxDefaultPosition) {
        const wxPoint inList = m_presetList->ScreenToClient(where);
        if (wxRect(m_presetList->GetClientSize()).Contains(inList)) {
            const int item = m_presetList->VirtualHitTest(inList.y);
            // The preset under the pointer is selected before the menu is made, because the menu's
            // commands act on the selection. A click below the last row keeps the old one.
            if (item != wxNOT_FOUND)
                m_presetList->SetSelection(item);
        }
    }
    std::unique_ptr<wxMenu> menu(MakePresetContextMenu());
    if (menu)
        PopupMenu(menu.get());
}

// Serves both the options menu and the context menu of the list. The preset is looked up once at
// the top and may be nullptr, so each case that uses it tests it first.
void wxRichTextAdvancedFindDialog::OnPresetCommand(wxCommandEvent& event)
{
    wxRichTextAdvancedFindPreset* preset = SelectedPreset();
    switch (event.GetId()) {
    case ID_SHOW_PRESETS:
        ShowPresets(!m_presetsShown);
        break;
    case ID_MANAGE_PRESETS:
        ManagePresets();
        break;
    case ID_SAVE_TO_PRESET:
        SaveToPreset();
        break;
    case ID_GO_TO_START:
        GoToStart();
        break;
    case ID_FURTHER_OPTIONS:
        if (HasFurtherOptions())
            ShowFurtherOptions(m_criteria);
        break;
    case ID_PRESET_DETAILS:
        if (m_presetList) {
            m_presetList->SetShowDetails(!m_presetList->GetShowDetails());
            m_presetList->RefreshList();
        }
        break;
    case ID_PRESET_APPLY:
    case ID_PRESET_FIND:
    case ID_PRESET_FIND_FROM_START:
        if (!preset)
            break;
        // Moving to the start must come before the preset is applied, since applying it may search
        // at once.
        if (event.GetId() == ID_PRESET_FIND_FROM_START)
            GoToStart();
        // The three commands share this call: Apply only fills the controls, and the other two
        // search as well.
        ApplyPreset(*preset, event.GetId() != ID_PRESET_APPLY);
        break;
    case ID_PRESET_REPLACE_ALL:
    case ID_PRESET_REPLACE_ALL_FROM_START:
        if (!preset)
            break;
        if (event.GetId() == ID_PRESET_REPLACE_ALL_FROM_START)
            GoToStart();
        ReplaceAllWithPreset(*preset);
        break;
    case ID_PRESET_EDIT:
        if (preset)
            EditPreset();
        break;
    default:
        // The bound ranges may contain ids with no case here; skipping lets other handlers have
        // them.
        event.Skip();
    }
}

void wxRichTextAdvancedFindDialog::OnCloseButton(wxCommandEvent&)
{
    // During a run the button means Stop. It only raises the flag and leaves the dialog open, as
    // the run still uses it.
    if (m_busy) {
        m_stopRequested = true;
        return;
    }
    // Keeps what was typed last in the criteria, even if no search was made with it.
    TransferDataFromWindow();
    Close(true);
}

// Closing during a run is turned into a request to stop, and is refused where the event allows it.
// Otherwise the event is skipped, so that the dialog's normal closing goes ahead.
void wxRichTextAdvancedFindDialog::OnCloseWindow(wxCloseEvent& event)
{
    if (m_busy) {
        m_stopRequested = true;
        if (event.CanVeto())
            event.Veto();
        return;
    }
    event.Skip();
}

// Starts a run and must be matched by EndBusy. False means that a run is already under way; that
// caller must not call EndBusy, or it would end the other run.
bool wxRichTextAdvancedFindDialog::BeginBusy()
{
    if (m_busy)
        return false;
    m_busy = true;
    m_stopRequested = false;
    // Remembered before the controls are disabled below, because a disabled control loses the
    // focus.
    m_focusBeforeBusy = wxWindow::FindFocus();
    m_closeButton->SetLabel(_("Stop"));
    if (wxTheApp)
        if (wxEventLoopBase* loop = wxEventLoopBase::GetActive())
            loop->YieldFor(wxEVT_CATEGORY_UI);
    // The enabling rules normally run in idle time, which a run does not leave. They are applied
    // now, with m_busy already set, and the result is painted at once.
    UpdateWindowUI(wxUPDATE_UI_RECURSE);
    Refresh();
    Update();
    return true;
}

bool wxRichTextAdvancedFindDialog::EndBusy()
{
    if (!m_busy)
        return false;
    // Cleared before the update below, since the enabling rules read it.
    m_busy = false;
    m_closeButton->SetLabel(_("Close"));
    m_stopRequested = false;
    // The controls the run disabled come back before the keyboard goes back where it was: a
    // disabled field cannot take it.
    UpdateWindowUI(wxUPDATE_UI_RECURSE);
    // The focus goes back only if it was in this dialog, so that a run does not pull the keyboard
    // away from another window.
    if (IsShown() && m_focusBeforeBusy && wxGetTopLevelParent(m_focusBeforeBusy) == this)
        m_focusBeforeBusy->SetFocus();
    m_focusBeforeBusy = nullptr;
    return true;
}

// The pane is not known here, so the dialog serves as parent and CreateControls moves the editor
// afterwards.
wxWindow* wxRichTextAdvancedFindDialog::CreateObjectEditor()
{
    auto* container = new wxRichTextEditorContainerWindow(m_editorImageCache, this, wxID_ANY, wxDefaultPosition,
                                                          wxSize(400, 300));
    auto* ctrl = new wxRichTextCtrlEx(container, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(150, 90),
                                      wxRE_MULTILINE | wxBORDER_NONE);
    ctrl->SetDefaultParagraphStyleName(wxS("Normal"));
    // The note's text is shown here to be seen and replaced in, not typed into.
    ctrl->SetEditable(false);
    container->SetRichTextCtrl(ctrl);
    container->LayoutWindows();
    return container;
}

// The cast gives nullptr if there is no editor or if it is of another class, so callers have to
// expect that.
wxRichTextCtrlEx* wxRichTextAdvancedFindDialog::GetObjectEditorCtrl() const
{
    auto* container = wxDynamicCast(m_objectEditor, wxRichTextEditorContainerWindow);
    return container ? container->GetRichTextCtrl() : nullptr;
}

bool wxRichTextAdvancedFindDialog::LoadObjectEditor(wxRichTextObject* object, wxRichTextStyleSheet* sheet)
{
    return LoadSpecialObjectIntoControl(object, GetObjectEditorCtrl(), sheet);
}

// The way back from LoadObjectEditor: the content of box is replaced by a copy of the editor's
// buffer. If there is no editor control, box is left untouched.
bool wxRichTextAdvancedFindDialog::StoreObjectEditor(wxRichTextParagraphLayoutBox& box) const
{
    wxRichTextCtrlEx* editor = GetObjectEditorCtrl();
    if (!editor)
        return false;
    box.Copy(editor->GetBuffer());
    return true;
}

bool wxRichTextAdvancedFindDialog::IsObjectEditorShown() const
{
    return m_objectPane && m_objectPane->IsShown();
}

void wxRichTextAdvancedFindDialog::ShowObjectEditor(bool show)
{
    if (!m_objectPane)
        return;
    if (show) {
        if (m_objectPane->IsShown())
            return;
        // The first time the pane opens from the current size; later it gets back the size it had
        // when it was last hidden.
        const wxSize wanted = sm_rememberedSize.x == -1 ? GetSize() : sm_rememberedSize;
        Freeze();
        m_objectPane->Show();
        ResizeToFit(wanted, false);
        Thaw();
        return;
    }
    if (m_objectPane->IsShown()) {
        // Taken while the pane is still visible, so that its height is included. Hidden at
        // 600x700, the window may shrink to 600x219, and the next showing brings back 600x700.
        sm_rememberedSize = GetSize();
        Freeze();
        m_objectPane->Hide();
        ResizeToFit(sm_rememberedSize, true);
        Thaw();
    }
    // Cleared even if the pane was hidden already, so hiding also serves as a reset.
    m_objectContext = nullptr;
    m_objectKey.clear();
}

void wxRichTextAdvancedFindDialog::ResizeToFit(const wxSize& wanted, bool keepFitHeight)
{
    Layout();
    // With a fitting size of 420x350 and a wanted size of 500x600, the result is 500x350 if
    // keepFitHeight is set and 500x600 if not. Neither dimension falls below the fitting size.
    const wxSize fitting = GetSizer()->GetMinSize() + (GetSize() - GetClientSize());
    wxSize size;
    if (keepFitHeight && wanted.x != -1)
        size = wxSize(std::max(wanted.x, fitting.x), fitting.y);
    else if (wanted == wxDefaultSize)
        size = fitting;
    else
        size = wxSize(std::max(wanted.x, fitting.x), std::max(wanted.y, fitting.y));
    SetMinSize(fitting);
    SetSize(size);
    Layout();
}

void wxRichTextAdvancedFindDialog::SetObjectEditorLabel(const wxString& label)
{
    if (m_objectLabel)
        m_objectLabel->SetLabel(label);
}

void wxRichTextAdvancedFindDialog::SetStatusLine(const wxString& text)
{
    if (!m_statusLine)
        return;
    // An empty text is stored as a single space, which keeps the line at its full height.
    // GetStatusLine turns it back into an empty string.
    const wxString shown = text.empty() ? wxString(wxS(" ")) : text;
    if (m_statusLine->GetLabel() != shown)
        m_statusLine->SetLabel(shown);
    m_statusLine->Refresh();
    // Paints immediately, so that a message set in the middle of a run is seen without waiting for
    // the event loop.
    m_statusLine->Update();
}

wxString wxRichTextAdvancedFindDialog::GetStatusLine() const
{
    const wxString shown = m_statusLine ? m_statusLine->GetLabel() : wxString();
    return shown == wxS(" ") ? wxString() : shown;
}

// Uses the same space for an empty text, but does not force a repaint as the first line does.
void wxRichTextAdvancedFindDialog::SetSecondStatusLine(const wxString& text)
{
    const wxString shown = text.empty() ? wxString(wxS(" ")) : text;
    if (m_secondStatusLine && m_secondStatusLine->GetLabel() != shown)
        m_secondStatusLine->SetLabel(shown);
}
