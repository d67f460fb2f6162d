/*
 * Accented and joined Latin letters are expected to turn into plain ASCII ones, such as é into e
 * and ß into ss. StripAccents has two modes: full folding, the default, may lengthen a text, while
 * the single-letter mode skips a character whose replacement has two letters and so keeps the
 * length. The table behind it is checked three ways: with whole words, with samples from each
 * replacement group, and by a walk over the 16-bit codes that counts the keys.
 */
#include "foundation/AccentFolding.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// One input with its result in each mode; the two results differ only where a replacement has two
// letters.
struct FoldCase
{
    const wchar_t* text;
    const wchar_t* full;
    const wchar_t* singleOnly;
};

TEST(AccentFolding, FoldsTextsBothWays)
{
    // The modes part at characters like Æ: the word Ærøskøbing becomes AEroskobing in full, but
    // Æroskobing in single-letter mode, where ø still folds to o. The capital İ folds to a small
    // i, so the case of a letter is not kept throughout.
    const FoldCase cases[] = {
        {L"", L"", L""},
        {L"Crème Brûlée", L"Creme Brulee", L"Creme Brulee"},
        {L"Straße", L"Strasse", L"Straße"},
        {L"Æon", L"AEon", L"Æon"},
        {L"ǅ", L"Dz", L"ǅ"},
        {L"ʣ", L"dz", L"ʣ"},
        {L"İstanbul", L"istanbul", L"istanbul"},
        {L"Ĳsselmeer œuvre", L"IJsselmeer oeuvre", L"Ĳsselmeer œuvre"},
        {L"Ærøskøbing", L"AEroskobing", L"Æroskobing"},
        // Nothing to fold: ASCII, digits, punctuation, eth, thorn, the euro sign, Greek and Cyrillic.
        {L"plain ASCII 0123 !?*", L"plain ASCII 0123 !?*", L"plain ASCII 0123 !?*"},
        {L"þðÞÐ€ΩЖ", L"þðÞÐ€ΩЖ", L"þðÞÐ€ΩЖ"},
        // A base letter followed by a combining acute accent: the mark is not a key.
        {L"e\u0301", L"e\u0301", L"e\u0301"},
        // A character outside the 16-bit range passes through whole.
        {L"\U0001D400é", L"\U0001D400e", L"\U0001D400e"},
    };
    for (const FoldCase& c : cases) {
        const wxString text(c.text);
        EXPECT_EQ(StripAccents(text, false), wxString(c.full)) << text;
        EXPECT_EQ(StripAccents(text, true), wxString(c.singleOnly)) << text;
        EXPECT_EQ(StripAccents(text), wxString(c.full)) << "full folding is the default";
    }
}

TEST(AccentFolding, SurrogateHalvesPassThrough)
{
    wxString text;
    text += wxUniChar(0xD83D);
    text += wxUniChar(0xDE00);
    text += wxUniChar(0x00E9);
    // The two surrogate halves are taken over as they are and only the é behind them changes, so
    // both modes give the same text.
    wxString expected = text.Left(2) + "e";
    EXPECT_EQ(StripAccents(text), expected);
    EXPECT_EQ(StripAccents(text, true), expected);
}

