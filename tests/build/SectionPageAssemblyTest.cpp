// A converted section written as its finished page: decorations, head, body, bottom script,
// page anchors and the page map.

#include "project/InMemoryProject.h"
#include "build/qbBookBuilder.h"

#include "build/ebEpubGenerator.h"
#include "build/qbHTMLPageContext.h"
#include "build/XHTMLPageHead.h"
#include "documents/qbTextSectionScrap.h"
#include "foundation/SafeSave.h"
#include "project/qbBuildConfiguration.h"
#include "formats/wxRichTextHTMLAdvHandler.h"
#include "support/TestSupport.h"

#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/richtext/richtextstyles.h>

#include <gtest/gtest.h>

using namespace quobe::test;

namespace {

TEST(PageContextTest, DefaultTemplatesAndKeywords)
{
    qbHTMLPageContext context;
    EXPECT_FALSE(context.m_headerEnabled);
    EXPECT_FALSE(context.m_footerEnabled);
    EXPECT_EQ(
        "<p class=\"p.P_Centre\"><small><a href=\"%TOCFILE%\">Contents</a> | <a "
        "href=\"%FIRSTFILE%\">Start</a> "
        "| <a href=\"%LASTFILE%\">End</a> | <a href=\"%NEXTFILE%\">Next: %NEXTTITLE%</a></small></p> <hr/>",
        context.m_headerTemplates[qbHTMLPageContext::First]);
    EXPECT_EQ("<hr/> <p class=\"p.P_Centre\"><small> <a href=\"%TOCFILE%\">Contents</a> | <a "
              "href=\"%FIRSTFILE%\">Start</a> | <a href=\"%LASTFILE%\">End</a> | <a "
              "href=\"%PREVIOUSFILE%\">Previous: "
              "%PREVIOUSTITLE%</a></small></p>",
              context.m_footerTemplates[qbHTMLPageContext::Last]);
    EXPECT_TRUE(
        context.m_headerTemplates[qbHTMLPageContext::Middle].Contains("Previous: %PREVIOUSTITLE%"));
    EXPECT_TRUE(context.m_headerTemplates[qbHTMLPageContext::Middle].Contains("Next: %NEXTTITLE%"));

    // Only keywords the context knows are replaced; %OTHER% is no such keyword and must come
    // through unchanged instead of being dropped or emptied.
    context.m_tocFile = "toc.xhtml";
    context.m_thisTitle = "Chapter 1";
    context.m_nextFile = "c2.xhtml";
    EXPECT_EQ("toc.xhtml Chapter 1 c2.xhtml %OTHER%",
              context.ExpandKeywords("%TOCFILE% %THISTITLE% %NEXTFILE% %OTHER%"));
    // The choice follows from which neighbours are named: only a next file gives First, both give
    // Middle, and only a previous file gives Last. The three checks build on each other by setting
    // and clearing the two names in turn.
    EXPECT_EQ(qbHTMLPageContext::First, context.ChoosePage());
    context.m_previousFile = "c0.xhtml";
    EXPECT_EQ(qbHTMLPageContext::Middle, context.ChoosePage());
    context.m_nextFile.clear();
    EXPECT_EQ(qbHTMLPageContext::Last, context.ChoosePage());
}

// Holds one section, one style sheet and one buffer with the paragraph "Hello", set up for an Epub
// 3 build into a temporary folder. Tests alter the members first and then call Assemble, which
// writes the page and hands back its text.
class SectionPageTest : public InMemoryProjectTest
{
protected:
    SectionPageTest() : m_configuration("Book", wxString())
    {
        m_project.EnsureRootFolders();
        m_section = Add<qbTextSectionScrap>(m_project.GetContentFolder(), "Chapter 1");
        m_section->SetOutputFileName("chapter1.xhtml");
        m_configuration.DefineOptions();
        // All formats go off before Epub goes on. In the other order Epub would be switched off
        // again.
        m_configuration.SetAllFormatsEnabled(false);
        m_configuration.SetFormatEnabled("epub", true);
        m_configuration.SetString("Epub version", "3");
        m_generator.GetFileLocations().m_workingFolder = m_dir.Path();
        m_generator.GetFileLocations().m_cssFilename = "css/book.css";

        m_sheet.AddParagraphStyle(new wxRichTextParagraphStyleDefinition("Normal"));
        // Emptying the buffer first makes "Hello" its first child, which AddPageObject relies on
        // when it takes child 0.
        m_buffer.DeleteChildren();
        m_buffer.AddParagraph("Hello");
    }

