/*
 * Walks wxWidgets menus recursively to gather shortcuts, make copies and set fonts, and holds two
 * event handlers for menu commands. Both BuildAcceleratorTable versions fill a vector through
 * CollectMenuAccelerators and turn it into a table with TableOf. BuildMenuFromMenuBar gets each
 * submenu from CloneMenu, so the bar keeps its own menus. Of the handlers, wxModalMenu records a
 * command and stops it, while EditCommandForwarder hands it to another handler.
 */
#include "foundation/MenuHelpers.h"

#include "foundation/MenuLabels.h"

#include <wx/font.h>
#include <wx/intl.h>
#include <wx/menu.h>
#include <wx/window.h>

#include <algorithm>
#include <memory>

wxString MenuLabelWithAccelerator(const wxString& label, const wxString& accelerator)
{
    return MakeMenuLabel(label, accelerator);
}

void CollectMenuAccelerators(std::vector<wxAcceleratorEntry>& entries, const wxMenu* menu)
{
    if (!menu)
        return;
    for (const wxMenuItem* item : menu->GetMenuItems()) {
        // An item with a submenu adds only the shortcuts found inside it; its own label is not
        // examined.
        if (item->GetSubMenu()) {
            CollectMenuAccelerators(entries, item->GetSubMenu());
            continue;
        }
        const wxString label = item->GetItemLabel();
        if (label.empty())
            continue;
        // Create returns a new object that the caller must delete, or null when the label holds no
        // usable shortcut. A label "Save\tCtrl+S" gives the Ctrl flag and the key S.
        std::unique_ptr<wxAcceleratorEntry> entry(wxAcceleratorEntry::Create(label));
        if (!entry)
            continue;
        // Only the key is wanted: the entry belongs to no item.
        entries.emplace_back(entry->GetFlags(), entry->GetKeyCode(), item->GetId());
    }
}

namespace {

wxAcceleratorTable TableOf(const std::vector<wxAcceleratorEntry>& entries)
{
    if (entries.empty())
        return wxAcceleratorTable();
    return wxAcceleratorTable(static_cast<int>(entries.size()), entries.data());
}

} // namespace

wxAcceleratorTable BuildAcceleratorTable(const wxMenuBar* menuBar, const wxArrayString& titles)
{
    std::vector<wxAcceleratorEntry> entries;
    if (menuBar) {
        for (const wxString& title : titles) {
            int index = menuBar->FindMenu(title);
            if (index == wxNOT_FOUND)
                index = menuBar->FindMenu(wxGetTranslation(title));
            if (index != wxNOT_FOUND)
                CollectMenuAccelerators(entries, menuBar->GetMenu(static_cast<size_t>(index)));
        }
    }
    return TableOf(entries);
}

wxAcceleratorTable BuildAcceleratorTable(const wxMenu* menu)
{
    std::vector<wxAcceleratorEntry> entries;
    CollectMenuAccelerators(entries, menu);
    return TableOf(entries);
}

wxMenu* CloneMenu(const wxMenu* menu, const std::vector<int>& excludedIds)
{
    if (!menu)
        return nullptr;
    auto* copy = new wxMenu;
    for (const wxMenuItem* item : menu->GetMenuItems()) {
        if (item->GetSubMenu()) {
            // This branch comes before the test for excluded ids, so an id in that list has no
            // effect on a submenu item. The list is passed down, though, so a submenu may end up
            // empty. The new item owns the copied submenu.
            copy->Append(new wxMenuItem(copy, item->GetId(), item->GetItemLabel(), wxString(), wxITEM_NORMAL,
                                        CloneMenu(item->GetSubMenu(), excludedIds)));
            continue;
        }
        // Separators pass this test too: wxID_SEPARATOR in the list drops them all from the copy.
        if (std::find(excludedIds.begin(), excludedIds.end(), item->GetId()) != excludedIds.end())
            continue;
        // Only id, label, help and kind are carried over. A copied check item starts unchecked and
        // a disabled item starts enabled.
        if (item->IsSeparator())
            copy->AppendSeparator();
        else
            copy->Append(new wxMenuItem(copy, item->GetId(), item->GetItemLabel(), item->GetHelp(), item->GetKind()));
    }
    return copy;
}