TEST(AccentFolding, EveryGroupFoldsToItsReplacement)
{
    // Replacement and characters of that group: the first, a middle and the last of each group.
    const std::pair<const wchar_t*, const wchar_t*> groups[] = {
        {L"a", L"àᶐⱥ"}, {L"A", L"ÀȦẶ"}, {L"aa", L"ꜳ"},  {L"AA", L"Ꜳ"},  {L"ae", L"æᴂ"}, {L"AE", L"Æ"},
        {L"ao", L"ꜵ"},  {L"AO", L"Ꜵ"},  {L"au", L"ꜷ"},  {L"AU", L"Ꜷ"},  {L"b", L"ƀᵬḇ"}, {L"B", L"ƁɃḆ"},
        {L"c", L"çƈꜿ"}, {L"C", L"ÇƇꜾ"}, {L"d", L"ďᵭꝱ"}, {L"D", L"ĎᴰḒ"}, {L"db", L"ȸ"},  {L"dz", L"ǆʣʥ"},
        {L"Dz", L"ǅǲ"}, {L"e", L"èᵊⱻ"}, {L"E", L"ÈɆỄ"}, {L"f", L"ƒᶂꜰ"}, {L"F", L"ƑḞꟻ"}, {L"g", L"ɡˠᶢ"},
        {L"G", L"ĜǤꝽ"}, {L"h", L"ĥʱꜧ"}, {L"H", L"ĤḤꜦ"}, {L"i", L"ìɪⁱ"}, {L"I", L"ÌƗꟾ"}, {L"ij", L"ĳ"},
        {L"IJ", L"Ĳ"},  {L"j", L"ĵʝⱼ"}, {L"J", L"ĴɈᴶ"}, {L"k", L"ķᶄꝅ"}, {L"K", L"ĶḲꝄ"}, {L"l", L"ĺᴌꝲ"},
        {L"L", L"ĹḶꝈ"}, {L"lj", L"ǉ"},  {L"Lj", L"ǈ"},  {L"ll", L"ỻ"},  {L"LL", L"Ỻ"},  {L"ls", L"ʪ"},
        {L"lz", L"ʫʮ"}, {L"m", L"ɯᵯꝳ"}, {L"M", L"ƜṂꟿ"}, {L"n", L"ñᴎꝴ"}, {L"N", L"ÑȠṊ"}, {L"nj", L"ǌ"},
        {L"Nj", L"ǋ"},  {L"o", L"òᴖꝍ"}, {L"O", L"ÒȮꝌ"}, {L"oe", L"œ"},  {L"OE", L"Œ"},  {L"p", L"ƥᶈꝕ"},
        {L"P", L"ƤⱣꟼ"}, {L"q", L"ȹʠꝗ"}, {L"Q", L"ɊꝖꝘ"}, {L"r", L"ŕʴꝶ"}, {L"R", L"ŔᴿꝜ"}, {L"s", L"śᵴꜱ"},
        {L"S", L"ŚȘⱾ"}, {L"ss", L"ß"},  {L"SS", L"Ṩ"},  {L"t", L"ţᵗꝷ"}, {L"T", L"ŢȾṰ"}, {L"ts", L"ʦ"},
        {L"u", L"ùᴞự"}, {L"U", L"ÙǙỮ"}, {L"ue", L"ᵫ"},  {L"v", L"ʋᶺꝟ"}, {L"V", L"ƲṾꝞ"}, {L"w", L"ŵẃⱳ"},
        {L"W", L"ŴẄⱲ"}, {L"x", L"ˣẋₓ"}, {L"X", L"ẊẌ"},  {L"y", L"ýʸỿ"}, {L"Y", L"ÝẎỾ"}, {L"z", L"źᵶꝣ"},
        {L"Z", L"ŹẒꝢ"},
    };
    for (const auto& [replacementText, characters] : groups) {
        const wxString replacement(replacementText);
        for (const wxUniChar ch : wxString(characters)) {
            const wxString one(ch);
            // Many of these letters look alike in print, so a failure is reported with the code
            // point.
            SCOPED_TRACE(wxString::Format("U+%04X", unsigned(ch.GetValue())).ToStdString());
            EXPECT_EQ(StripAccents(one, false), replacement);
            // In single-letter mode ß, whose replacement is ss, must come back as itself, while é
            // still becomes e.
            EXPECT_EQ(StripAccents(one, true), replacement.length() == 1 ? replacement : one);
            // Folded in the middle of a word, the neighbours stay.
            EXPECT_EQ(StripAccents("x" + one + "y"), "x" + replacement + "y");
        }
    }
}

TEST(AccentFolding, NamedLettersFoldAsDocumented)
{
    const std::pair<wxUniChar::value_type, const char*> cases[] = {
        {0x1D05, "d"}, // small capital D
        {0x207F, "n"}, // superscript n
        {0x2093, "x"}, // subscript x
        {0x1D30, "D"}, // modifier capital D
        {0xA7FF, "M"}, // epigraphic archaic M
        {0x0130, "i"}, // capital I with dot above
    };
    for (const auto& [code, expected] : cases)
        EXPECT_EQ(StripAccents(wxString(wxUniChar(code))), expected) << std::hex << code;

    // Letters that look foldable but are not keys.
    for (const wxUniChar::value_type code : {0x00D0, 0x00F0, 0x00DE, 0x00FE, 0x1E9E, 0x1D00, 0x1D04}) {
        // The braces matter: with round brackets around code this line would declare a function
        // named one instead of a string.
        const wxString one(wxUniChar{code});
        EXPECT_EQ(StripAccents(one), one) << std::hex << code;
    }
}

