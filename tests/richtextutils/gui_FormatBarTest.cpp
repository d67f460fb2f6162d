// The container's format bar: built from its registry, the style, size and face boxes following the
// caret and applying what is picked, and the size box's parsing and typing hold.
#include "richtextutils/wxRichTextEditorContainerWindow.h"

#include "richtextutils/DefaultStyleSheet.h"
#include "richtextutils/wxRichTextFontComboBoxes.h"
#include "support/GuiTestSupport.h"
#include "ui/wxCustomisableToolBar.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <wx/clipbrd.h>
#include <wx/frame.h>
#include <wx/richtext/richtextstyles.h>
#include <wx/time.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

namespace {

using quobe::test::WaitFor;
using W = wxRichTextEditorContainerWindow;

class FormatBarTest : public testing::Test
{
protected:
    void SetUp() override
    {
        wxRichTextCtrlEx::SetServices(wxRichTextCtrlExServices());
        m_sheet = new wxRichTextStyleSheet;
        CreateDefaultStyles(m_sheet, 12);
        m_info = new wxToolBarCustomisationInfo(wxT("Text Section"));
        W::AddDefaultFormatBarTools(m_info);
        m_manager.AddInfo(m_info);
        W::SetCustomisationManager(&m_manager);
        m_frame = new wxFrame(nullptr, wxID_ANY, "Editor");
        m_frame->SetClientSize(900, 400);
        m_container = new W(wxT("Text Section"), nullptr, m_frame);
        m_ctrl = new wxRichTextCtrlEx(m_container, wxID_ANY, wxEmptyString, wxDefaultPosition,
                                      wxSize(100, 100), wxRE_MULTILINE | wxBORDER_NONE);
        m_ctrl->SetStyleSheet(m_sheet);
        m_container->SetRichTextCtrl(m_ctrl);
        ASSERT_TRUE(m_container->RecreateFormatBar(wxTB_FLAT | wxTB_HORIZONTAL));
        m_frame->Show();
        ASSERT_TRUE(WaitFor([&] { return m_ctrl->IsShownOnScreen(); }));
        m_ctrl->WriteText("First paragraph");
        m_ctrl->Newline();
        m_ctrl->WriteText("Second paragraph");
    }
    void TearDown() override
    {
        m_ctrl->SetStyleSheet(nullptr);
        m_frame->Destroy();
        WaitFor([] { return wxTopLevelWindows.IsEmpty(); });
        W::SetCustomisationManager(nullptr);
        delete m_sheet;
    }
    bool Update(int id)
    {
        wxUpdateUIEvent event(id);
        event.SetEventObject(m_container);
        m_container->GetEventHandler()->ProcessEvent(event);
        return event.GetEnabled();
    }
    // A fresh attribute each time: the control merges into the one it is given.
    wxRichTextAttr StyleAt(long position)
    {
        wxRichTextAttr attr;
        m_ctrl->GetStyle(position, attr);
        return attr;
    }
    void Send(wxEventType type, int id)
    {
        wxCommandEvent event(type, id);
        event.SetEventObject(m_container);
        m_container->GetEventHandler()->ProcessEvent(event);
    }

