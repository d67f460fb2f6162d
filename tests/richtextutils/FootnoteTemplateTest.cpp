/*
 * Checks the footnote template, the footnote record and the array of records: names, export flags,
 * labels, bookmarks, ODT output and storage inside a document. MakeNote builds a record and
 * MakeSpecial writes it into a special object, which is what the template's methods read. The way
 * back is FindFootnotes, which gives the fields of a document, and ReadNote, which turns one into
 * a record again. The ODT switch and the note paragraph style are static settings of the template
 * class, so the fixture puts them back after each test.
 */
#include "formats/wxRichTextODTHandler.h"
#include "richtextutils/templates/wxRichTextFootnoteObjectTemplate.h"
#include "richtextutils/wxRichTextBinaryStorage.h"
#include "richtextutils/wxRichTextFieldTypeSpecialObject.h"
#include "richtextutils/wxRichTextFootnote.h"
#include "richtextutils/wxRichTextObjectIterator.h"
#include "richtextutils/wxRichTextSpecialObject.h"

#include "RichTextFixtures.h"
#include "SpecialObjectFixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using quobe::test::ChildAt;
using quobe::test::TwoDigits;

// Derives both bookmarks from the citation, so "2" gives "start-2" and "end-2", and the array test
// can search for a note by either. Both document ids are 5, which lets the equality test change
// one at a time to 6.
wxRichTextFootnote MakeNote(const wxString& citation, const wxString& text)
{
    wxRichTextFootnote footnote;
    footnote.m_citation = citation;
    footnote.m_bookmark1 = "start-" + citation;
    footnote.m_bookmark2 = "end-" + citation;
    footnote.m_docId1 = 5;
    footnote.m_docId2 = 5;
    // An empty text leaves the content with no paragraph at all, rather than with one empty
    // paragraph.
    if (!text.empty())
        footnote.GetContent().AddParagraph(text);
    return footnote;
}

// A footnote object of the template, made from the record.
wxRichTextSpecialObject MakeSpecial(wxRichTextFootnoteObjectTemplate& kind,
                                    const wxRichTextFootnote& footnote)
{
    wxRichTextSpecialObject special(&kind);
    footnote.WriteToObject(special);
    return special;
}

// Collects the footnote fields in document order, going down into nested containers. The pointers
// still belong to the document, so an entry is dead once its object is removed, and the search has
// to be run again after a deletion. The cast expects each footnote to be held by a
// wxRichTextField.
std::vector<wxRichTextField*> FindFootnotes(wxRichTextParagraphLayoutBox& container)
{
    std::vector<wxRichTextField*> found;
    wxRichTextObjectIterator it;
    it.Init(&container, wxRichTextObjectIterator::Descend);
    for (it.FirstObject(); it.IsInlineObject(); it.NextObject()) {
        if (IsFootnoteObject(it.GetObject()))
            found.push_back(wxDynamicCast(it.GetObject(), wxRichTextField));
    }
    return found;
}

// The record is built from the object's properties and returned by value. Editing it does not
// touch the document; a change has to go back through WriteToObject and then StoreInObject.
wxRichTextFootnote ReadNote(const wxRichTextObject* object)
{
    wxRichTextSpecialObject special;
    special.ReadFromObject(object);
    return wxRichTextFootnote(special);
}

// Fixture for the tests that need a template. GoogleTest builds a new fixture for each test, so
// m_kind is never shared between tests, but the static settings of its class are.
class FootnoteTemplateTest : public ::testing::Test
{
protected:
    // Without this reset, a test that turns native notes off or sets a paragraph style would
    // change the ODT output seen by whichever test runs next in the process.
    void TearDown() override
    {
        wxRichTextFootnoteObjectTemplate::SetNativeODTNotes(true);
        wxRichTextFootnoteObjectTemplate::SetNoteParagraphStyle(wxString());
    }

    wxRichTextFootnoteObjectTemplate m_kind;
};

