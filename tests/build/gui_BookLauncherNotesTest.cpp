// Show Documents in Browser for notes outside the Content folder: the note and the notes below it
// written one after the other into one page for the browser. Their text is laid out with the
// desktop's fonts, so this runs with a display.

#include "BookLauncherTestSupport.h"
#include "build/qbBookLauncher.h"

using namespace quobe::test;

TEST_F(BookLauncherTest, NotesAreShownInTheBrowserWithTheNotesBelowThem)
{
    Store("Intro", "The heron stood in the reeds.");
    qbBookLauncher launcher(m_project);
    const wxString path = launcher.GetBrowserExportPath(&m_configuration);

    auto* notes = Add<qbTextSectionScrap>(m_project.GetProjectRoot(), "Notes");
    auto* child = Add<qbTextSectionScrap>(notes, "Herons");
    for (auto [document, words] : {std::pair{notes, "Ideas for the book."}, std::pair{child, "Grey & tall <birds>."}}) {
        document->SetLoaded(true);
        wxRichTextBuffer buffer;
        buffer.AddParagraph(words);
        buffer.UpdateRanges();
        document->StoreFromBuffer(buffer);
    }
    m_host.m_browsed.clear();
    ASSERT_TRUE(launcher.ShowDocumentsInBrowser(notes, &m_configuration, nullptr));
    ASSERT_EQ(1u, m_host.m_browsed.size());
    wxString text;
    ASSERT_TRUE(wxFFile(path, "rb").ReadAll(&text, wxConvUTF8));
    EXPECT_TRUE(text.StartsWith("<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\"/><title>"))
        << text;
    EXPECT_TRUE(text.EndsWith("</body></html>\n")) << text;
    const int ideas = text.Find("Ideas for the book.");
    const int birds = text.Find("Grey &amp; tall &lt;birds&gt;.");
    EXPECT_NE(wxNOT_FOUND, ideas) << text;
    EXPECT_GT(birds, ideas) << text;
    EXPECT_FALSE(text.Contains("The heron stood")) << text;
    EXPECT_EQ(path, m_project.GetHtmlPath());
    wxRemoveFile(path);
}
