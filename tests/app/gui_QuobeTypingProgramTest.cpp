// Typing aids in the real program: straight quotes the writer types become typographic ones and "--"
// becomes a dash as they type; one Ctrl+Z right after a replacement gives back what was typed.
#include "QuobeProgramDriver.h"

using namespace quobe::test::program;

TEST_F(QuobeUserPath, TypedQuotesAndDashesBecomeTypographicAndOneUndoGivesBackTheStraightQuote)
{
    const auto windowManager = StartWindowManager();
    ASSERT_TRUE(WindowManagerRuns());
    const wxString path = folder.File("work/Typing.quobe");
    auto program = StartOnSection(path, {wxT("Chapter")}, wxT("Chapter"));
    ASSERT_TRUE(program);
    ASSERT_TRUE(TypeInProgram(*program, ""));

    PressKeys({"type", "--delay", "40", "He said \"hello\""});
    const std::string curly = "text=\"He said \xE2\x80\x9Chello\xE2\x80\x9D\"";
    EXPECT_TRUE(Contains(WaitForTreeLine(*program, curly), curly)) << WindowTree(*program);
    Screenshot("typing-curly.png");

    // Straight after the replacement, one undo gives the straight quote back and keeps the rest.
    PressKeys({"key", "--clearmodifiers", "ctrl+z"});
    const std::string straight = "text=\"He said \xE2\x80\x9Chello\"\" insertion=15";
    EXPECT_TRUE(Contains(WaitForTreeLine(*program, straight), straight)) << WindowTree(*program);
    Screenshot("typing-undone.png");

    PressKeys({"key", "--delay", "60", "BackSpace"});
    PressKeys({"type", "--delay", "40", "\" -- then left."});
    const std::string sentence =
        "text=\"He said \xE2\x80\x9Chello\xE2\x80\x9D \xE2\x80\x93 then left.\"";
    EXPECT_TRUE(Contains(WaitForTreeLine(*program, sentence), sentence)) << WindowTree(*program);
    Screenshot("typing-sentence.png");

    PressKeys({"key", "--delay", "60", "ctrl+s"});
    const wxString saved = wxString::FromUTF8("He said \xE2\x80\x9Chello\xE2\x80\x9D \xE2\x80\x93 then left.");
    EXPECT_EQ(WaitForStoredText(path, wxT("Chapter"), saved), saved);
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();
}
