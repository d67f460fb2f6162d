/*
 * Exercises the functions that move, create, rename and remove styles as rich text content passes
 * between style sheets. The local helpers fill the sheets, and the fixture functions put
 * paragraphs and text runs into a buffer. A case then calls one operation and compares the names
 * left in the sheets with the names the content now carries, since the two have to agree. Names
 * with a plus sign, such as "B+1", stand for automatic styles, which may be merged, re-created or
 * dropped, while plain names are kept more strictly. Content held outside the buffer is reached
 * through a global hook, which has to be installed before the call and removed afterwards.
 */
#include "richtextutils/AutomaticStyles.h"

#include "richtextutils/StyleReferences.h"

#include "StyleFixtures.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

namespace {

using Names = quobe::test::StyleNames;
using quobe::test::AddStyledParagraph;
using quobe::test::AddStyledText;
using quobe::test::CharacterStyleNames;
using quobe::test::ParagraphStyleNames;
using quobe::test::ToNames;

// The sheet owns the definition once it is added, so the returned pointer may be used for further
// formatting only while the sheet keeps the style. Without the bold flag the style has no
// formatting of its own, which makes it a neutral base to compare against.
wxRichTextParagraphStyleDefinition* Paragraph(wxRichTextStyleSheet& sheet, const wxString& name,
                                              const wxString& base = wxString(), bool bold = false)
{
    auto* def = new wxRichTextParagraphStyleDefinition(name);
    def->SetBaseStyle(base);
    if (bold)
        def->GetStyle().SetFontWeight(wxFONTWEIGHT_BOLD);
    sheet.AddParagraphStyle(def);
    return def;
}

// Every style made here is italic by itself, whether or not its base is italic too. That is why a
// derived style such as "Emphasis+1" later lists Italic in its new name, although "Emphasis"
// already has it.
wxRichTextCharacterStyleDefinition* Character(wxRichTextStyleSheet& sheet, const wxString& name,
                                              const wxString& base = wxString())
{
    auto* def = new wxRichTextCharacterStyleDefinition(name);
    def->SetBaseStyle(base);
    def->GetStyle().SetFontStyle(wxFONTSTYLE_ITALIC);
    sheet.AddCharacterStyle(def);
    return def;
}

// Holds a source sheet with two chains, "B+1" on "Body" on "Normal" and "Emphasis+1" on
// "Emphasis", plus an empty target sheet and an empty buffer. GoogleTest builds a new fixture
// object for each test, so changes to the sheets do not carry over.
class PasteTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Leaves the buffer with nothing but the paragraphs a test adds, so that names and counts
        // depend on those alone.
        buffer.DeleteChildren();
        Paragraph(source, "Normal");
        Paragraph(source, "Body", "Normal");
        // The link to "Body" is the base style field, not the name: there is no style called "B"
        // in the sheet. Copying this style completely means following two steps, to "Body" and
        // then to "Normal".
        Paragraph(source, "B+1", "Body", true);
        Character(source, "Emphasis");
        Character(source, "Emphasis+1", "Emphasis")->GetStyle().SetFontUnderlined(true);
    }

    wxRichTextStyleSheet source, target;
    wxRichTextBuffer buffer;
};

// The target's "B+4" has the same base and the same bold weight as the source's "B+1". The
// different number does not matter: no third automatic style appears, and the pasted paragraph is
// renamed to the one already there.
TEST_F(PasteTest, AnEqualAutomaticStyleOfTheDestinationIsReused)
{
    Paragraph(target, "Normal");
    Paragraph(target, "Body", "Normal");
    Paragraph(target, "B+4", "Body", true);
    wxRichTextParagraph* pasted = AddStyledParagraph(buffer, "B+1");

    // The target serves here as the sheet for named styles and for automatic ones. The result is
    // true although its list of styles stays as it was, because the name on the paragraph changes.
    EXPECT_TRUE(CopyStyleSheetWithAutomaticStyles(&source, &buffer, &target, &target));
    EXPECT_EQ(ParagraphStyleNames(target), (Names{"Normal", "Body", "B+4"}));
    EXPECT_EQ(pasted->GetAttributes().GetParagraphStyleName(), "B+4");
}

