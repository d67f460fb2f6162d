// The DTBook writer's own part: the document frame and head, and the front, body and rear matter it
// finds from the section marks its caller puts on the paragraphs.

#include "formats/wxRichTextDTBHandler.h"

#include "WriterOutput.h"

#include <wx/mstream.h>
#include <wx/richtext/richtextbuffer.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A null member leaves the matching property off the paragraph, while any non-null string, even an
// empty one, is set as a property. The cases rely on this to tell an unmarked section from a
// marked one.
struct Section
{
    const char* guideTypes;
    const char* tags;
};

// One paragraph per section, marked as the DTBook generator marks them, with ids from 1; a
// section whose guide types are null gets no guide-type mark.
void Fill(wxRichTextBuffer& buffer, const std::vector<Section>& sections)
{
    // Starting from no children keeps child index equal to id minus one, which the document test
    // uses when it takes child 1 as section 2.
    buffer.DeleteChildren();
    int id = 1;
    for (const Section& section : sections) {
        // The buffer is given as the parent here and takes ownership in AppendChild, so nothing in
        // this function deletes the paragraph.
        auto* paragraph = new wxRichTextParagraph(wxString::Format("Section %d", id), &buffer);
        wxRichTextProperties& properties = paragraph->GetProperties();
        // SetProperty has overloads for long, double and bool, among others, so a plain int would
        // be ambiguous. Start and end id go on the same paragraph because each section is exactly
        // one paragraph long.
        properties.SetProperty(wxRICHTEXT_DTB_START_SECTION_ID, static_cast<long>(id));
        properties.SetProperty(wxRICHTEXT_DTB_END_SECTION_ID, static_cast<long>(id));
        // The explicit wxString is needed: a const char* converts to bool ahead of any class type,
        // so the bare pointer would store a truth value instead of the text.
        if (section.guideTypes)
            properties.SetProperty(wxRICHTEXT_DTB_START_SECTION_GUIDE_TYPE, wxString(section.guideTypes));
        if (section.tags)
            properties.SetProperty(wxRICHTEXT_DTB_START_SECTION_TAGS, wxString(section.tags));
        buffer.AppendChild(paragraph);
        ++id;
    }
    // Appending children directly does not recompute their text positions, so the ranges are
    // brought up to date once all paragraphs are in.
    buffer.UpdateRanges();
}

} // namespace

TEST(DTBookWriterTest, DivisionsFollowTheGuideTypesAndTagsOfTheSections)
{
    // The numbers are section ids, both ends inclusive, and -1 marks a division that was not
    // found. In the first case sections 1 to 3 are front, 4 and 5 body, and 6 alone is rear,
    // giving {1, 3, 4, 5, 6, 6}. Once rear matter starts it runs to the last section: with the
    // appendix first, the text and cover after it still belong to rear 1 to 3.
    const struct
    {
        const char* name;
        std::vector<Section> sections;
        // Front, body and rear start and end.
        std::vector<int> divisions;
    } cases[] = {
        {"cover, title page and contents, two chapters, an appendix",
         {{"cover", ""}, {"title-page", ""}, {"toc", ""}, {"text", ""}, {"text", ""}, {"appendix", ""}},
         {1, 3, 4, 5, 6, 6}},
        {"text everywhere", {{"text", ""}, {"text", ""}, {"text", ""}}, {-1, -1, 1, 3, -1, -1}},
        {"guide types naming no division", {{"other", ""}, {"chapter", ""}}, {-1, -1, 1, 2, -1, -1}},
        {"no guide types at all", {{nullptr, nullptr}, {nullptr, nullptr}}, {-1, -1, -1, -1, -1, -1}},
        {"a frontmatter tag after the body started",
         {{"text", ""}, {"text", "frontmatter"}},
         {1, 2, 1, 2, -1, -1}},
        {"a rearmatter tag is never front matter by its guide type",
         {{"cover", "rearmatter"}, {"text", ""}},
         {-1, -1, -1, -1, 1, 2}},
        {"an appendix first", {{"appendix", ""}, {"text", ""}, {"cover", ""}}, {-1, -1, -1, -1, 1, 3}},
        {"guide types compare case-sensitively", {{"Cover", ""}, {"text", ""}}, {1, 1, 2, 2, -1, -1}},
        {"two appendices share one rear matter",
         {{"text", ""}, {"appendix", ""}, {"glossary", ""}},
         {-1, -1, 1, 1, 2, 3}},
        {"bodytext tag and blank-separated guide types",
         {{"foo, dedication", ""}, {"x", "a,bodytext"}},
         {1, 1, 2, 2, -1, -1}},
    };
    for (const auto& each : cases) {
        // The vectors in a failure message are bare numbers, so the trace adds the name of the
        // case they came from.
        SCOPED_TRACE(each.name);
        // Buffer and writer are new for each case, so no division found in one case can leak into
        // the next.
        wxRichTextBuffer buffer;
        Fill(buffer, each.sections);
        wxRichTextDTBHandler writer;
        writer.FindMatterSections(&buffer);
        // The getters must be listed in the order of the divisions field. The parentheses around
        // the vector keep the commas inside its braces from being taken as further macro
        // arguments.
        EXPECT_EQ(each.divisions,
                  (std::vector<int>{writer.GetFrontStart(), writer.GetFrontEnd(), writer.GetBodyStart(),
                                    writer.GetBodyEnd(), writer.GetRearStart(), writer.GetRearEnd()}));
    }
}

