#pragma once

// Asks the inspector's replacement for a misspelled word: the engine's suggestions to pick from, the
// word typed or chosen, and whether every listed occurrence of the word goes too.

#include <wx/arrstr.h>
#include <wx/dialog.h>

class wxCheckBox;
class wxListBox;
class wxStaticText;
class wxTextCtrl;
class wxUICustomization;

class qbInspectorSpellingReplacementDialog : public wxDialog
{
public:
    enum
    {
        ID_REPLACEMENT = 10001,
        ID_SUGGESTIONS = 10002,
        ID_REPLACE_ALL = 10003,
        ID_OK = 5100,
        ID_CANCEL = 5101,
        ID_HELP = 5009
    };

    qbInspectorSpellingReplacementDialog() = default;

    // The suggestions, the word and the occurrence count are set before this.
    bool Create(wxWindow* parent, wxWindowID id = 10000, const wxString& caption = _("Word Replacement"),
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(267, 185),
                long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
    void CreateControls();

    wxString GetReplacement() const;
    bool GetReplaceAll() const;
    // Empty when the typed replacement may be used; otherwise what the writer is told.
    wxString ReplacementProblem() const;

    wxTextCtrl* GetReplacementCtrl() const { return m_replacementCtrl; }
    wxListBox* GetSuggestionList() const { return m_suggestionList; }
    wxCheckBox* GetReplaceAllCtrl() const { return m_replaceAllCtrl; }
    wxStaticText* GetPromptLabel() const { return m_promptLabel; }

    // One message for the writer; tests take it instead.
    virtual void ShowMessage(const wxString& message);

    static void SetUICustomization(wxUICustomization* customization) { sm_uiCustomization = customization; }

    wxArrayString m_suggestions;
    wxString m_word;
    int m_occurrenceCount = 0;

private:
    void OnSuggestion(wxCommandEvent& event);
    void OnOK(wxCommandEvent& event);
    void OnHelp(wxCommandEvent& event);
    void OnUpdateReplaceAll(wxUpdateUIEvent& event);

    wxStaticText* m_promptLabel = nullptr;
    wxTextCtrl* m_replacementCtrl = nullptr;
    wxListBox* m_suggestionList = nullptr;
    wxCheckBox* m_replaceAllCtrl = nullptr;

    static wxUICustomization* sm_uiCustomization;

    wxDECLARE_DYNAMIC_CLASS(qbInspectorSpellingReplacementDialog);
};
