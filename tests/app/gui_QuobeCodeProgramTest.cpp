// Insert > Code in the real program: the code styles added when asked, code typed into the Format
// Code dialog and written into the section in the code styles as one undo step; saved with the
// changed formatting settings, started again and compiled, the book shows the code as text.
#include "QuobeProgramDriver.h"

#include "project/qbQuobeProjectData.h"

using namespace quobe::test::program;

namespace {

class CodeProgramTest : public QuobeUserPath
{
protected:
    static void Keys(const std::string& key) { PressKeys({"key", "--delay", "60", key}); }
    static void Type(const std::string& text) { PressKeys({"type", "--delay", "30", text}); }

    static void Click(const std::string& line)
    {
        const auto [x, y] = ClickPoint(line);
        ASSERT_FALSE(x.empty()) << line;
        Xdo({"mousemove", "--sync", x, y});
        Xdo({"click", "1"});
    }

    // Polls the window tree until it holds the text, or no longer holds it.
    bool TreeHolds(ChildProcess& program, const std::string& text, bool wanted)
    {
        for (int i = 0; i < 80 && program.IsRunning(); ++i) {
            if (Contains(WindowTree(program), text) == wanted)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
        return false;
    }

    const wxString path = folder.File("work/Listings.quobe");
    const wxString book = folder.File("work/Listings.epub");
};

TEST_F(CodeProgramTest, CodeTypedInTheFormatCodeDialogIsOneUndoStepSavedAndEscapedInTheBook)
{
    const auto windowManager = StartWindowManager();
    ASSERT_TRUE(WindowManagerRuns());
    WriteUserConfig("[Misc]\nKindleGenerationMode=2\n");
    auto program = StartOnSection(path, {wxT("Listing")}, wxT("Listing"), [](qbProject& project) {
        project.GetProjectData().m_basicInfo.SetTitle(wxT("Listings"));
    });
    ASSERT_TRUE(program);
    ASSERT_TRUE(TypeInProgram(*program, ""));
    Type("Listing one:");
    Keys("Return");
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, "Listing one:"), "Listing one:"));

    // Insert > Code (Shift+Alt+J): the project has no code styles yet, so the program offers them.
    Keys("shift+alt+j");
    std::string tree = WaitForTreeLine(*program, "message title=");
    ASSERT_TRUE(Contains(tree, "add default code paragraph styles")) << tree;
    ASSERT_TRUE(WaitForFocusedWindowTitled(*program, "Quobe")) << tree;
    Screenshot("code-styles-question.png");
    Keys("Return");

    ASSERT_TRUE(WaitForFocusedWindowTitled(*program, "Format Code")) << WindowTree(*program);
    tree = WaitForTreeLine(*program, "top qbCodeFormatterDialog");
    Type("<p class=\"x\">");
    Keys("Return");
    Type("    x = a < b && c;");
    tree = WaitForTreeLine(*program, "x = a < b && c;");
    // Apply syntax highlighting off: a setting of the project's own from now on.
    Keys("alt+s");
    Screenshot("code-format-dialog.png");
    tree = WindowTree(*program);
    Click(OKButtonLine(tree));
    ASSERT_TRUE(TreeHolds(*program, "top qbCodeFormatterDialog", false)) << WindowTree(*program);
    ASSERT_TRUE(TreeHolds(*program, "x = a < b && c;", true)) << WindowTree(*program);
    Screenshot("code-in-the-section.png");

    // One undo takes the whole block, one redo brings it back.
    ASSERT_TRUE(WaitForActiveMainWindow(*program));
    Keys("ctrl+z");
    EXPECT_TRUE(TreeHolds(*program, "x = a < b && c;", false)) << WindowTree(*program);
    EXPECT_TRUE(TreeHolds(*program, "<p class", false)) << WindowTree(*program);
    Keys("ctrl+y");
    EXPECT_TRUE(TreeHolds(*program, "x = a < b && c;", true)) << WindowTree(*program);

    Keys("ctrl+s");
    const wxString nbsp4 = wxString::FromUTF8("\xC2\xA0\xC2\xA0\xC2\xA0\xC2\xA0");
    const wxString expected = wxT("Listing one:\n<p class=\"x\">\n") + nbsp4 + wxT("x = a < b && c;");
    const wxString stored = WaitForStoredText(path, wxT("Listing"), expected + wxT("\n"));
    EXPECT_TRUE(stored.StartsWith(expected)) << stored;
    qbQuobeProjectData data;
    ASSERT_TRUE(StoredProjectData(path, data));
    EXPECT_FALSE(data.m_codeFormatterSettings.m_applyStyledFormatting);
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();

    // Started again and compiled with F7: the code is text of the page in its code styles, never
    // markup of it.
    auto again = StartProbed({Utf8(path)});
    ASSERT_EQ(WaitForTitle(*again, "Listings - Quobe"), "Listings - Quobe") << again->Output();
    Xdo({"key", "F7"});
    ASSERT_TRUE(WaitForFile(*again, book, 120)) << WindowTree(*again) << again->Output();
    WaitForCompileToEnd(*again);
    Screenshot("code-compiled.png");
    auto entries = ZipEntries(book);
    const std::string page = entries["OPS/section-0001.xhtml"];
    EXPECT_NE(std::string::npos, page.find("Listing one:")) << page;
    EXPECT_NE(std::string::npos, page.find("&lt;p class=")) << page;
    EXPECT_NE(std::string::npos, page.find("x = a &lt; b &amp;&amp; c;")) << page;
    EXPECT_EQ(std::string::npos, page.find("<p class=\"x\">")) << page;
    EXPECT_NE(std::string::npos, page.find("Code_First_Line")) << page;
    ASSERT_TRUE(ProbeRequest(*again, "close", ""));
    EXPECT_TRUE(again->WaitForExit(30)) << again->Output();
}

} // namespace
