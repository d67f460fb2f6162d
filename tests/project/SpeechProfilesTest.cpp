// Speech profiles: the schema every profile carries, the typed accessors the builds read, the
// live choice lists, the stored form inside the project's settings and the undoable edit.
#include "InMemoryProject.h"
#include "ProjectFileSupport.h"

#include "formats/wxRichTextSSMLHandler.h"
#include "project/ProjectAppServices.h"
#include "project/qbConfigurationData.h"
#include "project/qbProject.h"
#include "project/qbSpeechProfiles.h"

#include "support/StreamFixture.h"

#include <gtest/gtest.h>

#include <wx/mstream.h>

using namespace quobe::test;

namespace {

// One expected property of a profile. The fields are text so that different types fit one table: a
// bool is compared through its string form, "1" or "0".
struct SchemaRow
{
    const char* category;
    const char* name;
    const char* type;
    const char* value;
    const char* editorKind;
};

// Compared with a new profile by index, so the order counts as much as the content. A property
// added to the schema needs its row at the same place here, or the count and the rows after it
// stop matching.
const SchemaRow kSchema[] = {
    {"Formats", "Generate speech WAV files", "bool", "1", ""},
    {"Formats", "Generate speech MP3 files", "bool", "1", ""},
    {"Formats", "Speech MP3 bit rate", "string", "(auto)", "editablechoice"},
    {"Formats", "Speech source format", "string", "(auto)", "choice"},
    {"Formats", "Keep source files", "bool", "0", ""},
    {"Speech archive", "Generate speech archive", "bool", "0", ""},
    {"Speech archive", "Generate portable archive", "bool", "1", ""},
    {"Speech properties", "Speech engine", "string", "(auto)", "editablechoice"},
    {"Speech properties", "Speech voice", "string", "(auto)", "editablechoice"},
    {"Speech properties", "Speech voice variant", "string", "(auto)", "editablechoice"},
    {"Speech properties", "Speech speed", "string", "(auto)", "editablechoice"},
    {"Speech properties", "Speech volume", "string", "(auto)", "editablechoice"},
    {"Speech properties", "Speech pitch", "string", "(auto)", "editablechoice"},
    {"Options", "Highlight text", "bool", "0", ""},
    {"Options", "Highlight background colour", "string", "FFFFC0", "colour"},
    {"Options", "Paragraph pause duration", "string", "500", ""},
    {"Options", "Emulation", "string", "(all)", "editablechoice"},
    {"Lexicons", "Lexicon tags", "string", "", ""},
    {"Lexicons", "Lexicon alphabets", "string", "*", "editablechoice"},
    {"Lexicons", "Inline pronunciations", "bool", "0", ""},
    {"Lexicons", "PLS lexicon", "bool", "1", ""},
    {"Lexicons", "CereVoice lexicon", "bool", "0", ""},
    {"Lexicons", "CereVoice abbreviations", "bool", "0", ""},
    {"Speech enhancements", "Bullet list item prefix", "string", "Item", ""},
    {"Speech enhancements", "Numbered list item prefix", "string", "Item", ""},
    {"Speech enhancements", "Use image alt text", "bool", "1", ""},
    {"Speech enhancements", "Use table descriptions", "bool", "1", ""},
    {"Speech enhancements", "Table row prefix", "string", "", ""},
    {"Speech enhancements", "Table column prefix", "string", "", ""},
};

// A speech service with fixed answers. It gives the voice "kal" for whatever engine is not eSpeak,
// even one it doesn't list, which lets a test see whether the engine name is checked before voices
// are requested.
class FakeVoices : public qbSpeechVoiceSource
{
public:
    bool IsTextToSpeechEnabled() const override { return m_enabled; }
    wxArrayString GetEngineNames() const override { return Strings({"eSpeak", "Festival"}); }
    // The engine that a profile set to "(auto)" ends up with.
    wxString GetEngineName() const override { return "eSpeak"; }
    bool GetVoices(const wxString& engine, wxArrayString& voices, wxArrayString& variants) const override
    {
        if (engine == "eSpeak") {
            voices = Strings({"en", "de"});
            variants = Strings({"m1", "f2"});
        } else {
            voices = Strings({"kal"});
            // The array belongs to the caller and may still hold the variants of another engine.
            variants.Clear();
        }
        return true;
    }
    // Cleared by a test to act as if speech were switched off.
    bool m_enabled = true;
};

class AlphabetSetting : public qbProjectAppServices
{
public:
    // Answers for one setting and hands back the fallback for others, so that other settings keep
    // their defaults.
    wxString GetAdvancedSettingString(const wxString& name, const wxString& fallback) override
    {
        return name == "Lexicon alphabets" ? wxString("ipa, x-sampa") : fallback;
    }
};

// A default profile and one a writer changed.
qbSpeechProfiles TwoProfiles()
{
    qbSpeechProfiles profiles;
    profiles.AddDefaultProfiles();
    wxProfileDocument narrator("Narrator", "Slow and low, with highlighting.");
    // The schema has to be in place before the typed setters below are used, as they work on its
    // properties.
    profiles.InitialiseProfile(&narrator);
    // The later changes go through the returned pointer, which is the profile in the list; the
    // local one ends with this function.
    wxProfileDocument* stored = profiles.AddProfile(narrator);
    profiles.SetSpeed(*stored, 80);
    profiles.SetPitch(*stored, 40);
    profiles.SetEngine(*stored, "eSpeak");
    profiles.SetVoice(*stored, "en");
    profiles.SetHighlightText(*stored, true);
    profiles.SetLexiconTags(*stored, "names, places");
    // A character outside ASCII, so that the stored form and the markup options have to carry
    // Unicode text intact.
    stored->SetPropertyString("Table row prefix", wxString::FromUTF8("Zeile \xc3\xa4"));
    return profiles;
}

// The stored form of the list on its own. The project tests search for these same bytes inside the
// settings record, and so depend on both being written alike.
Bytes ListBytes(const qbSpeechProfiles& profiles)
{
    return WrittenBy([&profiles](wxOutputStream& out) { return profiles.Write(out); });
}

Bytes PropertiesOf(qbProject& project)
{
    // Compression is turned off, since the tests look for plain records in the bytes. The change
    // stays in the project passed in.
    project.GetProjectData().m_compressProject = false;
    return WrittenBy([&project](wxOutputStream& out) { return project.WriteProperties(out); });
}

} // namespace

