#include "framework/wxTagManager.h"

#include "foundation/RecordBytes.h"
#include "foundation/wxVariantStream.h"

#include <gtest/gtest.h>
#include <wx/mstream.h>

using namespace quobe::test;

namespace {

wxString Names(const wxTagManager& manager)
{
    wxString names;
    for (size_t i = 0; i < manager.GetCount(); ++i)
        names += (i ? wxT(",") : wxT("")) + manager.Item(i)->GetName();
    return names;
}

Bytes Saved(wxTagManager& manager)
{
    wxMemoryOutputStream stream;
    EXPECT_TRUE(manager.Save(stream));
    Bytes bytes(stream.GetSize());
    if (!bytes.empty())
        stream.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

void Load(wxTagManager& manager, const Bytes& bytes)
{
    wxMemoryInputStream stream(bytes.data(), bytes.size());
    EXPECT_TRUE(manager.Load(stream));
}

Bytes Typed(const std::string& type, const std::string& name, const Bytes& value)
{
    return Str(type) + Str(name) + value;
}

Bytes TypedEnd()
{
    return Typed("string", "*END*", Str("*END*"));
}

} // namespace

TEST(TagTypes, DefaultsOfANewProject)
{
    wxTagManager manager;
    AddDefaultTagTypes(manager);
    EXPECT_EQ(wxT("Important,Todo,Later"), Names(manager));
    EXPECT_EQ(wxColour(255, 0, 0), manager.Item(0)->GetColour());
    EXPECT_EQ(wxColour(255, 255, 0, 255), manager.Item(1)->GetColour());
    EXPECT_EQ(wxColour(0, 0, 255), manager.Item(2)->GetColour());
    EXPECT_TRUE(manager.Item(0)->GetDescription().empty());
}

TEST(TagTypes, AddingStoresACopy)
{
    wxTagManager manager;
    wxTagType mine(wxT("Draft"), wxColour(1, 2, 3), wxT("first pass"));
    manager.AddTagType(mine);
    mine.SetName(wxT("Changed"));
    mine.SetColour(wxColour(9, 9, 9));
    EXPECT_EQ(wxT("Draft"), manager.Item(0)->GetName());
    EXPECT_EQ(wxColour(1, 2, 3), manager.Item(0)->GetColour());
    EXPECT_EQ(wxT("first pass"), manager.Item(0)->GetDescription());
}

TEST(TagTypes, LookupIsCaseSensitiveSortingIsNot)
{
    wxTagManager manager;
    AddDefaultTagTypes(manager);
    EXPECT_EQ(1, manager.FindTagType(wxT("Todo")));
    EXPECT_EQ(-1, manager.FindTagType(wxT("todo")));
    manager.AddTagType(wxTagType(wxT("apple"), wxColour()));
    manager.SortTagTypes();
    EXPECT_EQ(wxT("apple,Important,Later,Todo"), Names(manager));
    manager.RemoveTagType(wxT("later"));
    manager.RemoveTagType(wxT("Later"));
    EXPECT_EQ(wxT("apple,Important,Todo"), Names(manager));
}

TEST(TagTypes, ColoursOfTags)
{
    wxTagManager manager;
    AddDefaultTagTypes(manager);
    manager.AddTagType(wxTagType(wxT("Plain"), wxColour()));
    wxArrayString tags;
    tags.Add(wxT("Todo"));
    tags.Add(wxT("Unknown"));
    tags.Add(wxT("Plain"));
    std::vector<wxColour> colours{wxColour(1, 1, 1)};
    EXPECT_TRUE(manager.GetTagColours(tags, colours));
    ASSERT_EQ(3u, colours.size());
    EXPECT_EQ(wxColour(255, 255, 0), colours[0]);
    EXPECT_EQ(wxColour(255, 255, 255), colours[1]);
    EXPECT_EQ(wxColour(255, 255, 255), colours[2]);
}

TEST(TagTypes, LearningAddsOnlyUnknownNames)
{
    wxTagManager manager;
    AddDefaultTagTypes(manager);
    wxArrayString tags;
    tags.Add(wxT("Todo"));
    tags.Add(wxT("New"));
    manager.AddUnknownTags(tags);
    EXPECT_EQ(wxT("Important,Todo,Later,New"), Names(manager));
    EXPECT_FALSE(manager.Item(3)->GetColour().IsOk());
}

TEST(TagTypesStream, WrittenByteExact)
{
    wxTagManager manager;
    manager.AddTagType(wxTagType(wxT("Todo"), wxColour(255, 255, 0), wxT("d")));
    const Bytes expected = Typed("long", "tag-types-count", I64(1)) + TypedEnd() +
                           Typed("string", "tag-type-name", Str("Todo")) +
                           Typed("string", "tag-type-description", Str("d")) +
                           Typed("string", "tag-type-colour", Str("#FFFF00")) + TypedEnd();
    EXPECT_EQ(expected, Saved(manager));
}

TEST(TagTypesStream, RoundTripKeepsOrderNamesDescriptionsAndColours)
{
    wxTagManager manager;
    AddDefaultTagTypes(manager);
    manager.AddTagType(wxTagType(wxT("No colour"), wxColour(), wxT("about")));
    wxTagManager loaded;
    loaded.AddTagType(wxTagType(wxT("old"), wxColour()));
    Load(loaded, Saved(manager));
    ASSERT_EQ(4u, loaded.GetCount());
    EXPECT_EQ(wxT("Important,Todo,Later,No colour"), Names(loaded));
    EXPECT_EQ(wxColour(0, 0, 255), loaded.Item(2)->GetColour());
    EXPECT_EQ(wxT("about"), loaded.Item(3)->GetDescription());
    EXPECT_FALSE(loaded.Item(3)->GetColour().IsOk());
}

TEST(TagTypesStream, EdgeCasesOfTheCount)
{
    const Bytes block = Typed("string", "tag-type-name", Str("A")) + Typed("string", "other", Str("x")) +
                        Typed("string", "tag-type-colour", Str("not a colour")) + TypedEnd();
    const struct
    {
        const char* what;
        Bytes bytes;
        size_t count;
    } cases[] = {
        {"empty stream", Bytes(), 0},
        {"count 0 with a block", Typed("long", "tag-types-count", I64(0)) + TypedEnd() + block, 0},
        {"negative count", Typed("long", "tag-types-count", I64(-1)) + TypedEnd() + block, 0},
        {"no count", Typed("long", "other", I64(2)) + TypedEnd() + block, 0},
        {"count beyond the blocks", Typed("long", "tag-types-count", I64(3)) + TypedEnd() + block, 3},
        {"hostile count", Typed("long", "tag-types-count", I64(0x7FFFFFFF)) + TypedEnd(), 0},
    };
    for (const auto& c : cases) {
        wxTagManager manager;
        Load(manager, c.bytes);
        if (std::string(c.what) == "hostile count") {
            EXPECT_LE(manager.GetCount(), c.bytes.size()) << c.what;
            continue;
        }
        ASSERT_EQ(c.count, manager.GetCount()) << c.what;
        if (c.count == 3) {
            EXPECT_EQ(wxT("A"), manager.Item(0)->GetName());
            EXPECT_FALSE(manager.Item(0)->GetColour().IsOk());
            EXPECT_TRUE(manager.Item(2)->GetName().empty());
        }
    }
}
