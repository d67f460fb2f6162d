// The cover designs in the project's settings: their record layout byte for byte, round trips,
// records of a newer writer kept, damaged blocks refused, and the block inside a whole project
// record.

#include "ProjectFileSupport.h"

#include "foundation/FontTextForms.h"
#include "project/cdCoverDesign.h"
#include "project/qbProject.h"

#include <gtest/gtest.h>

#include "support/TestSupport.h"

#include <wx/datstrm.h>
#include <wx/log.h>
#include <wx/mstream.h>

using namespace quobe::test;

namespace {

// Goes through the list's own Write, so the result starts with the number of designs and has no
// project record around it.
Bytes WrittenDesigns(const cdCoverDesigns& designs)
{
    return WrittenBy([&designs](wxOutputStream& out) { return designs.Write(out); });
}

// Passes on the reader's own result, so that refusals can be tested as well as successes. The
// stream reads directly from the caller's bytes and does not copy them.
bool ReadDesigns(cdCoverDesigns& designs, const Bytes& bytes)
{
    wxMemoryInputStream in(bytes.data(), bytes.size());
    return designs.Read(in);
}

// A design with every kind of object: a picture background, a text relative to it with a triple
// border, a disabled ellipse; a thumbnail and custom HTML.
cdCoverDesign FullDesign()
{
    cdCoverDesign design;
    design.SetName("Spring");
    design.SetTemplateFilename("spring.dtempl");
    design.SetCustomHTML("<p>cover</p>");
    design.SetDefaultBackgroundColour(wxColour(10, 20, 30));
    design.SetDefaultTextColour(wxColour(200, 100, 50));
    wxImageBlock thumbnail;
    // Five bytes that are no real picture: the tests compare the stored data and never decode it.
    thumbnail.SetData("thumb", 5);
    thumbnail.SetImageType(wxBITMAP_TYPE_PNG);
    design.SetThumbnailImage(thumbnail);

    cdGraphicObject background("Background", cdOBJECT_GRAPHIC);
    background.m_width = 600;
    background.m_height = 900;
    background.m_locked = true;
    background.m_style.m_backgroundStyle = cdBACKGROUND_STRETCHED_IMAGE;
    // A run of 700 equal bytes is easy to find again in the written stream, where the test of
    // damaged blocks cuts inside it.
    background.m_style.m_backgroundImage.SetData(std::string(700, '\x42').data(), 700);
    background.m_style.m_backgroundImage.SetImageType(wxBITMAP_TYPE_JPEG);
    background.m_style.m_imageSize = wxSize(30, 40);
    background.m_style.m_imageFilename = "/pictures/spring.jpg";
    design.AddObject(background);

    cdGraphicObject title("Title", cdOBJECT_TEXT);
    title.m_text = "%TITLE%%n%AUTHOR%";
    title.m_relativeTo = "Background";
    title.m_horizPositionRule = cdPOSITION_CENTRE;
    // The percentage rules apply to m_y and m_width, while m_height keeps its default rule, so
    // values of both kinds pass through the stream.
    title.m_vertPositionRule = cdPOSITION_PERCENTAGE;
    title.m_horizSizeRule = cdPOSITION_PERCENTAGE;
    title.m_y = 10;
    title.m_width = 80;
    title.m_height = 120;
    title.m_style.m_borderMode = cdBORDER_TRIPLE;
    // The two borders are changed in different fields, a colour here and a size in the next line,
    // so a reader that mixed up their blocks would not give back an equal design.
    title.m_style.m_border1.m_colour = wxColour(1, 2, 3);
    title.m_style.m_border2.m_size = 5;
    title.m_style.m_capitals = true;
    title.m_style.m_font = FontFromString("24,72,93,92,0,Serif");
    // An invalid colour means that none is set. It is stored as an empty string and must come back
    // invalid, not as black.
    title.m_style.m_backgroundColour = wxColour();
    design.AddObject(title);

    cdGraphicObject ring("Ring", cdOBJECT_GRAPHIC);
    ring.m_enabled = false;
    ring.m_shape = cdSHAPE_ELLIPSE;
    ring.m_scale = 50;
    ring.m_cornerRadius = 7;
    // The flag is true in a new object, as the layout test below shows, so false proves that it is
    // really stored and read.
    ring.m_cornerRadiusIsPercentage = false;
    // The third and last object. Other tests search for a design-count record of 3, so adding an
    // object here means changing them too.
    design.AddObject(ring);
    return design;
}

TEST(CoverDesignStreamTest, AnEmptyDesignHasTheRecordLayoutOfTheFormat)
{
    cdCoverDesigns designs;
    cdCoverDesign plain;
    plain.SetName("Plain");
    plain.SetCustomHTML("<div/>");
    designs.AddDesign(plain);
    // The leading 1 counts the designs, while "design-count" near the end counts the objects of
    // this one design, here 0. Order, names and default values are all part of the format. The
    // default font is the one value asked of the design instead of being spelled out.
    const Bytes expected = U32(1) + StringRecord("design-name", "Plain") + StringRecord("design-filename", "") +
                           StringRecord("design-default-font", Utf8(FontToString(plain.GetDefaultFont()))) +
                           StringRecord("design-default-text-colour", "000000") +
                           StringRecord("design-default-background-colour", "FFFFFF") +
                           StringRecord("design-custom-html", "<div/>") + LongRecord("design-count", 0) + kEnd;
    EXPECT_EQ(expected, WrittenDesigns(designs));
}

TEST(CoverDesignStreamTest, AnObjectIsFourBlocksWithItsPictureAfterItsMarker)
{
    cdCoverDesign design;
    design.SetName("One");
    cdGraphicObject object("Box", cdOBJECT_GRAPHIC);
    object.m_style.m_backgroundImage.SetData("abc", 3);
    object.m_style.m_backgroundImage.SetImageType(wxBITMAP_TYPE_PNG);
    // Without a colour the expected record is "background-colour" with an empty string, unlike the
    // foreground, which is black by default.
    object.m_style.m_backgroundColour = wxColour();
    design.AddObject(object);
    cdCoverDesigns designs;
    designs.AddDesign(design);
    const Bytes written = WrittenDesigns(designs);
    // The "background-image" record is just a marker with an empty string. The picture follows it
    // as raw data: type, length 3, then "abc". A reader that did not take exactly these bytes
    // would be out of step for all records behind them.
    const Bytes style = StringRecord("background-image", "") + U32(wxBITMAP_TYPE_PNG) + U32(3) + "abc" +
                        LongRecord("background-size-x", 0) + LongRecord("background-size-y", 0) +
                        LongRecord("background-style", 1) + StringRecord("background-image-filename", "") +
                        StringRecord("background-colour", "") + StringRecord("foreground-colour", "000000") +
                        StringRecord("object-font", Utf8(FontToString(object.m_style.m_font))) +
                        LongRecord("border-mode", 0) + BoolRecord("text-effect-capitals", false) + kEnd;
    // Both borders keep their defaults, black and size 2, and each has an end marker of its own.
    const Bytes borders = StringRecord("border-colour", "000000") + LongRecord("border-size", 2) + kEnd +
                          StringRecord("border-colour", "000000") + LongRecord("border-size", 2) + kEnd;
    // Begins with the last record of the object's first block, followed by the style block and the
    // two border blocks. The start of the first block is checked separately by the search at the
    // end of the test.
    const Bytes tail = BoolRecord("object-corner-radius-percent", true) + kEnd + style + borders;
    // The sizes are unsigned, so without this check a short output would make the subtraction
    // below wrap around to a huge offset.
    ASSERT_GE(written.size(), tail.size());
    EXPECT_EQ(tail, written.substr(written.size() - tail.size()));
    EXPECT_NE(Bytes::npos, written.find(StringRecord("object-name", "Box") +
                                        LongRecord("object-horiz-position-style", 0)));
}

TEST(CoverDesignStreamTest, DesignsComeBackEqualAndAreWrittenAgainByteForByte)
{
    cdCoverDesigns designs;
    designs.AddDesign(FullDesign());
    // A design without objects behind a full one is read correctly only if the reader stops
    // exactly where the first design ends.
    cdCoverDesign second;
    second.SetName("Second");
    designs.AddDesign(second);
    const Bytes written = WrittenDesigns(designs);

    cdCoverDesigns read;
    ASSERT_TRUE(ReadDesigns(read, written));
    ASSERT_EQ(2u, read.GetCount());
    EXPECT_TRUE(read == designs);
    const cdCoverDesign& spring = *read.FindDesign("Spring");
    EXPECT_EQ("<p>cover</p>", spring.GetCustomHTML());
    // FullDesign sets no size for the design itself: 600 by 900 are the measures of its Background
    // object.
    EXPECT_EQ(wxSize(600, 900), spring.GetDesignSize());
    EXPECT_EQ(wxColour(10, 20, 30), spring.GetDefaultBackgroundColour());
    EXPECT_FALSE(spring.FindObject("Title")->m_style.m_backgroundColour.IsOk());
    EXPECT_EQ(700u, spring.FindObject("Background")->m_style.m_backgroundImage.GetDataSize());
    EXPECT_EQ(5u, spring.GetThumbnailImage().GetDataSize());
    // Names are compared with case, so "spring" does not find "Spring".
    EXPECT_EQ(-1, read.FindDesignIndex("spring"));
    EXPECT_EQ(written, WrittenDesigns(read));

    // A copy keeps what it was read from.
    cdCoverDesigns copy(read);
    EXPECT_EQ(written, WrittenDesigns(copy));
}

// Records of a newer writer are not understood, but a list saved unchanged gives them back; once
// a design changes, the list is written in this version's form.
TEST(CoverDesignStreamTest, RecordsThisVersionDoesNotKnowSurviveAnUnchangedSave)
{
    cdCoverDesigns designs;
    designs.AddDesign(FullDesign());
    Bytes bytes = WrittenDesigns(designs);
    // The last known record of the design's own group, just before the group's end marker.
    const Bytes marker = LongRecord("design-count", 3);
    const size_t at = bytes.find(marker);
    ASSERT_NE(Bytes::npos, at);
    const Bytes unknown = StringRecord("design-future-setting", "kept") + LongRecord("design-layers", 4);
    // Placed behind the count but before the end marker, so the unknown records belong to the
    // design's group and not to its first object.
    bytes.insert(at + marker.size(), unknown);
    // Searched for after the first insertion, which has moved everything behind it.
    const size_t objectAt = bytes.find(StringRecord("object-name", "Ring"));
    ASSERT_NE(Bytes::npos, objectAt);
    // Lands in front of the object's name, so here the unknown record is the first one of its
    // group.
    bytes.insert(objectAt, BoolRecord("object-glow", true));

    cdCoverDesigns read;
    ASSERT_TRUE(ReadDesigns(read, bytes));
    // Equality looks at the fields that were understood. The unknown records kept from the stream
    // do not make the lists differ.
    EXPECT_TRUE(read == designs);
    EXPECT_EQ(bytes, WrittenDesigns(read));

    // The design is changed through the pointer from GetItem and no method of the list is called,
    // so Write has to find out by itself that the kept bytes no longer fit.
    read.GetItem(0)->SetName("Summer");
    const Bytes changed = WrittenDesigns(read);
    EXPECT_EQ(Bytes::npos, changed.find("design-future-setting"));
    EXPECT_NE(Bytes::npos, changed.find(StringRecord("design-name", "Summer")));
    cdCoverDesigns again;
    ASSERT_TRUE(ReadDesigns(again, changed));
    EXPECT_EQ("Summer", again.GetItem(0)->GetName());
}

TEST(CoverDesignStreamTest, ADamagedOrCutBlockIsRefused)
{
    cdCoverDesigns designs;
    designs.AddDesign(FullDesign());
    const Bytes good = WrittenDesigns(designs);
    const size_t picture = good.find(std::string(700, '\x42'));
    ASSERT_NE(Bytes::npos, picture);
    struct Case
    {
        const char* name;
        Bytes bytes;
    };
    Bytes hugeString = good;
    // Bytes 0 to 3 hold the number of designs and bytes 4 to 7 the length of the first record's
    // type name, which now announces almost 2 GB that the stream does not have.
    hugeString.replace(4, 4, U32(0x7FFFFFF0u));
    // Each case breaks the stream at another depth: the count, the design's group, the raw picture
    // data, the end of the last border, and counts or lengths larger than the data behind them.
    const Case cases[] = {
        {"empty", Bytes()},
        {"count only", good.substr(0, 4)},
        {"cut in the design block", good.substr(0, 60)},
        {"cut inside the picture", good.substr(0, picture + 100)},
        {"cut before the last border", good.substr(0, good.size() - 3)},
        {"more designs announced than there are", U32(5) + good.substr(4)},
        {"a type name of absurd length", hugeString},
        {"more objects announced than there are",
         Bytes(good).replace(good.find(LongRecord("design-count", 3)), LongRecord("design-count", 3).size(),
                             LongRecord("design-count", 0x7FFFFFFF))},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        cdCoverDesigns read;
        // The list is not empty before the read, so a count of 0 afterwards shows that a refused
        // read clears it and leaves neither the old design nor a half-read one.
        read.AddDesign(cdCoverDesign());
        EXPECT_FALSE(ReadDesigns(read, test.bytes));
        EXPECT_EQ(0u, read.GetCount());
    }
}

TEST(CoverDesignStreamTest, DesignsTravelWithTheProjectSettings)
{
    qbProject source;
    // Uncompressed, so that the blocks can be found in the bytes.
    source.GetProjectData().m_compressProject = false;
    source.GetProjectData().m_coverDesigns.AddDesign(FullDesign());
    const Bytes written = WrittenBy([&source](wxOutputStream& out) { return source.WriteProperties(out); });
    // The settings announce the block with this flag. A project without designs leaves the flag
    // out altogether, as the end of the test shows.
    EXPECT_NE(Bytes::npos, written.find(BoolRecord("use-cover-designs", true)));

    qbProject read;
    ASSERT_TRUE(ReadBy(written, [&read](wxInputStream& in) { return read.ReadProperties(in); }));
    const cdCoverDesigns& designs = read.GetProjectData().m_coverDesigns;
    ASSERT_EQ(1u, designs.GetCount());
    EXPECT_TRUE(designs == source.GetProjectData().m_coverDesigns);
    // Saved again, the designs block is the same.
    const Bytes block = WrittenDesigns(source.GetProjectData().m_coverDesigns);
    // The list writes the same bytes alone as inside the project record, which lets its own output
    // serve as the search pattern for both saves.
    EXPECT_NE(Bytes::npos, written.find(block));
    EXPECT_NE(Bytes::npos,
              WrittenBy([&read](wxOutputStream& out) { return read.WriteProperties(out); }).find(block));

    // A project without designs announces none.
    qbProject empty;
    const Bytes none = WrittenBy([&empty](wxOutputStream& out) { return empty.WriteProperties(out); });
    EXPECT_EQ(Bytes::npos, none.find("use-cover-designs"));
}

// Designs damaged in the middle hide where the later settings start: those are kept whole and
// saved back unchanged, and the user is told.
TEST(CoverDesignStreamTest, DamagedDesignsInAProjectKeepTheSettingsBehindThem)
{
    qbProject source;
    // Uncompressed, so that the blocks can be found in the bytes.
    source.GetProjectData().m_compressProject = false;
    source.GetProjectData().m_coverDesigns.AddDesign(FullDesign());
    source.GetProjectData().m_gridSize = 33;
    Bytes written = WrittenBy([&source](wxOutputStream& out) { return source.WriteProperties(out); });
    // The object's style block loses its end: the border records then land in the wrong group and
    // the reader runs into data it cannot read as records.
    const Bytes style = BoolRecord("text-effect-capitals", true) + kEnd;
    // Only the title has capitals switched on, so the match lies in the second of three objects:
    // the first one is still intact and the damage is in the middle.
    const size_t at = written.find(style);
    ASSERT_NE(Bytes::npos, at);
    // Overwrites just the end marker, which starts kEnd.size() bytes before the end of the match.
    // The new bytes look like the start of a string record whose next length, 0xFFFFFF00, is far
    // beyond the data left.
    written.replace(at + style.size() - kEnd.size(), kEnd.size(), Text("string") + U32(0xFFFFFF00u));

    qbProject read;
    LogCapture log;
    // Reading the project still succeeds. The damage shows in the warning and in the empty list of
    // designs.
    ASSERT_TRUE(ReadBy(written, [&read](wxInputStream& in) { return read.ReadProperties(in); }));
    ASSERT_FALSE(log.m_warnings.empty());
    EXPECT_TRUE(log.m_warnings[0].Contains("cover designs cannot be read")) << log.m_warnings[0];
    EXPECT_EQ(0u, read.GetProjectData().m_coverDesigns.GetCount());
    const Bytes saved = WrittenBy([&read](wxOutputStream& out) { return read.WriteProperties(out); });
    const size_t blocks = written.find(BoolRecord("use-cover-designs", true));
    ASSERT_NE(Bytes::npos, blocks);
    // A bare count of 1 could match anywhere, so the first design's name is part of the pattern
    // that finds the start of the list.
    const size_t designsAt = written.find(U32(1) + StringRecord("design-name", "Spring"));
    ASSERT_NE(Bytes::npos, designsAt);
    const Bytes tail = written.substr(designsAt);
    ASSERT_GE(saved.size(), tail.size());
    // Compared from the end, because the settings in front of the designs are written anew and
    // need not have the same length as before.
    EXPECT_EQ(tail, saved.substr(saved.size() - tail.size()));
}

} // namespace

