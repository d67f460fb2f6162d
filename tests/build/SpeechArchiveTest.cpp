// Speech archives: the index byte for byte, a three-section archive packed and unpacked again, and
// archives from outside that are refused whole.
#include "build/qbSpeechArchive.h"
#include "support/ZipFiles.h"

#include "foundation/ZipBytes.h"
#include "support/StreamFixture.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include <fstream>
#include <iterator>
#include <string>

using namespace quobe::test;

namespace {

// Exercises speech archives from both ends: what is written must come back the same, and what is
// malformed must be turned away. One archive object writes or packs and a fresh one reads, so
// whatever is compared has gone through the bytes rather than staying in memory. ThreeSections
// lays the source files on disk and lists them, and EntryNames shows what a zip holds and in which
// order. The refusal test builds its archives as byte strings and puts an Errors object on the
// stack, which takes over wx logging for that scope so that the messages can be counted.
class Errors : public wxLog
{
public:
    // SetActiveTarget returns the target it replaces, which the destructor puts back. Objects of
    // this class must therefore be released in the reverse order of their making, as stack scopes
    // do; otherwise a target that is already gone could be made active again.
    Errors() : m_previous(wxLog::SetActiveTarget(this)) {}
    ~Errors() override { wxLog::SetActiveTarget(m_previous); }
    wxArrayString m_errors;

protected:
    void DoLogTextAtLevel(wxLogLevel level, const wxString& text) override
    {
        // wx numbers its levels from the most severe upwards, fatal error 0, error 1, warning 2,
        // so this keeps errors and fatal errors and drops warnings and information.
        if (level <= wxLOG_Error)
            m_errors.Add(text);
    }

private:
    wxLog* m_previous;
};

ebHtmlFile File(const char* source, const char* title, const char* guide, const char* media)
{
    ebHtmlFile file(wxString::FromUTF8(source));
    file.m_title = wxString::FromUTF8(title);
    file.m_guideType = guide;
    file.m_mediaType = media;
    return file;
}

// Keeps the order ZipMemberNames gives, since the test checks where the index stands as well as
// that it is there. Plain strings let a failed comparison print both lists.
std::vector<std::string> EntryNames(const wxString& archive)
{
    std::vector<std::string> names;
    for (const wxString& name : ZipMemberNames(archive))
        names.push_back(name.ToStdString());
    return names;
}

// Three sections in the speech format, in the folder.
qbSpeechArchive ThreeSections(const wxString& folder)
{
    // Asking for the inner folder with wxPATH_MKDIR_FULL makes the outer one as well, so this has
    // to come before the first section is written.
    wxFileName::Mkdir(folder + "/parts", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    WriteFileText(folder + "/one.ssml", "<speak>One</speak>");
    WriteFileText(folder + "/two.ssml", "<speak>Two &amp; more</speak>");
    WriteFileText(folder + "/parts/three.ssml", "<speak>Three</speak>");
    qbSpeechArchive archive;
    archive.SetFolder(folder);
    archive.SetSourceFormat("SSML");
    archive.SetPreferredSpeechEngine("eSpeak");
    archive.SetPreferredVoice("en");
    archive.GetMetadata().SetTitle("Rain");
    archive.GetMetadata().SetAuthor("A. Writer");
    archive.GetFiles().Add(File("one.ssml", "One", "(none)", "application/ssml+xml"));
    archive.GetFiles().Add(File("two.ssml", "Two", "(none)", "application/ssml+xml"));
    // The backslash is deliberate input: both the zip member and the index entry are expected to
    // read "parts/three.ssml".
    archive.GetFiles().Add(File("parts\\three.ssml", "Three", "(none)", "application/ssml+xml"));
    return archive;
}

} // namespace

TEST(SpeechArchiveTest, TheIndexIsWrittenByteForByteAndReadBack)
{
    qbSpeechArchive archive;
    archive.SetSourceFormat("Portable");
    archive.SetPreferredSpeechEngine("eSpeak");
    // Quotes inside a value that goes into an XML attribute; unescaped they would end the
    // attribute early and the index would no longer parse.
    archive.SetPreferredVoice("en \"gb\"");
    ebBasicInfo& metadata = archive.GetMetadata();
    metadata.SetTitle("Tom & Jerry <1>");
    metadata.SetAuthor(wxString::FromUTF8("Ren\xc3\xa9"));
    // No getter is checked for this mix of an entity and a raw bracket. The fixture and the second
    // write at the end are what hold its handling steady.
    metadata.SetDescription("Already &amp; escaped <b>");
    metadata.SetDate("2026-12-20");
    metadata.SetPublisher("Press");
    metadata.SetLanguage("en-GB");
    metadata.SetIdentifier("urn:uuid:1");
    metadata.SetRights("All rights");
    archive.GetFiles().Add(File("one.qdoc", "One", "(none)", "application/quobebinarydocument"));
    archive.GetFiles().Add(File("sub\\two.qdoc", "", "<none>", "application/quobebinarydocument"));
    archive.GetFiles().Add(File("cover.png", "Cover", "cover", "image"));

    wxMemoryOutputStream out;
    ASSERT_TRUE(archive.WriteIndex(out));
    const std::vector<unsigned char> bytes = StreamBytes(out);
    // The fixture pins the whole output, so a change to the index format needs the fixture changed
    // with it. The searches that follow single out three rules: escaped text, forward slashes and
    // escaped attribute quotes.
    ExpectMatchesStreamFixture(bytes, "speech-archive.idx");
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_NE(std::string::npos, text.find("<title>Tom &amp; Jerry &lt;1&gt;</title>"));
    EXPECT_NE(std::string::npos, text.find("<file source=\"sub/two.qdoc\" media-type="));
    EXPECT_NE(std::string::npos, text.find("preferred-voice=\"en &quot;gb&quot;\""));

    qbSpeechArchive read;
    // The memory stream reads from the string's own storage without copying it, so text has to
    // outlive the stream.
    wxMemoryInputStream in(text.data(), text.size());
    ASSERT_TRUE(read.ReadIndex(in));
    EXPECT_EQ("Portable", read.GetSourceFormat());
    EXPECT_EQ("eSpeak", read.GetPreferredSpeechEngine());
    EXPECT_EQ("en \"gb\"", read.GetPreferredVoice());
    EXPECT_EQ("Tom & Jerry <1>", read.GetMetadata().GetTitle());
    EXPECT_EQ(metadata.GetAuthor(), read.GetMetadata().GetAuthor());
    EXPECT_EQ("urn:uuid:1", read.GetMetadata().GetIdentifier());
    EXPECT_EQ("All rights", read.GetMetadata().GetRights());
    ASSERT_EQ(3u, read.GetFiles().GetCount());
    EXPECT_EQ("sub/two.qdoc", read.GetFiles()[1].m_filename);
    EXPECT_EQ("", read.GetFiles()[1].m_guideType);
    EXPECT_EQ("cover.png", read.GetCoverFile());
    wxMemoryOutputStream again;
    // Writing what was read must give the same bytes again. This catches a field lost on reading
    // and text escaped twice, such as "&amp;" turning into "&amp;amp;", also for fields no getter
    // checks above.
    read.WriteIndex(again);
    EXPECT_EQ(bytes, StreamBytes(again));
}

TEST(SpeechArchiveTest, AThreeSectionArchiveUnpacksToItsSectionsAndSettings)
{
    TempDir dir;
    const wxString built = dir.File("built");
    qbSpeechArchive archive = ThreeSections(built);
    const wxString path = dir.File("Rain.sparch");
    ASSERT_TRUE(archive.Save(path));
    // The index is the last member, after the sections in list order. The extra parentheses keep
    // the macro from splitting its arguments at the commas inside the braces.
    EXPECT_EQ((std::vector<std::string>{"one.ssml", "two.ssml", "parts/three.ssml", "speecharchive.idx"}),
              EntryNames(path));

    qbSpeechArchive opened;
    // Neither level of this folder has been made, so Open has to create the path itself.
    const wxString unpacked = dir.File("Quobe Speech Files/Rain");
    ASSERT_TRUE(opened.Open(path, unpacked));
    EXPECT_EQ(path, opened.GetArchivePath());
    EXPECT_EQ(unpacked, opened.GetFolder());
    EXPECT_EQ("SSML", opened.GetSourceFormat());
    EXPECT_EQ("eSpeak", opened.GetPreferredSpeechEngine());
    EXPECT_EQ("en", opened.GetPreferredVoice());
    EXPECT_EQ("Rain", opened.GetMetadata().GetTitle());
    // The index written before packing does not list itself.
    ASSERT_EQ(3u, opened.GetFiles().GetCount());
    for (size_t i = 0; i < 3; ++i) {
        const wxString source = opened.GetFiles()[i].m_filename;
        EXPECT_EQ(ReadFileText(built + "/" + source), ReadFileText(unpacked + "/" + source)) << source;
    }
    EXPECT_EQ("parts/three.ssml", opened.GetFiles()[2].m_filename);
    EXPECT_EQ("Three", opened.GetFiles()[2].m_title);

    // A second save lists the index it appended the first time.
    ASSERT_TRUE(archive.Save(path));
    qbSpeechArchive twice;
    // A folder of its own, so that files from the first unpacking cannot stand in for ones this
    // archive failed to give.
    ASSERT_TRUE(twice.Open(path, dir.File("again")));
    ASSERT_EQ(4u, twice.GetFiles().GetCount());
    EXPECT_EQ("speecharchive.idx", twice.GetFiles()[3].m_filename);
}

TEST(SpeechArchiveTest, HostileOrBrokenArchivesAreRefusedWithAMessageAndWriteNothingOutside)
{
    TempDir dir;
    const std::string index = "<?xml version=\"1.0\"?><speechindex source-format=\"SSML\"><files>"
                              "<file source=\"one.ssml\"/></files></speechindex>";
    struct Case
    {
        const char* what;
        std::string archive;
    };
    // The data holds 1,000 bytes but the entry declares 900,000,000. The index beside it is well
    // formed and lists this very member, which leaves the size as the thing wrong.
    ZipBytesEntry bomb("one.ssml", std::string(1000, 'z'), true);
    bomb.size = 900000000u;
    ZipBytesEntry honestBomb("zeros.ssml", std::string(2 * 1024 * 1024, '\0'), true);
    // Entity b stands for seven copies of ten letters, 70 characters in full. The refusal is
    // expected even at that small size.
    const std::string entities = "<?xml version=\"1.0\"?><!DOCTYPE s [<!ENTITY a \"aaaaaaaaaa\">"
                                 "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;\">]><speechindex>&b;</speechindex>";
    const Case cases[] = {
        {"zip slip", ZipBytes({{"../escaped.ssml", "x"}, {"speecharchive.idx", index}})},
        {"absolute name", ZipBytes({{"/tmp/escaped.ssml", "x"}, {"speecharchive.idx", index}})},
        {"a bomb that lies about its size", ZipBytes({bomb, {"speecharchive.idx", index}})},
        {"not a zip", std::string("this is no archive at all")},
        {"no index", ZipBytes({{"one.ssml", "x"}})},
        {"an index that is no XML", ZipBytes({{"speecharchive.idx", "<speechindex><files>"}})},
        {"an index with entities", ZipBytes({{"speecharchive.idx", entities}})},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const wxString path = dir.File(wxString::Format("hostile%d.sparch", ++n));
        WriteFileText(path, c.archive);
        // The extra "inner" level gives an escape somewhere to be seen: "../escaped.ssml" unpacked
        // from unpacked1/inner would land in unpacked1/escaped.ssml, which is looked for below.
        const wxString folder = dir.File(wxString::Format("unpacked%d/inner", n));
        qbSpeechArchive archive;
        // Made afresh for each case, so the count starts at zero and a message from one archive is
        // not charged to the next.
        Errors errors;
        EXPECT_FALSE(archive.Open(path, folder));
        // One message, naming the archive.
        ASSERT_EQ(1u, errors.m_errors.GetCount());
        EXPECT_NE(wxNOT_FOUND, errors.m_errors[0].Find("Sorry,")) << errors.m_errors[0];
        EXPECT_NE(wxNOT_FOUND, errors.m_errors[0].Find(wxFileName(path).GetFullName())) << errors.m_errors[0];
        EXPECT_FALSE(wxFileExists(dir.File(wxString::Format("unpacked%d/escaped.ssml", n))));
        EXPECT_FALSE(wxFileExists("/tmp/escaped.ssml"));
    }

    // Every cut of a real archive is refused as a whole.
    const wxString built = dir.File("built");
    qbSpeechArchive good = ThreeSections(built);
    const wxString goodPath = dir.File("good.sparch");
    ASSERT_TRUE(good.Save(goodPath));
    const std::string whole = ReadFileText(goodPath);
    // Lengths run 0, 13, 26 and so on, starting with the empty file and stopping short of the
    // whole one. A zip keeps its closing directory record at the end, so even the longest cut has
    // lost part of it.
    for (size_t length = 0; length < whole.size(); length += 13) {
        const wxString cutPath = dir.File("cut.sparch");
        WriteFileText(cutPath, whole.substr(0, length));
        qbSpeechArchive cut;
        Errors errors;
        EXPECT_FALSE(cut.Open(cutPath, dir.File("cut"))) << "cut at " << length;
        EXPECT_EQ(1u, errors.m_errors.GetCount()) << "cut at " << length;
    }
}
