// The citation field: its HTML form, the text it puts into a book, what the editor shows and the
// rows its field dialog offers.

#include "documents/fields/qbRichTextBibRefFieldTemplate.h"
#include "documents/fields/qbRichTextFieldTemplates.h"
#include "richtextutils/bibliography/wxRichTextBibRef.h"
#include "formats/wxRichTextHTMLAdvHandler.h"
#include "richtextutils/wxRichTextSpecialObject.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"

#include <wx/mstream.h>

#include <gtest/gtest.h>

namespace {

// Holds a template registry per test: gtest builds a new fixture object for each TEST_F.
// Paragraph() lays citations into a buffer as fields, and Expanded() then runs the program's
// template over them and reads back the text.
class CitationFieldTest : public testing::Test
{
protected:
    CitationFieldTest()
    {
        // Registration has to come before BuildIndex, so that the index is built over templates
        // that are already there.
        RegisterFieldTemplates(m_registry);
        m_registry.BuildIndex();
    }

    // Needs a template registered as "bib-ref" that is of this class, since the cast result is
    // dereferenced directly. It returns a reference, so an option set through it stays set for
    // later calls in the same test.
    qbRichTextBibRefFieldTemplate& Kind()
    {
        return *wxDynamicCast(m_registry.FindTemplate("bib-ref"), qbRichTextBibRefFieldTemplate);
    }

    // A paragraph "Seen in " followed by one citation per entry.
    wxRichTextParagraph* Paragraph(wxRichTextBuffer& buffer, const std::vector<wxRichTextBibRef>& entries,
                                   const wxString& style = wxString())
    {
        // This constructor makes "Seen in " the paragraph's first child, so the citations follow
        // from child 1 on. The buffer owns the paragraph, which is valid only as long as the
        // buffer lives.
        auto* paragraph = new wxRichTextParagraph("Seen in ", &buffer);
        buffer.AppendChild(paragraph);
        for (const wxRichTextBibRef& entry : entries) {
            // The entry reaches the field in two steps, entry to special object to field
            // properties. The tests go the other way with ReadFromObject before they ask a
            // template for output.
            wxRichTextSpecialObject special;
            special.SetTemplateName("bib-ref");
            entry.WriteToSpecialObject(special);
            auto* field = new wxRichTextField("bib-ref", paragraph);
            special.WriteToProperties(field->GetProperties());
            // With no style the property is left out altogether, rather than stored empty.
            if (!style.empty())
                field->GetProperties().SetProperty("Citation style", style);
            paragraph->AppendChild(field);
        }
        // Appending children directly leaves the ranges stale, so they are recalculated once
        // everything is in place.
        buffer.UpdateRanges();
        return paragraph;
    }

    // The paragraph's text once every citation in it has been expanded for a book.
    wxString Expanded(wxRichTextParagraph* paragraph)
    {
        // The fields are collected before any is expanded, because expansion inserts new runs into
        // the very child list that would otherwise be walked.
        std::vector<wxRichTextObject*> fields;
        for (wxRichTextObject* child : paragraph->GetChildren())
            if (IsSpecialObject(child, "bib-ref"))
                fields.push_back(child);
        for (wxRichTextObject* field : fields) {
            // A field that carries the mark is passed over, so running this twice on one paragraph
            // does not add its text a second time.
            if (field->GetProperties().HasProperty("_Expanded"))
                continue;
            wxRichTextSpecialObject special;
            special.ReadFromObject(field);
            // Success is expected even when the NoExpansion option is set and no text is inserted;
            // the last block of the book test comes through here that way.
            EXPECT_TRUE(Kind().ExpandObject(special, field, wxRichTextSpecialObjectTemplate::FormatHTML));
            field->GetProperties().SetProperty("_Expanded", true);
        }
        // Only plain text runs are joined. The field objects stay in the paragraph but are not
        // plain text, so they add nothing to the result.
        wxString text;
        for (wxRichTextObject* child : paragraph->GetChildren())
            if (auto* run = wxDynamicCast(child, wxRichTextPlainText))
                text += run->GetText();
        return text;
    }

