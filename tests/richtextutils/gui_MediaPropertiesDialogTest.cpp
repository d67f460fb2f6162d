// The media object properties dialog: the record shown and read back, the float mode kept
// untranslated, the lock on the media-specific controls, and a new media object inserted through it
// at the caret as one undo step that the book's HTML then shows.
#include "richtextutils/templates/wxRichTextMediaObjectTemplate.h"
#include "richtextutils/templates/wxRichTextMediaPropertiesDialog.h"
#include "richtextutils/wxRichTextObjectIterator.h"
#include "richtextutils/wxRichTextSpecialObject.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"

#include "support/ModalDriver.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/cshelp.h>
#include <wx/frame.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/textctrl.h>

using quobe::test::ClickLater;
using quobe::test::FindModalDialog;
using quobe::test::ModalDriver;

namespace {

class MediaPropertiesDialogTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The dialog's fields are found by their help texts, which need a provider to be kept.
        previousHelp = wxHelpProvider::Set(new wxSimpleHelpProvider);
        media = new wxRichTextMediaObjectTemplate;
        registry.Add(media);
        registry.BuildIndex();
        // Makes the fixture's own registry the current one, after its template is added and its
        // index built. TearDown takes the pointer back, because the registry dies with the
        // fixture.
        wxRichTextSpecialObjectTemplates::SetCurrent(&registry);
        frame = new wxFrame(nullptr, wxID_ANY, "Media test", wxDefaultPosition, wxSize(600, 400));
        ctrl = new wxRichTextCtrl(frame, wxID_ANY, wxString(), wxDefaultPosition, wxSize(500, 300));
        frame->Show();
        // These are 12 characters, which leaves the caret at position 12, where a new object is
        // expected to start.
        ctrl->WriteText("Watch this: ");
        ctrl->GetCommandProcessor()->ClearCommands();
    }
    void TearDown() override
    {
        frame->Destroy();
        // Destroy only schedules the frame for deletion; the idle processing carries it out while
        // the registry is still the current one.
        wxTheApp->ProcessIdle();
        wxRichTextSpecialObjectTemplates::SetCurrent(nullptr);
        // Set puts the earlier provider back and returns the one it replaces, which is the
        // provider made in SetUp, so that is the one deleted.
        delete wxHelpProvider::Set(previousHelp);
    }

    // Compares the whole help text and looks at direct children alone. Returns the first match, or
    // null if there is none.
    static wxTextCtrl* TextWithHelp(wxWindow* dialog, const wxString& help)
    {
        for (wxWindow* child : dialog->GetChildren())
            if (auto* text = wxDynamicCast(child, wxTextCtrl); text && text->GetHelpText() == help)
                return text;
        return nullptr;
    }

    // Walks the whole buffer, going down into nested objects, and keeps the fields of type
    // "media-object". Objects of other classes give null in the cast and are skipped before their
    // type is asked for.
    std::vector<wxRichTextField*> MediaFields()
    {
        std::vector<wxRichTextField*> found;
        wxRichTextObjectIterator it;
        it.Init(&ctrl->GetBuffer(), wxRichTextObjectIterator::Descend);
        for (bool on = it.FirstObject(); on; on = it.NextObject())
            if (auto* field = wxDynamicCast(it.GetObject(), wxRichTextField);
                field && field->GetFieldType() == "media-object")
                found.push_back(field);
        return found;
    }

    wxHelpProvider* previousHelp = nullptr;
    wxRichTextSpecialObjectTemplates registry;
    wxRichTextMediaObjectTemplate* media = nullptr;
    wxFrame* frame = nullptr;
    wxRichTextCtrl* ctrl = nullptr;
};

TEST_F(MediaPropertiesDialogTest, TheRecordIsShownAndReadBackAndAStrangeFloatModeBecomesNone)
{
    wxRichTextMediaPropertiesDialog dialog(frame);
    dialog.m_mediaInfo.m_mediaKind = "Audio";
    dialog.m_mediaInfo.m_fileName = "song.mp3";
    dialog.m_mediaInfo.m_alt = "A song";
    dialog.m_mediaInfo.m_showControls = false;
    dialog.m_mediaInfo.m_alignment = "right";
    dialog.TransferDataToWindow();
    EXPECT_EQ("Audio", dialog.GetKindCtrl()->GetValue());
    EXPECT_EQ("song.mp3", dialog.GetFileNameCtrl()->GetValue());
    // The choice holds none, left and right at 0, 1 and 2, while the record keeps the plain words
    // "none", "left" and "right".
    EXPECT_EQ(2, dialog.GetFloatCtrl()->GetSelection());
    wxTextCtrl* fallback =
        TextWithHelp(&dialog, "Optional fallback text for readers that do not support media.");
    ASSERT_NE(nullptr, fallback);
    EXPECT_EQ("A song", fallback->GetValue());

    dialog.GetKindCtrl()->SetValue("Image");
    dialog.GetPosterCtrl()->SetValue("cover.png");
    TextWithHelp(&dialog, "Optional unique identifier.")->SetValue("clip1");
    TextWithHelp(&dialog, "The optional width of the object, for example 90% or 400px.")->SetValue("400px");
    wxDynamicCast(dialog.FindWindow(wxRichTextMediaPropertiesDialog::ID_MEDIA_CONTROLS), wxCheckBox)
        ->SetValue(true);
    dialog.GetFloatCtrl()->SetSelection(1);
    dialog.TransferDataFromWindow();
    EXPECT_EQ("Image", dialog.m_mediaInfo.m_mediaKind);
    EXPECT_EQ("cover.png", dialog.m_mediaInfo.m_posterFileName);
    EXPECT_EQ("clip1", dialog.m_mediaInfo.m_id);
    EXPECT_EQ("400px", dialog.m_mediaInfo.m_width);
    EXPECT_TRUE(dialog.m_mediaInfo.m_showControls);
    EXPECT_EQ("left", dialog.m_mediaInfo.m_alignment);

    dialog.m_mediaInfo.m_alignment = "centre";
    dialog.TransferDataToWindow();
    // "centre" is none of the known words, so the choice shows the first entry. Reading back then
    // stores "none", and the strange word is gone from the record.
    EXPECT_EQ(0, dialog.GetFloatCtrl()->GetSelection());
    dialog.TransferDataFromWindow();
    EXPECT_EQ("none", dialog.m_mediaInfo.m_alignment);
}

