// The speech-markup writer: the document frame, paragraphs, the writer's text escaped, and the
// speech properties of text runs as breaks, prosody, phonemes, say-as and aliases.

#include "formats/wxRichTextSSMLHandler.h"
#include "speech/PitchContour.h"
#include "speech/wxTTSLexicon.h"

#include "foundation/OutsidePrograms.h"
#include "support/TestSupport.h"

#include <wx/ffile.h>
#include "WriterOutput.h"

#include <wx/mstream.h>
#include <wx/richtext/richtextbuffer.h>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// One stretch of a paragraph's text with the properties it carries. The keys are property names
// the writer reads, such as "Pause" or "Voice rate"; an empty map gives plain text.
struct Run
{
    const char* text;
    std::map<std::string, std::string> properties;
};

// Builds the paragraph by hand so that each run becomes a text object of its own with its own
// properties. It doesn't update the buffer's ranges, so a caller has to call UpdateRanges once
// after its last paragraph.
void AddParagraph(wxRichTextBuffer& buffer, const std::vector<Run>& runs,
                  const std::map<std::string, std::string>& paragraphProperties = {})
{
    // The buffer owns the paragraph once it is appended, and the paragraph owns its text objects,
    // so nothing here is deleted by hand.
    auto* paragraph = new wxRichTextParagraph(&buffer);
    for (const auto& [name, value] : paragraphProperties)
        paragraph->GetProperties().SetProperty(name, wxString::FromUTF8(value));
    for (const Run& run : runs)
    {
        auto* text = new wxRichTextPlainText(wxString::FromUTF8(run.text), paragraph);
        // Values are decoded as UTF-8 because the phoneme strings hold characters outside ASCII,
        // which a conversion by locale could garble.
        for (const auto& [name, value] : run.properties)
            text->GetProperties().SetProperty(name, wxString::FromUTF8(value));
        paragraph->AppendChild(text);
    }
    buffer.AppendChild(paragraph);
}

// Four paragraphs that three tests share: characters that need escaping, pauses and voice
// settings, phonemes with say-as and alias, and a language set on the paragraph. The tests compare
// exact output, so a changed word or property here means changing their expected strings too.
void SmallBook(wxRichTextBuffer& buffer)
{
    buffer.DeleteChildren();
    AddParagraph(buffer, {{"Tom & Jerry <1>", {}}});
    // "null 1s" gives a pause before and one after the run: none before, 1000 ms after, and the
    // 200 ms in front come from "Rest". "loudest" is no known volume, so " and " must come out
    // without a prosody element.
    AddParagraph(buffer, {{"Wait", {{"Pause", "500ms"}}},
                          {" then go ", {{"Pause", "null 1s"}, {"Rest", "200ms"}}},
                          {"slowly", {{"Voice rate", "slow"}, {"Voice volume", "normal"}}},
                          {" and ", {{"Voice volume", "loudest"}}},
                          {"now", {{"Voice emphasis", "strong"}}}});
    // Phonemes and alphabets are parallel comma-separated lists: the first pair is x-sampa with
    // t@meItoU, the second is ipa. Which pair is written depends on the alphabets the writer is
    // told to want.
    AddParagraph(buffer, {{"Say ", {}},
                          {"tomato", {{"Phoneme", "t@meItoU,t\u0259\u02C8me\u026Ato\u028A"}, {"Alphabet", "x-sampa,ipa"}}},
                          {" in ", {}},
                          {"2021", {{"Say as", "digits"}}},
                          {" to ", {}},
                          {"Dr.", {{"Alias", "Doctor & Co"}}}});
    // The language sits on the paragraph and not on the run, so it is expected as xml:lang on the
    // p element.
    AddParagraph(buffer, {{"Bonjour", {}}}, {{"Language", "fr"}});
    buffer.UpdateRanges();
}

} // namespace

