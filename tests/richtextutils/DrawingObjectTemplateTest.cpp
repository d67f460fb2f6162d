/*
 * Drives the drawing template from its settings to the HTML it writes, and checks the record, the
 * field and the stored forms that lie between. The fixture registers one template, hands the
 * registry to an HTML writer and makes fields through the template; a wxRichTextDrawingInfo
 * carries MathML, SVG, bitmap and properties into a field and out again. The storage tests put
 * such a field in a buffer and compare the records before and after a round trip. The output tests
 * set the template's options first and then write, because formats and SVG method are read from
 * those options.
 */
#include "richtextutils/templates/wxRichTextDrawingObjectTemplate.h"

#include "richtextutils/templates/TemplateHelpers.h"
#include "richtextutils/templates/wxRichTextDrawingInfo.h"
#include "richtextutils/templates/wxRichTextImageField.h"
#include "richtextutils/tlProperties.h"
#include "richtextutils/wxRichTextBinaryStorage.h"
#include "formats/wxRichTextHTMLAdvHandler.h"
#include "richtextutils/wxRichTextSpecialObject.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"

#include <gtest/gtest.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/richtext/richtextxml.h>
#include <wx/sstream.h>

#include <memory>
#include <vector>

namespace {

// Turns the array into a vector so that gtest can compare it with an expected list, order
// included, and print both on failure.
std::vector<wxString> Items(const wxArrayString& items)
{
    return std::vector<wxString>(items.begin(), items.end());
}

// Makes a block of real PNG bytes from a one-colour picture, so that the code under test has
// something it can decode. The PNG image handler must be registered for this to work.
wxRichTextImageBlock PictureBlock(int width, int height)
{
    wxImage picture(width, height);
    picture.SetRGB(wxRect(0, 0, width, height), 200, 20, 20);
    wxRichTextImageBlock block;
    block.MakeImageBlock(picture, wxBITMAP_TYPE_PNG, 80);
    return block;
}

// The XML declaration on a line of its own and the m: prefix are there on purpose: the tests check
// that the first is dropped and the second is removed only on request.
const char* const kMathML = "<?xml version=\"1.0\"?>\n<m:math xmlns:m=\"http://www.w3.org/1998/Math/MathML\">"
                            "<m:mi>x</m:mi></m:math>";
const char* const kSVG = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\"/>";

// Shares one registry, one template and one writer among the helpers. Options set on the template
// stay in force until they are set again, also between two writes in one test.
class DrawingTemplate : public testing::Test
{
protected:
    void SetUp() override
    {
        registry.Add(drawing = new wxRichTextDrawingObjectTemplate);
        // The index is built after Add so that the new template is included in it.
        registry.BuildIndex();
        writer.SetSpecialObjectTemplates(&registry);
    }

    // A drawing field holding the forms asked for.
    wxRichTextImageField* NewDrawing(const wxString& mathML, const wxString& svg, bool bitmap,
                                     const wxString& tag = wxString(), int svgMode = 0)
    {
        wxRichTextSpecialObject special(drawing);
        auto* field = wxDynamicCast(drawing->CreateObject(special, wxRichTextAttr()), wxRichTextImageField);
        // The helper returns a value, so it cannot use ASSERT_NE; it records the failure and
        // returns null instead.
        EXPECT_NE(nullptr, field);
        if (!field)
            return nullptr;
        // The fixture keeps the field until the end of the test. A test that passes it on to
        // another owner must release it here first.
        owned.emplace_back(field);
        wxRichTextDrawingInfo info;
        // The record is filled from the new field before it is changed, so what is not set below
        // goes back as the template created it.
        info.ReadFromField(field);
        info.m_mathML = mathML;
        info.m_svg = svg;
        info.m_tag = tag;
        info.m_svgMode = svgMode;
        info.m_alt = "A figure";
        if (bitmap)
            info.m_imageBlock = PictureBlock(8, 6);
        info.StoreInField(field);
        return field;
    }

    // Returns the start and end markup joined, so a test sees closing tags as well. Version and
    // flags are set on every call, and the state is cleared so that a result does not mix with
    // that of an earlier write.
    wxString Write(wxRichTextImageField* field, int epubVersion, int flags = 0)
    {
        writer.m_epubVersion = epubVersion;
        writer.SetFlags(flags);
        writer.ClearState();
        const wxRichTextSpecialObject special(&registry, field);
        return drawing->GetHTMLStart(special, field, 1, nullptr, &writer) + drawing->GetHTMLEnd(special, field, 1);
    }

