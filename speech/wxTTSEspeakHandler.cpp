/*
 * Drives the espeak-ng command-line program as a speech engine. The constructor fills the property
 * list that BuildArguments later reads, so a changed property takes effect at the next run.
 * DoSpeak leaves stopping, input preparation and running to the base class and supplies just the
 * argument list. Voice names come from the files of a voices folder when a data location is set,
 * and otherwise from the program's own listing.
 */
#include "speech/wxTTSEspeakHandler.h"

#include "foundation/OutsidePrograms.h"
#include "speech/wxTextToSpeech.h"
#include "speech/wxTTSTransformer.h"

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/tokenzr.h>

wxIMPLEMENT_DYNAMIC_CLASS(wxTTSEspeakHandler, wxTTSExternalCommandHandler);

namespace {

struct Variant
{
    const char* name;
    const char* suffix;
};

const Variant Variants[] = {
    {"None", ""},          {"Male 1", "+m1"},   {"Male 2", "+m2"},     {"Male 3", "+m3"},    {"Male 4", "+m4"},
    {"Male 5", "+m5"},     {"Male 6", "+m6"},   {"Female 1", "+f1"},   {"Female 2", "+f2"},  {"Female 3", "+f3"},
    {"Female 4", "+f4"},   {"Whisper", "+whisper"}, {"Croak", "+croak"},
};

// A name the table lacks gives an empty suffix, just as "None" does, so the voice is then used
// unchanged. "Female 2" gives "+f2".
wxString VariantSuffix(const wxString& variant)
{
    for (const Variant& entry : Variants)
        if (variant == entry.name)
            return entry.suffix;
    return wxString();
}

void AddPlainFiles(const wxString& folder, wxArrayString& names)
{
    wxDir dir(folder);
    if (!dir.IsOpened())
        return;
    wxString name;
    for (bool more = dir.GetFirst(&name, wxString(), wxDIR_FILES); more; more = dir.GetNext(&name))
        names.Add(name);
}

} // namespace

wxTTSEspeakHandler::wxTTSEspeakHandler() : wxTTSExternalCommandHandler("eSpeak", _("eSpeak"))
{
    SetPackageName("espeak-ng");
    SetProgramLocation("espeak-ng");
    // The casts pick the overload: a bare string literal would convert to bool before wxString,
    // and a plain int would be ambiguous between the numeric overloads.
    SetProperty("Voice", wxString("en"));
    SetProperty("Speed", long(235));
    SetProperty("Volume", long(100));
    SetProperty("Pitch", long(50));
    SetProperty("Voice variant", wxString("None"));
    SetProperty("Input format", wxString("Text"));
    SetProperty("No pronunciation substitutions", false);
    SetProperty("Simplify punctuation", false);
    SetProperty("Text encoding", wxString("utf-8"));
    SetProperty("Web site", wxString("https://github.com/espeak-ng/espeak-ng"));
    SetProperty("Priority", long(0));
    SetProperty("8 bit encoding", false);
    SetProperty("Quiet operation", false);
    SetProperty("No final pause", false);
    // The capability lines are built here through HasCapability. During construction that call
    // reaches this class's version, not one of a class derived from it.
    SetDescriptionWithCapabilities(_("eSpeak is a relatively low-quality solution but is free and widely available. "
                                     "This engine uses the external program 'espeak-ng'."));
}

bool wxTTSEspeakHandler::HasCapability(int id) const
{
    switch (id)
    {
    case 1: case 2: case 3: case 5: case 6: case 7: case 8: case 9: case 10: case 11: case 14: case 17:
        return true;
    default:
        return false;
    }
}

void wxTTSEspeakHandler::SetProgramLocation(const wxString& path)
{
    SetProperty("Program location", path);
    // A data location that is already set wins, so a later program path does not replace it.
    if (path.empty() || !GetDataLocation().empty())
        return;
    wxLogNull quiet;
    const size_t slash = path.find_last_of("/\\");
    // "/opt/tts/bin/espeak-ng" leaves "/opt/tts/bin", and the path below normalizes to
    // "/opt/tts/espeak-data/voices". It becomes the data location just when that folder exists.
    const wxString folder = slash == wxString::npos ? wxString() : path.Left(slash);
    wxFileName voices(folder + "/../espeak-data/voices");
    voices.Normalize(wxPATH_NORM_ENV_VARS | wxPATH_NORM_DOTS | wxPATH_NORM_TILDE | wxPATH_NORM_ABSOLUTE
                     | wxPATH_NORM_LONG | wxPATH_NORM_SHORTCUT);
    if (wxFileName::DirExists(voices.GetFullPath()))
        SetDataLocation(voices.GetFullPath());
}

