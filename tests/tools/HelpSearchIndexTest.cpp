/*
 * Builds small zip help books in a temporary folder, lets wxHtmlHelpIndex make or reuse an index
 * file for them, and reads words, positions and pages back through Search. A page is known in the
 * results by its place in the contents list, counted from 0, and not by its id. The fixture
 * supplies the folder, the stop words and the language manager that the index objects point to.
 * Setting up an index with MakeIndex has to come before EnsureIndex, and EnsureIndex before a
 * search. The last test leaves books aside and checks the byte layout of a single word block in
 * memory.
 */
#include "support/TestSupport.h"
#include "tools/help/HtmlHelpSearchIndex.h"
#include "tools/help/HtmlHelpWords.h"

#include <gtest/gtest.h>

#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/mstream.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include <map>
#include <string>

namespace {

// One page of a test book. The location serves both as the zip entry's name and as the Local value
// in the contents, so the two agree; the title and id go into the contents alone.
struct Page
{
    std::string location;
    std::string title;
    int id;
    std::string html;
};

// A help book as the program ships them: a zip of pages and a contents file listing them.
void WriteBook(const wxString& path, const std::vector<Page>& pages, bool withContents = true)
{
    // The zip stream writes into the file stream, so it is declared second and destroyed first.
    wxFFileOutputStream file(path);
    wxZipOutputStream zip(file);
    // Without this file the pages are still in the zip, but nothing lists them.
    if (withContents) {
        std::string hhc = "<html><body><ul>\n";
        for (const Page& page : pages) {
            // Title and location go in unescaped, so they must hold no quotes or markup. The id is
            // written without quotes: 1001 gives value=1001.
            hhc += "<li><object type=\"text/sitemap\">\n<param name=\"Name\" value=\"" + page.title +
                   "\">\n<param name=\"ID\" value=" + std::to_string(page.id) +
                   ">\n<param name=\"Local\" value=\"" + page.location + "\">\n</object>\n";
        }
        hhc += "</ul></body></html>\n";
        // PutNextEntry ends the entry before it, so no entry is closed by hand.
        zip.PutNextEntry(wxT("book.hhc"));
        zip.Write(hhc.data(), hhc.size());
    }
    for (const Page& page : pages) {
        zip.PutNextEntry(wxString::FromUTF8(page.location));
        zip.Write(page.html.data(), page.html.size());
    }
    // A member that is no page is not indexed.
    zip.PutNextEntry(wxT("picture.png"));
    // The content is made of plain words on purpose: if this member were read, a search for dog
    // would find it.
    zip.Write("cat dog", 7);
    // Closing writes the zip's central directory, without which the book could not be opened. The
    // file itself is closed when the streams go out of scope.
    zip.Close();
}

// Neither part is escaped, so a test can pass tags and entities in the body and have them parsed.
std::string Body(const std::string& title, const std::string& body)
{
    return "<html><head><title>" + title + "</title></head><body>" + body + "</body></html>";
}

class HelpSearchIndexTest : public ::testing::Test
{
protected:
    // The languages are registered with the temporary folder, so the stop words are the two
    // written here and a test can count on exactly those.
    void SetUp() override
    {
        m_languages.AddStandardLanguages(m_folder.Path());
        // A fatal failure here keeps the test body from running on a half-made fixture.
        ASSERT_TRUE(wxFileName::Mkdir(m_folder.File("Resources"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
        wxFFile stop(m_folder.File("Resources/stopwords-en_GB.txt"), "w");
        stop.Write(wxT("the\na\n"));
        stop.Close();
        m_languages.SetLanguage(wxT("en_GB"));
        m_book = m_folder.File("manual.htb");
    }

    // Gives an index its title, book and languages but builds nothing. A test may still change the
    // book path before it calls EnsureIndex.
    void MakeIndex(wxHtmlHelpIndex& index)
    {
        index.SetTitle(wxT("Manual"));
        index.SetHelpFilePath(m_book);
        index.SetLanguageManager(&m_languages);
    }

    // The positions of the word on each page, read back from the database.
    std::map<int, std::vector<int>> Occurrences(wxHtmlHelpIndex& index, const wxString& word)
    {
        wxHtmlHelpSearchTerm term(word);
        // The word is added whole, without splitting, so the caller decides exactly what is looked
        // up.
        term.GetQueryWords().Add(word);
        std::map<int, std::vector<int>> found;
        // A word that is on no page still makes a successful search with no records; the search
        // fails only for want of a usable index, so this also checks that.
        EXPECT_TRUE(index.Search(term));
        for (const auto& record : term.GetFoundWords()) {
            // Keying by page makes the result independent of the order in which records come back.
            for (const auto& occurrences : record->m_occurrences)
                found[occurrences.m_page] = occurrences.m_positions;
        }
        return found;
    }

    // Declared first, so it is made before the members that use its path and destroyed after them.
    quobe::test::TempDir m_folder;
    // Index objects hold a pointer to this. They are locals of the test bodies, so the fixture's
    // member outlives them.
    wxHtmlHelpLanguageManager m_languages;
    wxString m_book;
};

// ReadContents is used alone here: no index file is built and no language is needed.
TEST_F(HelpSearchIndexTest, ContentsGiveThePagesWithTitlesAndIds)
{
    // The pages' own titles, x and y, differ from those in the contents, which shows where m_title
    // comes from.
    WriteBook(m_book, {{"one.htm", "First page", 1001, Body("x", "<p>one</p>")},
                       {"two.htm#part", "Second page", 0, Body("y", "<p>two</p>")}});
    wxHtmlHelpIndex index;
    ASSERT_TRUE(index.ReadContents(m_book));
    ASSERT_EQ(2u, index.GetPages().size());
    EXPECT_EQ("one.htm", index.GetPages()[0].m_location);
    EXPECT_EQ("First page", index.GetPages()[0].m_title);
    EXPECT_EQ(1001, index.GetPages()[0].m_id);
    EXPECT_EQ("two.htm#part", index.GetPages()[1].m_location);
    // The result is the place in the page list, not the id 1001, and -1 means not found. The
    // comparison minds case.
    EXPECT_EQ(0, index.FindPage(wxT("one.htm")));
    EXPECT_EQ(-1, index.FindPage(wxT("ONE.htm")));
    // A missing book leaves the pages as they were.
    EXPECT_FALSE(index.ReadContents(m_folder.File("missing.htb")));
    EXPECT_EQ(2u, index.GetPages().size());
}

TEST_F(HelpSearchIndexTest, WordsKeepTheirTokenPositionsAcrossTheSegmentsOfAPage)
{
    // Each page tests one way of ending or joining words. On d.htm the tokens are near 0, far 1,
    // don't 2 and color 3: the non-breaking space separates, the apostrophe entity stays inside
    // its word, and the numeric entity is the letter c.
    WriteBook(m_book, {{"a.htm", "A", 1, Body("Heading words", "<p>The cat</p>")},
                       {"b.htm", "B", 2, Body("t", "<p>Hello</p><p>World</p>")},
                       {"c.htm", "C", 3, Body("t", "<p>left<br>right <b>bold</b>plain</p>")},
                       {"d.htm", "D", 4, Body("t", "<p>near&nbsp;far don&apos;t &#x63;olor</p>")},
                       {"e.htm", "E", 5, Body("t", "<p>cat cat cat</p>")}});
    wxHtmlHelpIndex index;
    MakeIndex(index);
    ASSERT_TRUE(index.EnsureIndex(m_folder.Path(), wxT("en_GB"), 7, false, false));
    EXPECT_TRUE(index.IsUsable());
    // The file is named after the book and the language, so each language of a book has an index
    // of its own.
    EXPECT_EQ(m_folder.File("manual-en_GB.index"), index.GetIndexFilePath());

    using Positions = std::map<int, std::vector<int>>;
    // The stop word takes up position 0; the word on two pages has two records, the word three
    // times on one page one record with three positions.
    EXPECT_EQ((Positions{{0, {1}}, {4, {0, 1, 2}}}), Occurrences(index, wxT("cat")));
    EXPECT_EQ((Positions{}), Occurrences(index, wxT("the")));
    // Words are stored in lower case. Counting runs on over the paragraph break, so World is at 1
    // and not at 0 again.
    EXPECT_EQ((Positions{{1, {0}}}), Occurrences(index, wxT("hello")));
    EXPECT_EQ((Positions{{1, {1}}}), Occurrences(index, wxT("world")));
    EXPECT_EQ((Positions{{2, {0}}}), Occurrences(index, wxT("left")));
    EXPECT_EQ((Positions{{2, {1}}}), Occurrences(index, wxT("right")));
    // A line break tag ends a word but an inline tag does not, so bold and plain join into one
    // token and bold alone is not found.
    EXPECT_EQ((Positions{{2, {2}}}), Occurrences(index, wxT("boldplain")));
    EXPECT_EQ((Positions{}), Occurrences(index, wxT("bold")));
    EXPECT_EQ((Positions{{3, {0}}}), Occurrences(index, wxT("near")));
    EXPECT_EQ((Positions{{3, {1}}}), Occurrences(index, wxT("far")));
    EXPECT_EQ((Positions{{3, {2}}}), Occurrences(index, wxT("don't")));
    // The American spelling is stored, and searched, as the British one.
    EXPECT_EQ((Positions{{3, {3}}}), Occurrences(index, wxT("colour")));
    EXPECT_EQ((Positions{{3, {3}}}), Occurrences(index, wxT("Color")));
    // The title element is not text of the page; a member that is no page is not read.
    EXPECT_EQ((Positions{}), Occurrences(index, wxT("heading")));
    EXPECT_EQ((Positions{}), Occurrences(index, wxT("dog")));
}

TEST_F(HelpSearchIndexTest, HitsGoToTheirPagesAndAreClearedAfterTheSearch)
{
    WriteBook(m_book, {{"a.htm", "A", 1, Body("t", "<p>help index help</p>")},
                       {"b.htm", "B", 2, Body("t", "<p>index only</p>")}});
    wxHtmlHelpIndex index;
    MakeIndex(index);
    ASSERT_TRUE(index.EnsureIndex(m_folder.Path(), wxT("en_GB"), 7, false, false));
    wxHtmlHelpSearchTerm term(wxT("help index missing"));
    wxHtmlHelpSplitWords(term.GetQuery(), term.GetQueryWords());
    ASSERT_TRUE(index.Search(term));
    // Three words are asked for, but the one on no page adds no record and does not make the
    // search fail.
    EXPECT_EQ(2u, term.GetFoundWords().size());
    // Each page gets one hit for each word found on it, so page 0 has help and index, and page 1
    // has index only.
    index.AssignHits(term);
    ASSERT_EQ(2u, index.GetPages()[0].m_hits.size());
    ASSERT_EQ(1u, index.GetPages()[1].m_hits.size());
    EXPECT_EQ("index", index.GetPages()[1].m_hits[0].m_word);
    for (const auto& hit : index.GetPages()[0].m_hits) {
        // The order of the hits on a page is not relied on. In "help index help" the word stands
        // at 0 and 2.
        if (hit.m_word == wxT("help"))
            EXPECT_EQ((std::vector<int>{0, 2}), hit.m_occurrences.m_positions);
    }
    index.ClearPageHits();
    EXPECT_TRUE(index.GetPages()[0].m_hits.empty());
}

// The blocks share one index file and must stay in this order. Each uses a new index object, so
// what it finds comes from the disk and not from memory.
TEST_F(HelpSearchIndexTest, AnIndexIsRebuiltOnlyForAnotherBookVersionOrWhenForced)
{
    WriteBook(m_book, {{"a.htm", "A", 1, Body("t", "<p>apple</p>")}});
    {
        wxHtmlHelpIndex index;
        MakeIndex(index);
        ASSERT_TRUE(index.EnsureIndex(m_folder.Path(), wxT("en_GB"), 7, false, false));
    }
    // A later run reads the header: same book, same version, no rebuild, so a word the book now
    // holds is not yet found.
    WriteBook(m_book, {{"a.htm", "A", 1, Body("t", "<p>banana</p>")}});
    {
        wxHtmlHelpIndex index;
        MakeIndex(index);
        ASSERT_TRUE(index.EnsureIndex(m_folder.Path(), wxT("en_GB"), 7, false, false));
        EXPECT_EQ(7, index.GetAppVersion());
        EXPECT_EQ(1u, index.GetPages().size());
        EXPECT_EQ(1u, Occurrences(index, wxT("apple")).size());
        EXPECT_TRUE(Occurrences(index, wxT("banana")).empty());
    }
    // Another program version rebuilds.
    {
        wxHtmlHelpIndex index;
        MakeIndex(index);
        // The stored version is 7, so 8 does not match. The new index replaces the old one: apple
        // is gone, not merged with banana.
        ASSERT_TRUE(index.EnsureIndex(m_folder.Path(), wxT("en_GB"), 8, false, false));
        EXPECT_EQ(8, index.GetAppVersion());
        EXPECT_TRUE(Occurrences(index, wxT("apple")).empty());
        EXPECT_EQ(1u, Occurrences(index, wxT("banana")).size());
    }
    // So does a forced check.
    WriteBook(m_book, {{"a.htm", "A", 1, Body("t", "<p>cherry</p>")}});
    {
        wxHtmlHelpIndex index;
        MakeIndex(index);
        // Version and book both match the stored header, so only the fourth argument causes this
        // rebuild.
        ASSERT_TRUE(index.EnsureIndex(m_folder.Path(), wxT("en_GB"), 8, true, false));
        EXPECT_EQ(1u, Occurrences(index, wxT("cherry")).size());
    }
    // An index that names another book is rebuilt for this one.
    const wxString other = m_folder.File("other.htb");
    ASSERT_TRUE(wxCopyFile(m_book, other));
    // The copied header holds version 8 but still names manual.htb, so the book's path is the only
    // thing that differs in the check below.
    ASSERT_TRUE(wxCopyFile(m_folder.File("manual-en_GB.index"), m_folder.File("other-en_GB.index")));
    WriteBook(other, {{"a.htm", "A", 1, Body("t", "<p>damson</p>")}});
    {
        wxHtmlHelpIndex index;
        MakeIndex(index);
        index.SetHelpFilePath(other);
        ASSERT_TRUE(index.EnsureIndex(m_folder.Path(), wxT("en_GB"), 8, false, false));
        EXPECT_EQ(other, index.GetHelpFilePath());
        EXPECT_EQ(1u, Occurrences(index, wxT("damson")).size());
    }
}

TEST_F(HelpSearchIndexTest, ADamagedIndexFileIsBuiltAgainAndAMissingBookFindsNothing)
{
    WriteBook(m_book, {{"a.htm", "A", 1, Body("t", "<p>apple</p>")}});
    // The junk stands under the very name EnsureIndex looks for, so a file is found but cannot be
    // read as a database.
    wxFFile junk(m_folder.File("manual-en_GB.index"), "w");
    junk.Write(wxT("this is no database at all, only text"));
    junk.Close();
    {
        wxHtmlHelpIndex index;
        MakeIndex(index);
        ASSERT_TRUE(index.EnsureIndex(m_folder.Path(), wxT("en_GB"), 7, false, false));
        EXPECT_EQ(1u, Occurrences(index, wxT("apple")).size());
    }
    wxHtmlHelpIndex missing;
    MakeIndex(missing);
    missing.SetHelpFilePath(m_folder.File("gone.htb"));
    EXPECT_FALSE(missing.EnsureIndex(m_folder.Path(), wxT("en_GB"), 7, false, false));
    EXPECT_FALSE(missing.IsUsable());
    EXPECT_EQ(0, missing.GetAppVersion());
    wxHtmlHelpSearchTerm term(wxT("apple"));
    term.GetQueryWords().Add(wxT("apple"));
    // Unlike a word that is not found, an index that was never built makes the search itself fail.
    EXPECT_FALSE(missing.Search(term));
}

TEST_F(HelpSearchIndexTest, ABookWithoutContentsGivesAnIndexWithoutPages)
{
    // The page is in the zip, but only pages listed in the contents are indexed, so apple must not
    // be found.
    WriteBook(m_book, {{"a.htm", "A", 1, Body("t", "<p>apple</p>")}}, false);
    wxHtmlHelpIndex index;
    MakeIndex(index);
    ASSERT_TRUE(index.EnsureIndex(m_folder.Path(), wxT("en_GB"), 7, false, false));
    EXPECT_TRUE(index.GetPages().empty());
    EXPECT_TRUE(Occurrences(index, wxT("apple")).empty());
    // This object is given neither a book nor languages, so the path and version it reports can
    // only come from the file.
    wxHtmlHelpIndex again;
    ASSERT_TRUE(again.ReadFromDB(index.GetIndexFilePath()));
    EXPECT_EQ(m_book, again.GetHelpFilePath());
    EXPECT_EQ(7, again.GetAppVersion());
}

TEST(HelpIndexWord, TheWordBlockIsLittleEndianWithCountsBeforeTheirItems)
{
    wxHtmlHelpIndexWord word;
    word.m_word = wxT("ab");
    word.m_occurrences.push_front({3, {1, 2}});
    wxMemoryOutputStream out;
    wxDataOutputStream data(out);
    word.Write(data);
    std::vector<unsigned char> bytes(out.GetLength());
    out.CopyTo(bytes.data(), bytes.size());
    // In order: word length 2, the letters, one record, page 3, two positions, then 1 and 2.
    // Numbers take four bytes each, which makes 26 bytes.
    const std::vector<unsigned char> expected = {2, 0, 0, 0, 'a', 'b', 1, 0, 0, 0, 3, 0, 0, 0,
                                                 2, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0};
    EXPECT_EQ(expected, bytes);

    wxMemoryInputStream in(bytes.data(), bytes.size());
    wxDataInputStream read(in);
    wxHtmlHelpIndexWord back;
    ASSERT_TRUE(back.Read(in, read));
    EXPECT_EQ("ab", back.m_word);
    ASSERT_EQ(1u, back.m_occurrences.size());
    EXPECT_EQ(3, back.m_occurrences.front().m_page);
    EXPECT_EQ((std::vector<int>{1, 2}), back.m_occurrences.front().m_positions);

    // A block whose counts run past its end stops there rather than making records from nothing.
    std::vector<unsigned char> cut = {2, 0, 0, 0, 'a', 'b', 0xff, 0xff, 0xff, 0x7f, 3, 0, 0, 0, 1, 0, 0, 0, 9, 0, 0, 0};
    // The record count reads as 0x7fffffff, yet the bytes hold just one record: page 3 with the
    // single position 9. That one is kept, the next cannot be read, and Read returns false.
    wxMemoryInputStream shortIn(cut.data(), cut.size());
    wxDataInputStream shortRead(shortIn);
    wxHtmlHelpIndexWord damaged;
    EXPECT_FALSE(damaged.Read(shortIn, shortRead));
    EXPECT_EQ(1u, damaged.m_occurrences.size());
}

} // namespace
