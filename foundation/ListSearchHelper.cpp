/*
 * Keeps the matches of a search and an index into them, and moves that index on request. Search
 * passes the field's text to the derived FindMatches, which answers through SetMatches; the
 * stepping methods then change m_current and show the item through ShowCurrent. The index is -1
 * without matches and otherwise lies between 0 and the count less one.
 */
#include "foundation/ListSearchHelper.h"

#include <wx/event.h>
#include <wx/textentry.h>

void wxListSearchHelper::Search()
{
    if (m_target && m_searchControl)
        FindMatches(m_target, m_searchControl->GetValue());
}

void wxListSearchHelper::SetMatches(const wxArrayString& matches, bool showFirst)
{
    m_matches = matches;
    if (m_matches.IsEmpty()) {
        m_current = -1;
        return;
    }
    // The index moves to 0 even when nothing is shown, so a following Next shows the second match,
    // not the first.
    m_current = 0;
    if (showFirst)
        ShowCurrent();
}

void wxListSearchHelper::ShowFirst()
{
    if (m_matches.IsEmpty())
        return;
    m_current = 0;
    ShowCurrent();
}

void wxListSearchHelper::Previous()
{
    if (m_target && m_current > 0) {
        --m_current;
        ShowCurrent();
    }
}

void wxListSearchHelper::Next()
{
    // The cast keeps the sum signed: with no matches the limit is -1, where an unsigned count less
    // one would wrap to a huge number.
    if (m_target && m_current < static_cast<int>(m_matches.GetCount()) - 1) {
        ++m_current;
        ShowCurrent();
    }
}

void wxListSearchHelper::NextWrapping()
{
    if (m_matches.IsEmpty() || !m_target)
        return;
    if (m_current == static_cast<int>(m_matches.GetCount()) - 1) {
        m_current = 0;
        ShowCurrent();
    } else {
        Next();
    }
}

bool wxListSearchHelper::CanGoBack() const
{
    return m_target && m_current > 0;
}

bool wxListSearchHelper::CanGoForward() const
{
    return m_target && m_current < static_cast<int>(m_matches.GetCount()) - 1;
}

bool wxListSearchHelper::IsAtLast() const
{
    return m_target && m_current != -1 && m_current == static_cast<int>(m_matches.GetCount()) - 1;
}

void wxListSearchHelper::UpdatePreviousUI(wxUpdateUIEvent& event) const
{
    event.Enable(CanGoBack());
}

void wxListSearchHelper::UpdateNextUI(wxUpdateUIEvent& event) const
{
    // Unlike CanGoForward, nothing shown (current -1) means nothing to step on from.
    event.Enable(m_target && m_current != -1 && m_current < static_cast<int>(m_matches.GetCount()) - 1);
}

void wxListSearchHelper::ShowCurrent()
{
    if (m_target && m_current >= 0 && m_current < static_cast<int>(m_matches.GetCount()))
        ShowMatch(m_target, m_matches[m_current]);
}
