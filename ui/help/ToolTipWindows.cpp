/*
 * Each tip is a popup holding one child window: an HTML page or a painted line of text. Setting
 * the content also sizes the tip, so it has to come before PositionNearRect, which works from the
 * current size. ShowTip starts a one-shot timer; that timer, Escape and a close event all lead to
 * HideTip, which hides the tip and, if asked, queues its destruction. A default-constructed tip
 * has neither popup nor child until CreateTip and CreateContentWindow are called.
 */
#include "ui/help/ToolTipWindows.h"

#include "foundation/DisplayScaling.h"

#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/display.h>
#include <wx/html/htmlwin.h>
#include <wx/settings.h>
#include <wx/weakref.h>

wxIMPLEMENT_ABSTRACT_CLASS(wxToolTipWindowBase, wxPopupWindow);
wxIMPLEMENT_DYNAMIC_CLASS(wxHtmlToolTip, wxToolTipWindowBase);
wxIMPLEMENT_DYNAMIC_CLASS(wxTextToolTip, wxToolTipWindowBase);

wxBEGIN_EVENT_TABLE(wxToolTipWindowBase, wxPopupWindow)
    EVT_CLOSE(wxToolTipWindowBase::OnClose)
    EVT_TIMER(wxID_ANY, wxToolTipWindowBase::OnTimer)
    EVT_CHAR(wxToolTipWindowBase::OnChar)
wxEND_EVENT_TABLE()

wxToolTipWindowBase::wxToolTipWindowBase() : m_timer(this)
{
}

wxToolTipWindowBase::wxToolTipWindowBase(wxWindow* owner) : m_owner(owner), m_timer(this)
{
    // CreateTip is virtual, but during construction this class's version runs, not a derived
    // override.
    CreateTip();
}

wxToolTipWindowBase::~wxToolTipWindowBase()
{
    if (m_timer.IsRunning())
        m_timer.Stop();
}

bool wxToolTipWindowBase::CreateTip()
{
    wxWindow* parent = m_owner ? wxGetTopLevelParent(m_owner) : nullptr;
    wxPopupWindow::Create(parent, wxBORDER_SIMPLE);
    return true;
}

void wxToolTipWindowBase::ShowTip()
{
    if (m_timer.IsRunning())
        m_timer.Stop();
    m_timer.StartOnce(m_timeout);
    Show();
    Raise();
    // The focus brings Escape to the tip's character handlers.
    SetFocus();
}

void wxToolTipWindowBase::HideTip()
{
    if (m_timer.IsRunning())
        m_timer.Stop();
    Hide();
    // Hiding may come from the tip's own timer, key or close handling: it goes once that is done.
    if (m_destroyOnHide && !m_destroying) {
        // Never cleared again, so a second HideTip before the queued call runs does not queue
        // another Destroy.
        m_destroying = true;
        // The owner's window may take the tip with it before then.
        wxWeakRef<wxToolTipWindowBase> self(this);
        wxTheApp->CallAfter([self] {
            if (self)
                self->Destroy();
        });
    }
}

wxRect wxToolTipWindowBase::GetArea() const
{
    if (m_owner) {
        // A child's position is relative to its parent's client area and has to be converted;
        // without a parent it is already a screen position.
        const wxPoint position =
            m_owner->GetParent() ? m_owner->GetParent()->ClientToScreen(m_owner->GetPosition()) : m_owner->GetPosition();
        return wxRect(position, m_owner->GetSize());
    }
    const int display = wxDisplay::GetFromWindow(this);
    return wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetClientArea();
}

