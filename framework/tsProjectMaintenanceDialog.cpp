/*
 * Shows one project in two ways: as its live document tree with details of the selected document,
 * and as the raw rows of the database table behind it. The constructor builds the controls and
 * then fills both views, as the fill methods write straight into them. Each list item carries a
 * pointer to a row object owned by m_rows, so sorting, GetRows and record deletion work through
 * those pointers, and a refill makes earlier ones invalid. StatusOf checks a row against the
 * documents in memory, and deleting orphans relies on the status stored by the latest FillRecords.
 */
#include "framework/tsProjectMaintenanceDialog.h"

#include "framework/FrameworkText.h"
#include "framework/tsDocument.h"
#include "framework/tsProject.h"
#include "framework/tsProjectManager.h"
#include "framework/tsProjectSQLStorage.h"
#include "framework/tsRootDocument.h"
#include "ui/wxMessageDialogEx.h"
#include "ui/wxStdDialogButtonSizerEx.h"

#include <wx/button.h>
#include <wx/html/htmlwin.h>
#include <wx/listctrl.h>
#include <wx/log.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/utils.h>
#include <wx/wxsqlite3.h>

#include <algorithm>

wxIMPLEMENT_CLASS(tsProjectMaintenanceDialog, wxDialog);

namespace {

// The tree control deletes this object together with its item, but the document is only pointed
// to. An item therefore has to go when its document does.
class tsMaintenanceTreeData : public wxTreeItemData
{
public:
    explicit tsMaintenanceTreeData(tsDocument* document) : m_document(document) {}
    tsDocument* m_document;
};

// These values double as column positions: CreateControls adds the headings in this order,
// FillRecords fills the cells by them and CompareRows picks its sort key by them. A change to one
// has to be carried through to the others.
enum
{
    ColumnTitle,
    ColumnStatus,
    ColumnId,
    ColumnParentId,
    ColumnType,
    ColumnCreated
};

// Gives null for a missing project, for storage that is not SQLite, and for storage that is closed
// or has no database, so callers need a single null test before running SQL.
tsProjectSQLStorage* OpenStorage(tsProject* project)
{
    auto* storage = project ? dynamic_cast<tsProjectSQLStorage*>(project->GetStorage()) : nullptr;
    return storage && storage->IsOpen() && storage->GetDatabase() ? storage : nullptr;
}

// The project must not be null. The id has to be one whole number: "12" looks up document 12,
// while an empty id, "12 3" and "7a" give null without a lookup.
tsDocument* DocumentWithId(tsProject* project, const wxString& id)
{
    long number = 0;
    if (id.empty() || id.Contains(wxS(" ")) || !id.ToLong(&number))
        return nullptr;
    return project->FindDocumentById(static_cast<int>(number));
}

} // namespace

tsProjectMaintenanceDialog::tsProjectMaintenanceDialog(tsProject* project, wxWindow* parent, wxWindowID id,
                                                       const wxString& caption, const wxPoint& pos,
                                                       const wxSize& size, long style)
    : m_project(project)
{
    // The base class was default-constructed, so the window comes into being here. It has to exist
    // before CreateControls uses it as a parent.
    wxDialog::Create(parent, id, caption, pos, size, style);
    CreateControls();
    // This fits the window to its contents and makes that its minimum size, so the sizer must be
    // complete by now. The default 267 by 185 grows here, as the tree alone asks for 250 by 250.
    GetSizer()->SetSizeHints(this);
    FillTree();
    FillRecords();
    Centre(wxBOTH);
}

