/*
 * Arranges one editor window and a stack of bars inside a panel and paints what they leave
 * uncovered. LayoutWindows places the shown bars, then either lets the editor fill the rest or
 * centres it as a page with margins and room for a side window. It records the outcome in
 * m_editorFillsClient and m_editorRect, from which PaintContainer works out background, page
 * border and separator, so a layout must come before painting and the pixel offsets in both must
 * agree. A resize runs the layout and AddBar does so on request, but RemoveBar and RemoveAllBars
 * leave it to the caller.
 */
#include "richtextutils/wxEditorContainerWindow.h"

#include "foundation/SystemColours.h"

#include <wx/dcclient.h>
#include <wx/scrolwin.h>
#include <wx/settings.h>

#include <algorithm>

wxIMPLEMENT_DYNAMIC_CLASS(wxEditorContainerWindow, wxPanel);

wxEditorContainerWindow::wxEditorContainerWindow(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                                 const wxSize& size, long style, int containerFlags)
{
    // Init comes first because it resets the container flags, which Create then sets from its
    // argument.
    Init();
    Create(parent, id, pos, size, style, containerFlags);
}

wxEditorContainerWindow::~wxEditorContainerWindow() = default;

void wxEditorContainerWindow::Init()
{
    m_containerFlags = 0;
    m_borderColour = GetDefaultBorderColour();
    m_pageBackgroundColour = *wxWHITE;
    m_lineColour = wxColour(172, 168, 153);
    m_useBackgroundColour = true;
    m_editorWindow = nullptr;
    m_fullWidth = false;
    m_fitPageToEditor = false;
    m_editorFillsClient = true;
    m_pageMarginX = 5;
    m_pageMarginY = 5;
    m_maxPageWidth = 400;
}

bool wxEditorContainerWindow::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                     long style, int containerFlags)
{
    m_containerFlags = containerFlags;
    if (!(containerFlags & NoFullRepaint))
        style |= wxFULL_REPAINT_ON_RESIZE;
    wxPanel::Create(parent, id, pos, size, style, wxS("panel"));
    return true;
}

std::vector<wxWindow*> wxEditorContainerWindow::LiveBars() const
{
    std::vector<wxWindow*> bars;
    // The list holds weak references: a bar destroyed elsewhere turns null and is skipped here,
    // though its empty slot stays in m_bars.
    for (const auto& bar : m_bars)
        if (bar)
            bars.push_back(bar.get());
    return bars;
}

bool wxEditorContainerWindow::AddBar(wxWindow* window, bool layoutNow)
{
    if (window && !HasBar(window))
        m_bars.emplace_back(window);
    if (layoutNow)
        LayoutWindows();
    return true;
}

bool wxEditorContainerWindow::RemoveBar(wxWindow* window, bool destroy)
{
    auto found = std::find_if(m_bars.begin(), m_bars.end(),
                              [window](const wxWeakRef<wxWindow>& bar) { return window && bar == window; });
    if (found == m_bars.end())
        return false;
    // The entry goes before the window is destroyed, so the list does not refer to a window being
    // torn down.
    m_bars.erase(found);
    if (destroy)
        window->Destroy();
    return true;
}

bool wxEditorContainerWindow::HasBar(wxWindow* window) const
{
    return window && std::any_of(m_bars.begin(), m_bars.end(),
                                 [window](const wxWeakRef<wxWindow>& bar) { return bar == window; });
}

bool wxEditorContainerWindow::RemoveAllBars(bool destroy)
{
    const std::vector<wxWindow*> bars = LiveBars();
    m_bars.clear();
    if (destroy)
        for (wxWindow* bar : bars)
            bar->Destroy();
    return true;
}

// Indexes count only bars that still exist, so they shift down when an earlier bar is destroyed.
wxWindow* wxEditorContainerWindow::GetBar(int index) const
{
    const std::vector<wxWindow*> bars = LiveBars();
    if (index < 0 || index >= static_cast<int>(bars.size()))
        return nullptr;
    return bars[index];
}

int wxEditorContainerWindow::GetBarCount() const
{
    return static_cast<int>(LiveBars().size());
}

void wxEditorContainerWindow::ShowEditor(bool show)
{
    if (m_editorWindow)
        m_editorWindow->Show(show);
    LayoutWindows();
}

bool wxEditorContainerWindow::GetEditorBestSize(wxSize& size)
{
    wxWindow* editor = m_editorWindow.get();
    if (!editor)
        return false;
    // A scrolling window reports a token best size; without its scroll rate it reports what its
    // content needs.
    auto* scroller = dynamic_cast<wxScrollHelperBase*>(editor);
    int rateX = 0;
    int rateY = 0;
    if (scroller)
        scroller->GetScrollPixelsPerUnit(&rateX, &rateY);
    if (scroller && (rateX != 0 || rateY != 0)) {
        scroller->SetScrollRate(0, 0);
        // wxWidgets caches best sizes, so the old value must be dropped for the query to take the
        // zero scroll rate into account.
        editor->InvalidateBestSize();
        size = editor->GetBestSize();
        scroller->SetScrollRate(rateX, rateY);
    } else
        size = editor->GetBestSize();
    return true;
}

