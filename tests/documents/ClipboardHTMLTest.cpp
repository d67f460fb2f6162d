// What other programs get as HTML when text is copied, and the links of text pasted into another
// document.
#include "documents/ClipboardHTML.h"

#include "richtextutils/wxRichTextLinkSpec.h"

#include <wx/richtext/richtextbuffer.h>

#include <gtest/gtest.h>

namespace {

wxRichTextPlainText* AddParagraph(wxRichTextBuffer& buffer, const wxString& text, const wxString& url = wxString(),
                                  const wxString& id = wxString())
{
    auto* paragraph = new wxRichTextParagraph(&buffer);
    buffer.AppendChild(paragraph);
    wxRichTextAttr attributes;
    if (!url.empty())
        attributes.SetURL(url);
    auto* run = new wxRichTextPlainText(text, paragraph, &attributes);
    // A named run, as a bookmark on a word is.
    if (!id.empty())
        run->GetProperties().SetProperty("Id", id);
    paragraph->AppendChild(run);
    return run;
}

TEST(ClipboardHTMLTest, TheFragmentSitsBetweenItsMarkersInABarePage)
{
    wxRichTextBuffer copied;
    AddParagraph(copied, "Rain & wind");
    AddParagraph(copied, "Second line");
    copied.UpdateRanges();
    const wxString html = MakeClipboardHTML(copied, nullptr, nullptr);
    ASSERT_TRUE(html.StartsWith("<html>\n<head>\n</head>\n<body>\n<!--StartFragment -->\n")) << html;
    EXPECT_TRUE(html.EndsWith("<!--EndFragment -->\n</body>\n</html>")) << html;
    EXPECT_TRUE(html.Contains("Rain &amp; wind")) << html;
    EXPECT_TRUE(html.Contains("Second line")) << html;
    // Only the body of the writer's page: no second head or body inside the fragment.
    const wxString fragment = html.AfterFirst('\n').AfterFirst('\n').AfterFirst('\n').AfterFirst('\n');
    EXPECT_EQ(wxNOT_FOUND, fragment.Find("<body")) << html;
    EXPECT_EQ(wxNOT_FOUND, fragment.Find("<head")) << html;
    EXPECT_EQ(wxNOT_FOUND, html.Find("\r")) << "Unix line ends";
}

TEST(PastedLinksTest, LinksToBookmarksThatCameAlongLeadToThePastedOnes)
{
    wxRichTextBuffer pasted;
    AddParagraph(pasted, "Target", "", "b");
    wxRichTextPlainText* toPasted = AddParagraph(pasted, "to b", "doc:5,b");
    wxRichTextPlainText* toOther = AddParagraph(pasted, "to c", "doc:5,c");
    wxRichTextPlainText* local = AddParagraph(pasted, "local", "#b");
    wxRichTextPlainText* web = AddParagraph(pasted, "web", "http://example.com/#b");
    pasted.UpdateRanges();

    ResolvePastedLinks(pasted, 9);
    EXPECT_EQ("doc:9,b", wxRichTextLinkSpec(GetObjectURL(toPasted)).GetTarget());
    EXPECT_EQ("doc:5,c", wxRichTextLinkSpec(GetObjectURL(toOther)).GetTarget()) << "its bookmark stayed behind";
    EXPECT_EQ("doc:9,b", wxRichTextLinkSpec(GetObjectURL(local)).GetTarget());
    EXPECT_EQ("http://example.com/#b", wxRichTextLinkSpec(GetObjectURL(web)).GetTarget());
}

} // namespace
