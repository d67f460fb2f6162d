// The program starts again as it was left: its window where it stood, the sections that were open on
// their tabs, and the caret of the section in front where the writer left it, in view.
#include "QuobeProgramDriver.h"

namespace quobe::test::program {
namespace {

// Where the main window's frame stands on the screen and how big its inside is, as the display
// knows them.
struct Placement
{
    int x = -1;
    int y = -1;
    int width = -1;
    int height = -1;
};

Placement MainWindowPlacement(pid_t pid)
{
    Placement placement;
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return placement;
    for (const ShownWindow& window : WindowsOf(pid)) {
        if (window.dialog)
            continue;
        Window child = 0;
        XTranslateCoordinates(display, window.id, DefaultRootWindow(display), 0, 0, &placement.x,
                              &placement.y, &child);
        placement.width = window.width;
        placement.height = window.height;
        break;
    }
    XCloseDisplay(display);
    return placement;
}

std::string Describe(const Placement& placement)
{
    return std::to_string(placement.x) + "," + std::to_string(placement.y) + " " +
           std::to_string(placement.width) + "x" + std::to_string(placement.height);
}

} // namespace

TEST_F(QuobeUserPath, TheProgramStartsAsItWasLeft)
{
    // The long section's editor line once it shows its caret, or as it last was. The other tab's
    // editor has a caret of its own: only the long section's line counts.
    const auto LongSectionOnceItsCaretShows = [this](ChildProcess& program, int seconds,
                                                     std::string* tree = nullptr) {
        std::string line;
        std::string last;
        for (int i = 0; i < seconds * 4 && !Contains(line, "caretshown=1"); ++i) {
            if (i > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(250));
            last = WindowTree(program);
            line = LineWithAll(last, {"window qbRichTextEditorCtrl", "text=\"Line 1 of", "onscreen=1"});
        }
        if (tree)
            *tree = last;
        return line;
    };
    const wxString path = folder.File("work/Book.quobe");
    std::vector<std::pair<wxString, wxString>> paragraphs;
    for (int i = 1; i <= 120; ++i)
        paragraphs.emplace_back(wxT("Normal"), wxString::Format(wxT("Line %d of the long chapter."), i));
    auto program = StartOnSection(
        path, {wxT("Chapter One"), wxT("Chapter Two"), wxT("Epilogue")}, wxT("Chapter Two"),
        [&](qbProject& project) { StoreStyledParagraphs(project, wxT("Chapter One"), paragraphs); });
    ASSERT_TRUE(program);
    // Two sections on their tabs, the long one in front with the caret at its end.
    ASSERT_TRUE(Contains(WaitForEditor(*program), "focus=1"));
    ASSERT_TRUE(ProbeRequest(*program, "select", "Chapter One"));
    ASSERT_TRUE(Contains(WaitForEditor(*program, "Line 1 of"), "focus=1"));
    // The writer adds to the end and saves.
    Xdo({"key", "ctrl+End"});
    Xdo({"type", "--delay", "20", " The end."});
    Xdo({"key", "ctrl+s"});
    ASSERT_EQ(WaitForTitle(*program, "Book - Quobe - [Chapter One]"), "Book - Quobe - [Chapter One]");
    // Where the caret was left (a loaded machine may take the typed keys in after the title first
    // showed the project saved), in view and staying there: the section's bars take their height a
    // moment after it is shown, and the editor they make shorter once left a caret typed at its
    // bottom two lines under them.
    long caret = static_cast<long>(std::string(" The end.").size()) - 1;
    for (const auto& paragraph : paragraphs)
        caret += static_cast<long>(paragraph.second.length()) + 1;
    std::string editor;
    for (int i = 0; i < 20 && Field(editor, "insertion") != caret; ++i)
        editor = LongSectionOnceItsCaretShows(*program, 5);
    ASSERT_EQ(Field(editor, "insertion"), caret) << editor;
    ASSERT_EQ(WaitForTitle(*program, "Book - Quobe - [Chapter One]"), "Book - Quobe - [Chapter One]");
    EXPECT_GT(Field(editor, "scrolled"), 0) << editor;
    for (int i = 0; i < 8; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        const std::string still =
            LineWithAll(WindowTree(*program), {"window qbRichTextEditorCtrl", "text=\"Line 1 of", "onscreen=1"});
        ASSERT_TRUE(Contains(still, "caretshown=1")) << still;
        ASSERT_EQ(Field(still, "insertion"), caret) << still;
    }
    Screenshot("left-with-two-tabs.png");
    const std::string atEnd = " insertion=" + std::to_string(caret) + " ";
    const Placement left = MainWindowPlacement(program->Pid());
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    ASSERT_TRUE(program->WaitForExit(30)) << program->Output();

    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        auto again = StartProbed({});
        ASSERT_EQ(WaitForTitle(*again, "Book - Quobe - [Chapter One]"), "Book - Quobe - [Chapter One]")
            << again->Output();
        std::string tree;
        LongSectionOnceItsCaretShows(*again, 30, &tree);
        const std::string tabs = LineStarting(tree, "window tsContainerAuiNotebook");
        EXPECT_TRUE(Contains(tabs, "Chapter One")) << tabs;
        EXPECT_TRUE(Contains(tabs, "Chapter Two")) << tabs;
        EXPECT_FALSE(Contains(tabs, "Epilogue")) << tabs;
        // The long section in front, its caret where it was and on screen.
        const std::string shown =
            LineWithAll(tree, {"window qbRichTextEditorCtrl", "onscreen=1", "Line 1 of"});
        EXPECT_TRUE(Contains(shown, atEnd)) << shown;
        EXPECT_TRUE(Contains(shown, "caretshown=1")) << shown;
        EXPECT_GT(Field(shown, "scrolled"), 0) << shown;
        // Where it stood, no higher and no bigger.
        const Placement placed = MainWindowPlacement(again->Pid());
        EXPECT_EQ(Describe(left), Describe(placed));
        Screenshot("started-again-" + std::to_string(run) + ".png");
        ASSERT_TRUE(ProbeRequest(*again, "close", ""));
        ASSERT_TRUE(again->WaitForExit(30)) << again->Output();
    }
}

} // namespace quobe::test::program
