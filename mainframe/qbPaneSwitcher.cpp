// The frame's pane switcher (Ctrl+Tab): the frames, tool panes, palette pages and document tabs in
// one pop-up, and the history of the pane last in use, so that a quick Ctrl+Tab goes back to it.
#include "mainframe/qbMainFrame.h"

#include "framework/tsDocument.h"
#include "framework/tsMultiDocumentContainerWindow.h"
#include "framework/tsView.h"
#include "mainframe/qbLogWindow.h"
#include "mainframe/qbMenuCommandHelper.h"
#include "mainframe/qbOutputWindow.h"
#include "mainframe/qbTopLevelToolBook.h"
#include "richtextutils/tsRichTextDocumentView.h"
#include "ui/wxSwitcherDialog.h"

#include <wx/artprov.h>
#include <wx/aui/auibook.h>
#include <wx/bookctrl.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/time.h>

#include <deque>

// Cuts a long text so that the dots still fit within the limit: with 25, a text of 40 characters
// keeps its first 22 and gets three dots. A text of exactly 25 comes back unchanged.
wxString TruncateWithEllipsis(const wxString& text, size_t limit)
{
    if (text.length() <= limit)
        return text;
    return text.Left(limit >= 3 ? limit - 3 : 0) + wxT("...");
}

namespace {

// One item per page of a notebook, or one for the window itself when it has no pages.
void AddPagesOf(wxSwitcherItems& items, wxWindow* window, const wxString& title)
{
    if (!window)
        return;
    if (auto* notebook = wxDynamicCast(window, wxAuiNotebook)) {
        for (size_t i = 0; i < notebook->GetPageCount(); ++i) {
            // The page text serves as both title and name. ActOnSwitcherItem relies on this when
            // it compares names with translated page titles.
            const wxString text = notebook->GetPageText(i);
            items.AddItem(text, text).SetWindow(notebook->GetPage(i));
        }
        if (notebook->GetPageCount() > 0)
            return;
    } else if (auto* book = wxDynamicCast(window, wxBookCtrlBase)) {
        for (size_t i = 0; i < book->GetPageCount(); ++i) {
            const wxString text = book->GetPageText(i);
            items.AddItem(text, text).SetWindow(book->GetPage(i));
        }
        if (book->GetPageCount() > 0)
            return;
    }
    items.AddItem(title, title).SetWindow(window);
}

// Brings every notebook page on the way from the window up to its frame forward.
void RevealInNotebooks(wxWindow* window)
{
    // Climbs from the inside outwards, so nested notebooks are all handled, and stops at the first
    // top-level window. A page already selected is left alone, which avoids needless page change
    // events.
    for (wxWindow* w = window; w && !w->IsTopLevel(); w = w->GetParent()) {
        wxWindow* parent = w->GetParent();
        if (auto* notebook = wxDynamicCast(parent, wxAuiNotebook)) {
            const int index = notebook->GetPageIndex(w);
            if (index != wxNOT_FOUND && notebook->GetSelection() != index)
                notebook->SetSelection(index);
        } else if (auto* book = wxDynamicCast(parent, wxBookCtrlBase)) {
            const int index = book->FindPage(w);
            if (index != wxNOT_FOUND && book->GetSelection() != index)
                book->SetSelection(index);
        }
    }
}

// The key the user gave the switcher, Ctrl+Tab when none is recorded (the menu cannot carry it).
void SwitcherKey(int& flags, int& keyCode)
{
    // The defaults stay in place if there is no shortcut list or no usable record. The loop does
    // not stop at a match, so the last matching record decides.
    flags = wxACCEL_CTRL;
    keyCode = WXK_TAB;
    const wxShortcuts* shortcuts = qbMenuCommandHelper::GetManagerShortcuts();
    for (size_t i = 0; shortcuts && i < shortcuts->GetCount(); ++i) {
        const wxShortcut& record = shortcuts->Item(i);
        if (record.m_commandId == qbID_SWITCH_WINDOW && qbMenuCommandHelper::HasKey(record.m_primary)) {
            flags = record.m_primary.m_flags;
            keyCode = record.m_primary.m_keyCode;
        }
    }
}

} // namespace

