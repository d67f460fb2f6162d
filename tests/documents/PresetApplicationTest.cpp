// Where find criteria match in a paragraph, and stored presets applied to a small buffer: text, whole
// words, case, accents, expressions, paragraph and list styles, character styles, exceptions.
#include "documents/PresetApplication.h"
#include "foundation/AccentFolding.h"
#include "richtextutils/wxRichTextAdvancedFindPresetLibrary.h"

#include <gtest/gtest.h>
#include <wx/regex.h>
#include <wx/richtext/richtextstyles.h>

#include <algorithm>
#include <clocale>
#include <functional>
#include <string>

namespace {

using Preset = wxRichTextAdvancedFindPreset;
using Library = wxRichTextAdvancedFindPresetLibrary;

// One collection, "Global", held here.
class TestSource : public wxRichTextAdvancedFindPresetCollectionSource
{
public:
    AdvancedFindPresetLibraryArray m_global;

    // The interface asks for a changeable array from a const method, where m_global is itself
    // const; hence the cast. Index 0 is the one collection, in step with the single name below,
    // and any other index gives null.
    AdvancedFindPresetLibraryArray* GetCollection(int collection) const override
    {
        return collection == 0 ? const_cast<AdvancedFindPresetLibraryArray*>(&m_global) : nullptr;
    }
    wxArrayString GetCollectionNames() const override { return wxArrayString(1, "Global"); }
    bool IsReadOnly(int) const override { return false; }
    wxRichTextStyleSheet* GetStyleSheet() const override { return nullptr; }
    int NewLibrary(wxWindow*, int) override { return -1; }
    bool DeleteLibrary(wxWindow*, int, int) override { return false; }
    bool RenameLibrary(wxWindow*, int, int) override { return false; }
    bool SaveCollection(int) override { return true; }
    bool SaveAll() override { return true; }
};

// One paragraph per text; a style name after "|" becomes the paragraph's style.
void Fill(wxRichTextBuffer& buffer, std::initializer_list<const char*> paragraphs)
{
    // BeforeFirst gives the whole string when there is no bar, and AfterFirst gives an empty one.
    // So "cat here" is all text with no style set, and "Title text|Heading 1" becomes the text
    // "Title text" in the style "Heading 1".
    for (const char* line : paragraphs) {
        buffer.AddParagraph(wxString::FromUTF8(line).BeforeFirst('|'));
        const wxString style = wxString::FromUTF8(line).AfterFirst('|');
        auto* paragraph = wxDynamicCast(buffer.GetChildren().GetLast()->GetData(), wxRichTextParagraph);
        if (!style.empty())
            paragraph->GetAttributes().SetParagraphStyleName(style);
    }
    buffer.UpdateRanges();
    // The buffer has to come in empty, or the count is too high. ASSERT_EQ returns from this
    // function only, so after a failure the calling test still runs on.
    ASSERT_EQ(paragraphs.size(), buffer.GetChildCount());
}

wxRichTextParagraph* First(wxRichTextBuffer& buffer)
{
    return wxDynamicCast(buffer.GetChildren().GetFirst()->GetData(), wxRichTextParagraph);
}

// Builds a preset whose name and search text are the same. The options in more are set before
// UpdateFlags runs, so that call sees the finished criteria; a new option belongs in the callback,
// not after the return.
Preset Find(const char* text, std::function<void(Preset&)> more = nullptr)
{
    Preset preset;
    preset.SetName(wxString::FromUTF8(text));
    preset.SetSearchText(wxString::FromUTF8(text));
    if (more)
        more(preset);
    preset.UpdateFlags(false);
    return preset;
}

TEST(MatchInParagraph, TextCriteria)
{
    struct Case
    {
        const char* paragraph;
        Preset preset;
        long from;
        long offset;
        long length;
    };
    // In "concatenate cat" the letters at 3 are inside a word, so the whole-word search goes on to
    // 12. In "le café" the é counts as one character, which gives 3 and 4. An expression sees the
    // text from the search offset on: "^cat" from 2 meets "t cat" and fails, although a "cat"
    // begins at 4.
    const Case cases[] = {
        {"The cat sat", Find("CAT"), 0, 4, 3},
        {"The Cat cat", Find("cat", [](Preset& p) { p.SetMatchCase(true); }), 0, 8, 3},
        {"concatenate cat", Find("cat", [](Preset& p) { p.SetMatchWholeWord(true); }), 0, 12, 3},
        {"concatenate", Find("cat", [](Preset& p) { p.SetMatchWholeWord(true); }), 0, -1, 0},
        {"cat cat", Find("cat"), 1, 4, 3},
        {"le café", Find("cafe", [](Preset& p) { p.SetMatchAccents(false); }), 0, 3, 4},
        {"le café", Find("cafe"), 0, -1, 0},
        {"cat cat", Find("^cat", [](Preset& p) { p.SetMatchRegEx(true); }), 0, 0, 3},
        {"cat cat", Find("^cat", [](Preset& p) { p.SetMatchRegEx(true); }), 2, -1, 0},
        {"born 1984 here", Find("[0-9]+", [](Preset& p) { p.SetMatchRegEx(true); }), 0, 5, 4},
        {"nothing here", Find("cat"), 0, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.paragraph) + " / " + c.preset.GetSearchText().ToStdString());
        wxRichTextBuffer buffer;
        Fill(buffer, {c.paragraph});
        // The search takes its preset by non-const reference and leaves captures in it, so each
        // row works on a copy of its const entry.
        Preset preset(c.preset);
        long length = 0;
        EXPECT_EQ(c.offset, MatchInParagraph(First(buffer), c.from, preset, length));
        if (c.offset != -1) {
            EXPECT_EQ(c.length, length);
        }
    }
}

