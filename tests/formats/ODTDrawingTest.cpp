// Drawings in OpenDocument text: each becomes one frame holding the forms the build asks for (an
// embedded formula object, an SVG picture, the bitmap), every part listed in the manifest, and
// LibreOffice shows them.

#include "formats/wxRichTextODTHandler.h"
#include "formats/wxRichTextODTImport.h"
#include "support/ZipFiles.h"

#include "ProducerRun.h"
#include "foundation/PathUtils.h"
#include "richtextutils/templates/wxRichTextDrawingObjectTemplate.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"
#include "richtextutils/BookContentFixtures.h"
#include "richtextutils/wxRichTextObjectIterator.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <wx/filename.h>
#include <wx/richtext/richtextstyles.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace quobe::test;

namespace {

// The formula as a caller hands it in: the MathML names carry an m: prefix and the XML declaration
// names no encoding. The tests compare what is written against kFormulaPart, so this text goes in
// and that one must come out.
const char* const kMathML = "<?xml version=\"1.0\"?>\n<m:math xmlns:m=\"http://www.w3.org/1998/Math/MathML\">"
                            "<m:mi>x</m:mi><m:mo>=</m:mo><m:mn>42</m:mn></m:math>";
// The same formula as it must stand in the package: the prefix gone in favour of a default
// namespace, the encoding declared and a newline at the end. The comparisons are byte for byte, so
// a change in how the writer serializes formulas has to be repeated here.
const char* const kFormulaPart = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<math xmlns=\"http://www.w3.org/1998/Math/MathML\"><mi>x</mi><mo>=</mo>"
                                 "<mn>42</mn></math>\n";
const char* const kSVG = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                         "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"192\" height=\"96\">"
                         "<rect width=\"192\" height=\"96\" fill=\"#3060c0\"/>"
                         "<text x=\"12\" y=\"60\" font-size=\"30\" fill=\"white\">Lighthouse</text></svg>";
// Differs from kSVG by its closing newline alone. A change to one of the two strings has to be
// made in the other as well.
const char* const kSVGPart = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                             "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"192\" height=\"96\">"
                             "<rect width=\"192\" height=\"96\" fill=\"#3060c0\"/>"
                             "<text x=\"12\" y=\"60\" font-size=\"30\" fill=\"white\">Lighthouse</text></svg>\n";
// The end shared by the object and image elements. It starts with the quote that closes an
// attribute value, so whatever is put before it must leave its last value open, as in "./Object1"
// without its closing quote.
const char* const kEmbed = "\" xlink:type=\"simple\" xlink:show=\"embed\" xlink:actuate=\"onLoad\"/>";

// Reads the package into a map for lookup by name and appends the names to order as they come,
// because the map sorts its keys and would lose the sequence. A name stored twice shows twice in
// order, while the map keeps the later contents. The vector isn't cleared first, so callers pass
// an empty one.
std::map<std::string, std::string> ReadPackage(const wxString& path, std::vector<std::string>& order)
{
    std::map<std::string, std::string> entries;
    for (ZipMember& member : ReadZipMembers(path)) {
        const std::string name = member.name.ToStdString();
        order.push_back(name);
        // The name was copied out above; the bytes can be moved because the member isn't used
        // again.
        entries[name] = std::move(member.bytes);
    }
    return entries;
}

// The frames of the body, each from its start tag to its end.
std::vector<std::string> Frames(const std::string& content)
{
    // Collects in document order, so frames[0] belongs to the first drawing added to the buffer.
    std::vector<std::string> frames;
    // The 13 below is the length of the end tag, which belongs to the piece: a frame starting at
    // 100 whose end tag starts at 300 is cut as 213 characters. The search goes on from one past
    // the start found, or it would find the same frame for ever.
    for (size_t at = content.find("<draw:frame"); at != std::string::npos; at = content.find("<draw:frame", at + 1))
        frames.push_back(content.substr(at, content.find("</draw:frame>", at) + 13 - at));
    return frames;
}

// Gives each test an empty buffer with a style sheet, and a set of templates holding the drawing
// template, installed as the current set for as long as the test lives. A test fills the buffer
// with AddDrawing, saves it with Write, and then looks at the package or reads the file back.
class ODTDrawingTest : public testing::Test
{
protected:
    ODTDrawingTest()
    {
        // The pointer is kept beside the set so that the tests can change the template's "Formats"
        // option. Nothing in the fixture deletes it.
        m_templates.Add(m_drawing = new wxRichTextDrawingObjectTemplate);
        m_templates.BuildIndex();
        // The current set is shared by the whole process, so the one found is remembered before it
        // is replaced and put back by the destructor. Without that, later tests would be left with
        // a pointer to a destroyed member.
        m_previous = wxRichTextSpecialObjectTemplates::GetCurrent();
        wxRichTextSpecialObjectTemplates::SetCurrent(&m_templates);
        m_buffer.SetStyleSheet(&m_sheet);
    }
    ~ODTDrawingTest() override
    {
        // The sheet is a plain member that the buffer merely points to, so the buffer lets go of
        // it while both still exist.
        m_buffer.SetStyleSheet(nullptr);
        wxRichTextSpecialObjectTemplates::SetCurrent(m_previous);
    }

