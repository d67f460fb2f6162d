// Drawings made into PNG pictures: the outside converters' command lines, the scaling rules of a
// configuration, the conversion of one drawing by the built-in renderer or an outside command, and
// F9's pass over every book section.

#include "BuildTestSupport.h"
#include "build/qbBookBuilder.h"
#include "project/InMemoryProject.h"
#include "support/TestSupport.h"

#include "build/prepare/DrawingConversion.h"
#include "build/prepare/SpecialSections.h"
#include "documents/qbTextSectionScrap.h"
#include "foundation/AppFolders.h"
#include "foundation/OutsidePrograms.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbProject.h"
#include "project/qbSectionSourceMap.h"
#include "richtextutils/templates/wxRichTextDrawingInfo.h"
#include "richtextutils/templates/wxRichTextDrawingObjectTemplate.h"
#include "richtextutils/templates/wxRichTextImageField.h"
#include "richtextutils/wxRichTextLineNumbers.h"
#include "richtextutils/wxRichTextObjectIterator.h"
#include "richtextutils/wxRichTextSpecialObject.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/imagpng.h>
#include <wx/mstream.h>
#include <wx/utils.h>

#include <algorithm>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

using namespace quobe::test;

// Both file names hold a space, so each row shows where quotes are added. A method the function
// does not know, as in the GIMP row, gives an empty command line.
TEST(SVGConversionCommand, EachMethodGivesItsCommandLine)
{
    struct Case
    {
        const char* method;
        // For ImageMagick and Inkscape this is the program's path alone; for Custom it is the
        // whole command line with its keywords.
        const char* program;
        // With wxDefaultSize the ImageMagick and Inkscape command lines carry no size options at
        // all.
        wxSize size;
        const char* options;
        const char* expected;
    };
    // A custom command is filled in as it stands. A keyword is replaced wherever it occurs, no
    // quotes are put round a bare %INPUTFILENAME%, and empty options leave the spaces on both
    // sides of the keyword, hence the double space before -o in the first Custom row.
    const Case cases[] = {
        {"ImageMagick", "/usr/bin/convert", {300, 200}, "",
         "\"/usr/bin/convert\" -size 300x200 -synchronize -background none \"/t/a b.svg\" \"/t/a b.png\""},
        // A program path already quoted is not quoted again; options come before the files.
        {"ImageMagick", "\"/opt/my magick/convert\"", wxDefaultSize, "-density 150",
         "\"/opt/my magick/convert\" -synchronize -background none -density 150 \"/t/a b.svg\" \"/t/a b.png\""},
        {"Inkscape", "inkscape", {64, 48}, "",
         "\"inkscape\" --export-width=64 --export-height=48 --export-background-opacity=0 --export-type=png "
         "--export-filename=\"/t/a b.png\" \"/t/a b.svg\""},
        {"Inkscape", "/usr/bin/inkscape", wxDefaultSize, "--export-dpi=192",
         "\"/usr/bin/inkscape\" --export-background-opacity=0 --export-dpi=192 --export-type=png "
         "--export-filename=\"/t/a b.png\" \"/t/a b.svg\""},
        // Without a size the size keywords stay as they are.
        {"Custom", "rsvg-convert -w %WIDTH% -h %HEIGHT% %CUSTOMOPTIONS% -o \"%OUTPUTFILENAME%\" \"%INPUTFILENAME%\"",
         wxDefaultSize, "",
         "rsvg-convert -w %WIDTH% -h %HEIGHT%  -o \"/t/a b.png\" \"/t/a b.svg\""},
        {"Custom", "conv %INPUTFILENAME% %INPUTFILENAME% %WIDTH%x%HEIGHT% %CUSTOMOPTIONS%", {10, 20}, "-q",
         "conv /t/a b.svg /t/a b.svg 10x20 -q"},
        {"GIMP", "gimp", {10, 20}, "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected,
                  MakeSVGConversionCommand(c.method, c.program, "/t/a b.svg", "/t/a b.png", c.size, c.options))
            << c.method << " " << c.program;
}

// The order of the rules does not matter, and a threshold must lie strictly above the width. In
// the row with four rules a width of 32 is not below 32, so <64 is the smallest that fits and its
// factor 4 turns 32x16 into 128x64. A width of 1200 lies above both thresholds of its row and is
// not scaled.
TEST(SVGConversionSize, TheSmallestThresholdAboveThePicturesWidthScalesIt)
{
    struct Case
    {
        const char* rules;
        const char* width;
        const char* height;
        bool scaled;
        // The width the call reports even when it does not scale. It is 0 when either dimension
        // has a unit such as mm or pt, so a plain width of 30 beside a height of 20pt also gives
        // 0.
        int declaredWidth;
        // The value -5 is what the test puts in before the call, so (-5, -5) means that the new
        // size was left untouched.
        wxSize result;
    };
    const Case cases[] = {
        {"<500:*2;<1000:*1.5", "300", "200", true, 300, {600, 400}},
        {"<500:*2;<1000:*1.5", "700px", "100px", true, 700, {1050, 150}},
        {"<500:*2;<1000:*1.5", "1200", "100", false, 1200, {-5, -5}},
        {"<1000:*1.5; <500:*2", "300", "200", true, 300, {600, 400}},
        {"<10000:*1;<100:*2;<64:*4;<32:*8", "32", "16", true, 32, {128, 64}},
        // A factor of one changes nothing, so there is no new size.
        {"<10000:*1", "50", "40", false, 50, {-5, -5}},
        {"", "32", "16", false, 32, {-5, -5}},
        {"(none)", "32", "16", false, 32, {-5, -5}},
        {"<500:*2", "30mm", "20mm", false, 0, {-5, -5}},
        {"<500:*2", "30", "20pt", false, 0, {-5, -5}},
    };
    TempDir dir;
    const wxString path = dir.File("picture.svg");
    qbBuildConfiguration configuration;
    // One file is rewritten for each row. It has to be closed before the size is asked for, or the
    // SVG could still sit in the write buffer.
    for (const Case& c : cases) {
        wxFFile file(path, "wb");
        file.Write(wxString::Format("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%s\" height=\"%s\"/>",
                                    c.width, c.height));
        file.Close();
        configuration.SetString("SVG conversion scaling", c.rules);
        // The width starts at -1, so that an expected 0 proves the call has written it.
        int width = -1, height = -1, newWidth = -5, newHeight = -5;
        EXPECT_EQ(c.scaled, configuration.GetSVGConversionSize(path, width, height, newWidth, newHeight))
            << c.rules << " " << c.width;
        EXPECT_EQ(c.declaredWidth, width) << c.rules << " " << c.width;
        EXPECT_EQ(c.result, wxSize(newWidth, newHeight)) << c.rules << " " << c.width;
    }
    // A file that is not there is no error of its own: the answer is false and the width is set to
    // 0, as for a size that cannot be used.
    int width = -1, height = -1, newWidth = 0, newHeight = 0;
    EXPECT_FALSE(configuration.GetSVGConversionSize(dir.File("none.svg"), width, height, newWidth, newHeight));
    EXPECT_EQ(0, width);
}

// The size and colour are chosen to tell pictures apart: a rendering of this drawing is blue and
// 40x30, the bitmap a drawing may start with is 8x6, and the test's own converter delivers a red
// 12x9.
const char* const kDrawingSVG = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"30\">"
                                "<rect width=\"40\" height=\"30\" fill=\"#0000ff\"/></svg>";

// The decoded picture of a drawing; an empty image when it has none.
wxImage DrawingPicture(wxRichTextObject* drawing)
{
    wxRichTextDrawingInfo info;
    info.ReadFromField(drawing);
    if (!info.m_imageBlock.IsOk() || info.m_imageBlock.GetDataSize() == 0)
        return wxImage();
    // The stream reads the block's memory in place, so info has to stay alive until the image is
    // loaded. Bytes that cannot be decoded also give an image that is not OK.
    wxMemoryInputStream stream(info.m_imageBlock.GetData(), info.m_imageBlock.GetDataSize());
    wxImage image;
    image.LoadFile(stream, info.m_imageBlock.GetImageType());
    return image;
}

// A host whose preferences choose an outside converter.
class ConverterHost : public RecordingHost
{
public:
    wxString GetSVGConversionMethod() const override { return m_method; }
    // The command is handed out for the chosen method alone; a question about another method gets
    // an empty string. With m_command left empty, the tests below get the built-in renderer.
    wxString GetSVGConversionCommand(const wxString& method) const override
    {
        return method == m_method ? m_command : wxString();
    }
    wxString m_method = "ImageMagick";
    wxString m_command;
};

// Converts drawings in a buffer of its own, without a stored section. A test adds a drawing with
// AddDrawing, runs Convert over the whole buffer, then reads the result from the drawing's field
// and the warnings from the project. The configuration starts with "Always", so a test that wants
// another rule must set it first.
class DrawingPictureTest : public testing::Test
{
protected:
    DrawingPictureTest()
    {
        // The handler list belongs to the whole process and outlives the fixture, so the PNG
        // handler is added once and then found by later tests.
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
            wxImage::AddHandler(new wxPNGHandler);
        m_registry.Add(m_template = new wxRichTextDrawingObjectTemplate);
        m_registry.BuildIndex();
        m_buffer.DeleteChildren();
        m_configuration.SetString("SVG conversion", "Always");
        qbBuildHost::Set(&m_host);
    }
    // The host is a member of the fixture. This body runs before the members are destroyed, so the
    // global pointer is cleared while it still points at a living object.
    ~DrawingPictureTest() override { qbBuildHost::Set(nullptr); }

    // A drawing of the SVG in a paragraph of its own; with a small green bitmap when asked.
    wxRichTextObject* AddDrawing(const wxString& svg, const wxString& name, bool bitmap = false)
    {
        // The buffer owns the paragraph and the paragraph owns the field. The returned pointer is
        // therefore good until the buffer's children are deleted, and the caller must not delete
        // it.
        auto* paragraph = new wxRichTextParagraph("Figure: ", &m_buffer);
        m_buffer.AppendChild(paragraph);
        wxRichTextSpecialObject special(m_template);
        wxRichTextObject* field = m_template->CreateObject(special, wxRichTextAttr());
        paragraph->AppendChild(field);
        // The info is a copy of what the field holds. Changes to it reach the drawing through
        // StoreInField, so that call has to come after the last assignment.
        wxRichTextDrawingInfo info;
        info.ReadFromField(field);
        info.m_svg = svg;
        info.m_name = name;
        if (bitmap) {
            wxImage green(8, 6);
            green.SetRGB(wxRect(0, 0, 8, 6), 0, 200, 0);
            info.m_imageBlock.MakeImageBlock(green, wxBITMAP_TYPE_PNG, 80);
        }
        info.StoreInField(field);
        // Appending children does not renumber the text positions, so the ranges are brought up to
        // date before anything walks or converts the buffer.
        m_buffer.UpdateRanges();
        return field;
    }

    // The mode is a set of bits: 1 converts whatever the configuration says, 2 lets an existing
    // picture be replaced, and 4 keeps the converter's output out of the host's log. The tests
    // compare the result with the number of drawings converted.
    int Convert(int mode)
    {
        // The line numbers are built anew for each run, because the test may have changed the
        // buffer since the last one.
        m_numbers.Build(&m_buffer);
        return qbBookBuilder(m_project).ConvertDrawingObjects(m_configuration, m_sourceMap, nullptr, m_buffer, nullptr,
                                               &m_numbers, mode);
    }

    std::vector<wxString> Messages()
    {
        std::vector<wxString> texts;
        const ebEpubErrors& messages = m_project.GetAllBuildMessages();
        for (size_t i = 0; i < messages.GetCount(); ++i)
            texts.push_back(messages.Item(i).GetText());
        return texts;
    }

    // A converter script: it notes its arguments, prints a line and then runs the body.
    wxString Script(const wxString& body, const wxString& name = "convert.sh")
    {
        // The arguments are written one to a line into arguments.txt, which each run overwrites.
        // The body can use "$2" as the output file because the tests' command lines pass the input
        // first and the output second. The echoed line is there to be found in the host's log.
        const wxString path = m_dir.File(name);
        wxFFile file(path, "wb");
        file.Write("#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + m_dir.File("arguments.txt") +
                   "'\necho converting\n" + body + "\n");
        // The script must be completely written and executable before a conversion tries to start
        // it.
        file.Close();
        chmod(path.fn_str(), 0700);
        return path;
    }

    wxString Arguments() const
    {
        wxString text;
        wxFFile(m_dir.File("arguments.txt")).ReadAll(&text);
        return text;
    }

    // Nothing of a conversion stays in the temporary folder.
    void ExpectNoConversionFiles()
    {
        // The conversion works in a folder named after the process id, so the name can be worked
        // out here without asking the builder for it.
        const wxString folder = GetTemporaryFolder() + wxString::Format("/svg-%lu", wxGetProcessId());
        EXPECT_FALSE(wxFileName::DirExists(folder)) << folder;
    }

    TempDir m_dir;
    ConverterHost m_host;
    wxRichTextSpecialObjectTemplates m_registry;
    // Points to the template that was added to the registry; AddDrawing creates its fields from
    // it.
    wxRichTextDrawingObjectTemplate* m_template = nullptr;
    qbProject m_project;
    qbBuildConfiguration m_configuration;
    qbSectionSourceMap m_sourceMap{"(unknown)"};
    wxRichTextLineNumbers m_numbers;
    wxRichTextBuffer m_buffer;
};

// Mode 4 neither forces nor asks for replacement, so the "Always" of the fixture decides. That is
// also why the second run may replace the picture made by the first.
TEST_F(DrawingPictureTest, TheBuiltInRendererMakesThePictureAtItsDeclaredOrScaledSize)
{
    wxRichTextObject* drawing = AddDrawing(kDrawingSVG, "../Figure one.svg");
    EXPECT_EQ(1, Convert(4));
    EXPECT_TRUE(Messages().empty()) << ::testing::PrintToString(Messages());
    wxImage picture = DrawingPicture(drawing);
    ASSERT_TRUE(picture.IsOk());
    EXPECT_EQ(wxSize(40, 30), picture.GetSize());
    // Reads the middle of the 40x30 picture, away from edges that a renderer may blend.
    EXPECT_EQ(255, picture.GetBlue(20, 15));
    wxRichTextDrawingInfo info;
    info.ReadFromField(drawing);
    EXPECT_EQ(wxBITMAP_TYPE_PNG, info.m_imageBlock.GetImageType());
    EXPECT_TRUE(info.m_showImage);
    EXPECT_EQ("Figure one.png", info.m_name) << "the name cannot lead out of the folder";
    EXPECT_EQ(kDrawingSVG, info.m_svg) << "the SVG stays beside its picture";
    EXPECT_TRUE(m_host.m_log.empty()) << "mode 4 keeps the log window out of it";
    ExpectNoConversionFiles();

    // The width 40 is below 100, so the factor 2 makes 80x60. The picture is drawn again from the
    // SVG that the first run left in place.
    m_configuration.SetString("SVG conversion scaling", "<100:*2");
    EXPECT_EQ(1, Convert(4));
    EXPECT_EQ(wxSize(80, 60), DrawingPicture(drawing).GetSize());
}

TEST_F(DrawingPictureTest, WhenToConvertFollowsTheConfigurationAndTheMode)
{
    struct Case
    {
        const char* when;
        int mode;
        bool hadBitmap;
        int converted;
    };
    // Without bit 1 the configuration decides: "Always" replaces a picture, "If bitmap absent"
    // keeps it unless bit 2 is set, and an empty setting counts as "Never". With bit 1 the
    // configuration no longer matters, and an existing picture stays unless bit 2 is set too.
    const Case cases[] = {
        {"Never", 4, false, 0},          {"Never", 1 | 4, false, 1},
        {"Always", 4, true, 1},          {"If bitmap absent", 4, false, 1},
        {"If bitmap absent", 4, true, 0}, {"If bitmap absent", 2 | 4, true, 1},
        {"", 4, false, 0},
        // Forced, as Update Book Sections does, a picture is replaced only when that is asked too.
        {"Always", 1 | 4, true, 0},      {"Never", 1 | 2 | 4, true, 1},
    };
    for (const Case& c : cases) {
        // Removes the drawing of the row before, so that the count returned by Convert speaks of
        // this row's drawing alone.
        m_buffer.DeleteChildren();
        wxRichTextObject* drawing = AddDrawing(kDrawingSVG, "figure", c.hadBitmap);
        m_configuration.SetString("SVG conversion", c.when);
        EXPECT_EQ(c.converted, Convert(c.mode)) << c.when << " " << c.mode;
        // The size tells where the picture came from: 40x30 was rendered from the SVG, 8x6 is the
        // bitmap the drawing began with, and (0, 0) stands for no picture.
        const wxSize expected = c.converted ? wxSize(40, 30) : c.hadBitmap ? wxSize(8, 6) : wxSize(0, 0);
        const wxImage picture = DrawingPicture(drawing);
        EXPECT_EQ(expected, picture.IsOk() ? picture.GetSize() : wxSize(0, 0)) << c.when << " " << c.mode;
    }
}

TEST_F(DrawingPictureTest, AnOutsideConverterIsRunWithTheFilesAndSizeAndItsPictureTaken)
{
    // The converter's picture: a red one of its own size, so that it is told from the renderer's.
    wxImage red(12, 9);
    red.SetRGB(wxRect(0, 0, 12, 9), 255, 0, 0);
    const wxString made = m_dir.File("made.png");
    ASSERT_TRUE(red.SaveFile(made, wxBITMAP_TYPE_PNG));
    m_host.m_method = "Custom";
    // The script copies the prepared red picture to its second argument, the output file. The
    // quotes round the script and the two file names keep each a single argument even with a space
    // in it, as in "Figure 2.svg".
    m_host.m_command = "\"" + Script("cp '" + made + "' \"$2\"") +
                       "\" \"%INPUTFILENAME%\" \"%OUTPUTFILENAME%\" %WIDTH% %HEIGHT% %CUSTOMOPTIONS%";
    m_configuration.SetString("SVG conversion scaling", "<100:*2");
    m_configuration.SetString("SVG conversion custom options", "--quiet");

    wxRichTextObject* drawing = AddDrawing(kDrawingSVG, "Figure 2.svg");
    wxString error;
    // Mode 0 leaves bit 4 out, so the command line and the converter's output reach the log that
    // is checked below.
    EXPECT_EQ(1, qbBookBuilder(m_project).ConvertDrawingSVGToPNG(m_configuration, drawing, error, 0));
    EXPECT_EQ("", error);
    // The converter was asked for 80x60 but wrote 12x9. Its file is taken as it is and not resized
    // to the size asked for.
    EXPECT_EQ(wxSize(12, 9), DrawingPicture(drawing).GetSize());

    const wxString folder = GetTemporaryFolder() + wxString::Format("/svg-%lu", wxGetProcessId());
    // The scaling rule doubles 40x30, so the converter receives 80 and 60. The output file takes
    // the drawing's name with its extension changed to png.
    EXPECT_EQ(folder + "/Figure 2.svg\n" + folder + "/Figure 2.png\n80\n60\n--quiet\n", Arguments());
    // The log holds the command line first and then the one line the script printed. The count is
    // asserted because both entries are indexed next.
    ASSERT_EQ(2u, m_host.m_log.size()) << ::testing::PrintToString(m_host.m_log);
    EXPECT_TRUE(m_host.m_log[0].Contains("--quiet")) << m_host.m_log[0];
    EXPECT_EQ("converting", m_host.m_log[1]);
    ExpectNoConversionFiles();
}

// Covers three stages at which a conversion can fail: the program does not start, it ends without
// writing a file, or it writes a file that is no picture. Each has to give exactly one warning and
// leave the drawing without a picture.
TEST_F(DrawingPictureTest, AConverterThatFailsLeavesTheDrawingAndSaysWhy)
{
    struct Case
    {
        const char* name;
        wxString command;
        const char* reason;
    };
    const wxString missing = m_dir.File("no-such-converter");
    // Both scripts are written while this table is built, before the first row runs. They need
    // names of their own, or the second would overwrite the first.
    const Case cases[] = {
        {"not started", "\"" + missing + "\" \"%INPUTFILENAME%\" \"%OUTPUTFILENAME%\"", "could not be started"},
        {"no picture", "\"" + Script("exit 3", "silent.sh") + "\" \"%INPUTFILENAME%\" \"%OUTPUTFILENAME%\"", "was not created"},
        {"not a picture", "\"" + Script("echo text > \"$2\"", "text.sh") + "\" \"%INPUTFILENAME%\" \"%OUTPUTFILENAME%\"",
         "could not be read"},
    };
    m_host.m_method = "Custom";
    for (const Case& c : cases) {
        // The project keeps its messages from one conversion to the next, so they are cleared for
        // the count of one to hold in each row.
        m_project.GetAllBuildMessages().Clear();
        m_buffer.DeleteChildren();
        m_host.m_command = c.command;
        wxRichTextObject* drawing = AddDrawing(kDrawingSVG, "figure");
        EXPECT_EQ(0, Convert(4)) << c.name;
        const std::vector<wxString> messages = Messages();
        ASSERT_EQ(1u, messages.size()) << c.name;
        EXPECT_TRUE(messages[0].StartsWith("WARNING (Quobe): ")) << messages[0];
        EXPECT_TRUE(messages[0].Contains(c.reason)) << c.name << ": " << messages[0];
        EXPECT_FALSE(DrawingPicture(drawing).IsOk()) << c.name;
        ExpectNoConversionFiles();
    }
}

// Both calls return 0, and the error text is what tells them apart: it names the resource that was
// not found, and stays empty for a drawing that has nothing to convert.
TEST_F(DrawingPictureTest, ANamedResourceThatIsNotThereIsReported)
{
    wxRichTextObject* drawing = AddDrawing("", "figure");
    wxRichTextDrawingInfo info;
    info.ReadFromField(drawing);
    info.m_svgResource = "pictures/map.svg";
    info.StoreInField(drawing);
    wxString error;
    EXPECT_EQ(0, qbBookBuilder(m_project).ConvertDrawingSVGToPNG(m_configuration, drawing, error, 4));
    EXPECT_EQ("Resource pictures/map.svg was not found when converting SVG.", error);

    // A drawing without any SVG has nothing to convert and nothing to report.
    error.clear();
    EXPECT_EQ(0, qbBookBuilder(m_project).ConvertDrawingSVGToPNG(m_configuration, AddDrawing("", "empty"), error, 4));
    EXPECT_EQ("", error);
}

// Runs the update over a whole in-memory project. The drawings here live in the stored text of
// sections, so a test makes them with SectionWithDrawing and reads them back with
// StoredPictureSize; no pointer to a drawing is kept across the update.
class DrawingUpdateTest : public InMemoryProjectTest
{
protected:
    DrawingUpdateTest()
    {
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
            wxImage::AddHandler(new wxPNGHandler);
        m_registry.Add(m_template = new wxRichTextDrawingObjectTemplate);
        m_registry.BuildIndex();
        // Makes this registry the current one for the process, which the fixture for single
        // drawings does not do.
        wxRichTextSpecialObjectTemplates::SetCurrent(&m_registry);
        m_project.EnsureRootFolders();
        qbBuildHost::Set(&m_host);
        // The configuration has to be in the project before it can be chosen by its name.
        m_project.GetProjectData().m_configurations.AddConfiguration(qbBuildConfiguration("Book", ""));
        m_project.SetCurrentConfiguration("Book");
    }
    ~DrawingUpdateTest() override
    {
        // Both global pointers refer to members of this fixture, so they are cleared here, before
        // those members are destroyed.
        qbBuildHost::Set(nullptr);
        wxRichTextSpecialObjectTemplates::SetCurrent(nullptr);
    }

    // Builds the drawing in a local buffer and stores that in the section. The buffer and its
    // field are gone on return, so the caller gets the section and no drawing.
    qbTextSectionScrap* SectionWithDrawing(const wxString& title, bool bitmap)
    {
        auto* section = Add<qbTextSectionScrap>(m_project.GetContentFolder(), title);
        section->SetLoaded(true);
        wxRichTextBuffer buffer;
        auto* paragraph = new wxRichTextParagraph("Map: ", &buffer);
        buffer.AppendChild(paragraph);
        wxRichTextSpecialObject special(m_template);
        wxRichTextObject* field = m_template->CreateObject(special, wxRichTextAttr());
        paragraph->AppendChild(field);
        wxRichTextDrawingInfo info;
        info.ReadFromField(field);
        info.m_svg = kDrawingSVG;
        info.m_name = "map";
        if (bitmap) {
            wxImage small(8, 6);
            info.m_imageBlock.MakeImageBlock(small, wxBITMAP_TYPE_PNG, 80);
        }
        info.StoreInField(field);
        buffer.UpdateRanges();
        section->StoreFromBuffer(buffer);
        // Storing the text is part of the setup. The section is marked unmodified afterwards, so
        // that a later save comes from what the update changed.
        section->SetModified(false);
        return section;
    }

    // The size of the stored drawing's picture; (0, 0) without one.
    wxSize StoredPictureSize(qbTextSectionScrap* section)
    {
        // Loads the stored text into a fresh buffer, so the size shows what the section really
        // keeps. If a section had several drawings with pictures, the last one would count; the
        // sections made here have one.
        wxRichTextBuffer buffer;
        EXPECT_TRUE(section->LoadIntoBuffer(buffer, nullptr));
        wxSize size(0, 0);
        wxRichTextObjectIterator walk;
        walk.Init(&buffer, wxRichTextObjectIterator::Descend);
        for (bool on = walk.FirstObject(); on; on = walk.NextObject())
            if (IsSpecialObject(walk.GetObject(), "drawing-object")) {
                const wxImage picture = DrawingPicture(walk.GetObject());
                if (picture.IsOk())
                    size = picture.GetSize();
            }
        buffer.SetStyleSheet(nullptr);
        return size;
    }

    ConverterHost m_host;
    wxRichTextSpecialObjectTemplates m_registry;
    wxRichTextDrawingObjectTemplate* m_template = nullptr;
};

// The first pass gives the bare section a 40x30 picture and leaves the 8x6 one alone; the second,
// with overwriteImages set, replaces that one too. A section in which nothing was converted must
// not be saved.
TEST_F(DrawingUpdateTest, UpdateBookSectionsConvertsMissingPicturesOrAllOfThemAndSavesTheSections)
{
    qbTextSectionScrap* bare = SectionWithDrawing("Bare", false);
    qbTextSectionScrap* pictured = SectionWithDrawing("Pictured", true);
    qbUpdateOptions options;
    options.drawings = true;
    // Drops the calls recorded while the sections were set up, so that the saves found below were
    // made by the update.
    CallLog().clear();
    ASSERT_TRUE(qbBookBuilder(m_project).UpdateSpecialSections(nullptr, &options, nullptr, false));
    EXPECT_EQ(wxSize(40, 30), StoredPictureSize(bare));
    EXPECT_EQ(wxSize(8, 6), StoredPictureSize(pictured)) << "only missing pictures are made";
    // This refers to the live log and is not a copy, so the saves of the first pass are checked
    // before the second pass starts.
    const std::vector<std::string>& calls = CallLog();
    EXPECT_NE(calls.end(), std::find(calls.begin(), calls.end(), "storage.SaveDocument(Bare)"))
        << "the converted section is saved: " << ::testing::PrintToString(calls);
    EXPECT_EQ(calls.end(), std::find(calls.begin(), calls.end(), "storage.SaveDocument(Pictured)"));

    options.overwriteImages = true;
    ASSERT_TRUE(qbBookBuilder(m_project).UpdateSpecialSections(nullptr, &options, nullptr, false));
    EXPECT_EQ(wxSize(40, 30), StoredPictureSize(pictured));
}

} // namespace

