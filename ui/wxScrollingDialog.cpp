/*
 * Gives a dialog that would be too large for its display a scrolling body, built once. Show and
 * ShowModal ask CanAdaptLayout and go on to AdaptLayout only on a yes; both calls pass through the
 * helper embedded in the dialog to one shared adapter, s_adapter, which the module installs at
 * start-up and deletes at exit. The standard adapter either wraps the pages of a content book or
 * takes out a button row and wraps the rest, then fits the dialog to the display. Controls have to
 * change parent before their old sizer does. The helper's done flag keeps later showings from
 * wrapping the content again.
 */
#include "ui/wxScrollingDialog.h"

#include "ui/wxStdDialogButtonSizerEx.h"

#include <wx/button.h>
#include <wx/display.h>

// Class information for wxDynamicCast, which the scrolling wizard uses to learn whether the
// installed adapter is a standard one.
wxIMPLEMENT_ABSTRACT_CLASS(wxDialogLayoutAdapterEx, wxObject);
wxIMPLEMENT_ABSTRACT_CLASS(wxStandardDialogLayoutAdapterEx, wxDialogLayoutAdapterEx);
// Must be a dynamic class: at start-up the toolkit creates registered wxModule subclasses through
// their class information, and that is how OnInit comes to run.
wxIMPLEMENT_DYNAMIC_CLASS(wxDialogLayoutAdapterExModule, wxModule);
wxIMPLEMENT_CLASS(wxScrollingDialog, wxDialog);
wxIMPLEMENT_DYNAMIC_CLASS(wxScrollingPropertySheetDialog, wxPropertySheetDialog);

namespace {

bool s_adaptationEnabled = true;
// Null before the module starts and after it exits, so users of it have to allow for null.
wxDialogLayoutAdapterEx* s_adapter = nullptr;

// Room left for the scroll bar when only the other direction scrolls.
const int kScrollBarAllowance = 20;
const int kScrollRate = 10;
const int kDefaultRowBorder = 5;

} // namespace

bool wxDialogHelper::AdaptLayout()
{
    if (!s_adapter)
        return false;
    // The tests of CanAdaptLayout are not repeated here; a second call would wrap content that is
    // already wrapped.
    return s_adapter->AdaptLayout(this);
}

bool wxDialogHelper::CanAdaptLayout()
{
    // Mode 1 wins over the global switch and mode 2 refuses even when the switch is on; with mode
    // 0 the switch decides.
    const bool allowed = m_adaptationMode == 1 || (s_adaptationEnabled && m_adaptationMode != 2);
    return allowed && !m_adaptationDone && m_adaptationLevel != 0 && s_adapter &&
           s_adapter->CanAdaptLayout(this);
}

wxDialogLayoutAdapterEx* wxDialogHelper::GetAdapter()
{
    return s_adapter;
}

wxDialogLayoutAdapterEx* wxDialogHelper::SetAdapter(wxDialogLayoutAdapterEx* adapter)
{
    wxDialogLayoutAdapterEx* previous = s_adapter;
    s_adapter = adapter;
    return previous;
}

bool wxDialogHelper::IsAdaptationEnabled()
{
    return s_adaptationEnabled;
}

// A dialog that fits answers false without being marked done, so it is measured again at its next
// showing, perhaps on a smaller display.
bool wxStandardDialogLayoutAdapterEx::CanAdaptLayout(wxDialogHelper* helper)
{
    wxDialog* dialog = helper->GetHelperWindow();
    if (!dialog || !dialog->GetSizer())
        return false;
    wxSize windowSize;
    wxSize displaySize;
    return GetScrollDirections(dialog, windowSize, displaySize) != 0;
}

