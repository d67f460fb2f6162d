/*
 * Edits the pronunciations of one word, one text per alphabet, with a single text box that shows
 * the alphabet chosen at the moment. TransferDataToWindow gathers the alphabet names and shows the
 * first stored entry; each change of alphabet writes the box back to m_pronunciation before the
 * next entry is shown, and TransferDataFromWindow writes the last one and drops the empty ones.
 * m_currentIndex says whose text the box holds, and m_filling keeps the choice handler quiet while
 * the controls are being filled. The phone list, speech and conversion all work from that current
 * alphabet.
 */
#include "documents/qbPhonemeDialog.h"

#include "speech/wxTTSAlphabets.h"
#include "speech/wxTTSTransformer.h"
#include "speech/wxTextToSpeech.h"

#include "ui/wxStdDialogButtonSizerEx.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/choicdlg.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tokenzr.h>
#include <wx/wupdlock.h>

namespace {

enum
{
    ID_SAY_WORD = wxID_HIGHEST + 1,
    ID_SAY_PRONUNCIATION,
    ID_ALPHABET,
    ID_CONVERT,
    ID_PREFER,
    ID_PHONES,
    ID_INSERT_PHONE,
    ID_INSERT_PHONE_SEPARATOR,
    ID_INSERT_SYLLABLE_SEPARATOR,
    ID_INSERT_WORD_SEPARATOR
};

// This pseudo-alphabet holds ordinary letters instead of phonemes: it is spoken as plain text, and
// OnConvert does not take it as a source.
const char* const kSoundsLike = "sounds-like";

wxString Escaped(const wxString& text)
{
    // EscapeXmlText works in place, so a copy is escaped and the caller's text stays as it was.
    wxString escaped = text;
    EscapeXmlText(escaped);
    return escaped;
}

// Keeps empty fields, because OnGetItem pairs three such lists by position. "a, ,b" gives three
// items with an empty one in the middle; dropping it would pair b with the wrong neighbour.
wxArrayString SplitTrimmed(const wxString& text)
{
    wxArrayString items;
    wxStringTokenizer tokens(text, ",", wxTOKEN_RET_EMPTY_ALL);
    while (tokens.HasMoreTokens()) {
        wxString item = tokens.GetNextToken();
        item.Trim(true).Trim(false);
        items.Add(item);
    }
    return items;
}

void Inform(wxWindow* parent, const wxString& message)
{
    wxMessageBox(message, wxTheApp ? wxTheApp->GetAppDisplayName() : wxString(), wxOK | wxICON_INFORMATION, parent);
}

} // namespace

wxIMPLEMENT_DYNAMIC_CLASS(qbAlphabetListBox, wxHtmlListBox);

qbAlphabetListBox::qbAlphabetListBox(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                     long style)
{
    Create(parent, id, pos, size, style | wxBORDER_THEME);
}

// Call after SetAlphabet: the list asks OnGetItem for its rows when it draws them, so both the row
// count and the drawn rows must be renewed. Without an alphabet the count is 0 and the list is
// empty.
void qbAlphabetListBox::RefreshPhones()
{
    SetItemCount(m_alphabet ? m_alphabet->m_phones.size() : 0);
    RefreshAll();
}

