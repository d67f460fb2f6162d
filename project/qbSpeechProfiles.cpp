/*
 * Builds the property set of a speech profile, offers live choices for it, and turns a finished
 * profile into settings for the speech engine and options for the SSML writer. The property names
 * tie these parts together: InitialiseProfile adds a property under a name, and the choice lookup,
 * getters and setters find it by the same text. A value of "(auto)" leaves the decision to
 * settings outside the profile, and the numeric getters report it as -1. A list owned by a project
 * submits an undo record before a property changes and marks the project modified afterwards.
 */
#include "project/qbSpeechProfiles.h"

#include "formats/wxRichTextSSMLHandler.h"
#include "project/ProjectAppServices.h"
#include "project/qbConfigurationData.h"
#include "project/qbProject.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbProjectUndoScope.h"
#include "speech/wxTextToSpeech.h"

#include <wx/intl.h>
#include <wx/tokenzr.h>

namespace {

// Not passed through _(), so the name is the same in every interface language and a lookup by name
// keeps working.
const char* const kDefaultProfileName = "Default Speech Profile";

// Puts one space between the pieces, so each sentence of a help text stays a separate translation.
wxString Joined(std::initializer_list<wxString> pieces)
{
    wxString text;
    for (const wxString& piece : pieces) {
        if (!text.empty())
            text += ' ';
        text += piece;
    }
    return text;
}

// A function and not a constant, so the translation is looked up at each call and not during
// static initialisation, before a language can be chosen.
wxString AutoHelp()
{
    return _("A value of (auto) uses the value specified in Preferences.");
}

wxArrayString Choices(std::initializer_list<const char*> items)
{
    wxArrayString choices;
    for (const char* item : items)
        choices.Add(item);
    return choices;
}

// Shared by speed, volume and pitch. All three are editable choices, so these entries are
// suggestions and not the allowed range.
wxArrayString PercentChoices()
{
    return Choices({"(auto)", "50%", "75%", "100%"});
}

// The number at the start of the text, 0 when there is none; "75%" reads as 75.
int SpeechNumber(const wxString& text)
{
    long value = 0;
    // Trim changes the string it is called on, hence the copy of the const argument; false trims
    // the left side.
    const wxString trimmed = wxString(text).Trim(false);
    size_t end = 0;
    if (end < trimmed.size() && (trimmed[end] == '-' || trimmed[end] == '+'))
        ++end;
    while (end < trimmed.size() && trimmed[end] >= '0' && trimmed[end] <= '9')
        ++end;
    // ToLong rejects text with anything after the number, so just the sign and digits are passed.
    // For " 75%" the trimmed text is "75%", end stops at 2 and the result is 75. For "fast" end
    // stays 0, the conversion of the empty text fails and the result is 0, as it is for a lone
    // sign.
    if (!trimmed.Left(end).ToLong(&value))
        return 0;
    return static_cast<int>(value);
}

// Empty text and "(auto)" both become -1, which keeps them apart from a real 0. Other text without
// a leading number gives 0, not -1, and a typed "-1" can't be told from automatic.
int AutoNumber(const wxString& text)
{
    if (text.empty() || text == wxS("(auto)"))
        return -1;
    return SpeechNumber(text);
}

// The reverse of AutoNumber, used by the numeric setters: -1 is stored as "(auto)" and 96 as "96",
// with no unit or percent sign.
wxString AutoText(int value)
{
    return value == -1 ? wxString("(auto)") : wxString::Format("%d", value);
}

// Property creation, choice lookup and the accessors must all use identical text for these names,
// so they share these constants.
const char* const kEngine = "Speech engine";
const char* const kVoice = "Speech voice";
const char* const kVariant = "Speech voice variant";

// A missing voice source counts as speech being switched off.
bool TextToSpeechOn()
{
    const qbSpeechVoiceSource* source = qbConfigurationData::GetSpeechVoiceSource();
    return source && source->IsTextToSpeechEnabled();
}

} // namespace

