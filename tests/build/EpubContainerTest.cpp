// The container and the archive: the bytes of the "mimetype" entry, safe saving of the .epub, and
// book files that are not there.

#include "EpubTestBook.h"

#include "support/TestSupport.h"

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/utils.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace quobe::test;

namespace {

// Zip headers store numbers with the low byte first: the bytes 8 and 0 read as 8, and 0 and 1 as
// 256. The caller makes sure that at + 1 lies inside the data.
unsigned ReadLittle16(const std::vector<unsigned char>& bytes, size_t at)
{
    return bytes[at] | (bytes[at + 1] << 8);
}

// Prepares and generates the book under one build epoch, leaving the result in book.epub under
// root. The generator is the caller's, so its messages and archive names can be read afterwards.
bool BuildTestBook(const wxString& root, ebEpubGenerator& generator)
{
    ScopedBuildEpoch epoch;
    PrepareTestBook(root, 3, generator);
    return generator.Generate();
}

// Adds pictures of well over half a megabyte in all, part text and part noise, so that the
// archive is packed on several threads; small books are packed on the calling thread.
void AddLargePictures(const wxString& root, ebEpubGenerator& generator)
{
    // A fixed start value gives the same bytes in every run.
    unsigned value = 2026;
    for (int picture = 0; picture < 8; ++picture) {
        std::vector<unsigned char> bytes;
        for (int run = 0; run < 400; ++run) {
            const std::string words = "picture " + std::to_string(picture) + " run " + std::to_string(run) + " ";
            bytes.insert(bytes.end(), words.begin(), words.end());
            // With its words a run is about 217 bytes, so 400 runs in 8 pictures come to roughly
            // 700,000 bytes.
            for (int i = 0; i < 200; ++i) {
                value = value * 1103515245u + 12345u;
                // The low bits of such a generator repeat after a few steps, so a byte is taken
                // from higher up.
                bytes.push_back(static_cast<unsigned char>(value >> 16));
            }
        }
        const wxString name = wxString::Format("images/large%d.png", picture);
        // In a helper this assertion leaves just the helper; the calling test is marked as failed
        // but goes on.
        ASSERT_TRUE(WriteBytes(root + "/project/" + name, bytes));
        generator.m_fileLocations.AddHtmlFile(ebHtmlFile(name));
    }
}

// The archive the registered files make when each is deflated straight into it, one after the
// other, with the book's stamp.
std::vector<unsigned char> ArchiveWrittenInPlace(const ebEpubGenerator& generator, const wxString& path)
{
    // The UTC fields are put into a date as if they were local time, so the stamp shows the UTC
    // clock on any machine: a build at 12:00 UTC is stamped 12:00 even where local time is 14:00.
    const wxDateTime::Tm utc = generator.GetBuildTime().GetTm(wxDateTime::UTC);
    const wxDateTime stamp(utc.mday, utc.mon, utc.year, utc.hour, utc.min, utc.sec);
    {
        // The block ends the streams, and with them the writing, before the file is read back.
        wxFFileOutputStream output(path, "w+b");
        wxZipOutputStream zip(output, generator.m_options.m_zipCompressionLevel, wxConvUTF8);
        for (size_t i = 0; i < generator.GetArchiveFiles().size(); ++i) {
            const wxString& name = generator.GetArchiveNames()[i];
            // PutNextEntry takes ownership of the entry, so it is not deleted here.
            auto* entry = new wxZipEntry(name, stamp);
            entry->SetMethod(name == "mimetype" ? wxZIP_METHOD_STORE : wxZIP_METHOD_DEFLATE);
            zip.PutNextEntry(entry);
            const auto bytes = ReadBytes(generator.GetArchiveFiles()[i]);
            zip.WriteAll(bytes.data(), bytes.size());
            zip.CloseEntry();
        }
        zip.Close();
    }
    return ReadBytes(path);
}

} // namespace

