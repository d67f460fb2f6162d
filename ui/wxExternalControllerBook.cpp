/*
 * Keeps page windows and their texts in two parallel vectors, with the selection as an index into
 * them. Inserting and removing pages change both vectors together and shift the index so that it
 * still names the same page. Selection changes go through DoSetSelection, which asks by event,
 * swaps the visible window and then reports the change. Page geometry comes from GetPageRect,
 * which leaves room for the optional top line, while best sizes are computed from the pages and
 * cached until invalidated.
 */
#include "ui/wxExternalControllerBook.h"

#include <wx/dcclient.h>
#include <wx/notebook.h>
#include <wx/settings.h>

wxIMPLEMENT_DYNAMIC_CLASS(wxExternalControllerBook, wxControl);

bool wxExternalControllerBook::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                      long style, const wxString& name)
{
    if (!wxControl::Create(parent, id, pos, size, style, wxDefaultValidator, name))
        return false;
    // Bound only after the base window exists, so a failed Create leaves no handlers behind. An
    // object made with the default constructor handles none of these events until Create succeeds.
    Bind(wxEVT_SIZE, &wxExternalControllerBook::OnSize, this);
    Bind(wxEVT_PAINT, &wxExternalControllerBook::OnPaint, this);
    Bind(wxEVT_ERASE_BACKGROUND, &wxExternalControllerBook::OnEraseBackground, this);
    Bind(wxEVT_NAVIGATION_KEY, &wxExternalControllerBook::OnNavigationKey, this);
    return true;
}

int wxExternalControllerBook::FindPage(const wxString& text) const
{
    for (size_t i = 0; i < m_pageTexts.size(); ++i)
        if (m_pageTexts[i] == text)
            return static_cast<int>(i);
    return -1;
}

// Matches only the page windows themselves, not controls inside them; OnNavigationKey relies on
// this to tell whether a key event was sent by a page.
int wxExternalControllerBook::FindPage(const wxWindow* page) const
{
    for (size_t i = 0; i < m_pages.size(); ++i)
        if (m_pages[i] == page)
            return static_cast<int>(i);
    return -1;
}

bool wxExternalControllerBook::SetPageText(size_t index, const wxString& text)
{
    if (index >= m_pageTexts.size())
        return false;
    m_pageTexts[index] = text;
    return true;
}

wxString wxExternalControllerBook::GetPageText(size_t index) const
{
    return index < m_pageTexts.size() ? m_pageTexts[index] : wxString();
}

void wxExternalControllerBook::SetPageSize(const wxSize& size)
{
    SetClientSize(CalcSizeFromPage(size));
}

// The inverse of GetPageRect: with the top line shown, a page of 200 by 100 needs a client area of
// 200 by 102, and that area gives the page back its 100.
wxSize wxExternalControllerBook::CalcSizeFromPage(const wxSize& pageSize) const
{
    wxSize size = pageSize;
    if (m_showTopLine)
        size.y += m_topLineHeight;
    return size;
}

wxRect wxExternalControllerBook::GetPageRect() const
{
    wxRect rect(wxPoint(0, 0), GetClientSize());
    if (m_showTopLine) {
        rect.y += m_topLineHeight;
        // A client area lower than the line would otherwise give a negative height.
        rect.height = wxMax(0, rect.height - m_topLineHeight);
    }
    return rect;
}

void wxExternalControllerBook::SetShowTopLine(bool show)
{
    if (show == m_showTopLine)
        return;
    m_showTopLine = show;
    InvalidateBestSize();
    for (wxWindow* page : m_pages)
        page->SetSize(GetPageRect());
    Refresh();
}

bool wxExternalControllerBook::DeletePage(size_t index)
{
    wxWindow* page = DoRemovePage(index);
    if (!page)
        return false;
    page->Destroy();
    return true;
}

bool wxExternalControllerBook::RemovePage(size_t index)
{
    return DoRemovePage(index) != nullptr;
}