TEST(SSMLWriterTest, SmallDocumentIsWrittenByteForByte)
{
    wxRichTextBuffer buffer;
    SmallBook(buffer);
    wxRichTextSSMLHandler writer;
    // Picks the second pair of "tomato"; without this call the x-sampa one would be written.
    writer.SetPhonemeAlphabets("ipa");
    // The path mixes both kinds of separator on purpose: just the part after the last one,
    // main.pls, may reach the lexicon element.
    writer.GetLexiconURIs().Add("/books/lexicon\\main.pls");
    // No emulation option is set here, and the digits are then spelled out as "2 0 2 1" instead of
    // being wrapped in say-as. The volume "normal" is written as "default".
    EXPECT_EQ(Write(writer, buffer),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
              "<speak version=\"1.0\" xmlns=\"http://www.w3.org/2001/10/synthesis\" xml:lang=\"en\">\n"
              "<lexicon uri=\"main.pls\" type=\"application/pls+xml\"/>\n"
              "<!-- SPEECH START -->\n"
              "<p>Tom &amp; Jerry &lt;1&gt;</p>\n\n"
              "<p><break time=\"500ms\"/>Wait<break time=\"200ms\"/> then go <break time=\"1000ms\"/>"
              "<prosody volume=\"default\" rate=\"slow\">slowly</prosody> and "
              "<emphasis level=\"strong\">now</emphasis></p>\n\n"
              "<p>Say <phoneme alphabet=\"ipa\" ph=\"t\u0259\u02C8me\u026Ato\u028A\">tomato</phoneme> in 2 0 2 1 to "
              "<sub alias=\"Doctor &amp; Co\">Dr.</sub></p>\n\n"
              "<p xml:lang=\"fr\">Bonjour</p>\n\n"
              "<!-- SPEECH END -->\n"
              "</speak>\n");
}

TEST(SSMLWriterTest, OtherModesAndOptions)
{
    wxRichTextBuffer buffer;
    SmallBook(buffer);
    wxRichTextSSMLHandler writer;
    writer.SetMode(wxRichTextSSMLHandler::ModePlainText);
    // Plain text keeps the words alone: pauses, voice settings and phonemes vanish, the digits
    // stay together, and the alias replaces "Dr." with its ampersand unescaped.
    EXPECT_EQ(Write(writer, buffer),
              "Tom & Jerry <1>\nWait then go slowly and now\nSay tomato in 2021 to Doctor & Co\nBonjour\n");

    writer.SetMode(wxRichTextSSMLHandler::ModeSSML);
    // Turning emulation off makes the writer hand "2021" to the engine in a say-as element, where
    // the test above gets spaced digits.
    writer.GetOptions().SetProperty("Emulation options", wxString("(none)"));
    const std::string ssml = Write(writer, buffer);
    EXPECT_NE(ssml.find("<say-as interpret-as=\"digits\">2021</say-as>"), std::string::npos) << ssml;
    // Without wanted alphabets the first pair is taken.
    EXPECT_NE(ssml.find("<phoneme alphabet=\"x-sampa\" ph=\"t@meItoU\">"), std::string::npos) << ssml;

    struct Case
    {
        const char* option;
        const char* key;
        bool emulated;
    };
    // An option names single keys in a comma-separated list, where spaces don't matter, or a whole
    // group: "say-as" covers "say-as.telephone". A key missing from the list, like
    // "say-as.characters", is not emulated.
    const Case cases[] = {
        {"(all)", "say-as.digits", true},          {"(none)", "say-as.digits", false},
        {"", "say-as.digits", false},              {"say-as", "say-as.telephone", true},
        {"say-as.digits, say-as.telephone", "say-as.characters", false},
        {"say-as.digits, say-as.telephone", "say-as.telephone", true},
    };
    for (const Case& c : cases)
    {
        // The same writer serves all rows, so each pass has to overwrite the option left by the
        // one before.
        writer.GetOptions().SetProperty("Emulation options", wxString(c.option));
        EXPECT_EQ(writer.IsEmulated(c.key), c.emulated) << c.option << " " << c.key;
    }
    // The telephone form spaces the digits and turns the hyphen into a comma, which an engine
    // speaks as a short pause.
    EXPECT_EQ(wxRichTextSSMLHandler::EmulateSayAs("555-1234", "telephone", false), "5 5 5, 1 2 3 4");
    EXPECT_EQ(wxRichTextSSMLHandler::EmulateSayAs("ABC", "characters", false), "A B C");
}