    // Adds a text run to the first paragraph and marks it as a print page number through its
    // properties. The paragraph owns the run; the returned pointer lets a test read what the
    // assembly wrote into it.
    wxRichTextPlainText* AddPageObject(const wxString& label, const wxString& name, bool sectionStart)
    {
        auto* paragraph = wxDynamicCast(m_buffer.GetChild(0), wxRichTextParagraph);
        auto* marker = new wxRichTextPlainText(label, paragraph);
        marker->GetProperties().SetProperty("object-name", wxString("page"));
        marker->GetProperties().SetProperty("Field-Page number", label);
        marker->GetProperties().SetProperty("Field-Section start", sectionStart);
        // An unnamed marker gets no Field-Name property at all, so the assembly has to make up an
        // anchor for it.
        if (!name.empty())
            marker->GetProperties().SetProperty("Field-Name", name);
        paragraph->AppendChild(marker);
        return marker;
    }

    // Writes the page through a freshly configured writer and reads it back from disk. The file is
    // read below m_dir whatever the generator's working folder is, so the returned text belongs to
    // this run only while the two are the same.
    wxString Assemble()
    {
        wxRichTextHTMLAdvHandler writer;
        qbBookBuilder(m_project).ConfigureHTMLWriter(m_configuration, writer, nullptr);
        ebHtmlFile page("chapter1.xhtml");
        EXPECT_TRUE(qbBookBuilder(m_project).AssembleSectionPage(writer, m_configuration, m_context, m_generator, *m_section,
                                                  m_section->GetProperties(), m_buffer, page, &m_sheet,
                                                  nullptr));
        // The sheet is lent for the assembly as an argument; the buffer must not still point to it
        // afterwards.
        EXPECT_EQ(nullptr, m_buffer.GetStyleSheet());
        wxString text;
        wxFFile file(m_dir.File("OPS/chapter1.xhtml"));
        EXPECT_TRUE(file.IsOpened() && file.ReadAll(&text, wxConvUTF8));
        return text;
    }

    // Builds the expected head from the same section, configuration and style sheet name as the
    // page. Tests compare the page's start with it and use its length to cut the head off, so call
    // it only after the configuration has its final values.
    wxString Head(const wxString& viewport = wxString())
    {
        return BuildHTMLHead(m_section, &m_project, m_section->GetProperties(), m_configuration,
                             "css/book.css", m_configuration.GetContentEncoding(), viewport);
    }

