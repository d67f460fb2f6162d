// The first start of a new user in the real program: the setup wizard comes before the main
// window, is walked with the keyboard alone, and its answers are kept; the next start goes
// straight to the main window.
#include "QuobeProgramDriver.h"

using namespace quobe::test::program;

class QuobeSetupPath : public QuobeUserPath
{
protected:
    static void PressInSetup(const char* key)
    {
        Xdo({"search", "--name", "^Quobe Setup$", "windowactivate", "--sync"});
        Xdo({"key", key});
    }

    void WaitForPage(ChildProcess& program, const std::string& heading, const std::string& shot)
    {
        const std::string shown = "label=\"" + heading + "\" shown=1 onscreen=1";
        ASSERT_TRUE(Contains(WaitForTreeLine(program, shown), shown)) << WindowTree(program) << program.Output();
        Screenshot(shot);
    }
};

TEST_F(QuobeSetupPath, FirstStartShowsTheSetupWizardWhichKeepsTheProjectsFolderAndRunsOnce)
{
    m_setupRan = false;
    const std::string books = Utf8(folder.File("work/My Books"));
    auto program = StartProbed({});
    const std::string wizard = WaitForTreeLine(*program, "top qbSetupWizard");
    ASSERT_TRUE(Contains(wizard, "\"Quobe Setup\"")) << WindowTree(*program) << program->Output();
    ASSERT_NO_FATAL_FAILURE(WaitForPage(*program, "Welcome to Quobe!", "setup-start.png"));

    PressInSetup("Return");
    ASSERT_NO_FATAL_FAILURE(WaitForPage(*program, "Settings", "setup-location.png"));
    // The page opens in its folder field; a folder that does not exist yet is made.
    const std::string field = WaitForTreeLine(*program, "focus=1");
    ASSERT_TRUE(Contains(field, "wxTextCtrl")) << WindowTree(*program);
    Xdo({"key", "ctrl+a"});
    Xdo({"type", "--delay", "20", books});
    Screenshot("setup-location-typed.png");

    PressInSetup("Return");
    ASSERT_NO_FATAL_FAILURE(WaitForPage(*program, "Creating Kindle Books", "setup-kindle.png"));
    EXPECT_TRUE(Contains(WindowTree(*program), "ebook-convert")) << WindowTree(*program);
    PressInSetup("Return");
    ASSERT_NO_FATAL_FAILURE(WaitForPage(*program, "Getting Help", "setup-help.png"));
    PressInSetup("Return");
    ASSERT_NO_FATAL_FAILURE(WaitForPage(*program, "Finished!", "setup-finish.png"));
    PressInSetup("Return");

    // The last page's "Show the Getting Started guide next" is ticked: the guide opens at its start.
    const std::string guide = WaitForTreeLine(*program, "Quobe turns what you write into e-books");
    ASSERT_TRUE(Contains(guide, "top wxHtmlHelpDialogEnh")) << guide << program->Output();
    EXPECT_TRUE(Contains(guide, "Quobe turns what you write into e-books")) << guide;
    Screenshot("setup-guide.png");
    Xdo({"search", "--name", "^Help$", "windowactivate", "--sync"});
    Xdo({"key", "Escape"});

    // The wizard leaves the tip of the day on: the first tip greets the user, who turns them off.
    const std::string tip = WaitForTreeLine(*program, "top wxHtmlTipDialog title=\"Tip\" shown=1");
    ASSERT_TRUE(Contains(tip, "top wxHtmlTipDialog title=\"Tip\" shown=1")) << tip << program->Output();
    Xdo({"search", "--name", "^Tip$", "windowactivate", "--sync"});
    Xdo({"key", "alt+s"});
    const std::string off = WaitForTreeLine(*program, "label=\"&Show on startup\" shown=1 onscreen=1");
    for (int i = 0; i < 40 && !Contains(LineStarting(WindowTree(*program), "window wxCheckBox name=\"check\" label=\"&Show on startup\""), "checked=0"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    Screenshot("setup-tip.png");
    Xdo({"key", "Escape"});

    ASSERT_TRUE(WaitForActiveMainWindow(*program)) << WindowTree(*program) << program->Output();
    EXPECT_TRUE(wxFileName::DirExists(wxString::FromUTF8(books)));
    Screenshot("setup-main-window.png");
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    ASSERT_TRUE(program->WaitForExit(30)) << program->Output();
    {
        wxFileConfig config(wxString(), wxString(), wxString::FromUTF8(UserConfig()), wxString(),
                            wxCONFIG_USE_LOCAL_FILE);
        EXPECT_EQ(313, config.ReadLong("General/SetupWizardRunLastVersion", 0));
        EXPECT_EQ(books, Utf8(config.Read("Misc/DocumentDir", wxString())));
        EXPECT_FALSE(config.ReadBool("General/ShowTipOnStartUp", true));
    }

    auto again = StartProbed({});
    ASSERT_TRUE(WaitForActiveMainWindow(*again)) << WindowTree(*again) << again->Output();
    EXPECT_FALSE(Contains(WindowTree(*again), "qbSetupWizard")) << WindowTree(*again);
    ASSERT_TRUE(ProbeRequest(*again, "close", ""));
    EXPECT_TRUE(again->WaitForExit(30)) << again->Output();
}

// A batch run has nobody to answer the wizard: it neither shows it nor records that it ran.
TEST_F(QuobeSetupPath, BatchStartShowsNoSetupWizard)
{
    m_setupRan = false;
    int status = -1;
    Run({"-b"}, &status);
    EXPECT_EQ(0, status);
    wxFileConfig config(wxString(), wxString(), wxString::FromUTF8(UserConfig()), wxString(),
                        wxCONFIG_USE_LOCAL_FILE);
    EXPECT_EQ(0, config.ReadLong("General/SetupWizardRunLastVersion", 0));
}
