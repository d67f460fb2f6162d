/*
 * Asks the user about one word at a time and hands the answer back to the caller as an action code
 * plus replacement text. PresentQuery fills the controls through SetQueriedWord, blocks in
 * ShowModal and returns the code that a handler left in m_lastAction. Validators tie m_queriedWord
 * and m_replacement to the label and the edit field, so code that changes either string must call
 * TransferDataToWindow, and code that wants the typed text must read the field first. The derived
 * dialog adds a resizable frame and brings the checked document into view.
 */
#include "app/spelling/qbSpellingCheckDialog.h"

#include "app/qbQuobeApp.h"
#include "app/settings/qbSettings.h"
#include "app/spelling/qbPersonalDictionaryDialog.h"
#include "documents/qbMySpellInterface.h"
#include "documents/qbRichTextScrap.h"
#include "framework/tsProjectManager.h"
#include "mainframe/FrameHost.h"
#include "project/qbProject.h"
#include "richtextutils/wxRichTextCtrlEx.h"

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/sstream.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valgen.h>

namespace {

// The event table catches the menu ids as one range, 14100 to 14105. A new menu command needs an
// id inside those limits, or the range has to be widened with it.
enum
{
    ID_WORD_LABEL = 25001,
    ID_REPLACEMENT = 25002,
    ID_SUGGESTIONS = 25003,
    ID_IGNORE = 25004,
    ID_IGNORE_ALL = 25005,
    ID_REPLACE = 25006,
    ID_ADD_WORD = 25007,
    ID_EDIT_DICTIONARY = 25008,
    ID_CHECK_WORD = 25009,
    ID_OPTIONS = 25010,
    ID_CONTEXT = 25011,
    ID_HELP = 5009,
    ID_EDIT_GLOBAL = 14100,
    ID_EDIT_PROJECT = 14101,
    ID_ADD_GLOBAL = 14103,
    ID_ADD_PROJECT = 14104,
    ID_ADD_CONFIGURE = 14105
};

// Gives null when there is no manager, when it has no current project, or when that project is not
// a qbProject, because wxDynamicCast passes null through and rejects other classes. Callers must
// test the result.
qbProject* CurrentProject()
{
    tsProjectManager* manager = tsProjectManager::Get();
    return manager ? wxDynamicCast(manager->GetCurrentProject(), qbProject) : nullptr;
}

// 0 ask, 1 the project only, 2 the personal list only.
int PersonalDictionaryMode()
{
    // Without an application object or settings the mode falls back to 0, which means asking.
    qbQuobeApp* app = qbGetQuobeApp();
    return app && app->GetSettings() ? app->GetSettings()->m_spellCheckExceptionsMode : 0;
}

void SetHelp(wxWindow* window, const wxString& help)
{
    window->SetHelpText(help);
    window->SetToolTip(help);
}

} // namespace

wxIMPLEMENT_CLASS(qbSpellingCheckDialog, wxDialog);
wxIMPLEMENT_CLASS(qbQuobeSpellingCheckDialog, qbSpellingCheckDialog);

// The Close button arrives as wxID_CANCEL and the title bar's close box as a close event; both end
// in ActionClose.
wxBEGIN_EVENT_TABLE(qbSpellingCheckDialog, wxSpellCheckDialogInterface)
    EVT_BUTTON(ID_IGNORE, qbSpellingCheckDialog::OnIgnore)
    EVT_BUTTON(ID_IGNORE_ALL, qbSpellingCheckDialog::OnIgnoreAll)
    EVT_BUTTON(ID_REPLACE, qbSpellingCheckDialog::OnReplace)
    EVT_BUTTON(wxID_REPLACE_ALL, qbSpellingCheckDialog::OnReplaceAll)
    EVT_BUTTON(ID_ADD_WORD, qbSpellingCheckDialog::OnAddWord)
    EVT_BUTTON(ID_EDIT_DICTIONARY, qbSpellingCheckDialog::OnEditDictionary)
    EVT_BUTTON(ID_CHECK_WORD, qbSpellingCheckDialog::OnCheckWord)
    EVT_BUTTON(ID_OPTIONS, qbSpellingCheckDialog::OnOptions)
    EVT_BUTTON(wxID_CANCEL, qbSpellingCheckDialog::OnClose)
    EVT_CLOSE(qbSpellingCheckDialog::OnCloseWindow)
    EVT_LISTBOX(ID_SUGGESTIONS, qbSpellingCheckDialog::OnSuggestionSelected)
    EVT_LISTBOX_DCLICK(ID_SUGGESTIONS, qbSpellingCheckDialog::OnSuggestionActivated)
    EVT_MENU_RANGE(ID_EDIT_GLOBAL, ID_ADD_CONFIGURE, qbSpellingCheckDialog::OnPopupMenu)
