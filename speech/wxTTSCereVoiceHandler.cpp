/*
 * Speaks through the CereVoice command-line program and gives CereVoice handlers a common base.
 * The base class answers questions about voices from the shared wxTTSCereVoiceGlobalData list,
 * builds the voice and prosody tags, and opens the settings dialog. The external handler's DoSpeak
 * checks the program, voice and voice file, turns the input into a prepared file, and passes the
 * finished command line to the inherited RunCommand. A failed check is reported as an error code
 * on the owner together with a false result.
 */
#include "speech/wxTTSCereVoiceHandler.h"

#include "speech/wxTTSCereVoiceDialogs.h"
#include "speech/wxTTSCereVoiceVoices.h"
#include "speech/wxTextToSpeech.h"

#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/toplevel.h>

#include <cmath>

wxIMPLEMENT_ABSTRACT_CLASS(wxTTSCereVoiceHandlerBase, wxTTSExternalCommandHandler);
wxIMPLEMENT_DYNAMIC_CLASS(wxTTSCereVoiceExternalHandler, wxTTSCereVoiceHandlerBase);

namespace {

// The engine's own gesture codes; there is no g0001_049, and names repeat.
const wxTTSCereVoiceGesture Gestures[] = {
    {"g0001_001", "tut"},
    {"g0001_002", "tut tut"},
    {"g0001_003", "cough"},
    {"g0001_004", "cough"},
    {"g0001_005", "cough"},
    {"g0001_006", "clear throat"},
    {"g0001_007", "breath in"},
    {"g0001_008", "sharp intake of breath"},
    {"g0001_009", "breath in through teeth"},
    {"g0001_010", "sigh happy"},
    {"g0001_011", "sigh sad"},
    {"g0001_012", "hmm question"},
    {"g0001_013", "hmm yes"},
    {"g0001_014", "hmm thinking"},
    {"g0001_015", "umm"},
    {"g0001_016", "umm"},
    {"g0001_017", "err"},
    {"g0001_018", "err"},
    {"g0001_019", "giggle"},
    {"g0001_020", "giggle"},
    {"g0001_021", "laugh"},
    {"g0001_022", "laugh"},
    {"g0001_023", "laugh"},
    {"g0001_024", "laugh"},
    {"g0001_025", "ah positive"},
    {"g0001_026", "ah negative"},
    {"g0001_027", "yeah question"},
    {"g0001_028", "yeah positive"},
    {"g0001_029", "yeah resigned"},
    {"g0001_030", "sniff"},
    {"g0001_031", "sniff"},
    {"g0001_032", "argh"},
    {"g0001_033", "argh"},
    {"g0001_034", "ugh"},
    {"g0001_035", "ocht"},
    {"g0001_036", "yay"},
    {"g0001_037", "oh positive"},
    {"g0001_038", "oh negative"},
    {"g0001_039", "sarcastic noise"},
    {"g0001_040", "yawn"},
    {"g0001_041", "yawn"},
    {"g0001_042", "snore"},
    {"g0001_043", "snore phew"},
    {"g0001_044", "zzz"},
    {"g0001_045", "raspberry"},
    {"g0001_046", "raspberry"},
    {"g0001_047", "brrr cold"},
    {"g0001_048", "snort"},
    {"g0001_050", "ha ha sarcastic"},
    {"g0001_051", "doh"},
    {"g0001_052", "gasp"},
};

// A ratio with a point whatever the locale.
wxString Ratio(double value)
{
    // Format follows the locale, so 1.5 may come out as 1,50. Replacing the comma gives 1.50 in
    // either case, as the markup needs.
    wxString text = wxString::Format("%.2f", value);
    text.Replace(",", ".");
    return text;
}

void SetError(wxTTSHandler& handler, int code)
{
    // A handler may have no owner. The code is then dropped, and the caller's false result is the
    // only sign of failure.
    if (wxTextToSpeech* owner = handler.GetOwner())
        owner->SetLastError(code);
}

} // namespace

wxTTSCereVoiceHandlerBase::wxTTSCereVoiceHandlerBase(const wxString& name, const wxString& displayName)
    : wxTTSExternalCommandHandler(name, displayName)
{
    wxTTSCereVoiceGlobalData::Get();
    SetDefaults(false);
}

// Puts speed, volume, pitch and the general properties back to their starting values. The voice
// and the program location are left alone, so a constructor can set them before or after this
// call.
void wxTTSCereVoiceHandlerBase::SetDefaults(bool noSubstitutions)
{
    SetSpeed(GetDefaultSpeed());
    SetVolume(GetDefaultVolume());
    SetPitch(GetDefaultPitch());
    SetVoiceVariant("None");
    SetProperty("Input format", wxString("Text"));
    SetProperty("No pronunciation substitutions", noSubstitutions);
    SetProperty("Simplify punctuation", false);
    SetProperty("Text encoding", wxString("utf-8"));
    SetProperty("Web site", wxString("https://www.cereproc.com"));
    SetProperty("Priority", long(0));
}

