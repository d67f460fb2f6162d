/*
 * Exercises the registry that holds special object templates: lookup by name with and without an
 * index, which registry is the current one, assignment, and the default answers for settings. The
 * last test covers wxRichTextTemplateOptionOverride, which changes an option of a registered
 * template for the length of a scope. It is given only names, so the registry it works on has to
 * be the current one.
 */
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"

#include "SpecialObjectFixtures.h"

#include <gtest/gtest.h>

namespace {

using quobe::test::TestObjectTemplate;

// Tests run without an application registry; each test's first registry becomes the current one.
TEST(SpecialObjectTemplatesTest, LookupBeforeAndAfterTheIndex)
{
    wxRichTextSpecialObjectTemplates registry;
    auto* first = new TestObjectTemplate("x");
    auto* second = new TestObjectTemplate("x");
    auto* bookmark = new TestObjectTemplate("bookmark");
    registry.Add(first);
    registry.Add(second);
    registry.Add(bookmark);

    // Without an index the first of two templates with the same name is found; once BuildIndex has
    // run, the last one added wins.
    EXPECT_EQ(first, registry.FindTemplate("x"));
    registry.BuildIndex();
    EXPECT_EQ(second, registry.FindTemplate("x"));
    EXPECT_EQ(bookmark, registry.FindTemplate("bookmark"));
    // Names must match exactly, in case and in full length.
    EXPECT_EQ(nullptr, registry.FindTemplate("Bookmark"));
    EXPECT_EQ(nullptr, registry.FindTemplate("bookmar"));

    // Added after the index was built: not found through it.
    registry.Add(new TestObjectTemplate("late"));
    EXPECT_EQ(nullptr, registry.FindTemplate("late"));

    // Clearing has to empty the index as well as the list, or a lookup would still return the old
    // pointers.
    registry.ClearTemplates();
    EXPECT_EQ(0u, registry.GetCount());
    EXPECT_EQ(nullptr, registry.FindTemplate("x"));
    EXPECT_EQ(nullptr, registry.FindTemplate("bookmark"));
}

TEST(SpecialObjectTemplatesTest, TheFirstRegistryIsCurrentUntilDestroyed)
{
    // This holds only if no registry from an earlier test is still alive.
    ASSERT_EQ(nullptr, wxRichTextSpecialObjectTemplates::GetCurrent());
    {
        wxRichTextSpecialObjectTemplates current;
        EXPECT_EQ(&current, wxRichTextSpecialObjectTemplates::GetCurrent());
        {
            wxRichTextSpecialObjectTemplates other;
            // SetCurrent does not displace a registry that is already current, and the end of
            // other must not reset it either.
            wxRichTextSpecialObjectTemplates::SetCurrent(&other);
            EXPECT_EQ(&current, wxRichTextSpecialObjectTemplates::GetCurrent());
        }
        EXPECT_EQ(&current, wxRichTextSpecialObjectTemplates::GetCurrent());
    }
    EXPECT_EQ(nullptr, wxRichTextSpecialObjectTemplates::GetCurrent());
}

TEST(SpecialObjectTemplatesTest, AssignmentClones)
{
    wxRichTextSpecialObjectTemplates registry;
    registry.Add(new TestObjectTemplate("a"));
    registry.Add(new TestObjectTemplate("b"));
    wxRichTextSpecialObjectTemplates copy;
    copy.Add(new TestObjectTemplate("old"));
    // Assignment drops what copy held before and clones each template, so the names match but the
    // pointers differ.
    copy = registry;
    ASSERT_EQ(2u, copy.GetCount());
    EXPECT_EQ("a", copy.GetTemplate(0)->GetName());
    EXPECT_NE(registry.GetTemplate(0), copy.GetTemplate(0));
    EXPECT_EQ(nullptr, copy.FindTemplate("old"));
}

TEST(SpecialObjectTemplatesTest, SettingsHooksAnswerNothingByDefault)
{
    const wxRichTextSpecialObjectTemplates registry;
    EXPECT_EQ("", registry.GetStringSetting("HTMLPreviewCommand"));
    EXPECT_EQ(0, registry.GetLongSetting("VectorImageImportScale"));
    EXPECT_FALSE(registry.GetBoolSetting("Misc/ImportCrossReferences"));
    // A missing number also reads as 0, so HasSetting is what tells the two apart.
    EXPECT_FALSE(registry.HasSetting("VectorImageImportScale"));
    EXPECT_EQ("", registry.GetDocumentText("Styles"));
}

TEST(SpecialObjectTemplatesTest, OptionOverridesLastForTheirScope)
{
    wxRichTextSpecialObjectTemplates registry;
    auto* drawing = new TestObjectTemplate("drawing-object");
    registry.Add(drawing);
    drawing->GetOptions().SetString("Formats", "png");
    {
        wxRichTextTemplateOptionOverride formats("drawing-object", "Formats", "svg", true);
        wxRichTextTemplateOptionOverride strip("drawing-object", "StripMathMLNamespacePrefixes", true, false);
        // An override for a name that no template has must pass without effect, both here and at
        // the end of the scope.
        wxRichTextTemplateOptionOverride unknown("no-such-kind", "Formats", "svg", true);
        EXPECT_EQ("svg", drawing->GetOptions().GetString("Formats"));
        EXPECT_TRUE(drawing->GetOptions().GetBool("StripMathMLNamespacePrefixes"));
    }
    // Restoring removes the option even though it existed before; without restore it stays.
    EXPECT_EQ(nullptr, drawing->GetOptions().FindProperty("Formats"));
    EXPECT_TRUE(drawing->GetOptions().GetBool("StripMathMLNamespacePrefixes"));
}

} // namespace