// Sends no page events, unlike DeletePage on the selected page, which may select another one.
bool wxExternalControllerBook::DeleteAllPages()
{
    for (wxWindow* page : m_pages)
        page->Destroy();
    m_pages.clear();
    // Texts and selection go too: left behind they would name pages that no
    // longer exist.
    m_pageTexts.clear();
    m_selection = -1;
    InvalidateBestSize();
    Refresh();
    return true;
}

bool wxExternalControllerBook::AddPage(wxWindow* page, const wxString& text, bool select, int image)
{
    return InsertPage(m_pages.size(), page, text, select, image);
}

bool wxExternalControllerBook::InsertPage(size_t index, wxWindow* page, const wxString& text, bool select,
                                          int WXUNUSED(image))
{
    if ((!page && !AllowNullPage()) || index > m_pages.size())
        return false;
    m_pages.insert(m_pages.begin() + index, page);
    m_pageTexts.insert(m_pageTexts.begin() + index, text);
    // The selected page keeps its selection when a page goes in before it.
    if (m_selection >= 0 && static_cast<int>(index) <= m_selection)
        ++m_selection;
    if (page) {
        page->SetSize(GetPageRect());
        if (select)
            DoSetSelection(index, SetSelection_SendEvent);
        else
            page->Hide();
    }
    InvalidateBestSize();
    return true;
}

int wxExternalControllerBook::SetSelection(size_t index)
{
    return DoSetSelection(index, SetSelection_SendEvent);
}

int wxExternalControllerBook::ChangeSelection(size_t index)
{
    return DoSetSelection(index);
}

int wxExternalControllerBook::HitTest(const wxPoint& WXUNUSED(point), long* flags) const
{
    if (flags)
        *flags = wxBK_HITTEST_NOWHERE;
    return -1;
}

// Returns the previous selection in every case but an index out of range, which gives -1. A veto
// and a repeated selection therefore look the same as a change; callers must read GetSelection to
// learn the outcome.
int wxExternalControllerBook::DoSetSelection(size_t index, int flags)
{
    if (index >= m_pages.size())
        return -1;
    const int previous = m_selection;
    if (static_cast<int>(index) == m_selection)
        return previous;

    // One event object serves both notifications: MakeChangedEvent only alters its type, so the
    // old and new indexes carry over. A class that overrides one of the two factory methods should
    // keep the other in step. The unique_ptr frees what CreatePageChangingEvent allocates.
    std::unique_ptr<wxBookCtrlEvent> event(CreatePageChangingEvent());
    event->SetSelection(static_cast<int>(index));
    event->SetOldSelection(previous);
    event->SetEventObject(this);
    const bool sendEvents = (flags & SetSelection_SendEvent) != 0;
    if (sendEvents && GetEventHandler()->ProcessEvent(*event) && !event->IsAllowed())
        return previous;

    // The old page is found through m_selection, so it must be hidden before UpdateSelectedPage
    // overwrites the index. The changed event comes last, so its handlers already see the new
    // selection.
    if (wxWindow* old = GetCurrentPage())
        old->Hide();
    wxWindow* page = m_pages[index];
    page->SetSize(GetPageRect());
    page->Show();
    UpdateSelectedPage(index);
    if (m_fitToSelection)
        InvalidateBestSize();

    if (sendEvents) {
        MakeChangedEvent(*event);
        GetEventHandler()->ProcessEvent(*event);
    }
    return previous;
}

wxBookCtrlEvent* wxExternalControllerBook::CreatePageChangingEvent() const
{
    return new wxBookCtrlEvent(wxEVT_NOTEBOOK_PAGE_CHANGING, GetId());
}

void wxExternalControllerBook::MakeChangedEvent(wxBookCtrlEvent& event)
{
    event.SetEventType(wxEVT_NOTEBOOK_PAGE_CHANGED);
}

