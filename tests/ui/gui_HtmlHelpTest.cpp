// The help viewer's page rewriting and the context help provider: which text a help request finds,
// what a page looks like after the colours are put in, and when nothing is shown.
#include "ui/help/HtmlHelpProvider.h"
#include "ui/help/HtmlHelpViewer.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/html/helpctrl.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

namespace {

wxString Hex(wxSystemColour which)
{
    const wxColour colour = wxSystemSettings::GetColour(which);
    return wxString::Format(wxT("#%02X%02X%02X"), colour.Red(), colour.Green(), colour.Blue());
}

// Records the links handed to it and never suspends tooltips.
class RecordingProvider : public wxHtmlHelpProvider
{
public:
    bool ShouldSuspendToolTips() override { return false; }
    bool OnHelpTipLinkClicked(wxHtmlContextHelpToolTip*, const wxString& link) override
    {
        links.push_back(link);
        return true;
    }
    // The text a request at the point finds, as the toolkit's help event asks for it.
    wxString HelpAt(wxWindow* window, const wxPoint& point)
    {
        m_helptextAtPoint = point;
        return GetHelp(window);
    }
    std::vector<wxString> links;
};

} // namespace

TEST(HtmlWindowColours, BodyTagsGetTheSystemColoursAndKeepTheirOwnAttributes)
{
    wxHtmlWindowColoursPreprocessor colours;
    const wxString inserted =
        wxT("<body text=\"") + Hex(wxSYS_COLOUR_WINDOWTEXT) + wxT("\" bgcolor=\"") + Hex(wxSYS_COLOUR_WINDOW) + wxT("\"");
    const struct
    {
        const char* source;
        wxString expected;
    } cases[] = {
        {"<html><body><p>x</p></body></html>", wxT("<html>") + inserted + wxT("><p>x</p></body></html>")},
        // The page's own background stays after the inserted one.
        {"<body bgcolor=\"#FF0000\">x", inserted + wxT(" bgcolor=\"#FF0000\">x")},
        // Upper case is left alone, and so is a page without a body.
        {"<BODY>x</BODY>", wxT("<BODY>x</BODY>")},
        {"<p>no body</p>", wxT("<p>no body</p>")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, colours.Process(wxString::FromUTF8(c.source))) << c.source;
}

TEST(HtmlWindowColours, TheHookOwnsItsPreprocessorAndCanBeEmptied)
{
    auto* first = new wxHtmlWindowColoursPreprocessor;
    wxHtmlWindowPreprocessor::SetHtmlWindowPreprocessor(first);
    EXPECT_EQ(first, wxHtmlWindowPreprocessor::GetHtmlWindowPreprocessor());
    // Installing the same one again keeps it alive.
    wxHtmlWindowPreprocessor::SetHtmlWindowPreprocessor(first);
    EXPECT_EQ(first, wxHtmlWindowPreprocessor::GetHtmlWindowPreprocessor());
    wxHtmlWindowPreprocessor::SetHtmlWindowPreprocessor(nullptr);
    EXPECT_EQ(nullptr, wxHtmlWindowPreprocessor::GetHtmlWindowPreprocessor());
}

TEST(HtmlWindowColours, EveryShownPageGoesThroughTheHook)
{
    // The first background of a body tag is the one shown.
    const wxString source = wxT("<html><body bgcolor=\"#123456\"><p>Shown</p></body></html>");
    wxFrame frame(nullptr, wxID_ANY, wxT("Page"));
    auto* page = new wxHtmlWindow(&frame);
    page->SetPage(source);
    EXPECT_EQ(wxColour(0x12, 0x34, 0x56), page->GetBackgroundColour());
    wxHtmlWindowPreprocessor::SetHtmlWindowPreprocessor(new wxHtmlWindowColoursPreprocessor);
    page->SetPage(source);
    EXPECT_EQ(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW), page->GetBackgroundColour());
    wxHtmlWindowPreprocessor::SetHtmlWindowPreprocessor(nullptr);
}

class HtmlHelpProviderTest : public testing::Test
{
protected:
    HtmlHelpProviderTest()
    {
        frame = new wxFrame(nullptr, wxID_ANY, wxT("Help"), wxDefaultPosition, wxSize(400, 300));
        panel = new wxPanel(frame);
        field = new wxTextCtrl(panel, wxID_ANY);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(field, 1, wxEXPAND | wxALL, 20);
        panel->SetSizer(sizer);
        frame->Show();
        frame->Layout();
        wxYield();
    }
    ~HtmlHelpProviderTest() override { frame->Destroy(); }

    wxPoint CentreOf(wxWindow* window) const
    {
        return window->ClientToScreen(wxPoint(window->GetClientSize().x / 2, window->GetClientSize().y / 2));
    }

    wxFrame* frame;
    wxPanel* panel;
    wxTextCtrl* field;
    RecordingProvider provider;
};

TEST_F(HtmlHelpProviderTest, ARequestAtAPointFindsTheNearestParentWithHelpOnce)
{
    provider.AddHelp(panel, wxT("The panel"));
    EXPECT_EQ(wxT("The panel"), provider.HelpAt(frame, CentreOf(field)));
    // The point was used up: the next request without one asks the window itself.
    EXPECT_EQ(wxString(), provider.GetHelp(frame));
    provider.AddHelp(field, wxT("The field"));
    EXPECT_EQ(wxT("The field"), provider.HelpAt(frame, CentreOf(field)));
}

TEST_F(HtmlHelpProviderTest, AWindowWithoutHelpShowsNothing)
{
    EXPECT_FALSE(provider.ShowHelp(field));
    EXPECT_EQ(nullptr, wxHtmlHelpProvider::GetCurrentHelpTip());
}

TEST_F(HtmlHelpProviderTest, AnHtmlHelpTextOpensOneTipAtATime)
{
    provider.AddHelp(field, wxT("<html><body><b>Field</b><p>Type here.</p></body></html>"));
    ASSERT_TRUE(provider.ShowHelp(field));
    wxHtmlContextHelpToolTip* first = wxHtmlHelpProvider::GetCurrentHelpTip();
    ASSERT_NE(nullptr, first);
    EXPECT_TRUE(first->GetPageWindow()->ToText().Contains(wxT("Type here.")));
    // Asked again while it is open: the tip is replaced, never doubled.
    ASSERT_TRUE(provider.ShowHelp(field));
    EXPECT_NE(nullptr, wxHtmlHelpProvider::GetCurrentHelpTip());
    wxYield();
    int tips = 0;
    for (wxWindow* child : field->GetChildren())
        tips += wxDynamicCast(child, wxHtmlContextHelpToolTip) ? 1 : 0;
    EXPECT_EQ(1, tips);
    wxHtmlHelpProvider::GetCurrentHelpTip()->HideTip();
    wxYield();
    EXPECT_EQ(nullptr, wxHtmlHelpProvider::GetCurrentHelpTip());
}

TEST_F(HtmlHelpProviderTest, UpperCaseHtmlIsShownAsPlainText)
{
    provider.AddHelp(field, wxT("<HTML>plain"));
    EXPECT_TRUE(provider.ShowHelp(field));
    EXPECT_EQ(nullptr, wxHtmlHelpProvider::GetCurrentHelpTip());
}

TEST(HtmlHelpController, ExpandFirstBookNeedsAWindowWithContents)
{
    wxHtmlHelpControllerEnh controller(wxHF_DEFAULT_STYLE);
    EXPECT_FALSE(controller.ExpandFirstBook());
}