TEST_F(FootnoteTemplateTest, IdentityAndDeclaredProperties)
{
    EXPECT_EQ("footnote", m_kind.GetName());
    EXPECT_EQ("Footnote", m_kind.GetDisplayName());
    EXPECT_EQ("A footnote or endnote.", m_kind.GetDescription());
    EXPECT_EQ("Footnote", m_kind.GetMenuLabel());
    EXPECT_EQ(wxColour(183, 255, 183), m_kind.GetBackgroundColour());
    // The fatal form is needed here, because the next line asks the bitmap for its size.
    ASSERT_TRUE(m_kind.GetBitmap().IsOk());
    EXPECT_EQ(wxSize(16, 16), m_kind.GetBitmap().GetSize());
    ASSERT_NE(nullptr, m_kind.GetFieldType());
    EXPECT_EQ("footnote", m_kind.GetFieldType()->GetName());
    EXPECT_EQ("note", m_kind.GetFieldType()->GetLabel());
    EXPECT_TRUE(m_kind.HasContent(nullptr));

    // The order matters, since the loop below compares by position. Order and NoteMode are not
    // declared here, although the record does write them as properties.
    const char* const names[] = {"Citation", "Bookmark1", "Bookmark2", "DocId1",
                                 "DocId2",   "Content",   "Version"};
    const tlProperties& defaults = m_kind.GetDefaultProperties();
    // Stops the test on a wrong count, so that GetNth is not called past the end of the list.
    ASSERT_EQ(7u, defaults.GetCount());
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(names[i], defaults.GetNth(i)->GetName());
    EXPECT_EQ("0", defaults.GetString("Version"));
    EXPECT_EQ("The object version.", defaults.FindProperty("Version")->GetHelp());

    // The caller owns the clone, hence the unique_ptr. The class info check shows that the copy is
    // a full footnote template and not just an object of the base class.
    std::unique_ptr<wxRichTextSpecialObjectTemplate> clone(m_kind.Clone());
    EXPECT_TRUE(clone->IsKindOf(wxCLASSINFO(wxRichTextFootnoteObjectTemplate)));
    EXPECT_EQ("footnote", clone->GetName());
}

// The formats argument is a set of bits. With native notes on, bit 4 gives 0x49 and bit 1 alone
// gives 0x09. With both set (5), the result is still 0x49. Turning native notes off takes 0x40
// away, so 4 then gives the same 0x09 as 1. Values with neither bit (2, 8, 0) give no flags.
TEST_F(FootnoteTemplateTest, ExportFlagsAndWriters)
{
    wxRichTextSpecialObject special(&m_kind);
    struct Case
    {
        bool native;
        int formats;
        int flags;
    };
    const Case cases[] = {{true, 4, 0x49},  {false, 4, 0x09}, {true, 5, 0x49}, {true, 1, 0x09},
                          {false, 1, 0x09}, {true, 2, 0},     {true, 8, 0},    {true, 0, 0}};
    for (const Case& c : cases) {
        // The setting is static, so it must be set before each call; a case would otherwise run
        // with the value left by the one before it.
        wxRichTextFootnoteObjectTemplate::SetNativeODTNotes(c.native);
        EXPECT_EQ(c.flags, m_kind.GetExportFlags(special, nullptr, c.formats))
            << "native " << c.native << " formats " << c.formats;
    }
    EXPECT_TRUE(m_kind.CanExportHTML(special, nullptr));
    EXPECT_TRUE(m_kind.CanExportODT(special, nullptr));
    EXPECT_FALSE(m_kind.CanExportText(special, nullptr));
    // HTML export is allowed, yet the template adds no markup of its own around the object.
    EXPECT_EQ("", m_kind.GetHTMLStart(special, nullptr, 1, nullptr, nullptr));
    EXPECT_EQ("", m_kind.GetHTMLEnd(special, nullptr, 1));
}

// A note offers only its first bookmark as a bookmark of the document, while the list of property
// names holds both.
TEST_F(FootnoteTemplateTest, BookmarksOfANote)
{
    wxRichTextSpecialObject special(&m_kind);
    wxArrayString bookmarks;
    // Neither property is set yet, so the result is false and nothing is added to the array. The
    // same array is passed again below, where it must end up with exactly one entry.
    EXPECT_FALSE(m_kind.GetBookmarks(special, bookmarks));
    special.SetProperty("Bookmark1", "ref_start");
    special.SetProperty("Bookmark2", "ref_end");
    EXPECT_TRUE(m_kind.GetBookmarks(special, bookmarks));
    EXPECT_EQ(wxArrayString(1, wxString("ref_start")), bookmarks);

    wxArrayString names;
    EXPECT_TRUE(m_kind.GetBookmarkPropertyNames(special, names));
    ASSERT_EQ(2u, names.size());
    EXPECT_EQ("Bookmark1", names[0]);
    EXPECT_EQ("Bookmark2", names[1]);
}

