// The Word document reader on packages written here by hand (for what must be refused and for what no
// producer writes on request) and on documents made by Pandoc and LibreOffice from small sources: a
// table of (feature, what the buffer must hold) rows for each.

#include "formats/wxRichTextDOCXHandler.h"

#include "HTMLReaderFixture.h"
#include "foundation/PathUtils.h"
#include "foundation/wxColourHSL.h"
#include "richtextutils/wxRichTextBookmarkObjectTemplate.h"
#include "richtextutils/wxRichTextSpecialObject.h"
#include "ProducerRun.h"
#include "support/TestSupport.h"

#include <gmock/gmock.h>
#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/mstream.h>
#include <wx/richtext/richtextstyles.h>
#include <wx/zipstrm.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace quobe::test;
using testing::HasSubstr;
using testing::StartsWith;

namespace {


using Entries = std::vector<std::pair<std::string, std::string>>;

std::string Zip(const Entries& entries)
{
    wxMemoryOutputStream memory;
    {
        wxZipOutputStream zip(memory);
        for (const auto& [name, text] : entries) {
            zip.PutNextEntry(new wxZipEntry(wxString::FromUTF8(name.c_str())));
            zip.Write(text.data(), text.size());
        }
    }
    std::string bytes(memory.GetSize(), '\0');
    memory.CopyTo(&bytes[0], bytes.size());
    return bytes;
}

const char* const kContentTypes =
    "<?xml version=\"1.0\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
    "<Default Extension=\"xml\" ContentType=\"application/xml\"/></Types>";

std::string RootRels(const std::string& target = "word/document.xml", const std::string& mode = "")
{
    return "<?xml version=\"1.0\"?><Relationships "
           "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship Id=\"rId1\" "
           "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" Target=\"" +
           target + "\"" + mode + "/></Relationships>";
}

std::string Document(const std::string& body)
{
    return "<?xml version=\"1.0\"?><w:document "
           "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
           "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><w:body>" +
           body + "</w:body></w:document>";
}

std::string Paragraph(const std::string& text, const std::string& properties = "", const std::string& run = "")
{
    return "<w:p>" + (properties.empty() ? "" : "<w:pPr>" + properties + "</w:pPr>") + "<w:r>" +
           (run.empty() ? "" : "<w:rPr>" + run + "</w:rPr>") + "<w:t xml:space=\"preserve\">" + text +
           "</w:t></w:r></w:p>";
}

Entries Package(const std::string& body, Entries extra = {})
{
    Entries entries{{"[Content_Types].xml", kContentTypes},
                    {"_rels/.rels", RootRels()},
                    {"word/document.xml", Document(body)}};
    for (auto& entry : extra)
        entries.push_back(entry);
    return entries;
}

// One load into a buffer with its own style sheet, as the importers give it.
struct ReadDOCX
{
    ReaderTemplates templates;
    wxRichTextStyleSheet sheet;
    wxRichTextBuffer buffer;
    wxRichTextDOCXHandler handler;
    bool ok = false;

    explicit ReadDOCX(const std::string& bytes, const wxString& name = "doc.docx")
    {
        buffer.SetStyleSheet(&sheet);
        handler.SetSpecialObjectTemplates(templates.Registry());
        handler.SetSourcePath("/somewhere/" + name);
        wxMemoryInputStream stream(bytes.data(), bytes.size());
        ok = handler.LoadFile(&buffer, stream);
    }
    ~ReadDOCX() { buffer.SetStyleSheet(nullptr); }

