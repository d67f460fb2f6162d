// Fixed-layout books: pages of a fixed size whose text boxes sit at their places, compiled into an
// Epub 3 whose package says the book is pre-paginated and where each page sits in a spread; pages
// combined into one file or split into two as "Pages per spread" asks; the configuration and guide
// checks of such books; and the real validator's verdict on the result.

#include "BuildTestSupport.h"
#include "build/qbBookBuilder.h"
#include "project/InMemoryProject.h"

#include "EpubBookFiles.h"
#include "EpubTestBook.h"
#include "support/TestSupport.h"

#include "build/EpubBookBuilder.h"
#include "documents/qbFixedLayoutDocument.h"
#include "framework/tsProjectManager.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbFixedLayoutDocumentData.h"

#include <gtest/gtest.h>

#include <wx/filename.h>
#include <wx/image.h>
#include <wx/mstream.h>

#include <map>
#include <string>
#include <vector>

namespace {

using namespace quobe::test;

// Holds the project in memory and gives it a temporary folder for the book. Each test adds its
// pages, adjusts m_configuration, compiles, and then reads the written book or the messages back.
class EpubFixedLayoutTest : public InMemoryProjectTest
{
protected:
    EpubFixedLayoutTest() : m_configuration("Book", "")
    {
        m_project.EnsureRootFolders();
        // The path only has to place the output: BookPath expects the book in the same folder
        // under the same base name.
        m_project.SetFilename(m_folder + "/Picture Book.quobe");
        ebBasicInfo& info = m_project.GetProjectData().m_basicInfo;
        info.SetTitle("Picture Book");
        info.SetAuthor("Ann Lee");
        info.SetLanguage("en");
        info.SetIdentifier("urn:uuid:0b6f4c1e-2a3d-4e5f-8a9b-0c1d2e3f4a5b");
        // Clearing all formats comes first; done after the next line it would switch the Epub off
        // as well.
        m_configuration.SetAllFormatsEnabled(false);
        m_configuration.SetFormatEnabled("epub", true);
        m_configuration.SetString("Epub version", "3");
        m_configuration.SetBool("Enable fixed layout", true);
        // The same 600 by 800 that Page uses by default, so that ordinary pages agree with the
        // configuration. Tests that need a mismatch, or other page widths, override it.
        m_configuration.SetString("Page width", "600");
        m_configuration.SetString("Page height", "800");
        m_host.m_kindleMode = 2;
        // A global pointer to a member of this fixture, valid only until the destructor clears it.
        qbBuildHost::Set(&m_host);
        InstallEpubBookGenerator();
        tsProjectManager::SetMessageFunction(&Answer);
    }
    // Takes out the message function, the generator and the host while m_host still exists, so
    // that nothing global points into a finished test.
    ~EpubFixedLayoutTest() override
    {
        tsProjectManager::SetMessageFunction(nullptr);
        RemoveEpubBookGenerator();
        qbBuildHost::Set(nullptr);
    }

    // Returns OK to whatever the project manager asks, so the build runs through without a user.
    static int Answer(const wxString&, const wxString&, long, wxWindow*) { return wxOK; }

    static void Fill(qbFixedLayoutRichTextShape* shape, const wxString& text)
    {
        // Existing content goes first, so that the box holds this one paragraph and nothing else;
        // the ranges are then recalculated for the new text.
        shape->m_buffer.DeleteChildren();
        shape->m_buffer.AddParagraph(text);
        shape->m_buffer.UpdateRanges();
    }

    // A page of the given position and size with one text box holding the text.
    qbFixedLayoutDocument* Page(const wxString& title, int type, const wxString& text, int width = 600,
                                const wxString& guideType = wxString())
    {
        auto* page = Add<qbFixedLayoutDocument>(m_project.GetContentFolder(), title);
        page->SetLoaded(true);
        page->SetPageType(type);
        // Only the width varies between tests. The height stays 800, which is the configured
        // height.
        page->SetPageSize(wxSize(width, 800));
        // Empty unless the caller names one. Most tests give their first page "text", and the
        // guide test relies on the empty value to provoke the tips.
        page->GetSectionProperties()->m_guideType = guideType;
        // The expected markup rests on this rectangle: left 50, top 60, width 300, height 100. An
        // empty text leaves the page without a box.
        if (!text.empty())
            Fill(page->AddTextShape("Caption", wxRect(50, 60, 300, 100)), text);
        return page;
    }

