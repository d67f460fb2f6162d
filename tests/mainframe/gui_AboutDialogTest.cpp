// Help > About: the version, the build date and the libraries on a page that fits its window.

#include "mainframe/qbAboutDialog.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/datetime.h>
#include <wx/html/htmlwin.h>
#include <wx/intl.h>
#include <wx/regex.h>

TEST(AboutDialog, ThePageNamesTheVersionTheYearAndEveryLibrary)
{
    const wxString page = qbAboutDialog::MakePage(wxString());
    EXPECT_TRUE(page.Contains("Version " + qbAboutDialog::GetVersionText())) << page;
    EXPECT_TRUE(page.Contains(wxString::Format("%d", wxDateTime::Now().GetYear()))) << page;
    for (const char* library : {"wxWidgets 3.2.", "GTK 3.", "SQLite 3.", "wxSQLite3", "zlib 1.", "Expat 2.",
                                "Hunspell", "cmark-gfm 0."})
        EXPECT_TRUE(page.Contains(library)) << library << "\n" << page;
    EXPECT_FALSE(page.Contains("$")) << "every placeholder is filled: " << page;

    // A page of the archive gets the same placeholders; one without any is shown as written.
    EXPECT_EQ("<p>Plain</p>", qbAboutDialog::MakePage("<p>Plain</p>"));
    const wxString own = qbAboutDialog::MakePage("<p>$VERSION$ $DATE$ $VERSION$</p>");
    EXPECT_EQ(2, own.Freq('V')) << own;
    // The build date as the compiler writes it ("Dec 21 2026"); not compared with this file's own
    // date, which a compiler cache may keep from another day than the dialog's.
    wxRegEx buildDate("</font> [A-Z][a-z]{2} [ 0-9][0-9] [0-9]{4} <br>", wxRE_ADVANCED);
    EXPECT_TRUE(buildDate.Matches(own)) << own;
}

TEST(AboutDialog, TheBoxFitsItsPageAndCloseIsTheDefault)
{
    auto* dialog = new qbAboutDialog(nullptr, wxID_ANY, "About Quobe");
    auto* html = wxDynamicCast(dialog->FindWindow(4400), wxHtmlWindow);
    ASSERT_NE(nullptr, html);
    const wxHtmlContainerCell* cell = html->GetInternalRepresentation();
    EXPECT_GE(html->GetSize().GetWidth(), cell->GetWidth());
    EXPECT_GE(html->GetSize().GetHeight(), cell->GetHeight()) << "nothing of the page is cut off";
    auto* close = wxDynamicCast(dialog->FindWindow(wxID_CANCEL), wxButton);
    ASSERT_NE(nullptr, close);
    EXPECT_EQ("Close", close->GetLabel());
    EXPECT_EQ(close, dialog->GetDefaultItem());
    EXPECT_EQ("About Quobe", dialog->GetTitle());
    dialog->Destroy();
}
