/*
 * Checks the settings of a table of contents, the tables that join such settings to a navigation
 * map, and the list of tables a project holds. CustomTable and ContentsWithMap build the samples;
 * they are saved to memory, loaded again and compared, and the written bytes are held against
 * stored fixtures, so the stream format is fixed as well as the round trip. The last tests cover
 * references by document id: clearing those to missing documents and renumbering those in map
 * entries.
 */
#include "project/wxTOCInfo.h"
#include "project/wxTableOfContents.h"

#include "foundation/wxVariantStream.h"
#include "project/InMemoryProject.h"
#include "support/StreamFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <wx/datstrm.h>
#include <wx/mstream.h>

using quobe::test::ExpectMatchesStreamFixture;
using quobe::test::StreamBytes;
using quobe::test::Strings;

namespace {

// Loads into a new object, so nothing in the result can come from the original. The checks are
// EXPECT because the ASSERT macros do not compile in a function that returns a value; after a
// failed save or load the caller still gets an object.
wxTOCInfo ReadBack(const wxTOCInfo& written, std::vector<unsigned char>* bytes = nullptr)
{
    wxMemoryOutputStream out;
    EXPECT_TRUE(written.Save(out));
    if (bytes)
        *bytes = StreamBytes(out);
    wxMemoryInputStream in(out);
    wxTOCInfo read;
    EXPECT_TRUE(read.Load(in));
    return read;
}

// Settings that differ from the defaults in the table itself and in three of its levels. Reset
// must come first: a new wxTOCInfo has no levels, and GetLevel(0) to GetLevel(2) need the six that
// Reset adds.
wxTOCInfo CustomTable()
{
    wxTOCInfo info;
    info.Reset();
    info.m_title = "Contents";
    info.m_maxLevels = 2;
    info.m_autoGenerateTable = true;
    info.m_sort = true;
    info.m_headingsToRemove = Strings({"Preface", "Index"});
    info.m_name = "Main";
    info.m_contentsPageId = 12;
    info.m_rangeStartId = 3;
    info.m_rangeStartTitle = "Chapter 1";
    info.m_rangeEndId = 40;
    info.m_rangeEndTitle = L"Epilogue \u00e9";
    info.GetLevel(0).m_matchSecondaryHeadings = true;
    info.GetLevel(0).m_secondaryMatchStyle = "Subtitle";
    info.GetLevel(1).m_headingSeparator = L" \u2014 ";
    info.GetLevel(1).m_groupHeadings = true;
    info.GetLevel(1).m_groupHeadingSeparator = " / ";
    info.GetLevel(2).m_enabled = false;
    return info;
}

TEST(TOCInfoTest, NewAndResetTablesHoldTheirValues)
{
    wxTOCInfo fresh;
    EXPECT_EQ("", fresh.m_title);
    EXPECT_EQ("", fresh.m_linkStyle);
    EXPECT_EQ(0u, fresh.GetLevelCount());
    EXPECT_EQ(3, fresh.m_maxLevels);
    EXPECT_EQ("Table of Contents", fresh.m_name);
    EXPECT_EQ("toc", fresh.m_guideType);
    EXPECT_EQ("table-of-contents", fresh.m_indexType);
    EXPECT_EQ(-1, fresh.m_contentsPageId);

    // Reset does not turn everything back to false or empty: the flag set here is still true
    // afterwards, while the added heading is gone.
    fresh.m_autoGenerateTable = true;
    fresh.m_headingsToRemove.Add("x");
    fresh.Reset();
    EXPECT_TRUE(fresh.m_autoGenerateTable);
    EXPECT_TRUE(fresh.m_headingsToRemove.empty());
    EXPECT_EQ("Table of Contents", fresh.m_title);
    EXPECT_EQ("URL", fresh.m_linkStyle);
    EXPECT_EQ("TOC Heading", fresh.m_titleStyle);
    ASSERT_EQ(6u, fresh.GetLevelCount());
    // Style names count from one and level indexes from zero, so n = 1 stands for level 0 with
    // "TOC Entry 1" and the pattern "Heading 1*".
    for (int n = 1; n <= 6; ++n) {
        const wxTOCLevelInfo& level = fresh.GetLevel(n - 1);
        EXPECT_EQ(n - 1, level.m_levelIndex);
        EXPECT_EQ(wxString::Format("TOC Entry %d", n), level.m_styleName);
        EXPECT_EQ(wxString::Format("Heading %d*", n), level.m_matchStyle);
        EXPECT_EQ(": ", level.m_headingSeparator);
        EXPECT_EQ(" | ", level.m_groupHeadingSeparator);
        EXPECT_TRUE(level.m_enabled);
    }
}

TEST(TOCInfoTest, EqualityAndCopyCoverEveryField)
{
    const wxTOCInfo custom = CustomTable();
    wxTOCInfo copy(custom);
    EXPECT_TRUE(copy.IsEqual(custom));
    copy.GetLevel(1).m_groupHeadingSeparator = " | ";
    EXPECT_FALSE(copy.IsEqual(custom));

    wxTOCInfo other = custom;
    // Flipping the flag makes a difference whatever its default is. Assigning custom again before
    // each later change keeps the differences from adding up.
    other.m_alwaysAddEntryForSection = !other.m_alwaysAddEntryForSection;
    EXPECT_FALSE(other.IsEqual(custom));
    other = custom;
    other.ClearLevels();
    EXPECT_FALSE(other.IsEqual(custom));
    other = custom;
    other.m_rangeEndTitle = "Epilogue";
    EXPECT_FALSE(other.IsEqual(custom));
}

TEST(TOCInfoTest, StreamRoundTripMatchesTheFixture)
{
    const wxTOCInfo custom = CustomTable();
    std::vector<unsigned char> bytes;
    wxTOCInfo read = ReadBack(custom, &bytes);
    EXPECT_TRUE(read.IsEqual(custom));
    // A mistake made alike in Save and Load would survive the round trip, so the bytes are
    // compared with a stored stream as well.
    ExpectMatchesStreamFixture(bytes, "toc-info.bin");
}

TEST(TOCInfoTest, LevelCountOfZeroLoadsTheDefaultLevels)
{
    wxTOCInfo none;
    none.Reset();
    // The stream now holds no levels. Load does not take that literally but supplies the six
    // default ones, the last at index 5 with "Heading 6*".
    none.ClearLevels();
    wxTOCInfo read = ReadBack(none);
    ASSERT_EQ(6u, read.GetLevelCount());
    EXPECT_EQ("Heading 6*", read.GetLevel(5).m_matchStyle);
}

TEST(TOCInfoTest, LevelWithoutSecondaryFlagTakesItFromTheSecondaryPattern)
{
    wxMemoryOutputStream out;
    {
        wxDataOutputStream data(out, wxConvUTF8);
        wxVariantStream records(&out, &data);
        // The first block holds the settings and announces two levels; each level follows in a
        // block of its own, closed by WriteEnd. The record toc-info-future stands for a name the
        // loader does not know and must not fail the load.
        records.WriteLong(2, "toc-info-level-count");
        records.WriteString("anything", "toc-info-future");
        records.WriteEnd();
        records.WriteString("Heading 1", "toc-level-match-style");
        records.WriteString("Subtitle", "toc-level-match-style-secondary");
        records.WriteEnd();
        records.WriteString("Heading 2", "toc-level-match-style");
        records.WriteBool(false, "toc-info-enabled");
        records.WriteEnd();
    }
    wxMemoryInputStream in(out);
    wxTOCInfo read;
    ASSERT_TRUE(read.Load(in));
    ASSERT_EQ(2u, read.GetLevelCount());
    // Neither level has a record for the flag. Level 0 has a secondary pattern and gets true,
    // level 1 has none and gets false; the level index likewise comes from the position, as no
    // record gives it.
    EXPECT_TRUE(read.GetLevel(0).m_matchSecondaryHeadings);
    EXPECT_EQ(1, read.GetLevel(1).m_levelIndex);
    EXPECT_FALSE(read.GetLevel(1).m_matchSecondaryHeadings);
    EXPECT_FALSE(read.GetLevel(1).m_enabled);
}

TEST(TOCInfoTest, TruncatedStreamFailsAndLeavesUsableLevels)
{
    std::vector<unsigned char> bytes;
    ReadBack(CustomTable(), &bytes);
    // The cuts leave nothing, nine bytes, half the stream, and all but the last byte. Each load
    // must fail and still leave at least one level, although the object started with none.
    for (size_t cut : {size_t(0), size_t(9), bytes.size() / 2, bytes.size() - 1}) {
        wxMemoryInputStream in(bytes.data(), cut);
        wxTOCInfo read;
        EXPECT_FALSE(read.Load(in)) << cut;
        EXPECT_GT(read.GetLevelCount(), 0u) << cut;
    }
}

TEST(TOCInfoTest, StylesFindTheirLevel)
{
    wxTOCInfo info = CustomTable();
    struct Case
    {
        const char* style;
        int level;
        bool secondary;
    };
    // Case counts: "Heading 12" fits "Heading 1*" and gives level 0, whereas "heading 1" fits
    // nothing and gives -1. "Subtitle" is the secondary style CustomTable sets for level 0.
    // "Heading 6" finds level 5 although m_maxLevels is 2, so that limit does not narrow the
    // search.
    const Case cases[] = {
        {"Heading 2", 1, false}, {"Heading 1", 0, false}, {"Heading 12", 0, false}, {"heading 1", -1, false},
        {"Caption", -1, false},  {"Subtitle", 0, true},   {"Heading 6", 5, false},
    };
    for (const Case& c : cases) {
        // Starts as the opposite of the expected answer, so the check below passes only if the
        // call sets it. When no level is found its value is not looked at.
        bool secondary = !c.secondary;
        EXPECT_EQ(c.level, info.FindLevelForStyle(c.style, secondary)) << c.style;
        if (c.level >= 0) {
            EXPECT_EQ(c.secondary, secondary) << c.style;
        }
    }
}

TEST(TOCInfoTest, IdentifiersAndKinds)
{
    wxTOCInfo info;
    info.m_name = "Main Contents (2)";
    // Letters become lower case, and the space and both brackets turn into one underscore each,
    // hence two in a row before the 2. With an empty name the title is used instead, keeping its
    // hyphen and underscore.
    EXPECT_EQ("main_contents__2_", info.MakeIdentifier());
    info.m_name.clear();
    info.m_title = "Index-of_Maps";
    EXPECT_EQ("index-of_maps", info.MakeIdentifier());

    wxArrayString kinds, labels;
    GetTableKinds(kinds, labels);
    EXPECT_EQ(Strings({"table-of-contents", "illustration-index", "table-index", "custom-index"}), kinds);
    ASSERT_EQ(4u, labels.size());
    EXPECT_EQ("Illustration Index", GetTableKindTitle("illustration-index"));
    EXPECT_EQ("Table Index", GetTableKindTitle("table-index"));
    EXPECT_EQ("Custom Index", GetTableKindTitle("custom-index"));
    EXPECT_EQ("Table of Contents", GetTableKindTitle("glossary"));
}

} // namespace

