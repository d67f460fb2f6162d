/*
 * Exercises rich-text documents within a project whose storage keeps the streams in memory. Most
 * tests build a section in a buffer, store it in a document, save and unload that document, and
 * then check what loading, searching or counting makes of it. The section buffer remains as the
 * reference for positions and text. The load and save counters of the storage show when a record
 * was really read or written, and a capturing log shows what was reported. The remaining tests
 * cover legacy text, style sheets, shown documents and titles taken from clipboard text.
 */
#include "richtextutils/tsRichTextDocument.h"

#include "RichTextDocumentFixtures.h"
#include "RichTextFixtures.h"
#include "SpecialObjectFixtures.h"
#include "richtextutils/StyleReferences.h"
#include "richtextutils/wxRichTextBufferObjectInfo.h"
#include "framework/tsRootDocument.h"

#include <wx/image.h>
#include <wx/log.h>
#include <wx/richtext/richtextxml.h>
#include <wx/sstream.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

using quobe::test::BinaryOf;
using quobe::test::FakeRichTextView;
using quobe::test::MemoryStorage;
using quobe::test::PlainView;
using quobe::test::ProjectWorld;
using quobe::test::RichTextTree;
using quobe::test::StoredRichTextDocument;
using quobe::test::TestObjectTemplate;

// A kind of special object that reports content for whatever object it is asked about, so that
// notes take part in searching and counting. Clone() has to be overridden too, since a copy made
// as the base class would lose that answer.
class NoteTemplate : public TestObjectTemplate
{
public:
    NoteTemplate() : TestObjectTemplate("footnote") {}
    bool HasContent(wxRichTextObject*) const override { return true; }
    wxRichTextSpecialObjectTemplate* Clone() const override { return new NoteTemplate(*this); }
};

// Keeps log messages so that tests can count and compare them. Whatever is not a warning lands in
// the error list, including plain messages, so an empty error list means that nothing but warnings
// was logged.
struct CapturingLog : wxLog
{
    void DoLogRecord(wxLogLevel level, const wxString& message, const wxLogRecordInfo&) override
    {
        (level == wxLOG_Warning ? m_warnings : m_errors).Add(message);
    }
    wxArrayString m_warnings;
    wxArrayString m_errors;
};

// Appends a note object holding the text as its nested content.
wxRichTextObject* AppendNote(NoteTemplate& kind, wxRichTextParagraph* paragraph, const wxString& noteText)
{
    wxRichTextSpecialObject special(&kind);
    wxRichTextBufferObjectInfo note;
    // The text goes into the buffer of the note itself and is stored inside the special object. It
    // is therefore no part of the paragraph's text, and a plain text search does not see it.
    note.GetContent().AddParagraph(noteText);
    StoreSpecialObjectContent(note, special);
    return kind.AppendObject(paragraph, special, wxRichTextAttr());
}

// Everything a book section holds: named and automatic styles, a list item, an image, a field with its
// shown value, a note with nested content and a table.
void BuildSection(wxRichTextBuffer& buffer, NoteTemplate& noteKind)
{
    // The tests rely on the order built here: the paragraphs are heading 0, body 1, item 2, mixed
    // 3 and last 4, and the note is child 4 of the mixed paragraph. The words are counted exactly
    // as well, so a change here needs new expected numbers below.
    RichTextTree t;
    wxRichTextParagraph* heading = t.Paragraph(&buffer, "heading");
    t.Text(heading, "Chapter one");
    wxRichTextAttr headingStyle;
    headingStyle.SetParagraphStyleName("Heading 1");
    heading->SetAttributes(headingStyle);

    wxRichTextParagraph* body = t.Paragraph(&buffer, "body");
    t.Text(body, "The bobcat ");
    // The sentence is split into three runs, so the positions found in it must add up across runs.
    wxRichTextPlainText* emphasis = t.Text(body, "saw");
    wxRichTextAttr emphasisStyle;
    emphasisStyle.SetCharacterStyleName("Emphasis+1");
    emphasisStyle.SetFontWeight(wxFONTWEIGHT_BOLD);
    emphasis->SetAttributes(emphasisStyle);
    t.Text(body, " a cat");

    wxRichTextParagraph* item = t.Paragraph(&buffer, "item");
    t.Text(item, "First point");
    wxRichTextAttr listStyle;
    listStyle.SetListStyleName("Bullets");
    listStyle.SetBulletStyle(wxTEXT_ATTR_BULLET_STYLE_STANDARD);
    listStyle.SetLeftIndent(60, 60);
    item->SetAttributes(listStyle);

    wxRichTextParagraph* mixed = t.Paragraph(&buffer, "mixed");
    // The image takes one position in the buffer without being text, which moves the positions of
    // everything after it in the paragraph.
    auto* image = new wxRichTextImage(wxImage(4, 3), mixed);
    mixed->AppendChild(image);
    t.Text(mixed, " after image ");
    wxRichTextField* field = t.Field(mixed, "date");
    // The value that the field shows; its two words are part of the expected word counts.
    field->GetProperties().SetProperty("Field-Value", wxString("1 May"));
    t.Text(mixed, " then note");
    AppendNote(noteKind, mixed, "hidden needle");
    t.Text(mixed, " end");

    wxRichTextParagraph* last = t.Paragraph(&buffer, "last");
    wxRichTextTable* table = t.Table(last, "table", 1, 2);
    table->GetCell(0, 0)->AddParagraph("left cell");
    table->GetCell(0, 1)->AddParagraph("right cell");
    // Tests read positions straight from this buffer, so its ranges have to be brought up to date.
    buffer.UpdateRanges();
}

