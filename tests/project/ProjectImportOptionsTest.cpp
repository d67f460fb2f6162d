/*
 * Pins down the record that says, component by component, what a project import takes over.
 * BuildComponentTable ties identifiers, titles and descriptions row by row to pointers into one
 * record, ToText and FromText turn the same components into stored text and back, and the project
 * data hands them out as parallel lists. A value of 1 stands for a component left out, while 0 and
 * 2 both count as chosen. The tests address rows by position, so a change in the table's order
 * shows up here.
 */
#include "project/qbProjectImportOptions.h"
#include "project/qbQuobeProjectData.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(ProjectImportOptionsTest, FreshRecordListsEveryComponentInTableOrder)
{
    qbProjectImportOptions options;
    EXPECT_EQ("metadata:2|covers:0|styles:0|linkstyles:0|toc:0|options:0|configurations:0|stringtables:0|"
              "content:0|resources:0|assets:0|footnotes:0|index:0|shortcuts:0|bullets:0|fixedlayout:0|"
              "regions:0|accessibility:0|htmlhelp:0|projectoptions:0|pagestyles:0|pagelayout:0|"
              "outlinestyles:0|sequencedefinitions:0|bibliography:0|findpresets:0|customtags:0",
              options.ToText());
    // New project data must start from the same defaults, so metadata begins at 2 there as well.
    EXPECT_EQ(options, qbQuobeProjectData().m_mergeOptions);
}

TEST(ProjectImportOptionsTest, EveryTableRowIsBoundToItsOwnField)
{
    qbProjectImportOptions options;
    wxArrayString identifiers, titles, descriptions;
    std::vector<int*> values;
    // The pointers in values lead into options, so they are good only while that object lives.
    qbProjectImportOptions::BuildComponentTable(options, identifiers, titles, descriptions, values);
    ASSERT_EQ(27u, identifiers.size());
    ASSERT_EQ(27u, titles.size());
    ASSERT_EQ(27u, descriptions.size());
    ASSERT_EQ(27u, values.size());
    EXPECT_EQ("linkstyles", identifiers[3]);
    EXPECT_EQ("Link styles", titles[3]);
    EXPECT_EQ("Formatting for hyperlinks.", descriptions[3]);
    EXPECT_EQ("Epub properties", titles[5]);
    EXPECT_EQ("Custom tag objects.", descriptions[26]);
    EXPECT_EQ(identifiers, qbProjectImportOptions::GetIdentifiers());

    // Each row changes its own field and no other.
    for (size_t row = 0; row < values.size(); ++row) {
        // No field starts at 7, so a write that lands in a wrong field shows up against this copy.
        qbProjectImportOptions before = options;
        *values[row] = 7;
        EXPECT_EQ(7, options.GetValue(identifiers[row])) << identifiers[row];
        for (size_t other = 0; other < values.size(); ++other) {
            if (other != row) {
                EXPECT_EQ(before.GetValue(other), options.GetValue(other)) << identifiers[other];
            }
        }
        // Assigning back keeps the object in place, so the pointers still fit for the next row.
        options = before;
    }
    // Addresses tell the neighbours linkstyles and toc apart even when both hold the same value.
    EXPECT_EQ(&options.m_linkstyles, values[3]);
    EXPECT_EQ(&options.m_toc, values[4]);
}

TEST(ProjectImportOptionsTest, StoredLinkStylesComeBackToTheirOwnField)
{
    qbProjectImportOptions written;
    // A fresh record has metadata at 2, so equality after reading proves that a 0 is stored and
    // read too.
    written.m_metadata = 0;
    written.m_linkstyles = 1;
    EXPECT_NE(wxNOT_FOUND, written.ToText().Find("|linkstyles:1|toc:0|"));

    qbProjectImportOptions read;
    EXPECT_TRUE(read.FromText(written.ToText()));
    EXPECT_EQ(written, read);
    EXPECT_EQ(1, read.m_linkstyles);
    EXPECT_EQ(0, read.m_toc);
    EXPECT_EQ(0, read.m_bibliography);
}