TEST_F(MediaPropertiesDialogTest, TheLockLeavesOnlyTheSharedLayoutEditable)
{
    wxRichTextMediaPropertiesDialog dialog(frame);
    // Has to be set before the update below, which is when the controls are enabled or greyed.
    dialog.m_lockMedia = true;
    dialog.TransferDataToWindow();
    // Sends the update events at once, to the children too, as the dialog is not shown here and no
    // idle time passes.
    dialog.UpdateWindowUI(wxUPDATE_UI_RECURSE);
    for (int id :
         {wxRichTextMediaPropertiesDialog::ID_MEDIA_KIND, wxRichTextMediaPropertiesDialog::ID_MEDIA_FILE,
          wxRichTextMediaPropertiesDialog::ID_MEDIA_POSTER, wxRichTextMediaPropertiesDialog::ID_MEDIA_TITLE,
          wxRichTextMediaPropertiesDialog::ID_MEDIA_FALLBACK,
          wxRichTextMediaPropertiesDialog::ID_MEDIA_CONTROLS})
        EXPECT_FALSE(dialog.FindWindow(id)->IsEnabled()) << id;
    for (int id :
         {wxRichTextMediaPropertiesDialog::ID_MEDIA_URL, wxRichTextMediaPropertiesDialog::ID_MEDIA_FLOAT})
        EXPECT_TRUE(dialog.FindWindow(id)->IsEnabled()) << id;
    EXPECT_TRUE(TextWithHelp(&dialog, "Optional CSS class.")->IsEnabled());
    EXPECT_FALSE(dialog.FindWindow(wxID_HELP)->IsEnabled()) << "no help without the application";
}

TEST_F(MediaPropertiesDialogTest, AConfirmedNewObjectGoesInAtTheCaretAsOneUndoStep)
{
    // Set up before InsertMediaObject, which does not return until its dialog is closed, so the
    // step has to run while that call waits. It returns false as long as no dialog is found and
    // true once it has acted.
    ModalDriver driver({[] {
        auto* dialog = FindModalDialog<wxRichTextMediaPropertiesDialog>();
        if (!dialog)
            return false;
        EXPECT_EQ("Video", dialog->GetKindCtrl()->GetValue());
        EXPECT_TRUE(
            wxDynamicCast(dialog->FindWindow(wxRichTextMediaPropertiesDialog::ID_MEDIA_CONTROLS), wxCheckBox)
                ->GetValue());
        dialog->GetFileNameCtrl()->SetValue("clip.mp4");
        ClickLater(dialog, wxID_OK);
        return true;
    }});
    EXPECT_TRUE(media->InsertMediaObject(ctrl));
    // Shows that the step really ran; without this, a dialog that did not appear would be harder
    // to tell from a failed insertion.
    EXPECT_TRUE(driver.Finished());
    const std::vector<wxRichTextField*> fields = MediaFields();
    ASSERT_EQ(1u, fields.size());
    wxRichTextSpecialObject special(fields[0], "media-object");
    const wxRichTextMediaInfo info(special);
    EXPECT_EQ("clip.mp4", info.m_fileName);
    EXPECT_EQ("Video", info.m_mediaKind);
    // The object starts at the caret, right after the 12 characters of the text.
    EXPECT_EQ(12, fields[0]->GetRange().GetStart());
    const wxString html = media->GetHTMLStart(special, fields[0], 0, nullptr, nullptr);
    // The comparison covers the start of the tag alone, so attributes that come later may change,
    // but the order of these two may not.
    EXPECT_TRUE(html.StartsWith("<video src=\"clip.mp4\" controls=\"controls\"")) << html;

    ctrl->Undo();
    EXPECT_TRUE(MediaFields().empty());
    // One undo takes out the object and leaves the text typed before it.
    EXPECT_EQ("Watch this: ", ctrl->GetValue());
}

TEST_F(MediaPropertiesDialogTest, ACancelledNewObjectLeavesTheTextAlone)
{
    ModalDriver driver({[] {
        auto* dialog = FindModalDialog<wxRichTextMediaPropertiesDialog>();
        if (!dialog)
            return false;
        dialog->GetFileNameCtrl()->SetValue("clip.mp4");
        ClickLater(dialog, wxID_CANCEL);
        return true;
    }});
    // True here as well: the result does not tell a cancelled dialog from a confirmed one, so a
    // caller has to look at the text to know.
    EXPECT_TRUE(media->InsertMediaObject(ctrl));
    EXPECT_TRUE(driver.Finished());
    EXPECT_TRUE(MediaFields().empty());
    // The undo list was emptied in SetUp, so a command left behind by the cancelled insertion
    // would show here.
    EXPECT_FALSE(ctrl->GetCommandProcessor()->CanUndo());
}

} // namespace
