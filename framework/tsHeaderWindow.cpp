/*
 * Draws a header strip with a title, an optional window at the right and a row of coloured tags,
 * and lets the user rename the document, remove tags or drag the view out of its container. The
 * press, motion and release handlers share m_dragState and m_downPoint, and the release decides
 * between a drag and a title edit. The title editor and the tag strip are child windows that
 * report back through EndTitleEdit() and OnTagClicked(). LayoutHeader() places the children, while
 * painting reads the style and colour anew.
 */
#include "framework/tsHeaderWindow.h"

#include "framework/tsContainerWindow.h"
#include "framework/tsDocument.h"
#include "framework/tsProject.h"
#include "framework/tsProjectManager.h"
#include "framework/tsView.h"
#include "framework/tsViewContainerWindow.h"

#include <wx/dcbuffer.h>
#include <wx/settings.h>

#include <algorithm>
#include <cstdlib>

// These macros define the run-time class information that wxDynamicCast relies on, for example in
// HeaderOf().
wxIMPLEMENT_CLASS(tsTitleTextCtrl, wxTextCtrl);
wxIMPLEMENT_CLASS(tsHeaderWindow, wxPanel);

namespace {

// How far the mouse may move between press and release for the press to count as a click.
const int ClickTolerance = 2;
const int TagPadding = 4;
const int TagGap = 3;

wxFont DefaultGuiFont()
{
    return wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
}

// Gives null when there is no window or when its parent is not a header, so callers test the
// result before use.
tsHeaderWindow* HeaderOf(wxWindow* window)
{
    return window ? wxDynamicCast(window->GetParent(), tsHeaderWindow) : nullptr;
}

} // namespace

tsTitleTextCtrl::tsTitleTextCtrl(wxWindow* parent, wxWindowID id, const wxString& value, const wxPoint& pos,
                                 const wxSize& size, long style)
    : wxTextCtrl(parent, id, value, pos, size, style, wxDefaultValidator, wxT("text"))
{
}

void tsTitleTextCtrl::OnKillFocus(wxFocusEvent& event)
{
    // Losing the focus commits the title just as Enter does. The event is skipped afterwards
    // because the native text control needs to see focus changes too.
    if (tsHeaderWindow* header = HeaderOf(this))
        header->EndTitleEdit();
    event.Skip();
}

void tsTitleTextCtrl::OnEnter(wxCommandEvent&)
{
    if (tsHeaderWindow* header = HeaderOf(this))
        header->EndTitleEdit();
}

tsHeaderTagBar::tsHeaderTagBar(tsHeaderWindow* header, wxWindowID id)
    : wxWindow(header, id, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE),
      m_header(header)
{
}

void tsHeaderTagBar::SetTags(const wxArrayString& names, const std::vector<wxColour>& colours)
{
    // Sorted so that the same tags always look the same; colours travel with their names.
    std::vector<size_t> order(names.GetCount());
    // Sorts positions instead of names, so one order serves both arrays. Names {b, a} with colours
    // {red, blue} give the order {1, 0}, stored as {a, b} and {blue, red}. Equal names keep their
    // incoming order.
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&names](size_t a, size_t b) { return names[a] < names[b]; });
    m_names.Clear();
    m_colours.clear();
    for (size_t i : order) {
        m_names.Add(names[i]);
        // A name without a colour gets an invalid one, so both arrays keep the same length;
        // OnPaint() indexes them together and draws such a tag in grey.
        m_colours.push_back(i < colours.size() ? colours[i] : wxColour());
    }
    Refresh();
}

void tsHeaderTagBar::SetShowAddButton(bool show)
{
    // The extra item changes the width that GetRequiredSize() reports; the strip takes on that
    // width at the header's next LayoutHeader().
    m_showAddButton = show;
    Refresh();
}

// Single source of the item geometry for painting, hit testing and sizing, so the three agree.
// Rectangles come in the order of m_names, with the "+" item last if it is shown. The const_cast
// is needed because wxClientDC takes a non-const window.
std::vector<wxRect> tsHeaderTagBar::ItemRects() const
{
    std::vector<wxRect> rects;
    wxClientDC dc(const_cast<tsHeaderTagBar*>(this));
    dc.SetFont(DefaultGuiFont());
    const int height = dc.GetCharHeight() + TagPadding;
    int x = 0;
    auto add = [&](const wxString& text) {
        // A text 20 pixels wide gives an item of 20 + 2 * 4 = 28, and the next item starts at 28 +
        // 3 = 31.
        const int width = dc.GetTextExtent(text).x + 2 * TagPadding;
        rects.emplace_back(x, 0, width, height);
        x += width + TagGap;
    };
    for (const wxString& name : m_names)
        add(name);
    if (m_showAddButton)
        add(wxT("+"));
    return rects;
}

