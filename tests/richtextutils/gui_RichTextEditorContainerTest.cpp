// The rich-text editor container: the control it hosts, focus and typing, accelerators, the hooks
// derived windows override, style sheets and content, link targets, link clicks and pictures.
#include "richtextutils/wxRichTextEditorContainerWindow.h"

#include "AutomaticStylesFixtures.h"
#include "FootnoteFixtures.h"
#include "foundation/PathUtils.h"
#include "foundation/SystemColours.h"
#include "framework/wxImageCache.h"
#include "richtextutils/StyleReferences.h"
#include "richtextutils/wxRichTextEditorCustomisations.h"
#include "richtextutils/wxRichTextFileDropTarget.h"
#include "support/GuiTestSupport.h"
#include "support/TestSupport.h"
#include "ui/wxCustomisableToolBar.h"
#include "ui/wxImageBrowserSettings.h"

#include <gtest/gtest.h>
#include <wx/clipbrd.h>
#include <wx/cmdproc.h>
#include <wx/frame.h>
#include <wx/richtext/richtextstyles.h>
#include <wx/uiaction.h>

#include <vector>

namespace {

using quobe::test::AddBodyStyle;
using quobe::test::Bold;
using quobe::test::TempDir;
using quobe::test::WaitFor;

// A derived window as the document windows are: it answers the hooks and records what reached it.
class RecordingContainer : public wxRichTextEditorContainerWindow
{
public:
    // The base class takes the cache before the parent; here the parent comes first so that tests
    // without a picture cache can leave it out.
    explicit RecordingContainer(wxWindow* parent, wxImageCache* cache = nullptr)
        : wxRichTextEditorContainerWindow(wxS("Format Bar"), cache, parent)
    {
    }

    // Returning true tells the container that the link was dealt with. The base method is not
    // called, so a clicked link ends in the list and nothing is opened.
    bool OpenURL(const wxString& url) override
    {
        m_urls.push_back(url);
        return true;
    }
    bool OpenFile(const wxString& path) override
    {
        m_files.push_back(path);
        return true;
    }
    // Records the sheet and then runs the real method. The combo test relies on that second step,
    // and other tests read the list to see which sheet the container passed.
    void UpdateStyleControls(wxRichTextStyleSheet* styleSheet) override
    {
        m_updatedSheets.push_back(styleSheet);
        wxRichTextEditorContainerWindow::UpdateStyleControls(styleSheet);
    }
    wxRichTextStyleSheet* GetDocumentStyleSheet() override { return m_documentSheet; }
    void OnStyleSheetApplied(wxRichTextStyleSheet* styleSheet) override
    {
        m_appliedSheets.push_back(styleSheet);
    }
    void OnStyleSheetChanged(wxRichTextStyleSheet* styleSheet) override
    {
        m_changedSheets.push_back(styleSheet);
    }
    // SetContent comes through this override, so the list shows how often and with which sheet it
    // applies styles. The real work still happens in the base class, whose result is passed on.
    bool ApplyStyleSheet(wxRichTextStyleSheet* styleSheet) override
    {
        m_applyCalls.push_back(styleSheet);
        return wxRichTextEditorContainerWindow::ApplyStyleSheet(styleSheet);
    }

    // Keeps the base method from running, so choosing a size in the menu test changes no font. The
    // recorded steps are 1 for larger, -1 for smaller and 0 for the "More" item.
    void ChangeFontSize(int delta) override { m_fontSizeChanges.push_back(delta); }

    std::vector<wxString> m_urls;
    std::vector<wxString> m_files;
    std::vector<int> m_fontSizeChanges;
    std::vector<wxRichTextStyleSheet*> m_updatedSheets;
    std::vector<wxRichTextStyleSheet*> m_appliedSheets;
    std::vector<wxRichTextStyleSheet*> m_applyCalls;
    std::vector<wxRichTextStyleSheet*> m_changedSheets;
    wxRichTextStyleSheet* m_documentSheet = nullptr;
};

// Gives answers that are easy to tell from the container's own, and keeps the window it was asked
// about. The two handles flags let a test switch between a command that is answered here and one
// that is declined and has to travel on.
class FixedCustomisations : public wxRichTextEditorCustomisations
{
public:
    // The width is derived from the id, so a test can tell which control was asked for: 7006 gives
    // 7006 - 7000 = 6, by a height of 21.
    wxSize GetControlSize(wxWindow*, int controlId) override { return wxSize(controlId - 7000, 21); }
    wxSize GetImageDisplaySize(wxWindow*, const wxImage&) override { return wxSize(30, 20); }
    bool ShowAppearanceDialog(wxWindow* window) override
    {
        m_appearanceWindow = window;
        return m_handlesAppearance;
    }

    bool DoSpeechCommand(wxWindow* window) override
    {
        m_speechWindow = window;
        return m_handlesSpeech;
    }
    // Disabling the event leaves a visible trace of the call. When the command is declined the
    // event is not touched, so its enabled state counts as never set.
    bool UpdateSpeechCommand(wxWindow*, wxUpdateUIEvent& event) override
    {
        if (m_handlesSpeech)
            event.Enable(false);
        return m_handlesSpeech;
    }

    wxWindow* m_appearanceWindow = nullptr;
    bool m_handlesAppearance = true;
    wxWindow* m_speechWindow = nullptr;
    bool m_handlesSpeech = true;
};

// Hosts a recording container with a rich-text control in a shown frame of 800 by 500. The frame
// owns the windows, while the style sheet belongs to the fixture, because a control only points at
// its sheet and does not delete it.
class RichTextEditorContainerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The services are static and outlive a test. Starting from an empty set means that hooks
        // found there later were installed after this point, not left by an earlier test.
        wxRichTextCtrlEx::SetServices(wxRichTextCtrlExServices());
        m_sheet = new wxRichTextStyleSheet;
        AddBodyStyle(m_sheet);
        m_frame = new wxFrame(nullptr, wxID_ANY, "Editor", wxDefaultPosition, wxDefaultSize);
        m_frame->SetClientSize(800, 500);
        m_container = new RecordingContainer(m_frame);
        m_ctrl = new wxRichTextCtrlEx(m_container, wxID_ANY, wxEmptyString, wxDefaultPosition,
                                      wxSize(100, 100), wxRE_MULTILINE | wxBORDER_NONE);
        m_ctrl->SetStyleSheet(m_sheet);
        m_container->SetRichTextCtrl(m_ctrl);
        m_frame->Show();
        // Showing and sizing are finished by the window system some time after the calls. Focus
        // and simulated input need a window that is really on screen, and the layout tests
        // calculate with exactly 800 by 500, so both are waited for.
        ASSERT_TRUE(WaitFor([&] { return m_ctrl->IsShownOnScreen(); }));
        ASSERT_TRUE(WaitFor([&] { return m_container->GetClientSize() == wxSize(800, 500); }));
    }
    void TearDown() override
    {
        // Tests hand over customisations and browser settings that live on their own stack and are
        // gone by now. The static pointers are cleared before the windows close, so neither this
        // shutdown nor the next test can reach them.
        wxRichTextEditorContainerWindow::SetEditorCustomisations(nullptr);
        wxRichTextEditorContainerWindow::SetImageBrowserSettings(nullptr);
        // The buffer holds a plain pointer to the sheet, so it is detached before the sheet is
        // deleted below. This needs a live m_ctrl, which is why a test that destroys the control
        // has to put another in its place.
        m_ctrl->SetStyleSheet(nullptr);
        m_frame->Destroy();
        // Destroying a frame only queues it for deletion at idle time. Running events until no
        // top-level window is left makes sure that the container and control are gone before their
        // sheet is, and that the next test starts without old windows.
        WaitFor([] { return wxTopLevelWindows.IsEmpty(); });
        delete m_sheet;
    }

    // Puts the pointer over the control and the focus in it through the container, as a view does.
    void FocusThroughContainer()
    {
        wxUIActionSimulator sim;
        const wxPoint inside = m_ctrl->ClientToScreen(wxPoint(50, 50));
        sim.MouseMove(inside);
        WaitFor([&] { return wxGetMousePosition() == inside; });
        m_container->SetFocus();
        // A failed assertion here returns from this helper but not from the test that called it,
        // so the test goes on and reports its own failures as well.
        ASSERT_TRUE(WaitFor([&] { return m_ctrl->HasFocus(); }));
    }
    // Counts the entries of the undo history. An equal count before and after an operation shows
    // that it added no step the user could undo.
    size_t CommandCount() { return m_ctrl->GetCommandProcessor()->GetCommands().GetCount(); }
    // Counts the direct children of the main buffer, so paragraphs inside a text box are not
    // reached by index. The cast gives null for a child that is not a paragraph.
    wxRichTextParagraph* Paragraph(int index)
    {
        return wxDynamicCast(m_ctrl->GetBuffer().GetChild(index), wxRichTextParagraph);
    }
    // As a control announces a changed sheet to the windows above it.
    void SendSheetChanged(wxRichTextCtrl* ctrl)
    {
        wxRichTextEvent event(wxEVT_RICHTEXT_STYLESHEET_CHANGED, ctrl->GetId());
        event.SetEventObject(ctrl);
        // The event carries the control's own sheet. A test that sees a different sheet arrive in
        // UpdateStyleControls therefore knows that the container asked its document hook instead
        // of copying this one.
        event.SetNewStyleSheet(m_sheet);
        // Handlers run before this returns, so callers can check the results at once. An event
        // that nobody handles climbs from the control through the container to the frame.
        ctrl->GetEventHandler()->ProcessEvent(event);
    }

    wxRichTextStyleSheet* m_sheet = nullptr;
    wxFrame* m_frame = nullptr;
    RecordingContainer* m_container = nullptr;
    wxRichTextCtrlEx* m_ctrl = nullptr;
};

