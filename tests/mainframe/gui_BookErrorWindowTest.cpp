/*
 * Checks the window that lists a book's messages, together with its details window, its row
 * markup, its colour list and its context menu. The fixture fills a project with four messages of
 * rising severity number, and the tests load them with ShowMessages, then change level, order or
 * list style as a user would. The project keeps a full list and a shown list drawn from it; the
 * window presents the shown one and counts the rest as hidden. Level, order and colours live in
 * the shared qbBookErrorSettings, so they are reset around each test.
 */
#include "mainframe/qbBookErrorWindow.h"
#include "mainframe/qbErrorDetailsWindow.h"
#include "project/ebEpubError.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbModule.h"
#include "project/qbProject.h"
#include "richtextutils/wxRichTextStyleListBoxEnh.h"
#include "support/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <wx/choice.h>
#include <wx/clipbrd.h>
#include <wx/colourdata.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/stdpaths.h>
#include <wx/textctrl.h>

#include <memory>

namespace {

// Builds a message in one call. Severities run from 1 to 4, and the tip may hold several lines or
// be left empty.
ebEpubError Message(int severity, int source, const wxString& text, const wxString& tip = wxEmptyString)
{
    ebEpubError message(severity, text);
    message.SetSource(source);
    message.SetTip(tip);
    return message;
}

// Holds a project with four messages and a frame with the message window and its details window.
// Nothing is listed until a test calls ShowMessages.
class BookErrorWindowTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The settings are shared by the whole process, so a level or sort order left by another
        // test would change the counts expected here.
        qbBookErrorSettings::Get() = qbBookErrorSettings();
        frame = new wxFrame(nullptr, wxID_ANY, "Messages", wxDefaultPosition, wxSize(800, 300));
        window = new qbBookErrorWindow(frame);
        details = new qbErrorDetailsWindow(frame);
        window->SetDetailsWindow(details);
        // The details window stays hidden, but its text is still filled in and can be read by the
        // tests.
        details->Hide();
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(window, 1, wxEXPAND);
        frame->SetSizer(sizer);
        frame->Show();
        frame->Layout();
        // Chronological order: an error, a warning, a tip and a custom notice, from each source.
        project.AddBuildMessage(Message(ebEpubError::Error, ebEpubError::SourceEpubCheck,
                                        "b: bad <tag> & more", "Close the tag.\nSee the guide."));
        project.AddBuildMessage(Message(ebEpubError::Warning, ebEpubError::SourceKindleGen, "A: a warning"));
        project.AddBuildMessage(
            Message(ebEpubError::Tip, ebEpubError::SourceProgram, "c: a tip", "Try this."));
        project.AddBuildMessage(Message(4, ebEpubError::SourceCustom, "D: custom notice"));
    }
    void TearDown() override
    {
        // Destroying the frame takes both child windows with it, so neither is deleted here.
        frame->Destroy();
        // The frame goes at the next idle time; the tests after this one expect it gone.
        quobe::test::WaitFor([this] { return !wxTopLevelWindows.Find(frame); });
        qbBookErrorSettings::Get() = qbBookErrorSettings();
    }

    // As the user picks a reporting level.
    void ChooseLevel(int level)
    {
        // SetSelection on a wxChoice sends no event, so the event that a user's choice would cause
        // is built and processed by hand.
        window->GetReportingChoice()->SetSelection(level);
        wxCommandEvent event(wxEVT_CHOICE, window->GetReportingChoice()->GetId());
        event.SetInt(level);
        event.SetEventObject(window->GetReportingChoice());
        window->GetReportingChoice()->GetEventHandler()->ProcessEvent(event);
    }

    // The texts of the messages now shown, in their current order. It reads the project's filtered
    // and sorted list, so it can be compared with what the window displays.
    wxArrayString Shown()
    {
        wxArrayString texts;
        for (size_t i = 0; i < project.GetBuildMessages().GetCount(); ++i)
            texts.Add(project.GetBuildMessages().Item(i).GetText());
        return texts;
    }

    // Saves a picture of the frame for a person to look at. A failed ASSERT leaves only this
    // function, and the calling test goes on.
    void SavePicture(const wxString& name)
    {
        ASSERT_TRUE(quobe::test::WaitFor([this] { return window->IsShownOnScreen(); }));
        frame->Refresh();
        frame->Update();
        // Painting follows the exposure events the server sends back.
        wxStopWatch settle;
        // Serves as a pause: the condition looks at elapsed time alone and is met after a little
        // over 300 ms.
        quobe::test::WaitFor([&settle] { return settle.Time() > 300; });
        quobe::test::SaveScreenPicture(frame, name);
    }

    // Destroyed after TearDown has waited for the frame to go, so it outlives the windows that
    // were given its address.
    qbProject project;
    wxFrame* frame = nullptr;
    qbBookErrorWindow* window = nullptr;
    qbErrorDetailsWindow* details = nullptr;
};

