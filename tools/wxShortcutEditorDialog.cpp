/*
 * Lets the user browse, search, edit, add, remove and reset the shortcuts held by a shortcut
 * manager. RunShortcutEditorDialog sorts the manager's list, publishes the manager through a
 * static member and shows the dialog, whose panel does the work. The panel builds a category tree
 * whose entries point straight at the manager's records, so changes apply at once and closing the
 * dialog does not undo them. A second list shows the records that match the search, and choosing
 * one selects its row in the tree. After the dialog closes, the accelerators are rebuilt if the
 * manager is marked as modified.
 */
#include "tools/wxShortcutEditorDialog.h"

#include "tools/wxShortcutItemEditorDialog.h"
#include "tools/wxShortcutManager.h"
#include "ui/wxStdDialogButtonSizerEx.h"
#include "ui/wxUICustomization.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/srchctrl.h>
#include <wx/stattext.h>
#include <wx/valgen.h>

// Shared by all editor dialogs and read by the panel through Manager(). It has to be set before
// the dialog is created, because the controls already ask the manager whether purging is possible.
wxShortcutManager* wxShortcutEditorDialog::sm_shortcutManager = nullptr;
wxUICustomization* wxShortcutEditorDialog::sm_uiCustomization = nullptr;
// -1 means that there is no help topic, and the Help button is then hidden.
int wxShortcutEditorDialog::sm_helpId = -1;

// Entry for a shortcut row. It only borrows the record, which belongs to the manager's list.
wxShortcutEditorTreeData::wxShortcutEditorTreeData(wxShortcutEditorTreeData** head, wxShortcut* shortcut)
    : m_shortcut(shortcut)
{
    Link(head);
}

// Entry for a category row, known by its full path. The hidden root is made this way too, with an
// empty path.
wxShortcutEditorTreeData::wxShortcutEditorTreeData(wxShortcutEditorTreeData** head, const wxString& path)
    : m_path(path)
{
    Link(head);
}

// Puts the entry at the front of a doubly linked list, so adding A and then B gives B, A. The
// address of the head is kept so that the destructor can move the head on when the first entry
// goes.
void wxShortcutEditorTreeData::Link(wxShortcutEditorTreeData** head)
{
    m_owner = head;
    m_next = *head;
    if (m_next)
        m_next->m_previous = this;
    *head = this;
}

// The tree control owns its item data and deletes it with the row, so this is what takes an entry
// off the list. An entry with no predecessor is the head, and the head is changed only if it still
// points here.
wxShortcutEditorTreeData::~wxShortcutEditorTreeData()
{
    if (m_previous)
        m_previous->m_next = m_next;
    else if (m_owner && *m_owner == this)
        *m_owner = m_next;
    if (m_next)
        m_next->m_previous = m_previous;
}

wxIMPLEMENT_DYNAMIC_CLASS(wxShortcutEditorPanel, wxPanel);

// clang-format off
wxBEGIN_EVENT_TABLE(wxShortcutEditorPanel, wxPanel)
    EVT_TREE_SEL_CHANGED(wxShortcutEditorPanel::ID_TREE, wxShortcutEditorPanel::OnTreeSelChanged)
    EVT_TREE_ITEM_ACTIVATED(wxShortcutEditorPanel::ID_TREE, wxShortcutEditorPanel::OnTreeItemActivated)
    EVT_BUTTON(wxShortcutEditorPanel::ID_EDIT, wxShortcutEditorPanel::OnEditClick)
    EVT_UPDATE_UI(wxShortcutEditorPanel::ID_EDIT, wxShortcutEditorPanel::OnEditUpdate)
    EVT_BUTTON(wxShortcutEditorPanel::ID_ADD, wxShortcutEditorPanel::OnAddClick)
    EVT_UPDATE_UI(wxShortcutEditorPanel::ID_ADD, wxShortcutEditorPanel::OnAddUpdate)
    EVT_BUTTON(wxShortcutEditorPanel::ID_REMOVE, wxShortcutEditorPanel::OnRemoveClick)
    EVT_UPDATE_UI(wxShortcutEditorPanel::ID_REMOVE, wxShortcutEditorPanel::OnRemoveUpdate)
    EVT_BUTTON(wxShortcutEditorPanel::ID_RESET, wxShortcutEditorPanel::OnResetClick)
    EVT_BUTTON(wxShortcutEditorPanel::ID_PURGE, wxShortcutEditorPanel::OnPurgeClick)
    EVT_UPDATE_UI(wxShortcutEditorPanel::ID_PURGE, wxShortcutEditorPanel::OnPurgeUpdate)
    EVT_BUTTON(wxShortcutEditorPanel::ID_EXPAND_ALL, wxShortcutEditorPanel::OnExpandAllClick)
    EVT_BUTTON(wxShortcutEditorPanel::ID_COLLAPSE_ALL, wxShortcutEditorPanel::OnCollapseAllClick)
    EVT_LISTBOX(wxShortcutEditorPanel::ID_MATCHES, wxShortcutEditorPanel::OnMatchListSelected)
    EVT_CHECKBOX(wxShortcutEditorPanel::ID_FILTER, wxShortcutEditorPanel::OnFilterClick)
    EVT_CHOICE(wxShortcutEditorPanel::ID_MATCH_MODE, wxShortcutEditorPanel::OnMatchModeSelected)
    EVT_TEXT(wxShortcutEditorPanel::ID_SEARCH, wxShortcutEditorPanel::OnSearchText)
    EVT_TEXT_ENTER(wxShortcutEditorPanel::ID_SEARCH, wxShortcutEditorPanel::OnSearchEnter)
