// The concordance of a set of buffers: its entries in scan order with their numbering and places,
// the name lookups that prefer the same section and kind, and the style and font counts.
#include "richtextutils/wxRichTextConcordance.h"

#include "richtextutils/wxRichTextOutlineStyle.h"

#include <gtest/gtest.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/richtext/richtextstyles.h>

#include <vector>

namespace {

const int kEntries = wxRICHTEXT_CONCORDANCE_ANCHORS | wxRICHTEXT_CONCORDANCE_FIELDS |
                     wxRICHTEXT_CONCORDANCE_HEADINGS | wxRICHTEXT_CONCORDANCE_FONTS;

// Builds small buffers by hand and scans them into one concordance. The helpers hang paragraphs,
// runs and fields into a buffer, Scan adds the buffer under a section number, and a test then
// reads the entries back by index. Name lookups come after a Reindex. Entries point at the scanned
// objects, so a buffer must live as long as its entries' objects are used.
class ConcordanceTest : public testing::Test
{
protected:
    ConcordanceTest() : m_counters(10, 0) {}

    // The buffer owns the paragraph once it is appended, and the paragraph its runs, so nothing
    // here is deleted by hand. An empty text leaves the paragraph without a child, ready for Run
    // and Field to fill it.
    static wxRichTextParagraph* Paragraph(wxRichTextBuffer& buffer, const wxString& style, const wxString& text)
    {
        wxRichTextAttr attributes;
        attributes.SetParagraphStyleName(style);
        auto* paragraph = new wxRichTextParagraph(&buffer, &attributes);
        if (!text.empty())
            paragraph->AppendChild(new wxRichTextPlainText(text, paragraph));
        buffer.AppendChild(paragraph);
        return paragraph;
    }
    static wxRichTextPlainText* Run(wxRichTextParagraph* paragraph, const wxString& text, const wxString& id)
    {
        auto* run = new wxRichTextPlainText(text, paragraph);
        if (!id.empty())
            run->GetProperties().SetProperty("Id", id);
        paragraph->AppendChild(run);
        return run;
    }
    // The value is made from the name, so the text of a paragraph shows which field a piece came
    // from: fig-1 gives "value of fig-1", and an empty name gives "value of " with its trailing
    // blank.
    static wxRichTextField* Field(wxRichTextParagraph* paragraph, const wxString& kind, const wxString& name,
                                  const wxString& category = wxString())
    {
        auto* field = new wxRichTextField(kind, paragraph);
        field->GetProperties().SetProperty("object-name", kind);
        field->GetProperties().SetProperty("Field-Name", name);
        field->GetProperties().SetProperty("Field-Value", wxString("value of ") + name);
        if (!category.empty())
            field->GetProperties().SetProperty("Field-Category", category);
        paragraph->AppendChild(field);
        return field;
    }
    void Scan(wxRichTextBuffer& buffer, int section, int flags = kEntries)
    {
        buffer.UpdateRanges();
        // The same counters go into each scan, so heading numbers run on from one buffer to the
        // next.
        m_concordance.AddBuffer(&buffer, section, 0, &m_outline, m_counters, flags);
        // A section's rank is its place in this list, so the order of the Scan calls matters.
        m_concordance.AppendSectionOrder(section);
    }

