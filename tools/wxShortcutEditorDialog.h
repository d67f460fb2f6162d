#pragma once

// The shortcut editor: every command, style, object and symbol shortcut of a shortcut manager in a
// tree of categories, a search over names, categories or keys, and the buttons that edit one
// shortcut, add and remove symbol shortcuts and reset everything to the defaults. Edits act on the
// manager's own list and mark it changed; whoever opened the dialog applies the changes after it
// closed.

#include "richtextutils/wxShortcuts.h"

#include <wx/dialog.h>
#include <wx/panel.h>
#include <wx/treectrl.h>

#include <unordered_map>

class wxListBox;
class wxSearchCtrl;
class wxShortcutEditorPanel;
class wxShortcutManager;
class wxSizer;
class wxStaticText;
class wxUICustomization;

// What one row of the tree stands for: a shortcut, or a category by its path. Every entry is on
// its panel's list while its row exists; the tree deletes it with the row.
class wxShortcutEditorTreeData : public wxTreeItemData
{
public:
    wxShortcutEditorTreeData(wxShortcutEditorTreeData** head, wxShortcut* shortcut);
    wxShortcutEditorTreeData(wxShortcutEditorTreeData** head, const wxString& path);
    ~wxShortcutEditorTreeData() override;

    wxShortcut* m_shortcut = nullptr;
    wxTreeItemId m_item;
    wxShortcutEditorTreeData* m_next = nullptr;
    wxShortcutEditorTreeData* m_previous = nullptr;
    wxShortcutEditorTreeData** m_owner = nullptr;
    wxString m_path;

private:
    void Link(wxShortcutEditorTreeData** head);
};

class wxShortcutEditorPanel : public wxPanel
{
public:
    enum
    {
        ID_TREE = 10001,
        ID_MATCHES = 10002,
        ID_EDIT = 10003,
        ID_REMOVE = 10004,
        ID_ADD = 10005,
        ID_SEARCH = 10006,
        ID_EXPAND_ALL = 10007,
        ID_COLLAPSE_ALL = 10008,
        ID_DESCRIPTION = 10009,
        ID_RESET = 10010,
        ID_FILTER = 10011,
        ID_MATCH_MODE = 10012,
        ID_PURGE = 10013
    };

    wxShortcutEditorPanel() = default;
    wxShortcutEditorPanel(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                          const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL)
    {
        Create(parent, id, pos, size, style);
    }
    ~wxShortcutEditorPanel() override;

    bool Create(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);

    bool TransferDataToWindow() override;

    // False, and nothing changed, without a manager.
    bool PopulateTree();
    void UpdateMatches();
    void SelectMatch(int index);
    wxString GetItemLabel(const wxShortcut& shortcut) const;
    wxString GetItemDescription(const wxShortcut& shortcut) const;
    void ShowDescription(const wxShortcut* shortcut);
    wxShortcutEditorTreeData* FindCategoryEntry(const wxString& path) const;
    wxShortcutEditorTreeData* FindShortcutEntry(const wxShortcut* shortcut) const;
    wxShortcutEditorTreeData* GetSelectedEntry() const;
    void EditSelectedShortcut();

    wxTreeCtrl* GetTree() const { return m_tree; }
    wxListBox* GetMatchList() const { return m_matchList; }
    wxSearchCtrl* GetSearchCtrl() const { return m_searchCtrl; }
    wxStaticText* GetDescriptionCtrl() const { return m_descriptionCtrl; }
    const wxArrayString& GetMatchPaths() const { return m_matchPaths; }

    int m_selectCommand = -1;
    int m_matchMode = 0;
    bool m_onlyWithShortcuts = false;
    bool m_protectStyleShortcuts = true;

private:
    void CreateControls();
    wxShortcutManager* Manager() const;
    void ClearTree();

