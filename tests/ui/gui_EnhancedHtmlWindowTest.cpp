// The small HTML window of the program's own pages: which links leave for the browser and which
// stay with the toolkit, its font size sets, quiet scrolling to anchors and the empty page.
#include "ui/wxEnhancedHtmlWindow.h"

#include "foundation/TextConversions.h"
#include "support/GuiTestSupport.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <wx/ffile.h>
#include <wx/frame.h>
#include <wx/log.h>
#include <wx/settings.h>

#include <vector>

namespace {

using namespace quobe::test;

// Collects what would have been logged.
class CountingLog : public wxLog
{
public:
    int m_count = 0;

protected:
    // Overrides the earliest hook of the log target, so a message is counted whatever its level
    // and goes no further.
    void DoLogRecord(wxLogLevel, const wxString&, const wxLogRecordInfo&) override { ++m_count; }
};

class EnhancedHtmlWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, wxT("Html"), wxDefaultPosition, wxSize(400, 300));
        m_window = new wxEnhancedHtmlWindow(m_frame, 4711, wxDefaultPosition, wxSize(380, 200));
        m_window->SetPage("<p>start</p>");
        // The opener is static and so shared by all windows of this class. Answering true tells
        // the window that the link was opened.
        wxEnhancedHtmlWindow::SetExternalOpener([this](const wxString& url) {
            m_opened.push_back(url);
            return true;
        });
        m_window->Bind(wxEVT_HTML_LINK_CLICKED, [this](wxHtmlLinkEvent& event) {
            m_events.push_back(event.GetLinkInfo().GetHref());
            // Without Skip() the event would count as handled, and the toolkit would not load the
            // link.
            event.Skip();
        });
    }
    void TearDown() override
    {
        // The opener holds a pointer to this fixture, so it must not outlive the test.
        wxEnhancedHtmlWindow::SetExternalOpener(nullptr);
        m_frame->Destroy();
    }

    wxFrame* m_frame = nullptr;
    wxEnhancedHtmlWindow* m_window = nullptr;
    std::vector<wxString> m_opened;
    std::vector<wxString> m_events;
};

TEST_F(EnhancedHtmlWindowTest, WebLinksLeaveForTheBrowserAndThePageStays)
{
    EXPECT_EQ("htmlWindow", m_window->GetName());
    // The class information answers with the toolkit's class name, so code that looks at it sees
    // an ordinary HTML window.
    EXPECT_EQ(wxString("wxHtmlWindow"), m_window->GetClassInfo()->GetClassName());
    struct Case
    {
        const char* link;
        const char* opened;
    };
    const Case cases[] = {
        {"http://example.org/a", "http://example.org/a"},
        {"externalhttp://example.org/b", "http://example.org/b"},
        {"http://example.org:8080/c?at=10:30", "http://example.org:8080/c?at=10:30"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.link);
        m_opened.clear();
        m_events.clear();
        m_window->OnLinkClicked(wxHtmlLinkInfo(each.link));
        ASSERT_EQ(1u, m_opened.size());
        EXPECT_EQ(each.opened, m_opened[0]);
        EXPECT_TRUE(m_events.empty()) << "no link event goes out";
        EXPECT_TRUE(m_window->ToText().Contains("start"));
    }
    m_window->OnLinkClicked(wxHtmlLinkInfo(""));
    // The one entry is left from the last row of the loop, so a count of 1 means that nothing was
    // added.
    EXPECT_EQ(1u, m_opened.size());
    EXPECT_TRUE(m_events.empty()) << "an empty link does nothing at all";
}

