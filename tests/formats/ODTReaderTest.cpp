// The OpenDocument text reader on documents LibreOffice makes from a flat source written here, as a
// table of (feature, what the buffer must hold), and on packages written here by hand for what must be
// refused.

#include "formats/wxRichTextODTImport.h"

#include "HTMLReaderFixture.h"
#include "ProducerRun.h"
#include "foundation/PathUtils.h"
#include "richtextutils/templates/wxRichTextIndexObjectTemplate.h"
#include "richtextutils/templates/wxRichTextNoteTemplate.h"
#include "richtextutils/wxRichTextBookmarkObjectTemplate.h"
#include "richtextutils/wxRichTextFootnote.h"
#include "richtextutils/wxRichTextLineNumberingSettings.h"
#include "richtextutils/wxRichTextOutlineStyle.h"
#include "richtextutils/wxRichTextPageLayoutStyle.h"
#include "richtextutils/wxRichTextSpecialObject.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <wx/base64.h>
#include <wx/ffile.h>
#include <wx/image.h>
#include <wx/mstream.h>
#include <wx/richtext/richtextstyles.h>
#include <wx/zipstrm.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace quobe::test;

namespace {

// Loads one package from memory into a buffer that already holds a paragraph, and keeps the whole
// result together for the checks. Members are destroyed in reverse order of declaration, so the
// handler goes first, then the buffer, the sheet and the templates: what the handler and buffer
// point to outlives them. Keep that order when adding a member.
struct ReadODT
{
    ReaderTemplates templates;
    wxRichTextStyleSheet sheet;
    wxRichTextBuffer buffer;
    wxRichTextODTImportHandler handler;
    // Stays false until LoadFile has returned at the end of the constructor. Tests assert it first
    // and print handler.GetError() when it is false, since nothing read from the buffer means much
    // after a failed load.
    bool ok = false;

    // The name goes into the source path alone. The content comes from the bytes in memory and
    // this constructor writes no file, but the name still counts: the refusal test looks for it in
    // the error text.
    explicit ReadODT(const std::string& bytes, const wxString& name = "doc.odt")
    {
        // The note and index templates have to be in the registry before BuildIndex, and the
        // handler receives the registry only after that. A template added later would not be in
        // the index the load works with.
        templates.Registry()->Add(new wxRichTextNoteTemplate);
        templates.Registry()->Add(new wxRichTextIndexObjectTemplate);
        templates.Registry()->BuildIndex();
        // The sheet is set before the load because the document's styles end up in it: the checks
        // look up "Verse" or "Heading 1" in this sheet, not through the buffer.
        buffer.SetStyleSheet(&sheet);
        // A marker for what the load does with earlier content. A successful load has to remove
        // it, while a package refused before its body is read has to leave it standing.
        buffer.AddParagraph("Earlier words");
        handler.SetSpecialObjectTemplates(templates.Registry());
        handler.SetSourcePath("/somewhere/" + name);
        // wxMemoryInputStream reads from the caller's memory without copying it, so the bytes must
        // live until LoadFile returns. They do even when a test passes a temporary such as
        // Odt(...), which lasts to the end of the constructor call.
        wxMemoryInputStream stream(bytes.data(), bytes.size());
        ok = handler.LoadFile(&buffer, stream);
    }
    // The buffer does not own the sheet, which is a member here, so the pointer is cleared before
    // either of them is destroyed.
    ~ReadODT() { buffer.SetStyleSheet(nullptr); }

    // These lookups search the buffer anew at each call and hand out pointers into it, not copies.
    // They stay good as long as the checks leave the buffer unchanged.
    std::vector<wxRichTextParagraph*> Paragraphs() { return AllParagraphs(&buffer); }
    wxRichTextParagraph* ParagraphWith(const wxString& text) { return ParagraphHolding(&buffer, text); }
    wxRichTextPlainText* RunWith(const wxString& text) { return RunHolding(&buffer, text); }
    // What the run shows: its own attributes over its character style.
    wxRichTextAttr Shown(const wxString& text)
    {
        wxRichTextPlainText* run = RunWith(text);
        // With no such run the result is a default attribute object, so a comparison for italic or
        // bold fails with a readable value instead of following a null pointer.
        return run ? RunAttributes(run, &sheet) : wxRichTextAttr();
    }
    // Gives "(none)" when no paragraph holds the text, which keeps that case apart from a
    // paragraph that was found but has no style name, where the result is an empty string.
    wxString StyleOf(const wxString& text)
    {
        wxRichTextParagraph* paragraph = ParagraphWith(text);
        return paragraph ? paragraph->GetAttributes().GetParagraphStyleName() : wxString("(none)");
    }
    // Collects bookmark names by trying to read each direct child of a paragraph as a special
    // object and keeping those made from the "bookmark" template. Duplicates are kept, and the
    // order is that of the paragraphs and their children.
    std::vector<wxString> Bookmarks()
    {
        std::vector<wxString> names;
        for (wxRichTextParagraph* paragraph : Paragraphs())
            for (wxRichTextObject* child : paragraph->GetChildren()) {
                // Declared inside the loop so that each child starts with an empty object and
                // nothing read from the child before it can be taken for its own.
                wxRichTextSpecialObject special;
                if (special.ReadFromObject(child) && special.GetTemplateName() == "bookmark")
                    names.push_back(wxRichTextBookmarkObjectTemplate::GetBookmarkName(special));
            }
        return names;
    }
    // Searches the whole object tree with a stack of its own instead of recursion, and gives null
    // when no object has the type. Children are pushed first to last and taken from the back, so
    // the end of the document is visited first: with several matches, a later one in the text is
    // found before an earlier one. A match is returned before its own children are looked at.
    template <typename T> T* Find()
    {
        std::vector<wxRichTextObject*> pending{&buffer};
        while (!pending.empty()) {
            wxRichTextObject* object = pending.back();
            pending.pop_back();
            if (auto* found = wxDynamicCast(object, T))
                return found;
            // Text runs and images have no children, so only composites such as paragraphs, boxes
            // and tables are opened further.
            if (auto* composite = wxDynamicCast(object, wxRichTextCompositeObject))
                for (wxRichTextObject* child : composite->GetChildren())
                    pending.push_back(child);
        }
        return nullptr;
    }
};

// Makes a 4 x 4 picture of one colour and returns it as base64 text for a flat document. SaveFile
// needs the PNG handler of wxWidgets to be registered by then. The width of 4 pixels matters
// elsewhere: the metafile test tells LibreOffice's own picture from this one by its being wider
// than 4.
std::string PngBase64()
{
    wxImage image(4, 4);
    image.SetRGB(wxRect(0, 0, 4, 4), 200, 30, 30);
    wxMemoryOutputStream out;
    image.SaveFile(out, wxBITMAP_TYPE_PNG);
    std::vector<char> bytes(out.GetSize());
    out.CopyTo(bytes.data(), bytes.size());
    return wxBase64Encode(bytes.data(), bytes.size()).ToStdString();
}

// One flat document that holds everything the rows of the fidelity test ask for, so a change to
// its words, names or measures needs the same change in the matching row. The raw string opens
// directly with the XML declaration, because nothing may stand before it, not even a line break.
// The word PICTURE in it is no valid image data: BookSource puts the real data in its place.
const char kBook[] = R"ODT(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0" xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0" xmlns:xlink="http://www.w3.org/1999/xlink" xmlns:dc="http://purl.org/dc/elements/1.1/" xmlns:meta="urn:oasis:names:tc:opendocument:xmlns:meta:1.0" xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0" office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.text">
<office:meta><dc:title>Sea Book</dc:title><meta:initial-creator>Ben Okafor</meta:initial-creator><dc:creator>Ada Okafor</dc:creator><dc:subject>Tides</dc:subject><dc:description>About the sea.</dc:description><dc:language>en-GB</dc:language><meta:creation-date>2024-03-05T10:20:30</meta:creation-date><dc:date>2024-04-01T08:00:00</dc:date><meta:editing-cycles>7</meta:editing-cycles><meta:keyword>sea</meta:keyword><meta:keyword>salt</meta:keyword><meta:user-defined meta:name="Client">Harbour Press</meta:user-defined><meta:user-defined meta:name="Tags">coast</meta:user-defined></office:meta>
<office:styles>
<style:style style:name="Standard" style:family="paragraph"/>
<style:style style:name="Heading" style:family="paragraph" style:parent-style-name="Standard"><style:text-properties fo:font-size="14pt"/></style:style>
<style:style style:name="Heading_20_1" style:display-name="Heading 1" style:family="paragraph" style:parent-style-name="Heading" style:default-outline-level="1"><style:text-properties fo:font-weight="bold"/></style:style>
<style:style style:name="Heading_20_2" style:display-name="Heading 2" style:family="paragraph" style:parent-style-name="Heading" style:default-outline-level="2"/>
<style:style style:name="Verse" style:family="paragraph" style:parent-style-name="Standard"><style:paragraph-properties fo:margin-left="1cm" fo:text-align="center"/><style:text-properties fo:font-style="italic"/></style:style>
<style:style style:name="Loud" style:family="text"><style:text-properties fo:font-weight="bold"/></style:style>
<text:outline-style style:name="Outline">
<text:outline-level-style text:level="1" style:num-format="1" style:num-suffix="."/>
<text:outline-level-style text:level="2" style:num-format="1" text:display-levels="2"/>
</text:outline-style>
<text:list-style style:name="Numbers">
<text:list-level-style-number text:level="1" style:num-format="1" style:num-suffix="."/>
<text:list-level-style-number text:level="2" style:num-format="a" style:num-suffix=")"/>
</text:list-style>
</office:styles>
<office:automatic-styles>
<style:style style:name="T1" style:family="text"><style:text-properties fo:font-style="italic"/></style:style>
<style:style style:name="P1" style:family="paragraph" style:parent-style-name="Standard" style:master-page-name="Small"><style:paragraph-properties fo:break-before="page"/></style:style>
<style:page-layout style:name="pm1"><style:page-layout-properties fo:page-width="21cm" fo:page-height="29.7cm" fo:margin-left="2cm" fo:margin-right="2cm" fo:margin-top="2cm" fo:margin-bottom="2cm"/></style:page-layout>
<style:page-layout style:name="pm2"><style:page-layout-properties fo:page-width="14.8cm" fo:page-height="21cm" fo:margin-left="1.5cm" fo:margin-right="1.5cm" fo:margin-top="1cm" fo:margin-bottom="1cm"/></style:page-layout>
</office:automatic-styles>
<office:master-styles>
<style:master-page style:name="Standard" style:page-layout-name="pm1"><style:header><text:p>Running head</text:p></style:header></style:master-page>
<style:master-page style:name="Small" style:page-layout-name="pm2"><style:footer><text:p>Small foot</text:p></style:footer></style:master-page>
</office:master-styles>
<office:body><office:text>
<text:sequence-decls><text:sequence-decl text:display-outline-level="0" text:name="Figure"/></text:sequence-decls>
<text:h text:style-name="Heading_20_1" text:outline-level="1">Opening</text:h>
<text:p text:style-name="Verse">Some <text:span text:style-name="T1">slanted</text:span> and <text:span text:style-name="Loud">loud</text:span> words.<text:note text:id="ftn1" text:note-class="footnote"><text:note-citation>1</text:note-citation><text:note-body><text:p>A quiet note.</text:p></text:note-body></text:note></text:p>
<text:p text:style-name="Standard"><text:bookmark text:name="harbour"/>Harbour <text:reference-mark-start text:name="pier"/>pier<text:reference-mark-end text:name="pier"/> here.<office:annotation><dc:creator>Editor</dc:creator><text:p>Check the pier.</text:p></office:annotation></text:p>
<text:list text:style-name="Numbers"><text:list-item><text:p>one</text:p></text:list-item><text:list-item><text:p>two</text:p><text:list><text:list-item><text:p>deep</text:p></text:list-item></text:list></text:list-item></text:list>
<text:p>Between lists.</text:p>
<text:list text:style-name="Numbers"><text:list-item text:start-value="5"><text:p>five</text:p></text:list-item><text:list-item><text:p>six</text:p></text:list-item></text:list>
<text:h text:style-name="Heading_20_2" text:outline-level="2">Details</text:h>
<text:p>See <text:bookmark-ref text:reference-format="text" text:ref-name="harbour">Harbour</text:bookmark-ref> and <text:alphabetical-index-mark text:string-value="tide"/>tides.</text:p>
<text:p>Figure <text:sequence text:ref-name="refFigure0" text:name="Figure" text:formula="ooow:Figure+1" style:num-format="1">1</text:sequence>: a <text:alphabetical-index-mark-start text:id="im1" text:key1="Birds"/>gull<text:alphabetical-index-mark-end text:id="im1"/>.</text:p>
<table:table table:name="Grid"><table:table-column table:number-columns-repeated="2"/>
<table:table-row><table:table-cell table:number-columns-spanned="2" office:value-type="string"><text:p>wide cell</text:p></table:table-cell><table:covered-table-cell/></table:table-row>
<table:table-row><table:table-cell office:value-type="string"><text:p>left</text:p></table:table-cell><table:table-cell office:value-type="string"><text:p>right</text:p></table:table-cell></table:table-row>
</table:table>
<text:p>Framed: <draw:frame draw:name="Box1" text:anchor-type="as-char" svg:width="4cm"><draw:text-box><text:p>boxed words</text:p></draw:text-box></draw:frame></text:p>
<text:p>Picture: <draw:frame draw:name="Gull" text:anchor-type="as-char" svg:width="1cm" svg:height="1cm"><draw:image><office:binary-data>PICTURE</office:binary-data></draw:image></draw:frame></text:p>
<text:p text:style-name="P1">Second part begins.</text:p>
<text:p>Closing line.</text:p>
</office:text></office:body></office:document>
)ODT";