TEST_F(RichTextEditorContainerTest, HostsTheControlOnACentredPage)
{
    EXPECT_EQ(m_container->GetRichTextCtrl(), m_ctrl);
    EXPECT_EQ(m_container->GetEditorWindow(), m_ctrl);
    // 800 wide: a page of the maximum width with equal gaps.
    EXPECT_EQ(m_container->GetEditorRect(), wxRect(200, 5, 400, 490));
    // The page is capped at 400, which leaves (800 - 400) / 2 = 200 on either side. Five pixels
    // above and below make the height 500 - 10 = 490.
    EXPECT_EQ(m_ctrl->GetRect(), wxRect(200, 5, 400, 490));
    EXPECT_FALSE(m_container->GetEditorFillsClient());

    // A bar above pushes the page down; derived windows widen the page.
    auto* bar = new wxPanel(m_container, wxID_ANY, wxDefaultPosition, wxSize(10, 28));
    m_container->AddBar(bar);
    // The bar takes 28 pixels: the top moves to 28 + 5 = 33 and the height falls to 500 - 28 - 10
    // = 462.
    EXPECT_EQ(m_ctrl->GetRect(), wxRect(200, 33, 400, 462));
    m_container->SetMaxPageWidth(600);
    m_container->LayoutWindows();
    // With 600 as the maximum the side gaps shrink to (800 - 600) / 2 = 100, while top and height
    // stay as they were.
    EXPECT_EQ(m_ctrl->GetRect(), wxRect(100, 33, 600, 462));

    // The window follows its frame.
    m_frame->SetClientSize(300, 400);
    ASSERT_TRUE(WaitFor([&] { return m_ctrl->GetSize() == wxSize(300, 372); }));
    // A client area of 300 is narrower than the 600 the page may take, so the gaps go, those above
    // and below included: the control starts directly under the bar at 28 and is 400 - 28 = 372
    // high.
    EXPECT_EQ(m_ctrl->GetPosition(), wxPoint(0, 28));
    EXPECT_TRUE(m_container->GetEditorFillsClient());
}

TEST_F(RichTextEditorContainerTest, CreationSetsBorderAndDefaults)
{
    EXPECT_EQ(m_container->GetFormatBarName(), wxString("Format Bar"));
    // The expected mode depends on the platform's default border: 1 where that is the simple
    // border, 2 otherwise.
    EXPECT_EQ(m_container->GetBorderMode(), GetDefaultBorderStyle() == wxBORDER_SIMPLE ? 1 : 2);
    EXPECT_EQ(m_container->GetBorderColour(), GetDefaultBorderColour());
    EXPECT_EQ(m_container->GetName(), wxString("panel"));
    EXPECT_TRUE(m_container->IsEditingEnabled());
    EXPECT_TRUE(m_container->GetUseAutomaticStyles());
    EXPECT_TRUE(m_container->IsPrimaryWindow());
    EXPECT_EQ(m_container->GetFontSizeOffset(), 0);
    EXPECT_EQ(m_container->GetContainerOptions(), 0);
    EXPECT_EQ(m_container->GetFormatBar(), nullptr);
    EXPECT_EQ(m_container->GetStyleCombo(), nullptr);
    EXPECT_EQ(m_container->GetTargetContainer(), m_container);
    EXPECT_FALSE(m_container->IsDocumentWindow());
    // The plain container offers no companion: the query says no and the creation call gives null,
    // not a half-made window.
    EXPECT_FALSE(m_container->CanCreateCompanionWindow());
    EXPECT_EQ(m_container->CreateCompanionWindow(m_frame), nullptr);
    EXPECT_FALSE(m_container->ShowStyleManager());

    // This window lives on the stack although it has a parent. It is destroyed at the end of the
    // test, before the frame, and takes itself off the frame's list of children, so it is not
    // deleted twice.
    wxRichTextEditorContainerWindow unnamed(nullptr, m_frame);
    EXPECT_TRUE(unnamed.GetFormatBarName().empty());
    EXPECT_EQ(unnamed.GetRichTextCtrl(), nullptr);
}

TEST_F(RichTextEditorContainerTest, FocusGoesToTheControlWhileShownAndEnabled)
{
    // A child of the frame and not of the container, so it can keep the focus while the container
    // is hidden.
    auto* other = new wxTextCtrl(m_frame, wxID_ANY, wxEmptyString, wxPoint(0, 0), wxSize(50, 20));
    FocusThroughContainer();

    other->SetFocus();
    ASSERT_TRUE(WaitFor([&] { return other->HasFocus(); }));
    m_container->Hide();
    m_container->SetFocus();
    // The condition never comes true, so this simply runs events for the whole of the given time.
    // A focus change that should not happen gets its chance to show before the check.
    WaitFor([] { return false; }, 100);
    EXPECT_TRUE(other->HasFocus());

    // A disabled control is passed over.
    m_container->Show();
    m_ctrl->Disable();
    m_container->SetFocus();
    WaitFor([] { return false; }, 100);
    EXPECT_FALSE(m_ctrl->HasFocus());
    m_ctrl->Enable();
    m_container->SetFocus();
    EXPECT_TRUE(WaitFor([&] { return m_ctrl->HasFocus(); }));
}

TEST_F(RichTextEditorContainerTest, TypedKeysReachTheHostedControl)
{
    FocusThroughContainer();
    wxUIActionSimulator sim;
    sim.Text("Hello page");
    // Simulated keys pass through the window system and arrive later, so the text is waited for
    // and not read straight away.
    ASSERT_TRUE(WaitFor([&] { return m_ctrl->GetValue() == "Hello page"; })) << m_ctrl->GetValue();
    sim.Char(WXK_BACK);
    EXPECT_TRUE(WaitFor([&] { return m_ctrl->GetValue() == "Hello pag"; })) << m_ctrl->GetValue();
}