// The limit counts the dots. Twenty characters pass unchanged, while twenty-one are cut to the
// first seventeen plus "...", which makes twenty again.
TEST_F(FootnoteTemplateTest, LabelIsTheFirstParagraphCutAfterTwentyCharacters)
{
    struct Case
    {
        wxString text;
        wxString label;
    };
    const Case cases[] = {{"", ""},
                          {"Short note", "Short note"},
                          {"12345678901234567890", "12345678901234567890"},
                          {"123456789012345678901", "12345678901234567..."}};
    for (const Case& c : cases) {
        wxRichTextFootnote footnote = MakeNote("1", c.text);
        // Follows the case's own text, so a label built from the whole content instead of the
        // first paragraph would show up as a failure.
        footnote.GetContent().AddParagraph("Second paragraph is never shown");
        // MakeNote added no paragraph for the empty text, so the line above has just become the
        // first one. Removing it gives a note without any paragraph, whose label must be empty.
        if (c.text.empty())
            footnote.GetContent().DeleteChildren();
        wxRichTextSpecialObject special = MakeSpecial(m_kind, footnote);
        // The label is not returned but stored in the special object as its FieldValueLabel
        // property.
        m_kind.UpdateLabel(special);
        EXPECT_EQ(c.label, special.GetProperty("FieldValueLabel")) << c.text;
    }
}

// IsEqual ignores the order, the section title and the text of the note. Two notes with different
// texts can therefore be equal, and code that cares about the text has to compare it separately,
// as the document test below does.
TEST(FootnoteRecordEqualityTest, OnlyTheNumberingFieldsAreCompared)
{
    const wxRichTextFootnote base = MakeNote("1", "Text");
    const std::vector<std::pair<const char*, std::function<void(wxRichTextFootnote&)>>> same = {
        {"order", [](wxRichTextFootnote& f) { f.m_order = 9; }},
        {"section title", [](wxRichTextFootnote& f) { f.m_sectionTitle = "Chapter 2"; }},
        {"text", [](wxRichTextFootnote& f) { f.GetContent().AddParagraph("More"); }},
    };
    for (const auto& change : same) {
        // Each change starts from a fresh copy of the base, so a failure points at one field only.
        wxRichTextFootnote other(base);
        change.second(other);
        EXPECT_TRUE(base.IsEqual(other)) << change.first;
    }
    // Each entry changes a single field, and that alone must break equality. The "bookmark case"
    // entry turns "start-1" into "START-1", so bookmarks are compared with regard to case.
    const std::vector<std::pair<const char*, std::function<void(wxRichTextFootnote&)>>> different = {
        {"citation", [](wxRichTextFootnote& f) { f.m_citation = "2"; }},
        {"bookmark 1", [](wxRichTextFootnote& f) { f.m_bookmark1 = "x"; }},
        {"bookmark 2", [](wxRichTextFootnote& f) { f.m_bookmark2 = "x"; }},
        {"bookmark case", [](wxRichTextFootnote& f) { f.m_bookmark1.MakeUpper(); }},
        {"document 1", [](wxRichTextFootnote& f) { f.m_docId1 = 6; }},
        {"document 2", [](wxRichTextFootnote& f) { f.m_docId2 = 6; }},
        {"in note", [](wxRichTextFootnote& f) { f.m_inNote = true; }},
        {"note mode", [](wxRichTextFootnote& f) { f.m_noteMode = 2; }},
        {"version", [](wxRichTextFootnote& f) { f.SetVersion(1); }},
    };
    for (const auto& change : different) {
        wxRichTextFootnote other(base);
        change.second(other);
        EXPECT_FALSE(base.IsEqual(other)) << change.first;
    }
}

