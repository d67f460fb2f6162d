/*
 * Keeps a notebook of four tabs in step with the project data of the current properties dialog. On
 * the first tab, combo box rows have the same numbers as the tables in the list, and the nav map
 * of the chosen table goes to the entries panel. Button handlers question the user; AddTable,
 * DeleteTable and ApplyTableProperties then change the list and bring the combo box along.
 * ShowTable stores the panel's contents before it turns to another table, so code that removes a
 * table has to detach the panel first.
 */
#include "tools/qbPropertiesDialogContentsPage.h"

#include "framework/tsProjectManager.h"
#include "project/qbProject.h"
#include "project/wxTableOfContents.h"
#include "tools/ebElementEditorDialog.h"
#include "tools/qbIndexEntriesPanel.h"
#include "tools/qbProjectPropertiesDialog.h"
#include "tools/qbProjectPropertiesBibliographyPage.h"
#include "tools/qbProjectPropertiesFootnotesPage.h"
#include "tools/qbProjectPropertiesIndexPage.h"
#include "tools/qbTableOfContentsEntriesPanel.h"
#include "tools/qbTableOfContentsPreferencesDialog.h"
#include "tools/qbTableOfContentsWizard.h"

#include <wx/artprov.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

wxIMPLEMENT_DYNAMIC_CLASS(qbPropertiesDialogContentsPage, wxPanel);

namespace {

// The page looks the dialog up on each call and does not store it. Callers test the result for
// null, so the controls can also be built while no dialog is current.
qbProjectPropertiesDialog* Dialog()
{
    return qbProjectPropertiesDialog::GetCurrentDialog();
}

// The pointer leads straight into the dialog's project data: a change made through it takes effect
// there at once, and it must not be kept beyond the dialog's life.
wxTablesOfContent* Tables()
{
    qbProjectPropertiesDialog* dialog = Dialog();
    return dialog ? &dialog->GetProjectData().m_tablesOfContents : nullptr;
}

// Without a dialog the answer is false, so callers that need the list must test Tables() as well.
bool IsReadOnly()
{
    const qbProjectPropertiesDialog* dialog = Dialog();
    return dialog && dialog->IsReadOnly();
}

void Refuse(wxWindow* window, const wxString& message)
{
    tsProjectManager::Prompt(message, tsProjectManager::AppDisplayName(), wxOK | wxICON_WARNING,
                             wxGetTopLevelParent(window));
}

} // namespace

// Init has to run before Create, because CreateControls fills in the pointers that Init sets to
// null.
qbPropertiesDialogContentsPage::qbPropertiesDialogContentsPage(wxWindow* parent, wxWindowID id,
                                                               const wxPoint& pos, const wxSize& size,
                                                               long style)
{
    Init();
    Create(parent, id, pos, size, style);
}

// The default constructor runs nothing but this, so methods that use the controls, such as
// UpdateTableList, must wait until Create has succeeded.
void qbPropertiesDialogContentsPage::Init()
{
    m_notebook = nullptr;
    m_tableCombo = nullptr;
    m_entriesPanel = nullptr;
    m_footnotesPage = nullptr;
    m_bibliographyPage = nullptr;
    m_indexPage = nullptr;
    m_updating = false;
}

bool qbPropertiesDialogContentsPage::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                            const wxSize& size, long style)
{
    if (!wxPanel::Create(parent, id, pos, size, style, "panel"))
        return false;
    // Lets validation and data transfer started on the page go deeper than its direct children.
    // The notebook and its tabs stand between the page and the fields, which is why the tabs get
    // the same style below.
    SetExtraStyle(GetExtraStyle() | wxWS_EX_VALIDATE_RECURSIVELY);
    CreateControls();
    if (GetSizer())
        GetSizer()->Fit(this);
    return true;
}

