/*
 * Checks how the content of a rich text note becomes a string of hexadecimal digits and is read
 * back. NoteWith builds a content, GetContentText or FourDigits gives its stored form, and
 * LoadContentText or LoadSpecialObjectContent reads it, with the version choosing two digits (0)
 * or four digits (1) per character. Further tests carry that text in the "Content" property of a
 * field through wxRichTextSpecialObject, change it and write it back. Where reuse of earlier reads
 * is checked, a scope object only has to be alive during the load; it is not passed to the loader.
 */
#include "richtextutils/wxRichTextBufferObjectInfo.h"

#include "RichTextFixtures.h"
#include "SpecialObjectFixtures.h"

#include <gtest/gtest.h>

namespace {

using quobe::test::NoteTemplate;
using quobe::test::RichTextTree;
using quobe::test::TestObjectTemplate;
using quobe::test::FourDigits;
using quobe::test::TwoDigits;

wxString ContentOf(const wxRichTextBufferObjectInfo& info)
{
    return info.GetContent().GetText();
}

// Ranges are updated once the paragraph is in, so the note can be stored at once. The version is
// left alone: code that calls LoadContentText on such a note sets it first.
wxRichTextBufferObjectInfo NoteWith(const wxString& text)
{
    wxRichTextBufferObjectInfo info;
    info.GetContent().AddParagraph(text);
    info.GetContent().UpdateRanges();
    return info;
}

// The XML the stored text holds, decoded from four digits per character.
wxString XmlOf(const wxString& contentText)
{
    // The bound i + 4 <= length drops an incomplete last group. 003C gives '<'. Surrogate halves
    // are not joined here, which is enough for finding an ASCII tag such as "<richtext".
    wxString xml;
    for (size_t i = 0; i + 4 <= contentText.length(); i += 4) {
        unsigned long unit = 0;
        contentText.Mid(i, 4).ToULong(&unit, 16);
        xml += wxUniChar(static_cast<wxUint32>(unit));
    }
    return xml;
}

// Hand-made stored forms of one paragraph holding the text: the toolkit itself writes characters
// beyond ASCII as references, older writers put them in as they were.
wxString HandMadeXml(const wxString& text)
{
    // The text goes in without escaping, so a caller must not pass '&' or '<' as plain characters:
    // the result would no longer be the XML it is meant to be.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<richtext version=\"1.0.0.0\" "
           "xmlns=\"http://www.wxwidgets.org\"><paragraphlayout><paragraph><text>" +
           text + "</text></paragraph></paragraphlayout></richtext>";
}

TEST(BufferObjectInfoTest, ContentTextRoundTrips)
{
    const wxString text = wxString::FromUTF8("Café \xF0\x9D\x84\x9E notes");
    const wxRichTextBufferObjectInfo note = NoteWith(text);
    const wxString stored = note.GetContentText();
    ASSERT_FALSE(stored.empty());
    // Whole groups of four make the length divisible by four, and the letters among the digits are
    // written in upper case.
    EXPECT_EQ(0u, stored.length() % 4);
    EXPECT_EQ(stored.Upper(), stored);
    EXPECT_NE(wxNOT_FOUND, XmlOf(stored).Find("<richtext"));

    wxRichTextBufferObjectInfo loaded;
    // The version must be set before loading, as it decides how many digits make one character.
    // Storing the loaded note again has to give the identical string.
    loaded.SetVersion(1);
    EXPECT_TRUE(loaded.LoadContentText(stored));
    EXPECT_EQ(text, ContentOf(loaded));
    EXPECT_EQ(stored, loaded.GetContentText());

    // Lower-case digits read the same.
    wxRichTextBufferObjectInfo lower;
    lower.SetVersion(1);
    lower.LoadContentText(stored.Lower());
    EXPECT_EQ(text, ContentOf(lower));
}

TEST(BufferObjectInfoTest, ReadingCharactersWrittenAsThemselves)
{
    const wxString text = wxString::FromUTF8("Café \xF0\x9D\x84\x9E");
    const wxString current = FourDigits(HandMadeXml(text));
    // é is one UTF-16 unit, 00E9. U+1D11E needs two: less 0x10000 it is 0xD11E, whose upper ten
    // bits 0x34 give D834 and whose lower ten bits 0x11E give DD1E.
    EXPECT_NE(wxNOT_FOUND, current.Find("00E9"));
    EXPECT_NE(wxNOT_FOUND, current.Find("D834DD1E"));
    wxRichTextBufferObjectInfo info;
    info.SetVersion(1);
    EXPECT_TRUE(info.LoadContentText(current));
    EXPECT_EQ(text, ContentOf(info));
}

TEST(BufferObjectInfoTest, OlderTextHasTwoDigitsPerCharacter)
{
    const wxString text = wxString::FromUTF8("Café");
    const wxString older = TwoDigits(HandMadeXml(text));
    EXPECT_NE(wxNOT_FOUND, older.Find("E9"));

    wxRichTextSpecialObject special;
    // No "Version" property is set, so the object counts as version 0 and its digits are taken in
    // pairs, where é is just E9.
    special.SetProperty("Content", older);
    wxRichTextBufferObjectInfo info(special);
    EXPECT_EQ(0, info.GetVersion());
    EXPECT_EQ(text, ContentOf(info));

    // Written back it becomes the current form.
    StoreSpecialObjectContent(info, special);
    EXPECT_EQ("1", special.GetProperty("Version"));
    EXPECT_NE(older, special.GetProperty("Content"));
    const wxRichTextBufferObjectInfo again(special);
    EXPECT_EQ(1, again.GetVersion());
    EXPECT_EQ(text, ContentOf(again));

    // The version is part of the comparison: both hold "Café", but info is still at 0 and again is
    // at 1. They are equal once the versions agree.
    EXPECT_FALSE(ContentEquals(info, again));
    info.SetVersion(1);
    EXPECT_TRUE(ContentEquals(info, again));
}

// The stored digits are UTF-16 units: each reaches the XML reader as the character it makes, an
// unpaired surrogate as U+FFFD.
TEST(BufferObjectInfoTest, EveryKindOfUnitReadsAsItsCharacter)
{
    // The units take the place of the bar in "a|b". In D800D800DC00 the first D800 has no partner
    // and becomes U+FFFD, while the second pairs with DC00 to U+10000. In dc00d800 the halves
    // stand in the wrong order, so both are unpaired. The "b" is a separate literal because it is
    // a hexadecimal digit and would otherwise be taken into the escape before it.
    const struct
    {
        const char* units;
        const char* content;
    } cases[] = {
        {"20AC", "a\xE2\x82\xAC" "b"},
        {"00E9", "a\xC3\xA9" "b"},
        {"D834DD1E", "a\xF0\x9D\x84\x9E" "b"},
        {"D800", "a\xEF\xBF\xBD" "b"},
        {"DC00", "a\xEF\xBF\xBD" "b"},
        {"D800D800DC00", "a\xEF\xBF\xBD\xF0\x90\x80\x80" "b"},
        {"dc00d800", "a\xEF\xBF\xBD\xEF\xBF\xBD" "b"},
    };
    for (const auto& c : cases) {
        wxString digits = FourDigits(HandMadeXml("a|b"));
        // 007C is the bar. Replacing it among the digits and not in the XML allows lone surrogates
        // to be put in, and a count of 1 proves that nothing else in the text was hit.
        ASSERT_EQ(1, digits.Replace("007C", c.units));
        wxRichTextBufferObjectInfo info;
        info.SetVersion(1);
        EXPECT_TRUE(info.LoadContentText(digits)) << c.units;
        EXPECT_EQ(wxString::FromUTF8(c.content), ContentOf(info)) << c.units;
    }
}

TEST(BufferObjectInfoTest, DamagedOrPartialText)
{
    const wxString stored = NoteWith("Text").GetContentText();
    struct Case
    {
        const char* what;
        wxString text;
        bool loads;
        const char* content;
    };
    // The third member is the result of LoadContentText, which is true even for text that cannot
    // be read as rich text: 0041004200430044 decodes to "ABCD", which is no XML, yet the call
    // answers true. Of these cases just the empty text gives false. A dangling "00A" is ignored,
    // and the note before it is read in full.
    const Case cases[] = {
        {"incomplete last group", stored + "00A", true, "Text"},
        {"not hexadecimal", "00G1" + stored, true, ""},
        {"not rich text", "0041004200430044", true, ""},
        {"cut short", stored.Left(stored.length() / 2), true, ""},
        {"empty", "", false, ""},
    };
    for (const Case& c : cases) {
        wxRichTextSpecialObject special;
        special.SetProperty("Content", c.text);
        special.SetProperty("Version", "1");
        wxRichTextBufferObjectInfo info = NoteWith("old");
        // The two ways of loading differ on unreadable text: this one replaces "old" with an empty
        // content, while the direct load further down keeps "old".
        LoadSpecialObjectContent(info, special);
        EXPECT_EQ(c.content, ContentOf(info)) << c.what;

        wxRichTextBufferObjectInfo direct = NoteWith("old");
        direct.SetVersion(1);
        EXPECT_EQ(c.loads, direct.LoadContentText(c.text)) << c.what;
        // Text that cannot be read leaves what was there.
        if (wxString(c.content).empty()) {
            EXPECT_EQ("old", ContentOf(direct)) << c.what;
        }
    }
}

// A scope hands out what it read before only for the very same stored text in the same form:
// an edited note, the same digits in the older two-digit form and a damaged text are read anew.
TEST(BufferObjectInfoTest, ReadScopeAnswersOnlyForTheSameStoredText)
{
    const wxString first = NoteWith("first").GetContentText();
    const wxString edited = NoteWith("edited").GetContentText();
    const wxString older = TwoDigits(HandMadeXml("older"));
    // The é appended after the digits is no hexadecimal digit and does not fill a group of four,
    // so the note in front of it still reads.
    const wxString damaged = FourDigits(HandMadeXml(wxString::FromUTF8("d\xC3\xA9j\xC3\xA0"))) + wxString::FromUTF8("\xC3\xA9");
    struct Step
    {
        const char* what;
        wxString text;
        int version;
        const char* content;
    };
    // The order matters, because each step runs against what the earlier ones left in the scope.
    // The older digits come first as version 0 and then as version 1, so an answer looked up by
    // text alone would wrongly give "older" instead of leaving "before".
    const Step steps[] = {
        {"first read", first, 1, "first"},
        {"read again", first, 1, "first"},
        {"after an edit", edited, 1, "edited"},
        {"the first text once more", first, 1, "first"},
        {"older form", older, 0, "older"},
        // The same digits taken four at a time are no rich text: what was there stays.
        {"older digits as the current form", older, 1, "before"},
        {"a character past the last group", damaged, 1, "d\xC3\xA9j\xC3\xA0"},
        {"that text again", damaged, 1, "d\xC3\xA9j\xC3\xA0"},
    };
    // One scope spans the whole loop. The paragraph added at the end of a step would turn up in
    // "read again" if the loaded content were shared with the scope.
    wxRichTextContentReadScope scope;
    for (const Step& step : steps) {
        wxRichTextBufferObjectInfo info = NoteWith("before");
        info.SetVersion(step.version);
        EXPECT_TRUE(info.LoadContentText(step.text)) << step.what;
        EXPECT_EQ(wxString::FromUTF8(step.content), ContentOf(info)) << step.what;
        // What the scope keeps is never handed out to be changed.
        info.GetContent().AddParagraph("changed");
    }
}

TEST(BufferObjectInfoTest, CopyingContentInAndOut)
{
    wxRichTextBufferObjectInfo note = NoteWith("note");
    wxRichTextBuffer buffer;
    buffer.AddParagraph("one");
    buffer.AddParagraph("two");
    // CopyTo replaces the buffer's paragraphs "one" and "two" and does not append to them;
    // CopyFrom replaces the note's content in the same way.
    note.CopyTo(&buffer);
    EXPECT_EQ("note", buffer.GetText());

    buffer.AddParagraph("more");
    note.CopyFrom(&buffer);
    EXPECT_EQ("note\nmore", ContentOf(note));

    wxRichTextBufferObjectInfo copy;
    // Assignment makes an independent content: neither resetting the version of the source nor
    // deleting its paragraphs reaches the copy.
    copy = note;
    note.ResetVersion();
    EXPECT_EQ("note\nmore", ContentOf(copy));
    note.GetContent().DeleteChildren();
    EXPECT_EQ("note\nmore", ContentOf(copy));
}

TEST(BufferObjectInfoTest, OnlyCurrentFormObjectsOfContentKindsHaveContent)
{
    wxRichTextSpecialObjectTemplates registry;
    // Constructing a registry makes it the current one, which is how SpecialObjectHasContent can
    // find the kinds although it gets just the object.
    ASSERT_EQ(&registry, wxRichTextSpecialObjectTemplates::GetCurrent());
    registry.Add(new NoteTemplate("footnote"));
    registry.Add(new TestObjectTemplate("bookmark"));

    wxRichTextBuffer buffer;
    RichTextTree t;
    auto* paragraph = t.Paragraph(&buffer, "P");
    wxRichTextField* footnote = t.Field(paragraph, "footnote", "footnote");
    footnote->GetProperties().SetProperty("object-name", wxString("footnote"));
    wxRichTextField* bookmark = t.Field(paragraph, "bookmark", "bookmark");
    bookmark->GetProperties().SetProperty("object-name", wxString("bookmark"));
    wxRichTextField* unknown = t.Field(paragraph, "unknown", "unknown");
    unknown->GetProperties().SetProperty("object-name", wxString("unknown"));
    // The image names a kind that does have content, but through the older form in its URL
    // attribute and not through an "object-name" property, so the answer is false.
    wxRichTextImage* legacy = t.Image(paragraph, "legacy");
    wxRichTextAttr attributes;
    attributes.SetURL("object:type='footnote'");
    legacy->SetAttributes(attributes);

    EXPECT_TRUE(SpecialObjectHasContent(footnote));
    EXPECT_FALSE(SpecialObjectHasContent(bookmark));
    EXPECT_FALSE(SpecialObjectHasContent(unknown));
    EXPECT_FALSE(SpecialObjectHasContent(legacy));
    EXPECT_FALSE(SpecialObjectHasContent(nullptr));
}

TEST(BufferObjectInfoTest, ChangingNestedContentAndWritingItBack)
{
    wxRichTextBuffer buffer;
    RichTextTree t;
    wxRichTextField* field = t.Field(t.Paragraph(&buffer, "P"), "footnote", "footnote");
    {
        wxRichTextSpecialObject special;
        special.SetTemplateName("footnote");
        StoreSpecialObjectContent(NoteWith("before"), special);
        special.StoreInObject(field, true);
    }

    // Read anew from the field, so whatever is found here has passed through the field's
    // properties.
    wxRichTextSpecialObject special(field, wxString());
    wxRichTextBufferObjectInfo info;
    LoadSpecialObjectContent(info, special);
    wxRichTextBuffer scratch;
    info.CopyTo(&scratch);
    EXPECT_EQ("before", scratch.GetText());

    scratch.AddParagraph("after");
    info.CopyFrom(&scratch);
    StoreSpecialObjectContent(info, special);
    special.StoreInObject(field, true);

    wxRichTextBuffer target;
    // Given a buffer as well, the constructor fills it with the content it reads from the field,
    // so info and buffer show the same text.
    const wxRichTextBufferObjectInfo reread(field, &target);
    EXPECT_EQ("before\nafter", ContentOf(reread));
    EXPECT_EQ("before\nafter", target.GetText());
    EXPECT_EQ("footnote", field->GetProperties().GetPropertyString("object-name"));
}

// A pass reads only the object's content; writing changed content back keeps every other property
// the object has, and content that could not be read is left as it is stored.
TEST(BufferObjectInfoTest, APassOverAnObjectsContentKeepsItsOtherProperties)
{
    wxRichTextSpecialObjectTemplates registry;
    registry.Add(new NoteTemplate("footnote"));
    wxRichTextBuffer buffer;
    RichTextTree t;
    wxRichTextField* field = t.Field(t.Paragraph(&buffer, "P"), "footnote", "footnote");
    {
        wxRichTextSpecialObject special;
        special.SetTemplateName("footnote");
        special.SetProperty("Citation", "7");
        special.SetProperty("Bookmark1", "ref_start");
        StoreSpecialObjectContent(NoteWith("before"), special);
        special.StoreInObject(field, true);
    }
    // A copy and not a reference, since the field's properties change below and are compared with
    // this state.
    const wxRichTextProperties original = field->GetProperties();

    wxString seen;
    // The callback's result tells whether it changed the content. With false nothing is written
    // back, so the properties stay equal to the copy.
    EXPECT_TRUE(VisitSpecialObjectContent(field, [&](wxRichTextParagraphLayoutBox& content) {
        seen = content.GetText();
        return false;
    }));
    EXPECT_EQ("before", seen);
    EXPECT_TRUE(original == field->GetProperties());

    EXPECT_TRUE(VisitSpecialObjectContent(field, [](wxRichTextParagraphLayoutBox& content) {
        content.AddParagraph("after");
        return true;
    }));
    const wxRichTextProperties& written = field->GetProperties();
    EXPECT_EQ("before\nafter", ContentOf(wxRichTextBufferObjectInfo(field)));
    EXPECT_EQ("7", written.GetPropertyString("Citation"));
    EXPECT_EQ("ref_start", written.GetPropertyString("Bookmark1"));
    EXPECT_EQ("footnote", written.GetPropertyString("object-name"));
    // An equal count shows that writing back replaced the stored content without adding or losing
    // a property.
    EXPECT_EQ(original.GetCount(), written.GetCount());

    // X, Y and Z are no hexadecimal digits. The visit still returns true and the callback claims a
    // change, but the stored text must survive.
    field->GetProperties().SetProperty("Content", wxString("00XY00ZZ"));
    EXPECT_TRUE(VisitSpecialObjectContent(field, [](wxRichTextParagraphLayoutBox&) { return true; }));
    EXPECT_EQ("00XY00ZZ", field->GetProperties().GetPropertyString("Content"));
    EXPECT_EQ("7", field->GetProperties().GetPropertyString("Citation"));
}

// A store lent to one scope after another hands out, in the later scope, what the earlier one read;
// each stored text has its own content, and past its limit the store lets go of what it kept.
TEST(BufferObjectInfoTest, AStoreLentToScopesKeepsWhatEachReadWithinItsLimit)
{
    const wxString first = NoteWith("First note").GetContentText();
    const wxString second = NoteWith("Second note").GetContentText();
    // Starts from a new info each time, so the text returned can come just from this load, under
    // whichever scope is alive at the call.
    auto read = [](const wxString& stored) {
        wxRichTextBufferObjectInfo info;
        info.SetVersion(1);
        info.LoadContentText(stored);
        return ContentOf(info);
    };
    wxRichTextContentReadStore store;
    {
        wxRichTextContentReadScope scope(store);
        EXPECT_EQ("First note", read(first));
    }
    EXPECT_EQ(1u, store.GetCount()) << "kept after its scope";
    {
        wxRichTextContentReadScope scope(store);
        EXPECT_EQ("First note", read(first));
        EXPECT_EQ("Second note", read(second)) << "another text is read for itself";
    }
    EXPECT_EQ(2u, store.GetCount());
    // A scope of its own inside keeps its own: the lent store gets nothing from it.
    {
        wxRichTextContentReadScope lent(store);
        wxRichTextContentReadScope own;
        EXPECT_EQ("Third", read(NoteWith("Third").GetContentText()));
    }
    EXPECT_EQ(2u, store.GetCount());

    // Room for about one stored text: keeping the second lets the first go.
    const size_t firstBytes = first.length();
    // With a limit of one and a half times the first text, either note fits but not both: if the
    // first took 1000 digits, the limit would be 1500 and the two would need about 2000.
    wxRichTextContentReadStore small(firstBytes + firstBytes / 2);
    {
        wxRichTextContentReadScope scope(small);
        EXPECT_EQ("First note", read(first));
        EXPECT_EQ("Second note", read(second));
        EXPECT_EQ("First note", read(first)) << "read again after it was let go";
    }
    EXPECT_EQ(1u, small.GetCount());
}

} // namespace
