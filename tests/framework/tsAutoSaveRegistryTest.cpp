/*
 * Checks a registry that keeps two separate lists of file name pairs, one for auto-saved copies
 * and one for relocated files, each looked up by the original name. Tests fill it through the
 * setters or from a settings file, then compare the lists, the files on disk or the stored keys.
 * Saving writes a count and numbered keys per list; loading reads them back, drops pairs whose
 * needed files are missing and appends the rest to what is held. Tests that load therefore create
 * real files in a temporary folder first.
 */
#include "framework/tsAutoSaveRegistry.h"
#include "support/TestSupport.h"
#include "tests/framework/TestConfig.h"

#include <gtest/gtest.h>
#include <wx/filefn.h>

#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

using quobe::test::Ascii;
using quobe::test::OpenConfigFile;
using quobe::test::ReadBytes;
using quobe::test::TempDir;
using quobe::test::WriteBytes;

namespace {

using Pairs = std::vector<std::pair<wxString, wxString>>;

// Flattens a list into original and second names in list order, so comparing two results checks
// the order too.
Pairs Entries(const tsAutoSaveItemList& list)
{
    Pairs pairs;
    for (const tsAutoSaveItem* item : list)
        pairs.emplace_back(item->GetOriginalFilename(), item->GetSecondFilename());
    return pairs;
}

// Leaves a one-byte file at the path, replacing what was there. A failed ASSERT returns from this
// helper alone: the test is marked as failed but carries on.
void Touch(const wxString& path)
{
    ASSERT_TRUE(WriteBytes(path, Ascii("x")));
}

TEST(AutoSaveRegistry, SettingTwiceKeepsOneEntryWithTheLatestName)
{
    tsAutoSaveRegistry registry;
    EXPECT_TRUE(registry.SetAutoSave("/p/Novel.quobe", "/t/first.autosave"));
    // AddAutoSaved behaves like SetAutoSave here: the known original gets the new second name and
    // keeps its place, so Novel still comes before Poems.
    EXPECT_TRUE(registry.AddAutoSaved("/p/Novel.quobe", "/t/second.autosave"));
    EXPECT_TRUE(registry.SetAutoSave("/p/Poems.quobe", "/p/Poems.quobe"));
    EXPECT_EQ(Entries(registry.GetAutoSaveList()),
              (Pairs{{"/p/Novel.quobe", "/t/second.autosave"}, {"/p/Poems.quobe", "/p/Poems.quobe"}}));
    EXPECT_TRUE(registry.GetRelocatedList().IsEmpty());

    // The same original may stand in both lists with different second names, and neither list
    // affects the other.
    EXPECT_TRUE(registry.AddRelocated("/p/Novel.quobe", "/tmp/copy.quobe"));
    EXPECT_TRUE(registry.SetRelocated("/p/Novel.quobe", "/tmp/copy2.quobe"));
    EXPECT_EQ(Entries(registry.GetRelocatedList()), (Pairs{{"/p/Novel.quobe", "/tmp/copy2.quobe"}}));

    ASSERT_NE(registry.FindAutoSave("/p/Novel.quobe"), nullptr);
    EXPECT_EQ(registry.FindAutoSave("/p/Novel.quobe")->GetSecondFilename(), "/t/second.autosave");
    EXPECT_EQ(registry.FindRelocated("/p/Poems.quobe"), nullptr);
}

TEST(AutoSaveRegistry, NamesDifferingOnlyInCaseAreDifferentEntries)
{
    tsAutoSaveRegistry registry;
    registry.SetAutoSave("/p/Novel.quobe", "/t/a");
    registry.SetAutoSave("/p/novel.quobe", "/t/b");
    EXPECT_EQ(registry.GetAutoSaveList().GetCount(), 2u);
    // Removing the lower-case name must leave the other one, so removal compares case just as
    // insertion does. The false flag leaves files on disk alone.
    EXPECT_TRUE(registry.RemoveAutoSave("/p/novel.quobe", false));
    EXPECT_EQ(Entries(registry.GetAutoSaveList()), (Pairs{{"/p/Novel.quobe", "/t/a"}}));
}

TEST(AutoSaveRegistry, RemovingDeletesTheSecondFileOnlyWhenAskedAndNeverTheProject)
{
    TempDir dir;
    const wxString project = dir.File("Novel.quobe");
    const wxString copy = dir.File("Novel.autosave");
    // A second name reached through a link to the folder is the project file itself.
    ASSERT_EQ(symlink(dir.Path().fn_str(), dir.File("linked").fn_str()), 0);

    // One pair to register and remove, with the delete flag and the files expected to exist
    // afterwards.
    struct Case
    {
        const char* name;
        wxString second;
        bool deleteFile;
        bool projectKept;
        bool copyKept;
    };
    // The copy goes in one case alone, where it is the second name and the flag is set. In the
    // next three the second name leads to the project itself, so nothing is deleted, even when the
    // spelling differs from the original. A second file that is already missing doesn't make the
    // removal fail.
    const Case cases[] = {
        {"kept without the flag", copy, false, true, true},
        {"deleted with the flag", copy, true, true, false},
        {"same name as the project", project, true, true, true},
        {"project spelt another way", dir.Path() + "/./Novel.quobe", true, true, true},
        {"project through a linked folder", dir.File("linked") + "/Novel.quobe", true, true, true},
        {"missing second file", dir.File("gone.autosave"), true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both files are made anew for each case, because the second case deletes the copy.
        Touch(project);
        Touch(copy);
        tsAutoSaveRegistry registry;
        registry.SetAutoSave(project, c.second);
        registry.SetRelocated(project, c.second);
        EXPECT_TRUE(registry.RemoveAutoSave(project, c.deleteFile));
        EXPECT_TRUE(registry.GetAutoSaveList().IsEmpty());
        EXPECT_EQ(wxFileExists(project), c.projectKept);
        EXPECT_EQ(wxFileExists(copy), c.copyKept);

        // The removal above may have deleted the copy, so it is put back to test the relocated
        // list from the same start.
        Touch(copy);
        EXPECT_TRUE(registry.RemoveRelocated(project, c.deleteFile));
        EXPECT_TRUE(registry.GetRelocatedList().IsEmpty());
        EXPECT_EQ(wxFileExists(project), c.projectKept);
        EXPECT_EQ(wxFileExists(copy), c.copyKept);
    }
}

TEST(AutoSaveRegistry, RemovingAnUnknownOriginalAnswersFalse)
{
    TempDir dir;
    const wxString copy = dir.File("Novel.autosave");
    Touch(copy);
    tsAutoSaveRegistry registry;
    registry.SetAutoSave(dir.File("Novel.quobe"), copy);
    EXPECT_FALSE(registry.RemoveAutoSave(dir.File("Other.quobe"), true));
    // This original is known, but to the auto-save list alone, so the relocated list must answer
    // false. The delete flag is set in all three calls, yet the copy has to survive them.
    EXPECT_FALSE(registry.RemoveRelocated(dir.File("Novel.quobe"), true));
    EXPECT_FALSE(registry.RemoveAutoSaved("", true));
    EXPECT_TRUE(wxFileExists(copy));
    EXPECT_EQ(registry.GetAutoSaveList().GetCount(), 1u);
}

TEST(AutoSaveRegistry, SaveWritesTheExactKeys)
{
    TempDir dir;
    const wxString path = dir.File("settings.ini");
    tsAutoSaveRegistry registry;
    registry.SetAutoSave("/p/Novel.quobe", "/t/Novel.autosave");
    registry.SetAutoSave("/p/Poems.quobe", "/p/Poems.quobe");
    registry.SetRelocated("/cloud/Diary.quobe", "/tmp/Diary.quobe");
    auto config = OpenConfigFile(path);
    ASSERT_TRUE(registry.Save(config.get()));
    // An empty path is the root group: Save must not leave the caller inside one of its own
    // groups.
    EXPECT_EQ(config->GetPath(), "");

    // Written by the flush, before the configuration object goes.
    EXPECT_EQ(quobe::test::ReadFileText(path), "[AutoSave]\n"
                              "AutoSaveCount=2\n"
                              "OriginalFilename0=/p/Novel.quobe\n"
                              "AutoSaveFilename0=/t/Novel.autosave\n"
                              "OriginalFilename1=/p/Poems.quobe\n"
                              "AutoSaveFilename1=/p/Poems.quobe\n"
                              "[RelocatedFiles]\n"
                              "RelocatedFilesCount=1\n"
                              "OriginalFilename0=/cloud/Diary.quobe\n"
                              "RelocatedFilename0=/tmp/Diary.quobe\n");
}

TEST(AutoSaveRegistry, LoadSkipsEntriesWhoseFilesAreGoneAndTheNextSaveRenumbers)
{
    TempDir dir;
    const wxString a = dir.File("A.quobe"), b = dir.File("B.quobe"), c = dir.File("C.quobe");
    // B gets no auto-save file, which is why entry 1 is dropped below while A and C stay.
    for (const wxString& file : {a, b, c, a + ".autosave", c + ".autosave"})
        Touch(file);
    const wxString relocated = dir.File("Work.quobe");
    Touch(relocated);

    const wxString path = dir.File("settings.ini");
    // Four relocated entries are announced but keys exist for indexes 0 to 2. Index 0 is kept, 1
    // lacks its working copy, 2 has an empty original and 3 has no keys at all, so one entry
    // remains.
    const std::string text = "[AutoSave]\nAutoSaveCount=3\n"
                             "OriginalFilename0=" +
                             std::string(a.utf8_str()) +
                             "\n"
                             "AutoSaveFilename0=" +
                             std::string(a.utf8_str()) +
                             ".autosave\n"
                             "OriginalFilename1=" +
                             std::string(b.utf8_str()) +
                             "\n"
                             "AutoSaveFilename1=" +
                             std::string(b.utf8_str()) +
                             ".autosave\n"
                             "OriginalFilename2=" +
                             std::string(c.utf8_str()) +
                             "\n"
                             "AutoSaveFilename2=" +
                             std::string(c.utf8_str()) +
                             ".autosave\n"
                             "[RelocatedFiles]\nRelocatedFilesCount=4\n"
                             // the original need not exist for a relocated entry
                             "OriginalFilename0=/cloud/Gone.quobe\n"
                             "RelocatedFilename0=" +
                             std::string(relocated.utf8_str()) +
                             "\n"
                             // the working copy must
                             "OriginalFilename1=/cloud/Other.quobe\n"
                             "RelocatedFilename1=" +
                             std::string(dir.File("Missing.quobe").utf8_str()) +
                             "\n"
                             // both names must be set
                             "OriginalFilename2=\n"
                             "RelocatedFilename2=" +
                             std::string(relocated.utf8_str()) + "\n";
    ASSERT_TRUE(WriteBytes(path, Ascii(text)));

    tsAutoSaveRegistry registry;
    {
        // The block closes this configuration before the file is opened again, so each step works
        // from what is on disk.
        auto config = OpenConfigFile(path);
        ASSERT_TRUE(registry.Load(config.get()));
        EXPECT_EQ(config->GetPath(), "");
    }
    EXPECT_EQ(Entries(registry.GetAutoSaveList()), (Pairs{{a, a + ".autosave"}, {c, c + ".autosave"}}));
    EXPECT_EQ(Entries(registry.GetRelocatedList()), (Pairs{{"/cloud/Gone.quobe", relocated}}));

    {
        auto config = OpenConfigFile(path);
        ASSERT_TRUE(registry.Save(config.get()));
    }
    auto config = OpenConfigFile(path);
    // C was stored at index 2 and moves to 1 once B is gone. The default of -1 tells a missing
    // count from a real one.
    EXPECT_EQ(config->ReadLong("AutoSave/AutoSaveCount", -1), 2);
    EXPECT_EQ(config->Read("AutoSave/OriginalFilename1"), c);
    EXPECT_EQ(config->Read("AutoSave/AutoSaveFilename1"), c + ".autosave");
    EXPECT_EQ(config->ReadLong("RelocatedFiles/RelocatedFilesCount", -1), 1);

    // Keys beyond the new count stay behind but are never read again.
    tsAutoSaveRegistry reloaded;
    ASSERT_TRUE(reloaded.Load(config.get()));
    EXPECT_EQ(Entries(reloaded.GetAutoSaveList()), Entries(registry.GetAutoSaveList()));
    EXPECT_EQ(Entries(reloaded.GetRelocatedList()), Entries(registry.GetRelocatedList()));
}

TEST(AutoSaveRegistry, LoadDropsAutoSavedEntriesWhoseProjectIsGone)
{
    TempDir dir;
    const wxString copy = dir.File("A.autosave");
    Touch(copy);
    const wxString path = dir.File("settings.ini");
    {
        tsAutoSaveRegistry registry;
        // Each pair lacks something: the first names a project file that was not created, the
        // others have an empty original or an empty second name.
        registry.SetAutoSave(dir.File("A.quobe"), copy);
        registry.SetAutoSave("", copy);
        registry.SetAutoSave(copy, "");
        auto config = OpenConfigFile(path);
        registry.Save(config.get());
    }
    // A fresh registry is needed, since Load adds to what is already held and old entries would
    // hide the result.
    tsAutoSaveRegistry registry;
    auto config = OpenConfigFile(path);
    ASSERT_TRUE(registry.Load(config.get()));
    EXPECT_TRUE(registry.GetAutoSaveList().IsEmpty());
}

TEST(AutoSaveRegistry, LoadAppendsToWhatIsHeld)
{
    TempDir dir;
    const wxString original = dir.File("A.quobe"), copy = dir.File("A.autosave");
    Touch(original);
    Touch(copy);
    const wxString path = dir.File("settings.ini");
    {
        tsAutoSaveRegistry stored;
        stored.SetAutoSave(original, copy);
        auto config = OpenConfigFile(path);
        stored.Save(config.get());
    }
    tsAutoSaveRegistry registry;
    // Neither of these files is created here, yet the entry stays: Load checks the pairs it reads,
    // not those already held. The held entry also keeps its place before the loaded one.
    registry.SetAutoSave("/p/Held.quobe", "/t/Held.autosave");
    auto config = OpenConfigFile(path);
    ASSERT_TRUE(registry.Load(config.get()));
    EXPECT_EQ(Entries(registry.GetAutoSaveList()),
              (Pairs{{"/p/Held.quobe", "/t/Held.autosave"}, {original, copy}}));
}

TEST(AutoSaveRegistry, DamagedCountsAreBoundedByTheStoredKeys)
{
    TempDir dir;
    const wxString original = dir.File("A.quobe"), copy = dir.File("A.autosave");
    Touch(original);
    Touch(copy);
    struct Case
    {
        const char* count;
        size_t loaded;
    };
    // One pair is stored whatever the count says. Two billion must stop after that pair instead of
    // running through every index, -7 and text count as zero, and 1 is the ordinary case. The
    // relocated group gets the same count without any pairs, so its list stays empty.
    const Case cases[] = {{"2000000000", 1}, {"-7", 0}, {"not a number", 0}, {"1", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        const wxString path = dir.File("settings.ini");
        const std::string text = "[AutoSave]\nAutoSaveCount=" + std::string(c.count) +
                                 "\nOriginalFilename0=" + std::string(original.utf8_str()) +
                                 "\nAutoSaveFilename0=" + std::string(copy.utf8_str()) +
                                 "\n[RelocatedFiles]\nRelocatedFilesCount=" + std::string(c.count) + "\n";
        ASSERT_TRUE(WriteBytes(path, Ascii(text)));
        tsAutoSaveRegistry registry;
        auto config = OpenConfigFile(path);
        ASSERT_TRUE(registry.Load(config.get()));
        EXPECT_EQ(registry.GetAutoSaveList().GetCount(), c.loaded);
        EXPECT_TRUE(registry.GetRelocatedList().IsEmpty());
    }
}

TEST(AutoSaveRegistry, CopiesHoldTheirOwnEntries)
{
    tsAutoSaveRegistry registry;
    registry.SetAutoSave("/p/A.quobe", "/t/A.autosave");
    registry.SetRelocated("/p/B.quobe", "/tmp/B.quobe");

    tsAutoSaveRegistry copy(registry);
    tsAutoSaveRegistry assigned;
    // Assignment must replace this entry, not add to it, so it is missing from the expected lists
    // below.
    assigned.SetAutoSave("/p/Old.quobe", "/t/Old.autosave");
    assigned = registry;
    // Changed and then cleared after both copies were made. If a copy shared its items with the
    // source, it would show the new name or lose the entry.
    registry.SetAutoSave("/p/A.quobe", "/t/changed.autosave");
    registry.ClearAutoSave();
    registry.ClearRelocated();
    EXPECT_TRUE(registry.GetAutoSaveList().IsEmpty());
    EXPECT_TRUE(registry.GetRelocatedList().IsEmpty());

    for (const tsAutoSaveRegistry* held : {&copy, &assigned}) {
        EXPECT_EQ(Entries(held->GetAutoSaveList()), (Pairs{{"/p/A.quobe", "/t/A.autosave"}}));
        EXPECT_EQ(Entries(held->GetRelocatedList()), (Pairs{{"/p/B.quobe", "/tmp/B.quobe"}}));
    }
}

TEST(AutoSaveRegistry, WithoutAConfigurationNothingIsReadOrWritten)
{
    tsAutoSaveRegistry registry;
    registry.SetAutoSave("/p/A.quobe", "/t/A.autosave");
    // A null configuration is refused with false in both directions, and the failed Load leaves
    // the held entry in place.
    EXPECT_FALSE(registry.Save(nullptr));
    EXPECT_FALSE(registry.Load(nullptr));
    EXPECT_EQ(registry.GetAutoSaveList().GetCount(), 1u);
}

} // namespace
