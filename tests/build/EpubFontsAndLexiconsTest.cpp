// Embedded font rules and in-place obfuscation, and the pronunciation lexicons a project builds
// from string tables, checked byte for byte.

#include "project/InMemoryProject.h"
#include "build/qbBookBuilder.h"

#include "build/EpubText.h"
#include "build/ebEpubGenerator.h"
#include "project/ebBasicInfo.h"
#include "support/TestSupport.h"
#include "ui/wxStringTable.h"

#include <wx/filename.h>
#include <wx/sstream.h>
#include <wx/txtstrm.h>

#include <gtest/gtest.h>

#include <cstring>

using namespace quobe::test;

namespace {

// An "(unspecified)" style or weight leaves its line out of the rule, while "italic" and "bold"
// each add one. The quoting follows the path: a plain path stays bare, one with a space gets
// single quotes, and one with an apostrophe gets double quotes, since single quotes would end the
// URL at O'.
TEST(EmbeddedFontTest, FontFaceRules)
{
    const struct
    {
        const char* style;
        const char* weight;
        const char* path;
        const char* expected;
    } rows[] = {
        {"(unspecified)", "(unspecified)", "fonts/a.ttf",
         "@font-face {\n  font-family: \"Body\";\n  src: url(fonts/a.ttf);\n}\n"},
        {"italic", "bold", "fonts/a.ttf",
         "@font-face {\n  font-family: \"Body\";\n  font-style: italic;\n  font-weight: bold;\n"
         "  src: url(fonts/a.ttf);\n}\n"},
        {"", "700", "My Fonts/a b.ttf",
         "@font-face {\n  font-family: \"Body\";\n  font-weight: 700;\n  src: url('My Fonts/a b.ttf');\n}\n"},
        {"normal", "", "fonts/O'Brien.ttf",
         "@font-face {\n  font-family: \"Body\";\n  font-style: normal;\n  src: "
         "url(\"fonts/O'Brien.ttf\");\n}\n"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(row.expected, MakeFontFaceRule("Body", row.style, row.weight, row.path)) << row.path;
}

// Whitespace goes from the inside of the text as well as from its ends, so a line break, tab or
// carriage return within an identifier cannot change the key. Hyphens stay. The title is stripped
// the same way: "A Title" becomes "ATitle".
TEST(EmbeddedFontTest, KeyTextFromIdentifierOrTitle)
{
    ebBasicInfo info;
    info.SetTitle("A Title");
    info.SetIdentifier(" urn:uuid:\n12\t34\r ");
    EXPECT_EQ("urn:uuid:1234", MakeObfuscationKeyText(info));
    info.SetIdentifier("urn:uuid:12-34");
    EXPECT_EQ("urn:uuid:12-34", MakeObfuscationKeyText(info));
    info.SetIdentifier("");
    EXPECT_EQ("ATitle", MakeObfuscationKeyText(info));
}

// The expected bytes are worked out here independently, from the SHA-1 digest of the key, instead
// of by a second call to the code under test.
TEST(EmbeddedFontTest, ObfuscatedInPlace)
{
    TempDir dir;
    const char* key = "urn:uuid:1234";
    unsigned char digest[20];
    ComputeSHA1(reinterpret_cast<const unsigned char*>(key), std::strlen(key), digest);
    // The two sizes lie on either side of the 1040 byte limit: all 600 bytes of the first font are
    // masked, while the last 3960 bytes of the second must come through unchanged.
    for (size_t size : {size_t(600), size_t(5000)}) {
        SCOPED_TRACE(size);
        std::vector<unsigned char> font(size);
        for (size_t i = 0; i < size; ++i)
            font[i] = static_cast<unsigned char>(i * 13 + 5);
        const wxString path = dir.File("fonts/Body.otf");
        wxFileName::Mkdir(dir.File("fonts"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        ASSERT_TRUE(WriteBytes(path, font));
        ASSERT_TRUE(ObfuscateFontFileInPlace(path, key));
        EXPECT_FALSE(wxFileName::FileExists(dir.File("fonts/Body_obfuscated.otf")));
        const auto written = ReadBytes(path);
        ASSERT_EQ(size, written.size());
        // The 20 digest bytes repeat over the first 1040 bytes, which is 52 full rounds. Byte 25,
        // for example, holds 25 * 13 + 5 = 330, cut to 74, and is XORed with digest[5].
        for (size_t i = 0; i < size; ++i)
            ASSERT_EQ(i < 1040 ? (font[i] ^ digest[i % 20]) : font[i], written[i]) << i;
    }
    EXPECT_FALSE(ObfuscateFontFileInPlace(dir.File("fonts/absent.otf"), key));
    EXPECT_FALSE(wxFileName::FileExists(dir.File("fonts/absent_obfuscated.otf")));
}

// Gives each test a project with one string table, "Names", and a generator whose working folder
// is a temporary directory, so that written lexicons can be read back from disk.
class LexiconTest : public InMemoryProjectTest
{
protected:
    LexiconTest()
    {
        m_generator.GetFileLocations().m_workingFolder = m_dir.Path();
        // The keys are spellings and the values pronunciations. The values are UTF-8 bytes and
        // need FromUTF8, because a plain narrow literal would be converted by the current locale.
        wxStringTable table("Names");
        table.SetString("Quixote|Quijote", wxString::FromUTF8("ki\xcb\x90\xcb\x88ho\xca\x8ati"));
        table.SetString("tomato", wxString::FromUTF8("t\xc9\x99\xcb\x88m\xc9\x91\xcb\x90t\xc9\x99\xca\x8a"));
        table.SetString("R&D", wxString::FromUTF8("\xc9\x91\xc9\xb9 \xc9\x99n di\xcb\x90 & more"));
        m_project.GetProjectData().m_stringTables.AddTable(table);
    }

    // The lexicon lives on the heap behind the pointer in the list, so the returned reference
    // stays valid when later calls make the list grow.
    qbEpubLexicon& AddLexicon(int type, const wxString& fileName, const wxString& table = "(none)")
    {
        auto lexicon = std::make_unique<qbEpubLexicon>();
        lexicon->m_type = type;
        lexicon->m_fileName = fileName;
        lexicon->m_projectStringTable = table;
        m_project.GetProjectData().m_accessibilitySettings.m_lexicons.push_back(std::move(lexicon));
        return *m_project.GetProjectData().m_accessibilitySettings.m_lexicons.back();
    }

    // Returns the listed file names in order and checks on the way that each entry is a PLS file
    // kept out of both tables of contents. These are EXPECT checks, so a bad entry still yields
    // its name.
    wxArrayString Listed() const
    {
        wxArrayString names;
        const ebHtmlFileArray& files =
            const_cast<ebEpubGenerator&>(m_generator).GetFileLocations().m_htmlFiles;
        for (size_t i = 0; i < files.GetCount(); ++i) {
            EXPECT_EQ("application/pls+xml", files[i].m_mediaType);
            EXPECT_FALSE(files[i].m_showInToc);
            EXPECT_FALSE(files[i].m_showInNavMap);
            names.Add(files[i].m_filename);
        }
        return names;
    }

    TempDir m_dir;
    ebEpubGenerator m_generator;
};

TEST_F(LexiconTest, StringTableLexiconIsWrittenAsPLS)
{
    AddLexicon(0, "names.pls");
    qbEpubLexicon& built = AddLexicon(1, "", "Names");
    built.m_language = "en";
    built.m_alphabet = "ipa";
    AddLexicon(0, "names.pls");
    AddLexicon(1, "", "Missing table");

    EXPECT_TRUE(qbBookBuilder(m_project).AddPronunciationLexicons(nullptr, m_generator));
    const wxArrayString listed = Listed();
    ASSERT_EQ(2u, listed.GetCount());
    EXPECT_EQ("names.pls", listed[0]);
    EXPECT_EQ("lexicon2-en.pls", listed[1]);

    const auto bytes = ReadBytes(m_dir.File("OPS/lexicon2-en.pls"));
    // Lexemes keep the order in which the table was filled. A bar in the key separates spellings
    // that share one phoneme, so "Quixote|Quijote" gives two graphemes, and the ampersand of "R&D"
    // is escaped in its grapheme.
    const std::string expected =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
        "<lexicon version=\"1.0\" alphabet=\"ipa\" xml:lang=\"en\" "
        "xmlns=\"http://www.w3.org/2005/01/pronunciation-lexicon\">\n"
        "  <lexeme>\n"
        "    <grapheme>Quixote</grapheme>\n"
        "    <grapheme>Quijote</grapheme>\n"
        "    <phoneme>ki\xcb\x90\xcb\x88ho\xca\x8ati</phoneme>\n"
        "  </lexeme>\n"
        "  <lexeme>\n"
        "    <grapheme>tomato</grapheme>\n"
        "    <phoneme>t\xc9\x99\xcb\x88m\xc9\x91\xcb\x90t\xc9\x99\xca\x8a</phoneme>\n"
        "  </lexeme>\n"
        "  <lexeme>\n"
        "    <grapheme>R&amp;D</grapheme>\n"
        "    <phoneme>\xc9\x91\xc9\xb9 \xc9\x99n di\xcb\x90 & more</phoneme>\n"
        "  </lexeme>\n"
        "</lexicon>\n";
    EXPECT_EQ(expected, std::string(bytes.begin(), bytes.end()));
}

// The list of written names is both input and output: "b" is already in it and is skipped, while
// "a" is written and added, which makes the count 2.
TEST_F(LexiconTest, RepeatedNamesAreWrittenOnce)
{
    wxStringTable table;
    table.SetString("a", "1");
    table.SetString("b", "2");
    wxStringOutputStream out;
    wxTextOutputStream text(out, wxEOL_UNIX);
    wxSortedArrayString written;
    written.Add("b");
    EXPECT_TRUE(qbBookBuilder(m_project).WriteLexemes(text, written, table));
    // Text still held by the text stream must reach the string stream before the string is read.
    text.Flush();
    EXPECT_EQ("  <lexeme>\n    <grapheme>a</grapheme>\n    <phoneme>1</phoneme>\n  </lexeme>\n",
              out.GetString());
    EXPECT_EQ(2u, written.GetCount());
}

// The language becomes part of the generated file name, so one with path separators is refused.
// The refusal is reported as a build error, while the call itself still returns true.
TEST_F(LexiconTest, ALanguageThatLeavesTheFolderWritesNothing)
{
    AddLexicon(1, "", "Names").m_language = "../../escaped";
    EXPECT_TRUE(qbBookBuilder(m_project).AddPronunciationLexicons(nullptr, m_generator));
    EXPECT_TRUE(Listed().IsEmpty());
    EXPECT_FALSE(wxFileName::FileExists(m_dir.Path() + "/../escaped.pls"));
    // This has to be an ASSERT, since Item(0) below needs an entry to exist.
    ASSERT_EQ(1u, m_project.GetAllBuildMessages().GetCount());
    EXPECT_EQ(ebEpubError::Error, m_project.GetAllBuildMessages().Item(0).GetSeverity());
}

} // namespace
