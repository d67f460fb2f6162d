/*
 * Tests tip pages read from zip archives: which members count as tips, how a page's text is
 * altered on reading, and how a provider draws from several collections. Each test writes its
 * archives into a temporary folder, describes them with wxHtmlTipFile objects and, for the drawing
 * test, hands these to a wxHtmlTipProvider. A file is either scanned first, which lists its pages,
 * or used unscanned with numbered page names. The archive file system handler has to be registered
 * before a page is read, which the fixture does once.
 */
#include "support/TestSupport.h"
#include "ui/wxHtmlTipDialog.h"

#include <gtest/gtest.h>

#include <wx/filesys.h>
#include <wx/fs_arc.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// Closing the zip stream writes its directory, and leaving the function closes the file, so the
// archive can be opened as soon as this returns.
void WriteArchive(const wxString& path, const std::vector<std::pair<std::string, std::string>>& members)
{
    wxFFileOutputStream file(path);
    wxZipOutputStream zip(file);
    for (const auto& [name, text] : members) {
        zip.PutNextEntry(wxString::FromUTF8(name));
        zip.Write(text.data(), text.size());
    }
    zip.Close();
}

class HtmlTipsTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // Tip pages are read through the archive file system, as the program has it.
        static bool added = false;
        // The handler list belongs to the whole process, so the flag keeps a repeated run of the
        // suite from adding a second handler.
        if (!added) {
            wxFileSystem::AddHandler(new wxArchiveFSHandler);
            added = true;
        }
    }

    quobe::test::TempDir m_folder;
};

TEST_F(HtmlTipsTest, ScanningListsThePagesButContentsCoversAndExclusions)
{
    const wxString archive = m_folder.File("tips.htb");
    WriteArchive(archive, {{"contents.htm", "c"}, {"TableOfContents.html", "t"}, {"Cover.html", "v"},
                           {"intro.html", "i"}, {"tip1.htm", "one"}, {"picture.png", "p"}, {"book.hhc", "h"}});
    wxHtmlTipFile file(3, archive);
    // The exclusion is set before the scan, which is where the page list is built.
    file.m_excludedPages.Add(wxT("intro.html"));
    ASSERT_TRUE(file.ScanArchive());
    EXPECT_TRUE(file.m_listed);
    // Of seven members one is left: the contents pages and the cover are skipped by name,
    // intro.html by the exclusion, and the picture and the .hhc file are not pages.
    ASSERT_EQ(1, file.m_tipCount);
    EXPECT_EQ("tip1.htm", file.m_pages[0]);
    // The member holds "one" without a line end, yet the tip comes back with one. An index past
    // the last page gives an empty text.
    EXPECT_EQ("one\n", file.GetTip(0));
    EXPECT_EQ("", file.GetTip(1));

    wxHtmlTipFile missing(4, m_folder.File("missing.htb"));
    EXPECT_FALSE(missing.ScanArchive());
    EXPECT_FALSE(missing.m_listed);
}

TEST_F(HtmlTipsTest, NumberedTipsAreReplacedCutAndTakeTheirPicturesFromTheArchive)
{
    const wxString archive = m_folder.File("numbered.zip");
    WriteArchive(archive, {{"tip007.htm",
                            "<p>Quobe and Quobe</p>\n<!-- start -->\nhidden\n<!-- end -->\n<img alt=\"\" src=\"a.png\">\n"
                            "<IMG SRC=\"b.png\">\n"}});
    // This file is not scanned, so GetTip(7) goes by number and finds tip007.htm, the number
    // padded to three digits.
    wxHtmlTipFile file(1, archive);
    // Only the first "Quobe" of the line is replaced; the second must stay.
    file.m_replaceFrom.Add(wxT("Quobe"));
    file.m_replaceTo.Add(wxT("the program"));
    // The cut takes out both markers, the text between them and their line ends, so the picture
    // line follows the paragraph directly.
    file.m_cutStart = wxT("<!-- start -->");
    file.m_cutEnd = wxT("<!-- end -->");
    // Picture sources get the archive's address in front, so that "a.png" is looked up inside the
    // zip. The tag is matched in either case and keeps its spelling, but the empty alt before src
    // is dropped.
    const wxString url = wxFileSystem::FileNameToURL(wxFileName(archive)) + wxT("#zip:");
    EXPECT_EQ(wxT("<p>the program and Quobe</p>\n<img src=\"") + url + wxT("a.png\">\n<IMG SRC=\"") + url +
                  wxT("b.png\">\n"),
              file.GetTip(7));
    EXPECT_EQ("", file.GetTip(8));
}

TEST_F(HtmlTipsTest, DrawsAvoidTheLastTipAndDisabledCollections)
{
    const wxString one = m_folder.File("one.htb");
    WriteArchive(one, {{"only.htm", "only"}});
    const wxString two = m_folder.File("two.htb");
    WriteArchive(two, {{"a.htm", "a"}, {"b.htm", "b"}});
    const wxString off = m_folder.File("off.htb");
    WriteArchive(off, {{"never.htm", "never"}});

    wxHtmlTipProvider provider;
    // Each file is scanned and given its enabled state before it is added to the provider.
    for (auto [id, path, enabled] : {std::tuple{1, one, true}, std::tuple{2, two, true}, std::tuple{3, off, false}}) {
        wxHtmlTipFile file(id, path);
        ASSERT_TRUE(file.ScanArchive());
        file.m_enabled = enabled;
        provider.AddFile(file);
    }
    EXPECT_EQ(2, provider.GetEnabledCount());
    // A collection of one tip gives it every time.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ("only\n", provider.GetTip(1, nullptr));
    // Two tips alternate: the last one is never drawn again at once.
    wxString last = provider.GetTip(2, nullptr);
    for (int i = 0; i < 10; ++i) {
        const wxString next = provider.GetTip(2, nullptr);
        EXPECT_NE(last, next);
        last = next;
    }
    std::set<std::string> seen;
    // With -1 the collection is drawn too, so many rounds are needed to see that collection 1
    // turns up and the disabled one does not. Every reference handed out must lead back to the
    // same tip.
    for (int i = 0; i < 60; ++i) {
        wxString reference;
        const wxString tip = provider.GetTip(-1, &reference);
        seen.insert(tip.utf8_string());
        EXPECT_EQ(tip, provider.GetTipByRef(reference)) << reference;
    }
    EXPECT_EQ(0u, seen.count("never\n"));
    EXPECT_EQ(1u, seen.count("only\n"));
    // An unknown collection, a reference to one that was not added and a malformed reference all
    // give an empty text.
    EXPECT_EQ("", provider.GetTip(9, nullptr));
    EXPECT_EQ("", provider.GetTipByRef(wxT("7:0")));
    EXPECT_EQ("", provider.GetTipByRef(wxT("nonsense")));
    // The disabled collection can still be asked for by its id.
    EXPECT_EQ("never\n", provider.GetTip(3, nullptr));

    wxHtmlTipProvider none;
    wxHtmlTipFile disabled(5, one);
    disabled.ScanArchive();
    disabled.m_enabled = false;
    none.AddFile(disabled);
    // The collection has a page, but with nothing enabled an open draw has nothing to choose from
    // and returns an empty text.
    EXPECT_EQ("", none.GetTip(-1, nullptr));
}

} // namespace
