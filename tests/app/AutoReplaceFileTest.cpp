/*
 * Checks how the list of automatic replacements is loaded at start, where the result is a message
 * for the user, empty when all went well. A missing file is created from the six defaults. A
 * damaged file yields what could be read, or the defaults if nothing could, and is copied aside,
 * because a later save overwrites the original.
 */
#include "app/spelling/AutoReplaceFile.h"

#include "richtextutils/wxRichTextAutoReplace.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <wx/ffile.h>
#include <wx/filefn.h>

#include <string>

using namespace quobe::test;

namespace {

// Reads in binary mode so that no line end is converted. A file that cannot be opened gives an
// empty string, so a comparison with known bytes fails instead of crashing.
std::string FileBytes(const wxString& path)
{
    wxFFile file(path, "rb");
    std::string bytes;
    if (!file.IsOpened())
        return bytes;
    bytes.resize(static_cast<size_t>(file.Length()));
    file.Read(bytes.data(), bytes.size());
    return bytes;
}

TEST(AutoReplaceFile, AFirstStartWritesTheDefaultList)
{
    TempDir folder;
    const wxString path = folder.File("autoreplace.db");
    wxRichTextAutoReplaceDatabase database;
    EXPECT_EQ(LoadAutoReplaceFile(database, path), "");
    EXPECT_EQ(database.GetItems().GetCount(), 6u);
    ASSERT_TRUE(wxFileExists(path));
    // Reading the new file into a second database shows that the defaults on disk equal those in
    // memory.
    wxRichTextAutoReplaceDatabase reread;
    ASSERT_TRUE(reread.Load(path));
    EXPECT_TRUE(reread == database);
}

TEST(AutoReplaceFile, ACutOffFileIsReportedKeptAsideAndWhatWasReadIsUsed)
{
    TempDir folder;
    const wxString path = folder.File("autoreplace.db");
    wxRichTextAutoReplaceDatabase source;
    for (const char* word : {"teh", "adn", "hte", "recieve"})
        source.AddItem(wxRichTextAutoReplaceItem(word, "x"));
    ASSERT_TRUE(source.Save(path));
    const std::string whole = FileBytes(path);
    // Thirty bytes off the end damage the tail of the list while the start stays readable, hence
    // at least three of the four items are expected.
    const std::string cut = whole.substr(0, whole.size() - 30);
    {
        // The block closes the file, so the shortened content is on disk before the loader opens
        // it.
        wxFFile file(path, "wb");
        file.Write(cut.data(), cut.size());
    }

    wxRichTextAutoReplaceDatabase database;
    const wxString message = LoadAutoReplaceFile(database, path);
    EXPECT_TRUE(message.StartsWith("Sorry,")) << message;
    EXPECT_TRUE(message.Contains(path)) << message;
    EXPECT_TRUE(message.Contains(DamagedAutoReplaceFileName(path))) << message;
    EXPECT_GE(database.GetItems().GetCount(), 3u);
    EXPECT_EQ(database.GetItems()[0].m_target, "teh");
    // Both the file and its copy hold every byte the user had.
    EXPECT_EQ(FileBytes(path), cut);
    EXPECT_EQ(FileBytes(DamagedAutoReplaceFileName(path)), cut);
}

TEST(AutoReplaceFile, AFileOfOtherDataGivesTheDefaultsAndAMessage)
{
    TempDir folder;
    const wxString path = folder.File("autoreplace.db");
    // Bytes that are no list at all, so nothing can be rescued and the six defaults stand in.
    const std::string junk(5000, '\xFF');
    {
        wxFFile file(path, "wb");
        file.Write(junk.data(), junk.size());
    }
    wxRichTextAutoReplaceDatabase database;
    const wxString message = LoadAutoReplaceFile(database, path);
    EXPECT_TRUE(message.StartsWith("Sorry,")) << message;
    EXPECT_EQ(database.GetItems().GetCount(), 6u);
    EXPECT_EQ(FileBytes(path), junk);
    // The defaults are saved over the file once the list is edited: its copy keeps every byte.
    EXPECT_TRUE(message.Contains(DamagedAutoReplaceFileName(path))) << message;
    // Saving replaces the original, after which the copy is the only place the former bytes
    // remain.
    ASSERT_TRUE(database.Save(path));
    EXPECT_EQ(FileBytes(DamagedAutoReplaceFileName(path)), junk);
}

} // namespace
