/*
 * Checks an ordered set of named, typed properties, and the single property it holds, through
 * their public calls. The cases fill sets by name or from ready-made definitions, then compare the
 * order of names, the values read back and the property pointers themselves. Order carries
 * meaning: it decides which of two equal names a lookup finds, and whether two sets are equal. The
 * closing cases work on single properties and show that a property takes its category from the
 * innermost scope alive when it is constructed.
 */
#include "richtextutils/tlProperties.h"

#include "support/DecimalCommaLocale.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Goes through the set by position, so one comparison with the result checks count and order
// together, and shows duplicate names too.
std::vector<wxString> Names(const tlProperties& set)
{
    std::vector<wxString> names;
    for (size_t i = 0; i < set.GetCount(); ++i)
        names.push_back(set.GetNth(static_cast<int>(i))->GetName());
    return names;
}

// The name travels inside the wxVariant, which is where the property takes it from. The tests hand
// the new object to SetProperty and do not delete it themselves.
tlProperty* Defined(const wxString& name, const wxString& defaultValue, const wxString& help = "help")
{
    return new tlProperty(help, wxVariant(defaultValue, name), "choice");
}

TEST(tlPropertiesTest, SetPropertyKeepsStoredValueAndMovesEntryToEnd)
{
    tlProperties set;
    set.SetString("ShowImage", "true");
    set.SetString("Alt", "a picture");

    // The definition brings the default "false", but the set already holds "true". The stored
    // value has to win, while help and editor kind come from the definition.
    tlProperty* definition = Defined("ShowImage", "false", "Shows the image");
    EXPECT_EQ(definition, set.SetProperty(definition));

    EXPECT_EQ((std::vector<wxString>{"Alt", "ShowImage"}), Names(set));
    EXPECT_EQ("true", set.GetString("ShowImage"));
    EXPECT_EQ("Shows the image", set.FindProperty("ShowImage")->GetHelp());
    EXPECT_EQ("choice", set.FindProperty("ShowImage")->GetEditorKind());
}

TEST(tlPropertiesTest, SetPropertyInsertAfter)
{
    struct Case
    {
        const char* what;
        const char* name;
        const char* after;
        std::vector<wxString> order;
    };
    // The orders fit taking the old entry out first and looking for the insert-after name second.
    // With "b" after "b" the name is gone by then, so it counts as missing and the entry goes to
    // the end: a, c, b.
    const Case cases[] = {
        {"after a middle entry", "new", "a", {"a", "new", "b", "c"}},
        {"after the last entry", "new", "c", {"a", "b", "c", "new"}},
        {"after a missing entry", "new", "zz", {"a", "b", "c", "new"}},
        {"empty insert-after name", "new", "", {"a", "b", "c", "new"}},
        {"after its own name", "b", "b", {"a", "c", "b"}},
        {"replacing, after its predecessor", "b", "a", {"a", "b", "c"}},
        {"replacing the first, after the last", "a", "c", {"b", "c", "a"}},
    };
    for (const Case& c : cases) {
        tlProperties set;
        set.SetString("a", "1");
        set.SetString("b", "2");
        set.SetString("c", "3");
        set.SetProperty(Defined(c.name, "x"), c.after);
        EXPECT_EQ(c.order, Names(set)) << c.what;
    }
}

TEST(tlPropertiesTest, SetPropertyWithAnObjectAlreadyInTheSetKeepsIt)
{
    tlProperties set;
    set.SetString("a", "1");
    tlProperty* b = set.FindOrCreate("b");
    set.SetString("c", "3");
    // The entry being replaced and the new one are the same object here. Deleting the old entry
    // would leave the set and this test with a dangling pointer.
    EXPECT_EQ(b, set.SetProperty(b));
    EXPECT_EQ((std::vector<wxString>{"a", "c", "b"}), Names(set));
    EXPECT_EQ(b, set.FindProperty("b"));
}

TEST(tlPropertiesTest, PositionsOutsideTheSetAreIgnored)
{
    tlProperties set;
    set.SetString("a", "1");
    // With one entry only position 0 exists, so -1 and 1 are the nearest wrong positions on either
    // side.
    EXPECT_EQ(nullptr, set.GetNth(-1));
    EXPECT_EQ(nullptr, set.GetNth(1));
    set.RemoveNth(-1);
    set.RemoveNth(1);
    EXPECT_EQ(1u, set.GetCount());
    set.RemoveNth(0);
    EXPECT_EQ(0u, set.GetCount());
}