TEST(SSMLWriterTest, ListItemsSayTheirKindBeforeTheirWords)
{
    wxRichTextBuffer buffer;
    // Adds one paragraph with a bullet style. A number of 0 leaves the bullet number unset, and
    // the indent is optional because the writer needs it to see a list item.
    const auto item = [&buffer](const char* text, int style, int number, bool indented) {
        wxRichTextAttr attributes;
        attributes.SetBulletStyle(style);
        if (number > 0)
            attributes.SetBulletNumber(number);
        if (indented)
            attributes.SetLeftIndent(60, 60);
        buffer.AddParagraph(text, &attributes);
    };
    item("Apples & pears", wxTEXT_ATTR_BULLET_STYLE_ARABIC | wxTEXT_ATTR_BULLET_STYLE_PERIOD, 3, true);
    // A continuation carries the number 3 of its item, yet must not announce it a second time.
    item("more of the same", wxTEXT_ATTR_BULLET_STYLE_ARABIC | wxTEXT_ATTR_BULLET_STYLE_CONTINUATION, 3, true);
    item("Plums", wxTEXT_ATTR_BULLET_STYLE_STANDARD, 0, true);
    // Without an indent a bulleted paragraph is no list item.
    item("Figs", wxTEXT_ATTR_BULLET_STYLE_STANDARD, 0, false);
    buffer.UpdateRanges();

    wxRichTextSSMLHandler writer;
    // The ampersand in the prefix shows that option text is escaped like the document's own: it
    // stays bare in plain text and becomes &amp; in SSML.
    writer.GetOptions().SetProperty("Ordered list item prefix", wxString("Item & number"));
    writer.GetOptions().SetProperty("Unordered list item prefix", wxString("Bullet"));
    writer.SetMode(wxRichTextSSMLHandler::ModePlainText);
    // An ordered item says prefix, number and full stop, "Item & number 3.", while an unordered
    // one has no number and says "Bullet." alone.
    EXPECT_EQ(Write(writer, buffer),
              "Item & number 3. Apples & pears\nmore of the same\nBullet. Plums\nFigs\n");
    writer.SetMode(wxRichTextSSMLHandler::ModeSSML);
    const std::string ssml = Write(writer, buffer);
    EXPECT_NE(ssml.find("<p>Item &amp; number 3. Apples &amp; pears</p>"), std::string::npos) << ssml;
    EXPECT_NE(ssml.find("<p>Bullet. Plums</p>"), std::string::npos) << ssml;
    EXPECT_NE(ssml.find("<p>Figs</p>"), std::string::npos) << ssml;

    // Without the options only the number is said.
    wxRichTextSSMLHandler plain;
    plain.SetMode(wxRichTextSSMLHandler::ModePlainText);
    EXPECT_EQ(Write(plain, buffer), "3. Apples & pears\nmore of the same\nPlums\nFigs\n");
}

TEST(SSMLWriterTest, OutputIsWellFormedAndReadByTheEngine)
{
    wxRichTextBuffer buffer;
    SmallBook(buffer);
    wxRichTextSSMLHandler writer;
    quobe::test::TempDir dir;
    const wxString file = dir.File("book.ssml");
    {
        // The inner block closes the file at its end, so that all bytes are on disk before xmllint
        // and espeak-ng open it.
        const std::string bytes = Write(writer, buffer);
        wxFFile out(file, "wb");
        out.Write(bytes.data(), bytes.size());
    }
    wxArrayString lint, output, errors;
    for (const char* argument : {"xmllint", "--noout"})
        lint.Add(argument);
    lint.Add(file);
    // Where xmllint can't be started this check is passed over and the test goes on to the engine.
    if (CanStartProgram(lint))
    {
        EXPECT_EQ(RunArgumentsCaptured(lint, output, errors), 0) << wxJoin(errors, '\n');
    }

    wxArrayString speak;
    // With -m espeak-ng interprets the markup instead of reading it aloud, and with -w it writes a
    // sound file, so the test needs no audio device.
    for (const char* argument : {"espeak-ng", "-m", "-w"})
        speak.Add(argument);
    speak.Add(dir.File("book.wav"));
    speak.Add("-f");
    speak.Add(file);
    // The skip leaves the test at once, so it has to stay below the xmllint check, which would
    // otherwise be lost on machines without espeak-ng.
    if (!CanStartProgram(speak))
        GTEST_SKIP() << "espeak-ng is not installed";
    // The arrays still hold what xmllint printed, which must not be taken for messages from
    // espeak-ng.
    output.clear();
    errors.clear();
    EXPECT_EQ(RunArgumentsCaptured(speak, output, errors), 0);
    EXPECT_TRUE(errors.empty()) << wxJoin(errors, '\n');
    // The bound lies well above a bare WAV header of 44 bytes, so a file without sound fails.
    EXPECT_GT(wxFileName(dir.File("book.wav")).GetSize(), 1000u);
}