void qbPropertiesDialogContentsPage::CreateControls()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    m_notebook = new wxNotebook(this, wxID_ANY);
    top->Add(m_notebook, 1, wxEXPAND);

    auto* contents = new wxPanel(m_notebook, wxID_ANY);
    contents->SetExtraStyle(contents->GetExtraStyle() | wxWS_EX_VALIDATE_RECURSIVELY);
    m_notebook->AddPage(contents, _("Contents"));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    contents->SetSizer(sizer);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(row, 0, wxEXPAND | wxALL, 5);
    m_tableCombo = new wxComboBox(contents, ID_TABLE, wxEmptyString, wxDefaultPosition,
                                  FromDIP(wxSize(220, -1)), 0, nullptr, wxCB_READONLY | wxCB_DROPDOWN);
    ebSetControlHelp(m_tableCombo, _("The available tables."));
    row->Add(m_tableCombo, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    // Each call places its button to the right of the one before, so the order of the calls is the
    // order on screen.
    const auto artButton = [contents, row](wxWindowID id, const wxArtID& art, const wxString& help) {
        auto* button = new wxBitmapButton(
            contents, id, wxArtProvider::GetBitmap(art, wxART_BUTTON, contents->FromDIP(wxSize(16, 16))));
        ebSetControlHelp(button, help);
        row->Add(button, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 2);
    };
    artButton(ID_ADD_TABLE, wxART_PLUS, _("Add a new table of contents."));
    artButton(ID_DELETE_TABLE, wxART_DELETE, _("Delete the selected table of contents."));
    artButton(ID_TABLE_PROPERTIES, wxART_EDIT, _("Edit the properties of the selected table of contents."));

    auto* explanation = new wxStaticText(contents, wxID_STATIC,
                                         _("These entries are used if you are maintaining a Table of "
                                           "Contents page and NavMap yourself. Normally, "
                                           "Quobe handles these itself. To change between simple and "
                                           "advanced ToC mode, run the wizard from here or "
                                           "using the Build Table of Contents command on the Book menu."));
    explanation->Wrap(FromDIP(480));
    sizer->Add(explanation, 0, wxALL, 5);
    m_entriesPanel = new qbTableOfContentsEntriesPanel(contents, ID_ENTRIES);
    sizer->Add(m_entriesPanel, 1, wxEXPAND);
    auto* wizard = new wxButton(contents, ID_RUN_WIZARD, _("Run Table of Contents Wizard"));
    ebSetControlHelp(wizard, _("Click to rebuild the contents."));
    sizer->Add(wizard, 0, wxALL, 5);

    m_indexPage = new qbProjectPropertiesIndexPage(m_notebook, wxID_ANY);
    m_indexPage->SetExtraStyle(m_indexPage->GetExtraStyle() | wxWS_EX_VALIDATE_RECURSIVELY);
    m_notebook->AddPage(m_indexPage, _("Index"));

    m_footnotesPage = new qbProjectPropertiesFootnotesPage(m_notebook, wxID_ANY);
    m_footnotesPage->SetExtraStyle(m_footnotesPage->GetExtraStyle() | wxWS_EX_VALIDATE_RECURSIVELY);
    // A single ampersand in a label marks a keyboard shortcut; the doubled one shows as a plain
    // "&".
    m_notebook->AddPage(m_footnotesPage, _("Footnotes && Endnotes"));

    m_bibliographyPage = new qbProjectPropertiesBibliographyPage(m_notebook, wxID_ANY, wxDefaultPosition,
                                                                 wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER);
    m_bibliographyPage->SetExtraStyle(m_bibliographyPage->GetExtraStyle() | wxWS_EX_VALIDATE_RECURSIVELY);
    m_notebook->AddPage(m_bibliographyPage, _("Bibliography"));

    // The controls are children of the tab panel, but command and update events travel up through
    // the parents, so the page can handle them here. The ids keep events of controls on the other
    // tabs away from these handlers.
    Bind(wxEVT_COMBOBOX, &qbPropertiesDialogContentsPage::OnTableSelected, this, ID_TABLE);
    Bind(wxEVT_BUTTON, &qbPropertiesDialogContentsPage::OnAddTable, this, ID_ADD_TABLE);
    Bind(wxEVT_BUTTON, &qbPropertiesDialogContentsPage::OnDeleteTable, this, ID_DELETE_TABLE);
    Bind(wxEVT_BUTTON, &qbPropertiesDialogContentsPage::OnTableProperties, this, ID_TABLE_PROPERTIES);
    Bind(wxEVT_BUTTON, &qbPropertiesDialogContentsPage::OnRunWizard, this, ID_RUN_WIZARD);
    Bind(wxEVT_UPDATE_UI, &qbPropertiesDialogContentsPage::OnUpdateIfEditable, this, ID_ADD_TABLE);
    Bind(wxEVT_UPDATE_UI, &qbPropertiesDialogContentsPage::OnUpdateIfEditable, this, ID_RUN_WIZARD);
    Bind(wxEVT_UPDATE_UI, &qbPropertiesDialogContentsPage::OnUpdateDeleteTable, this, ID_DELETE_TABLE);
    Bind(wxEVT_UPDATE_UI, &qbPropertiesDialogContentsPage::OnUpdateTableProperties, this,
         ID_TABLE_PROPERTIES);

    // The project is set before UpdateTableList shows the first table. Without a dialog the panels
    // get null for both project and data.
    m_entriesPanel->SetProject(Dialog() ? Dialog()->GetProject() : nullptr);
    UpdateTableList(0);
    m_indexPage->GetEntriesPanel()->SetProject(Dialog() ? Dialog()->GetProject() : nullptr);
    m_indexPage->GetEntriesPanel()->SetProjectData(Dialog() ? &Dialog()->GetProjectData() : nullptr);
}

