/*
 * Writes small alphabet descriptions into a temporary folder, loads them and checks lookup by
 * name, abbreviation, pattern and language, and then the conversion of phoneme strings between
 * them. The folder must be set before loading can succeed. One alphabet lists its equivalents in
 * another, and conversions in both directions rest on that single list.
 */
#include "speech/wxTTSAlphabets.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <wx/ffile.h>
#include <wx/mstream.h>

using quobe::test::TempDir;

namespace {

void WriteText(const wxString& path, const char* text)
{
    // The file is closed when the function returns, so the text is complete on disk before an
    // alphabet is loaded from it.
    wxFFile file(path, "wb");
    file.Write(wxString::FromUTF8(text), wxConvUTF8);
}

// A source alphabet that knows its phones in a target alphabet separated by blanks.
void TwoAlphabets(const TempDir& dir)
{
    // The second alphabet goes into a subfolder, so finding it shows that loading goes down the
    // folder tree.
    wxMkdir(dir.File("more"));
    WriteText(dir.File("sampa.xml"),
              "<alphabet name=\"x-sampa\" abbreviation=\"xs\" language=\"*\" supports-equivalents=\"ipa, espeak\">"
              "<phone value=\"t\" equivalents=\"ipa:t, espeak:t\"/>"
              "<phone value=\"@\" equivalents=\"ipa:\u0259\"/>"
              "<phone value=\"eI\" equivalents=\"ipa:e\u026A\"/>"
              "<phone value=\"e\" equivalents=\"ipa:e\"/>"
              "<phone value=\"%\" equivalents=\"ipa:EMPTY\"/>"
              "<phone value=\"_\" equivalents=\"ipa:SPACE\"/>"
              "<other/>"
              "</alphabet>");
    WriteText(dir.File("more/ipa.xml"), "<alphabet name=\"ipa\" language=\"de\" phone-separator=\" \"/>");
    WriteText(dir.File("more/broken.xml"), "<alphabet name=\"broken\"");
}

} // namespace

TEST(PhoneticAlphabets, LoadFindAndConvert)
{
    TempDir dir;
    TwoAlphabets(dir);
    wxTTSAlphabets alphabets;
    EXPECT_FALSE(alphabets.EnsureLoaded());
    alphabets.SetFolder(dir.Path());
    ASSERT_TRUE(alphabets.EnsureLoaded());
    // Three files were written but two are counted: the unfinished XML in broken.xml is left out
    // without making the whole load fail.
    ASSERT_EQ(alphabets.m_alphabets.size(), 2u);

    EXPECT_GE(alphabets.FindAlphabet("xs", "fr"), 0);
    // The ipa description is for "de" only, so "fr" does not find it, while the "*" of x-sampa
    // fits French; "de_CH" falls back to "de" in the lookup by language below.
    EXPECT_EQ(alphabets.FindAlphabet("ipa", "fr"), -1);
    EXPECT_GE(alphabets.FindAlphabetForLanguage("ipa", "de_CH"), 0);
    EXPECT_GE(alphabets.FindAlphabet("x-*", "en"), 0);

    struct Case
    {
        const char* from;
        const char* to;
        const char* phonemes;
        const char* expected;
        const char* unconverted;
    };
    // In "t%_@" the % gives an empty phone and _ gives a blank. With three separators between the
    // four phones that makes four blanks between t and the last one. In "tQ@" the unknown Q leaves
    // an empty place, hence two blanks, and is reported.
    const Case cases[] = {
        // The longer phone wins over its prefix; blanks separate the target's phones.
        {"x-sampa", "ipa", "t@eIt", "t \u0259 e\u026A t", ""},
        {"x-sampa", "ipa", "t%_@", "t    \u0259", ""},
        {"x-sampa", "ipa", "tQ@", "t  \u0259", "Q"},
        // Backwards: the target lists the source among its equivalents; a source with its own
        // separator gets none added.
        {"ipa", "x-sampa", "t\u0259", "t@", ""},
        {"x-sampa", "nothing", "t", "", ""},
    };
    for (const Case& c : cases)
    {
        wxArrayString unconverted;
        // The language "en" is not one that ipa lists, yet conversions to and from it work when it
        // is given by name.
        EXPECT_EQ(alphabets.ConvertPhonemes(wxString::FromUTF8(c.phonemes), c.from, c.to, "en", unconverted),
                  wxString::FromUTF8(c.expected))
            << c.phonemes;
        EXPECT_EQ(wxJoin(unconverted, ','), c.unconverted) << c.phonemes;
    }
}

TEST(PhoneticAlphabets, HostileDescriptionIsRefused)
{
    const char* document = "<!DOCTYPE a [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><a name=\"&x;\"/>";
    wxMemoryInputStream stream(document, strlen(document));
    wxTTSAlphabet alphabet;
    // Set beforehand to show that a description declaring an external entity is turned down
    // without overwriting what the alphabet already holds.
    alphabet.m_name = "kept";
    EXPECT_FALSE(alphabet.Load(stream));
    EXPECT_EQ(alphabet.m_name, "kept");
}