// Provides a project with memory storage, a registered note kind and a captured log. Members are
// destroyed in reverse order, so the project goes before the world that made it and before the
// registry.
class RichTextDocumentTest : public ::testing::Test
{
protected:
    RichTextDocumentTest()
    {
        m_registry.Add(new NoteTemplate);
        m_project.reset(m_world.MakeProject());
        m_storage = new MemoryStorage;
        // The fixture keeps the pointer to read the load and save counters and does not delete the
        // storage itself.
        m_project->SetStorage(m_storage);
        m_previousLog = wxLog::SetActiveTarget(&m_log);
    }
    // The log target must be put back here, because m_log is destroyed right after this body and
    // wxWidgets would otherwise keep pointing at it.
    ~RichTextDocumentTest() override { wxLog::SetActiveTarget(m_previousLog); }

    StoredRichTextDocument* AddDocument(const wxString& title)
    {
        auto* document = new StoredRichTextDocument(title);
        document->SetProject(m_project.get());
        // MemoryStorage files the streams under this id, so two documents sharing one would
        // overwrite each other's content.
        document->SetId(m_project->TakeNextId());
        m_project->GetProjectRoot()->AddChild(document, nullptr);
        return document;
    }

    // A stored document holding the section, unloaded as the project leaves it after opening.
    StoredRichTextDocument* AddStoredSection(wxRichTextBuffer& section)
    {
        StoredRichTextDocument* document = AddDocument("Section");
        BuildSection(section, m_note);
        document->SetLoaded(true);
        EXPECT_TRUE(document->StoreFromBuffer(section));
        // StoreFromBuffer() does not mark the document as modified, so it is done by hand to give
        // Save() a change to write.
        document->SetModified(true);
        EXPECT_TRUE(document->Save(tsSAVE_NO_PROMPT));
        document->UnloadContent();
        return document;
    }

    wxRichTextSpecialObjectTemplates m_registry;
    NoteTemplate m_note;
    ProjectWorld m_world;
    std::unique_ptr<tsProject> m_project;
    MemoryStorage* m_storage;
    CapturingLog m_log;
    wxLog* m_previousLog;
};

TEST_F(RichTextDocumentTest, ContentStoredThroughTheProjectLoadsBackIdentical)
{
    wxRichTextBuffer section;
    StoredRichTextDocument* document = AddStoredSection(section);
    ASSERT_FALSE(document->IsLoaded());
    // Nothing is left in memory after unloading, so what appears below must come from the stored
    // stream.
    EXPECT_TRUE(document->GetContent().IsEmpty());

    wxRichTextBuffer loaded;
    // The document was unloaded, so this call first fetches its content through the project and
    // then decodes it. A null second argument means that the number of converted objects is not
    // wanted.
    ASSERT_TRUE(document->LoadIntoBuffer(loaded, nullptr));
    EXPECT_TRUE(document->IsLoaded());
    // A text run that claims a colour without one loses the claim in the first decoding; from then on
    // the stored form is stable, so the reference is the section decoded once.
    wxRichTextBinaryStorage once;
    ASSERT_TRUE(once.Store(&section, false));
    wxRichTextBuffer reference;
    ASSERT_TRUE(once.Restore(&reference, false));
    // Comparing the stored bytes also covers attributes, properties and nested objects, which the
    // text comparison below would miss.
    EXPECT_EQ(BinaryOf(reference), BinaryOf(loaded));
    EXPECT_EQ(section.GetText(), loaded.GetText());
    // The buffer got the document's own sheet to resolve its styles, not a copy.
    EXPECT_EQ(document->GetStyleSheet(), loaded.GetStyleSheet());

    wxArrayString paragraphs, characters, boxes, lists;
    // Named styles, automatic ones such as "Emphasis+1" and list styles must all survive as names
    // on the loaded objects.
    CollectUsedStyleNames(&loaded, paragraphs, characters, boxes, lists);
    EXPECT_NE(wxNOT_FOUND, paragraphs.Index("Heading 1"));
    EXPECT_NE(wxNOT_FOUND, characters.Index("Emphasis+1"));
    EXPECT_NE(wxNOT_FOUND, lists.Index("Bullets"));
    EXPECT_TRUE(m_log.m_errors.IsEmpty());
}

