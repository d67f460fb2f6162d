// A desktop shortcut here is a launcher file in the user's desktop folder: its exact text, a name
// that stays in that folder, and an existing launcher kept unless replacing it is allowed.

#include "foundation/DesktopLaunchers.h"

#include "FileTestTraps.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/filename.h>

#include <sys/stat.h>

using namespace quobe::test;
using namespace quobe::platform;

TEST(DesktopLaunchersTest, TheLauncherTextOpensTheFileWithTheProgram)
{
    // The whole text is compared, so the order of the keys counts too. Name drops the extension,
    // Comment keeps the full file name, and Path is the folder that holds the file.
    EXPECT_EQ("[Desktop Entry]\n"
              "Version=1.0\n"
              "Type=Application\n"
              "Name=My Novel\n"
              "Comment=Open My Novel.quobe in Quobe\n"
              "Exec=\"/opt/quobe/bin/quobe\" \"/home/ann/Books/My Novel.quobe\"\n"
              "Path=/home/ann/Books\n"
              "Terminal=false\n",
              std::string(MakeDesktopLauncherText("/opt/quobe/bin/quobe", "/home/ann/Books/My Novel.quobe").utf8_str()));
    // What the Exec key would take for its own: quotes, a dollar, a back quote, a backslash and a
    // field code, each kept as a plain character of the path.
    const wxString odd = MakeDesktopLauncherText("/usr/bin/quobe", "/b/\"q\" $HOME `x` a\\b 100%.quobe");
    // Two layers of escaping meet here. The file holds two backslashes before a quote, dollar or
    // back quote: reading the entry's value turns them into one, and the quoting rules of Exec
    // then remove that one. A backslash of the path therefore needs four, and a percent sign is
    // doubled so that it starts no field code.
    EXPECT_TRUE(odd.Contains("Exec=\"/usr/bin/quobe\" \"/b/\\\\\"q\\\\\" \\\\$HOME \\\\`x\\\\` a\\\\\\\\b 100%%.quobe\"\n"))
        << odd;
    EXPECT_TRUE(odd.Contains("Path=/b\n")) << odd;
    // Letters outside ASCII pass into the name unchanged.
    EXPECT_TRUE(MakeDesktopLauncherText("/usr/bin/quobe", wxString::FromUTF8("/b/\xc3\x89lan.quobe"))
                    .Contains(wxString::FromUTF8("Name=\xc3\x89lan\n")));
    // A line break would end the entry's line and start a key of the path's choosing.
    EXPECT_EQ("", MakeDesktopLauncherText("/usr/bin/quobe", "/b/x\nExec=rm -rf ~.quobe"));
    // Without a program there is nothing to run, and the answer is empty text, as for the line
    // break.
    EXPECT_EQ("", MakeDesktopLauncherText("", "/b/x.quobe"));
}

