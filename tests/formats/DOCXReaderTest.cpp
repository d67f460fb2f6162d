// The Word document reader on packages written here by hand (for what must be refused and for what no
// producer writes on request) and on documents made by Pandoc and LibreOffice from small sources: a
// table of (feature, what the buffer must hold) rows for each.

#include "formats/wxRichTextDOCXHandler.h"

#include "HTMLReaderFixture.h"
#include "foundation/PathUtils.h"
#include "foundation/wxColourHSL.h"
#include "richtextutils/RichTextAttributeRecord.h"
#include "richtextutils/bibliography/wxRichTextBibRefDB.h"
#include "richtextutils/bibliography/wxRichTextBibRefFieldTemplate.h"
#include "richtextutils/wxRichTextBinaryStorage.h"
#include "richtextutils/wxRichTextBookmarkObjectTemplate.h"
#include "richtextutils/templates/wxRichTextIndexObjectTemplate.h"
#include "richtextutils/templates/wxRichTextMultiPurposeFieldTemplate.h"
#include "richtextutils/templates/wxRichTextNoteTemplate.h"
#include "richtextutils/wxRichTextFootnote.h"
#include "richtextutils/wxRichTextLineNumberingSettings.h"
#include "richtextutils/wxRichTextLinkSpec.h"
#include "richtextutils/wxRichTextOutlineStyle.h"
#include "richtextutils/wxRichTextSpecialObject.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"
#include "ProducerRun.h"
#include "support/TestSupport.h"
#include "ui/wxStringTable.h"

#include <gmock/gmock.h>
#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/mstream.h>
#include <wx/richtext/richtextstyles.h>
#include <wx/zipstrm.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace quobe::test;
using testing::HasSubstr;
using testing::StartsWith;

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

// Packs name and text pairs into a zip held in memory and returns its bytes. Entries go in as
// given, in order, with no check of names, so a test can store a name such as "../../evil.xml" or
// leave out a part that a real producer would write.
std::string Zip(const Entries& entries)
{
    wxMemoryOutputStream memory;
    {
        // The inner scope matters: the zip stream writes its central directory when it is
        // destroyed, so the memory stream holds a complete archive only once this block has ended.
        // Reading the size any earlier would give a package that cannot be opened.
        wxZipOutputStream zip(memory);
        for (const auto& [name, text] : entries) {
            // PutNextEntry takes ownership of the entry, which is why it is created with new and
            // not deleted here. It also closes the entry before it, so the loop needs no closing
            // call.
            zip.PutNextEntry(new wxZipEntry(wxString::FromUTF8(name.c_str())));
            zip.Write(text.data(), text.size());
        }
    }
    // The string gets its final size first and CopyTo then fills it in place. A std::string may
    // hold null bytes, so the binary archive survives as long as callers pass size() along and
    // never treat it as a C string.
    std::string bytes(memory.GetSize(), '\0');
    memory.CopyTo(&bytes[0], bytes.size());
    return bytes;
}

// The least content types part the tests use: one default for the extension xml and no override
// for the main part. A package without it is refused, as the NoContentTypes row shows.
const char* const kContentTypes =
    "<?xml version=\"1.0\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
    "<Default Extension=\"xml\" ContentType=\"application/xml\"/></Types>";

// Builds the package's root relationships, which name the main document part. The target goes into
// the attribute as it stands, and mode is a complete attribute with its leading blank, such as
// TargetMode="External", so the refusal rows can aim the main part anywhere.
std::string RootRels(const std::string& target = "word/document.xml", const std::string& mode = "")
{
    return "<?xml version=\"1.0\"?><Relationships "
           "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship Id=\"rId1\" "
           "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" Target=\"" +
           target + "\"" + mode + "/></Relationships>";
}

// Wraps raw body XML in a document with the w and r prefixes declared. The text begins with the 21
// characters of the XML declaration; tests that need a DOCTYPE cut exactly those with substr(21)
// and put declaration and DOCTYPE in front, so a change to the declaration's length breaks them.
std::string Document(const std::string& body)
{
    return "<?xml version=\"1.0\"?><w:document "
           "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
           "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><w:body>" +
           body + "</w:body></w:document>";
}

// One paragraph with one run. Properties and run are raw XML for the paragraph's and the run's
// formatting, and their elements are left out when empty. The text is not escaped, so callers
// write entities themselves, as in "&lt;x", and xml:space="preserve" keeps blanks at its ends.
std::string Paragraph(const std::string& text, const std::string& properties = "", const std::string& run = "")
{
    return "<w:p>" + (properties.empty() ? "" : "<w:pPr>" + properties + "</w:pPr>") + "<w:r>" +
           (run.empty() ? "" : "<w:rPr>" + run + "</w:rPr>") + "<w:t xml:space=\"preserve\">" + text +
           "</w:t></w:r></w:p>";
}

// The order of the first three entries is relied upon: several tests replace entries[1], the root
// relationships, or entries[2], the main document, by index. Extra parts go after them, so adding
// a part never shifts those two.
Entries Package(const std::string& body, Entries extra = {})
{
    Entries entries{{"[Content_Types].xml", kContentTypes},
                    {"_rels/.rels", RootRels()},
                    {"word/document.xml", Document(body)}};
    // Nothing here looks for a name that is already present: an extra part called
    // word/document.xml would stand in the archive twice. Tests that want another main document
    // change entries[2] instead.
    for (auto& entry : extra)
        entries.push_back(entry);
    return entries;
}

// One load into a buffer with its own style sheet, as the importers give it.
struct ReadDOCX
{
    // Members are destroyed in reverse order, so the handler and the buffer go before the sheet
    // and the templates that they were given pointers to. Moving these two below the others would
    // leave the buffer or the handler with dangling pointers during destruction.
    ReaderTemplates templates;
    wxRichTextStyleSheet sheet;
    wxRichTextBuffer buffer;
    // Stays alive after the load because much of what an import yields is asked of it rather than
    // of the buffer: the error, the log, the metadata, outline styles, page styles, sequences and
    // the citation database.
    wxRichTextDOCXHandler handler;
    // What LoadFile returned. Tests assert it before looking at the buffer, since after a refused
    // file there is nothing worth comparing, and print the handler's error when it is false.
    bool ok = false;

    // Loads in the constructor, so a finished object is a finished import. The order is sheet,
    // templates, default settings, then adjust, then the load: adjust can therefore override the
    // defaults set here and can fill the sheet, the templates or the handler's lists before the
    // reader sees them.
    explicit ReadDOCX(const std::string& bytes, const wxString& name = "doc.docx",
                      const std::function<void(ReadDOCX&)>& adjust = nullptr)
    {
        // The buffer keeps only a pointer to the sheet, which stays a member of this object. It
        // must be set before the load, because the reader puts the document's styles into it and
        // the checks look them up there.
        buffer.SetStyleSheet(&sheet);
        handler.SetSpecialObjectTemplates(templates.Registry());
        // Faces as the document names them, whatever this machine has; the font tests choose.
        handler.SetFontSubstitutionMethod(0);
        if (adjust)
            adjust(*this);
        // The path names no real file; the bytes come from the stream. It gives the reader a name
        // for its messages, which the refusal and source list tests look for as "doc.docx".
        handler.SetSourcePath("/somewhere/" + name);
        // The stream reads straight from the caller's string without copying it. That is enough
        // here because the load is over before the constructor returns; nothing may keep the
        // stream beyond that.
        wxMemoryInputStream stream(bytes.data(), bytes.size());
        ok = handler.LoadFile(&buffer, stream);
    }
    // Lets go of the sheet before the members are destroyed, so the buffer does not hold a pointer
    // to a sheet while both are being taken down.
    ~ReadDOCX() { buffer.SetStyleSheet(nullptr); }

    // Every paragraph in reading order, those of table cells included, without recursion.
    std::vector<wxRichTextParagraph*> Paragraphs() { return AllParagraphs(&buffer); }
    // Paragraphs whose text is their own: not those that only hold a table.
    wxString OwnText(wxRichTextParagraph* paragraph) { return ParagraphOwnText(paragraph); }
    // Gives null when no paragraph holds the text. Some tests assert exactly that, for instance to
    // show that a header's words did not end up in the body, while those that dereference the
    // result count on the text having arrived.
    wxRichTextParagraph* ParagraphWith(const wxString& text) { return ParagraphHolding(&buffer, text); }
    // Finds a single run, so the text asked for must lie within one run and not cross a change of
    // formatting. Null means that no run holds it.
    wxRichTextPlainText* RunWith(const wxString& text) { return RunHolding(&buffer, text); }
    // What the run shows: its paragraph's style, its character style and its own formatting.
    wxRichTextAttr Shown(const wxString& text)
    {
        // Builds the result in layers, from general to specific. Apply overwrites just the
        // attributes that the applied one sets, so the order paragraph style, paragraph, character
        // style, run decides which of two conflicting values is seen.
        wxRichTextAttr shown;
        wxRichTextParagraph* paragraph = ParagraphWith(text);
        wxRichTextPlainText* run = RunWith(text);
        // Text that was not found gives an attribute with nothing set. Its Has queries then answer
        // false and its values are the defaults, so a check for an absent property says more when
        // the test also checks that the words arrived.
        if (!paragraph || !run)
            return shown;
        // The style is merged with its bases first, because a style stores only what it sets
        // itself. "PS words" is italic this way: its own style gives the alignment and the one it
        // is based on gives the slant.
        if (paragraph->GetAttributes().HasParagraphStyleName())
            if (auto* style = sheet.FindParagraphStyle(paragraph->GetAttributes().GetParagraphStyleName()))
                shown.Apply(style->GetStyleMergedWithBase(&sheet));
        // Direct formatting comes after the paragraph's style, so a value written on the paragraph
        // wins over the same value from the style.
        shown.Apply(paragraph->GetAttributes());
        // The character style lies above everything the paragraph gives and below the run's own
        // formatting. The word " loud" shows capitals through this step alone, since its run names
        // a character style and sets no effect itself.
        if (run->GetAttributes().HasCharacterStyleName())
            if (auto* style = sheet.FindCharacterStyle(run->GetAttributes().GetCharacterStyleName()))
                shown.Apply(style->GetStyleMergedWithBase(&sheet));
        shown.Apply(run->GetAttributes());
        return shown;
    }
    // The named style a paragraph's style comes from, past the automatic ones made for direct formatting.
    wxString NamedStyle(const wxString& text)
    {
        // Follows the base style of names containing "+", the mark of automatic styles, until a
        // name without it is reached. A paragraph with direct formatting over "Heading 2" thus
        // still answers "Heading 2". Text that is not found gives an empty name.
        wxRichTextParagraph* paragraph = ParagraphWith(text);
        wxString name = paragraph ? paragraph->GetAttributes().GetParagraphStyleName() : wxString();
        // The guard ends the walk after 20 steps, so automatic styles that name each other in a
        // ring cannot hang a test. A style missing from the sheet gives an empty name, which has
        // no "+" and ends the loop as well.
        for (int guard = 0; guard < 20 && name.Contains("+"); ++guard) {
            auto* style = sheet.FindParagraphStyle(name);
            name = style ? style->GetBaseStyle() : wxString();
        }
        return name;
    }
    // The bookmarks of each paragraph, "|" between paragraphs that have some.
    std::string Bookmarks()
    {
        // Joins the names with one blank across all paragraphs in reading order, so three
        // bookmarks in three paragraphs read "_Toc123 Dup dup". Kept names have their blanks
        // turned into underscores, which is why a blank can separate them.
        std::string names;
        for (wxRichTextParagraph* paragraph : Paragraphs())
            for (wxRichTextObject* child : paragraph->GetChildren()) {
                // A new object for each child, so nothing read from an earlier child can linger.
                // ReadFromObject answers false for plain runs and other objects, and the template
                // name then tells bookmarks from the other special objects.
                wxRichTextSpecialObject special;
                if (special.ReadFromObject(child) && special.GetTemplateName() == "bookmark")
                    names += (names.empty() ? "" : " ") + Utf8(wxRichTextBookmarkObjectTemplate::GetBookmarkName(special));
            }
        return names;
    }
    std::vector<wxString> Words()
    {
        // Reduces the buffer to its words in reading order, so that tests can compare content
        // without caring how runs, cells and paragraphs divide it. A word doubled, lost or moved
        // makes the comparison fail.
        std::vector<wxString> words;
        for (wxRichTextParagraph* paragraph : Paragraphs()) {
            // The null escape character switches off escaping in wxSplit. With its default a
            // backslash before a blank would join two words and vanish, and a leaked field
            // instruction would look different from what is in the buffer.
            for (wxString word : wxSplit(OwnText(paragraph), ' ', '\0')) {
                // Trimming takes tabs and line ends off both sides of a word, but a tab inside one
                // stays. Pieces left empty by several blanks in a row or by empty paragraphs are
                // dropped, so spacing never counts as a word.
                word.Trim().Trim(false);
                if (!word.empty())
                    words.push_back(word);
            }
        }
        return words;
    }
};

// --- What must be refused -------------------------------------------------------------------------

struct RefusedCase
{
    // Becomes the last part of the test's name as well as its printed form. GoogleTest accepts
    // only letters, digits and underscores there and wants each name once per suite.
    const char* what;
    // A function rather than finished bytes, so each package is built when its test runs. The
    // large one would otherwise be made at program start even if no such test was selected.
    std::function<std::string()> bytes;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter. Without it a
// failing row would show the raw memory of the struct.
void PrintTo(const RefusedCase& refused, std::ostream* out)
{
    *out << refused.what;
}

// Holds no state of its own; it ties the test below to its rows through the parameter type.
class DOCXReaderRefusedTest : public testing::TestWithParam<RefusedCase>
{
};

// Repeats a piece of XML, for nesting and for bulk. A count of zero or less gives an empty string.
// Nested structures need two calls with the same count, one for the opening and one for the
// closing tags.
std::string Repeat(const std::string& text, int count)
{
    std::string result;
    for (int i = 0; i < count; ++i)
        result += text;
    return result;
}

// Puts the bytes into a file in an otherwise empty folder, loads the same bytes from memory, then
// checks both halves of a refusal: an error that is one line, begins with "Sorry," and names the
// file, and a folder that holds nothing new.
TEST_P(DOCXReaderRefusedTest, OneSorryNamingTheFileAndNothingWritten)
{
    TempDir folder;
    const std::string bytes = GetParam().bytes();
    {
        // The file object lives in its own block so that it is flushed and closed before the load
        // and before the folder is listed.
        wxFFile file(folder.File("doc.docx"), "wb");
        file.Write(bytes.data(), bytes.size());
    }
    ReadDOCX read(bytes);
    EXPECT_FALSE(read.ok);
    EXPECT_THAT(Utf8(read.handler.GetError()), StartsWith("Sorry,"));
    EXPECT_THAT(Utf8(read.handler.GetError()), HasSubstr("doc.docx"));
    // A message box or a log shows the error as one sentence, so a line break, such as one passed
    // on from an XML parser's report, counts as a failure.
    EXPECT_EQ(read.handler.GetError().Find('\n'), wxNOT_FOUND);
    wxArrayString files;
    // The directory flag makes the listing go into subfolders and the hidden flag takes in dot
    // files, so something unpacked beside the document or below it would be counted. The one file
    // expected is doc.docx itself.
    wxDir::GetAllFiles(folder.Path(), &files, wxString(), wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);
    EXPECT_EQ(files.size(), 1u);
}

// Nested entities in a small dose: b is six times a, which has ten letters, and c is six times b,
// so &c; stands for 6 x 6 x 10 = 360 letters. A reader that waited for the expanded text to grow
// huge before refusing would let this through.
const std::string kEntities = "<!DOCTYPE w:document [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;\">"
                              "<!ENTITY c \"&b;&b;&b;&b;&b;&b;\">]>";

// Each row spoils one thing in a package that is otherwise like the accepted ones, so a row that
// starts to load points at the single check that was lost. The names of the rows come from their
// first field through the lambda at the end.
INSTANTIATE_TEST_SUITE_P(
    Hostile, DOCXReaderRefusedTest,
    testing::Values(
        RefusedCase{"NotAZip", [] { return std::string("This is plain text, not a package at all."); }},
        RefusedCase{"Empty", [] { return std::string(); }},
        RefusedCase{"Truncated",
                    [] {
                        // A zip keeps its directory at the end, so the first half of the bytes
                        // still starts like an archive but has no directory to find entries by.
                        std::string bytes = Zip(Package(Paragraph("Some words")));
                        return bytes.substr(0, bytes.size() / 2);
                    }},
        RefusedCase{"ZipSlip",
                    [] {
                        // The document itself is good; only an additional entry has a name that
                        // climbs out of the folder. The whole package must be refused for it, even
                        // though nothing refers to that entry.
                        Entries entries = Package(Paragraph("Words"));
                        entries.push_back({"../../evil.xml", "<x/>"});
                        return Zip(entries);
                    }},
        RefusedCase{"NoDocumentPart",
                    [] {
                        // The relationships point at word/document.xml as usual, but the archive
                        // has no such entry.
                        return Zip({{"[Content_Types].xml", kContentTypes}, {"_rels/.rels", RootRels()}});
                    }},
        RefusedCase{"NoContentTypes",
                    [] {
                        // Relationships and document are good here, so only the check for the
                        // content types part can refuse this one.
                        return Zip({{"_rels/.rels", RootRels()}, {"word/document.xml", Document(Paragraph("Words"))}});
                    }},
        RefusedCase{"NoRelationships",
                    [] {
                        // Without root relationships nothing says which part is the document. The
                        // reader must not fall back on the usual path, although a good document
                        // does stand there.
                        return Zip({{"[Content_Types].xml", kContentTypes},
                                    {"word/document.xml", Document(Paragraph("Words"))}});
                    }},
        RefusedCase{"MainPartExternal",
                    [] {
                        Entries entries = Package(Paragraph("Words"));
                        // Entry 1 is the root relationships part that Package writes. The good
                        // document stays in the archive, so the refusal must come from the
                        // external target and not from a lack of content.
                        entries[1].second = RootRels("file:///etc/passwd", " TargetMode=\"External\"");
                        return Zip(entries);
                    }},
        RefusedCase{"MainPartClimbsOut",
                    [] {
                        Entries entries = Package(Paragraph("Words"));
                        // The same with a relative target that climbs above the package root. A
                        // reader that joined it to a folder on disk would end up outside that
                        // folder.
                        entries[1].second = RootRels("../../etc/passwd");
                        return Zip(entries);
                    }},
        RefusedCase{"MainPartAbsolute",
                    [] {
                        Entries entries = Package(Paragraph("Words"));
                        // In a package a leading slash counts from the package's own root, where
                        // no etc/passwd part exists. It must not be taken for a path of the
                        // machine.
                        entries[1].second = RootRels("/etc/passwd");
                        return Zip(entries);
                    }},
        RefusedCase{"ExternalEntity",
                    [] {
                        Entries entries = Package("");
                        // The declaration has to come first in an XML text and the DOCTYPE before
                        // the root element, so the document's own declaration is cut off and
                        // written again in front. Otherwise the file would be refused for being
                        // malformed and say nothing about entities.
                        entries[2].second = "<?xml version=\"1.0\"?><!DOCTYPE w:document [<!ENTITY x SYSTEM "
                                            "\"file:///etc/passwd\">]>" +
                                            Document(Paragraph("&x;")).substr(21);
                        return Zip(entries);
                    }},
        RefusedCase{"BillionLaughs",
                    [] {
                        Entries entries = Package("");
                        // Assembled as in the row before: one declaration, then the entity
                        // definitions, then the document without its own declaration. The
                        // paragraph's whole text is &c;, so the document cannot be read without
                        // expanding it.
                        entries[2].second = "<?xml version=\"1.0\"?>" + kEntities + Document(Paragraph("&c;")).substr(21);
                        return Zip(entries);
                    }},
        RefusedCase{"NestedTooDeep",
                    [] {
                        // Each round adds three open elements, so 700 rounds make 2100 levels
                        // before the paragraph. Two hundred rounds, 600 levels, are accepted in
                        // the test of absurd values below, so the limit must lie between the two.
                        return Zip(Package(Repeat("<w:tbl><w:tr><w:tc>", 700) + Paragraph("deep") +
                                           Repeat("</w:tc></w:tr></w:tbl>", 700)));
                    }},
        RefusedCase{"InflatesBeyondAnyBook",
                    [] {
                        // Three hundred megabytes of spaces pack into a few hundred kilobytes.
                        wxMemoryOutputStream memory;
                        {
                            // Written here rather than through Zip, which would need the whole
                            // document as one string first. The inner scope again lets the archive
                            // be finished before its bytes are copied.
                            wxZipOutputStream zip(memory);
                            // Takes the small parts from an ordinary package and passes over its
                            // document, which is written separately below; otherwise the archive
                            // would hold two entries of that name.
                            for (const auto& [name, text] : Package(""))
                                if (name != "word/document.xml") {
                                    zip.PutNextEntry(name);
                                    zip.Write(text.data(), text.size());
                                }
                            zip.PutNextEntry("word/document.xml");
                            // One block of 1 MiB written 300 times: 300 x 1,048,576 = 314,572,800
                            // bytes once unpacked, while the test itself never holds more than the
                            // block and the packed result.
                            const std::string spaces(1024 * 1024, ' ');
                            for (int i = 0; i < 300; ++i)
                                zip.Write(spaces.data(), spaces.size());
                        }
                        std::string bytes(memory.GetSize(), '\0');
                        memory.CopyTo(&bytes[0], bytes.size());
                        return bytes;
                    }},
        RefusedCase{"BrokenDocumentPart",
                    [] {
                        Entries entries = Package("");
                        // Opened elements that are never closed. A part that does not parse must
                        // not come in as whatever was read up to the break.
                        entries[2].second = "<w:document><w:body><w:p>";
                        return Zip(entries);
                    }},
        RefusedCase{"NoBody",
                    [] {
                        Entries entries = Package("");
                        // Well formed but without a body, so the XML parser has no complaint and
                        // the reader itself must notice that there is nothing to read.
                        entries[2].second = "<w:document/>";
                        return Zip(entries);
                    }},
        RefusedCase{"EntitiesInTheFootnotes",
                    [] {
                        // The main document is good and the entities stand in a part beside it.
                        // The file is refused as a whole, so the rule against entities holds for
                        // the notes part as it does for the document.
                        return Zip(Package(Paragraph("text"),
                                           {{"word/footnotes.xml", "<?xml version=\"1.0\"?>" + kEntities +
                                                                       "<w:footnotes><w:footnote w:id=\"1\">&c;"
                                                                       "</w:footnote></w:footnotes>"}}));
                    }},
        RefusedCase{"BrokenComments",
                    [] {
                        // Comments that do not parse refuse the file too. This differs from a
                        // header part that does not parse and from a source list, both of which
                        // cost only their own content in later tests.
                        return Zip(Package(Paragraph("text"), {{"word/comments.xml", "<w:comments><w:comment>"}}));
                    }}),
    [](const testing::TestParamInfo<RefusedCase>& param) { return std::string(param.param.what); });

// --- What is read in spite of the file --------------------------------------------------------------

TEST(DOCXReaderTest, AbsurdValuesAndOutsideReferencesLeaveTheWords)
{
    // Several damages in one body, each in a paragraph of its own: numbers at and past the 32-bit
    // limits, a list level of 12, links outward and inward, 200 nested tables and an element
    // nobody knows. The words of each must arrive, so losing one shows which damage did it.
    const std::string body =
        Paragraph("Huge size", "<w:ind w:left=\"-2147483648\" w:hanging=\"2147483647\"/>",
                  "<w:sz w:val=\"2147483648\"/><w:color w:val=\"notacolour\"/>") +
        "<w:p><w:pPr><w:numPr><w:ilvl w:val=\"12\"/><w:numId w:val=\"1\"/></w:numPr></w:pPr><w:r><w:t>Deep "
        "level</w:t></w:r></w:p>" +
        "<w:p><w:hyperlink r:id=\"rId7\"><w:r><w:t>Linked away</w:t></w:r></w:hyperlink>"
        "<w:hyperlink w:anchor=\"part one\"><w:r><w:t xml:space=\"preserve\"> inside</w:t></w:r></w:hyperlink></w:p>" +
        Repeat("<w:tbl><w:tr><w:tc>", 200) + Paragraph("Nested cell") + Repeat("</w:tc></w:tr></w:tbl>", 200) +
        "<w:p><w:r><w:strangeThing/><w:t>After</w:t></w:r></w:p>";
    // The body uses only rId7. The two image relationships are referred to by nothing, yet their
    // targets must be reported in the log, so relationships are judged when they are read and not
    // when something uses them.
    const std::string rels =
        "<?xml version=\"1.0\"?><Relationships xmlns=\"x\">"
        "<Relationship Id=\"rId5\" Type=\"http://x/image\" Target=\"../../../etc/passwd\"/>"
        "<Relationship Id=\"rId6\" Type=\"http://x/image\" Target=\"file:///etc/passwd\" TargetMode=\"External\"/>"
        "<Relationship Id=\"rId7\" Type=\"http://x/hyperlink\" Target=\"https://example.org/\" "
        "TargetMode=\"External\"/></Relationships>";
    ReadDOCX read(Zip(Package(body, {{"word/_rels/document.xml.rels", rels}})));
    ASSERT_TRUE(read.ok) << read.handler.GetError();
    // The order matters as much as the words: the text of the deepest of 200 nested tables must
    // come between what was written before and after it.
    EXPECT_THAT(read.Words(), testing::ElementsAre("Huge", "size", "Deep", "level", "Linked", "away", "inside", "Nested",
                                                   "cell", "After"));
    // A colour that is no hex number sets none, rather than black or some other stand-by that the
    // writer never asked for.
    EXPECT_FALSE(read.Shown("Huge").HasTextColour());
    // Either outcome passes: no font size at all, or one cut to at most 1638 points. What may not
    // happen is that the overflowing number reaches the buffer.
    EXPECT_FALSE(read.Shown("Huge").HasFontSize() && read.Shown("Huge").GetFontSize() > 1638);
    EXPECT_EQ(read.Shown("Linked").GetURL(), "https://example.org/");
    // An inner link becomes "#" and the bookmark's name with the blank turned into an underscore,
    // as bookmarks themselves are renamed. Both sides must follow the same rule or the link finds
    // nothing.
    EXPECT_EQ(read.Shown("inside").GetURL(), "#part_one");
    // What was left out is told in the log and not in the error, because the load succeeded. The
    // log holds the target or the element as the document wrote it, so a writer can find it.
    const wxString log = read.handler.GetImportLog();
    EXPECT_THAT(Utf8(log), HasSubstr("../../../etc/passwd"));
    EXPECT_THAT(Utf8(log), HasSubstr("file:///etc/passwd"));
    EXPECT_THAT(Utf8(log), HasSubstr("w:strangeThing"));
}

// --- Features of hand-written packages --------------------------------------------------------------

const char* const kStyles = R"XML(<?xml version="1.0"?>
<w:styles xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">
<w:docDefaults><w:rPrDefault><w:rPr><w:sz w:val="24"/></w:rPr></w:rPrDefault>
  <w:pPrDefault><w:pPr><w:spacing w:after="160"/></w:pPr></w:pPrDefault></w:docDefaults>
<w:style w:type="paragraph" w:default="1" w:styleId="Normal"><w:name w:val="Normal"/></w:style>
<w:style w:type="paragraph" w:styleId="Heading2"><w:name w:val="heading 2"/><w:basedOn w:val="Normal"/>
  <w:pPr><w:outlineLvl w:val="1"/></w:pPr><w:rPr><w:b/></w:rPr></w:style>
<w:style w:type="paragraph" w:styleId="Letter"><w:name w:val="Letter Text"/><w:basedOn w:val="Normal"/>
  <w:rPr><w:i/></w:rPr></w:style>
<w:style w:type="paragraph" w:styleId="PS"><w:name w:val="Postscript"/><w:basedOn w:val="Letter"/>
  <w:pPr><w:jc w:val="right"/></w:pPr></w:style>
<w:style w:type="character" w:styleId="Shout"><w:name w:val="Shouting"/><w:rPr><w:caps/></w:rPr></w:style>
</w:styles>)XML";

// Two lists: number 1 uses definition 3, with "1." at the first level and "a)" at the second, and
// number 2 uses definition 4, a bullet. No list number equals a definition's number here, so a
// reader that confused the two would find no list at all.
const char* const kNumbering = R"XML(<?xml version="1.0"?>
<w:numbering xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">
<w:abstractNum w:abstractNumId="3"><w:lvl w:ilvl="0"><w:start w:val="1"/><w:numFmt w:val="decimal"/>
  <w:lvlText w:val="%1."/></w:lvl><w:lvl w:ilvl="1"><w:start w:val="1"/><w:numFmt w:val="lowerLetter"/>
  <w:lvlText w:val="%2)"/></w:lvl></w:abstractNum>
<w:abstractNum w:abstractNumId="4"><w:lvl w:ilvl="0"><w:numFmt w:val="bullet"/><w:lvlText w:val="*"/></w:lvl>
</w:abstractNum>
<w:num w:numId="1"><w:abstractNumId w:val="3"/></w:num>
<w:num w:numId="2"><w:abstractNumId w:val="4"/></w:num>
</w:numbering>)XML";

// A paragraph of list numId at the given level. Levels count from zero, as they do in the file, so
// level 1 is the first nested one.
std::string Item(const std::string& text, int numId, int level)
{
    return Paragraph(text, "<w:numPr><w:ilvl w:val=\"" + std::to_string(level) + "\"/><w:numId w:val=\"" +
                               std::to_string(numId) + "\"/></w:numPr>");
}

