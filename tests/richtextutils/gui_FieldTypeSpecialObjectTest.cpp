/*
 * Checks how a registered special-object field type labels, measures, lays out, draws and edits
 * its field, all off screen in a memory DC. A test builds one field with AddObject, which also
 * fills fieldType, and then works through Size, Label or the field type itself, so AddObject has
 * to come first. Kinds, provider and renderer are small test doubles with fixed answers, which
 * lets the expectations be exact. Display mode, attribute provider and renderer table outlive a
 * single test and have to be put back.
 */
#include "richtextutils/wxRichTextFieldTypeSpecialObject.h"

#include "ControlFixture.h"
#include "SpecialObjectFixtures.h"
#include "richtextutils/wxRichTextCustomTagRenderers.h"

#include <gtest/gtest.h>
#include <wx/dcmemory.h>

namespace {

using quobe::test::TestObjectTemplate;

// A kind whose objects may be hidden or drawn as text.
class ShowingTemplate : public TestObjectTemplate
{
public:
    ShowingTemplate(const wxString& name, bool visible, bool asText)
        : TestObjectTemplate(name), m_visible(visible), m_asText(asText)
    {
    }
    bool IsVisible(wxRichTextObject*) const override { return m_visible; }
    bool DrawsAsText() const override { return m_asText; }
    // Copies through the implicit copy constructor, so a clone keeps both flags, which the base
    // class knows nothing of.
    wxRichTextSpecialObjectTemplate* Clone() const override { return new ShowingTemplate(*this); }

private:
    bool m_visible;
    bool m_asText;
};

// Answers only for fields whose Tag property is "red", so one provider can show both outcomes: a
// field it decides for and a field it leaves alone.
class LabelProvider : public wxRichTextFieldAttributeProvider
{
public:
    bool GetFieldAttributes(wxRichTextAttr& attributes, wxRichTextField*, const wxRichTextProperties& properties,
                            wxRichTextBuffer*) override
    {
        if (properties.GetPropertyString("Tag") == "red")
            attributes.SetTextColour(*wxRED);
        // Returns true for untagged fields as well, although their attributes were not touched.
        return true;
    }
    wxString GetFieldDisplayText(wxRichTextField*, const wxRichTextProperties& properties) override
    {
        // An empty text means no opinion: the field type then builds its own label, as
        // TheProviderDecidesFirst checks with "Name".
        return properties.GetPropertyString("Tag") == "red" ? "provided" : "";
    }
};

// Gives a size that no label or bitmap here would produce and counts its draws, so a test can tell
// that the renderer was used instead of the normal box.
class FixedRenderer : public wxRichTextCustomTagRenderer
{
public:
    bool Draw(wxRichTextField*, wxDC&, wxRichTextDrawingContext&, const wxRichTextRange&,
              const wxRichTextSelection&, const wxRect&, int, int) override
    {
        ++m_draws;
        return true;
    }
    wxSize GetSize(wxRichTextField*, wxDC&, wxRichTextDrawingContext&, int) override
    {
        return wxSize(33, 44);
    }
    int m_draws = 0;
};

// Field types stay in the toolkit's table for the whole process, so every test uses names of its own.
class FieldTypeTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The DC needs a bitmap before it can measure or draw, so this comes before everything
        // else.
        dc.SelectObject(canvas);
        paragraph = new wxRichTextParagraph(&buffer);
        buffer.AppendChild(paragraph);
        // The plain text takes positions 0 to 4, which puts the field that AddObject appends at
        // position 5. Its range is therefore not the start of the buffer, and code that assumes so
        // would show up.
        paragraph->AppendChild(new wxRichTextPlainText("text ", paragraph));
        wxRichTextFieldTypeSpecialObject::SetFieldDisplayMode(
            wxRichTextFieldTypeSpecialObject::DisplayNameAndValue);
    }
    void TearDown() override
    {
        // Releases the bitmap before either object is destroyed. A test that has already done this
        // itself loses nothing by the second call.
        dc.SelectObject(wxNullBitmap);
        // The provider and the display mode are not members of the fixture; left as they are, they
        // would change labels and sizes in the tests that follow.
        SetFieldAttributeProvider(nullptr);
        wxRichTextFieldTypeSpecialObject::SetFieldDisplayMode(wxRichTextFieldTypeSpecialObject::DisplayName);
    }

    // A registered kind and one object of it in the paragraph.
    wxRichTextField* AddObject(TestObjectTemplate* kind, const wxString& label,
                               const wxBitmap& bitmap = wxBitmap())
    {
        registry.Add(kind);
        // The kind's name serves both as the name of the field type and as the type name stored in
        // the field below. The toolkit finds the type for a field by that name, so the two must
        // match.
        fieldType = RegisterSpecialObjectFieldType(kind, kind->GetName(), label, bitmap);
        auto* field = new wxRichTextField(kind->GetName(), paragraph);
        wxRichTextSpecialObject special(kind);
        special.WriteToProperties(field->GetProperties());
        paragraph->AppendChild(field);
        // Gives the new field its real position. Tests pass field->GetRange() to GetRangeSize and
        // Draw, and it would be stale without this.
        buffer.UpdateRanges();
        return field;
    }
    // Measures with the field type of the latest AddObject call and a fresh drawing context, so
    // one measurement cannot influence the next.
    wxSize Size(wxRichTextField* field)
    {
        wxRichTextDrawingContext context(&buffer);
        return fieldType->ComputeSize(field, dc, context, 0);
    }
    wxString Label(wxRichTextField* field)
    {
        wxRichTextDrawingContext context(&buffer);
        return fieldType->GetLabelText(field, context);
    }

    wxRichTextSpecialObjectTemplates registry;
    wxRichTextBuffer buffer;
    wxRichTextParagraph* paragraph = nullptr;
    // Borrowed from the toolkit's table and never deleted here. It is null until AddObject has
    // run.
    wxRichTextFieldTypeSpecialObject* fieldType = nullptr;
    // Declared before the DC, so the DC is destroyed first. The 200 by 60 pixels are also the
    // layout rectangle that the tests pass.
    wxBitmap canvas{200, 60};
    wxMemoryDC dc;
};

