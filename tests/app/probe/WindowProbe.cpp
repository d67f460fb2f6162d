// Loaded into a program under test through LD_PRELOAD. When the file named by QUOBE_PROBE_OUT with
// ".request" appended appears, the program's windows are written, one line each, into the file
// QUOBE_PROBE_OUT, and the request is removed. It reads the toolkit's own window tree from inside
// the program, so tests see what the program built rather than what it says about itself. Message
// boxes are the toolkit's native dialogs, outside its window list: their texts are read from the
// native toolkit, found at run time so that no development files of it are needed, and a file
// with ".answer" appended presses their default button (or the button it names: "yes" or "no"). Three more
// requests act as a user would:
// ".select" holds the text of a tree item to select, ".type" lines of text to type into the first
// shown rich-text editor (a line "ctrl+x" presses x with Ctrl), and ".close" closes the main window.
// ".command" holds a menu command id, sent to the frame that holds the focus as its menu would.
// Every text a status bar is given is appended, one line each, to the file with ".status" appended,
// so that messages shown only for the length of a save can be checked afterwards; the texts of the
// other fields go to ".status" and the field's number (".status1").
// With QUOBE_PROBE_QUIET set the probe looks for requests without making the program go idle.
// A program that crashes writes the signal and its stack to its standard error before it ends, so
// that a test sees a crash on closing that no window would show.
#include <wx/combobox.h>
#include <wx/accel.h>
#include <wx/anybutton.h>
#include <wx/app.h>
#include <wx/aui/auibook.h>
#include <wx/aui/framemanager.h>
#include <wx/bookctrl.h>
#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/choice.h>
#include <wx/combo.h>
#include <wx/dialog.h>
#include <wx/eventfilter.h>
#include <wx/file.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/html/htmlwin.h>
#include <wx/htmllbox.h>
#include <wx/popupwin.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/module.h>
#include <wx/notebook.h>
#include <wx/propgrid/propgrid.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/richtext/richtextstyles.h>
#include <wx/ribbon/toolbar.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/textfile.h>
#include <wx/timer.h>
#include <wx/toolbar.h>
#include <wx/tooltip.h>
#include <wx/toplevel.h>
#include <wx/treectrl.h>
#include <wx/txtstrm.h>
#include <wx/uiaction.h>
#include <wx/utils.h>
#include <wx/vlbox.h>
#include <wx/vscroll.h>
#include <wx/weakref.h>
#include <wx/wfstream.h>

#include <dlfcn.h>
#include <execinfo.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <functional>

#include <vector>

namespace {

// The HTML of a drawn list's row, through its own (protected) callback.
struct HtmlListRows : wxHtmlListBox
{
    static wxString Row(const wxHtmlListBox* list, size_t n)
    {
        const auto item = &HtmlListRows::OnGetItem;
        return (list->*item)(n);
    }
};

// A drawn list whose rows show a tick picture ("..._checked.png" or "..._unchecked.png") is a
// check list: whether each row is ticked, or -1 for a row without a tick.
std::vector<int> HtmlListTicks(const wxHtmlListBox* list)
{
    std::vector<int> ticks;
    bool anyTick = false;
    for (size_t n = 0; n < list->GetItemCount(); ++n) {
        const wxString html = HtmlListRows::Row(list, n);
        const int tick = html.Contains(wxT("_unchecked.png\"")) ? 0 : html.Contains(wxT("_checked.png\"")) ? 1 : -1;
        anyTick = anyTick || tick >= 0;
        ticks.push_back(tick);
    }
    if (!anyTick)
        ticks.clear();
    return ticks;
}

wxString Indent(int depth)
{
    return wxString(wxT(' '), depth * 2);
}

void DumpTree(wxTreeCtrl* tree, const wxTreeItemId& item, int depth, wxArrayString& lines)
{
    if (!item.IsOk())
        return;
    const bool hidden = item == tree->GetRootItem() && tree->HasFlag(wxTR_HIDE_ROOT);
    if (!hidden) {
        // Where a user would click the item, in screen coordinates, when it is on screen.
        wxRect rect;
        wxString at;
        if (tree->GetBoundingRect(item, rect, true)) {
            const wxPoint centre =
                tree->ClientToScreen(wxPoint(rect.x + rect.width / 2, rect.y + rect.height / 2));
            at = wxString::Format(wxT(" at=%d,%d"), centre.x, centre.y);
        }
        lines.Add(wxString::Format(wxT("%sitem \"%s\"%s%s"), Indent(depth), tree->GetItemText(item),
                                   tree->IsBold(item) ? wxT(" bold") : wxT(""), at));
    }
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = tree->GetFirstChild(item, cookie); child.IsOk();
         child = tree->GetNextChild(item, cookie))
        DumpTree(tree, child, hidden ? depth : depth + 1, lines);
}

// Where a user would click each link of a shown page, in screen coordinates: "href@x,y" joined by
// "|", for the visible links only.
void AddPageLinks(wxHtmlWindow* page, const wxHtmlCell* cell, wxString& links)
{
    for (; cell; cell = cell->GetNext()) {
        if (const wxHtmlCell* child = cell->GetFirstChild()) {
            AddPageLinks(page, child, links);
            continue;
        }
        const wxHtmlLinkInfo* link = const_cast<wxHtmlCell*>(cell)->GetLink();
        if (!link || cell->GetWidth() <= 0)
            continue;
        const wxPoint at = cell->GetAbsPos();
        const wxPoint client =
            page->CalcScrolledPosition(wxPoint(at.x + cell->GetWidth() / 2, at.y + cell->GetHeight() / 2));
        if (!page->GetClientRect().Contains(client))
            continue;
        const wxPoint screen = page->ClientToScreen(client);
        links << (links.empty() ? wxT("") : wxT("|"))
              << wxString::Format(wxT("%s@%d,%d"), link->GetHref(), screen.x, screen.y);
    }
}