TEST_F(RichTextEditorContainerTest, FormattingAcceleratorsReachTheContainer)
{
    std::vector<int> commands;
    // These handlers do not skip the event, so each command ends at the container. The ids are
    // expected in the order of the keys: Ctrl+B gives 7012, Ctrl+I 7013 and Ctrl+U 7014.
    for (int id : {7012, 7013, 7014})
        m_container->Bind(
            wxEVT_MENU, [&commands](wxCommandEvent& event) { commands.push_back(event.GetId()); }, id);
    FocusThroughContainer();
    wxUIActionSimulator sim;
    sim.Char('b', wxMOD_CONTROL);
    ASSERT_TRUE(WaitFor([&] { return commands.size() == 1; }));
    sim.Char('i', wxMOD_CONTROL);
    sim.Char('u', wxMOD_CONTROL);
    ASSERT_TRUE(WaitFor([&] { return commands.size() == 3; }));
    EXPECT_EQ(commands, (std::vector<int>{7012, 7013, 7014}));
    // Nothing was typed by them.
    EXPECT_TRUE(m_ctrl->GetValue().empty());
}

TEST_F(RichTextEditorContainerTest, UrlClicksOpenLinksOrFiles)
{
    // One click and its expected outcome: asURL chooses which of the two hooks must be called, and
    // opened is the exact string it must get.
    struct UrlCase
    {
        const char* url;
        const char* opened;
        bool asURL;
    };
    const UrlCase cases[] = {
        {"http://example.com/a", "http://example.com/a", true},
        {"https://example.com/b", "https://example.com/b", true},
        {"www.example.com", "www.example.com", true},
        {"file:///tmp/some%20notes.txt", "/tmp/some notes.txt", false},
        {"mailto:someone@example.com", "mailto:someone@example.com", false},
    };
    for (const UrlCase& c : cases) {
        SCOPED_TRACE(c.url);
        // Both lists are emptied for each case, because the comparison below is with a list of
        // exactly one entry.
        m_container->m_urls.clear();
        m_container->m_files.clear();
        wxTextUrlEvent event(m_ctrl->GetId(), wxMouseEvent(wxEVT_LEFT_UP), 0, 1);
        // The link's address travels in the event's string; the positions 0 and 1 given above are
        // not backed by any text in the control.
        event.SetString(c.url);
        event.SetEventObject(m_ctrl);
        m_ctrl->GetEventHandler()->ProcessEvent(event);
        const std::vector<wxString> expected{c.opened};
        EXPECT_EQ(c.asURL ? m_container->m_urls : m_container->m_files, expected);
        // The hook that was not meant must have stayed silent, so no link is opened twice.
        EXPECT_TRUE((c.asURL ? m_container->m_files : m_container->m_urls).empty());
    }
}

TEST_F(RichTextEditorContainerTest, ClickingALinkInTheControlOpensIt)
{
    m_ctrl->BeginURL("http://example.com/clicked");
    m_ctrl->WriteText("A link that is long enough to click");
    m_ctrl->EndURL();
    // Caret positions come from the layout, so the new text has to be laid out before a point on
    // it can be asked for.
    m_ctrl->LayoutContent();
    wxRect caret;
    ASSERT_TRUE(m_ctrl->GetCaretPositionForIndex(3, caret));
    wxUIActionSimulator sim;
    // Index 3 lies inside the link text. Moving two pixels right and half a line down puts the
    // pointer on the text itself and not on the edge between two characters or lines.
    const wxPoint target = m_ctrl->ClientToScreen(wxPoint(caret.x + 2, caret.y + caret.height / 2));
    sim.MouseMove(target);
    WaitFor([&] { return wxGetMousePosition() == target; });
    sim.MouseClick();
    ASSERT_TRUE(WaitFor([&] { return !m_container->m_urls.empty(); }));
    EXPECT_EQ(m_container->m_urls.front(), wxString("http://example.com/clicked"));
}

TEST_F(RichTextEditorContainerTest, StyleSheetNotificationsOfTheOwnControlRefreshTheStyleControls)
{
    wxRichTextStyleSheet documentSheet;
    m_container->m_documentSheet = &documentSheet;
    int reachedFrame = 0;
    m_frame->Bind(wxEVT_RICHTEXT_STYLESHEET_CHANGED, [&](wxRichTextEvent&) { ++reachedFrame; });

    SendSheetChanged(m_ctrl);
    ASSERT_EQ(m_container->m_updatedSheets.size(), 1u);
    // The sheet passed on is the one from GetDocumentStyleSheet, not the m_sheet that the event
    // carried.
    EXPECT_EQ(m_container->m_updatedSheets[0], &documentSheet);
    // The container deals with its own control's notification and stops it there, so windows
    // further up do not see it.
    EXPECT_EQ(reachedFrame, 0);

    // Another control inside the container is not this window's business.
    auto* stranger = new wxRichTextCtrl(m_container, wxID_ANY, wxEmptyString, wxPoint(0, 0), wxSize(20, 20));
    SendSheetChanged(stranger);
    EXPECT_EQ(m_container->m_updatedSheets.size(), 1u);
    // The count rises to one: the other control's event passed through the container unhandled and
    // came out at the frame.
    EXPECT_EQ(reachedFrame, 1);
}

TEST_F(RichTextEditorContainerTest, StyleControlFollowsTheSheet)
{
    auto* combo = new wxRichTextStyleComboCtrl(m_container, wxID_ANY, wxDefaultPosition, wxSize(150, -1));
    m_container->SetStyleCombo(combo);
    m_container->UpdateStyleControls(m_sheet);
    EXPECT_EQ(combo->GetStyleSheet(), m_sheet);
    // The combo needs the control as well as the sheet, since choosing a style in it acts on that
    // control.
    EXPECT_EQ(combo->GetRichTextCtrl(), m_ctrl);
}

// The point size given to the control's font, and the scale the buffer must have after the sheet
// was applied.
struct ScaleCase
{
    int pointSize;
    double scale;
};

TEST_F(RichTextEditorContainerTest, ApplyingASheetCopiesItAndScalesForTheControlFont)
{
    m_ctrl->BeginParagraphStyle("Body");
    m_ctrl->WriteText("Body text");
    m_ctrl->EndParagraphStyle();
    // Taken after the text was written, so that the comparison in the loop sees nothing but what
    // applying a sheet adds.
    const size_t commands = CommandCount();

    wxRichTextStyleSheet given;
    auto* body = new wxRichTextParagraphStyleDefinition("Body");
    body->GetStyle().SetFontPointSize(15);
    // The sheet takes ownership of the definition and deletes it when it goes out of scope at the
    // end of the test.
    given.AddParagraphStyle(body);
    auto* quote = new wxRichTextParagraphStyleDefinition("Quote");
    quote->SetBaseStyle("Body");
    given.AddParagraphStyle(quote);

    // Each pass starts from a scale of 1.25. The sizes 12 and 16 end at that same value, while 10
    // and 8 end at 0.8 and 0.5, which shows that the scale really follows the control's font.
    const ScaleCase cases[] = {{12, 1.25}, {10, 0.8}, {8, 0.5}, {16, 1.25}};
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(c.pointSize);
        m_container->m_appliedSheets.clear();
        m_container->m_updatedSheets.clear();
        // Set again for each size, so that the scale left by one pass does not feed into the next.
        m_ctrl->GetBuffer().SetScale(1.25);
        m_ctrl->SetFont(wxFont(wxFontInfo(c.pointSize)));
        ASSERT_TRUE(m_container->ApplyStyleSheetToControl(&given, "Body", 1.0));
        EXPECT_DOUBLE_EQ(m_ctrl->GetBuffer().GetScale(), c.scale);
        // The buffer keeps its own sheet, now holding copies of the given definitions.
        EXPECT_EQ(m_ctrl->GetBuffer().GetStyleSheet(), m_sheet);
        ASSERT_NE(m_sheet->FindParagraphStyle("Quote"), nullptr);
        // A different address proves that the definition was copied. The given sheet deletes its
        // definitions with itself, so a shared one would leave the control's sheet, which lives
        // longer, with a dangling pointer.
        EXPECT_NE(m_sheet->FindParagraphStyle("Quote"), quote);
        EXPECT_EQ(m_sheet->FindParagraphStyle("Body")->GetStyle().GetFontSize(), 15);
        // The two hooks get different sheets: OnStyleSheetApplied the one the buffer now uses,
        // UpdateStyleControls the one that was passed in.
        EXPECT_EQ(m_container->m_appliedSheets, std::vector<wxRichTextStyleSheet*>{m_sheet});
        EXPECT_EQ(m_container->m_updatedSheets, std::vector<wxRichTextStyleSheet*>{&given});
        EXPECT_EQ(CommandCount(), commands);
    }

    // Applying the buffer's own sheet keeps its definitions.
    const size_t count = m_sheet->GetParagraphStyleCount();
    ASSERT_TRUE(m_container->ApplyStyleSheetToControl(m_sheet, "Body", 1.0));
    // Here source and target are the same object, so emptying the target before copying would lose
    // the definitions. The unchanged count shows that this does not happen.
    EXPECT_EQ(m_sheet->GetParagraphStyleCount(), count);

    // The default route names the control's default paragraph style; it needs a sheet and a control sheet.
    EXPECT_TRUE(m_container->ApplyStyleSheet(&given));
    EXPECT_FALSE(m_container->ApplyStyleSheet(nullptr));
    // Without a sheet of its own the buffer has nothing to copy the definitions into, so both
    // routes report failure. The given sheet is not put in its place.
    m_ctrl->GetBuffer().SetStyleSheet(nullptr);
    EXPECT_FALSE(m_container->ApplyStyleSheet(&given));
    EXPECT_FALSE(m_container->ApplyStyleSheetToControl(&given, "Body", 1.0));
}

