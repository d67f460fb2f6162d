// Raw HTML objects and block elements written in a paragraph's place, and templates that hand back
// rich content with their markup.

#include "BookXHTMLFixture.h"

#include "richtextutils/templates/wxRichTextHTMLObjectTemplate.h"
#include "richtextutils/wxRichTextHTMLTagDescription.h"
#include "richtextutils/wxRichTextSpecialObject.h"
#include "richtextutils/wxRichTextSpecialObjectTemplate.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"

#include <gtest/gtest.h>

namespace quobe::test {
namespace {

// A template whose HTML is a fixed element around the object; with nested content it also puts a
// paragraph into the buffer it is handed.
class MarkupTemplate : public wxRichTextSpecialObjectTemplate
{
public:
    // AddTagObject reads this name back with GetName() to type its field, and GetExportFlags hands
    // the flags out unchanged, so one class serves the plain tests and the nested one.
    explicit MarkupTemplate(int exportFlags) : m_exportFlags(exportFlags) { SetName("test-markup"); }
    // The implicit copy constructor carries m_exportFlags and m_fill over. A clone is a snapshot:
    // flipping m_fill on the source later does not reach it.
    wxRichTextSpecialObjectTemplate* Clone() const override { return new MarkupTemplate(*this); }
    wxString GetMenuLabel() const override { return "Markup"; }
    bool EditProperties(wxRichTextCtrl*, wxRichTextSpecialObject&, const wxRichTextRange&,
                        wxRichTextObject*) override
    {
        return false;
    }
    int GetExportFlags(const wxRichTextSpecialObject&, wxRichTextObject*, int) const override
    {
        return m_exportFlags;
    }
    bool CanExportHTML(const wxRichTextSpecialObject&, wxRichTextObject*) const override { return true; }
    // The opening div is the same whatever tag the object carries, so cases with different
    // ActualTag values differ in that property and not in the markup. Nested content goes into the
    // container, not into the returned string.
    wxString GetHTMLStart(const wxRichTextSpecialObject&, wxRichTextObject*, int,
                          wxRichTextParagraphLayoutBox* container, wxRichTextHTMLAdvHandler*) override
    {
        // Without the flag the container stays untouched, a null container is skipped, and m_fill
        // set to false gives the empty hand-back.
        if ((m_exportFlags & ExportNestedContent) && container && m_fill) {
            auto* paragraph = new wxRichTextParagraph(container);
            // The bare ampersand makes the run sensitive to escaping: the nested content test
            // expects it back as an entity.
            paragraph->AppendChild(new wxRichTextPlainText("Inside & out", paragraph));
            container->AppendChild(paragraph);
        }
        return "<div class=\"made\">";
    }
    wxString GetHTMLEnd(const wxRichTextSpecialObject&, wxRichTextObject*, int) override { return "</div>"; }

    // Public so that a test can flip it through its own pointer after the template has been
    // registered.
    bool m_fill = true;

private:
    int m_exportFlags;
};

// Fixture for paragraphs that hold special objects. The registry holds the templates the handler
// looks at, and the Add helpers put a field into a paragraph and store a special object in it.
// Templates and fields are passed on as raw pointers, and the tests do not delete them themselves.
class BlockObjects : public testing::Test
{
protected:
    void SetUp() override
    {
        html = new wxRichTextHTMLObjectTemplate;
        registry.Add(html);
        // Built after the template is added; a test that adds its own template calls it again for
        // the same reason.
        registry.BuildIndex();
        wxRichTextHTMLTagDescription division("Division", "div", "A block");
        division.SetBlockFlags(wxRichTextHTMLTagDescription::BlockLevel);
        division.SetMinHTMLLevel(4);
        tags.AddTag(division);
        wxRichTextHTMLTagDescription section("Section", "section", "An HTML5 block");
        section.SetBlockFlags(wxRichTextHTMLTagDescription::BlockLevel);
        // Level 5 is what separates the two "section" cases: at HTML level 4 the element does not
        // count as a block, at level 5 it does.
        section.SetMinHTMLLevel(5);
        tags.AddTag(section);
        // No block flags are set, so a span stays inline even at level 5. No description is added
        // for "blink", which the unregistered case relies on.
        wxRichTextHTMLTagDescription span("Span", "span", "Inline");
        span.SetMinHTMLLevel(4);
        tags.AddTag(span);
    }
    // The current configuration is static and outlives the fixture, so a value set in one test
    // would otherwise decide which HTML objects apply in the next.
    void TearDown() override { wxRichTextHTMLObjectTemplate::SetCurrentConfiguration(wxString()); }

