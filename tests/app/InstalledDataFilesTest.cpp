/*
 * Checks how the program's data files reach the writer's folders: the copy made at start-up, the
 * list of project templates, the carrying over of files from the previous version's folder, and
 * the search for the sample project. Each test builds its folders under a temporary root and
 * writes short marker texts, so that reading a file back tells which copy won. "paper 1" against
 * "paper 2" marks old against new, and "my novel" marks the writer's own work. The installation
 * tests share a fixture that lays out the program's folder first; an earlier installation, where
 * wanted, must be written before InstallDataFiles runs.
 */
#include "app/InstalledDataFiles.h"

#include "foundation/PathUtils.h"
#include "import/NewProjectWizardData.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include <string>

using namespace quobe::test;

namespace {

// Makes the parent folders first, because opening a file for writing does not create them. A
// failed assertion leaves only this function, so the calling test is marked failed but runs on.
// The file is closed on return, before the code under test reads it.
void Write(const wxString& path, const std::string& text)
{
    CreateDirectories(wxFileName(path).GetPath());
    wxFFile file(path, "wb");
    ASSERT_TRUE(file.IsOpened()) << path;
    file.Write(text.data(), text.size());
}

// Gives "(missing)" for a file that cannot be opened, so a test can expect absence with the same
// comparison it uses for contents. An empty file gives an empty string instead.
std::string Read(const wxString& path)
{
    wxFFile file(path, "rb");
    std::string text;
    if (!file.IsOpened())
        return "(missing)";
    // The string needs its full size before the read, which fills the buffer but cannot grow it.
    // Binary mode keeps the length equal to the bytes read.
    text.resize(static_cast<size_t>(file.Length()));
    file.Read(text.data(), text.size());
    return text;
}

class InstalledDataFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_folders.m_programFolder = m_root.File("program");
        m_folders.m_userDataFolder = m_root.File("data");
        m_folders.m_documentsSamplesFolder = m_root.File("documents/Quobe 3 Samples");
        Write(Program("Backgrounds/paper.png"), "paper 2");
        Write(Program("Templates/Novel.quobe"), "novel 2");
        Write(Program("Alphabets/ipa.txt"), "ipa 2");
        // This file is the source of "globalfindpresets.qfpresets" in the data folder, so its name
        // changes on the way.
        Write(Program("Samples/Standard Find and Replace Presets.qfpresets"), "presets 2");
        // A sample in a subfolder, which is expected both in the data folder and among the
        // documents.
        Write(Program("Samples/Books/walks.quobe"), "walks 2");
    }

    wxString Program(const wxString& name) const { return m_root.File("program/" + name); }
    wxString Data(const wxString& name) const { return m_root.File("data/" + name); }

    // The user data folder as an earlier version left it, edited by the writer.
    void EarlierVersionInstalled()
    {
        // Every text here differs from the program's copy, so a file that was replaced and one
        // that was kept cannot be confused.
        Write(Data("Backgrounds/paper.png"), "paper 1");
        Write(Data("Templates/Novel.quobe"), "my novel");
        Write(Data("Alphabets/ipa.txt"), "my ipa");
        Write(Data("Samples/Books/walks.quobe"), "walks 1");
        Write(Data("globalfindpresets.qfpresets"), "my presets");
        Write(m_root.File("documents/Quobe 3 Samples/Books/walks.quobe"), "walks 1");
    }

    TempDir m_root;
    qbInstalledDataFolders m_folders;
};

TEST_F(InstalledDataFiles, AFirstRunFillsEveryFolderAndThePresets)
{
    // The data folder does not exist yet. The flag is true for the first start of a version and
    // false for an ordinary start.
    InstallDataFiles(m_folders, true);
    EXPECT_EQ("paper 2", Read(Data("Backgrounds/paper.png")));
    EXPECT_EQ("novel 2", Read(Data("Templates/Novel.quobe")));
    EXPECT_EQ("ipa 2", Read(Data("Alphabets/ipa.txt")));
    EXPECT_EQ("walks 2", Read(Data("Samples/Books/walks.quobe")));
    EXPECT_EQ("presets 2", Read(Data("globalfindpresets.qfpresets")));
    EXPECT_EQ("walks 2", Read(m_root.File("documents/Quobe 3 Samples/Books/walks.quobe")));
}

