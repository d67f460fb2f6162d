/*
 * Covers the speech facade, its settings and property lists, and the eSpeak engine that runs an
 * external program. An engine is first registered with AddHandler and then chosen with SetEngine,
 * and later calls on the facade go to the chosen one. MinimalEngine stands in where only the
 * facade's own rules matter, and small shell scripts stand in for the program where a failure, a
 * timeout or a stop has to be provoked. The test that produces real audio skips itself when
 * espeak-ng cannot be started.
 */
#include "speech/wxTTSEspeakHandler.h"
#include "speech/wxTTSTransformer.h"
#include "speech/wxTextToSpeech.h"

#include "foundation/OutsidePrograms.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/utils.h>

#include <sys/stat.h>

using quobe::test::TempDir;

namespace {

void WriteText(const wxString& path, const wxString& text)
{
    // The file closes on return, so a program started afterwards sees the whole text.
    wxFFile file(path, "wb");
    file.Write(text, wxConvUTF8);
}

// A shell script standing in for an engine program.
wxString FakeProgram(const TempDir& dir, const wxString& name, const wxString& body)
{
    const wxString path = dir.File(name);
    WriteText(path, "#!/bin/sh\n" + body + "\n");
    // Without the execute permission the system would refuse to start the script. It must also be
    // closed by now, since Linux does not run a file that is still open for writing.
    chmod(path.utf8_str(), 0755);
    return path;
}

bool HaveProgram(const char* name)
{
    wxArrayString arguments;
    arguments.Add(name);
    return CanStartProgram(arguments);
}

// Length of the data chunk of a RIFF WAVE file; -1 when it is not one.
long WavDataLength(const wxString& path)
{
    wxFFile file(path, "rb");
    if (!file.IsOpened())
        return -1;
    char header[12];
    // The byte count is tested first, so a file shorter than 12 bytes is rejected before the
    // unfilled part of the header is compared.
    if (file.Read(header, 12) != 12 || memcmp(header, "RIFF", 4) != 0 || memcmp(header + 8, "WAVE", 4) != 0)
        return -1;
    char chunk[8];
    while (file.Read(chunk, 8) == 8)
    {
        // The size is stored with its lowest byte first, so the bytes 10 02 00 00 in hex mean
        // 0x210, or 528. The top byte is widened before the shift because a value of 0x80 or more
        // would not fit a signed int.
        const unsigned long size = (unsigned char)chunk[4] | (unsigned char)chunk[5] << 8
                                   | (unsigned char)chunk[6] << 16 | (unsigned long)(unsigned char)chunk[7] << 24;
        // The result is the length the chunk declares, not a count of the bytes that follow. Other
        // chunks before it are stepped over.
        if (memcmp(chunk, "data", 4) == 0)
            return long(size);
        file.Seek(wxFileOffset(size), wxFromCurrent);
    }
    return -1;
}

// An engine that starts no program and makes no sound. The constructor argument decides whether
// Init succeeds, and tests set the speaking and paused flags directly to put the engine into the
// state they need.
class MinimalEngine : public wxTTSHandler
{
public:
    MinimalEngine(const wxString& name, bool initWorks) : wxTTSHandler(name, name), m_initWorks(initWorks) {}
    bool Init() override { return m_initWorks; }
    bool Speak(const wxString&, int) override { return true; }
    bool SpeakFile(const wxString&, int, const wxString&) override { return true; }
    bool IsSpeaking() const override { return m_speaking; }
    bool IsPaused() const override { return m_paused; }
    bool Stop() override { return true; }
    bool HasCapability(int id) const override { return id == wxTTS_CAP_PAUSE; }
    wxString GetDefaultVoice() const override { return "v"; }
    wxArrayString GetAvailableVoices() const override { return wxArrayString(); }
    wxString GetDefaultVoiceVariant() const override { return wxString(); }
    // The range reaches below zero so that the percent mapping is tested with a minimum other than
    // 0.
    int GetMinSpeed() const override { return -10; }
    int GetMaxSpeed() const override { return 10; }
    int GetMinVolume() const override { return 0; }
    int GetMaxVolume() const override { return 100; }
    int GetMinPitch() const override { return 0; }
    int GetMaxPitch() const override { return 100; }

