/*
 * Checks an ordered list of named variants that behaves like a map: setting a known name replaces
 * the value where it stands, a new name goes to the end, and asking for the value of an absent
 * name gives an empty one instead of failing. Tests that need ready data start from the same
 * four-entry sample and then change it by name, by position or through the array underneath.
 */
#include "foundation/wxVariantProperties.h"

#include <gtest/gtest.h>

namespace {

// Gives indexes 0 to 3 to title, pages, ratio and draft. Other tests count on these positions and
// on the total of four.
wxVariantProperties Sample()
{
    wxVariantProperties properties;
    properties.SetProperty("title", wxString("Book"));
    properties.SetProperty("pages", 120L);
    properties.SetProperty("ratio", 0.5);
    properties.SetProperty("draft", true);
    return properties;
}

TEST(VariantProperties, KeepsOrderAndReplacesInPlace)
{
    wxVariantProperties properties = Sample();
    properties.SetProperty("pages", 130L);
    // This overload takes the name from the variant itself, so it replaces title at index 0.
    properties.SetProperty(wxVariant("Other", "title"));
    properties.SetProperty("author", "Ann");
    wxArrayString names;
    properties.GetPropertyNames(names);
    ASSERT_EQ(names.GetCount(), 5u);
    EXPECT_EQ(names[0], "title");
    EXPECT_EQ(names[1], "pages");
    EXPECT_EQ(names[4], "author");
    EXPECT_EQ(properties.GetLong("pages"), 130);
    EXPECT_EQ(properties.GetString("title"), "Other");
    EXPECT_EQ(properties.GetString("author"), "Ann");
    EXPECT_EQ(properties.GetCount(), 5u);
    EXPECT_EQ(properties[1].GetName(), "pages");
}

TEST(VariantProperties, TypedAccessors)
{
    wxVariantProperties properties = Sample();
    // A plain int is stored as a long.
    properties.SetProperty("count", 3);
    EXPECT_EQ(properties.GetString("title"), "Book");
    EXPECT_EQ(properties.GetLong("pages"), 120);
    EXPECT_EQ(properties.GetDouble("ratio"), 0.5);
    EXPECT_TRUE(properties.GetBool("draft"));
    EXPECT_EQ(properties.GetLong("count"), 3);
    EXPECT_EQ(properties.GetProperty("count").GetType(), "long");
    // Accessors convert: a stored number can be asked for as text.
    EXPECT_EQ(properties.GetString("pages"), "120");
}

TEST(VariantProperties, AbsentNamesGiveEmptyValuesWithoutAsserting)
{
    const wxVariantProperties properties = Sample();
    EXPECT_EQ(properties.FindIndex("missing"), -1);
    EXPECT_TRUE(properties.GetProperty("missing").IsNull());
    EXPECT_EQ(properties.GetString("missing"), "");
    EXPECT_EQ(properties.GetLong("missing"), 0);
    EXPECT_FALSE(properties.GetBool("missing"));
    EXPECT_EQ(properties.GetDouble("missing"), 0.0);
    EXPECT_EQ(properties.GetLong("title"), 0); // unconvertible
}

TEST(VariantProperties, SharedNullStaysNullForTheNextCaller)
{
    wxVariantProperties properties = Sample();
    wxVariant& null = properties.GetProperty("missing");
    // The lookup hands out one shared null object, and a caller may write to it. The next lookup
    // has to return it empty again, or scribbled would show up under other.
    null = wxString("scribbled");
    null.SetName("missing");
    EXPECT_TRUE(properties.GetProperty("other").IsNull());
    EXPECT_EQ(properties.GetProperty("other").GetName(), "");
    EXPECT_EQ(properties.FindIndex("missing"), -1);
}

TEST(VariantProperties, FindOrCreateAppendsAnEmptyString)
{
    wxVariantProperties properties = Sample();
    EXPECT_TRUE(properties.GetProperty("new").IsNull());
    wxVariant* created = properties.FindOrCreateProperty("new");
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->GetType(), "string");
    EXPECT_EQ(created->GetString(), "");
    // The four sample entries take 0 to 3, so the new one lands at 4; the earlier GetProperty call
    // added nothing.
    EXPECT_EQ(properties.FindIndex("new"), 4);
    EXPECT_EQ(properties.FindOrCreateProperty("new"), created);
    EXPECT_EQ(properties.FindOrCreateProperty("title")->GetString(), "Book");
    // Items are held apart, so the pointer survives further additions.
    for (int i = 0; i < 100; ++i)
        properties.SetProperty(wxString::Format("p%d", i), static_cast<long>(i));
    *created = wxString("filled");
    EXPECT_EQ(properties.GetString("new"), "filled");
}

