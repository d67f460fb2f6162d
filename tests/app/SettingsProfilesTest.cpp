// Settings profiles: whole settings files kept under names beside the settings file, made,
// renamed, deleted, imported and exported; a damaged or hostile profile file is refused with a
// message naming it and changes nothing.

#include "app/settings/qbSettingsProfiles.h"
#include "foundation/wxVariantStream.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <wx/datstrm.h>
#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/mstream.h>
#include <wx/sstream.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using quobe::test::TempDir;

// Parses the text as a settings file held only in memory. No path is given, so what a test writes
// to the returned config stays in that object, which the caller owns.
std::unique_ptr<wxFileConfig> MemoryConfig(const wxString& text)
{
    wxStringInputStream stream(text);
    auto config = std::make_unique<wxFileConfig>(stream);
    // wxFileConfig expands environment variables in string values by default. Turned off, a value
    // is read back exactly as it is stored, even if it holds a dollar sign.
    config->SetExpandEnvVars(false);
    return config;
}

// One entry in each of four ordinary groups, plus the Profiles group, whose Current entry names
// the profile in use. The tests below spell out these keys and values, so a change here must be
// carried into their expected lists.
const wxString kSettings = wxS("[Files]\n"
                               "EpubCheckCommand=/opt/check/run\n"
                               "[General]\n"
                               "AutoSaveInterval=5\n"
                               "[Windows]\n"
                               "SmallToolbar=1\n"
                               "[AdvancedSettings]\n"
                               "Text to speech=1\n"
                               "[Profiles]\n"
                               "Current=Default\n");

// Reads a whole file as raw bytes; binary mode stops line ends from being translated on Windows. A
// file that cannot be opened gives the same empty string as an empty file, so an empty result does
// not prove the file exists.
std::string Bytes(const wxString& path)
{
    wxFFile file(path, wxS("rb"));
    std::string bytes;
    if (!file.IsOpened())
        return bytes;
    bytes.resize(static_cast<size_t>(file.Length()));
    if (!bytes.empty())
        file.Read(&bytes[0], bytes.size());
    return bytes;
}

// A profiles stream made record by record, so each damaged case is one change from a good file.
std::string ProfileStream(wxUint32 count, const std::function<void(wxVariantStream&)>& records)
{
    // The count goes through the data stream and the records through the variant stream, both into
    // this one memory buffer, so the count comes first and the records follow in the order the
    // callback writes them.
    wxMemoryOutputStream memory;
    wxDataOutputStream data(memory, wxConvUTF8);
    wxVariantStream stream(&memory, &data);
    // The count is the caller's and is not checked against the records, so a case can claim 0 or
    // 0xFFFFFFFF profiles over any content. Its four bytes also mean the result is never empty,
    // which the copy from the first byte below relies on.
    data.Write32(count);
    records(stream);
    std::string bytes(memory.GetSize(), '\0');
    memory.CopyTo(&bytes[0], bytes.size());
    return bytes;
}

// Gives each test a fresh temporary folder, a profile store in its "profiles" subfolder and an
// in-memory config filled from kSettings. Files a test makes for itself go beside that subfolder,
// so they do not appear in FolderListing.
class SettingsProfiles : public testing::Test
{
protected:
    SettingsProfiles() : m_profiles(m_dir.File(wxS("profiles"))), m_config(MemoryConfig(kSettings)) {}

    // Takes a snapshot of the profiles folder as sorted "file name:content" strings. Two equal
    // snapshots mean that no listed file was added, removed, renamed or altered in between. A
    // folder that does not exist yet gives an empty list, the same as an empty folder.
    std::vector<std::string> FolderListing() const
    {
        std::vector<std::string> names;
        wxArrayString files;
        if (wxDirExists(m_profiles.GetFolder()))
            wxDir::GetAllFiles(m_profiles.GetFolder(), &files, wxString(), wxDIR_FILES);
        // The order in which a folder is enumerated is not fixed, so without sorting two snapshots
        // of the same files could differ.
        files.Sort();
        for (const wxString& file : files)
            names.push_back(wxFileName(file).GetFullName().ToStdString() + ":" + Bytes(file));
        return names;
    }

