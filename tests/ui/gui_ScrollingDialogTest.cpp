/*
 * Checks how a dialog too tall for the screen is rebuilt when shown, so that its body scrolls
 * while the main buttons stay in reach below it. The tests size a body from the display's work
 * area, call Show, which triggers the adaptation, and then inspect the window and sizer trees.
 * Adapting moves the existing controls into a new scrolled window and gives the dialog a new top
 * sizer, so control pointers stay good but the dialog's sizer has to be fetched again. The adapter
 * doing this is shared by the whole program, and a test that removes it must put it back.
 */
#include "ui/wxScrollingDialog.h"
#include "ui/wxStdDialogButtonSizerEx.h"

#include "support/GuiTestSupport.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/display.h>
#include <wx/notebook.h>
#include <wx/panel.h>

#include <vector>

namespace {

// Destroys the window at the end of the scope, also when a failed ASSERT returns early. It uses
// Destroy because top-level windows are not to be deleted directly. The window must not be null or
// destroyed elsewhere, and a copy of this object would destroy it twice.
struct Destroyer
{
    wxWindow* window;
    ~Destroyer() { window->Destroy(); }
};

wxSize WorkArea(wxWindow* window)
{
    // A window that lies on no display gives wxNOT_FOUND, and the first display is used instead.
    // The client area leaves out task bars and the like, so it can be smaller than the screen.
    const int index = wxDisplay::GetFromWindow(window);
    return wxDisplay(static_cast<unsigned>(index == wxNOT_FOUND ? 0 : index)).GetClientArea().GetSize();
}

// Stands for content of a known size: the sizers work from the minimum size, so this sets how much
// room the dialog asks for.
wxPanel* Block(wxWindow* parent, const wxSize& minSize)
{
    auto* panel = new wxPanel(parent, wxID_ANY);
    panel->SetMinSize(minSize);
    return panel;
}

// The size given here does not decide whether a dialog adapts; the tests get there through the
// minimum size of the contents.
wxScrollingDialog* NewDialog()
{
    return new wxScrollingDialog(nullptr, wxID_ANY, wxT("Adapting"), wxDefaultPosition, wxSize(200, 150));
}

// Looks at direct children and goes no deeper, which lets a test apply it to a scrolled window to
// find one nested inside.
std::vector<wxScrolledWindow*> ScrolledChildren(wxWindow* parent)
{
    std::vector<wxScrolledWindow*> found;
    for (wxWindow* child : parent->GetChildren())
        if (auto* scrolled = wxDynamicCast(child, wxScrolledWindow))
            found.push_back(scrolled);
    return found;
}

// Nothing in these tests installs an adapter first, so this checks what start-up left behind. The
// tests that expect a dialog to adapt depend on it.
TEST(ScrollingDialog, ModuleInstallsStandardAdapterAtStartUp)
{
    EXPECT_TRUE(wxDynamicCast(wxDialogHelper::GetAdapter(), wxStandardDialogLayoutAdapterEx));
    EXPECT_TRUE(wxDialogHelper::IsAdaptationEnabled());
}

TEST(ScrollingDialog, AdaptsFromWorkAreaHeightOnButNotOnePixelShorter)
{
    for (const int shortfall : {0, 1}) {
        SCOPED_TRACE(shortfall);
        wxScrollingDialog* dialog = NewDialog();
        Destroyer destroyer{dialog};
        const wxSize area = WorkArea(dialog);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        // The limit belongs to the adapting side. With a work area 1000 pixels high, a body of
        // 1000 is adapted and one of 999 is left alone.
        wxPanel* body = Block(dialog, wxSize(100, area.y - shortfall));
        sizer->Add(body, 0, wxEXPAND);
        dialog->SetSizer(sizer);

        dialog->Show();
        const bool adapted = shortfall == 0;
        EXPECT_EQ(adapted, dialog->IsAdaptationDone());
        EXPECT_EQ(adapted ? 1u : 0u, ScrolledChildren(dialog).size());
        // The body's parent shows which way it went: the scrolled window if adapted, otherwise
        // still the dialog.
        EXPECT_EQ(adapted, body->GetParent() != dialog);
    }
}

TEST(ScrollingDialog, TooTallDialogScrollsVerticallyAtWorkAreaHeight)
{
    wxScrollingDialog* dialog = NewDialog();
    Destroyer destroyer{dialog};
    const wxSize area = WorkArea(dialog);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(Block(dialog, wxSize(300, area.y + 400)), 0, wxEXPAND);
    dialog->SetSizer(sizer);

    dialog->Show();
    ASSERT_EQ(1u, ScrolledChildren(dialog).size());
    wxScrolledWindow* scrolled = ScrolledChildren(dialog)[0];
    EXPECT_EQ(wxT("panel"), scrolled->GetName());
    // 20 pixels of room for the vertical scroll bar, the height of the work area.
    EXPECT_TRUE(quobe::test::WaitFor([&] { return dialog->GetSize() == wxSize(320, area.y); }))
        << dialog->GetSize().x << "x" << dialog->GetSize().y;
    int xUnit = 0;
    int yUnit = 0;
    scrolled->GetScrollPixelsPerUnit(&xUnit, &yUnit);
    // A step of 0 means no scrolling sideways; vertically a step is 10 pixels.
    EXPECT_EQ(0, xUnit);
    EXPECT_EQ(10, yUnit);
    // Scrolling needs both halves: the virtual area covers the whole body, and the visible part is
    // smaller than that. Sizes may settle only after events have been handled, hence the wait.
    EXPECT_TRUE(quobe::test::WaitFor([&] {
        return scrolled->GetVirtualSize().y >= area.y + 400 && scrolled->GetClientSize().y < area.y + 400;
    }));
}

// OK and Cancel are main buttons and leave the body for a new standard row; the third button is
// not one and scrolls with the rest. Of the four items in the old sizer, the body and that third
// button remain.
TEST(ScrollingDialog, LooseMainButtonsAreGatheredIntoRowBelowScrolledBody)
{
    wxScrollingDialog* dialog = NewDialog();
    Destroyer destroyer{dialog};
    const wxSize area = WorkArea(dialog);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    wxPanel* body = Block(dialog, wxSize(200, area.y + 50));
    auto* ok = new wxButton(dialog, wxID_OK);
    auto* other = new wxButton(dialog, wxID_ABOUT);
    auto* cancel = new wxButton(dialog, wxID_CANCEL);
    sizer->Add(body, 0, wxEXPAND);
    sizer->Add(ok);
    sizer->Add(other);
    sizer->Add(cancel);
    dialog->SetSizer(sizer);

    dialog->Show();
    wxSizer* top = dialog->GetSizer();
    ASSERT_NE(sizer, top);
    ASSERT_EQ(2u, top->GetItemCount());
    // The index is written as size_t because a plain 0 could also be taken as a null window or
    // sizer pointer by the other overloads of GetItem.
    EXPECT_TRUE(wxDynamicCast(top->GetItem(size_t(0))->GetWindow(), wxScrolledWindow));
    wxSizerItem* rowItem = top->GetItem(size_t(1));
    ASSERT_TRUE(rowItem->GetSizer());
    EXPECT_TRUE(wxDynamicCast(rowItem->GetSizer(), wxStdDialogButtonSizer));
    EXPECT_EQ(5, rowItem->GetBorder());
    EXPECT_EQ(dialog, ok->GetParent());
    EXPECT_EQ(dialog, cancel->GetParent());
    EXPECT_NE(dialog, other->GetParent());
    EXPECT_NE(dialog, body->GetParent());
    // The old body sizer now belongs to the scrolled window and no longer holds the buttons.
    EXPECT_EQ(2u, sizer->GetItemCount());
}

// A standard row is found even inside another sizer, and it is moved, not rebuilt. Its 5 pixels
// and the 5 of the box around it add up to 10 at the new place, so it keeps its distance from the
// edge. The emptied box stays in the body.
TEST(ScrollingDialog, NestedStandardRowKeepsAccumulatedBorder)
{
    wxScrollingDialog* dialog = NewDialog();
    Destroyer destroyer{dialog};
    const wxSize area = WorkArea(dialog);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(Block(dialog, wxSize(200, area.y + 50)), 0, wxEXPAND);
    auto* box = new wxBoxSizer(wxVERTICAL);
    sizer->Add(box, 0, wxEXPAND | wxALL, 5);
    wxStdDialogButtonSizerEx* row = wxCreateStdDialogButtonSizerEx(dialog, wxOK | wxCANCEL);
    box->Add(row, 0, wxEXPAND | wxALL, 5);
    dialog->SetSizer(sizer);

    dialog->Show();
    wxSizer* top = dialog->GetSizer();
    ASSERT_EQ(2u, top->GetItemCount());
    EXPECT_EQ(row, top->GetItem(size_t(1))->GetSizer());
    EXPECT_EQ(10, top->GetItem(size_t(1))->GetBorder());
    EXPECT_EQ(dialog, dialog->FindWindow(wxID_OK)->GetParent());
    EXPECT_EQ(0u, box->GetItemCount());
}

TEST(ScrollingDialog, LevelDecidesWhichRowsStayOutside)
{
    struct Case
    {
        const char* what;
        int level;
        bool rowOutside;
    };
    // A plain horizontal box holding a button whose id the dialog declares a main button.
    const Case cases[] = {{"level 1 wants a standard row", 1, false}, {"level 2 takes the box", 2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        wxScrollingDialog* dialog = NewDialog();
        Destroyer destroyer{dialog};
        dialog->SetAdaptationLevel(c.level);
        // Needed because 7001 is not a standard button id. The level and the id list have to be
        // set before Show, which does the adapting.
        dialog->GetAdaptationMainButtonIds().Add(7001);
        const wxSize area = WorkArea(dialog);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(Block(dialog, wxSize(200, area.y + 50)), 0, wxEXPAND);
        auto* box = new wxBoxSizer(wxHORIZONTAL);
        auto* go = new wxButton(dialog, 7001, wxT("Go"));
        box->Add(go);
        sizer->Add(box, 0, wxEXPAND);
        dialog->SetSizer(sizer);

        dialog->Show();
        EXPECT_TRUE(dialog->IsAdaptationDone());
        EXPECT_EQ(c.rowOutside, go->GetParent() == dialog);
        // Two items are the scrolled body and the box below it; one item means that the box went
        // into the body.
        EXPECT_EQ(c.rowOutside ? 2u : 1u, dialog->GetSizer()->GetItemCount());
    }
}

// The order of child windows is also the tab order, so moving controls to a new parent must not
// shuffle them.
TEST(ScrollingDialog, MovedControlsKeepTheirOrder)
{
    wxScrollingDialog* dialog = NewDialog();
    Destroyer destroyer{dialog};
    const wxSize area = WorkArea(dialog);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    std::vector<wxWindow*> controls;
    for (int i = 0; i < 4; ++i) {
        // Four blocks of a third each come to about 4/3 of the work area: with 1000 pixels, 4 *
        // 333 = 1332, which is enough to adapt.
        controls.push_back(Block(dialog, wxSize(100, area.y / 3)));
        sizer->Add(controls.back());
    }
    dialog->SetSizer(sizer);
    dialog->Show();
    ASSERT_EQ(1u, ScrolledChildren(dialog).size());
    const wxWindowList& moved = ScrolledChildren(dialog)[0]->GetChildren();
    EXPECT_EQ(controls, std::vector<wxWindow*>(moved.begin(), moved.end()));
}

TEST(ScrollingDialog, AdaptsOnceAcrossRepeatedShows)
{
    wxScrollingDialog* dialog = NewDialog();
    Destroyer destroyer{dialog};
    const wxSize area = WorkArea(dialog);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(Block(dialog, wxSize(100, area.y + 10)));
    sizer->Add(wxCreateStdDialogButtonSizerEx(dialog, wxOK), 0, wxEXPAND);
    dialog->SetSizer(sizer);

    dialog->Show();
    wxSizer* adaptedTop = dialog->GetSizer();
    dialog->Hide();
    // A second pass would wrap the scrolled window in another one. The same top sizer and an empty
    // inner search show that it did not happen.
    dialog->Show();
    EXPECT_EQ(adaptedTop, dialog->GetSizer());
    ASSERT_EQ(1u, ScrolledChildren(dialog).size());
    EXPECT_TRUE(ScrolledChildren(ScrolledChildren(dialog)[0]).empty());
}

TEST(ScrollingDialog, NoAdaptationWhenSwitchedOffForDialogOrWithoutAdapter)
{
    struct Case
    {
        const char* what;
        int mode;
        int level;
        bool removeAdapter;
    };
    const Case cases[] = {
        {"mode never", 2, 3, false},
        {"level zero", 0, 0, false},
        {"no adapter installed", 0, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        wxScrollingDialog* dialog = NewDialog();
        Destroyer destroyer{dialog};
        dialog->SetAdaptationMode(c.mode);
        dialog->SetAdaptationLevel(c.level);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        // Taller than the work area in all three cases, so it is the setting under test that
        // prevents the adaptation.
        sizer->Add(Block(dialog, wxSize(100, WorkArea(dialog).y + 10)));
        dialog->SetSizer(sizer);
        // SetAdapter hands back the previous adapter. Until it is restored below, use EXPECT and
        // not ASSERT: an early return would leave the tests that follow without an adapter.
        wxDialogLayoutAdapterEx* saved = c.removeAdapter ? wxDialogHelper::SetAdapter(nullptr) : nullptr;
        EXPECT_FALSE(dialog->CanAdaptLayout());
        dialog->Show();
        if (c.removeAdapter) {
            // A direct call with no adapter installed has to decline and leave the dialog as it
            // was.
            EXPECT_FALSE(dialog->AdaptLayout());
            wxDialogHelper::SetAdapter(saved);
        }
        EXPECT_FALSE(dialog->IsAdaptationDone());
        EXPECT_EQ(sizer, dialog->GetSizer());
        EXPECT_TRUE(ScrolledChildren(dialog).empty());
    }
}

// In a property sheet the book stays where it is, and the contents of a page move into a scrolled
// window inside that page. The buttons lie outside the book and remain children of the dialog.
TEST(ScrollingDialog, PropertySheetWrapsEachPageWithSizerAndKeepsButtons)
{
    auto* dialog = new wxScrollingPropertySheetDialog(nullptr, wxID_ANY, wxT("Properties"));
    Destroyer destroyer{dialog};
    const wxSize area = WorkArea(dialog);
    std::vector<wxWindow*> contents;
    for (int i = 0; i < 2; ++i) {
        auto* page = new wxPanel(dialog->GetBookCtrl(), wxID_ANY);
        auto* pageSizer = new wxBoxSizer(wxVERTICAL);
        contents.push_back(Block(page, wxSize(200, area.y + 20)));
        pageSizer->Add(contents.back(), 1, wxEXPAND);
        page->SetSizer(pageSizer);
        dialog->GetBookCtrl()->AddPage(page, wxString::Format(wxT("Page %d"), i));
    }
    // A page without a sizer gives nothing to take over, so its child must keep the page as
    // parent.
    auto* bare = new wxPanel(dialog->GetBookCtrl(), wxID_ANY);
    wxWindow* bareChild = Block(bare, wxSize(10, 10));
    dialog->GetBookCtrl()->AddPage(bare, wxT("Bare"));
    dialog->CreateButtons(wxOK | wxCANCEL);
    dialog->LayoutDialog();

    dialog->Show();
    EXPECT_TRUE(dialog->IsAdaptationDone());
    for (wxWindow* content : contents) {
        auto* scrolled = wxDynamicCast(content->GetParent(), wxScrolledWindow);
        ASSERT_TRUE(scrolled);
        int xUnit = 0;
        int yUnit = 0;
        scrolled->GetScrollPixelsPerUnit(&xUnit, &yUnit);
        EXPECT_EQ(10, yUnit);
    }
    EXPECT_EQ(bare, bareChild->GetParent());
    EXPECT_EQ(dialog, dialog->FindWindow(wxID_OK)->GetParent());
    EXPECT_TRUE(quobe::test::WaitFor([&] { return dialog->GetSize().y == area.y; }));
}

TEST(ScrollingDialog, PropertySheetAppendsRowEvenWithoutButtons)
{
    auto* dialog = new wxScrollingPropertySheetDialog(nullptr, wxID_ANY, wxT("Properties"));
    Destroyer destroyer{dialog};
    wxSizer* inner = dialog->GetInnerSizer();
    // The count before the call is also the index of the item the call appends.
    const size_t before = inner->GetItemCount();
    dialog->CreateButtons(0);
    ASSERT_EQ(before + 1, inner->GetItemCount());
    wxSizerItem* item = inner->GetItem(before);
    auto* row = wxDynamicCast(item->GetSizer(), wxStdDialogButtonSizerEx);
    ASSERT_TRUE(row);
    EXPECT_EQ(1u, row->GetItemCount()); // the stretch spacer only
    EXPECT_EQ(wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, item->GetFlag());
    // The border is one horizontal dialog unit, which depends on the font, so the expected pixels
    // are converted here and not written as a number.
    EXPECT_EQ(dialog->ConvertDialogToPixels(wxSize(1, 0)).x, item->GetBorder());
}

} // namespace
