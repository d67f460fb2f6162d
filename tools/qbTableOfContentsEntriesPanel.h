#pragma once

// The entries of one navigation map as an indented list, with the selected entry's title, level,
// document id and bookmark beside it. Every change goes into the map at once; the panel owns
// neither the map nor the project. Without a project, or with a read-only one, only the list works.

#include <wx/panel.h>

class ebNavMap;
class qbProject;
class wxButton;
class wxListBox;
class wxSpinCtrl;
class wxTextCtrl;

class qbTableOfContentsEntriesPanel : public wxPanel
{
public:
    enum
    {
        ID_ENTRIES_LIST = 27081,
        ID_ADD = 27082,
        ID_REMOVE = 27083,
        ID_CLEAR_ALL = 27084,
        ID_MOVE_UP = 27085,
        ID_MOVE_DOWN = 27086,
        ID_TITLE = 27087,
        ID_LEVEL = 27088,
        ID_DOCUMENT_ID = 27089,
        ID_BOOKMARK = 27090,
        ID_CHANGE_TARGET = 27091
    };

    qbTableOfContentsEntriesPanel() { Init(); }
    qbTableOfContentsEntriesPanel(wxWindow* parent, wxWindowID id = wxID_ANY,
                                  const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                                  long style = wxTAB_TRAVERSAL);
    bool Create(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);
    void Init();
    void CreateControls();

    void SetProject(qbProject* project) { m_project = project; }
    qbProject* GetProject() const { return m_project; }
    // Forgets the selection and the field values; the list is refilled by the next transfer.
    void SetNavMap(ebNavMap* map);
    ebNavMap* GetNavMap() const { return m_navMap; }
    int GetSelection() const { return m_selection; }

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

    wxString GetEntryLabel(int index) const;
    void LoadEntry();
    void StoreEntry();
    void SelectEntry(int index);
    void RefreshList(int index);
    // The same as the buttons, without the questions; the tests and the handlers share them.
    void RemoveSelected();
    void ClearAll();
    void MoveSelected(bool up);

    wxListBox* GetList() const { return m_list; }
    wxTextCtrl* GetTitleCtrl() const { return m_titleCtrl; }
    wxSpinCtrl* GetLevelCtrl() const { return m_levelCtrl; }
    wxTextCtrl* GetDocumentIdCtrl() const { return m_documentIdCtrl; }
    wxTextCtrl* GetBookmarkCtrl() const { return m_bookmarkCtrl; }

protected:
    // Asks a yes-or-no question; tests answer it themselves.
    virtual bool Confirm(const wxString& message, const wxString& caption);

private:
    bool CanEdit() const;
    void FillControls();
    void ReadControls();
    void SetTarget(long documentId, const wxString& bookmark);

    void OnSelect(wxCommandEvent& event);
    void OnAdd(wxCommandEvent& event);
    void OnRemove(wxCommandEvent& event);
    void OnClearAll(wxCommandEvent& event);
    void OnMoveUp(wxCommandEvent& event);
    void OnMoveDown(wxCommandEvent& event);
    void OnChangeTarget(wxCommandEvent& event);
    void OnTitleChanged(wxCommandEvent& event);
    void OnLevelChanged(wxCommandEvent& event);
    void OnUpdateAdd(wxUpdateUIEvent& event);
    void OnUpdateNeedsSelection(wxUpdateUIEvent& event);
    void OnUpdateClearAll(wxUpdateUIEvent& event);
    void OnUpdateMoveUp(wxUpdateUIEvent& event);
    void OnUpdateMoveDown(wxUpdateUIEvent& event);

    qbProject* m_project;
    ebNavMap* m_navMap;
    int m_selection;
    wxString m_title;
    int m_level;
    wxString m_documentId;
    wxString m_bookmark;
    bool m_updating;

    wxListBox* m_list;
    wxTextCtrl* m_titleCtrl;
    wxSpinCtrl* m_levelCtrl;
    wxTextCtrl* m_documentIdCtrl;
    wxTextCtrl* m_bookmarkCtrl;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(qbTableOfContentsEntriesPanel);
};
