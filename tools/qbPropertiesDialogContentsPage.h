#pragma once

// The "Indexes" page of the project properties: the project's tables of contents with the entries
// of the one chosen, the index, the notes and the bibliography, each on a tab. Everything here
// changes the dialog's working copy; only the table of contents wizard also acts on the book.

#include <wx/panel.h>

class qbProjectPropertiesBibliographyPage;
class qbProjectPropertiesFootnotesPage;
class qbProjectPropertiesIndexPage;
class qbTableOfContentsEntriesPanel;
class wxComboBox;
class wxNotebook;
class wxTablesOfContent;
class wxTOCInfo;

class qbPropertiesDialogContentsPage : public wxPanel
{
public:
    enum
    {
        ID_TABLE = 26980,
        ID_ADD_TABLE,
        ID_DELETE_TABLE,
        ID_TABLE_PROPERTIES,
        ID_ENTRIES,
        ID_RUN_WIZARD
    };

    qbPropertiesDialogContentsPage() { Init(); }
    qbPropertiesDialogContentsPage(wxWindow* parent, wxWindowID id = wxID_ANY,
                                   const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                                   long style = wxTAB_TRAVERSAL);
    bool Create(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);
    void Init();
    void CreateControls();

    void UpdateTableList(int selection);
    void ShowTable(int index);

    // What the buttons do once the questions are answered; a name the list already has, or an
    // empty one for a new table, is refused with a message.
    bool AddTable(wxTOCInfo& info);
    void DeleteTable(int index);
    void ApplyTableProperties(int index, wxTOCInfo& edited);
    // A name no table of the list has: the base, else the base with " 1", " 2"...
    static wxString MakeUniqueTableName(const wxTablesOfContent& tables, const wxString& base);

    wxNotebook* GetNotebook() const { return m_notebook; }
    wxComboBox* GetTableCombo() const { return m_tableCombo; }
    qbTableOfContentsEntriesPanel* GetEntriesPanel() const { return m_entriesPanel; }
    qbProjectPropertiesFootnotesPage* GetFootnotesPage() const { return m_footnotesPage; }
    qbProjectPropertiesBibliographyPage* GetBibliographyPage() const { return m_bibliographyPage; }
    qbProjectPropertiesIndexPage* GetIndexPage() const { return m_indexPage; }

private:
    void OnTableSelected(wxCommandEvent& event);
    void OnAddTable(wxCommandEvent& event);
    void OnDeleteTable(wxCommandEvent& event);
    void OnTableProperties(wxCommandEvent& event);
    void OnRunWizard(wxCommandEvent& event);
    void OnUpdateIfEditable(wxUpdateUIEvent& event);
    void OnUpdateDeleteTable(wxUpdateUIEvent& event);
    void OnUpdateTableProperties(wxUpdateUIEvent& event);

    wxNotebook* m_notebook;
    wxComboBox* m_tableCombo;
    qbTableOfContentsEntriesPanel* m_entriesPanel;
    qbProjectPropertiesFootnotesPage* m_footnotesPage;
    qbProjectPropertiesBibliographyPage* m_bibliographyPage;
    qbProjectPropertiesIndexPage* m_indexPage;
    bool m_updating;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(qbPropertiesDialogContentsPage);
};