namespace {

wxTableOfContents ContentsWithMap()
{
    wxTableOfContents table;
    table.GetTOCInfo().Reset();
    table.GetTOCInfo().SetTitle("Contents");
    table.GetTOCInfo().m_contentsPageId = 7;
    ebNavMap& map = table.GetNavMap();
    map.m_type = "toc";
    map.AddItem(ebNavMapItem(1, "Part One", "part1.xhtml", "np1"));
    map.AddItem(ebNavMapItem(2, wxString::FromUTF8("Kapitel \xc3\xbc & <1>"), "ch1.xhtml#k1"));
    ebNavMapItem hidden(3, "Scene", "ch1.xhtml#s1");
    hidden.m_showInNavMap = false;
    map.AddItem(hidden);
    return table;
}

} // namespace

TEST(TableOfContentsTest, SettingsThenMapRoundTripAndMatchTheFixture)
{
    const wxTableOfContents table = ContentsWithMap();
    wxMemoryOutputStream out;
    ASSERT_TRUE(table.Write(out));
    const std::vector<unsigned char> bytes = StreamBytes(out);
    ExpectMatchesStreamFixture(bytes, "table-of-contents.bin");

    // The settings stream comes first, the map's follows it directly.
    wxMemoryOutputStream settings;
    table.GetTOCInfo().Save(settings);
    const std::vector<unsigned char> settingsBytes = StreamBytes(settings);
    ASSERT_LT(settingsBytes.size(), bytes.size());
    EXPECT_TRUE(std::equal(settingsBytes.begin(), settingsBytes.end(), bytes.begin()));

    wxMemoryInputStream in(out);
    wxTableOfContents read;
    EXPECT_TRUE(read.Read(in));
    EXPECT_TRUE(read == table);
    EXPECT_EQ(3u, read.GetNavMap().GetCount());
    EXPECT_FALSE(read.GetNavMap().GetItem(2).m_showInNavMap);

    // Any difference in the map makes the tables differ.
    wxTableOfContents changed(table);
    changed.GetNavMap().GetItem(1).m_level = 3;
    EXPECT_FALSE(changed == table);
}

