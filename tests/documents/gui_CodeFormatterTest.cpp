// The Format Code dialog and its writing: code lines become paragraphs in the code styles, tabs and
// spaces are replaced as the settings say, the code editor's highlighting becomes character
// formatting aligned with the characters, and the whole block is one undo step.
#include "documents/qbCodeFormatterDialog.h"

#include "richtextutils/SortedStyleNames.h"
#include "support/GuiTestSupport.h"
#include "support/ModalDriver.h"
#include "ui/wxCodeEditorSettings.h"

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/richtext/richtextstyles.h>
#include <wx/spinctrl.h>

namespace quobe::test {
namespace {

// The character that replaced spaces are expected to become. It looks like a space in a failure
// message, so the expected strings build it by name and never type it.
const wxUniChar kNbsp(0x00A0);

// Each test gets its own frame, control, style sheet and editor settings, and the dialog under
// test is made inside the test. The sheet starts empty, so a test that needs the code styles calls
// AddCodeStyles first. The other tests run with style names that the sheet can't resolve.
class CodeFormatterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The settings are filled before their address is handed to the editor class. That address
        // is static state shared by every dialog a test makes, so it has to be in place before the
        // first one is constructed.
        m_settings.InitDefaults(wxCodeEditorSettings::ApplicationLanguageNames());
        qbCodeFormatterCodeEditorCtrl::SetEditorSettings(&m_settings);
        m_frame = new wxFrame(nullptr, wxID_ANY, "Code formatter", wxDefaultPosition, wxSize(600, 400));
        m_ctrl = new wxRichTextCtrl(m_frame, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(500, 300));
        // The buffer only keeps a pointer to the sheet, so the fixture owns it and deletes it in
        // TearDown.
        m_sheet = new wxRichTextStyleSheet;
        m_ctrl->GetBuffer().SetStyleSheet(m_sheet);
        m_frame->Show();
    }

    void TearDown() override
    {
        // The sheet is detached before it is deleted. Otherwise the buffer would hold a dangling
        // pointer for as long as the control lives.
        m_ctrl->GetBuffer().SetStyleSheet(nullptr);
        delete m_sheet;
        m_frame->Destroy();
        // Destroy only queues a top-level window for deletion, so the event loop gets a turn here,
        // while the editor settings are still set. The argument makes a nested call return quietly
        // instead of raising an error.
        wxTheApp->Yield(true);
        // m_settings dies with the fixture, so the static pointer must not keep its address for
        // the next test.
        qbCodeFormatterCodeEditorCtrl::SetEditorSettings(nullptr);
    }

    // The names come from default settings: Code, Code First Line, Code Last Line and Code Single
    // Line. Format uses the same defaults unless a test passes others, so the lines then find
    // their styles.
    void AddCodeStyles() { qbCodeFormatterDialog::AddDefaultStyles(m_sheet, qbCodeFormatterSettings()); }

    // The code through the dialog's editor into the control, as OK does.
    void Format(const wxString& code, const qbCodeFormatterSettings& settings = qbCodeFormatterSettings())
    {
        // The dialog is never shown. It lives only for this call, and the steps that a user's OK
        // would trigger are called directly.
        qbCodeFormatterDialog dialog(m_frame);
        qbCodeFormatterData data;
        data.m_code = code;
        data.m_settings = settings;
        data.m_names = SortedStyleNames(m_sheet, qbSheetStyleKind::Paragraph);
        dialog.SetData(data);
        dialog.SetRichTextCtrl(m_ctrl);
        // The data and the target control must be set first: this call moves the code into the
        // editor, and Confirm then writes from the editor into the control.
        dialog.TransferDataToWindow();
        dialog.Confirm();
    }

    // One entry per paragraph, including empty ones, so the paragraph opened by a trailing break
    // counts too. UTF-8 strings keep the vectors comparable with plain literals.
    std::vector<std::string> Paragraphs() const
    {
        std::vector<std::string> texts;
        for (int i = 0; i < m_ctrl->GetBuffer().GetParagraphCount(); ++i)
            texts.push_back(m_ctrl->GetBuffer().GetParagraphText(i).utf8_string());
        return texts;
    }

