// Documents made by real producers from small sources written here, read back by the HTML reader: a
// table of (producer, feature) rows says what each must give. Each producer runs once, in the test of
// its rows; a producer that is not installed skips its test (scripts/setup-deps.sh installs them all).

#include "HTMLReaderFixture.h"

#include "foundation/CheckedZipReader.h"
#include "foundation/PathUtils.h"
#include "richtextutils/wxRichTextBookmarkObjectTemplate.h"
#include "richtextutils/wxRichTextSpecialObject.h"
#include "ProducerRun.h"
#include "support/TestSupport.h"

#include <gmock/gmock.h>
#include <wx/base64.h>
#include <wx/ffile.h>

#include <functional>
#include <string>
#include <vector>
#include <zlib.h>

using namespace quobe::test;

namespace {

// A small red picture, written as PNG bytes by hand.
std::string PictureBytes()
{
    const int width = 24;
    const int height = 12;
    std::string raw;
    for (int y = 0; y < height; ++y) {
        // PNG puts a filter byte before each row of pixels, 0 for no filter. It is added as a
        // character because the string "\0" would be read as empty and add nothing.
        raw += '\0';
        for (int x = 0; x < width; ++x)
            raw += "\xC8\x10\x10";
    }
    // compress needs room for the worst case and puts the length it really used into size; the
    // resize below cuts off the rest.
    uLongf size = compressBound(uLong(raw.size()));
    std::string packed(size, '\0');
    compress(reinterpret_cast<Bytef*>(&packed[0]), &size, reinterpret_cast<const Bytef*>(raw.data()), uLong(raw.size()));
    packed.resize(size);
    // PNG stores its numbers with the highest byte first. Each cast keeps the low eight bits of
    // what was shifted down.
    auto be32 = [](uint32_t v) {
        return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    };
    // The length counts the data alone, while the checksum covers the type and the data. A reader
    // rejects the chunk if the two are mixed up.
    auto chunk = [&](const std::string& type, const std::string& data) {
        const std::string body = type + data;
        return be32(uint32_t(data.size())) + body +
               be32(uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()))));
    };
    // Thirteen bytes: width, height, then 8 bits per sample, colour type 2 for RGB and three
    // zeros. The length is given because the string would otherwise end at its first zero byte.
    const std::string header = be32(width) + be32(height) + std::string("\x08\x02\x00\x00\x00", 5);
    return std::string("\x89PNG\r\n\x1A\n", 8) + chunk("IHDR", header) + chunk("IDAT", packed) + chunk("IEND", "");
}

// Holds one example of each feature that the common rows check. The rows look for its texts
// literally, so a change here needs the same change in them and in the word list below.
const char* const kMarkdown = R"(# Chapter One

This is *emphasised* and **strong** text with a note.[^1]

- apple
- banana

1. first
2. second

| Name | Value |
|------|-------|
| alpha | one |
| beta | two |

A small picture ![](pic.png) follows.

See [the second chapter](#chapter-two).

## Chapter Two {#chapter-two}

Last words here.

[^1]: The note text lives here.
)";

// The visible words without punctuation or list numbers. The note's text is part of them, so a
// reader that drops notes fails the first row.
const char* const kMarkdownWords = "Chapter One This is emphasised and strong text with a note apple banana first "
                                   "second Name Value alpha one beta two A small picture follows See the second "
                                   "chapter Chapter Two Last words here The note text lives here";

// Python-Markdown, which calibre uses, knows no heading ids: the heading carries an anchor instead.
std::string CalibreMarkdown()
{
    std::string text = kMarkdown;
    // 29 is the length of the heading searched for, and 14 that of the link target below. If
    // kMarkdown changes so that a text is not found, replace throws std::out_of_range.
    text.replace(text.find("## Chapter Two {#chapter-two}"), 29, "## <a id=\"second\"></a>Chapter Two");
    text.replace(text.find("(#chapter-two)"), 14, "(#second)");
    return text;
}

