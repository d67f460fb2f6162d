/*
 * Checks the HTML page that a tip builds from its title, body, topic links and font size. A test
 * sets up a tip, fills in its public fields or adds topics, and then compares the whole page or
 * searches it for a fragment. Topics are kept as two parallel arrays of targets and titles, which
 * are written after the body as links.
 */
#include "foundation/HelpTip.h"

#include <gtest/gtest.h>

namespace {

// Contains the default colours and font size, so the full-page comparisons below also fix those
// defaults.
const char kOpening[] = "<html><body bgcolor=\"#FFFFE1\" text=\"#000000\"><font size=-1>\n";
const char kClosing[] = "</font></body></html>";

TEST(HelpTipTest, TitleWithCloseLink)
{
    HelpTip tip("Fonts", HELPTIP_CLOSE_LINK);
    tip.m_text = "Word";
    EXPECT_EQ(tip.ToHtml(),
              wxString(kOpening) +
                  "<table border=0 cellpadding=0 cellspacing=0 width=100%><tr><td><b>Fonts</b></td>"
                  "<td align=right><a href=\"cancel\"><b>X</b></a></td></tr></table><p>\n"
                  "Word\n" +
                  kClosing);
}

TEST(HelpTipTest, TitleWithoutCloseLinkIsOnlyBold)
{
    HelpTip tip("Fonts", 0);
    tip.m_text = "Word";
    EXPECT_EQ(tip.ToHtml(), wxString(kOpening) + "<b>Fonts</b><p>Word\n" + kClosing);
}

TEST(HelpTipTest, NoTitleNoHeading)
{
    // With no title there is no heading row to hold the close link, so the flag has no effect.
    HelpTip tip("", HELPTIP_CLOSE_LINK);
    tip.m_text = "<i>body</i>";
    EXPECT_EQ(tip.ToHtml(), wxString(kOpening) + "<i>body</i>\n" + kClosing);
}

TEST(HelpTipTest, OnlyTheTitleIsEscaped)
{
    HelpTip tip("Tom & <Jerry>", 0);
    // The body and the topic titles go into the page as HTML, so a caller may use markup there and
    // must escape literal characters itself.
    tip.m_text = "a < b & c";
    tip.AddTopic(7, "x & <y>");
    const wxString html = tip.ToHtml();
    EXPECT_NE(html.Find("<b>Tom &amp; &lt;Jerry&gt;</b>"), wxNOT_FOUND) << html;
    EXPECT_NE(html.Find("a < b & c\n"), wxNOT_FOUND) << html;
    EXPECT_NE(html.Find("\">x & <y></a>"), wxNOT_FOUND) << html;
}

TEST(HelpTipTest, TopicLinksAndTheirDefaultTitles)
{
    HelpTip tip("Fonts", 0);
    // Without a title of its own, a numbered topic borrows the tip's title, giving "More on
    // Fonts", while a named one uses its own name, giving "More on Styles".
    tip.AddTopic(42);
    tip.AddTopic("Styles");
    tip.AddTopic(3, "Colours");
    tip.AddTopic("Tables", "Table help");
    ASSERT_EQ(tip.m_linkTargets.size(), 4u);
    const char* targets[] = {"helpid:42", "help:Styles", "helpid:3", "help:Tables"};
    const char* titles[] = {"More on Fonts", "More on Styles", "Colours", "Table help"};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(tip.m_linkTargets[i], targets[i]);
        EXPECT_EQ(tip.m_linkTitles[i], titles[i]);
    }
}

TEST(HelpTipTest, LinksAreSeparatedNotTerminatedByBreaks)
{
    HelpTip tip("", 0);
    tip.m_text = "t";
    tip.AddTopic(1, "One");
    tip.AddTopic(2, "Two");
    // The break is written before each link except the first, so two links give one break and none
    // trails at the end.
    EXPECT_EQ(tip.ToHtml(), wxString(kOpening) +
                                "t\n<p><b>See also:</b><p><a href=\"helpid:1\">One</a>\n"
                                "<br><a href=\"helpid:2\">Two</a>\n" +
                                kClosing);
}

TEST(HelpTipTest, FontSizeForms)
{
    const struct
    {
        int size;
        // In HTML a signed size is relative to the base font and an unsigned one absolute. Zero is
        // therefore written as +0, meaning no change, while 2 stays without a sign.
        const char* written;
    } cases[] = {{-1, "<font size=-1>"}, {0, "<font size=+0>"}, {2, "<font size=2>"}, {-2, "<font size=-2>"}};
    for (const auto& c : cases) {
        HelpTip tip("T", 0);
        tip.m_fontSize = c.size;
        EXPECT_NE(tip.ToHtml().Find(c.written), wxNOT_FOUND) << c.size;
    }
}

TEST(HelpTipTest, TheNameStaysOutOfThePage)
{
    HelpTip tip("Title", 0);
    // The name can be set freely without affecting what the reader sees.
    tip.m_name = "unique-name-42";
    EXPECT_EQ(tip.ToHtml().Find("unique-name-42"), wxNOT_FOUND);
}

} // namespace