TEST_F(InstalledDataFiles, ANewVersionReplacesBackgroundsAndSamplesAndKeepsTheWritersTemplatesAlphabetsAndPresets)
{
    EarlierVersionInstalled();
    // The same call as on a first run; only the files already present make the outcome differ.
    // Backgrounds and both sample copies go from 1 to 2, while the "my" files stay.
    InstallDataFiles(m_folders, true);
    EXPECT_EQ("paper 2", Read(Data("Backgrounds/paper.png")));
    EXPECT_EQ("my novel", Read(Data("Templates/Novel.quobe")));
    EXPECT_EQ("my ipa", Read(Data("Alphabets/ipa.txt")));
    EXPECT_EQ("walks 2", Read(Data("Samples/Books/walks.quobe")));
    EXPECT_EQ("my presets", Read(Data("globalfindpresets.qfpresets")));
    EXPECT_EQ("walks 2", Read(m_root.File("documents/Quobe 3 Samples/Books/walks.quobe")));
}

TEST_F(InstalledDataFiles, AnOrdinaryStartCopiesNothingButFillsAMissingFolder)
{
    EarlierVersionInstalled();
    // The file has to go first, since wxRmdir removes only an empty folder. The folder itself must
    // be gone, as that is the case being tested.
    ASSERT_TRUE(wxRemoveFile(Data("Alphabets/ipa.txt")) && wxRmdir(Data("Alphabets")));
    InstallDataFiles(m_folders, false);
    EXPECT_EQ("paper 1", Read(Data("Backgrounds/paper.png")));
    EXPECT_EQ("my novel", Read(Data("Templates/Novel.quobe")));
    EXPECT_EQ("walks 1", Read(Data("Samples/Books/walks.quobe")));
    EXPECT_EQ("walks 1", Read(m_root.File("documents/Quobe 3 Samples/Books/walks.quobe")));
    // The folder the writer removed comes back from the program's.
    EXPECT_EQ("ipa 2", Read(Data("Alphabets/ipa.txt")));
}

TEST_F(InstalledDataFiles, AMissingProgramFolderLeavesItsTargetEmptyAndNothingIsMadeAmongTheDocuments)
{
    // The files SetUp wrote stay on disk but are out of reach, as this folder is never made.
    m_folders.m_programFolder = m_root.File("nowhere");
    InstallDataFiles(m_folders, true);
    EXPECT_TRUE(wxDirExists(Data("Templates")));
    EXPECT_EQ("(missing)", Read(Data("Templates/Novel.quobe")));
    EXPECT_FALSE(wxDirExists(m_root.File("documents/Quobe 3 Samples")));
}

TEST(ProjectTemplateList, TheWritersCopyOfAProgramTemplateTakesItsPlaceAndOwnTemplatesFollow)
{
    TempDir root;
    Write(root.File("program/Non-Fiction.quobe"), "n");
    Write(root.File("program/Novel.quobe"), "n");
    Write(root.File("user/Novel.quobe"), "edited");
    Write(root.File("user/Diary.quobe"), "own");
    // The writer's Novel stands in the slot of the program's Novel, matched by file name. Diary
    // comes last although it is first by alphabet, because templates found only in the user folder
    // follow the program's.
    const wxArrayString listed = ListProjectTemplates(root.File("program"), root.File("user"));
    ASSERT_EQ(3u, listed.size());
    EXPECT_EQ(root.File("program/Non-Fiction.quobe"), listed[0]);
    EXPECT_EQ(root.File("user/Novel.quobe"), listed[1]);
    EXPECT_EQ(root.File("user/Diary.quobe"), listed[2]);
}