    // The list runs parallel to Paragraphs: entry i is the style name of paragraph i, or an empty
    // string if it has none. The name is read from the paragraph's own attributes and isn't looked
    // up in the sheet.
    std::vector<std::string> ParagraphStyles() const
    {
        std::vector<std::string> names;
        for (size_t i = 0; i < m_ctrl->GetBuffer().GetChildCount(); ++i)
            names.push_back(m_ctrl->GetBuffer().GetChild(i)->GetAttributes().GetParagraphStyleName().utf8_string());
        return names;
    }

    // The formatting a character shows: its own attributes over its character style's.
    wxRichTextAttr CharacterAt(long position) const
    {
        wxRichTextAttr attributes;
        m_ctrl->GetStyle(position, attributes);
        if (attributes.HasCharacterStyleName())
            if (wxRichTextCharacterStyleDefinition* style = m_sheet->FindCharacterStyle(attributes.GetCharacterStyleName())) {
                // The style is first merged with the styles it is based on, then the character's
                // own attributes go on top, so they win where both set something. If the sheet
                // lacks the named style, the raw attributes are returned.
                wxRichTextAttr resolved = style->GetStyleMergedWithBase(m_sheet);
                resolved.Apply(attributes);
                return resolved;
            }
        return attributes;
    }

    // A weight that isn't set counts as not bold, so the test also works for characters that got
    // no formatting.
    bool IsBold(long position) const
    {
        const wxRichTextAttr attributes = CharacterAt(position);
        return attributes.HasFontWeight() && attributes.GetFontWeight() == wxFONTWEIGHT_BOLD;
    }

    // Must outlive every dialog of the test, because the editor class holds its address.
    wxCodeEditorSettings m_settings;
    wxFrame* m_frame = nullptr;
    wxRichTextCtrl* m_ctrl = nullptr;
    wxRichTextStyleSheet* m_sheet = nullptr;
};

// Which style a line gets depends only on whether it is the first, a middle, the last or the sole
// line. The final empty paragraph in every expectation isn't a line of code: it is what the break
// after the block opens in an otherwise empty control, and it carries no style.
TEST_F(CodeFormatterTest, EachLineTakesTheStyleOfItsPlaceInTheBlock)
{
    AddCodeStyles();
    struct Case
    {
        const char* code;
        std::vector<std::string> paragraphs;
        std::vector<std::string> styles;
    } cases[] = {
        // One line without an end: its own style, and a break after it.
        {"x = 1", {"x = 1", ""}, {"Code Single Line", ""}},
        // The line end makes a third, empty line, which takes the last-line style.
        {"a\nb\n", {"a", "b", "", ""}, {"Code First Line", "Code", "Code Last Line", ""}},
        {"a\nb\nc", {"a", "b", "c", ""}, {"Code First Line", "Code", "Code Last Line", ""}},
        // An empty editor is one empty line.
        {"", {"", ""}, {"Code Single Line", ""}},
    };
    for (const Case& c : cases) {
        // Without this the next case would be added to the text of the one before.
        m_ctrl->Clear();
        Format(c.code);
        EXPECT_EQ(c.paragraphs, Paragraphs()) << c.code;
        EXPECT_EQ(c.styles, ParagraphStyles()) << c.code;
    }
}

// The order of the replacements matters: tabs turn into spaces first, and those spaces then count
// as indentation. With two spaces per tab, two spaces and a tab become four spaces, then four
// no-break spaces. Spaces after the first other character change only when m_replaceSpaces is set.
TEST_F(CodeFormatterTest, TabsAndSpacesAreReplacedAsTheSettingsSay)
{
    // A wxString and not the bare character, so that + joins strings in the table below.
    const wxString nbsp(kNbsp);
    struct Case
    {
        bool tabs, indentation, spaces;
        int spacesPerTab;
        const char* code;
        wxString expected;
    } cases[] = {
        {true, false, false, 4, "\tx y", "    x y"},
        {true, true, false, 4, "\tx y", nbsp + nbsp + nbsp + nbsp + "x y"},
        {true, true, false, 2, "  \tx", nbsp + nbsp + nbsp + nbsp + "x"},
        // A tab left in place ends the indentation: the spaces after it stay.
        {false, true, false, 4, "\t  x", "\t  x"},
        {false, true, false, 4, "  x  y", nbsp + nbsp + "x  y"},
        {false, true, true, 4, "  x  y", nbsp + nbsp + "x" + nbsp + nbsp + "y"},
        {false, false, false, 4, "  x", "  x"},
    };
    for (const Case& c : cases) {
        m_ctrl->Clear();
        qbCodeFormatterSettings settings;
        settings.m_replaceTabs = c.tabs;
        settings.m_replaceIndentation = c.indentation;
        settings.m_replaceSpaces = c.spaces;
        settings.m_spacesPerTab = c.spacesPerTab;
        Format(c.code, settings);
        // Each case is a single line, so the first paragraph holds the whole result. The second
        // one is just the break after the block.
        EXPECT_EQ(c.expected, m_ctrl->GetBuffer().GetParagraphText(0)) << c.code;
    }
}