void tsProjectMaintenanceDialog::CreateControls()
{
    const int border = 5;
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    top->Add(new wxStaticText(this, wxID_ANY, _("Project maintenance")), 0, wxALL, border);
    auto* notebook = new wxNotebook(this, wxID_ANY);
    top->Add(notebook, 1, wxEXPAND | wxALL, border);

    auto* projectPage = new wxPanel(notebook);
    auto* projectSizer = new wxBoxSizer(wxVERTICAL);
    projectPage->SetSizer(projectSizer);
    projectSizer->Add(new wxStaticText(projectPage, wxID_ANY, _("&Documents:")), 0, wxALL, border);
    auto* treeRow = new wxBoxSizer(wxHORIZONTAL);
    m_tree = new wxTreeCtrl(projectPage, wxID_ANY, wxDefaultPosition, wxSize(250, 250),
                            wxTR_HAS_BUTTONS | wxTR_SINGLE | wxTR_LINES_AT_ROOT);
    treeRow->Add(m_tree, 1, wxEXPAND | wxALL, border);
    m_info = new wxHtmlWindow(projectPage, wxID_ANY, wxDefaultPosition, wxSize(200, 250));
    treeRow->Add(m_info, 1, wxEXPAND | wxALL, border);
    projectSizer->Add(treeRow, 1, wxEXPAND);
    projectSizer->Add(new wxStaticText(projectPage, wxID_ANY, _("You can delete documents without first opening them.")),
                      0, wxALL, border);
    auto* projectButtons = new wxBoxSizer(wxHORIZONTAL);
    // An empty tip leaves the button without a tooltip, as for the two record buttons.
    const auto addButton = [&](wxWindow* page, wxSizer* row, const wxString& label, const wxString& tip) {
        auto* button = new wxButton(page, wxID_ANY, label);
        if (!tip.empty())
            button->SetToolTip(tip);
        row->Add(button, 0, wxALL, border);
        return button;
    };
    wxButton* deleteDocument =
        addButton(projectPage, projectButtons, _("&Delete Document"), _("Deletes the document from the project."));
    wxButton* compact = addButton(projectPage, projectButtons, _("Compact &Project"), _("Compacts the project database."));
    wxButton* resave = addButton(projectPage, projectButtons, _("&Resave All"),
                                 _("Loads and saves all documents, then compacts the project."));
    projectSizer->Add(projectButtons, 0);
    notebook->AddPage(projectPage, _("Project"));

    auto* recordsPage = new wxPanel(notebook);
    auto* recordsSizer = new wxBoxSizer(wxVERTICAL);
    recordsPage->SetSizer(recordsSizer);
    recordsSizer->Add(new wxStaticText(recordsPage, wxID_ANY, _("Records:")), 0, wxALL, border);
    m_records = new wxListCtrl(recordsPage, wxID_ANY, wxDefaultPosition, wxSize(500, 250), wxLC_REPORT | wxLC_SINGLE_SEL);
    // wxTRANSLATE only marks the headings for the message catalogue; the translation is looked up
    // by wxGetTranslation when the column is added.
    const struct
    {
        const char* heading;
        int width;
    } columns[] = {{wxTRANSLATE("Title"), 120}, {wxTRANSLATE("Status"), 70}, {wxTRANSLATE("Id"), 60},
                   {wxTRANSLATE("Parent Id"), 60}, {wxTRANSLATE("Type"), 120}, {wxTRANSLATE("Created"), 90}};
    for (const auto& column : columns)
        m_records->AppendColumn(wxGetTranslation(column.heading), wxLIST_FORMAT_LEFT, column.width);
    recordsSizer->Add(m_records, 1, wxEXPAND | wxALL, border);
    recordsSizer->Add(new wxStaticText(recordsPage, wxID_ANY,
                                       _("Warning: delete records with great care since this can cause problems with "
                                         "the project.")),
                      0, wxALL, border);
    auto* recordButtons = new wxBoxSizer(wxHORIZONTAL);
    wxButton* deleteRecord = addButton(recordsPage, recordButtons, _("&Delete Record"), wxString());
    wxButton* deleteOrphans = addButton(recordsPage, recordButtons, _("Delete &Orphans"), wxString());
    recordsSizer->Add(recordButtons, 0);
    notebook->AddPage(recordsPage, _("Records"));

    auto* buttons = new wxStdDialogButtonSizerEx;
    auto* close = new wxButton(this, wxID_CLOSE, _("Close"));
    buttons->AddButton(close);
    buttons->Realize();
    // Makes the Esc key and the title bar's close box act as the Close button, so each way out
    // runs the same handler.
    SetEscapeId(wxID_CLOSE);
    top->Add(buttons, 0, wxEXPAND | wxALL, border);

    m_tree->Bind(wxEVT_TREE_SEL_CHANGED, &tsProjectMaintenanceDialog::OnTreeSelection, this);
    deleteDocument->Bind(wxEVT_BUTTON, &tsProjectMaintenanceDialog::OnDeleteDocument, this);
    deleteDocument->Bind(wxEVT_UPDATE_UI, &tsProjectMaintenanceDialog::OnUpdateDeleteDocument, this);
    compact->Bind(wxEVT_BUTTON, &tsProjectMaintenanceDialog::OnCompact, this);
    resave->Bind(wxEVT_BUTTON, &tsProjectMaintenanceDialog::OnResaveAll, this);
    // Update events keep the button disabled while there is no project or it is read-only, and
    // OnResaveAll counts on this when it uses m_project without a test.
    resave->Bind(wxEVT_UPDATE_UI, &tsProjectMaintenanceDialog::OnUpdateResaveAll, this);
    m_records->Bind(wxEVT_LIST_COL_CLICK, &tsProjectMaintenanceDialog::OnColumnClick, this);
    deleteRecord->Bind(wxEVT_BUTTON, &tsProjectMaintenanceDialog::OnDeleteRecord, this);
    deleteRecord->Bind(wxEVT_UPDATE_UI, &tsProjectMaintenanceDialog::OnUpdateDeleteRecord, this);
    deleteOrphans->Bind(wxEVT_BUTTON, &tsProjectMaintenanceDialog::OnDeleteOrphans, this);
    // EndModal is valid only for a dialog run with ShowModal.
    close->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(wxID_CLOSE); });
}