const wxTTSCereVoiceGesture* wxTTSCereVoiceHandlerBase::GetGestureTable(size_t& count)
{
    count = WXSIZEOF(Gestures);
    return Gestures;
}

wxArrayString wxTTSCereVoiceHandlerBase::GetAvailableVoices() const
{
    wxArrayString names;
    const wxTTSCereVoiceGlobalData& voices = wxTTSCereVoiceGlobalData::Get();
    for (size_t i = 0; i < voices.GetCount(); ++i)
        names.Add(voices.GetVoice(i)->m_name);
    return names;
}

wxString wxTTSCereVoiceHandlerBase::GetDefaultVoice() const
{
    // The first voice in the shared list's own order, which is not sorted here, so changing that
    // order can change the default.
    const wxArrayString voices = GetAvailableVoices();
    return voices.empty() ? wxString() : voices[0];
}

// Returns the codes and appends the matching names to the caller's array. The array has to be
// empty on entry, or the two no longer match index by index. Names repeat, as with the three
// coughs, so only the code identifies a gesture.
wxArrayString wxTTSCereVoiceHandlerBase::GetVocalGestures(wxArrayString& names) const
{
    wxArrayString ids;
    for (const wxTTSCereVoiceGesture& gesture : Gestures) {
        ids.Add(gesture.id);
        names.Add(gesture.name);
    }
    return ids;
}

wxArrayString wxTTSCereVoiceHandlerBase::GetVoiceEmotions() const
{
    wxArrayString emotions;
    for (const char* emotion : {"happy", "sad", "calm", "cross"})
        emotions.Add(emotion);
    return emotions;
}

// Gives one point for an exact match of gender and one for language; empty criteria give none. If
// female and en-GB are wanted, a female en-US voice scores 1 and a female en-GB voice scores 2 and
// wins. With no match at all the result is empty.
wxString wxTTSCereVoiceHandlerBase::FindVoice(const wxString& gender, const wxString& WXUNUSED(age),
                                              const wxString& language, const wxString& WXUNUSED(extra)) const
{
    if (gender.empty() && language.empty())
        return wxString();
    wxString best;
    int bestScore = 0;
    const wxTTSCereVoiceGlobalData& voices = wxTTSCereVoiceGlobalData::Get();
    for (size_t i = 0; i < voices.GetCount(); ++i) {
        const wxTTSCereVoiceVoiceData* voice = voices.GetVoice(i);
        const int score = (!gender.empty() && gender == voice->m_gender ? 1 : 0) +
                          (!language.empty() && language == voice->m_languageIsoCode ? 1 : 0);
        // The strict comparison keeps the earlier voice when scores are equal, and keeps a score
        // of 0 from ever being chosen.
        if (score > bestScore) {
            bestScore = score;
            best = voice->m_name;
        }
    }
    return best;
}

// Called once for the opening tags and once for the closing ones. Both calls work out the same
// conditions from the current settings, so the voice and prosody must not change in between, or
// the tags will not pair up. The sig element lies inside voice and is therefore closed first.
wxString wxTTSCereVoiceHandlerBase::GetVoiceMarkup(bool opening) const
{
    const wxString voice = GetOwner() ? GetOwner()->GetVoice() : GetVoice();
    const int speed = GetSpeed(wxTTS_UNIT_VALUE);
    const int pitch = GetPitch(wxTTS_UNIT_VALUE);
    const int volume = GetVolume(wxTTS_UNIT_VALUE);
    const bool prosody = speed != GetDefaultSpeed() || pitch != GetDefaultPitch() || volume != GetDefaultVolume();
    if (!opening)
        return wxString(prosody ? "</sig>" : "") + wxString(voice.empty() ? "" : "</voice>");

    wxString markup;
    if (!voice.empty())
        markup << "<voice name=\"" << voice << "\">";
    wxArrayString attributes;
    // Values are written relative to the default, so one and a half times the default speed gives
    // rate="1.50". The cast to double prevents an integer division, which would turn that into 1.
    if (speed != GetDefaultSpeed())
        attributes.Add("rate=\"" + Ratio(double(speed) / GetDefaultSpeed()) + "\"");
    if (pitch != GetDefaultPitch())
        attributes.Add("f0=\"" + Ratio(double(pitch) / GetDefaultPitch()) + "\"");
    if (volume != GetDefaultVolume())
        attributes.Add(wxString::Format("amplitude=\"%d\"",
                                        int(std::floor(double(volume) / GetDefaultVolume() + 0.5))));
    // An escape character of 0 switches off the escaping in wxJoin, so the attributes are joined
    // by plain spaces.
    if (!attributes.empty())
        markup << "<sig " << wxJoin(attributes, ' ', 0) << ">";
    return markup;
}

