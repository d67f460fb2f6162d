// A chosen build message explained on the "Details" page (text, advice, links, where it can be
// found) and followed to its place in the text.
#include "mainframe/qbBookErrorWindow.h"
#include "mainframe/qbErrorDetailsWindow.h"
#include "mainframe/qbOutputWindow.h"
#include "project/ebEpubError.h"
#include "project/qbModule.h"
#include "project/qbProject.h"
#include "support/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/sizer.h>

#include <vector>

namespace {

// Only severity, text, source and tip are filled in. Document id, file, position and range stay as
// the constructor leaves them, so a test that needs a place in the text sets it afterwards. The
// source is a plain int, which lets tests pass an enumerator or a bare 3.
ebEpubError Message(int severity, int source, const wxString& text, const wxString& tip = wxEmptyString)
{
    ebEpubError message(severity, text);
    message.SetSource(source);
    message.SetTip(tip);
    return message;
}

// An id is "KB" plus whatever digits follow, even none, so "KBX" links "KB" and leaves the X
// behind. It must have a blank before it: "xKB1" and an id at the very start of the text stay as
// they are. The link brings a blank of its own, hence the two blanks in "See  <a".
TEST(KnowledgeBaseLinks, IdsBecomeLinks)
{
    struct Case
    {
        const char* text;
        const char* linked;
        std::vector<wxString> ids;
    };
    const Case cases[] = {
        {"See KB0042 now", "See  <a href=\"kb:KB0042\">KB0042</a> now", {"KB0042"}},
        {"See KB then", "See  <a href=\"kb:KB\">KB</a> then", {"KB"}},
        {"A KB1 and KB22.", "A  <a href=\"kb:KB1\">KB1</a> and  <a href=\"kb:KB22\">KB22</a>.", {"KB1", "KB22"}},
        {"No ids, not even KBX... or xKB1", "No ids, not even  <a href=\"kb:KB\">KB</a>X... or xKB1", {"KB"}},
        {"Plain advice.", "Plain advice.", {}},
        {"KB0001 at the start", "KB0001 at the start", {}},
        {"", "", {}},
    };
    for (const Case& c : cases) {
        wxArrayString ids;
        // The array is not empty on entry, which proves that ids are appended and earlier entries
        // kept. That is why the size is one more than expected and the comparison starts at
        // ids[1].
        ids.Add("earlier");
        EXPECT_EQ(c.linked, LinkifyKnowledgeBaseIds(c.text, ids)) << c.text;
        // Fatal on a mismatch, because the loop below would otherwise index past the end of the
        // array.
        ASSERT_EQ(c.ids.size() + 1, ids.size()) << c.text;
        for (size_t i = 0; i < c.ids.size(); ++i)
            EXPECT_EQ(c.ids[i], ids[i + 1]) << c.text;
    }
}

// Fixture with a real output window in a frame. Settings and module services are shared by the
// whole process, so they are set up before each test and put back after it.
class MessageDetailsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        qbBookErrorSettings::Get() = qbBookErrorSettings();
        qbBookErrorSettings::Get().verbosity = 2;
        savedServices = qbModule::GetServices();
        helpTopics().clear();
        // Starting from a copy of the saved services replaces the help call alone; the other
        // entries keep working as before.
        qbModule::Services services = savedServices;
        // The lambda captures nothing and writes to a static list, so it does not depend on the
        // life of one fixture object.
        services.showHelpTopic = [](const wxString& topic) { helpTopics().push_back(topic); };
        qbModule::SetServices(services);
        frame = new wxFrame(nullptr, wxID_ANY, "Details", wxDefaultPosition, wxSize(800, 400));
        output = new qbOutputWindow(frame, wxID_ANY);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(output, 1, wxEXPAND);
        frame->SetSizer(sizer);
        frame->Show();
        frame->Layout();
        // Both pointers are borrowed from the output window, which goes when its parent frame is
        // destroyed; the fixture must not delete them.
        window = output->GetErrorWindow();
        details = output->GetDetailsWindow();
        // Every test starts on the log page, so that a later switch to the details page can be
        // noticed.
        output->SetSelection(qbOUTPUT_PAGE_LOG);
    }
    void TearDown() override
    {
        // Destroy() on a top-level window only queues the deletion. Waiting until the frame has
        // left wxTopLevelWindows makes sure that the windows are gone before the services are
        // restored and before the project member, whose address they were given, is destroyed.
        frame->Destroy();
        quobe::test::WaitFor([this] { return !wxTopLevelWindows.Find(frame); });
        qbModule::SetServices(savedServices);
        qbBookErrorSettings::Get() = qbBookErrorSettings();
    }

    // The list outlives each test, which is why SetUp clears it.
    static std::vector<wxString>& helpTopics()
    {
        static std::vector<wxString> topics;
        return topics;
    }

    // Replaces the project's messages and shows them. Both message lists are emptied first, or
    // messages from an earlier call would shift the indexes. A message's place in the braces is
    // its index in the window, and the first one ends up selected.
    void Show(std::initializer_list<ebEpubError> messages)
    {
        project.GetBuildMessages().Clear();
        project.GetAllBuildMessages().Clear();
        for (const ebEpubError& message : messages)
            project.AddBuildMessage(message);
        window->ShowMessages(&project, "/books/a.epub");
    }

    qbProject project;
    qbModule::Services savedServices;
    wxFrame* frame = nullptr;
    qbOutputWindow* output = nullptr;
    qbBookErrorWindow* window = nullptr;
    qbErrorDetailsWindow* details = nullptr;
};

