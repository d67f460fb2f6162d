// The HTML check list and the base of the program's HTML lists: the rows they write, toggling by
// the box column and by Space, the pictures they share, and a double-click counted on release.
#include "ui/wxHtmlCheckListBox.h"
#include "ui/wxHtmlListBoxEx.h"

#include "foundation/DisplayScaling.h"
#include "support/GuiTestSupport.h"

#include <gtest/gtest.h>
#include <wx/filesys.h>
#include <wx/frame.h>
#include <wx/log.h>

#include <memory>
#include <vector>

namespace {

using quobe::test::WaitFor;

// Checks the lists at three levels: the HTML that OnGetItem returns for a row, the events sent
// when made-up mouse and key input reaches the list's handler, and the pictures kept in wxWidgets'
// memory file system. Whether a picture exists is found out by opening its "memory:" name, with
// logging silenced because a missing file is an expected answer. Those pictures are shared between
// lists, so every list has to be gone before a test leaves.
bool MemoryFileExists(const wxString& name)
{
    wxLogNull quiet;
    wxFileSystem files;
    std::unique_ptr<wxFSFile> file(files.OpenFile(wxT("memory:") + name));
    return file != nullptr;
}

// OnGetItem is pure virtual in wxHtmlListBox, so the base needs this much to be created; the row
// text itself does not matter.
class RowList : public wxHtmlListBoxEx
{
public:
    using wxHtmlListBoxEx::wxHtmlListBoxEx;
    wxString OnGetItem(size_t n) const override { return wxString::Format("<p>row %d</p>", int(n)); }
};

class HtmlListBoxesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, wxT("Lists"), wxDefaultPosition, wxSize(400, 300));
        m_list = new wxHtmlCheckListBox(m_frame, 100, wxDefaultPosition, wxSize(380, 280));
        // Collects the row number of each toggle in order and checks that the event names this
        // list and its id, 100, as its source.
        m_list->Bind(wxEVT_CHECKLISTBOX, [this](wxCommandEvent& event) {
            m_toggled.push_back(event.GetInt());
            EXPECT_EQ(m_list, event.GetEventObject());
            EXPECT_EQ(100, event.GetId());
        });
        m_frame->Show();
        WaitFor([this] { return m_frame->IsShownOnScreen(); });
    }

    void TearDown() override
    {
        m_frame->Destroy();
        // A frame's Destroy is put off until idle time. Waiting until no top-level window is left
        // keeps this frame and its lists out of the next test.
        WaitFor([] { return wxTopLevelWindows.IsEmpty(); });
    }

    // A press at x in the first row.
    void PressFirstRow(int x)
    {
        wxMouseEvent press(wxEVT_LEFT_DOWN);
        // Three pixels down is inside the first row; only x decides whether the box column is hit.
        press.SetPosition(wxPoint(x, 3));
        press.SetEventObject(m_list);
        m_list->GetEventHandler()->ProcessEvent(press);
    }

    wxFrame* m_frame = nullptr;
    wxHtmlCheckListBox* m_list = nullptr;
    std::vector<int> m_toggled;
};

} // namespace

TEST_F(HtmlListBoxesTest, RowsShowTheBoxTheEscapedLabelAndTheDescriptionLine)
{
    m_list->AddItem("Fish & <chips>", "fish", "Served hot", true);
    m_list->AddItem("See <a href=\"x\">this</a>", "link");
    ASSERT_EQ(2u, m_list->GetItemCount());
    const wxString first = m_list->OnGetItem(0);
    // A plain label is escaped, so its "<chips>" shows as text. The second item's label contains a
    // link and goes through as markup.
    EXPECT_NE(wxNOT_FOUND, first.Find("Fish &amp; &lt;chips&gt;")) << first;
    EXPECT_NE(wxNOT_FOUND, first.Find("memory:htmlchecklistbox_checked.png")) << first;
    EXPECT_NE(wxNOT_FOUND, first.Find("<font size=-1 color=\"")) << first;
    EXPECT_NE(wxNOT_FOUND, first.Find("Served hot")) << first;
    const wxString second = m_list->OnGetItem(1);
    EXPECT_NE(wxNOT_FOUND, second.Find("See <a href=\"x\">this</a>")) << second;
    EXPECT_NE(wxNOT_FOUND, second.Find("memory:htmlchecklistbox_unchecked.png")) << second;
    // No description: one table only.
    EXPECT_EQ(second.find("<table"), second.rfind("<table"));
    // Index 7 is past the two items, and the row is a placeholder, not a failure.
    EXPECT_NE(wxNOT_FOUND, m_list->OnGetItem(7).Find("<b>Item 7</b>"));

    // Without boxes the description takes the indent, or no leading cell at all.
    const struct
    {
        int indent;
        wxString cell;
    } indents[] = {{0, wxString()}, {10, wxString::Format("<td valign=top width=%d></td>", ScaleForDPI(10))}};
    // These members are read on each OnGetItem call, so a change shows in the next row text
    // without a refresh.
    m_list->m_showCheckBoxes = false;
    for (const auto& each : indents) {
        m_list->m_indent = each.indent;
        const wxString row = m_list->OnGetItem(0);
        EXPECT_EQ(wxNOT_FOUND, row.Find("memory:"));
        if (each.cell.empty())
            EXPECT_EQ(wxNOT_FOUND, row.Find("<td valign=top width=")) << row;
        else
            EXPECT_NE(wxNOT_FOUND, row.Find(each.cell)) << row;
    }
    // A swatch cell, coloured only when the item has a colour.
    m_list->m_showColours = true;
    m_list->SetItemColour(0, *wxRED);
    EXPECT_NE(wxNOT_FOUND, m_list->OnGetItem(0).Find("bgcolor=\"#FF0000\""));
    EXPECT_EQ(wxNOT_FOUND, m_list->OnGetItem(1).Find("bgcolor"));
}

