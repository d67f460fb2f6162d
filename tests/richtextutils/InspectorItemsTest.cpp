// The inspector's items: keys that find an item again, the list's copies, sorting and lookups,
// renumbering, and the handler registry.
#include "richtextutils/wxRichTextInspectorItems.h"

#include <gtest/gtest.h>

namespace {

using Item = wxRichTextInspectorPaletteItem;
using List = wxRichTextInspectorPaletteList;

// Claims the views it is given; counts the HTML it makes.
class CountingHandler : public wxRichTextInspectorHandler
{
public:
    CountingHandler(const wxString& name, const wxString& view) : wxRichTextInspectorHandler(name), m_view(view) {}

    // The view name must match exactly. Two handlers may claim the same view, which the registry
    // test relies on.
    bool HandlesView(const wxString& view) const override { return view == m_view; }
    void GetViews(wxArrayString& names, wxArrayString& titles) const override
    {
        names.Add(m_view);
        titles.Add(m_view);
    }
    wxString GetDescription(int) const override { return wxString(); }
    int GetHelpTopic(const wxString&) const override { return -1; }
    // The calls for filling, navigation and menus simply return false; the tests need only the
    // view lookup and the making of HTML.
    bool FillItems(wxRichTextInspectorPalettePanel*, const wxString&, List&, wxRichTextBuffer*, int, int) override
    {
        return false;
    }
    bool FillAllDocuments(wxRichTextInspectorPalettePanel*, const wxString&, List&, int) override { return false; }
    bool GoToItem(const wxString&, List&, Item&, wxRichTextInspectorPalettePanel*, wxRichTextCtrl*) override
    {
        return false;
    }
    bool ActivateItem(const wxString&, List&, Item&, wxRichTextInspectorPalettePanel*, wxRichTextCtrl*) override
    {
        return false;
    }
    bool ShowItemMenu(wxRichTextInspectorPalettePanel*, const wxString&, int, const wxPoint&) override
    {
        return false;
    }
    // The HTML is built from the item's text at the time of the call, so a test can tell whether
    // it was made before or after the text changed.
    void MakeItemHtml(Item& item) const override
    {
        ++m_made;
        item.m_html = "made " + item.m_text;
    }

