// The formatting commands of the editor container, as menus, tools and keys send them: each over a
// selection or the caret, what it leaves on the text and its styles, its check mark and its undo step.
#include "richtextutils/wxRichTextEditorContainerWindow.h"

#include "richtextutils/AutomaticStyles.h"
#include "richtextutils/DefaultStyleSheet.h"
#include "support/GuiTestSupport.h"

#include <gtest/gtest.h>
#include <wx/cmdproc.h>
#include <wx/frame.h>
#include <wx/richtext/richtextstyles.h>

#include <functional>

namespace {

using quobe::test::WaitFor;
using W = wxRichTextEditorContainerWindow;

class EditorContainerCommandsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        wxRichTextCtrlEx::SetServices(wxRichTextCtrlExServices());
        m_sheet = new wxRichTextStyleSheet;
        CreateDefaultStyles(m_sheet, 12);
        m_frame = new wxFrame(nullptr, wxID_ANY, "Editor");
        m_frame->SetClientSize(600, 400);
        m_container = new wxRichTextEditorContainerWindow(wxS("Format Bar"), nullptr, m_frame);
        m_ctrl = new wxRichTextCtrlEx(m_container, wxID_ANY, wxEmptyString, wxDefaultPosition,
                                      wxSize(100, 100), wxRE_MULTILINE | wxBORDER_NONE);
        m_ctrl->SetStyleSheet(m_sheet);
        m_container->SetRichTextCtrl(m_ctrl);
        m_frame->Show();
        ASSERT_TRUE(WaitFor([&] { return m_ctrl->IsShownOnScreen(); }));
        // "Some words here" then "Second line": paragraphs start at 0 and 16.
        m_ctrl->WriteText("Some words here");
        m_ctrl->Newline();
        m_ctrl->WriteText("Second line");
        m_ctrl->GetCommandProcessor()->ClearCommands();
    }
    void TearDown() override
    {
        m_ctrl->SetStyleSheet(nullptr);
        m_frame->Destroy();
        WaitFor([] { return wxTopLevelWindows.IsEmpty(); });
        delete m_sheet;
    }

    void Run(int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(m_container);
        m_container->GetEventHandler()->ProcessEvent(event);
    }
    bool Checked(int id)
    {
        wxUpdateUIEvent event(id);
        m_container->GetEventHandler()->ProcessEvent(event);
        return event.GetChecked();
    }
    bool Enabled(int id)
    {
        wxUpdateUIEvent event(id);
        m_container->GetEventHandler()->ProcessEvent(event);
        return event.GetEnabled();
    }
    wxRichTextAttr StyleAt(long position)
    {
        wxRichTextAttr attr;
        m_ctrl->GetStyle(position, attr);
        return attr;
    }
    wxRichTextAttr ParagraphAt(long position)
    {
        return m_ctrl->GetBuffer().GetParagraphAtPosition(position)->GetAttributes();
    }
    size_t Steps() { return m_ctrl->GetCommandProcessor()->GetCommands().GetCount(); }

    wxRichTextStyleSheet* m_sheet = nullptr;
    wxFrame* m_frame = nullptr;
    wxRichTextEditorContainerWindow* m_container = nullptr;
    wxRichTextCtrlEx* m_ctrl = nullptr;
};

// A character command over the word "Some": the word takes the attribute through an automatic
// style, the next word does not, the item is checked, it is one undo step and undo takes it back.
struct CharacterCase
{
    const char* name;
    int id;
    std::function<bool(const wxRichTextAttr&)> has;
};

const CharacterCase kCharacterCases[] = {
    {"bold", W::ID_BOLD, [](const wxRichTextAttr& a) { return a.GetFontWeight() == wxFONTWEIGHT_BOLD; }},
    {"italic", W::ID_ITALIC, [](const wxRichTextAttr& a) { return a.GetFontStyle() == wxFONTSTYLE_ITALIC; }},
    {"underline", W::ID_UNDERLINE, [](const wxRichTextAttr& a) { return a.GetFontUnderlined(); }},
    {"superscript", W::ID_SUPERSCRIPT,
     [](const wxRichTextAttr& a) { return (a.GetTextEffects() & wxTEXT_ATTR_EFFECT_SUPERSCRIPT) != 0; }},
    {"subscript", W::ID_SUBSCRIPT,
     [](const wxRichTextAttr& a) { return (a.GetTextEffects() & wxTEXT_ATTR_EFFECT_SUBSCRIPT) != 0; }},
    {"strikethrough", W::ID_STRIKETHROUGH,
     [](const wxRichTextAttr& a) { return (a.GetTextEffects() & wxTEXT_ATTR_EFFECT_STRIKETHROUGH) != 0; }},
    {"capitals", W::ID_CAPITALS,
     [](const wxRichTextAttr& a) { return (a.GetTextEffects() & wxTEXT_ATTR_EFFECT_CAPITALS) != 0; }},
    {"small capitals", W::ID_SMALL_CAPITALS,
     [](const wxRichTextAttr& a) { return (a.GetTextEffects() & wxTEXT_ATTR_EFFECT_SMALL_CAPITALS) != 0; }},
};

