/*
 * Edits a media object inside a rich text control through its formatting dialog and checks what
 * reaches the stored field and the undo list. The template is given AnswerDialog as its dialog
 * runner, which acts on the dialog as g_answer says instead of waiting for a user. A test
 * therefore fills g_answer, calls Edit and then reads Stored. MediaDialogTest sets up the object
 * and the runner, and MediaPageTest adds a factory with the Media page and a second template
 * registry that supplies its lists. The runner and the page's registry are set through static
 * functions, so TearDown has to take both back.
 */
#include "richtextutils/templates/wxRichTextMediaObjectTemplate.h"
#include "richtextutils/templates/wxRichTextMediaPropertiesPage.h"
#include "richtextutils/wxRichTextSpecialObject.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"

#include "ControlFixture.h"
#include "ObjectPageFixtures.h"

#include "richtextutils/wxRichTextObjectPropertiesPage.h"

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/listbox.h>
#include <wx/richtext/richtextformatdlg.h>
#include <wx/textctrl.h>

#include <functional>

namespace {

using quobe::test::RichTextControlTest;

// What the stand-in user does in the Media Object Properties dialog.
struct Answer
{
    // The defaults describe a user who presses OK and touches nothing. A width of 0, an empty
    // class and an empty callback each mean that this part is left alone.
    int button = wxID_OK;
    int width = 0;
    wxString title;
    // Set on the Advanced page, when the dialog has one.
    wxString advancedClass;
    // What is done on the Media page, when the dialog has one.
    std::function<void(wxRichTextMediaPropertiesPage&)> onMediaPage;
};
// Kept at file scope because the runner is a plain function and cannot carry state of its own.
Answer g_answer;

// Plays the user's part and returns the button as the dialog's result. The title is written back
// into g_answer, so a test can read it after Edit.
int AnswerDialog(wxRichTextFormattingDialog& dialog)
{
    g_answer.title = dialog.GetTitle();
    if (g_answer.width > 0)
        dialog.GetAttributes().GetTextBoxAttr().GetWidth().SetValue(g_answer.width, wxTEXT_ATTR_UNITS_PIXELS);
    auto* advanced = FindFormattingDialogPage<wxRichTextObjectPropertiesPage>(dialog);
    if (advanced && !g_answer.advancedClass.empty())
        advanced->GetPropertyData().GetProperties().SetString("Class", g_answer.advancedClass);
    auto* media = FindFormattingDialogPage<wxRichTextMediaPropertiesPage>(dialog);
    if (media && g_answer.onMediaPage) {
        // The page is filled first, so that the callback sees the object's values and changes them
        // as a user would.
        media->TransferDataToWindow();
        g_answer.onMediaPage(*media);
        // The page is read back for OK alone, so a cancelled edit leaves its data as it was. If
        // the page refuses its input, the result is turned into a cancel.
        if (g_answer.button == wxID_OK && !media->TransferDataFromWindow())
            return wxID_CANCEL;
    }
    return g_answer.button;
}

class MediaDialogTest : public RichTextControlTest
{
protected:
    void SetUp() override
    {
        RichTextControlTest::SetUp();
        // The answer outlives a test, so one test's width or callback would otherwise act in the
        // next.
        g_answer = Answer();
        registry.Add(media = new wxRichTextMediaObjectTemplate);
        registry.BuildIndex();
        wxRichTextMediaObjectTemplate::SetDialogRunner(AnswerDialog);
        control->WriteText("Watch ");
        // "Watch " fills positions 0 to 5, so the object goes in at position 6, where Field looks
        // for it.
        wxRichTextSpecialObject special(media);
        wxRichTextMediaInfo info;
        info.m_fileName = "films/sea.mp4";
        info.WriteToObject(special);
        ASSERT_TRUE(media->InsertIntoControl(control, wxRichTextRange(6, 6), special));
        ASSERT_NE(nullptr, Field());
        // Forgets the typing and the insertion, so that CanUndo later speaks of the edit alone.
        control->GetCommandProcessor()->ClearCommands();
    }
    void TearDown() override
    {
        wxRichTextMediaObjectTemplate::SetDialogRunner(nullptr);
        RichTextControlTest::TearDown();
    }

