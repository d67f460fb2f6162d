// Books made from awkward input: markup and forbidden characters in metadata, thousands of
// authors, untitled sections, level jumps, a missing cover picture. Each still gives only
// well-formed XML, says what it did, and the Epub 3 book still passes EpubCheck.

#include "EpubTestBook.h"

#include "support/TestSupport.h"

#include <wx/dir.h>
#include <wx/filename.h>

#include <gtest/gtest.h>

using namespace quobe::test;

namespace {

// Walks the whole build folder and parses every file whose extension marks it as XML, comparing
// extensions in lower case. CheckXmlFile gives an empty text for a well-formed file, otherwise the
// failure shows its answer and the path.
void ExpectAllXmlParses(const wxString& folder)
{
    wxArrayString all;
    wxDir::GetAllFiles(folder, &all);
    int checked = 0;
    for (const wxString& path : all) {
        const wxString extension = wxFileName(path).GetExt().Lower();
        if (extension != "xml" && extension != "xhtml" && extension != "opf" && extension != "ncx")
            continue;
        EXPECT_EQ("", CheckXmlFile(path)) << path;
        ++checked;
    }
    // Guards against passing on an empty or half-written folder, where the loop would have found
    // nothing to complain about.
    EXPECT_GE(checked, 8);
}

// The parameter is the Epub version to build, 2 or 3.
class EpubBadInputTest : public ::testing::TestWithParam<int>
{
};

} // namespace

// Puts markup, a control character and a very long author list into the metadata, then checks the
// package document, the navigation and the zipped book.
TEST_P(EpubBadInputTest, HostileMetadataAndNavigationStillGiveAValidBook)
{
    const int version = GetParam();
    TempDir dir;
    ebEpubGenerator generator;
    ScopedBuildEpoch epoch;
    PrepareTestBook(dir.Path(), version, generator);
    generator.m_options.m_generateAdobePageMap = false;
    ebBasicInfo& info = generator.m_basicInfo;
    // Nothing here counts as ready-made markup: the ampersand of &pi; is escaped like any other,
    // so the package holds &amp;pi; as literal text.
    info.SetTitle("Life of &pi; <3 \"quoted\"");
    // The control character cannot stand in XML and is dropped, while the ampersand and the angle
    // brackets are escaped and kept.
    info.m_author.m_instances[0].SetValue("Value", "Ann\x01 & <Lee>");
    // Numbers run from 0 to 1999, so finding "Helper 1999" below shows that the list was not cut
    // short.
    for (int i = 0; i < 2000; ++i) {
        info.m_author.AddInstance();
        info.m_author.m_instances.Last().SetValue("Value", wxString::Format("Helper %d", i));
    }
    info.m_identifier.m_instances[1].SetValue("Value", "978<0306>&406157");
    info.SetDescription("Tom &lt;b&gt; & R&D &nbsp;");
    ebNavMap& map = generator.m_navMap;
    map.GetItem(2).m_title.clear();
    map.GetItem(0).m_title = "Arrival & <departure>";

    ASSERT_TRUE(generator.Generate()) << generator.GetMessages();
    ExpectAllXmlParses(dir.Path() + "/build");
    const std::string opf = ReadFileText(dir.Path() + "/build/OPS/content.opf");
    EXPECT_NE(std::string::npos, opf.find("Life of &amp;pi; &lt;3 &quot;quoted&quot;"));
    EXPECT_NE(std::string::npos, opf.find("Ann &amp; &lt;Lee&gt;"));
    EXPECT_NE(std::string::npos, opf.find("Helper 1999"));
    // The untitled section is listed under its file name, and the message names the file.
    EXPECT_TRUE(generator.GetMessages().Contains("chapter2.xhtml has no title")) << generator.GetMessages();
    const std::string ncx = ReadFileText(dir.Path() + "/build/OPS/toc.ncx");
    EXPECT_NE(std::string::npos, ncx.find("<text>chapter2.xhtml</text>"));

    // Only the Epub 3 book is checked for a navigation document, which has to fall back to the
    // same file name as the NCX.
    if (version >= 3) {
        const std::string nav = ReadFileText(dir.Path() + "/build/OPS/navtoc.xhtml");
        EXPECT_NE(std::string::npos, nav.find(">chapter2.xhtml</a>"));
        EXPECT_NE(std::string::npos, nav.find("Arrival &amp; &lt;departure&gt;"));
    }
    // Starts at a value that is not success, so the 0 expected below must come from the
    // validator's run.
    int exitCode = -1;
    wxString report;
    ASSERT_TRUE(RunEpubCheck(dir.Path() + "/book.epub", exitCode, report)) << "EpubCheck is not installed";
    EXPECT_EQ(0, exitCode) << report;
}

