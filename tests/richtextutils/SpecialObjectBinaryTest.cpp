/*
 * Puts one special object into a buffer, writes the buffer through wxRichTextBinaryStorage,
 * restores it into a second, empty buffer and compares the two. The object gets its properties and
 * nested content first and is then appended to the paragraph as a field, so whatever is checked
 * after the restore had to pass through the stored form.
 */
#include "richtextutils/wxRichTextBinaryStorage.h"
#include "richtextutils/wxRichTextBufferObjectInfo.h"

#include "RichTextFixtures.h"
#include "SpecialObjectFixtures.h"

#include <gtest/gtest.h>

namespace {

using quobe::test::ChildAt;
using quobe::test::TestObjectTemplate;

// A special object stored in a buffer, with nested content and values of every stored type, survives
// the program's binary form of the buffer.
TEST(SpecialObjectBinaryTest, StoredObjectsSurviveTheBinaryForm)
{
    TestObjectTemplate kind("footnote");
    wxRichTextSpecialObject special(&kind);
    // The backslash, both kinds of special character and the accented letter would show a loss in
    // escaping or encoding.
    special.SetProperty("Entry", wxString::FromUTF8("It's a \\ quote ' and é"));
    special.SetProperty("Bookmark1", "note-1");
    special.GetProperties().SetLong("Count", 42);
    special.GetProperties().SetBool("Shown", true);
    wxRichTextBufferObjectInfo note;
    note.GetContent().AddParagraph(wxString::FromUTF8("Nested café"));
    // This has to come before AppendObject, which builds the field from what the special object
    // holds at that moment.
    StoreSpecialObjectContent(note, special);

    wxRichTextBuffer buffer;
    buffer.AddParagraph("Text with a note");
    auto* paragraph = wxDynamicCast(buffer.GetChild(0), wxRichTextParagraph);
    wxRichTextAttr look;
    look.SetTextColour(*wxBLUE);
    ASSERT_NE(nullptr, kind.AppendObject(paragraph, special, look));
    buffer.UpdateRanges();

    wxRichTextBinaryStorage storage;
    ASSERT_TRUE(storage.Store(&buffer, false));
    wxRichTextBuffer restored;
    ASSERT_TRUE(storage.Restore(&restored, false));

    // Child 0 of the paragraph is the text run, so the appended field is child 1.
    auto* field = wxDynamicCast(ChildAt(ChildAt(&restored, 0), 1), wxRichTextField);
    ASSERT_NE(nullptr, field);
    EXPECT_EQ("footnote", field->GetFieldType());
    EXPECT_EQ(*wxBLUE, field->GetAttributes().GetTextColour());
    EXPECT_TRUE(IsSpecialObject(field, "footnote"));

    const wxRichTextSpecialObject read(field, wxString());
    EXPECT_TRUE(read.IsValid());
    EXPECT_FALSE(read.IsNew());
    EXPECT_EQ("footnote", read.GetTemplateName());
    const wxRichTextObject* original = ChildAt(ChildAt(&buffer, 0), 1);
    // Comparing field with field also covers what appending adds, such as the object-name
    // property.
    EXPECT_TRUE(original->GetProperties() == field->GetProperties());
    EXPECT_EQ(special.GetProperty("Entry"), read.GetProperty("Entry"));
    EXPECT_EQ(42, read.GetProperties().GetLong("Count"));
    EXPECT_TRUE(read.GetProperties().GetBool("Shown"));

    const wxRichTextBufferObjectInfo readNote(read);
    EXPECT_EQ(wxString::FromUTF8("Nested café"), readNote.GetContent().GetText());
    EXPECT_EQ(1, readNote.GetVersion());
    EXPECT_EQ(note.GetContentText(), readNote.GetContentText());
}

} // namespace
