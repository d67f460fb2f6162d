/*
 * Checks the passes that walk a rich text buffer and change its pictures and special objects in
 * place: finding the first image, dropping image data, replacing wide pictures, scaling dimensions
 * and converting links of the older "object:" form. A test builds a small tree through the shared
 * helper, keeps raw pointers into it, runs a pass and then looks at the same nodes. The conversion
 * tests use a derived fixture that adds a registry of object kinds, which the conversion takes
 * beside the buffer.
 */
#include "richtextutils/ImageObjectPasses.h"

#include "richtextutils/RichTextObjectUtils.h"
#include "richtextutils/templates/wxRichTextImageField.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"

#include "FootnoteFixtures.h"
#include "RichTextFixtures.h"
#include "SpecialObjectFixtures.h"

#include <gtest/gtest.h>
#include <wx/image.h>

namespace {

using quobe::test::ReadFootnote;
using quobe::test::RichTextTree;
using quobe::test::TestObjectTemplate;

// The width goes both into the encoded PNG and into the recorded original size, so the two agree
// whichever of them a pass measures by.
wxRichTextImage* ImageOfWidth(RichTextTree& t, wxRichTextParagraph* paragraph, const std::string& name,
                              int width)
{
    wxRichTextImage* image = t.Image(paragraph, name);
    wxImage picture(width, 2);
    image->GetImageBlock().MakeImageBlock(picture, wxBITMAP_TYPE_PNG, 80);
    image->SetOriginalImageSize(wxSize(width, 2));
    return image;
}

class ImageObjectPassesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Without children to begin with, the buffer holds just the paragraphs that a test adds.
        buffer.DeleteChildren();
    }

    // Counterpart of ImageOfWidth for a picture held in a field. The constructor only records the
    // parent; AppendChild puts the field into the paragraph's child list, which then owns it, so
    // callers must not delete the result.
    wxRichTextImageField* ImageField(wxRichTextParagraph* paragraph, int width)
    {
        auto* field = new wxRichTextImageField(wxString(), paragraph);
        paragraph->AppendChild(field);
        wxImage picture(width, 2);
        field->GetImageBlock().MakeImageBlock(picture, wxBITMAP_TYPE_PNG, 80);
        field->SetOriginalSize(wxSize(width, 2));
        return field;
    }

    RichTextTree t;
    wxRichTextBuffer buffer;
};

// The boxed image lies deeper in the tree but earlier in reading order, so the search has to enter
// the box before it goes on to the second paragraph. Looking at the direct children of paragraphs
// alone would give the later image.
TEST_F(ImageObjectPassesTest, FirstImageIncludesThoseInTextBoxes)
{
    wxRichTextParagraph* first = t.Paragraph(&buffer, "first");
    t.Text(first, "text");
    wxRichTextBox* box = t.Box(first, "box");
    box->DeleteChildren();
    wxRichTextImage* boxed = t.Image(t.Paragraph(box, "in box"), "boxed");
    t.Image(t.Paragraph(&buffer, "second"), "later");
    EXPECT_EQ(boxed, FindFirstImage(&buffer));

    wxRichTextBuffer empty;
    empty.DeleteChildren();
    t.Text(t.Paragraph(&empty, "p"), "no images");
    EXPECT_EQ(nullptr, FindFirstImage(&empty));
}

// Image and field stay in the tree and lose only their bytes, which is why their pointers can
// still be read after the pass.
TEST_F(ImageObjectPassesTest, ImageDataIsReleased)
{
    wxRichTextParagraph* paragraph = t.Paragraph(&buffer, "p");
    wxRichTextImage* image = ImageOfWidth(t, paragraph, "image", 10);
    wxRichTextImageField* field = ImageField(paragraph, 10);
    ASSERT_TRUE(image->GetImageBlock().IsOk());
    EXPECT_TRUE(ReleaseImageData(&buffer));
    EXPECT_FALSE(image->GetImageBlock().IsOk());
    EXPECT_EQ(0u, image->GetImageBlock().GetDataSize());
    EXPECT_FALSE(field->GetImageBlock().IsOk());
}

