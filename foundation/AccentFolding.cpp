/*
 * Replaces accented and other special Latin letters by one or two plain letters. accentRows is the
 * source, a row per replacement; BuildAccentTable turns it into a hash table from character to
 * replacement and notes the smallest key. The first StripAccents call triggers that build if it
 * has not been done, and later calls just read both. A character goes first past the smallest-key
 * test, then into the table, and one without an entry is copied as it is.
 */
#include "foundation/AccentFolding.h"

#include <unordered_map>

namespace {

// Held as two code values, so a look-up builds no string: é gives e and 0, æ gives a and e.
struct AccentReplacement
{
    wxUniChar::value_type first;
    wxUniChar::value_type second; // 0 for a one-letter replacement
};

using AccentTable = std::unordered_map<wxUniChar::value_type, AccentReplacement>;

AccentTable& GetAccentTable()
{
    static AccentTable table;
    return table;
}

// No key lies below this, which lets plain ASCII text through without a lookup.
wxUniChar::value_type& LowestAccentKey()
{
    static wxUniChar::value_type lowest = 0;
    return lowest;
}

// The replacement has to be one or two characters long, as the build reads no further than that.
// To fold another character, add it to a row; the bound for the quick test follows by itself.
struct AccentRow
{
    const wchar_t* replacement;
    const wchar_t* characters;
};

// Each character of a row folds to the row's replacement.
const AccentRow accentRows[] = {
    {L"a", L"àáâãäåāăąǎǡǻȁȃȧᶏᶐḁẚạảấầẩẫậắằẳẵặⱥ"},
    {L"A", L"ÀÁÂÃÄÅĀĂĄǍǞǠǺȀȂȦȺḀẠẢẤẦẨẪẬẮẰẲẴẶ"},
    {L"aa", L"ꜳ"},
    {L"AA", L"Ꜳ"},
    {L"ae", L"æᴂ"},
    {L"AE", L"Æ"},
    {L"ao", L"ꜵ"},
    {L"AO", L"Ꜵ"},
    {L"au", L"ꜷ"},
    {L"AU", L"Ꜷ"},
    {L"b", L"ƀƃƅɓᵬᶀḃḅḇ"},
    {L"B", L"ƁƂƄɃḂḄḆ"},
    {L"c", L"çćĉċčƈȼɕḉꜿ"},
    {L"C", L"ÇĆĈĊƇȻḈꜾ"},
    {L"d", L"ďđƌƍȡɖɗᴅᵈᵭᶁᶑḋḍḏḑḓẟꝱ"},
    {L"D", L"ĎĐƉƊƋᴰḊḌḎḐḒ"},
    {L"db", L"ȸ"},
    {L"dz", L"ǆǳʣʤʥ"},
    {L"Dz", L"ǅǲ"},
    {L"e", L"èéêëēĕėęěǝȅȇȩɇɘəɚɛɜɞʚᴇᴈᵉᵊᵋᵌᶒᶓᶔᶕᶟḕḗḙḛḝẹẻẽ"
           L"ếềểễệₑₔⱸⱻ"},
    {L"E", L"ÈÉÊËĒĔĖĘĚƎƏƐȄȆȨɆᴱᴲḔḖḘḚḜẸẺẼẾỀỂỄ"},
    {L"f", L"ƒɸʩᵮᶂᶠḟⱷꜰ"},
    {L"F", L"ƑḞꟻ"},
    {L"g", L"ɡɢɣɤˠᵍᵷᵹᶢ"},
    {L"G", L"ĜĞĠĢƓƔǤǦǴᴳḠꝽ"},
    {L"h", L"ĥħƕȟɥɦɧʜʯʰʱᶣḣḥḧḩḫẖⱨⱶꜧ"},
    {L"H", L"ĤĦǶȞᴴḢḤḦḪⱧⱵꜦ"},
    {L"i", L"ìíîïĩīĭįİıǐȉȋɨɩɪᴉᵎᵢᵻᵼᶖᶤᶥᶦᶧḭḯỉịⁱ"},
    {L"I", L"ÌÍÎÏĨĪĬĮƖƗǏȈȊᴵḬḮỈỊꟾ"},
    {L"ij", L"ĳ"},
    {L"IJ", L"Ĳ"},
    {L"j", L"ĵǰȷɉɟʝʲᴊᶡᶨⱼ"},
    {L"J", L"ĴɈᴶ"},
    {L"k", L"ķĸƙǩʞᴋᵏᶄḱḳḵⱪꝁꝃꝅ"},
    {L"K", L"ĶƘǨᴷḰḲḴⱩꝀꝂꝄ"},
    {L"l", L"ĺļľŀłƚƛȴɫɬɭʟˡᴌᶅᶩᶪᶫḷḹḻḽⱡꝇꝉꝲ"},
    {L"L", L"ĹĻĽĿŁȽᴸḶḸḺḼⱠⱢꝆꝈ"},
    {L"lj", L"ǉ"},
    {L"Lj", L"ǈ"},
    {L"ll", L"ỻ"},
    {L"LL", L"Ỻ"},
    {L"ls", L"ʪ"},
    {L"lz", L"ʫʮ"},
    {L"m", L"ɯɰɱᴍᴟᵐᵚᵯᶆᶬᶭḿṁṃꝳ"},
    {L"M", L"ƜᴹḾṀṂⱮꟽꟿ"},
    {L"n", L"ñńņňŉŋƞǹȵɲɳɴᴎᵑᵰᶇᶮᶯᶰṅṇṉṋⁿꝴ"},
    {L"N", L"ÑŃŅŇŊƝǸȠᴺᴻṄṆṈṊ"},
    {L"nj", L"ǌ"},
    {L"Nj", L"ǋ"},
    {L"o", L"òóõöøōŏőơǒǫǭǿȍȏȫȭȯȱɔɵɷᴏᴐᴑᴒᴓᴖᴗᵒᵓᵔᵕᶗᶱṍṏṑṓọ"
           L"ỏốồổỗộớờởỡợₒⱺꝋꝍ"},
    {L"O", L"ÒÓÔÕÖØŌŎŐƆƟƠǑǪǬǾȌȎȪȬȮȰᴼṌṎṐṒỌỎỐỒỔỖỘỚỜỞỠỢꝊ"
           L"Ꝍ"},
    {L"oe", L"œ"},
    {L"OE", L"Œ"},
    {L"p", L"ƥᴘᵖᵱᵽᶈṕṗꝑꝓꝕ"},
    {L"P", L"ƤᴾṔṖⱣꝐꝒꝔꟼ"},
    {L"q", L"ȹɋʠꝗ"},
    {L"Q", L"ɊꝖꝘ"},
    {L"r", L"ŕŗřȑȓɍɹɺɻɼɽɾɿʀʁʳʴʶᴙᴚᵣᵲᵳᶉṙṛṝṟⱹꝛꝝꝵꝶ"},
    {L"R", L"ŔŖŘƦȐȒɌᴿṘṚṜṞⱤꝚꝜ"},
    {L"s", L"śŝşšſƨƪșȿʂʃʄʅʆˢᵴᶊᶋᶘᶳᶴṡṣṥṧṩẛẜẝꜱ"},
    {L"S", L"ŚŜŞŠƧƩȘṠṢṤṦⱾ"},
    {L"ss", L"ß"},
    {L"SS", L"Ṩ"},
    {L"t", L"ţťŧƫƭțȶʇʈᴛᵗᵵᶵṫṭṯṱẗⱦꝷ"},
    {L"T", L"ŢŤŦƬƮȚȾᵀṪṬṮṰ"},
    {L"ts", L"ʦ"},
    {L"u", L"ùúûüũūŭůűųưǔǖǘǚǜȕȗʉʊᴜᴝᴞᵘᵙᵤᵾᵿᶙᶶᶷᶸṳṵṷṹṻụủứ"
           L"ừửữự"},
    {L"U", L"ÙÚÛÜŨŪŬŮŰŲƯƱǓǕǗǙǛȔȖɄᵁṲṴṶṸỤỦỨỪỬỮ"},
    {L"ue", L"ᵫ"},
    {L"v", L"ʋʌᴠᵛᵥᶌᶹᶺṽṿỽⱱⱴꝟ"},
    {L"V", L"ƲɅṼṾỼⱽꝞ"},
    {L"w", L"ŵʍʬʷᴡẁẃẅẇẉẘⱳ"},
    {L"W", L"ŴᵂẀẂẄẆẈⱲ"},
    {L"x", L"ˣᶍẋẍₓ"},
    {L"X", L"ẊẌ"},
    {L"y", L"ýÿŷƴȳɏʎʏʸẏẙỳỵỷỹỿ"},
    {L"Y", L"ÝŶŸƳȲɎẎỲỴỶỸỾ"},
    {L"z", L"źżžƶȥɀʑᴢᵶᶎᶻᶽẑẓẕⱬꝣ"},
    {L"Z", L"ŹŻŽȤẐẒẔⱫⱿꝢ"},
};

} // namespace