wxSize wxEditorContainerWindow::GetPageSizeLimit(const wxSize& WXUNUSED(available))
{
    wxSize size;
    GetEditorBestSize(size);
    return size;
}

// A width of zero means no side window: LayoutWindows then counts two gaps instead of three and
// may let the editor fill the client area.
wxSize wxEditorContainerWindow::GetSideWindowSize()
{
    return wxSize(0, 0);
}

void wxEditorContainerWindow::PlaceSideWindow(const wxRect& WXUNUSED(rect)) {}

void wxEditorContainerWindow::LayoutWindows()
{
    const wxSize client = GetClientSize();
    const int width = client.x;
    int height = client.y;
    int top = GetClientAreaOrigin().y;
    wxWindow* editor = m_editorWindow.get();
    int editorClientWidth = 0;
    int editorBarTop = 0;
    if (editor) {
        editorClientWidth = editor->GetClientSize().x;
        editorBarTop = editor->GetClientAreaOrigin().y;
    }

    const bool barsAtBottom = (m_containerFlags & BarsAtBottom) != 0;
    bool barShown = false;
    wxWindow* lastOuterBar = nullptr;
    for (wxWindow* bar : LiveBars()) {
        if (!bar->IsShown())
            continue;
        barShown = true;
        const int barHeight = bar->GetSize().y;
        // A bar that is a child of the editor is placed in the editor's coordinates and takes no
        // height from the container.
        if (editor && bar->GetParent() == editor) {
            bar->SetSize(0, editorBarTop, editorClientWidth, barHeight);
            editorBarTop += barHeight;
            continue;
        }
        lastOuterBar = bar;
        if (barsAtBottom) {
            // The height shrinks first so that the bar lands on the new lower edge: with a client
            // height of 300 and top 0, a 30-pixel bar goes to 270 and a following 20-pixel bar
            // above it, to 250.
            height -= barHeight;
            bar->SetSize(0, top + height, width, barHeight);
        } else {
            bar->SetSize(0, top, width, barHeight);
            top += barHeight;
            height -= barHeight;
        }
    }

    const int border = (m_borderMode & FramedContent) ? 2 : 0;
    // The frame takes one pixel on each side. With the default maximum of 400, a framed client
    // must be at least 403 wide before the editor becomes a page.
    const bool pagePossible = !m_fullWidth && width - border > m_maxPageWidth;
    if (barShown && lastOuterBar &&
        ((m_containerFlags & AlwaysSeparator) ||
         ((m_containerFlags & SeparatorInPageMode) && pagePossible))) {
        // Reserves the one-pixel row in which PaintContainer draws the separator line.
        height -= 1;
        if (!barsAtBottom)
            top += 1;
    }

    if (!editor) {
        // Without an editor the area beside the bars is all background, and this value makes
        // PaintContainer fill it.
        m_editorFillsClient = false;
        return;
    }

    const wxSize side = GetSideWindowSize();
    wxRect rect;
    if (side.x <= 0 && !pagePossible) {
        m_editorFillsClient = true;
        rect = wxRect(0, top, width, std::max(height, 1));
        if (m_borderMode & FramedContent)
            rect = wxRect(1, top + 1, width - border, std::max(height, 1) - border);
    } else {
        // The spare width is split evenly: one gap on each outer side, plus one between side
        // window and page. With a width of 1000, a page of 400, a side window of 100 and no frame,
        // each gap is 500 / 3 = 166, so the side window starts at 166 and the page at 2 * 166 +
        // 100 = 432.
        const int gaps = side.x > 0 ? 3 : 2;
        int pageWidth = width - gaps * m_pageMarginX - side.x - border;
        int pageHeight = std::max(height - 2 * m_pageMarginY - border, 1);
        // Fitting uses the editor's best size in place of m_maxPageWidth, so a fitted page may be
        // wider than that maximum, within the room the margins leave.
        if (m_fitPageToEditor) {
            wxSize best;
            GetEditorBestSize(best);
            pageWidth = std::min(pageWidth, best.x);
            pageHeight = std::min(pageHeight, best.y);
        } else
            pageWidth = std::min(pageWidth, m_maxPageWidth);
        // A client narrower than the margins and the side window leaves no room; a negative width would
        // mean "keep the current width" to the toolkit.
        pageWidth = std::max(pageWidth, 1);
        m_editorFillsClient = false;
        const int gap = (width - pageWidth - side.x - border) / gaps;
        const int pageTop = top + (height - pageHeight) / 2;
        PlaceSideWindow(wxRect(gap, pageTop, side.x, side.y));
        rect = wxRect((gaps - 1) * gap + side.x, pageTop, pageWidth, pageHeight);
    }

    m_editorRect = rect;
    // An editor already in place is left alone, so repeated layouts cause no needless resizing.
    if (editor->GetRect() != rect)
        editor->SetSize(rect);
}

