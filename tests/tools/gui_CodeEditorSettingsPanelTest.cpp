// The code editor's preferences page: colours typed or chosen reach the style and its preview,
// the Default style's background and font spread to the others, defaults come back for one style
// or all, language options stay with their language, and OK writes only what changed and sets up
// the open editors again only when a style or language changed.

#include "support/MessageBoxSteps.h"
#include "support/ModalDriver.h"
#include "tools/wxCodeEditorSettingsPanel.h"
#include "ui/wxCodeEditorCtrl.h"
#include "ui/wxFontSelectorCtrl.h"

#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/listbox.h>

#include <memory>

using namespace quobe::test;

namespace {

// Lets a unique_ptr own a wxWidgets window. Windows are to be ended with Destroy, which for a
// top-level window puts off the deletion until waiting events are handled, and not with a plain
// delete.
struct WindowDeleter
{
    void operator()(wxWindow* window) const { window->Destroy(); }
};

// An editor that shows the settings under test, as the program's own editors show the
// application's.
class SettingsEditor : public wxCodeEditorCtrl
{
public:
    SettingsEditor(wxWindow* parent, wxCodeEditorSettings* settings) : wxCodeEditorCtrl(parent), m_settings(settings) {}
    wxCodeEditorSettings* GetEditorSettings() override { return m_settings; }

private:
    // Borrowed from the test, which keeps the settings alive for as long as the editor uses them.
    wxCodeEditorSettings* m_settings;
};

// Drives a panel built on freshly defaulted settings. Style changes are made on the panel's
// working copies, read through Working, and reach m_settings on OK. Language options differ: they
// are written as soon as another language is chosen. The helpers find controls by id and send the
// events that a user's choice would cause.
class CodeEditorSettingsPanel : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Must come before the panel is built and filled, since the style and language lists are
        // taken from these settings.
        m_settings.InitDefaults(wxCodeEditorSettings::ApplicationLanguageNames());
        m_frame.reset(new wxFrame(nullptr, wxID_ANY, "Code editor settings"));
        m_panel = new wxCodeEditorSettingsPanel(&m_settings, m_frame.get(), 2156);
        m_panel->TransferDataToWindow();
    }

    // The id and T must agree; wxStaticCast checks the class in debug builds only.
    template <class T> T* Control(int id) { return wxStaticCast(m_panel->FindWindow(id), T); }

    void SelectStyle(const wxString& name)
    {
        auto* list = Control<wxListBox>(wxCodeEditorSettingsPanel::ID_STYLE_LIST);
        const int index = list->FindString(name, true);
        // A failed ASSERT leaves only this helper, so the test itself goes on with the style
        // selected before.
        ASSERT_NE(index, wxNOT_FOUND) << name;
        list->SetSelection(index);
        wxCommandEvent event(wxEVT_LISTBOX, list->GetId());
        event.SetInt(index);
        event.SetString(name);
        event.SetEventObject(list);
        // Changing the selection in code sends no event, so the panel would go on editing the
        // previous style without this one.
        list->GetEventHandler()->ProcessEvent(event);
    }

    void SelectLanguage(const wxString& name)
    {
        auto* choice = Control<wxChoice>(wxCodeEditorSettingsPanel::ID_LANGUAGE);
        choice->SetStringSelection(name);
        wxCommandEvent event(wxEVT_CHOICE, choice->GetId());
        event.SetInt(choice->GetSelection());
        event.SetString(name);
        event.SetEventObject(choice);
        choice->GetEventHandler()->ProcessEvent(event);
    }

    // Looks in the panel's working copies and not in the live settings, which keep their old
    // values until OK.
    const wxCodeEditorStyle& Working(const wxString& name)
    {
        for (const wxCodeEditorStyle& style : m_panel->GetWorkingStyles())
            if (style.m_name == name)
                return style;
        // Gives the function something valid to refer to after an unknown name; the test is marked
        // as failed all the same.
        static wxCodeEditorStyle none;
        ADD_FAILURE() << name;
        return none;
    }

    // Calls the handler itself and not through a button, so whether the button is enabled plays no
    // part.
    void Press(void (wxCodeEditorSettingsPanel::*handler)(wxCommandEvent&))
    {
        wxCommandEvent event(wxEVT_BUTTON);
        (m_panel->*handler)(event);
    }

    wxCodeEditorSettings m_settings;
    // Owns the frame and, through it, the panel, which is why m_panel is a plain pointer.
    std::unique_ptr<wxFrame, WindowDeleter> m_frame;
    wxCodeEditorSettingsPanel* m_panel = nullptr;
};

