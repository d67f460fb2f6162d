// The Speech page of the editor palette: the profile list it shows follows the project of the
// followed view, and reading takes the configuration's profile laid over the speech preferences.
#include "project/InMemoryProject.h"

#include "documents/qbLexiconDocument.h"
#include "documents/qbRichTextFieldAttributeProvider.h"
#include "documents/qbProfileEditorPanel.h"
#include "documents/qbSpeechPalette.h"
#include "documents/qbPitchContourEditorPanel.h"
#include "documents/qbSpeechPropertiesDialog.h"
#include "speech/qbPitchContourCtrl.h"
#include "framework/tsDocument.h"
#include "framework/tsProjectManager.h"
#include "framework/tsRootDocument.h"
#include "framework/tsView.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbProject.h"
#include "project/qbSpeechProfiles.h"
#include "richtextutils/ElementFixtures.h"
#include "richtextutils/ObjectPageFixtures.h"
#include "richtextutils/wxRichTextFieldTypeSpecialObject.h"
#include "richtextutils/wxRichTextObjectPropertiesPage.h"
#include "richtextutils/wxRichTextTagPropertiesPage.h"
#include "richtextutils/ReadingAloud.h"
#include "richtextutils/wxPropertyEditorCtrl.h"
#include "richtextutils/wxRichTextHTMLElementTemplate.h"
#include "richtextutils/wxRichTextSpecialObject.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"
#include "richtextutils/wxProfileDocuments.h"
#include "speech/wxTTSEspeakHandler.h"
#include "speech/wxTTSLexicon.h"
#include "speech/wxTextToSpeech.h"
#include "support/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/checkbox.h>
#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/richtext/richtextctrl.h>

using quobe::test::WaitFor;

namespace {

// Only its document matters to the page.
class DocumentView : public tsView
{
public:
    // Every override reports success and does nothing, so the view needs no window of its own. The
    // document it is given in SetUp is its whole use.
    bool Activate() override { return true; }
    bool CreateWindow(wxWindow*) override { return true; }
    bool DestroyWindow() override { return true; }
    bool SetFocus() override { return true; }
    bool ResetContent() override { return true; }
};

// Gives each test a project with one configuration, a lexicon document, a view on that document
// and the panel in a shown frame. The page starts out following no view; a test that needs the
// list bound calls Follow. Reading goes through static functions that take the project, so those
// tests can skip it.
class SpeechPaletteTest : public quobe::test::InMemoryProjectTest
{
protected:
    void SetUp() override
    {
        // Tests use GetCurrentConfiguration() without checking it for null, so the project needs a
        // configuration before they run.
        m_project.GetProjectData().m_configurations.AddDefaultConfiguration();
        m_document = Add<qbLexiconDocument>(m_project.GetProjectRoot(), wxT("Names"));
        m_view.SetDocument(m_document);
        // Three different values, so a mixed-up field would show: a speed of 60 or 45 in a result
        // could only have come from the wrong preference.
        m_preferences.m_speed = 40;
        m_preferences.m_volume = 60;
        m_preferences.m_pitch = 45;
        // Registers the address of a member of this fixture. The registration outlives the test
        // unless TearDown takes it back, and it would then point into a destroyed object.
        SetReadingAloudObjects(nullptr, nullptr, &m_preferences);
        m_frame = new wxFrame(nullptr, wxID_ANY, "Speech", wxDefaultPosition, wxSize(400, 600));
        m_palette = new qbSpeechPalettePanel(m_frame);
        m_frame->Show();
    }
    void TearDown() override
    {
        // The shared pointer to m_preferences and the view's document go first, while the objects
        // they refer to still exist.
        SetReadingAloudObjects(nullptr, nullptr, nullptr);
        m_view.SetDocument(nullptr);
        m_frame->Destroy();
        // Destroy() on a top level window only schedules the deletion, so the frame and its child
        // panel are still alive when it returns. Waiting until the frame has left
        // wxTopLevelWindows keeps it from reaching into the next test. The pointer is only
        // compared here, not followed.
        WaitFor([this] { return !wxTopLevelWindows.Find(m_frame); });
    }

    // A reference into the project's own data, not a copy: what a test changes here is what the
    // panel and the static reading functions see. One test also compares its address with the list
    // the editor holds.
    qbSpeechProfiles& Profiles() { return m_project.GetProjectData().m_speechProfiles; }
    qbProfileEditorPanel* Editor() { return m_palette->GetControls()->GetProfileEditor(); }

    void Follow(tsView* view, int reason)
    {
        // A change of view takes two calls: the panel is told whom it follows, then refreshes its
        // list for the given reason. The reason matters, since a view change within one project
        // leaves the selection alone while a configuration change does not.
        m_palette->SetFollowedView(view);
        m_palette->UpdateProfiles(view, reason);
    }

    // A profile added to the project's list, with the speed given (-1 for "(auto)").
    wxProfileDocument* AddProfile(const wxString& name, int speed)
    {
        // The speed is set after InitialiseProfile, so the value given is the last one written.
        // Added profiles come after the default one, so the first one added has index 1.
        wxProfileDocument profile;
        profile.SetName(name);
        Profiles().InitialiseProfile(&profile);
        Profiles().SetSpeed(profile, speed);
        return Profiles().AddProfile(profile);
    }

    tsDocument* m_document = nullptr;
    DocumentView m_view;
    wxTTSSpeechSettings m_preferences;
    wxFrame* m_frame = nullptr;
    qbSpeechPalettePanel* m_palette = nullptr;
};

} // namespace

TEST_F(SpeechPaletteTest, TheProfilesTabShowsTheFollowedProjectsProfilesAndEmptiesWithoutAView)
{
    // Before any view is followed the editor is bound to no list at all, which is a null pointer
    // and not an empty list.
    EXPECT_EQ(nullptr, Editor()->GetProfiles());
    Follow(&m_view, qbSpeechPalettePanel::UpdateViewChanged);
    EXPECT_EQ(&Profiles(), Editor()->GetProfiles());
    ASSERT_EQ(1u, Editor()->GetProfileListBox()->GetCount());
    // The list box text carries a trailing " *" that is no part of the profile's name: the next
    // test reads the same profile's GetName() without it.
    EXPECT_EQ("Default Speech Profile *", Editor()->GetProfileListBox()->GetString(0));

    // Following no view unbinds the list again, so the editor is back at the null pointer it
    // started with and its list box holds no rows.
    Follow(nullptr, qbSpeechPalettePanel::UpdateReset);
    EXPECT_EQ(nullptr, Editor()->GetProfiles());
    EXPECT_EQ(0u, Editor()->GetProfileListBox()->GetCount());
}