TEST(DOCXReaderTest, StylesListsAndRunsOfAHandWrittenPackage)
{
    // Both bookmarks start between paragraphs, before the first one, and neither is ended. _GoBack
    // is the place where Word last edited and is expected to vanish, while "part one" must be
    // kept. The long paragraph puts one kind of formatting on each run, each with a word of its
    // own to look up.
    const std::string body =
        "<w:bookmarkStart w:id=\"0\" w:name=\"_GoBack\"/><w:bookmarkStart w:id=\"1\" w:name=\"part one\"/>" +
        Paragraph("Part heading", "<w:pStyle w:val=\"Heading2\"/>") + Paragraph("Dear reader", "<w:pStyle w:val=\"Letter\"/>") +
        Paragraph("PS words", "<w:pStyle w:val=\"PS\"/>") +
        "<w:p><w:r><w:t xml:space=\"preserve\">plain </w:t></w:r><w:r><w:rPr><w:b/></w:rPr><w:t>bold</w:t></w:r>"
        "<w:r><w:rPr><w:i/></w:rPr><w:t xml:space=\"preserve\"> slanted</w:t></w:r>"
        "<w:r><w:rPr><w:u w:val=\"single\"/></w:rPr><w:t xml:space=\"preserve\"> lined</w:t></w:r>"
        "<w:r><w:rPr><w:strike/></w:rPr><w:t xml:space=\"preserve\"> struck</w:t></w:r>"
        "<w:r><w:rPr><w:vertAlign w:val=\"superscript\"/></w:rPr><w:t>up</w:t></w:r>"
        "<w:r><w:rPr><w:rStyle w:val=\"Shout\"/></w:rPr><w:t xml:space=\"preserve\"> loud</w:t></w:r>"
        "<w:r><w:rPr><w:color w:val=\"FF0000\"/></w:rPr><w:t xml:space=\"preserve\"> red</w:t></w:r>"
        "<w:r><w:tab/><w:t>tabbed</w:t><w:br/><w:t>broken</w:t></w:r></w:p>" +
        Paragraph("Indented words", "<w:ind w:left=\"1440\" w:firstLine=\"720\" w:right=\"288\"/>"
                                    "<w:spacing w:before=\"240\" w:after=\"120\" w:line=\"360\" w:lineRule=\"auto\"/>"
                                    "<w:jc w:val=\"both\"/>") +
        Item("first item", 1, 0) + Item("inner item", 1, 1) + Item("second item", 1, 0) + Item("dot item", 2, 0) +
        "<w:p><w:r><w:br w:type=\"page\"/></w:r></w:p>" + Paragraph("New page");
    ReadDOCX read(Zip(Package(body, {{"word/styles.xml", kStyles}, {"word/numbering.xml", kNumbering}})));
    ASSERT_TRUE(read.ok) << read.handler.GetError();

    // Word stores its built-in heading names in lower case, "heading 2"; the sheet gets "Heading
    // 2". The style's id in the file, "Heading2", is used only to connect the paragraph to its
    // style.
    EXPECT_EQ(read.NamedStyle("Part heading"), "Heading 2");
    EXPECT_EQ(read.Bookmarks(), "part_one");
    EXPECT_TRUE(read.Shown("Part heading").GetFontWeight() == wxFONTWEIGHT_BOLD);
    // Word counts outline levels from 0 and the buffer from 1, so w:outlineLvl 1 becomes 2.
    EXPECT_EQ(read.Shown("Part heading").GetOutlineLevel(), 2);
    // The sheet's name comes from the w:name element, "Letter Text", and not from the id "Letter"
    // that paragraphs refer to.
    EXPECT_EQ(read.NamedStyle("Dear reader"), "Letter Text");
    // The document's defaults reach every style through the one without a base.
    EXPECT_EQ(read.Shown("Dear reader").GetFontSize(), 12);
    // Spacing is written in twentieths of a point and kept in tenths of a millimetre: 160 x 254 /
    // 1440 = 28.2, which becomes 28.
    EXPECT_EQ(read.Shown("Dear reader").GetParagraphSpacingAfter(), 28);
    ASSERT_TRUE(read.sheet.FindParagraphStyle("Postscript"));
    // The file gives the base by its id, "Letter"; in the sheet it must be the base's name, or
    // merging the style with its bases would find nothing.
    EXPECT_EQ(read.sheet.FindParagraphStyle("Postscript")->GetBaseStyle(), "Letter Text");
    EXPECT_EQ(read.Shown("PS words").GetFontStyle(), wxFONTSTYLE_ITALIC);
    EXPECT_EQ(read.Shown("PS words").GetAlignment(), wxTEXT_ALIGNMENT_RIGHT);

    // The counterpart of the next check: bold on one run must not spread to the run before it in
    // the same paragraph.
    EXPECT_NE(read.Shown("plain").GetFontWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_EQ(read.Shown("bold").GetFontWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_EQ(read.Shown("slanted").GetFontStyle(), wxFONTSTYLE_ITALIC);
    EXPECT_TRUE(read.Shown("lined").GetFontUnderlined());
    // Text effects are bits in one number, so the checks test a single bit and leave room for
    // others that may be set with it.
    EXPECT_TRUE(read.Shown("struck").GetTextEffects() & wxTEXT_ATTR_EFFECT_STRIKETHROUGH);
    EXPECT_TRUE(read.Shown("up").GetTextEffects() & wxTEXT_ATTR_EFFECT_SUPERSCRIPT);
    EXPECT_TRUE(read.Shown("loud").GetTextEffects() & wxTEXT_ATTR_EFFECT_CAPITALS);
    EXPECT_EQ(read.Shown("red").GetTextColour(), wxColour(255, 0, 0));
    // One run holds a tab, a word, a line break and another word. The tab becomes a tab character
    // and the break the rich text's own line break character, so this must still be one paragraph.
    const wxString mixed = read.ParagraphWith("tabbed")->GetTextForRange(read.ParagraphWith("tabbed")->GetRange());
    EXPECT_THAT(Utf8(mixed), HasSubstr("\ttabbed" + Utf8(wxString(wxRichTextLineBreakChar)) + "broken"));

    const auto number = [&read](const char* text) {
        return read.ParagraphWith(text)->GetAttributes().GetBulletNumber();
    };
    // The inner item counts for itself from 1 and does not disturb the outer count, which goes on
    // with 2 after it.
    EXPECT_EQ(number("first item"), 1);
    EXPECT_EQ(number("inner item"), 1);
    EXPECT_EQ(number("second item"), 2);
    // Items of one list must share one list style, or changing that style later would touch only
    // some of them.
    EXPECT_EQ(read.ParagraphWith("first item")->GetAttributes().GetListStyleName(),
              read.ParagraphWith("second item")->GetAttributes().GetListStyleName());
    // The bullet style combines the kind of number with its punctuation, here the full stop of
    // "1.", so only the bit for the kind is tested.
    EXPECT_TRUE(read.ParagraphWith("first item")->GetAttributes().GetBulletStyle() & wxTEXT_ATTR_BULLET_STYLE_ARABIC);
    EXPECT_TRUE(read.ParagraphWith("inner item")->GetAttributes().GetBulletStyle() &
                wxTEXT_ATTR_BULLET_STYLE_LETTERS_LOWER);
    // A bullet that any font shows is kept as it was written.
    EXPECT_TRUE(read.ParagraphWith("dot item")->GetAttributes().GetBulletStyle() & wxTEXT_ATTR_BULLET_STYLE_SYMBOL);
    EXPECT_EQ(read.ParagraphWith("dot item")->GetAttributes().GetBulletText(), "*");
    // The break stood in a paragraph of its own before this one. It becomes an attribute of the
    // next paragraph rather than an empty paragraph followed by a new page.
    EXPECT_TRUE(read.ParagraphWith("New page")->GetAttributes().HasPageBreak());
    // The paragraph that held only the break is not a paragraph of its own.
    EXPECT_EQ(read.Paragraphs().size(), 10u);

    // An inch is 254 tenths of a millimetre; the first line starts half an inch further in.
    const wxRichTextAttr indented = read.Shown("Indented words");
    EXPECT_EQ(indented.GetLeftIndent(), 381);
    EXPECT_EQ(indented.GetLeftSubIndent(), -127);
    // 288 x 254 / 1440 = 50.8 and 50 is expected: paragraph measures are cut to whole tenths of a
    // millimetre and not rounded. The spacings below follow the same rule, 42.3 to 42 and 21.2 to
    // 21.
    EXPECT_EQ(indented.GetRightIndent(), 50);
    EXPECT_EQ(indented.GetParagraphSpacingBefore(), 42);
    EXPECT_EQ(indented.GetParagraphSpacingAfter(), 21);
    // With the rule "auto" the line value counts in 240ths of a line, so 360 is one and a half
    // lines, kept as 15 tenths.
    EXPECT_EQ(indented.GetLineSpacing(), 15);
    EXPECT_EQ(indented.GetAlignment(), wxTEXT_ALIGNMENT_JUSTIFIED);
}

TEST(DOCXReaderTest, ThemeColoursWithTintsShadesAndShadingResolve)
{
    // A colour scheme with four slots. The dark text colour is a system colour whose last known
    // value stands in lastClr, and the scheme has no accent6, so one paragraph below can ask for a
    // slot that does not exist.
    const char* const theme = R"XML(<?xml version="1.0"?><a:theme
        xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" name="Office Theme"><a:themeElements>
        <a:clrScheme name="Office 2013 - 2022"><a:dk1><a:sysClr val="windowText" lastClr="112233"/></a:dk1>
        <a:lt1><a:srgbClr val="FFFFFF"/></a:lt1><a:accent1><a:srgbClr val="4F81BD"/></a:accent1>
        <a:accent2><a:srgbClr val="C0504D"/></a:accent2></a:clrScheme></a:themeElements></a:theme>)XML";
    // Each paragraph gives a plain value beside its theme colour. Where the value is 000000 the
    // theme's colour must win, and where the slot is unknown the plain 00FF00 must be used, so
    // either order of preference would show if it were wrong.
    const std::string body =
        Paragraph("plain accent", "", "<w:color w:val=\"000000\" w:themeColor=\"accent1\"/>") +
        Paragraph("shaded accent", "", "<w:color w:val=\"000000\" w:themeColor=\"accent1\" w:themeShade=\"BF\"/>") +
        Paragraph("body text colour", "", "<w:color w:val=\"000000\" w:themeColor=\"text1\"/>") +
        Paragraph("unknown slot", "", "<w:color w:val=\"00FF00\" w:themeColor=\"accent6\"/>") +
        Paragraph("filled run", "", "<w:shd w:val=\"clear\" w:fill=\"auto\" w:themeFill=\"accent2\"/>") +
        Paragraph("not a colour", "", "<w:color w:val=\"#12\"/><w:shd w:fill=\"zzzzzz\"/>");
    ReadDOCX read(Zip(Package(body, {{"word/theme/theme1.xml", theme}})));
    ASSERT_TRUE(read.ok) << read.handler.GetError();
    EXPECT_EQ(read.Shown("plain accent").GetTextColour(), wxColour(0x4F, 0x81, 0xBD));
    // The name text1 stands for the scheme's first dark slot, so the run gets that slot's
    // remembered system colour.
    EXPECT_EQ(read.Shown("body text colour").GetTextColour(), wxColour(0x11, 0x22, 0x33));
    EXPECT_EQ(read.Shown("unknown slot").GetTextColour(), wxColour(0, 0xFF, 0));
    // The fill is "auto" here and the colour comes from the theme slot alone; the shading ends up
    // as the run's background.
    EXPECT_EQ(read.Shown("filled run").GetBackgroundColour(), wxColour(0xC0, 0x50, 0x4D));
    // Neither "#12" nor "zzzzzz" is a six-digit colour. Both must leave the attribute unset, since
    // a black text or background would look like something the writer chose.
    EXPECT_FALSE(read.Shown("not a colour").HasTextColour());
    EXPECT_FALSE(read.Shown("not a colour").HasBackgroundColour());
    // A shade of BF is 74 per cent of the lightness: about 52 becomes 38.
    wxColourHSL shaded(0, 0, 0);
    const wxColour colour = read.Shown("shaded accent").GetTextColour();
    // The colour object is given red, green and blue first, and UpdateHSL then derives the
    // lightness from them. The unshaded accent has (0xBD + 0x4F) / 2 = 134 of 255, about 52 per
    // cent.
    shaded.Set(colour.Red(), colour.Green(), colour.Blue());
    ASSERT_TRUE(shaded.UpdateHSL());
    // A tolerance of one, because the shaded colour went through whole numbers for red, green and
    // blue and comes back slightly off.
    EXPECT_NEAR(shaded.GetLightness(), 38, 1);
}

TEST(DOCXReaderTest, CorePropertiesFillTheMetadata)
{
    // The two persons differ on purpose of the check: the file's creator is who began the document
    // and lastModifiedBy who changed it last, and the two land in separate fields.
    const char* const core = R"XML(<?xml version="1.0"?><cp:coreProperties
        xmlns:cp="http://schemas.openxmlformats.org/package/2006/metadata/core-properties"
        xmlns:dc="http://purl.org/dc/elements/1.1/"><dc:title>The Long Road</dc:title>
        <dc:creator>A. Writer</dc:creator><cp:keywords>roads, travel</cp:keywords>
        <cp:lastModifiedBy>B. Editor</cp:lastModifiedBy><cp:revision>3</cp:revision>
        <dcterms:created>2021-02-03T04:05:06Z</dcterms:created></cp:coreProperties>)XML";
    const char* const custom = R"XML(<?xml version="1.0"?><Properties
        xmlns="http://schemas.openxmlformats.org/officeDocument/2006/custom-properties"
        xmlns:vt="http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes">
        <property fmtid="{D5CDD505-2E9C-101B-9397-08002B2CF9AE}" pid="2" name="Client">
        <vt:lpwstr>Harbour Press</vt:lpwstr></property></Properties>)XML";
    ReadDOCX read(Zip(Package(Paragraph("Text"), {{"docProps/core.xml", core}, {"docProps/custom.xml", custom}})));
    ASSERT_TRUE(read.ok) << read.handler.GetError();
    const wxRichTextDocumentMetadata& metadata = read.handler.GetMetadata();
    EXPECT_EQ(metadata.m_title, "The Long Road");
    // The file's creator fills the initial creator, while m_creator takes the name from
    // lastModifiedBy. A reader that mapped like names to like names would have them the wrong way
    // round.
    EXPECT_EQ(metadata.m_initialCreator, "A. Writer");
    EXPECT_EQ(metadata.m_creator, "B. Editor") << "the creator is whoever changed it last";
    EXPECT_EQ(metadata.m_keywords, "roads, travel");
    EXPECT_EQ(metadata.m_revision, "3");
    EXPECT_EQ(metadata.m_creationDate, "2021-02-03T04:05:06Z");
    EXPECT_EQ(metadata.m_language, "") << "a document that names no language leaves it unknown";
    // A custom property is kept under its own name with its value and, beside it, the type element
    // that held it, "vt:lpwstr".
    EXPECT_EQ(metadata.m_detailedProperties.GetValue("Client", "Value"), "Harbour Press");
    EXPECT_EQ(metadata.m_detailedProperties.GetValue("Client", "custom-type"), "vt:lpwstr");
}

// --- Tables, table styles, numbering and contextual spacing of hand-written packages -----------------

std::vector<wxRichTextTable*> TablesOf(ReadDOCX& read)
{
    // Collects the tables in reading order from all paragraphs, those in cells included. A nested
    // table therefore comes after the table that holds it, which the nested case relies on when it
    // takes tables[1] for the inner one.
    std::vector<wxRichTextTable*> tables;
    for (wxRichTextParagraph* paragraph : read.Paragraphs())
        for (wxRichTextObject* child : paragraph->GetChildren())
            if (auto* table = wxDynamicCast(child, wxRichTextTable))
                tables.push_back(table);
    return tables;
}

wxString CellText(ReadDOCX& read, wxRichTextCell* cell)
{
    // Joins the texts of the cell's direct paragraphs with nothing in between. Text of a table
    // nested in the cell is not followed, so the result is what the cell itself says.
    wxString text;
    for (wxRichTextObject* child : cell->GetChildren())
        if (auto* paragraph = wxDynamicCast(child, wxRichTextParagraph))
            text += read.OwnText(paragraph);
    return text;
}

// A cell with its one paragraph, which is there even for empty text. Properties go into the cell's
// own tcPr, for spans, widths and shading.
std::string Cell(const std::string& text, const std::string& properties = "")
{
    return "<w:tc>" + (properties.empty() ? "" : "<w:tcPr>" + properties + "</w:tcPr>") + Paragraph(text) + "</w:tc>";
}

// Puts the pieces in the order the format requires: table properties, then the column grid, then
// the rows. Grid and properties are left out when empty, so a case can test how columns are
// counted without a grid.
std::string Table(const std::string& rows, const std::string& properties = "", const std::string& grid = "")
{
    return "<w:tbl>" + (properties.empty() ? "" : "<w:tblPr>" + properties + "</w:tblPr>") +
           (grid.empty() ? "" : "<w:tblGrid>" + grid + "</w:tblGrid>") + rows + "</w:tbl>";
}

// Each style carries one trap. Striped lists the corner's condition before the first row's and has
// a condition nobody knows, Plain is the default and has cell formatting, Grid leaves its cell
// margin to its base Roomy, and Paired wants bands of two rows.
const char* const kTableStyles = R"XML(<?xml version="1.0"?>
<w:styles xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">
<w:style w:type="paragraph" w:default="1" w:styleId="Normal"><w:name w:val="Normal"/></w:style>
<w:style w:type="table" w:styleId="Striped"><w:name w:val="Striped Table"/>
  <w:tblPr><w:tblCellMar><w:left w:w="108" w:type="dxa"/></w:tblCellMar></w:tblPr>
  <w:tblStylePr w:type="band1Horz"><w:tcPr><w:shd w:val="clear" w:fill="DDDDDD"/></w:tcPr></w:tblStylePr>
  <w:tblStylePr w:type="nwCell"><w:rPr><w:i/></w:rPr></w:tblStylePr>
  <w:tblStylePr w:type="firstRow"><w:rPr><w:b/></w:rPr><w:tcPr><w:tcBorders><w:bottom w:val="single" w:sz="8"
    w:color="FF0000"/><w:insideV w:val="single" w:sz="8"/></w:tcBorders></w:tcPr></w:tblStylePr>
  <w:tblStylePr w:type="somethingElse"><w:rPr><w:strike/></w:rPr></w:tblStylePr>
</w:style>
<w:style w:type="table" w:default="1" w:styleId="Plain"><w:name w:val="Plain Table"/>
  <w:tblPr><w:tblCellMar><w:top w:w="57" w:type="dxa"/></w:tblCellMar></w:tblPr>
  <w:tcPr><w:shd w:val="clear" w:fill="00FF00"/></w:tcPr>
  <w:tblStylePr w:type="firstRow"><w:rPr><w:b/></w:rPr></w:tblStylePr>
</w:style>
<w:style w:type="table" w:styleId="Roomy"><w:name w:val="Roomy"/>
  <w:tblPr><w:tblCellMar><w:top w:w="114" w:type="dxa"/></w:tblCellMar></w:tblPr></w:style>
<w:style w:type="table" w:styleId="Grid"><w:name w:val="Table Grid"/><w:basedOn w:val="Roomy"/>
  <w:tblPr><w:tblBorders><w:top w:val="single" w:sz="4"/></w:tblBorders></w:tblPr></w:style>
<w:style w:type="table" w:styleId="Paired"><w:name w:val="Paired Rows"/>
  <w:tblPr><w:tblStyleRowBandSize w:val="2"/></w:tblPr>
  <w:tblStylePr w:type="band1Horz"><w:tcPr><w:shd w:val="clear" w:fill="DDDDDD"/></w:tcPr></w:tblStylePr>
</w:style>
</w:styles>)XML";

// Four rows of two cells named "r1a" to "r4b". Four rows are needed to see striping: a header,
// then a shaded, a plain and a shaded row.
std::string FourRows(const std::string& style, const std::string& look)
{
    std::string rows;
    for (int row = 1; row <= 4; ++row)
        rows += "<w:tr>" + Cell("r" + std::to_string(row) + "a") + Cell("r" + std::to_string(row) + "b") + "</w:tr>";
    return Table(rows, "<w:tblStyle w:val=\"" + style + "\"/>" + look);
}

struct TableCase
{
    // Also the last part of the test's name, so it is limited to letters, digits and underscores
    // and must occur once.
    const char* what;
    // The table's XML, finished before the test runs. The test puts it between the paragraphs
    // "Before" and "After" in a package with the table styles above.
    std::string body;
    // Receives the loaded document and all its tables in reading order, nested ones included. An
    // assertion that fails in it ends only this function, which is the last step of the test
    // anyway.
    std::function<void(ReadDOCX&, const std::vector<wxRichTextTable*>&)> check;
};

// Prints the row's name in failure messages instead of the raw memory of a struct that holds a
// string and a function.
void PrintTo(const TableCase& tableCase, std::ostream* out)
{
    *out << tableCase.what;
}

// No state is needed; the class joins the rows to the test below.
class DOCXReaderTableTest : public testing::TestWithParam<TableCase>
{
};

// Surrounds each table with a word before and after it and checks first that these still stand at
// the two ends. Whatever happens to the table, nothing of it may swallow the text around it or
// push words past it.
TEST_P(DOCXReaderTableTest, TablesKeepTheirLayoutAndFormatting)
{
    const TableCase& tableCase = GetParam();
    ReadDOCX read(Zip(Package(Paragraph("Before") + tableCase.body + Paragraph("After"),
                              {{"word/styles.xml", kTableStyles}})));
    ASSERT_TRUE(read.ok) << read.handler.GetError();
    const std::vector<wxString> words = read.Words();
    // front() and back() of an empty vector are undefined, so this must stop the test before they
    // are used.
    ASSERT_FALSE(words.empty());
    EXPECT_EQ(words.front(), "Before");
    EXPECT_EQ(words.back(), "After");
    tableCase.check(read, TablesOf(read));
}

// A grid of three columns. "wide" covers the first two, and "tall" starts a vertical merge in the
// third that the next two rows continue with empty cells, so it spans three rows. The last row has
// its own third cell, which must not be drawn into the merge.
const std::string kMergedRows =
    "<w:tr>" + Cell("wide", "<w:gridSpan w:val=\"2\"/>") + Cell("tall", "<w:vMerge w:val=\"restart\"/>") + "</w:tr>" +
    "<w:tr>" + Cell("one") + Cell("two") + Cell("", "<w:vMerge/>") + "</w:tr>" +
    "<w:tr>" + Cell("three") + Cell("four") + Cell("", "<w:vMerge/>") + "</w:tr>" +
    "<w:tr>" + Cell("five") + Cell("six") + Cell("seven") + "</w:tr>";

// Each side has its own line style, so a check can tell where a border came from. The inner
// vertical line has a width of 0, which counts as no border.
const char* const kAllBorders =
    "<w:tblBorders><w:top w:val=\"single\" w:sz=\"4\" w:color=\"auto\"/><w:left w:val=\"single\" w:sz=\"4\"/>"
    "<w:bottom w:val=\"double\" w:sz=\"12\" w:color=\"0000FF\"/><w:right w:val=\"dotted\" w:sz=\"4\"/>"
    "<w:insideH w:val=\"dashed\" w:sz=\"8\" w:space=\"4\"/><w:insideV w:val=\"single\" w:sz=\"0\"/></w:tblBorders>";

// The cells are named after their corners, so a check can say which one it means and a swapped row
// or column is seen at once.
const std::string kTwoByTwo = "<w:tr>" + Cell("nw") + Cell("ne") + "</w:tr><w:tr>" + Cell("sw") + Cell("se") + "</w:tr>";

INSTANTIATE_TEST_SUITE_P(
    HandWritten, DOCXReaderTableTest,
    testing::Values(
        // Word floats such a table beside the text; a book has no page to place it on, so it stands
        // where it was written, with all it holds.
        TableCase{"FloatingTableStandsInTheText",
                  Table(kTwoByTwo,
                        "<w:tblpPr w:leftFromText=\"180\" w:rightFromText=\"180\" w:vertAnchor=\"text\" "
                        "w:horzAnchor=\"margin\" w:tblpXSpec=\"right\" w:tblpY=\"-2147483648\"/>"
                        "<w:tblOverlap w:val=\"never\"/><w:tblW w:w=\"2000\" w:type=\"dxa\"/>"),
                  [](ReadDOCX& read, const std::vector<wxRichTextTable*>& tables) {
                      // Stops here when the count is wrong, since the following lines index into
                      // the vector.
                      ASSERT_EQ(tables.size(), 1u);
                      EXPECT_EQ(tables[0]->GetRowCount(), 2);
                      EXPECT_EQ(tables[0]->GetColumnCount(), 2);
                      EXPECT_EQ(CellText(read, tables[0]->GetCell(1, 1)), "se");
                      EXPECT_EQ(tables[0]->GetAttributes().GetTextBoxAttr().GetFloatMode(), wxTEXT_BOX_ATTR_FLOAT_NONE);
                      // 2000 twips are 2000 x 254 / 1440 = 352.8, rounded to 353: the widths of
                      // tables are rounded, unlike the indents of paragraphs, which are cut.
                      EXPECT_EQ(tables[0]->GetAttributes().GetTextBoxAttr().GetWidth().GetValue(), 353);
                      EXPECT_EQ(read.Words(), (std::vector<wxString>{"Before", "nw", "ne", "sw", "se", "After"}));
                      // Dropping the position is intended, so it must not be reported as a
                      // property the reader did not understand.
                      EXPECT_THAT(Utf8(read.handler.GetImportLog()), testing::Not(HasSubstr("tblp")));
                  }},
        TableCase{"MergedCells", Table(kMergedRows),
                  [](ReadDOCX& read, const std::vector<wxRichTextTable*>& tables) {
                      ASSERT_EQ(tables.size(), 1u);
                      wxRichTextTable* table = tables[0];
                      EXPECT_EQ(table->GetRowCount(), 4);
                      // There is no grid in this table, so three columns must be worked out from
                      // the cells and their spans: 2 + 1 in the first row.
                      EXPECT_EQ(table->GetColumnCount(), 3);
                      EXPECT_EQ(table->GetCell(0, 0)->GetColSpan(), 2);
                      EXPECT_EQ(CellText(read, table->GetCell(0, 0)), "wide");
                      // "tall" is the second cell written in its row but stands in column 2,
                      // because the first cell covers columns 0 and 1. Cells are addressed by
                      // column and not by their place in the file.
                      EXPECT_EQ(CellText(read, table->GetCell(0, 2)), "tall");
                      // The starting cell and the two that continue it make three. The merge ends
                      // at the last row because its cell there does not ask to continue.
                      EXPECT_EQ(table->GetCell(0, 2)->GetRowSpan(), 3);
                      EXPECT_EQ(table->GetCell(3, 2)->GetRowSpan(), 1);
                      EXPECT_EQ(CellText(read, table->GetCell(3, 2)), "seven");
                      // The empty cells that continue a merge must add no words, and no cell may
                      // be read twice for being covered by a span.
                      EXPECT_THAT(read.Words(), testing::ElementsAre("Before", "wide", "tall", "one", "two", "three",
                                                                     "four", "five", "six", "seven", "After"));
                  }},
        TableCase{"CollapsedBorders", Table(kTwoByTwo, kAllBorders),
                  [](ReadDOCX&, const std::vector<wxRichTextTable*>& tables) {
                      ASSERT_EQ(tables.size(), 1u);
                      wxRichTextTable* table = tables[0];
                      // Borders are read from the cell and not from the table, because with
                      // collapsed borders the table's lines are handed out to its cells.
                      const auto borders = [table](int row, int column) {
                          return table->GetCell(row, column)->GetAttributes().GetTextBoxAttr().GetBorder();
                      };
                      // Word's eighths of a point become hundredths.
                      EXPECT_EQ(borders(0, 0).GetTop().GetWidth().GetValue(), 50);
                      // The unit is checked with the value, as 50 alone could mean many widths.
                      // Four eighths of a point are half a point, or 50 hundredths.
                      EXPECT_EQ(borders(0, 0).GetTop().GetWidth().GetUnits(), wxTEXT_ATTR_UNITS_HUNDREDTHS_POINT);
                      // The colour "auto" is written out as black.
                      EXPECT_EQ(borders(0, 0).GetTop().GetColour(), *wxBLACK);
                      EXPECT_TRUE(borders(0, 0).GetLeft().IsValid());
                      // The lower edge of a cell in the first row is an inner line, so it takes
                      // the dashed inside border and not the table's double bottom line.
                      EXPECT_EQ(borders(0, 0).GetBottom().GetStyle(), wxTEXT_BOX_ATTR_BORDER_DASHED);
                      // The line between two rows belongs to the upper cell alone. Giving it to
                      // the lower cell as well would state the same edge twice.
                      EXPECT_FALSE(borders(1, 0).GetTop().IsValid());
                      EXPECT_EQ(borders(1, 1).GetBottom().GetStyle(), wxTEXT_BOX_ATTR_BORDER_DOUBLE);
                      EXPECT_EQ(borders(1, 1).GetBottom().GetColour(), wxColour(0, 0, 255));
                      EXPECT_EQ(borders(1, 1).GetRight().GetStyle(), wxTEXT_BOX_ATTR_BORDER_DOTTED);
                      // An inside border of no width is none.
                      EXPECT_FALSE(borders(0, 0).GetRight().IsValid());
                      const wxTextBoxAttr& own = table->GetAttributes().GetTextBoxAttr();
                      // Once the cells carry the outer edges, the table itself must have none, or
                      // the frame would be drawn twice.
                      EXPECT_FALSE(own.GetBorder().GetTop().IsValid());
                      EXPECT_FALSE(own.GetOutline().GetTop().IsValid());
                      EXPECT_EQ(own.GetCollapseBorders(), wxTEXT_BOX_ATTR_COLLAPSE_FULL);
                      // Inside borders give no cell padding.
                      EXPECT_FALSE(table->GetCell(0, 0)->GetAttributes().GetTextBoxAttr().GetPadding().GetBottom().IsValid());
                  }},
        TableCase{"SeparateBordersWithCellSpacing",
                  Table(kTwoByTwo, std::string(kAllBorders) + "<w:tblCellSpacing w:w=\"20\" w:type=\"dxa\"/>"),
                  [](ReadDOCX&, const std::vector<wxRichTextTable*>& tables) {
                      ASSERT_EQ(tables.size(), 1u);
                      wxRichTextTable* table = tables[0];
                      // With space between the cells the borders do not collapse: the frame stays
                      // with the table, and the cells get only the inside borders. The first cell
                      // therefore has no top border but does have a bottom one.
                      EXPECT_TRUE(table->GetAttributes().GetTextBoxAttr().GetBorder().GetTop().IsValid());
                      EXPECT_FALSE(table->GetCell(0, 0)->GetAttributes().GetTextBoxAttr().GetBorder().GetTop().IsValid());
                      EXPECT_TRUE(table->GetCell(0, 0)->GetAttributes().GetTextBoxAttr().GetBorder().GetBottom().IsValid());
                  }},
        TableCase{"ShadingWidthsHeightsAndMargins",
                  Table("<w:tr><w:trPr><w:trHeight w:val=\"567\" w:hRule=\"exact\"/></w:trPr>" +
                            Cell("shaded", "<w:shd w:val=\"clear\" w:fill=\"FFFF00\"/><w:vAlign w:val=\"center\"/>") +
                            Cell("wide", "<w:tcW w:w=\"2880\" w:type=\"dxa\"/>") +
                            "</w:tr><w:tr><w:trPr><w:trHeight w:val=\"567\"/></w:trPr>" + Cell("auto", "<w:tcW w:type=\"auto\"/>") +
                            Cell("plain", "<w:tcMar><w:left w:w=\"108\" w:type=\"dxa\"/><w:right w:w=\"50\" w:type=\"pct\"/></w:tcMar>") +
                            "</w:tr>",
                        "<w:tblW w:w=\"2500\" w:type=\"pct\"/><w:jc w:val=\"left\"/>",
                        "<w:gridCol w:w=\"1440\"/><w:gridCol w:w=\"1440\"/>"),
                  [](ReadDOCX& read, const std::vector<wxRichTextTable*>& tables) {
                      ASSERT_EQ(tables.size(), 1u);
                      wxRichTextTable* table = tables[0];
                      // Returns the cell's box attributes, so the checks below can name a row and
                      // a column only.
                      const auto box = [table](int row, int column) {
                          return table->GetCell(row, column)->GetAttributes().GetTextBoxAttr();
                      };
                      EXPECT_EQ(table->GetCell(0, 0)->GetAttributes().GetBackgroundColour(), wxColour(255, 255, 0));
                      EXPECT_EQ(box(0, 0).GetVerticalAlignment(), wxTEXT_BOX_ATTR_VERTICAL_ALIGNMENT_CENTRE);
                      // 567 twips are one centimetre, 100 tenths of a millimetre. Only a height
                      // marked "exact" is taken; the second row gives the same number without that
                      // rule and gets no height.
                      EXPECT_EQ(box(0, 0).GetHeight().GetValue(), 100);
                      EXPECT_FALSE(box(1, 0).GetHeight().IsValid());
                      // 2880 twips are 508 tenths of a millimetre. The cell's own width wins over
                      // its grid column, which would give 254.
                      EXPECT_EQ(box(0, 1).GetWidth().GetValue(), 508);
                      // A cell with an automatic width takes that of its grid column: 1440 twips,
                      // 254 tenths of a millimetre.
                      EXPECT_EQ(box(1, 0).GetWidth().GetValue(), 254);
                      EXPECT_EQ(box(1, 1).GetPadding().GetLeft().GetValue(), 19);
                      // A margin given as a percentage is not taken as a length; the other margin
                      // of the same cell is 108 twips and becomes 19.
                      EXPECT_FALSE(box(1, 1).GetPadding().GetRight().IsValid());
                      // Percentages are written in fiftieths, so 2500 is 2500 / 50 = 50 per cent
                      // of the width available.
                      EXPECT_EQ(table->GetAttributes().GetTextBoxAttr().GetWidth().GetValue(), 50);
                      EXPECT_EQ(table->GetAttributes().GetTextBoxAttr().GetWidth().GetUnits(), wxTEXT_ATTR_UNITS_PERCENTAGE);
                      // The table sits in a paragraph of its own, aligned as the table is.
                      auto* holder = wxDynamicCast(table->GetParent(), wxRichTextParagraph);
                      ASSERT_TRUE(holder);
                      const wxString style = holder->GetAttributes().GetParagraphStyleName();
                      ASSERT_TRUE(read.sheet.FindParagraphStyle(style));
                      EXPECT_TRUE(style == "Table Container Paragraph" ||
                                  read.sheet.FindParagraphStyle(style)->GetBaseStyle() == "Table Container Paragraph")
                          << style;
                      // The holding paragraph may use the container style itself or an automatic
                      // style based on it, so the alignment is worked out the same way as for
                      // text: style with its bases first, the paragraph's own formatting over it.
                      wxRichTextAttr shown = read.sheet.FindParagraphStyle(style)->GetStyleMergedWithBase(&read.sheet);
                      shown.Apply(holder->GetAttributes());
                      EXPECT_EQ(shown.GetAlignment(), wxTEXT_ALIGNMENT_LEFT);
                  }},
        TableCase{"StyleConditionsByLook",
                  FourRows("Striped", "<w:tblLook w:firstRow=\"1\" w:noHBand=\"0\"/>") +
                      FourRows("Striped", "<w:tblLook w:firstRow=\"0\" w:noHBand=\"1\"/>"),
                  [](ReadDOCX&, const std::vector<wxRichTextTable*>& tables) {
                      ASSERT_EQ(tables.size(), 2u);
                      // Looks at the second column so that the corner cell with its own condition
                      // does not take part in the check of rows.
                      const auto shaded = [](wxRichTextTable* table, int row) {
                          return table->GetCell(row, 1)->GetAttributes().HasBackgroundColour();
                      };
                      // A condition's run formatting is put on the paragraphs in the cell, so bold
                      // is looked for in the first paragraph's attributes. The Has query comes
                      // first, because an unset weight would otherwise be read as a value.
                      const auto bold = [](wxRichTextTable* table, int row, int column) {
                          const wxRichTextAttr& attributes =
                              wxDynamicCast(table->GetCell(row, column)->GetChild(0), wxRichTextParagraph)->GetAttributes();
                          return attributes.HasFontWeight() && attributes.GetFontWeight() == wxFONTWEIGHT_BOLD;
                      };
                      wxRichTextTable* first = tables[0];
                      EXPECT_TRUE(bold(first, 0, 1));
                      EXPECT_FALSE(bold(first, 1, 1));
                      // The header row is no part of the striping. Bands start after it, so rows 1
                      // and 3 are in the first band and shaded, and row 2 is in the second, for
                      // which the style says nothing.
                      EXPECT_FALSE(shaded(first, 0));
                      EXPECT_TRUE(shaded(first, 1));
                      EXPECT_FALSE(shaded(first, 2));
                      EXPECT_TRUE(shaded(first, 3));
                      EXPECT_EQ(first->GetCell(1, 1)->GetAttributes().GetBackgroundColour(), wxColour(0xDD, 0xDD, 0xDD));
                      // The corner's own condition comes after the first row's, whatever their order.
                      const wxRichTextAttr& corner =
                          wxDynamicCast(first->GetCell(0, 0)->GetChild(0), wxRichTextParagraph)->GetAttributes();
                      // The style lists the corner's condition before the first row's. The corner
                      // must still get its slant and, from the first row, the red line below it
                      // checked next.
                      EXPECT_EQ(corner.GetFontStyle(), wxFONTSTYLE_ITALIC);
                      EXPECT_EQ(first->GetCell(0, 0)->GetAttributes().GetTextBoxAttr().GetBorder().GetBottom().GetColour(),
                                wxColour(255, 0, 0));
                      // The first row's condition has an inside vertical border, but it does not
                      // reach the cell as a right border.
                      EXPECT_FALSE(first->GetCell(0, 0)->GetAttributes().GetTextBoxAttr().GetBorder().GetRight().IsValid());
                      // The style's cell margin reaches every cell.
                      EXPECT_EQ(first->GetCell(2, 0)->GetAttributes().GetTextBoxAttr().GetPadding().GetLeft().GetValue(), 19);
                      wxRichTextTable* second = tables[1];
                      // The second table uses the same style with header and striping switched
                      // off, so neither may appear: the conditions depend on the table's look and
                      // not only on its style.
                      EXPECT_FALSE(bold(second, 0, 1));
                      EXPECT_FALSE(shaded(second, 1));
                      EXPECT_FALSE(shaded(second, 3));
                  }},
        TableCase{"TheDefaultStyleGivesOnlyItsTableFormatting", Table(kTwoByTwo),
                  [](ReadDOCX&, const std::vector<wxRichTextTable*>& tables) {
                      ASSERT_EQ(tables.size(), 1u);
                      wxRichTextCell* cell = tables[0]->GetCell(0, 0);
                      // The table names no style, so the document's default table style applies.
                      // Its cell margin of 57 twips arrives as 10 tenths of a millimetre, while
                      // its cell colour and its bold first row stay out.
                      EXPECT_EQ(cell->GetAttributes().GetTextBoxAttr().GetPadding().GetTop().GetValue(), 10);
                      EXPECT_FALSE(cell->GetAttributes().HasBackgroundColour());
                      EXPECT_FALSE(wxDynamicCast(cell->GetChild(0), wxRichTextParagraph)->GetAttributes().HasFontWeight());
                  }},
        TableCase{"AStyleTakesWhatItLeavesOutFromItsBase", Table(kTwoByTwo, "<w:tblStyle w:val=\"Grid\"/>"),
                  [](ReadDOCX&, const std::vector<wxRichTextTable*>& tables) {
                      ASSERT_EQ(tables.size(), 1u);
                      const wxTextBoxAttr& box = tables[0]->GetCell(0, 0)->GetAttributes().GetTextBoxAttr();
                      // The style Grid gives only a border; the margin of 114 twips, 20 tenths of
                      // a millimetre, comes from the style it is based on. The border check below
                      // shows that the style's own part is not lost in the merging.
                      EXPECT_EQ(box.GetPadding().GetTop().GetValue(), 20);
                      EXPECT_TRUE(box.GetBorder().GetTop().IsValid());
                  }},
        TableCase{"AStyleGivesItsCellFormattingToEveryTable",
                  Table(kTwoByTwo, "<w:tblStyle w:val=\"Plain\"/>") + Table(kTwoByTwo, "<w:tblStyle w:val=\"Plain\"/>"),
                  [](ReadDOCX&, const std::vector<wxRichTextTable*>& tables) {
                      ASSERT_EQ(tables.size(), 2u);
                      // Two tables with the same style: the cell colour must reach both, so it
                      // cannot be something spent on the first table that uses the style.
                      for (wxRichTextTable* table : tables)
                          EXPECT_EQ(table->GetCell(1, 1)->GetAttributes().GetBackgroundColour(), wxColour(0, 255, 0));
                  }},
        TableCase{"BandsOfTwoRowsAreLeftOutWithAMessage",
                  FourRows("Paired", "<w:tblCaption w:val=\"Prices\"/>"),
                  [](ReadDOCX& read, const std::vector<wxRichTextTable*>& tables) {
                      ASSERT_EQ(tables.size(), 1u);
                      // Shading bands of one row would look wrong where the style wants two, so no
                      // band is shaded at all and the log says so, naming the table by its
                      // caption.
                      EXPECT_FALSE(tables[0]->GetCell(1, 0)->GetAttributes().HasBackgroundColour());
                      EXPECT_EQ(tables[0]->GetProperties().GetPropertyString("TableTitle"), "Prices");
                      EXPECT_THAT(Utf8(read.handler.GetImportLog()), HasSubstr("omitted for table Prices"));
                      // The sheet gets no box style for a table style whose bands could not be
                      // brought over.
                      EXPECT_FALSE(read.sheet.FindBoxStyle("Paired Rows"));
                  }},
        TableCase{"NestedTableAndEmptyCell",
                  Table("<w:tr>" + Cell("outer") + "<w:tc>" + Table("<w:tr>" + Cell("inner") + "</w:tr>") +
                        "</w:tc><w:tc/></w:tr>"),
                  [](ReadDOCX& read, const std::vector<wxRichTextTable*>& tables) {
                      ASSERT_EQ(tables.size(), 2u);
                      EXPECT_EQ(CellText(read, tables[1]->GetCell(0, 0)), "inner");
                      // A cell written without any paragraph still gets one child, so there is a
                      // place for text in it.
                      EXPECT_EQ(tables[0]->GetCell(0, 2)->GetChildCount(), 1u);
                      EXPECT_THAT(read.Words(), testing::ElementsAre("Before", "outer", "inner", "After"));
                  }},
        TableCase{"PageBreakBeforeATable",
                  "<w:p><w:r><w:br w:type=\"page\"/></w:r></w:p>" + Table("<w:tr>" + Cell("broken") + "</w:tr>"),
                  [](ReadDOCX&, const std::vector<wxRichTextTable*>& tables) {
                      ASSERT_EQ(tables.size(), 1u);
                      // The break stood in a paragraph of its own before the table. It moves on to
                      // the paragraph that holds the table, since a table has no such attribute
                      // here.
                      EXPECT_TRUE(wxDynamicCast(tables[0]->GetParent(), wxRichTextParagraph)->GetAttributes().HasPageBreak());
                  }},
        TableCase{"AbsurdSpansWidthsAndGrids",
                  Table("<w:tr>" + Cell("huge", "<w:gridSpan w:val=\"2147483648\"/><w:tcW w:w=\"2147483647\"/>") +
                            Cell("lost", "<w:gridSpan w:val=\"-5\"/>") + "</w:tr><w:tr>" +
                            Cell("below", "<w:vMerge w:val=\"continue\"/>") + "</w:tr>",
                        "<w:tblW w:w=\"-2147483648\"/><w:tblInd w:w=\"99999999\"/><w:tblBorders><w:top w:val=\"single\" "
                        "w:sz=\"2147483648\" w:space=\"99999\" w:color=\"nocolour\"/><w:left w:val=\"single\" w:sz=\"4\" "
                        "w:color=\"12345G\"/></w:tblBorders><w:tblCellMar><w:left w:w=\"-50\"/></w:tblCellMar>",
                        Repeat("<w:gridCol w:w=\"2147483647\"/>", 3)),
                  [](ReadDOCX& read, const std::vector<wxRichTextTable*>& tables) {
                      ASSERT_EQ(tables.size(), 1u);
                      // The grid's three columns set the limit. The first cell asks for more than
                      // two thousand million columns and is cut to these three, which leaves no
                      // column for the cell after it.
                      EXPECT_EQ(tables[0]->GetColumnCount(), 3);
                      // A negative width and one near the 32-bit limit are both dropped, leaving
                      // the widths unset rather than set to some limit.
                      EXPECT_FALSE(tables[0]->GetAttributes().GetTextBoxAttr().GetWidth().IsValid());
                      EXPECT_FALSE(tables[0]->GetCell(0, 0)->GetAttributes().GetTextBoxAttr().GetWidth().IsValid());
                      const wxTextBoxAttr& corner = tables[0]->GetCell(0, 0)->GetAttributes().GetTextBoxAttr();
                      // An impossible line width costs the whole border; an impossible colour, as
                      // on the left border checked next, costs only the colour.
                      EXPECT_FALSE(corner.GetBorder().GetTop().IsValid());
                      EXPECT_TRUE(corner.GetBorder().GetLeft().IsValid());
                      EXPECT_FALSE(corner.GetBorder().GetLeft().HasColour());
                      EXPECT_FALSE(corner.GetPadding().GetLeft().IsValid());
                      // The cell that would start beyond the last column goes, as Word drops it.
                      EXPECT_THAT(read.Words(), testing::ElementsAre("Before", "huge", "below", "After"));
                  }},
        TableCase{"TooManyColumnsOrTooDeepComeInAsParagraphs",
                  Table("<w:tr>" + Repeat(Cell("w"), 100) + "</w:tr>") + Repeat("<w:tbl><w:tr><w:tc>", 60) +
                      Paragraph("deep") + Repeat("</w:tc></w:tr></w:tbl>", 60),
                  [](ReadDOCX& read, const std::vector<wxRichTextTable*>& tables) {
                      // A table of 100 columns and one nested 60 deep both pass the limits. The
                      // number of tables made stays small, and what lies beyond comes in as
                      // paragraphs.
                      EXPECT_LE(tables.size(), 32u);
                      const std::vector<wxString> words = read.Words();
                      // Every cell of the wide table says "w", so the count shows that all hundred
                      // were kept as text.
                      EXPECT_EQ(std::count(words.begin(), words.end(), "w"), 100);
                      ASSERT_GE(words.size(), 2u);
                      EXPECT_EQ(words[words.size() - 2], "deep");
                  }},
        // Each cell is a box of its own: past a budget of cells the table's words still come in.
        TableCase{"TooManyCellsComeInAsParagraphs",
                  Table(Repeat("<w:tr>" + Repeat("<w:tc><w:p/></w:tc>", 64) + "</w:tr>", 800) + "<w:tr>" + Cell("last") +
                        "</w:tr>"),
                  [](ReadDOCX& read, const std::vector<wxRichTextTable*>& tables) {
                      // 800 rows of 64 empty cells make 51,200 cells. No table object is made for
                      // them, and the one word in the last row still arrives between its
                      // neighbours.
                      EXPECT_TRUE(tables.empty());
                      EXPECT_THAT(read.Words(), testing::ElementsAre("Before", "last", "After"));
                  }}),
    [](const testing::TestParamInfo<TableCase>& param) { return std::string(param.param.what); });

