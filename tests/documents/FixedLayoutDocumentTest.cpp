// Fixed-layout pages as the project keeps them: their page size, margin, position in a spread,
// section properties and text boxes come back from the stored form, also from a project file;
// a new page takes its size and position from the project's defaults.

#include "DocumentTestSupport.h"

#include "documents/qbFixedLayoutDocument.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbFixedLayoutDocumentData.h"

#include "foundation/wxVariantStream.h"

#include <wx/datstrm.h>
#include <wx/image.h>
#include <wx/mstream.h>
#include <wx/log.h>

using namespace quobe::test;

namespace {

// Leaves the box with exactly one paragraph. The old paragraphs are deleted first because
// AddParagraph appends, and the ranges are recomputed after the paragraphs have changed.
void Fill(qbFixedLayoutRichTextShape* shape, const wxString& text)
{
    shape->m_buffer.DeleteChildren();
    shape->m_buffer.AddParagraph(text);
    shape->m_buffer.UpdateRanges();
}

// One flat colour fills the picture. Only the red part varies by caller, so pictures made with
// different red values differ in their pixels as well as in any difference of size.
wxImage Picture(const wxSize& size, unsigned char red)
{
    wxImage image(size);
    image.SetRGB(wxRect(size), red, 40, 200);
    return image;
}

// A spread's left half with a picture behind it and two boxes, one of them empty.
void MakePage(qbFixedLayoutDocument& page)
{
    // The image handler list is shared by the whole program and takes ownership of what is added.
    // Several tests call MakePage, so the handler is added only when it is absent; without it the
    // picture could not be encoded as PNG.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    wxImageBlock block;
    // The block holds encoded PNG bytes rather than pixels, and ExpectSamePage compares those
    // bytes. The block does not carry the pixel size, so the size is passed next to it.
    block.MakeImageBlockFromConstImage(Picture(wxSize(7, 3), 90), wxBITMAP_TYPE_PNG, 80);
    page.SetBackgroundImageBlock(block, wxSize(7, 3));
    page.SetPageType(qbFixedLayoutDocumentData::SpreadLeftPage);
    page.SetPageSize(wxSize(700, 900));
    page.SetMargin(12);
    page.GetSectionProperties()->m_guideType = "text";
    // The ampersand and the angle brackets would show any escaping that is applied on only one
    // side of writing and reading.
    Fill(page.AddTextShape("Title box", wxRect(40, 50, 600, 120)), "Rain & wind <today>");
    page.AddTextShape("Empty box", wxRect(10, 700, 200, 80));
}

// Compares two pages through their getters. The single values use EXPECT, so one run reports all
// of those that differ. The page regions in the section properties are not compared here; the test
// that changes them compares them itself.
void ExpectSamePage(qbFixedLayoutDocument& expected, qbFixedLayoutDocument& read)
{
    EXPECT_EQ(expected.GetPageType(), read.GetPageType());
    EXPECT_EQ(expected.GetPageWidth(), read.GetPageWidth());
    EXPECT_EQ(expected.GetPageHeight(), read.GetPageHeight());
    EXPECT_EQ(expected.GetMargin(), read.GetMargin());
    EXPECT_EQ(expected.GetBackgroundKind(), read.GetBackgroundKind());
    EXPECT_EQ(expected.GetBackgroundSize(), read.GetBackgroundSize());
    EXPECT_TRUE(expected.GetBackgroundImage() == read.GetBackgroundImage()) << "the picture's own bytes";
    EXPECT_EQ(expected.GetBackgroundImage().GetImageType(), read.GetBackgroundImage().GetImageType());
    EXPECT_EQ(expected.GetSectionProperties()->m_guideType, read.GetSectionProperties()->m_guideType);
    // The loop indexes both pages, so the counts have to agree first. A failed ASSERT leaves only
    // this helper, and the calling test carries on after it.
    ASSERT_EQ(expected.GetShapeCount(), read.GetShapeCount());
    for (size_t i = 0; i < read.GetShapeCount(); ++i) {
        EXPECT_EQ(expected.GetTextShape(i)->m_name, read.GetTextShape(i)->m_name);
        EXPECT_EQ(expected.GetTextShape(i)->m_rect, read.GetTextShape(i)->m_rect);
        // This compares plain text only; character and paragraph formatting would not be noticed
        // here.
        EXPECT_EQ(expected.GetTextShape(i)->m_buffer.GetText(), read.GetTextShape(i)->m_buffer.GetText());
    }
}

// The page is made without a project, so these answers come from the document alone. It has
// section properties although it does not count as a book section.
TEST(FixedLayoutDocumentTest, APageIsABookPageOfItsOwnKind)
{
    qbFixedLayoutDocument page("Page");
    EXPECT_TRUE(page.IsFixedLayout());
    EXPECT_FALSE(page.IsBookSection());
    EXPECT_NE(nullptr, page.GetSectionProperties());
    EXPECT_EQ("fixed-layout-section-document", page.GetTypeName());
    // Without a project no configuration splits it.
    page.SetPageType(qbFixedLayoutDocumentData::DoublePageSpread);
    EXPECT_EQ(1, page.GetPagesPerSpread());
}

TEST(FixedLayoutDocumentTest, EverythingSurvivesARoundTrip)
{
    qbFixedLayoutDocument page("Page");
    MakePage(page);
    const Bytes written = WrittenBytes(page);
    qbFixedLayoutDocument read;
    // What the document held before is replaced, not added to.
    read.AddTextShape("Stale", wxRect(1, 2, 3, 4));
    // The leftover picture is 2 x 2 with red 10 while the stored one is 7 x 3 with red 90, so a
    // background that was not replaced would show in both the size and the bytes.
    read.SetBackgroundImage(Picture(wxSize(2, 2), 10), wxString());
    ASSERT_TRUE(ReadBytes(read, written));
    ExpectSamePage(page, read);
    // Writing the read page again and comparing the bytes also covers records that ExpectSamePage
    // does not look at.
    EXPECT_EQ(written, WrittenBytes(read));
}

// Finds the regions' records as one run of bytes inside the stored page, checks where that run
// lies, and then cuts it out to get a page stored without regions.
TEST(FixedLayoutDocumentTest, ThePagesOwnRegionsAreStoredBehindItsPageRecords)
{
    qbFixedLayoutDocument page("Page");
    MakePage(page);
    qbFixedLayoutRegionOverallProperties& regions = page.GetSectionProperties()->m_pageRegions;
    regions.GetTextRegion().m_inherit = false;
    regions.GetTextRegion().m_zoomFactor = 300;
    regions.GetImageRegion().m_borderStyle = "dotted";
    const Bytes written = WrittenBytes(page);
    // Writes the regions alone to learn their exact bytes. The strings must be encoded the same
    // way as in WrittenBytes, or the search below finds nothing.
    const Bytes regionRecords = [&regions] {
        wxMemoryOutputStream out;
        wxDataOutputStream data(out, wxConvUTF8);
        wxVariantStream records(&out, &data);
        regions.Write(records);
        // CopyTo fills memory that already exists, so the buffer gets its full length first.
        Bytes bytes(out.GetLength(), '\0');
        out.CopyTo(bytes.data(), bytes.size());
        return bytes;
    }();
    const size_t at = written.find(regionRecords);
    // The position is used for the erase further down, which would throw for npos, so the test has
    // to stop here when the run is not found.
    ASSERT_NE(Bytes::npos, at);
    EXPECT_LT(written.find("fixed-layout-page-margin"), at);
    EXPECT_GT(written.find("Title box"), at) << "before the text boxes";

    qbFixedLayoutDocument read;
    // 999 differs from the stored 300, so it can only disappear if reading overwrites what the
    // document held.
    read.GetSectionProperties()->m_pageRegions.GetTextRegion().m_zoomFactor = 999;
    ASSERT_TRUE(ReadBytes(read, written));
    EXPECT_TRUE(regions == read.GetSectionProperties()->m_pageRegions);
    EXPECT_EQ(written, WrittenBytes(read));

    // A page stored without them inherits the project's, with the defaults.
    Bytes older = written;
    // Removing the run leaves the neighbouring records whole, so the rest of the page must still
    // read normally.
    older.erase(at, regionRecords.size());
    qbFixedLayoutDocument old;
    // No record overwrites the 999 this time. It has to give way to the default, so reading must
    // reset the regions even when none are stored.
    old.GetSectionProperties()->m_pageRegions.GetTextRegion().m_zoomFactor = 999;
    ASSERT_TRUE(ReadBytes(old, older));
    EXPECT_TRUE(qbFixedLayoutRegionOverallProperties() == old.GetSectionProperties()->m_pageRegions);
    // Both text boxes lie behind the removed run; finding them shows that reading went on past the
    // gap.
    EXPECT_EQ(2u, old.GetShapeCount());
}

// Reads each proper prefix of a stored page, from no bytes up to all but the last one. The result
// of ReadBytes is ignored, because what counts is the state left behind: no more than the two
// stored boxes and a page type within the known range.
TEST(FixedLayoutDocumentTest, EveryTruncationReadsWithoutHarm)
{
    qbFixedLayoutDocument page("Page");
    MakePage(page);
    const Bytes whole = WrittenBytes(page);
    // Suppresses log messages until the end of the test, since cut-off input may be reported many
    // times over.
    wxLogNull quiet;
    for (size_t length = 0; length < whole.size(); ++length) {
        // A new document for each length keeps one prefix from leaving boxes behind for the next.
        qbFixedLayoutDocument read;
        ReadBytes(read, whole.substr(0, length));
        EXPECT_LE(read.GetShapeCount(), 2u) << length;
        EXPECT_GE(read.GetPageType(), 0) << length;
        // BlankPage serves as the upper end of the page types, so a type with a higher value would
        // need this limit changed.
        EXPECT_LE(read.GetPageType(), qbFixedLayoutDocumentData::BlankPage) << length;
    }
}

TEST_F(DocumentProjectTest, PagesAreStoredAndReopenedWithTheirBoxes)
{
    const wxString path = m_dir.File("Pages.quobe");
    std::unique_ptr<qbProject> project = Create(path);
    auto* page = wxDynamicCast(Add(*project, project->GetContentFolder(), "fixed-layout-section-document", "Cover"),
                               qbFixedLayoutDocument);
    ASSERT_NE(nullptr, page);
    // The content is set in memory instead of being read from the project file, so the page is
    // marked as loaded by hand.
    page->SetLoaded(true);
    MakePage(*page);
    EXPECT_TRUE(project->IsFixedLayoutProject());
    project->SetModified(true);
    ASSERT_TRUE(project->Save(0));
    // A separate page filled by the same MakePage is what the reopened one is compared with, so
    // nothing of the closed project is needed afterwards.
    qbFixedLayoutDocument expected("Cover");
    MakePage(expected);
    Close(project);

    std::unique_ptr<qbProject> reopened = Open(path);
    auto* read = wxDynamicCast(Find(reopened->GetProjectRoot(), "Cover"), qbFixedLayoutDocument);
    ASSERT_NE(nullptr, read);
    ASSERT_TRUE(read->LoadContent());
    ExpectSamePage(expected, *read);
    Close(reopened);
}

// The page position of a new page alternates with the number of sections the book has.
TEST_F(DocumentProjectTest, NewPagesTakeTheProjectsDefaults)
{
    struct Case
    {
        int mode;
        int sections;
        int expected;
    };
    const Case cases[] = {
        {qbFixedLayoutSettings::PortraitAndLandscape, 0, qbFixedLayoutDocumentData::SingleLeftPage},
        {qbFixedLayoutSettings::PortraitAndLandscape, 1, qbFixedLayoutDocumentData::SingleRightPage},
        {qbFixedLayoutSettings::PortraitAndLandscape, 2, qbFixedLayoutDocumentData::SingleLeftPage},
        {qbFixedLayoutSettings::PortraitOnly, 1, qbFixedLayoutDocumentData::SingleRightPage},
        {qbFixedLayoutSettings::LandscapeTwoPagesPerSpread, 0, qbFixedLayoutDocumentData::SpreadLeftPage},
        {qbFixedLayoutSettings::LandscapeTwoPagesPerSpread, 1, qbFixedLayoutDocumentData::SpreadRightPage},
        {qbFixedLayoutSettings::LandscapeDoublePageSpread, 1, qbFixedLayoutDocumentData::DoublePageSpread},
    };
    std::unique_ptr<qbProject> project = Create(m_dir.File("Defaults.quobe"));
    // This is a reference into the project's own data, so changes made through it reach
    // InitFixedLayoutPageData without saving. The sizes are kept as text here and come out as
    // numbers in the page data, for example "768" as 768.
    qbFixedLayoutSettings& defaults = project->GetProjectData().m_fixedLayoutSettings;
    defaults.m_pageWidth = "768";
    defaults.m_pageHeight = "1024";
    defaults.m_pageMargin = "20";
    int sections = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << "/" << c.sections);
        for (; sections < c.sections; ++sections)
            Add(*project, project->GetContentFolder(), "text-section-document", "Section");
        if (sections > c.sections)
            continue;
        defaults.m_pageType = c.mode;
        qbFixedLayoutDocumentData data;
        EXPECT_TRUE(project->InitFixedLayoutPageData(data));
        EXPECT_EQ(c.expected, data.m_pageType);
        EXPECT_EQ(768, data.m_pageWidth);
        EXPECT_EQ(1024, data.m_pageHeight);
        EXPECT_EQ(20, data.m_margin);
    }
    // Filling page data adds no page. The test adds only text sections, so the project does not
    // become a fixed-layout one.
    EXPECT_FALSE(project->IsFixedLayoutProject());
    Close(project);
}