// LibreOffice's own .odt of the flat source: the file a writer would hand us.
std::string MakeWithLibreOffice(const TempDir& folder, const std::string& flat, const std::string& name)
{
    // Writes the flat source as name.fodt into the folder, has LibreOffice convert it to
    // out/name.odt and returns the bytes of that file. On failure the result is empty, so callers
    // check for that before they load it.
    WriteFileText(folder.File(name + ".fodt"), flat);
    std::string said;
    // The user profile lies inside the temporary folder. With the usual profile, a LibreOffice
    // already running on the machine could take the request over, and the user's own settings
    // could change the outcome.
    const bool made =
        Produce(FindFileInPath("soffice").ToStdString(),
                {"-env:UserInstallation=file://" + folder.File("profile").ToStdString(), "--headless",
                 "--norestore", "--convert-to", "odt", "--outdir", "out", name + ".fodt"},
                folder.Path(), folder.File("out/" + name + ".odt"), said);
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns a string. The empty result tells the caller instead, with what
    // LibreOffice said added to the failure.
    EXPECT_TRUE(made) << said;
    return made ? ReadFileText(folder.File("out/" + name + ".odt")) : std::string();
}

std::string BookSource()
{
    std::string source = kBook;
    // 7 is the length of "PICTURE". The search is case-sensitive, so the words "Picture: " in the
    // body do not match and the first hit is the content of office:binary-data.
    source.replace(source.find("PICTURE"), 7, PngBase64());
    return source;
}

// One line of a check table: a name for the failure trace and the check itself. The check takes a
// reference that is not const because the lookup methods of ReadODT are not const. An ASSERT
// inside a check ends that check alone, so the rows after it still run.
struct Row
{
    const char* feature;
    std::function<void(ReadODT&)> check;
};

} // namespace

