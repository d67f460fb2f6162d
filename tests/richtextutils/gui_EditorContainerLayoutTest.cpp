// The generic editor container: where the layout puts the editor, the side window and the bars, how
// the bar list behaves, and what the paint handler draws around the page.
#include "richtextutils/wxEditorContainerWindow.h"

#include "support/GuiTestSupport.h"

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/panel.h>
#include <wx/scrolwin.h>
#include <wx/weakref.h>

namespace {

using quobe::test::WaitFor;

// An editor that reports a fixed best size.
class FixedEditor : public wxWindow
{
public:
    // The window starts at 50 by 50, unrelated to the best size, so a rectangle of the best size
    // can only have come from the container asking for it.
    FixedEditor(wxWindow* parent, const wxSize& best)
        : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxSize(50, 50)), m_best(best)
    {
    }

protected:
    wxSize DoGetBestSize() const override { return m_best; }

private:
    wxSize m_best;
};

// A container with a side window, as document windows have one for notes.
class SideContainer : public wxEditorContainerWindow
{
public:
    // The container starts at 10 by 10 and has no border, so its client area equals its window
    // size. Tests rely on this when they pass a client size to Resize().
    SideContainer(wxWindow* parent, int flags)
        : wxEditorContainerWindow(parent, wxID_ANY, wxPoint(0, 0), wxSize(10, 10), wxBORDER_NONE, flags)
    {
    }
    wxSize GetSideWindowSize() override { return m_sideSize; }
    // The rectangle is only recorded, and no real window is moved. The call count lets a test tell
    // "placed with an empty rectangle" from "not called at all".
    void PlaceSideWindow(const wxRect& rect) override
    {
        m_placed = rect;
        ++m_placeCalls;
    }

    // A zero size stands for having no side window. Set it before a layout, since the layout reads
    // it through GetSideWindowSize().
    wxSize m_sideSize{0, 0};
    wxRect m_placed;
    int m_placeCalls = 0;
};

// Owns one visible frame per test and builds containers inside it on demand. The usual order is
// MakeContainer(), then settings and bars, then Resize(), then the checks. The pointers are plain
// observers: the wxWidgets parents own the windows, so containers still alive at the end go with
// the frame.
class EditorContainerLayoutTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, "Containers", wxDefaultPosition, wxSize(1200, 800));
        // The frame would stretch a single child over its client area; the holder lets the container
        // keep the size each test gives it.
        m_holder = new wxPanel(m_frame);
        m_frame->Show();
        // A failed assertion here ends SetUp() and keeps the test body from running with a frame
        // that never appeared on screen.
        ASSERT_TRUE(WaitFor([&] { return m_holder->IsShownOnScreen(); }));
    }
    void TearDown() override
    {
        m_frame->Destroy();
        // Destroying a top-level window is deferred in wxWidgets, so the frame is still listed
        // right after Destroy(). Waiting for the list to empty keeps one test's frame from living
        // on into the next.
        WaitFor([] { return wxTopLevelWindows.IsEmpty(); });
    }

    // Replaces m_container and m_editor without destroying the earlier pair. A test that builds
    // several containers destroys each one itself before calling this again; until then both
    // pointers are stale.
    SideContainer* MakeContainer(int flags = 0, const wxSize& best = wxSize(120, 80))
    {
        m_container = new SideContainer(m_holder, flags);
        m_editor = new FixedEditor(m_container, best);
        m_container->SetEditorWindow(m_editor);
        return m_container;
    }
    // Calls the layout explicitly, so that the checks which follow do not depend on when or
    // whether a size event arrives. Needs m_container to be set, but not an editor.
    void Resize(const wxSize& client)
    {
        m_container->SetSize(client);
        m_container->LayoutWindows();
    }
    // The bar is 10 pixels wide on purpose: a bar found at the full client width was stretched by
    // the layout, while its height is the one asked for here. Without a parent it becomes a child
    // of the current container, so that must exist first.
    wxPanel* MakeBar(int height, wxWindow* parent = nullptr)
    {
        return new wxPanel(parent ? parent : m_container, wxID_ANY, wxDefaultPosition, wxSize(10, height));
    }

    // The container as its paint handler draws it, on a canvas first filled with black.
    wxImage Painted()
    {
        const wxSize client = m_container->GetClientSize();
        // A black pixel in the result means that the handler left that spot untouched, which is
        // why the tests paint with other colours.
        wxBitmap bitmap(client.x, client.y, 24);
        {
            // The inner scope ends the DC's life before the conversion. A bitmap must not be read
            // while it is still selected into a memory DC.
            wxMemoryDC dc(bitmap);
            dc.SetBackground(*wxBLACK_BRUSH);
            dc.Clear();
            m_container->PaintContainer(dc);
        }
        return bitmap.ConvertToImage();
    }
    static wxColour Pixel(const wxImage& image, int x, int y)
    {
        return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
    }

    wxFrame* m_frame = nullptr;
    wxPanel* m_holder = nullptr;
    SideContainer* m_container = nullptr;
    wxWindow* m_editor = nullptr;
};