TEST_F(SpeechPaletteTest, TheConfigurationsProfileIsTheOneSelected)
{
    // The default profile keeps index 0, so Narrator lands at index 1. The configuration names it
    // before the view is followed, because the selection is taken when the list is bound.
    AddProfile(wxT("Narrator"), 80);
    m_project.GetCurrentConfiguration()->SetSpeechProfile(wxT("Narrator"));
    Follow(&m_view, qbSpeechPalettePanel::UpdateViewChanged);
    ASSERT_NE(nullptr, Editor()->GetCurrentProfile());
    EXPECT_EQ("Narrator", Editor()->GetCurrentProfile()->GetName());
    EXPECT_EQ(1, Editor()->GetProfileListBox()->GetSelection());

    // A second view of the same project leaves the list and its selection as the writer left it.
    Editor()->SelectProfile(0, false);
    // Shares m_document with m_view, so the project and its list stay the same. Index 0 was chosen
    // by hand above while the configuration still says Narrator, so the name read next tells
    // whether the list was bound again.
    DocumentView other;
    other.SetDocument(m_document);
    Follow(&other, qbSpeechPalettePanel::UpdateViewChanged);
    EXPECT_EQ("Default Speech Profile", Editor()->GetCurrentProfile()->GetName());
    // A new configuration choice binds the list again, at that configuration's profile.
    Follow(&other, qbSpeechPalettePanel::UpdateConfigurationChanged);
    EXPECT_EQ("Narrator", Editor()->GetCurrentProfile()->GetName());
    other.SetDocument(nullptr);
}

TEST_F(SpeechPaletteTest, ReadingTakesTheConfigurationsProfileOverThePreferences)
{
    AddProfile(wxT("Narrator"), 80);
    // The speeds tell the sources apart. With Narrator configured the result is 80 although the
    // default profile says 65. "Gone" gives 70, which is neither Narrator's 80 nor the
    // preference's 40, so it can only come from the profile at index 0.
    const struct
    {
        const char* configured;
        int defaultSpeed;
        int expectedSpeed;
    } cases[] = {
        // "(auto)" keeps the preference.
        {"Default Speech Profile", -1, 40},
        {"Default Speech Profile", 65, 65},
        {"Narrator", 65, 80},
        // An unknown name falls back to the first profile.
        {"Gone", 70, 70},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.configured);
        // The profiles live on from one round to the next, so the default profile's speed is
        // written again each time, including back to -1 where a case needs "(auto)".
        Profiles().SetSpeed(*Profiles().GetProfile(0), each.defaultSpeed);
        m_project.GetCurrentConfiguration()->SetSpeechProfile(each.configured);
        // Starts as a fresh object without the fixture's values, so the 60 and 45 expected below
        // have to be filled in by the call from the registered preferences. The test gives the
        // profiles speeds only.
        wxTTSSpeechSettings settings;
        ASSERT_TRUE(qbSpeechPalettePanel::GetProfileSpeechSettings(m_project, settings));
        EXPECT_EQ(each.expectedSpeed, settings.m_speed);
        EXPECT_EQ(60, settings.m_volume);
        EXPECT_EQ(45, settings.m_pitch);
    }
}

TEST_F(SpeechPaletteTest, WithoutAProfileReadingKeepsThePreferences)
{
    Profiles().Clear();
    wxTTSSpeechSettings settings;
    // A value found nowhere else: the preference says 40. Still reading 12 afterwards shows that a
    // failed call leaves the caller's settings untouched and does not copy the preferences in.
    settings.m_speed = 12;
    EXPECT_FALSE(qbSpeechPalettePanel::GetProfileSpeechSettings(m_project, settings));
    EXPECT_EQ(12, settings.m_speed);
}

namespace {

// What Play hands an engine that reads speech markup: the text it reads, with the lexicon's
// pronunciations in place when the profile asks for them.
class SpeechMarkupReadingTest : public SpeechPaletteTest
{
protected:
    void SetUp() override
    {
        // The base part runs first because the editor below is a child of m_frame and the entry
        // goes into m_document, both of which it creates.
        SpeechPaletteTest::SetUp();
        m_facade.AddHandler(new wxTTSEspeakHandler);
        m_facade.SetEngine("eSpeak");
        m_editor = new wxRichTextCtrl(m_frame, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(300, 200));
        // The word from the lexicon stands at 0 to 5 and again at 24 to 29. Either half of the
        // text therefore holds one, and each case of the reading test can expect a phoneme
        // whichever part is written.
        m_editor->SetValue("Quobe reads first. Then Quobe stops.");

        // One entry: the spelling "Quobe" with a single pronunciation whose text is marked as IPA
        // by its "alphabet" attribute. Both the text and that attribute come back in the phoneme
        // element the tests look for.
        wxTTSLexiconEntry entry;
        wxTTSLexiconEntryData spelling;
        spelling.m_text = "Quobe";
        entry.m_spellings.push_back(spelling);
        wxTTSLexiconEntryData written;
        written.m_text = wxString::FromUTF8("kwoʊb");
        SetAttribute(written.m_attributes, "alphabet", "ipa");
        wxTTSLexiconEntryPhoneme pronunciation;
        pronunciation.m_texts.push_back(written);
        entry.m_pronunciations.push_back(pronunciation);
        // The cast holds because the base SetUp added the document as a qbLexiconDocument and
        // merely keeps it under its base type.
        ASSERT_TRUE(static_cast<qbLexiconDocument*>(m_document)->AddEntry(entry));
        // CreateTempFileName also creates the file, so the path exists from here on. Written()
        // removes it before each attempt and TearDown removes whatever is left.
        m_path = wxFileName::CreateTempFileName("speechmarkup");
    }
    void TearDown() override
    {
        wxRemoveFile(m_path);
        SpeechPaletteTest::TearDown();
    }

