/*
 * Tests a registry of editor objects: how its custom items are written to and read from a binary
 * stream, and how items are looked up, sorted, merged and copied. The helpers turn a registry into
 * bytes and bytes back into a registry, so the tests can compare the stream with one assembled by
 * hand or cut it short at a chosen place. Items are told apart by name, and the custom flag
 * decides which of them are written or merged.
 */
#include "richtextutils/wxRichTextEditorObjectRegistry.h"

#include "RichTextRecordBytes.h"

#include <gtest/gtest.h>
#include <wx/datstrm.h>
#include <wx/mstream.h>

#include <algorithm>

namespace {

using quobe::test::Bytes;
using quobe::test::operator+;
using quobe::test::TypedBool;
using quobe::test::TypedEnd;
using quobe::test::TypedLong;
using quobe::test::TypedString;

// Builds an item with only its kind, names and custom flag set. The remaining fields keep their
// defaults, which ItemGroup relies on.
wxRichTextEditorObjectRegistryItem Item(const wxString& name, bool custom, const wxString& tag = "span")
{
    wxRichTextEditorObjectRegistryItem item;
    item.SetKind(wxRichTextEditorObjectRegistryItem::KindTag);
    item.SetName(name);
    item.SetTagName(tag);
    item.SetCustomTag(custom);
    return item;
}

// The length is capped at the size of the data, so a cut beyond the end returns everything instead
// of running past it.
Bytes Cut(const Bytes& bytes, size_t length)
{
    return Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(std::min(length, bytes.size())));
}

