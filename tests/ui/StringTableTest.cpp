/*
 * Runs string tables through memory lookups, the binary stream of a table collection, the table's
 * own text file, and plain text import and export. Most tests follow one path: Table builds a
 * table from pairs, the code under test writes and reads it, and PairsOf flattens the result, so
 * that one comparison covers names, values and order. Tests that touch the disk each create their
 * own TempDir and share no files. Several feed in cut, oversized or malformed data and pin down
 * what is still read and what the table keeps.
 */
#include "ui/wxStringTable.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <wx/file.h>
#include <wx/mstream.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using quobe::test::TempDir;
using quobe::test::operator+;
using Pairs = std::vector<std::pair<wxString, wxString>>;

// Reads by index, so the order of the table is part of every comparison. GetValue is called
// without its second argument, which leaves empty values empty instead of replacing them with the
// name.
Pairs PairsOf(const wxStringTable& table)
{
    Pairs pairs;
    for (size_t i = 0; i < table.GetCount(); ++i)
        pairs.emplace_back(table.GetName(i), table.GetValue(i));
    return pairs;
}

// Entries go in through SetString, so they keep the order given, and a name listed twice would end
// up as one entry with the later value.
wxStringTable Table(const wxString& name, const Pairs& pairs)
{
    wxStringTable table(name);
    for (const auto& [key, value] : pairs)
        table.SetString(key, value);
    return table;
}