// The text "program and list" fits patterns in both hint collections, so the answer shows which
// source is asked first. With its own tip the message wins; without one, the program's hints do.
TEST_F(MessageDetailsTest, TipComesFromTheMessageThenTheProgramThenTheListThenAnApology)
{
    ebEpubHints programHints;
    programHints.AddHint("*program*", "Program advice.", 0);
    qbBookErrorSettings::Get().programHints = &programHints;
    project.GetBuildMessages().AddHint("*list*", "List advice.", 1);
    // A rival to the program's own "*program*" hint: were the list asked first, the second case
    // would give this advice instead.
    project.GetBuildMessages().AddHint("*program*", "List advice for the program.", 1);

    struct Case
    {
        const char* text;
        const char* ownTip;
        const char* tip;
    };
    const Case cases[] = {
        {"program and list", "Own advice.", "Own advice."},
        {"program and list", "", "Program advice."},
        {"only the list", "", "List advice."},
        {"nobody knows", "", "Sorry, there is no tip for this error."},
    };
    // GetTip is handed messages that are not in the list, but the window must know the project to
    // reach the hints added to it above.
    window->ShowMessages(&project, "");
    for (const Case& c : cases)
        EXPECT_EQ(c.tip, window->GetTip(Message(1, 3, c.text, c.ownTip))) << c.text;

    // The tip line is one line: paragraph marks and line ends become blanks.
    Show({Message(1, 3, "nobody", "First.<p>Second.\nThird.")});
    EXPECT_EQ("First. Second. Third.", window->GetTipLine());
}

