/*
 * Checks MP3 encoding through the external lame program, from the argument list alone up to a real
 * tone whose bytes and duration are examined. Encode starts the program, Wait returns its outcome,
 * and the output lines hold the explanation after a failure. Parts that need lame are skipped when
 * it cannot be started, while the argument and missing-program checks run everywhere.
 */
#include "speech/wxMP3Encoder.h"
#include "speech/wxTTSHandler.h"

#include "foundation/OutsidePrograms.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <wx/ffile.h>
#include <wx/filename.h>

#include <cmath>
#include <cstdint>
#include <vector>

using quobe::test::TempDir;

namespace {

std::vector<unsigned char> ReadBytes(const wxString& path)
{
    wxFFile file(path, "rb");
    // A file that cannot be opened gives an empty vector, which the caller's size check turns into
    // a failed test.
    std::vector<unsigned char> bytes(file.IsOpened() ? size_t(file.Length()) : 0);
    if (!bytes.empty())
        file.Read(bytes.data(), bytes.size());
    return bytes;
}

bool HaveLame()
{
    wxArrayString arguments;
    arguments.Add("lame");
    return CanStartProgram(arguments);
}

} // namespace

TEST(MP3Encoder, ArgumentsKeepTagValuesApartFromOptions)
{
    wxMP3Encoder encoder;
    wxMP3TagInfo tags;
    tags.m_title = "--help \"me\"";
    tags.m_genre = "Speech";
    tags.m_trackNumber = 2;
    tags.m_trackCount = 3;
    encoder.SetTags(tags);
    // The files do not exist and the result is ignored. The call is made for its flags, because
    // BuildArguments receives only the two paths and yet must add --quiet and the tags.
    encoder.Encode("/nonexistent/in.wav", "/nonexistent/out.mp3", wxMP3_ENCODE_TAGS | wxMP3_ENCODE_QUIET);
    const wxArrayString arguments = encoder.BuildArguments("-in.wav", "out.mp3");
    // The separator shows where each argument ends: the title stays one argument, quotes included,
    // right after --tt. An input name that starts with a dash gets "./" in front so that lame does
    // not take it for an option.
    EXPECT_EQ(wxTTSJoinStrings(arguments, "|"),
              "lame|--quiet|-b|128|--tt|--help \"me\"|--tg|Speech|--tn|2/3|./-in.wav|out.mp3");
}

TEST(MP3Encoder, LameEncodesToneWithFrameHeaderAndTags)
{
    if (!HaveLame())
        GTEST_SKIP() << "lame is not installed";
    TempDir dir;
    // Long enough that the encoder's own padding of a few hundred samples stays inside 1 %.
    quobe::test::WriteToneWav(dir.File("tone.wav"), 10);
    wxMP3Encoder encoder;
    wxMP3TagInfo tags;
    tags.m_title = "Chapter One";
    tags.m_artist = "A. Writer";
    tags.m_trackNumber = 1;
    encoder.SetTags(tags);
    ASSERT_TRUE(encoder.Encode(dir.File("tone.wav"), dir.File("tone.mp3"), wxMP3_ENCODE_TAGS | wxMP3_ENCODE_QUIET));
    ASSERT_TRUE(encoder.Wait()) << wxTTSJoinStrings(encoder.GetOutputLines(), "\n");
    const std::vector<unsigned char> bytes = ReadBytes(dir.File("tone.mp3"));
    ASSERT_GT(bytes.size(), 10u);
    ASSERT_EQ(std::string(bytes.begin(), bytes.begin() + 3), "ID3");
    // Each of the four size bytes carries seven bits, so the bytes 0, 0, 2, 1 mean 2 x 128 + 1 =
    // 257. The ten header bytes are not counted, which puts the first audio frame at 10 + tagSize.
    const size_t tagSize = size_t(bytes[6] & 0x7F) << 21 | size_t(bytes[7] & 0x7F) << 14
                           | size_t(bytes[8] & 0x7F) << 7 | size_t(bytes[9] & 0x7F);
    ASSERT_LT(10 + tagSize + 1, bytes.size());
    // An MPEG audio frame starts with eleven set bits: all of this byte and the top three of the
    // next, hence the mask 0xE0.
    EXPECT_EQ(bytes[10 + tagSize], 0xFF);
    EXPECT_EQ(bytes[10 + tagSize + 1] & 0xE0, 0xE0);
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_NE(text.find("Chapter One"), std::string::npos);
    EXPECT_NE(text.find("A. Writer"), std::string::npos);
    EXPECT_FALSE(wxFileName::FileExists(dir.File("tone.part.mp3")));

    wxArrayString probe, output, errors;
    for (const char* argument : {"ffprobe", "-v", "error", "-show_entries", "format=duration", "-of", "csv=p=0"})
        probe.Add(argument);
    probe.Add(dir.File("tone.mp3"));
    // The duration check is an extra. If ffprobe is absent, fails or prints nothing, the test
    // still passes.
    if (CanStartProgram(probe) && RunArgumentsCaptured(probe, output, errors) == 0 && !output.empty())
    {
        double seconds = 0;
        ASSERT_TRUE(output[0].ToCDouble(&seconds)) << output[0];
        EXPECT_NEAR(seconds, 10.0, 0.1);
    }
}

TEST(MP3Encoder, FailedOrStoppedRunLeavesNoMP3)
{
    TempDir dir;
    // The temporary file object closes at the end of the statement, so the text is on disk before
    // anything reads it.
    wxFFile(dir.File("bad.wav"), "wb").Write(wxString("not audio"));
    wxMP3Encoder encoder;
    if (HaveLame())
    {
        // Encode succeeds because lame itself starts. The missing input only shows in the result
        // of Wait.
        ASSERT_TRUE(encoder.Encode(dir.File("missing.wav"), dir.File("bad.mp3"), 0));
        EXPECT_FALSE(encoder.Wait());
        EXPECT_FALSE(wxFileName::FileExists(dir.File("bad.mp3")));
        EXPECT_NE(wxTTSJoinStrings(encoder.GetOutputLines(), "\n").Find("***"), wxNOT_FOUND);
    }
    encoder.GetSettings().m_lamePath = "/nonexistent/lame";
    // Lines from the lame run above would otherwise be counted in the check for exactly one
    // message.
    encoder.GetOutputLines().clear();
    EXPECT_FALSE(encoder.Encode(dir.File("bad.wav"), dir.File("bad.mp3"), 0));
    ASSERT_EQ(encoder.GetOutputLines().size(), 1u);
    EXPECT_NE(encoder.GetOutputLines()[0].Find("package lame"), wxNOT_FOUND);
}