TEST(DataFolderMigration, ThePreviousVersionsFolderIsNamedByEitherFormOfTheName)
{
    // Two spellings count: "Quobe 3" with capital and space, and "quobe3" with neither. The third
    // row holds both in one path and both are changed; the mixed spellings after it match neither
    // and give an empty string.
    const struct {
        const char* current;
        const char* previous; // "": nothing to migrate from
    } cases[] = {
        {"/home/ann/.Quobe 3", "/home/ann/.Quobe 2"},
        {"/home/ann/.local/share/quobe3", "/home/ann/.local/share/quobe2"},
        {"/media/stick/Quobe 3/data/quobe3", "/media/stick/Quobe 2/data/quobe2"},
        {"/home/ann/.quobe 3", ""},
        {"/home/ann/.Quobe3", ""},
        {"/home/ann/data", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(wxString::FromUTF8(c.previous), PreviousVersionDataFolder(wxString::FromUTF8(c.current)))
            << c.current;
}

TEST(DataFolderMigration, TheWritersFilesComeOverWhereThisVersionHasNoneYet)
{
    TempDir root;
    const wxString previous = root.File("Quobe 2");
    const wxString current = root.File("Quobe 3");
    Write(previous + "/autoreplace.db", "replacements 2");
    Write(previous + "/personaldictionary.dic", "words 2");
    Write(previous + "/search.dat", "history 2");
    // Only files with known names are carried over, so this one must stay behind.
    Write(previous + "/unlisted.txt", "not carried");
    Write(current + "/search.dat", "history 3");
    MigrateDataFiles(previous, current);
    EXPECT_EQ("replacements 2", Read(current + "/autoreplace.db"));
    EXPECT_EQ("words 2", Read(current + "/personaldictionary.dic"));
    EXPECT_EQ("history 3", Read(current + "/search.dat")) << "this version's own file wins";
    EXPECT_EQ("(missing)", Read(current + "/unlisted.txt"));
    EXPECT_EQ("(missing)", Read(current + "/commands.dat"));
}

TEST(DataFolderMigration, WithoutAPreviousFolderOnlyTheCurrentOneIsMade)
{
    TempDir root;
    MigrateDataFiles(root.File("Quobe 2"), root.File("Quobe 3"));
    EXPECT_TRUE(wxDirExists(root.File("Quobe 3")));
    EXPECT_FALSE(wxDirExists(root.File("Quobe 2")));
    // An empty previous path is what PreviousVersionDataFolder gives for an unrecognised name. In
    // that case not even the current folder is made, unlike the call above.
    MigrateDataFiles(wxString(), root.File("elsewhere"));
    EXPECT_FALSE(wxDirExists(root.File("elsewhere"))) << "a path naming no version migrates nothing";
}

TEST(SampleProject, EachLocationAndTheFirstThatExists)
{
    TempDir root;
    const wxString program = root.File("program"), documents = root.File("documents"), data = root.File("data");
    const wxString installed = root.File("program/Samples/Formatting Sample.quobe");
    const wxString inDocuments = root.File("documents/Quobe 3 Samples/Formatting Sample.quobe");
    const wxString inData = root.File("data/Samples/Formatting Sample.quobe");
    // Locations 0 to 2 only build a path: no sample exists yet and each still gets its answer.
    EXPECT_EQ(installed, SampleProjectPath(0, program, documents, data));
    EXPECT_EQ(inDocuments, SampleProjectPath(1, program, documents, data));
    EXPECT_EQ(inData, SampleProjectPath(2, program, documents, data));
    EXPECT_EQ(installed, SampleProjectPath(3, program, documents, data)) << "not looked for, even missing";
    // The data copy is written before the documents copy so that each write must change the answer
    // of location 3: from the program's path to the data folder, then to the documents, which come
    // ahead of it.
    Write(inData, "sample");
    EXPECT_EQ(inData, SampleProjectPath(3, program, documents, data));
    Write(inDocuments, "sample");
    EXPECT_EQ(inDocuments, SampleProjectPath(3, program, documents, data));
}

} // namespace
