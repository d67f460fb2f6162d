// Epub 3 media overlays spoken by the engine: a three-section project whose configuration speaks the
// book, built with the real espeak-ng and lame and checked by the real validator; every clip plays
// a stretch of an audio file the book carries, every text reference leads to an element of a page.
// Also the reading of WAV files the engine leaves, and a build that cannot speak.

#include "BuildTestSupport.h"
#include "EpubBookFiles.h"
#include "build/EpubBookBuilder.h"
#include "build/SpokenOverlayAudio.h"
#include "build/qbBookBuilder.h"
#include "documents/qbTextSectionScrap.h"
#include "foundation/OutsidePrograms.h"
#include "framework/tsProjectManager.h"
#include "project/InMemoryProject.h"
#include "project/qbBuildConfiguration.h"
#include "speech/wxBatchTextToMP3Encoder.h"
#include "speech/wxTTSEspeakHandler.h"
#include "speech/wxTTSTransformer.h"
#include "support/TestSupport.h"

#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <string>

namespace {

using namespace quobe::test;

// Gives the build an encoder and a LAME path that a test chooses. The encoder is borrowed: the
// fixture declares it after the host, so it is destroyed first, and the host must be out of
// service by then.
class OverlaySpeechHost : public RecordingHost
{
public:
    wxBatchTextToMP3Encoder* GetSpeechEncoder() override { return m_encoder; }
    wxString GetLamePath() const override { return m_lamePath; }

    wxBatchTextToMP3Encoder* m_encoder = nullptr;
    wxString m_lamePath;
};

// What ffprobe gives as the length of an audio file, in seconds; negative when it cannot say.
double ProbedSeconds(const wxString& path)
{
    wxArrayString output;
    wxArrayString errors;
    // The csv=p=0 form prints the bare number without a section name, so the first output line can
    // be parsed as it stands.
    const wxString command = "ffprobe -v error -show_entries format=duration -of csv=p=0 \"" + path + "\"";
    if (wxExecute(command, output, errors, wxEXEC_SYNC) != 0 || output.IsEmpty())
        return -1.0;
    double seconds = -1.0;
    // ToCDouble expects a decimal point whatever the user's locale; output such as N/A is refused
    // and gives -1.
    return output[0].ToCDouble(&seconds) ? seconds : -1.0;
}

// Turns an hours:minutes:seconds value into seconds: "0:01:02.500" gives 0 + 60 + 2.5 = 62.5. Text
// without all three fields gives -1, which no clip time can equal, so a malformed value shows up
// as a failed comparison.
double ClockSeconds(const std::string& clock)
{
    int hours = 0;
    int minutes = 0;
    double seconds = 0.0;
    if (std::sscanf(clock.c_str(), "%d:%d:%lf", &hours, &minutes, &seconds) != 3)
        return -1.0;
    return hours * 3600.0 + minutes * 60.0 + seconds;
}

// Sets up a project that builds an Epub 3 with spoken overlays. A test adds text with Section(),
// runs Compile(), then looks at Messages() and at the book in the temporary folder. Generators,
// build host and message function are process-wide, so the destructor has to take out what the
// constructor put in.
class SpokenOverlayTest : public InMemoryProjectTest
{
protected:
    SpokenOverlayTest() : m_configuration("Book", "")
    {
        m_project.EnsureRootFolders();
        m_project.SetFilename(m_folder + "/Garden Walks.quobe");
        SetGardenWalksMetadata(m_project);
        m_project.GetProjectData().m_accessibilitySettings.m_generateSmilForTts = true;
        m_configuration.SetAllFormatsEnabled(false);
        m_configuration.SetFormatEnabled("epub", true);
        // The configuration speaks the book; the spoken book itself is a stand-in here, so the
        // overlays are all that is spoken.
        m_configuration.SetFormatEnabled("mp3", true);
        // A spoken book's pages are HTML unless told otherwise; an Epub needs XHTML.
        m_configuration.SetString("Use XHTML", "yes");
        m_configuration.SetString("Epub version", "3");
        m_encoder.GetSpeechFacade().AddHandler(new wxTTSEspeakHandler);
        m_encoder.GetSpeechFacade().SetEngine("eSpeak");
        m_encoder.GetSpeechFacade().SetTransformer(&m_transformer);
        m_host.m_encoder = &m_encoder;
        m_host.m_speech = true;
        m_host.m_kindleMode = 2;
        qbBuildHost::Set(&m_host);
        InstallEpubBookGenerator();
        RegisterBookGenerator("mp3", std::make_unique<TestGenerator>("mp3", m_generated, m_failing));
        tsProjectManager::SetMessageFunction([](const wxString&, const wxString&, long, wxWindow*) { return wxOK; });
    }
    ~SpokenOverlayTest() override
    {
        // Undoes the registrations while the members still exist. The registered host is a member
        // of this object, and its pointer would otherwise dangle into the next test.
        tsProjectManager::SetMessageFunction(nullptr);
        RegisterBookGenerator("mp3", nullptr);
        RemoveEpubBookGenerator();
        qbBuildHost::Set(nullptr);
    }

