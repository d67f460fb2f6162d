/*
 * Turns table positions, Windows numbers and display texts into one another for character sets,
 * languages and text encodings. Character sets and languages come from constant rows that are
 * copied once into parallel arrays, so one index selects the same entry in each column of a table.
 * The module start-up hook triggers the copy and the shut-down hook empties the arrays; in
 * between, the lookups only read them. The text-encoding functions use none of these arrays: they
 * query wxFontMapper on each call and so do not depend on the tables having been filled.
 */
#include "richtextutils/wxEncodingEnumeratorModule.h"

#include <wx/font.h>
#include <wx/fontmap.h>

namespace {

// The order of the rows is part of the behaviour: a row's place becomes its public index, and
// searches return the first match. "UTF-8" has to stay at index 0 and ahead of "ANSI", because
// both carry the value 0 and the default index is 0.
struct CharsetRow
{
    const char* description;
    // Not unique, so a value cannot always be turned back into the row it was taken from.
    int value;
    // Several rows may share a name: "Default", "Symbol", "OEM" and "ANSI" all give iso-8859-1, so
    // an encoding name does not identify a character set.
    const char* encoding;
};

struct LanguageRow
{
    const char* name;
    // Usually language and region, with a script suffix where two entries differ only in script,
    // as in "az-AZ-Latn" and "az-AZ-Cyrl". Empty when the row has no code.
    const char* code;
    // A Windows identifier holds the primary language in its low ten bits and the sublanguage
    // above them. 1033 is 1 * 1024 + 9 and 2057 is 2 * 1024 + 9: the same language, English, for
    // two regions.
    int id;
};

// Windows GDI character-set identifiers with the encoding names the help files declare. The
// descriptions are shown as they stand.
const CharsetRow kCharsets[] = {
    {"UTF-8", 0, "utf-8"},
    {"Default", 1, "iso-8859-1"},
    {"Symbol", 2, "iso-8859-1"},
    {"OEM", 255, "iso-8859-1"},
    {"ANSI", 0, "iso-8859-1"},
    {"Russian", 204, "windows-1251"},
    {"Latin 2 (EE)", 238, "cp1250"},
    {"Greek", 161, "windows-1253"},
    {"Turkish", 162, "windows-1254"},
    {"Baltic", 186, "windows-1257"},
    {"Hebrew", 177, "windows-1255"},
    {"Arabic", 178, "windows-1256"},
    {"ShiftJIS", 128, "SJIS"},
    {"Hangeul", 129, "windows-1258"},
    {"GB2313", 134, "GB2312"},
    {"Chinese Big 5", 136, "BIG5"},
};
// Windows language identifiers: 2048 is the system default, 4 and 31748 the neutral simplified and
// traditional Chinese entries. Three rows have no code, which pickers of codes skip.

const LanguageRow kLanguages[] = {
    {"System Default Language", "", 2048},
    {"Afrikaans (South Africa)", "af-ZA", 1078},
    {"Albanian (Albania)", "sq-AL", 1052},
    {"Alsatian (France)", "gsw-FR", 1156},
    {"Amharic (Ethiopia)", "am-ET", 1118},
    {"Arabic (Saudi Arabia)", "ar-SA", 1025},
    {"Arabic (Iraq)", "ar-IQ", 2049},
    {"Arabic (Egypt)", "ar-EG", 3073},
    {"Arabic (Libya)", "ar-LY", 4097},
    {"Arabic (Algeria)", "ar-DZ", 5121},
    {"Arabic (Morocco)", "ar-MA", 6145},
    {"Arabic (Tunisia)", "ar-TN", 7169},
    {"Arabic (Oman)", "ar-OM", 8193},
    {"Arabic (Yemen)", "ar-YE", 9217},
    {"Arabic (Syria)", "ar-SY", 10241},
    {"Arabic (Jordan)", "ar-JO", 11265},
    {"Arabic (Lebanon)", "ar-LB", 12289},
    {"Arabic (Kuwait)", "ar-KW", 13313},
    {"Arabic (U.A.E.)", "ar-AE", 14337},
    {"Arabic (Bahrain)", "ar-BH", 15361},
    {"Arabic (Qatar)", "ar-QA", 16385},
    {"Armenian (Armenia)", "hy-AM", 1067},
    {"Assamese (India)", "as-IN", 1101},
    {"Azeri (Latin)", "az-AZ-Latn", 1068},
    {"Azeri (Cyrillic)", "az-AZ-Cyrl", 2092},
    {"Bashkir(Russia)", "ba-RU", 1133},
    {"Basque", "eu-ES", 1069},
    {"Belarusian (Belarus)", "be-BY", 1059},
    {"Bengali (India)", "bn-IN", 1093},
    {"Bosnian (Bosnia and Herzegovina, Cyrillic)", "bs-BA-Cyrl", 8218},
    {"Bosnian (Bosnia and Herzegovina, Latin)", "bs-BA-Latn", 5146},
    {"Breton (France)", "br-FR", 1150},
    {"Bulgarian (Bulgaria)", "bg-BG", 1026},
    {"Catalan", "ca-ES", 1027},
    {"Chinese (Simplified)", "zh-CHS", 4},
    {"Chinese (Taiwan)", "zh-TW", 1028},
    {"Chinese (PRC)", "zh-CN", 2052},
    {"Chinese (Hong Kong SAR, PRC)", "zh-HK", 3076},
    {"Chinese (Singapore)", "zh-SG", 4100},
    {"Chinese (Macao SAR)", "zh-MO", 5124},
    {"Chinese (Traditional)", "zh-CHT", 31748},
    {"Corsican (France).", "co-FR", 1155},
    {"Croatian (Croatia)", "hr-HR", 1050},
    {"Croatian (Bosnia and Herzegovina, Latin)", "hr-BA", 4122},
    {"Czech (Czech Republic)", "cs-CZ", 1029},
    {"Danish (Denmark)", "da-DK", 1030},
    {"Dari (Afghanistan)", "gbz-AF", 1164},
    {"Divehi (Maldives)", "div-MV", 1125},
    {"Dutch (Netherlands)", "nl-NL", 1043},
    {"Dutch (Belgium)", "nl-BE", 2067},
    {"English (United States)", "en-US", 1033},
    {"English (United Kingdom)", "en-GB", 2057},
    {"English (Australia)", "en-AU", 3081},
    {"English (Canada)", "en-CA", 4105},
    {"English (New Zealand)", "en-NZ", 5129},
    {"English (Ireland)", "en-IE", 6153},
    {"English (South Africa)", "en-ZA", 7177},
    {"English (Jamaica)", "en-JA", 8201},
    {"English (Caribbean)", "en-CB", 9225},
    {"English (Belize)", "en-BZ", 10249},
    {"English (Trinidad)", "en-TT", 11273},
    {"English (Zimbabwe)", "en-ZW", 12297},
    {"English (Philippines)", "en-PH", 13321},
    {"English (India)", "en-IN", 16393},
    {"English (Malaysia)", "en-MY", 17417},
    {"English (Singapore)", "en-SG", 18441},
    {"Estonian (Estonia)", "et-EE", 1061},
    {"Faeroese (Faero Islands)", "fo-FO", 1080},
    {"Filipino (Philippines)", "fil-PH", 1124},
    {"Finnish", "fi-FI", 1035},
    {"French (France)", "fr-FR", 1036},
    {"French (Belgium)", "fr-BE", 2060},
    {"French (Canada)", "fr-CA", 3084},
    {"French (Switzerland)", "fr-CH", 4108},
    {"French (Luxembourg)", "fr-LU", 5132},
    {"French (Monaco)", "fr-MC", 6156},
    {"Frisian (Netherlands)", "fy-NL", 1122},
    {"Galician", "gl-ES", 1110},
    {"Georgian", "ka-GE", 1079},
    {"German (Germany)", "de-DE", 1031},
    {"German (Switzerland)", "de-CH", 2055},
    {"German (Austria)", "de-AT", 3079},
    {"German (Luxembourg)", "de-LU", 4103},
    {"German (Liechtenstein)", "de-LI", 5127},
    {"Greek", "el-GR", 1032},
    {"Greenlandic (Greenland)", "kl-GL", 1135},
    {"Gujarati", "gu-IN", 1095},
    {"Hausa (Nigeria)", "ha-NG-Latn", 1128},
    {"Hebrew (Israel)", "he-IL", 1037},
    {"Hindi (India)", "hi-IN", 1081},
    {"Hungarian (Hungary)", "hu-HU", 1038},
    {"Icelandic (Iceland)", "is-IS", 1039},
    {"Indonesian", "id-ID", 1057},
    {"Inuktitut (Canada, Syllabics)", "iu-CA-Cans", 1117},
    {"Inuktitut (Canada, Latin)", "iu-CA-Latn", 2141},
    {"Irish (Ireland)", "ga-IE", 2108},
    {"isiXhosa/Xhosa (South Africa)", "xh-ZA", 1076},
    {"isiZulu/Zulu (South Africa)", "zu-ZA", 1077},
    {"Italian (Italy)", "it-IT", 1040},
    {"Italian (Switzerland)", "it-CH", 2064},
    {"Japanese (Japan)", "ja-JP", 1041},
    {"Kannada", "kn-IN", 1099},
    {"Kazakh (Kazakhstan)", "kk-KZ", 1087},
    {"Khmer (Cambodia)", "kh-KH", 1107},
    {"K'iche (Guatemala)", "qut-GT", 1158},
    {"Kinyarwanda (Rwanda)", "rw-RW", 1159},
    {"Konkani", "kok-IN", 1111},
    {"Korean (Korea)", "ko-KR", 1042},
    {"Korean (Johab)", "", 2066},
    {"Kyrgyz (Kyrgyzstan)", "ky-KG", 1088},
    {"Lao (Lao P.D.R.)", "lo-LA", 1108},
    {"Latvian (Latvia)", "lv-LV", 1062},
    {"Lithuanian (Lithuania)", "lt-LT", 1063},
    {"Lithuanian (Classic)", "", 2087},
    {"Lower Sorbian (Germany)", "wee-DE", 2094},
    {"Luxembourgish (Luxembourg)", "lb-LU", 1134},
    {"Macedonian (FYROM)", "mk-MK", 1071},
    {"Malay (Malaysia)", "ms-MY", 1086},
    {"Malay (Brunei Darussalam)", "ms-BN", 2110},
    {"Malayalam (India)", "ml-IN", 1100},
    {"Maltese (Malta)", "mt-MT", 1082},
    {"Maori (New Zealand)", "mi-NZ", 1153},
    {"Mapudungun (Chile)", "arn-CL", 1146},
    {"Marathi (India)", "mr-IN", 1102},
    {"Mohawk (Canada)", "moh-CA", 1148},
    {"Mongolian (Mongolia)", "mn-MN", 1104},
    {"Mongolian (PRC)", "mn-CN", 2128},
    {"Nepali (Nepal)", "ne-NP", 1121},
    {"Norwegian (Bokmal)", "nb-NO", 1044},
    {"Norwegian (Nynorsk)", "nn-NO", 2068},
    {"Occitan (France)", "oc-FR", 1154},
    {"Oriya (India)", "or-IN", 1096},
    {"Pashto (Afghanistan)", "ps-AF", 1123},
    {"Persian (Iran)", "fa-IR", 1065},
    {"Polish (Poland)", "pl-PL", 1045},
    {"Portuguese (Brazil)", "pt-BR", 1046},
    {"Portuguese (Portugal)", "pt-PT", 2070},
    {"Punjabi (India)", "pa-IN", 1094},
    {"Quechua (Bolivia)", "quz-BO", 1131},
    {"Quechua (Ecuador)", "quz-EC", 2155},
    {"Quechua (Peru)", "quz-PE", 3179},
    {"Romanian (Romania)", "ro-RO", 1048},
    {"Romansh", "rm-CH", 1047},
    {"Russian (Russia)", "ru-RU", 1049},
    {"Sami (Inari, Finland)", "smn-FI", 9275},
    {"Sami (Lule, Norway)", "smj-NO", 4155},
    {"Sami (Lule, Sweden)", "smj-SE", 5179},
    {"Sami (Northern, Norway)", "se-NO", 1083},
    {"Sami (Northern, Sweden)", "se-SE", 2107},
    {"Sami (Northern, Finland)", "se-FI", 3131},
    {"Sami (Skolt, Finland)", "sms-FI", 8251},
    {"Sami (Southern, Norway)", "sma-NO", 6203},
    {"Sami (Southern, Sweden)", "sma-SE", 7227},
    {"Sanskrit (india)", "sa-IN", 1103},
    {"Serbian (Serbia and Montenegro, Cyrillic)", "sr-SP-Cyrl", 3098},
    {"Serbian (Bosnia, and Herzegovina, Cyrillic)", "sr-BA-Cyrl", 7194},
    {"Serbian (Serbia and Montenegro, Latin)", "sr-SP-Latn", 2074},
    {"Serbian (Bosnia, and Herzegovina, Latin)", "sr-BA-Latn", 6170},
    {"Sesotho sa Leboa/Northern Sotho (South Africa)", "ns-ZA", 1132},
    {"Setswana/Tswana (South Africa)", "tn-ZA", 1074},
    {"Sinhala (Sri Lanka)", "si-LK", 1115},
    {"Slovak (Slovakia)", "sk-SK", 1051},
    {"Slovenian (Slovenia)", "sl-SI", 1060},
    {"Spanish (Spain, Traditional Sort)", "es-ES-ts", 1034},
    {"Spanish (Mexico)", "es-MX", 2058},
    {"Spanish (Spain, Modern Sort)", "es-ES", 3082},
    {"Spanish (Guatemala)", "es-GT", 4106},
    {"Spanish (Costa Rica)", "es-CR", 5130},
    {"Spanish (Panama)", "es-PA", 6154},
    {"Spanish (Dominican Republic)", "es-DO", 7178},
    {"Spanish (Venezuela)", "es-VE", 8202},
    {"Spanish (Colombia)", "es-CO", 9226},
    {"Spanish (Peru)", "es-PE", 10250},
    {"Spanish (Argentina)", "es-AR", 11274},
    {"Spanish (Ecuador)", "es-EC", 12298},
    {"Spanish (Chile)", "es-CL", 13322},
    {"Spanish (Uruguay)", "es-UR", 14346},
    {"Spanish (Paraguay)", "es-PY", 15370},
    {"Spanish (Bolivia)", "es-BO", 16394},
    {"Spanish (El Salvador)", "es-SV", 17418},
    {"Spanish (Honduras)", "es-HN", 18442},
    {"Spanish (Nicaragua)", "es-NI", 19466},
    {"Spanish (Puerto Rico)", "es-PR", 20490},
    {"Spanish (United States)", "es-US", 21514},
    {"Swahili (Kenya)", "sw-KE", 1089},
    {"Swedish (Sweden)", "sv-SE", 1053},
    {"Swedish (Finland)", "sv-FI", 2077},
    {"Syriac (Syria)", "syr-SY", 1114},
    {"Tajik (Tajikistan)", "tg-TJ-Cyrl", 1064},
    {"Tamazight(Algeria, Latin)", "ber-DZ", 2143},
    {"Tamil", "ta-IN", 1097},
    {"Tatar (Russia)", "tt-RU", 1092},
    {"Telugu (India)", "te-IN", 1098},
    {"Thai (Thailand)", "th-TH", 1054},
    {"Tibetan (PRC)", "bo-CN", 1105},
    {"Tibetan (Bhutan)", "bo-BT", 2129},
    {"Turkish (Turkey)", "tr-TR", 1055},
    {"Turkmen (Turkmenistan)", "tk-TM", 1090},
    {"Uighur (PRC)", "ug-CN", 1152},
    {"Ukrainian (Ukraine)", "uk-UA", 1058},
    {"Upper Sorbian (Germany)", "wen-DE", 1070},
    {"Urdu (Pakistan)", "ur-PK", 1056},
    {"Urdu (India)", "tr-IN", 2080},
    {"Uzbek (Uzbekistan, Latin)", "uz-UZ-Latn", 1091},
    {"Uzbek (Uzbekistan, Cyrillic)", "uz-UZ-Cyrl", 2115},
    {"Vietnamese", "vi-VN", 1066},
    {"Welsh (United Kingdom)", "cy-GB", 1106},
    {"Wolof (Senegal)", "wo-SN", 1160},
    {"Yakut (Russia)", "sah-RU", 1157},
    {"Yi (PRC)", "ii-CN", 1144},
    {"Yoruba (Nigeria)", "yo-NG", 1130},
};

// Parallel columns, filled once from the rows above and emptied at shut-down.
struct Tables
{
    // Also serves as the mark that both tables are filled: InitEncodingTables tests this array
    // alone.
    wxArrayString charsetDescriptions;
    wxArrayInt charsetValues;
    // Must stay as long as charsetValues, since GetCharsetEncodingName uses a position found there
    // to index this array without a further range check.
    wxArrayString charsetEncodings;
    wxArrayString languageNames;
    // Rows without a code keep an empty entry here. Dropping them would shift the later codes away
    // from their names and identifiers.
    wxArrayString languageCodes;
    wxArrayInt languageIds;
};

// The single access point to the shared arrays. It hands out a modifiable reference, which the
// filling and emptying code relies on; the public getters return copies, so callers cannot alter
// the tables through them.
Tables& TheTables()
{
    // Constructed on the first call, so use from another static object's constructor does not
    // depend on initialisation order; such a caller simply finds empty arrays.
    static Tables tables;
    return tables;
}

// The range check behind the lookups by index. With the 16 character-set rows, 0 to 15 pass and 16
// fails; with an unfilled table every index fails. As -1 fails too, a "not found" result can be
// passed straight on to a getter, which then gives its own empty answer.
bool InTable(int index, size_t count)
{
    // The sign is tested before the cast, because a negative int converted to size_t becomes a
    // huge positive number.
    return index >= 0 && static_cast<size_t>(index) < count;
}

// Maps an index to an encoding, with wxFONTENCODING_MAX standing for "no such index". wxFontMapper
// reports an unknown name with the same value, so the callers below need to test for one sentinel
// only.
wxFontEncoding SupportedEncoding(int index)
{
    return InTable(index, wxFontMapper::GetSupportedEncodingsCount())
               ? wxFontMapper::GetEncoding(static_cast<size_t>(index))
               : wxFONTENCODING_MAX;
}

} // namespace

