/*
 * Checks how an element is written into a rich text control as a start and an end object around
 * text, and how such a pair is deleted or selected. Each test starts from "abcdef", inserts
 * through the template and compares the buffer with a bracketed form such as
 * "a[span]bc[/span]def". An inserted object takes up one position, so everything behind it moves
 * up by one, and the expected ranges and insertion points count on that. Undo is judged by the
 * command processor, which is emptied before each test.
 */
#include "richtextutils/wxRichTextHTMLElementTemplate.h"
#include "richtextutils/wxRichTextSpecialObject.h"

#include "ControlFixture.h"
#include "ElementFixtures.h"

#include <gtest/gtest.h>
#include <wx/regex.h>

namespace {

using quobe::test::ElementRegistries;
using quobe::test::ShowElements;

class HTMLElementControlTest : public quobe::test::RichTextControlTest
{
protected:
    void SetUp() override
    {
        RichTextControlTest::SetUp();
        control->SetValue("abcdef");
        // Clears whatever setting the text recorded, so that Undo() and the command counts concern
        // only the test's own steps.
        control->GetCommandProcessor()->ClearCommands();
    }

    // TagId is left out on purpose: InsertElement() adds it when it writes both ends.
    wxRichTextProperties SpanProperties()
    {
        wxRichTextProperties properties;
        properties.SetProperty("Tag", wxString("span"));
        properties.SetProperty("ActualTag", wxString("span"));
        properties.SetProperty("FieldObjectNameOverride", wxString("span"));
        properties.SetProperty("Id", wxString("a1"));
        return properties;
    }

    // Positions count inserted objects as well as characters, so a position in "abcdef" is no
    // longer valid after an insertion in front of it.
    wxRichTextObject* ObjectAt(long position)
    {
        return control->GetFocusObject()->GetLeafObjectAtPosition(position);
    }

