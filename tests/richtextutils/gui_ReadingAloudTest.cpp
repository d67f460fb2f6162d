// Reading text aloud: what of a text control is read, the temporary files, the read and stop
// labels, the messages, and eSpeak run as a child process that Stop ends.
#include "richtextutils/ReadingAloud.h"

#include "foundation/OutsidePrograms.h"
#include "speech/wxTTSEspeakHandler.h"
#include "speech/wxTextToSpeech.h"
#include "support/GuiTestSupport.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/frame.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/textctrl.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>

using quobe::test::WaitFor;

namespace {

// The child processes of this test program whose command line names the program.
int ChildrenRunning(const std::string& program)
{
    // Walks /proc, where directories with a number for a name are processes, and counts the live
    // ones whose parent is this test program. Children of children aren't counted.
    int count = 0;
    wxDir proc("/proc");
    wxString name;
    for (bool more = proc.GetFirst(&name, wxEmptyString, wxDIR_DIRS); more; more = proc.GetNext(&name)) {
        long pid = 0;
        if (!name.ToLong(&pid))
            continue;
        const std::string stat = quobe::test::ReadFileText("/proc/" + name + "/stat");
        // The stat line reads like "812 (name) S 790 ...". The name may itself hold blanks or
        // brackets, so parsing starts after the last closing bracket, where state and parent id
        // follow. A process that ended in the meantime may leave nothing to parse and is skipped.
        const size_t close = stat.rfind(')');
        if (close == std::string::npos)
            continue;
        long parent = 0;
        char state = 0;
        // State Z is a child that has ended but hasn't been collected yet. Counting it would make
        // a stopped program look as if it were still running.
        if (sscanf(stat.c_str() + close + 1, " %c %ld", &state, &parent) != 2 || parent != getpid() || state == 'Z')
            continue;
        if (quobe::test::ReadFileText("/proc/" + name + "/cmdline").find(program) != std::string::npos)
            ++count;
    }
    return count;
}

class ReadingAloudTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, "Reading", wxDefaultPosition, wxSize(500, 400));
        m_plain = new wxTextCtrl(m_frame, wxID_ANY, wxString(), wxDefaultPosition, wxSize(400, 100), wxTE_MULTILINE);
        m_rich = new wxRichTextCtrl(m_frame, wxID_ANY, wxString(), wxPoint(0, 150), wxSize(400, 100));
        m_frame->Show();
        m_facade.AddHandler(new wxTTSEspeakHandler);
        m_facade.SetEngine("eSpeak");
        // Pointers to fixture members are handed to the reading code here, and the message
        // callback below captures the fixture; TearDown has to withdraw them before the members
        // go.
        SetReadingAloudObjects(&m_facade, nullptr, &m_settings);
        // The first pair of labels belongs to command 14011, the second to the selection command,
        // which the tests query as 7053.
        RegisterReadLabels(14011, "Read &Book\tShift+Alt+M", "Stop &Speaking\tCtrl+Alt+R",
                           "Read &Selection\tCtrl+Alt+K", "Stop &Speaking\tCtrl+Alt+K");
        SetReadingAloudMessage([this](wxWindow*, const wxString& message) { m_messages.Add(message); });
    }
    void TearDown() override
    {
        // Comes first, while the facade is still registered and the child process can be reached
        // through it.
        StopSpeaking();
        SetReadingAloudObjects(nullptr, nullptr, nullptr);
        SetReadingAloudMessage(nullptr);
        DeleteTemporarySpeechFiles();
        m_frame->Destroy();
        // Destroy() on a frame only schedules its deletion, so this waits until the frame has left
        // the list of top-level windows and can't reach into the next test.
        WaitFor([this] { return !wxTopLevelWindows.Find(m_frame); });
    }

    wxString ReadLabel(int id)
    {
        // Sends the update event a menu would send and returns the label it was given, so no menu
        // is needed.
        wxUpdateUIEvent event(id);
        UpdateReadLabel(event);
        return event.GetText();
    }

    wxFrame* m_frame = nullptr;
    wxTextCtrl* m_plain = nullptr;
    wxRichTextCtrl* m_rich = nullptr;
    wxTextToSpeech m_facade;
    wxTTSSpeechSettings m_settings;
    wxArrayString m_messages;
};

} // namespace

