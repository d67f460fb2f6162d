// Characters of Word's symbol fonts. Word stores them as a font name and a code rather than as
// Unicode; Wingdings and Symbol are the fonts writers use, and the codes that have a Unicode
// character get it. The others become a visible "{MISSING SYMBOL ...}" mark that can be searched for,
// with a warning in the import log.

#include "formats/wxRichTextDOCXHandler.h"

#include "formats/SafeXmlDocument.h"

#include <wx/intl.h>

#include <utility>

namespace {

// Turns a Word symbol element, a font name with a hexadecimal code, into text for the document.
// ReadSymbol parses the code, takes off the private-use offset and then goes by font: Wingdings
// codes are looked up through MapSymbolCharacter, Symbol codes go through a switch and
// SymbolFontCharacter, and other fonts have no table. The Wingdings rows are copied once into
// three parallel member vectors, which the first lookup fills. Both routes hand back a code point
// or -1, and -1 ends in a log warning and, as a rule, a visible mark in the text.
struct SymbolRow
{
    // The low byte of Word's code, which is what ReadSymbol has left after removing 0xF000.
    int code;
    int codePoint;
    // Used only for rows without a code point, where it goes into the mark and the warning;
    // changing its spelling changes the text users search for.
    const char* name;
};

// Wingdings, code by code from 33 to 255; a code point of 0 means Unicode has no such character.
const SymbolRow kWingdings[] = {
    {33, 0x270F, "pencil"},
    {34, 0x2702, "scisssors"},
    {35, 0x2701, "scissors cutting"},
    {36, 0x1F453, "eyeglasses"},
    {37, 0x1F514, "bell"},
    {38, 0x1F4D6, "book"},
    {39, 0x0, "candle"},
    {40, 0x260E, "black telephone"},
    {41, 0x2706, "telephone location sign"},
    {42, 0x2709, "envelope"},
    {43, 0x0, "envelop with address and stamp"},
    {44, 0x1F4EA, "closed mailbox with lowered flag"},
    {45, 0x1F4EB, "closed mailbox with raised flag"},
    {46, 0x1F4EC, "open mailbox with raised flag"},
    {47, 0x1F4ED, "open mailbox with lowered flag"},
    {48, 0x1F4C1, "file folder"},
    {49, 0x1F4C2, "open file folder"},
    {50, 0x1F4C4, "page facing up"},
    {51, 0x0, "printed page"},
    {52, 0x0, "stack of printed pages"},
    {53, 0x0, "filing cabinet"},
    {54, 0x231B, "hourglass"},
    {55, 0x2328, "keyboard"},
    {56, 0x0, "mouse"},
    {57, 0x0, "trackball"},
    {58, 0x1F4BB, "personal computer"},
    {59, 0x0, "hard disk"},
    {60, 0x1F4BE, "floppy disk"},
    {61, 0x0, "5.25in floppy disk"},
    {62, 0x2707, "tape drive"},
    {63, 0x270D, "writing hand"},
    {64, 0x0, "writing left hand"},
    {65, 0x270C, "victory hand"},
    {66, 0x1F44C, "OK hand sign"},
    {67, 0x1F44D, "thumbs up sign"},
    {68, 0x1F44E, "thumbs down sign"},
    {69, 0x261C, "white left pointing index"},
    {70, 0x261E, "white right pointing index"},
    {71, 0x261D, "white up pointing index"},
    {72, 0x261F, "white down pointing index"},
    {73, 0x270B, "raised hand"},
    {74, 0x263A, "white smiling face"},
    {75, 0x1F610, "neutral face"},
    {76, 0x2639, "white frowning face"},
    {77, 0x1F4A3, "bomb"},
    {78, 0x2620, "skull and crossbones"},
    {79, 0x2690, "white flag"},
    {80, 0x1F6A9, "trangular flag on post"},
    {81, 0x2708, "airplane"},
    {82, 0x263C, "white sun with rays"},
    {83, 0x1F4A7, "droplet"},
    {84, 0x2744, "snowflake"},
    {85, 0x0, "white latin cross"},
    {86, 0x271E, "shadowed white latin cross"},
    {87, 0x0, "celtic cross"},
    {88, 0x2720, "maltese cross"},
    {89, 0x2721, "star of david"},
    {90, 0x262A, "star and crescent"},
    {91, 0x262F, "yin yang"},
    {92, 0x950, "Devanagari Om"},
    {93, 0x2638, "wheel of dharma"},
    {94, 0x2648, "aries"},
    {95, 0x2649, "taurus"},
    {96, 0x264A, "gemini"},
    {97, 0x264B, "cancer"},
    {98, 0x264C, "leo"},
    {99, 0x264D, "virgo"},
    {100, 0x264E, "libra"},
    {101, 0x264F, "scorpio"},
    {102, 0x2650, "sagittarius"},
    {103, 0x2651, "capricorn"},
    {104, 0x2652, "aquarius"},
    {105, 0x2653, "pisces"},
    {106, 0x26, "ampersand (italic, lower-case)"},
    {107, 0x26, "ampersand (italic)"},
    {108, 0x25CF, "black circle"},
    {109, 0x274D, "shadowed white circle"},
    {110, 0x25A0, "black square"},
    {111, 0x25A1, "white square"},
    {112, 0x0, "bold white square"},
    {113, 0x2751, "lower right shadowed white square"},
    {114, 0x2752, "upper right shadowed white square"},
    {115, 0x2B27, "black medium lozenge"},
    {116, 0x29EB, "black lozenge"},
    {117, 0x25C6, "black diamond"},
    {118, 0x2756, "black diamond minus white X"},
    {119, 0x2B25, "black medium diamond"},
    {120, 0x2327, "X in a rectangle box"},
    {121, 0x2353, "APL functional symbol quad up caret"},
    {122, 0x2318, "place of interest sign"},
    {123, 0x2740, "white florette"},
    {124, 0x273F, "black florette"},
    {125, 0x275D, "Heavy double turned comma quotation mark ornament"},
    {126, 0x275E, "Heavy double comma quotation mark ornament"},
    {127, 0x25AF, "white vertical rectangle"},
    {128, 0x24EA, "circled digit zero"},
    {129, 0x2460, "circled digit one"},
    {130, 0x2461, "circled digit two"},
    {131, 0x2462, "circled digit three"},
    {132, 0x2463, "circled digit four"},
    {133, 0x2464, "circled digit five"},
    {134, 0x2465, "circled digit six"},
    {135, 0x2466, "circled digit seven"},
    {136, 0x2467, "circled digit eight"},
    {137, 0x2468, "circled digit nine"},
    {138, 0x2469, "circled digit ten"},
    {139, 0x24FF, "negative circled digit zero"},
    {140, 0x2776, "dingbat negative circled digit one"},
    {141, 0x2777, "dingbat negative circled digit two"},
    {142, 0x2778, "dingbat negative circled digit three"},
    {143, 0x2779, "dingbat negative circled digit four"},
    {144, 0x277A, "dingbat negative circled digit five"},
    {145, 0x277B, "dingbat negative circled digit six"},
    {146, 0x277C, "dingbat negative circled digit seven"},
    {147, 0x277D, "dingbat negative circled digit eight"},
    {148, 0x277E, "dingbat negative circled digit nine"},
    {149, 0x277F, "dingbat negative circled digit ten"},
    {150, 0x0, "Bud and leaf north east"},
    {151, 0x0, "Bud and leaf north west"},
    {152, 0x0, "Bud and leaf south west"},
    {153, 0x0, "Bud and leaf south east"},
    {154, 0x0, "Bold vine leaf north east"},
    {155, 0x0, "Bold vine leaf north west"},
    {156, 0x0, "Bold vine leaf south west"},
    {157, 0x0, "Bold vine leaf south east"},
    {158, 0xB7, "middle dot"},
    {159, 0x2022, "bullet"},
    {160, 0x25AA, "black small square"},
    {161, 0x25CB, "white circle"},
    {162, 0x2B55, "heavy large cirle"},
    {163, 0x0, "extra bold white circle"},
    {164, 0x25C9, "fisheye"},
    {165, 0x25CE, "bullseye"},
    {166, 0x0, "Upper right shadowed white circle"},
    {167, 0x25AA, "black small square"},
    {168, 0x25FB, "white medium square"},
    {169, 0x0, "Black three pointed star"},
    {170, 0x2726, "black four pointed star"},
    {171, 0x2605, "black star"},
    {172, 0x2736, "Six pointed black star"},
    {173, 0x2734, "Eight pointed black star"},
    {174, 0x2739, "Twelve pointed black star"},
    {175, 0x2735, "Eight pointed pinwheel star"},
    {176, 0x0, "Square register mark"},
    {177, 0x2316, "Position indicator"},
    {178, 0x27E1, "White concave-sided diamond"},
    {179, 0x2311, "Square lozenge"},
    {180, 0x0, "Question mark in white diamond"},
    {181, 0x272A, "Circled white star"},
    {182, 0x2730, "Shadowed white star"},
    {183, 0x1F550, "Clock face one oclock"},
    {184, 0x1F551, "Clock face two oclock"},
    {185, 0x1F552, "Clock face three oclock"},
    {186, 0x1F553, "Clock face four oclock"},
    {187, 0x1F554, "Clock face five oclock"},
    {188, 0x1F555, "Clock face six oclock"},
    {189, 0x1F556, "Clock face seven oclock"},
    {190, 0x1F557, "Clock face eight oclock"},
    {191, 0x1F558, "Clock face nine oclock"},
    {192, 0x1F559, "Clock face ten oclock"},
    {193, 0x1F55A, "Clock face eleven oclock"},
    {194, 0x1F55B, "Clock face twelve oclock"},
    {195, 0x0, "White arrow pointing downwards then curving leftwards"},
    {196, 0x0, "White arrow pointing downwards then curving rightwards"},
    {197, 0x0, "White arrow pointing upwards then curving leftwards"},
    {198, 0x0, "White arrow pointing upwards then curving rightwards"},
    {199, 0x0, "White arrow pointing leftwards then curving upwards"},
    {200, 0x0, "White arrow pointing rightwards then curving upwards"},
    {201, 0x0, "White arrow pointing leftwards then curving downwards"},
    {202, 0x0, "White arrow pointing rightwards then curving downwards"},
    {203, 0x0, "Quilt square 2"},
    {204, 0x0, "Black quilt square 2"},
    {205, 0x0, "Leaf counterclockwise south west"},
    {206, 0x0, "Leaf counterclockwise north west"},
    {207, 0x0, "Leaf counterclockwise south east"},
    {208, 0x0, "Leaf counterclockwise north east"},
    {209, 0x0, "Leaf north west"},
    {210, 0x0, "Leaf south west"},
    {211, 0x0, "Leaf north east"},
    {212, 0x0, "Leaf south east"},
    {213, 0x232B, "Erase to the left"},
    {214, 0x2326, "Erase to the right"},
    {215, 0x0, "Three-D top-lighted leftwards arrowhead"},
    {216, 0x27A2, "Three-D top-lighted rightwards arrowhead"},
    {217, 0x0, "Three-D right-lighted upwards arrowhead"},
    {218, 0x0, "Three-D left-lighted downwards arrowhead"},
    {219, 0x0, "Circled heavy white leftwards arrow"},
    {220, 0x27B2, "Circled heavy white rightwards arrow"},
    {221, 0x0, "Circled heavy white upwards arrow"},
    {222, 0x0, "Circled heavy white downwards arrow"},
    {223, 0x0, "Wide-headed leftwards arrow"},
    {224, 0x0, "Wide-headed rightwards arrow"},
    {225, 0x0, "Wide-headed upwards arrow"},
    {226, 0x0, "Wide-headed downwards arrow"},
    {227, 0x0, "Wide-headed north west arrow"},
    {228, 0x0, "Wide-headed north east arrow"},
    {229, 0x0, "Wide-headed south west arrow"},
    {230, 0x0, "Wide-headed south east arrow"},
    {231, 0x0, "Heavy wide-headed leftwards arrow"},
    {232, 0x2794, "Heavy wide-headed rightwards arrow"},
    {233, 0x0, "Heavy wide-headed upwards arrow"},
    {234, 0x0, "Heavy wide-headed downwards arrow"},
    {235, 0x0, "Heavy wide-headed north west arrow"},
    {236, 0x0, "Heavy wide-headed north east arrow"},
    {237, 0x0, "Heavy wide-headed south west arrow"},
    {238, 0x0, "Heavy wide-headed south east arrow"},
    {239, 0x21E6, "Leftwards white arrow"},
    {240, 0x21E8, "Rightwards white arrow"},
    {241, 0x21E7, "Upwards white arrow"},
    {242, 0x21E9, "Downwards white arrow"},
    {243, 0x2B04, "Left right white arrow"},
    {244, 0x21F3, "Up down white arrow"},
    {245, 0x2B00, "North east white arrow"},
    {246, 0x2B01, "North west white arrow"},
    {247, 0x2B03, "South west white arrow"},
    {248, 0x2B02, "South east white arrow"},
    {249, 0x25AD, "White rectangle"},
    {250, 0x25AB, "White small square"},
    {251, 0x2717, "Ballot X"},
    {252, 0x2713, "Check mark"},
    {253, 0x2612, "Ballot box with X (font-weight:bold)"},
    {254, 0x2611, "Ballot box with check (font-weight:bold)"},
    {255, 0x0, "Windows logo"},
};

// One or two hexadecimal digits are one byte, three or four two bytes; anything else is no code.
int ReadSymbolCode(const wxString& text)
{
    // The result 0 stands for "no code". No Wingdings row has it and the Symbol range starts at 1,
    // so it cannot turn into a character by accident.
    unsigned long value = 0;
    // Four hexadecimal digits reach 0xFFFF at most, so the length limit keeps the number well
    // within an int.
    if (text.empty() || text.length() > 4 || !text.ToULong(&value, 16))
        return 0;
    // For example "F04A" gives 0xF04A, which ReadSymbol reduces to 0x4A, that is 74, the Wingdings
    // smiling face.
    return int(value);
}

// The Symbol font's printable ASCII codes: its letters are Greek and some signs mathematical, so the
// same code in a text font would be another character (a Symbol "p" is pi).
int SymbolFontCharacter(int code)
{
    // Holds just the codes whose character differs from ASCII, so a code left out of the list
    // means "same as ASCII". Being static, it is built once and not per symbol.
    static const std::pair<int, int> kDifferent[] = {
        {34, 0x2200}, {36, 0x2203}, {39, 0x220B}, {42, 0x2217}, {45, 0x2212}, {64, 0x2245}, {65, 0x391},
        {66, 0x392},  {67, 0x3A7},  {68, 0x394},  {69, 0x395},  {70, 0x3A6},  {71, 0x393},  {72, 0x397},
        {73, 0x399},  {74, 0x3D1},  {75, 0x39A},  {76, 0x39B},  {77, 0x39C},  {78, 0x39D},  {79, 0x39F},
        {80, 0x3A0},  {81, 0x398},  {82, 0x3A1},  {83, 0x3A3},  {84, 0x3A4},  {85, 0x3A5},  {86, 0x3C2},
        {87, 0x3A9},  {88, 0x39E},  {89, 0x3A8},  {90, 0x396},  {92, 0x2234}, {94, 0x22A5}, {97, 0x3B1},
        {98, 0x3B2},  {99, 0x3C7},  {100, 0x3B4}, {101, 0x3B5}, {102, 0x3C6}, {103, 0x3B3}, {104, 0x3B7},
        {105, 0x3B9}, {106, 0x3D5}, {107, 0x3BA}, {108, 0x3BB}, {109, 0x3BC}, {110, 0x3BD}, {111, 0x3BF},
        {112, 0x3C0}, {113, 0x3B8}, {114, 0x3C1}, {115, 0x3C3}, {116, 0x3C4}, {117, 0x3C5}, {118, 0x3D6},
        {119, 0x3C9}, {120, 0x3BE}, {121, 0x3C8}, {122, 0x3B6}};
    // The search compares every entry in turn, so the order of the list is for the reader only and
    // a new pair can go anywhere.
    for (const auto& [symbol, unicode] : kDifferent)
        if (symbol == code)
            return unicode;
    // Digits and shared punctuation end here: 43 is not in the list and stays "+".
    return code;
}

} // namespace