    // Single left, single right, and the two halves of a spread.
    void FourPages()
    {
        // Only the first page carries a guide type. The ampersand here and the angle brackets in
        // the next page must be escaped on their way into XHTML.
        Page("Morning", qbFixedLayoutDocumentData::SingleLeftPage, "The sun & the hill.", 600, "text");
        Page("Noon", qbFixedLayoutDocumentData::SingleRightPage, "Shadows <short>.");
        Page("Evening left", qbFixedLayoutDocumentData::SpreadLeftPage, "Red sky");
        Page("Evening right", qbFixedLayoutDocumentData::SpreadRightPage, "at night");
    }

    // Compiles the whole project with the test's configuration. The validator is asked for only
    // when check is true, so most tests do not depend on it being installed.
    bool Compile(bool check = false)
    {
        return qbBookBuilder(m_project).Compile(wxArrayInt(), &m_configuration, nullptr, wxString(), check, nullptr, nullptr);
    }

    wxString BookPath() const { return m_folder + "/Picture Book.epub"; }

    // Copied into plain strings so that GoogleTest can print them when a check fails.
    std::vector<std::string> Messages()
    {
        std::vector<std::string> texts;
        ebEpubErrors& messages = m_project.GetAllBuildMessages();
        for (size_t i = 0; i < messages.GetCount(); ++i)
            texts.push_back(messages.Item(i).GetText().utf8_string());
        return texts;
    }

    // Matches any part of a message, so callers may pass just the wording that matters to them.
    bool HasMessage(const wxString& text)
    {
        for (const std::string& message : Messages())
            if (message.find(text.utf8_string()) != std::string::npos)
                return true;
        return false;
    }

    // Picks out the page files and leaves the other entries of the book aside. The map is sorted,
    // so the names come in name order: "section-0001.xhtml" stands before "section-0001_b.xhtml"
    // because a full stop sorts before an underscore.
    std::vector<std::string> Pages(const std::map<wxString, std::string>& entries)
    {
        std::vector<std::string> names;
        for (const auto& [name, bytes] : entries)
            if (name.StartsWith("OPS/section-") && name.EndsWith(".xhtml"))
                names.push_back(name.ToStdString());
        return names;
    }