// Converts and loads the book once, then runs every row on that same result, as starting
// LibreOffice is the slow part. The rows therefore have to leave the buffer, the sheet and the
// handler as they found them.
TEST(ODTReaderFidelityTest, LibreOfficeDocumentComesInWithItsFeatures)
{
    // Without LibreOffice there is no document to read, so the test is skipped instead of failing
    // on machines that do not have it.
    if (FindFileInPath("soffice").empty())
        GTEST_SKIP() << "soffice is not installed (scripts/setup-deps.sh installs it)";
    TempDir folder;
    const std::string odt = MakeWithLibreOffice(folder, BookSource(), "book");
    ASSERT_FALSE(odt.empty());
    ReadODT read(odt, "book.odt");
    ASSERT_TRUE(read.ok) << read.handler.GetError();
    EXPECT_FALSE(read.ParagraphWith("Earlier words")) << "the load replaces what the buffer held";

    const std::vector<Row> rows = {
        {"every word in its place",
         [](ReadODT& r) {
             // These are texts of paragraphs, not of runs. "Some slanted and loud words." is
             // pieced together from differently formatted runs, and "Harbour pier here." has a
             // bookmark, reference marks and a comment in between, none of which may break up or
             // add to the words.
             for (const char* text :
                  {"Opening", "Some slanted and loud words.", "Harbour pier here.", "one", "two", "deep",
                   "Between lists.", "five", "six", "Details", "See Harbour and tides.", "Figure 1: a gull.",
                   "wide cell", "left", "right", "boxed words", "Second part begins.", "Closing line."})
                 EXPECT_TRUE(r.ParagraphWith(text)) << text;
         }},
        {"named styles with their bases",
         [](ReadODT& r) {
             EXPECT_EQ(r.StyleOf("Some slanted"), "Verse");
             wxRichTextParagraphStyleDefinition* verse = r.sheet.FindParagraphStyle("Verse");
             ASSERT_TRUE(verse);
             EXPECT_EQ(verse->GetBaseStyle(), "Standard");
             const wxRichTextAttr merged = verse->GetStyleMergedWithBase(&r.sheet);
             EXPECT_EQ(merged.GetAlignment(), wxTEXT_ALIGNMENT_CENTRE);
             // Indents are in tenths of a millimetre: the 1 cm margin of "Verse" is 10 mm, so 100.
             EXPECT_EQ(merged.GetLeftIndent(), 100);
             EXPECT_EQ(merged.GetFontStyle(), wxFONTSTYLE_ITALIC);
             wxRichTextParagraphStyleDefinition* heading = r.sheet.FindParagraphStyle("Heading 1");
             ASSERT_TRUE(heading);
             EXPECT_EQ(heading->GetBaseStyle(), "Heading");
             // "Heading 1" itself sets only bold. The 14 points come from its base "Heading", so
             // this holds only when the base was read and linked.
             EXPECT_EQ(heading->GetStyleMergedWithBase(&r.sheet).GetFontSize(), 14);
         }},
        {"direct and character-style formatting",
         [](ReadODT& r) {
             // The two words get their look in different ways. "slanted" uses the automatic style
             // T1, while "loud" uses the named style "Loud". Shown merges a run's own attributes
             // with its character style, so both can be tested alike.
             EXPECT_EQ(r.Shown("slanted").GetFontStyle(), wxFONTSTYLE_ITALIC);
             EXPECT_EQ(r.Shown("loud").GetFontWeight(), wxFONTWEIGHT_BOLD);
             // Looks at the run's own attributes, to be sure that the link to the named style is
             // kept and not just its bold look.
             EXPECT_EQ(r.RunWith("loud")->GetAttributes().GetCharacterStyleName(), "Loud");
             // A word of the same paragraph that has no span must not pick up the bold of its
             // neighbour.
             EXPECT_NE(r.Shown("Some").GetFontWeight(), wxFONTWEIGHT_BOLD);
         }},
        {"numbered headings keep their levels and go to the outline",
         [](ReadODT& r) {
             EXPECT_EQ(r.StyleOf("Opening"), "Heading 1");
             EXPECT_EQ(r.StyleOf("Details"), "Heading 2");
             wxRichTextParagraphStyleDefinition* second = r.sheet.FindParagraphStyle("Heading 2");
             ASSERT_TRUE(second);
             EXPECT_EQ(second->GetStyleMergedWithBase(&r.sheet).GetOutlineLevel(), 2);
             // Fails only when the paragraph carries a list style name that is not empty. A name
             // that is set but empty counts as no list.
             EXPECT_FALSE(r.ParagraphWith("Opening")->GetAttributes().HasListStyleName() &&
                          !r.ParagraphWith("Opening")->GetAttributes().GetListStyleName().empty())
                 << "numbered by the outline style, not a list";
             ASSERT_GT(r.handler.GetOutlineStyles().GetCount(), 0u);
             // The first 0 is the first outline style and the second its first item, which is
             // level 1: items count from 0 while outline levels count from 1.
             EXPECT_EQ(r.handler.GetOutlineStyles().GetItem(0).GetItem(0).m_paragraphStyle, "Heading 1");
         }},
        {"lists: levels, numbers and a restart",
         [](ReadODT& r) {
             // A reference into the paragraph, kept because the indent of "one" is compared with
             // that of "deep" further down.
             const wxRichTextAttr& one = r.ParagraphWith("one")->GetAttributes();
             EXPECT_EQ(one.GetListStyleName(), "Numbers");
             EXPECT_EQ(one.GetBulletNumber(), 1);
             EXPECT_EQ(r.ParagraphWith("two")->GetAttributes().GetBulletNumber(), 2);
             const wxRichTextAttr& deep = r.ParagraphWith("deep")->GetAttributes();
             // The inner list names no style of its own in the source, so it has to take "Numbers"
             // from the list around it. Level 2 of that style has the number format "a", which
             // gives lower-case letters and a deeper indent than level 1.
             EXPECT_TRUE(deep.GetBulletStyle() & wxTEXT_ATTR_BULLET_STYLE_LETTERS_LOWER);
             EXPECT_GT(deep.GetLeftIndent(), one.GetLeftIndent());
             // The second list sets a start value of 5 on its first item alone. The item after it
             // carries no number and has to go on from there, which makes 6.
             EXPECT_EQ(r.ParagraphWith("five")->GetAttributes().GetBulletNumber(), 5);
             EXPECT_EQ(r.ParagraphWith("six")->GetAttributes().GetBulletNumber(), 6);
             // A plain paragraph between two lists of the same style must not be drawn into either
             // of them.
             EXPECT_FALSE(r.ParagraphWith("Between lists.")->GetAttributes().HasListStyleName());
         }},
        {"a footnote with its text",
         [](ReadODT& r) {
             const std::vector<wxRichTextObject*> notes = Footnotes(&r.buffer);
             ASSERT_EQ(notes.size(), 1u);
             // The citation "1" stands beside the note's body in the source and must not become
             // part of the text.
             EXPECT_EQ(FootnoteText(notes[0]), "A quiet note.");
             wxRichTextFootnote note{wxRichTextSpecialObject(notes[0], "footnote")};
             EXPECT_EQ(note.m_noteMode, 1);
         }},
        {"a comment with its author",
         [](ReadODT& r) {
             const wxRichTextProperties* start = nullptr;
             // A comment comes in as a field whose properties carry a StartTag, which is how the
             // loop tells its beginning from the other children of the paragraph. The loop does
             // not stop at a hit, so the last one would win; this paragraph has a single comment.
             for (wxRichTextObject* child : r.ParagraphWith("Harbour pier")->GetChildren())
                 if (wxDynamicCast(child, wxRichTextField) && child->GetProperties().HasProperty("StartTag"))
                     start = &child->GetProperties();
             ASSERT_TRUE(start);
             EXPECT_EQ(start->GetPropertyString("FieldType"), "comment");
             EXPECT_EQ(start->GetPropertyString("NoteText"), "Check the pier.");
             EXPECT_EQ(start->GetPropertyString("NoteAuthor"), "Editor");
         }},
        {"bookmarks, reference marks and a sequence's name become bookmarks",
         [](ReadODT& r) {
             // The three names come from three different elements: a bookmark, a pair of reference
             // marks and the ref-name of a sequence field. The check asks only that they are
             // present, so further bookmarks or another order do not fail it.
             const std::vector<wxString> names = r.Bookmarks();
             for (const char* name : {"harbour", "pier", "refFigure0"})
                 EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
         }},
        {"a cross-reference links to its bookmark",
         [](ReadODT& r) {
             // Looks for a run whose whole text is "Harbour". A run that also held "See " or " and
             // " would not match, so the link must cover the reference and nothing else.
             wxRichTextPlainText* reference = nullptr;
             for (wxRichTextObject* child : r.ParagraphWith("See Harbour")->GetChildren())
                 if (auto* run = wxDynamicCast(child, wxRichTextPlainText);
                     run && run->GetText() == "Harbour")
                     reference = run;
             ASSERT_TRUE(reference);
             // The link is the bookmark's name after a "#", so it leads to the "harbour" bookmark
             // in this document.
             EXPECT_EQ(reference->GetAttributes().GetURL(), "#harbour");
         }},
        {"sequence fields add their category and keep their number",
         [](ReadODT& r) {
             // FindSequenceDefinition gives an index, and a negative one means not found. That the
             // number itself stays in the text is covered by the first row with "Figure 1: a
             // gull."
             EXPECT_GE(FindSequenceDefinition(r.handler.GetSequenceDefinitions(), "Figure"), 0);
         }},
        {"index marks on a point and around text",
         [](ReadODT& r) {
             std::vector<wxString> entries;
             for (wxRichTextParagraph* paragraph : r.Paragraphs())
                 for (wxRichTextObject* child : paragraph->GetChildren()) {
                     wxRichTextSpecialObject special;
                     if (special.ReadFromObject(child) && special.GetTemplateName() == "index-entry")
                         entries.push_back(special.GetProperty("Entry"));
                 }
             // A mark on a point takes its entry from its string-value, "tide". A mark around text
             // takes the words between its start and end, "gull"; its key "Birds" does not go into
             // Entry.
             EXPECT_EQ(entries, (std::vector<wxString>{"tide", "gull"}));
         }},
        {"a table with a cell spanning two columns",
         [](ReadODT& r) {
             auto* table = r.Find<wxRichTextTable>();
             ASSERT_TRUE(table);
             // In a paragraph of its own, as the editor needs it.
             EXPECT_TRUE(wxDynamicCast(table->GetParent(), wxRichTextParagraph));
             // The first row has one real cell and one covered cell, the second has two real ones.
             // Both must give the same 2 x 2 grid, with the covered place taken up by the span of
             // cell (0, 0).
             EXPECT_EQ(table->GetRowCount(), 2);
             EXPECT_EQ(table->GetColumnCount(), 2);
             EXPECT_EQ(table->GetCell(0, 0)->GetColSpan(), 2);
             EXPECT_TRUE(table->GetCell(1, 1)->GetText().Contains("right"));
         }},
        {"a frame with text becomes a box holding it",
         [](ReadODT& r) {
             // A table cell is a wxRichTextBox as well, so the search could stop at one. The
             // framed box stands after the table, and Find visits the end of the document first,
             // so the box is reached before the cells. Moving it ahead of the table in the source
             // would change what is found.
             auto* box = r.Find<wxRichTextBox>();
             ASSERT_TRUE(box);
             EXPECT_TRUE(box->GetText().Contains("boxed words"));
             // The frame's 4 cm in tenths of a millimetre.
             EXPECT_EQ(box->GetAttributes().GetTextBoxAttr().GetWidth().GetValue(), 400);
         }},
        {"the picture from the package",
         [](ReadODT& r) {
             auto* picture = r.Find<wxRichTextImage>();
             ASSERT_TRUE(picture);
             // The flat source holds the picture as base64 inside the XML, and LibreOffice stores
             // it as a file of the package. A valid image block therefore shows that the reader
             // followed the reference to that file.
             EXPECT_TRUE(picture->GetImageBlock().IsOk());
             EXPECT_EQ(picture->GetAttributes().GetTextBoxAttr().GetWidth().GetValue(), 100);
         }},
        {"page layouts and master pages with their headers and footers",
         [](ReadODT& r) {
             // The layout is looked up through the name the master page gives, not as "pm2",
             // because LibreOffice is free to name page layouts anew when it writes the document.
             const wxRichTextMasterPageStyle* small = r.handler.GetExtraStyles().FindMasterPageStyle("Small");
             ASSERT_TRUE(small);
             EXPECT_TRUE(small->m_footer.GetText().Contains("Small foot"));
             const wxRichTextPageLayoutStyle* layout =
                 r.handler.GetExtraStyles().FindPageLayoutStyle(small->m_pageLayoutName);
             ASSERT_TRUE(layout);
             // 14.8 cm in tenths of a millimetre is 1480, the full width of the page. The margins
             // of 1.5 cm on each side are not taken off; that would give 1180.
             EXPECT_EQ(layout->m_sizeAttributes.GetTextBoxAttr().GetSize().GetWidth().GetValue(), 1480);
             const wxRichTextMasterPageStyle* standard =
                 r.handler.GetExtraStyles().FindMasterPageStyle("Standard");
             ASSERT_TRUE(standard);
             EXPECT_TRUE(standard->m_header.GetText().Contains("Running head"));
         }},
        {"a change of page style starts a new page",
         [](ReadODT& r) {
             wxRichTextParagraph* second = r.ParagraphWith("Second part begins.");
             // The change of page comes from the automatic style P1, which names "Small" as its
             // master page. The name has to end up on the paragraph itself, as a property.
             EXPECT_EQ(second->GetProperties().GetPropertyString("MasterPageStyle"), "Small");
             // The handler lists the paragraphs that begin a page by pointer, so the very
             // paragraph found in the buffer must be among them.
             const auto& breaks = r.handler.GetPageBreakParagraphs();
             EXPECT_NE(std::find(breaks.begin(), breaks.end(), second), breaks.end());
         }},
        {"metadata",
         [](ReadODT& r) {
             EXPECT_EQ(r.handler.GetMetadata().m_title, "Sea Book");
             // The creator is taken from dc:creator, the last person to edit. The first author,
             // from meta:initial-creator, is checked separately below.
             EXPECT_EQ(r.handler.GetMetadata().m_creator, "Ada Okafor");
             EXPECT_EQ(r.handler.GetMetadata().m_subject, "Tides");
             // The source has two keyword elements, "sea" and "salt", which are joined with a
             // comma and no space, in the order they stand in.
             EXPECT_EQ(r.handler.GetMetadata().m_keywords, "sea,salt");
             EXPECT_EQ(r.handler.GetMetadata().m_initialCreator, "Ben Okafor");
             EXPECT_EQ(r.handler.GetMetadata().m_description, "About the sea.");
             EXPECT_EQ(r.handler.GetMetadata().m_language, "en-GB");
             // Only the beginning is compared, as LibreOffice may write fractions of a second
             // after it.
             EXPECT_TRUE(r.handler.GetMetadata().m_creationDate.StartsWith("2024-03-05T10:20:30"));
             // LibreOffice keeps the count of editing cycles itself, so its value is not fixed
             // here, only that there is one.
             EXPECT_FALSE(r.handler.GetMetadata().m_revision.empty());
             // The user-defined field named "Tags" goes to a member of its own, while another such
             // field, "Client", is kept in the detailed properties under its name and with the
             // type "string".
             EXPECT_EQ(r.handler.GetMetadata().m_tags, "coast");
             const wxRichTextDocumentDetailedProperties& details = r.handler.GetMetadata().m_detailedProperties;
             EXPECT_EQ(details.GetValue("Client", "Value"), "Harbour Press");
             EXPECT_EQ(details.GetValue("Client", "custom-type"), "string");
             EXPECT_EQ(details.GetValue("dc:title", "Value"), "Sea Book") << "every element is kept as well";
         }},
    };
    for (const Row& row : rows) {
        // Adds the row's name to any failure inside the check; without it a failed line would not
        // say which feature it belongs to.
        SCOPED_TRACE(row.feature);
        row.check(read);
    }
}

