/*
 * Runs a wizard whose pages scroll when they are too large for the display. Create builds the
 * frame of side bitmap, page area and buttons; ShowPage then makes every page change, from the
 * first page to the null page that means the wizard is finished. Pages either go one at a time
 * into the bitmap row or, once any has been inserted into the page area sizer, share that area
 * with only the current one sized. The first ShowPage sets m_started, which freezes the page size
 * and border, and then lays out the window once. Sizer and wizard measure together: the sizer's
 * minimum is GetPageSize, which in turn asks the sizer for its largest page.
 */
#include "ui/wxScrollingWizard.h"

#include "foundation/DisplayScaling.h"

#include <wx/button.h>
#include <wx/dcmemory.h>
#include <wx/settings.h>
#include <wx/statbmp.h>
#include <wx/statline.h>

// Sent after the page's data has been validated and stored but before the page changes; a handler
// may veto it.
wxDEFINE_EVENT(wxEVT_SCROLLING_WIZARD_BEFORE_CHANGE, wxWizardEvent);
// Sent last in ShowPage, when the page is visible and laid out. OnWizardEvent has no table entry
// for either of these two types.
wxDEFINE_EVENT(wxEVT_SCROLLING_WIZARD_PAGE_SHOWN, wxWizardEvent);

wxIMPLEMENT_DYNAMIC_CLASS(wxScrollingWizard, wxWizard);

namespace {

const int kDefaultPageSize = 270;
const int kSpacing = 5;

} // namespace

wxScrollingWizard::wxScrollingWizard() : wxDialogHelper(nullptr)
{
    SetHelperWindow(this);
    m_bitmapBackgroundColour = *wxWHITE;
    // Placement 0 means the side bitmap is shown as it is; any other value makes FitSideBitmap
    // build one to the height of the page area.
    m_bitmapPlacement = 0;
    m_bitmapMinimumWidth = ScaleForDPI(115);
}

// The page area sizer stays loose until ShowPage adds it to the bitmap row, which happens only if
// a page was inserted into it.
wxScrollingWizard::~wxScrollingWizard()
{
    // Once in the window's sizers it goes with them.
    if (!m_pageAreaInRow)
        delete m_pageAreaSizer;
}

// Calls wxDialog::Create, not the toolkit wizard's, so that only the controls made here exist. The
// help button depends on an extra style that must be set before this call.
bool wxScrollingWizard::Create(wxWindow* parent, int id, const wxString& title, const wxBitmap& bitmap,
                               const wxPoint& pos, long style)
{
    if (!wxDialog::Create(parent, id, title, pos, wxDefaultSize, style, wxT("dialog")))
        return false;
    m_posWizard = pos;
    m_bitmap = bitmap;
    DoCreateControls();
    return true;
}

bool wxScrollingWizard::IsSmallScreen() const
{
    // Relies on the toolkit's screen types rising with screen size.
    return wxSystemSettings::GetScreenType() <= wxSYS_SCREEN_PDA;
}

