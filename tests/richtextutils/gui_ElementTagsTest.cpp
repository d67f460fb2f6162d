// Markers taken out of the text a writer is editing: the caret and the selection stay on their text.
#include "richtextutils/ElementTags.h"

#include "ControlFixture.h"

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

} // namespace