// Formatting has to follow characters, while the editor's styles are counted in bytes. Here the
// tab grows from one character to four, and the two letters in the string take five bytes. So
// "int" moves from byte 1 in the editor to character 4 in the paragraph.
TEST_F(CodeFormatterTest, HighlightingStaysWithItsCharactersAfterTabsAndLettersBeyondAscii)
{
    qbCodeFormatterSettings settings;
    settings.m_language = "C++";
    // The string holds letters of two and three bytes in the editor's text.
    Format(wxString::FromUTF8("\tint a = \"\xC3\xA9\xE2\x80\x9C\"; return a;"), settings);
    // The code starts the buffer, so an index in this text is also a position in the control.
    // "int" covers 4 to 6, "return" 18 to 23, and the last identifier is at 25.
    const wxString text = m_ctrl->GetBuffer().GetParagraphText(0);
    const long intAt = text.Find("int");
    const long returnAt = text.Find("return");
    ASSERT_EQ(4, intAt) << "the tab became four spaces";
    // Both ends of each keyword are checked, and the character just behind it, so that a run
    // shifted by one in either direction fails.
    EXPECT_TRUE(IsBold(intAt));
    EXPECT_TRUE(IsBold(intAt + 2));
    EXPECT_FALSE(IsBold(intAt + 3));
    EXPECT_TRUE(IsBold(returnAt));
    EXPECT_TRUE(IsBold(returnAt + 5));
    EXPECT_FALSE(IsBold(returnAt + 6));
    // The search finds the last identifier, not the declared one, which is followed by a space.
    EXPECT_FALSE(IsBold(text.Find("a;")));
    // Identifiers are black on white: no colour is added for them.
    const wxRichTextAttr identifier = CharacterAt(text.Find("a;"));
    EXPECT_TRUE(!identifier.HasTextColour() || identifier.GetTextColour() == *wxBLACK)
        << identifier.GetTextColour().GetAsString(wxC2S_HTML_SYNTAX);
    EXPECT_TRUE(!identifier.HasBackgroundColour() || identifier.GetBackgroundColour() == *wxWHITE);
    // Strings are brown.
    const wxRichTextAttr string = CharacterAt(text.Find("\""));
    // The colour only means something if it is set, so the test stops here when it isn't.
    ASSERT_TRUE(string.HasTextColour());
    EXPECT_EQ(wxTheColourDatabase->Find("BROWN"), string.GetTextColour());

    m_ctrl->Clear();
    // The language stays C++, so only this switch can account for the missing bold on the keyword.
    settings.m_applyStyledFormatting = false;
    Format("int a;", settings);
    EXPECT_FALSE(IsBold(0)) << "highlighting off";
}

TEST_F(CodeFormatterTest, OverASelectionTheCodeReplacesExactlyItAndOneUndoTakesItAllBack)
{
    AddCodeStyles();
    m_ctrl->SetValue("Before middle after");
    // The end is exclusive: positions 7 to 12 are "middle", and the spaces on both sides stay.
    m_ctrl->SetSelection(7, 13);
    Format("x\ny");
    // The first code line joins the text before the selection and the last one joins the text
    // after it. A closing break, as in an empty control, would split "y" from " after".
    EXPECT_EQ((std::vector<std::string>{"Before x", "y after"}), Paragraphs()) << "no break after the last line";
    EXPECT_TRUE(m_ctrl->CanUndo());
    m_ctrl->Undo();
    EXPECT_EQ("Before middle after", m_ctrl->GetValue());
    // This also relies on SetValue leaving no step of its own in the history.
    EXPECT_FALSE(m_ctrl->CanUndo()) << "the deletion was in the same step";
    m_ctrl->Redo();
    EXPECT_EQ((std::vector<std::string>{"Before x", "y after"}), Paragraphs());
}