TEST(DTBookWriterTest, TheDocumentHasItsHeadTitleAndDivisionsAroundTheSections)
{
    wxRichTextBuffer buffer;
    Fill(buffer, {{"cover", ""}, {"text", ""}, {"appendix", ""}});
    // A line break inside a paragraph is a blank in the document.
    auto* chapter = wxDynamicCast(buffer.GetChild(1), wxRichTextParagraph);
    // The added text checks two things at once: the 0x1D character comes out as a blank, and the
    // angle brackets are escaped, giving "Section 2 next &lt;line&gt;".
    chapter->AppendChild(new wxRichTextPlainText(wxString(wxChar(0x1D)) + "next <line>", chapter));
    // Fill computed the ranges before this text was added, so they have to be computed again.
    buffer.UpdateRanges();
    // Structured markup, as every book build asks for.
    const int flags = wxRICHTEXT_HANDLER_HTML_STRICT | wxRICHTEXT_HANDLER_USE_CSS;
    wxRichTextDTBHandler writer;
    writer.SetFlags(flags);
    writer.m_lineEnding = 1;
    writer.m_language = "en-GB";
    wxRichTextDTBMetadata& metadata = writer.GetMetadata();
    // Each value tests a different path into the output. The title appears escaped in both the
    // head and the doctitle, the author's quotes become &quot; in the attribute but stay plain in
    // the docauthor element, and the identifier is written twice, as dc:Identifier and dtb:uid.
    metadata.m_title = "Fish & <Chips>";
    metadata.m_author = "Ann \"Lee\"";
    metadata.m_identifier = "urn:isbn:123";
    EXPECT_EQ(
        "<?xml version='1.0' encoding='utf-8'?><!DOCTYPE dtbook PUBLIC \"-//NISO//DTD dtbook 2005-3//EN\" "
        "\"http://www.daisy.org/z3986/2005/dtbook-2005-3.dtd\">\n"
        "<dtbook xmlns=\"http://www.daisy.org/z3986/2005/dtbook/\" version=\"2005-3\" xml:lang=\"en-GB\">\n"
        "<head>\n"
        "<meta content=\"Fish &amp; &lt;Chips&gt;\" name=\"dc:Title\"/>\n"
        "<meta content=\"Ann &quot;Lee&quot;\" name=\"dc:Creator\"/>\n"
        "<meta content=\"urn:isbn:123\" name=\"dc:Identifier\"/>\n"
        "<meta content=\"urn:isbn:123\" name=\"dtb:uid\"/>\n"
        "<meta content=\"en-GB\" name=\"dc:Language\"/>\n"
        "</head>\n"
        "<book showin=\"blp\">\n"
        "<frontmatter>\n"
        "<doctitle>Fish &amp; &lt;Chips&gt;</doctitle>\n"
        "<docauthor>Ann \"Lee\"</docauthor>\n"
        "<level1>\n<p>Section 1</p>\n</level1>\n"
        "</frontmatter>\n"
        "<bodymatter>\n"
        "<level1>\n<p>Section 2 next &lt;line&gt;</p>\n</level1>\n"
        "</bodymatter>\n"
        "<rearmatter>\n"
        "<level1>\n<p>Section 3</p>\n</level1>\n"
        "</rearmatter>\n"
        "</book>\n"
        "</dtbook>\n",
        Write(writer, buffer));

    // Without language the attribute stays, empty, and no language meta is written; without the
    // frame only the body is.
    wxRichTextDTBHandler bare;
    bare.SetFlags(flags);
    bare.m_lineEnding = 1;
    const std::string framed = Write(bare, buffer);
    EXPECT_NE(std::string::npos, framed.find("xml:lang=\"\">")) << framed;
    EXPECT_EQ(std::string::npos, framed.find("dc:Language")) << framed;
    EXPECT_EQ(std::string::npos, framed.find("<doctitle>")) << framed;
    // Or-ing with the current flags keeps the structured markup on and changes only the frame.
    bare.SetFlags(bare.GetFlags() | wxRICHTEXT_HANDLER_NO_HEADER_FOOTER);
    const std::string body = Write(bare, buffer);
    // Position 0 means that nothing at all, neither XML declaration nor head, comes before the
    // first division.
    EXPECT_EQ(0u, body.find("<frontmatter>")) << body;
    EXPECT_EQ(std::string::npos, body.find("</dtbook>")) << body;
}

