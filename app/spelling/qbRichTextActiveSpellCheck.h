#pragma once

// The program's as-you-type spell checker: marks and suggestions come from the program's engine, words
// the writer adds go to the personal word list or the project's "Spelling" list, and the other open
// editors are marked again when the lists change.

#include "richtextutils/wxRichTextActiveSpellCheck.h"

class qbMySpellInterface;
class qbSettings;

class qbRichTextActiveSpellCheck : public wxRichTextActiveSpellCheck
{
public:
    qbRichTextActiveSpellCheck();

    // The engine the application owns; none leaves every word unmarked.
    void SetEngine(qbMySpellInterface* engine) { m_engine = engine; }
    qbMySpellInterface* GetEngine() const { return m_engine; }
    // The web search address with "$TEXT$" where the query goes (the "Files/WebSearchCommand" setting).
    void SetWebSearchCommand(const wxString& command) { m_webSearchCommand = command; }
    // Where an added word goes is read from these settings ("Misc/SpellCheckExceptionsMode"); without
    // them the writer is asked.
    void SetSettings(const qbSettings* settings) { m_settings = settings; }

    bool UpdateMarks(wxRichTextParagraphLayoutBox* buffer, wxRichTextParagraphLayoutBox* focus, long caret,
                     bool checkWords, bool flag, const wxRichTextRange& range,
                     wxRichTextRange& changed) override;
    wxArrayString SuggestFor(const wxString& word) override;
    bool OnRecheckCommand(wxRichTextCtrl* control, wxCommandEvent& event) override;
    bool ShowSpellingOptions(wxRichTextCtrl* control, wxCommandEvent& event) override;
    bool AddWordFromMenu(wxRichTextCtrl* control, const wxString& word) override;
    bool IgnoreWordFromMenu(wxRichTextCtrl* control, const wxString& word) override;
    bool SearchWebForWord(wxRichTextCtrl* control, const wxString& word) override;
    wxMenu* CreateSpellingMenu(wxRichTextActiveSpellCheckHelper* helper, wxMenu* normalMenu) override;
    // Every other open editor is marked again (or cleared when checking is off).
    bool OnWordListChanged(wxRichTextCtrl* control, const wxString& word) override;

    // The address a web search for the word opens.
    static wxString WebSearchURL(const wxString& command, const wxString& word);
    // Without a dictionary nothing is marked; the writer is told once, when checking first runs.
    void SetMissingDictionaryMessage(const wxString& message) { m_missingDictionary = message; }

private:
    qbMySpellInterface* m_engine = nullptr;
    const qbSettings* m_settings = nullptr;
    wxString m_webSearchCommand;
    wxString m_missingDictionary;
    bool m_missingDictionaryReported = false;
};