    // Declared before m_folder, which is initialised from it; members are built in the order of
    // declaration, and the constructor body already needs the path.
    TempDir m_tempFolder;
    const wxString m_folder = m_tempFolder.Path();
    qbBuildConfiguration m_configuration;
    RecordingHost m_host;
};

// Between the start of the named element and the end of its closing tag.
std::string Element(const std::string& text, const std::string& name)
{
    // Only the beginning of the tag is matched, so that attributes may follow the name, as in the
    // spine's "toc". The first match counts. If either end is missing the result is empty, which
    // makes a comparison fail with a readable difference.
    const size_t start = text.find("<" + name);
    const std::string close = "</" + name + ">";
    const size_t end = text.find(close, start);
    return start == std::string::npos || end == std::string::npos ? std::string()
                                                                   : text.substr(start, end + close.size() - start);
}

TEST_F(EpubFixedLayoutTest, PackageSaysPrePaginatedAndPlacesEachPageInItsSpread)
{
    // Pins the build's clock for as long as it is in scope, so it must stand before the compile.
    // Without it the date and the modified time in the metadata below could not be literals.
    ScopedBuildEpoch epoch;
    FourPages();
    ASSERT_TRUE(Compile()) << ::testing::PrintToString(Messages());
    std::map<wxString, std::string> book = ReadBookEntries(BookPath());
    const std::string opf = book["OPS/content.opf"];
    EXPECT_NE(std::string::npos, opf.find("prefix=\"rendition: http://www.idpf.org/vocab/rendition/#\"")) << opf;
    const std::string metadata = Element(opf, "metadata");
    // The text runs through to the closing tag, so it fixes the order of these lines and that
    // nothing follows them in the metadata.
    EXPECT_NE(std::string::npos, metadata.find("        <dc:date id=\"date1\">2026-12-17</dc:date>\r\n"
                                               "        <meta property=\"dcterms:modified\">2026-12-17T08:00:00Z</meta>\r\n"
                                               "        <meta property=\"rendition:layout\">pre-paginated</meta>\r\n"
                                               "        <meta property=\"rendition:spread\">auto</meta>\r\n"
                                               "    </metadata>"))
        << metadata;
    // The package is written with the line ends of the format's first readers.
    EXPECT_EQ("<spine toc=\"ncx\">\r\n"
              "        <itemref idref=\"section-0001_xhtml\" properties=\"rendition:spread-none page-spread-left\"/>\r\n"
              "        <itemref idref=\"section-0002_xhtml\" properties=\"rendition:spread-none page-spread-right\"/>\r\n"
              "        <itemref idref=\"section-0003_xhtml\" properties=\"rendition:spread-landscape page-spread-left\"/>\r\n"
              "        <itemref idref=\"section-0004_xhtml\" properties=\"rendition:spread-landscape page-spread-right\"/>\r\n"
              "    </spine>",
              Element(opf, "spine"));
    // With the default setting the halves of the spread are not combined: four pages in, four
    // files out.
    EXPECT_EQ(4u, Pages(book).size());
    EXPECT_FALSE(HasMessage("page width and height must be specified"));
}

TEST_F(EpubFixedLayoutTest, APageIsItsBoxesPlacedOnAPageOfItsSize)
{
    FourPages();
    ASSERT_TRUE(Compile()) << ::testing::PrintToString(Messages());
    std::map<wxString, std::string> book = ReadBookEntries(BookPath());
    const std::string page = book["OPS/section-0002.xhtml"];
    // The whole file is compared, so any change to the page template shows here. The box's
    // rectangle reappears as left, top, width and height in ObjectBox1, and the page size in the
    // viewport, the body and the PageBox. The line ends are plain line feeds, unlike those of the
    // package.
    const std::string expected =
        R"(<?xml version="1.0" encoding="UTF-8" ?>
<!DOCTYPE html>
<html xmlns="http://www.w3.org/1999/xhtml" xmlns:epub="http://www.idpf.org/2007/ops" epub:prefix="z3998: http://www.daisy.org/z3998/2012/vocab/structure/#" xmlns:ssml="http://www.w3.org/2001/10/synthesis" xml:lang="en">
<head>
<meta charset="UTF-8" />
<meta name="viewport" content="width=600, height=800" />
<link rel="stylesheet" type="text/css" href="styles.css" />
<title>Noon</title>
<style type="text/css">
img.ExpandImage { width: 100%; height: 100%; }
body { width: 600px; height: 800px; margin: 0; padding: 0; }
div.PageBox { position: relative; width: 600px; height: 800px; }
div.ObjectBox1 { z-index: 1; position: absolute; left: 50px; top: 60px; width: 300px; height: 100px; }
</style>
</head>

<body>
<div class="PageBox">
<!-- Object Caption -->
<div class="ObjectBox1">
<p style="margin-top: 0.00mm; margin-bottom: 0.00mm;">Shadows &lt;short&gt;.</p>
</div>

</div>
</body>
</html>
)";
    EXPECT_EQ(expected, page);
}

