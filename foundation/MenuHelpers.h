#pragma once

// Helpers over the toolkit's menus: a label with its shortcut, accelerator tables made from the
// shortcuts written in menu labels, copies of menus, one font for every item, and a popup menu
// that tells its caller which command was chosen.

#include <wx/accel.h>
#include <wx/event.h>
#include <wx/string.h>

#include <vector>

class wxFont;
class wxMenu;
class wxMenuBar;
class wxPoint;
class wxWindow;

// The label, then a tab and the accelerator when there is one.
wxString MenuLabelWithAccelerator(const wxString& label, const wxString& accelerator);

// One entry per item whose label carries a shortcut, its command the item's id; submenus are walked.
void CollectMenuAccelerators(std::vector<wxAcceleratorEntry>& entries, const wxMenu* menu);
// The shortcuts of the bar's menus of those titles (found by their own text, else its
// translation); a title the bar lacks is skipped. Empty (not valid) without any shortcut.
wxAcceleratorTable BuildAcceleratorTable(const wxMenuBar* menuBar, const wxArrayString& titles);
wxAcceleratorTable BuildAcceleratorTable(const wxMenu* menu);

// A copy without the plain items of those ids (submenus are always copied, as copies); none for
// none. The caller owns it.
wxMenu* CloneMenu(const wxMenu* menu, const std::vector<int>& excludedIds = {});
// One submenu per title, a copy of the bar's menu of that title's translation; where the bar has
// none and the title is the special one, the special menu's copy. The caller owns it.
wxMenu* BuildMenuFromMenuBar(const wxMenuBar* menuBar, const wxArrayString& titles, const wxString& specialTitle,
                             const wxMenu* specialMenu);

// Every item of every menu, submenus too, in the font; the items become owner-drawn so that the
// font shows.
void SetMenuBarFont(wxMenuBar* menuBar, const wxFont& font);
void SetMenuFont(wxMenu* menu, const wxFont& font);

// Shows the menu at the pointer and waits; the window's own handlers never see the chosen command,
// which is read from the object afterwards (-1 when the menu was dismissed). The menu is handed
// over: it is deleted before the constructor returns.
class wxModalMenu : public wxEvtHandler
{
public:
    wxModalMenu(wxWindow* window, wxMenu* menu);
    ~wxModalMenu() override = default;

    int GetSelectedCommand() const { return m_selectedCommand; }
    void OnMenu(wxCommandEvent& event);

private:
    int m_selectedCommand = -1;

    wxDECLARE_EVENT_TABLE();
};

// Called just before a popup menu is shown; this platform needs nothing done. True.
bool PreparePopupMenu(wxWindow* window, const wxPoint& position, wxMenu* menu);

// Passes the standard editing commands (cut, copy, paste, clear, select all, undo, redo) and their
// update events to a target; what the target does not take travels on.
class EditCommandForwarder : public wxEvtHandler
{
public:
    explicit EditCommandForwarder(wxEvtHandler* target = nullptr) : m_target(target) {}

    void SetTarget(wxEvtHandler* target) { m_target = target; }
    wxEvtHandler* GetTarget() const { return m_target; }

    void OnCommand(wxCommandEvent& event);
    void OnUpdateUI(wxUpdateUIEvent& event);

private:
    wxEvtHandler* m_target;

    wxDECLARE_EVENT_TABLE();
};
