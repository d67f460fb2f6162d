/*
 * Keeps a position in a list of matches and moves it on request. Search asks the derived class for
 * matches, which come back through SetMatches; the stepping methods then move the index and pass
 * the item there to ShowMatch. The index is -1 exactly while no matches are held.
 */
#include "ui/wxListSearchHelper.h"

#include <wx/event.h>
#include <wx/textentry.h>

void wxListSearchHelper::Reset()
{
    m_current = -1;
    m_matches.clear();
}

void wxListSearchHelper::Search()
{
    if (m_target && m_searchCtrl)
        FindMatches(m_target, m_searchCtrl->GetValue());
}

void wxListSearchHelper::SetMatches(const wxArrayString& matches, bool showFirst)
{
    m_matches = matches;
    if (m_matches.empty()) {
        m_current = -1;
        return;
    }
    m_current = 0;
    if (showFirst)
        ShowCurrent();
}

void wxListSearchHelper::Previous()
{
    if (!CanGoBack())
        return;
    --m_current;
    ShowCurrent();
}

void wxListSearchHelper::Next()
{
    if (!CanGoForward())
        return;
    ++m_current;
    ShowCurrent();
}

void wxListSearchHelper::NextWrapping()
{
    if (m_matches.empty() || !m_target)
        return;
    // From the last match the index returns to 0, so a lone match is simply shown again.
    m_current = m_current >= static_cast<int>(m_matches.size()) - 1 ? 0 : m_current + 1;
    ShowCurrent();
}

bool wxListSearchHelper::CanGoBack() const
{
    return m_target && m_current > 0;
}

bool wxListSearchHelper::CanGoForward() const
{
    // The size is cast before the subtraction, so an empty list gives -1 and the test -1 < -1
    // fails.
    return m_target && m_current < static_cast<int>(m_matches.size()) - 1;
}

bool wxListSearchHelper::IsAtLast() const
{
    return m_target && m_current != -1 && m_current == static_cast<int>(m_matches.size()) - 1;
}

void wxListSearchHelper::UpdatePreviousUI(wxUpdateUIEvent& event) const
{
    event.Enable(CanGoBack());
}

void wxListSearchHelper::UpdateNextUI(wxUpdateUIEvent& event) const
{
    event.Enable(m_target && m_current != -1 && m_current < static_cast<int>(m_matches.size()) - 1);
}

void wxListSearchHelper::ShowCurrent()
{
    if (m_target && m_current >= 0 && m_current < static_cast<int>(m_matches.size()))
        ShowMatch(m_target, m_matches[m_current]);
}