// Compares the generator's archive byte for byte with one written by a single plain loop, so
// packing on several threads may change neither the order nor the compressed data.
TEST(EpubContainerTest, TheArchiveIsTheOneItsFilesMakeDeflatedInPlace)
{
    for (const bool large : {false, true}) {
        SCOPED_TRACE(large ? "packed on several threads" : "packed on the calling thread");
        TempDir dir;
        ebEpubGenerator generator;
        ScopedBuildEpoch epoch;
        PrepareTestBook(dir.Path(), 3, generator);
        if (large)
            AddLargePictures(dir.Path(), generator);
        ASSERT_TRUE(generator.Generate()) << generator.GetMessages();
        const auto book = ReadBytes(dir.Path() + "/book.epub");
        ASSERT_FALSE(book.empty());
        EXPECT_TRUE(book == ArchiveWrittenInPlace(generator, dir.Path() + "/in-place.zip"));
    }
}

TEST(EpubContainerTest, AFileGoneBeforeALargeBookIsZippedFailsTheArchiveAndKeepsTheOldBook)
{
    TempDir dir;
    ebEpubGenerator generator;
    ScopedBuildEpoch epoch;
    PrepareTestBook(dir.Path(), 3, generator);
    AddLargePictures(dir.Path(), generator);
    // A whole build first, which leaves an old book to protect and the list of archive files.
    // Calling CreateArchive alone afterwards repeats just the zipping, so the lost file is met
    // there and not in an earlier step.
    ASSERT_TRUE(generator.Generate()) << generator.GetMessages();
    const auto previous = ReadBytes(dir.Path() + "/book.epub");

    const int gone = generator.GetArchiveNames().Index("OPS/images/large3.png");
    ASSERT_NE(wxNOT_FOUND, gone);
    const wxString missing = generator.GetArchiveFiles()[gone];
    ASSERT_TRUE(wxRemoveFile(missing));
    generator.ClearMessages();
    EXPECT_FALSE(generator.CreateArchive());
    EXPECT_TRUE(generator.GetMessages().Contains("Could not add " + missing + " to epub archive."))
        << generator.GetMessages();
    EXPECT_TRUE(generator.GetMessages().Contains("Could not create epub zip file."));
    EXPECT_TRUE(previous == ReadBytes(dir.Path() + "/book.epub"));
    wxArrayString left;
    // Without wxDIR_DIRS the search stays in the top folder, where book.epub is the one file
    // expected. Hidden files are included so that a leftover with a dot name would be counted.
    wxDir::GetAllFiles(dir.Path(), &left, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN);
    EXPECT_EQ(1u, left.size()) << "the half-written archive is removed";
}

// The checks follow the layout of a zip local header: 30 fixed bytes, the name, the extra field,
// then the data. An 8-byte name and no extra field put the 20 bytes of content at 38 to 57.
TEST(EpubContainerTest, TheArchiveStartsWithTheStoredMimetype)
{
    TempDir dir;
    ebEpubGenerator generator;
    ASSERT_TRUE(BuildTestBook(dir.Path(), generator)) << generator.GetMessages();
    const auto bytes = ReadBytes(dir.Path() + "/book.epub");
    // The ranges below reach up to byte 58, so a shorter file must end the test here.
    ASSERT_GT(bytes.size(), 58u);
    EXPECT_EQ(Ascii("PK\x03\x04"), std::vector<unsigned char>(bytes.begin(), bytes.begin() + 4));
    EXPECT_EQ(0u, ReadLittle16(bytes, 6)) << "general-purpose flags";
    EXPECT_EQ(0u, ReadLittle16(bytes, 8)) << "method";
    EXPECT_EQ(8u, ReadLittle16(bytes, 26)) << "name length";
    EXPECT_EQ(0u, ReadLittle16(bytes, 28)) << "extra field length";
    EXPECT_EQ(Ascii("mimetype"), std::vector<unsigned char>(bytes.begin() + 30, bytes.begin() + 38));
    EXPECT_EQ(Ascii("application/epub+zip"),
              std::vector<unsigned char>(bytes.begin() + 38, bytes.begin() + 58));
    EXPECT_EQ("mimetype", generator.GetArchiveNames()[0]);
    EXPECT_EQ("META-INF/container.xml", generator.GetArchiveNames()[1]);
    EXPECT_EQ("META-INF/encryption.xml", generator.GetArchiveNames().Last());
}