// Fills the list afresh from the panes that exist now. ShowPaneSwitcher and TrackSwitcherFocus
// both use it, so a name recorded while tracking can be found again when the dialog opens.
void qbMainFrame::AddSwitcherPanes(wxSwitcherItems& items)
{
    items.AddGroup(_("Tools"), wxT("tools"));
    AddPagesOf(items, m_organizer, _("Organizer"));
    AddPagesOf(items, m_controlPanel, _("Control Panel"));
    if (m_outputWindow) {
        if (m_outputWindow->GetLogWindow())
            items.AddItem(_("Log"), wxT("log")).SetWindow(m_outputWindow->GetLogWindow());
        if (m_outputWindow->GetErrorListWindow())
            items.AddItem(_("Errors"), wxT("errors")).SetWindow(m_outputWindow->GetErrorListWindow());
    }
    if (m_bookshelf)
        items.AddItem(_("Help"), wxT("bookshelf")).SetWindow(m_bookshelf);

    if (m_editorPalette && IsPaneShown(wxT("EditorPalette"))) {
        items.AddGroup(_("Palette"), wxT("palette"));
        AddPagesOf(items, m_editorPalette, _("Palette"));
    }

    tsMultiDocumentContainerWindow* container = GetActiveContainerWindow();
    wxAuiNotebook* tabs = container ? container->GetNotebook() : nullptr;
    if (tabs && tabs->GetPageCount() > 0) {
        // Taken before the group is added, so it is the index of the group's own heading.
        const int groupIndex = items.GetItemCount();
        items.AddGroup(_("Tabs"), wxT("tabs"));
        for (size_t i = 0; i < tabs->GetPageCount(); ++i) {
            const wxString text = tabs->GetPageText(i);
            items.AddItem(text, text).SetWindow(tabs->GetPage(i));
        }
        // Compares the number of tabs with the rows left under the heading. With 15 rows, 14 tabs
        // still fit beneath it; from 15 on, the group starts a new column.
        if (items.GetItemCount() - groupIndex - 1 > items.GetRowCount() - 1)
            items.GetItem(groupIndex).SetBreakColumn(true);
    }
}