TEST_F(EditorContainerCommandsTest, CharacterCommandsOnASelectionAreOneUndoableStepEach)
{
    for (const CharacterCase& c : kCharacterCases) {
        SCOPED_TRACE(c.name);
        m_ctrl->GetCommandProcessor()->ClearCommands();
        m_ctrl->SetSelection(0, 4);
        EXPECT_FALSE(Checked(c.id));
        const size_t before = Steps();
        Run(c.id);
        EXPECT_TRUE(c.has(StyleAt(1)));
        EXPECT_TRUE(IsAutomaticStyleName(StyleAt(1).GetCharacterStyleName()))
            << StyleAt(1).GetCharacterStyleName();
        EXPECT_FALSE(c.has(StyleAt(6)));
        EXPECT_TRUE(Checked(c.id));
        EXPECT_EQ(before + 1, Steps());
        EXPECT_EQ("Some words here\nSecond line", m_ctrl->GetValue());
        // The same command again takes it off.
        Run(c.id);
        EXPECT_FALSE(c.has(StyleAt(1)));
        m_ctrl->Undo();
        EXPECT_TRUE(c.has(StyleAt(1)));
        m_ctrl->Undo();
        EXPECT_FALSE(c.has(StyleAt(1)));
        m_ctrl->Redo();
        EXPECT_TRUE(c.has(StyleAt(1)));
        m_ctrl->Undo();
    }
}

TEST_F(EditorContainerCommandsTest, CharacterCommandsWithoutASelectionSetOnlyTheTypingStyle)
{
    for (const CharacterCase& c : kCharacterCases) {
        SCOPED_TRACE(c.name);
        m_ctrl->SelectNone();
        m_ctrl->SetInsertionPoint(5);
        const size_t before = Steps();
        Run(c.id);
        EXPECT_EQ(before, Steps()) << "nothing in the text changed";
        EXPECT_FALSE(c.has(StyleAt(5)));
        EXPECT_TRUE(c.has(m_ctrl->GetDefaultStyleEx()));
        Run(c.id);
        EXPECT_FALSE(c.has(m_ctrl->GetDefaultStyleEx()));
    }
}

// Typing with a command on, then off again without a selection, as a writer does with Ctrl+B: the
// words typed after switching it off are plain again, though the character before the caret is not.
TEST_F(EditorContainerCommandsTest, ACommandSwitchedOffWhileTypingLeavesTheNextWordsPlain)
{
    for (const CharacterCase& c : kCharacterCases) {
        SCOPED_TRACE(c.name);
        m_ctrl->SelectNone();
        m_ctrl->SetInsertionPoint(5);
        Run(c.id);
        m_ctrl->WriteText("on");
        Run(c.id);
        m_ctrl->WriteText("off");
        EXPECT_TRUE(c.has(StyleAt(5)));
        EXPECT_FALSE(c.has(StyleAt(8))) << "typed after switching it off";
        m_ctrl->SetValue("Some words here");
        m_ctrl->SetDefaultStyle(wxRichTextAttr());
    }
}

TEST_F(EditorContainerCommandsTest, SuperscriptReplacesSubscriptAndCapitalsKeepSmallCapitals)
{
    m_ctrl->SetSelection(0, 4);
    Run(W::ID_SUBSCRIPT);
    Run(W::ID_SUPERSCRIPT);
    EXPECT_EQ(wxTEXT_ATTR_EFFECT_SUPERSCRIPT,
              StyleAt(1).GetTextEffects() & (wxTEXT_ATTR_EFFECT_SUPERSCRIPT | wxTEXT_ATTR_EFFECT_SUBSCRIPT));
    Run(W::ID_SMALL_CAPITALS);
    EXPECT_TRUE(StyleAt(1).GetTextEffects() & wxTEXT_ATTR_EFFECT_SMALL_CAPITALS);
    Run(W::ID_CAPITALS);
    EXPECT_TRUE(StyleAt(1).GetTextEffects() & wxTEXT_ATTR_EFFECT_SMALL_CAPITALS);
    EXPECT_TRUE(StyleAt(1).GetTextEffects() & wxTEXT_ATTR_EFFECT_CAPITALS);
}

// Paragraph commands at the caret in the first paragraph: only that paragraph changes.
struct ParagraphCase
{
    const char* name;
    int id;
    std::function<bool(const wxRichTextAttr&)> has;
};

