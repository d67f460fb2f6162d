/*
 * Writes an encoded help page to a temporary file and loads it through a real HTML window, so the
 * installed filter has to turn it back into readable text.
 */
#include "foundation/HelpPageFilter.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/html/htmlwin.h>

namespace {

TEST(HelpPageFilterGuiTest, AnHtmlWindowShowsAStoredHelpPage)
{
    InstallHelpPageFilter();
    InstallHelpPageFilter(); // a second call must not add a second filter

    quobe::test::TempDir dir;
    const wxString path = dir.File("Welcome.HTE");
    ASSERT_TRUE(quobe::test::WriteBytes(
        path, EncodeHelpPage(wxString::FromUTF8("<html><body><p>Caf\xC3\xA9 help page</p></body></html>"))));

    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "Help");
    wxHtmlWindow* html = new wxHtmlWindow(frame);
    frame->Show();
    ASSERT_TRUE(html->LoadFile(wxFileName(path)));
    // Stripping drops the blank space the window puts around a paragraph.
    EXPECT_EQ(html->ToText().Strip(wxString::both), wxString::FromUTF8("Caf\xC3\xA9 help page"));
    frame->Destroy();
}

} // namespace