void wxScrollingWizard::DoCreateControls()
{
    // The Back button, created last, marks the controls as already built.
    if (m_btnPrev)
        return;
    const bool small = IsSmallScreen();
    const int spacing = ScaleForDPI(kSpacing);

    auto* windowSizer = new wxBoxSizer(wxVERTICAL);
    auto* mainColumn = new wxBoxSizer(wxVERTICAL);
    if (small)
        windowSizer->Add(mainColumn, 1, wxEXPAND);
    else
        windowSizer->Add(mainColumn, 1, wxEXPAND | wxALL, spacing);

    m_sizerBmpAndPage = new wxBoxSizer(wxHORIZONTAL);
    mainColumn->Add(m_sizerBmpAndPage, 1, wxEXPAND);
    mainColumn->Add(0, spacing, 0, wxEXPAND);
    const wxBitmap bitmap = m_bitmap.GetBitmapFor(this);
    // Whether a side picture exists is settled here: without a valid bitmap at this point, the
    // pages' own bitmaps are not shown either.
    if (bitmap.IsOk()) {
        wxSize size = wxDefaultSize;
        if (m_bitmapPlacement)
            size.x = m_bitmapMinimumWidth;
        m_statbmp = new wxStaticBitmap(this, wxID_ANY, bitmap, wxDefaultPosition, size);
        m_sizerBmpAndPage->Add(m_statbmp, 0, wxALL, spacing);
        m_sizerBmpAndPage->Add(spacing, 0);
    }
    // Not added to the row yet, as it is not known whether pages will be inserted into it.
    m_pageAreaSizer = new wxScrollingWizardSizer(this);

    if (!small) {
        mainColumn->Add(new wxStaticLine(this, wxID_ANY), 0, wxEXPAND | wxALL, spacing);
        mainColumn->Add(0, spacing, 0, wxEXPAND);
    }

    auto* buttonRow = new wxBoxSizer(wxHORIZONTAL);
    mainColumn->Add(buttonRow, 0, wxALIGN_RIGHT);
    const long buttonStyle = small ? wxBU_EXACTFIT : 0;
    // Created in tab order.
    m_btnNext = new wxButton(this, wxID_FORWARD, _("&Next >"));
    // The translated label is reused with its mnemonic mark removed, so Cancel has no access key.
    wxString cancelLabel = _("&Cancel");
    cancelLabel.Replace(wxT("&"), wxEmptyString);
    auto* cancel =
        new wxButton(this, wxID_CANCEL, cancelLabel, wxDefaultPosition, wxDefaultSize, buttonStyle);
    wxButton* help = nullptr;
    if (GetExtraStyle() & wxWIZARD_EX_HELPBUTTON)
        help = new wxButton(this, wxID_HELP, _("&Help"), wxDefaultPosition, wxDefaultSize, buttonStyle);
    m_btnPrev =
        new wxButton(this, wxID_BACKWARD, _("< &Back"), wxDefaultPosition, wxDefaultSize, buttonStyle);

    if (help)
        buttonRow->Add(help, 0, wxALL, spacing);
    // The sizer sets the visible order Help, Back, Next, Cancel, while creation order makes the
    // tab order Next, Cancel, Help, Back.
    auto* backNext = new wxBoxSizer(wxHORIZONTAL);
    backNext->Add(m_btnPrev);
    backNext->Add(0, 0, 0, wxEXPAND);
    backNext->Add(m_btnNext);
    buttonRow->Add(backNext, 0, wxALL, spacing);
    buttonRow->Add(cancel, 0, wxALL, spacing);

    SetSizer(windowSizer);
}

bool wxScrollingWizard::RunWizard(wxWizardPage* firstPage)
{
    if (!firstPage)
        return false;
    m_firstpage = firstPage;
    // The first page is shown, and the window laid out, before the modal loop starts.
    ShowPage(firstPage, true);
    m_wasModal = true;
    return ShowModal() == wxID_OK;
}

// Ignored once the first page has been shown, because the window is already laid out around the
// size.
void wxScrollingWizard::SetPageSize(const wxSize& size)
{
    if (!m_started)
        m_sizePage = size;
}

void wxScrollingWizard::SetBorder(int border)
{
    if (!m_started)
        m_border = border;
}

// Takes the largest need on each axis separately. With a default of 270 by 270, a requested 400 by
// 200 gives 400 by 270, and a bitmap 300 high raises that to 400 by 300. Inserted pages and those
// chained after them can enlarge it further.
wxSize wxScrollingWizard::GetPageSize() const
{
    wxSize size(ScaleForDPI(kDefaultPageSize), ScaleForDPI(kDefaultPageSize));
    if (IsSmallScreen())
        size = wxSize(wxSystemSettings::GetMetric(wxSYS_SCREEN_X) / 2,
                      wxSystemSettings::GetMetric(wxSYS_SCREEN_Y) / 2);
    size.IncTo(m_sizePage);
    if (m_statbmp) {
        const wxBitmap bitmap = m_bitmap.GetBitmapFor(this);
        if (bitmap.IsOk())
            size.y = wxMax(size.y, bitmap.GetScaledHeight());
    }
    if (m_usingSizer && m_pageAreaSizer)
        size.IncTo(m_pageAreaSizer->GetLargestChildSize());
    return size;
}

template <typename F>
void wxScrollingWizard::ForEachPageFrom(wxWizardPage* first, std::set<wxWizardPage*>& seen, F&& visit)
{
    // A chain that loops back would otherwise be walked for ever.
    for (wxWizardPage* page = first; page && seen.insert(page).second; page = page->GetNext())
        visit(page);
}