TEST_F(ReadingAloudTest, TheSelectionOrTheRestFromTheCaretOrTheWholeTextIsRead)
{
    struct Case
    {
        const char* what;
        long caret;
        long from;
        long to;
        const char* read;
    };
    // The text has 14 characters. From caret 4 the rest is "two three."; at 14 nothing is left, so
    // the whole text is read. The selection from 4 to 7 gives "two" although the caret was put at
    // 0. A from of -1 means no selection.
    const Case cases[] = {
        {"caret at the start", 0, -1, -1, "One two three."},
        {"caret in the middle", 4, -1, -1, "two three."},
        {"caret at the end", 14, -1, -1, "One two three."},
        {"a selection", 0, 4, 7, "two"},
    };
    for (wxWindow* control : {static_cast<wxWindow*>(m_plain), static_cast<wxWindow*>(m_rich)}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            if (control == m_plain) {
                m_plain->SetValue("One two three.");
                m_plain->SetInsertionPoint(c.caret);
                // Made after the caret is placed, since moving the caret drops a selection.
                if (c.from >= 0)
                    m_plain->SetSelection(c.from, c.to);
            } else {
                m_rich->SetValue("One two three.");
                m_rich->SelectNone();
                m_rich->SetInsertionPoint(c.caret);
                if (c.from >= 0)
                    m_rich->SetSelection(c.from, c.to);
            }
            // The files of earlier rounds are still there, so the test looks for one more rather
            // than for a fixed number.
            const size_t before = GetTemporarySpeechFileCount();
            const wxString path = WriteTextForSpeech("unused", control);
            ASSERT_NE("unused", path);
            EXPECT_EQ(before + 1, GetTemporarySpeechFileCount());
            EXPECT_EQ(c.read, quobe::test::ReadFileText(path));
        }
    }
    // Nothing to read: no file, the default path, and nothing spoken.
    m_plain->SetValue("");
    const size_t before = GetTemporarySpeechFileCount();
    EXPECT_EQ("default", WriteTextForSpeech("default", m_plain));
    EXPECT_EQ(before, GetTemporarySpeechFileCount());
    EXPECT_FALSE(SpeakTextControl(m_plain));
    // A frame holds no text to read, so it is turned down like the empty control.
    EXPECT_FALSE(SpeakTextControl(m_frame));
}

TEST_F(ReadingAloudTest, TemporaryFilesGoAtTheEndEvenWhenSomeoneRemovedOne)
{
    m_plain->SetValue("Some text.");
    const wxString first = WriteTextForSpeech(wxString(), m_plain);
    const wxString second = WriteTextForSpeech(wxString(), m_plain);
    ASSERT_TRUE(wxFileExists(first));
    // Takes the file away behind the code's back. The cleanup must carry on past the missing file,
    // delete the second one and forget both.
    wxRemoveFile(first);
    DeleteTemporarySpeechFiles();
    EXPECT_FALSE(wxFileExists(second));
    EXPECT_EQ(0u, GetTemporarySpeechFileCount());
}

TEST_F(ReadingAloudTest, MissingFilesAndAnUnsetProgramAreReported)
{
    quobe::test::TempDir dir;
    EXPECT_FALSE(SpeakFile(dir.File("missing.txt"), false, true, m_plain));
    // SpeakFile only returns false for a missing file, whereas SpeakPreparedFile below also tells
    // the user.
    EXPECT_TRUE(m_messages.IsEmpty());
    EXPECT_EQ(0u, GetTemporarySpeechFileCount());

    EXPECT_FALSE(SpeakPreparedFile(dir.File("missing.txt"), m_plain));
    ASSERT_EQ(1u, m_messages.GetCount());
    EXPECT_EQ("Sorry, the speech file " + dir.File("missing.txt") + " was not found.", m_messages[0]);

    // An empty location stands for a program that was never configured; speaking then stops at a
    // message and starts nothing.
    m_facade.SetProgramLocation(wxString());
    m_plain->SetValue("Some text.");
    EXPECT_FALSE(SpeakTextControl(m_plain));
    ASSERT_EQ(2u, m_messages.GetCount());
    EXPECT_EQ("Please configure the program location in the Speech Preferences.", m_messages[1]);
    EXPECT_FALSE(m_facade.IsSpeaking());
}