// The same content as an OpenDocument text in one XML file, without the numbered list and the
// table's header row but with an endnote. The picture sits inside as base64, so no second file has
// to lie beside it.
std::string FlatODT()
{
    const std::string picture = wxBase64Encode(PictureBytes().data(), PictureBytes().size()).ToStdString();
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0" xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0" xmlns:xlink="http://www.w3.org/1999/xlink" xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0" office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.text">
 <office:automatic-styles>
  <style:style style:name="T1" style:family="text"><style:text-properties fo:font-style="italic"/></style:style>
  <style:style style:name="T2" style:family="text"><style:text-properties fo:font-weight="bold"/></style:style>
 </office:automatic-styles>
 <office:body><office:text>
  <text:h text:outline-level="1">Chapter One</text:h>
  <text:p>This is <text:span text:style-name="T1">emphasised</text:span> and <text:span text:style-name="T2">strong</text:span> text with a note<text:note text:id="ftn1" text:note-class="footnote"><text:note-citation>1</text:note-citation><text:note-body><text:p>The note text lives here.</text:p></text:note-body></text:note> and an end note<text:note text:id="edn1" text:note-class="endnote"><text:note-citation>i</text:note-citation><text:note-body><text:p>Endnote words appear.</text:p></text:note-body></text:note>.</text:p>
  <text:list><text:list-item><text:p>apple</text:p></text:list-item><text:list-item><text:p>banana</text:p></text:list-item></text:list>
  <table:table table:name="T"><table:table-column table:number-columns-repeated="2"/>
   <table:table-row><table:table-cell><text:p>alpha</text:p></table:table-cell><table:table-cell><text:p>one</text:p></table:table-cell></table:table-row>
   <table:table-row><table:table-cell><text:p>beta</text:p></table:table-cell><table:table-cell><text:p>two</text:p></table:table-cell></table:table-row>
  </table:table>
  <text:p>A small picture <draw:frame draw:name="pic" svg:width="2cm" svg:height="1cm" text:anchor-type="as-char"><draw:image><office:binary-data>)" +
           picture + R"(</office:binary-data></draw:image></draw:frame> follows.</text:p>
  <text:p>See <text:a xlink:type="simple" xlink:href="#second">the second chapter</text:a>.</text:p>
  <text:h text:outline-level="2"><text:bookmark text:name="second"/>Chapter Two</text:h>
  <text:p>Last words here.</text:p>
 </office:text></office:body>
</office:document>
)";
}

// Differs from kMarkdownWords where the two sources differ: no numbered items and no header cells,
// but the words that lead to the endnote and its text.
const char* const kODTWords = "Chapter One This is emphasised and strong text with a note and an end note apple "
                              "banana alpha one beta two A small picture follows See the second chapter Chapter "
                              "Two Last words here The note text lives here Endnote words appear";

// The first paragraph whose text is the given one, or null.
wxRichTextParagraph* FindParagraph(ReadHTML& read, const std::string& text)
{
    // Relies on Texts() giving one entry for each paragraph in the same order, as the index is
    // used for both.
    const std::vector<wxRichTextParagraph*> paragraphs = read.Paragraphs();
    const std::vector<std::string> texts = read.Texts();
    for (size_t i = 0; i < paragraphs.size(); ++i)
        if (texts[i] == text)
            return paragraphs[i];
    return nullptr;
}

// Looks for the text anywhere within a run, because a run may hold more than the words asked for.
// Words split over two runs are not found, so callers search for short pieces with a single look.
wxRichTextPlainText* FindRun(ReadHTML& read, const std::string& text)
{
    for (wxRichTextParagraph* paragraph : read.Paragraphs())
        for (wxRichTextPlainText* run : Runs(paragraph))
            if (Utf8(run->GetText()).find(text) != std::string::npos)
                return run;
    return nullptr;
}

// Every name the document can be linked to: paragraph ids and bookmarks.
std::vector<std::string> Anchors(ReadHTML& read)
{
    std::vector<std::string> anchors;
    for (wxRichTextParagraph* paragraph : read.Paragraphs()) {
        const wxString id = paragraph->GetProperties().GetPropertyString("Id");
        if (!id.empty())
            anchors.push_back(Utf8(id));
        for (wxRichTextObject* child : paragraph->GetChildren()) {
            // ReadFromObject tells whether the child is a special object at all. The template name
            // then keeps other kinds out before the bookmark's name is read.
            wxRichTextSpecialObject special;
            if (special.ReadFromObject(child) && special.GetTemplateName() == "bookmark")
                anchors.push_back(Utf8(wxRichTextBookmarkObjectTemplate::GetBookmarkName(special)));
        }
    }
    return anchors;
}

struct Expectation
{
    // Used in the trace of a failure, so that it names the producer and the feature.
    const char* feature;
    std::function<void(ReadHTML&)> check;
};