TEST(TableOfContentsTest, TablesCutShortFailAtEveryLength)
{
    wxMemoryOutputStream out;
    ContentsWithMap().Write(out);
    const std::vector<unsigned char> bytes = StreamBytes(out);
    // Every proper prefix is tried, from no bytes to one byte short of the whole, so a cut in the
    // settings, between the two parts or inside the map must each make Read fail.
    for (size_t length = 0; length < bytes.size(); ++length) {
        wxMemoryInputStream in(bytes.data(), length);
        wxTableOfContents read;
        EXPECT_FALSE(read.Read(in)) << length;
    }
}

TEST(TableOfContentsTest, ProjectListIsNeverEmptyAndFindsByNameAndPage)
{
    wxTablesOfContent tables;
    EXPECT_EQ(0u, tables.GetCount());
    tables.EnsureOne();
    ASSERT_EQ(1u, tables.GetCount());
    EXPECT_EQ(6u, tables.GetItem(0).GetTOCInfo().GetLevelCount());
    EXPECT_EQ("Table of Contents", tables.GetItem(0).GetTOCInfo().m_name);

    // A first table without levels gets them; one with levels keeps its own.
    tables.GetItem(0).GetTOCInfo().ClearLevels();
    tables.EnsureOne();
    EXPECT_EQ(6u, tables.GetItem(0).GetTOCInfo().GetLevelCount());
    tables.GetItem(0).GetTOCInfo().ClearLevels();
    tables.GetItem(0).GetTOCInfo().AddLevel(wxTOCLevelInfo());
    tables.EnsureOne();
    EXPECT_EQ(1u, tables.GetItem(0).GetTOCInfo().GetLevelCount());

    wxTableOfContents figures;
    figures.GetTOCInfo().m_name = "Illustration Index";
    figures.GetTOCInfo().m_contentsPageId = 12;
    tables.Add(figures);
    // The addresses are compared because the lookups return a pointer to the table in the list,
    // not to a copy.
    EXPECT_EQ(&tables.GetItem(1), tables.FindByName("Illustration Index"));
    EXPECT_EQ(nullptr, tables.FindByName("illustration index"));
    EXPECT_EQ(&tables.GetItem(1), tables.FindByDocumentId(12));
    // No page is the page of no table, even of those that have none.
    EXPECT_EQ(nullptr, tables.FindByDocumentId(-1));

    wxTablesOfContent copy(tables);
    EXPECT_TRUE(copy == tables);
    copy.GetItem(1).GetNavMap().AddItem(ebNavMapItem(1, "Figure", "a.xhtml"));
    EXPECT_FALSE(copy == tables);
    EXPECT_EQ(0u, tables.GetItem(1).GetNavMap().GetCount());
}

