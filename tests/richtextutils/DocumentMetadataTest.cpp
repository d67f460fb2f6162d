// The document metadata record: its page size from the paper or a custom size, its margins, and the
// named properties with their rows of values.

#include "richtextutils/wxRichTextDocumentMetadata.h"

#include "formats/SafeXmlDocument.h"

#include <string>

#include <gtest/gtest.h>

namespace {

// One combination of paper number and custom size with the page size it must give. The custom size
// is in hundredths of the unit of the result: 1480 becomes 14.8.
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
    // A custom size counts only when both its sides are set; otherwise the paper number decides,
    // so 2100 by 0 on paper 1 gives the paper's 21.59 by 27.94. With neither, GetPageSize returns
    // false but still fills in 21.0 by 29.7, so a caller that ignores the result gets a usable
    // page.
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
    // The zeros passed in are overwritten rather than reduced: the method fetches the page size
    // itself and takes the default margins off, 21.0 - 0.4 = 20.6 across and 29.7 - 0.4 = 29.3
    // down.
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
    // The change must stay in the copy. If the two records shared their rows, they would still
    // compare equal after it.
    copy.m_detailedProperties.SetValue("Client", "Value", "Bob");
    EXPECT_FALSE(copy == metadata);
    metadata.Init();
    EXPECT_TRUE(metadata.m_title.empty());
    // A record that is reused for another document after Init therefore still carries the earlier
    // document's properties.
    EXPECT_EQ(1u, metadata.m_detailedProperties.GetCount()) << "Init leaves the named properties";
}

TEST(DocumentMetadataTest, ValuesAreTheFirstNonEmptyOverTheRows)
{
    wxRichTextDocumentDetailedProperties properties;
    wxRichTextDetailedProperty& creator = properties.GetOrAddProperty("dc:creator");
    // A property made by GetOrAddProperty already has one empty row, flagged by m_rowAdded, so the
    // AddRow below creates the row with index 1.
    EXPECT_EQ(1u, creator.GetRowCount());
    EXPECT_TRUE(creator.m_rowAdded);
    creator.AddRow();
    creator.GetRow(1).SetString("Value", "Ann");
    EXPECT_EQ("Ann", creator.GetValue("Value")) << "the empty first row is skipped";
    // Rows without a value are left out of the list: two rows, one of them empty, give one value.
    EXPECT_EQ(1u, creator.GetValues().size());
    // GetOrAddProperty searches by name and returns the very same object, whereas AppendProperty
    // adds an entry without searching.
    EXPECT_EQ(&creator, &properties.GetOrAddProperty("dc:creator"));
    properties.AppendProperty("dc:creator");
    EXPECT_EQ(2u, properties.GetCount()) << "custom properties of one name may repeat";
    // An unknown property reads as empty text, so a caller cannot tell it from one whose value is
    // empty.
    EXPECT_EQ("", properties.GetValue("missing", "Value"));
}

// The readers of what Word and OpenDocument files say about themselves.
struct ParsedXml
{
    // A constructor cannot use ASSERT_TRUE, which returns from the function, so a failed load is
    // reported and the test goes on. The node from Root comes out of document, so the object has
    // to outlive its use.
    explicit ParsedXml(const std::string& text)
    {
        EXPECT_TRUE(document.Load(text.data(), text.size(), "test.xml")) << document.GetError();
    }
    const SafeXmlNode* Root() const { return document.GetRoot(); }
    SafeXmlDocument document;
};

TEST(DocumentMetadataTest, WordCorePropertiesBecomeEntriesAndFields)
{
    // The last editor takes precedence in m_creator, with the author as fallback, while
    // m_initialCreator takes the author alone and stays empty when there is none.
    struct Case
    {
        const char* what;
        const char* properties;
        const char* creator;
        const char* initialCreator;
    };
    const Case cases[] = {
        {"both people", "<dc:creator>Ann</dc:creator><cp:lastModifiedBy>Bob</cp:lastModifiedBy>", "Bob", "Ann"},
        {"only the author: both fields hold her", "<dc:creator>Ann</dc:creator>", "Ann", "Ann"},
        {"only the last editor", "<cp:lastModifiedBy>Bob</cp:lastModifiedBy>", "Bob", ""},
    };
    for (const Case& c : cases) {
        // The fragments declare no namespaces, so the reader has to recognise elements by their
        // prefixed names exactly as written.
        ParsedXml xml(std::string("<cp:coreProperties>") + c.properties +
                      "<dc:title>Road</dc:title><cp:revision>7</cp:revision>"
                      "<dcterms:created xsi:type=\"dcterms:W3CDTF\">2024-03-05T10:20:00Z</dcterms:created>"
                      "<dcterms:modified xsi:type=\"dcterms:W3CDTF\"/>"
                      "<dc:title>Second Road</dc:title></cp:coreProperties>");
        wxRichTextDocumentMetadata metadata;
        EXPECT_TRUE(metadata.ReadDocxCoreProperties(xml.Root()));
        EXPECT_EQ(c.creator, metadata.m_creator) << c.what;
        EXPECT_EQ(c.initialCreator, metadata.m_initialCreator) << c.what;
        EXPECT_EQ("Second Road", metadata.m_title) << "a repeated property: the later text wins";
        EXPECT_EQ("7", metadata.m_revision);
        EXPECT_EQ("2024-03-05T10:20:00Z", metadata.m_creationDate);
        // An element that has attributes but no text still becomes an entry. Its attribute is kept
        // under the attribute's name, while the value and the date field stay empty.
        const wxRichTextDetailedProperty* modified = metadata.m_detailedProperties.FindProperty("dcterms:modified");
        ASSERT_TRUE(modified);
        EXPECT_EQ("dcterms:W3CDTF", modified->GetValue("xsi:type")) << "attributes without text";
        EXPECT_EQ("", modified->GetValue("Value"));
        EXPECT_EQ("", metadata.m_modificationDate);
    }
}

