// The formatting commands of the editor container, as menus, tools and keys send them: each over a
// selection or the caret, what it leaves on the text and its styles, its check mark and its undo step.
#include "richtextutils/wxRichTextEditorContainerWindow.h"

#include "richtextutils/AutomaticStyles.h"
#include "richtextutils/DefaultStyleSheet.h"
#include "formats/wxRichTextHTMLAdvHandler.h"
#include "support/GuiTestSupport.h"

#include <gtest/gtest.h>
#include <wx/cmdproc.h>
#include <wx/frame.h>
#include <wx/mstream.h>
#include <wx/richtext/richtextstyles.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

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

// Typing with commands switched on and off at the caret: a command id, or text written where the caret is.
struct TypingStep
{
    int id;
    const char* text;
};

std::vector<TypingStep> Steps(std::initializer_list<TypingStep> steps)
{
    return steps;
}
constexpr TypingStep Type(const char* text)
{
    return {0, text};
}
constexpr TypingStep Press(int id)
{
    return {id, nullptr};
}
// The caret goes one letter left and back, as the arrow keys take it: the typing style a command set
// no longer shows.
constexpr TypingStep kCaretMoved = {-1, nullptr};

// The character formatting a run of text carries itself, in a few words: "" when it carries none.
std::string Carried(const wxRichTextAttr& a)
{
    std::string s;
    auto add = [&s](const std::string& word) { s += (s.empty() ? "" : " ") + word; };
    if (a.HasCharacterStyleName() && !a.GetCharacterStyleName().empty())
        add("\"" + a.GetCharacterStyleName().utf8_string() + "\"");
    if (a.HasFontWeight())
        add(a.GetFontWeight() == wxFONTWEIGHT_BOLD ? "bold" : "not-bold");
    if (a.HasFontItalic())
        add(a.GetFontStyle() == wxFONTSTYLE_ITALIC ? "italic" : "not-italic");
    if (a.HasTextEffects()) {
        const int on = a.GetTextEffects() & a.GetTextEffectFlags();
        const int off = a.GetTextEffectFlags() & ~a.GetTextEffects();
        if (on & wxTEXT_ATTR_EFFECT_SUPERSCRIPT)
            add("superscript");
        if (off & wxTEXT_ATTR_EFFECT_SUPERSCRIPT)
            add("not-superscript");
    }
    return s;
}

class TypingStyleTest : public EditorContainerCommandsTest
{
protected:
    void SetUp() override
    {
        EditorContainerCommandsTest::SetUp();
        auto* strong = new wxRichTextCharacterStyleDefinition("Strong");
        strong->GetStyle().SetFontWeight(wxFONTWEIGHT_BOLD);
        m_sheet->AddCharacterStyle(strong);
        auto* emphasis = new wxRichTextCharacterStyleDefinition("Emphasis");
        emphasis->GetStyle().SetFontStyle(wxFONTSTYLE_ITALIC);
        m_sheet->AddCharacterStyle(emphasis);
    }
    // One paragraph of that style holding "Some ", the caret at its end and no typing style.
    void StartParagraph(const char* paragraphStyle)
    {
        m_ctrl->Clear();
        m_ctrl->SetDefaultStyle(wxRichTextAttr());
        m_ctrl->ApplyStyle(m_sheet->FindParagraphStyle(paragraphStyle));
        m_ctrl->WriteText("Some ");
        m_ctrl->SetInsertionPointEnd();
    }
    void Play(const std::vector<TypingStep>& steps, const char* characterStyle = nullptr)
    {
        if (characterStyle)
            m_ctrl->ApplyStyle(m_sheet->FindCharacterStyle(characterStyle));
        for (const TypingStep& step : steps) {
            if (step.text)
                m_ctrl->WriteText(step.text);
            else if (step.id == kCaretMoved.id) {
                m_ctrl->MoveLeft();
                m_ctrl->MoveRight();
            } else
                Run(step.id);
        }
    }
    wxRichTextAttr OwnStyleAt(long position)
    {
        wxRichTextAttr attr;
        m_ctrl->GetUncombinedStyle(position, attr);
        return attr;
    }
    // The paragraph as the Epub 3 page gives it.
    std::string Page()
    {
        wxRichTextHTMLAdvHandler handler;
        handler.SetFlags(wxRICHTEXT_HANDLER_NO_HEADER_FOOTER | wxRICHTEXT_HANDLER_USE_CSS |
                         wxRICHTEXT_HANDLER_HTML_STRICT);
        handler.m_lineEnding = 1;
        handler.SetHTMLLevel(5);
        handler.m_epubVersion = 300;
        handler.m_xhtml = true;
        wxMemoryOutputStream stream;
        if (!handler.SaveFile(&m_ctrl->GetBuffer(), stream))
            return "<save failed>";
        std::string bytes(stream.GetSize(), '\0');
        stream.CopyTo(bytes.data(), bytes.size());
        return bytes;
    }
    // The rules the page's style sheet gives the automatic styles the typing made.
    std::string AutomaticStyleRules()
    {
        wxRichTextHTMLAdvHandler handler;
        handler.SetFlags(wxRICHTEXT_HANDLER_NO_HEADER_FOOTER | wxRICHTEXT_HANDLER_USE_CSS |
                         wxRICHTEXT_HANDLER_HTML_STRICT);
        handler.SetHTMLLevel(5);
        handler.m_epubVersion = 300;
        std::string css;
        wxUTF8TextSink text(css);
        handler.WriteStyleSheet(m_sheet, text);
        std::string rules;
        for (size_t at = css.find("__And__"); at != std::string::npos; at = css.find("__And__", at + 1)) {
            const size_t start = css.rfind('\n', at) + 1;
            const size_t end = css.find("}\n", at);
            rules += css.substr(start, end + 2 - start);
            at = end;
        }
        return rules;
    }
    void RemoveAutomaticStyles()
    {
        for (size_t i = m_sheet->GetCharacterStyleCount(); i-- > 0;) {
            wxRichTextCharacterStyleDefinition* def = m_sheet->GetCharacterStyle(i);
            if (IsAutomaticStyleName(def->GetName()))
                m_sheet->RemoveCharacterStyle(def, true);
        }
    }
};

