// The spelling engine: the misspelling context window, options, the answers of a user interface, the
// Hunspell engine on the system's en_US dictionary, the split of a text into words, the personal word
// list file, and the word iterator of rich text.
#include "richtextutils/HunspellInterface.h"
#include "richtextutils/wxRichTextWordIterator.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <wx/filename.h>

#include <deque>

namespace {

// DictionaryInstalled guards the checks that need words from these files. The other tests build an
// engine with the same paths whether or not the files are there.
const char kAffix[] = "/usr/share/hunspell/en_US.aff";
const char kDictionary[] = "/usr/share/hunspell/en_US.dic";

// Answers from a script, recording every word it was asked about.
class ScriptedInterface : public wxSpellCheckUserInterface
{
public:
    // Takes the next scripted answer from the front and stores its replacement before returning
    // the action, so the caller finds both together. Once the script is used up each further word
    // is ignored, so a check that asks more often than planned still ends, and the surplus words
    // show up in asked.
    int PresentQuery(const wxString& word) override
    {
        SetQueriedWord(word);
        asked.push_back(word);
        if (answers.empty())
            return ActionIgnore;
        const auto answer = answers.front();
        answers.pop_front();
        SetReplacement(answer.second);
        return answer.first;
    }

    // Each entry pairs an action with its replacement text; entries are used up in order.
    std::deque<std::pair<int, wxString>> answers;
    std::vector<wxString> asked;
};

class TestEngine : public HunspellInterface
{
public:
    TestEngine()
    {
        SpellCheckOption affix("affix-file", "Affix File", kAffix, SpellCheckOption::KindFile);
        SpellCheckOption dictionary("dict-file", "Dictionary File", kDictionary, SpellCheckOption::KindFile);
        // Hunspell needs the affix file and the dictionary as a pair, so both paths are applied
        // within one batch.
        BeginOptionBatch();
        ApplyOption(affix);
        ApplyOption(dictionary);
        EndOptionBatch();
    }
};

bool DictionaryInstalled()
{
    return wxFileName::FileExists(kAffix) && wxFileName::FileExists(kDictionary);
}

TEST(SpellCheckEngineTest, MisspellingContextKeepsAboutFiftyCharactersEachSideOfTheWord)
{
    TestEngine engine;
    // 20 letters, a line feed, the four-letter word, a carriage return and 23 letters make 49
    // characters, with the word at 21. The text is shorter than the margin on either side, so all
    // of it is the context, line breaks included.
    const wxString short49(wxString('a', 20) + "\nword\r" + wxString('b', 23));
    ASSERT_EQ(49u, short49.length());
    engine.SetMisspellingContext(short49, 21, 4);
    EXPECT_EQ(short49, engine.GetMisspellingContext().m_context);
    EXPECT_EQ(21, engine.GetMisspellingContext().m_offset);

    // Offset 50 of a 200-character text: the start is not trimmed.
    wxString text200;
    // 40 times five characters make 200. The window would start at 50 - 50 = 0, so no partial word
    // is cut off and the offset stays 50.
    for (int i = 0; i < 40; ++i)
        text200 += "abcd ";
    engine.SetMisspellingContext(text200, 50, 4);
    EXPECT_EQ(50, engine.GetMisspellingContext().m_offset);
    EXPECT_TRUE(text200.StartsWith(engine.GetMisspellingContext().m_context));

    // Offset 120, length 5, of 300 characters: positions 70 to 174, partial words dropped at both ends.
    wxString text300;
    for (int i = 0; i < 50; ++i)
        text300 += "abcde ";
    // Position 120 is the first letter of a word, as 120 is 20 times 6. The X makes this word the
    // only one of its kind, so the last check cannot match one of its neighbours by accident.
    text300[120] = 'X';
    engine.SetMisspellingContext(text300, 120, 5);
    const MisspellingContext context = engine.GetMisspellingContext();
    // 50 characters before the word, 5 of the word and 50 after it make 105. Position 70 is the
    // last letter of a word and 71 the blank after it, so firstSpace is 1, the context starts at
    // 72 and the offset becomes 50 - 1 - 1 = 48. At the far end the lone letter at 174 is dropped
    // with the blank before it.
    const wxString window = text300.Mid(70, 105);
    const int firstSpace = window.Find(' ');
    EXPECT_EQ(50 - firstSpace - 1, context.m_offset);
    EXPECT_EQ(window.Mid(firstSpace + 1).BeforeLast(' '), context.m_context);
    EXPECT_EQ("Xbcde", context.m_context.Mid(context.m_offset, 5));

    // A word near the end: the context runs to the end of the text.
    engine.SetMisspellingContext(text300, 280, 5);
    EXPECT_TRUE(text300.EndsWith(engine.GetMisspellingContext().m_context));
}

TEST(SpellCheckEngineTest, OptionsRegisterOnceForEachValueAndAnswerOnlyForTheirKind)
{
    TestEngine engine;
    EXPECT_FALSE(engine.RegisterOption(SpellCheckOption()));
    EXPECT_TRUE(engine.RegisterOption(SpellCheckOption("size", "Size", 3L)));
    // The same name with the same value is refused as a repeat, while the same name with the new
    // value 4 is accepted and replaces the 3.
    EXPECT_FALSE(engine.RegisterOption(SpellCheckOption("size", "Size", 3L)));
    EXPECT_TRUE(engine.RegisterOption(SpellCheckOption("size", "Size", 4L)));
    ASSERT_NE(nullptr, engine.FindOption("size"));
    EXPECT_EQ(4, engine.FindOption("size")->GetLongValue());
    // The getters do not convert: an option that holds a long answers the string getter with an
    // empty string and the bool getter with false, although its value is 4.
    EXPECT_EQ(wxString(), engine.FindOption("size")->GetStringValue());
    EXPECT_FALSE(engine.FindOption("size")->GetBoolValue());

    SpellCheckOption unset("list");
    // After the string the option is of text kind, and the long 2 does not fit that kind, so one
    // possible value remains.
    unset.AddPossibleValue(wxVariant(wxString("one")));
    unset.AddPossibleValue(wxVariant(2L));
    EXPECT_EQ(SpellCheckOption::KindText, unset.GetKind());
    EXPECT_EQ(1u, unset.GetPossibleValues().size());
}

TEST(SpellCheckEngineTest, AnswersOfTheUserInterfaceComeBackAsReplaceIgnoreOrStop)
{
    TestEngine engine;
    auto* ui = new ScriptedInterface;
    engine.AttachUserInterface(ui);
    ui->answers = {{wxSpellCheckUserInterface::ActionReplaceAlways, "their"},
                   {wxSpellCheckUserInterface::ActionIgnoreAlways, ""},
                   {7, ""},
                   {wxSpellCheckUserInterface::ActionClose, ""}};
    // The engine narrows the actions to three results: 1 for replace, 2 for ignore and 5 for stop.
    // The action 7 comes back as 2 as well, so an unexpected answer does not end the check.
    EXPECT_EQ(1, engine.AskUserForCorrection("thier"));
    EXPECT_EQ("their", engine.GetAlwaysReplace()["thier"]);
    EXPECT_EQ(2, engine.AskUserForCorrection("Quobe"));
    EXPECT_TRUE(engine.IsAlwaysIgnored("Quobe"));
    EXPECT_EQ(2, engine.AskUserForCorrection("odd"));
    EXPECT_EQ(5, engine.AskUserForCorrection("stop"));
    // The two memories are separate: clearing the replacements must leave the list of ignored
    // words as it was.
    engine.ClearAlwaysReplace();
    EXPECT_TRUE(engine.GetAlwaysReplace().empty());
    EXPECT_TRUE(engine.IsAlwaysIgnored("Quobe"));
}

TEST(SpellCheckEngineTest, HunspellKnowsWordsSuggestsAndChecksTheTextWordByWord)
{
    if (!DictionaryInstalled())
        GTEST_SKIP() << "no en_US dictionary";
    TestEngine engine;
    ASSERT_TRUE(engine.IsEngineReady());
    EXPECT_TRUE(engine.IsWordKnown("house"));
    EXPECT_TRUE(engine.IsWordKnown("don't"));
    EXPECT_FALSE(engine.IsWordKnown("hosue"));
    EXPECT_NE(wxNOT_FOUND, engine.SuggestWords("hosue").Index("house"));

    auto* ui = new ScriptedInterface;
    engine.AttachUserInterface(ui);
    // Digits, hyphens, slashes and at signs split words; apostrophes around a word are trimmed.
    const wxString text = "Don't 'hosue' re-entre x2 1990s a/b tset@tset";
    // The script is empty, so each query is answered with ignore and the text comes back
    // unchanged. The list of queries then shows the split: pieces such as re, x and s raise no
    // question, and tset is asked about twice because a plain ignore is not remembered.
    EXPECT_EQ(text, engine.CheckText(text));
    EXPECT_EQ((std::vector<wxString>{"hosue", "entre", "tset", "tset"}), ui->asked);

    // Two replacements: the second lands where the first left it; cancelling keeps what was done.
    ui->asked.clear();
    ui->answers = {{wxSpellCheckUserInterface::ActionReplace, "house"},
                   {wxSpellCheckUserInterface::ActionReplace, "test"},
                   {wxSpellCheckUserInterface::ActionClose, ""}};
    EXPECT_EQ("a house and a test and a hrose", engine.CheckText("a hosue and a tset and a hrose"));
    // These replacements are one letter longer than the words they replace, so tset moves from
    // position 6 to 7 after the first one. The equal lengths in the text above could not reveal a
    // missed shift. Closing at hrose keeps both replacements and leaves the rest as it was.
    ui->answers = {{wxSpellCheckUserInterface::ActionReplace, "houses"},
                   {wxSpellCheckUserInterface::ActionReplace, "tests"},
                   {wxSpellCheckUserInterface::ActionClose, ""}};
    EXPECT_EQ("houses tests hrose dgo", engine.CheckText("hosue tset hrose dgo"));
}

TEST(SpellCheckEngineTest, ThePersonalWordListIsReadTrimmedAndWrittenAsUtf8WithCrLf)
{
    quobe::test::TempDir folder;
    const wxString path = folder.File("personaldictionary.dic");
    // The file mixes both kinds of line end and has blanks around a word, a line with a lone
    // semicolon and an empty line. Only the two real words may come out.
    ASSERT_TRUE(quobe::test::WriteBytes(path, quobe::test::Ascii("  Quobe  \n;\n\n\xC3\xA9pop\xC3\xA9\r\n")));
    TestEngine engine;
    PersonalWordList& list = engine.GetPersonalWordList();
    list.SetFileName(path);
    ASSERT_TRUE(list.LoadWordList());
    const wxArrayString loaded = list.GetWords();
    EXPECT_EQ((std::vector<wxString>{"Quobe", wxString::FromUTF8("\xC3\xA9pop\xC3\xA9")}),
              std::vector<wxString>(loaded.begin(), loaded.end()));
    if (DictionaryInstalled()) {
        EXPECT_TRUE(engine.IsWordKnown("Quobe"));
    }

    EXPECT_TRUE(engine.AddPersonalWord("Abelard"));
    // Removing a word that is not in the list still counts as success and changes nothing.
    EXPECT_TRUE(engine.RemovePersonalWord("absent"));
    // Abelard comes first although it was added last. The file is written from the list of words,
    // so the semicolon, the empty line and the blanks are gone and all line ends are alike.
    EXPECT_EQ(quobe::test::Ascii("Abelard\r\nQuobe\r\n\xC3\xA9pop\xC3\xA9\r\n"),
              quobe::test::ReadBytes(path));

    PersonalWordList missing;
    missing.SetFileName(folder.File("none.dic"));
    EXPECT_FALSE(missing.LoadWordList());
}

TEST(SpellCheckEngineTest, APersonalListThatCannotBeReadIsReportedAndNeverOverwritten)
{
    quobe::test::TempDir folder;
    std::string huge;
    // Each entry has 15 bytes, so the loop ends after 699051 rounds at 10485765 bytes, just past
    // ten megabytes.
    while (huge.size() < 10 * 1024 * 1024)
        huge += "wordlistentry\r\n";
    // The first file is well-formed text and is refused for its size alone. The second is short
    // but broken: \xC3 needs a continuation byte after it, which \x28 is not, and \xFF never
    // occurs in UTF-8.
    const struct
    {
        const char* name;
        std::vector<unsigned char> bytes;
        const char* reason;
    } cases[] = {
        {"ten megabytes", std::vector<unsigned char>(huge.begin(), huge.end()), "larger than"},
        {"invalid UTF-8", quobe::test::Ascii("Quobe\r\n\xC3\x28mangled\xFF\r\n"), "not UTF-8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const wxString path = folder.File("personaldictionary.dic");
        ASSERT_TRUE(quobe::test::WriteBytes(path, c.bytes));
        {
            // The inner block destroys the engine before the file is compared, so a write made
            // during destruction would be noticed too.
            TestEngine engine;
            PersonalWordList& list = engine.GetPersonalWordList();
            list.SetFileName(path);
            EXPECT_FALSE(list.LoadWordList());
            EXPECT_TRUE(list.GetLoadProblem().StartsWith("Sorry,")) << list.GetLoadProblem();
            // The message has to name the file and the cause, so that a user can tell which list
            // was refused and why.
            EXPECT_TRUE(list.GetLoadProblem().Contains(path)) << list.GetLoadProblem();
            EXPECT_TRUE(list.GetLoadProblem().Contains(c.reason)) << list.GetLoadProblem();
            // A word added in this run is accepted in this run only.
            EXPECT_TRUE(engine.AddPersonalWord("Abelard"));
            EXPECT_NE(engine.GetPersonalWords().Index("Abelard"), wxNOT_FOUND);
        }
        EXPECT_TRUE(quobe::test::ReadBytes(path) == c.bytes) << "the file was rewritten";
    }

    // A byte-order mark and a last line without its end are read.
    const wxString marked = folder.File("marked.dic");
    // If the mark were not removed, the first word would be Quobe with an invisible character in
    // front and the comparison would fail.
    ASSERT_TRUE(quobe::test::WriteBytes(marked, quobe::test::Ascii("\xEF\xBB\xBFQuobe\r\nAbelard")));
    PersonalWordList list;
    list.SetFileName(marked);
    ASSERT_TRUE(list.LoadWordList());
    EXPECT_TRUE(list.GetLoadProblem().empty());
    const wxArrayString words = list.GetWords();
    EXPECT_EQ((std::vector<wxString>{"Quobe", "Abelard"}), std::vector<wxString>(words.begin(), words.end()));
}

TEST(SpellCheckEngineTest, DamagedOrHostileDictionaryFilesAreRefusedWithAMessage)
{
    quobe::test::TempDir folder;
    const std::string affix = "SET UTF-8\nTRY esianrtolcdugmphbyfvkwz\n";
    const struct
    {
        const char* name;
        std::string dictionary;
        // Kept as a string with its own length because the binary row contains a zero byte. Its
        // constructor is told 13, ten bytes for the first line and three after it; without that
        // number the text would end at the zero.
        std::string affix;
        bool hasAffix;
        const char* reason; // nullptr: accepted
    } cases[] = {
        {"a small good pair", "3\nhouse\ngarden\nflower\n", affix, true, nullptr},
        {"a count the file cannot hold", "2000000000\nhouse\n", affix, true, "word count"},
        {"no count at all", "house\ngarden\n", affix, true, "word count"},
        {"no affix file", "1\nhouse\n", affix, false, "affix file"},
        {"a binary affix file", "1\nhouse\n", std::string("SET UTF-8\n\0\x01\x02", 13), true, "not text"},
    };
    int made = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row gets its own file names, d0, d1 and so on. With a shared name, the row without
        // an affix file would find the one written by the row before it.
        const wxString stem = folder.File(wxString::Format("d%d", made++));
        ASSERT_TRUE(quobe::test::WriteBytes(stem + ".dic", std::vector<unsigned char>(c.dictionary.begin(),
                                                                                      c.dictionary.end())));
        if (c.hasAffix)
            ASSERT_TRUE(quobe::test::WriteBytes(stem + ".aff",
                                                std::vector<unsigned char>(c.affix.begin(), c.affix.end())));
        // The check is called directly here and its message is compared further down with the one
        // the engine reports, so both ways must agree.
        const wxString problem = HunspellInterface::CheckDictionaryFiles(stem + ".aff", stem + ".dic");
        TestEngine engine;
        // These options carry the names TestEngine has already used in its constructor, so they
        // replace the system's paths.
        SpellCheckOption affixOption("affix-file", "", stem + ".aff", SpellCheckOption::KindText);
        SpellCheckOption dictionaryOption("dict-file", "", stem + ".dic", SpellCheckOption::KindText);
        engine.BeginOptionBatch();
        engine.ApplyOption(affixOption);
        engine.ApplyOption(dictionaryOption);
        engine.EndOptionBatch();
        if (!c.reason) {
            EXPECT_TRUE(problem.empty()) << problem;
            EXPECT_TRUE(engine.IsEngineReady());
            EXPECT_TRUE(engine.IsWordKnown("garden"));
            continue;
        }
        EXPECT_TRUE(problem.StartsWith("Sorry,")) << problem;
        // The message names the dictionary file even where the affix file is at fault.
        EXPECT_TRUE(problem.Contains(stem + ".dic")) << problem;
        EXPECT_TRUE(problem.Contains(c.reason)) << problem;
        // Where the system's dictionary is installed, the constructor may already have started an
        // engine with it. A refused pair must not leave that one at work, or "house" would still
        // be known.
        EXPECT_FALSE(engine.IsEngineReady());
        EXPECT_EQ(engine.GetStartProblem(), problem);
        EXPECT_FALSE(engine.IsWordKnown("house"));
    }
}

struct SplitCase
{
    const char* text;
    std::vector<const char*> words;
};

TEST(SpellCheckEngineTest, RichTextWordsSplitAtLineBreaksCutPossessivesAndSkipAddresses)
{
    // Dots inside a word mark an address or abbreviation and the whole of it is skipped, while the
    // dot in "end. Next" merely ends the word. The possessive ending is cut off, digits split as
    // in 4th, which leaves th, and \x1D is the line break character of rich text.
    const SplitCase cases[] = {
        {"The writer's pen", {"The", "writer", "pen"}},
        {"see www.example.com or e.g. this", {"see", "or", "this"}},
        {"one\x1Dtwo", {"one", "two"}},
        {"'quoted' words.", {"quoted", "words"}},
        {"4th re-enter", {"th", "re", "enter"}},
        {"end. Next", {"end", "Next"}},
    };
    for (const SplitCase& c : cases) {
        std::vector<std::pair<wxString, wxRichTextRange>> words;
        // The 10 is the position at which the text is taken to start, and it is added to each
        // range. A start other than zero shows up ranges that ignore it; the check below subtracts
        // it again to find the word in the text.
        wxRichTextWordIterator::SplitWords(wxString::FromUTF8(c.text), 10, words);
        std::vector<wxString> found;
        for (const auto& word : words) {
            found.push_back(word.first);
            EXPECT_EQ(word.first,
                      wxString::FromUTF8(c.text).Mid(word.second.GetStart() - 10, word.second.GetLength()))
                << c.text;
        }
        EXPECT_EQ(std::vector<wxString>(c.words.begin(), c.words.end()), found) << c.text;
    }

    // Over a box: every paragraph, with buffer positions; a picture separates words.
    wxRichTextBuffer buffer;
    buffer.AddParagraph("Frist line");
    buffer.AddParagraph("Secnod");
    // Gives the paragraphs their positions in the buffer, on which the expected starts below rest.
    buffer.UpdateRanges();
    wxRichTextWordIterator iterator(&buffer);
    wxString word;
    wxRichTextRange range;
    std::vector<std::pair<wxString, long>> seen;
    while (iterator.Next(word, range))
        seen.emplace_back(word, range.GetStart());
    // "Frist line" fills positions 0 to 9 and the end of the paragraph takes 10, so the second
    // paragraph starts at 11.
    EXPECT_EQ((std::vector<std::pair<wxString, long>>{{"Frist", 0}, {"line", 6}, {"Secnod", 11}}), seen);
}

} // namespace