// Refills the combo box in list order, which makes a row number usable as a table index everywhere
// else. A selection outside the list, such as 0 when there are no tables, selects nothing.
void qbPropertiesDialogContentsPage::UpdateTableList(int selection)
{
    m_updating = true;
    m_tableCombo->Clear();
    if (wxTablesOfContent* tables = Tables())
        for (size_t i = 0; i < tables->GetCount(); ++i)
            m_tableCombo->Append(tables->GetItem(i).GetTOCInfo().m_name);
    if (selection >= 0 && selection < static_cast<int>(m_tableCombo->GetCount()))
        m_tableCombo->SetSelection(selection);
    ShowTable(selection);
    m_updating = false;
}

// An index without a table leaves the panel's nav map as it was; the panel is then only refreshed.
// DeleteTable relies on this when the last table goes: the null map it has set stays.
void qbPropertiesDialogContentsPage::ShowTable(int index)
{
    // This must come before SetNavMap, or entries edited for the previous table would be written
    // to the new one or lost.
    m_entriesPanel->TransferDataFromWindow();
    m_entriesPanel->SetProject(Dialog() ? Dialog()->GetProject() : nullptr);
    wxTablesOfContent* tables = Tables();
    if (tables && index >= 0 && index < static_cast<int>(tables->GetCount()))
        m_entriesPanel->SetNavMap(&tables->GetItem(static_cast<size_t>(index)).GetNavMap());
    m_entriesPanel->TransferDataToWindow();
}

void qbPropertiesDialogContentsPage::OnTableSelected(wxCommandEvent&)
{
    // While m_updating is set, the combo box is being changed by code that looks after the panel
    // itself.
    if (!m_updating)
        ShowTable(m_tableCombo->GetSelection());
}

// If both "Notes" and "Notes 1" are taken, the loop tries "Notes", then "Notes 1", and returns
// "Notes 2". The number is always put after the base, so suffixes don't pile up.
wxString qbPropertiesDialogContentsPage::MakeUniqueTableName(const wxTablesOfContent& tables,
                                                             const wxString& base)
{
    wxString name = base;
    for (int counter = 1; tables.FindByName(name); ++counter)
        name = wxString::Format("%s %d", base, counter);
    return name;
}

// Returns true only when the table is in the list. The checks come first, so a refusal changes
// neither the list nor the controls.
bool qbPropertiesDialogContentsPage::AddTable(wxTOCInfo& info)
{
    wxTablesOfContent* tables = Tables();
    if (!tables)
        return false;
    if (info.m_name.empty()) {
        Refuse(this, _("Sorry, the table name must be filled in."));
        return false;
    }
    if (tables->FindByName(info.m_name)) {
        Refuse(this, _("Sorry, this name was already taken."));
        return false;
    }
    // Edits pending on the page are stored before the list grows and the panel moves to the new
    // table.
    TransferDataFromWindow();
    wxTableOfContents table;
    table.GetTOCInfo() = info;
    tables->Add(table);
    // With three tables before the call, the count is now 4 and row 3, the last one, is selected.
    UpdateTableList(static_cast<int>(tables->GetCount()) - 1);
    return true;
}

// The dialog works on a local table, so Cancel leaves the list untouched. The suggested name is
// free, but the user can type another, so AddTable checks it again.
void qbPropertiesDialogContentsPage::OnAddTable(wxCommandEvent&)
{
    wxTablesOfContent* tables = Tables();
    if (!tables)
        return;
    wxTableOfContents table;
    table.GetTOCInfo().Reset();
    table.GetTOCInfo().m_name = MakeUniqueTableName(*tables, _("Table of Contents"));
    table.GetTOCInfo().m_guideType.clear();
    qbTableOfContentsPreferencesDialog dialog(
        &table.GetTOCInfo(), qbProjectPropertiesDialog::GetCurrentStyleSheet(), wxGetTopLevelParent(this),
        qbTableOfContentsPreferencesDialog::ID_DIALOG, _("Table of Contents Properties"));
    if (dialog.ShowModal() == wxID_OK)
        AddTable(table.GetTOCInfo());
}

// Asks nothing; the question belongs to OnDeleteTable. An index out of range is ignored.
void qbPropertiesDialogContentsPage::DeleteTable(int index)
{
    wxTablesOfContent* tables = Tables();
    if (!tables || index < 0 || index >= static_cast<int>(tables->GetCount()))
        return;
    // ShowTable gave the panel a pointer to a nav map inside this table. It is taken back before
    // the table is removed, because UpdateTableList makes the panel store its contents once more.
    m_entriesPanel->SetProject(nullptr);
    m_entriesPanel->SetNavMap(nullptr);
    tables->RemoveAt(static_cast<size_t>(index));
    UpdateTableList(0);
}