TEST_F(BookErrorWindowTest, ReportingLevelsFilterAndTheSummaryCountsTheHidden)
{
    window->ShowMessages(&project, "/books/my book.epub");
    EXPECT_EQ(1, window->GetReportingChoice()->GetSelection()); // "Medium" by default
    struct Case
    {
        int level;
        int shown;
        const char* hidden;
    };
    // Hidden is four less the shown: level 0 leaves the error, level 1 adds the warning, level 2
    // shows all. Returning from 2 to 0 proves that the list can shrink again after growing.
    const Case cases[] = {{0, 1, " (3 hidden)"}, {1, 2, " (2 hidden)"}, {2, 4, ""}, {0, 1, " (3 hidden)"}};
    for (const Case& c : cases) {
        ChooseLevel(c.level);
        EXPECT_EQ(c.level, qbBookErrorSettings::Get().verbosity);
        EXPECT_EQ(c.shown, window->GetCount()) << c.level;
        const wxString summary = window->GetSummary();
        EXPECT_TRUE(summary.Contains("my book.epub")) << summary;
        // With nothing hidden the count is left out altogether, so the sentence ends directly
        // after the rest of the summary.
        EXPECT_TRUE(
            summary.Contains(wxString(c.hidden) + ". Double-click on a message for more information."))
            << summary;
        EXPECT_TRUE(summary.StartsWith(c.shown == 1 ? "There was 1 message for " : "There were ")) << summary;
        // The first message is chosen: its tip and details are shown.
        EXPECT_EQ(0, window->GetSelection());
        // The error comes first in time and passes at every level, so the same details are
        // expected in each case.
        EXPECT_EQ("b: bad <tag> & more\n\nClose the tag.\nSee the guide.\n\n", details->GetMessageText());
        EXPECT_EQ(wxString::Format("1 of %d", c.shown), details->GetPositionLabel());
        // The tip line is a single line, so the tip's line break becomes a space.
        EXPECT_EQ("Close the tag. See the guide.", window->GetTipLine());
    }
    EXPECT_FALSE(window->IsNotChecked());

    // Nothing shown of three: the summary still counts them as hidden.
    project.GetBuildMessages().Clear();
    // Only the shown list was emptied. ShowMessages takes it as it stands, and the hidden count
    // comes from the full list, which still holds four.
    window->ShowMessages(&project, "");
    EXPECT_TRUE(window->GetSummary().StartsWith("No messages for this book at ")) << window->GetSummary();
    EXPECT_TRUE(window->GetSummary().EndsWith(" (4 hidden)")) << window->GetSummary();
}

