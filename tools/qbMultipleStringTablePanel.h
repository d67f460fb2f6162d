#pragma once

// The one editor of a set of string tables: a choice of the table, commands on whole tables
// (add, delete, rename, import, export) and a grid of the chosen table's strings with commands on
// them. It edits the set it is given in place and never owns it; the project properties dialog
// gives it the working copy, so changes reach the project only through that dialog's OK.

#include "richtextutils/wxPropertyEditorData.h"

#include <wx/bitmap.h>
#include <wx/icon.h>
#include <wx/panel.h>

class tsProject;
class wxChoice;
class wxPropertyEditorCtrl;
class wxPropertyEditorCtrlEvent;
class wxStringTable;
class wxStringTables;
class wxUpdateUIEvent;

// The grid's model: one multi-line text property per string of the table shown.
class qbStringTableData : public wxPropertyEditorData
{
public:
    qbStringTableData() = default;

    bool PropertyChanged(tlProperty* property, const wxVariant& oldValue, bool edited) override;
    bool IsPropertyEnabled(tlProperty*) override { return true; }
    wxString GetPropertyToSelect() override { return wxEmptyString; }
    void DataChanged() override { NotifyModified(); }
    // Marks the owner project changed, when there is one.
    void NotifyModified();

    tsProject* GetProject() const { return m_project; }
    void SetProject(tsProject* project) { m_project = project; }
    wxStringTable* GetTable() const { return m_table; }
    void SetTable(wxStringTable* table) { m_table = table; }

private:
    tsProject* m_project = nullptr;
    wxStringTable* m_table = nullptr;
};

class qbMultipleStringTablePanel : public wxPanel
{
public:
    enum
    {
        ID_TABLES = 26971,
        ID_ADD_TABLE = 26972,
        ID_DELETE_TABLE = 26973,
        ID_RENAME_TABLE = 26974,
        ID_IMPORT_TABLE = 26975,
        ID_EXPORT_TABLE = 26976,
        ID_GRID = 26977,
        ID_ADD_STRING = 26978,
        ID_DELETE_STRING = 26979,
        ID_RENAME_STRING = 26980,
        ID_CLEAR_ALL = 26984
    };

    qbMultipleStringTablePanel() { Init(); }
    qbMultipleStringTablePanel(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                               const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL | wxNO_BORDER)
    {
        Init();
        Create(parent, id, pos, size, style);
    }
    ~qbMultipleStringTablePanel() override;

    void Init();
    bool Create(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL | wxNO_BORDER);
    void CreateControls();

    // Set before the panel is filled.
    void SetStringTables(wxStringTables* tables) { m_tables = tables; }
    wxStringTables* GetStringTables() const { return m_tables; }
    void SetProject(tsProject* project) { m_data.SetProject(project); }
    void SetInitialTableName(const wxString& name) { m_initialTableName = name; }
    void SetReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool IsReadOnly() const { return m_readOnly; }

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

    // Empty when there are no tables or none is chosen.
    wxString GetSelectedTableName() const;
    // -1 shows none.
    void ShowTable(int index);
    void UpdateTableList();
    bool IsModified() const { return m_modified; }
    int GetShownIndex() const { return m_shownIndex; }
    wxStringTable* GetShownTable() const { return m_data.GetTable(); }
    wxChoice* GetTableChoice() const { return m_tableChoice; }
    wxPropertyEditorCtrl* GetGrid() const { return m_grid; }

    static wxBitmap GetBitmapResource(const wxString& name);
    static wxIcon GetIconResource(const wxString&) { return wxNullIcon; }
    static bool ShowToolTips();

private:
    void OnTableSelected(wxCommandEvent& event);
    void OnAddTable(wxCommandEvent& event);
    void OnDeleteTable(wxCommandEvent& event);
    void OnTableProperties(wxCommandEvent& event);
    void OnImportTable(wxCommandEvent& event);
    void OnExportTable(wxCommandEvent& event);
    void OnAddString(wxCommandEvent& event);
    void OnDeleteString(wxCommandEvent& event);
    void OnRenameString(wxCommandEvent& event);
    void OnClearAll(wxCommandEvent& event);
    void OnPropertyGridChanged(wxPropertyEditorCtrlEvent& event);
    void OnUpdateIfEditable(wxUpdateUIEvent& event);
    void OnUpdateIfTableEditable(wxUpdateUIEvent& event);
    void OnUpdateIfStringSelected(wxUpdateUIEvent& event);
    void OnUpdateIfTable(wxUpdateUIEvent& event);

    // The owner project marked changed, the modified flag set and the Configurations page told,
    // so that its string table choices list the names now in the set.
    void TableChanged();
    void StringsChanged();
    // The name of the string selected in the grid; empty when none is.
    wxString SelectedStringName() const;
    void CommitPendingEdit();

    wxChoice* m_tableChoice = nullptr;
    wxPropertyEditorCtrl* m_grid = nullptr;
    wxStringTables* m_tables = nullptr;
    bool m_filling = false;
    qbStringTableData m_data;
    int m_shownIndex = -1;
    bool m_modified = false;
    bool m_readOnly = false;
    wxString m_initialTableName;

    wxDECLARE_DYNAMIC_CLASS(qbMultipleStringTablePanel);
    wxDECLARE_NO_COPY_CLASS(qbMultipleStringTablePanel);
    wxDECLARE_EVENT_TABLE();
};