// Copies the constant rows into m_symbolCodes, m_symbolCodePoints and m_symbolNames. The three
// belong together by index, so whatever adds to one must add to the others.
void wxRichTextDOCXHandler::InitSymbolTable()
{
    // A filled vector marks the work as done. Without this test each lookup would append the whole
    // table again.
    if (!m_symbolCodes.empty())
        return;
    // One pass pushes to all three vectors, which keeps entry i of each about the same symbol.
    for (const SymbolRow& row : kWingdings) {
        m_symbolCodes.push_back(row.code);
        m_symbolCodePoints.push_back(row.codePoint);
        m_symbolNames.push_back(wxString::FromUTF8(row.name));
    }
}

// Looks up a Wingdings code and returns its code point, or -1 if there is none. The name is
// written only when the code is known but has no Unicode character; otherwise it stays as the
// caller passed it, so the caller should pass an empty string.
int wxRichTextDOCXHandler::MapSymbolCharacter(int code, wxString& name)
{
    // Loading on demand means an import without Wingdings symbols never builds the table.
    InitSymbolTable();
    for (size_t i = 0; i < m_symbolCodes.size(); ++i) {
        if (m_symbolCodes[i] != code)
            continue;
        // A stored 0 must not be returned as a character, so it falls through to the name. Code 40
        // returns 0x260E here, while code 39 goes on.
        if (m_symbolCodePoints[i] != 0)
            return m_symbolCodePoints[i];
        // Code 39 takes this way: the name becomes "candle" and the result is -1.
        name = m_symbolNames[i];
        return -1;
    }
    // Reached by codes outside 33 to 255, such as 32 or the 0 of an unreadable code. The empty
    // name then tells ReadSymbol to write the mark without a description.
    return -1;
}

