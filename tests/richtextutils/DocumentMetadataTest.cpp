// The document metadata record: its page size from the paper or a custom size, its margins, and the
// named properties with their rows of values.

#include "richtextutils/wxRichTextDocumentMetadata.h"

#include <gtest/gtest.h>

namespace {

struct PageCase
{
    const char* what;
    int paper;
    int width;
    int height;
    bool found;
    double expectedWidth;
    double expectedHeight;
};

TEST(DocumentMetadataTest, PageSizeComesFromTheCustomSizeThenThePaper)
{
    const PageCase cases[] = {
        {"A4 by default", 3, 0, 0, true, 21.0, 29.7},
        {"custom size", 3, 1480, 2100, true, 14.8, 21.0},
        {"half a custom size is ignored", 1, 2100, 0, true, 21.59, 27.94},
        {"no paper, no size", 0, 0, 0, false, 21.0, 29.7},
    };
    for (const PageCase& c : cases) {
        wxRichTextDocumentMetadata metadata;
        metadata.m_paperSize = c.paper;
        metadata.m_paperWidth = c.width;
        metadata.m_paperHeight = c.height;
        double width = 0, height = 0;
        EXPECT_EQ(c.found, metadata.GetPageSize(width, height)) << c.what;
        EXPECT_NEAR(c.expectedWidth, width, 0.01) << c.what;
        EXPECT_NEAR(c.expectedHeight, height, 0.01) << c.what;
    }
    wxRichTextDocumentMetadata metadata;
    double width = 0, height = 0;
    EXPECT_TRUE(metadata.SubtractPageMargins(width, height));
    EXPECT_NEAR(20.6, width, 0.001);
    EXPECT_NEAR(29.3, height, 0.001);
}

TEST(DocumentMetadataTest, InitRestoresTheDefaultsAndEqualityCoversTheProperties)
{
    wxRichTextDocumentMetadata metadata;
    EXPECT_EQ("en-GB", metadata.m_language);
    metadata.m_title = "Book";
    metadata.m_detailedProperties.SetValue("Client", "Value", "Ann");
    wxRichTextDocumentMetadata copy(metadata);
    EXPECT_TRUE(copy == metadata);
    copy.m_detailedProperties.SetValue("Client", "Value", "Bob");
    EXPECT_FALSE(copy == metadata);
    metadata.Init();
    EXPECT_TRUE(metadata.m_title.empty());
    EXPECT_EQ(1u, metadata.m_detailedProperties.GetCount()) << "Init leaves the named properties";
}

TEST(DocumentMetadataTest, ValuesAreTheFirstNonEmptyOverTheRows)
{
    wxRichTextDocumentDetailedProperties properties;
    wxRichTextDetailedProperty& creator = properties.GetOrAddProperty("dc:creator");
    EXPECT_EQ(1u, creator.GetRowCount());
    EXPECT_TRUE(creator.m_rowAdded);
    creator.AddRow();
    creator.GetRow(1).SetString("Value", "Ann");
    EXPECT_EQ("Ann", creator.GetValue("Value")) << "the empty first row is skipped";
    EXPECT_EQ(1u, creator.GetValues().size());
    EXPECT_EQ(&creator, &properties.GetOrAddProperty("dc:creator"));
    properties.AppendProperty("dc:creator");
    EXPECT_EQ(2u, properties.GetCount()) << "custom properties of one name may repeat";
    EXPECT_EQ("", properties.GetValue("missing", "Value"));
}

} // namespace
