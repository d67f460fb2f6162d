// Where the OpenDocument writer puts frames: in the line, or anchored to their paragraph at the
// offsets their box gives, with widths in per cent of the text area; and the frames of headers and
// footers, whose styles must live in styles.xml beside them.

#include "formats/wxRichTextODTHandler.h"
#include "support/ZipFiles.h"

#include "ProducerRun.h"
#include "foundation/PathUtils.h"
#include "richtextutils/BookContentFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <wx/ffile.h>
#include <wx/richtext/richtextstyles.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include <functional>
#include <map>
#include <sstream>
#include <regex>
#include <string>

using namespace quobe::test;

namespace {

// Contents by name, without the package order. Bytes are appended, so a name stored twice would
// show up as both contents joined together.
std::map<std::string, std::string> ReadEntries(const wxString& path)
{
    std::map<std::string, std::string> entries;
    for (ZipMember& member : ReadZipMembers(path))
        entries[member.name.ToStdString()].append(member.bytes);
    return entries;
}

// The first frame's start tag, and the graphic properties of the style it names in the same part.
struct Frame
{
    // From "<draw:frame" up to and including the ">", which lets a test demand that an attribute
    // is the last one.
    std::string tag;
    // From the start of the style's declaration up to its end tag, which is left out. Empty if the
    // frame names no style or the name isn't declared in the part searched.
    std::string style;
};

// The part with the frame and the part with the styles are separate arguments, because a header's
// frame is searched in a piece of styles.xml while its style stands earlier in that file.
Frame FirstFrame(const std::string& part, const std::string& stylesPart)
{
    Frame frame;
    const size_t at = part.find("<draw:frame ");
    if (at == std::string::npos)
        return frame;
    frame.tag = part.substr(at, part.find('>', at) - at + 1);
    std::smatch name;
    // The captured group is the bare style name. The declaration is then looked up with its
    // closing quote, so fr1 doesn't match fr10.
    if (std::regex_search(frame.tag, name, std::regex("draw:style-name=\"([^\"]*)\""))) {
        const size_t declared = stylesPart.find("<style:style style:name=\"" + name[1].str() + "\"");
        if (declared != std::string::npos)
            frame.style = stylesPart.substr(declared, stylesPart.find("</style:style>", declared) - declared);
    }
    return frame;
}

// A picture of 96 by 48 pixels, which is 2.54 by 1.27 cm at 96 to the inch and twice as wide as
// high; the sizes expected below follow from that. The paragraph takes the picture over, and the
// pointer returned is for setting its attributes.
wxRichTextImage* MakePicture(wxRichTextParagraph* paragraph)
{
    wxImage picture(96, 48);
    picture.SetRGB(wxRect(0, 0, 96, 48), 40, 120, 60);
    wxRichTextImageBlock block;
    block.MakeImageBlock(picture, wxBITMAP_TYPE_PNG, 80);
    auto* image = new wxRichTextImage(block, paragraph);
    paragraph->AppendChild(image);
    return image;
}

// Appends a text box to the paragraph, which takes it over. It is emptied first so that the text
// given is its sole paragraph.
wxRichTextBox* MakeBox(wxRichTextParagraph* paragraph, const wxString& text)
{
    auto* box = new wxRichTextBox(paragraph);
    box->DeleteChildren();
    box->AddParagraph(text);
    paragraph->AppendChild(box);
    return box;
}

// Sets both offsets in one unit. Without the relative flag the values are there but nothing says
// what they are measured from, and the writer is expected to ignore them.
void Place(wxTextBoxAttr& box, int left, int top, wxTextAttrUnits units, bool relative)
{
    box.GetPosition().GetLeft().SetValue(left, units);
    box.GetPosition().GetTop().SetValue(top, units);
    if (relative) {
        box.GetPosition().GetLeft().SetPosition(wxTEXT_BOX_ATTR_POSITION_RELATIVE);
        box.GetPosition().GetTop().SetPosition(wxTEXT_BOX_ATTR_POSITION_RELATIVE);
    }
}

} // namespace

