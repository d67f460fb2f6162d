// The box look of objects of any kind, and the count of a paragraph's visual objects.
#include "richtextutils/ObjectDisplay.h"

#include "RichTextFixtures.h"

#include <gtest/gtest.h>

namespace {

using quobe::test::RichTextTree;

TEST(ObjectDisplayTest, VisualObjectsAreTablesAndPicturesThatAreNotDecoration)
{
    RichTextTree t;
    wxRichTextBuffer buffer;
    buffer.DeleteChildren();
    wxRichTextParagraph* paragraph = t.Paragraph(&buffer, "p");
    // The "Role" property set to "presentation" is what keeps this picture out of the count; the
    // later "figure" has no such property and is counted.
    t.Image(paragraph, "decoration")->GetProperties().SetProperty("Role", wxString("presentation"));
    t.Table(paragraph, "table", 1, 1);
    wxRichTextField* bookmark = t.Field(paragraph, "bookmark");
    bookmark->GetProperties().SetProperty("object-name", wxString("bookmark"));
    t.Text(paragraph, "words");
    // Only the table counts here: the decorative picture, the bookmark field and the text run add
    // nothing.
    EXPECT_EQ(1, CountVisualObjects(paragraph));
    t.Image(paragraph, "figure");
    EXPECT_EQ(2, CountVisualObjects(paragraph));
    // Fields are told apart by their "object-name": "bookmark" added nothing above, while
    // "media-object" raises the count from 2 to 3.
    wxRichTextField* media = t.Field(paragraph, "media");
    media->GetProperties().SetProperty("object-name", wxString("media-object"));
    EXPECT_EQ(3, CountVisualObjects(paragraph));
    EXPECT_EQ(0, CountVisualObjects(nullptr));
}

TEST(ObjectDisplayTest, TheBoxPartAndBackgroundAreReplacedOnAPlainObject)
{
    RichTextTree t;
    wxRichTextBuffer buffer;
    buffer.DeleteChildren();
    wxRichTextImage* image = t.Image(t.Paragraph(&buffer, "p"), "picture");
    // One attribute of each sort: the red background and the 5 pixel left margin must go, the blue
    // text colour must survive.
    wxRichTextAttr own;
    own.SetBackgroundColour(*wxRED);
    own.SetTextColour(*wxBLUE);
    own.GetTextBoxAttr().GetMargins().GetLeft().SetValue(5, wxTEXT_ATTR_UNITS_PIXELS);
    image->SetAttributes(own);

    wxRichTextAttr boxOnly;
    boxOnly.GetTextBoxAttr().GetPadding().GetTop().SetValue(3, wxTEXT_ATTR_UNITS_PIXELS);
    EXPECT_TRUE(SetObjectDisplayAttributes(image, boxOnly));
    const wxRichTextAttr result = GetObjectDisplayAttributes(image);
    EXPECT_FALSE(result.HasBackgroundColour()) << "no background given: none kept";
    EXPECT_EQ(*wxBLUE, result.GetTextColour()) << "only the box part is replaced";
    // The box part is replaced whole, not merged: the margin is gone although the new attributes
    // set only a top padding.
    EXPECT_FALSE(result.GetTextBoxAttr().GetMargins().GetLeft().IsValid());
    EXPECT_EQ(3, result.GetTextBoxAttr().GetPadding().GetTop().GetValue());

    // A background that is given does get set, even after the call above removed the earlier one.
    wxRichTextAttr green;
    green.SetBackgroundColour(*wxGREEN);
    SetObjectDisplayAttributes(image, green);
    EXPECT_EQ(*wxGREEN, GetObjectDisplayAttributes(image).GetBackgroundColour());
}

} // namespace
