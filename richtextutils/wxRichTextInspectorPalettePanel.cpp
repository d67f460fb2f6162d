/*
 * Shows the items of one view at a time in a list, with a search field, a count, and an optional
 * header, check list and page. The handler found by the view's name supplies the contents:
 * RefreshItems lets it fill m_items, which the list box reads through a pointer and turns into
 * HTML row by row. Changes reach the panel through MarkDirty, which only records them; idle time
 * does the refill once typing has paused. Create must run before almost everything else, since the
 * other methods use its child windows, and FillViewChoice must run before SelectView can find a
 * name.
 */
#include "richtextutils/wxRichTextInspectorPalettePanel.h"

#include "foundation/SystemColours.h"
#include "richtextutils/NavigationArrows.h"
#include "ui/wxFixedSearchCtrl.h"

#include <wx/artprov.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checklst.h>
#include <wx/simplebook.h>
#include <wx/choice.h>
#include <wx/config.h>
#include <wx/dialog.h>
#include <wx/html/htmlwin.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/time.h>

#include <algorithm>

wxIMPLEMENT_DYNAMIC_CLASS(wxRichTextInspectorPalettePanel, wxPanel);

namespace {

// Shared by all panels. When on, RefreshItems neither clears the selected row nor looks the old
// item up again by its key.
bool g_keepSelection = false;
// One idle step at a time across all panels: a handler may yield to the event loop.
bool g_inIdle = false;

long NowSeconds()
{
    // Whole seconds only, so an interval measured with this can be off by almost a second; the
    // limits in IdleStep allow for that.
    return static_cast<long>(wxGetLocalTime());
}

} // namespace

// --- list box ---

wxRichTextInspectorPaletteListBox::wxRichTextInspectorPaletteListBox(wxRichTextInspectorPalettePanel* panel,
                                                                     wxWindow* parent, wxWindowID id, long style)
    : wxHtmlListBox(parent, id, wxDefaultPosition, wxDefaultSize, style), m_panel(panel)
{
    SetMargins(2, 2);
    Bind(wxEVT_CHAR, &wxRichTextInspectorPaletteListBox::OnChar, this);
}

// Has to follow each change to m_items: the list is virtual and knows only the row count it was
// last given. Without items the count becomes zero.
void wxRichTextInspectorPaletteListBox::RedrawAll()
{
    SetItemCount(m_items ? m_items->GetCount() : 0);
    RefreshAll();
}

wxString wxRichTextInspectorPaletteListBox::OnGetItem(size_t n) const
{
    // m_items can be cleared or shortened before RedrawAll passes on the new count, so a repaint
    // in between may ask for a row that is gone.
    if (!m_items || n >= m_items->GetCount())
        return wxString();
    wxRichTextInspectorPaletteItem* item = (*m_items)[n];
    // A long list makes the HTML of the rows it shows only.
    if (item->m_html.empty()) {
        if (wxRichTextInspectorHandler* handler = m_panel->GetCurrentHandler())
            handler->MakeItemHtml(*item);
    }
    // The HTML stays in the item and is reused on the next call, so an item whose text changes
    // needs its m_html emptied to be drawn anew.
    return item->m_html;
}

wxColour wxRichTextInspectorPaletteListBox::GetSelectedTextBgColour(const wxColour&) const
{
    return IsDarkColourScheme() ? wxColour(40, 40, 40) : wxColour(230, 230, 230);
}

// The selection is only a shade off the list's ground: the theme's light selected text would vanish.
wxColour wxRichTextInspectorPaletteListBox::GetSelectedTextColour(const wxColour&) const
{
    return IsDarkColourScheme() ? *wxWHITE : *wxBLACK;
}

void wxRichTextInspectorPaletteListBox::OnChar(wxKeyEvent& event)
{
    const int code = event.GetKeyCode();
    // Enter opens the chosen item, as a double click does.
    if (code == WXK_RETURN || code == WXK_NUMPAD_ENTER) {
        m_panel->ActivateItem();
        return;
    }
    // The test below lets codes 32 to 126 through, so a space starts a search too, while control
    // characters and Delete go on to the list's own handling.
    wxFixedSearchCtrl* search = m_panel->GetSearchCtrl();
    // Typing in the list starts a search with that letter.
    if (code < 128 && code > WXK_SPACE - 1 && code != WXK_TAB && code != WXK_DELETE && search) {
        search->SetFocus();
        // Replaces any earlier search text. ChangeValue sends no text event, unlike SetValue, so
        // ApplySearch is called by hand below.
        search->ChangeValue(wxString(static_cast<wxChar>(code)));
        // With the cursor at the end the next key is appended: typing a, then b gives "ab".
        search->SetInsertionPointEnd();
        m_panel->ApplySearch();
        return;
    }
    event.Skip();
}

// --- search field keys ---

wxRichTextInspectorPaletteSearchCtrlEventHandler::wxRichTextInspectorPaletteSearchCtrlEventHandler(
    wxRichTextInspectorPalettePanel* panel)
    : m_panel(panel)
{
    Bind(wxEVT_KEY_DOWN, &wxRichTextInspectorPaletteSearchCtrlEventHandler::OnKeyDown, this);
}

