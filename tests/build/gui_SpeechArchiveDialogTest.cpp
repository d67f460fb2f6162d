// The speech archive dialog on an unpacked archive: the chapters are the speakable entries, all
// checked; the engine and voice fall back to what is registered; Play speaks the chapter's file (a
// portable document converted first) and nothing outside the folder; Generate without a checked
// chapter asks for one; a format the engine does not take is named; Close keeps the choices.
#include "BuildTestSupport.h"
#include "build/PortableSpeechDocument.h"
#include "build/qbSpeechArchive.h"
#include "build/qbSpeechArchiveDialog.h"
#include "framework/tsProjectManager.h"
#include "richtextutils/ReadingAloud.h"
#include "speech/wxBatchTextToMP3Encoder.h"
#include "speech/wxTTSHandler.h"
#include "support/TestSupport.h"
#include "ui/wxCheckListBoxEx.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <wx/combobox.h>
#include <wx/filename.h>
#include <wx/html/htmlwin.h>
#include <wx/richtext/richtextbuffer.h>

#include <string>
#include <vector>

using namespace quobe::test;

namespace {

// An engine that records what it is given to speak; its capabilities are the test's.
class RecordingEngine : public wxTTSHandler
{
public:
    // Each test fixes here what the dialog finds on offer. The default voice need not be among the
    // voices; some cases below depend on that.
    RecordingEngine(const wxString& name, std::vector<int> capabilities, wxArrayString voices, wxString defaultVoice)
        : wxTTSHandler(name, name), m_capabilities(std::move(capabilities)), m_voices(std::move(voices)),
          m_defaultVoice(std::move(defaultVoice))
    {
    }
    bool Init() override { return true; }
    bool Speak(const wxString&, int) override { return true; }
    bool SpeakFile(const wxString& path, int, const wxString&) override
    {
        // The input format is noted together with the path, since the property can be changed
        // after the call. The two arrays stay in step: entry i of one belongs to entry i of the
        // other.
        m_spokenFiles.Add(path);
        m_inputFormats.Add(GetPropertyString("Input format"));
        return true;
    }
    // Reports itself idle at all times, so a second Play is not met by speech still in progress.
    bool IsSpeaking() const override { return false; }
    bool Stop() override { return true; }
    bool HasCapability(int id) const override
    {
        return std::find(m_capabilities.begin(), m_capabilities.end(), id) != m_capabilities.end();
    }
    wxString GetDefaultVoice() const override { return m_defaultVoice; }
    wxArrayString GetAvailableVoices() const override { return m_voices; }
    wxArrayString GetVoiceVariants() const override { return wxArrayString(); }
    wxString GetDefaultVoiceVariant() const override { return wxString(); }
    int GetMinSpeed() const override { return 0; }
    int GetMaxSpeed() const override { return 200; }
    int GetDefaultSpeed() const override { return 100; }
    int GetMinVolume() const override { return 0; }
    int GetMaxVolume() const override { return 100; }
    int GetMinPitch() const override { return 0; }
    int GetMaxPitch() const override { return 100; }

