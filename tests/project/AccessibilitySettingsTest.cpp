/*
 * Checks the accessibility settings of a project: their default style mappings, the lookup of a
 * mapping by style name, lexicon file names, copying and comparing, and the stored form. The
 * stream tests build the expected bytes by hand from single records and compare them with what the
 * settings write, then feed bytes back through the reader. The stored form is a header group with
 * the two counts and the plain options, followed by one group for each mapping and one for each
 * lexicon, each closed by an end record. A failed read has to leave the settings as they were,
 * both alone and as part of a whole project.
 */
#include "ProjectFileSupport.h"

#include "project/qbAccessibilitySettings.h"
#include "project/qbProject.h"

#include <gtest/gtest.h>

using namespace quobe::test;

namespace {

// Returns the bytes that the settings write, so that they can be compared with records put
// together by hand.
Bytes Written(const qbAccessibilitySettings& settings)
{
    return WrittenBy([&settings](wxOutputStream& out) { return settings.Write(out); });
}

// Passes on the reader's own answer, which the tests check together with the state of the settings
// afterwards.
bool Read(qbAccessibilitySettings& settings, const Bytes& bytes)
{
    return ReadBy(bytes, [&settings](wxInputStream& in) { return settings.Read(in); });
}

// Builds the header group by hand. Apart from the counts it holds the values of new settings, so
// it matches only settings whose plain options are unchanged. The key of the mapping count can be
// replaced to imitate older data.
Bytes Header(long mappings, long lexicons, const std::string& countKey = "section-mapping-count")
{
    return LongRecord(countKey, mappings) + LongRecord("lexicon-count", lexicons) +
           BoolRecord("use-captions", false) + BoolRecord("use-description-as-caption-details", false) +
           BoolRecord("caption-avoid-page-breaks", true) + BoolRecord("generate-sections", false) +
           BoolRecord("generate-phrase-tags", false) + BoolRecord("generate-smil-for-tts", false) +
           StringRecord("caption-styles-after", "*Caption*") + StringRecord("caption-styles-before", "") +
           StringRecord("narration-highlight-character-style", "(none)") + kEnd;
}

TEST(AccessibilitySettingsTest, NewSettingsHoldTheDefaultMappingsInOrderAndResetRestoresThem)
{
    qbAccessibilitySettings settings;
    EXPECT_FALSE(settings.m_useCaptions);
    EXPECT_TRUE(settings.m_captionAvoidPageBreaks);
    EXPECT_EQ("*Caption*", settings.m_captionStylesAfter);
    EXPECT_EQ("", settings.m_captionStylesBefore);
    EXPECT_EQ("(none)", settings.m_narrationHighlightCharacterStyle);
    EXPECT_TRUE(settings.m_lexicons.empty());

    // The order is part of the contract, because a lookup returns the first mapping that matches.
    const char* const patterns[] = {
        "Heading 1*",        "Chapter*",        "Appendix*",      "Acknowledg*ments*",
        "Endnotes Heading*", "Endnotes Group*", "Index Heading*", "Index Group Heading*",
        "TOC Heading*",      "Heading 2*",      "Heading 3*",     "Heading 4*",
        "Emphasis*",         "Strong*",         "Definition*",    "Code*",
        "Sample*",           "Keyboard*",       "Variable*"};
    ASSERT_EQ(19u, settings.m_styleMappings.size());
    for (size_t i = 0; i < 19; ++i) {
        EXPECT_EQ(patterns[i], settings.m_styleMappings[i]->m_styleName) << i;
        // The first twelve patterns, up to "Heading 4*", are of kind 0, and the seven from
        // "Emphasis*" on are of kind 1.
        EXPECT_EQ(i < 12 ? 0 : 1, settings.m_styleMappings[i]->m_kind) << i;
    }
    struct Row
    {
        size_t index;
        int level;
        const char* epubType;
        const char* headingEpubType;
        const char* tag;
        int insertBehaviour;
    };
    // These rows are a sample with the values that differ between mappings. The table of contents
    // at index 8 is the one here with the "nav" tag and an insert behaviour of 1, and mappings of
    // kind 1 have level 0.
    const Row rows[] = {
        {0, 1, "chapter", "title", "section", 0},
        {3, 1, "acknowledgments", "title", "section", 0},
        {4, 1, "rearnotes", "title", "section", 0},
        {5, 2, "", "title", "section", 0},
        {8, 1, "toc", "title", "nav", 1},
        {11, 4, "", "", "section", 0},
        {12, 0, "", "", "em", 0},
        {18, 0, "", "", "var", 0},
    };
    for (const Row& row : rows) {
        const wxRichTextHTMLStyleMappingItem& mapping = *settings.m_styleMappings[row.index];
        EXPECT_EQ(row.level, mapping.m_level) << row.index;
        EXPECT_EQ(row.epubType, mapping.m_epubType) << row.index;
        EXPECT_EQ(row.headingEpubType, mapping.m_headingEpubType) << row.index;
        EXPECT_EQ(row.tag, mapping.m_tag) << row.index;
        EXPECT_EQ(row.insertBehaviour, mapping.m_insertBehaviour) << row.index;
    }

    // The list is damaged in three ways, by an edited, a removed and an added mapping, so a reset
    // that merely refilled missing entries would not pass.
    const qbAccessibilitySettings fresh;
    settings.m_styleMappings[0]->m_tag = "div";
    settings.m_styleMappings.erase(settings.m_styleMappings.begin() + 3);
    settings.m_styleMappings.push_back(std::make_unique<wxRichTextHTMLStyleMappingItem>("Mine*", "i", ""));
    EXPECT_NE(fresh, settings);
    settings.ResetStyleMappings();
    EXPECT_EQ(fresh, settings);
}

TEST(AccessibilitySettingsTest, StyleNamesFindTheFirstMappingOfTheirKind)
{
    qbAccessibilitySettings settings;
    EXPECT_EQ(settings.m_styleMappings[0].get(), settings.FindStyleMapping("Heading 1 Numbered", 0));
    // The name begins with "Emphasis", so "Strong*" at index 13 does not match it, as a pattern
    // has to fit from the start of the name.
    EXPECT_EQ(settings.m_styleMappings[12].get(), settings.FindStyleMapping("Emphasis Strong", 1));
    // The same name finds nothing when the other kind is asked for.
    EXPECT_EQ(nullptr, settings.FindStyleMapping("Emphasis Strong", 0));
    EXPECT_EQ(settings.m_styleMappings[9].get(), settings.FindStyleMapping("Heading 2", 0));
    // The comparison is case-sensitive.
    EXPECT_EQ(nullptr, settings.FindStyleMapping("heading 2", 0));
    EXPECT_EQ(nullptr, settings.FindStyleMapping("Normal", 0));

    // Several patterns, untrimmed: " Chapter*" needs its leading space.
    settings.m_styleMappings[0]->m_styleName = "Part*| Chapter*";
    settings.ClearMappingMatchers();
    EXPECT_EQ(settings.m_styleMappings[0].get(), settings.FindStyleMapping("Part One", 0));
    // "Chapter One" has no leading space, so the second pattern of mapping 0 fails and the search
    // goes on to "Chapter*" in mapping 1.
    EXPECT_EQ(settings.m_styleMappings[1].get(), settings.FindStyleMapping("Chapter One", 0));

    // An edit takes effect only once the cached matchers are cleared.
    settings.m_styleMappings[0]->m_styleName = "Title*";
    // The earlier lookup left a matcher for "Part*" behind, and that one still answers although
    // the pattern has been changed.
    EXPECT_EQ(settings.m_styleMappings[0].get(), settings.FindStyleMapping("Part One", 0));
    EXPECT_EQ(nullptr, settings.FindStyleMapping("Title Page", 0));
    settings.ClearMappingMatchers();
    EXPECT_EQ(nullptr, settings.FindStyleMapping("Part One", 0));
    EXPECT_EQ(settings.m_styleMappings[0].get(), settings.FindStyleMapping("Title Page", 0));
}

TEST(AccessibilitySettingsTest, LexiconFileNames)
{
    qbAccessibilitySettings settings;
    const struct
    {
        int type;
        const char* fileName;
        // Types 1 and 2 get a generated name from the one-based position and the language, so
        // index 0 with "fr" becomes "lexicon1-fr.pls" and a file name of their own is ignored.
        // Without a language the hyphen goes too. Type 0 keeps its own file name.
        const char* language;
    } lexicons[] = {{1, "", "fr"}, {1, "ignored.pls", "en-GB"}, {2, "", ""}, {0, "names.pls", "de"}};
    for (const auto& entry : lexicons) {
        auto lexicon = std::make_unique<qbEpubLexicon>();
        lexicon->m_type = entry.type;
        lexicon->m_fileName = entry.fileName;
        lexicon->m_language = entry.language;
        settings.m_lexicons.push_back(std::move(lexicon));
    }
    EXPECT_EQ("lexicon1-fr.pls", settings.GetLexiconFileName(0));
    EXPECT_EQ("lexicon2-en-GB.pls", settings.GetLexiconFileName(1));
    EXPECT_EQ("lexicon3.pls", settings.GetLexiconFileName(2));
    EXPECT_EQ("names.pls", settings.GetLexiconFileName(3));
    // An index past the end gives an empty name.
    EXPECT_EQ("", settings.GetLexiconFileName(4));
}

TEST(AccessibilitySettingsTest, EqualityAndCopies)
{
    qbAccessibilitySettings first;
    first.m_lexicons.push_back(std::make_unique<qbEpubLexicon>());
    first.m_lexicons[0]->m_alphabet = "ipa";
    // The lookup fills the cached matcher of the first mapping, so that the checks below can show
    // that copies leave it out and that equality ignores it.
    first.FindStyleMapping("Heading 1", 0);

    qbAccessibilitySettings copy(first);
    EXPECT_EQ(first, copy);
    EXPECT_EQ(nullptr, copy.m_styleMappings[0]->m_matcher.get());
    // A copy owns lexicons of its own, which is why the edits to the copies below do not reach the
    // original.
    EXPECT_NE(first.m_lexicons[0].get(), copy.m_lexicons[0].get());

    qbAccessibilitySettings otherAlphabet(first);
    otherAlphabet.m_lexicons[0]->m_alphabet = "x-sampa";
    EXPECT_FALSE(first.IsEqual(otherAlphabet));

    qbAccessibilitySettings otherBehaviour(first);
    // Index 8 is the table of contents heading, whose default is 1, so 0 is a real change.
    otherBehaviour.m_styleMappings[8]->m_insertBehaviour = 0;
    EXPECT_NE(first, otherBehaviour);
    qbAccessibilitySettings otherCase(first);
    otherCase.m_captionStylesAfter = "*caption*";
    EXPECT_NE(first, otherCase);
    qbAccessibilitySettings otherSmil(first);
    otherSmil.m_generateSmilForTts = true;
    EXPECT_NE(first, otherSmil);

    // Assignment has to replace the differing option and make the two equal again.
    otherSmil = first;
    EXPECT_EQ(first, otherSmil);
}

TEST(AccessibilitySettingsTest, GroupsAreWrittenHeaderMappingsThenLexicons)
{
    qbAccessibilitySettings empty;
    // Without mappings and lexicons the header group is all that is written.
    empty.m_styleMappings.clear();
    EXPECT_EQ(Header(0, 0), Written(empty));

    qbAccessibilitySettings one = empty;
    // The records expected below show what this constructor fills in by itself: the tag "section",
    // insert behaviour 0 and kind 0.
    one.m_styleMappings.push_back(std::make_unique<wxRichTextHTMLStyleMappingItem>(2, "Part*", "part"));
    one.m_styleMappings[0]->m_headingEpubType = "title";
    auto lexicon = std::make_unique<qbEpubLexicon>();
    lexicon->m_type = 1;
    lexicon->m_projectStringTable = "Names";
    lexicon->m_language = "fr";
    lexicon->m_alphabet = "ipa";
    one.m_lexicons.push_back(std::move(lexicon));
    // The order of the records inside a group is fixed too, and empty strings are written rather
    // than left out. The global string table was not set and appears as "(none)".
    const Bytes expected =
        Header(1, 1) + LongRecord("section-mapping-level", 2) + StringRecord("section-style-name", "Part*") +
        StringRecord("section-epub-type", "part") + StringRecord("section-epub-type-heading", "title") +
        StringRecord("section-tag", "section") + LongRecord("section-insert-behaviour", 0) +
        LongRecord("mapping-kind", 0) + kEnd + LongRecord("lexicon-type", 1) +
        StringRecord("lexicon-filename", "") + StringRecord("lexicon-project-string-table", "Names") +
        StringRecord("lexicon-global-string-table", "(none)") + StringRecord("lexicon-language", "fr") +
        StringRecord("lexicon-alphabet", "ipa") + kEnd;
    EXPECT_EQ(expected, Written(one));

    qbAccessibilitySettings read;
    // The hand-made bytes are read rather than the written ones, so the reader is tested against
    // the format and not just against the writer.
    ASSERT_TRUE(Read(read, expected));
    EXPECT_EQ(one, read);
}

TEST(AccessibilitySettingsTest, OlderKeysAndUnknownKeysAreUnderstood)
{
    // The older count key is accepted, "section-kind" is taken as the tag, and "later-key" is
    // passed over without failing the read.
    const Bytes older = Header(1, 0, "style-mapping-count") + StringRecord("section-style-name", "Part*") +
                        StringRecord("section-kind", "aside") + StringRecord("later-key", "x") + kEnd;
    qbAccessibilitySettings read;
    ASSERT_TRUE(Read(read, older));
    ASSERT_EQ(1u, read.m_styleMappings.size());
    EXPECT_EQ("aside", read.m_styleMappings[0]->m_tag);
    // The group has no level record, so the level is 0.
    EXPECT_EQ(0, read.m_styleMappings[0]->m_level);
}

TEST(AccessibilitySettingsTest, DamagedGroupsChangeNothing)
{
    qbAccessibilitySettings source;
    // An option that differs from its default would show up if a failed read had applied the
    // header before giving up.
    source.m_useCaptions = true;
    source.m_lexicons.push_back(std::make_unique<qbEpubLexicon>());
    const Bytes good = Written(source);
    const struct
    {
        const char* name;
        // The first case promises two billion mappings with one bare end record to follow, so the
        // count cannot be used to reserve memory. The last one gives a string a length of nearly 2
        // GB with a single byte behind it.
        Bytes bytes;
    } cases[] = {
        {"more mappings than groups", Header(2000000000, 0) + kEnd},
        {"negative count", Header(-1, 0)},
        {"string length beyond the data", Header(1, 0) + Text("string") + U32(0x7FFFFFF0) + "x"},
    };
    const qbAccessibilitySettings fresh;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        qbAccessibilitySettings settings;
        EXPECT_FALSE(Read(settings, c.bytes));
        EXPECT_EQ(fresh, settings);
    }
    // Every shorter prefix of a good stream is tried, from no bytes to all but the last, so a cut
    // at a record boundary is covered as well as one inside a record.
    for (size_t length = 0; length < good.size(); ++length) {
        qbAccessibilitySettings settings;
        EXPECT_FALSE(Read(settings, good.substr(0, length))) << length;
        EXPECT_EQ(fresh, settings) << length;
    }
}

