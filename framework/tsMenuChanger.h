#pragma once

// One place in a frame's menu bar that shows the menu of the kind of document being edited: each
// menu is registered under the class name of its document kind, and showing the document's kind
// puts its menu there, swaps it for another kind's menu, or takes the kind's menu away.

#include <wx/arrstr.h>

#include <vector>

class wxMenu;
class wxMenuBar;

class tsMenuChanger
{
public:
    tsMenuChanger() = default;
    tsMenuChanger(const tsMenuChanger&) = delete;
    tsMenuChanger& operator=(const tsMenuChanger&) = delete;
    virtual ~tsMenuChanger();

    // The changer owns the menu while the bar does not show it.
    void AddMenu(const wxString& name, const wxString& title, wxMenu* menu);
    // The registered menu the bar shows at the position, or null.
    wxMenu* GetCurrentMenu() const;
    wxMenu* GetShownMenu() const { return GetCurrentMenu(); }
    // Shows the menu registered under the name (or, for an unknown name, the one at the index
    // unless it is -1), or takes a shown registered menu away. False without menus, bar or position.
    bool ShowMenuFor(const wxString& name, int index = -1);
    // Deletes every registered menu but the one the bar shows (the bar owns it) and forgets them all.
    void DeleteMenus();
    void Clear() { DeleteMenus(); }

    void SetMenuBar(wxMenuBar* bar) { m_menuBar = bar; }
    wxMenuBar* GetMenuBar() const { return m_menuBar; }
    void SetPosition(int position) { m_position = position; }
    int GetPosition() const { return m_position; }
    size_t GetCount() const { return m_menus.size(); }
    wxMenu* GetMenu(size_t index) const { return index < m_menus.size() ? m_menus[index] : nullptr; }
    const wxString& GetTitle(size_t index) const { return m_titles[index]; }

private:
    int FindRegistered(const wxMenu* menu) const;

    std::vector<wxMenu*> m_menus;
    wxArrayString m_names;
    wxArrayString m_titles;
    int m_position = -1;
    wxMenuBar* m_menuBar = nullptr;
};