TEST_F(EpubFixedLayoutTest, OnePagePerSpreadCombinesTheTwoHalvesOfASpread)
{
    FourPages();
    // The two single pages keep their own files; only the spread's halves become one, so three
    // files remain of four.
    m_configuration.SetString("Pages per spread", "One");
    ASSERT_TRUE(Compile()) << ::testing::PrintToString(Messages());
    std::map<wxString, std::string> book = ReadBookEntries(BookPath());
    EXPECT_EQ((std::vector<std::string>{"OPS/section-0001.xhtml", "OPS/section-0002.xhtml",
                                        "OPS/section-0003.xhtml"}),
              Pages(book));
    const std::string spread = book["OPS/section-0003.xhtml"];
    // Two pages of 600 side by side make 1200. The left box stays at 50, and the right page's box
    // moves by the width of the left page: 600 + 50 = 650.
    EXPECT_NE(std::string::npos, spread.find("content=\"width=1200, height=800\"")) << spread;
    EXPECT_NE(std::string::npos, spread.find("left: 50px;")) << spread;
    EXPECT_NE(std::string::npos, spread.find("left: 650px;")) << spread;
    EXPECT_NE(std::string::npos, spread.find("Red sky")) << spread;
    EXPECT_NE(std::string::npos, spread.find("at night")) << spread;
    const std::string opf = book["OPS/content.opf"];
    // The right half must vanish from the package as well, not only from the files; the joined
    // page keeps the spine entry of the left half.
    EXPECT_EQ(std::string::npos, opf.find("section-0004")) << opf;
    EXPECT_NE(std::string::npos, opf.find("<itemref idref=\"section-0003_xhtml\" properties=\"rendition:spread-landscape "
                                          "page-spread-left\"/>"))
        << opf;
    EXPECT_NE(m_host.m_log.end(),
              std::find(m_host.m_log.begin(), m_host.m_log.end(), "Merging pages 'Evening left' and 'Evening right'."))
        << ::testing::PrintToString(m_host.m_log);
    // The combined page is twice as wide as the configuration says a page is.
    EXPECT_TRUE(HasMessage("Evening left: the configuration's 'Page width' is 600 but this page width is 1200."));
}

TEST_F(EpubFixedLayoutTest, SinglePagesStaySeparateWhenTheConfiguredWidthIsTheirs)
{
    Page("Morning", qbFixedLayoutDocumentData::SingleLeftPage, "One", 600, "text");
    Page("Noon", qbFixedLayoutDocumentData::SingleRightPage, "Two");
    // The same setting that joins a spread's halves, here with two pages of the single kinds,
    // which must come out as two files.
    m_configuration.SetString("Pages per spread", "One");
    ASSERT_TRUE(Compile()) << ::testing::PrintToString(Messages());
    EXPECT_EQ(2u, Pages(ReadBookEntries(BookPath())).size());
    // The test for an empty log comes first, because front() may not be called on an empty vector.
    EXPECT_TRUE(m_host.m_log.empty() || m_host.m_log.front().Find("Merging") == wxNOT_FOUND);
}

TEST_F(EpubFixedLayoutTest, TwoPagesPerSpreadSplitsADoublePage)
{
    qbFixedLayoutDocument* page =
        Page("Panorama", qbFixedLayoutDocumentData::DoublePageSpread, "Left side", 1200, "text");
    // Page has put the first box at 50, in the left half of the 1200 wide page. This one starts at
    // 700, beyond the middle at 600, so it belongs to the right half.
    Fill(page->AddTextShape("Right caption", wxRect(700, 60, 300, 100)), "Right side");
    m_configuration.SetString("Pages per spread", "Two");
    // Asked for here because both halves are expected to say "rendition:spread-landscape" in the
    // spine.
    m_configuration.SetString("Synthesize spreads", "Landscape");
    ASSERT_TRUE(Compile()) << ::testing::PrintToString(Messages());
    std::map<wxString, std::string> book = ReadBookEntries(BookPath());
    // Both halves keep the number of the page they came from; the right one is told apart by "_b".
    EXPECT_EQ((std::vector<std::string>{"OPS/section-0001.xhtml", "OPS/section-0001_b.xhtml"}), Pages(book));
    const std::string left = book["OPS/section-0001.xhtml"];
    const std::string right = book["OPS/section-0001_b.xhtml"];
    EXPECT_NE(std::string::npos, left.find("Left side"));
    EXPECT_EQ(std::string::npos, left.find("Right side"));
    EXPECT_NE(std::string::npos, right.find("Right side"));
    // Positions on the right half are counted from its own left edge: 700 - 600 = 100.
    EXPECT_NE(std::string::npos, right.find("left: 100px;")) << right;
    const std::string opf = book["OPS/content.opf"];
    EXPECT_NE(std::string::npos, opf.find("properties=\"rendition:spread-landscape page-spread-left\"/>")) << opf;
    EXPECT_NE(std::string::npos, opf.find("properties=\"rendition:spread-landscape page-spread-right\"/>")) << opf;
    EXPECT_NE(m_host.m_log.end(),
              std::find(m_host.m_log.begin(), m_host.m_log.end(), "Splitting page 'Panorama' into two."));
}

