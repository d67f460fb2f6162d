/*
 * Lets the user edit a list of words and their replacements, and hear either one spoken. The list
 * box rows and the transformer's words and replacements run in parallel, so one index must mean
 * the same entry in all of them; each add or remove changes both sides at the same place. Edits go
 * into the transformer as they are made, leaving nothing to apply on closing. While code changes
 * the controls, m_updating is set so that the handlers for selection and typing do not take it for
 * user input.
 */
#include "speech/wxTTSCustomPronunciationDialog.h"

#include "speech/wxTTSHandler.h"
#include "speech/wxTTSHtmlWindow.h"
#include "speech/wxTTSTransformer.h"
#include "speech/wxTextToSpeech.h"
#include "ui/wxStdDialogButtonSizerEx.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/intl.h>
#include <wx/listbox.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/textdlg.h>

wxIMPLEMENT_DYNAMIC_CLASS(wxTTSCustomPronunciationDialog, wxDialog);

// clang-format off
wxBEGIN_EVENT_TABLE(wxTTSCustomPronunciationDialog, wxDialog)
    EVT_LISTBOX(ID_WORDS, wxTTSCustomPronunciationDialog::OnSelect)
    EVT_BUTTON(ID_ADD, wxTTSCustomPronunciationDialog::OnAdd)
    EVT_BUTTON(ID_REMOVE, wxTTSCustomPronunciationDialog::OnRemove)
    EVT_BUTTON(ID_CLEAR_ALL, wxTTSCustomPronunciationDialog::OnClearAll)
    EVT_TEXT(ID_REPLACEMENT, wxTTSCustomPronunciationDialog::OnReplacementChanged)
    EVT_BUTTON(ID_SAY_WORD, wxTTSCustomPronunciationDialog::OnSayWord)
    EVT_BUTTON(ID_SAY_REPLACEMENT, wxTTSCustomPronunciationDialog::OnSayReplacement)
    EVT_UPDATE_UI(ID_REMOVE, wxTTSCustomPronunciationDialog::OnUpdateNeedsSelection)
    EVT_UPDATE_UI(ID_WORD, wxTTSCustomPronunciationDialog::OnUpdateNeedsSelection)
    EVT_UPDATE_UI(ID_SAY_WORD, wxTTSCustomPronunciationDialog::OnUpdateNeedsSelection)
    EVT_UPDATE_UI(ID_REPLACEMENT, wxTTSCustomPronunciationDialog::OnUpdateNeedsSelection)
    EVT_UPDATE_UI(ID_SAY_REPLACEMENT, wxTTSCustomPronunciationDialog::OnUpdateNeedsSelection)
wxEND_EVENT_TABLE()
// clang-format on

namespace {

// In dialog units, so the spacing follows the dialog's font; CreateControls turns it into pixels.
const int kBorder = 3;

// Gives a control the same text as context help and as a tooltip.
void Describe(wxWindow* control, const wxString& help)
{
    control->SetHelpText(help);
    control->SetToolTip(help);
}

// Ordering without the locale: the typed word against the stored lower-case words, code unit by
// code unit, so that a capital sorts before every lower-case letter.
bool SortsBefore(const wxString& typed, const wxString& stored)
{
    return typed.compare(stored) < 0;
}

} // namespace

wxTTSCustomPronunciationDialog::wxTTSCustomPronunciationDialog(wxTTSTransformer* pronunciations, wxWindow* parent,
                                                               wxWindowID id, const wxString& caption,
                                                               const wxPoint& pos, const wxSize& size, long style)
{
    Create(pronunciations, parent, id, caption, pos, size, style);
}

// Second step of construction, also called by the full constructor. The transformer may be null:
// the dialog then opens with an empty list and changes nothing. The pointer is kept, so a
// transformer that is given must outlive the dialog's use of it.
bool wxTTSCustomPronunciationDialog::Create(wxTTSTransformer* pronunciations, wxWindow* parent, wxWindowID id,
                                            const wxString& caption, const wxPoint& pos, const wxSize& size,
                                            long style)
{
    m_pronunciations = pronunciations;
    // Keeps command events that the dialog does not handle from travelling on to the parent
    // window, where the same control ids could mean something else.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    if (!wxDialog::Create(parent, id, caption, pos, size, style, "dialog"))
        return false;
    CreateControls();
    // Fitting comes after the controls exist, because the size is worked out from them, and before
    // centring, which needs the final size.
    GetSizer()->Fit(this);
    Centre(wxBOTH);
    return true;
}

