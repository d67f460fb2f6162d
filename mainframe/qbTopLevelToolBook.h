#pragma once

// The centre book of the main frame's tool pages ("Project", "Home" and tool windows). It drives
// either a tabbed notebook or a book without tabs; the main frame uses the book without tabs and
// switches pages through its commands and tool links.

#include <wx/bitmap.h>
#include <wx/object.h>
#include <wx/string.h>

class wxAuiNotebook;
class wxExternalControllerBook;
class wxWindow;

class qbTopLevelToolBook : public wxObject
{
public:
    qbTopLevelToolBook() = default;

    virtual bool AddPage(wxWindow* page, const wxString& title, bool select = false,
                         const wxBitmap& bitmap = wxNullBitmap);
    virtual bool DeletePage(int index);
    virtual bool RemovePage(int index);

    int GetPageCount() const;
    int GetSelection() const;
    void SetSelection(int index);
    wxWindow* GetCurrentPage() const;
    wxWindow* GetPage(int index) const;
    int FindPage(const wxWindow* page) const;
    int FindPageByTitle(const wxString& title) const;
    wxString GetPageTitle(int index) const;
    // The window to dock: the tabbed notebook when set, else the page book.
    wxWindow* GetControl() const;

    wxAuiNotebook* GetNotebook() const { return m_notebook; }
    void SetNotebook(wxAuiNotebook* notebook) { m_notebook = notebook; }
    wxExternalControllerBook* GetPageBook() const { return m_pageBook; }
    void SetPageBook(wxExternalControllerBook* book) { m_pageBook = book; }

private:
    bool IsValidIndex(int index) const { return index >= 0 && index < GetPageCount(); }

    wxAuiNotebook* m_notebook = nullptr;
    wxExternalControllerBook* m_pageBook = nullptr;

    wxDECLARE_NO_COPY_CLASS(qbTopLevelToolBook);
};