// A picture of the given size, its left half red and its right half blue, kept as PNG.
wxImageBlock HalvesPicture(int width, int height)
{
    wxImage picture(width, height);
    picture.SetRGB(wxRect(0, 0, width / 2, height), 255, 0, 0);
    // The blue part takes what the red one leaves, so an odd width is covered to its last column:
    // 601 gives 300 red and 301 blue.
    picture.SetRGB(wxRect(width / 2, 0, width - width / 2, height), 0, 0, 255);
    wxImageBlock block;
    block.MakeImageBlockFromConstImage(picture, wxBITMAP_TYPE_PNG, 80);
    return block;
}

wxImage DecodeEntry(const std::string& bytes)
{
    // The stream reads from the caller's bytes without copying them, which is enough because the
    // picture is loaded before the function returns. The type is detected from the data, so one
    // function serves PNG and JPEG. Bytes that cannot be decoded give a picture that is not OK,
    // which the callers test.
    wxMemoryInputStream stream(bytes.data(), bytes.size());
    wxImage picture;
    picture.LoadFile(stream, wxBITMAP_TYPE_ANY);
    return picture;
}

// A page's picture lies under its text boxes, as the page's own file for a single page, and cut or
// joined to match the output page when spreads are split or combined; the manifest lists each.
TEST_F(EpubFixedLayoutTest, APagePictureIsWrittenUnderItsBoxesForEveryOutputPage)
{
    const struct
    {
        const char* name;
        const char* pagesPerSpread;
        bool asCSSBackground;
        // The "%d" stands for the page's id, which is known only once the page has been made.
        std::vector<std::string> pictures;   // entries of OPS, in name order
        std::vector<int> widths;             // of each picture, in the same order
        std::vector<std::string> leftColours; // "red" or "blue" at each picture's left edge
    } cases[] = {
        {"single page keeps its own file", "Default", false, {"pagebackground%d.png"}, {600}, {"red"}},
        {"as a CSS background", "Default", true, {"pagebackground%d.png"}, {600}, {"red"}},
        {"a double page split in two", "Two", false, {"pagebackground%d_1.jpg", "pagebackground%d_2.jpg"},
         {300, 300}, {"red", "blue"}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        // Each round starts with an empty content folder, so that the book holds just the page
        // made below and its number is 0001 again.
        m_project.GetContentFolder()->DeleteChildren(0);
        // Splitting is tested on a double page, and the other rows use a single one.
        const int type = std::string(each.pagesPerSpread) == "Two" ? qbFixedLayoutDocumentData::DoublePageSpread
                                                                    : qbFixedLayoutDocumentData::SingleLeftPage;
        qbFixedLayoutDocument* page = Page("Comic", type, "Bang!", 600);
        ASSERT_TRUE(page->SetBackgroundImageBlock(HalvesPicture(600, 800), wxSize(600, 800)));
        m_configuration.SetString("Pages per spread", each.pagesPerSpread);
        // The page is 600 wide in each row. For the split the configured width is one half, 300,
        // so that it agrees with the output pages.
        m_configuration.SetString("Page width", std::string(each.pagesPerSpread) == "Two" ? "300" : "600");
        m_configuration.SetBool("Write page image as background", each.asCSSBackground);
        ASSERT_TRUE(Compile()) << ::testing::PrintToString(Messages());
        std::map<wxString, std::string> book = ReadBookEntries(BookPath());
        const std::vector<std::string> pages = Pages(book);
        // Asserted because the loop takes picture and page by the same index: one picture for each
        // output page.
        ASSERT_EQ(each.pictures.size(), pages.size());
        const std::string opf = book["OPS/content.opf"];
        for (size_t i = 0; i < each.pictures.size(); ++i) {
            const std::string name = wxString::Format(each.pictures[i].c_str(), static_cast<int>(page->GetId()))
                                         .ToStdString();
            // Checked before the lookup, since reading a missing name with [] would quietly add an
            // empty entry.
            ASSERT_EQ(1u, book.count("OPS/" + name)) << name;
            const wxImage picture = DecodeEntry(book["OPS/" + name]);
            ASSERT_TRUE(picture.IsOk()) << name;
            EXPECT_EQ(each.widths[i], picture.GetWidth());
            EXPECT_EQ(800, picture.GetHeight());
            // Composed pictures are written as JPEG, as the configuration asks by default.
            const bool red = picture.GetRed(2, 2) > 200 && picture.GetBlue(2, 2) < 50;
            // Whatever is not clearly red counts as blue; the limits leave room for JPEG's small
            // colour errors. When the page is split, the second picture begins at column 300 of
            // the original, where blue starts, hence "red" and then "blue".
            EXPECT_EQ(each.leftColours[i], red ? "red" : "blue") << name;
            EXPECT_NE(std::string::npos, opf.find("href=\"" + name + "\"")) << opf;
            const std::string& xhtml = book[pages[i]];
            // The picture is named either in a style rule or by an image element, depending on the
            // setting; the file itself is the same in both cases.
            const std::string reference = each.asCSSBackground ? "background-image: url('" + name + "')"
                                                               : "class=\"PageBackgroundImage\" src=\"" + name + "\"";
            EXPECT_NE(std::string::npos, xhtml.find(reference)) << xhtml;
            // Under the text: the layer comes before the first box.
            EXPECT_LT(xhtml.find("<div id=\"pagebackground\""), xhtml.find("Bang!")) << xhtml;
        }
        if (std::string(each.pagesPerSpread) == "Default") {
            // The single page's file is the picture's own bytes, not a re-encoding.
            const wxImageBlock& block = page->GetBackgroundImage();
            const std::string name = wxString::Format("OPS/pagebackground%d.png", static_cast<int>(page->GetId()))
                                         .ToStdString();
            // Built with an explicit length, because picture data contains zero bytes that would
            // otherwise end the string.
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(block.GetData()), block.GetDataSize()), book[name]);
        }
    }
}

