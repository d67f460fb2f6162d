// The CereVoice engine and its voice list: the voices file read back as written and read whole
// when damaged, voice lookups, the one-line properties, the markup around a text for each prosody,
// and a run of a stand-in engine program that gets the voice file, escaped markup and writes a WAV.
#include "speech/wxTTSCereVoiceHandler.h"
#include "speech/wxTTSCereVoiceVoices.h"
#include "speech/wxTTSTransformer.h"
#include "speech/wxTextToSpeech.h"

#include "foundation/wxVariantStream.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <wx/datstrm.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/wfstream.h>

#include <sys/stat.h>

using quobe::test::TempDir;

namespace {

// Makes a voice on the heap for Append; the callers do not delete it. The arguments left empty
// stand for details that a voice file may not give.
wxTTSCereVoiceVoiceData* Voice(const char* name, const char* gender, const char* language, const char* location = "")
{
    auto* voice = new wxTTSCereVoiceVoiceData;
    voice->m_name = name;
    voice->m_gender = gender;
    voice->m_languageIsoCode = language;
    voice->m_location = location;
    return voice;
}

// The voice list is one object shared by the whole process, so each case starts and ends with a
// reset; otherwise voices from one case would be found by the next.
class CereVoiceTest : public ::testing::Test
{
protected:
    CereVoiceTest() { wxTTSCereVoiceGlobalData::Reset(); }
    ~CereVoiceTest() override
    {
        wxTTSCereVoiceGlobalData::Reset();
        // Reset alone is not relied on for the path: a path left set would point later handlers at
        // a file in a folder that is gone.
        wxTTSCereVoiceGlobalData::SetVoicesFilePath(wxString());
    }
    wxTTSCereVoiceGlobalData& Voices() { return wxTTSCereVoiceGlobalData::Get(); }
};

} // namespace

TEST_F(CereVoiceTest, TheVoicesFileIsReadBackAsWrittenAndMadeTheListOfTheFirstHandler)
{
    TempDir dir;
    const wxString path = dir.File("CereVoiceConfig.dat");
    wxTTSCereVoiceVoiceData* heather = Voice("Heather", "female", "en", "/voices/heather.voice");
    heather->m_countryIsoCode = "GB";
    heather->m_country = "United Kingdom";
    heather->m_region = "Scotland";
    heather->m_sampleRate = 48000;
    Voices().Append(heather);
    Voices().Append(Voice("Sue", "", "", "/voices/sue.voice"));
    ASSERT_TRUE(Voices().SaveVoices(path));
    // A copy by value, taken while the voice is still in the list; the pointer is not used again
    // after the reset below.
    const wxTTSCereVoiceVoiceData written = *heather;

    wxTTSCereVoiceGlobalData::Reset();
    // The path has to be set before the handler is made. There is no call to load here: making the
    // first handler is what fills the empty list from the file.
    wxTTSCereVoiceGlobalData::SetVoicesFilePath(path);
    wxTTSCereVoiceExternalHandler engine;
    ASSERT_EQ(2u, Voices().GetCount());
    EXPECT_TRUE(*Voices().GetVoice(0) == written);
    EXPECT_EQ("Sue", Voices().GetVoice(1)->m_name);
    EXPECT_EQ("/voices/sue.voice", Voices().GetVoice(1)->m_location);
    EXPECT_EQ(wxTTSJoinStrings(engine.GetAvailableVoices(), ","), "Heather,Sue");
    EXPECT_EQ("Heather", engine.GetDefaultVoice());

    // A second save of what was read gives the same bytes.
    const wxString again = dir.File("again.dat");
    ASSERT_TRUE(Voices().SaveVoices(again));
    wxString first, second;
    // ISO 8859-1 maps each byte to one character, so the binary files compare byte for byte;
    // reading them as UTF-8 could fail on bytes that are not valid text.
    wxFFile(path, "rb").ReadAll(&first, wxConvISO8859_1);
    wxFFile(again, "rb").ReadAll(&second, wxConvISO8859_1);
    EXPECT_EQ(first, second);

    EXPECT_FALSE(Voices().LoadVoices(dir.File("missing.dat")));
    // A load that fails because the file is missing leaves the two voices already in the list.
    EXPECT_EQ(2u, Voices().GetCount());
}