    bool m_initWorks;
    bool m_speaking = false;
    bool m_paused = false;
};

} // namespace

TEST(SpeechFacade, RegistersSelectsAndReports)
{
    wxTextToSpeech facade;
    EXPECT_TRUE(facade.AddHandler(new wxTTSEspeakHandler));
    auto* duplicate = new wxTTSEspeakHandler;
    EXPECT_FALSE(facade.AddHandler(duplicate));
    // A refused handler still belongs to the caller and has to be deleted here, unlike those that
    // were accepted.
    delete duplicate;
    EXPECT_EQ(facade.GetHandlerCount(), 1u);
    // Registering does not depend on Init working. The failure only shows when the engine is
    // selected.
    EXPECT_TRUE(facade.AddHandler(new MinimalEngine("Broken", false)));

    // Keeps the failed selections below from writing log messages until the end of the test.
    wxLogNull quiet;
    EXPECT_FALSE(facade.SetEngine("Nothing"));
    EXPECT_TRUE(facade.SetEngine("eSpeak"));
    EXPECT_FALSE(facade.SetEngine("Broken"));
    // Neither the unknown name nor the engine that failed to start replaced the one chosen before.
    EXPECT_EQ(facade.GetEngineName(), "eSpeak");

    facade.SetLastError(wxTTS_ERROR_START_FAILED);
    EXPECT_EQ(facade.GetErrorText(), "Could not start speech synthesis.");
    facade.SetLastError(0);
    // With the error code back at 0 there is nothing to report, so the call returns false.
    EXPECT_FALSE(facade.ReportError(nullptr, wxString()));
}

TEST(SpeechFacade, PercentMappingAndPauseRules)
{
    wxTextToSpeech facade;
    auto* engine = new MinimalEngine("Mini", true);
    // The pointer is kept after registration so that the test can change the engine's flags later.
    facade.AddHandler(engine);
    ASSERT_TRUE(facade.SetEngine("Mini"));
    // The range from -10 to 10 spans 20, so 25 % is 5 above the minimum, or -5. For 33 % the exact
    // value is -3.4, which becomes -3. Going back, -3 lies 7 above the minimum, which is 35 %, so
    // a round trip can shift the percentage.
    EXPECT_EQ(wxTTSPercentToValue(25, -10, 10), -5);
    EXPECT_EQ(wxTTSPercentToValue(33, -10, 10), -3);
    EXPECT_EQ(wxTTSValueToPercent(-3, -10, 10), 35);
    // MinimalEngine defines no default speed, so this value comes from the base class and lies in
    // the middle of the range.
    EXPECT_EQ(engine->GetDefaultSpeed(), 0);
    facade.SetSpeed(25, wxTTS_UNIT_PERCENT);
    EXPECT_EQ(facade.GetSpeed(), -5);
    EXPECT_EQ(engine->GetSpeakOptions(0), wxTTS_SPEAK_PRONUNCIATIONS);

    engine->m_speaking = true;
    // Pausing needs an engine that has the capability, is speaking and is not paused already. The
    // flags are changed one at a time to show the last two conditions.
    EXPECT_TRUE(facade.CanPause());
    engine->m_paused = true;
    EXPECT_FALSE(facade.CanPause());
}