    // The markup written, or "(none)" when nothing was.
    wxString Written()
    {
        // Removes the file of an earlier call, or the empty one made with the name, so the text
        // read below can only be what this call wrote.
        wxRemoveFile(m_path);
        if (!qbSpeechPalettePanel::WriteSpeechMarkup(m_project, *m_editor, m_facade, m_path))
            return "(none)";
        wxFFile file(m_path, "rb");
        wxString text;
        // An EXPECT and not an ASSERT, since the fatal Google Test macros return without a value
        // and cannot be used in a function that returns one.
        EXPECT_TRUE(file.ReadAll(&text, wxConvUTF8));
        return text;
    }

    wxTextToSpeech m_facade;
    wxRichTextCtrl* m_editor = nullptr;
    wxString m_path;
};

} // namespace

TEST_F(SpeechMarkupReadingTest, TheSelectionOrTheRestFromTheCaretIsWrittenWithTheLexiconsPhonemes)
{
    // Inline pronunciations are off unless the profile asks for them, and without this line none
    // of the cases would contain the phoneme.
    Profiles().SetInlinePronunciations(*Profiles().GetProfile(0), true);
    const wxString phoneme = wxString::FromUTF8("<phoneme alphabet=\"ipa\" ph=\"kwoʊb\">Quobe</phoneme>");
    // Equal offsets mean a caret, different ones a selection. The text is 36 characters long: 19
    // is the "T" of "Then", 36 the end, and 0 to 11 covers "Quobe reads". A caret at the very end
    // has nothing after it, so everything is read instead of nothing.
    const struct
    {
        const char* name;
        long from;
        long to;
        const char* present;
        const char* absent;
    } cases[] = {
        {"caret at the start: all of it", 0, 0, "reads first", ""},
        {"caret inside: from there on", 19, 19, "Then", "reads first"},
        {"caret at the end: all of it", 36, 36, "reads first", ""},
        {"a selection: only that", 0, 11, "reads", "stops"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        // Drops the selection of the round before, so a caret case is not taken for a selection.
        m_editor->SelectNone();
        m_editor->SetInsertionPoint(each.from);
        if (each.to != each.from)
            m_editor->SetSelection(each.from, each.to);
        const wxString markup = Written();
        EXPECT_TRUE(markup.StartsWith("<?xml")) << markup;
        EXPECT_NE(wxNOT_FOUND, markup.Find("<speak")) << markup;
        EXPECT_NE(wxNOT_FOUND, markup.Find(phoneme)) << markup;
        EXPECT_NE(wxNOT_FOUND, markup.Find(each.present)) << markup;
        if (*each.absent)
            EXPECT_EQ(wxNOT_FOUND, markup.Find(each.absent)) << markup;
    }
}

TEST_F(SpeechMarkupReadingTest, WithoutInlinePronunciationsOrMarkupTheLexiconStaysOut)
{
    m_editor->SetInsertionPoint(0);
    // Off by default: the engine is not given the phonemes.
    EXPECT_EQ(wxNOT_FOUND, Written().Find("<phoneme"));
    // Switched on before the format changes, so it is the plain text format alone that keeps
    // markup from being written, even for a profile that wants phonemes.
    Profiles().SetInlinePronunciations(*Profiles().GetProfile(0), true);
    // A profile that asks for plain text, and a project without a profile, are read as plain text.
    Profiles().SetSourceFormat(*Profiles().GetProfile(0), "Text");
    EXPECT_EQ("(none)", Written());
    // With the profile list empty no profile can ask for markup, so nothing is written although
    // the engine itself could read it.
    Profiles().Clear();
    EXPECT_EQ("(none)", Written());
}

namespace {

using quobe::test::ElementRegistries;
using quobe::test::ShowElements;

// Markup placed and found through the page in an editor of its own.
class SpeechMarkupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Registered as a tag without an end, so inserting it places one object in the text and
        // not a pair. That is why a pause shows as "[pause]" alone and has no "EndTag" property.
        wxRichTextHTMLTagDescription pause("pause", "pause", "");
        pause.SetHasEndTag(false);
        m_registries.m_tags.AddTag(pause);
        m_elements = new wxRichTextHTMLElementTemplate;
        m_templates.Add(m_elements);
        m_templates.BuildIndex();
        // Takes the place of the question put to the user: it notes the text offered and returns
        // m_answer. The prompt is static and the lambda holds this fixture's pointer, so TearDown
        // has to clear it before the fixture is gone.
        qbSpeechPalettePanel::SetPausePrompt([this](wxWindow*, const wxString& value) {
            m_offered.Add(value);
            return m_answer;
        });
        m_frame = new wxFrame(nullptr, wxID_ANY, "Markup", wxDefaultPosition, wxSize(500, 400));
        m_control = new wxRichTextCtrl(m_frame, wxID_ANY);
        m_palette = new qbSpeechPalettePanel(m_frame);
        auto* sizer = new wxBoxSizer(wxHORIZONTAL);
        sizer->Add(m_control, 1, wxEXPAND);
        sizer->Add(m_palette, 1, wxEXPAND);
        m_frame->SetSizer(sizer);
        m_frame->Layout();
        m_frame->Show();
        // Most positions used in the tests count from this text: "abc " fills 0 to 3 and "def" 4
        // to 6, so a caret at 4 is just before "def" and the range 4 to 7, its end not included,
        // covers the word.
        m_control->WriteText("abc def");
    }
    void TearDown() override
    {
        qbSpeechPalettePanel::SetPausePrompt(nullptr);
        m_frame->Destroy();
        WaitFor([this] { return !wxTopLevelWindows.Find(m_frame); });
    }

    // Wraps the range in a span, as the object palette would.
    void Span(long from, long to)
    {
        // The start tag lands at "from" and each tag takes one position. Span(4, 7) on "abc def"
        // puts the start at 4, moves "def" to 5 to 7 and puts the end tag at 8.
        wxRichTextProperties properties;
        for (const char* name : {"Tag", "FieldObjectNameOverride", "ActualTag"})
            properties.SetProperty(name, wxString("span"));
        m_elements->InsertElement(m_control, wxRichTextRange(from, to), properties, wxRichTextAttr());
    }

    wxString Selected() const { return m_control->GetStringSelection(); }

    ElementRegistries m_registries;
    wxRichTextSpecialObjectTemplates m_templates;
    wxRichTextHTMLElementTemplate* m_elements = nullptr;
    wxString m_answer;
    wxArrayString m_offered;
    wxFrame* m_frame = nullptr;
    wxRichTextCtrl* m_control = nullptr;
    qbSpeechPalettePanel* m_palette = nullptr;
};

} // namespace