void wxToolTipWindowBase::PositionNearRect(const wxRect& rect)
{
    const wxSize size = GetSize();
    const int tw = size.x;
    const int th = size.y;
    const int g = m_margin;
    const wxRect area = GetArea();
    const int right = area.x + area.width - 1;
    const int bottom = area.y + area.height - 1;
    // With an area from 0 to 799, a margin of 10 and a tip 150 wide, a rectangle at 100 of width
    // 50 puts the tip at 159. For one at 700 the tip would reach 909, so it goes to the left, at
    // 700 - 10 - 150 = 540.
    int x = rect.x + rect.width - 1 + g;
    if (rect.x + rect.width + g + tw - 1 > right)
        x = rect.x - g - tw;
    int y = rect.y;
    // In an area 600 high, a tip of height 100 at 550 would end at 649; it moves up to 499 and
    // ends at 598.
    if (rect.y + th - 1 > bottom)
        y = area.y + area.height - th - 1;
    // Still true after the flip to the left when the rectangle itself lies well beyond the right
    // edge.
    if (x + tw - 1 > right)
        x = area.x + area.width - tw - 1;
    Move(x, y);
}

void wxToolTipWindowBase::OnClose(wxCloseEvent&)
{
    // The handler does not destroy the window, so closing only hides it and HideTip decides about
    // destruction.
    HideTip();
}

void wxToolTipWindowBase::OnTimer(wxTimerEvent&)
{
    // A tip that is already hidden is left alone, as HideTip could queue its destruction.
    if (IsShown())
        HideTip();
}

void wxToolTipWindowBase::OnChar(wxKeyEvent& event)
{
    if (event.GetKeyCode() == WXK_ESCAPE)
        HideTip();
    else
        event.Skip();
}

wxHtmlToolTip::wxHtmlToolTip(wxWindow* owner) : wxToolTipWindowBase(owner)
{
    CreateContentWindow();
}

void wxHtmlToolTip::CreateContentWindow()
{
    m_page = new wxHtmlWindow(this, wxID_ANY, wxDefaultPosition, wxSize(ScaleForDPI(m_tipWidth), 100),
                              wxBORDER_NONE | wxHW_SCROLLBAR_NEVER, wxS("htmlWindow"));
    m_page->SetBorders(4);
    // The page has the keyboard: Escape there is the tip's.
    m_page->Bind(wxEVT_CHAR, &wxHtmlToolTip::OnChar, static_cast<wxToolTipWindowBase*>(this));
}

void wxHtmlToolTip::SetTipContent(const wxString& html)
{
    const int width = ScaleForDPI(m_tipWidth);
    const int height = ScaleForDPI(100);
    m_page->SetPage(html);
    // Returns the height the text needs at a width, 0 when the page has no content; the page stays
    // laid out at that width.
    const auto layOut = [this, height](int w) {
        m_page->SetSize(w, height);
        m_page->Layout();
        wxHtmlContainerCell* cell = m_page->GetInternalRepresentation();
        return cell ? cell->GetHeight() : 0;
    };
    const int startHeight = layOut(width);
    bool narrowed = false;
    if (width > 40) {
        int last = width;
        for (int w = width; w > 40; w -= 5) {
            // Growth of up to 6 pixels is tolerated. If the text is 40 high at 150 and at 120 but
            // 55 at 115, the page goes back to 120, the last width that held.
            if (layOut(w) > startHeight + 6) {
                layOut(last);
                narrowed = true;
                break;
            }
            last = w;
        }
    }
    // Text that never grew taller, such as a single short word, leaves the loop at its narrowest
    // layout, so the full width is restored.
    if (!narrowed)
        layOut(width);
    wxHtmlContainerCell* cell = m_page->GetInternalRepresentation();
    const int contentWidth = cell ? cell->GetWidth() : 0;
    const int contentHeight = cell ? cell->GetHeight() : 0;
    const wxSize fitted(contentWidth > m_tipWidth ? contentWidth : m_page->GetSize().x, contentHeight + 4);
    m_page->SetSize(fitted);
    m_page->SetInitialSize(fitted);
    SetClientSize(m_page->GetSize());
}

wxBEGIN_EVENT_TABLE(wxTextToolTip, wxToolTipWindowBase)
    EVT_SIZE(wxTextToolTip::OnSize)
wxEND_EVENT_TABLE()

wxTextToolTip::wxTextToolTip(wxWindow* owner) : wxToolTipWindowBase(owner)
{
    // Serves both as the gap to the rectangle in PositionNearRect and as the inset of the text in
    // OnPaint.
    m_margin = 3;
    CreateContentWindow();
}

