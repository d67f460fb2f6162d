// An inspector item's HTML: when its texts are escaped, the cut second line and the red third line.
#include "richtextutils/wxRichTextInspectorItems.h"

#include <gtest/gtest.h>

namespace {

using Item = wxRichTextInspectorPaletteItem;

// The smallest handler that can be created: its overrides do nothing and report nothing handled.
// The tests need it only to call MakeItemHtml(), which it inherits.
class PlainHandler : public wxRichTextInspectorHandler
{
public:
    PlainHandler() : wxRichTextInspectorHandler("plain") {}
    bool HandlesView(const wxString&) const override { return false; }
    void GetViews(wxArrayString&, wxArrayString&) const override {}
    wxString GetDescription(int) const override { return wxString(); }
    int GetHelpTopic(const wxString&) const override { return -1; }
    bool FillItems(wxRichTextInspectorPalettePanel*, const wxString&, wxRichTextInspectorPaletteList&,
                   wxRichTextBuffer*, int, int) override
    {
        return false;
    }
    bool FillAllDocuments(wxRichTextInspectorPalettePanel*, const wxString&, wxRichTextInspectorPaletteList&,
                          int) override
    {
        return false;
    }
    bool GoToItem(const wxString&, wxRichTextInspectorPaletteList&, Item&, wxRichTextInspectorPalettePanel*,
                  wxRichTextCtrl*) override
    {
        return false;
    }
    bool ActivateItem(const wxString&, wxRichTextInspectorPaletteList&, Item&, wxRichTextInspectorPalettePanel*,
                      wxRichTextCtrl*) override
    {
        return false;
    }
    bool ShowItemMenu(wxRichTextInspectorPalettePanel*, const wxString&, int, const wxPoint&) override
    {
        return false;
    }
};

// Builds a fresh item and handler for each call, so that no result depends on an earlier one. The
// default mode is the one that escapes a text unless it looks like HTML.
wxString Html(const wxString& text, const wxString& second = wxString(), const wxString& third = wxString(),
              int mode = Item::EscapeUnlessHtml)
{
    Item item(text);
    item.m_secondLine = second;
    item.m_thirdLine = third;
    item.m_textMode = mode;
    PlainHandler().MakeItemHtml(item);
    return item.m_html;
}

// What lies between the item's own font element and the closing tags.
wxString Body(const wxString& html)
{
    const size_t open = html.find("<p><font color=");
    // Adding 3 steps over "<p>", so the next '>' is the one that ends the font tag, and the text
    // starts right behind it. The end is searched from the back because a second or third line
    // brings a closing font tag of its own.
    const size_t start = html.find('>', open + 3) + 1;
    return html.substr(start, html.rfind("</font></p>") - start);
}

TEST(InspectorItemHtmlTest, TextsAreEscapedUnlessTheyLookLikeHtml)
{
    const wxString html = Html("a < b");
    // The expected start breaks off after the "#", so the test does not depend on the actual text
    // colour.
    EXPECT_TRUE(html.StartsWith("<html><head><meta charset=\"UTF-8\"></head><body leftmargin=5 topmargin=5 "
                                "rightmargin=5 bottommargin=5><p><font color=\"#"));
    EXPECT_TRUE(html.EndsWith("</font></p></body></html>"));
    EXPECT_EQ("a &lt; b", Body(html));
    // Not every tag makes a text count as HTML: "<b>bold</b>" is escaped in the default mode,
    // whereas "one<br>two" in the next check passes unchanged.
    EXPECT_EQ("&lt;b&gt;bold&lt;/b&gt;", Body(Html("<b>bold</b>")));
    EXPECT_EQ("one<br>two", Body(Html("one<br>two")));
    EXPECT_EQ("one&lt;br&gt;two", Body(Html("one<br>two", "", "", Item::AlwaysEscape)));
    // In mode 2 even the "<b>" that the default mode escapes goes through as it is.
    EXPECT_EQ("<b>x</b>", Body(Html("<b>x</b>", "", "", 2)));
}

TEST(InspectorItemHtmlTest, TheSecondLineIsCutAtAHundredUnlessKeptWholeAndTheThirdIsRed)
{
    const wxString long150 = wxString('w', 150);
    const wxString cut = Html("t", long150);
    EXPECT_NE(wxNOT_FOUND, cut.Find("<br><font size=-1 color=\"#"));
    // Of the 150 characters 100 remain, followed by three dots. The next check makes sure that no
    // run of 101 is left anywhere.
    EXPECT_NE(wxNOT_FOUND, cut.Find(wxString('w', 100) + "...</font>"));
    EXPECT_EQ(wxNOT_FOUND, cut.Find(wxString('w', 101)));
    // This mode lifts the cut and the escaping alike: all 150 characters stay, and so does the
    // "<i>" behind them.
    const wxString whole = Html("t", long150 + "<i>", "", Item::KeepSecondLineWhole);
    EXPECT_NE(wxNOT_FOUND, whole.Find(long150 + "<i></font>"));

    // A second line that brings its own "<br>" gets no other one in front, which would leave an
    // empty line.
    EXPECT_EQ(wxNOT_FOUND, Html("t", "<br>next").Find("<br><br>"));
    // A line feed within the second line becomes a space.
    EXPECT_NE(wxNOT_FOUND, Html("t", "one\ntwo").Find("one two"));
    // The third line is escaped as well, and it appears even when the second is empty.
    EXPECT_NE(wxNOT_FOUND, Html("t", "", "x > y").Find("<br><font size=-1 color=\"#C00000\">x &gt; y</font>"));
}

} // namespace