// Builds the window from top to bottom: list with its buttons, the two fields, the note, the Close
// button. Filling the list comes last because it writes into the word and replacement fields.
void wxTTSCustomPronunciationDialog::CreateControls()
{
    const int border = ConvertDialogToPixels(wxSize(kBorder, 0)).x;
    auto* outer = new wxBoxSizer(wxVERTICAL);
    SetSizer(outer);
    auto* top = new wxBoxSizer(wxVERTICAL);
    outer->Add(top, 1, wxEXPAND | wxALL, border);

    top->Add(new wxStaticText(this, wxID_STATIC, _("&Words:")), 0, wxLEFT | wxRIGHT | wxTOP, border);
    auto* listRow = new wxBoxSizer(wxHORIZONTAL);
    top->Add(listRow, 1, wxEXPAND);
    // Single selection, and without the sorting style: a list box that ordered its own rows would
    // no longer match the transformer's indexes.
    m_words = new wxListBox(this, ID_WORDS, wxDefaultPosition, wxSize(-1, ConvertDialogToPixels(wxSize(0, 123)).y),
                            0, nullptr, wxLB_SINGLE);
    Describe(m_words, _("The replacement words."));
    listRow->Add(m_words, 1, wxEXPAND | wxALL, border);
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    listRow->Add(buttons, 0, wxEXPAND);
    const struct
    {
        int id;
        wxString label;
        wxString help;
    } rows[] = {{ID_ADD, _("&Add"), _("Click to add a new word.")},
                {ID_REMOVE, _("&Remove"), _("Click to remove the current word.")},
                {ID_CLEAR_ALL, _("C&lear All"), _("Clears all items.")}};
    for (const auto& row : rows) {
        auto* button = new wxButton(this, row.id, row.label);
        Describe(button, row.help);
        buttons->Add(button, 0, wxEXPAND | wxALL, border);
    }

    auto* fields = new wxBoxSizer(wxHORIZONTAL);
    top->Add(fields, 0, wxEXPAND);
    const int fieldWidth = ConvertDialogToPixels(wxSize(133, 0)).x;
    // Makes one labelled field with a ">" button beside it that speaks its text, and returns the
    // field so that the caller can keep it. The two halves share the width equally.
    auto addField = [&](const wxString& label, int fieldId, long style, const wxString& help, int sayId,
                        const wxString& sayHelp) {
        auto* half = new wxBoxSizer(wxVERTICAL);
        fields->Add(half, 1, wxEXPAND);
        half->Add(new wxStaticText(this, wxID_STATIC, label), 0, wxLEFT | wxRIGHT | wxTOP, border);
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        half->Add(row, 0, wxEXPAND);
        auto* field = new wxTextCtrl(this, fieldId, wxString(), wxDefaultPosition, wxSize(fieldWidth, -1), style);
        Describe(field, help);
        row->Add(field, 1, wxALIGN_CENTER_VERTICAL | wxALL, border);
        auto* say = new wxButton(this, sayId, ">", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
        Describe(say, sayHelp);
        row->Add(say, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
        return field;
    };
    // Read-only because the word identifies the entry; changing a word means removing it and
    // adding another.
    m_word = addField(_("W&ord:"), ID_WORD, wxTE_READONLY, _("The word to replace (not editable)."), ID_SAY_WORD,
                      _("Say the word."));
    m_replacement = addField(_("R&eplacement:"), ID_REPLACEMENT, 0,
                             _("Type the replacement word or sequence of phonemes here."), ID_SAY_REPLACEMENT,
                             _("Say the replacement word."));

    m_note = new wxTTSHtmlWindow(this, ID_NOTE, wxDefaultPosition, ConvertDialogToPixels(wxSize(133, 92)),
                                 wxHW_SCROLLBAR_AUTO | wxBORDER_THEME);
    top->Add(m_note, 0, wxEXPAND | wxALL, border);
    // The note shows the transformer's help. With no help it is hidden in the sizer, so it takes
    // no room when the dialog is fitted, yet m_note still points to a real window.
    if (m_pronunciations && !m_pronunciations->GetHelpHtml().empty())
        m_note->SetPage(m_pronunciations->GetHelpHtml());
    else
        top->Hide(m_note);

    auto* row = new wxStdDialogButtonSizerEx;
    // Carries wxID_OK, so the standard dialog handling closes the window and no handler of its own
    // is needed.
    auto* close = new wxButton(this, wxID_OK, _("Close"));
    Describe(close, _("Click to close the dialog."));
    close->SetDefault();
    row->AddButton(close);
    row->Realize();
    outer->Add(row, 0, wxEXPAND | wxALL, border);

    UpdateWordList();
}

// Fills the list box afresh from the transformer, in the transformer's order, then shows the first
// entry.
void wxTTSCustomPronunciationDialog::UpdateWordList()
{
    if (!m_pronunciations)
        return;
    m_updating = true;
    m_words->Clear();
    m_words->Append(m_pronunciations->GetWords());
    SelectFirstEntry();
    m_updating = false;
}

// Expects a transformer that is not null, and m_updating set by the caller. With an empty list it
// returns without touching the fields, so RemoveSelectedWord blanks them beforehand.
void wxTTSCustomPronunciationDialog::SelectFirstEntry()
{
    if (m_words->GetCount() == 0)
        return;
    m_words->SetSelection(0);
    // ChangeValue, unlike SetValue, sends no text event, so showing an entry does not write it
    // back.
    m_word->ChangeValue(m_pronunciations->GetWords()[0]);
    m_replacement->ChangeValue(m_pronunciations->GetReplacements()[0]);
    m_replacement->SetFocus();
}

// Shows one entry in the two fields, or blanks them for -1 or an index past the end. It does not
// move the list selection; callers see to that. It leaves m_updating false on return whatever it
// was before, so a caller that still needs the guard must set it again.
void wxTTSCustomPronunciationDialog::ShowEntry(int index)
{
    m_updating = true;
    if (index < 0 || !m_pronunciations || size_t(index) >= m_pronunciations->GetWords().GetCount()) {
        m_word->ChangeValue(wxString());
        m_replacement->ChangeValue(wxString());
    } else {
        m_word->ChangeValue(m_pronunciations->GetWords()[size_t(index)]);
        m_replacement->ChangeValue(m_pronunciations->GetReplacements()[size_t(index)]);
        // The field is enabled by the selection only at the next idle update, and the toolkit
        // refuses the keyboard to a disabled field: bring the enabling up to date first (after
        // the New Word box the keys stayed with the Add button).
        UpdateWindowUI(wxUPDATE_UI_RECURSE);
        m_replacement->SetFocus();
    }
    m_updating = false;
}

// Adds a word with an empty replacement, selects it and puts the keyboard in the replacement
// field, ready for typing. Returns false, with nothing changed, for an empty word, a word already
// there or a missing transformer.
bool wxTTSCustomPronunciationDialog::AddWord(const wxString& typed)
{
    if (!m_pronunciations || typed.empty() || m_pronunciations->HasPronunciation(typed))
        return false;
    m_updating = true;
    const wxArrayString& words = m_pronunciations->GetWords();
    // Looks for the first stored word that sorts after the typed one; the end of the list stands
    // for none. With "apple" and "cat" stored, "bat" goes to 1, "Zoo" to 0 because a capital Z
    // sorts before a small a, and "dog" finds no place and is appended at 2.
    size_t at = words.GetCount();
    for (size_t i = 0; i < words.GetCount(); ++i)
        if (SortsBefore(typed, words[i])) {
            at = i;
            break;
        }
    if (at < words.GetCount()) {
        // The same index goes to the list box and the transformer, which keeps the rows in step.
        m_words->Insert(typed, static_cast<unsigned>(at));
        m_pronunciations->InsertPronunciation(typed, wxString(), at);
    } else {
        m_words->Append(typed);
        m_pronunciations->AddPronunciation(typed, wxString());
        at = m_pronunciations->GetWords().GetCount() - 1;
    }
    m_words->SetSelection(static_cast<int>(at));
    m_updating = false;
    // ShowEntry sets the guard itself, and needs the new word to be in the transformer already to
    // find it.
    ShowEntry(static_cast<int>(at));
    return true;
}

// Removes the selected entry from both sides and moves to the first one left, not to a neighbour:
// removing "b" from "a", "b", "c" shows "a".
void wxTTSCustomPronunciationDialog::RemoveSelectedWord()
{
    const int selected = m_words->GetSelection();
    if (selected == wxNOT_FOUND || !m_pronunciations)
        return;
    // Blanking first means that removing the last word leaves empty fields. The guard is set after
    // this call because ShowEntry clears it.
    ShowEntry(-1);
    m_updating = true;
    m_words->Delete(static_cast<unsigned>(selected));
    m_pronunciations->RemovePronunciation(static_cast<size_t>(selected));
    SelectFirstEntry();
    m_updating = false;
}

void wxTTSCustomPronunciationDialog::ClearAllWords()
{
    m_updating = true;
    ShowEntry(-1);
    // Set again because ShowEntry has just cleared it, and the list is still to be emptied.
    m_updating = true;
    m_words->Clear();
    if (m_pronunciations)
        m_pronunciations->Clear();
    m_updating = false;
}

// Speaks without waiting for the end, so the dialog stays usable. Does nothing for an empty text
// or when no speech object is set.
void wxTTSCustomPronunciationDialog::Say(const wxString& text)
{
    if (text.empty() || !m_speech)
        return;
    // Substitutions are off for this call so that the word itself is heard and not its
    // replacement. Speak has to take the setting in before it returns, because it is switched back
    // at once.
    m_speech->SetProperty("No pronunciation substitutions", true);
    m_speech->Speak(text, wxTTS_FLAG_ASYNC);
    m_speech->SetProperty("No pronunciation substitutions", false);
}

void wxTTSCustomPronunciationDialog::OnSelect(wxCommandEvent&)
{
    // The guard keeps selection events raised by the dialog's own list changes from showing an
    // entry halfway through an update.
    if (!m_updating)
        ShowEntry(m_words->GetSelection());
}

void wxTTSCustomPronunciationDialog::OnAdd(wxCommandEvent&)
{
    const wxString typed = wxGetTextFromUser(_("Enter a word"), _("New Word"), wxString(), this);
    // An empty text stands for Cancel as well as for nothing typed, so both end quietly.
    if (typed.empty())
        return;
    // AddWord refuses a duplicate too, but silently; checking here lets the user be told why.
    if (m_pronunciations && m_pronunciations->HasPronunciation(typed)) {
        wxMessageBox(_("Sorry, this word has already been aded."), _("New Word"), wxOK | wxICON_INFORMATION, this);
        return;
    }
    AddWord(typed);
}

void wxTTSCustomPronunciationDialog::OnRemove(wxCommandEvent&)
{
    RemoveSelectedWord();
}

void wxTTSCustomPronunciationDialog::OnClearAll(wxCommandEvent&)
{
    // Asks first because clearing empties the transformer at once and the dialog has no undo. The
    // title falls back to an empty text when there is no application object.
    if (wxMessageBox(_("Clear all items?"), wxTheApp ? wxTheApp->GetAppDisplayName() : wxString(),
                     wxYES_NO | wxICON_QUESTION, this) == wxYES)
        ClearAllWords();
}

// Runs on each change of the text, so the transformer follows the typing and there is no separate
// save step. Without a selection there is no entry to write to, and the text is ignored.
void wxTTSCustomPronunciationDialog::OnReplacementChanged(wxCommandEvent&)
{
    const int selected = m_words->GetSelection();
    if (m_updating || selected == wxNOT_FOUND || !m_pronunciations)
        return;
    m_pronunciations->SetReplacement(static_cast<size_t>(selected), m_replacement->GetValue());
}

void wxTTSCustomPronunciationDialog::OnSayWord(wxCommandEvent&)
{
    Say(m_word->GetValue());
}

void wxTTSCustomPronunciationDialog::OnSayReplacement(wxCommandEvent&)
{
    Say(m_replacement->GetValue());
}

// Shared by Remove, both fields and both ">" buttons, which make sense only for a selected word.
// Add and Clear All are not tied to it, so words can be added to an empty list.
void wxTTSCustomPronunciationDialog::OnUpdateNeedsSelection(wxUpdateUIEvent& event)
{
    event.Enable(m_words->GetSelection() != wxNOT_FOUND);
}