TEST(AccessibilitySettingsTest, ADamagedAccessibilityBlockKeepsDefaultsAndTheRecords)
{
    qbProject source;
    qbQuobeProjectData& data = source.GetProjectData();
    // Compression is off so that the pattern can be found as plain text in the bytes.
    data.m_compressProject = false;
    data.m_gridSize = 30;
    data.m_accessibilitySettings.m_generateSections = true;
    // This edits the last mapping, which lies behind the cut, while the changed section option
    // lies in front of it and would show if the block were applied in part.
    data.m_accessibilitySettings.m_styleMappings[18]->m_tag = "samp";
    const Bytes good = WrittenBy([&source](wxOutputStream& out) { return source.WriteProperties(out); });
    // The cut falls inside the last mapping, after its length has been written but before its
    // text.
    const size_t cut = good.find("Variable*");
    ASSERT_NE(Bytes::npos, cut);

    qbProject project;
    LogCapture log;
    // The damaged block does not fail the read of the project. It is reported as a warning, and
    // the grid size that came before it is kept.
    ASSERT_TRUE(
        ReadBy(good.substr(0, cut), [&project](wxInputStream& in) { return project.ReadProperties(in); }));
    EXPECT_FALSE(log.m_warnings.empty());
    EXPECT_EQ(qbAccessibilitySettings(), project.GetProjectData().m_accessibilitySettings);
    EXPECT_EQ(30, project.GetProjectData().m_gridSize);
}

} // namespace
