/*
 * Drives the batch that turns text sections into audio files and then into MP3 files. A batch is
 * given its inputs, outputs and tags, is started with option flags, and is then stepped with
 * Process until it reports that nothing is left to do. Some cases run the installed programs, and
 * others put a small shell script in the engine's place to force a failure or a long run. The
 * closing report is checked on its own, since it only looks at which files exist.
 */
#include "speech/wxBatchTextToMP3Encoder.h"
#include "speech/wxTTSEspeakHandler.h"

#include "foundation/OutsidePrograms.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <wx/ffile.h>
#include <wx/dir.h>
#include <wx/filename.h>

#include <sys/stat.h>
#include <thread>

using quobe::test::TempDir;

namespace {

void WriteText(const wxString& path, const wxString& text)
{
    wxFFile file(path, "wb");
    file.Write(text, wxConvUTF8);
}

// Tells whether the program can be started, so that a case that needs it is skipped and not failed
// on a machine without it.
bool Have(const char* name)
{
    wxArrayString arguments;
    arguments.Add(name);
    return CanStartProgram(arguments);
}

// Steps the batch as idle time would, collecting every step's text.
wxString RunToEnd(wxBatchTextToMP3Encoder& batch, bool& done)
{
    wxString all, text;
    done = false;
    // The bound keeps a batch that never finishes from hanging the run: 100000 steps of at least 5
    // ms end after a little over eight minutes.
    for (int steps = 0; steps < 100000; ++steps)
    {
        const bool goesOn = batch.Process(&text, &done);
        // The text is added before the result is looked at, because the last step may return false
        // and still carry the closing message.
        all += text;
        if (!goesOn)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return all;
}

// Sets up a batch on the eSpeak engine with real input files numbered from 1, so section1.txt goes
// to ch1.mp3 with track number 1. The folder belongs to the caller and must outlive the run.
struct Batch
{
    explicit Batch(const TempDir& dir, int sections)
    {
        auto* engine = new wxTTSEspeakHandler;
        // The engine is handed to the facade and not deleted here; it is added before it is chosen
        // by name.
        batch.GetSpeechFacade().AddHandler(engine);
        batch.GetSpeechFacade().SetEngine("eSpeak");
        wxArrayString inputs, outputs;
        wxMP3TagInfoArray tags;
        for (int i = 1; i <= sections; ++i)
        {
            const wxString input = dir.File(wxString::Format("section%d.txt", i));
            WriteText(input, wxString::Format("This is section %d of the book.\n", i));
            inputs.Add(input);
            outputs.Add(dir.File(wxString::Format("ch%d.mp3", i)));
            wxMP3TagInfo tag;
            tag.m_title = wxString::Format("Section %d", i);
            tag.m_genre = "Speech";
            tag.m_trackNumber = i;
            tags.push_back(tag);
        }
        batch.Init(inputs, outputs, tags);
    }
    wxBatchTextToMP3Encoder batch;
};

} // namespace

TEST(BatchEncoder, NamesAndRefusals)
{
    TempDir dir;
    Batch b(dir, 1);
    // Both names come from the one output path ch1.mp3; only the extension changes for the
    // engine's audio file.
    EXPECT_EQ(b.batch.GetAudioName(0), dir.File("ch1.wav"));
    EXPECT_EQ(b.batch.GetMP3Name(0), dir.File("ch1.mp3"));
    wxArrayString one;
    one.Add("a.txt");
    // One input and one output but no tag: Start returns false, and the batch does not count as
    // busy afterwards.
    b.batch.Init(one, one, wxMP3TagInfoArray());
    EXPECT_FALSE(b.batch.Start(wxBATCH_ENCODE_MP3, nullptr));
    EXPECT_FALSE(b.batch.IsBusy());
}

// The batch's closing lines: the files that are not there, by name, with the hint and the failure
// line; when all are there, the folder and the time; the MP3 files count when MP3 was wanted, the
// engine's audio files otherwise.
TEST(BatchEncoder, TheFinishingReportNamesWhatIsMissingOrWhereAllWereMade)
{
    TempDir dir;
    // Nothing is started in this case. The report goes by the files on disk, so creating them by
    // hand is enough to change it.
    Batch b(dir, 2);
    const wxArrayString failed = b.batch.FinishingReport(true, "T");
    EXPECT_EQ((std::vector<wxString>{"The following files were not generated:", "ch1.mp3", "ch2.mp3",
                                     "Perhaps an application was using one of the files, or there was a problem "
                                     "with your LAME installation.",
                                     "*** MP3 build failed."}),
              std::vector<wxString>(failed.begin(), failed.end()));
    WriteText(dir.File("ch1.mp3"), "x");
    WriteText(dir.File("ch2.mp3"), "x");
    // Only the first audio file is made, so the report for audio below names ch2.wav alone,
    // although both MP3 files exist.
    WriteText(dir.File("ch1.wav"), "x");
    const wxArrayString made = b.batch.FinishingReport(true, "T");
    EXPECT_EQ((std::vector<wxString>{"Finished building audio files in folder " + dir.Path() + " at T."}),
              std::vector<wxString>(made.begin(), made.end()));
    const wxArrayString wave = b.batch.FinishingReport(false, "T");
    EXPECT_EQ((std::vector<wxString>{"The following files were not generated:", "ch2.wav",
                                     "Perhaps an application was using one of the files, or there was a problem "
                                     "with your LAME installation.",
                                     "*** MP3 build failed."}),
              std::vector<wxString>(wave.begin(), wave.end()));
    // Without outputs nothing can be missing, so the report is one of success, but it has no
    // folder to name.
    b.batch.Init(wxArrayString(), wxArrayString(), wxMP3TagInfoArray());
    const wxArrayString none = b.batch.FinishingReport(true, "T");
    EXPECT_EQ((std::vector<wxString>{"Finished building audio files at T."}),
              std::vector<wxString>(none.begin(), none.end()));
}

TEST(BatchEncoder, SectionsBecomeMP3FilesAndTheirWavFilesGo)
{
    if (!Have("espeak-ng") || !Have("lame"))
        GTEST_SKIP() << "espeak-ng or lame is not installed";
    struct Case
    {
        int options;
        bool wavKept, mp3Made;
    };
    // With MP3 wanted, the audio file is only a step on the way and is removed unless the keep
    // flag is set too. With no flags the audio files are the result, and no MP3 is made.
    for (const Case c : {Case{wxBATCH_ENCODE_MP3, false, true}, Case{wxBATCH_ENCODE_MP3 | wxBATCH_KEEP_AUDIO, true, true},
                         Case{0, true, false}})
    {
        // A new folder for each case, so files left by one cannot satisfy or spoil the checks of
        // the next.
        TempDir dir;
        Batch b(dir, 3);
        wxString text;
        ASSERT_TRUE(b.batch.Start(c.options, &text));
        bool done = false;
        const wxString all = RunToEnd(b.batch, done);
        EXPECT_TRUE(done) << all;
        EXPECT_TRUE(all.EndsWith("Finished encoding files.")) << all;
        for (int i = 1; i <= 3; ++i)
        {
            EXPECT_EQ(wxFileName::FileExists(dir.File(wxString::Format("ch%d.wav", i))), c.wavKept) << i;
            EXPECT_EQ(wxFileName::FileExists(dir.File(wxString::Format("ch%d.mp3", i))), c.mp3Made) << i;
        }
        EXPECT_FALSE(b.batch.IsBusy());
    }
}

TEST(BatchEncoder, FailingEngineEndsTheBatchWithItsMessage)
{
    TempDir dir;
    Batch b(dir, 2);
    const wxString fake = dir.File("fake-speak");
    // The script prints its complaint on the error output and exits with 1; that line must reach
    // the batch's text behind "***".
    WriteText(fake, "#!/bin/sh\necho 'no such voice' >&2\nexit 1\n");
    // A newly written file is not executable, so the script needs this before it can be started.
    chmod(fake.utf8_str(), 0755);
    b.batch.GetSpeechFacade().SetProgramLocation(fake);
    b.batch.SetVerbosity(2);
    wxString text;
    ASSERT_TRUE(b.batch.Start(wxBATCH_ENCODE_MP3, &text));
    bool done = false;
    const wxString all = RunToEnd(b.batch, done);
    // The loop ended, but done stays false: that is how a caller tells a batch that broke off from
    // one that was finished.
    EXPECT_FALSE(done);
    EXPECT_NE(all.Find("*** no such voice"), wxNOT_FOUND) << all;
    EXPECT_NE(all.Find("*** Sorry, could not create WAV file ch1.wav"), wxNOT_FOUND) << all;
    EXPECT_FALSE(wxFileName::FileExists(dir.File("ch1.wav")));
    // The failure in the first section ends the batch, so no audio file comes from the second
    // either.
    EXPECT_FALSE(wxFileName::FileExists(dir.File("ch2.wav")));
}

TEST(BatchEncoder, StopKillsTheEngineAndLeavesNoAudio)
{
    TempDir dir;
    Batch b(dir, 2);
    const wxString fake = dir.File("slow-speak");
    // The loop walks through the arguments and writes a few bytes to the file named after -w, so a
    // partial audio file can be there when the batch is stopped. Then exec replaces the shell by
    // sleep, so ending that one process ends the engine with no child left running.
    WriteText(fake, "#!/bin/sh\nwhile [ $# -gt 0 ]; do [ \"$1\" = -w ] && echo RIFF > \"$2\"; shift; done\nexec sleep 30\n");
    chmod(fake.utf8_str(), 0755);
    b.batch.GetSpeechFacade().SetProgramLocation(fake);
    ASSERT_TRUE(b.batch.Start(wxBATCH_ENCODE_MP3, nullptr));
    EXPECT_TRUE(b.batch.IsBusy());
    b.batch.Stop();
    EXPECT_FALSE(b.batch.IsBusy());
    wxArrayString left;
    wxDir::GetAllFiles(dir.Path(), &left, "*.wav");
    // The message after << is evaluated only when the check fails, so left[0] is not read from an
    // empty array.
    EXPECT_TRUE(left.empty()) << left[0];
}