TEST_F(FieldTypeTest, RegistrationHandsTheFieldTypeToTheToolkitAndTheTemplate)
{
    auto* kind = new TestObjectTemplate("ft-registration");
    AddObject(kind, "entry");
    EXPECT_EQ(fieldType, wxRichTextBuffer::FindFieldType("ft-registration"));
    EXPECT_EQ(fieldType, kind->GetFieldType());
    // The rectangle is the starting style, which the size tests use as their baseline.
    EXPECT_EQ(wxRichTextFieldTypeStandard::wxRICHTEXT_FIELD_STYLE_RECTANGLE, fieldType->GetDisplayStyle());
    EXPECT_EQ("entry", fieldType->GetLabel());
    EXPECT_TRUE(fieldType->GetOwnAttributes() == kind->GetDefaultAttributes());
    EXPECT_EQ(kind, fieldType->GetTemplate());
}

TEST_F(FieldTypeTest, LabelsByDisplayMode)
{
    wxRichTextField* field = AddObject(new TestObjectTemplate("ft-labels"), "Date");
    struct Case
    {
        int mode;
        const char* value;
        const char* nameOverride;
        const char* expected;
    };
    // A label has a name and a value joined by " | ". A value that is empty or equal to the name
    // adds no second part, so both give plain "Date". Mode 2 shows the name alone, and mode 3 the
    // value alone, falling back to the name when there is none. In the last row the override
    // replaces "Date" as the name.
    const Case cases[] = {
        {1, "1 May", "", "Date | 1 May"}, {1, "Date", "", "Date"},   {1, "", "", "Date"},
        {0, "1 May", "", "Date | 1 May"}, // no icon: as mode 1
        {2, "1 May", "", "Date"},         {3, "1 May", "", "1 May"}, {3, "", "", "Date"},
        {1, "x", "Index", "Index | x"},
    };
    for (const Case& c : cases) {
        wxRichTextFieldTypeSpecialObject::SetFieldDisplayMode(c.mode);
        // The properties stay on the field after the loop. The checks below build on the last row,
        // with the value "x" and the override "Index" still set.
        field->GetProperties().SetProperty("FieldValueLabel", wxString(c.value));
        field->GetProperties().SetProperty("FieldObjectNameOverride", wxString(c.nameOverride));
        EXPECT_EQ(c.expected, Label(field)) << c.mode << " " << c.value;
    }

    // The override on the field type wins over the one in the field's properties: "Shown" appears
    // although "Index" is still there.
    fieldType->SetLabelOverride("Shown");
    wxRichTextFieldTypeSpecialObject::SetFieldDisplayMode(1);
    EXPECT_EQ("Shown | x", Label(field));

    fieldType->SetLabelOverride("");
    fieldType->SetLabel("");
    field->GetProperties().SetProperty("FieldObjectNameOverride", wxString());
    EXPECT_EQ("?? | x", Label(field));
    wxRichTextFieldTypeSpecialObject::SetFieldDisplayMode(2);
    EXPECT_EQ("??", Label(field));
}

