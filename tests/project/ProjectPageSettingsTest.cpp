/*
 * Tests three small settings records of a project, for compiled help, page layout and visible page
 * numbers. They are checked as plain values, with defaults, exact equality and copying, and as
 * takers of keyed records. TakeRecord gets a variant whose name is the key: the result says
 * whether the key belongs to that record, and the field then shows what was stored. The tests
 * share no state.
 */
#include "project/ProjectPageSettings.h"

#include <gtest/gtest.h>

#include <wx/variant.h>

namespace {

TEST(ProjectPageSettingsTest, FreshRecordsHoldTheirDefaults)
{
    qbHtmlHelpSettings help;
    EXPECT_EQ(0, help.m_contentsEncoding);
    EXPECT_EQ(2057, help.m_contentsLanguage);
    EXPECT_EQ(100, help.m_topicIdStart);
    EXPECT_TRUE(help.m_addEditableKeywordsToIndex);
    EXPECT_FALSE(help.m_addHeadingsToIndex);
    EXPECT_FALSE(help.m_addIndexEntriesToIndex);
    EXPECT_TRUE(help.m_removeWorkingFolder);
    EXPECT_TRUE(help.m_copyHeaderFiles);

    qbPageLayoutSettings layout;
    EXPECT_EQ(-1, layout.m_numberingStartId);
    EXPECT_EQ(2, layout.m_layoutMode);
    EXPECT_EQ(0, layout.m_numberingStartMode);
    EXPECT_EQ(0, layout.m_autoHeaderStyle);
    EXPECT_EQ(1, layout.m_autoFooterStyle);

    qbVisiblePageNumberSettings numbers;
    EXPECT_EQ("%PAGE%", numbers.m_formatString);
    EXPECT_EQ("Normal", numbers.m_paragraphStyle);
    EXPECT_EQ("", numbers.m_boxStyle);
}

TEST(ProjectPageSettingsTest, EqualityComparesEveryFieldExactly)
{
    qbVisiblePageNumberSettings numbers;
    qbVisiblePageNumberSettings otherCase;
    // Differs from the default "Normal" in letter case alone, so the comparison has to be
    // case-sensitive; otherwise such an edit would pass for no change.
    otherCase.m_paragraphStyle = "NORMAL";
    EXPECT_NE(numbers, otherCase);
    qbVisiblePageNumberSettings copy;
    copy.Copy(otherCase);
    EXPECT_EQ(otherCase, copy);

    qbHtmlHelpSettings help;
    qbHtmlHelpSettings changedHelp;
    changedHelp.m_addIndexEntriesToIndex = true;
    EXPECT_NE(help, changedHelp);
    help.Copy(changedHelp);
    EXPECT_EQ(help, changedHelp);

    qbPageLayoutSettings layout;
    qbPageLayoutSettings changedLayout;
    changedLayout.m_numberingStartId = 0;
    EXPECT_NE(layout, changedLayout);
}

TEST(ProjectPageSettingsTest, RecordsTakeOnlyTheirOwnKeysAndReadWrongTypesAsZero)
{
    qbHtmlHelpSettings help;
    qbPageLayoutSettings layout;
    qbVisiblePageNumberSettings numbers;

    EXPECT_FALSE(help.TakeRecord(wxVariant(5L, "properties-page-layout-mode")));
    EXPECT_FALSE(layout.TakeRecord(wxVariant(5L, "properties-htmlhelp-topic-id-start")));
    // The key here is just the common beginning of the three page-number keys. Matching has to be
    // on the whole key, not on a prefix.
    EXPECT_FALSE(numbers.TakeRecord(wxVariant(wxString("x"), "visible-page-numbers")));

    // Text under a numeric key is still claimed, hence true, but the field becomes 0: it is
    // neither parsed to 7 nor left at its default of 100.
    EXPECT_TRUE(help.TakeRecord(wxVariant(wxString("7"), "properties-htmlhelp-topic-id-start")));
    EXPECT_EQ(0, help.m_topicIdStart);
    EXPECT_TRUE(help.TakeRecord(wxVariant(0L, "properties-htmlhelp-copy-header-files")));
    EXPECT_FALSE(help.m_copyHeaderFiles);
    // A number beyond int would otherwise be cut to some other value.
    EXPECT_TRUE(help.TakeRecord(wxVariant(static_cast<long>(1) << 40, "properties-chm-contents-language")));
    EXPECT_EQ(0, help.m_contentsLanguage);

    EXPECT_TRUE(layout.TakeRecord(wxVariant(17L, "properties-page-layout-numbering-start-id")));
    EXPECT_EQ(17, layout.m_numberingStartId);
    EXPECT_TRUE(numbers.TakeRecord(wxVariant(3L, "visible-page-numbers-box-style")));
    EXPECT_EQ("", numbers.m_boxStyle);
}

} // namespace