    // Must stay declared before m_profiles: members are initialised in declaration order, and the
    // path given to m_profiles comes from this folder.
    TempDir m_dir;
    qbSettingsProfiles m_profiles;
    std::unique_ptr<wxFileConfig> m_config;
};

// Goes from config to file to Profile and back to a file, checking the content at each step.
TEST_F(SettingsProfiles, AProfileKeepsEveryEntryButItsOwnGroupAndReadsBackTheSame)
{
    wxString error;
    ASSERT_TRUE(m_profiles.Create(wxS("Writing"), m_config.get(), error)) << error;
    qbSettingsProfiles::Profile profile;
    ASSERT_TRUE(m_profiles.Load(wxS("Writing"), profile, error)) << error;
    EXPECT_EQ(wxS("Writing"), profile.name);
    // Keys are "Group/Entry" with no leading slash, and values are text even for numbers.
    // Profiles/Current is absent: which profile is in use is not part of a profile.
    const qbSettingsProfiles::Entries expected = {
        {wxS("AdvancedSettings/Text to speech"), wxS("1")},
        {wxS("Files/EpubCheckCommand"), wxS("/opt/check/run")},
        {wxS("General/AutoSaveInterval"), wxS("5")},
        {wxS("Windows/SmallToolbar"), wxS("1")},
    };
    EXPECT_EQ(expected, profile.entries);
    EXPECT_TRUE(wxFileName::FileExists(m_dir.File(wxS("profiles/Writing.profiles"))));

    // The file is a profiles file of one profile: the count, then the name record first.
    const std::string bytes = Bytes(m_profiles.GetPath(wxS("Writing")));
    // Checked first so that a missing or cut file fails here rather than in the byte comparisons.
    ASSERT_GE(bytes.size(), 4u);
    // The count is a 32-bit 1 with its low byte first. The explicit length 4 is needed because the
    // literal holds zero bytes and would otherwise end after the first one.
    EXPECT_EQ(std::string("\x01\x00\x00\x00", 4), bytes.substr(0, 4));
    EXPECT_NE(std::string::npos, bytes.find("Writing"));

    // Written again from what was read, byte for byte the same.
    ASSERT_TRUE(qbSettingsProfiles::WriteFile(m_dir.File(wxS("again.profiles")), profile, error)) << error;
    // Comparing bytes rather than entries also catches a changed record order or a record lost on
    // the way through Profile.
    EXPECT_EQ(bytes, Bytes(m_dir.File(wxS("again.profiles"))));
}

// The profile starts as a copy of the config, so only the three entries edited below can differ
// when it is put back.
TEST_F(SettingsProfiles, SwitchingWritesTheEntriesAndNamesTheChangedOnes)
{
    wxString error;
    ASSERT_TRUE(m_profiles.Create(wxS("Second"), m_config.get(), error)) << error;
    qbSettingsProfiles::Profile profile;
    ASSERT_TRUE(m_profiles.Load(wxS("Second"), profile, error)) << error;
    profile.entries[wxS("General/AutoSaveInterval")] = wxS("12");
    profile.entries[wxS("Windows/SmallToolbar")] = wxS("0");
    profile.entries[wxS("Misc/UserName")] = wxS("Ann");

    const wxArrayString changed = qbSettingsProfiles::PutEntries(m_config.get(), profile.entries);
    // The list is in key order, not the order of the edits. Misc/UserName counts as changed
    // because the config had no such entry, while Files/EpubCheckCommand is left out because its
    // value is the same.
    EXPECT_EQ((std::vector<wxString>{wxS("General/AutoSaveInterval"), wxS("Misc/UserName"),
                                     wxS("Windows/SmallToolbar")}),
              std::vector<wxString>(changed.begin(), changed.end()));
    // The config is read by absolute path, with a leading slash that the profile keys do not have.
    EXPECT_EQ(12, m_config->ReadLong(wxS("/General/AutoSaveInterval"), 0));
    EXPECT_EQ(wxS("Ann"), m_config->Read(wxS("/Misc/UserName")));
    EXPECT_EQ(wxS("/opt/check/run"), m_config->Read(wxS("/Files/EpubCheckCommand")));

    // The answer depends on the key alone: no config is passed, and the Style entry asked about
    // next is not in kSettings.
    EXPECT_TRUE(qbSettingsProfiles::TakesEffectAtStart(wxS("Windows/SmallToolbar")));
    EXPECT_TRUE(qbSettingsProfiles::TakesEffectAtStart(wxS("Style/CustomEditorBackgroundColour")));
    EXPECT_FALSE(qbSettingsProfiles::TakesEffectAtStart(wxS("General/AutoSaveInterval")));
    EXPECT_FALSE(qbSettingsProfiles::TakesEffectAtStart(wxS("Files/EpubCheckCommand")));
}