bool wxStandardDialogLayoutAdapterEx::AdaptLayout(wxDialogHelper* helper)
{
    wxDialog* dialog = helper->GetHelperWindow();
    if (!dialog)
        return false;
    wxSizer* oldTopSizer = dialog->GetSizer();
    // Without a sizer there is nothing to rearrange, so the dialog counts as adapted.
    if (!oldTopSizer) {
        helper->SetAdaptationDone(true);
        return true;
    }

    // With a book each page scrolls by itself. Whatever lies outside the pages, such as the button
    // row, stays where it is, so no row is searched for.
    if (auto* book = wxDynamicCast(helper->GetContentBook(), wxBookCtrlBase)) {
        wxWindowList windows;
        for (size_t i = 0; i < book->GetPageCount(); ++i) {
            wxWindow* page = book->GetPage(i);
            // A page that is itself a scrolled window is not wrapped, only passed on to be fitted.
            if (auto* scrolled = wxDynamicCast(page, wxScrolledWindow)) {
                windows.Append(scrolled);
                continue;
            }
            wxSizer* pageSizer = page->GetSizer();
            if (!pageSizer)
                continue;
            wxScrolledWindow* scrolled = CreateScrollingWindow(page);
            auto* wrapper = new wxBoxSizer(wxVERTICAL);
            wrapper->Add(scrolled, 1, wxEXPAND, 0);
            // False keeps the toolkit from deleting the old sizer, which is given to the scrolled
            // window below.
            page->SetSizer(wrapper, false);
            // Moved before the sizer follows them: the toolkit checks that a
            // sizer's windows are children of the window it is given to.
            MoveControls(page, scrolled, nullptr);
            scrolled->SetSizer(pageSizer);
            windows.Append(scrolled);
        }
        FitToDisplay(dialog, windows);
        helper->SetAdaptationDone(true);
        return true;
    }

    wxScrolledWindow* scrolled = CreateScrollingWindow(dialog);
    int border = 0;
    // Each later search runs only if the one before found nothing and the level permits it. A
    // search that succeeds has already detached the row from the old sizer, so the row can be
    // added to the new one.
    wxSizer* row = FindButtonRow(true, helper, oldTopSizer, border, 0);
    if (!row && helper->GetAdaptationLevel() > 1)
        row = FindButtonRow(false, helper, oldTopSizer, border, 0);
    if (!row && helper->GetAdaptationLevel() > 2) {
        auto* looseRow = new wxStdDialogButtonSizer;
        int count = 0;
        CollectLooseButtons(helper, looseRow, oldTopSizer, count);
        if (count > 0) {
            // AddButton only remembers the buttons; Realize puts them into the sizer. It has to
            // run before MoveControls, which reads the row's items to see which windows stay on
            // the dialog.
            looseRow->Realize();
            row = looseRow;
        } else {
            delete looseRow;
        }
    }
    if (border == 0)
        border = kDefaultRowBorder;

    // Runs while the dialog still has its old sizer: the body's controls must belong to the
    // scrolled window before that sizer is set on it, and the row's buttons must remain children
    // of the dialog.
    MoveControls(dialog, scrolled, row);

    auto* newTopSizer = new wxBoxSizer(wxVERTICAL);
    dialog->SetSizer(newTopSizer, false);
    newTopSizer->Add(scrolled, 1, wxEXPAND | wxALL, 0);
    if (row)
        newTopSizer->Add(row, 0, wxEXPAND | wxALL, border);
    scrolled->SetSizer(oldTopSizer);

    FitToDisplay(dialog, scrolled);
    helper->SetAdaptationDone(true);
    return true;
}

wxScrolledWindow* wxStandardDialogLayoutAdapterEx::CreateScrollingWindow(wxWindow* parent)
{
    return new wxScrolledWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                wxTAB_TRAVERSAL | wxNO_BORDER | wxHSCROLL | wxVSCROLL, wxT("panel"));
}

// Searches depth first, testing a child sizer before its contents and its contents before its next
// sibling. Borders add up on the way: a row with border 10 inside a sizer with border 5 answers
// 15. If nothing is found, border is left as it was.
wxSizer* wxStandardDialogLayoutAdapterEx::FindButtonRow(bool standardRowsOnly, wxDialogHelper* helper,
                                                        wxSizer* sizer, int& border, int accumulatedBorder)
{
    for (wxSizerItem* item : sizer->GetChildren()) {
        wxSizer* child = item->GetSizer();
        if (!child)
            continue;
        int childBorder = accumulatedBorder;
        if (item->GetFlag() & (wxLEFT | wxRIGHT | wxTOP | wxBOTTOM))
            childBorder += item->GetBorder();

        bool matches = false;
        if (standardRowsOnly) {
            matches = wxDynamicCast(child, wxStdDialogButtonSizer) != nullptr;
        } else if (auto* box = wxDynamicCast(child, wxBoxSizer)) {
            matches = IsButtonRowSizer(helper, box);
        }
        if (matches) {
            // Detaching changes the list being walked, so the search has to return at once.
            sizer->Detach(child);
            border = childBorder;
            return child;
        }
        if (wxSizer* found = FindButtonRow(standardRowsOnly, helper, child, border, childBorder))
            return found;
    }
    return nullptr;
}

