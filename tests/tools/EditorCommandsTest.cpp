/*
 * Tests the editor command manager: its binary store, its built-in file types, and how it finds a
 * type and picks the command to run. Small builders compose store bytes by hand, so the format is
 * checked independently of the manager's own writer. Written and ReadInto pass those bytes through
 * memory streams. SampleType and kSampleStore are the same file type as an object and as bytes, so
 * a change to one needs the same change in the other. Program starts are recorded by TestManager
 * instead of being carried out.
 */
#include "support/TestSupport.h"
#include "tools/qbEditorCommandManager.h"

#include <gtest/gtest.h>

#include <wx/datstrm.h>
#include <wx/mstream.h>

#include <string>

namespace {

using Bytes = std::string;

// Least significant byte first, whatever the machine's own order: 258 becomes 02 01 00 00.
Bytes U32(wxUint32 value)
{
    Bytes bytes;
    for (int i = 0; i < 4; ++i)
        bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
    return bytes;
}

// The length counts bytes and no terminator follows: "END" becomes 03 00 00 00 and then its three
// letters.
Bytes Text(const std::string& text)
{
    return U32(static_cast<wxUint32>(text.size())) + text;
}

// A string record: the name, type code 3, then the value with its own length.
Bytes Str(const std::string& name, const std::string& value)
{
    return Text(name) + U32(3) + Text(value);
}

// A number record, type code 1. The cast keeps negative values in two's complement, so -5 is
// stored as FB FF FF FF.
Bytes Long(const std::string& name, wxInt32 value)
{
    return Text(name) + U32(1) + U32(static_cast<wxUint32>(value));
}

// Type code 4; the value takes four bytes like a number, not one.
Bytes Bool(const std::string& name, bool value)
{
    return Text(name) + U32(4) + U32(value ? 1 : 0);
}

// An ordinary string record that closes a block. It must stay defined above kSampleStore:
// constants of one source file are initialised in order, and CommandBlock reads this one while the
// sample is being built.
const Bytes kEnd = Str("END", "END");

// The four records of one command in the order the manager writes them, with the block's own end.
// In the sample, type 0 goes with Default, 1 with Internal and 2 with a program.
Bytes CommandBlock(const std::string& title, const std::string& line, bool enabled, int type)
{
    return Str("command-title", title) + Str("command-command", line) + Bool("command-enabled", enabled) +
           Long("command-type", type) + kEnd;
}

// A manager without a desktop: nothing is started and no message is shown.
class TestManager : public wxEditorCommandManager
{
public:
    bool ShowNoCommandMessage(const wxString& file) override
    {
        m_noCommand.Add(file);
        return false;
    }
    bool StartProgram(const wxArrayString& arguments) override
    {
        // Answering true makes the manager see a successful start, so tests judge a run by the
        // recorded arguments, program name first.
        m_started.push_back(arguments);
        return true;
    }
    wxArrayString m_noCommand;
    std::vector<wxArrayString> m_started;
};

// ResetCommands leaves an enabled Default and a disabled Internal in both lists, so the added
// Reader is viewer 2. The extensions differ in case on purpose of the lookup tests, which ask for
// them in the other case.
wxEditorCommands SampleType()
{
    wxEditorCommands type("Epub files", "Books", "epub; EPUB3", wxEDITOR_MEDIA_EBOOK);
    type.ResetCommands("epub", "epub", true);
    type.AddViewer(wxEditorCommand("Reader", "/usr/bin/reader --fast", true, wxEDITOR_COMMAND_TYPE_PROGRAM));
    type.SetFallbackViewerExtensions("zip");
    return type;
}

// The result is checked with EXPECT because GoogleTest's ASSERT macros return without a value and
// cannot be used in a function that returns one.
Bytes Written(const wxEditorCommandManager& manager)
{
    wxMemoryOutputStream out;
    wxDataOutputStream data(out, wxConvUTF8);
    EXPECT_TRUE(manager.Write(out, data));
    Bytes bytes(out.GetLength(), '\0');
    out.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

// The memory stream reads straight from the caller's bytes without copying them, so they have to
// outlive the read, as they do here.
bool ReadInto(wxEditorCommandManager& manager, const Bytes& bytes)
{
    wxMemoryInputStream in(bytes.data(), bytes.size());
    wxDataInputStream data(in, wxConvUTF8);
    return manager.Read(in, data);
}

// Each count must match the blocks after it: three viewers and two editors. Empty values are
// written as records too, as with the fallback editor extensions. Of the two ends that close the
// sample, the first ends the file type and the second the whole store.
const Bytes kSampleStore =
    Long("file-type-count", 1) + Str("file-type-name", "Epub files") + Str("file-type-description", "Books") +
    Str("file-type-extensions", "epub; EPUB3") + Str("file-type-default-viewer-name", "Default") +
    Str("file-type-default-editor-name", "Default") + Str("file-type-extension-for-default-viewing", "epub") +
    Str("file-type-extension-for-default-editing", "epub") + Long("file-type-media-type", 1) +
    Str("file-type-fallback-viewer-extensions", "zip") + Str("file-type-fallback-editor-extensions", "") +
    Long("file-type-viewers-count", 3) + CommandBlock("Default", "", true, 0) +
    CommandBlock("Internal", "", false, 1) + CommandBlock("Reader", "/usr/bin/reader --fast", true, 2) +
    Long("file-type-editors-count", 2) + CommandBlock("Default", "", true, 0) +
    CommandBlock("Internal", "", false, 1) + kEnd + kEnd;

TEST(EditorCommandStoreTest, TheStoreIsWrittenByteForByteAndReadBack)
{
    TestManager manager;
    manager.AddFileType(SampleType());
    EXPECT_EQ(kSampleStore, Written(manager));

    TestManager read;
    // Reading the handwritten bytes, not the manager's own output, keeps a mistake shared by
    // reader and writer from cancelling out.
    EXPECT_TRUE(ReadInto(read, kSampleStore));
    ASSERT_EQ(1u, read.GetCount());
    EXPECT_TRUE(*read.GetFileType(0) == SampleType());

    quobe::test::TempDir folder;
    ASSERT_TRUE(manager.SaveFile(folder.File("commands.dat")));
    const std::vector<unsigned char> file = quobe::test::ReadBytes(folder.File("commands.dat"));
    EXPECT_EQ(kSampleStore, Bytes(file.begin(), file.end()));
    TestManager loaded;
    EXPECT_TRUE(loaded.LoadFile(folder.File("commands.dat")));
    EXPECT_TRUE(*loaded.GetFileType(0) == SampleType());
    // A file that cannot be opened answers false and leaves the list alone, so the type loaded
    // before is still counted.
    EXPECT_FALSE(loaded.LoadFile(folder.File("missing.dat")));
    EXPECT_EQ(1u, loaded.GetCount());
}

TEST(EditorCommandStoreTest, OldAndDamagedStoresReadWhatTheyHold)
{
    // A file type with a single viewer that has no type record and carries an unknown one. The
    // first end closes the command, the second the file type.
    const Bytes type = Str("file-type-name", "Old") + Long("file-type-viewers-count", 1) +
                       Str("command-title", "<default>") + Str("command-extra", "x") + kEnd + kEnd;
    // Counts and lengths near 0x7FFFFFFF stand before only a few bytes, so the reader has to stop
    // where the data stops. It then answers false but keeps the type it had begun or finished,
    // which is why those cases expect one type.
    const struct
    {
        const char* name;
        Bytes bytes;
        // What Read answers, followed by how many file types the manager holds afterwards.
        bool whole;
        size_t types;
    } cases[] = {
        {"old default title", Long("file-type-count", 1) + type + kEnd, true, 1},
        {"unknown records skipped", Str("other", "x") + Long("file-type-count", 1) + type + kEnd, true, 1},
        {"type count past the data", Long("file-type-count", 0x7FFFFFFF) + type + kEnd, false, 1},
        {"command count past the data",
         Long("file-type-count", 1) + Str("file-type-name", "Old") +
             Long("file-type-viewers-count", 0x7FFFFFFF),
         false, 1},
        {"negative count", Long("file-type-count", -5) + kEnd, true, 0},
        {"unknown type code",
         Long("file-type-count", 1) + Str("file-type-name", "Old") + Text("odd") + U32(9), false, 1},
        {"truncated string",
         Long("file-type-count", 1) + Text("file-type-name") + U32(3) + U32(0x7FFFFFF0) + "ab", false, 1},
        {"empty", Bytes(), false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestManager manager;
        // The manager starts with one type so that a read is seen to replace the list: the
        // negative count and the empty input both end with none, the latter even though Read
        // answers false.
        manager.AddFileType(SampleType());
        EXPECT_EQ(c.whole, ReadInto(manager, c.bytes));
        EXPECT_EQ(c.types, manager.GetCount());
    }
    TestManager manager;
    ReadInto(manager, Long("file-type-count", 1) + type + kEnd);
    const wxEditorCommand* command = manager.GetFileType(0)->GetViewer(0);
    ASSERT_TRUE(command);
    // The command held only the title "<default>" and an unknown record; it comes out with the
    // title Default and the default type.
    EXPECT_EQ("Default", command->GetTitle());
    EXPECT_EQ(wxEDITOR_COMMAND_TYPE_DEFAULT, command->GetType());
    // A later type record wins over the old default title.
    ReadInto(manager, Long("file-type-count", 1) + Long("file-type-viewers-count", 1) +
                          Str("command-title", "<default>") + Long("command-type", 2) + kEnd + kEnd + kEnd);
    EXPECT_EQ(wxEDITOR_COMMAND_TYPE_PROGRAM, manager.GetFileType(0)->GetViewer(0)->GetType());
}

TEST(EditorCommandStoreTest, BuiltInTypesInOrderAndRepairsOfOldStores)
{
    qbEditorCommandManager manager;
    // Two types as a user's store might hold them before the built-in ones are added. Afterwards
    // there is no Mobipocket type in the list, and Markdown appears once, with "txt" as the
    // fallback editor extension it was added without.
    manager.AddFileType(wxEditorCommands("Mobipocket files", "", "mobi", wxEDITOR_MEDIA_EBOOK));
    manager.AddFileType(wxEditorCommands("Markdown files", "", "md", wxEDITOR_MEDIA_EBOOK));
    manager.AddBuiltInFileTypes();
    EXPECT_EQ(20u, manager.GetCount());
    wxArrayString names;
    for (size_t i = 0; i < manager.GetCount(); ++i)
        names.Add(manager.GetFileType(i)->GetName());
    // Case counts in this order: "MP3 files" comes before "Markdown files" because a capital P
    // sorts before a small a.
    const char* const sorted[] = {"CBZ files",
                                  "CHM files",
                                  "CSS files",
                                  "DAISY OPF files",
                                  "Epub files",
                                  "HTB files",
                                  "HTML files",
                                  "Image files",
                                  "Kindle files",
                                  "MP3 files",
                                  "Markdown files",
                                  "MathML files",
                                  "OpenDocument text files",
                                  "PDF files",
                                  "SVG files",
                                  "Text files",
                                  "TextPack files",
                                  "WAV files",
                                  "XML files",
                                  "Zip files"};
    // This has to stop the test on a mismatch: the loop runs to the length of names, and a longer
    // list would read past the twenty expected entries.
    ASSERT_EQ(20u, names.size());
    for (size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(sorted[i], names[i]);
    EXPECT_EQ("txt", manager.FindFileType("Markdown files")->GetFallbackEditorExtensions());
    // Lookup by name ignores case, so this finds "TextPack files".
    EXPECT_EQ("zip", manager.FindFileType("textpack files")->GetFallbackViewerExtensions());
    const wxEditorCommands* css = manager.FindFileType("CSS files");
    EXPECT_EQ("txt", css->GetExtensionForDefaultViewing());
    ASSERT_EQ(2u, css->GetViewers().size());
    EXPECT_EQ("Internal", css->GetViewer(1)->GetTitle());
    EXPECT_FALSE(css->GetViewer(1)->GetEnabled());
    EXPECT_EQ(1u, manager.FindFileType("PDF files")->GetEditors().size());
    // The built-in table is made in a fixed order before sorting.
    qbEditorCommandManager fresh;
    fresh.AddBuiltInFileTypes();
    EXPECT_EQ("HTML files", fresh.FindFileType("htm", wxEDITOR_FIND_BY_EXTENSION)->GetName());
}

TEST(EditorCommandStoreTest, FileTypesAreFoundByNameOrExtension)
{
    TestManager manager;
    manager.AddFileType(SampleType());
    // The extension list "epub; EPUB3" is split at the semicolon and compared without regard to
    // case.
    EXPECT_TRUE(manager.FindFileType("EPUB", wxEDITOR_FIND_BY_EXTENSION));
    EXPECT_TRUE(manager.FindFileType("epub3", wxEDITOR_FIND_BY_EXTENSION));
    EXPECT_TRUE(manager.FindFileType("ePuB FiLeS"));
    EXPECT_FALSE(manager.FindFileType(""));
    // Without the flag only names are searched, so an extension finds nothing.
    EXPECT_FALSE(manager.FindFileType("epub"));
    // Removal wants the exact case, unlike lookup, so the type is still there for the next call.
    EXPECT_FALSE(manager.RemoveFileType("epub files"));
    EXPECT_TRUE(manager.RemoveFileType("Epub files"));
    EXPECT_EQ(0u, manager.GetCount());
}

TEST(EditorCommandRunTest, ViewersArePickedByTitleDefaultOrFirstEnabled)
{
    TestManager manager;
    wxEditorCommands type("Text files", "", "txt", wxEDITOR_MEDIA_EBOOK);
    // Each viewer has a program name of its own, so the recorded start tells which one was picked.
    // Two of the three are disabled.
    type.AddViewer(wxEditorCommand("Default", "sysview", false, wxEDITOR_COMMAND_TYPE_PROGRAM));
    type.AddViewer(wxEditorCommand("Off", "offview", false, wxEDITOR_COMMAND_TYPE_PROGRAM));
    type.AddViewer(wxEditorCommand("Less", "less -R", true, wxEDITOR_COMMAND_TYPE_PROGRAM));
    manager.AddFileType(type);
    // The space, dollar sign and quotes must reach the program unchanged within a single argument,
    // neither split nor expanded.
    const wxString file = "/tmp/a b$c 'd\".txt";
    // With no title given, the disabled Default is passed over and the first enabled viewer, Less,
    // runs.
    EXPECT_TRUE(manager.ViewFile(file, "Text files"));
    // A viewer asked for by its title runs even though it is disabled.
    EXPECT_TRUE(manager.ViewFile(file, "Text files", "Off"));
    EXPECT_FALSE(manager.ViewFile(file, "Text files", "Missing"));
    EXPECT_FALSE(manager.ViewFile(file, "No files"));
    // Now no viewer is enabled, which leads the next call back to the disabled Default.
    manager.GetFileType(0)->GetViewer(2)->SetEnabled(false);
    EXPECT_TRUE(manager.ViewFile("-x.txt", "txt", "", wxEDITOR_FIND_BY_EXTENSION));
    // Five calls give three starts: the unknown title and the unknown type must not have started
    // anything.
    ASSERT_EQ(3u, manager.m_started.size());
    const wxArrayString less = manager.m_started[0];
    ASSERT_EQ(3u, less.size());
    EXPECT_EQ("less", less[0]);
    EXPECT_EQ("-R", less[1]);
    EXPECT_EQ(file, less[2]);
    EXPECT_EQ("offview", manager.m_started[1][0]);
    // A disabled default runs when nothing else is enabled; a leading "-" cannot pass for an option.
    EXPECT_EQ("sysview", manager.m_started[2][0]);
    EXPECT_TRUE(manager.m_started[2][1].StartsWith("/"));
    EXPECT_TRUE(manager.m_started[2][1].EndsWith("/-x.txt"));
}

TEST(EditorCommandRunTest, OneCandidateIsChosenWithoutAMenuAndNoneGivesNothing)
{
    TestManager manager;
    manager.AddFileType(SampleType());
    // Internal is disabled already, so this leaves Reader as the one candidate and no menu is
    // needed, which lets the test pass a null window.
    manager.GetFileType(0)->GetViewer(0)->SetEnabled(false);
    wxEditorCommandSelection selection;
    EXPECT_EQ(wxEDITOR_CHOICE_MADE,
              manager.ChooseCommand(nullptr, "/b/c.epub", "Epub files", false, selection));
    EXPECT_EQ("Reader", selection.m_commandTitle);
    // The selection points at the manager's own command, not at a copy.
    EXPECT_EQ(manager.GetFileType(0)->GetViewer(2), selection.m_command);
    // Unknown keys fall back to the file's extension.
    wxEditorCommandSelection byExtension;
    EXPECT_EQ(wxEDITOR_CHOICE_MADE, manager.ChooseCommand(nullptr, "/b/c.EPUB3", "??", false, byExtension));
    wxEditorCommandSelection none;
    // Neither the key nor the extension matches a type here, so the choice is none and the command
    // stays null.
    EXPECT_EQ(wxEDITOR_CHOICE_NONE, manager.ChooseCommand(nullptr, "/b/c.pdf", "PDF", false, none));
    EXPECT_EQ(nullptr, none.m_command);
    // An empty command line adds no empty program name: just the one argument is left. The lists
    // are compared by length alone.
    EXPECT_EQ(wxArrayString(1, wxString("-R")).size(),
              wxEditorCommandManager::MakeProgramArguments("", "-R").size());
}

} // namespace