    wxToolBarCustomisationManager m_manager;
    wxToolBarCustomisationInfo* m_info = nullptr;
    wxRichTextStyleSheet* m_sheet = nullptr;
    wxFrame* m_frame = nullptr;
    W* m_container = nullptr;
    wxRichTextCtrlEx* m_ctrl = nullptr;
};

TEST_F(FormatBarTest, TheDefaultRegistryBuildsTheShownToolsAndTheThreeBoxes)
{
    wxCustomisableToolBar* bar = m_container->GetFormatBar();
    ASSERT_TRUE(bar);
    EXPECT_TRUE(bar->IsShown());
    EXPECT_EQ(bar->GetCustomisationName(), wxT("Text Section"));
    EXPECT_TRUE(m_container->HasBar(bar));
    // Tall enough for its boxes, above the text.
    EXPECT_GE(bar->GetSize().y, m_container->GetStyleCombo()->GetSize().y);
    EXPECT_GE(m_ctrl->GetPosition().y, bar->GetSize().y);
    for (int id : std::initializer_list<int>{5031, 5032, 5033, 5007, 5008, W::ID_BOLD, W::ID_ITALIC,
                                             W::ID_UNDERLINE, W::ID_ALIGN_LEFT, W::ID_INDENT_MORE,
                                             W::ID_BULLETED_LIST, W::ID_NUMBERED_LIST})
        EXPECT_TRUE(bar->FindById(id)) << id;
    for (int hidden :
         std::initializer_list<int>{W::ID_SUPERSCRIPT, W::ID_SUBSCRIPT, W::ID_CAPITALS, W::ID_SMALL_CAPITALS,
                                    W::ID_STRIKETHROUGH, W::ID_LINE_SPACING_SINGLE})
        EXPECT_FALSE(bar->FindById(hidden)) << hidden;
    EXPECT_TRUE(bar->FindById(W::ID_BOLD)->CanBeToggled());
    ASSERT_TRUE(m_container->GetStyleCombo());
    ASSERT_TRUE(m_container->GetFontSizeCombo());
    ASSERT_TRUE(m_container->GetFontNameCombo());
    EXPECT_EQ(m_container->GetStyleCombo()->GetStyleSheet(), m_sheet);
    // The hidden spacing tools leave one separator between alignment and indent, not two.
    int separators = 0;
    for (size_t i = 0; i < bar->GetToolsCount(); ++i)
        if (bar->GetToolByPos(static_cast<int>(i))->IsSeparator())
            ++separators;
    EXPECT_EQ(separators, 6);
}

TEST_F(FormatBarTest, RebuildingReusesTheBarAndAHiddenRegistryHidesIt)
{
    wxCustomisableToolBar* bar = m_container->GetFormatBar();
    m_info->FindItemById(W::ID_STRIKETHROUGH)->SetEnabled(true);
    m_info->SetEnabled(false);
    ASSERT_TRUE(m_container->RecreateFormatBar(wxTB_FLAT | wxTB_HORIZONTAL));
    EXPECT_EQ(m_container->GetFormatBar(), bar);
    EXPECT_TRUE(bar->FindById(W::ID_STRIKETHROUGH));
    EXPECT_FALSE(bar->IsShown());
    m_info->SetEnabled(true);
    EXPECT_TRUE(m_container->UpdateFormatBarVisibility());
    EXPECT_TRUE(bar->IsShown());

    W::SetCustomisationManager(nullptr);
    EXPECT_FALSE(m_container->RecreateFormatBar(0));
    EXPECT_FALSE(m_container->UpdateFormatBarVisibility());
}

TEST_F(FormatBarTest, AStyleChosenInTheStyleBoxBecomesTheParagraphsStyle)
{
    m_ctrl->SetInsertionPoint(3);
    wxRichTextStyleDefinition* heading = m_sheet->FindParagraphStyle(wxT("Heading 1"));
    ASSERT_TRUE(heading);
    m_ctrl->ApplyStyle(heading);
    EXPECT_EQ(m_ctrl->GetBuffer().GetParagraphAtPosition(3)->GetAttributes().GetParagraphStyleName(),
              wxT("Heading 1"));
    EXPECT_NE(m_ctrl->GetBuffer().GetParagraphAtPosition(20)->GetAttributes().GetParagraphStyleName(),
              wxT("Heading 1"));
    EXPECT_TRUE(Update(W::ID_STYLE));
    m_container->EnableEditing(false);
    EXPECT_FALSE(Update(W::ID_STYLE));
}

TEST_F(FormatBarTest, TheSizeBoxFollowsTheCaretAndAppliesTypedSizes)
{
    wxRichTextFontSizeComboBox* size = m_container->GetFontSizeCombo();
    m_ctrl->SetSelection(0, 5);
    wxRichTextAttr big;
    big.SetFontPointSize(20);
    m_ctrl->SetStyle(0, 5, big);
    Update(W::ID_FONT_SIZE);
    EXPECT_EQ(size->GetValue(), wxT("20pt"));

    // Typed pixels switch the box and apply to the selection.
    size->ChangeValue(wxT("12px"));
    Send(wxEVT_TEXT_ENTER, W::ID_FONT_SIZE);
    EXPECT_EQ(size->GetUnits(), wxRichTextFontSizeComboBox::UnitsPixels);
    EXPECT_EQ(size->GetCount(), 20u);
    EXPECT_TRUE(StyleAt(2).HasFontPixelSize());
    EXPECT_EQ(StyleAt(2).GetFontSize(), 12);

    // A text without leading digits changes no size; an absurd one is refused.
    for (const wxChar* text : {wxT("big"), wxT("99999999pt")}) {
        size->ChangeValue(text);
        Send(wxEVT_TEXT_ENTER, W::ID_FONT_SIZE);
        EXPECT_EQ(StyleAt(2).GetFontSize(), 12) << text;
    }

    // A selection of mixed sizes empties the box.
    m_ctrl->SetSelection(0, 20);
    Update(W::ID_FONT_SIZE);
    EXPECT_TRUE(size->GetValue().empty());
}

TEST_F(FormatBarTest, ARecordedEditHoldsTheSizeTextForThreeSeconds)
{
    wxRichTextFontSizeComboBox* size = m_container->GetFontSizeCombo();
    size->ChangeValue(wxT("31"));
    NoteFontSizeEdited(size);
    m_ctrl->SetInsertionPoint(2);
    Update(W::ID_FONT_SIZE);
    EXPECT_EQ(size->GetValue(), wxT("31"));
    size->SetLastEditTime(wxGetLocalTime() - 4);
    Update(W::ID_FONT_SIZE);
    EXPECT_NE(size->GetValue(), wxT("31"));
}

TEST_F(FormatBarTest, TheFaceBoxListsInstalledFacesAndTakesUnknownOnesFromTheText)
{
    wxRichTextFontNameComboBox* faces = m_container->GetFontNameCombo();
    ASSERT_GT(faces->GetCount(), 0u);
    for (const wxString& face : W::GetFontFaceList())
        EXPECT_FALSE(face.StartsWith(wxT("@")));
    wxRichTextAttr odd;
    odd.SetFontFaceName(wxT("No Such Face Installed"));
    m_ctrl->SetStyle(0, 5, odd);
    m_ctrl->SetInsertionPoint(2);
    Update(W::ID_FONT_NAME);
    EXPECT_EQ(faces->GetValue(), wxT("No Such Face Installed"));

    // Choosing a face applies it to the selection.
    m_ctrl->SetSelection(6, 15);
    const int index = faces->FindString(W::GetFontFaceList()[0], true);
    faces->SetSelection(index);
    Send(wxEVT_COMBOBOX, W::ID_FONT_NAME);
    EXPECT_EQ(StyleAt(8).GetFontFaceName(), W::GetFontFaceList()[0]);
}

TEST(FontSizeComboBoxTest, ParsesSizesAndUnits)
{
    const struct
    {
        const wxChar* text;
        bool parsed;
        int size;
        int units;
    } cases[] = {
        {wxT("12pt"), true, 12, wxRichTextFontSizeComboBox::UnitsPoints},
        {wxT("14PX"), true, 14, wxRichTextFontSizeComboBox::UnitsPixels},
        {wxT("9"), true, 9, wxRichTextFontSizeComboBox::UnitsNone},
        {wxT("pt"), true, 0, wxRichTextFontSizeComboBox::UnitsPoints},
        {wxT(""), false, 0, wxRichTextFontSizeComboBox::UnitsNone},
    };
    for (const auto& c : cases) {
        int size = -1;
        int units = -1;
        EXPECT_EQ(wxRichTextFontSizeComboBox::ParseSize(c.text, size, units), c.parsed) << c.text;
        EXPECT_EQ(units, c.units) << c.text;
        if (c.parsed) {
            EXPECT_EQ(size, c.size) << c.text;
        }
    }
}

TEST(FontSizeComboBoxTest, ListsPointsOrPixelsAndKeepsItsText)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Sizes");
    auto* combo = new wxRichTextFontSizeComboBox(frame, wxID_ANY);
    ASSERT_EQ(combo->GetCount(), 26u);
    EXPECT_EQ(combo->GetString(0), wxT("5pt"));
    EXPECT_EQ(combo->GetString(25), wxT("30pt"));
    combo->ChangeValue(wxT("17pt"));
    combo->SetUnits(wxRichTextFontSizeComboBox::UnitsPixels);
    combo->UpdateItems();
    ASSERT_EQ(combo->GetCount(), 20u);
    EXPECT_EQ(combo->GetString(0), wxT("10px"));
    EXPECT_EQ(combo->GetString(19), wxT("200px"));
    EXPECT_EQ(combo->GetValue(), wxT("17pt"));
    frame->Destroy();
}

} // namespace

