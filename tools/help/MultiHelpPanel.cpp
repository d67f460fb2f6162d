/*
 * Builds the help palette and turns its events into searches and actions. A query from the field
 * goes to the manager, which fills one result list shared with the list box; each row's HTML is
 * asked of the handler that made the result. Selecting a row informs that handler, while a
 * double-click or Return goes through the manager. Links in a row are offered to the panel first,
 * then to the handler. The manager must be set and the categories loaded after creation, since
 * until then a search does nothing and the category tree is empty.
 */
#include "tools/help/MultiHelpPanel.h"

#include "framework/wxCheckTreeCtrl.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbProject.h"
#include "framework/tsProjectManager.h"
#include "richtextutils/tlProperties.h"
#include "richtextutils/wxShortcuts.h"
#include "tools/help/MultiHelpHandlers.h"
#include "ui/wxFixedSearchCtrl.h"

#include <wx/checkbox.h>
#include <wx/msgdlg.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/utils.h>

// The list box has no default constructor, so it can only be registered as abstract. The two
// panels can be made by class name, and then hold null controls until Create has run.
wxIMPLEMENT_ABSTRACT_CLASS(wxMultiHelpListBox, wxHtmlListBox);
wxIMPLEMENT_DYNAMIC_CLASS(wxMultiHelpPanel, wxPanel);
wxIMPLEMENT_DYNAMIC_CLASS(qbMultiHelpPanel, wxMultiHelpPanel);

bool (*qbMultiHelpPanel::sm_showToolTips)() = nullptr;

wxMultiHelpListBox::wxMultiHelpListBox(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                       long style)
    : wxHtmlListBox(parent, id, pos, size, style)
{
    // A bound handler runs before the list's own key handling, so OnKeyDown must skip the keys it
    // does not use or the arrow keys would stop moving the selection.
    Bind(wxEVT_KEY_DOWN, &wxMultiHelpListBox::OnKeyDown, this);
}

wxString wxMultiHelpListBox::OnGetItem(size_t n) const
{
    // The row count and the results are set separately, so a row may be asked for after the
    // results were cleared. Such a row is drawn empty instead of reading past the end.
    if (!m_results || n >= m_results->GetItems().size())
        return wxString();
    wxMultiHelpSearchItem& item = *m_results->GetItems()[n];
    if (!item.GetHandler())
        return wxString();
    const wxString html = item.GetHandler()->GetItemHtml(item);
    if (html.empty())
        return item.GetCachedHtml();
    // Kept in the item, so a handler that later returns nothing for this row still leaves its last
    // text on show.
    item.SetCachedHtml(html);
    return html;
}

void wxMultiHelpListBox::OnKeyDown(wxKeyEvent& event)
{
    if ((event.GetKeyCode() == WXK_RETURN || event.GetKeyCode() == WXK_NUMPAD_ENTER) && GetSelection() != wxNOT_FOUND) {
        // The event carries the list's own id and travels up to the panel, where the event table
        // sends it to OnResultActivated just as for a real double-click. The key is not skipped,
        // so nothing else acts on the same Return.
        wxCommandEvent activate(wxEVT_LISTBOX_DCLICK, GetId());
        activate.SetEventObject(this);
        activate.SetInt(GetSelection());
        ProcessWindowEvent(activate);
        return;
    }
    event.Skip();
}