void DumpWindow(wxWindow* window, int depth, wxArrayString& lines)
{
    // After the fixed start of the line: whether the user can see it, its size, whether it has the
    // keyboard focus and, for text editors, the start of their text.
    wxString extra = wxString::Format(wxT(" onscreen=%d size=%dx%d"), window->IsShownOnScreen() ? 1 : 0,
                                      window->GetSize().x, window->GetSize().y);
    // Where a click lands in the middle of a shown window, in screen coordinates.
    if (window->IsShownOnScreen()) {
        const wxPoint centre =
            window->ClientToScreen(wxPoint(window->GetClientSize().x / 2, window->GetClientSize().y / 2));
        extra << wxString::Format(wxT(" centre=%d,%d"), centre.x, centre.y);
    }
    if (wxWindow::FindFocus() == window)
        extra << wxT(" focus=1");
    if (auto* editor = wxDynamicCast(window, wxRichTextCtrl)) {
        // Where its text starts on screen, for clicks on what it shows.
        const wxPoint origin = editor->ClientToScreen(wxPoint(0, 0));
        extra << wxString::Format(wxT(" origin=%d,%d"), origin.x, origin.y);
        // How far the text is scrolled, in scroll units: 0 while its start shows.
        extra << wxString::Format(wxT(" scrolled=%d"), editor->GetViewStart().y);
        wxString text = editor->GetValue().Left(80);
        text.Replace(wxT("\n"), wxT("\\n"));
        extra << wxT(" text=\"") << text << wxT("\"");
        extra << wxT(" insertion=") << editor->GetInsertionPoint();
        // Whether the line of the caret is in the part of the text the window shows.
        // Where the editor draws its caret, inside its window or not.
        bool caretShown = false;
        if (const wxCaret* caret = editor->GetCaret()) {
            const wxPoint at = caret->GetPosition();
            caretShown = at.y >= 0 && at.y + caret->GetSize().y <= editor->GetClientSize().y;
        }
        extra << wxString::Format(wxT(" caretshown=%d"), caretShown ? 1 : 0);
        long from = 0;
        long to = 0;
        editor->GetSelection(&from, &to);
        extra << wxString::Format(wxT(" selection=%ld-%ld"), from, to);
        // A read-only one (the Log page) is read rather than typed into: more of its text.
        if (!editor->IsEditable()) {
            const wxString value = editor->GetValue();
            wxString shown = value.Left(300);
            shown.Replace(wxT("\n"), wxT("|"));
            extra << wxT(" field=\"") << shown << wxT("\"");
            // A log grows at its end, where the latest lines are.
            if (value.length() > 300) {
                wxString end = value.Right(std::min<size_t>(value.length() - 300, 2000));
                end.Replace(wxT("\n"), wxT("|"));
                end.Replace(wxT("\""), wxT("'"));
                extra << wxT(" fieldend=\"") << end << wxT("\"");
            }
        }
    }
    // A text field gives the start of its text, its lines joined by "|".
    if (auto* field = wxDynamicCast(window, wxTextCtrl)) {
        wxString text = field->GetValue().Left(300);
        text.Replace(wxT("\n"), wxT("|"));
        extra << wxT(" field=\"") << text << wxT("\"");
    }
    if (auto* page = wxDynamicCast(window, wxHtmlWindow)) {
        // The links first: readers take the page text up to the line's last quote.
        if (page->IsShownOnScreen() && page->GetInternalRepresentation()) {
            wxString links;
            AddPageLinks(page, page->GetInternalRepresentation(), links);
            extra << wxT(" links=\"") << links << wxT("\"");
        }
        // A page's text as shown, its lines joined by "|".
        wxString text = page->ToText().Left(400);
        text.Replace(wxT("\n"), wxT("|"));
        extra << wxT(" page=\"") << text << wxT("\"");
    }
    // A row of notebook tabs says where to click each tab.
    if (auto* tabs = wxDynamicCast(window, wxAuiTabCtrl); tabs && tabs->IsShownOnScreen()) {
        extra << wxT(" tab-at=\"");
        const wxAuiNotebookPageArray& pages = tabs->GetPages();
        for (size_t i = 0; i < pages.GetCount(); ++i) {
            const wxRect& rect = pages[i].rect;
            const wxPoint centre =
                tabs->ClientToScreen(wxPoint(rect.x + rect.width / 2, rect.y + rect.height / 2));
            extra << (i ? wxT("|") : wxT("")) << pages[i].caption << wxT(":") << centre.x << wxT(",")
                  << centre.y;
        }
        extra << wxT("\"");
    }
    // A grid drawn row by row (the symbol picker's) says where its client area starts, how wide it
    // is and which row is at its top, so that a test can find the cell it wants to click.
    auto* scrolledRows = wxDynamicCast(window, wxVScrolledWindow);
    if (scrolledRows && !wxDynamicCast(window, wxVListBox) && window->IsShownOnScreen()) {
        const wxPoint origin = window->ClientToScreen(wxPoint(0, 0));
        extra << wxString::Format(wxT(" origin=%d,%d client=%dx%d first-row=%d"), origin.x, origin.y,
                                  window->GetClientSize().x, window->GetClientSize().y,
                                  static_cast<int>(scrolledRows->GetVisibleRowsBegin()));
    }
    // A dialog's notebook says where to click each tab, found by hit-testing its top edge.
    if (auto* notebook = wxDynamicCast(window, wxNotebook); notebook && notebook->IsShownOnScreen()) {
        std::vector<wxRect> found(notebook->GetPageCount());
        const int height = std::min(60, notebook->GetSize().y);
        for (int y = 0; y < height; y += 2) {
            for (int x = 0; x < notebook->GetSize().x; x += 2) {
                const int page = notebook->HitTest(wxPoint(x, y));
                if (page >= 0 && static_cast<size_t>(page) < found.size())
                    found[page].Union(wxRect(x, y, 1, 1));
            }
        }
        extra << wxT(" notebook-tab-at=\"");
        for (size_t i = 0; i < found.size(); ++i) {
            if (found[i].IsEmpty())
                continue;
            const wxPoint centre = notebook->ClientToScreen(
                wxPoint(found[i].x + found[i].width / 2, found[i].y + found[i].height / 2));
            extra << notebook->GetPageText(i) << wxT(":") << centre.x << wxT(",") << centre.y << wxT("|");
        }
        extra << wxT("\"");
    }
    // A dialog's page book says which pages it has.
    if (auto* book = wxDynamicCast(window, wxBookCtrlBase)) {
        extra << wxT(" pages=\"");
        for (size_t i = 0; i < book->GetPageCount(); ++i)
            extra << (i ? wxT("|") : wxT("")) << book->GetPageText(i);
        extra << wxT("\"");
    }
    if (auto* notebook = wxDynamicCast(window, wxAuiNotebook)) {
        extra << wxT(" tabs=\"");
        for (size_t i = 0; i < notebook->GetPageCount(); ++i)
            extra << (i ? wxT("|") : wxT("")) << notebook->GetPageText(i);
        extra << wxT("\" selected=") << notebook->GetSelection();
    }
    // A combo box says where to click it and, with its style list open, where each style is.
    auto* combo = wxDynamicCast(window, wxComboCtrl);
    if (combo && combo->IsShownOnScreen()) {
        const wxPoint centre =
            window->ClientToScreen(wxPoint(window->GetClientSize().x / 2, window->GetClientSize().y / 2));
        extra << wxString::Format(wxT(" value=\"%s\" at=%d,%d"), combo->GetValue(), centre.x, centre.y);
    }
    // A button, a check box or a toolbar says where to click it (its centre).
    if ((wxDynamicCast(window, wxAnyButton) || wxDynamicCast(window, wxCheckBox) ||
         wxDynamicCast(window, wxToolBar)) &&
        window->IsShownOnScreen()) {
        const wxPoint centre =
            window->ClientToScreen(wxPoint(window->GetClientSize().x / 2, window->GetClientSize().y / 2));
        extra << wxString::Format(wxT(" at=%d,%d"), centre.x, centre.y);
        // A button with a picture only is known by its tooltip.
        if (window->GetToolTip())
            extra << wxT(" tip=\"") << window->GetToolTipText() << wxT("\"");
    }
    // A text field says where to click it, and is known by its tooltip.
    if (wxDynamicCast(window, wxTextCtrl) && window->IsShownOnScreen() && !extra.Contains(wxT(" at="))) {
        const wxPoint centre =
            window->ClientToScreen(wxPoint(window->GetClientSize().x / 2, window->GetClientSize().y / 2));
        extra << wxString::Format(wxT(" at=%d,%d"), centre.x, centre.y);
        if (window->GetToolTip())
            extra << wxT(" tip=\"") << window->GetToolTipText() << wxT("\"");
    }
    // Check boxes and check lists say what is ticked; a check list also where each visible item's
    // box is, found by hit-testing down its left edge.
    if (auto* box = wxDynamicCast(window, wxCheckBox))
        extra << wxString::Format(wxT(" checked=%d"), box->GetValue() ? 1 : 0);
    auto* checkList = wxDynamicCast(window, wxCheckListBox);
    wxArrayString checkItems;
    if (checkList && checkList->IsShownOnScreen()) {
        wxString ticked;
        for (unsigned int i = 0; i < checkList->GetCount(); ++i)
            if (checkList->IsChecked(i))
                ticked << (ticked.empty() ? wxT("") : wxT(",")) << i;
        extra << wxString::Format(wxT(" ticked=\"%s\" selection=%d"), ticked, checkList->GetSelection());
        const int boxX = 12;
        int item = wxNOT_FOUND;
        int top = 0;
        for (int y = 0; y <= checkList->GetClientSize().y; ++y) {
            const int hit = y < checkList->GetClientSize().y ? checkList->HitTest(boxX, y) : wxNOT_FOUND;
            if (hit == item)
                continue;
            if (item != wxNOT_FOUND) {
                const wxPoint centre = checkList->ClientToScreen(wxPoint(boxX, (top + y - 1) / 2));
                checkItems.Add(wxString::Format(wxT("%scheckitem %d checked=%d at=%d,%d"), Indent(depth + 1),
                                                item, checkList->IsChecked(item) ? 1 : 0, centre.x,
                                                centre.y));
            }
            item = hit;
            top = y;
        }
    }
    // A drawn check list says the same, each row's box at the left edge of the row in view.
    auto* htmlList = wxDynamicCast(window, wxHtmlListBox);
    if (htmlList && htmlList->IsShownOnScreen()) {
        const std::vector<int> ticks = HtmlListTicks(htmlList);
        if (!ticks.empty()) {
            wxString ticked;
            for (size_t i = 0; i < ticks.size(); ++i)
                if (ticks[i] == 1)
                    ticked << (ticked.empty() ? wxT("") : wxT(",")) << i;
            extra << wxString::Format(wxT(" ticked=\"%s\" selection=%d"), ticked, htmlList->GetSelection());
            for (size_t row = htmlList->GetVisibleRowsBegin(); row < htmlList->GetVisibleRowsEnd(); ++row) {
                const wxRect rect = htmlList->GetItemRect(row);
                if (rect.IsEmpty() || rect.y < 0 || rect.y + rect.height > htmlList->GetClientSize().y ||
                    row >= ticks.size() || ticks[row] < 0)
                    continue;
                // The picture sits at the top of a row that may carry a second line.
                const wxPoint centre = htmlList->ClientToScreen(wxPoint(12, rect.y + std::min(rect.height / 2, 14)));
                checkItems.Add(wxString::Format(wxT("%scheckitem %d checked=%d at=%d,%d"), Indent(depth + 1),
                                                static_cast<int>(row), ticks[row], centre.x, centre.y));
            }
        }
    }
    // A toolbar gives its tool ids in order, "-" for a separator, then the ids of the tools that
    // are greyed.
    if (auto* toolBar = wxDynamicCast(window, wxToolBar)) {
        extra << wxT(" tools=\"");
        wxString greyed;
        for (size_t i = 0; i < toolBar->GetToolsCount(); ++i) {
            const wxToolBarToolBase* tool = toolBar->GetToolByPos(static_cast<int>(i));
            extra << (i ? wxT("|") : wxT(""))
                  << (tool->IsSeparator() ? wxString(wxT("-")) : wxString::Format(wxT("%d"), tool->GetId()));
            if (!tool->IsSeparator() && !tool->IsEnabled())
                greyed << wxT("|") << tool->GetId();
        }
        extra << wxT("\" greyed=\"") << greyed << wxT("|\"");
    }
    // A ribbon's tool row the same, its tools found where they are drawn: the toolkit's lookup
    // by position gives the first group's tools only.
    if (auto* ribbonTools = wxDynamicCast(window, wxRibbonToolBar)) {
        std::vector<const wxRibbonToolBarToolBase*> seen;
        const wxSize size = ribbonTools->GetClientSize();
        for (int y = 0; y < size.y; y += 3)
            for (int x = 0; x < size.x; x += 3)
                if (const wxRibbonToolBarToolBase* tool = ribbonTools->GetToolByPos(x, y);
                    tool && std::find(seen.begin(), seen.end(), tool) == seen.end())
                    seen.push_back(tool);
        extra << wxT(" tools=\"");
        wxString greyed;
        for (size_t i = 0; i < seen.size(); ++i) {
            const int id = ribbonTools->GetToolId(seen[i]);
            extra << (i ? wxT("|") : wxT("")) << id;
            if (!ribbonTools->GetToolEnabled(id))
                greyed << wxT("|") << id;
        }
        extra << wxT("\" greyed=\"") << greyed << wxT("|\"");
    }
    // A list of drawn rows gives its row count, and where a click near the left edge of each row in
    // view lands.
    wxArrayString listRows;
    auto* rows = wxDynamicCast(window, wxVListBox);
    if (rows && rows->IsShownOnScreen()) {
        extra << wxString::Format(wxT(" rows=%d"), static_cast<int>(rows->GetItemCount()));
        for (size_t row = rows->GetVisibleRowsBegin(); row < rows->GetVisibleRowsEnd(); ++row) {
            const wxRect rect = rows->GetItemRect(row);
            if (rect.IsEmpty() || rect.y + rect.height > rows->GetClientSize().y)
                continue;
            const wxPoint at = rows->ClientToScreen(wxPoint(12, rect.y + rect.height / 2));
            listRows.Add(wxString::Format(wxT("%slistrow %d at=%d,%d"), Indent(depth + 1),
                                          static_cast<int>(row), at.x, at.y));
        }
    }
    // A report list gives the first column of its rows and the first selected row.
    if (auto* report = wxDynamicCast(window, wxListCtrl)) {
        extra << wxT(" rows=\"");
        for (long i = 0; i < report->GetItemCount(); ++i)
            extra << (i ? wxT("|") : wxT("")) << report->GetItemText(i);
        extra << wxT("\" selected=") << report->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    }
    // A list box gives its items and which is chosen.
    if (auto* list = wxDynamicCast(window, wxListBox)) {
        extra << wxT(" items=\"");
        for (unsigned int i = 0; i < list->GetCount(); ++i)
            extra << (i ? wxT("|") : wxT("")) << list->GetString(i);
        extra << wxT("\" selected=") << list->GetSelection();
        // Where each visible item is, found by hit-testing down the list, for double-clicks.
        if (!checkList && list->IsShownOnScreen()) {
            extra << wxT(" item-at=\"");
            const int x = std::min(20, list->GetClientSize().x / 2);
            int item = wxNOT_FOUND;
            int top = 0;
            bool first = true;
            for (int y = 0; y <= list->GetClientSize().y; ++y) {
                const int hit = y < list->GetClientSize().y ? list->HitTest(wxPoint(x, y)) : wxNOT_FOUND;
                if (hit == item)
                    continue;
                if (item != wxNOT_FOUND) {
                    const wxPoint centre = list->ClientToScreen(wxPoint(x, (top + y - 1) / 2));
                    extra << (first ? wxT("") : wxT("|")) << item << wxT(":") << centre.x << wxT(",")
                          << centre.y;
                    first = false;
                }
                item = hit;
                top = y;
            }
            extra << wxT("\"");
        }
    }
    // A list drawn by the program (the coloured message list) gives its count, its chosen item and
    // where each visible item is.
    if (auto* drawn = wxDynamicCast(window, wxVListBox)) {
        extra << wxString::Format(wxT(" count=%d selected=%d item-at=\""),
                                  static_cast<int>(drawn->GetItemCount()), drawn->GetSelection());
        bool first = true;
        for (size_t i = 0; drawn->IsShownOnScreen() && i < drawn->GetItemCount(); ++i) {
            const wxRect rect = drawn->GetItemRect(i);
            if (rect.IsEmpty() || !drawn->IsVisible(i))
                continue;
            const wxPoint centre =
                drawn->ClientToScreen(wxPoint(std::min(20, rect.width / 2), rect.y + rect.height / 2));
            extra << (first ? wxT("") : wxT("|")) << i << wxT(":") << centre.x << wxT(",") << centre.y;
            first = false;
        }
        extra << wxT("\"");
    }
    // A choice gives its chosen text, and where to click it when it is on screen.
    if (auto* choice = wxDynamicCast(window, wxChoice)) {
        extra << wxT(" chosen=\"") << choice->GetStringSelection() << wxT("\"");
        if (choice->IsShownOnScreen()) {
            const wxPoint centre =
                choice->ClientToScreen(wxPoint(choice->GetClientSize().x / 2, choice->GetClientSize().y / 2));
            extra << wxString::Format(wxT(" at=%d,%d"), centre.x, centre.y);
        }
    }
    // So does a read-only combo box, which this port does not make a choice.
    // An editable one gives its text, as a text field does.
    if (auto* box = wxDynamicCast(window, wxComboBox)) {
        if (box->HasFlag(wxCB_READONLY))
            extra << wxT(" chosen=\"") << box->GetStringSelection() << wxT("\"");
        else
            extra << wxT(" field=\"") << box->GetValue().Left(300) << wxT("\"");
    }
    // A property grid gives its chosen row, its value and where to click the value.
    if (auto* grid = wxDynamicCast(window, wxPropertyGrid)) {
        if (wxPGProperty* row = grid->GetSelection()) {
            const wxRect rect = grid->GetPropertyRect(row, row);
            const int split = grid->GetSplitterPosition();
            const wxPoint value = grid->ClientToScreen(grid->CalcScrolledPosition(
                wxPoint(split + (rect.width - split) / 2, rect.y + rect.height / 2)));
            extra << wxString::Format(wxT(" row=\"%s\" value=\"%s\" value-at=%d,%d"), row->GetLabel(),
                                      row->GetValueAsString(), value.x, value.y);
            // What its drop-down offers.
            const wxPGChoices& choices = row->GetChoices();
            if (choices.IsOk() && choices.GetCount() > 0) {
                wxString offered;
                for (unsigned int i = 0; i < choices.GetCount(); ++i)
                    offered << (i ? wxT("|") : wxT("")) << choices.GetLabel(i);
                extra << wxT(" choices=\"") << offered << wxT("\"");
            }
        }
    }
    // And every row in view: its label, value and where the start of its value cell is (where a
    // yes/no row draws its box).
    wxArrayString gridRows;
    if (auto* grid = wxDynamicCast(window, wxPropertyGrid)) {
        if (grid->IsShownOnScreen())
            for (wxPropertyGridIterator it = grid->GetIterator(wxPG_ITERATE_VISIBLE); !it.AtEnd(); ++it) {
                wxPGProperty* row = *it;
                const wxRect rect = grid->GetPropertyRect(row, row);
                const wxPoint inView = grid->CalcScrolledPosition(rect.GetPosition());
                if (inView.y < 0 || inView.y + rect.height > grid->GetClientSize().y)
                    continue;
                const wxPoint at = grid->ClientToScreen(
                    wxPoint(grid->GetSplitterPosition() + 10, inView.y + rect.height / 2));
                gridRows.Add(wxString::Format(wxT("%sgridrow \"%s\" value=\"%s\" at=%d,%d"), Indent(depth + 1),
                                              row->GetLabel(), row->GetValueAsString(), at.x, at.y));
            }
    }
    // Greyed controls say so at the end; the others keep their lines as they were.
    if (!window->IsEnabled())
        extra << wxT(" disabled=1");
    // A wrapped label keeps to its line, so that the tree's indentation still says what holds what.
    wxString label = window->GetLabel();
    label.Replace(wxT("\n"), wxT("\\n"));
    lines.Add(wxString::Format(wxT("%swindow %s name=\"%s\" label=\"%s\" shown=%d%s"), Indent(depth),
                               window->GetClassInfo()->GetClassName(), window->GetName(), label,
                               window->IsShown() ? 1 : 0, extra));
    for (const wxString& line : checkItems)
        lines.Add(line);
    for (const wxString& line : listRows)
        lines.Add(line);
    for (const wxString& line : gridRows)
        lines.Add(line);
    if (combo && combo->IsPopupShown()) {
        auto* styles = wxDynamicCast(combo->GetPopupControl()->GetControl(), wxRichTextStyleListBox);
        for (size_t i = 0; styles && i < styles->GetItemCount(); ++i) {
            const wxRect rect = styles->GetItemRect(i);
            wxRichTextStyleDefinition* def = styles->GetStyle(i);
            if (rect.IsEmpty() || !def)
                continue;
            const wxPoint centre =
                styles->ClientToScreen(wxPoint(rect.x + rect.width / 2, rect.y + rect.height / 2));
            lines.Add(wxString::Format(wxT("%sstyle \"%s\" at=%d,%d"), Indent(depth + 1), def->GetName(),
                                       centre.x, centre.y));
        }
    }
    if (auto* tree = wxDynamicCast(window, wxTreeCtrl))
        DumpTree(tree, tree->GetRootItem(), depth + 1, lines);
    // Each field of an editor's first paragraphs as laid out: its kind and its size, which shows
    // whether the program knows the kind ("??" and no kind otherwise) and whether it takes room.
    if (auto* editor = wxDynamicCast(window, wxRichTextCtrl)) {
        wxString fields;
        wxRichTextBuffer& buffer = editor->GetBuffer();
        for (size_t p = 0; p < buffer.GetChildCount() && p < 20; ++p) {
            auto* paragraph = wxDynamicCast(buffer.GetChild(p), wxRichTextParagraph);
            for (size_t i = 0; paragraph && i < paragraph->GetChildCount(); ++i) {
                auto* field = wxDynamicCast(paragraph->GetChild(i), wxRichTextField);
                if (!field)
                    continue;
                const wxSize size = field->GetCachedSize();
                const bool known = wxRichTextBuffer::FindFieldType(field->GetFieldType()) != nullptr;
                fields << wxString::Format(wxT(" %s%s=%dx%d"), field->GetFieldType(),
                                           known ? wxT("") : wxT("(unknown)"), size.x, size.y);
            }
        }
        if (!fields.empty())
            lines.Add(Indent(depth + 1) + wxT("fields") + fields);
    }
    for (wxWindow* child : window->GetChildren()) {
        // A shown popup (a tip, a drop-down) is listed under the window that owns it.
        if (!child->IsTopLevel() || (wxDynamicCast(child, wxPopupWindow) && child->IsShown()))
            DumpWindow(child, depth + 1, lines);
    }
}