TEST(SSMLWriterTest, SAPIAndAppleFormsOfSpeechProperties)
{
    struct Case
    {
        int mode;
        const char* text;
        // May also hold "x-emulation", which is no property of the run: the loop moves it into the
        // writer's options.
        std::map<std::string, std::string> properties;
        // What the run alone should give; the loop adds the text the mode puts around it.
        const char* expected;
    };
    const int sapi = wxRichTextSSMLHandler::ModeSAPI;
    const int apple = wxRichTextSSMLHandler::ModeAppleCommands;
    // Values without a SAPI form leave the bare text: the date format "d", the pitch "12Hz", the
    // language "zz". A signed pitch is relative, so "+10%" gives middle, while "60%" gives
    // absmiddle. Language numbers are Windows identifiers in hexadecimal, 40c for French; beside a
    // voice family the language joins the voice element instead of getting a lang element.
    const Case cases[] = {
        {sapi, "12/05", {{"Say as", "date"}, {"Say as format", "dmy"}}, "<context id=\"date_dmy\">12/05</context>"},
        {sapi, "12", {{"Say as", "date"}, {"Say as format", "d"}}, "12"},
        {sapi, "AB", {{"Say as", "characters"}, {"x-emulation", "(none)"}}, "<spell>AB</spell>"},
        {sapi, "AB", {{"Say as", "spell-out"}, {"x-emulation", "(none)"}}, "AB"},
        {sapi, "x", {{"Voice pitch", "+10%"}}, "<pitch middle=\"2\">x</pitch>"},
        {sapi, "x", {{"Voice pitch", "60%"}}, "<pitch absmiddle=\"2\">x</pitch>"},
        {sapi, "x", {{"Voice pitch", "12Hz"}}, "x"},
        {sapi, "x", {{"Voice volume", "x-soft"}}, "<volume level=\"-80\">x</volume>"},
        {sapi, "x", {{"Voice rate", "150%"}}, "<rate absspeed=\"5\">x</rate>"},
        {sapi, "x", {{"Voice family", "female child"}, {"Language", "en-GB"}},
         "<voice optional=\"Gender=Female;Age=Child;Language=809\">x</voice>"},
        {sapi, "x", {{"Language", "fr"}}, "<lang langid=\"40c\">x</lang>"},
        {sapi, "x", {{"Language", "en"}}, "<lang langid=\"409\">x</lang>"},
        {sapi, "x", {{"Language", "zz"}}, "x"},
        {sapi, "tomato", {{"Phoneme", "t ah m ey t ow"}, {"Alphabet", "x-microsoft-sapi"}},
         "<pron sym=\"t ah m ey t ow\">tomato</pron>"},
        {sapi, "tomato", {{"Phoneme", "t@meItoU"}, {"Alphabet", "ipa"}}, "tomato"},
        {sapi, "Dr. <x>", {{"Alias", "Doctor & Co"}, {"Pause", "200ms"}},
         "<silence msec=\"200\"/>Doctor &amp; Co"},
        {apple, "x", {{"Pause", "1s"}}, " [[slnc 1000]] x"},
        {apple, "x", {{"Voice emphasis", "strong"}}, "[[emph +]] x [[emph -]]"},
        {apple, "42", {{"Say as", "digits"}}, "4 2 [[nmbr NORM]]"},
        {apple, "42", {{"Say as", "digits"}, {"x-emulation", "(none)"}}, "[[nmbr LTRL]] 42 [[nmbr NORM]]"},
    };
    for (const Case& c : cases)
    {
        // Buffer and writer are new for each row, so no option or paragraph carries over to the
        // next.
        wxRichTextBuffer buffer;
        // The table is const, and "x-emulation" has to be erased before the properties go to the
        // run, hence the copy.
        std::map<std::string, std::string> properties = c.properties;
        wxRichTextSSMLHandler writer;
        writer.SetMode(c.mode);
        // Leaves out the document's frame, so a row states little more than its own markup. The
        // SPEECH START and END comments still appear in SAPI mode.
        writer.SetFlags(wxRICHTEXT_HANDLER_NO_HEADER_FOOTER);
        if (properties.count("x-emulation"))
        {
            writer.GetOptions().SetProperty("Emulation options", wxString(properties["x-emulation"]));
            properties.erase("x-emulation");
        }
        AddParagraph(buffer, {{c.text, properties}});
        buffer.UpdateRanges();
        // A SAPI paragraph closes with 500 ms of silence and a blank line between the two
        // comments, an Apple one with a newline only: the row "42" with emulation gives "4 2
        // [[nmbr NORM]]" and a line end.
        const std::string expected = c.mode == sapi ? "<!-- SPEECH START -->\n" + std::string(c.expected)
                                                          + "<silence msec=\"500\"/>\n\n<!-- SPEECH END -->\n"
                                                    : std::string(c.expected) + "\n";
        EXPECT_EQ(Write(writer, buffer), expected) << c.text;
    }
}