// What makes a message locatable depends on its source. A validator message needs a file and a
// program or custom message a document id, while the KindleGen message stays unlocatable even with
// a document id.
TEST_F(MessageDetailsTest, DetailsPageByKindOfMessage)
{
    ebEpubError kindle = Message(2, ebEpubError::SourceKindleGen, "W: <img> too big", "Shrink it. See KB0100 first.");
    kindle.SetDocumentId(7);
    ebEpubError validator = Message(1, ebEpubError::SourceEpubCheck, "E: bad file", "Fix it.");
    validator.SetFile("OEBPS/ch1.xhtml");
    ebEpubError validatorNoFile = Message(1, ebEpubError::SourceEpubCheck, "E: bad book", "Fix it.");
    ebEpubError placed = Message(3, ebEpubError::SourceProgram, "T: a & b", "Line one\nLine two");
    placed.SetDocumentId(12);
    placed.AddLink("<a href=\"help:1\">Help one</a>");
    placed.AddLink("<a href=\"help:2\">Help two</a>");
    ebEpubError stale = Message(1, ebEpubError::SourceCustom, "C: stale", "Check it.");
    stale.SetDocumentId(12);
    stale.SetTargetText("old text");
    // Being out of date does not take the location away; it adds the red warning after the usual
    // advice to double-click.
    stale.SetOutOfDate(true);
    ebEpubError unplaced = Message(1, ebEpubError::SourceProgram, "P: nowhere", "Nothing to open.");
    Show({kindle, validator, validatorNoFile, placed, stale, unplaced});

    struct Case
    {
        int index;
        bool locatable;
        std::vector<const char*> has;
        // Both lists hold pieces of the page source, so markup in a message must appear escaped:
        // "<img>" is looked for as "&lt;img&gt;", and a line end in a tip as "<p>".
        std::vector<const char*> hasNot;
    };
    const Case cases[] = {
        {0,
         false,
         {"<b>W: &lt;img&gt; too big</b>", "Shrink it. See  <a href=\"kb:KB0100\">KB0100</a> first.",
          "<p>Consider generating an Epub file and using <b>Check</b> to aid problem-solving.</font></body>"},
         {"Double-click the message", "KB0042"}},
        {1,
         true,
         {"Examine the source for errors and then correct the underlying cause in the Quobe editor. See also: <a "
          "href=\"kb:KB0042\">Why can't HTML be edited directly?</a>",
          "<p>Double-click the message or click on <b>Locate</b> to see it in context."},
         {"Consider generating"}},
        {2, false, {"<b>E: bad book</b>"}, {"Examine the source", "Double-click the message"}},
        {3,
         true,
         {"<b>T: a &amp; b</b>", "Line one<p>Line two",
          "<p><ul><li> <a href=\"help:1\">Help one</a><li> <a href=\"help:2\">Help two</a></ul>",
          "Double-click the message"},
         {"#FF0000"}},
        {4,
         true,
         {"Double-click the message or click on <b>Locate</b> to see it in context. <font color=\"#FF0000\">The "
          "text at the location no longer matches the original text."},
         {}},
        {5, false, {"<b>P: nowhere</b>"}, {"Double-click the message"}},
    };
    for (const Case& c : cases) {
        // Selecting is enough to rebuild the details page at once, although the log page is still
        // the one in front.
        window->SelectMessage(c.index);
        const wxString page = details->GetPage();
        EXPECT_TRUE(page.StartsWith("<html><head><meta charset=\"UTF-8\"></head><body bgcolor=")) << page;
        EXPECT_TRUE(page.EndsWith("</font></body></html>")) << page;
        EXPECT_EQ(c.locatable, details->HasLocation()) << c.index;
        EXPECT_EQ(c.index, details->GetIndex());
        EXPECT_EQ(6, details->GetCount());
        for (const char* part : c.has)
            EXPECT_TRUE(page.Contains(part)) << c.index << ": " << part << "\n" << page;
        for (const char* part : c.hasNot)
            EXPECT_FALSE(page.Contains(part)) << c.index << ": " << part << "\n" << page;
    }

    // Colours on, each severity's colour bar; off, the bold text alone.
    window->SelectMessage(0);
    // Message 0 has severity 2, and this is the bar colour expected for it.
    EXPECT_TRUE(details->GetPage().Contains("<td width=16 bgcolor=\"#FFD801\"></td><td width=5></td><td><b>"));
    qbBookErrorSettings::Get().colours.SetEnabled(false);
    // Going by way of message 1 changes the selection twice, so the page read next was built after
    // the colours were switched off.
    window->SelectMessage(1);
    window->SelectMessage(0);
    EXPECT_FALSE(details->GetPage().Contains("<table"));
    EXPECT_TRUE(details->GetPage().Contains("<font><b>W: &lt;img&gt; too big</b><p>\n")) << details->GetPage();
    // The text the Copy button takes.
    EXPECT_EQ("W: <img> too big\n\nShrink it. See KB0100 first.\n\n", details->GetMessageText());
}