// The rows that hold for each producer. The lambdas run after this function has returned, so they
// capture its parameters by value. numberedList is false where the source or the producer gives no
// separate numbered list; the bulleted items are still checked.
std::vector<Expectation> CommonExpectations(const char* words, bool numberedList)
{
    std::vector<Expectation> rows{
        {"every word, notes included",
         [words](ReadHTML& read) { EXPECT_EQ(WordCounts(read.AllText()), WordCounts(words)); }},
        {"headings as heading styles",
         [](ReadHTML& read) {
             wxRichTextParagraph* one = FindParagraph(read, "Chapter One");
             wxRichTextParagraph* two = FindParagraph(read, "Chapter Two");
             // A failed ASSERT leaves this lambda alone, which protects the lines below from a
             // null pointer while the other rows still run.
             ASSERT_TRUE(one && two);
             // Tested by its start, because a class in the producer's HTML may add a rule's name
             // to the style name, as in "Heading 1 h1_z".
             EXPECT_TRUE(one->GetAttributes().GetParagraphStyleName().StartsWith("Heading 1"))
                 << one->GetAttributes().GetParagraphStyleName();
             EXPECT_TRUE(two->GetAttributes().GetParagraphStyleName().StartsWith("Heading 2"))
                 << two->GetAttributes().GetParagraphStyleName();
         }},
        {"emphasis and strong kept",
         [](ReadHTML& read) {
             wxRichTextPlainText* emphasised = FindRun(read, "emphasised");
             wxRichTextPlainText* strong = FindRun(read, "strong");
             ASSERT_TRUE(emphasised && strong);
             EXPECT_EQ(RunAttributes(emphasised, &read.Sheet()).GetFontStyle(), wxFONTSTYLE_ITALIC);
             EXPECT_EQ(RunAttributes(strong, &read.Sheet()).GetFontWeight(), wxFONTWEIGHT_BOLD);
             // Guards against the look of one word spilling over onto the other.
             EXPECT_NE(RunAttributes(emphasised, &read.Sheet()).GetFontWeight(), wxFONTWEIGHT_BOLD);
         }},
        {"lists as lists",
         [numberedList](ReadHTML& read) {
             for (const char* item : {"apple", "banana"}) {
                 wxRichTextParagraph* paragraph = FindParagraph(read, item);
                 ASSERT_TRUE(paragraph) << item;
                 EXPECT_TRUE(paragraph->GetAttributes().HasListStyleName() &&
                             !paragraph->GetAttributes().GetListStyleName().empty())
                     << item;
             }
             if (numberedList) {
                 wxRichTextParagraph* second = FindParagraph(read, "second");
                 ASSERT_TRUE(second);
                 // Taken from the second item, as a list whose numbers were lost or all the same
                 // could still pass on the first.
                 EXPECT_EQ(second->GetAttributes().GetBulletNumber(), 2);
             }
         }},
        {"footnotes as footnotes with their text",
         [](ReadHTML& read) {
             const auto notes = Footnotes(&read.Buffer());
             // Only the first note is looked at and the number is left open, because the
             // LibreOffice source has an endnote as well.
             ASSERT_FALSE(notes.empty());
             EXPECT_EQ(FootnoteText(notes[0]), "The note text lives here.");
             // Catches the note's number or back link when it is left behind as text after the
             // note.
             EXPECT_EQ(read.AllText().find("note text lives here. 1"), std::string::npos);
         }},
        {"pictures as pictures",
         [](ReadHTML& read) {
             const auto images = Images(&read.Buffer());
             ASSERT_EQ(images.size(), 1u) << read.Messages();
             // An image object alone is not enough: its data must have been loaded from where the
             // producer put it.
             EXPECT_TRUE(images[0]->GetImageBlock().IsOk());
         }},
        {"tables as tables",
         [](ReadHTML& read) {
             const auto tables = Tables(&read.Buffer());
             ASSERT_EQ(tables.size(), 1u);
             EXPECT_EQ(tables[0]->GetColumnCount(), 2);
             // The rows are searched because the Markdown table has a header above "alpha" and the
             // OpenDocument table has none.
             bool found = false;
             for (int row = 0; row < tables[0]->GetRowCount(); ++row)
                 found = found || tables[0]->GetCell(row, 0)->GetText().Trim().Trim(false) == "alpha";
             EXPECT_TRUE(found);
         }},
        {"internal links reach their anchors",
         [](ReadHTML& read) {
             wxRichTextPlainText* link = FindRun(read, "second chapter");
             ASSERT_TRUE(link);
             const wxString url = link->GetAttributes().GetURL();
             // Producers may rename the target, so the test does not expect a fixed name. It asks
             // for a link within the document whose name is among the anchors found.
             ASSERT_TRUE(url.StartsWith("#")) << url;
             EXPECT_THAT(Anchors(read), testing::Contains(Utf8(url.Mid(1))));
         }}};
    return rows;
}

