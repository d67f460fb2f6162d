// The test book built as Epub 2 and Epub 3: every file whose text the writer fixes is compared
// byte for byte with the checked-in copy (tests/data/epub/expected), every XML file is parsed
// back, and EpubCheck validates the book. Set QUOBE_UPDATE_EPUB_FIXTURES=1 to rewrite the copies
// after a deliberate change, then read them before committing.

#include "EpubTestBook.h"

#include "support/DecimalCommaLocale.h"
#include "support/TestSupport.h"

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include <gtest/gtest.h>

using namespace quobe::test;

namespace {

wxString ExpectedPath(int version, const wxString& relative)
{
    return DataPath(wxString::Format("epub/expected/epub%d/", version) + relative);
}

bool Updating()
{
    wxString value;
    return wxGetEnv("QUOBE_UPDATE_EPUB_FIXTURES", &value) && value == "1";
}

// Builds the book; false with the messages when it fails.
bool BuildBook(const wxString& root, int version, wxString& messages, bool adobePageMap = true)
{
    ScopedBuildEpoch epoch;
    ebEpubGenerator generator;
    PrepareTestBook(root, version, generator);
    generator.m_options.m_generateAdobePageMap = adobePageMap;
    const bool ok = generator.Generate();
    messages = generator.GetMessages();
    return ok;
}

std::vector<wxString> XmlFilesUnder(const wxString& folder)
{
    wxArrayString all;
    wxDir::GetAllFiles(folder, &all);
    std::vector<wxString> xml;
    for (const wxString& path : all) {
        const wxString extension = wxFileName(path).GetExt().Lower();
        if (extension == "xml" || extension == "xhtml" || extension == "opf" || extension == "ncx")
            xml.push_back(path);
    }
    return xml;
}

class EpubFixtureTest : public ::testing::TestWithParam<int>
{
};

} // namespace

TEST_P(EpubFixtureTest, FixedFilesMatchTheCheckedInCopiesByteForByte)
{
    const int version = GetParam();
    TempDir dir;
    wxString messages;
    ASSERT_TRUE(BuildBook(dir.Path(), version, messages)) << messages;
    for (const wxString& relative : FixedTextFiles(version)) {
        SCOPED_TRACE(relative.ToStdString());
        const auto actual = ReadBytes(dir.Path() + "/build/" + relative);
        ASSERT_FALSE(actual.empty());
        if (Updating()) {
            wxFileName::Mkdir(wxFileName(ExpectedPath(version, relative)).GetPath(), wxS_DIR_DEFAULT,
                              wxPATH_MKDIR_FULL);
            ASSERT_TRUE(WriteBytes(ExpectedPath(version, relative), actual));
        }
        EXPECT_EQ(ReadBytes(ExpectedPath(version, relative)), actual);
    }
}

TEST_P(EpubFixtureTest, EveryXmlFileOfTheBookParses)
{
    const int version = GetParam();
    TempDir dir;
    wxString messages;
    ASSERT_TRUE(BuildBook(dir.Path(), version, messages)) << messages;
    const auto files = XmlFilesUnder(dir.Path() + "/build");
    EXPECT_GE(files.size(), 9u);
    for (const wxString& path : files)
        EXPECT_EQ("", CheckXmlFile(path)) << path;
}

TEST_P(EpubFixtureTest, EpubCheckFindsNoErrors)
{
    const int version = GetParam();
    TempDir dir;
    wxString messages;
    // The Adobe page map is an extension outside the Epub 2 package schema: EpubCheck rejects the
    // spine's page-map attribute (RSC-005), so the validated book is built without it.
    ASSERT_TRUE(BuildBook(dir.Path(), version, messages, false)) << messages;
    int exitCode = -1;
    wxString report;
    // A missing validator is a failure, never a skip: the books must be checked for real.
    ASSERT_TRUE(RunEpubCheck(dir.Path() + "/book.epub", exitCode, report))
        << "EpubCheck is not installed; scripts/setup-deps.sh installs it";
    EXPECT_EQ(0, exitCode) << report;
    EXPECT_TRUE(report.Contains("0 fatals / 0 errors / 0 warnings")) << report;
    EXPECT_FALSE(report.Contains("ERROR")) << report;
    EXPECT_FALSE(report.Contains("FATAL")) << report;
    EXPECT_FALSE(report.Contains("WARNING")) << report;
}

TEST_P(EpubFixtureTest, TwoBuildsOfOneFolderGiveIdenticalBooks)
{
    const int version = GetParam();
    TempDir first, second;
    wxString messages;
    ASSERT_TRUE(BuildBook(first.Path(), version, messages)) << messages;
    ASSERT_TRUE(BuildBook(second.Path(), version, messages)) << messages;
    const auto bytes = ReadBytes(first.Path() + "/book.epub");
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(bytes, ReadBytes(second.Path() + "/book.epub"));
}

TEST_P(EpubFixtureTest, ADecimalCommaLocaleChangesNoByte)
{
    const int version = GetParam();
    TempDir plain, comma;
    wxString messages;
    ASSERT_TRUE(BuildBook(plain.Path(), version, messages)) << messages;
    {
        DecimalCommaLocale locale;
        ASSERT_TRUE(locale.IsActive()) << DecimalCommaLocale::MissingMessage();
        ASSERT_TRUE(BuildBook(comma.Path(), version, messages)) << messages;
    }
    for (const wxString& relative : FixedTextFiles(version))
        EXPECT_EQ(ReadBytes(plain.Path() + "/build/" + relative),
                  ReadBytes(comma.Path() + "/build/" + relative))
            << relative;
    EXPECT_EQ(ReadBytes(plain.Path() + "/book.epub"), ReadBytes(comma.Path() + "/book.epub"));
}

INSTANTIATE_TEST_SUITE_P(Versions, EpubFixtureTest, ::testing::Values(2, 3),
                         [](const ::testing::TestParamInfo<int>& param) {
                             return "Epub" + std::to_string(param.param);
                         });
