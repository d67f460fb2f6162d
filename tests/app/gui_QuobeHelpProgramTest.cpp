// Help in the real program: Help > Contents opens the manual in the Help pane beside the editor,
// and F1 over the editor gives the note on editing a section, whose link leads to its page.
#include "QuobeProgramDriver.h"

using namespace quobe::test::program;

class QuobeHelpPath : public QuobeUserPath
{
protected:
    // Clicks the link of that target on a shown page, where the probe says it is.
    static bool ClickLink(const std::string& tree, const std::string& target)
    {
        const size_t at = tree.find(target + "@");
        if (at == std::string::npos)
            return false;
        int x = 0, y = 0;
        if (sscanf(tree.c_str() + at + target.size() + 1, "%d,%d", &x, &y) != 2)
            return false;
        Xdo({"mousemove", std::to_string(x), std::to_string(y)});
        Xdo({"click", "1"});
        return true;
    }
};

TEST_F(QuobeHelpPath, ContentsOpenTheManualAndF1TellsWhatTheEditorIs)
{
    const wxString path = folder.File("work/Book.quobe");
    auto program = StartOnSection(path, {wxT("Chapter One")}, wxT("Chapter One"));
    ASSERT_TRUE(program);

    Xdo({"key", "ctrl+h"});
    const std::string contents = WaitForTreeLine(*program, "window wxHtmlHelpWindowEnh");
    Screenshot("help-contents.png");
    ASSERT_TRUE(Contains(contents, "shown=1")) << WindowTree(*program) << program->Output();
    std::string tree = WindowTree(*program);
    EXPECT_TRUE(Contains(tree, "Welcome to Quobe")) << tree;

    // The pointer over the text of the section: F1 answers what that area is.
    ASSERT_TRUE(ProbeRequest(*program, "select", "Chapter One"));
    Xdo({"mousemove", "700", "500"});
    Xdo({"click", "1"});
    Xdo({"key", "F1"});
    const std::string tip = WaitForTreeLine(*program, "window wxHtmlContextHelpToolTip");
    Screenshot("help-f1.png");
    ASSERT_TRUE(Contains(tip, "shown=1")) << WindowTree(*program) << program->Output();
    tree = WindowTree(*program);
    EXPECT_TRUE(Contains(tree, "Edit a section of your book here.")) << tree;

    // Its link opens the page on editing a section in the Help pane.
    ASSERT_TRUE(ClickLink(tree, "helpid:1017")) << tree;
    const std::string page = WaitForTreeLine(*program, "The main window|The main window holds");
    Screenshot("help-f1-page.png");
    EXPECT_TRUE(Contains(page, "The main window holds the project")) << WindowTree(*program);
    program->Kill();
}