    TempDir m_dir;
    qbBuildConfiguration m_configuration;
    qbTextSectionScrap* m_section;
    ebEpubGenerator m_generator;
    qbHTMLPageContext m_context;
    wxRichTextStyleSheet m_sheet;
    wxRichTextBuffer m_buffer;
};

TEST_F(SectionPageTest, HeadDecorationsBodyAndScript)
{
    m_section->GetProperties().m_sectionJavaScript = "var x = 1;";
    m_section->GetProperties().m_javaScriptAtBottom = true;
    // With a next file but no previous one, header and footer both use the templates of a first
    // page.
    m_context.m_headerEnabled = true;
    m_context.m_footerEnabled = true;
    m_context.m_tocFile = "toc.xhtml";
    m_context.m_nextFile = "c2.xhtml";
    m_context.m_nextTitle = "Two";

    const wxString text = Assemble();
    ASSERT_TRUE(text.StartsWith(Head())) << text;
    const wxString afterHead = text.Mid(Head().length());
    // The context names no first or last file, so %FIRSTFILE% and %LASTFILE% expand to nothing and
    // leave empty href values, while the next file and its title are filled in.
    EXPECT_TRUE(
        afterHead.StartsWith("<body>\n<p class=\"p.P_Centre\"><small><a href=\"toc.xhtml\">Contents</a> | <a "
                             "href=\"\">Start</a> | "
                             "<a href=\"\">End</a> | <a href=\"c2.xhtml\">Next: Two</a></small></p> <hr/>\n"))
        << afterHead;
    EXPECT_TRUE(afterHead.Contains("Hello"));
    // The script comes after the footer and is the last thing inside the body.
    EXPECT_TRUE(afterHead.EndsWith("</small></p>\n<script type=\"text/javascript\">\nvar x = 1;\n</script>\n"
                                   "</body>\n</html>\n"))
        << afterHead;
    EXPECT_EQ(wxNOT_FOUND, text.Find("viewport"));
}

TEST_F(SectionPageTest, LastPageTemplateAndNoBottomScript)
{
    m_section->GetProperties().m_sectionJavaScript = "var x = 1;";
    m_section->GetProperties().m_javaScriptAtBottom = false;
    m_context.m_headerEnabled = true;
    // A previous file without a next one selects the last page's header. Its title was not set, so
    // "Previous: " is directly followed by the closing tag.
    m_context.m_previousFile = "c1.xhtml";
    const wxString text = Assemble();
    EXPECT_TRUE(text.Contains("Previous: </a></small></p> <hr/>\n"));
    EXPECT_EQ(wxNOT_FOUND, text.Find("Next:"));
    EXPECT_TRUE(text.EndsWith("</body>\n</html>\n"));
    // The search starts behind the head, so it shows only that the body holds no script.
    EXPECT_EQ(wxNOT_FOUND, text.Mid(Head().length()).Find("<script"));
}

// Epub 2 wants a block in the body: a page whose text has no paragraph at all gets an empty one;
// Epub 3 and pages with text get none.
TEST_F(SectionPageTest, AnEmptyEpub2BodyGetsAnEmptyBlock)
{
    // A null text means that no paragraph is added and the buffer stays without children, which is
    // not the same as one empty paragraph.
    const struct
    {
        const char* version;
        const char* text;
        bool block;
    } cases[] = {
        {"2", nullptr, true},
        {"2", "Hello", false},
        {"3", nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.version) + " '" + (c.text ? c.text : "no paragraph") + "'");
        m_configuration.SetString("Epub version", c.version);
        m_buffer.DeleteChildren();
        if (c.text)
            m_buffer.AddParagraph(c.text);
        const wxString afterHead = Assemble().Mid(Head().length());
        EXPECT_EQ(c.block, afterHead.EndsWith("<div></div>\n</body>\n</html>\n")) << afterHead;
        EXPECT_TRUE(afterHead.StartsWith("<body")) << afterHead;
    }
}

TEST_F(SectionPageTest, PageAnchorsFillThePageMap)
{
    // The four markers cover an unnamed page, a section start, a page with its own name and
    // another unnamed page, all in one paragraph.
    wxRichTextPlainText* first = AddPageObject("1", "", false);
    AddPageObject("ii", "", true);
    AddPageObject("2", "p9", false);
    wxRichTextPlainText* last = AddPageObject("3", "", false);
    m_context.m_pageCounter = 4;
    Assemble();
    const ebPageMap& pages = m_context.m_pageMap;
    ASSERT_EQ(4u, pages.GetCount());
    // Counting starts at 4: the first marker gets page_4 and the last page_6. A section start
    // links to the file without an anchor, and a named page uses its name. One number between the
    // two is used up although neither middle entry shows it, so the counter ends at 7.
    const char* expected[][2] = {{"1", "chapter1.xhtml#page_4"},
                                 {"ii", "chapter1.xhtml"},
                                 {"2", "chapter1.xhtml#p9"},
                                 {"3", "chapter1.xhtml#page_6"}};
    for (size_t i = 0; i < pages.GetCount(); ++i) {
        EXPECT_EQ(expected[i][0], pages.GetName(i));
        EXPECT_EQ(expected[i][1], pages.GetHref(i));
    }
    EXPECT_EQ(7, m_context.m_pageCounter);
    // A generated anchor is also stored in the marker as its Bookmark, so that the page map's link
    // has a target. The assembly therefore changes the buffer it is given.
    EXPECT_EQ("page_4", first->GetProperties().GetPropertyString("Bookmark"));
    EXPECT_EQ("page_6", last->GetProperties().GetPropertyString("Bookmark"));
}