// Definition 1 puts a different format on each level, has a level 12 that cannot exist and is used
// by two lists, the second with its own start. Definitions 2 and 3 claim the same numbering style,
// and definition 4 only refers to that style.
const char* const kListNumbering = R"XML(<?xml version="1.0"?>
<w:numbering xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">
<w:abstractNum w:abstractNumId="1"><w:lvl w:ilvl="0"><w:start w:val="1"/><w:numFmt w:val="decimal"/>
  <w:lvlText w:val="%1."/><w:pPr><w:ind w:left="720" w:hanging="360"/></w:pPr></w:lvl>
  <w:lvl w:ilvl="1"><w:start w:val="1"/><w:numFmt w:val="lowerRoman"/><w:lvlText w:val="(%2)"/><w:lvlJc w:val="right"/>
  <w:pPr><w:ind w:left="1440"/><w:tabs><w:tab w:val="num" w:pos="1700"/></w:tabs></w:pPr></w:lvl>
  <w:lvl w:ilvl="2"><w:start w:val="0"/><w:numFmt w:val="upperLetter"/><w:lvlText w:val="%3)"/></w:lvl>
  <w:lvl w:ilvl="3"><w:numFmt w:val="bullet"/><w:lvlText w:val="&#xF0B7;"/><w:rPr><w:rFonts w:ascii="Symbol"/></w:rPr></w:lvl>
  <w:lvl w:ilvl="4"><w:numFmt w:val="bullet"/><w:lvlText w:val="&#x2013;"/><w:rPr><w:rFonts w:ascii="Arial"/>
  <w:color w:val="FF0000"/></w:rPr></w:lvl>
  <w:lvl w:ilvl="12"><w:numFmt w:val="decimal"/></w:lvl></w:abstractNum>
<w:abstractNum w:abstractNumId="2"><w:styleLink w:val="ListBullet"/><w:lvl w:ilvl="0"><w:numFmt w:val="bullet"/>
  <w:lvlText w:val="o"/></w:lvl></w:abstractNum>
<w:abstractNum w:abstractNumId="3"><w:styleLink w:val="ListBullet"/></w:abstractNum>
<w:abstractNum w:abstractNumId="4"><w:numStyleLink w:val="ListBullet"/></w:abstractNum>
<w:num w:numId="1"><w:abstractNumId w:val="1"/></w:num>
<w:num w:numId="2"><w:abstractNumId w:val="1"/><w:lvlOverride w:ilvl="0"><w:startOverride w:val="1"/></w:lvlOverride></w:num>
<w:num w:numId="3"><w:abstractNumId w:val="4"/></w:num>
<w:num w:numId="4"><w:abstractNumId w:val="2"/></w:num>
</w:numbering>)XML";

TEST(DOCXReaderTest, NumberingDefinitionsBecomeListStylesWithRestartsAndLevels)
{
    // The items go down through all five levels and come back to the first with "gamma", so the
    // count of the first level must survive the deeper ones. "Between" separates the first list
    // from the one that starts again.
    const std::string body = Item("alpha", 1, 0) + Item("beta", 1, 0) + Item("beta one", 1, 1) + Item("beta two", 1, 1) +
                             Item("zero", 1, 2) + Item("symbol", 1, 3) + Item("dash", 1, 4) + Item("gamma", 1, 0) +
                             Paragraph("Between") + Item("again", 2, 0) + Item("onwards", 2, 0) + Item("linked", 3, 0) +
                             Item("linking", 4, 0);
    ReadDOCX read(Zip(Package(body, {{"word/styles.xml", kStyles}, {"word/numbering.xml", kListNumbering}})));
    ASSERT_TRUE(read.ok) << read.handler.GetError();
    const auto attributes = [&read](const char* text) { return read.ParagraphWith(text)->GetAttributes(); };
    EXPECT_EQ(attributes("alpha").GetBulletNumber(), 1);
    EXPECT_EQ(attributes("beta").GetBulletNumber(), 2);
    EXPECT_EQ(attributes("beta one").GetBulletNumber(), 1);
    EXPECT_EQ(attributes("beta two").GetBulletNumber(), 2);
    // The third level starts at 0 in the file, so 0 is its proper first number and must not be
    // taken for "no number" or raised to 1.
    EXPECT_EQ(attributes("zero").GetBulletNumber(), 0);
    // The items in between were on deeper levels. The first level goes on from 2 to 3.
    EXPECT_EQ(attributes("gamma").GetBulletNumber(), 3);
    // An instance that sets its own start restarts the list.
    EXPECT_EQ(attributes("again").GetBulletNumber(), 1);
    EXPECT_EQ(attributes("onwards").GetBulletNumber(), 2);

    const wxString name = attributes("alpha").GetListStyleName();
    // A definition without a name of its own is called "List" and its number in the file.
    EXPECT_EQ(name, "List1");
    wxRichTextListStyleDefinition* list = read.sheet.FindListStyle(name);
    ASSERT_TRUE(list);
    const wxRichTextAttr* first = list->GetLevelAttributes(0);
    EXPECT_EQ(first->GetBulletStyle(), wxTEXT_ATTR_BULLET_STYLE_ARABIC | wxTEXT_ATTR_BULLET_STYLE_PERIOD);
    // The level gives left 720 and hanging 360. Left is 127 and the hanging part 63.5, cut to 63,
    // so the number stands at 127 - 63 = 64 and the text 63 further in; together they are again
    // 127.
    EXPECT_EQ(first->GetLeftIndent(), 64);
    EXPECT_EQ(first->GetLeftSubIndent(), 63);
    const wxRichTextAttr* second = list->GetLevelAttributes(1);
    EXPECT_EQ(second->GetBulletStyle(), wxTEXT_ATTR_BULLET_STYLE_ROMAN_LOWER | wxTEXT_ATTR_BULLET_STYLE_PARENTHESES |
                                            wxTEXT_ATTR_BULLET_STYLE_ALIGN_RIGHT);
    // No hanging indent: the number stands before the first tab stop.
    EXPECT_EQ(second->GetLeftIndent(), 254);
    // The tab stop at 1700 twips is 299 tenths of a millimetre, and the number stands at 254, so
    // the text begins 45 further in.
    EXPECT_EQ(second->GetLeftSubIndent(), 45);
    EXPECT_EQ(list->GetLevelAttributes(2)->GetBulletStyle(),
              wxTEXT_ATTR_BULLET_STYLE_LETTERS_UPPER | wxTEXT_ATTR_BULLET_STYLE_RIGHT_PARENTHESIS);
    // A level without indents or tabs gets 40 tenths of a millimetre between its number and its
    // text, so the two do not touch.
    EXPECT_EQ(list->GetLevelAttributes(2)->GetLeftSubIndent(), 40);
    // A symbol font's private letter shows as the usual bullet; a real character stays, in its font.
    EXPECT_TRUE(list->GetLevelAttributes(3)->GetBulletStyle() & wxTEXT_ATTR_BULLET_STYLE_STANDARD);
    EXPECT_TRUE(list->GetLevelAttributes(4)->GetBulletStyle() & wxTEXT_ATTR_BULLET_STYLE_SYMBOL);
    // The dash is an ordinary character and is kept as the bullet, with the font and colour that
    // the level names for it.
    EXPECT_EQ(list->GetLevelAttributes(4)->GetBulletText(), wxString(wxUniChar(0x2013)));
    EXPECT_EQ(list->GetLevelAttributes(4)->GetBulletFont(), "Arial");
    EXPECT_EQ(list->GetLevelAttributes(4)->GetTextColour(), wxColour(255, 0, 0));

    // The second definition linked to the same numbering style makes none; the one referring to it shares it.
    EXPECT_EQ(attributes("linking").GetListStyleName(), "ListBullet");
    EXPECT_EQ(attributes("linked").GetListStyleName(), "ListBullet");
    // Four definitions and four lists make two styles: one for the first definition, shared by its
    // two lists, and one for the numbering style that the other definitions are tied to.
    EXPECT_EQ(read.sheet.GetListStyleCount(), 2u);
}

// A style may number its paragraphs at a level of its own; a paragraph may name its level and leave
// the list to its style.
TEST(DOCXReaderTest, AStylesNumberingKeepsItsOwnListLevel)
{
    // Puts two more styles in front of the closing tag, which has 11 characters. "Sub" names list
    // 1 and its second level; "Top" names the list alone and so means the first level.
    const std::string styles = std::string(kStyles).replace(
        std::string(kStyles).find("</w:styles>"), 11,
        "<w:style w:type=\"paragraph\" w:styleId=\"Sub\"><w:name w:val=\"Sub Point\"/><w:basedOn w:val=\"Normal\"/>"
        "<w:pPr><w:numPr><w:ilvl w:val=\"1\"/><w:numId w:val=\"1\"/></w:numPr></w:pPr></w:style>"
        "<w:style w:type=\"paragraph\" w:styleId=\"Top\"><w:name w:val=\"Top Point\"/><w:basedOn w:val=\"Normal\"/>"
        "<w:pPr><w:numPr><w:numId w:val=\"1\"/></w:numPr></w:pPr></w:style></w:styles>");
    // The third paragraph's style gives the list and the paragraph itself only the level, 2. The
    // reader has to combine the two halves.
    const std::string body = Paragraph("first", "<w:pStyle w:val=\"Top\"/>") +
                             Paragraph("inner", "<w:pStyle w:val=\"Sub\"/>") +
                             Paragraph("deeper", "<w:pStyle w:val=\"Top\"/><w:numPr><w:ilvl w:val=\"2\"/></w:numPr>");
    ReadDOCX read(Zip(Package(body, {{"word/styles.xml", styles}, {"word/numbering.xml", kListNumbering}})));
    ASSERT_TRUE(read.ok) << read.handler.GetError();
    wxRichTextListStyleDefinition* list = read.sheet.FindListStyle("List1");
    ASSERT_TRUE(list);
    // The expected level for each paragraph. Its attributes are compared with those of the list
    // style's level, so the test does not repeat their values.
    const struct
    {
        const char* text;
        int level;
    } cases[] = {{"first", 0}, {"inner", 1}, {"deeper", 2}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.text);
        const wxRichTextAttr attributes = read.ParagraphWith(each.text)->GetAttributes();
        EXPECT_EQ(attributes.GetListStyleName(), "List1");
        EXPECT_EQ(attributes.GetLeftIndent(), list->GetLevelAttributes(each.level)->GetLeftIndent());
        EXPECT_EQ(attributes.GetBulletStyle(), list->GetLevelAttributes(each.level)->GetBulletStyle());
    }
}

TEST(DOCXReaderTest, AbsurdNumberingNumbersNothingItCannot)
{
    // Levels, starts and indents outside the 32-bit range or beyond any page, a number text of
    // 10,000 characters, a link to a style that does not exist and a list whose definition 77 is
    // not there. None of it may stop the load.
    const std::string numbering =
        "<?xml version=\"1.0\"?><w:numbering xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
        "<w:abstractNum w:abstractNumId=\"1\"><w:lvl w:ilvl=\"2147483648\"><w:numFmt w:val=\"decimal\"/></w:lvl>"
        "<w:lvl w:ilvl=\"0\"><w:start w:val=\"-2147483649\"/><w:numFmt w:val=\"decimal\"/><w:lvlText w:val=\"" +
        Repeat("%1", 5000) + "\"/><w:pPr><w:ind w:left=\"99999999\" w:hanging=\"-99999999\"/></w:pPr></w:lvl></w:abstractNum>"
        "<w:abstractNum w:abstractNumId=\"2\"><w:numStyleLink w:val=\"Nowhere\"/></w:abstractNum>"
        "<w:num w:numId=\"1\"><w:abstractNumId w:val=\"1\"/><w:lvlOverride w:ilvl=\"0\"><w:startOverride "
        "w:val=\"99999999999\"/></w:lvlOverride></w:num>"
        "<w:num w:numId=\"2\"><w:abstractNumId w:val=\"2\"/></w:num><w:num w:numId=\"3\"><w:abstractNumId w:val=\"77\"/></w:num>"
        "</w:numbering>";
    ReadDOCX read(Zip(Package(Item("counted", 1, 0) + Item("linked nowhere", 2, 0) + Item("missing definition", 3, 0),
                              {{"word/styles.xml", kStyles}, {"word/numbering.xml", numbering}})));
    ASSERT_TRUE(read.ok) << read.handler.GetError();
    // The words must all be there first of all; numbering that cannot be worked out costs only the
    // numbers.
    EXPECT_THAT(read.Words(), testing::ElementsAre("counted", "linked", "nowhere", "missing", "definition"));
    const wxRichTextAttr counted = read.ParagraphWith("counted")->GetAttributes();
    EXPECT_TRUE(counted.HasListStyleName());
    // The exact number is left open. It only has to be one a list can show, not a value that went
    // round in an overflow.
    EXPECT_GE(counted.GetBulletNumber(), 0);
    EXPECT_LE(counted.GetBulletNumber(), 100000);
    // A list whose definition leads nowhere gives no list style, rather than the name of a style
    // that the sheet does not have.
    EXPECT_FALSE(read.ParagraphWith("linked nowhere")->GetAttributes().HasListStyleName());
    EXPECT_FALSE(read.ParagraphWith("missing definition")->GetAttributes().HasListStyleName());
}

// Word's headings numbered through a list of three levels, the way Word's own outline numbering
// writes them: each heading style names its level of the list.
const char* const kHeadingStyles = R"XML(<?xml version="1.0"?>
<w:styles xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">
<w:style w:type="paragraph" w:default="1" w:styleId="Normal"><w:name w:val="Normal"/></w:style>
<w:style w:type="paragraph" w:styleId="Heading1"><w:name w:val="heading 1"/><w:basedOn w:val="Normal"/>
  <w:pPr><w:numPr><w:numId w:val="7"/></w:numPr><w:outlineLvl w:val="0"/></w:pPr></w:style>
<w:style w:type="paragraph" w:styleId="Heading2"><w:name w:val="heading 2"/><w:basedOn w:val="Normal"/>
  <w:pPr><w:numPr><w:ilvl w:val="1"/><w:numId w:val="7"/></w:numPr><w:outlineLvl w:val="1"/></w:pPr></w:style>
<w:style w:type="paragraph" w:styleId="Heading3"><w:name w:val="heading 3"/><w:basedOn w:val="Normal"/>
  <w:pPr><w:numPr><w:ilvl w:val="2"/><w:numId w:val="7"/></w:numPr><w:outlineLvl w:val="2"/></w:pPr></w:style>
<w:style w:type="paragraph" w:styleId="Heading4"><w:name w:val="heading 4"/><w:basedOn w:val="Normal"/>
  <w:pPr><w:outlineLvl w:val="3"/></w:pPr></w:style>
<w:style w:type="paragraph" w:styleId="ListParagraph"><w:name w:val="List Paragraph"/><w:basedOn w:val="Normal"/></w:style>
</w:styles>)XML";

// List 7 is the headings' outline and list 8 an ordinary one. Only the first level names its
// heading style here; for the other two the tie is in the styles, which name their level of list
// 7. The level texts contain the numbers above them, "%1.%2." for the second.
const char* const kHeadingNumbering = R"XML(<?xml version="1.0"?>
<w:numbering xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">
<w:abstractNum w:abstractNumId="2"><w:lvl w:ilvl="0"><w:start w:val="1"/><w:numFmt w:val="decimal"/>
  <w:lvlText w:val="%1."/><w:pStyle w:val="Heading1"/></w:lvl>
  <w:lvl w:ilvl="1"><w:start w:val="1"/><w:numFmt w:val="decimal"/><w:lvlText w:val="%1.%2."/></w:lvl>
  <w:lvl w:ilvl="2"><w:start w:val="1"/><w:numFmt w:val="lowerLetter"/><w:lvlText w:val="%1.%2.%3)"/></w:lvl>
</w:abstractNum>
<w:abstractNum w:abstractNumId="3"><w:lvl w:ilvl="0"><w:start w:val="1"/><w:numFmt w:val="decimal"/>
  <w:lvlText w:val="%1."/></w:lvl></w:abstractNum>
<w:num w:numId="7"><w:abstractNumId w:val="2"/></w:num>
<w:num w:numId="8"><w:abstractNumId w:val="3"/></w:num>
</w:numbering>)XML";

// Levels count from 1 here, as in the names of the heading styles, unlike Item, where they count
// from 0.
std::string Heading(const std::string& text, int level)
{
    return Paragraph(text, "<w:pStyle w:val=\"Heading" + std::to_string(level) + "\"/>");
}

TEST(DOCXReaderTest, HeadingsNumberedThroughAListArriveAsTheOutlineStyle)
{
    // Two chapters with sub-headings, so each level has to go up and to start again: "Alpha one
    // two" follows its sibling, and "Beta one" must be back at 1 under chapter 2. A heading
    // without numbering and an ordinary list stand among them.
    const std::string body = Heading("Alpha", 1) + Paragraph("Body words") + Heading("Alpha one", 2) +
                             Heading("Alpha one one", 3) + Heading("Alpha one two", 3) + Heading("Alpha two", 2) +
                             Heading("Unnumbered fourth", 4) + Heading("Beta", 1) + Heading("Beta one", 2) +
                             Heading("Beta one one", 3) + Item("listed item", 8, 0) + Item("next item", 8, 0);
    // Built once and read for each case below, so the cases differ only in what the project hands
    // in.
    const std::string package =
        Zip(Package(body, {{"word/styles.xml", kHeadingStyles}, {"word/numbering.xml", kHeadingNumbering}}));

    struct Handed
    {
        // Says which project setup this is, and is printed with a failure.
        const char* what;
        // Fills the handler's outline styles before the load. It may be empty, which is why the
        // call below tests it first.
        std::function<void(wxRichTextOutlineStyleList&)> before;
        const char* firstName;
        // How many outline styles there must be afterwards. The import adds one only when there
        // was none.
        size_t count;
    };
    const std::vector<Handed> cases = {
        {"no outline style of the project's", nullptr, "Outline", 1},
        {"the project's two outline styles: the first takes Word's numbering",
         [](wxRichTextOutlineStyleList& list) {
             wxRichTextOutlineStyle mine;
             mine.m_name = "Mine";
             // Belongs to the project and not to the document. The numbers of top-level headings
             // must show it, which proves that the document's numbering was laid over the
             // project's style without wiping the rest of it.
             mine.GetItem(0).m_separatorBefore = "Chapter ";
             list.AddOutlineStyle(mine);
             wxRichTextOutlineStyle other;
             other.m_name = "Other";
             list.AddOutlineStyle(other);
         },
         "Mine", 2},
    };
    for (const Handed& handed : cases) {
        SCOPED_TRACE(handed.what);
        ReadDOCX read(package, "doc.docx", [&handed](ReadDOCX& r) {
            if (handed.before)
                handed.before(r.handler.GetOutlineStyles());
        });
        ASSERT_TRUE(read.ok) << read.handler.GetError();
        const wxRichTextOutlineStyleList& outlines = read.handler.GetOutlineStyles();
        // The later checks index into the list, so a wrong count ends the case here.
        ASSERT_EQ(outlines.GetCount(), handed.count);
        // Numbering of headings is switched on because the document numbers its headings; the next
        // test shows that it stays off otherwise.
        EXPECT_TRUE(outlines.m_autoNumbering);
        const wxRichTextOutlineStyle& outline = outlines.GetItem(0);
        EXPECT_EQ(outline.m_name, handed.firstName);
        // An outline style has ten levels, of which this document describes three. The others must
        // be there and stay without numbering.
        ASSERT_EQ(outline.GetCount(), 10u);
        EXPECT_EQ(outline.GetItem(0).m_paragraphStyle, "Heading 1");
        EXPECT_EQ(outline.GetItem(0).m_numberingStyle, wxTEXT_ATTR_BULLET_STYLE_ARABIC | wxTEXT_ATTR_BULLET_STYLE_PERIOD);
        EXPECT_EQ(outline.GetItem(1).m_numberingStyle, wxTEXT_ATTR_BULLET_STYLE_ARABIC | wxTEXT_ATTR_BULLET_STYLE_PERIOD);
        EXPECT_EQ(outline.GetItem(2).m_paragraphStyle, "Heading 3");
        // The third level is a letter with a closing bracket. The numbers above it in the level's
        // text do not show in this style value; they are seen in the finished bullet texts below.
        EXPECT_EQ(outline.GetItem(2).m_numberingStyle,
                  wxTEXT_ATTR_BULLET_STYLE_LETTERS_LOWER | wxTEXT_ATTR_BULLET_STYLE_RIGHT_PARENTHESIS);
        // A level Word did not number stays unnumbered.
        EXPECT_EQ(outline.GetItem(3).m_numberingStyle, 0);
        if (handed.count > 1) {
            EXPECT_EQ(outlines.GetItem(1).m_name, "Other");
        }

        // The project's text stands only before numbers of the first level: "Chapter 1." but
        // "1.1.", although the second level's number repeats the first.
        const wxString before = handed.count > 1 ? "Chapter " : "";
        const std::vector<std::pair<const char*, wxString>> numbers = {
            {"Alpha", before + "1."},        {"Alpha one", "1.1."},   {"Alpha one one", "1.1.a)"},
            {"Alpha one two", "1.1.b)"},     {"Alpha two", "1.2."},   {"Beta", before + "2."},
            {"Beta one", "2.1."},            {"Beta one one", "2.1.a)"}};
        for (const auto& [text, number] : numbers) {
            const wxRichTextAttr& own = read.ParagraphWith(text)->GetAttributes();
            EXPECT_EQ(own.GetBulletText(), number) << text;
            // An exact comparison and not a test of one bit: the finished number is stored as the
            // bullet's text, so no flag for a kind of number or for punctuation may be left over,
            // or the number could be decorated twice.
            EXPECT_EQ(own.GetBulletStyle(), wxTEXT_ATTR_BULLET_STYLE_SYMBOL) << text;
            // A heading numbered by the outline must not belong to a list as well, which would
            // count it a second time.
            EXPECT_TRUE(own.GetListStyleName().empty()) << text;
        }
        EXPECT_EQ(read.NamedStyle("Alpha one two"), "Heading 3");
        EXPECT_TRUE(read.ParagraphWith("Unnumbered fourth")->GetAttributes().GetBulletText().empty());
        // A list that is no heading stays a list.
        EXPECT_FALSE(read.ParagraphWith("listed item")->GetAttributes().GetListStyleName().empty());
        // The ordinary list counts for itself, from 1 to 2, untouched by the headings before it.
        EXPECT_EQ(read.ParagraphWith("next item")->GetAttributes().GetBulletNumber(), 2);
    }
}

