/*
 * Checks how text is cut into words and how a language then changes or filters them. The splitting
 * tests need only strings. The language tests register the standard languages, choose one and pass
 * words through the manager, and the stop word test adds a file on disk.
 */
#include "support/TestSupport.h"
#include "tools/help/HtmlHelpWords.h"

#include <gtest/gtest.h>

#include <wx/ffile.h>
#include <wx/filename.h>

namespace {

// The bar makes empty words visible: "quoted||next" is three words with an empty one in the
// middle. Splitting must succeed, so empty text is not passed here.
std::string Joined(const wxString& text)
{
    wxArrayString words;
    EXPECT_TRUE(wxHtmlHelpSplitWords(text, words));
    std::string joined;
    for (size_t i = 0; i < words.size(); ++i)
        joined += (i ? "|" : "") + words[i].utf8_string();
    return joined;
}

TEST(HelpWords, SplitAtSeparatorsKeepingApostrophesInsideWords)
{
    const struct
    {
        const wchar_t* text;
        // Null means no words at all. An empty string means one empty word, as three spaces give;
        // joined text could not tell the two apart.
        const char* words;
    } cases[] = {
        {L"it's a dog's life", "it's|a|dog's|life"},
        // The closing apostrophe is scanned again and gives an empty word.
        {L"'quoted' next", "quoted||next"},
        {L"'quoted'", "quoted|"},
        {L"well-known", "well|known"},
        {L"one\u2014two", "one|two"},
        {L"one\u00a0two", "one|two"},
        {L"version 3.2b", "version|3|2b"},
        {L"word ", "word|"},
        {L"   ", ""},
        {L"", nullptr},
        {L"\u2018curly\u2019 quotes", "curly||quotes"},
        {L"a`grave", "a`grave"},
        {L"tab\tline\nfeed", "tab|line|feed"},
        {L"\u00abguillemets\u00bb", "guillemets|"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(wxString(each.text).utf8_string());
        if (!each.words) {
            wxArrayString words;
            wxHtmlHelpSplitWords(each.text, words);
            EXPECT_TRUE(words.empty());
            continue;
        }
        EXPECT_EQ(each.words, Joined(each.text));
    }
}

TEST(HelpWords, NextWordGivesTheBoundsOfEachWord)
{
    const wxString text = wxT("  cat, 'dog'");
    // All bounds are inclusive: the text has 12 characters, so the last index is 11, and cat runs
    // from 2 to 4. The position carries over from one call to the next.
    const int last = static_cast<int>(text.length()) - 1;
    int position = 0, start = 0, end = 0;
    EXPECT_EQ("cat", wxHtmlHelpNextWord(text, position, start, end, last));
    EXPECT_EQ(2, start);
    EXPECT_EQ(4, end);
    EXPECT_EQ("dog", wxHtmlHelpNextWord(text, position, start, end, last));
    EXPECT_EQ(8, start);
    EXPECT_EQ(10, end);
    // The closing quote at 11 yields an empty word and moves the position past the end, which is
    // how a loop knows to stop.
    EXPECT_EQ("", wxHtmlHelpNextWord(text, position, start, end, last));
    EXPECT_GT(position, last);
}

TEST(HelpWords, LanguagesNormaliseAndFallBackToUkEnglish)
{
    wxHtmlHelpLanguageManager manager;
    wxArrayString words;
    words.Add(wxT("Color"));
    // Before a language is chosen nothing is normalised.
    EXPECT_FALSE(manager.NormaliseWords(words));
    EXPECT_EQ("Color", words[0]);

    manager.AddStandardLanguages();
    manager.SetLanguage(wxT("de_DE"));
    EXPECT_EQ("de_DE", manager.GetCurrentLanguage());
    ASSERT_NE(nullptr, manager.GetCurrentInfo());
    // A language without rules of its own keeps its code but uses the entry for UK English.
    EXPECT_TRUE(manager.GetCurrentInfo()->HasLanguage(wxT("en_GB")));
    words.Add(wxT("colors"));
    EXPECT_TRUE(manager.NormaliseWords(words));
    EXPECT_EQ("colour", words[0]);
    // Only whole words are replaced, so the plural stays as it is.
    EXPECT_EQ("colors", words[1]);

    manager.SetLanguage(wxT("fr_FR"));
    wxArrayString french;
    french.Add(wxT("Color"));
    manager.NormaliseWords(french);
    // French lowers the case but keeps the spelling.
    EXPECT_EQ("color", french[0]);
}

TEST(HelpWords, StopWordsComeFromTheLooseFileAndAreRetriedWhenMissing)
{
    quobe::test::TempDir folder;
    wxHtmlHelpLanguageManager manager;
    manager.AddStandardLanguages(folder.Path());
    manager.SetLanguage(wxT("en_GB"));
    EXPECT_EQ("Resources/stopwords-en_GB.txt", manager.GetCurrentInfo()->GetStopWordFileName());
    // The file does not exist yet. This miss is not remembered, so the same manager finds the word
    // once the file is written.
    EXPECT_FALSE(manager.IsStopWord(wxT("the")));

    // Lines are taken as they are: no trimming, no change of case.
    ASSERT_TRUE(wxFileName::Mkdir(folder.File("Resources"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    wxFFile file(folder.File("Resources/stopwords-en_GB.txt"), "w");
    ASSERT_TRUE(file.Write(wxT("the\r\nand\n\nOf\n")));
    file.Close();
    EXPECT_TRUE(manager.IsStopWord(wxT("the")));
    EXPECT_TRUE(manager.IsStopWord(wxT("and")));
    // The file holds Of with a capital, which does not match. The carriage return after the first
    // word, however, counts as part of the line end.
    EXPECT_FALSE(manager.IsStopWord(wxT("of")));
    EXPECT_FALSE(manager.IsStopWord(wxT("cat")));
}

} // namespace