// Only enlarges the page size, and follows GetNext as the pages answer it now; a branch chosen
// later by the user is not measured.
void wxScrollingWizard::FitToPage(const wxWizardPage* firstPage)
{
    if (m_started)
        return;
    m_measuring = true;
    std::set<wxWizardPage*> seen;
    ForEachPageFrom(const_cast<wxWizardPage*>(firstPage), seen,
                    [this](wxWizardPage* page) { m_sizePage.IncTo(page->GetBestSize()); });
    m_measuring = false;
}

wxSizer* wxScrollingWizard::GetPageAreaSizer() const
{
    return m_pageAreaSizer;
}

bool wxScrollingWizard::ShowPage(wxWizardPage* page, bool goingForward)
{
    // Done once, before the first page is shown. Insert marked the pages as visible so that they
    // would be measured; they are really hidden here.
    if (!m_started && m_usingSizer && m_pageAreaSizer && !m_pageAreaInRow) {
        m_sizerBmpAndPage->Add(m_pageAreaSizer, 1, wxEXPAND | wxALL, m_border);
        m_pageAreaInRow = true;
        m_pageAreaSizer->HidePages();
    }

    // Before the first page the button still has the Next label it was created with.
    const bool hadNext = m_page ? HasNextPage(m_page) : true;
    wxBitmap previousBitmap;
    if (m_page) {
        wxWizardEvent changing(wxEVT_WIZARD_PAGE_CHANGING, GetId(), goingForward, m_page);
        // A veto counts only if the handler also keeps the event from being skipped. The current
        // page is still in place at this point, so nothing has to be undone.
        if (m_page->GetEventHandler()->ProcessEvent(changing) && !changing.IsAllowed())
            return false;
        m_page->Hide();
        previousBitmap = m_page->GetBitmap();
        if (!m_usingSizer)
            m_sizerBmpAndPage->Detach(m_page);
    }

    // The last page's GetNext answers null, which ends the wizard with success. The finished event
    // has no page and goes to the wizard itself.
    if (!page) {
        EndWizard(wxID_OK);
        wxWizardEvent finished(wxEVT_WIZARD_FINISHED, GetId(), false, nullptr);
        GetEventHandler()->ProcessEvent(finished);
        m_page = nullptr;
        return true;
    }

    m_page = page;
    m_page->TransferDataToWindow();
    // Layout sizes only the current page, so m_page must be set before it.
    if (m_usingSizer) {
        m_pageAreaSizer->Layout();
    } else {
        m_sizerBmpAndPage->Add(m_page, 1, wxEXPAND | wxALL, m_border);
        m_sizerBmpAndPage->SetItemMinSize(m_page, GetPageSize());
    }

    wxBitmap bitmap;
    if (m_statbmp) {
        const wxBitmap defaultBitmap = m_bitmap.GetBitmapFor(this);
        bitmap = m_page->GetBitmap();
        if (!bitmap.IsOk())
            bitmap = defaultBitmap;
        if (!previousBitmap.IsOk())
            previousBitmap = defaultBitmap;
        // With a placement set the bitmap waits until the window is laid out, since its height
        // depends on the page area.
        if (!m_bitmapPlacement && !bitmap.IsSameAs(previousBitmap))
            m_statbmp->SetBitmap(bitmap);
    }

    // Back must be off when there is no previous page: a null page passed to ShowPage would finish
    // the wizard.
    m_btnPrev->Enable(HasPrevPage(m_page));
    const bool hasNext = HasNextPage(m_page);
    // The label is touched only when it has to change: moving from page 2 to page 3 of 3 turns
    // Next into Finish, and going back restores it.
    if (hasNext != hadNext)
        m_btnNext->SetLabel(hasNext ? _("&Next >") : _("&Finish"));
    m_btnNext->SetDefault();

    // Sent before the page is shown, so a handler can still fill in its controls unseen.
    wxWizardEvent changed(wxEVT_WIZARD_PAGE_CHANGED, GetId(), goingForward, m_page);
    m_page->GetEventHandler()->ProcessEvent(changed);
    m_page->Show();
    m_page->SetFocus();
    if (!m_usingSizer)
        m_sizerBmpAndPage->Layout();

    // Set before the layout, so that the largest page size measured from here on is kept.
    if (!m_started) {
        m_started = true;
        LayOutWizard();
    }

    if (m_bitmapPlacement && m_statbmp) {
        FitSideBitmap(bitmap);
        if (!bitmap.IsSameAs(m_statbmp->GetBitmap()))
            m_statbmp->SetBitmap(bitmap);
        if (m_usingSizer)
            m_pageAreaSizer->Layout();
    }

    wxWizardEvent shown(wxEVT_SCROLLING_WIZARD_PAGE_SHOWN, GetId(), goingForward, m_page);
    m_page->GetEventHandler()->ProcessEvent(shown);
    return true;
}

