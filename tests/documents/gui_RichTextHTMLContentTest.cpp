/*
 * Checks the HTML that rich-text documents and book sections write, and which styles they add to
 * the sheet a run shares between documents. DocumentInProject puts a document into a book project,
 * stores text in an automatic style and writes it to a string, which the tests compare with a
 * heading and paragraphs in font elements. The shared sheet collects styles, while the document's
 * own sheet and stored content have to stay unchanged. Substitutions come from the project's
 * current configuration, and the project manager's output flags decide whether there is a heading.
 */
#include "DocumentTestSupport.h"

#include "framework/tsProjectManager.h"
#include "project/qbBuildConfiguration.h"
#include "richtextutils/tsRichTextProject.h"

#include <wx/log.h>
#include <wx/regex.h>
#include <wx/richtext/richtextstyles.h>
#include <wx/sstream.h>
#include <wx/txtstrm.h>

using namespace quobe::test;

namespace {

// A rich-text project that is not a book project.
class PlainRichTextProject : public tsRichTextProject
{
public:
    bool PrepareStyleSheetUpdate(const wxArrayString&, bool, wxObject*) override { return true; }
    void GetStyleSheets(std::vector<wxRichTextStyleSheet*>&) override {}
};

// The sheet takes over the new definition and deletes it. The returned pointer is there for
// further settings, such as the base style, and is good as long as the sheet lives.
wxRichTextParagraphStyleDefinition* AddParagraphStyle(wxRichTextStyleSheet& sheet, const wxString& name, int size)
{
    auto* style = new wxRichTextParagraphStyleDefinition(name);
    wxRichTextAttr attributes;
    attributes.SetFontSize(size);
    style->SetStyle(attributes);
    sheet.AddParagraphStyle(style);
    return style;
}

wxRichTextCharacterStyleDefinition* AddCharacterStyle(wxRichTextStyleSheet& sheet, const wxString& name)
{
    auto* style = new wxRichTextCharacterStyleDefinition(name);
    wxRichTextAttr attributes;
    attributes.SetFontWeight(wxFONTWEIGHT_BOLD);
    style->SetStyle(attributes);
    sheet.AddCharacterStyle(style);
    return style;
}

// A rich-text document of a book project whose text uses the automatic style "Body Text+1" based
// on "Body Text". The run collects automatic styles; named ones come from the project's sheet.
struct DocumentInProject
{
    // Only the document is named in the initializers, but the project is declared before it and so
    // already exists when the body connects the two. Without content the document keeps its styles
    // and has no stored text.
    explicit DocumentInProject(const wxString& title, bool withContent = true) : document(title)
    {
        document.SetProject(&project);
        AddParagraphStyle(*document.GetStyleSheet(), "Body Text", 11);
        AddCharacterStyle(*document.GetStyleSheet(), "Emphasis");
        AddParagraphStyle(*document.GetStyleSheet(), "Body Text+1", 12)->SetBaseStyle("Body Text");
        AddCharacterStyle(*document.GetStyleSheet(), "Emphasis+1")->SetBaseStyle("Emphasis");
        if (withContent) {
            wxRichTextBuffer buffer;
            // The sheet is lent to the buffer only while the style is applied and is taken off
            // before storing. The stored paragraphs keep the style's name, which a later load
            // gives back.
            buffer.SetStyleSheet(document.GetStyleSheet());
            buffer.AddParagraphs("First paragraph\nSecond paragraph");
            wxRichTextAttr paragraph;
            paragraph.SetParagraphStyleName("Body Text+1");
            buffer.SetStyle(wxRichTextRange(0, buffer.GetOwnRange().GetEnd()), paragraph);
            buffer.SetStyleSheet(nullptr);
            EXPECT_TRUE(document.StoreFromBuffer(buffer));
        }
        // Set with and without content, so that the empty document also counts as loaded.
        document.SetLoaded(true);
    }
    // Disconnects the document while the project still exists.
    ~DocumentInProject() { document.SetProject(nullptr); }