void tsProjectMaintenanceDialog::FillTree()
{
    // Clearing and filling the tree can send selection events. The flag makes OnTreeSelection
    // ignore them until the tree is complete.
    m_filling = true;
    m_tree->DeleteAllItems();
    tsProjectManager* manager = tsProjectManager::Get();
    // SetImageList leaves ownership with the caller, so the manager's image list has to outlive
    // this tree and the record list, which shares it.
    if (manager && manager->GetImageList().GetImageList())
        m_tree->SetImageList(manager->GetImageList().GetImageList());
    // With no project or no root document the tree stays empty, and the selection step at the end
    // is skipped.
    if (tsDocument* root = m_project ? m_project->GetProjectRoot() : nullptr) {
        const wxTreeItemId item = m_tree->AddRoot(root->GetTitle(), -1, -1, new tsMaintenanceTreeData(root));
        for (tsDocument* child : root->GetChildren())
            AddToTree(item, child);
        m_tree->Expand(item);
    }
    m_filling = false;
    const wxTreeItemId first = m_tree->GetRootItem();
    if (first.IsOk()) {
        m_tree->SelectItem(first);
        // Called directly so that the details appear even if selecting the root sent no event.
        ShowDocumentInfo(SelectedDocument());
    }
}

// Adds the document before its children, because they need its item id as their parent. The
// recursion follows the document tree to its full depth.
void tsProjectMaintenanceDialog::AddToTree(const wxTreeItemId& parent, tsDocument* document)
{
    tsProjectManager* manager = tsProjectManager::Get();
    // An index of -1 means the item has no picture.
    const int image = manager ? manager->GetImageList().GetImageIndex(document->GetIconName()) : -1;
    const wxTreeItemId item = m_tree->AppendItem(parent, document->GetTitle(), image, image,
                                                 new tsMaintenanceTreeData(document));
    for (tsDocument* child : document->GetChildren())
        AddToTree(item, child);
    // Expanding comes after the recursion, since an item can be opened only once it has children.
    if (!document->GetChildren().empty())
        m_tree->Expand(item);
}

// Gives null when nothing is selected. The cast relies on FillTree and AddToTree having attached a
// tsMaintenanceTreeData to each item they made.
tsDocument* tsProjectMaintenanceDialog::SelectedDocument() const
{
    const wxTreeItemId item = m_tree->GetSelection();
    auto* data = item.IsOk() ? static_cast<tsMaintenanceTreeData*>(m_tree->GetItemData(item)) : nullptr;
    return data ? data->m_document : nullptr;
}

