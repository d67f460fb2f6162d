// Read Selection for a focused text control: what it hands the speech engine, and that a second
// press stops the speaking instead.
#include "BuildTestSupport.h"
#include "build/SpokenAudioBook.h"
#include "speech/wxTTSHandler.h"
#include "speech/wxTextToSpeech.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/textctrl.h>

#include <vector>

namespace {

using quobe::test::RecordingHost;

// Records what it is asked to say and the input format it is told the text has.
class RecordingEngine : public wxTTSHandler
{
public:
    RecordingEngine() : wxTTSHandler("Recorder", "Recorder") { SetProperty("Input format", "HTML"); }
    bool Init() override { return true; }
    bool Speak(const wxString& text, int) override
    {
        m_said.push_back(text);
        m_formats.push_back(GetPropertyString("Input format"));
        m_speaking = m_works;
        return m_works;
    }
    bool SpeakFile(const wxString&, int, const wxString&) override { return false; }
    bool IsSpeaking() const override { return m_speaking; }
    bool IsPaused() const override { return false; }
    bool Stop() override
    {
        ++m_stops;
        m_speaking = false;
        return true;
    }
    bool HasCapability(int) const override { return false; }
    wxString GetDefaultVoice() const override { return wxString(); }
    wxArrayString GetAvailableVoices() const override { return wxArrayString(); }
    wxString GetDefaultVoiceVariant() const override { return wxString(); }
    int GetMinSpeed() const override { return 0; }
    int GetMaxSpeed() const override { return 100; }
    int GetMinVolume() const override { return 0; }
    int GetMaxVolume() const override { return 100; }
    int GetMinPitch() const override { return 0; }
    int GetMaxPitch() const override { return 100; }

    std::vector<wxString> m_said;
    std::vector<wxString> m_formats;
    bool m_speaking = false;
    bool m_works = true;
    int m_stops = 0;
};

class ReadSelectionTest : public ::testing::Test
{
protected:
    ReadSelectionTest()
    {
        qbBuildHost::Set(&m_host);
        m_engine = new RecordingEngine;
        m_speech.AddHandler(m_engine);
        m_speech.SetEngine("Recorder");
        m_frame = new wxFrame(nullptr, wxID_ANY, "Read Selection");
        m_rich = new wxRichTextCtrl(m_frame, wxID_ANY);
        m_rich->SetValue("The gate was open. <b>Roses</b> & lilies.\nThe path was wide.");
        m_plain = new wxTextCtrl(m_frame, wxID_ANY, "Plain words here.", wxDefaultPosition, wxDefaultSize,
                                 wxTE_MULTILINE);
    }
    ~ReadSelectionTest() override
    {
        m_frame->Destroy();
        qbBuildHost::Set(nullptr);
    }

    RecordingHost m_host;
    wxTextToSpeech m_speech;
    RecordingEngine* m_engine;
    wxFrame* m_frame;
    wxRichTextCtrl* m_rich;
    wxTextCtrl* m_plain;
};

} // namespace

// The selection, else the text from the insertion point on, goes to the engine as plain text (markup
// characters of the text are words to say, not markup), and the engine's own input format is back
// afterwards; a control without text to say starts nothing.
TEST_F(ReadSelectionTest, SpeaksTheSelectionOrTheTextFromTheCaretAsPlainText)
{
    struct Case
    {
        const char* name;
        std::function<wxWindow*()> prepare;
        const char* said;
    };
    const std::vector<Case> cases = {
        {"rich selection", [this] { m_rich->SetSelection(19, 42); return m_rich; }, "<b>Roses</b> & lilies."},
        {"rich caret", [this] { m_rich->SelectNone(); m_rich->SetInsertionPoint(42); return m_rich; },
         "The path was wide."},
        {"plain selection", [this] { m_plain->SetSelection(6, 11); return m_plain; }, "words"},
        {"plain caret", [this] { m_plain->SetSelection(0, 0); m_plain->SetInsertionPoint(12); return m_plain; },
         "here."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_engine->m_said.clear();
        m_engine->m_formats.clear();
        m_engine->m_speaking = false;
        wxWindow* control = c.prepare();
        EXPECT_TRUE(ReadControlText(control, m_speech));
        ASSERT_EQ(1u, m_engine->m_said.size());
        EXPECT_EQ(c.said, m_engine->m_said[0]);
        EXPECT_EQ("Text", m_engine->m_formats[0]);
        EXPECT_EQ("HTML", m_engine->GetPropertyString("Input format"));
    }
    m_engine->m_said.clear();
    m_engine->m_speaking = false;
    m_rich->SelectNone();
    m_rich->SetInsertionPoint(m_rich->GetLastPosition());
    EXPECT_FALSE(ReadControlText(m_rich, m_speech));
    EXPECT_FALSE(ReadControlText(m_frame, m_speech));
    EXPECT_TRUE(m_engine->m_said.empty());
}

// While speaking, the command stops the engine and says nothing new.
TEST_F(ReadSelectionTest, ASecondReadStopsTheSpeaking)
{
    m_rich->SetSelection(0, 18);
    ASSERT_TRUE(ReadControlText(m_rich, m_speech));
    EXPECT_TRUE(m_speech.IsSpeaking());
    EXPECT_FALSE(ReadControlText(m_rich, m_speech));
    EXPECT_EQ(1, m_engine->m_stops);
    EXPECT_EQ(1u, m_engine->m_said.size());
    EXPECT_FALSE(m_speech.IsSpeaking());
}

// An engine that refuses is reported in the log, not passed over in silence.
TEST_F(ReadSelectionTest, AnEngineThatRefusesIsReported)
{
    m_engine->m_works = false;
    m_rich->SetSelection(0, 18);
    EXPECT_FALSE(ReadControlText(m_rich, m_speech));
    ASSERT_FALSE(m_host.m_log.empty());
    EXPECT_FALSE(m_host.m_log.back().empty());
}
