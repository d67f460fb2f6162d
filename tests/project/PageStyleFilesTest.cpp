/*
 * Fixes the byte format of page style files and the way reading copes with damage. A file is a
 * header with the page size and the number of styles, then one block of named records for each
 * style, and header and blocks each close with kEnd. The expected bytes are assembled from the
 * record helpers, independently of the writer, while WrittenStyles and ReadStyles run the writer
 * and reader in memory. Tests of the file functions use a temporary folder.
 */
#include "project/PageStyleFiles.h"

#include "ProjectFileSupport.h"
#include "richtextutils/PageStyleStream.h"

#include <gtest/gtest.h>

#include <wx/ffile.h>
#include <wx/mstream.h>

using namespace quobe::test;

namespace {

const int kSet = wxTEXT_ATTR_VALUE_VALID | wxTEXT_ATTR_UNITS_TENTHS_MM;

Bytes WrittenStyles(const wxRichTextMasterPageStyleList& styles, const qbPageSizeSettings& size)
{
    wxMemoryOutputStream stream;
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value.
    EXPECT_TRUE(WritePageStyles(stream, styles, size));
    Bytes bytes(stream.GetSize(), '\0');
    if (!bytes.empty())
        stream.CopyTo(&bytes[0], bytes.size());
    return bytes;
}

bool ReadStyles(const Bytes& bytes, wxRichTextMasterPageStyleList& styles, qbPageSizeSettings& size)
{
    // The stream reads straight from these bytes without copying them, so they must outlive it.
    wxMemoryInputStream stream(bytes.data(), bytes.size());
    return ReadPageStyles(stream, styles, size);
}

// The block of a fresh style of that name without header or footer attributes or content.
Bytes PlainStyleBlock(const std::string& name, bool headerEnabled)
{
    // The result is compared byte for byte, so the order of the records matters. The enabled flags
    // of header and footer appear twice, and the closing kEnd is left to the caller.
    return StringRecord("page-style-name", name) + BoolRecord("page-style-specify-page-size", false) +
           BoolRecord("page-style-alternate-page-styles", false) + LongRecord("page-style-paper-size", 3) +
           StringRecord("page-style-paper-size-name", "") + StringRecord("page-style-size-attr", "") +
           LongRecord("page-style-layout-mode", 0) + LongRecord("page-style-numbering-style", 1) +
           LongRecord("page-style-specify-start-number", 0) + LongRecord("page-style-start-number", 1) +
           BoolRecord("page-style-register-true", false) +
           StringRecord("page-style-register-true-paragraph-style", "") +
           BoolRecord("page-style-header-enabled", headerEnabled) +
           BoolRecord("page-style-header-auto-fit-height", true) + BoolRecord("page-style-header-same-first", true) +
           BoolRecord("page-style-header-same-left-right", true) + BoolRecord("page-style-footer-enabled", false) +
           BoolRecord("page-style-footer-auto-fit-height", true) + BoolRecord("page-style-footer-same-first", true) +
           BoolRecord("page-style-footer-same-left-right", true) +
           BoolRecord("page-style-header-enabled", headerEnabled) + BoolRecord("page-style-footer-enabled", false) +
           StringRecord("page-style-master-page-name", "") + StringRecord("page-style-next-style", "");
}

std::unique_ptr<wxRichTextMasterPageStyle> NamedStyle(const wxString& name)
{
    auto style = std::make_unique<wxRichTextMasterPageStyle>();
    style->m_name = name;
    return style;
}

TEST(PageStyleFilesTest, AnEmptyListWithoutPageSizeIsTheShortHeader)
{
    wxRichTextMasterPageStyleList styles;
    qbPageSizeSettings size;
    const Bytes written = WrittenStyles(styles, size);
    // With the page size off, the paper and margin records are left out altogether.
    EXPECT_EQ(BoolRecord("page-size-enabled", false) + LongRecord("page-style-count", 0) + kEnd, written);

    // Old content shows that reading replaces the list and the flag and does not add to them.
    styles.push_back(NamedStyle("Old"));
    size.m_enabled = true;
    EXPECT_TRUE(ReadStyles(written, styles, size));
    EXPECT_TRUE(styles.empty());
    EXPECT_FALSE(size.m_enabled);
}

TEST(PageStyleFilesTest, FileBytesMatchTheFixtureAndReadBackEqual)
{
    wxRichTextMasterPageStyleList styles;
    styles.push_back(NamedStyle("Body"));
    // Headers on but no text: no content record.
    styles.back()->m_pageLayout.m_header.m_enabled = true;
    styles.push_back(NamedStyle("Title"));
    qbPageSizeSettings size;
    size.m_enabled = true;
    size.m_paperName = "(custom)";
    // Four different values, so that margins written or read in the wrong order cannot pass.
    size.m_leftMargin.SetValue(190, kSet);
    size.m_rightMargin.SetValue(127, kSet);
    size.m_topMargin.SetValue(200, kSet);
    size.m_bottomMargin.SetValue(210, kSet);
    size.m_mirrorMargins = true;

    // Unset width and height write no record of their own.
    const Bytes expected = BoolRecord("page-size-enabled", true) + StringRecord("paper-name", "(custom)") +
                           LongRecord("margin-left", 190) + LongRecord("margin-right", 127) +
                           LongRecord("margin-top", 200) + LongRecord("margin-bottom", 210) +
                           BoolRecord("mirror-margins", true) + LongRecord("page-style-count", 2) + kEnd +
                           PlainStyleBlock("Body", true) + kEnd + PlainStyleBlock("Title", false) + kEnd;
    TempDir folder;
    const wxString path = folder.File("styles.quobepagestyles");
    ASSERT_TRUE(WritePageStylesFile(styles, size, path));
    std::vector<unsigned char> bytes = ReadBytes(path);
    EXPECT_EQ(expected, Bytes(bytes.begin(), bytes.end()));

    wxRichTextMasterPageStyleList read;
    qbPageSizeSettings readSize;
    // Starts as true to show that a good read sets it to false.
    bool damaged = true;
    ASSERT_TRUE(ReadPageStylesFile(read, readSize, path, &damaged));
    EXPECT_FALSE(damaged);
    EXPECT_TRUE(styles == read);
    EXPECT_EQ(size, readSize);
    // The missing width record must come back as unset, not as a width of zero.
    EXPECT_FALSE(readSize.m_width.IsValid());
}

TEST(PageStyleFilesTest, EveryFieldAndTheHeaderTextSurviveARoundTrip)
{
    auto style = NamedStyle("Chapter");
    wxRichTextPageLayoutStyle& layout = style->m_pageLayout;
    style->m_specifyPageSize = true;
    style->m_alternatePageStyles = true;
    style->m_nextStyleName = "Body";
    style->m_masterPageName = "Chapter master";
    layout.m_paperSize = 0;
    layout.m_paperSizeName = "6 x 9";
    layout.m_sizeAttributes.GetTextBoxAttr().GetWidth().SetValue(1524, kSet);
    layout.m_sizeAttributes.GetTextBoxAttr().GetHeight().SetValue(2286, kSet);
    layout.m_sizeAttributes.GetTextBoxAttr().GetMargins().GetLeft().SetValue(190, kSet);
    layout.m_layoutMode = wxRichTextPageLayoutStyle::LayoutMirrored;
    layout.m_numberingStyle = wxTEXT_ATTR_BULLET_STYLE_ROMAN_LOWER;
    layout.m_specifyStartNumber = true;
    layout.m_startNumber = 5;
    layout.m_registerTrue = true;
    layout.m_registerTrueParagraphStyle = "Normal";
    layout.m_header.m_enabled = true;
    // Asks for a separate first page header, but no text is added for one, so no first page record
    // is expected below.
    layout.m_header.m_sameOnFirstPage = false;
    // The only attribute set on either strip: the header gets an attribute record and the footer,
    // with none, does not.
    layout.m_header.m_attributes.GetTextBoxAttr().GetMargins().GetBottom().SetValue(50, kSet);
    layout.m_footer.m_enabled = true;
    layout.m_footer.m_autoFitHeight = false;
    layout.m_footer.m_sameOnLeftAndRight = false;
    style->m_header.AddParagraph("Running head");
    style->m_footerLeftPage.AddParagraph("Left foot");
    style->m_footer.AddParagraph("Page ");

    wxRichTextMasterPageStyleList styles;
    // The list takes ownership, so the style is reached through styles[0] from here on.
    styles.push_back(std::move(style));
    qbPageSizeSettings size;
    const Bytes written = WrittenStyles(styles, size);
    EXPECT_NE(std::string::npos, written.find("page-style-header-attr"));
    EXPECT_EQ(std::string::npos, written.find("page-style-footer-attr"));
    EXPECT_EQ(std::string::npos, written.find("page-style-header-first-page"));

    wxRichTextMasterPageStyleList read;
    qbPageSizeSettings readSize;
    ASSERT_TRUE(ReadStyles(written, read, readSize));
    ASSERT_EQ(1u, read.size());
    EXPECT_EQ(styles[0]->m_pageLayout, read[0]->m_pageLayout);
    EXPECT_EQ("Running head", read[0]->m_header.GetText());
    EXPECT_EQ("Left foot", read[0]->m_footerLeftPage.GetText());
    EXPECT_EQ("Body", read[0]->m_nextStyleName);
    EXPECT_EQ("Chapter master", read[0]->m_masterPageName);
    EXPECT_TRUE(read[0]->m_specifyPageSize);
    EXPECT_TRUE(read[0]->m_alternatePageStyles);
    // A second write must give the same bytes, which also covers what is not compared singly, such
    // as the "Page " footer.
    EXPECT_EQ(written, WrittenStyles(read, readSize));
}

TEST(PageStyleFilesTest, ContentOfADisabledFooterIsNotWritten)
{
    auto style = NamedStyle("Quiet");
    style->m_footer.AddParagraph("Not kept");
    wxRichTextMasterPageStyleList styles;
    styles.push_back(std::move(style));
    // The quote that ends the name matters: without it the search would hit
    // "page-style-footer-enabled", which is written even for a disabled footer.
    EXPECT_EQ(std::string::npos, WrittenStyles(styles, qbPageSizeSettings()).find("page-style-footer\""));
    EXPECT_EQ(std::string::npos, WrittenStyles(styles, qbPageSizeSettings()).find("Not kept"));
}

TEST(PageStyleFilesTest, DamagedFilesReportDamageAndKeepWhatWasRead)
{
    // Promises two styles, so a file that ends after one block counts as damaged.
    const Bytes header = BoolRecord("page-size-enabled", false) + LongRecord("page-style-count", 2) + kEnd;
    const struct
    {
        const char* what;
        Bytes bytes;
        // Whether the read reports success. Unknown records, in the header or in a block, are
        // passed over and are no damage.
        bool intact;
        // The names left in the list after the read. A missing second block leaves a style with an
        // empty name, and a block cut after its name keeps "Half". The huge count must leave the
        // list empty, so styles may not be added on the strength of the count alone.
        std::vector<wxString> names;
    } cases[] = {
        {"foreign header record",
         BoolRecord("page-size-enabled", false) + StringRecord("later", "x") + LongRecord("page-style-count", 1) +
             kEnd + PlainStyleBlock("Body", false) + LongRecord("page-style-later", 9) + kEnd,
         true,
         {"Body"}},
        {"header cut short", BoolRecord("page-size-enabled", false) + Text("lo"), false, {}},
        {"second block missing", header + PlainStyleBlock("Body", false) + kEnd, false, {"Body", ""}},
        {"block cut in a record", header + StringRecord("page-style-name", "Half") + Text("bool"), false, {"Half"}},
        {"absurd count", BoolRecord("page-size-enabled", false) + LongRecord("page-style-count", 0x7FFFFFFF) + kEnd,
         false,
         {}},
        {"not a style file", "PK\3\4 something else entirely", false, {}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        wxRichTextMasterPageStyleList styles;
        qbPageSizeSettings size;
        EXPECT_EQ(test.intact, ReadStyles(test.bytes, styles, size));
        std::vector<wxString> names;
        for (const auto& style : styles)
            names.push_back(style->m_name);
        EXPECT_EQ(test.names, names);
    }
}

TEST(PageStyleFilesTest, MissingFilesChangeNothing)
{
    TempDir folder;
    wxRichTextMasterPageStyleList styles;
    styles.push_back(NamedStyle("Kept"));
    qbPageSizeSettings size;
    size.m_enabled = true;
    // A file that cannot be opened leaves the list and size alone, unlike a damaged one. The
    // damage flag may be omitted.
    EXPECT_FALSE(ReadPageStylesFile(styles, size, folder.File("none.quobepagestyles")));
    ASSERT_EQ(1u, styles.size());
    EXPECT_TRUE(size.m_enabled);
    // The writer does not create missing folders; it reports failure.
    EXPECT_FALSE(WritePageStylesFile(styles, size, folder.File("no/folder/x.quobepagestyles")));
}

} // namespace
