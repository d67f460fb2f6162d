#pragma once

// A build configuration's options as the property editor edits them: the configuration holds one
// by value, so a changed row is a changed option. It keeps the voice choices in step with the
// chosen speech engine, asked through a source the application installs.

#include "richtextutils/wxPropertyEditorData.h"

// What the configuration needs to know of the speech engines.
class qbSpeechVoiceSource
{
public:
    virtual ~qbSpeechVoiceSource() = default;
    // The advanced setting "Text to speech".
    virtual bool IsTextToSpeechEnabled() const = 0;
    virtual wxArrayString GetEngineNames() const = 0;
    // The engine in use now; empty for none.
    virtual wxString GetEngineName() const = 0;
    // False when the engine has no handler; the lists are then left alone.
    virtual bool GetVoices(const wxString& engine, wxArrayString& voices, wxArrayString& variants) const = 0;
    // The engine's vocal gestures with a label each where it has them; false without the engine.
    virtual bool GetVocalGestures(const wxString& /*engine*/, wxArrayString& /*names*/,
                                  wxArrayString& /*labels*/) const
    {
        return false;
    }
    // The engine's voice emotions; false without the engine.
    virtual bool GetVoiceEmotions(const wxString& /*engine*/, wxArrayString& /*emotions*/) const { return false; }
};

class qbConfigurationData : public wxPropertyEditorData
{
public:
    qbConfigurationData() = default;
    // The options are copied deeply; the event handling of the copy is its own.
    qbConfigurationData(const qbConfigurationData& other);
    qbConfigurationData& operator=(const qbConfigurationData& other);

    // A changed "Speech engine" gives "Speech voice" and "Speech voice variant" the engine's
    // voices and variants after "(auto)"; their values stay as they are.
    bool PropertyChanged(tlProperty* option, const wxVariant& oldValue, bool edited) override;

    // Not owned; null (the default) leaves the voice choices alone.
    static void SetSpeechVoiceSource(qbSpeechVoiceSource* source);
    static qbSpeechVoiceSource* GetSpeechVoiceSource();

    wxDECLARE_CLASS(qbConfigurationData);
};