TEST(DocumentMetadataTest, WordCustomPropertiesRepeatWithTheirTypes)
{
    // The four elements cover a usual property, a repeated name, an empty name and mixed content.
    // In the last, "x" sits in an element without the vt prefix and must not reach the joined
    // text.
    ParsedXml xml("<Properties><property fmtid=\"x\" pid=\"2\" name=\"Client\"><vt:lpwstr>Ann</vt:lpwstr></property>"
                  "<property name=\"Client\"><vt:i4>42</vt:i4></property>"
                  "<property name=\"\"><vt:lpwstr>nameless</vt:lpwstr></property>"
                  "<property name=\"Mixed\"><vt:lpwstr>a</vt:lpwstr><other>x</other><vt:bool>b</vt:bool></property>"
                  "</Properties>");
    wxRichTextDocumentMetadata metadata;
    EXPECT_TRUE(ReadDocxCustomProperties(metadata, xml.Root()));
    const wxRichTextDocumentDetailedProperties& entries = metadata.m_detailedProperties;
    // The checks below fetch entries by index, so a wrong count has to end the test here. Entries
    // keep the file's order, and as the nameless one is dropped, Mixed is at index 2.
    ASSERT_EQ(3u, entries.GetCount()) << "two of one name, none without a name";
    EXPECT_EQ("Client", entries.Get(0).m_name);
    EXPECT_EQ("Ann", entries.Get(0).GetValue("Value"));
    EXPECT_EQ("vt:lpwstr", entries.Get(0).GetValue("custom-type"));
    EXPECT_EQ("42", entries.Get(1).GetValue("Value"));
    EXPECT_EQ("vt:i4", entries.Get(1).GetValue("custom-type"));
    EXPECT_EQ("ab", entries.Get(2).GetValue("Value")) << "the vt values joined, others left out";
    EXPECT_EQ("vt:bool", entries.Get(2).GetValue("custom-type")) << "the last vt element names the type";
}

TEST(DocumentMetadataTest, OpenDocumentUserFieldsAndTags)
{
    ParsedXml xml("<office:meta><meta:user-defined meta:name=\"Tags\">sea, salt</meta:user-defined>"
                  "<meta:user-defined meta:name=\"Editor\">Ann</meta:user-defined>"
                  "<meta:user-defined meta:name=\"Pages\" meta:value-type=\"float\">12</meta:user-defined>"
                  "<meta:user-defined>no name</meta:user-defined></office:meta>");
    wxRichTextDocumentMetadata metadata;
    EXPECT_TRUE(metadata.ReadOdtUserDefined(xml.Root()));
    // The field named Tags is diverted into m_tags, so a search among the named properties does
    // not find it.
    EXPECT_EQ("sea, salt", metadata.m_tags);
    const wxRichTextDocumentDetailedProperties& entries = metadata.m_detailedProperties;
    ASSERT_EQ(2u, entries.GetCount()) << "the tags make no entry, a nameless field none";
    EXPECT_EQ("Ann", entries.GetValue("Editor", "Value"));
    // A field without a value type is recorded as a string; one that declares a type keeps it, as
    // Pages does with float.
    EXPECT_EQ("string", entries.GetValue("Editor", "custom-type"));
    EXPECT_EQ("float", entries.GetValue("Pages", "custom-type"));
}

TEST(DocumentMetadataTest, AnOutsideFileCannotGrowTheRecordWithoutBound)
{
    std::string xml = "<Properties>";
    // Ten times as many properties as the limit checked below allows, each with a name of its own
    // so that none can be merged.
    for (int i = 0; i < 5000; ++i)
        xml += "<property name=\"p" + std::to_string(i) + "\"><vt:lpwstr>" + std::string(100, 'x') +
               "</vt:lpwstr></property>";
    xml += "<property name=\"long\"><vt:lpwstr>" + std::string(100000, 'y') + "</vt:lpwstr></property>";
    xml += "</Properties>";
    ParsedXml parsed(xml);
    wxRichTextDocumentMetadata metadata;
    ReadDocxCustomProperties(metadata, parsed.Root());
    // The check is an upper bound, so it holds wherever the reader stops at or before 500 entries.
    // Its return value is left open.
    EXPECT_LE(metadata.m_detailedProperties.GetCount(), 500u);

    // The length of a single text is limited separately from the number of entries: of 100000
    // characters in the title at most 4096 may be kept.
    ParsedXml longText("<cp:coreProperties><dc:title>" + std::string(100000, 't') + "</dc:title></cp:coreProperties>");
    metadata.ReadDocxCoreProperties(longText.Root());
    EXPECT_LE(metadata.m_title.length(), 4096u);
}

} // namespace