void qbPropertiesDialogContentsPage::OnDeleteTable(wxCommandEvent&)
{
    const int index = m_tableCombo->GetSelection();
    if (index < 0 || index >= static_cast<int>(m_tableCombo->GetCount()))
        return;
    if (tsProjectManager::Prompt(_("Really delete this table of contents?"),
                                 tsProjectManager::AppDisplayName(), wxYES_NO | wxICON_QUESTION,
                                 wxGetTopLevelParent(this)) == wxYES)
        DeleteTable(index);
}

// Takes over the edited settings unless the dialog is read-only. When the new name is taken, the
// old one is also written back into the caller's copy, so the assignment at the end cannot bring
// in a duplicate.
void qbPropertiesDialogContentsPage::ApplyTableProperties(int index, wxTOCInfo& edited)
{
    wxTablesOfContent* tables = Tables();
    if (!tables || index < 0 || index >= static_cast<int>(tables->GetCount()) || IsReadOnly())
        return;
    wxTOCInfo& info = tables->GetItem(static_cast<size_t>(index)).GetTOCInfo();
    if (edited.m_name != info.m_name) {
        if (tables->FindByName(edited.m_name)) {
            // The other settings still apply.
            edited.m_name = info.m_name;
            Refuse(this, _("Sorry, this name was already taken."));
        } else {
            // Only the text of one row changes, so the list is not rebuilt and the panel keeps its
            // table. The row is selected again after its text is replaced.
            m_updating = true;
            m_tableCombo->SetString(static_cast<unsigned int>(index), edited.m_name);
            m_tableCombo->SetSelection(index);
            m_updating = false;
        }
    }
    info = edited;
}

void qbPropertiesDialogContentsPage::OnTableProperties(wxCommandEvent&)
{
    wxTablesOfContent* tables = Tables();
    const int index = m_tableCombo->GetSelection();
    if (!tables || index < 0 || index >= static_cast<int>(m_tableCombo->GetCount()) ||
        index >= static_cast<int>(tables->GetCount()))
        return;
    // The dialog edits a copy, and ApplyTableProperties needs the old name from the list to notice
    // a renaming.
    wxTOCInfo copy(tables->GetItem(static_cast<size_t>(index)).GetTOCInfo());
    qbTableOfContentsPreferencesDialog dialog(
        &copy, qbProjectPropertiesDialog::GetCurrentStyleSheet(), wxGetTopLevelParent(this),
        qbTableOfContentsPreferencesDialog::ID_DIALOG, _("Table of Contents Properties"), wxDefaultPosition,
        wxSize(267, 185), wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER, IsReadOnly());
    if (dialog.ShowModal() == wxID_OK)
        ApplyTableProperties(index, copy);
}

// Needs a project and a selected table; otherwise it stops after storing the pending edits.
void qbPropertiesDialogContentsPage::OnRunWizard(wxCommandEvent&)
{
    // The wizard reads and changes the project data directly, so what is still only in the
    // controls has to be stored first.
    TransferDataFromWindow();
    m_entriesPanel->TransferDataFromWindow();
    wxTablesOfContent* tables = Tables();
    qbProjectPropertiesDialog* dialog = Dialog();
    const int index = m_tableCombo->GetSelection();
    if (!tables || !dialog || !dialog->GetProject() || index < 0 ||
        index >= static_cast<int>(tables->GetCount()))
        return;
    // The reference is used again after the wizard returns, so the wizard must leave this table in
    // place.
    wxTableOfContents& table = tables->GetItem(static_cast<size_t>(index));
    dialog->GetProject()->RunTableOfContentsWizard(wxGetTopLevelParent(this), &table,
                                                   &dialog->GetProjectData());
    // Brings the wizard's changes into the controls; without this, the next transfer from the
    // window would put the old values back.
    TransferDataToWindow();
    m_entriesPanel->SetNavMap(&table.GetNavMap());
    m_entriesPanel->TransferDataToWindow();
}

void qbPropertiesDialogContentsPage::OnUpdateIfEditable(wxUpdateUIEvent& event)
{
    event.Enable(!IsReadOnly());
}

// Row 0 and "no selection", which is -1, both disable the button, so the first table cannot be
// deleted from here. DeleteTable itself accepts index 0.
void qbPropertiesDialogContentsPage::OnUpdateDeleteTable(wxUpdateUIEvent& event)
{
    event.Enable(m_tableCombo->GetSelection() > 0);
}

// Stays enabled in a read-only dialog so that the properties can be looked at;
// ApplyTableProperties then ignores OK.
void qbPropertiesDialogContentsPage::OnUpdateTableProperties(wxUpdateUIEvent& event)
{
    event.Enable(true);
}
