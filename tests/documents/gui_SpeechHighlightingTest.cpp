// Reading aloud with the sentence being read highlighted: the markers put around the sentences, the
// bookmarks the engine reports, and what ending the reading gives back. eSpeak reports no bookmarks
// here, so an engine of the test's own reports them.
#include "project/InMemoryProject.h"

#include "documents/EditorDisplayServices.h"
#include "documents/qbLexiconDocument.h"
#include "documents/qbSpeechPalette.h"
#include "framework/tsDocument.h"
#include "framework/tsRootDocument.h"
#include "project/qbProject.h"
#include "project/qbSpeechProfiles.h"
#include "richtextutils/ElementFixtures.h"
#include "richtextutils/ReadingAloud.h"
#include "richtextutils/tsRichTextDocumentView.h"
#include "richtextutils/wxRichTextEnhancedDrawingHandler.h"
#include "richtextutils/wxRichTextHTMLElementTemplate.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"
#include "richtextutils/wxProfileDocuments.h"
#include "speech/wxTTSEspeakHandler.h"
#include "speech/wxTTSEvent.h"
#include "speech/wxTextToSpeech.h"
#include "support/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <wx/cmdproc.h>
#include <wx/ffile.h>
#include <wx/frame.h>
#include <wx/sizer.h>

using quobe::test::ElementRegistries;
using quobe::test::ShowElements;
using quobe::test::WaitFor;

namespace {

// Speaks nothing aloud: keeps the file it was given and reports what the test tells it to.
class BookmarkEngine : public wxTTSHandler
{
public:
    // The flag is the only difference between the fixture's two engines; it decides what
    // HasCapability says about position events.
    BookmarkEngine(const wxString& name, bool reportsBookmarks)
        : wxTTSHandler(name, name), m_reportsBookmarks(reportsBookmarks)
    {
    }
    bool Init() override { return true; }
    // Leaves no trace, so m_spoken and m_readings tell only of text that arrived through
    // SpeakFile.
    bool Speak(const wxString&, int) override { return true; }
    // The file is read at once, so the test can look at the text whatever happens to the file
    // later. The old text is cleared first, so a file that cannot be read leaves nothing behind
    // from the reading before. Speaking then lasts until Stop or the fixture's Finish ends it; it
    // never runs out by itself.
    bool SpeakFile(const wxString& path, int, const wxString&) override
    {
        wxFFile file(path, "rb");
        m_spoken.clear();
        file.ReadAll(&m_spoken, wxConvUTF8);
        m_speaking = true;
        ++m_readings;
        return true;
    }
    bool IsSpeaking() const override { return m_speaking; }
    // Counts only a stop that interrupts a reading. Stopping a silent engine still succeeds but
    // leaves m_stops alone, so the tests can compare it with exact numbers.
    bool Stop() override
    {
        if (m_speaking)
            ++m_stops;
        m_speaking = false;
        return true;
    }
    // Accepting SSML means the file can carry mark elements; position events mean the engine
    // reports when it reaches them. The plain engine takes the same input but does not offer the
    // second.
    bool HasCapability(int id) const override
    {
        return id == wxTTS_CAP_SSML_INPUT || id == wxTTS_CAP_TEXT_INPUT ||
               (m_reportsBookmarks && id == wxTTS_CAP_POSITION_EVENTS);
    }
    wxString GetDefaultVoice() const override { return wxString(); }
    wxArrayString GetAvailableVoices() const override { return wxArrayString(); }
    wxString GetDefaultVoiceVariant() const override { return wxString(); }
    int GetMinSpeed() const override { return 0; }
    int GetMaxSpeed() const override { return 100; }
    int GetMinVolume() const override { return 0; }
    int GetMaxVolume() const override { return 100; }
    int GetMinPitch() const override { return 0; }
    int GetMaxPitch() const override { return 100; }