TEST(SpeechPauseText, APauseAlwaysHoldsTwoDurations)
{
    // A bare number counts as milliseconds, a single duration gets "0ms" as its second, and outer
    // spaces are dropped: "  500 " becomes "500", then "500ms", then "500ms 0ms". Blank text stays
    // empty instead of turning into a pause of no length.
    const struct
    {
        const char* typed;
        const char* stored;
    } cases[] = {
        {"750", "750ms 0ms"}, {"2s", "2s 0ms"}, {"300ms 100ms", "300ms 100ms"},
        {"  500 ", "500ms 0ms"}, {"1s 200ms", "1s 200ms"}, {"", ""}, {"   ", ""},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.typed);
        EXPECT_EQ(each.stored, qbSpeechPalettePanel::NormalisePauseText(each.typed));
    }
}

TEST_F(SpeechMarkupTest, APauseGoesAtTheCaretAndTheNextPromptOffersTheLastText)
{
    m_control->SetInsertionPoint(4);
    m_answer = " 750 ";
    // Typed with spaces to tell two results apart: the object stores the normalised "750ms 0ms",
    // while the next prompt offers "750", trimmed but otherwise as it was typed.
    EXPECT_TRUE(m_palette->InsertPauseObject(m_control));
    EXPECT_EQ("abc [pause]def", ShowElements(m_control->GetBuffer()));
    const wxRichTextProperties& pause = m_control->GetBuffer().GetLeafObjectAtPosition(4)->GetProperties();
    EXPECT_EQ("750ms 0ms", pause.GetPropertyString("Pause"));
    EXPECT_EQ("pause", pause.GetPropertyString("FieldObjectNameOverride"));
    EXPECT_FALSE(pause.HasProperty("EndTag"));

    // A blank answer inserts nothing; the prompt offered what was typed before, trimmed.
    m_answer = "  ";
    EXPECT_FALSE(m_palette->InsertPauseObject(m_control));
    EXPECT_EQ("abc [pause]def", ShowElements(m_control->GetBuffer()));
    // Both calls asked, the one with the blank answer included, so the second entry is what was
    // offered after the first pause had been inserted.
    ASSERT_EQ(2u, m_offered.size());
    EXPECT_EQ("750", m_offered[1]);
}

TEST_F(SpeechMarkupTest, PreviousAndNextSelectTheElementsInTextOrder)
{
    m_control->SetInsertionPoint(m_control->GetLastPosition());
    m_control->WriteText(" ghi");
    // The later word is wrapped first. Each tag shifts the text behind it by one, so wrapping
    // "def" first would move "ghi" from 8 to 10 and this range would miss it.
    Span(8, 11);
    Span(4, 7);
    ASSERT_EQ("abc [span]def[/span] [span]ghi[/span]", ShowElements(m_control->GetBuffer()));

    m_control->SelectNone();
    m_control->SetInsertionPoint(0);
    m_palette->PreviousObject(m_control);
    EXPECT_FALSE(m_control->HasSelection()) << "nothing before the first element";
    m_palette->NextObject(m_control);
    // The selection includes both tags. The first element has its start at 4, "def" at 5 to 7 and
    // its end at 8, giving 4 to 9 with the end not included; after the space at 9 the second runs
    // from 10 to 15.
    EXPECT_EQ(wxRichTextRange(4, 9), m_control->GetSelectionRange());
    m_palette->NextObject(m_control);
    EXPECT_EQ(wxRichTextRange(10, 15), m_control->GetSelectionRange());
    // After the last there is no next.
    m_palette->NextObject(m_control);
    EXPECT_EQ(wxRichTextRange(10, 15), m_control->GetSelectionRange());
    m_palette->PreviousObject(m_control);
    EXPECT_EQ(wxRichTextRange(4, 9), m_control->GetSelectionRange());
    EXPECT_NE(nullptr, m_palette->GetCurrentElement(m_control));
}

TEST_F(SpeechMarkupTest, WithoutAnEditorTheCommandsDoNothing)
{
    m_answer = "500";
    // No control is passed, so the panel has no editor to work on, although the fixture has one
    // beside it. The command still returns true, but the user is not asked and nothing is offered.
    EXPECT_TRUE(m_palette->InsertPauseObject());
    EXPECT_TRUE(m_offered.empty());
    EXPECT_FALSE(m_palette->CanInsertMarkup());
    m_palette->NextObject();
    EXPECT_EQ(nullptr, m_palette->GetCurrentElement());
}

namespace {

// The Speech Properties dialog, answered without being shown: the answer and a rate to choose.
class SpeechObjectTest : public SpeechMarkupTest
{
protected:
    // Adds a "Speech rate" property, written as the attribute "rate", to the registered
    // descriptions and replaces the way the speech dialog is run. The replacement reads what the
    // dialog was given, may change the rate, and answers with m_result.
    void SetUp() override
    {
        SpeechMarkupTest::SetUp();
        tlProperty rate("The speaking rate.", wxVariant(wxString(), "Speech rate"));
        rate.SetGroup("speechproperties");
        m_registries.m_properties.AddDescription(
            wxRichTextHTMLPropertyDescription(rate, wxRichTextHTMLPropertyDescription::KindAttribute, "rate"));
        qbSpeechTagCustomisation::SetDialogRunner([this](qbSpeechPropertiesDialog& dialog) {
            m_shownWithObjectButtons.push_back(dialog.GetShowObjectButtons());
            tlProperty* rate = dialog.GetPropertyData().FindProperty("Speech rate");
            m_offeredRate.Add(rate ? rate->GetValueAsString() : wxString("(none)"));
            // An empty m_rate leaves the dialog's value as it came, which is how a test confirms
            // the dialog without changing anything. The new variant keeps the old one's name,
            // because the name identifies the property.
            if (rate && !m_rate.empty())
                rate->SetValue(wxVariant(m_rate, rate->GetValue().GetName()));
            return m_result;
        });
    }
    void TearDown() override
    {
        qbSpeechTagCustomisation::SetDialogRunner(nullptr);
        SpeechMarkupTest::TearDown();
    }