// Lets the arrow keys leave the search field for the list. The row moves by one and the list takes
// the focus, even when the row is already at the end and stays put. Further arrow keys are then
// handled by the list itself.
void wxRichTextInspectorPaletteSearchCtrlEventHandler::OnKeyDown(wxKeyEvent& event)
{
    wxRichTextInspectorPaletteListBox* list = m_panel->GetListBox();
    const int code = event.GetKeyCode();
    if (code != WXK_UP && code != WXK_DOWN) {
        event.Skip();
        return;
    }
    // Signed, because the row may be wxNOT_FOUND (-1) and is compared with the count. With 5 items
    // and row 4, Down fails 4 < 4 and the row stays; with no row, -1 < 4 holds and row 0 is
    // chosen.
    const int count = static_cast<int>(list->GetItemCount());
    const int row = list->GetSelection();
    if (code == WXK_UP && row > 0)
        list->SetSelection(row - 1);
    else if (code == WXK_DOWN && count > 0 && row < count - 1)
        list->SetSelection(row == wxNOT_FOUND ? 0 : row + 1);
    list->SetFocus();
}

// --- panel ---

void wxRichTextInspectorPalettePanel::Init()
{
    m_listBox = nullptr;
    m_searchCtrl = nullptr;
    m_viewChoice = nullptr;
    m_refreshButton = nullptr;
    m_optionsButton = nullptr;
    m_previousButton = nullptr;
    m_nextButton = nullptr;
    m_countLabel = nullptr;
    m_headerWindow = nullptr;
    m_checkList = nullptr;
    m_columnSizer = nullptr;
    m_searchHandler = nullptr;
    // An index into m_searchResults, not a list row; -1 means there is no result.
    m_currentResult = -1;
    m_consumeContextMenu = true;
    m_activationEnabled = true;
    m_chooserMode = false;
    // Read once, in Create, as is m_bitmapOptionsButton: setting either later does not change the
    // controls already made.
    m_tooltips = true;
    m_documentId = -1;
    // 0: nothing to do. 1: anything may have changed. 2: only the units in m_pendingUnits have
    // changed, which lets RefreshItems try the cheaper refill.
    m_refreshState = 0;
    m_lastChange = 0;
    // Zero makes the first periodic update due in the first idle step on screen that has a
    // handler.
    m_lastPeriodicUpdate = 0;
    m_refreshNow = false;
    m_allDocumentsListing = false;
    m_allDocuments = false;
    m_allProjects = false;
    m_config = nullptr;
    m_contextMenuRunning = false;
    // Both suspensions count as active while above zero. This one stops RefreshItems and the idle
    // work; m_changeSuspension makes MarkDirty drop changes, which are not made up for afterwards.
    m_refreshSuspension = 0;
    m_changeSuspension = 0;
    m_bitmapOptionsButton = false;
    // Decides how ApplyScopeCommand reads the all-documents command: as a checked state when true,
    // as a plain toggle when false.
    m_threeWayScope = false;
}

wxRichTextInspectorPalettePanel::~wxRichTextInspectorPalettePanel()
{
    // A pushed handler must be off the window before the window dies. The child windows are
    // destroyed only by the base destructor, after this body, so the search field still exists
    // here.
    if (m_searchHandler && m_searchCtrl)
        m_searchCtrl->RemoveEventHandler(m_searchHandler);
    delete m_searchHandler;
}

