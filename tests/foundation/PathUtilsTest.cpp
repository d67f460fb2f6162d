#include "foundation/PathUtils.h"

#include "FileTestTraps.h"
#include "support/TestSupport.h"

#include <gmock/gmock.h>
#include <wx/regex.h>

using namespace quobe::test;
using testing::ElementsAre;
using testing::IsEmpty;

TEST(TemporaryFiles, MakeTempFileNameCreatesUniqueEmptyFiles)
{
    TempDir temp;
    TempDir other;
    EnvOverride tmpdir(wxT("TMPDIR"), temp.Path().wc_str());

    wxString first = MakeTempFileName(wxT("html"));
    wxString second = MakeTempFileName(wxT("html"));
    ASSERT_FALSE(first.empty());
    EXPECT_NE(first, second);
    wxRegEx name(wxT("^htm[0-9A-F]{1,4}\\.tmp$"));
    EXPECT_TRUE(name.Matches(wxFileName(first).GetFullName())) << first;
    EXPECT_EQ(wxFileName(first).GetPath(), temp.Path());
    EXPECT_TRUE(wxFileExists(first));
    EXPECT_EQ(wxFileName(first).GetSize(), 0u);

    // A prefix with a folder puts the file there; a short prefix is used whole.
    wxString placed = MakeTempFileName(other.Path() + wxT("\\ab"));
    EXPECT_EQ(wxFileName(placed).GetPath(), other.Path());
    EXPECT_TRUE(wxFileName(placed).GetFullName().StartsWith(wxT("ab")));

    EXPECT_EQ(MakeTempFileName(other.Path() + wxT("/no such folder/img")), wxString());
}
