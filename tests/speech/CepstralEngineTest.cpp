/*
 * Checks how the engine's settings become a command line, and then a whole run through the facade
 * with a shell script in place of the program. In that run text from a file is turned into markup,
 * written to an input file and passed to the script by name. The script keeps a copy of what it
 * received, so the escaping can be checked at the point where the program would read it.
 */
#include "speech/wxTTSCepstralHandler.h"
#include "speech/wxTTSTransformer.h"
#include "speech/wxTextToSpeech.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <wx/ffile.h>
#include <wx/filename.h>

#include <sys/stat.h>

using quobe::test::TempDir;

TEST(CepstralEngine, ArgumentsFollowProperties)
{
    wxTTSCepstralHandler engine;
    // With no voice and an empty output name, the -n and -o options are left out altogether rather
    // than given empty values.
    EXPECT_EQ(wxTTSJoinStrings(engine.BuildArguments("in", ""), " "),
              "swift -p speech/rate=235 -p audio/volume=50 -p speech/pitch/shift=1 -m ssml -e utf-8 -f in");
    engine.SetVoice("Allison");
    // A pitch of 33 gives a shift of 0.66, which is 33 / 50; the untouched pitch above gives 1.
    engine.SetPitch(33);
    EXPECT_EQ(wxTTSJoinStrings(engine.BuildArguments("in", "out.wav"), " "),
              "swift -n Allison -p speech/rate=235 -p audio/volume=50 -p speech/pitch/shift=0.66 -m ssml -e utf-8 "
              "-o out.wav -f in");
    EXPECT_FALSE(engine.HasCapability(wxTTS_CAP_VOICE_VARIANTS));
}

// A stand-in for the engine's program: it prints what the real one prints, copies the markup it
// was given, and writes a small WAV file where -o says.
TEST(CepstralEngine, FakeProgramGetsEscapedMarkupAndWritesTheWav)
{
    TempDir dir;
    const wxString fake = dir.File("swift");
    {
        // The inner block closes the file before it is run: the script must be complete on disk,
        // and Linux refuses to start a file still open for writing.
        wxFFile file(fake, "wb");
        file.Write(wxString("#!/bin/sh\n"
                            "out=; in=\n"
                            "while [ $# -gt 0 ]; do case \"$1\" in -o) out=$2; shift;; -f) in=$2; shift;; esac; shift; done\n"
                            "echo 'Swift Cepstral text-to-speech'\n"
                            "cp \"$in\" \"" + dir.File("seen.ssml") + "\"\n"
                            "printf 'RIFF\\044\\000\\000\\000WAVEfmt ' > \"$out\"\n"));
    }
    chmod(fake.utf8_str(), 0755);
    wxMkdir(dir.File("voices"));
    // Voices are the subfolders of the data folder. They are made in reverse order here, so the
    // list below shows that names come back sorted and that the first is the default.
    wxMkdir(dir.File("voices/David"));
    wxMkdir(dir.File("voices/Allison"));

    wxTextToSpeech facade;
    wxTTSTransformer transformer;
    facade.SetTransformer(&transformer);
    auto* engine = new wxTTSCepstralHandler;
    facade.AddHandler(engine);
    ASSERT_TRUE(facade.SetEngine("Cepstral"));
    engine->SetProgramLocation(fake);
    engine->SetDataLocation(dir.File("voices"));
    EXPECT_EQ(wxTTSJoinStrings(facade.GetAvailableVoices(), ","), "Allison,David");
    EXPECT_EQ(engine->GetDefaultVoice(), "Allison");

    {
        wxFFile input(dir.File("section.txt"), "wb");
        // The text begins like an option. It must reach the program as content of the input file,
        // with & and the angle brackets escaped, so that it is neither an argument nor markup.
        input.Write(wxString("-o /etc/passwd & <break/>\n"));
    }
    // The synchronous flag makes the call wait for the program, so the WAV file and the output
    // lines can be checked straight away.
    ASSERT_TRUE(facade.SpeakFile(dir.File("section.txt"), wxTTS_FLAG_SYNC, dir.File("section.wav")))
        << wxTTSJoinStrings(facade.m_output, "\n");
    EXPECT_TRUE(wxFileName::FileExists(dir.File("section.wav")));
    EXPECT_EQ(facade.m_output[0], "Swift Cepstral text-to-speech");
    wxFFile seen(dir.File("seen.ssml"), "rb");
    wxString markup;
    seen.ReadAll(&markup);
    EXPECT_NE(markup.Find("-o /etc/passwd &amp; &lt;break/&gt;"), wxNOT_FOUND) << markup;
}