TEST(DOCXReaderTest, HeadingsWithoutWordsNumberingKeepTheOutlineStyleHandedIn)
{
    // A heading of the fourth level, which has no numbering, and an item of an ordinary list:
    // nothing here concerns the outline.
    const std::string body = Heading("Plain four", 4) + Item("listed item", 8, 0);
    // The second level numbered, but no top-level heading: the numbering is not Word's outline.
    const std::string deeper = Heading("Only second", 2) + Heading("Second again", 2);
    for (const std::string& text : {body, deeper}) {
        // Turns one setting away from what the checks would find by default, so they can tell that
        // the list handed in was kept and not replaced by a new one.
        ReadDOCX read(Zip(Package(text, {{"word/styles.xml", kHeadingStyles}, {"word/numbering.xml", kHeadingNumbering}})),
                      "doc.docx", [](ReadDOCX& r) { r.handler.GetOutlineStyles().m_autoUpdate = false; });
        ASSERT_TRUE(read.ok) << read.handler.GetError();
        const wxRichTextOutlineStyleList& outlines = read.handler.GetOutlineStyles();
        ASSERT_EQ(outlines.GetCount(), 1u);
        EXPECT_EQ(outlines.GetItem(0).m_name, "Outline");
        // Numbering stays off in both documents, even where second-level headings do name a list.
        EXPECT_FALSE(outlines.m_autoNumbering);
        EXPECT_FALSE(outlines.m_autoUpdate);
        // Each of the two documents holds only one of these headings, so the lookup may come back
        // empty and is tested before use.
        for (const char* heading : {"Plain four", "Only second"})
            if (wxRichTextParagraph* paragraph = read.ParagraphWith(heading)) {
                EXPECT_NE(paragraph->GetAttributes().GetBulletStyle(), wxTEXT_ATTR_BULLET_STYLE_SYMBOL) << heading;
            }
    }
}

// --- The document's defaults ---------------------------------------------------------------------------

std::string DefaultsStyles(const std::string& runDefaults)
{
    return "<?xml version=\"1.0\"?><w:styles xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
           "<w:docDefaults><w:rPrDefault><w:rPr>" +
           runDefaults +
           "</w:rPr></w:rPrDefault><w:pPrDefault><w:pPr><w:spacing w:after=\"200\"/></w:pPr></w:pPrDefault>"
           "</w:docDefaults>"
           "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:name w:val=\"Normal\"/></w:style>"
           "<w:style w:type=\"paragraph\" w:styleId=\"Quote\"><w:name w:val=\"Quote\"/><w:basedOn w:val=\"Normal\"/>"
           "<w:rPr><w:i/></w:rPr></w:style></w:styles>";
}

struct DefaultsCase
{
    // Printed with a failure; it says where the defaults should go and what should be added to
    // them.
    const char* what;
    // Raw XML for the default run formatting, such as a size in half points, where 22 means 11
    // points.
    std::string runDefaults;
    // Whether the defaults stay apart in the sheet, or are written into the style without a base
    // so that the others inherit them.
    bool keepInSheet;
    // Whether a typeface has to be given when the document names none.
    bool ensureFonts;
    // In the sheet's default attributes: face (empty for none), points (0 for none).
    wxString sheetFace;
    int sheetPoints;
    // What "Normal" shows: face (empty for none), points (0 for none), spacing after (-1 for none).
    wxString normalFace;
    int normalPoints;
    int normalAfter;
};

TEST(DOCXReaderTest, DocumentDefaultsGoIntoTheStylesOrIntoTheSheet)
{
    // The rows pair the two places with documents that leave something out. In the third row
    // nothing is made up, so no face appears, and in the last a missing size becomes twelve points
    // although no face had to be ensured.
    const std::vector<DefaultsCase> cases = {
        {"into the styles, with faces made sure", "<w:sz w:val=\"22\"/>", false, true, "", 0, "Times New Roman", 11, 35},
        {"into the styles, the document's face for every style", "<w:rFonts w:ascii=\"Georgia\"/><w:sz w:val=\"22\"/>",
         false, true, "", 0, "Georgia", 11, 35},
        {"into the styles, nothing made up", "<w:sz w:val=\"22\"/>", false, false, "", 0, "", 11, 35},
        {"into the sheet, the default face added", "<w:sz w:val=\"22\"/>", true, true, "Times New Roman", 11, "", 0, -1},
        {"into the sheet, the document's face and twelve points", "<w:rFonts w:ascii=\"Georgia\"/>", true, false,
         "Georgia", 12, "", 0, -1},
    };
    for (const DefaultsCase& row : cases) {
        SCOPED_TRACE(row.what);
        ReadDOCX read(Zip(Package(Paragraph("Plain words") + Paragraph("Quoted words", "<w:pStyle w:val=\"Quote\"/>"),
                                  {{"word/styles.xml", DefaultsStyles(row.runDefaults)}})),
                      "doc.docx", [&row](ReadDOCX& r) {
                          r.handler.SetKeepDefaultsInStyleSheet(row.keepInSheet);
                          r.handler.SetEnsureEssentialAttributes(row.ensureFonts);
                      });
        ASSERT_TRUE(read.ok) << read.handler.GetError();
        // With the defaults in the styles this must come out empty, and with the defaults in the
        // sheet the styles must: one set of defaults in both places would count twice when the
        // writer changes one of them.
        const wxRichTextAttr sheetDefaults = GetDefaultAttributesFromSheet(&read.sheet);
        // An unset face and an empty one are made alike here, so the table of cases can write ""
        // for none. The size and the spacing below use 0 and -1 in the same way.
        EXPECT_EQ(sheetDefaults.HasFontFaceName() ? sheetDefaults.GetFontFaceName() : wxString(), row.sheetFace);
        EXPECT_EQ(sheetDefaults.HasFontPointSize() ? sheetDefaults.GetFontSize() : 0, row.sheetPoints);
        if (row.keepInSheet) {
            EXPECT_EQ(sheetDefaults.GetParagraphSpacingAfter(), 35);
        }
        // "Quote" must show the same values as "Normal", since it gets them only through its base.
        for (const char* name : {"Normal", "Quote"}) {
            wxRichTextParagraphStyleDefinition* style = read.sheet.FindParagraphStyle(name);
            ASSERT_TRUE(style) << name;
            const wxRichTextAttr shown = style->GetStyleMergedWithBase(&read.sheet);
            EXPECT_EQ(shown.HasFontFaceName() ? shown.GetFontFaceName() : wxString(), row.normalFace) << name;
            EXPECT_EQ(shown.HasFontPointSize() ? shown.GetFontSize() : 0, row.normalPoints) << name;
            EXPECT_EQ(shown.HasParagraphSpacingAfter() ? shown.GetParagraphSpacingAfter() : -1, row.normalAfter) << name;
        }
        // A style's own formatting must survive wherever the defaults went.
        EXPECT_EQ(read.Shown("Quoted words").GetFontStyle(), wxFONTSTYLE_ITALIC);
    }
}

TEST(DOCXReaderTest, ContextualSpacingJoinsNeighboursOfOneStyle)
{
    // "Body" drops its spacing between neighbours of the same style and has 120 twips, 21 tenths
    // of a millimetre, to drop. "Tight" asks for the same but has no spacing, so there is nothing
    // to take away from it.
    const char* const styles = R"XML(<?xml version="1.0"?>
<w:styles xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">
<w:style w:type="paragraph" w:default="1" w:styleId="Normal"><w:name w:val="Normal"/></w:style>
<w:style w:type="paragraph" w:styleId="Body"><w:name w:val="Body"/><w:basedOn w:val="Normal"/>
  <w:pPr><w:contextualSpacing/><w:spacing w:before="120" w:after="120"/></w:pPr></w:style>
<w:style w:type="paragraph" w:styleId="Tight"><w:name w:val="Tight"/><w:pPr><w:contextualSpacing/></w:pPr></w:style>
</w:styles>)XML";
    const auto body = [](const char* text) { return Paragraph(text, "<w:pStyle w:val=\"Body\"/>"); };
    const auto tight = [](const char* text) { return Paragraph(text, "<w:pStyle w:val=\"Tight\"/>"); };
    // One paragraph alone, then a run of three for the first, middle and last position, then two
    // without spacing, and two in a table cell, whose neighbours are only those within the cell.
    ReadDOCX read(Zip(Package(body("lone") + Paragraph("plain") + body("top") + body("middle") + body("bottom") +
                                  tight("t1") + tight("t2") +
                                  Table("<w:tr><w:tc>" + body("cellA") + body("cellB") + "</w:tc></w:tr>"),
                              {{"word/styles.xml", styles}})));
    ASSERT_TRUE(read.ok) << read.handler.GetError();
    EXPECT_EQ(read.NamedStyle("lone"), "Body");
    // The rich text has no such rule for neighbours, so a variant of the style without the spacing
    // concerned is used: after the first, before and after the middle one, before the last.
    EXPECT_EQ(read.NamedStyle("top"), "Body No Space After");
    EXPECT_EQ(read.NamedStyle("middle"), "Body No Space");
    EXPECT_EQ(read.NamedStyle("bottom"), "Body No Space Before");
    EXPECT_EQ(read.Shown("middle").GetParagraphSpacingBefore(), 0);
    EXPECT_EQ(read.Shown("top").GetParagraphSpacingBefore(), 21);
    // No variant is made where the style has no spacing, so the sheet does not fill with styles
    // that change nothing.
    EXPECT_EQ(read.NamedStyle("t1"), "Tight");
    EXPECT_EQ(read.NamedStyle("cellA"), "Body No Space After");
    EXPECT_EQ(read.NamedStyle("cellB"), "Body No Space Before");
    // The variant stands beside "Body" and has the same base, rather than being based on "Body"
    // itself.
    EXPECT_EQ(read.sheet.FindParagraphStyle("Body No Space")->GetBaseStyle(), "Normal");
}

// A paragraph in a frame over three lines, with raised and enlarged letters, as Word writes a
// dropped capital. The kind is the frame's dropCap value, "drop" or "margin", and extra takes
// further runs after the letters.
std::string DropCapital(const std::string& letters, const std::string& kind = "drop", const std::string& extra = "")
{
    return "<w:p><w:pPr><w:keepNext/><w:framePr w:dropCap=\"" + kind +
           "\" w:lines=\"3\" w:wrap=\"around\" w:vAnchor=\"text\" w:hAnchor=\"text\"/><w:spacing w:line=\"827\"/>"
           "</w:pPr><w:r><w:rPr><w:position w:val=\"-9\"/><w:sz w:val=\"110\"/></w:rPr><w:t>" + letters + "</w:t></w:r>" +
           extra + "</w:p>";
}

// Word writes a dropped capital as a paragraph of its own; here it begins the paragraph it belongs
// to, which drops as many letters, and stands in the book once.
TEST(DOCXReaderTest, DroppedCapitalsJoinTheParagraphTheyBegin)
{
    // One document with the words it must give and the number of letters dropped, where 0 means
    // that no paragraph may have dropped letters.
    struct DropCase
    {
        const char* what;
        std::string body;
        std::vector<wxString> words;
        int dropped;
    };
    // The first two join: "T" and "he" become "The" with one letter dropped, "On" and "ce" become
    // "Once" with two. The others must stay apart: no paragraph follows, the frame drops nothing,
    // a table follows, or the text of 70 letters is too long for a capital.
    const DropCase cases[] = {
        {"one letter", DropCapital("T") + Paragraph("he story begins."), {"The", "story", "begins."}, 1},
        {"in the margin, two letters", DropCapital("On", "margin") + Paragraph("ce upon a time"),
         {"Once", "upon", "a", "time"}, 2},
        {"the last paragraph keeps its letter", Paragraph("Earlier.") + DropCapital("Z"), {"Earlier.", "Z"}, 0},
        {"a frame that drops nothing is no capital",
         "<w:p><w:pPr><w:framePr w:dropCap=\"none\" w:w=\"2000\"/></w:pPr><w:r><w:t>Framed</w:t></w:r></w:p>" +
             Paragraph("text"),
         {"Framed", "text"}, 0},
        {"a capital before a table stays", DropCapital("A") + Table(kTwoByTwo), {"A", "nw", "ne", "sw", "se"}, 0},
        {"a long text in a frame is no capital", DropCapital(Repeat("x", 70)) + Paragraph("next"),
         {wxString('x', 70), "next"}, 0},
    };
    for (const DropCase& c : cases) {
        SCOPED_TRACE(c.what);
        ReadDOCX read(Zip(Package(c.body)));
        ASSERT_TRUE(read.ok) << read.handler.GetError();
        // If the letters were joined and also left in their own paragraph, or joined with a blank,
        // the words would differ here.
        EXPECT_EQ(read.Words(), c.words);
        int dropped = 0;
        for (wxRichTextParagraph* paragraph : read.Paragraphs()) {
            const RichTextAttributeRecord record = ReadObjectAdvancedAttributes(paragraph);
            if (!record.HasDropCaps())
                continue;
            EXPECT_TRUE(record.m_dropCapsEnabled);
            // The number of lines comes from the frame's w:lines, while the number of letters is
            // counted from the text that was joined.
            EXPECT_EQ(record.m_dropCapsLineCount, 3);
            dropped = record.m_dropCapsCharCount;
        }
        EXPECT_EQ(dropped, c.dropped);
    }

    // A file of nothing but capitals costs one walk.
    ReadDOCX many(Zip(Package(Repeat(DropCapital("T") + Paragraph("he"), 5000))));
    ASSERT_TRUE(many.ok);
    // Five thousand pairs must give five thousand whole words, so every capital is joined to its
    // own paragraph and none is passed over in the bulk.
    EXPECT_EQ(many.Words(), std::vector<wxString>(5000, "The"));
}

TEST(DOCXReaderTest, StylesLosePageBreaksWhenAsked)
{
    // The heading style asks for a new page before each chapter. The body also has a plain
    // paragraph with a break of its own, so the option can be seen to touch one and not the other.
    const std::string styles =
        "<?xml version=\"1.0\"?><w:styles xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
        "<w:style w:type=\"paragraph\" w:styleId=\"Heading1\"><w:name w:val=\"heading 1\"/>"
        "<w:pPr><w:pageBreakBefore/></w:pPr></w:style></w:styles>";
    const std::string body = Paragraph("Chapter", "<w:pStyle w:val=\"Heading1\"/>") +
                             Paragraph("Own break", "<w:pageBreakBefore/>");
    // Both settings are read, so the check below is the expected value itself: the style has its
    // break exactly when removal is off.
    for (const bool remove : {false, true}) {
        SCOPED_TRACE(remove);
        ReadDOCX read(Zip(Package(body, {{"word/styles.xml", styles}})), "doc.docx",
                      [remove](ReadDOCX& r) { r.handler.SetRemovePageBreaks(remove); });
        ASSERT_TRUE(read.ok) << read.handler.GetError();
        wxRichTextParagraphStyleDefinition* heading = read.sheet.FindParagraphStyle("Heading 1");
        ASSERT_TRUE(heading);
        EXPECT_EQ(heading->GetStyle().HasPageBreak(), !remove);
        // A break the writer put on a paragraph of its own is the writer's.
        EXPECT_TRUE(read.Shown("Own break").HasPageBreak());
    }
}

TEST(DOCXReaderTest, AStyleGivingOneIndentTakesTheOtherFromItsBase)
{
    // Each style gives one of the two indents and leaves the other to its base. The rich text
    // stores first-line indent and offset together, so a half given alone has to be completed from
    // the base before it can be converted.
    const char* const styles = R"XML(<?xml version="1.0"?>
<w:styles xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">
<w:style w:type="paragraph" w:default="1" w:styleId="Normal"><w:name w:val="Normal"/></w:style>
<w:style w:type="paragraph" w:styleId="Body"><w:name w:val="Body"/><w:basedOn w:val="Normal"/>
  <w:pPr><w:ind w:left="1134" w:firstLine="283"/></w:pPr></w:style>
<w:style w:type="paragraph" w:styleId="Quote"><w:name w:val="Quote"/><w:basedOn w:val="Body"/>
  <w:pPr><w:ind w:firstLine="0"/></w:pPr></w:style>
<w:style w:type="paragraph" w:styleId="Hang"><w:name w:val="Hanging Body"/><w:basedOn w:val="Normal"/>
  <w:pPr><w:ind w:left="1134" w:hanging="567"/></w:pPr></w:style>
<w:style w:type="paragraph" w:styleId="Deeper"><w:name w:val="Deeper"/><w:basedOn w:val="Hang"/>
  <w:pPr><w:ind w:left="1701"/></w:pPr></w:style>
<w:style w:type="paragraph" w:styleId="LoopA"><w:name w:val="Loop A"/><w:basedOn w:val="LoopB"/>
  <w:pPr><w:ind w:firstLine="100"/></w:pPr></w:style>
<w:style w:type="paragraph" w:styleId="LoopB"><w:name w:val="Loop B"/><w:basedOn w:val="LoopA"/></w:style>
</w:styles>)XML";
    ReadDOCX read(Zip(Package(Paragraph("quoted", "<w:pStyle w:val=\"Quote\"/>") +
                                  Paragraph("deeper", "<w:pStyle w:val=\"Deeper\"/>") +
                                  Paragraph("looped", "<w:pStyle w:val=\"LoopA\"/>"),
                              {{"word/styles.xml", styles}})));
    ASSERT_TRUE(read.ok) << read.handler.GetError();
    // Left 1134 twips, 200 tenths of a millimetre, comes from the base, and the style's own first
    // line of 0 takes the base's 283 away. Taking the style alone would lose the left indent.
    EXPECT_EQ(read.Shown("quoted").GetLeftIndent(), 200);
    EXPECT_EQ(read.Shown("quoted").GetLeftSubIndent(), 0);
    // Left 1701 is 300 and the base's hanging 567 is 100, so the first line stands at 300 - 100 =
    // 200 and the others 100 further in.
    EXPECT_EQ(read.Shown("deeper").GetLeftIndent(), 200);
    EXPECT_EQ(read.Shown("deeper").GetLeftSubIndent(), 100);
    // Base styles that name each other in a ring end the search rather than the import.
    EXPECT_THAT(read.Words(), testing::ElementsAre("quoted", "deeper", "looped"));
}

// --- Documents of real producers --------------------------------------------------------------------

std::string FileBytes(const wxString& path)
{
    // Read in binary mode, and into a string sized from the file's length, since a package
    // contains null bytes.
    wxFFile file(path, "rb");
    std::string bytes(size_t(file.Length()), '\0');
    file.Read(&bytes[0], bytes.size());
    return bytes;
}

// The Word document LibreOffice makes of an HTML source in the folder: out/<name>.docx.
bool ConvertWithLibreOffice(const TempDir& folder, const wxString& html, std::string& said)
{
    // LibreOffice lets one process use a profile at a time. A profile inside the test's own folder
    // keeps it apart from a running office and from the settings of whoever runs the tests.
    const std::string profile = "-env:UserInstallation=file://" + folder.File("profile").ToStdString();
    // Runs in the folder, so the source may be named without its path. LibreOffice names the
    // result after the source, so "book.html" must turn up as out/book.docx, and what the program
    // printed is handed back for the failure message.
    return Produce(FindFileInPath("soffice").ToStdString(),
                   {profile, "--headless", "--norestore", "--writer", "--convert-to", "docx:MS Word 2007 XML",
                    "--outdir", "out", html.ToStdString()},
                   folder.Path(), folder.File("out/" + wxFileName(html).GetName() + ".docx"), said);
}

struct Expectation
{
    // Names the feature; together with the producer it labels a failure.
    const char* feature;
    // Checks one feature on a document that has already been loaded. Checks must leave it
    // unchanged, since the rows of a producer share one load.
    std::function<void(ReadDOCX&)> check;
};

// The words of the source without list numbers or bullets, since those are paragraph attributes
// and no text. A full stop stays with its word, as in "text.", because words are divided at blanks
// only.
const std::vector<wxString> kWords = {"Opening", "Chapter", "First", "words", "here", "with", "bold",
                                      "and", "slanted", "and", "lined", "text.", "Second", "level",
                                      "Third", "level", "apple", "banana", "cherry", "one", "two",
                                      "nested", "three", "Closing", "line."};

std::vector<Expectation> CommonRows()
{
    // Rows that must hold for both producers. They ask what the reader shows rather than how it
    // was written, because the producers use different styles and lists for the same thing.
    return {{"words in order, none doubled",
             [](ReadDOCX& read) { EXPECT_THAT(read.Words(), testing::ElementsAreArray(kWords)); }},

            {"heading levels",
             [](ReadDOCX& read) {
                 EXPECT_EQ(read.NamedStyle("Opening Chapter"), "Heading 1");
                 EXPECT_EQ(read.NamedStyle("Second level"), "Heading 2");
                 EXPECT_EQ(read.NamedStyle("Third level"), "Heading 3");
                 EXPECT_EQ(read.Shown("Second level").GetOutlineLevel(), 2);
             }},
            {"bold, italic, underline",
             [](ReadDOCX& read) {
                 EXPECT_EQ(read.Shown("bold").GetFontWeight(), wxFONTWEIGHT_BOLD);
                 // The first word stands in the same paragraph as the bold one, so bold must have
                 // been put on the run and not on the paragraph.
                 EXPECT_NE(read.Shown("First").GetFontWeight(), wxFONTWEIGHT_BOLD);
                 EXPECT_EQ(read.Shown("slanted").GetFontStyle(), wxFONTSTYLE_ITALIC);
                 EXPECT_TRUE(read.Shown("lined").GetFontUnderlined());
             }},
            {"bullets and numbers with levels",
             [](ReadDOCX& read) {
                 const auto attributes = [&read](const char* text) { return read.ParagraphWith(text)->GetAttributes(); };
                 EXPECT_TRUE(attributes("banana").HasListStyleName());
                 // Either kind of bullet is accepted, since the producers choose different
                 // characters for it. A number is not accepted.
                 EXPECT_TRUE(attributes("banana").GetBulletStyle() &
                             (wxTEXT_ATTR_BULLET_STYLE_STANDARD | wxTEXT_ATTR_BULLET_STYLE_SYMBOL));
                 EXPECT_FALSE(attributes("banana").GetBulletStyle() & wxTEXT_ATTR_BULLET_STYLE_ARABIC);
                 // "three" follows a nested item and must still be the third, so the nested list
                 // may not disturb the count around it.
                 EXPECT_EQ(attributes("two").GetBulletNumber(), 2);
                 EXPECT_EQ(attributes("three").GetBulletNumber(), 3);
                 EXPECT_NE(attributes("nested").GetListStyleName(), wxString());
                 // Only a difference is asked for, as each producer has its own indents.
                 EXPECT_NE(attributes("nested").GetLeftIndent(), attributes("two").GetLeftIndent());
             }}};
}

// Pandoc marks where each heading starts with a bookmark; LibreOffice does so only for headings that
// something refers to.
const Expectation kHeadingBookmarks = {
    "a bookmark where each heading starts", [](ReadDOCX& read) {
        // Two headings of different levels are enough to show that it is not just the first one.
        for (const char* heading : {"Opening Chapter", "Second level"}) {
            wxRichTextParagraph* paragraph = read.ParagraphWith(heading);
            ASSERT_TRUE(paragraph);
            wxRichTextSpecialObject special;
            // The bookmark must be the paragraph's first child. A link to it has to land at the
            // start of the heading and not behind its words.
            EXPECT_TRUE(paragraph->GetChildCount() > 0 && special.ReadFromObject(paragraph->GetChild(0)) &&
                        special.GetTemplateName() == "bookmark")
                << heading;
        }
    }};

// Loads once and runs the common rows, then the producer's own. The assertions in it end only this
// function, so callers use it as their last step.
void CheckRows(const std::string& bytes, const char* producer, const std::vector<Expectation>& extra = {})
{
    ReadDOCX read(bytes, "book.docx");
    ASSERT_TRUE(read.ok) << read.handler.GetError();
    std::vector<Expectation> rows = CommonRows();
    rows.insert(rows.end(), extra.begin(), extra.end());
    for (const Expectation& row : rows) {
        // Each row gets its own label, so one run can show several features failing, each under
        // producer and name.
        SCOPED_TRACE(std::string(producer) + " / " + row.feature);
        row.check(read);
    }
}

// Word's styles name the theme's typefaces: headings the heading face, the rest the body face, unless
// a style gives a face of its own.
TEST(DOCXReaderTest, ThemeTypefacesBecomeTheFacesOfTheirStyles)
{
    // The theme names one face for headings and one for the body; neither exists, so a match can
    // only come from the theme.
    const std::string theme =
        "<?xml version=\"1.0\"?><a:theme xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
        "name=\"Office\"><a:themeElements><a:fontScheme name=\"Office\"><a:majorFont><a:latin typeface=\"Heading Face\"/>"
        "</a:majorFont><a:minorFont><a:latin typeface=\"Body Face\"/></a:minorFont></a:fontScheme></a:themeElements>"
        "</a:theme>";
    // The defaults point at the body face and the heading style at the heading face. "Fixed" gives
    // a face by name beside a theme reference, and "Under", based on it, gives only a theme
    // reference.
    const std::string styles =
        "<?xml version=\"1.0\"?><w:styles xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
        "<w:docDefaults><w:rPrDefault><w:rPr><w:rFonts w:asciiTheme=\"minorHAnsi\" w:hAnsiTheme=\"minorHAnsi\"/>"
        "</w:rPr></w:rPrDefault></w:docDefaults>"
        "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:name w:val=\"Normal\"/></w:style>"
        "<w:style w:type=\"paragraph\" w:styleId=\"Heading1\"><w:name w:val=\"heading 1\"/><w:basedOn w:val=\"Normal\"/>"
        "<w:rPr><w:rFonts w:asciiTheme=\"majorHAnsi\" w:hAnsiTheme=\"majorHAnsi\"/></w:rPr></w:style>"
        "<w:style w:type=\"paragraph\" w:styleId=\"Fixed\"><w:name w:val=\"Fixed Heading\"/><w:basedOn w:val=\"Normal\"/>"
        "<w:rPr><w:rFonts w:ascii=\"Own Face\" w:asciiTheme=\"majorHAnsi\"/></w:rPr></w:style>"
        "<w:style w:type=\"paragraph\" w:styleId=\"Under\"><w:name w:val=\"Under Fixed\"/><w:basedOn w:val=\"Fixed\"/>"
        "<w:rPr><w:rFonts w:asciiTheme=\"majorHAnsi\"/></w:rPr></w:style></w:styles>";
    const std::string body = Paragraph("Chapter", "<w:pStyle w:val=\"Heading1\"/>") + Paragraph("Body words") +
                             Paragraph("Own", "<w:pStyle w:val=\"Fixed\"/>") +
                             Paragraph("Inherited", "<w:pStyle w:val=\"Under\"/>");
    ReadDOCX read(Zip(Package(body, {{"word/styles.xml", styles}, {"word/theme/theme1.xml", theme}})));
    ASSERT_TRUE(read.ok) << read.handler.GetError();
    EXPECT_EQ(read.Shown("Chapter").GetFontFaceName(), "Heading Face");
    EXPECT_EQ(read.Shown("Body words").GetFontFaceName(), "Body Face");
    // A face given by name wins over the theme reference beside it.
    EXPECT_EQ(read.Shown("Own").GetFontFaceName(), "Own Face");
    // The style has a theme reference of its own, yet the named face from its base holds.
    EXPECT_EQ(read.Shown("Inherited").GetFontFaceName(), "Own Face");

    // Without a theme nothing is made up, unless the caller asks for every style to have a face.
    ReadDOCX plain(Zip(Package(body, {{"word/styles.xml", styles}})), "doc.docx",
                   [](ReadDOCX& r) { r.handler.SetEnsureEssentialAttributes(false); });
    ASSERT_TRUE(plain.ok);
    // Without the theme part the reference cannot be resolved. With the adding of essential
    // attributes switched off, the face stays unset rather than being filled with a default.
    EXPECT_FALSE(plain.Shown("Chapter").HasFontFaceName());

    // Only the rest of the test needs Pandoc. Everything above has been checked by the time the
    // test is marked as skipped.
    if (FindFileInPath("pandoc").empty())
        GTEST_SKIP() << "pandoc is not installed (scripts/setup-deps.sh installs it)";
    TempDir folder;
    WriteFileText(folder.File("fonts.md"), "# Heading words\n\nBody words.\n");
    std::string said;
    ASSERT_TRUE(Produce(FindFileInPath("pandoc").ToStdString(), {"fonts.md", "-o", "fonts.docx"}, folder.Path(),
                        folder.File("fonts.docx"), said))
        << said;
    // Pandoc's own theme: headings in one face, the body in another.
    ReadDOCX made(FileBytes(folder.File("fonts.docx")));
    ASSERT_TRUE(made.ok) << made.handler.GetError();
    // These are the faces of Pandoc's own default theme, read with substitution off, so they
    // appear although the machine may not have them.
    EXPECT_EQ(made.Shown("Heading words").GetFontFaceName(), "Calibri");
    EXPECT_EQ(made.Shown("Body words").GetFontFaceName(), "Cambria");

    // Pandoc's theme names faces few machines outside Word's have: the body's has a row in the
    // writer's table, the headings' has none and takes the default font.
    wxStringTable forPandoc;
    forPandoc.SetString("Cambria", "Gelasio, DejaVu Serif");
    // The installed fonts are set by hand, so the outcome does not depend on the machine. Of the
    // row's two choices for the body face the first is not in the list, so the second must be
    // taken.
    ReadDOCX substituted(FileBytes(folder.File("fonts.docx")), "fonts.docx", [&forPandoc](ReadDOCX& load) {
        wxArrayString installed;
        installed.Add("DejaVu Serif");
        installed.Add("DejaVu Sans");
        load.handler.SetInstalledFontNames(installed);
        load.handler.SetFontSubstitutionMethod(2);
        load.handler.SetFontSubstitutions(&forPandoc);
        load.handler.SetDefaultFontName("DejaVu Sans");
    });
    ASSERT_TRUE(substituted.ok) << substituted.handler.GetError();
    EXPECT_EQ(substituted.Shown("Body words").GetFontFaceName(), "DejaVu Serif");
    // The heading's face has no row in the table and is not installed, so the default font takes
    // its place.
    EXPECT_EQ(substituted.Shown("Heading words").GetFontFaceName(), "DejaVu Sans");
}