// Uses separate sheets for named and automatic styles and runs the copying and the renaming as two
// calls, so the lists passed between them can be checked.
TEST_F(PasteTest, MissingBasesComeAlongIntoBothSheets)
{
    wxRichTextStyleSheet automaticSheet;
    wxRichTextParagraph* pasted = AddStyledParagraph(buffer, "B+1");
    wxRichTextPlainText* text = AddStyledText(pasted, "Emphasis+1");

    // Old and new names are matched by position: "B+1" in the first paragraph list belongs to
    // "Body + Bold" in the second. Named styles that keep their names, such as "Body", do not
    // appear in these lists.
    wxArrayString paragraphOld, paragraphNew, characterOld, characterNew, boxOld, boxNew, listOld, listNew;
    // Three definitions arrive in the target and five in the automatic sheet, eight in all, but a
    // base that goes into both counts once, which gives 5.
    EXPECT_EQ(CopyUsedStyles(&source, &buffer, &target, &automaticSheet, paragraphOld, paragraphNew,
                             characterOld, characterNew, boxOld, boxNew, listOld, listNew),
              // Body, Normal, the paragraph style, Emphasis and the character style.
              5);
    // The bases arrive nearest first: "Body" is the base of the pasted style and "Normal" is the
    // base of "Body".
    EXPECT_EQ(ParagraphStyleNames(target), (Names{"Body", "Normal"}));
    // Re-created automatic styles are named by describing what they add to their base.
    EXPECT_EQ(ParagraphStyleNames(automaticSheet), (Names{"Body", "Normal", "Body + Bold"}));
    EXPECT_EQ(CharacterStyleNames(target), (Names{"Emphasis"}));
    EXPECT_EQ(CharacterStyleNames(automaticSheet), (Names{"Emphasis", "Emphasis + Italic + Underline"}));
    EXPECT_EQ(Names(paragraphOld.begin(), paragraphOld.end()), (Names{"B+1"}));
    EXPECT_EQ(Names(paragraphNew.begin(), paragraphNew.end()), (Names{"Body + Bold"}));
    EXPECT_EQ(ToNames(characterOld), (Names{"Emphasis+1"}));

    // Takes the lists filled above and puts the new names on the content. The result of 2 stands
    // for one paragraph and one text run.
    EXPECT_EQ(ApplyStyleRenames(&source, &buffer, &target, &automaticSheet, paragraphOld, paragraphNew,
                                characterOld, characterNew, boxOld, boxNew, listOld, listNew),
              2);
    EXPECT_EQ(pasted->GetAttributes().GetParagraphStyleName(), "Body + Bold");
    EXPECT_EQ(text->GetAttributes().GetCharacterStyleName(), "Emphasis + Italic + Underline");
    const wxRichTextParagraphStyleDefinition* made = automaticSheet.FindParagraphStyle("Body + Bold");
    // Stops the test here if the style is not found, because the next lines dereference the
    // pointer.
    ASSERT_TRUE(made);
    EXPECT_EQ(made->GetBaseStyle(), "Body");
    EXPECT_EQ(made->GetStyle().GetFontWeight(), wxFONTWEIGHT_BOLD);
}

// The target's "Body" is bold and has no base, unlike the source's. A named style that exists in
// the target wins over the source's definition of the same name, even when they differ. "Normal"
// is missing there and is copied, which is why the first call returns true.
TEST_F(PasteTest, NamedStylesPresentInTheTargetAreLeftAlone)
{
    auto* body = Paragraph(target, "Body", "", true);
    AddStyledParagraph(buffer, "Body");
    AddStyledParagraph(buffer, "Normal");
    EXPECT_TRUE(CopyStyleSheetWithAutomaticStyles(&source, &buffer, &target, &target));
    EXPECT_EQ(ParagraphStyleNames(target), (Names{"Body", "Normal"}));
    EXPECT_EQ(body->GetBaseStyle(), "");
    EXPECT_EQ(body->GetStyle().GetFontWeight(), wxFONTWEIGHT_BOLD);
    // Nothing left to do the second time.
    EXPECT_FALSE(CopyStyleSheetWithAutomaticStyles(&source, &buffer, &target, &target));
    // Without a source sheet there is nothing to copy from, and the call reports no change.
    EXPECT_FALSE(CopyStyleSheetWithAutomaticStyles(nullptr, &buffer, &target, &target));
}