TEST_F(FieldTypeTest, TheProviderDecidesFirst)
{
    wxRichTextField* field = AddObject(new TestObjectTemplate("ft-provider"), "Name");
    SetFieldAttributeProvider(new LabelProvider);
    wxRichTextDrawingContext context(&buffer);
    // The field has no Tag yet, so the provider returns an empty text and the type's own label and
    // attributes come through unchanged.
    EXPECT_EQ("Name", Label(field));
    EXPECT_TRUE(fieldType->GetAttributes(field, context) == fieldType->GetOwnAttributes());

    field->GetProperties().SetProperty("Tag", wxString("red"));
    EXPECT_EQ("provided", Label(field));
    EXPECT_EQ(*wxRED, fieldType->GetAttributes(field, context).GetTextColour());
}

TEST_F(FieldTypeTest, SizesOfBoxesAndTags)
{
    wxRichTextField* field = AddObject(new TestObjectTemplate("ft-sizes"), "Label");
    // A known padding, since the tag widths below are worked out from it.
    fieldType->SetHorizontalPadding(3);
    const wxSize box = Size(field);

    field->GetProperties().SetProperty("StartTag", wxString("yes"));
    const wxSize tag = Size(field);
    EXPECT_EQ(box.y, tag.y);
    // A tag swaps the padding on one side for a point half as wide as the box is high. A box of 40
    // by 20 would become 40 + 10 - 3 = 47 wide, with the same height. The halving is integer
    // division, so a height of 21 also adds 10.
    EXPECT_EQ(box.x + box.y / 2 - 3, tag.x);
    // The empty value switches the tag off again; otherwise the sizes below would not compare with
    // the plain box.
    field->GetProperties().SetProperty("StartTag", wxString());

    fieldType->SetDisplayStyle(wxRichTextFieldTypeStandard::wxRICHTEXT_FIELD_STYLE_NO_BORDER);
    const wxSize borderless = Size(field);
    // The border takes one pixel on each side, so leaving it out saves two in both directions.
    EXPECT_EQ(box.x - 2, borderless.x);
    EXPECT_EQ(box.y - 2, borderless.y);

    fieldType->SetDisplayStyle(wxRichTextFieldTypeStandard::wxRICHTEXT_FIELD_STYLE_END_TAG);
    EXPECT_EQ(box.x + box.y / 2 - 3, Size(field).x);

    // A longer label makes a wider box.
    fieldType->SetDisplayStyle(wxRichTextFieldTypeStandard::wxRICHTEXT_FIELD_STYLE_RECTANGLE);
    // The fixture's mode shows name and value, so the label grows from "Label" to "Label | a long
    // value".
    field->GetProperties().SetProperty("FieldValueLabel", wxString("a long value"));
    EXPECT_GT(Size(field).x, box.x);
}

TEST_F(FieldTypeTest, IconsSizeByTheBitmap)
{
    wxRichTextField* field =
        AddObject(new TestObjectTemplate("ft-icons"), "Label", wxBitmap(wxImage(20, 10)));
    wxRichTextFieldTypeSpecialObject::SetFieldDisplayMode(0);
    fieldType->SetHorizontalMargin(2);
    fieldType->SetVerticalMargin(1);
    // The margins count on both sides, 2 * 2 across and 2 * 1 down, and the border adds one pixel
    // per side. The 20 by 10 bitmap thus gives 26 by 14, and the label text adds nothing.
    EXPECT_EQ(wxSize(20 + 4 + 2, 10 + 2 + 2), Size(field));
}