// One row of the layout table: the client size and settings going in, then the editor rectangle
// and the fills-client answer expected back.
struct LayoutCase
{
    const char* name;
    wxSize client;
    int borderMode;
    bool fullWidth;
    bool fitPage;
    wxSize side;
    wxRect editor;
    bool fillsClient;
};

TEST_F(EditorContainerLayoutTest, EditorRectangleFollowsClientWidthSideWindowAndModes)
{
    // These rows assume the default margins of 5 and page width limit of 400. At 1000 wide the
    // page starts at (1000 - 400) / 2 = 300. With a side window of 100, the remaining 500 pixels
    // make three gaps of 166, so the editor starts at 166 + 100 + 166 = 432. In the 50 pixel
    // client the page is held at 1 pixel, the gap becomes (50 - 100 - 1) / 3 = -17, and the editor
    // lands at -17 + 100 - 17 = 66.
    const LayoutCase cases[] = {
        {"up to the page width fills the client",
         {400, 300},
         0,
         false,
         false,
         {0, 0},
         {0, 0, 400, 300},
         true},
        {"one pixel wider makes a page", {401, 300}, 0, false, false, {0, 0}, {5, 5, 391, 290}, false},
        {"the page reaches its width", {410, 300}, 0, false, false, {0, 0}, {5, 5, 400, 290}, false},
        {"a wide client centres the page", {1000, 300}, 0, false, false, {0, 0}, {300, 5, 400, 290}, false},
        {"full width never makes a page", {1000, 300}, 0, true, false, {0, 0}, {0, 0, 1000, 300}, true},
        {"a side window shares the gaps", {1000, 300}, 0, false, false, {100, 60}, {432, 5, 400, 290}, false},
        {"a side window forces a page even at full width",
         {1000, 300},
         0,
         true,
         false,
         {100, 60},
         {432, 5, 400, 290},
         false},
        {"a framed full-width editor is inset", {300, 200}, 4, false, false, {0, 0}, {1, 1, 298, 198}, true},
        {"a framed page leaves room for the frame",
         {600, 200},
         4,
         false,
         false,
         {0, 0},
         {99, 6, 400, 188},
         false},
        {"the page fits the editor's best size",
         {600, 300},
         0,
         false,
         true,
         {0, 0},
         {240, 110, 120, 80},
         false},
        {"a client too narrow for the side window keeps a one-pixel page",
         {50, 100},
         0,
         false,
         false,
         {100, 20},
         {66, 5, 1, 90},
         false},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        MakeContainer();
        m_container->SetBorderMode(c.borderMode);
        m_container->SetFullWidth(c.fullWidth);
        m_container->SetFitPageToEditor(c.fitPage);
        // All settings go in before Resize(), because the rectangles are checked after that one
        // layout.
        m_container->m_sideSize = c.side;
        Resize(c.client);
        EXPECT_EQ(m_container->GetEditorRect(), c.editor);
        // The reported rectangle and the real position of the window are compared separately, so a
        // layout that computes the right place but does not move the editor fails here.
        EXPECT_EQ(m_editor->GetRect(), c.editor);
        EXPECT_EQ(m_container->GetEditorFillsClient(), c.fillsClient);
        // Every row gets a fresh container, so no mode or side size carries over from the row
        // before.
        m_container->Destroy();
    }
}