// Content of test special objects lives beside the tree; the hook hands it to the passes.
std::map<const wxRichTextObject*, std::unique_ptr<wxRichTextBuffer>> g_contents;
// Counts the passes that reported a change, which is when a hook has to store the content back. It
// is global, so a test must set it to zero before relying on it.
int g_stored = 0;

// Looks the object up by its address. False means that the object has no content of this kind;
// true means that the content was visited, whether or not the pass changed it. The change itself
// is shown only by the counter.
bool VisitTestContent(wxRichTextObject* object,
                      const std::function<bool(wxRichTextParagraphLayoutBox&)>& pass)
{
    auto it = g_contents.find(object);
    if (it == g_contents.end())
        return false;
    if (pass(*it->second))
        ++g_stored;
    return true;
}

// The "B+1" paragraph sits in a separate buffer that the main buffer does not contain, so it can
// be renamed only if the hook is called for the field.
TEST_F(PasteTest, ContentOfSpecialObjectsIsReachedAndStoredBackWhenChanged)
{
    NestedStyleContentHooks hooks;
    hooks.visitSpecialObjectContent = VisitTestContent;
    // The hooks are global state and outlast this fixture, so the end of the test puts empty ones
    // back.
    SetNestedStyleContentHooks(hooks);
    g_stored = 0;
    wxRichTextParagraph* paragraph = AddStyledParagraph(buffer, "Normal");
    auto* note = new wxRichTextField("test-note", paragraph);
    paragraph->AppendChild(note);
    auto content = std::make_unique<wxRichTextBuffer>();
    content->DeleteChildren();
    wxRichTextParagraph* inNote = AddStyledParagraph(*content, "B+1");
    // The map takes over the buffer, but the buffer object itself does not move, so the pointer to
    // the paragraph inside it stays valid.
    g_contents[note] = std::move(content);

    EXPECT_TRUE(CopyStyleSheetWithAutomaticStyles(&source, &buffer, &target, &target));
    EXPECT_EQ(inNote->GetAttributes().GetParagraphStyleName(), "Body + Bold");
    // Two passes over the note's content reported a change during this one call. The repeated call
    // below finds all names settled and must store nothing.
    EXPECT_EQ(g_stored, 2);
    g_stored = 0;
    EXPECT_FALSE(CopyStyleSheetWithAutomaticStyles(&source, &buffer, &target, &target));
    EXPECT_EQ(g_stored, 0);

    // The key is the address of a field owned by the fixture's buffer, so the entry is dropped
    // before that buffer is destroyed.
    g_contents.clear();
    SetNestedStyleContentHooks(NestedStyleContentHooks());
}

// With the automatic-only variant, a style goes if its name is automatic and missing from the used
// names. "Unused" stays because it is a plain name, and "List+1" stays although its name looks
// automatic.
TEST(RemoveUnusedStylesTest, AutomaticOnlyKeepsNamedAndListStyles)
{
    wxRichTextStyleSheet sheet, other;
    Paragraph(sheet, "Used");
    Paragraph(sheet, "Unused");
    Paragraph(sheet, "Used+1");
    Paragraph(sheet, "Unused+1");
    Character(sheet, "Unused+2");
    sheet.AddBoxStyle(new wxRichTextBoxStyleDefinition("Box+1"));
    sheet.AddListStyle(new wxRichTextListStyleDefinition("List+1"));
    Paragraph(other, "Unused+1");
    Paragraph(other, "Keep");

    // The character and box lists stay empty, so the automatic styles of those two kinds count as
    // unused.
    wxArrayString paragraphs, characters, boxes;
    paragraphs.Add("Used");
    paragraphs.Add("Used+1");
    // Four definitions disappear but the result is 3, since "Unused+1" leaves both sheets and adds
    // one to the count. The others are "Unused+2" and "Box+1".
    EXPECT_EQ(RemoveUnusedAutomaticStyles(&sheet, &other, paragraphs, characters, boxes), 3);
    EXPECT_EQ(ParagraphStyleNames(sheet), (Names{"Used", "Unused", "Used+1"}));
    EXPECT_EQ(sheet.GetCharacterStyleCount(), 0u);
    EXPECT_EQ(sheet.GetBoxStyleCount(), 0u);
    EXPECT_EQ(sheet.GetListStyleCount(), 1u);
    EXPECT_EQ(ParagraphStyleNames(other), (Names{"Keep"}));

    // The final false extends the removal to plain names, so "Unused" now goes as well. The second
    // sheet is optional and may be null.
    EXPECT_EQ(RemoveUnusedStyles(&sheet, nullptr, paragraphs, characters, boxes, false), 1);
    EXPECT_EQ(ParagraphStyleNames(sheet), (Names{"Used", "Used+1"}));
}