TEST_F(RichTextDocumentTest, StoringEmptiesLegacyTextAndForgetsCounts)
{
    StoredRichTextDocument* document = AddDocument("Doc");
    document->SetLoaded(true);
    // Gives the document an old state, version 1 with 5 words and 20 characters, so that the
    // changes made by storing can be seen.
    document->SetContentVersion(1);
    document->SetCachedCounts(5, 20);
    ASSERT_TRUE(document->LoadBuffer(false));
    // Kept so that the same buffer can be examined after the document has let it go.
    wxRichTextBuffer* working = &document->GetWorkingBuffer();

    wxRichTextBuffer other;
    other.AddParagraph("New text");
    document->SetModified(false);
    // The working buffer no longer matches the content once another buffer has been stored. It is
    // released together with its sheet, the counts become -1 for unknown and the version rises to
    // 2.
    ASSERT_TRUE(document->StoreFromBuffer(other));
    EXPECT_TRUE(document->GetText().empty());
    EXPECT_EQ(2, document->GetContentVersion());
    EXPECT_EQ(-1, document->GetCachedWordCount());
    EXPECT_EQ(-1, document->GetCachedCharacterCount());
    EXPECT_FALSE(document->IsBufferLoaded());
    EXPECT_EQ(nullptr, working->GetStyleSheet());
    // Marking the document as modified is left to the caller.
    EXPECT_FALSE(document->IsModified());

    // Storing the working buffer itself keeps it.
    ASSERT_TRUE(document->LoadBuffer(false));
    // Here the working buffer is itself the source and already matches what is stored, so it need
    // not be dropped.
    ASSERT_TRUE(document->StoreFromBuffer(document->GetWorkingBuffer()));
    EXPECT_TRUE(document->IsBufferLoaded());
    EXPECT_EQ("New text", document->GetWorkingBuffer().GetText());
}

TEST_F(RichTextDocumentTest, LegacyXmlLoadsAndIsRepairedOrReported)
{
    wxRichTextBuffer source;
    source.AddParagraph("Old words");
    wxRichTextXMLHandler handler;
    wxString xml;
    {
        wxStringOutputStream out(&xml);
        // The stream lives in a block of its own, so it is finished before the text is copied
        // below.
        ASSERT_TRUE(handler.SaveFile(&source, out));
    }
    wxString withBreak = xml;
    // Character 29 is not allowed in XML, so the text cannot be parsed as it stands. The loader
    // strips it and puts nothing in its place, which joins the words to "Oldwords".
    withBreak.Replace("Old words", wxString("Old") + wxChar(29) + "words");

    struct Case
    {
        const char* what;
        wxString xml;
        bool loads;
        wxString text;
        // Both numbers are exact: the repaired text gives one warning and no error, the unreadable
        // text one error and no warning.
        size_t warnings;
        size_t errors;
    } cases[] = {
        {"good", xml, true, "Old words", 0, 0},
        {"line break character", withBreak, true, "Oldwords", 1, 0},
        {"broken", "<richtext><paragraph>", false, "", 0, 1},
        {"empty", "", true, "", 0, 0},
    };
    for (const Case& c : cases) {
        // The lists are emptied for each case, as messages of the case before would spoil the
        // exact counts.
        m_log.m_warnings.Clear();
        m_log.m_errors.Clear();
        StoredRichTextDocument* document = AddDocument("Sect");
        document->SetLoaded(true);
        // Nothing has been stored in the content block of this new document, so loading falls back
        // to the legacy text.
        document->SetText(c.xml);
        wxRichTextBuffer buffer;
        EXPECT_EQ(c.loads, document->LoadIntoBuffer(buffer, nullptr)) << c.what;
        if (c.loads) {
            EXPECT_EQ(c.text, buffer.GetText()) << c.what;
        }
        // A fatal check, because the messages are taken by index below and the lists must not be
        // empty then.
        ASSERT_EQ(c.warnings, m_log.m_warnings.size()) << c.what;
        ASSERT_EQ(c.errors, m_log.m_errors.size()) << c.what;
        if (c.warnings) {
            EXPECT_EQ("The application had to strip line breaks (ASCII 29) from Sect to load correctly.",
                      m_log.m_warnings[0]);
        }
        if (c.errors) {
            EXPECT_EQ("The application could not load section Sect.", m_log.m_errors[0]);
        }
    }
}