TEST_F(FieldTypeTest, HiddenObjectsTakeNoSpaceAndDrawNothing)
{
    wxRichTextField* field = AddObject(new ShowingTemplate("ft-marker", false, false), "Marker");
    wxRichTextDrawingContext context(&buffer);
    EXPECT_EQ(wxSize(0, 0), Size(field));
    EXPECT_TRUE(fieldType->Layout(field, dc, context, wxRect(0, 0, 200, 60), wxRect(0, 0, 200, 60), 0));
    EXPECT_EQ(wxSize(0, 0), field->GetCachedSize());

    // Starts from a size other than zero, so the check below proves that GetRangeSize wrote the
    // result itself.
    wxSize size(5, 5);
    int descent = 0;
    wxArrayInt extents;
    // Partial extents are running totals. The hidden object has to append an entry for its
    // position, but with no width of its own it repeats the 17 that came before.
    extents.Add(17);
    EXPECT_TRUE(fieldType->GetRangeSize(field, field->GetRange(), size, descent, dc, context, 0,
                                        wxPoint(0, 0), wxDefaultSize, &extents));
    EXPECT_EQ(wxSize(0, 0), size);
    EXPECT_EQ(2u, extents.GetCount());
    EXPECT_EQ(17, extents.Last());

    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    EXPECT_TRUE(fieldType->Draw(field, dc, context, field->GetRange(), wxRichTextSelection(),
                                wxRect(0, 0, 100, 40), 0, 0));
    wxColour pixel;
    // Samples every seventh pixel of row 20, halfway down the rectangle handed to Draw, which is
    // large enough for a box to have shown.
    for (int x = 0; x < 100; x += 7) {
        dc.GetPixel(x, 20, &pixel);
        EXPECT_EQ(*wxWHITE, pixel) << x;
    }
}

TEST_F(FieldTypeTest, DrawingFillsTheBoxWithTheBackground)
{
    wxRichTextField* field = AddObject(new TestObjectTemplate("ft-draw"), "Label");
    wxRichTextAttr look = fieldType->GetOwnAttributes();
    look.SetBackgroundColour(wxColour(0, 128, 0));
    fieldType->SetAttributes(look);
    wxRichTextDrawingContext context(&buffer);
    // Layout has to run before Draw here, because it stores the cached size that the drawing
    // rectangle is made from.
    ASSERT_TRUE(fieldType->Layout(field, dc, context, wxRect(0, 0, 200, 60), wxRect(0, 0, 200, 60), 0));
    const wxSize size = field->GetCachedSize();

    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    EXPECT_TRUE(fieldType->Draw(field, dc, context, field->GetRange(), wxRichTextSelection(),
                                wxRect(0, 0, size.x, size.y), 0, 0));
    // A bitmap should not be read while it is selected into a DC, so it is released before the
    // conversion.
    dc.SelectObject(wxNullBitmap);
    const wxImage image = canvas.ConvertToImage();
    // Inside the left edge, beside the label.
    EXPECT_EQ(0, image.GetRed(fieldType->GetHorizontalMargin() + 2, size.y / 2));
    // Two pixels past the margin lies beyond the one-pixel border but still before the text, so
    // this reads the fill colour.
    EXPECT_EQ(128, image.GetGreen(fieldType->GetHorizontalMargin() + 2, size.y / 2));
    // Five pixels to the right of the box the canvas is still white, so the fill stops at the
    // cached size.
    EXPECT_EQ(255, image.GetRed(size.x + 5, size.y / 2));
}

TEST_F(FieldTypeTest, CustomTagRenderersTakeOver)
{
    wxRichTextField* field = AddObject(new TestObjectTemplate("ft-renderer"), "Label");
    auto* renderer = new FixedRenderer;
    wxRichTextCustomTagRenderers::Register("button", renderer);
    // The field's ActualTag chooses the renderer registered under the same name.
    field->GetProperties().SetProperty("ActualTag", wxString("button"));
    wxRichTextDrawingContext context(&buffer);
    EXPECT_EQ(wxSize(33, 44), Size(field));
    EXPECT_TRUE(fieldType->Draw(field, dc, context, field->GetRange(), wxRichTextSelection(),
                                wxRect(0, 0, 33, 44), 0, 0));
    EXPECT_EQ(1, renderer->m_draws);
    // The table is shared by the whole process and is emptied here, after the draw count has been
    // read.
    wxRichTextCustomTagRenderers::Clear();
    EXPECT_EQ(nullptr, wxRichTextCustomTagRenderers::Find("button"));
}