TEST(VariantProperties, NamesAreComparedExactly)
{
    wxVariantProperties properties;
    properties.SetProperty("Name", "upper");
    properties.SetProperty("name", "lower");
    properties.SetProperty("name ", "spaced");
    EXPECT_EQ(properties.GetCount(), 3u);
    EXPECT_EQ(properties.GetString("name"), "lower");
    EXPECT_EQ(properties.FindIndex("NAME"), -1);
}

TEST(VariantProperties, FirstOfTwoNamesakesWins)
{
    wxVariantProperties properties;
    // Adding to the array directly bypasses the search by name, which is how two entries can share
    // one.
    properties.GetProperties().Add(wxVariant("first", "k"));
    properties.GetProperties().Add(wxVariant("second", "k"));
    EXPECT_EQ(properties.GetString("k"), "first");
    // The search stops at the first match, so the second entry is neither changed nor removed.
    properties.SetProperty("k", "changed");
    EXPECT_EQ(properties[0].GetString(), "changed");
    EXPECT_EQ(properties[1].GetString(), "second");
}

TEST(VariantProperties, EqualityIgnoresOrder)
{
    const wxVariantProperties a = Sample();
    wxVariantProperties b;
    b.SetProperty("draft", true);
    b.SetProperty("ratio", 0.5);
    b.SetProperty("pages", 120L);
    b.SetProperty("title", "Book");
    EXPECT_TRUE(a.IsEqualTo(b));
    EXPECT_TRUE(b.IsEqualTo(a));

    wxVariantProperties changed = b;
    changed.SetProperty("pages", 121L);
    EXPECT_FALSE(a.IsEqualTo(changed));

    wxVariantProperties longer = b;
    // The longer set holds all entries of the shorter, so a check that walks one side only would
    // pass in one direction. Both directions are tested.
    longer.SetProperty("extra", "x");
    EXPECT_FALSE(a.IsEqualTo(longer));
    EXPECT_FALSE(longer.IsEqualTo(a));

    wxVariantProperties renamed = b;
    // The reference leads to the stored entry, so count and values stay equal and only a name
    // differs.
    renamed.GetProperty("title").SetName("heading");
    EXPECT_FALSE(a.IsEqualTo(renamed));

    wxVariantProperties retyped = b;
    // Text 120 and number 120 read the same through GetString, but the types differ.
    retyped.SetProperty("pages", "120");
    EXPECT_FALSE(a.IsEqualTo(retyped));
}

TEST(VariantProperties, CopiesAreIndependent)
{
    wxVariantProperties original = Sample();
    wxVariantProperties copy(original);
    copy.SetProperty("title", "Changed");
    copy.GetProperties().RemoveAt(1);
    EXPECT_EQ(original.GetString("title"), "Book");
    EXPECT_EQ(original.GetCount(), 4u);
    wxVariantProperties assigned;
    assigned = original;
    // Cleared after the assignment to show that the target holds its own entries.
    original.Clear();
    EXPECT_EQ(assigned.GetCount(), 4u);
    EXPECT_EQ(assigned.GetLong("pages"), 120);
}

TEST(VariantProperties, IsCreatableByClassName)
{
    wxObject* made = wxCreateDynamicObject("wxVariantProperties");
    ASSERT_NE(made, nullptr);
    EXPECT_NE(wxDynamicCast(made, wxVariantProperties), nullptr);
    delete made;
}

} // namespace
