/*
 * Checks how wxAppResources builds paths and reads text, lines, images and raw files from a zip
 * archive, with loose files in the resource folder as a second source for text. The fixture writes
 * both sources into a temporary folder before Init points the object at them, and its tests then
 * read through that one object. The names are chosen so that a result shows which source it came
 * from: some exist in one place, one in both with different content. Path tests need no files, and
 * the last test alters a zip by hand to make its size fields lie.
 */
#include "ui/wxAppResources.h"

#include "ResourceZip.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <wx/filesys.h>
#include <wx/fs_mem.h>

#include <memory>

namespace {

using quobe::test::TempDir;

// The literal is split because a hex escape takes in every hex digit that follows: without the
// break, the "e" would become part of \x9F.
const std::string kUtf8Text = "Gr\xC3\xBC\xC3\x9F"
                              "e aus dem Archiv";

class AppResourcesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The entries cover valid UTF-8, a lone 0xE9 byte that is not valid UTF-8, mixed line ends
        // with blank lines, an empty entry and a small picture.
        ASSERT_TRUE(quobe::test::WriteZip(m_dir.File(wxT("quobe.bin")),
                                          {
                                              {wxT("Resources/about.htm"), kUtf8Text},
                                              {wxT("Resources/latin.txt"), "caf\xE9"},
                                              {wxT("Resources/words.txt"), "alpha\r\n\r\nbeta\n\n\ngamma\n"},
                                              {wxT("Resources/empty.txt"), ""},
                                              {wxT("Resources/both.txt"), "from the archive"},
                                              {wxT("Resources/x.png"), quobe::test::PngBytes(16, 16)},
                                          }));
        // The folder has to exist before WriteLoose can create files in it.
        ASSERT_TRUE(wxFileName::Mkdir(m_dir.File(wxT("Resources"))));
        WriteLoose(wxT("Resources/loose.txt"), "loose \xC3\xA9t\xC3\xA9");
        WriteLoose(wxT("Resources/both.txt"), "from the folder");
        WriteLoose(wxT("Resources/loose-latin.txt"), "caf\xE9");
        m_resources.Init(m_dir.Path(), wxT("quobe.bin"));
    }

    // Bytes are written as given, with no text conversion, so the Latin-1 file really reaches the
    // loader as invalid UTF-8.
    void WriteLoose(const wxString& name, const std::string& bytes)
    {
        ASSERT_TRUE(quobe::test::WriteBytes(m_dir.File(name),
                                            std::vector<unsigned char>(bytes.begin(), bytes.end())));
    }

    // Declared before m_resources, so the folder outlives the object that reads from it.
    TempDir m_dir;
    wxAppResources m_resources;
};

TEST(AppResourcesPaths, JoinFolderAndNameWithExactlyOneSeparator)
{
    struct Case
    {
        const wxChar* folder;
        const wxChar* name;
        const wxChar* expected;
    };
    // Either kind of slash, at the end of the folder or the start of the name, counts as the
    // separator and is kept as it stands: "/opt/app" and "\x.png" give "/opt/app\x.png". An empty
    // folder adds no separator, so the name stays relative.
    const Case cases[] = {
        {wxT("/opt/app"), wxT("Resources/x.png"), wxT("/opt/app/Resources/x.png")},
        {wxT("/opt/app/"), wxT("x.png"), wxT("/opt/app/x.png")},
        {wxT("/opt/app"), wxT("/x.png"), wxT("/opt/app/x.png")},
        {wxT("C:\\App\\"), wxT("x.png"), wxT("C:\\App\\x.png")},
        {wxT("/opt/app"), wxT("\\x.png"), wxT("/opt/app\\x.png")},
        {wxT(""), wxT("x.png"), wxT("x.png")},
    };
    for (const Case& c : cases) {
        wxAppResources resources;
        resources.Init(c.folder, wxT("quobe.bin"));
        EXPECT_EQ(wxString(c.expected), resources.GetFullPath(c.name)) << c.folder << " + " << c.name;
    }
}

TEST(AppResourcesPaths, RelativeArchiveLivesInFolderAbsoluteIsKept)
{
    wxAppResources resources;
    // The paths need not exist: what is checked is the text built from them, not the reading of an
    // archive.
    resources.Open(wxT("/opt/app"), wxT("quobe.bin"));
    EXPECT_EQ(wxT("/opt/app/quobe.bin"), resources.GetArchivePath());
    EXPECT_EQ(wxT("/opt/app"), resources.GetResourceFolder());
    EXPECT_TRUE(resources.GetArchiveURL().StartsWith(wxT("file:")));
    EXPECT_TRUE(resources.GetZipLocation(wxT("Resources/about.htm"))
                    .EndsWith(wxT("quobe.bin#zip:Resources/about.htm")));

    // A second Init on the same object replaces the archive path, and an absolute archive name
    // ignores the folder.
    resources.Init(wxT("/opt/app"), wxT("/srv/other/res.bin"));
    EXPECT_EQ(wxT("/srv/other/res.bin"), resources.GetArchivePath());
}