TEST(ProjectImportOptionsTest, StoredTextSetsOnlyWhatItNamesAndUnderstands)
{
    struct Case
    {
        const char* text;
        bool understood;
        int styles;
        int metadata;
    };
    // A bad part makes the result false but does not stop the reading: in "styles:one|metadata:0"
    // styles keeps its 0 while metadata still goes from 2 to 0. Names are case-sensitive, blanks
    // around a part and empty parts are passed over, and a number too large to hold leaves the
    // field as it was.
    const Case cases[] = {
        {"", true, 0, 2},
        {"styles:1", true, 1, 2},
        {" styles:1 | metadata:0 ", true, 1, 0},
        {"styles:1|unknown:5", false, 1, 2},
        {"styles:one|metadata:0", false, 0, 0},
        {"styles|metadata:0", false, 0, 0},
        {"styles:99999999999999999999", false, 0, 2},
        {"|||styles:1||", true, 1, 2},
        {"STYLES:1", false, 0, 2},
        {"metadata:0:1", false, 0, 2},
        {"styles:-4", true, -4, 2},
    };
    for (const Case& c : cases) {
        qbProjectImportOptions options;
        // None of the texts names covers, so this 1 must survive each call.
        options.m_covers = 1;
        EXPECT_EQ(c.understood, options.FromText(c.text)) << c.text;
        EXPECT_EQ(c.styles, options.m_styles) << c.text;
        EXPECT_EQ(c.metadata, options.m_metadata) << c.text;
        EXPECT_EQ(1, options.m_covers) << c.text;
    }
}

TEST(ProjectImportOptionsTest, NothingIsSelectedOnlyWhenEveryComponentIsLeftOut)
{
    qbProjectImportOptions options;
    EXPECT_FALSE(options.AreAllLeftOut());
    for (size_t row = 0; row < qbProjectImportOptions::ComponentCount; ++row)
        options.SetValue(row, 1);
    EXPECT_TRUE(options.AreAllLeftOut());
    // One component away from 1 is enough, whether it holds 0 or 2.
    for (int chosen : {0, 2}) {
        qbProjectImportOptions one = options;
        one.m_customtags = chosen;
        EXPECT_FALSE(one.AreAllLeftOut()) << chosen;
    }
}

TEST(ProjectImportOptionsTest, ProjectDataReadsAndSetsValuesByIdentifier)
{
    qbQuobeProjectData data;
    data.m_mergeOptions.m_linkstyles = 1;
    wxArrayString identifiers, titles, descriptions;
    std::vector<int> values;
    data.GetImportOptionValues(identifiers, titles, descriptions, values);
    ASSERT_EQ(27u, values.size());
    EXPECT_EQ(2, values[0]);
    EXPECT_EQ(1, values[3]);
    EXPECT_EQ("Metadata", titles[0]);

    wxArrayString set;
    set.Add("covers");
    set.Add("no-such-component");
    set.Add("metadata");
    // Values pair with identifiers by position even past an unknown name: the second 1 goes
    // nowhere and metadata gets the 0.
    data.SetImportOptionValues(set, {1, 1, 0});
    EXPECT_EQ(1, data.m_mergeOptions.m_covers);
    EXPECT_EQ(0, data.m_mergeOptions.m_metadata);
    EXPECT_EQ(1, data.m_mergeOptions.m_linkstyles);
    EXPECT_EQ(0, data.m_mergeOptions.m_styles);
    EXPECT_FALSE(data.AreAllImportOptionsLeftOut());

    // A value list shorter than the identifiers is taken as far as it goes.
    data.m_mergeOptions.m_linkstyles = 5;
    // The three values reach metadata, covers and styles; linkstyles, in the fourth row, keeps its
    // 5.
    data.SetImportOptionValues(qbProjectImportOptions::GetIdentifiers(), {1, 1, 1});
    EXPECT_EQ(1, data.m_mergeOptions.m_styles);
    EXPECT_EQ(5, data.m_mergeOptions.m_linkstyles);
    EXPECT_EQ(0, data.m_mergeOptions.m_toc);

    std::vector<int> allOut(27, 1);
    data.SetImportOptionValues(qbProjectImportOptions::GetIdentifiers(), allOut);
    EXPECT_TRUE(data.AreAllImportOptionsLeftOut());
}

} // namespace
