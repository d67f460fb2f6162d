/*
 * Tests the keyword index of HTML Help in its two stored forms: the block in the project stream
 * and the HHK file. An index holds keywords, each with topics that pair a title with a target.
 * Helpers write an index to bytes or load one from text through a temporary file, and TopicsOf
 * flattens a keyword so that its topics can be compared as one vector. Reading an HHK file is
 * lossy by design of the format: nested lists become flat, and a keyword takes the name of its
 * last Name parameter.
 */
#include "project/qbHtmlHelpIndex.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include <string>
#include <vector>

namespace {

struct Topic
{
    wxString title;
    wxString target;
};

// A keyword keeps titles and targets in two parallel lists, and the entries at the same position
// belong together. The loop runs over the titles and relies on there being a target for each.
std::vector<Topic> TopicsOf(const qbKeywordDef& keyword)
{
    std::vector<Topic> topics;
    for (size_t i = 0; i < keyword.GetTitles().size(); ++i)
        topics.push_back({keyword.GetTitles()[i], keyword.GetTargets()[i]});
    return topics;
}

// Comparing two vectors of topics needs this operator. It is found because it stands in the same
// namespace as Topic.
bool operator==(const Topic& a, const Topic& b)
{
    return a.title == b.title && a.target == b.target;
}

std::string Stored(const qbHtmlHelpIndex& index)
{
    wxMemoryOutputStream out;
    EXPECT_TRUE(index.Write(out));
    std::string bytes(out.GetLength(), '\0');
    // An empty result is returned without a copy, as there is no first byte to copy to.
    if (!bytes.empty())
        out.CopyTo(&bytes[0], bytes.size());
    return bytes;
}

qbHtmlHelpIndex Loaded(const std::string& hhk)
{
    // Creates the file as well as its name, so it has to be removed again below.
    const wxString path = wxFileName::CreateTempFileName("quobe-hhk");
    {
        // The inner scope closes the file before LoadHHK opens it; otherwise buffered text might
        // not be on disk yet.
        wxFFile file(path, "wb");
        file.Write(hhk.data(), hhk.size());
    }
    qbHtmlHelpIndex index;
    // A failed load is recorded without leaving the function, so the temporary file is still
    // removed.
    EXPECT_TRUE(index.LoadHHK(path, "utf-8"));
    wxRemoveFile(path);
    return index;
}

// The value goes in unescaped, so the callers must not pass a quotation mark.
std::string Param(const std::string& name, const std::string& value)
{
    return "<param name=\"" + name + "\" value=\"" + value + "\">";
}

} // namespace

TEST(HtmlHelpIndexTest, KeywordsAndTheirTopicsComeBackFromTheProjectStream)
{
    qbHtmlHelpIndex index;
    qbKeywordDef boats("Boats");
    // A project target is a document id, optionally followed by a comma and a bookmark;
    // ParseTarget takes it apart.
    boats.AddTopic("Sailing", "12,rigging");
    boats.AddTopic("Rowing", "14");
    // A title given twice keeps its first target; another case is another title.
    boats.AddTopic("Sailing", "99");
    boats.AddTopic("sailing", "15");
    index.AddKeyword(boats);
    index.AddKeyword(qbKeywordDef(wxString::FromUTF8("Caf\xC3\xA9 \"quoted\"")));
    // Four calls leave three topics: the second "Sailing" is dropped with its target 99, while
    // "sailing" stays as a title of its own.
    EXPECT_EQ((std::vector<Topic>{{"Sailing", "12,rigging"}, {"Rowing", "14"}, {"sailing", "15"}}),
              TopicsOf(index.GetKeyword(0)));

    const std::string stored = Stored(index);
    qbHtmlHelpIndex read;
    // A keyword that must be gone after reading, which shows that Read replaces the content.
    read.AddKeyword(qbKeywordDef("replaced"));
    wxMemoryInputStream in(stored.data(), stored.size());
    ASSERT_TRUE(read.Read(in));
    EXPECT_EQ(index, read);
    EXPECT_EQ(2u, read.GetCount());
    EXPECT_EQ(stored, Stored(read));
    // Keywords are looked up without regard to case, unlike the topic titles above. A name that is
    // not there gives -1.
    EXPECT_EQ(0, read.FindKeywordIndex("BOATS"));
    EXPECT_EQ(-1, read.FindKeywordIndex("Ships"));

    // Cut anywhere, the block gives what it holds and no more, however many keywords it announced.
    for (size_t cut : {size_t(0), size_t(10), stored.size() / 2, stored.size() - 3}) {
        SCOPED_TRACE(cut);
        qbHtmlHelpIndex partial;
        wxMemoryInputStream short_(stored.data(), cut);
        // Read reports success even for a stream of no bytes, so a caller cannot tell from the
        // result that the block was cut. How many keywords survive depends on the cut, hence only
        // an upper limit.
        EXPECT_TRUE(partial.Read(short_));
        EXPECT_LE(partial.GetCount(), 2u);
    }
}

