// Markers taken out of the text a writer is editing: the caret and the selection stay on their text.
#include "richtextutils/ElementTags.h"

#include "ControlFixture.h"
#include "ElementFixtures.h"
#include "RichTextDocumentFixtures.h"
#include "richtextutils/wxRichTextHTMLElementTemplate.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"

#include <vector>

namespace {

// The paragraphs are put together by hand, child by child, so no template and no undo command is
// involved and every position is known in advance.
class MarkerRemovalTest : public quobe::test::RichTextControlTest
{
protected:
    // The new field has no valid position until the buffer's ranges are updated, which is done
    // once after all children are in place.
    void Marker(wxRichTextParagraph* paragraph, bool start)
    {
        auto* field = new wxRichTextField("marker", paragraph);
        field->GetProperties().SetProperty("object-name", wxString("marker"));
        field->GetProperties().SetProperty(start ? "StartTag" : "EndTag", wxString("yes"));
        paragraph->AppendChild(field);
    }
    void Text(wxRichTextParagraph* paragraph, const wxString& text)
    {
        paragraph->AppendChild(new wxRichTextPlainText(text, paragraph));
    }
};

TEST_F(MarkerRemovalTest, TheCaretAndSelectionStayOnTheSameCharacters)
{
    // Positions after filling: start 0, "Hi." 1 to 3, end 4, start 5, "Yes!" 6 to 9, end 10,
    // "Tail" 11 to 14. It is a function because removing the markers uses the text up, and the
    // second half needs it fresh.
    const auto fill = [&] {
        wxRichTextBuffer& buffer = control->GetBuffer();
        buffer.DeleteChildren();
        auto* paragraph = new wxRichTextParagraph(&buffer);
        buffer.AppendChild(paragraph);
        Marker(paragraph, true);
        Text(paragraph, "Hi.");
        Marker(paragraph, false);
        Marker(paragraph, true);
        Text(paragraph, "Yes!");
        Marker(paragraph, false);
        Text(paragraph, "Tail");
        buffer.UpdateRanges();
        control->LayoutContent();
    };
    // Before the "a" of "Tail", behind two spans.
    fill();
    control->SetInsertionPoint(12);
    EXPECT_EQ(4, RemoveMarkers(&control->GetBuffer(), control));
    EXPECT_EQ("Hi.Yes!Tail", control->GetValue().BeforeFirst('\n'));
    // All four markers were before the caret, so 12 becomes 8, which is the "a" in "Hi.Yes!Tail".
    EXPECT_EQ(8, control->GetInsertionPoint());
    EXPECT_EQ("a", control->GetRange(8, 9));

    // "Yes" selected inside the second span.
    fill();
    // The end is exclusive, so 6 to 9 covers "Yes" without the exclamation mark. Three markers lie
    // before it, which moves the selection to 3 to 6.
    control->SetSelection(6, 9);
    EXPECT_EQ(4, RemoveMarkers(&control->GetBuffer(), control));
    const wxRichTextRange selection = control->GetSelectionRange();
    EXPECT_EQ("Yes", control->GetRange(selection.GetStart(), selection.GetEnd()));
}

// The current template registry is a static pointer. The fixture points it at its own registry and
// puts the previous one back in TearDown, before m_registry is destroyed, so that it is not left
// dangling.
class TagEditingTest : public quobe::test::RichTextControlTest
{
protected:
    void SetUp() override
    {
        RichTextControlTest::SetUp();
        m_previous = wxRichTextSpecialObjectTemplates::GetCurrent();
        m_registry.Add(new wxRichTextHTMLElementTemplate);
        m_registry.BuildIndex();
        wxRichTextSpecialObjectTemplates::SetCurrent(&m_registry);
    }
    void TearDown() override
    {
        wxRichTextSpecialObjectTemplates::SetCurrent(m_previous);
        RichTextControlTest::TearDown();
    }
    // The "Id" of every marker start, in order.
    std::vector<wxString> SpanIds()
    {
        // Only the starts are collected, so the length of the list is also the number of spans.
        std::vector<wxString> ids;
        for (wxRichTextObject* paragraph : control->GetBuffer().GetChildren())
            for (wxRichTextObject* child : wxDynamicCast(paragraph, wxRichTextParagraph)->GetChildren())
                if (child->GetProperties().GetPropertyString("ActualTag") == "marker" &&
                    child->GetProperties().GetPropertyString("StartTag") == "yes")
                    ids.push_back(child->GetProperties().GetPropertyString("Id"));
        return ids;
    }