    std::vector<int> m_capabilities;
    wxArrayString m_voices;
    wxString m_defaultVoice;
    wxArrayString m_spokenFiles;
    wxArrayString m_inputFormats;
};

wxArrayString Names(std::initializer_list<const char*> items)
{
    wxArrayString names;
    for (const char* item : items)
        names.Add(item);
    return names;
}

class ArchiveHost : public RecordingHost
{
public:
    // Lends out a member, so the tests can register engines in the encoder the dialog gets from
    // the host and can ask whether it was started.
    wxBatchTextToMP3Encoder* GetSpeechEncoder() override { return &m_encoder; }
    wxBatchTextToMP3Encoder m_encoder;
};

// Kept outside the fixture because Answer is a plain function without access to it. The fixture's
// constructor empties it, so messages do not carry over between tests.
std::vector<wxString> g_messages;

// Takes the place of the message box: it notes the text and answers at once, so no modal box holds
// up the test.
int Answer(const wxString& message, const wxString&, long, wxWindow*)
{
    g_messages.push_back(message);
    return wxNO;
}

// Lays out an unpacked archive in a temporary folder, registers recording engines and works the
// dialog by sending it button events. AddEngine and AddFile (or SSMLArchive) come before Open,
// which fills the dialog from them. What happened is then read from the engine's records, from
// g_messages and from m_speech.
class SpeechArchiveDialogTest : public ::testing::Test
{
protected:
    SpeechArchiveDialogTest()
    {
        // The archive's folder sits inside the test's, so that a file beside it is the test's too.
        m_book = m_folder + "/book";
        // AddFile writes straight into this folder, so it has to exist first.
        wxMkdir(m_book);
        m_archive.SetFolder(m_book);
        // The angle brackets check that the title is escaped when it is put into the HTML
        // description.
        m_archive.GetMetadata().SetTitle("Walks <and> Talks");
        m_archive.GetMetadata().SetAuthor("Ann Lee");
        m_archive.GetMetadata().SetIdentifier("urn:walks");
        g_messages.clear();
        tsProjectManager::SetMessageFunction(&Answer);
        qbBuildHost::Set(&m_host);
        // Makes m_facade the speech object for reading aloud, so Play reaches the engines that
        // AddEngine puts there.
        SetReadingAloudObjects(&m_facade, nullptr, nullptr);
    }
    ~SpeechArchiveDialogTest() override
    {
        // The globals point at members of this fixture. They are cleared while the members still
        // exist, so the next test finds no dangling pointers.
        SetReadingAloudObjects(nullptr, nullptr, nullptr);
        qbBuildHost::Set(nullptr);
        tsProjectManager::SetMessageFunction(nullptr);
    }

    // Registers two engines of the same name, one in the facade that plays and one in the encoder
    // that generates. The returned one is the facade's, so its records show what Play spoke and
    // nothing of the encoder's work.
    RecordingEngine* AddEngine(const wxString& name, std::vector<int> capabilities,
                               wxArrayString voices = Names({"en", "de"}), const wxString& defaultVoice = "en")
    {
        // This engine gets copies, because the arguments are moved into the second one below.
        auto* engine = new RecordingEngine(name, capabilities, voices, defaultVoice);
        m_facade.AddHandler(engine);
        m_host.m_encoder.GetSpeechFacade().AddHandler(
            new RecordingEngine(name, std::move(capabilities), std::move(voices), defaultVoice));
        return engine;
    }

    // Does both halves of adding a chapter: the entry in the archive's list and the file on disk.
    // The source is joined to the book folder as it stands, so "../outside.xml" ends up beside the
    // book folder, still inside the temporary one.
    void AddFile(const wxString& source, const wxString& title, const wxString& mediaType, const wxString& guide = "",
                 const std::string& content = "<speak>Hello.</speak>")
    {
        ebHtmlFile file(source);
        file.m_title = title;
        file.m_mediaType = mediaType;
        file.m_guideType = guide;
        m_archive.GetFiles().Add(file);
        WriteBytes(m_book + "/" + source, std::vector<unsigned char>(content.begin(), content.end()));
    }

    // Two chapters in SSML between a cover and the index.
    void SSMLArchive()
    {
        m_archive.SetSourceFormat("SSML");
        AddFile("cover.png", "Cover", "image", "cover", "not a picture");
        AddFile("one.xml", "Arrival", "application/ssml+xml");
        AddFile("two.xml", "Leaving", "application/ssml+xml");
        // Neither the index nor the image counts as speakable, so these four entries give two
        // chapters.
        AddFile(qbSpeechArchive::IndexName(), "", "");
    }

