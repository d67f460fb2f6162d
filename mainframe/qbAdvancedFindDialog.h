#pragma once

// The main window's find and replace dialog: what to find and what to put in its place, the
// switches, where to look (the selection, the section, the whole project), and Find Next, Replace,
// Replace All and Find All. It stays open beside the editor; the main window keeps one.

#include "documents/ProjectSearch.h"
#include "richtextutils/wxRichTextAdvancedFindDialogHelper.h"
#include "richtextutils/wxRichTextAdvancedFindPreset.h"

#include <wx/dialog.h>

#include <functional>
#include <memory>
#include <vector>

class qbAdvancedFindPresetCollectionSource;
class qbProject;
class wxButton;
class wxRichTextAdvancedFindPresetLibraryChoice;
class wxRichTextAdvancedFindPresetListBox;
class wxCheckBox;
class wxComboBox;
class wxListBox;
class wxRadioBox;
class wxRichTextCtrl;
class wxStaticText;
class wxTextCtrl;
class qbAdvancedFindDialog;

// The criteria menus of the find dialog, answering from its criteria record and fields.
class wxRichTextAdvancedFindDialogHelper : public wxRichTextAdvancedFindDialogHelperBase
{
public:
    void SetDialog(qbAdvancedFindDialog* dialog);
    qbAdvancedFindDialog* GetDialog() const { return m_dialog; }

    wxRichTextAdvancedFindPreset* GetCriteria() override;
    wxTextEntry* GetFindTextCtrl() override;
    wxTextEntry* GetReplaceTextCtrl() override;
    wxTextCtrl* GetFindDescriptionCtrl() override;
    wxTextCtrl* GetReplaceDescriptionCtrl() override;

private:
    qbAdvancedFindDialog* m_dialog = nullptr;
};

// Where a Find All lists its matches. The inspector installs one when it is there; answering false
// (or none installed) lists them in the dialog itself.
using qbFindResultsListener = std::function<bool(const std::vector<qbFindMatch>& matches)>;

class qbAdvancedFindDialog : public wxDialog
{
public:
    enum Scope
    {
        ScopeSelection,
        ScopeSection,
        ScopeProject,
        ScopeChosen
    };

    qbAdvancedFindDialog(wxWindow* parent);
    ~qbAdvancedFindDialog() override;

    // The open dialog, if any.
    static qbAdvancedFindDialog* Get();
    // Opens the dialog, or raises it; from the start, the next search begins at the project's start.
    static qbAdvancedFindDialog* ShowFor(wxWindow* frame, bool fromStart);
    // The dialog searching the whole project for one style (kind: paragraph 1, character 2, list 3,
    // box 4) and, when a replacement is named, putting that style in its place; no text and nothing
    // of an earlier search.
    static qbAdvancedFindDialog* ShowForStyle(wxWindow* frame, bool fromStart, int kind, const wxString& find,
                                              const wxString& replace = wxString());
    static void SetResultsListener(const qbFindResultsListener& listener);

    // The dialog's criteria prepared for matching; false (with the reason in the status line) when
    // the expression does not compile or there is nothing to find.
    bool PrepareCriteria(wxRichTextAdvancedFindPreset& preset, bool forReplacing);

    // The commands; each says in the status line what it did.
    bool FindNext();
    bool ReplaceCurrent();
    int ReplaceAll();
    // False when cancelled.
    bool FindAll();

    const std::vector<qbFindMatch>& GetMatches() const { return m_matches; }
    wxString GetStatus() const;
    // Opens the match's section with the match selected. Without `mayFocus` the keyboard stays
    // where it is, whatever "Focus the editor after find" says: a list being stepped through.
    static bool OpenMatch(const qbFindMatch& match, bool mayFocus = true);

    void SetFindText(const wxString& text);
    void SetReplaceText(const wxString& text);
    void SetScope(Scope scope);
    // Forgets the texts searched for and replaced with; the texts shown stay.
    void ClearHistory();
    void SetMatchCase(bool on);
    void SetWholeWord(bool on);
    void SetRegularExpression(bool on);