namespace {

// A click on the style box's button opens its list over the text and leaves the text and its undo
// steps alone.
TEST_F(FormatBarTest, ClickingTheStyleBoxOpensItsListAndChangesNoText)
{
    m_ctrl->SetValue(wxString());
    m_ctrl->GetCommandProcessor()->ClearCommands();
    m_ctrl->SetFocus();
    ASSERT_TRUE(WaitFor([&] { return wxWindow::FindFocus() == m_ctrl; }));
    wxUIActionSimulator simulator;
    simulator.Text("abc");
    ASSERT_TRUE(WaitFor([&] { return m_ctrl->GetValue() == "abc"; }));
    wxRichTextStyleComboCtrl* box = m_container->GetStyleCombo();
    simulator.MouseMove(box->ClientToScreen(wxPoint(box->GetSize().x - 10, box->GetSize().y / 2)));
    wxYield();
    simulator.MouseClick();
    EXPECT_TRUE(WaitFor([&] { return box->IsPopupShown(); }));
    EXPECT_EQ(m_ctrl->GetValue(), wxT("abc"));
    EXPECT_TRUE(m_ctrl->CanUndo());
    EXPECT_FALSE(m_ctrl->CanRedo());
    box->HidePopup();
}

} // namespace

namespace {

// The bar's clipboard and undo tools, as the toolbar sends them: each acts once on the control, and
// greys when editing is off.
TEST_F(FormatBarTest, ClipboardAndUndoToolsActOnTheControl)
{
    m_ctrl->SetValue(wxT("one two"));
    m_ctrl->GetCommandProcessor()->ClearCommands();
    m_ctrl->SetSelection(0, 4);
    Send(wxEVT_MENU, wxID_CUT);
    EXPECT_EQ(m_ctrl->GetValue(), wxT("two"));
    Send(wxEVT_MENU, wxID_UNDO);
    EXPECT_EQ(m_ctrl->GetValue(), wxT("one two"));
    Send(wxEVT_MENU, wxID_REDO);
    EXPECT_EQ(m_ctrl->GetValue(), wxT("two"));
    m_ctrl->SetInsertionPoint(3);
    Send(wxEVT_MENU, wxID_PASTE);
    EXPECT_EQ(m_ctrl->GetValue(), wxT("twoone "));
    EXPECT_TRUE(Update(wxID_UNDO));
    m_container->EnableEditing(false);
    for (int id : {wxID_CUT, wxID_COPY, wxID_PASTE, wxID_UNDO, wxID_REDO})
        EXPECT_FALSE(Update(id)) << id;
}

// The Paste tool is updated while idle events are sent to every window; waiting there for the
// clipboard's owner ran timers in a nested loop, which could close a tab under the walk and end the
// program. The tool follows the clipboard from answers that arrive later instead.
TEST_F(FormatBarTest, ThePasteToolFollowsTheClipboardWithoutWaitingForIt)
{
    // Offered by another program: only then does asking mean waiting for an answer.
    if (std::system("printf offered | xclip -selection clipboard >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xclip is not installed";
    EXPECT_TRUE(WaitFor([&] { return Update(wxID_PASTE); }));
    // No event loop runs inside the update: a timer already due does not fire there.
    bool fired = false;
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&fired](wxTimerEvent&) { fired = true; });
    timer.StartOnce(1);
    wxMilliSleep(20);
    EXPECT_TRUE(Update(wxID_PASTE));
    EXPECT_FALSE(fired);
    timer.Stop();
    m_ctrl->SetEditable(false);
    EXPECT_FALSE(Update(wxID_PASTE));
    m_ctrl->SetEditable(true);

    // Taken over (which ends the other program's offer) and emptied.
    ASSERT_TRUE(wxTheClipboard->Open());
    wxTheClipboard->SetData(new wxTextDataObject(wxT("taken")));
    wxTheClipboard->Clear();
    wxTheClipboard->Close();
    EXPECT_TRUE(WaitFor([&] { return !Update(wxID_PASTE); }));
}

} // namespace