TEST_F(HtmlListBoxesTest, APressInTheBoxColumnOrSpaceTogglesAndSaysWhich)
{
    m_list->AddItem("One", "one");
    m_list->AddItem("Two", "two", wxString(), true);
    // The condition is never met, so this waits out the whole time and lets pending events run
    // before the presses.
    WaitFor([] { return false; }, 100);

    // The box column ends just before the scaled 25: a press at that x is outside and toggles
    // nothing, one pixel less is inside.
    PressFirstRow(ScaleForDPI(25));
    EXPECT_FALSE(m_list->IsChecked(0u));
    EXPECT_TRUE(m_toggled.empty());
    PressFirstRow(ScaleForDPI(25) - 1);
    EXPECT_TRUE(m_list->IsChecked(0u));
    EXPECT_EQ(std::vector<int>{0}, m_toggled);

    // Space acts on the selected row. "Two" was added checked, so this unchecks it and reports row
    // 1.
    m_list->SetSelection(1);
    wxKeyEvent space(wxEVT_KEY_DOWN);
    space.m_keyCode = WXK_SPACE;
    m_list->GetEventHandler()->ProcessEvent(space);
    EXPECT_FALSE(m_list->IsChecked("two"));
    EXPECT_EQ((std::vector<int>{0, 1}), m_toggled);
    // With no selection Space still sends an event, carrying -1, so a handler must not use the
    // number as an index unchecked.
    m_list->SetSelection(wxNOT_FOUND);
    m_list->GetEventHandler()->ProcessEvent(space);
    EXPECT_EQ((std::vector<int>{0, 1, -1}), m_toggled);

    m_list->CheckAll();
    wxArrayInt checked;
    m_list->GetCheckedItems(checked);
    EXPECT_EQ(2u, checked.size());
    // An unknown name and an index past the end are ignored: no item is added and both still read
    // as unchecked.
    m_list->Check("missing");
    EXPECT_FALSE(m_list->IsChecked("missing"));
    m_list->Check(5);
    EXPECT_FALSE(m_list->IsChecked(5u));

    // A frozen list counts its rows once thawed.
    m_list->Freeze();
    m_list->Clear();
    m_list->AddItem("Three");
    // Still the two rows from before Clear. The single new item is counted only after Thaw, so the
    // count is out of step with the items until then.
    EXPECT_EQ(2u, m_list->GetItemCount());
    m_list->Thaw();
    EXPECT_EQ(1u, m_list->GetItemCount());
}

TEST_F(HtmlListBoxesTest, ThePicturesLastAsLongAsTheLastList)
{
    auto* second = new wxHtmlCheckListBox(m_frame, wxID_ANY);
    EXPECT_TRUE(MemoryFileExists(wxHtmlCheckListBox::CheckedPicture));
    m_list->Destroy();
    // A child window is deleted at once by Destroy, so the pointer is already dead here. For the
    // same reason the pictures can be checked right after the second Destroy, with no wait.
    m_list = nullptr;
    EXPECT_TRUE(MemoryFileExists(wxHtmlCheckListBox::UncheckedPicture));
    second->Destroy();
    EXPECT_FALSE(MemoryFileExists(wxHtmlCheckListBox::CheckedPicture));
    EXPECT_FALSE(MemoryFileExists(wxHtmlCheckListBox::UncheckedPicture));
}

TEST_F(HtmlListBoxesTest, ADoubleClickCountsOnReleaseOverTheRowItBeganOn)
{
    auto* list = new RowList(m_frame, 200, wxDefaultPosition, wxSize(300, 200));
    list->SetItemCount(3);
    list->SetSelection(0);
    std::vector<int> activated;
    list->Bind(wxEVT_LISTBOX_DCLICK, [&activated](wxCommandEvent& event) { activated.push_back(event.GetInt()); });
    const auto mouse = [list](wxEventType type, int y) {
        wxMouseEvent event(type);
        event.SetPosition(wxPoint(10, y));
        event.SetEventObject(list);
        list->GetEventHandler()->ProcessEvent(event);
    };
    const int firstRow = 2;
    // Measured from the third row's real top, since row heights depend on the font.
    const int lastRow = list->GetItemRect(2).y + 2;
    mouse(wxEVT_LEFT_DCLICK, firstRow);
    EXPECT_TRUE(activated.empty()) << "nothing on the press";
    mouse(wxEVT_LEFT_UP, firstRow);
    EXPECT_EQ(std::vector<int>{0}, activated);
    // The first release used up the double-click, so a second release finds nothing pending.
    mouse(wxEVT_LEFT_UP, firstRow);
    EXPECT_EQ(1u, activated.size()) << "a plain release opens nothing";
    mouse(wxEVT_LEFT_DCLICK, firstRow);
    // Pressed on row 0 and released on row 2, the double-click is dropped and the count stays at
    // 1.
    mouse(wxEVT_LEFT_UP, lastRow);
    EXPECT_EQ(1u, activated.size()) << "released over another row";

    wxKeyEvent enter(wxEVT_KEY_DOWN);
    enter.m_keyCode = WXK_RETURN;
    // Return needs no release: the key press alone activates the selected row, which is still 0.
    list->GetEventHandler()->ProcessEvent(enter);
    EXPECT_EQ((std::vector<int>{0, 0}), activated);
    list->Destroy();
}