// A count larger than the groups present gives empty voices for the rest; records the list does not
// know are skipped; an absurd count is not believed.
TEST_F(CereVoiceTest, ADamagedVoicesFileIsReadAsFarAsItGoes)
{
    TempDir dir;
    // One voice group is written in each case, whatever the count says. A count of 3 gives Heather
    // and two empty voices, 2000000000 is cut to 10000, and -4 gives none.
    const struct
    {
        const char* label;
        long count;
        size_t expected;
    } cases[] = {{"count above the groups", 3, 3}, {"absurd count", 2000000000L, 10000}, {"negative", -4, 0}};
    for (const auto& item : cases) {
        const wxString path = dir.File("voices.dat");
        {
            // The inner block closes the stream, so the file is complete before it is loaded.
            wxFFileOutputStream file(path);
            wxDataOutputStream data(file, wxConvUTF8);
            wxVariantStream stream(&file, &data);
            // The header group holds the count and a record with an unknown name, and closes with
            // its own end mark. The voice group follows, again with an unknown record between two
            // known ones, to show that reading carries on after it.
            stream.WriteLong(item.count, "voice-count");
            stream.WriteString("ignored", "header-extra");
            stream.WriteEnd();
            stream.WriteString("Heather", "voice-name");
            stream.WriteString("something new", "voice-mood");
            stream.WriteString("female", "voice-gender");
            stream.WriteEnd();
        }
        ASSERT_TRUE(Voices().LoadVoices(path)) << item.label;
        // The cases share one list, and the count matches each file by itself: a load replaces the
        // earlier voices and does not add to them.
        ASSERT_EQ(item.expected, Voices().GetCount()) << item.label;
        // With no voices in the list there is no entry 0 or 1 to look at.
        if (item.expected == 0)
            continue;
        EXPECT_EQ("Heather", Voices().GetVoice(0)->m_name) << item.label;
        EXPECT_EQ("female", Voices().GetVoice(0)->m_gender) << item.label;
        EXPECT_EQ("", Voices().GetVoice(1)->m_name) << item.label;
    }
}

TEST_F(CereVoiceTest, VoicesAreFoundByExactNameAndByGenderAndLanguage)
{
    Voices().Append(Voice("Heather", "female", "en"));
    Voices().Append(Voice("Heather", "male", "de"));
    Voices().Append(Voice("Sarah", "female", "de"));
    // Two voices share the name; the one appended first is returned. The lower-case name below
    // finds neither.
    EXPECT_EQ("female", Voices().FindVoiceByName("Heather")->m_gender);
    EXPECT_EQ(nullptr, Voices().FindVoiceByName("heather"));
    EXPECT_FALSE(Voices().FindInstalledVoices(nullptr));

    wxTTSCereVoiceExternalHandler engine;
    // Asking for nothing finds nothing, not the first voice. For "de" alone, the German Heather
    // comes before Sarah in the list, while adding "female" passes over her and gives Sarah. No
    // voice speaks "fr", so the last case is empty.
    const struct
    {
        const char* gender;
        const char* language;
        const char* found;
    } cases[] = {{"", "", ""}, {"", "de", "Heather"}, {"female", "de", "Sarah"}, {"male", "", "Heather"},
                 {"Female", "fr", ""}};
    for (const auto& item : cases)
        EXPECT_EQ(item.found, engine.FindVoice(item.gender, "", item.language, ""))
            << item.gender << "/" << item.language;
}

TEST_F(CereVoiceTest, PropertiesTextNamesWhatIsKnown)
{
    wxTTSCereVoiceVoiceData voice;
    voice.m_location = "/voices/a.voice";
    // The location by itself is not named, and a sample rate that was not set does not show up as
    // 0Hz.
    EXPECT_EQ("", voice.GetPropertiesText());
    voice.m_name = "A";
    voice.m_gender = "female";
    voice.m_sampleRate = 22050;
    EXPECT_EQ("Name: A, Gender: female, Sample rate: 22050Hz", voice.GetPropertiesText());
    voice.m_languageIsoCode = "en";
    voice.m_region = "Scotland";
    // The order is fixed by the text and not by when a field was set: language and region go in
    // ahead of the sample rate.
    EXPECT_EQ("Name: A, Gender: female, Language (ISO): en, Region: Scotland, Sample rate: 22050Hz",
              voice.GetPropertiesText());
}

