/*
 * Keeps the list of speech engines and passes requests on to the one chosen by SetEngine. Until an
 * engine has been set, and again after DeleteHandlers, setters do nothing and getters give an
 * empty string, an empty list, 0 or false. Speak and SpeakFile clear the last error before they
 * start, and GetErrorText and ReportError turn the code found afterwards into text for the user.
 * The settings class at the end stores a set of choices and applies them through the same calls,
 * engine first.
 */
#include "speech/wxTextToSpeech.h"

#include <wx/intl.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/toplevel.h>
#include <wx/app.h>

wxIMPLEMENT_DYNAMIC_CLASS(wxTextToSpeech, wxEvtHandler);

wxTextToSpeech::~wxTextToSpeech()
{
    DeleteHandlers();
}

bool wxTextToSpeech::AddHandler(wxTTSHandler* handler)
{
    // Refusing a taken name keeps names unique, which FindHandler and SetEngine rely on, since
    // they look engines up by name alone.
    if (!handler || FindHandler(handler->GetName()))
        return false;
    handler->SetOwner(this);
    m_handlers.emplace_back(handler);
    return true;
}

wxTTSHandler* wxTextToSpeech::FindHandler(const wxString& name) const
{
    for (const auto& handler : m_handlers)
        if (handler->GetName() == name)
            return handler.get();
    return nullptr;
}

// The engine becomes current only after its Init succeeds, so an unknown name or a failed Init
// leaves the previous engine in use. Init is called on each successful lookup, even when that
// engine is already current, and the engine being left is not uninitialized here.
bool wxTextToSpeech::SetEngine(const wxString& name)
{
    wxTTSHandler* handler = FindHandler(name);
    if (!handler)
        return false;
    if (!handler->Init())
    {
        wxLogError(_("Sorry, could not initialize %s."), name);
        return false;
    }
    m_current = handler;
    return true;
}

wxArrayString wxTextToSpeech::GetEngineNames() const
{
    wxArrayString names;
    for (const auto& handler : m_handlers)
        names.Add(handler->GetName());
    return names;
}

wxArrayString wxTextToSpeech::GetEngineDisplayNames() const
{
    wxArrayString names;
    for (const auto& handler : m_handlers)
        names.Add(handler->GetDisplayName());
    return names;
}

wxArrayString wxTextToSpeech::GetEngineDescriptions() const
{
    wxArrayString names;
    for (const auto& handler : m_handlers)
        names.Add(handler->GetDescription());
    return names;
}

void wxTextToSpeech::DeleteHandlers()
{
    // Each handler gets Uninit while all of them still exist, and only then are they destroyed.
    // This includes handlers that were registered but never chosen, so Uninit can arrive without
    // an Init from SetEngine.
    for (const auto& handler : m_handlers)
        handler->Uninit();
    m_handlers.clear();
    // A pointer into the emptied list would dangle.
    m_current = nullptr;
}

bool wxTextToSpeech::Speak(const wxString& text, int speakFlags)
{
    if (!m_current)
        return false;
    // Cleared first, so that a code found after the call belongs to this request and not to an
    // earlier one. Without a current engine the function has already returned, and the old code
    // stays.
    ClearError();
    return m_current->Speak(text, speakFlags);
}

bool wxTextToSpeech::SpeakFile(const wxString& fileName, int speakFlags, const wxString& audioFileName)
{
    if (!m_current)
        return false;
    ClearError();
    return m_current->SpeakFile(fileName, speakFlags, audioFileName);
}

// The voice and engine names are read when the text is asked for, not when the error was set, so
// changing either in between changes the message. Code 0 and codes outside the list give an empty
// string.
wxString wxTextToSpeech::GetErrorText() const
{
    switch (m_lastError)
    {
    case wxTTS_ERROR_UNKNOWN_VOICE:
        return wxString::Format(_("Unknown voice '%s' for speech engine '%s'."), GetVoice(), GetEngineName());
    case wxTTS_ERROR_VOICE_PROBLEM:
        return wxString::Format(_("There was a problem with the voice '%s' for speech engine '%s'."), GetVoice(),
                                GetEngineName());
    case wxTTS_ERROR_FILE_NOT_FOUND:
        return _("File not found.");
    case wxTTS_ERROR_ENGINE_NOT_INSTALLED:
        return _("Please install the selected speech engine and set the executable path in Speech preferences.");
    case wxTTS_ERROR_BUSY:
        return _("The text-to-speech system was busy.");
    case wxTTS_ERROR_START_FAILED:
        return _("Could not start speech synthesis.");
    default:
        return wxString();
    }
}

