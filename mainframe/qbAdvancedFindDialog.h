#pragma once

// The main window's find and replace dialog, on the rich-text library's: where to look (the
// selection, the section, chosen documents, the whole project), Find Next going on from the last
// match through the project's tree, Replace, Replace All with one undo step per section, Find All
// for a list of matches, the Global and Project presets, and a note's text shown in the dialog's
// own editor when a match lies in it. It stays open beside the editor; the main window keeps one.

#include "documents/ProjectSearch.h"
#include "richtextutils/wxRichTextAdvancedFindDialog.h"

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

// Where a Find All lists its matches. The inspector installs one when it is there; answering false
// (or none installed) lists them in the dialog itself.
using qbFindResultsListener = std::function<bool(const std::vector<qbFindMatch>& matches)>;

class qbAdvancedFindDialog : public wxRichTextAdvancedFindDialog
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
    // The dialog searching the whole project for paragraphs (or text spans) that have any of the
    // attributes the toolkit's attribute flags name, whatever their values.
    static qbAdvancedFindDialog* ShowForAttributes(wxWindow* frame, bool paragraph, long flags);
    static void SetResultsListener(const qbFindResultsListener& listener);

    // The dialog's criteria prepared for matching; false (with the reason in the status line) when
    // the expression does not compile or there is nothing to find.
    bool PrepareCriteria(wxRichTextAdvancedFindPreset& preset, bool forReplacing);

    // The commands; each says in the status line what it did.
    bool FindNext() override;
    bool Replace() override;
    bool ReplaceAll() override;
    bool ReplaceCurrent() { return Replace(); }
    // The matches the last Replace All replaced.
    int GetReplacementCount() const { return m_replacementCount; }
    // False when cancelled.
    bool FindAll();

    bool DoFind(wxRichTextAdvancedFindPreset& criteria) override;
    bool DoReplace(wxRichTextAdvancedFindPreset& criteria) override;
    bool DoReplaceAll(wxRichTextAdvancedFindPreset& criteria) override;
    void ShowFurtherOptions(wxRichTextAdvancedFindPreset& criteria) override;
    // The further options of the dialog's own criteria.
    void ShowFurtherOptions() { ShowFurtherOptions(m_criteria); }
    bool HasFurtherOptions() const override { return true; }
    // The first document of the search's scope, with the caret at its start.
    bool GoToStart() override;
    wxWindow* CreateObjectEditor() override;

    // The content object's text in the dialog's own editor, the object selected in the main
    // editor; the dialog's editor, or null when the object cannot be read.
    wxRichTextCtrl* ShowObjectContent(wxRichTextCtrl* mainCtrl, qbRichTextScrap* document, int unit, int object);

    const std::vector<qbFindMatch>& GetMatches() const { return m_matches; }
    wxString GetStatus() const { return GetStatusLine(); }
    // Opens the match's section with the match selected. Without `mayFocus` the keyboard stays
    // where it is, whatever "Focus the editor after find" says: a list being stepped through.
    static bool OpenMatch(const qbFindMatch& match, bool mayFocus = true);

    void SetScope(Scope scope);
    // Forgets the texts searched for and replaced with (in the history file too); the texts shown stay.
    void ClearHistory();
    // The histories into the application's history file, when there is one.
    void SaveHistory() const;
    void SetMatchCase(bool on);
    void SetWholeWord(bool on);
    void SetRegularExpression(bool on);

    // The documents the Chosen documents scope searches, ticked in the project's tree.
    bool ChooseDocuments();
    void SetChosenDocuments(const std::vector<int>& ids) { m_chosen = ids; }
    const std::vector<int>& GetChosenDocuments() const { return m_chosen; }

    // The dialog's criteria as a new preset of the chosen library, named in the preset dialog.
    bool SaveToPreset() override;
    // The selected preset through the preset dialog; stored when it changed.
    bool EditPreset() override;

protected:
    void CreateExtraControls(wxBoxSizer* column) override;

private:
    void SetStatus(const wxString& text) { SetStatusLine(text); }
    // The rich-text document the user is working in and its editor, or null.
    qbRichTextScrap* CurrentDocument(wxRichTextCtrl** ctrl) const;
    static qbProject* CurrentProject();
    void ListMatches();
    // The documents the scope searches across (the whole project or the chosen ones), in tree
    // order; empty for the selection and the section.
    std::vector<qbRichTextScrap*> DocumentsInScope() const;
    // Where the search driver may go for this scope; false (with the reason shown) when nowhere.
    bool PrepareSearchScope();
    // Asked once when a Replace All leaves the document it started in, if the criteria say so.
    // False when the user said No.
    bool AskToSearchNextDocument();

    void OnResultChosen(wxCommandEvent& event);
    void OnCloseWindow(wxCloseEvent& event);

    wxRadioBox* m_scope = nullptr;
    wxListBox* m_results = nullptr;
    std::vector<qbFindMatch> m_matches;
    int m_replacementCount = 0;
    // The next search starts at the first document of the scope.
    bool m_fromStart = false;
    std::vector<int> m_chosen;
    // The scope of the last search; another one starts the next search afresh.
    int m_searchedScope = -1;

    wxDECLARE_CLASS(qbAdvancedFindDialog);
};
