/*
 * Checks how a footnote record is stored in object properties, how VisitFootnoteNote opens a note
 * for editing, and how the passes over style names reach the text inside notes. A note's text
 * lives as an encoded string in the properties of its object, so each access decodes it into a
 * separate box, and a change lasts only if it is encoded and stored again. The style passes get at
 * notes through hooks that are global to the process, which the template registry installs and the
 * fixture clears.
 */
#include "richtextutils/wxRichTextFootnote.h"

#include "richtextutils/AutomaticStyles.h"
#include "richtextutils/StyleReferences.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"

#include "richtextutils/RichTextObjectUtils.h"
#include "richtextutils/templates/wxRichTextImageField.h"
#include "richtextutils/wxRichTextBinaryStorage.h"

#include "FootnoteFixtures.h"
#include "SpecialObjectFixtures.h"
#include "StyleFixtures.h"

#include <gtest/gtest.h>

namespace {

using Names = quobe::test::StyleNames;
using quobe::test::AddFootnote;
using quobe::test::AddStyledParagraph;
using quobe::test::AddStyledText;
using quobe::test::NoteTemplate;
using quobe::test::ReadFootnote;
using quobe::test::ToNames;
using quobe::test::TwoDigits;

// Writes a filled record to an object and reads it back, then copies it directly. The two ways
// differ: the section title and the in-note flag are kept by the copy constructor but are not
// written as properties.
TEST(FootnoteRecordTest, FieldsTravelThroughTheObjectsProperties)
{
    wxRichTextFootnote footnote;
    // A new record has -1 for both document ids. Reading an object that lacks them gives 0
    // instead, as the next test shows.
    EXPECT_EQ(-1, footnote.m_docId1);
    EXPECT_EQ(-1, footnote.m_docId2);
    footnote.m_citation = "iv";
    footnote.m_bookmark1 = "fn1";
    footnote.m_bookmark2 = "fn1-note";
    footnote.m_docId1 = 12;
    footnote.m_docId2 = 40;
    footnote.m_order = 4;
    footnote.m_noteMode = 2;
    footnote.m_sectionTitle = "Chapter";
    footnote.m_inNote = true;
    footnote.GetContent().AddParagraph("The note");

    wxRichTextSpecialObject special;
    footnote.WriteToObject(special);
    EXPECT_EQ("12", special.GetProperty("DocId1"));
    // The version was never set on the record; writing marks the object with the current one.
    EXPECT_EQ("1", special.GetProperty("Version"));
    EXPECT_EQ("2", special.GetProperty("NoteMode"));

    const wxRichTextFootnote read(special);
    EXPECT_EQ("iv", read.m_citation);
    EXPECT_EQ("fn1", read.m_bookmark1);
    EXPECT_EQ("fn1-note", read.m_bookmark2);
    EXPECT_EQ(12, read.m_docId1);
    EXPECT_EQ(40, read.m_docId2);
    EXPECT_EQ(4, read.m_order);
    EXPECT_EQ(2, read.m_noteMode);
    EXPECT_EQ(1, read.GetVersion());
    EXPECT_EQ("The note", read.GetContent().GetText());
    // Never stored.
    EXPECT_EQ("", read.m_sectionTitle);
    EXPECT_FALSE(read.m_inNote);

    const wxRichTextFootnote copy(footnote);
    EXPECT_EQ("Chapter", copy.m_sectionTitle);
    EXPECT_TRUE(copy.m_inNote);
    EXPECT_EQ("The note", copy.GetContent().GetText());
}

// An object with no Version property counts as version 0, whose content is encoded with two
// digits. Writing it again brings both the version and the content to the current form.
TEST(FootnoteRecordTest, OlderObjectsWithoutOrderAndWithTwoDigitContent)
{
    wxRichTextSpecialObject special;
    special.SetProperty("Citation", "*");
    special.SetProperty("Content",
                        TwoDigits("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<richtext version=\"1.0.0.0\" "
                                  "xmlns=\"http://www.wxwidgets.org\"><paragraphlayout><paragraph><text>Old "
                                  "note</text></paragraph></paragraphlayout></richtext>"));
    wxRichTextFootnote footnote;
    // Set before reading to show that a missing Order keeps the value the record already had. A
    // missing document id does not behave this way and becomes 0.
    footnote.m_order = 7;
    footnote.ReadFromObject(special);
    EXPECT_EQ(7, footnote.m_order);
    EXPECT_EQ(0, footnote.GetVersion());
    EXPECT_EQ(0, footnote.m_docId1);
    EXPECT_EQ("Old note", footnote.GetContent().GetText());

    // Writes into the same object that held the old content. Version and content must change
    // together, since the version decides how the content is decoded.
    footnote.WriteToObject(special);
    EXPECT_EQ("1", special.GetProperty("Version"));
    EXPECT_EQ("7", special.GetProperty("Order"));
    EXPECT_EQ("Old note", wxRichTextFootnote(special).GetContent().GetText());
}

// VisitFootnoteNote returns whether the object was a footnote whose note was opened, not whether
// anything was stored. Storing depends on what the visitor returns.
TEST(FootnoteAccessTest, OnlyFootnotesAreOpenedAndOnlyChangedNotesWrittenBack)
{
    wxRichTextBuffer buffer, note;
    // Both buffers are emptied first, so the expected texts hold only the paragraphs added here.
    buffer.DeleteChildren();
    note.DeleteChildren();
    note.AddParagraph("first");
    wxRichTextParagraph* paragraph = AddStyledParagraph(buffer, "Body");
    wxRichTextField* footnote = AddFootnote(paragraph, note);
    auto* other = new wxRichTextField("bookmark", paragraph);
    other->GetProperties().SetProperty("object-name", wxString("bookmark"));
    paragraph->AppendChild(other);
    auto* legacy = new wxRichTextImage(paragraph);
    // In the older form the footnote is an image whose URL attribute carries the type, the
    // properties and the link in one string.
    legacy->GetAttributes().SetURL("object:type='footnote' Citation='2' URL='http://example.org'");
    paragraph->AppendChild(legacy);

    int visits = 0;
    // Makes a visitor that counts its calls, changes the note and returns the given flag. The
    // change is made in both cases, so a false flag shows that edits are dropped when the visitor
    // does not ask to store them.
    const auto addParagraph = [&visits](bool store) {
        return [&visits, store](wxRichTextParagraphLayoutBox& content) {
            ++visits;
            content.AddParagraph("added");
            return store;
        };
    };
    // Another kind of field, plain text and null are all turned down without calling the visitor,
    // as the count of zero confirms.
    EXPECT_FALSE(VisitFootnoteNote(other, addParagraph(true)));
    EXPECT_FALSE(VisitFootnoteNote(AddStyledText(paragraph, ""), addParagraph(true)));
    EXPECT_FALSE(VisitFootnoteNote(nullptr, addParagraph(true)));
    EXPECT_EQ(0, visits);

    // The visit succeeds but its paragraph is thrown away. That is why the next visit, which
    // stores, ends with "added" once and not twice.
    EXPECT_TRUE(VisitFootnoteNote(footnote, addParagraph(false)));
    EXPECT_EQ("first", ReadFootnote(footnote).GetContent().GetText());
    EXPECT_TRUE(VisitFootnoteNote(footnote, addParagraph(true)));
    EXPECT_EQ("first\nadded", ReadFootnote(footnote).GetContent().GetText());
    EXPECT_EQ("1", ReadFootnote(footnote).m_citation);

    // An object of the older form comes out in the current form, keeping its link.
    EXPECT_TRUE(IsFootnoteObject(legacy));
    EXPECT_TRUE(VisitFootnoteNote(legacy, addParagraph(true)));
    EXPECT_EQ("footnote", legacy->GetProperties().GetPropertyString("object-name"));
    EXPECT_EQ("http://example.org", legacy->GetAttributes().GetURL());
    EXPECT_EQ("2", ReadFootnote(legacy).m_citation);
    // Two visits to the field and one to the image.
    EXPECT_EQ(3, visits);
}

// The content cannot be decoded, so the visitor sees a note without its text. Even though it asks
// to store, the original string must stay, because writing back would replace the user's note with
// an empty one.
TEST(FootnoteAccessTest, AnUnreadableNoteIsNotReplacedByAnEmptyOne)
{
    wxRichTextParagraph paragraph;
    auto* field = new wxRichTextField("footnote", &paragraph);
    field->GetProperties().SetProperty("object-name", wxString("footnote"));
    field->GetProperties().SetProperty("Version", wxString("1"));
    field->GetProperties().SetProperty("Content", wxString("00XY00ZZ"));
    paragraph.AppendChild(field);
    EXPECT_TRUE(VisitFootnoteNote(field, [](wxRichTextParagraphLayoutBox&) { return true; }));
    EXPECT_EQ("00XY00ZZ", field->GetProperties().GetPropertyString("Content"));
}

// The passes over styles reach notes through what the process's template registry installs.
class NestedStyleContentTest : public testing::Test
{
protected:
    // Registers the templates and builds the index, then builds the document. The first paragraph
    // has the style "Body" and holds a text in "Strong" and a footnote; the footnote's own text
    // has the paragraph style "Note" and the character style "Note+1". A second "Body" paragraph
    // follows as child 1, which the image test uses.
    void SetUp() override
    {
        registry.Add(new NoteTemplate("footnote"));
        registry.Add(new NoteTemplate("comment"));
        registry.BuildIndex();

        buffer.DeleteChildren();
        wxRichTextParagraph* paragraph = AddStyledParagraph(buffer, "Body");
        AddStyledText(paragraph, "Strong");
        wxRichTextBuffer note;
        note.DeleteChildren();
        AddStyledText(AddStyledParagraph(note, "Note"), "Note+1");
        footnote = AddFootnote(paragraph, note);
        AddStyledParagraph(buffer, "Body");
    }
    // The hooks outlive the fixture unless they are replaced by empty ones. This runs before the
    // members are destroyed, so the registry still exists while its hooks are removed.
    void TearDown() override { SetNestedStyleContentHooks(NestedStyleContentHooks()); }