wxEND_EVENT_TABLE()

qbSpellingCheckDialog::qbSpellingCheckDialog(wxWindow* parent, wxSpellCheckEngineInterface* engine,
                                             wxWindowID id, const wxString& title, const wxPoint& pos,
                                             const wxSize& size, long style)
    : wxSpellCheckDialogInterface(engine)
{
    Create(parent, id, title, pos, size, style);
}

bool qbSpellingCheckDialog::Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                                   const wxSize& size, long style)
{
    m_replacementField = nullptr;
    m_suggestionList = nullptr;
    m_contextCtrl = nullptr;
    // The extra style must be set before wxDialog::Create, which decides about the context-help
    // button. SetExtraStyle replaces the whole set, so the flag that stops command events from
    // travelling on to the parent window is named again here.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS | wxDIALOG_EX_CONTEXTHELP);
    if (!wxDialog::Create(parent, id, title, pos, size, style, wxS("dialog")))
        return false;
    CreateControls();
    // The size passed in gives way to what the sizers need for the controls just created.
    GetSizer()->Fit(this);
    Centre();
    return true;
}

void qbSpellingCheckDialog::CreateControls()
{
    const int border = ConvertDialogToPixels(wxSize(3, 0)).x;
    auto* outer = new wxBoxSizer(wxVERTICAL);
    SetSizer(outer);
    auto* inner = new wxBoxSizer(wxVERTICAL);
    outer->Add(inner, 1, wxEXPAND | wxALL, border);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    inner->Add(row, 0, wxEXPAND);

    auto* left = new wxBoxSizer(wxVERTICAL);
    row->Add(left, 1, wxEXPAND);
    auto* wordRow = new wxBoxSizer(wxHORIZONTAL);
    left->Add(wordRow, 0, wxEXPAND);
    wordRow->Add(new wxStaticText(this, wxID_STATIC, _("Not in dictionary:")), 0,
                 wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT | wxTOP, border);
    // The initial text gives the label a width for the Fit in Create; the transfer in
    // SetQueriedWord overwrites it with the real word.
    m_wordLabel = new wxStaticText(this, ID_WORD_LABEL, wxS("XXXXXXXXX"));
    m_wordLabel->SetValidator(wxGenericValidator(&m_queriedWord));
    wordRow->Add(m_wordLabel, 1, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT | wxTOP, border);
    m_replacementField = new wxTextCtrl(this, ID_REPLACEMENT, wxString());
    m_replacementField->SetValidator(wxGenericValidator(&m_replacement));
    SetHelp(m_replacementField, _("Replacement text."));
    left->Add(m_replacementField, 0, wxEXPAND | wxALL, border);
    left->Add(new wxStaticText(this, wxID_STATIC, _("&Suggestions:")), 0, wxLEFT | wxRIGHT | wxTOP, border);
    m_suggestionList = new wxListBox(this, ID_SUGGESTIONS, wxDefaultPosition,
                                     ConvertDialogToPixels(wxSize(120, 70)), 0, nullptr, wxLB_SINGLE);
    SetHelp(m_suggestionList, _("A list of suggested replacement words."));
    left->Add(m_suggestionList, 1, wxEXPAND | wxALL, border);

    auto* grid = new wxFlexGridSizer(10, 2, 0, 0);
    // Row 4 is the empty one: the eight buttons from Ignore to Options fill rows 0 to 3 in pairs,
    // and the entry with id 0 comes next. Extra height therefore goes between them and Help and
    // Close. Adding or removing a pair of buttons above it means changing this index.
    grid->AddGrowableRow(4);
    row->Add(grid, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, border);
    const struct {
        int id;
        wxString label;
        wxString help;
    } buttons[] = {
        {ID_IGNORE, _("&Ignore"), _("Ignore this word.")},
        {ID_IGNORE_ALL, _("Ignore &All"), _("Always ignore the word in this spelling check.")},
        {ID_REPLACE, _("Rep&lace"), _("Replace this word with the specified text.")},
        {wxID_REPLACE_ALL, _("Re&place All"),
         _("Always replace the word with the specified text in this spelling check.")},
        {ID_ADD_WORD, _("&Add Word"), _("Add this word to your personal dictionary.")},
        {ID_EDIT_DICTIONARY, _("Edit Dictionary"), _("Edit your personal dictionary.")},
        {ID_CHECK_WORD, _("Check &Word"), _("Check the specified word.")},
        {ID_OPTIONS, _("&Options"), _("Shows spell-check options.")},
        {0, wxString(), wxString()},
        {ID_HELP, _("&Help"), _("More help on this dialog.")},
        {wxID_CANCEL, _("Close"), _("Cancel the spelling check.")},
    };
    for (const auto& item : buttons) {
        // Both cells of the empty row must be filled; with a single spacer, Help would slide up
        // into the right-hand column of that row.
        if (item.id == 0) {
            grid->Add(3, 3, 1, wxALIGN_CENTER);
            grid->Add(3, 3, 1, wxALIGN_CENTER);
            continue;
        }
        auto* button = new wxButton(this, item.id, item.label);
        SetHelp(button, item.help);
        grid->Add(button, 0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL, border);
        if (item.id == wxID_CANCEL)
            button->SetDefault();
    }

    inner->Add(new wxStaticText(this, wxID_STATIC, _("Context:")), 0, wxLEFT | wxRIGHT | wxTOP, border);
    m_contextCtrl = new wxRichTextCtrlEx(this, ID_CONTEXT, wxString(), wxDefaultPosition,
                                         wxSize(-1, ConvertDialogToPixels(wxSize(0, 70)).y),
                                         wxRE_MULTILINE | wxVSCROLL | wxALWAYS_SHOW_SB);
    SetHelp(m_contextCtrl, _("Shows where the word was found."));
    inner->Add(m_contextCtrl, 1, wxEXPAND | wxALL, border);
}