// The letter after the label's mnemonic mark, in lower case; empty without one.
wxString Mnemonic(const wxString& label)
{
    for (size_t i = 0; i + 1 < label.length(); ++i) {
        if (label[i] == wxT('&')) {
            if (label[i + 1] != wxT('&'))
                return wxString(label[i + 1]).Lower();
            ++i;
        }
    }
    return wxString();
}

// Each item under the menu, with the path of labels that leads to it, its state as its rules
// give it when the menu opens, its mnemonic letter and its key.
void DumpMenuItems(wxMenu* menu, const wxString& path, wxArrayString& lines)
{
    int position = 0;
    for (wxMenuItem* item : menu->GetMenuItems()) {
        if (item->IsSeparator())
            continue;
        const wxString itemPath = path + wxT(" > ") + item->GetItemLabelText();
        wxString key;
        if (wxAcceleratorEntry* accel = item->GetAccel()) {
            key = accel->ToRawString();
            delete accel;
        }
        lines.Add(
            wxString::Format(wxT("  menuitem \"%s\" id=%d enabled=%d checked=%d submenu=%d mnemonic=\"%s\" "
                                 "key=\"%s\" position=%d"),
                             itemPath, item->GetId(), item->IsEnabled() ? 1 : 0,
                             item->IsCheckable() && item->IsChecked() ? 1 : 0, item->IsSubMenu() ? 1 : 0,
                             Mnemonic(item->GetItemLabel()), key, position++));
        if (item->IsSubMenu())
            DumpMenuItems(item->GetSubMenu(), itemPath, lines);
    }
}

