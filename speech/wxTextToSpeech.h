/*
 * Declares the facade that owns the registered handlers and forwards to the current one, and the
 * settings object that configures it. Handlers are added first, SetEngine then picks one by name,
 * and only after that do voice, speed, property and speaking calls have an effect. The transformer
 * and event handler are merely remembered for others to fetch. The settings hold their numbers as
 * percentages and reach an engine through Apply.
 */
#pragma once

// The one object through which the program speaks text and writes speech to audio files: a
// registry of engines, one of them current, to which every operation is forwarded.

#include "speech/wxTTSHandler.h"

#include <wx/event.h>

#include <memory>
#include <vector>

// The codes start at 1 because 0 means that no error is recorded. A new code also needs its own
// case in GetErrorText, or it yields an empty text.
enum
{
    wxTTS_ERROR_UNKNOWN_VOICE = 1,
    wxTTS_ERROR_VOICE_PROBLEM = 2,
    wxTTS_ERROR_FILE_NOT_FOUND = 3,
    wxTTS_ERROR_ENGINE_NOT_INSTALLED = 4,
    wxTTS_ERROR_BUSY = 5,
    wxTTS_ERROR_START_FAILED = 6
};

class wxTextToSpeech : public wxEvtHandler
{
public:
    wxTextToSpeech() = default;
    ~wxTextToSpeech() override;

    // Takes ownership on success; a handler whose name is already registered stays the caller's.
    bool AddHandler(wxTTSHandler* handler);
    wxTTSHandler* FindHandler(const wxString& name) const;
    size_t GetHandlerCount() const { return m_handlers.size(); }
    // The index is not checked and must be below GetHandlerCount(). The pointer stays owned by the
    // list and is invalid after DeleteHandlers.
    wxTTSHandler* GetHandler(size_t index) const { return m_handlers[index].get(); }
    wxTTSHandler* GetCurrentHandler() const { return m_current; }
    bool SetEngine(const wxString& name);
    wxString GetEngineName() const { return m_current ? m_current->GetName() : wxString(); }
    wxArrayString GetEngineNames() const;
    wxArrayString GetEngineDisplayNames() const;
    wxArrayString GetEngineDescriptions() const;
    void DeleteHandlers();

    // Not owned: the destructor leaves the transformer alone, so the caller must keep it alive
    // while it is set here. The same holds for the event handler below.
    void SetTransformer(wxTTSTransformer* transformer) { m_transformer = transformer; }
    wxTTSTransformer* GetTransformer() const { return m_transformer; }
    virtual void SetEventHandler(wxEvtHandler* handler) { m_eventHandler = handler; }
    virtual wxEvtHandler* GetEventHandler() const { return m_eventHandler; }

    virtual bool Speak(const wxString& text, int speakFlags);
    virtual bool SpeakFile(const wxString& fileName, int speakFlags, const wxString& audioFileName);
    virtual bool IsSpeaking() const { return m_current && m_current->IsSpeaking(); }
    // A paused engine that still reports speaking counts as speaking but not as active.
    virtual bool IsActive() const { return IsSpeaking() && !IsPaused(); }
    virtual bool Stop() { return m_current && m_current->Stop(); }
    virtual bool Pause() { return m_current && m_current->Pause(); }
    virtual bool Resume() { return m_current && m_current->Resume(); }
    virtual bool IsPaused() const { return m_current && m_current->IsPaused(); }
    virtual bool CanPause() const { return IsSpeaking() && !IsPaused() && HasCapability(wxTTS_CAP_PAUSE); }
    virtual bool Skip(int count) { return m_current && m_current->Skip(count); }
    virtual bool IsBusy() const { return m_current && m_current->IsBusy(); }
    virtual bool HasCapability(int id) const { return m_current && m_current->HasCapability(id); }
    virtual wxString GetEngineDescription() const { return m_current ? m_current->GetDescription() : wxString(); }
    virtual bool ReportError(wxWindow* parent, const wxString& message);
    virtual void AddOutput(const wxString& text) { m_output.Add(text); }
    // With no current engine this gives true, unlike the calls above, which give false.
    bool PollProcess() { return m_current ? m_current->PollProcess() : true; }