    static bool HaveTools() { return !FindProgramInPath("espeak-ng").empty() && !FindProgramInPath("lame").empty(); }

    // Adds a text section whose heading repeats the title. The heading is spoken too, so a section
    // yields one clip more than it has non-empty paragraphs: "Arrival" with two paragraphs gives
    // three.
    void Section(const wxString& title, const std::vector<wxString>& paragraphs)
    {
        auto* section = Add<qbTextSectionScrap>(m_project.GetContentFolder(), title);
        section->SetLoaded(true);
        wxRichTextBuffer buffer;
        wxRichTextAttr heading;
        heading.SetParagraphStyleName("Heading 1");
        buffer.AddParagraph(title, &heading);
        for (const wxString& text : paragraphs)
            buffer.AddParagraph(text);
        buffer.UpdateRanges();
        StyleBareParagraphs(buffer);
        section->StoreFromBuffer(buffer);
    }

    // Runs a real build of the whole project. The tests pass EpubCheckInstalled() as check, so a
    // machine without the validator still runs the other assertions.
    bool Compile(bool check)
    {
        return qbBookBuilder(m_project).Compile(wxArrayInt(), &m_configuration, nullptr, wxString(), check, nullptr,
                                                nullptr);
    }

    std::vector<wxString> Messages()
    {
        std::vector<wxString> texts;
        ebEpubErrors& messages = m_project.GetAllBuildMessages();
        for (size_t i = 0; i < messages.GetCount(); ++i)
            texts.push_back(messages.Item(i).GetText());
        return texts;
    }

    static std::string Joined(const std::vector<wxString>& texts)
    {
        std::string joined;
        for (const wxString& text : texts)
            joined += std::string(text.utf8_str()) + "\n";
        return joined;
    }