// Follows one array through adding, inserting, finding, copying and removing. The later indexes
// depend on the earlier steps, so a new step in the middle shifts the numbers expected after it.
TEST(FootnoteArrayTest, OwnsCopiesAndFindsByEitherBookmark)
{
    wxRichTextFootnoteArray notes;
    wxRichTextFootnote one = MakeNote("1", "One");
    // The second argument is the number of copies to add, and zero adds nothing.
    notes.Add(one, 0);
    EXPECT_TRUE(notes.IsEmpty());
    notes.Add(one);
    // Changing the source after adding it shows that the array holds its own copy.
    one.m_citation = "changed";
    EXPECT_EQ("1", notes[0].m_citation);

    notes.Add(MakeNote("2", "Two"), 2);
    notes.Insert(MakeNote("0", "Zero"), 0);
    // Index 100 is beyond the four notes present, so the note goes to the end. The array now reads
    // 0, 1, 2, 2, 9.
    notes.Insert(MakeNote("9", "Nine"), 100);
    ASSERT_EQ(5u, notes.GetCount());
    const char* const order[] = {"0", "1", "2", "2", "9"};
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(order[i], notes[i].m_citation);

    // Two notes carry the same bookmarks, at 2 and 3, and the first one is returned. The search
    // respects case, and it gives -1 for no match as well as for an empty name.
    EXPECT_EQ(2, notes.FindByBookmark("start-2"));
    EXPECT_EQ(2, notes.FindByBookmark("end-2"));
    EXPECT_EQ(-1, notes.FindByBookmark("END-2"));
    EXPECT_EQ(-1, notes.FindByBookmark(""));

    // The copy has records of its own: renaming its first note leaves the original at "0".
    wxRichTextFootnoteArray copy(notes);
    copy[0].m_citation = "copy";
    EXPECT_EQ("0", notes[0].m_citation);
    EXPECT_EQ("Zero", copy[0].GetContent().GetText());

    // 5 equals the count, one past the last index, so nothing is removed. The next call takes two
    // notes from index 1, leaving 0, 2, 9.
    notes.RemoveAt(5);
    notes.RemoveAt(1, 2);
    ASSERT_EQ(3u, notes.GetCount());
    EXPECT_EQ("2", notes[1].m_citation);
    // Asks for ten notes where only two follow, so the count is cut to what is there and "0"
    // remains.
    notes.RemoveAt(1, 10);
    EXPECT_EQ(1u, notes.GetCount());

    notes = copy;
    EXPECT_EQ(5u, notes.GetCount());
    notes.Clear();
    EXPECT_TRUE(notes.IsEmpty());
}

// Tests of the native ODT form. None of them turns native notes on; they rely on that being the
// state at the start of a test, which the inherited TearDown restores.
class NativeODTNoteTest : public FootnoteTemplateTest
{
protected:
    // GetODTStart takes the handler by pointer and asks it for the endnotes mode. Tests that don't
    // depend on that mode pass null instead.
    wxRichTextODTHandler* Writer() { return &m_writer; }
    wxRichTextODTHandler m_writer;
};

// Mode 1 is always written as a footnote and mode 2 always as an endnote. Mode 0 leaves the choice
// to the endnotes mode set on the handler.
TEST_F(NativeODTNoteTest, NoteClassFollowsTheModeAndTheProject)
{
    struct Case
    {
        int noteMode;
        bool endnotesMode;
        const char* noteClass;
    };
    const Case cases[] = {{0, false, "footnote"}, {0, true, "endnote"}, {1, true, "footnote"},
                          {2, false, "endnote"},  {2, true, "endnote"}, {1, false, "footnote"}};
    wxRichTextField field("footnote");
    for (const Case& c : cases) {
        wxRichTextFootnote footnote = MakeNote("3", "Text");
        footnote.m_bookmark1 = "ref_footnotebookmark_start_57_2_3";
        footnote.m_noteMode = c.noteMode;
        m_writer.SetEndnotesMode(c.endnotesMode);
        const wxRichTextSpecialObject special = MakeSpecial(m_kind, footnote);
        // The first bookmark becomes the id of the note element and the citation becomes its
        // visible mark. The body element is left open, to be closed by GetODTEnd.
        EXPECT_EQ(wxString("<text:note text:id=\"ref_footnotebookmark_start_57_2_3\" text:note-class=\"") +
                      c.noteClass + "\"><text:note-citation>3</text:note-citation><text:note-body>",
                  m_kind.GetODTStart(special, &field, 4, nullptr, Writer()))
            << c.noteMode << " " << c.endnotesMode;
    }
    // The closing tags don't depend on the note, so an object without properties is enough here.
    wxRichTextSpecialObject special(&m_kind);
    EXPECT_EQ("</text:note-body></text:note>", m_kind.GetODTEnd(special, &field, 4));
}