TEST(TableOfContentsTest, TablesAreFoundByTheirExactGuideType)
{
    wxTablesOfContent tables;
    tables.EnsureOne();
    tables.GetItem(0).GetTOCInfo().m_guideType = "toc";
    wxTableOfContents figures;
    figures.GetTOCInfo().m_guideType = "loi";
    tables.Add(figures);
    EXPECT_EQ(&tables.GetItem(0), tables.FindByGuideType("toc"));
    EXPECT_EQ(&tables.GetItem(1), tables.FindByGuideType("loi"));
    EXPECT_EQ(nullptr, tables.FindByGuideType("TOC"));
    EXPECT_EQ(nullptr, tables.FindByGuideType(""));
}

class TableDocumentIdsTest : public quobe::test::InMemoryProjectTest
{
};

// After an import the tables forget documents the project does not have: a range with a missing
// end loses both ends and both titles, and the contents page stays when it exists.
TEST_F(TableDocumentIdsTest, ReferencesToMissingDocumentsAreCleared)
{
    m_project.EnsureRootFolders();
    tsDocument* page = Add<tsThumbnailFolderDocument>(m_project.GetContentFolder(), "Contents");
    tsDocument* first = Add<tsThumbnailFolderDocument>(m_project.GetContentFolder(), "One");
    // An id taken from the project but given to no document, so it looks like a real one and
    // resolves to nothing.
    const int gone = m_project.TakeNextId();

    struct Case
    {
        const char* what;
        int page, from, to;
        int pageAfter, fromAfter, toAfter;
        bool titlesKept;
    };
    const int p = page->GetId();
    const int f = first->GetId();
    // An end of -1 means that none was set, which is different from a missing document: the
    // open-ended range keeps its start and both titles. The page and the range are judged
    // separately, so losing one leaves the other.
    const Case cases[] = {
        {"everything present", p, f, p, p, f, p, true},
        {"range end missing", p, f, gone, p, -1, -1, false},
        {"range start missing", p, gone, f, p, -1, -1, false},
        {"page missing", gone, f, p, -1, f, p, true},
        {"no range and no page", -1, -1, -1, -1, -1, -1, true},
        {"open-ended range", p, f, -1, p, f, -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        wxTablesOfContent tables;
        tables.EnsureOne();
        wxTOCInfo& info = tables.GetItem(0).GetTOCInfo();
        info.m_contentsPageId = c.page;
        info.m_rangeStartId = c.from;
        info.m_rangeEndId = c.to;
        info.m_rangeStartTitle = "From";
        info.m_rangeEndTitle = "To";
        tables.ValidateDocumentIds(m_project);
        EXPECT_EQ(c.pageAfter, info.m_contentsPageId);
        EXPECT_EQ(c.fromAfter, info.m_rangeStartId);
        EXPECT_EQ(c.toAfter, info.m_rangeEndId);
        EXPECT_EQ(c.titlesKept ? "From" : "", info.m_rangeStartTitle);
        EXPECT_EQ(c.titlesKept ? "To" : "", info.m_rangeEndTitle);
    }
}

TEST(NavMapRemapTest, TargetsOfCopiedDocumentsTakeTheNewIds)
{
    ebNavMap map;
    map.AddItem(ebNavMapItem(1, "Intro", "9,intro"));
    map.AddItem(ebNavMapItem(1, "Seven", "7"));
    map.AddItem(ebNavMapItem(1, "Web", "https://example.org/5"));
    map.AddItem(ebNavMapItem(1, "File", "text/ch05.xhtml"));
    wxArrayLong oldIds, newIds;
    oldIds.Add(5);
    oldIds.Add(9);
    newIds.Add(105);
    newIds.Add(109);
    // The arrays run in parallel: 5 becomes 105 and 9 becomes 109. The result counts the changed
    // entries, here only "9,intro", whose id stands before the comma. The id 7 is not listed, and
    // digits within a web address or file name are not ids.
    EXPECT_EQ(1, map.RemapDocumentIds(oldIds, newIds));
    EXPECT_EQ("109,intro", map.GetItem(0).m_source);
    EXPECT_EQ("7", map.GetItem(1).m_source);
    EXPECT_EQ("https://example.org/5", map.GetItem(2).m_source);
    EXPECT_EQ("text/ch05.xhtml", map.GetItem(3).m_source);
}