// The label counts from one and the selection from zero, so "2 of 3" goes with selection 1.
// Stepping in the details window moves the selection of the message window too.
TEST_F(MessageDetailsTest, PositionArrowsAndClearing)
{
    Show({Message(1, 3, "one"), Message(1, 3, "two"), Message(1, 3, "three")});
    EXPECT_EQ("1 of 3", details->GetPositionLabel());
    EXPECT_FALSE(details->CanGoToPrevious());
    EXPECT_TRUE(details->CanGoToNext());
    details->GoToNext();
    EXPECT_EQ(1, window->GetSelection());
    EXPECT_EQ("2 of 3", details->GetPositionLabel());
    details->GoToNext();
    EXPECT_EQ("3 of 3", details->GetPositionLabel());
    EXPECT_FALSE(details->CanGoToNext());
    EXPECT_TRUE(details->CanGoToPrevious());
    // Already at the last message: the step is ignored and does not wrap round to the first.
    details->GoToNext();
    EXPECT_EQ(2, window->GetSelection());
    details->GoToPrevious();
    EXPECT_EQ(1, window->GetSelection());

    // The right-arrow key on the page steps on.
    output->SetSelection(qbOUTPUT_PAGE_DETAILS);
    details->SetFocus();
    wxKeyEvent key(wxEVT_CHAR_HOOK);
    key.m_keyCode = WXK_RIGHT;
    key.SetEventObject(details);
    // ProcessEvent runs the handlers before it returns, so the new selection can be checked
    // straight away without waiting.
    details->GetEventHandler()->ProcessEvent(key);
    EXPECT_EQ(2, window->GetSelection());
    EXPECT_EQ("3 of 3", details->GetPositionLabel());

    // An index outside the list clears the page.
    window->ShowMessageDetails(3, true, false);
    // Three messages have indexes 0 to 2, so 3 is the first one outside.
    EXPECT_EQ("", details->GetPage());
    EXPECT_EQ("", details->GetMessageText());
    EXPECT_EQ("", details->GetPositionLabel());
    EXPECT_EQ(-1, details->GetIndex());
    EXPECT_FALSE(details->HasLocation());
    EXPECT_FALSE(details->CanGoToNext());
    EXPECT_FALSE(details->CanGoToPrevious());
    // With no message text there is nothing to copy, and the call says so by returning false.
    EXPECT_FALSE(details->CopyMessage());

    Show({});
    // An empty list gives an empty label, not "1 of 0" or "0 of 0".
    EXPECT_EQ("", details->GetPositionLabel());
    EXPECT_FALSE(details->CanGoToNext());
    EXPECT_FALSE(details->CanGoToPrevious());
}

// The automatic setting decides only for a message that has a place. A validator message is not
// brought forward even with the setting on; a KindleGen message, one at position -1, and an index
// that names no message are brought forward even with it off.
TEST_F(MessageDetailsTest, WhenTheDetailsPageComesForward)
{
    ebEpubError validator = Message(1, ebEpubError::SourceEpubCheck, "E: v");
    ebEpubError kindle = Message(1, ebEpubError::SourceKindleGen, "E: k");
    ebEpubError placed = Message(1, ebEpubError::SourceProgram, "E: p");
    placed.SetDocumentId(3);
    // No document id here, but the position is left at its default, and that counts as a place:
    // index 3 follows the setting, unlike index 4 with its position of -1.
    ebEpubError inParagraph = Message(1, ebEpubError::SourceCustom, "E: c");
    ebEpubError nowhere = Message(1, ebEpubError::SourceCustom, "E: n");
    nowhere.SetPosition(-1);
    Show({validator, kindle, placed, inParagraph, nowhere});

    struct Case
    {
        int index;
        bool autoShow;
        bool shown;
    };
    const Case cases[] = {{-1, false, true}, {0, true, false}, {1, false, true}, {2, true, true},
                          {2, false, false}, {3, false, false}, {4, false, true}, {9, false, true}};
    for (const Case& c : cases) {
        qbBookErrorSettings::Get().autoShowErrorDetails = c.autoShow;
        EXPECT_EQ(c.shown, window->ShouldShowDetails(c.index)) << c.index << " " << c.autoShow;
    }
    // Without a project, index 0 gives false, whereas -1 still gives true.
    window->ShowMessages(nullptr, "");
    EXPECT_FALSE(window->ShouldShowDetails(0));
    EXPECT_TRUE(window->ShouldShowDetails(-1));
}

