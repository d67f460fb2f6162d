/*
 * Checks static lookup tables of charsets, languages and toolkit encodings. The charset and
 * language tables are shared state, already filled when the first test starts; the test that
 * empties them has to fill them again, because tests after it read the same rows. A lookup by
 * value, identifier or name gives a row index, and that index leads to the row's other columns. An
 * unknown charset or language gives -1, and an index of -1 gives empty text. The encoding tests
 * use no fixed rows but compare with wxFontMapper, so they follow the list the toolkit provides.
 */
#include "richtextutils/wxEncodingEnumeratorModule.h"

#include <wx/fontmap.h>

#include <gtest/gtest.h>

#include <set>

namespace {

using Tables = wxEncodingEnumeratorModule;

// The module builds the tables when the toolkit starts, before any test runs.
TEST(EncodingTablesTest, AreBuiltAtStartUpAndBuildingAgainChangesNothing)
{
    // These totals are fixed, so adding or removing a row means changing them throughout this
    // file, along with the expected row numbers behind it.
    EXPECT_EQ(16, Tables::GetCharsetCount());
    EXPECT_EQ(211, Tables::GetLanguageCount());
    // If building appended rows without checking for existing ones, three more calls would leave
    // 64 charsets instead of 16.
    for (int i = 0; i < 3; ++i)
        Tables::InitEncodingTables();
    EXPECT_EQ(16, Tables::GetCharsetCount());
    EXPECT_EQ(211, Tables::GetLanguageCount());
    // The columns are parallel arrays read with one shared index, so each has to be exactly as
    // long as its table's count.
    EXPECT_EQ(16u, Tables::GetCharsetDescriptions().size());
    EXPECT_EQ(16u, Tables::GetCharsetValues().size());
    EXPECT_EQ(211u, Tables::GetLanguageNames().size());
    EXPECT_EQ(211u, Tables::GetLanguageCodes().size());
    EXPECT_EQ(211u, Tables::GetLanguageIds().size());
}

TEST(EncodingTablesTest, AfterShutDownLookupsFindNothingUntilTheTablesAreBuiltAgain)
{
    // A local object is enough here: its OnExit and OnInit act on the same tables that the static
    // functions read.
    wxEncodingEnumeratorModule module;
    module.OnExit();
    EXPECT_EQ(0, Tables::GetCharsetCount());
    EXPECT_EQ(0, Tables::GetLanguageCount());
    // Both 0 and 2057 are found while the tables are filled, at rows 0 and 51, so -1 here comes
    // from the empty tables and not from an unknown value.
    EXPECT_EQ(-1, Tables::GetCharsetIndexByValue(0));
    EXPECT_EQ("", Tables::GetCharsetEncodingName(0));
    EXPECT_EQ(-1, Tables::GetLanguageIndexById(2057));
    EXPECT_EQ("", Tables::GetLanguageName(0));
    // This also restores the shared tables for the tests that run afterwards.
    EXPECT_TRUE(module.OnInit());
    EXPECT_EQ(16, Tables::GetCharsetCount());
    EXPECT_EQ(211, Tables::GetLanguageCount());
}

TEST(CharsetTableTest, ValuesGiveTheirFirstRowAndItsEncodingName)
{
    // One row per lookup: the stored value, the row it should find, and that row's description and
    // encoding. The last two values belong to no row and expect -1 with empty texts.
    const struct
    {
        int value;
        int index;
        const char* description;
        const char* encoding;
    } cases[] = {
        // 0 stands in the "UTF-8" and the "ANSI" rows: a stored 0 shows as "UTF-8".
        {0, 0, "UTF-8", "utf-8"},
        {1, 1, "Default", "iso-8859-1"},
        {2, 2, "Symbol", "iso-8859-1"},
        {255, 3, "OEM", "iso-8859-1"},
        {204, 5, "Russian", "windows-1251"},
        {238, 6, "Latin 2 (EE)", "cp1250"},
        {161, 7, "Greek", "windows-1253"},
        {162, 8, "Turkish", "windows-1254"},
        {186, 9, "Baltic", "windows-1257"},
        {177, 10, "Hebrew", "windows-1255"},
        {178, 11, "Arabic", "windows-1256"},
        {128, 12, "ShiftJIS", "SJIS"},
        {129, 13, "Hangeul", "windows-1258"},
        {134, 14, "GB2313", "GB2312"},
        {136, 15, "Chinese Big 5", "BIG5"},
        {3, -1, "", ""},
        {-1, -1, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(c.index, Tables::GetCharsetIndexByValue(c.value));
        // The encoding name is asked for by charset value, while the description below is asked
        // for by row index. For 204 the steps are row 5, "windows-1251", "Russian", then back from
        // row 5 to 204.
        EXPECT_EQ(c.encoding, Tables::GetCharsetEncodingName(c.value));
        EXPECT_EQ(c.description, Tables::GetCharsetDescription(c.index));
        // An index of -1 has no row to lead back from, so the return trip is checked for found
        // values alone.
        if (c.index >= 0) {
            EXPECT_EQ(c.value, Tables::GetCharsetValue(c.index));
            EXPECT_EQ(c.index, Tables::GetCharsetIndexByDescription(c.description));
        }
    }
    // Looking up value 0 stops at row 0, so row 4 cannot appear in the cases above and is reached
    // by its index and its description instead.
    EXPECT_EQ("ANSI", Tables::GetCharsetDescription(4));
    EXPECT_EQ(0, Tables::GetCharsetValue(4));
    EXPECT_EQ(4, Tables::GetCharsetIndexByDescription("ANSI"));
    EXPECT_EQ(0, Tables::GetDefaultCharset());
    EXPECT_EQ("UTF-8", Tables::GetCharsetDescription(Tables::GetCharsetIndexByValue(Tables::GetDefaultCharset())));
}

TEST(CharsetTableTest, DescriptionsAreComparedExactly)
{
    // These differ from a description by case, by a trailing space, or by being an encoding name;
    // the empty text must not match either.
    for (const char* description : {"utf-8", "Greek ", "GB2312", ""})
        EXPECT_EQ(-1, Tables::GetCharsetIndexByDescription(description)) << description;
}

TEST(LanguageTableTest, RowsAreFoundByIdentifierAndByName)
{
    // The sample takes in the first and last rows, 0 and 210, and the three rows without a code.
    // An empty code therefore does not mean "not found"; the index of -1 does.
    const struct
    {
        int id;
        int index;
        const char* name;
        const char* code;
    } cases[] = {
        {2048, 0, "System Default Language", ""},
        {1078, 1, "Afrikaans (South Africa)", "af-ZA"},
        {4, 34, "Chinese (Simplified)", "zh-CHS"},
        {31748, 40, "Chinese (Traditional)", "zh-CHT"},
        {1033, 50, "English (United States)", "en-US"},
        {2057, 51, "English (United Kingdom)", "en-GB"},
        {1031, 79, "German (Germany)", "de-DE"},
        {1158, 104, "K'iche (Guatemala)", "qut-GT"},
        {2066, 108, "Korean (Johab)", ""},
        {2087, 113, "Lithuanian (Classic)", ""},
        {1034, 163, "Spanish (Spain, Traditional Sort)", "es-ES-ts"},
        {3082, 165, "Spanish (Spain, Modern Sort)", "es-ES"},
        {2080, 202, "Urdu (India)", "tr-IN"},
        {1130, 210, "Yoruba (Nigeria)", "yo-NG"},
        {0, -1, "", ""},
        {1, -1, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(c.index, Tables::GetLanguageIndexById(c.id));
        EXPECT_EQ(c.name, Tables::GetLanguageName(c.index));
        EXPECT_EQ(c.code, Tables::GetLanguageCode(c.index));
        if (c.index >= 0) {
            EXPECT_EQ(c.id, Tables::GetLanguageId(c.index));
            EXPECT_EQ(c.index, Tables::GetLanguageIndexByName(c.name));
        } else {
            EXPECT_EQ(-1, Tables::GetLanguageId(c.index));
        }
    }
    // The default identifier has to be one the table holds: row 51 is "English (United Kingdom)",
    // 2057.
    EXPECT_EQ(51, Tables::GetLanguageIndexById(Tables::GetDefaultLanguageId()));
    EXPECT_EQ(-1, Tables::GetLanguageIndexByName("english (united kingdom)"));
    // With 211 rows the last index is 210, so 211 is the first one past the end.
    EXPECT_EQ("", Tables::GetLanguageName(211));
    EXPECT_EQ("", Tables::GetLanguageCode(-1));
}

// Every identifier and every name finds its own row, and the codes that pickers offer are the
// rows with a code: a mistyped or doubled row would show here.
TEST(LanguageTableTest, IdentifiersAndNamesAreUniqueAndOnlyThreeRowsLackACode)
{
    const wxArrayInt ids = Tables::GetLanguageIds();
    const wxArrayString names = Tables::GetLanguageNames();
    const wxArrayString codes = Tables::GetLanguageCodes();
    std::set<wxString> withoutCode;
    for (int i = 0; i < Tables::GetLanguageCount(); ++i) {
        // A lookup can give just one index for an identifier, so if two rows shared one, at least
        // one of them would fail here. The same goes for names.
        EXPECT_EQ(i, Tables::GetLanguageIndexById(ids[i])) << ids[i];
        EXPECT_EQ(i, Tables::GetLanguageIndexByName(names[i])) << names[i];
        EXPECT_EQ(codes[i], Tables::GetLanguageCode(i));
        if (codes[i].empty())
            withoutCode.insert(names[i]);
    }
    // The extra parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    EXPECT_EQ((std::set<wxString>{"System Default Language", "Korean (Johab)", "Lithuanian (Classic)"}),
              withoutCode);
}

TEST(ToolkitEncodingsTest, NamesAndDescriptionsFollowTheToolkitsList)
{
    const int count = Tables::GetSupportedEncodingCount();
    ASSERT_EQ(static_cast<int>(wxFontMapper::GetSupportedEncodingsCount()), count);
    // Without a lower bound, an empty list would pass the loop below without checking anything.
    ASSERT_GT(count, 10);
    EXPECT_EQ(count, static_cast<int>(Tables::GetEncodingNames().size()));
    EXPECT_EQ(count, static_cast<int>(Tables::GetEncodingDescriptions().size()));
    for (int i = 0; i < count; ++i) {
        const wxString name = Tables::GetEncodingNameByIndex(i);
        const wxString description = Tables::GetEncodingDescriptionByIndex(i);
        SCOPED_TRACE(name.ToStdString());
        EXPECT_EQ(Tables::GetEncodingNames()[i], name);
        EXPECT_EQ(wxFontMapper::GetEncodingName(wxFontMapper::GetEncoding(i)), name);
        // Going from description back to name works for each entry only if no two differently
        // named encodings share a description.
        EXPECT_EQ(name, Tables::GetEncodingNameFromDescription(description));
        // The list's "default" is no name the font mapper reads, so nothing describes it by name.
        EXPECT_EQ(name == "default" ? wxString() : description, Tables::GetEncodingDescriptionFromName(name));
    }
    EXPECT_EQ("", Tables::GetEncodingNameByIndex(count));
    EXPECT_EQ("", Tables::GetEncodingDescriptionByIndex(-1));
}

// A stored name selects its encoding's position in the choices; what cannot be found selects the
// first.
TEST(ToolkitEncodingsTest, EncodingIndexFindsTheNamedEncodingOrTheFirst)
{
    const int count = Tables::GetSupportedEncodingCount();
    // The position of UTF-8 depends on the toolkit's list, so it is searched for and not written
    // down as a number.
    int utf8 = -1;
    for (int i = 0; i < count; ++i)
        if (wxFontMapper::GetEncoding(i) == wxFONTENCODING_UTF8)
            utf8 = i;
    ASSERT_GE(utf8, 0);
    EXPECT_EQ(utf8, Tables::GetEncodingIndex(Tables::GetEncodingNameByIndex(utf8)));
    EXPECT_EQ(utf8, Tables::GetEncodingIndex("utf-8"));
    // Unlike the charset and language lookups, this one answers 0 for an unknown name, so a caller
    // cannot tell that from a match on the first entry.
    EXPECT_EQ(0, Tables::GetEncodingIndex("no such encoding"));
    EXPECT_EQ("", Tables::GetEncodingDescriptionFromName("no such encoding"));
    EXPECT_EQ("", Tables::GetEncodingNameFromDescription("no such encoding"));

    // Starting from 0 covers a default encoding that is not in the list, for which the first
    // position is expected.
    int defaultAt = 0;
    for (int i = 0; i < count; ++i)
        if (wxFontMapper::GetEncoding(i) == wxFont::GetDefaultEncoding()) {
            // The first match counts if the encoding is listed more than once.
            defaultAt = i;
            break;
        }
    EXPECT_EQ(defaultAt, Tables::GetEncodingIndex("default"));
}

} // namespace
