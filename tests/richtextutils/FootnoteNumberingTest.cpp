/*
 * Numbers the footnotes of rich text buffers and builds the text blocks that show them, checking
 * both against what is stored in the document. The numbering tests build notes as fields in
 * paragraphs, run NumberFootnotes over the buffer and read the fields back, since the returned
 * array alone would not show what was written. The counter is passed in and advanced by each run,
 * so a test sets it again before numbering afresh. The body tests skip numbering: they hand a note
 * with fixed number and bookmarks to AppendFootnoteBody and look at the paragraphs it adds.
 */
#include "richtextutils/templates/FootnoteNumbering.h"
#include "richtextutils/templates/wxRichTextFootnotesInfo.h"
#include "richtextutils/wxRichTextBinaryStorage.h"
#include "richtextutils/wxRichTextFootnote.h"
#include "richtextutils/wxRichTextObjectIterator.h"
#include "richtextutils/wxRichTextSpecialObject.h"

#include "SpecialObjectFixtures.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A footnote field at the end of the paragraph with the note text and mode given.
wxRichTextField* AddNote(wxRichTextParagraph* paragraph, const wxString& text, int noteMode = 0,
                         wxRichTextParagraphLayoutBox* content = nullptr)
{
    // The citation is left unset, so the first numbering of such a note always has something to
    // write. When content is given it replaces the text argument, which is how a note gets another
    // note inside it.
    wxRichTextFootnote footnote;
    if (content)
        footnote.CopyFrom(content);
    else
        footnote.GetContent().AddParagraph(text);
    footnote.m_noteMode = noteMode;
    wxRichTextSpecialObject special;
    special.SetTemplateName("footnote");
    footnote.WriteToObject(special);
    auto* field = new wxRichTextField("footnote", paragraph);
    // The note goes into the field's properties before the field is appended; from then on the
    // paragraph owns the field and the returned pointer is only for looking at it.
    special.StoreInObject(field, true);
    paragraph->AppendChild(field);
    return field;
}

// Appending hands the paragraph to the container, which deletes it with itself. Ranges are not
// brought up to date here, so a test that needs them calls UpdateRanges first.
wxRichTextParagraph* AddParagraph(wxRichTextParagraphLayoutBox& container, const wxString& text)
{
    auto* paragraph = new wxRichTextParagraph(text, &container);
    container.AppendChild(paragraph);
    return paragraph;
}

// Parses the note anew from the object's properties on each call, so a result read before
// numbering does not follow later changes.
wxRichTextFootnote ReadNote(const wxRichTextObject* object)
{
    wxRichTextSpecialObject special;
    special.ReadFromObject(object);
    return wxRichTextFootnote(special);
}

// Finds notes in document order, but not those inside another note: they exist only in that note's
// stored content. To reach them, a test copies the outer note into a buffer of its own and
// searches that.
std::vector<wxRichTextObject*> TopLevelNotes(wxRichTextParagraphLayoutBox& container)
{
    std::vector<wxRichTextObject*> found;
    wxRichTextObjectIterator it;
    it.Init(&container, wxRichTextObjectIterator::Descend);
    for (it.FirstObject(); it.IsInlineObject(); it.NextObject()) {
        if (IsFootnoteObject(it.GetObject()))
            found.push_back(it.GetObject());
    }
    return found;
}