TEST_F(CodeFormatterTest, WithoutACaretSelectionTheBlockIsOneUndoStepToo)
{
    AddCodeStyles();
    m_ctrl->SetValue("");
    Format("one\ntwo\nthree");
    // Three lines and the closing break. Checking this first proves that there was something for
    // the undo to take back.
    ASSERT_EQ(4u, Paragraphs().size());
    m_ctrl->Undo();
    EXPECT_EQ("", m_ctrl->GetValue());
    EXPECT_FALSE(m_ctrl->CanUndo());
}

// The selection is widened to whole paragraphs and its end is exclusive. Each paragraph end takes
// one position: "first line" is 0 to 9 with its end at 10, "second line" starts at 11, and "third"
// at 23. So 0-11 stops just short of the second paragraph, while 3-14 reaches into it.
TEST_F(CodeFormatterTest, SelectedCodeIsTheWholeOfEveryParagraphTheSelectionTouches)
{
    qbCodeFormatterDialog dialog;
    m_ctrl->SetValue("first line\nsecond line\nthird");
    EXPECT_EQ("", dialog.GetSelectedCode(m_ctrl)) << "no selection";
    struct Case
    {
        long from, to;
        const char* expected;
    } cases[] = {
        {0, 11, "first line"},                   // to the start of the next paragraph
        {2, 4, "first line"},                    // inside one paragraph
        {3, 14, "first line\nsecond line"},      // into the next
        {0, 29, "first line\nsecond line\nthird"},
        {11, 23, "second line"},
    };
    for (const Case& c : cases) {
        m_ctrl->SetSelection(c.from, c.to);
        EXPECT_EQ(c.expected, dialog.GetSelectedCode(m_ctrl)) << c.from << "-" << c.to;
    }
}

TEST_F(CodeFormatterTest, MissingStylesAreMadeWithTheirDefaultsAndExistingOnesAreKept)
{
    qbCodeFormatterSettings none;
    // "(none)" and an empty name both mean that the line gets no style, so neither counts as
    // missing and nothing is made for them.
    none.m_firstLineStyle = none.m_lastLineStyle = "(none)";
    none.m_singleLineStyle = none.m_otherLinesStyle = "";
    EXPECT_FALSE(qbCodeFormatterDialog::StylesMissing(m_sheet, none));
    EXPECT_FALSE(qbCodeFormatterDialog::AddDefaultStyles(m_sheet, none));
    EXPECT_EQ(0u, m_sheet->GetParagraphStyleCount());

    const qbCodeFormatterSettings settings;
    EXPECT_TRUE(qbCodeFormatterDialog::StylesMissing(m_sheet, settings));
    // The result tells whether anything was added, which is why the same call returns false the
    // second time.
    EXPECT_TRUE(qbCodeFormatterDialog::AddDefaultStyles(m_sheet, settings));
    EXPECT_FALSE(qbCodeFormatterDialog::StylesMissing(m_sheet, settings));
    EXPECT_FALSE(qbCodeFormatterDialog::AddDefaultStyles(m_sheet, settings)) << "nothing more to make";
    const wxRichTextParagraphStyleDefinition* code = m_sheet->FindParagraphStyle("Code");
    ASSERT_NE(nullptr, code);
    EXPECT_EQ("Courier New", code->GetStyle().GetFontFaceName());
    EXPECT_EQ(10, code->GetStyle().GetFontSize());
    EXPECT_EQ(wxColour(50, 50, 50), code->GetStyle().GetTextColour());
    EXPECT_TRUE(code->GetBaseStyle().empty());
    // Spacing is in tenths of a millimetre, so 25 leaves 2.5 mm below the block. Only the styles
    // that can end a block have it; a gap after the first line would tear the block apart.
    const struct
    {
        const char* name;
        int after;
    } lines[] = {{"Code First Line", 0}, {"Code Last Line", 25}, {"Code Single Line", 25}};
    for (const auto& line : lines) {
        const wxRichTextParagraphStyleDefinition* style = m_sheet->FindParagraphStyle(line.name);
        ASSERT_NE(nullptr, style) << line.name;
        EXPECT_EQ("Code", style->GetBaseStyle()) << line.name;
        EXPECT_EQ(line.after, style->GetStyle().GetParagraphSpacingAfter()) << line.name;
        EXPECT_EQ(0, style->GetStyle().GetParagraphSpacingBefore()) << line.name;
        // The face, size and colour come from the base.
        EXPECT_FALSE(style->GetStyle().HasFontFaceName()) << line.name;
        // Leaving these unset is what lets a later change to "Code" reach all the styles based on
        // it.
        EXPECT_FALSE(style->GetStyle().HasTextColour()) << line.name;
    }
}

