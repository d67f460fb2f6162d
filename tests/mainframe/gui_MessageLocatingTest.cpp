// Following a build message to its place: a double-click on a program message opens its section in
// the main frame's editor and selects what the message is about.
#include "MainFrameProjectTest.h"

#include "framework/TestConfig.h"
#include "framework/tsContainerWindow.h"
#include "framework/tsModule.h"
#include "framework/tsProjectManager.h"
#include "framework/tsView.h"
#include "mainframe/qbBookErrorWindow.h"
#include "mainframe/qbErrorDetailsWindow.h"
#include "mainframe/qbMainFrame.h"
#include "mainframe/qbOutputWindow.h"
#include "project/MessageLinks.h"
#include "project/ebEpubError.h"
#include "project/qbModule.h"
#include "richtextutils/tsRichTextDocumentView.h"
#include "support/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <wx/html/htmlwin.h>
#include <wx/listbox.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/stopwatch.h>

namespace quobe::test {
namespace {

class MessageLocatingTest : public MainFrameProjectTest
{
protected:
    void SetUp() override
    {
        qbBookErrorSettings::Get() = qbBookErrorSettings();
        qbBookErrorSettings::Get().verbosity = 2;
        MainFrameProjectTest::SetUp();
        CreateCurrentProject("Locate.quobe");
        m_section = Add(*m_project, m_project->GetContentFolder(), "text-section-document", "Chapter");
        m_other = Add(*m_project, m_project->GetContentFolder(), "text-section-document", "Other");
        ASSERT_NE(nullptr, m_section);
        ASSERT_NE(nullptr, m_other);

        // The section's text: paragraph 1 starts at position 20.
        ASSERT_TRUE(m_manager->ShowDocumentInMainFrame(m_section, true));
        wxRichTextCtrl* control = Editor(m_section);
        ASSERT_NE(nullptr, control);
        control->WriteText("First paragraph, 19");
        control->Newline();
        control->WriteText("Second paragraph with the mistake in it");
        control->LayoutContent();
        // The other section is the one in front when the message is followed.
        ASSERT_TRUE(m_manager->ShowDocumentInMainFrame(m_other, true));
        m_window = m_frame->GetOutputWindow()->GetErrorWindow();
        m_details = m_frame->GetOutputWindow()->GetDetailsWindow();
    }

    void TearDown() override
    {
        // The message window lets go of the project's messages before the project goes.
        if (m_project)
            m_window->ShowMessages(nullptr, "");
        MainFrameProjectTest::TearDown();
        qbBookErrorSettings::Get() = qbBookErrorSettings();
    }

    tsDocument* ShownDocument() const
    {
        tsContainerWindow* container = m_frame->GetActiveContainer();
        return container && container->GetView() ? container->GetView()->GetDocument() : nullptr;
    }

    ebEpubError ProgramMessage(int documentId, int paragraph, long start, long end, const wxString& original)
    {
        ebEpubError message(ebEpubError::Warning, "WARNING: Quobe: the mistake");
        message.SetSource(ebEpubError::SourceProgram);
        message.SetDocumentId(documentId);
        message.SetPosition(paragraph);
        message.SetRange(start, end);
        message.SetTargetText(original);
        return message;
    }

    void DoubleClick(int index)
    {
        wxListBox* list = m_window->GetPlainList();
        list->SetSelection(index);
        wxCommandEvent click(wxEVT_LISTBOX_DCLICK, list->GetId());
        click.SetInt(index);
        click.SetEventObject(list);
        list->GetEventHandler()->ProcessEvent(click);
    }