TEST_F(CodeEditorSettingsPanel, TypedColoursReachThePreviewOnEveryKeystroke)
{
    SelectStyle("Comment");
    auto* foreground = Control<wxComboBox>(wxCodeEditorSettingsPanel::ID_FOREGROUND);
    // The text is kept as typed even when it names no colour: "#zz" stays in the working style
    // while the preview falls back to black. The background's fallback, checked after the loop, is
    // white.
    const struct
    {
        const char* typed;
        wxColour preview;
    } cases[] = {
        {"#FF0000", wxColour(255, 0, 0)},
        {"red", wxColour(255, 0, 0)},
        {"#zz", wxColour(0, 0, 0)},
        {"#00ff80", wxColour(0, 255, 128)},
    };
    for (const auto& c : cases) {
        // Setting a combo box's value sends the same text event as typing does, so each case
        // counts as an edit.
        foreground->SetValue(c.typed);
        EXPECT_EQ(Working("Comment").m_foregroundColour, c.typed);
        EXPECT_EQ(m_panel->GetPreviewForeground(), c.preview) << c.typed;
    }
    Control<wxComboBox>(wxCodeEditorSettingsPanel::ID_BACKGROUND)->SetValue("no such colour");
    EXPECT_EQ(m_panel->GetPreviewBackground(), wxColour(255, 255, 255));
    // Nothing reaches the live settings before OK.
    EXPECT_EQ(m_settings.FindStyle("Comment")->m_foregroundColour, "FOREST GREEN");
}

TEST_F(CodeEditorSettingsPanel, BothColourBoxesOfferTheSameSeventyFourNames)
{
    for (int id : {wxCodeEditorSettingsPanel::ID_FOREGROUND, wxCodeEditorSettingsPanel::ID_BACKGROUND}) {
        auto* box = Control<wxComboBox>(id);
        ASSERT_EQ(box->GetCount(), 74u);
        EXPECT_EQ(box->GetString(0), "AQUAMARINE");
        EXPECT_EQ(box->GetString(73), "MEDIUM GREY");
    }
}

TEST_F(CodeEditorSettingsPanel, DefaultsBackgroundAndFontSpreadToEveryOtherStyle)
{
    SelectStyle("Default");
    Control<wxComboBox>(wxCodeEditorSettingsPanel::ID_BACKGROUND)->SetValue("YELLOW");
    // Another style is selected first, to show that the colour comes from Default and not from the
    // style being edited.
    SelectStyle("Keyword1");
    Press(&wxCodeEditorSettingsPanel::OnApplyDefaultBackground);
    for (const wxCodeEditorStyle& style : m_panel->GetWorkingStyles())
        EXPECT_EQ(style.m_backgroundColour, "YELLOW") << style.m_name;
    EXPECT_EQ(Control<wxComboBox>(wxCodeEditorSettingsPanel::ID_BACKGROUND)->GetValue(), "YELLOW");

    // A font given to Default in the preview just before is the one that spreads.
    SelectStyle("Default");
    auto* preview = Control<wxFontSelectorCtrl>(wxCodeEditorSettingsPanel::ID_PREVIEW);
    wxFont font = preview->GetFontData().GetChosenFont();
    font.SetPointSize(17);
    // Changing the font data directly sends no event. The panel has to pick the font up when the
    // selection moves away from Default.
    preview->GetFontData().SetChosenFont(font);
    SelectStyle("Keyword1");
    Press(&wxCodeEditorSettingsPanel::OnApplyDefaultFont);
    EXPECT_EQ(Working("Default").m_fontSize, 17);
    EXPECT_EQ(Working("Keyword1").m_fontSize, 17);
    EXPECT_EQ(Working("Comment").m_fontSize, 17);
    // The size spreads but each style keeps its own look: Keyword1 is 17 points and still bold,
    // Special comment still italic.
    EXPECT_EQ(Working("Keyword1").m_fontStyle, wxCodeEditorStyle::Bold);
    EXPECT_EQ(Working("Special comment").m_fontStyle, wxCodeEditorStyle::Italic);
}