TEST_F(MessageDetailsTest, BringingForwardSelectsThePageAndOpensTheFirstKnowledgeBaseTopic)
{
    Show({Message(1, 3, "E: two ids", "Read KB0007 and KB0008."), Message(1, 3, "E: no id", "Nothing.")});
    EXPECT_EQ(qbOUTPUT_PAGE_LOG, output->GetSelection()) << "showing the messages leaves the page alone";
    EXPECT_TRUE(helpTopics().empty());

    // The second argument asks for the page to come forward, the third for this to be put off. The
    // tip names two ids, yet only the topic of the first, KB0007, is opened.
    window->ShowMessageDetails(0, true, false);
    EXPECT_EQ(qbOUTPUT_PAGE_DETAILS, output->GetSelection());
    EXPECT_EQ(std::vector<wxString>{"KB0007"}, helpTopics());

    // Deferred: the page comes forward at the next idle time.
    output->SetSelection(qbOUTPUT_PAGE_LOG);
    window->ShowMessageDetails(1, true, true);
    EXPECT_EQ(qbOUTPUT_PAGE_LOG, output->GetSelection());
    EXPECT_TRUE(quobe::test::WaitFor([this] { return output->GetSelection() == qbOUTPUT_PAGE_DETAILS; }));
    // The one topic is still the KB0007 from the first call.
    EXPECT_EQ(1u, helpTopics().size()) << "a tip without ids opens no topic";

    // Double-click on a message without a place: the details come forward, nothing else happens.
    output->SetSelection(qbOUTPUT_PAGE_LOG);
    wxCommandEvent click(wxEVT_LISTBOX_DCLICK, window->GetPlainList()->GetId());
    // The int carries the row that was clicked. Row 0 holds a message made without document id or
    // file, so there is no place to jump to.
    click.SetInt(0);
    click.SetEventObject(window->GetPlainList());
    window->GetPlainList()->GetEventHandler()->ProcessEvent(click);
    EXPECT_TRUE(quobe::test::WaitFor([this] { return output->GetSelection() == qbOUTPUT_PAGE_DETAILS; }));
}

// Paragraph 1 starts at position 100.
class MessagePlaceTest : public testing::Test
{
protected:
    // Builds four paragraphs: 99 letters, a sentence, "third", and one holding a text box. The
    // letters take positions 0 to 98 and the paragraph mark 99, which puts the next paragraph at
    // 100.
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "Place", wxDefaultPosition, wxSize(600, 400));
        control = new wxRichTextCtrl(frame, wxID_ANY);
        frame->Show();
        control->WriteText(wxString('a', 99));
        control->Newline();
        control->WriteText("0123456789 the second paragraph");
        control->Newline();
        control->WriteText("third");
        control->Newline();
        control->WriteTextBox();
        control->LayoutContent();
    }
    void TearDown() override
    {
        frame->Destroy();
        quobe::test::WaitFor([this] { return !wxTopLevelWindows.Find(frame); });
    }

    wxFrame* frame = nullptr;
    wxRichTextCtrl* control = nullptr;
};

// A message's range counts from the start of its paragraph and includes its end, while
// GetSelection reports one past the end: 5 to 9 in paragraph 1 is 105 to 109, reported as 105 and
// 110. A range that is -1 or runs beyond the paragraph selects all of it.
TEST_F(MessagePlaceTest, SelectsTheRangeOrTheWholeParagraph)
{
    // The numbers in the table rest on this start, so the test stops here if the layout of the
    // text ever changes.
    ASSERT_EQ(100, control->GetBuffer().GetChild(1)->GetRange().GetStart());
    // The paragraph has 31 characters at 100 to 130 and its mark at 131. As the end of a selection
    // 131 is exclusive, so the whole paragraph is selected without its mark.
    const long secondEnd = control->GetBuffer().GetChild(1)->GetRange().GetEnd();
    struct Case
    {
        int paragraph;
        long start;
        long end;
        bool found;
        long selectedFrom;
        long selectedTo;
    };
    const Case cases[] = {
        {1, 5, 9, true, 105, 110},
        {1, 0, 0, true, 100, 101},
        {1, 5, 400, true, 100, secondEnd},
        {1, -1, -1, true, 100, secondEnd},
        {0, 3, 5, true, 3, 6},
        {7, 0, 1, false, -2, -2},
        {-1, 0, 1, false, -2, -2},
    };
    for (const Case& c : cases) {
        // Otherwise the selection of the row before would still be there for paragraphs 7 and -1,
        // where nothing may be selected.
        control->SelectNone();
        ebEpubError message(1, "m");
        message.SetSource(ebEpubError::SourceProgram);
        message.SetPosition(c.paragraph);
        message.SetRange(c.start, c.end);
        EXPECT_EQ(c.found, qbBookErrorWindow::SelectMessagePlace(control, message)) << c.paragraph << " " << c.start;
        // -2 stands for no selection; the variables keep it when GetSelection is not called.
        long from = -2, to = -2;
        if (control->HasSelection())
            control->GetSelection(&from, &to);
        EXPECT_EQ(c.selectedFrom, from) << c.paragraph << " " << c.start << " " << c.end;
        EXPECT_EQ(c.selectedTo, to) << c.paragraph << " " << c.start << " " << c.end;
    }
}

