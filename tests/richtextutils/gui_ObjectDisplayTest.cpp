// A special object of a kind inserted at the caret, or over the selection, through the kind's dialog.
#include "richtextutils/ObjectDisplay.h"

#include "ControlFixture.h"
#include "SpecialObjectFixtures.h"

namespace {

using quobe::test::TestObjectTemplate;

// Adds nothing to the base fixture, which provides the control; it gives these tests a name of
// their own.
class SpecialObjectAtCaretTest : public quobe::test::RichTextControlTest
{
};

TEST_F(SpecialObjectAtCaretTest, TheKindsDialogGetsANewObjectAndTheSelectionOrCaret)
{
    wxRichTextSpecialObjectTemplates registry;
    registry.Add(new TestObjectTemplate("test-kind"));
    // The index is built after the kind is added and before it is looked up.
    registry.BuildIndex();
    auto* kind = static_cast<TestObjectTemplate*>(registry.FindTemplate("test-kind"));
    ASSERT_NE(nullptr, kind);
    control->WriteText("Some words here");

    control->SetSelection(5, 10);
    EXPECT_TRUE(EditSpecialObjectAtCaret(&registry, control, "test-kind"));
    EXPECT_EQ(1, kind->m_editCount);
    EXPECT_EQ(wxRichTextRange(5, 10), kind->m_editedRange);
    EXPECT_TRUE(kind->m_edited.IsNew());
    EXPECT_EQ("test-kind", kind->m_edited.GetTemplateName());
    EXPECT_EQ(nullptr, kind->m_editedObject);

    // With no selection the range collapses to the caret, so position 3 arrives as (3, 3).
    control->SelectNone();
    control->SetInsertionPoint(3);
    kind->m_acceptEdits = false;
    EXPECT_FALSE(EditSpecialObjectAtCaret(&registry, control, "test-kind")) << "the dialog's answer";
    EXPECT_EQ(wxRichTextRange(3, 3), kind->m_editedRange);

    EXPECT_FALSE(EditSpecialObjectAtCaret(&registry, control, "no-such-kind"));
    // The count stays at the two edits above: an unknown kind fails without any dialog being
    // asked.
    EXPECT_EQ(2, kind->m_editCount);
}

} // namespace