// The limit is inclusive: with a maximum of 300, a picture 300 wide keeps its size and one 301
// wide is swapped for a placeholder. Plain images and image fields follow the same rule.
TEST_F(ImageObjectPassesTest, OnlyPicturesWiderThanTheMaximumAreReplaced)
{
    wxRichTextParagraph* paragraph = t.Paragraph(&buffer, "p");
    wxRichTextImage* fits = ImageOfWidth(t, paragraph, "fits", 300);
    wxRichTextImage* wide = ImageOfWidth(t, paragraph, "wide", 301);
    wxRichTextImageField* fitsField = ImageField(paragraph, 300);
    wxRichTextImageField* wideField = ImageField(paragraph, 301);
    // Taken before the pass, so that an exchanged block would show up as a different byte count.
    const size_t fitsBytes = fits->GetImageBlock().GetDataSize();

    EXPECT_TRUE(ReplaceWideImages(&buffer, 300));
    EXPECT_EQ(fitsBytes, fits->GetImageBlock().GetDataSize());
    EXPECT_EQ(300, fits->GetOriginalImageSize().x);
    EXPECT_EQ(wxSize(300, 2), fitsField->GetOriginalSize());

    // Decoding the stored block shows that it holds a real picture of 1 by 1 and was not merely
    // emptied.
    wxImage placeholder;
    ASSERT_TRUE(wide->GetImageBlock().Load(placeholder));
    EXPECT_EQ(wxSize(1, 1), placeholder.GetSize());
    EXPECT_EQ(wxBITMAP_TYPE_PNG, wide->GetImageBlock().GetImageType());
    // A cached bitmap would go on showing the wide picture, so it has to go along with the data.
    EXPECT_FALSE(wide->GetImageCache().IsOk());
    EXPECT_EQ(wxSize(-1, -1), wide->GetOriginalImageSize());

    ASSERT_TRUE(wideField->GetImageBlock().Load(placeholder));
    EXPECT_EQ(wxSize(1, 1), placeholder.GetSize());
    // The size is forgotten, so the next layout decodes the placeholder.
    EXPECT_EQ(wxSize(-1, -1), wideField->GetOriginalSize());
}

// The first factor turns pixels into tenths of a millimetre and the second scales lengths already
// in that unit: 10 px * 2.5 gives 25 tenths, and 500 tenths * 2.0 gives 1000. The percentage stays
// at 50 and the border width stays at 3 pixels. The image inside the box shows that nested objects
// are reached too.
TEST_F(ImageObjectPassesTest, DimensionsScaleByUnit)
{
    wxRichTextParagraph* paragraph = t.Paragraph(&buffer, "p");
    wxRichTextBox* box = t.Box(paragraph, "box");
    box->DeleteChildren();
    wxRichTextImage* image = t.Image(t.Paragraph(box, "in box"), "image");
    // A reference into the box's attributes, so the checks after the pass see what it wrote.
    wxTextBoxAttr& boxAttr = box->GetAttributes().GetTextBoxAttr();
    boxAttr.GetWidth().SetValue(500, wxTEXT_ATTR_UNITS_TENTHS_MM);
    boxAttr.GetHeight().SetValue(50, wxTEXT_ATTR_UNITS_PERCENTAGE);
    boxAttr.GetMargins().GetLeft().SetValue(10, wxTEXT_ATTR_UNITS_PIXELS);
    boxAttr.GetBorder().GetLeft().GetWidth().SetValue(3, wxTEXT_ATTR_UNITS_PIXELS);
    wxTextBoxAttr& imageAttr = image->GetAttributes().GetTextBoxAttr();
    imageAttr.GetPadding().GetTop().SetValue(20, wxTEXT_ATTR_UNITS_TENTHS_MM);
    imageAttr.GetMaxSize().GetWidth().SetValue(100, wxTEXT_ATTR_UNITS_TENTHS_MM);

    EXPECT_TRUE(ScaleObjectDimensions(&buffer, 2.5, 2.0));
    EXPECT_EQ(1000, boxAttr.GetWidth().GetValue());
    EXPECT_EQ(50, boxAttr.GetHeight().GetValue());
    EXPECT_EQ(wxTEXT_ATTR_UNITS_PERCENTAGE, boxAttr.GetHeight().GetUnits());
    EXPECT_EQ(wxTEXT_ATTR_UNITS_TENTHS_MM, boxAttr.GetMargins().GetLeft().GetUnits());
    EXPECT_EQ(25, boxAttr.GetMargins().GetLeft().GetValue());
    EXPECT_EQ(3, boxAttr.GetBorder().GetLeft().GetWidth().GetValue());
    EXPECT_EQ(wxTEXT_ATTR_UNITS_PIXELS, boxAttr.GetBorder().GetLeft().GetWidth().GetUnits());
    EXPECT_EQ(40, imageAttr.GetPadding().GetTop().GetValue());
    EXPECT_EQ(200, imageAttr.GetMaxSize().GetWidth().GetValue());
}