// Here the used names are gathered from the buffer instead of being passed in: "Body+2" from the
// paragraph and "Em+1" from its text run.
TEST(RemoveUnusedStylesTest, ForContentCollectsTheNamesFirst)
{
    wxRichTextStyleSheet sheet;
    Paragraph(sheet, "Body");
    Paragraph(sheet, "Body+1");
    Paragraph(sheet, "Body+2");
    Character(sheet, "Em+1");
    wxRichTextBuffer buffer;
    buffer.DeleteChildren();
    AddStyledText(AddStyledParagraph(buffer, "Body+2"), "Em+1");
    EXPECT_EQ(RemoveUnusedStylesForContent(&sheet, nullptr, &buffer, true), 1);
    EXPECT_EQ(ParagraphStyleNames(sheet), (Names{"Body", "Body+2"}));
    // "Body" goes in this wider removal because no content names it. "Body+2" was made without a
    // base style, so the similar name does not protect it.
    EXPECT_EQ(RemoveUnusedStylesForContent(&sheet, nullptr, &buffer, false), 1);
    EXPECT_EQ(ParagraphStyleNames(sheet), (Names{"Body+2"}));
    EXPECT_EQ(CharacterStyleNames(sheet), (Names{"Em+1"}));
}

// An empty buffer passes, as no paragraph in it lacks a style. A box inside a styled paragraph has
// paragraphs of its own, and a single one with an empty style name makes the whole answer false.
TEST(AllParagraphsHaveStylesTest, NestedParagraphsCount)
{
    wxRichTextBuffer buffer;
    buffer.DeleteChildren();
    EXPECT_TRUE(AllParagraphsHaveStyles(&buffer));
    wxRichTextParagraph* paragraph = AddStyledParagraph(buffer, "Body");
    EXPECT_TRUE(AllParagraphsHaveStyles(&buffer));
    auto* box = new wxRichTextBox(paragraph);
    paragraph->AppendChild(box);
    box->DeleteChildren();
    wxRichTextParagraph* inner = AddStyledParagraph(*box, "");
    EXPECT_FALSE(AllParagraphsHaveStyles(&buffer));
    inner->GetAttributes().SetParagraphStyleName("Body");
    EXPECT_TRUE(AllParagraphsHaveStyles(&buffer));
}