// Link clicks are command events and climb from the list box to the panel, so they can be caught
// here under any id. The category tree's toggle and the key hook are bound in CreateControls
// instead.
wxBEGIN_EVENT_TABLE(wxMultiHelpPanel, wxPanel)
    EVT_TEXT_ENTER(qbID_MULTIHELP_SEARCH_FIELD, wxMultiHelpPanel::OnSearch)
    EVT_BUTTON(qbID_MULTIHELP_SEARCH, wxMultiHelpPanel::OnSearch)
    EVT_BUTTON(qbID_MULTIHELP_OPTIONS, wxMultiHelpPanel::OnOptionsButton)
    EVT_CHECKBOX(qbID_MULTIHELP_MATCH_CASE, wxMultiHelpPanel::OnMatchCase)
    EVT_LISTBOX(qbID_MULTIHELP_RESULTS, wxMultiHelpPanel::OnResultListSelection)
    EVT_LISTBOX_DCLICK(qbID_MULTIHELP_RESULTS, wxMultiHelpPanel::OnResultActivated)
    EVT_HTML_LINK_CLICKED(wxID_ANY, wxMultiHelpPanel::OnResultLink)
    EVT_SEARCHCTRL_SEARCH_BTN(qbID_MULTIHELP_SEARCH_FIELD, wxMultiHelpPanel::OnSearch)
wxEND_EVENT_TABLE()

wxMultiHelpPanel::wxMultiHelpPanel(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                   long style)
{
    Create(parent, id, pos, size, style);
}

// The second step after the default constructor. False means the window itself could not be made,
// and then no control exists. The category tree is left empty here, because the manager is usually
// set only afterwards.
bool wxMultiHelpPanel::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
{
    if (!wxPanel::Create(parent, id, pos, size, style, wxT("panel")))
        return false;
    CreateControls();
    if (GetSizer())
        GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
    return true;
}

void wxMultiHelpPanel::CreateControls()
{
    m_mainSizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(m_mainSizer);
    // Taken in dialog units, so the spacing grows with the panel's font.
    const int border = ConvertDialogToPixels(wxSize(3, 0)).x;

    m_heading = new wxStaticText(this, wxID_STATIC, _("Search within help, commands and options"));
    // A hidden window takes no room in its sizer, so the search row moves up to the top edge.
    m_heading->Hide();
    m_mainSizer->Add(m_heading, 0, wxLEFT | wxRIGHT | wxTOP, border);

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    m_mainSizer->Add(row, 0, wxEXPAND);
    // Without wxTE_PROCESS_ENTER the field would send no text-enter event, and Return would not
    // start a search.
    m_searchCtrl = new wxFixedSearchCtrl(this, qbID_MULTIHELP_SEARCH_FIELD, wxString(), wxDefaultPosition,
                                         wxDefaultSize, wxTE_PROCESS_ENTER, wxDefaultValidator, wxT("searchCtrl"));
    m_searchCtrl->SetDescriptiveText(_("Search Help"));
    wxFont bold = GetFont();
    bold.MakeBold();
    m_searchCtrl->SetFont(bold);
    row->Add(m_searchCtrl, 1, wxALIGN_CENTER_VERTICAL | wxALL, border);

    m_searchButton = new wxMultiHelpSearchButton(this, qbID_MULTIHELP_SEARCH, _("Search"), wxDefaultPosition,
                                                 wxDefaultSize, wxBU_EXACTFIT, wxDefaultValidator, wxT("button"));
    m_searchButton->SetHelpText(_("Performs a search."));
    m_searchButton->SetToolTip(_("Performs a search."));
    row->Add(m_searchButton, 0, wxALIGN_CENTER_VERTICAL | wxTOP | wxBOTTOM | wxRIGHT, border);

    m_optionsButton = new wxMultiHelpSearchButton(this, qbID_MULTIHELP_OPTIONS, _(">>"), wxDefaultPosition,
                                                  wxDefaultSize, wxBU_EXACTFIT, wxDefaultValidator, wxT("button"));
    m_optionsButton->SetHelpText(_("Shows and hides search options."));
    m_optionsButton->SetToolTip(_("Shows and hides search options."));
    row->Add(m_optionsButton, 0, wxALIGN_CENTER_VERTICAL | wxTOP | wxBOTTOM | wxRIGHT, border);

    auto* listRow = new wxBoxSizer(wxHORIZONTAL);
    m_mainSizer->Add(listRow, 2, wxEXPAND);
    m_listBox = new wxMultiHelpListBox(this, qbID_MULTIHELP_RESULTS, wxDefaultPosition,
                                       ConvertDialogToPixels(wxSize(67, 18)), GetDefaultBorder());
    m_listBox->SetHelpText(_("The search results."));
    listRow->Add(m_listBox, 2, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, border);

    m_optionsSizer = new wxBoxSizer(wxVERTICAL);
    m_mainSizer->Add(m_optionsSizer, 0, wxEXPAND);
    m_categoryTree = new wxCheckTreeCtrl(this, qbID_MULTIHELP_CATEGORIES, wxDefaultPosition,
                                         ConvertDialogToPixels(wxSize(93, 74)),
                                         wxTR_HAS_BUTTONS | wxTR_HIDE_ROOT | wxTR_NO_LINES);
    m_optionsSizer->Add(m_categoryTree, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, border);
    m_matchCaseBox = new wxCheckBox(this, qbID_MULTIHELP_MATCH_CASE, _("&Match case"), wxDefaultPosition,
                                    wxDefaultSize, 0, wxDefaultValidator, wxT("check"));
    m_matchCaseBox->SetValue(false);
    m_matchCaseBox->SetHelpText(_("Check to match lower and upper case letters."));
    m_matchCaseBox->SetToolTip(_("Check to match lower and upper case letters."));
    m_optionsSizer->Add(m_matchCaseBox, 0, wxLEFT | wxRIGHT | wxBOTTOM, border);
    m_categoryTree->Bind(wxEVT_COMMAND_CHECKTREE_TOGGLED, &wxMultiHelpPanel::OnCategoryToggled, this);
    // The hook sees a key before the focused control does and climbs from child to parent, which
    // lets the panel take Tab and Down ahead of the search field.
    Bind(wxEVT_CHAR_HOOK, &wxMultiHelpPanel::OnCharHook, this);

    SetHelpText(_("Search in manuals, commands and configurations."));
    // The list keeps a pointer to the panel's one result object, so a new search needs only a new
    // item count and a refresh.
    m_listBox->SetResults(&m_results);

    // The last argument turns off the recursive lookup: the options sizer is a direct child of the
    // main sizer. ShowOptions relies on the same nesting.
    m_mainSizer->Show(m_optionsSizer, false, false);
    m_optionsButton->SetLabel(wxT(">>"));
    m_optionsShown = false;
    Layout();
}