bool qbSpeechProfiles::AddDefaultProfiles()
{
    wxProfileDocument profile(kDefaultProfileName, "The default profile.");
    // The properties are filled in before the profile is handed over, so the list receives a
    // complete one.
    InitialiseProfile(&profile);
    AddProfile(profile);
    return true;
}

// Has nothing to do: the undo record is made in PropertyChanging, and DataChanged marks the
// project modified.
bool qbSpeechProfiles::PropertyChanged(wxProfileData*, tlProperty*, const wxVariant&, bool)
{
    return true;
}

// Submits a command that carries the project's profiles as they are at this moment, so it has to
// run before an edit reaches them. A list without an owner, such as a copy, records nothing and
// returns false.
bool qbSpeechProfiles::RecordChange()
{
    if (!m_owner)
        return false;
    qbQuobeProjectData snapshot;
    snapshot.m_speechProfiles.Assign(m_owner->GetProjectData().m_speechProfiles);
    qbProjectUndoScope scope;
    // Apart from the profiles, the snapshot holds constructor defaults. The command must therefore
    // be limited to this group: change flags that name no group stand for the whole record, and
    // the defaults would then count as project data too.
    scope.SetFlag(qbPROJECT_CHANGE_SPEECH_PROFILES);
    return m_owner->SubmitPropertiesCommand(snapshot, scope, _("Speech Profiles"), true, nullptr, nullptr);
}

bool qbSpeechProfiles::PropertyChanging(wxProfileData*, tlProperty*, const wxVariant&, const wxVariant&)
{
    // Recorded here and not in PropertyChanged, because the snapshot has to hold the old value.
    // The result is ignored, so a list without an owner can be edited as well.
    RecordChange();
    return true;
}

bool qbSpeechProfiles::IsPropertyEnabled(wxProfileData*, tlProperty*)
{
    return true;
}

wxString qbSpeechProfiles::GetPropertyToSelect(wxProfileData*)
{
    return wxString();
}

void qbSpeechProfiles::DataChanged(wxProfileData*)
{
    // A list without an owner has no project to mark, so edits to a working copy leave the
    // project's modified state alone.
    if (m_owner)
        m_owner->SetModified(true, true);
}

void qbSpeechProfiles::ProfilesChanged(wxProfileDocument*)
{
    if (m_owner)
        m_owner->SetModified(true, true);
}

// Refreshes the choice lists of a whole profile from the current speech setup. With a null profile
// or with speech off it changes nothing and still returns true.
bool qbSpeechProfiles::PrepareProfile(wxProfileDocument* profile)
{
    if (!profile || !TextToSpeechOn())
        return true;
    // Each property is offered to GetPropertyChoices, which refuses all but the engine, voice,
    // voice variant and lexicon alphabets. The fixed lists set by InitialiseProfile, such as the
    // bit rates, are therefore kept.
    for (wxList::compatibility_iterator node = profile->GetProperties().GetList().GetFirst(); node;
         node = node->GetNext()) {
        // A wxList node hands out a plain wxObject pointer, so the cast relies on this list
        // holding nothing but tlProperty objects.
        auto* property = static_cast<tlProperty*>(node->GetData());
        wxArrayString choices;
        if (GetPropertyChoices(profile, property->GetName(), choices))
            property->SetChoices(choices);
    }
    return true;
}