// Callers must have checked m_engine and m_suggestionList. With select true the first suggestion
// becomes the replacement, or the replacement is emptied if there is none; with select false
// m_replacement stays as it is, so typed text survives.
void qbSpellingCheckDialog::FillSuggestions(const wxString& word, bool select)
{
    const wxArrayString suggestions = m_engine->SuggestWords(word);
    m_suggestionList->Clear();
    if (suggestions.IsEmpty()) {
        m_suggestionList->Append(_("(no suggestions)"));
        // The notice is an ordinary list entry, so the disabled state is what tells the selection
        // handlers that the list holds no real word.
        m_suggestionList->Enable(false);
        if (select)
            m_replacement.clear();
        return;
    }
    m_suggestionList->Append(suggestions);
    m_suggestionList->Enable(true);
    if (select) {
        // SetSelection sends no event, so OnSuggestionSelected does not run and the replacement
        // has to be set here as well.
        m_suggestionList->SetSelection(0);
        m_replacement = suggestions[0];
    }
}

// Works in three steps: suggestions, then context, then the transfer to the controls. Without an
// engine only the word and the replacement held so far are shown.
void qbSpellingCheckDialog::SetQueriedWord(const wxString& word)
{
    m_queriedWord = word;
    if (m_engine) {
        if (m_suggestionList)
            FillSuggestions(word, true);
        if (m_contextCtrl) {
            const MisspellingContext context = m_engine->GetMisspellingContext();
            m_contextCtrl->SetEditable(false);
            // The focus object can be a nested one, such as a table cell, which Clear would
            // delete; focus goes back to the whole buffer first.
            m_contextCtrl->SetFocusObject(&m_contextCtrl->GetBuffer());
            m_contextCtrl->Clear();
            wxRichTextAttr colour;
            colour.SetTextColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT));
            m_contextCtrl->SetDefaultStyle(colour);
            // The context comes either as plain text or as rich-text XML, told apart by its first
            // characters. In both cases the selection ends one past the last character: offset 10
            // and length 5 select positions 10 to 14.
            if (!context.m_context.StartsWith(wxS("<?xml"))) {
                m_contextCtrl->GetBuffer().SetStyleSheet(nullptr);
                m_contextCtrl->SetValue(context.m_context);
                m_contextCtrl->SetSelection(context.m_offset, context.m_offset + context.m_length);
            } else {
                wxStringInputStream stream(context.m_context);
                // If the XML does not load, nothing is selected and the question still goes ahead.
                // After a load, layout has to come before ShowPosition, which needs the line
                // positions to scroll.
                if (m_contextCtrl->GetBuffer().LoadFile(stream, wxRICHTEXT_TYPE_XML)) {
                    m_contextCtrl->LayoutContent();
                    m_contextCtrl->Refresh();
                    m_contextCtrl->ShowPosition(context.m_offset + 1);
                    m_contextCtrl->SetSelection(context.m_offset, context.m_offset + context.m_length);
                }
            }
            ShowMisspellingLocation();
        }
    }
    // Must come last, since FillSuggestions has only changed m_replacement and not the edit field.
    TransferDataToWindow();
}