    // Looks the object up afresh each time. An edit or an undo can put another object at position
    // 6, and a pointer kept from before would then be stale.
    wxRichTextField* Field() const
    {
        return wxDynamicCast(control->GetBuffer().GetLeafObjectAtPosition(6), wxRichTextField);
    }
    // Runs the template's own editing on the field as it stands now and returns its result: true
    // for OK, even with nothing changed, and false for a cancel.
    bool Edit()
    {
        wxRichTextSpecialObject special(&registry, Field());
        return media->EditProperties(control, special, Field()->GetRange(), Field());
    }
    wxRichTextMediaInfo Stored() const
    {
        wxRichTextMediaInfo info;
        info.ReadFromProperties(Field()->GetProperties(), Field());
        return info;
    }

    wxRichTextSpecialObjectTemplates registry;
    wxRichTextMediaObjectTemplate* media = nullptr;
};

TEST_F(MediaDialogTest, AChangedSizeReplacesTheObjectAsOneUndoableStep)
{
    // The label is the file name without its folder.
    EXPECT_EQ("sea.mp4", Field()->GetProperties().GetPropertyString("FieldValueLabel"));
    g_answer.width = 320;
    EXPECT_TRUE(Edit());
    EXPECT_EQ("Media Object Properties", g_answer.title);
    EXPECT_EQ(wxTextAttrDimension(320, wxTEXT_ATTR_UNITS_PIXELS),
              Stored().m_attributes.GetTextBoxAttr().GetWidth());
    EXPECT_EQ("films/sea.mp4", Stored().m_fileName);
    ASSERT_TRUE(control->CanUndo());
    EXPECT_NE(wxNOT_FOUND,
              control->GetCommandProcessor()->GetUndoMenuLabel().Find("Change Media Object Properties"));
    control->Undo();
    // After the undo there is no width at all, rather than a width of 0.
    EXPECT_FALSE(Stored().m_attributes.GetTextBoxAttr().GetWidth().IsValid());
}

TEST_F(MediaDialogTest, NothingChangedOrCancelledLeavesNoStep)
{
    // OK without a change still counts as success, but no command is put on the undo list.
    EXPECT_TRUE(Edit());
    EXPECT_FALSE(control->CanUndo());
    g_answer.width = 320;
    g_answer.button = wxID_CANCEL;
    // The width was already set in the dialog's attributes when the cancel came, so this also
    // shows that those are not the object's own.
    EXPECT_FALSE(Edit());
    EXPECT_FALSE(control->CanUndo());
    EXPECT_FALSE(Stored().m_attributes.GetTextBoxAttr().GetWidth().IsValid());
}

TEST_F(MediaDialogTest, AClassGivenOnTheAdvancedPageAloneIsOneUndoableStep)
{
    quobe::test::SmallPropertyRegistry properties;
    // AnswerDialog sets the class on an object properties page if it finds one, so the factory has
    // to be in place before Edit.
    quobe::test::FactoryScope<quobe::test::ObjectPagesFactory> pages;
    g_answer.advancedClass = "film";
    EXPECT_TRUE(Edit());
    EXPECT_EQ("film", Field()->GetProperties().GetPropertyString("Class"));
    EXPECT_EQ("films/sea.mp4", Stored().m_fileName);
    control->Undo();
    EXPECT_EQ("", Field()->GetProperties().GetPropertyString("Class"));
    // One undo has emptied the list, so the edit was a single command.
    EXPECT_FALSE(control->CanUndo());
}

// Media types and files the page offers.
class ListingMediaTemplate : public wxRichTextMediaObjectTemplate
{
public:
    wxArrayString GetMediaFileNames() const override
    {
        const wxString names[] = {"films/sea.mp4", "films/sea.vtt", "posters/sea.jpg"};
        return wxArrayString(WXSIZEOF(names), names);
    }
    wxArrayString GetMediaTypes() const override
    {
        const wxString types[] = {"video/webm", "video/mp4"};
        return wxArrayString(WXSIZEOF(types), types);
    }
    // Returns this type and not the base, so that a copy still offers the names and types listed
    // above.
    wxRichTextSpecialObjectTemplate* Clone() const override { return new ListingMediaTemplate(*this); }
};

// The enhanced factory listing the Media page first, as the program's does.
class MediaPagesFactory : public wxRichTextEnhancedFormattingDialogFactory
{
public:
    // Puts the Media page at 0 and moves the others up by one, so index 1 asks the base for its
    // page 0. GetPageIdCount has to add the same one, or the base's last page would be lost.
    int GetPageId(int i) const override
    {
        return i == 0 ? MediaPageId : wxRichTextEnhancedFormattingDialogFactory::GetPageId(i - 1);
    }
    int GetPageIdCount() const override { return wxRichTextEnhancedFormattingDialogFactory::GetPageIdCount() + 1; }
};

class MediaPageTest : public MediaDialogTest
{
protected:
    void SetUp() override
    {
        MediaDialogTest::SetUp();
        lists.Add(new ListingMediaTemplate);
        lists.BuildIndex();
        // The page gets the address of a member of this fixture, so TearDown takes it back before
        // the member goes.
        wxRichTextMediaPropertiesPage::SetTemplates(&lists);
    }
    void TearDown() override
    {
        wxRichTextMediaPropertiesPage::SetTemplates(nullptr);
        MediaDialogTest::TearDown();
    }
    // The ids belong to combo boxes or to text fields, so both are tried. "(none)" means that no
    // such control was found.
    static wxString Value(wxRichTextMediaPropertiesPage& page, int id)
    {
        if (auto* box = wxDynamicCast(page.FindWindow(id), wxComboBox))
            return box->GetValue();
        if (auto* text = wxDynamicCast(page.FindWindow(id), wxTextCtrl))
            return text->GetValue();
        return "(none)";
    }
    // SetValue sends a text event as typing does, whereas ChangeValue would not. The track tests
    // need this, because the lines in the list follow the fields as they change. An id that fits
    // neither kind of control is passed over without a word.
    static void Type(wxRichTextMediaPropertiesPage& page, int id, const wxString& text)
    {
        if (auto* box = wxDynamicCast(page.FindWindow(id), wxComboBox))
            box->SetValue(text);
        else if (auto* field = wxDynamicCast(page.FindWindow(id), wxTextCtrl))
            field->SetValue(text);
    }