TEST_F(EditorContainerLayoutTest, SideWindowIsPlacedOneGapFromTheEdge)
{
    MakeContainer();
    m_container->m_sideSize = wxSize(100, 60);
    Resize(wxSize(1000, 300));
    // The gap is (1000 - 400 - 100) / 3 = 166, and the top is the vertical margin of 5.
    EXPECT_EQ(m_container->m_placed, wxRect(166, 5, 100, 60));

    // Without a side window the hook still hears where a side window would go, with no size.
    m_container->m_sideSize = wxSize(0, 0);
    m_container->LayoutWindows();
    // With no side width the gap is (1000 - 400) / 2 = 300, so the empty rectangle sits at the
    // left edge of the page.
    EXPECT_EQ(m_container->m_placed, wxRect(300, 5, 0, 0));
}

TEST_F(EditorContainerLayoutTest, NoEditorMeansNoLayoutOfIt)
{
    // Built directly because MakeContainer() would attach an editor. The place hook must stay
    // silent in this state, unlike in the case where an editor exists but the side size is zero.
    m_container = new SideContainer(m_holder, 0);
    Resize(wxSize(300, 200));
    EXPECT_FALSE(m_container->GetEditorFillsClient());
    EXPECT_EQ(m_container->GetEditorRect(), wxRect());
    EXPECT_EQ(m_container->m_placeCalls, 0);
}

TEST_F(EditorContainerLayoutTest, EditorIsMovedOnlyWhenItsRectangleChanges)
{
    MakeContainer();
    Resize(wxSize(300, 200));
    int moves = 0;
    // Bound after the first layout, so the initial sizing is not counted. Skip() lets the editor's
    // normal size handling go on.
    m_editor->Bind(wxEVT_SIZE, [&](wxSizeEvent& event) {
        ++moves;
        event.Skip();
    });
    m_container->LayoutWindows();
    m_container->LayoutWindows();
    EXPECT_EQ(moves, 0);
    // Both 300 and 320 are below the page width limit, so the editor fills the client and its
    // width changes with it. Exactly one event is expected, even though the container is both
    // resized and laid out explicitly.
    Resize(wxSize(320, 200));
    EXPECT_EQ(moves, 1);
}

// One row of the bar table. The second rectangle is left empty when the second bar is hidden, and
// the test does not compare it then.
struct BarCase
{
    const char* name;
    int flags;
    wxSize client;
    bool hideSecond;
    wxRect first;
    wxRect second;
    wxRect editor;
};

TEST_F(EditorContainerLayoutTest, BarsStackAlongTheirEdgeAndTheSeparatorTakesAPixel)
{
    const int top = 0;
    const int bottom = wxEditorContainerWindow::BarsAtBottom;
    const int always = wxEditorContainerWindow::AlwaysSeparator;
    const int inPage = wxEditorContainerWindow::SeparatorInPageMode;
    // Two bars of 30 and 20 take 50 pixels, and a drawn separator makes that 51. In page mode the
    // margins come on top: the editor starts at 50 + 1 + 5 = 56 and is 200 - 51 - 10 = 139 high.
    // For bottom bars the first one added lies at the very edge, at 200 - 30 = 170, and the next
    // one above it at 150.
    const BarCase cases[] = {
        {"bars at the top", top, {300, 200}, false, {0, 0, 300, 30}, {0, 30, 300, 20}, {0, 50, 300, 150}},
        {"bars at the bottom stack upwards",
         bottom,
         {300, 200},
         false,
         {0, 170, 300, 30},
         {0, 150, 300, 20},
         {0, 0, 300, 150}},
        {"a hidden bar takes no space", top, {300, 200}, true, {0, 0, 300, 30}, {}, {0, 30, 300, 170}},
        {"an always-drawn separator below top bars",
         always,
         {300, 200},
         false,
         {0, 0, 300, 30},
         {0, 30, 300, 20},
         {0, 51, 300, 149}},
        {"an always-drawn separator above bottom bars",
         bottom | always,
         {300, 200},
         false,
         {0, 170, 300, 30},
         {0, 150, 300, 20},
         {0, 0, 300, 149}},
        {"a page-mode separator is left out at full width",
         inPage,
         {300, 200},
         false,
         {0, 0, 300, 30},
         {0, 30, 300, 20},
         {0, 50, 300, 150}},
        {"a page-mode separator in page mode",
         inPage,
         {600, 200},
         false,
         {0, 0, 600, 30},
         {0, 30, 600, 20},
         {100, 56, 400, 139}},
    };
    for (const BarCase& c : cases) {
        SCOPED_TRACE(c.name);
        MakeContainer(c.flags);
        wxPanel* first = MakeBar(30);
        wxPanel* second = MakeBar(20);
        // Bars are added without an immediate layout, so that hiding and resizing are settled
        // before the single layout in Resize().
        EXPECT_TRUE(m_container->AddBar(first, false));
        EXPECT_TRUE(m_container->AddBar(second, false));
        if (c.hideSecond)
            second->Hide();
        Resize(c.client);
        EXPECT_EQ(first->GetRect(), c.first);
        if (!c.hideSecond) {
            EXPECT_EQ(second->GetRect(), c.second);
        }
        EXPECT_EQ(m_container->GetEditorRect(), c.editor);
        m_container->Destroy();
    }
}

