/*
 * Builds small pronunciation lexicons in memory, sends them through each stored form and compares
 * what comes back. The XML and binary tests work on memory streams, while the CereVoice tests need
 * a temporary folder because export and import take file paths. SmallLexicon supplies the shared
 * content, so the expected texts and positions further down depend on its entries and their order.
 * Round trips are judged by lexicon equality, by single fields or by writing the result again and
 * comparing the bytes.
 */
#include "speech/wxTTSLexicon.h"

#include "foundation/wxVariantStream.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <wx/datstrm.h>
#include <wx/ffile.h>
#include <wx/mstream.h>

#include <string>

namespace {

// With a null alphabet the entry gets no alphabet attribute at all, which is how spellings and
// aliases are made here. Phoneme texts pass one, and it is what a selection such as "ipa" is
// matched against.
wxTTSLexiconEntryData Text(const char* text, const char* alphabet = nullptr)
{
    wxTTSLexiconEntryData data;
    data.m_text = wxString::FromUTF8(text);
    if (alphabet)
        SetAttribute(data.m_attributes, "alphabet", alphabet);
    return data;
}

// Two lexemes in two alphabets, one with an alias, and text that needs escaping.
wxTTSLexicon SmallLexicon()
{
    // The order of the three entries matters to the callers: the round trip test looks for tomato
    // at position 0 and the shop at position 1.
    wxTTSLexicon lexicon;
    lexicon.m_info.m_name = "Names";
    lexicon.m_info.m_language = "en";
    lexicon.m_info.m_alphabet = "ipa";
    wxTTSLexiconEntry tomato;
    tomato.m_spellings.push_back(Text("tomato"));
    wxTTSLexiconEntryPhoneme first;
    first.m_texts.push_back(Text("t\u0259\u02C8m\u0251\u02D0to\u028A", "ipa"));
    // The preference belongs to the pronunciation, whereas the alphabet belongs to the text inside
    // it. The round trip test reads each back from its own attribute list.
    SetAttribute(first.m_attributes, "prefer", "true");
    tomato.m_pronunciations.push_back(first);
    wxTTSLexiconEntryPhoneme second;
    second.m_texts.push_back(Text("t@meItoU", "x-sampa"));
    tomato.m_pronunciations.push_back(second);
    tomato.m_example = "A <ripe> tomato";
    SetAttribute(tomato.m_attributes, "xml:id", "tomato1");
    lexicon.m_entries.push_back(tomato);

    wxTTSLexiconEntry company;
    // The ampersand here and the angle brackets in the tomato example must be escaped by the
    // writer, or the XML would not parse again.
    company.m_spellings.push_back(Text("B&Q"));
    company.m_aliases.push_back(Text("B and Q"));
    company.m_comments = "the shop";
    lexicon.m_entries.push_back(company);

    // With neither an alias nor an ipa pronunciation, this entry has nothing left to say in an
    // export limited to ipa, so the exact output has no lexeme for it.
    wxTTSLexiconEntry onlySampa;
    onlySampa.m_spellings.push_back(Text("data"));
    wxTTSLexiconEntryPhoneme sampa;
    sampa.m_texts.push_back(Text("deIt@", "x-sampa"));
    onlySampa.m_pronunciations.push_back(sampa);
    lexicon.m_entries.push_back(onlySampa);
    return lexicon;
}

// The check on writing is an EXPECT because the ASSERT macros return without a value and cannot be
// used in a function that returns a string. After a failed write the bytes produced so far are
// still returned.
std::string WritePLS(const wxTTSLexicon& lexicon, const wxString& selection)
{
    wxMemoryOutputStream stream;
    EXPECT_TRUE(lexicon.WritePLS(stream, selection));
    // CopyTo fills memory that already exists, so the string is first sized to the number of bytes
    // written.
    std::string bytes(stream.GetLength(), '\0');
    stream.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

bool ReadPLS(wxTTSLexicon& lexicon, const std::string& bytes)
{
    // The stream reads directly from the string's memory without copying it, so the string must
    // outlive the read.
    wxMemoryInputStream stream(bytes.data(), bytes.size());
    return lexicon.ReadPLS(stream, true);
}

} // namespace

TEST(Lexicon, PLSOutputForOneAlphabetIsExact)
{
    const wxTTSLexicon lexicon = SmallLexicon();
    // Since the root element names ipa as the alphabet, the ipa phoneme carries no alphabet
    // attribute of its own. The x-sampa pronunciation of tomato is dropped but its lexeme stays.
    // The shop has no pronunciation and is kept for its alias, with its comment written as an XML
    // comment.
    EXPECT_EQ(WritePLS(lexicon, "ipa"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<lexicon version=\"1.0\" xmlns=\"http://www.w3.org/2005/01/pronunciation-lexicon\" "
              "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
              "xsi:schemaLocation=\"http://www.w3.org/2005/01/pronunciation-lexicon "
              "http://www.w3.org/TR/2007/CR-pronunciation-lexicon-20071212/pls.xsd\" alphabet=\"ipa\" xml:lang=\"en\">\n"
              "  <lexeme xml:id=\"tomato1\">\n"
              "    <grapheme>tomato</grapheme>\n"
              "    <phoneme prefer=\"true\">t\u0259\u02C8m\u0251\u02D0to\u028A</phoneme>\n"
              "    <example>A &lt;ripe&gt; tomato</example>\n"
              "  </lexeme>\n"
              "  <lexeme>\n"
              "    <grapheme>B&amp;Q</grapheme>\n"
              "    <alias>B and Q</alias>\n"
              "    <!-- the shop -->\n"
              "  </lexeme>\n"
              "</lexicon>\n");
}

TEST(Lexicon, PLSRoundTripKeepsEveryAlphabet)
{
    const wxTTSLexicon lexicon = SmallLexicon();
    const std::string written = WritePLS(lexicon, "*");
    // The document's alphabet is ipa, so a phoneme in another alphabet has to name its own.
    // Without that attribute it would be read back as ipa.
    EXPECT_NE(written.find("<phoneme alphabet=\"x-sampa\">deIt@</phoneme>"), std::string::npos);
    wxTTSLexicon read;
    ASSERT_TRUE(ReadPLS(read, written));
    // This is an ASSERT because the checks below index into the entries and would run past the end
    // of a shorter list.
    ASSERT_EQ(read.m_entries.size(), 3u);
    EXPECT_EQ(read.m_info.m_alphabet, "ipa");
    EXPECT_EQ(read.m_entries[1].m_spellings[0].m_text, "B&Q");
    EXPECT_EQ(read.m_entries[1].m_comments, "the shop");
    EXPECT_EQ(read.m_entries[0].m_example, "A <ripe> tomato");
    EXPECT_EQ(read.m_entries[0].m_pronunciations.size(), 2u);
    EXPECT_EQ(GetAttribute(read.m_entries[0].m_pronunciations[1].m_texts[0].m_attributes, "alphabet"), "x-sampa");
    EXPECT_EQ(GetAttribute(read.m_entries[0].m_pronunciations[0].m_attributes, "prefer"), "true");
    // The namespaces read back reproduce the same document.
    EXPECT_EQ(WritePLS(read, "*"), written);

    wxTTSLexicon unknown;
    // Neither the root nor the phoneme names an alphabet here, so the reader files the text under
    // "unknown". A prefer value of "false" is not stored, which leaves it the same as no
    // attribute.
    ASSERT_TRUE(ReadPLS(unknown, "<lexicon><lexeme><grapheme>a</grapheme><phoneme prefer=\"false\">x</phoneme>"
                                 "</lexeme></lexicon>"));
    EXPECT_EQ(GetAttribute(unknown.m_entries[0].m_pronunciations[0].m_texts[0].m_attributes, "alphabet"), "unknown");
    EXPECT_FALSE(HasAttribute(unknown.m_entries[0].m_pronunciations[0].m_attributes, "prefer"));
}

TEST(Lexicon, HostilePLSIsRefusedAndChangesNothing)
{
    // The inputs cover an external entity, nested entities, mismatched tags and an empty document.
    // The nested one would expand to only 6 x 6 x 10 = 360 characters, so it must be refused even
    // though its text is short.
    const char* const documents[] = {
        "<?xml version=\"1.0\"?><!DOCTYPE lexicon [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
        "<lexicon><lexeme><grapheme>&x;</grapheme><alias>a</alias></lexeme></lexicon>",
        "<?xml version=\"1.0\"?><!DOCTYPE lexicon [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;\">"
        "<!ENTITY c \"&b;&b;&b;&b;&b;&b;\">]><lexicon><lexeme><grapheme>&c;</grapheme></lexeme></lexicon>",
        "<lexicon><lexeme><grapheme>unclosed</lexeme>",
        "",
    };
    for (const char* document : documents)
    {
        // The target starts out filled, so a reader that cleared it or added entries before
        // noticing the error would fail the comparison with a new SmallLexicon.
        wxTTSLexicon lexicon = SmallLexicon();
        EXPECT_FALSE(ReadPLS(lexicon, document)) << document;
        EXPECT_TRUE(lexicon == SmallLexicon()) << document;
    }
    // This makes 100000 nested elements that are never closed. Code that recurses once per level
    // could use up the stack, so the read has to return false instead of crashing.
    std::string deep;
    for (int i = 0; i < 100000; ++i)
        deep += "<a>";
    wxTTSLexicon lexicon;
    EXPECT_FALSE(ReadPLS(lexicon, "<lexicon>" + deep));
}

TEST(Lexicon, StoredFormRoundTripAndTruncation)
{
    wxTTSLexiconArray lexicons{SmallLexicon(), SmallLexicon()};
    // Different names make the two lexicons unequal, so a swapped order or a record read twice
    // shows up in the comparisons.
    lexicons[1].m_info.m_name = "Other";
    wxMemoryOutputStream output;
    {
        wxDataOutputStream data(output);
        wxVariantStream records(&output, &data);
        WriteLexicons(records, lexicons);
    }
    std::string bytes(output.GetLength(), '\0');
    output.CopyTo(bytes.data(), bytes.size());

    // Every call builds its own streams and therefore starts at the first byte of the stored data.
    const auto read = [](const std::string& stored, wxTTSLexiconArray& list) {
        wxMemoryInputStream input(stored.data(), stored.size());
        wxDataInputStream data(input);
        wxVariantStream records(&input, &data);
        return ReadLexicons(records, list);
    };
    wxTTSLexiconArray back;
    ASSERT_TRUE(read(bytes, back));
    ASSERT_EQ(back.size(), 2u);
    EXPECT_TRUE(back[0] == lexicons[0]);
    EXPECT_TRUE(back[1] == lexicons[1]);

    // A stream cut anywhere reads without a crash and never yields more than was written.
    for (size_t cut : {size_t(0), size_t(5), bytes.size() / 3, bytes.size() / 2, bytes.size() - 1})
    {
        wxTTSLexiconArray partial;
        // A cut stream still gives true, even at length 0, so the return value does not tell a
        // caller that records were lost. The shortened string is a temporary that lasts until the
        // end of this statement, long enough for the stream reading from it.
        EXPECT_TRUE(read(bytes.substr(0, cut), partial));
        EXPECT_LE(partial.size(), 2u);
    }
}

TEST(Lexicon, IndexSortingAndWords)
{
    wxTTSLexicon lexicon;
    wxTTSLexiconEntry capital, lower, none;
    capital.m_spellings.push_back(Text("Polish"));
    lower.m_spellings.push_back(Text("polish"));
    lexicon.m_entries = {capital, lower, none};
    // Lookup goes through the index, so an entry that is already in the list is not found until
    // BuildIndex has run.
    EXPECT_EQ(lexicon.FindEntry("polish"), -1);
    lexicon.BuildIndex();
    // The index respects case and finds the lower-case entry at 1, while FindEntryBySpelling
    // ignores case and stops at the first match, at 0.
    EXPECT_EQ(lexicon.FindEntry("polish"), 1);
    EXPECT_EQ(lexicon.FindEntryBySpelling("POLISH"), 0);
    lexicon.SortEntries();
    // The entry without spellings was last, and sorting must cope with it and put it first.
    EXPECT_TRUE(lexicon.m_entries[0].m_spellings.empty());

    struct Case
    {
        const char* text;
        const char* runs;
    };
    // In the expected text 1 marks a word and 0 what lies between words. Hyphens and full stops
    // inside a word stay with it, but those at its edges do not: "U.S.A." gives the word "U.S.A"
    // and a separate ".", and "--a" gives "--" and "a".
    const Case cases[] = {
        {"well-known, U.S.A.", "1[well-known]0[, ]1[U.S.A]0[.]"},
        {"", ""},
        {"--a", "0[--]1[a]"},
        {"3.5 kg", "1[3.5]0[ ]1[kg]"},
    };
    for (const Case& c : cases)
    {
        wxArrayString words;
        wxArrayInt kinds;
        SplitWords(c.text, words, kinds);
        wxString runs;
        for (size_t i = 0; i < words.size(); ++i)
            runs += wxString::Format("%d[%s]", kinds[i], words[i]);
        EXPECT_EQ(runs, c.runs);
    }

    wxTTSLexiconEntry entry;
    wxTTSLexiconEntryPhoneme pronunciation;
    EXPECT_EQ(pronunciation.FindOrAddAlphabet("ipa"), 0);
    // Asking again for the same alphabet returns the position of the existing text and does not
    // add a second one.
    EXPECT_EQ(pronunciation.FindOrAddAlphabet("ipa"), 0);
    // The pronunciation has no sounds-like text, so the copy succeeds without adding an alias, and
    // looking for that alphabet must not create it.
    EXPECT_TRUE(entry.CopySoundsLikeFromPronunciation(pronunciation, -1));
    EXPECT_TRUE(entry.m_aliases.empty());
    EXPECT_EQ(pronunciation.FindAlphabet("sounds-like"), -1);
}

TEST(Lexicon, CereVoiceFilesWriteAndReadBack)
{
    quobe::test::TempDir dir;
    wxTTSLexicon lexicon;
    wxTTSLexiconEntry word, phrase;
    word.m_spellings.push_back(Text("Tomato"));
    word.m_spellings.push_back(Text("Tomatoe"));
    word.m_aliases.push_back(Text("to may to"));
    wxTTSLexiconEntryPhoneme cere, ipa;
    cere.m_texts.push_back(Text("t @ m aa1 t ou", "cerevoice-rp"));
    ipa.m_texts.push_back(Text("t\u0259m\u0251\u02D0to\u028A", "ipa"));
    word.m_pronunciations = {cere, ipa};
    phrase.m_spellings.push_back(Text("New York"));
    phrase.m_aliases.push_back(Text("the big apple"));
    wxTTSLexiconEntryPhoneme phrasePhones;
    phrasePhones.m_texts.push_back(Text("n j uu y oo k", "cerevoice-rp"));
    phrase.m_pronunciations = {phrasePhones};
    lexicon.m_entries = {word, phrase};

    struct Case
    {
        const char* type;
        const char* selection;
        const char* expected;
    };
    // Spellings come out in lower case. The lexicon form writes only the first spelling and leaves
    // out "New York", though it has phonemes. A trailing * selects by prefix, while a list of two
    // alphabets gives an empty file and still counts as success. Abbreviations ignore the
    // alphabets and write one line for every spelling.
    const Case cases[] = {
        {"CereVoice Lexicon", "cerevoice-rp", "tomato t @ m aa1 t ou\n"},
        {"CereVoice Lexicon", "cerevoice*", "tomato t @ m aa1 t ou\n"},
        {"CereVoice Lexicon", "cerevoice-rp,ipa", ""},
        {"CereVoice Abbreviations", "", "tomato 0 to may to\ntomatoe 0 to may to\nnew york 0 the big apple\n"},
    };
    for (const Case& c : cases)
    {
        // All cases write to the same path, so an export that appended instead of replacing would
        // fail from the second case on.
        const wxString path = dir.File("out.txt");
        ASSERT_TRUE(lexicon.ExportFile(path, c.type, c.selection));
        wxFFile file(path, "rb");
        wxString text;
        file.ReadAll(&text, wxConvUTF8);
        EXPECT_EQ(text.utf8_string(), std::string(c.expected)) << c.type << " " << c.selection;
    }
    EXPECT_FALSE(lexicon.ExportFile(dir.File("x"), "Unknown", "*"));

    ASSERT_TRUE(lexicon.ExportFile(dir.File("a.lex"), "CereVoice Lexicon", "cerevoice-rp"));
    wxTTSLexicon back;
    ASSERT_TRUE(back.ImportFile(dir.File("a.lex"), "CereVoice Lexicon", "cerevoice-rp", true));
    ASSERT_EQ(back.m_entries.size(), 1u);
    // The file holds the lower-case spelling, so this round trip does not restore "Tomato", its
    // second spelling or the phrase.
    EXPECT_EQ(back.m_entries[0].GetFirstSpelling(), "tomato");
    EXPECT_EQ(back.m_entries[0].m_pronunciations[0].m_texts[0].m_text, "t @ m aa1 t ou");

    {
        wxFFile file(dir.File("abbrev.txt"), "wb");
        // Spaces around the fields are dropped, but the double space inside the replacement is
        // kept. The second line has no replacement and the third no fields, so both are skipped.
        // The enclosing block closes the file so that its text is on disk before the import.
        file.Write(wxString("bbc   0   bee bee  see\nshort 0\nnofields\n"));
    }
    ASSERT_TRUE(back.ImportFile(dir.File("abbrev.txt"), "CereVoice Abbreviations", "cerevoice-rp", true));
    // The count is 1 and not 2 because this import replaced the tomato entry from the one before.
    ASSERT_EQ(back.m_entries.size(), 1u);
    EXPECT_EQ(back.m_entries[0].m_aliases[0].m_text, "bee bee  see");
    EXPECT_FALSE(back.ImportFile(dir.File("missing.txt"), "CereVoice Abbreviations", "x", true));
    // A file that cannot be opened leaves the earlier entries in place.
    EXPECT_EQ(back.m_entries.size(), 1u);
}