TEST_F(AppResourcesTest, LoadTextPrefersArchiveThenLooseFile)
{
    struct Case
    {
        const wxChar* name;
        bool found;
        wxString expected;
    };
    const Case cases[] = {
        {wxT("Resources/about.htm"), true, wxString::FromUTF8(kUtf8Text.c_str())},
        {wxT("Resources/latin.txt"), true, wxString(wxT("caf")) + wxUniChar(0xE9)},
        {wxT("Resources/empty.txt"), true, wxString()},
        {wxT("Resources/both.txt"), true, wxT("from the archive")},
        {wxT("Resources/loose.txt"), true, wxString::FromUTF8("loose \xC3\xA9t\xC3\xA9")},
        // Not UTF-8 in a loose file either: read as Latin-1 rather than lost.
        {wxT("Resources/loose-latin.txt"), true, wxString(wxT("caf")) + wxUniChar(0xE9)},
        {wxT("Resources/missing.txt"), false, wxT("unchanged")},
        {wxT("../outside.txt"), false, wxT("unchanged")},
    };
    // The file is really there, one level above the resource folder, so the false result comes
    // from refusing the name and not from a missing file.
    WriteLoose(wxT("../outside.txt"), "outside");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The starting text shows that a failed load leaves the caller's string alone, and that
        // loading the empty entry succeeds by really emptying it.
        wxString text = wxT("unchanged");
        EXPECT_EQ(c.found, m_resources.LoadText(text, c.name));
        EXPECT_EQ(c.expected, text);
    }
}

TEST_F(AppResourcesTest, MissingArchiveFallsBackToLooseFiles)
{
    wxAppResources resources;
    resources.Init(m_dir.Path(), wxT("absent.bin"));
    wxString text;
    EXPECT_TRUE(resources.LoadText(text, wxT("Resources/both.txt")));
    EXPECT_EQ(wxT("from the folder"), text);
    wxArrayString lines;
    // words.txt exists only inside quobe.bin, which this object was not given, so there is no
    // source left to read it from.
    EXPECT_FALSE(resources.ReadLines(wxT("Resources/words.txt"), lines));
}

TEST_F(AppResourcesTest, RegisteredTextIsReadableFromMemoryAsUtf8)
{
    // The "memory:" address below needs this handler; wxFileSystem takes ownership of it.
    wxFileSystem::AddHandler(new wxMemoryFSHandler);
    wxString text;
    // Twice: a second registration of the same name replaces the first.
    ASSERT_TRUE(m_resources.LoadText(text, wxT("Resources/about.htm"), true));
    ASSERT_TRUE(m_resources.LoadText(text, wxT("Resources/about.htm"), true));
    wxFileSystem fs;
    std::unique_ptr<wxFSFile> file(fs.OpenFile(wxT("memory:Resources/about.htm")));
    ASSERT_TRUE(file);
    // The buffer takes the stream's full size, so the comparison covers the raw bytes and shows
    // that the registered copy is UTF-8 again after its trip through wxString.
    std::string bytes(file->GetStream()->GetSize(), '\0');
    file->GetStream()->Read(bytes.data(), bytes.size());
    EXPECT_EQ(kUtf8Text, bytes);
    // Memory files are shared by the whole process, so the entry is removed to keep it out of
    // other tests.
    wxMemoryFSHandler::RemoveFile(wxT("Resources/about.htm"));
}

TEST_F(AppResourcesTest, ReadLinesGivesNonEmptyLinesOfArchiveEntryOnly)
{
    wxArrayString lines;
    // The old line must go: the list is replaced, not added to. The entry mixes "\r\n" and "\n"
    // with blank lines between, and just its three words remain.
    lines.Add(wxT("stale"));
    ASSERT_TRUE(m_resources.ReadTextLines(wxT("Resources/words.txt"), lines));
    EXPECT_EQ((std::vector<wxString>{wxT("alpha"), wxT("beta"), wxT("gamma")}),
              std::vector<wxString>(lines.begin(), lines.end()));

    lines.Add(wxT("stale"));
    // The loose file exists, but lines are read from the archive alone. The list is emptied even
    // on failure, unlike the string in LoadText.
    EXPECT_FALSE(m_resources.ReadLines(wxT("Resources/loose.txt"), lines));
    EXPECT_TRUE(lines.empty());
}