// Registers the class with the wxWidgets run-time type information, through which the library
// finds and instantiates modules at start-up. Without it OnInit would not be called automatically
// and the tables would stay empty unless someone called InitEncodingTables directly.
wxIMPLEMENT_DYNAMIC_CLASS(wxEncodingEnumeratorModule, wxModule);

bool wxEncodingEnumeratorModule::OnInit()
{
    InitEncodingTables();
    // A false result from a module's OnInit makes wxWidgets abandon the start of the application.
    return true;
}

void wxEncodingEnumeratorModule::OnExit()
{
    // Replaces the contents, not the object, so TheTables stays usable. Later lookups answer -1 or
    // an empty string, and since the "filled" mark is cleared as well, another InitEncodingTables
    // call would build the tables again.
    TheTables() = Tables();
}

void wxEncodingEnumeratorModule::InitEncodingTables()
{
    Tables& tables = TheTables();
    // Testing one column is enough because both tables are filled in the same call. Without this
    // exit a second call would append every row again, doubling the counts and the lists shown to
    // users.
    if (!tables.charsetDescriptions.empty())
        return;
    // The three additions per row keep the columns aligned; a new column needs its own addition
    // here. The narrow strings are converted with the current locale's encoding, which is harmless
    // only while these rows are plain ASCII.
    for (const CharsetRow& row : kCharsets) {
        tables.charsetDescriptions.Add(row.description);
        tables.charsetValues.Add(row.value);
        tables.charsetEncodings.Add(row.encoding);
    }
    for (const LanguageRow& row : kLanguages) {
        // The names are decoded explicitly as UTF-8, so a name with accented letters would come
        // out the same under any locale.
        tables.languageNames.Add(wxString::FromUTF8(row.name));
        tables.languageCodes.Add(row.code);
        tables.languageIds.Add(row.id);
    }
}

