// The Fields & Numbering page of the project properties in the real program: F4, the page (it fits
// a screen of 1024 by 768), headings numbered automatically, a page number format typed, the
// outline style's first level given a separator through its editor, OK; the project's undo keys
// take the whole change back and bring it again; Ctrl+S saves what was chosen.
#include "QuobeProgramDriver.h"

#include "project/qbQuobeProjectData.h"

#include <sstream>

using namespace quobe::test::program;

namespace {

std::string DialogLines(const std::string& tree)
{
    std::string text;
    for (const std::string& line : LinesBelow(tree, "top qbProjectPropertiesDialog"))
        text += line + "\n";
    return text;
}

const char* const kNumberHeadingsTip = "tip=\"Check to enable heading numbering";
const char* const kFormatTip = "tip=\"Type a string that includes the keyword %PAGE%.\"";
const char* const kOutlineTip = "tip=\"Shows the document outline editor.\"";
const char* const kSeparatorTip = "tip=\"The text to add in front of the chapter number";

class QuobeFieldsPagePath : public QuobeUserPath
{
protected:
    // F4, then the dialog's Fields & Numbering page; answers the tree once the page is on the screen.
    std::string OpenFieldsPage(ChildProcess& program)
    {
        Xdo({"key", "F4"});
        std::string tree = WaitForTreeLine(program, "top qbProjectPropertiesDialog");
        EXPECT_TRUE(WaitForFocusedWindowTitled(program, "Project Properties")) << tree;
        tree = WindowTree(program);
        const std::string page = LineWithAll(DialogLines(tree), {"item \"Fields & Numbering\"", " at="});
        EXPECT_FALSE(page.empty()) << tree;
        if (page.empty())
            return tree;
        ClickAt(page);
        for (int i = 0; i < 120 && program.IsRunning(); ++i) {
            tree = WindowTree(program);
            if (!LineWithAll(DialogLines(tree), {kFormatTip, "onscreen=1"}).empty())
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
        return tree;
    }

    bool BackInMainWindow(ChildProcess& program)
    {
        if (!WaitForActiveMainWindow(program))
            return false;
        for (int i = 0; i < 120 && program.IsRunning(); ++i) {
            if (DisplayFocusInMainWindow(program.Pid()))
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
        return false;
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
    ASSERT_FALSE(LineWithAll(dialog, {kFormatTip, "onscreen=1"}).empty()) << tree;
    EXPECT_TRUE(Contains(LineWithAll(dialog, {kFormatTip}), "field=\"%PAGE%\"")) << dialog;
    EXPECT_TRUE(Contains(LineWithAll(dialog, {kNumberHeadingsTip}), "checked=0")) << dialog;
    const std::string top = TreeFrom(tree, "top qbProjectPropertiesDialog");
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
    Xdo({"key", "ctrl+a"});
    Xdo({"type", "--delay", "30", "Page %PAGE%"});
    ClickAt(LineWithAll(dialog, {kNumberHeadingsTip}));
    tree = WaitForTreeLine(*program, "field=\"Page %PAGE%\"", 10);
    for (int i = 0; i < 40 && !Contains(LineWithAll(DialogLines(tree), {kNumberHeadingsTip}), "checked=1"); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        tree = WindowTree(*program);
    }
    ASSERT_TRUE(Contains(LineWithAll(DialogLines(tree), {kNumberHeadingsTip}), "checked=1")) << tree;

    // The outline editor over the page.
    ClickAt(LineWithAll(DialogLines(tree), {kOutlineTip}));
    tree = WaitForTreeLine(*program, "top wxRichTextOutlineStyleDialog");
    ASSERT_TRUE(WaitForFocusedWindowTitled(*program, "Outline Style")) << tree;
    tree = WindowTree(*program);
    const std::string separator = LineWithAll(TreeFrom(tree, "top wxRichTextOutlineStyleDialog"),
                                              {"window wxTextCtrl", kSeparatorTip});
    ASSERT_FALSE(separator.empty()) << tree;
    ClickAt(separator);
    Xdo({"key", "ctrl+a"});
    Xdo({"type", "--delay", "30", "Part "});
    tree = WaitForTreeLine(*program, "field=\"Part \"", 10);
    Screenshot("fields-page-outline.png");
    ClickAt(OKButtonLine(TreeFrom(tree, "top wxRichTextOutlineStyleDialog")));
    ASSERT_TRUE(WaitForFocusedWindowTitled(*program, "Project Properties")) << WindowTree(*program);
    tree = WindowTree(*program);
    Screenshot("fields-page-edited.png");
    ClickAt(OKButtonLine(TreeFrom(tree, "top qbProjectPropertiesDialog")));
    ASSERT_TRUE(BackInMainWindow(*program)) << WindowTree(*program);

    // Undone: the page shows the defaults again; redone: the choices.
    Xdo({"key", "--clearmodifiers", "shift+ctrl+z"});
    tree = OpenFieldsPage(*program);
    dialog = DialogLines(tree);
    EXPECT_TRUE(Contains(LineWithAll(dialog, {kFormatTip}), "field=\"%PAGE%\"")) << dialog;
    EXPECT_TRUE(Contains(LineWithAll(dialog, {kNumberHeadingsTip}), "checked=0")) << dialog;
    Screenshot("fields-page-undone.png");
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
    for (int i = 0; i < 100; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        data = qbQuobeProjectData();
        if (StoredProjectData(path, data) && data.m_visiblePageNumberSettings.m_formatString == "Page %PAGE%")
            break;
    }
    EXPECT_EQ("Page %PAGE%", Utf8(data.m_visiblePageNumberSettings.m_formatString));
    EXPECT_TRUE(data.m_outlineStyles.m_autoNumbering);
    ASSERT_EQ(1u, data.m_outlineStyles.GetCount());
    EXPECT_EQ("Part ", Utf8(data.m_outlineStyles.GetItem(0).GetItem(0).m_separatorBefore));
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();
}

} // namespace