// Content stored by older versions keeps its special objects in the older form; loading it moves
// them to the current form through the real pass, content of the current version is left alone.
TEST_F(RichTextDocumentTest, OlderContentIsConvertedOnLoad)
{
    StoredRichTextDocument* document = AddDocument("Doc");
    document->SetLoaded(true);
    wxRichTextBuffer source;
    source.AddParagraph("linked");
    auto* paragraph = wxDynamicCast(source.GetChild(0), wxRichTextParagraph);
    // The link is set on the first run, so the paragraph must hold exactly one child for the
    // checks to look at the right object.
    ASSERT_TRUE(paragraph && paragraph->GetChildCount() == 1);
    paragraph->GetChild(0)->GetAttributes().SetURL("object:type='bookmark' URL='http://example.org'");
    // Storing sets the current version, so the older link form is now labelled as current content.
    document->StoreFromBuffer(source);

    const auto linkOf = [](wxRichTextBuffer& buffer) {
        auto* first = wxDynamicCast(buffer.GetChild(0), wxRichTextParagraph);
        return first && first->GetChildCount() > 0 ? first->GetChild(0)->GetAttributes().GetURL()
                                                   : wxString();
    };
    // The starting value -1 is no possible count. It is still there after the first load, which
    // shows that the conversion did not run at all.
    int converted = -1;
    wxRichTextBuffer current;
    document->LoadIntoBuffer(current, &converted);
    EXPECT_EQ(-1, converted);
    EXPECT_EQ("object:type='bookmark' URL='http://example.org'", linkOf(current));

    // The stored bytes stay the same and only the version number changes. That alone makes the
    // next load convert the one link and reduce it to its plain address.
    document->SetContentVersion(1);
    wxRichTextBuffer older;
    document->LoadIntoBuffer(older, &converted);
    EXPECT_EQ(1, converted);
    EXPECT_EQ("http://example.org", linkOf(older));
}

TEST_F(RichTextDocumentTest, UnloadingDropsTheDecodedState)
{
    StoredRichTextDocument* document = AddDocument("Doc");
    document->SetLoaded(true);
    document->SetText("<x/>");
    // The legacy text, the styles in the document's sheet and the name of the applied sheet all
    // belong to the loaded state and must go together.
    document->GetOwnStyleSheet()->AddParagraphStyle(new wxRichTextParagraphStyleDefinition("Normal"));
    document->SetAppliedStyleSheetName("Book");
    EXPECT_TRUE(document->UnloadContent());
    EXPECT_FALSE(document->IsLoaded());
    EXPECT_TRUE(document->GetText().empty());
    // The sheet object itself remains after unloading and is merely emptied.
    EXPECT_EQ(0, document->GetStyleSheet()->GetParagraphStyleCount());
    EXPECT_TRUE(document->GetAppliedStyleSheetName().empty());
}

TEST_F(RichTextDocumentTest, SearchesMatchBufferPositions)
{
    wxRichTextBuffer section;
    StoredRichTextDocument* document = AddStoredSection(section);

    // Positions come from the buffer the section was built in, while the search runs on the
    // decoded copy, so equal numbers show that decoding moves nothing.
    const long bodyStart = section.GetChild(1)->GetRange().GetStart();
    const long mixedStart = section.GetChild(3)->GetRange().GetStart();
    struct Case
    {
        const char* what;
        wxString text;
        int start;
        int flags;
        // In "The bobcat saw a cat" the letters "cat" stand at offset 7 inside "bobcat" and at 17
        // as a word, so a start at offset 8 finds the second. In the mixed paragraph "then"
        // follows the image (1), " after image " (13), the field (1) and a space (1), which makes
        // offset 16.
        long expected;
    } cases[] = {
        {"whole word", "cat", 0, tsFIND_WHOLE_WORD, bodyStart + 17},
        {"any match", "cat", 0, 0, bodyStart + 7},
        {"case ignored", "CAT", 0, tsFIND_IGNORE_CASE | tsFIND_WHOLE_WORD, bodyStart + 17},
        {"case kept", "CAT", 0, 0, -1},
        {"from a later start", "cat", static_cast<int>(bodyStart + 8), 0, bodyStart + 17},
        {"after image and field", "then", 0, 0, mixedStart + 1 + 13 + 1 + 1},
        {"inside a note", "needle", 0, 0, -1},
        {"start past the end", "Chapter", 100000, 0, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, document->FindText(c.text, c.start, c.flags)) << c.what;
        if (c.expected >= 0) {
            // Ranges include their last position, hence the minus 1: a match of three letters at p
            // covers p to p + 2.
            const wxRichTextRange match(c.expected, c.expected + static_cast<long>(c.text.length()) - 1);
            // Both sides are lowered because one case searches for "CAT" and finds "cat".
            EXPECT_EQ(c.text.Lower(), section.GetTextForRange(match).Lower()) << c.what;
        }
    }
    // Searching leaves the content loaded for the next search.
    EXPECT_TRUE(document->IsLoaded());

    const wxString whole = "bobcat cat";
    wxRichTextBuffer plain;
    plain.AddParagraph(whole);
    plain.UpdateRanges();
    // In "bobcat cat" the whole word starts at 7, while the plain search already matches at 3.
    EXPECT_EQ(7, FindTextInContainer(plain, "cat", 0, tsFIND_WHOLE_WORD));
    EXPECT_EQ(3, FindTextInContainer(plain, "cat", 0, 0));
    // The ten letters take positions 0 to 9 and the paragraph end 10, so a start at 11 lies behind
    // everything.
    EXPECT_EQ(-1, FindTextInContainer(plain, "cat", 11, 0));
}

