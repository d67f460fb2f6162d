// Fields and captions put into an editor control: where the caption paragraph lands, its style, and
// one undo step per insertion.
#include "documents/fields/qbCaptionDialog.h"
#include "documents/fields/qbRichTextFieldTemplates.h"
#include "richtextutils/wxRichTextLineNumberingSettings.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"

#include <gtest/gtest.h>
#include <wx/cmdproc.h>
#include <wx/frame.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/richtext/richtextstyles.h>

namespace {

// Each paragraph as its text and paragraph style, "text|style".
std::vector<wxString> Paragraphs(wxRichTextCtrl* control)
{
    std::vector<wxString> paragraphs;
    for (wxRichTextObject* child : control->GetBuffer().GetChildren()) {
        // The cast is unchecked, so this helper is for buffers whose direct children are
        // paragraphs, as they are in the test below.
        auto* paragraph = static_cast<wxRichTextParagraph*>(child);
        paragraphs.push_back(paragraph->GetTextForRange(paragraph->GetRange()) + "|" +
                             paragraph->GetAttributes().GetParagraphStyleName());
    }
    return paragraphs;
}

} // namespace

// Each case rebuilds the same two paragraphs by hand, places the caret in one of them and compares
// the whole paragraph list after the insertion and again after a single undo.
TEST(FieldInsertionTest, ACaptionGoesAboveOrBelowAsAParagraphOfItsOwnAndUndoesInOneStep)
{
    wxRichTextSpecialObjectTemplates registry;
    RegisterFieldTemplates(registry);
    auto* frame = new wxFrame(nullptr, wxID_ANY, "captions");
    auto* control = new wxRichTextCtrl(frame, wxID_ANY);
    frame->Show();
    auto* sheet = new wxRichTextStyleSheet;
    for (const char* name : {"Body", "Caption"})
        sheet->AddParagraphStyle(new wxRichTextParagraphStyleDefinition(name));
    // The sheet has to know both names: Body is the style of the existing text and Caption the one
    // the new paragraph takes.
    control->SetStyleSheet(sheet);
    wxRichTextSequenceDefinition figure("Figure");

    const struct
    {
        int caretParagraph;
        int position;
        std::vector<wxString> expected;
    } cases[] = {
        {0, qbCaptionDialog::Below, {"first|Body", "Figure : Map|Caption", "second|Body"}},
        {1, qbCaptionDialog::Above, {"first|Body", "Figure : Map|Caption", "second|Body"}},
        {0, qbCaptionDialog::Above, {"Figure : Map|Caption", "first|Body", "second|Body"}},
        // Below the last paragraph: the paragraph keeps its text and style; an empty one of its style
        // follows the caption for the text to come.
        {1, qbCaptionDialog::Below, {"first|Body", "second|Body", "Figure : Map|Caption", "|Body"}},
    };
    for (const auto& c : cases) {
        // Caret paragraph in the tens and position in the units, so a failure names its case.
        SCOPED_TRACE(c.caretParagraph * 10 + c.position);
        control->Clear();
        control->GetCommandProcessor()->ClearCommands();
        wxRichTextBuffer& buffer = control->GetBuffer();
        // Clear leaves an empty paragraph in the buffer. It is removed so that the two appended
        // below are the only ones.
        buffer.DeleteChildren();
        wxRichTextAttr body;
        body.SetParagraphStyleName("Body");
        buffer.AppendChild(new wxRichTextParagraph("first", &buffer, &body));
        buffer.AppendChild(new wxRichTextParagraph("second", &buffer, &body));
        // Children appended directly have no valid ranges yet. After this "first" covers 0 to 5,
        // with its paragraph end, and "second" starts at 6. The caret line below reads these
        // ranges, so it depends on this call.
        buffer.UpdateRanges();
        buffer.Invalidate(wxRICHTEXT_ALL);
        control->LayoutContent();
        const std::vector<wxString> before = Paragraphs(control);
        // Two characters into the word: for the second paragraph 6 + 2 = 8. The caption must not
        // split the paragraph there.
        control->SetInsertionPoint(buffer.GetChild(c.caretParagraph)->GetRange().GetStart() + 2);

        ASSERT_TRUE(InsertCaptionParagraph(control, figure, "Map", "map", c.position));
        EXPECT_EQ(c.expected, Paragraphs(control));
        ASSERT_TRUE(control->CanUndo());
        EXPECT_EQ(_("Insert Caption"), control->GetCommandProcessor()->GetCurrentCommand()->GetName());
        // One undo must bring back the full list. If the insertion were several commands, part of
        // the caption would remain.
        control->Undo();
        EXPECT_EQ(before, Paragraphs(control));
    }
    frame->Destroy();
}