TEST(tlPropertiesTest, TypedReading)
{
    tlProperties set;
    set.SetString("yes", "Yes");
    set.SetString("maybe", "maybe");
    set.SetString("TRUE", "TRUE");
    set.SetString("zero", "0");
    set.SetString("number", "42");
    set.SetString("fraction", "2.5");
    set.SetLong("long", 7);
    set.SetDouble("half", 0.5);
    set.SetBool("flag", true);

    EXPECT_TRUE(set.GetBool("yes"));
    EXPECT_FALSE(set.GetBool("maybe"));
    EXPECT_TRUE(set.GetBool("TRUE"));
    EXPECT_FALSE(set.GetBool("zero"));
    EXPECT_TRUE(set.GetBool("long"));
    // 0.5 has to count as true, so it cannot be cut to a whole number first, which would give 0.
    EXPECT_TRUE(set.GetBool("half"));
    EXPECT_TRUE(set.GetBool("flag"));
    EXPECT_FALSE(set.GetBool("missing"));

    EXPECT_EQ(42, set.GetLong("number"));
    // Text that is not a number and a missing name both read as 0. A caller who must tell them
    // apart needs FindProperty.
    EXPECT_EQ(0, set.GetLong("maybe"));
    EXPECT_EQ(0, set.GetLong("missing"));
    EXPECT_EQ(7, set.GetLong("long"));
    EXPECT_EQ(1, set.GetLong("flag"));

    EXPECT_DOUBLE_EQ(2.5, set.GetDouble("fraction"));
    EXPECT_DOUBLE_EQ(7.0, set.GetDouble("long"));
    EXPECT_DOUBLE_EQ(0.0, set.GetDouble("maybe"));
    EXPECT_DOUBLE_EQ(0.0, set.GetDouble("missing"));

    EXPECT_EQ("7", set.GetString("long"));
    EXPECT_EQ("", set.GetString("missing"));
    // Reading never creates.
    EXPECT_EQ(nullptr, set.FindProperty("missing"));
}

TEST(tlPropertiesTest, NumbersAsTextIgnoreTheLocale)
{
    quobe::test::DecimalCommaLocale locale;
    // Under a locale with a decimal point the checks below would pass without proving anything, so
    // the test fails when the locale cannot be set.
    ASSERT_TRUE(locale.IsActive()) << quobe::test::DecimalCommaLocale::MissingMessage();
    tlProperties set;
    set.SetDouble("scale", 1.5);
    set.SetString("text", "2.25");
    // Formatting by the locale would give "1,5" here, and parsing by it would stop at the point in
    // "2.25".
    EXPECT_EQ("1.5", set.GetString("scale"));
    EXPECT_DOUBLE_EQ(2.25, set.GetDouble("text"));
}

TEST(tlPropertiesTest, TypedWritingCreatesOrRetypes)
{
    tlPropertyCategoryScope scope("Layout");
    tlProperties set;
    set.SetString("Width", "wide");
    tlProperty* width = set.FindProperty("Width");
    EXPECT_EQ("Width", width->GetLabel());
    EXPECT_TRUE(width->GetKeep());
    // Properties created by name belong to no category.
    EXPECT_EQ("", width->GetCategory());

    // The entry changes from string to long in place, so the pointer fetched earlier stays valid.
    // A wxVariant carries its own name, so the name has to survive the new value.
    set.SetLong("Width", 12);
    EXPECT_EQ(width, set.FindProperty("Width"));
    EXPECT_EQ("long", width->GetValue().GetType());
    EXPECT_EQ("Width", width->GetName());
    EXPECT_EQ(1u, set.GetCount());

    set.SetVariant("Flag", wxVariant(true, "Flag"));
    EXPECT_EQ("bool", set.FindProperty("Flag")->GetValue().GetType());
    EXPECT_EQ("Flag", set.FindProperty("Flag")->GetName());
}

TEST(tlPropertiesTest, LookupsAreExactAndTakeTheFirst)
{
    tlProperties set;
    set.SetString("Alt", "first");
    tlProperties other;
    other.SetString("Alt", "second");
    other.SetString("Title", "t");
    // Copy appends without merging, which is how a set comes to hold the same name twice.
    set.Copy(other);

    EXPECT_EQ((std::vector<wxString>{"Alt", "Alt", "Title"}), Names(set));
    EXPECT_EQ("first", set.GetString("Alt"));
    EXPECT_EQ(nullptr, set.FindProperty("alt"));
    EXPECT_EQ(nullptr, set.FindProperty("Al"));

    // Only the first match goes, which uncovers the second "Alt".
    set.Remove("Alt");
    EXPECT_EQ("second", set.GetString("Alt"));
    set.Remove("nothing");
    EXPECT_EQ(2u, set.GetCount());
}

TEST(tlPropertiesTest, FindByDisplayNameUsesLabelOrName)
{
    tlProperties set;
    tlProperty* labelled = set.FindOrCreate("fmt");
    labelled->SetLabel("Format");
    set.FindOrCreate("size")->SetLabel("");

    EXPECT_EQ(labelled, set.FindByDisplayName("Format"));
    // Once a label is set, the name no longer counts as the display name. An empty label falls
    // back to the name, as "size" shows.
    EXPECT_EQ(nullptr, set.FindByDisplayName("fmt"));
    EXPECT_EQ(set.FindProperty("size"), set.FindByDisplayName("size"));
    EXPECT_EQ(nullptr, set.FindByDisplayName("format"));
}