void qbMainFrame::ShowPaneSwitcher()
{
    wxSwitcherItems items;
    items.SetRowCount(15);
    const std::vector<qbMainFrame*>& frames = GetFrames();
    // With a single frame there is nothing to switch between, so the group is left out.
    if (frames.size() >= 2) {
        items.AddGroup(_("Windows"), wxT("windows"));
        const wxBitmap sign = wxArtProvider::GetBitmap(wxT("qbART_QUOBE"), wxART_OTHER, wxSize(16, 16));
        for (size_t i = 0; i < frames.size(); ++i) {
            qbMainFrame* frame = frames[i];
            wxString title;
            if (frame->IsMainWindow()) {
                title = _("Main Quobe Window");
            } else {
                tsDocument* document = frame->GetFrameDocument();
                title = TruncateWithEllipsis(document ? document->GetTitle() : frame->GetTitle(), 25);
            }
            items.AddItem(title, wxString::Format(wxT("frame%d"), int(i)), 0, sign).SetWindow(frame);
        }
    }
    // Only the main window lists panes and has a history to preselect from; another frame offers
    // just the list of windows.
    if (IsMainWindow()) {
        AddSwitcherPanes(items);
        // The window goes along with the name because two document tabs can bear the same title.
        // If the pane is gone, the list's own selection stands.
        const int previous =
            m_switcherPrevious.name.empty()
                ? -1
                : items.FindItemByName(m_switcherPrevious.name, m_switcherPrevious.window.get());
        if (previous != -1)
            items.SetSelection(previous);
    }

    int flags = 0;
    int keyCode = 0;
    SwitcherKey(flags, keyCode);
    // While this is above zero TrackSwitcherFocus returns at once, so the dialog's own focus
    // changes cannot push the remembered pane out of the history. It is lowered before the choice
    // is acted on.
    ++m_switcherTrackingSuppressed;
    int result = wxID_CANCEL;
    wxSwitcherItem chosen;
    bool haveChosen = false;
    {
        wxSwitcherDialog dialog(items, wxGetTopLevelParent(this), wxID_ANY, _("Pane Switcher"),
                                wxDefaultPosition, wxDefaultSize, wxSTAY_ON_TOP | wxBORDER_SIMPLE);
        // The dialog is told only of a navigation key other than Tab.
        if (keyCode != WXK_TAB)
            dialog.SetExtraNavigationKey(keyCode);
        // Only one modifier is passed on, Ctrl before Alt before Shift: for Ctrl+Alt it is Ctrl.
        if (flags & (wxACCEL_CTRL | wxACCEL_CMD))
            dialog.SetModifierKey(WXK_CONTROL);
        else if (flags & wxACCEL_ALT)
            dialog.SetModifierKey(WXK_ALT);
        else if (flags & wxACCEL_SHIFT)
            dialog.SetModifierKey(WXK_SHIFT);
        result = dialog.ShowModal();
        const int selection = dialog.GetSelection();
        const wxSwitcherItems& shown = dialog.GetListCtrl()->GetItems();
        if (result == wxID_OK && selection >= 0 && selection < shown.GetItemCount()) {
            // Copied, because the list it comes from belongs to the dialog, which is destroyed at
            // the end of this block.
            chosen = shown.GetItem(selection);
            haveChosen = true;
        }
        // Views activated while the dialog goes must not take the focus from the chosen pane.
        ++tsRichTextDocumentView::DocumentMoveCount();
    }
    // Lowered only after the closing brace has destroyed the dialog, so the count covers the
    // activations its destruction causes.
    --tsRichTextDocumentView::DocumentMoveCount();
    --m_switcherTrackingSuppressed;
    if (haveChosen)
        ActOnSwitcherItem(chosen);
}

// First makes the pane that holds the item visible, then brings the right page forward, then sets
// the focus. The help, error and log panes finish in their own branch; organizer and control panel
// pages go on to the steps below.
void qbMainFrame::ActOnSwitcherItem(const wxSwitcherItem& item)
{
    const wxString& name = item.GetName();
    wxWindow* window = item.GetWindow();
    if (name == _("Projects") || name == _("Favourites") || name == _("Explorer")) {
        if (m_organizer && !IsOrganizerShown())
            ToggleOrganizer();
    } else if (name == _("Files") || name == _("Build")) {
        if (m_controlPanel && !IsControlPanelShown())
            ToggleControlPanel();
    } else if (name == wxT("bookshelf") && m_bookshelf) {
        if (!IsBookshelfShown()) {
            m_dockingManager.GetPane(wxT("Bookshelf")).Show();
            UpdateLayout();
            m_bookshelf->Refresh();
        }
        m_bookshelf->SetFocus();
        return;
    } else if (name == wxT("errors") && m_outputWindow && m_outputWindow->GetErrorListWindow()) {
        if (!IsErrorPageShown())
            ShowOutputPage(qbOUTPUT_PAGE_ERRORS);
        m_outputWindow->GetErrorListWindow()->SetFocus();
        return;
    } else if (name == wxT("log") && m_outputWindow && m_outputWindow->GetLogWindow()) {
        if (!IsLogPageShown())
            ShowOutputPage(qbOUTPUT_PAGE_LOG);
        m_outputWindow->GetLogWindow()->SetFocus();
        return;
    }
    if (!window)
        return;
    // Another frame is only raised; which of its windows has the focus is left to that frame.
    if (auto* frame = wxDynamicCast(window, qbMainFrame)) {
        frame->Raise();
        return;
    }
    if (m_toolBook) {
        for (int i = 0; i < m_toolBook->GetPageCount(); ++i) {
            wxWindow* page = m_toolBook->GetPage(i);
            // Climbs from the chosen window to see whether it lies inside this page of the tool
            // book, so a nested page selects the page around it.
            for (wxWindow* w = window; w; w = w->GetParent()) {
                if (w == page) {
                    if (m_toolBook->GetSelection() != i)
                        m_toolBook->SetSelection(i);
                    break;
                }
            }
        }
    }
    RevealInNotebooks(window);
    // A document tab holds its editor inside: the editor is where the writer wants to be.
    wxWindow* target = window;
    // Searches level by level, so the shown rich text control nearest to the window is taken. If
    // there is none, the window itself gets the focus.
    std::deque<wxWindow*> pending;
    pending.push_back(window);
    while (!pending.empty() && target == window) {
        wxWindow* w = pending.front();
        pending.pop_front();
        if (w != window && wxDynamicCast(w, wxRichTextCtrl) && w->IsShown())
            target = w;
        for (wxWindow* child : w->GetChildren())
            pending.push_back(child);
    }
    target->SetFocus();
}

