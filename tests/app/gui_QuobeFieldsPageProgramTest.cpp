// The Fields & Numbering page of the project properties in the real program: F4, the page (it fits
// a screen of 1024 by 768), headings numbered automatically, a page number format typed, the
// outline style's first level given a separator through its editor, OK; the project's undo keys
// take the whole change back and bring it again; Ctrl+S saves what was chosen. The HTML Help page
// beside it: a topic id start typed, a keyword added through the keyword tab's picker, saved.
#include "QuobeProgramDriver.h"

#include "project/qbQuobeProjectData.h"

#include <sstream>

using namespace quobe::test::program;

namespace {

// Keeps just the lines under the properties dialog, so that a search for a tip or a field cannot
// match a control of the main window or of another dialog.
std::string DialogLines(const std::string& tree)
{
    std::string text;
    for (const std::string& line : LinesBelow(tree, "top qbProjectPropertiesDialog"))
        text += line + "\n";
    return text;
}

// The first and last of these texts have no closing quote and match the beginning of a longer tip,
// while the middle two must match the whole tip.
const char* const kNumberHeadingsTip = "tip=\"Check to enable heading numbering";
const char* const kFormatTip = "tip=\"Type a string that includes the keyword %PAGE%.\"";
const char* const kOutlineTip = "tip=\"Shows the document outline editor.\"";
const char* const kSeparatorTip = "tip=\"The text to add in front of the chapter number";

// Both tests reach their page through this fixture, which adds the steps for opening a page of the
// properties dialog to the common user path.
class QuobeFieldsPagePath : public QuobeUserPath
{
protected:
    // F4, then the dialog's page of that title; answers the tree once the control with the tip is
    // on the screen.
    std::string OpenPage(ChildProcess& program, const std::string& title, const std::string& tip)
    {
        Xdo({"key", "F4"});
        std::string tree = WaitForTreeLine(program, "top qbProjectPropertiesDialog");
        EXPECT_TRUE(WaitForFocusedWindowTitled(program, "Project Properties")) << tree;
        // Taken anew once the dialog has the focus, because the click below uses positions from
        // this tree and the earlier one may date from before the window settled.
        tree = WindowTree(program);
        // The \" at=\" part picks a line that carries a position, which the click needs.
        const std::string page = LineWithAll(DialogLines(tree), {"item \"" + title + "\"", " at="});
        EXPECT_FALSE(page.empty()) << tree;
        // A fatal assertion cannot be used in a function that returns a value, so the failure is
        // recorded above and the tree goes back to the caller without a click.
        if (page.empty())
            return tree;
        ClickAt(page);
        // Up to 120 rounds of 250 ms, about 30 seconds of waiting, cut short if the program ends.
        // A timeout is not reported here: the last tree is returned, and the caller has to check
        // that the control is on the screen.
        for (int i = 0; i < 120 && program.IsRunning(); ++i) {
            tree = WindowTree(program);
            if (!LineWithAll(DialogLines(tree), {tip, "onscreen=1"}).empty())
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
        return tree;
    }
    std::string OpenFieldsPage(ChildProcess& program)
    {
        return OpenPage(program, "Fields & Numbering", kFormatTip);
    }
};

TEST_F(QuobeFieldsPagePath, HeadingNumberingAndPageNumbersSetOnTheFieldsPageAreOneUndoStepAndSaved)
{
    const auto windowManager = StartWindowManager();
    ASSERT_TRUE(WindowManagerRuns());
    const wxString path = folder.File("work/Fields.quobe");
    auto program = StartOnSection(path, {wxT("Chapter")}, wxT("Chapter"));
    ASSERT_TRUE(program);

    std::string tree = OpenFieldsPage(*program);
    std::string dialog = DialogLines(tree);
    // OpenPage also returns after a timeout, so this is where a page that did not appear stops the
    // test.
    ASSERT_FALSE(LineWithAll(dialog, {kFormatTip, "onscreen=1"}).empty()) << tree;
    // These starting values are the ones expected again after the undo.
    EXPECT_TRUE(Contains(LineWithAll(dialog, {kFormatTip}), "field=\"%PAGE%\"")) << dialog;
    EXPECT_TRUE(Contains(LineWithAll(dialog, {kNumberHeadingsTip}), "checked=0")) << dialog;
    const std::string top = TreeFrom(tree, "top qbProjectPropertiesDialog");
    // Skips the nine characters of \"geometry \" and reads number, separator, number: \"geometry
    // 900x700\" gives a width of 900, the x in by and a height of 700.
    std::istringstream geometry(top.substr(top.find("geometry ") + 9));
    int width = 0;
    int height = 0;
    char by = 0;
    geometry >> width >> by >> height;
    EXPECT_LE(width, 1024) << LineStarting(tree, "top qbProjectPropertiesDialog");
    EXPECT_LE(height, 768) << LineStarting(tree, "top qbProjectPropertiesDialog");
    Screenshot("fields-page.png");

    // The format string typed over, the check box ticked.
    ClickAt(LineWithAll(dialog, {kFormatTip}));
    // Selects the whole field so that the typed text replaces the old format instead of being
    // added to it.
    Xdo({"key", "ctrl+a"});
    Xdo({"type", "--delay", "30", "Page %PAGE%"});
    ClickAt(LineWithAll(dialog, {kNumberHeadingsTip}));
    tree = WaitForTreeLine(*program, "field=\"Page %PAGE%\"", 10);
    // The tree with the typed format may have been read before the program handled the click on
    // the check box, so it is read again for up to 40 rounds of 250 ms, about 10 seconds.
    for (int i = 0; i < 40 && !Contains(LineWithAll(DialogLines(tree), {kNumberHeadingsTip}), "checked=1");
         ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        tree = WindowTree(*program);
    }
    ASSERT_TRUE(Contains(LineWithAll(DialogLines(tree), {kNumberHeadingsTip}), "checked=1")) << tree;

    // The outline editor over the page.
    ClickAt(LineWithAll(DialogLines(tree), {kOutlineTip}));
    tree = WaitForTreeLine(*program, "top wxRichTextOutlineStyleDialog");
    ASSERT_TRUE(WaitForFocusedWindowTitled(*program, "Outline Style")) << tree;
    tree = WindowTree(*program);
    // The search starts at the outline dialog because the properties dialog is still open and has
    // text fields of its own.
    const std::string separator =
        LineWithAll(TreeFrom(tree, "top wxRichTextOutlineStyleDialog"), {"window wxTextCtrl", kSeparatorTip});
    ASSERT_FALSE(separator.empty()) << tree;
    ClickAt(separator);
    Xdo({"key", "ctrl+a"});
    // The trailing space belongs to the separator. The closing quote in the next wait and the
    // comparison with the saved value both check that it is kept.
    Xdo({"type", "--delay", "30", "Part "});
    tree = WaitForTreeLine(*program, "field=\"Part \"", 10);
    Screenshot("fields-page-outline.png");
    ClickAt(OKButtonLine(TreeFrom(tree, "top wxRichTextOutlineStyleDialog")));
    // The outline editor has to be gone before the OK button of the dialog beneath it is clicked,
    // and the tree is then read again for that button.
    ASSERT_TRUE(WaitForFocusedWindowTitled(*program, "Project Properties")) << WindowTree(*program);
    tree = WindowTree(*program);
    Screenshot("fields-page-edited.png");
    ClickAt(OKButtonLine(TreeFrom(tree, "top qbProjectPropertiesDialog")));
    ASSERT_TRUE(BackInMainWindow(*program)) << WindowTree(*program);

    // Undone: the page shows the defaults again; redone: the choices.
    Xdo({"key", "--clearmodifiers", "shift+ctrl+z"});
    // One press of the undo key must have reset both the format and the check box, which shows
    // that OK stored them as a single step.
    tree = OpenFieldsPage(*program);
    dialog = DialogLines(tree);
    EXPECT_TRUE(Contains(LineWithAll(dialog, {kFormatTip}), "field=\"%PAGE%\"")) << dialog;
    EXPECT_TRUE(Contains(LineWithAll(dialog, {kNumberHeadingsTip}), "checked=0")) << dialog;
    Screenshot("fields-page-undone.png");
    // Escape leaves the dialog without applying anything, so the undone step is still there for
    // the redo key.
    Xdo({"key", "Escape"});
    ASSERT_TRUE(BackInMainWindow(*program)) << WindowTree(*program);
    Xdo({"key", "--clearmodifiers", "shift+ctrl+y"});
    tree = OpenFieldsPage(*program);
    dialog = DialogLines(tree);
    EXPECT_TRUE(Contains(LineWithAll(dialog, {kFormatTip}), "field=\"Page %PAGE%\"")) << dialog;
    EXPECT_TRUE(Contains(LineWithAll(dialog, {kNumberHeadingsTip}), "checked=1")) << dialog;
    Xdo({"key", "Escape"});
    ASSERT_TRUE(BackInMainWindow(*program)) << WindowTree(*program);

    Xdo({"key", "--clearmodifiers", "ctrl+s"});
    qbQuobeProjectData data;
    // The key press returns before the file is written, so the project is read back up to 100
    // times at 100 ms intervals until the new format is found. After a timeout the expectations
    // below fail on the last data read.
    for (int i = 0; i < 100; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        // Each attempt starts from empty data, so nothing from an earlier read can be taken for a
        // saved value.
        data = qbQuobeProjectData();
        if (StoredProjectData(path, data) && data.m_visiblePageNumberSettings.m_formatString == "Page %PAGE%")
            break;
    }
    EXPECT_EQ("Page %PAGE%", Utf8(data.m_visiblePageNumberSettings.m_formatString));
    EXPECT_TRUE(data.m_outlineStyles.m_autoNumbering);
    // Fatal, because the next line takes the first style, and within it the first level, by index.
    ASSERT_EQ(1u, data.m_outlineStyles.GetCount());
    EXPECT_EQ("Part ", Utf8(data.m_outlineStyles.GetItem(0).GetItem(0).m_separatorBefore));
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();
}

TEST_F(QuobeFieldsPagePath, TheHTMLHelpPagesOptionsAndAKeywordChosenInItsPickerAreSaved)
{
    const auto windowManager = StartWindowManager();
    ASSERT_TRUE(WindowManagerRuns());
    const wxString path = folder.File("work/Help.quobe");
    auto program = StartOnSection(path, {wxT("Chapter")}, wxT("Chapter"));
    ASSERT_TRUE(program);
    const char* const topicTip = "tip=\"The start number for automatically assigned topic identifiers.\"";
    std::string tree = OpenPage(*program, "HTML Help", topicTip);
    std::string dialog = DialogLines(tree);
    ASSERT_FALSE(LineWithAll(dialog, {topicTip, "onscreen=1"}).empty()) << tree;
    // The starting value differs from the 250 typed below, so finding 250 later proves that the
    // typing took effect.
    EXPECT_TRUE(Contains(LineWithAll(dialog, {topicTip}), "field=\"100\"")) << dialog;
    Screenshot("html-help-options.png");
    ClickAt(LineWithAll(dialog, {topicTip}));
    Xdo({"key", "ctrl+a"});
    Xdo({"type", "--delay", "30", "250"});
    tree = WaitForTreeLine(*program, "field=\"250\"", 10);
    ASSERT_TRUE(Contains(tree, "field=\"250\"")) << tree;

    // The Keywords tab, and its Add button's picker over the book's sections.
    const std::string tabs = LineWithAll(DialogLines(tree), {"window wxNotebook", "onscreen=1", "Keywords:"});
    ASSERT_FALSE(tabs.empty()) << tree;
    // The notebook's line gives each tab's label with its position. Skipping the nine characters
    // of \"Keywords:\" leaves the coordinates, so \"Keywords:512,300\" gives x 512 and y 300.
    std::istringstream at(tabs.substr(tabs.find("Keywords:") + 9));
    int x = 0;
    int y = 0;
    char comma = 0;
    at >> x >> comma >> y;
    Xdo({"mousemove", "--sync", std::to_string(x), std::to_string(y)});
    Xdo({"click", "1"});
    const char* const addTip = "tip=\"Add a new keyword.\"";
    tree = WaitForTreeLine(*program, addTip);
    // The button's line can be in the tree while its tab is still hidden, so the loop waits until
    // it is also marked as on the screen.
    for (int i = 0; i < 40 && LineWithAll(DialogLines(tree), {addTip, "onscreen=1"}).empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        tree = WindowTree(*program);
    }
    ASSERT_FALSE(LineWithAll(DialogLines(tree), {addTip, "onscreen=1"}).empty()) << tree;
    Screenshot("html-help-keywords.png");
    ClickAt(LineWithAll(DialogLines(tree), {addTip}));
    ASSERT_TRUE(WaitForFocusedWindowTitled(*program, "Add Keyword")) << WindowTree(*program);
    // The section found by typing its title in the picker's search field becomes a keyword.
    Xdo({"type", "--delay", "40", "Chapter"});
    // No change in the tree is awaited here, so a fixed pause gives the picker time to act on the
    // typed title before OK is clicked.
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    Screenshot("html-help-picker.png");
    ClickAt(OKButtonLine(TreeFrom(WindowTree(*program), "top qbBookmarkSelectorDialog2")));
    ASSERT_TRUE(WaitForFocusedWindowTitled(*program, "Project Properties")) << WindowTree(*program);
    tree = WindowTree(*program);
    ClickAt(OKButtonLine(TreeFrom(tree, "top qbProjectPropertiesDialog")));
    ASSERT_TRUE(BackInMainWindow(*program)) << WindowTree(*program);

    Xdo({"key", "--clearmodifiers", "ctrl+s"});
    qbQuobeProjectData data;
    // Waiting for the topic id is enough for the keyword too, since the same OK and the same save
    // carry both.
    for (int i = 0; i < 100; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        data = qbQuobeProjectData();
        if (StoredProjectData(path, data) && data.m_htmlHelpSettings.m_topicIdStart == 250)
            break;
    }
    EXPECT_EQ(250, data.m_htmlHelpSettings.m_topicIdStart);
    ASSERT_EQ(1u, data.m_htmlHelpSettings.m_keywordIndex.GetCount());
    const qbKeywordDef& keyword = data.m_htmlHelpSettings.m_keywordIndex.GetKeyword(0);
    EXPECT_EQ("Chapter", Utf8(keyword.GetName()));
    ASSERT_EQ(1u, keyword.GetTargets().GetCount());
    // The section's id is not known beforehand, so the test checks that the target can be parsed
    // and does not compare the id or the anchor.
    long id = -1;
    wxString anchor;
    EXPECT_TRUE(qbHtmlHelpIndex::ParseTarget(keyword.GetTargets()[0], id, anchor))
        << Utf8(keyword.GetTargets()[0]);
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();
}

} // namespace