TEST_F(FieldTypeTest, TextLikeObjectsMeasureTheirLabel)
{
    wxRichTextField* field = AddObject(new ShowingTemplate("ft-text", true, true), "Chapter");
    // The control character in the middle must be measured as a space, which is why the expected
    // width below is that of "Ch 1".
    fieldType->SetLabelOverride(wxString("Ch") + wxChar(0x1D) + "1");
    wxRichTextDrawingContext context(&buffer);
    wxSize size;
    int descent = 0;
    // The field covers a single position, so a range of 0 to 40 reaches outside it and is refused.
    EXPECT_FALSE(fieldType->GetRangeSize(field, wxRichTextRange(0, 40), size, descent, dc, context, 0));
    ASSERT_TRUE(fieldType->GetRangeSize(field, field->GetRange(), size, descent, dc, context, 0));

    // Uses the paragraph's attributes combined with the field's, so that the expected width is
    // measured in the font the text is shown in.
    dc.SetFont(buffer.GetFontTable().FindFont(paragraph->GetCombinedAttributes(field->GetAttributes())));
    wxCoord width = 0;
    wxCoord height = 0;
    dc.GetTextExtent("Ch 1", &width, &height);
    EXPECT_EQ(width, size.x);

    // Small capitals: upper case in a smaller font.
    wxRichTextAttr caps;
    caps.SetTextEffects(wxTEXT_ATTR_EFFECT_SMALL_CAPITALS);
    // The effect bits count only where the flags mark them as specified, so both have to be set.
    caps.SetTextEffectFlags(wxTEXT_ATTR_EFFECT_SMALL_CAPITALS);
    field->SetAttributes(caps);
    wxSize smaller;
    ASSERT_TRUE(fieldType->GetRangeSize(field, field->GetRange(), smaller, descent, dc, context, 0));
    EXPECT_LT(smaller.y, size.y);

    EXPECT_TRUE(fieldType->Layout(field, dc, context, wxRect(0, 0, 200, 60), wxRect(0, 0, 200, 60), 0));
    // Text-like objects are measured by range, and their layout leaves no minimum size behind.
    EXPECT_EQ(wxSize(0, 0), field->GetMinSize());
}

TEST_F(FieldTypeTest, EditingGoesToTheTemplate)
{
    auto* kind = new TestObjectTemplate("ft-edit");
    wxRichTextField* field = AddObject(kind, "Label");
    field->GetProperties().SetProperty("Entry", wxString("dog"));
    // With ShowImage missing from the field, the object handed to the template must still carry a
    // value for it, checked below as "false".
    field->GetProperties().Remove("ShowImage");

    EXPECT_TRUE(fieldType->CanEditProperties(field));
    EXPECT_EQ("&Test", fieldType->GetPropertiesMenuLabel(field));
    EXPECT_TRUE(fieldType->EditProperties(field, nullptr, &buffer));
    EXPECT_EQ(1, kind->m_editCount);
    EXPECT_EQ("dog", kind->m_edited.GetProperty("Entry"));
    EXPECT_EQ("false", kind->m_edited.GetProperty("ShowImage"));
    // The object comes from an existing field, so the template must not take it for one about to
    // be inserted.
    EXPECT_FALSE(kind->m_edited.IsNew());
    EXPECT_EQ(field, kind->m_editedObject);
    EXPECT_EQ(field->GetRange(), kind->m_editedRange);

    // Without a template of its name nothing can be edited.
    wxRichTextFieldTypeSpecialObject orphan("ft-no-template", "x");
    // The orphan is never registered. The field passed in belongs to a kind that does exist, so
    // the refusal follows from the orphan's own name.
    EXPECT_FALSE(orphan.CanEditProperties(field));
    EXPECT_FALSE(orphan.EditProperties(field, nullptr, &buffer));
    EXPECT_EQ("", orphan.GetPropertiesMenuLabel(field));
}

} // namespace