int wxEncodingEnumeratorModule::GetCharsetCount()
{
    return static_cast<int>(TheTables().charsetDescriptions.size());
}

wxArrayString wxEncodingEnumeratorModule::GetCharsetDescriptions()
{
    return TheTables().charsetDescriptions;
}

wxArrayInt wxEncodingEnumeratorModule::GetCharsetValues()
{
    return TheTables().charsetValues;
}

wxString wxEncodingEnumeratorModule::GetCharsetDescription(int index)
{
    const Tables& tables = TheTables();
    return InTable(index, tables.charsetDescriptions.size()) ? tables.charsetDescriptions[index] : wxString();
}

int wxEncodingEnumeratorModule::GetCharsetValue(int index)
{
    const Tables& tables = TheTables();
    // -1 cannot be confused with a real entry, as no row has a negative value. Zero would not do
    // as the failure answer, being the value of "UTF-8".
    return InTable(index, tables.charsetValues.size()) ? tables.charsetValues[index] : -1;
}

int wxEncodingEnumeratorModule::GetCharsetIndexByDescription(const wxString& description)
{
    // The second argument makes the comparison case-sensitive: "Greek" is found at index 7,
    // "greek" gives wxNOT_FOUND, which is -1.
    return TheTables().charsetDescriptions.Index(description, true);
}

