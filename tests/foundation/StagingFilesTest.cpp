/*
 * Checks how staging files are named and which leftovers are cleared from a folder. The test fills
 * a temporary folder with one real staging file and many look-alikes, lists it, runs the removal,
 * and expects the old listing minus a single entry. It does so twice on the same folder, first
 * without and then with a name prefix, so the second step builds on what the first left.
 */
#include "foundation/StagingFiles.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filename.h>

#include <algorithm>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using quobe::test::TempDir;

// The id of a process that surely no longer runs: a child that has ended and been reaped.
long EndedProcess()
{
    // The child leaves through _exit, so it runs none of the exit handlers copied from the test
    // program.
    const pid_t child = ::fork();
    if (child == 0)
        _exit(0);
    ::waitpid(child, nullptr, 0);
    return static_cast<long>(child);
}

std::vector<wxString> EntriesIn(const wxString& folder)
{
    // wxDir gives entries in no fixed order, so the names are sorted to let whole lists be
    // compared.
    std::vector<wxString> names;
    wxDir dir(folder);
    wxString name;
    for (bool more = dir.GetFirst(&name, wxEmptyString, wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN); more;
         more = dir.GetNext(&name))
        names.push_back(name);
    std::sort(names.begin(), names.end());
    return names;
}

// What a killed build left goes; what a running process writes, and everything named otherwise,
// stays.
TEST(StagingFiles, OnlyWhatEndedProcessesLeftIsRemoved)
{
    TempDir dir;
    const long ended = EndedProcess();
    const wxString mine = CreateStagingFile(dir.File("Book.epub"));
    ASSERT_EQ(
        0, wxFileName(mine).GetFullName().Find(wxString::Format(".Book.%ld-", static_cast<long>(::getpid()))))
        << mine;
    const wxString left = wxString::Format(".Book.%ld-Ab12Cd", ended);
    // Only the first name has the full form with an ended process. The others name process 1,
    // which is running, lack a dot, end in four characters instead of six, or look like ordinary
    // files.
    for (const wxString& name :
         {left, wxString(".Book.1-Ab12Cd"), wxString::Format(".Book%ld-Ab12Cd", ended),
          wxString::Format(".Book.%ld-Ab12", ended), wxString::Format("Book.%ld-Ab12Cd", ended),
          wxString("Book.epub"), wxString::Format("Photo-%ld", ended)})
        ASSERT_TRUE(wxFFile(dir.File(name), "w").IsOpened()) << name;
    for (const wxString& name : {wxString::Format("Build-Book-%ld", ended), wxString("Build-Other-1"),
                                 wxString::Format("Kept-%ld", ended)})
        ASSERT_TRUE(wxFileName::Mkdir(dir.File(name + "/OPS"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    ASSERT_TRUE(wxFFile(dir.File(wxString::Format("Build-Book-%ld/OPS/page.xhtml", ended)), "w").IsOpened());

    std::vector<wxString> before = EntriesIn(dir.Path());
    RemoveAbandonedStagingEntries(dir.Path());
    before.erase(std::find(before.begin(), before.end(), left));
    EXPECT_EQ(before, EntriesIn(dir.Path()));

    // The matching folder goes although it still holds OPS/page.xhtml. Build-Other-1 names running
    // process 1, and the Kept folder has another prefix.
    RemoveAbandonedStagingEntries(dir.Path(), "Build-");
    before.erase(std::find(before.begin(), before.end(), wxString::Format("Build-Book-%ld", ended)));
    EXPECT_EQ(before, EntriesIn(dir.Path()));
}

} // namespace