void tsProjectMaintenanceDialog::ShowDocumentInfo(tsDocument* document)
{
    if (!document) {
        // An empty page removes the details of the document shown before.
        m_info->SetPage(wxString());
        return;
    }
    const auto row = [](const wxString& label, const wxString& value) {
        return wxS("<tr><td align=right>") + label + wxS("</td><td align=left><b>") + value + wxS("</b></td></tr>\n");
    };
    wxString html = wxS("<html><body bgcolor=\"#FFFFFF\" text=\"#000000\">\n<font size=-1>\n<table>\n");
    // The title is free text: unescaped, a title such as "a<b" would be read as markup.
    html << row(_("Name:"), EscapeHTML(document->GetTitle()))
         << row(_("Id:"), wxString::Format(wxS("%d"), document->GetId()));
    html << wxS("</table>\n</font>\n</body></html>\n");
    m_info->SetPage(html);
}

// The first test that applies decides, and the project must not be null. With only document 5 in
// memory, id "5" under parent "9" is an orphan because 9 is missing, while id "5" under parent "0"
// is OK. The words stay untranslated because OnDeleteOrphans compares against "Orphan".
wxString tsProjectMaintenanceDialog::StatusOf(tsProject* project, const wxString& id, const wxString& parentId)
{
    // Tested first, as an object already marked for deletion may have no document left and would
    // otherwise be called an orphan.
    if (project->GetDeletedObjects().Index(id) != wxNOT_FOUND)
        return wxS("Deleting");
    // An id with a space in it cannot name a document, so a failed lookup proves nothing and the
    // row moves on to the parent test.
    if (!id.Contains(wxS(" ")) && !DocumentWithId(project, id))
        return wxS("Orphan");
    long parent = 0;
    // An empty parent, one that is not a number and one below 1 all count as having no parent to
    // miss.
    if (!parentId.empty() && parentId.ToLong(&parent) && parent >= 1 && !project->FindDocumentById(int(parent)))
        return wxS("Orphan");
    return wxS("OK");
}

void tsProjectMaintenanceDialog::FillRecords()
{
    // The list items point into m_rows, so they go before the objects they refer to are freed.
    m_records->DeleteAllItems();
    m_rows.clear();
    tsProjectSQLStorage* storage = OpenStorage(m_project);
    // Without usable storage both the list and m_rows are left empty. Past this point m_project is
    // known not to be null, which StatusOf and DocumentWithId need.
    if (!storage)
        return;
    tsProjectManager* manager = tsProjectManager::Get();
    if (manager && manager->GetImageList().GetImageList())
        m_records->SetImageList(manager->GetImageList().GetImageList(), wxIMAGE_LIST_SMALL);
    try {
        wxSQLite3ResultSet rows =
            storage->GetDatabase()->ExecuteQuery("SELECT Id, ParentId, DataType, Title FROM ProjectObjects;");
        while (rows.NextRow()) {
            auto data = std::make_unique<tsMaintenanceListData>();
            data->m_id = rows.GetAsString(wxS("Id"));
            data->m_parentId = rows.GetAsString(wxS("ParentId"));
            data->m_dataType = rows.GetAsString(wxS("DataType"));
            data->m_title = rows.GetAsString(wxS("Title"));
            data->m_status = StatusOf(m_project, data->m_id, data->m_parentId);
            tsDocument* document = DocumentWithId(m_project, data->m_id);
            wxString created = _("Unknown");
            // The date comes from the document in memory, not from the table, so a row without a
            // document shows "Unknown" and keeps an invalid m_created, which CompareRows allows
            // for.
            if (document && document->GetCreated().IsValid()) {
                data->m_created = document->GetCreated();
                created = data->m_created.Format();
            }
            const int image = document && manager ? manager->GetImageList().GetImageIndex(document->GetIconName()) : -1;
            const long at = m_records->InsertItem(m_records->GetItemCount(), data->m_title, image);
            m_records->SetItem(at, ColumnStatus, data->m_status);
            m_records->SetItem(at, ColumnId, data->m_id);
            m_records->SetItem(at, ColumnParentId, data->m_parentId);
            m_records->SetItem(at, ColumnType, data->m_dataType);
            m_records->SetItem(at, ColumnCreated, created);
            // The pointer stays good after the move below, because moving a unique_ptr into the
            // vector, or the vector growing, does not move the object itself.
            m_records->SetItemPtrData(at, wxUIntPtr(data.get()));
            m_rows.push_back(std::move(data));
        }
    } catch (const wxSQLite3Exception& e) {
        // A database error ends the listing, but rows added before it stay in the list and in
        // m_rows.
        wxLogDebug(wxS("tsProjectMaintenanceDialog::FillRecords - %s"), e.GetMessage());
    }
}

