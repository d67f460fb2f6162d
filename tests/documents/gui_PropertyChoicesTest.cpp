// The choices the program's property registry offers an element's properties: the project's files as
// picture sources and sound cues, the pause lengths, the formats of each "Say as" kind, and nothing
// where a property is missing or there is no project.

#include "../project/InMemoryProject.h"
#include "documents/qbRichTextHTMLPropertyDescriptionRegistry.h"
#include "framework/tsFileDocument.h"
#include "framework/tsProjectManager.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbConfigurationData.h"
#include "project/qbSpeechProfiles.h"
#include "richtextutils/tlProperties.h"

#include <gtest/gtest.h>
#include <wx/richtext/richtextbuffer.h>

namespace {

using quobe::test::InMemoryProjectTest;

// Google Test builds a new fixture object for each test, so a test may add names or choices to the
// set without the next one seeing them.
class PropertyChoicesTest : public InMemoryProjectTest
{
protected:
    PropertyChoicesTest()
    {
        m_project.EnsureRootFolders();
        m_project.EnsureResourcesFolder(true);
        // The empty name makes a resource without a data file, and no expected list below has an
        // entry for it. The font stands for a file that is neither picture nor sound: the cues
        // leave out only the picture and still offer the font.
        for (const char* name : {"media/cover.png", "media/bell.mp3", "", "fonts/Serif.otf"}) {
            auto* file = Add<tsMediaObjectDocument>(m_project.GetResourcesFolder(), name);
            file->GetProperties().SetDataFileName(name);
        }
        // "Title" is in the set and still has no choices, while the name "Not in the set" is left
        // out here on purpose, so both ways of getting no answer are covered.
        for (const char* name : {"Image source", "Cue", "Pause", "Rest", "Say as", "Say as format", "Title"})
            m_set.SetString(name, "");
        // Picture sources are offered only in the context of this tag; the same question for a
        // span or without a context is refused.
        m_input.SetProperty("ActualTag", wxString("input"));
    }

    // An empty string can mean an empty list of choices or no answer, so the return value of the
    // registry is handed back separately in `answered`.
    wxString Choices(const wxString& name, const wxRichTextProperties* context, bool& answered)
    {
        wxArrayString choices;
        answered = qbRichTextHTMLPropertyDescriptionRegistry::GetPropertyChoices(&m_project, m_set, context, name,
                                                                                 choices);
        return wxJoin(choices, '|');
    }

