/*
 * Checks how element objects in rich text buffers become HTML, DTBook, OpenDocument and speech
 * markup. Paragraphs are built from short pieces, such as a span start, a text and a span end, and
 * the element template is asked for its text object by object. Tag descriptions come from the
 * fixture's registries, the levels from the writer, and the style sheet from the buffer. The
 * writer keeps its settings between calls, so the HTML tests set the levels before they ask for
 * text. Two small subclasses near the end show what is handed on to speech and form-control
 * writers.
 */
#include "formats/wxRichTextHTMLAdvHandler.h"
#include "richtextutils/wxRichTextHTMLElementTemplate.h"
#include "formats/wxRichTextSSMLHandler.h"
#include "richtextutils/wxRichTextSpecialObject.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"

#include "ElementFixtures.h"

#include <gtest/gtest.h>
#include <wx/richtext/richtextstyles.h>

namespace {

using quobe::test::AddPieces;
using quobe::test::ChildOf;
using quobe::test::ElementRegistries;

// Googletest builds this fixture anew for each test, so changes to the registries or to the
// writer's levels and mask do not reach the next test.
class HTMLElementExportTest : public testing::Test
{
protected:
    // What the writer gets for each object of the paragraphs, in order, joined by "|".
    wxString Written(const std::vector<std::vector<std::string>>& paragraphs, int htmlLevel = 5,
                     int dtbookLevel = 0)
    {
        wxRichTextBuffer local;
        for (const auto& pieces : paragraphs)
            AddPieces(local, pieces);
        return WrittenFrom(local, htmlLevel, dtbookLevel);
    }

    // Walks the paragraphs and their objects in document order and asks for both the start and the
    // end text of each element object, whatever its marker. A paired element is two objects: the
    // span start gives the opening tag, the span end the closing one, with a bar between them.
    // Top-level children must be paragraphs, as the cast yields null for other kinds.
    wxString WrittenFrom(wxRichTextBuffer& local, int htmlLevel, int dtbookLevel = 0)
    {
        // Both levels are set on every call because calls within a test share the writer.
        // Otherwise a DTBook level of 300 from one call would still hold in the next.
        writer.SetHTMLLevel(htmlLevel);
        writer.SetDTBookLevel(dtbookLevel);
        wxString written;
        for (size_t p = 0; p < local.GetChildCount(); ++p) {
            auto* paragraph = wxDynamicCast(local.GetChild(p), wxRichTextParagraph);
            for (size_t i = 0; i < paragraph->GetChildCount(); ++i) {
                wxRichTextObject* object = paragraph->GetChild(i);
                // Plain text has no ActualTag property. It is passed over and adds no bar either.
                if (!object->GetProperties().HasProperty("ActualTag"))
                    continue;
                const wxRichTextSpecialObject special(object, wxString());
                // The bar follows text that is already there, so objects that write nothing at the
                // front leave no trace. Figure at level 4 is two objects with empty text and gives
                // an empty string, not a lone bar.
                if (!written.empty())
                    written += "|";
                written += elementTemplate.GetHTMLStart(special, object, 1, &local, &writer) +
                           elementTemplate.GetHTMLEnd(special, object, 1);
            }
        }
        return written;
    }

    // Passes the same 1 as the HTML calls above, so flags and text are asked for in the same way.
    int Flags(wxRichTextObject* object)
    {
        const wxRichTextSpecialObject special(object, wxString());
        return elementTemplate.GetExportFlags(special, object, 1);
    }

