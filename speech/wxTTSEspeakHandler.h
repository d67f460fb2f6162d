#pragma once

// The free eSpeak engine through its command-line program. Every text goes to it as escaped
// speech markup in a file, never on its command line.

#include "speech/wxTTSExternalCommandHandler.h"

class wxTTSEspeakHandler : public wxTTSExternalCommandHandler
{
public:
    wxTTSEspeakHandler();

    bool HasCapability(int id) const override;
    void SetProgramLocation(const wxString& path) override;
    wxArrayString GetAvailableVoices() const override;
    wxString GetDefaultVoice() const override { return "en"; }
    wxArrayString GetVoiceVariants() const override;
    wxString GetDefaultVoiceVariant() const override { return "None"; }
    wxString GetPhonemeAlphabets() const override { return "espeak"; }
    int GetMinSpeed() const override { return 80; }
    int GetMaxSpeed() const override { return 390; }
    int GetMinVolume() const override { return 0; }
    int GetMaxVolume() const override { return 200; }
    int GetMinPitch() const override { return 0; }
    int GetMaxPitch() const override { return 100; }

    // The argument list of one run: text is spoken from the prepared file, WAV written when named.
    wxArrayString BuildArguments(const wxString& preparedFile, const wxString& wavFile) const;
    bool DoSpeak(const wxString& input, bool isFile, int speakFlags, const wxString& wavFile) override;

    // The voices the program lists, for when no voices folder is set.
    static wxArrayString ParseVoiceList(const wxArrayString& lines);

    wxDECLARE_DYNAMIC_CLASS(wxTTSEspeakHandler);
};