int qbSpellingCheckDialog::PresentQuery(const wxString& word)
{
    SetQueriedWord(word);
    // Cleared for each word because AddToProject and AddToPersonalList end the dialog without
    // setting a code; otherwise the previous word's answer would be returned again. ShowModal's
    // own result is not used.
    m_lastAction = 0;
    ShowModal();
    return m_lastAction;
}

void qbSpellingCheckDialog::Decide(int action)
{
    m_lastAction = action;
    // EndModal is valid only while the dialog runs modally; otherwise the code is just recorded.
    if (IsModal())
        EndModal(action == ActionClose ? wxID_CANCEL : wxID_OK);
}

// Buttons with their own ids do not trigger the transfer that wxDialog does for OK, so the replace
// handlers and OnCheckWord fetch the typed text through this.
void qbSpellingCheckDialog::ReadReplacement()
{
    if (m_replacementField)
        m_replacement = m_replacementField->GetValue();
}

void qbSpellingCheckDialog::OnIgnore(wxCommandEvent&)
{
    Decide(ActionIgnore);
}

void qbSpellingCheckDialog::OnIgnoreAll(wxCommandEvent&)
{
    Decide(ActionIgnoreAlways);
}

void qbSpellingCheckDialog::OnReplace(wxCommandEvent&)
{
    ReadReplacement();
    Decide(ActionReplace);
}

void qbSpellingCheckDialog::OnReplaceAll(wxCommandEvent&)
{
    ReadReplacement();
    Decide(ActionReplaceAlways);
}

void qbSpellingCheckDialog::OnClose(wxCommandEvent&)
{
    Decide(ActionClose);
}

// The event is not skipped and nothing is destroyed here, so the same dialog object can present
// the next word.
void qbSpellingCheckDialog::OnCloseWindow(wxCloseEvent&)
{
    if (IsModal())
        Decide(ActionClose);
    else
        m_lastAction = ActionClose;
}

void qbSpellingCheckDialog::OnSuggestionSelected(wxCommandEvent& event)
{
    // A selection of wxNOT_FOUND is -1 and would turn into a huge index in the cast below.
    if (event.GetSelection() == wxNOT_FOUND || !m_suggestionList->IsEnabled())
        return;
    m_replacement = m_suggestionList->GetString(static_cast<unsigned>(event.GetSelection()));
    TransferDataToWindow();
}

// Takes the suggestion into m_replacement through OnSuggestionSelected and then answers at once.
// ReadReplacement is not needed, as the text comes from the list and not from the field.
void qbSpellingCheckDialog::OnSuggestionActivated(wxCommandEvent& event)
{
    OnSuggestionSelected(event);
    if (m_suggestionList->IsEnabled() && event.GetSelection() != wxNOT_FOUND)
        Decide(ActionReplace);
}

// Looks up the text in the edit field instead of the queried word. The field keeps what was typed
// and only the list changes; m_queriedWord is untouched, so adding a word afterwards still adds
// the one originally found.
void qbSpellingCheckDialog::OnCheckWord(wxCommandEvent&)
{
    ReadReplacement();
    if (m_engine && m_suggestionList)
        FillSuggestions(m_replacement, false);
    TransferDataToWindow();
}

