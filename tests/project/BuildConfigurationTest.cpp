/*
 * Checks build configurations, which are named sets of options, and the lists that hold them. The
 * first half covers defaults, format switches, copying, paragraph filters and book paths. The
 * second half covers the stored form, a count followed by the records of each configuration up to
 * an end record. Small helpers build these records byte by byte, so the reader and the writer are
 * each compared with the format itself. Further tests feed in old, damaged and shortened streams,
 * and save files to a missing folder, a full disk and a read-only one.
 */
#include "project/qbBuildConfiguration.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <wx/filename.h>
#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include <string>

#include <sys/mount.h>
#include <unistd.h>
#include <vector>

namespace {

TEST(BuildConfigurationTest, NewConfigurationHoldsTheDefaultsAndOnlyEpubIsOn)
{
    qbBuildConfiguration configuration("Default", "The default build configuration.");
    EXPECT_EQ("Default", configuration.GetName());
    EXPECT_TRUE(configuration.GetGenerateEpub());
    // The loop names each format that has to be off by its id, and the id is printed when a check
    // fails.
    for (const char* id : {"mobi", "odt", "txt", "html", "mp3", "htb", "chm", "cbz", "dtb"})
        EXPECT_FALSE(configuration.IsFormatEnabled(id)) << id;
    EXPECT_EQ("%FOLDER%", configuration.GetString("Book folder"));
    EXPECT_EQ("Default Style Sheet", configuration.GetString("Style sheet"));
    EXPECT_EQ("(auto)", configuration.GetString("HTML file extension"));
    EXPECT_TRUE(configuration.GetBool("Generate NCX"));
    EXPECT_EQ(2, configuration.GetEpubVersionNumber());
    // Names are exact.
    EXPECT_EQ(nullptr, configuration.FindOption("generate ncx"));
    // Asking for an unknown switch gives false, and setting one below does not add it to the
    // options.
    EXPECT_FALSE(configuration.GetBool("generate ncx"));
    configuration.SetBool("No such option", true);
    EXPECT_EQ(nullptr, configuration.FindOption("No such option"));
}

TEST(BuildConfigurationTest, FormatIdsIgnoreCaseAndKindleRulesCombineOptions)
{
    // One row holds the switches to set and the two answers expected from them. The mode is an
    // argument of the query and not an option of the configuration.
    struct Case
    {
        const char* name;
        bool epub;
        bool kindle;
        bool optimiseForKindle;
        int kindleMode;
        bool kindleTarget;
        bool producesEpub;
    };
    // Optimising for Kindle counts only while Epub is on, so it makes no target by itself. With
    // Kindle on and Epub off, mode 2 yields an Epub file and mode 0 does not, and with both off
    // mode 2 yields nothing.
    const Case cases[] = {
        {"epub only", true, false, false, 0, false, true},
        {"epub for kindle", true, false, true, 0, true, true},
        {"optimised without epub", false, false, true, 0, false, false},
        {"kindle through the converter", false, true, false, 0, true, false},
        {"kindle made as epub", false, true, false, 2, true, true},
        {"nothing", false, false, false, 2, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qbBuildConfiguration configuration;
        // The ids are written in another case here than in the list of the first test, and they
        // must reach the same options.
        configuration.SetFormatEnabled("EPUB", c.epub);
        configuration.SetFormatEnabled("Mobi", c.kindle);
        configuration.SetBool("Optimize for Kindle", c.optimiseForKindle);
        // The option read by its name is the same one that the format id has set.
        EXPECT_EQ(c.epub, configuration.GetBool("Generate Epub"));
        EXPECT_EQ(c.kindle, configuration.GetGenerateKindle());
        EXPECT_EQ(c.kindleTarget, configuration.IsKindleTarget());
        EXPECT_EQ(c.producesEpub, configuration.ProducesEpubFile(c.kindleMode));
    }
    qbBuildConfiguration configuration;
    // An id that is not known counts as disabled.
    EXPECT_FALSE(configuration.IsFormatEnabled("pdf"));
}

TEST(BuildConfigurationTest, EpubVersionIsReadFromTheStartOfTheTextAndNeverBelowTwo)
{
    const struct
    {
        const char* text;
        // Leading spaces and text after the number are ignored, so " 3.0" gives 3. Text without a
        // number at its start gives 2, as does 1, which is below the lowest version, and a number
        // too large for an int.
        int version;
    } cases[] = {{"3", 3}, {" 3.0", 3}, {"1", 2}, {"", 2}, {"x3", 2}, {"99999999999999", 2}};
    for (const auto& c : cases) {
        qbBuildConfiguration configuration;
        configuration.SetString("Epub version", c.text);
        EXPECT_EQ(c.version, configuration.GetEpubVersionNumber()) << c.text;
    }
}

TEST(BuildConfigurationTest, CopiesAreIndependentAndEqualityIgnoresTheDescription)
{
    qbBuildConfiguration original("Kindle", "first");
    original.SetFormatEnabled("mobi", true);
    qbBuildConfiguration copy(original);
    copy.SetDescription("second");
    // The descriptions differ at this point, yet the two count as equal.
    EXPECT_TRUE(copy.IsEqual(original));
    // The copy's lookups reach its own options.
    copy.SetBool("Generate Kindle", false);
    // A copy that still shared options with its source would have switched Kindle off in the
    // original as well.
    EXPECT_TRUE(original.GetGenerateKindle());
    EXPECT_FALSE(copy.IsEqual(original));
    copy = original;
    EXPECT_TRUE(copy.IsEqual(original));
    // The name does take part in the comparison, and a change of case is enough to make it differ.
    copy.SetName("kindle");
    EXPECT_FALSE(copy.IsEqual(original));

    qbBuildConfigurations list;
    list.AddConfiguration(original);
    list.AddConfiguration(qbBuildConfiguration("Default", ""));
    qbBuildConfigurations other(list);
    EXPECT_TRUE(other.IsEqual(list));
    // Copying a list copies its configurations, so this edit leaves the first list as it was and
    // the two differ.
    other.GetItem(1)->SetString("Style sheet", "Other");
    EXPECT_FALSE(other.IsEqual(list));
    EXPECT_EQ(1, list.FindIndex("Default"));
    EXPECT_EQ(-1, list.FindIndex("default"));
    EXPECT_EQ(nullptr, list.FindConfiguration("default"));
    // Index 2 is one past the end of the two entries. Both this and a negative index give null.
    EXPECT_EQ(nullptr, list.GetItem(2));
    EXPECT_EQ(nullptr, list.GetItem(-1));
    // Removing the first entry moves "Default" to index 0, and an index past the end is refused
    // without changing the list.
    EXPECT_TRUE(list.RemoveAt(0));
    EXPECT_FALSE(list.RemoveAt(5));
    ASSERT_EQ(1u, list.GetNames().size());
    EXPECT_EQ("Default", list.GetNames()[0]);
}

TEST(BuildConfigurationTest, ParagraphsAreKeptUnlessExcludedAndNotIncludedAgain)
{
    struct Case
    {
        const char* exclude;
        const char* include;
        bool textOutput;
        const char* name;
        bool kept;
    };
    // Patterns are separated by commas and trimmed, and one without a star has to match the whole
    // name, so "Draft" excludes "Draft" but not "Drafts". A name that is excluded comes back when
    // the include list matches it, as with "Notes Kept".
    const Case cases[] = {
        {"", "", false, "Heading 1", true},
        {"", "", true, "HTML", true},
        {"Note*, Draft", "", false, "Notes", false},
        {"Note*, Draft", "", false, "Draft", false},
        {"Note*, Draft", "", false, "Drafts", true},
        {"Note*", " Notes Kept ", false, "Notes Kept", true},
        {"*", "Body", false, "Body", true},
        {"*", "Body", false, "Heading", false},
        // Raw HTML never goes into text or OpenDocument books once anything is excluded.
        {"Note*", "HTML", false, "HTML", true},
        {"Note*", "HTML", true, "HTML", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(wxString::Format("%s / %s / %s", c.exclude, c.include, c.name));
        qbBuildConfiguration configuration;
        configuration.SetString("Paragraphs to exclude", c.exclude);
        configuration.SetString("Paragraphs to include", c.include);
        // Text output is what separates the last two rows: the same HTML paragraph is kept without
        // it and dropped with it, even though it is on the include list.
        configuration.SetFormatEnabled("txt", c.textOutput);
        EXPECT_EQ(c.kept, configuration.KeepsParagraph(c.name));
    }
}

TEST(BuildConfigurationTest, BookPathTakesTheProjectFilesFolderNameAndExtension)
{
    const wxString sep(wxFILE_SEP_PATH);
    const wxString project = sep + "work" + sep + "Novel.quobe";
    struct Case
    {
        const char* folder;
        const char* name;
        wxString path;
    };
    // In the second row the backslash becomes the platform's separator, and "%FILENAME%-%EXT%"
    // becomes "Novel-quobe" before the project's extension is added. The slash at the end of the
    // third folder must not be doubled.
    const Case cases[] = {
        {"%FOLDER%", "%FILENAME%", sep + "work" + sep + "Novel.quobe"},
        {"%FOLDER%\\Books", "%FILENAME%-%EXT%", sep + "work" + sep + "Books" + sep + "Novel-quobe.quobe"},
        {"%FOLDER%/Out/", "Book", sep + "work" + sep + "Out" + sep + "Book.quobe"},
    };
    for (const Case& c : cases) {
        qbBuildConfiguration configuration;
        configuration.SetString("Book folder", c.folder);
        configuration.SetString("Book file name", c.name);
        EXPECT_EQ(c.path, configuration.GetBookPathForProject(project)) << c.folder;
    }
}

} // namespace

namespace {

using Bytes = std::string;

// The least significant byte comes first whatever the machine's own order is, so 2 becomes the
// bytes 2, 0, 0, 0.
Bytes U32(wxUint32 value)
{
    Bytes bytes;
    for (int i = 0; i < 4; ++i)
        bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
    return bytes;
}

// The length is counted in bytes and no terminating zero follows the text.
Bytes Text(const std::string& text)
{
    return U32(static_cast<wxUint32>(text.size())) + text;
}

// A record holds its type, its name and its value, and for a string each of the three carries its
// own length.
Bytes StringRecord(const std::string& name, const std::string& value)
{
    return Text("string") + Text(name) + Text(value);
}

Bytes BoolRecord(const std::string& name, bool value)
{
    // The byte is built with an explicit count of 1, because a false value is a zero byte and
    // would end an ordinary C string.
    return Text("bool") + Text(name) + Bytes(1, value ? '\1' : '\0');
}

// The value takes eight bytes with the lowest first. It is converted to unsigned before the
// shifts, so -7 becomes F9 followed by seven bytes of FF.
Bytes LongRecord(const std::string& name, wxInt64 value)
{
    Bytes bytes = Text("long") + Text(name);
    for (int i = 0; i < 8; ++i)
        bytes += static_cast<char>((static_cast<wxUint64>(value) >> (8 * i)) & 0xFF);
    return bytes;
}

// The end mark is an ordinary string record that has the same text as its name and its value.
const Bytes kEnd = StringRecord("*END*", "*END*");
// 1.0 in the 80-bit extended form, most significant byte first.
const Bytes kOne("\x3F\xFF\x80\x00\x00\x00\x00\x00\x00\x00", 10);

// Writes the list to memory and returns the bytes. A failed save is recorded as a test failure,
// but the bytes written so far are still returned.
Bytes Saved(const qbBuildConfigurations& list)
{
    wxMemoryOutputStream out;
    EXPECT_TRUE(list.Save(out));
    Bytes bytes(out.GetLength(), '\0');
    out.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

bool Loaded(qbBuildConfigurations& list, const Bytes& bytes)
{
    // The stream reads straight from the caller's bytes, which stay alive for the whole call.
    wxMemoryInputStream in(bytes.data(), bytes.size());
    return list.Load(in);
}

TEST(BuildConfigurationsStreamTest, ConfigurationsAreWrittenAsCountNameDescriptionOptionsAndEnd)
{
    // One configuration keeps its defaults and the other has a changed switch, so both kinds of
    // value appear in the stream.
    qbBuildConfigurations list;
    list.AddConfiguration(qbBuildConfiguration("Epub", "Reader"));
    qbBuildConfiguration* kindle = list.AddConfiguration(qbBuildConfiguration("Kindle", ""));
    kindle->SetFormatEnabled("mobi", true);
    const Bytes bytes = Saved(list);

    // The expected bytes follow the order in which each configuration holds its options, and the
    // type of each value picks the form of its record.
    Bytes expected = U32(2);
    for (int i = 0; i < list.GetCount(); ++i) {
        const qbBuildConfiguration* configuration = list.GetItem(i);
        expected += StringRecord("name", configuration->GetName().ToStdString()) +
                    StringRecord("description", configuration->GetDescription().ToStdString());
        const tlProperties& options = configuration->GetOptions();
        for (size_t n = 0; n < options.GetCount(); ++n) {
            const wxVariant& value = options.GetNth(static_cast<int>(n))->GetValue();
            const std::string name = value.GetName().ToStdString();
            // A double is expected as 1.0, which fits because this test leaves such options at
            // their defaults.
            if (value.GetType() == "bool")
                expected += BoolRecord(name, value.GetBool());
            else if (value.GetType() == "long")
                expected += LongRecord(name, value.GetLong());
            else if (value.GetType() == "double")
                expected += Text("double") + Text(name) + kOne;
            else
                expected += StringRecord(name, value.GetString().ToStdString());
        }
        expected += kEnd;
    }
    EXPECT_EQ(expected, bytes);
    // The expected bytes were derived from the options themselves, so these two lines tie the
    // result to values that are known in advance.
    EXPECT_NE(Bytes::npos, bytes.find(BoolRecord("Generate Kindle", true)));
    EXPECT_NE(Bytes::npos, bytes.find(StringRecord("Book folder", "%FOLDER%")));

    qbBuildConfigurations read;
    EXPECT_TRUE(Loaded(read, bytes));
    EXPECT_TRUE(read.IsEqual(list));
    // Equality leaves the description out, so it is checked separately.
    EXPECT_EQ("Reader", read.GetItem(0)->GetDescription());
}

TEST(BuildConfigurationsStreamTest, OldRecordsAndValuesAreBroughtUpToDate)
{
    // The records go between the name and the end mark of a single configuration, and the named
    // option is then compared as text, where a switch that is on reads "1".
    struct Case
    {
        const char* name;
        Bytes records;
        const char* option;
        const char* value;
    };
    // Renamed records have to arrive under their new names. Relative dimensions turn into the unit
    // "Em", but give way to a unit that was stored before them. A text given for a switch is
    // ignored, so "Generate NCX" keeps its default. A Kindle book with a missing or old body CSS
    // gets the new one, while a CSS of its own is left as it is.
    const Case cases[] = {
        {"old Kindle switch", BoolRecord("Generate Mobipocket", true), "Generate Kindle", "1"},
        {"old Kindle optimisation", BoolRecord("Optimize for Mobipocket", true), "Optimize for Kindle", "1"},
        {"old anchor optimisation", BoolRecord("Mobipocket anchor optimization", false),
         "Kindle anchor optimization", "0"},
        {"old messages", StringRecord("Custom compile messages", "Project/*"), "Custom checking",
         "Project/*"},
        {"relative dimensions", BoolRecord("Use relative dimensions", true), "Paragraph dimension units",
         "Em"},
        {"relative dimensions after units",
         StringRecord("Dimension units", "Cm") + BoolRecord("Use relative dimensions", true),
         "Paragraph dimension units", "Cm"},
        {"a number for a text", LongRecord("Epub version", 3), "Epub version", "3"},
        {"a text for a switch is left alone", StringRecord("Generate NCX", "0"), "Generate NCX", "1"},
        {"unknown records are dropped", StringRecord("Retired option", "x"), "Book folder", "%FOLDER%"},
        {"Kindle book without body CSS", BoolRecord("Generate Kindle", true), "Body CSS",
         "body { margin: 0 1pt }"},
        {"Kindle book with the old body CSS",
         BoolRecord("Generate Kindle", true) + StringRecord("Body CSS", "body { margin: 0 0.1pt }"),
         "Body CSS", "body { margin: 0 1pt }"},
        {"Kindle book with its own body CSS",
         BoolRecord("Generate Kindle", true) + StringRecord("Body CSS", "body { margin: 2em }"), "Body CSS",
         "body { margin: 2em }"},
        {"Epub book without body CSS", Bytes(), "Body CSS", ""},
        {"Kindle list indentation", BoolRecord("Generate Kindle", true), "Use default list indentation", "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qbBuildConfigurations list;
        // There is no description record, and the load still succeeds.
        EXPECT_TRUE(Loaded(list, U32(1) + StringRecord("name", "Old") + c.records + kEnd));
        ASSERT_EQ(1, list.GetCount());
        EXPECT_EQ("Old", list.GetItem(0)->GetName());
        EXPECT_EQ(c.value, list.GetItem(0)->GetString(c.option));
        // No row may end up with the retired option, including the one whose stream contains it.
        EXPECT_EQ(nullptr, list.GetItem(0)->FindOption("Retired option"));
    }
}

TEST(BuildConfigurationsStreamTest, EmptyOrBrokenStreamsLeaveTheDefaultOrWhatArrivedWhole)
{
    qbBuildConfigurations one;
    one.AddConfiguration(qbBuildConfiguration("First", ""));
    // Dropping the four bytes of the count leaves the records of one configuration, which can be
    // put together again behind any count.
    const Bytes first = Saved(one).substr(4);
    struct Case
    {
        const char* name;
        Bytes bytes;
        bool whole;
        std::vector<const char*> names;
    };
    // A count by itself creates nothing: with a million promised and one present, one is loaded.
    // If no configuration arrives at all, the default one takes its place. The broken string
    // length comes after a valid count, so a configuration has been started and stays in the list
    // with an empty name.
    const Case cases[] = {
        {"no configurations", U32(0), true, {"Default"}},
        {"empty stream", Bytes(), false, {"Default"}},
        {"count beyond the data", U32(1000000) + first, false, {"First"}},
        // A configuration cut short keeps what arrived; the rest of it holds defaults.
        {"second one cut short", U32(2) + first + first.substr(0, first.size() / 2), false, {"First", "First"}},
        {"count past four bytes", U32(0xFFFFFFFF), false, {"Default"}},
        {"count cut short", Bytes("\2\0", 2), false, {"Default"}},
        {"string length past the data", U32(1) + U32(0x7FFFFFF0) + "string", false, {""}},
        {"unknown record type", U32(1) + StringRecord("name", "Odd") + Text("matrix") + Text("x") + kEnd, false,
         {"Odd"}},
        {"two whole", U32(2) + first + first, true, {"First", "First"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qbBuildConfigurations list;
        // The list already holds an entry, which must be gone after each load, including the
        // failed ones.
        list.AddConfiguration(qbBuildConfiguration("Stale", ""));
        EXPECT_EQ(c.whole, Loaded(list, c.bytes));
        // The loop below reads one entry for each expected name, so the test stops here if the
        // numbers differ.
        ASSERT_EQ(static_cast<int>(c.names.size()), list.GetCount());
        for (size_t i = 0; i < c.names.size(); ++i)
            EXPECT_EQ(c.names[i], list.GetItem(static_cast<int>(i))->GetName());
    }
    EXPECT_EQ("The default build configuration.",
              qbBuildConfigurations().AddDefaultConfiguration()->GetDescription());
}

// The number is passed in as its ten encoded bytes, so the test does not depend on a conversion of
// its own.
Bytes DoubleRecord(const std::string& name, const Bytes& extended)
{
    return Text("double") + Text(name) + extended;
}

// 1.25 in the 80-bit extended form, most significant byte first.
const Bytes kOnePointTwoFive("\x3F\xFF\xA0\x00\x00\x00\x00\x00\x00\x00", 10);

TEST(BuildConfigurationsStreamTest, AHandMadeStreamReadsIntoEveryTypeAndIsWrittenTheSameWay)
{
    // Count, name, description, one option of each type, end.
    const Bytes stream = U32(1) + StringRecord("name", "Print") + StringRecord("description", "For paper") +
                         StringRecord("Style sheet", "Print Sheet") + BoolRecord("Generate ODT", true) +
                         LongRecord("Image quality", -7) + DoubleRecord("Font pixel scale", kOnePointTwoFive) +
                         kEnd;
    // The stream names just a few options, so the others keep the defaults of a new configuration.
    qbBuildConfigurations list;
    ASSERT_TRUE(Loaded(list, stream));
    ASSERT_EQ(1, list.GetCount());
    const qbBuildConfiguration& read = *list.GetItem(0);
    EXPECT_EQ("Print", read.GetName());
    EXPECT_EQ("For paper", read.GetDescription());
    EXPECT_EQ("Print Sheet", read.GetStyleSheet());
    EXPECT_TRUE(read.GetGenerateODT());
    // The sign has to survive the eight-byte form, and the value is not limited to a sensible
    // range on reading.
    EXPECT_EQ(-7, read.GetImageQuality());
    // 1.25 can be stored exactly in binary, so nothing is lost between the extended form and a
    // double.
    EXPECT_DOUBLE_EQ(1.25, read.GetFontPixelScale());

    // Written back, the same records appear byte for byte in option order.
    const Bytes written = Saved(list);
    // "Book folder" was not in the stream, yet it is written with its default directly after the
    // description, because saving writes the options that were not read as well.
    EXPECT_EQ(0u, written.find(U32(1) + StringRecord("name", "Print") + StringRecord("description", "For paper") +
                               StringRecord("Book folder", "%FOLDER%")));
    for (const Bytes& record : {StringRecord("Style sheet", "Print Sheet"), BoolRecord("Generate ODT", true),
                                LongRecord("Image quality", -7), DoubleRecord("Font pixel scale", kOnePointTwoFive)})
        EXPECT_NE(Bytes::npos, written.find(record));
    // The end mark must be the very last thing written, with nothing behind it.
    EXPECT_EQ(written.size() - kEnd.size(), written.rfind(kEnd));
    // A second round trip shows that the complete stream gives the same configuration as the short
    // one made by hand.
    qbBuildConfigurations again;
    ASSERT_TRUE(Loaded(again, written));
    EXPECT_TRUE(again.IsEqual(list));
}

TEST(BuildConfigurationsStreamTest, ConfigurationsFilesAreSavedWholeOrNotAtAll)
{
    quobe::test::TempDir folder;
    const wxString path = folder.File("list.configs");
    qbBuildConfigurations list;
    list.AddConfiguration(qbBuildConfiguration("One", "first"));
    list.AddConfiguration(qbBuildConfiguration("Two", "second"))->SetFormatEnabled("html", true);
    ASSERT_TRUE(list.SaveFile(path));
    const std::vector<unsigned char> bytes = quobe::test::ReadBytes(path);
    // The file holds the same bytes as the stream, with nothing added around them.
    const Bytes expected = Saved(list);
    EXPECT_EQ(expected, Bytes(bytes.begin(), bytes.end()));
    qbBuildConfigurations read;
    EXPECT_TRUE(read.LoadFile(path));
    EXPECT_TRUE(read.IsEqual(list));

    // A file that cannot be opened reads as the default list and says so.
    EXPECT_FALSE(read.LoadFile(folder.File("missing.configs")));
    // The list held two configurations from the load before, so a single entry shows that the
    // failed load replaced them.
    ASSERT_EQ(1, read.GetCount());
    EXPECT_EQ("Default", read.GetItem(0)->GetName());

    // A folder that does not exist: the answer is false.
    wxLogNull quiet;
    EXPECT_FALSE(list.SaveFile(folder.File("no such folder/list.configs")));
}

// A small file system of its own, mounted on a fresh folder; mounting needs root.
class SmallDisk
{
public:
    // Tries to mount a file system of 64 KB on the folder. A failure is not reported here, so
    // callers have to ask Mounted before they rely on it.
    explicit SmallDisk(const wxString& folder) : m_folder(folder)
    {
        // The user is checked first, so mount is not even tried without root.
        m_mounted = geteuid() == 0 && mount("tmpfs", folder.fn_str(), "tmpfs", 0, "size=64k") == 0;
    }
    ~SmallDisk()
    {
        // The lazy form detaches the folder at once, even if something on it is still open.
        if (m_mounted)
            umount2(m_folder.fn_str(), MNT_DETACH);
    }
    // A copy would unmount the same folder a second time when it is destroyed.
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    bool Mounted() const { return m_mounted; }
    // Remounts the same folder in place, so the files already on it stay and can still be read.
    bool MakeReadOnly() { return mount(nullptr, m_folder.fn_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0; }
    // Takes what space is left so that the next write fails.
    void Fill()
    {
        wxFFile filler(m_folder + "/filler", "wb");
        const std::string block(4096, 'x');
        // Each block is flushed, because a buffered write could appear to succeed on a full disk.
        // The loop ends at the first block that does not fit, after 16 blocks of 4096 bytes at the
        // latest.
        while (filler.IsOpened() && filler.Write(block.data(), block.size()) == block.size() && filler.Flush()) {
        }
    }

private:
    wxString m_folder;
    bool m_mounted = false;
};

TEST(BuildConfigurationsStreamTest, AFullDiskOrAReadOnlyFolderIsReportedAndLeavesTheOldFile)
{
    quobe::test::TempDir folder;
    // The disk is declared after the folder and so destroyed before it, which unmounts the file
    // system before the temporary folder is cleaned up.
    SmallDisk disk(folder.Path());
    if (!disk.Mounted())
        GTEST_SKIP() << "mounting a small file system needs root";
    const wxString path = folder.File("list.configs");
    qbBuildConfigurations small;
    small.AddDefaultConfiguration();
    ASSERT_TRUE(small.SaveFile(path));
    // These bytes are the reference for both failures below, since neither may touch the existing
    // file.
    const std::vector<unsigned char> before = quobe::test::ReadBytes(path);
    qbBuildConfigurations large;
    // The description of 1000 characters makes this list differ from the saved one, so an
    // overwritten file would be noticed.
    large.AddConfiguration(qbBuildConfiguration("Large", wxString('x', 1000)));
    wxLogNull quiet;
    disk.Fill();
    EXPECT_FALSE(large.SaveFile(path));
    EXPECT_EQ(before, quobe::test::ReadBytes(path));
    // With the space free again, the next failure can come only from the read-only mount. The
    // filler also has to go before the folder is listed at the end.
    wxRemoveFile(folder.File("filler"));
    ASSERT_TRUE(disk.MakeReadOnly());
    EXPECT_FALSE(large.SaveFile(path));
    EXPECT_EQ(before, quobe::test::ReadBytes(path));
    // No temporary file is left behind.
    wxDir dir(folder.Path());
    // The listing must give the saved file first and then nothing more.
    wxString name;
    EXPECT_TRUE(dir.GetFirst(&name));
    EXPECT_EQ("list.configs", name);
    EXPECT_FALSE(dir.GetNext(&name)) << name;
}

TEST(BuildConfigurationsStreamTest, IdentifiersAreMadeOnlyWhenMissing)
{
    qbBuildConfiguration configuration;
    // A new configuration has no identifier, so the first call makes one and reports it.
    EXPECT_TRUE(configuration.AssignNewIdentifier());
    const wxString identifier = configuration.GetString("Identifier");
    EXPECT_TRUE(identifier.StartsWith("urn:uuid:"));
    // The prefix "urn:uuid:" has 9 characters and a UUID in its usual form has 36, which makes 45.
    EXPECT_EQ(45u, identifier.length());
    // The second call finds the identifier in place and returns false without replacing it, so a
    // book keeps the same one from build to build.
    EXPECT_FALSE(configuration.AssignNewIdentifier());
    EXPECT_EQ(identifier, configuration.GetString("Identifier"));
}

} // namespace
