#pragma once

// A tree whose items carry a check box drawn as the item's image. A click on the box or the space
// bar toggles the item and sends wxEVT_COMMAND_CHECKTREE_TOGGLED; the box of a disabled item
// cannot be toggled by the user.

#include "framework/wxNamedImageList.h"

#include <wx/event.h>
#include <wx/treectrl.h>

class wxCheckTreeItemData : public wxTreeItemData
{
public:
    wxCheckTreeItemData() = default;

    bool GetChecked() const { return m_checked; }
    void SetChecked(bool checked) { m_checked = checked; }
    bool GetEnabled() const { return m_enabled; }
    void SetEnabled(bool enabled) { m_enabled = enabled; }
    int GetKind() const { return m_kind; }
    void SetKind(int kind) { m_kind = kind; }
    // The caller's key for the item; the label when the caller gave none.
    const wxString& GetName() const { return m_name; }
    void SetName(const wxString& name) { m_name = name; }
    const wxString& GetLabel() const { return m_label; }
    void SetLabel(const wxString& label) { m_label = label; }

private:
    bool m_checked = false;
    bool m_enabled = true;
    int m_kind = 1;
    wxString m_name;
    wxString m_label;
};

class wxCheckTreeEvent : public wxNotifyEvent
{
public:
    wxCheckTreeEvent(wxEventType type = wxEVT_NULL, int id = 0) : wxNotifyEvent(type, id) {}

    bool GetChecked() const { return m_checked; }
    void SetChecked(bool checked) { m_checked = checked; }
    wxTreeItemId GetItem() const { return m_item; }
    void SetItem(const wxTreeItemId& item) { m_item = item; }
    wxCheckTreeItemData* GetItemData() const { return m_data; }
    void SetItemData(wxCheckTreeItemData* data) { m_data = data; }

    wxEvent* Clone() const override { return new wxCheckTreeEvent(*this); }

private:
    bool m_checked = false;
    wxTreeItemId m_item;
    wxCheckTreeItemData* m_data = nullptr;

    wxDECLARE_DYNAMIC_CLASS_NO_ASSIGN(wxCheckTreeEvent);
};

wxDECLARE_EVENT(wxEVT_COMMAND_CHECKTREE_TOGGLED, wxCheckTreeEvent);

class wxCheckTreeCtrl : public wxTreeCtrl
{
public:
    wxCheckTreeCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                    const wxSize& size = wxDefaultSize, long style = wxTR_HAS_BUTTONS);

    // Each makes item data when none is given, and stores the state, the label and the name (the
    // label when no name is given).
    wxTreeItemId AddRoot(const wxString& label, bool checked, wxCheckTreeItemData* data = nullptr);
    wxTreeItemId AddRoot(const wxString& label, const wxString& name, bool checked,
                         wxCheckTreeItemData* data = nullptr);
    wxTreeItemId AppendItem(const wxTreeItemId& parent, const wxString& label, bool checked,
                            wxCheckTreeItemData* data = nullptr);
    wxTreeItemId AppendItem(const wxTreeItemId& parent, const wxString& label, const wxString& name,
                            bool checked, wxCheckTreeItemData* data = nullptr);

    bool CheckItem(const wxTreeItemId& item, bool checked);
    bool EnableItem(const wxTreeItemId& item, bool enabled);
    wxCheckTreeItemData* GetCheckData(const wxTreeItemId& item) const;

    // The item itself is left as it is.
    void CheckAncestors(const wxTreeItemId& item, bool checked);
    void CheckDescendants(const wxTreeItemId& item, bool checked);

    const wxNamedImageList& GetCheckImages() const { return m_images; }

private:
    void MakeImages();
    void UpdateImage(const wxTreeItemId& item);
    wxTreeItemId Store(const wxTreeItemId& item, const wxString& label, const wxString& name, bool checked,
                       wxCheckTreeItemData* data);
    void ToggleCheck(const wxTreeItemId& item);
    void OnMouse(wxMouseEvent& event);
    void OnChar(wxKeyEvent& event);

    wxNamedImageList m_images;
};