TEST(SpeechSettings, MergeAndApply)
{
    wxTTSSpeechSettings settings;
    settings.m_engineName = "eSpeak";
    // Restoring the defaults must not lose the engine the user has chosen.
    settings.SetDefaults();
    EXPECT_EQ(settings.m_engineName, "eSpeak");

    wxTTSSpeechSettings other;
    other.m_testText = "other";
    // A cleared string and a speed or pitch of -1 mean "not set", so the merge keeps the old
    // values for them, while the volume of 80 is taken over. The test text is not merged even
    // though it is set here.
    other.m_inputFormat.clear();
    other.m_speed = -1;
    other.m_volume = 80;
    other.m_pitch = -1;
    settings.Merge(other);
    EXPECT_EQ(settings.m_speed, 50);
    EXPECT_EQ(settings.m_volume, 80);
    EXPECT_EQ(settings.m_inputFormat, "HTML");
    EXPECT_EQ(settings.m_testText, "Testing text to speech settings.");

    wxTextToSpeech facade;
    facade.AddHandler(new wxTTSEspeakHandler);
    wxString error;
    wxTTSSpeechSettings empty;
    EXPECT_FALSE(empty.Apply(&facade, error));
    EXPECT_EQ(error, "Could not set speech engine .");
    EXPECT_TRUE(settings.Apply(&facade, error));
    // The setting is a percentage and the engine has its own scale, on which 80 % arrives as 160.
    EXPECT_EQ(facade.GetVolume(), 160);
}

TEST(SpeechProperties, AddKeepsValueOfRedefinedProperty)
{
    wxTTSProperties list;
    list.SetProperty("Voice", wxString("en-gb"));
    list.SetProperty("Speed", long(3));
    // Voice already exists, so the new definition replaces it and moves behind Speed, leaving two
    // properties. The value set earlier wins over the "default" that comes with the new one.
    list.Add(new wxTTSProperty("Voice", "default"), "Speed");
    ASSERT_EQ(list.GetCount(), 2u);
    EXPECT_EQ(list.GetAt(1)->GetName(), "Voice");
    EXPECT_EQ(list.GetString("Voice"), "en-gb");
    // A property that does not exist reads as 0, so the number alone does not show whether it was
    // set.
    EXPECT_EQ(list.GetLong("Missing"), 0);
    wxTTSProperties copy(list);
    EXPECT_TRUE(copy == list);
}

TEST(EspeakEngine, ArgumentsFollowProperties)
{
    struct Case
    {
        const char* voice;
        const char* variant;
        bool eightBit, quiet, noPause;
        const char* wav;
        const char* expected;
    };
    // Variant names must match exactly, case included: "Female 2" becomes +f2, but "female 2" is
    // ignored. A variant is attached to a voice and is dropped when there is none. A voice that
    // starts with a dash would reach the program as an option, so -v is left out altogether.
    const Case cases[] = {
        {"en", "None", false, false, false, "", "espeak-ng -v en -s 235 -a 100 -p 50 -m -f in"},
        {"en", "Female 2", false, false, false, "", "espeak-ng -v en+f2 -s 235 -a 100 -p 50 -m -f in"},
        {"en", "female 2", false, false, false, "", "espeak-ng -v en -s 235 -a 100 -p 50 -m -f in"},
        {"", "Whisper", false, false, false, "", "espeak-ng -s 235 -a 100 -p 50 -m -f in"},
        {"en", "None", true, true, true, "", "espeak-ng -v en -s 235 -a 100 -p 50 -b -m -q -z -f in"},
        {"en", "None", false, false, false, "out.wav", "espeak-ng -v en -s 235 -a 100 -p 50 -m -w out.wav -f in"},
        {"--help", "None", false, false, false, "", "espeak-ng -s 235 -a 100 -p 50 -m -f in"},
    };
    for (const Case& c : cases)
    {
        // Each row gets a new engine, so that properties set for one case cannot leak into the
        // next.
        wxTTSEspeakHandler engine;
        engine.SetVoice(c.voice);
        engine.SetVoiceVariant(c.variant);
        engine.SetProperty("8 bit encoding", c.eightBit);
        engine.SetProperty("Quiet operation", c.quiet);
        engine.SetProperty("No final pause", c.noPause);
        EXPECT_EQ(wxTTSJoinStrings(engine.BuildArguments("in", c.wav), " "), c.expected) << c.voice << c.variant;
    }
}