    wxString m_view;
    // Mutable because MakeItemHtml is const and still has to count its calls.
    mutable int m_made = 0;
};

TEST(InspectorItemsTest, KeysCarryRangesOnlyWhenThereAreAndTheSecondPathOnlyWithItsRange)
{
    // A key is the prefix, two numbers, the path and then the range, joined by dots. A range of -1
    // is left out, while a start of 0 counts as a range. The second path appears only with its own
    // range: {7, 3} without one is dropped altogether, but {7} with 1 to 2 is added even when the
    // first range is missing.
    const struct
    {
        std::vector<int> path;
        long start, end;
        std::vector<int> secondPath;
        long secondStart, secondEnd;
        const char* key;
    } cases[] = {
        {{2, 1}, 10, 15, {}, -1, -1, "x.4.0.2.1.10.15"},
        {{2, 1}, -1, -1, {}, -1, -1, "x.4.0.2.1"},
        {{}, -1, -1, {}, -1, -1, "x.4.0"},
        {{2}, -1, -1, {7, 3}, -1, -1, "x.4.0.2"},
        {{2}, 0, 5, {7, 3}, 1, 2, "x.4.0.2.0.5.7.3.1.2"},
        {{2}, -1, -1, {7}, 1, 2, "x.4.0.2.7.1.2"},
    };
    for (const auto& each : cases)
        EXPECT_EQ(wxString(each.key), MakeInspectorItemKey("x", 4, 0, each.path, each.start, each.end,
                                                           each.secondPath, each.secondStart, each.secondEnd));
}

TEST(InspectorItemsTest, ListsCopyDeeplySortWithoutCaseAndFindByTextAndKey)
{
    List list;
    list.SetViewName("Find");
    Item item("beta");
    item.m_key = "k.2";
    item.m_objectPath = {1, 2};
    list.Add(item);
    list.Add(Item("Alpha"));
    list.Add(Item("gamma"));

    List copy(list);
    EXPECT_EQ("Find", copy.GetViewName());
    ASSERT_EQ(3u, copy.GetCount());
    // The list holds pointers, so different addresses show that the copy made items of its own.
    EXPECT_NE(list[0], copy[0]);
    EXPECT_EQ((std::vector<int>{1, 2}), copy[0]->m_objectPath);

    copy.Sort();
    EXPECT_EQ("Alpha", copy[0]->m_text);
    EXPECT_EQ("beta", copy[1]->m_text);
    // The position follows the sorted order, where "beta" has moved from 0 to 1. Looking up a text
    // minds case, so "Beta" is not found.
    EXPECT_EQ(1, copy.FindByText("beta"));
    EXPECT_EQ(-1, copy.FindByText("Beta"));
    // The key moved along with its item when the list was sorted.
    EXPECT_EQ(1, copy.FindByKey("k.2"));
    EXPECT_EQ(-1, copy.FindByKey("k.3"));

    // Only two items remain from position 1, so both go, and the list that was copied keeps its
    // three.
    copy.RemoveAt(1, 10);
    EXPECT_EQ(1u, copy.GetCount());
    EXPECT_EQ(3u, list.GetCount());
}

TEST(InspectorItemsTest, RenumberingRewritesTemplatedTextsAndRemakesOnlyWhatChanged)
{
    CountingHandler handler("counting", "figures");
    List items;
    // Only the second text disagrees with its place in the list: 9 has to become 2, while 1 and 3
    // are already right.
    for (const char* text : {"Figure 1", "Figure 9", "Figure 3"}) {
        Item item(text);
        item.m_numberTemplate = "Figure %NUM%";
        items.Add(item);
    }
    // This item has no number template, so it keeps its text.
    items.Add(Item("Unnumbered"));
    RenumberItems(items, handler);
    EXPECT_EQ("Figure 1", items[0]->m_text);
    EXPECT_EQ("Figure 2", items[1]->m_text);
    EXPECT_EQ("Figure 3", items[2]->m_text);
    EXPECT_EQ("Unnumbered", items[3]->m_text);
    // HTML was made only for the item whose text changed; the others are left alone, which saves
    // work in long lists.
    EXPECT_EQ(1, handler.m_made);
    EXPECT_EQ("made Figure 2", items[1]->m_html);
}

// A list refilled from the items it kept aside hands each out blank: nothing of the item it was
// before is left in it; and what is not handed out again goes with ReleaseSpare or Clear.
TEST(InspectorItemsTest, AnItemKeptAsideIsHandedOutAgainBlank)
{
    List list;
    for (int i = 0; i < 3; ++i) {
        // The item is already in the list, which owns it; the pointer serves only to fill it in.
        // Every field gets a value, so that any leftover shows up later.
        Item* item = list.AddBlank();
        item->m_text = wxString::Format("word %d with a long text of its own", i);
        item->m_tag = "spelling";
        item->m_key = "spelling.1.0.2";
        item->m_projectReference = "/books/Book.quobe";
        item->m_html = "<p>made</p>";
        item->m_data1 = item->m_data2 = item->m_data3 = item->m_data4 = "data";
        item->m_secondLine = item->m_thirdLine = item->m_numberTemplate = "line";
        item->m_documentId = 7;
        item->m_index = i;
        item->m_rangeStart = item->m_secondRangeStart = 3;
        item->m_rangeEnd = item->m_secondRangeEnd = 9;
        item->m_textMode = Item::KeepSecondLineWhole;
        item->m_textUnit = 2;
        item->m_objectPath = {1, 2};
        item->m_secondObjectPath = {3};
    }
    list.ClearKeepingItems();
    EXPECT_TRUE(list.IsEmpty());
    // Supplies the expected defaults, so the checks below do not have to repeat the numbers.
    const Item blank;
    // Only two of the three items kept aside are taken again, which leaves one for ReleaseSpare.
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        Item* item = list.AddBlank();
        EXPECT_EQ(list[static_cast<size_t>(i)], item);
        // Collects pointers to all the text fields, so one check covers them and nothing is
        // copied.
        for (const wxString* text : {&item->m_tag, &item->m_text, &item->m_key, &item->m_projectReference,
                                     &item->m_html, &item->m_data1, &item->m_data2, &item->m_data3, &item->m_data4,
                                     &item->m_secondLine, &item->m_thirdLine, &item->m_numberTemplate})
            EXPECT_TRUE(text->empty()) << *text;
        EXPECT_EQ(blank.m_documentId, item->m_documentId);
        EXPECT_EQ(blank.m_index, item->m_index);
        EXPECT_EQ(blank.m_rangeStart, item->m_rangeStart);
        EXPECT_EQ(blank.m_rangeEnd, item->m_rangeEnd);
        EXPECT_EQ(blank.m_secondRangeStart, item->m_secondRangeStart);
        EXPECT_EQ(blank.m_secondRangeEnd, item->m_secondRangeEnd);
        EXPECT_EQ(blank.m_textMode, item->m_textMode);
        EXPECT_EQ(blank.m_textUnit, item->m_textUnit);
        EXPECT_TRUE(item->m_objectPath.empty());
        EXPECT_TRUE(item->m_secondObjectPath.empty());
    }
    EXPECT_EQ(2u, list.GetCount());
    // Drops the third item, still kept aside. The two in use stay, and the list can go on growing.
    list.ReleaseSpare();
    list.Add(Item("made anew"));
    EXPECT_EQ(3u, list.GetCount());
    EXPECT_EQ("made anew", list[2]->m_text);
}

TEST(InspectorItemsTest, TheRegistryFindsTheFirstHandlerOfAViewAndOwnsThem)
{
    // The registry is shared by the whole program, so handlers left by other code would spoil the
    // lookups and the count below.
    wxRichTextInspectorHandler::ClearHandlers();
    auto* first = new CountingHandler("first", "find");
    auto* second = new CountingHandler("second", "find");
    auto* other = new CountingHandler("other", "bookmarks");
    wxRichTextInspectorHandler::AddHandler(first);
    wxRichTextInspectorHandler::AddHandler(second);
    wxRichTextInspectorHandler::AddHandler(other);
    // Both handlers claim "find", and the one added first wins, so the order of adding decides.
    EXPECT_EQ(first, FindInspectorHandler("find"));
    EXPECT_EQ(other, FindInspectorHandler("bookmarks"));
    EXPECT_EQ(nullptr, FindInspectorHandler("footnotes"));
    EXPECT_EQ(3u, wxRichTextInspectorHandler::GetHandlers().size());
    // The registry deletes its handlers here, so the three pointers must not be used afterwards
    // and the test does not delete them itself.
    wxRichTextInspectorHandler::ClearHandlers();
    EXPECT_EQ(nullptr, FindInspectorHandler("find"));
}

} // namespace