void qbSpellingCheckDialog::OnOptions(wxCommandEvent&)
{
    qbFrameHost::Get().ShowPreferences(this, _("Spelling"));
}

// The mode counts only when a writable project is open; with no project or a read-only one, the
// word goes to the personal list whatever the setting. With a writable project, mode 0 asks
// through a menu, 1 uses the project and 2 the personal list.
void qbSpellingCheckDialog::OnAddWord(wxCommandEvent&)
{
    qbProject* project = CurrentProject();
    const int mode = PersonalDictionaryMode();
    if (project && !project->IsReadOnly() && mode == 0) {
        wxMenu menu;
        menu.Append(ID_ADD_PROJECT, _("Project"));
        menu.Append(ID_ADD_GLOBAL, _("Global"));
        menu.AppendSeparator();
        menu.Append(ID_ADD_CONFIGURE, _("Configure"));
        // PopupMenu returns after the menu is dismissed, so a menu on the stack lives long enough;
        // the choice arrives in OnPopupMenu.
        PopupMenu(&menu);
    } else if (project && !project->IsReadOnly() && mode == 1) {
        AddToProject();
    } else {
        AddToPersonalList();
    }
}

void qbSpellingCheckDialog::OnEditDictionary(wxCommandEvent&)
{
    // The project's list is edited with the project's find-and-replace presets; this dialog edits the
    // personal list, the one a check adds to by default.
    EditPersonalList();
}

void qbSpellingCheckDialog::OnPopupMenu(wxCommandEvent& event)
{
    switch (event.GetId()) {
    case ID_ADD_PROJECT:
        AddToProject();
        break;
    case ID_ADD_GLOBAL:
        AddToPersonalList();
        break;
    // Opening the preferences does not end the question, so the user can still decide about the
    // word afterwards.
    case ID_ADD_CONFIGURE:
        qbFrameHost::Get().ShowPreferences(this, _("Spelling"));
        break;
    case ID_EDIT_GLOBAL:
    case ID_EDIT_PROJECT:
        EditPersonalList();
        break;
    default:
        break;
    }
}

void qbSpellingCheckDialog::AddToProject()
{
    qbProject* project = CurrentProject();
    if (!project)
        return;
    // Without a word list in the project nothing is added and the dialog stays open for another
    // answer.
    if (!qbMySpellInterface::GetSpellingWordList(project))
        return;
    qbMySpellInterface::AddToSpellingWordList(project, m_queriedWord, false);
    if (IsModal())
        EndModal(wxID_OK);
}

void qbSpellingCheckDialog::AddToPersonalList()
{
    if (m_engine) {
        wxString word = m_queriedWord;
        // Typographic apostrophes become straight ones in a copy, so "don’t" is stored as "don't"
        // while m_queriedWord keeps the spelling found in the text.
        word.Replace(wxS("\u2019"), wxS("'"));
        m_engine->AddPersonalWord(word);
    }
    if (IsModal())
        EndModal(wxID_OK);
}

// Runs modally on top of this dialog and records no action, so the question about the current word
// is still open when it returns.
void qbSpellingCheckDialog::EditPersonalList()
{
    qbPersonalDictionaryDialog dialog(this, m_engine, 10000, _("Personal Dictionary"), wxDefaultPosition,
                                      wxSize(267, 185));
    dialog.ShowModal();
}

qbQuobeSpellingCheckDialog::qbQuobeSpellingCheckDialog(wxWindow* parent, wxSpellCheckEngineInterface* engine,
                                                       wxWindowID id, const wxString& title,
                                                       const wxPoint& pos, const wxSize& size)
    : qbSpellingCheckDialog(parent, engine, id, title, pos, size, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
{
}

void qbQuobeSpellingCheckDialog::ShowMisspellingLocation()
{
    // The target members are read for every word presented, so they must be set before
    // PresentQuery. A null document fails the cast and ends here too.
    if (m_targetKind != 3 || !wxDynamicCast(m_targetDocument, qbRichTextScrap))
        return;
    if (tsProjectManager* manager = tsProjectManager::Get())
        manager->ShowDocumentInMainFrame(m_targetDocument, true);
}
