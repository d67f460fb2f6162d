// The editor palette as a writer meets it in the real program: it comes with the text, View > More >
// Styles brings its styles list forward, one click on a style gives the paragraph that style (the
// keyboard gives another, undone in one step), and the list's More menu makes a new style through the
// name and formatting dialogs. After Ctrl+S the paragraph
// and the new style are in the saved project, and opened again (with a dark theme) the list shows the
// new style.
#include "QuobeProgramDriver.h"

#include <wx/richtext/richtextstyles.h>

#include <sstream>

using namespace quobe::test::program;

namespace {

// The palette's style list line: its row count and chosen row.
std::string StyleListLine(const std::string& tree)
{
    return LineWithAll(TreeFrom(tree, "window qbRichTextStyleListCtrl"), {"window wxRichTextStyleListBoxEnh", " rows="});
}

std::string ListRow(const std::string& tree, int row)
{
    return LineStarting(TreeFrom(tree, "window qbRichTextStyleListCtrl"), "listrow " + std::to_string(row) + " ");
}

wxString FirstParagraphStyle(const wxString& path, const wxString& title)
{
    wxString name;
    WithStoredSection(path, title, [&](wxRichTextBuffer& buffer, qbTextSectionScrap&) {
        if (auto* paragraph = wxDynamicCast(buffer.GetChildren().GetFirst()->GetData(), wxRichTextParagraph))
            name = paragraph->GetAttributes().GetParagraphStyleName();
    });
    return name;
}

const char* const StylesTab = "4432";

} // namespace

TEST_F(QuobeUserPath, AStyleAppliedAndMadeFromTheStylesPaletteIsInTheSavedProject)
{
    const wxString path = folder.File("work/Harbour.quobe");
    const wxString title = wxT("Evening");
    auto program = StartOnSection(path, {title}, title, [&](qbProject& project) {
        StoreStyledParagraphs(project, title, {{"Normal", "Evening fell on the harbour."}});
    });
    ASSERT_TRUE(program);
    std::string tree = WaitForTreeLine(*program, "pane \"EditorPalette\" shown=1");
    ASSERT_TRUE(Contains(tree, "pane \"EditorPalette\" shown=1")) << tree;
    // Its first page, the Tools ribbon, with every panel open.
    tree = WaitForTreeLine(*program, "window qbToolRibbonBar");
    EXPECT_FALSE(Contains(TreeFrom(tree, "window qbToolRibbonBar"), "window wxRibbonToolBar name=\"control\" label=\"\" shown=0"))
        << tree;
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Screenshot("palette-tools.png");

    // View > More > Styles: the list is shown, drawn rows and all.
    ASSERT_TRUE(ProbeRequest(*program, "command", StylesTab));
    tree = WaitForTreeLine(*program, "listrow 0 ");
    ASSERT_FALSE(StyleListLine(tree).empty()) << tree;
    const int rows = Field(StyleListLine(tree), "rows");
    ASSERT_GT(rows, 5) << tree;
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Screenshot("palette-styles.png");

    // The search field finds "Heading 1"; one click on its row gives the paragraph the style.
    ClickAt(LineStarting(TreeFrom(tree, "window qbRichTextStyleListCtrl"), "window wxSearchCtrl"));
    Xdo({"type", "--delay", "40", "Heading 1"});
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    tree = WindowTree(*program);
    const int found = Field(StyleListLine(tree), "selected");
    ASSERT_GE(found, 0) << tree;
    ASSERT_FALSE(ListRow(tree, found).empty()) << tree;
    ClickAt(ListRow(tree, found));
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    Screenshot("palette-style-applied.png");
    // From the keyboard: Down and Enter in the list give the next style, and one Ctrl+Z takes it back
    // (what the save holds below tells which of them acted).
    for (const char* key : {"Down", "Return"}) {
        Xdo({"key", key});
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    Screenshot("palette-style-by-keyboard.png");
    Xdo({"key", "ctrl+z"});
    std::this_thread::sleep_for(std::chrono::milliseconds(500));

    // More, New, Paragraph Style...: a name, OK, then OK in the formatting dialog.
    tree = WindowTree(*program);
    ClickAt(LineWithAll(TreeFrom(tree, "window qbRichTextStyleListCtrl"), {"label=\"More\"", " at="}));
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    Screenshot("palette-style-menu.png");
    // Edit Style, Find Style, Edit Shortcut, Clear Direct Formatting, then New.
    for (const char* key : {"Down", "Down", "Down", "Down", "Down", "Right", "Down", "Return"}) {
        Xdo({"key", key});
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
    }
    tree = WaitForTreeLine(*program, "top qbStylePropertiesDialog");
    const std::string named = TreeFrom(tree, "top qbStylePropertiesDialog");
    ASSERT_TRUE(Contains(named, "Paragraph style name:")) << tree << program->Output();
    Xdo({"type", "--delay", "40", "Harbour Verse"});
    ClickAt(OKButtonLine(named));
    tree = WaitForTreeLine(*program, "top wxRichTextFormattingDialog");
    const std::string formatting = TreeFrom(tree, "top wxRichTextFormattingDialog");
    ASSERT_FALSE(formatting.empty()) << tree << program->Output();
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    Screenshot("palette-new-style-formatting.png");
    ClickAt(OKButtonLine(formatting));
    ASSERT_TRUE(WaitForActiveMainWindow(*program, 30)) << WindowTree(*program);
    tree = WaitForTreeLine(*program, "rows=" + std::to_string(rows + 1));
    EXPECT_EQ(rows + 1, Field(StyleListLine(tree), "rows")) << tree;
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    Screenshot("palette-new-style-listed.png");

    Xdo({"key", "ctrl+s"});
    for (int i = 0; i < 50 && FirstParagraphStyle(path, title) != wxT("Heading 1"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(wxT("Heading 1"), FirstParagraphStyle(path, title));
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();
    qbQuobeProjectData data;
    ASSERT_TRUE(StoredProjectData(path, data));
    int sheets = 0;
    for (size_t i = 0; i < data.m_styleSheets.GetCount(); ++i)
        sheets += data.m_styleSheets.GetSheet(i)->FindParagraphStyle(wxT("Harbour Verse"), false) ? 1 : 0;
    EXPECT_EQ(1, sheets);

    // Opened again under a dark theme: the palette comes back on its Styles page, the new style listed.
    program = StartProbed({Utf8(path)}, {{"GTK_THEME", "Adwaita:dark"}});
    ASSERT_EQ(WaitForTitle(*program, "Harbour - Quobe"), "Harbour - Quobe") << program->Output();
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, "item \"Evening\""), "item \"Evening\""));
    ASSERT_TRUE(ProbeRequest(*program, "select", Utf8(title)));
    tree = WaitForTreeLine(*program, "rows=" + std::to_string(rows + 1));
    EXPECT_EQ(rows + 1, Field(StyleListLine(tree), "rows")) << tree;
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    Screenshot("palette-styles-dark.png");
    ASSERT_TRUE(ProbeRequest(*program, "command", "4431"));
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    Screenshot("palette-tools-dark.png");
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();
}

