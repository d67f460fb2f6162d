/*
 * Pins down two binary record formats for named variants and the code that writes and reads them.
 * A typed record stores type name, name and value and can nest lists; a compact record stores
 * name, numeric code and value, for four types only. Helpers build the expected bytes by hand, to
 * compare with what the writers produce or to feed to the readers. A reader is called until it
 * answers false, which happens at an end record and on bad input alike, so tests also check the
 * number of records or the stream position.
 */
#include "foundation/wxVariantStream.h"

#include "RecordBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <string>

using namespace quobe::test;

namespace {

// An ordinary string record whose name and value are both *END*: 4 + 6 for the type, then 4 + 5
// twice, 28 bytes.
const Bytes kTypedEnd = {0x06, 0,   0,   0,   's', 't',  'r', 'i', 'n', 'g', 0x05, 0,   0,   0,
                         '*',  'E', 'N', 'D', '*', 0x05, 0,   0,   0,   '*', 'E',  'N', 'D', '*'};
// The same idea without a type name: name, code 3 for a string, value. 4 + 3 + 4 + 4 + 3 gives 18
// bytes.
const Bytes kCompactEnd = {0x03, 0, 0, 0, 'E', 'N', 'D', 0x03, 0, 0, 0, 0x03, 0, 0, 0, 'E', 'N', 'D'};

// The value goes in as raw bytes, so a test can build a record whose value is too short,
// miscounted or missing.
Bytes TypedRecord(const std::string& type, const std::string& name, const Bytes& value)
{
    return Str(type) + Str(name) + value;
}

// The name comes first here and a four-byte code stands in for the type name: 1 long, 2 double, 3
// string, 4 bool.
Bytes CompactRecord(const std::string& name, unsigned code, const Bytes& value)
{
    return Str(name) + U32(code) + value;
}

Bytes WrittenRecord(const wxVariant& variant)
{
    return Written([&](wxOutputStream& stream, wxDataOutputStream& data) {
        EXPECT_TRUE(WriteVariantRecord(variant, stream, data));
    });
}

wxVariant MakeList(std::initializer_list<wxVariant> elements, const wxString& name)
{
    wxVariant list(wxVariantList(), name);
    for (const auto& element : elements)
        list.Append(element);
    return list;
}

// Reads records the way every owner does, collecting them until the reader stops.
std::vector<wxVariant> ReadAll(ByteReader& reader)
{
    std::vector<wxVariant> records;
    wxVariantStream records_stream(&reader.Stream(), &reader.DataStream());
    wxVariant variant;
    // False means the end record, broken input or no more data; the records before it are kept in
    // all cases.
    while (records_stream.ReadVariant(variant)) {
        records.push_back(variant);
        // Drops the data now shared with the stored copy, so the next read cannot change a record
        // already collected.
        variant.MakeNull();
    }
    return records;
}

// With utf8 false, string values are taken as Latin-1; names are read as UTF-8 either way.
std::vector<wxVariant> ReadAllCompact(ByteReader& reader, bool utf8 = true)
{
    std::vector<wxVariant> records;
    wxVariant variant;
    while (ReadCompactVariantRecord(variant, reader.DataStream(), utf8)) {
        records.push_back(variant);
        variant.MakeNull();
    }
    return records;
}

// Dates are stored as text with month and weekday names that follow the process locale, so exact
// date bytes can be expected only under the C locale.
class CLocale : public testing::Test
{
protected:
    void SetUp() override
    {
        // A null locale only asks for the current setting. The text is copied because a later
        // setlocale call may overwrite the buffer it points to.
        m_saved = setlocale(LC_ALL, nullptr);
        setlocale(LC_ALL, "C");
    }
    void TearDown() override { setlocale(LC_ALL, m_saved.c_str()); }

private:
    std::string m_saved;
};

// ---------------------------------------------------------------- typed form

struct TypedCase
{
    const char* label;
    wxVariant variant;
    Bytes bytes;
};

TEST(TypedRecord, EveryValueTypeIsWrittenByteForByte)
{
    wxArrayString strings;
    strings.Add("x");
    strings.Add("");
    // Text counts are in UTF-8 bytes, so the one letter of the title takes 2. A long takes eight
    // bytes but keeps only its low 32 bits, sign-extended: -1 gives eight 0xFF bytes and
    // 0x100000005 gives 5. A double takes ten bytes, a bool or character one; the character 0x20AC
    // is cut to its low byte, 0xAC. Lists and string arrays begin with a 16-bit count. A null or a
    // pointer has no value bytes, and an invalid date is an empty text.
    const TypedCase cases[] = {
        {"empty string", wxVariant(wxString(), "a"), Str("string") + Str("a") + U32(0)},
        {"string", wxVariant(wxString::FromUTF8("\xC3\xA9"), "title"),
         TypedRecord("string", "title", Str("\xC3\xA9"))},
        {"long -1", wxVariant(-1L, "n"), TypedRecord("long", "n", Bytes(8, 0xFF))},
        {"long", wxVariant(5L, ""), TypedRecord("long", "", I64(5))},
        {"long beyond 32 bits", wxVariant(0x100000005L, "n"), TypedRecord("long", "n", I64(5))},
        {"double 1", wxVariant(1.0, "d"),
         TypedRecord("double", "d", {0x3F, 0xFF, 0x80, 0, 0, 0, 0, 0, 0, 0})},
        {"double -2", wxVariant(-2.0, "d"),
         TypedRecord("double", "d", {0xC0, 0x00, 0x80, 0, 0, 0, 0, 0, 0, 0})},
        {"bool true", wxVariant(true, "b"), TypedRecord("bool", "b", {1})},
        {"bool false", wxVariant(false, "b"), TypedRecord("bool", "b", {0})},
        {"char", wxVariant(wxUniChar('A'), "c"), TypedRecord("char", "c", {0x41})},
        {"char above 255", wxVariant(wxUniChar(0x20AC), "c"), TypedRecord("char", "c", {0xAC})},
        {"list", MakeList({wxVariant("1", "a"), wxVariant("2", "b")}, "l"),
         TypedRecord("list", "l",
                     U16(2) + TypedRecord("string", "a", Str("1")) + TypedRecord("string", "b", Str("2")))},
        {"empty list", MakeList({}, "l"), TypedRecord("list", "l", U16(0))},
        {"string array", wxVariant(strings, "s"), TypedRecord("arrstring", "s", U16(2) + Str("x") + Str(""))},
        {"null",
         [] {
             wxVariant v;
             v.SetName("z");
             return v;
         }(),
         TypedRecord("null", "z", {})},
        {"pointer", wxVariant(static_cast<void*>(nullptr), "p"), TypedRecord("void*", "p", {})},
        {"invalid date", wxVariant(wxDateTime(), "when"), TypedRecord("datetime", "when", U32(0))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(WrittenRecord(c.variant), c.bytes);
    }
}

TEST(TypedRecord, EmptyStringRecordIsNineteenBytes)
{
    EXPECT_EQ(WrittenRecord(wxVariant(wxString(), "a")).size(), 19u);
}

TEST(TypedRecord, EndRecordIsTheTwentyEightBytesOfTheFormat)
{
    EXPECT_EQ(Written([](wxOutputStream& stream, wxDataOutputStream& data) {
                  EXPECT_TRUE(WriteVariantRecordEnd(stream, data));
              }),
              kTypedEnd);
    EXPECT_EQ(Written([](wxOutputStream& stream, wxDataOutputStream& data) {
                  wxVariantStream records(&stream, &data);
                  EXPECT_TRUE(records.WriteEnd());
              }),
              kTypedEnd);
}

TEST(TypedRecord, NamedWritersMatchTheirVariants)
{
    const Bytes bytes = Written([](wxOutputStream& stream, wxDataOutputStream& data) {
        wxVariantStream records(&stream, &data);
        EXPECT_TRUE(records.WriteString("v", "s"));
        EXPECT_TRUE(records.WriteLong(-1, "l"));
        // An int is stored as a long record with the sign carried through all eight bytes; a
        // reader cannot tell the two apart.
        EXPECT_TRUE(records.WriteInt(-1, "i"));
        EXPECT_TRUE(records.WriteDouble(1.0, "d"));
        EXPECT_TRUE(records.WriteBool(true, "b"));
        // Skipping an empty string counts as success, so a caller can chain these results.
        EXPECT_TRUE(records.WriteStringIfNotEmpty("", "skipped"));
        EXPECT_TRUE(records.WriteStringIfNotEmpty("w", "kept"));
        EXPECT_TRUE(WriteNamedString("v", "s", stream, data));
        EXPECT_TRUE(WriteNamedLong(-1, "l", stream, data));
        EXPECT_TRUE(WriteNamedInt(-1, "i", stream, data));
        EXPECT_TRUE(WriteNamedDouble(1.0, "d", stream, data));
        EXPECT_TRUE(WriteNamedBool(true, "b", stream, data));
    });
    const Bytes common = TypedRecord("string", "s", Str("v")) + TypedRecord("long", "l", Bytes(8, 0xFF)) +
                         TypedRecord("long", "i", Bytes(8, 0xFF)) +
                         TypedRecord("double", "d", {0x3F, 0xFF, 0x80, 0, 0, 0, 0, 0, 0, 0}) +
                         TypedRecord("bool", "b", {1});
    EXPECT_EQ(bytes, common + TypedRecord("string", "kept", Str("w")) + common);
}

TEST(TypedRecord, WithoutStreamsNothingIsWrittenOrRead)
{
    wxMemoryOutputStream stream;
    wxDataOutputStream data(stream);
    wxVariantStream halfOutput(&stream, nullptr);
    wxVariantStream onlyData(nullptr, &data);
    for (wxVariantStream* records : {&halfOutput, &onlyData}) {
        EXPECT_FALSE(records->WriteString("v", "s"));
        // With both streams an empty text succeeds without writing, so false here shows that the
        // streams are checked first.
        EXPECT_FALSE(records->WriteStringIfNotEmpty("", "s"));
        EXPECT_FALSE(records->WriteEnd());
        wxVariant variant;
        EXPECT_FALSE(records->ReadVariant(variant));
    }
    EXPECT_EQ(stream.GetSize(), 0);

    wxVariantStream fresh;
    EXPECT_EQ(fresh.GetOutputStream(), nullptr);
    EXPECT_EQ(fresh.GetDataInputStream(), nullptr);
}

TEST(TypedRecord, ReadsStoredValues)
{
    // The first value has a 1 in its upper half; only the low 32 bits count, so it reads as 5. A
    // bool byte need not be 1 to be true, here it is 2.
    ByteReader reader(TypedRecord("long", "n", {0x05, 0, 0, 0, 0x01, 0, 0, 0}) +
                      TypedRecord("long", "m", I64(-7)) + TypedRecord("bool", "b", {2}) +
                      TypedRecord("bool", "f", {0}) + TypedRecord("char", "c", {0xE9}) +
                      TypedRecord("double", "d", {0xC0, 0x00, 0x80, 0, 0, 0, 0, 0, 0, 0}) +
                      TypedRecord("string", "s", Str("text")) + kTypedEnd);
    const auto records = ReadAll(reader);
    ASSERT_EQ(records.size(), 7u);
    EXPECT_EQ(records[0].GetName(), "n");
    EXPECT_EQ(records[0].GetType(), "long");
    EXPECT_EQ(records[0].GetLong(), 5);
    EXPECT_EQ(records[1].GetLong(), -7);
    EXPECT_TRUE(records[2].GetBool());
    EXPECT_FALSE(records[3].GetBool());
    EXPECT_EQ(records[4].GetType(), "char");
    EXPECT_EQ(records[4].GetChar().GetValue(), 0xE9u);
    EXPECT_EQ(records[5].GetDouble(), -2.0);
    EXPECT_EQ(records[6].GetString(), "text");
    EXPECT_EQ(reader.Position(), static_cast<wxFileOffset>(reader.Stream().GetLength()));
}

TEST(TypedRecord, StringListIsReadAsStringArrayAndWrittenBackAsOne)
{
    ByteReader reader(TypedRecord("stringlist", "s", U16(1) + Str("x")));
    wxVariant variant;
    ASSERT_TRUE(ReadVariantRecord(variant, reader.Stream(), reader.DataStream()));
    EXPECT_EQ(variant.GetType(), "arrstring");
    ASSERT_EQ(variant.GetArrayString().GetCount(), 1u);
    EXPECT_EQ(variant.GetArrayString()[0], "x");
    // The stored type name is not kept: stringlist becomes arrstring, so the rewritten record is
    // not byte-identical to the one read.
    EXPECT_EQ(WrittenRecord(variant), TypedRecord("arrstring", "s", U16(1) + Str("x")));
}

TEST(TypedRecord, NullAndPointerRecordsCarryNoValue)
{
    // A reader that took even one value byte for either of the first two records would misread
    // everything after it; the string record proves that the position is right.
    ByteReader reader(TypedRecord("null", "a", {}) + TypedRecord("void*", "b", {}) +
                      TypedRecord("string", "c", Str("after")) + kTypedEnd);
    const auto records = ReadAll(reader);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_TRUE(records[0].IsNull());
    EXPECT_EQ(records[0].GetName(), "a");
    EXPECT_TRUE(records[1].IsNull());
    EXPECT_EQ(records[1].GetName(), "b");
    EXPECT_EQ(records[2].GetString(), "after");
}

TEST(TypedRecord, OnlyTheExactEndRecordEndsReading)
{
    // Each of the first three misses the end mark in one respect: the type is long, the value is
    // x, the name is in lower case. They must come back as data.
    ByteReader reader(TypedRecord("long", "*END*", I64(1)) + TypedRecord("string", "*END*", Str("x")) +
                      TypedRecord("string", "*end*", Str("*END*")) + kTypedEnd +
                      TypedRecord("string", "unread", Str("x")));
    const auto records = ReadAll(reader);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[1].GetString(), "x");
    // The record behind the end mark takes 4 + 6, 4 + 6 and 4 + 1, so 25 bytes stay unread.
    EXPECT_EQ(reader.Position(), static_cast<wxFileOffset>(reader.Stream().GetLength() - 25));
}

TEST(TypedRecord, DateTextThatDoesNotParseGivesAnInvalidDate)
{
    // Bad date text is not a failed read: the text itself is complete, so only the date it gives
    // is invalid.
    for (const char* text : {"", "not a date", "Thu Mar"}) {
        ByteReader reader(TypedRecord("datetime", "when", Str(text)));
        wxVariant variant;
        ASSERT_TRUE(ReadVariantRecord(variant, reader.Stream(), reader.DataStream())) << text;
        EXPECT_EQ(variant.GetType(), "datetime");
        EXPECT_FALSE(variant.GetDateTime().IsValid()) << text;
    }
}

TEST_F(CLocale, DatesAreTheCLibrarysLocalText)
{
    const wxDateTime date(7, wxDateTime::Mar, 2024, 14, 5, 9);
    // The day is padded with a blank to two places, hence the two spaces before 7.
    EXPECT_EQ(WrittenRecord(wxVariant(date, "when")),
              TypedRecord("datetime", "when", Str("Thu Mar  7 14:05:09 2024")));
    ByteReader reader(TypedRecord("datetime", "when", Str("Thu Mar  7 14:05:09 2024")));
    wxVariant variant;
    ASSERT_TRUE(ReadVariantRecord(variant, reader.Stream(), reader.DataStream()));
    EXPECT_EQ(variant.GetDateTime(), date);
}

TEST_F(CLocale, DatesRoundTripToTheSecond)
{
    // The set covers local times before 1970 and beyond 2038, a leap day and a fraction of a
    // second.
    const wxDateTime dates[] = {
        wxDateTime(1, wxDateTime::Jan, 1970, 0, 0, 0),
        wxDateTime(31, wxDateTime::Dec, 1999, 23, 59, 59),
        wxDateTime(29, wxDateTime::Feb, 2024, 12, 30, 1, 999),
        wxDateTime(15, wxDateTime::Jul, 1955, 8, 0, 0),
        wxDateTime(1, wxDateTime::Jan, 2100, 6, 7, 8),
    };
    for (const auto& date : dates) {
        const Bytes bytes = WrittenRecord(wxVariant(date, "when"));
        ByteReader reader(bytes);
        wxVariant variant;
        ASSERT_TRUE(ReadVariantRecord(variant, reader.Stream(), reader.DataStream()));
        wxDateTime expected = date;
        // The stored text has whole seconds only, so 12:30:01.999 comes back as 12:30:01.
        expected.SetMillisecond(0);
        EXPECT_EQ(variant.GetDateTime(), expected) << date.FormatISOCombined();
    }
}

TEST(TypedRecord, DatesWrittenAsDateAndTimeInEitherOrderAreRead)
{
    const wxDateTime expected(7, wxDateTime::Mar, 2024, 14, 5, 9);
    for (const char* text : {"2024-03-07 14:05:09", "14:05:09 2024-03-07"}) {
        EXPECT_EQ(ParseRecordDateTime(text), expected) << text;
    }
}

TEST(TypedRecord, NestedListsAndArraysRoundTrip)
{
    // The three elements cover text outside ASCII, an empty entry and a line break, none of which
    // may end an element early.
    wxArrayString strings;
    strings.Add(wxString::FromUTF8("caf\xC3\xA9"));
    strings.Add("");
    strings.Add("line\nbreak");
    wxVariant unnamed(7L);
    const wxVariant inner = MakeList({wxVariant(strings, "strings"), wxVariant(2.5, "half"), unnamed,
                                      MakeList({}, "empty"), wxVariant(wxUniChar('z'), "c")},
                                     "inner");
    const wxVariant outer = MakeList({wxVariant(true, "flag"), inner, wxVariant(wxDateTime(), "never"),
                                      wxVariant(wxString::FromUTF8("\xE2\x82\xAC"), "euro")},
                                     "outer");
    const Bytes bytes = WrittenRecord(outer);
    ByteReader reader(bytes);
    wxVariant read;
    ASSERT_TRUE(ReadVariantRecord(read, reader.Stream(), reader.DataStream()));
    EXPECT_EQ(read.GetName(), "outer");
    ASSERT_EQ(read.GetCount(), 4u);
    EXPECT_EQ(read[1].GetName(), "inner");
    EXPECT_EQ(read[1][0].GetArrayString(), strings);
    EXPECT_EQ(read[1][2].GetName(), "");
    EXPECT_EQ(read[1][3].GetCount(), 0u);
    EXPECT_EQ(read[1][3].GetType(), "list");
    EXPECT_FALSE(read[2].GetDateTime().IsValid());
    EXPECT_TRUE(read == outer);
    // Comparing variants with == ignores their names, so the bytes are compared as well; they
    // cover names and types at every level.
    EXPECT_EQ(WrittenRecord(read), bytes);
}

TEST(TypedRecord, ListsNestedUpToTheLimitAreRead)
{
    // kMaxVariantRecordNesting records inside one another, the innermost a string.
    Bytes bytes = TypedRecord("string", "leaf", Str("x"));
    // The string is the first level, so the loop adds one list fewer than the limit. With a limit
    // of 3 it would wrap the string in two lists.
    for (int depth = 1; depth < kMaxVariantRecordNesting; ++depth)
        bytes = TypedRecord("list", "", U16(1)) + bytes;
    ByteReader reader(bytes);
    wxVariant variant;
    ASSERT_TRUE(ReadVariantRecord(variant, reader.Stream(), reader.DataStream()));

    // One more list exceeds the limit and the whole read fails, although the bytes are well
    // formed.
    ByteReader deeper(TypedRecord("list", "", U16(1)) + bytes);
    EXPECT_FALSE(ReadVariantRecord(variant, deeper.Stream(), deeper.DataStream()));
}

TEST(TypedRecord, SelfNestedListBombStopsAtTheNestingLimit)
{
    // Each level is 14 bytes and claims 65535 elements, the first being another list. A reader
    // that recursed into all 200000 levels could run out of stack long before it ran out of data.
    const Bytes level = TypedRecord("list", "", U16(0xFFFF));
    Bytes bytes;
    bytes.reserve(level.size() * 200000);
    for (int i = 0; i < 200000; ++i)
        bytes.insert(bytes.end(), level.begin(), level.end());
    ByteReader reader(bytes);
    wxVariant variant;
    EXPECT_FALSE(ReadVariantRecord(variant, reader.Stream(), reader.DataStream()));
}

TEST(TypedRecord, ListThatContainsItselfIsNotWrittenForEver)
{
    wxVariant list(wxVariantList(), "loop");
    list.Append(wxVariant("x", "a"));
    list.Append(list); // shares the list data, so the list now holds itself
    wxMemoryOutputStream stream;
    wxDataOutputStream data(stream);
    EXPECT_FALSE(WriteVariantRecord(list, stream, data));
    list.ClearList(); // break the cycle so the data can be freed
}

TEST(TypedRecord, TooManyEntriesForTheCountFailToWrite)
{
    // The count has 16 bits, so 65535 entries fit and 65536 do not. Writing such a count cut to
    // its low bits would store 0, and the entries would be read as other records.
    wxArrayString strings;
    strings.resize(0x10000);
    wxVariant list(wxVariantList(), "l");
    for (int i = 0; i < 0x10000; ++i)
        list.Append(wxVariant());
    for (const wxVariant& variant : {wxVariant(strings, "s"), list}) {
        wxMemoryOutputStream stream;
        wxDataOutputStream data(stream);
        EXPECT_FALSE(WriteVariantRecord(variant, stream, data)) << variant.GetType();
    }
    strings.resize(0xFFFF);
    wxMemoryOutputStream stream;
    wxDataOutputStream data(stream);
    EXPECT_TRUE(WriteVariantRecord(wxVariant(strings, "s"), stream, data));
}

TEST(TypedRecord, UnwritableTypeFails)
{
    wxMemoryOutputStream stream;
    wxDataOutputStream data(stream);
    EXPECT_FALSE(WriteVariantRecord(wxVariant(wxLongLong(5), "big"), stream, data));
}

TEST(TypedRecord, ShiftOperatorsWriteAndReadOneRecord)
{
    wxMemoryOutputStream out;
    out << wxVariant(wxString::FromUTF8("\xC3\xA9"), "name") << wxVariant(3L, "n");
    Bytes bytes(out.GetSize());
    out.CopyTo(bytes.data(), bytes.size());
    EXPECT_EQ(bytes, TypedRecord("string", "name", Str("\xC3\xA9")) + TypedRecord("long", "n", I64(3)));

    wxMemoryInputStream in(bytes.data(), bytes.size());
    wxVariant first;
    wxVariant second;
    wxVariant third("left", "x");
    in >> first >> second >> third;
    EXPECT_EQ(first.GetString(), wxString::FromUTF8("\xC3\xA9"));
    EXPECT_EQ(second.GetLong(), 3);
    // The operator has no result of its own for failure; after the last record the variant loses
    // its earlier value and becomes null.
    EXPECT_TRUE(third.IsNull());
}

// ---------------------------------------------------------------- bad input

struct BrokenCase
{
    const char* label;
    Bytes bytes;
};

TEST(TypedRecord, BrokenInputFailsTheRead)
{
    // Apart from the empty input, each row is wrong in one place: an unknown or misspelled type, a
    // count larger than the bytes that follow, or a fixed-size value cut short. For example, the
    // count 4 before abc asks for one byte more than there is. A broken element makes the whole
    // list fail.
    const BrokenCase cases[] = {
        {"empty", {}},
        {"unknown type", TypedRecord("strng", "a", Str("x"))},
        {"type names are case-sensitive", TypedRecord("String", "a", Str("x"))},
        {"type count beyond the end", U32(0xFFFFFFFF) + Ascii("string")},
        {"name count beyond the end", Str("string") + U32(0xFFFFFFFF) + Ascii("a")},
        {"value count beyond the end", TypedRecord("string", "a", U32(0xFFFFFFFF) + Ascii("abc"))},
        {"value count one too many", TypedRecord("string", "a", U32(4) + Ascii("abc"))},
        {"list count beyond the end",
         TypedRecord("list", "l", U16(0xFFFF) + TypedRecord("long", "", I64(1)))},
        {"array count beyond the end", TypedRecord("arrstring", "s", U16(0xFFFF) + Str("x"))},
        {"array string beyond the end", TypedRecord("arrstring", "s", U16(1) + U32(0xFFFFFFFF))},
        {"list element of unknown type", TypedRecord("list", "l", U16(1) + TypedRecord("thing", "", {}))},
        {"short long", TypedRecord("long", "n", {1, 0, 0, 0})},
        {"short double", TypedRecord("double", "d", {0x3F, 0xFF, 0x80})},
        {"missing bool", TypedRecord("bool", "b", {})},
        {"missing char", TypedRecord("char", "c", {})},
        {"date text beyond the end", TypedRecord("datetime", "d", U32(100) + Ascii("Thu"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ByteReader seekable(c.bytes);
        wxVariant variant;
        EXPECT_FALSE(ReadVariantRecord(variant, seekable.Stream(), seekable.DataStream()));

        // The same bytes come through a stream that cannot seek, so a count cannot simply be
        // compared with the bytes left; running out of data has to be noticed while reading.
        UnseekableInputStream stream(c.bytes);
        wxDataInputStream data(stream);
        EXPECT_FALSE(ReadVariantRecord(variant, stream, data));
    }
}

TEST(TypedRecord, TruncationAnywhereEndsReadingAfterTheWholeRecords)
{
    wxArrayString strings;
    strings.Add("one");
    const std::vector<wxVariant> written = {
        wxVariant("value", "s"),
        wxVariant(-3L, "l"),
        wxVariant(0.5, "d"),
        wxVariant(true, "b"),
        MakeList({wxVariant("x", "a"), wxVariant(strings, "arr")}, "list"),
        wxVariant(wxUniChar('q'), "c")};
    // Offsets just behind each complete record; the end record is not among them.
    std::vector<size_t> ends;
    const Bytes bytes = Written([&](wxOutputStream& stream, wxDataOutputStream& data) {
        for (const auto& variant : written) {
            WriteVariantRecord(variant, stream, data);
            ends.push_back(static_cast<size_t>(stream.TellO()));
        }
        WriteVariantRecordEnd(stream, data);
    });
    // Cuts inside the end record are included too: a partial end must not come back as a seventh
    // record.
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        ByteReader reader(Bytes(bytes.begin(), bytes.begin() + cut));
        // A record counts only when its last byte is inside the cut. The first one takes 10 + 5 +
        // 9 = 24 bytes, so a cut at 23 gives none and a cut at 24 gives one.
        const size_t complete =
            std::count_if(ends.begin(), ends.end(), [&](size_t end) { return end <= cut; });
        ASSERT_EQ(ReadAll(reader).size(), complete) << "cut at " << cut;
    }
    ByteReader whole(bytes);
    EXPECT_EQ(ReadAll(whole).size(), written.size());
}

TEST(TypedRecord, ClaimedLengthsAreNotAllocatedBeforeTheDataArrives)
{
    // Under an address-space limit far below 4 GiB, a reader that believed the
    // counts would die allocating; one that checks them answers false.
    const Bytes cases[] = {
        TypedRecord("string", "a", U32(0xFFFFFFFF) + Ascii("abc")),
        TypedRecord("arrstring", "a", U16(0xFFFF) + U32(0xFFFFFFF0) + Ascii("abc")),
        Str("string") + U32(0xFFFFFFFF),
    };
    // EXPECT_EXIT runs the block in a child process, so the memory limit does not reach the other
    // tests. The child leaves with 0 only when every read was refused.
    EXPECT_EXIT(
        {
            LimitAddressSpaceGrowth(256 * 1024 * 1024);
            bool anyRead = false;
            for (const auto& bytes : cases) {
                ByteReader seekable(bytes);
                wxVariant variant;
                anyRead |= ReadVariantRecord(variant, seekable.Stream(), seekable.DataStream());
                UnseekableInputStream stream(bytes);
                wxDataInputStream data(stream);
                anyRead |= ReadVariantRecord(variant, stream, data);
            }
            _exit(anyRead ? 1 : 0);
        },
        testing::ExitedWithCode(0), "");
}

// ---------------------------------------------------------------- compact form

struct CompactCase
{
    const char* label;
    wxVariant variant;
    Bytes bytes;
};

TEST(CompactRecord, EveryValueTypeIsWrittenByteForByte)
{
    // A long takes four bytes here, not eight, and a bool takes four, not one; a double keeps its
    // ten. The value -2 becomes FE FF FF FF, low byte first, while a double has its high byte
    // first.
    const CompactCase cases[] = {
        {"string", wxVariant(wxString::FromUTF8("\xC3\xA9t\xC3\xA9"), "season"),
         CompactRecord("season", 3, Str("\xC3\xA9t\xC3\xA9"))},
        {"empty string", wxVariant(wxString(), ""), CompactRecord("", 3, U32(0))},
        {"long", wxVariant(-2L, "n"), CompactRecord("n", 1, {0xFE, 0xFF, 0xFF, 0xFF})},
        {"double", wxVariant(1.0, "d"), CompactRecord("d", 2, {0x3F, 0xFF, 0x80, 0, 0, 0, 0, 0, 0, 0})},
        {"true", wxVariant(true, "b"), CompactRecord("b", 4, U32(1))},
        {"false", wxVariant(false, "b"), CompactRecord("b", 4, U32(0))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(Written([&](wxOutputStream&, wxDataOutputStream& data) {
                      EXPECT_TRUE(WriteCompactVariantRecord(c.variant, data));
                  }),
                  c.bytes);
    }
}

TEST(CompactRecord, NamedWritersAndEndRecord)
{
    const Bytes bytes = Written([](wxOutputStream&, wxDataOutputStream& data) {
        EXPECT_TRUE(WriteCompactString("v", "s", data));
        EXPECT_TRUE(WriteCompactLong(7, "l", data));
        EXPECT_TRUE(WriteCompactInt(-1, "i", data));
        EXPECT_TRUE(WriteCompactDouble(-2.0, "d", data));
        EXPECT_TRUE(WriteCompactBool(true, "b", data));
        EXPECT_TRUE(WriteCompactVariantRecordEnd(data));
    });
    EXPECT_EQ(bytes, CompactRecord("s", 3, Str("v")) + CompactRecord("l", 1, U32(7)) +
                         CompactRecord("i", 1, U32(0xFFFFFFFF)) +
                         CompactRecord("d", 2, {0xC0, 0x00, 0x80, 0, 0, 0, 0, 0, 0, 0}) +
                         CompactRecord("b", 4, U32(1)) + kCompactEnd);
    EXPECT_EQ(kCompactEnd.size(), 18u);
}

TEST(CompactRecord, OtherTypesWriteNothing)
{
    wxArrayString strings;
    for (const wxVariant& variant :
         {wxVariant(wxUniChar('c'), "c"), MakeList({wxVariant("x")}, "l"), wxVariant(strings, "a"),
          wxVariant(), wxVariant(wxDateTime::Now(), "t")}) {
        EXPECT_TRUE(Written([&](wxOutputStream&, wxDataOutputStream& data) {
                        // The type is checked before the name goes out. A refused variant leaves
                        // no trace, and the caller can go on writing records to the same stream.
                        EXPECT_FALSE(WriteCompactVariantRecord(variant, data));
                    }).empty())
            << variant.GetType();
    }
}

TEST(CompactRecord, ReadsStoredValues)
{
    // 0xFFFFFFFB is -5 as a signed 32-bit number, and 7 is as true as 1.
    ByteReader reader(CompactRecord("n", 1, U32(0xFFFFFFFB)) +
                      CompactRecord("d", 2, {0x3F, 0xFF, 0x80, 0, 0, 0, 0, 0, 0, 0}) +
                      CompactRecord("s", 3, Str("\xC3\xA9")) + CompactRecord("b", 4, U32(7)) +
                      CompactRecord("f", 4, U32(0)) + kCompactEnd + CompactRecord("unread", 1, U32(1)));
    const auto records = ReadAllCompact(reader);
    ASSERT_EQ(records.size(), 5u);
    EXPECT_EQ(records[0].GetType(), "long");
    EXPECT_EQ(records[0].GetName(), "n");
    EXPECT_EQ(records[0].GetLong(), -5);
    EXPECT_EQ(records[1].GetType(), "double");
    EXPECT_EQ(records[1].GetDouble(), 1.0);
    EXPECT_EQ(records[2].GetString(), wxString::FromUTF8("\xC3\xA9"));
    EXPECT_EQ(records[3].GetType(), "bool");
    EXPECT_TRUE(records[3].GetBool());
    EXPECT_FALSE(records[4].GetBool());
    // Reading stops behind the end record; the last record, 4 + 6 + 4 + 4 = 18 bytes, stays
    // unread.
    EXPECT_EQ(reader.Position(), static_cast<wxFileOffset>(reader.Stream().GetLength() - 18));
}

TEST(CompactRecord, EndIsTheNameWhateverTheValue)
{
    // Unlike the typed form, the name END alone ends reading, so no ordinary compact value may use
    // it as its name: the records behind it would be lost.
    ByteReader reader(CompactRecord("END", 1, U32(9)) + CompactRecord("after", 1, U32(1)));
    wxVariant variant;
    EXPECT_FALSE(ReadCompactVariantRecord(variant, reader.DataStream()));
    EXPECT_EQ(variant.GetName(), "END");
    EXPECT_EQ(variant.GetLong(), 9);
    // The value is still read before the end is reported: 4 + 3 + 4 + 4 = 15 bytes.
    EXPECT_EQ(reader.Position(), 15);
}

TEST(CompactRecord, UnknownCodeFailsAfterNameAndCode)
{
    ByteReader reader(CompactRecord("x", 5, U32(1)));
    wxVariant variant;
    EXPECT_FALSE(ReadCompactVariantRecord(variant, reader.DataStream()));
    // The size of a value depends on its code, so an unknown code leaves no way to skip it.
    // Reading stops after 4 + 1 + 4 = 9 bytes.
    EXPECT_EQ(reader.Position(), 9);
}

TEST(CompactRecord, LegacyStringsAreLatin1UpToTheFirstZeroByte)
{
    // The stored count still decides how many bytes are consumed. From 41 00 42 43 only A is kept,
    // yet all four bytes are taken, or the next record would start in the wrong place. A value
    // that begins with a zero byte is empty.
    ByteReader reader(CompactRecord("a", 3, U32(4) + Bytes{0x41, 0x00, 0x42, 0x43}) +
                      CompactRecord("caf\xC3\xA9", 3, Str("caf\xE9")) + CompactRecord("n", 1, U32(2)) +
                      CompactRecord("z", 3, U32(2) + Bytes{0, 0x41}) + kCompactEnd);
    const auto records = ReadAllCompact(reader, false);
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0].GetString(), "A");
    // Name and value look the same here but were stored differently: the last letter of the name
    // as two UTF-8 bytes, that of the value as the single byte 0xE9.
    EXPECT_EQ(records[1].GetName(), wxString::FromUTF8("caf\xC3\xA9"));
    EXPECT_EQ(records[1].GetString(), wxString::FromUTF8("caf\xC3\xA9"));
    EXPECT_EQ(records[2].GetLong(), 2);
    EXPECT_EQ(records[3].GetString(), "");
}

TEST(CompactRecord, LegacyFixtureFileReads)
{
    const Bytes bytes = ReadBytes(DataPath("streams/legacy_compact.bin"));
    ASSERT_FALSE(bytes.empty());
    ByteReader reader(bytes);
    const auto records = ReadAllCompact(reader, false);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].GetName(), "title");
    EXPECT_EQ(records[0].GetString(), wxString::FromUTF8("Caf\xC3\xA9 na\xC3\xAFve"));
    EXPECT_EQ(records[1].GetName(), "count");
    EXPECT_EQ(records[1].GetLong(), 3);
    EXPECT_EQ(records[2].GetName(), "ratio");
    EXPECT_EQ(records[2].GetDouble(), 0.75);
}