    // Counts the commands recorded, not those still in effect: an undone command stays in the list
    // until another one is submitted. The counts compared in the tests are therefore taken before
    // the first Undo.
    size_t UndoSteps() const { return m_control->GetCommandProcessor()->GetCommands().GetCount(); }

    int m_result = wxID_OK;
    wxString m_rate;
    wxArrayString m_offeredRate;
    std::vector<bool> m_shownWithObjectButtons;
};

} // namespace

TEST_F(SpeechObjectTest, ASpeechObjectWrapsTheSelectionOrSitsEmptyAtTheCaret)
{
    const struct
    {
        long from;
        long to;
        int result;
        const char* shown;
    } cases[] = {
        {4, 4, wxID_OK, "abc [speech][/speech]def"},
        {4, 7, wxID_OK, "abc [speech]def[/speech]"},
        {4, 7, wxID_CANCEL, "abc def"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.shown);
        // Sets the plain text again, so the element of the round before is gone and positions 4
        // and 7 mean the same in each round.
        m_control->SetValue("abc def");
        if (each.from == each.to)
            m_control->SetInsertionPoint(each.from);
        else
            m_control->SetSelection(each.from, each.to);
        m_result = each.result;
        m_rate = "slow";
        // True even when the dialog is cancelled: the command was dealt with, and the unchanged
        // text is what shows that nothing was inserted.
        EXPECT_TRUE(m_palette->InsertSpeechObject(m_control));
        EXPECT_EQ(each.shown, ShowElements(m_control->GetBuffer()));
        if (each.result == wxID_OK) {
            // In both confirmed cases the start tag takes position 4, where the caret or the
            // selection began, so the values are read from there.
            const wxRichTextProperties& start = m_control->GetBuffer().GetLeafObjectAtPosition(4)->GetProperties();
            EXPECT_EQ("slow", start.GetPropertyString("Speech rate"));
            EXPECT_EQ("speech", start.GetPropertyString("FieldObjectNameOverride"));
        }
    }
    // A new object has nothing to delete: the dialog hides its object buttons.
    EXPECT_EQ(std::vector<bool>({false, false, false}), m_shownWithObjectButtons);
}

TEST_F(SpeechObjectTest, EditingASpeechObjectIsOneUndoStepOnlyWhenSomethingChanged)
{
    m_control->SetSelection(4, 7);
    m_rate = "slow";
    ASSERT_TRUE(m_palette->InsertSpeechObject(m_control));
    // The start tag is at 4 and "def" has moved to 5 to 7, which leaves the end tag at 8.
    wxRichTextObject* end = m_control->GetBuffer().GetLeafObjectAtPosition(8);
    ASSERT_TRUE(IsElementEnd(end));
    const size_t before = UndoSteps();

    // From the end tag the start is edited; unchanged, nothing is recorded.
    m_rate.clear();
    EXPECT_TRUE(qbSpeechTagCustomisation::EditObject(m_control, end));
    EXPECT_EQ(before, UndoSteps());
    // The first entry comes from the insertion, where the rate had not been chosen yet; the second
    // is from the edit just made.
    ASSERT_EQ(2u, m_offeredRate.size());
    EXPECT_EQ("slow", m_offeredRate[1]) << "the dialog shows the object's values";

    m_rate = "fast";
    // The object is looked up by position for each call, so the test does not rely on an object
    // surviving a command or an Undo.
    EXPECT_TRUE(qbSpeechTagCustomisation::EditObject(m_control, m_control->GetBuffer().GetLeafObjectAtPosition(4)));
    EXPECT_EQ(before + 1, UndoSteps());
    EXPECT_EQ("Change Object Properties", m_control->GetCommandProcessor()->GetCurrentCommand()->GetName());
    EXPECT_EQ("fast", m_control->GetBuffer().GetLeafObjectAtPosition(4)->GetProperties().GetPropertyString("Speech rate"));
    EXPECT_EQ("abc [speech]def[/speech]", ShowElements(m_control->GetBuffer()));
    m_control->Undo();
    EXPECT_EQ("slow", m_control->GetBuffer().GetLeafObjectAtPosition(4)->GetProperties().GetPropertyString("Speech rate"));

    // Cancel changes nothing; Delete Object keeps the text and drops both tags in one step.
    m_result = wxID_CANCEL;
    // The runner still writes this value into the dialog before answering Cancel, so the "slow"
    // read afterwards shows that the dialog works on its own data and not on the object.
    m_rate = "fastest";
    EXPECT_FALSE(qbSpeechTagCustomisation::EditObject(m_control, m_control->GetBuffer().GetLeafObjectAtPosition(4)));
    EXPECT_EQ("slow", m_control->GetBuffer().GetLeafObjectAtPosition(4)->GetProperties().GetPropertyString("Speech rate"));
    m_result = qbSpeechPropertiesDialog::ID_DELETE_OBJECT;
    EXPECT_TRUE(qbSpeechTagCustomisation::EditObject(m_control, m_control->GetBuffer().GetLeafObjectAtPosition(4)));
    EXPECT_EQ("abc def", ShowElements(m_control->GetBuffer()));
    // A single Undo brings both tags back, so their removal was recorded as one command.
    m_control->Undo();
    EXPECT_EQ("abc [speech]def[/speech]", ShowElements(m_control->GetBuffer()));
    // Text is no element.
    EXPECT_FALSE(qbSpeechTagCustomisation::EditObject(m_control, m_control->GetBuffer().GetLeafObjectAtPosition(1)));
}

