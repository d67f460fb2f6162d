/*
 * Checks the record that carries a picture's texts, sizes and link between three places: the older
 * special object text, the property list of a picture and its box attributes. The record tests
 * fill it from one of these, write it to another and look at what was replaced, kept or emptied.
 * Sizes and the link end up in the attributes, while the descriptive texts go into the properties.
 * The last test covers the object kind registered for pictures, with its default properties and
 * its answers to the export and editing calls.
 */
#include "richtextutils/templates/wxRichTextImageObjectTemplate.h"
#include "richtextutils/wxRichTextSpecialObject.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"

#include <gtest/gtest.h>
#include <wx/richtext/richtextbuffer.h>

#include <memory>

namespace {

// Metric and inch texts become whole tenths of a millimetre: 2cm is 20 mm and so 200, and 1in is
// 25.4 mm and so 254. A comma serves as decimal point, units may be in capitals, and a bare number
// means pixels. Pixel fractions are cut off, not rounded, so 12.9 gives 12.
TEST(ImageRecord, DimensionTextGivesValueAndUnit)
{
    struct Row
    {
        const char* text;
        int kind;
        int value;
    };
    const Row rows[] = {
        {"2cm", wxRichTextImageInfo::DimensionTenthsMM, 200},
        {"1in", wxRichTextImageInfo::DimensionTenthsMM, 254},
        {"10mm", wxRichTextImageInfo::DimensionTenthsMM, 100},
        {"1,5cm", wxRichTextImageInfo::DimensionTenthsMM, 150},
        {"2.5MM", wxRichTextImageInfo::DimensionTenthsMM, 25},
        {"50%", wxRichTextImageInfo::DimensionPercent, 50},
        {"400px", wxRichTextImageInfo::DimensionPixels, 400},
        {"400", wxRichTextImageInfo::DimensionPixels, 400},
        {"12.9", wxRichTextImageInfo::DimensionPixels, 12},
    };
    for (const Row& row : rows) {
        // A start value that no row expects, so a result that was never written cannot pass by
        // chance.
        int value = -7;
        EXPECT_EQ(row.kind, wxRichTextImageInfo::ParseImageDimension(row.text, value)) << row.text;
        EXPECT_EQ(row.value, value) << row.text;
    }
    // Empty text means "not given": the result says so and the caller's value is left as it was.
    int untouched = -7;
    EXPECT_EQ(wxRichTextImageInfo::DimensionNone, wxRichTextImageInfo::ParseImageDimension("", untouched));
    EXPECT_EQ(-7, untouched);

    // The same rule for a whole dimension: empty text keeps both the number and the unit, here 33
    // points, so callers can parse straight into attributes that already hold something.
    wxTextAttrDimension dimension(33, wxTEXT_ATTR_UNITS_POINTS);
    wxRichTextImageInfo::ParseTextAttrDimension("", dimension);
    EXPECT_EQ(33, dimension.GetValue());
    EXPECT_EQ(wxTEXT_ATTR_UNITS_POINTS, dimension.GetUnits());
    wxRichTextImageInfo::ParseTextAttrDimension("90%", dimension);
    EXPECT_EQ(90, dimension.GetValue());
    EXPECT_EQ(wxTEXT_ATTR_UNITS_PERCENTAGE, dimension.GetUnits());
    EXPECT_TRUE(dimension.IsValid());
}

// Texts that are set overwrite the matching box attribute; empty ones leave it alone, whether it
// held a value or not.
TEST(ImageRecord, LegacySizeFieldsReachTheBoxAttributes)
{
    wxRichTextImageInfo info;
    EXPECT_FALSE(info.HasLegacySizeFields());
    info.m_alignment = "left";
    EXPECT_FALSE(info.HasLegacySizeFields()) << "the alignment alone is no size field";
    info.m_leftPadding = "2mm";
    info.m_topPadding = "3px";
    info.m_width = "50%";
    info.m_maxHeight = "1in";
    EXPECT_TRUE(info.HasLegacySizeFields());

    wxRichTextAttr attributes;
    // The record has no right padding, so this value must come through unchanged.
    attributes.GetTextBoxAttr().GetPadding().GetRight().SetValue(9, wxTEXT_ATTR_UNITS_PIXELS);
    EXPECT_TRUE(info.ApplyLegacySizeFields(attributes));
    const wxTextBoxAttr& box = attributes.GetTextBoxAttr();
    EXPECT_EQ(wxTextAttrDimension(20, wxTEXT_ATTR_UNITS_TENTHS_MM), box.GetPadding().GetLeft());
    EXPECT_EQ(wxTextAttrDimension(3, wxTEXT_ATTR_UNITS_PIXELS), box.GetPadding().GetTop());
    EXPECT_EQ(wxTextAttrDimension(9, wxTEXT_ATTR_UNITS_PIXELS), box.GetPadding().GetRight()) << "empty text";
    // Nothing was given for the bottom padding, and it stays unset instead of becoming a valid
    // zero.
    EXPECT_FALSE(box.GetPadding().GetBottom().IsValid());
    EXPECT_EQ(wxTextAttrDimension(50, wxTEXT_ATTR_UNITS_PERCENTAGE), box.GetWidth());
    EXPECT_FALSE(box.GetHeight().IsValid());
    EXPECT_EQ(wxTextAttrDimension(254, wxTEXT_ATTR_UNITS_TENTHS_MM), box.GetMaxSize().GetHeight());
    // Alignment does not count as a size field, yet it is applied in the same call.
    EXPECT_EQ(wxTEXT_BOX_ATTR_FLOAT_LEFT, box.GetFloatMode());

    // Left and right in any capitals float; anything else leaves the float as it was.
    struct Row
    {
        const char* alignment;
        wxTextBoxAttrFloatStyle before;
        wxTextBoxAttrFloatStyle after;
    };
    // The start value of each row tells a float that was set from one that was kept: "none" after
    // a right float stays right, so the text does not clear an existing float.
    const Row rows[] = {{"RIGHT", wxTEXT_BOX_ATTR_FLOAT_NONE, wxTEXT_BOX_ATTR_FLOAT_RIGHT},
                        {"Left", wxTEXT_BOX_ATTR_FLOAT_RIGHT, wxTEXT_BOX_ATTR_FLOAT_LEFT},
                        {"none", wxTEXT_BOX_ATTR_FLOAT_RIGHT, wxTEXT_BOX_ATTR_FLOAT_RIGHT},
                        {"", wxTEXT_BOX_ATTR_FLOAT_LEFT, wxTEXT_BOX_ATTR_FLOAT_LEFT},
                        {"centre", wxTEXT_BOX_ATTR_FLOAT_NONE, wxTEXT_BOX_ATTR_FLOAT_NONE}};
    for (const Row& row : rows) {
        wxRichTextImageInfo aligned;
        aligned.m_alignment = row.alignment;
        wxRichTextAttr floating;
        // SetFloatMode also marks the mode as present, even for NONE. Skipping it lets the rows
        // without a float check below that applying the record does not raise that mark.
        if (row.before != wxTEXT_BOX_ATTR_FLOAT_NONE)
            floating.GetTextBoxAttr().SetFloatMode(row.before);
        aligned.ApplyLegacySizeFields(floating);
        EXPECT_EQ(row.after, floating.GetTextBoxAttr().GetFloatMode()) << row.alignment;
        EXPECT_EQ(row.after != wxTEXT_BOX_ATTR_FLOAT_NONE, floating.GetTextBoxAttr().HasFloatMode())
            << row.alignment;
    }

    // Clearing empties the alignment too, although HasLegacySizeFields would not have reported it.
    info.ClearLegacySizeFields();
    EXPECT_FALSE(info.HasLegacySizeFields());
    EXPECT_EQ("", info.m_alignment);
}

// Covers the way from the older object text into the record and back, for 16 text keys and the
// format flag.
TEST(ImageRecord, LegacyObjectTextReadsAndWritesEveryKey)
{
    const char* keys[] = {
        "LeftPadding", "RightPadding", "TopPadding", "BottomPadding", "Alt",  "Title", "Alignment", "URL",
        "Width",       "Height",       "MaxWidth",   "MaxHeight",     "Name", "SVG",   "Id",        "Class"};
    wxRichTextSpecialObject special;
    // Each value contains its own key, so two fields swapped in the mapping would be noticed.
    for (const char* key : keys)
        special.SetProperty(key, wxString("v-") + key);
    special.SetProperty("PreserveOriginalFormat", "true");
    const wxRichTextImageInfo info(special);
    EXPECT_EQ("v-LeftPadding", info.m_leftPadding);
    EXPECT_EQ("v-Title", info.m_title);
    EXPECT_EQ("v-Alignment", info.m_alignment);
    EXPECT_EQ("v-MaxHeight", info.m_maxHeight);
    EXPECT_EQ("v-Class", info.m_class);
    EXPECT_TRUE(info.m_preserveOriginalFormat);
    // A record read from an object starts with a size of 0 by 0, unlike a default record, which
    // has -1 by -1.
    EXPECT_EQ(wxSize(0, 0), info.m_imageSize);

    // Only the exact text "true" keeps the format.
    for (const char* text : {"True", "yes", "1", "", "TRUE"}) {
        wxRichTextSpecialObject other;
        other.SetProperty("PreserveOriginalFormat", text);
        EXPECT_FALSE(wxRichTextImageInfo(other).m_preserveOriginalFormat) << text;
    }

    // Written back in the legacy order, the flag as text, missing keys read as empty.
    wxRichTextSpecialObject written;
    info.WriteToObject(written);
    // Names are gathered by position because the order of the written properties is part of the
    // check, not just their presence.
    std::vector<wxString> names;
    for (size_t i = 0; i < written.GetProperties().GetCount(); ++i)
        names.push_back(written.GetProperties().GetNth(static_cast<int>(i))->GetName());
    const std::vector<wxString> order = {"LeftPadding", "RightPadding",
                                         "TopPadding",  "BottomPadding",
                                         "Alt",         "Title",
                                         "Alignment",   "URL",
                                         "Id",          "Width",
                                         "Height",      "MaxWidth",
                                         "MaxHeight",   "PreserveOriginalFormat",
                                         "Name",        "SVG",
                                         "Class"};
    EXPECT_EQ(order, names);
    EXPECT_EQ("true", written.GetProperty("PreserveOriginalFormat"));
    // The round trip has to give an equal record, so no field may be lost or changed on the way.
    EXPECT_TRUE(wxRichTextImageInfo(written).Equals(info));
    // The braces matter: with round brackets the line would declare a function instead of a
    // record.
    const wxRichTextImageInfo empty{wxRichTextSpecialObject()};
    // Reading an object without the key replaces the default alignment "none" with empty text.
    EXPECT_EQ("", empty.m_alignment);
    EXPECT_EQ("", empty.m_alt);
}

// Reading properties into a filled record is not a reset. A missing Id empties the field, but the
// other texts and the flag keep their old values when their key is missing.
TEST(ImageRecord, PictureReadingKeepsWhatThePictureLacks)
{
    wxRichTextImageInfo info;
    EXPECT_EQ("none", info.m_alignment);
    EXPECT_EQ(wxSize(-1, -1), info.m_imageSize);
    info.m_id = "old-id";
    info.m_name = "old-name";
    info.m_class = "old-class";
    info.m_alt = "old-alt";
    info.m_title = "old-title";
    info.m_svg = "old.svg";
    info.m_preserveOriginalFormat = true;

    wxRichTextProperties bare;
    // A key that has no field in the record still has to reach its property list, which is counted
    // below.
    bare.SetProperty("data-x", wxString("1"));
    info.ReadFromProperties(bare);
    EXPECT_EQ("", info.m_id) << "a missing Id empties it";
    EXPECT_EQ("old-name", info.m_name);
    EXPECT_EQ("old-class", info.m_class);
    EXPECT_EQ("old-alt", info.m_alt);
    EXPECT_EQ("old-title", info.m_title);
    EXPECT_EQ("old.svg", info.m_svg);
    EXPECT_TRUE(info.m_preserveOriginalFormat);
    EXPECT_EQ(1u, info.m_properties.GetCount());

    wxRichTextProperties full;
    full.SetProperty("Id", wxString("p1"));
    full.SetProperty("Alt", wxString("A cat"));
    // The key is present with the value false, so it overrides the earlier true; a missing key
    // would not.
    full.SetProperty("PreserveOriginalFormat", false);
    info.ReadFromProperties(full);
    EXPECT_EQ("p1", info.m_id);
    EXPECT_EQ("A cat", info.m_alt);
    EXPECT_FALSE(info.m_preserveOriginalFormat);

    // A picture gives its link and its original size.
    wxRichTextBuffer buffer;
    buffer.AddParagraph("x");
    auto* paragraph = wxDynamicCast(buffer.GetChildren().GetFirst()->GetData(), wxRichTextParagraph);
    auto* image = new wxRichTextImage(paragraph);
    // The paragraph owns the image from here on, and the buffer owns the paragraph, so nothing is
    // deleted by hand.
    paragraph->AppendChild(image);
    image->SetOriginalImageSize(wxSize(12, 7));
    image->GetAttributes().SetURL("http://example.org/cat");
    image->GetProperties().SetProperty("Title", wxString("Cat"));
    // The link comes from the attributes and the size from the image itself; neither is looked up
    // among the properties.
    const wxRichTextImageInfo fromPicture(image);
    EXPECT_EQ("http://example.org/cat", fromPicture.m_url);
    EXPECT_EQ(wxSize(12, 7), fromPicture.m_imageSize);
    EXPECT_EQ("Cat", fromPicture.m_title);
    // The alignment is empty here and not "none" as in a default record, which matters when
    // records from different sources are compared.
    EXPECT_EQ("", fromPicture.m_alignment);
    EXPECT_FALSE(fromPicture.m_preserveOriginalFormat);
}

// Fields of the record are written even when empty, while properties that the record does not know
// are left in place.
TEST(ImageRecord, WritingToAPictureKeepsOtherPropertiesAndEmptyTexts)
{
    wxRichTextImageInfo info;
    info.m_properties.SetProperty("data-role", wxString("figure"));
    // The same key stands in the list and in the field with different texts. The field has to win,
    // so a write that let the list have the last word would bring back the outdated text.
    info.m_properties.SetProperty("Alt", wxString("from the list"));
    info.m_alt = "A cat";
    info.m_width = "50%";
    info.m_url = "http://example.org";

    wxRichTextProperties properties;
    properties.SetProperty("Notes", wxString("keep me"));
    // The record's own title is empty, so this old one must be overwritten with empty text and not
    // survive.
    properties.SetProperty("Title", wxString("old title"));
    EXPECT_TRUE(info.WriteToProperties(properties));
    EXPECT_EQ("keep me", properties.GetPropertyString("Notes"));
    EXPECT_EQ("figure", properties.GetPropertyString("data-role"));
    EXPECT_EQ("A cat", properties.GetPropertyString("Alt")) << "the record's field wins over its list";
    for (const char* key : {"Id", "Name", "Title", "SVG", "Class"}) {
        EXPECT_TRUE(properties.HasProperty(key)) << key;
        EXPECT_EQ("", properties.GetPropertyString(key)) << key;
    }
    ASSERT_TRUE(properties.HasProperty("PreserveOriginalFormat"));
    EXPECT_FALSE(properties.GetPropertyBool("PreserveOriginalFormat"));
    EXPECT_FALSE(properties.HasProperty("Width")) << "sizes stay with the attributes";
    EXPECT_FALSE(properties.HasProperty("URL")) << "the link stays with the attributes";

    // Records differing in their lists only are not equal; a copy is.
    wxRichTextImageInfo other(info);
    EXPECT_TRUE(other.Equals(info));
    // Changes a value under an existing key; the next case adds a key instead, so a comparison of
    // counts alone or of shared keys alone would miss one of the two.
    other.m_properties.SetProperty("data-role", wxString("aside"));
    EXPECT_FALSE(other.Equals(info));
    other = info;
    other.m_properties.SetProperty("data-extra", wxString("1"));
    EXPECT_FALSE(other.Equals(info));
    // Starting again from an equal copy leaves the size as the sole difference.
    other = info;
    other.m_imageSize = wxSize(3, 3);
    EXPECT_FALSE(other.Equals(info));
}

// Applying a record to a picture brings everything together: texts go to the properties, sizes and
// float to the box attributes, and a link of the older form is reduced to its target.
TEST(ImageRecord, ANewPictureTakesTheRecordInTheCurrentForm)
{
    wxRichTextBuffer buffer;
    buffer.AddParagraph("x");
    auto* paragraph = wxDynamicCast(buffer.GetChildren().GetFirst()->GetData(), wxRichTextParagraph);
    auto* image = new wxRichTextImage(paragraph);
    paragraph->AppendChild(image);
    // The record below has no URL of its own, so the target can only come from this specification.
    image->GetAttributes().SetURL("object:type='image-properties' URL='http://example.org/p'");

    wxRichTextImageInfo info;
    info.m_svg = "media/drawing.svg";
    info.m_alt = "Drawing";
    info.m_alignment = "right";
    // Given as text in the older manner; 3cm arrives in the box height as 300 tenths of a
    // millimetre.
    info.m_height = "3cm";
    EXPECT_TRUE(info.ApplyToObject(image));
    const wxRichTextProperties& properties = image->GetProperties();
    EXPECT_EQ("media/drawing.svg", properties.GetPropertyString("SVG"));
    EXPECT_EQ("Drawing", properties.GetPropertyString("Alt"));
    // The name marks the picture as carrying its data in the current form, and it matches the name
    // of the registered kind.
    EXPECT_EQ("image-properties", properties.GetPropertyString("object-name"));
    const wxTextBoxAttr& box = image->GetAttributes().GetTextBoxAttr();
    EXPECT_EQ(wxTEXT_BOX_ATTR_FLOAT_RIGHT, box.GetFloatMode());
    EXPECT_EQ(wxTextAttrDimension(300, wxTEXT_ATTR_UNITS_TENTHS_MM), box.GetHeight());
    EXPECT_EQ("http://example.org/p", image->GetAttributes().GetURL()) << "the link target stays";
}

// A picture prepared again (a script setting one property after another, an editor applying its
// page twice) keeps what was set last, and whatever else it carries.
TEST(ImageRecord, APictureAppliedAgainKeepsTheLatestValues)
{
    wxRichTextBuffer buffer;
    buffer.AddParagraph("x");
    auto* paragraph = wxDynamicCast(buffer.GetChildren().GetFirst()->GetData(), wxRichTextParagraph);
    auto* image = new wxRichTextImage(paragraph);
    paragraph->AppendChild(image);

    wxRichTextImageInfo first;
    first.m_alt = "Old text";
    first.m_title = "Old title";
    first.m_name = "Figure 1";
    ASSERT_TRUE(first.ApplyToObject(image));
    // Added past the record, as other code might do, to see that later rounds do not drop it.
    image->GetProperties().SetProperty("Notes", wxString("kept"));

    const struct
    {
        const char* field;
        // A pointer to member lets a single loop set a different field in each round.
        wxString wxRichTextImageInfo::*member;
        const char* value;
    } changes[] = {
        {"Alt", &wxRichTextImageInfo::m_alt, "A heron at dawn"},
        {"Title", &wxRichTextImageInfo::m_title, "Heron"},
        {"Name", &wxRichTextImageInfo::m_name, "Figure 2"},
        {"Class", &wxRichTextImageInfo::m_class, "wide"},
        {"Alt", &wxRichTextImageInfo::m_alt, ""},
    };
    // Rounds build on each other, so their order matters: the title is "Old title" in the first
    // round and "Heron" from the second on. The last row empties Alt again, which must replace the
    // earlier text and not be taken for "no change".
    for (const auto& change : changes) {
        // The record is read afresh from the picture each time, so whatever reading or applying
        // loses would be missing in the following round.
        wxRichTextImageInfo info(image);
        info.*change.member = change.value;
        ASSERT_TRUE(info.ApplyToObject(image));
        EXPECT_EQ(change.value, image->GetProperties().GetPropertyString(change.field)) << change.field;
        EXPECT_EQ("kept", image->GetProperties().GetPropertyString("Notes")) << change.field;
        EXPECT_EQ("image-properties", image->GetProperties().GetPropertyString("object-name"));
        EXPECT_EQ(info.m_title, image->GetProperties().GetPropertyString("Title")) << change.field;
    }
}

// The picture kind: found by its name, declares the enhanced properties, writes no text of its own.
TEST(ImageObjectTemplate, IdentityAndWhatEachWriterGets)
{
    wxRichTextSpecialObjectTemplates registry;
    auto* pictures = new wxRichTextImageObjectTemplate;
    registry.Add(pictures);
    // The index is built after the kind is added, since the lookup by name follows.
    registry.BuildIndex();
    EXPECT_EQ(pictures, registry.FindTemplate("image-properties"));
    EXPECT_EQ("Image properties", pictures->GetDisplayName());
    EXPECT_EQ("Enhanced properties for an image object.", pictures->GetDescription());
    EXPECT_EQ("Picture", pictures->GetMenuLabel());
    EXPECT_EQ(nullptr, wxRichTextBuffer::FindFieldType("image-properties")) << "no field type of its own";

    // The order of the defaults is checked along with the names. It differs from the order in
    // which a record writes its keys, and Title is not among these 16.
    const tlProperties& defaults = pictures->GetDefaultProperties();
    const std::vector<wxString> order = {
        "LeftPadding", "RightPadding", "TopPadding", "BottomPadding", "Alt",
        "Width",       "Height",       "MaxWidth",   "MaxHeight",     "PreserveOriginalFormat",
        "SVG",         "Id",           "Class",      "Alignment",     "URL",
        "Name"};
    std::vector<wxString> names;
    for (size_t i = 0; i < defaults.GetCount(); ++i)
        names.push_back(defaults.GetNth(static_cast<int>(i))->GetName());
    EXPECT_EQ(order, names);
    EXPECT_EQ("false", defaults.GetString("PreserveOriginalFormat"));
    EXPECT_EQ("none", defaults.GetString("Alignment"));
    ASSERT_NE(nullptr, defaults.FindProperty("Alignment"));
    EXPECT_EQ(3u, defaults.FindProperty("Alignment")->GetChoices().GetCount());
    EXPECT_EQ("Optional width for this image, for example 90% or 400px.",
              defaults.FindProperty("Width")->GetHelp());

    wxRichTextSpecialObject special(pictures);
    // Stays null on purpose: the export questions have to be answered without an object to look
    // at.
    wxRichTextObject* object = nullptr;
    EXPECT_TRUE(pictures->CanExportHTML(special, object));
    EXPECT_TRUE(pictures->CanExportODT(special, object));
    EXPECT_FALSE(pictures->CanExportText(special, object));
    EXPECT_FALSE(pictures->CanExportSSML(special, object));
    // The flags are the same for no formats, for single ones and for a combination such as 17.
    for (int formats : {0, 1, 2, 4, 17})
        EXPECT_EQ(1, pictures->GetExportFlags(special, object, formats));
    EXPECT_EQ("", pictures->GetHTMLStart(special, object, 0, nullptr, nullptr));
    EXPECT_EQ("", pictures->GetHTMLEnd(special, object, 0));
    EXPECT_EQ("", pictures->GetODTStart(special, object, 0, nullptr, nullptr));
    EXPECT_EQ("", pictures->GetODTEnd(special, object, 0));
    EXPECT_FALSE(pictures->UsesLinkCursor(object));

    // Nothing is inserted through the kind, and only pictures are edited.
    wxRichTextBuffer buffer;
    buffer.AddParagraph("x");
    auto* paragraph = wxDynamicCast(buffer.GetChildren().GetFirst()->GetData(), wxRichTextParagraph);
    // Control and parent are null in these calls, so each of them has to return false before it
    // needs either. The paragraph stands for an object that is not a picture, and the last call
    // gives no object at all.
    EXPECT_FALSE(pictures->InsertIntoControl(nullptr, wxRichTextRange(0, 0), special));
    EXPECT_FALSE(pictures->EditProperties(nullptr, special, wxRichTextRange(0, 0), paragraph));
    EXPECT_FALSE(pictures->EditProperties(nullptr, special, wxRichTextRange(0, 0), nullptr));

    // Clone returns a new object that the caller must delete, hence the unique_ptr. The copy keeps
    // its class, its name and its full set of default properties.
    std::unique_ptr<wxRichTextSpecialObjectTemplate> copy(pictures->Clone());
    EXPECT_TRUE(wxDynamicCast(copy.get(), wxRichTextImageObjectTemplate));
    EXPECT_EQ("image-properties", copy->GetName());
    EXPECT_EQ(16u, copy->GetDefaultProperties().GetCount());
}

} // namespace