// "Code" exists with a face but no size or colour, and only "Code Last Line" is missing. The new
// style leaves the face to its base and sets size 10 and the grey itself, since the base can't
// supply them. The existing styles aren't filled in.
TEST_F(CodeFormatterTest, AStyleMissingBesideAnExistingCodeStyleTakesOnlyWhatThatOneLacks)
{
    auto* code = new wxRichTextParagraphStyleDefinition("Code");
    wxRichTextAttr face;
    face.SetFontFaceName("DejaVu Sans Mono");
    code->SetStyle(face);
    // The sheet takes ownership of the definition and deletes it with itself.
    m_sheet->AddParagraphStyle(code);
    for (const char* name : {"Code First Line", "Code Single Line"})
        m_sheet->AddParagraphStyle(new wxRichTextParagraphStyleDefinition(name));
    EXPECT_TRUE(qbCodeFormatterDialog::AddDefaultStyles(m_sheet, qbCodeFormatterSettings()));
    EXPECT_EQ(4u, m_sheet->GetParagraphStyleCount());
    const wxRichTextParagraphStyleDefinition* last = m_sheet->FindParagraphStyle("Code Last Line");
    ASSERT_NE(nullptr, last);
    EXPECT_EQ("Code", last->GetBaseStyle());
    EXPECT_EQ(25, last->GetStyle().GetParagraphSpacingAfter());
    EXPECT_FALSE(last->GetStyle().HasFontFaceName());
    EXPECT_EQ(10, last->GetStyle().GetFontSize());
    EXPECT_EQ(wxColour(50, 50, 50), last->GetStyle().GetTextColour());
    EXPECT_EQ("DejaVu Sans Mono", m_sheet->FindParagraphStyle("Code")->GetStyle().GetFontFaceName()) << "kept";
}

TEST_F(CodeFormatterTest, AStyleThatIsNotInTheSheetLeavesItsLinesUnstyled)
{
    qbCodeFormatterSettings settings;
    // The code is one line, so this is the one style name that is used. Writing the code neither
    // fails nor adds the unknown style to the sheet.
    settings.m_singleLineStyle = "Nowhere";
    Format("x", settings);
    EXPECT_EQ("", ParagraphStyles()[0]);
    EXPECT_EQ(nullptr, m_sheet->FindParagraphStyle("Nowhere"));
}