// Works out the choices that can't be fixed when a profile is built. Voices and variants depend on
// the engine the profile names, so they have to be fetched again after the engine changes. When it
// returns false, choices is untouched and the caller should keep the list it has.
bool qbSpeechProfiles::GetPropertyChoices(wxProfileDocument* profile, const wxString& name, wxArrayString& choices)
{
    const qbSpeechVoiceSource* source = qbConfigurationData::GetSpeechVoiceSource();
    if (!profile || !source || !source->IsTextToSpeechEnabled())
        return false;
    if (name != kEngine && name != kVoice && name != kVariant) {
        if (name != wxS("Lexicon alphabets"))
            return false;
        choices.Clear();
        const wxString setting =
            qbProjectAppServices::Get().GetAdvancedSettingString(wxS("Lexicon alphabets"), wxString());
        // This mode returns empty tokens as well, and the trim and the empty test in the loop drop
        // them. A setting of "a, ,b" gives "a", "b" and then the "*" added at the end.
        wxStringTokenizer tokens(setting, wxS(","), wxTOKEN_RET_EMPTY_ALL);
        while (tokens.HasMoreTokens()) {
            wxString item = tokens.GetNextToken();
            item.Trim(true).Trim(false);
            if (!item.empty())
                choices.Add(item);
        }
        // Added whatever the setting holds, so the list is never empty and always contains the
        // property's initial value.
        choices.Add("*");
        return true;
    }
    const tlProperty* engineProperty = profile->FindProperty(kEngine);
    // The engine decides which voices apply, so a profile without this property gets none of the
    // three lists, not even the engine names.
    if (!engineProperty)
        return false;
    wxArrayString engines = source->GetEngineNames();
    wxArrayString voices;
    wxArrayString variants;
    wxString engine = engineProperty->GetValueAsString();
    // An automatic engine is replaced by the one the voice source is using, so that the voices
    // offered belong to a real engine. This changes the local copy; the profile keeps "(auto)".
    if (engine.empty() || engine == wxS("(auto)"))
        engine = source->GetEngineName();
    // The engine property can be typed freely, so it may name an engine this machine lacks. Such a
    // name, or one that differs in case, asks for no voices and leaves "(auto)" as the sole entry
    // of the voice and variant lists.
    if (!engine.empty() && engine != wxS("(auto)") && engines.Index(engine, true) != wxNOT_FOUND) {
        wxArrayString handlerVoices;
        wxArrayString handlerVariants;
        if (source->GetVoices(engine, handlerVoices, handlerVariants)) {
            if (profile->FindProperty(kVoice))
                voices = handlerVoices;
            if (profile->FindProperty(kVariant))
                variants = handlerVariants;
        }
    }
    // Inserted after the lookup, because the assignments above replace the whole array and would
    // drop an entry added earlier.
    voices.Insert("(auto)", 0);
    variants.Insert("(auto)", 0);
    if (name == kEngine) {
        engines.Insert("(auto)", 0);
        choices = engines;
    } else if (name == kVoice) {
        choices = voices;
    } else {
        choices = variants;
    }
    return true;
}

// Speech profiles aren't divided by output format: the list comes back empty, and
// InitialiseForFormat ignores the format it is given.
bool qbSpeechProfiles::GetFormats(wxArrayString& names)
{
    names.Clear();
    return true;
}

// Refreshes the engine, voice and variant lists; the lexicon alphabets are left to PrepareProfile.
// A property that the profile lacks, or for which no choices can be had, is skipped without an
// error, and the result is true in every case.
bool qbSpeechProfiles::InitialiseForFormat(wxProfileDocument* profile, const wxString&)
{
    if (!profile)
        return true;
    for (const char* name : {kEngine, kVoice, kVariant}) {
        tlProperty* property = profile->FindProperty(name);
        wxArrayString choices;
        if (!property || !GetPropertyChoices(profile, name, choices))
            continue;
        // This compares pointers, not text, and works because the loop takes its names from the
        // same constants. An unchanged engine list is left alone, while the voice and variant
        // lists are set each time.
        if (name == kEngine && property->GetChoices() == choices)
            continue;
        property->SetChoices(choices);
    }
    return true;
}