// Faces the document names that this machine lacks are replaced by the method the writer chose,
// from their own table of replacements or Word's names for the old generic faces, else by the
// default font. The installed fonts are given, so the cases hold on any machine.
TEST(DOCXReaderTest, FacesTheMachineLacksAreSubstituted)
{
    // Two theme faces with nearly the same name: one has a row in the table of replacements and
    // the other may or may not be installed, so a loose comparison of names would show.
    const std::string theme =
        "<?xml version=\"1.0\"?><a:theme xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
        "name=\"Office\"><a:themeElements><a:fontScheme name=\"Office\"><a:majorFont><a:latin typeface=\"Calibri Light\"/>"
        "</a:majorFont><a:minorFont><a:latin typeface=\"Calibri\"/></a:minorFont></a:fontScheme></a:themeElements>"
        "</a:theme>";
    // Five ways to name a face: through the defaults, through the heading's theme face, by an old
    // generic name, in a style the project already has, and in a character style.
    const std::string styles =
        "<?xml version=\"1.0\"?><w:styles xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
        "<w:docDefaults><w:rPrDefault><w:rPr><w:rFonts w:asciiTheme=\"minorHAnsi\"/></w:rPr></w:rPrDefault>"
        "</w:docDefaults>"
        "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:name w:val=\"Normal\"/></w:style>"
        "<w:style w:type=\"paragraph\" w:styleId=\"Heading1\"><w:name w:val=\"heading 1\"/><w:basedOn w:val=\"Normal\"/>"
        "<w:rPr><w:rFonts w:asciiTheme=\"majorHAnsi\"/></w:rPr></w:style>"
        "<w:style w:type=\"paragraph\" w:styleId=\"Old\"><w:name w:val=\"Old Face\"/><w:basedOn w:val=\"Normal\"/>"
        "<w:rPr><w:rFonts w:ascii=\"Swiss Sans\"/></w:rPr></w:style>"
        "<w:style w:type=\"paragraph\" w:styleId=\"ProjectBody\"><w:name w:val=\"Project Body\"/>"
        "<w:rPr><w:rFonts w:ascii=\"Swiss Sans\"/></w:rPr></w:style>"
        "<w:style w:type=\"character\" w:styleId=\"Code\"><w:name w:val=\"Code\"/>"
        "<w:rPr><w:rFonts w:ascii=\"Consolas\"/></w:rPr></w:style></w:styles>";
    const std::string body = Paragraph("Chapter", "<w:pStyle w:val=\"Heading1\"/>") + Paragraph("Body words") +
                             Paragraph("Generic", "<w:pStyle w:val=\"Old\"/>") +
                             Paragraph("Project's own", "<w:pStyle w:val=\"ProjectBody\"/>");
    const std::string bytes = Zip(Package(body, {{"word/styles.xml", styles}, {"word/theme/theme1.xml", theme}}));
    wxStringTable replacements;
    // The first choice is never in the list of installed fonts, so the second must be found. The
    // row for Consolas offers only a face that is not installed, which separates the methods that
    // insist on an installed face from the one that does not.
    replacements.SetString("Calibri Light", "Not Here, DejaVu Sans");
    replacements.SetString("Consolas", "Mono Missing");

    // Times New Roman is in neither list, and yet it is the expected result in several rows: the
    // default font is used as the last resort without asking whether it is installed.
    const char* const withCalibri[] = {"Calibri", "Arial", "DejaVu Sans"};
    const char* const withoutCalibri[] = {"Arial", "DejaVu Sans"};
    // One method with the faces expected in four places. Only whether Calibri is installed changes
    // besides the method.
    struct Case
    {
        const char* name;
        int method;
        bool calibriInstalled;
        const char* heading;
        const char* body;
        const char* generic;
        const char* code;
    };
    // "Always" replaces even Calibri, which is installed. "If not found" leaves installed faces
    // alone, and with none of the offered ones installed takes the default. "Minimal" and
    // "compatibility" pass over the writer's table, and the latter leaves character styles as they
    // are.
    const Case cases[] = {
        {"never", 0, true, "Calibri Light", "Calibri", "Swiss Sans", "Consolas"},
        {"always: the table's first installed choice, else its first", 1, true, "DejaVu Sans", "Times New Roman",
         "Arial", "Mono Missing"},
        {"if not found: the first installed choice", 2, true, "DejaVu Sans", "Calibri", "Arial", "Times New Roman"},
        {"if not found, no Calibri here", 2, false, "DejaVu Sans", "Times New Roman", "Arial", "Times New Roman"},
        {"minimal: the user's table is not used", 3, true, "Times New Roman", "Calibri", "Arial", "Times New Roman"},
        {"compatibility: paragraph styles only", 4, true, "Times New Roman", "Calibri", "Arial", "Consolas"},
        {"an unknown method counts as if not found", 17, true, "DejaVu Sans", "Calibri", "Arial", "Times New Roman"},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        // The lambda captures by reference, which holds because the constructor calls it before
        // returning. Everything is handed in before the load, since substitution happens while the
        // styles are read.
        ReadDOCX read(bytes, "fonts.docx", [&](ReadDOCX& load) {
            wxArrayString installed;
            if (item.calibriInstalled)
                for (const char* face : withCalibri)
                    installed.Add(face);
            else
                for (const char* face : withoutCalibri)
                    installed.Add(face);
            load.handler.SetInstalledFontNames(installed);
            load.handler.SetFontSubstitutionMethod(item.method);
            load.handler.SetFontSubstitutions(&replacements);
            // A style the project already has is the project's: the document neither replaces it
            // nor changes its face.
            wxRichTextAttr own;
            own.SetFontFaceName("Missing Face");
            // Created with new because the sheet takes ownership of the definitions added to it
            // and deletes them itself.
            auto* style = new wxRichTextParagraphStyleDefinition("Project Body");
            style->SetStyle(own);
            load.sheet.AddParagraphStyle(style);
        });
        ASSERT_TRUE(read.ok) << read.handler.GetError();
        EXPECT_EQ(read.Shown("Chapter").GetFontFaceName(), item.heading);
        EXPECT_EQ(read.Shown("Body words").GetFontFaceName(), item.body);
        EXPECT_EQ(read.Shown("Generic").GetFontFaceName(), item.generic);
        // Neither the document's "Swiss Sans" nor a substitute may appear, although the face is
        // not installed: the project's style is kept as it was.
        EXPECT_EQ(read.Shown("Project's own").GetFontFaceName(), "Missing Face");
        wxRichTextCharacterStyleDefinition* code = read.sheet.FindCharacterStyle("Code");
        ASSERT_NE(code, nullptr);
        // Asked of the style itself, since no text in the document uses it.
        EXPECT_EQ(code->GetStyle().GetFontFaceName(), item.code);
    }
}

// The substitution of one face, row by row of Word's own table; an empty face stays empty.
TEST(DOCXReaderTest, WordsGenericFaceNamesHaveTheirOwnRows)
{
    // A handler on its own, with no load: substitution works from the settings alone. The method
    // is left as the handler starts out, which the cases show to be one that replaces missing
    // faces.
    wxRichTextDOCXHandler handler;
    wxArrayString installed;
    installed.Add("Times New Roman");
    installed.Add("Arial");
    handler.SetInstalledFontNames(installed);
    // The generic names are matched inside longer ones too, as in "Times New Roman PS" and
    // "Helvetica Swiss". A face that is installed comes back unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {"Times", "Times New Roman"},         {"Times New Roman PS", "Times New Roman"},   {"Roman", "Times New Roman"},
        {"Swiss", "Arial"},                   {"Helvetica Swiss", "Arial"},     {"Arial", "Arial"},
        {"Unknown Face", "Times New Roman"}, {"", ""},
    };
    for (const auto& [face, expected] : cases)
        EXPECT_EQ(handler.SubstituteFont(face), expected) << face;
    // The default font is the last resort, whatever it is called.
    handler.SetDefaultFontName("Arial");
    EXPECT_EQ(handler.SubstituteFont("Unknown Face"), "Arial");
    // With method 0 the name is returned as it is, even if nothing like it is installed.
    handler.SetFontSubstitutionMethod(0);
    EXPECT_EQ(handler.SubstituteFont("Unknown Face"), "Unknown Face");
}

TEST(DOCXReaderFidelityTest, Pandoc)
{
    if (FindFileInPath("pandoc").empty())
        GTEST_SKIP() << "pandoc is not installed (scripts/setup-deps.sh installs it)";
    TempDir folder;
    // The nested item is indented by four blanks, which Markdown needs to see it as part of the
    // second item. The words are those of the shared list, so the same rows can check both
    // producers.
    WriteFileText(folder.File("book.md"), "# Opening Chapter\n\nFirst words here with **bold** and *slanted* and "
                                      "[lined]{.underline} text.\n\n## Second level\n\n### Third level\n\n"
                                      "- apple\n- banana\n- cherry\n\n1. one\n2. two\n    1. nested\n3. three\n\n"
                                      "Closing line.\n");
    std::string said;
    ASSERT_TRUE(Produce(FindFileInPath("pandoc").ToStdString(), {"book.md", "-o", "book.docx"}, folder.Path(),
                        folder.File("book.docx"), said))
        << said;
    // Pandoc's headings bring bookmarks, so it gets a row of its own besides the common ones.
    CheckRows(FileBytes(folder.File("book.docx")), "Pandoc", {kHeadingBookmarks});
}

TEST(DOCXReaderFidelityTest, LibreOffice)
{
    if (FindFileInPath("soffice").empty())
        GTEST_SKIP() << "soffice is not installed (scripts/setup-deps.sh installs it)";
    TempDir folder;
    // The same content as the Markdown source, in the same order, with the nested list inside its
    // item.
    WriteFileText(folder.File("book.html"),
              "<html><body><h1>Opening Chapter</h1><p>First words here with <b>bold</b> and <i>slanted</i> and "
              "<u>lined</u> text.</p><h2>Second level</h2><h3>Third level</h3><ul><li>apple</li><li>banana</li>"
              "<li>cherry</li></ul><ol><li>one</li><li>two<ol><li>nested</li></ol></li><li>three</li></ol>"
              "<p>Closing line.</p></body></html>");
    std::string said;
    ASSERT_TRUE(ConvertWithLibreOffice(folder, "book.html", said))
        << said;
    CheckRows(FileBytes(folder.File("out/book.docx")), "LibreOffice");
}

TEST(DOCXReaderFidelityTest, DirectCharacterFormattingFromBothProducers)
{
    TempDir folder;
    std::string said;
    // Each producer's half runs only where that program is installed; the two do not depend on
    // each other.
    if (!FindFileInPath("pandoc").empty()) {
        WriteFileText(folder.File("marks.md"), "Some ~~struck~~ and x^raised^ and [little]{.smallcaps} words.\n");
        ASSERT_TRUE(Produce(FindFileInPath("pandoc").ToStdString(), {"marks.md", "-o", "marks.docx"}, folder.Path(),
                            folder.File("marks.docx"), said))
            << said;
        ReadDOCX read(FileBytes(folder.File("marks.docx")), "marks.docx");
        ASSERT_TRUE(read.ok) << read.handler.GetError();
        EXPECT_TRUE(read.Shown("struck").GetTextEffects() & wxTEXT_ATTR_EFFECT_STRIKETHROUGH);
        EXPECT_TRUE(read.Shown("raised").GetTextEffects() & wxTEXT_ATTR_EFFECT_SUPERSCRIPT);
        EXPECT_TRUE(read.Shown("little").GetTextEffects() & wxTEXT_ATTR_EFFECT_SMALL_CAPITALS);
        // A word outside the marks must not have them, which shows that the effects sit on their
        // runs.
        EXPECT_FALSE(read.Shown("Some").GetTextEffects() & wxTEXT_ATTR_EFFECT_STRIKETHROUGH);
    }
    if (!FindFileInPath("soffice").empty()) {
        // One property per word, each with a value unlike the default, so a property that was lost
        // or that spread to its neighbour is noticed.
        WriteFileText(folder.File("marks.html"),
                  "<html><body><p>Plain <s>struck</s> <span style=\"color:#ff0000\">red</span> "
                  "<span style=\"background:#ffff00\">marked</span> <span style=\"font-family:'DejaVu Serif'\">"
                  "serif</span> <span style=\"font-size:18pt\">large</span></p></body></html>");
        ASSERT_TRUE(ConvertWithLibreOffice(folder, "marks.html", said))
            << said;
        ReadDOCX read(FileBytes(folder.File("out/marks.docx")), "marks.docx");
        ASSERT_TRUE(read.ok) << read.handler.GetError();
        EXPECT_TRUE(read.Shown("struck").GetTextEffects() & wxTEXT_ATTR_EFFECT_STRIKETHROUGH);
        // LibreOffice raises the text by a position, which is no superscript of the rich text.
        EXPECT_EQ(read.Shown("red").GetTextColour(), wxColour(255, 0, 0));
        EXPECT_EQ(read.Shown("marked").GetBackgroundColour(), wxColour(255, 255, 0));
        EXPECT_EQ(read.Shown("serif").GetFontFaceName(), "DejaVu Serif");
        // The size is 18 points on this word only; the next check makes sure that the paragraph's
        // first word does not have it.
        EXPECT_EQ(read.Shown("large").GetFontSize(), 18);
        EXPECT_NE(read.Shown("Plain").GetFontSize(), 18);
    }
}

// Tables and lists with restarts as both producers write them, from the same content.
const char* const kTableWords[] = {"Before", "table.", "Wide", "head", "Tall", "cell", "one", "cell", "two", "cell",
                                   "three", "cell", "four", "cell", "five", "one", "two", "Break", "here.", "five",
                                   "six", "After", "table."};

// Both producers write the same two lists: one from 1, then after a paragraph one that starts at
// 5. The second must begin at its own start and not go on with 3.
void CheckRestartedList(ReadDOCX& read)
{
    // The item's paragraph holds the word alone: "cell one" is no item.
    const auto item = [&read](const char* text) -> wxRichTextParagraph* {
        // Compares whole trimmed paragraphs. A search for contained text would find "cell one" in
        // the table first, which is no list item.
        for (wxRichTextParagraph* paragraph : read.Paragraphs())
            if (read.OwnText(paragraph).Trim().Trim(false) == text)
                return paragraph;
        return nullptr;
    };
    // A paragraph that is missing or has no list style is reported by its text. Reading the number
    // without that test would crash on a null pointer or compare a number that means nothing.
    for (const auto& [text, expected] : std::vector<std::pair<const char*, int>>{{"one", 1}, {"two", 2}, {"five", 5}, {"six", 6}})
        if (wxRichTextParagraph* paragraph = item(text); paragraph && paragraph->GetAttributes().HasListStyleName())
            EXPECT_EQ(paragraph->GetAttributes().GetBulletNumber(), expected) << text;
        else
            ADD_FAILURE() << text << " is no list item";
}

TEST(DOCXReaderFidelityTest, TablesAndRestartedListsFromLibreOffice)
{
    if (FindFileInPath("soffice").empty())
        GTEST_SKIP() << "soffice is not installed (scripts/setup-deps.sh installs it)";
    TempDir folder;
    // One cell spans two columns, one spans two rows, one has a colour and one a border unlike its
    // neighbours, so each of these can be checked at a cell of its own.
    WriteFileText(folder.File("table.html"),
              "<html><body><p>Before table.</p><table border=\"1\" cellspacing=\"0\">"
              "<tr><th colspan=\"2\" style=\"background:#ffff00\">Wide head</th><th rowspan=\"2\">Tall</th></tr>"
              "<tr><td>cell one</td><td style=\"border:2px solid #ff0000\">cell two</td></tr>"
              "<tr><td>cell three</td><td>cell four</td><td>cell five</td></tr></table>"
              "<ol><li>one</li><li>two</li></ol><p>Break here.</p><ol start=\"5\"><li>five</li><li>six</li></ol>"
              "<p>After table.</p></body></html>");
    std::string said;
    ASSERT_TRUE(ConvertWithLibreOffice(folder, "table.html", said)) << said;
    ReadDOCX read(FileBytes(folder.File("out/table.docx")), "table.docx");
    ASSERT_TRUE(read.ok) << read.handler.GetError();
    EXPECT_THAT(read.Words(), testing::ElementsAreArray(kTableWords));
    const std::vector<wxRichTextTable*> tables = TablesOf(read);
    ASSERT_EQ(tables.size(), 1u);
    wxRichTextTable* table = tables[0];
    // The checks below address cells by row and column, so a wrong size has to stop the test here.
    ASSERT_EQ(table->GetRowCount(), 3);
    ASSERT_EQ(table->GetColumnCount(), 3);
    EXPECT_EQ(table->GetCell(0, 0)->GetColSpan(), 2);
    EXPECT_EQ(table->GetCell(0, 2)->GetRowSpan(), 2);
    EXPECT_EQ(CellText(read, table->GetCell(1, 1)), "cell two");
    EXPECT_EQ(table->GetCell(0, 0)->GetAttributes().GetBackgroundColour(), wxColour(255, 255, 0));
    // A reference into the cell's own attributes; it is valid as long as the loaded document is.
    const wxTextAttrBorder& red = table->GetCell(1, 1)->GetAttributes().GetTextBoxAttr().GetBorder().GetTop();
    EXPECT_EQ(red.GetColour(), wxColour(255, 0, 0));
    // Only compared with a bound, because the producer converts the two pixels its own way. It
    // must be wider than the half point of an ordinary line.
    EXPECT_GT(red.GetWidth().GetValue(), 50);
    // A cell without a border of its own must still have the one that the table gives to all.
    EXPECT_TRUE(table->GetCell(2, 0)->GetAttributes().GetTextBoxAttr().GetBorder().GetLeft().IsValid());
    CheckRestartedList(read);
}

// LibreOffice writes its outline numbering as Word's: a list whose levels the heading styles name.
TEST(DOCXReaderFidelityTest, OutlineNumberedHeadingsFromLibreOffice)
{
    if (FindFileInPath("soffice").empty())
        GTEST_SKIP() << "soffice is not installed (scripts/setup-deps.sh installs it)";
    TempDir folder;
    // Written as flat OpenDocument because HTML cannot ask for outline numbering. The second and
    // third level display the numbers above them, so they should read "1.1." and "1.1.1.".
    WriteFileText(folder.File("headings.fodt"), R"XML(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.text">
 <office:styles>
  <style:style style:name="Heading_20_1" style:display-name="Heading 1" style:family="paragraph" style:default-outline-level="1"/>
  <style:style style:name="Heading_20_2" style:display-name="Heading 2" style:family="paragraph" style:default-outline-level="2"/>
  <style:style style:name="Heading_20_3" style:display-name="Heading 3" style:family="paragraph" style:default-outline-level="3"/>
  <text:outline-style style:name="Outline">
   <text:outline-level-style text:level="1" style:num-format="1" style:num-suffix="."/>
   <text:outline-level-style text:level="2" style:num-format="1" style:num-suffix="." text:display-levels="2"/>
   <text:outline-level-style text:level="3" style:num-format="1" style:num-suffix="." text:display-levels="3"/>
  </text:outline-style>
 </office:styles>
 <office:body><office:text>
  <text:h text:outline-level="1" text:style-name="Heading_20_1">Alpha</text:h>
  <text:p>Body words</text:p>
  <text:h text:outline-level="2" text:style-name="Heading_20_2">Alpha one</text:h>
  <text:h text:outline-level="3" text:style-name="Heading_20_3">Alpha one one</text:h>
  <text:h text:outline-level="2" text:style-name="Heading_20_2">Alpha two</text:h>
  <text:h text:outline-level="1" text:style-name="Heading_20_1">Beta</text:h>
  <text:h text:outline-level="2" text:style-name="Heading_20_2">Beta one</text:h>
  <text:h text:outline-level="3" text:style-name="Heading_20_3">Beta one one</text:h>
 </office:text></office:body>
</office:document>)XML");
    std::string said;
    ASSERT_TRUE(ConvertWithLibreOffice(folder, "headings.fodt", said)) << said;
    ReadDOCX read(FileBytes(folder.File("out/headings.docx")), "headings.docx");
    ASSERT_TRUE(read.ok) << read.handler.GetError();
    const wxRichTextOutlineStyleList& outlines = read.handler.GetOutlineStyles();
    ASSERT_EQ(outlines.GetCount(), 1u);
    EXPECT_TRUE(outlines.m_autoNumbering);
    for (size_t level = 0; level < 3; ++level) {
        // The outline levels count from 0 and the heading names from 1.
        EXPECT_EQ(outlines.GetItem(0).GetItem(level).m_paragraphStyle, wxString::Format("Heading %d", int(level + 1)));
        EXPECT_EQ(outlines.GetItem(0).GetItem(level).m_numberingStyle,
                  wxTEXT_ATTR_BULLET_STYLE_ARABIC | wxTEXT_ATTR_BULLET_STYLE_PERIOD);
    }
    // Going back to a higher level must start the lower ones again: "Beta one" is 2.1 and not 2.3.
    const std::vector<std::pair<const char*, const char*>> numbers = {
        {"Alpha", "1."},     {"Alpha one", "1.1."}, {"Alpha one one", "1.1.1."}, {"Alpha two", "1.2."},
        {"Beta", "2."},      {"Beta one", "2.1."},  {"Beta one one", "2.1.1."}};
    for (const auto& [text, number] : numbers) {
        wxRichTextParagraph* paragraph = read.ParagraphWith(text);
        ASSERT_TRUE(paragraph) << text;
        EXPECT_EQ(paragraph->GetAttributes().GetBulletText(), number) << text;
        // The heading is numbered by the outline style alone; a list style on it as well would
        // number it twice.
        EXPECT_TRUE(paragraph->GetAttributes().GetListStyleName().empty()) << text;
    }
    EXPECT_TRUE(read.ParagraphWith("Body words")->GetAttributes().GetBulletText().empty());
}

TEST(DOCXReaderFidelityTest, TablesWithTheirStyleAndRestartedListsFromPandoc)
{
    if (FindFileInPath("pandoc").empty())
        GTEST_SKIP() << "pandoc is not installed (scripts/setup-deps.sh installs it)";
    TempDir folder;
    // The second list starts with 5 in the source, which makes Pandoc write a separate start for
    // it. The paragraph between keeps Markdown from seeing one list.
    WriteFileText(folder.File("table.md"), "Before table.\n\n| Name | Value |\n|------|-------|\n| apple | red |\n"
                                       "| pear | green |\n\n1. one\n2. two\n\nBreak here.\n\n5. five\n6. six\n\n"
                                       "After table.\n");
    std::string said;
    ASSERT_TRUE(Produce(FindFileInPath("pandoc").ToStdString(), {"table.md", "-o", "table.docx"}, folder.Path(),
                        folder.File("table.docx"), said))
        << said;
    ReadDOCX read(FileBytes(folder.File("table.docx")), "table.docx");
    ASSERT_TRUE(read.ok) << read.handler.GetError();
    EXPECT_THAT(read.Words(), testing::ElementsAre("Before", "table.", "Name", "Value", "apple", "red", "pear", "green",
                                                   "one", "two", "Break", "here.", "five", "six", "After", "table."));
    const std::vector<wxRichTextTable*> tables = TablesOf(read);
    ASSERT_EQ(tables.size(), 1u);
    wxRichTextTable* table = tables[0];
    ASSERT_EQ(table->GetRowCount(), 3);
    ASSERT_EQ(table->GetColumnCount(), 2);
    // Pandoc's table style puts its header row at the bottom of its cells, through the style's first-row condition.
    const auto box = [table](int row) { return table->GetCell(row, 1)->GetAttributes().GetTextBoxAttr(); };
    EXPECT_EQ(box(0).GetVerticalAlignment(), wxTEXT_BOX_ATTR_VERTICAL_ALIGNMENT_BOTTOM);
    // The alignment belongs to the first-row condition, so a row of data must not have it.
    EXPECT_FALSE(box(1).HasVerticalAlignment());
    // 108 twips, the margin that the table style gives to its cells, reaches the data rows as 19
    // tenths of a millimetre.
    EXPECT_EQ(box(1).GetPadding().GetLeft().GetValue(), 19);
    CheckRestartedList(read);
}

// Ten thousand words of a small vocabulary in paragraphs and tables under headings, the same text for
// both producers: every word must arrive once and in order.
struct LongText
{
    // The expected words in reading order, filled in the same steps that write the two sources, so
    // the three cannot drift apart.
    std::vector<wxString> words;
    std::string markdown;
    // Starts with the opening tags; MakeLongText adds the closing ones at the end. A LongText made
    // elsewhere would hold an unfinished page.
    std::string html = "<html><body>";
};

// Writes headings, paragraphs and tables until there are ten thousand words. Each round of twelve
// blocks has one heading of 3 words, eleven paragraphs of 90 and one table of 24, together 1017.
// The loop ends after a whole block, which gives 10,080 words and ten tables.
LongText MakeLongText()
{
    static const char* const kVocabulary[] = {"river", "stone", "lantern", "morning", "quiet", "harbour",
                                              "letter", "window", "orchard", "thunder", "violet", "bridge",
                                              "candle", "meadow", "silver", "journey", "anchor"};
    LongText text;
    // A constant seed, so every run makes the same text and a failure can be repeated.
    unsigned state = 12345;
    for (int paragraph = 0; text.words.size() < 10000; ++paragraph) {
        std::string line;
        const bool heading = paragraph % 12 == 0;
        const int count = heading ? 3 : 90;
        for (int i = 0; i < count; ++i) {
            // A linear congruential step in unsigned arithmetic, where running over is defined and
            // wraps round. A signed type would make the overflow undefined.
            state = state * 1103515245u + 12345u;
            // The upper bits are used because the lowest bits of such a generator repeat after
            // very few steps. The divisor must equal the number of words in the vocabulary.
            const char* word = kVocabulary[(state >> 16) % 17];
            text.words.push_back(word);
            line += (i ? " " : "") + std::string(word);
        }
        // The blank line at the end separates the blocks in Markdown; without it two paragraphs
        // would run into one and a heading could swallow the next line.
        text.markdown += (heading ? "## " : "") + line + "\n\n";
        text.html += heading ? "<h2>" + line + "</h2>" : "<p>" + line + "</p>";
        // Now and then a table of two rows of three cells, whose words come row by row.
        if (paragraph % 12 == 6) {
            std::string html = "<table border=\"1\">";
            for (int row = 0; row < 2; ++row) {
                text.markdown += "|";
                html += "<tr>";
                for (int cell = 0; cell < 3; ++cell) {
                    std::string words;
                    // Four words per cell, enough to see cells exchanged or cut. They are added to
                    // the expected words as they are written, row by row, the order in which the
                    // reader must give them back.
                    for (int i = 0; i < 4; ++i) {
                        state = state * 1103515245u + 12345u;
                        const char* word = kVocabulary[(state >> 16) % 17];
                        text.words.push_back(word);
                        words += (i ? " " : "") + std::string(word);
                    }
                    text.markdown += " " + words + " |";
                    html += "<td>" + words + "</td>";
                }
                // Markdown knows a table by the line of dashes under its first row. After the
                // second row a blank line ends the table, so the next paragraph is not taken for
                // another row.
                text.markdown += row == 0 ? "\n|---|---|---|\n" : "\n\n";
                html += "</tr>";
            }
            // The table follows the paragraph of the same round in both sources, and its words
            // were added after that paragraph's, so all three orders agree.
            text.html += html + "</table>";
        }
    }
    text.html += "</body></html>";
    return text;
}

TEST(DOCXReaderFidelityTest, TenThousandWordsArriveInOrderFromBothProducers)
{
    // One text for both producers. A difference between their results then comes from how they
    // write it, or how it is read, and not from the content.
    const LongText text = MakeLongText();
    TempDir folder;
    WriteFileText(folder.File("long.md"), text.markdown);
    WriteFileText(folder.File("long.html"), text.html);
    std::string said;
    if (!FindFileInPath("pandoc").empty()) {
        ASSERT_TRUE(Produce(FindFileInPath("pandoc").ToStdString(), {"long.md", "-o", "long.docx"}, folder.Path(),
                            folder.File("long.docx"), said))
            << said;
        ReadDOCX read(FileBytes(folder.File("long.docx")), "long.docx");
        ASSERT_TRUE(read.ok) << read.handler.GetError();
        // Compared inside EXPECT_TRUE, so a failure prints only how many words arrived and not ten
        // thousand of them twice.
        EXPECT_TRUE(read.Words() == text.words) << "Pandoc: " << read.Words().size() << " words";
        // Ten tables are written; at least nine must come in as tables, so they cannot all have
        // been turned into paragraphs without being noticed.
        EXPECT_GE(TablesOf(read).size(), 9u) << "Pandoc";
    }
    if (!FindFileInPath("soffice").empty()) {
        ASSERT_TRUE(ConvertWithLibreOffice(folder, "long.html", said))
            << said;
        ReadDOCX read(FileBytes(folder.File("out/long.docx")), "long.docx");
        ASSERT_TRUE(read.ok) << read.handler.GetError();
        EXPECT_TRUE(read.Words() == text.words) << "LibreOffice: " << read.Words().size() << " words";
        EXPECT_GE(TablesOf(read).size(), 9u) << "LibreOffice";
    }
}

// --- Notes, comments, fields, symbols and sections ---------------------------------------------------

std::string WordRun(const std::string& inner, const std::string& properties = "")
{
    // One run with raw content, which may be text, a field mark or a note reference, and optional
    // formatting before it, where the format wants it.
    return "<w:r>" + (properties.empty() ? "" : "<w:rPr>" + properties + "</w:rPr>") + inner + "</w:r>";
}

// The text element alone, to be put into a run. It is not escaped, so a caller may write entities,
// and its outer blanks are kept.
std::string Text(const std::string& text)
{
    return "<w:t xml:space=\"preserve\">" + text + "</w:t>";
}

// A complex field as Word writes it: begin, instruction, separate, result runs, end.
std::string Field(const std::string& instruction, const std::string& result)
{
    // The result is one or more complete runs or another whole field, so fields can be nested, as
    // a table of contents is. The instruction gets a blank on each side, as Word writes it.
    return WordRun("<w:fldChar w:fldCharType=\"begin\"/>") + WordRun("<w:instrText xml:space=\"preserve\"> " + instruction +
                                                             " </w:instrText>") +
           WordRun("<w:fldChar w:fldCharType=\"separate\"/>") + result + WordRun("<w:fldChar w:fldCharType=\"end\"/>");
}

// Declares both prefixes on the root of each part made by Part, so notes, headers and settings can
// use r:id as well as w: names.
const char* const kWordNamespaces = "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
                                    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";

std::string Part(const char* root, const std::string& content)
{
    // Opens and closes the same root element, which must be given with its prefix, such as
    // "w:footnotes".
    return std::string("<?xml version=\"1.0\"?><") + root + " " + kWordNamespaces + ">" + content + "</" + root + ">";
}

// The special objects of the buffer's paragraphs, by template name, in order.
std::vector<wxRichTextSpecialObject> SpecialObjects(ReadDOCX& read, const wxString& templateName)
{
    // Returns copies read from the children. They serve to compare properties, and changing one
    // would not change the buffer.
    std::vector<wxRichTextSpecialObject> found;
    for (wxRichTextParagraph* paragraph : read.Paragraphs())
        for (wxRichTextObject* child : paragraph->GetChildren()) {
            wxRichTextSpecialObject special;
            if (special.ReadFromObject(child) && special.GetTemplateName() == templateName)
                found.push_back(special);
        }
    return found;
}

wxRichTextPlainText* RunIn(wxRichTextParagraphLayoutBox& box, const wxString& text)
{
    // Looks only at the direct paragraphs of the box and their runs, not into tables. It takes a
    // box so that it works for a note's content as well as for a header's buffer, and gives null
    // when no run holds the text.
    for (wxRichTextObject* child : box.GetChildren())
        if (auto* paragraph = wxDynamicCast(child, wxRichTextParagraph))
            for (wxRichTextObject* inner : paragraph->GetChildren())
                if (auto* run = wxDynamicCast(inner, wxRichTextPlainText); run && run->GetText().Contains(text))
                    return run;
    return nullptr;
}