wxEND_EVENT_TABLE()
    // clang-format on

    bool wxShortcutEditorPanel::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                       const wxSize& size, long style)
{
    if (!wxPanel::Create(parent, id, pos, size, style, wxS("panel")))
        return false;
    CreateControls();
    if (GetSizer())
        GetSizer()->Fit(this);
    Centre();
    return true;
}

// The base class destroys the child windows only after this class's members are gone. Entries
// deleted that late would write through m_owner to an m_entries that no longer exists.
wxShortcutEditorPanel::~wxShortcutEditorPanel()
{
    // The rows' entries unlink themselves from the list while it is still here.
    ClearTree();
}

// May be null, so callers test the result before using it.
wxShortcutManager* wxShortcutEditorPanel::Manager() const
{
    return wxShortcutEditorDialog::GetShortcutManager();
}

// The map holds bare pointers to the entries, so it is emptied before DeleteAllItems deletes them.
// Any entry pointer fetched earlier is invalid after this call.
void wxShortcutEditorPanel::ClearTree()
{
    m_categoryMap.clear();
    if (m_tree)
        m_tree->DeleteAllItems();
    m_entries = nullptr;
}

// Builds the controls and ties the filter box and the mode choice to members through validators.
// Nothing is filled in here; that is left to TransferDataToWindow.
void wxShortcutEditorPanel::CreateControls()
{
    const int border = ConvertDialogToPixels(wxSize(3, 0)).x;
    const auto help = MakeHelpTextSetter(wxShortcutEditorDialog::ShowToolTips());
    const auto button = [&](int id, const wxString& label, const wxString& helpText) {
        auto* made = new wxButton(this, id, label);
        if (!helpText.empty())
            help(made, helpText);
        return made;
    };

    auto* main = new wxBoxSizer(wxVERTICAL);
    SetSizer(main);
    main->Add(new wxStaticText(this, wxID_STATIC, _("&Shortcuts:")), 0, wxLEFT | wxRIGHT | wxTOP, border);
    auto* treeRow = new wxBoxSizer(wxHORIZONTAL);
    main->Add(treeRow, 1, wxGROW);
    // The root row is hidden, so the categories directly below it look like the top level of the
    // tree.
    m_tree = new wxTreeCtrl(this, ID_TREE, wxDefaultPosition, ConvertDialogToPixels(wxSize(240, 148)),
                            wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_HIDE_ROOT | wxBORDER_SUNKEN);
    m_tree->SetMinSize(ConvertDialogToPixels(wxSize(240, 148)));
    help(m_tree, _("Double-click to edit a shortcut."));
    treeRow->Add(m_tree, 1, wxGROW | wxALL, border);

    m_buttonColumn = new wxBoxSizer(wxVERTICAL);
    treeRow->Add(m_buttonColumn, 0, wxGROW);
    m_buttonColumn->Add(button(ID_EDIT, _("&Edit"), _("Edits the selected shortcut.")), 0, wxGROW | wxALL,
                        border);
    m_buttonColumn->Add(button(ID_ADD, _("&Add"), _("Adds a symbol shortcut to the Symbols category.")), 0,
                        wxGROW | wxALL, border);
    m_buttonColumn->Add(button(ID_REMOVE, _("&Remove"), wxString()), 0, wxGROW | wxALL, border);
    m_buttonColumn->Add(button(ID_RESET, _("&Reset"), _("Resets all shortcuts to their original settings.")),
                        0, wxGROW | wxALL, border);
    m_purgeButton = button(ID_PURGE, _("&Purge"), _("Removes obsolete style shortcut entries."));
    m_buttonColumn->Add(m_purgeButton, 0, wxGROW | wxALL, border);
    m_buttonColumn->AddStretchSpacer();
    m_buttonColumn->Add(button(ID_EXPAND_ALL, _("E&xpand All"), _("Expands the shortcut tree.")), 0,
                        wxGROW | wxALL, border);
    m_buttonColumn->Add(button(ID_COLLAPSE_ALL, _("C&ollapse All"), _("Collapses the shortcut tree.")), 0,
                        wxGROW | wxALL, border);

    m_descriptionCtrl = new wxStaticText(this, ID_DESCRIPTION, wxS(" "));
    main->Add(m_descriptionCtrl, 0, wxGROW | wxALL, border);
    main->Add(new wxStaticText(this, wxID_STATIC, _("&Matches:")), 0, wxLEFT | wxRIGHT | wxTOP, border);
    m_matchList = new wxListBox(this, ID_MATCHES, wxDefaultPosition,
                                wxSize(-1, ConvertDialogToPixels(wxSize(0, 43)).y), 0, nullptr, wxLB_SINGLE);
    help(m_matchList, _("Shows the matching shortcuts."));
    main->Add(m_matchList, 1, wxGROW | wxALL, border);

    auto* filterRow = new wxBoxSizer(wxHORIZONTAL);
    main->Add(filterRow, 0, wxGROW);
    auto* filter = new wxCheckBox(this, ID_FILTER, _("&Only show items with shortcuts"));
    filter->SetValue(false);
    help(filter, _("Check to filter out items without shortcuts."));
    // The validator copies between the box and m_onlyWithShortcuts, but only when a data transfer
    // runs. OnFilterClick therefore starts one before it searches.
    filter->SetValidator(wxGenericValidator(&m_onlyWithShortcuts));
    filterRow->Add(filter, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
    filterRow->AddStretchSpacer();
    // The order matters: the chosen index is stored in m_matchMode, and UpdateMatches tests for 1
    // as name, 2 as category and 3 as shortcut, with 0 meaning name or category.
    const wxString modes[] = {_("Match Name and Category"), _("Match Name"), _("Match Category"),
                              _("Match Shortcut")};
    auto* mode = new wxChoice(this, ID_MATCH_MODE, wxDefaultPosition, wxDefaultSize, WXSIZEOF(modes), modes);
    mode->SetSelection(0);
    help(mode, _("The match mode."));
    mode->SetValidator(wxGenericValidator(&m_matchMode));
    filterRow->Add(mode, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);

    // wxTE_PROCESS_ENTER is needed for the control to send the text-enter event that OnSearchEnter
    // handles.
    m_searchCtrl =
        new wxSearchCtrl(this, ID_SEARCH, wxString(), wxDefaultPosition, wxDefaultSize, wxTE_PROCESS_ENTER);
    help(m_searchCtrl, _("Type to search for a shortcut."));
    main->Add(m_searchCtrl, 0, wxGROW | wxALL, border);

    wxShortcutManager* manager = Manager();
    // Decided once, while the controls are made. OnPurgeUpdate keeps the enabled state current
    // afterwards.
    if (manager && !manager->CanPurge())
        m_buttonColumn->Hide(m_purgeButton);
}

// Loads the validators' values, then the tree, then the matches. The tree has to come before the
// matches because UpdateMatches may select a tree row. While m_updating is set, OnFilterClick
// ignores events from the controls being filled.
bool wxShortcutEditorPanel::TransferDataToWindow()
{
    m_updating = true;
    wxPanel::TransferDataToWindow();
    PopulateTree();
    UpdateMatches();
    m_updating = false;
    // Cleared only now, because both calls above read it: PopulateTree selects that command's row,
    // and UpdateMatches then leaves the selection alone. From here on, each new search moves the
    // tree to its first match.
    m_selectCommand = -1;
    if (m_searchCtrl)
        m_searchCtrl->SetFocus();
    return true;
}

// Rebuilds the tree from the manager's list, creating category rows as they are first met. It
// returns false and leaves the tree untouched when there is no manager.
bool wxShortcutEditorPanel::PopulateTree()
{
    wxShortcutManager* manager = Manager();
    if (!manager)
        return false;
    ClearTree();
    auto* root = new wxShortcutEditorTreeData(&m_entries, wxString());
    root->m_item = m_tree->AddRoot(_("Shortcuts"), -1, -1, root);
    wxTreeItemId target;
    wxShortcuts& list = manager->GetShortcuts();
    for (size_t i = 0; i < list.GetCount(); ++i) {
        wxShortcut& shortcut = list.Item(i);
        wxString path;
        wxTreeItemId parent = root->m_item;
        // Walks down the category path one component at a time. For the components Styles and
        // Paragraph, path is first "Styles" and then "Styles/Paragraph", and parent ends as the
        // row for the second. Rows show the translated component, while lookups use the
        // untranslated path.
        for (const wxString& component : SplitCategoryPath(shortcut.m_category)) {
            if (!path.empty())
                path += wxS("/");
            path += component;
            wxShortcutEditorTreeData* category = FindCategoryEntry(path);
            if (!category) {
                category = new wxShortcutEditorTreeData(&m_entries, path);
                category->m_item = m_tree->AppendItem(parent, wxGetTranslation(component), -1, -1, category);
                m_tree->SetItemBold(category->m_item);
                m_categoryMap[path.ToStdWstring()] = category;
            }
            parent = category->m_item;
        }
        // Keeps the address of the record in the manager's list, not of a copy, so that edits made
        // through the entry reach the manager.
        auto* entry = new wxShortcutEditorTreeData(&m_entries, &shortcut);
        entry->m_item = m_tree->AppendItem(parent, GetItemLabel(shortcut), -1, -1, entry);
        if (m_selectCommand != -1 && shortcut.m_commandId == m_selectCommand)
            target = entry->m_item;
    }
    // The symbols category gets a row even when it holds no shortcuts, because OnAddClick needs a
    // parent row for the first one.
    const wxString& symbols = manager->GetSymbolsCategory();
    if (!symbols.empty() && !FindCategoryEntry(symbols)) {
        auto* category = new wxShortcutEditorTreeData(&m_entries, symbols);
        category->m_item = m_tree->AppendItem(root->m_item, symbols, -1, -1, category);
        m_tree->SetItemBold(category->m_item);
        m_categoryMap[symbols.ToStdWstring()] = category;
    }
    wxTreeItemIdValue cookie;
    wxTreeItemId first;
    for (wxTreeItemId top = m_tree->GetFirstChild(root->m_item, cookie); top.IsOk();
         top = m_tree->GetNextChild(root->m_item, cookie)) {
        if (!first.IsOk())
            first = top;
        m_tree->ExpandAllChildren(top);
    }
    // The requested command wins; without one, or when it is not in the list, the first top-level
    // row is selected.
    const wxTreeItemId chosen = target.IsOk() ? target : first;
    if (chosen.IsOk()) {
        m_tree->SelectItem(chosen);
        m_tree->EnsureVisible(chosen);
    }
    return true;
}

// Lists only the enabled keys after the translated name. Bold with primary Ctrl+B, secondary B and
// a prefix shown as Ctrl+. gives "Bold (Ctrl+B, Ctrl+. B)", and a shortcut with no enabled key
// gives just "Bold".
wxString wxShortcutEditorPanel::GetItemLabel(const wxShortcut& shortcut) const
{
    wxString label = wxGetTranslation(shortcut.m_name);
    wxString keys;
    if (shortcut.m_primary.m_enabled)
        keys = m_keyNames.GetShortcutText(shortcut.m_primary);
    if (shortcut.m_secondary.m_enabled) {
        if (!keys.empty())
            keys += wxS(", ");
        // The secondary key works only after the prefix key, so the prefix is written in front of
        // it. Without a manager the prefix is unknown and is left out.
        if (const wxShortcutManager* manager = Manager())
            keys += m_keyNames.GetShortcutText(manager->GetEditorShortcut().m_primary) + wxS(" ");
        keys += m_keyNames.GetShortcutText(shortcut.m_secondary);
    }
    if (!keys.empty())
        label += wxS(" (") + keys + wxS(")");
    return label;
}

wxString wxShortcutEditorPanel::GetItemDescription(const wxShortcut& shortcut) const
{
    wxString text = GetItemLabel(shortcut);
    if (!shortcut.m_description.empty())
        text += wxS(": ") + wxGetTranslation(shortcut.m_description);
    return text;
}

// Null clears the text, which is what happens when a category row is selected.
void wxShortcutEditorPanel::ShowDescription(const wxShortcut* shortcut)
{
    m_descriptionCtrl->SetLabel(shortcut ? GetItemDescription(*shortcut) : wxString());
}

// Searches the manager's records afresh and refills the match list. The search text is read
// straight from its control, while the mode and the filter come from members that must already
// have been transferred.
void wxShortcutEditorPanel::UpdateMatches()
{
    wxShortcutManager* manager = Manager();
    const wxString search = m_searchCtrl ? m_searchCtrl->GetValue() : wxString();
    const wxString lowerSearch = search.Lower();
    m_matchLabels.clear();
    m_matchPaths.clear();
    wxShortcutKey parsed;
    const bool keyMode = m_matchMode == 3;
    // In shortcut mode the text has to parse as a key. Text that does not parse leaves the list
    // empty instead of showing everything.
    const bool keyParsed = keyMode && ParseShortcutText(search, parsed);
    if (manager && (!keyMode || keyParsed)) {
        const wxShortcuts& list = manager->GetShortcuts();
        for (size_t i = 0; i < list.GetCount(); ++i) {
            const wxShortcut& shortcut = list.Item(i);
            const wxString name = shortcut.m_name.Lower();
            const wxString category = shortcut.m_category.Lower();
            bool matches = true;
            if (keyMode) {
                // Flags, key code and enabled state must all agree, so a record whose key has the
                // right code but a different enabled state is no match.
                const auto same = [&parsed](const wxShortcutKey& key) {
                    return key.m_flags == parsed.m_flags && key.m_enabled == parsed.m_enabled &&
                           key.m_keyCode == parsed.m_keyCode;
                };
                matches = same(shortcut.m_primary) || same(shortcut.m_secondary);
            } else if (!search.empty()) {
                // Both sides are in lower case, so case does not count. Searching for "sym" finds
                // everything in a category called Symbols in modes 0 and 2, but in mode 1 only
                // records with "sym" in their name. An empty search skips this test and matches
                // every record.
                const bool inName = name.Contains(lowerSearch);
                const bool inCategory = category.Contains(lowerSearch);
                matches = m_matchMode == 1 ? inName : m_matchMode == 2 ? inCategory : inName || inCategory;
            }
            if (!matches)
                continue;
            // The filter asks for at least one enabled key, primary or secondary.
            if (m_onlyWithShortcuts && !shortcut.m_primary.m_enabled && !shortcut.m_secondary.m_enabled)
                continue;
            // Labels and paths are added in pairs, after all the tests, so that a position in the
            // list box is also the index SelectMatch uses for the path.
            m_matchLabels.Add(GetItemDescription(shortcut));
            m_matchPaths.Add(shortcut.m_category + wxS("/") + shortcut.m_name);
        }
    }
    m_matchList->Clear();
    m_matchList->Append(m_matchLabels);
    if (!m_matchLabels.empty()) {
        // Setting the selection from code sends no list box event, so the tree has to be moved by
        // an explicit call to SelectMatch.
        m_matchList->SetSelection(0);
        if (m_selectCommand == -1)
            SelectMatch(0);
    }
}

// Goes from a list position to a record and then to its tree row. Selecting the row triggers
// OnTreeSelChanged, which updates the description. An index outside the list, such as -1 for no
// selection, does nothing.
void wxShortcutEditorPanel::SelectMatch(int index)
{
    wxShortcutManager* manager = Manager();
    if (index < 0 || static_cast<size_t>(index) >= m_matchPaths.size() || !manager)
        return;
    const wxString& path = m_matchPaths[static_cast<size_t>(index)];
    // The split is at the last slash because a category may contain slashes:
    // "Styles/Paragraph/Heading" gives category "Styles/Paragraph" and name "Heading".
    const wxString name = path.AfterLast('/');
    const wxString category = path.BeforeLast('/');
    const int found = manager->GetShortcuts().FindShortcut(category, name);
    if (found == -1)
        return;
    if (wxShortcutEditorTreeData* entry =
            FindShortcutEntry(&manager->GetShortcuts().Item(static_cast<size_t>(found))))
        m_tree->SelectItem(entry->m_item);
}

// Looks for the exact full path, first in the map and then along the entry list. The list search
// passes over shortcut entries and the root, whose path is empty.
wxShortcutEditorTreeData* wxShortcutEditorPanel::FindCategoryEntry(const wxString& path) const
{
    const auto found = m_categoryMap.find(path.ToStdWstring());
    if (found != m_categoryMap.end())
        return found->second;
    for (wxShortcutEditorTreeData* entry = m_entries; entry; entry = entry->m_next) {
        if (!entry->m_shortcut && !entry->m_path.empty() && entry->m_path == path)
            return entry;
    }
    return nullptr;
}

// Compares addresses, not names. The argument must not be null, because category entries hold a
// null shortcut and one of them would be returned.
wxShortcutEditorTreeData* wxShortcutEditorPanel::FindShortcutEntry(const wxShortcut* shortcut) const
{
    for (wxShortcutEditorTreeData* entry = m_entries; entry; entry = entry->m_next) {
        if (entry->m_shortcut == shortcut)
            return entry;
    }
    return nullptr;
}

// Null when nothing is selected. The cast relies on every row being given a
// wxShortcutEditorTreeData when it is added.
wxShortcutEditorTreeData* wxShortcutEditorPanel::GetSelectedEntry() const
{
    const wxTreeItemId selected = m_tree ? m_tree->GetSelection() : wxTreeItemId();
    return selected.IsOk() ? static_cast<wxShortcutEditorTreeData*>(m_tree->GetItemData(selected)) : nullptr;
}

// Shared by the Edit button and by activating a row. Category rows have no shortcut and are
// ignored.
void wxShortcutEditorPanel::EditSelectedShortcut()
{
    wxShortcutEditorTreeData* entry = GetSelectedEntry();
    wxShortcutManager* manager = Manager();
    if (!entry || !entry->m_shortcut || !manager)
        return;
    if (!manager->EditShortcut(*entry->m_shortcut, this))
        return;
    // The row's text was fixed when the row was made, so it has to be set again to show the new
    // keys.
    m_tree->SetItemText(entry->m_item, GetItemLabel(*entry->m_shortcut));
    ShowDescription(entry->m_shortcut);
}

void wxShortcutEditorPanel::OnTreeSelChanged(wxTreeEvent& event)
{
    const wxTreeItemId item = event.GetItem();
    auto* entry = item.IsOk() ? static_cast<wxShortcutEditorTreeData*>(m_tree->GetItemData(item)) : nullptr;
    ShowDescription(entry ? entry->m_shortcut : nullptr);
}

void wxShortcutEditorPanel::OnTreeItemActivated(wxTreeEvent& WXUNUSED(event))
{
    EditSelectedShortcut();
}

void wxShortcutEditorPanel::OnEditClick(wxCommandEvent& WXUNUSED(event))
{
    EditSelectedShortcut();
}

void wxShortcutEditorPanel::OnEditUpdate(wxUpdateUIEvent& event)
{
    const wxShortcutEditorTreeData* entry = GetSelectedEntry();
    // Category rows disable the button. With m_protectStyleShortcuts set, so does any category
    // containing "Styles/", for example "Styles/Paragraph".
    event.Enable(entry && entry->m_shortcut &&
                 !(m_protectStyleShortcuts && entry->m_shortcut->m_category.Contains(wxS("Styles/"))));
}

// Adds a symbol shortcut by editing a blank record in a dialog. Nothing reaches the manager's list
// unless that dialog ends with OK.
void wxShortcutEditorPanel::OnAddClick(wxCommandEvent& WXUNUSED(event))
{
    wxShortcutManager* manager = Manager();
    wxShortcutEditorTreeData* category = manager ? FindCategoryEntry(manager->GetSymbolsCategory()) : nullptr;
    if (!category)
        return;
    wxShortcutItemEditorDialog dialog;
    dialog.m_shortcutManager = manager;
    dialog.m_symbolMode = true;
    dialog.m_hideTitle = true;
    dialog.Create(wxGetTopLevelParent(this), wxShortcutItemEditorDialog::ID_SHORTCUT_ITEM_EDITOR,
                  _("Edit Shortcut"), wxDefaultPosition, wxSize(267, 185),
                  wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
    // The type and category are filled in beforehand, so the new record starts out as a symbol in
    // the symbols category.
    wxShortcut fresh;
    fresh.m_type = wxS("symbol");
    fresh.m_category = manager->GetSymbolsCategory();
    dialog.m_shortcut = fresh;
    if (dialog.ShowModal() != wxID_OK)
        return;
    // RunShortcutEditorDialog looks at this flag after closing to decide whether the accelerators
    // must be rebuilt.
    manager->SetModified(true);
    wxShortcut added = dialog.m_shortcut;
    // The new shortcut needs a command id of its own, and NewControlId supplies one that wxWidgets
    // has set aside as unused.
    added.m_commandId = wxWindow::NewControlId();
    wxShortcuts& list = manager->GetShortcuts();
    list.Add(added);
    // The stored record is looked up again because the tree entry must point into the manager's
    // list; the local variable is gone when this method returns.
    const int stored = list.FindShortcut(added.m_category, added.m_name);
    if (stored == -1)
        return;
    wxShortcut& record = list.Item(static_cast<size_t>(stored));
    auto* entry = new wxShortcutEditorTreeData(&m_entries, &record);
    entry->m_item = m_tree->AppendItem(category->m_item, GetItemLabel(record), -1, -1, entry);
    m_tree->SelectItem(entry->m_item);
    ShowDescription(&record);
}

void wxShortcutEditorPanel::OnAddUpdate(wxUpdateUIEvent& event)
{
    const wxShortcutManager* manager = Manager();
    event.Enable(manager && !manager->GetSymbolsCategory().empty());
}

// Removes the selected shortcut once the user confirms. Only records whose category is exactly the
// symbols category qualify, the same test that enables the button.
void wxShortcutEditorPanel::OnRemoveClick(wxCommandEvent& WXUNUSED(event))
{
    wxShortcutManager* manager = Manager();
    wxShortcutEditorTreeData* entry = GetSelectedEntry();
    if (!manager || !entry || !entry->m_shortcut ||
        entry->m_shortcut->m_category != manager->GetSymbolsCategory())
        return;
    const wxShortcut* shortcut = entry->m_shortcut;
    if (wxMessageBox(wxString::Format(_("Remove %s?"), shortcut->m_name), _("Remove Shortcut"),
                     wxYES_NO | wxICON_QUESTION, wxGetTopLevelParent(this)) != wxYES)
        return;
    wxShortcuts& list = manager->GetShortcuts();
    const int index = list.FindShortcut(shortcut->m_category, shortcut->m_name);
    if (index == -1)
        return;
    // Deleting the row also deletes its entry, so entry must not be used below this line. The row
    // goes before the record so that no row is left pointing at a removed one.
    m_tree->Delete(entry->m_item);
    list.RemoveAt(static_cast<size_t>(index));
    manager->SetModified(true);
    // The match list may still show the removed shortcut, so it is searched again.
    UpdateMatches();
}

void wxShortcutEditorPanel::OnRemoveUpdate(wxUpdateUIEvent& event)
{
    const wxShortcutManager* manager = Manager();
    const wxShortcutEditorTreeData* entry = GetSelectedEntry();
    event.Enable(manager && entry && entry->m_shortcut &&
                 entry->m_shortcut->m_category == manager->GetSymbolsCategory());
}

void wxShortcutEditorPanel::OnResetClick(wxCommandEvent& WXUNUSED(event))
{
    wxShortcutManager* manager = Manager();
    if (!manager || wxMessageBox(_("Reset all shortcuts to their defaults?"), _("Reset Shortcuts"),
                                 wxYES_NO | wxICON_QUESTION, wxGetTopLevelParent(this)) != wxYES)
        return;
    // A result of 0 leaves the tree, the matches and the modified flag as they were.
    if (manager->ResetToDefaults() > 0) {
        manager->SetModified(true);
        PopulateTree();
        UpdateMatches();
    }
}

void wxShortcutEditorPanel::OnPurgeClick(wxCommandEvent& WXUNUSED(event))
{
    wxShortcutManager* manager = Manager();
    if (!manager ||
        wxMessageBox(
            _("Purge all obsolete shortcuts (delete those no longer mentioned in the project's style "
              "sheets)?"),
            _("Purge Shortcuts"), wxYES_NO | wxICON_QUESTION, wxGetTopLevelParent(this)) != wxYES)
        return;
    // Purging can delete records that tree entries point to, so the tree is rebuilt before it is
    // used again.
    manager->Purge();
    manager->SetModified(true);
    PopulateTree();
    UpdateMatches();
}

void wxShortcutEditorPanel::OnPurgeUpdate(wxUpdateUIEvent& event)
{
    wxShortcutManager* manager = Manager();
    event.Enable(manager && manager->CanPurge());
}

// Works through the children of the root because the root itself is hidden.
void wxShortcutEditorPanel::OnExpandAllClick(wxCommandEvent& WXUNUSED(event))
{
    const wxTreeItemId root = m_tree->GetRootItem();
    if (!root.IsOk())
        return;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId top = m_tree->GetFirstChild(root, cookie); top.IsOk();
         top = m_tree->GetNextChild(root, cookie))
        m_tree->ExpandAllChildren(top);
}

void wxShortcutEditorPanel::OnCollapseAllClick(wxCommandEvent& WXUNUSED(event))
{
    const wxTreeItemId root = m_tree->GetRootItem();
    if (!root.IsOk())
        return;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId top = m_tree->GetFirstChild(root, cookie); top.IsOk();
         top = m_tree->GetNextChild(root, cookie)) {
        m_tree->CollapseAllChildren(top);
        m_tree->Collapse(top);
    }
}

