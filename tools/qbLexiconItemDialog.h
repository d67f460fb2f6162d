#pragma once

// One lexicon reference of the project's Epub and speech output: a PLS lexicon resource of the
// project, or a lexicon made from a project and a global string table, with its phonetic alphabet
// and language. Opened from the Accessibility page's lexicon list to add and edit references.

#include "project/qbAccessibilitySettings.h"

#include <wx/arrstr.h>
#include <wx/dialog.h>

class wxRadioButton;

class qbLexiconItemDialog : public wxDialog
{
public:
    enum
    {
        ID_LEXICON_ITEM_DIALOG = 26900,
        ID_PLS_RESOURCE = 26901,
        ID_RESOURCE = 26902,
        ID_STRING_TABLES = 26903,
        ID_GLOBAL_TABLE = 26904,
        ID_PROJECT_TABLE = 26905,
        ID_ALPHABET = 26906,
        ID_LANGUAGE = 26907
    };

    qbLexiconItemDialog() = default;
    qbLexiconItemDialog(wxWindow* parent, wxWindowID id = ID_LEXICON_ITEM_DIALOG, const wxString& caption = _("Lexicon"),
                        const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(267, 185),
                        long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX);
    bool Create(wxWindow* parent, wxWindowID id = ID_LEXICON_ITEM_DIALOG, const wxString& caption = _("Lexicon"),
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(267, 185),
                long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX);

    // Set before the dialog is shown; the caller takes the lexicon back after OK.
    void SetLexicon(const qbEpubLexicon& lexicon) { m_lexicon = lexicon; }
    const qbEpubLexicon& GetLexicon() const { return m_lexicon; }
    void SetGlobalTableNames(const wxArrayString& names) { m_globalTableNames = names; }
    void SetProjectTableNames(const wxArrayString& names) { m_projectTableNames = names; }
    void SetResourceNames(const wxArrayString& names) { m_resourceNames = names; }

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

    // The language list: every code of the language table, and the part before its first "-",
    // each once, sorted.
    static wxArrayString LanguageChoices(const wxArrayString& codes);

    static bool ShowToolTips();

private:
    void CreateControls();
    void OnUpdateResource(wxUpdateUIEvent& event);
    void OnUpdateTables(wxUpdateUIEvent& event);
    void OnHelp(wxCommandEvent& event);

    qbEpubLexicon m_lexicon;
    wxArrayString m_globalTableNames;
    wxArrayString m_projectTableNames;
    wxArrayString m_resourceNames;
    wxRadioButton* m_plsButton = nullptr;
    wxRadioButton* m_tablesButton = nullptr;

    wxDECLARE_DYNAMIC_CLASS(qbLexiconItemDialog);
};