void wxTextToolTip::CreateContentWindow()
{
    m_textWindow = new wxTextToolTipWindow(this, wxID_ANY, wxDefaultPosition, wxSize(ScaleForDPI(m_tipWidth), 100),
                                           wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE);
    // OnChar is a member of the base class, so the handler object is passed as the base to match
    // the member pointer's type.
    m_textWindow->Bind(wxEVT_CHAR, &wxTextToolTip::OnChar, static_cast<wxToolTipWindowBase*>(this));
}

void wxTextToolTip::SetTipContent(const wxString& text)
{
    m_text = text;
    if (!m_textWindow)
        return;
    const int m = ScaleForDPI(m_margin);
    wxClientDC dc(this);
    dc.SetFont(m_textWindow->GetFont());
    const int textHeight = dc.GetTextExtent(wxS("Xy")).y;
    const wxSize wanted(m_tipWidth, textHeight + 2 * m);
    if (GetSize() != wanted)
        SetSize(wanted);
    // Needed even when the size is unchanged, since the text may differ; no erasing, as OnPaint
    // fills the whole area.
    m_textWindow->Refresh(false);
}

void wxTextToolTip::SetTipBackgroundColour(const wxColour& colour)
{
    if (m_textWindow)
        m_textWindow->SetBackgroundColour(colour);
}

void wxTextToolTip::SetTipForegroundColour(const wxColour& colour)
{
    if (m_textWindow)
        m_textWindow->SetForegroundColour(colour);
}

void wxTextToolTip::SetTipFont(const wxFont& font)
{
    // The tip's height is not measured again here, so set the font before the content.
    if (m_textWindow)
        m_textWindow->SetFont(font);
}

void wxTextToolTip::DoSetSize(int x, int y, int width, int height, int sizeFlags)
{
    wxToolTipWindowBase::DoSetSize(x, y, width, height, sizeFlags | wxSIZE_AUTO);
}

void wxTextToolTip::OnSize(wxSizeEvent&)
{
    if (m_textWindow)
        m_textWindow->SetSize(GetClientSize());
}

wxTextToolTipWindow::wxTextToolTipWindow(wxTextToolTip* tip, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                         long style)
    : wxWindow(tip, id, pos, size, style, wxS("panel")), m_tip(tip)
{
    // OnPaint draws the background itself; letting the system erase it first would flicker.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
    SetForegroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT));
    if (!m_hasFont)
        SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    PrepareBuffer();
    Bind(wxEVT_SIZE, &wxTextToolTipWindow::OnSize, this);
    Bind(wxEVT_PAINT, &wxTextToolTipWindow::OnPaint, this);
}

void wxTextToolTipWindow::PrepareBuffer()
{
    const wxSize size = GetClientSize();
    if (size.x < 0 || size.y < 0)
        return;
    // A bitmap needs at least one pixel each way, so a client area of 0 by 22 gets a buffer of 1
    // by 22.
    if (!m_buffer.IsOk() || m_buffer.GetSize() != size)
        m_buffer = wxBitmap(std::max(size.x, 1), std::max(size.y, 1));
}

void wxTextToolTipWindow::OnSize(wxSizeEvent&)
{
    PrepareBuffer();
    Refresh(false);
}

void wxTextToolTipWindow::OnPaint(wxPaintEvent&)
{
    PrepareBuffer();
    // Drawing goes to m_buffer and reaches the screen when dc is destroyed, so the early return
    // below still shows the background.
    wxBufferedPaintDC dc(this, m_buffer);
    const wxSize size = GetClientSize();
    dc.SetBrush(wxBrush(GetBackgroundColour()));
    dc.SetPen(wxPen(GetBackgroundColour(), 1));
    dc.DrawRectangle(0, 0, size.x, size.y);
    if (!m_tip)
        return;
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.SetTextForeground(GetForegroundColour());
    dc.SetFont(GetFont());
    const wxSize text = dc.GetTextExtent(m_tip->GetText());
    dc.DrawText(m_tip->GetText(), ScaleForDPI(m_tip->m_margin), (size.y - text.y) / 2);
}