// A page's pixels on paper: the text width of a 6 x 9 inch page with 2 cm margins (11.24 cm) over the
// configuration's page width, and over that width printed at its dots per inch.
TEST(FixedLayoutPageScaleTest, PagePixelsAreScaledToTheConfigurationsTextWidth)
{
    double scale = 0, printed = 0;
    EXPECT_FALSE(qbFixedLayoutDocument::GetPageScale(nullptr, scale, printed));
    // Lengths are in tenths of a millimetre: 6 inches are 1524, less 200 for each side margin
    // leaves 1124. Over 1000 pixels the scale is 1.124. At 96 dpi those pixels print 1000 * 254 /
    // 96 = 2645.8 wide, so the printed ratio is about 0.425; at 300 dpi they print 846.7 wide and
    // the ratio is about 1.328.
    const struct
    {
        const char* what;
        const char* pageWidth;
        long dpi;
        // In millimetres, used for left and right alike. With 100 the margins take 200 of the
        // page's 152.4 mm, so no text width remains and 210 mm is used instead.
        float sideMargins;
        double scale;
        double printed;
    } cases[] = {
        {"1000 pixels at 96 dpi", "1000", 96, 20, 1.124, 1124 / (1000 * 254.0 / 96)},
        {"the default width", "600", 96, 20, 1124 / 600.0, 1124 / (600 * 254.0 / 96)},
        {"at 300 dpi", "1000", 300, 20, 1.124, 1124 / (1000 * 254.0 / 300)},
        {"no width counts as 1000", "", 96, 20, 1.124, 1124 / (1000 * 254.0 / 96)},
        {"nor does a word", "wide", 96, 20, 1.124, 1124 / (1000 * 254.0 / 96)},
        {"a negative width", "-5", 96, 20, 1.124, 1124 / (1000 * 254.0 / 96)},
        {"an impossible resolution is 96 dpi", "1000", 0, 20, 1.124, 1124 / (1000 * 254.0 / 96)},
        {"margins wider than the page leave 21 cm", "1000", 96, 100, 2.1, 2100 / (1000 * 254.0 / 96)},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        qbBuildConfiguration configuration("Print", "");
        // The custom width and height below give the paper size only together with this choice.
        configuration.SetString("Paper size", "(custom)");
        configuration.SetString("Custom paper width", "6in");
        configuration.SetString("Custom paper height", "9in");
        configuration.SetMargins(test.sideMargins, test.sideMargins, 20, 20);
        configuration.SetString("Page width", test.pageWidth);
        configuration.SetLong("Dots per inch", test.dpi);
        // Both results are reused from row to row, so a failed call must end the test before
        // values of the previous row are compared.
        ASSERT_TRUE(qbFixedLayoutDocument::GetPageScale(&configuration, scale, printed));
        EXPECT_NEAR(test.scale, scale, 1e-9);
        EXPECT_NEAR(test.printed, printed, 1e-9);
    }
}

} // namespace