namespace {

// Builds an entry with one spelling, at most one pronunciation and an optional alias. Each pair is
// an alphabet followed by the phonemes written in it.
wxTTSLexiconEntry LexiconEntry(const char* spelling, std::vector<std::pair<const char*, const char*>> phonemes,
                               const char* alias = nullptr)
{
    wxTTSLexiconEntry entry;
    wxTTSLexiconEntryData text;
    text.m_text = wxString::FromUTF8(spelling);
    entry.m_spellings.push_back(text);
    // All pairs go into this one pronunciation, as the same sound in several notations, so the
    // writer can choose among them by alphabet.
    wxTTSLexiconEntryPhoneme pronunciation;
    for (const auto& [alphabet, written] : phonemes) {
        wxTTSLexiconEntryData data;
        data.m_text = wxString::FromUTF8(written);
        SetAttribute(data.m_attributes, "alphabet", alphabet);
        pronunciation.m_texts.push_back(data);
    }
    // An entry without phonemes, like "Mrs", gets no empty pronunciation and is left with its
    // alias.
    if (!pronunciation.m_texts.empty())
        entry.m_pronunciations.push_back(pronunciation);
    if (alias) {
        wxTTSLexiconEntryData data;
        data.m_text = alias;
        entry.m_aliases.push_back(data);
    }
    return entry;
}

} // namespace