// Walks every 16-bit code unit: the set of keys must be exactly the table's, block by block.
TEST(AccentFolding, KeysCoverExactlyTheLatinBlocks)
{
    struct Block
    {
        const char* name;
        unsigned first, last;
    };
    const Block blocks[] = {
        {"Latin-1 Supplement", 0x0080, 0x00FF},
        {"Latin Extended-A", 0x0100, 0x017F},
        {"Latin Extended-B", 0x0180, 0x024F},
        {"IPA Extensions", 0x0250, 0x02AF},
        {"Spacing Modifier Letters", 0x02B0, 0x02FF},
        {"Phonetic Extensions", 0x1D00, 0x1D7F},
        {"Phonetic Extensions Supplement", 0x1D80, 0x1DBF},
        {"Latin Extended Additional", 0x1E00, 0x1EFF},
        {"Superscripts and Subscripts", 0x2070, 0x209F},
        {"Latin Extended-C", 0x2C60, 0x2C7F},
        {"Latin Extended-D", 0xA720, 0xA7FF},
    };
    // The counts add up to 921, the total checked at the end, so a new key changes its block's
    // number here as well as the totals.
    const std::map<std::string, int> expectedPerBlock = {
        {"Latin-1 Supplement", 57},
        {"Latin Extended-A", 123},
        {"Latin Extended-B", 171},
        {"IPA Extensions", 74},
        {"Spacing Modifier Letters", 12},
        {"Phonetic Extensions", 89},
        {"Phonetic Extensions Supplement", 54},
        {"Latin Extended Additional", 250},
        {"Superscripts and Subscripts", 6},
        {"Latin Extended-C", 29},
        {"Latin Extended-D", 56},
    };

    std::map<std::string, int> perBlock;
    int total = 0, oneLetter = 0, twoLetters = 0;
    unsigned highest = 0;
    // The counter is wider than 16 bits; a 16-bit one would wrap from 0xFFFF to 0 and the loop
    // would not end.
    for (unsigned code = 1; code <= 0xFFFF; ++code) {
        const wxString one(wxUniChar{code});
        const wxString full = StripAccents(one, false);
        const wxString single = StripAccents(one, true);
        // This is what the single-letter mode promises: one character in, one character out, so
        // positions in the folded text match those in the original.
        ASSERT_EQ(single.length(), 1u) << std::hex << code;
        if (full == one) {
            EXPECT_EQ(single, one) << std::hex << code;
            continue;
        }
        ++total;
        highest = code;
        ASSERT_TRUE(full.length() == 1 || full.length() == 2) << std::hex << code;
        // Replacements consist of ASCII letters, which are not keys themselves, so folding a text
        // that is already folded changes nothing.
        for (const wxUniChar ch : full)
            EXPECT_TRUE((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z')) << std::hex << code;
        if (full.length() == 1) {
            ++oneLetter;
            EXPECT_EQ(single, full) << std::hex << code;
        } else {
            ++twoLetters;
            EXPECT_EQ(single, one) << std::hex << code;
        }
        // The ranges do not overlap, so at most one block matches. A key that fits none is a
        // failure, even if the totals happen to agree.
        const Block* inBlock = nullptr;
        for (const Block& block : blocks)
            if (code >= block.first && code <= block.last)
                inBlock = &block;
        if (inBlock)
            ++perBlock[inBlock->name];
        else
            ADD_FAILURE() << "key outside the Latin blocks: U+" << std::hex << code;
    }
    EXPECT_EQ(total, 921);
    EXPECT_EQ(oneLetter, 887);
    EXPECT_EQ(twoLetters, 34);
    EXPECT_EQ(highest, 0xA7FFu);
    // An entry appears in perBlock only when a key is counted, so a block that lost all its keys
    // would be missing here and the maps would differ.
    EXPECT_EQ(perBlock, expectedPerBlock);
}

TEST(AccentFolding, LeavesItsArgumentAlone)
{
    const wxString text(L"Ångström");
    wxString copy = text;
    EXPECT_EQ(StripAccents(copy), "Angstrom");
    // The argument is compared with an untouched twin, since the result alone would not show a
    // change made in place.
    EXPECT_EQ(copy, text);
    // Calling the builder again must not disturb the table.
    BuildAccentTable();
    EXPECT_EQ(StripAccents(copy), "Angstrom");
}

} // namespace