TEST(FieldInsertionTest, ASoftHyphenGoesInAtOnceAndAFieldsPropertiesChangeAsOneUndoStep)
{
    wxRichTextSpecialObjectTemplates registry;
    RegisterFieldTemplates(registry);
    auto* frame = new wxFrame(nullptr, wxID_ANY, "fields");
    auto* control = new wxRichTextCtrl(frame, wxID_ANY);
    frame->Show();
    control->WriteText("hyphen");
    // Between "hy" and "phen", so the field has to end up at position 2.
    control->SetInsertionPoint(2);
    ASSERT_TRUE(InsertMultiPurposeField(control, "New Field", "soft-hyphen"));
    auto* paragraph = wxDynamicCast(control->GetBuffer().GetChild(0), wxRichTextParagraph);
    ASSERT_NE(nullptr, paragraph);
    wxRichTextField* hyphen = nullptr;
    for (wxRichTextObject* child : paragraph->GetChildren())
        if (auto* field = wxDynamicCast(child, wxRichTextField))
            hyphen = field;
    ASSERT_NE(nullptr, hyphen);
    EXPECT_EQ("soft-hyphen", hyphen->GetFieldType());
    EXPECT_EQ(2, hyphen->GetRange().GetStart());

    // The date kind's property change replaces the field through the control's history.
    control->SetInsertionPoint(control->GetLastPosition());
    // No Field-Value is given. The template has to work it out from the date and the format, here
    // 2012 from $year$.
    tlProperties date;
    date.SetString("Field-Date", "2012-02-25 10:00:00");
    date.SetString("Field-Date format", "$year$");
    auto* kind = wxDynamicCast(registry.FindTemplate("date"), wxRichTextMultiPurposeFieldTemplate);
    kind->UpdateObjectName(date);
    ASSERT_TRUE(kind->WriteFieldAtCaret(control, date));
    wxRichTextField* written = nullptr;
    for (wxRichTextObject* child : paragraph->GetChildren())
        if (auto* field = wxDynamicCast(child, wxRichTextField))
            if (field->GetFieldType() == "date")
                written = field;
    ASSERT_NE(nullptr, written);
    EXPECT_EQ("2012", written->GetProperties().GetPropertyString("Field-Value"));
    // The properties are read into a separate set, altered there and handed back, so that the
    // change can go through the command history instead of straight into the field.
    tlProperties changed = wxRichTextMultiPurposeFieldTemplate::ReadFieldProperties(written);
    changed.SetString("Field-Date format", "$day$.$month-number$.");
    kind->UpdateObjectName(changed);
    // Reading the properties again gives a set equal to the field's own, which must be refused
    // with false.
    EXPECT_FALSE(kind->ChangeFieldProperties(
        control, written, wxRichTextMultiPurposeFieldTemplate::ReadFieldProperties(written)))
        << "the same properties change nothing";
    ASSERT_TRUE(kind->ChangeFieldProperties(control, written, changed));
    EXPECT_EQ(_("Change Object Properties"), control->GetCommandProcessor()->GetCurrentCommand()->GetName());
    // Looks the field up by its type on each call, because the pointer in written may be out of
    // date once the field has been replaced. The text "(gone)" tells a missing field from one with
    // an empty value.
    auto value = [&]() {
        for (wxRichTextObject* child : paragraph->GetChildren())
            if (auto* field = wxDynamicCast(child, wxRichTextField))
                if (field->GetFieldType() == "date")
                    return field->GetProperties().GetPropertyString("Field-Value");
        return wxString("(gone)");
    };
    // Day 25 and month 2 without zero padding, each followed by the dot in the format.
    EXPECT_EQ("25.2.", value());
    control->Undo();
    EXPECT_EQ("2012", value());
    frame->Destroy();
}