void wxShortcutEditorPanel::OnMatchListSelected(wxCommandEvent& WXUNUSED(event))
{
    SelectMatch(m_matchList->GetSelection());
}

// The transfer has to come first: it copies the check box and the mode choice into the members
// that UpdateMatches reads.
void wxShortcutEditorPanel::OnFilterClick(wxCommandEvent& WXUNUSED(event))
{
    if (m_updating)
        return;
    TransferDataFromWindow();
    UpdateMatches();
}

// The mode choice has a validator as well, so the filter's handler serves it unchanged.
void wxShortcutEditorPanel::OnMatchModeSelected(wxCommandEvent& event)
{
    OnFilterClick(event);
}

// Runs on each change of the text. No data transfer is needed, as UpdateMatches reads the search
// control directly.
void wxShortcutEditorPanel::OnSearchText(wxCommandEvent& WXUNUSED(event))
{
    UpdateMatches();
}

// Repeats the search for unchanged text, which takes the tree back to the first match after the
// user has moved elsewhere.
void wxShortcutEditorPanel::OnSearchEnter(wxCommandEvent& WXUNUSED(event))
{
    UpdateMatches();
}

wxIMPLEMENT_DYNAMIC_CLASS(wxShortcutEditorDialog, wxDialog);

// clang-format off
wxBEGIN_EVENT_TABLE(wxShortcutEditorDialog, wxDialog)
    EVT_BUTTON(wxID_HELP, wxShortcutEditorDialog::OnHelp)