// The bar's parent decides which stack it joins. Each stack counts from its own top, and only bars
// that are children of the container reduce the editor's height.
TEST_F(EditorContainerLayoutTest, BarsInsideTheEditorStackThereWithoutTakingContainerHeight)
{
    MakeContainer();
    m_editor->SetSize(300, 200);
    wxPanel* inner = MakeBar(25, m_editor);
    wxPanel* innerSecond = MakeBar(15, m_editor);
    wxPanel* outer = MakeBar(30);
    m_container->AddBar(inner, false);
    // The outer bar is added between the two inner ones to show that it does not disturb their
    // stack: the second inner bar still starts at 25, right below the first.
    m_container->AddBar(outer, false);
    m_container->AddBar(innerSecond, false);
    Resize(wxSize(300, 200));
    EXPECT_EQ(inner->GetRect(), wxRect(0, 0, 300, 25));
    EXPECT_EQ(innerSecond->GetRect(), wxRect(0, 25, 300, 15));
    EXPECT_EQ(outer->GetRect(), wxRect(0, 0, 300, 30));
    EXPECT_EQ(m_container->GetEditorRect(), wxRect(0, 30, 300, 170));
}

TEST_F(EditorContainerLayoutTest, BarListKeepsOrderAndForgetsDestroyedBars)
{
    MakeContainer();
    wxPanel* first = MakeBar(30);
    wxPanel* second = MakeBar(20);
    wxPanel* third = MakeBar(10);
    m_container->AddBar(first, false);
    m_container->AddBar(second, false);
    // Adding a bar that is already listed changes neither the count nor the order.
    m_container->AddBar(first, false);
    EXPECT_EQ(m_container->GetBarCount(), 2);
    EXPECT_TRUE(m_container->HasBar(second));
    EXPECT_FALSE(m_container->HasBar(third));
    EXPECT_FALSE(m_container->HasBar(nullptr));
    EXPECT_EQ(m_container->GetBar(0), first);
    EXPECT_EQ(m_container->GetBar(1), second);
    // An index outside the list, on either side, gives a null pointer.
    EXPECT_EQ(m_container->GetBar(2), nullptr);
    EXPECT_EQ(m_container->GetBar(-1), nullptr);

    // Removing without destroying leaves the window alone.
    EXPECT_FALSE(m_container->RemoveBar(third, true));
    EXPECT_TRUE(m_container->RemoveBar(first, false));
    EXPECT_EQ(m_container->GetBarCount(), 1);
    EXPECT_EQ(m_container->GetBar(0), second);
    wxWeakRef<wxWindow> firstRef(first);
    EXPECT_TRUE(firstRef);

    // Removing with destroying ends the window.
    wxWeakRef<wxWindow> secondRef(second);
    EXPECT_TRUE(m_container->RemoveBar(second, true));
    // The weak reference clears itself when the window is deleted, so it can be tested without
    // touching a dangling pointer.
    EXPECT_TRUE(WaitFor([&] { return !secondRef; }));
    EXPECT_EQ(m_container->GetBarCount(), 0);

    // A bar destroyed by someone else leaves the list, and the layout goes on without it.
    m_container->AddBar(first, false);
    m_container->AddBar(third, false);
    wxWeakRef<wxWindow> thirdRef(third);
    // The container is not told through RemoveBar(); it has to notice the destruction itself, or
    // the next layout would use a dead window.
    first->Destroy();
    EXPECT_TRUE(WaitFor([&] { return !firstRef; }));
    EXPECT_EQ(m_container->GetBarCount(), 1);
    EXPECT_EQ(m_container->GetBar(0), third);
    Resize(wxSize(300, 200));
    // Only the third bar, 10 pixels high, still takes space: 200 - 10 = 190.
    EXPECT_EQ(m_container->GetEditorRect(), wxRect(0, 10, 300, 190));

    EXPECT_TRUE(m_container->RemoveAllBars(false));
    EXPECT_EQ(m_container->GetBarCount(), 0);
    // The window survives being dropped from the list, which is what allows it to be added again
    // for the destroying variant.
    EXPECT_TRUE(thirdRef);
    m_container->AddBar(third, false);
    EXPECT_TRUE(m_container->RemoveAllBars(true));
    EXPECT_TRUE(WaitFor([&] { return !thirdRef; }));
}