// Ampersands, angle brackets and double quotes are replaced by entities, both in the id attribute
// and in the citation text, while the apostrophe stays as it is. With no handler given, this note
// is written as a footnote.
TEST_F(NativeODTNoteTest, CitationAndBookmarkAreEscaped)
{
    wxRichTextFootnote footnote = MakeNote("<a&b> \"it's\"", "");
    footnote.m_bookmark1 = "x\"y";
    const wxRichTextSpecialObject special = MakeSpecial(m_kind, footnote);
    wxRichTextField field("footnote");
    EXPECT_EQ("<text:note text:id=\"x&quot;y\" text:note-class=\"footnote\"><text:note-citation>"
              "&lt;a&amp;b&gt; &quot;it's&quot;</text:note-citation><text:note-body>",
              m_kind.GetODTStart(special, &field, 4, nullptr, nullptr));
}

// Native output is given for a field or an image, but not for plain text or a null object. With
// the switch off, the start and the end are both empty, so the tags stay paired.
TEST_F(NativeODTNoteTest, NothingForOtherObjectsOrWithoutNativeNotes)
{
    const wxRichTextSpecialObject special = MakeSpecial(m_kind, MakeNote("1", "Text"));
    wxRichTextField field("footnote");
    wxRichTextImage image;
    wxRichTextPlainText text("x");
    EXPECT_NE("", m_kind.GetODTStart(special, &image, 4, nullptr, nullptr));
    EXPECT_EQ("", m_kind.GetODTStart(special, &text, 4, nullptr, nullptr));
    EXPECT_EQ("", m_kind.GetODTStart(special, nullptr, 4, nullptr, nullptr));
    wxRichTextFootnoteObjectTemplate::SetNativeODTNotes(false);
    EXPECT_EQ("", m_kind.GetODTStart(special, &field, 4, nullptr, nullptr));
    EXPECT_EQ("", m_kind.GetODTEnd(special, &field, 4));
}

// Besides returning markup, GetODTStart fills the buffer it is given with the paragraphs of the
// note. The return value is of no interest here.
TEST_F(NativeODTNoteTest, BodyGetsTheNoteTextInTheNoteStyle)
{
    wxRichTextFootnote footnote = MakeNote("1", "First");
    footnote.GetContent().AddParagraph("Second");
    const wxRichTextSpecialObject special = MakeSpecial(m_kind, footnote);
    wxRichTextField field("footnote");

    wxRichTextBuffer body;
    m_kind.GetODTStart(special, &field, 4, &body, nullptr);
    EXPECT_EQ("First\nSecond", body.GetText());
    EXPECT_EQ("",
              wxDynamicCast(body.GetChild(0), wxRichTextParagraph)->GetAttributes().GetParagraphStyleName());

    wxRichTextFootnoteObjectTemplate::SetNoteParagraphStyle("Footnote");
    // A second buffer keeps the styled paragraphs apart from the unstyled ones of the first call.
    wxRichTextBuffer styled;
    m_kind.GetODTStart(special, &field, 4, &styled, nullptr);
    ASSERT_EQ(2u, styled.GetChildCount());
    for (size_t i = 0; i < 2; ++i)
        EXPECT_EQ("Footnote", styled.GetChild(i)->GetAttributes().GetParagraphStyleName());
}