// --- Template files -----------------------------------------------------------------------------

namespace {

// The file helpers work with vectors of unsigned char and the expected records with Bytes, so this
// function and the next convert between the two.
Bytes FileBytes(const wxString& path)
{
    const std::vector<unsigned char> bytes = ReadBytes(path);
    return Bytes(bytes.begin(), bytes.end());
}

// Callers must check the result: a file that was not written would otherwise look like a refused
// template.
bool WriteFileBytes(const wxString& path, const Bytes& bytes)
{
    return WriteBytes(path, std::vector<unsigned char>(bytes.begin(), bytes.end()));
}

// The length 24, the 24 characters of the magic and ten bytes of version, 38 bytes in all. The
// explicit size 10 is needed because the literal contains zero bytes, at which a plain C string
// would end.
const Bytes kTemplateHeader = U32(24) + "vantellecoverdesign-utf8" + Bytes("\x3F\xFF\x80\0\0\0\0\0\0\0", 10);

} // namespace

TEST(CoverDesignTemplateTest, ATemplateIsTheMagicTheVersionAndOneDesignBlock)
{
    quobe::test::TempDir dir;
    cdCoverDesign design = FullDesign();
    ASSERT_TRUE(design.SaveTemplate(dir.File("spring.dtempl"), false, nullptr));
    // The body comes from the design's own Write, without the count that a list puts in front. The
    // test therefore pins the header and that nothing stands between it and the design or behind
    // it.
    const Bytes block = WrittenBy([&design](wxOutputStream& out) {
        wxDataOutputStream data(out, wxConvUTF8);
        return design.Write(out, data, true);
    });
    EXPECT_EQ(kTemplateHeader + block, FileBytes(dir.File("spring.dtempl")));

    cdCoverDesign read;
    // Has to give way to the "<p>cover</p>" of the file: loading replaces the old design.
    read.SetCustomHTML("replaced");
    ASSERT_TRUE(read.LoadTemplate(dir.File("spring.dtempl")));
    EXPECT_EQ(design, read);
    // Saving what was loaded gives the same file.
    ASSERT_TRUE(read.SaveTemplate(dir.File("again.dtempl"), false, nullptr));
    EXPECT_EQ(FileBytes(dir.File("spring.dtempl")), FileBytes(dir.File("again.dtempl")));
}