int wxEncodingEnumeratorModule::GetCharsetIndexByValue(int value)
{
    return TheTables().charsetValues.Index(value);
}

// Goes from value to row to encoding name. 204 is found at index 5 and gives "windows-1251"; 0
// stops at the first row and gives "utf-8", never the name in the "ANSI" row. A value outside the
// table gives an empty string.
wxString wxEncodingEnumeratorModule::GetCharsetEncodingName(int value)
{
    const int index = GetCharsetIndexByValue(value);
    return index == wxNOT_FOUND ? wxString() : TheTables().charsetEncodings[index];
}

int wxEncodingEnumeratorModule::GetLanguageCount()
{
    return static_cast<int>(TheTables().languageNames.size());
}

wxArrayString wxEncodingEnumeratorModule::GetLanguageNames()
{
    return TheTables().languageNames;
}

wxArrayString wxEncodingEnumeratorModule::GetLanguageCodes()
{
    return TheTables().languageCodes;
}

wxArrayInt wxEncodingEnumeratorModule::GetLanguageIds()
{
    return TheTables().languageIds;
}

wxString wxEncodingEnumeratorModule::GetLanguageName(int index)
{
    const Tables& tables = TheTables();
    return InTable(index, tables.languageNames.size()) ? tables.languageNames[index] : wxString();
}