bool wxStandardDialogLayoutAdapterEx::IsButtonRowSizer(wxDialogHelper* helper, wxBoxSizer* sizer)
{
    if (sizer->GetOrientation() != wxHORIZONTAL)
        return false;
    // Only a button placed directly in the box counts, not one in a nested sizer.
    for (wxSizerItem* item : sizer->GetChildren()) {
        auto* button = wxDynamicCast(item->GetWindow(), wxButton);
        if (button && IsMainButton(helper, button))
            return true;
    }
    return false;
}

bool wxStandardDialogLayoutAdapterEx::IsMainButton(wxDialogHelper* helper, wxButton* button)
{
    switch (button->GetId()) {
    case wxID_OK:
    case wxID_CANCEL:
    case wxID_YES:
    case wxID_NO:
    case wxID_SAVE:
    case wxID_APPLY:
    case wxID_HELP:
    case wxID_CONTEXT_HELP:
        return true;
    default:
        return helper->HasMainButtonId(button->GetId());
    }
}

// Moves main buttons from the whole sizer tree into the row. Sizers left empty stay in place, and
// count tells the caller whether the row is worth keeping.
bool wxStandardDialogLayoutAdapterEx::CollectLooseButtons(wxDialogHelper* helper, wxStdDialogButtonSizer* row,
                                                          wxSizer* sizer, int& count)
{
    wxSizerItemList::compatibility_iterator node = sizer->GetChildren().GetFirst();
    while (node) {
        // Taken first: detaching deletes the current node.
        wxSizerItemList::compatibility_iterator next = node->GetNext();
        wxSizerItem* item = node->GetData();
        if (auto* button = wxDynamicCast(item->GetWindow(), wxButton)) {
            if (IsMainButton(helper, button)) {
                sizer->Detach(button);
                row->AddButton(button);
                ++count;
            }
        } else if (wxSizer* child = item->GetSizer()) {
            CollectLooseButtons(helper, row, child, count);
        }
        node = next;
    }
    return true;
}

void wxStandardDialogLayoutAdapterEx::MoveControls(wxWindow* oldParent, wxWindow* newParent,
                                                   wxSizer* buttonRow)
{
    DoMoveControls(oldParent, newParent, buttonRow);
}

bool wxStandardDialogLayoutAdapterEx::FitToDisplay(wxWindow* dialog, const wxWindowList& windows)
{
    return DoFitToDisplay(dialog, windows);
}

bool wxStandardDialogLayoutAdapterEx::FitToDisplay(wxWindow* dialog, wxScrolledWindow* window)
{
    wxWindowList windows;
    windows.Append(window);
    return DoFitToDisplay(dialog, windows);
}

int wxStandardDialogLayoutAdapterEx::GetScrollDirections(wxWindow* dialog, wxSize& windowSize,
                                                         wxSize& displaySize)
{
    return DoGetScrollDirections(dialog, windowSize, displaySize);
}

void wxStandardDialogLayoutAdapterEx::DoMoveControls(wxWindow* oldParent, wxWindow* newParent,
                                                     wxSizer* buttonRow)
{
    // A copy: reparenting changes the list being walked. Reparenting child by
    // child in their order keeps the tab order they had (the toolkit appends
    // each to the new parent's children, which is the tab order on this
    // platform, so no native z-order call is needed).
    const wxWindowList children = oldParent->GetChildren();
    for (wxWindow* child : children) {
        // The new parent is itself a child of the old one and cannot be moved into itself.
        if (child == newParent)
            continue;
        if (buttonRow) {
            bool inRow = false;
            // Looks at the row's direct items only; a window in a sizer nested inside the row
            // would be moved.
            for (wxSizerItem* item : buttonRow->GetChildren())
                if (item->GetWindow() == child)
                    inRow = true;
            if (inRow)
                continue;
        }
        child->Reparent(newParent);
    }
}