// Takes the page out of both vectors without destroying it and returns its window, which then
// belongs to the caller. DeletePage and RemovePage differ only in what they do with that result.
wxWindow* wxExternalControllerBook::DoRemovePage(size_t index)
{
    if (index >= m_pages.size())
        return nullptr;
    wxWindow* page = m_pages[index];
    m_pages.erase(m_pages.begin() + index);
    m_pageTexts.erase(m_pageTexts.begin() + index);
    InvalidateBestSize();

    const int removed = static_cast<int>(index);
    if (removed == m_selection) {
        // Cleared first because the index now names the following page, or none. Left at 0, it
        // would make DoSetSelection(0) return early as already selected. If a handler vetoes the
        // new selection, the book stays without one.
        m_selection = -1;
        if (!m_pages.empty())
            DoSetSelection(0, SetSelection_SendEvent);
    } else if (removed < m_selection) {
        // Still the same page, now one place earlier.
        --m_selection;
    }
    // No longer the book's to show: a removed page left visible would cover
    // the selected one.
    if (page)
        page->Hide();
    return page;
}

// Without fit to selection, width and height are maximised separately: pages of 200 by 50 and 120
// by 90 give 200 by 90, plus the top line if shown. The cached result holds until
// InvalidateBestSize, so whatever changes the page set or the mode has to call that.
wxSize wxExternalControllerBook::DoGetBestSize() const
{
    wxSize best(0, 0);
    if (m_fitToSelection) {
        if (wxWindow* page = GetCurrentPage())
            best = page->GetBestSize();
    } else {
        for (wxWindow* page : m_pages) {
            if (!page)
                continue;
            const wxSize size = page->GetBestSize();
            best.x = wxMax(best.x, size.x);
            best.y = wxMax(best.y, size.y);
        }
    }
    best = CalcSizeFromPage(best);
    CacheBestSize(best);
    return best;
}

void wxExternalControllerBook::OnSize(wxSizeEvent& event)
{
    const wxRect area = GetPageRect();
    for (wxWindow* page : m_pages)
        if (page)
            page->SetSize(area);
    if (m_showTopLine)
        Refresh();
    // Skipped so that the base class's own size handling still runs.
    event.Skip();
}

void wxExternalControllerBook::OnPaint(wxPaintEvent& WXUNUSED(event))
{
    wxPaintDC dc(this);
    const wxSize size = GetClientSize();
    if (m_pages.empty()) {
        dc.SetBackground(wxBrush(GetBackgroundColour()));
        dc.Clear();
    }
    // The two rows at 0 and 1 fill the default m_topLineHeight of 2, so pages begin directly below
    // them. A change to either needs the other changed too.
    if (m_showTopLine) {
        dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW)));
        dc.DrawLine(0, 0, size.x, 0);
        dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_3DDKSHADOW)));
        dc.DrawLine(0, 1, size.x, 1);
    }
}

void wxExternalControllerBook::OnEraseBackground(wxEraseEvent& WXUNUSED(event))
{
    // Painted whole in the paint handler; erasing first would only flicker.
}

// Navigation from outside goes into the current page. When the sender is itself a page, the focus
// is leaving it, so the event goes on to the parent, as it does when no page is selected.
void wxExternalControllerBook::OnNavigationKey(wxNavigationKeyEvent& event)
{
    auto* source = wxDynamicCast(event.GetEventObject(), wxWindow);
    wxWindow* page = GetCurrentPage();
    if (page && (!source || FindPage(source) == -1)) {
        event.SetEventObject(this);
        // A page that moves the focus inside itself keeps it there.
        if (!page->HandleWindowEvent(event))
            page->SetFocus();
        return;
    }
    if (wxWindow* parent = GetParent()) {
        // Names the book as the window that has the focus, so the parent continues from the book's
        // place among its children.
        event.SetCurrentFocus(this);
        parent->HandleWindowEvent(event);
    }
}