TEST_F(EditorContainerLayoutTest, AddingABarCanLayOutAtOnce)
{
    MakeContainer();
    Resize(wxSize(300, 200));
    // No Resize() or LayoutWindows() follows, so the new editor rectangle can only come from the
    // layout that the second argument asks for.
    m_container->AddBar(MakeBar(40), true);
    EXPECT_EQ(m_container->GetEditorRect(), wxRect(0, 40, 300, 160));
}

TEST_F(EditorContainerLayoutTest, ShowEditorHidesAndShowsTheEditor)
{
    MakeContainer();
    Resize(wxSize(300, 200));
    m_container->ShowEditor(false);
    EXPECT_FALSE(m_editor->IsShown());
    m_container->ShowEditor(true);
    EXPECT_TRUE(m_editor->IsShown());

    // Without an editor there is nothing to show, and no harm done.
    m_container->SetEditorWindow(nullptr);
    m_container->ShowEditor(true);
    EXPECT_FALSE(m_container->GetEditorFillsClient());
}

TEST_F(EditorContainerLayoutTest, EditorBestSizeIsTakenWithoutScrolling)
{
    MakeContainer(0, wxSize(222, 111));
    wxSize best;
    ASSERT_TRUE(m_container->GetEditorBestSize(best));
    EXPECT_EQ(best, wxSize(222, 111));
    // The size offered is larger than the editor's best size in both directions, and the best size
    // is what comes back.
    EXPECT_EQ(m_container->GetPageSizeLimit(wxSize(1000, 1000)), wxSize(222, 111));

    // A scrolled window's rate is restored after the measurement.
    auto* scrolled = new wxScrolledWindow(m_container, wxID_ANY, wxDefaultPosition, wxSize(60, 60));
    // The two rates differ so that swapped axes would show up as well as a rate left changed.
    scrolled->SetScrollRate(7, 9);
    m_container->SetEditorWindow(scrolled);
    ASSERT_TRUE(m_container->GetEditorBestSize(best));
    int rateX = 0;
    int rateY = 0;
    scrolled->GetScrollPixelsPerUnit(&rateX, &rateY);
    EXPECT_EQ(rateX, 7);
    EXPECT_EQ(rateY, 9);

    m_container->SetEditorWindow(nullptr);
    // With no editor the call reports failure through its return value, so callers must check that
    // before they use the size.
    EXPECT_FALSE(m_container->GetEditorBestSize(best));
}

// The page is 400 wide in a 600 wide client, which leaves a margin of 100 on each side. Samples
// are taken in that margin and on the frame, with two clearly different colours.
TEST_F(EditorContainerLayoutTest, PageModePaintsBackgroundAndPageBorder)
{
    MakeContainer();
    m_container->SetPageBackgroundColour(wxColour(200, 20, 20));
    m_container->SetBorderColour(wxColour(20, 20, 200));
    m_container->SetBorderMode(wxEditorContainerWindow::PageBorderThemed);
    Resize(wxSize(600, 300));
    const wxRect page = m_container->GetEditorRect();
    ASSERT_EQ(page, wxRect(100, 5, 400, 290));

    wxImage image = Painted();
    EXPECT_EQ(Pixel(image, 2, 2), wxColour(200, 20, 20));
    EXPECT_EQ(Pixel(image, 590, 150), wxColour(200, 20, 20));
    // The frame runs one pixel outside the page on every side.
    EXPECT_EQ(Pixel(image, page.x - 1, 150), wxColour(20, 20, 200));
    // GetRight() and GetBottom() name the last pixel inside the rectangle, here 499 and 294, so
    // the frame is at 500 and 295. On the other two sides it is at 99 and 4.
    EXPECT_EQ(Pixel(image, page.GetRight() + 1, 150), wxColour(20, 20, 200));
    EXPECT_EQ(Pixel(image, 300, page.y - 1), wxColour(20, 20, 200));
    EXPECT_EQ(Pixel(image, 300, page.GetBottom() + 1), wxColour(20, 20, 200));
    // The pixel at 98 is background again, which shows that the frame is a single pixel thick.
    EXPECT_EQ(Pixel(image, page.x - 2, 150), wxColour(200, 20, 20));

    // Without a border mode no frame is drawn.
    m_container->SetBorderMode(0);
    // The border mode affects painting alone here, so the earlier page rectangle is still used to
    // find the spot where the frame was.
    image = Painted();
    EXPECT_EQ(Pixel(image, page.x - 1, 150), wxColour(200, 20, 20));
}

