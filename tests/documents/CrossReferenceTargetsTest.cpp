// The anchors of a text as a cross-reference lists them: which objects count, what each item
// carries, and how a link's name finds its item again.
#include "documents/fields/qbCrossReferenceTargets.h"
#include "richtextutils/wxRichTextOutlineStyle.h"

#include <gtest/gtest.h>
#include <wx/richtext/richtextbuffer.h>

#include <initializer_list>
#include <utility>

namespace {

wxRichTextParagraph* AddParagraph(wxRichTextBuffer& buffer, const wxString& text, const wxString& style = "Body")
{
    wxRichTextAttr attributes;
    attributes.SetParagraphStyleName(style);
    auto* paragraph = new wxRichTextParagraph(text, &buffer, &attributes);
    buffer.AppendChild(paragraph);
    return paragraph;
}

wxRichTextField* AddObject(wxRichTextParagraph* paragraph, const wxString& kind,
                           std::initializer_list<std::pair<const char*, const char*>> values)
{
    auto* field = new wxRichTextField(kind, paragraph);
    field->GetProperties().SetProperty("object-name", kind);
    for (const auto& [name, value] : values)
        field->GetProperties().SetProperty(name, wxString(value));
    paragraph->AppendChild(field);
    return field;
}

std::string Describe(const qbCrossReferenceTarget& item)
{
    return wxString::Format("%d|%s|%s|%s|%s|%d|%d|%d", item.m_kind, item.m_name, item.m_category, item.m_text,
                            item.m_number, item.m_documentId, item.m_paragraph, item.m_level)
        .ToStdString();
}

} // namespace

TEST(CrossReferenceTargetsTest, ListsHeadingsBookmarksMarksAndNamedFieldsInTextOrder)
{
    wxRichTextBuffer buffer;
    wxRichTextParagraph* heading = AddParagraph(buffer, "Later", "Heading 1");
    AddObject(heading, "bookmark", {{"URL", "bookmark:later"}});
    AddParagraph(buffer, "Plain", "Heading 2");
    wxRichTextParagraph* marked = AddParagraph(buffer, "Marked");
    AddObject(marked, "ref", {{"Id", "mark"}, {"StartTag", "yes"}});
    AddObject(marked, "ref", {{"Id", "mark"}, {"EndTag", "yes"}});
    AddObject(marked, "bookmark", {{"URL", "bookmark:"}});
    wxRichTextParagraph* caption = AddParagraph(buffer, "Figure ");
    AddObject(caption, "sequence", {{"Field-Category", "Figure"}, {"Field-Name", "map"}, {"Field-Value", "3"}});
    AddObject(caption, "variable-set", {{"Field-Name", "who"}, {"Field-Value", "Ann"}});
    AddObject(caption, "date", {{"Field-Value", "today"}});
    // A bookmark over two runs of different formatting is one target; a named paragraph is one too.
    wxRichTextParagraph* runs = AddParagraph(buffer, "Over ");
    wxRichTextAttr bookmarked;
    bookmarked.SetURL("bookmark:span");
    runs->AppendChild(new wxRichTextPlainText("two", runs, &bookmarked));
    bookmarked.SetFontWeight(wxFONTWEIGHT_BOLD);
    runs->AppendChild(new wxRichTextPlainText(" runs", runs, &bookmarked));
    AddParagraph(buffer, "Named")->GetProperties().SetProperty("Id", wxString("named"));
    // An empty heading is nothing a reader could be sent to.
    AddParagraph(buffer, " ", "Heading 1");
    buffer.UpdateRanges();

    wxRichTextOutlineStyle outline;
    qbCrossReferenceTargets targets;
    targets.ScanText(buffer, 7, &outline);
    std::vector<std::string> found;
    for (const qbCrossReferenceTarget& item : targets.GetItems())
        found.push_back(Describe(item));
    // Outline levels count from 0 for the top heading.
    const std::vector<std::string> expected = {
        // The heading takes the name of the bookmark inside it, which is listed as well.
        "5|later||Later||7|0|0",
        "1|later||Later||7|0|0",
        "5|||Plain||7|1|1",
        // A mark once, from its start; a bookmark without a name is no target.
        "2|mark||Marked||7|2|-1",
        "4|map|Figure|Figure|3|7|3|-1",
        "3|who||Ann||7|3|-1",
        "1|span||Over two runs||7|4|-1",
        "1|named||Named||7|5|-1",
    };
    EXPECT_EQ(expected, found);

    // Only the kinds asked for.
    qbCrossReferenceTargets headingsOnly;
    headingsOnly.ScanText(buffer, 7, &outline, qbCrossReferenceTargets::ScanHeadings);
    ASSERT_EQ(2u, headingsOnly.GetItems().size());
    EXPECT_EQ("later", headingsOnly.GetItems()[0].m_name) << "the heading's anchor is still found";
    // Without an outline style no paragraph is a heading.
    qbCrossReferenceTargets noOutline;
    noOutline.ScanText(buffer, 7, nullptr);
    for (const qbCrossReferenceTarget& item : noOutline.GetItems())
        EXPECT_NE(qbCrossReferenceTarget::NumberedHeading, item.m_kind);
}

TEST(CrossReferenceTargetsTest, FindPrefersTheNamedDocumentAndFallsBackToAnyOther)
{
    qbCrossReferenceTargets targets;
    auto add = [&](int kind, const char* name, int document) {
        qbCrossReferenceTarget item;
        item.m_kind = kind;
        item.m_name = name;
        item.m_documentId = document;
        targets.GetItems().push_back(item);
    };
    add(qbCrossReferenceTarget::Bookmark, "a", 1);
    add(qbCrossReferenceTarget::SequenceField, "a", 2);
    add(qbCrossReferenceTarget::Bookmark, "a", 2);
    const struct
    {
        const char* name;
        int document;
        int kind;
        int expected;
    } cases[] = {
        {"a", 2, qbCrossReferenceTarget::Bookmark, 2},
        {"a", 1, qbCrossReferenceTarget::Bookmark, 0},
        {"a", 9, qbCrossReferenceTarget::Bookmark, 0},
        {"a", 1, qbCrossReferenceTarget::SequenceField, 1},
        {"A", 1, qbCrossReferenceTarget::Bookmark, -1},
        {"a", 1, qbCrossReferenceTarget::ReferenceMark, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, targets.Find(c.name, c.document, c.kind)) << c.name << c.document << c.kind;
    targets.GetDocumentIds().push_back(4);
    targets.Clear();
    EXPECT_TRUE(targets.GetItems().empty());
    EXPECT_TRUE(targets.GetDocumentIds().empty());
}
