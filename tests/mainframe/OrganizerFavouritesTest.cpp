// The organizer's favourites: which files are taken, in which order, and how they are kept in the
// configuration.

#include "mainframe/qbOrganizerFavourites.h"

#include <gtest/gtest.h>
#include <wx/fileconf.h>
#include <wx/sstream.h>

#include <memory>
#include <vector>

namespace {

// Copies the list into a vector, so that the tests can compare it as a whole with ==, order
// included: the last added file comes first.
std::vector<wxString> Files(const qbOrganizerFavourites& favourites)
{
    return std::vector<wxString>(favourites.GetFiles().begin(), favourites.GetFiles().end());
}

// A configuration read from an empty stream has no file behind it, so the tests neither see nor
// change the settings of the user who runs them.
std::unique_ptr<wxFileConfig> EmptyConfig()
{
    wxStringInputStream empty(wxString{});
    return std::make_unique<wxFileConfig>(empty);
}

} // namespace

TEST(OrganizerFavourites, ProjectsGoFirstOthersAreLeftOutOrRefused)
{
    const struct
    {
        const char* path;
        qbOrganizerFavourites::AddResult result;
        std::vector<wxString> after;
    } steps[] = {
        {"/books/Walk.quobe", qbOrganizerFavourites::Added, {"/books/Walk.quobe"}},
        {"/books/run.QuobeScript", qbOrganizerFavourites::Added, {"/books/run.QuobeScript", "/books/Walk.quobe"}},
        // The same file in another case moves first, written as now.
        {"/books/WALK.QUOBE", qbOrganizerFavourites::Added, {"/books/WALK.QUOBE", "/books/run.QuobeScript"}},
        {"/books/voices.sparch", qbOrganizerFavourites::LeftOut, {"/books/WALK.QUOBE", "/books/run.QuobeScript"}},
        {"/books/notes.txt", qbOrganizerFavourites::Refused, {"/books/WALK.QUOBE", "/books/run.QuobeScript"}},
        {"/books/quobe", qbOrganizerFavourites::Refused, {"/books/WALK.QUOBE", "/books/run.QuobeScript"}},
    };
    // One list goes through all the steps, so each `after` builds on the rows above it, and a row
    // cannot be moved or dropped alone. A file that is left out or refused leaves the list of the
    // row before.
    qbOrganizerFavourites favourites;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.path);
        EXPECT_EQ(step.result, favourites.Add(step.path));
        EXPECT_EQ(step.after, Files(favourites));
    }
    EXPECT_FALSE(favourites.Remove("/books/walk.quobe")) << "removal compares exactly";
    EXPECT_TRUE(favourites.Remove("/books/WALK.QUOBE"));
    EXPECT_EQ(std::vector<wxString>{"/books/run.QuobeScript"}, Files(favourites));
    EXPECT_EQ("Sorry, this is not a Quobe file.\n/books/notes.txt",
              qbOrganizerFavourites::RefusalMessage("/books/notes.txt"));
}

TEST(OrganizerFavourites, AFullListLosesItsOldestAndTheStoreKeepsTheOrder)
{
    qbOrganizerFavourites favourites;
    // The loop runs once more than the capacity: with 100 places it adds 000 to 100, which is 101
    // files, and 000 falls out. The names expected below depend on that capacity.
    for (size_t i = 0; i <= qbOrganizerFavourites::kCapacity; ++i)
        favourites.Add(wxString::Format("/books/%03d.quobe", int(i)));
    ASSERT_EQ(qbOrganizerFavourites::kCapacity, favourites.GetFiles().size());
    EXPECT_EQ("/books/100.quobe", favourites.GetFiles()[0]);
    EXPECT_EQ("/books/001.quobe", favourites.GetFiles().Last()) << "the first added went";

    std::unique_ptr<wxFileConfig> config = EmptyConfig();
    ASSERT_TRUE(favourites.Save(*config));
    // The entries are numbered from 1 in list order, so file1 is the newest.
    EXPECT_EQ("/books/100.quobe", config->Read("/QuobeProject/file1"));
    EXPECT_EQ("/books/001.quobe", config->Read("/QuobeProject/file100"));
    qbOrganizerFavourites read;
    ASSERT_TRUE(read.Load(*config));
    EXPECT_EQ(Files(favourites), Files(read));

    // A shorter list saved over a longer one leaves no old entries behind.
    qbOrganizerFavourites shorter;
    shorter.Add("/books/Only.quobe");
    ASSERT_TRUE(shorter.Save(*config));
    // Saving blanks the surplus entries instead of deleting them: file100 still exists, but file2
    // onwards are empty, and loading must not take them for favourites.
    EXPECT_TRUE(config->Exists("/QuobeProject/file100"));
    EXPECT_EQ("", config->Read("/QuobeProject/file2"));
    // `read` still holds a hundred files here, so this also shows that Load replaces the list
    // instead of adding to it.
    ASSERT_TRUE(read.Load(*config));
    EXPECT_EQ(std::vector<wxString>{"/books/Only.quobe"}, Files(read));
}

TEST(OrganizerFavourites, AddingToTheStoreKeepsWhatWasThere)
{
    std::unique_ptr<wxFileConfig> config = EmptyConfig();
    config->Write("/QuobeProject/file1", "/books/Old.quobe");
    EXPECT_TRUE(AddToOrganizerFavourites(*config, "/books/New.quobe", nullptr));
    qbOrganizerFavourites read;
    read.Load(*config);
    EXPECT_EQ((std::vector<wxString>{"/books/New.quobe", "/books/Old.quobe"}), Files(read));
    // The result is false for a file that does not get into the list, and the store keeps its two
    // entries.
    EXPECT_FALSE(AddToOrganizerFavourites(*config, "/books/voices.sparch", nullptr));
    read.Load(*config);
    EXPECT_EQ(2u, read.GetFiles().size());
}