// Gives a new profile its properties, initial values and help texts. The second argument of each
// wxVariant is the property's name, which the accessors further down repeat; a name changed in one
// place alone breaks the lookup. Descriptions are translated, names are not, so a profile reads
// the same in any interface language. A null profile is refused with false.
bool qbSpeechProfiles::InitialiseProfile(wxProfileDocument* profile)
{
    if (!profile)
        return false;
    wxProfileDocument& p = *profile;
    const wxString noKind;
    {
        // Properties are grouped under the category whose scope object is alive when they are
        // added, which is why each group has its own braces.
        tlPropertyCategoryScope category("Formats");
        p.AddProperty(_("Enables or disables WAV audio file generation for speech output."),
                      wxVariant(true, "Generate speech WAV files"));
        p.AddProperty(_("Enables or disables MP3 audio file generation for speech output."),
                      wxVariant(true, "Generate speech MP3 files"));
        // Kept as text because the value may be "(auto)"; GetMP3BitRate turns it into -1 or a
        // number. Other rates can be typed and are read by their leading digits, so "96 kbs"
        // counts as 96.
        p.AddChoiceProperty(Joined({_("The MP3 bit rate in kbs."),
                                    _("128kbs is the default bit rate, but for speech audio you can reduce it to "
                                      "48kbs without significant loss of quality and your files will be smaller."),
                                    AutoHelp()}),
                            wxVariant(wxString("(auto)"), "Speech MP3 bit rate"), "editablechoice",
                            Choices({"(auto)", "16", "24", "48", "96", "128", "144", "160", "192", "240", "256"}));
        // A closed "choice", unlike its neighbours: GetSpeechMarkupFormat returns any value other
        // than "(auto)" unchanged as the format name, so free text would be passed on to its
        // callers.
        p.AddChoiceProperty(Joined({_("The format that Quobe submits to the speech synthesizer."),
                                    _("A value of (auto) uses the best method for the chosen speech synthesizer.")}),
                            wxVariant(wxString("(auto)"), "Speech source format"), "choice",
                            Choices({"(auto)", "HTML", "Text", "SSML", "SAPI", "Apple"}));
        p.AddProperty(_("Keeps the generated source files after audio file generation."),
                      wxVariant(false, "Keep source files"));
    }
    {
        tlPropertyCategoryScope category("Speech archive");
        p.AddProperty(_("Generates a speech archive (.sparch) file for distributing the speech source files."),
                      wxVariant(false, "Generate speech archive"));
        p.AddProperty(_("If checked, creates an archive that can be used to generate speech on any platform "
                        "supported by Quobe. If this option is cleared, only the selected speech format will be "
                        "generated, and the speech archive may be platform-dependent."),
                      wxVariant(true, "Generate portable archive"));
    }
    {
        tlPropertyCategoryScope category("Speech properties");
        // Left empty because engines and voices depend on the machine. PrepareProfile and
        // InitialiseForFormat fill the lists in when speech is available, so a profile can also be
        // built while it is off.
        const wxArrayString live;
        p.AddChoiceProperty(Joined({_("The speech engine to use."), AutoHelp()}),
                            wxVariant(wxString("(auto)"), kEngine), "editablechoice", live);
        p.AddChoiceProperty(Joined({_("The voice to use."), AutoHelp()}), wxVariant(wxString("(auto)"), kVoice),
                            "editablechoice", live);
        p.AddChoiceProperty(Joined({_("The voice variant."), AutoHelp()}), wxVariant(wxString("(auto)"), kVariant),
                            "editablechoice", live);
        p.AddChoiceProperty(Joined({_("The speech speed expressed as a percentage."), AutoHelp()}),
                            wxVariant(wxString("(auto)"), "Speech speed"), "editablechoice", PercentChoices());
        p.AddChoiceProperty(Joined({_("The speech volume expressed as a percentage."), AutoHelp()}),
                            wxVariant(wxString("(auto)"), "Speech volume"), "editablechoice", PercentChoices());
        p.AddChoiceProperty(Joined({_("The speech pitch expressed as a percentage."), AutoHelp()}),
                            wxVariant(wxString("(auto)"), "Speech pitch"), "editablechoice", PercentChoices());
    }
    {
        tlPropertyCategoryScope category("Options");
        p.AddProperty(_("Highlights text as it is being read, where supported by the speech engine."),
                      wxVariant(false, "Highlight text"));
        // The initial colour is six hexadecimal digits without a leading "#". GetHighlightColour
        // returns the stored text as it is, so its callers have to parse this form.
        p.AddProperty(_("The highlight background colour."),
                      wxVariant(wxString("FFFFC0"), "Highlight background colour"), "colour");
        p.AddProperty(_("The after-paragraph pause duration in milliseconds. This is for SAPI only since it does "
                        "not have a paragraph construct. The default is 500."),
                      wxVariant(wxString("500"), "Paragraph pause duration"), noKind);
        // The listed entries are shortcuts; a comma-separated list of keywords can be typed
        // instead. GetEmulation doesn't parse it, and the text goes to the SSML writer as it
        // stands.
        p.AddChoiceProperty(
            Joined({_("Specifies which XML tags to emulate by transforming text, to work around weaknesses in "
                      "speech engines. Specify (all) to perform all relevant emulation, (none) to perform no "
                      "emulation, or a comma-separated list of keywords. Available keywords:"),
                    _("say-as, say-as.characters, say-as.digits, say-as.telephone.")}),
            wxVariant(wxString("(all)"), "Emulation"), "editablechoice", Choices({"(none)", "(all)", "say-as"}));
    }
    {
        tlPropertyCategoryScope category("Lexicons");
        p.AddProperty(_("Comma-delimited tags to match lexicons that should be included. If no tags are "
                        "specified, all lexicons match."),
                      wxVariant(wxString(), "Lexicon tags"), noKind);
        // The choices come later, from the advanced setting of the same name, through
        // PrepareProfile.
        p.AddChoiceProperty(_("Comma-delimited alphabets to use in generated lexicons or inline pronunciations. "
                              "Use wildcards if needed."),
                            wxVariant(wxString("*"), "Lexicon alphabets"), "editablechoice", wxArrayString());
        p.AddProperty(_("Replaces words in the speech source files from lexicons, using specified phonemes or "
                        "aliases ('sounds-like' pronunciations). This can be done in addition to generating "
                        "lexicons if necessary."),
                      wxVariant(false, "Inline pronunciations"));
        p.AddProperty(_("Saves lexicons in PLS lexicon format when generating SSML or Epub 3."),
                      wxVariant(true, "PLS lexicon"));
        p.AddProperty(_("Saves lexicons in CereVoice lexicon format when generating SSML."),
                      wxVariant(false, "CereVoice lexicon"));
        p.AddProperty(_("Saves lexicons in CereVoice abbreviations format when generating SSML."),
                      wxVariant(false, "CereVoice abbreviations"));
    }
    {
        tlPropertyCategoryScope category("Speech enhancements");
        p.AddProperty(_("Text to insert in front of unordered list items."),
                      wxVariant(wxString("Item"), "Bullet list item prefix"), noKind);
        p.AddProperty(_("Text to insert in front of numbered list items."),
                      wxVariant(wxString("Item"), "Numbered list item prefix"), noKind);
        p.AddProperty(_("Inserts image alternative text."), wxVariant(true, "Use image alt text"));
        p.AddProperty(_("Inserts table descriptions."), wxVariant(true, "Use table descriptions"));
        p.AddProperty(_("Text to insert in front of table rows. If this is specified, the table column number "
                        "will also be read. This will be suppressed if the table's Role property is set to "
                        "'presentation'."),
                      wxVariant(wxString(), "Table row prefix"), noKind);
        p.AddProperty(_("Text to insert in front of table columns. If this is specified, the table row number "
                        "will also be read. This will be suppressed if the table's Role property is set to "
                        "'presentation'."),
                      wxVariant(wxString(), "Table column prefix"), noKind);
    }
    return true;
}