// Two halves of a spread combined into one page get one picture, the left page's then the right's.
TEST_F(EpubFixedLayoutTest, CombinedHalvesOfASpreadShareOnePictureSideBySide)
{
    qbFixedLayoutDocument* left = Page("Evening left", qbFixedLayoutDocumentData::SpreadLeftPage, "Red sky");
    qbFixedLayoutDocument* right = Page("Evening right", qbFixedLayoutDocumentData::SpreadRightPage, "at night");
    // Each page gets one plain colour, so the colour at a place in the joined picture tells which
    // page it came from.
    wxImage red(600, 800);
    red.SetRGB(wxRect(0, 0, 600, 800), 255, 0, 0);
    wxImage blue(600, 800);
    blue.SetRGB(wxRect(0, 0, 600, 800), 0, 0, 255);
    ASSERT_TRUE(left->SetBackgroundImage(red, wxString()));
    ASSERT_TRUE(right->SetBackgroundImage(blue, wxString()));
    m_configuration.SetString("Pages per spread", "One");
    // Set to the width of the joined page, 600 + 600, not to that of one half.
    m_configuration.SetString("Page width", "1200");
    ASSERT_TRUE(Compile()) << ::testing::PrintToString(Messages());
    std::map<wxString, std::string> book = ReadBookEntries(BookPath());
    // The joined picture is named after the left page's id, and as a composed picture it is a JPEG
    // although neither page was given one.
    const std::string name = wxString::Format("OPS/pagebackground%d.jpg", static_cast<int>(left->GetId())).ToStdString();
    ASSERT_EQ(1u, book.count(name));
    const wxImage picture = DecodeEntry(book[name]);
    ASSERT_TRUE(picture.IsOk());
    EXPECT_EQ(wxSize(1200, 800), picture.GetSize());
    // One point near each outer edge: column 10 lies in the left page, column 1190 in the right
    // one. The limit of 200 instead of 255 allows for JPEG's loss.
    EXPECT_GT(picture.GetRed(10, 10), 200);
    EXPECT_GT(picture.GetBlue(1190, 10), 200);
}