    wxRichTextSpecialObjectTemplates registry;
    wxRichTextBuffer buffer;
    // Belongs to the first paragraph of the buffer and is valid as long as that paragraph is.
    wxRichTextField* footnote = nullptr;
};

TEST_F(NestedStyleContentTest, TheRegistryInstallsTheStandardHooks)
{
    ASSERT_EQ(&registry, wxRichTextSpecialObjectTemplates::GetCurrent());
    EXPECT_TRUE(GetNestedStyleContentHooks().visitFootnote);
    EXPECT_TRUE(GetNestedStyleContentHooks().visitSpecialObjectContent);
    EXPECT_TRUE(GetNestedStyleContentHooks().getImageFieldAttributes);
}

// The first pass collects automatic styles, here only "Note+1", and the second the named ones.
// "Note" and "Note+1" occur solely inside the footnote, so finding them proves that its text was
// searched.
TEST_F(NestedStyleContentTest, UsedStylesIncludeThoseOfNotes)
{
    wxArrayString paragraphs, characters, boxes, lists;
    CollectUsedAutomaticStyleNames(&buffer, paragraphs, characters, boxes);
    EXPECT_EQ(ToNames(characters), (Names{"Note+1"}));
    EXPECT_TRUE(paragraphs.empty());

    // The arrays are used again, so they are emptied to let the second result stand by itself.
    paragraphs.clear();
    characters.clear();
    CollectUsedStyleNames(&buffer, paragraphs, characters, boxes, lists, StyleNameKind::Named);
    EXPECT_EQ(ToNames(paragraphs), (Names{"Body", "Note"}));
    EXPECT_EQ(ToNames(characters), (Names{"Strong"}));
    // Collecting reads notes; the object is not rewritten.
    EXPECT_EQ(footnote->GetProperties().GetPropertyString("Citation"), "1");
    EXPECT_FALSE(footnote->GetProperties().HasProperty("FieldValueLabel"));
}

// Old and new names are paired by position, and the empty arrays leave the other kinds of style
// alone.
TEST_F(NestedStyleContentTest, RenamingReachesIntoNotesAndStoresThem)
{
    const wxArrayString none;
    wxArrayString paragraphOld, paragraphNew, characterOld, characterNew;
    paragraphOld.Add("Note");
    paragraphNew.Add("Footnote Text");
    characterOld.Add("Note+1");
    characterNew.Add("Note+3");
    EXPECT_TRUE(RenameStyleReferences(&buffer, paragraphOld, paragraphNew, characterOld, characterNew, none,
                                      none, none, none));

    // Read from the field only after the renaming, since a record is a copy of what was stored at
    // that moment. It must also stay alive while the paragraph pointer below is used, because that
    // points into its content.
    const wxRichTextFootnote note = ReadFootnote(footnote);
    auto* paragraph = wxDynamicCast(note.GetContent().GetChild(0), wxRichTextParagraph);
    ASSERT_TRUE(paragraph);
    EXPECT_EQ("Footnote Text", paragraph->GetAttributes().GetParagraphStyleName());
    ASSERT_EQ(1u, paragraph->GetChildCount());
    EXPECT_EQ("Note+3", paragraph->GetChild(0)->GetAttributes().GetCharacterStyleName());
    EXPECT_EQ("1", ReadFootnote(footnote).m_citation);
}

// Both sheets define "Note+1", italic in the source and bold in the target. The copied definition
// therefore needs a new name in the target, and the text inside the footnote has to follow it.
TEST_F(NestedStyleContentTest, PastingCarriesTheAutomaticStylesOfNotes)
{
    wxRichTextStyleSheet source, target;
    source.AddParagraphStyle(new wxRichTextParagraphStyleDefinition("Note"));
    auto* emphasis = new wxRichTextCharacterStyleDefinition("Note+1");
    emphasis->GetStyle().SetFontStyle(wxFONTSTYLE_ITALIC);
    source.AddCharacterStyle(emphasis);
    // The target already has an automatic style of that name meaning something else.
    auto* clash = new wxRichTextCharacterStyleDefinition("Note+1");
    clash->GetStyle().SetFontWeight(wxFONTWEIGHT_BOLD);
    target.AddCharacterStyle(clash);

    EXPECT_TRUE(CopyStyleSheetWithAutomaticStyles(&source, &buffer, &target, &target));
    EXPECT_TRUE(target.FindParagraphStyle("Note"));
    const wxRichTextFootnote note = ReadFootnote(footnote);
    auto* paragraph = wxDynamicCast(note.GetContent().GetChild(0), wxRichTextParagraph);
    ASSERT_TRUE(paragraph && paragraph->GetChildCount() == 1);
    // The new name is taken from the note and not fixed by the test. What counts is that it
    // differs from the old one and leads to the italic definition.
    const wxString renamed = paragraph->GetChild(0)->GetAttributes().GetCharacterStyleName();
    EXPECT_NE("Note+1", renamed);
    const wxRichTextCharacterStyleDefinition* made = target.FindCharacterStyle(renamed);
    ASSERT_TRUE(made);
    EXPECT_EQ(wxFONTSTYLE_ITALIC, made->GetStyle().GetFontStyle());
}

// An image field has two places for style names: its own attributes and an encoded set in its
// "Attributes" property. The test gives each a different name to tell them apart.
TEST_F(NestedStyleContentTest, ImageFieldsKeepTheirStyleNamesInTheirAttributesProperty)
{
    auto* paragraph = wxDynamicCast(buffer.GetChild(1), wxRichTextParagraph);
    ASSERT_TRUE(paragraph);
    auto* field = new wxRichTextImageField(wxString(), paragraph);
    paragraph->AppendChild(field);
    field->GetAttributes().SetCharacterStyleName("Own");
    wxRichTextAttr kept;
    kept.SetCharacterStyleName("Picture+1");
    field->GetProperties().SetProperty("Attributes", AttributesToBinaryString(kept));

    wxArrayString paragraphs, characters, boxes, lists;
    CollectUsedStyleNames(&buffer, paragraphs, characters, boxes, lists);
    // Collecting finds "Own" from the field's own attributes and does not list "Picture+1" from
    // the property.
    EXPECT_EQ(ToNames(characters), (Names{"Strong", "Note+1", "Own"}));

    const wxArrayString none;
    wxArrayString characterOld, characterNew;
    characterOld.Add("Picture+1");
    characterNew.Add("Picture+2");
    // "Own" is offered for renaming as well. Only the name in the property changes; the one in the
    // field's own attributes stays.
    characterOld.Add("Own");
    characterNew.Add("Other");
    RenameStyleReferences(&buffer, none, none, characterOld, characterNew, none, none, none, none);
    EXPECT_EQ("Picture+2", AttributesFromBinaryString(field->GetProperties().GetPropertyString("Attributes"))
                               .GetCharacterStyleName());
    EXPECT_EQ("Own", field->GetAttributes().GetCharacterStyleName());
}

} // namespace