// What the words typed after a command was switched on and off again carry, and what the page says of
// them: a switch-off is said only where the paragraph or the character style would otherwise give the
// effect.
struct SwitchOffCase
{
    const char* name;
    const char* paragraphStyle;
    // Set as the typing style before the steps; nullptr for none.
    const char* characterStyle;
    std::vector<TypingStep> steps;
    // What "on" and "off", the two words typed, carry.
    const char* onCarries;
    const char* offCarries;
    const char* page;
    // The style sheet's rules for the automatic styles the words carry.
    const char* rules;
};

const SwitchOffCase kSwitchOffCases[] = {
    {"BoldInAPlainParagraph", "Normal", nullptr,
     Steps({Press(W::ID_BOLD), Type("on"), Press(W::ID_BOLD), Type("off")}), "\"Current + Bold\" bold", "",
     "<p class=\"P_Normal\">Some <b>on</b>off</p>\n", ".C_Current__And__Bold {\nfont-weight: bold;\n}\n"},
    {"ItalicInAPlainParagraph", "Normal", nullptr,
     Steps({Press(W::ID_ITALIC), Type("on"), Press(W::ID_ITALIC), Type("off")}),
     "\"Current + Italic\" italic", "", "<p class=\"P_Normal\">Some <i>on</i>off</p>\n",
     ".C_Current__And__Italic {\nfont-style: italic;\n}\n"},
    {"SuperscriptInAPlainParagraph", "Normal", nullptr,
     Steps({Press(W::ID_SUPERSCRIPT), Type("on"), Press(W::ID_SUPERSCRIPT), Type("off")}),
     "\"Current + Superscript\" superscript", "",
     "<p class=\"P_Normal\">Some <span style=\"font-size: 0.75em; vertical-align: "
     "super;\">on</span>off</p>\n",
     ".C_Current__And__Superscript {\nfont-size: 0.75em;\nvertical-align: super;\n}\n"},
    {"BoldOffKeepsItalicOn", "Normal", nullptr,
     Steps({Press(W::ID_BOLD), Press(W::ID_ITALIC), Type("on"), Press(W::ID_BOLD), Type("off")}),
     "\"Current + Bold + Italic\" bold italic", "\"Current + Italic\" italic",
     "<p class=\"P_Normal\">Some <b><i>on</i></b><i>off</i></p>\n",
     ".C_Current__And__Bold {\nfont-weight: bold;\n}\n.C_Current__And__Bold__And__Italic {\nfont-weight: "
     "bold;\nfont-style: italic;\n}\n.C_Current__And__Italic {\nfont-style: italic;\n}\n"},
    // In a bold heading it is bold that comes back without a word: the words typed with it off say so.
    {"BoldInABoldHeading", "Heading 1", nullptr,
     Steps({Press(W::ID_BOLD), Type("on"), Press(W::ID_BOLD), Type("off")}), "\"Current + No Bold\" not-bold",
     "", "<h1 class=\"P_Heading_1\">Some <span class=\"C_Current__And__No_Bold\">on</span>off</h1>\n",
     ".C_Current__And__No_Bold {\nfont-weight: normal;\n}\n"},
    // The character style the words go on in is bold: switching bold off has to be said.
    {"BoldOffInABoldCharacterStyle", "Normal", "Strong", Steps({Type("on"), Press(W::ID_BOLD), Type("off")}),
     "\"Strong\" bold", "\"Strong + No Bold\" not-bold",
     "<p class=\"P_Normal\">Some <b>on</b><span class=\"C_Strong__And__No_Bold\">off</span></p>\n",
     ".C_Strong__And__No_Bold {\nfont-weight: normal;\n}\n"},
    // Bold on and off again before typing goes back to the character style, not to plain text.
    {"BoldOnAndOffInACharacterStyle", "Normal", "Emphasis",
     Steps({Type("on"), Press(W::ID_BOLD), Press(W::ID_BOLD), Type("off")}), "\"Emphasis\" italic",
     "\"Emphasis\" italic", "<p class=\"P_Normal\">Some <i>onoff</i></p>\n",
     ".C_Emphasis__And__Bold {\nfont-weight: bold;\nfont-style: italic;\n}\n"},
};