    wxRichTextSpecialObjectTemplates m_registry;
};

// Builds an entry whose short name equals its citation. The brackets are set on each entry, even
// one with a custom or an empty citation, so a result without brackets shows that the template
// left them out.
wxRichTextBibRef Citation(const wxString& citation, const wxString& url, const wxString& custom = wxString())
{
    wxRichTextBibRef entry;
    entry.SetFieldString("Short name", citation);
    entry.SetCitation(citation);
    entry.SetCitationPrefix("[");
    entry.SetCitationPostfix("]");
    entry.SetURL(url);
    if (!custom.empty())
        entry.SetFieldString("Custom citation", custom);
    return entry;
}

} // namespace

TEST_F(CitationFieldTest, TheLibraryFormIsALinkAroundTheEscapedCitation)
{
    // Made directly instead of through the registry, where "bib-ref" finds the program's own kind
    // that Kind() returns.
    wxRichTextBibRefFieldTemplate library;
    struct Case
    {
        const char* what;
        const char* citation;
        const char* url;
        const char* style;
        const char* html;
    };
    // The escaping covers the ampersand, both angle brackets and the double quote, so <"x">
    // becomes &lt;&quot;x&quot;&gt;. An empty URL still gives an anchor with an empty href, and a
    // style named Citation becomes the class C_Citation, written ahead of href.
    const Case cases[] = {
        {"plain", "A & B", "#ref1", "", "<a href=\"#ref1\">A &amp; B</a>"},
        {"every entity", "<\"x\">", "doc:3,x", "", "<a href=\"doc:3,x\">&lt;&quot;x&quot;&gt;</a>"},
        {"no link", "Omega99", "", "", "<a href=\"\">Omega99</a>"},
        {"styled", "12", "#n12", "Citation", "<a class=\"C_Citation\" href=\"#n12\">12</a>"},
        {"empty citation", "", "", "", "<a href=\"\"></a>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        wxRichTextBuffer buffer;
        wxRichTextParagraph* paragraph = Paragraph(buffer, {Citation(c.citation, c.url)}, c.style);
        // The citation is the last child, because Paragraph() appends it after the text.
        wxRichTextObject* field = paragraph->GetChildren().GetLast()->GetData();
        wxRichTextSpecialObject special;
        special.ReadFromObject(field);
        wxRichTextHTMLAdvHandler writer;
        EXPECT_EQ(c.html, library.GetHTMLStart(special, field, 0, &buffer, &writer));
        EXPECT_EQ("", library.GetODTStart(special, field, 0, &buffer, nullptr));
        EXPECT_EQ(c.url, library.GetURL(field));
    }
    EXPECT_EQ(9, library.GetExportFlags(wxRichTextSpecialObject(), nullptr, 0));
    // The program's kind writes nothing of its own: the book gets the expanded text instead.
    wxRichTextBuffer buffer;
    wxRichTextParagraph* paragraph = Paragraph(buffer, {Citation("A", "#a")});
    wxRichTextSpecialObject special;
    special.ReadFromObject(paragraph->GetChildren().GetLast()->GetData());
    EXPECT_EQ("", Kind().GetHTMLStart(special, paragraph->GetChildren().GetLast()->GetData(), 0, &buffer, nullptr));
}

TEST_F(CitationFieldTest, ABookGetsPrefixCitationAndPostfixAsTextBeforeTheField)
{
    struct Case
    {
        const char* what;
        std::vector<wxRichTextBibRef> entries;
        const char* text;
    };
    // The second entry has both a citation and a custom text, and the custom one wins. The third
    // has only the custom text, which again comes out without the brackets set on the entry.
    const Case cases[] = {
        {"one citation", {Citation("Harlow1998", "doc:8,Harlow1998")}, "Seen in [Harlow1998]"},
        {"a custom citation has neither prefix nor postfix",
         {Citation("Harlow1998", "", "Harlow, p. 12")},
         "Seen in Harlow, p. 12"},
        {"an empty citation falls back on the custom one", {Citation("", "", "ibid.")}, "Seen in ibid."},
        {"two citations each in their brackets", {Citation("A", ""), Citation("B", "")}, "Seen in [A][B]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        wxRichTextBuffer buffer;
        EXPECT_EQ(c.text, Expanded(Paragraph(buffer, c.entries)));
    }

    // The citation's text links to its entry, in the citation's character style.
    wxRichTextBuffer buffer;
    wxRichTextParagraph* paragraph = Paragraph(buffer, {Citation("Harlow1998", "doc:8,Harlow1998")}, "Citation");
    Expanded(paragraph);
    // After expansion child 0 is "Seen in ", child 1 the prefix "[" and child 2 the citation
    // itself, which is why the link is looked for at 2 and its absence at 1.
    wxRichTextObject* citation = paragraph->GetChildren().Item(2)->GetData();
    ASSERT_EQ("Harlow1998", wxDynamicCast(citation, wxRichTextPlainText)->GetText());
    // Only the start is compared, which leaves room for anything that follows the target in the
    // stored URL.
    EXPECT_TRUE(citation->GetAttributes().GetURL().StartsWith("doc:8,Harlow1998")) << citation->GetAttributes().GetURL();
    EXPECT_EQ("Citation", citation->GetAttributes().GetCharacterStyleName());
    EXPECT_EQ("", paragraph->GetChildren().Item(1)->GetData()->GetAttributes().GetURL()) << "the prefix is no link";

    // Told not to expand (OpenDocument with special bibliography formatting), it leaves the text alone.
    Kind().GetOptions().SetBool("NoExpansion", true);
    // The option remains on the template from here on, so this block has to be the last one in the
    // test that expands anything.
    wxRichTextBuffer kept;
    wxRichTextParagraph* unexpanded = Paragraph(kept, {Citation("A", "#a")});
    EXPECT_EQ("Seen in ", Expanded(unexpanded));
    // The entry's link is "#a", yet the program's kind reports no URL for the field, whereas the
    // library's kind returns the entry's URL.
    EXPECT_EQ("", Kind().GetURL(unexpanded->GetChildren().GetLast()->GetData()));
}

// UpdateObjectName writes the label into FieldObjectNameOverride: the citation if there is one,
// else the custom text, else the template's name. The citation is stored under its plain name,
// while the custom text carries the "Field-" prefix.
TEST_F(CitationFieldTest, TheEditorShowsTheCitationTheCustomOneOrTheKind)
{
    struct Case
    {
        const char* citation;
        const char* custom;
        const char* shown;
    };
    const Case cases[] = {{"Harlow1998", "", "Harlow1998"}, {"", "Harlow, p. 12", "Harlow, p. 12"}, {"", "", "bib-ref"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        tlProperties properties;
        properties.SetString("Citation", c.citation);
        properties.SetString("Field-Custom citation", c.custom);
        ASSERT_TRUE(Kind().UpdateObjectName(properties));
        EXPECT_EQ(c.shown, properties.GetString("FieldObjectNameOverride"));
    }
}

TEST_F(CitationFieldTest, TheFieldDialogOffersTheThirtyFieldsOfABareEntry)
{
    tlProperties rows;
    // A null object asks for the rows of an entry with nothing filled in, so the count and order
    // below do not depend on stored data.
    ASSERT_TRUE(Kind().DefineProperties(nullptr, "bib-ref", rows, nullptr, 1));
    ASSERT_EQ(30u, rows.GetCount());
    EXPECT_EQ("Short name", rows.GetNth(0)->GetName());
    EXPECT_EQ("User-defined 5", rows.GetNth(29)->GetName());
    const tlProperty* type = rows.FindProperty("Type");
    ASSERT_NE(nullptr, type);
    EXPECT_EQ("editablechoice", type->GetEditorKind());
    ASSERT_EQ(17u, type->GetChoices().size());
    EXPECT_EQ("article", type->GetChoices()[0]);
    EXPECT_EQ("www", type->GetChoices()[16]);

    // A placed citation's rows show its fields.
    tlProperties object;
    // The stored property has the prefix "Field-" and the row does not: "Field-Short name" fills
    // the row "Short name".
    object.SetString("Field-Short name", "Harlow1998");
    tlProperties filled;
    Kind().DefineProperties(&object, "bib-ref", filled, nullptr, 1);
    EXPECT_EQ("Harlow1998", filled.GetString("Short name"));
    wxString label;
    wxString description;
    ASSERT_TRUE(Kind().GetFieldNameAndDescription("bib-ref", label, description));
    EXPECT_EQ("Citation", label);
    EXPECT_EQ("Bibliographic citation", description);
    // A change of Type is reported as touching other rows, a change of Title is not.
    EXPECT_TRUE(Kind().PropertyAffectsOthers(object, "Type"));
    EXPECT_FALSE(Kind().PropertyAffectsOthers(object, "Title"));
}