// True means that a search ran, even if it found nothing. The manager writes straight into the
// shared results, and the first hit is then selected and passed to its handler.
bool wxMultiHelpPanel::DoSearch()
{
    const wxString query = m_searchCtrl->GetValue();
    wxMultiHelpManager* manager = GetManager();
    if (query.empty() || !manager)
        return false;
    m_results.Clear();
    // The list is emptied before the search, since it may repaint while a progress window is up
    // and must not show rows whose results are gone or still being collected.
    m_listBox->SetItemCount(0);
    m_listBox->RefreshAll();
    wxWindow* focus = FindFocus();
    // On some platforms the keyboard focus is on a text control inside the search control, so the
    // parent is compared as well. This has to be noted before the search can move the focus.
    const bool typing = focus && (focus == m_searchCtrl || focus->GetParent() == m_searchCtrl);
    wxBusyCursor busy;
    manager->Search(query, manager->GetFlags(), m_results.GetItems());
    // The first search of a run may build a manual's index under a progress window, which hands
    // the keyboard back to the main window when it closes: the user was typing here.
    if (typing && !IsDescendant(FindFocus()))
        m_searchCtrl->SetFocus();
    m_listBox->SetItemCount(m_results.GetItems().size());
    m_listBox->RefreshAll();
    if (!m_results.GetItems().empty()) {
        // While this flag is set OnResultListSelection returns at once, so an event sent by the
        // selection cannot tell the handler a second time about a result it is told of below.
        m_selecting = true;
        m_listBox->SetSelection(0);
        m_selecting = false;
        wxMultiHelpSearchItem& first = *m_results.GetItems()[0];
        if (wxMultiHelpHandler* handler = first.GetHandler()) {
            // A lone result is first offered to OnSingleResult, and falls back to OnResultSelected
            // if that declines. With five results only the first one is passed on, and only to
            // OnResultSelected.
            if (m_results.GetItems().size() == 1) {
                if (!handler->OnSingleResult(first, this))
                    handler->OnResultSelected(first, this);
            } else {
                handler->OnResultSelected(first, this);
            }
        }
    }
    return true;
}

