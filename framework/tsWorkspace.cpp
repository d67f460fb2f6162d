/*
 * Builds a notebook with a page for the project tree and a page for searching, and links the
 * search controls to the project manager. Enter in the text field hands its text to the manager.
 * Each result row stores a pointer to its record, and sorting, lookup and selection all work from
 * that pointer. The event tables match on tsID_SEARCH_TEXT and tsID_SEARCH_RESULTS, so the two
 * controls respond only when they are created with those ids.
 */
#include "framework/tsWorkspace.h"

#include "foundation/DisplayScaling.h"
#include "framework/tsDocument.h"
#include "framework/tsProjectManager.h"
#include "framework/tsProjectNavigator.h"
#include "framework/tsSearchData.h"

#include <wx/intl.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/utils.h>

namespace {

// The list passes in the item data of two rows, not their indexes, and as third argument the value
// given to SortItems. A null record sorts before one that is set, and two nulls are equal. When
// both records have documents the manager compares them by column; otherwise the titles decide,
// whatever the column.
int wxCALLBACK CompareRows(wxIntPtr first, wxIntPtr second, wxIntPtr column)
{
    const auto* a = reinterpret_cast<const tsSearchData*>(first);
    const auto* b = reinterpret_cast<const tsSearchData*>(second);
    if (!a || !b)
        return a ? 1 : (b ? -1 : 0);
    tsProjectManager* manager = tsProjectManager::Get();
    if (manager && a->GetDocument() && b->GetDocument())
        return manager->CompareDocuments(a->GetDocument(), b->GetDocument(), static_cast<int>(column));
    return a->GetTitle().CmpNoCase(b->GetTitle());
}

} // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(tsSearchReportCtrl, wxListCtrl)
    EVT_LIST_ITEM_SELECTED(tsID_SEARCH_RESULTS, tsSearchReportCtrl::OnRowSelected)
    EVT_LIST_COL_CLICK(tsID_SEARCH_RESULTS, tsSearchReportCtrl::OnColumnClick)
wxEND_EVENT_TABLE()

wxBEGIN_EVENT_TABLE(tsSearchTextCtrl, wxTextCtrl)
    EVT_TEXT_ENTER(tsID_SEARCH_TEXT, tsSearchTextCtrl::OnEnter)
wxEND_EVENT_TABLE()
    // clang-format on

    tsSearchReportCtrl::tsSearchReportCtrl(tsProjectManager* manager, wxWindow* parent, wxWindowID id,
                                           const wxPoint& pos, const wxSize& size, long style)
    : wxListCtrl(parent, id, pos, size, style, wxDefaultValidator, wxT("listCtrl")), m_manager(manager)
{
    const int side = ScaleForDPI(16, this);
    m_images.Create(wxSize(side, side));
    if (m_manager)
        m_images.AddScaledCopies(m_manager->GetImageList());
    // SetImageList does not take ownership: the list stays with m_images, which has to be filled
    // before AppendRow looks up indexes in it.
    SetImageList(m_images.GetImageList(), wxIMAGE_LIST_SMALL);
    InsertColumn(0, _("Title"), wxLIST_FORMAT_LEFT, ScaleForDPI(100, this));
    InsertColumn(1, _("Created"), wxLIST_FORMAT_LEFT, ScaleForDPI(100, this));
    InsertColumn(2, _("Parent"), wxLIST_FORMAT_LEFT, ScaleForDPI(200, this));
}

tsSearchReportCtrl::~tsSearchReportCtrl()
{
    // Members are destroyed before the wxListCtrl base, so the control has to let go of the image
    // list while m_images still exists.
    SetImageList(nullptr, wxIMAGE_LIST_SMALL);
    // Another report may have been registered since, so the manager's pointer is cleared only if
    // it still refers to this one.
    if (m_manager && m_manager->GetSearchReportCtrl() == this)
        m_manager->SetSearchReportCtrl(nullptr);
}

// Clears the whole selection before setting the new one. A row out of range, such as the -1
// FindRow returns for a miss, therefore leaves nothing selected.
void tsSearchReportCtrl::SelectOnlyRow(long row)
{
    for (long each = 0; each < GetItemCount(); ++each)
        SetItemState(each, 0, wxLIST_STATE_SELECTED);
    if (row >= 0 && row < GetItemCount())
        SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
}

void tsSearchReportCtrl::AppendRow(const wxString& title, const wxString& imageName, const wxString& date,
                                   const wxString& location, tsSearchData* result)
{
    // The index InsertItem returns, not the count, is used for the other cells and the data, so
    // that they land on the same row.
    const long row = InsertItem(GetItemCount(), title, m_images.GetImageIndex(imageName));
    SetItem(row, 1, date);
    SetItem(row, 2, location);
    SetItemPtrData(row, reinterpret_cast<wxUIntPtr>(result));
}

