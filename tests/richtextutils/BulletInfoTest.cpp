// The bullet table (its standard entries, lookups, its block byte for byte and damaged blocks) and the
// texts a paragraph's list attributes show and speak.
#include "richtextutils/wxBulletInfo.h"

#include "RichTextRecordBytes.h"

#include <gtest/gtest.h>

#include <wx/mstream.h>

#include <climits>

namespace {

using quobe::test::Bytes;
using quobe::test::TypedEnd;
using quobe::test::TypedLong;
using quobe::test::TypedString;

// Taking the left operand by value gives the operator its own buffer to append to, so neither
// operand changes and calls chain. The expected blocks below are built this way, record after
// record, in stream order.
Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Serialises a table through Write into a memory stream and returns the bytes. The success check
// is non-fatal, so after a failed Write the caller still gets whatever reached the stream.
Bytes Written(const wxBulletInfo& bullets)
{
    wxMemoryOutputStream out;
    EXPECT_TRUE(bullets.Write(out));
    Bytes bytes(out.GetSize());
    // An empty buffer may have a null data pointer, so the copy is skipped when nothing was
    // written.
    if (!bytes.empty())
        out.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

// The second parameter is the state of the table before loading. It is taken by value, so the
// caller's table stays as it was, and a test can see which parts Read replaces and which it
// leaves. Read is expected to return true for whatever bytes are passed, including the empty and
// damaged blocks further down.
wxBulletInfo Read(const Bytes& bytes, wxBulletInfo bullets = wxBulletInfo())
{
    // The stream reads straight from the caller's buffer without copying it, so the bytes must
    // live until Read has returned.
    wxMemoryInputStream in(bytes.data(), bytes.size());
    EXPECT_TRUE(bullets.Read(in));
    return bullets;
}

wxBulletInfo Standard()
{
    wxBulletInfo bullets;
    bullets.AddStandardSymbols();
    return bullets;
}

TEST(BulletInfoTest, StandardSymbolsAreFiveNamedCharactersInTimesNewRoman)
{
    const wxBulletInfo bullets = Standard();
    EXPECT_EQ("Times New Roman", bullets.GetFontName());
    // Names and code points stand in table order, because the loop compares names by index and
    // values by name lookup.
    const std::pair<const char*, int> expected[] = {{"standard/circle", 0x2022},
                                                    {"standard/circle-outline", 0x2218},
                                                    {"standard/square", 0x25AA},
                                                    {"standard/diamond", 0xE001},
                                                    {"standard/triangle", 0xE00E}};
    // Fatal on a mismatch, because the loop indexes the table's names up to the expected size.
    ASSERT_EQ(std::size(expected), bullets.GetCount());
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(expected[i].first, bullets.GetSymbolNames()[i]);
        EXPECT_EQ(wxString(wxUniChar(expected[i].second)), bullets.GetSymbol(expected[i].first));
    }
    // An unknown name gives an empty string, the same result as an entry whose value is empty, so
    // a lookup alone can't tell the two apart.
    EXPECT_EQ("", bullets.GetSymbol("standard/hexagon"));
    EXPECT_EQ("", bullets.GetSymbol("Standard/Square")) << "names are case-sensitive";

    // Names are not kept unique: the first wins. Clear keeps the font.
    wxBulletInfo twice = bullets;
    twice.AddSymbol("standard/circle", "o");
    EXPECT_EQ(wxString(wxUniChar(0x2022)), twice.GetSymbol("standard/circle"));
    twice.SetFontName("Symbol");
    twice.Clear();
    EXPECT_EQ(0u, twice.GetCount());
    EXPECT_EQ("Symbol", twice.GetFontName());
    // After Clear even index 0 is out of range, and the setter reports that by returning false.
    EXPECT_FALSE(twice.SetSymbolValue(0, "x"));
}

TEST(BulletInfoTest, EqualityComparesTheFontAndTheValuesButNotTheNames)
{
    const wxBulletInfo bullets = Standard();
    wxBulletInfo renamed;
    // Copies the values in the same order under the names other/0, other/1 and so on, so only the
    // names differ from the standard table.
    for (size_t i = 0; i < bullets.GetCount(); ++i)
        renamed.AddSymbol(wxString::Format("other/%zu", i), bullets.GetSymbolValues()[i]);
    renamed.SetFontName(bullets.GetFontName());
    EXPECT_EQ(bullets, renamed);

    wxBulletInfo otherFont = bullets;
    otherFont.SetFontName("DejaVu Sans");
    EXPECT_NE(bullets, otherFont);
    wxBulletInfo otherSymbol = bullets;
    // Index 2 is the third standard entry, so the change shows up under the name standard/square.
    EXPECT_TRUE(otherSymbol.SetSymbolValue(2, "#"));
    EXPECT_NE(bullets, otherSymbol);
    EXPECT_EQ("#", otherSymbol.GetSymbol("standard/square"));
    wxBulletInfo longer = bullets;
    longer.AddSymbol("extra", "+");
    EXPECT_NE(bullets, longer);
}

TEST(BulletInfoTest, TheBlockIsTheCountAndFontThenOneGroupPerBullet)
{
    wxBulletInfo bullets;
    bullets.SetFontName("Symbol");
    // The three UTF-8 bytes encode U+25AA. The expected block holds the same three bytes, which
    // pins the stored text to UTF-8.
    bullets.AddSymbol("standard/square", wxString::FromUTF8("\xE2\x96\xAA"));
    // An empty value still gets its own symbol-value record; it is not left out.
    bullets.AddSymbol("own", "");
    const Bytes expected = TypedLong("symbol-count", 2) + TypedString("bullet-font", "Symbol") + TypedEnd() +
                           TypedString("symbol-name", "standard/square") + TypedString("symbol-value", "\xE2\x96\xAA") +
                           TypedEnd() + TypedString("symbol-name", "own") + TypedString("symbol-value", "") +
                           TypedEnd();
    EXPECT_EQ(expected, Written(bullets));

    // Reading replaces what the table held; the names come back too.
    const wxBulletInfo read = Read(expected, Standard());
    EXPECT_EQ(bullets, read);
    EXPECT_EQ(bullets.GetSymbolNames(), read.GetSymbolNames());
    // Comparing bytes rather than tables makes the round trip cover the names too, which equality
    // ignores.
    EXPECT_EQ(Written(Standard()), Written(Read(Written(Standard()))));
}

TEST(BulletInfoTest, DamagedBlocksGiveTheEntriesTheyAnnounceAndNoMore)
{
    struct Case
    {
        const char* name;
        Bytes bytes;
        size_t count;
        const char* font;
        const char* firstName;
        const char* firstValue;
    };
    // One complete group: name, value and end record.
    const Bytes pair = TypedString("symbol-name", "a") + TypedString("symbol-value", "A") + TypedEnd();
    const Case cases[] = {
        // The count wins: missing groups give empty entries.
        {"count beyond the groups", TypedLong("symbol-count", 3) + TypedEnd() + pair, 3, "kept", "a", "A"},
        {"unknown records skipped",
         TypedLong("symbol-count", 1) + TypedString("later", "x") + TypedEnd() + TypedString("symbol-name", "a") +
             TypedString("other", "y") + TypedEnd(),
         1, "kept", "a", ""},
        {"no groups at all", Bytes(), 0, "kept", "", ""},
        {"a negative count", TypedLong("symbol-count", -4) + TypedEnd() + pair, 0, "kept", "", ""},
        // A count no real table has cannot make the table unbounded.
        {"a huge count", TypedLong("symbol-count", 2147483647) + TypedEnd(),
         static_cast<size_t>(wxBulletInfo::kMaxSymbols), "kept", "", ""},
        {"a font", TypedLong("symbol-count", 1) + TypedString("bullet-font", "Symbol") + TypedEnd() + pair, 1,
         "Symbol", "a", "A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wxBulletInfo before;
        // The font and the old entry are there to tell two rules apart: a block without a font
        // record leaves the font alone, while the old entries go even when the block is empty.
        before.SetFontName("kept");
        before.AddSymbol("old", "o");
        const wxBulletInfo read = Read(c.bytes, before);
        // Must be fatal, since the checks below index by this count.
        ASSERT_EQ(c.count, read.GetCount());
        EXPECT_EQ(c.font, read.GetFontName());
        if (c.count > 0) {
            EXPECT_EQ(c.firstName, read.GetSymbolNames()[0]);
            EXPECT_EQ(c.firstValue, read.GetSymbolValues()[0]);
            if (c.count > 1) {
                // Looks at the last entry. With a count of 3 and one group, entry 0 is a/A and
                // index 2 must be empty.
                EXPECT_EQ("", read.GetSymbolNames()[c.count - 1]) << "a missing group is an empty entry";
            }
        }
    }
}

TEST(BulletInfoTest, StandardSymbolsFollowWhatALoadedTableHeld)
{
    wxBulletInfo own;
    own.SetFontName("Symbol");
    own.AddSymbol("mine", "+");
    wxBulletInfo read = Read(Written(own), Standard());
    read.AddStandardSymbols();
    // The load leaves only "mine", then the five standard entries are appended: 1 + 5 = 6. Adding
    // them also replaces the loaded font, so a caller who wants to keep that font has to set it
    // again afterwards.
    ASSERT_EQ(6u, read.GetCount());
    EXPECT_EQ("mine", read.GetSymbolNames()[0]);
    EXPECT_EQ("standard/circle", read.GetSymbolNames()[1]);
    EXPECT_EQ("Times New Roman", read.GetFontName());
}

// Marks "no number set". Zero and negative numbers are real test inputs, so neither could serve as
// the marker.
constexpr int kNoNumber = INT_MIN;

wxRichTextAttr ListAttributes(int style, int number = kNoNumber)
{
    wxRichTextAttr attributes;
    attributes.SetBulletStyle(style);
    // Setting a number also flags it as present in the attributes, so it is skipped here to build
    // a paragraph that has a style but no number.
    if (number != kNoNumber)
        attributes.SetBulletNumber(number);
    return attributes;
}

TEST(BulletInfoTest, BulletTextFollowsTheNumberingStyleAndItsDecorations)
{
    struct Case
    {
        int number;
        int style;
        const char* text;
    };
    // Letters count in base 26 without a zero digit: 52 = 1*26 + 26 gives "az", 702 = 26*26 + 26
    // gives "zz", and 703 starts three letters. Zero and negative numbers have no letter or Roman
    // form and fall back to decimal. Decorations wrap the finished text, with the period outside
    // the parentheses. A continuation drops the number but keeps its decoration, hence the lone
    // ".".
    const Case cases[] = {
        // Past "z" the letters go on as the book's readers letter a list: aa, ab ... az, ba.
        {27, wxTEXT_ATTR_BULLET_STYLE_LETTERS_LOWER, "aa"},
        {28, wxTEXT_ATTR_BULLET_STYLE_LETTERS_LOWER, "ab"},
        {52, wxTEXT_ATTR_BULLET_STYLE_LETTERS_LOWER, "az"},
        {702, wxTEXT_ATTR_BULLET_STYLE_LETTERS_LOWER, "zz"},
        {703, wxTEXT_ATTR_BULLET_STYLE_LETTERS_LOWER, "aaa"},
        {1, wxTEXT_ATTR_BULLET_STYLE_LETTERS_LOWER, "a"},
        {26, wxTEXT_ATTR_BULLET_STYLE_LETTERS_UPPER, "Z"},
        {53, wxTEXT_ATTR_BULLET_STYLE_LETTERS_UPPER, "BA"},
        {3, wxTEXT_ATTR_BULLET_STYLE_ROMAN_LOWER | wxTEXT_ATTR_BULLET_STYLE_PERIOD, "iii."},
        {1994, wxTEXT_ATTR_BULLET_STYLE_ROMAN_UPPER, "MCMXCIV"},
        {0, wxTEXT_ATTR_BULLET_STYLE_LETTERS_UPPER, "0"},
        {-2, wxTEXT_ATTR_BULLET_STYLE_ROMAN_UPPER, "-2"},
        {4, wxTEXT_ATTR_BULLET_STYLE_ARABIC | wxTEXT_ATTR_BULLET_STYLE_PARENTHESES | wxTEXT_ATTR_BULLET_STYLE_PERIOD,
         "(4)."},
        {5, wxTEXT_ATTR_BULLET_STYLE_ARABIC | wxTEXT_ATTR_BULLET_STYLE_RIGHT_PARENTHESIS, "5)"},
        // Parentheses win over the right parenthesis.
        {6,
         wxTEXT_ATTR_BULLET_STYLE_ARABIC | wxTEXT_ATTR_BULLET_STYLE_PARENTHESES |
             wxTEXT_ATTR_BULLET_STYLE_RIGHT_PARENTHESIS,
         "(6)"},
        // The first style bit in the order letters, Roman, Arabic decides.
        {2, wxTEXT_ATTR_BULLET_STYLE_ARABIC | wxTEXT_ATTR_BULLET_STYLE_ROMAN_UPPER, "II"},
        {7, wxTEXT_ATTR_BULLET_STYLE_NONE, ""},
        {7, wxTEXT_ATTR_BULLET_STYLE_STANDARD, "*"},
        {7, wxTEXT_ATTR_BULLET_STYLE_SYMBOL | wxTEXT_ATTR_BULLET_STYLE_PERIOD, "*."},
        {7, wxTEXT_ATTR_BULLET_STYLE_ARABIC | wxTEXT_ATTR_BULLET_STYLE_CONTINUATION, ""},
        {7, wxTEXT_ATTR_BULLET_STYLE_CONTINUATION | wxTEXT_ATTR_BULLET_STYLE_PERIOD, "."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.text, FormatBulletNumber(c.number, c.style));
        // The same number and style must give the same text whether passed directly or read from a
        // paragraph's attributes.
        EXPECT_EQ(c.text, GetBulletText(ListAttributes(c.style, c.number)));
    }
    // Without a number a standard bullet is still "*", with its decoration.
    EXPECT_EQ("*", GetBulletText(ListAttributes(wxTEXT_ATTR_BULLET_STYLE_STANDARD)));
    EXPECT_EQ("(*)", GetBulletText(ListAttributes(wxTEXT_ATTR_BULLET_STYLE_STANDARD |
                                                  wxTEXT_ATTR_BULLET_STYLE_PARENTHESES)));
    // Counters of footnotes, sequences and outline levels without a numbering style count in decimal.
    EXPECT_EQ("12", FormatCounterNumber(12, 0));
    EXPECT_EQ("xii", FormatCounterNumber(12, wxTEXT_ATTR_BULLET_STYLE_ROMAN_LOWER));
    // Unlike a counter, a bullet with style 0 gives no text, so the two functions are not
    // interchangeable.
    EXPECT_EQ("", FormatBulletNumber(12, 0));
    // Without a bullet style there is no decoration and nothing to show.
    EXPECT_EQ("", GetBulletText(wxRichTextAttr()));
    // An Arabic bullet has nothing to show until a number is set, unlike the standard bullet
    // above.
    EXPECT_EQ("", GetBulletText(ListAttributes(wxTEXT_ATTR_BULLET_STYLE_ARABIC)));
}

TEST(BulletInfoTest, SpokenPrefixNamesTheNumberOrTheSymbol)
{
    struct Case
    {
        wxRichTextAttr attributes;
        const char* numberWord;
        const char* spoken;
    };
    // Speech differs from the shown text: Roman numbers are spoken in decimal (II as 2), and
    // lower-case letters become capitals (28 as AB). An empty number word leaves no leading space.
    // Symbol and standard bullets use the bullet word and ignore any number, while no style or a
    // continuation gives nothing to speak.
    const Case cases[] = {
        {ListAttributes(wxTEXT_ATTR_BULLET_STYLE_ROMAN_UPPER, 2), "Number", "Number 2. "},
        {ListAttributes(wxTEXT_ATTR_BULLET_STYLE_ROMAN_UPPER, 2), "", "2. "},
        {ListAttributes(wxTEXT_ATTR_BULLET_STYLE_LETTERS_LOWER, 3), "Item", "Item C. "},
        {ListAttributes(wxTEXT_ATTR_BULLET_STYLE_LETTERS_LOWER, 28), "Item", "Item AB. "},
        {ListAttributes(wxTEXT_ATTR_BULLET_STYLE_ARABIC, 0), "Item", "Item 0. "},
        {ListAttributes(wxTEXT_ATTR_BULLET_STYLE_SYMBOL), "Item", "Bullet. "},
        {ListAttributes(wxTEXT_ATTR_BULLET_STYLE_STANDARD, 4), "Item", "Bullet. "},
        {ListAttributes(wxTEXT_ATTR_BULLET_STYLE_NONE, 4), "Item", ""},
        {ListAttributes(wxTEXT_ATTR_BULLET_STYLE_ARABIC | wxTEXT_ATTR_BULLET_STYLE_CONTINUATION, 4), "Item", ""},
        {wxRichTextAttr(), "Item", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spoken);
        EXPECT_EQ(c.spoken, GetSpokenBulletText(c.attributes, c.numberWord, "Bullet"));
    }
}

} // namespace
