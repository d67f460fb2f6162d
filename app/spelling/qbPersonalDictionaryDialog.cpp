/*
 * Shows the engine's personal words in a sorted list and lets the user add, replace, remove, clear
 * and find them. Create stores the engine, builds the controls and fills the list. Each editing
 * handler calls the engine first, then sets m_modified and refills the list from the engine, so
 * the list box is never edited directly. The update handlers enable buttons according to the
 * list's selection and count. Without an engine the dialog still opens, but its list stays empty
 * and the editing handlers do nothing.
 */
#include "app/spelling/qbPersonalDictionaryDialog.h"

#include "ui/ControlHelp.h"
#include "app/qbQuobeApp.h"
#include "richtextutils/wxSpellCheckEngineInterface.h"

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <vector>

namespace {

// These ids tie the controls made in CreateControls to the event table, so both must use the same
// constants.
enum
{
    ID_WORD = 10001,
    ID_ADD = 10002,
    ID_LIST = 10003,
    ID_REPLACE = 10004,
    ID_REMOVE = 10005,
    ID_CLEAR = 10006,
    ID_SEARCH = 10007,
    ID_HELP = 5009
};

// Title for the message boxes; the fixed text serves only when no application object exists.
wxString Caption()
{
    return wxTheApp ? wxTheApp->GetAppDisplayName() : wxString(wxS("Quobe"));
}


} // namespace

wxIMPLEMENT_CLASS(qbPersonalDictionaryDialog, wxDialog);

// Close has no entry here, because its wxID_CANCEL id is handled by wxDialog itself.
wxBEGIN_EVENT_TABLE(qbPersonalDictionaryDialog, wxDialog)
    EVT_BUTTON(ID_ADD, qbPersonalDictionaryDialog::OnAdd)
    EVT_BUTTON(ID_REPLACE, qbPersonalDictionaryDialog::OnReplace)
    EVT_BUTTON(ID_REMOVE, qbPersonalDictionaryDialog::OnRemove)
    EVT_BUTTON(ID_CLEAR, qbPersonalDictionaryDialog::OnClear)
    EVT_BUTTON(ID_SEARCH, qbPersonalDictionaryDialog::OnSearch)
    EVT_BUTTON(ID_HELP, qbPersonalDictionaryDialog::OnHelp)
    EVT_UPDATE_UI(ID_REPLACE, qbPersonalDictionaryDialog::OnUpdateNeedsSelection)
    EVT_UPDATE_UI(ID_REMOVE, qbPersonalDictionaryDialog::OnUpdateNeedsSelection)
    EVT_UPDATE_UI(ID_CLEAR, qbPersonalDictionaryDialog::OnUpdateClear)
wxEND_EVENT_TABLE()

qbPersonalDictionaryDialog::qbPersonalDictionaryDialog(wxWindow* parent, wxSpellCheckEngineInterface* engine,
                                                       wxWindowID id, const wxString& title, const wxPoint& pos,
                                                       const wxSize& size, long style)
{
    Create(parent, engine, id, title, pos, size, style);
}

bool qbPersonalDictionaryDialog::Create(wxWindow* parent, wxSpellCheckEngineInterface* engine, wxWindowID id,
                                        const wxString& title, const wxPoint& pos, const wxSize& size,
                                        long style)
{
    // Must be stored before CreateControls runs, since that ends by filling the list from the
    // engine.
    m_engine = engine;
    // Set ahead of the window's creation because the context help style has no effect when added
    // afterwards on some platforms.
    SetExtraStyle(wxWS_EX_VALIDATE_RECURSIVELY | wxWS_EX_BLOCK_EVENTS | wxDIALOG_EX_CONTEXTHELP);
    if (!wxDialog::Create(parent, id, title, pos, size, style, wxS("dialog")))
        return false;
    CreateControls();
    // Fit replaces the requested size with the one the controls need, so centring has to come
    // after it.
    GetSizer()->Fit(this);
    Centre();
    return true;
}