    // Every paragraph in reading order, those of table cells included, without recursion.
    std::vector<wxRichTextParagraph*> Paragraphs()
    {
        std::vector<wxRichTextParagraph*> result;
        std::vector<wxRichTextObject*> pending{&buffer};
        while (!pending.empty()) {
            wxRichTextObject* object = pending.back();
            pending.pop_back();
            if (auto* paragraph = wxDynamicCast(object, wxRichTextParagraph))
                result.push_back(paragraph);
            if (auto* composite = wxDynamicCast(object, wxRichTextCompositeObject))
                for (auto node = composite->GetChildren().GetLast(); node; node = node->GetPrevious())
                    if (wxDynamicCast(node->GetData(), wxRichTextCompositeObject))
                        pending.push_back(node->GetData());
        }
        return result;
    }
    // Paragraphs whose text is their own: not those that only hold a table.
    wxString OwnText(wxRichTextParagraph* paragraph)
    {
        wxString text;
        for (wxRichTextObject* child : paragraph->GetChildren())
            if (auto* run = wxDynamicCast(child, wxRichTextPlainText))
                text += run->GetText();
        return text;
    }
    wxRichTextParagraph* ParagraphWith(const wxString& text)
    {
        for (wxRichTextParagraph* paragraph : Paragraphs())
            if (OwnText(paragraph).Contains(text))
                return paragraph;
        return nullptr;
    }
    wxRichTextPlainText* RunWith(const wxString& text)
    {
        for (wxRichTextParagraph* paragraph : Paragraphs())
            for (wxRichTextObject* child : paragraph->GetChildren())
                if (auto* run = wxDynamicCast(child, wxRichTextPlainText); run && run->GetText().Contains(text))
                    return run;
        return nullptr;
    }
    // What the run shows: its paragraph's style, its character style and its own formatting.
    wxRichTextAttr Shown(const wxString& text)
    {
        wxRichTextAttr shown;
        wxRichTextParagraph* paragraph = ParagraphWith(text);
        wxRichTextPlainText* run = RunWith(text);
        if (!paragraph || !run)
            return shown;
        if (paragraph->GetAttributes().HasParagraphStyleName())
            if (auto* style = sheet.FindParagraphStyle(paragraph->GetAttributes().GetParagraphStyleName()))
                shown.Apply(style->GetStyleMergedWithBase(&sheet));
        shown.Apply(paragraph->GetAttributes());
        if (run->GetAttributes().HasCharacterStyleName())
            if (auto* style = sheet.FindCharacterStyle(run->GetAttributes().GetCharacterStyleName()))
                shown.Apply(style->GetStyleMergedWithBase(&sheet));
        shown.Apply(run->GetAttributes());
        return shown;
    }
    // The named style a paragraph's style comes from, past the automatic ones made for direct formatting.
    wxString NamedStyle(const wxString& text)
    {
        wxRichTextParagraph* paragraph = ParagraphWith(text);
        wxString name = paragraph ? paragraph->GetAttributes().GetParagraphStyleName() : wxString();
        for (int guard = 0; guard < 20 && name.Contains("+"); ++guard) {
            auto* style = sheet.FindParagraphStyle(name);
            name = style ? style->GetBaseStyle() : wxString();
        }
        return name;
    }
    // The bookmarks of each paragraph, "|" between paragraphs that have some.
    std::string Bookmarks()
    {
        std::string names;
        for (wxRichTextParagraph* paragraph : Paragraphs())
            for (wxRichTextObject* child : paragraph->GetChildren()) {
                wxRichTextSpecialObject special;
                if (special.ReadFromObject(child) && special.GetTemplateName() == "bookmark")
                    names += (names.empty() ? "" : " ") + Utf8(wxRichTextBookmarkObjectTemplate::GetBookmarkName(special));
            }
        return names;
    }
    std::vector<wxString> Words()
    {
        std::vector<wxString> words;
        for (wxRichTextParagraph* paragraph : Paragraphs()) {
            for (wxString word : wxSplit(OwnText(paragraph), ' ', '\0')) {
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
    const char* what;
    std::function<std::string()> bytes;
};

void PrintTo(const RefusedCase& refused, std::ostream* out)
{
    *out << refused.what;
}

class DOCXReaderRefusedTest : public testing::TestWithParam<RefusedCase>
{
};

std::string Repeat(const std::string& text, int count)
{
    std::string result;
    for (int i = 0; i < count; ++i)
        result += text;
    return result;
}

TEST_P(DOCXReaderRefusedTest, OneSorryNamingTheFileAndNothingWritten)
{
    TempDir folder;
    const std::string bytes = GetParam().bytes();
    {
        wxFFile file(folder.File("doc.docx"), "wb");
        file.Write(bytes.data(), bytes.size());
    }
    ReadDOCX read(bytes);
    EXPECT_FALSE(read.ok);
    EXPECT_THAT(Utf8(read.handler.GetError()), StartsWith("Sorry,"));
    EXPECT_THAT(Utf8(read.handler.GetError()), HasSubstr("doc.docx"));
    EXPECT_EQ(read.handler.GetError().Find('\n'), wxNOT_FOUND);
    wxArrayString files;
    wxDir::GetAllFiles(folder.Path(), &files, wxString(), wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);
    EXPECT_EQ(files.size(), 1u);
}

const std::string kEntities = "<!DOCTYPE w:document [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;\">"
                              "<!ENTITY c \"&b;&b;&b;&b;&b;&b;\">]>";

INSTANTIATE_TEST_SUITE_P(
    Hostile, DOCXReaderRefusedTest,
    testing::Values(
        RefusedCase{"NotAZip", [] { return std::string("This is plain text, not a package at all."); }},
        RefusedCase{"Empty", [] { return std::string(); }},
        RefusedCase{"Truncated",
                    [] {
                        std::string bytes = Zip(Package(Paragraph("Some words")));
                        return bytes.substr(0, bytes.size() / 2);
                    }},
        RefusedCase{"ZipSlip",
                    [] {
                        Entries entries = Package(Paragraph("Words"));
                        entries.push_back({"../../evil.xml", "<x/>"});
                        return Zip(entries);
                    }},
        RefusedCase{"NoDocumentPart",
                    [] {
                        return Zip({{"[Content_Types].xml", kContentTypes}, {"_rels/.rels", RootRels()}});
                    }},
        RefusedCase{"NoContentTypes",
                    [] {
                        return Zip({{"_rels/.rels", RootRels()}, {"word/document.xml", Document(Paragraph("Words"))}});
                    }},
        RefusedCase{"NoRelationships",
                    [] {
                        return Zip({{"[Content_Types].xml", kContentTypes},
                                    {"word/document.xml", Document(Paragraph("Words"))}});
                    }},
        RefusedCase{"MainPartExternal",
                    [] {
                        Entries entries = Package(Paragraph("Words"));
                        entries[1].second = RootRels("file:///etc/passwd", " TargetMode=\"External\"");
                        return Zip(entries);
                    }},
        RefusedCase{"MainPartClimbsOut",
                    [] {
                        Entries entries = Package(Paragraph("Words"));
                        entries[1].second = RootRels("../../etc/passwd");
                        return Zip(entries);
                    }},
        RefusedCase{"MainPartAbsolute",
                    [] {
                        Entries entries = Package(Paragraph("Words"));
                        entries[1].second = RootRels("/etc/passwd");
                        return Zip(entries);
                    }},
        RefusedCase{"ExternalEntity",
                    [] {
                        Entries entries = Package("");
                        entries[2].second = "<?xml version=\"1.0\"?><!DOCTYPE w:document [<!ENTITY x SYSTEM "
                                            "\"file:///etc/passwd\">]>" +
                                            Document(Paragraph("&x;")).substr(21);
                        return Zip(entries);
                    }},
        RefusedCase{"BillionLaughs",
                    [] {
                        Entries entries = Package("");
                        entries[2].second = "<?xml version=\"1.0\"?>" + kEntities + Document(Paragraph("&c;")).substr(21);
                        return Zip(entries);
                    }},
        RefusedCase{"NestedTooDeep",
                    [] {
                        return Zip(Package(Repeat("<w:tbl><w:tr><w:tc>", 700) + Paragraph("deep") +
                                           Repeat("</w:tc></w:tr></w:tbl>", 700)));
                    }},
        RefusedCase{"InflatesBeyondAnyBook",
                    [] {
                        // Three hundred megabytes of spaces pack into a few hundred kilobytes.
                        wxMemoryOutputStream memory;
                        {
                            wxZipOutputStream zip(memory);
                            for (const auto& [name, text] : Package(""))
                                if (name != "word/document.xml") {
                                    zip.PutNextEntry(name);
                                    zip.Write(text.data(), text.size());
                                }
                            zip.PutNextEntry("word/document.xml");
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
                        entries[2].second = "<w:document><w:body><w:p>";
                        return Zip(entries);
                    }},
        RefusedCase{"NoBody",
                    [] {
                        Entries entries = Package("");
                        entries[2].second = "<w:document/>";
                        return Zip(entries);
                    }}),
    [](const testing::TestParamInfo<RefusedCase>& param) { return std::string(param.param.what); });

// --- What is read in spite of the file --------------------------------------------------------------

TEST(DOCXReaderTest, AbsurdValuesAndOutsideReferencesLeaveTheWords)
{
    const std::string body =
        Paragraph("Huge size", "<w:ind w:left=\"-2147483648\" w:hanging=\"2147483647\"/>",
                  "<w:sz w:val=\"2147483648\"/><w:color w:val=\"notacolour\"/>") +
        "<w:p><w:pPr><w:numPr><w:ilvl w:val=\"12\"/><w:numId w:val=\"1\"/></w:numPr></w:pPr><w:r><w:t>Deep "
        "level</w:t></w:r></w:p>" +
        "<w:p><w:hyperlink r:id=\"rId7\"><w:r><w:t>Linked away</w:t></w:r></w:hyperlink>"
        "<w:hyperlink w:anchor=\"part one\"><w:r><w:t xml:space=\"preserve\"> inside</w:t></w:r></w:hyperlink></w:p>" +
        Repeat("<w:tbl><w:tr><w:tc>", 200) + Paragraph("Nested cell") + Repeat("</w:tc></w:tr></w:tbl>", 200) +
        "<w:p><w:r><w:strangeThing/><w:t>After</w:t></w:r></w:p>";
    const std::string rels =
        "<?xml version=\"1.0\"?><Relationships xmlns=\"x\">"
        "<Relationship Id=\"rId5\" Type=\"http://x/image\" Target=\"../../../etc/passwd\"/>"
        "<Relationship Id=\"rId6\" Type=\"http://x/image\" Target=\"file:///etc/passwd\" TargetMode=\"External\"/>"
        "<Relationship Id=\"rId7\" Type=\"http://x/hyperlink\" Target=\"https://example.org/\" "
        "TargetMode=\"External\"/></Relationships>";
    ReadDOCX read(Zip(Package(body, {{"word/_rels/document.xml.rels", rels}})));
    ASSERT_TRUE(read.ok) << read.handler.GetError();
    EXPECT_THAT(read.Words(), testing::ElementsAre("Huge", "size", "Deep", "level", "Linked", "away", "inside", "Nested",
                                                   "cell", "After"));
    EXPECT_FALSE(read.Shown("Huge").HasTextColour());
    EXPECT_FALSE(read.Shown("Huge").HasFontSize() && read.Shown("Huge").GetFontSize() > 1638);
    EXPECT_EQ(read.Shown("Linked").GetURL(), "https://example.org/");
    EXPECT_EQ(read.Shown("inside").GetURL(), "#part_one");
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

std::string Item(const std::string& text, int numId, int level)
{
    return Paragraph(text, "<w:numPr><w:ilvl w:val=\"" + std::to_string(level) + "\"/><w:numId w:val=\"" +
                               std::to_string(numId) + "\"/></w:numPr>");
}

TEST(DOCXReaderTest, StylesListsAndRunsOfAHandWrittenPackage)
{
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

    EXPECT_EQ(read.NamedStyle("Part heading"), "Heading 2");
    EXPECT_EQ(read.Bookmarks(), "part_one");
    EXPECT_TRUE(read.Shown("Part heading").GetFontWeight() == wxFONTWEIGHT_BOLD);
    EXPECT_EQ(read.Shown("Part heading").GetOutlineLevel(), 2);
    EXPECT_EQ(read.NamedStyle("Dear reader"), "Letter Text");
    // The document's defaults reach every style through the one without a base.
    EXPECT_EQ(read.Shown("Dear reader").GetFontSize(), 12);
    EXPECT_EQ(read.Shown("Dear reader").GetParagraphSpacingAfter(), 28);
    ASSERT_TRUE(read.sheet.FindParagraphStyle("Postscript"));
    EXPECT_EQ(read.sheet.FindParagraphStyle("Postscript")->GetBaseStyle(), "Letter Text");
    EXPECT_EQ(read.Shown("PS words").GetFontStyle(), wxFONTSTYLE_ITALIC);
    EXPECT_EQ(read.Shown("PS words").GetAlignment(), wxTEXT_ALIGNMENT_RIGHT);

    EXPECT_NE(read.Shown("plain").GetFontWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_EQ(read.Shown("bold").GetFontWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_EQ(read.Shown("slanted").GetFontStyle(), wxFONTSTYLE_ITALIC);
    EXPECT_TRUE(read.Shown("lined").GetFontUnderlined());
    EXPECT_TRUE(read.Shown("struck").GetTextEffects() & wxTEXT_ATTR_EFFECT_STRIKETHROUGH);
    EXPECT_TRUE(read.Shown("up").GetTextEffects() & wxTEXT_ATTR_EFFECT_SUPERSCRIPT);
    EXPECT_TRUE(read.Shown("loud").GetTextEffects() & wxTEXT_ATTR_EFFECT_CAPITALS);
    EXPECT_EQ(read.Shown("red").GetTextColour(), wxColour(255, 0, 0));
    const wxString mixed = read.ParagraphWith("tabbed")->GetTextForRange(read.ParagraphWith("tabbed")->GetRange());
    EXPECT_THAT(Utf8(mixed), HasSubstr("\ttabbed" + Utf8(wxString(wxRichTextLineBreakChar)) + "broken"));

    const auto number = [&read](const char* text) {
        return read.ParagraphWith(text)->GetAttributes().GetBulletNumber();
    };
    EXPECT_EQ(number("first item"), 1);
    EXPECT_EQ(number("inner item"), 1);
    EXPECT_EQ(number("second item"), 2);
    EXPECT_EQ(read.ParagraphWith("first item")->GetAttributes().GetListStyleName(),
              read.ParagraphWith("second item")->GetAttributes().GetListStyleName());
    EXPECT_TRUE(read.ParagraphWith("first item")->GetAttributes().GetBulletStyle() & wxTEXT_ATTR_BULLET_STYLE_ARABIC);
    EXPECT_TRUE(read.ParagraphWith("inner item")->GetAttributes().GetBulletStyle() &
                wxTEXT_ATTR_BULLET_STYLE_LETTERS_LOWER);
    // A bullet that any font shows is kept as it was written.
    EXPECT_TRUE(read.ParagraphWith("dot item")->GetAttributes().GetBulletStyle() & wxTEXT_ATTR_BULLET_STYLE_SYMBOL);
    EXPECT_EQ(read.ParagraphWith("dot item")->GetAttributes().GetBulletText(), "*");
    EXPECT_TRUE(read.ParagraphWith("New page")->GetAttributes().HasPageBreak());
    // The paragraph that held only the break is not a paragraph of its own.
    EXPECT_EQ(read.Paragraphs().size(), 10u);

    // An inch is 254 tenths of a millimetre; the first line starts half an inch further in.
    const wxRichTextAttr indented = read.Shown("Indented words");
    EXPECT_EQ(indented.GetLeftIndent(), 381);
    EXPECT_EQ(indented.GetLeftSubIndent(), -127);
    EXPECT_EQ(indented.GetRightIndent(), 50);
    EXPECT_EQ(indented.GetParagraphSpacingBefore(), 42);
    EXPECT_EQ(indented.GetParagraphSpacingAfter(), 21);
    EXPECT_EQ(indented.GetLineSpacing(), 15);
    EXPECT_EQ(indented.GetAlignment(), wxTEXT_ALIGNMENT_JUSTIFIED);
}

TEST(DOCXReaderTest, ThemeColoursWithTintsShadesAndShadingResolve)
{
    const char* const theme = R"XML(<?xml version="1.0"?><a:theme
        xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" name="Office Theme"><a:themeElements>
        <a:clrScheme name="Office 2013 - 2022"><a:dk1><a:sysClr val="windowText" lastClr="112233"/></a:dk1>
        <a:lt1><a:srgbClr val="FFFFFF"/></a:lt1><a:accent1><a:srgbClr val="4F81BD"/></a:accent1>
        <a:accent2><a:srgbClr val="C0504D"/></a:accent2></a:clrScheme></a:themeElements></a:theme>)XML";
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
    EXPECT_EQ(read.Shown("body text colour").GetTextColour(), wxColour(0x11, 0x22, 0x33));
    EXPECT_EQ(read.Shown("unknown slot").GetTextColour(), wxColour(0, 0xFF, 0));
    EXPECT_EQ(read.Shown("filled run").GetBackgroundColour(), wxColour(0xC0, 0x50, 0x4D));
    EXPECT_FALSE(read.Shown("not a colour").HasTextColour());
    EXPECT_FALSE(read.Shown("not a colour").HasBackgroundColour());
    // A shade of BF is 74 per cent of the lightness: about 52 becomes 38.
    wxColourHSL shaded(0, 0, 0);
    const wxColour colour = read.Shown("shaded accent").GetTextColour();
    shaded.Set(colour.Red(), colour.Green(), colour.Blue());
    ASSERT_TRUE(shaded.UpdateHSL());
    EXPECT_NEAR(shaded.GetLightness(), 38, 1);
}

TEST(DOCXReaderTest, CorePropertiesFillTheMetadata)
{
    const char* const core = R"XML(<?xml version="1.0"?><cp:coreProperties
        xmlns:cp="http://schemas.openxmlformats.org/package/2006/metadata/core-properties"
        xmlns:dc="http://purl.org/dc/elements/1.1/"><dc:title>The Long Road</dc:title>
        <dc:creator>A. Writer</dc:creator><cp:keywords>roads, travel</cp:keywords></cp:coreProperties>)XML";
    ReadDOCX read(Zip(Package(Paragraph("Text"), {{"docProps/core.xml", core}})));
    ASSERT_TRUE(read.ok) << read.handler.GetError();
    EXPECT_EQ(read.handler.GetMetadata().m_title, "The Long Road");
    EXPECT_EQ(read.handler.GetMetadata().m_creator, "A. Writer");
    EXPECT_EQ(read.handler.GetMetadata().m_keywords, "roads, travel");
}

// --- Tables, table styles, numbering and contextual spacing of hand-written packages -----------------

std::vector<wxRichTextTable*> TablesOf(ReadDOCX& read)
{
    std::vector<wxRichTextTable*> tables;
    for (wxRichTextParagraph* paragraph : read.Paragraphs())
        for (wxRichTextObject* child : paragraph->GetChildren())
            if (auto* table = wxDynamicCast(child, wxRichTextTable))
                tables.push_back(table);
    return tables;
}

wxString CellText(ReadDOCX& read, wxRichTextCell* cell)
{
    wxString text;
    for (wxRichTextObject* child : cell->GetChildren())
        if (auto* paragraph = wxDynamicCast(child, wxRichTextParagraph))
            text += read.OwnText(paragraph);
    return text;
}

std::string Cell(const std::string& text, const std::string& properties = "")
{
    return "<w:tc>" + (properties.empty() ? "" : "<w:tcPr>" + properties + "</w:tcPr>") + Paragraph(text) + "</w:tc>";
}

std::string Table(const std::string& rows, const std::string& properties = "", const std::string& grid = "")
{
    return "<w:tbl>" + (properties.empty() ? "" : "<w:tblPr>" + properties + "</w:tblPr>") +
           (grid.empty() ? "" : "<w:tblGrid>" + grid + "</w:tblGrid>") + rows + "</w:tbl>";
}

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

std::string FourRows(const std::string& style, const std::string& look)
{
    std::string rows;
    for (int row = 1; row <= 4; ++row)
        rows += "<w:tr>" + Cell("r" + std::to_string(row) + "a") + Cell("r" + std::to_string(row) + "b") + "</w:tr>";
    return Table(rows, "<w:tblStyle w:val=\"" + style + "\"/>" + look);
}

struct TableCase
{
    const char* what;
    std::string body;
    std::function<void(ReadDOCX&, const std::vector<wxRichTextTable*>&)> check;
};

void PrintTo(const TableCase& tableCase, std::ostream* out)
{
    *out << tableCase.what;
}

class DOCXReaderTableTest : public testing::TestWithParam<TableCase>
{
};

TEST_P(DOCXReaderTableTest, TablesKeepTheirLayoutAndFormatting)
{
    const TableCase& tableCase = GetParam();
    ReadDOCX read(Zip(Package(Paragraph("Before") + tableCase.body + Paragraph("After"),
                              {{"word/styles.xml", kTableStyles}})));
    ASSERT_TRUE(read.ok) << read.handler.GetError();
    const std::vector<wxString> words = read.Words();
    ASSERT_FALSE(words.empty());
    EXPECT_EQ(words.front(), "Before");
    EXPECT_EQ(words.back(), "After");
    tableCase.check(read, TablesOf(read));
}

const std::string kMergedRows =
    "<w:tr>" + Cell("wide", "<w:gridSpan w:val=\"2\"/>") + Cell("tall", "<w:vMerge w:val=\"restart\"/>") + "</w:tr>" +
    "<w:tr>" + Cell("one") + Cell("two") + Cell("", "<w:vMerge/>") + "</w:tr>" +
    "<w:tr>" + Cell("three") + Cell("four") + Cell("", "<w:vMerge/>") + "</w:tr>" +
    "<w:tr>" + Cell("five") + Cell("six") + Cell("seven") + "</w:tr>";

const char* const kAllBorders =
    "<w:tblBorders><w:top w:val=\"single\" w:sz=\"4\" w:color=\"auto\"/><w:left w:val=\"single\" w:sz=\"4\"/>"
    "<w:bottom w:val=\"double\" w:sz=\"12\" w:color=\"0000FF\"/><w:right w:val=\"dotted\" w:sz=\"4\"/>"
    "<w:insideH w:val=\"dashed\" w:sz=\"8\" w:space=\"4\"/><w:insideV w:val=\"single\" w:sz=\"0\"/></w:tblBorders>";

const std::string kTwoByTwo = "<w:tr>" + Cell("nw") + Cell("ne") + "</w:tr><w:tr>" + Cell("sw") + Cell("se") + "</w:tr>";

INSTANTIATE_TEST_SUITE_P(
    HandWritten, DOCXReaderTableTest,
    testing::Values(
        TableCase{"MergedCells", Table(kMergedRows),
                  [](ReadDOCX& read, const std::vector<wxRichTextTable*>& tables) {
                      ASSERT_EQ(tables.size(), 1u);
                      wxRichTextTable* table = tables[0];
                      EXPECT_EQ(table->GetRowCount(), 4);
                      EXPECT_EQ(table->GetColumnCount(), 3);
                      EXPECT_EQ(table->GetCell(0, 0)->GetColSpan(), 2);
                      EXPECT_EQ(CellText(read, table->GetCell(0, 0)), "wide");
                      EXPECT_EQ(CellText(read, table->GetCell(0, 2)), "tall");
                      EXPECT_EQ(table->GetCell(0, 2)->GetRowSpan(), 3);
                      EXPECT_EQ(table->GetCell(3, 2)->GetRowSpan(), 1);
                      EXPECT_EQ(CellText(read, table->GetCell(3, 2)), "seven");
                      EXPECT_THAT(read.Words(), testing::ElementsAre("Before", "wide", "tall", "one", "two", "three",
                                                                     "four", "five", "six", "seven", "After"));
                  }},
        TableCase{"CollapsedBorders", Table(kTwoByTwo, kAllBorders),
                  [](ReadDOCX&, const std::vector<wxRichTextTable*>& tables) {
                      ASSERT_EQ(tables.size(), 1u);
                      wxRichTextTable* table = tables[0];
                      const auto borders = [table](int row, int column) {
                          return table->GetCell(row, column)->GetAttributes().GetTextBoxAttr().GetBorder();
                      };
                      // Word's eighths of a point become hundredths.
                      EXPECT_EQ(borders(0, 0).GetTop().GetWidth().GetValue(), 50);
                      EXPECT_EQ(borders(0, 0).GetTop().GetWidth().GetUnits(), wxTEXT_ATTR_UNITS_HUNDREDTHS_POINT);
                      EXPECT_EQ(borders(0, 0).GetTop().GetColour(), *wxBLACK);
                      EXPECT_TRUE(borders(0, 0).GetLeft().IsValid());
                      EXPECT_EQ(borders(0, 0).GetBottom().GetStyle(), wxTEXT_BOX_ATTR_BORDER_DASHED);
                      EXPECT_FALSE(borders(1, 0).GetTop().IsValid());
                      EXPECT_EQ(borders(1, 1).GetBottom().GetStyle(), wxTEXT_BOX_ATTR_BORDER_DOUBLE);
                      EXPECT_EQ(borders(1, 1).GetBottom().GetColour(), wxColour(0, 0, 255));
                      EXPECT_EQ(borders(1, 1).GetRight().GetStyle(), wxTEXT_BOX_ATTR_BORDER_DOTTED);
                      // An inside border of no width is none.
                      EXPECT_FALSE(borders(0, 0).GetRight().IsValid());
                      const wxTextBoxAttr& own = table->GetAttributes().GetTextBoxAttr();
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
                      const auto box = [table](int row, int column) {
                          return table->GetCell(row, column)->GetAttributes().GetTextBoxAttr();
                      };
                      EXPECT_EQ(table->GetCell(0, 0)->GetAttributes().GetBackgroundColour(), wxColour(255, 255, 0));
                      EXPECT_EQ(box(0, 0).GetVerticalAlignment(), wxTEXT_BOX_ATTR_VERTICAL_ALIGNMENT_CENTRE);
                      EXPECT_EQ(box(0, 0).GetHeight().GetValue(), 100);
                      EXPECT_FALSE(box(1, 0).GetHeight().IsValid());
                      EXPECT_EQ(box(0, 1).GetWidth().GetValue(), 508);
                      EXPECT_EQ(box(1, 0).GetWidth().GetValue(), 254);
                      EXPECT_EQ(box(1, 1).GetPadding().GetLeft().GetValue(), 19);
                      EXPECT_FALSE(box(1, 1).GetPadding().GetRight().IsValid());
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
                      wxRichTextAttr shown = read.sheet.FindParagraphStyle(style)->GetStyleMergedWithBase(&read.sheet);
                      shown.Apply(holder->GetAttributes());
                      EXPECT_EQ(shown.GetAlignment(), wxTEXT_ALIGNMENT_LEFT);
                  }},
        TableCase{"StyleConditionsByLook",
                  FourRows("Striped", "<w:tblLook w:firstRow=\"1\" w:noHBand=\"0\"/>") +
                      FourRows("Striped", "<w:tblLook w:firstRow=\"0\" w:noHBand=\"1\"/>"),
                  [](ReadDOCX&, const std::vector<wxRichTextTable*>& tables) {
                      ASSERT_EQ(tables.size(), 2u);
                      const auto shaded = [](wxRichTextTable* table, int row) {
                          return table->GetCell(row, 1)->GetAttributes().HasBackgroundColour();
                      };
                      const auto bold = [](wxRichTextTable* table, int row, int column) {
                          const wxRichTextAttr& attributes =
                              wxDynamicCast(table->GetCell(row, column)->GetChild(0), wxRichTextParagraph)->GetAttributes();
                          return attributes.HasFontWeight() && attributes.GetFontWeight() == wxFONTWEIGHT_BOLD;
                      };
                      wxRichTextTable* first = tables[0];
                      EXPECT_TRUE(bold(first, 0, 1));
                      EXPECT_FALSE(bold(first, 1, 1));
                      EXPECT_FALSE(shaded(first, 0));
                      EXPECT_TRUE(shaded(first, 1));
                      EXPECT_FALSE(shaded(first, 2));
                      EXPECT_TRUE(shaded(first, 3));
                      EXPECT_EQ(first->GetCell(1, 1)->GetAttributes().GetBackgroundColour(), wxColour(0xDD, 0xDD, 0xDD));
                      // The corner's own condition comes after the first row's, whatever their order.
                      const wxRichTextAttr& corner =
                          wxDynamicCast(first->GetCell(0, 0)->GetChild(0), wxRichTextParagraph)->GetAttributes();
                      EXPECT_EQ(corner.GetFontStyle(), wxFONTSTYLE_ITALIC);
                      EXPECT_EQ(first->GetCell(0, 0)->GetAttributes().GetTextBoxAttr().GetBorder().GetBottom().GetColour(),
                                wxColour(255, 0, 0));
                      EXPECT_FALSE(first->GetCell(0, 0)->GetAttributes().GetTextBoxAttr().GetBorder().GetRight().IsValid());
                      // The style's cell margin reaches every cell.
                      EXPECT_EQ(first->GetCell(2, 0)->GetAttributes().GetTextBoxAttr().GetPadding().GetLeft().GetValue(), 19);
                      wxRichTextTable* second = tables[1];
                      EXPECT_FALSE(bold(second, 0, 1));
                      EXPECT_FALSE(shaded(second, 1));
                      EXPECT_FALSE(shaded(second, 3));
                  }},
        TableCase{"TheDefaultStyleGivesOnlyItsTableFormatting", Table(kTwoByTwo),
                  [](ReadDOCX&, const std::vector<wxRichTextTable*>& tables) {
                      ASSERT_EQ(tables.size(), 1u);
                      wxRichTextCell* cell = tables[0]->GetCell(0, 0);
                      EXPECT_EQ(cell->GetAttributes().GetTextBoxAttr().GetPadding().GetTop().GetValue(), 10);
                      EXPECT_FALSE(cell->GetAttributes().HasBackgroundColour());
                      EXPECT_FALSE(wxDynamicCast(cell->GetChild(0), wxRichTextParagraph)->GetAttributes().HasFontWeight());
                  }},
        TableCase{"AStyleTakesWhatItLeavesOutFromItsBase", Table(kTwoByTwo, "<w:tblStyle w:val=\"Grid\"/>"),
                  [](ReadDOCX&, const std::vector<wxRichTextTable*>& tables) {
                      ASSERT_EQ(tables.size(), 1u);
                      const wxTextBoxAttr& box = tables[0]->GetCell(0, 0)->GetAttributes().GetTextBoxAttr();
                      EXPECT_EQ(box.GetPadding().GetTop().GetValue(), 20);
                      EXPECT_TRUE(box.GetBorder().GetTop().IsValid());
                  }},
        TableCase{"AStyleGivesItsCellFormattingToEveryTable",
                  Table(kTwoByTwo, "<w:tblStyle w:val=\"Plain\"/>") + Table(kTwoByTwo, "<w:tblStyle w:val=\"Plain\"/>"),
                  [](ReadDOCX&, const std::vector<wxRichTextTable*>& tables) {
                      ASSERT_EQ(tables.size(), 2u);
                      for (wxRichTextTable* table : tables)
                          EXPECT_EQ(table->GetCell(1, 1)->GetAttributes().GetBackgroundColour(), wxColour(0, 255, 0));
                  }},
        TableCase{"BandsOfTwoRowsAreLeftOutWithAMessage",
                  FourRows("Paired", "<w:tblCaption w:val=\"Prices\"/>"),
                  [](ReadDOCX& read, const std::vector<wxRichTextTable*>& tables) {
                      ASSERT_EQ(tables.size(), 1u);
                      EXPECT_FALSE(tables[0]->GetCell(1, 0)->GetAttributes().HasBackgroundColour());
                      EXPECT_EQ(tables[0]->GetProperties().GetPropertyString("TableTitle"), "Prices");
                      EXPECT_THAT(Utf8(read.handler.GetImportLog()), HasSubstr("omitted for table Prices"));
                      EXPECT_FALSE(read.sheet.FindBoxStyle("Paired Rows"));
                  }},
        TableCase{"NestedTableAndEmptyCell",
                  Table("<w:tr>" + Cell("outer") + "<w:tc>" + Table("<w:tr>" + Cell("inner") + "</w:tr>") +
                        "</w:tc><w:tc/></w:tr>"),
                  [](ReadDOCX& read, const std::vector<wxRichTextTable*>& tables) {
                      ASSERT_EQ(tables.size(), 2u);
                      EXPECT_EQ(CellText(read, tables[1]->GetCell(0, 0)), "inner");
                      EXPECT_EQ(tables[0]->GetCell(0, 2)->GetChildCount(), 1u);
                      EXPECT_THAT(read.Words(), testing::ElementsAre("Before", "outer", "inner", "After"));
                  }},
        TableCase{"PageBreakBeforeATable",
                  "<w:p><w:r><w:br w:type=\"page\"/></w:r></w:p>" + Table("<w:tr>" + Cell("broken") + "</w:tr>"),
                  [](ReadDOCX&, const std::vector<wxRichTextTable*>& tables) {
                      ASSERT_EQ(tables.size(), 1u);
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
                      EXPECT_EQ(tables[0]->GetColumnCount(), 3);
                      EXPECT_FALSE(tables[0]->GetAttributes().GetTextBoxAttr().GetWidth().IsValid());
                      EXPECT_FALSE(tables[0]->GetCell(0, 0)->GetAttributes().GetTextBoxAttr().GetWidth().IsValid());
                      const wxTextBoxAttr& corner = tables[0]->GetCell(0, 0)->GetAttributes().GetTextBoxAttr();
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
                      EXPECT_LE(tables.size(), 32u);
                      const std::vector<wxString> words = read.Words();
                      EXPECT_EQ(std::count(words.begin(), words.end(), "w"), 100);
                      ASSERT_GE(words.size(), 2u);
                      EXPECT_EQ(words[words.size() - 2], "deep");
                  }},
        // Each cell is a box of its own: past a budget of cells the table's words still come in.
        TableCase{"TooManyCellsComeInAsParagraphs",
                  Table(Repeat("<w:tr>" + Repeat("<w:tc><w:p/></w:tc>", 64) + "</w:tr>", 800) + "<w:tr>" + Cell("last") +
                        "</w:tr>"),
                  [](ReadDOCX& read, const std::vector<wxRichTextTable*>& tables) {
                      EXPECT_TRUE(tables.empty());
                      EXPECT_THAT(read.Words(), testing::ElementsAre("Before", "last", "After"));
                  }}),
    [](const testing::TestParamInfo<TableCase>& param) { return std::string(param.param.what); });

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
    EXPECT_EQ(attributes("zero").GetBulletNumber(), 0);
    EXPECT_EQ(attributes("gamma").GetBulletNumber(), 3);
    // An instance that sets its own start restarts the list.
    EXPECT_EQ(attributes("again").GetBulletNumber(), 1);
    EXPECT_EQ(attributes("onwards").GetBulletNumber(), 2);

    const wxString name = attributes("alpha").GetListStyleName();
    EXPECT_EQ(name, "List1");
    wxRichTextListStyleDefinition* list = read.sheet.FindListStyle(name);
    ASSERT_TRUE(list);
    const wxRichTextAttr* first = list->GetLevelAttributes(0);
    EXPECT_EQ(first->GetBulletStyle(), wxTEXT_ATTR_BULLET_STYLE_ARABIC | wxTEXT_ATTR_BULLET_STYLE_PERIOD);
    EXPECT_EQ(first->GetLeftIndent(), 64);
    EXPECT_EQ(first->GetLeftSubIndent(), 63);
    const wxRichTextAttr* second = list->GetLevelAttributes(1);
    EXPECT_EQ(second->GetBulletStyle(), wxTEXT_ATTR_BULLET_STYLE_ROMAN_LOWER | wxTEXT_ATTR_BULLET_STYLE_PARENTHESES |
                                            wxTEXT_ATTR_BULLET_STYLE_ALIGN_RIGHT);
    // No hanging indent: the number stands before the first tab stop.
    EXPECT_EQ(second->GetLeftIndent(), 254);
    EXPECT_EQ(second->GetLeftSubIndent(), 45);
    EXPECT_EQ(list->GetLevelAttributes(2)->GetBulletStyle(),
              wxTEXT_ATTR_BULLET_STYLE_LETTERS_UPPER | wxTEXT_ATTR_BULLET_STYLE_RIGHT_PARENTHESIS);
    EXPECT_EQ(list->GetLevelAttributes(2)->GetLeftSubIndent(), 40);
    // A symbol font's private letter shows as the usual bullet; a real character stays, in its font.
    EXPECT_TRUE(list->GetLevelAttributes(3)->GetBulletStyle() & wxTEXT_ATTR_BULLET_STYLE_STANDARD);
    EXPECT_TRUE(list->GetLevelAttributes(4)->GetBulletStyle() & wxTEXT_ATTR_BULLET_STYLE_SYMBOL);
    EXPECT_EQ(list->GetLevelAttributes(4)->GetBulletText(), wxString(wxUniChar(0x2013)));
    EXPECT_EQ(list->GetLevelAttributes(4)->GetBulletFont(), "Arial");
    EXPECT_EQ(list->GetLevelAttributes(4)->GetTextColour(), wxColour(255, 0, 0));

    // The second definition linked to the same numbering style makes none; the one referring to it shares it.
    EXPECT_EQ(attributes("linking").GetListStyleName(), "ListBullet");
    EXPECT_EQ(attributes("linked").GetListStyleName(), "ListBullet");
    EXPECT_EQ(read.sheet.GetListStyleCount(), 2u);
}

TEST(DOCXReaderTest, AbsurdNumberingNumbersNothingItCannot)
{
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
    EXPECT_THAT(read.Words(), testing::ElementsAre("counted", "linked", "nowhere", "missing", "definition"));
    const wxRichTextAttr counted = read.ParagraphWith("counted")->GetAttributes();
    EXPECT_TRUE(counted.HasListStyleName());
    EXPECT_GE(counted.GetBulletNumber(), 0);
    EXPECT_LE(counted.GetBulletNumber(), 100000);
    EXPECT_FALSE(read.ParagraphWith("linked nowhere")->GetAttributes().HasListStyleName());
    EXPECT_FALSE(read.ParagraphWith("missing definition")->GetAttributes().HasListStyleName());
}

TEST(DOCXReaderTest, ContextualSpacingJoinsNeighboursOfOneStyle)
{
    const char* const styles = R"XML(<?xml version="1.0"?>
<w:styles xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">
<w:style w:type="paragraph" w:default="1" w:styleId="Normal"><w:name w:val="Normal"/></w:style>
<w:style w:type="paragraph" w:styleId="Body"><w:name w:val="Body"/><w:basedOn w:val="Normal"/>
  <w:pPr><w:contextualSpacing/><w:spacing w:before="120" w:after="120"/></w:pPr></w:style>
<w:style w:type="paragraph" w:styleId="Tight"><w:name w:val="Tight"/><w:pPr><w:contextualSpacing/></w:pPr></w:style>
</w:styles>)XML";
    const auto body = [](const char* text) { return Paragraph(text, "<w:pStyle w:val=\"Body\"/>"); };
    const auto tight = [](const char* text) { return Paragraph(text, "<w:pStyle w:val=\"Tight\"/>"); };
    ReadDOCX read(Zip(Package(body("lone") + Paragraph("plain") + body("top") + body("middle") + body("bottom") +
                                  tight("t1") + tight("t2") +
                                  Table("<w:tr><w:tc>" + body("cellA") + body("cellB") + "</w:tc></w:tr>"),
                              {{"word/styles.xml", styles}})));
    ASSERT_TRUE(read.ok) << read.handler.GetError();
    EXPECT_EQ(read.NamedStyle("lone"), "Body");
    EXPECT_EQ(read.NamedStyle("top"), "Body No Space After");
    EXPECT_EQ(read.NamedStyle("middle"), "Body No Space");
    EXPECT_EQ(read.NamedStyle("bottom"), "Body No Space Before");
    EXPECT_EQ(read.Shown("middle").GetParagraphSpacingBefore(), 0);
    EXPECT_EQ(read.Shown("top").GetParagraphSpacingBefore(), 21);
    EXPECT_EQ(read.NamedStyle("t1"), "Tight");
    EXPECT_EQ(read.NamedStyle("cellA"), "Body No Space After");
    EXPECT_EQ(read.NamedStyle("cellB"), "Body No Space Before");
    EXPECT_EQ(read.sheet.FindParagraphStyle("Body No Space")->GetBaseStyle(), "Normal");
}

TEST(DOCXReaderTest, AStyleGivingOneIndentTakesTheOtherFromItsBase)
{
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
    EXPECT_EQ(read.Shown("quoted").GetLeftIndent(), 200);
    EXPECT_EQ(read.Shown("quoted").GetLeftSubIndent(), 0);
    EXPECT_EQ(read.Shown("deeper").GetLeftIndent(), 200);
    EXPECT_EQ(read.Shown("deeper").GetLeftSubIndent(), 100);
    // Base styles that name each other in a ring end the search rather than the import.
    EXPECT_THAT(read.Words(), testing::ElementsAre("quoted", "deeper", "looped"));
}

// --- Documents of real producers --------------------------------------------------------------------

std::string FileBytes(const wxString& path)
{
    wxFFile file(path, "rb");
    std::string bytes(size_t(file.Length()), '\0');
    file.Read(&bytes[0], bytes.size());
    return bytes;
}

void WriteText(const wxString& path, const std::string& text)
{
    wxFFile file(path, "wb");
    file.Write(text.data(), text.size());
}

// The Word document LibreOffice makes of an HTML source in the folder: out/<name>.docx.
bool ConvertWithLibreOffice(const TempDir& folder, const wxString& html, std::string& said)
{
    const std::string profile = "-env:UserInstallation=file://" + folder.File("profile").ToStdString();
    return Produce(FindFileInPath("soffice").ToStdString(),
                   {profile, "--headless", "--norestore", "--writer", "--convert-to", "docx:MS Word 2007 XML",
                    "--outdir", "out", html.ToStdString()},
                   folder.Path(), folder.File("out/" + wxFileName(html).GetName() + ".docx"), said);
}

struct Expectation
{
    const char* feature;
    std::function<void(ReadDOCX&)> check;
};

const std::vector<wxString> kWords = {"Opening", "Chapter", "First", "words", "here", "with", "bold",
                                      "and", "slanted", "and", "lined", "text.", "Second", "level",
                                      "Third", "level", "apple", "banana", "cherry", "one", "two",
                                      "nested", "three", "Closing", "line."};

std::vector<Expectation> CommonRows()
{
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
                 EXPECT_NE(read.Shown("First").GetFontWeight(), wxFONTWEIGHT_BOLD);
                 EXPECT_EQ(read.Shown("slanted").GetFontStyle(), wxFONTSTYLE_ITALIC);
                 EXPECT_TRUE(read.Shown("lined").GetFontUnderlined());
             }},
            {"bullets and numbers with levels",
             [](ReadDOCX& read) {
                 const auto attributes = [&read](const char* text) { return read.ParagraphWith(text)->GetAttributes(); };
                 EXPECT_TRUE(attributes("banana").HasListStyleName());
                 EXPECT_TRUE(attributes("banana").GetBulletStyle() &
                             (wxTEXT_ATTR_BULLET_STYLE_STANDARD | wxTEXT_ATTR_BULLET_STYLE_SYMBOL));
                 EXPECT_FALSE(attributes("banana").GetBulletStyle() & wxTEXT_ATTR_BULLET_STYLE_ARABIC);
                 EXPECT_EQ(attributes("two").GetBulletNumber(), 2);
                 EXPECT_EQ(attributes("three").GetBulletNumber(), 3);
                 EXPECT_NE(attributes("nested").GetListStyleName(), wxString());
                 EXPECT_NE(attributes("nested").GetLeftIndent(), attributes("two").GetLeftIndent());
             }}};
}

// Pandoc marks where each heading starts with a bookmark; LibreOffice does so only for headings that
// something refers to.
const Expectation kHeadingBookmarks = {
    "a bookmark where each heading starts", [](ReadDOCX& read) {
        for (const char* heading : {"Opening Chapter", "Second level"}) {
            wxRichTextParagraph* paragraph = read.ParagraphWith(heading);
            ASSERT_TRUE(paragraph);
            wxRichTextSpecialObject special;
            EXPECT_TRUE(paragraph->GetChildCount() > 0 && special.ReadFromObject(paragraph->GetChild(0)) &&
                        special.GetTemplateName() == "bookmark")
                << heading;
        }
    }};

void CheckRows(const std::string& bytes, const char* producer, const std::vector<Expectation>& extra = {})
{
    ReadDOCX read(bytes, "book.docx");
    ASSERT_TRUE(read.ok) << read.handler.GetError();
    std::vector<Expectation> rows = CommonRows();
    rows.insert(rows.end(), extra.begin(), extra.end());
    for (const Expectation& row : rows) {
        SCOPED_TRACE(std::string(producer) + " / " + row.feature);
        row.check(read);
    }
}

TEST(DOCXReaderFidelityTest, Pandoc)
{
    if (FindFileInPath("pandoc").empty())
        GTEST_SKIP() << "pandoc is not installed (scripts/setup-deps.sh installs it)";
    TempDir folder;
    WriteText(folder.File("book.md"), "# Opening Chapter\n\nFirst words here with **bold** and *slanted* and "
                                      "[lined]{.underline} text.\n\n## Second level\n\n### Third level\n\n"
                                      "- apple\n- banana\n- cherry\n\n1. one\n2. two\n    1. nested\n3. three\n\n"
                                      "Closing line.\n");
    std::string said;
    ASSERT_TRUE(Produce(FindFileInPath("pandoc").ToStdString(), {"book.md", "-o", "book.docx"}, folder.Path(),
                        folder.File("book.docx"), said))
        << said;
    CheckRows(FileBytes(folder.File("book.docx")), "Pandoc", {kHeadingBookmarks});
}

TEST(DOCXReaderFidelityTest, LibreOffice)
{
    if (FindFileInPath("soffice").empty())
        GTEST_SKIP() << "soffice is not installed (scripts/setup-deps.sh installs it)";
    TempDir folder;
    WriteText(folder.File("book.html"),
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
    if (!FindFileInPath("pandoc").empty()) {
        WriteText(folder.File("marks.md"), "Some ~~struck~~ and x^raised^ and [little]{.smallcaps} words.\n");
        ASSERT_TRUE(Produce(FindFileInPath("pandoc").ToStdString(), {"marks.md", "-o", "marks.docx"}, folder.Path(),
                            folder.File("marks.docx"), said))
            << said;
        ReadDOCX read(FileBytes(folder.File("marks.docx")), "marks.docx");
        ASSERT_TRUE(read.ok) << read.handler.GetError();
        EXPECT_TRUE(read.Shown("struck").GetTextEffects() & wxTEXT_ATTR_EFFECT_STRIKETHROUGH);
        EXPECT_TRUE(read.Shown("raised").GetTextEffects() & wxTEXT_ATTR_EFFECT_SUPERSCRIPT);
        EXPECT_TRUE(read.Shown("little").GetTextEffects() & wxTEXT_ATTR_EFFECT_SMALL_CAPITALS);
        EXPECT_FALSE(read.Shown("Some").GetTextEffects() & wxTEXT_ATTR_EFFECT_STRIKETHROUGH);
    }
    if (!FindFileInPath("soffice").empty()) {
        WriteText(folder.File("marks.html"),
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
        EXPECT_EQ(read.Shown("large").GetFontSize(), 18);
        EXPECT_NE(read.Shown("Plain").GetFontSize(), 18);
    }
}

// Tables and lists with restarts as both producers write them, from the same content.
const char* const kTableWords[] = {"Before", "table.", "Wide", "head", "Tall", "cell", "one", "cell", "two", "cell",
                                   "three", "cell", "four", "cell", "five", "one", "two", "Break", "here.", "five",
                                   "six", "After", "table."};

void CheckRestartedList(ReadDOCX& read)
{
    // The item's paragraph holds the word alone: "cell one" is no item.
    const auto item = [&read](const char* text) -> wxRichTextParagraph* {
        for (wxRichTextParagraph* paragraph : read.Paragraphs())
            if (read.OwnText(paragraph).Trim().Trim(false) == text)
                return paragraph;
        return nullptr;
    };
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
    WriteText(folder.File("table.html"),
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
    ASSERT_EQ(table->GetRowCount(), 3);
    ASSERT_EQ(table->GetColumnCount(), 3);
    EXPECT_EQ(table->GetCell(0, 0)->GetColSpan(), 2);
    EXPECT_EQ(table->GetCell(0, 2)->GetRowSpan(), 2);
    EXPECT_EQ(CellText(read, table->GetCell(1, 1)), "cell two");
    EXPECT_EQ(table->GetCell(0, 0)->GetAttributes().GetBackgroundColour(), wxColour(255, 255, 0));
    const wxTextAttrBorder& red = table->GetCell(1, 1)->GetAttributes().GetTextBoxAttr().GetBorder().GetTop();
    EXPECT_EQ(red.GetColour(), wxColour(255, 0, 0));
    EXPECT_GT(red.GetWidth().GetValue(), 50);
    EXPECT_TRUE(table->GetCell(2, 0)->GetAttributes().GetTextBoxAttr().GetBorder().GetLeft().IsValid());
    CheckRestartedList(read);
}

TEST(DOCXReaderFidelityTest, TablesWithTheirStyleAndRestartedListsFromPandoc)
{
    if (FindFileInPath("pandoc").empty())
        GTEST_SKIP() << "pandoc is not installed (scripts/setup-deps.sh installs it)";
    TempDir folder;
    WriteText(folder.File("table.md"), "Before table.\n\n| Name | Value |\n|------|-------|\n| apple | red |\n"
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
    EXPECT_FALSE(box(1).HasVerticalAlignment());
    EXPECT_EQ(box(1).GetPadding().GetLeft().GetValue(), 19);
    CheckRestartedList(read);
}

// Ten thousand words of a small vocabulary in paragraphs and tables under headings, the same text for
// both producers: every word must arrive once and in order.
struct LongText
{
    std::vector<wxString> words;
    std::string markdown;
    std::string html = "<html><body>";
};

LongText MakeLongText()
{
    static const char* const kVocabulary[] = {"river", "stone", "lantern", "morning", "quiet", "harbour",
                                              "letter", "window", "orchard", "thunder", "violet", "bridge",
                                              "candle", "meadow", "silver", "journey", "anchor"};
    LongText text;
    unsigned state = 12345;
    for (int paragraph = 0; text.words.size() < 10000; ++paragraph) {
        std::string line;
        const bool heading = paragraph % 12 == 0;
        const int count = heading ? 3 : 90;
        for (int i = 0; i < count; ++i) {
            state = state * 1103515245u + 12345u;
            const char* word = kVocabulary[(state >> 16) % 17];
            text.words.push_back(word);
            line += (i ? " " : "") + std::string(word);
        }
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
                    for (int i = 0; i < 4; ++i) {
                        state = state * 1103515245u + 12345u;
                        const char* word = kVocabulary[(state >> 16) % 17];
                        text.words.push_back(word);
                        words += (i ? " " : "") + std::string(word);
                    }
                    text.markdown += " " + words + " |";
                    html += "<td>" + words + "</td>";
                }
                text.markdown += row == 0 ? "\n|---|---|---|\n" : "\n\n";
                html += "</tr>";
            }
            text.html += html + "</table>";
        }
    }
    text.html += "</body></html>";
    return text;
}

TEST(DOCXReaderFidelityTest, TenThousandWordsArriveInOrderFromBothProducers)
{
    const LongText text = MakeLongText();
    TempDir folder;
    WriteText(folder.File("long.md"), text.markdown);
    WriteText(folder.File("long.html"), text.html);
    std::string said;
    if (!FindFileInPath("pandoc").empty()) {
        ASSERT_TRUE(Produce(FindFileInPath("pandoc").ToStdString(), {"long.md", "-o", "long.docx"}, folder.Path(),
                            folder.File("long.docx"), said))
            << said;
        ReadDOCX read(FileBytes(folder.File("long.docx")), "long.docx");
        ASSERT_TRUE(read.ok) << read.handler.GetError();
        EXPECT_TRUE(read.Words() == text.words) << "Pandoc: " << read.Words().size() << " words";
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

} // namespace