// The item of an open menu that the keyboard or the pointer is on, as the menus last told it; the
// menu is only compared with the live ones, never used, as it may have been rebuilt since.
const wxMenu* g_highlightedMenu = nullptr;
int g_highlightedId = wxID_NONE;
// For a context menu, what the dump needs of it, taken while it was up: the top-level window it
// was shown over and the highlighted item's label.
const wxWindow* g_popupTopLevel = nullptr;
wxString g_popupLabel;

class MenuHighlightWatch : public wxEventFilter
{
public:
    int FilterEvent(wxEvent& event) override
    {
        if (event.GetEventType() == wxEVT_MENU_HIGHLIGHT) {
            const auto& menuEvent = static_cast<wxMenuEvent&>(event);
            g_highlightedMenu = menuEvent.GetMenu();
            g_highlightedId = menuEvent.GetMenuId();
            g_popupTopLevel = nullptr;
            g_popupLabel.clear();
            // A context menu is up only while its window shows it: the toolkit knows that window until then.
            if (const wxMenu* menu = menuEvent.GetMenu(); menu && menu->GetInvokingWindow()) {
                if (const wxMenuItem* item = menu->FindItem(menuEvent.GetMenuId())) {
                    g_popupTopLevel = wxGetTopLevelParent(menu->GetInvokingWindow());
                    g_popupLabel = item->GetItemLabelText();
                }
            }
        } else if (event.GetEventType() == wxEVT_MENU_CLOSE) {
            const auto& menuEvent = static_cast<wxMenuEvent&>(event);
            g_popupTopLevel = nullptr;
            g_popupLabel.clear();
            if (!menuEvent.GetMenu() || menuEvent.GetMenu() == g_highlightedMenu) {
                g_highlightedMenu = nullptr;
                g_highlightedId = wxID_NONE;
            }
        }
        return Event_Skip;
    }
};