// The current configuration's ignored messages (link warnings of Kindle books, unless wanted) stay
// out of the shown list at every level; other configurations see them.
TEST_F(BookErrorWindowTest, RefreshingLeavesOutWhatTheCurrentConfigurationIgnores)
{
    const wxString ignored = "line 3: element \"a\" not allowed here; expected ...";
    // Given the severity of an error, it would pass even at level 0, so only the configuration can
    // keep it out.
    project.AddBuildMessage(Message(ebEpubError::Error, ebEpubError::SourceEpubCheck, ignored));
    qbBuildConfigurations& configurations = project.GetProjectData().m_configurations;
    // Starts from no configurations, so the two added below are the only ones to choose from.
    configurations.Clear();
    qbBuildConfiguration kindle;
    kindle.SetName("Kindle");
    // The mobi format marks this as the Kindle configuration; the other one leaves it off.
    kindle.SetFormatEnabled("mobi", true);
    configurations.AddConfiguration(kindle);
    qbBuildConfiguration epub;
    epub.SetName("Epub");
    configurations.AddConfiguration(epub);
    window->ShowMessages(&project, "/books/book.epub");
    const struct
    {
        const char* configuration;
        int level;
        bool shown;
    } cases[] = {{"Kindle", 2, false}, {"Kindle", 0, false}, {"Epub", 2, true}, {"Epub", 0, true}};
    for (const auto& c : cases) {
        ASSERT_NE(-1, project.SetCurrentConfiguration(c.configuration));
        // Has to follow the change of configuration, as choosing a level is what builds the shown
        // list again.
        ChooseLevel(c.level);
        EXPECT_EQ(c.shown, Shown().Index(ignored) != wxNOT_FOUND) << c.configuration << " " << c.level;
        // Ignoring a message only affects the shown list: the full one keeps all five.
        EXPECT_EQ(5u, project.GetAllBuildMessages().GetCount());
    }
}

TEST_F(BookErrorWindowTest, SummaryForms)
{
    // The last argument says the book was not checked, and a fixed text then replaces the count,
    // although the project has messages. The ampersand is part of the label.
    window->ShowMessages(&project, "", wxEmptyString, true);
    EXPECT_EQ("This book has not been ch&ecked", window->GetSummary());
    EXPECT_TRUE(window->IsNotChecked());

    ChooseLevel(0);
    // Extra text that starts with a bar is added after the summary without the bar when messages
    // are shown.
    window->ShowMessages(&project, "", "|Kindle book made.");
    EXPECT_TRUE(window->GetSummary().EndsWith("information. Kindle book made.")) << window->GetSummary();
    project.GetBuildMessages().Clear();
    window->ShowMessages(&project, "", "|kept");
    // With no message shown, the extra text is appended as given, its bar included.
    EXPECT_TRUE(window->GetSummary().EndsWith("(4 hidden) |kept")) << window->GetSummary();

    // Without a project the summary has a shorter form and the list is emptied.
    window->ShowMessages(nullptr, "");
    EXPECT_EQ("Not ch&ecked", window->GetSummary());
    EXPECT_EQ(0, window->GetCount());
}

TEST_F(BookErrorWindowTest, BothListStylesShowTheMessages)
{
    ChooseLevel(2);
    window->ShowMessages(&project, "book.epub");
    EXPECT_EQ(Shown(), window->GetPlainList()->GetStrings());
    EXPECT_FALSE(window->GetColouredList()->IsShown());
    SavePicture("messages-plain.png");

    // The messages are loaded again after the change of style, and only the list in use is
    // visible.
    window->SetHtmlMode(true);
    window->ShowMessages(&project, "book.epub");
    EXPECT_TRUE(window->GetColouredList()->IsShown());
    EXPECT_FALSE(window->GetPlainList()->IsShown());
    EXPECT_EQ(4, window->GetCount());
    EXPECT_EQ(0, window->GetSelection());
    // Rows count from 0, so this is the third message, the tip. One step further is the last row,
    // where going on is no longer possible.
    window->SelectMessage(2);
    EXPECT_EQ(2, window->GetSelection());
    EXPECT_EQ("Try this.", window->GetTipLine());
    EXPECT_TRUE(window->CanGoToPrevious());
    window->GoToNext();
    EXPECT_EQ(3, window->GetSelection());
    EXPECT_FALSE(window->CanGoToNext());
    window->SelectMessage(7); // beyond the shown messages: ignored
    EXPECT_EQ(3, window->GetSelection());
}

