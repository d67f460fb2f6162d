#pragma once

// Edits one lexicon entry on a copy: its spellings, its pronunciations (each in the phoneme
// dialog, with the entry's first alias as the "sounds-like" alphabet), its aliases and the PLS
// properties of the lexeme. Nothing reaches the lexicon until the caller copies the entry back.

#include "speech/wxTTSLexicon.h"

#include <wx/dialog.h>

#include <functional>

class wxListBox;
class wxTextToSpeech;
class wxTTSAlphabets;

class qbLexiconEntryDialog : public wxDialog
{
public:
    enum
    {
        ID_SPELLINGS = 10001,
        ID_ADD_SPELLING,
        ID_EDIT_SPELLING,
        ID_DELETE_SPELLING,
        ID_PRONUNCIATIONS,
        ID_ADD_PRONUNCIATION,
        ID_EDIT_PRONUNCIATION,
        ID_DELETE_PRONUNCIATION,
        ID_ALIASES,
        ID_ADD_ALIAS,
        ID_EDIT_ALIAS,
        ID_DELETE_ALIAS
    };

    qbLexiconEntryDialog() = default;
    qbLexiconEntryDialog(wxWindow* parent, wxWindowID id = wxID_ANY,
                         const wxString& caption = _("Lexicon Entry Properties"),
                         const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(267, 185),
                         long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
    bool Create(wxWindow* parent, wxWindowID id = wxID_ANY, const wxString& caption = _("Lexicon Entry Properties"),
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(267, 185),
                long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxTAB_TRAVERSAL);

    bool TransferDataToWindow() override;
    // Role and identifier go into the entry's attributes, removed when emptied.
    bool TransferDataFromWindow() override;

    wxTTSLexiconEntry& GetEntry() { return m_entry; }
    void SetSpeech(wxTextToSpeech* speech) { m_speech = speech; }
    wxTextToSpeech* GetSpeech() const { return m_speech; }
    void SetAlphabets(wxTTSAlphabets* alphabets) { m_alphabets = alphabets; }
    wxTTSAlphabets* GetAlphabets() const { return m_alphabets; }
    // Comma-separated alphabet names the phoneme dialog offers.
    void SetAlphabetList(const wxString& list) { m_alphabetList = list; }
    // While read-only the lists cannot be changed; the properties can.
    void SetReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool IsReadOnly() const { return m_readOnly; }

    // The list commands, on the selected row where they need one.
    void AddSpelling();
    void EditSpelling();
    void DeleteSpelling();
    void AddPronunciation();
    void EditPronunciation();
    void DeletePronunciation();
    void AddAlias();
    void EditAlias();
    void DeleteAlias();
    void RefreshLists();

    wxListBox* GetSpellingsList() const { return m_spellingsList; }
    wxListBox* GetPronunciationsList() const { return m_pronunciationsList; }
    wxListBox* GetAliasesList() const { return m_aliasesList; }

    // A pronunciation's row: each item's alphabet, ": " and its text, joined with ",".
    static wxString PronunciationLabel(const wxTTSLexiconEntryPhoneme& pronunciation);

    // The prompts; tests answer them. Null restores the toolkit's dialogs. A text prompt gives
    // empty for Cancel; the pronunciation editor is the phoneme dialog, false for Cancel.
    using TextPrompt =
        std::function<wxString(wxWindow* parent, const wxString& message, const wxString& caption, const wxString& value)>;
    using Question = std::function<bool(wxWindow* parent, const wxString& message)>;
    using PronunciationEditor = std::function<bool(qbLexiconEntryDialog& dialog, wxString& spelling,
                                                   wxTTSLexiconEntryPhoneme& pronunciation)>;
    static void SetTextPrompt(TextPrompt prompt);
    static void SetQuestion(Question question);
    static void SetPronunciationEditor(PronunciationEditor editor);

private:
    void CreateControls();
    wxString AskText(const wxString& message, const wxString& caption, const wxString& value);
    bool Confirm(const wxString& message);
    bool EditInPhonemeDialog(wxString& spelling, wxTTSLexiconEntryPhoneme& pronunciation);
    // The phoneme dialog's spelling written back into the entry's first spelling.
    void WriteBackSpelling(const wxString& given, const wxString& edited);
    // Edits the pronunciation (index -1: a new one) and the first alias with it.
    void EditPronunciationAt(int index);
    void RefreshList(wxListBox* list, const wxArrayString& rows);
    void RefreshSpellings();
    void RefreshPronunciations();
    void RefreshAliases();
    int Selected(const wxListBox* list) const;

    void OnCommand(wxCommandEvent& event);
    void OnUpdateAdd(wxUpdateUIEvent& event);
    void OnUpdateSelected(wxUpdateUIEvent& event);

    wxTTSLexiconEntry m_entry;
    wxTextToSpeech* m_speech = nullptr;
    wxTTSAlphabets* m_alphabets = nullptr;
    wxString m_alphabetList;
    wxString m_role;
    wxString m_identifier;
    bool m_readOnly = false;
    wxListBox* m_spellingsList = nullptr;
    wxListBox* m_pronunciationsList = nullptr;
    wxListBox* m_aliasesList = nullptr;

    wxDECLARE_DYNAMIC_CLASS(qbLexiconEntryDialog);
    wxDECLARE_EVENT_TABLE();
};