wxSize tsHeaderTagBar::GetRequiredSize() const
{
    const std::vector<wxRect> rects = ItemRects();
    if (rects.empty())
        return wxSize(0, 0);
    // GetRight() is the last pixel inside the rectangle, hence the + 1. With items of 28 and 18
    // pixels, the second covers 31 to 48 and the strip needs 49; no gap follows the last item.
    return wxSize(rects.back().GetRight() + 1, rects.back().height);
}

// Returns the position in the sorted tags, the number of tags for the "+" item, or -1 for a gap or
// empty space.
int tsHeaderTagBar::HitTest(const wxPoint& point) const
{
    const std::vector<wxRect> rects = ItemRects();
    for (size_t i = 0; i < rects.size(); ++i) {
        if (rects[i].Contains(point))
            return static_cast<int>(i);
    }
    return -1;
}

void tsHeaderTagBar::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    dc.SetFont(DefaultGuiFont());
    dc.SetBackgroundMode(wxTRANSPARENT);
    const std::vector<wxRect> rects = ItemRects();
    for (size_t i = 0; i < rects.size(); ++i) {
        // A rectangle beyond the names belongs to the "+" item, which has no entry in m_colours;
        // the test must come before that array is read.
        const bool isTag = i < m_names.GetCount();
        const wxColour colour = isTag && m_colours[i].IsOk() ? m_colours[i] : wxColour(200, 200, 200);
        dc.SetBrush(wxBrush(colour));
        dc.SetPen(wxPen(colour.ChangeLightness(70)));
        dc.DrawRoundedRectangle(rects[i], 3);
        // White text on dark colours, black on light ones. The default grey of 200 has a luminance
        // of about 0.78 and so gets black text.
        dc.SetTextForeground(colour.GetLuminance() < 0.5 ? *wxWHITE : *wxBLACK);
        dc.DrawText(isTag ? m_names[i] : wxString(wxT("+")), rects[i].x + TagPadding,
                    rects[i].y + TagPadding / 2);
    }
}

void tsHeaderTagBar::OnLeftUp(wxMouseEvent& event)
{
    const int index = HitTest(event.GetPosition());
    if (index >= 0 && m_header)
        m_header->OnTagClicked(index);
}

tsHeaderWindow::tsHeaderWindow(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                               long style)
    : wxPanel(parent, id, pos, size, style, wxT("panel"))
{
    // With this style the system does not erase the background before a paint event, which avoids
    // flicker; DrawHeader() fills the whole area itself in the non-plain case.
    if (!(GetHeaderStyle() & tsHEADER_PLAIN))
        SetBackgroundStyle(wxBG_STYLE_PAINT);
    // wxTE_PROCESS_ENTER is what makes the control send the text-enter event that OnEnter()
    // handles. The editor stays hidden until BeginTitleEdit().
    m_titleEditor = new tsTitleTextCtrl(this, tsID_HEADER_TITLE_EDITOR, wxString(), wxDefaultPosition,
                                        wxSize(400, -1), wxSUNKEN_BORDER | wxTE_PROCESS_ENTER);
    m_titleEditor->Hide();
    m_titleEditor->SetFont(DefaultGuiFont());
    m_tagStrip = new tsHeaderTagBar(this, tsID_HEADER_TAG_BAR);
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    m_tagStrip->Hide();
    SetHelpText(_("Click to edit this title."));
}

// The look is read from the manager's settings each time, so that a changed setting shows at the
// next repaint.
int tsHeaderWindow::GetHeaderStyle()
{
    const int style = tsHEADER_EMBOSSED | tsHEADER_CENTRED | tsHEADER_SUNKEN_FRAME | tsHEADER_BOLD;
    tsProjectManager* manager = tsProjectManager::Get();
    return manager ? manager->ReadConfigInt(wxT("Windows/HeaderStyle"), style) : style;
}

wxColour tsHeaderWindow::GetHeaderColour()
{
    const wxColour standard(140, 172, 179);
    tsProjectManager* manager = tsProjectManager::Get();
    // Text that wxColour cannot parse leaves the colour not OK, and the standard colour is used
    // instead.
    const wxColour colour(manager ? manager->ReadConfigString(wxT("Windows/HeaderColour")) : wxString());
    return colour.IsOk() ? colour : standard;
}

