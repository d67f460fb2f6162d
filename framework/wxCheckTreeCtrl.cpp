/*
 * Implements a tree with check boxes by giving each item one of four images chosen from its
 * checked and enabled state. That state lives in the wxCheckTreeItemData attached to the item, and
 * the image is only a picture of it, so each change to the data has to be followed by UpdateImage.
 * Mouse and keyboard input meet in ToggleCheck, which changes the state and then sends the event.
 * Changes made by code through CheckItem, EnableItem, CheckAncestors or CheckDescendants send no
 * toggle event.
 */
#include "framework/wxCheckTreeCtrl.h"

#include <wx/dcmemory.h>

#include <vector>

wxIMPLEMENT_DYNAMIC_CLASS(wxCheckTreeEvent, wxNotifyEvent);
wxDEFINE_EVENT(wxEVT_COMMAND_CHECKTREE_TOGGLED, wxCheckTreeEvent);

namespace {

// DrawBox uses fixed coordinates, so changing this number alone resizes the bitmap but not the box
// or the tick.
const int kImageSide = 16;

// A 16 by 16 box with the given border and fill, ticked or not.
wxBitmap DrawBox(const wxColour& border, const wxColour& fill, bool ticked, const wxColour& tick)
{
    wxBitmap bitmap(kImageSide, kImageSide);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    dc.SetPen(wxPen(border));
    dc.SetBrush(wxBrush(fill));
    dc.DrawRectangle(2, 2, 12, 12);
    if (ticked) {
        dc.SetPen(wxPen(tick, 2));
        dc.DrawLine(4, 8, 7, 11);
        dc.DrawLine(7, 11, 12, 4);
    }
    // The bitmap has to be released from the device context before it is used elsewhere, such as
    // in an image list.
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

long WithBorder(long style)
{
    // An explicit wxBORDER_NONE is also a bit in the mask and is kept. The default style,
    // wxTR_HAS_BUTTONS, has no border bit and gets the theme border.
    if (style & wxBORDER_MASK)
        return style;
    // The toolkit's theme border where the platform has one, the sunken border elsewhere.
    return style | wxBORDER_THEME;
}

} // namespace

wxCheckTreeCtrl::wxCheckTreeCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                 long style)
    : wxTreeCtrl(parent, id, pos, size, WithBorder(style), wxDefaultValidator, "treeCtrl")
{
    MakeImages();
    SetImageList(m_images.GetImageList());
    Bind(wxEVT_LEFT_DOWN, &wxCheckTreeCtrl::OnMouse, this);
    Bind(wxEVT_CHAR, &wxCheckTreeCtrl::OnChar, this);
}

void wxCheckTreeCtrl::MakeImages()
{
    m_images.Create(wxSize(kImageSide, kImageSide));
    const wxColour grey(0x73, 0x73, 0x73);
    const wxColour light(0xE7, 0xE7, 0xE7);
    const wxColour lighter(0xBD, 0xBD, 0xBD);
    m_images.AddBitmap("checked", DrawBox(grey, *wxWHITE, true, *wxBLACK));
    m_images.AddBitmap("checked_disabled", DrawBox(lighter, light, true, grey));
    m_images.AddBitmap("unchecked", DrawBox(grey, *wxWHITE, false, *wxBLACK));
    m_images.AddBitmap("unchecked_disabled", DrawBox(lighter, light, false, grey));
}

// Both AddRoot and AppendItem end here. The tree takes ownership of the data and deletes it with
// the item, so one data object must not serve two items. The enabled flag is left alone: data
// passed in as disabled shows a disabled box at once.
wxTreeItemId wxCheckTreeCtrl::Store(const wxTreeItemId& item, const wxString& label, const wxString& name,
                                    bool checked, wxCheckTreeItemData* data)
{
    data->SetChecked(checked);
    data->SetLabel(label);
    data->SetName(name.empty() ? label : name);
    // Has to come before UpdateImage, which reads the state back through the item.
    SetItemData(item, data);
    UpdateImage(item);
    return item;
}

wxTreeItemId wxCheckTreeCtrl::AddRoot(const wxString& label, bool checked, wxCheckTreeItemData* data)
{
    return AddRoot(label, wxString(), checked, data);
}

wxTreeItemId wxCheckTreeCtrl::AddRoot(const wxString& label, const wxString& name, bool checked,
                                      wxCheckTreeItemData* data)
{
    if (!data)
        data = new wxCheckTreeItemData;
    // The base method is named explicitly because the overloads of this class hide it.
    return Store(wxTreeCtrl::AddRoot(label), label, name, checked, data);
}

wxTreeItemId wxCheckTreeCtrl::AppendItem(const wxTreeItemId& parent, const wxString& label, bool checked,
                                         wxCheckTreeItemData* data)
{
    return AppendItem(parent, label, wxString(), checked, data);
}

