/*
 * Archives are built in memory by ZipBytes, many of them dishonest on purpose, and opened through
 * CheckedZipReader; the tests then look at the entry list, the error text, the bytes read and what
 * lands on disk. Bad names, file types, methods, overlaps and exceeded limits are refused when the
 * archive is opened. Content that contradicts its header passes that stage and fails when the
 * entry is read or extracted. The helper functions start from an ordinary entry and falsify the
 * fields that one case needs.
 */
#include "foundation/CheckedZipReader.h"

#include "StreamTestSupport.h"
#include "ZipBytes.h"
#include "support/TestSupport.h"

#include <gmock/gmock.h>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/mstream.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace quobe::test;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;

namespace {

std::string AsString(const std::vector<unsigned char>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// The reader over bytes held by the test; the stream lives as long as the reader.
struct OpenedZip
{
    // The order of these members matters. The stream points into bytes, so bytes has to be
    // initialised before it and destroyed after it, and C++ does both by order of declaration.
    std::string bytes;
    wxMemoryInputStream stream;
    CheckedZipReader reader;
    bool opened;

    explicit OpenedZip(std::string archive, size_t maxEntries = CheckedZipReader::kDefaultMaxEntries,
                       wxUint64 budget = CheckedZipReader::kDefaultByteBudget)
        : bytes(std::move(archive)), stream(bytes.data(), bytes.size())
    {
        // The limits have to be set before Open, because Open already refuses archives that exceed
        // them.
        reader.SetLimits(maxEntries, budget);
        opened = reader.Open(stream, "book.epub");
    }
};

// Folder names are stored without their trailing slash, so it is added back here to let a test
// tell folders from files.
std::vector<wxString> Names(const CheckedZipReader& reader)
{
    std::vector<wxString> names;
    for (const CheckedZipEntry& entry : reader.GetEntries())
        names.push_back(entry.m_name + (entry.m_isFolder ? "/" : ""));
    return names;
}

// Zip archives made on Unix keep the file mode in the upper 16 bits of the external attributes.
// 0120000 is the type for a symbolic link and 0777 its permissions.
const uint32_t kSymlinkAttributes = 0120777u << 16;

TEST(CheckedZipReaderTest, ListsReadsAndExtractsAnHonestArchive)
{
    OpenedZip zip(ZipBytes({{"mimetype", "application/epub+zip"},
                            {"OEBPS/", ""},
                            {"OEBPS/./text.xhtml", std::string(5000, 'a') + "end", true},
                            {"OEBPS//image.png", "PNG!"}}));
    ASSERT_TRUE(zip.opened) << zip.reader.GetError();
    EXPECT_THAT(Names(zip.reader), ElementsAre("mimetype", "OEBPS/", "OEBPS/text.xhtml", "OEBPS/image.png"));

    std::vector<unsigned char> bytes;
    ASSERT_TRUE(zip.reader.ReadEntry("OEBPS/text.xhtml", bytes));
    EXPECT_EQ(AsString(bytes), std::string(5000, 'a') + "end");
    // Lookup is case-sensitive, and -1 means no such entry.
    EXPECT_EQ(zip.reader.FindEntry("oebps/text.xhtml"), -1);

    TempDir folder;
    // The test does not create "out", so ExtractAll has to make it as well as the folders below
    // it.
    ASSERT_TRUE(zip.reader.ExtractAll(folder.File("out"))) << zip.reader.GetError();
    EXPECT_EQ(AsString(ReadBytes(folder.File("out/mimetype"))), "application/epub+zip");
    EXPECT_EQ(AsString(ReadBytes(folder.File("out/OEBPS/image.png"))), "PNG!");
    EXPECT_EQ(ReadBytes(folder.File("out/OEBPS/text.xhtml")).size(), 5003u);
}

TEST(CheckedZipReaderTest, ReadsWhatTheToolkitWritesAndStreamsThatCannotSeek)
{
    wxMemoryOutputStream memory;
    {
        wxZipOutputStream zip(memory);
        zip.PutNextEntry("chapter 1.html");
        const std::string text = "<p>Hello</p>";
        zip.Write(text.data(), text.size());
        zip.PutNextDirEntry("images");
        // Close writes the central directory, without which the bytes are no complete zip, so they
        // are copied out only after this block.
        zip.Close();
    }
    std::vector<unsigned char> archive(memory.GetSize());
    memory.CopyTo(archive.data(), archive.size());

    NonSeekableInputStream pipe(archive);
    CheckedZipReader reader;
    ASSERT_TRUE(reader.Open(pipe, "piped.zip")) << reader.GetError();
    EXPECT_THAT(Names(reader), ElementsAre("chapter 1.html", "images/"));
    std::vector<unsigned char> bytes;
    ASSERT_TRUE(reader.ReadEntry(0, bytes));
    EXPECT_EQ(AsString(bytes), "<p>Hello</p>");
}

TEST(CheckedZipReaderTest, KeepsTheFirstOfEntriesWhoseNamesAreEqual)
{
    // "./a.txt" becomes "a.txt" once normalised and so collides with the first entry. The later
    // one is dropped without an error, and reading by name gives the first one's data.
    OpenedZip zip(ZipBytes({{"a.txt", "first"}, {"./a.txt", "second"}, {"b.txt", "b"}}));
    ASSERT_TRUE(zip.opened) << zip.reader.GetError();
    EXPECT_THAT(Names(zip.reader), ElementsAre("a.txt", "b.txt"));
    std::vector<unsigned char> bytes;
    ASSERT_TRUE(zip.reader.ReadEntry("a.txt", bytes));
    EXPECT_EQ(AsString(bytes), "first");
}

struct RefusedArchive
{
    // Also serves as the test's name suffix, so it must be unique in the list and made of letters,
    // digits or underscores.
    const char* what;
    std::vector<ZipBytesEntry> entries;
    const char* phrase;
};

class CheckedZipReaderRefusesTest : public testing::TestWithParam<RefusedArchive>
{
};

// After a refusal the reader is closed and lists nothing, so a caller that ignores the result of
// Open cannot reach the entries that came before the bad one.
TEST_P(CheckedZipReaderRefusesTest, AtOpenWithOneMessageNamingTheFile)
{
    OpenedZip zip(ZipBytes(GetParam().entries));
    EXPECT_FALSE(zip.opened);
    EXPECT_FALSE(zip.reader.IsOpen());
    EXPECT_TRUE(zip.reader.GetEntries().empty());
    EXPECT_THAT(zip.reader.GetError().ToStdString(), StartsWith("Sorry, "));
    EXPECT_THAT(zip.reader.GetError().ToStdString(), HasSubstr("book.epub"));
    EXPECT_THAT(zip.reader.GetError().ToStdString(), HasSubstr(GetParam().phrase));
}

ZipBytesEntry Entry(const std::string& name, const std::string& data = "x")
{
    return ZipBytesEntry(name, data);
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// RefusedArchive.
void PrintTo(const RefusedArchive& archive, std::ostream* out)
{
    *out << archive.what;
}

ZipBytesEntry Symlink()
{
    ZipBytesEntry entry = Entry("OEBPS/link", "/etc/passwd");
    // The upper byte, 3, says the entry was made on Unix, which is what gives the file mode in the
    // external attributes its meaning. The entry's data is the path the link would point to.
    entry.madeBy = 0x0314;
    entry.externalAttributes = kSymlinkAttributes;
    return entry;
}

ZipBytesEntry Device()
{
    ZipBytesEntry entry = Entry("dev");
    entry.madeBy = 0x0314;
    // 0020000 is the type for a character device.
    entry.externalAttributes = 0020666u << 16;
    return entry;
}

// Bit 0 of the flags marks an encrypted entry, so 0x0801 is the default value with that bit added.
ZipBytesEntry WithMethod(uint16_t method, uint16_t flags = 0x0800)
{
    ZipBytesEntry entry = Entry("a.txt");
    entry.method = method;
    entry.flags = flags;
    return entry;
}

ZipBytesEntry ClaimingRatio()
{
    ZipBytesEntry entry = Entry("bomb.txt", std::string(1000, 'z'));
    entry.deflate = true;
    // Deflate cannot expand data by more than about 1032 to 1. A thousand equal letters pack into
    // far less than a thousand bytes, so 900000000 is impossible and can be refused from the
    // header alone.
    entry.size = 900000000u;
    return entry;
}

ZipBytesEntry WithLocalName(const std::string& localName)
{
    ZipBytesEntry entry = Entry("safe.txt");
    // A zip stores each name twice, in the central directory and in front of the data. Here the
    // two disagree, so a reader that checked only one could be led to use the other.
    entry.localName = localName;
    return entry;
}

// The first entry's data is said to run over the second entry's header: the trick that lets a few
// kilobytes of shared bytes stand for many entries.
std::vector<ZipBytesEntry> Overlapping()
{
    ZipBytesEntry first = Entry("a.txt", "aaaa");
    ZipBytesEntry second = Entry("b.txt", "bbbb");
    // The sum covers the first entry's own 4 bytes, then the second's 30-byte fixed header, its
    // 5-byte name and its 4 bytes of data: 43 in all, ending exactly where the second entry ends.
    first.size = first.compressedSize = uint32_t(4 + 30 + 5 + 4);
    return {first, second};
}

std::vector<ZipBytesEntry> SharingOneHeader()
{
    ZipBytesEntry first = Entry("a.txt", "aaaa");
    ZipBytesEntry second = Entry("a.txt", "aaaa");
    // Both entries point at the header of entry 0. Equal names alone would only drop the second
    // entry, but sharing the same bytes has to refuse the whole archive.
    second.sameHeaderAs = 0;
    return {first, second};
}

// Names are judged with percent escapes decoded as well, so "%2e%2e" counts as ".." and "%5c" as a
// backslash. The Nul case passes its length, 6, explicitly because the string would otherwise end
// at the embedded zero.
INSTANTIATE_TEST_SUITE_P(
    Hostile, CheckedZipReaderRefusesTest,
    testing::Values(
        RefusedArchive{"DotDot", {Entry("../evil.txt")}, "leads outside"},
        RefusedArchive{"DotDotInside", {Entry("OEBPS/../../evil.txt")}, "leads outside"},
        RefusedArchive{"PercentDotDot", {Entry("%2e%2e/evil.txt")}, "leads outside"},
        RefusedArchive{"Absolute", {Entry("/etc/cron.d/evil")}, "absolute"},
        RefusedArchive{"Drive", {Entry("C:/Windows/evil.txt")}, "absolute"},
        RefusedArchive{"Backslash", {Entry("..\\evil.txt")}, "backslash"},
        RefusedArchive{"PercentBackslash", {Entry("a%5cb.txt")}, "backslash"},
        RefusedArchive{"Nul", {Entry(std::string("a\0.txt", 6))}, "control character"},
        RefusedArchive{"Newline", {Entry("a\nb.txt")}, "control character"},
        RefusedArchive{"Symlink", {Entry("OEBPS/a.txt"), Symlink()}, "symbolic link"},
        RefusedArchive{"Device", {Device()}, "special file"},
        RefusedArchive{"Encrypted", {WithMethod(0, 0x0801)}, "encrypted"},
        RefusedArchive{"Bzip2", {WithMethod(12)}, "compressed in a way"},
        RefusedArchive{"RatioClaim", {ClaimingRatio()}, "claims more"},
        RefusedArchive{"Overlapping", Overlapping(), "share the same bytes"},
        RefusedArchive{"SharedHeader", SharingOneHeader(), "share the same bytes"},
        RefusedArchive{"LocalNameDiffers", {WithLocalName("../evil.txt")}, "damaged"}),
    [](const testing::TestParamInfo<RefusedArchive>& param) { return std::string(param.param.what); });

TEST(CheckedZipReaderTest, RefusesMoreEntriesThanTheLimit)
{
    std::vector<ZipBytesEntry> entries;
    // The loop includes 10000 and so makes 10001 entries, one too many. Removing one leaves
    // exactly the limit, which is still accepted.
    for (int i = 0; i <= 10000; ++i)
        entries.push_back(Entry("f" + std::to_string(i), ""));
    OpenedZip tooMany(ZipBytes(entries));
    EXPECT_FALSE(tooMany.opened);
    EXPECT_THAT(tooMany.reader.GetError().ToStdString(), HasSubstr("more than 10000 entries"));

    entries.pop_back();
    OpenedZip enough(ZipBytes(entries));
    EXPECT_TRUE(enough.opened) << enough.reader.GetError();
}

TEST(CheckedZipReaderTest, RefusesAnHonestBombThatExceedsTheBudget)
{
    // The declared size is true here, so nothing but the budget stands in the way: 20 MiB of zeros
    // against 10 MiB allowed, from an archive of under 100 KiB.
    ZipBytesEntry bomb = Entry("zeros.bin", std::string(20 * 1024 * 1024, '\0'));
    bomb.deflate = true;
    const std::string archive = ZipBytes({bomb});
    EXPECT_LT(archive.size(), 100u * 1024);
    OpenedZip zip(archive, 10000, 10 * 1024 * 1024);
    EXPECT_FALSE(zip.opened);
    EXPECT_THAT(zip.reader.GetError().ToStdString(), HasSubstr("more than 10 MiB"));
}

TEST(CheckedZipReaderTest, RefusesEntriesWhoseBytesDoNotMatchTheirHeader)
{
    // Four ways for content to contradict its header: 100000 bytes inflate where 1000 are
    // declared, 1000 where 1500 are declared, a wrong checksum, and three stored bytes declared as
    // two. Open accepts them all, as the mismatch only appears once the data is read.
    ZipBytesEntry inflatesMore = Entry("more.txt", std::string(100000, 'm'));
    inflatesMore.deflate = true;
    inflatesMore.size = 1000;
    ZipBytesEntry inflatesLess = Entry("less.txt", std::string(1000, 'l'));
    inflatesLess.deflate = true;
    inflatesLess.size = 1500;
    ZipBytesEntry badChecksum = Entry("crc.txt", "checked");
    badChecksum.crc = 12345;
    ZipBytesEntry storedLie = Entry("stored.txt", "abc");
    storedLie.size = storedLie.compressedSize = 2;
    OpenedZip zip(ZipBytes({inflatesMore, inflatesLess, badChecksum, storedLie, Entry("good.txt", "good")}));
    ASSERT_TRUE(zip.opened) << zip.reader.GetError();
    for (const char* name : {"more.txt", "less.txt", "crc.txt", "stored.txt"}) {
        std::vector<unsigned char> bytes;
        EXPECT_FALSE(zip.reader.ReadEntry(name, bytes)) << name;
        // A failed read must hand back nothing, not even the part that was unpacked before the
        // mismatch was found.
        EXPECT_TRUE(bytes.empty()) << name;
        EXPECT_THAT(zip.reader.GetError().ToStdString(), HasSubstr("is damaged")) << name;
        EXPECT_THAT(zip.reader.GetError().ToStdString(), HasSubstr(name));
    }
    std::vector<unsigned char> bytes;
    // One damaged entry does not close the reader, and the others stay readable.
    EXPECT_TRUE(zip.reader.ReadEntry("good.txt", bytes));
    EXPECT_EQ(AsString(bytes), "good");
}

TEST(CheckedZipReaderTest, RefusesTruncatedArchivesAndOtherFiles)
{
    const std::string whole = ZipBytes({Entry("a.txt", "some text"), Entry("b.txt", "more text")});
    // In turn: the first half only, the last byte missing, the first 40 bytes missing, plain text,
    // and nothing at all. Without its first 40 bytes the archive still has its directory at the
    // end, but the offsets in it no longer fit.
    for (const std::string& bytes : {whole.substr(0, whole.size() / 2), whole.substr(0, whole.size() - 1),
                                     whole.substr(40), std::string("not an archive at all, just text"),
                                     std::string()}) {
        OpenedZip zip(bytes);
        EXPECT_FALSE(zip.opened) << bytes.size();
        EXPECT_THAT(zip.reader.GetError().ToStdString(), HasSubstr("not a zip archive"));
    }
}

TEST(CheckedZipReaderTest, TheBudgetCoversEveryReadAndPassesToNestedArchives)
{
    const std::string inner = ZipBytes({Entry("inner.txt", std::string(3000, 'i'))});
    // The budget is exactly the sum of both entries, so Open accepts it. Reading inner.zip then
    // leaves 2000 bytes.
    OpenedZip zip(ZipBytes({Entry("inner.zip", inner), Entry("other.txt", std::string(2000, 'o'))}), 10000,
                  inner.size() + 2000);
    ASSERT_TRUE(zip.opened) << zip.reader.GetError();
    std::vector<unsigned char> innerBytes;
    ASSERT_TRUE(zip.reader.ReadEntry("inner.zip", innerBytes));
    // The nested archive gets only what the outer one has left: its 3000 bytes do not fit in 2000.
    wxMemoryInputStream innerStream(innerBytes.data(), innerBytes.size());
    CheckedZipReader nested;
    nested.SetLimits(CheckedZipReader::kDefaultMaxEntries, zip.reader.GetRemainingBudget());
    EXPECT_FALSE(nested.Open(innerStream, "inner.zip"));
    EXPECT_THAT(nested.GetError().ToStdString(), HasSubstr("would unpack to more than"));
    // Reading the same entry again counts again.
    std::vector<unsigned char> bytes;
    EXPECT_FALSE(zip.reader.ReadEntry("inner.zip", bytes));
    // The refused second read of inner.zip must have cost nothing, since other.txt needs all of
    // the 2000 bytes that are left.
    EXPECT_TRUE(zip.reader.ReadEntry("other.txt", bytes));
}

TEST(CheckedZipReaderTest, ExtractionUndoesItselfWhenAnEntryIsDamaged)
{
    // The damaged entry comes last, so two good files have already been written when it fails.
    // Both of them and the folder OEBPS have to be gone afterwards.
    ZipBytesEntry damaged = Entry("OEBPS/late.txt", "late");
    damaged.crc = 1;
    OpenedZip zip(ZipBytes({Entry("mimetype", "m"), Entry("OEBPS/early.txt", "early"), damaged}));
    ASSERT_TRUE(zip.opened);
    TempDir folder;
    EXPECT_FALSE(zip.reader.ExtractAll(folder.File("out")));
    EXPECT_THAT(zip.reader.GetError().ToStdString(), HasSubstr("late.txt"));
    EXPECT_FALSE(wxFileName::FileExists(folder.File("out/mimetype")));
    EXPECT_FALSE(wxFileName::DirExists(folder.File("out/OEBPS")));
}

TEST(CheckedZipReaderTest, ExtractionNeverFollowsALinkOutOfTheFolder)
{
    TempDir outside;
    TempDir folder;
    // The link is in place before extraction, so the entry's own name is harmless and only a check
    // of the folder on disk can stop the write from landing outside.
    ASSERT_EQ(symlink(outside.Path().fn_str(), folder.File("OEBPS").fn_str()), 0);
    OpenedZip zip(ZipBytes({Entry("OEBPS/evil.txt", "evil")}));
    ASSERT_TRUE(zip.opened);
    EXPECT_FALSE(zip.reader.ExtractAll(folder.Path()));
    EXPECT_THAT(zip.reader.GetError().ToStdString(), StartsWith("Sorry, could not write"));
    wxArrayString files;
    wxDir::GetAllFiles(outside.Path(), &files);
    EXPECT_TRUE(files.IsEmpty());

    ASSERT_EQ(unlink(folder.File("OEBPS").fn_str()), 0);
    // The link's target does not exist yet. Opening file.txt for writing in the ordinary way would
    // follow the link and create target.txt, which is what the last check looks for.
    ASSERT_EQ(symlink(outside.File("target.txt").fn_str(), folder.File("file.txt").fn_str()), 0);
    OpenedZip overLink(ZipBytes({Entry("file.txt", "evil")}));
    ASSERT_TRUE(overLink.opened);
    EXPECT_FALSE(overLink.reader.ExtractAll(folder.Path()));
    EXPECT_FALSE(wxFileName::FileExists(outside.File("target.txt")));
}

TEST(CheckedZipReaderTest, NormalisesNamesAndSaysWhyOneIsRefused)
{
    struct Case
    {
        const char* raw;
        const char* normalised;
    };
    // Empty and "." segments vanish and so does a trailing slash. Percent escapes stay as they are
    // in the result, and ".." is refused only as a whole segment, so "..a" and "b.." are ordinary
    // names.
    for (const Case& c : {Case{"a/./b//c.txt", "a/b/c.txt"}, Case{"./mimetype", "mimetype"},
                          Case{"dir/", "dir"}, Case{"a%20b.txt", "a%20b.txt"}, Case{"..a/b..", "..a/b.."}}) {
        wxString name;
        EXPECT_TRUE(CheckedZipReader::NormaliseEntryName(c.raw, name)) << c.raw;
        EXPECT_EQ(name, c.normalised);
    }
    // "" and "./" leave no name at all, and "a/.." is refused although it would not climb above
    // the start. The reason is an optional argument, left out in the loop above.
    for (const char* raw : {"", "./", "..", "a/..", "/a", "a\\b", "%2E%2E"}) {
        wxString name;
        wxString reason;
        EXPECT_FALSE(CheckedZipReader::NormaliseEntryName(raw, name, &reason)) << raw;
        EXPECT_FALSE(reason.empty());
    }
}

} // namespace
