/*
 * Checks how index settings and index entries are stored, against byte sequences built by hand
 * from typed records, and how the entry types behave as values. Small helpers write an object into
 * a memory stream or read one back, so a test can compare exact bytes in one direction and the
 * resulting fields in the other. Damaged input goes through the same read helpers, which expect
 * the reader to report success whatever the bytes are. The tests share no state: each builds its
 * own objects and streams.
 */
#include "richtextutils/templates/wxRichTextIndexInfo.h"

#include "foundation/wxVariantStream.h"

#include "RichTextRecordBytes.h"

#include <gtest/gtest.h>

#include <wx/mstream.h>

#include <functional>
#include <utility>
#include <vector>

namespace {

using quobe::test::Bytes;
using quobe::test::TypedBool;
using quobe::test::TypedEnd;
using quobe::test::TypedLong;
using quobe::test::TypedString;

// Takes the writing step as a callable, so that one helper serves both the member Write of the
// settings and the free function WriteIndexEntries.
template <typename Write> Bytes WrittenBytes(Write write)
{
    wxMemoryOutputStream out;
    write(out);
    Bytes bytes(out.GetSize());
    // With nothing written the vector has no storage to copy into, so the copy is left out and an
    // empty result is returned.
    if (!bytes.empty())
        out.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

// The left operand is taken by value, so a chain of additions extends its own copy and the named
// operands stay as they were. A test can therefore write section + section with one constant.
Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Reading starts from default settings, so a setting that has no record in the bytes shows its
// default in the result. A failed read is reported but does not stop the test, since the settings
// are still returned.
wxRichTextIndexInfo ReadSettings(const Bytes& bytes)
{
    // The stream reads straight from the caller's bytes without copying them, so they have to live
    // until the read is over.
    wxMemoryInputStream in(bytes.data(), bytes.size());
    wxRichTextIndexInfo info;
    EXPECT_TRUE(info.Read(in));
    return info;
}

// The second parameter is what the list holds before reading. It is a copy, so the caller's own
// list does not change, and leaving it out starts from an empty list.
wxRichTextIndexEntries ReadEntries(const Bytes& bytes, wxRichTextIndexEntries entries = {})
{
    wxMemoryInputStream in(bytes.data(), bytes.size());
    EXPECT_TRUE(ReadIndexEntries(entries, in));
    return entries;
}

// The bookmark and the "see" text are not parameters; a test that needs them sets them on the
// returned entry.
wxRichTextIndexEntry Entry(const wxString& text, const wxString& key1 = "", const wxString& key2 = "",
                           const wxString& key3 = "", int order = 0, int type = 0)
{
    wxRichTextIndexEntry entry;
    entry.m_text = text;
    entry.m_key1 = key1;
    entry.m_key2 = key2;
    entry.m_key3 = key3;
    entry.m_order = order;
    entry.m_type = type;
    return entry;
}

// The order of the records matters, because the result is compared byte for byte with what the
// settings write. The four entry styles share one record name, so only their order tells the
// levels apart.
Bytes DefaultSettingsBytes()
{
    return TypedString("index-title", "Index") + TypedString("index-title-style", "Index Heading") +
           TypedString("index-url-style", "URL") + TypedString("group-style", "Index Group Heading") +
           TypedString("group-text", "%LETTER%") + TypedBool("auto-build-index", false) +
           TypedBool("show-all-permutations", false) + TypedBool("ignore-accents", true) +
           TypedString("link-format-string", "[%LINK%]") + TypedString("link-separator", "") +
           TypedString("entry-link-separator", "") + TypedBool("linked-numbers-only", false) +
           TypedString("index-entry-style", "Index Entry 1") +
           TypedString("index-entry-style", "Index Entry 2") +
           TypedString("index-entry-style", "Index Entry 3") +
           TypedString("index-entry-style", "Index Entry 4") + TypedEnd();
}

TEST(IndexInfoTest, DefaultSettingsAreWrittenRecordForRecord)
{
    // Comparing with bytes made by hand pins the record names, types and order. A round trip alone
    // would still pass if the writer and the reader changed in the same way.
    const Bytes written = WrittenBytes([](wxOutputStream& out) { wxRichTextIndexInfo().Write(out); });
    EXPECT_EQ(DefaultSettingsBytes(), written);
    EXPECT_TRUE(ReadSettings(written).IsEqual(wxRichTextIndexInfo()));
}

// Each setting survives writing and reading, and each one on its own makes records unequal.
TEST(IndexInfoTest, EverySettingRoundTripsAndCounts)
{
    // Each step alters one setting of a fresh object, and its label names it when a check fails.
    // The third entry style is replaced by index, which relies on the defaults holding at least
    // three styles; "five styles" adds to the four defaults to show that the list is not held to
    // four.
    const std::vector<std::pair<const char*, std::function<void(wxRichTextIndexInfo&)>>> changes = {
        {"title", [](wxRichTextIndexInfo& i) { i.m_title = wxString::FromUTF8("Índice"); }},
        {"title style", [](wxRichTextIndexInfo& i) { i.m_titleStyle = "H"; }},
        {"group style", [](wxRichTextIndexInfo& i) { i.m_groupStyle = ""; }},
        {"group text", [](wxRichTextIndexInfo& i) { i.m_groupText = "(none)"; }},
        {"link style", [](wxRichTextIndexInfo& i) { i.m_linkStyle = "(none)"; }},
        {"entry styles", [](wxRichTextIndexInfo& i) { i.m_entryStyles[2] = "Third"; }},
        {"five styles", [](wxRichTextIndexInfo& i) { i.m_entryStyles.Add("Fifth"); }},
        {"link format", [](wxRichTextIndexInfo& i) { i.m_linkFormat = "p.%LINK%"; }},
        {"link separator", [](wxRichTextIndexInfo& i) { i.m_linkSeparator = ","; }},
        {"entry-link separator", [](wxRichTextIndexInfo& i) { i.m_entryLinkSeparator = " -"; }},
        {"auto build", [](wxRichTextIndexInfo& i) { i.m_autoBuild = true; }},
        {"linked numbers", [](wxRichTextIndexInfo& i) { i.m_linkedNumbersOnly = true; }},
        {"permutations", [](wxRichTextIndexInfo& i) { i.m_showAllPermutations = true; }},
        {"accents", [](wxRichTextIndexInfo& i) { i.m_ignoreAccents = false; }},
    };
    const wxRichTextIndexInfo defaults;
    for (const auto& change : changes) {
        // A new object for each change keeps the changes from adding up, so a failed comparison
        // points at a single setting.
        wxRichTextIndexInfo info;
        change.second(info);
        EXPECT_FALSE(info.IsEqual(defaults)) << change.first;
        const Bytes bytes = WrittenBytes([&info](wxOutputStream& out) { info.Write(out); });
        EXPECT_TRUE(ReadSettings(bytes).IsEqual(info)) << change.first;
        wxRichTextIndexInfo copy;
        copy.Copy(info);
        EXPECT_TRUE(copy == info) << change.first;
        // Init has to undo every kind of change, including a style list that has grown to five and
        // must go back to its four defaults.
        copy.Init();
        EXPECT_TRUE(copy == defaults) << change.first;
    }
}

// Stored styles replace the default ones. If fewer than four were stored, "Index Entry 4" is added
// once at the end, without filling the levels between: a lone "A" gives "A", "Index Entry 4",
// which is two styles and not four.
TEST(IndexInfoTest, ShortStyleListsGainTheFourthLevelOnly)
{
    struct Case
    {
        const char* name;
        std::vector<const char*> stored;
        std::vector<const char*> read;
    };
    const std::vector<Case> cases = {
        {"none", {}, {"Index Entry 4"}},
        {"one", {"A"}, {"A", "Index Entry 4"}},
        {"three", {"A", "B", "C"}, {"A", "B", "C", "Index Entry 4"}},
        {"four", {"A", "B", "C", "D"}, {"A", "B", "C", "D"}},
        {"five", {"A", "B", "C", "D", "E"}, {"A", "B", "C", "D", "E"}},
    };
    for (const Case& c : cases) {
        Bytes bytes = TypedString("index-title", "T");
        for (const char* style : c.stored)
            bytes = bytes + TypedString("index-entry-style", style);
        bytes = bytes + TypedEnd();
        const wxRichTextIndexInfo info = ReadSettings(bytes);
        wxArrayString expected;
        for (const char* style : c.read)
            expected.Add(style);
        EXPECT_EQ(expected, info.m_entryStyles) << c.name;
        EXPECT_EQ("T", info.m_title) << c.name;
        // No record was given for the title style, so its default stays. Only the style list
        // starts empty on reading.
        EXPECT_EQ("Index Heading", info.m_titleStyle) << c.name;
    }
}

TEST(IndexInfoTest, UnknownAndMistypedRecordsAreSkipped)
{
    // Holds an unknown name, a number where text belongs and text where a flag belongs, then one
    // good flag. That flag is read only if the reader steps over each rejected record as a whole.
    // The last record comes after the end record, so it lies outside the section.
    const Bytes bytes = TypedString("unknown", "x") + TypedLong("index-title", 5) +
                        TypedString("ignore-accents", "false") + TypedBool("linked-numbers-only", true) +
                        TypedEnd() + TypedString("index-title", "after the section");
    const wxRichTextIndexInfo info = ReadSettings(bytes);
    // The default title shows two things at once: the number 5 was not turned into text, and the
    // title after the end record was not taken.
    EXPECT_EQ("Index", info.m_title);
    EXPECT_TRUE(info.m_ignoreAccents);
    EXPECT_TRUE(info.m_linkedNumbersOnly);
}

TEST(IndexInfoTest, DamagedSettingsReadWithoutFailing)
{
    wxRichTextIndexInfo changed;
    changed.m_title = "Register";
    changed.m_showAllPermutations = true;
    const Bytes bytes = WrittenBytes([&changed](wxOutputStream& out) { changed.Write(out); });
    // Cuts the stream at every fifth position, beginning with no bytes at all, so that many cuts
    // fall inside a record. The check is the one in ReadSettings, that Read still returns true;
    // the values are not compared.
    for (size_t cut = 0; cut <= bytes.size(); cut += 5)
        ReadSettings(Bytes(bytes.begin(), bytes.begin() + cut));
    // Overwrites one byte at a time, each time in a fresh copy, so that the damage does not build
    // up from one round to the next.
    for (size_t at = 0; at < bytes.size(); at += 3) {
        Bytes spoiled(bytes);
        spoiled[at] = 0xFF;
        ReadSettings(spoiled);
    }
    // An empty stream keeps every setting but the entry styles, which are read afresh.
    wxRichTextIndexInfo expected;
    // With no styles stored, the list ends up with the fourth level alone, as in the "none" case
    // of the style list test.
    expected.m_entryStyles.Clear();
    expected.m_entryStyles.Add("Index Entry 4");
    EXPECT_TRUE(ReadSettings({}).IsEqual(expected));
    // Everything but the end record still gives every setting.
    const wxRichTextIndexInfo read = ReadSettings(Bytes(bytes.begin(), bytes.end() - 1));
    EXPECT_EQ("Register", read.m_title);
    EXPECT_TRUE(read.m_showAllPermutations);
    // All four styles were stored before the cut, so none is added. The end of the stream closes
    // the section just as the end record would.
    EXPECT_EQ(4u, read.m_entryStyles.GetCount());
}

// The count is the position of the last key that is set, while the texts leave out empty keys and
// finish with the entry's own text. Keys "a", "", "c" thus give a count of 3, with the texts "a",
// "c", "e"; a lone second key "b" gives 2, with "b", "e".
TEST(IndexEntryTest, LevelsFollowTheKeysThatAreSet)
{
    struct Case
    {
        const char* keys[3];
        int count;
        std::vector<const char*> levels;
    };
    const std::vector<Case> cases = {
        {{"", "", ""}, 0, {"e"}},
        {{"a", "", ""}, 1, {"a", "e"}},
        {{"a", "b", ""}, 2, {"a", "b", "e"}},
        {{"a", "b", "c"}, 3, {"a", "b", "c", "e"}},
        {{"a", "", "c"}, 3, {"a", "c", "e"}},
        {{"", "b", ""}, 2, {"b", "e"}},
        {{"", "", "c"}, 3, {"c", "e"}},
    };
    for (const Case& c : cases) {
        const wxRichTextIndexEntry entry = Entry("e", c.keys[0], c.keys[1], c.keys[2]);
        EXPECT_EQ(c.count, entry.GetLevelCount()) << c.keys[0] << c.keys[1] << c.keys[2];
        for (size_t n = 0; n < c.levels.size(); ++n)
            EXPECT_EQ(c.levels[n], entry.GetLevelText(static_cast<int>(n)));
        // An index just past the last text, one far beyond it and a negative one each give an
        // empty string.
        EXPECT_EQ("", entry.GetLevelText(static_cast<int>(c.levels.size())));
        EXPECT_EQ("", entry.GetLevelText(99));
        EXPECT_EQ("", entry.GetLevelText(-1));
    }
}

TEST(IndexEntryTest, EveryFieldCountsInEquality)
{
    // The base has a value that differs from the changed one in every field touched below, such as
    // order 4 against 5. Changing "e" to "E" also shows that the comparison of texts minds case.
    const wxRichTextIndexEntry base = Entry("e", "1", "2", "3", 4, 0);
    const std::vector<std::function<void(wxRichTextIndexEntry&)>> changes = {
        [](wxRichTextIndexEntry& e) { e.m_text = "E"; },     [](wxRichTextIndexEntry& e) { e.m_key1 = "x"; },
        [](wxRichTextIndexEntry& e) { e.m_key2 = "x"; },     [](wxRichTextIndexEntry& e) { e.m_key3 = "x"; },
        [](wxRichTextIndexEntry& e) { e.m_bookmark = "b"; }, [](wxRichTextIndexEntry& e) { e.m_see = "s"; },
        [](wxRichTextIndexEntry& e) { e.m_order = 5; },      [](wxRichTextIndexEntry& e) { e.m_type = 1; },
    };
    for (size_t i = 0; i < changes.size(); ++i) {
        wxRichTextIndexEntry changed(base);
        // The copy must equal the base first; otherwise the inequality after the change would
        // prove nothing about the changed field.
        EXPECT_TRUE(changed == base);
        changes[i](changed);
        EXPECT_FALSE(changed == base) << i;
    }
}

TEST(IndexEntryArrayTest, AddingInsertingAndRemovingKeepOwnCopies)
{
    wxRichTextIndexEntryArray list;
    wxRichTextIndexEntry entry = Entry("a");
    // Adds two copies of "a". The entry is then changed to "b" and inserted at 1, which gives a,
    // b, a; had the list kept a reference to the entry, the earlier items would read "b" too.
    list.Add(entry, 2);
    entry.m_text = "b";
    list.Insert(entry, 1);
    // A position beyond the end puts the item last, so "z" becomes the fourth.
    list.Insert(Entry("z"), 99);
    ASSERT_EQ(4u, list.GetCount());
    EXPECT_EQ("a", list[0].m_text);
    EXPECT_EQ("b", list[1].m_text);
    EXPECT_EQ("a", list[2].m_text);
    EXPECT_EQ("z", list[3].m_text);

    // Position 4 is one past the last of four items, so nothing is removed.
    list.RemoveAt(4);
    EXPECT_EQ(4u, list.GetCount());
    // Only two items are left from position 2 on, so the count of 10 is cut down to those two.
    list.RemoveAt(2, 10);
    ASSERT_EQ(2u, list.GetCount());
    EXPECT_EQ("b", list[1].m_text);

    wxRichTextIndexEntryArray copy(list);
    copy[0].m_text = "changed";
    EXPECT_EQ("a", list[0].m_text);
    // Assignment replaces what the copy held, so the "changed" text is gone again.
    copy = list;
    EXPECT_EQ("a", copy[0].m_text);
    // Clearing the source leaves the assigned copy with its two items, since each list has its
    // own.
    list.Clear();
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(2u, copy.GetCount());
}

TEST(IndexEntriesTest, EqualityIsByPosition)
{
    wxRichTextIndexEntries ab;
    ab.GetEntries().Add(Entry("a"));
    ab.GetEntries().Add(Entry("b"));
    wxRichTextIndexEntries ba;
    ba.GetEntries().Add(Entry("b"));
    ba.GetEntries().Add(Entry("a"));
    EXPECT_FALSE(ab == ba);
    wxRichTextIndexEntries copy;
    // Copy has to drop this entry first; if it appended, the copy would hold three entries and
    // differ from its source.
    copy.GetEntries().Add(Entry("old"));
    copy.Copy(ab);
    EXPECT_TRUE(copy == ab);
    // The copy is now the beginning of the other list, with equal entries as far as it goes, and
    // the different length makes them unequal.
    copy.GetEntries().RemoveAt(1);
    EXPECT_FALSE(copy == ab);
}

// Gives the eight records of one entry in the order they are written. Empty fields get a record as
// well, so the second and third keys are there although no test here sets them. Text beyond ASCII
// is passed as UTF-8 bytes.
Bytes EntrySection(const std::string& text, const std::string& key1, const std::string& bookmark, long order,
                   long type, const std::string& see)
{
    return TypedString("entry-name", text) + TypedString("entry-key1", key1) + TypedString("entry-key2", "") +
           TypedString("entry-key3", "") + TypedString("entry-bookmark", bookmark) +
           TypedLong("entry-order", order) + TypedLong("entry-type", type) + TypedString("entry-see", see) +
           TypedEnd();
}

TEST(IndexEntriesTest, EntryListsAreWrittenSectionBySection)
{
    wxRichTextIndexEntries entries;
    wxRichTextIndexEntry cat = Entry("cat", "animals", "", "", 1, 0);
    cat.m_bookmark = "doc:3,ref_indexbookmark1";
    wxRichTextIndexEntry feline = Entry(wxString::FromUTF8("félin"), "", "", "", 2, 1);
    feline.m_see = "cat";
    entries.GetEntries().Add(cat);
    entries.GetEntries().Add(feline);

    // The count stands in a section of its own, closed by an end record before the first entry
    // begins.
    const Bytes expected = TypedLong("entries-count", 2) + TypedEnd() +
                           EntrySection("cat", "animals", "doc:3,ref_indexbookmark1", 1, 0, "") +
                           EntrySection("f\xC3\xA9lin", "", "", 2, 1, "cat");
    const Bytes written = WrittenBytes([&entries](wxOutputStream& out) { WriteIndexEntries(entries, out); });
    EXPECT_EQ(expected, written);
    EXPECT_TRUE(ReadEntries(written) == entries);

    // Reading appends to what the list holds.
    wxRichTextIndexEntries held;
    held.GetEntries().Add(Entry("kept"));
    // The helper gets a copy of the held list, so the result has one kept entry followed by the
    // two read ones, three in all.
    const wxRichTextIndexEntries appended = ReadEntries(written, held);
    ASSERT_EQ(3u, appended.GetEntries().GetCount());
    EXPECT_EQ("kept", appended.GetEntries()[0].m_text);
    EXPECT_EQ("cat", appended.GetEntries()[1].m_text);

    // An empty list still writes its count section, with a count of zero.
    const wxRichTextIndexEntries none;
    EXPECT_EQ(TypedLong("entries-count", 0) + TypedEnd(),
              WrittenBytes([&none](wxOutputStream& out) { WriteIndexEntries(none, out); }));
}

TEST(IndexEntriesTest, TheCountDecidesHowManySectionsAreRead)
{
    const Bytes section = EntrySection("cat", "", "b", 1, 0, "");
    struct Case
    {
        const char* name;
        Bytes bytes;
        size_t entries;
    };
    // Only a number stored under the right name counts. A missing, negative or textual count reads
    // as zero, and the sections after it are left unread. With a count of 1 before two sections,
    // only the first is read.
    const std::vector<Case> cases = {
        {"count zero, sections following", TypedLong("entries-count", 0) + TypedEnd() + section, 0},
        {"negative count", TypedLong("entries-count", -3) + TypedEnd() + section, 0},
        {"no count record", TypedString("other", "x") + TypedEnd() + section, 0},
        {"count as text", TypedString("entries-count", "1") + TypedEnd() + section, 0},
        {"fewer than stored", TypedLong("entries-count", 1) + TypedEnd() + section + section, 1},
        {"empty stream", {}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.entries, ReadEntries(c.bytes).GetEntries().GetCount()) << c.name;

    // Sections of unknown keys and missing fields give defaults for what is absent.
    const Bytes partial = TypedLong("entries-count", 1) + TypedEnd() + TypedString("entry-name", "only") +
                          TypedString("entry-colour", "red") + TypedLong("entry-type", 2) + TypedEnd();
    // The type comes after the unknown record, so it is found only if that record is skipped to
    // its exact end.
    const wxRichTextIndexEntries read = ReadEntries(partial);
    ASSERT_EQ(1u, read.GetEntries().GetCount());
    wxRichTextIndexEntry expected = Entry("only");
    expected.m_type = 2;
    EXPECT_TRUE(read.GetEntries()[0] == expected);
}

// An announced count is kept even when sections are missing, with default records in their place,
// but only up to a limit that follows from the length of the stream.
TEST(IndexEntriesTest, MissingSectionsGiveDefaultsWithinWhatTheStreamCouldHold)
{
    // Two sections announced, one present: the missing one is a default record.
    const Bytes one = TypedLong("entries-count", 2) + TypedEnd() + EntrySection("cat", "", "b", 1, 0, "");
    const wxRichTextIndexEntries read = ReadEntries(one);
    ASSERT_EQ(2u, read.GetEntries().GetCount());
    EXPECT_EQ("cat", read.GetEntries()[0].m_text);
    EXPECT_TRUE(read.GetEntries()[1] == wxRichTextIndexEntry());

    // A damaged count cannot make the reader build more records than the stream could have held.
    const Bytes huge = TypedLong("entries-count", 2000000000) + TypedEnd();
    // The limit depends on the size of the bytes read and not on the announced two billion, so a
    // false count costs neither time nor memory.
    EXPECT_LE(ReadEntries(huge).GetEntries().GetCount(), huge.size() / 28);
}

TEST(IndexEntriesTest, DamagedListsReadWithoutFailing)
{
    wxRichTextIndexEntries entries;
    // The remainder gives the five entries the types 0, 1, 2, 0, 1, so that the damaged streams
    // hold different types.
    for (int i = 0; i < 5; ++i)
        entries.GetEntries().Add(Entry(wxString::Format("entry %d", i), "key", "", "", i, i % 3));
    const Bytes bytes = WrittenBytes([&entries](wxOutputStream& out) { WriteIndexEntries(entries, out); });
    // A cut may turn entries into default records or lose them, but it must not yield more than
    // the five that were written.
    for (size_t cut = 0; cut <= bytes.size(); cut += 7)
        EXPECT_LE(ReadEntries(Bytes(bytes.begin(), bytes.begin() + cut)).GetEntries().GetCount(), 5u);
    for (size_t at = 0; at < bytes.size(); at += 3) {
        // The overwritten byte may lie in the count itself, so the number of entries is not
        // checked here, only that the read reports success.
        Bytes spoiled(bytes);
        spoiled[at] = 0xFF;
        ReadEntries(spoiled);
    }
}

} // namespace
