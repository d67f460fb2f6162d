/*
 * Swaps registered menus in and out of one slot of a wxMenuBar. Menus, names and titles lie in
 * three parallel arrays sharing an index, so they are filled and cleared together. What is shown
 * is read back from the bar each time and not remembered, which also settles ownership: the bar
 * owns the shown menu, this object the rest.
 */
#include "framework/tsMenuChanger.h"

#include <wx/menu.h>

tsMenuChanger::~tsMenuChanger()
{
    // The bar must still exist here, or have been reset to null, because DeleteMenus asks it which
    // menu it shows.
    DeleteMenus();
}

void tsMenuChanger::AddMenu(const wxString& name, const wxString& title, wxMenu* menu)
{
    m_menus.push_back(menu);
    m_names.Add(name);
    m_titles.Add(title);
}

int tsMenuChanger::FindRegistered(const wxMenu* menu) const
{
    for (size_t i = 0; i < m_menus.size(); ++i) {
        if (menu && m_menus[i] == menu)
            return static_cast<int>(i);
    }
    return -1;
}

wxMenu* tsMenuChanger::GetCurrentMenu() const
{
    if (!m_menuBar || m_position < 0 || static_cast<size_t>(m_position) >= m_menuBar->GetMenuCount())
        return nullptr;
    wxMenu* menu = m_menuBar->GetMenu(static_cast<size_t>(m_position));
    return FindRegistered(menu) != -1 ? menu : nullptr;
}

bool tsMenuChanger::ShowMenuFor(const wxString& name, int index)
{
    if (m_menus.empty() || !m_menuBar || m_position == -1)
        return false;
    int chosen = m_names.Index(name, true);
    if (chosen == wxNOT_FOUND && index != -1)
        chosen = index;
    // A fallback index outside the registered menus chooses nothing.
    if (chosen != wxNOT_FOUND && (chosen < 0 || static_cast<size_t>(chosen) >= m_menus.size()))
        chosen = wxNOT_FOUND;
    wxMenu* current = GetCurrentMenu();
    const auto position = static_cast<size_t>(m_position);
    if (chosen != wxNOT_FOUND) {
        wxMenu* menu = m_menus[static_cast<size_t>(chosen)];
        if (menu == current)
            return true;
        // Replace hands the old menu back, so it belongs to this object again.
        if (current)
            m_menuBar->Replace(position, menu, m_titles[static_cast<size_t>(chosen)]);
        else if (position <= m_menuBar->GetMenuCount())
            m_menuBar->Insert(position, menu, m_titles[static_cast<size_t>(chosen)]);
        return true;
    }
    if (current)
        m_menuBar->Remove(position);
    return true;
}

void tsMenuChanger::DeleteMenus()
{
    // Asked before the list is emptied, since only registered menus are recognised.
    wxMenu* shown = GetCurrentMenu();
    for (wxMenu* menu : m_menus) {
        if (menu != shown)
            delete menu;
    }
    m_menus.clear();
    m_names.Clear();
    m_titles.Clear();
}