TEST(CompactRecord, BrokenInputFailsTheRead)
{
    // The missing code has two of its four bytes. 0xFFFFFFFF is -1 as a signed code, so a check
    // against the highest known code alone would let it pass.
    const BrokenCase cases[] = {
        {"empty", {}},
        {"name count beyond the end", U32(0xFFFFFFFF) + Ascii("END")},
        {"missing code", Str("x") + Bytes{3, 0}},
        {"string count beyond the end", CompactRecord("s", 3, U32(0xFFFFFFFF) + Ascii("ab"))},
        {"short long", CompactRecord("n", 1, {1, 0})},
        {"short double", CompactRecord("d", 2, {0x3F, 0xFF})},
        {"short bool", CompactRecord("b", 4, {1})},
        {"negative code", CompactRecord("x", 0xFFFFFFFF, {})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        for (bool utf8 : {true, false}) {
            ByteReader seekable(c.bytes);
            wxVariant variant;
            EXPECT_FALSE(ReadCompactVariantRecord(variant, seekable.DataStream(), utf8));
            UnseekableInputStream stream(c.bytes);
            wxDataInputStream data(stream);
            EXPECT_FALSE(ReadCompactVariantRecord(variant, data, utf8));
        }
    }
}

TEST(CompactRecord, TruncationAnywhereEndsReadingAfterTheWholeRecords)
{
    // The four records end at 17, 30, 49 and 62, and the end record fills the rest up to 80.
    std::vector<size_t> ends;
    const Bytes bytes = Written([&](wxOutputStream& stream, wxDataOutputStream& data) {
        WriteCompactString("text", "s", data);
        ends.push_back(static_cast<size_t>(stream.TellO()));
        WriteCompactLong(1, "l", data);
        ends.push_back(static_cast<size_t>(stream.TellO()));
        WriteCompactDouble(0.25, "d", data);
        ends.push_back(static_cast<size_t>(stream.TellO()));
        WriteCompactBool(true, "b", data);
        ends.push_back(static_cast<size_t>(stream.TellO()));
        WriteCompactVariantRecordEnd(data);
    });
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        for (bool utf8 : {true, false}) {
            ByteReader reader(Bytes(bytes.begin(), bytes.begin() + cut));
            // A cut at 29 therefore gives one record and a cut at 30 gives two.
            const size_t complete =
                std::count_if(ends.begin(), ends.end(), [&](size_t end) { return end <= cut; });
            ASSERT_EQ(ReadAllCompact(reader, utf8).size(), complete) << "cut at " << cut;
        }
    }
}

TEST(CompactRecord, RoundTripsEveryType)
{
    // All values survive unchanged: the long fits in 32 bits, and the ten-byte form holds a double
    // as small as 1e-300 without loss.
    const std::vector<wxVariant> written = {wxVariant(wxString::FromUTF8("\xE2\x82\xAC 5"), "price"),
                                            wxVariant(-123456L, "n"), wxVariant(1e-300, "tiny"),
                                            wxVariant(true, "yes")};
    const Bytes bytes = Written([&](wxOutputStream&, wxDataOutputStream& data) {
        for (const auto& variant : written)
            EXPECT_TRUE(WriteCompactVariantRecord(variant, data));
        WriteCompactVariantRecordEnd(data);
    });
    ByteReader reader(bytes);
    const auto records = ReadAllCompact(reader);
    ASSERT_EQ(records.size(), written.size());
    for (size_t i = 0; i < written.size(); ++i) {
        EXPECT_TRUE(records[i] == written[i]) << i;
        EXPECT_EQ(records[i].GetName(), written[i].GetName());
    }
}

} // namespace