TEST(EpubContainerTest, AFullDiskDuringZippingLeavesThePreviousBookAsItWas)
{
    TempDir dir;
    const wxString small = dir.Path() + "/small";
    ASSERT_TRUE(wxFileName::Mkdir(small));
    // A tmpfs of 64 KiB holds the old book but not a second one beside it.
    const wxString mount = "mount -t tmpfs -o size=64k tmpfs '" + small + "' 2>/dev/null";
    if (std::system(mount.utf8_str()) != 0)
        GTEST_SKIP() << "mounting a tmpfs needs root; run as root in CI";
    // Declared after dir and so destroyed before it: the tmpfs is unmounted before the temporary
    // folder goes, also when an assertion leaves the test early.
    struct Unmount
    {
        wxString path;
        ~Unmount() { std::system(("umount '" + path + "'").utf8_str()); }
    } unmount{small};

    ebEpubGenerator generator;
    {
        ScopedBuildEpoch epoch;
        PrepareTestBook(dir.Path(), 3, generator);
    }
    // A big picture makes the new archive outgrow the space left.
    std::vector<unsigned char> noise(120 * 1024);
    // Noise hardly shrinks when deflated, so these 122,880 bytes cannot fit into the 65,536 of the
    // tmpfs.
    unsigned value = 12345;
    for (unsigned char& byte : noise) {
        value = value * 1103515245u + 12345u;
        byte = static_cast<unsigned char>(value >> 16);
    }
    ASSERT_TRUE(WriteBytes(dir.Path() + "/project/images/big.png", noise));
    generator.m_fileLocations.AddHtmlFile(ebHtmlFile("images/big.png"));
    const std::vector<unsigned char> previous(30000, 'x');
    const wxString target = small + "/book.epub";
    ASSERT_TRUE(WriteBytes(target, previous));
    // Set after the book is prepared, so that just the finished archive goes to the small disk
    // while the build folder stays on the normal one.
    generator.m_fileLocations.m_epubFilename = target;

    EXPECT_FALSE(generator.Generate());
    EXPECT_TRUE(generator.GetMessages().Contains("Could not create epub zip file."))
        << generator.GetMessages();
    EXPECT_EQ(previous, ReadBytes(target));
    wxArrayString left;
    wxDir::GetAllFiles(small, &left, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN);
    // The old book must be the only file left, with no part of the new archive beside it.
    EXPECT_EQ(1u, left.size()) << (left.empty() ? wxString() : left[0]);
}

TEST(EpubContainerTest, ASecondBuildReplacesTheBookWhole)
{
    TempDir dir;
    ebEpubGenerator generator;
    // Longer than the new book on purpose: writing over it in place without cutting it off would
    // leave a tail of 'o' bytes and the old size.
    const std::vector<unsigned char> old(200000, 'o');
    ASSERT_TRUE(WriteBytes(dir.Path() + "/book.epub", old));
    ASSERT_TRUE(BuildTestBook(dir.Path(), generator)) << generator.GetMessages();
    const auto bytes = ReadBytes(dir.Path() + "/book.epub");
    EXPECT_LT(bytes.size(), old.size());
    EXPECT_EQ('P', bytes[0]);
}

TEST(EpubContainerTest, AMissingBookFileIsReportedAndNamedNowhere)
{
    TempDir dir;
    ebEpubGenerator generator;
    {
        ScopedBuildEpoch epoch;
        PrepareTestBook(dir.Path(), 3, generator);
    }
    // Removed after preparing, so the chapter is still registered when Generate looks for it.
    ASSERT_TRUE(wxRemoveFile(dir.Path() + "/project/chapter2.xhtml"));
    // A book file missing at this point is reported and left out, and the build succeeds; one lost
    // just before zipping fails the archive.
    ASSERT_TRUE(generator.Generate()) << generator.GetMessages();
    EXPECT_TRUE(generator.GetMessages().Contains("chapter2.xhtml is missing")) << generator.GetMessages();
    EXPECT_EQ(wxNOT_FOUND, generator.GetArchiveNames().Index("OPS/chapter2.xhtml"));
    for (const char* file :
         {"OPS/content.opf", "OPS/toc.ncx", "OPS/navtoc.xhtml", "OPS/TableOfContents.xhtml"}) {
        const auto bytes = ReadBytes(dir.Path() + "/build/" + file);
        const std::string text(bytes.begin(), bytes.end());
        // Searching for the bare name without its extension finds links as well as ids made from
        // it.
        EXPECT_EQ(std::string::npos, text.find("chapter2")) << file;
        EXPECT_EQ("", CheckXmlFile(dir.Path() + "/build/" + file)) << file;
    }
}