TEST_F(CodeEditorSettingsPanel, RestoringDefaultsBringsBackOneStyleOrAllButNotTheLanguageOrSearchOptions)
{
    SelectStyle("Comment");
    Control<wxComboBox>(wxCodeEditorSettingsPanel::ID_FOREGROUND)->SetValue("#123456");
    SelectStyle("String");
    Control<wxComboBox>(wxCodeEditorSettingsPanel::ID_FOREGROUND)->SetValue("#654321");
    // Acts on the selected style alone: String returns to BROWN while the edit made to Comment
    // stays.
    Press(&wxCodeEditorSettingsPanel::OnRestoreStyleDefaults);
    EXPECT_EQ(Working("String").m_foregroundColour, "BROWN");
    EXPECT_EQ(Control<wxComboBox>(wxCodeEditorSettingsPanel::ID_FOREGROUND)->GetValue(), "BROWN");
    EXPECT_EQ(Working("Comment").m_foregroundColour, "#123456");

    Control<wxCheckBox>(wxCodeEditorSettingsPanel::ID_MATCH_CASE)->SetValue(true);
    Control<wxCheckBox>(wxCodeEditorSettingsPanel::ID_WORD_WRAP)->SetValue(true);
    wxString asked;
    {
        // Answering No must leave the edited Comment colour in place; the same question is then
        // answered with Yes.
        ModalDriver driver({AnswerMessage(asked, wxID_NO)});
        Press(&wxCodeEditorSettingsPanel::OnRestoreDefaults);
    }
    EXPECT_EQ(asked, "Restore all styles to default settings?");
    EXPECT_EQ(Working("Comment").m_foregroundColour, "#123456");
    {
        ModalDriver driver({AnswerMessage(asked, wxID_YES)});
        Press(&wxCodeEditorSettingsPanel::OnRestoreDefaults);
    }
    EXPECT_EQ(Working("Comment").m_foregroundColour, "FOREST GREEN");
    // Restoring everything also moves the selection from String back to the first style.
    EXPECT_EQ(Control<wxListBox>(wxCodeEditorSettingsPanel::ID_STYLE_LIST)->GetSelection(), 0);
    EXPECT_TRUE(Control<wxCheckBox>(wxCodeEditorSettingsPanel::ID_MATCH_CASE)->GetValue());
    EXPECT_TRUE(Control<wxCheckBox>(wxCodeEditorSettingsPanel::ID_WORD_WRAP)->GetValue());
}

TEST_F(CodeEditorSettingsPanel, AStyleNameListedTwiceByALanguageIsShownOnce)
{
    // C++ names "Default" for its first and last style numbers.
    auto* list = Control<wxListBox>(wxCodeEditorSettingsPanel::ID_STYLE_LIST);
    int defaults = 0;
    for (unsigned i = 0; i < list->GetCount(); ++i)
        defaults += list->GetString(i) == "Default";
    EXPECT_EQ(defaults, 1);
    EXPECT_EQ(list->GetString(0), "Default");
}