class LegacyObjectsTest : public ImageObjectPassesTest
{
protected:
    void SetUp() override
    {
        // The override hides the inherited SetUp, which must still run to empty the buffer.
        ImageObjectPassesTest::SetUp();
        registry.Add(new TestObjectTemplate("footnote"));
        registry.Add(new TestObjectTemplate("image-properties"));
        registry.Add(new TestObjectTemplate("bookmark"));
        registry.BuildIndex();
    }

    wxRichTextSpecialObjectTemplates registry;
};

TEST_F(LegacyObjectsTest, CurrentContentIsLeftAlone)
{
    wxRichTextParagraph* paragraph = t.Paragraph(&buffer, "p");
    wxRichTextPlainText* text = t.Text(paragraph, "link");
    text->GetAttributes().SetURL("http://example.org");
    wxRichTextBuffer note;
    note.DeleteChildren();
    note.AddParagraph("note");
    quobe::test::AddFootnote(paragraph, note);
    wxRichTextImage* image = t.Image(paragraph, "image");
    image->GetProperties().SetProperty("object-name", wxString("image-properties"));
    image->GetAttributes().SetURL("http://example.org/big.png");
    wxRichTextBuffer before;
    // Comparing with a full copy also catches changes that the single checks do not name.
    before.Copy(buffer);

    EXPECT_EQ(0, ConvertLegacySpecialObjects(&buffer, &registry));
    EXPECT_EQ("http://example.org", text->GetAttributes().GetURL());
    EXPECT_EQ("http://example.org/big.png", image->GetAttributes().GetURL());
    EXPECT_TRUE(ObjectsDeepEqual(&before, &buffer));
}

