/*
 * Checks the text side of building HTML pages: making safe names, filling navigation values into
 * templates, the default bars for pages at different positions, and writing text in a chosen
 * encoding. The tests share no state, as each makes its own strings, context or stream. The
 * default bars hold the same %KEYWORD% marks that ExpandKeywords replaces.
 */
#include "build/qbHTMLPageContext.h"

#include <gtest/gtest.h>

#include <wx/mstream.h>
#include <wx/strconv.h>

namespace {

TEST(PageContextTest, SafeNamesLoseSeparatorsAndPunctuation)
{
    const struct
    {
        const char* in;
        const char* out;
    } rows[] = {
        {"Part one: the end-game, again.", "Part_one_the_end_game_again"},
        {"a\"b'c?d!e+f<g>h/i\\j;k", "abcdefghijk"},
        {"plain_Name_42", "plain_Name_42"},
        {"Caf\xc3\xa9 \xc3\xbc", "Caf\xc3\xa9_\xc3\xbc"},
    };
    for (const auto& row : rows) {
        wxString text = wxString::FromUTF8(row.in);
        MakeSafeName(text);
        EXPECT_EQ(wxString::FromUTF8(row.out), text) << row.in;
    }
}

TEST(PageContextTest, KeywordsTakeTheNavigationValuesOnce)
{
    qbHTMLPageContext context;
    context.m_previousFile = "a.xhtml";
    // This title is itself a keyword, which shows that inserted values are not scanned again: it
    // stays as %NEXTTITLE% inside the link, while the template's own %NEXTTITLE% becomes Two.
    context.m_previousTitle = "%NEXTTITLE%";
    context.m_nextTitle = "Two";
    context.m_thisFile = "b.xhtml";
    EXPECT_EQ("<a href=\"a.xhtml\">%NEXTTITLE%</a> Two b.xhtml %UNKNOWN%",
              context.ExpandKeywords("<a href=\"%PREVIOUSFILE%\">%PREVIOUSTITLE%</a> %NEXTTITLE% %THISFILE% "
                                     "%UNKNOWN%"));
}

TEST(PageContextTest, DefaultBarsLeaveOutTheLinksAPageHasNot)
{
    const wxString first = qbHTMLPageContext::MakeDefaultHeader(qbHTMLPageContext::First);
    EXPECT_EQ(
        "<p class=\"p.P_Centre\"><small><a href=\"%TOCFILE%\">Contents</a> | <a "
        "href=\"%FIRSTFILE%\">Start</a> "
        "| <a href=\"%LASTFILE%\">End</a> | <a href=\"%NEXTFILE%\">Next: %NEXTTITLE%</a></small></p> <hr/>",
        first);
    const wxString last = qbHTMLPageContext::MakeDefaultFooter(qbHTMLPageContext::Last);
    EXPECT_TRUE(last.StartsWith("<hr/> <p class=\"p.P_Centre\"><small> <a href=\"%TOCFILE%\">"));
    EXPECT_TRUE(last.Contains("Previous: %PREVIOUSTITLE%"));
    EXPECT_FALSE(last.Contains("%NEXTFILE%"));
    qbHTMLPageContext context;
    EXPECT_FALSE(context.m_headerEnabled);
    EXPECT_EQ(qbHTMLPageContext::MakeDefaultHeader(qbHTMLPageContext::Middle), context.m_headerTemplates[1]);
}

TEST(PageContextTest, TextThatTheEncodingCannotHoldWritesNothing)
{
    wxMemoryOutputStream stream;
    wxCSConv latin("ISO-8859-1");
    // Latin-1 has no snowman, and the size of 0 shows that the convertible "snow " before it is
    // held back too. The last letter of the second text takes two bytes in UTF-8 but one here,
    // hence 4.
    EXPECT_FALSE(WriteTextToStream(stream, wxString::FromUTF8("snow \xe2\x98\x83"), latin));
    EXPECT_EQ(0, stream.GetSize());
    EXPECT_TRUE(WriteTextToStream(stream, wxString::FromUTF8("caf\xc3\xa9"), latin));
    EXPECT_EQ(4, stream.GetSize());
}

} // namespace
