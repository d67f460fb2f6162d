#pragma once

// The CereVoice engine: an outside program run once per utterance with the voice file of the
// chosen voice. The base holds what does not depend on how the program is run (the shared voice
// list, the voice and prosody markup, gestures and emotions, ranges, the properties dialog); the
// external handler runs the program.

#include "speech/wxTTSExternalCommandHandler.h"

struct wxTTSCereVoiceGesture
{
    const char* id;
    const char* name;
};

class wxTTSCereVoiceVoiceData;

class wxTTSCereVoiceHandlerBase : public wxTTSExternalCommandHandler
{
public:
    wxTTSCereVoiceHandlerBase(const wxString& name = wxString(), const wxString& displayName = wxString());

    bool EditSettings(wxWindow* parent, wxTTSSpeechSettings& settings) override;
    wxString GetDefaultVoice() const override;
    wxArrayString GetAvailableVoices() const override;
    wxArrayString GetVoiceVariants() const override { return wxArrayString(); }
    wxArrayString GetVocalGestures(wxArrayString& names) const override;
    wxArrayString GetVoiceEmotions() const override;
    wxString GetDefaultVoiceVariant() const override { return "None"; }
    wxString GetPhonemeAlphabets() const override { return "cerevoice*"; }
    wxString FindVoice(const wxString& gender, const wxString& age, const wxString& language,
                       const wxString& extra) const override;
    int GetMinSpeed() const override { return 0; }
    int GetMaxSpeed() const override { return 20; }
    int GetDefaultSpeed() const override { return 10; }
    int GetMinVolume() const override { return 0; }
    int GetMaxVolume() const override { return 20; }
    int GetDefaultVolume() const override { return 10; }
    int GetMinPitch() const override { return 0; }
    int GetMaxPitch() const override { return 20; }
    int GetDefaultPitch() const override { return 10; }
    wxString GetVoiceMarkup(bool opening) const override;

    void ClearNames() { m_names.clear(); }
    bool HasName(const wxString& name) const { return m_names.Index(name, true) != wxNOT_FOUND; }
    void AddName(const wxString& name)
    {
        if (!HasName(name))
            m_names.Add(name);
    }

    // Where a voice file is accepted before its record is added or changed.
    virtual bool LoadVoiceFile(wxTTSCereVoiceVoiceData& voice, bool flag);

    static const wxTTSCereVoiceGesture* GetGestureTable(size_t& count);

protected:
    // The defaults and properties both handlers set; the external one gives its own substitution rule.
    void SetDefaults(bool noSubstitutions);

private:
    wxArrayString m_names;

    wxDECLARE_ABSTRACT_CLASS(wxTTSCereVoiceHandlerBase);
};

class wxTTSCereVoiceExternalHandler : public wxTTSCereVoiceHandlerBase
{
public:
    wxTTSCereVoiceExternalHandler(const wxString& name = "CereVoice", const wxString& displayName = "CereVoice");

    bool HasCapability(int id) const override;
    bool DoSpeak(const wxString& input, bool isFile, int speakFlags, const wxString& wavFile) override;

    wxDECLARE_DYNAMIC_CLASS(wxTTSCereVoiceExternalHandler);
};
