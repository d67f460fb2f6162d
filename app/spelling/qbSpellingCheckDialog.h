#pragma once

// The dialog through which the writer decides about each misspelt word of an interactive check: it is the
// engine's user interface, shows the word, suggestions and the text around it, and answers an action code
// with the replacement. From it the word goes to the personal list or to the project's list.

#include "richtextutils/wxSpellCheckEngineInterface.h"

class tsDocument;
class wxListBox;
class wxRichTextCtrlEx;
class wxStaticText;
class wxTextCtrl;

class qbSpellingCheckDialog : public wxSpellCheckDialogInterface
{
public:
    qbSpellingCheckDialog(wxWindow* parent, wxSpellCheckEngineInterface* engine, wxWindowID id = 25000,
                          const wxString& title = _("Spelling"), const wxPoint& pos = wxDefaultPosition,
                          const wxSize& size = wxSize(267, 185), long style = wxDEFAULT_DIALOG_STYLE);
    ~qbSpellingCheckDialog() override = default;

    bool Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos, const wxSize& size,
                long style);
    void CreateControls();

    void SetQueriedWord(const wxString& word) override;
    // Shows the word and waits: 1 replace, 2 ignore, 3 replace always, 4 ignore always, 5 close, and 0
    // when the word went to a word list (left as it is).
    int PresentQuery(const wxString& word) override;
    virtual void ShowMisspellingLocation() {}

    // The word to the project's spelling list, or to the personal list; both end the question.
    void AddToProject();
    void AddToPersonalList();
    void EditPersonalList();

    wxTextCtrl* GetReplacementField() const { return m_replacementField; }
    wxListBox* GetSuggestionList() const { return m_suggestionList; }
    wxRichTextCtrlEx* GetContextCtrl() const { return m_contextCtrl; }

protected:
    void OnIgnore(wxCommandEvent& event);
    void OnIgnoreAll(wxCommandEvent& event);
    void OnReplace(wxCommandEvent& event);
    void OnReplaceAll(wxCommandEvent& event);
    void OnAddWord(wxCommandEvent& event);
    void OnEditDictionary(wxCommandEvent& event);
    void OnCheckWord(wxCommandEvent& event);
    void OnOptions(wxCommandEvent& event);
    void OnClose(wxCommandEvent& event);
    void OnCloseWindow(wxCloseEvent& event);
    void OnSuggestionSelected(wxCommandEvent& event);
    void OnSuggestionActivated(wxCommandEvent& event);
    void OnPopupMenu(wxCommandEvent& event);

    void Decide(int action);
    void ReadReplacement();
    void FillSuggestions(const wxString& word, bool select);

    wxStaticText* m_wordLabel = nullptr;
    wxTextCtrl* m_replacementField = nullptr;
    wxListBox* m_suggestionList = nullptr;
    wxRichTextCtrlEx* m_contextCtrl = nullptr;

private:
    wxDECLARE_CLASS(qbSpellingCheckDialog);
    wxDECLARE_EVENT_TABLE();
};

// The dialog of the program's spelling command: brings the document being checked into view.
class qbQuobeSpellingCheckDialog : public qbSpellingCheckDialog
{
public:
    qbQuobeSpellingCheckDialog(wxWindow* parent, wxSpellCheckEngineInterface* engine, wxWindowID id = 25000,
                               const wxString& title = _("Spelling"), const wxPoint& pos = wxDefaultPosition,
                               const wxSize& size = wxSize(267, 185));

    void ShowMisspellingLocation() override;

    tsDocument* m_targetDocument = nullptr;
    int m_textUnitIndex = 0;
    // 3: a text unit of a rich-text document; nothing else is acted upon.
    int m_targetKind = 0;

private:
    wxDECLARE_CLASS(qbQuobeSpellingCheckDialog);
};