// On a small screen the size and position are left alone. Otherwise the window is adapted if it is
// too large, or else given its content's size as the minimum. It is marked done in each case, so a
// later showing does not adapt it.
void wxScrollingWizard::LayOutWizard()
{
    if (!IsSmallScreen()) {
        if (CanAdaptLayout())
            AdaptLayout();
        else
            GetSizer()->SetSizeHints(this);
        if (m_posWizard == wxDefaultPosition)
            CentreOnScreen();
    }
    SetAdaptationDone(true);
}

// Replaces the helper's version, because the pages have to scroll and not the whole dialog with
// its bitmap and buttons. The adapter is used only to create the scrolled windows.
bool wxScrollingWizard::AdaptLayout()
{
    m_measuring = true;
    auto* standard = wxDynamicCast(GetAdapter(), wxStandardDialogLayoutAdapterEx);
    // Shared by all the walks: a page that is both in the sizer and chained after another must not
    // be wrapped twice.
    std::set<wxWizardPage*> seen;
    wxWindowList scrolledWindows;
    for (wxSizerItem* item : m_pageAreaSizer->GetChildren()) {
        auto* first = wxDynamicCast(item->GetWindow(), wxWizardPage);
        ForEachPageFrom(first, seen, [&](wxWizardPage* page) {
            wxSizer* pageSizer = page->GetSizer();
            if (!pageSizer)
                return;
            wxScrolledWindow* scrolled =
                standard ? standard->CreateScrollingWindow(page)
                         : new wxScrolledWindow(page, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                                wxTAB_TRAVERSAL | wxVSCROLL | wxHSCROLL | wxNO_BORDER,
                                                wxT("panel"));
            auto* wrapper = new wxBoxSizer(wxVERTICAL);
            wrapper->Add(scrolled, 1, wxEXPAND);
            page->SetSizer(wrapper, false);
            // Moved before the sizer follows them: the toolkit checks that a
            // sizer's windows are children of the window it is given to.
            wxStandardDialogLayoutAdapterEx::DoMoveControls(page, scrolled, nullptr);
            scrolled->SetSizer(pageSizer);
            scrolledWindows.Append(scrolled);
        });
    }
    m_measuring = false;
    wxStandardDialogLayoutAdapterEx::DoFitToDisplay(this, scrolledWindows);
    Layout();
    SetAdaptationDone(true);
    return true;
}

