// The organizer's Favourites page in the real program: a project found with File > Browse is kept
// there, the list is still there at the next start, and Enter on it opens the project.
#include "QuobeProgramDriver.h"

#include <wx/ffile.h>

using namespace quobe::test::program;
using quobe::test::Ascii;
using quobe::test::ReadBytes;
using quobe::test::WriteBytes;

namespace {

class OrganizerProgramTest : public QuobeUserPath
{
protected:
    // The pane switcher, held open with Ctrl, walked to the organizer's Favourites page, or as many
    // pages further.
    void SwitchToFavourites(ChildProcess& program, int further = 0)
    {
    Xdo({"keydown", "ctrl"});
    Xdo({"key", "Tab"});
    const std::string tree = WaitForTreeLine(program, "top wxSwitcherDialog");
    if (Contains(tree, "top wxSwitcherDialog")) {
        Xdo({"key", "--delay", "150", "Home", "Down"});
        for (int i = 0; i < further; ++i)
            Xdo({"key", "Down"});
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        Screenshot("favourites-switcher.png");
    }
    Xdo({"keyup", "ctrl"});
    }
};

} // namespace

TEST_F(OrganizerProgramTest, AProjectFoundByBrowsingIsKeptInTheFavouritesAndOpensFromThere)
{
    const wxString books = folder.File("work/books");
    wxFileName::Mkdir(books, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    const wxString shipped = wxString::FromUTF8(quobe::test::BuiltProgramPath("app", "Templates") + "/Novel.quobe");
    ASSERT_TRUE(wxCopyFile(shipped, books + "/My Novel.quobe")) << shipped;
    // The next start opens nothing by itself: what opens is what the favourites open.
    WriteUserConfig("[Misc]\nDocumentDir=" + Utf8(books) + "\nLoadLastDocument=0\n");
    auto program = StartProbed({});
    ASSERT_TRUE(WaitForActiveMainWindow(*program)) << WindowTree(*program) << program->Output();
    Xdo({"key", "shift+alt+b"});
    ASSERT_TRUE(WaitForFocusedWindowTitled(*program, "Browse")) << WindowTree(*program);
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, "My Novel.quobe"), "My Novel.quobe")) << WindowTree(*program);
    Xdo({"key", "Return"});
    ASSERT_TRUE(Contains(WaitForTitle(*program, "My Novel - Quobe"), "My Novel - Quobe")) << WindowTree(*program);

    SwitchToFavourites(*program);
    const std::string listed = "rows=\"My Novel.quobe\"";
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, listed), listed)) << WindowTree(*program);
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, "tabs=\"Projects|Favourites|Explorer\" selected=1"), "selected=1"))
        << WindowTree(*program);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Screenshot("favourites.png");
    // The Explorer page fills its tree when first shown, on the projects folder with the project in it.
    SwitchToFavourites(*program, 1);
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, "Explorer\" selected=2"), "selected=2")) << WindowTree(*program);
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    Screenshot("explorer.png");
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    ASSERT_TRUE(program->WaitForExit(30)) << program->Output();

    // The next start still has it, and Enter on its row opens it.
    program = StartProbed({});
    ASSERT_TRUE(WaitForActiveMainWindow(*program)) << WindowTree(*program) << program->Output();
    ASSERT_FALSE(Contains(WindowTree(*program), "My Novel - Quobe")) << "nothing was open yet";
    // A fresh window has the keyboard nowhere in particular: a click in the organizer gives it one.
    const std::string organizer = LineWithAll(WindowTree(*program), {"tabs=\"Projects|Favourites|Explorer\"", " at="});
    ASSERT_NO_FATAL_FAILURE(ClickAt(organizer));
    SwitchToFavourites(*program);
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, listed), listed)) << WindowTree(*program);
    Xdo({"key", "--delay", "200", "Home"});
    const std::string chosen = listed + " selected=0";
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, chosen), chosen)) << WindowTree(*program);
    Screenshot("favourites-chosen.png");
    Xdo({"key", "Return"});
    ASSERT_TRUE(Contains(WaitForTitle(*program, "My Novel - Quobe"), "My Novel - Quobe")) << WindowTree(*program);
    for (const char* section : {"Title Page", "Chapter 1", "About the Author"})
        ASSERT_TRUE(Contains(WaitForTreeLine(*program, std::string("item \"") + section + "\""), section))
            << WindowTree(*program);
    Screenshot("favourites-opened.png");
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();
}