// A client 300 wide is below the page width limit, so the editor covers it. The sampled pixels
// must keep the black of the canvas although a background colour and a border mode are set.
TEST_F(EditorContainerLayoutTest, FullWidthPaintsNothingBehindTheEditor)
{
    MakeContainer();
    m_container->SetPageBackgroundColour(wxColour(200, 20, 20));
    m_container->SetBorderMode(wxEditorContainerWindow::PageBorder);
    Resize(wxSize(300, 200));
    const wxImage image = Painted();
    EXPECT_EQ(Pixel(image, 2, 2), *wxBLACK);
    EXPECT_EQ(Pixel(image, 150, 100), *wxBLACK);
}

TEST_F(EditorContainerLayoutTest, BackgroundBitmapIsTiledFromTheOrigin)
{
    MakeContainer();
    wxImage tile(8, 8);
    tile.SetRGB(wxRect(0, 0, 8, 8), 0, 150, 0);
    // One yellow pixel marks the corner of the green tile. It must then reappear wherever both
    // coordinates are multiples of 8, and an offset in the tiling would move it.
    tile.SetRGB(0, 0, 250, 250, 0);
    m_container->SetBackgroundBitmap(wxBitmap(tile));
    // With the colour switched off, the bitmap is the only source of the background.
    m_container->SetUseBackgroundColour(false);
    Resize(wxSize(600, 300));
    const wxImage image = Painted();
    EXPECT_EQ(Pixel(image, 0, 0), wxColour(250, 250, 0));
    EXPECT_EQ(Pixel(image, 8, 0), wxColour(250, 250, 0));
    EXPECT_EQ(Pixel(image, 16, 24), wxColour(250, 250, 0));
    // Column 17 is one past a tile start, 17 - 16 = 1, so it shows the green body instead of the
    // marker.
    EXPECT_EQ(Pixel(image, 17, 24), wxColour(0, 150, 0));

    // Neither colour nor a valid bitmap: the background is left alone.
    m_container->SetBackgroundBitmap(wxNullBitmap);
    EXPECT_EQ(Pixel(Painted(), 0, 0), *wxBLACK);
}

// One row of the separator table. A line position of -1 means that no line is expected, since no
// row of the image has that number.
struct SeparatorCase
{
    const char* name;
    int flags;
    wxSize client;
    int lineY;
};

TEST_F(EditorContainerLayoutTest, SeparatorLineIsDrawnNextToTheLastShownBar)
{
    const int always = wxEditorContainerWindow::AlwaysSeparator;
    const int inPage = wxEditorContainerWindow::SeparatorInPageMode;
    const int bottom = wxEditorContainerWindow::BarsAtBottom;
    // The shown bars take 30 + 20 = 50 pixels. Below top bars the line is at row 50, the first
    // free one; above bottom bars it is at 200 - 50 - 1 = 149.
    const SeparatorCase cases[] = {
        {"below top bars", always, {300, 200}, 50},
        {"above bottom bars", always | bottom, {300, 200}, 149},
        {"page mode only, in page mode", inPage, {600, 200}, 50},
        {"page mode only, at full width", inPage, {300, 200}, -1},
        {"no separator flag", 0, {600, 200}, -1},
    };
    // The container's default line colour; the tests do not set it, so a changed default has to be
    // followed here.
    const wxColour line(172, 168, 153);
    for (const SeparatorCase& c : cases) {
        SCOPED_TRACE(c.name);
        MakeContainer(c.flags);
        m_container->AddBar(MakeBar(30), false);
        wxPanel* last = MakeBar(20);
        m_container->AddBar(last, false);
        // A hidden bar after the last shown one does not move the line.
        wxPanel* hidden = MakeBar(10);
        // If this bar were counted, its 10 pixels would shift the line to 60 at the top or 139 at
        // the bottom.
        hidden->Hide();
        m_container->AddBar(hidden, false);
        // White differs from the line colour, so painted background in page mode cannot be
        // mistaken for the separator.
        m_container->SetPageBackgroundColour(*wxWHITE);
        Resize(c.client);
        const wxImage image = Painted();
        // The whole column is scanned, not just the expected row, so a second or a thicker line
        // fails too. Column 3 lies left of the page, which starts at 100 in the 600 wide client.
        for (int y = 0; y < c.client.y; ++y) {
            const bool isLine = Pixel(image, 3, y) == line;
            EXPECT_EQ(isLine, y == c.lineY) << "y " << y;
        }
        m_container->Destroy();
    }
}