Bytes Written(const wxRichTextEditorObjectRegistry& registry)
{
    wxMemoryOutputStream stream;
    wxDataOutputStream data(stream, wxConvUTF8);
    // A fatal assertion cannot be used in a function that returns a value, so a failed write is
    // recorded and the bytes so far are still returned.
    EXPECT_TRUE(registry.WriteCustomItems(stream, data));
    Bytes bytes(stream.GetSize());
    if (!bytes.empty())
        stream.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

// The result of reading is passed on unchanged. The registry may have gained items even when it is
// false.
bool Read(wxRichTextEditorObjectRegistry& registry, const Bytes& bytes)
{
    wxMemoryInputStream stream(bytes.data(), bytes.size());
    wxDataInputStream data(stream, wxConvUTF8);
    return registry.ReadItems(stream, data);
}

// The groups of one item as the file format has them, without attributes or properties.
Bytes ItemGroup(const std::string& name, const std::string& tag, bool custom)
{
    // The order of the fields matters because the tests compare byte for byte. The kind 3, command
    // id -1 and display mode 4 are what an item made by Item is written with.
    return TypedString("item-name", name) + TypedString("item-tag-name", tag) + TypedLong("item-kind", 3) +
           TypedString("item-description", "") + TypedLong("item-cmd-id", -1) +
           TypedBool("item-is-custom-tag", custom) + TypedString("item-style", "") +
           TypedLong("item-display-mode", 4) + TypedEnd();
}

TEST(EditorObjectRegistryTest, OnlyCustomItemsAreWrittenInTheFileForm)
{
    wxRichTextEditorObjectRegistry registry;
    registry.AddItem(Item("span", false));
    registry.AddItem(Item("aside-note", true, "aside"));
    registry.AddItem(Item("div", false, "div"));
    // Of three items only one is custom, so the count is 1 and not 3. The count forms a group with
    // its own end mark, ahead of the items.
    EXPECT_EQ(TypedLong("item-count", 1) + TypedEnd() + ItemGroup("aside-note", "aside", true),
              Written(registry));

    wxRichTextEditorObjectRegistry none;
    none.AddItem(Item("span", false));
    EXPECT_FALSE(none.HasCustomItems());
    // A registry without custom items still writes its header, with a count of 0.
    EXPECT_EQ(TypedLong("item-count", 0) + TypedEnd(), Written(none));
}

TEST(EditorObjectRegistryTest, ACustomItemComesBackExactlyWithItsAttributesAndProperties)
{
    // The fields are given distinctive values, so one that was lost on the way would not match by
    // chance. The properties cover a string, a number and a truth value.
    wxRichTextEditorObjectRegistryItem item = Item("warning", true, "aside");
    item.SetDescription("A boxed warning");
    item.SetStyleName("Warning Box");
    item.SetCommandId(4711);
    item.SetDisplayMode(1);
    item.GetAttributes().SetBackgroundColour(wxColour(255, 200, 200));
    item.GetAttributes().SetFontWeight(wxFONTWEIGHT_BOLD);
    item.GetProperties().SetProperty("class", "warning");
    // A dash inside the name: everything behind the key's first dash is the name.
    item.GetProperties().SetProperty("data-level", 3L);
    item.GetProperties().SetProperty("hidden", true);

    wxRichTextEditorObjectRegistry registry;
    registry.AddItem(item);
    const Bytes bytes = Written(registry);
    const std::string key = "property-data-level";
    // The key is searched for in the raw bytes to show that the name's own dash is written as it
    // stands.
    EXPECT_NE(std::search(bytes.begin(), bytes.end(), key.begin(), key.end()), bytes.end());

    wxRichTextEditorObjectRegistry read;
    ASSERT_TRUE(Read(read, bytes));
    // Reading the first item below needs one to be there, so a wrong count ends the test.
    ASSERT_EQ(1u, read.GetCount());
    const wxRichTextEditorObjectRegistryItem& back = *read.GetItem(0);
    EXPECT_EQ(item.GetName(), back.GetName());
    EXPECT_EQ(item.GetTagName(), back.GetTagName());
    EXPECT_EQ(item.GetKind(), back.GetKind());
    EXPECT_EQ(item.GetDescription(), back.GetDescription());
    EXPECT_EQ(item.GetStyleName(), back.GetStyleName());
    EXPECT_EQ(item.GetCommandId(), back.GetCommandId());
    EXPECT_EQ(item.GetDisplayMode(), back.GetDisplayMode());
    EXPECT_TRUE(back.IsCustomTag());
    EXPECT_TRUE(item.GetProperties() == back.GetProperties());
    EXPECT_EQ(wxColour(255, 200, 200), back.GetAttributes().GetBackgroundColour());
    EXPECT_TRUE(back.GetAttributes().HasFontWeight());
    EXPECT_TRUE(read.GetItem(0)->GetProperties().HasProperty("data-level"));
    // Writing the item again must give identical bytes, which also covers attributes that are not
    // compared one by one above.
    EXPECT_EQ(bytes, Written(read));
}

TEST(EditorObjectRegistryTest, ReadingKeepsItemsAlreadyPresentAndTakesTheOthers)
{
    wxRichTextEditorObjectRegistry stored;
    stored.AddItem(Item("note", true, "aside"));
    stored.AddItem(Item("box", true, "div"));
    const Bytes bytes = Written(stored);

    wxRichTextEditorObjectRegistry registry;
    // Shares its name with a stored item but differs in tag and custom flag, so a replacement
    // would be noticed.
    wxRichTextEditorObjectRegistryItem present = Item("note", false, "section");
    registry.AddItem(present);
    ASSERT_TRUE(Read(registry, bytes));
    ASSERT_EQ(2u, registry.GetCount());
    // The item already present wins as a whole and keeps its place; the stored "note" is dropped
    // and "box" is appended behind it.
    EXPECT_TRUE(*registry.GetItem(0) == present);
    EXPECT_EQ("box", registry.GetItem(1)->GetName());
    EXPECT_TRUE(registry.GetItem(1)->IsCustomTag());
}

TEST(EditorObjectRegistryTest, DamagedOrShortStreamsKeepTheWholeItemsAndFail)
{
    wxRichTextEditorObjectRegistry stored;
    stored.AddItem(Item("first", true));
    stored.AddItem(Item("second", true));
    const Bytes bytes = Written(stored);
    // The header is rebuilt by hand only to learn its length, from which the places to cut the
    // stream are worked out.
    const Bytes header = TypedLong("item-count", 2) + TypedEnd();
    const size_t firstEnd = header.size() + ItemGroup("first", "span", true).size();
    // Items are kept only when they are complete. With the second item missing, the header
    // promises two, one is read and the call fails with one item kept. A count of 2000000000
    // followed by a single item ends the same way, so reading must stop where the data ends.
    const struct
    {
        const char* what;
        Bytes bytes;
        size_t items;
    } cases[] = {
        {"empty", Bytes(), 0},
        {"header cut", Cut(bytes, header.size() - 3), 0},
        {"first item cut", Cut(bytes, firstEnd - 4), 0},
        {"second item missing", Cut(bytes, firstEnd), 1},
        {"count beyond the data",
         TypedLong("item-count", 2000000000) + TypedEnd() + ItemGroup("x", "span", true), 1},
        {"garbage type", header + Bytes{0, 0, 0, 4} + Bytes{'z', 'z', 'z', 'z'}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        wxRichTextEditorObjectRegistry registry;
        // Failure does not empty the registry: the result and the number of items kept are checked
        // independently.
        EXPECT_FALSE(Read(registry, c.bytes));
        EXPECT_EQ(c.items, registry.GetCount());
    }
}

TEST(EditorObjectRegistryTest, LookUpSortMergeAndCopy)
{
    wxRichTextEditorObjectRegistry registry;
    registry.AddItem(Item("beta", false, "b"));
    registry.AddItem(Item("Alpha", false, "a"));
    registry.AddItem(Item("gamma", true, "g"));
    // Look-ups are exact; sorting ignores case.
    EXPECT_EQ(nullptr, registry.FindItem("alpha"));
    EXPECT_EQ(1, registry.FindItemIndex("Alpha"));
    EXPECT_EQ("gamma", registry.FindItemByTag("g")->GetName());
    EXPECT_EQ(nullptr, registry.FindItemByTag("G"));
    // Sorting moves "gamma" to index 2, which the replacing merge below relies on.
    registry.SortItems();
    EXPECT_EQ("Alpha", registry.GetItem(0)->GetName());
    EXPECT_EQ("beta", registry.GetItem(1)->GetName());

    wxRichTextEditorObjectRegistry other;
    wxRichTextEditorObjectRegistryItem newGamma = Item("gamma", true, "g2");
    other.AddItem(newGamma);
    other.AddItem(Item("delta", true, "d"));
    other.AddItem(Item("epsilon", false, "e"));

    // Each merge works on its own copy, so both start from the same three items.
    wxRichTextEditorObjectRegistry keeping(registry);
    EXPECT_TRUE(keeping.MergeCustomItems(other, true));
    // The three items gain only "delta": "gamma" is already there and keeps its tag "g", and
    // "epsilon" is not custom and is passed over.
    ASSERT_EQ(4u, keeping.GetCount());
    EXPECT_EQ("g", keeping.FindItem("gamma")->GetTagName());
    EXPECT_EQ(nullptr, keeping.FindItem("epsilon"));

    wxRichTextEditorObjectRegistry replacing(registry);
    EXPECT_TRUE(replacing.MergeCustomItems(other, false));
    ASSERT_EQ(4u, replacing.GetCount());
    EXPECT_EQ("g2", replacing.FindItem("gamma")->GetTagName());
    // The replaced item stays at its old index and is not moved to the end.
    EXPECT_EQ(2, replacing.FindItemIndex("gamma"));

    wxRichTextEditorObjectRegistry nothing;
    nothing.AddItem(Item("zeta", false));
    // With no custom item to take, the merge reports false.
    EXPECT_FALSE(registry.MergeCustomItems(nothing, false));

    // A copy owns its own items.
    wxRichTextEditorObjectRegistry copy;
    copy.Copy(registry);
    EXPECT_TRUE(copy == registry);
    // Renaming an item in the copy must not reach the source, so the two registries cannot share
    // item objects.
    copy.GetItem(0)->SetName("changed");
    EXPECT_EQ("Alpha", registry.GetItem(0)->GetName());
    EXPECT_FALSE(copy == registry);
}

TEST(EditorObjectRegistryTest, TrimDescriptionRemovesOneFullStop)
{
    wxRichTextEditorObjectRegistryItem item;
    // With two full stops at the end, removing one leaves "Inserts a picture.", which shows that
    // the trimming does not repeat.
    item.SetDescription("Inserts a picture..");
    item.TrimDescription();
    EXPECT_EQ("Inserts a picture.", item.GetDescription());
    item.SetDescription("No stop");
    item.TrimDescription();
    EXPECT_EQ("No stop", item.GetDescription());
}

} // namespace