// The markup the transformer puts round a text: the voice, then the prosody that differs from the
// defaults (10 of 0 to 20).
TEST_F(CereVoiceTest, VoiceAndProsodyMarkupFollowTheSettings)
{
    wxTextToSpeech facade;
    auto* engine = new wxTTSCereVoiceExternalHandler;
    facade.AddHandler(engine);
    ASSERT_TRUE(facade.SetEngine("CereVoice"));
    // Speed and pitch are divided by 10, so 5 gives 0.50 and 15 gives 1.50. Volume has only three
    // steps in these cases: 4 gives 0, 14 gives 1, and 15 and 20 give 2. A value of 10 leaves its
    // attribute out, and with all three at 10 there is no sig element.
    const struct
    {
        const char* voice;
        int speed, pitch, volume;
        const char* opening;
        const char* closing;
    } cases[] = {
        {"", 10, 10, 10, "", ""},
        {"Heather", 10, 10, 10, "<voice name=\"Heather\">", "</voice>"},
        {"", 10, 10, 15, "<sig amplitude=\"2\">", "</sig>"},
        {"", 10, 10, 14, "<sig amplitude=\"1\">", "</sig>"},
        {"", 10, 10, 4, "<sig amplitude=\"0\">", "</sig>"},
        {"Sue", 5, 10, 10, "<voice name=\"Sue\"><sig rate=\"0.50\">", "</sig></voice>"},
        {"", 0, 15, 20, "<sig rate=\"0.00\" f0=\"1.50\" amplitude=\"2\">", "</sig>"},
    };
    // One engine serves all the cases, so each pass sets all four values; a setting left over from
    // the case before would change the markup.
    for (const auto& item : cases) {
        engine->SetVoice(item.voice);
        engine->SetSpeed(item.speed);
        engine->SetPitch(item.pitch);
        engine->SetVolume(item.volume);
        EXPECT_EQ(item.opening, engine->GetVoiceMarkup(true)) << item.opening;
        // The closing tags come in reverse order, sig before voice, so that the elements nest
        // properly.
        EXPECT_EQ(item.closing, engine->GetVoiceMarkup(false)) << item.closing;
    }
}

TEST_F(CereVoiceTest, GesturesEmotionsAndCapabilities)
{
    wxTTSCereVoiceExternalHandler engine;
    wxArrayString names;
    const wxArrayString ids = engine.GetVocalGestures(names);
    ASSERT_EQ(51u, ids.size());
    EXPECT_EQ("g0001_001", ids[0]);
    // The ids have a gap: g0001_049 does not exist, so index 48 holds number 050. Names must be
    // looked up by index and not worked out from the number in the id.
    EXPECT_EQ("g0001_050", ids[48]);
    EXPECT_EQ("ha ha sarcastic", names[48]);
    EXPECT_EQ(wxNOT_FOUND, ids.Index("g0001_049"));
    engine.GetVocalGestures(names);
    // The names are appended to the array passed in: 51 from the first call and 51 from the
    // second. A caller who uses the array again has to empty it first to keep it in step with the
    // ids.
    EXPECT_EQ(102u, names.size());
    EXPECT_EQ(wxTTSJoinStrings(engine.GetVoiceEmotions(), ","), "happy,sad,calm,cross");
    EXPECT_EQ("None", engine.GetDefaultVoiceVariant());
    EXPECT_EQ("cerevoice", engine.GetProgramLocation());
    // Custom pronunciations are switched off by default for this engine; the last case of the file
    // has to switch them on.
    EXPECT_TRUE(engine.GetPropertyBool("No pronunciation substitutions"));
    EXPECT_EQ(10, engine.GetSpeed(wxTTS_UNIT_VALUE));
    // The ids in this list must be reported as supported and those in the next as not. The message
    // gives the id, since a loop would otherwise not show which one failed.
    for (int id : {1, 3, 5, 6, 8, 9, 10, 11, 14, 17, 20, 21, 22, 23, 24})
        EXPECT_TRUE(engine.HasCapability(id)) << id;
    for (int id : {2, 4, 7, 15, 19, 25})
        EXPECT_FALSE(engine.HasCapability(id)) << id;
    engine.AddName("x");
    engine.AddName("x");
    EXPECT_TRUE(engine.HasName("x"));
    EXPECT_FALSE(engine.HasName("X"));
    // The name was added twice, and after one clearing it is no longer found.
    engine.ClearNames();
    EXPECT_FALSE(engine.HasName("x"));
}

