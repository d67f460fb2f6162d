// The spoken-audio book: a small project compiled to MP3 through the format dispatcher, spoken by
// the real espeak-ng and encoded by the real lame through the background encoder; the set-up
// checks that stop a run before anything is written; and runs that end early.

#include "BuildTestSupport.h"
#include "build/PortableSpeechDocument.h"
#include "build/SpokenAudioBook.h"
#include "build/qbSpeechArchive.h"
#include "build/qbBookBuilder.h"
#include "documents/qbCodeEditorDocument.h"
#include "documents/qbLexiconDocument.h"
#include "documents/qbMediaDocument.h"
#include "documents/qbSectionProperties.h"
#include "documents/qbTextSectionScrap.h"
#include "framework/tsDocumentLoadGuard.h"
#include "framework/tsRootDocument.h"
#include "foundation/OutsidePrograms.h"
#include "project/InMemoryProject.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbExportFormats.h"
#include "project/qbSpeechProfiles.h"
#include "speech/wxBatchTextToMP3Encoder.h"
#include "speech/wxTTSEspeakHandler.h"
#include "speech/wxTTSTransformer.h"
#include "support/TestSupport.h"

#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <set>
#include <string>
#include <thread>

namespace {

using namespace quobe::test;

// The application's part: the background encoder with eSpeak, the choice of sections and the
// record of what was started.
class SpeechHost : public RecordingHost
{
public:
    // Null until the fixture's constructor points it at its own encoder.
    wxBatchTextToMP3Encoder* GetSpeechEncoder() override { return m_encoder; }
    const wxTTSSpeechSettings* GetSpeechSettings() const override { return m_preferences; }
    wxString GetLamePath() const override { return m_lamePath; }
    // Keeps the titles for the tests to check, then answers for the user. An empty m_tick leaves
    // the answer to the base class; otherwise its values are handed over, one per title, so {0, 0,
    // 0} is a user who unticks three sections and still presses OK.
    bool ChooseAudioSections(const wxArrayString& titles, wxArrayInt& ticked) override
    {
        m_offered = titles;
        if (m_tick.empty())
            return qbBuildHost::ChooseAudioSections(titles, ticked);
        ticked = m_tick;
        return true;
    }
    // Stores the question before answering, so a test can check the wording and that it was asked
    // once. The answer is whatever the test last put into m_answerYes.
    bool AskYesNo(const wxString& message) override
    {
        m_asked.push_back(message);
        return m_answerYes;
    }
    // Replaces the list rather than adding to it, so m_started describes the latest batch. Tests
    // that expect no new batch clear it first and then check that it is still empty.
    void AudioEncodingStarted(const wxArrayString& sources, bool) override { m_started = sources; }
    void SetAudioBatchEnd(const wxString& fileToOpen, const wxString& intermediateFolder) override
    {
        m_fileToOpen = fileToOpen;
        m_intermediateFolder = intermediateFolder;
    }
    // Joined into one string so that label and path can be compared together, as in "XML files: "
    // followed by the path.
    void ShowTextFile(const wxString& path, const wxString& label) override { m_viewed.push_back(label + ": " + path); }

    wxBatchTextToMP3Encoder* m_encoder = nullptr;
    const wxTTSSpeechSettings* m_preferences = nullptr;
    // Empty unless a test sets it. A path that does not exist plays the part of a missing LAME.
    wxString m_lamePath;
    wxArrayString m_offered;
    // One number per offered section, 0 for unticked and 1 for ticked.
    wxArrayInt m_tick;
    wxArrayString m_started;
    std::vector<wxString> m_viewed;
    // An empty string is a real answer here, meaning nothing to open or no folder to remove. This
    // starting text lets a test tell that answer from a call that was not made.
    wxString m_fileToOpen = "(not set)";
    wxString m_intermediateFolder = "(not set)";
};

// Gives each test a saved project called "Garden Walks" in a temporary folder, a configuration
// with MP3 as its one enabled format, and an encoder that speaks with eSpeak. Compile prepares the
// speech files and starts the batch; the audio appears only as RunEncoder polls. The host and the
// generator are registered globally, so the destructor has to undo both.
class SpokenAudioBookTest : public InMemoryProjectTest
{
public:
    SpokenAudioBookTest() : m_configuration("Book", "")
    {
        // The sections and the lexicon are added below these folders, so they must exist before a
        // test stores anything.
        m_project.EnsureRootFolders();
        // The project's file name decides where the book goes and turns up in the names made from
        // it, such as "Garden Walks.sparch" and "Garden_Walks-0001.xml".
        m_project.SetFilename(m_folder + "/Garden Walks.quobe");
        m_project.GetProjectData().m_basicInfo.SetTitle("Garden Walks");
        m_project.GetProjectData().m_basicInfo.SetAuthor("Ann Lee");
        // Switching everything off first makes a plain Compile run MP3 alone, whatever formats a
        // new configuration starts with.
        m_configuration.SetAllFormatsEnabled(false);
        m_configuration.SetFormatEnabled("mp3", true);
        // The handler is added before SetEngine chooses it by name in the next statement.
        m_encoder.GetSpeechFacade().AddHandler(new wxTTSEspeakHandler);
        m_encoder.GetSpeechFacade().SetEngine("eSpeak");
        m_encoder.GetSpeechFacade().SetTransformer(&m_transformer);
        m_host.m_encoder = &m_encoder;
        qbBuildHost::Set(&m_host);
        InstallSpokenAudioGenerator();
    }
    // The batch is stopped first, while the host and the generator it may report to are still
    // registered. The host pointer is cleared last because m_host is destroyed with the members
    // right after this body, and a pointer left behind would reach into a dead object.
    ~SpokenAudioBookTest() override
    {
        m_encoder.Stop();
        RemoveSpokenAudioGenerator();
        qbBuildHost::Set(nullptr);
    }

    // Looks on the search path for both programs. Tests that make real audio skip themselves when
    // either is missing, while those that stop at the speech files run regardless.
    static bool HaveTools() { return !FindProgramInPath("espeak-ng").empty() && !FindProgramInPath("lame").empty(); }

    // Adds a section of two paragraphs, the title as "Heading 1" and then the text. Sections are
    // numbered in the order they are stored, so the order of calls decides the file names and
    // track numbers the tests expect.
    void Store(const wxString& title, const wxString& text)
    {
        auto* section = Add<qbTextSectionScrap>(m_project.GetContentFolder(), title);
        // The content is set by hand below, not read from stored data, so the section is marked as
        // loaded already.
        section->SetLoaded(true);
        wxRichTextBuffer buffer;
        wxRichTextAttr heading;
        heading.SetParagraphStyleName("Heading 1");
        buffer.AddParagraph(title, &heading);
        buffer.AddParagraph(text);
        buffer.UpdateRanges();
        section->StoreFromBuffer(buffer);
    }

    // The brackets and the ampersand in the first text are there to be escaped, which the MP3 test
    // looks for in the markup. Other tests search for these sentences word for word, so changing
    // one means changing them too.
    void ThreeSections()
    {
        Store("Arrival", "The gate was open <wide> & the path ran on.");
        Store("The Garden", "Roses and lilies grow by the wall.");
        Store("Leaving", "We went home at dusk.");
    }

    // The project's lexicon "Names", saying "Quobe" as /kwoʊb/ in IPA; none when it cannot be made.
    qbLexiconDocument* AddNamesLexicon()
    {
        auto* names = Add<qbLexiconDocument>(m_project.GetProjectRoot(), "Names");
        names->SetLoaded(true);
        // A false return alone is not taken as failure: the helper gives up only when there is no
        // lexicon object to add to either.
        if (!names->EnsureLexiconLoaded() && !names->GetLexicon())
            return nullptr;
        wxTTSLexiconEntry entry;
        wxTTSLexiconEntryData spelling;
        spelling.m_text = "Quobe";
        entry.m_spellings.push_back(spelling);
        wxTTSLexiconEntryPhoneme pronunciation;
        wxTTSLexiconEntryData phonemes;
        phonemes.m_text = wxString::FromUTF8("kwo\u028Ab");
        // The alphabet has to match the one a profile asks for. The profile test selects "ipa" and
        // then expects the phonemes in the markup.
        SetAttribute(phonemes.m_attributes, "alphabet", "ipa");
        pronunciation.m_texts.push_back(phonemes);
        entry.m_pronunciations.push_back(pronunciation);
        return names->AddEntry(entry) ? names : nullptr;
    }

    // The ids come in the folder's own order, which is why the tests can pair the resulting files
    // by position with "Arrival", "The Garden" and "Leaving".
    wxArrayInt AllSections() const
    {
        wxArrayInt all;
        for (tsDocument* document : m_project.GetContentFolder()->GetChildren())
            all.Add(document->GetId());
        return all;
    }

