#pragma once

// The preferences page of spell checking: the dictionary language, the folders searched for
// dictionaries, where added words go, the next-document prompt and checking as you type.

#include "app/settings/qbSettingsPages.h"

class qbDictionaryManager;
class wxChoice;
class wxSpellCheckEngineInterface;
class wxTextCtrl;

class qbSpellingSettingsPage : public qbSettingsPageBase
{
public:
    // Without a manager (or engine) the application's are used; without an application the
    // language list holds "(none)" only.
    qbSpellingSettingsPage(wxWindow* parent, qbSettings& settings, wxConfigBase* config,
                           qbDictionaryManager* manager = nullptr, wxSpellCheckEngineInterface* engine = nullptr);

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

    void RefreshDictionaryList(bool keepSelection);
    wxChoice* GetLanguageChoice() const { return m_language; }

private:
    void StoreLanguage();
    void OnImportDictionary(wxCommandEvent& event);
    void OnEditPersonalDictionary(wxCommandEvent& event);

    qbDictionaryManager* m_manager;
    wxSpellCheckEngineInterface* m_engine;
    wxChoice* m_language = nullptr;
    wxTextCtrl* m_searchPath = nullptr;
    // The manager's language when the page was filled, to tell a change.
    wxString m_languageAtFill;
};