TEST(SpeechProfilesTest, ANewProjectHasTheDefaultProfileWithTheWholeSchemaInOrder)
{
    qbProject project;
    const qbSpeechProfiles& profiles = project.GetProjectData().m_speechProfiles;
    EXPECT_EQ(&project, profiles.GetOwner());
    ASSERT_EQ(1u, profiles.GetCount());
    const wxProfileDocument& profile = *profiles.GetProfile(0);
    EXPECT_EQ("Default Speech Profile", profile.GetName());
    EXPECT_EQ("The default profile.", profile.GetDescription());
    // Stops the test when the counts differ, so the loop can't ask for a property that isn't
    // there.
    ASSERT_EQ(WXSIZEOF(kSchema), profile.GetProperties().GetCount());
    for (size_t i = 0; i < WXSIZEOF(kSchema); ++i) {
        const tlProperty* property = profile.GetProperties().GetNth(static_cast<int>(i));
        const SchemaRow& row = kSchema[i];
        EXPECT_EQ(row.name, property->GetName()) << i;
        EXPECT_EQ(row.category, property->GetCategory()) << row.name;
        EXPECT_EQ(row.type, property->GetValue().GetType()) << row.name;
        EXPECT_EQ(row.value, property->GetValue().MakeString()) << row.name;
        EXPECT_EQ(row.editorKind, property->GetEditorKind()) << row.name;
        EXPECT_FALSE(property->GetHelp().empty()) << row.name;
    }
    EXPECT_EQ(11u, profile.FindProperty("Speech MP3 bit rate")->GetChoices().GetCount());
    EXPECT_EQ(Strings({"(none)", "(all)", "say-as"}), profile.FindProperty("Emulation")->GetChoices());
    // The schema itself offers no voices. They depend on the engine and are filled in when a
    // profile is prepared.
    EXPECT_TRUE(profile.FindProperty("Speech voice")->GetChoices().IsEmpty());
    EXPECT_NE(wxNOT_FOUND, profile.FindProperty("Speech speed")
                               ->GetHelp()
                               .Find("A value of (auto) uses the value specified in Preferences."));
}