    // The empty id list, null format and empty path leave the sections, the format and the target
    // to the configuration; the export test passes its own instead. A true result means the run
    // was prepared and, when audio was asked for, started. It does not mean that any audio exists
    // yet.
    bool Compile(wxProgressNotifier* progress = nullptr)
    {
        return qbBookBuilder(m_project).Compile(wxArrayInt(), &m_configuration, nullptr, wxString(), false,
                                                nullptr, progress);
    }

    // Polls the encoder as the application's timer does, for at most a minute.
    bool RunEncoder(wxString& log)
    {
        bool done = false;
        wxString text;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        // Process is called before the clock is looked at, so each pass collects text even when
        // time has just run out. A false return means the batch is over.
        while (m_encoder.Process(&text, &done) && std::chrono::steady_clock::now() < until) {
            log += text;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        // The call that ends the loop can bring text as well, and that text has not been added
        // inside the loop. Without this the closing message, often the one a test looks for, would
        // be lost.
        log += text;
        // Stays false when Process does not report success, so both a failed batch and one that
        // outlasts the minute come back as false.
        return done;
    }

    // The folder part of the MP3 book path. For a book at /Books/Novel.mp3 this would be /Books.
    wxString BookFolder() const { return wxFileName(m_project.GetBookFilePath(&m_configuration, "mp3")).GetPath(); }

    // Lists the files directly in the folder as full paths. wxDIR_FILES without the flag for
    // subfolders means that the search does not descend and that a folder named like a file is not
    // counted. The set-up test relies on this, as it puts a folder called section-0001.mp3 in the
    // way.
    wxArrayString FilesIn(const wxString& folder, const wxString& pattern) const
    {
        wxArrayString files;
        // A folder that is not there gives an empty list, so a test can ask about a folder that a
        // cancelled run has removed.
        if (wxDirExists(folder))
            wxDir::GetAllFiles(folder, &files, pattern, wxDIR_FILES);
        // The order in which a directory is read depends on the file system; sorting makes
        // positions and joined lists comparable.
        files.Sort();
        return files;
    }

    // Declared first so that it exists when m_folder reads its path, and so that it is destroyed
    // after the members that may still hold files in it.
    TempDir m_tempFolder;
    const wxString m_folder = m_tempFolder.Path();
    qbBuildConfiguration m_configuration;
    SpeechHost m_host;
    // The encoder is given a pointer to this object. Members are destroyed in reverse order, so
    // standing before m_encoder keeps it alive for as long as the encoder is.
    wxTTSTransformer m_transformer;
    wxBatchTextToMP3Encoder m_encoder;
};

// A string built from the two ends of the range keeps zero bytes, so this serves for binary audio
// as well as for searching markup.
std::string Bytes(const wxString& path)
{
    const std::vector<unsigned char> bytes = ReadBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

// The first audio frame after the ID3 tag: its sync bits, as a player looks for them.
bool FrameAfterTag(const std::string& bytes)
{
    // Twelve bytes are the ten of the ID3 header plus the two that carry the sync bits, the least
    // that can pass.
    if (bytes.size() < 12 || bytes.compare(0, 3, "ID3") != 0)
        return false;
    // The tag size is spread over four bytes of seven bits each, high part first, and leaves out
    // the header itself. Bytes 00 00 02 01 give 2 * 128 + 1 = 257, so the first frame would start
    // at 10 + 257 = 267.
    const size_t size = size_t(bytes[6] & 0x7F) << 21 | size_t(bytes[7] & 0x7F) << 14 |
                        size_t(bytes[8] & 0x7F) << 7 | size_t(bytes[9] & 0x7F);
    // The bound covers the second byte read, at 10 + size + 1. A frame opens with eleven set bits:
    // a full 0xFF and the top three bits of the next byte, so 0xFB passes because 0xFB & 0xE0 is
    // 0xE0.
    return 10 + size + 1 < bytes.size() && static_cast<unsigned char>(bytes[10 + size]) == 0xFF &&
           (static_cast<unsigned char>(bytes[10 + size + 1]) & 0xE0) == 0xE0;
}

// The title, artist, track and genre tags and the duration as ffprobe reads them, one
// "key=value" line each; empty without ffprobe.
wxString ProbedTags(const wxString& path)
{
    wxArrayString probe, output, errors;
    // The option nw=1 leaves out the section wrapper lines but keeps the keys, so tags read
    // "TAG:title=..." and the duration stands alone as "duration=...".
    for (const char* argument : {"ffprobe", "-v", "error", "-show_entries",
                                 "format=duration:format_tags=title,artist,track,genre", "-of", "default=nw=1"})
        probe.Add(argument);
    probe.Add(path);
    // A probe that ends with an error gives the same empty string as a missing program. Callers
    // take that to mean the tags cannot be checked here and go on without them.
    if (!CanStartProgram(probe) || RunArgumentsCaptured(probe, output, errors) != 0)
        return wxString();
    return wxJoin(output, '\n');
}

// The profile's lexicons go beside the speech markup in each form it asks for, under their bare
// names whatever path they keep, and the SSML names the PLS files it is to be read with.
TEST_F(SpokenAudioBookTest, TheProfilesLexiconsAreWrittenBesideTheMarkupThatNamesThem)
{
    ThreeSections();
    qbLexiconDocument* names = AddNamesLexicon();
    ASSERT_TRUE(names);
    // A path that climbs out of the folder. The files are expected as "names" plus the extension
    // of each form, so the folders in it must be dropped.
    names->GetLexicon()->m_info.m_filename = "../../outside/names.pls";

    qbSpeechProfiles& profiles = m_project.GetProjectData().m_speechProfiles;
    // The configuration names no speech profile, so the first one applies and changes made to it
    // here reach the output.
    wxProfileDocument* profile = profiles.GetProfile(0);
    ASSERT_TRUE(profile);
    // Each row gives the three switches, the files they must produce and whether the SSML refers
    // to the PLS file. The CereVoice row expects two files and no reference.
    const struct
    {
        bool pls, cereVoice, abbreviations;
        std::vector<const char*> files;
        bool named;
    } cases[] = {
        {false, false, false, {}, false},
        {true, false, false, {"names.pls"}, true},
        {false, true, true, {"names.cplex", "names.abbrev"}, false},
    };
    wxArrayInt all;
    all.Add(m_project.GetContentFolder()->GetChildren()[0]->GetId());
    for (const auto& item : cases) {
        // The three switches are set on each pass, also those that are false, because the profile
        // is shared and would otherwise carry a form over from the row before.
        profiles.SetPLSLexicon(*profile, item.pls);
        profiles.SetCereVoiceLexicon(*profile, item.cereVoice);
        profiles.SetCereVoiceAbbreviations(*profile, item.abbreviations);
        qbSpeechJobs jobs;
        ASSERT_TRUE(PrepareSpeechFiles(m_project, m_encoder.GetSpeechFacade(), "SSML", all, &m_configuration,
                                       nullptr, m_project.GetBookFilePath(&m_configuration, "mp3"), "", jobs));
        const wxArrayString written = FilesIn(jobs.speechFolder, "names.*");
        // The count catches forms that were not asked for, and the loop below catches missing
        // ones. It also shows that the folder is emptied between runs: names.pls from the second
        // row must be gone by the third.
        EXPECT_EQ(written.GetCount(), item.files.size()) << wxJoin(written, '\n');
        for (const char* file : item.files)
            EXPECT_TRUE(wxFileExists(jobs.speechFolder + "/" + file)) << file;
        const std::string ssml = Bytes(jobs.sourceFiles[0]);
        // Compares two truth values, so the row fails both when the reference is missing and when
        // it is there uninvited.
        EXPECT_EQ(item.named, ssml.find("<lexicon uri=\"names.pls\" type=\"application/pls+xml\"/>") !=
                                  std::string::npos)
            << ssml;
        EXPECT_FALSE(wxDirExists(m_folder + "/../outside")) << "nothing is written outside the speech folder";
    }
}

// A media document holding its bytes in a temporary file of its own, as a copy does: the bytes
// are read without the project's data store.
qbMediaDocument* AddDetachedMedia(qbProject& project, tsDocument* parent, const wxString& title,
                                  const wxString& fileName, const std::string& bytes)
{
    auto* media = new qbMediaDocument(title);
    media->SetProject(&project);
    media->SetId(project.TakeNextId());
    media->SetLoaded(true);
    parent->AddChild(media, nullptr);
    // CreateTempFileName makes the file as well as the name, so several media documents get
    // separate files.
    const wxString path = wxFileName::CreateTempFileName("quobe-media");
    wxFFile file(path, "wb");
    file.Write(bytes.data(), bytes.size());
    // Closed before the path is handed on, so that the bytes are on disk for whoever reads them
    // next.
    file.Close();
    media->SetDetached(true);
    // For a detached document the data id is the path of that temporary file. The name the media
    // is known by, such as "media/chime.ogg", is kept apart in the data file name, and the name of
    // the written file comes from there.
    media->GetProperties().SetDataId(path);
    media->GetProperties().SetDataFileName(fileName);
    // Whatever is not a .pls is typed as audio, cover.png included. In the media test that picture
    // is still expected to stay behind, although its type says audio.
    media->GetProperties().SetMimeType(wxFileName(fileName).GetExt() == "pls" ? "application/pls+xml" : "audio/ogg");
    return media;
}

// Adds a code document whose text lives in memory. The type, such as "PLS" or "CSS", and the
// enabled flag are what the tests vary to decide whether it is written beside the speech.
qbCodeEditorDocument* AddCode(qbProject& project, tsDocument* parent, const wxString& type,
                              const wxString& fileName, const wxString& text, bool enabled = true)
{
    auto* code = new qbCodeEditorDocument(fileName);
    code->SetProject(&project);
    code->SetId(project.TakeNextId());
    code->SetLoaded(true);
    parent->AddChild(code, nullptr);
    code->SetType(type);
    code->SetFileName(fileName);
    code->SetText(text);
    code->GetProperties().m_enabled = enabled;
    return code;
}

// Used both as the bytes of a media file and as the text of a code document, and compared byte for
// byte afterwards. Being plain ASCII it is the same in either form; the closing newline has to
// survive too.
const char* const kLexicon = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                             "<lexicon version=\"1.0\" xmlns=\"http://www.w3.org/2005/01/pronunciation-lexicon\" "
                             "alphabet=\"ipa\" xml:lang=\"en\"><lexeme><grapheme>Quobe</grapheme>"
                             "<alias>kwobe</alias></lexeme></lexicon>\n";

} // namespace

// Each kind of speech file: its extension, its MIME type, the XHTML page of the "HTML" kind, and
// what goes into which of the two file lists (the section files with the lexicons they need; the
// lexicons and the portable documents).
TEST_F(SpokenAudioBookTest, EachKindIsWrittenNamedAndRegisteredInItsLists)
{
    ThreeSections();
    qbLexiconDocument* names = AddNamesLexicon();
    ASSERT_TRUE(names);
    names->GetLexicon()->m_info.m_filename = "../../outside/names.pls";
    // A language other than English, so that xml:lang="fr" in the XHTML page must have come from
    // the project.
    m_project.GetProjectData().m_basicInfo.SetLanguage("fr");
    auto* garden = wxDynamicCast(m_project.GetContentFolder()->GetChildren()[1], qbRichTextScrap);
    {
        // The guard keeps the section loaded while its properties are reached and changed. The
        // block ends its scope before the speech files are prepared.
        tsDocumentLoadGuard loaded(garden);
        ASSERT_TRUE(garden->GetSectionProperties());
        garden->GetSectionProperties()->m_guideType = "text";
    }
    qbSpeechProfiles& profiles = m_project.GetProjectData().m_speechProfiles;
    wxProfileDocument* profile = profiles.GetProfile(0);
    ASSERT_TRUE(profile);
    // Two lexicon forms at once, so SSML has to list two lexicon files ahead of its sections.
    profiles.SetPLSLexicon(*profile, true);
    profiles.SetCereVoiceLexicon(*profile, true);
    m_configuration.SetString("Section file name", "%SECTIONNUMBER%-%SECTIONNAME%");

    // One row for each kind. An empty folder means that the files go into the book folder itself,
    // and the marker is text that the last section's file must contain.
    const struct
    {
        const char* kind;
        const char* folder;
        const char* extension;
        const char* mimeType;
        const char* marker;
        bool lexicons;
    } kinds[] = {
        {"SSML", "SSML", "xml", "application/ssml+xml", "<speak", true},
        {"SAPI", "SAPI", "xml", "application/sapi+xml", "We went home at dusk.", false},
        {"Text", "Text", "txt", "application/text", "We went home at dusk.", false},
        {"Apple", "Apple", "txt", "application/text", "We went home at dusk.", false},
        {"HTML", "", "xhtml", "application/xhtml+xml", "<html xmlns=\"http://www.w3.org/1999/xhtml\" xml:lang=\"fr\"", false},
    };
    const char* const titles[] = {"Arrival", "The Garden", "Leaving"};
    // The first and last sections were given no guide type and are listed with "(none)"; the
    // second has the "text" set above.
    const char* const guideTypes[] = {"(none)", "text", "(none)"};
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.kind);
        EXPECT_EQ(kind.extension, SpeechSourceExtension(kind.kind));
        EXPECT_EQ(kind.mimeType, SpeechSourceMimeType(kind.kind));
        qbSpeechJobs jobs;
        // The last argument asks for portable documents as well, which fills the second list and
        // writes a .qdoc for each section.
        ASSERT_TRUE(PrepareSpeechFiles(m_project, m_encoder.GetSpeechFacade(), kind.kind, AllSections(),
                                       &m_configuration, nullptr, m_project.GetBookFilePath(&m_configuration, "mp3"),
                                       "", jobs, qbSPEECH_PORTABLE_DOCUMENTS));
        const wxString folder = wxString(kind.folder).empty() ? BookFolder() : BookFolder() + "/" + kind.folder;
        EXPECT_EQ(folder, jobs.speechFolder);
        ASSERT_EQ(3u, jobs.sourceFiles.GetCount());
        // The pattern gives a four-digit number and the title, so the third section is
        // 0003-Leaving with the extension of the kind.
        EXPECT_EQ((folder + "/0003-Leaving." + kind.extension).ToStdString(), jobs.sourceFiles[2].ToStdString());
        const std::string last = Bytes(jobs.sourceFiles[2]);
        EXPECT_NE(std::string::npos, last.find(kind.marker)) << last;
        if (wxString(kind.kind) == "HTML") {
            // Position 0 and not merely present: an XML declaration is allowed only at the very
            // start of a document.
            EXPECT_EQ(0u, last.find("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")) << last;
            EXPECT_NE(std::string::npos, last.find("<title>Leaving</title>")) << last;
            EXPECT_NE(std::string::npos, last.find("We went home at dusk.")) << last;
        }