TEST_F(RichTextEditorContainerTest, SetContentReplacesEverythingAndKeepsTheBasicStyle)
{
    m_ctrl->WriteText("Old text");
    wxRichTextAttr basic = m_ctrl->GetBasicStyle();
    // The control's basic font is 17 points and the source's 9, so the check below can tell which
    // of them survived.
    basic.SetFontPointSize(17);
    m_ctrl->SetBasicStyle(basic);

    wxRichTextBuffer source;
    source.AddParagraph("First");
    source.AddParagraph("Second");
    wxRichTextAttr sourceBasic;
    sourceBasic.SetFontPointSize(9);
    source.SetBasicStyle(sourceBasic);
    source.GetProperties().SetProperty("origin", wxString("source"));

    ASSERT_TRUE(m_container->SetContent(source, m_sheet));
    EXPECT_EQ(m_ctrl->GetValue(), wxString("First\nSecond"));
    EXPECT_EQ(m_ctrl->GetBasicStyle().GetFontSize(), 17);
    // The buffer's properties come along with the content, unlike its basic style.
    EXPECT_EQ(m_ctrl->GetBuffer().GetProperties().GetPropertyString("origin"), wxString("source"));
    // The caret ends up behind the new text.
    EXPECT_EQ(m_ctrl->GetInsertionPoint(), m_ctrl->GetLastPosition());
    EXPECT_EQ(m_ctrl->GetBuffer().GetStyleSheet(), m_sheet);
    // Exactly one call, made through the virtual method, so a derived window that overrides
    // ApplyStyleSheet also takes part when content is loaded.
    EXPECT_EQ(m_container->m_applyCalls, std::vector<wxRichTextStyleSheet*>{m_sheet});
    // A suppression left on after loading would go on affecting what the user types, so it must be
    // off again by the time SetContent returns.
    EXPECT_FALSE(m_ctrl->IsTypingProcessingSuppressed());

    wxRichTextBuffer copy;
    ASSERT_TRUE(m_container->CopyContent(copy));
    EXPECT_EQ(copy.GetText(), wxString("First\nSecond"));

    // An empty buffer clears the control, still applying the sheet.
    wxRichTextBuffer empty;
    ASSERT_TRUE(m_container->SetContent(empty, m_sheet));
    EXPECT_TRUE(m_ctrl->GetValue().empty());
    // The second entry comes from the empty buffer: clearing the control does not skip the style
    // sheet.
    EXPECT_EQ(m_container->m_applyCalls.size(), 2u);
}

TEST_F(RichTextEditorContainerTest, DefaultBasicStyleComesFromTheControlFont)
{
    m_ctrl->SetFont(wxFont(wxFontInfo(11).FaceName("DejaVu Sans")));
    ASSERT_TRUE(m_container->SetDefaultBasicStyle(m_ctrl, "Body"));
    const wxRichTextAttr& basic = m_ctrl->GetBasicStyle();
    EXPECT_EQ(basic.GetFontSize(), 11);
    EXPECT_EQ(basic.GetFontFaceName(), wxString("DejaVu Sans"));
    EXPECT_EQ(basic.GetAlignment(), wxTEXT_ALIGNMENT_LEFT);
    // Line spacing is counted in tenths of a line, so 10 means single spacing. Paragraph spacing
    // is in tenths of a millimetre, so the 10 below is one millimetre.
    EXPECT_EQ(basic.GetLineSpacing(), 10);
    EXPECT_EQ(basic.GetParagraphSpacingAfter(), 10);
    EXPECT_EQ(basic.GetParagraphSpacingBefore(), 0);
    EXPECT_EQ(basic.GetTextColour(), wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT));
    EXPECT_EQ(basic.GetParagraphStyleName(), wxString("Body"));

    ASSERT_TRUE(m_container->SetDefaultBasicStyle(m_ctrl, wxEmptyString));
    // With an empty name the attribute is absent altogether, which is not the same as a paragraph
    // style whose name is empty.
    EXPECT_FALSE(m_ctrl->GetBasicStyle().HasParagraphStyleName());
}

// Builds one document with several kinds of link target. Its paragraphs are 0 "Intro", 1 "Shared
// paragraph", 2 the link, 3 the picture, 4 "Only a paragraph", 5 "Note" with the footnote, and
// then the text box. The tests address them by these indexes, so text added in between shifts
// their expectations.
class GoToTargetTest : public RichTextEditorContainerTest
{
protected:
    void SetUp() override
    {
        RichTextEditorContainerTest::SetUp();
        m_ctrl->WriteText("Intro");
        m_ctrl->Newline();
        m_ctrl->WriteText("Shared paragraph");
        m_ctrl->Newline();
        m_ctrl->WriteText("See ");
        // The name to be found stands between "bookmark:" and the semicolon. The link style behind
        // it is not part of the name, and the tests look for "chapter2" alone.
        m_ctrl->BeginURL("bookmark:chapter2;linkstyle:Link");
        m_ctrl->WriteText("the ");
        // Bold on the second word splits the link into two pieces of text with different
        // attributes but the same URL. Selecting the whole link therefore means joining
        // neighbours, not taking the first piece found.
        m_ctrl->BeginBold();
        m_ctrl->WriteText("link");
        m_ctrl->EndBold();
        m_ctrl->EndURL();
        m_ctrl->WriteText(" here");
        m_ctrl->Newline();
        m_ctrl->WriteText("Picture ");
        m_picture = m_ctrl->WriteImageBlock(Block());
        m_ctrl->Newline();
        m_ctrl->WriteText("Only a paragraph");
        m_ctrl->Newline();
        m_ctrl->WriteText("Note");
        m_ctrl->Newline();
        m_box = m_ctrl->WriteTextBox(wxRichTextAttr());
        ASSERT_NE(m_box, nullptr);
        // Removes whatever the box starts with, so that "Boxed words" is surely child 0, the one
        // that gets the Id below.
        m_box->Clear();
        m_box->AddParagraph("Boxed words");
        m_box->GetChild(0)->GetProperties().SetProperty("Id", wxString("boxed"));

        wxRichTextParagraphLayoutBox& buffer = m_ctrl->GetBuffer();
        Paragraph(1)->GetProperties().SetProperty("Id", wxString("shared"));
        Paragraph(4)->GetProperties().SetProperty("Id", wxString("only-para"));
        // The same Id as paragraph 1, which lies further up. This sets up the contest between an
        // object and a paragraph.
        m_picture->GetProperties().SetProperty("Id", wxString("shared"));

        wxRichTextParagraphLayoutBox note;
        note.AddParagraph("The note");
        wxRichTextField* field = quobe::test::AddFootnote(Paragraph(5), note);
        // The footnote is read back from its field, given two bookmark names and stored in the
        // field again. Changing the local copy alone would not reach the document.
        wxRichTextFootnote footnote = quobe::test::ReadFootnote(field);
        footnote.m_bookmark1 = "note-start";
        footnote.m_bookmark2 = "note-end";
        wxRichTextSpecialObject special;
        special.ReadFromObject(field);
        footnote.WriteToObject(special);
        special.StoreInObject(field, true);
        m_footnote = field;

        // The objects were changed directly and not through the control, so positions and layout
        // are out of date. The tests compare with GetRange, which is right only once the ranges
        // have been counted again.
        buffer.UpdateRanges();
        buffer.Invalidate(wxRICHTEXT_ALL);
        // Writing left the caret elsewhere. Starting at 0 lets a test see both that the caret
        // moved and, for unknown names, that it did not.
        m_ctrl->SetInsertionPoint(0);
    }