wxTreeItemId wxCheckTreeCtrl::AppendItem(const wxTreeItemId& parent, const wxString& label,
                                         const wxString& name, bool checked, wxCheckTreeItemData* data)
{
    if (!data)
        data = new wxCheckTreeItemData;
    return Store(wxTreeCtrl::AppendItem(parent, label), label, name, checked, data);
}

wxCheckTreeItemData* wxCheckTreeCtrl::GetCheckData(const wxTreeItemId& item) const
{
    // The cast gives null for an item without data or with data of another type, and an invalid
    // item gives null too, so callers need only one test.
    return item.IsOk() ? dynamic_cast<wxCheckTreeItemData*>(GetItemData(item)) : nullptr;
}

// Works on disabled items too, since only ToggleCheck looks at the enabled flag. The result is
// true even when the item has no check data.
bool wxCheckTreeCtrl::CheckItem(const wxTreeItemId& item, bool checked)
{
    if (wxCheckTreeItemData* data = GetCheckData(item)) {
        data->SetChecked(checked);
        UpdateImage(item);
    }
    return true;
}

bool wxCheckTreeCtrl::EnableItem(const wxTreeItemId& item, bool enabled)
{
    if (wxCheckTreeItemData* data = GetCheckData(item)) {
        data->SetEnabled(enabled);
        UpdateImage(item);
    }
    return true;
}

void wxCheckTreeCtrl::UpdateImage(const wxTreeItemId& item)
{
    const wxCheckTreeItemData* data = GetCheckData(item);
    if (!data)
        return;
    // These names have to match the ones MakeImages registers. A checked item that is disabled,
    // for example, gets "checked_disabled".
    const char* name = data->GetChecked() ? (data->GetEnabled() ? "checked" : "checked_disabled")
                                          : (data->GetEnabled() ? "unchecked" : "unchecked_disabled");
    SetItemImage(item, m_images.GetImageIndex(name));
}

void wxCheckTreeCtrl::CheckAncestors(const wxTreeItemId& item, bool checked)
{
    // Climbs until the root's parent, which is invalid, ends the loop. An ancestor that already
    // has the wanted state is skipped but does not stop the climb.
    for (wxTreeItemId above = item.IsOk() ? GetItemParent(item) : wxTreeItemId(); above.IsOk();
         above = GetItemParent(above)) {
        wxCheckTreeItemData* data = GetCheckData(above);
        if (data && data->GetChecked() != checked)
            CheckItem(above, checked);
    }
}

void wxCheckTreeCtrl::CheckDescendants(const wxTreeItemId& item, bool checked)
{
    if (!item.IsOk())
        return;
    // A walk of our own rather than recursion: a deep tree cannot run the stack out.
    std::vector<wxTreeItemId> pending(1, item);
    while (!pending.empty()) {
        // Taken as a copy, because the pop and the pushes below would invalidate a reference into
        // the vector.
        const wxTreeItemId at = pending.back();
        pending.pop_back();
        wxTreeItemIdValue cookie;
        for (wxTreeItemId child = GetFirstChild(at, cookie); child.IsOk(); child = GetNextChild(at, cookie)) {
            wxCheckTreeItemData* data = GetCheckData(child);
            if (data && data->GetChecked() != checked)
                CheckItem(child, checked);
            // Pushed even when its own state already matched, since items below it may differ. For
            // an item with children A and B, where A has child A1, the order is A, B, then A1.
            pending.push_back(child);
        }
    }
}

void wxCheckTreeCtrl::ToggleCheck(const wxTreeItemId& item)
{
    wxCheckTreeItemData* data = GetCheckData(item);
    if (!data || !data->GetEnabled())
        return;
    data->SetChecked(!data->GetChecked());
    UpdateImage(item);
    // State and image are already new when the handlers run, and ProcessEvent calls them before it
    // returns. Nothing touches the data afterwards.
    wxCheckTreeEvent event(wxEVT_COMMAND_CHECKTREE_TOGGLED, GetId());
    event.SetEventObject(this);
    event.SetItem(item);
    event.SetChecked(data->GetChecked());
    event.SetItemData(data);
    GetEventHandler()->ProcessEvent(event);
}

void wxCheckTreeCtrl::OnMouse(wxMouseEvent& event)
{
    int flags = 0;
    const wxTreeItemId item = HitTest(event.GetPosition(), flags);
    // Only a hit on the image toggles; a click on the label or the expander does not.
    if (item.IsOk() && (flags & wxTREE_HITTEST_ONITEMICON))
        ToggleCheck(item);
    // Selection and expansion go on as in any tree.
    event.Skip();
}

void wxCheckTreeCtrl::OnChar(wxKeyEvent& event)
{
    if (event.GetKeyCode() != WXK_SPACE) {
        // Other keys go on to the tree, which needs them for moving through the items.
        event.Skip();
        return;
    }
    // Consumed even with nothing selected, so that the space never reaches the tree's own search.
    const wxTreeItemId selected = HasFlag(wxTR_MULTIPLE) ? GetFocusedItem() : GetSelection();
    if (selected.IsOk())
        ToggleCheck(selected);
}
