/*
 * Checks a log target that drops messages matching wildcard patterns and passes the rest to the
 * target that was active when it was built. The fixture stacks two targets: a recorder goes in
 * first, then the filter in front of it, so a logged message meets the filter before the recorder.
 * Tests read the outcome from two lists, the messages that got through and the ones the filter's
 * hook was given. The wxLog target is global, so the fixture puts the earlier one back after each
 * test.
 */
#include "foundation/wxFilterLog.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

struct LoggedMessage
{
    wxLogLevel level;
    wxString text;
    time_t time;
};

class RecordingLog : public wxLog
{
public:
    std::vector<LoggedMessage> messages;
    int flushes = 0;

    void Flush() override { ++flushes; }

protected:
    // Overridden at record level because the level and timestamp arrive here as separate values,
    // while wxLog's default version turns the record into formatted text.
    void DoLogRecord(wxLogLevel level, const wxString& message, const wxLogRecordInfo& info) override
    {
        messages.push_back({level, message, info.timestamp});
    }
};

class SeeingFilter : public wxFilterLog
{
public:
    using wxFilterLog::wxFilterLog;
    wxArrayString seen;
    void OnLogMessage(const wxString& message) override { seen.push_back(message); }
};

wxArrayString Patterns(std::initializer_list<const char*> patterns)
{
    wxArrayString list;
    for (const char* p : patterns)
        list.push_back(p);
    return list;
}

// Puts a recording target in place, builds the filter in front of it and
// makes the filter active; the test program's own target comes back afterwards.
class FilterLogTest : public testing::Test
{
protected:
    // The recorder must be active before the filter is constructed, because the filter takes
    // whatever target is active at that moment as its previous one. SetActiveTarget returns the
    // target it replaces, which is kept for TearDown.
    void Install(const wxArrayString& patterns)
    {
        m_saved = wxLog::SetActiveTarget(&m_recorder);
        m_filter = std::make_unique<SeeingFilter>(patterns);
        wxLog::SetActiveTarget(m_filter.get());
    }
    // Restores the old target before destroying the filter, so that wxLog is not left pointing at
    // a deleted object. Resetting an already empty m_filter does nothing, which lets a test
    // destroy the filter itself.
    void TearDown() override
    {
        wxLog::SetActiveTarget(m_saved);
        m_filter.reset();
    }

    RecordingLog m_recorder;
    std::unique_ptr<SeeingFilter> m_filter;
    wxLog* m_saved = nullptr;
};

TEST_F(FilterLogTest, RemembersTheTargetActiveAtConstruction)
{
    Install(Patterns({}));
    EXPECT_EQ(m_filter->GetPreviousTarget(), &m_recorder);
}

TEST_F(FilterLogTest, MatchingMessagesAreDroppedAfterTheHookSawThem)
{
    Install(Patterns({"*incorrect sRGB profile*", "*tiff module:*"}));
    wxLogWarning("libpng warning: iCCP: known incorrect sRGB profile");
    wxLogWarning("tiff module: unknown field");
    EXPECT_TRUE(m_recorder.messages.empty());
    ASSERT_EQ(m_filter->seen.size(), 2u);
    EXPECT_EQ(m_filter->seen[0], "libpng warning: iCCP: known incorrect sRGB profile");
}

TEST_F(FilterLogTest, OtherMessagesPassWithLevelAndTimeUnchanged)
{
    Install(Patterns({"*sRGB*"}));
    const struct
    {
        wxLogLevel level;
        const char* text;
    } cases[] = {{wxLOG_Error, "Sorry, the file could not be read."},
                 {wxLOG_Warning, "a warning"},
                 {wxLOG_Message, "a message"},
                 {wxLOG_Info, "verbose detail"}};
    // Verbose mode is a static setting of wxLog, so it is switched off again once the messages are
    // sent.
    wxLog::SetVerbose(true);
    for (const auto& c : cases) {
        // Calling OnLog directly lets the test supply its own timestamp; the logging macros would
        // stamp the current time.
        wxLogRecordInfo info;
        info.timestamp = 1234567;
        wxLog::OnLog(c.level, c.text, info);
    }
    wxLog::SetVerbose(false);
    ASSERT_EQ(m_recorder.messages.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(m_recorder.messages[i].level, cases[i].level) << i;
        EXPECT_EQ(m_recorder.messages[i].text, cases[i].text) << i;
        EXPECT_EQ(m_recorder.messages[i].time, 1234567) << i;
    }
}

TEST_F(FilterLogTest, PatternsCoverTheWholeTextCaseSensitively)
{
    // The stars let the first pattern match in the middle of a text, while "error ?" has none and
    // so rejects "an error 1". Empty text fails both, since each contains literal characters.
    Install(Patterns({"*gamma value*", "error ?"}));
    const struct
    {
        const char* text;
        bool matches;
    } cases[] = {
        {"the gamma value does not match", true},
        {"The Gamma Value does not match", false},
        {"error 1", true},
        {"error 12", false}, // "?" is one character, and the pattern must cover all of it
        {"an error 1", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(m_filter->MatchesFilter(c.text), c.matches) << c.text;
}

TEST_F(FilterLogTest, FlushReachesThePreviousTarget)
{
    Install(Patterns({}));
    const int before = m_recorder.flushes; // installing the filter flushed the target it replaced
    m_filter->Flush();
    EXPECT_EQ(m_recorder.flushes, before + 1);
}

TEST_F(FilterLogTest, TheDestructorLeavesThePreviousTargetAlone)
{
    Install(Patterns({}));
    // The filter must not be active while it is destroyed. The recorder is a fixture member and
    // not a heap object, so a filter that deleted its previous target would break here, and the
    // message below would not arrive.
    wxLog::SetActiveTarget(&m_recorder);
    m_filter.reset();
    wxLogMessage("after the filter");
    ASSERT_EQ(m_recorder.messages.size(), 1u);
}

} // namespace