TEST_F(SpeechObjectTest, TheChosenPropertysHelpIsShownUnderTheGrid)
{
    qbSpeechPropertiesDialog dialog;
    // The order counts: the group patterns choose which registered properties belong in the
    // dialog, the fill creates them, and only then is the window created and loaded. The
    // properties passed in are empty, so the rows come from the descriptions registered in SetUp.
    dialog.GetPropertyData().SetGroupPatterns(qbSpeechPropertiesDialog::GetSpeechCategories());
    dialog.GetPropertyData().FillFromProperties(wxRichTextProperties(), wxRichTextHTMLPropertyData::AllKinds);
    ASSERT_TRUE(dialog.Create(m_frame));
    dialog.TransferDataToWindow();
    EXPECT_TRUE(dialog.GetHelpTextCtrl()->GetValue().empty());
    // As a click on the row tells it.
    wxPropertyGrid* grid = dialog.GetPropertyEditor()->GetPropertyGrid();
    wxPGProperty* row = grid->GetPropertyByLabel("Speech rate");
    ASSERT_TRUE(row);
    grid->SelectProperty(row, false);
    // SelectProperty called from code sends no wxEVT_PG_SELECTED, so the event a click would cause
    // is built by hand. It has to carry the row, from which the handler learns whose help to show.
    wxPropertyGridEvent selected(wxEVT_PG_SELECTED, grid->GetId());
    selected.SetEventObject(grid);
    selected.SetPropertyGrid(grid);
    selected.SetProperty(row);
    grid->GetEventHandler()->ProcessEvent(selected);
    EXPECT_TRUE(dialog.GetHelpTextCtrl()->GetValue().StartsWith("The speaking rate."))
        << dialog.GetHelpTextCtrl()->GetValue();
}

// The Pitch Contour page edits the grid's "Voice pitch contour" row: it shows the row's value as
// targets, and a target moved there is the row's new value.
TEST_F(SpeechObjectTest, ThePitchContourPageEditsTheContourRow)
{
    tlProperty contour("The pitch contour.", wxVariant(wxString(), "Voice pitch contour"), "pitchcontour");
    contour.SetGroup("speechproperties");
    m_registries.m_properties.AddDescription(
        wxRichTextHTMLPropertyDescription(contour, wxRichTextHTMLPropertyDescription::KindAttribute, "contour"));
    wxRichTextProperties values;
    values.SetProperty("Voice pitch contour", wxString("(0%,+20%) (100%,-20%)"));
    qbSpeechPropertiesDialog dialog;
    dialog.GetPropertyData().SetGroupPatterns(qbSpeechPropertiesDialog::GetSpeechCategories());
    dialog.GetPropertyData().FillFromProperties(values, wxRichTextHTMLPropertyData::AllKinds);
    ASSERT_TRUE(dialog.Create(m_frame));
    dialog.TransferDataToWindow();
    // The second page is the contour editor; the row it edits is the one registered at the top of
    // this test.
    ASSERT_EQ(2u, dialog.GetNotebook()->GetPageCount());
    EXPECT_EQ("Pitch Contour", dialog.GetNotebook()->GetPageText(1));
    qbPitchContourCtrl* graph = dialog.GetContourEditor()->GetContourCtrl();
    ASSERT_EQ(2u, graph->GetShapeCount());

    // Moves the second target from (100%,-20%) to (70%,-5%). The graph works in pixels, so its own
    // conversions give the point, and the result does not depend on the size of the control.
    graph->MoveShapeTo(graph->GetShape(1), wxPoint(graph->TimeToX(70), graph->PitchToY(-5)));
    tlProperty* row = dialog.GetPropertyData().GetProperties().FindProperty("Voice pitch contour");
    ASSERT_TRUE(row);
    // The move has to arrive in two places: in the property data, from which the dialog's values
    // are taken, and in the grid row the user sees, checked below.
    EXPECT_EQ("(0%,+20%) (70%,-5%)", row->GetValueAsString());
    wxPGProperty* shown = dialog.GetPropertyEditor()->GetPropertyGrid()->GetPropertyByLabel("Voice pitch contour");
    ASSERT_TRUE(shown);
    EXPECT_EQ("(0%,+20%) (70%,-5%)", shown->GetValueAsString());
}

namespace {

// The player row's Preview and Source buttons give the main window its speech commands; Generate
// compiles a configuration that makes MP3 and says what to choose otherwise.
class SpeechPlayerButtonsTest : public SpeechPaletteTest
{
protected:
    void SetUp() override
    {
        SpeechPaletteTest::SetUp();
        m_manager.AddProject(&m_project);
        m_manager.SetCurrentProject(&m_project);
        m_previousTop = wxTheApp->GetTopWindow();
        // The speech commands go to the application's top window, so the test frame takes that
        // role and its handler notes each command's id in place of carrying it out.
        wxTheApp->SetTopWindow(m_frame);
        m_frame->Bind(wxEVT_MENU, [this](wxCommandEvent& event) { m_commands.push_back(event.GetId()); });
        tsProjectManager::SetMessageFunction(&Answer);
        // The list is static and would otherwise still hold messages from an earlier test.
        g_answered.clear();
    }
    void TearDown() override
    {
        tsProjectManager::SetMessageFunction(nullptr);
        // The former top window is put back before the base TearDown destroys m_frame, so the
        // application is not left pointing at a dead window. The manager gives the project up
        // before the base fixture takes it down.
        wxTheApp->SetTopWindow(m_previousTop);
        m_manager.SetCurrentProject(nullptr);
        m_manager.RemoveProject(&m_project);
        SpeechPaletteTest::TearDown();
    }
    // Registered as a plain function pointer, so it cannot belong to one fixture object; the
    // messages it collects are static for the same reason.
    static int Answer(const wxString& message, const wxString&, long, wxWindow*)
    {
        g_answered.push_back(message);
        return wxOK;
    }
    void Click(int id)
    {
        // A missing button ends only this helper, since an ASSERT returns from the function it
        // stands in; the test then goes on and fails on the commands it expects. The event is
        // processed at once, so m_commands can be checked right after the click.
        wxWindow* button = m_palette->GetControls()->FindWindow(id);
        ASSERT_TRUE(button) << id;
        wxCommandEvent click(wxEVT_BUTTON, id);
        click.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(click);
    }