namespace {

// The content part is kept in three pieces because a document type declaration may stand only
// between the XML declaration and the root element. The pieces also let a test leave the end off
// and get content that is not well-formed.
const char kContentStart[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
// Declares the office, text and table prefixes alone. A body that uses others, such as draw or
// xlink, has to declare them on its own elements, as the frame tests do.
const char kContentRoot[] =
    "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
    "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
    "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\"><office:body><office:text>";
const char kContentEnd[] = "</office:text></office:body></office:document-content>";

// Puts a body into a complete content part. The prologue goes between the XML declaration and the
// root, which is where the entity tests need their DOCTYPE.
std::string Content(const std::string& body, const std::string& prologue = std::string())
{
    return kContentStart + prologue + kContentRoot + body + kContentEnd;
}

// A package as a writer would store it, "mimetype" first and stored.
std::string Package(const std::vector<std::pair<std::string, std::string>>& entries, bool storeAll = false)
{
    wxMemoryOutputStream out;
    {
        // The inner scope is needed: the zip stream writes the directory of the archive when it is
        // closed by its destructor. Read before that, the output would be an archive without a
        // directory.
        wxZipOutputStream zip(out);
        bool first = true;
        for (const auto& [name, bytes] : entries) {
            // The zip stream takes ownership of the entry in PutNextEntry, so there is no delete
            // here.
            auto* entry = new wxZipEntry(wxString::FromUTF8(name));
            // An OpenDocument package has its "mimetype" entry first and uncompressed. This
            // function goes by position, not by name, so callers have to pass that entry first.
            if (first || storeAll)
                entry->SetMethod(wxZIP_METHOD_STORE);
            first = false;
            zip.PutNextEntry(entry);
            zip.Write(bytes.data(), bytes.size());
        }
    }
    std::string bytes(out.GetSize(), '\0');
    out.CopyTo(&bytes[0], bytes.size());
    return bytes;
}

// The smallest package the tests load: the media type and the content, with further parts such as
// styles.xml or pictures after them. The order of the first two entries matters, since Package
// stores the first one uncompressed.
std::string Odt(const std::string& content, const std::vector<std::pair<std::string, std::string>>& more = {})
{
    std::vector<std::pair<std::string, std::string>> entries = {
        {"mimetype", "application/vnd.oasis.opendocument.text"}, {"content.xml", content}};
    entries.insert(entries.end(), more.begin(), more.end());
    return Package(entries);
}

} // namespace

TEST(ODTReaderTest, APackageWrittenByHandIsRead)
{
    // The text:s element stands for two spaces and follows one that is written out, so three
    // spaces come before "world". The tab element becomes a tab character.
    ReadODT read(Odt(Content("<text:p>Hello <text:s text:c=\"2\"/>world<text:tab/>end</text:p>")));
    ASSERT_TRUE(read.ok) << read.handler.GetError();
    EXPECT_TRUE(read.ParagraphWith("Hello   world\tend"));
    // The document's paragraphs and no empty one left from before.
    EXPECT_EQ(1u, read.buffer.GetChildCount());

    // A buffer without a style sheet is read as well, and is given none to keep.
    wxRichTextBuffer bare;
    // This handler gets neither templates nor a source path, so the load has to work without both.
    wxRichTextODTImportHandler handler;
    const std::string bytes = Odt(Content("<text:p>Bare words</text:p>"));
    wxMemoryInputStream stream(bytes.data(), bytes.size());
    ASSERT_TRUE(handler.LoadFile(&bare, stream)) << handler.GetError();
    EXPECT_FALSE(bare.GetStyleSheet());
    EXPECT_TRUE(bare.GetText().Contains("Bare words"));
    // Goes back to the first document: a package in which nothing had to be left out must give an
    // empty log.
    EXPECT_TRUE(read.handler.GetImportLog().empty()) << read.handler.GetImportLog();
}

TEST(ODTReaderTest, HostileOrDamagedPackagesAreRefusedWithOneReasonAndChangeNothing)
{
    // Each entity repeats the one before it ten times: a is 10 characters, b is 100 and c is
    // 1,000. That would still be a small text when expanded, yet the package has to be refused.
    const std::string entities =
        "<!DOCTYPE r [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
        "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">]>";
    // The entity points to a file outside the package. The whole document is to be refused, not
    // just read without the entity's text.
    const std::string external = "<!DOCTYPE r [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>";
    const std::string good = Odt(Content("<text:p>fine</text:p>"));
    // Opening tags are enough: 1,200 levels are passed before the parser reaches the point where
    // an end tag would be due.
    std::string deep;
    for (int i = 0; i < 1200; ++i)
        deep += "<text:span>";
    // The names do more than label a failure: a case with "cell" or "spaces" in its name is
    // excused from the last check below, so take care when renaming or adding one. The case with
    // 80 MB of blanks shrinks to very little in the archive, so its size shows only while it is
    // being inflated.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"not a zip archive", "just some words"},
        {"cut short", good.substr(0, good.size() / 2)},
        {"no content part", Package({{"mimetype", "application/vnd.oasis.opendocument.text"},
                                     {"styles.xml", "<office:document-styles/>"}})},
        {"content that is not well-formed", Odt(kContentStart + std::string(kContentRoot) + "<text:p>")},
        {"billion laughs", Odt(Content("<text:p>&c;</text:p>", entities))},
        {"an external entity", Odt(Content("<text:p>&x;</text:p>", external))},
        {"nesting over a thousand", Odt(Content("<text:p>" + deep + "</text:p>"))},
        {"a zip-slip entry name", Odt(Content("<text:p>fine</text:p>"), {{"../evil.xml", "<x/>"}})},
        {"a manifest path out of the package",
         Odt(Content("<text:p>fine</text:p>"),
             {{"META-INF/manifest.xml",
               "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\">"
               "<manifest:file-entry manifest:full-path=\"../../secret.xml\" "
               "manifest:media-type=\"text/xml\"/>"
               "</manifest:manifest>"}})},
        {"a content part that inflates beyond any book",
         Odt(kContentStart + std::string(kContentRoot) + "<text:p>" + std::string(80 * 1024 * 1024, ' ') +
             "</text:p>" + kContentEnd)},
        {"a cell spanning a billion columns",
         Odt(Content(
             "<table:table><table:table-row><table:table-cell table:number-columns-spanned=\"999999999\">"
             "<text:p>x</text:p></table:table-cell></table:table-row></table:table>"))},
        {"rows and cells repeated beyond any table",
         Odt(Content("<table:table><table:table-row table:number-rows-repeated=\"1000000\"><table:table-cell "
                     "table:number-columns-repeated=\"1000000\"><text:p>x</text:p></table:table-cell>"
                     "</table:table-row></table:table>"))},
        {"many rows, each repeated, of many repeated cells",
         Odt(Content("<table:table>" +
                     [] {
                         // One such row alone asks for 1,000 x 1,000, a million cells, and 300 of
                         // them for 300 million. Many moderate repeats add up here, where the case
                         // before has a single row with huge counts.
                         std::string rows;
                         for (int i = 0; i < 300; ++i)
                             rows += "<table:table-row table:number-rows-repeated=\"1000\"><table:table-cell "
                                     "table:number-columns-repeated=\"1000\"/></table:table-row>";
                         return rows;
                     }() +
                     "</table:table>"))},
        {"runs of spaces counted beyond any book", Odt(Content("<text:p>" +
                                                               [] {
                                                                   // Every element asks for just 1,000 spaces, but
                                                                   // 100,000 of them make 100 million characters from a
                                                                   // rather small content part.
                                                                   std::string spaces;
                                                                   for (int i = 0; i < 100000; ++i)
                                                                       spaces += "<text:s text:c=\"1000\"/>";
                                                                   return spaces;
                                                               }() +
                                                               "</text:p>"))},
        {"content that is no text document", Odt(kContentStart + std::string("<office:document-content/>"))},
    };
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        // A fresh reader for each case, so the paragraph with the earlier words is there again and
        // no error is left from the case before.
        ReadODT read(bytes, "bad file.odt");
        EXPECT_FALSE(read.ok);
        // What the user gets to see has a fixed form: it begins with "Sorry,", names the file and
        // stays on one line, whatever went wrong inside.
        EXPECT_TRUE(read.handler.GetError().StartsWith("Sorry,")) << read.handler.GetError();
        EXPECT_TRUE(read.handler.GetError().Contains("bad file.odt")) << read.handler.GetError();
        EXPECT_EQ(read.handler.GetError().Freq('\n'), 0) << read.handler.GetError();
        // Refused before the body is read (tables are judged while it is read): what the buffer held is
        // still there.
        if (wxString(what).Contains("cell") || wxString(what).Contains("spaces"))
            continue;
        EXPECT_TRUE(read.ParagraphWith("Earlier words"));
    }
}