    bool m_reportsBookmarks;
    bool m_speaking = false;
    int m_readings = 0;
    int m_stops = 0;
    wxString m_spoken;
};

// The settings' editor highlighting is off, whatever the display shows meanwhile.
class DisplaySettings : public qbEditorDisplayServices
{
public:
    bool GetShowEditorHighlighting() const override { return false; }
};

// A view with no window of its own. It hands out whatever editor the fixture put in m_ctrl, and
// setting that to null plays the part of a view whose editor has gone. The other overrides just
// report success.
class EditorView : public tsRichTextDocumentView
{
public:
    tsRichTextEditorCtrl* GetEditorCtrl() const override { return m_ctrl; }
    bool Activate() override { return true; }
    bool CreateWindow(wxWindow*) override { return true; }
    bool SetFocus() override { return true; }
    bool DestroyWindow() override { return true; }
    // Borrowed from the frame, which destroys the editor; the view never deletes it.
    tsRichTextEditorCtrl* m_ctrl = nullptr;
};

wxTTSMarker Bookmark(const wxString& name)
{
    return wxTTSMarker(wxTTSMarker::KindBookmark, name);
}

// Puts a palette and an editor in one frame, joined by a view the palette follows, with reading
// aloud pointed at the test's engines. A test calls Play, which marks the sentences and hands a
// file to the engine; Report and Finish then send the events a real engine would send, through the
// facade. ExpectRestored checks what is left when the reading has ended. Much of what SetUp
// installs is program-wide, so TearDown has to take it back.
class SpeechHighlightingTest : public quobe::test::InMemoryProjectTest
{
protected:
    void SetUp() override
    {
        // The current template set is shared by the whole program, so the one in force is kept for
        // TearDown to put back.
        m_previousTemplates = wxRichTextSpecialObjectTemplates::GetCurrent();
        m_templates.Add(new wxRichTextHTMLElementTemplate);
        m_templates.BuildIndex();
        wxRichTextSpecialObjectTemplates::SetCurrent(&m_templates);
        qbEditorDisplayServices::Install(&m_display);
        // This switch is static and may still be on from earlier code. It starts off, matching
        // what DisplaySettings reports, so a later true can only come from the reading.
        wxRichTextEnhancedDrawingHandler::SetShowHighlighting(false);

        m_project.GetProjectData().m_configurations.AddDefaultConfiguration();
        // Highlighting happens only if the profile asks for it; with this false, Play reads the
        // text without marking anything.
        Profiles().SetHighlightText(Profile(), true);
        m_document = Add<qbLexiconDocument>(m_project.GetProjectRoot(), wxT("Chapter"));
        m_engine = new BookmarkEngine("Bookmarks", true);
        m_facade.AddHandler(m_engine);
        m_plainEngine = new BookmarkEngine("Plain", false);
        m_facade.AddHandler(m_plainEngine);
        m_facade.SetEngine("Bookmarks");
        // The engine for a reading is picked by this name. The last-but-one test changes only this
        // field to have the plain engine speak.
        m_preferences.m_engineName = "Bookmarks";
        SetReadingAloudObjects(&m_facade, nullptr, &m_preferences);
        // Messages are gathered instead of shown. The lambda holds this, so TearDown must remove
        // it before the fixture goes.
        SetReadingAloudMessage([this](wxWindow*, const wxString& message) { m_messages.Add(message); });

        m_frame = new wxFrame(nullptr, wxID_ANY, "Highlighting", wxDefaultPosition, wxSize(600, 400));
        m_editor = new tsRichTextEditorCtrl(m_frame, wxID_ANY);
        m_palette = new qbSpeechPalettePanel(m_frame);
        auto* sizer = new wxBoxSizer(wxHORIZONTAL);
        sizer->Add(m_editor, 1, wxEXPAND);
        sizer->Add(m_palette, 1, wxEXPAND);
        m_frame->SetSizer(sizer);
        m_frame->Layout();
        m_frame->Show();
        // The view has its editor and document before the palette starts to follow it, so the
        // palette never sees a half-filled view.
        m_view.m_ctrl = m_editor;
        m_view.SetDocument(m_document);
        m_palette->SetFollowedView(&m_view);
        // Typed, so that there is a step to undo before reading.
        m_editor->WriteText("One. Two. Three.");
        // "One. " is five characters long, so the caret stands just before "Two." and reading
        // starts there. ExpectRestored wants it back at 5.
        m_editor->SetInsertionPoint(5);
    }
    // The order matters: highlighting ends while the editor still exists, then the palette lets go
    // of the view, then the view of its document and editor, and only then is the frame destroyed.
    void TearDown() override
    {
        m_palette->EndHighlighting();
        m_palette->SetFollowedView(nullptr);
        m_view.SetDocument(nullptr);
        m_view.m_ctrl = nullptr;
        m_frame->Destroy();
        // Destroy on a top-level window only schedules the deletion. Waiting until the frame has
        // left the list keeps the editor and palette from being deleted after the shared objects
        // below are gone.
        WaitFor([this] { return !wxTopLevelWindows.Find(m_frame); });
        SetReadingAloudMessage(nullptr);
        SetReadingAloudObjects(nullptr, nullptr, nullptr);
        qbEditorDisplayServices::Install(nullptr);
        wxRichTextSpecialObjectTemplates::SetCurrent(m_previousTemplates);
    }