TEST(SpeechProfilesTest, DefiningTheSchemaLeavesTheCallersCategory)
{
    // The category for new properties is shared state. Building the schema passes through several
    // categories, and a caller that is in the middle of defining its own properties must get its
    // category back.
    tlPropertyCategoryScope outer("Caller");
    qbSpeechProfiles profiles;
    wxProfileDocument profile;
    profiles.InitialiseProfile(&profile);
    EXPECT_EQ("Caller", tlProperty::GetCurrentCategory());
}

TEST(SpeechProfilesTest, NumbersReadAutoAsMinusOneAndStoreItBack)
{
    qbSpeechProfiles profiles;
    profiles.AddDefaultProfiles();
    wxProfileDocument& profile = *profiles.GetProfile(0);
    struct Case
    {
        const char* text;
        int number;
    };
    // "(auto)" and empty text both read as -1, a percent sign is ignored, and text without a
    // number gives 0 rather than -1. Bit rate and speed go through the same cases because they
    // follow the same rules.
    for (const Case& c : {Case{"(auto)", -1}, Case{"", -1}, Case{"48", 48}, Case{"75%", 75}, Case{"abc", 0}}) {
        profile.SetPropertyString("Speech MP3 bit rate", c.text);
        profile.SetPropertyString("Speech speed", c.text);
        EXPECT_EQ(c.number, profiles.GetMP3BitRate(profile)) << c.text;
        EXPECT_EQ(c.number, profiles.GetSpeed(profile)) << c.text;
    }
    // The way back: -1 is stored as "(auto)", not as "-1", so the text stays one of the choices an
    // editor offers.
    profiles.SetSpeed(profile, -1);
    EXPECT_EQ(-1, profiles.GetSpeed(profile));
    EXPECT_EQ("(auto)", profile.GetPropertyString("Speech speed"));
    profiles.SetSpeed(profile, 80);
    EXPECT_EQ("80", profile.GetPropertyString("Speech speed"));

    // The pause has no automatic value. Empty text and "(auto)" read as 0 here, where speed would
    // give -1.
    EXPECT_EQ(500, profiles.GetParagraphPauseDuration(profile));
    profile.SetPropertyString("Paragraph pause duration", "");
    EXPECT_EQ(0, profiles.GetParagraphPauseDuration(profile));
    profile.SetPropertyString("Paragraph pause duration", "(auto)");
    EXPECT_EQ(0, profiles.GetParagraphPauseDuration(profile));

    // A profile without the properties reads as nothing set.
    const wxProfileDocument empty;
    // This profile was never initialised, so the accessors find no property at all. They then
    // return false, empty text, -1 for the numbers that can be automatic and 0 for the pause.
    EXPECT_FALSE(profiles.GetGenerateWAV(empty));
    EXPECT_EQ("", profiles.GetEngine(empty));
    EXPECT_EQ(-1, profiles.GetPitch(empty));
    EXPECT_EQ(0, profiles.GetParagraphPauseDuration(empty));
}

