#pragma once

// A repair tool for a project kept in SQLite: delete a document without opening it, compact the
// database or load and save every document; list the raw rows of the object table, with rows
// whose document (or parent) no longer exists marked as orphans, and delete rows.

#include <wx/dialog.h>
#include <wx/treectrl.h>

#include <memory>
#include <vector>

class tsDocument;
class tsProject;
class wxHtmlWindow;
class wxListCtrl;
class wxListEvent;

// One row of the object table as the list shows it.
struct tsMaintenanceListData
{
    wxString m_id;
    wxString m_parentId;
    wxString m_title;
    wxString m_dataType;
    wxString m_status;
    wxDateTime m_created;
};

class tsProjectMaintenanceDialog : public wxDialog
{
public:
    tsProjectMaintenanceDialog(tsProject* project, wxWindow* parent, wxWindowID id = wxID_ANY,
                               const wxString& caption = _("Project Maintenance"),
                               const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(267, 185),
                               long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER);

    wxTreeCtrl* GetDocumentTree() const { return m_tree; }
    wxListCtrl* GetRecordList() const { return m_records; }
    // The rows in the list's order.
    std::vector<const tsMaintenanceListData*> GetRows() const;

    // What a row's status is: "Deleting", "Orphan" or "OK".
    static wxString StatusOf(tsProject* project, const wxString& id, const wxString& parentId);

    void FillRecords();
    void SortRecords(int column);
    bool DeleteRecord(const tsMaintenanceListData& row);

private:
    void CreateControls();
    void FillTree();
    void AddToTree(const wxTreeItemId& parent, tsDocument* document);
    void ShowDocumentInfo(tsDocument* document);
    tsDocument* SelectedDocument() const;

    void OnTreeSelection(wxTreeEvent& event);
    void OnDeleteDocument(wxCommandEvent& event);
    void OnUpdateDeleteDocument(wxUpdateUIEvent& event);
    void OnCompact(wxCommandEvent& event);
    void OnResaveAll(wxCommandEvent& event);
    void OnUpdateResaveAll(wxUpdateUIEvent& event);
    void OnColumnClick(wxListEvent& event);
    void OnDeleteRecord(wxCommandEvent& event);
    void OnUpdateDeleteRecord(wxUpdateUIEvent& event);
    void OnDeleteOrphans(wxCommandEvent& event);

    tsProject* m_project;
    wxTreeCtrl* m_tree = nullptr;
    wxHtmlWindow* m_info = nullptr;
    wxListCtrl* m_records = nullptr;
    bool m_filling = false;
    std::vector<std::unique_ptr<tsMaintenanceListData>> m_rows;

    wxDECLARE_CLASS(tsProjectMaintenanceDialog);
};