    // Writes the document into a string and, if asked, passes on the writer's result. The text
    // stream has a scope of its own, so it is finished before the string is read.
    wxString Write(wxRichTextStyleSheet& sheet, bool* result = nullptr)
    {
        wxStringOutputStream out;
        {
            wxTextOutputStream text(out);
            const bool written = document.WriteHTMLContent(text, sheet);
            if (result)
                *result = written;
        }
        return out.GetString();
    }

    // The order matters: members are destroyed in reverse, so the document goes before the project
    // it was connected to.
    qbProject project;
    qbRichTextScrap document;
};

// Content is wrapped in the font element of the buffer's basic style: the toolkit's normal face in
// black. Its size element follows the platform's normal size, so it is masked here.
wxString InDocumentFont(const wxString& content)
{
    return "<font face=\"" + wxNORMAL_FONT->GetFaceName() + "\" size=\"?\" color=\"#000000\">" + content + "</font>";
}

wxString MaskFontSizes(wxString html)
{
    // The first group keeps the face and only the digit changes: size="3" becomes size="?". The
    // pattern needs a face in front of the size and a size of one digit.
    wxRegEx("<font (face=\"[^\"]*\" )size=\"[0-9]\"").ReplaceAll(&html, "<font \\1size=\"?\"");
    return html;
}

} // namespace

TEST(RichTextHTMLContentTest, DocumentsOutsideABookProjectWriteNothing)
{
    wxRichTextStyleSheet sheet;
    qbRichTextScrap loose("Loose");
    PlainRichTextProject otherProject;
    // Two ways of being outside a book project: no project at all, and one of another kind. Both
    // have to return false and leave the stream empty.
    for (tsProject* project : {static_cast<tsProject*>(nullptr), static_cast<tsProject*>(&otherProject)}) {
        loose.SetProject(project);
        wxStringOutputStream out;
        {
            wxTextOutputStream text(out);
            EXPECT_FALSE(loose.WriteHTMLContent(text, sheet));
        }
        EXPECT_EQ("", out.GetString());
    }
    // otherProject is declared after the document and is destroyed first, so the document must let
    // go of it here.
    loose.SetProject(nullptr);
}

TEST(RichTextHTMLContentTest, AnEmptyDocumentWritesOnlyItsEscapedTitleHeading)
{
    DocumentInProject empty("Fish & <Chips>", false);
    wxRichTextStyleSheet sheet;
    bool result = false;
    EXPECT_EQ("<h3>Fish &amp; &lt;Chips&gt;</h3>\n", empty.Write(sheet, &result));
    EXPECT_TRUE(result);
    // Nothing was loaded into the document's sheet, and the run's sheet took nothing.
    EXPECT_EQ(0u, sheet.GetParagraphStyleCount());
}

TEST(RichTextHTMLContentTest, TheUsedStylesJoinTheRunsSheet)
{
    DocumentInProject holder("Chapter");
    wxRichTextStyleSheet sheet;
    bool result = false;
    const wxString html = holder.Write(sheet, &result);
    EXPECT_TRUE(result);
    // The writer gives no content yet; the heading always comes first.
    EXPECT_TRUE(html.StartsWith("<h3>Chapter</h3>\n")) << html;
    // With false the search stays in this sheet and does not go on to linked ones. "Body Text" is
    // missing because named styles are not collected, even when a collected style is based on
    // them.
    EXPECT_NE(nullptr, sheet.FindParagraphStyle("Body Text+1", false));
    EXPECT_EQ(nullptr, sheet.FindParagraphStyle("Body Text", false));
}

TEST(RichTextHTMLContentTest, AClashingStyleOfAnEarlierDocumentIsKeptAndTheNewOneRenamed)
{
    DocumentInProject holder("Chapter");
    wxRichTextStyleSheet sheet;
    // Stands for a style left by an earlier document: the same name with size 20, while the
    // document's own has size 12.
    AddParagraphStyle(sheet, "Body Text+1", 20);
    holder.Write(sheet);
    ASSERT_NE(nullptr, sheet.FindParagraphStyle("Body Text+1", false));
    EXPECT_EQ(20, sheet.FindParagraphStyle("Body Text+1", false)->GetStyle().GetFontSize());
    // The earlier style and the renamed one. A count of one would mean that the new style was
    // dropped or had replaced the old.
    EXPECT_EQ(2u, sheet.GetParagraphStyleCount());
    // The document's own sheet is left as it was.
    EXPECT_EQ(12, holder.document.GetStyleSheet()->FindParagraphStyle("Body Text+1", false)->GetStyle().GetFontSize());
}