TEST_F(CodeFormatterTest, TheDialogOffersTheStylesLanguagesAndSettingsAndReadsThemBack)
{
    AddCodeStyles();
    // Added last, yet expected first in the list: the names are offered sorted, with "Body" ahead
    // of the four code styles.
    m_sheet->AddParagraphStyle(new wxRichTextParagraphStyleDefinition("Body"));
    qbCodeFormatterDialog dialog(m_frame);
    qbCodeFormatterData data;
    data.m_names = SortedStyleNames(m_sheet, qbSheetStyleKind::Paragraph);
    data.m_code = "a\tb";
    data.m_settings.m_language = "Python";
    data.m_settings.m_singleLineStyle = "Typed Name";
    dialog.SetData(data);
    dialog.TransferDataToWindow();

    auto* first = wxDynamicCast(dialog.FindWindow(qbCodeFormatterDialog::ID_FIRST_LINE_STYLE), wxComboBox);
    auto* single = wxDynamicCast(dialog.FindWindow(qbCodeFormatterDialog::ID_SINGLE_LINE_STYLE), wxComboBox);
    auto* language = wxDynamicCast(dialog.FindWindow(qbCodeFormatterDialog::ID_LANGUAGE), wxChoice);
    auto* spin = wxDynamicCast(dialog.FindWindow(qbCodeFormatterDialog::ID_SPACES_PER_TAB), wxSpinCtrl);
    auto* tabs = wxDynamicCast(dialog.FindWindow(qbCodeFormatterDialog::ID_REPLACE_TABS), wxCheckBox);
    ASSERT_TRUE(first && single && language && spin && tabs);
    EXPECT_EQ(5u, first->GetCount());
    EXPECT_EQ("Body", first->GetString(0));
    EXPECT_EQ(0u, single->GetCount()) << "the single-line list offers nothing";
    EXPECT_EQ("Typed Name", single->GetValue());
    EXPECT_EQ(m_settings.GetLanguageCount(), language->GetCount());
    EXPECT_EQ("Python", language->GetStringSelection());
    EXPECT_EQ(wxSTC_LEX_PYTHON, dialog.GetCodeEditor()->GetLexer());
    EXPECT_EQ("a\tb", dialog.GetCodeEditor()->GetAllText());
    // Loading the code must not be a step that the user could undo into an empty editor.
    EXPECT_FALSE(dialog.GetCodeEditor()->CanUndo());
    EXPECT_EQ(4, spin->GetValue());
    EXPECT_EQ(1, spin->GetMin());
    EXPECT_EQ(10, spin->GetMax());

    tabs->SetValue(false);
    // Runs the update handlers at once; otherwise the field would be disabled only when the
    // program is next idle.
    dialog.UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_FALSE(spin->IsEnabled());
    spin->SetValue(7);
    language->SetStringSelection("C++");
    // Selecting an entry from code sends no event, so the one a user's choice would cause is made
    // by hand. The dialog changes the lexer in response to it.
    wxCommandEvent chosen(wxEVT_CHOICE, qbCodeFormatterDialog::ID_LANGUAGE);
    chosen.SetEventObject(language);
    language->GetEventHandler()->ProcessEvent(chosen);
    EXPECT_EQ(wxSTC_LEX_CPP, dialog.GetCodeEditor()->GetLexer());
    EXPECT_EQ("a\tb", dialog.GetCodeEditor()->GetAllText()) << "the text is kept";
    first->SetValue("Not In The List");
    dialog.TransferDataFromWindow();
    const qbCodeFormatterSettings& read = dialog.GetData().m_settings;
    EXPECT_FALSE(read.m_replaceTabs);
    EXPECT_EQ(7, read.m_spacesPerTab) << "kept while the field is off";
    EXPECT_EQ("C++", read.m_language);
    EXPECT_EQ("Not In The List", read.m_firstLineStyle);
    EXPECT_EQ("a\tb", dialog.GetData().m_code);
}

TEST_F(CodeFormatterTest, OKWritesTheCodeAndCancelWritesNothing)
{
    AddCodeStyles();
    // Cancel runs first, so the empty control it expects can't be mistaken for text left by OK.
    // Each round has its own dialog.
    for (const int button : {wxID_CANCEL, wxID_OK}) {
        m_ctrl->Clear();
        qbCodeFormatterDialog dialog(m_frame);
        qbCodeFormatterData data;
        data.m_code = "print(1)";
        dialog.SetData(data);
        dialog.SetRichTextCtrl(m_ctrl);
        // The driver must exist before ShowModal, which doesn't return until a button ends the
        // dialog. Its step reports false until the dialog is modal, and only then has the button
        // clicked.
        ModalDriver driver({[&] {
            if (!dialog.IsModal())
                return false;
            ClickLater(&dialog, button);
            return true;
        }});
        EXPECT_EQ(button, dialog.ShowModal());
        EXPECT_TRUE(driver.Finished());
        EXPECT_EQ(nullptr, dialog.GetCodeEditor()) << "the editor goes when the dialog ends";
        EXPECT_EQ(button == wxID_OK ? "print(1)\n" : "", m_ctrl->GetValue());
        // The data can still be read after the editor is gone, whichever button ended the dialog.
        EXPECT_EQ("print(1)", dialog.GetData().m_code);
    }
}

} // namespace
} // namespace quobe::test
