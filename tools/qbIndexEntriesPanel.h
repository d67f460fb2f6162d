#pragma once

// The collected index entries of a project's data as a list, with the chosen entry's text and keys
// to correct and the document it points into. Entries are removed, cleared, moved and sorted here,
// never added: they come from the index marks in the book. Every edit goes into the list at once.

#include <wx/panel.h>

class qbQuobeProjectData;
class tsProject;
class wxListBox;
class wxStaticText;
class wxTextCtrl;

class qbIndexEntriesPanel : public wxPanel
{
public:
    enum
    {
        ID_LIST = 27061,
        ID_ENTRY = 27062,
        ID_KEY1 = 27063,
        ID_KEY2 = 27064,
        ID_REMOVE = 27065,
        ID_SORT = 27066,
        ID_CLEAR_ALL = 27067,
        ID_MOVE_UP = 27068,
        ID_MOVE_DOWN = 27069,
        ID_DOCUMENT = 27070,
        ID_KEY3 = 27071
    };

    qbIndexEntriesPanel() { Init(); }
    qbIndexEntriesPanel(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                        const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);
    bool Create(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);
    void Init();
    void CreateControls();

    void SetProject(tsProject* project) { m_project = project; }
    void SetProjectData(qbQuobeProjectData* data) { m_data = data; }

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

    void StoreCurrentEntry();
    void LoadCurrentEntry();
    // -1 shows none.
    void ShowEntry(int index);
    // -1 keeps the row selected before.
    void UpdateList(int index);
    wxString GetEntryLabel(int index) const;
    int GetCurrentIndex() const { return m_current; }

    // What the buttons do once their questions are answered.
    void RemoveCurrent();
    void ClearAll();
    void MoveCurrent(bool up);
    void SortEntries();

    wxListBox* GetList() const { return m_list; }
    wxStaticText* GetEntriesLabel() const { return m_entriesLabel; }
    wxTextCtrl* GetDocumentCtrl() const { return m_documentCtrl; }

private:
    size_t Count() const;
    bool CanEdit() const;
    bool Confirm(const wxString& message, const wxString& caption);

    void OnEntrySelected(wxCommandEvent& event);
    void OnEntryTextChanged(wxCommandEvent& event);
    void OnRemoveEntry(wxCommandEvent& event);
    void OnSortEntries(wxCommandEvent& event);
    void OnClearAll(wxCommandEvent& event);
    void OnMoveUp(wxCommandEvent& event);
    void OnMoveDown(wxCommandEvent& event);
    void OnUpdateIfEntrySelected(wxUpdateUIEvent& event);
    void OnUpdateRemoveEntry(wxUpdateUIEvent& event);
    void OnUpdateIfEntries(wxUpdateUIEvent& event);
    void OnUpdateMoveUp(wxUpdateUIEvent& event);
    void OnUpdateMoveDown(wxUpdateUIEvent& event);

    wxStaticText* m_entriesLabel;
    wxListBox* m_list;
    wxTextCtrl* m_documentCtrl;
    tsProject* m_project;
    qbQuobeProjectData* m_data;
    bool m_updating;
    bool m_firstShow;
    wxString m_text;
    wxString m_key1;
    wxString m_key2;
    wxString m_key3;
    int m_current;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(qbIndexEntriesPanel);
};