    static wxRichTextImageBlock Block()
    {
        wxRichTextImageBlock block;
        // The block holds the picture as encoded PNG data, which is the form the control stores.
        block.MakeImageBlockDefaultQuality(wxImage(6, 6), wxBITMAP_TYPE_PNG);
        return block;
    }
    // These point into the buffer, which owns the objects; they are valid as long as the content
    // is not replaced.
    wxRichTextImage* m_picture = nullptr;
    wxRichTextObject* m_footnote = nullptr;
    wxRichTextBox* m_box = nullptr;
};

TEST_F(GoToTargetTest, BookmarkLinksSelectTheirWholeRun)
{
    // "See " has four characters, so the link begins four positions into its paragraph. "the link"
    // has eight, which gives the range end of linkStart + 8, one past the last letter.
    const long linkStart = Paragraph(2)->GetRange().GetStart() + 4;
    // The name is accepted with and without its prefix, and both must lead to the same selection.
    for (const char* name : {"chapter2", "bookmark:chapter2"}) {
        SCOPED_TRACE(name);
        m_ctrl->SetInsertionPoint(0);
        ASSERT_TRUE(m_container->GoToTarget(name));
        EXPECT_EQ(m_ctrl->GetFocusObject(), &m_ctrl->GetBuffer());
        EXPECT_EQ(m_ctrl->GetStringSelection(), wxString("the link"));
        EXPECT_EQ(m_ctrl->GetSelectionRange(), wxRichTextRange(linkStart, linkStart + 8));
    }
}

TEST_F(GoToTargetTest, AnObjectIdWinsOverAParagraphIdWhereverThatLies)
{
    ASSERT_TRUE(m_container->GoToTarget("shared"));
    // Paragraph 1 comes earlier in the document, so a search that stopped at the first match would
    // end there. The caret at the picture shows that objects are preferred wherever they lie.
    EXPECT_EQ(m_ctrl->GetInsertionPoint(), m_picture->GetRange().GetStart());
    EXPECT_FALSE(m_ctrl->HasSelection());
}

TEST_F(GoToTargetTest, ParagraphIdsAndFootnotesAreReached)
{
    ASSERT_TRUE(m_container->GoToTarget("only-para"));
    EXPECT_EQ(m_ctrl->GetInsertionPoint(), Paragraph(4)->GetRange().GetStart());

    // Either of the two bookmark names leads to the same footnote.
    for (const char* name : {"note-start", "bookmark:note-end"}) {
        SCOPED_TRACE(name);
        m_ctrl->SetInsertionPoint(0);
        ASSERT_TRUE(m_container->GoToTarget(name));
        const long start = m_footnote->GetRange().GetStart();
        // A field takes up a single position however long its note is, so the selection is one
        // wide.
        EXPECT_EQ(m_ctrl->GetSelectionRange(), wxRichTextRange(start, start + 1));
    }
}

TEST_F(GoToTargetTest, TargetsInsideBoxesMoveTheFocusIntoTheBox)
{
    ASSERT_TRUE(m_container->GoToTarget("boxed"));
    EXPECT_EQ(m_ctrl->GetFocusObject(), m_box);
    // Positions are counted within the object that has the focus, so 0 is the start of the box and
    // not of the document.
    EXPECT_EQ(m_ctrl->GetInsertionPoint(), 0);
    EXPECT_TRUE(WaitFor([&] { return m_ctrl->HasFocus(); }));
}

TEST_F(GoToTargetTest, UnknownOrEmptyNamesFindNothing)
{
    EXPECT_FALSE(m_container->GoToTarget("nowhere"));
    EXPECT_FALSE(m_container->GoToTarget(""));
    // Taking the prefix away leaves an empty name. It has to be refused like the empty one above,
    // or it could match objects that simply have no Id.
    EXPECT_FALSE(m_container->GoToTarget("bookmark:"));
    EXPECT_EQ(m_ctrl->GetInsertionPoint(), 0);
}