void qbPersonalDictionaryDialog::CreateControls()
{
    // Dialog units scale with the font, so the spacing keeps its proportion to the text.
    const int border = ConvertDialogToPixels(wxSize(3, 0)).x;
    auto* outer = new wxBoxSizer(wxVERTICAL);
    SetSizer(outer);
    auto* inner = new wxBoxSizer(wxVERTICAL);
    outer->Add(inner, 1, wxEXPAND | wxALL, border);

    inner->Add(new wxStaticText(this, wxID_STATIC, _("Word:")), 0, wxLEFT | wxRIGHT | wxTOP, border);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    inner->Add(row, 0, wxEXPAND);
    m_wordField = new wxTextCtrl(this, ID_WORD, wxString(), wxDefaultPosition,
                                 ConvertDialogToPixels(wxSize(120, -1)));
    row->Add(m_wordField, 1, wxALIGN_CENTER_VERTICAL | wxALL, border);
    auto* add = new wxButton(this, ID_ADD, _("Add"));
    SetControlHelpAndTip(add, _("Adds a new word."));
    row->Add(add, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
    inner->Add(5, 5, 0, wxALIGN_CENTER_HORIZONTAL);

    inner->Add(new wxStaticText(this, wxID_STATIC, _("Words in dictionary:")), 0, wxLEFT | wxRIGHT | wxTOP,
               border);
    auto* listRow = new wxBoxSizer(wxHORIZONTAL);
    inner->Add(listRow, 1, wxEXPAND);
    m_wordList = new wxListBox(this, ID_LIST, wxDefaultPosition, ConvertDialogToPixels(wxSize(150, 150)), 0,
                               nullptr, wxLB_SINGLE);
    listRow->Add(m_wordList, 1, wxEXPAND | wxALL, border);
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    listRow->Add(buttons, 0, wxEXPAND);
    // One row for each button beside the list, in display order. Only the first has a top border;
    // the others rely on the bottom border of the button above, which keeps the gaps from
    // doubling.
    const struct {
        int id;
        const wxString label;
        const wxString help;
        int flags;
    } rows[] = {
        {ID_REPLACE, _("Replace"), _("Replaces the selected word."), wxALL},
        {ID_REMOVE, _("Remove"), _("Removes the selected word."), wxLEFT | wxRIGHT | wxBOTTOM},
        {ID_CLEAR, _("Clear"), _("Clears the dictionary."), wxLEFT | wxRIGHT | wxBOTTOM},
        {ID_SEARCH, _("Search"), _("Searches in the dictionary."), wxLEFT | wxRIGHT | wxBOTTOM},
    };
    for (const auto& item : rows) {
        auto* button = new wxButton(this, item.id, item.label);
        SetControlHelpAndTip(button, item.help);
        buttons->Add(button, 0, wxEXPAND | item.flags, border);
    }
    // The only stretching item in the column: it takes up the spare height and pushes Help and
    // Close to the bottom.
    buttons->Add(5, 5, 1);
    buttons->Add(new wxButton(this, ID_HELP, _("&Help")), 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, border);
    auto* close = new wxButton(this, wxID_CANCEL, _("Close"));
    SetControlHelpAndTip(close, _("Closes this dialog."));
    close->SetDefault();
    buttons->Add(close, 0, wxEXPAND | wxALL, border);

    // Has to come last, as it needs m_wordList to exist.
    PopulateWordList();
}

// Rebuilds the whole list from the engine's current words. Clearing also drops the selection, so
// Replace and Remove are disabled after each edit until a word is picked again.
void qbPersonalDictionaryDialog::PopulateWordList()
{
    if (!m_engine || !m_wordList)
        return;
    wxArrayString words = m_engine->GetPersonalWords();
    std::vector<wxString> sorted(words.begin(), words.end());
    // Compares character codes without regard to locale or case rules: "Zebra" comes before
    // "apple".
    std::sort(sorted.begin(), sorted.end(), [](const wxString& a, const wxString& b) { return a.compare(b) < 0; });
    // Freezing holds back repainting while the list is emptied and refilled; each Freeze needs its
    // matching Thaw.
    m_wordList->Freeze();
    m_wordList->Clear();
    for (const wxString& word : sorted)
        m_wordList->Append(word);
    m_wordList->Thaw();
}

// Trims the right end only, so "word " gives "word" while leading spaces stay. A field of nothing
// but spaces gives an empty string, which the callers take as no input.
wxString qbPersonalDictionaryDialog::FieldText() const
{
    wxString text = m_wordField->GetValue();
    text.Trim(true);
    return text;
}

// Returns an empty string when no row is selected, so callers test for emptiness instead of an
// index.
wxString qbPersonalDictionaryDialog::SelectedText() const
{
    const int selection = m_wordList->GetSelection();
    if (selection == wxNOT_FOUND)
        return wxString();
    wxString text = m_wordList->GetString(static_cast<unsigned>(selection));
    text.Trim(true);
    return text;
}

void qbPersonalDictionaryDialog::OnAdd(wxCommandEvent&)
{
    const wxString text = FieldText();
    if (text.empty() || !m_engine)
        return;
    // The list is refilled only on success; a refusal by the engine leaves m_modified alone and
    // tells the user.
    if (m_engine->AddPersonalWord(text)) {
        m_modified = true;
        PopulateWordList();
    } else {
        wxMessageBox(wxString::Format(_("There was an error adding \"%s\" to the personal dictionary."), text),
                     Caption(), wxOK | wxICON_INFORMATION, this);
    }
}

void qbPersonalDictionaryDialog::OnReplace(wxCommandEvent&)
{
    if (!m_engine)
        return;
    const wxString selected = SelectedText();
    const wxString text = FieldText();
    // Both words are needed before anything is touched; with an empty field the old word would be
    // removed and nothing put in its place.
    if (selected.empty() || text.empty())
        return;
    m_engine->RemovePersonalWord(selected);
    m_engine->AddPersonalWord(text);
    m_modified = true;
    PopulateWordList();
}

void qbPersonalDictionaryDialog::OnRemove(wxCommandEvent&)
{
    const wxString selected = SelectedText();
    // The button is normally disabled without a selection; this check covers the handler being
    // called in that state anyway.
    if (!m_engine || selected.empty())
        return;
    if (m_engine->RemovePersonalWord(selected)) {
        m_modified = true;
        PopulateWordList();
    } else {
        wxMessageBox(
            wxString::Format(_("There was an error removing \"%s\" from the personal dictionary."), selected),
            Caption(), wxOK | wxICON_INFORMATION, this);
    }
}

void qbPersonalDictionaryDialog::OnClear(wxCommandEvent&)
{
    if (!m_engine)
        return;
    // Clearing drops every word at once, so any answer but Yes leaves the engine and m_modified
    // unchanged.
    if (wxMessageBox(_("Are you sure?"), Caption(), wxYES_NO | wxICON_QUESTION, this) != wxYES)
        return;
    m_engine->ClearPersonalWords();
    m_modified = true;
    PopulateWordList();
}

// Selects the first row that equals the field as a whole, ignoring case: "polish" stops at
// "Polish" if that row comes first, but does not match "polished". With no match the current
// selection stays.
void qbPersonalDictionaryDialog::OnSearch(wxCommandEvent&)
{
    if (!m_engine)
        return;
    const wxString text = m_wordField->GetValue();
    for (unsigned i = 0; i < m_wordList->GetCount(); ++i) {
        if (m_wordList->GetString(i).IsSameAs(text, false)) {
            m_wordList->SetSelection(static_cast<int>(i));
            return;
        }
    }
}

void qbPersonalDictionaryDialog::OnHelp(wxCommandEvent&)
{
    // Without the application object the button does nothing.
    if (qbQuobeApp* app = qbGetQuobeApp())
        app->DisplayHelpSection(_("Personal Dictionary"));
}

// wxWidgets sends these update events repeatedly while idle, so the buttons follow the selection
// without the handlers switching them.
void qbPersonalDictionaryDialog::OnUpdateNeedsSelection(wxUpdateUIEvent& event)
{
    event.Enable(m_wordList && m_wordList->GetSelection() != wxNOT_FOUND);
}

// Clear depends on the number of words, not on a selection.
void qbPersonalDictionaryDialog::OnUpdateClear(wxUpdateUIEvent& event)
{
    event.Enable(m_wordList && m_wordList->GetCount() > 0);
}