    // An HTML object holding the code, for the configurations, keeping the paragraph's element or not.
    void AddHTMLObject(wxRichTextParagraph* paragraph, const wxString& code, bool force = false,
                       const wxString& configurations = wxString())
    {
        auto* field = new wxRichTextField("html-object", paragraph);
        paragraph->AppendChild(field);
        wxRichTextSpecialObject special(html);
        wxRichTextHTMLInfo info;
        info.m_code = code;
        info.m_forceParagraphTag = force;
        info.m_configurations = configurations;
        // The info has to be in the special object before StoreInObject runs, because the local
        // special object is gone on return and the field is what remains.
        info.WriteToObject(special);
        // A failed ASSERT_TRUE leaves this helper but not the calling test, which goes on with an
        // incomplete paragraph.
        ASSERT_TRUE(special.StoreInObject(field, false));
    }
    // A special object of another kind whose element is the tag.
    void AddTagObject(wxRichTextParagraph* paragraph, wxRichTextSpecialObjectTemplate* kind,
                      const wxString& tag)
    {
        auto* field = new wxRichTextField(kind->GetName(), paragraph);
        paragraph->AppendChild(field);
        wxRichTextSpecialObject special(kind);
        ASSERT_TRUE(special.StoreInObject(field, false));
        // The tag goes straight onto the field's properties once the object has been stored. An
        // empty tag is allowed: the nested content test passes one.
        field->GetProperties().SetProperty("ActualTag", tag);
    }
    wxString Write(BookMode mode, BookBuffer& book)
    {
        // Finish runs on the book before it is written, so every paragraph and object must be in
        // place when Write is called.
        book.Finish();
        return WriteFragment(mode, book.Buffer(), [&](wxRichTextHTMLAdvHandler& handler) {
            handler.SetSpecialObjectTemplates(&registry);
        });
    }