void wxEditorContainerWindow::SetFocus()
{
    if (!IsShown())
        return;
    if (m_editorWindow && m_editorWindow->IsEnabled())
        m_editorWindow->SetFocus();
    else
        wxPanel::SetFocus();
}

wxWindow* wxEditorContainerWindow::GetLastShownBar() const
{
    wxWindow* last = nullptr;
    for (wxWindow* bar : LiveBars())
        if (bar->IsShown())
            last = bar;
    return last;
}

void wxEditorContainerWindow::PaintContainer(wxDC& dc)
{
    const wxSize client = GetClientSize();
    if (!m_editorFillsClient) {
        if (m_useBackgroundColour) {
            dc.SetPen(wxPen(m_pageBackgroundColour));
            dc.SetBrush(wxBrush(m_pageBackgroundColour));
            // The size checks keep the tiling loops finite, since a step of zero would not reach
            // the edge.
            dc.DrawRectangle(0, 0, client.x, client.y);
        } else if (m_backgroundBitmap.IsOk() && m_backgroundBitmap.GetWidth() > 0 &&
                   m_backgroundBitmap.GetHeight() > 0) {
            for (int y = 0; y < client.y; y += m_backgroundBitmap.GetHeight())
                for (int x = 0; x < client.x; x += m_backgroundBitmap.GetWidth())
                    dc.DrawBitmap(m_backgroundBitmap, x, y, true);
        }
        if (m_borderMode & (PageBorder | PageBorderThemed)) {
            const wxColour colour =
                m_borderColour.IsOk() ? m_borderColour : wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT);
            dc.SetPen(wxPen(colour));
            dc.SetBrush(*wxTRANSPARENT_BRUSH);
            // The border lies one pixel outside the editor on each side, where the editor does not
            // cover it; the transparent brush keeps the background inside.
            dc.DrawRectangle(m_editorRect.x - 1, m_editorRect.y - 1, m_editorRect.width + 2,
                             m_editorRect.height + 2);
        }
    }

    const bool barsAtBottom = (m_containerFlags & BarsAtBottom) != 0;
    wxWindow* lastBar = GetLastShownBar();
    if (lastBar && ((m_containerFlags & AlwaysSeparator) ||
                    ((m_containerFlags & SeparatorInPageMode) && !m_editorFillsClient))) {
        const wxRect barRect = lastBar->GetRect();
        // This is the row LayoutWindows set aside: just above the last bar when bars sit at the
        // bottom, otherwise just below it.
        const int y = barsAtBottom ? barRect.y - 1 : barRect.y + barRect.height;
        dc.SetPen(wxPen(m_lineColour, 1, wxPENSTYLE_SOLID));
        dc.SetLogicalFunction(wxCOPY);
        dc.DrawLine(0, y, client.x, y);
    }

    if (m_borderMode & FramedContent) {
        int top = 0;
        int bottom = client.y;
        // The frame starts where the bars end, so it surrounds the content and not the bars.
        if (lastBar) {
            const wxRect barRect = lastBar->GetRect();
            if (barsAtBottom)
                bottom = barRect.y;
            else
                top = barRect.y + barRect.height;
        }
        dc.SetPen(wxPen(m_lineColour));
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawRectangle(0, top, client.x, bottom - top);
    }
}

void wxEditorContainerWindow::OnSize(wxSizeEvent& WXUNUSED(event))
{
    // Size events can still arrive during teardown, when the windows should no longer be moved.
    if (!IsBeingDeleted())
        LayoutWindows();
}

// The paint handler covers the whole client area, so erasing first would only flicker.
void wxEditorContainerWindow::OnEraseBackground(wxEraseEvent& WXUNUSED(event)) {}

void wxEditorContainerWindow::OnPaint(wxPaintEvent& WXUNUSED(event))
{
    // A paint handler must create a wxPaintDC even if it draws nothing; otherwise Windows keeps
    // sending paint events.
    wxPaintDC dc(this);
    PaintContainer(dc);
}

// clang-format off
wxBEGIN_EVENT_TABLE(wxEditorContainerWindow, wxPanel)
    EVT_SIZE(wxEditorContainerWindow::OnSize)
    EVT_ERASE_BACKGROUND(wxEditorContainerWindow::OnEraseBackground)
    EVT_PAINT(wxEditorContainerWindow::OnPaint)
wxEND_EVENT_TABLE()
// clang-format on