// True only if a container with a view and a document was found, so OnLeftUp() may use the view
// after this check without testing it again. A setting that forbids dragging is decisive before
// the view is looked up.
bool tsHeaderWindow::CanDragUndock() const
{
    tsProjectManager* manager = tsProjectManager::Get();
    if (manager && !manager->ReadConfigBool(wxT("Windows/DragUndockHeaders"), true))
        return false;
    tsContainerWindow* container = FindHeaderContainer();
    tsView* view = container ? container->GetView() : nullptr;
    if (!view || !view->GetDocument())
        return false;
    return manager ? manager->CanUndockView(view) : view->CanUndock(view->GetDocument(), nullptr);
}

// Walks up from the parent and stops at the nearest container; null means the header sits outside
// one.
tsContainerWindow* tsHeaderWindow::FindHeaderContainer() const
{
    for (wxWindow* window = GetParent(); window; window = window->GetParent()) {
        if (auto* container = wxDynamicCast(window, tsContainerWindow))
            return container;
    }
    return nullptr;
}

// A stored width or height of -1 means that the window's own minimum applies, decided separately
// for the two directions.
wxSize tsHeaderWindow::EffectiveRightSize() const
{
    if (!m_rightWindow)
        return wxSize(0, 0);
    const wxSize minimum = m_rightWindow->GetEffectiveMinSize();
    return wxSize(m_rightWindowSize.x == -1 ? minimum.x : m_rightWindowSize.x,
                  m_rightWindowSize.y == -1 ? minimum.y : m_rightWindowSize.y);
}

int tsHeaderWindow::TitleTextHeight() const
{
    wxClientDC dc(const_cast<tsHeaderWindow*>(this));
    dc.SetFont(DefaultGuiFont());
    // An empty title is measured as one letter, so the header keeps the height of a text line.
    return dc.GetTextExtent(m_title.empty() ? wxString(wxT("X")) : m_title).y;
}

int tsHeaderWindow::GetHeaderHeight() const
{
    // The result is truncated: a text height of 16 gives 28. A right window with an explicit
    // height of 30 raises that to 30, while a height of -1 cannot win the comparison.
    const int height = static_cast<int>(1.8 * TitleTextHeight());
    if (m_rightWindow && m_rightWindowSize.y > height)
        return m_rightWindowSize.y;
    return height;
}

// Width left for the title editor. With a client width of 300, a right window of 50 and tags of
// 49, it is 300 - 54 - 49 = 197; the 4 extra pixels keep a gap. In a narrow header the result
// stops at 0.
int tsHeaderWindow::TitleAreaWidth() const
{
    int width = GetClientSize().x;
    int rightWidth = 0;
    if (m_rightWindow && m_rightWindow->IsShown()) {
        rightWidth = EffectiveRightSize().x;
        width -= rightWidth + 4;
    }
    if (m_tagStrip && m_tagStrip->IsShown())
        width -= m_tagStrip->GetRequiredSize().x;
    return std::max(width, 0);
}

void tsHeaderWindow::LayoutHeader()
{
    const wxSize client = GetClientSize();
    int rightWidth = 0;
    if (m_rightWindow && m_rightWindow->IsShown()) {
        const wxSize size = EffectiveRightSize();
        rightWidth = size.x;
        // Adding 0.5 rounds the centred position: a height of 23 in a client height of 28 gives
        // 2.5, placed at 3.
        m_rightWindow->SetSize(client.x - size.x, static_cast<int>((client.y - size.y) / 2.0 + 0.5), size.x,
                               size.y);
    }
    if (m_tagStrip && m_tagStrip->IsShown()) {
        const wxSize size = m_tagStrip->GetRequiredSize();
        // The strip sits directly left of the right window. With widths of 300, 50 and 49 it
        // starts at 300 - 49 - 50 = 201. A hidden right window leaves rightWidth at 0, and the
        // strip moves to the edge.
        m_tagStrip->SetSize(client.x - size.x - rightWidth, (client.y - size.y) / 2, size.x, size.y);
    }
    PositionTitleEditor();
}

