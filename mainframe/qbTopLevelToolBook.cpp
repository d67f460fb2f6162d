/*
 * Passes each page operation on to one of two underlying books, the tabbed notebook taking
 * precedence when both are set. With neither set, calls fail quietly with false, 0, -1, null or an
 * empty string. Methods that take an index check it against GetPageCount first, which asks the
 * same book that will then be used, so a negative index is never cast to an unsigned one.
 */
#include "mainframe/qbTopLevelToolBook.h"

#include "ui/wxExternalControllerBook.h"

#include <wx/aui/auibook.h>

bool qbTopLevelToolBook::AddPage(wxWindow* page, const wxString& title, bool select, const wxBitmap& bitmap)
{
    if (!page)
        return false;
    if (m_notebook)
        return m_notebook->AddPage(page, title, select, bitmap);
    // The book without tabs has no place for a picture, so the bitmap is dropped.
    if (m_pageBook)
        return m_pageBook->AddPage(page, title, select);
    return false;
}

// In the tabbed notebook this destroys the page window as well; RemovePage only detaches it and
// leaves the window to the caller.
bool qbTopLevelToolBook::DeletePage(int index)
{
    if (!IsValidIndex(index))
        return false;
    if (m_notebook)
        return m_notebook->DeletePage(static_cast<size_t>(index));
    return m_pageBook && m_pageBook->DeletePage(static_cast<size_t>(index));
}

bool qbTopLevelToolBook::RemovePage(int index)
{
    if (!IsValidIndex(index))
        return false;
    if (m_notebook)
        return m_notebook->RemovePage(static_cast<size_t>(index));
    return m_pageBook && m_pageBook->RemovePage(static_cast<size_t>(index));
}

int qbTopLevelToolBook::GetPageCount() const
{
    if (m_notebook)
        return static_cast<int>(m_notebook->GetPageCount());
    if (m_pageBook)
        return static_cast<int>(m_pageBook->GetPageCount());
    return 0;
}

int qbTopLevelToolBook::GetSelection() const
{
    if (m_notebook)
        return m_notebook->GetSelection();
    if (m_pageBook)
        return m_pageBook->GetSelection();
    return -1;
}

void qbTopLevelToolBook::SetSelection(int index)
{
    if (!IsValidIndex(index))
        return;
    if (m_notebook)
        m_notebook->SetSelection(static_cast<size_t>(index));
    else if (m_pageBook)
        m_pageBook->SetSelection(static_cast<size_t>(index));
}

wxWindow* qbTopLevelToolBook::GetCurrentPage() const
{
    // With nothing selected the index is -1, which GetPage turns into null.
    return GetPage(GetSelection());
}

wxWindow* qbTopLevelToolBook::GetPage(int index) const
{
    if (!IsValidIndex(index))
        return nullptr;
    if (m_notebook)
        return m_notebook->GetPage(static_cast<size_t>(index));
    return m_pageBook ? m_pageBook->GetPage(static_cast<size_t>(index)) : nullptr;
}

int qbTopLevelToolBook::FindPage(const wxWindow* page) const
{
    if (!page)
        return -1;
    // The cast only satisfies the notebook's parameter type; the window is looked up, not changed.
    if (m_notebook)
        return m_notebook->GetPageIndex(const_cast<wxWindow*>(page));
    return m_pageBook ? m_pageBook->FindPage(page) : -1;
}

int qbTopLevelToolBook::FindPageByTitle(const wxString& title) const
{
    // Titles are compared exactly, case included, and of several equal titles the lowest index
    // wins.
    for (int i = 0; i < GetPageCount(); ++i) {
        if (GetPageTitle(i) == title)
            return i;
    }
    return -1;
}

wxString qbTopLevelToolBook::GetPageTitle(int index) const
{
    if (!IsValidIndex(index))
        return wxString();
    if (m_notebook)
        return m_notebook->GetPageText(static_cast<size_t>(index));
    return m_pageBook ? m_pageBook->GetPageText(static_cast<size_t>(index)) : wxString();
}

wxWindow* qbTopLevelToolBook::GetControl() const
{
    if (m_notebook)
        return m_notebook;
    return m_pageBook;
}