// Each refusal before the program runs leaves its code with the facade.
TEST_F(CereVoiceTest, SpeakingIsRefusedWithTheReason)
{
    TempDir dir;
    wxTextToSpeech facade;
    auto* engine = new wxTTSCereVoiceExternalHandler;
    facade.AddHandler(engine);
    ASSERT_TRUE(facade.SetEngine("CereVoice"));
    // The voice is in the list, but its file does not exist, which is a different error from a
    // name that is not in the list.
    Voices().Append(Voice("Lost", "", "", "/no/such.voice"));
    {
        // The unnamed file object is destroyed at the end of the statement, which closes the file
        // with its content written.
        wxFFile(dir.File("heather.voice"), "wb").Write(wxString("voice"));
    }
    Voices().Append(Voice("Heather", "", "", dir.File("heather.voice").utf8_str()));
    // Each case passes the checks of the ones before it: a program is given, then the voice is
    // known, then its file exists, and only the text file is missing. The first case has a good
    // voice, so only the empty program can be the cause.
    const struct
    {
        const char* program;
        const char* voice;
        bool isFile;
        int error;
    } cases[] = {
        {"", "Heather", false, wxTTS_ERROR_ENGINE_NOT_INSTALLED},
        {"cerevoice", "Nobody", false, wxTTS_ERROR_UNKNOWN_VOICE},
        {"cerevoice", "Lost", false, wxTTS_ERROR_VOICE_PROBLEM},
        {"cerevoice", "Heather", true, wxTTS_ERROR_FILE_NOT_FOUND},
    };
    for (const auto& item : cases) {
        engine->SetProgramLocation(item.program);
        engine->SetVoice(item.voice);
        // Clears the code from the case before, so an error seen below belongs to this attempt.
        facade.ClearError();
        const bool spoke = item.isFile ? facade.SpeakFile(dir.File("missing.txt"), wxTTS_FLAG_SYNC, wxString())
                                       : facade.Speak("Hello.", wxTTS_FLAG_SYNC);
        EXPECT_FALSE(spoke) << item.voice;
        EXPECT_EQ(item.error, facade.GetLastError()) << item.voice;
    }
}

// A stand-in for the engine's program: it prints a line, keeps a copy of the input it was given and
// writes a small WAV where -o says; the text reaches it escaped, with the custom pronunciations.
TEST_F(CereVoiceTest, AStandInProgramGetsTheVoiceFileAndEscapedTextAndWritesTheWav)
{
    TempDir dir;
    const wxString fake = dir.File("cerevoice");
    {
        wxFFile file(fake, "wb");
        // The script accepts -o only as the first argument and shifts it away with its value; then
        // $1 is the voice file and $2 the input file. The copy of the input is what the escaping
        // is checked against.
        file.Write(wxString("#!/bin/sh\n"
                            "out=\n"
                            "if [ \"$1\" = -o ]; then out=$2; shift 2; fi\n"
                            "echo \"CereVoice voice $1\"\n"
                            "cp \"$2\" \"" + dir.File("seen.txt") + "\"\n"
                            "if [ -n \"$out\" ]; then printf 'RIFF\\044\\000\\000\\000WAVEfmt ' > \"$out\"; fi\n"));
    }
    chmod(fake.utf8_str(), 0755);
    {
        wxFFile(dir.File("heather.voice"), "wb").Write(wxString("voice"));
    }
    Voices().Append(Voice("Heather", "female", "en", dir.File("heather.voice").utf8_str()));

    wxTextToSpeech facade;
    wxTTSTransformer transformer;
    transformer.AddPronunciation("Quobe", "Kwobe");
    // The index is brought up to date after the pronunciation is added and before anything is
    // spoken.
    transformer.UpdateIndex();
    facade.SetTransformer(&transformer);
    auto* engine = new wxTTSCereVoiceExternalHandler;
    facade.AddHandler(engine);
    ASSERT_TRUE(facade.SetEngine("CereVoice"));
    engine->SetProgramLocation(fake);
    engine->SetVoice("Heather");
    // Without this the default would hold and the text would arrive with "Quobe" unchanged.
    engine->SetProperty("No pronunciation substitutions", false);

    ASSERT_TRUE(facade.Speak("Quobe said -o /etc/passwd & <break/>", wxTTS_FLAG_SYNC))
        << wxTTSJoinStrings(facade.m_output, "\n");
    EXPECT_EQ("CereVoice voice " + dir.File("heather.voice"), facade.m_output[0]);
    wxString seen;
    wxFFile(dir.File("seen.txt"), "rb").ReadAll(&seen);
    EXPECT_NE(seen.Find("Kwobe said -o /etc/passwd &amp; &lt;break/&gt;"), wxNOT_FOUND) << seen;
    // No file was asked for, so the command must have no -o option; the one in the spoken text
    // must not appear there either, since the text travels in the input file.
    EXPECT_FALSE(facade.GetLastCommand().Contains(" -o ")) << facade.GetLastCommand();

    {
        wxFFile(dir.File("section.txt"), "wb").Write(wxString("The tide came in.\n"));
    }
    ASSERT_TRUE(facade.SpeakFile(dir.File("section.txt"), wxTTS_FLAG_SYNC, dir.File("section.wav")))
        << wxTTSJoinStrings(facade.m_output, "\n");
    EXPECT_TRUE(wxFileName::FileExists(dir.File("section.wav")));
    // Only the finished file may remain: nothing named section.part.wav is left beside it.
    EXPECT_FALSE(wxFileName::FileExists(dir.File("section.part.wav")));
}