TEST(EspeakEngine, VoicesFromFolderLeaveOutSpecialFolders)
{
    TempDir dir;
    wxMkdir(dir.File("en"));
    wxMkdir(dir.File("mb"));
    wxMkdir(dir.File("test"));
    WriteText(dir.File("default"), "x");
    WriteText(dir.File("en/en"), "x");
    WriteText(dir.File("en/en-us"), "x");
    WriteText(dir.File("mb/mb-en1"), "x");
    WriteText(dir.File("test/t"), "x");
    wxTTSEspeakHandler engine;
    engine.SetDataLocation(dir.Path());
    const wxArrayString voices = engine.GetAvailableVoices();
    // Voices are listed by file name without their folder, so en/en-us gives "en-us". Nothing from
    // the mb and test folders may appear.
    EXPECT_EQ(wxTTSJoinStrings(voices, ","), "default,en,en-us");

    wxArrayString listing;
    listing.Add("Pty Language       Age/Gender VoiceName          File                 Other Languages");
    listing.Add(" 5  af              --/M      Afrikaans          gmw/af");
    // This voice name is wider than its column and pushes the rest of the line to the right. The
    // language must still be read correctly, and it is taken from the second column, not from the
    // file path.
    listing.Add(" 2  en-gb           --/M      English_(Great_Britain) gmw/en        (en 2)");
    EXPECT_EQ(wxTTSJoinStrings(wxTTSEspeakHandler::ParseVoiceList(listing), ","), "af,en-gb");
}

TEST(EspeakEngine, RealProgramWritesWavThatGrowsWithText)
{
    if (!HaveProgram("espeak-ng"))
        GTEST_SKIP() << "espeak-ng is not installed";
    TempDir dir;
    wxTextToSpeech facade;
    wxTTSTransformer transformer;
    facade.SetTransformer(&transformer);
    facade.AddHandler(new wxTTSEspeakHandler);
    ASSERT_TRUE(facade.SetEngine("eSpeak"));
    EXPECT_NE(facade.GetAvailableVoices().Index("en-gb"), wxNOT_FOUND);

    // Markup characters in the writer's text must be spoken, not read as markup.
    WriteText(dir.File("short.txt"), "Tom & Jerry <said> hello.\n");
    WriteText(dir.File("long.txt"),
              "Tom & Jerry <said> hello. This paragraph is a good deal longer than the first one, and it keeps "
              "going for a while so that the audio it makes is clearly longer.\n");
    // The synchronous flag makes the call wait for the program, so the file is complete when its
    // length is measured.
    ASSERT_TRUE(facade.SpeakFile(dir.File("short.txt"), wxTTS_FLAG_SYNC, dir.File("short.wav")))
        << wxTTSJoinStrings(facade.m_output, "\n");
    ASSERT_TRUE(facade.SpeakFile(dir.File("long.txt"), wxTTS_FLAG_SYNC, dir.File("long.wav")));
    const long shortLength = WavDataLength(dir.File("short.wav"));
    const long longLength = WavDataLength(dir.File("long.wav"));
    EXPECT_GT(shortLength, 0);
    // The second text is several times as long as the first, so a factor of two leaves room for
    // differences in voice and pauses.
    EXPECT_GT(longLength, 2 * shortLength);
    // Lines that start with three asterisks carry error messages, so none may appear after
    // successful runs.
    for (const wxString& line : facade.m_output)
        EXPECT_FALSE(line.StartsWith("***")) << line;

    // A faster rate makes the same text shorter.
    facade.SetSpeed(100, wxTTS_UNIT_PERCENT);
    ASSERT_TRUE(facade.SpeakFile(dir.File("long.txt"), wxTTS_FLAG_SYNC, dir.File("fast.wav")));
    EXPECT_LT(WavDataLength(dir.File("fast.wav")), longLength);
    EXPECT_FALSE(wxFileName::FileExists(wxTTSExternalCommandHandler::PartialAudioName(dir.File("fast.wav"))));
}