// Does nothing once the table is filled, and takes no lock of its own. A character listed twice
// keeps its first row, since emplace does not overwrite.
void BuildAccentTable()
{
    AccentTable& table = GetAccentTable();
    if (!table.empty())
        return;
    table.reserve(1024);
    // Begins above the listed characters; the scan brings it down to À, 0xC0.
    wxUniChar::value_type lowest = 0xFFFF;
    for (const AccentRow& row : accentRows) {
        // For a one-letter replacement, index 1 reads the string's terminating zero, which is the
        // mark for no second letter.
        const AccentReplacement replacement = {static_cast<wxUniChar::value_type>(row.replacement[0]),
                                               static_cast<wxUniChar::value_type>(row.replacement[1])};
        for (const wchar_t* p = row.characters; *p; ++p) {
            const auto key = static_cast<wxUniChar::value_type>(*p);
            table.emplace(key, replacement);
            if (key < lowest)
                lowest = key;
        }
    }
    LowestAccentKey() = lowest;
}

// With singleLetterOnly, characters that would become two letters stay as they are, so the result
// has as many characters as the text. "Straße" gives "Strasse", or itself with the flag.
wxString StripAccents(const wxString& text, bool singleLetterOnly)
{
    // A function-local static makes the one-time build safe even if a worker thread gets here first.
    static const bool built = (BuildAccentTable(), true);
    (void)built;

    const AccentTable& table = GetAccentTable();
    const wxUniChar::value_type lowest = LowestAccentKey();

    // Most texts have nothing to fold: find the first replaced character before copying anything.
    auto find = [&](wxUniChar::value_type ch) -> const AccentReplacement* {
        if (ch < lowest)
            return nullptr;
        const auto found = table.find(ch);
        if (found == table.end() || (singleLetterOnly && found->second.second != 0))
            return nullptr;
        return &found->second;
    };

    wxString::const_iterator it = text.begin();
    const wxString::const_iterator end = text.end();
    while (it != end && !find((*it).GetValue()))
        ++it;
    if (it == end)
        return text;

    // The part before the first hit has nothing to fold and is copied whole. The extra 8 reserved
    // next leaves room for two-letter replacements; beyond that the string grows by itself.
    wxString result(text.begin(), it);
    result.reserve(text.length() + 8);
    for (; it != end; ++it) {
        const wxUniChar::value_type ch = (*it).GetValue();
        if (const AccentReplacement* replacement = find(ch)) {
            result += wxUniChar(replacement->first);
            if (replacement->second != 0)
                result += wxUniChar(replacement->second);
        } else {
            result += wxUniChar(ch);
        }
    }
    return result;
}
