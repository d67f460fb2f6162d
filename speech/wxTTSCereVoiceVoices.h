#pragma once

// The voices of the CereVoice engine: one record per voice the user registered by name and voice
// file, in one list shared by every CereVoice handler of the process and kept between runs in the
// voices file in the user's data folder.

#include <wx/object.h>
#include <wx/string.h>

#include <memory>
#include <vector>

class wxTTSCereVoiceHandlerBase;

class wxTTSCereVoiceVoiceData : public wxObject
{
public:
    // The voice's attributes on one line, as the voice dialogs show them; the file is not part of it.
    wxString GetPropertiesText() const;

    bool operator==(const wxTTSCereVoiceVoiceData& other) const;

    wxString m_name;
    wxString m_gender;
    wxString m_location;
    wxString m_languageIsoCode;
    wxString m_countryIsoCode;
    wxString m_country;
    wxString m_region;
    int m_sampleRate = 0;

    wxDECLARE_DYNAMIC_CLASS(wxTTSCereVoiceVoiceData);
};

class wxTTSCereVoiceGlobalData : public wxObject
{
public:
    // The one list of the process; made, and read from the voices file, with the first handler.
    static wxTTSCereVoiceGlobalData& Get();
    static bool Exists() { return sm_instance != nullptr; }
    // Forgets the list (the next Get makes a fresh one); for a test's clean start.
    static void Reset() { sm_instance.reset(); }

    static void SetVoicesFilePath(const wxString& path) { sm_voicesFilePath = path; }
    static const wxString& GetVoicesFilePath() { return sm_voicesFilePath; }

    // False, with the list unchanged, when the file cannot be opened.
    bool LoadVoices(const wxString& path);
    bool SaveVoices(const wxString& path) const;
    // The first voice of that name, compared exactly; none without one.
    wxTTSCereVoiceVoiceData* FindVoiceByName(const wxString& name) const;
    // The voices installed for the system speech interface; that interface does not exist here,
    // so there is never a key of installed voices to search.
    bool FindInstalledVoices(wxTTSCereVoiceHandlerBase* handler);

    void Clear() { m_voices.clear(); }
    size_t GetCount() const { return m_voices.size(); }
    wxTTSCereVoiceVoiceData* GetVoice(size_t index) const { return m_voices[index].get(); }
    void Append(wxTTSCereVoiceVoiceData* voice) { m_voices.emplace_back(voice); }
    void Remove(size_t index) { m_voices.erase(m_voices.begin() + static_cast<std::ptrdiff_t>(index)); }

private:
    std::vector<std::unique_ptr<wxTTSCereVoiceVoiceData>> m_voices;

    static std::unique_ptr<wxTTSCereVoiceGlobalData> sm_instance;
    static wxString sm_voicesFilePath;

    wxDECLARE_DYNAMIC_CLASS(wxTTSCereVoiceGlobalData);
};