// Keeps the current and the previous pane up to date. The cheap tests come first, since every call
// that passes them builds the whole list of panes.
void qbMainFrame::TrackSwitcherFocus()
{
    if (m_switcherTrackingSuppressed > 0 || !IsMainWindow())
        return;
    const wxLongLong now = wxGetLocalTimeMillis();
    // At most one look every 250 milliseconds, however often this is called.
    if (now - m_lastSwitcherTracking < 250)
        return;
    m_lastSwitcherTracking = now;
    wxWindow* focus = wxWindow::FindFocus();
    if (!focus || focus == m_lastFocusedWindow.get() || focus == m_switcherCurrent.window.get())
        return;
    if (wxGetTopLevelParent(focus) != this)
        return;
    // Stored even if the window turns out to belong to no pane, so that it is not looked up again
    // while the focus stays there.
    m_lastFocusedWindow = focus;
    wxSwitcherItems items;
    AddSwitcherPanes(items);
    const int found = items.FindItemByWindow(focus);
    if (found == -1)
        return;
    const wxSwitcherItem& item = items.GetItem(found);
    // Focus moving about within one pane is not a switch. Without this test the previous pane
    // would become the same as the current one.
    if (item.GetWindow() == m_switcherCurrent.window.get())
        return;
    // The old current pane moves back before it is overwritten: going from the log to a document
    // leaves the log as previous, and that is what the dialog preselects.
    m_switcherPrevious = m_switcherCurrent;
    m_switcherCurrent.name = item.GetName();
    m_switcherCurrent.window = item.GetWindow();
}

void qbMainFrame::OnSwitchWindow(wxCommandEvent&)
{
    ShowPaneSwitcher();
}

void qbMainFrame::OnSwitcherCharHook(wxKeyEvent& event)
{
    int flags = 0;
    int keyCode = 0;
    SwitcherKey(flags, keyCode);
    // Shift steps backwards through the list once it is open, so it does not stop the key here.
    const int pressed = event.GetModifiers() & ~wxMOD_SHIFT;
    // Translates the recorded accelerator flags into key event modifiers. A shortcut with neither
    // Ctrl nor Alt gives 0 and never opens the switcher from here.
    const int wanted = ((flags & wxACCEL_CTRL) ? wxMOD_CONTROL : 0) | ((flags & wxACCEL_ALT) ? wxMOD_ALT : 0);
    if (event.GetKeyCode() == keyCode && pressed == wanted && wanted != 0) {
        ShowPaneSwitcher();
        return;
    }
    // A key that is not the switcher's is offered to the main menu, and goes on to the focused
    // control only if the menu does not take it.
    if (SendMainMenuKey(event))
        return;
    event.Skip();
}