// Replaces the caller's bitmap with one fitted to the side area. False means fitting is off; an
// invalid bitmap answers true and is left alone.
bool wxScrollingWizard::FitSideBitmap(wxBitmap& bitmap)
{
    if (!m_bitmapPlacement)
        return false;
    if (!bitmap.IsOk())
        return true;

    const wxSize area = m_pageAreaSizer ? m_pageAreaSizer->GetSize() : wxSize(0, 0);
    // Before the page area has been laid out its size is zero, so the planned page height is used.
    const int height = area == wxSize(0, 0) ? GetPageSize().y : area.y;
    const int width = wxMax(bitmap.GetScaledWidth(), m_bitmapMinimumWidth);
    const wxBitmap shown = m_statbmp ? m_statbmp->GetBitmap() : wxNullBitmap;
    // Reuses the last result if the source and height are unchanged and that result is still on
    // display.
    if (shown.IsOk() && shown.GetScaledHeight() == height && m_sideBitmapBuilt.IsOk() &&
        bitmap.IsSameAs(m_sideBitmapSource) && shown.IsSameAs(m_sideBitmapBuilt)) {
        bitmap = m_sideBitmapBuilt;
        return true;
    }

    wxBitmap built(width, height);
    {
        // The inner block ends the DC before the bitmap is used elsewhere; a bitmap must not stay
        // selected in a memory DC.
        wxMemoryDC dc(built);
        dc.SetBackground(wxBrush(m_bitmapBackgroundColour));
        dc.Clear();
        if (m_bitmapPlacement & wxWIZARD_TILE) {
            TileBitmap(wxRect(0, 0, width, height), dc, bitmap);
        } else {
            wxBitmap source = bitmap;
            // Enlarges a narrow source in proportion. A 100 by 200 bitmap at width 115 becomes 115
            // by 230: 230.5 cut to a whole number.
            if (source.GetScaledWidth() < width) {
                const int scaledHeight = static_cast<int>(
                    static_cast<double>(source.GetScaledHeight()) * width / source.GetScaledWidth() + 0.5);
                source = wxBitmap(source.ConvertToImage().Scale(width, scaledHeight, wxIMAGE_QUALITY_HIGH));
            }
            int x = 0;
            if (!(m_bitmapPlacement & wxWIZARD_HALIGN_LEFT)) {
                x = width - source.GetScaledWidth();
                if (!(m_bitmapPlacement & wxWIZARD_HALIGN_RIGHT))
                    x /= 2;
            }
            int y = 0;
            // With height 270 and a source 230 high, y is 0 at the top, 40 at the bottom and 20
            // when centred. A taller source gives a negative y and is cropped.
            if (!(m_bitmapPlacement & wxWIZARD_VALIGN_TOP)) {
                y = height - source.GetScaledHeight();
                if (!(m_bitmapPlacement & wxWIZARD_VALIGN_BOTTOM))
                    y /= 2;
            }
            dc.DrawBitmap(source, x, y, true);
        }
    }
    // The source must be kept before bitmap is overwritten, or the reuse test above would compare
    // the wrong picture.
    m_sideBitmapSource = bitmap;
    m_sideBitmapBuilt = built;
    bitmap = built;
    return true;
}

// A modeless wizard is only hidden here; OnWizardEvent destroys it.
void wxScrollingWizard::EndWizard(int code)
{
    if (m_wasModal && IsModal()) {
        EndModal(code);
    } else {
        SetReturnCode(code);
        Hide();
    }
}

void wxScrollingWizard::OnBackOrNextButton(wxCommandEvent& event)
{
    if (!m_page)
        return;
    const bool forward = event.GetId() == wxID_FORWARD;
    // Going back needs valid data too, not only going forward.
    if (!m_page->Validate() || !m_page->TransferDataFromWindow())
        return;
    wxWizardEvent before(wxEVT_SCROLLING_WIZARD_BEFORE_CHANGE, GetId(), forward, m_page);
    if (m_page->GetEventHandler()->ProcessEvent(before) && !before.IsAllowed())
        return;
    // The target is looked up after the event, so a handler can still change which page follows.
    ShowPage(forward ? m_page->GetNext() : m_page->GetPrev(), forward);
}

void wxScrollingWizard::OnCancelButton(wxCommandEvent& WXUNUSED(event))
{
    wxWizardEvent cancel(wxEVT_WIZARD_CANCEL, GetId(), false, m_page);
    // The page gets the event first; before any page is shown it goes to the wizard.
    wxEvtHandler* target = m_page ? m_page->GetEventHandler() : GetEventHandler();
    if (target->ProcessEvent(cancel) && !cancel.IsAllowed())
        return;
    EndWizard(wxID_CANCEL);
}

void wxScrollingWizard::OnHelpButton(wxCommandEvent& WXUNUSED(event))
{
    if (!m_page)
        return;
    wxWizardEvent help(wxEVT_WIZARD_HELP, GetId(), true, m_page);
    m_page->GetEventHandler()->ProcessEvent(help);
}