    // The archive and the settings are handed over before Create. The dialog is not shown, so the
    // transfer that showing it would trigger is called by hand. The settings go in by address,
    // which is how the dialog's choices get back into m_speech.
    std::unique_ptr<qbSpeechArchiveDialog> Open()
    {
        auto dialog = std::make_unique<qbSpeechArchiveDialog>();
        dialog->SetArchive(&m_archive);
        dialog->SetApplicationSettings(&m_speech, &m_mp3);
        EXPECT_TRUE(dialog->Create(nullptr));
        dialog->TransferDataToWindow();
        return dialog;
    }

    static void Click(wxDialog& dialog, int id)
    {
        wxCommandEvent click(wxEVT_BUTTON, id);
        // The button is named as the sender, as in a real click. The handler has finished when
        // ProcessEvent returns, so tests can check the outcome right away.
        click.SetEventObject(dialog.FindWindow(id));
        dialog.GetEventHandler()->ProcessEvent(click);
    }

    template <typename T>
    static T* Find(wxDialog& dialog, int id)
    {
        // Null when the id is absent or the control is of another class.
        return wxDynamicCast(dialog.FindWindow(id), T);
    }

    // Has to stay above m_folder, whose initialiser asks it for the path. It is also destroyed
    // after the members below it.
    TempDir m_tempFolder;
    const wxString m_folder = m_tempFolder.Path();
    wxString m_book;
    qbSpeechArchive m_archive;
    ArchiveHost m_host;
    wxTextToSpeech m_facade;
    wxTTSSpeechSettings m_speech;
    wxMP3EncoderSettings m_mp3;
};

} // namespace

TEST_F(SpeechArchiveDialogTest, TheChaptersAreTheSpeakableEntriesAllCheckedAndTheBookIsDescribed)
{
    AddEngine("eSpeak", {wxTTS_CAP_SSML_INPUT});
    SSMLArchive();
    auto dialog = Open();
    auto* chapters = Find<wxCheckListBoxEx>(*dialog, qbSpeechArchiveDialog::ID_CHAPTERS);
    ASSERT_TRUE(chapters);
    ASSERT_EQ(2u, chapters->GetCount());
    EXPECT_EQ("Arrival", chapters->GetString(0));
    EXPECT_EQ("Leaving", chapters->GetString(1));
    EXPECT_TRUE(chapters->IsChecked(0) && chapters->IsChecked(1));
    // The first chapter is selected from the start, so Play works without a choice being made.
    EXPECT_EQ(0, chapters->GetSelection());
    EXPECT_EQ(Names({"one.xml", "two.xml"}), dialog->GetChapterSources());
    auto* information = Find<wxHtmlWindow>(*dialog, qbSpeechArchiveDialog::ID_INFORMATION);
    ASSERT_TRUE(information);
    // ToText drops the tags and decodes the entities. The title keeps its "<and>" here only if it
    // was escaped; unescaped, it would have been taken for a tag.
    const wxString text = information->ToText();
    EXPECT_TRUE(text.Contains("Walks <and> Talks")) << text;
    EXPECT_TRUE(text.Contains("by Ann Lee")) << text;
    EXPECT_TRUE(text.Contains("Identifier: urn:walks")) << text;
    EXPECT_TRUE(text.Contains("Source format: SSML")) << text;
    // No publisher was set, so its row is left out rather than shown empty.
    EXPECT_FALSE(text.Contains("Publisher")) << text;
}