TEST(SpeechProfilesTest, ABuildFindsItsProfileByNameElseTheFirst)
{
    const qbSpeechProfiles profiles = TwoProfiles();
    EXPECT_EQ("Narrator", profiles.GetProfileForBuild("Narrator")->GetName());
    // A build may name a profile that has since been deleted, or none; it then gets the first in
    // the list.
    for (const char* name : {"", "(none)", "Deleted Profile"})
        EXPECT_EQ("Default Speech Profile", profiles.GetProfileForBuild(name)->GetName()) << name;
    // An empty list has no first profile to fall back on, so the result is null and a caller has
    // to expect that.
    EXPECT_EQ(nullptr, qbSpeechProfiles().GetProfileForBuild("Narrator"));
}

TEST(SpeechProfilesTest, TheSpeechMarkupWriterTakesTheProfilesEightOptions)
{
    const qbSpeechProfiles profiles = TwoProfiles();
    // Works on a copy, since the list is const. Three options are changed from their defaults, so
    // that a value which was not passed on can be told from one that was.
    wxProfileDocument profile(*profiles.GetProfile(1));
    profile.SetPropertyString("Bullet list item prefix", "Bullet");
    profile.SetPropertyBool("Use image alt text", false);
    profile.SetPropertyString("Emulation", "say-as");
    wxRichTextSSMLHandler writer;
    profiles.ApplyToSpeechMarkupHandler(writer, profile);
    const wxRichTextProperties& options = writer.GetOptions();
    // Some names change on the way to the writer: bullet items become "Unordered", numbered items
    // "Ordered", and "Emulation" becomes "Emulation options". The others keep their names.
    EXPECT_EQ("Bullet", options.GetPropertyString("Unordered list item prefix"));
    EXPECT_EQ("Item", options.GetPropertyString("Ordered list item prefix"));
    EXPECT_FALSE(options.GetPropertyBool("Use image alt text"));
    EXPECT_TRUE(options.GetPropertyBool("Use table descriptions"));
    EXPECT_EQ(wxString::FromUTF8("Zeile \xc3\xa4"), options.GetPropertyString("Table row prefix"));
    EXPECT_EQ("", options.GetPropertyString("Table column prefix"));
    // Stored as text in the profile but read as a number from the options.
    EXPECT_EQ(500, options.GetPropertyLong("Paragraph pause duration"));
    EXPECT_EQ("say-as", options.GetPropertyString("Emulation options"));
}

TEST(SpeechProfilesTest, ChoiceListsFollowTheEngineAndTheAlphabetSetting)
{
    FakeVoices voices;
    AlphabetSetting setting;
    // Both fakes are installed for the whole program, not for this list alone, and they are local
    // objects, so the end of the test takes them out again.
    qbConfigurationData::SetSpeechVoiceSource(&voices);
    qbProjectAppServices::Install(&setting);
    qbSpeechProfiles profiles;
    profiles.AddDefaultProfiles();
    wxProfileDocument& profile = *profiles.GetProfile(0);

    wxArrayString choices;
    ASSERT_TRUE(profiles.GetPropertyChoices(&profile, "Lexicon alphabets", choices));
    // The setting "ipa, x-sampa" is split at its comma, and "*" is added as the last choice.
    EXPECT_EQ(Strings({"ipa", "x-sampa", "*"}), choices);
    // "(auto)" means the facade's current engine.
    ASSERT_TRUE(profiles.GetPropertyChoices(&profile, "Speech voice", choices));
    EXPECT_EQ(Strings({"(auto)", "en", "de"}), choices);
    ASSERT_TRUE(profiles.GetPropertyChoices(&profile, "Speech engine", choices));
    EXPECT_EQ(Strings({"(auto)", "eSpeak", "Festival"}), choices);
    // Festival comes without variants, so "(auto)" is the one choice left.
    profile.SetPropertyString("Speech engine", "Festival");
    ASSERT_TRUE(profiles.GetPropertyChoices(&profile, "Speech voice variant", choices));
    EXPECT_EQ(Strings({"(auto)"}), choices);
    // The fake would offer "kal" for this name too. Getting just "(auto)" shows that an engine
    // missing from the engine names is not asked for voices.
    profile.SetPropertyString("Speech engine", "Unregistered");
    ASSERT_TRUE(profiles.GetPropertyChoices(&profile, "Speech voice", choices));
    EXPECT_EQ(Strings({"(auto)"}), choices);
    // False means that the property has no live list; its choices are those from the schema.
    EXPECT_FALSE(profiles.GetPropertyChoices(&profile, "Speech speed", choices));

    // Back to the current engine, eSpeak, whose variants are m1 and f2. PrepareProfile stores the
    // list in the property itself, where the calls above just returned it.
    profile.SetPropertyString("Speech engine", "(auto)");
    profiles.PrepareProfile(&profile);
    EXPECT_EQ(Strings({"(auto)", "m1", "f2"}), profile.FindProperty("Speech voice variant")->GetChoices());
    EXPECT_EQ(Strings({"(auto)", "50%", "75%", "100%"}), profile.FindProperty("Speech pitch")->GetChoices());

    // With speech switched off no list is touched.
    voices.m_enabled = false;
    // A new profile is needed, because the lists of the first one are already filled.
    wxProfileDocument fresh;
    profiles.InitialiseProfile(&fresh);
    profiles.PrepareProfile(&fresh);
    EXPECT_TRUE(fresh.FindProperty("Speech voice")->GetChoices().IsEmpty());
    // The alphabets don't come from the voices, yet they are refused as well: with speech off no
    // live list is given.
    EXPECT_FALSE(profiles.GetPropertyChoices(&fresh, "Lexicon alphabets", choices));

    qbProjectAppServices::Install(nullptr);
    qbConfigurationData::SetSpeechVoiceSource(nullptr);
}