// Reports success without reading anything. With this version the dialogs accept whatever path
// they are given, and the voice gets no name, gender or description from its file.
bool wxTTSCereVoiceHandlerBase::LoadVoiceFile(wxTTSCereVoiceVoiceData& WXUNUSED(voice), bool WXUNUSED(flag))
{
    return true;
}

bool wxTTSCereVoiceHandlerBase::EditSettings(wxWindow* parent, wxTTSSpeechSettings& settings)
{
    if (IsSpeaking())
        Stop();
    // If speech is still running after Stop, the dialog is not opened and the settings stay as
    // they were.
    if (IsSpeaking())
        return false;
    // Changes to the voice list are saved as they are made, whichever way the dialog ends.
    wxTTSCereVoicePropertiesDialog dialog(settings, this, parent ? wxGetTopLevelParent(parent) : nullptr,
                                          _("Properties"));
    if (dialog.ShowModal() != wxID_OK)
        return false;
    settings = dialog.GetSettings();
    return true;
}

wxTTSCereVoiceExternalHandler::wxTTSCereVoiceExternalHandler(const wxString& name, const wxString& displayName)
    : wxTTSCereVoiceHandlerBase(name, displayName)
{
    SetProgramLocation("cerevoice");
    SetVoice(wxString());
    // The base constructor has already set the defaults with substitutions allowed. This second
    // call leaves "No pronunciation substitutions" at true for this handler.
    SetDefaults(true);
    SetDescriptionWithCapabilities(
        _("CereVoice provides high-quality, natural speech. This engine uses an external program provided in the "
          "SDK.") +
        " " + _("Press Properties to add and manage the voices you have installed."));
}

bool wxTTSCereVoiceExternalHandler::HasCapability(int id) const
{
    switch (id) {
    case 1: case 3: case 5: case 6: case 8: case 9: case 10: case 11: case 14: case 17: case 20: case 21: case 22:
    case 23: case 24:
        return true;
    default:
        return false;
    }
}

// The checks run before any file is written, so a missing program, voice or voice file leaves no
// new temporary file behind. Each has its own error code.
bool wxTTSCereVoiceExternalHandler::DoSpeak(const wxString& input, bool isFile, int speakFlags,
                                            const wxString& wavFile)
{
    if (IsSpeaking())
        Stop();
    // Comes after Stop, because a running program may still be reading the file from the previous
    // call.
    DeleteTransformedFile();
    SetSpeakFlags(speakFlags);
    if (HasCapability(wxTTS_CAP_PROGRAM_LOCATION) && GetProgramLocation().empty()) {
        SetError(*this, wxTTS_ERROR_ENGINE_NOT_INSTALLED);
        return false;
    }
    const wxTTSCereVoiceVoiceData* voice = wxTTSCereVoiceGlobalData::Get().FindVoiceByName(GetVoice());
    if (!voice) {
        SetError(*this, wxTTS_ERROR_UNKNOWN_VOICE);
        return false;
    }
    if (voice->m_location.empty() || !wxFileName::FileExists(voice->m_location)) {
        SetError(*this, wxTTS_ERROR_VOICE_PROBLEM);
        return false;
    }
    // HTML is converted to speech markup, SSML and Native input goes through without a
    // transformation, and any other format, such as the default Text, is wrapped in markup.
    int options = GetSpeakOptions(0);
    const wxString format = GetPropertyString("Input format");
    if (format == "HTML")
        options |= wxTTS_SPEAK_SSML_OUTPUT | wxTTS_SPEAK_NUMBER_LISTS;
    else if (format == "SSML" || format == "Native")
        options |= wxTTS_SPEAK_NO_TRANSFORM;
    else
        options |= wxTTS_SPEAK_WRAP_SSML;
    // A text goes to the program as escaped speech markup in a temporary file of its own, never
    // as an argument and never under a shared fixed name.
    const wxString prepared = PrepareSpeechInput(input, isFile, options, format == "SSML" || format == "Native");
    if (prepared.empty() || !wxFileName::FileExists(prepared)) {
        SetError(*this, wxTTS_ERROR_FILE_NOT_FOUND);
        return false;
    }
    wxArrayString arguments;
    arguments.Add(GetProgramLocation());
    // For a sound file the program writes under a partial name, and RunCommand receives both that
    // name and the final one. When speaking aloud both are empty and -o is left out.
    const wxString partial = wavFile.empty() ? wxString() : PartialAudioName(wavFile);
    if (!partial.empty()) {
        arguments.Add("-o");
        arguments.Add(partial);
    }
    // The last two arguments have no option names, so their order counts: first the voice file,
    // then the prepared text.
    arguments.Add(voice->m_location);
    arguments.Add(prepared);
    return RunCommand(arguments, speakFlags, wavFile, partial);
}