    qbSpeechProfiles& Profiles() { return m_project.GetProjectData().m_speechProfiles; }
    wxProfileDocument& Profile() { return *Profiles().GetProfile(0); }
    size_t UndoSteps() const { return m_editor->GetCommandProcessor()->GetCommands().GetCount(); }

    // The start of the marker of that "Id"; none when there is no such marker.
    wxRichTextObject* MarkerStart(const wxString& id)
    {
        // Looks only at the direct children of each paragraph, not at nested objects. It counts on
        // the buffer's children all being paragraphs, as the cast's result is used unchecked. The
        // test for an element start keeps any other object with the same Id from being returned.
        for (wxRichTextObject* paragraph : m_editor->GetBuffer().GetChildren())
            for (wxRichTextObject* child : wxDynamicCast(paragraph, wxRichTextParagraph)->GetChildren())
                if (child->GetProperties().GetPropertyString("Id") == id && IsElementStart(child))
                    return child;
        return nullptr;
    }
    // Also false when there is no such marker, so a false result alone does not show that an
    // existing marker is uncoloured.
    bool HasBackground(const wxString& id, const wxColour& colour)
    {
        wxRichTextObject* start = MarkerStart(id);
        return start && start->GetAttributes().HasBackgroundColour() &&
               start->GetAttributes().GetBackgroundColour() == colour;
    }
    // Sends the markers as an event through the facade and does not call the palette, so the link
    // between the engine's events and the palette is tested as well.
    void Report(const wxTTSMarkerArray& markers)
    {
        wxTTSEvent event(wxEVT_TTS_MARKER);
        event.GetMarkers() = markers;
        EXPECT_TRUE(wxTTSSendEvent(m_facade, event));
    }
    // The engine falls silent before the event goes out, so a handler that asks IsSpeaking sees a
    // reading that is really over.
    void Finish()
    {
        m_engine->m_speaking = false;
        wxTTSEvent event(wxEVT_TTS_FINISHED);
        EXPECT_TRUE(wxTTSSendEvent(m_facade, event));
    }
    // What the editor holds with its caret, and the display state, after a reading ended.
    void ExpectRestored()
    {
        EXPECT_FALSE(m_palette->IsHighlighting());
        EXPECT_EQ("One. Two. Three.", ShowElements(m_editor->GetBuffer()));
        // Markers add objects to the text and shift positions, so the caret must be brought back
        // to its place in the unmarked text.
        EXPECT_EQ(5, m_editor->GetInsertionPoint());
        EXPECT_EQ(&m_editor->GetBuffer(), m_editor->GetFocusObject());
        // Even the typing step from SetUp is gone: starting a highlighted reading empties the
        // history, and ending it does not bring the steps back.
        EXPECT_EQ(0u, UndoSteps()) << "the markers' removal cannot be undone";
        EXPECT_FALSE(m_editor->GetBuffer().GetProperties().HasProperty("HasMarkers"));
        // The colour must not linger in the editor's highlight attributes, or it would carry over
        // into the next reading.
        EXPECT_FALSE(m_editor->GetHighlightAttributes().HasBackgroundColour());
        EXPECT_FALSE(wxRichTextEnhancedDrawingHandler::GetShowHighlighting()) << "back to the setting";
        EXPECT_FALSE(wxRichTextCtrlEx::IsSpeechHighlighting());
    }

