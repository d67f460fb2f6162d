/*
 * Checks how a special object template turns a wxRichTextSpecialObject into a field and places it
 * in a paragraph, by creating, inserting, appending or replacing an older image. Further tests
 * cover editing from legacy text, the tooltip page start, the default look and cloning.
 * TestObjectTemplate stands in for a real kind: it declares the properties Entry and ShowImage,
 * and it records each edit request so that a test can look at it afterwards.
 */
#include "richtextutils/wxRichTextSpecialObjectTemplate.h"

#include "RichTextFixtures.h"
#include "SpecialObjectFixtures.h"

#include <gtest/gtest.h>

namespace {

using quobe::test::ChildAt;
using quobe::test::RichTextTree;
using quobe::test::TestObjectTemplate;

// The result already counts as valid, since CreateObject accepts it as it is; a test that needs an
// invalid object calls SetValid(false) on its copy.
wxRichTextSpecialObject MakeSpecial(TestObjectTemplate& kind, const wxString& entry)
{
    wxRichTextSpecialObject special(&kind);
    special.SetProperty("Entry", entry);
    return special;
}

// CreateObject returns a field with no parent that carries the kind's name, the properties and the
// given attributes. It returns null when the special object is invalid or the template has no
// bitmap.
TEST(SpecialObjectTemplateTest, CreatingNeedsAValidObjectAndIcon)
{
    TestObjectTemplate kind;
    wxRichTextAttr attributes;
    attributes.SetTextColour(*wxRED);

    wxRichTextObject* object = kind.CreateObject(MakeSpecial(kind, "cat"), attributes);
    ASSERT_NE(nullptr, object);
    auto* field = wxDynamicCast(object, wxRichTextField);
    ASSERT_NE(nullptr, field);
    EXPECT_EQ(nullptr, field->GetParent());
    EXPECT_EQ("test-kind", field->GetFieldType());
    EXPECT_EQ("test-kind", field->GetProperties().GetPropertyString("object-name"));
    EXPECT_EQ("cat", field->GetProperties().GetPropertyString("Entry"));
    EXPECT_EQ(*wxRED, field->GetAttributes().GetTextColour());
    // No paragraph has taken the field, so the test still owns it and must delete it.
    delete object;

    wxRichTextSpecialObject invalid = MakeSpecial(kind, "cat");
    invalid.SetValid(false);
    EXPECT_EQ(nullptr, kind.CreateObject(invalid, attributes));

    // Passing false skips SetBitmap in the fixture's constructor. The special object itself is
    // valid here, so only the missing bitmap can make the creation fail.
    TestObjectTemplate noIcon("no-icon", false);
    EXPECT_EQ(nullptr, noIcon.CreateObject(MakeSpecial(noIcon, "cat"), attributes));
}

TEST(SpecialObjectTemplateTest, InsertingAndAppendingIntoAParagraph)
{
    TestObjectTemplate kind;
    wxRichTextBuffer buffer;
    RichTextTree t;
    auto* paragraph = t.Paragraph(&buffer, "P");
    wxRichTextPlainText* a = t.Text(paragraph, "a");
    wxRichTextPlainText* b = t.Text(paragraph, "b");

    // Inserting before b gives the order a, 1, b, so the new object is at index 1 and b moves from
    // 1 to 2.
    wxRichTextObject* inserted = kind.InsertObject(paragraph, MakeSpecial(kind, "1"), b, wxRichTextAttr());
    EXPECT_EQ(inserted, ChildAt(paragraph, 1));
    EXPECT_EQ(paragraph, inserted->GetParent());

    // An object that is not among the children does not send the new one to the front.
    wxRichTextPlainText stranger("x");
    wxRichTextObject* appended =
        kind.InsertObject(paragraph, MakeSpecial(kind, "2"), &stranger, wxRichTextAttr());
    // With a, 1 and b already in place, index 3 means that the object went to the end.
    EXPECT_EQ(appended, ChildAt(paragraph, 3));

    wxRichTextSpecialObject special = MakeSpecial(kind, "labelled");
    wxRichTextObject* last = kind.AppendObject(paragraph, special, wxRichTextAttr());
    EXPECT_EQ(last, ChildAt(paragraph, 4));
    // The label comes from the fixture's UpdateLabel, which copies Entry into FieldValueLabel, so
    // appending must run that hook before the properties reach the field.
    EXPECT_EQ("labelled", last->GetProperties().GetPropertyString("FieldValueLabel"));
    EXPECT_EQ(a, ChildAt(paragraph, 0));
    EXPECT_EQ(b, ChildAt(paragraph, 2));
}

// ReplaceObject reads the properties from the legacy text in the image's URL attribute and puts a
// field where the image was.
TEST(SpecialObjectTemplateTest, ReplacingAnObjectInPlace)
{
    TestObjectTemplate kind("index-entry");
    wxRichTextBuffer buffer;
    RichTextTree t;
    auto* paragraph = t.Paragraph(&buffer, "P");
    t.Text(paragraph, "before");
    wxRichTextImage* image = t.Image(paragraph, "img");
    wxRichTextAttr legacy;
    // The text names no type, so the index-entry name expected below has to come from the
    // template.
    legacy.SetURL("object:Entry='dog'");
    image->SetAttributes(legacy);
    t.Text(paragraph, "after");

    wxRichTextField* field = kind.ReplaceObject(image);
    ASSERT_NE(nullptr, field);
    EXPECT_EQ(field, ChildAt(paragraph, 1));
    EXPECT_EQ(paragraph, field->GetParent());
    // Still before, field and after: the field took the image's slot instead of being added beside
    // it.
    EXPECT_EQ(3u, paragraph->GetChildCount());
    EXPECT_EQ("index-entry", field->GetFieldType());
    EXPECT_EQ("index-entry", field->GetProperties().GetPropertyString("object-name"));
    EXPECT_EQ("dog", field->GetProperties().GetPropertyString("Entry"));
    EXPECT_EQ("dog", field->GetProperties().GetPropertyString("FieldValueLabel"));
}

// Replacement returns null for an image without legacy text, for one its parent does not list
// among its children, and for one without a parent. The paragraph's children must stay as they
// were each time.
TEST(SpecialObjectTemplateTest, ReplacingFailsWithoutHarm)
{
    TestObjectTemplate kind;
    wxRichTextBuffer buffer;
    RichTextTree t;
    auto* paragraph = t.Paragraph(&buffer, "P");
    wxRichTextImage* plainImage = t.Image(paragraph, "plain");
    EXPECT_EQ(nullptr, kind.ReplaceObject(plainImage));

    // Its parent is the paragraph, but the paragraph does not hold it.
    wxRichTextImage orphan(paragraph);
    wxRichTextAttr legacy;
    // Both images below get readable legacy text, so their failures come from the parent and not
    // from the URL. They live on the stack, so a replacement that deleted them would free memory
    // it does not own.
    legacy.SetURL("object:type='test-kind'");
    orphan.SetAttributes(legacy);
    EXPECT_EQ(nullptr, kind.ReplaceObject(&orphan));
    EXPECT_EQ(1u, paragraph->GetChildCount());
    EXPECT_EQ(plainImage, ChildAt(paragraph, 0));

    wxRichTextImage parentless;
    parentless.SetAttributes(legacy);
    EXPECT_EQ(nullptr, kind.ReplaceObject(&parentless));
}

// Each row gives a legacy text, whether the editor is reached, whether the object counts as new,
// and the Entry value the editor sees.
TEST(SpecialObjectTemplateTest, EditingFromLegacyText)
{
    struct Case
    {
        const char* text;
        bool edited;
        bool isNew;
        const char* entry;
    };
    // Empty text and text with the field: prefix both start a new object, so Entry='dog' is
    // ignored in the third row. Malformed object: text is refused.
    const Case cases[] = {
        {"", true, true, ""},
        {"object:type='test-kind';Entry='dog'", true, false, "dog"},
        {"field:Entry='dog'", true, true, ""},
        {"object:=broken", false, false, ""},
    };
    for (const Case& c : cases) {
        // A new template for each row starts m_editCount at 0, so the count belongs to this row
        // alone.
        TestObjectTemplate kind;
        // The fixture's m_acceptEdits stays true, so a false result means that the text was
        // refused, not that the editor declined.
        const bool result = kind.EditPropertiesFromSpec(nullptr, c.text, wxRichTextRange(3, 4), nullptr);
        EXPECT_EQ(c.edited, result) << c.text;
        EXPECT_EQ(c.edited ? 1 : 0, kind.m_editCount) << c.text;
        if (!c.edited)
            continue;
        EXPECT_EQ(c.isNew, kind.m_edited.IsNew()) << c.text;
        EXPECT_EQ(c.entry, kind.m_edited.GetProperty("Entry")) << c.text;
        // No row sets ShowImage, so this value can only come from the template's declared default.
        EXPECT_EQ("false", kind.m_edited.GetProperty("ShowImage")) << c.text;
        EXPECT_EQ(wxRichTextRange(3, 4), kind.m_editedRange) << c.text;
    }
}

TEST(SpecialObjectTemplateTest, TooltipPageStart)
{
    TestObjectTemplate kind;
    EXPECT_EQ("<html><head><meta charset=\"UTF-8\"></head><body bgcolor=\"#FFFFFF\" text=\"#000000\">",
              kind.GetHTMLPageStart(*wxWHITE, *wxBLACK));
    // The background comes first, then the text colour. The values 10, 11 and 254 become 0A, 0B
    // and FE, which pins both the zero padding and the upper case.
    EXPECT_EQ("<html><head><meta charset=\"UTF-8\"></head><body bgcolor=\"#0A0BFE\" text=\"#00FF00\">",
              kind.GetHTMLPageStart(wxColour(10, 11, 254), wxColour(0, 255, 0)));
}

TEST(SpecialObjectTemplateTest, DefaultLook)
{
    TestObjectTemplate kind;
    const wxRichTextAttr look = kind.GetDefaultAttributes();
    EXPECT_EQ(8, look.GetFontSize());
    EXPECT_TRUE(look.HasFontPointSize());
    EXPECT_FALSE(look.HasFontPixelSize());
    EXPECT_EQ(wxFONTFAMILY_SWISS, look.GetFontFamily());
    EXPECT_EQ(wxFONTWEIGHT_NORMAL, look.GetFontWeight());
    EXPECT_EQ(wxFONTSTYLE_NORMAL, look.GetFontStyle());
    EXPECT_EQ(*wxBLACK, look.GetTextColour());
    EXPECT_EQ(wxColour(225, 252, 255), look.GetBackgroundColour());
    const wxTextAttrBorders& border = look.GetTextBoxAttr().GetBorder();
    for (const wxTextAttrBorder* side :
         {&border.GetLeft(), &border.GetRight(), &border.GetTop(), &border.GetBottom()}) {
        EXPECT_EQ(wxTEXT_BOX_ATTR_BORDER_SOLID, side->GetStyle());
        EXPECT_EQ(1, side->GetWidth().GetValue());
        EXPECT_EQ(wxTEXT_ATTR_UNITS_PIXELS, side->GetWidth().GetUnits());
        EXPECT_EQ(wxColour(120, 120, 120), wxColour(side->GetColour()));
    }
    EXPECT_EQ(2, look.GetTextBoxAttr().GetPadding().GetTop().GetValue());
    // The static shared defaults have a background of their own, different from the 225, 252, 255
    // that the template instance returns above.
    EXPECT_EQ(wxColour(220, 220, 255),
              wxRichTextSpecialObjectTemplate::GetSharedDefaultAttributes().GetBackgroundColour());
    EXPECT_EQ(wxColour(0xD9, 0xDA, 0xFF), kind.GetDefaultContentAttributes().GetBackgroundColour());
    EXPECT_EQ(wxColour(0xD9, 0xDA, 0xFF), kind.GetContentHighlightAttributes().GetBackgroundColour());
}

TEST(SpecialObjectTemplateTest, PropertiesReplaceInPlaceAndClonesAreDeep)
{
    TestObjectTemplate kind;
    // The fixture has already declared Entry, so this second call replaces its default and help
    // text. The count stays 2 and Entry keeps index 0.
    kind.AddProperty("Entry", "default", "New help");
    const tlProperties& defaults = kind.GetDefaultProperties();
    EXPECT_EQ(2u, defaults.GetCount());
    EXPECT_EQ("Entry", defaults.GetNth(0)->GetName());
    EXPECT_EQ("default", defaults.GetString("Entry"));
    EXPECT_EQ("New help", defaults.FindProperty("Entry")->GetHelp());

    kind.GetOptions().SetString("Formats", "svg");
    wxRichTextSpecialObjectTemplate* clone = kind.Clone();
    EXPECT_EQ("test-kind", clone->GetName());
    EXPECT_EQ("svg", clone->GetOptions().GetString("Formats"));
    EXPECT_TRUE(clone->GetDefaultProperties() == kind.GetDefaultProperties());
    EXPECT_TRUE(clone->GetBitmap().IsOk());
    // The clone must hold its own options; if they were shared, this change would turn the
    // original's svg into png.
    clone->GetOptions().SetString("Formats", "png");
    EXPECT_EQ("svg", kind.GetOptions().GetString("Formats"));
    delete clone;
}

} // namespace