// The expression run by the toolkit over a copy of the paragraph's text from the offset, on its own:
// the same place, length and sub-matches as the search through the paragraph's made text.
void ExpectAsTheRestAlone(wxRichTextParagraph* paragraph, long offset, const Preset& searched, long at, long length)
{
    Preset own(searched);
    // Cutting the text, and not passing a start position, is what makes ^ and word boundaries
    // count from the offset.
    wxString rest = ParagraphText(paragraph).Mid(static_cast<size_t>(offset));
    // The folded text must stay as long as the original, character for character, or the places
    // found in it would not fit the paragraph. With accents aside "mé" is still two characters.
    if (!own.GetMatchAccents())
        rest = StripAccents(rest, true);
    wxRegEx* expression = own.GetRegEx();
    ASSERT_TRUE(expression && expression->Matches(rest));
    size_t start = 0;
    size_t size = 0;
    ASSERT_TRUE(expression->GetMatch(&start, &size, 0));
    // The toolkit counts from the start of the cut text, so the offset is added back. For "what
    // who wh awhile" searched from 4, the rest is " who wh awhile", the match starts at 1 in it,
    // and 4 + 1 gives 5.
    EXPECT_EQ(at, offset + static_cast<long>(start));
    EXPECT_EQ(length, static_cast<long>(size));
    ASSERT_EQ(expression->GetMatchCount(), searched.GetCaptures().size());
    for (size_t i = 0; i < expression->GetMatchCount(); ++i)
        EXPECT_EQ(expression->GetMatch(rest, i), searched.GetCaptures()[i]) << "group " << i;
}