        // List A: the lexicons first (SSML only), then one entry per section.
        const size_t lexiconCount = kind.lexicons ? 2 : 0;
        // Five entries for SSML, two lexicons and three sections, and three for the other kinds.
        // The loops below skip lexiconCount entries to reach the sections.
        ASSERT_EQ(lexiconCount + 3, jobs.speechFileList.GetCount());
        if (kind.lexicons) {
            EXPECT_EQ(folder + "/names.pls", jobs.speechFileList[0].m_filename);
            EXPECT_EQ("application/pls+xml", jobs.speechFileList[0].m_mediaType);
            EXPECT_EQ(folder + "/names.cplex", jobs.speechFileList[1].m_filename);
            EXPECT_EQ("application/cerevoice-lexicon", jobs.speechFileList[1].m_mediaType);
            EXPECT_EQ("", jobs.speechFileList[0].m_title);
        }
        for (size_t i = 0; i < 3; ++i) {
            const ebHtmlFile& file = jobs.speechFileList[lexiconCount + i];
            EXPECT_EQ(jobs.sourceFiles[i], file.m_filename);
            EXPECT_EQ(kind.mimeType, file.m_mediaType);
            EXPECT_EQ(titles[i], file.m_title);
            EXPECT_EQ(guideTypes[i], file.m_guideType);
            EXPECT_TRUE(wxFileName::FileExists(file.m_filename)) << file.m_filename;
        }
        // List B: the same lexicons, then the portable documents in place of the section files.
        ASSERT_EQ(lexiconCount + 3, jobs.portableFileList.GetCount());
        for (size_t i = 0; i < lexiconCount; ++i)
            EXPECT_EQ(jobs.speechFileList[i].m_filename, jobs.portableFileList[i].m_filename);
        for (size_t i = 0; i < 3; ++i) {
            const ebHtmlFile& file = jobs.portableFileList[lexiconCount + i];
            // The portable document keeps the section file's base name and changes the extension,
            // so 0003-Leaving.xml is paired with 0003-Leaving.qdoc.
            wxFileName expected(jobs.sourceFiles[i]);
            expected.SetExt("qdoc");
            EXPECT_EQ(expected.GetFullPath(), file.m_filename);
            EXPECT_EQ("application/quobebinarydocument", file.m_mediaType);
            EXPECT_EQ(titles[i], file.m_title);
            EXPECT_EQ(guideTypes[i], file.m_guideType);
            EXPECT_TRUE(wxFileName::FileExists(file.m_filename)) << file.m_filename;
        }
    }
}