// Shows the message followed by the text of the last error, and returns false without a box when
// both are empty. With the message "Cannot read aloud" and the busy code, the box holds both texts
// with a blank line between them.
bool wxTextToSpeech::ReportError(wxWindow* parent, const wxString& message)
{
    wxString result = message;
    const wxString errorText = GetErrorText();
    // A caller may pass GetErrorText() itself as the message; the comparison keeps it from
    // appearing twice.
    if (message != errorText)
    {
        if (!result.empty())
            result += "\n\n";
        result += errorText;
    }
    // With a message but no error text, the two line breaks added above are left at the end, and
    // this removes them.
    result.Trim();
    if (result.empty())
        return false;
    wxWindow* top = parent ? wxGetTopLevelParent(parent) : nullptr;
    const wxString caption = wxTheApp ? wxTheApp->GetAppDisplayName() : wxString();
    wxMessageBox(result, caption, wxOK | wxICON_INFORMATION, top);
    return true;
}

// The value goes to the current engine alone and is not kept here, so it has to be set again after
// switching to another engine.
void wxTextToSpeech::SetProperty(const wxString& name, const wxString& value)
{
    if (m_current)
        m_current->SetProperty(name, value);
}

void wxTextToSpeech::SetProperty(const wxString& name, long value)
{
    if (m_current)
        m_current->SetProperty(name, value);
}

void wxTextToSpeech::SetProperty(const wxString& name, bool value)
{
    if (m_current)
        m_current->SetProperty(name, value);
}

wxString wxTextToSpeech::GetPropertyString(const wxString& name) const
{
    return m_current ? m_current->GetPropertyString(name) : wxString();
}

// 0 is also the answer when no engine is current; HasProperty can tell whether the property is
// there.
long wxTextToSpeech::GetPropertyLong(const wxString& name) const
{
    return m_current ? m_current->GetPropertyLong(name) : 0;
}

bool wxTextToSpeech::GetPropertyBool(const wxString& name) const
{
    return m_current && m_current->GetPropertyBool(name);
}

void wxTextToSpeech::SetProgramLocation(const wxString& path)
{
    if (m_current)
        m_current->SetProgramLocation(path);
}

wxString wxTextToSpeech::GetProgramLocation() const
{
    return m_current ? m_current->GetProgramLocation() : wxString();
}

void wxTextToSpeech::SetDataLocation(const wxString& path)
{
    if (m_current)
        m_current->SetDataLocation(path);
}

wxString wxTextToSpeech::GetDataLocation() const
{
    return m_current ? m_current->GetDataLocation() : wxString();
}

void wxTextToSpeech::SetVoice(const wxString& name)
{
    if (m_current)
        m_current->SetVoice(name);
}

wxString wxTextToSpeech::GetVoice() const
{
    return m_current ? m_current->GetVoice() : wxString();
}

wxString wxTextToSpeech::GetDefaultVoice() const
{
    return m_current ? m_current->GetDefaultVoice() : wxString();
}

wxArrayString wxTextToSpeech::GetAvailableVoices() const
{
    return m_current ? m_current->GetAvailableVoices() : wxArrayString();
}

wxArrayString wxTextToSpeech::GetVoiceVariants() const
{
    return m_current ? m_current->GetVoiceVariants() : wxArrayString();
}

void wxTextToSpeech::SetVoiceVariant(const wxString& name)
{
    if (m_current)
        m_current->SetVoiceVariant(name);
}

wxString wxTextToSpeech::GetDefaultVoiceVariant() const
{
    return m_current ? m_current->GetDefaultVoiceVariant() : wxString();
}

bool wxTextToSpeech::EditSettings(wxWindow* parent, wxTTSSpeechSettings& settings)
{
    return m_current && m_current->EditSettings(parent, settings);
}

wxString wxTextToSpeech::GetVoiceVariant() const
{
    return m_current ? m_current->GetVoiceVariant() : wxString();
}

wxString wxTextToSpeech::GetPhonemeAlphabets() const
{
    return m_current ? m_current->GetPhonemeAlphabets() : wxString();
}

void wxTextToSpeech::SetSpeed(int value, int unit)
{
    if (m_current)
        m_current->SetSpeed(value, unit);
}

int wxTextToSpeech::GetSpeed(int unit) const
{
    return m_current ? m_current->GetSpeed(unit) : 0;
}

void wxTextToSpeech::SetVolume(int value, int unit)
{
    if (m_current)
        m_current->SetVolume(value, unit);
}

int wxTextToSpeech::GetVolume(int unit) const
{
    return m_current ? m_current->GetVolume(unit) : 0;
}

void wxTextToSpeech::SetPitch(int value, int unit)
{
    if (m_current)
        m_current->SetPitch(value, unit);
}