    quobe::test::ElementRegistries m_descriptions;
    wxRichTextSpecialObjectTemplates m_registry;
    wxRichTextSpecialObjectTemplates* m_previous = nullptr;
};

TEST_F(TagEditingTest, EverySentenceIsWrappedNumberedOnAcrossParagraphsAndUndoneInOneStep)
{
    control->WriteText("Hi. Yes!");
    control->Newline();
    control->WriteText("More here.");
    // Before the "Y" of "Yes!".
    control->SetInsertionPoint(4);
    ASSERT_TRUE(AddMarkerSpans(control, "s"));
    // The number is added to the given prefix and does not begin again in the second paragraph,
    // whose sentence becomes "s3".
    EXPECT_EQ((std::vector<wxString>{"s1", "s2", "s3"}), SpanIds());
    // Four characters and the first span's two tags and the second's start before the "Y".
    EXPECT_EQ(7, control->GetInsertionPoint());
    EXPECT_EQ("Y", control->GetRange(7, 8));
    const wxString text = control->GetValue();
    EXPECT_TRUE(text.Contains("Hi.")) << text;

    // Three pairs in two paragraphs are taken out by a single Undo.
    control->Undo();
    EXPECT_TRUE(SpanIds().empty());
    EXPECT_EQ("Hi. Yes!\nMore here.", control->GetValue());
}

// Copied text never carries half of an element: "ab" wrapped in a span, with text either side.
// Text stored while it is read aloud with highlighting is stored without the markers, which the
// editor keeps until the reading ends.
TEST_F(TagEditingTest, StoringAMarkedTextLeavesTheMarkersInTheEditorOnly)
{
    control->WriteText("Hi. Yes!");
    ASSERT_TRUE(AddMarkerSpans(control, "marker"));
    // The property is set by hand to put the buffer in the state it has during reading. The stored
    // copy must lose both the markers and this property, or it would claim markers it does not
    // have.
    control->GetBuffer().GetProperties().SetProperty("HasMarkers", true);
    quobe::test::StoredRichTextDocument document("Marked");
    document.SetLoaded(true);
    ASSERT_TRUE(document.StoreFromBuffer(control->GetBuffer()));
    wxRichTextBuffer stored;
    ASSERT_TRUE(document.LoadIntoBuffer(stored, nullptr));
    EXPECT_EQ("Hi. Yes!", quobe::test::ShowElements(stored));
    EXPECT_FALSE(stored.GetProperties().HasProperty("HasMarkers"));
    // Storing works on the control's own buffer, so this checks that the markers were not stripped
    // from it as well.
    EXPECT_EQ((std::vector<wxString>{"marker1", "marker2"}), SpanIds());
}

TEST_F(TagEditingTest, ACopyDropsTheHalfOfAPairItDidNotTakeWhole)
{
    wxRichTextBuffer& buffer = control->GetBuffer();
    buffer.DeleteChildren();
    auto* paragraph = new wxRichTextParagraph(&buffer);
    buffer.AppendChild(paragraph);
    // Both halves get the same TagId and ActualTag and differ only in which of StartTag and EndTag
    // is "yes".
    const auto tag = [&](bool start) {
        auto* field = new wxRichTextField("element", paragraph);
        wxRichTextProperties& properties = field->GetProperties();
        properties.SetProperty("object-name", wxString("element"));
        properties.SetProperty("ActualTag", wxString("span"));
        properties.SetProperty(start ? "StartTag" : "EndTag", wxString("yes"));
        properties.SetProperty("TagId", wxString("A1B2C3D4E5F6"));
        paragraph->AppendChild(field);
    };
    paragraph->AppendChild(new wxRichTextPlainText("xy", paragraph));
    tag(true);
    paragraph->AppendChild(new wxRichTextPlainText("ab", paragraph));
    tag(false);
    paragraph->AppendChild(new wxRichTextPlainText("zw", paragraph));
    buffer.UpdateRanges();
    control->LayoutContent();
    // x0 y1 start2 a3 b4 end5 z6 w7
    struct Case
    {
        long from, to;
        int starts, ends;
        const char* text;
    };
    // The end of each range is exclusive. 1 to 7 takes both tags, so both stay. 3 to 7 takes only
    // the end tag at 5 and 0 to 4 only the start tag at 2, so the lone half is dropped and the
    // letters stay. 4 to 6 takes "b" and the end tag and leaves just "b".
    const Case cases[] = {
        {1, 7, 1, 1, "yabz"},
        {3, 7, 0, 0, "abz"},
        {0, 4, 0, 0, "xya"},
        {4, 6, 0, 0, "b"},
    };
    for (const Case& c : cases) {
        control->SetSelection(c.from, c.to);
        // A new buffer for each case, so that nothing copied earlier is counted again.
        wxRichTextBuffer copy;
        ASSERT_TRUE(CopySelectionWithBalancedTags(control, &copy));
        int starts = 0;
        int ends = 0;
        wxString text;
        for (wxRichTextObject* child : copy.GetChildren())
            for (wxRichTextObject* object : wxDynamicCast(child, wxRichTextParagraph)->GetChildren()) {
                // The comparison adds 1 when it holds and 0 when it does not.
                starts += object->GetProperties().GetPropertyString("StartTag") == "yes";
                ends += object->GetProperties().GetPropertyString("EndTag") == "yes";
                if (auto* run = wxDynamicCast(object, wxRichTextPlainText))
                    text += run->GetText();
            }
        EXPECT_EQ(c.starts, starts) << c.from << "-" << c.to;
        EXPECT_EQ(c.ends, ends) << c.from << "-" << c.to;
        EXPECT_EQ(c.text, text) << c.from << "-" << c.to;
    }
    // Eight positions from 0 to 7 and the paragraph's own end at 8: the dropped halves were
    // missing only from the copies.
    EXPECT_EQ(8, buffer.GetOwnRange().GetEnd()) << "the control's text is unchanged";
}

} // namespace
