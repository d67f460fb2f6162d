// Markers taken out of the text a writer is editing: the caret and the selection stay on their text.
#include "richtextutils/ElementTags.h"

#include "ControlFixture.h"
#include "ElementFixtures.h"
#include "richtextutils/wxRichTextHTMLElementTemplate.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"

#include <vector>

namespace {

class MarkerRemovalTest : public quobe::test::RichTextControlTest
{
protected:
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
    EXPECT_EQ(8, control->GetInsertionPoint());
    EXPECT_EQ("a", control->GetRange(8, 9));

    // "Yes" selected inside the second span.
    fill();
    control->SetSelection(6, 9);
    EXPECT_EQ(4, RemoveMarkers(&control->GetBuffer(), control));
    const wxRichTextRange selection = control->GetSelectionRange();
    EXPECT_EQ("Yes", control->GetRange(selection.GetStart(), selection.GetEnd()));
}

class MarkerSpansTest : public quobe::test::RichTextControlTest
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

TEST_F(MarkerSpansTest, EverySentenceIsWrappedNumberedOnAcrossParagraphsAndUndoneInOneStep)
{
    control->WriteText("Hi. Yes!");
    control->Newline();
    control->WriteText("More here.");
    // Before the "Y" of "Yes!".
    control->SetInsertionPoint(4);
    ASSERT_TRUE(AddMarkerSpans(control, "s"));
    EXPECT_EQ((std::vector<wxString>{"s1", "s2", "s3"}), SpanIds());
    // Four characters and the first span's two tags and the second's start before the "Y".
    EXPECT_EQ(7, control->GetInsertionPoint());
    EXPECT_EQ("Y", control->GetRange(7, 8));
    const wxString text = control->GetValue();
    EXPECT_TRUE(text.Contains("Hi.")) << text;

    control->Undo();
    EXPECT_TRUE(SpanIds().empty());
    EXPECT_EQ("Hi. Yes!\nMore here.", control->GetValue());
}

} // namespace