// Passes on the part of a profile that shapes the written text. Engine, voice, speed, volume and
// pitch go through ApplyToSpeechSettings instead.
void qbSpeechProfiles::ApplyToSpeechMarkupHandler(wxRichTextSSMLHandler& writer,
                                                  const wxProfileDocument& profile) const
{
    // The writer has its own option names, and some differ from the profile's: "Bullet list item
    // prefix" becomes "Unordered list item prefix", and "Emulation" becomes "Emulation options".
    wxRichTextProperties& options = writer.GetOptions();
    options.SetProperty("Unordered list item prefix", GetBulletListItemPrefix(profile));
    options.SetProperty("Ordered list item prefix", GetNumberedListItemPrefix(profile));
    options.SetProperty("Use image alt text", GetUseImageAltText(profile));
    options.SetProperty("Use table descriptions", GetUseTableDescriptions(profile));
    options.SetProperty("Table row prefix", GetTableRowPrefix(profile));
    options.SetProperty("Table column prefix", GetTableColumnPrefix(profile));
    // SetProperty is overloaded for bool, long, double and text, so a plain int would be
    // ambiguous; the cast picks the long version.
    options.SetProperty("Paragraph pause duration", static_cast<long>(GetParagraphPauseDuration(profile)));
    options.SetProperty("Emulation options", GetEmulation(profile));
}