    // A paragraph of its own holding a drawing with the forms given.
    void AddDrawing(const wxString& mathML, const wxString& svg, bool bitmap, const wxString& url = wxString())
    {
        // The new paragraph goes to the end of the buffer, which is why the last child is the one
        // to append the drawing to.
        m_buffer.AddParagraph("Drawing: ");
        auto* paragraph = wxDynamicCast(m_buffer.GetChildren().GetLast()->GetData(), wxRichTextParagraph);
        // A failed ASSERT leaves this helper but not the test that called it; the test goes on
        // with the drawing missing. The macro also needs a function returning void, so the helper
        // can't hand back the drawing.
        ASSERT_NE(nullptr, paragraph);
        // The alternative text holds an ampersand and angle brackets on purpose: the written frame
        // must show them escaped, and reading back must give these same characters again.
        ASSERT_NE(nullptr, AppendDrawing(paragraph, *m_drawing, mathML, svg, bitmap, "A figure & its <text>", url));
        // The drawing was appended to the paragraph after the buffer had added it, so the ranges
        // are worked out anew before anything walks or saves the buffer.
        m_buffer.UpdateRanges();
    }

    // Saves under the fixed name drawing.odt, which the reading tests open again from the same
    // folder. The save is checked with EXPECT because ASSERT can't be used in a function that
    // returns a value.
    std::map<std::string, std::string> Write(const TempDir& folder, std::vector<std::string>& order)
    {
        wxRichTextODTHandler writer;
        EXPECT_TRUE(writer.SaveFile(&m_buffer, folder.File("drawing.odt")));
        return ReadPackage(folder.File("drawing.odt"), order);
    }