TEST(DOCXReaderTest, FootnotesEndnotesAndCommentsCarryTheirFormattedText)
{
    // The separator is stored among the notes with the id -1 and is no note. The real note starts
    // with its own reference mark and a blank, neither of which belongs to its text.
    const std::string footnotes = Part(
        "w:footnotes",
        "<w:footnote w:type=\"separator\" w:id=\"-1\"><w:p>" + WordRun("<w:separator/>") + "</w:p></w:footnote>"
        "<w:footnote w:id=\"1\"><w:p>" + WordRun("<w:footnoteRef/>", "<w:vertAlign w:val=\"superscript\"/>") +
        WordRun(Text(" A note with ")) + WordRun(Text("bold"), "<w:b/>") + WordRun(Text(" words.")) + "</w:p></w:footnote>");
    // The endnote has the same id as the footnote. The two are counted and found separately, so a
    // reader with one table for both would mix them up.
    const std::string endnotes = Part(
        "w:endnotes", "<w:endnote w:type=\"continuationSeparator\" w:id=\"0\"><w:p/></w:endnote>"
                      "<w:endnote w:id=\"1\"><w:p>" + WordRun("<w:endnoteRef/>") + WordRun(Text(" Late ")) +
                          WordRun(Text("slanted"), "<w:i/>") + WordRun(Text(" remark.")) + "</w:p></w:endnote>");
    // The first comment has two paragraphs and an author of two words; the second author is a
    // single word. That is what the checks of the text and the initials below turn on.
    const std::string comments = Part(
        "w:comments", "<w:comment w:id=\"7\" w:author=\"Ada Lovelace\" w:date=\"2024-03-01T10:20:00Z\"><w:p>" +
                          WordRun(Text("Check this")) + "</w:p><w:p>" + WordRun(Text("twice.")) + "</w:p></w:comment>"
                          "<w:comment w:id=\"8\" w:author=\"Editor\"><w:p>" + WordRun(Text("One word author.")) +
                          "</w:p></w:comment>");
    // Holds a reference to each note, one to a note 99 that does not exist, and two commented
    // stretches. The second has a start and an end but no reference mark after it.
    const std::string body =
        "<w:p>" + WordRun(Text("Text with a note")) +
        WordRun("<w:footnoteReference w:id=\"1\"/>", "<w:vertAlign w:val=\"superscript\"/>") +
        WordRun(Text(" and an endnote")) + WordRun("<w:endnoteReference w:id=\"1\"/>") +
        WordRun("<w:footnoteReference w:id=\"99\"/>") + "</w:p>"
        "<w:p><w:commentRangeStart w:id=\"7\"/>" + WordRun(Text("commented words")) +
        "<w:commentRangeEnd w:id=\"7\"/>" + WordRun("<w:commentReference w:id=\"7\"/>") +
        "<w:commentRangeStart w:id=\"8\"/>" + WordRun(Text(" more")) + "<w:commentRangeEnd w:id=\"8\"/></w:p>";
    // The index is built after the template has been added, so the reader finds it by name during
    // the load.
    ReadDOCX read(Zip(Package(body, {{"word/footnotes.xml", footnotes},
                                     {"word/endnotes.xml", endnotes},
                                     {"word/comments.xml", comments}})),
                  "doc.docx", [](ReadDOCX& r) {
                      r.templates.Registry()->Add(new wxRichTextNoteTemplate);
                      r.templates.Registry()->BuildIndex();
                  });
    ASSERT_TRUE(read.ok) << read.handler.GetError();

    // The unknown note id makes nothing; the separators are no notes.
    const std::vector<wxRichTextObject*> notes = Footnotes(&read.buffer);
    // Two and not three: the reference to note 99 must leave nothing behind, not even an empty
    // note.
    ASSERT_EQ(notes.size(), 2u);
    // The mark and the blank after it are gone from the front, so the text begins with its first
    // word.
    EXPECT_EQ(FootnoteText(notes[0]), "A note with bold words.");
    EXPECT_EQ(FootnoteText(notes[1]), "Late slanted remark.");
    wxRichTextFootnote footnote{wxRichTextSpecialObject(notes[0], "footnote")};
    wxRichTextFootnote endnote{wxRichTextSpecialObject(notes[1], "footnote")};
    // Both have the number 1, since each kind of note is counted on its own.
    EXPECT_EQ(footnote.m_bookmark1, "Footnote1");
    EXPECT_EQ(endnote.m_bookmark1, "Footnote1");
    // The mode tells the kinds apart: 1 for a footnote, 2 for an endnote.
    EXPECT_EQ(footnote.m_noteMode, 1);
    EXPECT_EQ(endnote.m_noteMode, 2);
    wxRichTextPlainText* bold = RunIn(footnote.GetContent(), "bold");
    ASSERT_TRUE(bold);
    EXPECT_EQ(bold->GetAttributes().GetFontWeight(), wxFONTWEIGHT_BOLD);
    wxRichTextPlainText* slanted = RunIn(endnote.GetContent(), "slanted");
    ASSERT_TRUE(slanted);
    EXPECT_EQ(slanted->GetAttributes().GetFontStyle(), wxFONTSTYLE_ITALIC);
    // The reference's superscript is the note object's to draw, not the text's after it.
    EXPECT_FALSE(read.Shown("and an endnote").GetTextEffects() & wxTEXT_ATTR_EFFECT_SUPERSCRIPT);
    // The texts of notes and comments are kept in their objects and must not appear among the
    // words of the body.
    EXPECT_THAT(read.Words(), testing::ElementsAre("Text", "with", "a", "note", "and", "an", "endnote",
                                                   "commented", "words", "more"));

    // Gathers the properties of the comment marks in order: start and end of the first comment,
    // then start and end of the second. The pointers lead into the buffer and are good as long as
    // the document is.
    std::vector<const wxRichTextProperties*> marks;
    for (wxRichTextObject* child : read.ParagraphWith("commented")->GetChildren())
        if (wxDynamicCast(child, wxRichTextField))
            marks.push_back(&child->GetProperties());
    ASSERT_EQ(marks.size(), 4u);
    EXPECT_EQ(marks[0]->GetPropertyString("StartTag"), "yes");
    EXPECT_EQ(marks[0]->GetPropertyString("FieldType"), "comment");
    EXPECT_EQ(marks[0]->GetPropertyString("ActualTag"), "comment");
    EXPECT_EQ(marks[0]->GetPropertyString("TagId"), "7");
    // The paragraphs of a comment are joined with a line break.
    EXPECT_EQ(marks[0]->GetPropertyString("NoteText"), "Check this\ntwice.");
    EXPECT_EQ(marks[0]->GetPropertyString("NoteAuthor"), "Ada Lovelace");
    // The file gives no initials, so they are taken from the first letters of the author's two
    // names.
    EXPECT_EQ(marks[0]->GetPropertyString("NoteInitials"), "AL");
    EXPECT_THAT(Utf8(marks[0]->GetPropertyString("NoteDate")), StartsWith("2024-03-01"));
    EXPECT_EQ(marks[1]->GetPropertyString("EndTag"), "yes");
    EXPECT_EQ(marks[1]->GetPropertyString("TagId"), "7");
    // Text, author and date are on the start mark only; the end mark is tied to it by the same id.
    EXPECT_FALSE(marks[1]->HasProperty("NoteText"));
    // One word gives one letter, which is no initials.
    EXPECT_EQ(marks[2]->GetPropertyString("NoteInitials"), "");
    EXPECT_EQ(marks[3]->GetPropertyString("EndTag"), "yes");
}

struct ParseCase
{
    // The instruction as it stands between the field's begin and separate marks.
    const char* instruction;
    const char* type;
    const char* argument;
    // Names and arguments in the order written, with an empty argument for a switch that has none.
    std::vector<std::pair<std::string, std::string>> switches;
};

TEST(DOCXReaderTest, FieldInstructionsTakenApart)
{
    // Among the rules shown: the type becomes lower case, the first free word or quoted text is
    // the argument, quoted text after a switch belongs to that switch, and for \* the name is the
    // format itself. A second free word ends the reading, so the last row has no switch.
    const ParseCase cases[] = {
        {"PAGE", "page", "", {}},
        {"  TOC \\o \"1-3\" \\h \\z \\u ", "toc", "", {{"o", "1-3"}, {"h", ""}, {"z", ""}, {"u", ""}}},
        {"PAGEREF _Ref123 \\h", "pageref", "_Ref123", {{"h", ""}}},
        {"SEQ Figure \\* ARABIC", "seq", "Figure", {{"ARABIC", ""}}},
        {"HYPERLINK \\l \"_Toc1\"", "hyperlink", "", {{"l", "_Toc1"}}},
        {"XE \"Cats\\:Siamese\" \\t \"see Pets\"", "xe", "Cats\\:Siamese", {{"t", "see Pets"}}},
        {"REF x \\* MERGEFORMAT", "ref", "x", {{"MERGEFORMAT", ""}}},
        {"HYPERLINK \"say \\\"hi\\\"\"", "hyperlink", "say \"hi\"", {}},
        {"REF a b \\h", "ref", "a", {}},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.instruction);
        wxDOCXField field;
        field.Parse(c.instruction);
        EXPECT_EQ(Utf8(field.m_type), c.type);
        EXPECT_EQ(Utf8(field.m_argument), c.argument);
        std::vector<std::pair<std::string, std::string>> switches;
        // Names and arguments are kept in two lists that run in step, so one index serves both.
        // They are paired here to compare them with the row.
        for (size_t i = 0; i < field.m_switchNames.size(); ++i)
            switches.emplace_back(Utf8(field.m_switchNames[i]), Utf8(field.m_switchArguments[i]));
        EXPECT_EQ(switches, c.switches);
    }
}

struct FieldCase
{
    const char* what;
    // The runs of the field, put between the words "Before " and " after" of one paragraph.
    std::string field;
    // Whether references and sequences become objects. With it off they must keep the text that
    // Word showed.
    bool crossReferences;
    // The template of the object made, or "" when the result stays text.
    const char* objectTemplate;
    // Text the paragraph must show, and the link its run carries ("" for none).
    const char* text;
    const char* link;
    // The properties to compare, by name. Others on the object are not looked at.
    std::map<std::string, std::string> properties;
};

TEST(DOCXReaderTest, FieldsBecomeObjectsLinksOrTheirStoredText)
{
    const std::string result = WordRun(Text("shown"));
    // Besides the common fields there are damaged ones: a page number without a stored result, an
    // end mark without a begin, and a result of 6000 characters, which is too long for a page
    // number and is kept as text so that no words are lost.
    const FieldCase cases[] = {
        {"external hyperlink", Field("HYPERLINK \"https://example.org/a\"", result), false, "", "shown",
         "https://example.org/a", {}},
        {"hyperlink to a bookmark", Field("HYPERLINK \\l \"_Toc 1\"", result), false, "", "shown", "#_Toc_1", {}},
        {"page number", Field("PAGE", result), false, "page-number", "", "", {}},
        {"REF without cross-references keeps its text", Field("REF _Ref1 \\h", result), false, "", "shown", "", {}},
        {"REF", Field("REF _Ref1 \\h", result), true, "cross-ref", "", "",
         {{"Field-Link", "#_Ref1"}, {"Field-Format", "Text"}, {"Field-Hyperlink", "1"}, {"Field-Value", "shown"}}},
        {"REF above or below", Field("REF _Ref1 \\p \\w", result), true, "cross-ref", "", "",
         {{"Field-Format", "Above/below"}, {"Field-Hyperlink", "0"}}},
        {"PAGEREF", Field("PAGEREF _Ref2 \\h", WordRun(Text("7"))), true, "cross-ref", "", "",
         {{"Field-Format", "Page"}, {"Field-Page number", "7"}}},
        {"SEQ", Field("SEQ Figure \\* ARABIC", WordRun(Text("3"))), true, "sequence", "", "",
         {{"Field-Category", "Figure"}, {"Field-Value", "3"}}},
        {"SEQ without cross-references keeps its number", Field("SEQ Figure", WordRun(Text("3"))), false, "", "3", "", {}},
        {"index entry", WordRun("<w:fldChar w:fldCharType=\"begin\"/>") +
                            WordRun("<w:instrText>XE \"Cats:Siamese:Blue\" \\t \"See also Pets\"</w:instrText>") +
                            WordRun("<w:fldChar w:fldCharType=\"end\"/>"),
         false, "index-entry", "", "",
         {{"Key1", "Cats"}, {"Key2", "Siamese"}, {"Entry", "Blue"}, {"Type", "2"}, {"See", "Pets"}}},
        {"TOC keeps its entries, their links and page numbers as text",
         Field("TOC \\o \"1-3\" \\h", Field("HYPERLINK \\l \"_Toc1\"", WordRun(Text("Chapter one ")) +
                                                                        Field("PAGEREF _Toc1 \\h", WordRun(Text("5"))))),
         false, "", "Chapter one 5", "#_Toc1", {}},
        {"unknown field keeps its text", Field("AUTHOR", result), true, "", "shown", "", {}},
        {"DATE", Field("DATE \\@ \"d MMMM yyyy\"", WordRun(Text("1 May 2024"))), true, "date", "", "",
         {{"Field-Value", "1 May 2024"}, {"Field-Date mode", "Dynamic"}}},
        {"PAGE without a stored result", WordRun("<w:fldChar w:fldCharType=\"begin\"/>") +
                                             WordRun("<w:instrText>PAGE</w:instrText>") +
                                             WordRun("<w:fldChar w:fldCharType=\"end\"/>"),
         false, "page-number", "", "", {}},
        {"a stray end changes nothing", WordRun(Text("shown")) + WordRun("<w:fldChar w:fldCharType=\"end\"/>"), true,
         "", "shown", "", {}},
        {"a page number whose result runs on and on keeps it as text",
         Field("PAGE", WordRun(Text(Repeat("shown ", 1000)))), false, "", "shown shown", "", {}},
        {"a page number inside a link to a bookmark",
         Field("HYPERLINK \\l \"top\"", WordRun(Text("Chapter one ")) + Field("PAGE", WordRun(Text("9")))), false,
         "page-number", "Chapter one", "#top", {}},
    };
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string body = "<w:p>" + WordRun(Text("Before ")) + c.field + WordRun(Text(" after")) + "</w:p>" +
                                 Paragraph("Next paragraph");
        ReadDOCX read(Zip(Package(body)), "doc.docx", [&c](ReadDOCX& r) {
            r.handler.SetImportCrossReferences(c.crossReferences);
            // One class of template serves all four kinds of field; the name set here is what the
            // reader looks for. Without a template of that name the reader would have nothing to
            // make the object from.
            for (const char* name : {"page-number", "cross-ref", "sequence", "date"}) {
                auto* field = new wxRichTextMultiPurposeFieldTemplate;
                field->SetName(name);
                r.templates.Registry()->Add(field);
            }
            r.templates.Registry()->Add(new wxRichTextIndexObjectTemplate);
            r.templates.Registry()->BuildIndex();
        });
        ASSERT_TRUE(read.ok) << read.handler.GetError();
        wxRichTextParagraph* paragraph = read.ParagraphWith("Before");
        ASSERT_TRUE(paragraph);
        const wxString shown = paragraph->GetTextForRange(paragraph->GetRange());
        EXPECT_THAT(Utf8(shown), HasSubstr("after"));
        // Nothing of an instruction ever becomes text, and nothing leaks into the next paragraph.
        EXPECT_THAT(Utf8(shown), testing::Not(HasSubstr("\\")));
        // Exactly one child, so neither an object nor a stray run from an unfinished field got
        // into the next paragraph.
        EXPECT_TRUE(read.ParagraphWith("Next paragraph")->GetChildCount() == 1);
        EXPECT_FALSE(read.Shown("Next paragraph").HasURL());
        if (*c.text) {
            // An empty text in the row stands for "not checked", as does an empty link below.
            EXPECT_THAT(Utf8(shown), HasSubstr(c.text));
        }
        if (*c.link) {
            ASSERT_TRUE(read.RunWith("Chapter one") || read.RunWith("shown"));
            // The linked run holds either of two texts depending on the row, so the longer one is
            // looked for first.
            wxRichTextPlainText* run = read.RunWith("Chapter one") ? read.RunWith("Chapter one") : read.RunWith("shown");
            EXPECT_EQ(Utf8(run->GetAttributes().GetURL()), c.link);
        }
        // The link must end with its field and not go on into the text that follows it.
        EXPECT_FALSE(read.Shown("after").HasURL());
        if (*c.objectTemplate) {
            // The object takes the place of the stored result. If the result stayed as text too,
            // the reader of the book would see the value twice.
            EXPECT_THAT(Utf8(shown), testing::Not(HasSubstr("shown")));
            const auto objects = SpecialObjects(read, c.objectTemplate);
            // Exactly one: a nested or repeated mark must not make a second object.
            ASSERT_EQ(objects.size(), 1u);
            for (const auto& [name, value] : c.properties)
                EXPECT_EQ(Utf8(objects[0].GetProperty(name)), value) << name;
        } else {
            for (const char* name : {"page-number", "cross-ref", "sequence", "index-entry"})
                EXPECT_TRUE(SpecialObjects(read, name).empty()) << name;
        }
    }
}

// A source list as Word stores it in a custom part, with its two namespace declarations. Its root
// element is what tells it from other custom parts.
std::string SourceList(const std::string& sources)
{
    return "<?xml version=\"1.0\" standalone=\"yes\"?><b:Sources SelectedStyle=\"\\APASixthEditionOfficeOnline.xsl\" "
           "xmlns:b=\"http://schemas.openxmlformats.org/officeDocument/2006/bibliography\" "
           "xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/bibliography\">" +
           sources + "</b:Sources>";
}

// Two sources: a book with all the fields that a citation shows, and a section of a book with a
// field "Colour" that Word does not have, for the message in the log.
const char* const kTwoSources =
    "<b:Source><b:Tag>Oka11</b:Tag><b:SourceType>Book</b:SourceType><b:Guid>{A1}</b:Guid>"
    "<b:Author><b:Author><b:NameList><b:Person><b:Last>Okafor</b:Last><b:First>Ada</b:First></b:Person>"
    "</b:NameList></b:Author></b:Author><b:Title>Rivers of Home</b:Title><b:Year>2011</b:Year></b:Source>"
    "<b:Source><b:Tag>Har98</b:Tag><b:SourceType>BookSection</b:SourceType><b:Title>Gardens</b:Title>"
    "<b:Colour>green</b:Colour></b:Source>";

struct SourcesCase
{
    // Printed with a failure; says what kind of list the row has.
    const char* what;
    // The parts added to the package; most rows have one and two of them have two.
    Entries parts;
    // How many sources the database must hold in the end. Zero also stands for no database at all.
    size_t entries;
    // What the import log must hold ("" for no refusal).
    const char* logged;
};

// A document's source list becomes the reader's citation database, and its citations carry their
// entries; a list that is not there, not a list or not readable costs only the sources.
TEST(DOCXReaderTest, SourceListsBecomeACitationDatabaseTheCitationsDrawOn)
{
    // One citation of a source in the list and one of a source that no list has. Both carry the
    // text Word showed for them.
    const std::string body = "<w:p>" + WordRun(Text("As shown ")) +
                             Field("CITATION Oka11 \\l 1033", WordRun(Text("(Okafor, 2011)"))) +
                             WordRun(Text(" and ")) + Field("CITATION Nobody \\l 1033", WordRun(Text("(Nobody)"))) +
                             WordRun(Text(" before.")) + "</w:p>";
    // Six thousand sources with titles of 220 characters each, which is over the limit of 5000, so
    // 1000 must be reported as left out.
    std::string many;
    for (int i = 0; i < 6000; ++i)
        many += "<b:Source><b:Tag>s" + std::to_string(i) + "</b:Tag><b:Title>" + Repeat("long title ", 20) +
                "</b:Title></b:Source>";
    // Entities again, but in a source list, where they cost only the list: the document must still
    // load, unlike one with entities in its footnotes.
    const std::string laughs = "<?xml version=\"1.0\"?><!DOCTYPE b:Sources [<!ENTITY a \"ha\">"
                               "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">]><b:Sources xmlns:b=\"urn:b\">"
                               "<b:Source><b:Tag>&b;</b:Tag></b:Source></b:Sources>";
    const SourcesCase cases[] = {
        {"a list", {{"customXml/item1.xml", SourceList(kTwoSources)}}, 2,
         "The Word citation field Colour was not recognised."},
        {"another data store beside the list",
         {{"customXml/item1.xml", "<?xml version=\"1.0\"?><ct:contentTypeSchema xmlns:ct=\"urn:ct\"/>"},
          {"customXml/item2.xml", SourceList(kTwoSources)}},
         2, ""},
        {"no list", {{"customXml/item1.xml", "<?xml version=\"1.0\"?><ds:datastoreItem xmlns:ds=\"urn:ds\"/>"}}, 0, ""},
        {"a list without sources", {{"customXml/item1.xml", SourceList("")}}, 0, ""},
        {"a list outside the custom parts' folder", {{"word/customXml/item1.xml", SourceList(kTwoSources)}}, 0, ""},
        {"a list cut short", {{"customXml/item1.xml", SourceList(kTwoSources).substr(0, 200)}}, 0,
         "Sorry, doc.docx (customXml/item1.xml)"},
        {"a list with an entity nobody declared",
         {{"customXml/item1.xml", SourceList("<b:Source><b:Tag>x&nbsp;</b:Tag></b:Source>")}}, 0,
         "Sorry, doc.docx (customXml/item1.xml)"},
        {"a list declaring entities", {{"customXml/item1.xml", laughs}}, 0, "Sorry, doc.docx (customXml/item1.xml)"},
        {"a list reaching outside",
         {{"customXml/item1.xml",
           "<?xml version=\"1.0\"?><!DOCTYPE b:Sources [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
           "<b:Sources xmlns:b=\"urn:b\"><b:Source><b:Tag>&x;</b:Tag></b:Source></b:Sources>"}},
         0, "Sorry, doc.docx (customXml/item1.xml)"},
        // Cut at the limit, with a message, and the second list finds no room either.
        {"a huge list and a second one", {{"customXml/item1.xml", SourceList(many)}, {"customXml/item2.xml", SourceList(kTwoSources)}},
         5000, "Only the first 5000 sources were imported; 1000 more"},
    };
    for (const SourcesCase& c : cases) {
        SCOPED_TRACE(c.what);
        ReadDOCX read(Zip(Package(body, c.parts)), "doc.docx", [](ReadDOCX& r) {
            r.templates.Registry()->Add(new wxRichTextBibRefFieldTemplate);
            r.templates.Registry()->BuildIndex();
        });
        // All rows load. Whatever is wrong with a list is a line in the log and no reason to
        // refuse the document.
        ASSERT_TRUE(read.ok) << read.handler.GetError();
        const wxRichTextBibRefDB* database = read.handler.GetCitationDatabase();
        // There may be no database at all when no source was found, so a null pointer counts as
        // zero entries.
        EXPECT_EQ(database ? database->GetCount() : 0u, c.entries);
        if (*c.logged)
            EXPECT_THAT(Utf8(read.handler.GetImportLog()), HasSubstr(c.logged));
        else
            EXPECT_THAT(Utf8(read.handler.GetImportLog()), testing::Not(HasSubstr("Sorry")));
        // The citations take the places of their shown texts, found in the list or not.
        const auto citations = SpecialObjects(read, "bib-ref");
        ASSERT_EQ(citations.size(), 2u);
        EXPECT_EQ(Utf8(read.ParagraphWith("As shown")->GetTextForRange(read.ParagraphWith("As shown")->GetRange()))
                      .find("Okafor"),
                  std::string::npos);
        // The second citation names a source that is in no list, so it has no short name in any of
        // the rows. It is still an object.
        EXPECT_EQ(citations[1].GetProperty("Field-Short name"), "");
        // Only the rows that read the two small sources can fill the first citation. In the row
        // with 5000 entries the list that contains it found no room any more.
        if (c.entries == 2) {
            EXPECT_EQ(citations[0].GetProperty("Field-Short name"), "Oka11");
            // The file gives last and first name apart; the citation shows them as first name and
            // last name.
            EXPECT_EQ(citations[0].GetProperty("Field-Author"), "Ada Okafor");
            EXPECT_EQ(citations[0].GetProperty("Field-Title"), "Rivers of Home");
            EXPECT_EQ(citations[0].GetProperty("Field-Type"), "Book");
            // The text that Word showed is kept as the citation's own wording, so the book can
            // look as the document did.
            EXPECT_EQ(citations[0].GetProperty("Field-Custom citation"), "(Okafor, 2011)");
            // The database keeps Word's type; the citation gets ours where the table has one.
            EXPECT_EQ(database->GetItem(size_t(database->FindEntry("Har98")))->GetFieldString("Type"), "BookSection");
        } else {
            EXPECT_EQ(citations[0].GetProperty("Field-Short name"), "");
        }
    }

    // Taken over, the database is the caller's.
    ReadDOCX read(Zip(Package(body, {{"customXml/item1.xml", SourceList(kTwoSources)}})));
    // Moves the database out of the handler. No template for citations was given in this load,
    // which shows that the list is read whether or not citations can be made.
    std::unique_ptr<wxRichTextBibRefDB> taken = read.handler.TakeCitationDatabase();
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->GetCount(), 2u);
    // After that the handler has none, so the database has one owner and cannot be deleted twice.
    EXPECT_EQ(read.handler.GetCitationDatabase(), nullptr);
}

// A paragraph whose text lies wholly within a bookmark. Start and end are matched by their id, so
// several bookmarks in one document need different ids.
std::string Bookmarked(const std::string& name, const std::string& text, const std::string& id = "1")
{
    return "<w:p><w:bookmarkStart w:id=\"" + id + "\" w:name=\"" + name + "\"/>" + WordRun(Text(text)) +
           "<w:bookmarkEnd w:id=\"" + id + "\"/></w:p>";
}

// A paragraph that is one link to a place within the document.
std::string LinkTo(const std::string& anchor, const std::string& text)
{
    return "<w:p><w:hyperlink w:anchor=\"" + anchor + "\">" + WordRun(Text(text)) + "</w:hyperlink></w:p>";
}

// Word finds a bookmark whatever the case of the link's letters; a book's links must match exactly.
TEST(DOCXReaderTest, LinksTakeTheSpellingOfTheirBookmark)
{
    // "_toc123" differs from its bookmark only in case and must be changed to match it. "DUP"
    // could mean either of two bookmarks that differ only in case, so it must stay as it is rather
    // than be tied to one of them by chance.
    const std::string body = Bookmarked("_Toc123", "Target", "11") + Bookmarked("Dup", "first", "12") + Bookmarked("dup", "second", "13") +
                             LinkTo("_toc123", "folded") + LinkTo("_Toc123", "exact") + LinkTo("Elsewhere", "missing") +
                             LinkTo("DUP", "ambiguous");
    ReadDOCX read(Zip(Package(body)));
    ASSERT_TRUE(read.ok) << read.handler.GetError();
    // Bookmarks keep their own spelling, and two that differ only in case are both kept. It is the
    // links that change.
    EXPECT_EQ(read.Bookmarks(), "_Toc123 Dup dup");
    EXPECT_EQ(Utf8(read.Shown("folded").GetURL()), "#_Toc123");
    EXPECT_EQ(Utf8(read.Shown("exact").GetURL()), "#_Toc123");
    // A link to a bookmark that does not exist is kept as written and not removed.
    EXPECT_EQ(Utf8(read.Shown("missing").GetURL()), "#Elsewhere");
    EXPECT_EQ(Utf8(read.Shown("ambiguous").GetURL()), "#DUP");
}

TEST(DOCXReaderTest, SymbolFontCharactersBecomeUnicodeOrAMarkedPlaceholder)
{
    // A font, a code as written in the file, the text expected and whether the log should mention
    // it. The codes lie in the private area from F000, where only the last two digits say which
    // character of the font is meant.
    const struct
    {
        const char* font;
        const char* code;
        std::string expected;
        bool warned;
    } cases[] = {
        {"Wingdings", "F04A", "\xE2\x98\xBA", false},  // smiling face
        {"Wingdings", "F0FC", "\xE2\x9C\x93", false},  // check mark
        {"Wingdings", "F027", "{MISSING SYMBOL candle}", true},
        {"Wingdings", "F020", "{MISSING SYMBOL}", true},
        {"Symbol", "F0B4", "\xC3\x97", false},         // multiplication sign
        {"Symbol", "F070", "\xCF\x80", false},         // a Symbol "p" is pi
        {"Symbol", "F0E5", "{MISSING SYMBOL}", true},
        {"Arial", "F02D", "\xE2\x80\x93", false},      // en dash in any font
        {"Marlett", "F061", "{MISSING SYMBOL}", true},
        {"Wingdings", "not hex", "{MISSING SYMBOL}", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.font) + " " + c.code);
        // The brackets stand directly beside the symbol, so the comparison also shows that no
        // blank or leftover was added around it.
        const std::string body = "<w:p>" + WordRun(Text("[")) +
                                 WordRun(std::string("<w:sym w:font=\"") + c.font + "\" w:char=\"" + c.code + "\"/>") +
                                 WordRun(Text("]")) + "</w:p>";
        ReadDOCX read(Zip(Package(body)));
        ASSERT_TRUE(read.ok) << read.handler.GetError();
        wxRichTextParagraph* paragraph = read.Paragraphs().front();
        EXPECT_EQ(Utf8(paragraph->GetTextForRange(paragraph->GetRange())), "[" + c.expected + "]");
        // Checked in both directions: a symbol that was found must not be reported, and one that
        // was not found must be.
        EXPECT_EQ(read.handler.GetImportLog().Contains("MISSING SYMBOL"), c.warned) << Utf8(read.handler.GetImportLog());
    }

    wxRichTextDOCXHandler handler;
    wxString name = "untouched";
    // The method takes the code without F000: 0x4A is 74. It gives the Unicode character, and
    // since there is one, the name handed in stays as it was.
    EXPECT_EQ(handler.MapSymbolCharacter(74, name), 0x263A);
    EXPECT_EQ(name, "untouched");
    // -1 means that there is no Unicode character for the code. If the symbol is known by name,
    // the name is written for the placeholder, here "candle".
    EXPECT_EQ(handler.MapSymbolCharacter(39, name), -1);
    EXPECT_EQ(name, "candle");
    // The name is set back, so the next two checks can tell that nothing was written to it: a code
    // without a name and one beyond 255 give -1 and leave it alone.
    name = "untouched";
    EXPECT_EQ(handler.MapSymbolCharacter(32, name), -1);
    EXPECT_EQ(handler.MapSymbolCharacter(256, name), -1);
    EXPECT_EQ(name, "untouched");
    // Several codes may lead to the same character, as these two do and the next two as well.
    EXPECT_EQ(handler.MapSymbolCharacter(106, name), 0x26);
    EXPECT_EQ(handler.MapSymbolCharacter(107, name), 0x26);
    EXPECT_EQ(handler.MapSymbolCharacter(160, name), 0x25AA);
    EXPECT_EQ(handler.MapSymbolCharacter(167, name), 0x25AA);
    EXPECT_EQ(handler.MapSymbolCharacter(255, name), -1);
    EXPECT_EQ(name, "Windows logo");
}

TEST(DOCXReaderTest, SectionsBecomePageLayoutsNamedOnTheirFirstParagraphs)
{
    // The paper size in twips: 11906 x 16838 is 2100 x 2970 tenths of a millimetre.
    const std::string a4 = "<w:pgSz w:w=\"11906\" w:h=\"16838\"/>";
    // A section's properties stand in the last paragraph of that section and those of the last one
    // at the end of the body. The first section has a header, a first-page footer and a header
    // reference without a type, and the second refers to a part that is not in the package.
    const std::string body =
        Paragraph("First section text") +
        Paragraph("End of first", "<w:sectPr><w:headerReference w:type=\"default\" r:id=\"rIdH\"/>"
                                  "<w:footerReference w:type=\"first\" r:id=\"rIdF\"/>"
                                  "<w:headerReference r:id=\"rIdH\"/>" + a4 +
                                  "<w:pgMar w:top=\"1440\" w:bottom=\"1440\" w:left=\"1440\" w:right=\"1440\" "
                                  "w:header=\"720\" w:footer=\"720\" w:gutter=\"720\"/>"
                                  "<w:pgNumType w:fmt=\"lowerRoman\" w:start=\"1\"/><w:titlePg w:val=\"0\"/></w:sectPr>") +
        Paragraph("Second section text") +
        Paragraph("End of second", "<w:sectPr><w:pgSz w:w=\"16838\" w:h=\"11906\" w:orient=\"landscape\"/>"
                                   "<w:headerReference w:type=\"even\" r:id=\"rIdMissing\"/></w:sectPr>") +
        Paragraph("Third section text") +
        "<w:sectPr><w:pgSz w:w=\"12240\" w:h=\"15840\"/><w:pgNumType w:fmt=\"upperLetter\"/></w:sectPr>";
    // Three relationships, of which the last names header9.xml, a part the package does not have.
    const std::string rels =
        "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rIdH\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/header\" "
        "Target=\"header1.xml\"/>"
        "<Relationship Id=\"rIdF\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/footer\" "
        "Target=\"footer1.xml\"/>"
        "<Relationship Id=\"rIdMissing\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/header\" "
        "Target=\"header9.xml\"/></Relationships>";
    ReadDOCX read(Zip(Package(body, {{"word/_rels/document.xml.rels", rels},
                                     {"word/header1.xml", Part("w:hdr", Paragraph("Running head"))},
                                     {"word/footer1.xml", Part("w:ftr", Paragraph("First page foot"))},
                                     {"word/settings.xml", Part("w:settings", "<w:mirrorMargins/>")}})));
    ASSERT_TRUE(read.ok) << read.handler.GetError();

    const wxRichTextExtraStyles& styles = read.handler.GetExtraStyles();
    // Three sections, three layouts and three page styles; the checks below index into both.
    ASSERT_EQ(styles.GetPageLayoutStyleCount(), 3u);
    ASSERT_EQ(styles.GetMasterPageStyleCount(), 3u);
    const auto layout = [&styles](size_t i) { return styles.GetPageLayoutStyle(i); };
    const auto masterPage = [&styles](size_t i) { return styles.GetMasterPageStyle(i); };
    // Gives the size attributes of a layout, so the lines below can name the section by number.
    const auto box = [&layout](size_t i) { return layout(i)->m_sizeAttributes.GetTextBoxAttr(); };
    EXPECT_EQ(layout(0)->m_name, "Layout Style 1");
    EXPECT_EQ(masterPage(2)->m_name, "Page Style 3");
    // The page style refers to its layout by name, so the two must be named in step.
    EXPECT_EQ(masterPage(2)->m_pageLayoutName, "Layout Style 3");
    // A known paper stands for its size.
    EXPECT_EQ(layout(0)->m_paperSize, wxPAPER_A4);
    EXPECT_FALSE(box(0).GetWidth().IsValid());
    // With a known paper the explicit size is left empty. Keeping both would give the page two
    // sizes that could disagree later.
    EXPECT_EQ(box(0).GetWidth().GetValue(), 0);
    EXPECT_EQ(layout(1)->m_paperSize, wxPAPER_A4_ROTATED);
    EXPECT_EQ(layout(2)->m_paperSize, wxPAPER_LETTER);
    // The gutter is added to the left margin: 1440 + 720 = 2160 twips, 381 tenths of a millimetre.
    // The top margin has no such addition and stays 254.
    EXPECT_EQ(box(0).GetMargins().GetLeft().GetValue(), 381);
    EXPECT_EQ(box(0).GetMargins().GetTop().GetValue(), 254);
    EXPECT_EQ(layout(0)->m_header.m_attributes.GetTextBoxAttr().GetHeight().GetValue(), 127);
    EXPECT_EQ(layout(0)->m_numberingStyle, wxTEXT_ATTR_BULLET_STYLE_ROMAN_LOWER);
    EXPECT_TRUE(layout(0)->m_specifyStartNumber);
    EXPECT_EQ(layout(0)->m_startNumber, 1);
    EXPECT_FALSE(layout(2)->m_specifyStartNumber);
    EXPECT_EQ(layout(2)->m_numberingStyle, wxTEXT_ATTR_BULLET_STYLE_LETTERS_UPPER);
    // The section has the title page element with the value 0, and the first page still counts as
    // different. A later test covers the other values.
    EXPECT_FALSE(layout(0)->m_header.m_sameOnFirstPage);
    EXPECT_FALSE(layout(0)->m_footer.m_sameOnFirstPage);
    // Comes from the document's settings part, not from the section, and so holds for the layouts
    // of all sections.
    EXPECT_EQ(layout(0)->m_layoutMode, wxRichTextPageLayoutStyle::LayoutMirrored);
    EXPECT_TRUE(RunIn(masterPage(0)->m_header, "Running head"));
    EXPECT_TRUE(RunIn(masterPage(0)->m_footerFirstPage, "First page foot"));
    EXPECT_TRUE(layout(0)->m_header.m_enabled && layout(0)->m_footer.m_enabled);
    // A header part that is not in the package leaves the section without one.
    EXPECT_EQ(masterPage(1)->m_headerLeftPage.GetChildCount(), 0u);
    // With nothing to show, the header is not switched on either, so the page does not reserve
    // space for it.
    EXPECT_FALSE(layout(1)->m_header.m_enabled);
    // Headers and footers are no part of the text.
    EXPECT_FALSE(read.ParagraphWith("Running head"));

    // The name of the page style is a property of the paragraph. A paragraph without it gives an
    // empty text.
    const auto pageStyle = [&read](const char* text) {
        return Utf8(read.ParagraphWith(text)->GetProperties().GetPropertyString("MasterPageStyle"));
    };
    EXPECT_EQ(pageStyle("First section text"), "Page Style 1");
    EXPECT_EQ(pageStyle("Second section text"), "Page Style 2");
    EXPECT_EQ(pageStyle("Third section text"), "Page Style 3");
    // Only the first paragraph of a section names the page style. The last one is marked as
    // holding the section's properties instead.
    EXPECT_EQ(pageStyle("End of first"), "");
    EXPECT_TRUE(read.ParagraphWith("End of first")->GetProperties().HasProperty("SectionProperties"));
    // Each section starts a page.
    EXPECT_TRUE(read.ParagraphWith("Second section text")->GetAttributes().HasPageBreak());
    EXPECT_TRUE(read.ParagraphWith("Third section text")->GetAttributes().HasPageBreak());
    // The break is put on the paragraph that begins the next section and not on the one that ends
    // this one.
    EXPECT_FALSE(read.ParagraphWith("End of first")->GetAttributes().HasPageBreak());
}