// Produces two pictures, one from the screen and one from the list itself, and makes no check of
// their pixels.
TEST_F(BookErrorWindowTest, ColouredListPicture)
{
    ChooseLevel(2);
    window->SetHtmlMode(true);
    window->ShowMessages(&project, "book.epub");
    SavePicture("messages-coloured.png");
    // The screen of a server without a compositor may still hold the list shown before; the
    // list's own drawing shows its colour bars.
    wxWindow* list = window->GetColouredList();
    wxBitmap picture(list->GetClientSize());
    {
        // The inner block ends the memory DC before the bitmap is saved, since a bitmap should not
        // be used elsewhere while it is selected into a DC.
        wxClientDC client(list);
        wxMemoryDC memory(picture);
        memory.Blit(0, 0, picture.GetWidth(), picture.GetHeight(), &client, 0, 0);
    }
    const wxFileName beside(wxStandardPaths::Get().GetExecutablePath());
    picture.SaveFile(wxFileName(beside.GetPath(), "messages-coloured-list.png").GetFullPath(),
                     wxBITMAP_TYPE_PNG);
}

// Checks the HTML of one row as text. Message text must be escaped, or "x < y & z" would be read
// as markup.
TEST_F(BookErrorWindowTest, MessageRowMarkup)
{
    qbErrorColourSet colours;
    const ebEpubError message = Message(ebEpubError::Warning, ebEpubError::SourceProgram, "x < y & z");
    colours.SetEnabled(false);
    const wxString plain = qbErrorHtmlListBox::MessageMarkup(message, colours);
    EXPECT_TRUE(plain.Contains("\">x &lt; y &amp; z</font></p></body></html>")) << plain;
    EXPECT_FALSE(plain.Contains("<table"));

    colours.SetEnabled(true);
    // With colours on, the row becomes a table: a cell 16 wide in the severity's colour, a gap of
    // 5, then the text. The size tag goes around the whole table.
    colours.SetFontSize(-1);
    const wxString coloured = qbErrorHtmlListBox::MessageMarkup(message, colours);
    EXPECT_TRUE(
        coloured.Contains("<font size=-1><table border=0 cellpadding=0 cellspacing=0 width=100%><tr><td "
                          "width=16 bgcolor=\"#FFD801\"></td><td width=5></td><td>x &lt; y &amp; z</td></"
                          "tr></table></font></font>"))
        << coloured;

    // The message font: small, normal and large, inside the font of the list text's size, which the
    // "Large list text" setting makes one size larger.
    colours.SetEnabled(false);
    // A size of 0 adds no inner tag, while large list text changes the outer tag instead, so both
    // can apply at once, as in the last case.
    const struct
    {
        int fontSize;
        bool largeListText;
        const char* opening;
    } sizes[] = {
        {-1, false, "\"><font size=-1>x &lt;"},       {0, false, "\">x &lt;"},
        {1, false, "\"><font size=+1>x &lt;"},        {0, true, "\" size=+1>x &lt;"},
        {1, true, "\" size=+1><font size=+1>x &lt;"},
    };
    for (const auto& size : sizes) {
        colours.SetFontSize(size.fontSize);
        wxRichTextStyleListBoxEnh::SetLargeListText(size.largeListText);
        const wxString row = qbErrorHtmlListBox::MessageMarkup(message, colours);
        EXPECT_TRUE(row.Contains(size.opening)) << size.fontSize << " " << size.largeListText << ": " << row;
        // Each size other than 0 opens a second font tag, which needs a second closing tag.
        EXPECT_TRUE(row.EndsWith(size.fontSize == 0 ? "z</font></p></body></html>"
                                                    : "z</font></font></p></body></html>"))
            << row;
    }
    // This setting is static, so it is put back for the tests that follow.
    wxRichTextStyleListBoxEnh::SetLargeListText(false);

    // Colours are numbered by severity from 1 to 4. A number beyond that gives an empty string.
    EXPECT_EQ("#C00000", colours.GetColour(1));
    EXPECT_EQ("#FF43EB", colours.GetColour(4));
    EXPECT_EQ("", colours.GetColour(5));
    EXPECT_EQ("Notice", qbErrorColourSet::GetName(4));
}