TEST_F(SpeechArchiveDialogTest, TheEngineAndVoiceFallBackToWhatIsRegistered)
{
    struct Case
    {
        const char* preferredEngine;
        const char* preferredVoice;
        // Given to both engines; an empty string stands for an engine without a default voice.
        const char* defaultVoice;
        const char* engine;
        const char* voice;
    };
    const Case cases[] = {
        {"Other", "de", "en", "Other", "de"},    // the preferred engine and voice
        {"Missing", "de", "en", "eSpeak", "de"}, // the first engine; its voice of that name
        {"eSpeak", "fr", "en", "eSpeak", "en"},  // a voice the engine lacks: its default voice
        {"eSpeak", "xx", "xx", "eSpeak", "xx"},  // the default, though not listed, is always taken
        {"eSpeak", "fr", "xx", "eSpeak", "xx"},  // and chosen before the first listed voice
        {"eSpeak", "fr", "", "eSpeak", "en"},    // without a default: the first listed voice
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.preferredEngine) + " " + c.preferredVoice);
        // Both facades are emptied, or the engines of the previous case would still be registered
        // under the same names.
        m_facade.DeleteHandlers();
        m_host.m_encoder.GetSpeechFacade().DeleteHandlers();
        // Registered first, which makes it the engine to fall back on when the preferred one is
        // missing.
        AddEngine("eSpeak", {wxTTS_CAP_SSML_INPUT}, Names({"en", "de"}), c.defaultVoice);
        AddEngine("Other", {wxTTS_CAP_SSML_INPUT}, Names({"en", "de"}), c.defaultVoice);
        // m_speech is not reset between cases, so the choices saved by the last one are still in
        // it. The first case leaves "Other" there, yet the second, asking for "Missing", must give
        // "eSpeak": the fallback goes to the first engine, not to the saved one.
        m_archive.SetPreferredSpeechEngine(c.preferredEngine);
        m_archive.SetPreferredVoice(c.preferredVoice);
        auto dialog = Open();
        EXPECT_EQ(c.engine, Find<wxComboBox>(*dialog, qbSpeechArchiveDialog::ID_ENGINE)->GetStringSelection());
        EXPECT_EQ(c.voice, Find<wxComboBox>(*dialog, qbSpeechArchiveDialog::ID_VOICE)->GetValue());
        // Closing keeps them as the application's choice, even unchanged.
        Click(*dialog, wxID_CANCEL);
        EXPECT_EQ(c.engine, m_speech.m_engineName);
        EXPECT_EQ(c.voice, m_speech.m_voice);
    }
}

TEST_F(SpeechArchiveDialogTest, PlaySpeaksTheSelectedChapterButNothingOutsideTheFolder)
{
    RecordingEngine* engine = AddEngine("eSpeak", {wxTTS_CAP_SSML_INPUT});
    m_archive.SetSourceFormat("SSML");
    AddFile("one.xml", "Arrival", "application/ssml+xml");
    // Listed like the other chapter, but its file lies one level above the book folder.
    AddFile("../outside.xml", "Away", "application/ssml+xml");
    auto dialog = Open();
    auto* chapters = Find<wxCheckListBoxEx>(*dialog, qbSpeechArchiveDialog::ID_CHAPTERS);
    Click(*dialog, qbSpeechArchiveDialog::ID_PLAY);
    ASSERT_EQ(1u, engine->m_spokenFiles.GetCount());
    EXPECT_EQ(m_book + wxFILE_SEP_PATH + "one.xml", engine->m_spokenFiles[0]);
    // The engine is told the archive's source format before it is given the file.
    EXPECT_EQ("SSML", engine->m_inputFormats[0]);
    // This sends no event, so Play has to look at the list's selection when it is pressed.
    chapters->SetSelection(1);
    Click(*dialog, qbSpeechArchiveDialog::ID_PLAY);
    // Shows that the file is really there: the chapter stays unspoken because of where it is, not
    // because it is missing. The count below is still that of the first Play.
    ASSERT_TRUE(wxFileName::FileExists(m_folder + "/outside.xml"));
    EXPECT_EQ(1u, engine->m_spokenFiles.GetCount());
}