namespace {

// The text counterpart of the test in AutoNumber. The comparison is exact, so "(Auto)" counts as a
// real name.
bool IsAuto(const wxString& text)
{
    return text.empty() || text == wxS("(auto)");
}

} // namespace

// Lays a profile over settings the caller has already filled: values the profile names replace
// them, automatic ones leave them alone. Voice and variant are the exception, since they belong to
// an engine: when the profile switches the engine, those left automatic are reset.
void qbSpeechProfiles::ApplyToSpeechSettings(const wxProfileDocument& profile, wxTTSSpeechSettings& settings,
                                             const wxTextToSpeech* facade) const
{
    const wxString engine = GetEngine(profile);
    // Has to be worked out before the engine name is assigned below; afterwards the two names
    // would be equal and a switch would go unnoticed.
    const bool otherEngine = !IsAuto(engine) && engine != settings.m_engineName;
    if (!IsAuto(engine))
        settings.m_engineName = engine;
    // Looked up after the engine is settled, so the defaults come from the new engine. Without a
    // facade or a handler, an automatic voice and variant are cleared on a switch, as the old
    // engine's names would not fit.
    const wxTTSHandler* handler = facade ? facade->FindHandler(settings.m_engineName) : nullptr;
    // Take settings with engine A and voice V. A profile naming engine B and an automatic voice
    // replaces V with B's default voice; a profile naming A, or an automatic engine, keeps V.
    const wxString voice = GetVoice(profile);
    if (!IsAuto(voice))
        settings.m_voice = voice;
    else if (otherEngine)
        settings.m_voice = handler ? handler->GetDefaultVoice() : wxString();
    const wxString variant = GetVoiceVariant(profile);
    if (!IsAuto(variant))
        settings.m_voiceVariant = variant;
    else if (otherEngine)
        settings.m_voiceVariant = handler ? handler->GetDefaultVoiceVariant() : wxString();
    // -1 is the automatic marker from AutoNumber. A 0 is a real value and is applied.
    if (GetSpeed(profile) != -1)
        settings.m_speed = GetSpeed(profile);
    if (GetVolume(profile) != -1)
        settings.m_volume = GetVolume(profile);
    if (GetPitch(profile) != -1)
        settings.m_pitch = GetPitch(profile);
}

// An empty name, "(none)" and a name no profile has all lead to the first profile, so a build
// whose profile was renamed still gets one. "(none)" therefore doesn't mean a build without a
// profile. The fallback counts on the list not being empty, which holds for a project's list.
wxProfileDocument* qbSpeechProfiles::GetProfileForBuild(const wxString& name) const
{
    if (!name.empty() && name != wxS("(none)")) {
        if (wxProfileDocument* named = FindProfile(name))
            return named;
    }
    return GetProfile(0);
}