void tsHeaderWindow::PositionTitleEditor()
{
    if (!m_titleEditor || !m_titleEditor->IsShown())
        return;
    const int clientHeight = GetClientSize().y;
    // Text 16 pixels high gives an editor of 25, centred at 1 in a header of 28. The editor never
    // grows taller than the header.
    const int height = std::min(clientHeight, static_cast<int>(TitleTextHeight() * 1.6));
    m_titleEditor->SetSize(0, std::max(0, (clientHeight - height) / 2), TitleAreaWidth(), height);
}

void tsHeaderWindow::BeginTitleEdit()
{
    auto* panel = wxDynamicCast(GetParent(), tsViewContainerWindow);
    tsView* view = panel ? panel->GetView() : nullptr;
    tsDocument* document = view ? view->GetDocument() : nullptr;
    // The document's own title is offered for editing, as m_title may differ from it; m_title
    // serves only when no document is found.
    m_titleEditor->SetValue(document ? document->GetTitle() : m_title);
    m_titleEditor->Show();
    m_titleEditor->SetFocus();
    m_titleEditor->SelectAll();
    // Must follow Show(), because PositionTitleEditor() returns at once for a hidden editor.
    PositionTitleEditor();
}

void tsHeaderWindow::EndTitleEdit()
{
    auto* panel = wxDynamicCast(GetParent(), tsViewContainerWindow);
    if (!m_titleEditor->IsShown() || !panel)
        return;
    // Hidden first: the focus change below would otherwise end the edit a second time.
    m_titleEditor->Hide();
    tsView* view = panel->GetView();
    if (tsDocument* document = view ? view->GetDocument() : nullptr) {
        const wxString title = m_titleEditor->GetValue();
        // An empty or unchanged title is dropped, so it leaves no rename behind to undo.
        if (!title.empty() && title != document->GetTitle())
            document->RenameWithUndo(title);
    }
    if (view)
        view->SetFocus();
    Refresh();
}

bool tsHeaderWindow::IsTitleEditing() const
{
    return m_titleEditor && m_titleEditor->IsShown();
}

void tsHeaderWindow::SetTags(const wxArrayString& names, const std::vector<wxColour>& colours, bool relayout)
{
    if (!m_tagStrip)
        return;
    m_tagStrip->SetTags(names, colours);
    if (relayout)
        LayoutHeader();
}

void tsHeaderWindow::ShowDocumentTags(tsDocument* document)
{
    if (!document)
        return;
    // A header that becomes visible needs room, so the parent panel lays itself out again.
    if (!IsShown()) {
        Show();
        if (auto* panel = wxDynamicCast(GetParent(), tsViewContainerWindow))
            panel->LayoutPanel();
    }
    wxArrayString tags;
    document->GetTags(tags);
    std::vector<wxColour> colours;
    if (tsProject* project = document->GetProject())
        project->GetTagManager().GetTagColours(tags, colours);
    // Shown before the tags are set: LayoutHeader(), called through SetTags(), sizes the strip
    // only while it is visible.
    if (!IsTagStripShown())
        ShowTagStrip(true);
    SetTags(tags, colours, true);
}

void tsHeaderWindow::ShowTagStrip(bool show)
{
    if (!m_tagStrip)
        return;
    m_tagStrip->Show(show);
    LayoutHeader();
    Refresh();
}

bool tsHeaderWindow::IsTagStripShown() const
{
    return m_tagStrip && m_tagStrip->IsShown();
}

void tsHeaderWindow::SetShowAddButton(bool show)
{
    if (m_tagStrip)
        m_tagStrip->SetShowAddButton(show);
}

bool tsHeaderWindow::GetShowAddButton() const
{
    return m_tagStrip && m_tagStrip->GetShowAddButton();
}

void tsHeaderWindow::OnTagClicked(int index)
{
    if (!m_tagStrip || index < 0)
        return;
    tsContainerWindow* container = FindHeaderContainer();
    tsView* view = container ? container->GetView() : nullptr;
    const int tagCount = static_cast<int>(m_tagStrip->GetTagNames().GetCount());
    // ItemRects() puts "+" after the last tag, so with three tags the indices 0 to 2 are tags and
    // 3 is the button. Without the button, index 3 falls through to the range check below.
    if (GetShowAddButton() && index == tagCount) {
        if (view && view->GetDocument() && view->GetDocument()->CanEditTags())
            view->ShowTagsMenu();
        return;
    }
    if (index >= tagCount)
        return;
    // The name is copied before the prompt, so the removal goes by name and does not depend on the
    // index still being valid after the user answers.
    const wxString tag = m_tagStrip->GetTagNames()[index];
    const int answer = tsProjectManager::Prompt(wxString::Format(_("Remove tag %s?"), tag), _("Tag"),
                                                wxYES_NO | wxICON_QUESTION, wxGetTopLevelParent(this));
    if (answer == wxYES && view)
        view->RemoveTag(tag);
}