    // Declared first so that the tag descriptions exist before the template and the writer, and go
    // away after them.
    ElementRegistries registries;
    wxRichTextHTMLElementTemplate elementTemplate;
    wxRichTextHTMLAdvHandler writer;
};

TEST_F(HTMLElementExportTest, TagsByLevel)
{
    struct Case
    {
        const char* name;
        std::vector<std::vector<std::string>> paragraphs;
        int level;
        const char* expected;
    };
    // The level picks one of three results: at 4, aside falls back to a div while figure, which
    // has no fallback, disappears; at 5 both are written under their own names. Speech depends on
    // where its partner is: in the same paragraph it becomes a span, in another one a div. Canvas
    // shows a single object writing both tags.
    const std::vector<Case> cases = {
        {"paired span", {{"<span", "a", "</span"}}, 5, "<span>|</span>"},
        {"aside with its fallback at level 4", {{"<aside", "a", "</aside"}}, 4, "<div>\n|</div>\n"},
        {"aside at level 5", {{"<aside", "a", "</aside"}}, 5, "<aside>\n|</aside>\n"},
        {"figure left out at level 4", {{"<figure", "a", "</figure"}}, 4, ""},
        {"figure at level 5", {{"<figure", "a", "</figure"}}, 5, "<figure>|</figure>"},
        {"self-closing void tag", {{"a", "<wbr", "b"}}, 5, "<wbr/>"},
        {"void tag closed at once", {{"<canvas"}}, 5, "<canvas></canvas>"},
        {"speech within a paragraph", {{"<speech#1", "a", "</speech#1"}}, 5, "<span>|</span>"},
        {"speech across paragraphs", {{"<speech#1", "a"}, {"b", "</speech#1"}}, 5, "<div>|</div>"},
        {"unknown tag writes nothing", {{"<blink", "a", "</blink"}}, 5, ""},
        {"object with neither marker is an end", {{"<span", "=span"}}, 5, "<span>|</span>"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(test.expected, Written(test.paragraphs, test.level));
    }
}

TEST_F(HTMLElementExportTest, OpenElementsAreTracked)
{
    wxRichTextBuffer local;
    AddPieces(local, {"<span", "<wbr", "a"});
    writer.SetHTMLLevel(5);
    // The start text is requested directly and no end is requested, so the list still holds what
    // the start calls left. Span waits for its end and is listed; wbr closes itself and must not
    // be, or it would stay open for good.
    const wxRichTextSpecialObject span(ChildOf(local.GetChild(0), 0), wxString());
    elementTemplate.GetHTMLStart(span, ChildOf(local.GetChild(0), 0), 1, &local, &writer);
    const wxRichTextSpecialObject wbr(ChildOf(local.GetChild(0), 1), wxString());
    EXPECT_EQ("<wbr/>", elementTemplate.GetHTMLStart(wbr, ChildOf(local.GetChild(0), 1), 1, &local, &writer));
    ASSERT_EQ(1u, writer.GetOpenElements().GetCount());
    EXPECT_EQ("span", writer.GetOpenElements()[0]);
}

TEST_F(HTMLElementExportTest, StartTagCarriesIdClassAttributesAndStyle)
{
    wxRichTextBuffer local;
    AddPieces(local, {"<span", "a", "</span"});
    // The properties pile up on this one object, so each expectation covers everything set before
    // it.
    wxRichTextObject* start = ChildOf(local.GetChild(0), 0);
    start->GetProperties().SetProperty("Id", wxString("a1"));
    start->GetProperties().SetProperty("Class", wxString("note"));
    EXPECT_EQ("<span id=\"a1\" class=\"note\">|</span>", WrittenFrom(local, 5));

    start->GetProperties().SetProperty("Language", wxString("fr"));
    start->GetProperties().SetProperty("Epub type", wxString("noteref"));
    start->GetProperties().SetProperty("Custom attributes", wxString("data-x=\"1\""));
    start->GetProperties().SetProperty("Colour", wxString("red"));
    // The buffer has no style sheet yet. The name then gets the prefix P_ and stands before the
    // object's own class, giving P_Quote and then note.
    start->GetProperties().SetProperty("Style", wxString("Quote"));
    // Colour arrives as a property and underlining through the attributes. Both have to end up in
    // a single style attribute.
    wxRichTextAttr look;
    look.SetFontUnderlined(true);
    start->SetAttributes(look);
    EXPECT_EQ("<span id=\"a1\" class=\"P_Quote note\" xml:lang=\"fr\" lang=\"fr\" epub:type=\"noteref\" "
              "data-x=\"1\" style=\"color: red; text-decoration: underline;\">|</span>",
              WrittenFrom(local, 5));

    // A sheet that knows the style as a character style gives its prefix.
    wxRichTextStyleSheet sheet;
    // The sheet takes ownership of the definition and deletes it.
    sheet.AddCharacterStyle(new wxRichTextCharacterStyleDefinition("Quote"));
    local.SetStyleSheet(&sheet);
    // Position 0 means that the output begins with this text; what follows is not compared.
    EXPECT_EQ(0u, WrittenFrom(local, 5).find("<span id=\"a1\" class=\"C_Quote note\""));
    // The sheet is declared after the buffer and so is destroyed before it, and the buffer must
    // not keep the pointer. The next expectation also needs the P_ prefix back.
    local.SetStyleSheet(nullptr);

    // In a DTBook only the Epub type is written, as the class.
    EXPECT_EQ("<span id=\"a1\" class=\"P_Quote note\" xml:lang=\"fr\" lang=\"fr\" class=\"noteref\" "
              "data-x=\"1\" style=\"color: red; text-decoration: underline;\">|</span>",
              WrittenFrom(local, 5, 300));
}

TEST_F(HTMLElementExportTest, DTBookSectionsBecomeLevels)
{
    wxRichTextBuffer local;
    AddPieces(local, {"<section", "a"});
    AddPieces(local, {"b", "</section"});
    wxRichTextObject* start = ChildOf(local.GetChild(0), 0);
    // Only the start object carries the level, yet the end object in the next paragraph has to
    // close level2 as well.
    start->GetProperties().SetProperty("Level", 2L);
    wxRichTextAttr look;
    look.SetTextColour(*wxRED);
    start->SetAttributes(look);
    // The red text colour must stay out of the DTBook level tag, and writing that tag must leave
    // this mask as it was. With DTBook off, the same object shows its colour again.
    writer.SetCSSOutputMask(0x7FFF);
    EXPECT_EQ("<level2>\n|</level2>\n", WrittenFrom(local, 5, 300));
    EXPECT_EQ(0x7FFF, writer.GetCSSOutputMask());
    EXPECT_EQ("<section style=\"color: #FF0000;\">\n|</section>\n", WrittenFrom(local, 5, 0));
}

TEST_F(HTMLElementExportTest, ParagraphAlignmentFollowsTheTag)
{
    wxRichTextBuffer local;
    AddPieces(local, {"<div", "a", "</div"});
    wxRichTextObject* start = ChildOf(local.GetChild(0), 0);
    wxRichTextAttr look;
    look.SetAlignment(wxTEXT_ALIGNMENT_CENTRE);
    start->SetAttributes(look);
    EXPECT_EQ("<div style=\"text-align: center;\">\n|</div>\n", WrittenFrom(local, 5));

    // The centred alignment stays on the object; switching this off for div keeps it out of the
    // tag.
    registries.m_tags.FindTag("div")->SetWriteParagraphStyle(false);
    EXPECT_EQ("<div>\n|</div>\n", WrittenFrom(local, 5));
}

TEST_F(HTMLElementExportTest, ExportFlagsPlaceObjectsAroundParagraphs)
{
    // All expected flags contain 0x19. Starts of block elements, or of elements reaching into
    // another paragraph, add 0x80 and give 0x99; their ends add 0x200 and give 0x219. The section
    // that stands last adds 0x20 to that, giving 0x239.
    wxRichTextBuffer local;
    wxRichTextParagraph* blockPair = AddPieces(local, {"  ", "<span", "<div", "text", "</div", " "});
    wxRichTextParagraph* inlinePair = AddPieces(local, {"a", "<span#7", "b", "</span#7", "c"});
    // An inline tag is treated like a block once its end lies in another paragraph, even with text
    // before it. The pair with id 7 stays within one paragraph and keeps 0x19.
    wxRichTextParagraph* spanning = AddPieces(local, {"a", "<span#9", "b"});
    wxRichTextParagraph* spanningEnd = AddPieces(local, {"c", "</span#9", "d"});
    wxRichTextParagraph* middle = AddPieces(local, {"a", "<div", "b", "</div", "c", "<wbr", "<section"});
    wxRichTextParagraph* uncounted = AddPieces(local, {"<span", "<mark", "x", "</mark"});

    EXPECT_EQ(0x99, Flags(ChildOf(blockPair, 2)));
    EXPECT_EQ(0x219, Flags(ChildOf(blockPair, 4)));
    EXPECT_EQ(0x19, Flags(ChildOf(inlinePair, 1)));
    EXPECT_EQ(0x19, Flags(ChildOf(inlinePair, 3)));
    EXPECT_EQ(0x99, Flags(ChildOf(spanning, 1)));
    EXPECT_EQ(0x219, Flags(ChildOf(spanningEnd, 1)));
    EXPECT_EQ(0x99, Flags(ChildOf(middle, 1)));
    EXPECT_EQ(0x219, Flags(ChildOf(middle, 3)));
    EXPECT_EQ(0x19, Flags(ChildOf(middle, 5)));
    // Counted block-level tag, last in its paragraph.
    EXPECT_EQ(0x239, Flags(ChildOf(middle, 6)));
    // A tag that does not count other element objects stands at the start behind one.
    EXPECT_TRUE(IsAtParagraphStart(ChildOf(uncounted, 1)));
    // Element objects before count as content for tags that say so.
    EXPECT_FALSE(IsAtParagraphStart(ChildOf(blockPair, 2)));
    EXPECT_FALSE(IsAtParagraphEnd(ChildOf(uncounted, 0)));
    // A null object counts as standing at the start.
    EXPECT_TRUE(IsAtParagraphStart(nullptr));

    wxRichTextBuffer unknown;
    wxRichTextParagraph* paragraph = AddPieces(unknown, {"<blink", "x"});
    // A tag without a description gets the plain inline value, even as the first object of its
    // paragraph.
    EXPECT_EQ(0x19, Flags(ChildOf(paragraph, 0)));
}

TEST_F(HTMLElementExportTest, AParagraphHoldingOnlyACountedBlockTagGetsNoParagraphElement)
{
    wxRichTextSpecialObjectTemplates templates;
    templates.Add(new wxRichTextHTMLElementTemplate);
    writer.SetSpecialObjectTemplates(&templates);
    wxRichTextBuffer local;
    wxRichTextParagraph* alone = AddPieces(local, {"<section"});
    wxRichTextParagraph* inlinePair = AddPieces(local, {"a", "<span", "b", "</span"});
    wxRichTextParagraph* text = AddPieces(local, {"just text"});
    EXPECT_TRUE(writer.IsBlockObjectParagraph(alone));
    EXPECT_FALSE(writer.IsBlockObjectParagraph(inlinePair));
    EXPECT_FALSE(writer.IsBlockObjectParagraph(text));
    // The writer belongs to the fixture and outlives the local registry, so the pointer has to be
    // taken back here.
    writer.SetSpecialObjectTemplates(nullptr);
}

// Hands each element to the test and records what it was given.
class RecordingSpeechWriter : public wxRichTextSSMLHandler
{
public:
    // The fixed answer lets the test see that the template returns the writer's text unchanged.
    wxString WriteSpeechElement(wxRichTextSpecialObjectTemplate* objectTemplate, int flags,
                                wxRichTextObject* object) override
    {
        m_template = objectTemplate;
        m_flags = flags;
        m_object = object;
        return "<prosody rate=\"slow\">";
    }

    // These initial values differ from what the test passes, for example flags 0 against 8, so a
    // call that never came is noticed.
    wxRichTextSpecialObjectTemplate* m_template = nullptr;
    int m_flags = 0;
    wxRichTextObject* m_object = nullptr;
};

TEST_F(HTMLElementExportTest, OpenDocumentAndSpeechForms)
{
    wxRichTextBuffer local;
    wxRichTextParagraph* paragraph = AddPieces(local, {"<wbr", "<span", "</span"});
    const wxRichTextSpecialObject wbr(ChildOf(paragraph, 0), wxString());
    const wxRichTextSpecialObject span(ChildOf(paragraph, 1), wxString());
    // OpenDocument output for wbr is the character U+200B, a zero width space, which permits a
    // line break without being visible. The writer may be null here.
    EXPECT_EQ(wxString(wxUniChar(0x200B)),
              elementTemplate.GetODTStart(wbr, ChildOf(paragraph, 0), 0, &local, nullptr));
    EXPECT_EQ("", elementTemplate.GetODTStart(span, ChildOf(paragraph, 1), 0, &local, nullptr));
    EXPECT_EQ("", elementTemplate.GetODTEnd(wbr, ChildOf(paragraph, 0), 0));

    RecordingSpeechWriter speech;
    EXPECT_EQ("<prosody rate=\"slow\">",
              elementTemplate.GetSSMLStart(span, ChildOf(paragraph, 1), 8, &local, &speech));
    EXPECT_EQ(&elementTemplate, speech.m_template);
    EXPECT_EQ(8, speech.m_flags);
    EXPECT_EQ(ChildOf(paragraph, 1), speech.m_object);

    EXPECT_TRUE(elementTemplate.CanExportHTML(span, nullptr));
    EXPECT_TRUE(elementTemplate.CanExportODT(span, nullptr));
    EXPECT_FALSE(elementTemplate.CanExportText(span, nullptr));
    EXPECT_TRUE(elementTemplate.CanExportSSML(span, nullptr));
}

// A form-control writer takes over the whole element.
class ButtonWriter : public wxRichTextHTMLObjectHandler
{
public:
    bool CanHandle(const wxString& tag) const override { return tag == "button"; }
    wxString Write(const wxString& result, wxRichTextField* field, int, wxRichTextParagraphLayoutBox*,
                   wxRichTextHTMLAdvHandler*) override
    {
        // Adds to the text it was given instead of replacing it. A null field and a field that is
        // not a start both give the closing tag.
        return result + (field && IsElementStart(field) ? "<button>" : "</button>");
    }
};

TEST_F(HTMLElementExportTest, FormObjectHandlersWriteTheirElements)
{
    // The handler list is static and outlasts the fixture, so it must be emptied before the test
    // ends. The comparison uses EXPECT, not ASSERT, so that a mismatch still reaches the clearing
    // call.
    wxRichTextHTMLAdvHandler::AddObjectHandler(new ButtonWriter);
    EXPECT_EQ("<button>|</button>", Written({{"<button", "OK", "</button"}}));
    wxRichTextHTMLAdvHandler::ClearObjectHandlers();
    EXPECT_EQ(nullptr, wxRichTextHTMLAdvHandler::FindHTMLObjectHandler("button"));
}

} // namespace
