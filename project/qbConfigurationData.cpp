/*
 * Copies option sets and refreshes the two voice lists when the speech engine option changes. All
 * configurations share one installed source; without it, or with text to speech off, a change
 * passes through untouched.
 */
#include "project/qbConfigurationData.h"

wxIMPLEMENT_CLASS(qbConfigurationData, wxPropertyEditorData);

namespace {

qbSpeechVoiceSource*& SpeechVoiceSource()
{
    static qbSpeechVoiceSource* source = nullptr;
    return source;
}

// True when the choices were replaced.
bool ReplaceChoices(tlProperty* option, const wxArrayString& choices)
{
    if (!option || option->GetChoices() == choices)
        return false;
    option->SetChoices(choices);
    return true;
}

} // namespace

// The base is default-constructed rather than copied, so that only the properties come across.
qbConfigurationData::qbConfigurationData(const qbConfigurationData& other) : wxPropertyEditorData()
{
    GetProperties() = other.GetProperties();
}

qbConfigurationData& qbConfigurationData::operator=(const qbConfigurationData& other)
{
    if (this != &other)
        GetProperties() = other.GetProperties();
    return *this;
}

void qbConfigurationData::SetSpeechVoiceSource(qbSpeechVoiceSource* source)
{
    SpeechVoiceSource() = source;
}

qbSpeechVoiceSource* qbConfigurationData::GetSpeechVoiceSource()
{
    return SpeechVoiceSource();
}

bool qbConfigurationData::PropertyChanged(tlProperty* option, const wxVariant&, bool)
{
    const qbSpeechVoiceSource* source = SpeechVoiceSource();
    if (!source || !option || !source->IsTextToSpeechEnabled() || option->GetName() != "Speech engine")
        return true;

    wxString engine = option->GetValueAsString();
    // An empty or automatic choice stands for the engine in use now; that may be empty too, and
    // then no voices are looked up.
    if (engine.empty() || engine == "(auto)")
        engine = source->GetEngineName();

    wxArrayString voices, variants;
    // Only a listed engine, matched with case, is asked. For an unlisted one both arrays stay
    // empty, so the choices shrink to "(auto)" alone.
    if (!engine.empty() && engine != "(auto)" &&
        source->GetEngineNames().Index(engine, true) != wxNOT_FOUND &&
        !source->GetVoices(engine, voices, variants)) {
        voices.Clear();
        variants.Clear();
    }
    voices.Insert("(auto)", 0);
    variants.Insert("(auto)", 0);
    ReplaceChoices(FindProperty("Speech voice"), voices);
    ReplaceChoices(FindProperty("Speech voice variant"), variants);
    return true;
}