// Every match of a paragraph found from successive offsets through one made text, as a search
// lists them: the text folded once must give the places each offset's own folding gave.
TEST(MatchInParagraph, SuccessiveMatchesThroughOneMadeTextKeepTheirPlaces)
{
    struct Case
    {
        const char* paragraph;
        Preset preset;
        const char* expected;
    };
    const auto accentsAside = [](Preset& p) { p.SetMatchAccents(false); };
    const auto regEx = [](Preset& p) { p.SetMatchRegEx(true); };
    // Taking "ab1c22" with [0-9]*: at 0 and 1 the expression gives an empty match, at 2 it takes
    // "1", at 3 it is empty before "c", at 4 it takes "22", and at 6 it is empty at the end. The
    // search from 7 is past the text and finds nothing.
    const Case cases[] = {
        {"The theme, the THE.", Find("the", [](Preset& p) { p.SetMatchWholeWord(true); }), "0+3 11+3 15+3 "},
        {"The theme, the THE.", Find("THE"), "0+3 4+3 11+3 15+3 "},
        {"The theme, the THE.", Find("THE", [](Preset& p) { p.SetMatchCase(true); }), "15+3 "},
        {"ÉCLAIR éclair Éclair eclair", Find("éclair"), "0+6 7+6 14+6 "},
        {"ÉCLAIR éclair Éclair eclair", Find("eclair", accentsAside), "0+6 7+6 14+6 21+6 "},
        {"ÉCLAIR éclair Éclair eclair",
         Find("Eclair", [](Preset& p) {
             p.SetMatchAccents(false);
             p.SetMatchCase(true);
         }),
         "14+6 "},
        {"ÄRGER ärger Ärger", Find("ärger", [](Preset& p) { p.SetMatchWholeWord(true); }), "0+5 6+5 12+5 "},
        {"catcat cat", Find("cat"), "0+3 3+3 7+3 "},
        {"no match here", Find("cat"), ""},
        // Expressions: each offset's subject starts there, so its anchors and boundaries do too.
        {"cat cat", Find("^cat", regEx), "0+3 "},
        {"cat cat", Find("(^cat)", regEx), "0+3 "},
        {"cat cat", Find("cat$", regEx), "4+3 "},
        {"what who wh awhile", Find("\\mwh[a-z]+", regEx), "0+4 5+3 "},
        {"what who wh awhile", Find("wh[a-z]*\\M", regEx), "0+4 5+3 9+2 13+5 "},
        {"what who wh awhile", Find("\\ywh", regEx), "0+2 5+2 9+2 "},
        {"Smith, John; Doe, Jane", Find("(\\w+), (\\w+)", regEx), "0+11 13+9 "},
        {"ab1c22", Find("[0-9]*", regEx), "0+0 1+0 2+1 3+0 4+2 6+0 "},
        {"aa", Find("$", regEx), "2+0 "},
        {"mé mè me", Find("\\mm[a-z]", [](Preset& p) {
             p.SetMatchRegEx(true);
             p.SetMatchAccents(false);
         }),
         "0+2 3+2 6+2 "},
    };
    // Capitals beyond ASCII have a lower case only in a locale that knows them; the tests run in "C".
    const std::string previous = std::setlocale(LC_CTYPE, nullptr);
    // setlocale returns a pointer to storage that a later call may overwrite, which is why the
    // previous name was copied into a string first. Where the platform has no "C.UTF-8" locale the
    // call gives null, changes nothing, and the test fails here.
    ASSERT_NE(nullptr, std::setlocale(LC_CTYPE, "C.UTF-8"));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.paragraph) + " / " + c.preset.GetSearchText().ToStdString(wxConvUTF8));
        wxRichTextBuffer buffer;
        Fill(buffer, {c.paragraph});
        Preset preset(c.preset);
        wxRichTextParagraph* paragraph = First(buffer);
        qbParagraphMatchText prepared(paragraph);
        std::string found;
        for (long offset = 0;;) {
            long length = 0;
            const long at = MatchInParagraph(paragraph, offset, preset, length, prepared);
            // Each place as a search from that offset alone finds it.
            long alone = 0;
            // Compared before the break, so both ways must also agree that no match is left. The
            // lengths are compared after it, since a failed search has none to offer.
            EXPECT_EQ(at, MatchInParagraph(paragraph, offset, preset, alone));
            if (at == -1)
                break;
            EXPECT_EQ(length, alone);
            if (preset.GetMatchRegEx())
                ExpectAsTheRestAlone(paragraph, offset, preset, at, length);
            found += std::to_string(at) + "+" + std::to_string(length) + " ";
            // Goes on behind the match, and by at least one character: an empty match, such as 0+0
            // in "ab1c22", would otherwise be found at the same offset for ever.
            offset = at + std::max(1L, length);
        }
        EXPECT_EQ(c.expected, found);
    }
    // The locale belongs to the whole process, so other tests would inherit it. The loop above
    // uses no ASSERT of its own, and a failed row still gets here; an ASSERT put there would
    // return past this line.
    std::setlocale(LC_CTYPE, previous.c_str());
}