TEST_F(AppResourcesTest, ExtractFileCopiesEntryBytes)
{
    const wxString target = m_dir.File(wxT("about-copy.htm"));
    ASSERT_TRUE(m_resources.ExtractFile(wxT("Resources/about.htm"), target));
    const auto bytes = quobe::test::ReadBytes(target);
    EXPECT_EQ(kUtf8Text, std::string(bytes.begin(), bytes.end()));

    // Extraction has no loose-file fallback either, and a missing entry must not leave an empty
    // target behind.
    EXPECT_FALSE(m_resources.ExtractFile(wxT("Resources/loose.txt"), m_dir.File(wxT("never.txt"))));
    EXPECT_FALSE(wxFileExists(m_dir.File(wxT("never.txt"))));
    // The entry exists here; the failure comes from a target whose folder does not.
    EXPECT_FALSE(m_resources.ExtractFile(wxT("Resources/about.htm"), m_dir.File(wxT("no/such/folder/x"))));
}

TEST_F(AppResourcesTest, LoadImageFromArchiveAndRegister)
{
    wxFileSystem::AddHandler(new wxMemoryFSHandler);
    wxImage image;
    // The last argument registers the picture under its resource name, which is how the "memory:"
    // address finds it.
    ASSERT_TRUE(m_resources.LoadImage(image, wxT("Resources/x.png"), wxBITMAP_TYPE_PNG, true));
    EXPECT_EQ(wxSize(16, 16), image.GetSize());
    wxFileSystem fs;
    std::unique_ptr<wxFSFile> file(fs.OpenFile(wxT("memory:Resources/x.png")));
    EXPECT_TRUE(file);
    wxMemoryFSHandler::RemoveFile(wxT("Resources/x.png"));

    wxImage missing;
    EXPECT_FALSE(m_resources.LoadImage(missing, wxT("Resources/none.png"), wxBITMAP_TYPE_PNG));
    EXPECT_FALSE(missing.IsOk());
}

// An entry whose headers claim fewer bytes than it inflates to is refused.
TEST(AppResourcesHostile, EntryLargerThanItClaimsIsRefused)
{
    TempDir dir;
    const std::string body(5000, 'a');
    const wxString zipPath = dir.File(wxT("quobe.bin"));
    ASSERT_TRUE(quobe::test::WriteZip(zipPath, {{wxT("big.txt"), body}}));
    auto bytes = quobe::test::ReadBytes(zipPath);
    const unsigned char real[4] = {0x88, 0x13, 0, 0}; // 5000, little-endian
    int patched = 0;
    // Writes 10 over a size field, but only where the four bytes hold 5000, so a chance "PK"
    // inside compressed data is left alone. The upper two bytes are already 0, so changing the
    // lower two is enough.
    auto patchAt = [&](size_t offset) {
        if (offset + 4 <= bytes.size() && std::equal(real, real + 4, bytes.begin() + offset)) {
            bytes[offset] = 10;
            bytes[offset + 1] = 0;
            ++patched;
        }
    };
    // Looks for the three zip records that carry the uncompressed size: local header (PK 3 4, size
    // at 22), central directory entry (PK 1 2, at 24) and data descriptor (PK 7 8, at 12). The
    // loop bound keeps bytes[i + 3] inside the buffer.
    for (size_t i = 0; i + 4 <= bytes.size(); ++i) {
        if (bytes[i] != 'P' || bytes[i + 1] != 'K')
            continue;
        if (bytes[i + 2] == 3 && bytes[i + 3] == 4)
            patchAt(i + 22);
        else if (bytes[i + 2] == 1 && bytes[i + 3] == 2)
            patchAt(i + 24);
        else if (bytes[i + 2] == 7 && bytes[i + 3] == 8)
            patchAt(i + 12);
    }
    // A writer that does not know the size in advance puts it in the descriptor instead of the
    // local header. Either way it appears there and in the central directory, so fewer than two
    // changes means the zip was not altered as intended.
    ASSERT_GE(patched, 2);
    ASSERT_TRUE(quobe::test::WriteBytes(zipPath, bytes));

    wxAppResources resources;
    resources.Init(dir.Path(), wxT("quobe.bin"));
    wxString text = wxT("unchanged");
    EXPECT_FALSE(resources.LoadText(text, wxT("big.txt")));
    // Nothing of the oversized entry may reach the caller, not even its first 10 bytes.
    EXPECT_EQ(wxT("unchanged"), text);
    EXPECT_FALSE(resources.ExtractFile(wxT("big.txt"), dir.File(wxT("out.txt"))));
}

} // namespace