// A frame stays in the line unless its box floats or is placed relative to its paragraph; then it
// is anchored there, at its offsets when frame positions are on. Widths in per cent follow the text
// area (17 cm wide with the default margins).
TEST(ODTFramePlacementTest, FramesAreAnchoredAndPlacedAsTheirBoxesSay)
{
    TempDir folder;
    // Sizes in per cent can be checked by hand. Half of 17 cm is 8.5 cm, and the 2:1 picture is
    // then 4.25 cm high. A quarter of the text height is 6.425 cm, from an area 25.7 cm high, and
    // the width doubles that to 12.85 cm.
    const struct
    {
        const char* what;
        bool box;
        // Changes the box attributes of the picture or box before it is saved; an empty function
        // leaves them as they were made.
        std::function<void(wxTextBoxAttr&)> shape;
        bool positions;
        // Pieces looked for in the start tag. One that spans several attributes also fixes their
        // order and that nothing comes between them.
        std::vector<const char*> inTag;
        std::vector<const char*> notInTag;
        std::vector<const char*> inStyle;
        // Pieces looked for anywhere in content.xml, used for the text box element inside the
        // frame. A box that leaves this empty is checked for the default least height instead.
        std::vector<const char*> inContent = {};
        // The stacking order the object was given; none when below 0.
        long zIndex = -1;
    } cases[] = {
        {"a picture in the line", false, [](wxTextBoxAttr&) {}, true,
         {" text:anchor-type=\"as-char\" svg:width=\"2.540cm\" svg:height=\"1.270cm\" draw:z-index=\"0\">"},
         {"svg:x", "svg:y", "rel-width"},
         {"style:vertical-pos=\"top\" style:vertical-rel=\"baseline\""}},
        {"a picture floating left", false, [](wxTextBoxAttr& box) { box.SetFloatMode(wxTEXT_BOX_ATTR_FLOAT_LEFT); },
         true, {" text:anchor-type=\"paragraph\""}, {"svg:x", "as-char"},
         {"style:wrap=\"right\" style:horizontal-pos=\"left\" style:horizontal-rel=\"paragraph\""}},
        {"a picture floating right, lowered", false,
         [](wxTextBoxAttr& box) {
             box.SetFloatMode(wxTEXT_BOX_ATTR_FLOAT_RIGHT);
             // 50 tenths of a millimetre are the 5.00 mm expected in the tag. The side comes from
             // the floating, so there is a vertical offset but no svg:x.
             box.GetPosition().GetTop().SetValue(50, wxTEXT_ATTR_UNITS_TENTHS_MM);
         },
         true, {" svg:y=\"5.00mm\" text:anchor-type=\"paragraph\""}, {"svg:x"},
         {"style:wrap=\"left\" style:horizontal-pos=\"right\"", "style:vertical-pos=\"from-top\""}},
        {"a picture placed in its paragraph", false,
         [](wxTextBoxAttr& box) { Place(box, 200, 100, wxTEXT_ATTR_UNITS_TENTHS_MM, true); }, true,
         {" svg:x=\"20.00mm\" svg:y=\"10.00mm\" text:anchor-type=\"paragraph\" svg:width="}, {},
         {"style:horizontal-pos=\"from-left\" style:horizontal-rel=\"paragraph\"",
          "style:vertical-pos=\"from-top\" style:vertical-rel=\"paragraph\""}},
        {"frame positions off", false,
         [](wxTextBoxAttr& box) { Place(box, 200, 100, wxTEXT_ATTR_UNITS_TENTHS_MM, true); }, false,
         {" text:anchor-type=\"paragraph\""}, {"svg:x", "svg:y"}, {"style:horizontal-pos=\"center\""}},
        {"a picture stacked as it was given", false, [](wxTextBoxAttr&) {}, true, {" draw:z-index=\"3\">"}, {}, {},
         {}, 3},
        {"a picture half the text width", false,
         [](wxTextBoxAttr& box) { box.GetWidth().SetValue(50, wxTEXT_ATTR_UNITS_PERCENTAGE); }, true,
         {" svg:width=\"8.500cm\" svg:height=\"4.250cm\" style:rel-width=\"50%\" style:rel-height=\"scale\""},
         {"svg:x"}, {}},
        {"a picture a quarter of the text height", false,
         [](wxTextBoxAttr& box) { box.GetHeight().SetValue(25, wxTEXT_ATTR_UNITS_PERCENTAGE); }, true,
         {" svg:width=\"12.850cm\" svg:height=\"6.425cm\" style:rel-height=\"25%\" style:rel-width=\"scale\""}, {},
         {}},
        {"a box in the flow", true, [](wxTextBoxAttr&) {}, true,
         {" text:anchor-type=\"paragraph\" svg:width=\"6.000cm\" draw:z-index=\"1\">"}, {"svg:x", "svg:height"},
         {"style:wrap=\"none\" style:horizontal-pos=\"center\" style:horizontal-rel=\"paragraph\"/>"}},
        {"a box whose place is not relative to its paragraph", true,
         [](wxTextBoxAttr& box) { Place(box, 200, 100, wxTEXT_ATTR_UNITS_TENTHS_MM, false); }, true,
         {" text:anchor-type=\"paragraph\""}, {"svg:x", "svg:y"}, {"style:horizontal-pos=\"center\""}},
        {"a box placed in pixels and per cent", true,
         [](wxTextBoxAttr& box) {
             // 30 pixels at 96 to the inch are 7.9375 mm, written as 7.94mm.
             box.GetPosition().GetLeft().SetValue(30, wxTEXT_ATTR_UNITS_PIXELS);
             box.GetPosition().GetLeft().SetPosition(wxTEXT_BOX_ATTR_POSITION_RELATIVE);
             // A share can't be turned into a length here: the per cent value must reach the file
             // as it is, beside a left offset in millimetres.
             box.GetPosition().GetTop().SetValue(25, wxTEXT_ATTR_UNITS_PERCENTAGE);
             box.GetPosition().GetTop().SetPosition(wxTEXT_BOX_ATTR_POSITION_RELATIVE);
         },
         true, {" svg:x=\"7.94mm\" svg:y=\"25%\" text:anchor-type=\"paragraph\""}, {},
         {"style:wrap=\"none\" style:horizontal-pos=\"from-left\"", "style:vertical-pos=\"from-top\""}},
        {"a box of 40 per cent", true,
         [](wxTextBoxAttr& box) { box.GetWidth().SetValue(40, wxTEXT_ATTR_UNITS_PERCENTAGE); }, true,
         {" svg:width=\"6.800cm\" style:rel-width=\"40%\""}, {}, {}},
        {"a box of a given height", true,
         [](wxTextBoxAttr& box) {
             box.GetWidth().SetValue(500, wxTEXT_ATTR_UNITS_TENTHS_MM);
             // The height appears twice in the output, as the frame's own height and as the text
             // box's least height: 300 tenths of a millimetre make 3.000cm in both.
             box.GetHeight().SetValue(300, wxTEXT_ATTR_UNITS_TENTHS_MM);
         },
         true, {" svg:width=\"5.000cm\" svg:height=\"3.000cm\" draw:z-index=\"1\">"}, {"rel-width"}, {},
         {"<draw:text-box fo:min-height=\"3.000cm\">"}},
        {"a box of least and greatest sizes", true,
         [](wxTextBoxAttr& box) {
             // Limits belong to the text box element and not to the frame, which must show no
             // height. Each of the four values has its own unit or size, so a mix-up of two of
             // them would be seen.
             box.GetMinSize().GetWidth().SetValue(300, wxTEXT_ATTR_UNITS_TENTHS_MM);
             box.GetMinSize().GetHeight().SetValue(150, wxTEXT_ATTR_UNITS_TENTHS_MM);
             box.GetMaxSize().GetWidth().SetValue(80, wxTEXT_ATTR_UNITS_PERCENTAGE);
             // 96 pixels are one inch, hence 2.540cm.
             box.GetMaxSize().GetHeight().SetValue(96, wxTEXT_ATTR_UNITS_PIXELS);
         },
         true, {" draw:z-index=\"1\">"}, {"svg:height"}, {},
         {"<draw:text-box fo:min-height=\"1.500cm\" fo:min-width=\"3.000cm\" fo:max-width=\"80%\" "
          "fo:max-height=\"2.540cm\">"}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        wxRichTextBuffer buffer;
        // A new buffer may hold a paragraph already; the tests want the one they append to be the
        // first.
        buffer.DeleteChildren();
        wxRichTextParagraph* paragraph = Append(buffer, "Here:", "");
        // Both arms are cast to the common base class because the conditional operator needs one
        // type for its two results.
        wxRichTextObject* object = test.box ? static_cast<wxRichTextObject*>(MakeBox(paragraph, "Boxed."))
                                            : static_cast<wxRichTextObject*>(MakePicture(paragraph));
        test.shape(object->GetAttributes().GetTextBoxAttr());
        // Below 0 the property isn't set at all, so the writer chooses the stacking order itself.
        if (test.zIndex >= 0)
            object->GetProperties().SetProperty("ZIndex", test.zIndex);
        buffer.UpdateRanges();
        wxRichTextODTHandler writer;
        writer.SetFramePositions(test.positions);
        ASSERT_TRUE(writer.SaveFile(&buffer, folder.File("frame.odt")));
        // The string is copied out of the map, which is a temporary and gone at the end of the
        // statement.
        const std::string content = ReadEntries(folder.File("frame.odt"))["content.xml"];
        const Frame frame = FirstFrame(content, content);
        // An empty tag or style would satisfy all the checks for absent pieces, so the test stops
        // here if either is missing. The rows that follow aren't run in that case.
        ASSERT_FALSE(frame.tag.empty()) << content;
        ASSERT_FALSE(frame.style.empty()) << "the frame's style is declared\n" << content;
        for (const char* expected : test.inTag)
            EXPECT_NE(std::string::npos, frame.tag.find(expected)) << expected << "\n" << frame.tag;
        for (const char* unexpected : test.notInTag)
            EXPECT_EQ(std::string::npos, frame.tag.find(unexpected)) << unexpected << "\n" << frame.tag;
        for (const char* expected : test.inStyle)
            EXPECT_NE(std::string::npos, frame.style.find(expected)) << expected << "\n" << frame.style;
        // A box is as tall as it was given, and grows with its text.
        for (const char* expected : test.inContent)
            EXPECT_NE(std::string::npos, content.find(expected)) << expected << "\n" << content;
        // Rows that say nothing about the text box expect the default least height of 0.5cm.
        if (test.box && test.inContent.empty())
            EXPECT_NE(std::string::npos, content.find("<draw:text-box fo:min-height=\"0.5cm\">")) << content;
    }
}

// A picture in a header lives in styles.xml, which cannot see content.xml's automatic styles: its frame
// style is declared in styles.xml under a name of its own, and LibreOffice prints it on every page.
TEST(ODTFramePlacementTest, APictureInAHeaderNamesAFrameStyleOfStylesXml)
{
    // Three pages, with a picture in the body of the first one and another in the header. The two
    // frames need styles in different parts of the package, and the counts per page in the PDF
    // tell them apart.
    TempDir folder;
    wxRichTextBuffer buffer;
    buffer.DeleteChildren();
    wxRichTextParagraph* first = Append(buffer, "The first page, with a picture of its own:", "");
    MakePicture(first);
    wxRichTextParagraph* second = Append(buffer, "The second page.", "");
    // The break is an attribute of the paragraph that starts the new page, so it goes on the
    // second and third but not on the first.
    second->GetAttributes().SetPageBreak(true);
    wxRichTextParagraph* third = Append(buffer, "The third page.", "");
    third->GetAttributes().SetPageBreak(true);
    buffer.UpdateRanges();

    wxRichTextODTHandler writer;
    wxRichTextMasterPageStyle page;
    page.m_name = "Standard";
    page.m_pageLayoutName = "Standard";
    page.m_header.DeleteChildren();
    wxRichTextParagraph* header = Append(page.m_header, "Running head ", "");
    wxRichTextImage* logo = MakePicture(header);
    // 100 tenths of a millimetre, 1 cm, unlike the body's picture, which keeps its natural width.
    logo->GetAttributes().GetTextBoxAttr().GetWidth().SetValue(100, wxTEXT_ATTR_UNITS_TENTHS_MM);
    logo->GetProperties().SetProperty("Alt", wxString("The press's mark"));
    // The header is a text of its own beside the buffer and needs its ranges worked out
    // separately.
    page.m_header.UpdateRanges();
    // The header is complete before the page style is handed over, and the style is handed over
    // before saving, when the parts are written.
    writer.AddMasterPageStyle(page);
    ASSERT_TRUE(writer.SaveFile(&buffer, folder.File("headed.odt")));
    std::map<std::string, std::string> entries = ReadEntries(folder.File("headed.odt"));
    const std::string& styles = entries["styles.xml"];
    const std::string& content = entries["content.xml"];

    const size_t head = styles.find("<style:header>");
    ASSERT_NE(std::string::npos, head) << styles;
    // The piece from the header on makes the header's frame the first one found, but the whole
    // part is passed for the styles, since the automatic styles stand before the header.
    const Frame inHeader = FirstFrame(styles.substr(head), styles);
    ASSERT_FALSE(inHeader.tag.empty()) << styles;
    EXPECT_NE(std::string::npos, inHeader.tag.find("draw:style-name=\"Mfr1\"")) << inHeader.tag;
    EXPECT_NE(std::string::npos, inHeader.style.find("style:family=\"graphic\" style:parent-style-name=\"Graphics\""))
        << "declared in styles.xml\n" << styles;
    // Position shows that the style lies ahead of the end of the automatic styles. If it were
    // missing, find would give the largest value and the comparison would fail as well.
    EXPECT_LT(styles.find("<style:style style:name=\"Mfr1\""), styles.find("</office:automatic-styles>"));
    // Looks for the bare name, so neither a declaration nor a use of the header's style may occur
    // in content.xml.
    EXPECT_EQ(std::string::npos, content.find("Mfr1")) << content;
    // The body's picture keeps its style in content.xml.
    const Frame inBody = FirstFrame(content, content);
    // The body counts its frame styles on its own: it starts at fr1 although the header has a
    // frame too.
    EXPECT_NE(std::string::npos, inBody.tag.find("draw:style-name=\"fr1\"")) << inBody.tag;
    EXPECT_FALSE(inBody.style.empty()) << content;
    // The header's picture is in the package.
    std::smatch reference;
    // Needs to be a named string: the match holds iterators into it, which are still used by the
    // checks below.
    const std::string fromHead = styles.substr(head);
    ASSERT_TRUE(std::regex_search(fromHead, reference, std::regex("xlink:href=\"(Pictures/[^\"]+)\"")));
    EXPECT_TRUE(entries.count(reference[1].str())) << reference[1].str();
    EXPECT_NE(std::string::npos, entries["META-INF/manifest.xml"].find(reference[1].str()));

    const wxString soffice = FindFileInPath("soffice");
    const wxString pdfimages = FindFileInPath("pdfimages");
    // By now the package has been checked in full; without the tools just the printing is skipped.
    if (soffice.empty() || pdfimages.empty())
        GTEST_SKIP() << "soffice or pdfimages is not installed (scripts/setup-deps.sh installs them)";
    std::string said;
    ASSERT_TRUE(Produce(soffice.ToStdString(),
                        {"-env:UserInstallation=file://" + folder.File("profile").ToStdString(), "--headless",
                         "--norestore", "--convert-to", "pdf", "--outdir", "out", "headed.odt"},
                        folder.Path(), folder.File("out/headed.pdf"), said))
        << said;
    // With -list the tool prints a table and makes no file. The PDF that already exists is
    // therefore named as the result to look for, and the table is read from the output in said.
    ASSERT_TRUE(Produce(pdfimages.ToStdString(), {"-list", "out/headed.pdf"}, folder.Path(),
                        folder.File("out/headed.pdf"), said))
        << said;
    // One picture a page in the header, and the first page's own.
    std::map<int, int> perPage;
    std::istringstream lines(said);
    std::string line;
    // A table row starts with the page number, so reading a number fails on the heading and such
    // lines are passed over. Each row left adds one picture to its page.
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        int pageNumber = 0;
        std::string rest;
        if (fields >> pageNumber && fields >> rest && rest != "-----")
            ++perPage[pageNumber];
    }
    // The header's picture and the body's. A page without rows would give 0 here, as indexing the
    // map adds a zero count.
    EXPECT_EQ(2, perPage[1]) << said;
    EXPECT_EQ(1, perPage[2]) << said;
    EXPECT_EQ(1, perPage[3]) << said;
}