TEST(MatchInParagraph, AnExpressionLeavesItsSubMatchesForTheReplacement)
{
    wxRichTextBuffer buffer;
    Fill(buffer, {"Smith, John"});
    Preset preset = Find("(\\w+), (\\w+)", [](Preset& p) { p.SetMatchRegEx(true); });
    long length = 0;
    EXPECT_EQ(0, MatchInParagraph(First(buffer), 0, preset, length));
    ASSERT_EQ(3u, preset.GetCaptures().size());
    EXPECT_EQ("Smith", preset.GetCaptures()[1]);
    EXPECT_EQ("John", preset.GetCaptures()[2]);
}

TEST(MatchInParagraph, StyleCriteriaMatchTheWholeParagraph)
{
    struct Case
    {
        const char* paragraph;
        wxUint32 flags;
        const char* paragraphPatterns;
        const char* listPatterns;
        bool matches;
    };
    const Case cases[] = {
        {"Title text|Heading 1", Preset::FindParagraphStyle, "heading*", "", true},
        {"Body text|Normal", Preset::FindParagraphStyle, "heading*", "", false},
        {"Body text|Normal", Preset::FindParagraphStyle, "!Heading*", "", true},
        // A paragraph with no list style passes a list criterion and matches on its style alone.
        {"Body text|Normal", Preset::FindParagraphStyle | Preset::FindListStyle, "Normal", "Bullet*", true},
        {"Body text|Normal", Preset::FindListStyle, "", "Bullet*", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.paragraph);
        wxRichTextBuffer buffer;
        Fill(buffer, {c.paragraph});
        Preset preset;
        preset.SetFlags(c.flags);
        preset.SetSearchParagraphStyle(c.paragraphPatterns);
        preset.SetSearchListStyle(c.listPatterns);
        long length = 0;
        // From any offset in the paragraph the match is all of it.
        const long found = MatchInParagraph(First(buffer), 3, preset, length);
        // The match begins at 0 although the search began at 3. A caller going on from here has to
        // step over the whole length; a step of one would find the same paragraph again.
        EXPECT_EQ(c.matches ? 0 : -1, found);
        if (c.matches) {
            // The paragraph's range takes in its closing position as well as its text, so "Title
            // text" has 10 characters and a length of 11.
            EXPECT_EQ(First(buffer)->GetRange().GetLength(), length);
        }
    }
}

TEST(MatchInParagraph, CharacterStylesNarrowATextMatchToRunsThatCarryThem)
{
    wxRichTextBuffer buffer;
    Fill(buffer, {"a bold word and bold"});
    wxRichTextAttr strong;
    strong.SetCharacterStyleName("Strong");
    // Both ends of the range are included: 16 to 19 are the four letters of the last "bold". This
    // is the buffer's first paragraph, so buffer positions and offsets in the paragraph are the
    // same numbers.
    buffer.SetStyle(wxRichTextRange(16, 19), strong);
    const auto preset = [](const char* text) {
        return Find(text, [](Preset& p) {
            p.SetFlags(Preset::FindCharacterStyle);
            p.SetSearchCharacterStyle("Strong");
        });
    };
    Preset bold = preset("bold");
    long length = 0;
    // The first "bold" is plain: the search moves on to the one in the style.
    EXPECT_EQ(16, MatchInParagraph(First(buffer), 0, bold, length));
    EXPECT_EQ(4, length);
    Preset word = preset("word");
    EXPECT_EQ(-1, MatchInParagraph(First(buffer), 0, word, length));
    // Without a text, the styled run itself is the match.
    Preset any;
    any.SetFlags(Preset::FindCharacterStyle);
    any.SetSearchCharacterStyle("Strong");
    EXPECT_EQ(16, MatchInParagraph(First(buffer), 0, any, length));
    EXPECT_EQ(4, length);
}

