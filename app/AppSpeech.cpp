// The speech engines of the whole run: registered on the editor's facade and on the batch
// encoder's, with the stored per-engine choices and the speech settings applied.

#include "app/qbQuobeApp.h"

#include "app/AppHelp.h"
#include "app/MainFrameAccess.h"
#include "app/settings/qbAppValues.h"
#include "documents/qbSpeechPalette.h"
#include "framework/tsProjectManager.h"
#include "mainframe/qbMainFrame.h"
#include "project/qbConfigurationData.h"
#include "project/qbProject.h"
#include "app/settings/qbSettings.h"
#include "richtextutils/ReadingAloud.h"
#include "speech/wxTTSCepstralHandler.h"
#include "speech/wxTTSCereVoiceHandler.h"
#include "speech/wxTTSCereVoiceVoices.h"
#include "speech/wxTTSEspeakHandler.h"

#include <wx/config.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/html/helpctrl.h>
#include <wx/html/htmlwin.h>

namespace {

// Loading and saving both take the path from here, so they cannot drift apart.
wxString PronunciationFile()
{
    return wxFileName(qbGetUserDataFolder(), wxT("pronunciation.txt")).GetFullPath();
}

// The engines every facade gets, in the order they are offered. The system speech service is
// not available here; eSpeak stands in as the default.
void RegisterEngines(wxTextToSpeech& facade)
{
    // Each call makes new handlers, so the editor's facade and the batch encoder's share no engine
    // object, and a voice set on one does not reach the other.
    facade.AddHandler(new wxTTSEspeakHandler);
    facade.AddHandler(new wxTTSCepstralHandler);
    facade.AddHandler(new wxTTSCereVoiceExternalHandler);
}

// What the configuration and element property editors offer of the run's engines: their names,
// the one in use, and each engine's voices, gestures and emotions.
class AppSpeechVoiceSource : public qbSpeechVoiceSource
{
public:
    explicit AppSpeechVoiceSource(const qbQuobeApp& app) : m_app(app) {}
    bool IsTextToSpeechEnabled() const override
    {
        // Both the setting and the facade are needed: turning the setting on during a run does not
        // bring engines into being until InitSpeech has created them.
        const qbSettings* settings = m_app.GetSettings();
        return settings && settings->GetAdvancedSettingBool(wxT("Text to speech")) && m_app.GetTextToSpeech();
    }
    wxArrayString GetEngineNames() const override
    {
        return m_app.GetTextToSpeech() ? m_app.GetTextToSpeech()->GetEngineNames() : wxArrayString();
    }
    wxString GetEngineName() const override
    {
        return m_app.GetTextToSpeech() ? m_app.GetTextToSpeech()->GetEngineName() : wxString();
    }
    bool GetVoices(const wxString& engine, wxArrayString& voices, wxArrayString& variants) const override
    {
        // An unknown engine gives false and leaves both arrays as the caller passed them. True
        // means only that the engine was found; its lists may still be empty.
        const wxTTSHandler* handler = Find(engine);
        if (!handler)
            return false;
        voices = handler->GetAvailableVoices();
        variants = handler->GetVoiceVariants();
        return true;
    }
    bool GetVocalGestures(const wxString& engine, wxArrayString& names, wxArrayString& labels) const override
    {
        const wxTTSHandler* handler = Find(engine);
        if (!handler)
            return false;
        // The names are the return value, while the labels come back through the argument.
        names = handler->GetVocalGestures(labels);
        return true;
    }
    bool GetVoiceEmotions(const wxString& engine, wxArrayString& emotions) const override
    {
        const wxTTSHandler* handler = Find(engine);
        if (!handler)
            return false;
        emotions = handler->GetVoiceEmotions();
        return true;
    }

private:
    const wxTTSHandler* Find(const wxString& engine) const
    {
        // The facade is fetched on each lookup and not kept, because this source is registered
        // before the engines exist. Every query by engine name goes through here, so they all
        // treat a missing facade as an unknown engine.
        return m_app.GetTextToSpeech() ? m_app.GetTextToSpeech()->FindHandler(engine) : nullptr;
    }
    const qbQuobeApp& m_app;
};

} // namespace