    ElementRegistries m_registries;
    wxRichTextSpecialObjectTemplates m_templates;
    wxRichTextSpecialObjectTemplates* m_previousTemplates = nullptr;
    DisplaySettings m_display;
    tsDocument* m_document = nullptr;
    wxTextToSpeech m_facade;
    BookmarkEngine* m_engine = nullptr;
    BookmarkEngine* m_plainEngine = nullptr;
    wxTTSSpeechSettings m_preferences;
    wxArrayString m_messages;
    wxFrame* m_frame = nullptr;
    tsRichTextEditorCtrl* m_editor = nullptr;
    qbSpeechPalettePanel* m_palette = nullptr;
    EditorView m_view;
};

} // namespace

TEST_F(SpeechHighlightingTest, EachSentenceReadIsHighlightedInTurnAndTheEndGivesTheTextBack)
{
    // Proves there was a history to lose; without it the zero expected further down would mean
    // nothing.
    ASSERT_GT(UndoSteps(), 0u);
    m_palette->Play(m_editor);
    ASSERT_TRUE(m_palette->IsHighlighting()) << m_messages.size();
    ASSERT_EQ(1, m_engine->m_readings);
    // Every sentence of the text is marked, numbered in text order.
    const wxString shown = ShowElements(m_editor->GetBuffer());
    EXPECT_NE(wxNOT_FOUND, shown.Find("[marker]One.")) << shown;
    EXPECT_NE(wxNOT_FOUND, shown.Find("[marker]Two.")) << shown;
    EXPECT_NE(wxNOT_FOUND, shown.Find("[marker]Three.[/marker]")) << shown;
    // marker1 exists too, although reading starts at the second sentence: the whole text is
    // marked, not just the part to be read.
    for (const char* id : {"marker1", "marker2", "marker3"})
        EXPECT_NE(nullptr, MarkerStart(id)) << id;
    EXPECT_EQ(0u, UndoSteps()) << "the markers cannot be undone one by one";
    EXPECT_TRUE(m_editor->GetBuffer().GetProperties().GetPropertyBool("HasMarkers"));
    EXPECT_TRUE(wxRichTextEnhancedDrawingHandler::GetShowHighlighting());
    EXPECT_TRUE(wxRichTextCtrlEx::IsSpeechHighlighting());
    // Read from the caret at the second sentence's start: its bookmark and the third's, not the first's.
    EXPECT_EQ(wxNOT_FOUND, m_engine->m_spoken.Find("<mark name=\"marker1\"")) << m_engine->m_spoken;
    // The mark stands directly before its sentence, so the report comes as the sentence begins.
    // Its name equals the marker's Id in the editor, and that is how a report finds the text to
    // colour.
    EXPECT_NE(wxNOT_FOUND, m_engine->m_spoken.Find("<mark name=\"marker2\"></mark>Two.")) << m_engine->m_spoken;
    EXPECT_NE(wxNOT_FOUND, m_engine->m_spoken.Find("<mark name=\"marker3\"></mark>Three.")) << m_engine->m_spoken;

    // No colour was set in the profile, so this is the default, the same one an unreadable colour
    // falls back to.
    const wxColour pale(255, 255, 192);
    Report({Bookmark("marker2")});
    EXPECT_TRUE(HasBackground("marker2", pale));
    EXPECT_FALSE(HasBackground("marker3", pale));
    Report({Bookmark("marker3")});
    EXPECT_TRUE(HasBackground("marker3", pale));
    // Asks the marker itself and not HasBackground, so that any leftover colour fails, not just
    // the pale one.
    EXPECT_FALSE(MarkerStart("marker2")->GetAttributes().HasBackgroundColour()) << "the one before as it was";

    Finish();
    ExpectRestored();
}