namespace {

// The converters themselves, where this machine has them. Whether a converter can read SVG at all
// depends on how it was built (an ImageMagick without an SVG reader runs and writes nothing), so
// the program is first asked to convert a file by hand; the drawing must then fare the same way.
TEST_F(DrawingPictureTest, TheInstalledConvertersRunForRealAndTheirPictureOrTheirFailureIsTaken)
{
    struct Converter
    {
        wxString method;
        wxString program;
        wxString probe; // the command that converts in.svg to out.png by hand
    };
    // The arguments are program, input and output, in that order. Inkscape's line names the output
    // before the input, so it picks them by position with %3$s and %2$s.
    const std::vector<Converter> converters = {
        {"ImageMagick", "convert", "\"%s\" -background none \"%s\" \"%s\""},
        {"Inkscape", "inkscape", "\"%1$s\" --export-type=png --export-filename=\"%3$s\" \"%2$s\""},
    };
    int found = 0;
    for (const Converter& c : converters) {
        SCOPED_TRACE(c.method);
        const wxString program = FindProgramInPath(c.program);
        if (program.empty())
            continue;
        ++found;
        const wxString in = m_dir.File("in.svg");
        const wxString out = m_dir.File("out.png");
        // Both converters use the same output name. Without this, a picture left by the first
        // could make the second look able to convert.
        wxRemoveFile(out);
        // The temporary file object is destroyed at the end of the statement, which closes the
        // file before the converter reads it.
        wxFFile(in, "wb").Write(wxString(kDrawingSVG));
        wxArrayString output, errors;
        wxExecute(wxString::Format(c.probe, program, in, out), output, errors, wxEXEC_SYNC);
        wxImage probed;
        // The exit code is not asked, since a converter can run and write nothing. What counts is
        // a file that loads as a PNG.
        const bool converts = wxFileName::FileExists(out) && probed.LoadFile(out, wxBITMAP_TYPE_PNG);

        m_host.m_method = c.method;
        m_host.m_command = program;
        // The log would otherwise still begin with the command line of the converter before, and
        // the check of its first entry would compare the wrong program.
        m_host.m_log.clear();
        wxRichTextObject* drawing = AddDrawing(kDrawingSVG, "Real " + c.method + ".svg");
        wxString error;
        const int converted = qbBookBuilder(m_project).ConvertDrawingSVGToPNG(m_configuration, drawing, error, 0);
        ASSERT_FALSE(m_host.m_log.empty());
        EXPECT_TRUE(m_host.m_log[0].StartsWith("\"" + program + "\"")) << m_host.m_log[0];
        if (converts) {
            EXPECT_EQ(1, converted) << error;
            // No scaling rule is set in this test, so the drawing's picture is expected to have
            // the size that the converter gave by hand.
            EXPECT_EQ(probed.GetSize(), DrawingPicture(drawing).GetSize());
        } else {
            EXPECT_EQ(0, converted);
            const wxString folder = GetTemporaryFolder() + wxString::Format("/svg-%lu", wxGetProcessId());
            EXPECT_EQ(folder + "/Real " + c.method + ".png was not created.", error);
            EXPECT_FALSE(DrawingPicture(drawing).IsOk());
        }
        ExpectNoConversionFiles();
    }
    // With no converter installed the loop has checked nothing, so the test is reported as skipped
    // and not as passed.
    if (!found)
        GTEST_SKIP() << "neither ImageMagick's convert nor Inkscape is installed";
}

} // namespace