TEST_F(BookErrorWindowTest, SortingAndCopying)
{
    ChooseLevel(2);
    window->ShowMessages(&project, "book.epub");
    window->SortAlphabetically();
    EXPECT_EQ(1, qbBookErrorSettings::Get().sortErrors);
    // Letter case is ignored. An order by character code would give A, D, b, c, with the capitals
    // first.
    EXPECT_EQ("A: a warning|b: bad <tag> & more|c: a tip|D: custom notice", wxJoin(Shown(), '|'));
    EXPECT_EQ(Shown(), window->GetPlainList()->GetStrings());
    window->SortChronologically();
    // The order in which the messages were added can be restored after sorting.
    EXPECT_EQ("b: bad <tag> & more|A: a warning|c: a tip|D: custom notice", wxJoin(Shown(), '|'));

    // Each message takes a line ending in CR LF, and each line of its tip follows, indented by two
    // spaces. A message without a tip adds no further line.
    const wxString expected =
        "b: bad <tag> & more\r\n  Close the tag.\r\n  See the guide.\r\nA: a warning\r\n"
        "c: a tip\r\n  Try this.\r\nD: custom notice\r\n";
    EXPECT_EQ(expected, window->GetMessagesText());
    ASSERT_TRUE(window->CopyMessages());
    wxString pasted;
    // If the clipboard can't be opened, the text stays empty and the comparison below fails.
    if (wxTheClipboard->Open()) {
        wxTextDataObject data;
        if (wxTheClipboard->GetData(data))
            pasted = data.GetText();
        // Later tests expect an empty clipboard.
        wxTheClipboard->Clear();
        wxTheClipboard->Close();
    }
    EXPECT_EQ(expected, pasted);
}