// The label path of the highlighted item when it is under this menu.
wxString HighlightedPath(const wxMenu* menu, const wxString& path)
{
    for (wxMenuItem* item : menu->GetMenuItems()) {
        if (item->IsSeparator())
            continue;
        const wxString itemPath = path + wxT(" > ") + item->GetItemLabelText();
        if (menu == g_highlightedMenu && item->GetId() == g_highlightedId)
            return itemPath;
        if (item->IsSubMenu()) {
            const wxString found = HighlightedPath(item->GetSubMenu(), itemPath);
            if (!found.empty())
                return found;
        }
    }
    return wxString();
}

void DumpFrame(wxFrame* frame, wxArrayString& lines)
{
    if (wxMenuBar* bar = frame->GetMenuBar()) {
        bar->UpdateMenus();
        for (size_t i = 0; i < bar->GetMenuCount(); ++i)
            lines.Add(wxString::Format(wxT("  menu \"%s\" enabled=%d items=%d"), bar->GetMenuLabel(i),
                                       bar->IsEnabledTop(i) ? 1 : 0,
                                       static_cast<int>(bar->GetMenu(i)->GetMenuItemCount())));
        for (size_t i = 0; i < bar->GetMenuCount(); ++i)
            DumpMenuItems(bar->GetMenu(i), wxMenuItem::GetLabelText(bar->GetMenuLabel(i)), lines);
        for (size_t i = 0; i < bar->GetMenuCount() && g_highlightedMenu; ++i) {
            const wxString found =
                HighlightedPath(bar->GetMenu(i), wxMenuItem::GetLabelText(bar->GetMenuLabel(i)));
            if (!found.empty())
                lines.Add(wxString::Format(wxT("  highlighted \"%s\""), found));
        }
    }
    if (g_popupTopLevel && g_popupTopLevel == frame)
        lines.Add(wxString::Format(wxT("  popup-highlighted \"%s\""), g_popupLabel));
    if (wxStatusBar* status = frame->GetStatusBar()) {
        // Where a user would click the status text.
        wxRect field;
        wxString at;
        if (status->IsShownOnScreen() && status->GetFieldRect(0, field)) {
            const wxPoint centre =
                status->ClientToScreen(wxPoint(field.x + field.width / 2, field.y + field.height / 2));
            at = wxString::Format(wxT(" at=%d,%d"), centre.x, centre.y);
        }
        lines.Add(wxString::Format(wxT("  statusbar %s shown=%d text=\"%s\"%s"),
                                   status->GetClassInfo()->GetClassName(), status->IsShown() ? 1 : 0,
                                   status->GetStatusText(0), at));
    }
    if (wxAuiManager* manager = wxAuiManager::GetManager(frame)) {
        wxAuiPaneInfoArray& panes = manager->GetAllPanes();
        for (size_t i = 0; i < panes.GetCount(); ++i)
            lines.Add(wxString::Format(
                wxT("  pane \"%s\" shown=%d window=%s"), panes[i].name, panes[i].IsShown() ? 1 : 0,
                panes[i].window ? panes[i].window->GetClassInfo()->GetClassName() : wxT("none")));
    }
}