const ParagraphCase kParagraphCases[] = {
    {"centre", W::ID_ALIGN_CENTRE,
     [](const wxRichTextAttr& a) { return a.GetAlignment() == wxTEXT_ALIGNMENT_CENTRE; }},
    {"right", W::ID_ALIGN_RIGHT,
     [](const wxRichTextAttr& a) { return a.GetAlignment() == wxTEXT_ALIGNMENT_RIGHT; }},
    {"justify", W::ID_ALIGN_JUSTIFY,
     [](const wxRichTextAttr& a) { return a.GetAlignment() == wxTEXT_ALIGNMENT_JUSTIFIED; }},
    {"one and a half", W::ID_LINE_SPACING_HALF,
     [](const wxRichTextAttr& a) { return a.GetLineSpacing() == 15; }},
    {"double", W::ID_LINE_SPACING_DOUBLE, [](const wxRichTextAttr& a) { return a.GetLineSpacing() == 20; }},
    {"bulleted", W::ID_BULLETED_LIST,
     [](const wxRichTextAttr& a) { return a.GetListStyleName() == "Bullet List 1" && a.HasBulletStyle(); }},
    {"numbered", W::ID_NUMBERED_LIST,
     [](const wxRichTextAttr& a) {
         return a.GetListStyleName() == "Numbered List 1" && a.GetBulletNumber() == 1;
     }},
};

TEST_F(EditorContainerCommandsTest, ParagraphCommandsAtTheCaretChangeItsParagraphInOneStep)
{
    for (const ParagraphCase& c : kParagraphCases) {
        SCOPED_TRACE(c.name);
        m_ctrl->GetCommandProcessor()->ClearCommands();
        m_ctrl->SelectNone();
        m_ctrl->SetInsertionPoint(3);
        const size_t before = Steps();
        Run(c.id);
        EXPECT_TRUE(c.has(StyleAt(3)));
        EXPECT_FALSE(c.has(StyleAt(18))) << "the second paragraph is left alone";
        EXPECT_TRUE(Checked(c.id));
        EXPECT_EQ(before + 1, Steps());
        m_ctrl->Undo();
        EXPECT_FALSE(c.has(StyleAt(3)));
    }
}

TEST_F(EditorContainerCommandsTest, ListsToggleAndClearOverASelectionOfParagraphs)
{
    m_ctrl->SetSelection(2, 20);
    Run(W::ID_NUMBERED_LIST);
    EXPECT_EQ(1, ParagraphAt(2).GetBulletNumber());
    EXPECT_EQ(2, ParagraphAt(20).GetBulletNumber());
    EXPECT_EQ("Numbered List 1", ParagraphAt(20).GetListStyleName());
    EXPECT_TRUE(Enabled(W::ID_CLEAR_LIST));
    Run(W::ID_NUMBERED_LIST);
    EXPECT_TRUE(ParagraphAt(2).GetListStyleName().empty());
    Run(W::ID_BULLETED_LIST);
    EXPECT_EQ("Bullet List 1", ParagraphAt(20).GetListStyleName());
    Run(W::ID_CLEAR_LIST);
    EXPECT_TRUE(ParagraphAt(20).GetListStyleName().empty());
    EXPECT_FALSE(Enabled(W::ID_CLEAR_LIST));
}

TEST_F(EditorContainerCommandsTest, IndentStepsByOneCentimetreAndNeverBelowZero)
{
    m_ctrl->SetInsertionPoint(3);
    Run(W::ID_INDENT_MORE);
    EXPECT_EQ(100, ParagraphAt(3).GetLeftIndent());
    Run(W::ID_INDENT_MORE);
    EXPECT_EQ(200, ParagraphAt(3).GetLeftIndent());
    Run(W::ID_INDENT_LESS);
    Run(W::ID_INDENT_LESS);
    EXPECT_EQ(0, ParagraphAt(3).GetLeftIndent());
    const size_t before = Steps();
    Run(W::ID_INDENT_LESS);
    EXPECT_EQ(before, Steps()) << "nothing to take off";
}

TEST_F(EditorContainerCommandsTest, WithoutEditingEveryCommandIsDisabledAndChangesNothing)
{
    m_container->EnableEditing(false);
    m_ctrl->SetSelection(0, 4);
    for (int id : {W::ID_BOLD, W::ID_ALIGN_CENTRE, W::ID_BULLETED_LIST, W::ID_INDENT_MORE}) {
        EXPECT_FALSE(Enabled(id)) << id;
        Run(id);
    }
    EXPECT_EQ(0u, Steps());
    EXPECT_NE(wxFONTWEIGHT_BOLD, StyleAt(1).GetFontWeight());
}

} // namespace