    static std::vector<wxString> g_answered;
    tsProjectManager m_manager;
    wxWindow* m_previousTop = nullptr;
    std::vector<int> m_commands;
};

std::vector<wxString> SpeechPlayerButtonsTest::g_answered;

} // namespace

TEST_F(SpeechPlayerButtonsTest, PreviewSourceAndGenerateGiveTheMainWindowItsCommands)
{
    Click(qbSpeechControlsPanel::ID_PREVIEW);
    Click(qbSpeechControlsPanel::ID_SOURCE);
    EXPECT_EQ((std::vector<int>{14105, 14106}), m_commands);

    qbBuildConfiguration* configuration = m_project.GetCurrentConfiguration();
    ASSERT_TRUE(configuration);
    // With MP3 off, Generate gives a message and no command, so the list still holds the two ids
    // from above. With it on, the third id follows and the count of messages stays at one.
    configuration->SetFormatEnabled("mp3", false);
    Click(qbSpeechControlsPanel::ID_GENERATE);
    ASSERT_EQ(1u, g_answered.size());
    EXPECT_EQ("In the Control Panel, please select a configuration that generates MP3 files.", g_answered[0]);
    EXPECT_EQ(2u, m_commands.size());
    configuration->SetFormatEnabled("mp3", true);
    Click(qbSpeechControlsPanel::ID_GENERATE);
    EXPECT_EQ((std::vector<int>{14105, 14106, 1271}), m_commands);
    EXPECT_EQ(1u, g_answered.size());
    // The Objects page offers the new lexicon entry beside the object commands.
    EXPECT_TRUE(m_palette->GetControls()->FindWindow(qbSpeechControlsPanel::ID_PRONUNCIATION));
}

TEST_F(SpeechObjectTest, AllPropertiesKeepsTheSpeechValuesAndOpensEveryPropertyOfTheElement)
{
    quobe::test::FactoryScope<quobe::test::ObjectPagesFactory> pages;
    m_control->SetSelection(4, 7);
    m_rate = "slow";
    ASSERT_TRUE(m_palette->InsertSpeechObject(m_control));
    // Looks the start tag up again on each call, because the edits and the Undo below may leave a
    // different object at position 4.
    const auto start = [this] { return m_control->GetBuffer().GetLeafObjectAtPosition(4); };
    const auto rateOf = [&] { return start()->GetProperties().GetPropertyString("Speech rate"); };
    ASSERT_TRUE(IsElementStart(start()));

    // What the general dialog showed, and what it answers.
    wxString shownTitle;
    wxString shownRate;
    wxString shownTag;
    wxString answerRate;
    int answer = wxID_OK;
    // The runner is static and captures this test's local variables by reference. The guard
    // declared after them is destroyed before them, so the runner is removed while they still
    // exist, even when an ASSERT leaves the test early.
    wxRichTextHTMLElementTemplate::SetElementDialogRunner([&](wxRichTextFormattingDialog& dialog) {
        shownTitle = dialog.GetTitle();
        auto* advanced = FindFormattingDialogPage<wxRichTextObjectPropertiesPage>(dialog);
        auto* object = FindFormattingDialogPage<wxRichTextTagPropertiesPage>(dialog);
        shownTag = object ? object->GetItem().GetTagName() : wxString("(no page)");
        tlProperty* rate = advanced ? advanced->GetPropertyData().FindProperty("Speech rate") : nullptr;
        shownRate = rate ? rate->GetValueAsString() : wxString("(none)");
        if (rate && !answerRate.empty())
            rate->SetValue(wxVariant(answerRate, rate->GetValue().GetName()));
        return answer;
    });
    struct Uninstall
    {
        ~Uninstall() { wxRichTextHTMLElementTemplate::SetElementDialogRunner(nullptr); }
    } uninstall;

    // The rounds build on each other. The first goes from "slow" through "fast" to "x-slow". The
    // second stores "medium", which stays although the general dialog is cancelled and the result
    // is false. The third leaves the speech dialog's value alone, so the general dialog shows
    // "medium" before it deletes the element.
    const struct
    {
        const char* name;
        const char* speechRate;
        int answer;
        const char* generalRate;
        bool result;
        const char* stored;
        const char* shown;
    } cases[] = {
        // The speech dialog's change is in the object before the general dialog opens on it.
        {"changed in both, confirmed", "fast", wxID_OK, "x-slow", true, "x-slow", "abc [speech]def[/speech]"},
        {"changed in the speech dialog, the general one cancelled", "medium", wxID_CANCEL, "", false, "medium",
         "abc [speech]def[/speech]"},
        {"the general dialog's Delete Object", "", wxRichTextTagPropertiesPage::ID_DELETE_OBJECT, "", true, "",
         "abc def"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        const wxString before = rateOf();
        m_result = qbSpeechPropertiesDialog::ID_ALL_PROPERTIES;
        m_rate = each.speechRate;
        answer = each.answer;
        answerRate = each.generalRate;
        EXPECT_EQ(each.result, qbSpeechTagCustomisation::EditObject(m_control, start()));
        EXPECT_EQ(_("Object Properties"), shownTitle);
        EXPECT_EQ("speech", shownTag);
        EXPECT_EQ(*each.speechRate ? wxString(each.speechRate) : before, shownRate);
        EXPECT_EQ(each.shown, ShowElements(m_control->GetBuffer()));
        // After the deletion position 4 holds text and no element, so there is no rate left to
        // compare.
        if (*each.stored)
            EXPECT_EQ(each.stored, rateOf());
    }
    // Each dialog's change was its own step: undoing the deletion gives the element back.
    m_control->Undo();
    EXPECT_EQ("abc [speech]def[/speech]", ShowElements(m_control->GetBuffer()));
}

TEST(SpeechVerboseDisplay, CheckingMakesACompactModeVerboseAndClearingMakesAVerboseOneCompact)
{
    // A mode changes only when it disagrees with the box. Modes 1 and 3 already count as verbose,
    // so checking leaves them alone and clearing turns both into 2. Mode 0 becomes 1 when checked,
    // but stays 0 and does not become 2 when cleared.
    const struct
    {
        int mode;
        bool checked;
        int result;
    } cases[] = {
        {2, true, 1}, {0, true, 1}, {1, true, 1}, {3, true, 3},
        {1, false, 2}, {3, false, 2}, {2, false, 2}, {0, false, 0},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << each.mode << (each.checked ? " checked" : " cleared"));
        EXPECT_EQ(each.result, qbSpeechControlsPanel::VerboseDisplayMode(each.mode, each.checked));
    }
}