// The parameter is not const because saving also clears the modified mark. The check is an EXPECT
// because the ASSERT macros only work in functions that return void.
std::vector<unsigned char> Saved(wxStringTables& tables)
{
    wxMemoryOutputStream out;
    EXPECT_TRUE(tables.Save(out));
    std::vector<unsigned char> bytes(out.GetLength());
    out.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

// Load is expected to succeed even for empty or cut streams; callers judge the damage by what the
// tables hold afterwards.
void LoadFrom(wxStringTables& tables, const std::vector<unsigned char>& bytes)
{
    wxMemoryInputStream in(bytes.data(), bytes.size());
    EXPECT_TRUE(tables.Load(in));
}

// A failed ASSERT leaves only this helper, so the calling test runs on and fails again at its own
// checks.
void WriteText(const wxString& path, const std::string& text)
{
    ASSERT_TRUE(quobe::test::WriteFileText(path, text));
}

TEST(StringTable, LookupIsExactAndMissingNamesShowThemselves)
{
    wxStringTable table(wxT("t"));
    table.SetString(wxT("Title"), wxT("A Book"));
    table.SetString(wxT("title"), wxT("lower"));
    table.SetString(wxT("Author"), wxT(""));
    // Setting a name again replaces the value in place: Title stays first, and the count stays at
    // three.
    table.SetString(wxT("Title"), wxT("The Book"));
    EXPECT_EQ(
        (Pairs{{wxT("Title"), wxT("The Book")}, {wxT("title"), wxT("lower")}, {wxT("Author"), wxT("")}}),
        PairsOf(table));
    // A missing name comes back as its own text, so GetString alone cannot tell it from an entry.
    // FindString can, with wxNOT_FOUND.
    EXPECT_EQ(wxT("TITLE"), table.GetString(wxT("TITLE")));
    // The second argument chooses what an empty value yields: the name for true, the empty text
    // for false.
    EXPECT_EQ(wxT("Author"), table.GetString(wxT("Author"), true));
    EXPECT_EQ(wxT(""), table.GetString(wxT("Author"), false));
    EXPECT_EQ(wxT("Author"), table.GetValue(2, true));
    EXPECT_EQ(wxNOT_FOUND, table.FindString(wxT("TITLE")));

    table.RemoveString(wxT("title"));
    // Removing an absent name changes nothing, so three entries less "title" leave two.
    table.RemoveString(wxT("absent"));
    EXPECT_EQ(2u, table.GetCount());
}

TEST(StringTable, MergeAddsMissingAndOverwritesOnlyWhenAsked)
{
    const wxStringTable other = Table(wxT("o"), {{wxT("a"), wxT("new")}, {wxT("c"), wxT("3")}});
    for (const bool overwrite : {false, true}) {
        // The table is built anew in each pass, so the overwriting pass does not start from the
        // merged result of the first.
        wxStringTable table = Table(wxT("t"), {{wxT("a"), wxT("old")}, {wxT("b"), wxT("2")}});
        EXPECT_TRUE(table.Merge(other, overwrite));
        // Only the shared name "a" depends on the flag. "b" is untouched, and "c" is appended at
        // the end in both passes.
        EXPECT_EQ((Pairs{{wxT("a"), overwrite ? wxT("new") : wxT("old")},
                         {wxT("b"), wxT("2")},
                         {wxT("c"), wxT("3")}}),
                  PairsOf(table));
    }
}

TEST(StringTables, RoundTripKeepsTablesAndSortsSortableOnLoad)
{
    wxStringTables tables;
    // AddTable returns a pointer to the stored table. It is used again after two more tables were
    // added, so growing the collection must not move the tables already in it.
    wxStringTable* sorted = tables.AddTable(
        Table(wxT("Sorted"), {{wxT("b"), wxT("2")}, {wxT("a"), wxT("1")}, {wxT("C"), wxT("3")}}));
    wxStringTable unsorted =
        Table(wxT("Kept"), {{wxT("b"), wxT("2")}, {wxT("a"), wxT("1")}, {wxT("C"), wxT("")}});
    // Keeps this table out of the sorting on load; the mark itself has to travel through the
    // stream too, as checked below.
    unsorted.SetSortable(false);
    tables.AddTable(unsorted);
    // The literal is split because the "b" and "e" that follow are hex digits and would otherwise
    // be taken into the escape \x9C.
    tables.AddTable(Table(wxString::FromUTF8("\xC3\x9C"
                                             "bersetzung"),
                          {{wxT("k"), wxString::FromUTF8("\xE2\x82\xAC")}}));
    tables.SetModified(true);
    EXPECT_EQ(3u, sorted->GetCount());

    wxStringTables loaded;
    // Both collections are marked as modified beforehand, so the two false results below show that
    // Save and Load each clear the mark.
    loaded.SetModified(true);
    LoadFrom(loaded, Saved(tables));
    EXPECT_FALSE(tables.IsModified());
    EXPECT_FALSE(loaded.IsModified());
    ASSERT_EQ(3u, loaded.GetCount());
    EXPECT_EQ(tables.GetTableNames(), loaded.GetTableNames());
    // The sort goes by character code, so the capital "C" (0x43) comes before "a" (0x61).
    EXPECT_EQ((Pairs{{wxT("C"), wxT("3")}, {wxT("a"), wxT("1")}, {wxT("b"), wxT("2")}}),
              PairsOf(*loaded.GetTable(0)));
    EXPECT_EQ(PairsOf(unsorted), PairsOf(*loaded.FindTable(wxT("Kept"))));
    EXPECT_FALSE(loaded.FindTable(wxT("Kept"))->IsSortable());
    EXPECT_EQ(wxString::FromUTF8("\xE2\x82\xAC"), loaded.GetTable(2)->GetString(wxT("k")));
    EXPECT_FALSE(tables == loaded); // the sorted table changed order

    wxStringTables copy = loaded;
    EXPECT_TRUE(copy == loaded);
    EXPECT_EQ(1, copy.FindTableIndex(wxT("Kept")));
    // Index 1 is where "Kept" was just found. Removing it from the copy must leave the source
    // intact, which shows that copies share no table list.
    EXPECT_TRUE(copy.RemoveTable(1));
    EXPECT_EQ(nullptr, copy.FindTable(wxT("Kept")));
    EXPECT_NE(nullptr, loaded.FindTable(wxT("Kept")));
}

TEST(StringTables, StoredFormStartsWithRawCountThenNameRecord)
{
    wxStringTables tables;
    tables.AddTable(Table(wxT("T"), {}));
    const auto bytes = Saved(tables);
    // The count 1 takes four bytes, low byte first, and each text follows its own four-byte
    // length: 6 for "string", 5 for "_name", 1 for "T". The lengths passed to std::string are
    // needed because the zero bytes would otherwise end the literals early.
    const std::vector<unsigned char> expected =
        quobe::test::Ascii(std::string("\x01\x00\x00\x00", 4)) +
        quobe::test::Ascii(std::string("\x06\x00\x00\x00string", 10)) +
        quobe::test::Ascii(std::string("\x05\x00\x00\x00_name", 9)) +
        quobe::test::Ascii(std::string("\x01\x00\x00\x00T", 5));
    // Stops the test here if the output is shorter than 28 bytes, since the iterator range below
    // would run past its end.
    ASSERT_GE(bytes.size(), expected.size());
    EXPECT_EQ(expected, std::vector<unsigned char>(bytes.begin(), bytes.begin() + expected.size()));
}

TEST(StringTables, ReservedEntryNamesDoNotSurviveRoundTrip)
{
    wxStringTables tables;
    // The stream holds the table's name as an entry called "_name", so a user entry of that name
    // is read back as the table name: "Real" becomes "Impostor" and the entry is gone.
    wxStringTable table = Table(wxT("Real"), {{wxT("_name"), wxT("Impostor")}, {wxT("x"), wxT("y")}});
    tables.AddTable(table);
    wxStringTables loaded;
    LoadFrom(loaded, Saved(tables));
    ASSERT_EQ(1u, loaded.GetCount());
    EXPECT_EQ(wxT("Impostor"), loaded.GetTable(0)->GetTableName());
    EXPECT_EQ((Pairs{{wxT("x"), wxT("y")}}), PairsOf(*loaded.GetTable(0)));
}

TEST(StringTables, TruncatedOrLyingStreamsLoadWhatIsThere)
{
    wxStringTables tables;
    tables.AddTable(Table(wxT("One"), {{wxT("a"), wxT("1")}}));
    tables.AddTable(Table(wxT("Two"), {{wxT("b"), wxT("2")}}));
    const auto whole = Saved(tables);

    struct Case
    {
        const char* what;
        std::vector<unsigned char> bytes;
        // An upper limit, not an exact count: a table may or may not have been begun where the
        // data ends. That is why the huge count allows 3 although only two tables follow.
        size_t maxTables;
    };
    std::vector<unsigned char> hugeCount = whole;
    // The count now claims far more tables than the data holds, so loading has to stop at the end
    // of the stream and not at the count.
    hugeCount[0] = hugeCount[1] = hugeCount[2] = hugeCount[3] = 0xFF;
    const Case cases[] = {
        {"empty", {}, 0},
        {"count only", std::vector<unsigned char>(whole.begin(), whole.begin() + 4), 1},
        {"cut inside second table", std::vector<unsigned char>(whole.begin(), whole.end() - 10), 2},
        {"count far beyond the data", hugeCount, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        wxStringTables loaded;
        LoadFrom(loaded, c.bytes);
        EXPECT_LE(loaded.GetCount(), c.maxTables);
        // With only the count present, a table that was begun has no name to check; in the longer
        // cases the first table is whole.
        if (loaded.GetCount() >= 1 && c.bytes.size() > 4) {
            EXPECT_EQ(wxT("One"), loaded.GetTable(0)->GetTableName());
        }
    }
}

TEST(StringTableFile, SaveAndLoadOwnFile)
{
    TempDir dir;
    const wxString path = dir.File(wxT("names.stringtable"));
    // Saving has to replace an existing file, not append to it or keep its lines.
    WriteText(path, "stale content that must go\n");
    const wxStringTable table =
        Table(wxT("Names"), {{wxT("Hero"), wxT("Ann")}, {wxT("Villain"), wxT("Bo = b")}});
    ASSERT_TRUE(table.SaveFile(path));
    const auto bytes = quobe::test::ReadBytes(path);
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_EQ(std::string::npos, text.find("stale"));
    EXPECT_NE(std::string::npos, text.find("[Table]"));
    EXPECT_NE(std::string::npos, text.find("TableName=Names"));
    EXPECT_NE(std::string::npos, text.find("[Strings]"));
    // Numbering starts at 0, so the second entry is String1.
    EXPECT_NE(std::string::npos, text.find("String1_Name=Villain"));

    wxStringTable loaded = Table(wxT("Old"), {{wxT("Extra"), wxT("gone")}, {wxT("Hero"), wxT("x")}});
    ASSERT_TRUE(loaded.LoadFile(path));
    EXPECT_EQ(wxT("Names"), loaded.GetTableName());
    // Loading does not empty the table first. "Extra" keeps its place but loses its value, "Hero"
    // is overwritten, "Villain" is appended, and the name comes from the file.
    EXPECT_EQ((Pairs{{wxT("Extra"), wxT("")}, {wxT("Hero"), wxT("Ann")}, {wxT("Villain"), wxT("Bo = b")}}),
              PairsOf(loaded));

    EXPECT_FALSE(loaded.LoadFile(dir.File(wxT("missing.stringtable"))));
}

TEST(StringTableFile, NumberingGapEndsTheList)
{
    TempDir dir;
    const wxString path = dir.File(wxT("gap.stringtable"));
    // String1 is missing, so reading ends after String0 and "third" is never reached. There is no
    // [Table] group either, so the table keeps the name it had.
    WriteText(path, "[Strings]\nString0_Name=first\nString0_Value=1\nString2_Name=third\nString2_Value=3\n");
    wxStringTable table(wxT("Keep"));
    ASSERT_TRUE(table.LoadFile(path));
    EXPECT_EQ(wxT("Keep"), table.GetTableName());
    EXPECT_EQ((Pairs{{wxT("first"), wxT("1")}}), PairsOf(table));
}

struct ImportCase
{
    const char* what;
    std::string text;
    // A line break as separator means that names and values stand on alternate lines.
    const wxChar* separator;
    Pairs expected;
};

TEST(StringTableText, ImportSplitsAtFirstSeparatorAndTrims)
{
    // Only the first separator splits, so "key=value=more" gives "key" and "value=more", and a
    // line without one is dropped. With alternate lines, the two blank lines form a pair of empty
    // texts, and "last" is dropped because no value line follows it.
    const ImportCase cases[] = {
        {"equals", "key=value=more\nno separator here\n", wxT("="), {{wxT("key"), wxT("value=more")}}},
        {"two colons",
         "Name :: Value\n  Other::x  \n",
         wxT("::"),
         {{wxT("Name"), wxT("Value")}, {wxT("Other"), wxT("x")}}},
        {"tab", "a\t1\r\nb\t2\r\n", wxT("\t"), {{wxT("a"), wxT("1")}, {wxT("b"), wxT("2")}}},
        {"alternate lines, odd count",
         "one\n 1 \n\n\nlast\n",
         wxT("\n"),
         {{wxT("one"), wxT("1")}, {wxT(""), wxT("")}}},
    };
    TempDir dir;
    for (const ImportCase& c : cases) {
        SCOPED_TRACE(c.what);
        const wxString path = dir.File(wxT("in.txt"));
        WriteText(path, c.text);
        // Each case gets a fresh table, because an import adds to what is already there.
        wxStringTable table(wxT("t"));
        ASSERT_TRUE(table.ImportText(path, c.separator, wxT("UTF-8")));
        EXPECT_EQ(c.expected, PairsOf(table));
    }
}

TEST(StringTableText, ExportImportRoundTripInEncoding)
{
    TempDir dir;
    // This holds "café", whose last letter exists in both encodings; the euro sign has no code in
    // ISO-8859-1 and could not make the round trip.
    const wxString euro = wxString::FromUTF8("caf\xC3\xA9");
    const wxStringTable table =
        Table(wxT("t"), {{wxT("drink"), euro}, {wxT("empty"), wxT("")}, {wxT("a b"), wxT("c d")}});
    for (const wxChar* separator : {wxT("\n"), wxT("="), wxT(" :: ")}) {
        for (const wxChar* encoding : {wxT("UTF-8"), wxT("ISO-8859-1")}) {
            SCOPED_TRACE(wxString(separator) + encoding);
            const wxString path = dir.File(wxT("out.txt"));
            ASSERT_TRUE(table.ExportText(path, separator, encoding));
            wxStringTable back(wxT("b"));
            ASSERT_TRUE(back.ImportText(path, separator, encoding));
            EXPECT_EQ(PairsOf(table), PairsOf(back));
        }
    }
    // Relies on the loop order: the file left over is from the last pass, in ISO-8859-1, where é
    // is the single byte 0xE9. UTF-8 would have written 0xC3 0xA9.
    const auto latin = quobe::test::ReadBytes(dir.File(wxT("out.txt")));
    EXPECT_NE(latin.end(), std::find(latin.begin(), latin.end(), 0xE9));
}

TEST(StringTableText, UnreadableFilesAndUnknownEncodingsFail)
{
    TempDir dir;
    wxStringTable table = Table(wxT("t"), {{wxT("a"), wxT("1")}});
    EXPECT_FALSE(table.ImportText(dir.File(wxT("missing.txt")), wxT("="), wxT("UTF-8")));
    // A failed import leaves the existing entries as they were.
    EXPECT_EQ(wxT("1"), table.GetString(wxT("a")));
    EXPECT_FALSE(table.ExportText(dir.File(wxT("no/such/dir/out.txt")), wxT("="), wxT("UTF-8")));
    EXPECT_FALSE(table.ExportText(dir.File(wxT("out.txt")), wxT("="), wxT("no-such-encoding")));
}

TEST(StringTableFile, AFileFarLargerThanAnyTableIsRefusedAndTheTableKept)
{
    TempDir dir;
    // Sparse: the size is there without the disk.
    for (const wxString& name : {wxString(wxT("big.stringtable")), wxString(wxT("big.txt"))}) {
        wxFile file(dir.File(name), wxFile::write);
        ASSERT_TRUE(file.IsOpened());
        // Seeking 100 MiB ahead and writing one byte gives a file of 104857601 bytes. It is closed
        // at the end of each pass, before anything reads it.
        ASSERT_NE(wxInvalidOffset, file.Seek(100 * 1024 * 1024));
        ASSERT_EQ(1u, file.Write("x", 1));
    }
    wxStringTable table = Table(wxT("kept"), {{wxT("a"), wxT("1")}});
    EXPECT_FALSE(table.LoadFile(dir.File(wxT("big.stringtable"))));
    EXPECT_FALSE(table.ImportText(dir.File(wxT("big.txt")), wxT("="), wxT("UTF-8")));
    // Both refusals come before the table is changed: name and value are those set above.
    EXPECT_EQ(wxT("kept"), table.GetTableName());
    EXPECT_EQ(wxT("1"), table.GetString(wxT("a")));
}

TEST(StringTableFile, EntityDeclarationsAreReadAsTheTextTheyAre)
{
    // The table files are not XML: what would expand in an XML reader stays as written.
    TempDir dir;
    // The declaration lines contain no "=", so the import drops them; only the last four pairs
    // become entries, the repeated name counting once.
    const std::string text = "<!DOCTYPE t [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;\">\n"
                             "<!ENTITY x SYSTEM \"file:///etc/passwd\">]>\n"
                             "laughs=&b;&b;&b;\nsecret=&x;\nsame=first\nsame=second\n";
    {
        // The inner block closes the file, so that all of its bytes are written before the import
        // opens it.
        wxFile file(dir.File(wxT("hostile.txt")), wxFile::write);
        ASSERT_TRUE(file.Write(text.data(), text.size()));
    }
    wxStringTable table;
    ASSERT_TRUE(table.ImportText(dir.File(wxT("hostile.txt")), wxT("="), wxT("UTF-8")));
    EXPECT_EQ(wxT("&b;&b;&b;"), table.GetString(wxT("laughs")));
    EXPECT_EQ(wxT("&x;"), table.GetString(wxT("secret")));
    EXPECT_EQ(wxT("second"), table.GetString(wxT("same"))) << "a name seen again takes the later value";
    EXPECT_EQ(wxNOT_FOUND, table.FindString(wxT("aaaaaaaaaa")));
}

TEST(StringTableFile, TheOwnFileIsUtf8WithCrLfInTableOrder)
{
    TempDir dir;
    const wxString path = dir.File(wxT("t.stringtable"));
    const wxStringTable table = Table(wxString::FromUTF8("Caf\xC3\xA9s"),
                                      {{wxT("b"), wxT("2")}, {wxT("a"), wxString::FromUTF8("\xC3\xA9t\xC3\xA9")}});
    ASSERT_TRUE(table.SaveFile(path));
    const auto bytes = quobe::test::ReadBytes(path);
    // The whole file is compared, so a byte order mark, other line ends or a sorted order would
    // fail. "b" stays before "a", as saving keeps the table's order.
    EXPECT_EQ("[Table]\r\nTableName=Caf\xC3\xA9s\r\n[Strings]\r\nString0_Name=b\r\nString0_Value=2\r\n"
              "String1_Name=a\r\nString1_Value=\xC3\xA9t\xC3\xA9\r\n",
              std::string(bytes.begin(), bytes.end()));
}

// What the file syntax must carry through: line breaks, tabs, backslashes, quotes, outer spaces,
// signs the syntax itself uses, and names that look like its own lines.
TEST(StringTableFile, EveryCharacterOfNamesAndValuesSurvivesTheOwnFile)
{
    // The backslash entry has a real backslash before an "n", which must not come back as a line
    // break. The last value lies outside the 16-bit range and takes four bytes in UTF-8.
    const Pairs pairs = {
        {wxT("lines"), wxT("one\ntwo\r\nthree")},
        {wxT("tab"), wxT("a\tb")},
        {wxT("backslash"), wxT("C:\\books\\n")},
        {wxT("quotes"), wxT("\"quoted\" and 'single'")},
        {wxT("outer spaces"), wxT("  both  ")},
        {wxT("signs"), wxT("a=b;c#d[e]")},
        {wxT("[Strings]"), wxT("=")},
        {wxT("empty"), wxT("")},
        {wxString::FromUTF8("\xE2\x82\xAC"), wxString::FromUTF8("\xF0\x9F\x93\x96")},
    };
    TempDir dir;
    const wxString path = dir.File(wxT("all.stringtable"));
    ASSERT_TRUE(Table(wxT("all"), pairs).SaveFile(path));
    // Starts out empty, so all that is compared below comes from the file.
    wxStringTable back;
    ASSERT_TRUE(back.LoadFile(path));
    EXPECT_EQ(wxT("all"), back.GetTableName());
    EXPECT_EQ(pairs, PairsOf(back));
}

TEST(StringTableText, ExportWritesCrLfAfterEveryLineEvenInsideValues)
{
    const struct
    {
        const wxChar* separator;
        // The line break inside "x\ny" is written as CR LF and not escaped. With a tab as
        // separator, "y" therefore stands on a line of its own, and an import would not join it to
        // "b" again.
        std::string expected;
    } cases[] = {
        {wxT("\t"), "a\t1\r\nb\tx\r\ny\r\n"},
        {wxT("\n"), "a\r\n1\r\nb\r\nx\r\ny\r\n"},
        {wxT(" = "), "a = 1\r\nb = x\r\ny\r\n"},
    };
    TempDir dir;
    const wxStringTable table = Table(wxT("t"), {{wxT("a"), wxT("1")}, {wxT("b"), wxT("x\ny")}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        const wxString path = dir.File(wxT("out.txt"));
        ASSERT_TRUE(table.ExportText(path, c.separator, wxT("UTF-8")));
        const auto bytes = quobe::test::ReadBytes(path);
        EXPECT_EQ(c.expected, std::string(bytes.begin(), bytes.end()));
    }
}

// Damaged table files: each reads to a table or fails, never more strings than the file holds.
TEST(StringTableFile, DamagedFilesReadWhatIsWholeOrFail)
{
    const struct
    {
        const char* what;
        std::string bytes;
        // Each row expects true: damage costs entries, while the load itself still succeeds.
        bool read;
        // Keys count only inside a properly closed [Strings] group. A name whose value is missing
        // gets an empty one, and an opening quote without its partner is left out of the value.
        // String999999999 is not reached, since the list ends at the missing String1.
        Pairs expected;
    } cases[] = {
        {"empty", "", true, {}},
        {"no groups", "String0_Name=a\nString0_Value=1\n", true, {}},
        {"cut in a key", "[Strings]\r\nString0_Name=a\r\nString0_Value=1\r\nString1_Na", true, {{wxT("a"), wxT("1")}}},
        {"cut in a value", "[Strings]\nString0_Name=a\nString0_Value=\"unclosed", true, {{wxT("a"), wxT("unclosed")}}},
        {"name without value", "[Strings]\nString0_Name=a\n", true, {{wxT("a"), wxT("")}}},
        {"unclosed group", "[Strings\nString0_Name=a\n", true, {}},
        {"numbers far apart", "[Strings]\nString0_Name=a\nString999999999_Name=b\n", true, {{wxT("a"), wxT("")}}},
        {"binary", std::string("\x00\x01[\xff\xfe]\x00=\x00", 10), true, {}},
        {"invalid UTF-8", "[Strings]\nString0_Name=\xC3(\nString0_Value=\xFF\n", true, {}},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const wxString path = dir.File(wxT("damaged.stringtable"));
        // The path is reused, so each case replaces the file of the one before.
        WriteText(path, c.bytes);
        wxStringTable table(wxT("t"));
        EXPECT_EQ(c.read, table.LoadFile(path));
        if (std::string(c.what) == "invalid UTF-8") {
            // Whatever the decoder makes of it, it stays one string at most.
            EXPECT_LE(table.GetCount(), 1u);
            continue;
        }
        EXPECT_EQ(c.expected, PairsOf(table));
    }
}

} // namespace
