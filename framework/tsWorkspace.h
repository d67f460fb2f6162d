#pragma once

// The workspace pane beside the document area: a notebook whose "Projects" page holds the
// navigator's tree and whose "Search" page holds the one-off search field and the documents found.

#include "framework/wxNamedImageList.h"

#include <wx/aui/auibook.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>

class tsDocument;
class tsProjectManager;
class tsSearchData;
class wxBoxSizer;

enum
{
    tsID_SEARCH_TEXT = 610,
    tsID_SEARCH_RESULTS = 615
};

// Page flags of tsWorkspace.
enum
{
    tsWORKSPACE_PROJECTS = 1,
    tsWORKSPACE_SEARCH = 2
};

// The found documents: title, creation date and parent path, each row carrying the manager's
// tsSearchData record (not owned) as its data.
class tsSearchReportCtrl : public wxListCtrl
{
public:
    tsSearchReportCtrl(tsProjectManager* manager, wxWindow* parent, wxWindowID id, const wxPoint& pos,
                       const wxSize& size, long style);
    ~tsSearchReportCtrl() override;

    void SelectOnlyRow(long row);
    void AppendRow(const wxString& title, const wxString& imageName, const wxString& date,
                   const wxString& location, tsSearchData* result);
    // -1 when no row carries the record.
    long FindRow(const tsSearchData* result) const;
    // The row whose record refers to the document; -1 for none.
    long FindDocumentRow(const tsDocument* document) const;
    tsSearchData* GetRowData(long row) const;
    // Rows ascending by the column's values; by title without regard to case where a row's record
    // has no document.
    void SortByColumn(int column);

    wxNamedImageList& GetNamedImages() { return m_images; }

private:
    void OnRowSelected(wxListEvent& event);
    void OnColumnClick(wxListEvent& event);

    tsProjectManager* m_manager;
    wxNamedImageList m_images;

    wxDECLARE_EVENT_TABLE();
};

class tsSearchTextCtrl : public wxTextCtrl
{
public:
    tsSearchTextCtrl(tsProjectManager* manager, wxWindow* parent, wxWindowID id, const wxString& value,
                     const wxPoint& pos, const wxSize& size, long style);

private:
    void OnEnter(wxCommandEvent& event);

    tsProjectManager* m_manager;

    wxDECLARE_EVENT_TABLE();
};

class tsWorkspace : public wxAuiNotebook
{
public:
    tsWorkspace(wxWindow* parent, tsProjectManager* manager, wxWindowID id, int flags);

    // Null when the "Projects" page was not asked for.
    wxBoxSizer* GetProjectsSizer() const { return m_projectsSizer; }
    tsSearchReportCtrl* GetSearchReport() const { return m_searchReport; }
    tsSearchTextCtrl* GetSearchText() const { return m_searchText; }

private:
    wxBoxSizer* m_projectsSizer = nullptr;
    tsSearchReportCtrl* m_searchReport = nullptr;
    tsSearchTextCtrl* m_searchText = nullptr;
};