bool wxStandardDialogLayoutAdapterEx::DoFitToDisplay(wxWindow* dialog, const wxWindowList& windows)
{
    wxSizer* topSizer = dialog->GetSizer();
    if (!topSizer)
        return false;
    topSizer->SetSizeHints(dialog);

    wxSize windowSize;
    wxSize displaySize;
    const int directions = DoGetScrollDirections(dialog, windowSize, displaySize);
    if (directions == 0)
        return true;

    int extraWidth = 0;
    int extraHeight = 0;
    if (!windows.empty()) {
        // A vertical scroll bar takes width from the content, so the dialog is widened if there is
        // room. On a 1024 by 600 work area a 500 by 700 dialog scrolls vertically and becomes 520
        // by 600. When both directions scroll, both sizes come from the display and no allowance
        // applies.
        if (directions == wxVERTICAL && windowSize.x < displaySize.x - kScrollBarAllowance)
            extraWidth = kScrollBarAllowance;
        else if (directions == wxHORIZONTAL && windowSize.y < displaySize.y - kScrollBarAllowance)
            extraHeight = kScrollBarAllowance;
    }

    for (wxWindow* window : windows) {
        auto* scrolled = wxDynamicCast(window, wxScrolledWindow);
        if (!scrolled)
            continue;
        // A rate of 0 turns scrolling off in that direction.
        scrolled->SetScrollRate((directions & wxHORIZONTAL) ? kScrollRate : 0,
                                (directions & wxVERTICAL) ? kScrollRate : 0);
        if (scrolled->GetSizer())
            scrolled->GetSizer()->Fit(scrolled);
    }

    wxSize limit(windowSize.x + extraWidth, windowSize.y + extraHeight);
    if (directions & wxVERTICAL)
        limit.y = displaySize.y;
    if (directions & wxHORIZONTAL)
        limit.x = displaySize.x;

    // SetSizeHints above made the content's full size the minimum; it must be lowered first or the
    // dialog could not shrink to the display.
    dialog->SetMinSize(limit);
    dialog->SetSize(limit);
    dialog->SetSizeHints(limit.x, limit.y, dialog->GetMaxWidth(), dialog->GetMaxHeight());
    return true;
}

int wxStandardDialogLayoutAdapterEx::DoGetScrollDirections(wxWindow* dialog, wxSize& windowSize,
                                                           wxSize& displaySize)
{
    windowSize = dialog->GetSize();
    if (wxSizer* sizer = dialog->GetSizer()) {
        const wxSize minSize = sizer->GetMinSize();
        // The window may be smaller than its content needs, so the larger of the two is compared
        // with the display.
        windowSize.x = wxMax(windowSize.x, minSize.x);
        windowSize.y = wxMax(windowSize.y, minSize.y);
    }

    displaySize = wxSize(0, 0);
    const int index = wxDisplay::GetFromWindow(dialog);
    if (index != wxNOT_FOUND)
        displaySize = wxDisplay(static_cast<unsigned>(index)).GetClientArea().GetSize();
    // With no usable display size the dialog is treated as fitting.
    if (displaySize.x <= 0 || displaySize.y <= 0)
        return 0;

    int directions = 0;
    // A size equal to the display's already counts as too large.
    if (windowSize.y >= displaySize.y)
        directions |= wxVERTICAL;
    if (windowSize.x >= displaySize.x)
        directions |= wxHORIZONTAL;
    return directions;
}

bool wxDialogLayoutAdapterExModule::OnInit()
{
    // Deletes whatever adapter was installed before, so adapters must be allocated with new.
    delete wxDialogHelper::SetAdapter(new wxStandardDialogLayoutAdapterEx);
    return true;
}

void wxDialogLayoutAdapterExModule::OnExit()
{
    delete wxDialogHelper::SetAdapter(nullptr);
}

bool wxScrollingDialog::Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                               const wxSize& size, long style)
{
    return wxDialog::Create(parent, id, title, pos, size, style, wxT("dialog"));
}

bool wxScrollingDialog::Show(bool show)
{
    // Adapting comes first so that the dialog appears at its final size. Hiding never adapts.
    if (show && CanAdaptLayout())
        AdaptLayout();
    return wxDialog::Show(show);
}

int wxScrollingDialog::ShowModal()
{
    // If the toolkit's ShowModal calls Show in turn, the done flag stops a second adaptation.
    if (CanAdaptLayout())
        AdaptLayout();
    return wxDialog::ShowModal();
}

void wxScrollingPropertySheetDialog::CreateButtons(int flags)
{
    wxStdDialogButtonSizerEx* row = wxCreateStdDialogButtonSizerEx(this, flags);
    // The border is one horizontal dialog unit in pixels, so it follows the dialog's font.
    GetInnerSizer()->Add(row, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM,
                         ConvertDialogToPixels(wxSize(1, 0)).x);
}

bool wxScrollingPropertySheetDialog::Show(bool show)
{
    if (show && CanAdaptLayout())
        AdaptLayout();
    return wxPropertySheetDialog::Show(show);
}

int wxScrollingPropertySheetDialog::ShowModal()
{
    if (CanAdaptLayout())
        AdaptLayout();
    return wxPropertySheetDialog::ShowModal();
}