TEST(FootnoteNumberingTest, ManyNotesAreNumberedOnceAndRenumberedOnlyWhenSomethingChanged)
{
    const int count = 40;
    wxRichTextBuffer buffer;
    for (int i = 0; i < count; ++i) {
        wxRichTextParagraph* paragraph = AddParagraph(buffer, wxString::Format("Paragraph %d ", i));
        AddNote(paragraph, wxString::Format("Note %d", i));
    }
    wxRichTextFootnotesInfo settings;
    wxRichTextFootnoteArray notes;
    int counter = 1;
    // The return value is the number of notes rewritten, here all 40. The 2 and the first 57 come
    // back in the bookmark names, as in "ref_footnotebookmark_start_57_2_1"; the second 57 is
    // stored as m_docId2. The last argument turns writing on.
    EXPECT_EQ(count, settings.NumberFootnotes(counter, &buffer, 2, "Chapter", notes, 57, 57, nullptr, 0,
                                              false, true));
    // The counter is left at the next free number, 41, so the count can go on in the next section.
    EXPECT_EQ(count + 1, counter);
    ASSERT_EQ(static_cast<size_t>(count), notes.GetCount());

    // Numbering changes the fields in place, so these pointers stay good for the later runs on the
    // same buffer.
    const std::vector<wxRichTextObject*> objects = TopLevelNotes(buffer);
    for (int i = 0; i < count; ++i) {
        const wxRichTextFootnote stored = ReadNote(objects[i]);
        const int n = i + 1;
        EXPECT_EQ(wxString::Format("%d", n), stored.m_citation);
        EXPECT_EQ(wxString::Format("ref_footnotebookmark_start_57_2_%d", n), stored.m_bookmark1);
        EXPECT_EQ(wxString::Format("ref_footnotebookmark_end_57_2_%d", n), stored.m_bookmark2);
        EXPECT_EQ(n, stored.m_order);
        EXPECT_EQ(57, stored.m_docId2);
        EXPECT_EQ(wxString::Format("Note %d", i), stored.GetContent().GetText());
        EXPECT_EQ("Chapter", notes[i].m_sectionTitle);
        // The collected copy must carry the same values as the field, not those from before
        // numbering.
        EXPECT_TRUE(notes[i].IsEqual(stored));
    }
    // The search also matches the end bookmark. Note 3 sits at index 2.
    EXPECT_EQ(2, notes.FindByBookmark("ref_footnotebookmark_end_57_2_3"));

    // Nothing changed: nothing rewritten.
    wxRichTextFootnoteArray again;
    counter = 1;
    EXPECT_EQ(
        0, settings.NumberFootnotes(counter, &buffer, 2, "Chapter", again, 57, 57, nullptr, 0, false, true));
    // Notes left untouched are still collected, so callers get the full list on each run.
    EXPECT_EQ(static_cast<size_t>(count), again.GetCount());

    // A continued count shifts every number.
    counter = 5;
    // Starting at 5 gives the notes 5 to 44, so none keeps its old number.
    EXPECT_EQ(count, settings.NumberFootnotes(counter, &buffer, 2, "Chapter", again, 57, 57, nullptr, 0,
                                              false, true));
    EXPECT_EQ("5", ReadNote(objects[0]).m_citation);

    // Another number format rewrites every note.
    struct Case
    {
        int format;
        const char* first;
        const char* last;
    };
    // Letters past "z" go on as the book's lists do: the fortieth is "an".
    const Case formats[] = {{16, "i", "xl"}, {8, "I", "XL"}, {4, "a", "an"}, {2, "A", "AN"}, {1, "1", "40"}};
    // Each format differs from the one before it for all 40 numbers, so a full rewrite is expected
    // each time. In letters, 26 numbers use up "a" to "z", and 40 - 26 = 14 gives "a" followed by
    // the fourteenth letter, "an".
    for (const Case& c : formats) {
        settings.m_footnotesNumberingFormat = c.format;
        wxRichTextFootnoteArray renumbered;
        counter = 1;
        EXPECT_EQ(count, settings.NumberFootnotes(counter, &buffer, 2, "Chapter", renumbered, 57, 57, nullptr,
                                                  0, false, true))
            << c.format;
        EXPECT_EQ(c.first, ReadNote(objects[0]).m_citation);
        EXPECT_EQ(c.last, ReadNote(objects[count - 1]).m_citation);
    }

    // The numbered document survives the binary form.
    wxRichTextBinaryStorage storage;
    // The buffer was put together with AppendChild, which sets no text ranges, so they are
    // computed before it is stored.
    buffer.UpdateRanges();
    ASSERT_TRUE(storage.Store(&buffer, false));
    wxRichTextBuffer restored;
    ASSERT_TRUE(storage.Restore(&restored, false));
    const std::vector<wxRichTextObject*> read = TopLevelNotes(restored);
    ASSERT_EQ(static_cast<size_t>(count), read.size());
    for (int i = 0; i < count; ++i)
        EXPECT_TRUE(ReadNote(read[i]).IsEqual(ReadNote(objects[i])));
}