TEST_F(SpeechObjectTest, TheVerboseBoxShowsOrHidesTheObjectsPropertiesInTheEditor)
{
    // The display mode is static and shared by all fields. It is read when this object is
    // constructed, before the test sets its own, and written back on any way out of the test.
    struct Restore
    {
        int mode = wxRichTextFieldTypeSpecialObject::GetFieldDisplayMode();
        ~Restore() { wxRichTextFieldTypeSpecialObject::SetFieldDisplayMode(mode); }
    } restore;
    wxRichTextFieldTypeSpecialObject::SetFieldDisplayMode(2);
    std::unique_ptr<wxRichTextField> field(quobe::test::MakeElementObject("<speech"));
    field->GetProperties().SetProperty("Speech rate", wxString("slow"));
    qbRichTextFieldAttributeProvider provider;
    // Asks for the text anew on each call, so it reflects the display mode of that moment. The
    // field is in no editor; the provider needs only the object and its properties.
    const auto label = [&] { return provider.GetFieldDisplayText(field.get(), field->GetProperties()); };
    qbSpeechControlsPanel* controls = m_palette->GetControls();
    wxCheckBox* box = controls->GetVerboseCheckBox();
    ASSERT_NE(nullptr, box);
    const auto click = [&](bool checked) {
        // An event sent from code does not tick the box, so its value is set first, as a real
        // click would. The update at the end lets the panel set the box from the current mode, so
        // the checks on GetValue() test more than the value put in here.
        box->SetValue(checked);
        wxCommandEvent event(wxEVT_CHECKBOX, box->GetId());
        event.SetEventObject(box);
        event.SetInt(checked ? 1 : 0);
        box->GetEventHandler()->ProcessEvent(event);
        controls->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    };
    const wxString compact = label();
    EXPECT_EQ(wxNOT_FOUND, compact.Find("slow")) << compact;

    click(true);
    EXPECT_EQ(1, wxRichTextFieldTypeSpecialObject::GetFieldDisplayMode());
    EXPECT_NE(wxNOT_FOUND, label().Find("slow")) << label();
    EXPECT_TRUE(box->GetValue());

    click(false);
    EXPECT_EQ(2, wxRichTextFieldTypeSpecialObject::GetFieldDisplayMode());
    EXPECT_EQ(compact, label());
    EXPECT_FALSE(box->GetValue());

    // Only the values: still verbose, and the box follows it.
    wxRichTextFieldTypeSpecialObject::SetFieldDisplayMode(3);
    // The mode was changed behind the panel's back. Checking the box must not turn 3 into 1, as in
    // the table of the test above.
    click(true);
    EXPECT_EQ(3, wxRichTextFieldTypeSpecialObject::GetFieldDisplayMode());
    EXPECT_TRUE(box->GetValue());
}

// Any other element opens the general Object Properties: from its end tag too, OK is one step even
// without a change, Cancel none, and the Object page's Delete Object takes both tags away.
TEST_F(SpeechMarkupTest, AnElementWithoutItsOwnEditorOpensObjectProperties)
{
    quobe::test::FactoryScope<quobe::test::ObjectPagesFactory> pages;
    Span(4, 7);
    ASSERT_EQ("abc [span]def[/span]", ShowElements(m_control->GetBuffer()));
    int answer = wxID_OK;
    int shown = 0;
    wxString style;
    // Writes the style into the dialog whatever the answer will be, so a cancelled round also has
    // a change that must be dropped. The captured locals are why the guard below removes the
    // runner again.
    wxRichTextHTMLElementTemplate::SetElementDialogRunner([&](wxRichTextFormattingDialog& dialog) {
        ++shown;
        if (auto* object = FindFormattingDialogPage<wxRichTextTagPropertiesPage>(dialog))
            object->GetItem().SetStyleName(style);
        return answer;
    });
    struct Uninstall
    {
        ~Uninstall() { wxRichTextHTMLElementTemplate::SetElementDialogRunner(nullptr); }
    } uninstall;
    const auto steps = [this] { return m_control->GetCommandProcessor()->GetCommands().GetCount(); };
    // Passes the object found at the position with its own range, whichever tag it is; finding the
    // start from an end tag is left to EditProperties.
    const auto edit = [this](long at) {
        wxRichTextObject* object = m_control->GetBuffer().GetLeafObjectAtPosition(at);
        wxRichTextSpecialObject special(object, wxString());
        return m_elements->EditProperties(m_control, special, object->GetRange(), object);
    };
    const size_t before = steps();
    EXPECT_TRUE(edit(8)) << "the end tag edits its start";
    EXPECT_EQ(1, shown);
    // One step although nothing was changed, unlike the speech dialog, which records none in that
    // case.
    EXPECT_EQ(before + 1, steps());
    EXPECT_EQ("Change Object Properties", m_control->GetCommandProcessor()->GetCurrentCommand()->GetName());

    style = "Loud";
    EXPECT_TRUE(edit(4));
    EXPECT_EQ("Loud", m_control->GetBuffer().GetLeafObjectAtPosition(4)->GetProperties().GetPropertyString("Style"));

    answer = wxID_CANCEL;
    // Differs from the stored "Loud", so a cancelled dialog that still wrote its values would be
    // noticed, both in the style and in the number of steps.
    style = "Quiet";
    const size_t kept = steps();
    EXPECT_FALSE(edit(4));
    EXPECT_EQ(kept, steps());
    EXPECT_EQ("Loud", m_control->GetBuffer().GetLeafObjectAtPosition(4)->GetProperties().GetPropertyString("Style"));

    answer = wxRichTextTagPropertiesPage::ID_DELETE_OBJECT;
    EXPECT_TRUE(edit(4));
    EXPECT_EQ("abc def", ShowElements(m_control->GetBuffer()));
}