// File names come from the pattern with four-digit numbers, whatever a section's title holds: a
// title that names other folders or an absolute path still gives a file in the speech folder.
TEST_F(SpokenAudioBookTest, SectionFileNamesStayInTheSpeechFolder)
{
    Store("Intro", "One.");
    Store("../../escaped", "Two.");
    Store("/tmp/absolute", "Three.");
    Store("..", "Four.");
    // The first two patterns hold a number; the third uses the title alone, so even the section
    // called ".." has to end up with a usable name of its own. A space in the project's name
    // becomes an underscore, as in "Garden_Walks-0001.xml".
    const struct
    {
        const char* pattern;
        const char* firstName;
    } patterns[] = {
        {"%SECTIONNUMBER%-%SECTIONNAME%", "0001-Intro.xml"},
        {"%PROJECTFILENAME%-%SECTIONNUMBER%", "Garden_Walks-0001.xml"},
        {"%SECTIONNAME%", "Intro.xml"},
    };
    for (const auto& pattern : patterns) {
        SCOPED_TRACE(pattern.pattern);
        m_configuration.SetString("Section file name", pattern.pattern);
        qbSpeechJobs jobs;
        ASSERT_TRUE(PrepareSpeechFiles(m_project, m_encoder.GetSpeechFacade(), "SSML", AllSections(),
                                       &m_configuration, nullptr, m_project.GetBookFilePath(&m_configuration, "mp3"),
                                       "", jobs));
        ASSERT_EQ(4u, jobs.sourceFiles.GetCount());
        EXPECT_EQ((jobs.speechFolder + "/" + pattern.firstName).ToStdString(), jobs.sourceFiles[0].ToStdString());
        // Two sections sharing a path would overwrite each other and still be listed as four.
        // Collecting the paths in a set exposes that, since equal ones collapse.
        std::set<wxString> names;
        for (const wxString& file : jobs.sourceFiles) {
            EXPECT_EQ(jobs.speechFolder, wxFileName(file).GetPath()) << file;
            EXPECT_TRUE(wxFileName::FileExists(file)) << file;
            names.insert(file);
        }
        EXPECT_EQ(4u, names.size()) << "each section has a file of its own";
        // Counts what is on disk, so files from the previous pattern must be gone: the three
        // passes write into the same speech folder.
        EXPECT_EQ(4u, FilesIn(jobs.speechFolder, "*.xml").GetCount());
    }
    EXPECT_FALSE(wxFileExists("/tmp/absolute.xml"));
    EXPECT_FALSE(wxDirExists(m_folder + "/../escaped")) << "nothing is written outside the speech folder";
}

// Cancelled while the sections are written: the log says so, nothing is left listed or written.
TEST_F(SpokenAudioBookTest, ACancelledRunListsNothingAndSaysSo)
{
    ThreeSections();
    // Stops the run from within its progress calls, partway through the sections, so there is
    // begun work to clean up.
    CancellingNotifier cancel(3);
    qbSpeechJobs jobs;
    EXPECT_FALSE(PrepareSpeechFiles(m_project, m_encoder.GetSpeechFacade(), "SSML", AllSections(), &m_configuration,
                                    &cancel, m_project.GetBookFilePath(&m_configuration, "mp3"), "", jobs));
    EXPECT_NE(std::find(m_host.m_log.begin(), m_host.m_log.end(), wxString("*** Cancelled by the user.")),
              m_host.m_log.end())
        << ::testing::PrintToString(m_host.m_log);
    // The lists are empty after the cancel, so a caller that goes on by mistake finds no path to a
    // file that has been removed.
    EXPECT_TRUE(jobs.sourceFiles.IsEmpty());
    EXPECT_EQ(0u, jobs.speechFileList.GetCount());
    EXPECT_EQ(0u, jobs.portableFileList.GetCount());
    EXPECT_FALSE(wxDirExists(BookFolder() + "/SSML"));
}

// The media files and PLS code documents of the project go beside the speech markup under their
// bare names, whatever path they keep; pictures, remote and unembedded media, media the
// configuration's tags leave out and code of other types stay behind; with the profile's PLS
// lexicons on, the markup names every PLS file.
TEST_F(SpokenAudioBookTest, MediaResourcesAndPLSCodeGoBesideTheMarkupThatNamesThem)
{
    ThreeSections();
    // Makes sure the folder exists before it is fetched; the assertion below stops the test if
    // there is still none.
    m_project.EnsureResourcesFolder(true);
    tsDocument* resources = m_project.GetResourcesFolder();
    ASSERT_NE(nullptr, resources);
    // The length is passed because the text holds a zero byte, at which a plain literal would end:
    // "OggS", the zero and 0x02 make 6 bytes, 306 with the filler.
    const std::string chime = std::string("OggS\0\x02", 6) + std::string(300, '\x7f');
    AddDetachedMedia(m_project, resources, "Chime", "media/chime.ogg", chime);
    AddDetachedMedia(m_project, resources, "Places", "/etc/quobe-places.pls", kLexicon);
    AddDetachedMedia(m_project, resources, "Cover", "media/cover.png", "not shown");
    // The last part of this path is "..", which is no file name, so the document is expected to
    // give no file at all.
    AddDetachedMedia(m_project, resources, "Dots", "media/..", "nothing");
    // Its tag matches the exclusion set on the configuration further down, and that tag is what
    // sets it apart from the chime.
    AddDetachedMedia(m_project, resources, "Printed", "media/print-only.ogg", "x")->GetProperties().SetTags("print");
    AddDetachedMedia(m_project, resources, "Unembedded", "media/kept.ogg", "x")->GetProperties().SetEmbed(false);
    AddDetachedMedia(m_project, resources, "Far", "https://example.org/far.ogg", "")->GetProperties().SetExternal(true);
    // Windows separators in a path that climbs upwards; the file must come out as plain names.pls
    // here as well.
    AddCode(m_project, resources, "PLS", "..\\..\\escape\\names.pls", wxString::FromUTF8(kLexicon));
    // A PLS document that is switched off. Its type is the wanted one, so the enabled flag has to
    // keep it out.
    AddCode(m_project, resources, "PLS", "off.pls", "<lexicon/>", false);
    AddCode(m_project, resources, "CSS", "extra.css", "p {}");
    m_configuration.SetString("Exclude media documents matching tags", "print");

    qbSpeechProfiles& profiles = m_project.GetProjectData().m_speechProfiles;
    wxProfileDocument* profile = profiles.GetProfile(0);
    ASSERT_TRUE(profile);
    wxArrayInt first;
    first.Add(m_project.GetContentFolder()->GetChildren()[0]->GetId());
    // The set of files is the same in both passes. The profile's PLS switch changes only whether
    // the markup refers to the lexicons.
    for (const bool pls : {false, true}) {
        SCOPED_TRACE(pls ? "PLS lexicons on" : "PLS lexicons off");
        profiles.SetPLSLexicon(*profile, pls);
        qbSpeechJobs jobs;
        ASSERT_TRUE(PrepareSpeechFiles(m_project, m_encoder.GetSpeechFacade(), "SSML", first, &m_configuration,
                                       nullptr, m_project.GetBookFilePath(&m_configuration, "mp3"), "", jobs));
        wxArrayString names;
        for (const wxString& file : FilesIn(jobs.speechFolder, "*"))
            names.Add(wxFileName(file).GetFullName());
        // Sorted by name, so the list proves both what was written and that nothing else was. With
        // no file name pattern set, the section is called section-0001.xml.
        EXPECT_EQ("chime.ogg,names.pls,quobe-places.pls,section-0001.xml", wxJoin(names, ',').utf8_string());
        EXPECT_EQ(chime, Bytes(jobs.speechFolder + "/chime.ogg"));
        EXPECT_EQ(kLexicon, Bytes(jobs.speechFolder + "/names.pls"));
        EXPECT_EQ(kLexicon, Bytes(jobs.speechFolder + "/quobe-places.pls"));
        const std::string ssml = Bytes(jobs.sourceFiles[0]);
        for (const char* lexicon : {"names.pls", "quobe-places.pls"})
            EXPECT_EQ(pls, ssml.find(std::string("<lexicon uri=\"") + lexicon +
                                     "\" type=\"application/pls+xml\"/>") != std::string::npos)
                << lexicon << "\n"
                << ssml;
        EXPECT_FALSE(wxDirExists(m_folder + "/../escape"));
        EXPECT_FALSE(wxDirExists(m_folder + "/escape"));
        // Both file lists carry the resources with their media types, as the archive packs them.
        for (const ebHtmlFileArray* list : {&jobs.speechFileList, &jobs.portableFileList}) {
            // Sections and portable documents are filtered out by extension, which leaves the
            // resources in list order: media documents first, then code documents, and not the
            // alphabetical order seen on disk.
            wxArrayString entries;
            for (size_t i = 0; i < list->GetCount(); ++i)
                if (!(*list)[i].m_filename.EndsWith(".xml") && !(*list)[i].m_filename.EndsWith(".qdoc"))
                    entries.Add(wxFileName((*list)[i].m_filename).GetFullName() + " " + (*list)[i].m_mediaType);
            EXPECT_EQ("chime.ogg audio/ogg,quobe-places.pls application/pls+xml,names.pls application/pls+xml",
                      wxJoin(entries, ',').utf8_string());
        }
    }

    const wxString folder = m_folder + "/resources";
    std::vector<qbSpeechResourceFile> written;
    // Called directly, without a speech run. The return value names just the PLS files, for the
    // markup to refer to, while written receives all three resources with their media types.
    const wxArrayString lexicons = WriteSpeechMediaResources(m_project, &m_configuration, folder, written);
    EXPECT_EQ("quobe-places.pls,names.pls", wxJoin(lexicons, ','));
    ASSERT_EQ(3u, written.size());
    EXPECT_EQ("chime.ogg audio/ogg", written[0].name + " " + written[0].mediaType);
    EXPECT_EQ("quobe-places.pls application/pls+xml", written[1].name + " " + written[1].mediaType);
    EXPECT_EQ("names.pls application/pls+xml", written[2].name + " " + written[2].mediaType);
}