wxEND_EVENT_TABLE()
    // clang-format on

    bool wxShortcutEditorDialog::Create(wxWindow* parent, wxWindowID id, const wxString& caption,
                                        const wxPoint& pos, const wxSize& size, long style)
{
    // The filter controls sit inside the panel, one level down, so the dialog's data transfer has
    // to descend recursively to reach them and the panel's own TransferDataToWindow. The context
    // help style takes effect only if it is set before the window is created.
    SetExtraStyle(wxWS_EX_VALIDATE_RECURSIVELY | wxWS_EX_BLOCK_EVENTS | wxDIALOG_EX_CONTEXTHELP);
    if (!wxDialog::Create(parent, id, caption, pos, size, style, wxS("dialog")))
        return false;
    CreateControls();
    // Fits the window to its controls and makes that its smallest size.
    if (GetSizer())
        GetSizer()->SetSizeHints(this);
    Centre();
    return true;
}

// Tool tips are on unless a customization object turns them off.
bool wxShortcutEditorDialog::ShowToolTips()
{
    return !sm_uiCustomization || sm_uiCustomization->ShowToolTips();
}

void wxShortcutEditorDialog::CreateControls()
{
    auto* main = new wxBoxSizer(wxVERTICAL);
    SetSizer(main);
    m_panel = new wxShortcutEditorPanel(this, ID_SHORTCUT_EDITOR_PANEL, wxDefaultPosition, wxDefaultSize,
                                        wxTAB_TRAVERSAL | wxBORDER_NONE);
    main->Add(m_panel, 1, wxGROW);
    auto* buttons = new wxStdDialogButtonSizerEx;
    // With wxID_CANCEL the Escape key closes the dialog too. There is no OK button because each
    // change has already been made in the manager.
    auto* close = new wxButton(this, wxID_CANCEL, _("Close"));
    close->SetDefault();
    close->SetHelpText(_("Closes the dialog."));
    if (ShowToolTips())
        close->SetToolTip(_("Closes the dialog."));
    buttons->AddButton(close);
    auto* helpButton = new wxButton(this, wxID_HELP, _("&Help"));
    buttons->AddButton(helpButton);
    buttons->Realize();
    main->Add(buttons, 0, wxGROW | wxALL, ConvertDialogToPixels(wxSize(3, 0)).x);
    // Handed over before the dialog is shown, since the panel reads m_selectCommand when its data
    // is first loaded. The dialog's own two members must therefore be set before Create.
    m_panel->m_selectCommand = m_selectCommand;
    m_panel->m_protectStyleShortcuts = m_protectStyleShortcuts;
    // Help needs both an object to show it and a topic id; OnHelp makes the same check.
    if (!sm_uiCustomization || sm_helpId == -1)
        helpButton->Hide();
}