    wxRichTextSpecialObjectTemplates registry;
    wxRichTextHTMLObjectTemplate* html = nullptr;
    wxRichTextHTMLTagDescriptionRegistry tags;
};

TEST_F(BlockObjects, WhichParagraphsCarryOnlyBlockObjects)
{
    auto* markup = new MarkupTemplate(0);
    registry.Add(markup);
    registry.BuildIndex();
    // With "Epub" current, an object for "Kindle" does not apply, one for "Kindle, Epub" does, and
    // one with no configurations does too.
    wxRichTextHTMLObjectTemplate::SetCurrentConfiguration("Epub");
    struct Case
    {
        const char* what;
        std::function<void(wxRichTextParagraph*)> fill;
        int htmlLevel;
        bool block;
    };
    const Case cases[] = {
        {"one HTML object", [&](wxRichTextParagraph* p) { AddHTMLObject(p, "<hr/>"); }, 4, true},
        {"two HTML objects and an empty run",
         [&](wxRichTextParagraph* p) {
             AddHTMLObject(p, "<hr/>");
             // An empty run does not count as text, so the paragraph still holds nothing but block
             // objects.
             p->AppendChild(new wxRichTextPlainText(wxString(), p));
             AddHTMLObject(p, "<hr/>");
         },
         4, true},
        {"an HTML object that keeps the paragraph element",
         [&](wxRichTextParagraph* p) {
             AddHTMLObject(p, "<hr/>");
             // One object that asks for the paragraph element is enough to turn the answer to
             // false, even with a replacing object beside it.
             AddHTMLObject(p, "<b>x</b>", true);
         },
         4, false},
        {"an HTML object beside text",
         [&](wxRichTextParagraph* p) {
             p->AppendChild(new wxRichTextPlainText("text", p));
             AddHTMLObject(p, "<hr/>");
         },
         4, false},
        {"an HTML object beside a picture",
         [&](wxRichTextParagraph* p) {
             AddHTMLObject(p, "<hr/>");
             // An image without data still counts as content beside the raw HTML.
             p->AppendChild(new wxRichTextImage(p));
         },
         4, false},
        {"an HTML object of another configuration",
         [&](wxRichTextParagraph* p) { AddHTMLObject(p, "<hr/>", false, "Kindle"); }, 4, false},
        {"an HTML object of this configuration among others",
         [&](wxRichTextParagraph* p) { AddHTMLObject(p, "<hr/>", false, "Kindle, Epub"); }, 4, true},
        {"a block element, even beside text",
         [&](wxRichTextParagraph* p) {
             // Text spoils a paragraph of raw HTML, but not one whose object is a registered block
             // element.
             p->AppendChild(new wxRichTextPlainText("text", p));
             AddTagObject(p, markup, "div");
         },
         4, true},
        {"an HTML5 block element in HTML 4",
         [&](wxRichTextParagraph* p) { AddTagObject(p, markup, "section"); }, 4, false},
        {"an HTML5 block element in HTML 5",
         [&](wxRichTextParagraph* p) { AddTagObject(p, markup, "section"); }, 5, true},
        {"an inline element", [&](wxRichTextParagraph* p) { AddTagObject(p, markup, "span"); }, 5, false},
        {"an unregistered element", [&](wxRichTextParagraph* p) { AddTagObject(p, markup, "blink"); }, 5,
         false},
        {"text only", [&](wxRichTextParagraph* p) { p->AppendChild(new wxRichTextPlainText("text", p)); }, 5,
         false},
    };
    for (const Case& c : cases) {
        wxRichTextBuffer buffer;
        buffer.DeleteChildren();
        auto* paragraph = new wxRichTextParagraph(&buffer);
        buffer.AppendChild(paragraph);
        c.fill(paragraph);
        // Ranges depend on the content, so they are computed after the case has filled its
        // paragraph.
        buffer.UpdateRanges();
        wxRichTextHTMLAdvHandler handler;
        handler.SetSpecialObjectTemplates(&registry);
        handler.SetHTMLLevel(c.htmlLevel);
        EXPECT_EQ(c.block, handler.IsBlockHTMLObjectParagraph(paragraph)) << c.what;
    }
}

// A paragraph holding only raw HTML gets no element of its own; one that asks to keep it does.
TEST_F(BlockObjects, HTMLObjectAloneReplacesTheParagraphElement)
{
    for (BookMode mode : {BookMode::Epub2, BookMode::Epub3, BookMode::PlainHTML}) {
        BookBuffer book;
        book.Add("Before");
        wxRichTextParagraph* alone = book.Add(wxString(), ParagraphStyle("Body Text"));
        // Takes out whatever Add put into the paragraph, so that the HTML object is its sole
        // child.
        alone->DeleteChildren();
        AddHTMLObject(alone, "<div class=\"raw\">Raw</div>");
        wxRichTextParagraph* kept = book.Add(wxString(), ParagraphStyle("Body Text"));
        kept->DeleteChildren();
        AddHTMLObject(kept, "<span class=\"raw\">Kept</span>", true);
        book.Add("After");
        // The raw code must come out unescaped, without the Body Text class and without a line
        // break after it, while the kept paragraph shows both class and line break. The text is
        // the same in all three modes.
        const wxString written = Write(mode, book);
        EXPECT_EQ(wxString("<p>Before</p>\n"
                           "<div class=\"raw\">Raw</div>"
                           "<p class=\"P_Body_Text\"><span class=\"raw\">Kept</span></p>\n"
                           "<p>After</p>\n"),
                  written)
            << ModeName(mode);
        EXPECT_EQ("", CheckWellFormed(written, mode)) << ModeName(mode);
    }
}

// The object whose element is a block closes the open list before its markup; the paragraph that
// holds it gets no element of its own.
TEST_F(BlockObjects, BlockElementClosesTheOpenList)
{
    auto* markup = new MarkupTemplate(0);
    registry.Add(markup);
    registry.BuildIndex();
    BookBuffer book;
    book.Add("One", ListItem("Bullet List", 0));
    // The holder has the same list attributes as the item before it, yet the expected text has no
    // second list item: the block element outweighs them.
    wxRichTextParagraph* holder = book.Add(wxString(), ListItem("Bullet List", 0));
    holder->DeleteChildren();
    AddTagObject(holder, markup, "div");
    book.Add("After");
    const wxString written = Write(BookMode::Epub3, book);
    EXPECT_EQ(wxString("<ul style=\"list-style-type: disc;margin-top:0;margin-bottom:0;\">\n"
                       "<li>One\n</li>\n</ul>\n"
                       "<div class=\"made\"></div><p>After</p>\n"),
              written);
    EXPECT_EQ("", CheckWellFormed(written, BookMode::Epub3));
}

// Nested content handed back by the template is written as the page's own paragraphs, between the
// template's start and end markup; an empty hand-back writes the markup alone.
TEST_F(BlockObjects, NestedContentOfATemplateIsWrittenBetweenItsMarkup)
{
    auto* markup = new MarkupTemplate(wxRichTextSpecialObjectTemplate::ExportNestedContent);
    registry.Add(markup);
    registry.BuildIndex();
    // Both rounds expect the outer div, so the choice of div over p does not depend on whether the
    // template really hands content back.
    for (bool fill : {true, false}) {
        markup->m_fill = fill;
        BookBuffer book;
        wxRichTextParagraph* holder = book.Add("Text ");
        AddTagObject(holder, markup, wxString());
        const wxString written = Write(BookMode::Epub2, book);
        // The object makes its paragraph a div, so the nested paragraph is valid where it stands.
        EXPECT_EQ(wxString(fill ? "<div>Text <div class=\"made\"><p>Inside &amp; out</p>\n</div></div>\n"
                                : "<div>Text <div class=\"made\"></div></div>\n"),
                  written);
        EXPECT_EQ("", CheckWellFormed(written, BookMode::Epub2));
    }
}

} // namespace
} // namespace quobe::test