void wxMultiHelpPanel::SearchFor(const wxString& text)
{
    m_searchCtrl->SetValue(text);
    // The focus is set before searching, so that DoSearch counts the user as typing here and
    // brings the keyboard back after a progress window.
    m_searchCtrl->SetFocus();
    if (wxTextCtrl* inner = FindChildTextCtrl(m_searchCtrl))
        inner->SetForegroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT));
    DoSearch();
}

// Rebuilds the tree from the handlers' categories. The order matters: pending ticks are saved
// first, because the categories are then set up afresh and the stored options read back over them,
// which would lose anything unsaved.
void wxMultiHelpPanel::RefreshCategories()
{
    wxMultiHelpManager* manager = GetManager();
    if (!manager)
        return;
    SaveOptions();
    for (const auto& handler : manager->GetHandlers())
        handler->InitCategories();
    LoadOptions();

    m_categoryTree->DeleteAllItems();
    const wxTreeItemId root = m_categoryTree->AddRoot(_("Categories"), wxT("Categories"), false);
    wxTreeItemId first;
    std::vector<wxTreeItemId> categoryItems;
    for (const auto& handler : manager->GetHandlers()) {
        wxArrayString categories;
        handler->GetCategories(categories);
        for (const wxString& category : categories) {
            // The label is translated, but the plain name is stored beside it. OnCategoryToggled
            // passes that name to the manager, and the handlers compare it with fixed words such
            // as "Commands", so it must not be translated.
            const wxTreeItemId item = m_categoryTree->AppendItem(root, wxGetTranslation(category), category,
                                                                 handler->IsCategoryEnabled(category));
            if (!first.IsOk())
                first = item;
            categoryItems.push_back(item);
            wxArrayString subcategories;
            handler->GetSubcategories(category, subcategories);
            for (const wxString& subcategory : subcategories)
                m_categoryTree->AppendItem(item, wxGetTranslation(subcategory), subcategory,
                                           handler->IsSubcategoryEnabled(category, subcategory));
            if (!subcategories.empty())
                m_categoryTree->Expand(item);
        }
    }
    if (first.IsOk())
        m_categoryTree->EnsureVisible(first);
    for (const wxTreeItemId& item : categoryItems) {
        if (m_categoryTree->HasChildren(item))
            m_categoryTree->Expand(item);
    }
}

void wxMultiHelpPanel::SaveOptions()
{
    // Only a toggle in the tree sets the flag, so repeated calls write nothing until another tick
    // changes.
    if (GetManager() && m_optionsChanged) {
        GetManager()->SaveOptions();
        m_optionsChanged = false;
    }
}

void wxMultiHelpPanel::LoadOptions()
{
    if (GetManager())
        GetManager()->LoadOptions();
}

bool wxMultiHelpPanel::HandleLink(const wxString&)
{
    return false;
}

bool wxMultiHelpPanel::TransferDataToWindow()
{
    // The options are loaded in here, so the flags for the match case box must be read after it.
    RefreshCategories();
    if (GetManager())
        m_matchCaseBox->SetValue((GetManager()->GetFlags() & wxMULTIHELP_MATCH_CASE) != 0);
    return wxPanel::TransferDataToWindow();
}

void wxMultiHelpPanel::ShowOptions(bool show)
{
    m_mainSizer->Show(m_optionsSizer, show, false);
    m_optionsButton->SetLabel(show ? wxT("<<") : wxT(">>"));
    m_optionsShown = show;
    Layout();
}