TEST_F(SpokenAudioBookTest, ThreeSectionsGiveThreeTaggedMP3sBesideTheBook)
{
    if (!HaveTools())
        GTEST_SKIP() << "espeak-ng and lame are needed (Debian packages espeak-ng, lame)";
    ThreeSections();
    // Compile returns as soon as the batch is started. The checks up to RunEncoder concern the
    // speech files; the MP3 files come afterwards.
    ASSERT_TRUE(Compile()) << ::testing::PrintToString(m_host.m_log) << ::testing::PrintToString(m_host.m_shown);
    EXPECT_EQ(wxJoin(m_host.m_offered, '|'), "Arrival|The Garden|Leaving");
    ASSERT_EQ(m_host.m_started.GetCount(), 3u);
    for (const wxString& source : m_host.m_started)
        EXPECT_EQ(wxFileName(source).GetPath(), BookFolder() + "/SSML") << source;
    // The book opens nothing at the end; its speech folder is intermediate.
    EXPECT_EQ(m_host.m_fileToOpen, "");
    // The folder handed over as intermediate is the one that holds the speech markup, which is of
    // no use once the audio is made.
    EXPECT_EQ(m_host.m_intermediateFolder, BookFolder() + "/SSML");
    wxString log;
    ASSERT_TRUE(RunEncoder(log)) << log;

    const wxArrayString mp3s = FilesIn(BookFolder(), "*.mp3");
    ASSERT_EQ(mp3s.GetCount(), 3u) << wxJoin(mp3s, '\n');
    const char* const titles[] = {"Arrival", "The Garden", "Leaving"};
    for (int i = 0; i < 3; ++i) {
        // Targets follow the order of the speech-source files, named as they are.
        const wxString target = m_encoder.GetMP3Name(size_t(i));
        SCOPED_TRACE(target.ToStdString());
        EXPECT_EQ(wxFileName(target).GetPath(), BookFolder());
        // Comparing the base names ties each MP3 to the markup it was spoken from:
        // section-0002.xml has to give section-0002.mp3.
        EXPECT_EQ(wxFileName(target).GetName(), wxFileName(m_host.m_started[size_t(i)]).GetName());
        const std::string bytes = Bytes(target);
        EXPECT_TRUE(FrameAfterTag(bytes));
        const wxString tags = ProbedTags(target);
        // Without readable tags the rest of the pass is left out; the frame check above has
        // already run.
        if (tags.empty())
            continue;
        // The newline at the end of the pattern makes the whole value match, so a title with
        // anything added after it would fail.
        EXPECT_NE(tags.Find(wxString("TAG:title=") + titles[i] + "\n"), wxNOT_FOUND) << tags;
        EXPECT_NE(tags.Find("TAG:artist=Ann Lee\n"), wxNOT_FOUND) << tags;
        EXPECT_NE(tags.Find(wxString::Format("TAG:track=%d/3", i + 1)), wxNOT_FOUND) << tags;
        EXPECT_NE(tags.Find("TAG:genre=Speech"), wxNOT_FOUND) << tags;
        double seconds = 0;
        // The duration is the first line, so the text between the first "=" and the line end is
        // the number. ToCDouble expects a decimal point whatever the locale.
        EXPECT_TRUE(tags.AfterFirst('=').BeforeFirst('\n').ToCDouble(&seconds)) << tags;
        // More than a second rules out a file that is tagged properly but holds next to no speech.
        EXPECT_GT(seconds, 1.0) << tags;
    }
    // The spoken WAV files go once their MP3 is made; the source files are the application's to remove.
    EXPECT_TRUE(FilesIn(BookFolder(), "*.wav").IsEmpty());
    // Names with ".part" in them belong to files still being made, so one found here would be an
    // unfinished piece left behind.
    EXPECT_TRUE(FilesIn(BookFolder(), "*.part*").IsEmpty());
    // The markup the engine read is well formed, its text escaped.
    const std::string ssml = Bytes(m_host.m_started[0]);
    EXPECT_NE(ssml.find("&lt;wide&gt; &amp; the path"), std::string::npos) << ssml;
}