// The preferences' list of the four message colours: rows named and painted by severity, set through
// the colour dialog, reset one or all; the enabled flag and the size are not colours and stay.
TEST_F(BookErrorWindowTest, ColourListShowsSetsAndResetsTheFourColours)
{
    // Makes public the members that the test calls directly, so rows can be drawn and read without
    // a paint event.
    struct Rows : qbErrorColourHtmlListBox
    {
        using qbErrorColourHtmlListBox::qbErrorColourHtmlListBox;
        using qbErrorColourHtmlListBox::OnDrawBackground;
        using qbErrorColourHtmlListBox::OnGetItem;
    };
    auto* list = new Rows(frame, 2165, wxDefaultPosition, wxSize(200, 120));
    frame->GetSizer()->Add(list, 0, wxEXPAND);
    frame->Layout();
    // Without a colour set the list has no rows, gives empty markup and offers no menu.
    EXPECT_EQ(0u, list->GetItemCount());
    EXPECT_EQ("", list->OnGetItem(0));
    EXPECT_FALSE(list->PrepareColourMenu());

    qbErrorColourSet colours;
    // Both values are set before any colour command, so that the end of the test can show that
    // resetting the colours left them alone.
    colours.SetEnabled(false);
    colours.SetFontSize(1);
    list->SetColourSet(&colours);
    list->RefreshList();
    ASSERT_EQ(4u, list->GetItemCount());
    const char* names[] = {"Error", "Warning", "Tip", "Notice"};
    const char* defaults[] = {"#C00000", "#FFD801", "#4040FF", "#FF43EB"};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(wxString("<html><head><meta charset=\"UTF-8\"></head><body leftmargin=1 topmargin=1 "
                           "rightmargin=1 bottommargin=1><p>") +
                      names[i] + "</p></body></html>",
                  list->OnGetItem(i));
        // Rows count from 0 but severities from 1, so row i holds the colour of severity i + 1.
        EXPECT_EQ(defaults[i], colours.GetColour(static_cast<int>(i) + 1));
    }

    // The menu acts on the current row: the first one when none was chosen.
    EXPECT_EQ(wxNOT_FOUND, list->GetSelection());
    EXPECT_TRUE(list->PrepareColourMenu());
    EXPECT_EQ(0, list->GetSelection());
    std::unique_ptr<wxMenu> menu(qbErrorColourHtmlListBox::MakeColourMenu());
    ASSERT_EQ(4u, menu->GetMenuItemCount());
    EXPECT_EQ("&Set Colour", menu->FindItemByPosition(0)->GetItemLabel());
    EXPECT_TRUE(menu->FindItemByPosition(1)->IsSeparator());
    EXPECT_EQ("&Reset This Colour", menu->FindItemByPosition(2)->GetItemLabel());
    EXPECT_EQ("Reset &All", menu->FindItemByPosition(3)->GetItemLabel());

    // Set Colour: the dialog opens on the row's colour with its full panel; its custom colours are
    // kept for the next use; Cancel changes nothing.
    std::vector<wxString> presets;
    bool accept = true;
    // Takes the place of the modal colour dialog, which would wait for a user. It notes the colour
    // it was opened on, always picks green, and returns false to act as Cancel.
    qbErrorColourHtmlListBox::SetColourChooser([&](wxWindow*, wxColourData& data) {
        presets.push_back(data.GetColour().GetAsString(wxC2S_HTML_SYNTAX));
        EXPECT_TRUE(data.GetChooseFull());
        data.SetColour(*wxGREEN);
        data.SetCustomColour(3, wxColour(1, 2, 3));
        return accept;
    });
    // Sends the command that choosing a menu entry would send, so the list's own handler does the
    // work.
    auto command = [list](int id) {
        wxCommandEvent event(wxEVT_MENU, id);
        list->GetEventHandler()->ProcessEvent(event);
    };
    command(qbErrorColourHtmlListBox::ID_SET_COLOUR);
    EXPECT_EQ("#00FF00", colours.GetColour(1));
    EXPECT_EQ(wxColour(1, 2, 3), qbErrorColourHtmlListBox::GetSharedColourData().GetCustomColour(3));
    list->SetSelection(2);
    // The chooser still writes green into its data, so this shows that the result is dropped when
    // it returns false.
    accept = false;
    command(qbErrorColourHtmlListBox::ID_SET_COLOUR);
    EXPECT_EQ("#4040FF", colours.GetColour(3));
    accept = true;
    command(qbErrorColourHtmlListBox::ID_SET_COLOUR);
    EXPECT_EQ("#00FF00", colours.GetColour(3));
    // One entry for each opening: row 0, then row 2 twice. The second opening on row 2 still
    // starts from its old colour, because the first was cancelled.
    EXPECT_EQ((std::vector<wxString>{"#C00000", "#4040FF", "#4040FF"}), presets);
    // The chooser is shared by the class and refers to this test's locals, so it must not stay
    // installed.
    qbErrorColourHtmlListBox::SetColourChooser(nullptr);

    // Row 2 is still selected, so severity 3 goes back to its default while severity 1 keeps its
    // green.
    command(qbErrorColourHtmlListBox::ID_RESET_COLOUR);
    EXPECT_EQ("#4040FF", colours.GetColour(3));
    EXPECT_EQ("#00FF00", colours.GetColour(1));
    list->SetSelection(1);
    colours.SetColour(2, "#123456");
    // Resets all four, whichever row is selected: both the green of severity 1 and the value just
    // given to severity 2 go.
    command(qbErrorColourHtmlListBox::ID_RESET_ALL_COLOURS);
    for (int severity = 1; severity <= 4; ++severity)
        EXPECT_EQ(defaults[severity - 1], colours.GetColour(severity));
    EXPECT_FALSE(colours.IsEnabled());
    EXPECT_EQ(1, colours.GetFontSize());

    // Each row is painted in its colour, chosen or not.
    colours.SetColour(2, "#00FF00");
    list->RefreshList();
    for (size_t row : {size_t(0), size_t(1)}) {
        wxBitmap bitmap(20, 10);
        wxMemoryDC dc(bitmap);
        // Cleared to white first, so a pixel the list failed to paint would differ from both
        // expected colours.
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        list->OnDrawBackground(dc, wxRect(0, 0, 20, 10), row);
        // Inside the outline: its corners are blended with what lay below.
        for (const wxPoint& point : {wxPoint(1, 1), wxPoint(10, 5), wxPoint(18, 8)}) {
            wxColour painted;
            ASSERT_TRUE(dc.GetPixel(point, &painted));
            EXPECT_EQ(colours.GetColour(static_cast<int>(row) + 1), painted.GetAsString(wxC2S_HTML_SYNTAX))
                << row << " at " << point.x << "," << point.y;
        }
    }
    // The set is this test's: the list goes with the frame later.
    list->SetColourSet(nullptr);
    list->RefreshList();
}