    wxRichTextSpecialObjectTemplates m_templates;
    wxRichTextSpecialObjectTemplates* m_previous = nullptr;
    wxRichTextDrawingObjectTemplate* m_drawing = nullptr;
    wxRichTextStyleSheet m_sheet;
    wxRichTextBuffer m_buffer;
};

// One row of the table below: the forms a drawing has, the formats asked for, and what must come
// out of the two together.
struct DrawingCase
{
    const char* what;
    // The value of the template's "Formats" option. An empty string lets through whatever forms
    // the drawing has, as "all" does, while "none" still falls back to the bitmap if there is one.
    const char* formats;
    // Null here or in svg stands for a form the drawing lacks, and is turned into an empty string
    // before use.
    const char* mathML;
    const char* svg;
    bool bitmap;
    // The frame's contents in order, "" for no frame at all.
    std::vector<std::string> contents;
    // The entries besides the six parts.
    std::vector<std::string> entries;
};

TEST_F(ODTDrawingTest, EachDrawingIsOneFrameOfTheFormsAskedForWithEveryPartInTheManifest)
{
    // The href value is left open, since kEmbed begins with the quote that closes it. In the SVG
    // element below it is the mime type that stays open for the same reason.
    const std::string formula = "<draw:object xlink:href=\"./Object1" + std::string(kEmbed);
    const std::string svg = "<draw:image xlink:href=\"Pictures/Image1.svg\" draw:mime-type=\"image/svg+xml" +
                            std::string(kEmbed);
    // The number is a parameter because pictures share one count: beside an SVG, which takes
    // Image1, the bitmap is Image2, and without an SVG the bitmap is Image1.
    const auto png = [](int n) {
        return "<draw:image xlink:href=\"Pictures/Image" + std::to_string(n) + ".png" + std::string(kEmbed);
    };
    // The last two members of a row follow different orders. In the frame the formula comes first,
    // then the SVG, then the bitmap; in the package the pictures precede the formula object. The
    // broken formula lacks its end tag, and the refused SVG declares entities of which one expands
    // to six times ten letters.
    const DrawingCase cases[] = {
        {"SVG alone", "", nullptr, kSVG, false, {svg}, {"Pictures/Image1.svg"}},
        {"SVG with its bitmap", "", nullptr, kSVG, true, {svg, png(2)}, {"Pictures/Image1.svg", "Pictures/Image2.png"}},
        {"formula with its bitmap", "", kMathML, nullptr, true, {formula, png(1)},
         {"Pictures/Image1.png", "Object1/content.xml"}},
        {"formula alone", "", kMathML, nullptr, false, {formula}, {"Object1/content.xml"}},
        {"all three", "all", kMathML, kSVG, true, {formula, svg, png(2)},
         {"Pictures/Image1.svg", "Pictures/Image2.png", "Object1/content.xml"}},
        {"only bitmaps asked for", "bitmap", kMathML, kSVG, true, {png(1)}, {"Pictures/Image1.png"}},
        {"nothing asked for: the bitmap", "none", kMathML, kSVG, true, {png(1)}, {"Pictures/Image1.png"}},
        {"nothing asked for and no bitmap", "none", kMathML, kSVG, false, {}, {}},
        {"a broken formula is left out", "", "<math><mi>x</math>", nullptr, true, {png(1)}, {"Pictures/Image1.png"}},
        {"entities in SVG are refused", "",
         nullptr,
         "<!DOCTYPE svg [\n<!ENTITY a \"aaaaaaaaaa\">\n<!ENTITY b \"&a;&a;&a;&a;&a;&a;\">\n]>\n"
         "<svg xmlns=\"http://www.w3.org/2000/svg\"><text>&b;</text></svg>",
         true, {png(1)}, {"Pictures/Image1.png"}},
        {"text that is no SVG is refused", "", nullptr, "<html><body/></html>", false, {}, {}},
    };
    for (const DrawingCase& test : cases) {
        SCOPED_TRACE(test.what);
        // Emptied for each row, or the drawings of earlier rows would be written too and the count
        // of one frame would fail.
        m_buffer.Clear();
        // The template outlives the row and keeps its option, so each row sets it, the empty value
        // included.
        m_drawing->GetOptions().SetString("Formats", test.formats);
        AddDrawing(test.mathML ? test.mathML : "", test.svg ? test.svg : "", test.bitmap);
        TempDir folder;
        std::vector<std::string> order;
        std::map<std::string, std::string> package = Write(folder, order);
        const std::vector<std::string> frames = Frames(package["content.xml"]);
        // The parts a document has even without drawings, in the order they are stored.
        // OpenDocument wants mimetype first so that the file type can be told from the start of
        // the package.
        std::vector<std::string> expectedOrder = {"mimetype",     "content.xml", "meta.xml", "settings.xml",
                                                  "styles.xml",   "META-INF/manifest.xml"};
        // Comparing the whole list also catches entries that shouldn't be there, such as an SVG
        // stored although the row asks for bitmaps alone.
        expectedOrder.insert(expectedOrder.end(), test.entries.begin(), test.entries.end());
        EXPECT_EQ(expectedOrder, order);
        // A drawing with no form left to write must leave no frame behind. The comparison above
        // has already shown that no picture or object was stored for it either.
        if (test.contents.empty()) {
            EXPECT_TRUE(frames.empty()) << package["content.xml"];
            continue;
        }
        ASSERT_EQ(1u, frames.size()) << package["content.xml"];
        // Joined without anything between, so the search below demands that the forms stand side
        // by side in this order. The ">" in front ties them to the end of the start tag, and the
        // description must follow at once.
        std::string contents;
        for (const std::string& part : test.contents)
            contents += part;
        const std::string& frame = frames[0];
        EXPECT_NE(std::string::npos, frame.find(">" + contents + "<svg:desc>A figure &amp; its &lt;text&gt;"
                                                             "</svg:desc></draw:frame>"))
            << frame;
        EXPECT_NE(std::string::npos, frame.find("draw:name=\"Drawing1\" text:anchor-type=\"as-char\"")) << frame;

        const std::string& manifest = package["META-INF/manifest.xml"];
        for (const std::string& entry : test.entries) {
            // The search from position 0 is a test for the beginning of the name. Entries under
            // Object1 are passed over here because they are checked as a pair below.
            if (entry.rfind("Pictures/", 0) == 0)
                EXPECT_NE(std::string::npos,
                          manifest.find("manifest:full-path=\"" + entry + "\" manifest:media-type=\"image/" +
                                        (entry.find(".svg") != std::string::npos ? "svg+xml" : "png") + "\""))
                    << manifest;
        }
        // Asked with count before the part is looked up by index, since indexing a map adds an
        // empty entry for a missing name and would make the answer true.
        const bool withFormula = package.count("Object1/content.xml") > 0;
        // Works both ways: with a formula the manifest must list the object's folder and, straight
        // after it, its content; without one the two lines must be absent.
        EXPECT_EQ(withFormula,
                  manifest.find(" <manifest:file-entry manifest:full-path=\"Object1/\" manifest:version=\"1.2\" "
                                "manifest:media-type=\"application/vnd.oasis.opendocument.formula\"/>\n"
                                " <manifest:file-entry manifest:full-path=\"Object1/content.xml\" "
                                "manifest:media-type=\"text/xml\"/>\n") != std::string::npos)
            << manifest;
        if (withFormula)
            EXPECT_EQ(kFormulaPart, package["Object1/content.xml"]);
        if (package.count("Pictures/Image1.svg"))
            EXPECT_EQ(kSVGPart, package["Pictures/Image1.svg"]);
    }
}

// Four drawings in one document, so that sizes, the link and the numbering of frames and objects
// can be compared between neighbours.
TEST_F(ODTDrawingTest, TheFrameTakesTheSizeOfItsBitmapOrOfItsSVGAndItsLink)
{
    m_drawing->GetOptions().SetString("Formats", "");
    // The address has an ampersand to show that it is escaped in the attribute: b=2 must follow
    // "&amp;" in the file.
    AddDrawing("", kSVG, false, "https://example.org/map?a=1&b=2");
    AddDrawing("", kSVG, true);
    AddDrawing(kMathML, "", false);
    AddDrawing(kMathML, "", false);
    TempDir folder;
    std::vector<std::string> order;
    std::map<std::string, std::string> package = Write(folder, order);
    const std::string& content = package["content.xml"];
    const std::vector<std::string> frames = Frames(content);
    // The frames are indexed up to 3 below, so a wrong count has to end the test here.
    ASSERT_EQ(4u, frames.size()) << content;
    // 192 by 96 SVG pixels; the bitmap's 96 by 48 at 96 dots an inch.
    EXPECT_NE(std::string::npos, frames[0].find("svg:width=\"5.080cm\" svg:height=\"2.540cm\"")) << frames[0];
    // The same SVG as in the first frame, yet half the size: when there is a bitmap, its measure
    // decides. 96 pixels at 96 to the inch are 2.54 cm, and 48 are 1.27 cm.
    EXPECT_NE(std::string::npos, frames[1].find("svg:width=\"2.540cm\" svg:height=\"1.270cm\"")) << frames[1];
    // A formula sizes itself.
    EXPECT_EQ(std::string::npos, frames[2].find("svg:width")) << frames[2];
    // The link encloses the frame, with nothing between the two start tags.
    EXPECT_NE(std::string::npos, content.find("<text:a xlink:type=\"simple\" "
                                              "xlink:href=\"https://example.org/map?a=1&amp;b=2\"><draw:frame"))
        << content;
    // Two formulas are two objects; frames are named apart.
    EXPECT_NE(std::string::npos, frames[3].find("./Object2\"")) << frames[3];
    EXPECT_EQ(1u, package.count("Object2/content.xml"));
    // The names count the drawings of the document whatever their form, so two SVG pictures and
    // two formulas run from Drawing1 to Drawing4.
    for (int n = 1; n <= 4; ++n)
        EXPECT_NE(std::string::npos, content.find("draw:name=\"Drawing" + std::to_string(n) + "\"")) << n;
}

// The drawings of a document, as read into a buffer.
std::vector<wxRichTextDrawingInfo> DrawingsOf(wxRichTextBuffer& buffer)
{
    std::vector<wxRichTextDrawingInfo> drawings;
    wxRichTextObjectIterator walk;
    // Descending matters because the fields sit inside paragraphs, below the buffer's own
    // children.
    walk.Init(&buffer, wxRichTextObjectIterator::Descend);
    for (bool on = walk.FirstObject(); on; on = walk.NextObject())
        if (auto* field = wxDynamicCast(walk.GetObject(), wxRichTextImageField))
            if (field->GetFieldType() == "drawing-object") {
                wxRichTextDrawingInfo drawing;
                // The info is filled from the field and stored by value, so the list doesn't
                // depend on pointers into the buffer.
                drawing.ReadFromField(field);
                drawings.push_back(drawing);
            }
    return drawings;
}

// An ODT file read back, with the drawing template when one is given: whether it loaded, what the
// reader said, the text and the drawings found.
struct ReadBack
{
    bool loaded = false;
    wxString error;
    wxString log;
    wxString text;
    std::vector<wxRichTextDrawingInfo> drawings;
};

// Loads into a buffer of its own and gathers the results in a ReadBack, because reader and buffer
// are gone when it returns. Null templates are a case the tests use: the file then loads without
// the drawing template. A failed load is reported in the loaded member and left for the caller to
// check.
ReadBack ReadWithDrawings(const wxString& path, wxRichTextSpecialObjectTemplates* templates)
{
    wxRichTextODTImportHandler reader;
    reader.SetSpecialObjectTemplates(templates);
    wxRichTextStyleSheet sheet;
    wxRichTextBuffer read;
    read.SetStyleSheet(&sheet);
    ReadBack back;
    back.loaded = reader.LoadFile(&read, path);
    back.error = reader.GetError();
    back.log = reader.GetImportLog();
    back.text = read.GetText();
    back.drawings = DrawingsOf(read);
    // Detached before both go out of scope, as the fixture does with its own buffer.
    read.SetStyleSheet(nullptr);
    return back;
}

// Takes drawings with all three forms, with an SVG alone and with a formula alone through a save
// and a load.
TEST_F(ODTDrawingTest, DrawingsReadBackAreDrawingsWithTheirFormulaSVGAndBitmap)
{
    m_drawing->GetOptions().SetString("Formats", "");
    AddDrawing(kMathML, kSVG, true);
    AddDrawing("", kSVG, false);
    AddDrawing(kMathML, "", false);
    TempDir folder;
    std::vector<std::string> order;
    Write(folder, order);

    const ReadBack back = ReadWithDrawings(folder.File("drawing.odt"), &m_templates);
    ASSERT_TRUE(back.loaded) << back.error;
    const std::vector<wxRichTextDrawingInfo>& drawings = back.drawings;
    ASSERT_EQ(3u, drawings.size()) << back.text;
    // What comes back is the text of the part in the package, not the string handed in, hence
    // kFormulaPart and not kMathML.
    EXPECT_EQ(kFormulaPart, drawings[0].m_mathML.utf8_string());
    EXPECT_EQ(kSVGPart, drawings[0].m_svg.utf8_string());
    EXPECT_TRUE(drawings[0].m_imageBlock.IsOk()) << "the bitmap comes with the drawing";
    EXPECT_EQ("A figure & its <text>", drawings[0].m_alt);
    // A form the drawing never had must come back empty, not filled from a neighbouring drawing:
    // the first one has a formula, this one has none.
    EXPECT_EQ("", drawings[1].m_mathML);
    EXPECT_EQ(kSVGPart, drawings[1].m_svg.utf8_string());
    EXPECT_EQ(kFormulaPart, drawings[2].m_mathML.utf8_string());
    EXPECT_EQ("", drawings[2].m_svg);

    // Without the drawing template the frame's bitmap is a picture; the SVG and formula are lost.
    const ReadBack pictures = ReadWithDrawings(folder.File("drawing.odt"), nullptr);
    ASSERT_TRUE(pictures.loaded);
    // The list holds fields of the type "drawing-object", so plain pictures don't count.
    EXPECT_TRUE(pictures.drawings.empty());
}

// A drawing from outside keeps nothing that would run or reach outside the book.
TEST_F(ODTDrawingTest, AnImportedDrawingLosesItsScriptsAndOutsideReferences)
{
    // The SVG must get into the file for this test to say anything about reading it, so that form
    // is asked for by name.
    m_drawing->GetOptions().SetString("Formats", "svg");
    // One sample of each thing to be dropped: an event attribute, a script element, foreign
    // markup, and outside references written both as xlink:href and as plain href. The reference
    // to "#dot" stays within the picture and has to survive.
    AddDrawing("", "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
                   "width=\"10\" height=\"10\" onload=\"steal()\"><script>steal()</script>"
                   "<foreignObject><div xmlns=\"http://www.w3.org/1999/xhtml\">x</div></foreignObject>"
                   "<image xlink:href=\"file:///etc/passwd\"/><image href=\"https://example.org/t.png\"/>"
                   "<use xlink:href=\"#dot\"/><circle id=\"dot\" r=\"2\"/></svg>",
               false);
    TempDir folder;
    std::vector<std::string> order;
    Write(folder, order);
    const ReadBack back = ReadWithDrawings(folder.File("drawing.odt"), &m_templates);
    ASSERT_TRUE(back.loaded) << back.error;
    const std::vector<wxRichTextDrawingInfo>& drawings = back.drawings;
    ASSERT_EQ(1u, drawings.size());
    const wxString& svg = drawings[0].m_svg;
    // "steal" covers the onload attribute and the script's body alike, "passwd" and "example.org"
    // the two outside images.
    for (const char* gone : {"steal", "script", "foreignObject", "passwd", "example.org"})
        EXPECT_EQ(wxNOT_FOUND, svg.Find(gone)) << gone << "\n" << svg;
    for (const char* kept : {"xlink:href=\"#dot\"", "<circle id=\"dot\" r=\"2\"/>"})
        EXPECT_NE(wxNOT_FOUND, svg.Find(kept)) << kept << "\n" << svg;
    // The words come from the reader's log, so the removal is reported to whoever imports the
    // file.
    EXPECT_NE(wxNOT_FOUND, back.log.Find("left out")) << back.log;
}

// A formula LibreOffice embeds (its own sub-document and replacement picture) comes in as a drawing
// with its MathML.
TEST_F(ODTDrawingTest, ALibreOfficeFormulaComesInAsADrawing)
{
    const wxString soffice = FindFileInPath("soffice");
    if (soffice.empty())
        GTEST_SKIP() << "soffice is not installed (scripts/setup-deps.sh installs it)";
    if (!wxFileName::FileExists("/usr/lib/libreoffice/program/libsmlo.so"))
        GTEST_SKIP() << "LibreOffice's formula module is not installed (libreoffice-math-nogui)";
    TempDir folder;
    // A flat document, one XML file with the MathML written straight into the draw:object, so no
    // package has to be built by hand. LibreOffice turns it into a real package with the formula
    // as a sub-document.
    const std::string source =
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?><office:document "
              "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
              "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
              "xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\" "
              "xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\" "
              "xmlns:math=\"http://www.w3.org/1998/Math/MathML\" office:version=\"1.3\" "
              "office:mimetype=\"application/vnd.oasis.opendocument.text\"><office:body><office:text>"
              "<text:p>Area: <draw:frame draw:name=\"Area\" text:anchor-type=\"as-char\" svg:width=\"2cm\" "
              "svg:height=\"0.6cm\"><draw:object><math:math><math:mi>r</math:mi><math:mo>+</math:mo>"
              "<math:mn>7</math:mn></math:math></draw:object></draw:frame></text:p>"
              "</office:text></office:body></office:document>";
    ASSERT_TRUE(WriteBytes(folder.File("formula.fodt"), std::vector<unsigned char>(source.begin(), source.end())));
    // A profile inside the temporary folder keeps the run apart from the user's own settings and
    // from a LibreOffice that is already open.
    const std::string profile = "-env:UserInstallation=file://" + folder.File("profile").ToStdString();
    std::string said;
    // The output folder and the source are given relative to the working directory, which is the
    // temporary folder. The converted file keeps its base name, so formula.fodt becomes
    // out/formula.odt.
    ASSERT_TRUE(Produce(soffice.ToStdString(),
                        {profile, "--headless", "--norestore", "--convert-to", "odt", "--outdir", "out",
                         "formula.fodt"},
                        folder.Path(), folder.File("out/formula.odt"), said))
        << said;
    const ReadBack back = ReadWithDrawings(folder.File("out/formula.odt"), &m_templates);
    ASSERT_TRUE(back.loaded);
    const std::vector<wxRichTextDrawingInfo>& drawings = back.drawings;
    ASSERT_EQ(1u, drawings.size()) << back.text;
    // The source wrote this element with a math: prefix; the drawing must hold it without one.
    EXPECT_NE(wxNOT_FOUND, drawings[0].m_mathML.Find("<mn>7</mn>")) << drawings[0].m_mathML;
    EXPECT_EQ("Area", drawings[0].m_name);
}

TEST_F(ODTDrawingTest, LibreOfficeShowsTheFormulaAndThePicture)
{
    const wxString soffice = FindFileInPath("soffice");
    const wxString pdftotext = FindFileInPath("pdftotext");
    if (soffice.empty() || pdftotext.empty())
        GTEST_SKIP() << "soffice or pdftotext is not installed (scripts/setup-deps.sh installs them)";
    m_drawing->GetOptions().SetString("Formats", "");
    AddDrawing(kMathML, "", false);
    AddDrawing(kMathML, "", true);
    AddDrawing("", kSVG, true);
    // Ordinary text at the end shows that the document is still read past the last drawing.
    m_buffer.AddParagraph("The words after the drawings.");
    TempDir folder;
    wxRichTextODTHandler writer;
    ASSERT_TRUE(writer.SaveFile(&m_buffer, folder.File("drawing.odt")));
    const std::string profile = "-env:UserInstallation=file://" + folder.File("profile").ToStdString();
    std::string said;
    ASSERT_TRUE(Produce(soffice.ToStdString(),
                        {profile, "--headless", "--norestore", "--convert-to", "pdf", "--outdir", "out",
                         "drawing.odt"},
                        folder.Path(), folder.File("out/drawing.pdf"), said))
        << said;
    // pdftotext gives characters, not pixels. The word Lighthouse can therefore be found if the
    // SVG was drawn with its text, but not if its bitmap was shown instead.
    ASSERT_TRUE(Produce(pdftotext.ToStdString(), {"out/drawing.pdf", "drawing.txt"}, folder.Path(),
                        folder.File("drawing.txt"), said))
        << said;
    const std::vector<unsigned char> bytes = ReadBytes(folder.File("drawing.txt"));
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_NE(std::string::npos, text.find("Lighthouse")) << "the SVG is drawn, not its bitmap\n" << text;
    EXPECT_NE(std::string::npos, text.find("The words after the drawings.")) << text;
    // A formula with a bitmap shows the bitmap as its replacement picture until it is edited; one
    // without is drawn by LibreOffice's formula module when that is installed.
    if (wxFileName::FileExists("/usr/lib/libreoffice/program/libsmlo.so"))
        EXPECT_NE(std::string::npos, text.find("42")) << "the formula is drawn\n" << text;
}

} // namespace