// The call compares the text at the place with the target text and updates the message's
// out-of-date flag. The last argument tells whether that flag was changed by this call, not
// whether the text differs.
TEST_F(MessagePlaceTest, MismatchFlagFollowsTheTextAtThePlace)
{
    ebEpubError message(1, "m");
    message.SetSource(ebEpubError::SourceProgram);
    message.SetPosition(1);
    message.SetRange(0, 3);
    message.SetTargetText("0123");
    // Starts as true so that the check for false proves the call has written to it.
    bool changed = true;
    ASSERT_TRUE(qbBookErrorWindow::SelectMessagePlace(control, message, &changed));
    EXPECT_FALSE(changed);
    EXPECT_FALSE(message.IsOutOfDate());

    // The text was edited since the message was made.
    control->SetSelection(100, 101);
    // One character is taken out and one put in, so no position moves and the place now reads
    // "X123" instead of "0123".
    control->DeleteSelection();
    control->SetInsertionPoint(100);
    control->WriteText("X");
    ASSERT_TRUE(qbBookErrorWindow::SelectMessagePlace(control, message, &changed));
    EXPECT_TRUE(changed);
    EXPECT_TRUE(message.IsOutOfDate());
    ASSERT_TRUE(qbBookErrorWindow::SelectMessagePlace(control, message, &changed));
    EXPECT_FALSE(changed) << "a flag already set is not reported again";

    // Put right again: the flag clears.
    control->SetSelection(100, 101);
    control->DeleteSelection();
    control->SetInsertionPoint(100);
    control->WriteText("0");
    ASSERT_TRUE(qbBookErrorWindow::SelectMessagePlace(control, message, &changed));
    EXPECT_TRUE(changed);
    EXPECT_FALSE(message.IsOutOfDate());
}

TEST_F(MessagePlaceTest, NestedBoxBecomesTheFocusObject)
{
    // The fourth paragraph holds the text box; its own first paragraph is "0.0" below it... the
    // box is the paragraph's first child whose own child 0 is its paragraph.
    wxRichTextParagraph* holder = wxDynamicCast(control->GetBuffer().GetChild(3), wxRichTextParagraph);
    ASSERT_NE(nullptr, holder);
    int boxIndex = -1;
    // The box's index is looked up, not taken to be 0, because the paragraph may hold other
    // objects beside it. The index becomes part of the location path below.
    for (size_t i = 0; i < holder->GetChildCount(); ++i) {
        if (wxDynamicCast(holder->GetChild(i), wxRichTextBox))
            boxIndex = static_cast<int>(i);
    }
    ASSERT_NE(-1, boxIndex);
    auto* box = wxDynamicCast(holder->GetChild(static_cast<size_t>(boxIndex)), wxRichTextBox);
    // WriteText writes into the focus object, so the box has to be it for a moment. Going back to
    // the buffer afterwards means that only SelectMessagePlace can have moved the focus to the box
    // when that is checked.
    control->SetFocusObject(box);
    control->WriteText("boxed");
    control->SetFocusObject(&control->GetBuffer());

    ebEpubError message(1, "m");
    message.SetSource(ebEpubError::SourceProgram);
    message.SetPosition(3);
    // The path goes down from top-level paragraph 3: first the box's index among its children,
    // then paragraph 0 inside the box.
    message.SetLocation(wxString::Format("%d.0", boxIndex));
    // Counted inside the box's own paragraph, both ends included: characters 1 to 3 of "boxed" are
    // "oxe".
    message.SetRange(1, 3);
    ASSERT_TRUE(qbBookErrorWindow::SelectMessagePlace(control, message));
    EXPECT_EQ(box, control->GetFocusObject());
    EXPECT_EQ("oxe", control->GetStringSelection());

    // A path that leads nowhere leaves the top-level paragraph.
    message.SetLocation("9.9");
    message.SetRange(-1, -1);
    // The box still has the focus from the call before, so this also shows that the focus object
    // is set back to the buffer.
    ASSERT_TRUE(qbBookErrorWindow::SelectMessagePlace(control, message));
    EXPECT_EQ(&control->GetBuffer(), control->GetFocusObject());
}

} // namespace