TEST(EspeakEngine, FailuresAreReportedAndLeaveNoAudio)
{
    TempDir dir;
    WriteText(dir.File("in.txt"), "Hello.\n");
    struct Case
    {
        // The loop walks through the arguments until it meets -w and writes to the file named
        // after it, which is how the fake finds the audio path the engine chose. The first script
        // then exits with status 3, and the second sleeps far beyond its time limit.
        const char* script;
        // Ten seconds is ample for a script that ends at once, while one second is certain to run
        // out during a sleep of 30.
        int timeout;
        const char* expectedLine;
    };
    // The fakes write partial audio first, as a real engine would before it fails.
    const Case cases[] = {
        {"while [ $# -gt 0 ]; do [ \"$1\" = -w ] && echo RIFF > \"$2\"; shift; done\n"
         "echo 'bad voice' >&2; exit 3",
         10, "*** Sorry, the speech program ended with the error status 3."},
        {"while [ $# -gt 0 ]; do [ \"$1\" = -w ] && echo RIFF > \"$2\"; shift; done\nexec sleep 30", 1,
         "did not finish within 1 seconds"},
    };
    for (const Case& c : cases)
    {
        wxTextToSpeech facade;
        auto* engine = new wxTTSEspeakHandler;
        facade.AddHandler(engine);
        ASSERT_TRUE(facade.SetEngine("eSpeak"));
        // The script is written under the same name in both passes, so the second overwrites the
        // first.
        engine->SetProgramLocation(FakeProgram(dir, "fake-speak", c.script));
        engine->SetTimeoutSeconds(c.timeout);
        EXPECT_FALSE(facade.SpeakFile(dir.File("in.txt"), wxTTS_FLAG_SYNC, dir.File("out.wav")));
        EXPECT_FALSE(facade.IsSpeaking());
        EXPECT_FALSE(wxFileName::FileExists(dir.File("out.wav")));
        // Audio is first written under a ".part" name, so both that file and the final one must be
        // gone after a failure.
        EXPECT_FALSE(wxFileName::FileExists(dir.File("out.part.wav")));
        EXPECT_NE(wxTTSJoinStrings(facade.m_output, "\n").Find(c.expectedLine), wxNOT_FOUND)
            << wxTTSJoinStrings(facade.m_output, "\n");
    }
}

TEST(EspeakEngine, MissingProgramNamesItsPackage)
{
    wxTextToSpeech facade;
    auto* engine = new wxTTSEspeakHandler;
    facade.AddHandler(engine);
    ASSERT_TRUE(facade.SetEngine("eSpeak"));
    engine->SetProgramLocation("/nonexistent/espeak-ng");
    EXPECT_FALSE(facade.Speak("Hello", wxTTS_FLAG_SYNC));
    // A program that cannot be found has its own error code, which lets a caller tell it from one
    // that ran and failed.
    EXPECT_EQ(facade.GetLastError(), wxTTS_ERROR_ENGINE_NOT_INSTALLED);
    // There must be a single message, and it has to name both the program and the package to
    // install.
    ASSERT_EQ(facade.m_output.size(), 1u);
    EXPECT_NE(facade.m_output[0].Find("espeak-ng"), wxNOT_FOUND);
    EXPECT_NE(facade.m_output[0].Find("package espeak-ng"), wxNOT_FOUND);
}

TEST(EspeakEngine, StopKillsARunningProgram)
{
    TempDir dir;
    wxTextToSpeech facade;
    auto* engine = new wxTTSEspeakHandler;
    facade.AddHandler(engine);
    ASSERT_TRUE(facade.SetEngine("eSpeak"));
    // With exec the sleeping program takes the place of the shell, so ending the started process
    // ends the sleep too. Without it a sleep could be left running after its shell was killed.
    engine->SetProgramLocation(FakeProgram(dir, "slow-speak", "exec sleep 30"));
    WriteText(dir.File("in.txt"), "Hello.\n");
    ASSERT_TRUE(facade.SpeakFile(dir.File("in.txt"), wxTTS_FLAG_ASYNC, dir.File("out.wav")));
    EXPECT_TRUE(facade.IsSpeaking());
    // Polling while the program is still running must not mark the speech as finished.
    facade.PollProcess();
    EXPECT_TRUE(facade.IsSpeaking());
    facade.Stop();
    // No poll comes between these calls, so Stop itself has to leave the facade in the idle state.
    EXPECT_FALSE(facade.IsSpeaking());
    EXPECT_FALSE(wxFileName::FileExists(dir.File("out.wav")));
}