TEST(FootnoteNumberingTest, ANoteInsideANoteIsNumberedFirst)
{
    wxRichTextBuffer buffer;
    wxRichTextParagraph* paragraph = AddParagraph(buffer, "Text ");
    AddNote(paragraph, "Before");
    wxRichTextBuffer outerText;
    wxRichTextParagraph* outerParagraph = AddParagraph(outerText, "Outer note ");
    AddNote(outerParagraph, "Inner note");
    // The outer note takes a copy of outerText, inner field included; later numbering changes that
    // copy and not outerText.
    wxRichTextField* outer = AddNote(paragraph, "", 0, &outerText);
    AddNote(AddParagraph(buffer, "After "), "After");

    wxRichTextFootnotesInfo settings;
    wxRichTextFootnoteArray notes;
    int counter = 1;
    // Outer and inner note rewritten, plus the two plain ones.
    EXPECT_EQ(4, settings.NumberFootnotes(counter, &buffer, 1, "", notes, 9, 9, nullptr, 0, false, true));
    ASSERT_EQ(4u, notes.GetCount());
    // The inner note comes before the note that holds it, so "Before" is 1, the inner note 2, the
    // outer one 3 and "After" 4. Only the start of each text is compared, because the outer note's
    // text may go on with its inner field.
    const char* const texts[] = {"Before", "Inner note", "Outer note ", "After"};
    const int numbers[] = {1, 2, 3, 4};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(numbers[i], notes[i].m_order);
        EXPECT_TRUE(notes[i].GetContent().GetText().StartsWith(texts[i])) << i;
    }
    // The flag marks the note found inside another, not the one around it.
    EXPECT_TRUE(notes[1].m_inNote);
    EXPECT_FALSE(notes[2].m_inNote);

    // The inner note is stored numbered inside the outer one.
    const wxRichTextFootnote stored = ReadNote(outer);
    EXPECT_EQ("3", stored.m_citation);
    wxRichTextBuffer storedText;
    // The inner field can be reached only after unpacking the outer note's stored text, so this
    // proves that the new number 2 went into that text and not just into the array.
    stored.CopyTo(&storedText);
    const std::vector<wxRichTextObject*> inner = TopLevelNotes(storedText);
    ASSERT_EQ(1u, inner.size());
    EXPECT_EQ("2", ReadNote(inner[0]).m_citation);

    // Numbered again the same, neither the note holding a note nor the note inside it is written again.
    wxRichTextFootnoteArray again;
    counter = 1;
    EXPECT_EQ(0, settings.NumberFootnotes(counter, &buffer, 1, "", again, 9, 9, nullptr, 0, false, true));
}

