// The real program and its store of outside programs by file type ("commands.dat"): written at the
// end of every run, a viewer the user added is still there at the next, and a damaged store is
// reported without stopping the start and is written whole again.
#include "QuobeProgramDriver.h"

#include "tools/qbEditorCommandManager.h"

#include <wx/ffile.h>

using namespace quobe::test::program;

namespace {

class QuobeCommandsStore : public QuobeProgram
{
protected:
    wxString StorePath() const { return folder.File("home/.Quobe 3/commands.dat"); }

    // The store as the program left it; false when it could not be read whole.
    bool ReadStore(qbEditorCommandManager& manager) const { return manager.LoadFile(StorePath()); }
};

TEST_F(QuobeCommandsStore, ViewersAddedByTheUserAreKeptAndADamagedStoreIsRepaired)
{
    int status = -1;
    Run({"-b"}, &status);
    ASSERT_EQ(0, status);
    ASSERT_TRUE(wxFileName::FileExists(StorePath()));
    {
        qbEditorCommandManager manager;
        ASSERT_TRUE(ReadStore(manager));
        EXPECT_EQ(20u, manager.GetFileTypes().size());
        wxEditorCommands* epub = manager.FindFileType("epub", wxEDITOR_FIND_BY_EXTENSION);
        ASSERT_NE(nullptr, epub);
        epub->AddViewer(wxEditorCommand("Fake reader", "/opt/fake-reader --view", true, 2));
        ASSERT_TRUE(manager.SaveFile(StorePath()));
    }

    Run({"-b"}, &status);
    ASSERT_EQ(0, status);
    {
        qbEditorCommandManager manager;
        ASSERT_TRUE(ReadStore(manager));
        EXPECT_EQ(20u, manager.GetFileTypes().size());
        wxEditorCommands* epub = manager.FindFileType("epub", wxEDITOR_FIND_BY_EXTENSION);
        ASSERT_NE(nullptr, epub);
        bool found = false;
        for (const auto& viewer : epub->GetViewers())
            found = found || (viewer->GetTitle() == "Fake reader" && viewer->GetCommand() == "/opt/fake-reader --view");
        EXPECT_TRUE(found) << "the user's viewer survives a run";
    }

    // Cut short: the program says so, starts, and leaves a whole store behind.
    {
        wxString bytes;
        ASSERT_TRUE(wxFFile(StorePath(), "rb").ReadAll(&bytes, wxConvISO8859_1));
        wxFFile cut(StorePath(), "wb");
        const wxCharBuffer half = bytes.Left(bytes.length() / 2).mb_str(wxConvISO8859_1);
        cut.Write(half.data(), bytes.length() / 2);
    }
    const std::string output = Run({"-b"}, &status);
    EXPECT_EQ(0, status);
    EXPECT_TRUE(Contains(output, "could not be read")) << output;
    qbEditorCommandManager manager;
    EXPECT_TRUE(ReadStore(manager));
    EXPECT_EQ(20u, manager.GetFileTypes().size());
}

} // namespace