// Makes one row: the phone's value in a fixed-width column, then its description and, smaller and
// grey, its examples. Text from the alphabet data goes through Escaped, as a stray angle bracket
// or ampersand would otherwise be read as HTML.
wxString qbAlphabetListBox::OnGetItem(size_t n) const
{
    if (!m_alphabet || n >= m_alphabet->m_phones.size())
        return wxString();
    const wxTTSAlphabetPhone& phone = m_alphabet->m_phones[n];
    wxString html = "<html><head><meta charset=\"UTF-8\"></head><body leftmargin=5 topmargin=5 rightmargin=5 "
                    "bottommargin=5><p><font>";
    html += "<table cellpadding=0 cellspacing=0><tr><td width=90 valign=top><b>" + Escaped(phone.m_value) +
            "</b></td><td valign=top>" + Escaped(phone.m_description);
    const wxArrayString words = SplitTrimmed(phone.m_exampleWord);
    const wxArrayString pronunciations = SplitTrimmed(phone.m_examplePronunciation);
    const wxArrayString languages = SplitTrimmed(phone.m_lang);
    // Word, pronunciation and language belong together by position, so the shortest list sets the
    // number of examples. Words "pat, bat" with pronunciations "p, b" but the single language "en"
    // give one example: "Example (en): pat [p]."
    const size_t count = std::min({words.size(), pronunciations.size(), languages.size()});
    if (count > 0 && !phone.m_exampleWord.empty()) {
        html += "<font size=-1 color=\"#606060\">";
        if (!phone.m_description.empty())
            html += "<br>";
        for (size_t i = 0; i < count; ++i) {
            if (i > 0)
                html += " ";
            html += Escaped(wxString(_("Example")) + " (" + languages[i] + "): " + words[i] + " [" +
                            pronunciations[i] + "].");
        }
        html += "</font>";
    }
    html += "</td></tr></table></font></p></body></html>";
    return html;
}

// clang-format off
wxBEGIN_EVENT_TABLE(qbPhonemeDialog, wxDialog)
    EVT_CHOICE(ID_ALPHABET, qbPhonemeDialog::OnAlphabetChoice)
    EVT_BUTTON(ID_SAY_WORD, qbPhonemeDialog::OnSayWord)
    EVT_BUTTON(ID_SAY_PRONUNCIATION, qbPhonemeDialog::OnSayPronunciation)
    EVT_BUTTON(ID_CONVERT, qbPhonemeDialog::OnConvert)
    EVT_BUTTON(ID_INSERT_PHONE, qbPhonemeDialog::OnInsertPhone)
    EVT_LISTBOX_DCLICK(ID_PHONES, qbPhonemeDialog::OnInsertPhone)
    EVT_BUTTON(ID_INSERT_PHONE_SEPARATOR, qbPhonemeDialog::OnInsertSeparator)
    EVT_BUTTON(ID_INSERT_SYLLABLE_SEPARATOR, qbPhonemeDialog::OnInsertSeparator)
    EVT_BUTTON(ID_INSERT_WORD_SEPARATOR, qbPhonemeDialog::OnInsertSeparator)
    EVT_UPDATE_UI(ID_SAY_WORD, qbPhonemeDialog::OnUpdateSay)
    EVT_UPDATE_UI(ID_SAY_PRONUNCIATION, qbPhonemeDialog::OnUpdateSay)
    EVT_UPDATE_UI(ID_CONVERT, qbPhonemeDialog::OnUpdateConvert)
    EVT_UPDATE_UI(ID_PREFER, qbPhonemeDialog::OnUpdateConvert)
    EVT_UPDATE_UI(ID_INSERT_PHONE, qbPhonemeDialog::OnUpdateInsert)
    EVT_UPDATE_UI(ID_INSERT_PHONE_SEPARATOR, qbPhonemeDialog::OnUpdateInsert)
    EVT_UPDATE_UI(ID_INSERT_SYLLABLE_SEPARATOR, qbPhonemeDialog::OnUpdateInsert)
    EVT_UPDATE_UI(ID_INSERT_WORD_SEPARATOR, qbPhonemeDialog::OnUpdateInsert)
wxEND_EVENT_TABLE()
// clang-format on

wxIMPLEMENT_DYNAMIC_CLASS(qbPhonemeDialog, wxDialog);

qbPhonemeDialog::qbPhonemeDialog(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                                 const wxSize& size, long style)
{
    Create(parent, id, caption, pos, size, style);
}