    tsDocument* m_section = nullptr;
    tsDocument* m_other = nullptr;
    qbBookErrorWindow* m_window = nullptr;
    qbErrorDetailsWindow* m_details = nullptr;
};

TEST_F(MessageLocatingTest, DoubleClickOpensTheSectionAndSelectsTheRange)
{
    m_project->AddBuildMessage(ProgramMessage(m_section->GetId(), 1, 26, 32, "mistake"));
    m_project->AddBuildMessage(ProgramMessage(9999, 0, -1, -1, ""));
    m_window->ShowMessages(m_project.get(), "");
    ASSERT_EQ(2, m_window->GetCount());
    EXPECT_TRUE(m_details->HasLocation());

    DoubleClick(0);
    wxRichTextCtrl* control = Editor(m_section);
    ASSERT_NE(nullptr, control);
    EXPECT_EQ(m_section, ShownDocument());
    EXPECT_TRUE(WaitFor([control] { return control->IsShownOnScreen(); }));
    long from = -1, to = -1;
    control->GetSelection(&from, &to);
    EXPECT_EQ(46, from);
    EXPECT_EQ(53, to);
    EXPECT_EQ("mistake", control->GetStringSelection());
    EXPECT_FALSE(m_project->GetBuildMessages().Item(0).IsOutOfDate());
    // The editor takes the focus once the list has finished with the click.
    EXPECT_TRUE(WaitFor([control] { return wxWindow::FindFocus() == control; }));

    // The text changed since the compile: locating marks the message and says so in the details.
    control->SetSelection(46, 47);
    control->DeleteSelection();
    control->SetInsertionPoint(46);
    control->WriteText("M");
    DoubleClick(0);
    EXPECT_TRUE(m_project->GetBuildMessages().Item(0).IsOutOfDate());
    EXPECT_TRUE(m_details->GetPage().Contains("no longer matches the original text")) << m_details->GetPage();

    // The picture of the frame with the details page, to be looked at.
    if (!m_frame->IsOutputShown())
        m_frame->ShowOutputPage(qbOUTPUT_PAGE_ERRORS);
    m_frame->GetOutputWindow()->SetSelection(qbOUTPUT_PAGE_DETAILS);
    ASSERT_TRUE(WaitFor([this] { return m_details->IsShownOnScreen(); }));
    m_frame->Refresh();
    m_frame->Update();
    wxStopWatch settle;
    WaitFor([&settle] { return settle.Time() > 300; });
    SaveScreenPicture(m_frame, "message-details.png");

    // A message whose document no longer exists locates nothing and breaks nothing.
    DoubleClick(1);
    EXPECT_EQ(1, m_window->GetSelection());
    EXPECT_EQ(m_section, ShownDocument());
}

// The enabled state of a frame command as its menu item would show it.
bool IsCommandEnabled(wxWindow* frame, int id)
{
    wxUpdateUIEvent update(id);
    update.SetEventObject(frame);
    frame->ProcessWindowEvent(update);
    return update.GetSetEnabled() && update.GetEnabled();
}

void RunCommand(wxWindow* frame, int id)
{
    wxCommandEvent command(wxEVT_MENU, id);
    command.SetEventObject(frame);
    frame->ProcessWindowEvent(command);
}

TEST_F(MessageLocatingTest, PreviousAndNextErrorWalkTheListAndLocateEachMessage)
{
    // No messages: both commands are greyed and do nothing.
    EXPECT_FALSE(IsCommandEnabled(m_frame, qbID_PREVIOUS_ERROR));
    EXPECT_FALSE(IsCommandEnabled(m_frame, qbID_NEXT_ERROR));
    RunCommand(m_frame, qbID_NEXT_ERROR);
    EXPECT_EQ(m_other, ShownDocument());

    // Three messages: the middle one has no document left; the others point into the section.
    m_project->AddBuildMessage(ProgramMessage(m_section->GetId(), 0, 0, 4, "First"));
    m_project->AddBuildMessage(ProgramMessage(9999, 0, -1, -1, ""));
    m_project->AddBuildMessage(ProgramMessage(m_section->GetId(), 1, 26, 32, "mistake"));
    m_window->ShowMessages(m_project.get(), "");
    ASSERT_EQ(3, m_window->GetCount());
    ASSERT_EQ(0, m_window->GetSelection());
    // Showing the list selects the first message but locates nothing.
    EXPECT_EQ(m_other, ShownDocument());

    const struct
    {
        int command;
        int selection;
        bool locates;
        const char* selected;
        bool previousEnabled;
        bool nextEnabled;
    } steps[] = {
        {qbID_NEXT_ERROR, 1, false, "", true, true},
        {qbID_NEXT_ERROR, 2, true, "mistake", true, false},
        // At the end the command is greyed, and given anyway it changes nothing.
        {qbID_NEXT_ERROR, 2, false, "", true, false},
        {qbID_PREVIOUS_ERROR, 1, false, "", true, true},
        {qbID_PREVIOUS_ERROR, 0, true, "First", false, true},
        {qbID_PREVIOUS_ERROR, 0, false, "", false, true},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(testing::Message() << "to " << step.selection);
        // Bring the other section forward so that locating shows in the editor.
        ASSERT_TRUE(m_manager->ShowDocumentInMainFrame(m_other, true));
        RunCommand(m_frame, step.command);
        EXPECT_EQ(step.selection, m_window->GetSelection());
        EXPECT_EQ(step.selection, m_details->GetIndex());
        EXPECT_EQ(wxString::Format("%d of 3", step.selection + 1), m_details->GetPositionLabel());
        if (step.locates) {
            EXPECT_EQ(m_section, ShownDocument());
            EXPECT_EQ(step.selected, Editor(m_section)->GetStringSelection());
        } else {
            EXPECT_EQ(m_other, ShownDocument());
        }
        EXPECT_EQ(step.previousEnabled, IsCommandEnabled(m_frame, qbID_PREVIOUS_ERROR));
        EXPECT_EQ(step.nextEnabled, IsCommandEnabled(m_frame, qbID_NEXT_ERROR));
    }

    // The list going away greys both again.
    m_window->ShowMessages(nullptr, "");
    EXPECT_FALSE(IsCommandEnabled(m_frame, qbID_PREVIOUS_ERROR));
    EXPECT_FALSE(IsCommandEnabled(m_frame, qbID_NEXT_ERROR));
}

// Clicks the link of the Details page as the user would.
void ClickLink(qbErrorDetailsWindow* details, const wxString& href)
{
    wxHtmlWindow* page = details->GetHtmlWindow();
    wxHtmlLinkEvent event(page->GetId(), wxHtmlLinkInfo(href));
    event.SetEventObject(page);
    page->GetEventHandler()->ProcessEvent(event);
}

int RecordNotice(const wxString& message, const wxString&, long, wxWindow*);
std::vector<wxString> g_notices;
int RecordNotice(const wxString& message, const wxString&, long, wxWindow*)
{
    g_notices.push_back(message);
    return wxOK;
}

TEST_F(MessageLocatingTest, LinksOfTheDetailsPageOpenWhatTheyName)
{
    ebEpubError message = ProgramMessage(m_section->GetId(), 1, 26, 32, "mistake");
    message.AddLink(MakeShowDocumentLink(m_project.get(), m_other->GetId()));
    message.AddLink(MakeShowDocumentLink(m_project.get(), m_section->GetId()));
    m_project->AddBuildMessage(message);
    m_project->AddBuildMessage(ProgramMessage(m_other->GetId(), -1, -1, -1, ""));
    m_window->ShowMessages(m_project.get(), "");
    m_window->SelectMessage(0);
    EXPECT_TRUE(m_details->GetPage().Contains("show-document:" + wxString::Format("%d", m_other->GetId())));

    // Another document: it is shown.
    ASSERT_TRUE(m_manager->ShowDocumentInMainFrame(m_section, true));
    ClickLink(m_details, wxString::Format("show-document:%d", m_other->GetId()));
    EXPECT_EQ(m_other, ShownDocument());

    // The message's own document: the user is taken to the place.
    ClickLink(m_details, wxString::Format("show-document:%d", m_section->GetId()));
    EXPECT_EQ(m_section, ShownDocument());
    EXPECT_EQ("mistake", Editor(m_section)->GetStringSelection());

    // A message without a place shows its document all the same.
    m_window->SelectMessage(1);
    ASSERT_TRUE(m_manager->ShowDocumentInMainFrame(m_section, true));
    ClickLink(m_details, wxString::Format("show-document:%d", m_other->GetId()));
    EXPECT_EQ(m_other, ShownDocument());

    // A command link performs the menu command in the main frame, with the section's editor focused.
    const int commandId = 31977;
    int performed = 0;
    wxObject* from = nullptr;
    m_frame->Bind(
        wxEVT_MENU,
        [&](wxCommandEvent& event) {
            ++performed;
            from = event.GetEventObject();
        },
        commandId);
    ClickLink(m_details, wxString::Format("cmd:%d", commandId));
    EXPECT_EQ(1, performed);
    EXPECT_EQ(m_frame->GetMenuBar(), from);
    ClickLink(m_details, "cmd:0");
    ClickLink(m_details, "cmd:x31977");
    EXPECT_EQ(1, performed);

    // Help links, the details' Help button and the custom checking menu's Help say that help is
    // missing rather than doing nothing.
    m_manager->SetBatchMode(false);
    tsProjectManager::SetMessageFunction(&RecordNotice);
    g_notices.clear();
    ClickLink(m_details, "help-topic:1031");
    wxCommandEvent button(wxEVT_BUTTON, qbErrorDetailsWindow::ID_HELP);
    m_details->FindWindow(qbErrorDetailsWindow::ID_HELP)->GetEventHandler()->ProcessEvent(button);
    wxCommandEvent checkingHelp(wxEVT_MENU, 28011);
    m_window->GetEventHandler()->ProcessEvent(checkingHelp);
    tsProjectManager::SetMessageFunction(nullptr);
    m_manager->SetBatchMode(true);
    EXPECT_EQ(std::vector<wxString>(3, "Help is not available in this version of Quobe yet."), g_notices);

    // A validator's message of a built book would be shown in the book viewer: it says it is missing.
    m_project->GetAllBuildMessages().Clear();
    m_project->GetBuildMessages().Clear();
    ebEpubError validator(ebEpubError::Error, "E: a fault in the package");
    validator.SetSource(ebEpubError::SourceEpubCheck);
    m_project->AddBuildMessage(validator);
    m_window->ShowMessages(m_project.get(), m_dir.File("Book.epub"));
    m_manager->SetBatchMode(false);
    tsProjectManager::SetMessageFunction(&RecordNotice);
    g_notices.clear();
    m_window->ActivateMessage(0);
    tsProjectManager::SetMessageFunction(nullptr);
    m_manager->SetBatchMode(true);
    EXPECT_EQ(std::vector<wxString>{"The book viewer is not available in this version of Quobe yet."},
              g_notices);
}

} // namespace
} // namespace quobe::test