TEST(HtmlHelpIndexTest, IndexFilesGiveAFlatListOfKeywords)
{
    struct Case
    {
        const char* name;
        std::string list;
        std::vector<wxString> keywords;
        std::vector<std::vector<Topic>> topics;
    };
    // A topic is a Name with a Local, in either order. In the second row A is followed by another
    // Name before a Local comes, so it gives no topic; B and C do, and C as the last name becomes
    // the keyword. Lonely has no Local in its entry and yields no keyword at all.
    const std::vector<Case> cases = {
        {"one topic",
         "<LI><OBJECT type=\"text/sitemap\">" + Param("Name", "Anchor") + Param("Local", "a.htm#x") +
             "</OBJECT>",
         {"Anchor"},
         {{{"Anchor", "a.htm#x"}}}},
        {"several topics end with the last name",
         "<LI><OBJECT>" + Param("Name", "A") + Param("Name", "B") + Param("Local", "b.htm") +
             Param("Name", "C") + Param("Local", "c.htm") + "</OBJECT>",
         {"C"},
         {{{"B", "b.htm"}, {"C", "c.htm"}}}},
        {"local before name",
         "<LI><OBJECT>" + Param("Local", "l.htm") + Param("Name", "Late") + "</OBJECT>",
         {"Late"},
         {{{"Late", "l.htm"}}}},
        {"nested lists and entries without a topic",
         "<LI><OBJECT>" + Param("Name", "Outer") + Param("Local", "o.htm") + "</OBJECT><UL><LI><OBJECT>" +
             Param("Name", "Inner") + Param("Local", "i.htm") + "</OBJECT><LI><OBJECT>" +
             Param("Name", "Lonely") + "</OBJECT></UL><LI><OBJECT>" + Param("Name", "After") +
             Param("Local", "z.htm") + "</OBJECT>",
         {"Outer", "Inner", "After"},
         {{{"Outer", "o.htm"}}, {{"Inner", "i.htm"}}, {{"After", "z.htm"}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case is wrapped in the same page. The site properties object in front must not
        // become a keyword, and the second list after the first must be ignored, or the counts
        // below would be one too high.
        const qbHtmlHelpIndex index =
            Loaded("<HTML><BODY><OBJECT type=\"text/site properties\"></OBJECT><UL>" + c.list + "</UL>" +
                   "<UL><LI><OBJECT>" + Param("Name", "Second list") + Param("Local", "s.htm") +
                   "</OBJECT></UL></BODY></HTML>");
        // Stops the test on a wrong count, because the loop below uses the same positions in both
        // lists.
        ASSERT_EQ(c.keywords.size(), index.GetCount());
        for (size_t i = 0; i < c.keywords.size(); ++i) {
            EXPECT_EQ(c.keywords[i], index.GetKeyword(i).GetName());
            EXPECT_EQ(c.topics[i], TopicsOf(index.GetKeyword(i)));
        }
    }

    // Nested a hundred thousand lists deep, every entry still lands in the one list.
    std::string deep = "<UL>";
    // None of the lists is closed, so the depth grows with each round. All entries have the same
    // name, and the count of 100,000 also shows that equal keywords are not merged.
    for (int i = 0; i < 100000; ++i)
        deep += "<UL><LI><OBJECT>" + Param("Name", "k") + Param("Local", "k.htm") + "</OBJECT>";
    EXPECT_EQ(100000u, Loaded(deep).GetCount());

    qbHtmlHelpIndex missing;
    // A load that fails still empties the index, so the old keyword must not remain.
    missing.AddKeyword(qbKeywordDef("old"));
    EXPECT_FALSE(missing.LoadHHK("/nonexistent/index.hhk", ""));
    EXPECT_EQ(0u, missing.GetCount());
}

TEST(HtmlHelpIndexTest, TargetsNameADocumentAndABookmark)
{
    struct Case
    {
        const char* target;
        bool valid;
        long id;
        const char* bookmark;
    };
    // "12,My Mark" splits at the comma into id 12 and its bookmark. An id that is not a number or
    // is negative makes the target invalid, yet the bookmark is delivered all the same, as "x,y"
    // shows with "y".
    for (const Case& c : {Case{"12", true, 12, ""}, Case{"12,My Mark", true, 12, "My Mark"},
                          Case{"x,y", false, 0, "y"}, Case{"", false, 0, ""}, Case{"-3", false, 0, ""}}) {
        SCOPED_TRACE(c.target);
        long id = 0;
        wxString bookmark;
        EXPECT_EQ(c.valid, qbHtmlHelpIndex::ParseTarget(c.target, id, bookmark));
        // The id is compared only for a valid target; the bookmark is checked in both cases.
        if (c.valid) {
            EXPECT_EQ(c.id, id);
        }
        EXPECT_EQ(c.bookmark, bookmark);
    }
}

std::string FileBytes(const wxString& path)
{
    // Binary mode keeps the line ends as they are on disk, which matters because the expected text
    // has CRLF on each platform.
    wxFFile file(path, "rb");
    std::string bytes(static_cast<size_t>(file.Length()), '\0');
    file.Read(bytes.data(), bytes.size());
    return bytes;
}

TEST(HtmlHelpIndexFile, WritesOneLocalForASingleTopicAndNamePairsForSeveral)
{
    qbHtmlHelpIndex index;
    qbKeywordDef single(wxT("Say \"hi\""));
    single.AddTopic(wxT("Greeting"), wxT("chapter1.html#hi"));
    index.AddKeyword(single);
    qbKeywordDef several(wxT("Notes"));
    several.AddTopic(wxT("Footnotes"), wxT("notes.html"));
    several.AddTopic(wxT("Endnotes"), wxT("end.html#e"));
    index.AddKeyword(several);
    index.AddKeyword(qbKeywordDef(wxT("Empty")));

    quobe::test::TempDir folder;
    const wxString path = folder.File("book.hhk");
    ASSERT_TRUE(index.WriteHHK(path, wxT("windows-1252"), 0));
    // The three keywords show the three shapes of an entry. One topic gives the keyword and a
    // Local, without the title "Greeting". Several topics give the keyword followed by a Name and
    // a Local for each. No topic gives the Name alone. The last argument of WriteHHK, here 0, ends
    // the font value.
    const std::string expected =
        "<!DOCTYPE HTML PUBLIC \"-//IETF//DTD HTML//EN\">\r\n"
        "<HTML>\r\n"
        "<HEAD>\r\n"
        "<meta name=\"GENERATOR\" content=\"Quobe\">\r\n"
        "<!-- Sitemap 1.0 -->\r\n"
        "</HEAD><BODY>\r\n"
        "<OBJECT type=\"text/site properties\">\r\n"
        "    <param name=\"Font\" value=\"MS Sans Serif,8,0\">\r\n"
        "</OBJECT>\r\n"
        "<UL>\r\n"
        "    <LI> <OBJECT TYPE=\"text/sitemap\">\r\n"
        "             <PARAM NAME=\"Name\" VALUE=\"Say \"hi\"\">\r\n"
        "             <PARAM NAME=\"Local\" VALUE=\"chapter1.html#hi\">\r\n"
        "         </OBJECT>\r\n"
        "    <LI> <OBJECT TYPE=\"text/sitemap\">\r\n"
        "             <PARAM NAME=\"Name\" VALUE=\"Notes\">\r\n"
        "             <PARAM NAME=\"Name\" VALUE=\"Footnotes\">\r\n"
        "             <PARAM NAME=\"Local\" VALUE=\"notes.html\">\r\n"
        "             <PARAM NAME=\"Name\" VALUE=\"Endnotes\">\r\n"
        "             <PARAM NAME=\"Local\" VALUE=\"end.html#e\">\r\n"
        "         </OBJECT>\r\n"
        "    <LI> <OBJECT TYPE=\"text/sitemap\">\r\n"
        "             <PARAM NAME=\"Name\" VALUE=\"Empty\">\r\n"
        "         </OBJECT>\r\n"
        "</UL>\r\n"
        "</BODY></HTML>\r\n";
    EXPECT_EQ(expected, FileBytes(path));

    // Read back: a single topic's title is the keyword (its own title is not written, and the
    // unescaped quote ends the value); the keyword of several topics takes the name of its last
    // Name parameter.
    qbHtmlHelpIndex back;
    ASSERT_TRUE(back.LoadHHK(path, wxT("windows-1252")));
    // A minimum is enough here: the checks below use only the first two keywords.
    ASSERT_LE(2u, back.GetCount());
    EXPECT_EQ("Say ", back.GetKeyword(0).GetName());
    EXPECT_EQ("chapter1.html#hi", back.GetKeyword(0).GetTargets()[0]);
    EXPECT_EQ("Endnotes", back.GetKeyword(1).GetName());
    ASSERT_EQ(2u, back.GetKeyword(1).GetTitles().size());
    EXPECT_EQ("end.html#e", back.GetKeyword(1).GetTargets()[1]);
}

TEST(HtmlHelpIndexFile, TextTheCharacterSetCannotHoldIsWrittenInUtf8)
{
    qbHtmlHelpIndex index;
    // The literal is split after \xa9 because a hex escape takes as many hex digits as follow, and
    // the c of "cis" would become part of it. The dash and the euro sign are the characters
    // ISO-8859-1 lacks.
    qbKeywordDef keyword(wxString::FromUTF8("Pr\xc3\xa9" "cis \xe2\x80\x94 \xe2\x82\xac"));
    keyword.AddTopic(wxT("Price"), wxT("price.html"));
    index.AddKeyword(keyword);
    quobe::test::TempDir folder;
    const wxString path = folder.File("book.hhk");
    {
        // Keeps log messages about the character set out of the test output while the file is
        // written.
        wxLogNull quiet;
        ASSERT_TRUE(index.WriteHHK(path, wxT("ISO-8859-1"), 1));
    }
    const std::string bytes = FileBytes(path);
    // The whole text is in UTF-8, including the accented letter that ISO-8859-1 could have held,
    // so the file does not mix two encodings.
    EXPECT_NE(std::string::npos, bytes.find("Pr\xc3\xa9" "cis \xe2\x80\x94 \xe2\x82\xac"));
    EXPECT_NE(std::string::npos, bytes.find("MS Sans Serif,8,1"));

    // Text the set holds is written in it.
    qbHtmlHelpIndex latin;
    qbKeywordDef plain(wxString::FromUTF8("Pr\xc3\xa9" "cis"));
    plain.AddTopic(wxT("P"), wxT("p.html"));
    latin.AddKeyword(plain);
    ASSERT_TRUE(latin.WriteHHK(path, wxT("ISO-8859-1"), 0));
    // Here the accented letter is the single byte E9. The file is the same path written again, so
    // the earlier UTF-8 content must have been replaced.
    EXPECT_NE(std::string::npos, FileBytes(path).find("Pr\xe9" "cis\""));
}