wxArrayString wxTTSEspeakHandler::GetAvailableVoices() const
{
    wxArrayString voices;
    const wxString folder = GetDataLocation();
    if (!folder.empty())
    {
        // A set folder that does not exist gives an empty list; the program is not asked in its
        // place.
        if (!wxFileName::DirExists(folder))
            return voices;
        AddPlainFiles(folder, voices);
        wxDir dir(folder);
        wxString name;
        // One level of subfolders is read too, and their files are listed by bare name, without
        // the subfolder.
        for (bool more = dir.IsOpened() && dir.GetFirst(&name, wxString(), wxDIR_DIRS); more;
             more = dir.GetNext(&name))
            if (name != "!v" && name != "mb" && name != "test")
                AddPlainFiles(folder + "/" + name, voices);
        voices.Sort();
        return voices;
    }
    // The packaged program keeps its voices compiled in; it lists them itself.
    wxArrayString arguments, output, errors;
    arguments.Add(GetProgramLocation());
    arguments.Add("--voices");
    if (!CanStartProgram(arguments) || RunArgumentsCaptured(arguments, output, errors, true) != 0)
        return voices;
    voices = ParseVoiceList(output);
    voices.Sort();
    return voices;
}

wxArrayString wxTTSEspeakHandler::ParseVoiceList(const wxArrayString& lines)
{
    wxArrayString voices;
    for (const wxString& line : lines)
    {
        // wxTOKEN_STRTOK joins runs of blanks, so padding yields no empty columns: " 5  en-gb  M"
        // gives "5", "en-gb" and "M", and the second is the voice. The heading line starts with
        // "Pty".
        wxArrayString columns = wxStringTokenize(line, " \t", wxTOKEN_STRTOK);
        if (columns.size() < 2 || columns[0] == "Pty")
            continue;
        if (voices.Index(columns[1], true) == wxNOT_FOUND)
            voices.Add(columns[1]);
    }
    return voices;
}

wxArrayString wxTTSEspeakHandler::GetVoiceVariants() const
{
    wxArrayString names;
    for (const Variant& entry : Variants)
        names.Add(entry.name);
    return names;
}

wxArrayString wxTTSEspeakHandler::BuildArguments(const wxString& preparedFile, const wxString& wavFile) const
{
    wxArrayString arguments;
    arguments.Add(GetProgramLocation());
    const wxString voice = GetVoice();
    // A voice is a name, never an option: one that starts like an option is left out.
    if (!voice.empty() && !voice.StartsWith("-"))
    {
        arguments.Add("-v");
        // Voice and variant travel as one value: "en" with "Female 2" becomes "en+f2".
        arguments.Add(voice + VariantSuffix(GetVoiceVariant()));
    }
    // A value of -1 means not set: the option is left out and the program uses its own default.
    const auto addNumber = [&arguments](const char* option, long value) {
        if (value == -1)
            return;
        arguments.Add(option);
        arguments.Add(wxString::Format("%ld", value));
    };
    addNumber("-s", GetPropertyLong("Speed"));
    addNumber("-a", GetPropertyLong("Volume"));
    addNumber("-p", GetPropertyLong("Pitch"));
    if (GetPropertyBool("8 bit encoding"))
        arguments.Add("-b");
    // The prepared input is speech markup even for plain text, so the program has to interpret
    // tags on every run.
    arguments.Add("-m");
    if (GetPropertyBool("Quiet operation"))
        arguments.Add("-q");
    if (GetPropertyBool("No final pause"))
        arguments.Add("-z");
    if (!wavFile.empty())
    {
        arguments.Add("-w");
        arguments.Add(wavFile);
    }
    arguments.Add("-f");
    arguments.Add(preparedFile);
    return arguments;
}

bool wxTTSEspeakHandler::DoSpeak(const wxString& input, bool isFile, int speakFlags, const wxString& wavFile)
{
    return SpeakMarkup(input, isFile, speakFlags, wavFile, wxTTS_SPEAK_REMOVE_XML_HEADER,
                       [this](const wxString& prepared, const wxString& wav) { return BuildArguments(prepared, wav); });
}