TEST(RichTextHTMLContentTest, SubstitutionsRenameOnlyACopyOfTheDocumentsSheet)
{
    DocumentInProject holder("Chapter");
    qbBuildConfiguration configuration("Epub", "");
    // Each entry reads "old name: new name". The configuration has to be made current, as below,
    // for the run to use it.
    configuration.SetString("Paragraph style substitutions", "Body Text: Body Text Epub");
    configuration.SetString("Character style substitutions", "Emphasis: Strong");
    holder.project.GetProjectData().m_configurations.AddConfiguration(configuration);
    holder.project.SetCurrentConfigurationIndex(0);

    wxRichTextStyleSheet sheet;
    bool result = false;
    holder.Write(sheet, &result);
    EXPECT_TRUE(result);

    wxRichTextStyleSheet* own = holder.document.GetStyleSheet();
    EXPECT_NE(nullptr, own->FindParagraphStyle("Body Text", false));
    EXPECT_NE(nullptr, own->FindCharacterStyle("Emphasis", false));
    EXPECT_EQ(nullptr, own->FindParagraphStyle("Body Text Epub", false));
    EXPECT_EQ(nullptr, own->FindCharacterStyle("Strong", false));

    EXPECT_EQ("Body Text", own->FindParagraphStyle("Body Text+1", false)->GetBaseStyle());

    // The copy that reached the run's sheet had the substitution applied.
    ASSERT_NE(nullptr, sheet.FindParagraphStyle("Body Text+1", false));
    // Only the base changes. The name "Body Text+1" is not itself in the substitutions, so the
    // style is still found under it.
    EXPECT_EQ("Body Text Epub", sheet.FindParagraphStyle("Body Text+1", false)->GetBaseStyle());
    // The stored text applies only a paragraph style, yet this character style arrives as well:
    // automatic styles of the document's sheet are collected even if the text does not use them.
    ASSERT_NE(nullptr, sheet.FindCharacterStyle("Emphasis+1", false));
    EXPECT_EQ("Strong", sheet.FindCharacterStyle("Emphasis+1", false)->GetBaseStyle());
    EXPECT_EQ("Emphasis", own->FindCharacterStyle("Emphasis+1", false)->GetBaseStyle());

    // The stored content still names the original styles.
    wxRichTextBuffer reloaded;
    ASSERT_TRUE(holder.document.LoadIntoBuffer(reloaded, nullptr));
    // The stored text must not be rewritten by a run, or a later run with another configuration
    // would no longer find the original names.
    EXPECT_EQ("Body Text+1", reloaded.GetParagraphAtLine(0)->GetAttributes().GetParagraphStyleName());
}

TEST(RichTextHTMLContentTest, TheFrameworksHookTakesAnyOrNoStyleSheet)
{
    DocumentInProject holder("Hook");
    wxStringOutputStream out;
    {
        wxTextOutputStream text(out);
        EXPECT_TRUE(holder.document.WriteHtmlBody(text, nullptr, 0));
        // An object of another class must be told apart from a sheet and treated like none. Each
        // of the three calls writes the whole content, heading included, to the same stream, hence
        // three equal copies at the end.
        wxObject notASheet;
        EXPECT_TRUE(holder.document.WriteHtmlBody(text, &notASheet, 0));
        wxRichTextStyleSheet sheet;
        EXPECT_TRUE(holder.document.WriteHtmlBody(text, &sheet, 0));
        EXPECT_NE(nullptr, sheet.FindParagraphStyle("Body Text+1", false));
    }
    // The simple markup of printing and previews: "<p>" separates paragraphs, each paragraph's font
    // an element around its content.
    const wxString once = "<h3>Hook</h3>\n" + InDocumentFont("<p>" + InDocumentFont("First paragraph") + "<p>\n<p>" +
                                                              InDocumentFont("Second paragraph") + "\n");
    EXPECT_EQ(once + once + once, MaskFontSizes(out.GetString()));
}