// The speech files, and so the MP3 files made from them, are numbered among the spoken sections
// only: a section left out of MP3 takes no number, and the names follow the configuration's
// pattern.
TEST_F(SpokenAudioBookTest, OnlySpokenSectionsTakeAFileNumber)
{
    if (!HaveTools())
        GTEST_SKIP() << "espeak-ng and lame are needed (Debian packages espeak-ng, lame)";
    ThreeSections();
    auto* garden = wxDynamicCast(m_project.GetContentFolder()->GetChildren()[1], qbRichTextScrap);
    ASSERT_TRUE(garden && garden->GetSectionProperties());
    // Taken out of this one format, "The Garden" leaves a gap in the project. "Leaving" must then
    // become number 2 and not keep 3.
    garden->GetSectionProperties()->m_excludedFormats.Add("MP3");
    // The empty pattern stands for the default, section- and a four-digit number.
    const struct
    {
        const char* pattern;
        const char* first;
        const char* second;
    } cases[] = {
        {"", "section-0001.xml", "section-0002.xml"},
        {"%SECTIONNUMBER%-%SECTIONNAME%", "0001-Arrival.xml", "0002-Leaving.xml"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        m_configuration.SetString("Section file name", c.pattern);
        m_host.m_started.Clear();
        ASSERT_TRUE(Compile()) << ::testing::PrintToString(m_host.m_log) << ::testing::PrintToString(m_host.m_shown);
        ASSERT_EQ(m_host.m_started.GetCount(), 2u) << wxJoin(m_host.m_started, '\n');
        EXPECT_EQ(wxFileName(m_host.m_started[0]).GetFullName(), c.first);
        EXPECT_EQ(wxFileName(m_host.m_started[1]).GetFullName(), c.second);
        // Nothing has polled the encoder, so its batch is still open. Stopping it keeps the next
        // Compile from finding it busy and asking whether to stop it.
        m_encoder.Stop();
    }
}

// What stops a run before a single audio file is made, and what the user is told.
TEST_F(SpokenAudioBookTest, SetUpChecksStopTheRunWithTheirMessage)
{
    // Each case changes one thing through arrange and names the outcome. A null in shown means
    // that the user must be shown nothing; a null in logged means that the log is not checked.
    struct Case
    {
        const char* name;
        std::function<void(SpokenAudioBookTest&)> arrange;
        const char* shown;
        const char* logged;
    };
    const Case cases[] = {
        {"no section ticked", [](SpokenAudioBookTest& t) { t.m_host.m_tick.assign(3, 0); },
         "Cannot generate audio if there are no HTML files in this project.", nullptr},
        {"speech engine missing",
         [](SpokenAudioBookTest& t) {
             t.m_encoder.GetSpeechFacade().GetCurrentHandler()->SetProgramLocation("/nonexistent/espeak-ng");
         },
         "Please install the selected speech engine and set the executable path in Speech preferences.",
         "*** Sorry, the speech program '/nonexistent/espeak-ng' could not be found. [raised]"},
        {"LAME missing", [](SpokenAudioBookTest& t) { t.m_host.m_lamePath = "/nonexistent/lame"; },
         "To generate MP3, please install LAME and set the executable path in MP3 preferences.", nullptr},
        {"speech switched off", [](SpokenAudioBookTest& t) { t.m_host.m_speech = false; }, nullptr,
         "Speech output is disabled. [raised]"},
        {"a target a player holds",
         [](SpokenAudioBookTest& t) {
             // The name is the one the first section's MP3 would take, so the writability check
             // has to fail on it.
             const wxString held = t.BookFolder() + "/section-0001.mp3";
             // Permissions do not hold back the superuser the tests may run as; a folder under
             // the name does.
             wxFileName::Mkdir(held, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
         },
         "Sorry, could not write to section-0001.mp3; it may be in use.\nPlease close any open media players.", nullptr},
    };
    const bool tools = HaveTools();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpokenAudioBookTest* t = this;
        // Puts back what earlier cases changed, from the ticks to the engine's program path, so
        // that each case meets its own obstacle only. The book folder goes too, because the last
        // case leaves a folder in place of an MP3.
        t->m_host.m_shown.clear();
        t->m_host.m_log.clear();
        t->m_host.m_tick.clear();
        t->m_host.m_lamePath.clear();
        t->m_host.m_speech = true;
        t->m_encoder.GetSpeechFacade().GetCurrentHandler()->SetProgramLocation("espeak-ng");
        wxFileName::Rmdir(BookFolder(), wxPATH_RMDIR_RECURSIVE);
        // The sections are stored in the first pass and kept. Adding them each time would make
        // six, and the case with nothing ticked supplies exactly three answers.
        if (m_project.GetContentFolder()->GetChildren().empty())
            ThreeSections();
        // The cases that show a message need the real programs to get as far as their own check,
        // apart from the one whose engine is missing anyway. Speech switched off shows nothing and
        // runs everywhere.
        if (!tools && c.shown && std::string(c.name) != "speech engine missing")
            continue;
        c.arrange(*t);
        EXPECT_FALSE(Compile());
        EXPECT_FALSE(m_encoder.IsBusy());
        if (c.shown) {
            // Exactly one message: a run that goes on after its first failed check would show a
            // second.
            ASSERT_EQ(m_host.m_shown.size(), 1u) << ::testing::PrintToString(m_host.m_shown);
            EXPECT_EQ(m_host.m_shown[0], c.shown);
        } else {
            EXPECT_TRUE(m_host.m_shown.empty()) << ::testing::PrintToString(m_host.m_shown);
        }
        if (c.logged)
            EXPECT_NE(std::find(m_host.m_log.begin(), m_host.m_log.end(), wxString(c.logged)), m_host.m_log.end())
                << ::testing::PrintToString(m_host.m_log);
        // The recording starts empty for each test and no case here gets a batch going, so an
        // entry would mean that encoding began in spite of the failed check.
        EXPECT_TRUE(m_host.m_started.IsEmpty());
        EXPECT_TRUE(FilesIn(BookFolder(), "*.mp3").IsEmpty());
    }
}

TEST_F(SpokenAudioBookTest, SpeechFolderIsNamedAfterTheSourceFormatAndStartsEmpty)
{
    // The folder lies beside the book and is named after the format plus the suffix. "HTML" is the
    // exception and gives the book's own folder.
    EXPECT_EQ(SpeechFolderFor("/Books/Novel.mp3", "SSML", ""), "/Books/SSML");
    EXPECT_EQ(SpeechFolderFor("/Books/Novel.mp3", "SSML", "-Preview"), "/Books/SSML-Preview");
    EXPECT_EQ(SpeechFolderFor("/Books/Novel.mp3", "Apple", ""), "/Books/Apple");
    EXPECT_EQ(SpeechFolderFor("/Books/Novel.mp3", "HTML", ""), "/Books");
    // With no configuration there is no profile to ask, and eSpeak is the engine in use.
    EXPECT_EQ(GetSpeechMarkupFormat(m_project, nullptr, m_encoder.GetSpeechFacade()), "SSML");

    ThreeSections();
    const wxString book = m_project.GetBookFilePath(&m_configuration, "mp3");
    wxFileName::Mkdir(BookFolder() + "/SSML", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    // The temporary wxFFile closes at the end of the statement, so the file is complete on disk
    // before the run begins.
    wxFFile(BookFolder() + "/SSML/stale.ssml", "wb").Write(wxString("old"));
    wxFFile(BookFolder() + "/keep.txt", "wb").Write(wxString("mine"));
    qbSpeechJobs jobs;
    wxArrayInt all;
    for (tsDocument* document : m_project.GetContentFolder()->GetChildren())
        all.Add(document->GetId());
    ASSERT_TRUE(PrepareSpeechFiles(m_project, m_encoder.GetSpeechFacade(), "SSML", all, &m_configuration, nullptr,
                                   book, "", jobs));
    // Three files for three sections, so the stale one was removed and not merely left beside the
    // new ones.
    EXPECT_EQ(FilesIn(BookFolder() + "/SSML", "*").GetCount(), 3u);
    EXPECT_FALSE(wxFileExists(BookFolder() + "/SSML/stale.ssml"));
    ASSERT_EQ(jobs.tags.size(), 3u);
    EXPECT_EQ(jobs.tags[2].m_title, "Leaving");
    EXPECT_EQ(jobs.tags[2].m_genre, "Speech");
    // Track numbers count from 1 while the list counts from 0, so entry 2 is track 3 of 3.
    EXPECT_EQ(jobs.tags[2].m_trackNumber, 3);
    EXPECT_EQ(jobs.tags[0].m_trackCount, 3);
    // The plain-text form writes into the book folder itself, which keeps what else it holds.
    ASSERT_TRUE(PrepareSpeechFiles(m_project, m_encoder.GetSpeechFacade(), "HTML", all, &m_configuration, nullptr,
                                   book, "", jobs));
    // Emptying the folder as is done for SSML would delete the user's own file here.
    EXPECT_TRUE(wxFileExists(BookFolder() + "/keep.txt"));
}

// A build the user cancels while the sections are written, and a batch stopped while the engine
// speaks: the speech folder goes, and no audio file is left under a final name.
TEST_F(SpokenAudioBookTest, CancelledRunsLeaveNoAudioUnderFinalNames)
{
    ThreeSections();
    CancellingNotifier cancel(2);
    // This part ends before anything is spoken, so it needs neither program and comes ahead of the
    // check that may skip the rest.
    EXPECT_FALSE(Compile(&cancel));
    EXPECT_FALSE(wxDirExists(BookFolder() + "/SSML"));
    EXPECT_TRUE(m_host.m_started.IsEmpty());

    if (!HaveTools())
        GTEST_SKIP() << "espeak-ng and lame are needed (Debian packages espeak-ng, lame)";
    ASSERT_TRUE(Compile()) << ::testing::PrintToString(m_host.m_shown);
    // Nothing polls the encoder in this test, so the batch stays open for the next build to run
    // into.
    ASSERT_TRUE(m_encoder.IsBusy());
    // A second build while the first is spoken asks first; No leaves the first one running.
    const wxString question = "An encoding is already in progress. Really stop the current encoding?";
    // Forgets the first batch, so that an entry after the refused build could only come from that
    // build.
    m_host.m_started.clear();
    m_host.m_answerYes = false;
    EXPECT_FALSE(Compile());
    ASSERT_EQ(m_host.m_asked.size(), 1u);
    EXPECT_EQ(m_host.m_asked[0], question);
    EXPECT_TRUE(m_encoder.IsBusy());
    EXPECT_TRUE(m_host.m_started.IsEmpty());
    // Yes stops it, says so, and starts again.
    m_host.m_answerYes = true;
    // The same call now passes the busy check, and the three sections below belong to the new
    // batch.
    EXPECT_TRUE(Compile());
    EXPECT_NE(std::find(m_host.m_log.begin(), m_host.m_log.end(), wxString("*** Aborted audio file generation. [raised]")),
              m_host.m_log.end())
        << ::testing::PrintToString(m_host.m_log);
    EXPECT_EQ(m_host.m_started.GetCount(), 3u);
    ASSERT_TRUE(m_encoder.IsBusy());
    // Stopping has to clear up as well: finished, spoken and partial files are each looked for
    // afterwards.
    EXPECT_TRUE(m_encoder.Stop());
    EXPECT_FALSE(m_encoder.IsBusy());
    EXPECT_TRUE(FilesIn(BookFolder(), "*.mp3").IsEmpty());
    EXPECT_TRUE(FilesIn(BookFolder(), "*.wav").IsEmpty());
    EXPECT_TRUE(FilesIn(BookFolder(), "*.part*").IsEmpty());
}

// A speech program that never ends is killed after its time, the run reports the file it could
// not make, and nothing is left under that file's name.
TEST_F(SpokenAudioBookTest, HungSpeechProgramIsKilledAndReported)
{
    // LAME alone is required, because a script takes the place of the speech program.
    if (FindProgramInPath("lame").empty())
        GTEST_SKIP() << "lame is not installed";
    ThreeSections();
    const wxString fake = m_folder + "/hanging-speech";
    // With exec the shell becomes the sleep process, so the kill reaches the thing that is
    // waiting. The file is closed again at the end of this statement, before it is run.
    wxFFile(fake, "wb").Write(wxString("#!/bin/sh\nexec sleep 30\n"));
    wxFileName(fake).SetPermissions(wxPOSIX_USER_READ | wxPOSIX_USER_WRITE | wxPOSIX_USER_EXECUTE);
    // The program path and the time limit belong to the external command base class, so the
    // handler is reached through that type.
    auto* engine = static_cast<wxTTSExternalCommandHandler*>(m_encoder.GetSpeechFacade().GetCurrentHandler());
    engine->SetProgramLocation(fake);
    engine->SetTimeoutSeconds(1);
    ASSERT_TRUE(Compile()) << ::testing::PrintToString(m_host.m_shown);
    const auto started = std::chrono::steady_clock::now();
    wxString log;
    EXPECT_FALSE(RunEncoder(log));
    // The limit of 20 seconds lies between the time allowed, 1 second, and the 30 seconds the
    // script sleeps. Finishing sooner shows that the program was stopped and not waited for.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));
    EXPECT_NE(log.Find("*** Sorry, could not create WAV file"), wxNOT_FOUND) << log;
    EXPECT_FALSE(m_encoder.IsBusy());
    EXPECT_TRUE(FilesIn(BookFolder(), "*.mp3").IsEmpty());
    EXPECT_TRUE(FilesIn(BookFolder(), "*.wav").IsEmpty());
    EXPECT_TRUE(FilesIn(BookFolder(), "*.part*").IsEmpty());
}

// File > Export > MP3: the chosen sections only, no question which to speak, and the files in the
// folder of the file the user named.
TEST_F(SpokenAudioBookTest, ExportSpeaksTheChosenSectionsIntoTheChosenFolder)
{
    if (!HaveTools())
        GTEST_SKIP() << "espeak-ng and lame are needed (Debian packages espeak-ng, lame)";
    ThreeSections();
    const qbExportFormat* format = qbExportFormats::Get().FindFormat("mp3");
    ASSERT_TRUE(format);
    wxArrayInt chosen;
    // The second section, so that its place in the project, 2, differs from its track number in
    // the export, 1.
    chosen.Add(m_project.GetContentFolder()->GetChildren()[1]->GetId());
    // This folder is not made here; the export has to create it.
    const wxString path = m_folder + "/Spoken/Walks.mp3";
    ASSERT_TRUE(qbBookBuilder(m_project).Compile(chosen, &m_configuration, format, path, false, nullptr, nullptr))
        << ::testing::PrintToString(m_host.m_log) << ::testing::PrintToString(m_host.m_shown);
    EXPECT_TRUE(m_host.m_offered.IsEmpty());
    ASSERT_EQ(m_host.m_started.GetCount(), 1u);
    EXPECT_EQ(wxFileName(m_host.m_started[0]).GetPath(), m_folder + "/Spoken/SSML");
    // An extra check where xmllint is installed: it reports errors without printing the document
    // and is kept from fetching anything over the network.
    if (!FindProgramInPath("xmllint").empty()) {
        wxArrayString lint, output, errors;
        for (const char* argument : {"xmllint", "--noout", "--nonet"})
            lint.Add(argument);
        lint.Add(m_host.m_started[0]);
        EXPECT_EQ(RunArgumentsCaptured(lint, output, errors), 0) << wxJoin(errors, '\n');
    }
    wxString log;
    ASSERT_TRUE(RunEncoder(log)) << log;
    const wxArrayString mp3s = FilesIn(m_folder + "/Spoken", "*.mp3");
    ASSERT_EQ(mp3s.GetCount(), 1u);
    const wxString tags = ProbedTags(mp3s[0]);
    if (!tags.empty()) {
        EXPECT_NE(tags.Find("TAG:title=The Garden\n"), wxNOT_FOUND) << tags;
        // Both numbers count the chosen sections, so the project's second section is track 1 of 1.
        EXPECT_NE(tags.Find("TAG:track=1/1"), wxNOT_FOUND) << tags;
    }
}

// The editor's speech commands: the markup of one section shown from the preview folder, which a
// second run empties and rewrites; the preview spoken to a WAV without MP3.
TEST_F(SpokenAudioBookTest, SectionSpeechSourceAndPreviewUseThePreviewFolder)
{
    ThreeSections();
    auto* garden = wxDynamicCast(m_project.GetContentFolder()->GetChildren()[1], qbRichTextScrap);
    ASSERT_TRUE(garden);
    // The suffix keeps the preview apart from a book build's SSML folder, so that neither empties
    // the other's files.
    const wxString preview = BookFolder() + "/SSML-Preview";
    if (FindProgramInPath("espeak-ng").empty())
        GTEST_SKIP() << "espeak-ng is not installed";
    // No LAME is needed when only the spoken file is made.
    m_host.m_lamePath = "/nonexistent/lame";
    // Showing the markup makes no sound, so it has to work with speech switched off and without
    // LAME.
    m_host.m_speech = false;
    ASSERT_TRUE(SpeakSection(m_project, *garden, &m_configuration, qbSPEAK_SHOW_SOURCE));
    // Planted between the two runs, so the single file found below shows that the second run
    // emptied the folder first.
    wxFFile(preview + "/stale.xml", "wb").Write(wxString("old"));
    ASSERT_TRUE(SpeakSection(m_project, *garden, &m_configuration, qbSPEAK_SHOW_SOURCE));
    ASSERT_EQ(m_host.m_viewed.size(), 2u);
    const wxArrayString files = FilesIn(preview, "*");
    ASSERT_EQ(files.GetCount(), 1u) << wxJoin(files, '\n');
    EXPECT_EQ(wxFileName(files[0]).GetExt(), "xml");
    EXPECT_EQ(m_host.m_viewed[1], "XML files: " + files[0]);
    EXPECT_NE(Bytes(files[0]).find("Roses and lilies"), std::string::npos);

    // Speaking needs speech switched on.
    EXPECT_FALSE(SpeakSection(m_project, *garden, &m_configuration, 0));
    m_host.m_speech = true;
    ASSERT_TRUE(SpeakSection(m_project, *garden, &m_configuration, 0)) << ::testing::PrintToString(m_host.m_shown);
    ASSERT_EQ(m_host.m_started.GetCount(), 1u);
    wxString log;
    ASSERT_TRUE(RunEncoder(log)) << log;
    EXPECT_TRUE(FilesIn(BookFolder(), "*.mp3").IsEmpty());
    // The spoken file is the result here, so unlike in an MP3 run it must still exist when the
    // batch is done.
    EXPECT_TRUE(wxFileExists(m_encoder.GetAudioName(0))) << m_encoder.GetAudioName(0);
    // The preview is opened when it is made, and its folder, which holds it, stays.
    EXPECT_EQ(m_host.m_fileToOpen, m_encoder.GetAudioName(0));
    // An empty name tells the application that there is no folder to remove; naming the preview
    // folder would delete the file just made.
    EXPECT_EQ(m_host.m_intermediateFolder, "");
    EXPECT_EQ(wxFileName(m_encoder.GetAudioName(0)).GetPath(), preview);
}

// The build's speech profile: the configuration names it, its lexicons give the markup the
// entries' phonemes, its voice and prosody reach the engine's command line over the preferences,
// and its source format and engine choose the markup.
TEST_F(SpokenAudioBookTest, TheConfigurationsSpeechProfileShapesWhatTheEngineIsGiven)
{
    Store("Arrival", "Quobe walked to Ardwen.");
    qbLexiconDocument* names = AddNamesLexicon();
    ASSERT_TRUE(names);

    qbSpeechProfiles& profiles = m_project.GetProjectData().m_speechProfiles;
    // The new profile starts as a copy of the first. AddProfile returns the one kept in the
    // project, and the settings below go to that one and not to the local copy.
    wxProfileDocument copy(*profiles.GetProfile(0));
    copy.SetName("Narrator");
    wxProfileDocument* narrator = profiles.AddProfile(copy);
    profiles.SetInlinePronunciations(*narrator, true);
    profiles.SetLexiconAlphabets(*narrator, "ipa");
    profiles.SetVoice(*narrator, "de");
    profiles.SetSpeed(*narrator, 100);
    // Zero is a setting in its own right and must reach the command line as "0" instead of falling
    // back to the preferences' 50.
    profiles.SetPitch(*narrator, 0);
    m_configuration.SetSpeechProfile("Narrator");

    // These values differ from the profile's in voice, speed and pitch, so each argument shows
    // which side it came from.
    wxTTSSpeechSettings preferences;
    preferences.m_engineName = "eSpeak";
    preferences.m_voice = "en";
    preferences.m_speed = 50;
    preferences.m_volume = 100;
    preferences.m_pitch = 50;
    m_host.m_preferences = &preferences;

    wxArrayInt all;
    all.Add(m_project.GetContentFolder()->GetChildren()[0]->GetId());
    // Repeats what a build does: the profile is applied to the encoder first and the markup
    // prepared after it. The command line is only put together and not run, so no speech program
    // is needed. With no section file the result is empty and the searches on it decide.
    const auto speak = [&](wxArrayString& arguments) {
        ApplySpeechProfile(m_project, &m_configuration, m_encoder);
        qbSpeechJobs jobs;
        EXPECT_TRUE(PrepareSpeechFiles(m_project, m_encoder.GetSpeechFacade(), "SSML", all, &m_configuration,
                                       nullptr, m_project.GetBookFilePath(&m_configuration, "mp3"), "", jobs));
        auto* espeak = wxDynamicCast(m_encoder.GetSpeechFacade().GetCurrentHandler(), wxTTSEspeakHandler);
        EXPECT_TRUE(espeak);
        if (espeak)
            arguments = espeak->BuildArguments("in.xml", "out.wav");
        return jobs.sourceFiles.IsEmpty() ? std::string() : Bytes(jobs.sourceFiles[0]);
    };
    // Returns the argument that follows the named option, or an empty string when the option is
    // missing or stands last, so that a failure shows up as a plain mismatch.
    const auto option = [](const wxArrayString& arguments, const char* name) {
        const int at = arguments.Index(name);
        return at == wxNOT_FOUND || at + 1 >= int(arguments.GetCount()) ? wxString() : arguments[size_t(at) + 1];
    };

    wxArrayString arguments;
    std::string ssml = speak(arguments);
    EXPECT_NE(ssml.find("<phoneme alphabet=\"ipa\" ph=\"kwoʊb\">Quobe</phoneme>"), std::string::npos) << ssml;
    EXPECT_NE(ssml.find("Ardwen"), std::string::npos) << ssml;
    EXPECT_EQ(option(arguments, "-v"), "de");
    // The profile's speed of 100 becomes 390 for the engine; the preferences' 50 gives 235 further
    // down.
    EXPECT_EQ(option(arguments, "-s"), "390");
    EXPECT_EQ(option(arguments, "-p"), "0");
    // Volume is left to the preferences.
    EXPECT_EQ(option(arguments, "-a"), "200");

    // The first profile, which keeps the preferences and puts no lexicon into the text, once the
    // configuration names a profile that is gone.
    m_configuration.SetSpeechProfile("Deleted");
    ssml = speak(arguments);
    EXPECT_EQ(ssml.find("<phoneme"), std::string::npos) << ssml;
    EXPECT_EQ(option(arguments, "-v"), "en");
    EXPECT_EQ(option(arguments, "-s"), "235");
    EXPECT_EQ(option(arguments, "-p"), "50");

    // An entry deleted from the lexicon is no longer spoken by its phonemes.
    m_configuration.SetSpeechProfile("Narrator");
    // Removes the one entry there is. The deletion goes through the document's command processor,
    // which is why the Undo below can bring the phonemes back.
    ASSERT_TRUE(names->DeleteEntry(0));
    ssml = speak(arguments);
    EXPECT_EQ(ssml.find("<phoneme"), std::string::npos) << ssml;
    ASSERT_TRUE(names->GetCommandProcessor()->Undo());
    ssml = speak(arguments);
    EXPECT_NE(ssml.find("ph=\"kwoʊb\""), std::string::npos) << ssml;

    // The markup the engine is given.
    EXPECT_EQ(GetSpeechMarkupFormat(m_project, &m_configuration, m_encoder.GetSpeechFacade()), "SSML");
    // A format named in the profile is used as it is. "(auto)" hands the choice to the engine the
    // profile names, and an engine that is not known gives "HTML".
    profiles.SetSourceFormat(*narrator, "Text");
    EXPECT_EQ(GetSpeechMarkupFormat(m_project, &m_configuration, m_encoder.GetSpeechFacade()), "Text");
    profiles.SetSourceFormat(*narrator, "(auto)");
    profiles.SetEngine(*narrator, "No Such Engine");
    EXPECT_EQ(GetSpeechMarkupFormat(m_project, &m_configuration, m_encoder.GetSpeechFacade()), "HTML");
    // Without a configuration the profile plays no part, and the engine set on the facade decides
    // again.
    EXPECT_EQ(GetSpeechMarkupFormat(m_project, nullptr, m_encoder.GetSpeechFacade()), "SSML");
}

// A build whose speech profile asks for a speech archive leaves a ".sparch" beside the book; opened
// elsewhere it gives each section's speech text under its title, with the engine, voice and format
// it was made with, as the engine's markup or as portable documents that keep the profile's options.
TEST_F(SpokenAudioBookTest, TheProfilesSpeechArchiveUnpacksToTheSectionsSpeechAndSettings)
{
    if (FindProgramInPath("espeak-ng").empty())
        GTEST_SKIP() << "espeak-ng is not installed";
    ThreeSections();
    qbSpeechProfiles& profiles = m_project.GetProjectData().m_speechProfiles;
    wxProfileDocument copy(*profiles.GetProfile(0));
    copy.SetName("Archive");
    wxProfileDocument* profile = profiles.AddProfile(copy);
    // With MP3 and WAV both off, the archive is the one product of this run, and no encoding has
    // to be waited for.
    profiles.SetGenerateMP3(*profile, false);
    profiles.SetGenerateWAV(*profile, false);
    profiles.SetGenerateArchive(*profile, true);
    m_configuration.SetSpeechProfile("Archive");
    m_host.m_tick = wxArrayInt();
    // Ticks the three sections explicitly, so the test does not depend on how the base host
    // answers.
    for (int i = 0; i < 3; ++i)
        m_host.m_tick.Add(1);

    const std::pair<bool, const char*> kinds[] = {{false, "SSML"}, {true, "Portable"}};
    // Both passes build to the same archive path, so the second also replaces the first's file.
    // The format in the folder name keeps the two unpacked sets apart.
    for (const auto& [portable, format] : kinds) {
        SCOPED_TRACE(format);
        profiles.SetGeneratePortableArchive(*profile, portable);
        ASSERT_TRUE(Compile());
        const wxString archivePath = BookFolder() + "/Garden Walks.sparch";
        ASSERT_TRUE(wxFileName::FileExists(archivePath));
        const wxString unpacked = m_folder + "/unpacked-" + format;
        wxMkdir(unpacked);
        qbSpeechArchive archive;
        ASSERT_TRUE(archive.Open(archivePath, unpacked));
        EXPECT_EQ(format, archive.GetSourceFormat());
        EXPECT_EQ("eSpeak", archive.GetPreferredSpeechEngine());
        // The profile copy sets no voice, so the expected value is read from the facade and not
        // written out here.
        EXPECT_EQ(m_encoder.GetSpeechFacade().GetVoice(), archive.GetPreferredVoice());
        EXPECT_EQ("Garden Walks", archive.GetMetadata().GetTitle());
        EXPECT_EQ("Ann Lee", archive.GetMetadata().GetAuthor());
        const char* const titles[] = {"Arrival", "The Garden", "Leaving"};
        const char* const texts[] = {"The gate was open", "Roses and lilies grow by the wall.", "We went home at dusk."};
        // The index does not list itself.
        ASSERT_EQ(3u, archive.GetFiles().GetCount());
        for (size_t i = 0; i < 3; ++i) {
            const ebHtmlFile& file = archive.GetFiles()[i];
            EXPECT_EQ(titles[i], file.m_title);
            const wxString path = unpacked + "/" + file.m_filename;
            ASSERT_TRUE(wxFileName::FileExists(path)) << path;
            if (!portable) {
                EXPECT_EQ("application/ssml+xml", file.m_mediaType);
                EXPECT_NE(std::string::npos, Bytes(path).find(texts[i])) << Bytes(path);
                // The engine's markup is plain text and done with at this point; what follows
                // applies to portable documents.
                continue;
            }
            EXPECT_EQ("application/quobebinarydocument", file.m_mediaType);
            EXPECT_EQ("qdoc", wxFileName(path).GetExt());
            wxRichTextBuffer buffer;
            wxRichTextProperties options;
            // Gives back the formatted text and the speech options stored beside it, which are
            // compared separately below.
            EXPECT_TRUE(ReadPortableSpeechDocument(path, buffer, options));
            EXPECT_TRUE(buffer.GetText().Contains(texts[i])) << buffer.GetText();
            EXPECT_EQ(profiles.GetParagraphPauseDuration(*profile), options.GetPropertyLong("Paragraph pause duration"));
            // The buffer does not delete its style sheet, so the sheet that came with the document
            // is freed here. Clearing the pointer afterwards keeps the buffer from holding on to
            // freed memory.
            delete buffer.GetStyleSheet();
            buffer.SetStyleSheet(nullptr);
        }
    }
}