// The accessor macros bind a method name to a property name, and the compiler can't check that the
// text matches the one used in InitialiseProfile.
#define QB_SPEECH_BOOL(Name, Property)                                                                      \
    bool qbSpeechProfiles::Get##Name(const wxProfileDocument& profile) const                                \
    {                                                                                                       \
        return profile.GetPropertyBool(Property);                                                           \
    }
// Returns the stored text as it is, so callers must deal with "(auto)" and empty values
// themselves, for example through IsAuto.
#define QB_SPEECH_TEXT(Name, Property)                                                                      \
    wxString qbSpeechProfiles::Get##Name(const wxProfileDocument& profile) const                            \
    {                                                                                                       \
        return profile.GetPropertyString(Property);                                                         \
    }
// Defines getter and setter together, so numeric properties are absent from the setter lines
// further down. The value passes through text: "75%" reads as 75 and is stored as "75" once it is
// set again, while -1 is stored as "(auto)".
#define QB_SPEECH_NUMBER(Name, Property)                                                                    \
    int qbSpeechProfiles::Get##Name(const wxProfileDocument& profile) const                                 \
    {                                                                                                       \
        return AutoNumber(profile.GetPropertyString(Property));                                             \
    }                                                                                                       \
    void qbSpeechProfiles::Set##Name(wxProfileDocument& profile, int value) const                           \
    {                                                                                                       \
        profile.SetPropertyString(Property, AutoText(value));                                               \
    }
// The setters are const because they change the profile passed in and not the list. They don't
// call RecordChange or mark the project, so a caller that edits a project's own profile has to see
// to both.
#define QB_SPEECH_SET_BOOL(Name, Property)                                                                  \
    void qbSpeechProfiles::Set##Name(wxProfileDocument& profile, bool value) const                          \
    {                                                                                                       \
        profile.SetPropertyBool(Property, value);                                                           \
    }
#define QB_SPEECH_SET_TEXT(Name, Property)                                                                  \
    void qbSpeechProfiles::Set##Name(wxProfileDocument& profile, const wxString& value) const               \
    {                                                                                                       \
        profile.SetPropertyString(Property, value);                                                         \
    }

// The first argument follows Get, so this line defines GetGenerateWAV. Each line defines a class
// member, so a new one also needs its declaration in the class.
QB_SPEECH_BOOL(GenerateWAV, "Generate speech WAV files")
QB_SPEECH_BOOL(GenerateMP3, "Generate speech MP3 files")
QB_SPEECH_BOOL(KeepSourceFiles, "Keep source files")
QB_SPEECH_BOOL(GenerateArchive, "Generate speech archive")
QB_SPEECH_BOOL(GeneratePortableArchive, "Generate portable archive")
QB_SPEECH_BOOL(HighlightText, "Highlight text")
QB_SPEECH_BOOL(InlinePronunciations, "Inline pronunciations")
QB_SPEECH_BOOL(PLSLexicon, "PLS lexicon")
QB_SPEECH_BOOL(CereVoiceLexicon, "CereVoice lexicon")
QB_SPEECH_BOOL(CereVoiceAbbreviations, "CereVoice abbreviations")
QB_SPEECH_BOOL(UseImageAltText, "Use image alt text")
QB_SPEECH_BOOL(UseTableDescriptions, "Use table descriptions")

QB_SPEECH_TEXT(SourceFormat, "Speech source format")
QB_SPEECH_TEXT(Engine, kEngine)
QB_SPEECH_TEXT(Voice, kVoice)
QB_SPEECH_TEXT(VoiceVariant, kVariant)
QB_SPEECH_TEXT(HighlightColour, "Highlight background colour")
QB_SPEECH_TEXT(Emulation, "Emulation")
QB_SPEECH_TEXT(LexiconTags, "Lexicon tags")
QB_SPEECH_TEXT(LexiconAlphabets, "Lexicon alphabets")
QB_SPEECH_TEXT(BulletListItemPrefix, "Bullet list item prefix")
QB_SPEECH_TEXT(NumberedListItemPrefix, "Numbered list item prefix")
QB_SPEECH_TEXT(TableRowPrefix, "Table row prefix")
QB_SPEECH_TEXT(TableColumnPrefix, "Table column prefix")