TEST_F(SpeechHighlightingTest, OnlyBookmarksNamedMarkerAreFollowedEachOncePerReport)
{
    m_palette->Play(m_editor);
    ASSERT_TRUE(m_palette->IsHighlighting());
    // The rows share one reading and build on each other, so their order matters: each starts with
    // the sentence the row before left highlighted. "xmarker3" shows that the name must begin with
    // marker, not merely contain it.
    const struct
    {
        const char* name;
        wxTTSMarkerArray markers;
        // How many highlights the report caused. In the fifth row marker2, marker3, marker2 gives
        // 2, as the second marker2 is skipped. marker2 counts there although the first row had
        // already highlighted it, so repeats are dropped only within one report.
        int highlighted;
        // The Id highlighted once the report is done. In the fifth row that is marker3, because
        // the repeated marker2 does not take the highlight back; the empty report then leaves it
        // there.
        const char* shown;
    } cases[] = {
        {"the same bookmark twice", {Bookmark("marker2"), Bookmark("marker2")}, 1, "marker2"},
        {"another name", {Bookmark("chapter"), Bookmark("xmarker3")}, 0, "marker2"},
        {"a word report named like a marker", {wxTTSMarker(wxTTSMarker::KindWord, "marker3")}, 0, "marker2"},
        {"a marker the text does not have", {Bookmark("marker9")}, 0, "marker2"},
        {"two in one report", {Bookmark("marker2"), Bookmark("marker3"), Bookmark("marker2")}, 2, "marker3"},
        {"an empty report", {}, 0, "marker3"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        // Calls the palette directly to get at the count, which Report does not pass on.
        EXPECT_EQ(each.highlighted, m_palette->HandleSpeechProgress(each.markers));
        EXPECT_EQ(each.shown, m_editor->GetHighlightedObjectId());
    }
}

TEST_F(SpeechHighlightingTest, TheProfilesColourIsReadWithOrWithoutItsHashAndAnUnreadableOneKeepsTheDefault)
{
    // Six hex digits are red, green and blue, two each: 80FF80 is 128, 255, 128. A colour name is
    // read as well. Text that is no colour, and empty text, both give the default 255, 255, 192.
    const struct
    {
        const char* text;
        wxColour expected;
    } cases[] = {
        {"80FF80", wxColour(0x80, 0xFF, 0x80)},
        {"#102030", wxColour(0x10, 0x20, 0x30)},
        {"red", wxColour(255, 0, 0)},
        {"not a colour", wxColour(255, 255, 192)},
        {"", wxColour(255, 255, 192)},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.text);
        // Set before Play, as the highlight attributes already hold the colour when the reading
        // starts, before any bookmark is reported.
        Profiles().SetHighlightColour(Profile(), each.text);
        m_palette->Play(m_editor);
        ASSERT_TRUE(m_palette->IsHighlighting());
        EXPECT_EQ(each.expected, m_editor->GetHighlightAttributes().GetBackgroundColour());
        Report({Bookmark("marker2")});
        EXPECT_TRUE(HasBackground("marker2", each.expected));
        // Each round ends its own reading; otherwise the next Play would find the engine speaking
        // and stop it instead of starting with the new colour.
        m_palette->Stop(m_editor);
        ExpectRestored();
    }
}