// NameProblem returns an empty string for a usable name and a message otherwise. The table covers
// blank names, outer spaces, leading dots, both kinds of slash and a control character; inner
// spaces and brackets are allowed.
TEST_F(SettingsProfiles, NamesThatCouldReachOutsideTheFolderAreRefused)
{
    const struct
    {
        const char* name;
        bool usable;
    } cases[] = {
        {"Writing", true},     {"Book two (draft)", true}, {"", false},       {"   ", false},
        {" lead", false},      {"trail ", false},          {".hidden", false}, {"..", false},
        {"a/b", false},        {"../up", false},           {"a\\b", false},   {"tab\there", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.usable, qbSettingsProfiles::NameProblem(wxString::FromUTF8(c.name)).empty()) << c.name;
    // Length is limited too: 101 plain letters, each fine by itself, are refused.
    EXPECT_FALSE(qbSettingsProfiles::NameProblem(wxString(wxS('x'), 101)).empty());

    wxString error;
    // Create applies the name rule itself, so a caller that skips NameProblem still cannot make
    // such a file.
    EXPECT_FALSE(m_profiles.Create(wxS("../escape"), m_config.get(), error));
    EXPECT_TRUE(error.StartsWith(wxS("Sorry"))) << error;
    EXPECT_TRUE(FolderListing().empty());
    // This is where "../escape" would land if it were joined to the profiles folder: one level up,
    // beside it.
    EXPECT_FALSE(wxFileName::FileExists(m_dir.File(wxS("escape.profiles"))));
}

// Follows one store through a sequence in which each step depends on the names left by the one
// before.
TEST_F(SettingsProfiles, MakeRenameDeleteAndTheProfileInUse)
{
    wxString error;
    // The profile in use is listed before it has a file.
    wxArrayString names = m_profiles.GetNames(m_config.get());
    EXPECT_EQ((std::vector<wxString>{wxS("Default")}), std::vector<wxString>(names.begin(), names.end()));
    ASSERT_TRUE(m_profiles.Create(wxS("Second"), m_config.get(), error)) << error;
    // Names are compared without regard to case, since "Second" and "second" would be the same
    // file on some file systems.
    EXPECT_FALSE(m_profiles.Create(wxS("second"), m_config.get(), error));
    EXPECT_EQ(wxS("Sorry, this name has already been used."), error);
    // Default is refused although it has no file yet: being the profile in use is enough to take
    // the name.
    EXPECT_FALSE(m_profiles.Create(wxS("Default"), m_config.get(), error));

    ASSERT_TRUE(m_profiles.Rename(wxS("Second"), wxS("Travel"), m_config.get(), error)) << error;
    names = m_profiles.GetNames(m_config.get());
    EXPECT_EQ((std::vector<wxString>{wxS("Default"), wxS("Travel")}), std::vector<wxString>(names.begin(), names.end()));
    qbSettingsProfiles::Profile profile;
    ASSERT_TRUE(m_profiles.Load(wxS("Travel"), profile, error)) << error;
    // The name is kept twice, as the file name and as a record inside the file, so the loaded
    // profile is checked as well as the listing.
    EXPECT_EQ(wxS("Travel"), profile.name);
    EXPECT_FALSE(m_profiles.Rename(wxS("Travel"), wxS("Default"), m_config.get(), error));
    EXPECT_EQ(wxS("Sorry, this name has already been used."), error);

    // Renaming the profile in use renames what the store says is in use.
    ASSERT_TRUE(m_profiles.Rename(wxS("Default"), wxS("Home"), m_config.get(), error)) << error;
    // Current in the config must follow the rename, or it would go on naming a profile that no
    // longer exists.
    EXPECT_EQ(wxS("Home"), qbSettingsProfiles::GetCurrent(m_config.get()));
    EXPECT_TRUE(m_profiles.Exists(wxS("Home")));

    // Home is now the profile in use, so it can't be deleted; Travel, which is not in use, can.
    EXPECT_FALSE(m_profiles.Delete(wxS("Home"), m_config.get(), error));
    EXPECT_TRUE(error.StartsWith(wxS("Sorry, the profile in use cannot be deleted"))) << error;
    ASSERT_TRUE(m_profiles.Delete(wxS("Travel"), m_config.get(), error)) << error;
    names = m_profiles.GetNames(m_config.get());
    EXPECT_EQ((std::vector<wxString>{wxS("Home")}), std::vector<wxString>(names.begin(), names.end()));
    // Deleting a name that is already gone is reported as a failure, not passed over as done.
    EXPECT_FALSE(m_profiles.Delete(wxS("Travel"), m_config.get(), error));
}

TEST_F(SettingsProfiles, ExportAndImportCarryAProfileToAnotherFolder)
{
    wxString error;
    ASSERT_TRUE(m_profiles.Create(wxS("Travel"), m_config.get(), error)) << error;
    // No extension: the profiles one is added; any other extension is kept.
    ASSERT_TRUE(m_profiles.Export(wxS("Travel"), m_config.get(), m_dir.File(wxS("out")), error)) << error;
    EXPECT_TRUE(wxFileName::FileExists(m_dir.File(wxS("out.profiles"))));
    ASSERT_TRUE(m_profiles.Export(wxS("Travel"), m_config.get(), m_dir.File(wxS("out.bak")), error)) << error;
    EXPECT_TRUE(wxFileName::FileExists(m_dir.File(wxS("out.bak"))));

    // A second store with its own folder and config, so the exported file is the only thing that
    // can carry the profile across.
    qbSettingsProfiles elsewhere(m_dir.File(wxS("other")));
    // The 9 differs from the exported 5, so finding 5 after the import shows that it came from the
    // file and not from this config.
    auto otherConfig = MemoryConfig(wxS("[General]\nAutoSaveInterval=9\n"));
    wxString name;
    ASSERT_TRUE(elsewhere.Import(m_dir.File(wxS("out.profiles")), otherConfig.get(), name, error)) << error;
    // Import takes no name from the caller; it hands back the one it found in the file.
    EXPECT_EQ(wxS("Travel"), name);
    qbSettingsProfiles::Profile imported;
    ASSERT_TRUE(elsewhere.Load(wxS("Travel"), imported, error)) << error;
    EXPECT_EQ(wxS("5"), imported.entries[wxS("General/AutoSaveInterval")]);

    // Once there, a second import of the same name is refused and the first stays.
    const std::string before = Bytes(elsewhere.GetPath(wxS("Travel")));
    // Refused even though the content is identical: Import does not overwrite a profile. The byte
    // comparison below confirms that the first copy was left alone.
    EXPECT_FALSE(elsewhere.Import(m_dir.File(wxS("out.profiles")), otherConfig.get(), name, error));
    EXPECT_TRUE(error.Contains(wxS("already a profile called \"Travel\""))) << error;
    EXPECT_EQ(before, Bytes(elsewhere.GetPath(wxS("Travel"))));

    // Exporting the profile in use takes what the store holds now.
    m_config->Write(wxS("/General/AutoSaveInterval"), 30L);
    ASSERT_TRUE(m_profiles.Export(wxS("Default"), m_config.get(), m_dir.File(wxS("now.profiles")), error)) << error;
    qbSettingsProfiles::Profile now;
    ASSERT_TRUE(qbSettingsProfiles::ReadFile(m_dir.File(wxS("now.profiles")), now, error)) << error;
    // The number 30 written to the config comes out as the text "30", where the value at the start
    // of the test was 5.
    EXPECT_EQ(wxS("30"), now.entries[wxS("General/AutoSaveInterval")]);
}

TEST_F(SettingsProfiles, DamagedOrHostileFilesAreRefusedWithAMessageAndChangeNothing)
{
    // The smallest ordinary profile used here: name, description, one setting and the end record.
    // The cases below cut it short, repeat it or put it under a false count.
    const auto good = [](wxVariantStream& s) {
        s.WriteString(wxS("Hostile"), wxS("name"));
        s.WriteString(wxS(""), wxS("description"));
        s.WriteString(wxS("7"), wxS("General/AutoSaveInterval"));
        s.WriteEnd();
    };
    const std::string goodBytes = ProfileStream(1, good);
    // Each row is a label for failure output, the file's bytes and a part of the message expected.
    // Cutting to 3 bytes stops inside the 4-byte count, and dropping the last byte damages only
    // the end of the file. The count 0xFFFFFFFF claims over four billion profiles where there is
    // data for one, so it must not be believed.
    const struct
    {
        const char* label;
        std::string bytes;
        const char* says;
    } cases[] = {
        {"empty", std::string(), "is not a settings profile or is damaged"},
        {"count cut short", goodBytes.substr(0, 3), "is not a settings profile or is damaged"},
        {"no profile", ProfileStream(0, [](wxVariantStream&) {}), "is not a settings profile or is damaged"},
        {"absurd count", ProfileStream(0xFFFFFFFFu, good), "is not a settings profile or is damaged"},
        {"two profiles", ProfileStream(2, [&](wxVariantStream& s) { good(s); good(s); }),
         "is not a settings profile or is damaged"},
        {"no end record", goodBytes.substr(0, goodBytes.size() - 1), "is not a settings profile or is damaged"},
        {"number where text belongs", ProfileStream(1,
                                                   [](wxVariantStream& s) {
                                                       s.WriteString(wxS("Hostile"), wxS("name"));
                                                       // The key is a good one and only the type of the
                                                       // record is wrong, so the message has to name both
                                                       // the setting and the type found.
                                                       s.WriteLong(7, wxS("General/AutoSaveInterval"));
                                                       s.WriteEnd();
                                                   }),
         "the setting \"General/AutoSaveInterval\" holds a long where text was expected"},
        {"climbing path", ProfileStream(1,
                                        [](wxVariantStream& s) {
                                            s.WriteString(wxS("Hostile"), wxS("name"));
                                            // Starts with a real group and then climbs, so a check
                                            // of the first part of the path alone would let it
                                            // through.
                                            s.WriteString(wxS("x"), wxS("General/../../Evil"));
                                            s.WriteEnd();
                                        }),
         "is not the name of a setting"},
        {"the profiles' own group", ProfileStream(1,
                                                 [](wxVariantStream& s) {
                                                     s.WriteString(wxS("Hostile"), wxS("name"));
                                                     // If accepted, this would let an imported file
                                                     // change which profile the config says is in use.
                                                     s.WriteString(wxS("Other"), wxS("Profiles/Current"));
                                                     s.WriteEnd();
                                                 }),
         "is not the name of a setting"},
        {"top-level entry", ProfileStream(1,
                                          [](wxVariantStream& s) {
                                              s.WriteString(wxS("Hostile"), wxS("name"));
                                              // A setting key needs a group and an entry; this one
                                              // has no slash.
                                              s.WriteString(wxS("1"), wxS("Loose"));
                                              s.WriteEnd();
                                          }),
         "is not the name of a setting"},
        {"name leaving the folder", ProfileStream(1,
                                                  [](wxVariantStream& s) {
                                                      s.WriteString(wxS("../../outside"), wxS("name"));
                                                      s.WriteEnd();
                                                  }),
         "holds a profile whose name cannot be used"},
        {"garbage", std::string(300, '\xff'), "is not a settings profile or is damaged"},
    };
    for (const auto& c : cases) {
        // One path serves all the cases, overwritten each time. It lies outside the profiles
        // folder, so the file itself is not part of the snapshots.
        const wxString path = m_dir.File(wxS("hostile.profiles"));
        quobe::test::WriteFileText(path, c.bytes);
        const std::vector<std::string> before = FolderListing();
        wxString error;
        qbSettingsProfiles::Profile profile;
        // A marker value: if it is still there after the failed read, ReadFile did not put a
        // half-read name into the caller's profile.
        profile.name = wxS("untouched");
        EXPECT_FALSE(qbSettingsProfiles::ReadFile(path, profile, error)) << c.label;
        // The message gives the file name without its folder.
        EXPECT_TRUE(error.StartsWith(wxS("Sorry, hostile.profiles"))) << c.label << ": " << error;
        EXPECT_TRUE(error.Contains(wxString::FromUTF8(c.says))) << c.label << ": " << error;
        EXPECT_EQ(wxS("untouched"), profile.name) << c.label;
        wxString name;
        // The same bytes go through Import as well, which must refuse them before it writes
        // anything; the snapshots before and after must be equal.
        EXPECT_FALSE(m_profiles.Import(path, m_config.get(), name, error)) << c.label;
        EXPECT_EQ(before, FolderListing()) << c.label;
        EXPECT_FALSE(wxFileName::FileExists(m_dir.File(wxS("outside.profiles")))) << c.label;
    }

    // Every shorter piece of a good file is refused as well.
    for (size_t length = 0; length < goodBytes.size(); ++length) {
        // The length runs from 0 to one byte short of the whole, so the cuts fall inside the
        // count, inside each record and between records.
        wxMemoryInputStream stream(goodBytes.data(), length);
        qbSettingsProfiles::Profile profile;
        wxString error;
        EXPECT_FALSE(qbSettingsProfiles::ReadStream(stream, wxS("cut.profiles"), profile, error)) << length;
    }
    // The control for the loop above: the same bytes at full length are accepted, so the shorter
    // pieces failed because of what was cut off.
    wxMemoryInputStream whole(goodBytes.data(), goodBytes.size());
    qbSettingsProfiles::Profile profile;
    wxString error;
    EXPECT_TRUE(qbSettingsProfiles::ReadStream(whole, wxS("good.profiles"), profile, error)) << error;
    EXPECT_EQ(wxS("7"), profile.entries[wxS("General/AutoSaveInterval")]);
}

TEST_F(SettingsProfiles, AHundredMegabyteFileIsRefusedUnread)
{
    const wxString path = m_dir.File(wxS("huge.profiles"));
    {
        // Sparse: the size is there without the disk.
        wxFFile file(path, wxS("wb"));
        ASSERT_TRUE(file.IsOpened());
        // A proper count and name record, so the start of the file gives no reason to refuse it.
        // Without this the test could pass because of bad content rather than size.
        const std::string head = ProfileStream(1, [](wxVariantStream& s) { s.WriteString(wxS("Huge"), wxS("name")); });
        file.Write(head.data(), head.size());
        // Seeking to 104,857,599 and writing one byte makes the file exactly 104,857,600 bytes
        // long, which is 100 MiB.
        ASSERT_TRUE(file.Seek(100 * 1024 * 1024 - 1));
        file.Write("\0", 1);
    }
    // The block above has ended and closed the file, so its full length is in place before it is
    // read.
    qbSettingsProfiles::Profile profile;
    wxString error;
    EXPECT_FALSE(qbSettingsProfiles::ReadFile(path, profile, error));
    // The whole message is compared because it differs from the one for damaged files, which shows
    // that the size was the reason for the refusal.
    EXPECT_EQ(wxS("Sorry, huge.profiles is too large to be a settings profile; nothing was changed."), error);
    wxString name;
    EXPECT_FALSE(m_profiles.Import(path, m_config.get(), name, error));
    // The name stands readable at the start of the file, yet no profile was made from it.
    EXPECT_FALSE(m_profiles.Exists(wxS("Huge")));
    wxRemoveFile(path);
}

} // namespace