// Sets up speech in a fixed order: the voice source, the pronunciations, the two facades with
// their engines, the stored choices, and last the settings and commands that use the facade. When
// the advanced setting is off it stops early, and m_textToSpeech stays unset unless an earlier
// call made it.
void qbQuobeApp::InitSpeech()
{
    // Lives as long as the run; asked only while the engines exist.
    static AppSpeechVoiceSource voices(*this);
    // Registered before the early return, so the property editors have a source to ask even when
    // speech is off; it then reports speech as disabled.
    qbConfigurationData::SetSpeechVoiceSource(&voices);
    if (!m_settings || !m_settings->GetAdvancedSettingBool(wxT("Text to speech")))
        return;
    // Before the first CereVoice handler, which reads the voices the user registered.
    wxTTSCereVoiceGlobalData::SetVoicesFilePath(
        wxFileName(qbGetUserDataFolder(), wxT("CereVoiceConfig.dat")).GetFullPath());
    // One transformer serves both facades, so a pronunciation applies to reading aloud and to
    // encoding alike. The facades get a raw pointer; the application keeps ownership.
    m_speechTransformer = std::make_unique<wxTTSTransformer>();
    if (wxFileName::FileExists(PronunciationFile()))
    {
        m_speechTransformer->LoadPronunciations(PronunciationFile());
        m_speechTransformer->UpdateIndex();
    }
    m_textToSpeech = std::make_unique<wxTextToSpeech>();
    m_batchEncoder = std::make_unique<wxBatchTextToMP3Encoder>();
    for (wxTextToSpeech* facade : {m_textToSpeech.get(), &m_batchEncoder->GetSpeechFacade()})
    {
        // The engines have to be registered before SetEngine, which chooses one of them by name.
        RegisterEngines(*facade);
        facade->SetEngine(wxT("eSpeak"));
        facade->SetTransformer(m_speechTransformer.get());
    }
    if (wxConfigBase* config = GetConfig())
        for (size_t i = 0; i < m_textToSpeech->GetHandlerCount(); ++i)
        {
            wxTTSHandler* engine = m_textToSpeech->GetHandler(i);
            // The setting's name follows the engine's without a separator: for an engine named
            // eSpeak the voice is stored under "Speech/eSpeakVoice".
            const wxString prefix = wxT("Speech/") + engine->GetName();
            wxString value;
            // A missing or empty entry leaves the engine's own default. Since value is reused for
            // each key, the result of Read must be tested first, or text from the previous key
            // could be applied.
            if (config->Read(prefix + wxT("Voice"), &value) && !value.empty())
                engine->SetVoice(value);
            if (config->Read(prefix + wxT("VoiceVariant"), &value) && !value.empty())
                engine->SetVoiceVariant(value);
            if (config->Read(prefix + wxT("ProgramLocation"), &value) && !value.empty())
                engine->SetProgramLocation(value);
            if (config->Read(prefix + wxT("DataLocation"), &value) && !value.empty())
                engine->SetDataLocation(value);
        }
    // The facade is assigned before Apply, which takes no arguments and works from what the
    // settings object holds.
    m_settings->m_speechSettings.m_facade = m_textToSpeech.get();
    m_settings->m_speechSettings.Apply();
    // These are borrowed pointers, so the application must keep the facade, the transformer and
    // the settings alive while reading aloud can use them.
    SetReadingAloudObjects(m_textToSpeech.get(), m_speechTransformer.get(), &m_settings->m_speechSettings);
    RegisterReadLabels(14011, _("Read &Book\tShift+Alt+M"), _("Stop &Speaking\tCtrl+Alt+R"),
                       _("Read &Selection\tCtrl+Alt+K"), _("Stop &Speaking\tCtrl+Alt+K"));
}

void qbQuobeApp::SavePronunciations()
{
    // Without speech there is no transformer and nothing is written; an unchanged list does not
    // touch the file either.
    if (m_speechTransformer && m_speechTransformer->IsModified())
        m_speechTransformer->SavePronunciations(PronunciationFile());
}

// Adds a book to the bookshelf, shows its start page and reads that page aloud. The result tells
// whether the page was shown: once it is, the method returns true even when there is no text or
// the temporary file cannot be made or written.
bool qbQuobeApp::OpenBookForReading(wxWindow* window, const wxString& path)
{
    qbMainFrame* frame = GetMainFrame();
    auto* bookshelf = frame ? wxDynamicCast(frame->GetBookshelf(), qbBookshelfWindow) : nullptr;
    if (!bookshelf || !bookshelf->AddBook(path))
        return false;
    // The book just added is the last of the reader's books.
    const wxHtmlBookRecArray& books = bookshelf->GetHelpController().GetHelpData()->GetBookRecArray();
    if (books.IsEmpty())
        return false;
    const wxHtmlBookRecord& added = books.Last();
    // The page has to be shown first, because the text to speak is taken from the page window
    // afterwards.
    if (!ShowBookshelfPage(added.GetFullPath(added.GetStart()), false))
        return false;
    wxHtmlWindow* page = bookshelf->GetPageWindow();
    const wxString text = page ? page->ToText() : wxString();
    if (text.Strip(wxString::both).empty())
        return true;
    // CreateTempFileName also creates the file, and returns an empty string when it cannot.
    const wxString spoken = wxFileName::CreateTempFileName(wxFileName::GetTempDir() + wxFILE_SEP_PATH + "speech");
    if (spoken.empty())
        return true;
    // Listed before writing, so that the file is on the list even when the write below fails.
    AddTemporarySpeechFile(spoken);
    {
        // The enclosing block closes the file before SpeakPreparedFile is given its name; left
        // open, the end of the text could still be in the buffer.
        wxFFile file(spoken, "w");
        const wxScopedCharBuffer utf8 = text.utf8_str();
        // The length is that of the UTF-8 buffer in bytes, not of the string in characters: "é" is
        // one character but two bytes.
        if (!file.IsOpened() || !file.Write(utf8.data(), utf8.length()))
            return true;
    }
    // The book is read as the project's sections are: with its configuration's speech profile.
    tsProjectManager* manager = tsProjectManager::Get();
    auto* project = manager ? wxDynamicCast(manager->GetCurrentProject(), qbProject) : nullptr;
    wxTTSSpeechSettings settings;
    const bool withProfile = project && qbSpeechPalettePanel::GetProfileSpeechSettings(*project, settings);
    // Without a project or a profile a null pointer is passed instead of the untouched settings
    // object.
    SpeakPreparedFile(spoken, window, withProfile ? &settings : nullptr, "Text");
    return true;
}
