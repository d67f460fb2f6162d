// The find dialog's history file: both histories come back in their order, a count that claims
// more texts than the file holds ends at the file's end, other records are passed over, and a file
// that is not there changes nothing.
#include "foundation/RecordEncoding.h"
#include "foundation/wxVariantStream.h"
#include "richtextutils/wxRichTextAdvancedFindPreset.h"

#include <gtest/gtest.h>

#include <wx/datstrm.h>
#include <wx/filename.h>
#include <wx/wfstream.h>

#include <functional>
#include <vector>

namespace {

using Preset = wxRichTextAdvancedFindPreset;

// A copy in a standard vector lets EXPECT_EQ compare whole histories, order included, and print
// the entries when they differ.
std::vector<wxString> Entries(const wxArrayString& history)
{
    return std::vector<wxString>(history.begin(), history.end());
}

// CreateTempFileName creates the file as well as its name, so a test starts with an empty file in
// place and has to delete it to get the missing case.
class FindHistoryFileTest : public ::testing::Test
{
protected:
    void SetUp() override { m_file = wxFileName::CreateTempFileName(wxS("quobe-history")); }
    void TearDown() override { wxRemoveFile(m_file); }

    // A history file written record by record, as another program (or a damaged disk) might leave it.
    void Write(const std::function<void(wxVariantStream&, wxDataOutputStream&)>& body)
    {
        // Opening for output empties the file, so a test can call Write once per case. The streams
        // are destroyed in reverse order on return, the file last, so a load straight afterwards
        // reads finished content.
        wxFileOutputStream file(m_file);
        wxDataOutputStream data(file, wxConvUTF8);
        wxVariantStream records(&file, &data);
        body(records, data);
    }

    wxString m_file;
};

TEST_F(FindHistoryFileTest, BothHistoriesComeBackInTheirOrderInPlaceOfTheOldOnes)
{
    Preset saved;
    for (const char* text : {"oldest", "caf\xC3\xA9", "newest"})
        saved.AddToSearchHistory(wxString::FromUTF8(text));
    saved.AddToReplaceHistory(wxS("dog"));
    ASSERT_TRUE(saved.SaveHistory(m_file));

    Preset loaded;
    // Entries put in before loading tell a load that replaces from one that appends.
    loaded.AddToSearchHistory(wxS("left over"));
    loaded.AddToReplaceHistory(wxS("also left over"));
    ASSERT_TRUE(loaded.LoadHistory(m_file));
    EXPECT_EQ(Entries(saved.GetSearchHistory()), Entries(loaded.GetSearchHistory()));
    EXPECT_EQ((std::vector<wxString>{"dog"}), Entries(loaded.GetReplaceHistory()));
    // Index 1 is the middle of three, so this holds whichever end of the history new texts go to.
    EXPECT_EQ(wxString::FromUTF8("caf\xC3\xA9"), loaded.GetSearchHistory()[1]);
}

TEST_F(FindHistoryFileTest, AFileOfThreeSearchesGivesThreeInFileOrderAndPassesOverOtherRecords)
{
    Write([](wxVariantStream& records, wxDataOutputStream& data) {
        records.WriteString(wxS("ignored"), wxS("something-else"));
        // The count is a named record, but the texts after it are bare strings, so the loader has
        // to take three of them before it looks for a record again.
        records.WriteLong(3, wxS("search-count"));
        for (const char* text : {"one", "two", "three"})
            WriteRecordString(data, text, wxConvUTF8);
        records.WriteEnd();
    });
    Preset loaded;
    ASSERT_TRUE(loaded.LoadHistory(m_file));
    EXPECT_EQ((std::vector<wxString>{"one", "two", "three"}), Entries(loaded.GetSearchHistory()));
    EXPECT_TRUE(loaded.GetReplaceHistory().empty());
}

TEST_F(FindHistoryFileTest, ACountThatClaimsMoreThanTheFileHoldsEndsAtTheEnd)
{
    // Counts of 5 and of a billion both meet two strings and then the end of the file, with no end
    // record. With 0 the same strings are present but belong to no history.
    const std::vector<std::pair<long, std::vector<wxString>>> cases = {
        {5, {"a", "b"}},
        {1000000000L, {"a", "b"}},
        {0, {}},
    };
    for (const auto& [count, expected] : cases) {
        // C++17 does not let a lambda capture a structured binding by name, hence the copy.
        Write([count = count](wxVariantStream& records, wxDataOutputStream& data) {
            records.WriteLong(count, wxS("search-count"));
            for (const char* text : {"a", "b"})
                WriteRecordString(data, text, wxConvUTF8);
        });
        Preset loaded;
        ASSERT_TRUE(loaded.LoadHistory(m_file)) << count;
        if (count == 0)
            EXPECT_TRUE(loaded.GetSearchHistory().empty());
        else
            EXPECT_EQ(expected, Entries(loaded.GetSearchHistory())) << count;
    }
}

TEST_F(FindHistoryFileTest, AMissingFileLeavesTheHistoriesAsTheyWere)
{
    wxRemoveFile(m_file);
    Preset kept;
    kept.AddToSearchHistory(wxS("kept"));
    EXPECT_FALSE(kept.LoadHistory(m_file));
    EXPECT_EQ((std::vector<wxString>{"kept"}), Entries(kept.GetSearchHistory()));
    // Saving reports failure too when the folder does not exist.
    EXPECT_FALSE(kept.SaveHistory(wxFileName(m_file).GetPath() + wxS("/no/such/folder/search.dat")));
}

} // namespace