TEST(RichTextHTMLContentTest, RunFlags4And8LeaveTheHeadingOut)
{
    // The document is never handed this manager; that it exists is enough for its flags to apply
    // to the run.
    tsProjectManager manager;
    manager.SetBatchMode(true);
    DocumentInProject holder("Chapter");
    // Any of the bits 4 and 8 removes the heading, whatever else is set: 9 is 8 + 1 and leaves it
    // out, while 2 has neither bit and keeps it.
    for (int flags : {0, 2, 4, 8, 9}) {
        SCOPED_TRACE(flags);
        manager.SetHtmlOutputFlags(flags);
        wxRichTextStyleSheet sheet;
        bool result = false;
        const wxString html = holder.Write(sheet, &result);
        EXPECT_TRUE(result);
        EXPECT_EQ((flags & (4 | 8)) == 0, html.StartsWith("<h3>Chapter</h3>\n")) << html;
    }
    manager.SetHtmlOutputFlags(0);
    EXPECT_TRUE(manager.GetTemporaryFiles().IsEmpty());
}

TEST(RichTextHTMLContentTest, WithoutHeadingAnEmptyDocumentWritesNothing)
{
    tsProjectManager manager;
    manager.SetBatchMode(true);
    manager.SetHtmlOutputFlags(4);
    DocumentInProject empty("Empty", false);
    wxRichTextStyleSheet sheet;
    bool result = false;
    // With neither heading nor text the output is empty, and the result is still true: having
    // nothing to write is not a failure.
    EXPECT_EQ("", empty.Write(sheet, &result));
    EXPECT_TRUE(result);
    manager.SetHtmlOutputFlags(0);
}

TEST(RichTextHTMLContentTest, BookSectionsWriteTheirContentTheSameWay)
{
    // Declared before the section so that it outlives it; the section is disconnected at the end
    // all the same.
    qbProject project;
    qbTextSectionScrap section("Part One");
    section.SetProject(&project);
    AddParagraphStyle(*section.GetStyleSheet(), "Chapter+2", 14);
    wxRichTextBuffer buffer;
    buffer.AddParagraphs("Text");
    ASSERT_TRUE(section.StoreFromBuffer(buffer));
    section.SetLoaded(true);
    wxRichTextStyleSheet sheet;
    wxStringOutputStream out;
    {
        wxTextOutputStream text(out);
        EXPECT_TRUE(section.WriteHTMLContent(text, sheet));
    }
    EXPECT_EQ("<h3>Part One</h3>\n" + InDocumentFont("<p>" + InDocumentFont("Text") + "\n"),
              MaskFontSizes(out.GetString()));
    // The text was given no style at all, and the sheet's automatic style is collected
    // nevertheless.
    EXPECT_NE(nullptr, sheet.FindParagraphStyle("Chapter+2", false));
    section.SetProject(nullptr);
}

TEST(RichTextHTMLContentTest, DamagedContentGivesOnlyTheHeading)
{
    struct Case
    {
        const char* name;
        std::string bytes;
    };
    // The lengths are given because the first text contains a zero byte: without the 12 the string
    // would end after ten bytes.
    const Case cases[] = {
        {"random bytes", std::string("\x07\xff\x13garbage\x00\x01", 12)},
        {"a count far beyond the data", std::string("\xff\xff\xff\x7f", 4)},
        {"a single byte", std::string("\x01", 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DocumentInProject holder("Broken", false);
        const Bytes raw(c.bytes.begin(), c.bytes.end());
        // The right length is put in front, so reading the content succeeds and the damage lies
        // inside the counted bytes, where it is met only when the document is written.
        const Bytes counted = U32(static_cast<wxUint32>(raw.size())) + raw;
        wxMemoryInputStream in(counted.data(), counted.size());
        wxDataInputStream data(in);
        ASSERT_TRUE(holder.document.GetContent().Read(in, data));
        wxRichTextStyleSheet sheet;
        bool result = false;
        // Keeps the toolkit's log messages about the unreadable content quiet until the end of
        // this pass.
        wxLogNull quiet;
        EXPECT_EQ("<h3>Broken</h3>\n", holder.Write(sheet, &result));
        // Damaged content costs the document its text but does not make the run fail.
        EXPECT_TRUE(result);
    }
}