TEST_P(EpubBadInputTest, LevelJumpsAreReportedAndRepaired)
{
    const int version = GetParam();
    TempDir dir;
    ebEpubGenerator generator;
    ScopedBuildEpoch epoch;
    PrepareTestBook(dir.Path(), version, generator);
    ebNavMap& map = generator.m_navMap;
    map.m_items.Clear();
    map.AddItem(ebNavMapItem(1, "One", "chapter1.xhtml"));
    // Goes from level 1 straight to level 3, where level 2 is the deepest allowed (previous level
    // plus one).
    map.AddItem(ebNavMapItem(3, "Deep", "chapter1.xhtml#part-a"));
    map.AddItem(ebNavMapItem(1, "Two", "chapter2.xhtml"));
    map.AddItem(ebNavMapItem(1, "Three", "chapter3.xhtml"));
    ASSERT_TRUE(generator.Generate()) << generator.GetMessages();
    ExpectAllXmlParses(dir.Path() + "/build");
    // The NCX writes the entry one level down; the navigation document leaves it out.
    EXPECT_TRUE(generator.GetMessages().Contains(
        "In NavMap (contents), section Deep has a level greater than the previous level plus one. Ignoring."))
        << generator.GetMessages();
    EXPECT_NE(std::string::npos, ReadFileText(dir.Path() + "/build/OPS/toc.ncx").find("<text>Deep</text>"));
    if (version >= 3) {
        EXPECT_TRUE(
            generator.GetMessages().Contains("In table of contents, section Deep has a level greater"));
        const std::string nav = ReadFileText(dir.Path() + "/build/OPS/navtoc.xhtml");
        EXPECT_EQ(std::string::npos, nav.find(">Deep<"));
        // Leaving out Deep must not end the list: an item numbered 3 is still written.
        EXPECT_NE(std::string::npos, nav.find("<li id=\"navtoc-3\">"));
    }
}

// Builds a book with no title entry at all and a cover file that does not exist; generation has to
// succeed all the same.
TEST_P(EpubBadInputTest, AnEmptyTitleAndAMissingCoverPicture)
{
    const int version = GetParam();
    TempDir dir;
    ebEpubGenerator generator;
    ScopedBuildEpoch epoch;
    PrepareTestBook(dir.Path(), version, generator);
    generator.m_options.m_generateAdobePageMap = false;
    generator.m_basicInfo.m_title.m_instances.Clear();
    generator.m_fileLocations.m_coverImageFilename = "images/nothing.png";
    ASSERT_TRUE(generator.Generate()) << generator.GetMessages();
    ExpectAllXmlParses(dir.Path() + "/build");
    EXPECT_TRUE(generator.GetMessages().Contains("The cover picture")) << generator.GetMessages();
    // A missing picture must leave no trace: no cover page, no cover entry in the metadata and no
    // mention of the file in the package, since each would point to something the book does not
    // hold.
    EXPECT_FALSE(wxFileName::FileExists(dir.Path() + "/build/OPS/CoverPage.xhtml"));
    const std::string opf = ReadFileText(dir.Path() + "/build/OPS/content.opf");
    EXPECT_EQ(std::string::npos, opf.find("name=\"cover\""));
    EXPECT_EQ(std::string::npos, opf.find("nothing.png"));
}

INSTANTIATE_TEST_SUITE_P(Versions, EpubBadInputTest, ::testing::Values(2, 3),
                         [](const ::testing::TestParamInfo<int>& param) {
                             // Gives readable test names, Epub2 and Epub3; GoogleTest accepts only
                             // letters, digits and underscores here.
                             return "Epub" + std::to_string(param.param);
                         });