// More > Create Desktop Shortcut on a favourite, by keys: a launcher in the desktop folder opens the
// project with the program; a second time the program asks before replacing it, and No keeps it.
TEST_F(OrganizerProgramTest, CreateDesktopShortcutPutsALauncherForTheFavouriteOnTheDesktop)
{
    const wxString books = folder.File("work/books");
    wxFileName::Mkdir(books, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    const wxString shipped = wxString::FromUTF8(quobe::test::BuiltProgramPath("app", "Templates") + "/Novel.quobe");
    ASSERT_TRUE(wxCopyFile(shipped, books + "/My Novel.quobe")) << shipped;
    WriteUserConfig("[Misc]\nDocumentDir=" + Utf8(books) + "\nLoadLastDocument=0\n[QuobeProject]\nfile1=" +
                    Utf8(books + "/My Novel.quobe") + "\n");
    auto program = StartProbed({});
    ASSERT_TRUE(WaitForActiveMainWindow(*program)) << WindowTree(*program) << program->Output();
    const std::string organizer = LineWithAll(WindowTree(*program), {"tabs=\"Projects|Favourites|Explorer\"", " at="});
    ASSERT_NO_FATAL_FAILURE(ClickAt(organizer));
    SwitchToFavourites(*program);
    const std::string chosen = "rows=\"My Novel.quobe\" selected=0";
    Xdo({"key", "--delay", "200", "Home"});
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, chosen), chosen)) << WindowTree(*program);
    const wxString launcher = folder.File("home/Desktop/My Novel.desktop");
    const auto chooseShortcut = [&] {
        // From the list to the More button, which opens its menu; C is the item's key.
        bool focused = false;
        for (int i = 0; i < 6 && !focused; ++i) {
            Xdo({"key", "Tab"});
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            focused = Contains(LineWithAll(WindowTree(*program), {"label=\"More\"", "focus=1"}), "More");
        }
        ASSERT_TRUE(focused) << WindowTree(*program);
        Xdo({"key", "space"});
        std::this_thread::sleep_for(std::chrono::milliseconds(800));
        Screenshot("favourites-more-menu.png");
        Xdo({"key", "c"});
    };
    ASSERT_NO_FATAL_FAILURE(chooseShortcut());
    ASSERT_TRUE(WaitForFile(*program, launcher, 20)) << WindowTree(*program) << program->Output();
    wxString text;
    {
        wxFFile file(launcher, "rb");
        ASSERT_TRUE(file.IsOpened() && file.ReadAll(&text, wxConvUTF8));
    }
    EXPECT_TRUE(text.StartsWith("[Desktop Entry]\n")) << text;
    EXPECT_TRUE(text.Contains("\" \"" + books + "/My Novel.quobe\"\n")) << text;
    EXPECT_TRUE(text.Contains("Exec=\"/")) << text;

    // Again: the program asks, and No leaves the user's launcher as it is.
    ASSERT_TRUE(WriteBytes(launcher, Ascii("mine")));
    Xdo({"key", "shift+Tab"});
    ASSERT_NO_FATAL_FAILURE(chooseShortcut());
    std::string messages;
    for (int i = 0; i < 40 && messages.empty(); ++i) {
        const std::string tree = WindowTree(*program);
        if (Contains(tree, "message title=")) {
            messages = tree.substr(0, tree.find("\ntop "));
            AnswerMessages("no");
            ProbeRequestDone(*program, "answer");
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
    }
    EXPECT_TRUE(Contains(messages, "There is already a desktop shortcut called My Novel.desktop. Replace it?"))
        << messages;
    EXPECT_EQ(Ascii("mine"), ReadBytes(launcher));
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();
}