// The few calls of the native toolkit that reach its message dialogs.
struct NativeList
{
    void* data;
    NativeList* next;
    NativeList* prev;
};

class NativeDialogs
{
public:
    NativeDialogs()
    {
        m_listToplevels =
            reinterpret_cast<NativeList* (*)()>(dlsym(RTLD_DEFAULT, "gtk_window_list_toplevels"));
        m_listFree = reinterpret_cast<void (*)(NativeList*)>(dlsym(RTLD_DEFAULT, "g_list_free"));
        m_messageDialogType =
            reinterpret_cast<unsigned long (*)()>(dlsym(RTLD_DEFAULT, "gtk_message_dialog_get_type"));
        m_isA = reinterpret_cast<int (*)(void*, unsigned long)>(
            dlsym(RTLD_DEFAULT, "g_type_check_instance_is_a"));
        m_objectGet =
            reinterpret_cast<void (*)(void*, const char*, ...)>(dlsym(RTLD_DEFAULT, "g_object_get"));
        m_free = reinterpret_cast<void (*)(void*)>(dlsym(RTLD_DEFAULT, "g_free"));
        m_isVisible = reinterpret_cast<int (*)(void*)>(dlsym(RTLD_DEFAULT, "gtk_widget_get_visible"));
        m_title = reinterpret_cast<const char* (*)(void*)>(dlsym(RTLD_DEFAULT, "gtk_window_get_title"));
        m_respond = reinterpret_cast<void (*)(void*, int)>(dlsym(RTLD_DEFAULT, "gtk_dialog_response"));
    }

    // The shown message dialogs, in the native toolkit's order.
    std::vector<void*> Shown() const
    {
        std::vector<void*> dialogs;
        if (!m_listToplevels || !m_listFree || !m_messageDialogType || !m_isA || !m_isVisible)
            return dialogs;
        NativeList* list = m_listToplevels();
        for (NativeList* node = list; node; node = node->next) {
            if (node->data && m_isA(node->data, m_messageDialogType()) && m_isVisible(node->data))
                dialogs.push_back(node->data);
        }
        m_listFree(list);
        return dialogs;
    }

    wxString Text(void* dialog, const char* property) const
    {
        char* text = nullptr;
        if (m_objectGet && m_free) {
            m_objectGet(dialog, property, &text, nullptr);
        }
        const wxString result = text ? wxString::FromUTF8(text) : wxString();
        if (text)
            m_free(text);
        return result;
    }

    wxString Title(void* dialog) const
    {
        const char* title = m_title ? m_title(dialog) : nullptr;
        return title ? wxString::FromUTF8(title) : wxString();
    }

    // The native toolkit's "OK" response unless another is given ("Yes" is -8, "No" -9).
    void Press(void* dialog, int response = -5) const
    {
        if (m_respond)
            m_respond(dialog, response);
    }

private:
    NativeList* (*m_listToplevels)() = nullptr;
    void (*m_listFree)(NativeList*) = nullptr;
    unsigned long (*m_messageDialogType)() = nullptr;
    int (*m_isA)(void*, unsigned long) = nullptr;
    void (*m_objectGet)(void*, const char*, ...) = nullptr;
    void (*m_free)(void*) = nullptr;
    int (*m_isVisible)(void*) = nullptr;
    const char* (*m_title)(void*) = nullptr;
    void (*m_respond)(void*, int) = nullptr;
};

