// Format > Edit Styles > Outline in the real program: a level's separator changed in the dialog,
// undone and redone as one step of the project's settings, saved, and still there after a restart.
#include "QuobeProgramDriver.h"

#include "project/qbQuobeProjectData.h"

using namespace quobe::test::program;

namespace {

void Click(const std::string& line)
{
    const auto [x, y] = ClickPoint(line);
    ASSERT_FALSE(x.empty()) << line;
    Xdo({"mousemove", "--sync", x, y});
    Xdo({"click", "1"});
}

// The first level's separator before its number, as the saved project holds it; empty without an
// outline style.
std::string StoredSeparator(const wxString& path)
{
    qbQuobeProjectData data;
    if (!StoredProjectData(path, data) || data.m_outlineStyles.GetCount() == 0)
        return std::string();
    return Utf8(data.m_outlineStyles.GetItem(0).GetItem(0).m_separatorBefore);
}

class QuobeOutlineStylePath : public QuobeUserPath
{
protected:
    // Edit Styles > Outline by its command, once the dialog has the keyboard; its window tree.
    std::string OpenOutlineDialog(ChildProcess& program)
    {
        if (!ProbeRequest(program, "command", "4296"))
            return std::string();
        const std::string tree = WaitForTreeLine(program, "top wxRichTextOutlineStyleDialog");
        if (!WaitForFocusedWindowTitled(program, "Outline Style"))
            ADD_FAILURE() << "the dialog never had the keyboard";
        return tree;
    }
};

const char* const kSeparatorTip = "tip=\"The text to add in front of the chapter number";

TEST_F(QuobeOutlineStylePath, AnOutlineLevelChangedIsUndoneRedoneSavedAndKeptAfterARestart)
{
    const auto windowManager = StartWindowManager();
    ASSERT_TRUE(WindowManagerRuns());
    const wxString path = folder.File("work/Outline.quobe");
    auto program = StartOnSection(path, {wxT("Chapter")}, wxT("Chapter"));
    ASSERT_TRUE(program);

    std::string tree = OpenOutlineDialog(*program);
    const std::string separator = LineWithAll(tree, {"window wxTextCtrl", kSeparatorTip});
    ASSERT_FALSE(separator.empty()) << tree << program->Output();
    Click(separator);
    Xdo({"key", "ctrl+a"});
    Xdo({"type", "--delay", "30", "Part "});
    tree = WaitForTreeLine(*program, "field=\"Part \"", 10);
    ASSERT_TRUE(Contains(tree, "field=\"Part \"")) << tree;
    Screenshot("outline-style-dialog.png");
    Click(OKButtonLine(tree));
    ASSERT_TRUE(BackInMainWindow(*program)) << WindowTree(*program);

    // The project's own undo keys take the whole edit back and bring it again.
    Xdo({"key", "--clearmodifiers", "shift+ctrl+z"});
    tree = OpenOutlineDialog(*program);
    EXPECT_TRUE(Contains(LineWithAll(tree, {"window wxTextCtrl", kSeparatorTip}), "field=\"\"")) << tree;
    Screenshot("outline-style-undone.png");
    Xdo({"key", "Escape"});
    ASSERT_TRUE(BackInMainWindow(*program)) << WindowTree(*program);
    Xdo({"key", "--clearmodifiers", "shift+ctrl+y"});
    tree = OpenOutlineDialog(*program);
    EXPECT_TRUE(Contains(LineWithAll(tree, {"window wxTextCtrl", kSeparatorTip}), "field=\"Part \"")) << tree;
    Xdo({"key", "Escape"});
    ASSERT_TRUE(BackInMainWindow(*program)) << WindowTree(*program);

    Xdo({"key", "--clearmodifiers", "ctrl+s"});
    std::string stored;
    for (int i = 0; i < 100 && stored != "Part "; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        stored = StoredSeparator(path);
    }
    EXPECT_EQ("Part ", stored);
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();

    auto again = StartProbed({Utf8(path)});
    ASSERT_EQ(WaitForTitle(*again, "Outline - Quobe"), "Outline - Quobe") << again->Output();
    ASSERT_TRUE(ProbeRequest(*again, "select", "Chapter"));
    WaitForTreeLine(*again, "window qbRichTextEditorCtrl");
    tree = OpenOutlineDialog(*again);
    EXPECT_TRUE(Contains(LineWithAll(tree, {"window wxTextCtrl", kSeparatorTip}), "field=\"Part \"")) << tree;
    Screenshot("outline-style-reopened.png");
    Xdo({"key", "Escape"});
    ASSERT_TRUE(BackInMainWindow(*again)) << WindowTree(*again);
    ASSERT_TRUE(ProbeRequest(*again, "close", ""));
    again->WaitForExit(30);
}

} // namespace