    ElementRegistries registries;
    wxRichTextHTMLElementTemplate elementTemplate;
};

// The range excludes its end: 1 to 3 is "bc". Afterwards the start object is at 1, "bc" at 2 and
// 3, and the end object at 4, with the insertion point at 2, right behind the start object.
TEST_F(HTMLElementControlTest, WrappingARangeIsOneUndoableStep)
{
    wxRichTextAttr look;
    look.SetTextColour(*wxRED);
    ASSERT_TRUE(elementTemplate.InsertElement(control, wxRichTextRange(1, 3), SpanProperties(), look));
    EXPECT_EQ("a[span]bc[/span]def", ShowElements(control->GetBuffer()));
    EXPECT_EQ(2, control->GetInsertionPoint());

    wxRichTextObject* start = ObjectAt(1);
    wxRichTextObject* end = ObjectAt(4);
    ASSERT_TRUE(IsElementStart(start));
    ASSERT_TRUE(IsElementEnd(end));
    const wxString tagId = start->GetProperties().GetPropertyString("TagId");
    // Both objects share one identifier of twelve upper-case hexadecimal digits, which tells this
    // pair from another element with the same tag.
    EXPECT_TRUE(wxRegEx("^[0-9A-F]{12}$").Matches(tagId)) << tagId;
    EXPECT_EQ(tagId, end->GetProperties().GetPropertyString("TagId"));
    EXPECT_EQ("element", start->GetProperties().GetPropertyString("object-name"));
    EXPECT_EQ("a1", start->GetProperties().GetPropertyString("Id"));
    // The end object carries only what pairs it, never the element's attributes.
    EXPECT_FALSE(end->GetProperties().HasProperty("Id"));
    EXPECT_FALSE(end->GetProperties().HasProperty("StartTag"));
    EXPECT_EQ("span", end->GetProperties().GetPropertyString("ActualTag"));
    EXPECT_EQ(*wxRED, end->GetAttributes().GetTextColour());
    EXPECT_EQ(end, FindMatchingEndTag(start));

    EXPECT_EQ(_("Insert Object"), control->GetCommandProcessor()->GetCurrentCommand()->GetName());
    // A single Undo() must take out both objects; were they two commands, one of them would still
    // be in the text.
    control->Undo();
    EXPECT_EQ("abcdef", ShowElements(control->GetBuffer()));
}

// A -1 on one side of the range means no object on that side. Start at 2 gives "ab[span]cdef" with
// the insertion point at 3. The start object then counts as position 2, so an end at 5 falls
// between "d" and "e" and leaves the insertion point at 6. A start written alone gets no TagId.
TEST_F(HTMLElementControlTest, OneEndAloneOpensNoBatch)
{
    ASSERT_TRUE(elementTemplate.InsertElement(control, wxRichTextRange(2, -1), SpanProperties(), wxRichTextAttr()));
    EXPECT_EQ("ab[span]cdef", ShowElements(control->GetBuffer()));
    EXPECT_EQ(3, control->GetInsertionPoint());
    EXPECT_FALSE(ObjectAt(2)->GetProperties().HasProperty("TagId"));

    ASSERT_TRUE(elementTemplate.InsertElement(control, wxRichTextRange(-1, 5), SpanProperties(), wxRichTextAttr()));
    EXPECT_EQ("ab[span]cd[/span]ef", ShowElements(control->GetBuffer()));
    EXPECT_EQ(6, control->GetInsertionPoint());

    // With -1 on both sides there is nothing to insert: the call fails and must not leave an empty
    // command behind, which would show up as an undo step without effect.
    const size_t commands = control->GetCommandProcessor()->GetCommands().GetCount();
    EXPECT_FALSE(elementTemplate.InsertElement(control, wxRichTextRange(-1, -1), SpanProperties(),
                                               wxRichTextAttr()));
    EXPECT_EQ(commands, control->GetCommandProcessor()->GetCommands().GetCount());
    EXPECT_EQ("ab[span]cd[/span]ef", ShowElements(control->GetBuffer()));
}

// Here the tag comes from the special object's properties, and 0 to 6 covers the whole text.
TEST_F(HTMLElementControlTest, ApplyingASpecialObjectWrapsTheSelection)
{
    wxRichTextSpecialObject special(&elementTemplate);
    special.SetProperty("Tag", "aside");
    special.SetProperty("ActualTag", "aside");
    ASSERT_TRUE(elementTemplate.WriteToControl(control, wxRichTextRange(0, 6), special, wxRichTextAttr()));
    EXPECT_EQ("[aside]abcdef[/aside]", ShowElements(control->GetBuffer()));
}

TEST_F(HTMLElementControlTest, DeletingRemovesBothObjectsAsOneStep)
{
    ASSERT_TRUE(elementTemplate.InsertElement(control, wxRichTextRange(1, 3), SpanProperties(), wxRichTextAttr()));
    // After the first insertion "d" is at 5 and "e" at 6, so 6 to 7 wraps the "e". Two elements
    // with the same tag show that deleting one takes its own end object and not the other's.
    ASSERT_TRUE(elementTemplate.InsertElement(control, wxRichTextRange(6, 7), SpanProperties(), wxRichTextAttr()));
    ASSERT_EQ("a[span]bc[/span]d[span]e[/span]f", ShowElements(control->GetBuffer()));

    EXPECT_TRUE(DeleteElement(control, ObjectAt(1)));
    EXPECT_EQ("abcd[span]e[/span]f", ShowElements(control->GetBuffer()));
    EXPECT_EQ(_("Delete Object"), control->GetCommandProcessor()->GetCurrentCommand()->GetName());
    control->Undo();
    EXPECT_EQ("a[span]bc[/span]d[span]e[/span]f", ShowElements(control->GetBuffer()));
}

TEST_F(HTMLElementControlTest, SelectingTakesTheContentWithTheElement)
{
    ASSERT_TRUE(elementTemplate.InsertElement(control, wxRichTextRange(1, 3), SpanProperties(), wxRichTextAttr()));
    EXPECT_TRUE(SelectElement(control, ObjectAt(1)));
    // From the start object at 1 up to and including the end object at 4; the 5 is exclusive.
    EXPECT_EQ(wxRichTextRange(1, 5), control->GetSelectionRange());

    // An end object, or a start without partner, is selected alone.
    EXPECT_TRUE(SelectElement(control, ObjectAt(4)));
    EXPECT_EQ(wxRichTextRange(4, 5), control->GetSelectionRange());
}

} // namespace