void wxScrollingWizard::OnWizardEvent(wxWizardEvent& event)
{
    // Dialogs block the upward travel of events; these still reach the parent.
    if (!(GetExtraStyle() & wxWS_EX_BLOCK_EVENTS)) {
        event.Skip();
    } else {
        wxWindow* parent = GetParent();
        if (!parent || !parent->GetEventHandler()->ProcessEvent(event))
            event.Skip();
    }
    const wxEventType type = event.GetEventType();
    // A modeless wizard has no caller waiting to destroy it. Destroying a top-level window is
    // normally put off until idle time, so the method that sent the event can still finish.
    if (!m_wasModal && event.IsAllowed() && (type == wxEVT_WIZARD_FINISHED || type == wxEVT_WIZARD_CANCEL))
        Destroy();
}

// The first insertion switches the wizard to the shared page area. It must come before the first
// ShowPage, the only time the area is added to the row.
wxSizerItem* wxScrollingWizardSizer::Insert(size_t index, wxSizerItem* item)
{
    m_owner->m_usingSizer = true;
    // Counted in the layout while hidden: the flag is set without showing.
    if (item->IsWindow())
        item->GetWindow()->wxWindowBase::Show();
    return wxSizer::Insert(index, item);
}

wxSize wxScrollingWizardSizer::CalcMin()
{
    return m_owner->GetPageSize();
}

void wxScrollingWizardSizer::RepositionChildren(const wxSize& WXUNUSED(minSize))
{
    // Hidden pages keep their old size and get the area's size when they become current.
    if (wxWizardPage* page = m_owner->m_page)
        page->SetSize(wxRect(m_position, m_size));
}

void wxScrollingWizardSizer::HidePages()
{
    for (wxSizerItem* item : GetChildren())
        if (item->IsWindow())
            item->GetWindow()->Hide();
}

wxSize wxScrollingWizardSizer::GetLargestChildSize()
{
    // A size of -1 on an axis means not measured yet. Before the start the result is not kept, as
    // pages may still be added.
    if (m_largestChildSize.IsFullySpecified())
        return m_largestChildSize;
    wxSize largest(0, 0);
    for (wxSizerItem* item : GetChildren()) {
        largest.IncTo(item->CalcMin());
        largest.IncTo(GetFollowingPagesSize(item));
    }
    if (m_owner->m_started)
        m_largestChildSize = largest;
    return largest;
}

// Covers pages that are reached through GetNext without being in the sizer. Pages that have no
// sizer add nothing.
wxSize wxScrollingWizardSizer::GetFollowingPagesSize(wxSizerItem* item)
{
    wxSize largest(0, 0);
    auto* page = wxDynamicCast(item->GetWindow(), wxWizardPage);
    if (!page)
        return largest;
    // Saved and restored so that a walk already under way is not marked as ended.
    const bool wasMeasuring = m_owner->m_measuring;
    m_owner->m_measuring = true;
    std::set<wxWizardPage*> seen;
    m_owner->ForEachPageFrom(page->GetNext(), seen, [&](wxWizardPage* next) {
        if (wxSizer* sizer = next->GetSizer())
            largest.IncTo(sizer->CalcMin());
    });
    m_owner->m_measuring = wasMeasuring;
    return largest;
}

// Ours come first in the search, so the toolkit wizard's own handlers for
// these ids never run.
// clang-format off
wxBEGIN_EVENT_TABLE(wxScrollingWizard, wxWizard)
    EVT_BUTTON(wxID_FORWARD, wxScrollingWizard::OnBackOrNextButton)
    EVT_BUTTON(wxID_BACKWARD, wxScrollingWizard::OnBackOrNextButton)
    EVT_BUTTON(wxID_CANCEL, wxScrollingWizard::OnCancelButton)
    EVT_BUTTON(wxID_HELP, wxScrollingWizard::OnHelpButton)
    EVT_WIZARD_PAGE_CHANGED(wxID_ANY, wxScrollingWizard::OnWizardEvent)
    EVT_WIZARD_PAGE_CHANGING(wxID_ANY, wxScrollingWizard::OnWizardEvent)
    EVT_WIZARD_CANCEL(wxID_ANY, wxScrollingWizard::OnWizardEvent)
    EVT_WIZARD_FINISHED(wxID_ANY, wxScrollingWizard::OnWizardEvent)
    EVT_WIZARD_HELP(wxID_ANY, wxScrollingWizard::OnWizardEvent)
wxEND_EVENT_TABLE()