// Numbering rewrites a note's fields; its stored text is written again only when it is not in the
// current form or numbering changed the note. A text kept is kept byte for byte, even when the
// program would write the same note differently, and a text that cannot be read is never replaced.
TEST(FootnoteNumberingTest, RenumberingKeepsTheStoredTextOfANoteItDidNotChange)
{
    // The blanks after the root tag are there on purpose: they make a text that reads well but
    // need not match what the program would write for the same note.
    const wxString xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<richtext version=\"1.0.0.0\" "
                         "xmlns=\"http://www.wxwidgets.org\">  <paragraphlayout><paragraph><text>Kept "
                         "note</text></paragraph></paragraphlayout></richtext>";
    struct Case
    {
        const char* name;
        wxString version;
        wxString content;
        bool kept;
        const char* text;
        int storedVersion;
    };
    // The version property tells how Content is to be read: "1" goes with the four-digit form, a
    // missing one with the two-digit form. The readable older text is converted and gets version
    // 1. The unreadable older text keeps both its content and its missing version, since changing
    // one without the other would change how it is read.
    const Case cases[] = {
        {"current form", "1", quobe::test::FourDigits(xml), true, "Kept note", 1},
        {"older form", "", quobe::test::TwoDigits(xml), false, "Kept note", 1},
        {"unreadable", "1", "00XY00ZZ", true, "", 1},
        // Read by its own form, so the version word must stay as stored with it.
        {"older form, unreadable", "", "3C3F78XYZZ", true, "", 0},
    };
    for (const Case& c : cases) {
        wxRichTextBuffer buffer;
        wxRichTextParagraph* paragraph = AddParagraph(buffer, "Text ");
        // The properties are set by hand because AddNote goes through WriteToObject and could not
        // produce an older or broken text. The stored citation "9" differs from the new number 1,
        // so the note counts as changed in each case.
        auto* field = new wxRichTextField("footnote", paragraph);
        field->GetProperties().SetProperty("object-name", wxString("footnote"));
        field->GetProperties().SetProperty("Citation", wxString("9"));
        if (!c.version.empty())
            field->GetProperties().SetProperty("Version", c.version);
        field->GetProperties().SetProperty("Content", c.content);
        paragraph->AppendChild(field);

        const wxRichTextFootnotesInfo settings;
        wxRichTextFootnoteArray notes;
        int counter = 1;
        // An unreadable text does not stop the numbering: the note is still counted, cited and
        // given its bookmarks.
        EXPECT_EQ(1, settings.NumberFootnotes(counter, &buffer, 4, "", notes, 12, 12, nullptr, 0, false, true))
            << c.name;
        const wxRichTextFootnote stored = ReadNote(field);
        EXPECT_EQ("1", stored.m_citation) << c.name;
        EXPECT_EQ("ref_footnotebookmark_start_12_4_1", stored.m_bookmark1) << c.name;
        EXPECT_EQ(c.storedVersion, stored.GetVersion()) << c.name;
        // A missing property reads as an empty string, so this expects no version to have been
        // added to the older text that was kept.
        EXPECT_EQ(c.storedVersion == 1 ? "1" : "", field->GetProperties().GetPropertyString("Version")) << c.name;
        EXPECT_EQ(c.text, stored.GetContent().GetText()) << c.name;
        ASSERT_EQ(1u, notes.GetCount()) << c.name;
        EXPECT_EQ(c.text, notes[0].GetContent().GetText()) << c.name;
        const wxString content = field->GetProperties().GetPropertyString("Content");
        // A kept text is compared with the very string put in. A converted one must equal what the
        // note, read back, would write itself, so a further conversion would change nothing.
        if (c.kept)
            EXPECT_EQ(c.content, content) << c.name;
        else
            EXPECT_EQ(stored.GetContentText(), content) << c.name;
    }
}

// A note holding a note that numbering changes is written again with the inner note's new number.
TEST(FootnoteNumberingTest, ANoteWhoseInnerNoteIsRenumberedIsWrittenAgain)
{
    wxRichTextBuffer outerText;
    AddNote(AddParagraph(outerText, "Outer "), "Inner");
    wxRichTextBuffer buffer;
    wxRichTextField* outer = AddNote(AddParagraph(buffer, "Text "), "", 0, &outerText);
    // Taken after AddNote, so it is the outer text with an inner note that has no number yet.
    const wxString before = outer->GetProperties().GetPropertyString("Content");

    const wxRichTextFootnotesInfo settings;
    wxRichTextFootnoteArray notes;
    // With the count starting at 3, the inner note takes 3 and the outer one 4. Both count as
    // rewritten, hence the 2 below.
    int counter = 3;
    EXPECT_EQ(2, settings.NumberFootnotes(counter, &buffer, 1, "", notes, 5, 5, nullptr, 0, false, true));
    EXPECT_NE(before, outer->GetProperties().GetPropertyString("Content"));
    wxRichTextBuffer storedText;
    ReadNote(outer).CopyTo(&storedText);
    const std::vector<wxRichTextObject*> inner = TopLevelNotes(storedText);
    ASSERT_EQ(1u, inner.size());
    EXPECT_EQ("3", ReadNote(inner[0]).m_citation);
    EXPECT_EQ("4", ReadNote(outer).m_citation);
}