TEST_F(RichTextEditorContainerTest, FormattingGoesThroughAutomaticStylesUnlessSwitchedOff)
{
    m_ctrl->BeginParagraphStyle("Body");
    m_ctrl->WriteText("Some words here");
    m_ctrl->EndParagraphStyle();

    m_ctrl->SetSelection(0, 4);
    ASSERT_TRUE(m_container->ApplyStyleToSelection(Bold(), false, false));
    wxRichTextAttr style;
    // Position 1 lies within "Some", the four characters just selected.
    m_ctrl->GetStyle(1, style);
    EXPECT_EQ(style.GetFontWeight(), wxFONTWEIGHT_BOLD);
    // The bold is there as before, but it comes with a character style whose name marks it as
    // automatic.
    EXPECT_TRUE(IsAutomaticStyleName(style.GetCharacterStyleName())) << style.GetCharacterStyleName();

    m_container->SetUseAutomaticStyles(false);
    // "Some words here" has "words" at 5 to 9. The checks look at 6, inside the range, and at 11,
    // the "h" of "here", which must stay plain.
    ASSERT_TRUE(m_container->ApplyStyleToRange(wxRichTextRange(5, 10), Bold(), false, false));
    wxRichTextAttr direct;
    m_ctrl->GetStyle(6, direct);
    EXPECT_EQ(direct.GetFontWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_FALSE(IsAutomaticStyleName(direct.GetCharacterStyleName()));
    m_ctrl->GetStyle(11, direct);
    EXPECT_NE(direct.GetFontWeight(), wxFONTWEIGHT_BOLD);

    // With editing switched off the selection is left as it is.
    m_container->EnableEditing(false);
    m_ctrl->SetSelection(11, 15);
    // The return value tells the caller that nothing was applied, and position 12, inside the
    // selected "here", confirms it.
    EXPECT_FALSE(m_container->ApplyStyleToSelection(Bold(), false, false));
    m_ctrl->GetStyle(12, direct);
    EXPECT_NE(direct.GetFontWeight(), wxFONTWEIGHT_BOLD);
}

TEST_F(RichTextEditorContainerTest, SelectionOrParagraphRangeAndListMembership)
{
    m_ctrl->WriteText("One");
    m_ctrl->Newline();
    m_ctrl->WriteText("Two");
    m_ctrl->SetSelection(1, 3);
    // The control is given an end one past the last character, but the range that comes back names
    // the last character itself: 1 to 3 becomes 1 to 2.
    EXPECT_EQ(m_container->GetSelectionOrParagraphRange(), wxRichTextRange(1, 2));
    m_ctrl->SelectNone();
    m_ctrl->SetInsertionPoint(5);
    // "One" and its paragraph end take positions 0 to 3, so "Two" begins at 4. Its letters reach
    // 6, and the paragraph's end mark at 7 is included.
    EXPECT_EQ(m_container->GetSelectionOrParagraphRange(), wxRichTextRange(4, 7));
    EXPECT_FALSE(m_container->IsSelectionInList());

    auto* bullets = new wxRichTextListStyleDefinition("Bullets");
    bullets->SetAttributes(0, 60, 60, wxTEXT_ATTR_BULLET_STYLE_STANDARD);
    m_sheet->AddListStyle(bullets);
    wxRichTextAttr list;
    list.SetListStyleName("Bullets");
    // The list style is set on the second paragraph alone, where the caret still stands at 5. With
    // nothing selected, the paragraph of the caret decides.
    Paragraph(1)->GetAttributes().Apply(list);
    EXPECT_TRUE(m_container->IsSelectionInList());
    // A selection reaching into a paragraph outside the list is not in it.
    m_ctrl->SetSelection(1, 6);
    // The selection from 1 to 6 begins in "One", which is not in the list, so one paragraph
    // outside is enough to say no.
    EXPECT_FALSE(m_container->IsSelectionInList());
}

TEST_F(RichTextEditorContainerTest, PicturesAreInsertedAtTheWidthTheWindowAllows)
{
    TempDir dir;
    const wxString wide = dir.File("wide.png");
    ASSERT_TRUE(wxImage(2000, 100).SaveFile(wide, wxBITMAP_TYPE_PNG));
    const wxString small = dir.File("small.png");
    ASSERT_TRUE(wxImage(40, 30).SaveFile(small, wxBITMAP_TYPE_PNG));

    // The sizes expected below are worked out from this width, so a different one stops the test
    // here and not with a puzzling picture size.
    ASSERT_EQ(m_container->GetSize().x, 800);
    ASSERT_TRUE(m_container->InsertImageFile(wide));
    auto* image = wxDynamicCast(m_ctrl->GetBuffer().GetLeafObjectAtPosition(0), wxRichTextImage);
    ASSERT_NE(image, nullptr);
    wxImage decoded;
    ASSERT_TRUE(image->GetImageBlock().Load(decoded));
    // Reduced from 2000 to the window's 800, the height follows in proportion: 100 * 800 / 2000 =
    // 40. The size is read from the stored data, so the picture itself was made smaller and not
    // merely its display.
    EXPECT_EQ(decoded.GetSize(), wxSize(800, 40));
    // The file name is kept without its folder.
    EXPECT_EQ(image->GetProperties().GetPropertyString("Name"), wxString("wide.png"));

    ASSERT_TRUE(m_container->InsertImageFile(small));
    // A picture takes one position, and the caret moved behind the first, so the second is found
    // at 1.
    image = wxDynamicCast(m_ctrl->GetBuffer().GetLeafObjectAtPosition(1), wxRichTextImage);
    ASSERT_NE(image, nullptr);
    ASSERT_TRUE(image->GetImageBlock().Load(decoded));
    // A picture that already fits keeps its size; it is not enlarged to the window's width.
    EXPECT_EQ(decoded.GetSize(), wxSize(40, 30));

    // The application's customisations decide the size when they are set.
    FixedCustomisations customisations;
    wxRichTextEditorContainerWindow::SetEditorCustomisations(&customisations);
    EXPECT_EQ(m_container->GetImageInsertionSize(wxImage(40, 30)), wxSize(30, 20));
}

TEST_F(RichTextEditorContainerTest, UnreadablePicturesAreRefused)
{
    TempDir dir;
    const wxString broken = dir.File("broken.png");
    // The extension is right but the data is not, so the refusal has to come from decoding the
    // file and not from its name.
    ASSERT_TRUE(quobe::test::WriteBytes(broken, quobe::test::Ascii("not a picture at all")));
    const wxString text = dir.File("notes.txt");
    ASSERT_TRUE(quobe::test::WriteBytes(text, quobe::test::Ascii("words")));
    // Failed loads report through wxLog, which may show messages in a program with windows. This
    // silences them until the end of the test.
    wxLogNull quiet;
    EXPECT_FALSE(m_container->InsertImageFile(broken));
    EXPECT_FALSE(m_container->InsertImageFile(text));
    EXPECT_FALSE(m_container->InsertImageFile(dir.File("missing.png")));
    EXPECT_TRUE(m_ctrl->GetValue().empty());

    // A container that was never given a control also refuses, and must do so without touching the
    // missing control.
    RecordingContainer bare(m_frame);
    EXPECT_FALSE(bare.InsertImageFile(broken));
}

TEST_F(RichTextEditorContainerTest, DroppedPicturesAreInsertedAndOtherFilesIgnored)
{
    TempDir dir;
    // The capital extension checks that picture files are recognised whatever the case of their
    // letters.
    const wxString picture = dir.File("dropped.PNG");
    ASSERT_TRUE(wxImage(20, 10).SaveFile(picture, wxBITMAP_TYPE_PNG));
    const wxString text = dir.File("notes.txt");
    ASSERT_TRUE(quobe::test::WriteBytes(text, quobe::test::Ascii("words")));

    // The toolkit's target for the control's own drags gives way to one that also takes files.
    ASSERT_NE(dynamic_cast<wxRichTextDropTarget*>(m_ctrl->GetDropTarget()), nullptr);
    wxDropTarget* target = m_container->SetupDropTarget();
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(m_ctrl->GetDropTarget(), target);
    // Asking again gives the same target. The window owns its drop target and deletes it when
    // another is set, so replacing it would invalidate the pointer already handed out.
    EXPECT_EQ(m_container->SetupDropTarget(), target);
    auto* files = dynamic_cast<wxRichTextFileDropTarget*>(target);
    ASSERT_NE(files, nullptr);
    EXPECT_EQ(files->GetContainer(), m_container);

    wxArrayString dropped;
    EXPECT_FALSE(files->OnDropFiles(0, 0, dropped));
    dropped.Add(text);
    dropped.Add(picture);
    // One picture among the files is enough for success; the text file before it does not stop the
    // rest.
    EXPECT_TRUE(files->OnDropFiles(0, 0, dropped));
    EXPECT_NE(wxDynamicCast(m_ctrl->GetBuffer().GetLeafObjectAtPosition(0), wxRichTextImage), nullptr);
    // The last position is 1, the length of a single picture, so the text file left nothing in the
    // document.
    EXPECT_EQ(m_ctrl->GetLastPosition(), 1);

    RecordingContainer bare(m_frame);
    // Without a control there is no window to attach a target to, so null is returned.
    EXPECT_EQ(bare.SetupDropTarget(), nullptr);
}

TEST_F(RichTextEditorContainerTest, PictureBrowserSettingsComeFromTheApplicationOrTheDefaults)
{
    wxImageBrowserSettings& defaults = wxRichTextEditorContainerWindow::GetDefaultImageBrowserSettings();
    // The default settings are shared by the whole process, so the folder is emptied first and not
    // assumed to be.
    defaults.SetFolder(wxEmptyString);
    EXPECT_EQ(m_container->GetImageBrowserRect(), wxRect(0, 0, 500, 400));
    EXPECT_EQ(m_container->GetImageBrowserSashPosition(), 180);
    // An empty default folder starts at the user's documents.
    EXPECT_EQ(m_container->GetImageBrowserFolder(), GetDocumentsFolder());
    m_container->SetImageBrowserSashPosition(220);
    // The container's setter writes through to the settings object, so the value is kept beyond
    // this window.
    EXPECT_EQ(defaults.GetSashPosition(), 220);

    wxImageBrowserSettings application;
    wxRichTextEditorContainerWindow::SetImageBrowserSettings(&application);
    // An empty folder in the application's settings is returned as it is; the documents folder
    // steps in for the defaults only.
    EXPECT_TRUE(m_container->GetImageBrowserFolder().empty());
    m_container->SetImageBrowserFolder("/pictures");
    m_container->SetImageBrowserRect(wxRect(10, 20, 300, 200));
    m_container->SetImageBrowserSashPosition(90);
    EXPECT_EQ(application.GetFolder(), wxString("/pictures"));
    EXPECT_EQ(application.GetRect(), wxRect(10, 20, 300, 200));
    EXPECT_EQ(m_container->GetImageBrowserSashPosition(), 90);
    // Still 220 and not 90: once the application has settings of its own, changes no longer reach
    // the defaults.
    EXPECT_EQ(defaults.GetSashPosition(), 220);

    // Creating a container hands its picture cache to the default settings.
    wxImageCache cache;
    // Declared after the cache, so the container is destroyed before the cache it points to.
    RecordingContainer withCache(m_frame, &cache);
    EXPECT_EQ(defaults.GetImageCache(), &cache);
    // The default settings live on after this test while the cache does not, so the pointer is
    // taken out again.
    defaults.SetImageCache(nullptr);
}

TEST_F(RichTextEditorContainerTest, FormatBarControlWidthsComeFromTheCustomisationsWhenSet)
{
    // A height of -1 is the toolkit's default coordinate, which leaves the height to the control.
    // Only the width depends on the id.
    EXPECT_EQ(m_container->GetFormatBarControlSize(7005), wxSize(170, -1));
    EXPECT_EQ(m_container->GetFormatBarControlSize(7006), wxSize(50, -1));
    EXPECT_EQ(m_container->GetFormatBarControlSize(7009), wxSize(160, -1));
    EXPECT_EQ(m_container->GetFormatBarControlSize(7001), wxSize(100, -1));
    FixedCustomisations customisations;
    wxRichTextEditorContainerWindow::SetEditorCustomisations(&customisations);
    EXPECT_EQ(GetEditorCustomisations(), &customisations);
    // The customisations replace both values: the width becomes 7006 - 7000 = 6 instead of 50, and
    // the height is now fixed at 21.
    EXPECT_EQ(m_container->GetFormatBarControlSize(7006), wxSize(6, 21));
}

TEST_F(RichTextEditorContainerTest, WindowAppearanceGoesToTheCustomisations)
{
    // One counter serves both bindings on the frame, so the numbers below add up over the test:
    // each step up is one event that the container let pass.
    int reachedFrame = 0;
    m_frame->Bind(
        wxEVT_MENU, [&](wxCommandEvent&) { ++reachedFrame; }, 7058);
    m_frame->Bind(wxEVT_CONTEXT_MENU, [&](wxContextMenuEvent&) { ++reachedFrame; });
    auto send = [&] {
        wxCommandEvent event(wxEVT_MENU, 7058);
        event.SetEventObject(m_container);
        m_container->GetEventHandler()->ProcessEvent(event);
    };

    // Without customisations neither the command nor the container's context menu is handled here.
    send();
    EXPECT_EQ(reachedFrame, 1);
    wxContextMenuEvent menu(wxEVT_CONTEXT_MENU, m_container->GetId(), wxDefaultPosition);
    menu.SetEventObject(m_container);
    m_container->GetEventHandler()->ProcessEvent(menu);
    EXPECT_EQ(reachedFrame, 2);

    FixedCustomisations customisations;
    wxRichTextEditorContainerWindow::SetEditorCustomisations(&customisations);
    send();
    EXPECT_EQ(customisations.m_appearanceWindow, m_container);
    // The count stays at 2, because an answered command ends at the container.
    EXPECT_EQ(reachedFrame, 2);
    // The customisations are still asked, but now say no. The command then goes on to the frame
    // just as if none were set.
    customisations.m_handlesAppearance = false;
    send();
    EXPECT_EQ(reachedFrame, 3);
}

TEST_F(RichTextEditorContainerTest, ContextMenuOutsideTheControlOffersWindowAppearance)
{
    FixedCustomisations customisations;
    wxRichTextEditorContainerWindow::SetEditorCustomisations(&customisations);
    std::vector<wxString> labels;
    m_container->Bind(wxEVT_MENU_OPEN, [&](wxMenuEvent& event) {
        if (wxMenu* menu = event.GetMenu())
            for (wxMenuItem* item : menu->GetMenuItems())
                labels.push_back(wxString::Format("%d %s", item->GetId(), item->GetItemLabel()));
        // Closes the popup so that PopupMenu returns.
        m_container->CallAfter([] { wxUIActionSimulator().Char(WXK_ESCAPE); });
    });
    wxContextMenuEvent menu(wxEVT_CONTEXT_MENU, m_container->GetId(), wxGetMousePosition());
    menu.SetEventObject(m_container);
    // A popup menu runs its own event loop, so this returns only after the menu has closed. By
    // then the labels have been collected.
    m_container->GetEventHandler()->ProcessEvent(menu);
    EXPECT_EQ(labels, std::vector<wxString>{"7058 Window &Appearance..."});
}

// The menu's items are chosen by sending them to the open menu, as a click does, then it is closed.
TEST_F(RichTextEditorContainerTest, DisplayFontSizeMenuShowsOverTheBarOrTheWindowAndSizesTheDisplayFont)
{
    // What was seen of one opened menu: the window it popped up over and its labels, with "-" for
    // a separator.
    struct Opened
    {
        wxWindow* over;
        std::vector<wxString> labels;
    };
    std::vector<Opened> opened;
    int choose = 0;
    auto onOpen = [&](wxMenuEvent& event) {
        // Skipping lets other handlers of the same event see it too.
        event.Skip();
        wxMenu* menu = event.GetMenu();
        // The frame hears of other menus as well; the one under test is recognised by its item
        // 7055.
        if (!menu || menu->FindItem(7055) == nullptr)
            return;
        Opened seen{menu->GetInvokingWindow(), {}};
        for (wxMenuItem* item : menu->GetMenuItems())
            seen.labels.push_back(item->IsSeparator() ? wxString("-") : item->GetItemLabel());
        opened.push_back(seen);
        // This has to be queued, since the menu is not yet showing while it announces itself. It
        // runs inside the popup's own loop, when the menu still exists, which makes the captured
        // pointer usable.
        m_container->CallAfter([menu, &choose] {
            // Zero stands for choosing nothing: the menu is just closed with Escape.
            if (choose)
                menu->SendEvent(choose);
            wxUIActionSimulator().Char(WXK_ESCAPE);
        });
    };
    auto send = [&](int item) {
        // Set before the command is sent, because processing it opens the menu and does not return
        // until the menu is closed.
        choose = item;
        wxCommandEvent event(wxEVT_MENU, 7056);
        event.SetEventObject(m_container);
        m_container->GetEventHandler()->ProcessEvent(event);
    };
    m_frame->Bind(wxEVT_MENU_OPEN, onOpen);

    const std::vector<wxString> labels{"&Larger", "&Smaller", "-", "&More..."};
    send(7055);
    ASSERT_EQ(opened.size(), 1u);
    // With no bar the menu pops up over the frame and not over the container itself.
    EXPECT_EQ(opened[0].over, m_frame);
    EXPECT_EQ(opened[0].labels, labels);
    send(7054);
    send(7057);
    send(0);
    // Four menus were opened but only three changes recorded: 7055 gave 1, 7054 gave -1 and 7057
    // gave 0, while the last was closed without a choice.
    EXPECT_EQ(m_container->m_fontSizeChanges, (std::vector<int>{1, -1, 0}));

    // A hidden bar leaves the menu to the window; a shown one takes it.
    // The menu's open event comes up to the frame from the bar too.
    auto* bar = new wxCustomisableToolBar(m_container, wxID_ANY);
    bar->Hide();
    m_container->SetFormatBar(bar);
    send(0);
    ASSERT_EQ(opened.size(), 5u);
    EXPECT_EQ(opened.back().over, m_frame);
    bar->Show();
    send(7055);
    ASSERT_EQ(opened.size(), 6u);
    EXPECT_EQ(opened.back().over, bar);
    EXPECT_EQ(m_container->m_fontSizeChanges, (std::vector<int>{1, -1, 0, 1}));
    // The container lets go of the bar before it is destroyed, so it is not left pointing at a
    // deleted window.
    m_container->SetFormatBar(nullptr);
    bar->Destroy();

    wxUpdateUIEvent update(7056);
    update.SetEventObject(m_container);
    m_container->GetEventHandler()->ProcessEvent(update);
    EXPECT_TRUE(update.GetEnabled());
    // The command follows the state of the control: with the control disabled there is no text
    // display whose font could be sized.
    m_ctrl->Enable(false);
    wxUpdateUIEvent disabled(7056);
    disabled.SetEventObject(m_container);
    m_container->GetEventHandler()->ProcessEvent(disabled);
    EXPECT_FALSE(disabled.GetEnabled());
    m_ctrl->Enable(true);
}

TEST_F(RichTextEditorContainerTest, SpeechCommandGoesToTheCustomisationsAndOnUpWhenNotAnswered)
{
    int reachedFrame = 0;
    m_frame->Bind(
        wxEVT_MENU, [&](wxCommandEvent&) { ++reachedFrame; }, 7053);
    auto send = [&] {
        wxCommandEvent event(wxEVT_MENU, 7053);
        event.SetEventObject(m_container);
        m_container->GetEventHandler()->ProcessEvent(event);
    };
    auto update = [&] {
        wxUpdateUIEvent event(7053);
        event.SetEventObject(m_container);
        m_container->GetEventHandler()->ProcessEvent(event);
        // A new update event counts as enabled, so both parts are needed: somebody must have set
        // the state, and set it to disabled. That is the trace FixedCustomisations leaves when it
        // answers.
        return event.GetSetEnabled() && !event.GetEnabled();
    };
    send();
    EXPECT_EQ(reachedFrame, 1);
    EXPECT_FALSE(update());

    FixedCustomisations customisations;
    wxRichTextEditorContainerWindow::SetEditorCustomisations(&customisations);
    send();
    EXPECT_EQ(customisations.m_speechWindow, m_container);
    // Still 1 from the first send, so the answered command did not travel on.
    EXPECT_EQ(reachedFrame, 1);
    EXPECT_TRUE(update());
    customisations.m_handlesSpeech = false;
    send();
    EXPECT_EQ(reachedFrame, 2);
    // The customisations are asked but decline, so the event comes back without an enabled state
    // having been set.
    EXPECT_FALSE(update());
}

TEST_F(RichTextEditorContainerTest, AutomaticStylesFindTheContainerAndItsFontSizeOffset)
{
    m_container->SetFontSizeOffset(3);
    wxAutomaticStylesHelper helper(m_ctrl);
    // The helper is given only the control and has to find the container around it by itself.
    EXPECT_EQ(helper.GetContainerWindow(), m_container);
    EXPECT_EQ(helper.GetFontSizeOffset(), 3);
}

TEST_F(RichTextEditorContainerTest, PastedPicturesAreScaledToTheContainer)
{
    ASSERT_TRUE(wxTheClipboard->Open());
    // The clipboard takes ownership of the data object. The picture has the proportions of the
    // wide file used above, so pasting must give the same 800 by 40 as inserting.
    wxTheClipboard->SetData(new wxBitmapDataObject(wxBitmap(wxImage(2000, 100))));
    wxTheClipboard->Close();
    m_ctrl->Paste();
    auto* image = wxDynamicCast(m_ctrl->GetBuffer().GetLeafObjectAtPosition(0), wxRichTextImage);
    ASSERT_NE(image, nullptr);
    wxImage decoded;
    ASSERT_TRUE(image->GetImageBlock().Load(decoded));
    EXPECT_EQ(decoded.GetSize(), wxSize(800, 40));
}

// A panel that answers to the container's class name without being one, as stand-ins in tests do.
class NameAlike : public wxPanel
{
public:
    explicit NameAlike(wxWindow* parent) : wxPanel(parent) {}
    // wxDynamicCast and IsKindOf go by this class information, so they would accept the panel and
    // yield a container pointer to something that is none. The C++ type is still NameAlike, which
    // is what has to decide.
    wxClassInfo* GetClassInfo() const override { return wxCLASSINFO(wxRichTextEditorContainerWindow); }
};

TEST_F(RichTextEditorContainerTest, TheControlReachesTheContainerHooksThroughItsServices)
{
    wxRichTextStyleSheet documentSheet;
    m_container->m_documentSheet = &documentSheet;
    const wxRichTextCtrlExServices& services = wxRichTextCtrlEx::GetServices();
    ASSERT_NE(services.containerStyleSheet, nullptr);
    EXPECT_EQ(m_ctrl->FindContainerWindow(), m_container);
    // Two different sheets: the one in use by the hosted control here, and the one the document
    // hook names on the next line.
    EXPECT_EQ(services.containerStyleSheet(m_container), m_sheet);
    EXPECT_EQ(services.containerDocumentStyleSheet(m_container), &documentSheet);
    // Twice the window's width, so both sides are halved: 1600 by 10 becomes 800 by 5.
    EXPECT_EQ(services.containerImageInsertionSize(m_container, wxImage(1600, 10)), wxSize(800, 5));
    services.containerStyleSheetChanged(m_container, m_sheet);
    EXPECT_EQ(m_container->m_changedSheets, std::vector<wxRichTextStyleSheet*>{m_sheet});
    services.containerResetStyleSheet(m_container, m_sheet);
    // Resetting the sheet ends in UpdateStyleControls, while the change notice before it went to
    // OnStyleSheetChanged.
    EXPECT_EQ(m_container->m_updatedSheets, std::vector<wxRichTextStyleSheet*>{m_sheet});

    // A window that only answers to the name is left alone.
    auto* alike = new NameAlike(m_frame);
    EXPECT_EQ(services.containerStyleSheet(alike), nullptr);
    // For a window that is no container the picture's own size comes back, so the caller can use
    // the result without a special case.
    EXPECT_EQ(services.containerImageInsertionSize(alike, wxImage(1600, 10)), wxSize(1600, 10));
    auto* inside = new wxRichTextCtrlEx(alike, wxID_ANY);
    EXPECT_EQ(wxAutomaticStylesHelper(inside).GetContainerWindow(), nullptr);
}

TEST_F(RichTextEditorContainerTest, CompanionWindowsForgetEachOtherWhenOneCloses)
{
    auto* companion = new RecordingContainer(m_frame);
    companion->SetPrimaryWindow(false);
    companion->SetSourceWindow(m_container);
    m_container->SetCompanionWindow(companion);
    companion->Destroy();
    // Destroying a child window deletes it at once, unlike a frame, so the link can be checked
    // without waiting.
    EXPECT_EQ(m_container->GetCompanionWindow(), nullptr);

    auto* source = new RecordingContainer(m_frame);
    source->SetCompanionWindow(m_container);
    m_container->SetSourceWindow(source);
    source->Destroy();
    // The same in the other direction: the window that names a source must forget it when the
    // source goes first.
    EXPECT_EQ(m_container->GetSourceWindow(), nullptr);
}

TEST_F(RichTextEditorContainerTest, ADestroyedControlLeavesNoDanglingEditor)
{
    // The sheet is detached here because TearDown can no longer do it for this control.
    m_ctrl->SetStyleSheet(nullptr);
    m_ctrl->Destroy();
    ASSERT_TRUE(WaitFor([&] { return m_container->GetRichTextCtrl() == nullptr; }));
    // TearDown needs a live control in m_ctrl, so another one is made. It is not handed to the
    // container, which therefore still has no editor and must not adopt a child on its own.
    m_ctrl = new wxRichTextCtrlEx(m_container, wxID_ANY);
    EXPECT_EQ(m_container->GetEditorWindow(), nullptr);
    // Laying out without an editor must simply do nothing to one, since sizes can change at any
    // time after the control has gone.
    m_container->LayoutWindows();
    EXPECT_FALSE(m_container->GoToTarget("anything"));
    EXPECT_FALSE(m_container->SetContent(wxRichTextBuffer(), m_sheet));
}

} // namespace
