// The HTML about and information dialogs: the information page's height between 50 and the
// maximum, its "Show next time" box kept however the dialog is closed, and the about page's links.
#include "ui/help/HtmlInfoDialogs.h"

#include "support/ModalDriver.h"

#include <gtest/gtest.h>
#include <wx/checkbox.h>

#include <vector>

using quobe::test::FindModalDialog;
using quobe::test::ModalDriver;

namespace {

// Builds the HTML dialogs without a parent and checks their page windows, controls and link
// handling. A dialog is made either in one step by its constructor or by default construction
// followed by Create, which leaves room to set its public flags first. FitToPage is called after
// SetPage, since the height comes from the loaded page. Modal runs are ended by a ModalDriver
// step, and clicked links are fed to the page window directly, so no real input is needed.
TEST(HtmlInfoDialog, APageIsAtLeastFiftyHighAndAtMostTheMaximum)
{
    wxString longPage = wxS("<html><body>");
    for (int i = 0; i < 80; ++i)
        longPage << wxS("<p>A paragraph of the long page.</p>");
    longPage << wxS("</body></html>");
    const struct
    {
        wxString page;
        int maxHeight;
        int low;
        int high;
    } rows[] = {
        {wxS("<html><body></body></html>"), 550, 50, 50},
        {wxS("<html><body><p>One short line.</p></body></html>"), 550, 50, 120},
        {longPage, 550, 550, 550},
        // A maximum below 50 still gives 50.
        {longPage, 30, 50, 50},
    };
    for (const auto& row : rows) {
        wxHtmlInfoDialog dialog(nullptr, wxID_ANY, wxS("Information"));
        dialog.SetPage(row.page);
        dialog.FitToPage(500, row.maxHeight);
        const int height = dialog.GetPageWindow()->GetSize().y;
        EXPECT_GE(height, row.low) << row.page.Left(40);
        EXPECT_LE(height, row.high) << row.page.Left(40);
    }
}

TEST(HtmlInfoDialog, TheBoxIsKeptWhenClosedByTheCloseBoxAsByClose)
{
    for (bool closeBox : {false, true}) {
        wxHtmlInfoDialog dialog;
        // Both flags have to be set before Create, which makes the box and gives it its first
        // value.
        dialog.m_showCheckBox = true;
        dialog.m_showNextTime = true;
        dialog.Create(nullptr, wxID_ANY, wxS("Information"));
        dialog.SetPage(wxS("<p>Once only.</p>"));
        auto* box = wxDynamicCast(dialog.FindWindow(wxS("check")), wxCheckBox);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->GetLabel(), wxS("&Show next time"));
        // The step returns false until the dialog runs modally with the box ticked, so it also
        // proves that the true set above reached the control.
        ModalDriver driver({[&] {
            if (!dialog.IsModal() || !box->GetValue())
                return false;
            // SetValue sends no checkbox event, so the dialog cannot rely on a click handler and
            // has to read the box itself for m_showNextTime to become false.
            box->SetValue(false);
            if (closeBox) {
                dialog.Close();
            } else {
                // The press is handed to the button's own handler; as a command event it travels
                // up to the dialog like a real click.
                wxCommandEvent press(wxEVT_BUTTON, wxID_CANCEL);
                dialog.FindWindow(wxID_CANCEL)->GetEventHandler()->ProcessEvent(press);
            }
            return true;
        }});
        // Both ways out end with the same code, so a caller cannot tell them apart by it.
        EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL);
        EXPECT_FALSE(dialog.m_showNextTime) << (closeBox ? "close box" : "Close");
    }
}

// The one-step constructor leaves no chance to set m_showCheckBox first, so the box is absent and
// the Close button, with the id wxID_CANCEL, remains.
TEST(HtmlInfoDialog, WithoutTheBoxOnlyClose)
{
    wxHtmlInfoDialog dialog(nullptr, wxID_ANY, wxS("Information"));
    EXPECT_EQ(dialog.FindWindow(wxS("check")), nullptr);
    EXPECT_NE(dialog.FindWindow(wxID_CANCEL), nullptr);
    EXPECT_EQ(dialog.GetName(), wxS("dialog"));
}

// Records the address in place of starting a browser, and returns true to report the launch as
// done.
class RecordingAboutDialog : public wxHtmlAboutDialog
{
public:
    bool LaunchBrowser(const wxString& url) override
    {
        launched.push_back(url);
        return true;
    }
    std::vector<wxString> launched;
};

TEST(HtmlAboutDialog, OutsideLinksLaunchWithoutTheirFragmentOthersStayInside)
{
    RecordingAboutDialog dialog;
    ASSERT_TRUE(dialog.Create(nullptr, wxID_ANY, wxS("About"), wxS("<p>About this program.</p>")));
    std::vector<wxString> inside;
    // Link events propagate from the page window to its parents, so a handler on the dialog sees
    // the links that were not launched.
    dialog.Bind(wxEVT_HTML_LINK_CLICKED,
                [&inside](wxHtmlLinkEvent& event) { inside.push_back(event.GetLinkInfo().GetHref()); });
    const struct
    {
        const wxChar* href;
        // Null marks a link that stays inside. For the others this is the address without its
        // fragment: "#install" is cut off, while "#people" remains in the href of the link that
        // stays.
        const wxChar* launched;
    } rows[] = {
        {wxS("mailto:help@example.org"), wxS("mailto:help@example.org")},
        {wxS("https://example.org/guide.htm#install"), wxS("https://example.org/guide.htm")},
        {wxS("file:///usr/share/doc/readme.htm"), wxS("file:///usr/share/doc/readme.htm")},
        {wxS("credits.htm#people"), nullptr},
    };
    for (const auto& row : rows) {
        dialog.launched.clear();
        inside.clear();
        // The call is made through the base class, but OnLinkClicked is virtual, so an override in
        // the page window's class still runs.
        static_cast<wxHtmlWindow*>(dialog.GetPageWindow())->OnLinkClicked(wxHtmlLinkInfo(row.href));
        if (row.launched) {
            ASSERT_EQ(dialog.launched.size(), 1u) << row.href;
            EXPECT_EQ(dialog.launched[0], row.launched);
            EXPECT_TRUE(inside.empty());
        } else {
            EXPECT_TRUE(dialog.launched.empty()) << row.href;
            ASSERT_EQ(inside.size(), 1u);
            EXPECT_EQ(inside[0], row.href);
        }
    }
}

TEST(HtmlAboutDialog, ThePageWindowFitsItsPage)
{
    wxHtmlAboutDialog dialog;
    ASSERT_TRUE(dialog.Create(nullptr, wxID_ANY, wxS("About"), wxS("<p>About.</p>")));
    wxHtmlContainerCell* cell = dialog.GetPageWindow()->GetInternalRepresentation();
    // GetInternalRepresentation gives the root cell of the parsed page, which holds its laid-out
    // size.
    ASSERT_NE(cell, nullptr);
    // The cell is laid out again at the window's width; its height is what the window was fitted to.
    EXPECT_EQ(dialog.GetPageWindow()->GetSize().y, cell->GetHeight() + 10);
    EXPECT_LT(dialog.GetPageWindow()->GetSize().x, 300);
    EXPECT_EQ(dialog.GetPageWindow()->GetName(), wxS("htmlWindow"));
}

} // namespace
