/*
 * Checks that choosing a speech engine refills the voice and variant lists, and that a copied
 * configuration has options of its own. A fake voice source, registered for the length of each
 * test, stands in for the speech system. The tests change the engine option, report the change to
 * the configuration data and then read the choices of the other two options. Those lists first get
 * a marker entry, so one left alone differs from one reset to "(auto)".
 */
#include "support/StreamFixture.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbConfigurationData.h"

#include <gtest/gtest.h>

namespace {

using quobe::test::Strings;

// Names two engines but has voices for "Espeak" alone. For any other name, in exact spelling,
// GetVoices fails and leaves the caller's lists as they were.
class FakeSpeech : public qbSpeechVoiceSource
{
public:
    bool IsTextToSpeechEnabled() const override { return enabled; }
    wxArrayString GetEngineNames() const override { return Strings({"Espeak", "Festival"}); }
    wxString GetEngineName() const override { return current; }
    bool GetVoices(const wxString& engine, wxArrayString& voices, wxArrayString& variants) const override
    {
        if (engine != "Espeak")
            return false;
        voices = Strings({"en", "fr"});
        variants = Strings({"m1", "f2"});
        return true;
    }
    bool enabled = true;
    wxString current;
};

class ConfigurationDataTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Only the address of the member is registered, so TearDown has to withdraw it before the
        // fixture is destroyed.
        qbConfigurationData::SetSpeechVoiceSource(&speech);
        engine = Add("Speech engine", "(auto)");
        voice = Add("Speech voice", "en");
        variant = Add("Speech voice variant", "");
        voice->SetChoices(Strings({"untouched"}));
        variant->SetChoices(Strings({"untouched"}));
    }
    void TearDown() override { qbConfigurationData::SetSpeechVoiceSource(nullptr); }

    // The option's name travels inside the variant, next to its value. The returned pointer refers
    // to the option held by the data, so a test sees later changes through it.
    tlProperty* Add(const char* name, const char* value)
    {
        return data.GetProperties().SetProperty(
            new tlProperty(wxEmptyString, wxVariant(value, name), "choice"));
    }
    // The new value is stored before the change is reported, and the old one is passed along. The
    // new variant carries the option's name again, as the name is part of the variant.
    void ChooseEngine(const char* name)
    {
        const wxVariant old = engine->GetValue();
        engine->SetValue(wxVariant(name, "Speech engine"));
        EXPECT_TRUE(data.PropertyChanged(engine, old, true));
    }

    FakeSpeech speech;
    qbConfigurationData data;
    tlProperty* engine = nullptr;
    tlProperty* voice = nullptr;
    tlProperty* variant = nullptr;
};

TEST_F(ConfigurationDataTest, VoiceChoicesFollowTheSpeechEngine)
{
    struct Case
    {
        const char* engine;
        const char* current;
        bool enabled;
        wxArrayString voices;
        wxArrayString variants;
    };
    // Both "(auto)" and an empty name fall back to the source's current engine. If that gives no
    // voices either, "(auto)" is the only choice left. With speech disabled nothing is refilled,
    // so the marker stays.
    const Case cases[] = {
        {"Espeak", "", true, Strings({"(auto)", "en", "fr"}), Strings({"(auto)", "m1", "f2"})},
        {"(auto)", "Espeak", true, Strings({"(auto)", "en", "fr"}), Strings({"(auto)", "m1", "f2"})},
        {"", "Espeak", true, Strings({"(auto)", "en", "fr"}), Strings({"(auto)", "m1", "f2"})},
        {"Unknown", "", true, Strings({"(auto)"}), Strings({"(auto)"})},
        {"espeak", "", true, Strings({"(auto)"}), Strings({"(auto)"})},   // names match exactly
        {"Festival", "", true, Strings({"(auto)"}), Strings({"(auto)"})}, // no handler
        {"(auto)", "", true, Strings({"(auto)"}), Strings({"(auto)"})},
        {"Espeak", "", false, Strings({"untouched"}), Strings({"untouched"})},
    };
    for (const Case& c : cases) {
        // The options live on from row to row, so without this the last row would find the lists
        // of the row before it.
        voice->SetChoices(Strings({"untouched"}));
        variant->SetChoices(Strings({"untouched"}));
        speech.current = c.current;
        speech.enabled = c.enabled;
        ChooseEngine(c.engine);
        EXPECT_EQ(c.voices, voice->GetChoices()) << c.engine;
        EXPECT_EQ(c.variants, variant->GetChoices()) << c.engine;
        // The chosen voice stays, even when it is no longer offered.
        EXPECT_EQ("en", voice->GetValueAsString());
    }
}

TEST_F(ConfigurationDataTest, OtherOptionsAndMissingVoiceOptionsAreLeftAlone)
{
    tlProperty* other = Add("Other", "x");
    // Changing an unrelated option is accepted, but must not refresh the voices.
    EXPECT_TRUE(data.PropertyChanged(other, wxVariant(), true));
    EXPECT_EQ(Strings({"untouched"}), voice->GetChoices());

    // Without the voice option the variants must still be refilled. From here on only the variant
    // is read, because the removed option is no longer part of the data.
    data.GetProperties().Remove("Speech voice");
    ChooseEngine("Espeak");
    EXPECT_EQ(Strings({"(auto)", "m1", "f2"}), variant->GetChoices());

    // With no source at all the lists are left alone, unlike an unknown engine with a source,
    // which resets them to "(auto)".
    qbConfigurationData::SetSpeechVoiceSource(nullptr);
    variant->SetChoices(Strings({"untouched"}));
    ChooseEngine("Unknown");
    EXPECT_EQ(Strings({"untouched"}), variant->GetChoices());
}

// A change in the copy must not reach the original, and it makes the two compare unequal.
// Assignment then carries the options over, so they compare equal again.
TEST(ConfigurationDataCopyTest, AConfigurationsCopyOwnsItsOptions)
{
    qbBuildConfiguration original("Epub", "");
    qbBuildConfiguration copy(original);
    copy.SetBool("Generate Kindle", true);
    EXPECT_FALSE(original.GetBool("Generate Kindle"));
    EXPECT_NE(original.GetConfigurationData(), copy.GetConfigurationData());
    copy = original;
    EXPECT_EQ(original.GetConfigurationData(), copy.GetConfigurationData());
    // The editor's rows are the configuration's own options.
    EXPECT_EQ(original.FindOption("Generate Kindle"),
              original.GetConfigurationData().FindPropertyByDisplayName("Generate Kindle"));
}

} // namespace