    void OnTreeSelChanged(wxTreeEvent& event);
    void OnTreeItemActivated(wxTreeEvent& event);
    void OnEditClick(wxCommandEvent& event);
    void OnEditUpdate(wxUpdateUIEvent& event);
    void OnAddClick(wxCommandEvent& event);
    void OnAddUpdate(wxUpdateUIEvent& event);
    void OnRemoveClick(wxCommandEvent& event);
    void OnRemoveUpdate(wxUpdateUIEvent& event);
    void OnResetClick(wxCommandEvent& event);
    void OnPurgeClick(wxCommandEvent& event);
    void OnPurgeUpdate(wxUpdateUIEvent& event);
    void OnExpandAllClick(wxCommandEvent& event);
    void OnCollapseAllClick(wxCommandEvent& event);
    void OnMatchListSelected(wxCommandEvent& event);
    void OnFilterClick(wxCommandEvent& event);
    void OnMatchModeSelected(wxCommandEvent& event);
    void OnSearchText(wxCommandEvent& event);
    void OnSearchEnter(wxCommandEvent& event);

    wxTreeCtrl* m_tree = nullptr;
    wxSizer* m_buttonColumn = nullptr;
    wxWindow* m_purgeButton = nullptr;
    wxStaticText* m_descriptionCtrl = nullptr;
    wxListBox* m_matchList = nullptr;
    wxSearchCtrl* m_searchCtrl = nullptr;
    wxShortcutEditorTreeData* m_entries = nullptr;
    std::unordered_map<std::wstring, wxShortcutEditorTreeData*> m_categoryMap{100};
    wxShortcutKeyNames m_keyNames;
    wxArrayString m_matchLabels;
    wxArrayString m_matchPaths;
    bool m_updating = false;

    wxDECLARE_DYNAMIC_CLASS(wxShortcutEditorPanel);
    wxDECLARE_EVENT_TABLE();
    wxDECLARE_NO_COPY_CLASS(wxShortcutEditorPanel);
};

class wxShortcutEditorDialog : public wxDialog
{
public:
    enum
    {
        ID_SHORTCUT_EDITOR = 11000,
        ID_SHORTCUT_EDITOR_PANEL = 11001
    };

    wxShortcutEditorDialog() = default;
    wxShortcutEditorDialog(wxWindow* parent, wxWindowID id = ID_SHORTCUT_EDITOR,
                           const wxString& caption = _("Shortcuts"), const wxPoint& pos = wxDefaultPosition,
                           const wxSize& size = wxSize(267, 185),
                           long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER |
                                        wxTAB_TRAVERSAL)
    {
        Create(parent, id, caption, pos, size, style);
    }

    bool Create(wxWindow* parent, wxWindowID id = ID_SHORTCUT_EDITOR,
                const wxString& caption = _("Shortcuts"), const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxSize(267, 185),
                long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL);

    wxShortcutEditorPanel* GetPanel() const { return m_panel; }

    // Set by every opener before the dialog is made; the panel reads the manager from here.
    static void SetShortcutManager(wxShortcutManager* manager) { sm_shortcutManager = manager; }
    static wxShortcutManager* GetShortcutManager() { return sm_shortcutManager; }
    static void SetUICustomization(wxUICustomization* customization) { sm_uiCustomization = customization; }
    static void SetHelpId(int id) { sm_helpId = id; }
    static bool ShowToolTips();

    int m_selectCommand = -1;
    bool m_protectStyleShortcuts = false;

private:
    void CreateControls();
    void OnHelp(wxCommandEvent& event);

    wxShortcutEditorPanel* m_panel = nullptr;

    static wxShortcutManager* sm_shortcutManager;
    static wxUICustomization* sm_uiCustomization;
    static int sm_helpId;

    wxDECLARE_DYNAMIC_CLASS(wxShortcutEditorDialog);
    wxDECLARE_EVENT_TABLE();
    wxDECLARE_NO_COPY_CLASS(wxShortcutEditorDialog);
};

// Opens the editor modally over the manager's sorted list, with the command's row chosen (-1 or 0:
// the first row) and style shortcuts kept from the Edit button when asked. True when the user
// changed any shortcut: the manager is then marked changed and its accelerator tables are remade.
bool RunShortcutEditorDialog(wxWindow* parent, wxShortcutManager* manager, int selectCommand = -1,
                             bool protectStyleShortcuts = false);