    // Sets both options every time: leaving out the method resets it to empty, which tests rely on
    // to get rid of a method chosen earlier.
    void SetFormats(const wxString& formats, const wxString& method = wxString())
    {
        drawing->GetOptions().SetString("Formats", formats);
        drawing->GetOptions().SetString("SVGMethod", method);
    }

    wxRichTextSpecialObjectTemplates registry;
    wxRichTextDrawingObjectTemplate* drawing = nullptr;
    wxRichTextHTMLAdvHandler writer;
    // Declared last and so destroyed first: the fields go while the writer, the registry and the
    // template still exist.
    std::vector<std::unique_ptr<wxRichTextObject>> owned;
};

TEST_F(DrawingTemplate, IdentityPropertiesAndAnswers)
{
    EXPECT_EQ(drawing, registry.FindTemplate("drawing-object"));
    EXPECT_EQ("Drawing object", drawing->GetDisplayName());
    EXPECT_EQ("Drawing", drawing->GetMenuLabel());
    EXPECT_FALSE(drawing->UsesSymbolHighlighting());
    const tlProperties& defaults = drawing->GetDefaultProperties();
    ASSERT_EQ(10u, defaults.GetCount());
    // The order matters, as the loop compares by position.
    const char* const expected[] = {"Alt", "Tag", "PreserveOriginalFormat", "ShowImage", "SVGMode",
                                    "SVGResource", "Id", "Class", "URL", "Name"};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(expected[i], defaults.GetNth(i)->GetName()) << i;
    // The defaults are kept as text, also those that stand for a flag or a number.
    EXPECT_EQ("false", defaults.GetString("ShowImage"));
    EXPECT_EQ("0", defaults.GetString("SVGMode"));

    // The field type is looked up in the static list of wxRichTextBuffer, which shows that it is
    // registered there and that the template uses that same object.
    auto* fieldType = wxDynamicCast(wxRichTextBuffer::FindFieldType("drawing-object"),
                                    wxRichTextFieldTypeOptionalImage);
    ASSERT_NE(nullptr, fieldType);
    EXPECT_EQ(fieldType, drawing->GetFieldType());

    wxRichTextImageField* field = NewDrawing("", "", true);
    EXPECT_EQ("drawing-object", field->GetFieldType());
    const wxRichTextSpecialObject special(&registry, field);
    EXPECT_EQ(1, drawing->GetExportFlags(special, field, 1));
    EXPECT_TRUE(drawing->CanExportHTML(special, field));
    EXPECT_TRUE(drawing->CanExportODT(special, field));
    EXPECT_FALSE(drawing->CanExportText(special, field));
    EXPECT_TRUE(drawing->GetResourceNames().IsEmpty());

    // A clone is a drawing template of its own with the same settings.
    drawing->GetOptions().SetString("Formats", "svg");
    // The clone is not added to the registry, so the test owns it. The option is set before
    // cloning to show that changed settings are carried over, not just the defaults.
    std::unique_ptr<wxRichTextSpecialObjectTemplate> clone(drawing->Clone());
    ASSERT_TRUE(wxDynamicCast(clone.get(), wxRichTextDrawingObjectTemplate));
    EXPECT_EQ("svg", clone->GetOptions().GetString("Formats"));
    EXPECT_EQ("drawing-object", clone->GetName());
}

TEST_F(DrawingTemplate, FormatsFollowTheSettingAndTheTags)
{
    // Semicolons separate the groups, and a group is a tag, a colon and a comma-separated list of
    // formats.
    struct Case
    {
        const char* formats;
        const char* tags;
        std::vector<wxString> expected;
    };
    // For "math, drawing" the two groups are joined to bitmap, mathml, svg, and a format found in
    // both groups is listed once. Tags match in any letter case, and default serves when no tag
    // applies. A group saying none adds nothing, so "math:none;default:svg" falls through to svg.
    // A list without a tag holds for every drawing.
    const Case cases[] = {
        {"math:bitmap,mathml;drawing:svg;default:bitmap", "drawing", {"svg"}},
        {"math:bitmap,mathml;drawing:svg;default:bitmap", "math, drawing", {"bitmap", "mathml", "svg"}},
        {"math:bitmap,mathml;drawing:svg;default:bitmap", "", {"bitmap"}},
        {"math:bitmap,mathml;drawing:svg;default:bitmap", "DRAWING", {"svg"}},
        {"svg,bitmap", "anything", {"svg", "bitmap"}},
        {"svg,bitmap", "", {"svg", "bitmap"}},
        {"math:none;default:svg", "math", {"svg"}},
        {"math:all", "math", {"svg", "mathml", "bitmap"}},
        {"math:svg;drawing:svg,bitmap", "math,drawing", {"svg", "bitmap"}},
        {"", "math", {}},
    };
    for (const Case& c : cases) {
        drawing->GetOptions().SetString("Formats", c.formats);
        EXPECT_EQ(c.expected, Items(drawing->GetFormatsForTags(c.tags))) << c.formats << " / " << c.tags;
    }
}

TEST(DrawingText, DeclarationLinesAreDropped)
{
    // Declaration and DOCTYPE lines go together with their line ends, whether LF or CRLF, and the
    // rest keeps its line ends. A declaration without a line end leaves an empty text.
    const struct
    {
        wxString in;
        wxString out;
    } cases[] = {
        {"<svg/>\r\n<g/>", "<svg/>\r\n<g/>"},
        {"<?xml version=\"1.0\"?>\n<!DOCTYPE svg PUBLIC \"x\">\n<svg/>", "<svg/>\n"},
        {"<?xml version=\"1.0\"?>\r\n<math/>\r\n", "<math/>\r\n"},
        {"<?xml version=\"1.0\"?>", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.out, wxRichTextDrawingObjectTemplate::StripXMLDeclarationLines(c.in)) << c.in;
}

TEST(DrawingText, PropertyListsAndNamespacePrefixes)
{
    tlProperties parsed;
    // A semicolon inside quotes does not end the value, an escaped quote loses its backslash, and
    // a name with nothing after the colon gets an empty value.
    EXPECT_TRUE(ParsePropertyList("a: 1; b: \"x; \\\"y\\\"\" ;c:", parsed));
    EXPECT_EQ("1", parsed.GetString("a"));
    EXPECT_EQ("x; \"y\"", parsed.GetString("b"));
    EXPECT_EQ("", parsed.GetString("c"));
    tlProperties plain;
    EXPECT_TRUE(ParsePropertyList("\"svg,bitmap\"", plain));
    ASSERT_EQ(1u, plain.GetCount());
    // A text that is just one quoted string has no name of its own and is stored under "value".
    EXPECT_EQ("svg,bitmap", plain.GetString("value"));
    tlProperties broken;
    // A quote that is never closed makes the parse fail.
    EXPECT_FALSE(ParsePropertyList("a: \"open", broken));

    wxString math = kMathML;
    EXPECT_TRUE(StripXMLNamespacePrefixes(math));
    EXPECT_FALSE(math.Contains("m:"));
    // The root is expected without attributes, so the xmlns:m declaration must go along with the
    // prefixes.
    EXPECT_TRUE(math.Contains("<math><mi>x</mi></math>")) << math;
    wxString notXML = "<a><b></a>";
    EXPECT_FALSE(StripXMLNamespacePrefixes(notXML));
    // Markup that is not well formed is refused and the caller's text is left untouched.
    EXPECT_EQ("<a><b></a>", notXML);
}

TEST(DrawingRecord, ReadsDefaultsAndFlagsAsStored)
{
    const wxRichTextDrawingInfo fresh;
    EXPECT_FALSE(fresh.m_showImage);
    EXPECT_FALSE(fresh.m_preserveOriginalFormat);
    EXPECT_EQ(0, fresh.m_svgMode);
    EXPECT_FALSE(fresh.m_imageBlock.IsOk());

    const struct
    {
        const char* showImage;
        const char* svgMode;
        bool shows;
        // ShowImage is true only for the exact text "true". SVGMode must be a number to its end:
        // "2x" gives 0, not 2, while " -3" may have its leading space.
        int mode;
    } cases[] = {
        {"true", "2", true, 2}, {"True", "2x", false, 2}, {"", "", false, 0}, {"TRUE", " -3", false, -3},
    };
    for (const auto& c : cases) {
        wxRichTextSpecialObject special;
        special.SetTemplateName("drawing-object");
        special.SetProperty("ShowImage", c.showImage);
        special.SetProperty("SVGMode", c.svgMode);
        wxRichTextDrawingInfo info;
        info.m_svg = "kept";
        // With a null field only the object's properties can be read.
        info.ReadFromObject(special, nullptr);
        EXPECT_EQ(c.shows, info.m_showImage) << c.showImage;
        EXPECT_EQ(c.mode, info.m_svgMode) << c.svgMode;
        EXPECT_FALSE(info.m_preserveOriginalFormat);
        // Without a field the texts and the picture stay as they were.
        EXPECT_EQ("kept", info.m_svg);
    }
}

// Gives the members values that differ from the defaults, so that one lost on the way through the
// field shows up.
TEST_F(DrawingTemplate, RecordsSurviveTheFieldAndCompareByEveryValue)
{
    wxRichTextImageField* field = NewDrawing(kMathML, kSVG, true, "math");
    wxRichTextDrawingInfo info;
    info.ReadFromField(field);
    info.m_title = "Title";
    info.m_url = "https://example.com/";
    info.m_name = "figure";
    info.m_svgResource = "drawing.svg";
    info.m_mathMLResource = "formula.mml";
    info.m_bitmapTime = "1";
    info.m_svgTime = "2";
    info.m_mathMLTime = "3";
    info.m_svgMode = 3;
    info.m_preserveOriginalFormat = true;
    info.m_showImage = true;
    info.m_attributes.GetTextBoxAttr().GetWidth().SetValue(50, wxTEXT_ATTR_UNITS_PIXELS);
    info.StoreInField(field);
    // The two sources are kept as typed data of the field, not among its properties.
    EXPECT_EQ(kSVG, field->GetData("svg"));
    EXPECT_EQ(kMathML, field->GetData("mathml"));
    // Both conditions hold here: the flag was stored and the field has a picture.
    EXPECT_TRUE(field->ShowsImage());

    wxRichTextDrawingInfo read;
    read.ReadFromField(field);
    EXPECT_EQ("Title", read.m_title);
    EXPECT_EQ("https://example.com/", read.m_url);
    EXPECT_EQ("drawing.svg", read.m_svgResource);
    EXPECT_EQ("formula.mml", read.m_mathMLResource);
    EXPECT_EQ("3", read.m_mathMLTime);
    EXPECT_EQ(3, read.m_svgMode);
    EXPECT_TRUE(read.m_preserveOriginalFormat);
    EXPECT_TRUE(read.m_attributes == info.m_attributes);
    EXPECT_TRUE(read.m_imageBlock.GetDataSize() == info.m_imageBlock.GetDataSize());

    // Stored into another field and read again, the record is the same.
    wxRichTextImageField* other = NewDrawing("", "", false);
    read.StoreInField(other);
    wxRichTextDrawingInfo again;
    again.ReadFromField(other);
    EXPECT_TRUE(again == read);
    // The times count in the comparison too: a record that differs in nothing but m_bitmapTime is
    // a different record.
    again.m_bitmapTime = "other";
    EXPECT_FALSE(again == read);

    // A plain field takes the properties but no picture or data.
    wxRichTextField plain("drawing-object");
    info.StoreInField(&plain);
    EXPECT_EQ("figure", plain.GetProperties().GetPropertyString("Name"));
    EXPECT_EQ("drawing-object", plain.GetProperties().GetPropertyString("object-name"));
    wxRichTextDrawingInfo fromPlain;
    // A plain wxRichTextField has no place for sources or a picture, so reading it back gives the
    // properties and leaves the rest empty.
    fromPlain.ReadFromField(&plain);
    EXPECT_EQ("", fromPlain.m_svg);
    EXPECT_FALSE(fromPlain.m_imageBlock.IsOk());
}

TEST_F(DrawingTemplate, ImageFieldDataPictureAndCopies)
{
    wxRichTextImageField field;
    EXPECT_EQ("", field.GetData("svg"));
    // The value comes first and the type second. Setting a type again replaces its value in place,
    // so svg stays the first of two entries.
    field.SetData("one", "svg");
    field.SetData("m", "mathml");
    field.SetData("two", "svg");
    ASSERT_EQ(2u, field.GetDataEntries().size());
    EXPECT_EQ("two", field.GetData("svg"));
    EXPECT_EQ("svg", field.GetDataEntries()[0].first);

    // "ShowImage" must be exactly "true", and there must be a picture.
    field.GetProperties().SetProperty("ShowImage", wxString("true"));
    // The property is right but there is no picture yet, so nothing is shown.
    EXPECT_FALSE(field.ShowsImage());
    field.GetImageBlock() = PictureBlock(300, 200);
    EXPECT_TRUE(field.ShowsImage());
    field.GetProperties().SetProperty("ShowImage", wxString("TRUE"));
    EXPECT_FALSE(field.ShowsImage());

    bool changed = false;
    // The first call scales the 300 by 200 picture to 150 by 100 and reports a change; the same
    // size again is served from the cache and reports none. The original size is remembered apart
    // from the cached one.
    ASSERT_TRUE(field.CacheBitmap(wxImage(), wxSize(150, 100), false, changed));
    EXPECT_TRUE(changed);
    EXPECT_EQ(wxSize(150, 100), field.GetImageCache().GetSize());
    EXPECT_EQ(wxSize(300, 200), field.GetOriginalSize());
    ASSERT_TRUE(field.CacheBitmap(wxImage(), wxSize(150, 100), false, changed));
    EXPECT_FALSE(changed);

    std::unique_ptr<wxRichTextImageField> copy(static_cast<wxRichTextImageField*>(field.Clone()));
    // IsSameAs tests for shared bitmap data, so the clone takes over the cache without drawing it
    // again. Caching the clone at 30 by 20 must then leave the original's bitmap at 150 by 100.
    EXPECT_TRUE(copy->GetImageCache().IsSameAs(field.GetImageCache()));
    EXPECT_EQ("two", copy->GetData("svg"));
    ASSERT_TRUE(copy->CacheBitmap(wxImage(), wxSize(30, 20), false, changed));
    EXPECT_EQ(wxSize(150, 100), field.GetImageCache().GetSize());

    // A picture that cannot be decoded shows the placeholder and reports it.
    wxRichTextImageField damaged;
    // Allocated with new[] and not deleted here, because the image block takes over the buffer in
    // SetData and frees it itself.
    unsigned char* junk = new unsigned char[16];
    std::fill(junk, junk + 16, 0x5A);
    damaged.GetImageBlock().SetData(junk);
    damaged.GetImageBlock().SetDataSize(16);
    damaged.GetImageBlock().SetImageType(wxBITMAP_TYPE_PNG);
    {
        // Keeps the expected decoding errors out of the log for this block only.
        wxLogNull quiet;
        EXPECT_FALSE(damaged.CacheBitmap(wxImage(), wxSize(10, 10), false, changed));
    }
    EXPECT_EQ(wxRichTextImageField::CacheBad, damaged.GetCacheState());
    // The placeholder has a size of its own, 24 by 24, and ignores the 10 by 10 asked for.
    EXPECT_EQ(wxSize(24, 24), damaged.GetImageCache().GetSize());

    // Without a picture the box settings go.
    wxRichTextImageField empty;
    wxRichTextAttr box;
    box.GetTextBoxAttr().GetWidth().SetValue(40, wxTEXT_ATTR_UNITS_PIXELS);
    box.SetTextColour(*wxRED);
    wxRichTextImageField::StoreAttributes(&empty, box);
    // The width belongs to the picture's box and is dropped when the field has no picture; the
    // text colour stored with it stays.
    empty.UpdateAttributes();
    EXPECT_FALSE(empty.GetAttributes().GetTextBoxAttr().GetWidth().IsValid());
    EXPECT_EQ(*wxRED, empty.GetAttributes().GetTextColour());
}

// The drawing in a buffer: its field, picture and sources come back from the rich-text XML and from the
// program's binary form.
class DrawingStorage : public DrawingTemplate
{
protected:
    wxRichTextImageField* AddDrawing(wxRichTextBuffer& buffer)
    {
        buffer.AddParagraph("Before the drawing");
        auto* paragraph = wxDynamicCast(buffer.GetChild(0), wxRichTextParagraph);
        wxRichTextImageField* made = NewDrawing(kMathML, kSVG, true, "math");
        // The paragraph becomes the owner in AppendChild. NewDrawing has just put the field at the
        // back of owned, and without the release it would be deleted twice.
        owned.back().release();
        paragraph->AppendChild(made);
        // Appending a child does not compute its position, so the ranges are updated before the
        // buffer is saved.
        buffer.UpdateRanges();
        return made;
    }

    // Searches only the direct children of the first paragraph, where AddDrawing puts the field,
    // and returns null if there is none.
    static wxRichTextImageField* FindDrawing(wxRichTextBuffer& buffer)
    {
        auto* paragraph = wxDynamicCast(buffer.GetChild(0), wxRichTextParagraph);
        if (!paragraph)
            return nullptr;
        for (wxRichTextObjectList::compatibility_iterator node = paragraph->GetChildren().GetFirst(); node;
             node = node->GetNext())
            if (auto* field = wxDynamicCast(node->GetData(), wxRichTextImageField))
                return field;
        return nullptr;
    }
};

TEST_F(DrawingStorage, TheXMLFormKeepsEverything)
{
    wxRichTextBuffer buffer;
    wxRichTextImageField* original = AddDrawing(buffer);
    wxRichTextXMLHandler handler;
    wxStringOutputStream out;
    ASSERT_TRUE(handler.SaveFile(&buffer, out));
    const wxString xml = out.GetString();
    // The type is written as wxWidgets' number for a bitmap type, which is 15 for PNG.
    EXPECT_TRUE(xml.Contains("<image-field imagetype=\"15\"")) << xml;
    // Each character of the source is written as four hexadecimal digits, so the opening "<svg" of
    // kSVG becomes 003C 0073 0076 0067.
    EXPECT_TRUE(xml.Contains("<xml-data type=\"svg\">003C007300760067")) << xml;

    wxRichTextBuffer loaded;
    wxStringInputStream in(xml);
    ASSERT_TRUE(handler.LoadFile(&loaded, in));
    wxRichTextImageField* read = FindDrawing(loaded);
    ASSERT_NE(nullptr, read);
    wxRichTextDrawingInfo before, after;
    before.ReadFromField(original);
    after.ReadFromField(read);
    EXPECT_TRUE(before == after);

    // A type out of range is reported and read as PNG.
    wxString badType = xml;
    // Only the type is altered. The picture's bytes are still a whole PNG, so they must survive
    // the load.
    badType.Replace("imagetype=\"15\"", "imagetype=\"0\"");
    wxRichTextBuffer retyped;
    wxStringInputStream badIn(badType);
    {
        wxLogNull quiet;
        ASSERT_TRUE(handler.LoadFile(&retyped, badIn));
    }
    ASSERT_NE(nullptr, FindDrawing(retyped));
    EXPECT_EQ(wxBITMAP_TYPE_PNG, FindDrawing(retyped)->GetImageBlock().GetImageType());
    EXPECT_TRUE(FindDrawing(retyped)->HasImageData());
}

TEST_F(DrawingStorage, TheBinaryFormKeepsEverythingAndRefusesADamagedPicture)
{
    wxRichTextBuffer buffer;
    wxRichTextImageField* original = AddDrawing(buffer);
    wxRichTextBinaryStorage storage;
    ASSERT_TRUE(storage.Store(&buffer, false));
    wxRichTextBuffer restored;
    ASSERT_TRUE(storage.Restore(&restored, false));
    wxRichTextImageField* read = FindDrawing(restored);
    ASSERT_NE(nullptr, read);
    wxRichTextDrawingInfo before, after;
    before.ReadFromField(original);
    after.ReadFromField(read);
    EXPECT_TRUE(before == after);
    // The paragraph's text is 18 characters long; the cut leaves out whatever the field adds after
    // it.
    EXPECT_EQ("Before the drawing", restored.GetText().Left(18));

    // Stored again, the bytes are the same.
    wxRichTextBinaryStorage again;
    ASSERT_TRUE(again.Store(&restored, false));
    // Comparing the bytes goes further than comparing the records, as it also covers the rest of
    // the buffer.
    EXPECT_EQ(storage.ToHexString(), again.ToHexString());

    // Cut inside the picture's bytes: what is there is read, the picture is not made of half its
    // bytes, and nothing crashes.
    const wxString hex = storage.ToHexString();
    // These are the first four bytes of the PNG signature, and they mark where the picture starts
    // in the hexadecimal text.
    const size_t pictureAt = hex.find("89504E47");
    ASSERT_NE(wxString::npos, pictureAt);
    // Two digits make one byte, so the cuts leave 4 and 20 bytes of the picture. Both offsets are
    // even, which keeps the cut on a byte boundary.
    for (size_t cut : {pictureAt + 8, pictureAt + 40}) {
        wxRichTextBinaryStorage damaged;
        ASSERT_TRUE(damaged.FromHexString(hex.Left(cut)));
        wxRichTextBuffer partial;
        wxLogNull quiet;
        // The result is not checked, because the restore may either fail or give back a part. What
        // matters is that a field which does come back has no picture.
        damaged.Restore(&partial, false);
        if (wxRichTextImageField* cutField = FindDrawing(partial)) {
            EXPECT_FALSE(cutField->HasImageData()) << cut;
        }
    }
}

TEST_F(DrawingTemplate, Epub3WritesEveryFormInASwitch)
{
    SetFormats("all");
    wxRichTextImageField* field = NewDrawing(kMathML, kSVG, true, "", 3);
    const wxString html = Write(field, 300);
    // The MathML follows directly on the opening of its case, so its XML declaration must be gone,
    // while the m: prefix stays because stripping was not asked for.
    const wxString expectedStart = "<epub:switch>\n<epub:case required-namespace=\"http://www.w3.org/1998/Math/"
                                   "MathML\">\n<m:math";
    EXPECT_TRUE(html.StartsWith(expectedStart)) << html;
    EXPECT_FALSE(html.Contains("<?xml")) << html;
    // Inside a switch the SVG is written inline whatever the drawing's mode.
    EXPECT_TRUE(html.Contains("<epub:case required-namespace=\"http://www.w3.org/2000/svg\">\n<svg ")) << html;
    EXPECT_TRUE(html.Contains("<epub:default>\n<img ")) << html;
    EXPECT_TRUE(html.Contains("alt=\"A figure\"")) << html;
    EXPECT_TRUE(html.Contains("src=\"data:image/png;base64,")) << html;
    EXPECT_TRUE(html.EndsWith("</epub:default>\n</epub:switch>")) << html;
    // The extra parentheses keep the commas of the list from being read as separate macro
    // arguments.
    EXPECT_EQ((std::vector<wxString>{"mathml", "svg", "switch"}), Items(writer.GetManifestProperties()));
}

TEST_F(DrawingTemplate, Epub2PutsTheSVGInTheDefaultBranch)
{
    SetFormats("all");
    drawing->GetOptions().SetBool("StripMathMLNamespacePrefixes", true);
    // There is no bitmap here, so the default branch has to be filled by the SVG.
    wxRichTextImageField* field = NewDrawing(kMathML, kSVG, false);
    const wxString html = Write(field, 200);
    EXPECT_TRUE(html.StartsWith("<ops:switch xmlns:ops=\"http://www.idpf.org/2007/ops\">\n")) << html;
    EXPECT_TRUE(html.Contains("<math><mi>x</mi></math>")) << html;
    EXPECT_TRUE(html.Contains("</ops:case>\n<ops:default>\n<svg ")) << html;
    EXPECT_TRUE(html.EndsWith("</ops:default>\n</ops:switch>")) << html;
    // The same forms that are declared for EPUB 3 leave the list of manifest properties empty
    // here.
    EXPECT_TRUE(writer.GetManifestProperties().IsEmpty());
}

TEST_F(DrawingTemplate, KindleAndIBooksWriteNoSwitch)
{
    SetFormats("all", "img");
    wxRichTextImageField* field = NewDrawing(kMathML, kSVG, true);
    const wxString kindle = Write(field, 200, wxRICHTEXT_HANDLER_HTML_KINDLE);
    EXPECT_FALSE(kindle.Contains("switch")) << kindle;
    EXPECT_FALSE(kindle.Contains("math")) << kindle;
    // The MathML is left out and the other two forms become img elements side by side: the SVG
    // marked kf8only, then the PNG marked kf7only.
    EXPECT_TRUE(kindle.StartsWith("<img alt=\"A figure\" class=\"kf8only\" src=\"data:image/svg+xml;base64,"))
        << kindle;
    EXPECT_TRUE(kindle.Contains("class=\"kf7only\" src=\"data:image/png;base64,")) << kindle;

    // Object mode under Kindle output is an img element too; no method chosen writes the SVG inline.
    wxRichTextImageField* objectMode = NewDrawing("", kSVG, false, "", 3);
    // The "img" method set above is still in force for this write.
    EXPECT_TRUE(Write(objectMode, 200, wxRICHTEXT_HANDLER_HTML_KINDLE).StartsWith("<img "));
    // Leaving out the method clears "img", which the next write depends on.
    SetFormats("all");
    wxRichTextImageField* noMethod = NewDrawing("", kSVG, true);
    const wxString inlined = Write(noMethod, 200, wxRICHTEXT_HANDLER_HTML_KINDLE);
    EXPECT_TRUE(inlined.StartsWith("<svg ")) << inlined;
    EXPECT_FALSE(inlined.Contains("kf8only")) << inlined;

    // The field from the top of the test is written again, now without an SVG method. Its three
    // forms follow one another instead of being alternatives.
    const wxString iBooks = Write(field, 300, wxRICHTEXT_HANDLER_HTML_OPTIMIZE_FOR_IBOOKS);
    EXPECT_FALSE(iBooks.Contains("switch")) << iBooks;
    EXPECT_TRUE(iBooks.StartsWith("<m:math")) << iBooks;
    EXPECT_TRUE(iBooks.Contains("\n<svg ")) << iBooks;
    EXPECT_TRUE(iBooks.Contains("<img ")) << iBooks;
}

TEST_F(DrawingTemplate, ChosenFormatsLinksAndNothingToWrite)
{
    // The configuration's default: the bitmap only, as a picture of the book.
    SetFormats("bitmap");
    wxRichTextImageField* both = NewDrawing("", kSVG, true);
    const wxString bitmapOnly = Write(both, 300);
    EXPECT_TRUE(bitmapOnly.StartsWith("<img ")) << bitmapOnly;
    EXPECT_FALSE(bitmapOnly.Contains("<svg")) << bitmapOnly;

    // Nothing wanted: the bitmap still stands in; without one nothing is written, not even the link.
    SetFormats("none");
    EXPECT_TRUE(Write(both, 300).StartsWith("<img "));
    wxRichTextImageField* linked = NewDrawing("", kSVG, false);
    linked->GetProperties().SetProperty("URL", wxString("https://example.com/"));
    // The format list is still "none" and this field has no bitmap to fall back on, so the link
    // would have nothing to enclose.
    EXPECT_EQ("", Write(linked, 300));

    SetFormats("svg");
    // The same field as before, with just the setting changed; now the link encloses the SVG.
    const wxString withLink = Write(linked, 300);
    EXPECT_TRUE(withLink.StartsWith("<a ")) << withLink;
    EXPECT_TRUE(withLink.Contains("href=\"https://example.com/\"")) << withLink;
    EXPECT_TRUE(withLink.EndsWith("</a>")) << withLink;

    // A picture that cannot be decoded is reported as skipped, never silently dropped.
    SetFormats("bitmap");
    wxRichTextImageField* broken = NewDrawing("", "", false);
    unsigned char* junk = new unsigned char[8];
    std::fill(junk, junk + 8, 0x11);
    // The block has data and a type, so it counts as a picture until decoding fails; an empty
    // block would not get that far. SetData takes over the buffer.
    broken->GetImageBlock().SetData(junk);
    broken->GetImageBlock().SetDataSize(8);
    broken->GetImageBlock().SetImageType(wxBITMAP_TYPE_PNG);
    {
        wxLogNull quiet;
        Write(broken, 300);
    }
    // The writer keeps a list of what it had to leave out, and this one failure makes exactly one
    // entry.
    EXPECT_EQ(1u, writer.GetSkippedImages().GetCount());

    // Anything but an image field writes nothing.
    wxRichTextField plain("drawing-object");
    const wxRichTextSpecialObject special(&registry, &plain);
    // The field type's name alone is not enough: the object has to be a wxRichTextImageField for
    // the template to find anything to write.
    EXPECT_EQ("", drawing->GetHTMLStart(special, &plain, 1, nullptr, &writer));
}

} // namespace