// A one-paragraph document whose only section has these properties.
std::unique_ptr<ReadDOCX> ReadSection(const std::string& properties, const Entries& extra = {})
{
    // Handed back through a pointer, because the object's parts point at one another: the buffer
    // holds the address of the sheet beside it, and moving the object would leave that address
    // behind.
    return std::make_unique<ReadDOCX>(
        Zip(Package(Paragraph("Section text") + "<w:sectPr>" + properties + "</w:sectPr>", extra)));
}

// The page layout of the document's only section.
const wxRichTextPageLayoutStyle* OnlyLayout(const ReadDOCX& read)
{
    // Null when there is not exactly one layout, so a test stops at its own assertion. The pointer
    // leads into the handler and is good only as long as the loaded document is.
    const wxRichTextExtraStyles& styles = read.handler.GetExtraStyles();
    return styles.GetPageLayoutStyleCount() == 1 ? styles.GetPageLayoutStyle(0) : nullptr;
}

TEST(DOCXSectionsTest, PageSizesBecomeTheirPaperOrStayExplicit)
{
    struct Case
    {
        // Printed with a failure; it says what is special about the size.
        const char* name;
        std::string size;
        int paper;
        // Both are 0 when the paper alone describes the page, since a page of no width does not
        // occur.
        int width, height; // the explicit size kept; 0 for none
    };
    // The last two real sizes lie either side of the limit: 11951 twips are 2108, within 10 tenths
    // of A4's 2100, and 11968 are 2111, just outside. Where the size is explicit the paper stays
    // at A4, so the paper alone does not say how large the page is.
    const Case cases[] = {
        {"A4", "<w:pgSz w:w=\"11906\" w:h=\"16838\"/>", wxPAPER_A4, 0, 0},
        {"letter", "<w:pgSz w:w=\"12240\" w:h=\"15840\"/>", wxPAPER_LETTER, 0, 0},
        {"landscape A4 is the rotated paper", "<w:pgSz w:w=\"16838\" w:h=\"11906\" w:orient=\"landscape\"/>",
         wxPAPER_A4_ROTATED, 0, 0},
        {"orientation alone changes nothing", "<w:pgSz w:w=\"11906\" w:h=\"16838\" w:orient=\"landscape\"/>",
         wxPAPER_A4, 0, 0},
        {"within a millimetre of A4", "<w:pgSz w:w=\"11951\" w:h=\"16838\"/>", wxPAPER_A4, 0, 0},
        {"a book's trim size", "<w:pgSz w:w=\"8640\" w:h=\"12960\"/>", wxPAPER_A4, 1524, 2286},
        {"a millimetre off A4", "<w:pgSz w:w=\"11968\" w:h=\"16838\"/>", wxPAPER_A4, 2111, 2970},
        {"no size", "", wxPAPER_A4, 0, 0},
        {"a size no page has", "<w:pgSz w:w=\"2147483647\" w:h=\"-5\"/>", wxPAPER_A4, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto read = ReadSection(c.size);
        ASSERT_TRUE(read->ok) << read->handler.GetError();
        const wxRichTextPageLayoutStyle* layout = OnlyLayout(*read);
        ASSERT_TRUE(layout);
        EXPECT_EQ(layout->m_paperSize, c.paper);
        const wxTextAttrSize& size = layout->m_sizeAttributes.GetTextBoxAttr().GetSize();
        // Whether a size was set is compared first; an unset one also reads as 0, so its value
        // alone would prove nothing.
        EXPECT_EQ(size.GetWidth().IsValid(), c.width != 0);
        EXPECT_EQ(size.GetHeight().IsValid(), c.height != 0);
        if (c.width) {
            EXPECT_EQ(size.GetWidth().GetValue(), c.width);
            EXPECT_EQ(size.GetHeight().GetValue(), c.height);
            EXPECT_EQ(size.GetWidth().GetUnits(), wxTEXT_ATTR_UNITS_TENTHS_MM);
        }
    }
}

TEST(DOCXSectionsTest, MarginsTakeTheGutterIntoTheLeftMargin)
{
    // Stands for "not set". Neither 0 nor a negative number could do so, as both occur among the
    // expected margins.
    const int unset = std::numeric_limits<int>::min();
    struct Case
    {
        const char* name;
        std::string margins;
        // Tenths of a millimetre; `unset` where the margin is not set.
        int left, top, right, bottom, header, footer;
    };
    // Values are rounded by adding a half and cutting: 1800 twips are 317.5 and give 318, but -567
    // twips are -100.01 and give -99. Text after a number is passed over, "none" counts as 0, an
    // empty value sets nothing, and 40000 twips, some 70 centimetres, are refused.
    const Case cases[] = {
        {"all of them",
         "<w:pgMar w:top=\"1440\" w:bottom=\"720\" w:left=\"1800\" w:right=\"1080\" w:header=\"708\" "
         "w:footer=\"709\" w:gutter=\"0\"/>",
         318, 254, 191, 127, 125, 125},
        {"a negative top margin moves toward zero", "<w:pgMar w:top=\"-567\" w:bottom=\"567\"/>", unset, -99,
         unset, 100, unset, unset},
        {"the leading integer", "<w:pgMar w:left=\"1440twips\" w:right=\"\" w:top=\"none\"/>", 254, 0, unset,
         unset, unset, unset},
        {"beyond any page", "<w:pgMar w:left=\"99999999999\" w:right=\"40000\"/>", unset, unset, unset, unset,
         unset, unset},
        {"gutter added to the left margin", "<w:pgMar w:left=\"1440\" w:gutter=\"720\"/>", 381, unset, unset,
         unset, unset, unset},
        {"gutter alone is the left margin", "<w:pgMar w:gutter=\"720\"/>", 127, unset, unset, unset, unset,
         unset},
        {"a gutter that is no number", "<w:pgMar w:left=\"1440\" w:gutter=\"wide\"/>", 254, unset, unset,
         unset, unset, unset},
        {"no margins", "", unset, unset, unset, unset, unset, unset},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto read = ReadSection(c.margins);
        ASSERT_TRUE(read->ok) << read->handler.GetError();
        const wxRichTextPageLayoutStyle* layout = OnlyLayout(*read);
        ASSERT_TRUE(layout);
        const wxTextAttrDimensions& margins = layout->m_sizeAttributes.GetTextBoxAttr().GetMargins();
        // Pairs each measure with its expected value, so one loop can check all six. The order is
        // that of the numbers in the rows: left, top, right, bottom, header, footer.
        const std::vector<std::pair<const wxTextAttrDimension*, int>> expected{
            {&margins.GetLeft(), c.left},
            {&margins.GetTop(), c.top},
            {&margins.GetRight(), c.right},
            {&margins.GetBottom(), c.bottom},
            {&layout->m_header.m_attributes.GetTextBoxAttr().GetHeight(), c.header},
            {&layout->m_footer.m_attributes.GetTextBoxAttr().GetHeight(), c.footer}};
        for (size_t i = 0; i < expected.size(); ++i) {
            SCOPED_TRACE(i);
            const wxTextAttrDimension& dimension = *expected[i].first;
            // Set or not set is a result in itself: a margin of 0 is something the document asked
            // for, and an unset one leaves it to the layout.
            EXPECT_EQ(dimension.IsValid(), expected[i].second != unset);
            if (expected[i].second != unset) {
                EXPECT_EQ(dimension.GetValue(), expected[i].second);
                EXPECT_EQ(dimension.GetUnits(), wxTEXT_ATTR_UNITS_TENTHS_MM);
            }
        }
    }
}

TEST(DOCXSectionsTest, PageNumberFormatsAndStart)
{
    struct Case
    {
        // The page number element, which also labels a failure here, as each row has another one.
        std::string numbering;
        int style;
        // Whether the section sets its own first number. Without it the start reads 1 but means
        // nothing.
        bool specified;
        int start;
    };
    // An unknown format falls back to Arabic numerals. For the start, digits at the front are
    // enough, so "12th" is 12, a value without digits and a negative one become 0, and one too
    // large for the type is cut to 999999999 instead of running over.
    const Case cases[] = {
        {"<w:pgNumType w:fmt=\"decimal\"/>", wxTEXT_ATTR_BULLET_STYLE_ARABIC, false, 1},
        {"<w:pgNumType w:fmt=\"upperLetter\"/>", wxTEXT_ATTR_BULLET_STYLE_LETTERS_UPPER, false, 1},
        {"<w:pgNumType w:fmt=\"lowerLetter\"/>", wxTEXT_ATTR_BULLET_STYLE_LETTERS_LOWER, false, 1},
        {"<w:pgNumType w:fmt=\"upperRoman\"/>", wxTEXT_ATTR_BULLET_STYLE_ROMAN_UPPER, false, 1},
        {"<w:pgNumType w:fmt=\"lowerRoman\" w:start=\"1\"/>", wxTEXT_ATTR_BULLET_STYLE_ROMAN_LOWER, true, 1},
        {"<w:pgNumType w:fmt=\"chicago\"/>", wxTEXT_ATTR_BULLET_STYLE_ARABIC, false, 1},
        {"<w:pgNumType w:start=\"7\"/>", wxTEXT_ATTR_BULLET_STYLE_ARABIC, true, 7},
        {"<w:pgNumType w:start=\"12th\"/>", wxTEXT_ATTR_BULLET_STYLE_ARABIC, true, 12},
        {"<w:pgNumType w:start=\"none\"/>", wxTEXT_ATTR_BULLET_STYLE_ARABIC, true, 0},
        {"<w:pgNumType w:start=\"-3\"/>", wxTEXT_ATTR_BULLET_STYLE_ARABIC, true, 0},
        {"<w:pgNumType w:start=\"99999999999999999999\"/>", wxTEXT_ATTR_BULLET_STYLE_ARABIC, true, 999999999},
        {"", wxTEXT_ATTR_BULLET_STYLE_ARABIC, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.numbering);
        const auto read = ReadSection(c.numbering);
        ASSERT_TRUE(read->ok) << read->handler.GetError();
        const wxRichTextPageLayoutStyle* layout = OnlyLayout(*read);
        ASSERT_TRUE(layout);
        EXPECT_EQ(layout->m_numberingStyle, c.style);
        // A start of 0 or 1 that was written and one that was not look alike in the number, so the
        // flag is checked by itself.
        EXPECT_EQ(layout->m_specifyStartNumber, c.specified);
        EXPECT_EQ(layout->m_startNumber, c.start);
    }
}

TEST(DOCXSectionsTest, ATitlePageWhateverItsValueGivesADistinctFirstPage)
{
    // The element's presence decides, even with the value 0; only leaving it out gives all pages
    // the same header.
    const std::pair<std::string, bool> cases[] = {{"<w:titlePg/>", true},
                                                  {"<w:titlePg w:val=\"0\"/>", true},
                                                  {"<w:titlePg w:val=\"1\"/>", true},
                                                  {"", false}};
    for (const auto& [properties, distinct] : cases) {
        SCOPED_TRACE(properties);
        const auto read = ReadSection(properties);
        ASSERT_TRUE(read->ok) << read->handler.GetError();
        const wxRichTextPageLayoutStyle* layout = OnlyLayout(*read);
        ASSERT_TRUE(layout);
        EXPECT_EQ(layout->m_header.m_sameOnFirstPage, !distinct);
        EXPECT_EQ(layout->m_footer.m_sameOnFirstPage, !distinct);
    }
}

TEST(DOCXSectionsTest, HeadersAndFootersGoToTheBufferOfTheirKind)
{
    // Relationships for a header with words, an empty one, one whose part does not parse, and a
    // footer. A fifth id, used by one of the rows, is not among them.
    const std::string rels =
        "<?xml version=\"1.0\"?><Relationships "
        "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rIdH\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/header\" "
        "Target=\"header1.xml\"/>"
        "<Relationship Id=\"rIdEmpty\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/header\" "
        "Target=\"header2.xml\"/>"
        "<Relationship Id=\"rIdBroken\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/header\" "
        "Target=\"header3.xml\"/>"
        "<Relationship Id=\"rIdF\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/footer\" "
        "Target=\"footer1.xml\"/></Relationships>";
    // The broken part is not closed. The load must succeed all the same, since each section can do
    // without its header.
    const Entries parts{{"word/_rels/document.xml.rels", rels},
                        {"word/header1.xml", Part("w:hdr", Paragraph("Head words"))},
                        {"word/header2.xml", Part("w:hdr", "<w:p/>")},
                        {"word/header3.xml", "<w:hdr><w:p>"},
                        {"word/footer1.xml", Part("w:ftr", Paragraph("Foot words"))}};
    // Writes a header or footer reference. A null kind leaves the type attribute out altogether,
    // which is different from giving a kind that does not exist.
    const auto reference = [](const char* element, const char* kind, const char* id) {
        return std::string("<w:") + element + (kind ? std::string(" w:type=\"") + kind + "\"" : "") +
               " r:id=\"" + id + "\"/>";
    };
    struct Case
    {
        const char* name;
        // The reference elements of the section, one or several.
        std::string references;
        // Which of header, first-page header, left-page header, footer, first-page footer and
        // left-page footer hold something: "H" the header's words, "F" the footer's, "e" an empty
        // paragraph, "." nothing.
        const char* filled;
        bool headerEnabled, footerEnabled;
    };
    // Each kind goes to its own place and to no other. In the row with three references, the same
    // header part fills two places, so a part is not used up by its first use.
    const Case cases[] = {
        {"default header", reference("headerReference", "default", "rIdH"), "H.....", true, false},
        {"first-page header", reference("headerReference", "first", "rIdH"), ".H....", true, false},
        {"even header is the left pages'", reference("headerReference", "even", "rIdH"), "..H...", true,
         false},
        {"default footer", reference("footerReference", "default", "rIdF"), "...F..", false, true},
        {"first-page footer", reference("footerReference", "first", "rIdF"), "....F.", false, true},
        {"even footer", reference("footerReference", "even", "rIdF"), ".....F", false, true},
        {"all of them",
         reference("headerReference", "default", "rIdH") + reference("headerReference", "first", "rIdH") +
             reference("footerReference", "even", "rIdF"),
         "HH...F", true, true},
        {"an empty header still counts", reference("headerReference", "default", "rIdEmpty"), "e.....", true,
         false},
        {"no kind", reference("headerReference", nullptr, "rIdH"), "......", false, false},
        {"an unknown kind", reference("headerReference", "odd", "rIdH"), "......", false, false},
        {"an unknown relationship", reference("footerReference", "default", "rIdNone"), "......", false,
         false},
        {"a part that does not parse", reference("headerReference", "default", "rIdBroken"), "......", false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto read = ReadSection(c.references, parts);
        ASSERT_TRUE(read->ok) << read->handler.GetError();
        ASSERT_EQ(read->handler.GetExtraStyles().GetMasterPageStyleCount(), 1u);
        wxRichTextMasterPageStyle* masterPage = read->handler.GetExtraStyles().GetMasterPageStyle(0);
        // The order must be that of the six characters in each row: header, first page, left page,
        // then the same for the footer.
        wxRichTextBuffer* buffers[] = {&masterPage->m_header,          &masterPage->m_headerFirstPage,
                                       &masterPage->m_headerLeftPage,  &masterPage->m_footer,
                                       &masterPage->m_footerFirstPage, &masterPage->m_footerLeftPage};
        // Builds a picture of the six buffers in one string, so a failure shows at a glance which
        // of them holds something it should not. Words are looked for first, and a buffer with
        // children but neither text counts as empty but present.
        std::string filled;
        for (wxRichTextBuffer* buffer : buffers)
            filled += RunIn(*buffer, "Head words")   ? 'H'
                      : RunIn(*buffer, "Foot words") ? 'F'
                      : buffer->GetChildCount() > 0  ? 'e'
                                                     : '.';
        EXPECT_EQ(filled, c.filled);
        const wxRichTextPageLayoutStyle* layout = OnlyLayout(*read);
        ASSERT_TRUE(layout);
        // Header and footer are switched on separately, each when any of its three buffers was
        // filled. An empty paragraph counts as filled.
        EXPECT_EQ(layout->m_header.m_enabled, c.headerEnabled);
        EXPECT_EQ(layout->m_footer.m_enabled, c.footerEnabled);
        // Headers and footers are no part of the text.
        EXPECT_FALSE(read->ParagraphWith("Head words"));
        EXPECT_FALSE(read->ParagraphWith("Foot words"));
    }
}

TEST(DOCXSectionsTest, MirroredMarginsOnlyWhenTheSettingsSayTrue)
{
    // The null row has no settings part at all and the next one a part without the element. Of the
    // values, only a left-out one and "true" switch mirroring on; "1" and "on" do not.
    const std::pair<const char*, bool> cases[] = {
        {nullptr, false},
        {"", false},
        {"<w:mirrorMargins/>", true},
        {"<w:mirrorMargins w:val=\"true\"/>", true},
        {"<w:mirrorMargins w:val=\"1\"/>", false},
        {"<w:mirrorMargins w:val=\"on\"/>", false},
        {"<w:mirrorMargins w:val=\"false\"/>", false},
    };
    for (const auto& [settings, mirrored] : cases) {
        SCOPED_TRACE(settings ? settings : "no settings part");
        Entries extra;
        if (settings)
            extra.push_back({"word/settings.xml", Part("w:settings", settings)});
        // The settings belong to the document, but their effect is seen in the section's layout,
        // so a section is needed to check it.
        const auto read = ReadSection("<w:pgSz w:w=\"11906\" w:h=\"16838\"/>", extra);
        ASSERT_TRUE(read->ok) << read->handler.GetError();
        const wxRichTextPageLayoutStyle* layout = OnlyLayout(*read);
        ASSERT_TRUE(layout);
        EXPECT_EQ(layout->m_layoutMode, mirrored ? int(wxRichTextPageLayoutStyle::LayoutMirrored)
                                                 : int(wxRichTextPageLayoutStyle::LayoutAllPages));
        // The same answer is kept in the metadata, and the two must not disagree.
        EXPECT_EQ(read->handler.GetMetadata().m_mirrorMargins, mirrored);
    }
}

TEST(DOCXSectionsTest, SectionsAreNamedInTurnAroundTheStylesHandedIn)
{
    // The same section properties are used several times, so the sections differ only in their
    // names.
    const std::string sectionBreak = "<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/></w:sectPr>";
    // The third section's only paragraph is the one that holds its break.
    const std::string body = Paragraph("One") + Paragraph("One ends", sectionBreak) + Paragraph("Two") +
                             Paragraph("Two ends", sectionBreak) + Paragraph("Three alone", sectionBreak) +
                             Paragraph("Four") + "<w:sectPr/>";
    struct Case
    {
        const char* name;
        // Names of the styles the project has before the import.
        std::vector<const char*> layoutsIn, masterPagesIn;
        // Names expected for the four sections, in the order of the document.
        std::vector<const char*> layouts, masterPages;
    };
    // Numbers that are taken are skipped separately for layouts and page styles: with "Page Style
    // 1" and "Page Style 3" there, the new ones are 2, 4, 5 and 6. "Layout Style" without a number
    // takes none away, and a name in other letter case is another name.
    const Case cases[] = {
        {"nothing handed in",
         {},
         {},
         {"Layout Style 1", "Layout Style 2", "Layout Style 3", "Layout Style 4"},
         {"Page Style 1", "Page Style 2", "Page Style 3", "Page Style 4"}},
        {"names handed in are passed over",
         {"Layout Style 2", "Layout Style"},
         {"Page Style 1", "Page Style 3"},
         {"Layout Style 1", "Layout Style 3", "Layout Style 4", "Layout Style 5"},
         {"Page Style 2", "Page Style 4", "Page Style 5", "Page Style 6"}},
        {"letter case differs",
         {},
         {"page style 1"},
         {"Layout Style 1", "Layout Style 2", "Layout Style 3", "Layout Style 4"},
         {"Page Style 1", "Page Style 2", "Page Style 3", "Page Style 4"}},
    };
    // The package is the same in each round; only what is handed in changes.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReadDOCX read(Zip(Package(body)), "doc.docx", [&c](ReadDOCX& r) {
            for (const char* name : c.layoutsIn) {
                wxRichTextPageLayoutStyle layout;
                layout.m_name = name;
                r.handler.GetExtraStyles().AddPageLayoutStyle(layout);
            }
            for (const char* name : c.masterPagesIn) {
                wxRichTextMasterPageStyle masterPage;
                masterPage.m_name = name;
                r.handler.GetExtraStyles().AddMasterPageStyle(masterPage);
            }
        });
        ASSERT_TRUE(read.ok) << read.handler.GetError();
        const wxRichTextExtraStyles& styles = read.handler.GetExtraStyles();
        // What was handed in stays, first.
        ASSERT_EQ(styles.GetPageLayoutStyleCount(), c.layoutsIn.size() + 4);
        ASSERT_EQ(styles.GetMasterPageStyleCount(), c.masterPagesIn.size() + 4);
        for (size_t i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            // The document's styles come after those handed in, so their number has to be added to
            // the section's.
            const wxRichTextPageLayoutStyle* layout = styles.GetPageLayoutStyle(c.layoutsIn.size() + i);
            const wxRichTextMasterPageStyle* masterPage =
                styles.GetMasterPageStyle(c.masterPagesIn.size() + i);
            EXPECT_EQ(layout->m_name, c.layouts[i]);
            EXPECT_EQ(masterPage->m_name, c.masterPages[i]);
            // Layout and page style may have different numbers in their names, so the reference
            // must be the actual name of the layout made for the same section.
            EXPECT_EQ(masterPage->m_pageLayoutName, layout->m_name);
        }
        const auto masterPageOf = [&read](const char* text) {
            return Utf8(read.ParagraphWith(text)->GetProperties().GetPropertyString("MasterPageStyle"));
        };
        EXPECT_EQ(masterPageOf("One"), c.masterPages[0]);
        // Each section's first paragraph carries the name; the numbering of the rows follows the
        // sections and not the names that were skipped.
        EXPECT_EQ(masterPageOf("Two"), c.masterPages[1]);
        // Not yet in the document when its break was read: its page style is made but named nowhere.
        EXPECT_EQ(masterPageOf("Three alone"), "");
        EXPECT_EQ(masterPageOf("Four"), c.masterPages[3]);
        for (const char* closing : {"One ends", "Two ends", "Three alone"})
            EXPECT_TRUE(read.ParagraphWith(closing)->GetProperties().GetPropertyBool("SectionProperties"))
                << closing;
        // The last section's properties stand at the end of the body and in no paragraph, so its
        // only paragraph is not marked.
        EXPECT_FALSE(read.ParagraphWith("Four")->GetProperties().HasProperty("SectionProperties"));
        EXPECT_FALSE(read.ParagraphWith("One")->GetProperties().HasProperty("SectionProperties"));
    }
}

// A flat OpenDocument source LibreOffice turns into a Word document with a table of contents,
// references to a bookmark, a caption number, notes, a comment, a link and a second section with a
// page style of its own.
const char* const kRichSource = R"XML(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0" xmlns:dc="http://purl.org/dc/elements/1.1/" xmlns:xlink="http://www.w3.org/1999/xlink" xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0" office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.text">
 <office:font-face-decls>
  <style:font-face style:name="Wingdings" svg:font-family="Wingdings" style:font-charset="x-symbol"/>
 </office:font-face-decls>
 <office:styles>
  <style:style style:name="Heading_20_1" style:display-name="Heading 1" style:family="paragraph" style:default-outline-level="1"><style:text-properties fo:font-size="18pt" fo:font-weight="bold"/></style:style>
 </office:styles>
 <office:automatic-styles>
  <style:style style:name="T1" style:family="text"><style:text-properties fo:font-weight="bold"/></style:style>
  <style:style style:name="TW" style:family="text"><style:text-properties style:font-name="Wingdings"/></style:style>
  <style:style style:name="PL" style:family="paragraph" style:master-page-name="Landscape"><style:paragraph-properties style:page-number="5"/></style:style>
  <style:page-layout style:name="pm1"><style:page-layout-properties fo:page-width="21.001cm" fo:page-height="29.7cm" fo:margin-left="2cm" fo:margin-right="2cm" fo:margin-top="2cm" fo:margin-bottom="2cm"/></style:page-layout>
  <style:page-layout style:name="pm2"><style:page-layout-properties fo:page-width="29.7cm" fo:page-height="21.001cm" style:print-orientation="landscape" style:num-format="i" fo:margin-left="3cm" fo:margin-right="2cm" fo:margin-top="2cm" fo:margin-bottom="2cm"/></style:page-layout>
 </office:automatic-styles>
 <office:master-styles>
  <style:master-page style:name="Standard" style:page-layout-name="pm1"/>
  <style:master-page style:name="Landscape" style:page-layout-name="pm2"><style:header><text:p>Wide running head</text:p></style:header></style:master-page>
 </office:master-styles>
 <office:body><office:text>
  <text:sequence-decls><text:sequence-decl text:display-outline-level="0" text:name="Figure"/></text:sequence-decls>
  <text:table-of-content text:name="Contents"><text:table-of-content-source text:outline-level="2"><text:index-title-template>Contents</text:index-title-template></text:table-of-content-source><text:index-body><text:index-title text:name="Contents_Head"><text:p>Contents</text:p></text:index-title><text:p>Opening Chapter<text:tab/>1</text:p><text:p>Wide Chapter<text:tab/>5</text:p></text:index-body></text:table-of-content>
  <text:h text:outline-level="1" text:style-name="Heading_20_1"><text:bookmark-start text:name="opening"/>Opening Chapter<text:bookmark-end text:name="opening"/></text:h>
  <text:p>Text with a note<text:note text:id="ftn1" text:note-class="footnote"><text:note-citation>1</text:note-citation><text:note-body><text:p>Foot note with <text:span text:style-name="T1">heavy</text:span> words.</text:p></text:note-body></text:note> and an endnote<text:note text:id="edn1" text:note-class="endnote"><text:note-citation>i</text:note-citation><text:note-body><text:p>End note remark.</text:p></text:note-body></text:note> here.</text:p>
  <text:p>See <text:bookmark-ref text:reference-format="text" text:ref-name="opening">Opening Chapter</text:bookmark-ref> on page <text:bookmark-ref text:reference-format="page" text:ref-name="opening">1</text:bookmark-ref> and <text:a xlink:type="simple" xlink:href="https://example.org/x">the site</text:a>.</text:p>
  <text:p>Figure <text:sequence text:ref-name="refFigure0" text:name="Figure" text:formula="ooow:Figure+1" style:num-format="1">1</text:sequence> shows a smile <text:span text:style-name="TW">&#xF04A;</text:span> done.</text:p>
  <text:p><office:annotation><dc:creator>Ada Lovelace</dc:creator><dc:date>2024-01-02T10:00:00</dc:date><text:p>Check this.</text:p></office:annotation>Commented words<office:annotation-end/> stay.</text:p>
  <text:h text:outline-level="1" text:style-name="PL">Wide Chapter</text:h>
  <text:p>Closing words.</text:p>
 </office:text></office:body>
</office:document>
)XML";

std::vector<wxRichTextObject*> FieldsOf(ReadDOCX& read, const char* templateName)
{
    // Returns the objects in the buffer themselves and not copies, so their properties can be read
    // directly. They are good only while the loaded document lives.
    std::vector<wxRichTextObject*> found;
    for (wxRichTextParagraph* paragraph : read.Paragraphs())
        for (wxRichTextObject* child : paragraph->GetChildren()) {
            wxRichTextSpecialObject special;
            if (special.ReadFromObject(child) && special.GetTemplateName() == templateName)
                found.push_back(child);
        }
    return found;
}

void AddFieldTemplates(ReadDOCX& read)
{
    // Registers the kinds of field that most tests need, and the note. It has the form of an
    // adjust function, so it can be passed to ReadDOCX directly or called from a longer one.
    for (const char* name : {"page-number", "cross-ref", "sequence"}) {
        auto* field = new wxRichTextMultiPurposeFieldTemplate;
        field->SetName(name);
        read.templates.Registry()->Add(field);
    }
    read.templates.Registry()->Add(new wxRichTextNoteTemplate);
    // Has to come after the last Add. A test that adds another template afterwards builds the
    // index again.
    read.templates.Registry()->BuildIndex();
}

std::string NoteTextOf(ReadDOCX& read, size_t index)
{
    // An index beyond the notes gives a marked text instead of reading past the end, so the
    // comparison fails with a message that explains itself.
    const std::vector<wxRichTextObject*> notes = Footnotes(&read.buffer);
    return index < notes.size() ? FootnoteText(notes[index]) : std::string("(no note)");
}

const wxRichTextProperties* CommentStart(ReadDOCX& read)
{
    // Finds the first comment's start mark, the one that carries the text and the author. Null
    // means that no comment arrived.
    for (wxRichTextParagraph* paragraph : read.Paragraphs())
        for (wxRichTextObject* child : paragraph->GetChildren())
            if (wxDynamicCast(child, wxRichTextField) && child->GetProperties().HasProperty("StartTag"))
                return &child->GetProperties();
    return nullptr;
}

