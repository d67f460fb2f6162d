/*
 * Speaks text by running the Cepstral swift program on a file of prepared markup. The constructor
 * sets the properties, and BuildArguments reads them back when it makes the command line. DoSpeak
 * hands that builder to the inherited SpeakMarkup as a callback, because the names of the prepared
 * file and the sound file are arguments of the call. Voices are the subfolders of the data
 * location.
 */
#include "speech/wxTTSCepstralHandler.h"

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/intl.h>

wxIMPLEMENT_DYNAMIC_CLASS(wxTTSCepstralHandler, wxTTSExternalCommandHandler);

wxTTSCepstralHandler::wxTTSCepstralHandler() : wxTTSExternalCommandHandler("Cepstral", _("Cepstral"))
{
    SetProgramLocation("swift");
    SetDescriptionWithCapabilities(_("This engine uses the Cepstral 'swift' command-line program."));
    SetProperty("Voice", wxString());
    SetProperty("Speed", long(235));
    SetProperty("Volume", long(50));
    SetProperty("Pitch", long(50));
    SetProperty("Voice variant", wxString("None"));
    SetProperty("Input format", wxString("Text"));
    SetProperty("No pronunciation substitutions", false);
    SetProperty("Simplify punctuation", false);
    SetProperty("Text encoding", wxString("utf-8"));
    SetProperty("Web site", wxString("https://www.cepstral.com"));
    SetProperty("Priority", long(0));
}

bool wxTTSCepstralHandler::HasCapability(int id) const
{
    switch (id)
    {
    case 1: case 2: case 3: case 5: case 6: case 8: case 9: case 10: case 11: case 14: case 17:
        return true;
    default:
        return false;
    }
}

wxArrayString wxTTSCepstralHandler::GetAvailableVoices() const
{
    wxArrayString voices;
    const wxString folder = GetDataLocation();
    if (folder.empty() || !wxFileName::DirExists(folder))
        return voices;
    wxDir dir(folder);
    wxString name;
    for (bool more = dir.IsOpened() && dir.GetFirst(&name, wxString(), wxDIR_DIRS); more; more = dir.GetNext(&name))
        voices.Add(name);
    // The order in which a directory is read is not fixed. Sorting keeps GetDefaultVoice, which
    // takes the first entry, from changing between calls.
    voices.Sort();
    return voices;
}

wxString wxTTSCepstralHandler::GetDefaultVoice() const
{
    const wxArrayString voices = GetAvailableVoices();
    return voices.empty() ? wxString() : voices[0];
}

wxArrayString wxTTSCepstralHandler::BuildArguments(const wxString& preparedFile, const wxString& wavFile) const
{
    wxArrayString arguments;
    arguments.Add(GetProgramLocation());
    const wxString voice = GetVoice();
    // An empty voice adds no option. A name that starts with a hyphen is left out too, as the
    // program could take it for an option.
    if (!voice.empty() && !voice.StartsWith("-"))
    {
        arguments.Add("-n");
        arguments.Add(voice);
    }
    const long speed = GetPropertyLong("Speed");
    const long volume = GetPropertyLong("Volume");
    const long pitch = GetPropertyLong("Pitch");
    // For speed, volume and pitch, -1 means that the option is left out and the program's own
    // setting stands.
    if (speed != -1)
        arguments.Add("-p"), arguments.Add(wxString::Format("speech/rate=%ld", speed));
    if (volume != -1)
        arguments.Add("-p"), arguments.Add(wxString::Format("audio/volume=%ld", volume));
    // The range 0 to 100 becomes a factor around 1: 50 gives 1, 100 gives 2 and 25 gives 0.5.
    // FromCDouble writes a decimal point whatever the locale.
    if (pitch != -1)
        arguments.Add("-p"), arguments.Add("speech/pitch/shift=" + wxString::FromCDouble(pitch / 50.0));
    arguments.Add("-m");
    arguments.Add("ssml");
    if (HasProperty("Text encoding") && !GetPropertyString("Text encoding").StartsWith("-"))
    {
        arguments.Add("-e");
        arguments.Add(GetPropertyString("Text encoding"));
    }
    if (!wavFile.empty())
    {
        arguments.Add("-o");
        arguments.Add(wavFile);
    }
    arguments.Add("-f");
    arguments.Add(preparedFile);
    return arguments;
}

bool wxTTSCepstralHandler::DoSpeak(const wxString& input, bool isFile, int speakFlags, const wxString& wavFile)
{
    return SpeakMarkup(input, isFile, speakFlags, wavFile, wxTTS_SPEAK_NO_TRANSFORM,
                       [this](const wxString& prepared, const wxString& wav) { return BuildArguments(prepared, wav); });
}