// The outline surrounds the area left over by the bars, not the whole client. With a top bar of 30
// it runs from row 30 to 199, and with the same bar at the bottom from row 0 to 169.
TEST_F(EditorContainerLayoutTest, FramedContentIsOutlinedBetweenTheBars)
{
    const wxColour line(172, 168, 153);
    MakeContainer();
    m_container->SetBorderMode(wxEditorContainerWindow::FramedContent);
    m_container->AddBar(MakeBar(30), false);
    Resize(wxSize(300, 200));
    wxImage image = Painted();
    EXPECT_EQ(Pixel(image, 0, 100), line);
    EXPECT_EQ(Pixel(image, 299, 100), line);
    EXPECT_EQ(Pixel(image, 150, 30), line);
    EXPECT_EQ(Pixel(image, 150, 199), line);
    // The last row of the bar's own area must stay free of the outline.
    EXPECT_NE(Pixel(image, 150, 29), line);
    m_container->Destroy();

    MakeContainer(wxEditorContainerWindow::BarsAtBottom);
    m_container->SetBorderMode(wxEditorContainerWindow::FramedContent);
    m_container->AddBar(MakeBar(30), false);
    Resize(wxSize(300, 200));
    image = Painted();
    EXPECT_EQ(Pixel(image, 150, 0), line);
    EXPECT_EQ(Pixel(image, 150, 169), line);
    EXPECT_NE(Pixel(image, 150, 171), line);
}

TEST_F(EditorContainerLayoutTest, CreationStoresFlagsAndTheDefaults)
{
    // Default-constructed and never given a parent, so these getters must work from member
    // defaults without a native window. The fills-client answer starts out true here, whereas a
    // layout without an editor sets it to false.
    wxEditorContainerWindow unattached;
    EXPECT_EQ(unattached.GetPageMarginX(), 5);
    EXPECT_EQ(unattached.GetPageMarginY(), 5);
    EXPECT_EQ(unattached.GetMaxPageWidth(), 400);
    EXPECT_EQ(unattached.GetPageBackgroundColour(), *wxWHITE);
    EXPECT_EQ(unattached.GetLineColour(), wxColour(172, 168, 153));
    EXPECT_TRUE(unattached.GetUseBackgroundColour());
    EXPECT_TRUE(unattached.GetEditorFillsClient());
    EXPECT_FALSE(unattached.GetFullWidth());
    EXPECT_EQ(unattached.GetEditorWindow(), nullptr);

    // The holder owns both containers made here, and they go when the frame is destroyed.
    auto* repainting = new wxEditorContainerWindow(m_holder, wxID_ANY);
    EXPECT_TRUE(repainting->HasFlag(wxFULL_REPAINT_ON_RESIZE));
    EXPECT_EQ(repainting->GetName(), wxString("panel"));
    // The style is passed as 0, so a full-repaint flag could only have been added by the container
    // itself, which NoFullRepaint must prevent.
    auto* plain = new wxEditorContainerWindow(m_holder, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0,
                                              wxEditorContainerWindow::NoFullRepaint);
    EXPECT_FALSE(plain->HasFlag(wxFULL_REPAINT_ON_RESIZE));
    EXPECT_EQ(plain->GetContainerFlags(), wxEditorContainerWindow::NoFullRepaint);
}

} // namespace