// Notes placed in a document, found again, edited and deleted, then saved with the document in the binary
// form and read back.
TEST_F(FootnoteTemplateTest, NotesLiveInADocumentAndSurviveTheBinaryForm)
{
    wxRichTextBuffer buffer;
    for (int i = 1; i <= 3; ++i) {
        buffer.AddParagraph(wxString::Format("Paragraph %d", i));
        // The buffer starts without paragraphs, so the one just added for i is child i - 1.
        auto* paragraph = wxDynamicCast(buffer.GetChild(i - 1), wxRichTextParagraph);
        wxRichTextFootnote note = MakeNote(wxString::Format("%d", i), wxString::Format("Note %d", i));
        // Gives the three notes the modes 0, 1 and 2. The second therefore has mode 1, which is
        // checked again at the very end.
        note.m_noteMode = i - 1;
        note.m_order = i;
        wxRichTextSpecialObject special = MakeSpecial(m_kind, note);
        ASSERT_NE(nullptr, m_kind.AppendObject(paragraph, special, wxRichTextAttr()));
    }
    std::vector<wxRichTextField*> notes = FindFootnotes(buffer);
    ASSERT_EQ(3u, notes.size());
    EXPECT_EQ("Note 2", ReadNote(notes[1]).GetContent().GetText());

    // Edit the second note: a new citation and a second paragraph in its text.
    {
        // The steps must run in this order: read the object, build the record, edit it, write it
        // back to the special object, refresh the label, and store into the field. Until the last
        // step the document is unchanged.
        wxRichTextSpecialObject special;
        ASSERT_TRUE(special.ReadFromObject(notes[1]));
        wxRichTextFootnote note(special);
        note.m_citation = "ii";
        note.GetContent().AddParagraph(wxString::FromUTF8("Café \"quoted\" <b>"));
        note.WriteToObject(special);
        m_kind.UpdateLabel(special);
        special.StoreInObject(notes[1], true);
    }
    // Delete the third.
    wxDynamicCast(notes[2]->GetParent(), wxRichTextParagraph)->RemoveChild(notes[2], true);
    // Removing a child directly does not renumber the text positions of what is left, so that is
    // done here before the buffer is stored.
    buffer.UpdateRanges();

    wxRichTextBinaryStorage storage;
    ASSERT_TRUE(storage.Store(&buffer, false));
    wxRichTextBuffer restored;
    ASSERT_TRUE(storage.Restore(&restored, false));

    std::vector<wxRichTextField*> read = FindFootnotes(restored);
    ASSERT_EQ(2u, read.size());
    // Searched again, because the earlier list still holds a pointer to the deleted third note.
    std::vector<wxRichTextField*> original = FindFootnotes(buffer);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_TRUE(original[i]->GetProperties() == read[i]->GetProperties());
        const wxRichTextFootnote before = ReadNote(original[i]);
        const wxRichTextFootnote after = ReadNote(read[i]);
        // IsEqual covers neither the order nor the text, which is why both are compared on their
        // own below.
        EXPECT_TRUE(before.IsEqual(after));
        EXPECT_EQ(before.m_order, after.m_order);
        EXPECT_EQ(before.GetContent().GetText(), after.GetContent().GetText());
    }
    const wxRichTextFootnote edited = ReadNote(read[1]);
    EXPECT_EQ("ii", edited.m_citation);
    EXPECT_EQ(1, edited.m_noteMode);
    EXPECT_EQ(wxString::FromUTF8("Note 2\nCafé \"quoted\" <b>"), edited.GetContent().GetText());
    // The label still shows the first paragraph only, so neither the added paragraph nor the new
    // citation changes it.
    EXPECT_EQ("Note 2", read[1]->GetProperties().GetPropertyString("FieldValueLabel"));
}

// Values an older or damaged document may hold read as defaults.
TEST(FootnoteRecordTest, MalformedPropertiesReadAsDefaults)
{
    // Each case sets only the properties it names. The citation is in none of them, so it must
    // read as empty, and whatever cannot be parsed must fall back to zero or to an empty note.
    struct Case
    {
        const char* name;
        std::vector<std::pair<const char*, wxString>> properties;
    };
    const Case cases[] = {
        {"text numbers", {{"DocId1", "abc"}, {"DocId2", ""}, {"NoteMode", "x"}, {"Order", "?"}}},
        {"content not hex", {{"Version", "1"}, {"Content", "ZZZZ-not-hex"}}},
        {"odd digit count", {{"Version", "1"}, {"Content", "003"}}},
        {"hex but not XML", {{"Version", "1"}, {"Content", "00410042"}}},
        {"two-digit garbage", {{"Version", "0"}, {"Content", TwoDigits("<richtext><para")}}},
        {"negative version", {{"Version", "-7"}, {"Content", "4"}}},
    };
    for (const Case& c : cases) {
        wxRichTextSpecialObject special;
        special.SetTemplateName("footnote");
        for (const auto& property : c.properties)
            special.SetProperty(property.first, property.second);
        const wxRichTextFootnote footnote(special);
        EXPECT_EQ("", footnote.m_citation) << c.name;
        EXPECT_EQ(0, footnote.m_order) << c.name;
        EXPECT_EQ(0, footnote.m_noteMode) << c.name;
        EXPECT_EQ("", footnote.GetContent().GetText()) << c.name;

        // An empty note must also give an empty label, and making one must cope with the same
        // damaged properties.
        wxRichTextFootnoteObjectTemplate kind;
        wxRichTextSpecialObject labelled(special);
        kind.UpdateLabel(labelled);
        EXPECT_EQ("", labelled.GetProperty("FieldValueLabel")) << c.name;
    }
}

} // namespace