void RequireProgram(const char* name)
{
    if (FindFileInPath(name).empty())
        GTEST_SKIP() << name << " is not installed (scripts/setup-deps.sh installs it): its rows are skipped";
}

// The rows make sense only if the document was read, so a failed read ends the check with the
// reader's messages. After that each row runs even if an earlier one failed.
void CheckAll(ReadHTML& read, const std::vector<Expectation>& rows, const char* producer)
{
    ASSERT_TRUE(read.ok) << read.Messages();
    for (const Expectation& row : rows) {
        SCOPED_TRACE(std::string(producer) + " / " + row.feature);
        row.check(read);
    }
}

TEST(HTMLReaderFidelityTest, Pandoc)
{
    RequireProgram("pandoc");
    TempDir folder;
    WriteFileText(folder.File("book.md"), kMarkdown);
    // The Markdown names the picture without a folder, so it has to lie beside book.md.
    WriteFileText(folder.File("pic.png"), PictureBytes());
    std::string said;
    // "-s" asks for a complete HTML document. "pagetitle" fills the title element alone; "title"
    // would also print a heading in the body and upset the word count.
    ASSERT_TRUE(Produce(FindFileInPath("pandoc").ToStdString(),
                        {"-s", "book.md", "-o", "book.html", "--metadata", "pagetitle=Book"}, folder.Path(),
                        folder.File("book.html"), said))
        << said;
    // Read from its file and not as a string, so that the picture's relative name can be resolved.
    ReadHTML read(ReadHTML::File{folder.File("book.html")});
    CheckAll(read, CommonExpectations(kMarkdownWords, true), "Pandoc");
}

TEST(HTMLReaderFidelityTest, LibreOffice)
{
    RequireProgram("soffice");
    TempDir folder;
    WriteFileText(folder.File("book.fodt"), FlatODT());
    std::string said;
    // A profile of its own inside the temporary folder keeps the run apart from the user's
    // settings and from an office program that is already open.
    const std::string profile = "-env:UserInstallation=file://" + folder.File("profile").ToStdString();
    // The output name is not passed: LibreOffice takes it from the source, so book.fodt gives
    // out/book.html.
    ASSERT_TRUE(Produce(FindFileInPath("soffice").ToStdString(),
                        {profile, "--headless", "--norestore", "--convert-to", "html", "--outdir", "out", "book.fodt"},
                        folder.Path(), folder.File("out/book.html"), said))
        << said;
    ReadHTML read(ReadHTML::File{folder.File("out/book.html")});
    std::vector<Expectation> rows = CommonExpectations(kODTWords, false);
    // Footnotes and endnotes both arrive as footnotes, in the order of their references, so the
    // endnote is the second of exactly two.
    rows.push_back({"endnotes as footnotes with their text", [](ReadHTML& readBack) {
                        const auto notes = Footnotes(&readBack.Buffer());
                        ASSERT_EQ(notes.size(), 2u);
                        EXPECT_EQ(FootnoteText(notes[1]), "Endnote words appear.");
                    }});
    CheckAll(read, rows, "LibreOffice");
}

TEST(HTMLReaderFidelityTest, Calibre)
{
    RequireProgram("ebook-convert");
    TempDir folder;
    WriteFileText(folder.File("book.md"), CalibreMarkdown());
    WriteFileText(folder.File("pic.png"), PictureBytes());
    std::string said;
    ASSERT_TRUE(Produce(FindFileInPath("ebook-convert").ToStdString(), {"book.md", "book.htmlz"}, folder.Path(),
                        folder.File("book.htmlz"), said))
        << said;
    // An HTMLZ book is a ZIP archive. It is unpacked whole, not just index.html, so that the
    // picture lies where the page refers to it.
    CheckedZipReader archive;
    ASSERT_TRUE(archive.OpenFile(folder.File("book.htmlz"))) << archive.GetError();
    ASSERT_TRUE(archive.ExtractAll(folder.File("unpacked"))) << archive.GetError();
    ReadHTML read(ReadHTML::File{folder.File("unpacked/index.html")});
    // Python-Markdown joins the two lists into one, so the numbers of the second are not kept.
    CheckAll(read, CommonExpectations(kMarkdownWords, false), "calibre");
}

} // namespace
