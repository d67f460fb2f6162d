#pragma once

// The HTML Help page of the project properties: the options of compiled help books (the contents
// file's encoding and language, the first topic id, which keywords go into the keyword index, what
// happens to the working folder and the map files) and the project's own keyword index, each
// keyword leading to places in the book's sections. The page edits a copy of the settings of its
// own and hands the whole record to the dialog's working copy when the dialog is confirmed.

#include "project/ProjectPageSettings.h"

#include <wx/panel.h>

class tsDocument;
class wxComboBox;
class wxListBox;
class wxNotebook;
class wxTextCtrl;
class wxUpdateUIEvent;

class qbProjectPropertiesHTMLHelpPage : public wxPanel
{
public:
    enum
    {
        ID_NOTEBOOK = 27480,
        ID_ENCODING = 27481,
        ID_LANGUAGE = 27482,
        ID_TOPIC_ID_START = 27483,
        ID_ADD_EDITABLE_KEYWORDS = 27484,
        ID_ADD_HEADINGS = 27485,
        ID_ADD_INDEX_ENTRIES = 27486,
        ID_REMOVE_WORKING_FOLDER = 27487,
        ID_COPY_HEADER_FILES = 27488,
        ID_KEYWORDS = 27489,
        ID_TARGETS = 27490,
        ID_ADD_KEYWORD = 27491,
        ID_RENAME_KEYWORD = 27492,
        ID_DELETE_KEYWORD = 27493,
        ID_CLEAR_KEYWORDS = 27494,
        ID_ADD_URL = 27495,
        ID_DELETE_URL = 27496,
        ID_EDIT_URL = 27497
    };

    qbProjectPropertiesHTMLHelpPage() { Init(); }
    qbProjectPropertiesHTMLHelpPage(wxWindow* parent, wxWindowID id = wxID_ANY,
                                    const wxPoint& pos = wxDefaultPosition,
                                    const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);

    void Init();
    bool Create(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);
    void CreateControls();

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

    // Fills the keyword list and selects the row (its targets shown), or empties both lists.
    void RefreshKeywordList(int row);
    void ShowKeywordTargets(int keyword);

    const qbHtmlHelpSettings& GetSettings() const { return m_settings; }
    wxNotebook* GetNotebook() const { return m_notebook; }

    static bool ShowToolTips();

private:
    void OnAddKeywordClick(wxCommandEvent& event);
    void OnRenameKeywordClick(wxCommandEvent& event);
    void OnDeleteKeywordClick(wxCommandEvent& event);
    void OnClearAllKeywordsClick(wxCommandEvent& event);
    void OnAddURLClick(wxCommandEvent& event);
    void OnDeleteURLClick(wxCommandEvent& event);
    void OnEditURLClick(wxCommandEvent& event);
    void OnKeywordSelected(wxCommandEvent& event);
    void OnUpdateEditable(wxUpdateUIEvent& event);
    void OnUpdateKeywordSelected(wxUpdateUIEvent& event);
    void OnUpdateTargetSelected(wxUpdateUIEvent& event);

    // The target picker over the book's sections, preselecting the document and bookmark given;
    // false when nothing usable was chosen (the user was told when it was no section).
    bool ChooseTarget(tsDocument* current, const wxString& currentBookmark, wxString& title, wxString& url);
    // The keyword selected and the row of its target selected; -1 when none.
    int SelectedKeyword() const;
    int SelectedTarget() const;
    bool IsReadOnly() const;
    int Ask(const wxString& question);

    wxNotebook* m_notebook;
    wxComboBox* m_encodingCtrl;
    wxComboBox* m_languageCtrl;
    wxTextCtrl* m_topicIdStartCtrl;
    wxListBox* m_keywordList;
    wxListBox* m_targetList;
    int m_encodingIndex;
    int m_languageIndex;
    qbHtmlHelpSettings m_settings;
    bool m_updating;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(qbProjectPropertiesHTMLHelpPage);
    wxDECLARE_EVENT_TABLE();
};
