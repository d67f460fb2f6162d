// Font family values of book CSS: face names replaced by the substitution table, quoted, followed by a
// generic family where the options ask for one, and recorded for the build's font warning.

#include "formats/wxRichTextHTMLAdvHandler.h"

#include <gtest/gtest.h>

namespace {

// The family is set only when one is given, so Face("serif") leaves HasFontFamily() false and the
// handler has just the name to find a generic family from.
wxRichTextAttr Face(const wxString& face, wxFontFamily family = wxFONTFAMILY_DEFAULT)
{
    wxRichTextAttr attributes;
    attributes.SetFontFaceName(face);
    if (family != wxFONTFAMILY_DEFAULT)
        attributes.SetFontFamily(family);
    return attributes;
}

// Load replaces the pairs of an earlier Load and leaves the built-in ones in place. The counts
// show it: 8 after a text with two usable pairs, 6 again after an empty text.
TEST(HTMLFontSubstitutionTable, LoadedPairsComeBeforeTheBuiltInOnes)
{
    wxRichTextHTMLFontSubstitutionTable table;
    // -1 is no wxFontFamily value, so the first expectation on it fails if Lookup leaves the
    // argument untouched.
    int family = -1;
    EXPECT_EQ("Times New Roman", table.Lookup("serif", &family));
    EXPECT_EQ(wxFONTFAMILY_ROMAN, family);
    EXPECT_EQ("Comic Sans MS", table.Lookup("cursive", &family));
    EXPECT_EQ(wxFONTFAMILY_DECORATIVE, family);
    EXPECT_EQ("Verdana", table.Lookup("Verdana"));

    // Both the semicolon and the bar end a pair, and spaces around the names are dropped. Of the
    // five entries two are usable; those lacking a colon, a key or a value are left out.
    table.Load(" Arial : Liberation Sans ; serif:Gentium | no colon | :NoKey | NoValue: ");
    EXPECT_EQ(" Arial : Liberation Sans ; serif:Gentium | no colon | :NoKey | NoValue: ", table.GetText());
    EXPECT_EQ("Liberation Sans", table.Lookup("Arial", &family));
    // The variable still held wxFONTFAMILY_DECORATIVE from the cursive lookup, so a loaded pair
    // has to reset it.
    EXPECT_EQ(wxFONTFAMILY_DEFAULT, family);
    EXPECT_EQ("Gentium", table.Lookup("serif"));
    // Substitution is a single step: the built-in pair gives Arial, which is not looked up again
    // to become Liberation Sans.
    EXPECT_EQ("Arial", table.Lookup("Helvetica"));
    // Keys are compared exactly.
    EXPECT_EQ("arial", table.Lookup("arial"));
    EXPECT_EQ("NoValue", table.Lookup("NoValue"));
    // Six built-in pairs and two loaded ones. The loaded serif pair counts although it hides a
    // built-in pair with the same key.
    EXPECT_EQ(8u, table.GetCount());

    table.Load("");
    EXPECT_EQ("Times New Roman", table.Lookup("serif"));
    EXPECT_EQ(6u, table.GetCount());
}

struct FamilyCase
{
    const char* name;
    wxRichTextAttr attributes;
    // False masks the face name out. The name is then written only for an embedded font or for a
    // style that matches m_fontNameStyles.
    bool facesAllowed;
    bool genericNames;
    const char* styleName;
    const char* expected;
    // Expected in the out parameter, which may name a family that the value leaves out, as in the
    // row without generic names.
    const char* generic;
};

TEST(HTMLFontFamilies, FamilyValueAndGenericFamily)
{
    const FamilyCase cases[] = {
        {"roman face", Face("Times New Roman", wxFONTFAMILY_ROMAN), true, true, "",
         "\"Times New Roman\",serif", "serif"},
        {"built-in substitution", Face("serif"), true, true, "", "\"Times New Roman\",serif", "serif"},
        {"script fragment counts as fantasy", Face("Brush Script"), true, true, "",
         "\"Brush Script\",fantasy", "fantasy"},
        {"family of the attributes", Face("Foo", wxFONTFAMILY_SWISS), true, true, "", "Foo,sans-serif",
         "sans-serif"},
        {"script family", Face("Foo", wxFONTFAMILY_SCRIPT), true, true, "", "Foo,cursive", "cursive"},
        {"a family that gives none ends the search", Face("Times", wxFONTFAMILY_UNKNOWN), true, true, "",
         "Times", ""},
        {"unknown face", Face("Gentium"), true, true, "", "Gentium", ""},
        {"no generic names", Face("Times New Roman", wxFONTFAMILY_ROMAN), true, false, "",
         "\"Times New Roman\"", "serif"},
        {"faces masked, generic only", Face("Times New Roman", wxFONTFAMILY_ROMAN), false, true, "", "serif",
         "serif"},
        {"faces masked, face not embedded", Face("Times New Roman", wxFONTFAMILY_ROMAN), false, false, "", "",
         "serif"},
        {"faces masked, style with font names", Face("Times New Roman", wxFONTFAMILY_ROMAN), false, false,
         "Verse Title", "\"Times New Roman\",serif", "serif"},
        {"faces masked, style with generic names", Face("Times New Roman", wxFONTFAMILY_ROMAN), false, false,
         "Code Block", "serif", "serif"},
        {"faces masked, embedded face", Face("Embedded One"), false, false, "", "\"Embedded One\"", ""},
        {"quotes in a name", Face("My \"Odd\" Face"), true, true, "", "\"My Odd Face\"", ""},
        {"a list with its own generic", Face("Arial"), true, true, "", "\"Liberation Sans\",sans-serif",
         "sans-serif"},
    };
    for (const FamilyCase& c : cases) {
        SCOPED_TRACE(c.name);
        wxRichTextHTMLAdvHandler handler;
        handler.SetFontSubstitutions("Arial: Liberation Sans, sans-serif");
        // The two masks differ in 0x4 alone, which is wxTEXT_ATTR_FONT_FACE.
        handler.SetCharacterAttributeMask(c.facesAllowed ? 0x7FFFFFFF : 0x7FFFFFFB);
        handler.m_generateGenericFontNames = c.genericNames;
        // While faces are masked, a style matching this pattern brings back the name with its
        // generic family; one matching the pattern below brings the generic family alone.
        handler.m_fontNameStyles = "Verse*";
        handler.m_genericFontNameStyles = "Code*";
        handler.m_embeddedFontFaceNames.Add("Embedded One");
        // A leftover text shows that the call writes the argument even when there is no generic
        // family to report, as for Gentium.
        wxString generic = "stale";
        EXPECT_EQ(c.expected, handler.GetFontFamilyCSS(c.attributes, c.styleName, false, &generic));
        EXPECT_EQ(c.generic, generic);
    }
}

// The same attributes and mask gave "serif" in the table above, where style patterns and an
// embedded face were set. With none of these the generic family comes back empty as well.
TEST(HTMLFontFamilies, NothingWhenNoOptionAsksForNames)
{
    wxRichTextHTMLAdvHandler handler;
    handler.SetCharacterAttributeMask(0x7FFFFFFB);
    handler.m_generateGenericFontNames = false;
    wxString generic = "stale";
    EXPECT_EQ("",
              handler.GetFontFamilyCSS(Face("Times New Roman", wxFONTFAMILY_ROMAN), "Body", false, &generic));
    EXPECT_EQ("", generic);
}

TEST(HTMLFontFamilies, SingleQuotesForStyleAttributes)
{
    wxRichTextHTMLAdvHandler handler;
    // Single quotes let the value stand inside a style attribute that is itself in double quotes.
    EXPECT_EQ("'Times New Roman',serif",
              handler.GetFontFamilyCSS(Face("Times New Roman", wxFONTFAMILY_ROMAN), "", true));
    // An apostrophe in the name would end the quoted string early, so it is dropped here and kept
    // when the quotes are double.
    EXPECT_EQ("'Oneil Sans'", handler.GetFontFamilyCSS(Face("O'neil Sans"), "", true));
    EXPECT_EQ("\"O'neil Sans\"", handler.GetFontFamilyCSS(Face("O'neil Sans"), "", false));
}

// Brush Script counts as fantasy by its name in the table above; the cursive list overrides that.
// A pattern may have its asterisk at either end.
TEST(HTMLFontFamilies, ClassificationListsComeBeforeNameFragments)
{
    wxRichTextHTMLAdvHandler handler;
    handler.m_serifFonts.Add("Gent*");
    handler.m_monospaceFonts.Add("*Mono");
    handler.m_cursiveFonts.Add("Brush*");
    EXPECT_EQ("\"Gentium Plus\",serif", handler.GetFontFamilyCSS(Face("Gentium Plus"), "", false));
    EXPECT_EQ("\"Fira Mono\",monospace", handler.GetFontFamilyCSS(Face("Fira Mono"), "", false));
    EXPECT_EQ("\"Brush Script\",cursive", handler.GetFontFamilyCSS(Face("Brush Script"), "", false));
}

TEST(HTMLFontFamilies, TheCharacterCSSTestsItsStyleNameForFontNames)
{
    wxRichTextHTMLAdvHandler handler;
    handler.SetCharacterAttributeMask(0x7FFFFFFB);
    handler.m_generateGenericFontNames = false;
    handler.m_fontNameStyles = "Verse*";
    wxRichTextAttr attributes = Face("Gentium");
    EXPECT_EQ("", handler.GetCharacterCSS(attributes, false, -1, ""));
    EXPECT_EQ("font-family: Gentium;",
              handler.GetCharacterCSS(attributes, false, -1, "", false, "Verse Title"));
    // The style name held by the attributes is tested too, so the caller need not pass it as an
    // argument.
    attributes.SetCharacterStyleName("Verse Line");
    EXPECT_EQ("font-family: Gentium;", handler.GetCharacterCSS(attributes, false, -1, ""));
}

TEST(HTMLFontFamilies, UsedFamiliesKeepTheirFirstGenericFamily)
{
    // The map is shared by all handlers in the process, so names recorded by other tests must go
    // before the comparison, and this test's own names after it.
    UsedFontFamilies().clear();
    wxRichTextHTMLAdvHandler handler;
    handler.GetFontFamilyCSS(Face("Foo", wxFONTFAMILY_SWISS), "", false);
    // Foo is recorded as sans-serif already, and this serif use does not replace that.
    handler.GetFontFamilyCSS(Face("Foo", wxFONTFAMILY_ROMAN), "", false);
    handler.GetFontFamilyCSS(Face("Gentium"), "", false);
    handler.SetFontSubstitutions("Bar: \"Bar Pro\", serif");
    handler.GetFontFamilyCSS(Face("Bar"), "", false);
    // The key is the name after substitution and without its quotes: Bar is recorded as Bar Pro,
    // with the generic family from its own list.
    const std::map<wxString, wxString> expected = {
        {"Foo", "sans-serif"}, {"Gentium", ""}, {"Bar Pro", "serif"}};
    EXPECT_EQ(expected, UsedFontFamilies());
    UsedFontFamilies().clear();
}

} // namespace