TEST_F(RichTextDocumentTest, NotesAreFoundAtTheirOwnPosition)
{
    wxRichTextBuffer section;
    StoredRichTextDocument* document = AddStoredSection(section);
    // Child 4 follows the image, a text, the field and another text, as BuildSection() appends
    // them.
    wxRichTextObject* note = wxDynamicCast(section.GetChild(3), wxRichTextParagraph)->GetChild(4);
    ASSERT_TRUE(SpecialObjectHasContent(note));
    const long notePosition = note->GetRange().GetStart();

    // A match inside a note is reported at the position of the note in the main text, not at its
    // place within the note.
    EXPECT_EQ(notePosition, document->FindInSpecialObjects("needle", 0, 0));
    EXPECT_EQ(notePosition, document->FindInSpecialObjects("NEEDLE", 0, tsFIND_IGNORE_CASE));
    EXPECT_EQ(notePosition, document->FindInSpecialObjects("needle", static_cast<int>(notePosition), 0));
    // The start position counts as part of the search: starting at the note finds it, one further
    // on does not.
    EXPECT_EQ(-1, document->FindInSpecialObjects("needle", static_cast<int>(notePosition) + 1, 0));
    // This search looks into notes alone. "cat" stands in the body text, which FindText() covers.
    EXPECT_EQ(-1, document->FindInSpecialObjects("cat", 0, 0));

    // Nothing was ever saved for this document, so both searches must manage with empty content
    // and answer -1.
    StoredRichTextDocument* empty = AddDocument("Empty");
    EXPECT_EQ(-1, empty->FindInSpecialObjects("needle", 0, 0));
    EXPECT_EQ(-1, empty->FindText("needle", 0, 0));
}

TEST_F(RichTextDocumentTest, CountingAnUnshownDocumentStoresTheCounts)
{
    wxRichTextBuffer section;
    StoredRichTextDocument* document = AddStoredSection(section);
    const int savesBefore = m_storage->m_saves;

    int characters = 0;
    // With the third argument true only cached counts are wanted. The fourth forces a new count
    // and the fifth adds the words of notes. Nothing is cached yet, so the answer is -1 and the
    // document is neither loaded nor saved.
    EXPECT_EQ(-1, document->GetWordCount(wxString(), &characters, true, false, false));
    EXPECT_EQ(-1, document->GetCachedWordCount());
    EXPECT_FALSE(document->IsLoaded());
    EXPECT_EQ(savesBefore, m_storage->m_saves);

    // Without a cached count the document is loaded, counted, saved with the new numbers and
    // unloaded again.
    const int words = document->GetWordCount(wxString(), &characters, false, false, false);
    EXPECT_GT(words, 0);
    EXPECT_GT(characters, 0);
    EXPECT_EQ(words, document->GetCachedWordCount());
    // The new counts were saved with the document, which was unloaded again.
    EXPECT_EQ(savesBefore + 1, m_storage->m_saves);
    EXPECT_FALSE(document->IsModified());
    EXPECT_FALSE(document->IsLoaded());

    // Cached counts answer at once; unknown ones answer -1 to a cached-only question, which loads
    // nothing, not even to read the counts stored in the record.
    int again = 0;
    const int loadsBefore = m_storage->m_loads;
    EXPECT_EQ(words, document->GetWordCount(wxString(), &again, true, false, false));
    EXPECT_EQ(characters, again);
    // The record saved above still holds the real counts, so the answer -1 below proves that it is
    // not read.
    document->SetCachedCounts(-1, -1);
    EXPECT_EQ(-1, document->GetWordCount(wxString(), &again, true, false, false));
    EXPECT_EQ(loadsBefore, m_storage->m_loads);
    EXPECT_EQ(savesBefore + 1, m_storage->m_saves);
    EXPECT_FALSE(document->IsLoaded());
}