TEST(CoverDesignTemplateTest, AFileThatIsNoTemplateOrIsCutShortLeavesTheDesignAsItWas)
{
    quobe::test::TempDir dir;
    cdCoverDesign full = FullDesign();
    ASSERT_TRUE(full.SaveTemplate(dir.File("full.dtempl"), false, nullptr));
    const Bytes whole = FileBytes(dir.File("full.dtempl"));
    // "Another magic" also has 24 characters, so only its text can give it away. "No version"
    // keeps 30 bytes: 4 of length, 24 of magic and 2 of the ten version bytes.
    const struct
    {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"empty", ""},
        {"another magic", U32(24) + "othercoverdesign-utf8..." + whole.substr(kTemplateHeader.size())},
        {"an absurd magic length", U32(0xFFFFFFF0u) + "vantellecoverdesign-utf8"},
        {"no version", kTemplateHeader.substr(0, 30)},
        {"cut inside the first object", whole.substr(0, kTemplateHeader.size() + 400)},
        {"cut before the last record", whole.substr(0, whole.size() - 3)},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        ASSERT_TRUE(WriteFileBytes(dir.File("bad.dtempl"), each.bytes));
        cdCoverDesign design;
        design.SetName("Mine");
        // Neither this object nor the name "Mine" occurs in the template, so a design loaded in
        // part would differ from the copy taken next.
        design.AddObject(cdGraphicObject("Kept", cdOBJECT_TEXT));
        const cdCoverDesign before(design);
        // Silences wxLog until the end of this pass of the loop, since refusals are expected here.
        wxLogNull quiet;
        EXPECT_FALSE(design.LoadTemplate(dir.File("bad.dtempl")));
        EXPECT_EQ(before, design);
    }
    cdCoverDesign design;
    EXPECT_FALSE(design.LoadTemplate(dir.File("missing.dtempl")));
    // Saving does not create the folder: a path into one that does not exist makes it fail.
    EXPECT_FALSE(design.SaveTemplate(dir.File("no-folder/x.dtempl"), false, nullptr));
}