bool qbPhonemeDialog::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                             const wxSize& size, long style)
{
    // Set before the window is created, so that the context help button style is known at
    // creation.
    SetExtraStyle(wxWS_EX_VALIDATE_RECURSIVELY | wxWS_EX_BLOCK_EVENTS | wxDIALOG_EX_CONTEXTHELP);
    // On failure there is no window to hold controls, so none are made and the member pointers are
    // not set.
    if (!wxDialog::Create(parent, id, caption, pos, size, style))
        return false;
    CreateControls();
    if (GetSizer())
        GetSizer()->SetSizeHints(this);
    Centre();
    return true;
}

void qbPhonemeDialog::CreateControls()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    auto* grid = new wxFlexGridSizer(2, 3, 0, 0);
    // The middle column, with the text boxes, takes the extra width; labels and Say buttons keep
    // theirs.
    grid->AddGrowableCol(1);
    top->Add(grid, 0, wxGROW | wxALL, 5);

    grid->Add(new wxStaticText(this, wxID_STATIC, _("&Spelling:")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_spellingCtrl = new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, ConvertDialogToPixels(wxSize(167, -1)));
    m_spellingCtrl->SetHelpText(_("The word spelling."));
    m_spellingCtrl->SetToolTip(_("The word spelling."));
    grid->Add(m_spellingCtrl, 1, wxGROW | wxALL, 5);
    auto* sayWord = new wxButton(this, ID_SAY_WORD, _("Say"));
    sayWord->SetToolTip(_("Previews the standard pronunciation of this word."));
    grid->Add(sayWord, 0, wxALL, 5);

    grid->Add(new wxStaticText(this, wxID_STATIC, _("&Pronunciation:")), 0, wxALL, 5);
    auto* pronunciationColumn = new wxBoxSizer(wxVERTICAL);
    m_pronunciationCtrl = new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition,
                                         ConvertDialogToPixels(wxSize(267, 31)), wxTE_MULTILINE);
    m_pronunciationCtrl->SetHelpText(_("The pronunciation for the selected alphabet."));
    m_pronunciationCtrl->SetToolTip(_("The pronunciation for the selected alphabet."));
    pronunciationColumn->Add(m_pronunciationCtrl, 1, wxGROW);
    m_preferCtrl = new wxCheckBox(this, ID_PREFER, _("&Prefer this pronunciation"));
    m_preferCtrl->SetToolTip(_("Check to indicate that this is the preferred pronunciation."));
    pronunciationColumn->Add(m_preferCtrl, 0, wxTOP, 5);
    grid->Add(pronunciationColumn, 1, wxGROW | wxALL, 5);
    auto* sayPronunciation = new wxButton(this, ID_SAY_PRONUNCIATION, _("Say"));
    sayPronunciation->SetToolTip(_("Previews the pronunciation (where supported)."));
    grid->Add(sayPronunciation, 0, wxALL, 5);

    // The text here is a placeholder; UpdateDefinedAlphabetsLabel rewrites it with the names
    // appended.
    m_definedCtrl = new wxStaticText(this, wxID_STATIC, _("Pronunciations defined for alphabets:"));
    top->Add(m_definedCtrl, 0, wxGROW | wxLEFT | wxRIGHT, 10);

    auto* alphabetRow = new wxBoxSizer(wxHORIZONTAL);
    top->Add(alphabetRow, 0, wxGROW | wxALL, 5);
    alphabetRow->Add(new wxStaticText(this, wxID_STATIC, _("&Alphabet:")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_alphabetCtrl = new wxChoice(this, ID_ALPHABET);
    m_alphabetCtrl->SetToolTip(_("The current alphabet."));
    alphabetRow->Add(m_alphabetCtrl, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    auto* convert = new wxButton(this, ID_CONVERT, _("Convert"));
    convert->SetToolTip(_("Converts the phonemes from an existing alphabet, where supported."));
    alphabetRow->Add(convert, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    m_phoneList = new qbAlphabetListBox(this, ID_PHONES, wxDefaultPosition, ConvertDialogToPixels(wxSize(67, 98)));
    m_phoneList->SetToolTip(_("Shows available phones, where supported."));
    top->Add(m_phoneList, 1, wxGROW | wxLEFT | wxRIGHT, 10);

    auto* insertRow = new wxBoxSizer(wxHORIZONTAL);
    top->Add(insertRow, 0, wxALL, 5);
    insertRow->Add(new wxStaticText(this, wxID_STATIC, _("Insert")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    const struct
    {
        int id;
        const char* label;
        const char* help;
    } inserts[] = {
        {ID_INSERT_PHONE, wxTRANSLATE("Phone"), wxTRANSLATE("Inserts the selected phone.")},
        {ID_INSERT_PHONE_SEPARATOR, wxTRANSLATE("Phone Separator"), wxTRANSLATE("Inserts a phone separator.")},
        {ID_INSERT_SYLLABLE_SEPARATOR, wxTRANSLATE("Syllable Separator"), wxTRANSLATE("Inserts a syllable separator.")},
        {ID_INSERT_WORD_SEPARATOR, wxTRANSLATE("Word Separator"), wxTRANSLATE("Inserts a word separator.")},
    };
    // The table's labels are merely marked for the catalogue, so they are translated here, when
    // the buttons are made.
    for (const auto& insert : inserts) {
        auto* button = new wxButton(this, insert.id, wxGetTranslation(insert.label));
        button->SetToolTip(wxGetTranslation(insert.help));
        insertRow->Add(button, 0, wxALL, 2);
    }

    top->Add(new wxStaticLine(this, wxID_STATIC), 0, wxGROW | wxLEFT | wxRIGHT, 5);
    wxStdDialogButtonSizerEx* buttons = wxCreateStdDialogButtonSizerEx(this, wxOK | wxCANCEL);
    FindWindow(wxID_OK)->SetToolTip(_("Confirms your choices."));
    FindWindow(wxID_CANCEL)->SetToolTip(_("Cancels this operation."));
    top->Add(buttons, 0, wxGROW | wxALL, 5);
}

// Rebuilds the alphabet choice and shows the word's first pronunciation. The data members it
// reads, such as m_alphabets, m_alphabetList and m_pronunciation, must therefore be set
// beforehand.
bool qbPhonemeDialog::TransferDataToWindow()
{
    // Holds off OnAlphabetChoice, which would store the still unfilled text box into an entry.
    m_filling = true;
    m_alphabetNames.Clear();
    // Skips empty names and exact repeats, so each alphabet appears once, at the place where it
    // was first met.
    const auto addName = [this](const wxString& name) {
        if (!name.empty() && m_alphabetNames.Index(name, true) == wxNOT_FOUND)
            m_alphabetNames.Add(name);
    };
    // Must stay first: it gives sounds-like position 1 in the choice, on which the default
    // selection and OnUpdateConvert depend.
    addName(kSoundsLike);
    if (m_alphabets)
        for (const wxTTSAlphabet& alphabet : m_alphabets->m_alphabets)
            addName(alphabet.m_abbreviation);
    for (const wxString& name : SplitTrimmed(m_alphabetList))
        addName(name);
    // Alphabets used by the word but not described anywhere are added too; otherwise their texts
    // could not be reached for editing.
    for (const wxTTSLexiconEntryData& item : m_pronunciation.m_texts)
        addName(GetAttribute(item.m_attributes, "alphabet"));
    {
        wxWindowUpdateLocker freeze(m_alphabetCtrl);
        m_alphabetCtrl->Clear();
        // Takes position 0, so a choice position is the index in m_alphabetNames plus one.
        m_alphabetCtrl->Append("(none)");
        m_alphabetCtrl->Append(m_alphabetNames);
    }
    m_currentIndex = 1;
    m_alphabetCtrl->SetSelection(1);
    if (!m_pronunciation.m_texts.empty()) {
        // The first stored entry decides what is shown. If its alphabet is at index 2 of the
        // names, the choice goes to position 3; with no entry, or one without a listed alphabet,
        // sounds-like stays selected.
        const int at = m_alphabetNames.Index(GetAttribute(m_pronunciation.m_texts[0].m_attributes, "alphabet"), true);
        if (at != wxNOT_FOUND) {
            m_currentIndex = at + 1;
            m_alphabetCtrl->SetSelection(m_currentIndex);
        }
    }
    ShowCurrentPronunciation();
    m_spellingCtrl->ChangeValue(m_spelling);
    const bool done = wxDialog::TransferDataToWindow();
    m_filling = false;
    UpdateDefinedAlphabetsLabel();
    m_pronunciationCtrl->SetFocus();
    return done;
}

bool qbPhonemeDialog::TransferDataFromWindow()
{
    wxDialog::TransferDataFromWindow();
    m_spelling = m_spellingCtrl->GetValue();
    // Must come before the clean-up below, so that a text the user has just emptied is dropped as
    // well.
    StoreCurrentPronunciation();
    std::vector<wxTTSLexiconEntryData>& texts = m_pronunciation.m_texts;
    // Looking at an alphabet is enough to create an entry for it, through FindOrAddAlphabet.
    // Entries left without text are removed here, so browsing leaves no empty pronunciations in
    // the result.
    texts.erase(std::remove_if(texts.begin(), texts.end(),
                               [](const wxTTSLexiconEntryData& item) { return item.m_text.empty(); }),
                texts.end());
    return true;
}

// Goes by m_currentIndex and not by the control, since during a change the control already shows
// the new alphabet while the text box still holds the old one's text. Index 3 gives the third
// name; 0, the "(none)" row, gives an empty string.
wxString qbPhonemeDialog::GetCurrentAlphabet() const
{
    return m_currentIndex > 0 && size_t(m_currentIndex) <= m_alphabetNames.size()
               ? m_alphabetNames[size_t(m_currentIndex) - 1]
               : wxString();
}

// False, with nothing changed, when the name is not in the list, which is filled by
// TransferDataToWindow. Setting the selection from code sends no event, so the handler is called
// directly to store the old text and show the new one.
bool qbPhonemeDialog::SelectAlphabet(const wxString& name)
{
    const int at = m_alphabetNames.Index(name, true);
    if (at == wxNOT_FOUND)
        return false;
    m_alphabetCtrl->SetSelection(at + 1);
    wxCommandEvent event(wxEVT_CHOICE, ID_ALPHABET);
    event.SetInt(at + 1);
    OnAlphabetChoice(event);
    return true;
}

// Fills the text box, the check box and the phone list from the entry of the current alphabet,
// replacing what they held. StoreCurrentPronunciation has to run first if the user's edits are to
// be kept.
void qbPhonemeDialog::ShowCurrentPronunciation()
{
    const wxString alphabet = GetCurrentAlphabet();
    if (alphabet.empty()) {
        m_pronunciationCtrl->ChangeValue(wxString());
        m_phoneList->SetAlphabet(nullptr);
        m_phoneList->RefreshPhones();
        m_preferCtrl->SetValue(false);
    } else {
        // May add an entry and so move the vector's contents; the reference is taken only
        // afterwards.
        const int at = m_pronunciation.FindOrAddAlphabet(alphabet);
        const wxTTSLexiconEntryData& item = m_pronunciation.m_texts[size_t(at)];
        m_pronunciationCtrl->ChangeValue(item.m_text);
        m_preferCtrl->SetValue(GetAttribute(item.m_attributes, "prefer") == "true");
        m_phoneList->SetAlphabet(CurrentAlphabetDescription());
        m_phoneList->RefreshPhones();
    }
    UpdateDefinedAlphabetsLabel();
}

// The counterpart of ShowCurrentPronunciation: writes the box and the check mark to the current
// alphabet's entry. With "(none)" chosen there is no entry to write to, and it does nothing.
void qbPhonemeDialog::StoreCurrentPronunciation()
{
    const wxString alphabet = GetCurrentAlphabet();
    if (alphabet.empty())
        return;
    const int at = m_pronunciation.FindOrAddAlphabet(alphabet);
    wxTTSLexiconEntryData& item = m_pronunciation.m_texts[size_t(at)];
    item.m_text = m_pronunciationCtrl->GetValue();
    // The attribute is either "true" or absent; clearing the check mark removes it instead of
    // writing "false".
    if (m_preferCtrl->GetValue())
        SetAttribute(item.m_attributes, "prefer", "true");
    else
        RemoveAttribute(item.m_attributes, "prefer");
}

// Names the alphabets with a stored text, plus the current one even when its text is empty. With a
// text for ipa and an empty entry for the current x-sampa it shows "ipa, x-sampa".
void qbPhonemeDialog::UpdateDefinedAlphabetsLabel()
{
    wxArrayString names;
    for (const wxTTSLexiconEntryData& item : m_pronunciation.m_texts) {
        const wxString name = GetAttribute(item.m_attributes, "alphabet");
        if (!item.m_text.empty() && names.Index(name, true) == wxNOT_FOUND)
            names.Add(name);
    }
    const wxString current = GetCurrentAlphabet();
    if (!current.empty() && names.Index(current, true) == wxNOT_FOUND)
        names.Add(current);
    // The 0 turns off wxJoin's escaping; the plain commas are then widened to a comma and a space.
    const wxString list = names.IsEmpty() ? wxString(_("(none)")) : wxJoin(names, ',', 0);
    wxString joined = list;
    joined.Replace(",", ", ");
    m_definedCtrl->SetLabel(wxString(_("Pronunciations defined for alphabets:")) + " " + joined);
}

// The result points into m_alphabets, and the phone list keeps it, so that data must outlive its
// use there and not be rearranged meanwhile. Null when there are no descriptions or none matches.
const wxTTSAlphabet* qbPhonemeDialog::CurrentAlphabetDescription() const
{
    if (!m_alphabets)
        return nullptr;
    const int at = m_alphabets->FindAlphabet(GetCurrentAlphabet(), wxString());
    return at >= 0 ? &m_alphabets->m_alphabets[size_t(at)] : nullptr;
}

// Behaves like typing: a selection is replaced, otherwise the text goes in at the caret.
void qbPhonemeDialog::InsertPronunciationText(const wxString& text)
{
    long from = 0;
    long to = 0;
    m_pronunciationCtrl->GetSelection(&from, &to);
    if (from != to)
        m_pronunciationCtrl->Remove(from, to);
    m_pronunciationCtrl->WriteText(text);
}

void qbPhonemeDialog::OnAlphabetChoice(wxCommandEvent&)
{
    if (m_filling || m_alphabetCtrl->GetSelection() == wxNOT_FOUND)
        return;
    m_filling = true;
    // The order matters: store under the old index, move the index, then show. Were the index
    // moved first, going from ipa to x-sampa would save the ipa text as the x-sampa pronunciation.
    StoreCurrentPronunciation();
    m_currentIndex = m_alphabetCtrl->GetSelection();
    ShowCurrentPronunciation();
    m_filling = false;
}

void qbPhonemeDialog::OnSayWord(wxCommandEvent&)
{
    wxString text = m_spellingCtrl->GetValue();
    text.Trim(true).Trim(false);
    if (!m_speech || text.empty())
        return;
    // Set on each call, because OnSayPronunciation may have left the engine expecting SSML.
    m_speech->SetProperty("Input format", "Text");
    m_speech->Speak(text, wxTTS_FLAG_ASYNC);
}

// Gives what the engine is to speak for the current alphabet, or an empty string when there is
// nothing it can speak. Sounds-like text is returned bare; other alphabets are wrapped in an SSML
// phoneme element, with the pronunciation in its attribute and the spelling as its content.
wxString qbPhonemeDialog::MarkUpPronunciation() const
{
    wxString spelling = m_spellingCtrl->GetValue();
    wxString pronunciation = m_pronunciationCtrl->GetValue();
    spelling.Trim(true).Trim(false);
    pronunciation.Trim(true).Trim(false);
    const wxString alphabet = GetCurrentAlphabet();
    if (!m_speech || pronunciation.empty() || alphabet.empty())
        return wxString();
    if (alphabet == kSoundsLike)
        return pronunciation;
    // Only an alphabet the engine itself reads can be heard; another would be spoken as letters.
    bool readable = false;
    // The engine's names may hold wildcards: an entry "x-*" accepts "x-sampa".
    for (const wxString& engineAlphabet : SplitTrimmed(m_speech->GetPhonemeAlphabets()))
        if (!engineAlphabet.empty() && (engineAlphabet == alphabet || wxMatchWild(engineAlphabet, alphabet, false)))
            readable = true;
    if (!readable)
        return wxString();
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<speak version=\"1.0\" "
           "xmlns=\"http://www.w3.org/2001/10/synthesis\"><phoneme alphabet=\"" +
           wxTTSEscapeSSML(alphabet) + "\" ph=\"" + wxTTSEscapeSSML(pronunciation) + "\">" +
           wxTTSEscapeSSML(spelling) + "</phoneme></speak>";
}

void qbPhonemeDialog::OnSayPronunciation(wxCommandEvent&)
{
    const wxString markup = MarkUpPronunciation();
    if (markup.empty())
        return;
    // A non-empty markup implies that m_speech is set, so it needs no check here. The format has
    // to match what MarkUpPronunciation returned: bare text for sounds-like, SSML for the rest.
    m_speech->SetProperty("Input format", GetCurrentAlphabet() == kSoundsLike ? "Text" : "SSML");
    if (!m_speech->Speak(markup, wxTTS_FLAG_ASYNC))
        wxMessageBox(_("Sorry, unable to speak this text."), _("Message"), wxOK | wxCENTRE);
}

// Fills the box for the current alphabet from a text stored under another one. The result goes
// into the box alone and reaches m_pronunciation at the next store, so cancelling the dialog
// leaves it out.
void qbPhonemeDialog::OnConvert(wxCommandEvent&)
{
    if (!m_alphabets)
        return;
    StoreCurrentPronunciation();
    const wxString target = GetCurrentAlphabet();
    wxArrayString sources;
    wxArrayString texts;
    for (const wxTTSLexiconEntryData& item : m_pronunciation.m_texts) {
        const wxString alphabet = GetAttribute(item.m_attributes, "alphabet");
        wxString text = item.m_text;
        text.Trim(true).Trim(false);
        // Candidates need a text that is not blank and an alphabet other than sounds-like and the
        // target. sources and texts grow together, so one index serves both.
        if (alphabet != kSoundsLike && alphabet != target && !text.empty()) {
            sources.Add(alphabet);
            texts.Add(text);
        }
    }
    if (sources.IsEmpty()) {
        Inform(this, _("Sorry, could not find any phonemes to convert from."));
        return;
    }
    int chosen = 0;
    // A single candidate is taken without asking. With ipa and sounds-like filled and x-sampa as
    // the target, ipa is the only one; a cancelled question gives a negative index and ends the
    // conversion.
    if (sources.size() > 1) {
        chosen = wxGetSingleChoiceIndex(wxString(_("Alphabet")) + ":", wxTheApp ? wxTheApp->GetAppDisplayName() : wxString(),
                                        sources, nullptr, -1, -1, true, 200, 150);
        if (chosen < 0)
            return;
    }
    if (m_alphabets->FindAlphabet(sources[size_t(chosen)], m_language) < 0) {
        Inform(this, wxString::Format(_("Sorry, could not find an alphabet description for %s."), sources[size_t(chosen)]));
        return;
    }
    wxArrayString unconverted;
    const wxString converted =
        m_alphabets->ConvertPhonemes(texts[size_t(chosen)], sources[size_t(chosen)], target, m_language, unconverted);
    if (converted.empty()) {
        Inform(this, wxString::Format(_("Sorry, could not convert %s from %s to %s."), texts[size_t(chosen)],
                                      sources[size_t(chosen)], target));
        return;
    }
    m_pronunciationCtrl->ChangeValue(converted);
    // A partial result is still put in the box; the phonemes left out are listed so that the user
    // can add them by hand.
    if (!unconverted.IsEmpty())
        Inform(this, wxString(_("The following phonemes could not be converted:")) +
                         wxString::Format("\n\n%s.", wxJoin(unconverted, ' ', 0)));
}

// Serves both the Phone button and a double-click in the list, so it checks the row itself.
void qbPhonemeDialog::OnInsertPhone(wxCommandEvent&)
{
    const wxTTSAlphabet* alphabet = m_phoneList->GetAlphabet();
    const int row = m_phoneList->GetSelection();
    if (!alphabet || row == wxNOT_FOUND || size_t(row) >= alphabet->m_phones.size())
        return;
    wxString text;
    // The separator goes in front of the phone when the box already holds text. With "k" in the
    // box, a space as separator and the caret at the end, inserting "t" gives "k t".
    if (!m_pronunciationCtrl->GetValue().empty())
        text = alphabet->m_phoneSeparator;
    InsertPronunciationText(text + alphabet->m_phones[size_t(row)].m_value);
}

// One handler for the three separator buttons; the event's id picks the separator, and an alphabet
// that defines none for it inserts nothing.
void qbPhonemeDialog::OnInsertSeparator(wxCommandEvent& event)
{
    const wxTTSAlphabet* alphabet = m_phoneList->GetAlphabet();
    if (!alphabet)
        return;
    const wxString separator = event.GetId() == ID_INSERT_PHONE_SEPARATOR      ? alphabet->m_phoneSeparator
                               : event.GetId() == ID_INSERT_SYLLABLE_SEPARATOR ? alphabet->m_syllableSeparator
                                                                               : alphabet->m_wordSeparator;
    if (!separator.empty())
        InsertPronunciationText(separator);
}

// The pronunciation button also needs descriptions and an alphabet other than "(none)", which is
// position 0.
void qbPhonemeDialog::OnUpdateSay(wxUpdateUIEvent& event)
{
    if (event.GetId() == ID_SAY_WORD)
        event.Enable(m_speech && !m_spellingCtrl->GetValue().empty());
    else
        event.Enable(m_speech && m_alphabets && !m_pronunciationCtrl->GetValue().empty() &&
                     m_alphabetCtrl->GetSelection() > 0);
}

void qbPhonemeDialog::OnUpdateConvert(wxUpdateUIEvent& event)
{
    // Positions 0 and 1 are "(none)" and sounds-like, which have no phonemes to convert to. The
    // same rule governs the Prefer check box, which shares this handler.
    event.Enable(m_alphabetCtrl->GetSelection() > 1);
}

void qbPhonemeDialog::OnUpdateInsert(wxUpdateUIEvent& event)
{
    const wxTTSAlphabet* alphabet = m_phoneList->GetAlphabet();
    switch (event.GetId()) {
    case ID_INSERT_PHONE_SEPARATOR:
        event.Enable(alphabet && !alphabet->m_phoneSeparator.empty());
        break;
    case ID_INSERT_SYLLABLE_SEPARATOR:
        event.Enable(alphabet && !alphabet->m_syllableSeparator.empty());
        break;
    case ID_INSERT_WORD_SEPARATOR:
        event.Enable(alphabet && !alphabet->m_wordSeparator.empty());
        break;
    // The Phone button needs just an alphabet; whether a row is selected is checked by
    // OnInsertPhone.
    default:
        event.Enable(alphabet != nullptr);
    }
}