void wxShortcutEditorDialog::OnHelp(wxCommandEvent& WXUNUSED(event))
{
    if (sm_uiCustomization && sm_helpId != -1)
        sm_uiCustomization->ShowHelp(sm_helpId, this);
}

// Runs the editor modally and returns true when the manager is marked as modified, in which case
// the accelerators have been rebuilt. It returns false at once without a manager.
bool RunShortcutEditorDialog(wxWindow* parent, wxShortcutManager* manager, int selectCommand,
                             bool protectStyleShortcuts)
{
    if (!manager)
        return false;
    // Sorting comes before the dialog exists because the tree rows follow the list's order and
    // hold pointers to its records.
    manager->GetShortcuts().Sort();
    wxShortcutEditorDialog::SetShortcutManager(manager);
    wxShortcutEditorDialog dialog;
    // Callers may pass 0 for no command, but the panel tests for -1, so 0 is turned into -1 here.
    dialog.m_selectCommand = selectCommand == 0 ? -1 : selectCommand;
    dialog.m_protectStyleShortcuts = protectStyleShortcuts;
    dialog.Create(parent, wxShortcutEditorDialog::ID_SHORTCUT_EDITOR, _("Shortcuts"), wxDefaultPosition,
                  wxSize(267, 185),
                  wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
    // The result is ignored, since there is nothing to accept or cancel; the modified flag tells
    // whether work remains.
    dialog.ShowModal();
    if (!manager->IsModified())
        return false;
    // Both sets are rebuilt because an edit can change a primary key, a secondary key or both.
    manager->MakeAccelerators(true);
    manager->MakeSecondaryAccelerators();
    return true;
}