// Numbered again with nothing changed, a note holding a note is not written again: its section would
// otherwise be stored, and the project marked changed, at every compile.
TEST(FootnoteNumberingTest, NumberingANoteInANoteAgainRewritesNothing)
{
    wxRichTextBuffer outerText;
    AddNote(AddParagraph(outerText, "Outer "), "Inner");
    wxRichTextBuffer buffer;
    wxRichTextField* outer = AddNote(AddParagraph(buffer, "Text "), "", 0, &outerText);

    const wxRichTextFootnotesInfo settings;
    for (int round = 0; round < 2; ++round) {
        // Read at the start of each round, so in round 1 it is the text that round 0 left, with
        // the inner number already in it.
        const wxString before = outer->GetProperties().GetPropertyString("Content");
        wxRichTextFootnoteArray notes;
        int counter = 1;
        // Round 0 numbers both notes for the first time; round 1 gives them the same 1 and 2 and
        // must write neither.
        EXPECT_EQ(round == 0 ? 2 : 0,
                  settings.NumberFootnotes(counter, &buffer, 1, "", notes, 5, 5, nullptr, 0, false, true))
            << round;
        EXPECT_EQ(2u, notes.GetCount()) << round;
        if (round == 1)
            EXPECT_EQ(before, outer->GetProperties().GetPropertyString("Content"));
    }
}

TEST(FootnoteNumberingTest, ModesChooseTheNotesAndNotUpdatingOnlyCollects)
{
    wxRichTextBuffer buffer;
    wxRichTextParagraph* paragraph = AddParagraph(buffer, "Text");
    AddNote(paragraph, "auto", 0);
    AddNote(paragraph, "footnote", 1);
    AddNote(paragraph, "endnote", 2);
    const wxRichTextFootnotesInfo settings;
    struct Case
    {
        int mode;
        std::vector<wxString> texts;
        const char* kind;
    };
    // Mode 0 takes notes of any kind, mode 1 just those marked 1, and mode 2 those marked 2 plus
    // the unmarked ones. The kind is part of the bookmark name, and only mode 2 uses "endnote".
    const Case cases[] = {{0, {"auto", "footnote", "endnote"}, "footnote"},
                          {1, {"footnote"}, "footnote"},
                          {2, {"auto", "endnote"}, "endnote"}};
    for (const Case& c : cases) {
        // Each case works on its own copy, so numbers from one mode cannot leak into the next and
        // the original stays unnumbered for the collecting check at the end.
        wxRichTextBuffer copy;
        copy.Copy(buffer);
        wxRichTextFootnoteArray notes;
        int counter = 1;
        settings.NumberFootnotes(counter, &copy, 3, "", notes, 7, 99, nullptr, c.mode, false, true);
        ASSERT_EQ(c.texts.size(), notes.GetCount()) << c.mode;
        for (size_t i = 0; i < c.texts.size(); ++i) {
            EXPECT_EQ(c.texts[i], notes[i].GetContent().GetText());
            // Numbers run over the chosen notes alone: in mode 2 the endnote is third in the text
            // but gets number 2. The bookmark uses the first document id, 7, while 99 goes to
            // m_docId2.
            EXPECT_EQ(wxString::Format("ref_%sbookmark_start_7_3_%d", c.kind, static_cast<int>(i) + 1),
                      notes[i].m_bookmark1);
            EXPECT_EQ(99, notes[i].m_docId2);
        }
    }

    // With the last argument false, the notes are gathered but neither the counter, the array's
    // citations nor the fields change.
    wxRichTextFootnoteArray collected;
    int counter = 1;
    EXPECT_EQ(0,
              settings.NumberFootnotes(counter, &buffer, 3, "", collected, 7, 7, nullptr, 0, false, false));
    EXPECT_EQ(1, counter);
    ASSERT_EQ(3u, collected.GetCount());
    EXPECT_EQ("", collected[0].m_citation);
    EXPECT_EQ("", ReadNote(TopLevelNotes(buffer)[0]).m_citation);
}

