#pragma once

// The editor of the engine's personal word list, the words every check accepts. It works only through
// the engine, which rewrites its file after each change; the list box is all it keeps.

#include <wx/dialog.h>

class wxListBox;
class wxSpellCheckEngineInterface;
class wxTextCtrl;

class qbPersonalDictionaryDialog : public wxDialog
{
public:
    qbPersonalDictionaryDialog() = default;
    qbPersonalDictionaryDialog(wxWindow* parent, wxSpellCheckEngineInterface* engine, wxWindowID id = 10000,
                               const wxString& title = _("Personal Dictionary"),
                               const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(267, 185),
                               long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxTAB_TRAVERSAL);

    bool Create(wxWindow* parent, wxSpellCheckEngineInterface* engine, wxWindowID id = 10000,
                const wxString& title = _("Personal Dictionary"), const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxSize(267, 185),
                long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
    void CreateControls();
    // Sorted by character code, upper-case letters first.
    void PopulateWordList();

    void OnAdd(wxCommandEvent& event);
    void OnReplace(wxCommandEvent& event);
    void OnRemove(wxCommandEvent& event);
    void OnClear(wxCommandEvent& event);
    void OnSearch(wxCommandEvent& event);
    void OnHelp(wxCommandEvent& event);
    void OnUpdateNeedsSelection(wxUpdateUIEvent& event);
    void OnUpdateClear(wxUpdateUIEvent& event);

    wxTextCtrl* GetWordField() const { return m_wordField; }
    wxListBox* GetWordList() const { return m_wordList; }

    // Whether any operation changed the list; callers read it once the dialog has closed.
    bool m_modified = false;

private:
    wxString FieldText() const;
    wxString SelectedText() const;

    wxTextCtrl* m_wordField = nullptr;
    wxListBox* m_wordList = nullptr;
    wxSpellCheckEngineInterface* m_engine = nullptr;

    wxDECLARE_CLASS(qbPersonalDictionaryDialog);
    wxDECLARE_EVENT_TABLE();
};