void tsHeaderWindow::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    DrawHeader(dc, GetClientSize());
}

void tsHeaderWindow::DrawHeader(wxDC& dc, const wxSize& client)
{
    const int style = GetHeaderStyle();
    const bool plain = (style & tsHEADER_PLAIN) != 0;
    if (!plain) {
        dc.SetBrush(wxBrush(GetBackgroundColour()));
        dc.SetPen(wxPen(GetBackgroundColour()));
        dc.DrawRectangle(0, 0, client.x, client.y);
    }
    int width = client.x;
    // The title band ends 4 pixels before the right window: 300 with a window of 50 leaves 246.
    if (m_rightWindow && m_rightWindow->IsShown())
        width -= (m_rightWindowSize.x == -1 ? m_rightWindow->GetSize().x : m_rightWindowSize.x) + 4;
    const int height = client.y;
    if (!plain) {
        dc.SetBrush(wxBrush(GetHeaderColour()));
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.DrawRectangle(2, 2, width - 2, height - 4);
    }

    wxFont font = DefaultGuiFont();
    if (style & tsHEADER_BOLD)
        font.SetWeight(wxFONTWEIGHT_BOLD);
    dc.SetFont(font);
    dc.SetBackgroundMode(wxTRANSPARENT);
    const wxSize text = dc.GetTextExtent(m_title);
    // A title wider than the band would start at a negative position; the minimum of 3 keeps its
    // beginning visible. A title of 300 in a band of 246 starts at 3, not at -27.
    const int x = (style & tsHEADER_CENTRED) ? std::max(3, (width - text.x) / 2) : 7;
    const int y = std::max(3, (height - text.y) / 2);
    if (style & tsHEADER_EMBOSSED) {
        // The embossed look comes from two passes: a copy in the text colour one pixel lower and
        // to the right, then the title in the window colour over it. The order matters, as the
        // later pass covers the earlier.
        dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT));
        dc.DrawText(m_title, x + 1, y + 1);
        dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
    } else {
        dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT));
    }
    dc.DrawText(m_title, x, y);

    if (style & tsHEADER_SUNKEN_FRAME) {
        // The two nested outlines follow the edge of the band. For a width of 246 and a height of
        // 24 the band covers x 2 to 245 and y 2 to 21; here u is 244, t is 21 and d is 20, so the
        // outer lines run at u + 1 and t, the inner ones at u and d. End points lie one pixel
        // further, since DrawLine() leaves out the last point.
        const int u = width - 2;
        const int t = height - 3;
        const int d = height - 4;
        dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW)));
        dc.DrawLine(2, 2, 2, t);
        dc.DrawLine(2, 2, u + 1, 2);
        dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_3DDKSHADOW)));
        dc.DrawLine(3, 3, 3, d);
        dc.DrawLine(3, 3, u, 3);
        dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNHIGHLIGHT)));
        dc.DrawLine(2, t, u + 2, t);
        dc.DrawLine(u + 1, 2, u + 1, d + 2);
        dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_3DLIGHT)));
        dc.DrawLine(3, d, u, d);
        dc.DrawLine(u, 3, u, t);
    }
}

void tsHeaderWindow::OnSize(wxSizeEvent&)
{
    LayoutHeader();
    Refresh();
}

void tsHeaderWindow::OnLeftDown(wxMouseEvent& event)
{
    tsContainerWindow* container = FindHeaderContainer();
    if (!container)
        return;
    // The states are 0 for idle, 1 for pressed and 2 for dragging. OnLeftUp() ignores a release in
    // state 0, such as one whose press happened elsewhere.
    m_dragState = 1;
    m_downPoint = event.GetPosition();
    m_dragRect = wxRect(GetParent()->GetScreenPosition(), GetParent()->GetSize());
    tsView* view = container->GetView();
    // An undocked view is represented by its frame, a docked one by the header's parent.
    if (view && !view->IsDocked() && view->GetFrame())
        m_dragRect = view->GetFrame()->GetScreenRect();
    // Capturing the mouse brings the motion and release here even when the pointer leaves the
    // header. The test prevents a second capture by the same window.
    if (!HasCapture())
        CaptureMouse();
}