TEST(ODTReaderTest, PictureReferencesOutsideThePackageAreNeverOpened)
{
    TempDir folder;
    wxImage image(3, 3);
    image.SaveFile(folder.File("outside.png"), wxBITMAP_TYPE_PNG);
    // Two ways to point outside the package: a relative path that climbs out of it and a full file
    // URL. The URL leads to a picture that really exists, so if it were followed an image would
    // appear in the buffer.
    const std::string frames =
        "<text:p>a<draw:frame xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\" "
        "xmlns:xlink=\"http://www.w3.org/1999/xlink\"><draw:image "
        "xlink:href=\"../outside.png\"/></draw:frame>"
        "<draw:frame xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\" "
        "xmlns:xlink=\"http://www.w3.org/1999/xlink\"><draw:image xlink:href=\"file://" +
        folder.File("outside.png").ToStdString() + "\"/></draw:frame>b</text:p>";
    ReadODT read(Odt(Content(frames)));
    ASSERT_TRUE(read.ok) << read.handler.GetError();
    // The document itself still loads. Its pictures are left out, "a" and "b" stand next to each
    // other in the text, and the log gives the reason.
    EXPECT_FALSE(read.Find<wxRichTextImage>());
    EXPECT_TRUE(read.ParagraphWith("ab"));
    EXPECT_TRUE(read.handler.GetImportLog().Contains("not inside the document"))
        << read.handler.GetImportLog();
}

TEST(ODTReaderTest, AMetafileWithoutItsConverterIsAPlaceholderNamingTheTool)
{
    // The picture does lie inside the package here, so the reference is accepted and what stops it
    // is the conversion.
    const std::string frame =
        "<text:p>a<draw:frame xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\" "
        "xmlns:xlink=\"http://www.w3.org/1999/xlink\"><draw:image "
        "xlink:href=\"Pictures/old.wmf\"/></draw:frame></text:p>";
    // The reader is asked to use a converter that is not there.
    wxRichTextODTImportHandler handler;
    // A converter name that does not exist gives the same result whether or not the machine has
    // the real tool. It has to be set before the load, which is why this test does not use
    // ReadODT, whose constructor loads at once.
    handler.SetMetafileConverter("no-such-wmf2svg-here");
    handler.SetSourcePath("/somewhere/meta.odt");
    wxRichTextStyleSheet sheet;
    wxRichTextBuffer buffer;
    buffer.SetStyleSheet(&sheet);
    // Both strings are built with explicit lengths because the entry holds zero bytes, which would
    // end an ordinary C string: 4 bytes and then 40 zeros, 44 in all.
    const std::string bytes = Odt(
        Content(frame), {{"Pictures/old.wmf", std::string("\xD7\xCD\xC6\x9A", 4) + std::string(40, '\0')}});
    wxMemoryInputStream stream(bytes.data(), bytes.size());
    ASSERT_TRUE(handler.LoadFile(&buffer, stream)) << handler.GetError();
    buffer.SetStyleSheet(nullptr);
    // The log has to give the user enough to act on: the tool that was wanted, the package to
    // install for it and the document concerned.
    EXPECT_TRUE(handler.GetImportLog().Contains("wmf2svg")) << handler.GetImportLog();
    EXPECT_TRUE(handler.GetImportLog().Contains("libwmf-bin")) << handler.GetImportLog();
    EXPECT_TRUE(handler.GetImportLog().Contains("meta.odt")) << handler.GetImportLog();
}

namespace {

// A styles part declaring the paragraph styles and the outline style given.
std::string OutlineStyles(const std::string& styles, const std::string& levels)
{
    // Both arguments go into the XML as they are, without checks, so a test can also pass levels
    // that are out of range.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><office:document-styles "
           "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
           "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
           "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><office:styles>" +
           styles + "<text:outline-style style:name=\"Outline\">" + levels +
           "</text:outline-style></office:styles></office:document-styles>";
}

// The name is the encoded one that the body refers to and shown is the one the user sees, as in
// "Heading_20_1" and "Heading 1". Further attributes in more must begin with a space, as they
// follow directly on the closing quote of the level.
std::string ParagraphStyle(const std::string& name, const std::string& shown, int level,
                           const std::string& more = std::string())
{
    return "<style:style style:name=\"" + name + "\" style:display-name=\"" + shown +
           "\" style:family=\"paragraph\" style:default-outline-level=\"" + std::to_string(level) + "\"" + more + "/>";
}

} // namespace