    TempDir m_tempFolder;
    // Initialised from m_tempFolder, so it has to stay declared after it: members are constructed
    // in the order of declaration.
    const wxString m_folder = m_tempFolder.Path();
    qbBuildConfiguration m_configuration;
    OverlaySpeechHost m_host;
    wxBatchTextToMP3Encoder m_encoder;
    wxTTSTransformer m_transformer;
    std::vector<wxString> m_generated;
    wxString m_failing;
};

// Follows the spoken text through the finished book: overlay entries are matched against the page
// and audio file they name, clip times against the length of the sound, and their sums against the
// package document.
TEST_F(SpokenOverlayTest, EverySectionIsSpokenIntoItsOverlayAndTheBookIsValid)
{
    if (!HaveTools())
        GTEST_SKIP() << "espeak-ng or lame is not installed";
    Section("Arrival", {"The gate was open.", "We walked in & looked <around>."});
    Section("The Garden", {"Beds of roses and lilies ran along the old stone wall for a long way."});
    Section("Notes", {"Written in spring.", "", "Read aloud in summer."});
    const bool check = EpubCheckInstalled();
    ASSERT_TRUE(Compile(check)) << Joined(Messages());
    for (const wxString& text : Messages())
        EXPECT_FALSE(text.StartsWith("ERROR") || text.Contains("has no audio")) << text;

    const std::map<wxString, std::string> entries = ReadBookEntries(m_folder + "/Garden Walks.epub");
    const std::string& opf = entries.at("OPS/content.opf");
    // Captures, in order, the page, the element id, the audio file, the clip's begin and its end.
    // An entry without audio does not match, so it would show up below as a missing clip.
    const std::regex par("<par id=\"[^\"]+\">\\s*<text src=\"([^\"#]+)#([^\"]+)\"/>\\s*<audio src=\"([^\"]+)\" "
                         "clipBegin=\"([^\"]+)\" clipEnd=\"([^\"]+)\"/>");
    const std::regex duration("<meta property=\"media:duration\" refines=\"#[^\"]+\">([^<]+)</meta>");
    int overlays = 0;
    double total = 0.0;
    for (const auto& [name, smil] : entries) {
        if (!name.EndsWith(".smil"))
            continue;
        ++overlays;
        int clips = 0;
        double previousEnd = 0.0;
        double played = 0.0;
        for (std::sregex_iterator it(smil.begin(), smil.end(), par), end; it != end; ++it, ++clips) {
            const wxString page = "OPS/" + wxString::FromUTF8((*it)[1].str());
            const std::string id = (*it)[2];
            const wxString audio = "OPS/" + wxString::FromUTF8((*it)[3].str());
            ASSERT_TRUE(entries.count(page)) << page << "\n" << smil;
            EXPECT_NE(std::string::npos, entries.at(page).find("id=\"" + id + "\"")) << id << " in " << page;
            ASSERT_TRUE(entries.count(audio)) << audio;
            EXPECT_NE(std::string::npos, opf.find("media-type=\"audio/mpeg\"")) << opf;
            const double begin = ClockSeconds((*it)[4]);
            const double finish = ClockSeconds((*it)[5]);
            // The clips follow one another without gaps or overlaps, each a stretch of speech.
            EXPECT_NEAR(previousEnd, begin, 0.0011) << smil;
            EXPECT_GT(finish - begin, 0.3) << smil;
            previousEnd = finish;
            played += finish - begin;

            // ffprobe needs a file on disk. The same one is overwritten for each clip, and closed
            // before the call so that its bytes have been written.
            const wxString extracted = m_folder + "/probe.mp3";
            wxFFile out(extracted, "wb");
            out.Write(entries.at(audio).data(), entries.at(audio).size());
            out.Close();
            const double length = ProbedSeconds(extracted);
            if (length >= 0) {
                EXPECT_LE(finish, length + 0.001) << audio << " lasts " << length << "\n" << smil;
            }
            // A default-constructed iterator marks the end, so this holds for the last match only.
            // A clip may overrun the audio by no more than 1 ms, but the last one may stop up to
            // 60 ms before the end.
            if (length >= 0 && std::next(it) == std::sregex_iterator()) {
                EXPECT_NEAR(length, finish, 0.06) << "the last clip ends where the audio does";
            }
        }
        // Two paragraphs and the heading, one and the heading, two (the empty one is not spoken)
        // and the heading.
        EXPECT_TRUE(clips == 3 || clips == 2) << name << "\n" << smil;
        const std::string file = std::string(name.AfterFirst('/').utf8_str());
        // A duration with a refines attribute belongs to one part of the book. The loop accepts
        // any of them that lies within 2 ms of the clips just summed; the file name serves the
        // failure message alone.
        const std::regex own("<meta property=\"media:duration\" refines=\"#[^\"]*\">([^<]+)</meta>");
        bool found = false;
        for (std::sregex_iterator it(opf.begin(), opf.end(), own), end; it != end && !found; ++it)
            found = std::abs(ClockSeconds((*it)[1]) - played) < 0.002;
        EXPECT_TRUE(found) << "media:duration of " << file << " should be " << played << "\n" << opf;
        total += played;
    }
    EXPECT_EQ(3, overlays);
    // With no refines attribute the value is for the whole book; the pattern closes the tag right
    // after the property, so the per-overlay values cannot match.
    const std::regex whole("<meta property=\"media:duration\">([^<]+)</meta>");
    std::smatch match;
    ASSERT_TRUE(std::regex_search(opf, match, whole)) << opf;
    EXPECT_NEAR(total, ClockSeconds(match[1]), 0.004);
    for (const auto& [name, bytes] : entries)
        EXPECT_FALSE(name.EndsWith(".wav") || name.Contains(".part")) << name;
}

// Without LAME the overlays still list the text, the build says why they are silent, and the book
// stays valid.
TEST_F(SpokenOverlayTest, ABuildThatCannotEncodeKeepsSilentOverlaysAndSaysWhy)
{
    if (FindProgramInPath("espeak-ng").empty())
        GTEST_SKIP() << "espeak-ng is not installed";
    m_host.m_lamePath = m_folder + "/no-such-lame";
    Section("Arrival", {"The gate was open."});
    ASSERT_TRUE(Compile(EpubCheckInstalled())) << Joined(Messages());
    int silent = 0;
    for (const wxString& text : Messages()) {
        EXPECT_FALSE(text.StartsWith("ERROR")) << text;
        // Each comparison adds 0 or 1. One message is expected although a heading and a paragraph
        // are to be spoken, so the reason is not repeated per paragraph.
        silent += text.Contains("has no audio") && text.Contains("LAME");
    }
    EXPECT_EQ(1, silent) << Joined(Messages());
    const std::map<wxString, std::string> entries = ReadBookEntries(m_folder + "/Garden Walks.epub");
    // Guards against a book without any overlay, for which the checks inside the loop would pass
    // by never running.
    bool overlay = false;
    for (const auto& [name, bytes] : entries) {
        EXPECT_FALSE(name.EndsWith(".mp3")) << name;
        if (name.EndsWith(".smil")) {
            overlay = true;
            EXPECT_EQ(std::string::npos, bytes.find("<audio")) << bytes;
            EXPECT_NE(std::string::npos, bytes.find("<text src=")) << bytes;
        }
    }
    EXPECT_TRUE(overlay);
}

// Writes a number least significant byte first, as RIFF requires: 22050 is 0x5622 and becomes 22
// 56 00 00.
std::string Le32(uint32_t value)
{
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<char>(value >> (8 * i));
    return bytes;
}

// A 16-bit mono WAV at 22050 Hz around the chunks given.
std::string Wav(const std::string& chunks) { return "RIFF" + Le32(4 + chunks.size()) + "WAVE" + chunks; }

// Builds a complete format chunk of 8 + 16 bytes in which only the code varies; 1 stands for PCM.
// The rest is one channel, 22050 samples and 22050 * 2 = 44100 bytes a second, 2 bytes a frame, 16
// bits a sample.
std::string Format(uint16_t code)
{
    std::string body;
    // The bytes are given as a list because a string literal would end at its first zero byte.
    body += std::string{static_cast<char>(code & 0xff), static_cast<char>(code >> 8), 1, 0};
    body += Le32(22050) + Le32(44100) + std::string{2, 0, 16, 0};
    return "fmt " + Le32(16) + body;
}

TEST(WavLayout, ReadsPcmAndRefusesOrCutsWhatIsDamaged)
{
    TempDir dir;
    // 4410 bytes are 2205 samples of 2 bytes, which at 22050 Hz last 0.1 s.
    const std::string samples(4410, '\1');
    // A chunk of odd length is followed by a pad byte, as in the 3-byte LIST case; a reader that
    // skipped 3 bytes instead of 4 would miss the format chunk. RIFX marks the big-endian variant,
    // which is refused.
    const struct
    {
        const char* what;
        std::string bytes;
        bool read;
        double seconds;
    } cases[] = {
        {"plain PCM", Wav(Format(1) + "data" + Le32(4410) + samples), true, 0.1},
        {"a chunk before the format", Wav("LIST" + Le32(3) + "abc" + std::string(1, '\0') + Format(1) + "data" +
                                          Le32(4410) + samples),
         true, 0.1},
        // A writer stopped half-way leaves a placeholder length: the samples that are there count.
        {"data length past the end", Wav(Format(1) + "data" + Le32(0x7fffffff) + samples), true, 0.1},
        {"not PCM", Wav(Format(3) + "data" + Le32(4410) + samples), false, 0},
        {"data before the format", Wav("data" + Le32(4) + "abcd" + Format(1)), false, 0},
        {"no data chunk", Wav(Format(1)), false, 0},
        {"not a WAV", "RIFX" + std::string(40, '\0'), false, 0},
        {"cut in the header", "RIFF", false, 0},
        {"format chunk too short", Wav("fmt " + Le32(4) + "abcd" + "data" + Le32(2) + "ab"), false, 0},
    };
    for (const auto& item : cases) {
        const wxString path = dir.File("case.wav");
        wxFFile file(path, "wb");
        file.Write(item.bytes.data(), item.bytes.size());
        file.Close();
        qbWavLayout layout;
        EXPECT_EQ(item.read, ReadWavLayout(path, layout)) << item.what;
        if (item.read) {
            EXPECT_NEAR(item.seconds, layout.Seconds(), 1e-9) << item.what;
        }
    }
}

// The audio name is the page name with its last extension replaced by _speech.mp3; the folder
// stays.
TEST(SpokenOverlayAudioName, FollowsThePageFile)
{
    EXPECT_EQ("section-0001_speech.mp3", SpokenOverlayAudioName("section-0001.xhtml"));
    EXPECT_EQ("Text/a.b_speech.mp3", SpokenOverlayAudioName("Text/a.b.xhtml"));
    // A dot starts an extension only after the last slash; otherwise v1.0/page would be cut to v1.
    EXPECT_EQ("v1.0/page_speech.mp3", SpokenOverlayAudioName("v1.0/page"));
}

} // namespace