wxMultiHelpSearchItem* wxMultiHelpPanel::GetSelectedItem()
{
    const int selection = m_listBox->GetSelection();
    // The list's row count may not agree with the results at every moment, so the index is checked
    // against the results too. The pointer returned belongs to them and must not be kept past the
    // next search, which clears them.
    if (selection == wxNOT_FOUND || selection < 0 || static_cast<size_t>(selection) >= m_results.GetItems().size())
        return nullptr;
    return m_results.GetItems()[selection].get();
}

// Tab or Down in the search field goes to the results: the buttons between them are passed by,
// and GTK's own search entry would otherwise send Tab out of the palette altogether.
void wxMultiHelpPanel::OnCharHook(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    wxWindow* focus = FindFocus();
    const bool inField = focus && (focus == m_searchCtrl || focus->GetParent() == m_searchCtrl);
    // Shift+Tab still moves backwards, and with an empty list both keys keep their usual meaning,
    // so the keyboard never lands on a list without rows. When the key is taken it is not skipped,
    // or the focus would move a second time.
    if (inField && ((key == WXK_TAB && !event.ShiftDown()) || key == WXK_DOWN) && m_listBox->GetItemCount() > 0) {
        m_listBox->SetFocus();
        return;
    }
    event.Skip();
}

void wxMultiHelpPanel::OnSearch(wxCommandEvent&)
{
    DoSearch();
}

void wxMultiHelpPanel::OnOptionsButton(wxCommandEvent&)
{
    ToggleOptions();
}

void wxMultiHelpPanel::OnMatchCase(wxCommandEvent& event)
{
    if (!GetManager())
        return;
    // Only the one bit is changed and the other flags stay as they are. The results on show are
    // not searched again: DoSearch reads the flags at its next run.
    int flags = GetManager()->GetFlags();
    if (event.IsChecked())
        flags |= wxMULTIHELP_MATCH_CASE;
    else
        flags &= ~wxMULTIHELP_MATCH_CASE;
    GetManager()->SetFlags(flags);
}

void wxMultiHelpPanel::OnResultListSelection(wxCommandEvent&)
{
    if (m_selecting)
        return;
    wxMultiHelpSearchItem* item = GetSelectedItem();
    if (item && item->GetHandler())
        item->GetHandler()->OnResultSelected(*item, this);
}

void wxMultiHelpPanel::OnResultActivated(wxCommandEvent&)
{
    wxMultiHelpSearchItem* item = GetSelectedItem();
    if (GetManager() && item)
        GetManager()->ActivateItem(*item, this);
}

// The first taker wins: the panel's HandleLink, then the handler of the selected result, then
// "goto", which activates that result whatever follows the colon. Other links are skipped on to
// the parents. There may be no selected item, and HandleLink is still asked then.
void wxMultiHelpPanel::OnResultLink(wxHtmlLinkEvent& event)
{
    wxMultiHelpSearchItem* item = GetSelectedItem();
    const wxString target = event.GetLinkInfo().GetHref();
    if (HandleLink(target))
        return;
    if (item && item->GetHandler() && item->GetHandler()->OnLinkClicked(this, item, event))
        return;
    if (target.BeforeFirst(':') == wxT("goto")) {
        if (GetManager() && item)
            GetManager()->ActivateItem(*item, this);
        return;
    }
    event.Skip();
}

