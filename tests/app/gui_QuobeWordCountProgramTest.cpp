// The word count as a writer opens it on a section: its counts are the status bar's.
#include "QuobeProgramDriver.h"

namespace quobe::test::program {

TEST_F(QuobeUserPath, TheWordCountOfASectionMatchesTheStatusBar)
{
    const wxString path = folder.File(wxT("Counting.quobe"));
    ASSERT_TRUE(MakeProjectWithSections(path, {wxT("Arrival"), wxT("Notes")}, [](qbProject& project) {
        StoreHeadingAndText(project, wxT("Arrival"), wxT("one two three four five"));
        StoreHeadingAndText(project, wxT("Notes"), wxT("six seven"));
    }));
    auto program = StartProbed({Utf8(path)});
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, "item \"Arrival\""), "item \"Arrival\"")) << program->Output();
    ASSERT_TRUE(WaitForActiveMainWindow(*program));
    ASSERT_TRUE(DoubleClickItem(*program, "Arrival"));
    ASSERT_TRUE(Contains(WaitForEditor(*program, "Arrival"), "Arrival")) << WindowTree(*program);
    // The other section was never counted, so the status bar knows the open one's words only.
    const std::string known = "text=\"6 words (6 in the document)\"";
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, known), known)) << WindowTree(*program);

    Xdo({"key", "ctrl+minus"});
    const std::string dialog = "top qbWordCountDialog title=\"Word Count\" shown=1";
    std::string tree = WaitForTreeLine(*program, dialog);
    ASSERT_TRUE(Contains(tree, dialog)) << tree;
    const std::string report = "page=\"Words|Document:  |6 words|  (";
    tree = WaitForTreeLine(*program, report);
    EXPECT_TRUE(Contains(tree, report)) << tree;
    EXPECT_TRUE(Contains(LineWithAll(tree, {report}), "|Book:  |9 words|  (")) << tree;
    EXPECT_TRUE(Contains(tree, "items=\"Arrival (6)|Notes (3)\"")) << tree;
    Screenshot("word-count.png");
    // Keys go to the dialog once its OK button has the keyboard.
    for (int i = 0; i < 40; ++i) {
        const size_t at = tree.find(dialog);
        if (at != std::string::npos && Contains(LineWithAll(tree.substr(at), {"label=\"&OK\""}), "focus=1"))
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        tree = WindowTree(*program);
    }
    Xdo({"key", "Escape"});
    ASSERT_TRUE(WaitForActiveMainWindow(*program)) << WindowTree(*program);
    // The dialog counted the book: the status bar now has the same total.
    const std::string status = "text=\"9 words (6 in the document)\"";
    EXPECT_TRUE(Contains(WaitForTreeLine(*program, status), status)) << WindowTree(*program);
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    ASSERT_TRUE(program->WaitForExit(30)) << program->Output();
}

} // namespace quobe::test::program