// Returns the text to insert for one symbol: a single character, a mark, or nothing in one case of
// the Symbol font. The element is used without a test, so the caller must not pass null.
wxString wxRichTextDOCXHandler::ReadSymbol(const SafeXmlNode* symbol)
{
    const wxString font = symbol->GetAttribute("w:font");
    const wxString character = symbol->GetAttribute("w:char");
    // The raw value is kept beside the reduced one because the dash test below needs to know
    // whether the offset was there.
    const int read = ReadSymbolCode(character);
    // Word's private-use block holds the symbol fonts' characters at 0xF000 upwards.
    const int code = read >= 0xF001 ? read - 0xF000 : read;
    // The private-use hyphen becomes an en dash whatever the font, so this comes before the font
    // tests. It compares the raw value: a plain "2D" goes on and gives 0x2212 in Symbol and
    // 0x1F4EB in Wingdings.
    if (read == 0xF02D)
        return wxString(wxUniChar(0x2013));
    wxString name;
    // Stays -1 for a font that is neither of the two, which leads straight to the warning.
    int codePoint = -1;
    // The whole name has to match apart from case, so a font such as "Wingdings 2", which has
    // other characters at the same codes, does not use this table.
    if (font.CmpNoCase("Wingdings") == 0) {
        codePoint = MapSymbolCharacter(code, name);
    } else if (font.CmpNoCase("Symbol") == 0) {
        // Codes above ASCII need their own cases, because the Symbol font's upper half does not
        // follow Latin-1 in general.
        switch (code) {
        // The degree and plus-minus signs are among the few that sit at the same place in Latin-1,
        // so the code is already the code point.
        case 176:
        case 177:
            codePoint = code;
            break;
        // The multiplication sign; Latin-1 has an acute accent at 180, so the code cannot be
        // passed through.
        case 180:
            codePoint = 0xD7;
            break;
        // The division sign, which is a cedilla at this place in Latin-1.
        case 184:
            codePoint = 0xF7;
            break;
        // The font has the registered sign twice, with and without serifs; Unicode has one
        // character for both.
        case 210:
        case 226:
            codePoint = 0xAE;
            break;
        case 211:
        case 227:
            codePoint = 0xA9;
            break;
        // The logical not sign.
        case 216:
            codePoint = 0xAC;
            break;
        default:
            // Zero, 126 and upper codes without a case above keep -1 and are reported, rather than
            // passed through as a character that might be another one.
            if (code >= 1 && code <= 125)
                codePoint = SymbolFontCharacter(code);
        }
    }
    // Both routes report failure as -1, so a positive value is a real character and needs neither
    // mark nor warning.
    if (codePoint > 0)
        return wxString(wxUniChar(codePoint));
    // Both strings come from the document, so they are cut to 16 and 64 characters to keep a log
    // line short. The name is added in brackets when the table knew one.
    AddLogMessage(wxString::Format(
        _("Warning: did not find a Unicode equivalent for symbol %s, font %s. Please search for MISSING SYMBOL in "
          "the text."),
        character.Left(16) + (name.empty() ? wxString() : " (" + name + ")"), font.Left(64)));
    // A missing or unreadable code in the Symbol font leaves no mark in the text, only the warning
    // just logged. In any other font the same code still gets a mark.
    if (code == 0 && font.CmpNoCase("Symbol") == 0)
        return wxString();
    // Wingdings 39 gives "{MISSING SYMBOL candle}"; a code no table knows gives the short form.
    return name.empty() ? wxString("{MISSING SYMBOL}") : "{MISSING SYMBOL " + name + "}";
}