// The index carries the counts, so that opening a project knows them without reading a document;
// a document read from an index written without them still has them in its record, read once.
TEST_F(RichTextDocumentTest, CountsTravelWithTheIndexOrAreReadOnceFromTheRecord)
{
    wxRichTextBuffer section;
    StoredRichTextDocument* stored = AddStoredSection(section);
    // Forces a count so that the numbers are known before the properties are written; the
    // character count may be left out with a null pointer.
    stored->GetWordCount(wxString(), nullptr, false, true, false);
    const int words = stored->GetCachedWordCount();
    const int characters = stored->GetCachedCharacterCount();
    ASSERT_GT(words, 0);
    wxVariantArray written;
    ASSERT_TRUE(stored->SaveProperties(written));
    wxVariantArray withoutCounts;
    for (size_t i = 0; i < written.GetCount(); ++i) {
        // Drops the two count properties and keeps the rest, which gives the index entry of a
        // document written without them.
        if (!written[i].GetName().EndsWith(wxT("-count")))
            withoutCounts.Add(written[i]);
    }
    ASSERT_EQ(written.GetCount(), withoutCounts.GetCount() + 2);

    // A document as the index makes it: unloaded, its properties read one by one.
    auto fromIndex = [this](const wxVariantArray& properties) {
        auto* document = new StoredRichTextDocument;
        // The project must be set before the properties are read, because a read-only project
        // makes the document ignore the counts among them.
        document->SetProject(m_project.get());
        document->SetLoaded(false);
        for (size_t i = 0; i < properties.GetCount(); ++i)
            document->LoadProperty(properties[i]);
        m_project->GetProjectRoot()->AddChild(document, nullptr);
        return document;
    };
    const int loadsBefore = m_storage->m_loads;
    StoredRichTextDocument* known = fromIndex(written);
    int answered = 0;
    EXPECT_EQ(words, known->GetWordCount(wxString(), &answered, true, false, false));
    EXPECT_EQ(characters, answered);
    EXPECT_FALSE(known->HasUnreadStoredCounts());
    // Returns false because there is nothing left to read; the counts came with the index and no
    // load is needed.
    EXPECT_FALSE(known->ReadStoredCounts());
    EXPECT_EQ(loadsBefore, m_storage->m_loads);

    StoredRichTextDocument* older = fromIndex(withoutCounts);
    EXPECT_EQ(-1, older->GetWordCount(wxString(), nullptr, true, false, false));
    EXPECT_TRUE(older->HasUnreadStoredCounts());
    // Written again before its record was read, the index still leaves the counts to the record.
    wxVariantArray rewritten;
    older->SaveProperties(rewritten);
    // Two properties fewer again: writing counts as unknown at this point would hide the ones
    // still waiting in the record.
    EXPECT_EQ(withoutCounts.GetCount(), rewritten.GetCount());
    EXPECT_EQ(loadsBefore, m_storage->m_loads);

    // Loads the document once for its counts and unloads it again. A second call returns false and
    // leaves the load counter alone.
    EXPECT_TRUE(older->ReadStoredCounts());
    EXPECT_EQ(loadsBefore + 1, m_storage->m_loads);
    EXPECT_FALSE(older->IsLoaded());
    EXPECT_EQ(words, older->GetWordCount(wxString(), &answered, true, false, false));
    EXPECT_EQ(characters, answered);
    EXPECT_FALSE(older->ReadStoredCounts());
    EXPECT_EQ(loadsBefore + 1, m_storage->m_loads);

    // A record without counts is read once too: after that the counts are known to be unknown,
    // and the index says so.
    stored->SetCachedCounts(-1, -1);
    stored->SetModified(true);
    // Overwrites the record with counts of -1, so the next document made from the index reads a
    // record that knows nothing.
    ASSERT_TRUE(stored->Save(tsSAVE_NO_PROMPT));
    StoredRichTextDocument* uncounted = fromIndex(withoutCounts);
    // The answer is true because the record was read, even though the counts stay unknown.
    EXPECT_TRUE(uncounted->ReadStoredCounts());
    EXPECT_FALSE(uncounted->HasUnreadStoredCounts());
    EXPECT_EQ(-1, uncounted->GetWordCount(wxString(), nullptr, true, false, false));
    wxVariantArray settled;
    uncounted->SaveProperties(settled);
    // The two count properties are now written although they are -1, so a later opening need not
    // read the record again. Hence the same number of properties as in the full index.
    EXPECT_EQ(written.GetCount(), settled.GetCount());
    // Two loads in all, one for each document that had to look into its record.
    EXPECT_EQ(loadsBefore + 2, m_storage->m_loads);

    // A read-only project counts afresh: counts from the index are not taken.
    m_project->SetReadOnly(true);
    StoredRichTextDocument* readOnly = fromIndex(written);
    EXPECT_EQ(-1, readOnly->GetCachedWordCount());
    EXPECT_FALSE(readOnly->HasUnreadStoredCounts());
}