// Reads the pointers back from the list items because SortItems reorders only the list; m_rows
// stays in query order.
std::vector<const tsMaintenanceListData*> tsProjectMaintenanceDialog::GetRows() const
{
    std::vector<const tsMaintenanceListData*> rows;
    for (long i = 0; i < m_records->GetItemCount(); ++i)
        rows.push_back(reinterpret_cast<const tsMaintenanceListData*>(m_records->GetItemData(i)));
    return rows;
}

namespace {

// wxListCtrl passes in the item data of two items, which here are the pointers set by FillRecords,
// and the column number given to SortItems.
int wxCALLBACK CompareRows(wxIntPtr first, wxIntPtr second, wxIntPtr column)
{
    const auto* a = reinterpret_cast<const tsMaintenanceListData*>(first);
    const auto* b = reinterpret_cast<const tsMaintenanceListData*>(second);
    switch (column) {
    case ColumnCreated:
        // Invalid dates must not be compared with each other or with valid ones, so validity is
        // settled first. Rows without a date come before dated ones, and two undated rows are
        // equal.
        if (a->m_created.IsValid() != b->m_created.IsValid())
            return a->m_created.IsValid() ? 1 : -1;
        if (!a->m_created.IsValid() || a->m_created == b->m_created)
            return 0;
        return a->m_created < b->m_created ? -1 : 1;
    case ColumnStatus:
        return a->m_status.CmpNoCase(b->m_status);
    case ColumnId:
        return a->m_id.CmpNoCase(b->m_id);
    case ColumnParentId:
        return a->m_parentId.CmpNoCase(b->m_parentId);
    case ColumnType:
        return a->m_dataType.CmpNoCase(b->m_dataType);
    default:
        return a->m_title.CmpNoCase(b->m_title);
    }
}

} // namespace

// Sorts once, in ascending order. FillRecords does not repeat it, so a refill puts the list back
// in query order.
void tsProjectMaintenanceDialog::SortRecords(int column)
{
    wxBusyCursor busy;
    m_records->SortItems(CompareRows, column);
}

// Changes neither the list nor m_rows, so a caller can delete several rows in a loop and refill
// once at the end. False covers both unusable storage and a refused delete.
bool tsProjectMaintenanceDialog::DeleteRecord(const tsMaintenanceListData& row)
{
    tsProjectSQLStorage* storage = OpenStorage(m_project);
    // The storage's own delete refuses while a transaction it may not write into is open.
    return storage && storage->DeleteObject(wxS("ProjectObjects"), row.m_id);
}

void tsProjectMaintenanceDialog::OnTreeSelection(wxTreeEvent&)
{
    if (!m_filling)
        ShowDocumentInfo(SelectedDocument());
}

void tsProjectMaintenanceDialog::OnDeleteDocument(wxCommandEvent&)
{
    tsDocument* document = SelectedDocument();
    tsProjectManager* manager = tsProjectManager::Get();
    // The project root stays out of reach here as well as in OnUpdateDeleteDocument, since a
    // button's state is refreshed only from time to time.
    if (!document || !manager || document == m_project->GetProjectRoot())
        return;
    if (wxMessageBoxEx(wxString::Format(_("Delete document %s?"), document->GetTitle()), _("Document Deletion"),
                       wxOK | wxCANCEL | wxICON_QUESTION, this) != wxOK)
        return;
    // The item is fetched before the deletion, while the selection still belongs to the document.
    // Afterwards its stored pointer is not to be used, so the item is removed at once.
    const wxTreeItemId item = m_tree->GetSelection();
    if (manager->DeleteDocument(document)) {
        m_project->SetModified(true);
        m_tree->Delete(item);
        // The rows are read again because the deletion can change their statuses, for example to
        // "Deleting".
        FillRecords();
    }
}

