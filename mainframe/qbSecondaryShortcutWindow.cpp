#include "mainframe/qbSecondaryShortcutWindow.h"

#include "mainframe/FrameHost.h"
#include "tools/wxShortcutManager.h"

#include <wx/toplevel.h>
#include <wx/weakref.h>

wxIMPLEMENT_DYNAMIC_CLASS(qbSecondaryShortcutWindow, wxSecondaryShortcutWindow);

// clang-format off
wxBEGIN_EVENT_TABLE(qbSecondaryShortcutWindow, wxSecondaryShortcutWindow)
    EVT_LISTBOX_DCLICK(wxID_ANY, qbSecondaryShortcutWindow::OnFavouriteActivated)
wxEND_EVENT_TABLE()
    // clang-format on

    bool qbSecondaryShortcutWindow::Create(wxWindow* parent, wxWindowID id, const wxString& title,
                                           const wxPoint& pos, const wxSize& size, long style)
{
    SetShowFavourites(true);
    return wxSecondaryShortcutWindow::Create(parent, id, title, pos, size, style);
}

void qbSecondaryShortcutWindow::OnFavouriteActivated(wxCommandEvent& event)
{
    wxShortcutFavouritesListBox* list = GetFavouritesList();
    if (!list || event.GetEventObject() != list) {
        event.Skip();
        return;
    }
    const int selection = event.GetSelection();
    if (selection < 0 || static_cast<size_t>(selection) >= list->GetRowCount()) {
        event.Skip();
        return;
    }
    SetChosenCommand(list->GetRowCommand(static_cast<size_t>(selection)));
    EndModal(wxID_CLOSE);
}

void ShowSecondaryShortcutWindow(wxWindow* parent)
{
    qbFrameHost& host = qbFrameHost::Get();
    // The command goes where the keyboard was when the window was asked for: while the window
    // closes, the toolkit may still report the focus inside it.
    const wxWeakRef<wxWindow> focused = wxWindow::FindFocus();
    wxShortcutManager* manager = wxShortcutManager::Get();
    qbSecondaryShortcutWindow window;
    window.SetShortcutManager(manager);
    const wxPoint position(host.ReadSettingInt(wxT("Windows/ShortcutWindowX"), -1),
                           host.ReadSettingInt(wxT("Windows/ShortcutWindowY"), -1));
    window.Create(parent, wxID_ANY, _("Shortcuts"), position);
    const int result = window.ShowModal();
    // Closed straight after the shortcut editor it opened, the window leaves the window manager to
    // hand the keyboard on from two windows going at once, and it could end up in neither the main
    // window nor anywhere else: the next key was lost. The frame asks for it back, and the window
    // that had it gets it again.
    if (auto* frame = wxDynamicCast(parent ? wxGetTopLevelParent(parent) : nullptr, wxTopLevelWindow);
        frame && frame->IsShown() && !frame->IsIconized())
        frame->Raise();
    if (focused && wxGetTopLevelParent(focused.get()) != &window)
        focused->SetFocus();
    const wxPoint place = window.GetPosition();
    host.WriteSettingInt(wxT("Windows/ShortcutWindowX"), place.x);
    host.WriteSettingInt(wxT("Windows/ShortcutWindowY"), place.y);
    if (manager && manager->IsModified())
        host.ApplyShortcutChanges();
    const int command = window.GetChosenCommand();
    if (result != wxID_CLOSE || command == 0)
        return;
    wxWindow* target = focused.get();
    if (!target || wxGetTopLevelParent(target) == &window)
        target = parent;
    if (!target)
        return;
    wxCommandEvent event(wxEVT_MENU, command);
    event.SetEventObject(target);
    target->GetEventHandler()->ProcessEvent(event);
}