TEST_F(SpeechArchiveDialogTest, APortableChapterIsSpokenInTheBestFormatTheEngineTakes)
{
    wxRichTextBuffer buffer;
    buffer.AddParagraph("Roses grow by the wall.");
    // Play converts this file, so it has to be a real portable document. AddFile would write plain
    // text, which is why the entry is added by hand here.
    ASSERT_TRUE(WritePortableSpeechDocument(m_book + "/garden.qdoc", buffer, wxRichTextProperties()));
    ebHtmlFile file("garden.qdoc");
    file.m_title = "The Garden";
    file.m_mediaType = "application/quobebinarydocument";
    m_archive.GetFiles().Add(file);
    m_archive.SetSourceFormat("Portable");

    struct Case
    {
        std::vector<int> capabilities;
        const char* format;
        // Empty where the engine is expected to be given nothing.
        const char* extension;
    };
    // SSML wins over text although text comes first in the list, so the order of the capabilities
    // does not decide. HTML input alone is of no use for a portable document, and the message then
    // names Text.
    const Case cases[] = {
        {{wxTTS_CAP_TEXT_INPUT, wxTTS_CAP_SSML_INPUT}, "SSML", "xml"},
        {{wxTTS_CAP_TEXT_INPUT}, "Text", "txt"},
        {{wxTTS_CAP_HTML_INPUT}, "Text", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        g_messages.clear();
        m_facade.DeleteHandlers();
        m_host.m_encoder.GetSpeechFacade().DeleteHandlers();
        // The engines are replaced in each case, so the pointer has to be taken anew.
        RecordingEngine* engine = AddEngine("eSpeak", c.capabilities);
        auto dialog = Open();
        Click(*dialog, qbSpeechArchiveDialog::ID_PLAY);
        if (!*c.extension) {
            // Taking none of the formats a portable document becomes, the engine is told so.
            EXPECT_TRUE(engine->m_spokenFiles.IsEmpty());
            ASSERT_EQ(1u, g_messages.size());
            EXPECT_EQ("Sorry, format Text is not supported by this speech engine.", g_messages[0]);
            continue;
        }
        ASSERT_EQ(1u, engine->m_spokenFiles.GetCount());
        // The converted file is written beside its source with the extension changed: garden.qdoc
        // becomes garden.xml or garden.txt.
        EXPECT_EQ(m_book + "/garden." + c.extension, engine->m_spokenFiles[0]);
        EXPECT_EQ(c.format, engine->m_inputFormats[0]);
        const std::vector<unsigned char> bytes = ReadBytes(engine->m_spokenFiles[0]);
        // The sentence has no formatting and no characters that need escaping, so it appears
        // unbroken in both formats.
        EXPECT_NE(std::string::npos, std::string(bytes.begin(), bytes.end()).find("Roses grow by the wall."));
        EXPECT_TRUE(g_messages.empty());
    }
}

TEST_F(SpeechArchiveDialogTest, GenerateWithoutACheckedChapterAsksForOne)
{
    AddEngine("eSpeak", {wxTTS_CAP_SSML_INPUT});
    m_archive.SetSourceFormat("SSML");
    {
        // No speakable entry at all.
        auto dialog = Open();
        Click(*dialog, qbSpeechArchiveDialog::ID_GENERATE);
        // Stops the test here if nothing was reported, since the next line reads the first
        // message.
        ASSERT_EQ(1u, g_messages.size());
        EXPECT_EQ("Please select an item.", g_messages[0]);
    }
    SSMLArchive();
    // The message of the first dialog is dropped, so the count below is that of the second alone.
    g_messages.clear();
    auto dialog = Open();
    auto* chapters = Find<wxCheckListBoxEx>(*dialog, qbSpeechArchiveDialog::ID_CHAPTERS);
    // Unchecking from code leaves the chapter selected and in the list; Generate goes by the check
    // marks, not by the selection.
    chapters->Check(0, false);
    chapters->Check(1, false);
    Click(*dialog, qbSpeechArchiveDialog::ID_GENERATE);
    ASSERT_EQ(1u, g_messages.size());
    EXPECT_EQ("Please select an item.", g_messages[0]);
    // The request for a chapter comes instead of a job, so the encoder must not have been started.
    EXPECT_FALSE(m_host.m_encoder.IsBusy());
}