wxMenu* BuildMenuFromMenuBar(const wxMenuBar* menuBar, const wxArrayString& titles, const wxString& specialTitle,
                             const wxMenu* specialMenu)
{
    auto* built = new wxMenu;
    for (const wxString& title : titles) {
        const wxString translated = wxGetTranslation(title);
        // Unlike BuildAcceleratorTable, this looks up the translated title only. Without a bar,
        // just the special menu can supply a submenu.
        const int index = menuBar ? menuBar->FindMenu(translated) : wxNOT_FOUND;
        // Stays null when neither the bar nor the special menu fits, and the title then adds
        // nothing. The special title is compared with the untranslated one.
        const wxMenu* source = nullptr;
        if (index != wxNOT_FOUND)
            source = menuBar->GetMenu(static_cast<size_t>(index));
        else if (specialMenu && title == specialTitle)
            source = specialMenu;
        if (source)
            built->Append(wxID_ANY, translated, CloneMenu(source));
    }
    return built;
}

// Applies to the items present now; items added later need another call.
void SetMenuFont(wxMenu* menu, const wxFont& font)
{
    if (!menu)
        return;
    for (wxMenuItem* item : menu->GetMenuItems()) {
#if wxUSE_OWNER_DRAWN
        item->SetFont(font);
        item->SetOwnerDrawn(true);
#else
        // GTK draws its menus itself: an item cannot take a font of its own there.
        wxUnusedVar(font);
#endif
        if (item->GetSubMenu())
            SetMenuFont(item->GetSubMenu(), font);
    }
}

void SetMenuBarFont(wxMenuBar* menuBar, const wxFont& font)
{
    if (!menuBar)
        return;
    for (size_t i = 0; i < menuBar->GetMenuCount(); ++i)
        SetMenuFont(menuBar->GetMenu(i), font);
}

wxBEGIN_EVENT_TABLE(wxModalMenu, wxEvtHandler)
    EVT_MENU(wxID_ANY, wxModalMenu::OnMenu)
wxEND_EVENT_TABLE()

wxModalMenu::wxModalMenu(wxWindow* window, wxMenu* menu)
{
    // Takes the menu before the checks, so that it is deleted even when the window is null and the
    // constructor returns early.
    std::unique_ptr<wxMenu> owned(menu);
    if (!window || !menu)
        return;
    // Pushed in front of the window's own handlers, this object sees the command first. PopupMenu
    // returns only when the menu has closed, and the handler must leave the chain before the
    // object is destroyed.
    window->PushEventHandler(this);
    window->PopupMenu(menu);
    window->RemoveEventHandler(this);
}

void wxModalMenu::OnMenu(wxCommandEvent& event)
{
    // Without a call to Skip the event ends here, which keeps the command from the window's
    // handlers.
    m_selectedCommand = event.GetId();
}

bool PreparePopupMenu(wxWindow*, const wxPoint&, wxMenu*)
{
    return true;
}

// Each id appears twice, once for the command and once for its update event, so that the target
// which carries out a command also decides whether it is enabled. A new command needs both lines.
wxBEGIN_EVENT_TABLE(EditCommandForwarder, wxEvtHandler)
    EVT_MENU(wxID_CUT, EditCommandForwarder::OnCommand)
    EVT_MENU(wxID_COPY, EditCommandForwarder::OnCommand)
    EVT_MENU(wxID_PASTE, EditCommandForwarder::OnCommand)
    EVT_MENU(wxID_CLEAR, EditCommandForwarder::OnCommand)
    EVT_MENU(wxID_SELECTALL, EditCommandForwarder::OnCommand)
    EVT_MENU(wxID_UNDO, EditCommandForwarder::OnCommand)
    EVT_MENU(wxID_REDO, EditCommandForwarder::OnCommand)
    EVT_UPDATE_UI(wxID_CUT, EditCommandForwarder::OnUpdateUI)
    EVT_UPDATE_UI(wxID_COPY, EditCommandForwarder::OnUpdateUI)
    EVT_UPDATE_UI(wxID_PASTE, EditCommandForwarder::OnUpdateUI)
    EVT_UPDATE_UI(wxID_CLEAR, EditCommandForwarder::OnUpdateUI)
    EVT_UPDATE_UI(wxID_SELECTALL, EditCommandForwarder::OnUpdateUI)
    EVT_UPDATE_UI(wxID_UNDO, EditCommandForwarder::OnUpdateUI)
    EVT_UPDATE_UI(wxID_REDO, EditCommandForwarder::OnUpdateUI)
wxEND_EVENT_TABLE()

void EditCommandForwarder::OnCommand(wxCommandEvent& event)
{
    // Skip lets the search for a handler go on when there is no target or the target did not
    // handle the event. The target is not owned, so it must be replaced through SetTarget before
    // it is destroyed.
    if (!m_target || !m_target->ProcessEvent(event))
        event.Skip();
}

void EditCommandForwarder::OnUpdateUI(wxUpdateUIEvent& event)
{
    if (!m_target || !m_target->ProcessEvent(event))
        event.Skip();
}