namespace {

// Styles whose bases run in a circle or name a style that is not there are listed, shown and
// applied like any other: nothing hangs, and each keeps its own attributes.
TEST_F(FormatBarTest, StylesWithALoopOrAMissingBaseAreListedAndApplied)
{
    auto add = [&](const wxString& name, const wxString& base, int size) {
        auto* def = new wxRichTextParagraphStyleDefinition(name);
        def->SetBaseStyle(base);
        wxRichTextAttr attr;
        attr.SetFontPointSize(size);
        def->SetStyle(attr);
        m_sheet->AddParagraphStyle(def);
    };
    add(wxT("Loop A"), wxT("Loop B"), 17);
    add(wxT("Loop B"), wxT("Loop A"), 19);
    add(wxT("Orphan"), wxT("No Such Style"), 23);
    m_container->UpdateStyleControls(m_sheet);
    wxRichTextStyleComboCtrl* box = m_container->GetStyleCombo();
    box->ShowPopup();
    EXPECT_TRUE(WaitFor([&] { return box->IsPopupShown(); }));
    box->HidePopup();

    const struct
    {
        const wxChar* style;
        int size;
    } cases[] = {{wxT("Loop A"), 17}, {wxT("Loop B"), 19}, {wxT("Orphan"), 23}};
    for (const auto& c : cases) {
        m_ctrl->SetInsertionPoint(2);
        m_ctrl->SelectNone();
        ASSERT_TRUE(m_ctrl->ApplyStyle(m_sheet->FindParagraphStyle(c.style))) << c.style;
        EXPECT_EQ(m_ctrl->GetBuffer().GetParagraphAtPosition(2)->GetAttributes().GetParagraphStyleName(),
                  c.style);
        EXPECT_EQ(StyleAt(2).GetFontSize(), c.size) << c.style;
    }
}

} // namespace