int wxTextToSpeech::GetPitch(int unit) const
{
    return m_current ? m_current->GetPitch(unit) : 0;
}

wxString wxTextToSpeech::GetVoiceMarkup(bool start) const
{
    return m_current ? m_current->GetVoiceMarkup(start) : wxString();
}

wxString wxTextToSpeech::GetLastCommand() const
{
    return m_current ? m_current->GetLastCommand() : wxString();
}

// Asks the engine named by the caller, which need not be the current one. An unregistered name
// gives false.
bool wxTextToSpeech::VoiceChangeNeedsReset(const wxString& engineName, const wxString& voice1,
                                           const wxString& voice2) const
{
    wxTTSHandler* handler = FindHandler(engineName);
    return handler && handler->VoiceChangeNeedsReset(voice1, voice2);
}

int wxTextToSpeech::GetDefaultSpeed(int unit) const
{
    if (!m_current)
        return 0;
    const int value = m_current->GetDefaultSpeed();
    // Only the percent unit is converted, using the engine's own minimum and maximum; with another
    // unit the engine's value is returned unchanged.
    return unit == wxTTS_UNIT_PERCENT ? wxTTSValueToPercent(value, m_current->GetMinSpeed(), m_current->GetMaxSpeed())
                                      : value;
}

int wxTextToSpeech::GetDefaultVolume(int unit) const
{
    if (!m_current)
        return 0;
    const int value = m_current->GetDefaultVolume();
    return unit == wxTTS_UNIT_PERCENT
               ? wxTTSValueToPercent(value, m_current->GetMinVolume(), m_current->GetMaxVolume())
               : value;
}

int wxTextToSpeech::GetDefaultPitch(int unit) const
{
    if (!m_current)
        return 0;
    const int value = m_current->GetDefaultPitch();
    return unit == wxTTS_UNIT_PERCENT ? wxTTSValueToPercent(value, m_current->GetMinPitch(), m_current->GetMaxPitch())
                                      : value;
}

// Resets the numbers, test text and input format and drops the facade, but leaves engine name,
// voice and variant as they were. After a call on an object in use, m_facade must be set again
// before Apply() without arguments can succeed.
void wxTTSSpeechSettings::SetDefaults()
{
    m_speed = m_volume = m_pitch = 50;
    m_facade = nullptr;
    m_testText = _("Testing text to speech settings.");
    m_inputFormat = "HTML";
}

// Test text and facade are not taken over. With a speed of 70 and a volume of -1 in other, the
// speed becomes 70 and the volume here is kept. A default-constructed other is not neutral: it
// carries 50 for all three numbers and "HTML" as input format, so set the numbers to -1 and clear
// the format where they should not count.
bool wxTTSSpeechSettings::Merge(const wxTTSSpeechSettings& other)
{
    if (!other.m_engineName.empty())
        m_engineName = other.m_engineName;
    if (!other.m_voice.empty())
        m_voice = other.m_voice;
    if (!other.m_voiceVariant.empty())
        m_voiceVariant = other.m_voiceVariant;
    if (other.m_speed != -1)
        m_speed = other.m_speed;
    if (other.m_volume != -1)
        m_volume = other.m_volume;
    if (other.m_pitch != -1)
        m_pitch = other.m_pitch;
    if (!other.m_inputFormat.empty())
        m_inputFormat = other.m_inputFormat;
    return true;
}

bool wxTTSSpeechSettings::Apply(wxTextToSpeech* facade, wxString& errorText)
{
    // The engine has to be set first, because the voice and number setters below reach whichever
    // engine is current. A null facade, an empty engine name and a failed SetEngine all end in the
    // same error text, with nothing else applied.
    if (facade && !m_engineName.empty() && facade->SetEngine(m_engineName))
    {
        // An empty voice or variant is skipped, leaving the engine's present choice alone.
        if (!m_voice.empty())
            facade->SetVoice(m_voice);
        if (!m_voiceVariant.empty())
            facade->SetVoiceVariant(m_voiceVariant);
        facade->SetSpeed(m_speed, wxTTS_UNIT_PERCENT);
        facade->SetVolume(m_volume, wxTTS_UNIT_PERCENT);
        facade->SetPitch(m_pitch, wxTTS_UNIT_PERCENT);
        return true;
    }
    errorText = wxString::Format(_("Could not set speech engine %s."), m_engineName);
    return false;
}

// Uses the stored facade and drops the error text; a null facade gives false.
bool wxTTSSpeechSettings::Apply()
{
    wxString ignored;
    return m_facade && Apply(m_facade, ignored);
}