TEST_F(EpubFixedLayoutTest, ConfigurationAndGuideChecksOfFixedLayoutBooks)
{
    struct Case
    {
        const char* name;
        const char* width;
        const char* guideType;
        bool sizeWarning;
        bool guideTips;
    };
    // The first row has nothing to complain of; each of the others takes away one thing, so a
    // message can be traced to its cause.
    const Case cases[] = {
        {"complete", "600", "text", false, false},
        {"no page width", "", "text", true, false},
        {"no guide type", "600", "", false, true},
    };
    qbFixedLayoutDocument* page = Page("Morning", qbFixedLayoutDocumentData::SingleLeftPage, "One");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The messages are cleared so that a warning from an earlier row cannot satisfy a later
        // one.
        m_project.GetAllBuildMessages().Clear();
        page->GetSectionProperties()->m_guideType = c.guideType;
        m_configuration.SetString("Page width", c.width);
        // The result is left unchecked, since the rows are told apart by their messages alone.
        Compile();
        // Comparing with the flag tests both ways: the warning must appear in its row and must be
        // absent from the other two.
        EXPECT_EQ(c.sizeWarning, HasMessage("WARNING (Quobe): for fixed layout books, page width and height must "
                                            "be specified in the configuration."))
            << ::testing::PrintToString(Messages());
        EXPECT_EQ(c.guideTips, HasMessage("TIP (Quobe): no guide types were specified. A missing landmarks section "
                                          "may cause rejection of your book."))
            << ::testing::PrintToString(Messages());
        // An empty guide type on the only page brings both tips together, so one flag covers the
        // two checks.
        EXPECT_EQ(c.guideTips, HasMessage("TIP (Quobe): no 'text' or 'bodymatter' guide type was specified."))
            << ::testing::PrintToString(Messages());
    }
}