TEST(SpeechProfilesTest, TheStoredListMatchesItsFixtureByteForByteAndEveryCutFails)
{
    const qbSpeechProfiles profiles = TwoProfiles();
    const Bytes written = ListBytes(profiles);
    ExpectMatchesStreamFixture(std::vector<unsigned char>(written.begin(), written.end()), "speech-profiles.bin");

    // Reads the bytes from the fixture rather than those just written, so that reader and writer
    // can't drift away from the stored form together.
    const std::vector<unsigned char> fixture = ReadBytes(DataPath("streams/speech-profiles.bin"));
    const Bytes stored(fixture.begin(), fixture.end());
    qbSpeechProfiles read;
    ASSERT_TRUE(ReadBy(stored, [&read](wxInputStream& in) { return read.Read(in); }));
    EXPECT_TRUE(read == profiles);
    // Writing what was read must give the same bytes, so nothing is lost or reordered on the way
    // through.
    EXPECT_EQ(stored, ListBytes(read));

    // Tries each length from 0 up to one byte short of the whole.
    for (size_t length = 0; length < stored.size(); ++length) {
        qbSpeechProfiles cut;
        cut.AddDefaultProfiles();
        EXPECT_FALSE(ReadBy(stored.substr(0, length), [&cut](wxInputStream& in) { return cut.Read(in); }))
            << "cut at " << length;
        // The list has one profile before the read and must have one after it. The whole stream
        // would give two, so a list left half filled by a failed read would show up here.
        ASSERT_EQ(1u, cut.GetCount());
    }
}

TEST(SpeechProfilesTest, OlderAndNewerProfilesReadWithTodaysSchema)
{
    // An older profile lacks "Emulation"; a newer one has an option this version lacks.
    const Bytes stored = U32(1) + StringRecord("name", "Old") + StringRecord("description", "") +
                         StringRecord("Speech speed", "60%") + StringRecord("Future option", "x") + kEnd;
    qbSpeechProfiles read;
    // The bytes are a count, then the records of each profile as name and value, then an end
    // marker. Records are matched by name, so missing and unknown ones don't upset the rest.
    ASSERT_TRUE(ReadBy(stored, [&read](wxInputStream& in) { return read.Read(in); }));
    ASSERT_EQ(1u, read.GetCount());
    const wxProfileDocument& profile = *read.GetProfile(0);
    // The property missing from the stored profile has its value from the schema, while the speed
    // that was stored replaces the default.
    EXPECT_EQ("(all)", read.GetEmulation(profile));
    EXPECT_EQ(60, read.GetSpeed(profile));
    EXPECT_EQ(nullptr, profile.FindProperty("Future option"));
    // An unknown option is dropped on reading and doesn't come back when the list is written.
    EXPECT_EQ(Bytes::npos, ListBytes(read).find(Text("Future option")));

    // An empty stored list gets the default profile again.
    ASSERT_TRUE(ReadBy(U32(0), [&read](wxInputStream& in) { return read.Read(in); }));
    ASSERT_EQ(1u, read.GetCount());
    // The same object held "Old" before, so a single default profile also shows that reading
    // replaces the list instead of adding to it.
    EXPECT_EQ("Default Speech Profile", read.GetProfile(0)->GetName());
}

