#pragma once

// The custom pronunciations: words, each with what is said in its place (another spelling, or
// phonemes). The dialog edits the list in place, so it has nothing to cancel: every way of closing
// keeps what was done.

#include <wx/dialog.h>

class wxListBox;
class wxTextCtrl;
class wxTTSHtmlWindow;
class wxTTSTransformer;
class wxTextToSpeech;

class wxTTSCustomPronunciationDialog : public wxDialog
{
public:
    enum
    {
        ID_DIALOG = 22700,
        ID_WORDS = 22701,
        ID_ADD = 22702,
        ID_REMOVE = 22703,
        ID_WORD = 22704,
        ID_SAY_WORD = 22705,
        ID_REPLACEMENT = 22706,
        ID_SAY_REPLACEMENT = 22707,
        ID_NOTE = 22708,
        ID_CLEAR_ALL = 22709
    };

    wxTTSCustomPronunciationDialog() = default;
    wxTTSCustomPronunciationDialog(wxTTSTransformer* pronunciations, wxWindow* parent, wxWindowID id = ID_DIALOG,
                                   const wxString& caption = _("Custom Pronunciations"),
                                   const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(267, 185),
                                   long style = wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX |
                                                wxTAB_TRAVERSAL);
    bool Create(wxTTSTransformer* pronunciations, wxWindow* parent, wxWindowID id = ID_DIALOG,
                const wxString& caption = _("Custom Pronunciations"), const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxSize(267, 185),
                long style = wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);

    // The say buttons speak through it; without one they do nothing.
    void SetSpeechFacade(wxTextToSpeech* speech) { m_speech = speech; }

    // Refills the list box from the list and shows its first entry.
    void UpdateWordList();
    // The entry in the two fields; -1 empties them.
    void ShowEntry(int index);
    // Add's work once the word is typed: false (and nothing changes) for an empty word or one the
    // list has in any case. The new entry is placed before the first stored word it sorts before.
    bool AddWord(const wxString& typed);
    // Remove's and Clear All's work once asked.
    void RemoveSelectedWord();
    void ClearAllWords();
    // Says the text as written, the substitutions off for the time.
    void Say(const wxString& text);

    static bool ShowToolTips() { return true; }

private:
    void CreateControls();
    // Selects the first row and shows its entry, with the replacement field focused.
    void SelectFirstEntry();
    void OnSelect(wxCommandEvent& event);
    void OnAdd(wxCommandEvent& event);
    void OnRemove(wxCommandEvent& event);
    void OnClearAll(wxCommandEvent& event);
    void OnReplacementChanged(wxCommandEvent& event);
    void OnSayWord(wxCommandEvent& event);
    void OnSayReplacement(wxCommandEvent& event);
    void OnUpdateNeedsSelection(wxUpdateUIEvent& event);

    wxListBox* m_words = nullptr;
    wxTextCtrl* m_word = nullptr;
    wxTextCtrl* m_replacement = nullptr;
    wxTTSHtmlWindow* m_note = nullptr;
    wxTTSTransformer* m_pronunciations = nullptr;
    bool m_updating = false;
    wxTextToSpeech* m_speech = nullptr;

    wxDECLARE_DYNAMIC_CLASS(wxTTSCustomPronunciationDialog);
    wxDECLARE_EVENT_TABLE();
};
