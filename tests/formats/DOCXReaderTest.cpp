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

    std::vector<wxRichTextParagraph*> Paragraphs()
    {
        std::vector<wxRichTextParagraph*> result;
        for (wxRichTextObject* child : buffer.GetChildren())
            if (auto* paragraph = wxDynamicCast(child, wxRichTextParagraph))
                result.push_back(paragraph);
        return result;
    }
    wxRichTextParagraph* ParagraphWith(const wxString& text)
    {
        for (wxRichTextParagraph* paragraph : Paragraphs())
            if (paragraph->GetTextForRange(paragraph->GetRange()).Contains(text))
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
            wxString text = paragraph->GetTextForRange(paragraph->GetRange());
            for (wxString word : wxSplit(text, ' ', '\0')) {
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
    EXPECT_TRUE(read.ParagraphWith("dot item")->GetAttributes().GetBulletStyle() & wxTEXT_ATTR_BULLET_STYLE_STANDARD);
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
                 EXPECT_TRUE(attributes("banana").GetBulletStyle() & wxTEXT_ATTR_BULLET_STYLE_STANDARD);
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

// Ten thousand words of a small vocabulary in paragraphs under headings, the same text for both
// producers: every word must arrive once and in order.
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
    }
    if (!FindFileInPath("soffice").empty()) {
        ASSERT_TRUE(ConvertWithLibreOffice(folder, "long.html", said))
            << said;
        ReadDOCX read(FileBytes(folder.File("out/long.docx")), "long.docx");
        ASSERT_TRUE(read.ok) << read.handler.GetError();
        EXPECT_TRUE(read.Words() == text.words) << "LibreOffice: " << read.Words().size() << " words";
    }
}

} // namespace