// Holds one target buffer, the settings and the link styles. A test that needs a second result
// appends to a buffer of its own, because AppendFootnoteBody adds to what is already there.
class FootnoteBodyTest : public ::testing::Test
{
protected:
    // An empty string adds no paragraph, so Note("") is a note without any content. The citation,
    // order and bookmarks agree on number 3, as they would after numbering.
    wxRichTextFootnote Note(const wxString& first, const wxString& second = wxString())
    {
        wxRichTextFootnote footnote;
        footnote.m_citation = "3";
        footnote.m_order = 3;
        footnote.m_bookmark1 = "ref_footnotebookmark_start_57_2_3";
        footnote.m_bookmark2 = "ref_footnotebookmark_end_57_2_3";
        footnote.m_docId1 = 57;
        footnote.m_docId2 = 57;
        if (!first.empty())
            footnote.GetContent().AddParagraph(first);
        if (!second.empty())
            footnote.GetContent().AddParagraph(second);
        return footnote;
    }
    // Gives null when the child is not a paragraph.
    wxRichTextParagraph* Paragraph(size_t index)
    {
        return wxDynamicCast(m_target.GetChild(index), wxRichTextParagraph);
    }
    // The mark is the first object of the first paragraph, ahead of the note's own text. This does
    // not hold with aside markup, where no mark is written.
    wxRichTextObject* Mark() { return Paragraph(0)->GetChild(0); }

    wxRichTextBuffer m_target;
    wxRichTextFootnotesInfo m_settings;
    tlProperties m_linkStyles;
};

TEST_F(FootnoteBodyTest, TheMarkLinksBackToTheCitation)
{
    AppendFootnoteBody(&m_target, m_settings, m_linkStyles, Note("The note.", "More."));
    ASSERT_EQ(2u, m_target.GetChildCount());
    // GetText works from the ranges, which appending paragraphs does not bring up to date.
    m_target.UpdateRanges();
    // The mark and a space go before the first paragraph only; "More." follows without one.
    EXPECT_EQ("3 The note.\nMore.", m_target.GetText());
    const wxRichTextAttr& mark = Mark()->GetAttributes();
    // The part before the semicolon leads to the start bookmark at the citation, and the part
    // after it names the end bookmark, which the citation can link to.
    EXPECT_EQ("doc:57,ref_footnotebookmark_start_57_2_3;bookmark:ref_footnotebookmark_end_57_2_3",
              mark.GetURL());
    EXPECT_TRUE(mark.GetTextEffects() & wxTEXT_ATTR_EFFECT_SUPERSCRIPT);
    for (size_t i = 0; i < 2; ++i)
        EXPECT_EQ("Footnote", Paragraph(i)->GetAttributes().GetParagraphStyleName());
    EXPECT_FALSE(Paragraph(0)->GetProperties().HasProperty("div-start"));

    // A link style adds a third part to the URL and leaves the first two as they were.
    m_linkStyles.SetString("Footnote backlink", "Back");
    wxRichTextBuffer other;
    AppendFootnoteBody(&other, m_settings, m_linkStyles, Note("x"));
    EXPECT_EQ(
        "doc:57,ref_footnotebookmark_start_57_2_3;bookmark:ref_footnotebookmark_end_57_2_3;linkstyle:Back",
        wxDynamicCast(other.GetChild(0), wxRichTextParagraph)->GetChild(0)->GetAttributes().GetURL());
}