    wxRichTextConcordance m_concordance;
    wxRichTextOutlineStyle m_outline;
    std::vector<int> m_counters;
};

TEST_F(ConcordanceTest, AnEmptyBufferGivesNoEntriesAndNoCounts)
{
    wxRichTextBuffer buffer;
    buffer.DeleteChildren();
    Scan(buffer, 0, 0x1FF);
    EXPECT_EQ(0u, m_concordance.GetCount());
    for (auto map : {wxRichTextConcordance::ParagraphStyles, wxRichTextConcordance::FontFaces})
        EXPECT_TRUE(m_concordance.GetUsedNames(map).IsEmpty());
}

// Entries come in document order: the heading when its paragraph's first object is met, then fields
// and anchors; a bookmark over two runs is one entry, and its name after another anchor a second.
TEST_F(ConcordanceTest, EntriesFollowTheTextWithHeadingNumbersRunningOnAcrossBuffers)
{
    wxRichTextBuffer one;
    // With the children removed, the first paragraph added is number 0, whatever a new buffer
    // starts with.
    one.DeleteChildren();
    Run(Paragraph(one, "Heading 1", wxString()), "Arrival", "arrival");
    wxRichTextParagraph* body = Paragraph(one, "Normal", wxString());
    Run(body, "Roses ", "roses");
    Run(body, "grow", "roses");
    Run(body, " here", "here");
    Run(body, " again", "roses");
    Field(body, "sequence", "fig-1", "Figure");
    Field(body, "variable-set", wxString());
    Run(Paragraph(one, "Heading 2", wxString()), "Beds", wxString());
    Scan(one, 4);
    wxRichTextBuffer two;
    two.DeleteChildren();
    // Hedges is the first heading of its buffer but gets 1.2, since Beds took 1.1 in the buffer
    // before.
    Run(Paragraph(two, "Heading 2", wxString()), "Hedges", "hedges");
    Scan(two, 7);

    struct Expected
    {
        int kind;
        const char* name;
        int section;
        // This is the paragraph's index in the buffer, not a character position: the second
        // paragraph has 1, though Arrival alone is seven characters long.
        int position;
        std::vector<int> numbering;
    };
    const std::vector<Expected> expected = {
        {wxRICHTEXT_CONCORDANCE_HEADING, "arrival", 4, 0, {1, 0, 0}},
        {wxRICHTEXT_CONCORDANCE_BOOKMARK, "arrival", 4, 0, {}},
        {wxRICHTEXT_CONCORDANCE_BOOKMARK, "roses", 4, 1, {}},
        {wxRICHTEXT_CONCORDANCE_BOOKMARK, "here", 4, 1, {}},
        {wxRICHTEXT_CONCORDANCE_BOOKMARK, "roses", 4, 1, {}},
        {wxRICHTEXT_CONCORDANCE_SEQUENCE, "fig-1", 4, 1, {}},
        {wxRICHTEXT_CONCORDANCE_FIELD, "", 4, 1, {}},
        {wxRICHTEXT_CONCORDANCE_HEADING, "", 4, 2, {1, 1, 0}},
        {wxRICHTEXT_CONCORDANCE_HEADING, "hedges", 7, 0, {1, 2, 0}},
        {wxRICHTEXT_CONCORDANCE_BOOKMARK, "hedges", 7, 0, {}},
    };
    ASSERT_EQ(expected.size(), m_concordance.GetCount());
    for (size_t i = 0; i < expected.size(); ++i) {
        const wxRichTextConcordanceItem& item = m_concordance.GetItem(i);
        SCOPED_TRACE(i);
        EXPECT_EQ(expected[i].kind, item.m_kind);
        EXPECT_EQ(expected[i].name, item.m_name);
        EXPECT_EQ(expected[i].section, item.m_section);
        EXPECT_EQ(expected[i].position, item.m_position);
        // Just the first three numbers are compared. Bookmarks and fields have no numbering, so
        // the size limits the end; begin() + 3 on an empty vector would be out of bounds.
        const std::vector<int> numbering(item.m_numbering.begin(),
                                         item.m_numbering.begin() + std::min<size_t>(3, item.m_numbering.size()));
        EXPECT_EQ(expected[i].numbering, numbering);
    }
    EXPECT_EQ("Figure", m_concordance.GetItem(5).m_category);
    // A sequence takes the text of its whole paragraph as its value, fields included: the four
    // runs, then "value of fig-1", then the nameless field's "value of ". The variable-set field
    // in entry 6 gives just its own value.
    EXPECT_EQ("Roses grow here againvalue of fig-1value of ", m_concordance.GetItem(5).m_value);
    EXPECT_EQ("value of ", m_concordance.GetItem(6).m_value);
    // Levels start at 0, so Heading 2 has level 1.
    EXPECT_EQ(1, m_concordance.GetItem(7).m_level);
    EXPECT_EQ("Beds", m_concordance.GetItem(7).m_value);
    EXPECT_EQ("1.0.4.0", m_concordance.GetItem(2).m_location);
    EXPECT_EQ(2, m_concordance.FindItemByLocation("1.0.4.0"));
    EXPECT_EQ(-1, m_concordance.FindItemByLocation("9.9.4.0"));

    // Entries without a name are listed but never found.
    m_concordance.Reindex();
    EXPECT_EQ(-1, m_concordance.FindItem(wxString()));
    EXPECT_EQ(0, m_concordance.FindItem("arrival"));
    EXPECT_EQ(2, m_concordance.FindItem("roses", 4, wxRICHTEXT_CONCORDANCE_BOOKMARK)) << "the earlier one";
}

// A paragraph named by its own identifier, as the cross-reference dialog offers it, is a bookmark on
// the paragraph before what lies in it; a heading's identifier is its heading entry's name only.
TEST_F(ConcordanceTest, AParagraphsOwnIdentifierIsABookmarkUnlessItIsAHeading)
{
    wxRichTextBuffer buffer;
    buffer.DeleteChildren();
    wxRichTextParagraph* heading = Paragraph(buffer, "Heading 1", "Arrival");
    // The id sits on the paragraph and its run has none, so the heading gives a single entry. With
    // the id on the run, as for Arrival in the test above, a bookmark is listed besides the
    // heading.
    heading->GetProperties().SetProperty("Id", wxString("arrival"));
    wxRichTextParagraph* quay = Paragraph(buffer, "Normal", "The quay ");
    quay->GetProperties().SetProperty("Id", wxString("quay"));
    Run(quay, "at dusk", "dusk");
    Scan(buffer, 2);
    ASSERT_EQ(3u, m_concordance.GetCount());
    EXPECT_EQ(wxRICHTEXT_CONCORDANCE_HEADING, m_concordance.GetItem(0).m_kind);
    EXPECT_EQ("arrival", m_concordance.GetItem(0).m_name);
    EXPECT_EQ(wxRICHTEXT_CONCORDANCE_BOOKMARK, m_concordance.GetItem(1).m_kind);
    EXPECT_EQ("quay", m_concordance.GetItem(1).m_name);
    EXPECT_EQ(quay, m_concordance.GetItem(1).m_object);
    EXPECT_EQ(1, m_concordance.GetItem(1).m_position);
    EXPECT_EQ("dusk", m_concordance.GetItem(2).m_name);
    m_concordance.Reindex();
    EXPECT_EQ(1, m_concordance.FindItem("quay", 2, wxRICHTEXT_CONCORDANCE_BOOKMARK));
}

TEST_F(ConcordanceTest, WithoutCountersNoHeadingIsListed)
{
    m_counters.clear();
    wxRichTextBuffer buffer;
    buffer.DeleteChildren();
    // The run has no id, so no bookmark can add to the count.
    Run(Paragraph(buffer, "Heading 1", wxString()), "Arrival", wxString());
    Scan(buffer, 0);
    EXPECT_EQ(0u, m_concordance.GetCount());
}

// A lookup prefers the same section and kind, then the same section, then the same kind anywhere.
TEST_F(ConcordanceTest, LookupsPreferTheSameSectionAndKind)
{
    wxRichTextBuffer elsewhere;
    elsewhere.DeleteChildren();
    Field(Paragraph(elsewhere, "Normal", wxString()), "sequence", "x", "Table");
    Scan(elsewhere, 1);
    wxRichTextBuffer here;
    here.DeleteChildren();
    wxRichTextParagraph* paragraph = Paragraph(here, "Normal", wxString());
    Run(paragraph, "x marks", "x");
    Field(paragraph, "sequence", "x", "Figure");
    Scan(here, 3);
    m_concordance.Reindex();

    // Three entries share the name x: 0 is the sequence in section 1, 1 the bookmark and 2 the
    // sequence in section 3. Section 3 with HEADING gives 1, because no heading is called x and
    // the section's first entry steps in. Section 5 has no entries, so the first sequence
    // anywhere, 0, is taken. A -1 leaves the section or the kind open.
    const struct
    {
        int section;
        int kind;
        int expected;
    } cases[] = {
        {3, wxRICHTEXT_CONCORDANCE_SEQUENCE, 2},
        {3, wxRICHTEXT_CONCORDANCE_BOOKMARK, 1},
        {3, wxRICHTEXT_CONCORDANCE_HEADING, 1},
        {5, wxRICHTEXT_CONCORDANCE_SEQUENCE, 0},
        {-1, wxRICHTEXT_CONCORDANCE_BOOKMARK, 1},
        {-1, -1, 0},
        {1, -1, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, m_concordance.FindItem("x", c.section, c.kind)) << c.section << " " << c.kind;
    EXPECT_EQ(-1, m_concordance.FindItem("y"));

    EXPECT_LT(m_concordance.CompareSectionOrder(1, 3), 0);
    EXPECT_GT(m_concordance.CompareSectionOrder(3, 1), 0);
    EXPECT_EQ(0, m_concordance.CompareSectionOrder(3, 3));
    // Section 1 stands at position 0, so section 8 at -1 sorts ahead of it.
    EXPECT_EQ(-1, m_concordance.CompareSectionOrder(8, 1)) << "an unknown section counts as position -1";
}

TEST_F(ConcordanceTest, StylesCountUnderTheirNamedStyleAndFontsAsTheyAre)
{
    wxRichTextBuffer buffer;
    buffer.DeleteChildren();
    // The scan cuts a style name at the plus sign and drops the blanks before it, so this counts
    // as Body. A font face with a plus sign, such as Serif + Sans, is kept whole.
    wxRichTextParagraph* first = Paragraph(buffer, "Body  + Bold", wxString());
    wxRichTextAttr face;
    face.SetFontFaceName("Serif + Sans");
    first->GetAttributes().SetFontFaceName("Gentium");
    Run(first, "one", wxString())->SetAttributes(face);
    Run(first, "two", wxString());
    wxRichTextParagraph* second = Paragraph(buffer, "Body", wxString());
    wxRichTextAttr emphasis;
    emphasis.SetCharacterStyleName("Emphasis+1");
    Run(second, "three", wxString())->SetAttributes(emphasis);
    Scan(buffer, 0, 0x1F0);

    // One for each paragraph, though the first has two runs.
    EXPECT_EQ(2, m_concordance.GetUsageCount(wxRichTextConcordance::ParagraphStyles, "Body"));
    EXPECT_EQ(0, m_concordance.GetUsageCount(wxRichTextConcordance::ParagraphStyles, "Body  + Bold"));
    EXPECT_EQ(1, m_concordance.GetUsageCount(wxRichTextConcordance::CharacterStyles, "Emphasis"));
    EXPECT_EQ(1, m_concordance.GetUsageCount(wxRichTextConcordance::FontFaces, "Serif + Sans"));
    EXPECT_EQ(2, m_concordance.GetUsageCount(wxRichTextConcordance::FontFaces, "Gentium"))
        << "once for every object of the paragraph";

    // A base of a base counts once each, and a cycle of bases ends.
    wxRichTextStyleSheet sheet;
    // Body rests on Text and Text on Body. From the used Body the walk adds 1 to Text, comes back
    // to Body and ends there, which leaves Body at the 2 it had from the scan. Although Body is
    // used twice, Text is counted just once. The sheet takes over both definitions.
    auto* body = new wxRichTextParagraphStyleDefinition("Body");
    body->SetBaseStyle("Text");
    auto* text = new wxRichTextParagraphStyleDefinition("Text");
    text->SetBaseStyle("Body");
    sheet.AddParagraphStyle(body);
    sheet.AddParagraphStyle(text);
    EXPECT_TRUE(m_concordance.AddBaseStyles(&sheet, wxRICHTEXT_CONCORDANCE_PARAGRAPH_STYLES));
    EXPECT_EQ(1, m_concordance.GetUsageCount(wxRichTextConcordance::ParagraphStyles, "Text"));
    EXPECT_EQ(2, m_concordance.GetUsageCount(wxRichTextConcordance::ParagraphStyles, "Body"));

    m_concordance.Clear();
    EXPECT_TRUE(m_concordance.GetUsedNames(wxRichTextConcordance::ParagraphStyles).IsEmpty());
    EXPECT_TRUE(m_concordance.GetSectionOrder().empty());
}

} // namespace