QB_SPEECH_NUMBER(MP3BitRate, "Speech MP3 bit rate")
QB_SPEECH_NUMBER(Speed, "Speech speed")
QB_SPEECH_NUMBER(Volume, "Speech volume")
QB_SPEECH_NUMBER(Pitch, "Speech pitch")

int qbSpeechProfiles::GetParagraphPauseDuration(const wxProfileDocument& profile) const
{
    // The pause has no automatic value, so the text isn't read with AutoNumber: an emptied field
    // means 0 milliseconds, neither -1 nor the initial 500.
    return SpeechNumber(profile.GetPropertyString("Paragraph pause duration"));
}

// Here the first argument follows Set. The property text must equal the one in the matching getter
// line above, or a value would be written under one name and read under another.
QB_SPEECH_SET_BOOL(GenerateWAV, "Generate speech WAV files")
QB_SPEECH_SET_BOOL(GenerateMP3, "Generate speech MP3 files")
QB_SPEECH_SET_BOOL(KeepSourceFiles, "Keep source files")
QB_SPEECH_SET_BOOL(GenerateArchive, "Generate speech archive")
QB_SPEECH_SET_BOOL(GeneratePortableArchive, "Generate portable archive")
QB_SPEECH_SET_BOOL(HighlightText, "Highlight text")
QB_SPEECH_SET_BOOL(InlinePronunciations, "Inline pronunciations")
QB_SPEECH_SET_BOOL(PLSLexicon, "PLS lexicon")
QB_SPEECH_SET_BOOL(CereVoiceLexicon, "CereVoice lexicon")
QB_SPEECH_SET_BOOL(CereVoiceAbbreviations, "CereVoice abbreviations")
QB_SPEECH_SET_TEXT(SourceFormat, "Speech source format")
QB_SPEECH_SET_TEXT(Engine, kEngine)
QB_SPEECH_SET_TEXT(Voice, kVoice)
QB_SPEECH_SET_TEXT(VoiceVariant, kVariant)
QB_SPEECH_SET_TEXT(HighlightColour, "Highlight background colour")
QB_SPEECH_SET_TEXT(LexiconTags, "Lexicon tags")
QB_SPEECH_SET_TEXT(LexiconAlphabets, "Lexicon alphabets")

wxString GetSpeechMarkupFormat(const qbProject& project, const qbBuildConfiguration* configuration,
                               const wxTextToSpeech& facade)
{
    // The format is settled in steps: a source format named by the profile wins outright;
    // otherwise the engine is chosen, and what its handler accepts decides.
    const qbSpeechProfiles& profiles = project.GetProjectData().m_speechProfiles;
    // Without a configuration or a profile this stays null, and the facade's current engine
    // decides alone.
    const wxProfileDocument* profile = configuration ? configuration->FindSpeechProfile(project) : nullptr;
    if (profile && !IsAuto(profiles.GetSourceFormat(*profile)))
        return profiles.GetSourceFormat(*profile);
    wxString engine = facade.GetEngineName();
    if (profile && !IsAuto(profiles.GetEngine(*profile)))
        engine = profiles.GetEngine(*profile);
    const wxTTSHandler* handler = facade.FindHandler(engine);
    // Nothing is known about what an engine without a handler accepts, so it gets HTML and not the
    // plain text used at the end.
    if (!handler)
        return "HTML";
    // The order of these tests is the order of preference: a handler that takes both SSML and SAPI
    // input gets SSML. Plain text is left for a handler with none of the three capabilities.
    if (handler->HasCapability(wxTTS_CAP_SSML_INPUT))
        return "SSML";
    if (handler->HasCapability(wxTTS_CAP_SAPI_INPUT))
        return "SAPI";
    if (handler->HasCapability(wxTTS_CAP_APPLE_INPUT))
        return "Apple";
    return "Text";
}