TEST(SSMLWriterTest, LexiconWordsAreSpokenByTheirPhonemesInTheChosenAlphabet)
{
    wxTTSLexicon names;
    // The bytes ca 8a are one character in UTF-8. The literal is split before "b", since b is a
    // hexadecimal digit and would be read as part of the escape.
    names.m_entries.push_back(LexiconEntry("Quobe", {{"x-sampa", "kwoUb"}, {"ipa", "kwo\xca\x8a" "b"}}));
    names.m_entries.push_back(LexiconEntry("Ardwen", {{"x-sampa", "A:dw@n"}}));
    names.m_entries.push_back(LexiconEntry("Mrs", {}, "Missus"));
    // Comes after the last entry is added, so that the index covers all three.
    names.BuildIndex();
    // A second lexicon knows Quobe too; the first one's answer stands.
    wxTTSLexicon other;
    other.m_entries.push_back(LexiconEntry("quobe", {{"ipa", "kju\xcb\x90"}}));

    wxRichTextBuffer buffer;
    // The text tries the edges of matching: "quobe" differs from the entry in case and must match,
    // "Quobes" is a longer word and must not, and the last run brings its own phonemes.
    AddParagraph(buffer, {{"quobe reads Ardwen & Mrs Quobes ", {}},
                          {"Quobe", {{"Phoneme", "kOb"}, {"Alphabet", "x-sampa"}}}});
    buffer.UpdateRanges();

    wxRichTextSSMLHandler writer;
    const std::string without = Write(writer, buffer);
    EXPECT_EQ(std::string::npos, without.find("kwo")) << without;

    writer.SetInlineLexicons({&names, &other}, "ipa");
    const std::string ipa = Write(writer, buffer);
    // Ardwen has no ipa form and stays plain text, while the alias of "Mrs" applies because it
    // depends on no alphabet.
    EXPECT_NE(std::string::npos, ipa.find("<phoneme alphabet=\"ipa\" ph=\"kwo\xca\x8a" "b\">quobe</phoneme> reads "
                                          "Ardwen &amp; <sub alias=\"Missus\">Mrs</sub> Quobes "))
        << ipa;
    // A run with phonemes of its own keeps them.
    EXPECT_NE(std::string::npos, ipa.find("<phoneme alphabet=\"x-sampa\" ph=\"kOb\">Quobe</phoneme>")) << ipa;

    // The pattern "x-*" matches x-sampa. Now Ardwen gets its phonemes, and quobe changes from the
    // ipa form to the x-sampa one.
    writer.SetInlineLexicons({&names}, "x-*");
    const std::string sampa = Write(writer, buffer);
    EXPECT_NE(std::string::npos, sampa.find("<phoneme alphabet=\"x-sampa\" ph=\"A:dw@n\">Ardwen</phoneme>")) << sampa;
    EXPECT_NE(std::string::npos, sampa.find("<phoneme alphabet=\"x-sampa\" ph=\"kwoUb\">quobe</phoneme>")) << sampa;

    // Other modes carry no SSML elements.
    writer.SetMode(wxRichTextSSMLHandler::ModePlainText);
    const std::string plain = Write(writer, buffer);
    EXPECT_EQ(std::string::npos, plain.find("<phoneme")) << plain;
}

TEST(SSMLWriterTest, APitchContourOnASelectionReachesTheProsodyAsOneAttribute)
{
    // Two targets, +20 at time 0 and -20 at time 100, which FormatContour turns into the property
    // text; the writer is expected to give "(0%,+20%) (100%,-20%)".
    qbPitchContourTargetArray targets;
    qbPitchContourTarget start;
    start.SetTime(0L);
    start.SetPitch(20L);
    targets.Add(start);
    qbPitchContourTarget end;
    end.SetTime(100L);
    end.SetPitch(-20L);
    targets.Add(end);
    wxRichTextBuffer buffer;
    // The last run's values contain a quote, and one also a closing bracket and a tag. Copied as
    // they are, they would end the attribute and add markup to the output.
    AddParagraph(buffer, {{"It rose ", {}},
                          {"and fell", {{"Voice pitch contour", FormatContour(targets).ToStdString()}}},
                          {" again", {{"Voice pitch contour", "(0%,+5%)\" onload=\"x"}, {"Voice rate", "50%\"/><b"}}}});
    buffer.UpdateRanges();
    wxRichTextSSMLHandler writer;
    const std::string ssml = Write(writer, buffer);
    EXPECT_NE(std::string::npos, ssml.find("<prosody contour=\"(0%,+20%) (100%,-20%)\">and fell</prosody>")) << ssml;
    // Whatever a document holds stays inside its attribute.
    EXPECT_EQ(std::string::npos, ssml.find("onload=\"x")) << ssml;
    // A break element would match this search too, so none of the runs here may have a pause.
    EXPECT_EQ(std::string::npos, ssml.find("<b")) << ssml;
    EXPECT_NE(std::string::npos, ssml.find("contour=\"(0%,+5%)&quot; onload=&quot;x\"")) << ssml;
}