// An empty result has two meanings: the index is out of range, or the row has no code, as with
// index 0, the system default. Compare the index with GetLanguageCount to tell them apart.
wxString wxEncodingEnumeratorModule::GetLanguageCode(int index)
{
    const Tables& tables = TheTables();
    return InTable(index, tables.languageCodes.size()) ? tables.languageCodes[index] : wxString();
}

int wxEncodingEnumeratorModule::GetLanguageId(int index)
{
    const Tables& tables = TheTables();
    return InTable(index, tables.languageIds.size()) ? tables.languageIds[index] : -1;
}

// The whole display name has to match, including case, region and punctuation.
int wxEncodingEnumeratorModule::GetLanguageIndexByName(const wxString& name)
{
    return TheTables().languageNames.Index(name, true);
}

// Returns a position, not an identifier: 1078 gives 1, which GetLanguageCode turns into "af-ZA".
// An unknown identifier gives -1.
int wxEncodingEnumeratorModule::GetLanguageIndexById(int id)
{
    return TheTables().languageIds.Index(id);
}

int wxEncodingEnumeratorModule::GetSupportedEncodingCount()
{
    return static_cast<int>(wxFontMapper::GetSupportedEncodingsCount());
}

// Collects the descriptions in index order but leaves out empty ones. A position in the result
// therefore equals the index taken by GetEncodingDescriptionByIndex only as long as nothing before
// it was left out; GetEncodingNames works the same way.
wxArrayString wxEncodingEnumeratorModule::GetEncodingDescriptions()
{
    wxArrayString descriptions;
    for (int i = 0; i < GetSupportedEncodingCount(); ++i) {
        const wxString description = GetEncodingDescriptionByIndex(i);
        if (!description.empty())
            descriptions.Add(description);
    }
    return descriptions;
}

