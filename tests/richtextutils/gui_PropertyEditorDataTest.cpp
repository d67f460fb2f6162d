/*
 * Checks how a property list answers questions about its entries: which editor kinds have a value
 * editor, how entries are found and compared, and how line breaks are escaped. PlainData is the
 * smallest usable list, and its Add fills it for the tests. No editor window opens, as the kinds
 * tried have none.
 */
#include "richtextutils/wxPropertyEditorData.h"

#include "ControlFixture.h"

#include <gtest/gtest.h>

namespace {

class PlainData : public wxPropertyEditorData
{
public:
    bool PropertyChanged(tlProperty*, const wxVariant&, bool) override { return true; }
    tlProperty* Add(const wxString& name, const wxString& kind)
    {
        // Hands back the stored property so callers can go on changing it, for example its label.
        return GetProperties().SetProperty(new tlProperty(wxEmptyString, wxVariant("", name), kind));
    }
};

using PropertyEditorDataTest = quobe::test::RichTextControlTest;

TEST_F(PropertyEditorDataTest, EditorKindsDecideTheValueEditor)
{
    struct Case
    {
        const char* kind;
        bool hasValueEditor;
    };
    const Case cases[] = {{"choice", false}, {"editablechoice", false}, {"image", true},
                          {"integer", true}, {"multiline", true},       {"pitchcontour", true}};
    PlainData data;
    // The kind doubles as the name, which lets FindProperty reach "pitchcontour" below.
    for (const Case& c : cases)
        EXPECT_EQ(c.hasValueEditor, data.HasValueEditor(data.Add(c.kind, c.kind))) << c.kind;

    // Kinds without a standard editor open nothing.
    wxVariant result("untouched");
    EXPECT_FALSE(data.EditPropertyValue(frame, data.FindProperty("pitchcontour"), wxVariant("x"), result));
    EXPECT_FALSE(data.EditPropertyValue(frame, nullptr, wxVariant("x"), result));
    EXPECT_EQ("untouched", result.GetString());
}

TEST_F(PropertyEditorDataTest, ListQuestions)
{
    PlainData data;
    tlProperty* first = data.Add("First", "");
    tlProperty* second = data.Add("Second", "");
    second->SetLabel("The second");
    EXPECT_EQ(2, data.GetPropertyCount());
    EXPECT_EQ(first, data.GetProperty(0));
    // With two entries, index 2 is the first one past the end.
    EXPECT_EQ(nullptr, data.GetProperty(2));
    EXPECT_EQ(nullptr, data.GetProperty(1000));
    EXPECT_EQ(second, data.FindPropertyByDisplayName("The second"));
    // Once a label is set it replaces the name in this search.
    EXPECT_EQ(nullptr, data.FindPropertyByDisplayName("Second"));
    EXPECT_EQ(1, data.GetPropertyIndex(second));
    tlProperty stranger("x", "y");
    EXPECT_EQ(-1, data.GetPropertyIndex(&stranger));

    PlainData same, reversed;
    same.Add("First", "");
    same.Add("Second", "")->SetLabel("The second");
    reversed.Add("Second", "")->SetLabel("The second");
    reversed.Add("First", "");
    EXPECT_TRUE(data == same);
    // Same entries, other order: the order counts in the comparison.
    EXPECT_FALSE(data == reversed);
}

TEST_F(PropertyEditorDataTest, NewlinesAreEscapedForOneLineRows)
{
    EXPECT_EQ("a\\nb", EscapeNewlines("a\nb"));
    // Carriage return and line feed are escaped one by one, so a single Windows line break becomes
    // two marks and comes back as two newlines.
    EXPECT_EQ("a\\n\\nb", EscapeNewlines("a\r\nb"));
    EXPECT_EQ("a\n\nb", UnescapeNewlines(EscapeNewlines("a\r\nb")));
    EXPECT_EQ("a\nb", UnescapeNewlines("a\\nb"));
}

} // namespace
