// Odd and hostile content never breaks the page: characters XML forbids, markup characters in names
// and texts, deep nesting, large sections.

#include "BookXHTMLFixture.h"

#include "richtextutils/MarkupNames.h"

#include <gtest/gtest.h>

#include <set>

namespace quobe::test {
namespace {

// Feeds awkward content through the book writer and checks that the page survives it. Each test
// that writes a page fills a BookBuffer, calls Finish, writes the fragment and has CheckWellFormed
// parse it inside the page frame of the mode. Some also compare the exact text or count escaped
// units, so a shortened result cannot pass. The helper here accepts a name that starts with a
// letter, an underscore or a character from U+00A0 up, and allows digits and hyphens after that;
// an empty name fails before its first character is read.
bool IsCSSIdentifier(const wxString& name)
{
    if (name.empty() || !(wxIsalpha(name[0]) || name[0] == '_' || name[0].GetValue() >= 0xA0))
        return false;
    for (const wxUniChar c : name) {
        const auto value = c.GetValue();
        // The range check comes first, so wxIsalnum is asked about ASCII characters alone; U+0080
        // to U+009F match neither half and are refused.
        if (!((value < 0x80 && (wxIsalnum(c) || c == '_' || c == '-')) || value >= 0xA0))
            return false;
    }
    return true;
}

TEST(BookXHTMLHostile, CharactersXMLForbidsAreDroppedAndCounted)
{
    for (BookMode mode : {BookMode::Epub2, BookMode::Epub3, BookMode::PlainHTML}) {
        BookBuffer book;
        wxString text = "a";
        text << wxUniChar(0x01) << "b" << wxUniChar(0xFFFE) << "<c>" << wxUniChar(0x1F) << "&"
             << wxUniChar(0xD800) << "\t";
        wxRichTextParagraph* paragraph = book.Add(text);
        // The forbidden character here counts once although the value is written twice, as
        // xml:lang and lang: four in the text and this one make the 5 expected below. The tab is
        // legal in XML and stays.
        paragraph->GetProperties().SetProperty("Language", wxString("f\"r") + wxUniChar(0x02));
        book.Finish();
        wxRichTextHTMLAdvHandler handler;
        SetUpForMode(handler, mode);
        const wxString written = WriteFragment(handler, book.Buffer());
        EXPECT_EQ(wxString("<p xml:lang=\"f&quot;r\" lang=\"f&quot;r\">ab&lt;c&gt;&amp;\t</p>\n"), written)
            << ModeName(mode);
        EXPECT_EQ(5u, handler.GetDroppedCharacterCount()) << ModeName(mode);
        EXPECT_EQ("", CheckWellFormed(written, mode));
    }
}

TEST(BookXHTMLHostile, OddStyleNamesGiveValidDistinctClassNames)
{
    const wxString names[] = {"Body Text",
                              "Body_Text",
                              "Body \"Quoted\"",
                              "a<b",
                              "x&y",
                              "a/b",
                              wxString::FromUTF8("Caf\xC3\xA9"),
                              wxString::FromUTF8("Emoji \xF0\x9F\x98\x80"),
                              "1st Level",
                              wxString('x', 300),
                              "a=b^c`d",
                              "Tab\there"};
    BookBuffer book;
    std::set<wxString> classes;
    for (const wxString& name : names) {
        auto* style = new wxRichTextParagraphStyleDefinition(name);
        book.Sheet().AddParagraphStyle(style);
        book.Add("t", ParagraphStyle(name));
        // Each name gets a new handler with no record of the earlier ones, so "Body Text" and
        // "Body_Text" have to differ by what the name itself yields.
        wxRichTextHTMLAdvHandler handler;
        const wxString className = handler.MakeCSSClassName(name, "P_");
        EXPECT_TRUE(IsCSSIdentifier(className)) << className;
        classes.insert(className);
    }
    EXPECT_EQ(std::size(names), classes.size());
    book.Finish();
    for (BookMode mode : {BookMode::Epub2, BookMode::Epub3}) {
        const wxString written = WriteFragment(mode, book.Buffer());
        EXPECT_EQ("", CheckWellFormed(written, mode)) << written;
    }
}

TEST(BookXHTMLHostile, BookmarkIdsAreValidAndUniqueWithinAPage)
{
    BookBuffer book;
    book.Add(wxRichTextAttr(), {{"one", Link("bookmark:9 lives")}, {"two", Link("bookmark:9 lives")}});
    book.Add(wxRichTextAttr(), {{"three", Link("bookmark:<&>\"")}});
    book.Finish();
    const wxString written = WriteFragment(BookMode::Epub3, book.Buffer());
    // Both runs name the same bookmark, so the paragraph carries one id. "9 lives" starts with a
    // digit, which an id may not, and becomes a_9_lives; the four markup characters of the other
    // become four underscores after a_.
    EXPECT_EQ(wxString("<p id=\"a_9_lives\">onetwo</p>\n<p id=\"a_____\">three</p>\n"), written);
    EXPECT_EQ("", CheckWellFormed(written, BookMode::Epub3));
}

TEST(BookXHTMLHostile, DeeplyNestedBoxesAndListsStayWellFormed)
{
    BookBuffer book;
    wxRichTextParagraphLayoutBox* container = &book.Buffer();
    for (int depth = 0; depth < 60; ++depth) {
        // Each round puts a box into the paragraph just added, and the next paragraph goes into
        // that box, 60 deep.
        wxRichTextParagraph* paragraph = book.Add(wxRichTextAttr(), {{"level", wxRichTextAttr()}}, container);
        auto* box = new wxRichTextBox(paragraph);
        paragraph->AppendChild(box);
        container = box;
    }
    book.Add(wxRichTextAttr(), {{"deepest", wxRichTextAttr()}}, container);
    for (int level = 0; level < 10; ++level)
        book.Add("item", ListItem(level % 2 ? "Bullet List" : "Numbered List", level));
    // Comes back up one level at a time with bullets alone, so the even levels also change from
    // numbered to bulleted.
    for (int level = 9; level >= 0; --level)
        book.Add("back", ListItem("Bullet List", level));
    book.Finish();
    for (BookMode mode : {BookMode::Epub2, BookMode::Epub3, BookMode::PlainHTML}) {
        const wxString written = WriteFragment(mode, book.Buffer());
        EXPECT_EQ("", CheckWellFormed(written, mode)) << ModeName(mode);
    }
}

TEST(BookXHTMLHostile, LargeSectionsAreWrittenCompletely)
{
    BookBuffer book;
    // One paragraph of 5 MB of markup characters and dashes.
    const wxString unit = wxString::FromUTF8("&<\xE2\x80\x94>");
    wxString big;
    big.reserve(5 * 1024 * 1024);
    // The limit is 1,310,720 characters, met exactly after 327,680 units of four characters, so
    // the division below gives the number of units without a remainder.
    while (big.length() < 5u * 1024 * 1024 / 4)
        big += unit;
    book.Add(big);
    // And 50,000 short paragraphs.
    for (int i = 0; i < 50000; ++i)
        book.Add(wxString::Format("p%d", i));
    book.Finish();
    const wxString written = WriteFragment(BookMode::Epub3, book.Buffer());
    const size_t units = big.length() / 4;
    size_t count = 0;
    for (size_t at = written.find("&amp;&lt;&#8212;&gt;"); at != wxString::npos;
         at = written.find("&amp;&lt;&#8212;&gt;", at + 1))
        ++count;
    EXPECT_EQ(units, count);
    EXPECT_NE(wxString::npos, written.find("<p>p49999</p>\n"));
    EXPECT_EQ("", CheckWellFormed(written, BookMode::Epub3));
}

TEST(BookXHTMLHostile, HugeTableIsWrittenWellFormed)
{
    BookBuffer book;
    wxRichTextParagraph* paragraph = book.Add(wxRichTextAttr(), {});
    auto* table = new wxRichTextTable(paragraph);
    table->CreateTable(400, 20);
    paragraph->AppendChild(table);
    // Both spans reach far past the 20 columns and 400 rows; the test asks only that the markup
    // parses.
    table->GetCell(0, 0)->SetColSpan(1000);
    table->GetCell(5, 5)->SetRowSpan(100000);
    book.Finish();
    const wxString written = WriteFragment(BookMode::Epub3, book.Buffer());
    EXPECT_EQ("", CheckWellFormed(written, BookMode::Epub3));
}

} // namespace
} // namespace quobe::test