TEST_F(ReadingAloudTest, ESpeakReadsAsAChildProcessAndStopEndsIt)
{
    wxArrayString probe;
    probe.Add("espeak-ng");
    probe.Add("--version");
    // Only the part that needs the real program is skipped; the tests above run without it.
    if (!CanStartProgram(probe))
        GTEST_SKIP() << "espeak-ng is not installed";
    EXPECT_EQ("Read &Selection\tCtrl+Alt+K", ReadLabel(7053));
    EXPECT_EQ("Read &Book\tShift+Alt+M", ReadLabel(14011));

    wxString text;
    // Sixty sentences, so that speech is still going on while the state and labels are checked.
    for (int i = 0; i < 60; ++i)
        text += "This sentence is read aloud again and again so that speech lasts a while. ";
    m_rich->SetValue(text);
    m_rich->SetInsertionPoint(0);
    ASSERT_TRUE(SpeakTextControl(m_rich)) << wxJoin(m_messages, '\n');
    EXPECT_TRUE(m_facade.IsSpeaking());
    // eSpeak itself, given the file, with no shell between.
    const wxString command = m_facade.GetLastCommand();
    EXPECT_TRUE(command.StartsWith("espeak-ng ")) << command;
    EXPECT_NE(wxNOT_FOUND, command.Find("speech")) << command;
    EXPECT_EQ("Stop &Speaking\tCtrl+Alt+K", ReadLabel(7053));
    EXPECT_EQ("Stop &Speaking\tCtrl+Alt+R", ReadLabel(14011));

    ASSERT_TRUE(StopSpeaking());
    EXPECT_FALSE(m_facade.IsSpeaking());
    // The child ends a little after the stop request, so the count is polled rather than read
    // once.
    EXPECT_TRUE(WaitFor([] { return ChildrenRunning("espeak-ng") == 0; }));
    EXPECT_EQ("Read &Selection\tCtrl+Alt+K", ReadLabel(7053));

    // Without a sound card eSpeak may end before anyone stops it; a program that speaks until it is
    // stopped shows that Stop ends the engine's child.
    quobe::test::TempDir dir;
    const wxString standIn = dir.File("speaks-until-stopped");
    {
        wxFFile script(standIn, "w");
        // exec replaces the shell with sleep in the same process, so there is one child to end and
        // none left over. The -a option sets the name at the start of its command line, which is
        // what ChildrenRunning searches for.
        script.Write(wxString("#!/bin/bash\nexec -a speaks-until-stopped sleep 60\n"));
    }
    // The script is closed by now, which matters because Linux refuses to run a file still open
    // for writing. It also needs the execute permission set here.
    ASSERT_EQ(0, chmod(standIn.fn_str(), 0700));
    m_facade.SetProgramLocation(standIn);
    ASSERT_TRUE(SpeakTextControl(m_rich)) << wxJoin(m_messages, '\n');
    EXPECT_TRUE(WaitFor([] { return ChildrenRunning("speaks-until-stopped") == 1; }));
    // Still running well after the start: only Stop ends it.
    wxMilliSleep(500);
    // Lets a waiting notice of the child's end be handled first; otherwise IsSpeaking() could
    // still be true for a program that had already finished.
    wxTheApp->Yield();
    EXPECT_TRUE(m_facade.IsSpeaking());
    EXPECT_EQ("Stop &Speaking\tCtrl+Alt+K", ReadLabel(7053));
    ASSERT_TRUE(StopSpeaking());
    EXPECT_TRUE(WaitFor([] { return ChildrenRunning("speaks-until-stopped") == 0; }));
    EXPECT_EQ("Read &Selection\tCtrl+Alt+K", ReadLabel(7053));
    // Back to the real program for the last part, which needs one that ends by itself.
    m_facade.SetProgramLocation("espeak-ng");

    // A short text ends by itself and the labels turn back without anyone asking.
    m_plain->SetValue("Done.");
    m_plain->SetInsertionPoint(0);
    ASSERT_TRUE(SpeakTextControl(m_plain));
    // Waiting lets the end of the child be noticed without StopSpeaking. The larger limit leaves
    // time for the words to be spoken in full.
    EXPECT_TRUE(WaitFor([this] { return !m_facade.IsSpeaking(); }, 20000));
    EXPECT_EQ(0, ChildrenRunning("espeak-ng"));
}