namespace {

// Copy takes the selected characters and no more; cut removes and keeps the same ones.
TEST_F(FormatBarTest, CopyAndCutTakeExactlyTheSelection)
{
    m_ctrl->SetValue(wxT("Plain words"));
    m_ctrl->SetSelection(0, 6);
    m_ctrl->Copy();
    m_ctrl->SetInsertionPoint(m_ctrl->GetLastPosition());
    m_ctrl->SelectNone();
    m_ctrl->Paste();
    EXPECT_EQ(m_ctrl->GetValue(), wxT("Plain wordsPlain "));
    m_ctrl->SetSelection(6, 11);
    m_ctrl->Cut();
    EXPECT_EQ(m_ctrl->GetValue(), wxT("Plain Plain "));
    m_ctrl->SetInsertionPoint(0);
    m_ctrl->SelectNone();
    m_ctrl->Paste();
    EXPECT_EQ(m_ctrl->GetValue(), wxT("wordsPlain Plain "));
}

} // namespace

namespace {

// Text too long to lay out is refused with a message, and the section's text stays as it was.
TEST_F(FormatBarTest, APasteOfTooLongATextIsRefusedWithAMessage)
{
    m_ctrl->SetValue(wxT("Kept"));
    m_ctrl->SetInsertionPoint(4);
    ASSERT_TRUE(wxTheClipboard->Open());
    wxTheClipboard->SetData(new wxTextDataObject(wxString(wxT('x'), 6000000)));
    wxTheClipboard->Close();
    // The message as the user would be told it, kept here instead.
    struct Messages : wxLog
    {
        wxString text;
        void DoLogTextAtLevel(wxLogLevel, const wxString& message) override { text += message; }
    };
    auto* messages = new Messages;
    wxLog* previous = wxLog::SetActiveTarget(messages);
    m_ctrl->Paste();
    const wxString said = messages->text;
    wxLog::SetActiveTarget(previous);
    delete messages;
    EXPECT_TRUE(said.Contains(wxT("too long to paste"))) << said;
    EXPECT_EQ(m_ctrl->GetValue(), wxT("Kept"));

    ASSERT_TRUE(wxTheClipboard->Open());
    wxTheClipboard->SetData(new wxTextDataObject(wxT(" and more")));
    wxTheClipboard->Close();
    m_ctrl->Paste();
    EXPECT_EQ(m_ctrl->GetValue(), wxT("Kept and more"));
}

} // namespace