TEST(FindInContainer, TheSearchGoesOnFromParagraphToParagraph)
{
    wxRichTextBuffer buffer;
    Fill(buffer, {"no match", "cat here", "and a cat"});
    Preset preset = Find("cat");
    long length = 0;
    // FindInContainer works in positions of the container, not offsets in a paragraph. Each
    // paragraph takes one position more than its text, so "no match" fills 0 to 8, the second
    // starts at 9 and the third at 18.
    const long second = buffer.GetChildren().Item(1)->GetData()->GetRange().GetStart();
    const long third = buffer.GetChildren().Item(2)->GetData()->GetRange().GetStart();
    EXPECT_EQ(second, FindInContainer(&buffer, 0, preset, length));
    EXPECT_EQ(third + 6, FindInContainer(&buffer, second + 1, preset, length));
    EXPECT_EQ(-1, FindInContainer(&buffer, third + 7, preset, length));
    EXPECT_EQ(-1, FindInContainer(&buffer, 10000, preset, length));
}

Preset Replace(const char* find, const char* replace, std::function<void(Preset&)> more = nullptr)
{
    Preset preset;
    // The name is more than a label: exceptions refer to a preset by it, so "colour to color" here
    // has to be spelled the same in the exception.
    preset.SetName(wxString(find) + " to " + replace);
    preset.SetSearchText(find);
    preset.SetReplaceText(replace);
    if (more)
        more(preset);
    return preset;
}