// Where a page sits in a spread, as Epub 3 readers and Kindle books are told it; Epub 2 has no words
// for it.
TEST_F(EpubFixedLayoutTest, SpinePropertiesFollowTheTargetAndThePagePosition)
{
    struct Case
    {
        const char* name;
        const char* version;
        bool kindle;
        int type;
        const char* spreads;
        const char* expected;
    };
    // The expected elements are complete up to "/>", so an additional property fails too. Blank
    // pages and Epub 2 pages carry no properties at all, except for Kindle, which has its own
    // words. With spreads set to "None" the page's side is dropped as well.
    const Case cases[] = {
        {"Epub 3 left", "3", false, qbFixedLayoutDocumentData::SingleLeftPage, "Default",
         "<itemref idref=\"section-0001_xhtml\" properties=\"rendition:spread-none page-spread-left\"/>"},
        {"Epub 3 spread right, no spreads", "3", false, qbFixedLayoutDocumentData::SpreadRightPage, "None",
         "<itemref idref=\"section-0001_xhtml\" properties=\"rendition:spread-none\"/>"},
        {"Epub 3 blank", "3", false, qbFixedLayoutDocumentData::BlankPage, "Default",
         "<itemref idref=\"section-0001_xhtml\"/>"},
        {"Epub 3 double page", "3", false, qbFixedLayoutDocumentData::DoublePageSpread, "Default",
         "<itemref idref=\"section-0001_xhtml\" properties=\"rendition:page-spread-center\"/>"},
        {"Epub 2 left", "2", false, qbFixedLayoutDocumentData::SingleLeftPage, "Default",
         "<itemref idref=\"section-0001_xhtml\"/>"},
        {"Kindle left", "2", true, qbFixedLayoutDocumentData::SingleLeftPage, "Default",
         "<itemref idref=\"section-0001_xhtml\" properties=\"facing-page-left\"/>"},
        {"Kindle blank", "2", true, qbFixedLayoutDocumentData::BlankPage, "Default",
         "<itemref idref=\"section-0001_xhtml\" properties=\"layout-blank\"/>"},
    };
    // One page serves all rows. Each round sets the position and the three options anew, so
    // nothing is carried over from the row before.
    qbFixedLayoutDocument* page = Page("Morning", qbFixedLayoutDocumentData::SingleLeftPage, "One", 600, "text");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        page->SetPageType(c.type);
        m_configuration.SetString("Epub version", c.version);
        m_configuration.SetBool("Optimize for Kindle", c.kindle);
        m_configuration.SetString("Synthesize spreads", c.spreads);
        ASSERT_TRUE(Compile()) << ::testing::PrintToString(Messages());
        // Copied out, because the map is a temporary that is gone at the end of this line.
        const std::string opf = ReadBookEntries(BookPath())["OPS/content.opf"];
        EXPECT_NE(std::string::npos, opf.find(c.expected)) << Element(opf, "spine");
    }
}

TEST_F(EpubFixedLayoutTest, AnAppleOptimisedBookCarriesItsDisplayOptions)
{
    Page("Morning", qbFixedLayoutDocumentData::SingleLeftPage, "One", 600, "text");
    // Only these two options are added to the fixture's configuration, and the options file is
    // compared as a whole, line ends included.
    m_configuration.SetBool("Optimize for iBooks", true);
    m_configuration.SetBool("Open to spread", true);
    ASSERT_TRUE(Compile()) << ::testing::PrintToString(Messages());
    std::map<wxString, std::string> book = ReadBookEntries(BookPath());
    EXPECT_EQ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
              "<display_options>\r\n"
              "    <platform name=\"*\">\r\n"
              "      <option name=\"specified-fonts\">false</option>\r\n"
              "      <option name=\"fixed-layout\">true</option>\r\n"
              "      <option name=\"open-to-spread\">true</option>\r\n"
              "    </platform>\r\n"
              "</display_options>\r\n",
              book["META-INF/com.apple.ibooks.display-options.xml"]);
}

TEST_F(EpubFixedLayoutTest, TheValidatorFindsNoErrorInAFixedLayoutBook)
{
    // Skipped before anything is built, so a machine without the validator reports the test as
    // skipped rather than passed.
    if (!EpubCheckInstalled())
        GTEST_SKIP() << "EpubCheck or Java is not installed";
    // The content folder then holds only fixed-layout pages, which the cast in the loop below
    // depends on.
    FourPages();
    // Pictures under the pages, their own and composed ones, are listed and referred to as readers expect.
    for (tsDocument* page : m_project.GetContentFolder()->GetChildren())
        ASSERT_TRUE(static_cast<qbFixedLayoutDocument*>(page)->SetBackgroundImageBlock(HalvesPicture(600, 800),
                                                                                        wxSize(600, 800)));
    // The first setting keeps four pages with their own pictures; the second joins the spread and
    // so brings in a composed one.
    for (const char* perSpread : {"Default", "One"}) {
        m_project.GetAllBuildMessages().Clear();
        m_configuration.SetString("Pages per spread", perSpread);
        EXPECT_TRUE(Compile(true)) << perSpread << ": " << ::testing::PrintToString(Messages());
        // Searching backwards from position 0 can match only at the start, so a message that
        // merely mentions the word further on is let through.
        for (const std::string& text : Messages())
            EXPECT_NE(0u, text.rfind("ERROR", 0)) << perSpread << ": " << text;
    }
}

} // namespace