    tlProperties m_set;
    wxRichTextProperties m_input;
};

TEST_F(PropertyChoicesTest, ChoicesFollowTheProjectAndTheOtherProperties)
{
    wxRichTextProperties span;
    span.SetProperty("ActualTag", wxString("span"));
    const struct
    {
        const char* property;
        const char* sayAs;
        const wxRichTextProperties* context;
        bool answered;
        const char* choices;
    } rows[] = {
        {"Image source", "", &m_input, true, "media/cover.png|media/bell.mp3|fonts/Serif.otf"},
        {"Image source", "", &span, false, ""},
        {"Image source", "", nullptr, false, ""},
        {"Cue", "", &span, true, "url('media/bell.mp3') null|url('fonts/Serif.otf') null"},
        {"Pause", "", &span, true, "50ms null|100ms null|200ms null|500ms null|1s null"},
        {"Rest", "", &span, true, "50ms null|100ms null|200ms null|500ms null|1s null"},
        {"Say as format", "date", &span, true, "mdy|dmy|ymd|md|dm|ym|my|d|m|y"},
        {"Say as format", "number", &span, true, "ordinal|cardinal|telephone"},
        {"Say as format", "time", &span, true, "hms24|hms12"},
        {"Say as format", "characters", &span, true, "glyphs|characters"},
        {"Say as format", "spelled", &span, true, ""},
        {"Title", "", &span, false, ""},
        {"Not in the set", "", &span, false, ""},
    };
    for (const auto& row : rows) {
        // Set for each row, also where it plays no part, so that no kind is left over from the row
        // before: the "Title" row runs with an empty value, not with "spelled".
        m_set.SetString("Say as", row.sayAs);
        bool answered = false;
        EXPECT_EQ(row.choices, Choices(row.property, row.context, answered)) << row.property << " " << row.sayAs;
        // A separate statement, because `answered` is filled by the call in the line above. The
        // "spelled" row needs both checks: it is answered, yet with no choices, while "Title"
        // gives the same empty text unanswered.
        EXPECT_EQ(row.answered, answered) << row.property << " " << row.sayAs;
    }

    // The format is in this set but its kind is not. An unknown kind such as "spelled" still
    // counts as answered; a missing "Say as" property does not.
    tlProperties withoutSayAs;
    withoutSayAs.SetString("Say as format", "");
    wxArrayString choices;
    EXPECT_FALSE(qbRichTextHTMLPropertyDescriptionRegistry::GetPropertyChoices(&m_project, withoutSayAs, &span,
                                                                               "Say as format", choices));
    // The same set and property were answered in the rows above, so the null project alone makes
    // the difference.
    EXPECT_FALSE(
        qbRichTextHTMLPropertyDescriptionRegistry::GetPropertyChoices(nullptr, m_set, &span, "Pause", choices))
        << "no project";
}

TEST_F(PropertyChoicesTest, UpdatingASetAppendsTheChoicesToItsProperties)
{
    // UpdateChoices is handed no project, so the project has to be known to a manager before the
    // call for its files to turn up among the choices.
    tsProjectManager manager;
    manager.SetBatchMode(true);
    manager.AddProject(&m_project);
    qbRichTextHTMLPropertyDescriptionRegistry registry;
    // A choice that is there beforehand shows that the update appends: "25ms null" stays first and
    // the five standard lengths follow it.
    m_set.FindProperty("Pause")->GetChoices().Add("25ms null");
    EXPECT_TRUE(registry.UpdateChoices(m_set, &m_input));
    EXPECT_EQ("25ms null|50ms null|100ms null|200ms null|500ms null|1s null",
              wxJoin(m_set.FindProperty("Pause")->GetChoices(), '|'));
    EXPECT_EQ("media/cover.png|media/bell.mp3|fonts/Serif.otf",
              wxJoin(m_set.FindProperty("Image source")->GetChoices(), '|'));
    EXPECT_TRUE(m_set.FindProperty("Title")->GetChoices().IsEmpty());
    // The project belongs to the fixture and outlives this local manager, so it is taken out while
    // both still exist.
    manager.RemoveProject(&m_project);
}

// Two engines, one with voices, gestures (labelled) and emotions, and the one in use now.
class TwoEngines : public qbSpeechVoiceSource
{
public:
    bool IsTextToSpeechEnabled() const override { return m_on; }
    wxArrayString GetEngineNames() const override { return wxSplit("eSpeak,Swift", ','); }
    wxString GetEngineName() const override { return "Swift"; }
    // Any name but eSpeak gets the Swift voice, and the result is true even for an unknown engine.
    // The refusal of "Unregistered" below therefore has to come from the registry, not from this
    // source.
    bool GetVoices(const wxString& engine, wxArrayString& voices, wxArrayString& variants) const override
    {
        voices = engine == "eSpeak" ? wxSplit("en,fr", ',') : wxSplit("Allison", ',');
        variants.clear();
        return true;
    }
    // Swift has a gesture but no labels, so "cough" is offered bare, while eSpeak's pairs are
    // joined as in "sigh (a sigh)". Both arrays go by position.
    bool GetVocalGestures(const wxString& engine, wxArrayString& names, wxArrayString& labels) const override
    {
        names = engine == "eSpeak" ? wxSplit("sigh,laugh", ',') : wxSplit("cough", ',');
        labels = engine == "eSpeak" ? wxSplit("a sigh,a laugh", ',') : wxArrayString();
        return true;
    }
    bool GetVoiceEmotions(const wxString&, wxArrayString& emotions) const override
    {
        emotions = wxSplit("calm,happy", ',');
        return true;
    }
    // Switched by the test between rows, while the source stays registered.
    bool m_on = true;
};

TEST_F(PropertyChoicesTest, VoiceChoicesComeFromTheEngineTheConfigurationsProfileNames)
{
    TwoEngines engines;
    // The configuration data keeps a pointer to this local object, so it must be reset before the
    // test ends. The checks in between are EXPECTs, which do not leave the function, so the reset
    // at the end is reached.
    qbConfigurationData::SetSpeechVoiceSource(&engines);
    for (const char* name : {"Voice family", "Vocal gesture", "Voice emotion"})
        m_set.SetString(name, "");
    // Emptied first so that the added configuration has index 0, the one made current.
    m_project.GetProjectData().m_configurations.Clear();
    m_project.GetProjectData().m_configurations.AddConfiguration(qbBuildConfiguration("Spoken", "one"));
    m_project.SetCurrentConfigurationIndex(0);
    // A reference to the project's own profiles: the engine set on a copy would not reach the
    // registry. The default profiles are added only when there are none, so that profile 0 exists.
    qbSpeechProfiles& profiles = m_project.GetProjectData().m_speechProfiles;
    if (profiles.GetCount() == 0)
        profiles.AddDefaultProfiles();
    wxProfileDocument& profile = *profiles.GetProfile(0);
    // Voice names are quoted, and the generic male and female follow them unquoted. "(auto)" and
    // an empty engine both lead to Swift, the engine in use. With speech switched off even the
    // registered eSpeak gives nothing.
    const struct
    {
        const char* engine;
        bool on;
        const char* voices;
        const char* gestures;
        const char* emotions;
        bool answered;
    } rows[] = {
        {"eSpeak", true, "'en'|'fr'|male|female", "sigh (a sigh)|laugh (a laugh)", "calm|happy", true},
        {"(auto)", true, "'Allison'|male|female", "cough", "calm|happy", true},
        {"", true, "'Allison'|male|female", "cough", "calm|happy", true},
        {"Unregistered", true, "", "", "", false},
        {"eSpeak", false, "", "", "", false},
    };
    for (const auto& row : rows) {
        engines.m_on = row.on;
        profiles.SetEngine(profile, row.engine);
        bool answered = false;
        EXPECT_EQ(row.voices, Choices("Voice family", nullptr, answered)) << row.engine;
        EXPECT_EQ(row.answered, answered) << row.engine;
        EXPECT_EQ(row.gestures, Choices("Vocal gesture", nullptr, answered)) << row.engine;
        EXPECT_EQ(row.emotions, Choices("Voice emotion", nullptr, answered)) << row.engine;
        EXPECT_EQ(row.answered, answered) << row.engine;
    }
    qbConfigurationData::SetSpeechVoiceSource(nullptr);
}

} // namespace
