/*
 * Checks a substitutor that holds old and new style names in two parallel arrays and replaces the
 * names that sheets and document content refer to. The pairs come from one text through
 * SetFromString, which has to run first: without pairs the renames tried here return false. Each
 * rename deals with one kind of reference, so the tests reuse a name across kinds and look at what
 * must stay as well as what must change.
 */
#include "richtextutils/wxRichTextStyleSubstitutor.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Names = std::vector<wxString>;

// Copies the toolkit's array into a vector, so it can be compared with the braced lists in one
// check.
Names V(const wxArrayString& array)
{
    return Names(array.begin(), array.end());
}

TEST(StyleSubstitutorTest, PairsFromText)
{
    // Both | and ; separate pairs, and the first colon splits each one: "a:b|c : d ; e:f:g" gives
    // a to b, c to d and e to f:g, with outer blanks trimmed. A pair with an empty side is
    // dropped. The result is false just for the empty text; text without a usable pair still gives
    // true.
    const struct
    {
        const char* text;
        bool result;
        Names oldNames, newNames;
    } cases[] = {
        {"Body : Body Text;;Quote:|", true, {"Body"}, {"Body Text"}},
        {"", false, {}, {}},
        {"no pairs here", true, {}, {}},
        {"a:b|c : d ; e:f:g", true, {"a", "c", "e"}, {"b", "d", "f:g"}},
        {" :x; y: ", true, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        wxRichTextStyleSubstitutor substitutor;
        // Left over from earlier use: every call has to clear both arrays, even one that returns
        // false.
        substitutor.m_oldNames.Add("stale");
        substitutor.m_newNames.Add("stale");
        EXPECT_EQ(substitutor.SetFromString(c.text), c.result);
        EXPECT_EQ(V(substitutor.m_oldNames), c.oldNames);
        EXPECT_EQ(V(substitutor.m_newNames), c.newNames);
    }
}

TEST(StyleSubstitutorTest, BaseStylesOfOneKind)
{
    wxRichTextStyleSheet sheet;
    auto* quote = new wxRichTextParagraphStyleDefinition("Quote");
    quote->SetBaseStyle("Body");
    sheet.AddParagraphStyle(quote);
    auto* body = new wxRichTextParagraphStyleDefinition("Body");
    sheet.AddParagraphStyle(body);
    auto* strong = new wxRichTextCharacterStyleDefinition("Strong");
    // The same base name as the paragraph style Quote, to show that renaming for one kind does not
    // reach the other.
    strong->SetBaseStyle("Body");
    sheet.AddCharacterStyle(strong);
    auto* panel = new wxRichTextBoxStyleDefinition("Panel");
    panel->SetBaseStyle("Frame");
    sheet.AddBoxStyle(panel);

    wxRichTextStyleSubstitutor empty;
    EXPECT_FALSE(empty.RenameParagraphBaseStyles(&sheet));

    wxRichTextStyleSubstitutor substitutor;
    substitutor.SetFromString("Body:Body Text|Frame:Border");
    EXPECT_TRUE(substitutor.RenameParagraphBaseStyles(&sheet));
    EXPECT_EQ(quote->GetBaseStyle(), "Body Text");
    // Only references to a base change; the style called Body keeps its own name.
    EXPECT_EQ(body->GetName(), "Body");
    // The pairs match these two as well, but they wait for the call for their own kind.
    EXPECT_EQ(strong->GetBaseStyle(), "Body");
    EXPECT_EQ(panel->GetBaseStyle(), "Frame");
    EXPECT_TRUE(substitutor.RenameCharacterBaseStyles(&sheet));
    EXPECT_EQ(strong->GetBaseStyle(), "Body Text");
    EXPECT_TRUE(substitutor.RenameBoxBaseStyles(&sheet));
    EXPECT_EQ(panel->GetBaseStyle(), "Border");
}

TEST(StyleSubstitutorTest, ReferencesInNestedContent)
{
    wxRichTextBuffer buffer;
    // Cleared first, as the box is below, so the tree holds just the objects added here. Each
    // parent takes ownership of the children appended to it.
    buffer.DeleteChildren();
    auto* paragraph = new wxRichTextParagraph(&buffer);
    paragraph->GetAttributes().SetParagraphStyleName("Body");
    buffer.AppendChild(paragraph);
    auto* text = new wxRichTextPlainText("x", paragraph);
    text->GetAttributes().SetCharacterStyleName("Strong");
    paragraph->AppendChild(text);
    auto* box = new wxRichTextBox(paragraph);
    // The name of a box style is kept in the box attributes, apart from the paragraph and
    // character style names.
    box->GetAttributes().GetTextBoxAttr().SetBoxStyleName("Frame");
    paragraph->AppendChild(box);
    box->DeleteChildren();
    auto* inner = new wxRichTextParagraph(box);
    inner->GetAttributes().SetParagraphStyleName("Body");
    box->AppendChild(inner);
    auto* innerText = new wxRichTextPlainText("y", inner);
    innerText->GetAttributes().SetCharacterStyleName("Strong");
    inner->AppendChild(innerText);
    auto* other = new wxRichTextParagraph(&buffer);
    other->GetAttributes().SetParagraphStyleName("Other");
    buffer.AppendChild(other);

    wxRichTextStyleSubstitutor empty;
    EXPECT_FALSE(empty.RenameInParagraphs(&buffer));
    EXPECT_FALSE(empty.RenameInObjects(&buffer));
    EXPECT_FALSE(empty.RenameBoxStylesInObjects(&buffer));

    wxRichTextStyleSubstitutor paragraphs, characters, boxes;
    paragraphs.SetFromString("Body:Text");
    characters.SetFromString("Strong:Bold");
    boxes.SetFromString("Frame:Border");
    EXPECT_TRUE(paragraphs.RenameInParagraphs(&buffer));
    EXPECT_TRUE(characters.RenameInObjects(&buffer));
    EXPECT_TRUE(boxes.RenameBoxStylesInObjects(&buffer));
    EXPECT_EQ(paragraph->GetAttributes().GetParagraphStyleName(), "Text");
    EXPECT_TRUE(paragraph->GetAttributes().HasParagraphStyleName());
    // This paragraph lies in a box inside another paragraph, so it is reached only if the walk
    // goes down into nested content.
    EXPECT_EQ(inner->GetAttributes().GetParagraphStyleName(), "Text");
    EXPECT_EQ(other->GetAttributes().GetParagraphStyleName(), "Other");
    EXPECT_EQ(text->GetAttributes().GetCharacterStyleName(), "Bold");
    EXPECT_EQ(innerText->GetAttributes().GetCharacterStyleName(), "Bold");
    EXPECT_EQ(box->GetAttributes().GetTextBoxAttr().GetBoxStyleName(), "Border");
}

} // namespace