TEST(tlPropertiesTest, DeletingAndClearing)
{
    tlProperties set;
    set.SetString("a", "1");
    set.SetString("b", "2");
    set.SetString("c", "3");
    set.FindProperty("a")->SetKeep(false);
    set.FindProperty("c")->SetKeep(false);
    set.DeleteUnkept();
    EXPECT_EQ((std::vector<wxString>{"b"}), Names(set));

    // This object lives on the stack and is not in the set, so DeleteProperty must neither free it
    // nor remove an entry.
    tlProperty stranger("b", "2");
    set.DeleteProperty(&stranger);
    EXPECT_EQ(1u, set.GetCount());
    set.DeleteProperty(set.FindProperty("b"));
    EXPECT_EQ(0u, set.GetCount());

    set.SetString("x", "1");
    set.Clear();
    EXPECT_EQ(0u, set.GetCount());
}

TEST(tlPropertiesTest, CopiesAreDeepAndEqual)
{
    tlProperties source;
    {
        tlPropertyCategoryScope scope("Image");
        tlProperty* p = source.SetProperty(Defined("Alt", "text"));
        p->GetChoices().Add("one");
        p->SetFlags(4);
        p->SetMinVersion("2");
        p->GetLinkedOptions().Add("linked");
    }
    source.SetLong("Width", 3);

    tlProperties copy;
    copy.Copy(source);
    EXPECT_TRUE(copy == source);
    EXPECT_EQ("Image", copy.FindProperty("Alt")->GetCategory());
    EXPECT_NE(source.FindProperty("Alt"), copy.FindProperty("Alt"));

    // A list of choices shared between the copies would make the source count 2.
    copy.FindProperty("Alt")->GetChoices().Add("two");
    EXPECT_EQ(1u, source.FindProperty("Alt")->GetChoices().GetCount());
    EXPECT_FALSE(copy == source);

    tlProperties assigned;
    assigned.SetString("old", "x");
    // Unlike Copy, assignment drops what was there: "old" must be gone for the sets to be equal.
    assigned = source;
    EXPECT_TRUE(assigned == source);

    // Copying a set onto itself appends one copy of each.
    assigned.Copy(assigned);
    // The count has to be fixed before appending starts, or the loop would chase its own
    // additions.
    EXPECT_EQ((std::vector<wxString>{"Alt", "Width", "Alt", "Width"}), Names(assigned));
}

TEST(tlPropertiesTest, EqualityNeedsTheSameOrderAndValues)
{
    tlProperties ab;
    ab.SetString("a", "1");
    ab.SetString("b", "2");
    tlProperties ba;
    ba.SetString("b", "2");
    ba.SetString("a", "1");
    EXPECT_FALSE(ab == ba);

    tlProperties ab2;
    ab2.SetString("a", "1");
    ab2.SetString("b", "2");
    EXPECT_TRUE(ab == ab2);
    ab2.SetString("b", "3");
    EXPECT_FALSE(ab == ab2);
    // Puts the value back, so that the help text is the only difference left.
    ab2.SetString("b", "2");
    ab2.FindProperty("b")->SetHelp("different");
    EXPECT_FALSE(ab == ab2);

    tlProperties shorter;
    shorter.SetString("a", "1");
    EXPECT_FALSE(ab == shorter);
}

TEST(tlPropertyTest, CategoryScopesNest)
{
    EXPECT_EQ("", tlProperty("help", wxVariant(1L, "n")).GetCategory());
    {
        tlPropertyCategoryScope outer("Outer");
        {
            tlPropertyCategoryScope inner("Inner");
            EXPECT_EQ("Inner", tlProperty("help", wxVariant(1L, "n")).GetCategory());
        }
        // Leaving the inner block restores the outer category, so the braces are part of the test.
        EXPECT_EQ("Outer", tlProperty().GetCategory());
    }
    EXPECT_EQ("", tlProperty().GetCategory());
}

TEST(tlPropertyTest, ConstructionAndDisplayName)
{
    tlProperty full("What it does", wxVariant(5L, "Count"), "long", "group", "exclusive", 8);
    EXPECT_EQ("Count", full.GetName());
    EXPECT_EQ("Count", full.GetLabel());
    EXPECT_EQ("Count", full.GetDisplayName());
    EXPECT_EQ("5", full.GetValueAsString());
    EXPECT_EQ("group", full.GetGroup());
    EXPECT_EQ("exclusive", full.GetExtra());
    EXPECT_EQ(8, full.GetFlags());
    EXPECT_TRUE(full.GetKeep());

    full.SetLabel("");
    EXPECT_EQ("Count", full.GetDisplayName());

    tlProperty copy(full);
    EXPECT_TRUE(copy == full);
    // The keep flag alone is enough to make two properties unequal.
    copy.SetKeep(false);
    EXPECT_FALSE(copy == full);
}

} // namespace
