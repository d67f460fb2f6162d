// The Kindle magnification region records: their defaults, their records in the project file
// (prefixes, order, a file read back equal), the values a damaged or hostile file may hold, the
// CSS a region gives the book and how one level replaces another.
#include "ProjectFileSupport.h"

#include "project/qbFixedLayoutRegionOverallProperties.h"
#include "project/qbProject.h"
#include "project/qbProjectUndoScope.h"

#include <gtest/gtest.h>

using namespace quobe::test;

namespace {

using Region = qbFixedLayoutRegionProperties;

// Each of the fourteen values differs from the text defaults a new Region starts with, such as
// 1999 against a zoom of 150 or 4 against a padding of 15. A field lost while writing, reading or
// copying falls back to its default and so shows up in a comparison. A field added to Region needs
// a non-default value here too.
Region Changed()
{
    Region region;
    region.m_inherit = false;
    region.m_showPopup = false;
    region.m_prerender = true;
    region.m_hasBackgroundColour = false;
    region.m_backgroundColour.Set(0x12, 0x34, 0x56);
    region.m_hasBorder = false;
    region.m_borderWidth = 7;
    region.m_borderColour.Set(0xAB, 0xCD, 0xEF);
    region.m_borderStyle = "dashed";
    region.m_hasCorner = false;
    region.m_cornerRadius = 12;
    region.m_marginWidth = 3;
    region.m_paddingWidth = 4;
    region.m_zoomFactor = 1999;
    return region;
}

// Gives the bytes of one region alone. The variant stream writes through the data stream, which
// writes to the memory behind WrittenBy, so both wrappers must live until Write returns. The
// result of Write is passed on to WrittenBy.
Bytes Written(const Region& region, const wxString& prefix)
{
    return WrittenBy([&](wxOutputStream& out) {
        wxDataOutputStream data(out, wxConvUTF8);
        wxVariantStream records(&out, &data);
        return region.Write(records, prefix);
    });
}

// A region recognises a record by its variant's name, so the name is set on a copy of the value
// and the caller's value stays unnamed.
wxVariant Record(const wxString& name, const wxVariant& value)
{
    wxVariant record(value);
    record.SetName(name);
    return record;
}

TEST(FixedLayoutRegionPropertiesTest, TheThreeSetsOfDefaults)
{
    const qbFixedLayoutRegionOverallProperties overall;
    const Region& text = overall.GetTextRegion();
    const Region& picture = overall.GetImageRegion();
    EXPECT_EQ(Region(), text) << "a new record has the text defaults";
    // Both regions are turned into text so that flags, numbers, colours and styles can share one
    // table. A flag streams as 1 or 0, a colour as #RRGGBB.
    const struct
    {
        const char* field;
        wxString textValue, pictureValue;
    } rows[] = {
        {"inherit", wxString() << text.m_inherit, wxString() << picture.m_inherit},
        {"popup", wxString() << text.m_showPopup, wxString() << picture.m_showPopup},
        {"prerender", wxString() << text.m_prerender, wxString() << picture.m_prerender},
        {"has background", wxString() << text.m_hasBackgroundColour, wxString() << picture.m_hasBackgroundColour},
        {"background", text.m_backgroundColour.GetAsString(wxC2S_HTML_SYNTAX),
         picture.m_backgroundColour.GetAsString(wxC2S_HTML_SYNTAX)},
        {"has border", wxString() << text.m_hasBorder, wxString() << picture.m_hasBorder},
        {"border width", wxString() << text.m_borderWidth, wxString() << picture.m_borderWidth},
        {"border colour", text.m_borderColour.GetAsString(wxC2S_HTML_SYNTAX),
         picture.m_borderColour.GetAsString(wxC2S_HTML_SYNTAX)},
        {"border style", text.m_borderStyle, picture.m_borderStyle},
        {"has corner", wxString() << text.m_hasCorner, wxString() << picture.m_hasCorner},
        {"radius", wxString() << text.m_cornerRadius, wxString() << picture.m_cornerRadius},
        {"margin", wxString() << text.m_marginWidth, wxString() << picture.m_marginWidth},
        {"padding", wxString() << text.m_paddingWidth, wxString() << picture.m_paddingWidth},
        {"zoom", wxString() << text.m_zoomFactor, wxString() << picture.m_zoomFactor},
    };
    // Pairs are text default, then picture default, in the order of the rows above; the two tables
    // are tied only by index. A row added there needs its pair at the same place here, because the
    // loop runs over the length of rows and would otherwise read beyond this array.
    const char* const expected[][2] = {{"1", "1"},       {"1", "1"},       {"0", "0"},     {"1", "0"},
                                       {"#FFFFFF", "#FFFFFF"}, {"1", "0"}, {"2", "0"},     {"#000000", "#000000"},
                                       {"solid", "none"}, {"1", "0"},      {"8", "0"},     {"0", "0"},
                                       {"15", "0"},      {"150", "200"}};
    for (size_t i = 0; i < WXSIZEOF(rows); ++i) {
        EXPECT_EQ(expected[i][0], rows[i].textValue) << rows[i].field;
        EXPECT_EQ(expected[i][1], rows[i].pictureValue) << rows[i].field;
    }

    // The defaults leave Inherit and Pre-render as they are.
    Region region = Changed();
    // Changed() holds inherit 0 and prerender 1, the opposite of both default sets, so a reset of
    // either flag could not go unnoticed. The zoom going from 1999 to 200 proves that the call did
    // replace the other kind of value.
    region.SetPictureDefaults();
    EXPECT_FALSE(region.m_inherit);
    EXPECT_TRUE(region.m_prerender);
    EXPECT_EQ(200, region.m_zoomFactor);
}

TEST(FixedLayoutRegionPropertiesTest, FourteenRecordsInFieldOrderUnderTheOwnersPrefix)
{
    // The expected bytes are built by hand from names, types and values, so a renamed key, a
    // swapped order or a changed type fails here even if reading and writing still agree with each
    // other. Colours are stored as upper-case #RRGGBB text. No end record follows: closing the
    // group is not the region's job.
    const Bytes expected = BoolRecord("text-region-properties-inherit", false) +
                           BoolRecord("text-region-properties-show-popup", false) +
                           BoolRecord("text-region-properties-prerender", true) +
                           BoolRecord("text-region-properties-has-background-colour", false) +
                           StringRecord("text-region-properties-background-colour", "#123456") +
                           BoolRecord("text-region-properties-has-border", false) +
                           LongRecord("text-region-properties-border-width", 7) +
                           StringRecord("text-region-properties-border-colour", "#ABCDEF") +
                           StringRecord("text-region-properties-border-style", "dashed") +
                           BoolRecord("text-region-properties-has-corner", false) +
                           LongRecord("text-region-properties-corner-radius", 12) +
                           LongRecord("text-region-properties-margin-width", 3) +
                           LongRecord("text-region-properties-padding-width", 4) +
                           LongRecord("text-region-properties-zoom-factor", 1999);
    EXPECT_EQ(expected, Written(Changed(), "text-"));

    // Read back record by record, the changed region comes back whole.
    Region read;
    // The stream reads straight from the memory of expected, which must outlive it.
    wxMemoryInputStream in(expected.data(), expected.size());
    wxDataInputStream data(in, wxConvUTF8);
    // The count is fixed because a region's records carry no end mark. Fourteen reads use up
    // exactly what Write produced; a field added to the region raises this number.
    for (int i = 0; i < 14; ++i) {
        wxVariant record;
        bool isEnd = false;
        // A failed read stops the test, since the records after it could no longer be found in the
        // stream. A record the region refuses is only reported, and the loop goes on to the next
        // one.
        ASSERT_TRUE(ReadTypedRecord(record, in, data, isEnd));
        EXPECT_TRUE(read.ReadProperty(record, "text-")) << record.GetName();
    }
    // Starting from defaults that differ in each field, equality can only come from all fourteen
    // records having been taken.
    EXPECT_EQ(Changed(), read);
}

TEST(FixedLayoutRegionPropertiesTest, EachRegionTakesOnlyTheRecordsOfItsPrefix)
{
    qbFixedLayoutRegionOverallProperties overall;
    // The pair offers the record to its regions under their own prefixes, text- and image-. The
    // result tells whether one of them recognised it.
    EXPECT_TRUE(overall.ReadProperty(Record("text-region-properties-zoom-factor", wxVariant(300L))));
    EXPECT_EQ(300, overall.GetTextRegion().m_zoomFactor);
    EXPECT_EQ(200, overall.GetImageRegion().m_zoomFactor) << "the picture region is untouched";
    EXPECT_TRUE(overall.ReadProperty(Record("image-region-properties-inherit", wxVariant(false))));
    EXPECT_FALSE(overall.GetImageRegion().m_inherit);
    EXPECT_TRUE(overall.GetTextRegion().m_inherit);
    // Without a prefix the pair refuses it; an object's own region (no prefix) takes it.
    EXPECT_FALSE(overall.ReadProperty(Record("region-properties-zoom-factor", wxVariant(400L))));
    // The right prefix is not enough: a field name the region does not know also gives false,
    // which leaves the caller free to treat the record as somebody else's.
    EXPECT_FALSE(overall.ReadProperty(Record("text-region-properties-unknown", wxVariant(1L))));
    Region own;
    // An empty prefix makes the bare name the full key, so the same record that the pair has just
    // refused is accepted here and sets 400.
    EXPECT_TRUE(own.ReadProperty(Record("region-properties-zoom-factor", wxVariant(400L)), wxString()));
    EXPECT_EQ(400, own.m_zoomFactor);
}

TEST(FixedLayoutRegionPropertiesTest, ValuesNoRegionCanHoldAreRefusedWithAWarningAndChangeNothing)
{
    // The style and colours go into the book's CSS as they stand: text that could close the rule
    // and open another must never get there.
    const struct
    {
        // The cases cover three kinds of refusal. Styles must match a known word exactly, case
        // included, so "Solid" fails. Colours must be # and six hex digits with nothing after
        // them, so a name, #FFF and a trailing declaration fail. Numbers must lie in range: a zoom
        // of 0 or 2001, a width of -1 or 1001 fail. A value of the wrong type is not converted, so
        // the text "5" is no margin and the text "false" no flag.
        const char* key;
        wxVariant value;
    } cases[] = {
        {"region-properties-border-style", wxVariant("solid; } body { display: none")},
        {"region-properties-border-style", wxVariant("Solid")},
        {"region-properties-border-style", wxVariant(3L)},
        {"region-properties-background-colour", wxVariant("red")},
        {"region-properties-background-colour", wxVariant("#FFF")},
        {"region-properties-border-colour", wxVariant("#12345G")},
        {"region-properties-border-colour", wxVariant("#000000; color: red")},
        {"region-properties-zoom-factor", wxVariant(0L)},
        {"region-properties-zoom-factor", wxVariant(2001L)},
        {"region-properties-border-width", wxVariant(-1L)},
        {"region-properties-padding-width", wxVariant(1001L)},
        {"region-properties-margin-width", wxVariant("5")},
        {"region-properties-inherit", wxVariant("false")},
    };
    for (const auto& c : cases) {
        Region region;
        // Region and log are new for each case, so the count of one warning belongs to this record
        // alone.
        LogCapture log;
        // True means that the key belongs to this region, not that the value was taken. Were it
        // false, a caller could go on to treat the record as unknown.
        EXPECT_TRUE(region.ReadProperty(Record(wxString("text-") + c.key, c.value), "text-"))
            << c.key << ": the record is the region's, even refused";
        EXPECT_EQ(Region(), region) << c.key << " " << c.value.MakeString();
        // This has to stop the test when it fails, as the next check reads the first warning. The
        // warning must give the whole key with its prefix, which tells the text region's record
        // from the picture region's.
        ASSERT_EQ(1u, log.m_warnings.size()) << c.key;
        EXPECT_TRUE(log.m_warnings[0].Contains(wxString("text-") + c.key)) << log.m_warnings[0];
    }
    // The edges of the ranges are values like any other.
    Region region;
    EXPECT_TRUE(region.ReadProperty(Record("region-properties-zoom-factor", wxVariant(1L)), wxString()));
    EXPECT_TRUE(region.ReadProperty(Record("region-properties-border-width", wxVariant(1000L)), wxString()));
    // Lower-case hex digits are accepted when reading, although the region writes its colours in
    // upper case.
    EXPECT_TRUE(region.ReadProperty(Record("region-properties-border-colour", wxVariant("#abcdef")), wxString()));
    EXPECT_EQ(1, region.m_zoomFactor);
    EXPECT_EQ(1000, region.m_borderWidth);
    EXPECT_EQ(wxColour(0xAB, 0xCD, 0xEF), region.m_borderColour);
}

TEST(FixedLayoutRegionPropertiesTest, CssOfTheDefaultsAndOfABorderlessCorner)
{
    const qbFixedLayoutRegionOverallProperties overall;
    // Each declaration ends in a semicolon and a space, the last one too, so further text can be
    // appended directly. Border width, style and colour are joined in one declaration.
    EXPECT_EQ("background-color: #FFFFFF; border: 2px solid #000000; border-radius: 8px; margin: 0px; "
              "padding: 15px; font-size: 150%; position: absolute; display: none; z-index: 100; ",
              overall.GetTextRegion().MakeCSS());
    // The picture defaults switch background, border and corner off, and those declarations vanish
    // altogether. Margin and padding have no switch and are written even at 0px.
    EXPECT_EQ("margin: 0px; padding: 0px; font-size: 200%; position: absolute; display: none; z-index: 100; ",
              overall.GetImageRegion().MakeCSS());
    // Only the border is switched off: the corner flag is still on and the radius still 8, so the
    // missing border alone must suppress the radius. With the border back and a radius of 0, it is
    // the radius that suppresses it.
    Region corner;
    corner.m_hasBorder = false;
    EXPECT_EQ(wxNOT_FOUND, corner.MakeCSS().Find("border-radius")) << "rounded corners only with a border";
    corner.m_hasBorder = true;
    corner.m_cornerRadius = 0;
    EXPECT_EQ(wxNOT_FOUND, corner.MakeCSS().Find("border-radius"));
}

TEST(FixedLayoutRegionPropertiesTest, ALevelReplacesTheOneAboveOnlyWhenItDoesNotInherit)
{
    Region effective;
    // Changed() does not inherit, so the flag is turned on first. Nothing else of the page may
    // then reach the effective region, which keeps its defaults.
    Region page = Changed();
    page.m_inherit = true;
    effective.ApplyIfNotInherited(page);
    EXPECT_EQ(Region(), effective);
    page.m_inherit = false;
    // With the flag off the whole record is taken over, not merged field by field, and the page's
    // own inherit flag comes along with it.
    effective.ApplyIfNotInherited(page);
    EXPECT_EQ(page, effective);
}

TEST(FixedLayoutRegionPropertiesTest, ComparisonSeesEveryField)
{
    const Region base;
    // One change for each of the fourteen fields, each a single step away from the default: 3
    // against 2, 9 against 8, 151 against 150. "Solid" differs from the default "solid" only in
    // case, so styles compare case-sensitively. A new field needs its own entry, or a comparison
    // that ignores it would still pass.
    const std::function<void(Region&)> changes[] = {
        [](Region& r) { r.m_inherit = false; },          [](Region& r) { r.m_showPopup = false; },
        [](Region& r) { r.m_prerender = true; },         [](Region& r) { r.m_hasBackgroundColour = false; },
        [](Region& r) { r.m_backgroundColour = *wxRED; }, [](Region& r) { r.m_hasBorder = false; },
        [](Region& r) { r.m_borderWidth = 3; },          [](Region& r) { r.m_borderColour = *wxRED; },
        [](Region& r) { r.m_borderStyle = "Solid"; },    [](Region& r) { r.m_hasCorner = false; },
        [](Region& r) { r.m_cornerRadius = 9; },         [](Region& r) { r.m_marginWidth = 1; },
        [](Region& r) { r.m_paddingWidth = 1; },         [](Region& r) { r.m_zoomFactor = 151; },
    };
    int index = 0;
    for (const auto& change : changes) {
        Region changed(base);
        change(changed);
        EXPECT_NE(base, changed) << index++;
    }
}

TEST(FixedLayoutRegionPropertiesTest, TheProjectsRegionsAreAPropertiesGroupOfTheirOwn)
{
    qbQuobeProjectData before;
    qbQuobeProjectData after(before);
    EXPECT_EQ(before, after);
    // A single number in one of the two regions, 300 instead of 200, must be enough to make the
    // projects differ, and under the regions flag only.
    after.m_regionSettings.GetImageRegion().m_zoomFactor = 300;
    EXPECT_NE(before, after);
    EXPECT_TRUE(ProjectAspectDiffers(qbPROJECT_CHANGE_REGIONS, before, after));
    EXPECT_FALSE(ProjectAspectDiffers(qbPROJECT_CHANGE_FIXED_LAYOUT, before, after));
    qbProjectChangeFlags regions;
    regions.Set(qbPROJECT_CHANGE_REGIONS);
    // CopyFrom takes over the groups named in the flags, so a regions change can be applied by
    // itself.
    before.CopyFrom(after, regions);
    EXPECT_EQ(300, before.m_regionSettings.GetImageRegion().m_zoomFactor);
}

TEST_F(ProjectFileTest, RegionsComeBackWithTheProjectFileAndADamagedOneKeepsTheRest)
{
    qbFixedLayoutRegionOverallProperties regions;
    // The text region differs from its defaults in each field, the picture region in two, so
    // regions mixed up in the file would not compare equal.
    regions.GetTextRegion() = Changed();
    regions.GetImageRegion().m_inherit = false;
    regions.GetImageRegion().m_borderStyle = "groove";
    const wxString path = SaveNew([&regions](qbProject& project) {
        project.GetProjectData().m_regionSettings = regions;
        project.GetProjectData().m_gridSize = 30;
    });
    int result = 0;
    std::unique_ptr<qbProject> project = Open(path, result);
    ASSERT_TRUE(project) << result;
    EXPECT_EQ(regions, project->GetProjectData().m_regionSettings);
    Close(project);

    // A hostile style in the file: refused, the rest of the project read.
    qbProject source;
    source.GetProjectData().m_regionSettings.GetTextRegion().m_borderStyle = "dotted";
    source.GetProjectData().m_gridSize = 30;
    Bytes bytes = WrittenBy([&source](wxOutputStream& out) { return source.WriteProperties(out); });
    // The whole record is replaced rather than its text, because the new style is longer (11
    // characters against 6) and the record has to stay well formed. Only then does the refusal
    // concern the value and not a broken stream.
    const Bytes good = StringRecord("text-region-properties-border-style", "dotted");
    const Bytes bad = StringRecord("text-region-properties-border-style", "dotted;}*{x");
    const size_t at = bytes.find(good);
    ASSERT_NE(Bytes::npos, at);
    bytes.replace(at, good.size(), bad);
    qbProject read;
    LogCapture log;
    ASSERT_TRUE(ReadBy(bytes, [&read](wxInputStream& in) { return read.ReadProperties(in); }));
    // The result is the default "solid", not the "dotted" of the source: the refused record leaves
    // what the new project held before reading.
    EXPECT_EQ("solid", read.GetProjectData().m_regionSettings.GetTextRegion().m_borderStyle);
    EXPECT_EQ(30, read.GetProjectData().m_gridSize);
    EXPECT_EQ(1u, log.m_warnings.size());
}

} // namespace