void tsProjectMaintenanceDialog::OnUpdateDeleteDocument(wxUpdateUIEvent& event)
{
    tsDocument* document = SelectedDocument();
    event.Enable(document && m_project && document != m_project->GetProjectRoot());
}

void tsProjectMaintenanceDialog::OnCompact(wxCommandEvent&)
{
    wxUint64 before = 0;
    wxUint64 after = 0;
    const bool compacted = m_project && m_project->Compact(before, after);
    wxMessageBoxEx(compacted ? _("Project compacted.") : _("Sorry, the project could not be compacted."),
                   _("Compact Project"), wxOK | wxICON_INFORMATION, this);
}

void tsProjectMaintenanceDialog::OnResaveAll(wxCommandEvent&)
{
    {
        // The inner block ends the busy cursor before the message box opens.
        wxBusyCursor busy;
        wxUint64 before = 0;
        wxUint64 after = 0;
        m_project->ResaveAll();
        m_project->Compact(before, after);
    }
    wxMessageBoxEx(_("Project resaved and compacted."), _("Resave Project"), wxOK | wxICON_INFORMATION, this);
}

void tsProjectMaintenanceDialog::OnUpdateResaveAll(wxUpdateUIEvent& event)
{
    event.Enable(m_project && !m_project->IsReadOnly());
}

void tsProjectMaintenanceDialog::OnColumnClick(wxListEvent& event)
{
    SortRecords(event.GetColumn());
}

void tsProjectMaintenanceDialog::OnDeleteRecord(wxCommandEvent&)
{
    const long selected = m_records->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    if (selected < 0)
        return;
    // The row belongs to m_rows and stays valid until the FillRecords call at the end, so nothing
    // may use it after that.
    const auto* row = reinterpret_cast<const tsMaintenanceListData*>(m_records->GetItemData(selected));
    if (wxMessageBoxEx(wxString::Format(_("Delete record %s, id %s?"), row->m_title, row->m_id), _("Record Deletion"),
                       wxOK | wxCANCEL | wxICON_QUESTION, this) != wxOK)
        return;
    if (!OpenStorage(m_project))
        return;
    if (!DeleteRecord(*row))
        wxMessageBoxEx(_("Sorry, failed to delete this record."), _("Record Deletion"), wxOK | wxICON_INFORMATION,
                       this);
    // Runs after a failed delete too, so the list shows what the table really holds.
    FillRecords();
}

void tsProjectMaintenanceDialog::OnUpdateDeleteRecord(wxUpdateUIEvent& event)
{
    event.Enable(m_records->GetSelectedItemCount() > 0);
}

// Works from the statuses in the list and does not recompute them between deletions. Failures are
// collected and reported after the loop, so one refused row does not stop the others.
void tsProjectMaintenanceDialog::OnDeleteOrphans(wxCommandEvent&)
{
    if (wxMessageBoxEx(_("Delete orphans?\n\nIt is recommended you back up your file before this operation."),
                       _("Orphan Deletion"), wxOK | wxCANCEL | wxICON_QUESTION, this) != wxOK)
        return;
    if (!OpenStorage(m_project))
        return;
    wxArrayString failed;
    {
        wxBusyCursor busy;
        // GetRows returns a separate vector of pointers, and DeleteRecord leaves m_rows alone, so
        // the pointers hold for the whole loop.
        for (const tsMaintenanceListData* row : GetRows())
            if (row->m_status == wxS("Orphan") && !DeleteRecord(*row))
                failed.Add(row->m_title);
    }
    for (const wxString& title : failed)
        wxMessageBoxEx(wxString::Format(_("Sorry, failed to delete %s."), title), _("Record Deletion"),
                       wxOK | wxICON_INFORMATION, this);
    FillRecords();
}