// The document's outline style numbers the headings of every style at its levels; a style that
// leaves the outline's list is not numbered, and levels out of range are ignored.
TEST(ODTReaderTest, TheOutlineStyleNumbersTheDocumentsHeadingStyles)
{
    // Levels 1 and 2 are usable, 0 and 15 lie outside the range. The outline must therefore have
    // exactly two items, with nothing from the other two.
    const std::string numbered = "<text:outline-level-style text:level=\"1\" style:num-format=\"1\" "
                                 "style:num-suffix=\".\"/><text:outline-level-style text:level=\"2\" "
                                 "style:num-format=\"a\" style:num-suffix=\")\"/>"
                                 "<text:outline-level-style text:level=\"0\" style:num-format=\"I\"/>"
                                 "<text:outline-level-style text:level=\"15\" style:num-format=\"I\"/>";
    // Two styles share level 1. "Heading 2" has an empty list style name, which is how a style
    // takes itself out of the outline's numbering.
    const std::string styles = ParagraphStyle("Heading_20_1", "Heading 1", 1) +
                               ParagraphStyle("Chapter_20_Title", "Chapter Title", 1) +
                               ParagraphStyle("Heading_20_2", "Heading 2", 2, " style:list-style-name=\"\"");
    // The two headings of level 1 use different styles and have the unnumbered one between them.
    // They have to come out as "1." and "2.", which shows that the count belongs to the level, not
    // to the style, and that "Aside" neither uses up a number nor restarts the count.
    const std::string body = "<text:h text:style-name=\"Chapter_20_Title\" text:outline-level=\"1\">Prologue</text:h>"
                             "<text:h text:style-name=\"Heading_20_2\" text:outline-level=\"2\">Aside</text:h>"
                             "<text:h text:style-name=\"Heading_20_1\" text:outline-level=\"1\">Onward</text:h>";
    ReadODT read(Odt(Content(body), {{"styles.xml", OutlineStyles(styles, numbered)}}));
    ASSERT_TRUE(read.ok) << read.handler.GetError();
    ASSERT_EQ(1u, read.handler.GetOutlineStyles().GetCount());
    const wxRichTextOutlineStyle& outline = read.handler.GetOutlineStyles().GetItem(0);
    ASSERT_EQ(2u, outline.GetCount());
    // An item holds the names of all its styles in one string, separated by a bar. Their order is
    // not that of the declarations, where "Heading 1" comes first.
    EXPECT_EQ("Chapter Title|Heading 1", outline.GetItem(0).m_paragraphStyle);
    EXPECT_EQ("", outline.GetItem(1).m_paragraphStyle) << "the style left the outline";
    // The level keeps its number format and suffix although no style is left to use it.
    EXPECT_EQ(wxTEXT_ATTR_BULLET_STYLE_LETTERS_LOWER, outline.GetItem(1).m_numberingStyle);
    EXPECT_EQ(")", outline.GetItem(1).m_separatorAfter);
    EXPECT_EQ("1.", read.ParagraphWith("Prologue")->GetAttributes().GetBulletText());
    EXPECT_EQ("", read.ParagraphWith("Aside")->GetAttributes().GetBulletText());
    EXPECT_EQ("2.", read.ParagraphWith("Onward")->GetAttributes().GetBulletText());
    // The outline style is kept by the handler. Were it also added to the sheet as a list style,
    // it would show up among the user's lists.
    for (size_t i = 0; i < read.sheet.GetListStyleCount(); ++i)
        EXPECT_NE("Outline", read.sheet.GetListStyle(i)->GetName()) << "the outline is no list";
}

namespace {

// A picture frame and a text box placed as the word processor places them across the line.
std::string FramesSource()
{
    // Builds one graphic style. The properties decide how a frame sits on the page, and the frames
    // in the body refer to the style by its name.
    const auto graphic = [](const std::string& name, const std::string& properties) {
        return "<style:style style:name=\"" + name + "\" style:family=\"graphic\"><style:graphic-properties " +
               properties + "/></style:style>";
    };
    const std::string picture = "<draw:image><office:binary-data>" + PngBase64() + "</office:binary-data></draw:image>";
    // Three of the frames hold pictures, and the tests address them by position: the centred one
    // is 0, the one of half width 1 and the one with text beside it 2. The box and the drawn shape
    // hold words instead. The frame name "Centred" is also what the HTML copy is searched for, so
    // it cannot be changed in one place alone.
    return std::string(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
               "<office:document xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
               "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
               "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
               "xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\" "
               "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" "
               "xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
               "xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\" office:version=\"1.2\" "
               "office:mimetype=\"application/vnd.oasis.opendocument.text\"><office:automatic-styles>") +
           graphic("centred", "style:wrap=\"none\" style:horizontal-pos=\"center\" style:horizontal-rel=\"paragraph\"") +
           graphic("right", "style:wrap=\"none\" style:horizontal-pos=\"right\" style:horizontal-rel=\"paragraph\" "
                            "fo:border=\"0.06pt solid #000000\" fo:padding=\"0.2cm\"") +
           graphic("beside", "style:wrap=\"right\" style:horizontal-pos=\"left\" style:horizontal-rel=\"paragraph\"") +
           "</office:automatic-styles><office:body><office:text>"
           "<text:p>Before.</text:p>"
           "<text:p><draw:frame draw:style-name=\"centred\" draw:name=\"Centred\" text:anchor-type=\"paragraph\" "
           "svg:width=\"4cm\" svg:height=\"2cm\">" +
           picture +
           "</draw:frame>After the picture.</text:p>"
           "<text:p><draw:frame draw:style-name=\"right\" draw:name=\"RightBox\" text:anchor-type=\"paragraph\" "
           "svg:width=\"5cm\"><draw:text-box fo:min-height=\"1cm\"><text:p>Boxed at the right.</text:p>"
           "</draw:text-box></draw:frame></text:p>"
           "<text:p>Half width: <draw:frame draw:name=\"Half\" text:anchor-type=\"as-char\" svg:width=\"8.5cm\" "
           "style:rel-width=\"50%\" style:rel-height=\"scale\" svg:height=\"4.25cm\">" +
           picture +
           "</draw:frame></text:p>"
           "<text:p><draw:frame draw:style-name=\"beside\" draw:name=\"Beside\" text:anchor-type=\"paragraph\" "
           "svg:width=\"3cm\" svg:height=\"1.5cm\">" +
           picture +
           "</draw:frame>Text flows beside.</text:p>"
           "<text:p><draw:custom-shape draw:name=\"Callout\" text:anchor-type=\"paragraph\" svg:width=\"4cm\" "
           "svg:height=\"2cm\" svg:x=\"0cm\" svg:y=\"0cm\"><text:p>Shape words.</text:p><draw:enhanced-geometry "
           "draw:type=\"rectangle\" svg:viewBox=\"0 0 21600 21600\" draw:enhanced-path=\"M 0 0 L 21600 0 21600 "
           "21600 0 21600 0 0 Z N\"/></draw:custom-shape>Under the shape.</text:p>"
           "</office:text></office:body></office:document>";
}

// Collects the images that are direct children of a paragraph, in the order the paragraphs are
// listed, so that tests can pick a picture by its index.
std::vector<wxRichTextImage*> Pictures(wxRichTextParagraphLayoutBox& box)
{
    std::vector<wxRichTextImage*> found;
    for (wxRichTextParagraph* paragraph : AllParagraphs(&box))
        for (wxRichTextObject* child : paragraph->GetChildren())
            if (auto* picture = wxDynamicCast(child, wxRichTextImage))
                found.push_back(picture);
    return found;
}

// Gives null for a null object and also when the parent is something other than a paragraph, so
// the result can be checked in one go.
wxRichTextParagraph* ParagraphOf(wxRichTextObject* object)
{
    return object ? wxDynamicCast(object->GetParent(), wxRichTextParagraph) : nullptr;
}

// Finds the first box that stands directly in a paragraph and contains the text, or null. Table
// cells cannot be returned, since their parent is a table and not a paragraph.
wxRichTextBox* BoxWith(wxRichTextParagraphLayoutBox& container, const wxString& text)
{
    for (wxRichTextParagraph* paragraph : AllParagraphs(&container))
        for (wxRichTextObject* child : paragraph->GetChildren())
            if (auto* box = wxDynamicCast(child, wxRichTextBox); box && box->GetText().Contains(text))
                return box;
    return nullptr;
}

} // namespace

