#pragma once

// Edits one pronunciation of a lexicon entry in several phonetic alphabets at once, with the
// entry's first alias as one more alphabet, "sounds-like". The phones of the chosen alphabet are
// listed for insertion; the word and the pronunciation can be heard through the speech facade.

#include "speech/wxTTSLexicon.h"

#include <wx/dialog.h>
#include <wx/htmllbox.h>

class wxButton;
class wxCheckBox;
class wxChoice;
class wxStaticText;
class wxTextCtrl;
class wxTextToSpeech;
class wxTTSAlphabet;
class wxTTSAlphabets;

class qbAlphabetListBox : public wxHtmlListBox
{
public:
    qbAlphabetListBox() = default;
    qbAlphabetListBox(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                      const wxSize& size = wxDefaultSize, long style = 0);

    // Not owned; none empties the list.
    void SetAlphabet(const wxTTSAlphabet* alphabet) { m_alphabet = alphabet; }
    const wxTTSAlphabet* GetAlphabet() const { return m_alphabet; }
    void RefreshPhones();

protected:
    wxString OnGetItem(size_t n) const override;

private:
    const wxTTSAlphabet* m_alphabet = nullptr;

    wxDECLARE_DYNAMIC_CLASS(qbAlphabetListBox);
};

class qbPhonemeDialog : public wxDialog
{
public:
    qbPhonemeDialog() = default;
    qbPhonemeDialog(wxWindow* parent, wxWindowID id = wxID_ANY, const wxString& caption = _("Pronunciation"),
                    const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(267, 185),
                    long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxTAB_TRAVERSAL);

    bool Create(wxWindow* parent, wxWindowID id = wxID_ANY, const wxString& caption = _("Pronunciation"),
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(267, 185),
                long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
    void CreateControls();

    bool TransferDataToWindow() override;
    // Keeps one item per alphabet whose text is not empty.
    bool TransferDataFromWindow() override;

    void SetSpeech(wxTextToSpeech* speech) { m_speech = speech; }
    wxTextToSpeech* GetSpeech() const { return m_speech; }
    void SetAlphabets(wxTTSAlphabets* alphabets) { m_alphabets = alphabets; }
    wxTTSAlphabets* GetAlphabets() const { return m_alphabets; }
    // Comma-separated names offered beyond the described alphabets.
    void SetAlphabetList(const wxString& list) { m_alphabetList = list; }
    void SetLanguage(const wxString& language) { m_language = language; }
    void SetSpelling(const wxString& spelling) { m_spelling = spelling; }
    const wxString& GetSpelling() const { return m_spelling; }
    wxTTSLexiconEntryPhoneme& GetPronunciation() { return m_pronunciation; }

    // The names behind the alphabet choice; choice index i above 0 is item i - 1.
    const wxArrayString& GetAlphabetNames() const { return m_alphabetNames; }
    // Shows the pronunciation of that alphabet, keeping what was typed for the previous one.
    bool SelectAlphabet(const wxString& name);
    wxString GetCurrentAlphabet() const;

    void ShowCurrentPronunciation();
    void StoreCurrentPronunciation();
    void UpdateDefinedAlphabetsLabel();
    // Puts text at the pronunciation field's caret.
    void InsertPronunciationText(const wxString& text);
    // The word or the pronunciation as the current engine marks it up; empty when it cannot.
    wxString MarkUpPronunciation() const;

    wxTextCtrl* GetSpellingCtrl() const { return m_spellingCtrl; }
    wxTextCtrl* GetPronunciationCtrl() const { return m_pronunciationCtrl; }
    wxChoice* GetAlphabetCtrl() const { return m_alphabetCtrl; }
    wxStaticText* GetDefinedAlphabetsCtrl() const { return m_definedCtrl; }
    qbAlphabetListBox* GetPhoneList() const { return m_phoneList; }

private:
    void OnAlphabetChoice(wxCommandEvent& event);
    void OnSayWord(wxCommandEvent& event);
    void OnSayPronunciation(wxCommandEvent& event);
    void OnConvert(wxCommandEvent& event);
    void OnInsertPhone(wxCommandEvent& event);
    void OnInsertSeparator(wxCommandEvent& event);
    void OnUpdateSay(wxUpdateUIEvent& event);
    void OnUpdateConvert(wxUpdateUIEvent& event);
    void OnUpdateInsert(wxUpdateUIEvent& event);
    const wxTTSAlphabet* CurrentAlphabetDescription() const;

    wxString m_spelling;
    wxTTSLexiconEntryPhoneme m_pronunciation;
    wxTextToSpeech* m_speech = nullptr;
    wxTTSAlphabets* m_alphabets = nullptr;
    wxString m_alphabetList;
    wxString m_language;
    wxArrayString m_alphabetNames;
    int m_currentIndex = 0;
    bool m_filling = false;

    wxTextCtrl* m_spellingCtrl = nullptr;
    wxTextCtrl* m_pronunciationCtrl = nullptr;
    wxCheckBox* m_preferCtrl = nullptr;
    wxStaticText* m_definedCtrl = nullptr;
    wxChoice* m_alphabetCtrl = nullptr;
    qbAlphabetListBox* m_phoneList = nullptr;

    wxDECLARE_DYNAMIC_CLASS(qbPhonemeDialog);
    wxDECLARE_EVENT_TABLE();
};