// Headings below the first open levels of their own inside the section's level, and a list that
// ends a section is closed before the section is.
TEST(DTBookWriterTest, HeadingsNestLevelsAndSectionsCloseTheirLists)
{
    wxRichTextBuffer buffer;
    buffer.DeleteChildren();
    // Paragraphs land in the buffer in call order, so the order of the add calls is the document
    // order. The pointer is returned so that a paragraph can be marked afterwards.
    auto add = [&buffer](const wxString& text, const wxString& style, bool item = false) {
        auto* paragraph = new wxRichTextParagraph(text, &buffer);
        wxRichTextAttr attributes;
        if (!style.empty())
            attributes.SetParagraphStyleName(style);
        // A list item is made by bullet style and indent alone; it needs no paragraph style name.
        if (item) {
            attributes.SetBulletStyle(wxTEXT_ATTR_BULLET_STYLE_STANDARD);
            attributes.SetLeftIndent(60, 60);
        }
        paragraph->SetAttributes(attributes);
        buffer.AppendChild(paragraph);
        return paragraph;
    };
    // A section may span several paragraphs: the start id and guide type go on the first, the end
    // id on the last, and those between carry no mark.
    auto mark = [](wxRichTextParagraph* first, wxRichTextParagraph* last, long id) {
        first->GetProperties().SetProperty(wxRICHTEXT_DTB_START_SECTION_ID, id);
        first->GetProperties().SetProperty(wxRICHTEXT_DTB_START_SECTION_GUIDE_TYPE, wxString("text"));
        last->GetProperties().SetProperty(wxRICHTEXT_DTB_END_SECTION_ID, id);
    };
    wxRichTextParagraph* first = add("One", "Heading 1");
    add("Two", "Heading 2");
    add("Three", "Heading 3");
    add("Two again", "Heading 2");
    // The inner add runs before mark does, so the item is already the fifth paragraph when it
    // receives the end id of section 1.
    mark(first, add("Last item", "", true), 1);
    wxRichTextParagraph* second = add("Next", "Heading 1");
    // Both paragraphs of this section are first-level headings, so one section has to produce two
    // sibling level1 elements.
    mark(second, add("Once more", "Heading 1"), 2);
    buffer.UpdateRanges();

    wxRichTextDTBHandler writer;
    writer.SetFlags(wxRICHTEXT_HANDLER_HTML_STRICT | wxRICHTEXT_HANDLER_USE_CSS |
                    wxRICHTEXT_HANDLER_NO_HEADER_FOOTER);
    writer.m_lineEnding = 1;
    // "Two again" closes level3 and then level2 before opening a new level2. The list sits in that
    // second level2, and the end of section 1 closes list, level2 and level1, innermost first.
    EXPECT_EQ("<bodymatter>\n<level1>\n<h1>One</h1>\n"
              "<level2>\n<h2>Two</h2>\n"
              "<level3>\n<h3>Three</h3>\n</level3>\n</level2>\n"
              "<level2>\n<h2>Two again</h2>\n"
              "<list type=\"ul\">\n<li>Last item\n</li>\n</list>\n"
              "</level2>\n</level1>\n"
              "<level1>\n<h1>Next</h1>\n</level1>\n"
              "<level1>\n<h1>Once more</h1>\n</level1>\n</bodymatter>\n",
              Write(writer, buffer));
}

// The extension is matched without regard to case, and .xml is refused even though the output is
// XML. The handler saves but does not load.
TEST(DTBookWriterTest, TakesDTBookFileNamesOnly)
{
    wxRichTextDTBHandler writer;
    EXPECT_TRUE(writer.CanHandle("book.DTBOOK"));
    EXPECT_TRUE(writer.CanHandle("book.dtb"));
    EXPECT_FALSE(writer.CanHandle("book.xml"));
    EXPECT_TRUE(writer.CanSave());
    EXPECT_FALSE(writer.CanLoad());
    EXPECT_EQ(300, writer.GetDTBookLevel());
}