// Frames of a LibreOffice document come in where the word processor shows them: one centred or set
// to the right across the text in a paragraph of its own so aligned, with the text after it in a
// paragraph as before; one the text flows beside floating; a width in per cent kept as such.
TEST(ODTReaderFidelityTest, LibreOfficeFramesComeInAlignedFloatingAndSized)
{
    if (FindFileInPath("soffice").empty())
        GTEST_SKIP() << "soffice is not installed (scripts/setup-deps.sh installs it)";
    TempDir folder;
    const std::string odt = MakeWithLibreOffice(folder, FramesSource(), "frames");
    ASSERT_FALSE(odt.empty());
    ReadODT read(odt, "frames.odt");
    ASSERT_TRUE(read.ok) << read.handler.GetError();
    const std::vector<wxRichTextImage*> pictures = Pictures(read.buffer);
    // An ASSERT because the rows use the indexes 0 to 2. The source has five framed objects, but
    // the text box and the drawn shape do not count as pictures.
    ASSERT_EQ(3u, pictures.size());
    // The yardstick for an ordinary paragraph: the words after the centred picture must have the
    // same style as this one.
    wxRichTextParagraph* before = read.ParagraphWith("Before.");
    ASSERT_TRUE(before);

    const std::vector<Row> rows = {
        {"a centred picture in a centred paragraph of its own",
         [&](ReadODT& r) {
             wxRichTextParagraph* holder = ParagraphOf(pictures[0]);
             ASSERT_TRUE(holder);
             EXPECT_EQ(wxTEXT_ALIGNMENT_CENTRE, holder->GetAttributes().GetAlignment());
             // The picture is the sole child of its paragraph. Had the text stayed with it, the
             // words would have been centred too.
             EXPECT_EQ(1u, holder->GetChildCount());
             EXPECT_EQ(400, pictures[0]->GetAttributes().GetTextBoxAttr().GetWidth().GetValue());
             wxRichTextParagraph* after = r.ParagraphWith("After the picture.");
             ASSERT_TRUE(after);
             EXPECT_NE(holder, after);
             EXPECT_NE(wxTEXT_ALIGNMENT_CENTRE, after->GetAttributes().GetAlignment());
             EXPECT_EQ(before->GetAttributes().GetParagraphStyleName(),
                       after->GetAttributes().GetParagraphStyleName());
         }},
        {"a box set to the right in a right-aligned paragraph, growing with its text",
         [](ReadODT& r) {
             wxRichTextBox* box = BoxWith(r.buffer, "Boxed at the right.");
             ASSERT_TRUE(box);
             wxRichTextParagraph* holder = ParagraphOf(box);
             ASSERT_TRUE(holder);
             EXPECT_EQ(wxTEXT_ALIGNMENT_RIGHT, holder->GetAttributes().GetAlignment());
             const wxTextBoxAttr& geometry = box->GetAttributes().GetTextBoxAttr();
             // The frame's full 5 cm. Its padding of 0.2 cm is not taken off here, as it is from
             // the width of a picture.
             EXPECT_EQ(500, geometry.GetWidth().GetValue());
             EXPECT_EQ(wxTEXT_ATTR_UNITS_TENTHS_MM, geometry.GetWidth().GetUnits());
             // The source gives the box only a min-height. That has to arrive as a minimum, with
             // no height set, so the box can grow with its text.
             EXPECT_FALSE(geometry.GetHeight().IsValid()) << "its height is the least it has";
             EXPECT_TRUE(geometry.GetMinSize().GetHeight().IsValid());
         }},
        {"half the text width, in the line",
         [&](ReadODT&) {
             // The frame has both 8.5 cm and a relative width of 50%. The relative one wins, so
             // the picture follows the width of the text when that changes.
             const wxTextAttrDimension& width = pictures[1]->GetAttributes().GetTextBoxAttr().GetWidth();
             EXPECT_EQ(50, width.GetValue());
             EXPECT_EQ(wxTEXT_ATTR_UNITS_PERCENTAGE, width.GetUnits());
             wxRichTextParagraph* holder = ParagraphOf(pictures[1]);
             ASSERT_TRUE(holder);
             EXPECT_TRUE(holder->GetTextForRange(holder->GetRange()).Contains("Half width:"));
             // A frame anchored as a character is part of the line, so it must not give the
             // paragraph an alignment.
             EXPECT_FALSE(holder->GetAttributes().HasAlignment());
         }},
        {"a picture the text flows beside floats, its paragraph unchanged",
         [&](ReadODT& r) {
             const wxTextBoxAttr& box = pictures[2]->GetAttributes().GetTextBoxAttr();
             // The style says that text runs to the right of the frame, so the picture itself
             // floats at the left.
             EXPECT_EQ(wxTEXT_BOX_ATTR_FLOAT_LEFT, box.GetFloatMode());
             EXPECT_EQ(ParagraphOf(pictures[2]), r.ParagraphWith("Text flows beside."));
             EXPECT_FALSE(ParagraphOf(pictures[2])->GetAttributes().HasAlignment());
         }},
        {"a drawn shape's words in a text box",
         [](ReadODT& r) {
             wxRichTextBox* found = BoxWith(r.buffer, "Shape words.");
             ASSERT_TRUE(found);
             // LibreOffice fits the shape to its words: it keeps the width it gives.
             const wxTextAttrDimension& width = found->GetAttributes().GetTextBoxAttr().GetWidth();
             EXPECT_EQ(wxTEXT_ATTR_UNITS_TENTHS_MM, width.GetUnits());
             // Just a lower bound of 1 cm, because the exact width is for LibreOffice to decide;
             // the 4 cm of the source need not survive.
             EXPECT_GT(width.GetValue(), 100);
             EXPECT_TRUE(r.ParagraphWith("Under the shape."));
         }},
        {"no empty paragraph left after a frame",
         [](ReadODT& r) {
             for (wxRichTextParagraph* paragraph : r.Paragraphs())
                 if (paragraph->GetChildCount() == 1)
                     if (auto* text = wxDynamicCast(paragraph->GetChildren().GetFirst()->GetData(),
                                                    wxRichTextPlainText))
                         EXPECT_FALSE(text->GetText().empty()) << "an empty paragraph";
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.feature);
        row.check(read);
    }
}

// A frame's size is its outer size: a picture is what the frame's padding and border leave of it. A
// frame in the line never floats, and one after text of its own paragraph leaves the paragraph as it is.
TEST(ODTReaderTest, FrameSizesAndPlacesFollowTheirStyles)
{
    const std::string styles =
        "<office:automatic-styles xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
        "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\">"
        "<style:style style:name=\"padded\" style:family=\"graphic\"><style:graphic-properties "
        "fo:padding=\"0.25cm\" fo:border=\"0.05cm solid #000000\" style:wrap=\"parallel\" "
        "style:horizontal-pos=\"left\"/></style:style>"
        "<style:style style:name=\"centred\" style:family=\"graphic\"><style:graphic-properties "
        "style:wrap=\"none\" style:horizontal-pos=\"center\"/></style:style></office:automatic-styles>";
    // The tag is left open on purpose: the body adds the attributes that differ and the closing
    // bracket. The end tag of the frame comes with the picture string below.
    const std::string frame = "<draw:frame xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\" "
                              "xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\" "
                              "xmlns:xlink=\"http://www.w3.org/1999/xlink\" ";
    const std::string picture = "<draw:image xlink:href=\"Pictures/dot.png\"/></draw:frame>";
    // The first two frames share a style and a size and differ only in their anchor, so a
    // difference between them comes from the anchor alone. The third is centred by its style but
    // stands after words of its paragraph.
    const std::string body =
        "<text:p>In the line " + frame +
        "draw:style-name=\"padded\" text:anchor-type=\"as-char\" svg:width=\"4cm\" svg:height=\"2cm\">" + picture +
        "</text:p><text:p>Beside " + frame +
        "draw:style-name=\"padded\" text:anchor-type=\"char\" svg:width=\"4cm\" svg:height=\"2cm\">" + picture +
        "</text:p><text:p>After words " + frame +
        "draw:style-name=\"centred\" text:anchor-type=\"paragraph\" svg:width=\"1cm\" svg:height=\"1cm\">" + picture +
        "</text:p>";
    wxImage dot(4, 4);
    wxMemoryOutputStream png;
    dot.SaveFile(png, wxBITMAP_TYPE_PNG);
    std::string bytes(png.GetSize(), '\0');
    png.CopyTo(&bytes[0], bytes.size());
    // Content has no place for styles, so they are put in just before the body, where a content
    // part has its automatic styles.
    std::string content = Content(body);
    content.insert(content.find("<office:body>"), styles);
    ReadODT read(Odt(content, {{"Pictures/dot.png", bytes}}));
    ASSERT_TRUE(read.ok) << read.handler.GetError();
    const std::vector<wxRichTextImage*> pictures = Pictures(read.buffer);
    ASSERT_EQ(3u, pictures.size());
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const wxTextBoxAttr& box = pictures[i]->GetAttributes().GetTextBoxAttr();
        // 40 mm less 2 x 2.5 mm of padding and 2 x 0.5 mm of border; 20 mm likewise.
        EXPECT_EQ(340, box.GetWidth().GetValue());
        // The same 6 mm come off the height: 20 mm less 5 mm of padding and 1 mm of border leaves
        // 14 mm, which is 140.
        EXPECT_EQ(140, box.GetHeight().GetValue());
    }
    // The style would let the text flow around the picture, but a frame anchored as a character is
    // in the line, and that goes before the wrap setting.
    EXPECT_EQ(wxTEXT_BOX_ATTR_FLOAT_NONE, pictures[0]->GetAttributes().GetTextBoxAttr().GetFloatMode())
        << "in the line";
    EXPECT_EQ(wxTEXT_BOX_ATTR_FLOAT_LEFT, pictures[1]->GetAttributes().GetTextBoxAttr().GetFloatMode());
    wxRichTextParagraph* after = read.ParagraphWith("After words ");
    ASSERT_TRUE(after);
    // With words in front of it the centred picture stays where it is. A paragraph of its own is
    // made when the frame opens the paragraph, as in the LibreOffice test, since otherwise the
    // words would be centred along with it.
    EXPECT_EQ(after, ParagraphOf(pictures[2]));
    EXPECT_FALSE(after->GetAttributes().HasAlignment()) << "the paragraph's words keep their place";

    // A box anchored to the page stands in the text itself, not in a paragraph.
    ReadODT page(Odt(Content("<text:p>Before the page box.</text:p>" + frame +
                             "text:anchor-type=\"page\" svg:width=\"4cm\"><draw:text-box><text:p>On the page."
                             "</text:p></draw:text-box></draw:frame><text:p>After it.</text:p>")));
    ASSERT_TRUE(page.ok) << page.handler.GetError();
    auto* box = page.Find<wxRichTextBox>();
    ASSERT_TRUE(box);
    EXPECT_EQ("On the page.", box->GetText().Trim());
    // The box has a paragraph as its holder, and that paragraph has to be a direct child of the
    // buffer. The null covers a box whose parent is no paragraph, so that the comparison fails
    // instead of crashing.
    EXPECT_EQ(&page.buffer, ParagraphOf(box) ? ParagraphOf(box)->GetParent() : nullptr);
    EXPECT_TRUE(page.ParagraphWith("After it."));
}

