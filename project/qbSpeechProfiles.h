#pragma once

// The project's speech profiles: which audio a spoken build makes, how the engine speaks, which
// lexicons are used and what is said in front of list items and table cells. Every option is
// stored as text or a flag; "(auto)" or an empty number means the speech preferences apply.

#include "richtextutils/wxProfileDocuments.h"

class qbBuildConfiguration;
class qbProject;
class wxRichTextSSMLHandler;
class wxTTSSpeechSettings;
class wxTextToSpeech;

class qbSpeechProfiles : public wxProfileDocuments
{
public:
    qbSpeechProfiles() = default;
    // A copy holds no owner: snapshots are never edited.
    qbSpeechProfiles(const qbSpeechProfiles& other) : wxProfileDocuments(other) {}
    // The owner stays.
    qbSpeechProfiles& operator=(const qbSpeechProfiles& other)
    {
        Assign(other);
        return *this;
    }
    void Assign(const qbSpeechProfiles& other) { Copy(other); }

    // Not owned; the project whose data holds the list, null for copies.
    qbProject* GetOwner() const { return m_owner; }
    void SetOwner(qbProject* owner) { m_owner = owner; }

    // Records the owner's list as it is now as one undoable step "Speech Profiles", for a change
    // about to be made; false without an owner or when nothing could be recorded.
    bool RecordChange();

    bool AddDefaultProfiles() override;
    bool PropertyChanged(wxProfileData* data, tlProperty* property, const wxVariant& oldValue, bool edited) override;
    // Records the list as it is before the change as one undoable step "Speech Profiles".
    bool PropertyChanging(wxProfileData* data, tlProperty* property, const wxVariant& oldValue,
                          const wxVariant& newValue) override;
    bool IsPropertyEnabled(wxProfileData* data, tlProperty* property) override;
    wxString GetPropertyToSelect(wxProfileData* data) override;
    void DataChanged(wxProfileData* data) override;
    void ProfilesChanged(wxProfileDocument* profile) override;
    bool PrepareProfile(wxProfileDocument* profile) override;
    bool GetPropertyChoices(wxProfileDocument* profile, const wxString& name, wxArrayString& choices) override;
    // Speech profiles have no templates.
    bool GetFormats(wxArrayString& names) override;
    bool InitialiseForFormat(wxProfileDocument* profile, const wxString& format) override;
    bool InitialiseProfile(wxProfileDocument* profile) override;

    // The options of the speech-markup writer that the profile decides.
    void ApplyToSpeechMarkupHandler(wxRichTextSSMLHandler& writer, const wxProfileDocument& profile) const;

    // Lays the profile's engine, voice, variant, speed, volume and pitch over the speech
    // preferences in settings; "(auto)" or empty keeps the preference. A voice or variant left to
    // "(auto)" becomes the engine's default one when the profile names another engine than the
    // preferred one, since the preferred voice need not exist in that engine.
    void ApplyToSpeechSettings(const wxProfileDocument& profile, wxTTSSpeechSettings& settings,
                               const wxTextToSpeech* facade) const;

    bool GetGenerateWAV(const wxProfileDocument& profile) const;
    bool GetGenerateMP3(const wxProfileDocument& profile) const;
    // -1 for "(auto)" or nothing.
    int GetMP3BitRate(const wxProfileDocument& profile) const;
    wxString GetSourceFormat(const wxProfileDocument& profile) const;
    bool GetKeepSourceFiles(const wxProfileDocument& profile) const;
    bool GetGenerateArchive(const wxProfileDocument& profile) const;
    bool GetGeneratePortableArchive(const wxProfileDocument& profile) const;
    wxString GetEngine(const wxProfileDocument& profile) const;
    wxString GetVoice(const wxProfileDocument& profile) const;
    wxString GetVoiceVariant(const wxProfileDocument& profile) const;
    int GetSpeed(const wxProfileDocument& profile) const;
    int GetVolume(const wxProfileDocument& profile) const;
    int GetPitch(const wxProfileDocument& profile) const;
    bool GetHighlightText(const wxProfileDocument& profile) const;
    wxString GetHighlightColour(const wxProfileDocument& profile) const;
    // Milliseconds; 0 for nothing.
    int GetParagraphPauseDuration(const wxProfileDocument& profile) const;
    wxString GetEmulation(const wxProfileDocument& profile) const;
    wxString GetLexiconTags(const wxProfileDocument& profile) const;
    wxString GetLexiconAlphabets(const wxProfileDocument& profile) const;
    bool GetInlinePronunciations(const wxProfileDocument& profile) const;
    bool GetPLSLexicon(const wxProfileDocument& profile) const;
    bool GetCereVoiceLexicon(const wxProfileDocument& profile) const;
    bool GetCereVoiceAbbreviations(const wxProfileDocument& profile) const;
    wxString GetBulletListItemPrefix(const wxProfileDocument& profile) const;
    wxString GetNumberedListItemPrefix(const wxProfileDocument& profile) const;
    bool GetUseImageAltText(const wxProfileDocument& profile) const;
    bool GetUseTableDescriptions(const wxProfileDocument& profile) const;
    wxString GetTableRowPrefix(const wxProfileDocument& profile) const;
    wxString GetTableColumnPrefix(const wxProfileDocument& profile) const;

    void SetGenerateWAV(wxProfileDocument& profile, bool value) const;
    void SetGenerateMP3(wxProfileDocument& profile, bool value) const;
    // -1 stores "(auto)".
    void SetMP3BitRate(wxProfileDocument& profile, int value) const;
    void SetSourceFormat(wxProfileDocument& profile, const wxString& value) const;
    void SetKeepSourceFiles(wxProfileDocument& profile, bool value) const;
    void SetGenerateArchive(wxProfileDocument& profile, bool value) const;
    void SetGeneratePortableArchive(wxProfileDocument& profile, bool value) const;
    void SetEngine(wxProfileDocument& profile, const wxString& value) const;
    void SetVoice(wxProfileDocument& profile, const wxString& value) const;
    void SetVoiceVariant(wxProfileDocument& profile, const wxString& value) const;
    void SetSpeed(wxProfileDocument& profile, int value) const;
    void SetVolume(wxProfileDocument& profile, int value) const;
    void SetPitch(wxProfileDocument& profile, int value) const;
    void SetHighlightText(wxProfileDocument& profile, bool value) const;
    void SetHighlightColour(wxProfileDocument& profile, const wxString& value) const;
    void SetLexiconTags(wxProfileDocument& profile, const wxString& value) const;
    void SetLexiconAlphabets(wxProfileDocument& profile, const wxString& value) const;
    void SetInlinePronunciations(wxProfileDocument& profile, bool value) const;
    void SetPLSLexicon(wxProfileDocument& profile, bool value) const;
    void SetCereVoiceLexicon(wxProfileDocument& profile, bool value) const;
    void SetCereVoiceAbbreviations(wxProfileDocument& profile, bool value) const;

    // The profile a build uses: the one named, else the first; null only for an empty list.
    wxProfileDocument* GetProfileForBuild(const wxString& name) const;

private:
    qbProject* m_owner = nullptr;
};

// The markup a build hands to the engine: the profile's "Speech source format" when it names one;
// else what the engine reads best, the engine being the profile's or else the facade's current
// one: "SSML", "SAPI", "Apple" or "Text", and "HTML" when no engine of that name is registered.
// Without a configuration there is no profile.
wxString GetSpeechMarkupFormat(const qbProject& project, const qbBuildConfiguration* configuration,
                               const wxTextToSpeech& facade);
