/*
 * Tests a property set that is filled from a rich text box, edited row by row and written back to
 * the box. The fixture makes a description registry, a box with three properties and the data
 * object, and gives the data the attribute categories as its group patterns. The data is never
 * handed the registry: filling and applying need one to be alive at the time of the call. The
 * patterns must be set before FillFromObject, because they choose the rows.
 */
#include "ObjectPageFixtures.h"

#include "richtextutils/wxRichTextHTMLPropertyData.h"

#include <gtest/gtest.h>

#include <wx/richtext/richtextbuffer.h>

#include <memory>

namespace {

using quobe::test::SmallPropertyRegistry;

wxArrayString Names(const tlProperties& set)
{
    wxArrayString names;
    for (auto node = set.GetList().GetFirst(); node; node = node->GetNext())
        names.Add(static_cast<tlProperty*>(node->GetData())->GetName());
    return names;
}

wxArrayString Strings(std::initializer_list<const char*> items)
{
    wxArrayString strings;
    for (const char* item : items)
        strings.Add(item);
    return strings;
}

TEST(ObjectAttributeCategoriesTest, AreTheAdvancedPageGroupsInDisplayOrder)
{
    EXPECT_EQ(GetObjectAttributeCategories(),
              Strings({"importantattributes", "languageattribute", "speechattributes", "advancedattributes",
                       "windowevents", "keyboardevents", "mouseevents", "formevents", "speechproperties",
                       "importantproperties"}));
}

class HTMLPropertyDataTest : public testing::Test
{
protected:
    HTMLPropertyDataTest()
    {
        box.GetProperties().SetProperty("Id", wxString("intro"));
        box.GetProperties().SetProperty("Source document", wxString("page.html"));
        box.GetProperties().SetProperty("Aside", true);
        data.SetGroupPatterns(GetObjectAttributeCategories());
    }

    // Members are built in this order and destroyed in reverse, so the registry outlives the data.
    // It sits in a pointer so that a test can end its life early.
    std::unique_ptr<SmallPropertyRegistry> registry = std::make_unique<SmallPropertyRegistry>();
    wxRichTextBox box;
    wxRichTextHTMLPropertyData data;
};

TEST_F(HTMLPropertyDataTest, FillingTakesTheDescribedRowsOfTheCategoriesWithTheObjectsValues)
{
    data.FillFromObject(&box);
    // Registry order; the iframe row is outside the categories and the box's own flag is not described.
    EXPECT_EQ(Names(data.GetProperties()),
              Strings({"Id", "Class", "Language", "Title", "On click", "Voice family"}));
    EXPECT_EQ(data.GetProperties().GetString("Id"), "intro");
    // The box has no such property, yet the row is there with an empty value, so the user can fill
    // it in.
    EXPECT_EQ(data.GetProperties().GetString("Class"), "");
    EXPECT_EQ(data.GetProperties().FindProperty("Id")->GetCategory(), "Attributes");
}

TEST_F(HTMLPropertyDataTest, SetAndClearedValuesGoBackAndOtherPropertiesStay)
{
    data.FillFromObject(&box);
    // The snapshot has to be a separate copy of the rows, or the edits below would change both
    // sides and the comparison could not fail.
    const wxRichTextHTMLPropertyData before(data);
    EXPECT_TRUE(data == before);

    data.GetProperties().SetString("Class", "aside");
    // An empty row stands for removal: applying it deletes "Id" from the box instead of storing an
    // empty string.
    data.GetProperties().SetString("Id", "");
    EXPECT_FALSE(data == before);
    data.ApplyToObject(&box);

    EXPECT_EQ(box.GetProperties().GetPropertyString("Class"), "aside");
    EXPECT_EQ(box.GetProperties().Find("Id"), wxNOT_FOUND);
    // Empty rows the object never had are not written.
    EXPECT_EQ(box.GetProperties().Find("Title"), wxNOT_FOUND);
    EXPECT_EQ(box.GetProperties().GetPropertyString("Source document"), "page.html");
    EXPECT_TRUE(box.GetProperties().GetPropertyBool("Aside"));

    // Read again, the object gives the edited values.
    wxRichTextHTMLPropertyData again;
    again.SetGroupPatterns(GetObjectAttributeCategories());
    again.FillFromObject(&box);
    EXPECT_EQ(again.GetProperties().GetString("Class"), "aside");
    EXPECT_EQ(again.GetProperties().GetString("Id"), "");
}

TEST_F(HTMLPropertyDataTest, GroupPatternsAreHalfOfSameness)
{
    data.FillFromObject(&box);
    wxRichTextHTMLPropertyData other(data);
    // The rows are still identical here, so only the differing patterns can make the two unequal.
    other.SetGroupPatterns(Strings({"importantattributes"}));
    EXPECT_FALSE(data == other);
}

TEST_F(HTMLPropertyDataTest, WithoutARegistryNothingIsFilledOrWritten)
{
    registry.reset();
    data.FillFromObject(&box);
    EXPECT_EQ(data.GetProperties().GetCount(), 0u);
    // With a registry this empty row would delete the box's "Id". Without one, applying does
    // nothing and "intro" stays.
    data.GetProperties().SetString("Id", "");
    data.ApplyToObject(&box);
    EXPECT_EQ(box.GetProperties().GetPropertyString("Id"), "intro");
}

TEST_F(HTMLPropertyDataTest, TheRegistryDecidesEditButtonsAndEditingDoesNotLoop)
{
    data.FillFromObject(&box);
    tlProperty* language = data.GetProperties().FindProperty("Language");
    tlProperty* id = data.GetProperties().FindProperty("Id");
    EXPECT_FALSE(data.HasValueEditor(language));
    EXPECT_TRUE(data.HasValueEditor(id));
    // The registry hands plain editing back to the data's standard editors, which have none for this
    // kind: the answer comes back instead of the two asking each other for ever.
    tlProperty unknown("", wxVariant(wxString("x"), "Contour"), "pitchcontour");
    wxVariant result;
    EXPECT_FALSE(data.EditPropertyValue(nullptr, &unknown, unknown.GetValue(), result));
}

TEST_F(HTMLPropertyDataTest, OnlyChangedRowsGoBackWhereAnotherPageWritesTheSameProperty)
{
    data.FillFromObject(&box);
    const wxRichTextHTMLPropertyData before(data);
    data.GetProperties().SetString("Title", "Map");
    // Another page of the dialog changed the identifier meanwhile.
    box.GetProperties().SetProperty("Id", wxString("renamed"));
    // The data still holds "intro" for the identifier, equal to the snapshot, so that row is
    // skipped. ApplyToObject would write it and undo "renamed".
    data.ApplyChangesToObject(&box, before);
    EXPECT_EQ(box.GetProperties().GetPropertyString("Title"), "Map");
    EXPECT_EQ(box.GetProperties().GetPropertyString("Id"), "renamed");
}

} // namespace