TEST_F(BookErrorWindowTest, ContextMenu)
{
    std::unique_ptr<wxMenu> menu(window->MakeContextMenu());
    // Copy, separator, two sorts, separator and the custom checking submenu.
    EXPECT_EQ(6u, menu->GetMenuItemCount());
    // In the default order 28001 has the check mark; with sortErrors at 1, further down, 28000 has
    // it.
    EXPECT_TRUE(menu->IsChecked(28001));
    wxMenuItem* checking = menu->FindItemByPosition(5);
    ASSERT_TRUE(checking->IsSubMenu());
    EXPECT_EQ(28007, checking->GetId());
    EXPECT_EQ("C&ustom Checking", checking->GetItemLabel());
    wxMenu* submenu = checking->GetSubMenu();
    ASSERT_EQ(6u, submenu->GetMenuItemCount());
    const struct
    {
        size_t position;
        int id;
        const char* label;
        bool enabled;
    } items[] = {{0, 28008, "Edit &Preset Libraries...", true},
                 // Without a current project there is no configuration to choose for.
                 {2, 28009, "Select Preset Libraries (&Configuration)...", false},
                 {3, 28010, "Select Preset Libraries (&Global)...", false},
                 {5, 28011, "&Help", true}};
    for (const auto& item : items) {
        wxMenuItem* entry = submenu->FindItemByPosition(item.position);
        EXPECT_EQ(item.id, entry->GetId());
        EXPECT_EQ(item.label, entry->GetItemLabel());
        EXPECT_EQ(item.enabled, entry->IsEnabled()) << item.label;
    }
    EXPECT_TRUE(submenu->FindItemByPosition(1)->IsSeparator());
    EXPECT_TRUE(submenu->FindItemByPosition(4)->IsSeparator());
    // Its help shows the custom checking topic.
    {
        // Static because the lambda below captures nothing and could not reach an ordinary local.
        // It is cleared since it would keep its value if the test ran again.
        static wxString shown;
        shown.clear();
        // The services are shared by the program, so the whole set is saved, one function is
        // replaced in a copy, and the saved set is put back before the check.
        const qbModule::Services saved = qbModule::GetServices();
        qbModule::Services services = saved;
        services.showHelpTopic = [](const wxString& topic) { shown = topic; };
        qbModule::SetServices(services);
        wxCommandEvent help(wxEVT_MENU, 28011);
        window->GetEventHandler()->ProcessEvent(help);
        qbModule::SetServices(saved);
        EXPECT_EQ("1043", shown);
    }

    qbBookErrorSettings::Get().sortErrors = 1;
    window->SetHtmlMode(true);
    // Check marks are set when a menu is made, so a change of settings shows only in a new one.
    menu.reset(window->MakeContextMenu());
    EXPECT_TRUE(menu->IsChecked(28000));
    EXPECT_TRUE(menu->IsChecked(28003));
    EXPECT_TRUE(menu->IsChecked(28005));

    // The menu's commands reach the window.
    for (int id : {28003, 28004}) {
        // The first command turns off the colours that were checked above, and the second sets the
        // small font size of -1.
        wxCommandEvent command(wxEVT_MENU, id);
        window->GetEventHandler()->ProcessEvent(command);
    }
    EXPECT_FALSE(qbBookErrorSettings::Get().colours.IsEnabled());
    EXPECT_EQ(-1, qbBookErrorSettings::Get().colours.GetFontSize());
    menu.reset(window->MakeContextMenu());
    EXPECT_TRUE(menu->IsChecked(28004));
}

} // namespace