TEST_F(EnhancedHtmlWindowTest, OtherLinksGoToTheToolkitWhichLoadsThemOnAPlainClickOnly)
{
    TempDir folder;
    const wxString page = folder.File("other.htm");
    // The temporary file object closes at the end of the statement, so the text is on disk before
    // the window reads it.
    wxFFile(page, "w").Write(wxString("<p>the other page</p>"));
    for (const wxString& link : {wxString("HTTP://example.org/"), wxString("https://example.org/"), page}) {
        SCOPED_TRACE(link);
        m_events.clear();
        m_window->OnLinkClicked(wxHtmlLinkInfo(link));
        EXPECT_TRUE(m_opened.empty());
        ASSERT_EQ(1u, m_events.size());
        EXPECT_EQ(link, m_events[0]);
    }
    EXPECT_TRUE(m_window->ToText().Contains("the other page")) << "an unhandled left click loads the link";

    m_window->SetPage("<p>start</p>");
    wxHtmlLinkInfo rightClick(page);
    // The link info keeps only a pointer to the mouse event, so the event has to live until the
    // click is handled. The links above carry no event, which the toolkit treats like a left
    // click.
    wxMouseEvent right(wxEVT_RIGHT_UP);
    rightClick.SetEvent(&right);
    m_window->OnLinkClicked(rightClick);
    EXPECT_TRUE(m_window->ToText().Contains("start")) << "a right click loads nothing";
}

TEST_F(EnhancedHtmlWindowTest, SizeSetsMakeTheSameTextSmallerOrLarger)
{
    m_window->SetPage("<p><font size=1>small</font></p><p><font size=7>large</font></p>");
    int heights[5] = {};
    for (int set = 0; set < 5; ++set) {
        m_window->SetFontSizes(set);
        // The cell tree is fetched again in each round, since new fonts mean a new layout and an
        // older pointer may be stale.
        heights[set] = m_window->GetInternalRepresentation()->GetHeight();
    }
    for (int set = 1; set < 5; ++set)
        EXPECT_LT(heights[set - 1], heights[set]) << set;
}

// The 80 lines before "deep" make scrolling necessary, and the 80 after it leave enough page below
// for the view to reach the anchor instead of stopping at the end.
TEST_F(EnhancedHtmlWindowTest, AnchorsAreScrolledToWithoutAWordWhenMissing)
{
    wxString html = "<a name=\"top\"></a><p>first</p>";
    for (int i = 0; i < 80; ++i)
        html << "<p>line " << i << "</p>";
    html << "<a name=\"deep\"></a><p>deep</p>";
    for (int i = 0; i < 80; ++i)
        html << "<p>more " << i << "</p>";
    m_window->SetPage(html);
    m_frame->Show();
    WaitFor([this] { return m_window->IsShownOnScreen(); });

    auto* log = new CountingLog;
    wxLog* previous = wxLog::SetActiveTarget(log);
    EXPECT_FALSE(ScrollToAnchorQuietly(m_window, "absent"));
    EXPECT_EQ(0, log->m_count);
    // The old target has to be active again before the counting one is deleted, or later messages
    // would go to a deleted object.
    wxLog::SetActiveTarget(previous);
    delete log;

    const wxString deep = "deep";
    const wxHtmlCell* cell = m_window->GetInternalRepresentation()->Find(wxHTML_COND_ISANCHOR, &deep);
    ASSERT_TRUE(cell);
    int top = 0;
    // A cell's position is relative to its parent, so the offsets are summed up to the root to get
    // the place on the page.
    for (const wxHtmlCell* at = cell; at; at = at->GetParent())
        top += at->GetPosY();
    int x = 0;
    int y = 0;
    ASSERT_TRUE(ScrollToAnchorQuietly(m_window, "deep"));
    m_window->GetViewStart(&x, &y);
    ASSERT_GT(top / 16, 1);
    // The view start is counted in scroll units of 16 pixels. An anchor at 1000 would lie in unit
    // 62, and the view would start at 61. The check before makes sure that this is not simply the
    // top of the page.
    EXPECT_EQ(top / 16 - 1, y) << "one unit short of the top edge";
    ASSERT_TRUE(ScrollToAnchorQuietly(m_window, "top"));
    m_window->GetViewStart(&x, &y);
    EXPECT_EQ(0, y);
}

TEST_F(EnhancedHtmlWindowTest, TheEmptyPageTakesTheDialogColour)
{
    SetEmptyPage(m_window);
    // Both colours are compared as hex text, which makes a failure readable.
    const wxString expected = "#" + ColourToHex(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    const wxColour shown = m_window->GetBackgroundColour();
    EXPECT_EQ(expected, "#" + ColourToHex(shown));
    EXPECT_TRUE(m_window->ToText().Trim().empty());
}

} // namespace
