/*
 * Keeps the registered CereVoice voices in one process-wide list and moves it between memory and a
 * voices file. The first call to Get makes the list and fills it from the path set beforehand;
 * later callers share the same records through plain pointers that the list still owns. Loading
 * and saving use one layout of named values: a group holding the voice count, then a group per
 * voice, each closed by an end mark. A new attribute therefore needs the same name in LoadVoices
 * and SaveVoices.
 */
#include "speech/wxTTSCereVoiceVoices.h"

#include "foundation/wxVariantStream.h"

#include <wx/datstrm.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/wfstream.h>

#include <algorithm>

wxIMPLEMENT_DYNAMIC_CLASS(wxTTSCereVoiceVoiceData, wxObject);
wxIMPLEMENT_DYNAMIC_CLASS(wxTTSCereVoiceGlobalData, wxObject);

std::unique_ptr<wxTTSCereVoiceGlobalData> wxTTSCereVoiceGlobalData::sm_instance;
// Has to be set before the first Get. A later change does not touch a list already made, until
// Reset drops it and Get reads again.
wxString wxTTSCereVoiceGlobalData::sm_voicesFilePath;

namespace {

// Nobody registers more voices; a larger count comes from a damaged file.
constexpr long MaxVoices = 10000;

} // namespace

// Compares all eight attributes, the file location included; text must match exactly, case and
// all.
bool wxTTSCereVoiceVoiceData::operator==(const wxTTSCereVoiceVoiceData& other) const
{
    return m_name == other.m_name && m_gender == other.m_gender && m_location == other.m_location &&
           m_languageIsoCode == other.m_languageIsoCode && m_countryIsoCode == other.m_countryIsoCode &&
           m_country == other.m_country && m_region == other.m_region && m_sampleRate == other.m_sampleRate;
}

// Skips empty values together with their labels. With untranslated labels, a voice named Anna with
// only a sample rate of 22050 gives "Name: Anna, Sample rate: 22050Hz"; a rate of 0 counts as
// unknown and is left out.
wxString wxTTSCereVoiceVoiceData::GetPropertiesText() const
{
    const std::pair<wxString, wxString> pairs[] = {
        {_("Name"), m_name},
        {_("Gender"), m_gender},
        {_("Language") + wxString(" (ISO)"), m_languageIsoCode},
        {_("Country") + wxString(" (ISO)"), m_countryIsoCode},
        {_("Country"), m_country},
        {_("Region"), m_region},
        {_("Sample rate"), m_sampleRate > 0 ? wxString::Format("%dHz", m_sampleRate) : wxString()},
    };
    wxString text;
    for (const auto& [label, value] : pairs) {
        if (value.empty())
            continue;
        if (!text.empty())
            text += ", ";
        text += label + ": " + value;
    }
    return text;
}

wxTTSCereVoiceGlobalData& wxTTSCereVoiceGlobalData::Get()
{
    if (!sm_instance) {
        sm_instance = std::make_unique<wxTTSCereVoiceGlobalData>();
        // The result of loading is not looked at: without a usable file the list simply starts
        // empty.
        if (!sm_voicesFilePath.empty() && wxFileName::FileExists(sm_voicesFilePath))
            sm_instance->LoadVoices(sm_voicesFilePath);
    }
    return *sm_instance;
}

bool wxTTSCereVoiceGlobalData::LoadVoices(const wxString& path)
{
    // A missing file is an answer, not an error to show.
    if (!wxFileName::FileExists(path))
        return false;
    wxLogNull quiet;
    wxFFileInputStream file(path);
    if (!file.IsOk())
        return false;
    // Reached only once the file is open, so a failed open keeps the old voices. Pointers handed
    // out earlier by FindVoiceByName or GetVoice end here.
    Clear();
    wxDataInputStream data(file, wxConvUTF8);
    wxVariantStream stream(&file, &data);
    long count = 0;
    wxVariant variant;
    // Reads the leading group up to its end mark. Values with other names are passed over, and
    // without a count the list stays empty.
    while (stream.ReadVariant(variant)) {
        if (variant.GetName() == "voice-count")
            count = variant.GetLong();
        variant.MakeNull();
    }
    // A count of -3 becomes 0 and one of 25000 becomes 10000, so a bad number cannot drive the
    // loop below.
    count = std::clamp(count, 0L, MaxVoices);
    for (long i = 0; i < count; ++i) {
        auto voice = std::make_unique<wxTTSCereVoiceVoiceData>();
        // A file that ends early leaves the voices after it empty, as they were counted.
        while (file.IsOk() && !file.Eof() && stream.ReadVariant(variant)) {
            const wxString name = variant.GetName();
            if (name == "voice-sample-rate")
                voice->m_sampleRate = int(std::clamp(variant.GetLong(), 0L, 10000000L));
            else if (wxString* field = name == "voice-name"           ? &voice->m_name
                                       : name == "voice-location"     ? &voice->m_location
                                       : name == "voice-language-iso" ? &voice->m_languageIsoCode
                                       : name == "voice-country-iso"  ? &voice->m_countryIsoCode
                                       : name == "voice-country"      ? &voice->m_country
                                       : name == "voice-region"       ? &voice->m_region
                                       : name == "voice-gender"       ? &voice->m_gender
                                                                      : nullptr)
                *field = variant.GetString();
            variant.MakeNull();
        }
        m_voices.push_back(std::move(voice));
    }
    return true;
}

bool wxTTSCereVoiceGlobalData::SaveVoices(const wxString& path) const
{
    wxLogNull quiet;
    wxFFileOutputStream file(path);
    if (!file.IsOk())
        return false;
    wxDataOutputStream data(file, wxConvUTF8);
    wxVariantStream stream(&file, &data);
    // The count goes first and in a group of its own, because the loader must know it before it
    // reads a voice.
    stream.WriteLong(long(m_voices.size()), "voice-count");
    stream.WriteEnd();
    for (const auto& voice : m_voices) {
        stream.WriteString(voice->m_name, "voice-name");
        stream.WriteString(voice->m_location, "voice-location");
        stream.WriteString(voice->m_languageIsoCode, "voice-language-iso");
        stream.WriteString(voice->m_countryIsoCode, "voice-country-iso");
        stream.WriteString(voice->m_country, "voice-country");
        stream.WriteString(voice->m_region, "voice-region");
        stream.WriteString(voice->m_gender, "voice-gender");
        stream.WriteLong(voice->m_sampleRate, "voice-sample-rate");
        stream.WriteEnd();
    }
    // Closing flushes buffered data, so a write error that shows up only then still makes the save
    // fail.
    return file.Close();
}

// The list keeps ownership: the pointer is good until that voice is removed or the list is
// cleared, reloaded or reset.
wxTTSCereVoiceVoiceData* wxTTSCereVoiceGlobalData::FindVoiceByName(const wxString& name) const
{
    for (const auto& voice : m_voices)
        if (voice->m_name == name)
            return voice.get();
    return nullptr;
}

bool wxTTSCereVoiceGlobalData::FindInstalledVoices(wxTTSCereVoiceHandlerBase* WXUNUSED(handler))
{
    return false;
}