TEST(SpeechProfilesTest, TheProjectKeepsItsProfilesInItsSettingsRecord)
{
    qbProject project;
    project.GetProjectData().m_speechProfiles = TwoProfiles();
    // Assigning a list takes over its profiles but not its owner; the project must remain the
    // owner, or later edits would not reach it.
    EXPECT_EQ(&project, project.GetProjectData().m_speechProfiles.GetOwner());
    const Bytes written = PropertiesOf(project);
    // The named records end at the first end marker, and the settings blocks follow it.
    const size_t recordsEnd = written.find(kEnd) + kEnd.size();
    // The flag has to be among the named records, as it announces the block that comes later. A
    // flag that is missing fails too, since a failed search gives the largest possible position.
    EXPECT_LT(written.find(BoolRecord("use-speech-profiles", true)), recordsEnd);
    const Bytes block = ListBytes(TwoProfiles());
    const size_t at = written.find(block);
    ASSERT_NE(Bytes::npos, at);
    // Before the fixed-layout settings, which come after it in the record.
    EXPECT_LT(at, written.find(DefaultFixedLayoutGroup(), recordsEnd));

    qbProject read;
    ASSERT_TRUE(ReadBy(written, [&read](wxInputStream& in) { return read.ReadProperties(in); }));
    EXPECT_TRUE(read.GetProjectData().m_speechProfiles == TwoProfiles());
    // Reading must leave the list tied to the project that reads it, not just equal in content.
    EXPECT_EQ(&read, read.GetProjectData().m_speechProfiles.GetOwner());
    EXPECT_NE(Bytes::npos, PropertiesOf(read).find(block));

    // A record without the flag gives the project its default profile, also on a second read.
    Bytes without = written;
    const Bytes flag = BoolRecord("use-speech-profiles", true);
    // Flag and block go together, since a block that isn't announced would be read as the settings
    // after it. The block is searched for again because removing the flag has moved it.
    without.erase(without.find(flag), flag.size());
    without.erase(without.find(block), block.size());
    ASSERT_TRUE(ReadBy(without, [&read](wxInputStream& in) { return read.ReadProperties(in); }));
    // The project still had two profiles from the read before, so finding one shows that a record
    // without the flag resets the list.
    ASSERT_EQ(1u, read.GetProjectData().m_speechProfiles.GetCount());
    EXPECT_EQ("Default Speech Profile", read.GetProjectData().m_speechProfiles.GetProfile(0)->GetName());
}

