/*
 * Exercises the auto-replace database: its default items, its record format on disk, its handling
 * of damaged or unusual files, the rule for which instance is current, and the conversion of
 * straight quotes. Saved bytes are a header block of named records followed by a block for each
 * item, and each block closes with an end record. Tests either round-trip a database through
 * memory or a temporary folder, or build records by hand with a writer and feed them to Load. The
 * quote tests build a paragraph inside a buffer and compare both the text and the number of
 * changes. The current database is state shared by the whole process, so a database must not
 * outlive its test.
 */
#include "richtextutils/wxRichTextAutoReplace.h"

#include "foundation/wxVariantStream.h"
#include "richtextutils/ContainerText.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <wx/ffile.h>
#include <wx/mstream.h>
#include <wx/richtext/richtextbuffer.h>

#include <memory>
#include <string>
#include <vector>

using namespace quobe::test;

namespace {

// Returns what Save writes, as raw bytes that a test can cut short or read record by record.
std::string Saved(wxRichTextAutoReplaceDatabase& database)
{
    wxMemoryOutputStream out;
    EXPECT_TRUE(database.Save(out));
    // The string must have its full length before CopyTo, which fills existing storage and does
    // not grow it.
    std::string bytes(out.GetLength(), '\0');
    out.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

// Expects Load to succeed even for cut-off data; truncation is reported through
// WasLastLoadTruncated, not through the return value.
void LoadBytes(wxRichTextAutoReplaceDatabase& database, const std::string& bytes)
{
    wxMemoryInputStream in(bytes.data(), bytes.size());
    EXPECT_TRUE(database.Load(in));
}

// Typed records by hand, for files the class itself would never write.
class RecordWriter
{
public:
    RecordWriter() : m_data(m_out, wxConvUTF8), m_writer(&m_out, &m_data) {}
    wxVariantStream& operator*() { return m_writer; }
    wxVariantStream* operator->() { return &m_writer; }
    std::string Bytes()
    {
        std::string bytes(m_out.GetLength(), '\0');
        m_out.CopyTo(bytes.data(), bytes.size());
        return bytes;
    }

private:
    // The declaration order matters: members are constructed in this order, and the data stream
    // needs the memory stream, as the variant stream needs both.
    wxMemoryOutputStream m_out;
    wxDataOutputStream m_data;
    wxVariantStream m_writer;
};

// Lists the targets in stored order, duplicates included, so one comparison checks both content
// and order.
std::vector<wxString> Targets(const wxRichTextAutoReplaceDatabase& database)
{
    std::vector<wxString> targets;
    for (size_t i = 0; i < database.GetItems().GetCount(); ++i)
        targets.push_back(database.GetItems()[i].m_target);
    return targets;
}

// In the order AddDefaults stores them; the tests for files that yield no items compare against
// this list too.
const std::vector<wxString> kDefaultTargets = {"--", "---", "(c)", "(r)", "(euro)", "(tm)"};

TEST(AutoReplaceDatabase, DefaultsAreTheSixItemsAndTheTypographicQuotes)
{
    wxRichTextAutoReplaceDatabase database;
    EXPECT_TRUE(database.GetItems().IsEmpty());
    database.AddDefaults();
    EXPECT_EQ(Targets(database), kDefaultTargets);
    EXPECT_EQ(database.FindItem("--")->m_replacement, wxString(wxUniChar(0x2013)));
    // The longer target has its own item, so a lookup compares the whole target and does not stop
    // at the "--" it starts with.
    EXPECT_EQ(database.FindItem("---")->m_replacement, wxString(wxUniChar(0x2014)));
    EXPECT_EQ(database.FindItem("(euro)")->m_replacement, wxString(wxUniChar(0x20AC)));
    EXPECT_EQ(database.FindItem("(tm)")->m_replacement, wxString(wxUniChar(0x2122)));
    EXPECT_EQ(database.FindItem("(C)"), nullptr) << "targets match case-sensitively";
    const wxRichTextAutoReplaceProperties& properties = database.GetProperties();
    EXPECT_TRUE(properties.m_enabled);
    EXPECT_TRUE(properties.m_singleQuoteReplacementEnabled);
    EXPECT_TRUE(properties.m_doubleQuoteReplacementEnabled);
    EXPECT_EQ(properties.GetSingleQuoteStart(), wxUniChar(0x2018));
    EXPECT_EQ(properties.GetSingleQuoteEnd(), wxUniChar(0x2019));
    EXPECT_EQ(properties.GetDoubleQuoteStart(), wxUniChar(0x201C));
    EXPECT_EQ(properties.GetDoubleQuoteEnd(), wxUniChar(0x201D));
}

TEST(AutoReplaceDatabase, RecordsAreWrittenInTheFileOrder)
{
    wxRichTextAutoReplaceDatabase database;
    database.AddItem(wxRichTextAutoReplaceItem("teh", "the"));
    const std::string bytes = Saved(database);
    wxMemoryInputStream in(bytes.data(), bytes.size());
    wxDataInputStream data(in, wxConvUTF8);
    std::vector<std::pair<wxString, wxString>> records; // name, type
    // One item was added, so there are two blocks: the header and that item. The inner loop ends
    // when a read returns false, and the assertion after it tells a proper end record from a
    // failed read.
    for (int block = 0; block < 2; ++block) {
        wxVariant value;
        while (ReadVariantRecord(value, in, data))
            records.emplace_back(value.GetName(), value.GetType());
        ASSERT_TRUE(IsVariantRecordEnd(value));
    }
    const std::vector<std::pair<wxString, wxString>> expected = {
        {"item-count", "long"},
        {"auto-replace-enabled", "bool"},
        {"single-quote-start", "string"},
        {"single-quote-end", "string"},
        {"double-quote-start", "string"},
        {"double-quote-end", "string"},
        {"single-quote-replacement-enabled", "bool"},
        {"double-quote-replacement-enabled", "bool"},
        {"text-target", "string"},
        {"text-replacement", "string"},
        {"enabled", "bool"}};
    EXPECT_EQ(records, expected);
    // The read position equals the stream size, so no trailing record or padding follows.
    EXPECT_EQ(in.GetSize(), static_cast<wxFileOffset>(in.TellI())) << "nothing after the last item";
}

TEST(AutoReplaceDatabase, SaveAndLoadKeepSettingsOrderDuplicatesAndDisabledItems)
{
    wxRichTextAutoReplaceDatabase source;
    // The same target is added again below with another replacement, to show that loading neither
    // merges nor reorders items.
    source.AddItem(wxRichTextAutoReplaceItem("teh", "the"));
    wxRichTextAutoReplaceItem off("adn", "and");
    off.m_enabled = false;
    source.AddItem(off);
    source.AddItem(wxRichTextAutoReplaceItem("teh", "tech"));
    source.AddItem(wxRichTextAutoReplaceItem(wxString::FromUTF8("\xC3\xA9t\xC3\xA9"), "summer"));
    wxRichTextAutoReplaceProperties& properties = source.GetProperties();
    // Each setting is moved away from the value a database has after AddDefaults, so a record that
    // was not saved or not loaded would show up in the comparison.
    properties.m_enabled = false;
    properties.m_singleQuoteStart = wxString::FromUTF8("\xE2\x80\xB9");
    properties.m_singleQuoteEnd = wxString::FromUTF8("\xE2\x80\xBA");
    properties.m_doubleQuoteStart = wxString::FromUTF8("\xC2\xAB");
    properties.m_doubleQuoteEnd = wxString::FromUTF8("\xC2\xBB");
    properties.m_singleQuoteReplacementEnabled = false;
    properties.m_doubleQuoteReplacementEnabled = false;

    TempDir folder;
    const wxString path = folder.File("autoreplace.db");
    ASSERT_TRUE(source.Save(path));
    wxRichTextAutoReplaceDatabase loaded;
    // Load has to replace this item; if it appended instead, the comparison with the source would
    // fail.
    loaded.AddItem(wxRichTextAutoReplaceItem("gone", "gone"));
    ASSERT_TRUE(loaded.Load(path));
    EXPECT_FALSE(loaded.WasLastLoadTruncated());
    EXPECT_TRUE(loaded == source);
    EXPECT_EQ(loaded.FindItem("teh")->m_replacement, "the") << "the first duplicate wins";
    EXPECT_FALSE(loaded.GetItems()[1].m_enabled);
}

TEST(AutoReplaceDatabase, AFileWithoutItemsLoadsTheDefaultsAndKeepsItsHeader)
{
    RecordWriter writer;
    // A count of zero with a readable header is what makes Load put in the default items.
    writer->WriteLong(0, "item-count");
    writer->WriteBool(false, "auto-replace-enabled");
    // Empty quote strings are loaded as they are. The members stay empty, and the getters supply
    // the typographic characters when asked.
    writer->WriteString("", "single-quote-start");
    writer->WriteString("", "single-quote-end");
    writer->WriteString("", "double-quote-start");
    writer->WriteString("", "double-quote-end");
    // An unknown name is skipped without ending the block: the record after it still takes effect.
    writer->WriteString("ignored", "made-by-a-later-version");
    writer->WriteBool(false, "double-quote-replacement-enabled");
    // No record for single-quote-replacement-enabled was written, which the check on that setting
    // relies on.
    writer->WriteEnd();
    wxRichTextAutoReplaceDatabase database;
    LoadBytes(database, writer.Bytes());
    EXPECT_EQ(Targets(database), kDefaultTargets);
    const wxRichTextAutoReplaceProperties& properties = database.GetProperties();
    EXPECT_FALSE(properties.m_enabled);
    EXPECT_TRUE(properties.m_singleQuoteReplacementEnabled) << "a missing record leaves the setting";
    EXPECT_FALSE(properties.m_doubleQuoteReplacementEnabled);
    EXPECT_TRUE(properties.m_singleQuoteStart.empty());
    EXPECT_EQ(properties.GetSingleQuoteStart(), wxUniChar(0x2018));
    EXPECT_EQ(properties.GetSingleQuoteEnd(), wxUniChar(0x2019));
    EXPECT_EQ(properties.GetDoubleQuoteStart(), wxUniChar(0x201C));
    EXPECT_EQ(properties.GetDoubleQuoteEnd(), wxUniChar(0x201D));
    EXPECT_FALSE(database.WasLastLoadTruncated());
}

TEST(AutoReplaceDatabase, ACutOffFileKeepsWhatWasReadAndSaysSo)
{
    wxRichTextAutoReplaceDatabase source;
    source.AddItem(wxRichTextAutoReplaceItem("teh", "the"));
    source.AddItem(wxRichTextAutoReplaceItem("adn", "and"));
    source.AddItem(wxRichTextAutoReplaceItem("hte", "the"));
    const std::string whole = Saved(source);

    // Cut inside the third block: two whole items and the part of the third that was read.
    const std::string cut = whole.substr(0, whole.size() - 20);
    wxRichTextAutoReplaceDatabase database;
    LoadBytes(database, cut);
    EXPECT_TRUE(database.WasLastLoadTruncated());
    // At least two and not exactly two, because the third item may be kept with the part of it
    // that was read.
    ASSERT_GE(database.GetItems().GetCount(), 2u);
    EXPECT_EQ(database.GetItems()[0].m_target, "teh");
    EXPECT_EQ(database.GetItems()[1].m_target, "adn");

    // Cut inside the header: nothing could be read, so the defaults.
    wxRichTextAutoReplaceDatabase header;
    // The first 30 bytes end before the header block does, so Load falls back to the default items
    // and still reports the truncation.
    LoadBytes(header, whole.substr(0, 30));
    EXPECT_TRUE(header.WasLastLoadTruncated());
    EXPECT_EQ(Targets(header), kDefaultTargets);

    // A count far beyond the data makes no more items than the data holds.
    RecordWriter liar;
    // The count promises two billion items and one follows. Load has to stop at the end of the
    // data, keep "x" and mark the file as truncated, without trusting the number for how much to
    // make.
    liar->WriteLong(2000000000L, "item-count");
    liar->WriteEnd();
    liar->WriteString("x", "text-target");
    liar->WriteString("y", "text-replacement");
    liar->WriteEnd();
    wxRichTextAutoReplaceDatabase lied;
    LoadBytes(lied, liar.Bytes());
    EXPECT_EQ(Targets(lied), std::vector<wxString>{"x"});
    EXPECT_TRUE(lied.WasLastLoadTruncated());

    // A whole file loads again without the mark.
    LoadBytes(database, whole);
    EXPECT_FALSE(database.WasLastLoadTruncated());
    EXPECT_EQ(database.GetItems().GetCount(), 3u);
}

TEST(AutoReplaceDatabase, AMissingFileLeavesTheDatabaseAsItWas)
{
    wxRichTextAutoReplaceDatabase database;
    database.AddItem(wxRichTextAutoReplaceItem("teh", "the"));
    TempDir folder;
    // The load fails without clearing the items or filling in the defaults.
    EXPECT_FALSE(database.Load(folder.File("absent.db")));
    EXPECT_EQ(Targets(database), std::vector<wxString>{"teh"});
    // The parent folders do not exist, and Save reports that as a failure.
    EXPECT_FALSE(database.Save(folder.File("no/such/folder/autoreplace.db")));
}

TEST(AutoReplaceDatabase, ItemsAreStoredAsCopiesAndDeletingShiftsTheRest)
{
    wxRichTextAutoReplaceDatabase database;
    wxRichTextAutoReplaceItem item("a", "b");
    // AddItem returns the stored copy, so changes made through this pointer reach the database and
    // not the caller's item.
    wxRichTextAutoReplaceItem* stored = database.AddItem(item);
    EXPECT_NE(stored, &item);
    stored->m_replacement = "c";
    EXPECT_EQ(item.m_replacement, "b");
    database.AddItem(wxRichTextAutoReplaceItem("d", "e"));
    database.AddItem(wxRichTextAutoReplaceItem("f", "g"));
    // After index 0 is gone, "d" moves from 1 to 0 and "f" from 2 to 1, so indexes held across a
    // deletion point at other items.
    EXPECT_TRUE(database.DeleteItem(0));
    EXPECT_EQ(Targets(database), (std::vector<wxString>{"d", "f"}));
}

TEST(AutoReplaceDatabase, TheFirstDatabaseIsCurrentAndCopiesNeverAre)
{
    // Holds only while no other database is alive in the process; one left over from another test
    // would stop this test here.
    ASSERT_EQ(wxRichTextAutoReplaceDatabase::Get(), nullptr);
    {
        wxRichTextAutoReplaceDatabase application;
        EXPECT_EQ(wxRichTextAutoReplaceDatabase::Get(), &application);
        application.AddItem(wxRichTextAutoReplaceItem("a", "b"));
        {
            // Copying gives equal content but does not touch the current database.
            wxRichTextAutoReplaceDatabase copy(application);
            EXPECT_TRUE(copy == application);
            // The copy owns its items. Switching one off makes the two unequal, which also shows
            // that the enabled state takes part in the comparison.
            copy.GetItems()[0].m_enabled = false;
            EXPECT_FALSE(copy == application);
            // A database made while another is current does not take its place, and destroying it
            // at the end of this scope must not clear the pointer either.
            wxRichTextAutoReplaceDatabase second;
            EXPECT_EQ(wxRichTextAutoReplaceDatabase::Get(), &application);
        }
        EXPECT_EQ(wxRichTextAutoReplaceDatabase::Get(), &application);
    }
    // Destroying the current database resets the pointer to null, so Get cannot hand out a dead
    // object.
    EXPECT_EQ(wxRichTextAutoReplaceDatabase::Get(), nullptr);
}

// A paragraph of runs (and, for a placeholder, a picture-sized object) in a buffer of its own.
struct ConvertCase
{
    std::vector<const char*> runs; // nullptr stands for a field between the runs
    // Expected text in UTF-8, with the byte 1 standing where a field sits.
    const char* converted;
    // The number of quotes replaced, which is also what ConvertQuotes returns.
    int changes;
};

TEST(AutoReplaceDatabase, ConvertQuotesTurnsAParagraphsStraightQuotesTypographic)
{
    // Some expected strings are split before "a" or "b" because a hex escape takes in as many hex
    // digits as follow, and both letters are hex digits.
    const ConvertCase cases[] = {
        {{"\"word\""}, "\xE2\x80\x9Cword\xE2\x80\x9D", 2},
        {{"it's"}, "it\xE2\x80\x99s", 1},
        {{"no quotes here"}, "no quotes here", 0},
        {{"'a' and 'b'"}, "\xE2\x80\x98" "a\xE2\x80\x99 and \xE2\x80\x98" "b\xE2\x80\x99", 4},
        {{"(\"x\") \xE2\x80\x94\"y\""}, "(\xE2\x80\x9Cx\xE2\x80\x9D) \xE2\x80\x94\xE2\x80\x9Cy\xE2\x80\x9D", 4},
        {{"\"'nested'\""}, "\xE2\x80\x9C\xE2\x80\x98nested\xE2\x80\x99\xE2\x80\x9D", 4},
        // Runs of their own, and an object between them, keep offsets right.
        {{"say \"", "hi\" ", nullptr, " 'x"}, "say \xE2\x80\x9Chi\xE2\x80\x9D \x01 \xE2\x80\x98x", 3},
    };
    for (const ConvertCase& c : cases) {
        wxRichTextBuffer buffer;
        // The buffer owns the paragraph once it is appended, and the paragraph owns its runs, so
        // nothing is deleted by hand.
        auto* paragraph = new wxRichTextParagraph(&buffer);
        buffer.AppendChild(paragraph);
        for (const char* run : c.runs) {
            if (run) {
                paragraph->AppendChild(new wxRichTextPlainText(wxString::FromUTF8(run), paragraph));
            } else {
                auto* field = new wxRichTextField(wxS("test-field"), paragraph);
                paragraph->AppendChild(field);
            }
        }
        // The children were appended directly, so their positions have to be worked out before
        // code that addresses text by position runs.
        buffer.UpdateRanges();
        // AddDefaults is not called, so the conversion does not depend on the item list.
        wxRichTextAutoReplaceDatabase database;
        EXPECT_EQ(database.ConvertQuotes(paragraph), c.changes) << c.converted;
        EXPECT_EQ(GetCompositeText(paragraph, 1).utf8_string(), c.converted);
    }
}

TEST(AutoReplaceDatabase, ConvertQuotesUsesTheConfiguredCharactersAndIgnoresTheSwitches)
{
    wxRichTextBuffer buffer;
    auto* paragraph = new wxRichTextParagraph(wxS("\"Guten Tag\", it's 'so'"), &buffer);
    buffer.AppendChild(paragraph);
    buffer.UpdateRanges();
    wxRichTextAutoReplaceDatabase database;
    wxRichTextAutoReplaceProperties& properties = database.GetProperties();
    properties.m_doubleQuoteStart = wxString::FromUTF8("\xE2\x80\x9E");
    properties.m_doubleQuoteEnd = wxString::FromUTF8("\xE2\x80\x9C\xE2\x80\x9D"); // only the first counts
    // An empty end character falls back to the default one, which serves for the apostrophe in
    // "it's" as well as for the closing quote after "so".
    properties.m_singleQuoteEnd = wxString();
    // The switches do not hold back an explicit conversion.
    properties.m_doubleQuoteReplacementEnabled = false;
    properties.m_singleQuoteReplacementEnabled = false;
    // Two double quotes, one apostrophe and two single quotes make five.
    EXPECT_EQ(database.ConvertQuotes(paragraph), 5);
    EXPECT_EQ(GetCompositeText(paragraph, 1).utf8_string(),
              "\xE2\x80\x9EGuten Tag\xE2\x80\x9C, it\xE2\x80\x99s \xE2\x80\x98so\xE2\x80\x99");
}

} // namespace