void WriteDump(const wxString& path)
{
    wxArrayString lines;
    const NativeDialogs native;
    for (void* dialog : native.Shown()) {
        wxString text = native.Text(dialog, "text") + wxT("|") + native.Text(dialog, "secondary-text");
        text.Replace(wxT("\n"), wxT("\\n"));
        lines.Add(wxString::Format(wxT("message title=\"%s\" text=\"%s\""), native.Title(dialog), text));
    }
    for (wxWindow* top : wxTopLevelWindows) {
        auto* window = wxDynamicCast(top, wxTopLevelWindow);
        lines.Add(wxString::Format(
            wxT("top %s title=\"%s\" shown=%d active=%d"), top->GetClassInfo()->GetClassName(),
            top->GetLabel(), top->IsShown() ? 1 : 0, wxTheApp && wxTheApp->GetTopWindow() == top ? 1 : 0));
        lines.Add(wxString::Format(wxT("  geometry %dx%d maximized=%d iconized=%d"), top->GetSize().x,
                                   top->GetSize().y, window && window->IsMaximized() ? 1 : 0,
                                   window && window->IsIconized() ? 1 : 0));
        if (auto* frame = wxDynamicCast(top, wxFrame))
            DumpFrame(frame, lines);
        DumpWindow(top, 1, lines);
    }
    const wxString partial = path + wxT(".part");
    {
        wxFileOutputStream file(partial);
        wxTextOutputStream text(file);
        for (const wxString& line : lines)
            text << line << wxT("\n");
    }
    wxRenameFile(partial, path, true);
}

wxTreeItemId FindItem(wxTreeCtrl* tree, const wxTreeItemId& item, const wxString& text)
{
    if (!item.IsOk())
        return wxTreeItemId();
    if (tree->GetItemText(item) == text)
        return item;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = tree->GetFirstChild(item, cookie); child.IsOk();
         child = tree->GetNextChild(item, cookie)) {
        const wxTreeItemId found = FindItem(tree, child, text);
        if (found.IsOk())
            return found;
    }
    return wxTreeItemId();
}

template <typename Test> wxWindow* FindWindowWhere(wxWindow* window, const Test& test)
{
    if (test(window))
        return window;
    for (wxWindow* child : window->GetChildren()) {
        if (child->IsTopLevel())
            continue;
        if (wxWindow* found = FindWindowWhere(child, test))
            return found;
    }
    return nullptr;
}

wxWindow* FindInTopWindows(const std::function<bool(wxWindow*)>& test)
{
    for (wxWindow* top : wxTopLevelWindows) {
        if (wxWindow* found = FindWindowWhere(top, test))
            return found;
    }
    return nullptr;
}

wxString ReadRequest(const wxString& path)
{
    wxTextFile file;
    wxString text;
    if (file.Open(path)) {
        for (size_t i = 0; i < file.GetLineCount(); ++i)
            text << (i ? wxT("\n") : wxT("")) << file.GetLine(i);
    }
    return text;
}

// Selects the item in the first tree that holds it; a tree selection is what opens a document.
void SelectTreeItem(const wxString& text)
{
    wxTreeItemId found;
    FindInTopWindows([&](wxWindow* window) {
        auto* tree = wxDynamicCast(window, wxTreeCtrl);
        if (tree)
            found = FindItem(tree, tree->GetRootItem(), text);
        if (found.IsOk())
            tree->SelectItem(found);
        return found.IsOk();
    });
}

// Focuses the editor and types as the keyboard would, one line at a time.
void TypeIntoEditor(const wxString& lines)
{
    // The read-only Log page is rich text too, but never the editor.
    wxWindow* editor = FindInTopWindows([](wxWindow* window) {
        auto* text = wxDynamicCast(window, wxRichTextCtrl);
        return text && text->IsEditable() && window->IsShownOnScreen();
    });
    if (!editor)
        return;
    editor->SetFocus();
    wxUIActionSimulator sim;
    for (const wxString& line : wxSplit(lines, wxT('\n'), 0)) {
        if (line.StartsWith(wxT("ctrl+")) && line.length() == 6)
            sim.Char(line.Last().GetValue(), wxMOD_CONTROL);
        else
            sim.Text(line.utf8_str());
        wxYield();
    }
}

bool ModalDialogShown()
{
    for (wxWindow* window : wxTopLevelWindows) {
        auto* dialog = wxDynamicCast(window, wxDialog);
        if (dialog && dialog->IsModal())
            return true;
    }
    return false;
}

class ProbeTimer : public wxTimer
{
public:
    explicit ProbeTimer(const wxString& path) : m_path(path) {}

    void Notify() override { Poll(); }

    // Takes the requests waiting; true when there was one.
    bool Poll()
    {
        m_dumpOnly = false;
        bool taken = false;
        const wxString answer = m_path + wxT(".answer");
        if (wxFileName::FileExists(answer)) {
            const wxString button = ReadRequest(answer).Trim();
            const int response = button == wxT("yes") ? -8 : button == wxT("no") ? -9 : -5;
            const NativeDialogs native;
            for (void* dialog : native.Shown())
                native.Press(dialog, response);
            wxRemoveFile(answer);
            taken = true;
        }
        const wxString select = m_path + wxT(".select");
        if (wxFileName::FileExists(select)) {
            const wxString text = ReadRequest(select);
            wxRemoveFile(select);
            SelectTreeItem(text);
            taken = true;
        }
        const wxString type = m_path + wxT(".type");
        if (wxFileName::FileExists(type)) {
            const wxString text = ReadRequest(type);
            wxRemoveFile(type);
            // Typing waits for its keys to arrive, which the timer must not do inside itself; a file
            // with ".typed" appended tells that all were sent.
            const wxString typed = m_path + wxT(".typed");
            wxTheApp->CallAfter([text, typed] {
                TypeIntoEditor(text);
                wxFile().Create(typed, true);
            });
            return true;
        }
        const wxString command = m_path + wxT(".command");
        if (wxFileName::FileExists(command)) {
            long id = 0;
            const bool valid = ReadRequest(command).ToLong(&id);
            wxRemoveFile(command);
            wxWindow* focus = wxWindow::FindFocus();
            wxWindow* top = focus ? wxGetTopLevelParent(focus) : wxTheApp->GetTopWindow();
            // Run after the timer, as a menu's command is: one that opens a modal window must not
            // hold the probe's timer, which answers the tests meanwhile.
            if (valid && top) {
                wxWeakRef<wxWindow> target(top);
                wxTheApp->CallAfter([target, id] {
                    if (!target)
                        return;
                    wxCommandEvent event(wxEVT_MENU, static_cast<int>(id));
                    event.SetEventObject(target.get());
                    target->GetEventHandler()->ProcessEvent(event);
                });
            }
            taken = true;
        }
        // As with the window manager's close box, the main window does not close under a modal
        // dialog: the request waits for the dialog to go, and a test that closed too early fails.
        const wxString close = m_path + wxT(".close");
        if (wxFileName::FileExists(close) && !ModalDialogShown()) {
            wxRemoveFile(close);
            if (wxWindow* top = wxTheApp->GetTopWindow())
                top->Close();
            taken = true;
        }
        const wxString request = m_path + wxT(".request");
        if (!wxFileName::FileExists(request))
            return taken;
        WriteDump(m_path);
        wxRemoveFile(request);
        m_dumpOnly = !taken;
        return true;
    }

