// File > New Project in the real program: the wizard is walked with the keyboard alone, from the
// book's details to Finish, and the new project opens with its section in the editor.
#include "QuobeProgramDriver.h"

using namespace quobe::test::program;

TEST_F(QuobeUserPath, NewProjectWizardWalkedByKeysMakesTheProjectWithItsTitleAndAuthor)
{
    const wxString books = folder.File("work/books");
    wxFileName::Mkdir(books, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    WriteUserConfig("[Misc]\nDocumentDir=" + Utf8(books) + "\n");
    auto program = StartProbed({});
    ASSERT_TRUE(WaitForActiveMainWindow(*program)) << WindowTree(*program) << program->Output();

    Xdo({"key", "ctrl+n"});
    const std::string wizard = WaitForTreeLine(*program, "top qbNewProjectWizard");
    ASSERT_TRUE(Contains(wizard, "\"New Project\"")) << WindowTree(*program);
    Xdo({"search", "--name", "^New Project$", "windowactivate", "--sync"});
    Xdo({"type", "--delay", "30", "Harbour Lights"});
    Xdo({"key", "Tab"});
    Xdo({"type", "--delay", "30", "Ann Reed"});
    ASSERT_NO_FATAL_FAILURE(FinishNewProjectWizard(*program, "wizard"));

    const wxString path = books + "/Harbour Lights.quobe";
    ASSERT_TRUE(WaitForFile(*program, path, 30)) << WindowTree(*program) << program->Output();
    // An empty book has its first section open in the editor, ready for typing.
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, "item \"Chapter 1\""), "item \"Chapter 1\"")) << WindowTree(*program);
    const std::string editor = WaitForEditor(*program);
    Screenshot("wizard-project.png");
    EXPECT_TRUE(Contains(editor, "focus=1")) << editor;
    Xdo({"key", "ctrl+s"});
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();
    qbQuobeProjectData data;
    ASSERT_TRUE(StoredProjectData(path, data));
    EXPECT_EQ("Harbour Lights", data.m_basicInfo.GetTitle());
    EXPECT_EQ("Ann Reed", data.m_basicInfo.GetAuthor());
}