    quobe::test::FactoryScope<MediaPagesFactory> pages;
    wxRichTextSpecialObjectTemplates lists;
};

// Object to page and back: what the page shows is the object's, what is typed there is the object's
// after OK, as one undo step.
TEST_F(MediaPageTest, RecordGoesToThePageAndBackAsOneUndoStep)
{
    g_answer.onMediaPage = [](wxRichTextMediaPropertiesPage& page) {
        EXPECT_EQ("films/sea.mp4", Value(page, wxRichTextMediaPropertiesPage::ID_FILE));
        EXPECT_EQ("Video", Value(page, wxRichTextMediaPropertiesPage::ID_KIND));
        EXPECT_EQ("(auto)", Value(page, wxRichTextMediaPropertiesPage::ID_MEDIA_TYPE));
        auto* types = wxDynamicCast(page.FindWindow(wxRichTextMediaPropertiesPage::ID_MEDIA_TYPE), wxComboBox);
        // Three entries are "(auto)" and the template's two types. A failed ASSERT leaves just
        // this callback and not the test, which goes on after Edit.
        ASSERT_EQ(3u, types->GetCount());
        EXPECT_EQ("video/mp4", types->GetString(1)) << "sorted after (auto)";
        Type(page, wxRichTextMediaPropertiesPage::ID_TITLE, "The sea");
        Type(page, wxRichTextMediaPropertiesPage::ID_FALLBACK, "Waves on a beach");
        Type(page, wxRichTextMediaPropertiesPage::ID_POSTER, "posters/sea.jpg");
        Type(page, wxRichTextMediaPropertiesPage::ID_MEDIA_TYPE, "video/mp4");
        wxDynamicCast(page.FindWindow(wxRichTextMediaPropertiesPage::ID_CONTROLS), wxCheckBox)->SetValue(false);
    };
    ASSERT_TRUE(Edit());
    ASSERT_TRUE(control->CanUndo()) << "the Media page changed nothing";
    const wxRichTextMediaInfo stored = Stored();
    EXPECT_EQ("The sea", stored.m_mediaTitle);
    EXPECT_EQ("Waves on a beach", stored.m_alt);
    EXPECT_EQ("posters/sea.jpg", stored.m_posterFileName);
    EXPECT_EQ("video/mp4", stored.m_mediaType);
    EXPECT_FALSE(stored.m_showControls);
    EXPECT_NE(wxNOT_FOUND, control->GetCommandProcessor()->GetUndoMenuLabel().Find("Change Media Object Properties"));
    // All five changed fields go back with this one step, as the check for an empty undo list
    // below confirms.
    control->Undo();
    EXPECT_EQ("", Stored().m_mediaTitle);
    EXPECT_TRUE(Stored().m_showControls);
    EXPECT_FALSE(control->CanUndo());

    // Shown again, "(auto)" gives the type back to the reader.
    control->Redo();
    g_answer.onMediaPage = [](wxRichTextMediaPropertiesPage& page) {
        EXPECT_EQ("video/mp4", Value(page, wxRichTextMediaPropertiesPage::ID_MEDIA_TYPE));
        Type(page, wxRichTextMediaPropertiesPage::ID_MEDIA_TYPE, "(auto)");
    };
    ASSERT_TRUE(Edit());
    // "(auto)" is what the page shows for an empty type; the word itself is not stored.
    EXPECT_EQ("", Stored().m_mediaType);
}

// The track list's actions, each with the lines it leaves and the track chosen.
TEST_F(MediaPageTest, TrackActionsLeaveTheLinesExpected)
{
    struct Step
    {
        const char* action;
        std::function<void(wxRichTextMediaPropertiesPage&)> act;
        std::vector<wxString> lines;
        int current;
    };
    bool answerYes = true;
    // A line is the kind, the label in quotes if there is one, a colon, the file and the language
    // in brackets. A new track has neither label nor file, which leaves the two spaces in
    // "subtitles:  (en)".
    const std::vector<Step> steps = {
        {"add to an empty list", [](wxRichTextMediaPropertiesPage& page) { page.AddTrack(); },
         {"subtitles:  (en)"}, 0},
        {"type a label and file",
         [](wxRichTextMediaPropertiesPage& page) {
             // Typing changes the chosen track, here the one just added.
             Type(page, wxRichTextMediaPropertiesPage::ID_LABEL, "English");
             Type(page, wxRichTextMediaPropertiesPage::ID_TRACK_FILE, "subs.vtt");
         },
         {"subtitles \"English\": subs.vtt (en)"}, 0},
        {"add a second", [](wxRichTextMediaPropertiesPage& page) { page.AddTrack(); },
         {"subtitles \"English\": subs.vtt (en)", "subtitles:  (en)"}, 1},
        {"change its kind",
         [](wxRichTextMediaPropertiesPage& page) {
             Type(page, wxRichTextMediaPropertiesPage::ID_TRACK_KIND, "chapters");
         },
         {"subtitles \"English\": subs.vtt (en)", "chapters:  (en)"}, 1},
        {"refuse the deletion",
         [&](wxRichTextMediaPropertiesPage& page) {
             answerYes = false;
             // The page asks ConfirmDelete, which now answers no, so both tracks and the choice
             // stay.
             page.DeleteTrack();
         },
         {"subtitles \"English\": subs.vtt (en)", "chapters:  (en)"}, 1},
        {"delete it",
         [&](wxRichTextMediaPropertiesPage& page) {
             answerYes = true;
             // With the second of two tracks gone, the choice falls back to the one before it, 0.
             page.DeleteTrack();
         },
         {"subtitles \"English\": subs.vtt (en)"}, 0},
        {"clear all", [](wxRichTextMediaPropertiesPage& page) { page.ClearTracks(); }, {}, -1},
    };
    // The page on its own, answering its question as the test says.
    struct AnsweringPage : wxRichTextMediaPropertiesPage
    {
        // Holds a reference and not a copy, so a step that changes answerYes changes the answer of
        // a page that already exists. The variable must outlive the page.
        AnsweringPage(wxWindow* parent, const bool& yes) : wxRichTextMediaPropertiesPage(parent), m_yes(yes) {}
        bool ConfirmDelete() override { return m_yes; }
        const bool& m_yes;
    };
    wxDialog dialog(frame, wxID_ANY, "Media");
    // The dialog is the page's parent and deletes it when it goes out of scope.
    auto* page = new AnsweringPage(&dialog, answerYes);
    page->TransferDataToWindow();
    EXPECT_EQ(0u, page->GetTrackList()->GetCount());
    EXPECT_EQ(-1, page->GetCurrentTrack());
    for (const Step& step : steps) {
        SCOPED_TRACE(step.action);
        step.act(*page);
        std::vector<wxString> lines;
        for (unsigned int i = 0; i < page->GetTrackList()->GetCount(); ++i)
            lines.push_back(page->GetTrackList()->GetString(i));
        EXPECT_EQ(step.lines, lines);
        EXPECT_EQ(step.current, page->GetCurrentTrack());
    }
    // The stored form of what is left.
    page->AddTrack();
    // The step before cleared everything, so what is stored is one new track. Its empty file and
    // empty label are written as "(none)".
    ASSERT_TRUE(page->TransferDataFromWindow());
    EXPECT_EQ("(none);subtitles;en;(none);0", page->GetMediaInfo().m_tracks);
}

// Tracks travel with the object; a text that cannot be changed keeps them as they were.
TEST_F(MediaPageTest, TracksAreSavedAndReadOnlyTextKeepsThem)
{
    g_answer.onMediaPage = [](wxRichTextMediaPropertiesPage& page) {
        page.AddTrack();
        Type(page, wxRichTextMediaPropertiesPage::ID_TRACK_FILE, "films/sea.vtt");
        Type(page, wxRichTextMediaPropertiesPage::ID_LABEL, "English");
    };
    ASSERT_TRUE(Edit());
    EXPECT_EQ("films/sea.vtt;subtitles;en;English;0", Stored().m_tracks);

    control->SetEditable(false);
    g_answer.onMediaPage = [](wxRichTextMediaPropertiesPage& page) {
        EXPECT_EQ(1u, page.GetTrackList()->GetCount());
        EXPECT_EQ(0, page.GetCurrentTrack());
        // The controls are greyed by update events, which normally come at idle time. Here they
        // are sent at once, to the children too.
        page.UpdateWindowUI(wxUPDATE_UI_RECURSE);
        for (int id : {wxRichTextMediaPropertiesPage::ID_KIND, wxRichTextMediaPropertiesPage::ID_FILE,
                       wxRichTextMediaPropertiesPage::ID_TITLE, wxRichTextMediaPropertiesPage::ID_LABEL,
                       wxRichTextMediaPropertiesPage::ID_ADD, wxRichTextMediaPropertiesPage::ID_DELETE,
                       wxRichTextMediaPropertiesPage::ID_CLEAR_ALL})
            EXPECT_FALSE(page.FindWindow(id)->IsEnabled()) << id;
        // The list stays usable, so the tracks can still be looked through.
        EXPECT_TRUE(page.GetTrackList()->IsEnabled());
        // Typed anyway (the controls are greyed): OK stores nothing from the track controls.
        Type(page, wxRichTextMediaPropertiesPage::ID_LABEL, "Deutsch");
    };
    // The result is not checked; what matters is that "Deutsch" does not reach the object.
    Edit();
    EXPECT_EQ("films/sea.vtt;subtitles;en;English;0", Stored().m_tracks);
}

} // namespace