TEST_F(RichTextDocumentTest, CountsTakeFieldValuesAndOptionallyNotes)
{
    wxRichTextBuffer section;
    StoredRichTextDocument* document = AddStoredSection(section);
    // Chapter one / The bobcat saw a cat / First point / after image 1 May then note end / left cell
    // right cell; the note adds hidden needle.
    struct Case
    {
        const char* what;
        // A list of style name patterns separated by commas. "Head*" matches "Heading 1", while
        // "heading*|Title" matches no style of the section.
        wxString excluded;
        bool notes;
        // The parts add up as 2 + 5 + 2 + 2 for heading, body, item and "after image", 2 for the
        // field value, 3 for "then note end" and 4 for the cells, 20 in all. The note adds 2, and
        // leaving out the heading takes 2 away.
        int words;
    } cases[] = {
        {"everything but notes", "", false, 20},
        {"with notes", "", true, 22},
        {"headings left out", "Head*, Title", false, 18},
        {"no style matches", "heading*|Title", false, 20},
    };
    for (const Case& c : cases) {
        int characters = 0;
        // The fourth argument forces a new count; otherwise a later case could get the cached
        // number of an earlier one.
        EXPECT_EQ(c.words, document->GetWordCount(c.excluded, &characters, false, true, c.notes)) << c.what;
        EXPECT_GT(characters, c.words) << c.what;
    }
}

TEST_F(RichTextDocumentTest, CountingInAReadOnlyProjectChangesNothing)
{
    wxRichTextBuffer section;
    StoredRichTextDocument* document = AddStoredSection(section);
    m_project->SetReadOnly(true);
    const int savesBefore = m_storage->m_saves;
    int characters = 0;
    // The count itself works as usual, but the document is not marked and the save that normally
    // follows a new count does not happen.
    EXPECT_GT(document->GetWordCount(wxString(), &characters, false, false, false), 0);
    EXPECT_FALSE(document->IsModified());
    EXPECT_EQ(savesBefore, m_storage->m_saves);
}

TEST_F(RichTextDocumentTest, ShownDocumentsCountAndSearchTheEditor)
{
    wxRichTextBuffer editor;
    editor.AddParagraph("one two three");
    editor.UpdateRanges();
    // The view and its editor are local, while the document lives on in the fixture's project. The
    // view must be detached before the test ends.
    FakeRichTextView view(&editor);

    StoredRichTextDocument* document = AddDocument("Doc");
    document->SetLoaded(true);
    document->SetView(&view);
    // Deliberately different from the three words in the editor, so that a cached answer can be
    // told from a real count.
    document->SetCachedCounts(2, 7);

    int characters = 0;
    EXPECT_EQ(2, document->GetWordCount(wxString(), &characters, false, false, false));
    EXPECT_EQ(3, document->GetWordCount(wxString(), &characters, false, true, false));
    EXPECT_EQ(3, document->GetCachedWordCount());
    // The counts are part of this document's record, so a changed count is a change to the
    // document.
    EXPECT_TRUE(document->IsModified());
    // "two" starts at 4 in the editor's text. The stored content is empty, so the match can come
    // from nowhere else.
    EXPECT_EQ(4, document->FindText("two", 0, 0));
    document->SetView(nullptr);
}

TEST_F(RichTextDocumentTest, DocumentSheetFollowsTheProjectSheet)
{
    StoredRichTextDocument* document = AddDocument("Doc");
    wxRichTextStyleSheet* own = document->GetOwnStyleSheet();
    // The three styles stand for three outcomes: "Old" is unknown to the project and goes,
    // "Normal+1" is an automatic style and stays, and the stale "Normal" is replaced by the
    // project's definition.
    own->AddParagraphStyle(new wxRichTextParagraphStyleDefinition("Old"));
    own->AddParagraphStyle(new wxRichTextParagraphStyleDefinition("Normal+1"));
    auto* stale = new wxRichTextParagraphStyleDefinition("Normal");
    stale->SetDescription("stale");
    own->AddParagraphStyle(stale);

    wxRichTextStyleSheet project;
    auto* normal = new wxRichTextParagraphStyleDefinition("Normal");
    normal->SetDescription("fresh");
    project.AddParagraphStyle(normal);
    project.AddCharacterStyle(new wxRichTextCharacterStyleDefinition("Emphasis"));
    project.GetProperties().SetProperty("DefaultParagraphStyle", wxString("Normal"));

    EXPECT_TRUE(document->SetStyleSheetFrom(&project));
    // The sheet is refilled in place, so pointers to it stay valid.
    EXPECT_EQ(own, document->GetStyleSheet());
    EXPECT_EQ(nullptr, own->FindParagraphStyle("Old"));
    ASSERT_NE(nullptr, own->FindParagraphStyle("Normal"));
    EXPECT_EQ("fresh", own->FindParagraphStyle("Normal")->GetDescription());
    EXPECT_NE(nullptr, own->FindParagraphStyle("Normal+1"));
    EXPECT_NE(nullptr, own->FindCharacterStyle("Emphasis"));
    EXPECT_EQ("Normal", own->GetProperties().GetPropertyString("DefaultParagraphStyle"));
}