// The outcome depends on the kind named in the link and on the object carrying it: text and
// pictures stay the same objects and give up the specification, while an image of another
// registered kind is replaced by a field.
TEST_F(LegacyObjectsTest, OlderObjectsMoveToTheCurrentForm)
{
    wxRichTextParagraph* paragraph = t.Paragraph(&buffer, "p");
    wxRichTextPlainText* linked = t.Text(paragraph, "linked");
    linked->GetAttributes().SetURL("object:type='bookmark' URL='http://example.org'");
    wxRichTextPlainText* unlinked = t.Text(paragraph, "unlinked");
    unlinked->GetAttributes().SetURL("object:type='bookmark'");
    wxRichTextImage* picture = t.Image(paragraph, "picture");
    picture->GetAttributes().SetURL("object:type='image-properties' Id='pic1' URL='http://example.org/p'");
    wxRichTextImage* named = t.Image(paragraph, "named");
    // An Id the picture already has takes precedence over the one in its specification.
    named->GetProperties().SetProperty("Id", wxString("own"));
    named->GetAttributes().SetURL("object:type='image-properties' Id='spec'");
    wxRichTextImage* bookmark = t.Image(paragraph, "bookmark");
    bookmark->GetAttributes().SetURL("object:type='bookmark' Name='b1'");
    wxRichTextImage* unknown = t.Image(paragraph, "unknown");
    // No registered kind has this name, so the image stays where it is and is not counted.
    unknown->GetAttributes().SetURL("object:type='no-such-kind'");

    // Old text, a link moved out, a link dropped, two pictures and a bookmark.
    EXPECT_EQ(5, ConvertLegacySpecialObjects(&buffer, &registry));
    EXPECT_EQ("http://example.org", linked->GetAttributes().GetURL());
    EXPECT_FALSE(unlinked->GetAttributes().HasURL());
    EXPECT_EQ("http://example.org/p", picture->GetAttributes().GetURL());
    EXPECT_EQ("pic1", GetObjectId(picture));
    EXPECT_FALSE(named->GetAttributes().HasURL());
    EXPECT_EQ("own", GetObjectId(named));

    // The bookmark image became a field of its kind in the same place.
    ASSERT_EQ(6u, paragraph->GetChildCount());
    // Index 4 is where the bookmark image stood. Its old pointer is not used after the pass,
    // because another object has taken its place.
    auto* field = wxDynamicCast(paragraph->GetChild(4), wxRichTextField);
    ASSERT_TRUE(field);
    EXPECT_EQ("bookmark", field->GetFieldType());
    EXPECT_EQ("b1", field->GetProperties().GetPropertyString("Name"));
    EXPECT_EQ(unknown, paragraph->GetChild(5));

    // A second run counts nothing, the unknown kind included.
    EXPECT_EQ(0, ConvertLegacySpecialObjects(&buffer, &registry));
}

TEST_F(LegacyObjectsTest, NotesOfOlderFootnotesAreConvertedToo)
{
    // A note whose text still links in the older form, inside a footnote image of the older form.
    wxRichTextFootnote footnote;
    wxRichTextBuffer note;
    note.DeleteChildren();
    note.AddParagraph("see");
    auto* noteParagraph = wxDynamicCast(note.GetChild(0), wxRichTextParagraph);
    ASSERT_TRUE(noteParagraph && noteParagraph->GetChildCount() == 1);
    // The link is set on the text child, and the converted link is looked for there as well.
    noteParagraph->GetChild(0)->GetAttributes().SetURL("object:type='bookmark' URL='http://example.org'");
    footnote.CopyFrom(&note);
    wxRichTextSpecialObject special;
    special.SetTemplateName("footnote");
    footnote.WriteToObject(special);

    wxRichTextParagraph* paragraph = t.Paragraph(&buffer, "p");
    wxRichTextImage* image = t.Image(paragraph, "footnote");
    // The whole note, including its own quoted specification, travels as text inside the image's
    // link, so the inner quotes have to survive formatting and parsing.
    image->GetAttributes().SetURL(special.FormatFieldTypeSpec());
    // Guards the set-up: the image must count as a footnote before the conversion for the test to
    // mean anything.
    ASSERT_TRUE(IsFootnoteObject(image));

    // The note, then the footnote itself.
    EXPECT_EQ(2, ConvertLegacySpecialObjects(&buffer, &registry));
    auto* field = wxDynamicCast(paragraph->GetChild(0), wxRichTextField);
    ASSERT_TRUE(field);
    EXPECT_EQ("footnote", field->GetFieldType());
    // Reading the note back out of the new field shows that its text is unchanged and that just
    // the link took the current form.
    const wxRichTextFootnote converted = ReadFootnote(field);
    auto* convertedParagraph = wxDynamicCast(converted.GetContent().GetChild(0), wxRichTextParagraph);
    ASSERT_TRUE(convertedParagraph && convertedParagraph->GetChildCount() > 0);
    EXPECT_EQ("see", converted.GetContent().GetText());
    EXPECT_EQ("http://example.org", convertedParagraph->GetChild(0)->GetAttributes().GetURL());
}

} // namespace