    void SetProperty(const wxString& name, const wxString& value);
    // Without this overload a string literal would pick the bool version, since a pointer converts
    // to bool by a built-in conversion, which C++ prefers to building a wxString.
    void SetProperty(const wxString& name, const char* value) { SetProperty(name, wxString(value)); }
    void SetProperty(const wxString& name, long value);
    // Without this overload an int argument would be ambiguous between long and bool.
    void SetProperty(const wxString& name, int value) { SetProperty(name, long(value)); }
    void SetProperty(const wxString& name, bool value);
    wxString GetPropertyString(const wxString& name) const;
    long GetPropertyLong(const wxString& name) const;
    bool GetPropertyBool(const wxString& name) const;
    bool HasProperty(const wxString& name) const { return m_current && m_current->HasProperty(name); }
    void SetProgramLocation(const wxString& path);
    wxString GetProgramLocation() const;
    void SetDataLocation(const wxString& path);
    wxString GetDataLocation() const;
    void SetVoice(const wxString& name);
    wxString GetVoice() const;
    wxString GetDefaultVoice() const;
    wxArrayString GetAvailableVoices() const;
    wxArrayString GetVoiceVariants() const;
    void SetVoiceVariant(const wxString& name);
    wxString GetVoiceVariant() const;
    wxString GetDefaultVoiceVariant() const;
    // The current engine's own settings dialog; true when the user accepted it.
    bool EditSettings(wxWindow* parent, wxTTSSpeechSettings& settings);
    wxString GetPhonemeAlphabets() const;
    void SetSpeed(int value, int unit = wxTTS_UNIT_VALUE);
    int GetSpeed(int unit = wxTTS_UNIT_VALUE) const;
    void SetVolume(int value, int unit = wxTTS_UNIT_VALUE);
    int GetVolume(int unit = wxTTS_UNIT_VALUE) const;
    void SetPitch(int value, int unit = wxTTS_UNIT_VALUE);
    int GetPitch(int unit = wxTTS_UNIT_VALUE) const;
    wxString GetVoiceMarkup(bool start) const;
    wxString GetLastCommand() const;
    bool VoiceChangeNeedsReset(const wxString& engineName, const wxString& voice1, const wxString& voice2) const;
    int GetDefaultSpeed(int unit) const;
    int GetDefaultVolume(int unit) const;
    int GetDefaultPitch(int unit) const;

    void ClearError() { m_lastError = 0; }
    void SetLastError(int code) { m_lastError = code; }
    int GetLastError() const { return m_lastError; }
    wxString GetErrorText() const;

    // Lines printed by engine programs; owners read and empty the list.
    wxArrayString m_output;

private:
    int m_lastError = 0;
    // Each handler is held by its own pointer, so its address stays the same when the list grows
    // and m_current remains valid after AddHandler.
    std::vector<std::unique_ptr<wxTTSHandler>> m_handlers;
    // Points into m_handlers or is null. SetEngine sets it, and DeleteHandlers must null it
    // together with emptying the list.
    wxTTSHandler* m_current = nullptr;
    wxEvtHandler* m_eventHandler = nullptr;
    wxTTSTransformer* m_transformer = nullptr;

    wxDECLARE_DYNAMIC_CLASS(wxTextToSpeech);
};

// A user's speech choices, copied by value.
class wxTTSSpeechSettings
{
public:
    wxTTSSpeechSettings() { SetDefaults(); }

    void SetDefaults();
    // Takes over what other gives: non-empty texts, and numbers other than -1.
    bool Merge(const wxTTSSpeechSettings& other);
    bool Apply(wxTextToSpeech* facade, wxString& errorText);
    bool Apply();

    // The three numbers are percentages, as Apply passes them with the percent unit. In an object
    // given to Merge, -1 means that the number is not supplied.
    int m_speed = 50;
    int m_volume = 50;
    int m_pitch = 50;
    wxString m_engineName;
    wxString m_voice;
    wxString m_voiceVariant;
    wxString m_testText;
    wxString m_inputFormat;
    // Not owned, and used only by Apply() without arguments. Copies of the settings share the same
    // facade, which must outlive them if they are applied that way.
    wxTextToSpeech* m_facade = nullptr;
};