TEST_F(RichTextDocumentTest, WorkingBufferOwnsItsSheetCopy)
{
    wxRichTextBuffer section;
    StoredRichTextDocument* document = AddStoredSection(section);
    wxRichTextStyleSheet project;
    project.AddParagraphStyle(new wxRichTextParagraphStyleDefinition("Heading 1"));
    document->m_projectSheet = &project;

    ASSERT_TRUE(document->LoadBuffer(false));
    wxRichTextBuffer& working = document->GetWorkingBuffer();
    EXPECT_EQ(section.GetText(), working.GetText());
    ASSERT_NE(nullptr, working.GetStyleSheet());
    // The working buffer has a sheet of its own, unlike a buffer filled by LoadIntoBuffer(), which
    // is given the document's sheet.
    EXPECT_NE(document->GetStyleSheet(), working.GetStyleSheet());
    // The content was loaded only for the buffer.
    EXPECT_FALSE(document->IsLoaded());
    // Asking again while the buffer is loaded succeeds as well.
    EXPECT_TRUE(document->LoadBuffer(false));

    // With the content loaded the document's sheet keeps what it took from the project.
    document->LoadContent();
    ASSERT_TRUE(document->LoadBuffer(true));
    EXPECT_NE(nullptr, document->GetStyleSheet()->FindParagraphStyle("Heading 1"));
    // Content that was loaded before the call stays loaded, whereas above it was fetched for the
    // buffer alone and dropped again.
    EXPECT_TRUE(document->IsLoaded());

    document->ReleaseBuffer();
    EXPECT_FALSE(document->IsBufferLoaded());
    // The reference is still valid after the release: the buffer object remains but has lost its
    // text and its sheet.
    EXPECT_EQ(nullptr, working.GetStyleSheet());
    EXPECT_TRUE(working.GetText().empty());
}

TEST_F(RichTextDocumentTest, UnusedAutomaticStylesLeaveBothSheets)
{
    wxRichTextBuffer editor;
    wxRichTextStyleSheet editorSheet;
    editor.SetStyleSheet(&editorSheet);
    editor.AddParagraph("text");
    wxRichTextAttr used;
    // Of the automatic styles added below, "Normal+1" is the one in use.
    used.SetParagraphStyleName("Normal+1");
    editor.GetChild(0)->SetAttributes(used);
    editor.UpdateRanges();

    StoredRichTextDocument* document = AddDocument("Doc");
    // Without a view there is no editor to look through for used styles, so nothing is purged.
    EXPECT_EQ(0, document->PurgeUnusedAutomaticStyles());
    FakeRichTextView view(&editor);
    document->SetView(&view);
    // The document and the editor have separate sheets, and both get the same three styles so that
    // the purge can be checked in each.
    for (wxRichTextStyleSheet* sheet : {document->GetOwnStyleSheet(), &editorSheet}) {
        sheet->AddParagraphStyle(new wxRichTextParagraphStyleDefinition("Normal+1"));
        sheet->AddParagraphStyle(new wxRichTextParagraphStyleDefinition("Normal+2"));
        sheet->AddParagraphStyle(new wxRichTextParagraphStyleDefinition("Normal"));
    }
    // The result is 1 although "Normal+2" leaves two sheets: a style is counted once and not once
    // per sheet.
    EXPECT_EQ(1, document->PurgeUnusedAutomaticStyles());
    for (wxRichTextStyleSheet* sheet : {document->GetStyleSheet(), &editorSheet}) {
        EXPECT_EQ(nullptr, sheet->FindParagraphStyle("Normal+2"));
        EXPECT_NE(nullptr, sheet->FindParagraphStyle("Normal+1"));
        // "Normal" is not used either, but it is no automatic style and must stay.
        EXPECT_NE(nullptr, sheet->FindParagraphStyle("Normal"));
    }

    wxRichTextStyleSheet incoming;
    EXPECT_TRUE(document->MergeAutomaticStyles(&incoming));
    EXPECT_EQ(std::vector<wxRichTextStyleSheet*>{&incoming}, view.m_merged);
    document->SetView(nullptr);
    // The styles are passed on to the view, so without one the call fails.
    EXPECT_FALSE(document->MergeAutomaticStyles(&incoming));
    // editorSheet was declared after editor and is destroyed first, so the buffer must not keep
    // its pointer.
    editor.SetStyleSheet(nullptr);
}

TEST(RichTextDocumentTemplateTest, TitlesFromClipboardText)
{
    // 25 letters fit into a title as they are, while the 50 letters below are cut to 40 with three
    // dots added, 43 characters in all.
    const wxString first25 = "abcdefghijklmnopqrstuvwxy";
    const wxString first50 = first25 + first25;
    struct Case
    {
        wxString text;
        // The title is the first line with text in it, without surrounding spaces or the carriage
        // return of a Windows line end. Empty lines before it are skipped, as "padded" shows.
        wxString title;
    } cases[] = {
        {"  " + first25 + "\nsecond line", first25},
        {"  " + first50 + "\nsecond line", first50.Left(40) + "..."},
        {"one\r\ntwo", "one"},
        {"\n\n  padded  \n", "padded"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.title, tsRichTextDocumentTemplate::TitleFromClipboardText(c.text)) << c.text;
}

} // namespace