TEST_F(SpeechHighlightingTest, StopAndPlayWhileSpeakingEndTheHighlighting)
{
    m_palette->Play(m_editor);
    ASSERT_TRUE(m_palette->IsHighlighting());
    // Gives the stop a coloured sentence to clean up, not just uncoloured markers.
    Report({Bookmark("marker3")});
    m_palette->Stop(m_editor);
    EXPECT_EQ(1, m_engine->m_stops);
    ExpectRestored();

    m_palette->Play(m_editor);
    ASSERT_TRUE(m_palette->IsHighlighting());
    Report({Bookmark("marker2")});
    // Play while speaking stops, as Read Selection does, and starts nothing new.
    m_palette->Play(m_editor);
    // Both counters run on from the first half. The third Play adds a stop, 1 to 2, while the
    // readings stay at 2; a restart would have made them 3.
    EXPECT_EQ(2, m_engine->m_stops);
    EXPECT_EQ(2, m_engine->m_readings);
    ExpectRestored();
    // Reports after the end change nothing.
    EXPECT_EQ(0, m_palette->HandleSpeechProgress({Bookmark("marker2")}));
}

TEST_F(SpeechHighlightingTest, WithoutBookmarksOrWithoutTheProfilesWishNothingIsMarked)
{
    EXPECT_FALSE(wxTTSEspeakHandler().HasCapability(wxTTS_CAP_POSITION_EVENTS))
        << "espeak-ng run as a program reports no bookmarks";
    const struct
    {
        const char* name;
        const char* engine;
        bool wish;
    } cases[] = {
        {"an engine without bookmark reports", "Plain", true},
        {"the profile does not ask for it", "Bookmarks", false},
    };
    // Each row takes away just one of the two conditions, so either one missing is shown to be
    // enough to leave the text unmarked.
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        m_preferences.m_engineName = each.engine;
        Profiles().SetHighlightText(Profile(), each.wish);
        m_palette->Play(m_editor);
        BookmarkEngine* engine = wxString(each.engine) == "Plain" ? m_plainEngine : m_engine;
        // The text is still read aloud; only the marking is left out.
        EXPECT_TRUE(engine->m_speaking);
        EXPECT_FALSE(m_palette->IsHighlighting());
        EXPECT_EQ("One. Two. Three.", ShowElements(m_editor->GetBuffer()));
        EXPECT_EQ(wxNOT_FOUND, engine->m_spoken.Find("<mark")) << engine->m_spoken;
        // With no markers to insert, the history is not emptied, and the typing from SetUp can
        // still be undone.
        EXPECT_GT(UndoSteps(), 0u) << "the history stays";
        m_palette->Stop(m_editor);
        // The first round made the plain engine speak, so the facade is set back before the next
        // round.
        m_facade.SetEngine("Bookmarks");
    }
}

TEST_F(SpeechHighlightingTest, AnEditorThatWentLeavesOnlyTheRecordToReset)
{
    m_palette->Play(m_editor);
    ASSERT_TRUE(m_palette->IsHighlighting());
    // The view let go of its editor, as when the document was closed.
    m_view.m_ctrl = nullptr;
    // With no editor to be had from the view, the request is turned down, although the palette
    // still counts itself as highlighting.
    EXPECT_FALSE(m_palette->HighlightMarker("marker2"));
    Finish();
    EXPECT_FALSE(m_palette->IsHighlighting());
    // These two switches belong to the program and not to the editor, so they must go back even
    // with no editor to restore. ExpectRestored is not used here, since it also checks the
    // editor's text and caret.
    EXPECT_FALSE(wxRichTextEnhancedDrawingHandler::GetShowHighlighting());
    EXPECT_FALSE(wxRichTextCtrlEx::IsSpeechHighlighting());
    m_view.m_ctrl = m_editor;
}