// Builds the controls from top to bottom, then binds the events, most of them by control id.
// Returns false, with no child made, if the base window cannot be created.
bool wxRichTextInspectorPalettePanel::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                             const wxSize& size, long style)
{
    if (!wxPanel::Create(parent, id, pos, size, style | wxBORDER_NONE, wxT("panel")))
        return false;
    const int border = ConvertDialogToPixels(wxSize(3, 0)).x;

    auto* mainSizer = new wxBoxSizer(wxVERTICAL);
    auto* outerRow = new wxBoxSizer(wxHORIZONTAL);
    mainSizer->Add(outerRow, 1, wxEXPAND);
    m_columnSizer = new wxBoxSizer(wxVERTICAL);
    outerRow->Add(m_columnSizer, 1, wxEXPAND);

    auto* topRow = new wxBoxSizer(wxHORIZONTAL);
    m_columnSizer->Add(topRow, 0, wxEXPAND);
    m_viewChoice = new wxChoice(this, ID_VIEW_CHOICE, wxDefaultPosition, wxDefaultSize, wxArrayString(), 0,
                                wxDefaultValidator, wxT("choice"));
    topRow->Add(m_viewChoice, 1, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT | wxTOP, border);
    m_countLabel = new wxStaticText(this, wxID_ANY, wxT("XXXXX"), wxDefaultPosition, wxDefaultSize,
                                    wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE, wxT("staticText"));
    // The placeholder text serves only to measure a width. The label is emptied next, and as it
    // does not resize itself, a changing count does not move its neighbours.
    m_countLabel->SetMinSize(m_countLabel->GetBestSize());
    m_countLabel->SetLabel(wxString());
    topRow->Add(m_countLabel, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT | wxTOP, border);
    m_refreshButton = new wxButton(this, ID_REFRESH, _("Refresh"), wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    topRow->Add(m_refreshButton, 0, wxRIGHT | wxTOP, border);
    if (m_bitmapOptionsButton) {
        wxBitmap ellipsis = wxArtProvider::GetBitmap(wxT("wxART_RICHTEXT_ELLIPSIS_ICON"), wxART_BUTTON,
                                                     FromDIP(wxSize(16, 16)));
        // Used when no art provider supplies a bitmap for the first id.
        if (!ellipsis.IsOk())
            ellipsis = wxArtProvider::GetBitmap(wxART_EXECUTABLE_FILE, wxART_BUTTON, FromDIP(wxSize(16, 16)));
        m_optionsButton = new wxBitmapButton(this, ID_OPTIONS, ellipsis);
    } else {
        m_optionsButton = new wxButton(this, ID_OPTIONS, wxT("..."), wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    }
    topRow->Add(m_optionsButton, 0, wxRIGHT | wxTOP, border);

    m_listBox = new wxRichTextInspectorPaletteListBox(this, this, ID_LIST, GetDefaultBorderStyle());
    // The list keeps a pointer to the panel's own collection, so a refill needs no copying, only
    // RedrawAll.
    m_listBox->SetItems(&m_items);
    m_columnSizer->Add(m_listBox, 5, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, border);

    m_headerWindow = new wxHtmlWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                      wxHW_SCROLLBAR_AUTO | GetDefaultBorderStyle());
    m_columnSizer->Add(m_headerWindow, 1, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, border);
    m_checkList = new wxCheckListBox(this, wxID_ANY);
    m_columnSizer->Add(m_checkList, 2, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, border);
    // Starts without pages; ShowViewPage adds one the first time a view needs it.
    m_pageBook = new wxSimplebook(this, wxID_ANY);
    m_columnSizer->Add(m_pageBook, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, border);
    m_pageBook->Hide();

    // Comes before the search row is added, so extra controls put in the column end up above that
    // row, and those put in the outer row stand beside the column. The search field and the arrow
    // buttons do not exist yet at this point.
    AddExtraControls(outerRow, m_columnSizer);
    SetSizer(mainSizer);
    m_headerWindow->Hide();
    m_checkList->Hide();

    auto* bottomRow = new wxBoxSizer(wxHORIZONTAL);
    m_columnSizer->Add(bottomRow, 0, wxEXPAND);
    m_searchCtrl = new wxFixedSearchCtrl(this, ID_SEARCH, wxString(), wxDefaultPosition, wxDefaultSize,
                                         wxTE_PROCESS_ENTER, wxDefaultValidator, wxT("searchCtrl"));
    bottomRow->Add(m_searchCtrl, 1, wxALIGN_CENTER_VERTICAL | wxLEFT | wxTOP | wxBOTTOM, border);
    m_previousButton = new wxBitmapButton(this, ID_PREVIOUS, NavigationBitmap(false));
    bottomRow->Add(m_previousButton, 0, wxALL, border);
    m_nextButton = new wxBitmapButton(this, ID_NEXT, NavigationBitmap(true));
    bottomRow->Add(m_nextButton, 0, wxRIGHT | wxTOP | wxBOTTOM, border);
    const struct
    {
        wxWindow* window;
        wxString help;
    } helps[] = {{m_searchCtrl, _("Searches for an object.")},
                 {m_previousButton, _("Shows the previous search result.")},
                 {m_nextButton, _("Shows the next search result.")}};
    for (const auto& help : helps) {
        help.window->SetHelpText(help.help);
        if (m_tooltips)
            help.window->SetToolTip(help.help);
    }

    // The toolkit's search field here is its own text entry.
    m_searchHandler = new wxRichTextInspectorPaletteSearchCtrlEventHandler(this);
    // A pushed handler sees events before the control does, which is how the arrow keys are
    // caught. The destructor takes it off again.
    m_searchCtrl->PushEventHandler(m_searchHandler);

    Bind(wxEVT_CHOICE, &wxRichTextInspectorPalettePanel::OnViewChoice, this, ID_VIEW_CHOICE);
    Bind(wxEVT_LISTBOX_DCLICK, &wxRichTextInspectorPalettePanel::OnListDoubleClick, this, ID_LIST);
    Bind(wxEVT_LISTBOX, &wxRichTextInspectorPalettePanel::OnListSelected, this, ID_LIST);
    Bind(wxEVT_CONTEXT_MENU, &wxRichTextInspectorPalettePanel::OnContextMenu, this);
    Bind(wxEVT_IDLE, &wxRichTextInspectorPalettePanel::OnIdle, this);
    // The timer has its own id and only wakes idle time; the refresh itself still runs in
    // IdleStep, under the same checks as any other.
    m_heldOffRefresh.SetOwner(this, wxWindow::NewControlId());
    Bind(wxEVT_TIMER, [](wxTimerEvent&) { wxWakeUpIdle(); }, m_heldOffRefresh.GetId());
    Bind(wxEVT_HTML_LINK_CLICKED, &wxRichTextInspectorPalettePanel::OnLinkClicked, this);
    Bind(wxEVT_TEXT, &wxRichTextInspectorPalettePanel::OnSearchText, this, ID_SEARCH);
    Bind(wxEVT_TEXT_ENTER, &wxRichTextInspectorPalettePanel::OnSearchEnter, this, ID_SEARCH);
    Bind(wxEVT_SEARCH, &wxRichTextInspectorPalettePanel::OnSearchEnter, this, ID_SEARCH);
    Bind(wxEVT_BUTTON, &wxRichTextInspectorPalettePanel::OnPrevious, this, ID_PREVIOUS);
    Bind(wxEVT_BUTTON, &wxRichTextInspectorPalettePanel::OnNext, this, ID_NEXT);
    Bind(wxEVT_UPDATE_UI, &wxRichTextInspectorPalettePanel::OnUpdatePrevious, this, ID_PREVIOUS);
    Bind(wxEVT_UPDATE_UI, &wxRichTextInspectorPalettePanel::OnUpdateNext, this, ID_NEXT);
    Bind(wxEVT_BUTTON, &wxRichTextInspectorPalettePanel::OnRefresh, this, ID_REFRESH);
    Bind(wxEVT_BUTTON, &wxRichTextInspectorPalettePanel::OnOptions, this, ID_OPTIONS);
    Bind(wxEVT_MENU, &wxRichTextInspectorPalettePanel::OnScope, this, ID_SCOPE_ALL_DOCUMENTS);
    Bind(wxEVT_MENU, &wxRichTextInspectorPalettePanel::OnScope, this, ID_SCOPE_ALL_PROJECTS);
    Bind(wxEVT_MENU, &wxRichTextInspectorPalettePanel::OnScope, this, ID_SCOPE_CURRENT_DOCUMENT);
    // The check list was created without a fixed id, so this binding takes such events from any
    // child and OnCheckToggled compares the sender.
    Bind(wxEVT_CHECKLISTBOX, &wxRichTextInspectorPalettePanel::OnCheckToggled, this);
    return true;
}

void wxRichTextInspectorPalettePanel::AddExtraControls(wxSizer*, wxSizer*) {}

// Called when the user picks a view while a control is attached; SelectView does not call it.
void wxRichTextInspectorPalettePanel::OnViewChanged(const wxString&) {}

void wxRichTextInspectorPalettePanel::SetKeepSelection(bool on)
{
    g_keepSelection = on;
}

bool wxRichTextInspectorPalettePanel::GetKeepSelection()
{
    return g_keepSelection;
}

// Looked up by name on each call. Null without a view, and callers have to expect null in other
// cases too.
wxRichTextInspectorHandler* wxRichTextInspectorPalettePanel::CurrentHandler() const
{
    return m_currentView.empty() ? nullptr : FindInspectorHandler(m_currentView);
}

// The panel does not delete the config object. Null turns the storing of the scope off. Keys
// absent from the config leave the present flags as they are, and the list is not refreshed here.
void wxRichTextInspectorPalettePanel::SetConfig(wxConfigBase* config)
{
    m_config = config;
    if (!m_config)
        return;
    m_config->Read(wxT("Inspector/AllDocuments"), &m_allDocuments);
    m_config->Read(wxT("Inspector/AllProjects"), &m_allProjects);
}

int wxRichTextInspectorPalettePanel::GetHelpTopic() const
{
    wxRichTextInspectorHandler* handler = CurrentHandler();
    return handler ? handler->GetHelpTopic(m_currentView) : -1;
}

// Refills the list from the current view's handler. A full refresh forgets the selection; a
// partial one tries to bring the same item back. Without a control everything is emptied instead.
void wxRichTextInspectorPalettePanel::RefreshItems(bool full)
{
    // The request is dropped, not queued, but a change recorded by MarkDirty stays recorded until
    // a later idle step.
    if (m_refreshSuspension > 0)
        return;
    if (full) {
        m_refreshState = 1;
        m_pendingUnits.clear();
    }
    if (!m_control) {
        m_items.Clear();
        if (!g_keepSelection)
            m_listBox->SetSelection(wxNOT_FOUND);
        m_listBox->RedrawAll();
        m_refreshState = 0;
        m_pendingUnits.clear();
        m_countLabel->SetLabel(wxString());
        // Remembered so that the children are laid out again only when something really
        // disappears.
        const bool wasShown = m_headerWindow->IsShown() || m_checkList->IsShown();
        m_headerWindow->Hide();
        m_checkList->Hide();
        if (wasShown)
            Layout();
        m_allDocumentsListing = false;
        m_description.clear();
        return;
    }
    if (m_currentView.empty())
        return;

    // The row is worth keeping only within the same view; in another view the number would mean a
    // different item.
    int rememberedRow = (m_currentView != m_previousView || full) ? wxNOT_FOUND : m_listBox->GetSelection();
    wxString rememberedKey;
    if (!full) {
        if (wxRichTextInspectorPaletteItem* selected = GetSelectedItem())
            rememberedKey = selected->m_key;
    }
    // Only after the key has been read, because GetSelectedItem depends on the row cleared here.
    if (!g_keepSelection)
        m_listBox->SetSelection(wxNOT_FOUND);

    wxRichTextInspectorHandler* handler = CurrentHandler();
    if (handler) {
        // Paints what is outstanding first, since the fill below may take a while.
        Update();
        handler->Prepare(this, m_currentView);
        if (m_allDocuments && CanSearchAllDocuments()) {
            // After typing only the edited document has changed: reading the whole book again at
            // every pause would stall the editor of a long book.
            const bool onlyTyped = !full && m_refreshState == 2 && m_allDocumentsListing &&
                                   m_currentView == m_previousView && m_items.GetViewName() == m_currentView;
            // The short way needs a list that already holds all documents for this same view, as
            // it replaces only one document's share of it. That is why m_items is not cleared in
            // this branch. If the handler returns false, everything is filled again.
            if (!onlyTyped || !handler->RefillDocument(this, m_currentView, m_items, m_documentId))
                handler->FillAllDocuments(this, m_currentView, m_items, m_documentId);
            m_allDocumentsListing = true;
        } else {
            m_items.Clear();
            handler->FillItems(this, m_currentView, m_items, &m_control->GetBuffer(), m_documentId,
                               GetCurrentTextUnit());
            m_allDocumentsListing = false;
        }
        m_description = handler->GetDescription(m_documentId);
        // Read by the next refresh to tell whether the items still belong to the view being
        // refilled.
        m_items.SetViewName(m_currentView);
        m_listBox->SetItems(&m_items);
        m_listBox->RedrawAll();
        UpdateCount(false);

        const bool headerWasShown = m_headerWindow->IsShown();
        const bool checkListWasShown = m_checkList->IsShown();
        if (handler->HasHeader(m_currentView)) {
            handler->FillHeader(m_currentView, m_headerWindow);
            m_headerWindow->Show();
        } else {
            m_headerWindow->Hide();
        }
        const bool pageWasShown = m_pageBook->IsShown();
        // The header is filled at every refresh, but the check list and the page only when the
        // view changes; RefreshCheckList covers changes within a view.
        if (m_currentView != m_previousView) {
            if (handler->HasCheckList(m_currentView)) {
                handler->FillCheckList(m_currentView, m_checkList);
                m_checkList->Show();
            } else {
                m_checkList->Hide();
            }
            ShowViewPage(handler);
        }
        if (headerWasShown != m_headerWindow->IsShown() || checkListWasShown != m_checkList->IsShown() ||
            pageWasShown != m_pageBook->IsShown())
            Layout();

        if (!g_keepSelection && !rememberedKey.empty()) {
            // The key finds the item even if it has moved. If it is gone, the same row is used,
            // limited to the last one: old row 7 in a list now 5 long gives min(7, 4) = 4.
            int row = m_items.FindByKey(rememberedKey);
            if (row == wxNOT_FOUND && rememberedRow != wxNOT_FOUND && !m_items.IsEmpty())
                row = std::min(rememberedRow, static_cast<int>(m_items.GetCount()) - 1);
            if (row != wxNOT_FOUND)
                m_listBox->SetSelection(row);
        }
        m_refreshState = 0;
        m_pendingUnits.clear();
        // After the selection is restored, so that a page showing the selected item finds the
        // right one.
        if (handler->HasPage(m_currentView))
            handler->UpdatePage(m_currentView, this);
        if (m_listBox->GetSelection() == wxNOT_FOUND && !m_items.IsEmpty() &&
            handler->AutoSelectFirst(m_currentView))
            SelectItem(0, false);
        // Search results are row numbers and mean nothing after a refill. If the field holds text,
        // the first hit becomes the selection in place of the restored row.
        ApplySearch();
    }
    // Set last, because the tests above compare the view with that of the previous refresh.
    m_previousView = m_currentView;
}

// Records a change for IdleStep; -1 stands for everything. Units 3, 3 and 5 leave state 2 with 3
// and 5 pending; a following -1 gives state 1 and an empty list, and a later unit 6 then adds
// nothing.
void wxRichTextInspectorPalettePanel::MarkDirty(int unit)
{
    if (m_changeSuspension > 0)
        return;
    if (unit == -1) {
        m_refreshState = 1;
        m_pendingUnits.clear();
    } else if (m_refreshState != 1) {
        m_refreshState = 2;
        if (std::find(m_pendingUnits.begin(), m_pendingUnits.end(), unit) == m_pendingUnits.end())
            m_pendingUnits.push_back(unit);
    }
    // Each change restarts the waiting time, so the refill does not come while the user keeps
    // typing.
    m_lastChange = NowSeconds();
}

// For items altered in place: draws and counts them again without asking the handler for new ones.
void wxRichTextInspectorPalettePanel::RedrawItems()
{
    m_listBox->RedrawAll();
    UpdateCount(false);
    UpdatePage();
}

void wxRichTextInspectorPalettePanel::UpdatePage()
{
    wxRichTextInspectorHandler* handler = CurrentHandler();
    if (handler && handler->HasPage(m_currentView))
        handler->UpdatePage(m_currentView, this);
}

void wxRichTextInspectorPalettePanel::ClearItems()
{
    m_items.Clear();
    m_listBox->RedrawAll();
    m_countLabel->SetLabel(wxString());
    // Refresh and Update together paint the empty panel at once, not at the next paint event.
    Refresh();
    Update();
}

// Forgets the control along with all outstanding work, so that no idle step refills the list on
// its behalf. Works during a suspension too, when RefreshItems would return at once.
void wxRichTextInspectorPalettePanel::DetachControl()
{
    m_items.Clear();
    m_listBox->RedrawAll();
    m_control = nullptr;
    m_refreshState = 0;
    m_pendingUnits.clear();
    m_refreshNow = false;
    m_allDocumentsListing = false;
    m_description.clear();
    m_countLabel->SetLabel(wxString());
}

void wxRichTextInspectorPalettePanel::UpdateCount(bool relayout)
{
    m_countLabel->SetLabel(wxString::Format(wxT("%d"), static_cast<int>(m_items.GetCount())));
    if (relayout)
        Layout();
}

// An unknown name returns false and changes nothing.
bool wxRichTextInspectorPalettePanel::SelectView(const wxString& view)
{
    const int index = m_viewNames.Index(view);
    if (index == wxNOT_FOUND)
        return false;
    m_currentView = view;
    // Setting a choice from code sends no event, so OnViewChoice does not run and the refresh is
    // started here.
    m_viewChoice->SetSelection(index);
    RefreshItems(true);
    return true;
}

// Makes a view's page once and keeps it for later visits. The position of a view in m_pageViews is
// also its page number in the book.
void wxRichTextInspectorPalettePanel::ShowViewPage(wxRichTextInspectorHandler* handler)
{
    if (!handler || !handler->HasPage(m_currentView)) {
        m_pageBook->Hide();
        return;
    }
    int page = m_pageViews.Index(m_currentView);
    if (page == wxNOT_FOUND) {
        const size_t before = m_pageBook->GetPageCount();
        // Exactly one new page is required; none or two would shift the page numbers against
        // m_pageViews for all later views.
        if (!handler->CreatePage(m_currentView, m_pageBook) || m_pageBook->GetPageCount() != before + 1) {
            m_pageBook->Hide();
            return;
        }
        m_pageViews.Add(m_currentView);
        page = static_cast<int>(m_pageViews.GetCount()) - 1;
        m_pageBook->SetMinSize(handler->GetPageSize(m_currentView, m_pageBook));
    }
    m_pageBook->ChangeSelection(static_cast<size_t>(page));
    m_pageBook->Show();
}

// Null when the view has no page or the book is hidden.
wxWindow* wxRichTextInspectorPalettePanel::GetViewPage() const
{
    const int page = m_pageViews.Index(m_currentView);
    return page == wxNOT_FOUND || !m_pageBook->IsShown() ? nullptr : m_pageBook->GetPage(static_cast<size_t>(page));
}

void wxRichTextInspectorPalettePanel::RefreshCheckList()
{
    wxRichTextInspectorHandler* handler = CurrentHandler();
    if (handler && handler->HasCheckList(m_currentView))
        handler->FillCheckList(m_currentView, m_checkList);
}

wxString wxRichTextInspectorPalettePanel::GetViewTitle(const wxString& view) const
{
    const int index = m_viewNames.Index(view);
    // An unknown view gets its own name as title.
    return index == wxNOT_FOUND ? view : m_viewTitles[static_cast<size_t>(index)];
}

// Handlers append to both arrays in step, so one index serves the names, the titles and the
// choice. If the current view is no longer offered, the first one takes its place, but nothing is
// refreshed: that is left to the caller.
void wxRichTextInspectorPalettePanel::FillViewChoice()
{
    m_viewNames.clear();
    m_viewTitles.clear();
    for (const auto& handler : wxRichTextInspectorHandler::GetHandlers())
        handler->GetViews(m_viewNames, m_viewTitles);
    m_viewChoice->Set(m_viewTitles);
    int index = m_viewNames.Index(m_currentView);
    if (index == wxNOT_FOUND && !m_viewNames.empty())
        index = 0;
    if (index != wxNOT_FOUND) {
        m_viewChoice->SetSelection(index);
        m_currentView = m_viewNames[static_cast<size_t>(index)];
    }
}

// The pointer comes from m_items, so do not hold on to it across a refresh, which may clear them.
wxRichTextInspectorPaletteItem* wxRichTextInspectorPalettePanel::GetSelectedItem() const
{
    const int row = m_listBox->GetSelection();
    if (row < 0 || row >= static_cast<int>(m_items.GetCount()))
        return nullptr;
    return m_items[static_cast<size_t>(row)];
}

// Focus in the view choice, the refresh button, the header, the check list or a page does not
// count.
bool wxRichTextInspectorPalettePanel::HasFocusWithin() const
{
    const wxWindow* focus = FindFocus();
    return focus && (focus == this || focus == m_listBox || focus == m_searchCtrl || focus == m_previousButton || focus == m_nextButton ||
                     focus == m_optionsButton);
}

// Collects the rows whose first, second or third line contains the text, ignoring case, in list
// order. The first hit is only selected: GoToItem is not called, so typing does not lead the
// handler from item to item. Empty text leaves the selection alone.
void wxRichTextInspectorPalettePanel::ApplySearch()
{
    m_currentResult = -1;
    m_searchResults.clear();
    const wxString text = m_searchCtrl->GetValue().Lower();
    if (text.empty())
        return;
    for (size_t i = 0; i < m_items.GetCount(); ++i) {
        const wxRichTextInspectorPaletteItem* item = m_items[i];
        if (item->m_text.Lower().Contains(text) || item->m_secondLine.Lower().Contains(text) ||
            item->m_thirdLine.Lower().Contains(text))
            m_searchResults.push_back(static_cast<int>(i));
    }
    if (!m_searchResults.empty()) {
        m_currentResult = 0;
        m_listBox->SetSelection(m_searchResults[0]);
    }
}

void wxRichTextInspectorPalettePanel::PreviousResult()
{
    // There is no wrapping round: at the first result, or with none (-1), nothing happens.
    if (m_currentResult > 0) {
        --m_currentResult;
        SelectItem(m_searchResults[static_cast<size_t>(m_currentResult)], false);
    }
}

void wxRichTextInspectorPalettePanel::NextResult()
{
    // With 3 results and the current one at 2, 2 + 1 < 3 fails and the last result stays.
    if (m_currentResult >= 0 && m_currentResult + 1 < static_cast<int>(m_searchResults.size())) {
        ++m_currentResult;
        SelectItem(m_searchResults[static_cast<size_t>(m_currentResult)], false);
    }
}

void wxRichTextInspectorPalettePanel::SelectItem(int index, bool scrollFirst)
{
    if (index < 0 || index >= static_cast<int>(m_items.GetCount()))
        return;
    // Selecting the row that is already current does nothing in the list, not even scrolling.
    // Dropping the selection first makes the next call bring the row into view.
    if (scrollFirst && !m_listBox->IsVisible(static_cast<size_t>(index)))
        m_listBox->SetSelection(wxNOT_FOUND);
    m_listBox->SetSelection(index);
    wxRichTextInspectorHandler* handler = CurrentHandler();
    if (!handler)
        return;
    // A selection made from code sends no event, so the handler is told here just as
    // OnListSelected does it.
    handler->GoToItem(m_currentView, m_items, *m_items[static_cast<size_t>(index)], this, m_control);
    if (handler->HasPage(m_currentView))
        handler->UpdatePage(m_currentView, this);
}

// In chooser mode inside a modal dialog this accepts the dialog, and the caller can then read the
// selected item. Outside such a dialog chooser mode goes on to the handler, without looking at
// m_activationEnabled.
void wxRichTextInspectorPalettePanel::ActivateItem()
{
    if (m_chooserMode) {
        auto* dialog = wxDynamicCast(wxGetTopLevelParent(this), wxDialog);
        if (dialog && dialog->IsModal()) {
            dialog->EndModal(wxID_OK);
            return;
        }
    } else if (!m_activationEnabled) {
        return;
    }
    wxRichTextInspectorHandler* handler = CurrentHandler();
    wxRichTextInspectorPaletteItem* item = GetSelectedItem();
    if (handler && item)
        handler->ActivateItem(m_currentView, m_items, *item, this, m_control);
}

void wxRichTextInspectorPalettePanel::StoreScope()
{
    if (!m_config)
        return;
    m_config->Write(wxT("Inspector/AllDocuments"), m_allDocuments);
    m_config->Write(wxT("Inspector/AllProjects"), m_allProjects);
}

// Turns a scope menu command into the two flags, stores them and refills the list. An unknown id
// returns without a refresh.
void wxRichTextInspectorPalettePanel::ApplyScopeCommand(int id, bool checked)
{
    switch (id) {
    case ID_SCOPE_ALL_DOCUMENTS:
        if (m_threeWayScope) {
            m_allDocuments = checked;
            m_allProjects = false;
            StoreScope();
        } else {
            // Here the old value is inverted and the menu's checked state ignored.
            m_allDocuments = !m_allDocuments;
            if (m_config)
                m_config->Write(wxT("Inspector/AllDocuments"), m_allDocuments);
        }
        break;
    case ID_SCOPE_ALL_PROJECTS:
        // All projects includes all documents, so this flag is set even when the command is
        // unchecked; the scope then falls back to all documents.
        m_allDocuments = true;
        m_allProjects = checked;
        StoreScope();
        break;
    case ID_SCOPE_CURRENT_DOCUMENT:
        m_allDocuments = !checked;
        m_allProjects = false;
        StoreScope();
        break;
    default:
        return;
    }
    RefreshItems(true);
}

// One round of background work: the delayed refresh first, then the handler's periodic update. Off
// screen neither runs, and a recorded change waits until the panel is visible again.
void wxRichTextInspectorPalettePanel::IdleStep()
{
    const long now = NowSeconds();
    const bool onScreen = IsShownOnScreen();
    // A change at second 100 is held while now <= 102. At 101 the timer is set to (100 + 3 - 101)
    // * 1000 = 2000 ms, and at 103 the refresh goes ahead. m_refreshNow skips the wait.
    if (m_refreshState != 0 && onScreen && !m_refreshNow && now <= m_lastChange + 2) {
        // A running timer is left alone. If more changes came meanwhile, it fires early and the
        // next pass sets it for the rest.
        if (!m_heldOffRefresh.IsRunning())
            m_heldOffRefresh.StartOnce(static_cast<int>(m_lastChange + 3 - now) * 1000);
    } else if (m_refreshState != 0 && onScreen) {
        m_refreshNow = false;
        m_lastChange = now;
        RefreshItems(false);
        // Cleared here as well, because RefreshItems returns without doing so when there is no
        // view or handler, and each idle event would then try again.
        m_refreshState = 0;
        m_pendingUnits.clear();
    }
    // Runs at most about every three seconds: after an update at 100, the next is due at 103.
    if (onScreen && now > m_lastPeriodicUpdate + 2) {
        if (wxRichTextInspectorHandler* handler = CurrentHandler()) {
            handler->PeriodicUpdate(m_currentView, m_items, this, m_control);
            m_lastPeriodicUpdate = now;
        }
    } else if (onScreen && CurrentHandler()) {
        // Due then whether or not anything else wakes idle time (whole seconds: in the due second
        // or after it).
        m_periodicPass.Ask((m_lastPeriodicUpdate + 3 - now) * 1000);
    }
}

// --- events ---

void wxRichTextInspectorPalettePanel::OnViewChoice(wxCommandEvent& event)
{
    const int index = event.GetSelection();
    if (index < 0 || index >= static_cast<int>(m_viewNames.size()))
        return;
    // The choice is kept even without a control, so that a later refresh shows this view.
    m_currentView = m_viewNames[static_cast<size_t>(index)];
    if (m_control) {
        OnViewChanged(m_currentView);
        RefreshItems(true);
    }
}

void wxRichTextInspectorPalettePanel::OnListDoubleClick(wxCommandEvent&)
{
    ActivateItem();
}

void wxRichTextInspectorPalettePanel::OnListSelected(wxCommandEvent& event)
{
    // While a context menu is being handled, a change of row must not make the handler go to the
    // item.
    if (m_contextMenuRunning)
        return;
    const int index = event.GetSelection();
    wxRichTextInspectorHandler* handler = CurrentHandler();
    if (!handler || index < 0 || index >= static_cast<int>(m_items.GetCount()))
        return;
    // The list has already moved its selection, so only the handler's part of SelectItem is
    // repeated here.
    handler->GoToItem(m_currentView, m_items, *m_items[static_cast<size_t>(index)], this, m_control);
    if (handler->HasPage(m_currentView))
        handler->UpdatePage(m_currentView, this);
}

void wxRichTextInspectorPalettePanel::OnContextMenu(wxContextMenuEvent& event)
{
    if (m_currentView.empty())
        return;
    m_contextMenuRunning = true;
    int row = wxNOT_FOUND;
    // The default position means the menu was asked for from the keyboard, so the selected row is
    // used. Otherwise the row under the pointer counts, and a click outside the list gives
    // wxNOT_FOUND.
    if (event.GetPosition() == wxDefaultPosition) {
        row = m_listBox->GetSelection();
    } else {
        const wxPoint inList = m_listBox->ScreenToClient(event.GetPosition());
        if (wxRect(m_listBox->GetClientSize()).Contains(inList))
            row = m_listBox->VirtualHitTest(inList.y);
    }
    wxRichTextInspectorHandler* handler = CurrentHandler();
    const bool shown = handler && handler->ShowItemMenu(this, m_currentView, row, event.GetPosition());
    m_contextMenuRunning = false;
    // Passing the event on lets parent windows offer their own menu when none was shown here, or
    // when m_consumeContextMenu is off.
    if (!shown || !m_consumeContextMenu)
        event.Skip();
}

void wxRichTextInspectorPalettePanel::OnIdle(wxIdleEvent& event)
{
    if (!g_inIdle && m_refreshSuspension <= 0) {
        g_inIdle = true;
        IdleStep();
        g_inIdle = false;
    }
    // Passed on each time, so that other idle handling still runs.
    event.Skip();
}

void wxRichTextInspectorPalettePanel::OnLinkClicked(wxHtmlLinkEvent& event)
{
    wxRichTextInspectorHandler* handler = CurrentHandler();
    if (m_control && handler &&
        handler->OnLinkClicked(this, m_items, m_control, m_currentView, event.GetLinkInfo().GetHref()))
        return;
    // A link the handler does not take is left to the default handling.
    event.Skip();
}

void wxRichTextInspectorPalettePanel::OnSearchText(wxCommandEvent&)
{
    ApplySearch();
}

void wxRichTextInspectorPalettePanel::OnSearchEnter(wxCommandEvent&)
{
    // Acts on the selected row, which after typing is the first hit.
    ActivateItem();
}

void wxRichTextInspectorPalettePanel::OnPrevious(wxCommandEvent&)
{
    PreviousResult();
}

void wxRichTextInspectorPalettePanel::OnNext(wxCommandEvent&)
{
    NextResult();
}

void wxRichTextInspectorPalettePanel::OnUpdatePrevious(wxUpdateUIEvent& event)
{
    // The same condition as in PreviousResult, so the button is enabled only when it would do
    // something.
    event.Enable(!m_searchResults.empty() && m_currentResult > 0);
}

void wxRichTextInspectorPalettePanel::OnUpdateNext(wxUpdateUIEvent& event)
{
    // With 3 results the button is enabled at positions 0 and 1, not at 2.
    event.Enable(!m_searchResults.empty() && m_currentResult >= 0 &&
                 m_currentResult < static_cast<int>(m_searchResults.size()) - 1);
}

void wxRichTextInspectorPalettePanel::OnRefresh(wxCommandEvent&)
{
    RefreshItems(true);
}

void wxRichTextInspectorPalettePanel::OnOptions(wxCommandEvent&)
{
    if (wxRichTextInspectorHandler* handler = CurrentHandler())
        handler->ShowOptionsMenu(this, m_currentView);
}

void wxRichTextInspectorPalettePanel::OnScope(wxCommandEvent& event)
{
    ApplyScopeCommand(event.GetId(), event.IsChecked());
}

void wxRichTextInspectorPalettePanel::OnCheckToggled(wxCommandEvent& event)
{
    if (event.GetEventObject() != m_checkList) {
        event.Skip();
        return;
    }
    wxRichTextInspectorHandler* handler = CurrentHandler();
    if (!handler)
        return;
    const int row = event.GetInt();
    // The box has already changed when the event arrives, so IsChecked gives the new state.
    handler->OnCheckToggled(m_currentView, m_checkList, row, m_checkList->IsChecked(static_cast<unsigned>(row)));
    // Recorded like MarkDirty(-1) and left to IdleStep, so several quick ticks lead to one refill.
    if (m_changeSuspension <= 0) {
        m_refreshState = 1;
        m_pendingUnits.clear();
        m_lastChange = NowSeconds();
    }
}