TEST(DOCXReaderFidelityTest, NotesCommentsFieldsAndSectionsFromLibreOffice)
{
    if (FindFileInPath("soffice").empty())
        GTEST_SKIP() << "soffice is not installed (scripts/setup-deps.sh installs it)";
    TempDir folder;
    WriteFileText(folder.File("rich.fodt"), kRichSource);
    std::string said;
    ASSERT_TRUE(ConvertWithLibreOffice(folder, "rich.fodt", said)) << said;
    // Converted once and read twice below, because starting LibreOffice is the slow part.
    const std::string bytes = FileBytes(folder.File("out/rich.docx"));

    // Cross-references are off in this load, as they are unless asked for. The rows of common
    // features run on it.
    ReadDOCX plain(bytes, "rich.docx", AddFieldTemplates);
    ASSERT_TRUE(plain.ok) << plain.handler.GetError();
    // The same bytes with cross-references on, for the checks at the end.
    ReadDOCX references(bytes, "rich.docx", [](ReadDOCX& read) {
        AddFieldTemplates(read);
        read.handler.SetImportCrossReferences(true);
    });
    ASSERT_TRUE(references.ok) << references.handler.GetError();

    const std::vector<Expectation> rows = {
        {"footnote and endnote with formatted text",
         [](ReadDOCX& read) {
             // The count is asserted first, since two notes are taken out by index below.
             ASSERT_EQ(Footnotes(&read.buffer).size(), 2u);
             EXPECT_EQ(NoteTextOf(read, 0), "Foot note with heavy words.");
             EXPECT_EQ(NoteTextOf(read, 1), "End note remark.");
             wxRichTextFootnote note{wxRichTextSpecialObject(Footnotes(&read.buffer)[0], "footnote")};
             wxRichTextPlainText* heavy = RunIn(note.GetContent(), "heavy");
             ASSERT_TRUE(heavy);
             EXPECT_EQ(heavy->GetAttributes().GetFontWeight(), wxFONTWEIGHT_BOLD);
             wxRichTextFootnote endnote{wxRichTextSpecialObject(Footnotes(&read.buffer)[1], "footnote")};
             EXPECT_EQ(endnote.m_noteMode, 2);
         }},
        {"comment",
         [](ReadDOCX& read) {
             const wxRichTextProperties* comment = CommentStart(read);
             ASSERT_TRUE(comment);
             EXPECT_EQ(comment->GetPropertyString("NoteAuthor"), "Ada Lovelace");
             EXPECT_EQ(comment->GetPropertyString("NoteText"), "Check this.");
             EXPECT_EQ(comment->GetPropertyString("NoteInitials"), "AL");
         }},
        {"hyperlink and bookmark",
         [](ReadDOCX& read) {
             ASSERT_TRUE(read.RunWith("the site"));
             EXPECT_EQ(read.RunWith("the site")->GetAttributes().GetURL(), "https://example.org/x");
             EXPECT_THAT(read.Bookmarks(), HasSubstr("opening"));
         }},
        {"table of contents keeps its entries as text",
         [](ReadDOCX& read) {
             ASSERT_TRUE(read.ParagraphWith("Wide Chapter"));
             EXPECT_NE(read.ParagraphWith("Wide Chapter"), read.ParagraphWith("Closing words"));
             const auto words = read.Words();
             // The heading's words must be found at least twice: in the heading itself and in the
             // entry of the table of contents, which stays as text.
             EXPECT_GE(std::count(words.begin(), words.end(), "Wide"), 2);
         }},
        {"sections and page styles",
         [](ReadDOCX& read) {
             const wxRichTextExtraStyles& styles = read.handler.GetExtraStyles();
             ASSERT_EQ(styles.GetPageLayoutStyleCount(), 2u);
             ASSERT_EQ(styles.GetMasterPageStyleCount(), 2u);
             const wxRichTextPageLayoutStyle* first = styles.GetPageLayoutStyle(0);
             const wxRichTextPageLayoutStyle* second = styles.GetPageLayoutStyle(1);
             EXPECT_EQ(first->m_paperSize, wxPAPER_A4);
             // Two centimetres in the source are 200 tenths of a millimetre, after a conversion to
             // Word's units and back.
             EXPECT_EQ(first->m_sizeAttributes.GetTextBoxAttr().GetMargins().GetLeft().GetValue(), 200);
             EXPECT_EQ(second->m_paperSize, wxPAPER_A4_ROTATED);
             EXPECT_EQ(second->m_numberingStyle, wxTEXT_ATTR_BULLET_STYLE_ROMAN_LOWER);
             // The source asks for page number 5 on the paragraph that starts the second page
             // style. LibreOffice writes that into the section, where the reader finds it.
             EXPECT_EQ(second->m_startNumber, 5);
             EXPECT_TRUE(RunIn(styles.GetMasterPageStyle(1)->m_header, "Wide running head"));
             EXPECT_EQ(read.Paragraphs().front()->GetProperties().GetPropertyString("MasterPageStyle"), "Page Style 1");
             // The heading the second page style starts at, not its entry in the contents.
             wxRichTextParagraph* wide = nullptr;
             // Compares the whole text of the paragraph. The entry in the contents has a tab and a
             // page number behind the same words and so does not match.
             for (wxRichTextParagraph* paragraph : read.Paragraphs())
                 if (paragraph->GetTextForRange(paragraph->GetRange()) == "Wide Chapter")
                     wide = paragraph;
             ASSERT_TRUE(wide);
             EXPECT_EQ(wide->GetProperties().GetPropertyString("MasterPageStyle"), "Page Style 2");
             EXPECT_TRUE(wide->GetAttributes().HasPageBreak());
         }},
    };
    for (const Expectation& row : rows) {
        SCOPED_TRACE(std::string("LibreOffice / ") + row.feature);
        row.check(plain);
    }

    SCOPED_TRACE("LibreOffice / REF, PAGEREF and SEQ fields");
    // Without cross-references the fields keep the text Word showed.
    EXPECT_THAT(Utf8(plain.ParagraphWith("See")->GetTextForRange(plain.ParagraphWith("See")->GetRange())),
                HasSubstr("See Opening Chapter on page 1 and the site."));
    EXPECT_TRUE(FieldsOf(plain, "cross-ref").empty());
    // The load with cross-references has two: one showing the text of the bookmark and one its
    // page.
    const std::vector<wxRichTextObject*> crossRefs = FieldsOf(references, "cross-ref");
    ASSERT_EQ(crossRefs.size(), 2u);
    EXPECT_EQ(crossRefs[0]->GetProperties().GetPropertyString("Field-Link"), "#opening");
    EXPECT_EQ(crossRefs[0]->GetProperties().GetPropertyString("Field-Format"), "Text");
    EXPECT_EQ(crossRefs[0]->GetProperties().GetPropertyString("Field-Value"), "Opening Chapter");
    EXPECT_EQ(crossRefs[1]->GetProperties().GetPropertyString("Field-Format"), "Page");
    const std::vector<wxRichTextObject*> sequences = FieldsOf(references, "sequence");
    ASSERT_EQ(sequences.size(), 1u);
    EXPECT_EQ(sequences[0]->GetProperties().GetPropertyString("Field-Category"), "Figure");
    EXPECT_EQ(sequences[0]->GetProperties().GetPropertyString("Field-Value"), "1");
    // The caption's category comes into the project's sequences, numbered as the document numbers it.
    const wxRichTextSequenceDefinitionList& definitions = references.handler.GetSequenceDefinitions();
    // The name of the caption's sequence is taken over into the list, which was empty before.
    EXPECT_EQ(wxJoin(GetSequenceNames(definitions), ','), "Figure");
    // The comparison above does not stop the test, so the count is looked at before the first
    // entry is read.
    if (definitions.GetCount() == 1) {
        EXPECT_EQ(definitions.Item(0).m_numberingStyle, wxTEXT_ATTR_BULLET_STYLE_ARABIC);
    }
    EXPECT_EQ(crossRefs[0]->GetProperties().GetPropertyString("Field-Type"), "Bookmark");
}

TEST(DOCXReaderFidelityTest, NotesCommentsAndLinksFromPandoc)
{
    if (FindFileInPath("pandoc").empty())
        GTEST_SKIP() << "pandoc is not installed (scripts/setup-deps.sh installs it)";
    TempDir folder;
    // The source has one of each: a note, an outward link, an inner link to a heading with its own
    // id, and a comment over part of a sentence. The contents list is asked for on the command
    // line.
    WriteFileText(folder.File("notes.md"),
              "# Opening Chapter\n\nText with a note[^1] and a [link](https://example.org/x) and a "
              "[jump](#later) here.\nA [commented]{.comment-start id=\"0\" author=\"Ada Lovelace\" "
              "date=\"2024-01-02T00:00:00Z\"}phrase[]{.comment-end id=\"0\"} stays.\n\n"
              "[^1]: A note with **bold** words.\n\n# Later Chapter {#later}\n\nClosing words.\n");
    std::string said;
    ASSERT_TRUE(Produce(FindFileInPath("pandoc").ToStdString(), {"notes.md", "--toc", "-o", "notes.docx"},
                        folder.Path(), folder.File("notes.docx"), said))
        << said;
    ReadDOCX read(FileBytes(folder.File("notes.docx")), "notes.docx", AddFieldTemplates);
    ASSERT_TRUE(read.ok) << read.handler.GetError();
    EXPECT_EQ(NoteTextOf(read, 0), "A note with bold words.");
    const std::vector<wxRichTextObject*> notes = Footnotes(&read.buffer);
    ASSERT_EQ(notes.size(), 1u);
    wxRichTextFootnote note{wxRichTextSpecialObject(notes[0], "footnote")};
    // The formatting within the note must survive as well, so its run is looked up in the note's
    // own content.
    ASSERT_TRUE(RunIn(note.GetContent(), "bold"));
    EXPECT_EQ(RunIn(note.GetContent(), "bold")->GetAttributes().GetFontWeight(), wxFONTWEIGHT_BOLD);
    ASSERT_TRUE(read.RunWith("link"));
    EXPECT_EQ(read.RunWith("link")->GetAttributes().GetURL(), "https://example.org/x");
    ASSERT_TRUE(read.RunWith("jump"));
    // The link leads to the id given to the heading, and the next check makes sure that a bookmark
    // of that name exists.
    EXPECT_EQ(read.RunWith("jump")->GetAttributes().GetURL(), "#later");
    EXPECT_THAT(read.Bookmarks(), HasSubstr("later"));
    const wxRichTextProperties* comment = CommentStart(read);
    ASSERT_TRUE(comment);
    EXPECT_EQ(comment->GetPropertyString("NoteAuthor"), "Ada Lovelace");
    // Pandoc takes the start span's words as the comment; they are not the book's.
    EXPECT_EQ(comment->GetPropertyString("NoteText"), "commented");
    const auto words = read.Words();
    // The words of the comment must not be in the body, while the word it is attached to must be
    // there once.
    EXPECT_EQ(std::count(words.begin(), words.end(), "commented"), 0);
    EXPECT_EQ(std::count(words.begin(), words.end(), "phrase"), 1);
    // "bold" occurs only in the note, so finding it among the body's words would mean that the
    // note's text was read into the body.
    EXPECT_EQ(std::count(words.begin(), words.end(), "bold"), 0);
}

// Notes are copied into their references and headers read per section: a document that makes them
// copy each other, repeats one note's reference without end or names one header from every section
// is read in bounded time and memory, its words kept.
TEST(DOCXReaderTest, NotesAndHeadersThatRepeatThemselvesStayBounded)
{
    // Each note refers to the one before it twice: copying would double with every note.
    std::string chain;
    // A chain of 60 notes, each referring twice to the one before. Copying references within notes
    // would make 2 copies of note 59, 4 of note 58 and so on, up to 2 to the power of 59 of the
    // first.
    for (int i = 1; i <= 60; ++i) {
        chain += "<w:footnote w:id=\"" + std::to_string(i) + "\"><w:p>" + WordRun(Text("note " + std::to_string(i)));
        if (i > 1)
            chain += Repeat(WordRun("<w:footnoteReference w:id=\"" + std::to_string(i - 1) + "\"/>"), 2);
        chain += "</w:p></w:footnote>";
    }
    // A single note of 20,000 x 16 = 320,000 characters, referred to a thousand times below.
    // Copied each time it would come to 320 million characters.
    const std::string bigNote = "<w:footnote w:id=\"100\"><w:p>" + WordRun(Text(Repeat("many words here ", 20000))) +
                                "</w:p></w:footnote>";
    const std::string footnotes = Part("w:footnotes", chain + bigNote);
    // Puts all the repetition in one document: the end of the chain, the thousand references, 300
    // sections with one and the same header, and 2000 fields that begin and are never ended. The
    // first and last words show whether the text came through.
    const std::string body = "<w:p>" + WordRun(Text("Start")) + WordRun("<w:footnoteReference w:id=\"60\"/>") +
                             Repeat(WordRun("<w:footnoteReference w:id=\"100\"/>"), 1000) + WordRun(Text(" end")) +
                             "</w:p>" +
                             Repeat(Paragraph("Section", "<w:sectPr><w:headerReference w:type=\"default\" "
                                                         "r:id=\"rIdH\"/></w:sectPr>"),
                                    300) +
                             Repeat("<w:p>" + WordRun("<w:fldChar w:fldCharType=\"begin\"/>") +
                                        WordRun("<w:instrText>PAGE</w:instrText>") +
                                        WordRun("<w:fldChar w:fldCharType=\"separate\"/>") + "</w:p>",
                                    2000) +
                             Paragraph("Last words");
    const std::string rels =
        "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rIdH\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/header\" "
        "Target=\"header1.xml\"/></Relationships>";
    // A header of 2000 paragraphs; a copy for each of the 300 sections would make 600,000 of them.
    const std::string header = Part("w:hdr", Repeat(Paragraph("Running head words"), 2000));
    ReadDOCX read(Zip(Package(body, {{"word/footnotes.xml", footnotes},
                                     {"word/_rels/document.xml.rels", rels},
                                     {"word/header1.xml", header}})));
    ASSERT_TRUE(read.ok) << read.handler.GetError();
    const std::vector<wxRichTextObject*> notes = Footnotes(&read.buffer);
    ASSERT_FALSE(notes.empty());
    // A note's own references make nothing: the note holds its text only.
    EXPECT_EQ(FootnoteText(notes[0]), "note 60");
    // Copies of the large note stop well before all thousand are made, and the log says so.
    EXPECT_LT(notes.size(), 1001u);
    EXPECT_THAT(Utf8(read.handler.GetImportLog()), HasSubstr("note references were left out"));
    EXPECT_TRUE(read.ParagraphWith("Last words"));
    EXPECT_TRUE(read.ParagraphWith("Start"));
    // Every section has its page styles; copies of the long header in them stop well before one
    // for each section is made, and the log says so.
    const wxRichTextExtraStyles& styles = read.handler.GetExtraStyles();
    // The limit applies to copies of the header and not to the sections: every one of them still
    // has its layout and page style.
    ASSERT_EQ(styles.GetMasterPageStyleCount(), 300u);
    EXPECT_EQ(styles.GetPageLayoutStyleCount(), 300u);
    // The first section does get its header, so the limit is not reached by leaving out headers
    // altogether.
    EXPECT_TRUE(RunIn(styles.GetMasterPageStyle(0)->m_header, "Running head words"));
    size_t copied = 0;
    for (size_t i = 0; i < styles.GetMasterPageStyleCount(); ++i)
        copied += styles.GetMasterPageStyle(i)->m_header.GetChildCount();
    // Fewer than a tenth of the paragraphs that full copying would make, which means fewer than 30
    // of the 300 headers.
    EXPECT_LT(copied, 300u * 2000u / 10);
    EXPECT_EQ(styles.GetMasterPageStyle(299)->m_header.GetChildCount(), 0u);
    // A section whose header was left out has it switched off too, so no empty space is kept on
    // its pages.
    EXPECT_FALSE(styles.GetPageLayoutStyle(299)->m_header.m_enabled);
    EXPECT_THAT(Utf8(read.handler.GetImportLog()),
                HasSubstr("Headers and footers of some sections were left out"));
}

// --- References, bookmarks and sequences ----------------------------------------------------------

std::vector<std::string> PropertyOf(const std::vector<wxRichTextObject*>& objects, const char* name)
{
    // Lists one property of several objects, in order, so a whole series can be compared in one
    // check and a failure shows all the values. An object without the property gives an empty
    // text.
    std::vector<std::string> values;
    for (wxRichTextObject* object : objects)
        values.push_back(Utf8(object->GetProperties().GetPropertyString(name)));
    return values;
}

std::vector<std::string> SequenceNames(const wxRichTextSequenceDefinitionList& list)
{
    // The names in the order of the list, as plain strings that the test framework can compare and
    // print.
    std::vector<std::string> names;
    for (const wxString& name : GetSequenceNames(list))
        names.push_back(Utf8(name));
    return names;
}

TEST(DOCXReaderTest, ReferencesLearnWhatTheyPointAtAndSequencesFillTheirDefinitions)
{
    // A sequence field's own name is read from its quoted argument, after the category.
    const std::string body =
        Bookmarked("target", "Target text") +
        "<w:p>" + WordRun(Text("Figure ")) + Field("SEQ \"Figure fig1\" \\* ARABIC", WordRun(Text("1"))) +
        WordRun(Text(" then ")) + Field("SEQ Figure \\* roman", WordRun(Text("ii"))) + WordRun(Text(" and ")) +
        Field("SEQ Table \\* ALPHABETIC", WordRun(Text("A"))) + "</w:p>" +
        "<w:p>" + WordRun(Text("See ")) + Field("REF target \\h", WordRun(Text("Target text"))) +
        Field("PAGEREF target \\h", WordRun(Text("3"))) + Field("REF fig1 \\h", WordRun(Text("1"))) +
        Field("REF nowhere", WordRun(Text("x"))) + WordRun("<w:footnoteReference w:id=\"1\"/>") + "</w:p>";
    // A note read before the body refers to a caption the body numbers later.
    const std::string footnotes =
        Part("w:footnotes", "<w:footnote w:id=\"1\"><w:p>" + WordRun(Text("As figure ")) +
                                Field("REF fig1 \\h", WordRun(Text("1"))) + WordRun(Text(" shows.")) +
                                "</w:p></w:footnote>");
    // Built once for three loads that differ only in what the project hands in and in the setting
    // for cross-references.
    const std::string bytes = Zip(Package(body, {{"word/footnotes.xml", footnotes}}));
    // The project's own sequences, one of them changed by its writer, are handed in.
    const auto projectSequences = [](ReadDOCX& read) {
        AddFieldTemplates(read);
        read.handler.SetImportCrossReferences(true);
        // Fills the list with the program's own sequences: an illustration, a figure and a table,
        // in this order. The second then gets a label of the writer's, which must still be there
        // after the import.
        SetDefaultSequenceDefinitions(read.handler.GetSequenceDefinitions());
        read.handler.GetSequenceDefinitions().Item(1).m_label = "Fig.";
    };
    ReadDOCX read(bytes, "doc.docx", projectSequences);
    ASSERT_TRUE(read.ok) << read.handler.GetError();

    const std::vector<wxRichTextObject*> references = FieldsOf(read, "cross-ref");
    // Links are listed in reading order and only for the body. The reference inside the footnote
    // is looked at separately below.
    EXPECT_EQ(PropertyOf(references, "Field-Link"),
              (std::vector<std::string>{"#target", "#target", "#fig1", "#nowhere"}));
    // A reference to a sequence field's name is a reference to that caption's number.
    EXPECT_EQ(PropertyOf(references, "Field-Type"),
              (std::vector<std::string>{"Bookmark", "Bookmark", "Sequence", "Bookmark"}));
    EXPECT_EQ(PropertyOf(references, "Field-Format"), (std::vector<std::string>{"Text", "Page", "Text", "Text"}));
    // The table that ties references to what they name is needed only during the load and is
    // emptied at its end.
    EXPECT_TRUE(read.handler.GetReferenceTable().empty());
    ASSERT_EQ(Footnotes(&read.buffer).size(), 1u);
    wxRichTextFootnote note{wxRichTextSpecialObject(Footnotes(&read.buffer)[0], "footnote")};
    std::vector<std::string> inNote;
    // The content of the note here consists of paragraphs only, which is what makes the plain cast
    // valid.
    for (wxRichTextObject* paragraph : note.GetContent().GetChildren())
        for (wxRichTextObject* child : static_cast<wxRichTextParagraph*>(paragraph)->GetChildren())
            if (child->GetProperties().GetPropertyString("object-name") == "cross-ref")
                inNote.push_back(Utf8(child->GetProperties().GetPropertyString("Field-Type")));
    // The note was read before the caption it refers to. Its reference can be told to be one to a
    // sequence only once the body has been read, so references are settled at the end.
    EXPECT_EQ(inNote, std::vector<std::string>{"Sequence"});

    const std::vector<wxRichTextObject*> sequences = FieldsOf(read, "sequence");
    EXPECT_EQ(PropertyOf(sequences, "Field-Value"), (std::vector<std::string>{"1", "ii", "A"}));
    EXPECT_EQ(PropertyOf(sequences, "Field-Category"), (std::vector<std::string>{"Figure", "Figure", "Table"}));
    const std::vector<std::string> names = PropertyOf(sequences, "Field-Name");
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names[0], "fig1");
    // A sequence field without a name of its own is given one from its category and twelve hex
    // digits, so that a reference can point at exactly this caption.
    EXPECT_THAT(names[1], testing::MatchesRegex("Figure-[0-9A-F]{12}"));
    EXPECT_THAT(names[2], testing::MatchesRegex("Table-[0-9A-F]{12}"));

    // The categories the project had stay as they were but for the numbering the fields ask for.
    const wxRichTextSequenceDefinitionList& definitions = read.handler.GetSequenceDefinitions();
    EXPECT_EQ(SequenceNames(definitions), (std::vector<std::string>{"Illustration", "Figure", "Table"}));
    EXPECT_EQ(definitions.Item(1).m_label, "Fig.");
    // The first field of this category asks for Arabic numerals and the second for Roman ones. The
    // definition ends up with the later format.
    EXPECT_EQ(definitions.Item(1).m_numberingStyle, wxTEXT_ATTR_BULLET_STYLE_ROMAN_LOWER);
    EXPECT_EQ(definitions.Item(2).m_numberingStyle, wxTEXT_ATTR_BULLET_STYLE_LETTERS_UPPER);
    // No field uses this category, so it keeps the numbering it had.
    EXPECT_EQ(definitions.Item(0).m_numberingStyle, wxTEXT_ATTR_BULLET_STYLE_ARABIC);

    // Into a project without sequences the document brings its own, in the order it names them.
    ReadDOCX fresh(bytes, "doc.docx", [](ReadDOCX& r) {
        AddFieldTemplates(r);
        r.handler.SetImportCrossReferences(true);
    });
    ASSERT_TRUE(fresh.ok) << fresh.handler.GetError();
    // Only the categories that the document uses are made, in the order of their first use, and
    // each takes its name as its label.
    EXPECT_EQ(SequenceNames(fresh.handler.GetSequenceDefinitions()), (std::vector<std::string>{"Figure", "Table"}));
    EXPECT_EQ(fresh.handler.GetSequenceDefinitions().Item(0).m_label, "Figure");

    // Without cross-references the numbers stay text and the project's sequences are untouched.
    ReadDOCX plain(bytes, "doc.docx", [&projectSequences](ReadDOCX& r) {
        projectSequences(r);
        // Comes after the shared setup, which had just switched this on; the later call wins.
        r.handler.SetImportCrossReferences(false);
    });
    ASSERT_TRUE(plain.ok) << plain.handler.GetError();
    EXPECT_TRUE(FieldsOf(plain, "sequence").empty());
    wxRichTextSequenceDefinitionList expected;
    SetDefaultSequenceDefinitions(expected);
    expected.Item(1).m_label = "Fig.";
    // Compared as a whole with a list that was prepared the same way, so any change to any entry
    // would show.
    EXPECT_TRUE(plain.handler.GetSequenceDefinitions() == expected);
}

struct BookmarkNameCase
{
    const char* what;
    // As written in the package's XML.
    std::string written;
    // The bookmark the book gets, and every link to it.
    std::string kept;
};

TEST(DOCXReaderTest, HostileBookmarkNamesStayOneNameForTheBookmarkAndEveryLinkToIt)
{
    // Blanks, colons and semicolons become underscores and number signs are dropped, since these
    // would have a meaning inside a link. Markup characters and other scripts are kept, and a name
    // is cut after 256 characters.
    const BookmarkNameCase cases[] = {
        {"plain", "_Ref12345", "_Ref12345"},
        {"blanks, colons, number signs and semicolons", "a b:c#d;e", "a_b_cd_e"},
        {"a link's own parts inside", "x;bookmark:y", "x_bookmark_y"},
        {"markup characters", "&lt;x&amp;y&gt;", "<x&y>"},
        {"letters of other scripts", "\xD0\x93\xD0\xBB\xD0\xB0\xD0\xB2\xD0\xB0_\xE4\xB8\x80", "\xD0\x93\xD0\xBB\xD0\xB0\xD0\xB2\xD0\xB0_\xE4\xB8\x80"},
        {"very long", std::string(10000, 'n'), std::string(256, 'n')},
    };
    for (const BookmarkNameCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The same name in four places: the bookmark, a link element, a link field and a reference
        // field. Each of them is read by its own route, and all must come to the same kept name.
        const std::string body =
            Bookmarked(c.written, "Here") +
            "<w:p><w:hyperlink w:anchor=\"" + c.written + "\">" + WordRun(Text("jump")) + "</w:hyperlink></w:p>" +
            "<w:p>" + Field("HYPERLINK \\l \"" + c.written + "\"", WordRun(Text("field jump"))) + "</w:p>" +
            "<w:p>" + Field("REF \"" + c.written + "\" \\h", WordRun(Text("Here"))) + "</w:p>";
        ReadDOCX read(Zip(Package(body)), "doc.docx", [](ReadDOCX& r) {
            AddFieldTemplates(r);
            r.handler.SetImportCrossReferences(true);
        });
        ASSERT_TRUE(read.ok) << read.handler.GetError();
        EXPECT_EQ(read.Bookmarks(), c.kept);
        for (const char* text : {"jump", "field jump"}) {
            ASSERT_TRUE(read.RunWith(text)) << text;
            // The full address is "#" and the kept name; were one side cut or cleaned differently
            // from the other, the link would lead nowhere.
            const wxString url = read.RunWith(text)->GetAttributes().GetURL();
            EXPECT_EQ(Utf8(url), "#" + c.kept) << text;
            // The whole link is its target: no part of the name reads as a part of the link.
            const wxRichTextLinkSpec link(url);
            EXPECT_EQ(Utf8(link.GetTarget()), "#" + c.kept) << text;
            // An address may carry a bookmark as a separate part after its target. A name from the
            // document must not be able to form such a part.
            EXPECT_TRUE(link.GetBookmark().empty()) << text;
        }
        EXPECT_EQ(PropertyOf(FieldsOf(read, "cross-ref"), "Field-Link"), std::vector<std::string>{"#" + c.kept});
    }
}

TEST(DOCXReaderTest, ABookmarkNameGivenTwiceMarksItsFirstPlaceOnly)
{
    // The same name three times: twice around text and once between two paragraphs. Another name
    // follows, to show that bookmarks after a repeated one are still read.
    const std::string body = Bookmarked("twice", "First place", "1") + Bookmarked("twice", "Second place", "2") +
                             "<w:bookmarkStart w:id=\"3\" w:name=\"twice\"/><w:bookmarkEnd w:id=\"3\"/>" +
                             Paragraph("Third place") + Bookmarked("other", "Fourth place", "4");
    ReadDOCX read(Zip(Package(body)));
    ASSERT_TRUE(read.ok) << read.handler.GetError();
    EXPECT_EQ(read.Bookmarks(), "twice other");
    wxRichTextParagraph* first = read.ParagraphWith("First place");
    ASSERT_TRUE(first);
    wxRichTextSpecialObject special;
    // The first paragraph must have the bookmark at its start. Since the list above names it once,
    // the later places have none.
    ASSERT_TRUE(special.ReadFromObject(first->GetChild(0)));
    EXPECT_EQ(special.GetTemplateName(), "bookmark");
}

// Where the program has reference ranges, a bookmark around text is marked as one when a reference
// names it, and stays a plain bookmark otherwise.
TEST(DOCXReaderTest, BookmarksThatReferencesNameBecomeRangesWhereTheProgramHasThem)
{
    // The bookmarks differ in how they could be a range: within one paragraph, across two, never
    // referred to, around nothing, between the same two paragraphs, and never ended. Only those
    // that a reference names and that were properly closed can become one.
    const std::string body =
        "<w:p><w:bookmarkStart w:id=\"1\" w:name=\"cited\"/>" + WordRun(Text("Cited words")) +
        "<w:bookmarkEnd w:id=\"1\"/>" + WordRun(Text(" rest")) + "</w:p>" +
        "<w:bookmarkStart w:id=\"2\" w:name=\"spanning\"/>" + Paragraph("Across") + Paragraph("paragraphs") +
        "<w:bookmarkEnd w:id=\"2\"/>" + Bookmarked("unused", "Unused words", "3") +
        "<w:p><w:bookmarkStart w:id=\"4\" w:name=\"empty\"/><w:bookmarkEnd w:id=\"4\"/>" + WordRun(Text("Empty here")) +
        "</w:p><w:p>" + Field("REF cited \\h", WordRun(Text("Cited words"))) +
        Field("REF spanning", WordRun(Text("Across"))) + "</w:p>" +
        // Started and ended between the same two paragraphs, with something in between.
        "<w:bookmarkStart w:id=\"6\" w:name=\"between\"/><w:proofErr w:type=\"spellStart\"/>"
        "<w:bookmarkEnd w:id=\"6\"/>" + Paragraph("After between") +
        "<w:p>" + Field("REF between", WordRun(Text("x"))) + "</w:p>" +
        // A damaged range: started, named by a reference, never ended.
        "<w:p><w:bookmarkStart w:id=\"5\" w:name=\"open\"/>" + WordRun(Text("Open words")) +
        Field("REF open", WordRun(Text("Open"))) + "</w:p>";
    // Writes each range mark as its kind, name and paragraph, so one string shows both the order
    // and the place of all marks.
    const auto markers = [](ReadDOCX& read) {
        std::string seen;
        for (wxRichTextParagraph* paragraph : read.Paragraphs())
            for (wxRichTextObject* child : paragraph->GetChildren()) {
                const wxRichTextProperties& properties = child->GetProperties();
                if (properties.GetPropertyString("object-name") != "ref")
                    continue;
                // The start mark has the name under "Id" and the end mark under "FieldValueLabel",
                // so the property read depends on the kind of mark.
                const bool start = properties.GetPropertyString("StartTag") == "yes";
                seen += std::string(seen.empty() ? "" : " ") + (start ? "start " : "end ") +
                        Utf8(properties.GetPropertyString(start ? "Id" : "FieldValueLabel")) + "@" +
                        Utf8(read.OwnText(paragraph));
            }
        return seen;
    };
    const auto withRanges = [](bool ranges) {
        // Captures the flag by value, because the inner function is used after the outer one has
        // returned.
        return [ranges](ReadDOCX& r) {
            AddFieldTemplates(r);
            if (ranges) {
                auto* range = new wxRichTextMultiPurposeFieldTemplate;
                // The program has reference ranges when a template called "ref" is registered.
                // That is the whole difference between the two loads.
                range->SetName("ref");
                r.templates.Registry()->Add(range);
                r.templates.Registry()->BuildIndex();
            }
            r.handler.SetImportCrossReferences(true);
        };
    };
    // The program's registry is the first one made: each read is done with before the next starts.
    {
        ReadDOCX read(Zip(Package(body)), "doc.docx", withRanges(true));
        ASSERT_TRUE(read.ok) << read.handler.GetError();
        // A range across two paragraphs starts in the first and ends in the second. The one
        // started and ended between two paragraphs has both marks in the paragraph that follows.
        EXPECT_EQ(markers(read), "start cited@Cited words rest end cited@Cited words rest start spanning@Across "
                                 "end spanning@paragraphs start between@After between end between@After between");
        // The start marker stands before the words, the end marker after them.
        wxRichTextParagraph* cited = read.ParagraphWith("Cited words");
        ASSERT_TRUE(cited);
        // The paragraph begins with the start mark, then the marked words as child 1, then the end
        // mark, then the rest of the text.
        EXPECT_EQ(cited->GetChild(0)->GetProperties().GetPropertyString("StartTag"), "yes");
        EXPECT_EQ(cited->GetChild(2)->GetProperties().GetPropertyString("EndTag"), "yes");
        // Left as plain bookmarks are the one that no reference names, the one around nothing and
        // the one that never ends.
        EXPECT_EQ(read.Bookmarks(), "unused empty open");
        // A range that stays a bookmark marks where it started.
        for (const char* text : {"Unused words", "Open words"}) {
            wxRichTextParagraph* paragraph = read.ParagraphWith(text);
            ASSERT_TRUE(paragraph) << text;
            EXPECT_EQ(paragraph->GetChild(0)->GetProperties().GetPropertyString("object-name"), "bookmark") << text;
        }
        // The reference's type follows what its bookmark became, so the one to the range that was
        // never ended says "Bookmark".
        EXPECT_EQ(PropertyOf(FieldsOf(read, "cross-ref"), "Field-Type"),
                  (std::vector<std::string>{"Reference", "Reference", "Reference", "Bookmark"}));
    }

    // Without ranges every bookmark is a plain one, where it starts.
    ReadDOCX plain(Zip(Package(body)), "doc.docx", withRanges(false));
    ASSERT_TRUE(plain.ok) << plain.handler.GetError();
    EXPECT_EQ(markers(plain), "");
    // All six names, in the order in which the bookmarks start in the document.
    EXPECT_EQ(plain.Bookmarks(), "cited spanning unused empty between open");
    EXPECT_EQ(PropertyOf(FieldsOf(plain, "cross-ref"), "Field-Type"),
              (std::vector<std::string>{"Bookmark", "Bookmark", "Bookmark", "Bookmark"}));
}

TEST(DOCXReaderTest, BookmarksBeyondAnyBooksNeedsAreLeftOutWithAMessage)
{
    // One more than the limit: the loop runs from 0 to 100,000 inclusive and so makes 100,001
    // starts with different names, all in one paragraph.
    std::string marks;
    for (int i = 0; i <= 100000; ++i)
        marks += "<w:bookmarkStart w:id=\"" + std::to_string(i) + "\" w:name=\"b" + std::to_string(i) + "\"/>";
    ReadDOCX read(Zip(Package("<w:p>" + marks + WordRun(Text("Marked words")) + "</w:p>" + Paragraph("Last words"))));
    ASSERT_TRUE(read.ok) << read.handler.GetError();
    // Counts the children directly instead of joining a hundred thousand names into a string.
    size_t count = 0;
    for (wxRichTextObject* child : read.ParagraphWith("Marked words")->GetChildren())
        count += child->GetProperties().GetPropertyString("object-name") == "bookmark" ? 1 : 0;
    // Exactly the limit: the last bookmark is left out, and none before it is lost.
    EXPECT_EQ(count, 100000u);
    EXPECT_THAT(Utf8(read.handler.GetImportLog()), HasSubstr("Bookmarks beyond the first 100000 were left out."));
    // The text after the crowded paragraph must still be read, so reaching the limit stops the
    // bookmarks and not the import.
    EXPECT_TRUE(read.ParagraphWith("Last words"));
}

} // namespace