// A linear search that compares pointers, not contents. A null record finds nothing, even if some
// row carries no data.
long tsSearchReportCtrl::FindRow(const tsSearchData* result) const
{
    for (long row = 0; result && row < GetItemCount(); ++row) {
        if (GetRowData(row) == result)
            return row;
    }
    return -1;
}

long tsSearchReportCtrl::FindDocumentRow(const tsDocument* document) const
{
    for (long row = 0; document && row < GetItemCount(); ++row) {
        const tsSearchData* data = GetRowData(row);
        if (data && data->GetDocument() == document)
            return row;
    }
    return -1;
}

tsSearchData* tsSearchReportCtrl::GetRowData(long row) const
{
    return reinterpret_cast<tsSearchData*>(GetItemData(row));
}

void tsSearchReportCtrl::SortByColumn(int column)
{
    wxBusyCursor busy;
    // The column reaches CompareRows as its third argument. Sorting moves rows, so indexes
    // obtained earlier must be looked up again.
    SortItems(CompareRows, column);
}

void tsSearchReportCtrl::OnRowSelected(wxListEvent& event)
{
    tsSearchData* data = GetRowData(event.GetIndex());
    if (m_manager && data)
        m_manager->ShowSearchResult(data);
}

void tsSearchReportCtrl::OnColumnClick(wxListEvent& event)
{
    SortByColumn(event.GetColumn());
}

tsSearchTextCtrl::tsSearchTextCtrl(tsProjectManager* manager, wxWindow* parent, wxWindowID id,
                                   const wxString& value, const wxPoint& pos, const wxSize& size, long style)
    : wxTextCtrl(parent, id, value, pos, size, style, wxDefaultValidator, wxT("text")), m_manager(manager)
{
}

void tsSearchTextCtrl::OnEnter(wxCommandEvent&)
{
    // The control raises this event only when created with wxTE_PROCESS_ENTER. Empty text is
    // passed on as well.
    if (m_manager)
        m_manager->SearchDocuments(GetValue());
}

tsWorkspace::tsWorkspace(wxWindow* parent, tsProjectManager* manager, wxWindowID id, int flags)
    : wxAuiNotebook(parent, id, wxDefaultPosition, wxDefaultSize,
                    wxAUI_NB_TOP | wxAUI_NB_TAB_SPLIT | wxAUI_NB_TAB_MOVE | wxAUI_NB_TAB_EXTERNAL_MOVE |
                        wxAUI_NB_SCROLL_BUTTONS | wxAUI_NB_MIDDLE_CLICK_CLOSE | wxBORDER_NONE)
{
    m_mgr.SetFlags(wxAUI_MGR_ALLOW_FLOATING | wxAUI_MGR_TRANSPARENT_HINT | wxAUI_MGR_HINT_FADE |
                   wxAUI_MGR_NO_VENETIAN_BLINDS_FADE | wxAUI_MGR_LIVE_RESIZE);

    // The flags are bits: 3 makes both pages, with the projects page first and selected.
    if (flags & tsWORKSPACE_PROJECTS) {
        auto* panel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxCLIP_CHILDREN);
        m_projectsSizer = new wxBoxSizer(wxVERTICAL);
        panel->SetSizer(m_projectsSizer);
        tsProjectNavigatorTree* navigator = manager ? manager->GetNavigator() : nullptr;
        // Without a manager, a navigator or a control the page is still added, with an empty sizer
        // that GetProjectsSizer hands out.
        if (wxWindow* control = navigator ? navigator->CreateControl(panel) : nullptr)
            m_projectsSizer->Add(control, 1, wxEXPAND, 0);
        AddPage(panel, manager ? manager->GetTypeName(5, true) : wxString(_("Projects")), true);
    }

    if (flags & tsWORKSPACE_SEARCH) {
        auto* panel =
            new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxCLIP_CHILDREN, wxT("panel"));
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        panel->SetSizer(sizer);
        m_searchReport = new tsSearchReportCtrl(manager, panel, tsID_SEARCH_RESULTS, wxDefaultPosition,
                                                wxDefaultSize, wxLC_REPORT | wxBORDER_SUNKEN);
        // Alignments across a box sizer's own direction mean nothing and the toolkit refuses them.
        sizer->Add(m_searchReport, 1, wxEXPAND, 0);
        // Proportion 0 keeps this row at its own height, while the report above it, with
        // proportion 1, takes the remaining space.
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        sizer->Add(row, 0, wxEXPAND, 5);
        m_searchText = new tsSearchTextCtrl(manager, panel, tsID_SEARCH_TEXT, wxString(), wxDefaultPosition,
                                            wxSize(80, -1), wxTE_PROCESS_ENTER);
        m_searchText->SetToolTip(_("Type your search text and then press Enter for a One-Off Search."));
        row->Add(m_searchText, 1, wxALIGN_CENTER_VERTICAL, 5);
        panel->SetExtraStyle(wxWS_EX_VALIDATE_RECURSIVELY);
        // The report's destructor undoes this registration.
        if (manager)
            manager->SetSearchReportCtrl(m_searchReport);
        AddPage(panel, _("Search"), false);
    }
}
