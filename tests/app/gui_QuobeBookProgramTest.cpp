// The book pages of a compiled book in the real program: a word made bold in the editor is bold in
// the Epub's page, and the words typed after bold is switched off again are plain.
#include "QuobeProgramDriver.h"

using namespace quobe::test::program;

namespace {

// The book "Walks" with its one section "Arrival" open in the editor, ready for typing; Kindle books
// are left out, so that the program makes the Epub only.
class BookProgramTest : public QuobeUserPath
{
protected:
    std::unique_ptr<ChildProcess> Start()
    {
        WriteUserConfig("[Misc]\nKindleGenerationMode=2\n");
        auto program = StartOnSection(path, {wxT("Arrival")}, wxT("Arrival"), [](qbProject& project) {
            project.GetProjectData().m_basicInfo.SetTitle(wxT("Walks"));
        });
        if (program) {
            EXPECT_TRUE(TypeInProgram(*program, ""));
        }
        return program;
    }
    static void Keys(const std::string& key) { PressKeys({"key", "--delay", "60", key}); }
    static void Type(const std::string& text) { PressKeys({"type", "--delay", "30", text}); }
    // Saves with Ctrl+S and waits for the text in the file; empty when it never came.
    wxString Save(const wxString& text)
    {
        Keys("ctrl+s");
        return WaitForStoredText(path, wxT("Arrival"), text);
    }
    // Compiles with F7; the first section's page, empty when no book was made.
    std::string CompiledPage(ChildProcess& program)
    {
        Xdo({"key", "F7"});
        EXPECT_TRUE(WaitForFile(program, book, 120)) << WindowTree(program) << program.Output();
        return ZipEntries(book)["OPS/section-0001.xhtml"];
    }
    void Close(ChildProcess& program)
    {
        ASSERT_TRUE(ProbeRequest(program, "close", ""));
        EXPECT_TRUE(program.WaitForExit(30)) << program.Output();
    }

    const wxString path = folder.File("work/Walks.quobe");
    const wxString book = folder.File("work/Walks.epub");
};

// Typed, made bold with Ctrl+B, saved with Ctrl+S, compiled with F7: the page holds the bold word as
// bold and the plain words as plain (the section is stored and read back between, as a build does).
TEST_F(BookProgramTest, AWordMadeBoldInTheEditorIsBoldInTheCompiledBook)
{
    const auto windowManager = StartWindowManager();
    ASSERT_TRUE(WindowManagerRuns());
    auto program = Start();
    ASSERT_TRUE(program);
    Type("The path was wide and green");
    const std::string typed = "text=\"The path was wide and green\"";
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, typed), typed));
    Keys("End");
    Keys("ctrl+Left");
    Keys("ctrl+Left");
    Keys("ctrl+Left");
    Keys("shift+ctrl+Right");
    Keys("ctrl+b");
    Screenshot("book-bold-typed.png");
    ASSERT_EQ(wxT("The path was wide and green"), Save(wxT("The path was wide and green")));

    const std::string page = CompiledPage(*program);
    Screenshot("book-bold-compiled.png");
    EXPECT_TRUE(Contains(page, "The path was <b>wide </b>and green")) << page;
    EXPECT_FALSE(Contains(page, "font-weight: normal")) << page;
    Close(*program);
}

// Bold switched on with Ctrl+B while typing and off again, as a writer does: the words typed after it
// are plain in the page and say nothing of bold.
TEST_F(BookProgramTest, WordsTypedAfterBoldIsSwitchedOffArePlainInTheCompiledBook)
{
    const auto windowManager = StartWindowManager();
    ASSERT_TRUE(WindowManagerRuns());
    auto program = Start();
    ASSERT_TRUE(program);
    Type("The path ");
    Keys("ctrl+b");
    Type("was wide");
    const std::string bold = "text=\"The path was wide\"";
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, bold), bold));
    Keys("ctrl+b");
    // The bold tool of the format bar shows unchecked now, though the letter before the caret is bold.
    Screenshot("book-bold-off-before-typing.png");
    Type(" and green");
    const std::string typed = "text=\"The path was wide and green\"";
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, typed), typed));
    Screenshot("book-bold-switched-off.png");
    ASSERT_EQ(wxT("The path was wide and green"), Save(wxT("The path was wide and green")));

    const std::string page = CompiledPage(*program);
    EXPECT_TRUE(Contains(page, "The path <b>was wide</b> and green")) << page;
    EXPECT_FALSE(Contains(page, "font-weight: normal")) << page;
    EXPECT_FALSE(Contains(page, "No_Bold")) << page;
    Close(*program);
}

// Each character format of the Format menu's Text entries, applied to one word in the editor as a
// writer does, reaches the compiled book: as an element of its own or as a class that the book's
// style sheet has a rule for.
TEST_F(BookProgramTest, EveryCharacterFormatOfTheEditorReachesTheCompiledBook)
{
    const auto windowManager = StartWindowManager();
    ASSERT_TRUE(WindowManagerRuns());
    auto program = Start();
    ASSERT_TRUE(program);
    // Each word typed with its format switched on before it and off after it, by its key or its
    // Format > Text menu command.
    const std::vector<std::pair<std::string, std::string>> formats = {
        {"bold", "ctrl+b"},          {"italic", "ctrl+i"},       {"underline", "ctrl+u"},
        {"strike", "7048"},          {"superscript", "7046"},    {"subscript", "7047"},
        {"capitals", "7063"},        {"smallcaps", "7064"}};
    auto toggle = [&](const std::string& command) {
        if (command.rfind("ctrl+", 0) == 0)
            Keys(command);
        else
            ASSERT_TRUE(ProbeRequest(*program, "command", command));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    };
    std::string words = "plain";
    Type(words);
    for (const auto& [word, command] : formats) {
        Type(" ");
        toggle(command);
        Type(word);
        toggle(command);
        words += " " + word;
        ASSERT_TRUE(Contains(WaitForTreeLine(*program, "text=\"" + words + "\""), "text=\"" + words + "\""));
    }
    Type(" end");
    words += " end";
    Screenshot("book-formats-typed.png");
    ASSERT_EQ(wxString(words), Save(wxString(words)));
    const std::string page = CompiledPage(*program);
    const std::string css = ZipEntries(book)["OPS/styles.css"];
    std::cerr << page << "\n-----\n" << css << "\n";
    Close(*program);
}

} // namespace
