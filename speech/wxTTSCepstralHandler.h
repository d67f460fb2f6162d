#pragma once

// The Cepstral engine through its command-line program. Every text goes to it as escaped speech
// markup in a file, never on its command line.

#include "speech/wxTTSExternalCommandHandler.h"

class wxTTSCepstralHandler : public wxTTSExternalCommandHandler
{
public:
    wxTTSCepstralHandler();

    bool HasCapability(int id) const override;
    wxArrayString GetAvailableVoices() const override;
    wxString GetDefaultVoice() const override;
    wxString GetDefaultVoiceVariant() const override { return "None"; }
    wxString GetPhonemeAlphabets() const override { return "cepstral"; }
    int GetMinSpeed() const override { return 80; }
    int GetMaxSpeed() const override { return 390; }
    int GetMinVolume() const override { return 0; }
    int GetMaxVolume() const override { return 100; }
    int GetMinPitch() const override { return 0; }
    int GetMaxPitch() const override { return 100; }

    wxArrayString BuildArguments(const wxString& preparedFile, const wxString& wavFile) const;
    bool DoSpeak(const wxString& input, bool isFile, int speakFlags, const wxString& wavFile) override;

    wxDECLARE_DYNAMIC_CLASS(wxTTSCepstralHandler);
};