TEST_F(SectionPageTest, SpokenTextGetsAnOverlayInEpub3)
{
    m_project.GetProjectData().m_accessibilitySettings.m_generateSmilForTts = true;
    const wxString text = Assemble();
    EXPECT_TRUE(wxFileName::FileExists(m_dir.File("OPS/chapter1_overlay.smil")));
    // The overlay points at the paragraph, which now carries the id it was given.
    EXPECT_TRUE(text.Contains("smil_id_1")) << text;
    EXPECT_EQ(0, m_generator.GetFileLocations().FindHtmlFile("chapter1_overlay.smil", true));

    m_configuration.SetString("Epub version", "2");
    // The second run writes into a new folder, since the overlay of the first run still lies in
    // m_dir and would hide the result. Assemble's text is ignored here because it is still read
    // from m_dir.
    TempDir other;
    m_generator.GetFileLocations().m_workingFolder = other.Path();
    Assemble();
    EXPECT_FALSE(wxFileName::FileExists(other.File("OPS/chapter1_overlay.smil")));
}

TEST_F(SectionPageTest, ViewportOfFixedLayoutPages)
{
    // In Epub 3 a fixed layout takes its viewport from the page size. The same options give none
    // in Epub 2, where only the separate viewport option, with its own content, puts one in the
    // head.
    m_configuration.SetBool("Enable fixed layout", true);
    m_configuration.SetString("Page width", "600");
    m_configuration.SetString("Page height", "800");
    EXPECT_TRUE(Assemble().StartsWith(Head("width=600, height=800")));

    m_configuration.SetString("Epub version", "2");
    EXPECT_TRUE(Assemble().StartsWith(Head()));

    m_configuration.SetBool("Enable viewport", true);
    m_configuration.SetString("Viewport content", "width=device-width");
    EXPECT_TRUE(Assemble().StartsWith(Head("width=device-width")));
}

TEST_F(SectionPageTest, AFailedSaveWritesNoPage)
{
    // A file where the book's folder should be: nothing can be made below it.
    ASSERT_TRUE(WriteBytes(m_dir.File("blocker"), {1}));
    m_generator.GetFileLocations().m_workingFolder = m_dir.File("blocker");
    // Answering no to the question whether to retry makes the save give up at once instead of
    // waiting for a user.
    quobe::RetryPrompt previous =
        quobe::SetRetryPrompt([](wxWindow*, const wxString&, const wxString&) { return false; });
    wxRichTextHTMLAdvHandler writer;
    qbBookBuilder(m_project).ConfigureHTMLWriter(m_configuration, writer, nullptr);
    ebHtmlFile page("chapter1.xhtml");
    // The result is kept and checked only after the old prompt is back. Assemble cannot be used
    // here, as it expects success and reads the page.
    const bool written =
        qbBookBuilder(m_project).AssembleSectionPage(writer, m_configuration, m_context, m_generator, *m_section,
                                      m_section->GetProperties(), m_buffer, page, &m_sheet, nullptr);
    quobe::SetRetryPrompt(previous);
    EXPECT_FALSE(written);
}

} // namespace
