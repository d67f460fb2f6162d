// Book > Batch Compile in the real program: two configurations built in one run, the log emptied
// first when the box says so, and the dialog's Help opening its page.
#include "QuobeProgramDriver.h"
#include "TextBookConfigurations.h"

using namespace quobe::test::program;

namespace {

class BatchCompileProgramTest : public QuobeUserPath
{
};

} // namespace

TEST_F(BatchCompileProgramTest, TwoConfigurationsAreBuiltInOneRunAfterTheLogIsCleared)
{
    const wxString path = folder.File("work/Letters.quobe");
    WriteUserConfig("[Misc]\nKindleGenerationMode=2\nClearLogWindowBeforeBatchCompile=1\n");
    auto program = StartOnSection(path, {wxT("Opening")}, wxT("Opening"), UseTwoTextBookConfigurations);
    ASSERT_TRUE(program);
    // A first compile leaves its lines in the log.
    Xdo({"key", "F7"});
    const wxString first = folder.File("work/Letters-plain.txt");
    ASSERT_TRUE(WaitForFile(*program, first, 60)) << WindowTree(*program) << program->Output();
    ASSERT_TRUE(wxRemoveFile(first));

    ASSERT_TRUE(ChooseMenuItem(*program, "Book > Batch Compile..."));
    ASSERT_TRUE(WaitForFocusedWindowTitled(*program, "Batch Compile")) << WindowTree(*program);
    std::string tree = WaitForTreeLine(*program, "label=\"Clear &log before compiling\"");
    EXPECT_TRUE(Contains(LineWithAll(tree, {"label=\"Clear &log before compiling\""}), "checked=1")) << tree;
    Screenshot("batch-compile-dialog.png");
    // Compile has the keyboard when the dialog opens; Space presses it.
    ASSERT_TRUE(Contains(LineWithAll(tree, {"label=\"C&ompile\""}), "focus=1")) << tree;
    Xdo({"key", "space"});
    ASSERT_TRUE(WaitForFile(*program, first, 60)) << WindowTree(*program) << program->Output();
    ASSERT_TRUE(WaitForFile(*program, folder.File("work/Letters-second.txt"), 60)) << WindowTree(*program);
    tree = WaitForTreeLine(*program, "label=\"Finished successfully. Compiled 2 books.\"");
    EXPECT_TRUE(Contains(tree, "label=\"Finished successfully. Compiled 2 books.\"")) << tree;
    Screenshot("batch-compile-finished.png");

    // Help opens the dialog's own page over it.
    const auto help = ClickPoint(LineWithAll(tree, {"label=\"Help\"", "Shows help on this dialog."}));
    ASSERT_FALSE(help.first.empty()) << tree;
    Xdo({"mousemove", "--sync", help.first, help.second});
    Xdo({"click", "1"});
    tree = WaitForTreeLine(*program, "Batch Compile</h2>");
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Screenshot("batch-compile-help.png");
    EXPECT_TRUE(Contains(tree, "personalised books")) << tree;
    ASSERT_TRUE(WaitForFocusedWindowTitled(*program, "Help")) << WindowTree(*program);
    Xdo({"key", "Escape"});
    for (int i = 0; i < 40 && Contains(WindowTree(*program), "Batch Compile</h2>"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    ASSERT_TRUE(WaitForFocusedWindowTitled(*program, "Batch Compile")) << WindowTree(*program);
    Xdo({"key", "Escape"});
    ASSERT_TRUE(WaitForActiveMainWindow(*program)) << WindowTree(*program);

    // The log holds this run only, its two books' three lines each (some 550 characters): the
    // first compile's three lines (some 280 more) went before it began.
    tree = WindowTree(*program);
    const std::string log = LineWithAll(tree, {"window qbLogWindow"});
    EXPECT_TRUE(Contains(log, "text=\"--------------------- Processing configuration Default ---")) << log;
    EXPECT_TRUE(Contains(log, "Finished building " + Utf8(folder.File("work/Letters-second.txt")))) << log;
    EXPECT_LT(Field(log, "insertion"), 700) << log;

    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();
}