wxArrayString wxEncodingEnumeratorModule::GetEncodingNames()
{
    wxArrayString names;
    for (int i = 0; i < GetSupportedEncodingCount(); ++i) {
        const wxString name = GetEncodingNameByIndex(i);
        if (!name.empty())
            names.Add(name);
    }
    return names;
}

wxString wxEncodingEnumeratorModule::GetEncodingNameByIndex(int index)
{
    const wxFontEncoding encoding = SupportedEncoding(index);
    // The sentinel is caught here because it is not an encoding that wxFontMapper could name.
    return encoding == wxFONTENCODING_MAX ? wxString() : wxFontMapper::GetEncodingName(encoding);
}

wxString wxEncodingEnumeratorModule::GetEncodingDescriptionByIndex(int index)
{
    const wxFontEncoding encoding = SupportedEncoding(index);
    return encoding == wxFONTENCODING_MAX ? wxString() : wxFontMapper::GetEncodingDescription(encoding);
}

int wxEncodingEnumeratorModule::GetEncodingIndex(const wxString& name)
{
    // Only the exact lower-case word "default" selects the toolkit's default encoding; other text
    // goes to wxFontMapper. An unknown name yields wxFONTENCODING_MAX, which the search below does
    // not find.
    const wxFontEncoding target =
        name == "default" ? wxFont::GetDefaultEncoding() : wxFontMapper::GetEncodingFromName(name);
    for (int i = 0; i < GetSupportedEncodingCount(); ++i)
        if (wxFontMapper::GetEncoding(static_cast<size_t>(i)) == target)
            return i;
    // The fallback equals the index of the first supported encoding, so a caller cannot tell "not
    // found" from a match at 0.
    return 0;
}

// Looks the name up directly, without a position in the supported list. Unlike GetEncodingIndex,
// it gives the word "default" no special treatment.
wxString wxEncodingEnumeratorModule::GetEncodingDescriptionFromName(const wxString& name)
{
    const wxFontEncoding encoding = wxFontMapper::GetEncodingFromName(name);
    return encoding == wxFONTENCODING_MAX ? wxString() : wxFontMapper::GetEncodingDescription(encoding);
}

// Searches the supported encodings in order and returns the name at the first position whose
// description is identical, case included. wxWidgets translates descriptions into the current
// language, so a text obtained under another language may find nothing; the encoding name is the
// better value to store.
wxString wxEncodingEnumeratorModule::GetEncodingNameFromDescription(const wxString& description)
{
    for (int i = 0; i < GetSupportedEncodingCount(); ++i)
        if (GetEncodingDescriptionByIndex(i) == description)
            return GetEncodingNameByIndex(i);
    return wxString();
}
