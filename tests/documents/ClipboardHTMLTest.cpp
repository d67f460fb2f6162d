// What other programs get as HTML when text is copied, and the links of text pasted into another
// document.
#include "documents/ClipboardHTML.h"

#include "documents/RichTextLinks.h"
#include "formats/wxRichTextHTMLAdvHandler.h"
#include "project/ProjectAppServices.h"
#include "project/qbProject.h"
#include "richtextutils/wxRichTextLinkSpec.h"

#include <wx/richtext/richtextbuffer.h>

#include <gtest/gtest.h>

namespace {

// Adds a paragraph with a single run and returns the run, which the buffer owns. Ranges are not
// updated here, so callers run UpdateRanges once after their last paragraph.
wxRichTextPlainText* AddParagraph(wxRichTextBuffer& buffer, const wxString& text, const wxString& url = wxString(),
                                  const wxString& id = wxString())
{
    auto* paragraph = new wxRichTextParagraph(&buffer);
    buffer.AppendChild(paragraph);
    wxRichTextAttr attributes;
    // Skipped for an empty URL, so that the run has no URL attribute at all instead of an empty
    // one.
    if (!url.empty())
        attributes.SetURL(url);
    // The run copies the attributes, so handing it the address of a local is enough.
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
    // Four cuts at a line break drop the lines <html>, <head>, </head> and <body>, so the search
    // starts at the start marker. The closing </body> further down does not match "<body".
    EXPECT_EQ(wxNOT_FOUND, fragment.Find("<body")) << html;
    EXPECT_EQ(wxNOT_FOUND, fragment.Find("<head")) << html;
    EXPECT_EQ(wxNOT_FOUND, html.Find("\r")) << "Unix line ends";
}

// The generic font lists the writer falls back on, as the advanced settings hold them.
class FontListSettings : public qbProjectAppServices
{
public:
    // Installs itself as the application's services for as long as the object lives. The
    // destructor installs null and not whatever was there before, so only one such object may
    // exist at a time.
    FontListSettings() { qbProjectAppServices::Install(this); }
    ~FontListSettings() override { qbProjectAppServices::Install(nullptr); }
    // The two lists differ in their blanks: one has a blank after the comma, the other around its
    // only name, and neither may reach the writer. Any other setting returns the caller's
    // fallback.
    wxString GetAdvancedSettingString(const wxString& name, const wxString& fallback) override
    {
        if (name == "Serif fonts")
            return "Old Press, Ledger Serif";
        if (name == "Monospace fonts")
            return " Typewriter Q ";
        return fallback;
    }
};

TEST(ClipboardHTMLTest, TheWriterTakesTheProjectsUnitsAndLanguageAndTheGenericFontLists)
{
    // Has to exist before the writer is configured, since its constructor is what makes the font
    // lists available.
    FontListSettings settings;
    qbProject project;
    // A reference into the project, so switching m_useCustomPPI off further down changes the same
    // project that is passed again.
    ebEpubOptions& options = project.GetProjectData().m_epubOptions;
    options.m_emMMScaleFactor = 0.35;
    options.m_emPointScaleFactor = 10.0;
    options.m_useCustomPPI = true;
    options.m_customPPI = 150;
    project.GetProjectData().m_basicInfo.SetLanguage("fr-CA");

    wxRichTextHTMLAdvHandler handler;
    ConfigureClipboardHTMLWriter(handler, &project);
    EXPECT_DOUBLE_EQ(0.35, handler.m_emsPerMM);
    EXPECT_DOUBLE_EQ(10.0, handler.m_pointsPerEm);
    EXPECT_EQ(150, handler.m_pixelsPerInch);
    EXPECT_EQ("fr-CA", handler.m_language);
    // "Old Press, Ledger Serif" is split at the comma and trimmed, giving two names in their
    // original order.
    EXPECT_EQ((std::vector<wxString>{"Old Press", "Ledger Serif"}),
              std::vector<wxString>(handler.m_serifFonts.begin(), handler.m_serifFonts.end()));
    ASSERT_EQ(1u, handler.m_monospaceFonts.GetCount());
    EXPECT_EQ("Typewriter Q", handler.m_monospaceFonts[0]);
    EXPECT_TRUE(handler.m_cursiveFonts.IsEmpty());
    // A font found in the serif list is answered with the generic family "serif".
    EXPECT_EQ("serif", handler.GetGenericFontFamily("Ledger Serif"));

    // Without the flag the project's resolution is not the writer's.
    options.m_useCustomPPI = false;
    // A new writer is needed, because the first one already holds 150. The options still hold 150
    // too, so only the flag can keep it out.
    wxRichTextHTMLAdvHandler standard;
    ConfigureClipboardHTMLWriter(standard, &project);
    EXPECT_EQ(wxRichTextHTMLAdvHandler().m_pixelsPerInch, standard.m_pixelsPerInch);

    // Without a project, or with a book of no language, the writer's defaults and English.
    wxRichTextHTMLAdvHandler alone;
    ConfigureClipboardHTMLWriter(alone, nullptr);
    EXPECT_EQ("en", alone.m_language);
    // Compared with a freshly made writer instead of a number, so the check follows the writer's
    // own default.
    EXPECT_DOUBLE_EQ(wxRichTextHTMLAdvHandler().m_emsPerMM, alone.m_emsPerMM);
    project.GetProjectData().m_basicInfo.SetLanguage("");
    wxRichTextHTMLAdvHandler unnamed;
    ConfigureClipboardHTMLWriter(unnamed, &project);
    EXPECT_EQ("en", unnamed.m_language);
}

TEST(ClipboardHTMLTest, CopiedLinksAreMadeUsableInAPageOfTheirOwn)
{
    struct Row
    {
        const char* url;
        const char* expected;
    };
    const Row rows[] = {
        {"doc:12,Intro", "#Intro"},
        {"doc:12,1st", "#a_1st"},
        {"doc:3,b;charstyle:URL", "#b;charstyle:URL"},
        // A whole document has no anchor in the copy: the link keeps what it had.
        {"doc:12", "doc:12"},
        {"a b.html", "a%20b.html"},
        {"www.example.org", "http://www.example.org"},
        {"http://http://example.org", "http://example.org"},
        {"mailto:ann@example.org", "mailto:ann@example.org"},
        {"<a href=\"x y\">", "<a href=\"x y\">"},
        {"bookmark:kept", "bookmark:kept"},
    };
    // The runs are kept in the order of the rows, so the same index finds a run and its expected
    // URL.
    wxRichTextBuffer copied;
    std::vector<wxRichTextPlainText*> runs;
    for (const Row& row : rows)
        runs.push_back(AddParagraph(copied, "link", row.url));
    copied.UpdateRanges();
    // Rewrites the URLs inside the buffer it is given, which is why the same runs are read again
    // afterwards.
    PrepareLinksForHTML(&copied);
    for (size_t i = 0; i < runs.size(); ++i)
        EXPECT_EQ(rows[i].expected, GetObjectURL(runs[i])) << rows[i].url;

    // In the written fragment an internal link leads to the anchor of the copied bookmark.
    wxRichTextBuffer pair;
    // The Id property makes this run the bookmark that the next paragraph links to.
    // PrepareLinksForHTML is not called first here, so the links are turned by MakeClipboardHTML
    // itself.
    AddParagraph(pair, "Chapter one", "", "Intro");
    AddParagraph(pair, "back to it", "doc:12,Intro");
    pair.UpdateRanges();
    const wxString html = MakeClipboardHTML(pair, nullptr, nullptr);
    EXPECT_TRUE(html.Contains("href=\"#Intro\"")) << html;
    EXPECT_FALSE(html.Contains("doc:")) << html;
}

// The document the text goes into has the id 9. Bookmark b is among the pasted text, so doc:5,b
// becomes doc:9,b, and the short form #b is completed to the same target. Bookmark c is not, so
// its link still names document 5. The web address ends in #b as well but is not taken for a local
// link.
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