TEST_F(TypingStyleTest, ASwitchOffIsCarriedOnlyWhereTheParagraphOrStyleGivesTheEffect)
{
    for (const SwitchOffCase& c : kSwitchOffCases) {
        SCOPED_TRACE(c.name);
        RemoveAutomaticStyles();
        StartParagraph(c.paragraphStyle);
        Play(c.steps, c.characterStyle);
        ASSERT_EQ("Some onoff", m_ctrl->GetValue());
        EXPECT_EQ(c.onCarries, Carried(OwnStyleAt(6)));
        EXPECT_EQ(c.offCarries, Carried(OwnStyleAt(8)));
        EXPECT_EQ(c.page, Page());
        EXPECT_EQ(c.rules, AutomaticStyleRules());
    }
}

// The check marks of the character tools after typing at the caret: they follow the typing style while
// it shows, not the letter before the caret, for the text effects as for bold and italic.
struct CheckMarkCase
{
    const char* name;
    const char* paragraphStyle;
    std::vector<TypingStep> steps;
    std::vector<int> checked;
};

const CheckMarkCase kCheckMarkCases[] = {
    {"SuperscriptTyped", "Normal", Steps({Press(W::ID_SUPERSCRIPT), Type("x")}), {W::ID_SUPERSCRIPT}},
    {"SuperscriptTypedThenOff",
     "Normal",
     Steps({Press(W::ID_SUPERSCRIPT), Type("x"), Press(W::ID_SUPERSCRIPT)}),
     {}},
    {"SuperscriptOffThenSubscriptOn",
     "Normal",
     Steps({Press(W::ID_SUPERSCRIPT), Type("x"), Press(W::ID_SUPERSCRIPT), Press(W::ID_SUBSCRIPT)}),
     {W::ID_SUBSCRIPT}},
    {"SubscriptTypedThenOff",
     "Normal",
     Steps({Press(W::ID_SUBSCRIPT), Type("x"), Press(W::ID_SUBSCRIPT)}),
     {}},
    {"StrikethroughTypedThenOff",
     "Normal",
     Steps({Press(W::ID_STRIKETHROUGH), Type("x"), Press(W::ID_STRIKETHROUGH)}),
     {}},
    {"CapitalsTypedThenOff", "Normal", Steps({Press(W::ID_CAPITALS), Type("x"), Press(W::ID_CAPITALS)}), {}},
    {"SmallCapitalsOffKeepsBold",
     "Normal",
     Steps({Press(W::ID_BOLD), Press(W::ID_SMALL_CAPITALS), Type("x"), Press(W::ID_SMALL_CAPITALS)}),
     {W::ID_BOLD}},
    {"SuperscriptOffThenTyped",
     "Normal",
     Steps({Press(W::ID_SUPERSCRIPT), Type("x"), Press(W::ID_SUPERSCRIPT), Type("y")}),
     {}},
    // Once the caret has moved, the letter before it decides again.
    {"SuperscriptOffThenCaretMoved",
     "Normal",
     Steps({Press(W::ID_SUPERSCRIPT), Type("x"), Press(W::ID_SUPERSCRIPT), kCaretMoved}),
     {W::ID_SUPERSCRIPT}},
    {"BoldTypedThenOff", "Normal", Steps({Press(W::ID_BOLD), Type("x"), Press(W::ID_BOLD)}), {}},
    {"ItalicTypedThenOff", "Normal", Steps({Press(W::ID_ITALIC), Type("x"), Press(W::ID_ITALIC)}), {}},
    {"BoldHeading", "Heading 1", Steps({Type("x")}), {W::ID_BOLD}},
    {"BoldOffInABoldHeading", "Heading 1", Steps({Press(W::ID_BOLD), Type("x")}), {}},
    {"BoldOffAndOnInABoldHeading",
     "Heading 1",
     Steps({Press(W::ID_BOLD), Type("x"), Press(W::ID_BOLD)}),
     {W::ID_BOLD}},
};

TEST_F(TypingStyleTest, CheckMarksFollowTheTypingStyleNotTheLetterBeforeTheCaret)
{
    const int tools[] = {W::ID_BOLD,      W::ID_ITALIC,        W::ID_UNDERLINE, W::ID_SUPERSCRIPT,
                         W::ID_SUBSCRIPT, W::ID_STRIKETHROUGH, W::ID_CAPITALS,  W::ID_SMALL_CAPITALS};
    for (const CheckMarkCase& c : kCheckMarkCases) {
        SCOPED_TRACE(c.name);
        StartParagraph(c.paragraphStyle);
        Play(c.steps);
        for (int id : tools) {
            const bool expected = std::find(c.checked.begin(), c.checked.end(), id) != c.checked.end();
            EXPECT_EQ(expected, Checked(id)) << "tool " << id - W::ID_BOLD;
        }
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