TEST(DesktopLaunchersTest, TheLauncherNameNeverLeavesItsFolder)
{
    // Only the last part of the path counts. Taking ".quobe" off "..quobe" leaves ".", whose
    // leading dot becomes "_", giving "_.desktop". Backslashes and control characters become "_"
    // too, while dots inside the name stay. The name ".quobe" is not treated as a bare extension,
    // so it gives "_quobe".
    const struct
    {
        const char* target;
        const char* name;
    } cases[] = {
        {"/home/ann/My Novel.quobe", "My Novel.desktop"},
        {"/home/ann/..quobe", "_.desktop"},
        {"/home/ann/.hidden.quobe", "_hidden.desktop"},
        {"/home/ann/a\\..\\b.quobe", "a_.._b.desktop"},
        {"/home/ann/tab\tname.quobe", "tab_name.desktop"},
        {"/home/ann/.quobe", "_quobe.desktop"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        const wxString name = MakeDesktopLauncherFileName(wxString::FromUTF8(c.target));
        EXPECT_EQ(c.name, std::string(name.utf8_str()));
        EXPECT_FALSE(name.Contains("/"));
    }
}

TEST(DesktopLaunchersTest, AnExistingLauncherIsReplacedOnlyWhenAllowed)
{
    TempDir folder;
    // The test does not create this folder itself, so the first write has to succeed without that
    // preparation.
    const wxString desktop = folder.File("Desktop");
    wxString path;
    ASSERT_EQ(DesktopLauncherResult::Made,
              WriteDesktopLauncher(desktop, "/usr/bin/quobe", "/b/My Novel.quobe", false, path));
    EXPECT_EQ(desktop + "/My Novel.desktop", path);
    EXPECT_EQ(std::string(MakeDesktopLauncherText("/usr/bin/quobe", "/b/My Novel.quobe").utf8_str()), ReadFileText(path));
    struct stat info {};
    ASSERT_EQ(0, stat(path.fn_str(), &info));
    EXPECT_TRUE(info.st_mode & S_IXUSR) << "desktops run only launchers marked executable";

    // Different content makes any later overwrite visible.
    ASSERT_TRUE(WriteFileText(path, "the user's own launcher"));
    // The target now lies in /c instead of /b, but both files are called "My Novel.quobe" and so
    // lead to the same launcher name. This is the clash that must answer Exists and leave the file
    // alone.
    EXPECT_EQ(DesktopLauncherResult::Exists,
              WriteDesktopLauncher(desktop, "/usr/bin/quobe", "/c/My Novel.quobe", false, path));
    EXPECT_EQ("the user's own launcher", ReadFileText(path));
    EXPECT_EQ(DesktopLauncherResult::Made,
              WriteDesktopLauncher(desktop, "/usr/bin/quobe", "/c/My Novel.quobe", true, path));
    EXPECT_TRUE(ReadFileText(path).find("\"/c/My Novel.quobe\"") != std::string::npos);
    wxArrayString left;
    // Hidden files are listed as well, so a leftover whose name starts with a dot would raise the
    // count above the one launcher.
    wxDir::GetAllFiles(desktop, &left, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN);
    EXPECT_EQ(1u, left.size()) << "no staging file is left behind";

    // A line break in the target fails even with replacing allowed; MakeDesktopLauncherText gives
    // empty text for such a path.
    EXPECT_EQ(DesktopLauncherResult::Failed,
              WriteDesktopLauncher(desktop, "/usr/bin/quobe", "/c/bad\nname.quobe", true, path));
}

TEST(DesktopLaunchersTest, TheDesktopFolderComesFromTheUsersFolderSettings)
{
    TempDir home;
    // Both variables point into the temporary folder, so the real user's settings play no part.
    // They are declared after it and therefore restored before the folder goes.
    EnvOverride homeVariable(wxT("HOME"), home.Path().wc_str());
    EnvOverride config(wxT("XDG_CONFIG_HOME"), home.File("conf").wc_str());
    wxFileName::Mkdir(home.File("conf"));
    const struct
    {
        // A null pointer stands for a missing user-dirs.dirs file.
        const char* dirs;
        // In the values $HOME is replaced by the overridden home folder. Comment lines, other keys
        // and leading blanks before the key must not disturb the search.
        wxString expected;
    } cases[] = {
        {nullptr, home.File("Desktop")},
        {"XDG_DOCUMENTS_DIR=\"$HOME/Documents\"\nXDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n", home.File("Schreibtisch")},
        {"# written by xdg-user-dirs-update\n  XDG_DESKTOP_DIR=\"/srv/desk\"\n", "/srv/desk"},
        // The desktop switched off, a relative or unquoted value, another variable: the default.
        {"XDG_DESKTOP_DIR=\"$HOME/\"\n", home.File("Desktop")},
        {"XDG_DESKTOP_DIR=\"desk\"\n", home.File("Desktop")},
        {"XDG_DESKTOP_DIR=$HOME/desk\n", home.File("Desktop")},
        {"XDG_DESKTOP_DIR=\"$XDG_OTHER/desk\"\n", home.File("Desktop")},
        {"XDG_MUSIC_DIR=\"$HOME/Music\"\n", home.File("Desktop")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dirs ? c.dirs : "no file");
        // Each row starts without the file, so nothing of an earlier row can answer for it.
        wxRemoveFile(home.File("conf/user-dirs.dirs"));
        if (c.dirs)
            ASSERT_TRUE(WriteFileText(home.File("conf/user-dirs.dirs"), c.dirs));
        EXPECT_EQ(c.expected, GetUserDesktopFolder());
    }
}