// LibreOffice's own metafiles (SVM) cannot be drawn here; the HTML copy of the document, saved
// beside it by LibreOffice, names the picture it made for each frame, and that picture comes in. The
// copy is outside input too: a picture it names outside the document's folder is never read.
TEST(ODTReaderTest, AStarViewMetafileComesFromTheDocumentsHTMLCopy)
{
    const wxString soffice = FindFileInPath("soffice");
    if (soffice.empty())
        GTEST_SKIP() << "soffice is not installed (scripts/setup-deps.sh installs it)";
    TempDir folder;
    const std::string made = MakeWithLibreOffice(folder, FramesSource(), "frames");
    ASSERT_FALSE(made.empty());
    std::string said;
    // A second run on the result of the first, with the same profile, so it has to come after the
    // first has ended. It puts frames.html beside frames.odt, which is where the reader looks for
    // the copy.
    ASSERT_TRUE(Produce(soffice.ToStdString(),
                        {"-env:UserInstallation=file://" + folder.File("profile").ToStdString(), "--headless",
                         "--norestore", "--convert-to", "html", "--outdir", "out", "out/frames.odt"},
                        folder.Path(), folder.File("out/frames.html"), said))
        << said;
    // Checks the ground the test stands on: if LibreOffice did not write the frame's name into the
    // HTML, a failure further down would say nothing about the reader.
    const std::vector<unsigned char> html = quobe::test::ReadBytes(folder.File("out/frames.html"));
    ASSERT_NE(std::string::npos, std::string(html.begin(), html.end()).find("name=\"Centred\""));

    // Only the opening letters mark this as a metafile. The 64 bytes after them are filler and
    // hold no picture, so an image in the buffer can have come only from the HTML copy.
    const std::string metafile = "VCLMTF" + std::string(64, '\1');
    // One frame has a name that the copy knows and the other has not, so one document shows both
    // outcomes: a picture that is found and one that is reported.
    const std::string body =
        "<text:p>Mark: <draw:frame xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\" "
        "xmlns:xlink=\"http://www.w3.org/1999/xlink\" draw:name=\"Centred\" text:anchor-type=\"as-char\">"
        "<draw:image xlink:href=\"Pictures/mark.svm\"/></draw:frame> and <draw:frame "
        "xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
        "draw:name=\"Unknown\" text:anchor-type=\"as-char\"><draw:image xlink:href=\"Pictures/other.svm\"/>"
        "</draw:frame></text:p>";
    const std::string odt = Odt(Content(body), {{"Pictures/mark.svm", metafile}, {"Pictures/other.svm", metafile}});
    // Stores the package at the path and loads it under that same path, because the reader finds
    // the HTML copy through the source path. On the first call this replaces LibreOffice's
    // frames.odt with the package written here, while its HTML copy stays.
    const auto load = [&](const wxString& path, wxRichTextBuffer& buffer, wxString& log) {
        WriteFileText(path, odt);
        wxRichTextODTImportHandler handler;
        handler.SetSourcePath(path);
        wxRichTextStyleSheet sheet;
        buffer.SetStyleSheet(&sheet);
        wxMemoryInputStream stream(odt.data(), odt.size());
        const bool ok = handler.LoadFile(&buffer, stream);
        // The sheet is local to this lambda while the buffer belongs to the caller and lives on,
        // so the buffer must let go of it before the return.
        buffer.SetStyleSheet(nullptr);
        log = handler.GetImportLog();
        return ok;
    };
    wxRichTextBuffer buffer;
    wxString log;
    ASSERT_TRUE(load(folder.File("out/frames.odt"), buffer, log));
    const std::vector<wxRichTextImage*> pictures = Pictures(buffer);
    ASSERT_EQ(1u, pictures.size()) << log;
    wxImage shown;
    ASSERT_TRUE(pictures[0]->GetImageBlock().Load(shown));
    EXPECT_GT(shown.GetWidth(), 4) << "LibreOffice's picture of the frame";
    EXPECT_TRUE(log.Contains("other.svm")) << "a frame the copy does not name is reported\n" << log;

    // A copy naming a picture outside the document's folder.
    wxMkdir(folder.File("inside"));
    // The picture exists and lies directly above the folder "inside", so both references in the
    // copy below would find it if they were followed. An empty result thus shows a refusal and not
    // just a wrong path.
    wxImage secret(30, 30);
    ASSERT_TRUE(secret.SaveFile(folder.File("secret.png"), wxBITMAP_TYPE_PNG));
    // This time the copy names both frames, one with a relative path that leaves the folder and
    // one with a full path. The document must load all the same, without pictures and with the
    // metafile in the log.
    WriteFileText(folder.File("inside/frames.html"),
               "<html><body><img name=\"Centred\" src=\"../secret.png\"><img name=\"Unknown\" src=\"" +
                   folder.File("secret.png").ToStdString() + "\"></body></html>");
    wxRichTextBuffer outside;
    ASSERT_TRUE(load(folder.File("inside/frames.odt"), outside, log));
    EXPECT_TRUE(Pictures(outside).empty());
    EXPECT_TRUE(log.Contains("mark.svm")) << log;
}

// Pandoc writes a picture's width in per cent of the line, with a decimal point: it comes in so.
TEST(ODTReaderFidelityTest, APandocPictureKeepsItsWidthInPerCent)
{
    const wxString pandoc = FindFileInPath("pandoc");
    if (pandoc.empty())
        GTEST_SKIP() << "pandoc is not installed (scripts/setup-deps.sh installs it)";
    TempDir folder;
    wxImage mark(40, 20);
    mark.SetRGB(wxRect(0, 0, 40, 20), 200, 30, 30);
    ASSERT_TRUE(mark.SaveFile(folder.File("mark.png"), wxBITMAP_TYPE_PNG));
    // The blank lines make the picture a paragraph of its own in Markdown, and the attribute in
    // braces sets its width to half the line.
    WriteFileText(folder.File("half.md"), "A line first.\n\n![The mark](mark.png){width=50%}\n\nAfter it.\n");
    std::string said;
    ASSERT_TRUE(Produce(pandoc.ToStdString(), {"half.md", "-o", "half.odt"}, folder.Path(), folder.File("half.odt"),
                        said))
        << said;
    const std::vector<unsigned char> bytes = quobe::test::ReadBytes(folder.File("half.odt"));
    // The file holds binary data with zero bytes, so the string is built from the whole range and
    // not from a C string.
    ReadODT read(std::string(bytes.begin(), bytes.end()), "half.odt");
    ASSERT_TRUE(read.ok) << read.handler.GetError();
    const std::vector<wxRichTextImage*> pictures = Pictures(read.buffer);
    ASSERT_EQ(1u, pictures.size());
    const wxTextAttrDimension& width = pictures[0]->GetAttributes().GetTextBoxAttr().GetWidth();
    // The unit is checked along with the number: 50 in tenths of a millimetre would be a picture 5
    // mm wide.
    EXPECT_EQ(wxTEXT_ATTR_UNITS_PERCENTAGE, width.GetUnits());
    EXPECT_EQ(50, width.GetValue());
    EXPECT_TRUE(read.ParagraphWith("After it."));
}