TEST(SpeechProfilesTest, ACutProfileBlockIsReportedAndKeptWithWhatFollowsIt)
{
    qbProject project;
    project.GetProjectData().m_speechProfiles = TwoProfiles();
    const Bytes written = PropertiesOf(project);
    const Bytes block = ListBytes(TwoProfiles());
    const size_t at = written.find(block);
    ASSERT_NE(Bytes::npos, at);
    // The first cut falls inside the four-byte count, the last leaves out a single byte, and the
    // others stop in between.
    for (size_t cut : {size_t(2), size_t(40), block.size() / 2, block.size() - 1}) {
        // Keeps what comes before the block and its first bytes, so the settings that followed the
        // block are lost as well.
        const Bytes damaged = written.substr(0, at + cut);
        qbProject read;
        LogCapture log;
        ReadBy(damaged, [&read](wxInputStream& in) { return read.ReadProperties(in); });
        // Has to hold before the last warning is looked at, because an empty list has no last
        // element.
        ASSERT_FALSE(log.m_warnings.empty()) << cut;
        EXPECT_NE(wxNOT_FOUND, log.m_warnings.back().Find("speech profiles")) << cut;
        ASSERT_EQ(1u, read.GetProjectData().m_speechProfiles.GetCount());
        EXPECT_EQ("Default Speech Profile", read.GetProjectData().m_speechProfiles.GetProfile(0)->GetName());
        // What could not be read goes back as it came, announced again.
        const Bytes again = PropertiesOf(read);
        // The bytes from the start of the block onwards, which the reader could not use.
        const Bytes tail = damaged.substr(at);
        // Guards the subtraction below, which is unsigned and would wrap round if the new record
        // were shorter than the tail.
        ASSERT_GE(again.size(), tail.size());
        // The unread bytes must be the very end of what is written, unchanged, even though the
        // project works with the default profile in the meantime.
        EXPECT_EQ(tail, again.substr(again.size() - tail.size())) << cut;
        // Without the flag the next reader would not expect a block and would take the kept bytes
        // for something else.
        EXPECT_NE(Bytes::npos, again.find(BoolRecord("use-speech-profiles", true))) << cut;
    }
}

class SpeechProfilesUndoTest : public InMemoryProjectTest
{
};

TEST_F(SpeechProfilesUndoTest, AnEditedPropertyIsOneUndoableStepNamedSpeechProfiles)
{
    qbSpeechProfiles& profiles = m_project.GetProjectData().m_speechProfiles;
    wxProfileDocument* profile = profiles.GetProfile(0);
    // Ties the profile's properties to the list, so that the notices sent below can lead to an
    // undoable step in its project.
    profile->GetData().SetOwner(&profiles);
    // Clears the mark left by setting up the project, so that a modified project further down is
    // the work of this edit.
    m_project.SetModified(false);

    tlProperty* speed = profile->FindProperty("Speech speed");
    // A copy taken before the change, as the property is overwritten before the old value is
    // passed on.
    const wxVariant oldValue = speed->GetValue();
    const wxVariant newValue(wxString("75%"), "Speech speed");
    // As the property editor does it: ask, store, tell.
    ASSERT_TRUE(profile->GetData().PropertyChanging(speed, oldValue, newValue));
    speed->SetValue(newValue);
    profile->GetData().PropertyChanged(speed, oldValue, true);
    profile->GetData().DataChanged();
    EXPECT_TRUE(m_project.IsModified());

    wxCommandProcessor& processor = *m_project.GetCommandProcessor();
    // Ends the test if no command was recorded, because its name is read next.
    ASSERT_NE(nullptr, processor.GetCurrentCommand());
    EXPECT_EQ("Speech Profiles", processor.GetCurrentCommand()->GetName());
    // The profile is fetched from the list again after each step instead of through the earlier
    // pointer, as undo and redo may put other profiles in its place.
    EXPECT_EQ(75, profiles.GetSpeed(*profiles.GetProfile(0)));
    ASSERT_TRUE(processor.Undo());
    // Back to "(auto)", which reads as -1. One undo is enough, so the three notices together made
    // a single step.
    EXPECT_EQ(-1, profiles.GetSpeed(*profiles.GetProfile(0)));
    // Undo puts back the old profiles but must leave the owner, otherwise the redo and later edits
    // would have no project to work on.
    EXPECT_EQ(&m_project, profiles.GetOwner());
    ASSERT_TRUE(processor.Redo());
    EXPECT_EQ(75, profiles.GetSpeed(*profiles.GetProfile(0)));

    // A snapshot copy has no owner and records nothing.
    qbSpeechProfiles copy(profiles);
    EXPECT_EQ(nullptr, copy.GetOwner());
}