// Moves paragraphs from "Current+N" styles to "Normal" or to a style based on it, keeping just the
// formatting that differs. "Other+1" has another prefix and "Current+9" has no definition in the
// sheet, so both paragraphs keep their names.
TEST(RebaseAutomaticParagraphStylesTest, CurrentStylesMoveOntoTheStandardBase)
{
    wxRichTextStyleSheet sheet;
    auto* normal = Paragraph(sheet, "Normal");
    normal->GetStyle().SetFontPointSize(11);
    auto* imported = Paragraph(sheet, "Current+1", "", true);
    imported->GetStyle().SetFontPointSize(11);
    // An explicit indent of zero still marks the attribute as set. It has to vanish in the new
    // style, because "Normal" without an indent gives the same result.
    imported->GetStyle().SetLeftIndent(0, 0);
    auto* plain = Paragraph(sheet, "Current+2");
    // The size equals that of "Normal" and nothing else is set, so no difference remains and the
    // paragraph can use "Normal" directly.
    plain->GetStyle().SetFontPointSize(11);
    Paragraph(sheet, "Other+1", "", true);
    wxRichTextBuffer buffer;
    buffer.DeleteChildren();
    wxRichTextParagraph* bold = AddStyledParagraph(buffer, "Current+1");
    wxRichTextParagraph* same = AddStyledParagraph(buffer, "Current+2");
    wxRichTextParagraph* other = AddStyledParagraph(buffer, "Other+1");
    wxRichTextParagraph* missing = AddStyledParagraph(buffer, "Current+9");

    // Two paragraphs are moved, but only the bold one needs a style with formatting of its own,
    // which fits the result of 1.
    EXPECT_EQ(RebaseAutomaticParagraphStyles(&buffer, &sheet), 1);
    const wxString made = bold->GetAttributes().GetParagraphStyleName();
    const wxRichTextParagraphStyleDefinition* style = sheet.FindParagraphStyle(made);
    ASSERT_TRUE(style);
    EXPECT_EQ(style->GetBaseStyle(), "Normal");
    EXPECT_EQ(style->GetStyle().GetFontWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_FALSE(style->GetStyle().HasLeftIndent());
    EXPECT_FALSE(style->GetStyle().HasFontSize());
    // The style leaves the size to its base, yet the paragraph's own attributes must carry the
    // resulting 11 points.
    EXPECT_EQ(bold->GetAttributes().GetFontSize(), 11);
    EXPECT_EQ(same->GetAttributes().GetParagraphStyleName(), "Normal");
    EXPECT_EQ(other->GetAttributes().GetParagraphStyleName(), "Other+1");
    EXPECT_EQ(missing->GetAttributes().GetParagraphStyleName(), "Current+9");
}

// Rebasing needs "Normal" in the sheet. Without it the result is 0, the paragraph keeps its name
// and no style is added.
TEST(RebaseAutomaticParagraphStylesTest, NoStandardBaseChangesNothing)
{
    wxRichTextStyleSheet sheet;
    Paragraph(sheet, "Current+1", "", true);
    wxRichTextBuffer buffer;
    buffer.DeleteChildren();
    wxRichTextParagraph* paragraph = AddStyledParagraph(buffer, "Current+1");
    EXPECT_EQ(RebaseAutomaticParagraphStyles(&buffer, &sheet), 0);
    EXPECT_EQ(paragraph->GetAttributes().GetParagraphStyleName(), "Current+1");
    EXPECT_EQ(sheet.GetParagraphStyleCount(), 1u);
}

// Runs the same setup in both directions. "Body" is missing from the target and is copied either
// way; "Normal" exists in both sheets with sizes 10 and 14, and the flag decides which one
// survives. "Body+1" is automatic and "Unused" is not referenced, so neither reaches the target.
TEST(SynchroniseUsedNamedStylesTest, TheWinningSheetGivesItsDefinitions)
{
    for (bool sourceWins : {true, false}) {
        SCOPED_TRACE(sourceWins);
        wxRichTextStyleSheet source, target;
        Paragraph(source, "Normal")->GetStyle().SetFontPointSize(10);
        Paragraph(source, "Body", "Normal");
        Paragraph(source, "Body+1", "Body", true);
        Paragraph(source, "Unused");
        Paragraph(target, "Normal")->GetStyle().SetFontPointSize(14);
        wxRichTextBuffer buffer;
        buffer.DeleteChildren();
        // No paragraph names "Normal"; it counts as used because it is the base of "Body". Both
        // paragraphs lead to it, yet it is handled once.
        AddStyledParagraph(buffer, "Body+1");
        AddStyledParagraph(buffer, "Body");

        // Body is copied; Normal is overwritten in the losing sheet once.
        EXPECT_EQ(SynchroniseUsedNamedStyles(&buffer, &source, &target, sourceWins), 2);
        EXPECT_EQ(ParagraphStyleNames(target), (Names{"Normal", "Body"}));
        // Both sheets must end with the winner's size: 10 when the source wins, 14 when the target
        // does.
        const int size = sourceWins ? 10 : 14;
        EXPECT_EQ(target.FindParagraphStyle("Normal")->GetStyle().GetFontSize(), size);
        EXPECT_EQ(source.FindParagraphStyle("Normal")->GetStyle().GetFontSize(), size);
    }
}

// The destination has no "Normal" to build on, so the new style has an empty base and must state
// the face and size itself, here Times New Roman at 12 points.
TEST(PrepareContentStylesTest, WithoutAReferenceStyleEveryUnnamedParagraphGetsFaceAndSize)
{
    wxRichTextStyleSheet content, destination;
    wxRichTextBuffer buffer;
    buffer.DeleteChildren();
    wxRichTextParagraph* plain = AddStyledParagraph(buffer, "");
    EXPECT_TRUE(PrepareContentStyles(&buffer, &content, &destination));
    const wxRichTextParagraphStyleDefinition* style =
        content.FindParagraphStyle(plain->GetAttributes().GetParagraphStyleName());
    ASSERT_TRUE(style);
    EXPECT_TRUE(style->GetBaseStyle().empty());
    EXPECT_EQ(style->GetStyle().GetFontFaceName(), "Times New Roman");
    EXPECT_EQ(style->GetStyle().GetFontSize(), 12);
}

// Covers direct formatting on unnamed paragraphs, on a paragraph and a run whose named styles are
// not defined, and on an unnamed run. The destination's "Normal" is the reference for the unnamed
// paragraphs.
TEST(PrepareContentStylesTest, DirectFormattingBecomesStyles)
{
    wxRichTextStyleSheet content, destination;
    auto* normal = Paragraph(destination, "Normal");
    normal->GetStyle().SetFontFaceName("Georgia");
    normal->GetStyle().SetFontPointSize(10);
    wxRichTextBuffer buffer;
    buffer.DeleteChildren();
    wxRichTextParagraph* plain = AddStyledParagraph(buffer, "");
    // The face matches the reference style, so nothing is left to record and the paragraph becomes
    // plain "Normal".
    plain->GetAttributes().SetFontFaceName("Georgia");
    wxRichTextParagraph* bold = AddStyledParagraph(buffer, "");
    bold->GetAttributes().SetFontWeight(wxFONTWEIGHT_BOLD);
    wxRichTextParagraph* named = AddStyledParagraph(buffer, "Imported");
    named->GetAttributes().SetAlignment(wxTEXT_ALIGNMENT_CENTRE);
    wxRichTextPlainText* italic = AddStyledText(bold, "");
    italic->GetAttributes().SetFontStyle(wxFONTSTYLE_ITALIC);
    // A link belongs to the single run. It must stay out of the style, or other text using that
    // style would become a link too.
    italic->GetAttributes().SetURL("https://example.com");
    wxRichTextPlainText* missingStyle = AddStyledText(named, "Quote");
    missingStyle->GetAttributes().SetFontUnderlined(true);

    // Without a content sheet there is nowhere to put the styles and the call returns false. The
    // true result of the next call shows that the work was still to be done.
    EXPECT_FALSE(PrepareContentStyles(&buffer, nullptr, &destination));
    EXPECT_TRUE(PrepareContentStyles(&buffer, &content, &destination));

    // "Normal" was defined only in the destination. It has to come into the content sheet, because
    // the plain paragraph uses it and the bold style is based on it.
    ASSERT_TRUE(content.FindParagraphStyle("Normal"));
    EXPECT_EQ(plain->GetAttributes().GetParagraphStyleName(), "Normal");
    const wxString boldName = bold->GetAttributes().GetParagraphStyleName();
    EXPECT_TRUE(IsAutomaticStyleName(boldName));
    const wxRichTextParagraphStyleDefinition* boldStyle = content.FindParagraphStyle(boldName);
    ASSERT_TRUE(boldStyle);
    EXPECT_EQ(boldStyle->GetBaseStyle(), "Normal");
    EXPECT_EQ(boldStyle->GetStyle().GetFontWeight(), wxFONTWEIGHT_BOLD);
    // Face and size come from the reference style.
    EXPECT_FALSE(boldStyle->GetStyle().HasFontFaceName());
    EXPECT_FALSE(boldStyle->GetStyle().HasFontSize());
    const wxRichTextParagraphStyleDefinition* imported = content.FindParagraphStyle("Imported");
    ASSERT_TRUE(imported);
    EXPECT_EQ(imported->GetStyle().GetAlignment(), wxTEXT_ALIGNMENT_CENTRE);
    // A named paragraph is measured against the container, not the reference style.
    EXPECT_EQ(imported->GetStyle().GetFontFaceName(), "Times New Roman");
    EXPECT_EQ(imported->GetStyle().GetFontSize(), 12);

    const wxString italicName = italic->GetAttributes().GetCharacterStyleName();
    const wxRichTextCharacterStyleDefinition* italicStyle = content.FindCharacterStyle(italicName);
    ASSERT_TRUE(italicStyle);
    EXPECT_EQ(italicStyle->GetStyle().GetFontStyle(), wxFONTSTYLE_ITALIC);
    EXPECT_FALSE(italicStyle->GetStyle().HasURL());
    const wxRichTextCharacterStyleDefinition* quote = content.FindCharacterStyle("Quote");
    ASSERT_TRUE(quote);
    EXPECT_TRUE(quote->GetStyle().GetFontUnderlined());
}

} // namespace