// Replace Style from the styles list's More menu: the dialog offers the chosen style, the writer
// names its replacement, OK opens Find and Replace set to the two styles, and Replace All gives the
// paragraph the other style, which the saved project holds.
TEST_F(QuobeUserPath, ReplaceStyleFromThePaletteGivesTheParagraphTheOtherStyle)
{
    const wxString path = folder.File("work/Quay.quobe");
    const wxString title = wxT("Landing");
    auto program = StartOnSection(path, {title}, title, [&](qbProject& project) {
        StoreStyledParagraphs(project, title, {{"Heading 1", "The quay"}, {"Normal", "Boats came in."}});
    });
    ASSERT_TRUE(program);
    ASSERT_TRUE(Contains(WaitForEditor(*program, "The quay"), "focus=1")) << WindowTree(*program);
    ASSERT_TRUE(ProbeRequest(*program, "command", StylesTab));
    std::string tree = WaitForTreeLine(*program, "listrow 0 ");
    ClickAt(LineStarting(TreeFrom(tree, "window qbRichTextStyleListCtrl"), "window wxSearchCtrl"));
    Xdo({"type", "--delay", "40", "Heading 1"});
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    tree = WindowTree(*program);
    ASSERT_GE(Field(StyleListLine(tree), "selected"), 0) << tree;

    // More: Edit Style, Find Style, Edit Shortcut, Clear Direct Formatting, New, Show Occurrences,
    // Replace Style.
    ClickAt(LineWithAll(TreeFrom(tree, "window qbRichTextStyleListCtrl"), {"label=\"More\"", " at="}));
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    for (int i = 0; i < 7; ++i) {
        Xdo({"key", "Down"});
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
    }
    Screenshot("palette-replace-style-menu.png");
    Xdo({"key", "Return"});
    ASSERT_TRUE(WaitForWindowTitled(*program, "Replace Style")) << WindowTree(*program);
    ASSERT_TRUE(WaitForFocusedWindowTitled(*program, "Replace Style"));
    tree = WaitForTreeLine(*program, "top qbReplaceStyleDialog");
    const std::string dialog = TreeFrom(tree, "top qbReplaceStyleDialog");
    std::vector<std::string> boxes;
    {
        std::istringstream in(dialog);
        for (std::string line; std::getline(in, line);) {
            if (Contains(line, "window wxComboBox"))
                boxes.push_back(line);
        }
    }
    ASSERT_EQ(2u, boxes.size()) << dialog;
    ClickAt(boxes[1]);
    Xdo({"type", "--delay", "40", "Normal"});
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Screenshot("palette-replace-style-dialog.png");
    ClickAt(OKButtonLine(TreeFrom(WindowTree(*program), "top qbReplaceStyleDialog")));

    ASSERT_TRUE(WaitForWindowTitled(*program, "Find and Replace")) << WindowTree(*program);
    ASSERT_TRUE(WaitForFocusedWindowTitled(*program, "Find and Replace")) << WindowTree(*program);
    tree = WaitForTreeLine(*program, "window qbAdvancedFindDialog");
    Screenshot("palette-replace-style-find.png");
    Xdo({"key", "--clearmodifiers", "alt+a"});
    tree = WaitForTreeLine(*program, "label=\"1 replacement.\"");
    EXPECT_TRUE(Contains(tree, "label=\"1 replacement.\"")) << tree;
    Screenshot("palette-replace-style-done.png");
    Xdo({"key", "--clearmodifiers", "Escape"});
    ASSERT_TRUE(WaitForActiveMainWindow(*program, 30)) << WindowTree(*program);
    Xdo({"key", "ctrl+s"});
    for (int i = 0; i < 50 && FirstParagraphStyle(path, title) != wxT("Normal"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(wxT("Normal"), FirstParagraphStyle(path, title)) << tree;
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();
}