void wxMultiHelpPanel::OnCategoryToggled(wxCheckTreeEvent& event)
{
    m_optionsChanged = true;
    wxCheckTreeItemData* data = event.GetItemData();
    wxMultiHelpManager* manager = GetManager();
    if (!data || !manager)
        return;
    const wxTreeItemId item = event.GetItem();
    const bool state = event.GetChecked();
    const wxTreeItemId parent = m_categoryTree->GetItemParent(item);
    // An item directly under the hidden root is a category, and its state is copied to its
    // children. Any other item is a subcategory whose parent names the category.
    if (parent == m_categoryTree->GetRootItem()) {
        manager->SetCategoryEnabled(data->GetName(), state);
        wxTreeItemIdValue cookie;
        for (wxTreeItemId child = m_categoryTree->GetFirstChild(item, cookie); child.IsOk();
             child = m_categoryTree->GetNextChild(item, cookie)) {
            wxCheckTreeItemData* childData = m_categoryTree->GetCheckData(child);
            // Children already in the wanted state are left alone; for the others both the tick
            // and the manager's record are changed, so that the two stay in step.
            if (childData && childData->GetChecked() != state) {
                m_categoryTree->CheckItem(child, state);
                manager->SetSubcategoryEnabled(data->GetName(), childData->GetName(), state);
            }
        }
    } else if (wxCheckTreeItemData* parentData = m_categoryTree->GetCheckData(parent)) {
        manager->SetSubcategoryEnabled(parentData->GetName(), data->GetName(), state);
        // A manual ticked under an unticked "Manuals" ticks that category too, but not the other
        // manuals. Unticking the last manual leaves the category ticked.
        if (state && !parentData->GetChecked()) {
            m_categoryTree->CheckItem(parent, true);
            manager->SetCategoryEnabled(parentData->GetName(), true);
        }
    }
}

bool qbMultiHelpPanel::ShowToolTips()
{
    // The pointer is static and shared by all palettes; null until it is set, which counts as on.
    return sm_showToolTips ? sm_showToolTips() : true;
}

// True means the link is used up, even when its shortcut, option or action was not found, so
// OnResultLink asks nobody else. Only "insertobject:" can be recognised and still return false,
// which passes it on to the item's handler. The actions are tested first because calling an empty
// std::function throws.
bool qbMultiHelpPanel::HandleLink(const wxString& target)
{
    qbMultiHelpActions& actions = qbMultiHelpActions::Get();
    if (target.StartsWith(wxT("help:"))) {
        if (actions.showPage)
            actions.showPage(qbMultiHelpManualHandler::PageFromLink(target), this);
        return true;
    }
    if (target.StartsWith(wxT("editshortcut:"))) {
        if (wxShortcut* shortcut = FindShortcutForLink(target.AfterFirst(':'))) {
            if (actions.editShortcut)
                actions.editShortcut(*shortcut, this);
        }
        return true;
    }
    if (target.StartsWith(wxT("gotoshortcut:")) || target.StartsWith(wxT("runshortcut:"))) {
        // The prefix is cut off, so "gotoshortcut:12" is looked up as "12". Both prefixes run the
        // command.
        if (wxShortcut* shortcut = FindShortcutForLink(target.AfterFirst(':'))) {
            if (actions.runCommand)
                actions.runCommand(shortcut->m_commandId, this);
        }
        return true;
    }
    if (target.StartsWith(wxT("insertobject:")))
        return InsertTagObjectForLink(target);
    if (target.StartsWith(wxT("editconfigproperty:"))) {
        tlProperty* option = FindPropertyForLink(target);
        tsProjectManager* manager = tsProjectManager::Get();
        // The cast gives null for no current project as well as for one of another class, so both
        // cases, like a missing manager, end in the message below.
        qbProject* project = manager ? wxDynamicCast(manager->GetCurrentProject(), qbProject) : nullptr;
        if (!project) {
            wxMessageBox(_("To edit a configuration property, first open a project."), wxTheApp->GetAppDisplayName(),
                         wxOK | wxICON_INFORMATION, wxGetTopLevelParent(this));
            return true;
        }
        qbBuildConfiguration* configuration = project->GetCurrentConfiguration();
        // With a project open but no matching option or no current configuration, nothing is shown
        // and the link still counts as handled.
        if (option && configuration)
            project->ShowPropertiesDialog(wxGetTopLevelParent(this), configuration, wxT("Configurations"),
                                          option->GetDisplayName());
        return true;
    }
    return false;
}