TEST_F(FootnoteBodyTest, MarkTexts)
{
    struct Case
    {
        int style;
        const char* citationText;
        const char* referenceText;
        int order;
        const char* mark;
        bool superscript;
    };
    // Style 0 raises the number, 1 puts it in brackets, 2 leaves it plain and 3 uses the custom
    // texts. There %REF% becomes the number, so "(%REF%)" gives "(3)". With "*" in both texts the
    // star is repeated, three times for order 3, but it stands once when the citation text has
    // %REF%.
    const Case cases[] = {{0, "", "", 3, "3", true},          {1, "", "", 3, "[3]", false},
                          {2, "", "", 3, "3", false},         {3, "*", "*", 3, "***", false},
                          {3, "(%REF%)", "*", 3, "*", false}, {3, "", "(%REF%)", 3, "(3)", false},
                          {3, "*", "*", 0, "", false},        {3, "*", "*", 2000000000, nullptr, false}};
    for (const Case& c : cases) {
        m_settings.m_referenceStyleReference = c.style;
        m_settings.m_endnotesCustomTextCitation = c.citationText;
        m_settings.m_endnotesCustomTextReference = c.referenceText;
        wxRichTextFootnote footnote = Note("Text");
        footnote.m_order = c.order;
        wxRichTextBuffer target;
        AppendFootnoteBody(&target, m_settings, m_linkStyles, footnote);
        auto* mark = wxDynamicCast(wxDynamicCast(target.GetChild(0), wxRichTextParagraph)->GetChild(0),
                                   wxRichTextPlainText);
        ASSERT_NE(nullptr, mark);
        // A null mark stands for the row with order 2000000000: the repeated star stops at 1000
        // characters, so a damaged order cannot produce a text of that length.
        if (c.mark)
            EXPECT_EQ(c.mark, mark->GetText()) << c.style << " " << c.referenceText;
        else
            EXPECT_EQ(wxString('*', 1000), mark->GetText());
        EXPECT_EQ(c.superscript,
                  (mark->GetAttributes().GetTextEffects() & wxTEXT_ATTR_EFFECT_SUPERSCRIPT) != 0);
    }
}

TEST_F(FootnoteBodyTest, AsideAndEpubMarkup)
{
    // Aside markup leaves out the mark, so the text is the note alone. With the footnote style not
    // forced, a paragraph that has no style of its own comes out as "Normal".
    m_settings.m_asideMarkup = true;
    m_settings.m_alwaysApplyFootnoteStyle = false;
    AppendFootnoteBody(&m_target, m_settings, m_linkStyles, Note("Plain"));
    m_target.UpdateRanges();
    EXPECT_EQ("Plain", m_target.GetText());
    EXPECT_EQ("Normal", Paragraph(0)->GetAttributes().GetParagraphStyleName());

    wxRichTextBuffer epub;
    m_settings.m_asideMarkup = false;
    m_settings.m_epubTypeFootnoteMarkup = true;
    AppendFootnoteBody(&epub, m_settings, m_linkStyles, Note("One", "Two"));
    auto* first = wxDynamicCast(epub.GetChild(0), wxRichTextParagraph);
    auto* last = wxDynamicCast(epub.GetChild(1), wxRichTextParagraph);
    // The bookmark part is missing from this URL because the wrapper's id attribute now carries
    // the end bookmark.
    EXPECT_EQ("doc:57,ref_footnotebookmark_start_57_2_3", first->GetChild(0)->GetAttributes().GetURL());
    EXPECT_TRUE(first->GetProperties().GetPropertyBool("div-start"));
    EXPECT_EQ("epub:type=\"footnote\" id=\"ref_footnotebookmark_end_57_2_3\"",
              first->GetProperties().GetPropertyString("div-attributes"));
    // The wrapper opens on the first paragraph and closes on the last, so with two paragraphs
    // neither has both properties.
    EXPECT_FALSE(first->GetProperties().HasProperty("div-end"));
    EXPECT_TRUE(last->GetProperties().GetPropertyBool("div-end"));

    // A note without text adds nothing, not even the wrapper.
    wxRichTextBuffer empty;
    EXPECT_TRUE(AppendFootnoteBody(&empty, m_settings, m_linkStyles, Note("")));
    EXPECT_EQ(0u, empty.GetChildCount());
}