void tsHeaderWindow::OnMotion(wxMouseEvent& event)
{
    // No outline follows the mouse: drawing over the whole screen is not possible on every desktop
    // (Wayland, composited X); the cursor shows that a drag is under way.
    if (m_dragState == 1 && CanDragUndock() &&
        (std::abs(event.GetPosition().x - m_downPoint.x) > ClickTolerance ||
         std::abs(event.GetPosition().y - m_downPoint.y) > ClickTolerance)) {
        // State 2 keeps the cursor from being set again at each further movement, and tells
        // OnLeftUp() to restore it.
        m_dragState = 2;
        SetCursor(wxCursor(wxCURSOR_SIZING));
    }
}

void tsHeaderWindow::OnLeftUp(wxMouseEvent& event)
{
    if (m_dragState == 0)
        return;
    tsContainerWindow* container = FindHeaderContainer();
    if (!container) {
        m_dragState = 0;
        return;
    }
    if (HasCapture())
        ReleaseMouse();
    if (m_dragState == 2)
        SetCursor(wxNullCursor);
    const wxPoint offset = event.GetPosition() - m_downPoint;
    // Compares the release with the press: an offset of 2 pixels is still a click, 3 is a move.
    const bool moved = std::abs(offset.x) > ClickTolerance || std::abs(offset.y) > ClickTolerance;
    m_dragState = 0;
    tsView* view = container->GetView();
    tsDocument* document = view ? view->GetDocument() : nullptr;
    tsProjectManager* manager = tsProjectManager::Get();
    if (moved && CanDragUndock()) {
        if (view->IsDocked()) {
            wxRect rect = m_dragRect;
            // m_dragRect holds the screen area at the time of the press; shifted by the mouse
            // offset, it becomes the place of the undocked window.
            rect.Offset(offset);
            if (manager)
                manager->UndockDocument(document, &rect);
        } else if (wxFrame* frame = view->GetFrame()) {
            frame->Move(frame->GetPosition() + offset);
            // Let go over the main window's active container: the document goes back there.
            tsContainerWindow* active = manager ? manager->GetActiveContainer() : nullptr;
            if (active && active->IsShownOnScreen() &&
                active->GetScreenRect().Contains(ClientToScreen(event.GetPosition())))
                manager->DockDocument(document);
        }
        return;
    }
    // Editing does not start for a read-only project, a locked document or a title mode with its
    // lowest bit set. A document without a project passes the first test.
    if (document && !(document->GetProject() && document->GetProject()->IsReadOnly()) &&
        !document->IsLocked() && !(document->GetTitleMode() & 1))
        BeginTitleEdit();
}

void tsHeaderWindow::OnCaptureLost(wxMouseCaptureLostEvent&)
{
    // wxWidgets expects a window that captures the mouse to handle this event. The capture is
    // already gone, so there is nothing to release; resetting the state makes a later release
    // count as unrelated.
    m_dragState = 0;
}

// clang-format off
wxBEGIN_EVENT_TABLE(tsTitleTextCtrl, wxTextCtrl)
    EVT_KILL_FOCUS(tsTitleTextCtrl::OnKillFocus)
    EVT_TEXT_ENTER(tsID_HEADER_TITLE_EDITOR, tsTitleTextCtrl::OnEnter)
wxEND_EVENT_TABLE()

wxBEGIN_EVENT_TABLE(tsHeaderTagBar, wxWindow)
    EVT_PAINT(tsHeaderTagBar::OnPaint)
    EVT_LEFT_UP(tsHeaderTagBar::OnLeftUp)
wxEND_EVENT_TABLE()

wxBEGIN_EVENT_TABLE(tsHeaderWindow, wxPanel)
    EVT_PAINT(tsHeaderWindow::OnPaint)
    EVT_SIZE(tsHeaderWindow::OnSize)
    EVT_LEFT_DOWN(tsHeaderWindow::OnLeftDown)
    // A second press soon after the first arrives as a double click; it is a press all the same.
    EVT_LEFT_DCLICK(tsHeaderWindow::OnLeftDown)
    EVT_LEFT_UP(tsHeaderWindow::OnLeftUp)
    EVT_MOTION(tsHeaderWindow::OnMotion)
    EVT_MOUSE_CAPTURE_LOST(tsHeaderWindow::OnCaptureLost)
wxEND_EVENT_TABLE()
// clang-format on