TEST(ApplyPresetsToContainer, SelectedEnabledPresetsReplaceEveryMatchUnlessAnExceptionKeepsIt)
{
    struct Case
    {
        const char* what;
        std::function<void(Library&)> set;
        const char* selection;
        int count;
        const char* text;
    };
    // Without options the text holds five matches: "colour" and the start of "colours" in the
    // first paragraph, two in the second, and "Colour" in the third, case being ignored. Whole
    // words drops "colours" and matching case drops "Colour", leaving four each; the
    // whole-paragraph exception keeps two and leaves three.
    const Case cases[] = {
        {"whole words, every paragraph",
         [](Library& l) {
             l.GetPresets().Add(Replace("colour", "color", [](Preset& p) { p.SetMatchWholeWord(true); }));
         },
         "Global/House*", 4, "The color of colours\nA color, a color.\ncolor me"},
        {"case matters",
         [](Library& l) {
             l.GetPresets().Add(Replace("colour", "color", [](Preset& p) { p.SetMatchCase(true); }));
         },
         "Global/House style", 4, "The color of colors\nA color, a color.\nColour me"},
        {"disabled presets do nothing",
         [](Library& l) {
             Preset preset = Replace("colour", "color");
             preset.SetEnabled(false);
             l.GetPresets().Add(preset);
         },
         "Global/*", 0, "The colour of colours\nA colour, a colour.\nColour me"},
        {"(none) selects nothing", [](Library& l) { l.GetPresets().Add(Replace("colour", "color")); },
         "(none)", 0, "The colour of colours\nA colour, a colour.\nColour me"},
        {"other libraries are not selected",
         [](Library& l) { l.GetPresets().Add(Replace("colour", "color")); }, "Project/*", 0,
         "The colour of colours\nA colour, a colour.\nColour me"},
        {"a whole-paragraph exception keeps its paragraph",
         [](Library& l) {
             l.GetPresets().Add(Replace("colour", "color"));
             l.GetExceptions().Add(
                 wxRichTextAdvancedFindException("colour to color", "a colour, a colour.", false, true));
         },
         "Global/House style", 3, "The color of colors\nA colour, a colour.\ncolor me"},
        {"a word exception keeps only that word",
         [](Library& l) {
             l.GetPresets().Add(Replace("colours", "hues"));
             l.GetPresets().Add(Replace("colour", "tint", [](Preset& p) { p.SetMatchCase(true); }));
             l.GetExceptions().Add(wxRichTextAdvancedFindException("colour to tint", "colour", true, false));
         },
         "Global/House style", 1, "The colour of hues\nA colour, a colour.\nColour me"},
        {"an excepted match leaves the later ones of its paragraph to be replaced",
         [](Library& l) {
             // The exception is held against the whole match: "colour" is kept, while "colours" is
             // not the same text and becomes "hue". Case is ignored here, so "Colour" in the third
             // paragraph is kept as well.
             l.GetPresets().Add(Replace("colou?rs?", "hue", [](Preset& p) { p.SetMatchRegEx(true); }));
             l.GetExceptions().Add(wxRichTextAdvancedFindException("colou?rs? to hue", "colour", false, false));
         },
         "Global/House style", 1, "The colour of hue\nA colour, a colour.\nColour me"},
        {"an empty replacement removes every match",
         [](Library& l) { l.GetPresets().Add(Replace("colour", "")); }, "Global/House style", 5,
         "The  of s\nA , a .\n me"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestSource source;
        Library library("House style");
        c.set(library);
        source.m_global.Add(library);
        wxRichTextBuffer buffer;
        Fill(buffer, {"The colour of colours", "A colour, a colour.", "Colour me"});
        EXPECT_EQ(c.count, ApplyPresetsToContainer(source, &buffer, c.selection, nullptr, nullptr));
        EXPECT_EQ(c.text, buffer.GetText());
        // The stored presets are not prepared in place.
        EXPECT_TRUE(*source.m_global[0] == library);
    }
}

TEST(ApplyPresetsToContainer, AStyleOnlyPresetRestylesEachMatchingParagraphOnce)
{
    TestSource source;
    Library library("Styles");
    Preset preset;
    preset.SetName("Headings to titles");
    preset.SetFlags(Preset::FindParagraphStyle | Preset::ReplaceParagraphStyle);
    preset.SetSearchParagraphStyle("Heading 1");
    preset.SetReplaceParagraphStyle("Title");
    library.GetPresets().Add(preset);
    source.m_global.Add(library);
    // Declared before the buffer so that it outlives it; the buffer holds only a pointer to the
    // sheet and does not own it.
    wxRichTextStyleSheet sheet;
    auto* title = new wxRichTextParagraphStyleDefinition("Title");
    sheet.AddParagraphStyle(title);
    wxRichTextBuffer buffer;
    buffer.SetStyleSheet(&sheet);
    Fill(buffer, {"One|Heading 1", "Body|Normal", "Two|Heading 1"});
    // Once restyled, a paragraph is named "Title" and no longer meets "Heading 1", so it cannot be
    // counted a second time; two headings give two.
    EXPECT_EQ(2, ApplyPresetsToContainer(source, &buffer, "Global/Styles", &sheet, &sheet));
    const char* expected[] = {"Title", "Normal", "Title"};
    size_t i = 0;
    for (wxRichTextObjectList::compatibility_iterator node = buffer.GetChildren().GetFirst(); node;
         node = node->GetNext(), ++i)
        EXPECT_EQ(expected[i], node->GetData()->GetAttributes().GetParagraphStyleName()) << i;
    EXPECT_EQ("One\nBody\nTwo", buffer.GetText());
    buffer.SetStyleSheet(nullptr);
}

} // namespace