TEST_F(FootnoteBodyTest, AnEndnoteInsideAnEndnoteLinksToTheEndnotesDocument)
{
    // The note itself says document 57, but being inside another endnote its citation stands in
    // the endnotes document, so the link has to lead to 400.
    m_settings.m_endnotesMode = true;
    m_settings.m_endnotesDocId = 400;
    wxRichTextFootnote footnote = Note("Inner");
    footnote.m_inNote = true;
    AppendFootnoteBody(&m_target, m_settings, m_linkStyles, footnote);
    EXPECT_TRUE(Mark()->GetAttributes().GetURL().StartsWith("doc:400,"));

    // The same note placed as a footnote links to its section.
    footnote.m_noteMode = 1;
    wxRichTextBuffer other;
    AppendFootnoteBody(&other, m_settings, m_linkStyles, footnote);
    EXPECT_TRUE(wxDynamicCast(other.GetChild(0), wxRichTextParagraph)
                    ->GetChild(0)
                    ->GetAttributes()
                    .GetURL()
                    .StartsWith("doc:57,"));
}

TEST_F(FootnoteBodyTest, MergingTheFootnoteStyleMakesAnAutomaticStyle)
{
    wxRichTextStyleSheet sheet;
    // The two styles overlap in the font size alone: Normal has 12 and is justified, Footnote has
    // just 9. The sheet owns both definitions once they are added.
    auto* normal = new wxRichTextParagraphStyleDefinition("Normal");
    wxRichTextAttr normalLook;
    normalLook.SetFontSize(12);
    normalLook.SetAlignment(wxTEXT_ALIGNMENT_JUSTIFIED);
    normal->SetStyle(normalLook);
    sheet.AddParagraphStyle(normal);
    auto* footnoteStyle = new wxRichTextParagraphStyleDefinition("Footnote");
    wxRichTextAttr footnoteLook;
    footnoteLook.SetFontSize(9);
    footnoteStyle->SetStyle(footnoteLook);
    sheet.AddParagraphStyle(footnoteStyle);
    m_target.SetStyleSheet(&sheet);

    m_settings.m_onlyApplyFootnoteAttributes = true;
    wxRichTextFootnote footnote = Note("Merged");
    wxRichTextAttr outline;
    // The outline level is set on the note's own paragraph and comes from neither style, so the
    // result has to combine three sources.
    outline.SetOutlineLevel(2);
    wxDynamicCast(footnote.GetContent().GetChild(0), wxRichTextParagraph)->SetAttributes(outline);
    AppendFootnoteBody(&m_target, m_settings, m_linkStyles, footnote);
    const wxRichTextAttr& merged = Paragraph(0)->GetAttributes();
    // The size 9 comes from Footnote, the alignment from Normal and the level 2 from the
    // paragraph. The new style's name contains "+", and it must be in the sheet itself, since the
    // paragraph refers to it by name.
    EXPECT_TRUE(merged.GetParagraphStyleName().Contains("+"));
    EXPECT_EQ(9, merged.GetFontSize());
    EXPECT_EQ(wxTEXT_ALIGNMENT_JUSTIFIED, merged.GetAlignment());
    EXPECT_EQ(2, merged.GetOutlineLevel());
    EXPECT_NE(nullptr, sheet.FindParagraphStyle(merged.GetParagraphStyleName()));

    // A missing footnote style leaves the paragraph's own style.
    m_settings.m_footnoteStyle = "Missing";
    wxRichTextBuffer other;
    other.SetStyleSheet(&sheet);
    AppendFootnoteBody(&other, m_settings, m_linkStyles, Note("Kept"));
    EXPECT_EQ("Normal",
              wxDynamicCast(other.GetChild(0), wxRichTextParagraph)->GetAttributes().GetParagraphStyleName());
    // The sheet is local to this test while m_target lives on until the fixture is destroyed, so
    // the buffer must let go of it here or be left with a dangling pointer.
    m_target.SetStyleSheet(nullptr);
    other.SetStyleSheet(nullptr);
}

} // namespace