    // The last requests taken were a dump of the windows alone, which changes nothing.
    bool TookDumpOnly() const { return m_dumpOnly; }

private:
    wxString m_path;
    bool m_dumpOnly = false;
};

// Only what is safe in a signal handler: a fixed text, the number and the frames written straight to
// the descriptor; then the signal's default action ends the program as it would have.
void ReportCrash(int signal)
{
    char line[] = "\n*** the program crashed on signal 00 ***\n";
    char* digits = std::strstr(line, "00");
    digits[0] = static_cast<char>('0' + signal / 10 % 10);
    digits[1] = static_cast<char>('0' + signal % 10);
    ssize_t written = write(STDERR_FILENO, line, sizeof(line) - 1);
    (void)written;
    void* frames[64];
    backtrace_symbols_fd(frames, backtrace(frames, 64), STDERR_FILENO);
    ::signal(signal, SIG_DFL);
    raise(signal);
}

void CatchCrashes()
{
    // Loads the unwinder now: the first backtrace would otherwise load it inside the handler.
    void* frame = nullptr;
    backtrace(&frame, 1);
    for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
        ::signal(signal, ReportCrash);
}

class WindowProbeModule : public wxModule
{
public:
    bool OnInit() override
    {
        wxString path;
        if (wxGetEnv(wxT("QUOBE_PROBE_OUT"), &path) && !path.empty()) {
            CatchCrashes();
            m_timer = new ProbeTimer(path);
            if (!StartQuietPolling())
                m_timer->Start(100);
            m_menuWatch = new MenuHighlightWatch;
            wxEvtHandler::AddFilter(m_menuWatch);
        }
        return true;
    }
    void OnExit() override
    {
        if (m_quietSource && m_removeSource)
            m_removeSource(m_quietSource);
        m_quietSource = 0;
        delete m_timer;
        m_timer = nullptr;
        if (m_menuWatch) {
            wxEvtHandler::RemoveFilter(m_menuWatch);
            delete m_menuWatch;
            m_menuWatch = nullptr;
        }
    }

private:
    // With QUOBE_PROBE_QUIET set, as the benchmarks of a program at rest want, the requests are
    // looked for by a plain main-loop timeout: every tick of a toolkit timer is followed by an idle
    // pass over all the program's windows, which would be measured as the program's own work. Idle
    // time is woken only after a request was taken, as the timer did. With QUOBE_PROBE_DUMP_UNWOKEN
    // set as well, a dump alone wakes nothing: a test then sees the windows only as the program's
    // own idle passes left them.
    bool StartQuietPolling()
    {
        wxString quiet;
        if (!wxGetEnv(wxT("QUOBE_PROBE_QUIET"), &quiet) || quiet.empty() || quiet == wxT("0"))
            return false;
        wxString unwoken;
        s_dumpUnwoken = wxGetEnv(wxT("QUOBE_PROBE_DUMP_UNWOKEN"), &unwoken) && !unwoken.empty() &&
                        unwoken != wxT("0");
        using SourceFunction = int (*)(void*);
        auto add = reinterpret_cast<unsigned (*)(unsigned, SourceFunction, void*)>(
            dlsym(RTLD_DEFAULT, "g_timeout_add"));
        m_removeSource = reinterpret_cast<int (*)(unsigned)>(dlsym(RTLD_DEFAULT, "g_source_remove"));
        if (!add || !m_removeSource)
            return false;
        m_quietSource = add(
            100,
            [](void* timer) -> int {
                auto* probe = static_cast<ProbeTimer*>(timer);
                if (probe->Poll() && !(s_dumpUnwoken && probe->TookDumpOnly()))
                    wxWakeUpIdle();
                return 1;
            },
            m_timer);
        return m_quietSource != 0;
    }

    ProbeTimer* m_timer = nullptr;
    MenuHighlightWatch* m_menuWatch = nullptr;
    unsigned m_quietSource = 0;
    int (*m_removeSource)(unsigned) = nullptr;
    static inline bool s_dumpUnwoken = false;

    wxDECLARE_DYNAMIC_CLASS(WindowProbeModule);
};

wxIMPLEMENT_DYNAMIC_CLASS(WindowProbeModule, wxModule);

} // namespace

// Stands in for the toolkit's status text setter (the program's calls reach this one first, as the
// probe is preloaded), records the text and hands it on to the toolkit's own.
extern "C" void _ZN15wxStatusBarBase13SetStatusTextERK8wxStringi(wxStatusBar* bar, const wxString& text,
                                                                 int field)
{
    using Setter = void (*)(wxStatusBar*, const wxString&, int);
    static Setter original = [] {
        void* found = dlvsym(RTLD_NEXT, "_ZN15wxStatusBarBase13SetStatusTextERK8wxStringi", "WXU_3.2");
        if (!found)
            found = dlsym(RTLD_NEXT, "_ZN15wxStatusBarBase13SetStatusTextERK8wxStringi");
        return reinterpret_cast<Setter>(found);
    }();
    wxString path;
    if (wxGetEnv(wxT("QUOBE_PROBE_OUT"), &path) && !path.empty()) {
        wxFile log;
        const wxString name =
            path + wxT(".status") + (field == 0 ? wxString() : wxString::Format(wxT("%d"), field));
        if (log.Open(name, wxFile::write_append)) {
            wxString line = text;
            line.Replace(wxT("\n"), wxT(" "));
            log.Write(line + wxT("\n"), wxConvUTF8);
        }
    }
    if (original)
        original(bar, text, field);
}