TEST_F(CodeEditorSettingsPanel, LanguageOptionsStayWithTheirLanguageWhenAnotherIsChosen)
{
    ASSERT_EQ(Control<wxChoice>(wxCodeEditorSettingsPanel::ID_LANGUAGE)->GetStringSelection(), "C++");
    Control<wxCheckBox>(wxCodeEditorSettingsPanel::ID_WORD_WRAP)->SetValue(true);
    auto* font = Control<wxFontSelectorCtrl>(wxCodeEditorSettingsPanel::ID_LANGUAGE_FONT);
    wxFont bigger = font->GetFontData().GetChosenFont();
    bigger.SetPointSize(19);
    // Sends no event either, so the new size is collected when the language changes.
    font->GetFontData().SetChosenFont(bigger);
    SelectLanguage("Python");
    // Already in the live settings although OK was never pressed.
    EXPECT_TRUE(m_settings.FindLanguage("C++")->m_wordWrap);
    EXPECT_EQ(m_settings.FindLanguage("C++")->m_fontSize, 19);
    EXPECT_FALSE(Control<wxCheckBox>(wxCodeEditorSettingsPanel::ID_WORD_WRAP)->GetValue());
    EXPECT_FALSE(m_settings.FindLanguage("Python")->m_wordWrap);
    // The same control now serves Python, so the 19 points set for C++ must not show through.
    EXPECT_EQ(font->GetFontData().GetChosenFont().GetPointSize(), m_settings.FindLanguage("Python")->m_fontSize);
}

TEST_F(CodeEditorSettingsPanel, OkSetsUpOpenEditorsAgainOnlyWhenAStyleOrLanguageChanged)
{
    SettingsEditor editor(m_frame.get(), &m_settings);
    editor.SetLanguage("C++", true);
    const int tabs = m_settings.FindLanguage("C++")->m_tabSize;
    // A mark the editor loses only when it is set up again.
    editor.SetTabWidth(tabs + 3);

    // A search option belongs to the global settings. OK has to store it and yet leave the open
    // editor, with its widened tabs, alone.
    Control<wxCheckBox>(wxCodeEditorSettingsPanel::ID_MATCH_REGEX)->SetValue(true);
    ASSERT_TRUE(m_panel->TransferDataFromWindow());
    EXPECT_TRUE(m_settings.m_global.m_matchRegex);
    EXPECT_EQ(editor.GetTabWidth(), tabs + 3);
    // The font control always shows some real font. As it was not changed, OK must keep the empty
    // name and not store the font shown.
    EXPECT_EQ(m_settings.FindLanguage("C++")->m_fontName, wxString());

    // The second half starts from a new panel, whose working copies are taken from the settings as
    // the first OK left them.
    m_panel->Destroy();
    m_panel = new wxCodeEditorSettingsPanel(&m_settings, m_frame.get(), 2156);
    m_panel->TransferDataToWindow();
    SelectStyle("Comment");
    Control<wxComboBox>(wxCodeEditorSettingsPanel::ID_FOREGROUND)->SetValue("#FF0000");
    ASSERT_TRUE(m_panel->TransferDataFromWindow());
    EXPECT_EQ(m_settings.FindStyle("Comment")->m_foregroundColour, "#FF0000");
    // The mark is gone: the tab width is back to the language's own, so the style change did set
    // up the editor again.
    EXPECT_EQ(editor.GetTabWidth(), tabs);
    EXPECT_EQ(editor.StyleGetForeground(wxSTC_C_COMMENT), wxColour(255, 0, 0));
}

} // namespace

namespace {

TEST(CodeEditorSettingsPanelWithoutStyles, OkIsNotHeldUpByThePreviewOfNoStyle)
{
    // InitDefaults is not called, so there are no styles to list.
    wxCodeEditorSettings empty;
    std::unique_ptr<wxFrame, WindowDeleter> frame(new wxFrame(nullptr, wxID_ANY, "Code editor settings"));
    auto* panel = new wxCodeEditorSettingsPanel(&empty, frame.get(), 2156);
    panel->TransferDataToWindow();
    // -1 stands for no selected style, so the preview has nothing to show or to store.
    EXPECT_EQ(panel->GetCurrentStyle(), -1);
    // Validation also covers the child controls, so a preview without a style must not refuse and
    // block OK.
    EXPECT_TRUE(panel->Validate());
    EXPECT_TRUE(panel->TransferDataFromWindow());
}

} // namespace
