/*
 * Walks one thumbnail control through its life in a shown frame: adding, loading, selecting,
 * deleting, hit testing and activating by key. The steps build on each other, so the indexes in
 * later checks depend on the earlier insertions and deletions.
 */
#include "framework/wxThumbnailCtrl.h"

#include <gtest/gtest.h>
#include <wx/frame.h>

#include <vector>

namespace {

// Counts how often the control asked it for its picture.
class CountingItem : public wxThumbnailItem
{
public:
    explicit CountingItem(const wxString& label) : wxThumbnailItem(label) {}
    bool Load(wxThumbnailCtrl*, bool force) override
    {
        ++m_loads;
        m_forced = force;
        return true;
    }
    int m_loads = 0;
    bool m_forced = false;
};

} // namespace

TEST(ThumbnailCtrl, ItemsSelectionHitsAndActivation)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, wxT("Grid"));
    frame->SetClientSize(400, 300);
    auto* control =
        new wxThumbnailCtrl(frame, wxID_ANY, wxDefaultPosition, wxSize(400, 300), wxTH_TEXT_LABEL);
    frame->Show();
    control->SetThumbnailImageSize(wxSize(50, 50));

    auto* first = new CountingItem(wxT("a"));
    control->Append(first, true);
    // Passing true to Append loads the picture at once.
    EXPECT_EQ(1, first->m_loads);
    control->Append(new CountingItem(wxT("b")), false);
    // The order is now front, a, b, so index 1 below is the item a, whose load count rises to 2.
    control->Insert(new CountingItem(wxT("front")), 0, false);
    ASSERT_EQ(3, control->GetCount());
    EXPECT_EQ(wxT("front"), control->GetItem(0)->GetFilename());
    EXPECT_EQ(nullptr, control->GetItem(3));
    EXPECT_EQ(nullptr, control->GetItem(-1));

    control->RefreshItem(1);
    EXPECT_EQ(2, first->m_loads);
    EXPECT_TRUE(first->m_forced);

    EXPECT_EQ(-1, control->GetSelection());
    // Selects b. Deleting index 0 moves it from 2 to 1, and the selection with it; deleting b
    // itself leaves no selection and only a in the control.
    control->Select(2);
    EXPECT_EQ(2, control->GetSelection());
    control->Delete(0);
    EXPECT_EQ(1, control->GetSelection()) << "the selection follows its item";
    control->Delete(1);
    EXPECT_EQ(-1, control->GetSelection());

    const wxRect rect = control->GetItemRect(0);
    EXPECT_EQ(0, control->HitTest(rect.GetPosition() + wxPoint(2, 2)));
    EXPECT_EQ(-1, control->HitTest(wxPoint(399, 299)));

    std::vector<int> activated;
    control->Bind(wxEVT_THUMBNAIL_RETURN,
                  [&](wxThumbnailEvent& event) { activated.push_back(event.GetIndex()); });
    wxKeyEvent key(wxEVT_CHAR);
    key.m_keyCode = WXK_RETURN;
    key.SetEventObject(control);
    control->GetEventHandler()->ProcessEvent(key);
    // With nothing selected, Return still sends the event, carrying index -1, so handlers must
    // expect an index that names no item.
    EXPECT_EQ(std::vector<int>{-1}, activated);

    control->Clear();
    EXPECT_EQ(0, control->GetCount());
    frame->Destroy();
}