    // The further options: on OK the two switches of the criteria change (and the prompt's is kept
    // for the next session).
    void ShowFurtherOptions();
    // The documents the Chosen documents scope searches, ticked in the project's tree.
    bool ChooseDocuments();
    void SetChosenDocuments(const std::vector<int>& ids) { m_chosen = ids; }
    const std::vector<int>& GetChosenDocuments() const { return m_chosen; }

    // The presets pane: the library choice over the list of its presets, the user's own ("Global")
    // and the project's.
    void ShowPresets(bool show);
    bool ArePresetsShown() const { return m_presetsShown; }
    // The preset's criteria become the dialog's (keeping its own two further options), and with
    // findNow Find Next runs.
    bool ApplyPreset(const wxRichTextAdvancedFindPreset& preset, bool findNow);
    // The dialog's criteria as a new preset of the chosen library, named in the preset dialog.
    bool SaveToPreset();
    // The selected preset through the preset dialog; stored when it changed.
    bool EditPreset();
    wxRichTextAdvancedFindPresetListBox* GetPresetList() const { return m_presetList; }
    wxRichTextAdvancedFindPresetLibraryChoice* GetLibraryChoice() const { return m_libraryChoice; }

    // The styles, formatting and objects added from the criteria menus.
    wxRichTextAdvancedFindPreset& GetCriteria() { return m_criteria; }
    wxRichTextAdvancedFindDialogHelper& GetCriteriaHelper() { return m_helper; }
    wxComboBox* GetFindTextCtrl() const { return m_findText; }
    wxComboBox* GetReplaceTextCtrl() const { return m_replaceText; }
    wxTextCtrl* GetFindDescriptionCtrl() const { return m_findDescription; }
    wxTextCtrl* GetReplaceDescriptionCtrl() const { return m_replaceDescription; }

private:
    void SetStatus(const wxString& text);
    // The rich-text document the user is working in and its editor, or null.
    qbRichTextScrap* CurrentDocument(wxRichTextCtrl** ctrl) const;
    static qbProject* CurrentProject();
    void ListMatches();
    // The fields and switches from the criteria, and their summaries.
    void UpdateControlsFromCriteria();
    wxRichTextAdvancedFindPreset* SelectedPreset() const;
    // The documents the scope searches across (the whole project or the chosen ones), in tree
    // order; empty for the selection and the section.
    std::vector<qbRichTextScrap*> DocumentsInScope() const;
    // Asked once when a search leaves the document it started in, if the criteria say so. False
    // when the user said No; yesToAll offers the button for the rest of the run.
    bool AskToSearchNextDocument(bool yesToAll);

    void OnFindNext(wxCommandEvent& event);
    void OnReplace(wxCommandEvent& event);
    void OnReplaceAll(wxCommandEvent& event);
    void OnFindAll(wxCommandEvent& event);
    void OnResultChosen(wxCommandEvent& event);
    void OnClose(wxCommandEvent& event);
    void OnCloseWindow(wxCloseEvent& event);

    wxComboBox* m_findText = nullptr;
    wxComboBox* m_replaceText = nullptr;
    wxTextCtrl* m_findDescription = nullptr;
    wxTextCtrl* m_replaceDescription = nullptr;
    wxRichTextAdvancedFindPreset m_criteria;
    wxRichTextAdvancedFindDialogHelper m_helper;
    wxCheckBox* m_matchCase = nullptr;
    wxCheckBox* m_wholeWord = nullptr;
    wxCheckBox* m_regEx = nullptr;
    wxRadioBox* m_scope = nullptr;
    wxStaticText* m_status = nullptr;
    wxListBox* m_results = nullptr;
    wxRichTextAdvancedFindPreset m_history;
    std::vector<qbFindMatch> m_matches;
    // The next search starts at the first document of the project.
    bool m_fromStart = false;
    std::vector<int> m_chosen;
    std::unique_ptr<qbAdvancedFindPresetCollectionSource> m_source;
    wxWindow* m_presetsPane = nullptr;
    wxButton* m_presetsButton = nullptr;
    wxRichTextAdvancedFindPresetLibraryChoice* m_libraryChoice = nullptr;
    wxRichTextAdvancedFindPresetListBox* m_presetList = nullptr;
    bool m_presetsShown = false;

    wxDECLARE_CLASS(qbAdvancedFindDialog);
};
